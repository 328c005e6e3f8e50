#include "booking_screen/conto_prenotazione.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "charges/conto_camera.h"
#include "core/avvio.h"
#include "core/caricamento.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/testo.h"
#include "core/versione.h"
#include "deposits/caparre.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"

namespace booking_screen {

void RicontaContoMemorizzato(int16_t hotel, int32_t n, const charges::RigheStanze& prima) {
    const std::string prefisso = core::G().PrefissoStagione;
    db::Database dbTestata = db::OpenDatabase(prefisso + "Scheda_Prenotazione.mdb");
    db::Recordset t = dbTestata.OpenRecordset(
        "SELECT * FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {hotel, n});
    if (t.Eof()) return;
    const std::string calendario = text::Trim(t["Calendario"].AsString()), listino = text::Trim(t["Listino"].AsString());
    text::Currency camere;
    const charges::RigheStanze dopo = charges::LeggiRigheStanze(hotel, n);
    db::Database dbCamere = db::OpenDatabase(prefisso + "Camere_Prenotazione.mdb");
    for (db::Recordset c = dbCamere.OpenRecordset(
             "SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {hotel, n});
         !c.Eof(); c.MoveNext()) {
        const std::string stanza =
            charges::StanzaDellaRiga(c["NumeroCamera"].AsString(), c["TipoCamera"].AsString(),
                                     c["RigheCamera"].AsString(), c["DataArrivo"].AsString(), c["DataPartenza"].AsString());
        const auto p = prima.find(stanza);
        const auto a = dopo.find(stanza);
        const long volte = text::Trim(c["NumeroCamera"].AsString()).empty() ? c["QuantitàCamere"].AsLong() : 1;
        std::optional<text::Currency> tenuto;
        if (p != prima.end() && a != dopo.end()) {
            const charges::RigheDellaStanza &x = p->second, &y = a->second;
            if (x.quante > 0 && y.quante > 0) {
                // Its lines were there and are: it gains or loses what they did.
                tenuto = c["Totale"].AsCurrency() + (y.somma - x.somma) * volte;
            } else if (x.quante == 0 && y.quante > 0 && y.tutteLeNotti) {
                // Built now: the lines are the room's whole stay.
                tenuto = y.somma * volte;
            } else if (y.quante == 0 && x.giorniTariffa == y.giorniTariffa && x.offerta == y.offerta) {
                // Left without lines on the board and stay it was stored
                // with, whether it had lines or never did: nothing that
                // prices its board changed, and it keeps its board's stored
                // total, as the save keeps it; what the lines deleted with
                // it charged besides the board (a garage) is charged no
                // more. Today's lists are for what is priced anew.
                tenuto = c["Totale"].AsCurrency() - x.extra * volte;
            }
        }
        if (tenuto) {
            camere += *tenuto;
            if (*tenuto == c["Totale"].AsCurrency()) continue;
            c.Edit();
            c["Totale"] = *tenuto;
            c.Update();
            continue;
        }
        int16_t giorni = static_cast<int16_t>(c["GiorniTariffa"].AsLong() == 0 ? 1 : c["GiorniTariffa"].AsLong());
        text::Currency prezzoVoce = c["Prezzo"].AsCurrency();
        const text::Currency totale = charges::TotaleCameraPreno(
            calendario, listino, text::Trim(c["Trattamento"].AsString()), c["OffertaS"].AsString(), n,
            core::DataDaArchivioCoda(c["DataArrivo"].AsString()), core::DataDaArchivioCoda(c["DataPartenza"].AsString()),
            giorni, c["NumeroCamera"].AsString(), c["TipoCamera"].AsString(), c["QuantitàCamere"].AsLong(), prezzoVoce,
            c["RigheCamera"].AsString());
        camere += totale;
        if (totale == c["Totale"].AsCurrency()) continue;
        c.Edit();
        c["Totale"] = totale;
        c.Update();
    }
    // Otherwise the price is the one typed, whatever the rooms come to.
    if (!core::Opzione('M') || camere == t["Prezzo"].AsCurrency()) return;
    t.Edit();
    t["Prezzo"] = camere;
    t.Update();
    deposits::RegistraCaparra(hotel, n, camere);
}


namespace {

// Criteria of the rows a sheet writes, on the hotel and the booking's number.
constexpr const char* CriterioRighe = "NumeroHotel = ? AND CodiceCliente = ?";
// The instalments the price lays out: the outstanding ones, whoever they are of.
constexpr const char* CriterioCaparre = "NumeroHotel = ? AND NumeroPrenotazione = ? AND ImportoRicevuto = 0";
// Those with something received, which no sheet lays out.
constexpr const char* CriterioRicevute = "NumeroHotel = ? AND NumeroPrenotazione = ? AND ImportoRicevuto <> 0";

// Every column of every row; compared by their texts, sorted, as the rows
// come back from the tables in no order of theirs.
RigheIntere LeggiRigheIntere(const std::string& file, const std::string& tabella, const char* criterio, int16_t hotel,
                             int32_t n) {
    RigheIntere r;
    if (!db::FileExists(file) || !db::IsKnownTable(file, tabella)) return r;
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset("SELECT * FROM " + tabella + " WHERE " + criterio, {hotel, n});
    const std::vector<std::string> campi = rs.Fields();
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string testo;
        auto& riga = r.righe.emplace_back();
        for (const std::string& c : campi) {
            const db::Value v = rs[c].Get();
            testo += c + (v.IsNull() ? std::string("\x01") : "=" + v.AsString()) + '\x02';
            riga.emplace_back(c, v);
        }
        r.testi.push_back(std::move(testo));
    }
    std::sort(r.testi.begin(), r.testi.end());
    return r;
}

// The rows of `tabella` meeting the criterion replaced by `righe`, in one
// transaction of the file.
void RiscriviRighe(const std::string& file, const std::string& tabella, const char* criterio, int16_t hotel, int32_t n,
                   const RigheIntere& righe) {
    db::Database d = db::OpenDatabase(file);
    db::Transaction tr(d);
    d.Execute("DELETE FROM " + tabella + " WHERE " + criterio, {hotel, n});
    if (!righe.righe.empty()) {
        db::Recordset rs = d.OpenRecordset(tabella);
        for (const auto& riga : righe.righe) {
            rs.AddNew();
            for (const auto& [campo, valore] : riga) rs[campo] = valore;
            rs.Update();
        }
    }
    tr.Commit();
}

std::string ChiaveStanza(db::Recordset& c) {
    return charges::StanzaDellaRiga(c["NumeroCamera"].AsString(), c["TipoCamera"].AsString(),
                                    c["RigheCamera"].AsString(), c["DataArrivo"].AsString(),
                                    c["DataPartenza"].AsString());
}

}  // namespace

ContoFogli LeggiContoFogli(int16_t hotel, int32_t n) {
    const std::string prefisso = core::G().PrefissoStagione;
    ContoFogli conto;
    {
        db::Recordset t = db::OpenDatabase(prefisso + "Scheda_Prenotazione.mdb")
                              .OpenRecordset("SELECT Prezzo FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND "
                                             "NumeroPrenotazione = ?",
                                             {hotel, n});
        if (t.Eof()) return conto;
        conto.prezzo = t["Prezzo"].AsCurrency();
    }
    for (db::Recordset c = db::OpenDatabase(prefisso + "Camere_Prenotazione.mdb")
                               .OpenRecordset("SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND "
                                              "NumeroPrenotazione = ?",
                                              {hotel, n});
         !c.Eof(); c.MoveNext())
        conto.totali[ChiaveStanza(c)] = c["Totale"].AsCurrency();
    conto.righe = LeggiRigheIntere(prefisso + "Arrangiamento.mdb", "Arrangiamento", CriterioRighe, hotel, n);
    conto.caparre = LeggiRigheIntere(prefisso + "Caparre_Prenotazione.mdb", "Caparre_Prenotazione", CriterioCaparre,
                                     hotel, n);
    conto.ricevute = LeggiRigheIntere(prefisso + "Caparre_Prenotazione.mdb", "Caparre_Prenotazione", CriterioRicevute,
                                      hotel, n);
    return conto;
}

namespace {

// What the booking holds now, said when the sheets' rows stay on it.
std::string ContoRimasto(int16_t hotel, int32_t n, const ContoFogli& ora) {
    const std::string numero = "La prenotazione n. " + std::to_string(n);
    if (!ora.prezzo)
        return numero + " non è più registrata in questo hotel: quanto scritto dai fogli non è stato rimesso come era.";
    text::Currency ricevuto, daRicevere;
    db::Recordset r = db::OpenDatabase(core::G().PrefissoStagione + "Caparre_Prenotazione.mdb")
                          .OpenRecordset("SELECT Importo, ImportoRicevuto FROM Caparre_Prenotazione WHERE "
                                         "NumeroHotel = ? AND NumeroPrenotazione = ?",
                                         {hotel, n});
    for (; !r.Eof(); r.MoveNext()) {
        const text::Currency v = r["ImportoRicevuto"].IsNull() ? text::Currency() : r["ImportoRicevuto"].AsCurrency();
        if (v != text::Currency())
            ricevuto += v;
        else if (!r["Importo"].IsNull())
            daRicevere += r["Importo"].AsCurrency();
    }
    return numero + " è stata cambiata dopo i fogli di questa scheda: quanto scritto dai fogli resta.\r\nPrezzo " +
           core::FormattaCampo(*ora.prezzo, 2) + ", ricevuto " + core::FormattaCampo(ricevuto, 2) + ", da ricevere " +
           core::FormattaCampo(daRicevere, 2) + ".";
}

}  // namespace

EsitoRimessa RimettiContoFogli(int16_t hotel, int32_t n, const ContoFogli& prima, const ContoFogli& scritto) {
    if (n <= 0 || prima == scritto) return {};
    // Stored again since by another workstation or copy (a save that left
    // the sheets' rows as they were included), the booking holds what that
    // one stored, not what the card's sheets wrote: the card's copy is no
    // longer current, as its own save would find.
    core::LetturaPrenotazione letta = core::LeggiPrenotazione(hotel, n);
    std::optional<core::CambioDaFinestra> cambio;
    try {
        cambio.emplace(hotel, n, "Arrangiamento", &letta);
    } catch (const core::PrenotazioneSuperata&) {
        return {ContoRimasto(hotel, n, LeggiContoFogli(hotel, n)), std::nullopt, std::nullopt};
    }
    const ContoFogli ora = LeggiContoFogli(hotel, n);
    if (ora == prima) return {};
    // Saved or changed since by another road: what it holds is not the
    // sheets' to take back. The instalments are the deposit window's too.
    if (!ora.prezzo || !prima.prezzo || !(ora.righe == scritto.righe) || ora.totali != scritto.totali ||
        ora.prezzo != scritto.prezzo)
        return {ContoRimasto(hotel, n, ora), std::nullopt, std::nullopt};
    const std::string prefisso = core::G().PrefissoStagione;
    if (!(ora.righe == prima.righe))
        RiscriviRighe(prefisso + "Arrangiamento.mdb", "Arrangiamento", CriterioRighe, hotel, n, prima.righe);
    core::FallisciSe("fogli-rimessi");
    if (ora.totali != prima.totali) {
        db::Database d = db::OpenDatabase(prefisso + "Camere_Prenotazione.mdb");
        db::Transaction tr(d);
        for (db::Recordset c = d.OpenRecordset(
                 "SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {hotel, n});
             !c.Eof(); c.MoveNext()) {
            const auto t = prima.totali.find(ChiaveStanza(c));
            if (t == prima.totali.end() || t->second == c["Totale"].AsCurrency()) continue;
            c.Edit();
            c["Totale"] = t->second;
            c.Update();
        }
        tr.Commit();
    }
    if (ora.prezzo != prima.prezzo)
        db::OpenDatabase(prefisso + "Scheda_Prenotazione.mdb")
            .Execute("UPDATE Scheda_Prenotazione SET Prezzo = ? WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                     {*prima.prezzo, hotel, n});
    // The instalments outstanding at the load were laid out beside what was
    // received then: with a receipt since (between two sheets as well as
    // after the last), they would ask again what it paid.
    const bool ricevutoDopo = !(ora.ricevute == prima.ricevute);
    if (!ricevutoDopo && ora.caparre == scritto.caparre) {
        if (!(ora.caparre == prima.caparre))
            RiscriviRighe(prefisso + "Caparre_Prenotazione.mdb", "Caparre_Prenotazione", CriterioCaparre, hotel, n,
                          prima.caparre);
    } else if (ricevutoDopo || !(prima.caparre == scritto.caparre)) {
        // The receipts stay, and what is still due is the price put back
        // less them, as a save lays it.
        deposits::RegistraCaparra(hotel, n, *prima.prezzo);
    }
    cambio->Conferma();
    EsitoRimessa esito;
    if (ora.prezzo != prima.prezzo) {
        esito.prezzoTolto = ora.prezzo;
        esito.prezzoRimesso = prima.prezzo;
    }
    return esito;
}

void DiciRimessa(int16_t hotel, int32_t n, const EsitoRimessa& esito) {
    if (!esito.restano.empty()) forms::MsgBox(esito.restano, forms::vbExclamation, "Arrangiamento");
    if (esito.prezzoRimesso) deposits::AvvisaRicevutoOltre(hotel, n, esito.prezzoTolto, esito.prezzoRimesso);
}

}  // namespace booking_screen
