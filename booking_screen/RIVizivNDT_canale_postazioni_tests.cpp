// The channel's availability file between two workstations: a save's file
// is written once its closing box is gone, with the booking lock free; a
// file written then carries the board as it stands, never the board of the
// moment the save read its rooms.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "booking_screen/postazioni_test_fixture.h"
#include "core/modifica.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("CanalePostazioni.*");

namespace {

using namespace postazioni_prova;

class CanalePostazioni : public Postazioni {
protected:
    CanalePostazioni() {
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 1}, {"NumeroCamera", "102"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
        db::Recordset rs = db::OpenDatabase("Wubook.mdb").OpenRecordset("Rooms");
        rs.AddNew();
        rs["Sigla"] = "DBL";
        rs.Update();
        data.writeParametri({{33, "S"}});
    }
    // The free DBL rooms the board holds on 1, 2 and 3 June, as a channel line.
    std::string Tabellone() {
        const auto t = data.rows("Disponibilita.mdb", "DisponibilitàTipi", "NumeroHotel = 1 and AMT = '202406DBL'");
        if (t.size() != 1) return "?";
        std::string riga = "01/06/2024,DBL,Avail,";
        for (int giorno = 1; giorno <= 3; ++giorno)
            riga += std::to_string(long(text::Val(text::Mid(t[0].at("Libere").AsString(), (giorno - 1) * 5 + 1, 5)))) + ",";
        return riga;
    }
};

// Workstation 1 saves booking 42 again; once its change is done, before its
// closing boxes and files, workstation 2 saves booking 43 on the same nights,
// and its file says the board. Workstation 1's files come after, and say the
// board as it stands then: both bookings taken, not the one room more its
// save read.
TEST_F(CanalePostazioni, AFileWrittenAfterAnotherWorkstationsSaveSaysTheBoardAsItStands) {
    core::ResetGlobals();
    files::SetWorkstation({1, 0, ""});
    forms::HeadlessDriver ui;
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    Trova(ui, s);
    s.Text1(3).type("0612345");
    bool altra = false;
    // The save's change is done and the lock free; its closing boxes are
    // about to show. Workstation 2 saves meanwhile.
    core::AzioneAlPasso("registrata", [&altra] {
        altra = Finita(Postazione(2, [](forms::HeadlessDriver& ui2, RIVizivNDT& s2) {
            core::FallisciAlPasso("");
            s2.Text1(0).type("bianchi");
            s2.Text1(4).type("2");
            s2.Text1(10).type("010624");
            RigaCamera(s2, "102");
            Registra(ui2, s2, 43);
            s2.Tasto(4).click();
        }));
    });
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    core::FallisciAlPasso("");
    ASSERT_TRUE(altra);
    s.Tasto(4).click();

    EXPECT_EQ(Tabellone(), "01/06/2024,DBL,Avail,8,8,10,");
    std::vector<std::string> file = files::List("WBValuesRooms*.txt");
    std::sort(file.begin(), file.end());
    // Workstation 2's file, then workstation 1's of the booking's rooms as
    // they were and as they are.
    ASSERT_EQ(file.size(), 3u);
    for (const std::string& f : file) {
        SCOPED_TRACE(f);

        EXPECT_EQ(*files::ReadLines(f), std::vector<std::string>{"01/06/2024,DBL,Avail,8,8,10,"});
    }
}

}  // namespace
