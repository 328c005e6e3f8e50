// What the front desk's waits cost on the data server, in round trips: the
// figures a clerk on a network pays for every save, search and board. Each
// operation is done as the clerk does it, on a folder of bookings stored by
// the screen's own save, after a first run of it (the statements the
// workstation prepares once are prepared); its round trips, and the
// statements it sends, are held at what the layer needs today, so that a
// change that adds some fails here. A server's figure: the test runs on the
// server only.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "core/ripristino.h"
#include "platform/db/pg_attesa.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"
#include "tools/banco.h"
#include "tools/dati_prova.h"

namespace {

RIVIZIV_SERVER_TESTS("ViaggiServer.*");

constexpr int Prenotazioni = 30;

// A folder of stored bookings and the screen started on it, on the day its
// bookings were taken.
class ViaggiServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (TestServerBackend().empty()) GTEST_SKIP() << "round trips are the data server's";
        riepilogo = dati_prova::CreaDatiProva(Prenotazioni, 1);
        ASSERT_GT(riepilogo.rossi, 0) << "\"&Trova\" finds the Rossi";
        // A folder brought over from the files holds the journal of changes,
        // empty: a save must not pay for asking it.
        db::OpenDatabase(core::ripristino::FileRipristino).OpenRecordset("SELECT Id FROM Modifiche");
        ASSERT_TRUE(db::FileExists(core::ripristino::FileRipristino));
        files::SetFixedNow(files::DateTime{dati_prova::AnnoOggi, dati_prova::MeseOggi, dati_prova::GiornoOggi, 10, 0, 0});
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        ui = std::make_unique<forms::HeadlessDriver>();
        schermo = &ui->start<booking_screen::RIVizivNDT>();
    }
    void TearDown() override {
        ui.reset();
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }

public:
    long Testate(const char* criterio = "", const db::Params& p = {}) {
        return data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", criterio, p);
    }

    TestDataFolder data;
    dati_prova::Riepilogo riepilogo;
    std::unique_ptr<forms::HeadlessDriver> ui;
    booking_screen::RIVizivNDT* schermo = nullptr;
};

// An operation: `prepara` leaves the screen as the clerk has it just before
// (not counted), `fai` is what the clerk waits for, `verifica` checks it was
// done; `volta` numbers the runs (0: the first, not counted).
struct Operazione {
    const char* nome;
    long long viaggi, istruzioni;  // at most
    std::function<void(ViaggiServer&, booking_screen::RIVizivNDT&, int volta)> prepara;
    std::function<void(forms::HeadlessDriver&, booking_screen::RIVizivNDT&, int volta)> fai;
    std::function<void(ViaggiServer&, booking_screen::RIVizivNDT&, int volta)> verifica;
};

}  // namespace

TEST_F(ViaggiServer, EachFrontDeskWaitCostsTheRoundTripsItIsHeldAt) {
    // Stays after the folder's last departure: every room is free there.
    const int dopo = riepilogo.giorni + 5;
    const Operazione operazioni[] = {
        {"SalvaNuova", 37, 124,
         [&](ViaggiServer&, booking_screen::RIVizivNDT& s, int volta) { banco::CompilaNuova(s, volta, dopo); },
         [](forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s, int) { banco::Registra(ui, s); },
         [&](ViaggiServer& t, booking_screen::RIVizivNDT&, int volta) {
             EXPECT_EQ(t.Testate(), Prenotazioni + 1 + volta);
         }},
        // The two statements above the figure of the round trip it keeps are
        // the tables whose key holds the mark: a row stored before the mark
        // is asked there by the statement that makes way for it, sent with
        // the marking itself.
        {"SalvaModifica", 30, 112,
         [](ViaggiServer&, booking_screen::RIVizivNDT& s, int volta) {
             banco::Carica(s, 2 + volta);
             s.Text1(3).SetText("0541 10000" + std::to_string(volta));
         },
         [](forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s, int volta) { banco::Registra(ui, s, 2 + volta); },
         [](ViaggiServer& t, booking_screen::RIVizivNDT&, int volta) {
             EXPECT_EQ(t.Testate("NumeroPrenotazione = ? and Telefono = ?", {2 + volta, "0541 10000" + std::to_string(volta)}), 1);
         }},
        {"CaricaPrenotazione", 9, 9,
         [](ViaggiServer&, booking_screen::RIVizivNDT& s, int) { s.List1(0).Clear(); },
         [](forms::HeadlessDriver&, booking_screen::RIVizivNDT& s, int volta) { banco::Carica(s, 5 + volta); },
         [](ViaggiServer&, booking_screen::RIVizivNDT& s, int volta) {
             EXPECT_EQ(core::G().NumeroPrenotazione, 5 + volta);
             EXPECT_FALSE(text::Trim(s.Text1(0).Text()).empty());
         }},
        {"TrovaRossi", 3, 3, {}, [](forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s, int) { banco::TrovaRossi(ui, s); },
         [&](ViaggiServer&, booking_screen::RIVizivNDT& s, int) { EXPECT_GT(s.List1(0).ListCount(), 0); }},
        {"TabelloneMese", 2, 2, {},
         [&](forms::HeadlessDriver&, booking_screen::RIVizivNDT&, int) {
             const std::string giorno = dati_prova::Giorno(riepilogo.giorni / 2);
             const banco::Tabellone t = banco::LeggiTabellone(1, std::stoi(giorno.substr(0, 4)), std::stoi(giorno.substr(4, 2)));
             EXPECT_EQ(t.camere.size(), static_cast<size_t>(dati_prova::Camere));
         },
         {}},
        {"AssegnaCamere", 6, 8, [](ViaggiServer&, booking_screen::RIVizivNDT& s, int) { s.List1(2).Clear(); },
         [&](forms::HeadlessDriver&, booking_screen::RIVizivNDT& s, int volta) {
             EXPECT_EQ(banco::AssegnaCamera(s, dati_prova::Giorno(dopo + 10 + volta, true),
                                            dati_prova::Giorno(dopo + 13 + volta, true)),
                       0);
         },
         [](ViaggiServer&, booking_screen::RIVizivNDT& s, int) {
             EXPECT_EQ(s.List1(2).ListCount(), 1);
             s.List1(2).Clear();
         }},
        {"Cancella", 26, 68, [](ViaggiServer&, booking_screen::RIVizivNDT& s, int volta) { banco::Carica(s, 10 + volta); },
         [](forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s, int) { banco::Cancella(ui, s); },
         [](ViaggiServer& t, booking_screen::RIVizivNDT&, int volta) {
             EXPECT_EQ(t.Testate("NumeroPrenotazione = ? and TipoPrenotazione = 'A'", {10 + volta}), 1);
         }},
    };
    for (const Operazione& o : operazioni) {
        SCOPED_TRACE(o.nome);
        for (int volta = 0; volta < 2; ++volta) {
            if (o.prepara) o.prepara(*this, *schermo, volta);
            const db::pg::Traffico prima = db::pg::TrafficoServer();
            o.fai(*ui, *schermo, volta);
            const db::pg::Traffico costo = db::pg::TrafficoServer() - prima;
            ui->verifyAllExpectationsMet();
            if (o.verifica) o.verifica(*this, *schermo, volta);
            if (volta == 0) continue;
            EXPECT_LE(costo.viaggi, o.viaggi) << costo.istruzioni << " statements";
            EXPECT_LE(costo.istruzioni, o.istruzioni) << costo.viaggi << " round trips";
        }
    }
}
