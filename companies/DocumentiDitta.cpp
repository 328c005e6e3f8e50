// The company card's commands on documents: re-heading, merge from another
// company, the documents folder and the QR-code reader. The card hands over
// the text of its code field and, for the merge, the clicked list line.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "companies/aperture.h"
#include "companies/documenti_ditte.h"
#include "core/dates.h"
#include "core/esito_scrittura.h"
#include "core/globals.h"
#include "core/valori_digitati.h"
#include "customers/scheda_archivio.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "platform/process/process.h"
#include "platform/text/text.h"

namespace companies {

namespace {

constexpr const char* TitoloAggiorna = "Aggiorna documenti";
constexpr const char* TitoloAcquisizione = "Acquisizione documenti";
constexpr const char* DomandaData = "Da quale data devono essere aggiornati i documenti?";
constexpr int Domanda = forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2;

std::string OggiSchermo() {
    const files::DateTime d = files::Now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
    return buf;
}

// The code column of a company list line, or -1 when the line holds none
// (a file name of the documents view, a blank line).
long long CodiceRiga(const std::string& riga) {
    const std::string campo = text::Trim(text::Mid(riga, 22, 7));
    if (campo.empty()) return -1;
    for (char c : campo)
        if (c < '0' || c > '9') return -1;
    return std::stoll(campo);
}

}  // namespace

void CambiaDoc(int32_t codiceDitta, bool ogniHotel) {
    // "Annulla", or an empty answer, leaves without any change; a date that
    // is not one is asked again.
    std::string risposta;
    for (;;) {
        const std::optional<std::string> digitata =
            forms::InputBoxOrCancel(DomandaData, "Data riferimento", OggiSchermo());
        if (!digitata || text::Trim(*digitata).empty()) return;
        risposta = *digitata;
        core::CompletaData(risposta);
        if (core::CtrlData(risposta)) break;
    }
    const std::string data = text::Trim(risposta);
    const std::string dataRif = text::Mid(data, 7, 4) + text::Mid(data, 4, 2) + text::Mid(data, 1, 2);
    try {
        RiintestaDocumenti(ogniHotel ? std::nullopt : std::optional<int16_t>(core::G().NumeroHotel), codiceDitta,
                           dataRif);
    } catch (const db::Error& e) {
        if (core::NonFallitaLaScrittura(e)) throw;  // stored, or perhaps: said where every window says it
        forms::MsgBox("Aggiornamento non riuscito, nessun documento è stato modificato.\r\n" + e.Description(),
                      forms::vbCritical, TitoloAggiorna);
        return;
    }
    forms::MsgBox("Aggiornamento terminato!", forms::vbOKOnly, TitoloAggiorna);
}

bool AcquisisciDocumenti(const std::string& codiceScheda, const std::string& rigaLista) {
    const std::string scheda = text::Trim(codiceScheda);
    const std::optional<long long> valore = core::InteroDigitato(scheda, 1, INT32_MAX);
    if (scheda.empty() || !valore) {
        forms::MsgBox("Deve essere prima selezionata una ditta di riferimento!", forms::vbExclamation,
                      TitoloAcquisizione);
        return false;
    }
    const int32_t destinazione = static_cast<int32_t>(*valore);
    const long long sorgente = CodiceRiga(rigaLista);
    if (sorgente < 0 || sorgente > INT32_MAX) {
        forms::MsgBox("Selezionare nell'elenco la ditta da cui acquisire i documenti!", forms::vbExclamation,
                      TitoloAcquisizione);
        return false;
    }
    if (sorgente == destinazione) {
        forms::MsgBox("La ditta selezionata è la stessa della scheda!", forms::vbExclamation, TitoloAcquisizione);
        return false;
    }
    if (forms::MsgBox("Confermi l'acquisizione dei documenti dalla ditta selezionata?", Domanda,
                      TitoloAcquisizione) != forms::vbYes)
        return false;
    if (forms::MsgBox("L'operazione non potrà essere annullata, confermi?", Domanda, TitoloAcquisizione) !=
        forms::vbYes)
        return false;
    if (forms::MsgBox("Sicuro?", Domanda, TitoloAcquisizione) != forms::vbYes) return false;
    try {
        SpostaDocumenti(static_cast<int32_t>(sorgente), destinazione);
    } catch (const db::Error& e) {
        if (core::NonFallitaLaScrittura(e)) throw;  // stored, or perhaps: said where every window says it
        forms::MsgBox("Acquisizione non riuscita, nessun documento è stato spostato.\r\n" + e.Description(),
                      forms::vbCritical, TitoloAcquisizione);
        return false;
    }
    // Every hotel's documents moved: each is re-headed, not only the current hotel's.
    CambiaDoc(destinazione, true);
    forms::MsgBox("Operazione completata!", forms::vbOKOnly, TitoloAcquisizione);
    return true;
}

std::vector<std::string> MostraDocumentiDitta(const std::string& codiceScheda) {
    bool ok = true;
    std::vector<std::string> nomi =
        ElencoDocumenti(customers::scheda::Numero(codiceScheda), ok);
    if (!ok)
        forms::MsgBox("Impossibile creare la cartella dei documenti .\\Documenti\\", forms::vbExclamation,
                      "Documenti");
    return nomi;
}

void ApriDocumentoDitta(const std::string& nome) {
    // Only a bare name of the documents folder is ever opened.
    if (nome.empty() || nome.find_first_of("\\/") != std::string::npos || nome == "." || nome == "..") return;
    if (!files::Exists("Documenti\\" + nome)) return;
    std::string errore;  // a file without a program to open it says nothing
    process::CurrentLauncher().OpenDocument(files::PathFor("Documenti\\" + nome).string(), errore);
}

void AvviaLettoreQR() {
    std::string errore;  // without the reader nothing happens
    process::CurrentLauncher().StartProgram("QRCodeReader.exe", {}, errore);
}

std::optional<RispostaQR> PrendiRispostaQR(const std::string& codiceScheda) {
    if (customers::scheda::Numero(codiceScheda) >= 0) return std::nullopt;
    const auto righe = files::ReadLines(RispostaLettoreQR);
    // A file that cannot be read yet is taken at a later tick.
    if (!righe) return std::nullopt;
    const std::string prima = righe->empty() ? std::string() : righe->front();
    RispostaQR risposta;
    const EsitoQR esito = LeggiRispostaQR(prima, risposta);
    // Still being written: left for a later tick.
    if (esito == EsitoQR::Nessuna || esito == EsitoQR::InCorso) return std::nullopt;
    files::Delete(RispostaLettoreQR);
    if (esito == EsitoQR::NonValida) {
        forms::MsgBox("La risposta del lettore QR code non è completa: la scheda non è stata compilata.",
                      forms::vbExclamation, "QR code");
        return std::nullopt;
    }
    return risposta;
}

}  // namespace companies
