// Saves of a change seen from beside: a stay moved across months (the
// board's month records of the old stay and of the new one, read once and
// stored once, each end up holding only the nights the booking holds now),
// and the report runner's parameters written again with the same bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "booking_screen/registra_test_fixture.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "testsupport/processes.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("RegistrazioneMesi.*");

using namespace booking_screen::test;

namespace {

class RegistrazioneMesi : public Registrazione {
protected:
    // The board's booking number on a night of 2024 for the room ("" free).
    std::string Notte(const std::string& camera, int mese, int d) {
        auto righe = data.rows("Disponibilita.mdb", "Monitor", "NumeroHotel = 1 and AMC = ?",
                               {occupancy::ChiaveMese(2024, mese, camera)});
        if (righe.empty()) return "";
        const std::string codice = text::Trim(occupancy::LeggiGiorno(righe[0]["Codice"].AsString(), 5, d));
        return codice == "00000" ? "" : codice;
    }
    long Confermate(int mese, int d) {
        auto righe = data.rows("Disponibilita.mdb", "DisponibilitàTipi", "NumeroHotel = 1 and AMT = ?",
                               {occupancy::ChiaveMese(2024, mese, "DBL")});
        return righe.empty() ? 0
                             : occupancy::LeggiContatore(occupancy::LeggiGiorno(righe[0]["Confermate"].AsString(), 5, d));
    }
};

struct Soggiorno {
    std::string camera, dal, al;
};

// The nights (month, day) from `dal` to the night before `al`, dd/mm/2024.
std::set<std::pair<int, int>> Notti(const Soggiorno& s) {
    std::set<std::pair<int, int>> v;
    int m = std::stoi(s.dal.substr(3, 2)), d = std::stoi(s.dal.substr(0, 2));
    const int mFine = std::stoi(s.al.substr(3, 2)), dFine = std::stoi(s.al.substr(0, 2));
    const int giorni[] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    while (m < mFine || (m == mFine && d < dFine)) {
        v.emplace(m, d);
        if (++d > giorni[m]) d = 1, ++m;
    }
    return v;
}

// Each case on rooms of its own; the type's counters add up over the cases.
TEST_F(RegistrazioneMesi, AStayMovedAcrossMonthsLeavesOnlyItsNewNightsOnTheBoard) {
    struct Caso {
        const char* cosa;
        Soggiorno prima, dopo;
    };
    const Caso casi[] = {
        {"to another month and room", {"101", "01/06/2024", "03/06/2024"}, {"102", "01/07/2024", "03/07/2024"}},
        {"onto the turn of the month", {"201", "01/06/2024", "03/06/2024"}, {"201", "29/06/2024", "02/07/2024"}},
        {"off the turn of the month", {"301", "29/06/2024", "02/07/2024"}, {"302", "10/06/2024", "12/06/2024"}},
        {"across the turn, longer", {"401", "30/06/2024", "01/07/2024"}, {"401", "28/06/2024", "04/07/2024"}},
    };
    int32_t numero = 41;
    std::map<std::pair<int, int>, long> tenute;  // nights held by the bookings saved so far
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        ++numero;
        Compila("Rossi", "2", {Camera(c.prima.camera, c.prima.dal, c.prima.al)});
        Registra(std::to_string(numero));
        Carica(numero, {Camera(c.dopo.camera, c.dopo.dal, c.dopo.al)}, "BIANCHI");
        Registra(std::to_string(numero));

        const auto vecchie = Notti(c.prima), nuove = Notti(c.dopo);
        for (const auto& n : nuove) ++tenute[n];
        std::set<std::pair<int, int>> tutte = vecchie;
        tutte.insert(nuove.begin(), nuove.end());
        for (const auto& [mese, giorno] : tutte) {
            const bool tenuta = nuove.count({mese, giorno}) > 0;
            const std::string quando = std::to_string(giorno) + "/" + std::to_string(mese);
            for (const std::string& camera : {c.prima.camera, c.dopo.camera})
                EXPECT_EQ(Notte(camera, mese, giorno),
                          tenuta && camera == c.dopo.camera ? std::to_string(numero) : std::string())
                    << camera << " " << quando;
            EXPECT_EQ(Confermate(mese, giorno), (tenute[{mese, giorno}])) << quando;
        }
        EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
    }
}

// A booking changed onto the turn of the month, then cancelled from the
// screen: no night of either month is left on the board or in the counters.
TEST_F(RegistrazioneMesi, ACancellationAfterAChangeAcrossMonthsFreesBothMonths) {
    Compila("Rossi", "2", {Camera("101", "10/06/2024", "12/06/2024")});
    Registra("42");
    Carica(42, {Camera("102", "29/06/2024", "03/07/2024")}, "BIANCHI");
    Registra("42");
    ASSERT_EQ(Notte("102", 7, 2), "42");

    core::G().NumeroPrenotazione = 42;
    screen.RecuperaPrenotazione();
    ui.verifyAllExpectationsMet();
    ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes,
                    forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "rinuncia");
    ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo,
                    forms::vbQuestion | forms::vbDefaultButton2);
    screen.Tasto(1).click();
    ui.verifyAllExpectationsMet();

    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 42 and TipoPrenotazione = 'A'"), 1);
    for (const auto& [mese, giorno] : Notti({"", "10/06/2024", "03/07/2024"})) {
        const std::string quando = std::to_string(giorno) + "/" + std::to_string(mese);
        for (const char* camera : {"101", "102"}) EXPECT_EQ(Notte(camera, mese, giorno), "") << camera << " " << quando;
        EXPECT_EQ(Confermate(mese, giorno), 0) << quando;
    }
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
}

// Every save hands the report runner its parameters in Stampa2.pss, the
// same bytes for each save of a booking. Between two saves the runner (or
// another workstation) consumes the file, leaves it, or writes its own under
// another spelling: after the second save the folder holds one such file,
// with this booking's parameters, its time newer than before the save.
TEST_F(RegistrazioneMesi, TheReportParametersAreThereAfterEachSaveWhateverBecameOfThemBetween) {
    struct Caso {
        const char* cosa;
        std::function<bool()> altro;  // the other program, between the saves
    };
    const Caso casi[] = {
        {"consumed", [] { return std::filesystem::remove("Stampa2.pss"); }},
        {"left as it was", [] { return true; }},
        {"emptied in place", [] { return static_cast<bool>(std::ofstream("Stampa2.pss", std::ios::trunc)); }},
        {"another booking's under another spelling",
         [] {
             return std::filesystem::remove("Stampa2.pss") &&
                    files::WriteLines("STAMPA2.PSS", {"StpPreno.st2", "1", "7"});
         }},
    };
    const std::vector<std::string> attese{"StpPreno.st2", " 1 ", " 42 "};
    Compila("Rossi", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    Registra("42");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        ASSERT_EQ(InChild([&] { return c.altro() ? 0 : 1; }), 0);
        std::vector<std::filesystem::path> presenti;
        for (const auto& e : std::filesystem::directory_iterator(data.path()))
            if (text::EqualsNoCase(e.path().filename().string(), "stampa2.pss")) presenti.push_back(e.path());
        for (const auto& p : presenti) {
            const struct timespec vecchio[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), vecchio, 0), 0);
        }

        Carica(42, {Camera("101", "01/06/2024", "03/06/2024")}, "BIANCHI");
        Registra("42");

        presenti.clear();
        for (const auto& e : std::filesystem::directory_iterator(data.path()))
            if (text::EqualsNoCase(e.path().filename().string(), "stampa2.pss")) presenti.push_back(e.path());
        ASSERT_EQ(presenti.size(), 1u);
        EXPECT_EQ(files::ReadLines("Stampa2.pss").value_or(std::vector<std::string>{}), attese);
        struct stat st{};
        ASSERT_EQ(::stat(presenti[0].c_str(), &st), 0);
        EXPECT_GT(st.st_mtim.tv_sec, 1000000000);
    }
}

}  // namespace
