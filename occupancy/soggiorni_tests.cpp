// The automatic room choice reads every room's rows between bounds drawn
// from the longest stay stored. Every table of stays the bound reads, as
// declared (core::TabelleSoggiorni), is written each way a row of it is
// written (added to the table, stored through the booking's rows as the
// save stores them, an arrival moved back by an SQL update; the copy tool's
// in tools/copia_archivi_tests.cpp), each time a stay longer
// than any before, and the check of that stay's room for nights deep inside
// it must still find the room taken.
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>

#include "core/soggiorni.h"
#include "occupancy/test_helpers.h"
#include "platform/db/schema.h"
#include "testsupport/server_tests.h"

namespace occupancy {
namespace {

RIVIZIV_SERVER_TESTS("SoggiorniLunghi.*");

class SoggiorniLunghi : public test::Occupazione {
public:
    using Occupazione::Riga;
    using Occupazione::Testata;
};

// YYYYMMDD `giorni` days from `d`.
std::string Spostato(const std::string& d, int giorni) {
    const std::chrono::year_month_day g{std::chrono::year{std::stoi(d.substr(0, 4))},
                                        std::chrono::month{static_cast<unsigned>(std::stoi(d.substr(4, 2)))},
                                        std::chrono::day{static_cast<unsigned>(std::stoi(d.substr(6, 2)))}};
    const std::chrono::year_month_day s{std::chrono::sys_days{g} + std::chrono::days{giorni}};
    char t[16];
    std::snprintf(t, sizeof t, "%04d%02u%02u", static_cast<int>(s.year()), static_cast<unsigned>(s.month()),
                  static_cast<unsigned>(s.day()));
    return t;
}

// dd/mm/yyyy of YYYYMMDD, as the screens type it.
std::string Mostrato(const std::string& d) { return d.substr(6, 2) + "/" + d.substr(4, 2) + "/" + d.substr(0, 4); }

TEST_F(SoggiorniLunghi, EveryWriterOfEveryTableOfStaysKeepsTheBoundOfTheReadsOverIt) {
    // Short stays all over the season, so that a bound too small shows.
    for (int i = 0; i < 30; ++i) {
        char arrivo[9], partenza[9];
        std::snprintf(arrivo, sizeof arrivo, "2024%02d%02d", 3 + i / 10, 1 + (i % 10) * 2);
        std::snprintf(partenza, sizeof partenza, "2024%02d%02d", 3 + i / 10, 3 + (i % 10) * 2);
        Testata(100 + i, "C");
        Riga(100 + i, "1" + std::to_string(i % 5), "DBL", 1, arrivo, partenza, "C");
    }
    // What a stay of each table needs beside its hotel, number and dates,
    // and the read that must find it: keyed by the declared table's name.
    using Campi = std::map<std::string, db::Value>;
    const struct TabellaProvata {
        std::function<Campi(SoggiorniLunghi&, int32_t n, const std::string& camera)> riga;
        // Whether room `camera` is held on the nights `dal` to `al` (dd/mm/yyyy).
        std::function<bool(const std::string& camera, const std::string& dal, const std::string& al)> occupata;
    } camere{[](SoggiorniLunghi& t, int32_t n, const std::string& camera) {
                 t.Testata(n, "C");
                 return Campi{{"NumeroCamera", camera}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                              {"TipoPrenotazione", "C"}, {"NumeroPersone", 2}};
             },
             [](const std::string& camera, const std::string& dal, const std::string& al) {
                 return !CamereOccupate(dal, al, "P", 0).Libera(camera);
             }};
    const std::map<std::string, const TabellaProvata*> provate{{"Camere_Prenotazione", &camere}};

    // The ways a row is written, each leaving a stay from `arrivo` to `partenza`.
    using Scrivi = std::function<void(const core::TabellaSoggiorni&, Campi, const std::string& arrivo,
                                      const std::string& partenza)>;
    // A row added to the table, as the data layer adds one (a copy's rows too).
    const auto aggiungi = [](const core::TabellaSoggiorni& t, const Campi& c) {
        db::Recordset rs = db::OpenDatabase(t.file).OpenRecordset(t.tabella);
        rs.AddNew();
        for (const auto& [campo, valore] : c) rs[campo] = valore;
        rs.Update();
    };
    const auto chiave = [](const Campi& c) {
        return db::Params{c.at("NumeroHotel"), c.at("NumeroPrenotazione"), c.at("NumeroCamera")};
    };
    const struct {
        const char* strada;
        Scrivi scrivi;
    } scritture[] = {
        {"added to the table",
         [&](const core::TabellaSoggiorni& t, Campi c, const std::string& arrivo, const std::string& partenza) {
             c["DataArrivo"] = arrivo;
             c["DataPartenza"] = partenza;
             aggiungi(t, c);
         }},
        {"stored through the booking's rows opened as the save opens them",
         [&](const core::TabellaSoggiorni& t, Campi c, const std::string& arrivo, const std::string& partenza) {
             db::Database d = db::OpenDatabase(t.file);
             db::Recordset rs = d.OpenRecordset("SELECT * FROM [" + t.tabella +
                                                    "] WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                                                {c.at("NumeroHotel"), c.at("NumeroPrenotazione")});
             rs.AddNew();
             for (const auto& [campo, valore] : c) rs[campo] = valore;
             rs["DataArrivo"] = arrivo;
             rs["DataPartenza"] = partenza;
             rs.Update();
         }},
        {"an arrival moved back by an update",
         [&](const core::TabellaSoggiorni& t, Campi c, const std::string& arrivo, const std::string& partenza) {
             // A short stay at its end first, then its arrival moved back.
             c["DataArrivo"] = Spostato(partenza, -2);
             c["DataPartenza"] = partenza;
             aggiungi(t, c);
             db::Database d = db::OpenDatabase(t.file);
             db::Params p{arrivo};
             for (db::Value& v : chiave(c)) p.push_back(std::move(v));
             d.Execute("UPDATE [" + t.tabella + "] SET DataArrivo = ? WHERE NumeroHotel = ? AND NumeroPrenotazione = ? "
                       "AND NumeroCamera = ?",
                       p);
         }},
    };

    const std::vector<core::TabellaSoggiorni> tabelle = core::TabelleSoggiorni();
    ASSERT_FALSE(tabelle.empty());
    // The nights asked, inside every stay written; each stay is a month
    // longer than the one before.
    const std::string dal = "20240212", al = "20240213";
    int numero = 1, lunghezza = 40;
    for (const core::TabellaSoggiorni& t : tabelle) {
        SCOPED_TRACE(t.tabella);
        const auto provata = provate.find(t.tabella);
        if (provata == provate.end()) {
            ADD_FAILURE() << "a table of stays the bound reads with no case here: " << t.file << " " << t.tabella;
            continue;
        }
        for (const auto& s : scritture) {
            SCOPED_TRACE(s.strada);
            const std::string camera = std::to_string(40 + numero);
            // Each reaching far on one side alone, in turn, so that the bound on
            // that side must reach the whole stay.
            const bool indietro = numero % 2 == 1;
            const std::string arrivo = indietro ? Spostato(dal, -lunghezza) : Spostato(dal, -1);
            const std::string partenza = indietro ? Spostato(al, 1) : Spostato(al, lunghezza);
            lunghezza += 31;
            core::G().TestoAppoggio = "prima";
            EXPECT_FALSE(provata->second->occupata(camera, Mostrato(dal), Mostrato(al)))
                << "free before the write";
            Campi c = provata->second->riga(*this, numero, camera);
            c["NumeroHotel"] = 1;
            c["NumeroPrenotazione"] = numero++;
            s.scrivi(t, c, arrivo, partenza);
            EXPECT_TRUE(provata->second->occupata(camera, Mostrato(dal), Mostrato(al)))
                << "the longest stay reaches the nights asked";
            // The bound reaches exactly as far as the longest stay stored.
            const auto limiti = core::LimitiSoggiorni(1, t.file, dal, al);
            ASSERT_TRUE(limiti.has_value());
            EXPECT_LE(limiti->arrivoDal, arrivo);
            EXPECT_GE(limiti->partenzaAl, partenza);
        }
        // Another hotel's rows draw no bound of their own; a hotel without rows has any bound.
        const auto vuoto = core::LimitiSoggiorni(2, t.file, dal, al);
        ASSERT_TRUE(vuoto.has_value());
        EXPECT_EQ(vuoto->arrivoDal, dal);
        EXPECT_EQ(vuoto->partenzaAl, al);
    }
    // A file that holds no table of stays draws no bound.
    EXPECT_FALSE(core::LimitiSoggiorni(1, "Scheda_Prenotazione.mdb", dal, al).has_value());
}

TEST_F(SoggiorniLunghi, ARowWhoseArrivalIsNoDateLeavesTheReadUnbounded) {
    Testata(5, "C");
    Riga(5, "31", "DBL", 1, " ", "20240301", "C");
    EXPECT_FALSE(core::LimitiSoggiorni(1, "Camere_Prenotazione.mdb", "20240212", "20240213").has_value());
    EXPECT_FALSE(CamereOccupate("12/02/2024", "13/02/2024", "P", 0).Libera("31"));
}

}  // namespace
}  // namespace occupancy
