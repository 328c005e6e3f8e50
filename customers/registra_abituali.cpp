#include "customers/registra_abituali.h"

#include "core/avvio.h"
#include "core/modifica.h"
#include "core/testo.h"
#include "customers/codici.h"
#include "customers/scheda_archivio.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace customers {

namespace {

constexpr const char* Titolo = "Aggiorna Scheda Anagrafica";
constexpr const char* Registro = "ClientiAbituali.mdb";

std::string Normale(const std::string& s) { return core::FormattaCampo(std::string_view(s), 0); }

void Avviso(const db::Error& e) {
    forms::MsgBox("Impossibile aggiornare l'archivio dei Clienti Abituali:\r\n" + e.Description(),
                  forms::vbExclamation, Titolo);
}

enum class Esito { StessoNome, SenzaScheda, AltroNome };

// Whether the booking's customer card is there and still bears the booking's name.
Esito ConfrontaScheda(db::Recordset& rs, int32_t codice, const DatiOspite& o) {
    if (!rs.FindFirst("NumeroHotel = 1 and Codice = ?", {codice})) return Esito::SenzaScheda;
    // Older builds and archives stored lower-case accented letters as typed
    // ("NICOLò"); the typed name is upper-cased whole, so both sides are.
    if (text::UCase(Normale(o.nome)) != text::UCase(rs["CognomeNome"].AsString())) return Esito::AltroNome;
    return Esito::StessoNome;
}

db::Recordset Scheda(int32_t codice) {
    return db::OpenDatabase(Registro).OpenRecordset("SELECT * FROM ClientiAbituali WHERE Codice = ?", {codice});
}

Esito LeggiScheda(int32_t codice, const DatiOspite& o) {
    db::Recordset rs = Scheda(codice);
    return ConfrontaScheda(rs, codice, o);
}

// The booking's customer card updated from the booking when the names still match.
void AggiornaScheda(int32_t codice, const DatiOspite& o) {
    db::Recordset rs = Scheda(codice);
    if (ConfrontaScheda(rs, codice, o) != Esito::StessoNome) return;
    rs.Edit();
    rs["CognomeNome"] = Normale(o.nome);
    // A field the booking left blank is something the clerk did not type,
    // not something the customer no longer has: the card keeps its value.
    auto copia = [&rs](const char* campo, const std::string& valore) {
        const std::string v = Normale(valore);
        if (v != " ") rs[campo] = v;
    };
    copia("Indirizzo", o.indirizzo);
    copia("Localita", o.localita);
    copia("CAP", o.cap);
    copia("Provincia", o.provincia);
    copia("Nazione", o.nazione);
    copia("Stato", o.stato);
    if (core::Opzione('<')) copia("Commento", o.note);
    rs.Update();
    // A register window that read the card before must not write it back.
    scheda::RinnovaVersioneScheda(Registro, codice);
}

void NuovaScheda(int32_t codice, const DatiOspite& o) {
    db::Recordset rs = Scheda(codice);
    rs.AddNew();
    rs["NumeroHotel"] = 1;
    rs["Codice"] = codice;
    rs["CognomeNome"] = Normale(o.nome);
    rs["Indirizzo"] = Normale(o.indirizzo);
    rs["Localita"] = Normale(o.localita);
    rs["CAP"] = Normale(o.cap);
    rs["Provincia"] = Normale(o.provincia);
    rs["Nazione"] = Normale(o.nazione);
    rs["Stato"] = Normale(o.stato);
    for (const char* campo : {"DataNascita", "LuogoNascita", "TipoDocumento", "NumeroDocumento",
                              "DataRilascioDocumento", "AutoritaRilascioDocumento", "Lingua"})
        rs[campo] = " ";
    rs["TipoCliente"] = Normale(o.tipoCliente);
    rs["Sesso"] = " ";
    rs["Telefono1"] = Normale(o.telefono);
    rs["Telefono2"] = " ";
    rs["Fax"] = " ";
    rs["Etichetta"] = "Sig.";
    rs["Sconto"] = 0;
    rs["Camera"] = " ";
    rs["DataUltimoArrivo"] = " ";
    rs["DataInserimento"] = files::TodayYYYYMMDD();
    rs["Accompagnatore"] = " ";
    rs["CapoFamiglia"] = "S";
    rs["Commento"] = Normale(o.note);
    rs["TipoFatturazione"] = " ";
    rs["TipoPagamento"] = " ";
    rs["TipoSaldo"] = " ";
    rs["DittaAbituale"] = o.ditta;
    rs["AgenziaAbituale"] = o.agenzia;
    rs["Tariffario"] = Normale(o.listino);
    rs["Arrangiamento"] = Normale(o.arrangiamento);
    rs["Prezzo"] = 0;
    rs["ConsensoPrivacy"] = "S";
    rs["ConsensoPrivacyMail"] = "S";
    rs.Update();
}

}  // namespace

RegistrazioneAbituale ChiediAbituale(int32_t codiceCliente, const DatiOspite& ospite) {
    RegistrazioneAbituale r;
    r.codice = codiceCliente;
    r.ospite = ospite;
    if (codiceCliente > 0) {
        if (core::LeggiParametro(core::ParametroAggiornaAbituali) != "S") return r;
        try {
            switch (LeggiScheda(codiceCliente, ospite)) {
            case Esito::StessoNome:
                r.azione = RegistrazioneAbituale::Azione::Aggiorna;
                return r;
            case Esito::SenzaScheda:
                return r;
            case Esito::AltroNome:
                break;
            }
        } catch (const db::Error& e) {
            Avviso(e);
            return r;
        }
        r.codice = 0;
    }
    const int predefinito = core::Opzione('H') ? forms::vbDefaultButton2 : forms::vbDefaultButton1;
    if (forms::MsgBox("Registro il Cliente come abituale?", forms::vbYesNo + forms::vbQuestion + predefinito,
                      Titolo) == forms::vbYes)
        r.azione = RegistrazioneAbituale::Azione::Nuova;
    return r;
}

void PreparaAbituale(RegistrazioneAbituale& r, core::ModificaPrenotazione& modifica) {
    if (r.azione == RegistrazioneAbituale::Azione::Nessuna) return;
    // Drawn under the booking lock, so the code goes to the card of this
    // save only; a save undone leaves a gap in the codes, never a card.
    if (r.azione == RegistrazioneAbituale::Azione::Nuova) r.codice = NuovoCodice("Clienti");
    modifica.Ambito(Registro, "ClientiAbituali", "NumeroHotel = ? and Codice = ?", {1, r.codice});
    modifica.Ambito(Registro, "Versioni_Schede", "NumeroHotel = ? and Codice = ?", {1, r.codice});
}

int32_t ScriviAbituale(const RegistrazioneAbituale& r) {
    switch (r.azione) {
    case RegistrazioneAbituale::Azione::Nessuna:
        break;
    case RegistrazioneAbituale::Azione::Aggiorna:
        // A card renamed or deleted by another workstation since the booking
        // was found to match it is left as that workstation stored it: the
        // question that a changed name calls for cannot be asked under the
        // lock, and the booking keeps its customer.
        AggiornaScheda(r.codice, r.ospite);
        break;
    case RegistrazioneAbituale::Azione::Nuova:
        NuovaScheda(r.codice, r.ospite);
        // A register window that read a card of this code before (one
        // deleted since) must not write it over the new one.
        scheda::RinnovaVersioneScheda(Registro, r.codice);
        break;
    }
    return r.codice;
}

}  // namespace customers
