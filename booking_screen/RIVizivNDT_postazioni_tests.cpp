// Workstations on one data folder, each a process of its own with its own
// workstation number: what one saves the other finds, one that leaves never
// takes away the log of the files the other still has open, and eight saving
// at once each store their bookings whole under numbers of their own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/postazioni_test_fixture.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/processes.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;
using booking_screen::RigaCameraPreno;

using namespace postazioni_prova;

namespace {

// Workstation 1 has the booking open and has pressed Enter in "Dal";
// workstation 2 opens it and leaves with "&Esci", then opens it again and
// saves. Both saves are kept, each sees the other's, and while workstation 1
// works the log of the rooms file stays where SQLite keeps it.
TEST_F(Postazioni, AWorkstationLeavingKeepsTheSavesOfTheOneStillWorking) {
    Pipe pronta, salva, salvata, esci;
    const pid_t prima = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        s.List1(2).select(0);
        s.Text1(15).pressEnter();
        s.Tasto(10).click();  // the line as it was
        pronta.Send();
        salva.Wait();
        CambiaPersone(ui, s, "3");
        salvata.Send();
        esci.Wait();
        Trova(ui, s);
        EXPECT_EQ(Persone(s), 4) << "the other workstation's save";
        s.Tasto(4).click();
    });
    ASSERT_TRUE(pronta.Wait());
    EXPECT_TRUE(Finita(Postazione(2, [](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        s.Tasto(4).click();
        EXPECT_TRUE(s.WasUnloaded());
    })));
    if (TestServerBackend().empty()) {
        EXPECT_TRUE(std::filesystem::exists("Camere_Prenotazione.mdb-wal")) << "taken while workstation 1 works";
    }
    salva.Send();
    ASSERT_TRUE(salvata.Wait());
    EXPECT_TRUE(Finita(Postazione(2, [](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        EXPECT_EQ(Persone(s), 3) << "workstation 1's save";
        CambiaPersone(ui, s, "4");
        s.Tasto(4).click();
    })));
    if (TestServerBackend().empty()) {
        EXPECT_TRUE(std::filesystem::exists("Camere_Prenotazione.mdb-wal")) << "taken while workstation 1 works";
    }
    esci.Send();
    EXPECT_TRUE(Finita(prima));

    const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ?", {42});
    ASSERT_EQ(camere.size(), 1u);
    EXPECT_EQ(camere[0].at("NumeroPersone").AsLong(), 4);
    EXPECT_EQ(text::Trim(camere[0].at("NumeroCamera").AsString()), "101");
    EXPECT_EQ(data.count("Storico1.mdb", "Storico", "Operazione = 'M' and Note = 'Effettuata modifica'"), 2);
}

// Eight workstations save new bookings at the same moment, each for a room
// of its own: every booking is stored whole under a number nobody else got,
// and the hotel's counter ends at the last of them.
TEST_F(Postazioni, EightWorkstationsSavingAtOnceEachStoreWholeBookingsUnderNumbersOfTheirOwn) {
    constexpr int Quante = 8, Ciascuna = 3;
    for (int p = 1; p <= Quante; ++p)
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 1}, {"NumeroCamera", std::to_string(200 + p)}, {"TipoCamera", "DBL"}, {"PostiLetto", 2},
                  {"Agibile", "S"}});
    Pipe via;
    std::vector<pid_t> postazioni;
    for (int p = 1; p <= Quante; ++p)
        postazioni.push_back(Postazione(p, [&via, p](forms::HeadlessDriver& ui, RIVizivNDT& s) {
            ASSERT_TRUE(via.Wait());
            for (int k = 0; k < Ciascuna; ++k) {
                const std::string giorno = std::to_string(10 + 3 * k);
                s.Text1(0).type("postazione " + std::to_string(p) + " " + std::to_string(k));
                s.Text1(4).type("2");
                s.Text1(15).SetText(giorno + "/07/2024");
                s.Text1(16).SetText(std::to_string(12 + 3 * k) + "/07/2024");
                s.Text1(17).SetText("1");
                s.Text1(18).SetText(std::to_string(200 + p));
                s.Text1(19).SetText("DBL");
                s.Text1(20).SetText("2");
                s.Text1(21).SetText("bb");
                s.Text1(22).SetText("90");
                s.Tasto(10).click();
                ASSERT_EQ(s.List1(2).ListCount(), 1);
                ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
                s.Tasto(0).click();
                ui.verifyAllExpectationsMet();
            }
            s.Tasto(4).click();
        }));
    for (int p = 0; p < Quante; ++p) via.Send();
    for (const pid_t pid : postazioni) EXPECT_TRUE(Finita(pid));

    std::set<long long> numeri;
    for (const auto& r : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione > 42")) {
        const long long n = r.at("NumeroPrenotazione").AsLong();
        EXPECT_TRUE(numeri.insert(n).second) << n << " stored twice";
        const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ?", {n});
        ASSERT_EQ(camere.size(), 1u) << n;
        const std::string nome = text::Trim(r.at("NomeCliente").AsString());
        // "POSTAZIONE p k" was saved with room 20p, from the (10 + 3k)th for two nights.
        const int p = nome[11] - '0', k = nome[13] - '0';
        EXPECT_EQ(text::Trim(camere[0].at("NumeroCamera").AsString()), std::to_string(200 + p)) << nome;
        // The board's row of the room, written by one workstation after another.
        const auto tabellone = data.rows("Disponibilita.mdb", "Monitor", "NumeroHotel = 1 and AMC = ?",
                                         {occupancy::ChiaveMese(2024, 7, std::to_string(200 + p))});
        ASSERT_EQ(tabellone.size(), 1u) << nome;
        for (int notte : {10 + 3 * k, 11 + 3 * k})
            EXPECT_EQ(std::stoll(occupancy::LeggiGiorno(tabellone[0].at("Codice").AsString(), 5, notte)), n)
                << nome << ", night " << notte;
    }
    // The type's row, which all eight read and write again at every save:
    // no count lost to a save that read it before another's was stored.
    const auto tipo = data.rows("Disponibilita.mdb", "DisponibilitàTipi", "NumeroHotel = 1 and AMT = ?",
                                {occupancy::ChiaveMese(2024, 7, "DBL")});
    ASSERT_EQ(tipo.size(), 1u);
    for (int notte = 10; notte <= 18; ++notte)
        EXPECT_EQ(occupancy::LeggiContatore(occupancy::LeggiGiorno(tipo[0].at("Confermate").AsString(), 5, notte)),
                  notte % 3 == 0 ? 0 : Quante)
            << "night " << notte;
    EXPECT_EQ(numeri.size(), static_cast<size_t>(Quante * Ciascuna));
    ASSERT_FALSE(numeri.empty());
    EXPECT_EQ(*numeri.begin(), 43);
    EXPECT_EQ(*numeri.rbegin(), 42 + Quante * Ciascuna);
    EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0]["PrenotazioniHotel"], db::Value(42 + Quante * Ciascuna));
}


// Both workstations load booking 42; workstation 2 adds a telephone number
// and saves; workstation 1, still showing the old copy, adds a note: its save
// writes nothing and says why, and the screen keeps the note. Loaded again,
// the booking saves with both.
TEST_F(Postazioni, ASaveFromACopyAnotherWorkstationChangedSinceIsRefused) {
    Pipe caricata, salva, rifiutata;
    const pid_t prima = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        caricata.Send();
        salva.Wait();
        s.Text1(25).type("arriva tardi");
        ui.expectMsgBox(Superata, "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(s.Text1(25).Text(), "arriva tardi");
        EXPECT_EQ(core::G().NumeroPrenotazione, 42);
        rifiutata.Send();
        salva.Wait();
        Trova(ui, s);
        EXPECT_EQ(s.Text1(3).Text(), "0612345");
        s.Text1(25).type("arriva tardi");
        ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        s.Tasto(4).click();
    });
    ASSERT_TRUE(Attendi(caricata, prima));
    EXPECT_TRUE(Finita(Postazione(2, [](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        s.Text1(3).type("0612345");
        ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        s.Tasto(4).click();
    })));
    salva.Send();
    ASSERT_TRUE(Attendi(rifiutata, prima));
    EXPECT_EQ(Testata(data, "Telefono"), "0612345") << "the other workstation's save is kept";
    EXPECT_EQ(Testata(data, "Commento"), "");
    EXPECT_EQ(data.count("Storico1.mdb", "Storico", "Operazione = 'M'"), 1) << "the refused save left no trace";
    salva.Send();
    EXPECT_TRUE(Finita(prima));
    EXPECT_EQ(Testata(data, "Telefono"), "0612345");
    EXPECT_EQ(Testata(data, "Commento"), "ARRIVA TARDI");
}

// A window of workstation 2 writes rows of booking 42 while workstation 1
// shows it: workstation 1's save, from a copy older than that change, is
// refused, and the window's rows stay as written.
TEST_F(Postazioni, AWindowsChangeToAStoredBookingMakesOlderCopiesStale) {
    struct Finestra {
        const char* nome;
        std::function<void(forms::HeadlessDriver&, RIVizivNDT&)> scrivi;
        const char *file, *tabella, *criterio;
    };
    const Finestra finestre[] = {
        {"booking note",
         [](forms::HeadlessDriver& ui, RIVizivNDT& s) {
             ui.expectDialog("AltreInfoPreno", [&ui](forms::Form& f) {
                 ui.expectDialog("NotePreno", [](forms::Form& n) {
                     n["Text1"](0).type("culla in camera");
                     n["Tasto"](0).click();
                 });
                 f["Tasto"](1).click();
             });
             s.Tasto(8).click();  // "&Altro..."
         },
         "Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroPrenotazione = 42 and Notes = 'CULLA IN CAMERA'"},
        {"dated note",
         [](forms::HeadlessDriver&, RIVizivNDT& s) {
             s.Text1(39).SetText("02/06/2024");
             s.Text1(41).SetText("fiori");
             s.Tasto(16).click();
         },
         "Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett", "NumeroPrenotazione = 42 and Testo = 'FIORI'"},
    };
    for (const Finestra& finestra : finestre) {
        Pipe caricata, scrivi, rifiutata;
        const pid_t prima = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
            Trova(ui, s);
            caricata.Send();
            scrivi.Wait();
            s.Text1(3).type("0699999");
            ui.expectMsgBox(Superata, "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
            s.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            rifiutata.Send();
            s.Tasto(4).click();
        });
        ASSERT_TRUE(Attendi(caricata, prima)) << finestra.nome;
        EXPECT_TRUE(Finita(Postazione(2, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
            Trova(ui, s);
            finestra.scrivi(ui, s);
            ui.verifyAllExpectationsMet();
            s.Tasto(4).click();
        }))) << finestra.nome;
        scrivi.Send();
        EXPECT_TRUE(Attendi(rifiutata, prima)) << finestra.nome;
        EXPECT_TRUE(Finita(prima)) << finestra.nome;
        EXPECT_EQ(Testata(data, "Telefono"), "") << finestra.nome;
        EXPECT_EQ(data.count(finestra.file, finestra.tabella, finestra.criterio), 1) << finestra.nome;
    }
}

// What a workstation changes itself on the booking it shows (a room change
// recorded from "Cam&bio") does not make its own copy stale.
TEST_F(Postazioni, ARoomChangeFromTheSameScreenKeepsItsCopyCurrent) {
    EXPECT_TRUE(Finita(Postazione(1, [](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        ui.expectDialog("CambioCamera", [](forms::Form& f) {
            f["Text1"](0).SetText("02/06/2024");
            f["Text1"](1).SetText("101");
            f["Text1"](2).SetText("102");
            f["T"](0).click();
            f["T"](2).click();
        });
        s.Tasto(14).click();
        ui.verifyAllExpectationsMet();
        s.Text1(25).type("cambio camera");
        ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        s.Tasto(4).click();
    })));
    EXPECT_EQ(data.count("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", "NumeroPrenotazione = 42"), 1);
    EXPECT_EQ(Testata(data, "Commento"), "CAMBIO CAMERA");
}

// Workstation 1 moves booking 42 from room 101 to room 105; before it saves,
// workstation 2 sells room 105 for the same nights. The save of booking 42
// keeps room 101 and its nights, and says so: the booking is never left
// without a room.
TEST_F(Postazioni, AChangedRoomFoundTakenAtTheSaveKeepsTheStoredRoom) {
    data.add("NumeriCamere.mdb", "NumeriCamere",
             {{"NumeroHotel", 1}, {"NumeroCamera", "105"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
    Pipe cambiata, salva;
    const pid_t prima = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        s.List1(2).select(0);
        s.Text1(15).pressEnter();
        s.Text1(18).SetText("105");
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(s.List1(2).ListCount(), 1);
        ASSERT_EQ(RigaCameraPreno::Parse(s.List1(2).List(0)).NumeroCamera, "105");
        cambiata.Send();
        salva.Wait();
        ui.expectMsgBox("La camera n. 105    non è disponibile!", "Registra Prenotazione", forms::vbOK,
                        forms::vbExclamation);
        ui.expectMsgBox("Numero assegnato : 42\r\nCamera 105 non registrata: resta la camera 101 dal 01/06/2024 al "
                        "03/06/2024",
                        "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        s.Tasto(4).click();
    });
    ASSERT_TRUE(Attendi(cambiata, prima));
    EXPECT_TRUE(Finita(Postazione(2, [](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        s.Text1(0).type("bianchi");
        s.Text1(4).type("2");
        s.Text1(15).SetText("01/06/2024");
        s.Text1(16).SetText("03/06/2024");
        s.Text1(17).SetText("1");
        s.Text1(18).SetText("105");
        s.Text1(19).SetText("DBL");
        s.Text1(20).SetText("2");
        s.Text1(21).SetText("bb");
        s.Text1(22).SetText("90");
        s.Tasto(10).click();
        ui.expectMsgBox("Numero assegnato : 43", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        s.Tasto(4).click();
    })));
    salva.Send();
    EXPECT_TRUE(Finita(prima));

    const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ?", {42});
    ASSERT_EQ(camere.size(), 1u);
    EXPECT_EQ(text::Trim(camere[0].at("NumeroCamera").AsString()), "101");
    EXPECT_EQ(camere[0].at("DataArrivo").AsString(), "20240601");
    EXPECT_EQ(camere[0].at("DataPartenza").AsString(), "20240603");
    EXPECT_EQ(camere[0].at("NumeroPersone").AsLong(), 2);
    // The board holds each booking in its own room.
    for (const auto& [camera, numero] : {std::pair{"101", 42}, std::pair{"105", 43}}) {
        const auto tabellone = data.rows("Disponibilita.mdb", "Monitor", "NumeroHotel = 1 and AMC = ?",
                                         {occupancy::ChiaveMese(2024, 6, camera)});
        ASSERT_EQ(tabellone.size(), 1u) << camera;
        for (int notte : {1, 2})
            EXPECT_EQ(std::stoll(occupancy::LeggiGiorno(tabellone[0].at("Codice").AsString(), 5, notte)), numero)
                << camera << ", night " << notte;
    }
}

}  // namespace
