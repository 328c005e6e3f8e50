// A built room line's board lines built again for its new board (pensione_cambiata.h).
#include "booking_screen/pensione_cambiata.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "charges/arrangiamento.h"
#include "charges/conto_camera.h"
#include "charges/tariffe.h"
#include "core/righe_stagione.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "seasonal_pricing/costruzione.h"

namespace booking_screen::camere {

namespace {

using text::Trim;

// The key's lines with a night in the stay.
constexpr const char* kNelSoggiorno =
    "SELECT * FROM Arrangiamento WHERE NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ? and "
    "DataInizio < ? and DataFine > ? ORDER BY DataInizio";
constexpr const char* kTogliCostruite =
    "DELETE FROM Arrangiamento WHERE NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ? and "
    "TipoArran Is Null and DataInizio < ? and DataFine > ?";
// Narrowed to one board and one item, because typed lines of other items on the same key must
// survive.
constexpr const char* kTogliBattute =
    "DELETE FROM Arrangiamento WHERE NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ? and "
    "TipoArran Is Not Null and DataInizio < ? and DataFine > ? and Arrangiamento = ? and VoceAddebito = ?";

}  // namespace

// Works in two passes: the first only reads, gathering what the old build was made with and which
// typed lines belong to it; the second deletes and builds. Every early return comes before the
// first delete, so a line that needs nothing keeps its rows untouched.
void RifaiPensione(const RigaCameraPreno& riga) {
    const core::Globals& g = core::G();
    const std::string numero = Trim(riga.NumeroCamera), tipo = Trim(riga.TipoCamera);
    const std::string segno = numero.empty() ? Trim(riga.Righe) : std::string();
    const std::string camera = charges::CameraRighe(numero, tipo, segno);
    // Both dates are put in archive form because they are compared as text, here and in the
    // queries.
    const std::string arrivo = core::DataArchivio(Trim(riga.Arrivo)), partenza = core::DataArchivio(Trim(riga.Partenza));
    const std::string codice = Trim(charges::CodiceRiga(riga.Arrangiamento));
    if (codice.empty() || !(arrivo < partenza)) return;
    // The departure comes before the arrival: the queries test DataInizio against the first and
    // DataFine against the second.
    const db::Params chiave{g.NumeroHotel, g.NumeroPrenotazione, camera, partenza, arrivo};

    // The line's build: its board's lines (charges::VociDellaCostruzione).
    db::Database arr = db::OpenDatabase(core::FileArrangiamento());
    charges::VociDellaCostruzione voci(numero);
    bool costruita = false, altra = false;
    std::string calendario, tariffario, offerta;
    std::vector<std::pair<std::string, long>> ritoccate;
    for (db::Recordset rs = arr.OpenRecordset(kNelSoggiorno, chiave); !rs.Eof(); rs.MoveNext()) {
        const std::string sua = Trim(rs["Arrangiamento"].AsString());
        const long voce = static_cast<long>(rs["VoceAddebito"].AsLong());
        const bool battuta = !rs["TipoArran"].IsNull();
        if (!voci.DellaPensione(rs)) continue;
        // Calendar and offer come from the earliest board line, as the query orders by DataInizio;
        // later lines do not override them.
        if (!costruita) {
            calendario = rs["Calendario"].AsString();
            offerta = rs["OffertaS"].AsString();
        }
        // A seasonal build under a price list wrote it on its lines.
        if (Trim(tariffario).empty()) tariffario = rs["Tariffario"].AsString();
        costruita = true;
        const bool diversa = !text::EqualsNoCase(sua, codice);
        altra = altra || diversa;
        // The board is kept untrimmed, as stored, since the delete compares it with the column.
        // Deleting waits until the loop has ended and its recordset is gone.
        if (battuta && diversa) ritoccate.emplace_back(rs["Arrangiamento"].AsString(), voce);
    }
    if (!costruita || !altra) return;
    for (const auto& [vecchia, voce] : ritoccate)
        arr.Execute(kTogliBattute, {g.NumeroHotel, g.NumeroPrenotazione, camera, partenza, arrivo, vecchia, voce});

    // Blank or zero package days count as 1 for the step, while the non-seasonal build below still
    // receives the text as it stands.
    const long giorni = static_cast<long>(text::Val(riga.GiorniPacchetto));
    const long passo = charges::PassoSoggiorno(giorni == 0 ? 1 : giorni);
    if (core::LeggiParametro(core::ParametroArrangiamentoStagionale) == "S") {
        const seasonal_pricing::DatiCostruzione d{calendario, tariffario, codice, offerta, arrivo, partenza, camera, numero};
        // Within this branch `voci` is the invoice items database and hides the classifier of the
        // same name above.
        db::Database voci = db::OpenDatabase("VociFattura.mdb");
        seasonal_pricing::SostituisciCostruzione(arr, d, [&] {
            // A price list found on any of the old board lines selects the night-by-night writer;
            // with none, the plain seasonal one runs.
            if (!Trim(tariffario).empty())
                seasonal_pricing::ScriviArrangiamentoNotti(arr, voci, d);
            else
                seasonal_pricing::ScriviArrangiamento(arr, voci, d);
        });
        // The recount follows the replacement, so that it sees the new lines.
        charges::RicontaRigheCamera(camera, charges::SoggiornoCamera{arrivo, partenza, passo, true});
        return;
    }
    // The old untyped lines must go before the rebuild, or both boards would lie on the same
    // nights.
    arr.Execute(kTogliCostruite, chiave);
    charges::RicostruisciArrangiamento(charges::DatiArrangiamento{
        calendario, tariffario, codice, riga.GiorniPacchetto, core::DataVideo(arrivo), core::DataVideo(partenza), offerta,
        numero, tipo, arrivo, passo, partenza, segno});
}

}  // namespace booking_screen::camere
