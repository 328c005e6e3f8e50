// Workstations on one data folder, each a process of its own with its own
// workstation number: what one saves the other finds, one that leaves never
// takes away the log of the files the other still has open, and eight saving
// at once each store their bookings whole under numbers of their own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/postazioni_test_fixture.h"
#include "booking_screen/riga_camera_preno.h"
#include "deposits/CaparrePreno.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/processes.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// Workstations at work at once, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("Postazioni.*:*PostazioniScheda.*");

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
                RigaCamera(s, std::to_string(200 + p), giorno + "/07/2024", std::to_string(12 + 3 * k) + "/07/2024");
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
        RegistraSuperata(ui, s);
        EXPECT_EQ(s.Text1(25).Text(), "arriva tardi");
        EXPECT_EQ(core::G().NumeroPrenotazione, 42);
        rifiutata.Send();
        salva.Wait();
        Trova(ui, s);
        EXPECT_EQ(s.Text1(3).Text(), "0612345");
        s.Text1(25).type("arriva tardi");
        Registra(ui, s);
        s.Tasto(4).click();
    });
    ASSERT_TRUE(Attendi(caricata, prima));
    EXPECT_TRUE(Finita(Postazione(2, CambiaTelefono)));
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

// Workstation 3 has booking 42 on its screen; workstation 4 opens the
// room's arrangement sheet (the seasonal one with line 12 "S", the other
// without), charges the room every 7 days under an offer, "&Registra",
// "&Esci". Workstation 3's copy is no longer the stored booking: its save
// writes nothing and says why. Workstation 4's own copy is still current:
// its save goes through and keeps the sheet's change.
class PostazioniScheda : public Postazioni, public ::testing::WithParamInterface<const char*> {};

TEST_P(PostazioniScheda, ASheetsChangeMakesAnotherWorkstationsCopyStale) {
    const std::string scheda = GetParam();
    data.writeParametri({{12, scheda == "ArranPreno2" ? "S" : "N"}});
    data.add("OfferteSpeciali.mdb", "OfferteSpeciali",
             {{"NumeroHotel", 1}, {"Sigla", "EARLY"}, {"Descrizione", "Prenota prima"}, {"DataInizioA", "20240101"},
              {"DataFineA", "20241231"}});
    Pipe caricata, salva, cambiata, salvaQuarta;
    const pid_t terza = Postazione(3, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        caricata.Send();
        salva.Wait();
        s.Text1(25).type("arriva tardi");
        RegistraSuperata(ui, s);
    });
    ASSERT_TRUE(Attendi(caricata, terza));
    const pid_t quarta = Postazione(4, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        s.List1(2).select(0);
        ui.expectDialog(scheda, [](forms::Form& f) {
            f["Text1"](8).SetText("7");
            f["Combo1"](0).SetListIndex(2);  // EARLY
            f["Tasto"](0).click();
            f["Tasto"](2).click();
        });
        s.Text1(21).focus();
        s.Text1(21).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
        s.Tasto(10).click();  // the room line confirmed again
        ui.verifyAllExpectationsMet();
        cambiata.Send();
        salvaQuarta.Wait();
        s.Text1(25).type("vista mare");
        Registra(ui, s);
    });
    ASSERT_TRUE(Attendi(cambiata, quarta));
    salva.Send();
    EXPECT_TRUE(Finita(terza));
    const auto camere = [&] {
        return data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ?", {42});
    };
    ASSERT_EQ(camere().size(), 1u);
    EXPECT_EQ(camere()[0].at("GiorniTariffa").AsLong(), 7);
    EXPECT_EQ(text::Trim(camere()[0].at("OffertaS").AsString()), "EARLY");
    EXPECT_EQ(Testata(data, "Commento"), "");
    salvaQuarta.Send();
    EXPECT_TRUE(Finita(quarta));
    ASSERT_EQ(camere().size(), 1u);
    EXPECT_EQ(camere()[0].at("GiorniTariffa").AsLong(), 7);
    EXPECT_EQ(text::Trim(camere()[0].at("OffertaS").AsString()), "EARLY");
    EXPECT_EQ(Testata(data, "Commento"), "VISTA MARE");
}

INSTANTIATE_TEST_SUITE_P(Schede, PostazioniScheda, ::testing::Values("ArranPreno2", "ArranPreno"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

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
        {"regular customer's segments",
         [](forms::HeadlessDriver& ui, RIVizivNDT& s) {
             ui.expectMsgBox("ROSSI\r\nresidente in ROMA\r\nnato/a il 15/02/1980\r\nNote : VIP\r\n"
                             "Camera abituale : 101\r\nE' il Cliente cercato?", "Clienti Abituali", forms::vbYes,
                             forms::vbQuestion);
             ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", forms::vbYes,
                             forms::vbQuestion | forms::vbDefaultButton2);
             s.Text1(0).pressEnter();
         },
         "TipiAssegnati.mdb", "TipiClienti", "NumeroPrenotazione = 42 and Sigla = 'BUS'"},
    };
    // The regular customer whose default segment the booking takes when picked.
    data.add("ClientiAbituali.mdb", "ClientiAbituali",
             {{"NumeroHotel", 1}, {"Codice", 3}, {"CognomeNome", "ROSSI"}, {"Localita", "ROMA"},
              {"DataNascita", "19800215"}, {"Commento", "VIP"}, {"Camera", "101"}});
    data.add("TipiAssegnati.mdb", "TipiClienti",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 999999}, {"CodiceCliente", 3}, {"NSegmento", 1}, {"Sigla", "BUS"}});
    for (const Finestra& finestra : finestre) {
        Pipe caricata, scrivi, rifiutata;
        const pid_t prima = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
            Trova(ui, s);
            caricata.Send();
            scrivi.Wait();
            s.Text1(3).type("0699999");
            RegistraSuperata(ui, s);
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
        Registra(ui, s);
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
        RigaCamera(s, "105");
        Registra(ui, s, 43);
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

// The deposit rows of booking 42: due date, amount, amount received.
std::vector<std::tuple<std::string, text::Currency, text::Currency>> Caparre(TestDataFolder& data) {
    std::vector<std::tuple<std::string, text::Currency, text::Currency>> r;
    for (auto& row : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "NumeroPrenotazione = ?", {42}))
        r.emplace_back(row.at("DataScadenza").AsString(), row.at("Importo").AsCurrency(),
                       row.at("ImportoRicevuto").AsCurrency());
    return r;
}

// The amounts of a deposit list's lines.
std::vector<std::string> ImportiElenco(const forms::Control& lista) {
    std::vector<std::string> v;
    for (int i = 0; i < lista.ListCount(); ++i) v.push_back(text::Trim(lista.List(i).substr(12, 10)));
    return v;
}

// Workstation 2 has the deposit window of booking 42 open on its instalment
// of 77 (30 % of 258); workstation 1 saves the booking at 516, which lays the
// schedule out again. The 50 that workstation 2 then records against the
// instalment it shows are not written: it is told the schedule changed and
// its list shows the schedule as it is; recorded against the new instalment
// they are kept, and the schedule still adds up to the price.
TEST_F(Postazioni, ADepositRecordedAgainstAnInstalmentTheBookingSaveReplacedIsRefused) {
    data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", 1}, {"Tipo", 4}, {"Sigla", "CON"}});
    data.add("ScadCaparre.mdb", "ScadCaparre",
             {{"NumeroHotel", 1}, {"Sigla", "30A"}, {"NScadenze", 2}, {"Tipo", ",R0,A-30,"}, {"Valore", ",30%,70%,"}});
    const auto prezzo = [](const std::string& importo, const std::string& terms) {
        return [importo, terms](forms::HeadlessDriver& ui, RIVizivNDT& s) {
            Trova(ui, s);
            if (!terms.empty()) s.Combo6->SetText(terms);
            s.Text1(7).SetText(importo);
            Registra(ui, s);
            s.Tasto(4).click();
        };
    };
    using Righe = std::vector<std::tuple<std::string, text::Currency, text::Currency>>;
    ASSERT_TRUE(Finita(Postazione(1, prezzo("258", "30A"))));
    ASSERT_EQ(Caparre(data), (Righe{{"20240520", 77, 0}, {"20240502", 181, 0}}));

    Pipe aperta, salvata;
    const pid_t seconda = Postazione(2, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](2).click(); });
        ui.expectDialog("CaparrePreno", [&](forms::Form& f) {
            auto& c = static_cast<deposits::CaparrePreno&>(f);
            const auto scegli = [&](const std::string& importo) {
                const auto importi = ImportiElenco(*c.List1);
                const auto i = std::find(importi.begin(), importi.end(), importo) - importi.begin();
                ASSERT_LT(i, static_cast<long>(importi.size())) << importo;
                c.List1->SetListIndex(static_cast<int>(i));
                c.Text1(2).SetText("20/05/2024");
                c.Text1(3).SetText("50,00");
                c.Combo1->SetListIndex(1);  // CON
            };
            scegli("77,00");
            aperta.Send();
            ASSERT_TRUE(salvata.Wait());
            ui.expectMsgBox("Lo scadenziario delle caparre è cambiato dopo la lettura: nulla è stato registrato.\r\n"
                            "L'elenco viene riletto.",
                            "Caparre", forms::vbOK, forms::vbExclamation);
            c.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(ImportiElenco(*c.List1), (std::vector<std::string>{"154,00", "362,00"}));
            EXPECT_EQ(c.Text1(3).Text(), "");
            scegli("154,00");
            // No suite beside the test folder: the receipt card is not printed, and the save says why.
            ui.expectMsgBox(forms::StartsWith("La scheda caparra non si stampa: manca il modello"), "Caparre", forms::vbOK,
                            forms::vbInformation);
            c.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            c.Tasto(2).click();
        });
        s.Tasto(8).click();
        ui.verifyAllExpectationsMet();
        s.Tasto(4).click();
    });
    ASSERT_TRUE(Attendi(aperta, seconda));
    EXPECT_TRUE(Finita(Postazione(1, prezzo("516", ""))));
    salvata.Send();
    EXPECT_TRUE(Finita(seconda));

    // The receipt's window lays the outstanding rows out again: compared in no row order.
    Righe righe = Caparre(data);
    std::sort(righe.begin(), righe.end());
    EXPECT_EQ(righe, (Righe{{"20240502", 362, 0}, {"20240520", 104, 0}, {"20240520", 154, 50}}));
    text::Currency totale(0);
    for (const auto& [scadenza, importo, ricevuto] : righe) totale = totale + (ricevuto == 0 ? importo : ricevuto);
    EXPECT_EQ(totale, text::Currency(516)) << "received and outstanding make the price";
}

}  // namespace
