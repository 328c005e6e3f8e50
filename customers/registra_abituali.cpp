#include "customers/registra_abituali.h"

#include "core/avvio.h"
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

enum class Esito { Aggiornata, SenzaScheda, AltroNome };

// The booking's customer card updated from the booking when the names still match.
Esito AggiornaScheda(int32_t codice, const DatiOspite& o) {
    db::Recordset rs = db::OpenDatabase(Registro).OpenRecordset("SELECT * FROM ClientiAbituali WHERE Codice = ?",
                                                                 {codice});
    if (!rs.FindFirst("NumeroHotel = 1 and Codice = ?", {codice})) return Esito::SenzaScheda;
    // Older builds and archives stored lower-case accented letters as typed
    // ("NICOLò"); the typed name is upper-cased whole, so both sides are.
    const std::string nome = Normale(o.nome);
    if (text::UCase(nome) != text::UCase(rs["CognomeNome"].AsString())) return Esito::AltroNome;
    rs.Edit();
    rs["CognomeNome"] = nome;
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
    return Esito::Aggiornata;
}

void NuovaScheda(int32_t codice, const DatiOspite& o) {
    db::Recordset rs = db::OpenDatabase(Registro).OpenRecordset("SELECT * FROM ClientiAbituali WHERE Codice = ?",
                                                                 {codice});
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

int32_t RegistraAbituali(int32_t codiceCliente, const DatiOspite& ospite) {
    if (codiceCliente > 0) {
        if (core::LeggiParametro(core::ParametroAggiornaAbituali) != "S") return codiceCliente;
        try {
            const Esito e = AggiornaScheda(codiceCliente, ospite);
            if (e != Esito::AltroNome) return codiceCliente;
        } catch (const db::Error& e) {
            Avviso(e);
            return codiceCliente;
        }
        codiceCliente = 0;
    }
    const int predefinito = core::Opzione('H') ? forms::vbDefaultButton2 : forms::vbDefaultButton1;
    if (forms::MsgBox("Registro il Cliente come abituale?", forms::vbYesNo + forms::vbQuestion + predefinito,
                      Titolo) != forms::vbYes)
        return codiceCliente;
    try {
        const int32_t codice = NuovoCodice("Clienti", Registro);
        NuovaScheda(codice, ospite);
        return codice;
    } catch (const db::Error& e) {
        Avviso(e);
        return codiceCliente;
    }
}

}  // namespace customers
