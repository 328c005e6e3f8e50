// What the channels hear of a hotel move: every channel of the source hotel
// hears of the rooms it got back, as from a deletion there, and of the rooms
// back again when the move is undone; the target hotel's channels hear of
// the closing save as of any save there.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "booking_screen/cambia_hotel_test_fixture.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

namespace {

using namespace booking_screen::test;

// The lines of every channel file written, in the order written.
std::vector<std::vector<std::string>> FileCanale() {
    std::vector<std::string> nomi = files::List("WBValuesRooms*.txt");
    std::sort(nomi.begin(), nomi.end());
    std::vector<std::vector<std::string>> righe;
    for (const std::string& n : nomi) righe.push_back(*files::ReadLines(n));
    return righe;
}

// With the channel's availability switched on, the move tells the channel
// what a cancellation in hotel 1 would (its counters with the rooms given
// back), besides what the closing save in hotel 2 tells as any save there.
TEST_F(CambioHotel, TheChannelHearsOfBothHotelsCounts) {
    Prenotazione42();
    // Hotel 2 has twenty rooms of the type: its counts differ from hotel 1's.
    db::OpenDatabase("TipiCamere.mdb").Execute("UPDATE TipiCamere SET Quantita = 20 WHERE NumeroHotel = 2");
    data.writeParametri({{core::ParametroDisponibilitaCanale, "S"}});
    data.add("Wubook.mdb", "Rooms", {{"Sigla", "DBL"}});
    Dialogo({1, 0, ""});
    ui.expectDialog("ListaClientiPreno", [](forms::Form& f) { f.close(); });
    ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    screen.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();

    EXPECT_EQ(FileCanale(), (std::vector<std::vector<std::string>>{
                         {"01/06/2024,DBL,Avail,10,10,10,"},  // hotel 1, its two rooms given back
                         // hotel 2, the closing save's files of the booking's
                         // rooms as they were and as they are: each says the
                         // board as it stands when written, the booking posted
                         {"01/06/2024,DBL,Avail,18,18,20,"},
                         {"01/06/2024,DBL,Avail,18,18,20,"},
                     }));
}


// The lines of the outside system's import file, and of each web export
// file in the order numbered: its hotel and its operation (1 save, 3
// deletion).
std::vector<std::string> RigheAltea() { return files::ReadLines("altea/import.txt").value_or(std::vector<std::string>{}); }
std::vector<std::string> FileWeb() {
    std::vector<std::string> nomi = files::List("web/1*");
    std::sort(nomi.begin(), nomi.end());
    std::vector<std::string> v;
    for (const std::string& n : nomi) {
        const std::vector<std::string> r = *files::ReadLines("web/" + n);
        v.push_back("hotel" + r.at(1) + "op" + r.at(4));
    }
    return v;
}

// Booking 42 with every channel switched on: the availability file, the
// room-change file and the web export with the outside system.
class CambioHotelCanali : public CambioHotel {
protected:
    CambioHotelCanali() {
        Prenotazione42();
        data.writeParametri({{core::ParametroDisponibilitaCanale, "S"}, {core::ParametroCanaleTebaide, "S"},
                             {core::ParametroEsportaWeb, "S"}});
        data.add("Wubook.mdb", "Rooms", {{"Sigla", "DBL"}});
        files::MakeFolder("altea");
        files::MakeFolder("web");
        data.writeText("AlteaComm.txt", {"altea/", "import.txt"});
        data.writeText("webqx.ini", {"a", "b", "web/", "[INFO1]", "x", " 7 "});
    }
    // What each channel heard of the move, as written.
    struct Udito {
        std::vector<std::vector<std::string>> canale;
        std::vector<std::string> altea, web;
    };
    // The move with the closing save stored in hotel 2, or refused there.
    void Sposta(bool registrata, const Udito& atteso) {
        Dialogo({1, 0, ""});
        if (registrata) {
            ui.expectDialog("ListaClientiPreno", [](forms::Form& f) { f.close(); });
            ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        } else {
            screen.Text1(0).SetText("");
            ui.expectMsgBox("Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!", "Scheda Incompleta",
                            forms::vbOK, forms::vbExclamation);
            ui.expectMsgBox("La prenotazione non è stata registrata e rimane nell'hotel n. 1.", "Cambia Hotel",
                            forms::vbOK, forms::vbExclamation);
        }
        screen.Tasto(CambiaHtl).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(FileCanale(), atteso.canale);
        EXPECT_EQ(RigheAltea(), atteso.altea);
        EXPECT_EQ(FileWeb(), atteso.web);
    }
    // Hotel 1's two rooms, as each channel hears them given back.
    const std::vector<std::string> disponibili1{"01/06/2024,DBL,Avail,10,10,10,"};
    const std::vector<std::string> canc{"01/06/2024,03/06/2024,101,42,P,Canc,VISTA MARE,",
                                        "01/06/2024,03/06/2024,102,42,P,Canc,VISTA MARE,"};
    // The outside system's import file names no hotel: it hears the rows
    // leave one hotel's tables and enter the other's.
    const std::vector<std::string> via{"01/06/2024|03/06/2024|DBL   |-1", "01/06/2024|03/06/2024|DBL   |-1"};
    const std::vector<std::string> dentro{"01/06/2024|03/06/2024|DBL   |1", "01/06/2024|03/06/2024|DBL   |1"};
    static std::vector<std::string> Piu(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

// When the closing save in hotel 2 does not go through, every channel of
// hotel 1 hears the rooms back as a save there tells them: the availability
// as its counters hold it again, "Add" for each room, the web export's save;
// and the room snapshot is the loaded booking's again, for its next save.
TEST_F(CambioHotelCanali, EveryChannelHearsTheMoveAndItsUndoing) {
    Sposta(false, {{disponibili1, canc, {"01/06/2024,DBL,Avail,8,8,10,"},
                    {"01/06/2024,03/06/2024,101,42,P,Add,VISTA MARE,",
                     "01/06/2024,03/06/2024,102,42,P,Add,VISTA MARE,"}},
                   Piu(Piu(via, dentro), Piu(via, dentro)),
                   {"hotel 1 op 3 ", "hotel 1 op 3 ", "hotel 1 op 1 ", "hotel 1 op 1 "}});
    // What hotel 1's channel heard last is what its counters hold.
    EXPECT_EQ(Confermate(1), 2);
    EXPECT_EQ(Confermate(2), 0);
    EXPECT_EQ(core::G().SnapshotCamere,
              (core::SnapshotCanale{1, 42, {{"101", "20240601", "20240603", "VISTA MARE"},
                                            {"102", "20240601", "20240603", "VISTA MARE"}}}));
}

// Stored in hotel 2, the move has told hotel 1's channels of the rooms given
// back, as a deletion there; the closing save tells hotel 2's as any save.
TEST_F(CambioHotelCanali, EveryChannelHearsTheMoveAndTheClosingSave) {
    Sposta(true, {{disponibili1, canc, {"01/06/2024,DBL,Avail,8,8,10,"}, {"01/06/2024,DBL,Avail,8,8,10,"},
                   {"01/06/2024,03/06/2024,101,41,P,Add,VISTA MARE,",
                    "01/06/2024,03/06/2024,102,41,P,Add,VISTA MARE,"}},
                  Piu(Piu(via, dentro), Piu(via, dentro)),
                  {"hotel 1 op 3 ", "hotel 1 op 3 ", "hotel 2 op 1 ", "hotel 2 op 1 "}});
    EXPECT_EQ(Confermate(1), 0);
    EXPECT_EQ(Confermate(2), 2);
}

}  // namespace
