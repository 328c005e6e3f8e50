// Re-heading and merge of the documents issued to companies, the company
// documents folder and the QR-code reader's answer.
#include "companies/documenti_ditte.h"

#include <string_view>

#include "core/modifica.h"
#include "core/storico.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace companies {

namespace {

constexpr const char* CriterioRiintesta = "NumeroHotel = ? and CodiceDitta = ? and DataEmissione >= ?";
constexpr const char* CriterioDitta = "NumeroHotel = ? and CodiceDitta = ?";
constexpr const char* CriterioRegistro = "NumeroHotel = 1 and Codice = ?";

// Takes the booking lock: the invoicing tables are patched under the same
// one-change-at-a-time rule as the bookings, with the same recovery.
void Prendi(core::BloccoPrenotazioni& blocco, int attesaMs) {
    if (!blocco.Prendi(attesaMs)) throw db::Error(3260, "archivio bloccato da un'altra postazione");
}

// The log row is written once the change counts as done; a log that cannot
// be written does not undo the change.
void Registra(const std::string& testo) {
    try {
        core::ScriviStorico("AB", core::G().OperatoreCorrente, text::Left(testo, 100));
    } catch (const db::Error&) {
    }
}

}  // namespace

int RiintestaDocumenti(int16_t hotel, int32_t codiceDitta, const std::string& dataRif, int attesaMs) {
    db::Recordset ditta = db::OpenDatabase("DitteAbituali.mdb")
                              .OpenRecordset("SELECT * FROM DitteAbituali WHERE " + std::string(CriterioRegistro),
                                             {codiceDitta});
    if (ditta.Eof()) return 0;
    const db::Value nome = ditta["RagioneSociale"], indirizzo = ditta["Indirizzo"], cap = ditta["CAP"],
                    localita = ditta["Localita"], provincia = ditta["Provincia"], nazione = ditta["Nazione"],
                    piva = ditta["PartitaIva"], cf = ditta["CodiceFiscale"];
    ditta.Close();

    core::BloccoPrenotazioni blocco;
    Prendi(blocco, attesaMs);
    // The copy for undo takes all the company's documents of the hotel: a
    // recovery scope holds equalities only.
    core::ModificaPrenotazione modifica("Aggiorna documenti");
    modifica.Ambito("Fatture.mdb", "DatiFattura", CriterioDitta, {hotel, codiceDitta});
    modifica.Inizia();
    db::Database fatture = db::OpenDatabase("Fatture.mdb");
    const long long n = fatture.Execute(
        std::string("UPDATE DatiFattura SET NomeDitta = ?, Indirizzo = ?, CAP = ?, [Località] = ?, Provincia = ?, "
                    "Stato = ?, PIva = ?, CFiscale = ? WHERE ") +
            CriterioRiintesta,
        {nome, indirizzo, cap, localita, provincia, nazione, piva, cf, hotel, codiceDitta, dataRif});
    core::FallisciSe("riintesta-documenti");
    modifica.Conferma();
    blocco.Rilascia();
    Registra("Ditta Abituale : aggiornati " + std::to_string(n) + " documenti della ditta " +
             std::to_string(codiceDitta) + " dal " + dataRif);
    return int(n);
}

DocumentiSpostati SpostaDocumenti(int32_t da, int32_t a, int attesaMs) {
    DocumentiSpostati esito;
    if (da == a) return esito;
    core::BloccoPrenotazioni blocco;
    Prendi(blocco, attesaMs);
    // Both codes' rows are in scope: on undo the moved rows go back under
    // the source and the receiving company keeps only its own.
    core::ModificaPrenotazione modifica("Acquisizione documenti");
    for (int32_t codice : {da, a}) {
        modifica.Ambito("Fatture.mdb", "DatiFattura", CriterioDitta, {int16_t(1), codice});
        modifica.Ambito("Sospesi.mdb", "Sospesi", CriterioDitta, {int16_t(1), codice});
    }
    modifica.Inizia();
    esito.documenti = int(db::OpenDatabase("Fatture.mdb")
                              .Execute(std::string("UPDATE DatiFattura SET CodiceDitta = ? WHERE ") + CriterioDitta,
                                       {a, int16_t(1), da}));
    core::FallisciSe("sposta-documenti");
    esito.sospesi = int(db::OpenDatabase("Sospesi.mdb")
                            .Execute(std::string("UPDATE Sospesi SET CodiceDitta = ? WHERE ") + CriterioDitta,
                                     {a, int16_t(1), da}));
    core::FallisciSe("sposta-sospesi");
    modifica.Conferma();
    blocco.Rilascia();
    Registra("Ditta Abituale : acquisiti " + std::to_string(esito.documenti) + " documenti e " +
             std::to_string(esito.sospesi) + " sospesi dalla ditta " + std::to_string(da) + " alla ditta " +
             std::to_string(a));
    return esito;
}

// ---- Documents folder ----

namespace {
constexpr const char* CartellaDocumenti = "Documenti";
constexpr const char* Sentinella = "Documenti\\DocQX.txt";
}  // namespace

std::string PrefissoDocumenti(long long codice) {
    if (codice < 0) return "";
    std::string cifre = std::to_string(codice);
    if (cifre.size() < 5) cifre.insert(0, 5 - cifre.size(), '0');
    return "D" + cifre;
}

std::vector<std::string> ElencoDocumenti(long long codice, bool& ok) {
    ok = true;
    if (files::List(std::string(CartellaDocumenti) + "\\*").empty()) {
        ok = files::MakeFolder(CartellaDocumenti) &&
             files::WriteLines(Sentinella, {"Questo file non deve essere cancellato!"});
    }
    const std::string prefisso = PrefissoDocumenti(codice);
    if (prefisso.empty()) return {};
    return files::List(std::string(CartellaDocumenti) + "\\" + prefisso + "*");
}

// ---- QR-code reader ----

namespace {

// Whether the key stands in the line as a key with a quoted value: the
// extraction alone cannot tell a missing key from an empty value.
bool ChiavePresente(const std::string& riga, const std::string& chiave) {
    const std::string cercata = "\"" + chiave + "\"";
    const size_t p = riga.find(cercata);
    if (p == std::string::npos) return false;
    const size_t dopo = p + cercata.size();
    // One separating character, then the value's quotes.
    if (dopo + 1 >= riga.size() || riga[dopo + 1] != '"') return false;
    return riga.find('"', dopo + 2) != std::string::npos;
}

int Dimensione(const char* campo) {
    for (const db::Table* t : db::DeclaredTables("DitteAbituali.mdb"))
        for (const db::FieldDecl& f : t->fields)
            if (f.name == campo) return f.type.size > 0 ? f.type.size : 255;
    return 255;
}

}  // namespace

EsitoQR LeggiRispostaQR(const std::string& riga, RispostaQR& risposta) {
    struct Voce {
        const char* chiave;
        const char* campo;
        std::string RispostaQR::*valore;
    };
    static const Voce voci[] = {
        {"denom", "RagioneSociale", &RispostaQR::denom}, {"ind", "Indirizzo", &RispostaQR::ind},
        {"cap", "CAP", &RispostaQR::cap},                {"com", "Localita", &RispostaQR::com},
        {"prov", "Provincia", &RispostaQR::prov},        {"piva", "PartitaIva", &RispostaQR::piva},
        {"cf", "CodiceFiscale", &RispostaQR::cf},        {"cod", "CodicePA", &RispostaQR::cod},
        {"pec", "EmailPEC", &RispostaQR::pec},
    };
    const std::string t = text::Trim(riga);
    if (t.empty()) return EsitoQR::Nessuna;
    if (t.front() != '{' || t.back() != '}') return EsitoQR::NonValida;
    for (const Voce& v : voci)
        if (!ChiavePresente(t, v.chiave)) return EsitoQR::NonValida;
    RispostaQR letta;
    for (const Voce& v : voci) {
        std::string valore = core::EstraiValoreJson(t, v.chiave);
        for (char& c : valore)
            if (static_cast<unsigned char>(c) < 32) c = ' ';
        letta.*v.valore = text::Left(valore, Dimensione(v.campo));
    }
    risposta = letta;
    return EsitoQR::Valida;
}

}  // namespace companies
