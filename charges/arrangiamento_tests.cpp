/*
 * Checks the room key and code forms of charge lines, first as plain strings and then through rows
 * written to a test data folder and queried back. The storage tests build their keys and codes
 * with the functions under test and compare the rows with literal text, so a change in either the
 * stored form or the database round trip shows up.
 */
#include "charges/arrangiamento.h"

#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "testsupport/test_data_folder.h"

namespace {

TEST(ChiaveCamera, RoomNumberElseTheTypeCutToFiveThenTrimmed) {
    struct Caso {
        const char *camera, *tipo, *chiave;
    } casi[] = {
        {"105", "DBL", "*105"},          {" 105  ", "DBL", "*105"},       {"", "DOPPIA USO", "*DOPPI"},
        {"      ", "DBL SUP", "*DBL S"}, {"", "SGL", "*SGL"},             {"", " DBL", "*DBL"},
    };
    // The cases go through CameraRighe, so each expected key carries the leading "*". A number of
    // blanks only counts as no number, and "DBL SUP" keeps its inner blank because the cut comes
    // at the fifth character.
    for (const Caso& c : casi) EXPECT_EQ(charges::CameraRighe(c.camera, c.tipo), c.chiave) << c.camera << "|" << c.tipo;
}

TEST(RigaArrangiamento, CodesAreStoredNormalisedAndNeverEmpty) {
    EXPECT_EQ(charges::CodiceRiga(""), " ");
    EXPECT_EQ(charges::CodiceRiga("  bb "), "BB");
    EXPECT_EQ(charges::CodiceRiga("d'oro"), "D´ORO");
    EXPECT_EQ(charges::OffertaRiga("<STANDARD>"), "<STAND");
    EXPECT_EQ(charges::OffertaRiga("  "), " ");
    // The cut to six characters leaves "EST24 ", and normalising then drops the trailing blank.
    EXPECT_EQ(charges::OffertaRiga("EST24  Estate 2024"), "EST24");
}

// Store and reload: every field kind at its widest, and the room's line set
// found by its criterion among the lines of other rooms and bookings.
TEST(RigaArrangiamento, StoredLinesReloadAndAreSelectedByRoomKey) {
    TestDataFolder data;
    // The workstation number 3 gives the provisional booking number -3, which the queries below
    // write out as a literal; change them together.
    files::SetWorkstation({3, 0, ""});
    const int32_t provvisorio = -files::PCLocal();
    const std::string doppia = charges::CameraRighe("", "DOPPIA USO");
    data.add("Arrangiamento.mdb", "Arrangiamento",
             {{"NumeroHotel", 1}, {"CodiceCliente", provvisorio}, {"NumeroCamera", doppia},
              {"Calendario", charges::CodiceRiga("")}, {"Tariffario", charges::CodiceRiga("lst1")},
              {"Arrangiamento", "HB"}, {"VoceAddebito", 12}, {"Descrizione", "Mezza pensione à la carte"},
              {"Quantità", 2.5}, {"ImportoUnitario", text::Currency::FromRaw(123456789)},
              {"ImportoTotale", text::Currency::FromRaw(-5)}, {"NumeroConto", 2}, {"Pacchetto", 7},
              {"DataInizio", "20240701"}, {"DataFine", "20240715"}, {"OffertaS", charges::OffertaRiga("<STANDARD>")},
              {"TipoArran", " "}});
    // This row shares the booking but not the room, and the next shares the room key but not the
    // booking, so the criterion must test both to return a single row.
    data.add("Arrangiamento.mdb", "Arrangiamento",
             {{"NumeroHotel", 1}, {"CodiceCliente", provvisorio}, {"NumeroCamera", "*105"}, {"VoceAddebito", 1}});
    data.add("Arrangiamento.mdb", "Arrangiamento",
             {{"NumeroHotel", 1}, {"CodiceCliente", 57}, {"NumeroCamera", doppia}, {"VoceAddebito", 2}});
    db::CloseAll();

    // The key is built again from a blank room number instead of an empty one; both must come to
    // "*DOPPI" for the row to be found.
    const auto righe = data.rows("Arrangiamento.mdb", "Arrangiamento", charges::CriterioRigheCamera,
                                 {1, -3, charges::CameraRighe("  ", "DOPPIA USO")});
    // Stops the test here when the count is wrong, since the next line takes the first row.
    ASSERT_EQ(righe.size(), 1u);
    const auto& r = righe[0];
    EXPECT_EQ(r.at("CodiceCliente"), db::Value(-3));
    EXPECT_EQ(r.at("NumeroCamera"), db::Value("*DOPPI"));
    EXPECT_EQ(r.at("Calendario"), db::Value(" "));
    EXPECT_EQ(r.at("Tariffario"), db::Value("LST1"));
    EXPECT_EQ(r.at("Descrizione"), db::Value("Mezza pensione à la carte"));
    EXPECT_EQ(r.at("Quantità"), db::Value(2.5));
    // Raw amounts count ten-thousandths, so 12345.6789 and -0.0005 would not survive a column that
    // rounded to the cent.
    EXPECT_EQ(r.at("ImportoUnitario"), db::Value(text::Currency::FromRaw(123456789)));
    EXPECT_EQ(r.at("ImportoTotale"), db::Value(text::Currency::FromRaw(-5)));
    EXPECT_EQ(r.at("NumeroConto"), db::Value(2));
    EXPECT_EQ(r.at("Pacchetto"), db::Value(7));
    EXPECT_EQ(r.at("DataFine"), db::Value("20240715"));
    EXPECT_EQ(r.at("OffertaS"), db::Value("<STAND"));
    EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento", charges::CriterioRigheCamera, {1, -3, "*105"}), 1);
}

TEST(RigaArrangiamento, ArrangementTablesExist) {
    TestDataFolder data;
    data.add("Arrangiamenti.mdb", "NomiArrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "BB"}, {"Tipo", "C"}});
    data.add("Arrangiamenti.mdb", "Arrangiamenti",
             {{"NumeroHotel", 1}, {"Sigla", "BB"}, {"CodiceVoce", 3}, {"Quantita", 1}, {"Importo", 12}});
    data.add("Arrangiamenti.mdb", "ArrPerTipoCamera", {{"NumeroHotel", 1}, {"TipoCamera", "DBL"}, {"SiglaArr", "BB"}});
    // The row was stored as "DBL"; finding it by "dbl " shows that the comparison ignores case and
    // trailing blanks.
    EXPECT_EQ(data.count("Arrangiamenti.mdb", "ArrPerTipoCamera", "NumeroHotel = ? and TipoCamera = ?", {1, "dbl "}), 1);
    EXPECT_EQ(data.count("Arrangiamenti.mdb", "Arrangiamenti", "NumeroHotel = ? and Sigla = ?", {1, "BB"}), 1);
}

}  // namespace
