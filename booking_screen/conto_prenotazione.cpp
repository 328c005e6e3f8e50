#include "booking_screen/conto_prenotazione.h"

#include <optional>
#include <string>

#include "charges/conto_camera.h"
#include "core/avvio.h"
#include "core/caricamento.h"
#include "core/globals.h"
#include "deposits/caparre.h"
#include "platform/db/db.h"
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
            } else if (x.quante == 0 && y.quante == 0 && x.giorniTariffa == y.giorniTariffa && x.offerta == y.offerta) {
                tenuto = c["Totale"].AsCurrency();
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

}  // namespace booking_screen
