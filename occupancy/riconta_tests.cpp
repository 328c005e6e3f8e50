// The recount of the board, the counters and the allotment usage from the
// stored bookings.
#include "occupancy/riconta.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "occupancy/test_helpers.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"

namespace occupancy {
namespace {

using Righe = std::vector<std::map<std::string, db::Value>>;

// Board and counters by hotel and key, and the contract days in stored order.
struct Stato {
    std::map<std::string, std::map<std::string, db::Value>> monitor, tipi;
    Righe riserva;
    bool operator==(const Stato&) const = default;
};

class Riconteggio : public test::Occupazione {
protected:
    Riconteggio() {
        Tipo("DBL", 10);
        Tipo("SGL", 5);
        data.add("Colori.mdb", "Colori",
                 {{"NumeroHotel", 1}, {"Tipo", "ALLOT"}, {"Utente", "D"}, {"Codice", 35}, {"Rosso", 200},
                  {"Verde", 100}, {"Blu", 50}});
        data.add("Colori.mdb", "Colori",
                 {{"NumeroHotel", 1}, {"Tipo", "CONFE"}, {"Utente", " "}, {"Codice", 0}, {"Rosso", 255}, {"Verde", 0},
                  {"Blu", 0}});
    }

    void Contratto(const std::string& giorno, long totale, const std::string& scaduto) {
        data.add("Allotments.mdb", "Riserva",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 50}, {"TipoDitta", "D"}, {"CodiceDitta", 35},
                  {"TipoCamere", "DBL"}, {"DataAllotments", giorno}, {"NumeroCamera", " "}, {"TotaleCamere", totale},
                  {"CamereUtilizzate", 0}, {"CamereNonUtilizzate", totale}, {"Scaduto", scaduto}});
    }
    void RiservaCamera(const char* camera, const char* dal, const char* al) {
        data.add("Generico1.mdb", "Camere_Riserva",
                 {{"CodiceAllotments", 50}, {"NumeroCamera", camera}, {"DataInizio", dal}, {"DataFine", al}});
    }

    // The stored bookings: every status, a stay across the year end, several
    // rooms, lines by type, an overbooking, an allotment block with its
    // reserved rooms and a booking drawn from it, and two bookings the
    // posting refuses.
    void Prenotazioni() {
        Testata(42, "C", {{"NomeCliente", "ROSSI MARIO"}});
        Riga(42, "101", "DBL", 1, "20251229", "20260103", "C");
        Testata(43, "O", {{"NomeCliente", "BIANCHI"}});
        Riga(43, "102", "DBL", 1, "20260105", "20260110", "O");
        Riga(43, "103", "SGL", 1, "20260105", "20260110", "O");
        Riga(43, " ", "SGL", 2, "20260105", "20260110", "O");
        Testata(44, "T");
        Riga(44, "104", "DBL", 1, "20260102", "20260104", "T");
        for (const auto& [n, stato] : {std::pair{45, "W"}, std::pair{46, "A"}, std::pair{47, "I"}}) {
            Testata(n, stato);
            Riga(n, "105", "DBL", 1, "20260110", "20260112", stato);
        }
        Testata(48, "P");
        Riga(48, " ", "DBL", 1, "20260111", "20260113", "P");

        Testata(50, "R", {{"NomeCliente", "GRUPPO ACME"}, {"Ditta", "ACME"}, {"CodiceDitta", 35}, {"Operatore", "D"}});
        Riga(50, "106", "DBL", 1, "20260101", "20260120", "R");
        // Room 107 as the save of booking 51 left it: the block's row and its
        // reservation cut around the stay.
        Riga(50, "107", "DBL", 1, "20260101", "20260105", "R");
        Riga(50, "107", "DBL", 1, "20260108", "20260120", "R");
        for (int g = 1; g <= 19; ++g)
            Contratto(g < 10 ? "2026010" + std::to_string(g) : "202601" + std::to_string(g), 3, g == 15 ? "S" : " ");
        RiservaCamera("107", "20260101", "20260104");
        RiservaCamera("107", "20260108", "20260112");

        Testata(51, "D",
                {{"NomeCliente", "VERDI"}, {"Ditta", "ACME"}, {"CodiceDitta", 35}, {"Operatore", "D"},
                 {"CodiceAllotment", 50}});
        Riga(51, "107", "DBL", 1, "20260105", "20260108", "D");
        Riga(51, " ", "DBL", 2, "20260114", "20260117", "D");  // over an expired day

        Testata(53, "C", {{"NomeCliente", "NERI"}});
        Riga(53, "101", "DBL", 1, "20260102", "20260104", "C");  // over booking 42
        Testata(58, "C");
        Riga(58, "109", "SGL", 1, "20260125", "20260127", "C");
        Riga(58, " ", "DBL", 20000, "20260120", "20260122", "C");  // a counter that would not fit
        Testata(59, "C");
        Riga(59, "109", "DBL", 1, "20260120", "20260118", "C");  // departure before arrival

        // Another hotel with the same numbers and rooms.
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 2}, {"NumeroPrenotazione", 42}, {"TipoPrenotazione", "O"}, {"NomeCliente", "GIALLI"},
                  {"CodiceDitta", 0}, {"CodiceAgenzia", 0}, {"CodiceAllotment", 0}});
        Riga(42, "101", "DBL", 1, "20260101", "20260104", "O", 2, 2);
    }

    // Saving a "D" booking: without option '*' the save counts the usage
    // itself, before posting.
    void SalvaD(int32_t n) {
        if (core::G().CodiceAssistenza.find('*') == std::string::npos)
            for (auto& r : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ?", {n}))
                AggiornaUsoAllotment(35, "D", r.at("DataArrivo").AsString(), r.at("DataPartenza").AsString(), "DBL",
                                     r.at("NumeroCamera").AsString(),
                                     static_cast<long>(r.at("QuantitàCamere").AsLong()));
        AggiornaDisponibilita("P", n, 1);
    }

    // Each booking posted as its save posts it, in numbering order.
    void PostaTutto() {
        for (int32_t n : {42, 43, 44, 48}) AggiornaDisponibilita("P", n, 1);
        AggiornaDisponibilita("P", 50, 1);
        // The period cut of booking 51: the block's room posted again, then its reservation.
        RegistraMonitor("P", 50, 1, "107");
        RegistraMonitorAllot("107", "20260101", "20260104", "ACME", 1, 1, 35);
        RegistraMonitorAllot("107", "20260108", "20260112", "ACME", 1, 1, 35);
        SalvaD(51);
        AggiornaDisponibilita("P", 53, 1);
        ui.expectMsgBox("Errore riscontrato nella Prenotazione n. 58", "Errore", forms::vbOK, forms::SenzaIcona);
        AggiornaDisponibilita("P", 58, 1);
        ui.expectMsgBox("Errore riscontrato nella Prenotazione n. 59", "Errore", forms::vbOK, forms::SenzaIcona);
        AggiornaDisponibilita("P", 59, 1);
        core::G().NumeroHotel = 2;
        AggiornaDisponibilita("P", 42, 1);
        core::G().NumeroHotel = 1;
    }

    Stato Leggi() {
        Stato s;
        for (auto& r : data.rows("Disponibilita.mdb", "Monitor"))
            s.monitor[r.at("NumeroHotel").AsString() + " " + r.at("AMC").AsString()] = r;
        for (auto& r : data.rows("Disponibilita.mdb", "DisponibilitàTipi"))
            s.tipi[r.at("NumeroHotel").AsString() + " " + r.at("AMT").AsString()] = r;
        s.riserva = data.rows("Allotments.mdb", "Riserva");
        return s;
    }

    // Writes slot `giorno` of a board or counters field.
    void Guasta(int16_t hotel, const char* tabella, const std::string& chiave, const char* campo, int larghezza,
                int giorno, const std::string& valore) {
        const bool monitor = std::string(tabella) == "Monitor";
        db::Database d = db::OpenDatabase("Disponibilita.mdb");
        db::Recordset rs = d.OpenRecordset(tabella);
        ASSERT_TRUE(
            rs.FindFirst(monitor ? "NumeroHotel = ? and AMC = ?" : "NumeroHotel = ? and AMT = ?", {hotel, chiave}))
            << chiave;
        rs.Edit();
        rs[campo] = ScriviGiorno(rs[campo].AsString(), larghezza, giorno, valore);
        rs.Update();
    }
    void GuastaUso(const std::string& giorno, long usate, long nonUsate) {
        db::OpenDatabase("Allotments.mdb")
            .Execute("UPDATE Riserva SET CamereUtilizzate = ?, CamereNonUtilizzate = ? WHERE DataAllotments = ?",
                     {usate, nonUsate, giorno});
    }

    forms::HeadlessDriver ui;  // any message the recount showed would fail the test
};

class RiconteggioOpzioni : public Riconteggio, public ::testing::WithParamInterface<const char*> {
protected:
    RiconteggioOpzioni() { core::G().CodiceAssistenza = GetParam(); }
};

bool Nomina(const std::vector<std::string>& righe, const std::string& inizio) {
    return std::any_of(righe.begin(), righe.end(), [&](const std::string& r) { return r.rfind(inizio, 0) == 0; });
}

TEST_P(RiconteggioOpzioni, ADamagedRangeComesBackAsThePostingLeftIt) {
    Prenotazioni();
    PostaTutto();
    const Stato postato = Leggi();
    EXPECT_EQ(DifferenzeOccupazione(1, "20251201", "20260131"), std::vector<std::string>{});
    EXPECT_EQ(DifferenzeOccupazione(2, "20251201", "20260131"), std::vector<std::string>{});
    EXPECT_EQ(Leggi(), postato);  // checking writes nothing

    Guasta(1, "Monitor", "202512101", "Uso", 1, 31, " ");  // the year end
    Guasta(1, "Monitor", "202601101", "Codice", 5, 2, "   42");
    Guasta(1, "Monitor", "202601101", "Codice", 5, 3, "   99");
    Guasta(1, "Monitor", "202601106", "Cliente", 3, 10, "XXX");
    Guasta(1, "Monitor", "202601107", "Uso", 1, 3, " ");         // a reservation's night
    Guasta(1, "Monitor", "202601107", "Codice", 5, 6, "   50");  // booking 51's night
    Guasta(1, "Monitor", "202601107", "Uso", 1, 15, "Y");        // the block's room as the period cut wrote it
    Guasta(1, "Monitor", "202601102", "Uso", 1, 20, "C");        // nobody's night
    Guasta(1, "DisponibilitàTipi", "202512DBL", "Libere", 5, 30, "   10");
    Guasta(1, "DisponibilitàTipi", "202601DBL", "Allotment", 5, 6, "   77");
    Guasta(1, "DisponibilitàTipi", "202601DBL", "Confermate", 5, 15, "     ");
    db::OpenDatabase("Disponibilita.mdb").Execute("DELETE FROM DisponibilitàTipi WHERE AMT = ?", {"202601SGL"});
    GuastaUso("20260106", 5, -2);
    GuastaUso("20260115", 0, 3);  // an expired day keeps its unused rooms

    const std::vector<std::string> differenze = DifferenzeOccupazione(1, "20251201", "20260131");
    for (const char* attesa :
         {"Monitor 101 20251231", "Monitor 101 20260102", "Monitor 101 20260103", "Monitor 106 20260110",
          "Monitor 107 20260103", "Monitor 107 20260106", "Monitor 107 20260115", "Monitor 102 20260120",
          "DisponibilitàTipi DBL 20251230 Libere", "DisponibilitàTipi DBL 20260106 Allotment",
          "DisponibilitàTipi DBL 20260115 Confermate", "DisponibilitàTipi SGL 20260105 Libere",
          "Riserva 50 DBL 20260106", "Riserva 50 DBL 20260115"})
        EXPECT_TRUE(Nomina(differenze, attesa)) << attesa;
    EXPECT_EQ(differenze.size(), 23u) << testing::PrintToString(differenze);

    RicontaOccupazione(1, "20251201", "20260131");
    EXPECT_EQ(Leggi(), postato);
    EXPECT_EQ(DifferenzeOccupazione(1, "20251201", "20260131"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Uso, RiconteggioOpzioni, ::testing::Values("", "*"),
                         [](const auto& info) { return std::string(*info.param ? "NelPosting" : "NelSalvataggio"); });

TEST_F(Riconteggio, OnlyTheRangeAndTheHotelAreRewritten) {
    Prenotazioni();
    PostaTutto();
    const long libere = Counter("202601DBL", "Libere", 2);
    for (int16_t hotel : {1, 2}) {
        Guasta(hotel, "Monitor", "202601101", "Uso", 1, 1, "X");
        Guasta(hotel, "Monitor", "202601101", "Uso", 1, 3, "X");
    }
    Guasta(1, "Monitor", "202512101", "Uso", 1, 31, "X");
    for (int g : {1, 2, 4}) Guasta(1, "DisponibilitàTipi", "202601DBL", "Libere", 5, g, "   55");
    GuastaUso("20260101", 1, 1);
    GuastaUso("20260102", 1, 1);

    RicontaOccupazione(1, "20260102", "20260103");
    EXPECT_EQ(Board("202601101", "Uso", 3), "C");
    EXPECT_EQ(Counter("202601DBL", "Libere", 2), libere);
    EXPECT_EQ(Board("202601101", "Uso", 1), "X");
    EXPECT_EQ(Board("202512101", "Uso", 31), "X");
    EXPECT_EQ(Counter("202601DBL", "Libere", 1), 55);
    EXPECT_EQ(Counter("202601DBL", "Libere", 4), 55);
    const auto uso = [&](const char* giorno) {
        const auto r = data.rows("Allotments.mdb", "Riserva", "DataAllotments = ?", {giorno}).at(0);
        return std::pair{r.at("CamereUtilizzate").AsLong(), r.at("CamereNonUtilizzate").AsLong()};
    };
    EXPECT_EQ(uso("20260101"), std::pair(1LL, 1LL));
    EXPECT_EQ(uso("20260102"), std::pair(0LL, 2LL));  // nothing drawn: the unused rooms move with the used
    const auto hotel2 = data.rows("Disponibilita.mdb", "Monitor", "NumeroHotel = 2 and AMC = ?", {"202601101"});
    EXPECT_EQ(LeggiGiorno(hotel2.at(0).at("Uso").AsString(), 1, 3), "X");
    EXPECT_EQ(DifferenzeOccupazione(1, "20260102", "20260103"), std::vector<std::string>{});
    EXPECT_EQ(DifferenzeOccupazione(2, "20260101", "20260131").size(), 2u);
}

// Overlapping bookings show whichever was saved last; the order of the saves
// is not stored, so either is right, and a damaged night goes to the last
// booking in numbering order.
TEST_F(Riconteggio, AnOverbookingKeepsTheBookingItShows) {
    Testata(42, "C");
    Riga(42, "101", "DBL", 1, "20260101", "20260105", "C");
    Testata(43, "O", {{"NomeCliente", "NERI"}});
    Riga(43, "101", "DBL", 1, "20260103", "20260107", "O");
    AggiornaDisponibilita("P", 43, 1);
    AggiornaDisponibilita("P", 42, 1);  // saved again after booking 43
    EXPECT_EQ(Board("202601101", "Codice", 4), "   42");
    EXPECT_EQ(DifferenzeOccupazione(1, "20260101", "20260131"), std::vector<std::string>{});

    Guasta(1, "Monitor", "202601101", "Uso", 1, 4, " ");
    RicontaOccupazione(1, "20260101", "20260131");
    EXPECT_EQ(Board("202601101", "Codice", 3), "   42");
    EXPECT_EQ(Board("202601101", "Codice", 4), "   43");
    EXPECT_EQ(Board("202601101", "Uso", 4), "P");
    EXPECT_EQ(Board("202601101", "Cliente", 4), "RI ");  // as booking 43 wrote its second night
}

// A change undone by putting its rows back, its posting left on the tables:
// the recount gives what posting the bookings left gives.
TEST_F(Riconteggio, ABookingWhoseRowsWentBackIsTakenOffTheTables) {
    core::G().CodiceAssistenza = "*";
    Prenotazioni();
    PostaTutto();
    // A new booking over booking 42 and one drawn from the block, posted,
    // then their rows put back as they were: not there.
    Testata(60, "C", {{"NomeCliente", "VIOLA"}});
    Riga(60, "101", "DBL", 1, "20251230", "20260102", "C");
    Riga(60, "110", "SGL", 1, "20260210", "20260212", "C");
    Testata(61, "D", {{"Ditta", "ACME"}, {"CodiceDitta", 35}, {"Operatore", "D"}, {"CodiceAllotment", 50}});
    Riga(61, "111", "DBL", 2, "20260103", "20260106", "D");
    AggiornaDisponibilita("P", 60, 1);
    AggiornaDisponibilita("P", 61, 1);
    db::OpenDatabase("Scheda_Prenotazione.mdb")
        .Execute("DELETE FROM Scheda_Prenotazione WHERE NumeroHotel = 1 AND NumeroPrenotazione >= 60");
    db::OpenDatabase("Camere_Prenotazione.mdb")
        .Execute("DELETE FROM Camere_Prenotazione WHERE NumeroHotel = 1 AND NumeroPrenotazione >= 60");
    EXPECT_FALSE(DifferenzeOccupazione(1, "20251201", "20260228").empty());
    RicontaOccupazione(1, "20251201", "20260228");
    Stato ricontato = Leggi();

    // The same bookings posted on clean tables.
    db::OpenDatabase("Disponibilita.mdb").Execute("DELETE FROM Monitor");
    db::OpenDatabase("Disponibilita.mdb").Execute("DELETE FROM DisponibilitàTipi");
    db::OpenDatabase("Allotments.mdb")
        .Execute("UPDATE Riserva SET CamereNonUtilizzate = TotaleCamere, CamereUtilizzate = 0");
    db::OpenDatabase("Allotments.mdb").Execute("UPDATE Riserva SET Scaduto = ' ' WHERE Scaduto = '*'");
    PostaTutto();
    Stato postato = Leggi();
    // A contract day once drawn on keeps its mark: what it held before is not stored.
    for (Stato* s : {&ricontato, &postato})
        for (auto& r : s->riserva) r.erase("Scaduto");

    // Records the undone bookings made stay, blank or with a new record's counts.
    Stato atteso = ricontato;
    std::erase_if(atteso.monitor, [&](const auto& r) { return !postato.monitor.contains(r.first); });
    for (const auto& [chiave, r] : ricontato.monitor) {
        if (postato.monitor.contains(chiave)) continue;
        for (const char* campo : {"Uso", "Codice", "Cliente", "Red", "Green", "Blue"})
            EXPECT_EQ(text::Trim(r.at(campo).AsString()), "") << chiave << campo;
    }
    EXPECT_TRUE(ricontato.tipi.contains("1 202602SGL"));
    std::erase_if(atteso.tipi, [&](const auto& r) { return !postato.tipi.contains(r.first); });
    EXPECT_EQ(atteso, postato);
}

// A month of a hotel with 100 rooms and a few thousand bookings over half a
// year: the recount rebuilds that month and nothing else, and the check then
// finds it whole. (How long it takes is measured in bench/occupancy_bench.cpp.)
TEST_F(Riconteggio, AMonthOfABusyHotelIsRebuiltAloneAndChecksWhole) {
    const auto giornoTesto = [](int g) {
        using namespace std::chrono;
        const year_month_day d{sys_days{year{2026} / 1 / 1} + days{g}};
        char b[16];
        std::snprintf(b, sizeof b, "%04d%02u%02u", int(d.year()), unsigned(d.month()), unsigned(d.day()));
        return std::string(b);
    };
    {
        db::Database schede = db::OpenDatabase("Scheda_Prenotazione.mdb");
        db::Database righe = db::OpenDatabase("Camere_Prenotazione.mdb");
        db::Transaction t1(schede), t2(righe);
        db::Recordset rsS = schede.OpenRecordset("Scheda_Prenotazione");
        db::Recordset rsR = righe.OpenRecordset("Camere_Prenotazione");
        int32_t n = 0;
        // Three-night stays one after the other through the first half of the year.
        for (int camera = 1; camera <= 100; ++camera) {
            for (int giorno = camera % 4; giorno + 3 < 181; giorno += 4) {
                const char* stato = n % 4 ? "C" : "O";
                rsS.AddNew();
                rsS["NumeroHotel"] = 1;
                rsS["NumeroPrenotazione"] = ++n;
                rsS["TipoPrenotazione"] = stato;
                rsS["NomeCliente"] = "CLIENTE " + std::to_string(n);
                for (const char* f : {"CodiceDitta", "CodiceAgenzia", "CodiceAllotment"}) rsS[f] = 0;
                rsS.Update();
                rsR.AddNew();
                rsR["NumeroHotel"] = 1;
                rsR["NumeroPrenotazione"] = n;
                rsR["NumeroCamera"] = std::to_string(100 + camera);
                rsR["TipoCamera"] = camera % 2 ? "DBL" : "SGL";
                rsR["QuantitàCamere"] = 1;
                rsR["DataArrivo"] = giornoTesto(giorno);
                rsR["DataPartenza"] = giornoTesto(giorno + 3);
                rsR["TipoPrenotazione"] = stato;
                rsR["NumeroPersone"] = 2;
                rsR.Update();
            }
        }
        t1.Commit();
        t2.Commit();
        ASSERT_GT(n, 4000);
    }
    RicontaOccupazione(1, "20260501", "20260531");
    EXPECT_EQ(data.count("Disponibilita.mdb", "Monitor", "AMC Like ?", {"202605*"}), 100);
    EXPECT_EQ(data.count("Disponibilita.mdb", "Monitor"), 100) << "only the month asked for is rebuilt";
    EXPECT_EQ(Counter("202605DBL", "Libere", 15) + Counter("202605SGL", "Libere", 15), 15 - 75);
    EXPECT_TRUE(DifferenzeOccupazione(1, "20260501", "20260531").empty());
}

TEST_F(Riconteggio, ABadRangeIsAnError) {
    EXPECT_NE(ErrorNumber([] { RicontaOccupazione(1, "20261301", "20261302"); }), 0);
    EXPECT_NE(ErrorNumber([] { DifferenzeOccupazione(1, "2026", "20260201"); }), 0);
    EXPECT_NE(ErrorNumber([] { DifferenzeOccupazione(1, "2026O101", "20260201"); }), 0);
    EXPECT_EQ(ErrorNumber([] { RicontaOccupazione(1, "20260231", "20260231"); }), 0);  // nothing: no such night
    EXPECT_TRUE(DifferenzeOccupazione(1, "20260201", "20260101").empty());
    EXPECT_EQ(data.count("Disponibilita.mdb", "Monitor"), 0);
    EXPECT_EQ(data.count("Disponibilita.mdb", "DisponibilitàTipi"), 0);
}

}  // namespace
}  // namespace occupancy
