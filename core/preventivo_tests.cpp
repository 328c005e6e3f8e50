// The room lines a stored quote hands to a new booking.
#include "core/preventivo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "testsupport/test_data_folder.h"

using core::CameraPreventivo;

namespace {

// Stores quote lines in a test data folder and reads them back through CamerePreventivo. The
// globals are reset before and after each test, so that no test depends on what another left in
// them; the folder, being a member, already exists at the first reset and still exists at the
// second.
class CamereDelPreventivo : public ::testing::Test {
protected:
    CamereDelPreventivo() { core::ResetGlobals(); }
    ~CamereDelPreventivo() override { core::ResetGlobals(); }

    // The cases fill these fields by position, so their order matters. A " " stands for a code
    // left blank in the table.
    struct Riga {
        const char* giorno;
        const char* voce;
        const char* importo;
        const char* tipo;
        const char* camera;
        const char* persone;
        const char* calendario;
        const char* listino;
        const char* offerta;
    };
    // Hotel, quantity and arrangement are the same for every line, so within a quote lines differ
    // only by the fields of Riga; two equal Riga on one day count as the same line twice.
    void Aggiungi(int preventivo, const Riga& r) {
        data.add("Preventivi.mdb", "Preventivi",
                 {{"NumeroHotel", 1}, {"Progressivo", preventivo}, {"DataRiferimento", r.giorno},
                  {"Descrizione", r.voce}, {"Quantità", "1"}, {"Importo", r.importo}, {"NumeroPersone", r.persone},
                  {"TipoCamera", r.tipo}, {"NumeroCamera", r.camera}, {"Arrangiamento", "BB"},
                  {"Calendario", r.calendario}, {"Tariffario", r.listino}, {"OffertaS", r.offerta}});
    }
    TestDataFolder data;
};

// The expected rooms are compared as a whole list, so their order is checked along with their
// codes, quantities and dates.
TEST_F(CamereDelPreventivo, LinesGroupIntoRoomsByTheCodesTheyWerePricedWith) {
    struct Caso {
        const char* caso;
        std::vector<Riga> righe;
        std::vector<CameraPreventivo> camere;
    } casi[] = {
        {"one room, two items a night, stored out of day order",
         {{"20250511", "PERNOTTAMENTO", "70", "DBL", "105", "2", "STD", " ", "EARLY"},
          {"20250510", "PERNOTTAMENTO", "70", "DBL", "105", "2", "STD", " ", "EARLY"},
          {"20250510", "COLAZIONE", "8", "DBL", "105", "2", "STD", " ", "EARLY"}},
         {{"DBL", "105", "BB", "STD", "", "EARLY", 2, 1, "10/05/2025", "12/05/2025"}}},
        {"the same double by type quoted twice: two rooms of one line",
         {{"20250510", "PERNOTTAMENTO", "70", "DBL", " ", "2", "STD", " ", " "},
          {"20250510", "PERNOTTAMENTO", "70", "DBL", " ", "2", "STD", " ", " "}},
         {{"DBL", "", "BB", "STD", "", "", 2, 2, "10/05/2025", "11/05/2025"}}},
        {"a room by number quoted twice stays one room",
         {{"20250510", "PERNOTTAMENTO", "70", "DBL", "105", "2", "STD", " ", " "},
          {"20250510", "PERNOTTAMENTO", "70", "DBL", "105", "2", "STD", " ", " "}},
         {{"DBL", "105", "BB", "STD", "", "", 2, 1, "10/05/2025", "11/05/2025"}}},
        {"two rooms under different codes and stays, in the order of their first days",
         {{"20250512", "PERNOTTAMENTO", "100", "SGL", " ", "1", " ", "ALTA", " "},
          {"20250510", "PERNOTTAMENTO", "70", "DBL", " ", "2", "STD", " ", "EARLY"},
          {"20250511", "PERNOTTAMENTO", "70", "DBL", " ", "2", "STD", " ", "EARLY"}},
         {{"DBL", "", "BB", "STD", "", "EARLY", 2, 1, "10/05/2025", "12/05/2025"},
          {"SGL", "", "BB", "", "ALTA", "", 1, 1, "12/05/2025", "13/05/2025"}}},
        {"no lines", {}, {}},
    };
    int preventivo = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        // Each case gets a quote number of its own, 1 to 5, because the lines of earlier cases
        // stay in the same table; the last case adds none and must give an empty list.
        ++preventivo;
        for (const Riga& r : c.righe) Aggiungi(preventivo, r);
        EXPECT_EQ(core::CamerePreventivo(1, preventivo), c.camere);
    }
}

}  // namespace
