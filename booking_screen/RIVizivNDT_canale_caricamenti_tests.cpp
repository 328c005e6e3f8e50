// The channel's room-change file of a save compares the booking with the
// rooms its own load found: another workstation, a second copy on the same
// workstation, or this screen loading another booking meanwhile never takes
// the rooms a save dropped out of its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>
#include <thread>
#include <chrono>
#include <csignal>

#include "booking_records/CosaCercare.h"
#include "booking_screen/postazioni_test_fixture.h"
#include "core/modifica.h"
#include "core/testo.h"
#include "platform/files/lock.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("*/CanaleCaricamenti.*");
RIVIZIV_SERVER_TESTS("*/CanaleOccupato.*");
RIVIZIV_SERVER_TESTS("*/CanaleUccisa.*");
RIVIZIV_SERVER_TESTS("*/CanaleOccupatoMentre.*");

namespace {

using namespace postazioni_prova;

// Where the other load comes from.
enum class Altro { Postazione, Copia, Trova };
// What the save of booking 42 changes, or its cancellation (kept with its
// rows marked cancelled, or deleted for good).
enum class Modifica { Tolta, Cambiata, Spostata, Cancellata, Eliminata };

const char* Nome(Altro a) {
    switch (a) {
        case Altro::Postazione: return "AnotherWorkstation";
        case Altro::Copia: return "ASecondCopy";
        default: return "TheSameScreen";
    }
}
const char* Nome(Modifica m) {
    switch (m) {
        case Modifica::Tolta: return "RoomDropped";
        case Modifica::Cambiata: return "RoomChanged";
        case Modifica::Spostata: return "StayMoved";
        case Modifica::Cancellata: return "Cancelled";
        default: return "DeletedForGood";
    }
}

void PrintTo(Altro a, std::ostream* os) { *os << Nome(a); }
void PrintTo(Modifica m, std::ostream* os) { *os << Nome(m); }

// "&Trova" by number among every status, and the booking picked.
void TrovaNumero(forms::HeadlessDriver& ui, RIVizivNDT& s, int32_t n) {
    ui.expectDialog("CosaCercare", [n](forms::Form& f) {
        auto& d = static_cast<booking_records::CosaCercare&>(f);
        d.Text1(3).type(std::to_string(n));
        d.Combo1->select(8);  // "Tutte"
        d.Tasto(0).click();
    });
    s.Tasto(3).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(s.List1(0).ListCount(), 1);
    s.List1(0).select(0);
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(core::G().NumeroPrenotazione, n);
}

// The line of `camera` in the booked-rooms list, -1 none.
int Riga(RIVizivNDT& s, const std::string& camera) {
    for (int i = 0; i < s.List1(2).ListCount(); ++i)
        if (text::Trim(RigaCameraPreno::Parse(s.List1(2).List(i)).NumeroCamera) == camera) return i;
    return -1;
}

// The line of `via` picked, then the line of `resta`: the first is dropped,
// the second confirmed again as it was.
void Togli(forms::HeadlessDriver& ui, RIVizivNDT& s, const std::string& via, const std::string& resta) {
    s.List1(2).select(Riga(s, via));
    ui.expectMsgBox("Attenzione! La camera selezionata precedentemente non è stata riconfermata, Continuo?",
                    "Selezione camere", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    s.List1(2).select(Riga(s, resta));
    ui.verifyAllExpectationsMet();
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    s.Text1(4).SetText("2");
}

// Booking 42 (ROSSI, rooms 101 and 102) and booking 43 (BIANCHI, rooms 201
// and 202), every room with the channel's reference, 1-3 June; then the
// channel's room-change file switched on.
class Canale4243 : public Postazioni {
protected:
    Canale4243() {
        core::ResetGlobals();
        for (const char* camera : {"102", "103", "201", "202"})
            data.add("NumeriCamere.mdb", "NumeriCamere",
                     {{"NumeroHotel", 1}, {"NumeroCamera", camera}, {"TipoCamera", "DBL"}, {"PostiLetto", 2},
                      {"Agibile", "S"}});
        files::SetWorkstation({1, 0, ""});
        {
            forms::HeadlessDriver ui;
            RIVizivNDT& s = ui.start<RIVizivNDT>();
            Trova(ui, s);
            s.List1(2).select(0);
            s.Text1(35).SetText("RIF-A1");
            s.Tasto(10).click();
            RigaCamera(s, "102", "01/06/2024", "03/06/2024", "RIF-A2");
            s.Text1(4).SetText("4");
            Registra(ui, s, 42);
            s.Text1(0).type("bianchi");
            s.Text1(4).type("4");
            s.Text1(10).type("010624");
            RigaCamera(s, "201", "01/06/2024", "03/06/2024", "RIF-B1");
            RigaCamera(s, "202", "01/06/2024", "03/06/2024", "RIF-B2");
            Registra(ui, s, 43);
            s.Tasto(4).click();  // "&Esci"
            ui.verifyAllExpectationsMet();
        }
        // No process started next inherits a slot of this one.
        core::ResetGlobals();
        data.writeParametri({{core::ParametroCanaleTebaide, "S"}});
    }

    // The room-change files written, oldest first, as their lines.
    std::vector<std::vector<std::string>> FileCanale() {
        std::vector<std::string> nomi = files::List("WBValuesRooms*.txt");
        std::sort(nomi.begin(), nomi.end());
        std::vector<std::vector<std::string>> v;
        for (const std::string& n : nomi) v.push_back(*files::ReadLines(n));
        return v;
    }
};

class CanaleCaricamenti : public Canale4243, public ::testing::WithParamInterface<std::tuple<Altro, Modifica>> {};

// Booking 42 loaded; another load of booking 43 (on another workstation, a
// second copy of the program on this one, or this very screen, which then
// finds booking 42 again); booking 42 changed and saved: its file tells the
// rooms it has and the room it no longer has; cancelled, every room it had. Booking 43 saved after it
// with a room dropped tells its own rooms, none of booking 42's.
TEST_P(CanaleCaricamenti, ASaveComparesTheBookingWithTheRoomsItsOwnLoadFound) {
    const auto [altro, modifica] = GetParam();
    Pipe caricata, altra, salvata;

    // Booking 43 loaded where the other load is, and later saved there
    // without room 202.
    const auto carica43 = [](forms::HeadlessDriver& ui, RIVizivNDT& s) { TrovaNumero(ui, s, 43); };
    const auto registra43 = [](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        ASSERT_EQ(core::G().NumeroPrenotazione, 43);
        Togli(ui, s, "202", "201");
        Registra(ui, s, 43);
    };

    const pid_t a = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        EXPECT_EQ(core::G().CopiaPostazione, 0);
        TrovaNumero(ui, s, 42);
        if (altro == Altro::Trova) {
            carica43(ui, s);
            TrovaNumero(ui, s, 42);
        } else {
            caricata.Send();
            ASSERT_TRUE(altra.Wait(120000));
        }
        switch (modifica) {
            case Modifica::Tolta:
                Togli(ui, s, "101", "102");
                break;
            case Modifica::Cambiata:
                s.List1(2).select(Riga(s, "101"));
                s.Text1(18).SetText("103");
                s.Tasto(10).click();
                break;
            case Modifica::Spostata:
                s.List1(2).select(Riga(s, "101"));
                s.Text1(15).SetText("04/06/2024");
                s.Text1(16).SetText("06/06/2024");
                ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni",
                                forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
                s.Tasto(10).click();
                break;
            case Modifica::Cancellata:
            case Modifica::Eliminata: break;
        }
        ui.verifyAllExpectationsMet();
        if (modifica == Modifica::Cancellata || modifica == Modifica::Eliminata) {
            const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
            ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, domanda);
            ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "RINUNCIA DEL CLIENTE");
            ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione",
                            modifica == Modifica::Eliminata ? forms::vbYes : forms::vbNo, domanda);
            s.Tasto(1).click();  // "&Cancella"
            ui.verifyAllExpectationsMet();
        } else if (modifica == Modifica::Spostata)
            ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes,
                            forms::vbExclamation | forms::vbDefaultButton2);
        if (modifica != Modifica::Cancellata && modifica != Modifica::Eliminata) Registra(ui, s, 42);
        if (altro == Altro::Trova) {
            carica43(ui, s);
            registra43(ui, s);
        } else {
            salvata.Send();
        }
        s.Tasto(4).click();  // "&Esci"
        ui.verifyAllExpectationsMet();
    });
    // The other workstation or copy starts once booking 42 is loaded: a
    // second copy finds the first one running.
    pid_t b = 0;
    if (altro != Altro::Trova) {
        ASSERT_TRUE(Attendi(caricata, a)) << "booking 42 was not loaded";
        b = Postazione(altro == Altro::Copia ? 1 : 2, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
            EXPECT_EQ(core::G().CopiaPostazione, altro == Altro::Copia ? 1 : 0);
            carica43(ui, s);
            altra.Send();
            ASSERT_TRUE(salvata.Wait(120000));
            registra43(ui, s);
            s.Tasto(4).click();  // "&Esci"
            ui.verifyAllExpectationsMet();
        });
    }
    EXPECT_TRUE(Finita(a));
    if (b) {
        EXPECT_TRUE(Finita(b));
    }

    const std::string stanza = "01/06/2024,03/06/2024,";
    std::vector<std::string> righe42;
    switch (modifica) {
        case Modifica::Tolta:
            righe42 = {stanza + "102,42,P,Mod,RIF-A2,", stanza + "101,42,P,Canc,RIF-A1,"};
            break;
        case Modifica::Cambiata:
            righe42 = {stanza + "102,42,P,Mod,RIF-A2,", stanza + "103,42,P,Mod,RIF-A1,",
                       stanza + "101,42,P,Canc,RIF-A1,"};
            break;
        case Modifica::Spostata:
            righe42 = {stanza + "102,42,P,Mod,RIF-A2,", "04/06/2024,06/06/2024,101,42,P,Mod,RIF-A1,"};
            break;
        case Modifica::Cancellata:
        case Modifica::Eliminata:
            righe42 = {stanza + "101,42,P,Canc,RIF-A1,", stanza + "102,42,P,Canc,RIF-A2,"};
            break;
    }
    EXPECT_EQ(FileCanale(), (std::vector<std::vector<std::string>>{
                                righe42, {stanza + "201,43,P,Mod,RIF-B1,", stanza + "202,43,P,Canc,RIF-B2,"}}));
}

INSTANTIATE_TEST_SUITE_P(Caricamenti, CanaleCaricamenti,
                         ::testing::Combine(::testing::Values(Altro::Postazione, Altro::Copia, Altro::Trova),
                                            ::testing::Values(Modifica::Tolta, Modifica::Cambiata,
                                                              Modifica::Spostata, Modifica::Cancellata,
                                                              Modifica::Eliminata)),
                         [](const auto& info) {
                             return std::string(Nome(std::get<0>(info.param))) + "_" +
                                    Nome(std::get<1>(info.param));
                         });

// What happens to workstation 1 after its save met the channel files' lock
// held elsewhere past the wait.
enum class Dopo { LaStessaScheda, UccisaInAttesa };
void PrintTo(Dopo d, std::ostream* os) { *os << (d == Dopo::LaStessaScheda ? "TheSameScreenSavesAgain" : "KilledWhileWaiting"); }

class CanaleOccupato : public Canale4243, public ::testing::WithParamInterface<Dopo> {
protected:
    // The lines of every channel file written, in the order written.
    std::vector<std::string> RigheCanale() {
        std::vector<std::string> v;
        for (const auto& file : FileCanale()) v.insert(v.end(), file.begin(), file.end());
        return v;
    }
};

// Booking 42 saved without room 101 while workstation 2 holds the channel
// files' lock past the wait: the save says the channel will hear it later,
// and the "Canc" line of 101 reaches a channel file, once, with the next
// write: this screen's next save, or, when the workstation died while it
// waited, the next save on another workstation.
TEST_P(CanaleOccupato, ADroppedRoomIsToldByTheNextChannelFileWritten) {
    const Dopo dopo = GetParam();
    const std::string canc = "01/06/2024,03/06/2024,101,42,P,Canc,RIF-A1,";
    Pipe preso, lascia, salvata, ancora;
    const pid_t tiene = PostazioneDiProva(2, [&] {
        files::DataFolderLock blocco("WBValuesRooms.lck");
        ASSERT_TRUE(blocco.TryLock(0));
        preso.Send();
        ASSERT_TRUE(lascia.Wait(180000));
    });
    ASSERT_TRUE(Attendi(preso, tiene)) << "workstation 2 did not take the lock";

    const pid_t a = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        TrovaNumero(ui, s, 42);
        Togli(ui, s, "101", "102");
        ui.expectMsgBox("L'errore (75 - File dei canali occupato da un'altra postazione: le variazioni delle camere "
                        "saranno scritte nel prossimo file dei canali)\r\nsi è verificato dopo la registrazione della "
                        "prenotazione.",
                        "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
        Registra(ui, s, 42);
        salvata.Send();
        ASSERT_TRUE(ancora.Wait(180000));
        // The next save of the booking: its rooms as they are.
        TrovaNumero(ui, s, 42);
        s.Text1(3).type("0612345");
        Registra(ui, s, 42);
        s.Tasto(4).click();
    });
    if (dopo == Dopo::UccisaInAttesa) {
        // Killed while it waits for the lock, the change stored.
        // Every line of the save kept, the booking's rows stored.
        const auto tenute = [] {
            for (const std::string& nome : files::List("CanaleInCorso*.txt"))
                for (const std::string& riga : files::ReadLines(nome).value_or(std::vector<std::string>{}))
                    if (riga.find(",102,42,P,Mod,") != std::string::npos) return true;
            return false;
        };
        bool inAttesa = false;
        for (int i = 0; i < 600 && !inAttesa; ++i) {
            inAttesa = tenute();
            if (!inAttesa) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(inAttesa) << "the save never came to the channel file";
        ::kill(a, SIGKILL);
        Finita(a);
    } else {
        ASSERT_TRUE(Attendi(salvata, a)) << "booking 42 was not saved";
    }
    EXPECT_TRUE(RigheCanale().empty()) << "a channel file was written under another workstation's lock";
    EXPECT_EQ(data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ?", {42}).size(), 1u);
    lascia.Send();
    ASSERT_TRUE(Finita(tiene));

    if (dopo == Dopo::LaStessaScheda) {
        ancora.Send();
        ASSERT_TRUE(Finita(a));
    } else {
        // Workstation 3 saves booking 43 as it is.
        ASSERT_TRUE(Finita(Postazione(3, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
            TrovaNumero(ui, s, 43);
            s.Text1(3).type("0698765");
            Registra(ui, s, 43);
            s.Tasto(4).click();
        })));
    }
    const std::vector<std::string> righe = RigheCanale();
    EXPECT_EQ(std::count(righe.begin(), righe.end(), canc), 1) << testing::PrintToString(righe);
    EXPECT_TRUE(files::List("CanaleDaDire*.txt").empty());
    EXPECT_TRUE(files::List("CanaleInCorso*.txt").empty());
    // Told before what the next write tells of the rooms as they are now.
    const auto posto = [&](const std::string& riga) {
        return std::find(righe.rbegin(), righe.rend(), riga).base() - righe.begin() - 1;
    };
    if (dopo == Dopo::LaStessaScheda)
        EXPECT_LT(posto(canc), posto("01/06/2024,03/06/2024,102,42,P,Mod,RIF-A2,")) << testing::PrintToString(righe);
    else
        EXPECT_LT(posto(canc), posto("01/06/2024,03/06/2024,201,43,P,Mod,RIF-B1,")) << testing::PrintToString(righe);
}

INSTANTIATE_TEST_SUITE_P(Dopo, CanaleOccupato, ::testing::Values(Dopo::LaStessaScheda, Dopo::UccisaInAttesa));

// Workstation 1 drops room 101 of booking 42 and saves, and is killed on
// the way: inside the change, once the dropped room's line is kept; once the
// change is done, before its channel step; or with every line kept, before
// the channel files' lock. Workstation 3 then saves booking 43 as it is. A
// change undone tells nothing of 101, which the booking holds again; a change
// done tells its "Canc" line once, before what the next save tells; nothing
// is left waiting.
struct Taglio {
    const char* passo;
    const char* nome;
    bool fatta;  // the change was done before the kill
};
void PrintTo(const Taglio& t, std::ostream* os) { *os << t.nome; }

class CanaleUccisa : public Canale4243, public ::testing::WithParamInterface<Taglio> {};

TEST_P(CanaleUccisa, ADroppedRoomIsToldOnceWhateverTheKillCutsAndOnlyWhenTheChangeWasDone) {
    const Taglio taglio = GetParam();
    const std::string canc = "01/06/2024,03/06/2024,101,42,P,Canc,RIF-A1,";
    const pid_t a = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        TrovaNumero(ui, s, 42);
        Togli(ui, s, "101", "102");
        core::AzioneAlPasso(taglio.passo, [] { ::raise(SIGKILL); });
        s.Tasto(0).click();  // "&Registra"
        ADD_FAILURE() << "the save went past " << taglio.passo;
    });
    Finita(a);
    ASSERT_TRUE(Finita(Postazione(3, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        TrovaNumero(ui, s, 43);
        s.Text1(3).type("0698765");
        Registra(ui, s, 43);
        s.Tasto(4).click();
    })));
    EXPECT_EQ(data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ?", {42}).size(),
              taglio.fatta ? 1u : 2u);
    std::vector<std::string> righe;
    for (const auto& file : FileCanale()) righe.insert(righe.end(), file.begin(), file.end());
    EXPECT_EQ(std::count(righe.begin(), righe.end(), canc), taglio.fatta ? 1 : 0) << testing::PrintToString(righe);
    const std::string mod43 = "01/06/2024,03/06/2024,201,43,P,Mod,RIF-B1,";
    ASSERT_EQ(std::count(righe.begin(), righe.end(), mod43), 1) << testing::PrintToString(righe);
    if (taglio.fatta) {
        EXPECT_LT(std::find(righe.begin(), righe.end(), canc), std::find(righe.begin(), righe.end(), mod43));
    }
    EXPECT_TRUE(files::List("CanaleDaDire*.txt").empty());
    EXPECT_TRUE(files::List("CanaleInCorso*.txt").empty());
}

INSTANTIATE_TEST_SUITE_P(Taglio, CanaleUccisa,
                         ::testing::Values(Taglio{"canale-tenuto", "InsideTheChange", false},
                                           Taglio{"registrata", "AfterTheChangeBeforeTheChannel", true},
                                           Taglio{"canale-detto", "EveryLineKeptBeforeTheChannelLock", true}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace

namespace {

// What the workstations do while workstation 2 holds the channel files' lock
// past the wait: booking 42 cancelled (its rows kept, or deleted for good),
// or a room dropped from each of the two bookings, on workstations 1 and 3.
enum class Mentre { Cancellata, Eliminata, DueTolte };
void PrintTo(Mentre m, std::ostream* os) {
    *os << (m == Mentre::Cancellata ? "Cancelled" : m == Mentre::Eliminata ? "DeletedForGood" : "TwoRoomsDropped");
}

// The channel's availability file switched on beside the room-change file,
// as a channel manager has them: written first, it meets the lock first.
class CanaleOccupatoMentre : public Canale4243, public ::testing::WithParamInterface<Mentre> {
protected:
    CanaleOccupatoMentre() {
        data.writeParametri({{core::ParametroCanaleTebaide, "S"}, {core::ParametroDisponibilitaCanale, "S"}});
        data.add("Wubook.mdb", "Rooms", {{"Sigla", "DBL"}});
    }
};

// Every room the channel was not told of while the lock was held elsewhere
// reaches the next channel file written, workstation 4's save of booking 43
// as it is: each "Canc" line once, before that save's own lines, and nothing
// left waiting. Each file that met the lock is told; the availability file's
// failure keeps none of the others from being written.
TEST_P(CanaleOccupatoMentre, EveryRoomNotToldIsToldOnceByTheNextChannelFile) {
    const Mentre mentre = GetParam();
    const std::string stanza = "01/06/2024,03/06/2024,";
    const std::string occupato = "L'errore (75 - File dei canali occupato da un'altra postazione";
    Pipe preso, lascia;
    const pid_t tiene = PostazioneDiProva(2, [&] {
        files::DataFolderLock blocco("WBValuesRooms.lck");
        ASSERT_TRUE(blocco.TryLock(0));
        preso.Send();
        ASSERT_TRUE(lascia.Wait(180000));
    });
    ASSERT_TRUE(Attendi(preso, tiene)) << "workstation 2 did not take the lock";

    std::vector<std::string> canc;
    if (mentre == Mentre::DueTolte) {
        canc = {stanza + "101,42,P,Canc,RIF-A1,", stanza + "202,43,P,Canc,RIF-B2,"};
        const struct {
            int postazione;
            int32_t numero;
            const char *via, *resta;
        } tolte[] = {{1, 42, "101", "102"}, {3, 43, "202", "201"}};
        for (const auto& t : tolte)
            ASSERT_TRUE(Finita(Postazione(t.postazione, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
                TrovaNumero(ui, s, t.numero);
                Togli(ui, s, t.via, t.resta);
                // The availability of the rooms as they were and as they are,
                // then the room changes.
                for (int file = 0; file < 3; ++file)
                    ui.expectMsgBox(forms::StartsWith(occupato), "Registra Prenotazione", forms::vbOK,
                                    forms::vbExclamation);
                Registra(ui, s, t.numero);
                s.Tasto(4).click();
            })));
    } else {
        canc = {stanza + "101,42,P,Canc,RIF-A1,", stanza + "102,42,P,Canc,RIF-A2,"};
        ASSERT_TRUE(Finita(Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
            TrovaNumero(ui, s, 42);
            const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
            ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, domanda);
            ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "RINUNCIA DEL CLIENTE");
            ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione",
                            mentre == Mentre::Eliminata ? forms::vbYes : forms::vbNo, domanda);
            for (int file = 0; file < 2; ++file)
                ui.expectMsgBox(forms::StartsWith(occupato), "Cancella Prenotazione", forms::vbOK,
                                forms::vbExclamation);
            s.Tasto(1).click();  // "&Cancella"
            ui.verifyAllExpectationsMet();
            s.Tasto(4).click();
        })));
    }
    EXPECT_TRUE(FileCanale().empty()) << "a channel file was written under another workstation's lock";
    lascia.Send();
    ASSERT_TRUE(Finita(tiene));

    ASSERT_TRUE(Finita(Postazione(4, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        TrovaNumero(ui, s, 43);
        s.Text1(3).type("0698765");
        Registra(ui, s, 43);
        s.Tasto(4).click();
    })));
    std::vector<std::string> righe;
    for (const auto& file : FileCanale())
        for (const std::string& riga : file)
            if (riga.find(",Avail,") == std::string::npos) righe.push_back(riga);
    const std::string mod43 = stanza + "201,43,P,Mod,RIF-B1,";
    // Workstation 3's own save of booking 43 told it too, when it dropped a room.
    ASSERT_EQ(std::count(righe.begin(), righe.end(), mod43), mentre == Mentre::DueTolte ? 2 : 1)
        << testing::PrintToString(righe);
    const auto ultima = std::find(righe.rbegin(), righe.rend(), mod43).base() - 1;
    for (const std::string& c : canc) {
        EXPECT_EQ(std::count(righe.begin(), righe.end(), c), 1) << c << "\n" << testing::PrintToString(righe);
        EXPECT_LT(std::find(righe.begin(), righe.end(), c), ultima) << c << "\n" << testing::PrintToString(righe);
    }
    EXPECT_TRUE(files::List("CanaleDaDire*.txt").empty());
    EXPECT_TRUE(files::List("CanaleInCorso*.txt").empty());
}

INSTANTIATE_TEST_SUITE_P(Mentre, CanaleOccupatoMentre,
                         ::testing::Values(Mentre::Cancellata, Mentre::Eliminata, Mentre::DueTolte));

}  // namespace
