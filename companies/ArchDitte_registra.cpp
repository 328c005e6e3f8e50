// The company card's "&Registra": its checks, the code a new company takes
// (drawn or typed), the row written with its change log and stamp, the
// special-offer link, and the copy into the agencies.
#include <optional>
#include <string>
#include <vector>

#include "companies/ArchDitte.h"
#include "companies/ArchDitte_interno.h"
#include "companies/aperture.h"
#include "core/valori_digitati.h"
#include "core/codici_registro.h"
#include "core/fiscale.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/text/text.h"

namespace companies {

using core::FormattaCampo;
using core::G;
using forms::MsgBox;
using namespace scheda_ditta;
using customers::scheda::DataRegistro;
using customers::scheda::Oggi;

// The checks of "&Registra": false when the card is refused.
bool ArchDitte::Controlli() {
    if (!DoppiaPartitaIva()) return false;
    auto vuoto = [this](int i) { return text::Trim(Text1(i).Text()).empty(); };
    const std::string nazione = text::Trim(Text1(6).Text());
    auto rifiuta = [this](const char* messaggio, int campo) {
        MsgBox(messaggio, forms::vbExclamation, TitoloDitte);
        Text1(campo).SetFocus();
        return false;
    };

    if (core::LeggiParametro(core::ParametroCtrlFatturaElettronica) == "S") {
        std::vector<std::string> voci;
        if (vuoto(1)) voci.push_back("Ragione sociale");
        if (vuoto(2)) voci.push_back("Indirizzo");
        if (vuoto(4)) voci.push_back("CAP");
        if (vuoto(3)) voci.push_back("Località");
        if (vuoto(5) && nazione == "I") voci.push_back("Provincia");
        if (text::UCase(Text1(6).Text()) == "I") {
            const std::string piva = text::Trim(Text1(7).Text()), cf = text::Trim(Text1(21).Text());
            if (piva.empty() && cf.empty()) {
                voci.push_back("Partita IVA e/o Codice Fiscale");
            } else if ((piva.size() == 11 && !core::CtrlPartitaIva(Text1(7).Text())) ||
                       (!piva.empty() && piva.size() != 11)) {
                voci.push_back("Partita IVA");
            }
            // Checked as the save will store it: a code typed in lower case
            // and never confirmed with Enter is upper-cased by the save.
            if ((cf.size() == 16 && !core::CtrlCodiceFiscale(FormattaCampo(std::string_view(Text1(21).Text()), 0))) ||
                (!cf.empty() && cf.size() != 11 && cf.size() != 16))
                voci.push_back("Codice Fiscale");
        }
        const size_t pa = text::Trim(Text1(32).Text()).size();
        if (core::LeggiParametro(core::ParametroCodiceDestinatario) == "S" && pa != 7 && pa != 6)
            voci.push_back("Codice destinatario");
        if (!voci.empty()) {
            std::string m = "Dati incompleti!\r\nControllare:\r\n\r\n";
            for (const auto& v : voci) m += v + "\r\n";
            MsgBox(m, forms::vbOKOnly, "");
            return false;
        }
    }
    if (nazione == "I" && Text1(21).Text().size() == 16 && (Chk4->Value() != 1 || vuoto(34) || vuoto(35))) {
        MsgBox("La ditta individuale deve essere impostata come persona fisica!", forms::vbExclamation, TitoloDitte);
        Chk4->SetValue(1);
        Text1(34).SetFocus();
        return false;
    }
    if (core::LeggiParametro(core::ParametroSaldoObbligatorio) == "S" && vuoto(25))
        return rifiuta("Il Campo 'Saldo' è obbligatorio!", 25);
    if (vuoto(6)) return rifiuta("Il Campo 'Nazione' è obbligatorio!", 6);
    if (Opzione("Ç") && vuoto(8)) return rifiuta("Il Campo 'Telefono' è obbligatorio!", 8);
    if (Opzione("Ç") && vuoto(18)) return rifiuta("Il Campo 'Interlocutore' è obbligatorio!", 18);
    if (Chk4->Value() == 1 && (vuoto(34) || vuoto(35)))
        return rifiuta("I Campi 'Cognome titolare' e 'Nome titolare' sono obbligatori!", 34);
    if (vuoto(17) && Opzione("=")) return rifiuta("Il Campo 'Tipo Ditta' è obbligatorio!", 17);
    if (Text1(25).Text() > " ") {
        db::Recordset rs = db::OpenDatabase("Scadenze.mdb").OpenRecordset("FormePagamento");
        if (!rs.FindFirst("NumeroHotel = ? and Sigla = ?", {G().NumeroHotel, text::Trim(Text1(25).Text())}))
            Text1(25).SetText(" ");
    }
    if (Opzione("Ç") && vuoto(31))
        MsgBox("Non è stato inserito l'indirizzo e-mail!", forms::vbExclamation, TitoloDitte);
    return true;
}

void ArchDitte::Registra() {
    if (!customers::scheda::SchedaRegistrabile(Text1, 36, core::CodiceSchedaNuova(), "Ragione Sociale", TitoloDitte)) return;
    // Checked before the clean-up, which keeps only digits ("abc" would be stored as 0).
    if (CodiceScheda() != 0 && !text::Trim(Text1(1).Text()).empty() && !NumeriValidi()) return;
    if (Text1(20).Text().empty() || Text1(20).Text() == " ") Text1(20).SetText(Oggi());
    for (int i = 1; i <= 30; ++i) Text1(i).SetText(FormattaCampo(std::string_view(Text1(i).Text()), CampoNumero(i) ? 1 : 0));

    if (CodiceScheda() != 0 && Text1(1).Text() != " ") {
        if (Opzione("D") && !CodiceManuale()) return;  // the card stays, to be mended
        if (CodiceScheda() == core::CodiceSchedaNuova()) Text1(0).SetText(std::to_string(NuovoCodice()));
        const int32_t codice = CodiceScheda();
        customers::scheda::StatoScheda stato;
        {
            db::Recordset rs = db::OpenDatabase(FileDitte).OpenRecordset(SelezionePerCodice, {1, codice});
            customers::scheda::ApriRiga(rs);
            ScriviRiga(rs);
            stato = RegistraLog(rs, codice);
        }
        RicaricaLista();
        if (stato != customers::scheda::StatoScheda::Attuale) {
            // Another workstation saved or deleted the company since it was
            // read: the card is read again as it is stored now.
            MsgBox(customers::scheda::MessaggioSchedaSuperata(stato, "La scheda della Ditta n. " + std::to_string(codice)),
                   forms::vbExclamation, TitoloDitte);
            if (stato == customers::scheda::StatoScheda::Cancellata)
                Inserisci();
            else
                CaricaScheda(codice);
            return;
        }
    }
    if (core::LeggiParametro(core::ParametroCopiaInAgenzie) == "N" &&
        MsgBox("Si vuole aggiornare anche l'archivio Agenzie?",
               forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, "Crea Agenzia") == forms::vbYes) {
        // A window where no card was ever loaded or created has no company to copy.
        const int32_t codice = CodiceScheda();
        if (codice > 0) CopiaDittaInAgenzie(codice, RagioneSocialeCaricata);
    }
    Inserisci();
}

// Option "D": the clerk types the code. False when the clerk gives the save
// up with "Annulla", or when the typed code belongs to another stored
// company, whose card must never be overwritten.
bool ArchDitte::CodiceManuale() {
    const std::optional<std::string> risposta =
        forms::InputBoxOrCancel("Inserire il codice da assegnare alla Ditta", "Assegnazione Codice", Text1(0).Text());
    if (!risposta) return false;
    const std::optional<int32_t> assegnato = customers::scheda::CodiceAssegnato(*risposta, CodiceScheda());
    if (!assegnato) return false;
    const int32_t digitato = *assegnato;
    if (digitato == CodiceScheda()) return true;
    if (digitato > 0) {
        db::Recordset rs = db::OpenDatabase(FileDitte).OpenRecordset(SelezionePerCodice, {1, digitato});
        if (!rs.Eof()) {
            MsgBox("Il codice " + std::to_string(digitato) + " è già assegnato alla ditta " +
                       text::Trim(rs["RagioneSociale"].AsString()) + ", registrazione non eseguita!",
                   forms::vbExclamation, "Assegnazione Codice");
            return false;
        }
    }
    Text1(0).SetText(std::to_string(digitato));
    return true;
}

bool ArchDitte::NumeriValidi(int solo) {
    return customers::scheda::NumeriValidi(Text1, TitoloDitte, solo);
}

// The code of a new company: the hotel-1 counter drawn in one statement, so
// that two workstations never get the same code, and drawn again past a code
// that a stored company already holds.
int32_t ArchDitte::NuovoCodice() { return core::NuovoCodiceRegistro("Ditte", 1); }

void ArchDitte::ScriviRiga(db::Recordset& rs) {
    auto testo = [this](int i) { return Text1(i).Text(); };
    rs["NumeroHotel"] = 1;
    rs["Codice"] = CodiceScheda();
    for (int i = 1; i <= 30; ++i) {
        if (i == 19 || i == 20) continue;
        if (core::Dichiarazione(Text1(i)))
            customers::scheda::ScriviNumero(rs[CampiScheda[i]], Text1(i));
        else
            customers::scheda::ScriviCampo(rs[CampiScheda[i]], i == 13 ? text::Left(testo(i), 6) : testo(i));
    }
    rs["DataUltimoArrivo"] = DataRegistro(testo(19));
    rs["DataInserimento"] = DataRegistro(testo(20));
    customers::scheda::ScriviNumero(rs["CommissioneR"], Text1(33));
    if (core::LeggiParametro(core::ParametroCodiceDestinatario) == "S" && text::Trim(testo(32)).empty() &&
        testo(6) == "I")
        Text1(32).SetText("0000000");
    rs["CodicePA"] = FormattaCampo(std::string_view(testo(32)), 0);
    const std::string scadenze = Combo2->Text();
    rs["CodScaCap"] = scadenze == Nessuna ? std::string(" ") : FormattaCampo(std::string_view(text::Left(scadenze, 6)), 0);
    rs["Selezionato"] = Chk2->Value() == 1 ? "S" : "N";
    rs["Email"] = text::LCase(FormattaCampo(std::string_view(testo(31)), 0));
    rs["EmailPEC"] = text::LCase(FormattaCampo(std::string_view(testo(36)), 0));
    rs["SPPA"] = Combo3->Text();
    const bool fisica = Chk4->Value() == 1;
    rs["PFisica"] = fisica ? "S" : "N";
    rs["Cognome"] = fisica ? FormattaCampo(std::string_view(testo(34)), 0) : std::string(" ");
    rs["Nome"] = fisica ? FormattaCampo(std::string_view(testo(35)), 0) : std::string(" ");
}

// The special offer picked in the card, linked to company `codice`; the link
// the card showed, unchanged, is left as stored.
void ArchDitte::CollegaOfferta(int32_t codice, const std::string& offerta) {
    db::Recordset rs = db::OpenDatabase("RifOfferteS.mdb").OpenRecordset("RifOfferteS");
    const bool collegata = rs.FindFirst(Offerta, {G().NumeroHotel, 1, codice});
    if (collegata && text::Trim(rs["Sigla"].AsString()) == text::Trim(text::Left(offerta, 6))) return;
    if (collegata)
        rs.Edit();
    else
        rs.AddNew();
    rs["NumeroHotel"] = G().NumeroHotel;
    rs["Sigla"] = text::Trim(text::Left(offerta, 6));
    rs["Descrizione"] = text::Trim(text::Mid(offerta, 8));
    rs["Tipo"] = 1;
    rs["CodiceDitta"] = codice;
    rs["SiglaListino"] = " ";
    rs.Update();
}

// Stores the row with its counter and offer link, and logs it: one row per
// changed column of a company picked in the list, one insertion row
// otherwise. All is one change: a save that fails leaves no row claiming it.
customers::scheda::StatoScheda ArchDitte::RegistraLog(db::Recordset& rs, int32_t codice) {
    std::optional<db::Recordset> prima;
    if (SchedaCaricata == 1) {
        prima = db::OpenDatabase(FileDitte).OpenRecordset(SelezionePerCodice, {1, codice});
        if (prima->Eof()) prima.reset();
    }
    const std::vector<std::string> righe =
        customers::scheda::RigheLog("Ditta Abituale", prima, rs, "RagioneSociale", " del Cliente ");
    prima.reset();
    const std::optional<std::string> letta =
        SchedaCaricata == 1 ? std::optional<std::string>(versioneLetta_) : std::nullopt;
    std::string stampata;
    const std::string offerta = Combo1->Text();
    const bool collega = offerta != Nessuna && !offerta.empty();
    std::vector<customers::scheda::AltreRighe> altre;
    if (collega) altre.push_back({"RifOfferteS.mdb", "RifOfferteS", Offerta, {G().NumeroHotel, 1, codice}});
    const customers::scheda::StatoScheda stato = customers::scheda::ScriviScheda(
        FileDitte, "DitteAbituali", codice, letta, righe, altre,
        [&] {
            // The counter is shared with draws made without the lock (other
            // cards, the quotes' numbers): it is raised first and stays
            // raised when the change is undone, a gap in the codes, never a
            // code given twice.
            customers::scheda::AlzaContatore("Ditte", codice);
            rs.Update();
            if (collega) CollegaOfferta(codice, offerta);
        },
        &stampata);
    // The card shown is the stored one from now on, whatever the reads that
    // follow meet: saved again, it is not taken for a new card. (The name it
    // was loaded with stays: the agencies copied from it are found by it.)
    if (stato == customers::scheda::StatoScheda::Attuale) {
        SchedaCaricata = 1;
        versioneLetta_ = std::move(stampata);
    }
    return stato;
}

}  // namespace companies
