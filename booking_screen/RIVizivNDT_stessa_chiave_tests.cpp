// Room lines the room table cannot keep apart: which lines share its key,
// and the save of a list that holds two such lines (as the list of a
// booking left by an older version may): one line of both quantities, or a
// refusal that writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/camere_stessa_chiave.h"
#include "booking_screen/registra_test_fixture.h"

namespace booking_screen::test {
namespace {

RigaCameraPreno PerTipo() { return Camera("", "01/06/2024", "04/06/2024"); }

// Each case changes one column of the second line: the key's columns part
// the lines, the rest do not; text is compared as the table compares it.
TEST(StessaChiave, TheRoomTablesKeyDecidesWhichLinesShareARow) {
    struct Caso {
        const char* nome;
        void (*cambia)(RigaCameraPreno&);
        bool stessa;
        bool concordano;
    };
    const Caso casi[] = {
        {"uguale", [](RigaCameraPreno&) {}, true, true},
        {"tipo in minuscolo", [](RigaCameraPreno& r) { r.TipoCamera = "dbl"; }, true, true},
        {"altro tipo", [](RigaCameraPreno& r) { r.TipoCamera = "DBS"; }, false, true},
        {"quantità con lo zero", [](RigaCameraPreno& r) { r.Quantita = "01"; }, true, true},
        {"altra quantità", [](RigaCameraPreno& r) { r.Quantita = "2"; }, false, true},
        {"con il numero", [](RigaCameraPreno& r) { r.NumeroCamera = "101"; }, false, true},
        {"altro arrivo", [](RigaCameraPreno& r) { r.Arrivo = "02/06/2024"; }, false, false},
        {"altra partenza", [](RigaCameraPreno& r) { r.Partenza = "05/06/2024"; }, true, false},
        {"altro arrangiamento", [](RigaCameraPreno& r) { r.Arrangiamento = "HB"; }, true, false},
        {"altre persone", [](RigaCameraPreno& r) { r.Persone = 3; }, true, false},
        {"altro prezzo", [](RigaCameraPreno& r) { r.Prezzo = "100,01"; }, true, false},
        {"prezzo scritto altrimenti", [](RigaCameraPreno& r) { r.Prezzo = "100,00"; }, true, true},
        {"altro segno", [](RigaCameraPreno& r) { r.Righe = "2"; }, true, true},
        {"altra nota", [](RigaCameraPreno& r) { r.Note = "CULLA"; }, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const RigaCameraPreno a = PerTipo();
        RigaCameraPreno b = a;
        c.cambia(b);
        EXPECT_EQ(camere::StessaChiave(a, b), c.stessa);
        EXPECT_EQ(camere::Concordano(a, b), c.concordano);
    }
}

// Lines of one key joined however many there are: the sum of two may meet a
// third line's quantity; one that cannot join stops it all.
TEST(StessaChiave, JoinedLinesMeetAThirdOrAreRefusedWhole) {
    RigaCameraPreno due = PerTipo();
    due.Quantita = "2";
    due.Persone = 4;
    std::vector<RigaCameraPreno> righe{PerTipo(), due, PerTipo()};
    ASSERT_FALSE(camere::UnisciStessaChiave(righe));
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].Quantita, "4");
    EXPECT_EQ(righe[0].Persone, 8);

    RigaCameraPreno altra = PerTipo();
    altra.Arrangiamento = "HB";
    std::vector<RigaCameraPreno> rifiutate{PerTipo(), due, altra};
    const auto scontro = camere::UnisciStessaChiave(rifiutate);
    ASSERT_TRUE(scontro);
    EXPECT_EQ(scontro->seconda.Arrangiamento, "HB");
}

// "&Registra" on a list with two lines of one key.
TEST_F(Registrazione, TwoLinesOfOneKeyAreSavedAsOneLineOrRefusedWritingNothing) {
    for (const bool concordano : {true, false}) {
        SCOPED_TRACE(concordano);
        RigaCameraPreno seconda = PerTipo();
        if (!concordano) seconda.Arrangiamento = "HB";
        Compila("ROSSI", "4", {PerTipo(), seconda});
        if (concordano) {
            screen.Text1(4).SetText("4");
            Registra("42");
            auto righe = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = 1");
            ASSERT_EQ(righe.size(), 1u);
            EXPECT_EQ(righe[0]["QuantitàCamere"].AsLong(), 2);
            EXPECT_EQ(righe[0]["NumeroPersone"].AsLong(), 4);
            EXPECT_EQ(righe[0]["DataPartenza"].AsString(), "20240604");
        } else {
            ui.expectMsgBox(forms::StartsWith("Le camere\r\n  1 DBL 01/06/2024-04/06/2024 BB 2 pers."), "Prenotazioni",
                            forms::vbOK, forms::vbExclamation);
            screen.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            // Nothing written: the rows of the first save only, and the two lines still listed.
            EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = 1"), 1);
            EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1"), 1);
            EXPECT_EQ(screen.List1(2).ListCount(), 2);
        }
    }
}

}  // namespace
}  // namespace booking_screen::test
