// Every number the program draws from a counter (bookings, customer,
// unwanted-guest, company and agency codes, quotes) is one its columns can
// hold: the last one is given, and past it the draw is refused naming the
// counter, leaving the counters and the registers as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "companies/agenzie.h"
#include "core/codici_registro.h"
#include "core/globals.h"
#include "core/registrazione.h"
#include "customers/codici.h"
#include "platform/db/db.h"
#include "quotes/registro_preventivi.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

RIVIZIV_SERVER_TESTS("Contatori.*");

namespace {

using Row = std::map<std::string, db::Value>;

// One counter: its field in the hotel-1 row of Contatori, the highest number
// it may give, how the program draws it, a table whose records it numbers
// (file, table, column) and the refusal of the number `oltre`, past the
// highest, because of the counter or of a record stored at the highest.
struct Contatore {
    const char* campo;
    long long massimo;
    std::function<long long()> estrai;
    const char *file, *tabella, *colonna;
    std::function<std::string(long long oltre, bool registrato)> rifiuto;
};

std::vector<Contatore> Famiglia() {
    // A register's code is drawn for a card: the card is said unwritten.
    const auto registro = [](const char* campo, std::function<long long()> estrai, const char* file,
                             const char* tabella, const char* colonna, bool scheda = true) {
        return Contatore{campo, 2147483647, std::move(estrai), file, tabella, colonna, [=](long long, bool registrato) {
                             return std::string("Il contatore ") + campo +
                                    " (in Contatori.mdb) ha raggiunto il numero più alto che può dare (2.147.483.647)" +
                                    (registrato ? std::string(", già usato in ") + file : std::string()) +
                                    ": non può dare un altro numero." +
                                    (scheda ? "\r\nLa scheda non è stata registrata." : "");
                         }};
    };
    return {
        {"PrenotazioniHotel", 99999, [] { return core::NuovoNumeroPrenotazione(1); }, "Scheda_Prenotazione.mdb",
         "Scheda_Prenotazione", "NumeroPrenotazione",
         [](long long oltre, bool) {
             return "Il contatore delle prenotazioni dell'albergo n. 1 (PrenotazioniHotel in Contatori.mdb) darebbe il "
                    "numero " +
                    std::to_string(oltre) + ", oltre 99999, il numero più alto che il planning può mostrare.";
         }},
        registro("Clienti", [] { return core::NuovoCodiceRegistro("Clienti", 1); }, "ClientiAbituali.mdb",
                 "ClientiAbituali", "Codice"),
        registro("ClientiIndesiderati", [] { return customers::NuovoCodice("ClientiIndesiderati"); },
                 "ClientiIndesiderati.mdb", "ClientiAbituali", "Codice"),
        registro("Ditte", [] { return core::NuovoCodiceRegistro("Ditte", 1); }, "DitteAbituali.mdb", "DitteAbituali",
                 "Codice"),
        registro("Agenzie", [] { return companies::NuovoCodiceAgenzia(); }, "AgenzieAbituali.mdb", "AgenzieAbituali",
                 "Codice"),
        registro("Preventivi", [] { return quotes::NuovoNumeroPreventivo(); }, "Preventivi.mdb", "NomiPreventivi",
                 "Progressivo", false),
    };
}

class Contatori : public ::testing::Test {
protected:
    Contatori() { core::ResetGlobals(); }
    ~Contatori() override { core::ResetGlobals(); }
    TestDataFolder data;
};

// Per counter: one number left is given; the counter at its highest, or a
// record stored at it above a counter far below (a code typed by hand), is
// refused naming the counter and the highest, and nothing moves. A booking
// counter at the highest its field holds is refused as one past what the
// planning board shows.
TEST_F(Contatori, EachCounterGivesItsLastNumberAndRefusesTheNextMovingNothing) {
    const struct {
        const char* caso;
        long long contatore;  // -1: the counter's highest
        bool registrato;      // a record stored at the highest
        long long dato;       // 0: refused; -1: the highest
    } casi[] = {
        {"one number left", -2, false, -1},
        {"at the highest", -1, false, 0},
        {"a record stored at the highest", 20, true, 0},
        {"at the highest its field holds", 2147483647, false, 0},
    };
    for (const Contatore& k : Famiglia()) {
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(k.campo) + ", " + c.caso);
            const long long contatore = c.contatore == -2 ? k.massimo - 1 : c.contatore == -1 ? k.massimo : c.contatore;
            db::Database d = db::OpenDatabase("Contatori.mdb");
            d.Execute("DELETE FROM Contatori WHERE NumeroHotel = 1");
            db::OpenDatabase(k.file).Execute(std::string("DELETE FROM ") + k.tabella + " WHERE NumeroHotel = 1");
            data.add("Contatori.mdb", "Contatori",
                     {{"NumeroHotel", 1}, {k.campo, contatore}, {"ClientiCasa", 3}, {"VarBook", 1}});
            if (c.registrato) data.add(k.file, k.tabella, {{"NumeroHotel", 1}, {k.colonna, k.massimo}});
            const Row prima = data.rows("Contatori.mdb", "Contatori").at(0);
            if (c.dato) {
                EXPECT_EQ(k.estrai(), k.massimo);
                EXPECT_EQ(data.rows("Contatori.mdb", "Contatori").at(0).at(k.campo), db::Value(k.massimo));
                continue;
            }
            try {
                k.estrai();
                ADD_FAILURE() << "drawn";
            } catch (const db::Error& e) {
                EXPECT_EQ(e.Number(), 6);
                EXPECT_EQ(e.Description(), k.rifiuto(std::max(contatore, c.registrato ? k.massimo : 0) + 1, c.registrato));
            }
            EXPECT_EQ(data.rows("Contatori.mdb", "Contatori").at(0), prima);
            EXPECT_EQ(data.count("Contatori.mdb", "Contatori"), 1);
            EXPECT_EQ(data.count(k.file, k.tabella), c.registrato ? 1 : 0);
        }
    }
}

}  // namespace
