// A booking's change stamp moved on by a change, and its booking mode
// written: each one row by its key, whatever the row holds before.
#include "core/versione.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/globals.h"
#include "core/modalita.h"
#include "platform/db/db.h"
#include "platform/db/pg_attesa.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

// Runs the stamp renewal and the booking mode write against a temporary data folder, then checks
// the returned value, the stored rows and the copy held in the globals. Both tests pass the call
// under test through the same round-trip counter, so a change that keeps the results but adds
// server traffic fails too. The filter string names both suites: a suite renamed here has to be
// renamed in it as well.
RIVIZIV_SERVER_TESTS("VersioneRinnovata.*:ModalitaScritta.*");

namespace {

// What the server costs `fai`, in round trips; nullopt on the SQLite files.
template <class F>
std::optional<long long> Viaggi(F&& fai) {
    // The counter is running, so the cost is the difference between two snapshots; only `fai` may
    // run between them.
    const db::pg::Traffico prima = db::pg::TrafficoServer();
    fai();
    // Checked after `fai` has run: on the SQLite files the work is still done, only its cost is
    // not judged.
    if (TestServerBackend().empty()) return std::nullopt;
    return (db::pg::TrafficoServer() - prima).viaggi;
}

std::string Stamp(TestDataFolder& data, int hotel, long n) {
    const auto righe = data.rows("Scheda_Prenotazione.mdb", "Versioni_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n});
    // The marker keeps a missing row apart from a row whose stamp is empty.
    return righe.empty() ? "<nessuna>" : righe.front().at("Versione").AsString();
}

}  // namespace

TEST(VersioneRinnovata, MovesOnTheStoredStampAndTheLoadedOneWhenItIsTheStoredOne) {
    // Stored "6" against loaded "4" shows the long path: the conditional UPDATE matches no row,
    // the stored 6 is read and becomes 7, and the loaded "4" stays, so the screen's copy remains
    // stale. That failed UPDATE is the fourth trip; with an empty loaded stamp it is skipped,
    // leaving three.
    const struct {
        const char* caso;
        std::optional<std::string> registrata;  // the stored stamp; nullopt: no row
        bool caricata;                          // the screen loaded the booking
        std::string caricataCon;                // with this stamp
        std::string attesa, caricataDopo;
        long long viaggi;  // on the server
    } casi[] = {
        {"loaded as stored", "4", true, "4", "5", "5", 1},
        {"stored moved on since the load", "6", true, "4", "7", "4", 4},
        {"loaded before stamps, none stored", std::nullopt, true, "", "1", "1", 3},
        {"loaded with a stamp, none stored", std::nullopt, true, "4", "1", "4", 4},
        {"not loaded", "2", false, "", "3", "", 3},
        {"not loaded, none stored", std::nullopt, false, "", "1", "", 3},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        TestDataFolder data;
        core::ResetGlobals();
        // The same number in another hotel is another booking: never touched.
        data.add("Scheda_Prenotazione.mdb", "Versioni_Prenotazione",
                 {{"NumeroHotel", 2}, {"NumeroPrenotazione", 7}, {"Versione", "4"}});
        if (c.registrata)
            data.add("Scheda_Prenotazione.mdb", "Versioni_Prenotazione",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"Versione", *c.registrata}});
        if (c.caricata) core::RicordaCaricamento(1, 7, c.caricataCon);
        std::string nuova;
        const std::optional<long long> viaggi = Viaggi([&] { nuova = core::RinnovaVersione(1, 7); });
        EXPECT_EQ(nuova, c.attesa);
        EXPECT_EQ(Stamp(data, 1, 7), c.attesa);
        EXPECT_EQ(Stamp(data, 2, 7), "4");
        // One row per hotel, whether hotel 1's was there before or was added by the call.
        EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Versioni_Prenotazione"), 2);
        EXPECT_EQ(core::G().UltimoCaricamento.Versione, c.caricataDopo);
        if (viaggi) { EXPECT_EQ(*viaggi, c.viaggi); }
    }
    // The loaded booking lives in the globals and would otherwise carry over into the next test.
    core::ResetGlobals();
}

TEST(ModalitaScritta, OneRowPerBookingWrittenOverInOneStatement) {
    TestDataFolder data;
    core::ResetGlobals();
    data.add("Note_Prenotazione.mdb", "Modalita_Prenotazione",
             {{"NumeroHotel", 2}, {"NumeroPrenotazione", 7}, {"Modalita", "TELEFONO"}});
    // The steps share one folder and depend on their order: the first finds no row for hotel 1,
    // the later ones find the row left by the step before.
    const struct {
        const char* caso;
        const char* modalita;
        long long viaggi;  // on the server
    } passi[] = {
        {"none stored: made", "FAX", 2},
        {"stored: written over", "E-MAIL", 1},
        {"written over again", "BANCO", 1},
    };
    for (const auto& p : passi) {
        SCOPED_TRACE(p.caso);
        const std::optional<long long> viaggi = Viaggi([&] { core::ScriviModalitaPreno(1, 7, p.modalita); });
        EXPECT_EQ(core::LeggiModalitaPreno(1, 7), p.modalita);
        EXPECT_EQ(data.count("Note_Prenotazione.mdb", "Modalita_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                             {1, 7}),
                  1);
        EXPECT_EQ(core::LeggiModalitaPreno(2, 7), "TELEFONO");
        if (viaggi) { EXPECT_EQ(*viaggi, p.viaggi); }
    }
    core::ResetGlobals();
}
