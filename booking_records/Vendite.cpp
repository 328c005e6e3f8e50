/*
 * Fills a read-only list with the day rows of the current hotel's allotment when the window loads;
 * its one button closes it.
 */
#include "booking_records/Vendite.h"

#include "core/colonne.h"
#include "core/disponi_colonne.h"
#include "core/globals.h"
#include "platform/db/db.h"

namespace booking_records {

void Vendite::Form_Load() {
    auto& g = core::G();
    CentreOnScreen();
    core::LayoutColonne& c = g.ColonneLista6;
    const core::ColonnaLista colonne[] = {
        {"Tipo", "TipoCamere", 5},         {"Data", "DataAllotments", 11},
        {"Tot", "TotaleCamere", 4, "S", "R"},         {"Vend", "CamereUtilizzate", 5, "S", "R"},
        {"Rim", "CamereNonUtilizzate", 4, "S", "R"}, {"N.Cam.", "NumeroCamera", 7, "S", "R"}};
    // Must come before the load, which places the values by this layout.
    core::DisponiColonne(c, colonne);
    db::Database d = db::OpenDatabase("Allotments.mdb");
    // The query sorts the rows, keeping the days of a room type together; hotel and booking are
    // filtered during the load.
    db::Recordset rs = d.OpenRecordset("SELECT * FROM Riserva ORDER BY TipoCamere, DataAllotments;");
    core::CaricaListaColonne(rs, "NumeroHotel = ? and NumeroPrenotazione = ?", {g.NumeroHotel, g.NumeroPrenotazione},
                             List1(0), Label1(0), c, 9999);
}

void Vendite::Tasto_Click(int) { Unload(); }

}  // namespace booking_records
