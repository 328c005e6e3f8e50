/*
 * Runs the deposit layout against tables in a test data folder and compares the stored instalments
 * with amounts worked out by hand. The tests store a booking header, usually a room, and deposit
 * terms, call RegistraCaparra with a price, then read Caparre_Prenotazione back in stored order.
 * Header, terms and call must agree on hotel 1, booking 7 and the terms code, or the schedule
 * stays as it was. Tests that loop over several cases share one folder, so each pass empties the
 * four tables before it stores its own rows.
 */
#include "deposits/caparre.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/modifica.h"
#include "testsupport/test_data_folder.h"

namespace {

using text::Currency;

// Builds the rows RegistraCaparra reads and gives back the ones it wrote. The defaults put
// registration on 10/01/2025, arrival on 15/03/2025 and departure on 20/03/2025, and the expected
// due dates are counted from these.
class RegistraCaparraTest : public ::testing::Test {
protected:
    // The season prefix is global and chooses the files that are read and written; one left by
    // another test would send the call away from the unprefixed files filled here.
    void SetUp() override { core::G().PrefissoStagione.clear(); }

    // The three dates are the bases of the terms: R counts from registrata, A from arrivo, P from
    // the fixed departure of 20/03/2025.
    void Prenotazione(const std::string& codice, const std::string& registrata = "20250110",
                      const std::string& arrivo = "20250315") {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"CodScaCap", codice},
                  {"DataRegistrazione", registrata}});
        // An empty arrivo stores no room row, which leaves the booking without an arrival or a
        // departure to count from.
        if (!arrivo.empty())
            data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                      {"DataArrivo", arrivo}, {"DataPartenza", "20250320"}});
    }
    // Both lists open and close with a comma and are matched by position: with ",R0,A-30," and
    // ",30%,70%," the 30% falls on R0 and the 70% on A-30. n is the number of entries.
    void Termini(const std::string& sigla, int n, const std::string& tipo, const std::string& valore) {
        data.add("ScadCaparre.mdb", "ScadCaparre",
                 {{"NumeroHotel", 1}, {"Sigla", sigla}, {"NScadenze", n}, {"Tipo", tipo}, {"Valore", valore}});
    }
    // Due date, amount and received of the booking's rows, in stored order.
    std::vector<std::pair<std::string, Currency>> Rate() {
        std::vector<std::pair<std::string, Currency>> r;
        // The hotel is part of the filter because booking numbers repeat between hotels; a row of
        // hotel 2 under number 7 must not show up here.
        for (auto& row : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                                   "NumeroHotel = 1 and NumeroPrenotazione = 7"))
            r.emplace_back(row["DataScadenza"].AsString(), row["Importo"].AsCurrency());
        return r;
    }
    // A row of the schedule; with nothing received, an outstanding one.
    void Ricevuta(const std::string& scadenza, int importo, int ricevuto) {
        // Nothing received is written as a blank date and type, the same form RegistraCaparra
        // gives an outstanding row. A receipt is dated 05/01/2025, unlike any due date used, so
        // the expected amounts show that receipts are set against the due date of their row, not
        // the day the money came in.
        data.add("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"CodiceCliente", 0}, {"NumeroConto", 1},
                  {"DataScadenza", scadenza}, {"Importo", importo},
                  {"DataRicevimento", ricevuto ? "20250105" : " "}, {"ImportoRicevuto", ricevuto},
                  {"TipoPagamento", ricevuto ? "BO" : " "}, {"NoteCaparra", " "}, {"NumeroCamera", " "}});
    }

    TestDataFolder data;
};

// A save in an archived season lays the instalments out in that season's
// file; when the save then fails, its copy puts that file's rows back.
TEST_F(RegistraCaparraTest, AFailedSaveInAnArchivedSeasonPutsItsInstalmentsBack) {
    // The prefix becomes the start of each file name, so header, terms and schedule are all stored
    // below in files beginning with 2023.
    core::G().PrefissoStagione = "2023";
    data.add("2023Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"CodScaCap", "T1"}, {"DataRegistrazione", "20250110"}});
    // The single entry counts from the registration date, so this booking needs no room row.
    data.add("2023ScadCaparre.mdb", "ScadCaparre",
             {{"NumeroHotel", 1}, {"Sigla", "T1"}, {"NScadenze", 1}, {"Tipo", ",R0,"}, {"Valore", ",100%,"}});
    // An outstanding row that the terms do not produce: the layout replaces it with 1000 due on
    // 10/01/2025, which makes the change visible.
    data.add("2023Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"CodiceCliente", 0}, {"NumeroConto", 1},
              {"DataScadenza", "20250101"}, {"Importo", 450}, {"DataRicevimento", " "}, {"ImportoRicevuto", 0},
              {"TipoPagamento", " "}, {"NoteCaparra", " "}, {"NumeroCamera", " "}});
    const auto prima = data.rows("2023Caparre_Prenotazione.mdb", "Caparre_Prenotazione");
    // Declared outside the inner block, the lock outlives the change, so the rows are put back
    // while it is still held.
    core::BloccoPrenotazioni blocco;
    ASSERT_TRUE(blocco.Prendi(1000));
    {
        core::ModificaPrenotazione m("Registra");
        // The booking is named before Inizia, and both come before the layout, so that the copy
        // holds the rows as they were.
        m.Prenotazione(1, 7);
        m.Inizia();
        deposits::RegistraCaparra(1, 7, 1000);
        // Without this check the comparison after the block would also pass if the layout had
        // written nothing.
        ASSERT_NE(data.rows("2023Caparre_Prenotazione.mdb", "Caparre_Prenotazione"), prima);
    }  // not confirmed: a later step of the save failed
    EXPECT_EQ(data.rows("2023Caparre_Prenotazione.mdb", "Caparre_Prenotazione"), prima);
    // The current season's file must stay empty: neither the layout nor the putting back may fall
    // through to the unprefixed name.
    EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione"), 0);
    core::G().PrefissoStagione.clear();
}

TEST_F(RegistraCaparraTest, LaysOutTheTermsAndRebuildsThemTheSame) {
    Prenotazione("T1");
    Termini("T1", 2, ",R0,A-30,", ",30%,70%,");
    deposits::RegistraCaparra(1, 7, 1000);
    // R0 is the registration day itself; 30 days before 15/03/2025 is 13/02/2025, as February has
    // 28 days.
    const std::vector<std::pair<std::string, Currency>> attese{{"20250110", 300}, {"20250213", 700}};
    EXPECT_EQ(Rate(), attese);
    auto righe = data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione");
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0]["CodiceCliente"], db::Value(0));
    EXPECT_EQ(righe[0]["NumeroConto"], db::Value(1));
    EXPECT_EQ(righe[0]["NumeroCamera"], db::Value(" "));
    EXPECT_EQ(righe[0]["DataRicevimento"], db::Value(" "));
    EXPECT_EQ(righe[0]["TipoPagamento"], db::Value(" "));
    EXPECT_EQ(righe[0]["ImportoRicevuto"].AsCurrency(), Currency(0));

    // Rows with nothing received are replaced, not added to; otherwise this call would leave four
    // rows.
    deposits::RegistraCaparra(1, 7, 1000);
    EXPECT_EQ(Rate(), attese) << "a second save rebuilds the same rows";
}

// A percentage is rounded down to a whole amount: 30% of 1000,50 is 300,15 and gives 300. A sum
// without a percent sign keeps its decimals and ignores the price, so 12.5 stays 12,50 even at
// price 0.
TEST_F(RegistraCaparraTest, AmountsOfTheEntries) {
    struct Caso {
        std::string valore;
        Currency prezzo, atteso;
    } casi[] = {
        {",30%,", Currency::FromRaw(10005000), 300},  // 1000,50: rounded down
        {",33.3%,", 1000, 333},                       // exact decimals, not single precision
        {",150,", 5000, 150},                         // a fixed sum whatever the price
        {",12.5,", 0, Currency::FromRaw(125000)},
    };
    for (const auto& c : casi) {
        // A row left by the previous case would give booking 7 two headers or two sets of terms.
        for (const char* t : {"Scheda_Prenotazione", "Camere_Prenotazione", "ScadCaparre", "Caparre_Prenotazione"})
            db::OpenDatabase(std::string(t) + ".mdb").Execute("DELETE FROM " + std::string(t));
        Prenotazione("T1");
        Termini("T1", 1, ",R0,", c.valore);
        deposits::RegistraCaparra(1, 7, c.prezzo);
        const auto r = Rate();
        ASSERT_EQ(r.size(), 1u) << c.valore;
        EXPECT_EQ(r[0].second, c.atteso) << c.valore;
    }
}

// Shares rounded down one by one must not leave the schedule short of the
// price: when they make up the whole of it, the last one takes the rest.
TEST_F(RegistraCaparraTest, SharesOfTheWholePriceAddUpToIt) {
    using Rate_ = std::vector<Currency>;
    // At 516, 30% is 154,80 and gives 154; 70% alone would give 361, but the shares make 100%, so
    // the last takes 516 - 154 = 362. With 30% and 60% no rest is handed out, and 309,60 gives
    // 309.
    struct Caso {
        std::string valore;
        Currency prezzo;
        Rate_ attese;
    } casi[] = {
        {",30%,70%,", 516, {154, 362}},
        {",30%,70%,", Currency::FromRaw(10005000), {300, Currency::FromRaw(7005000)}},
        {",33.3%,33.3%,33.4%,", 1001, {333, 333, 335}},
        {",30%,60%,", 516, {154, 309}},   // not the whole price: each share rounded down
        {",30%,100,70%,", 516, {154, 100, 362}},  // a fixed sum beside the shares stays as it is
    };
    for (const auto& c : casi) {
        for (const char* t : {"Scheda_Prenotazione", "Camere_Prenotazione", "ScadCaparre", "Caparre_Prenotazione"})
            db::OpenDatabase(std::string(t) + ".mdb").Execute("DELETE FROM " + std::string(t));
        Prenotazione("T1", "20250110", "20250315");
        const int n = static_cast<int>(c.attese.size());
        // The entries fall on 10/01, 13/02 and 14/03, all different, so none are merged and Rate
        // returns one amount per share.
        Termini("T1", n, n == 2 ? ",R0,A-30," : ",R0,A-30,A-1,", c.valore);
        deposits::RegistraCaparra(1, 7, c.prezzo);
        Rate_ importi;
        for (const auto& r : Rate()) importi.push_back(r.second);
        EXPECT_EQ(importi, c.attese) << c.valore << " of " << c.prezzo.Raw();
    }
}

TEST_F(RegistraCaparraTest, DueDatesFromEachBase) {
    Prenotazione("T1", "20250110", "20250301");
    // The values are fixed sums from 1 to 5, so each amount tells which entry produced the row.
    // The 4 of X3 must be missing, and the rows stay in the order of the entries, not of the
    // dates.
    Termini("T1", 5, ",R-15,A-1,P2,X3,A0.5,", ",1,2,3,4,5,");
    deposits::RegistraCaparra(1, 7, 0);
    // X has no base date and is skipped; A0.5 rounds to A0 (halves to even).
    const std::vector<std::pair<std::string, Currency>> attese{
        {"20241226", 1}, {"20250228", 2}, {"20250322", 3}, {"20250301", 5}};
    EXPECT_EQ(Rate(), attese);
}

// Entries falling on one date make one instalment of their sum: a booking
// saved on the day its second due date falls asks for the whole price then.
TEST_F(RegistraCaparraTest, EntriesOnOneDueDateMakeOneInstalmentOfTheirSum) {
    // In the last case 1001 gives 300 and 500, which share 13/02/2025 and make 800; the closing
    // 20% takes the rest, 201 instead of 200. Rounding therefore comes before merging.
    struct Caso {
        std::string registrata, tipo, valore;
        Currency prezzo;
        std::vector<std::pair<std::string, Currency>> attese;
    } casi[] = {
        {"20250315", ",R0,A0,", ",100,200,", 0, {{"20250315", 300}}},
        {"20250213", ",R0,A-30,", ",30%,70%,", 258, {{"20250213", 258}}},
        {"20250213", ",R0,A-30,P0,", ",30%,50%,20%,", 1001, {{"20250213", 800}, {"20250320", 201}}},
    };
    for (const auto& c : casi) {
        for (const char* t : {"Scheda_Prenotazione", "Camere_Prenotazione", "ScadCaparre", "Caparre_Prenotazione"})
            db::OpenDatabase(std::string(t) + ".mdb").Execute("DELETE FROM " + std::string(t));
        Prenotazione("T1", c.registrata, "20250315");
        // A list with outer commas has one comma more than it has entries: ",R0,A0," has three
        // commas and two entries.
        Termini("T1", static_cast<int>(std::count(c.tipo.begin(), c.tipo.end(), ',')) - 1, c.tipo, c.valore);
        deposits::RegistraCaparra(1, 7, c.prezzo);
        EXPECT_EQ(Rate(), c.attese) << c.tipo << " " << c.valore;
    }
}

// After receipts and a new price the outstanding instalments ask for what the
// price leaves after the amounts received: each date its share less what was
// received on it, the last the rest, none below zero. Received rows stay.
TEST_F(RegistraCaparraTest, OutstandingInstalmentsTakeWhatThePriceLeavesAfterTheReceipts) {
    struct Riga {
        std::string scadenza;
        int importo, ricevuto;
        bool operator==(const Riga&) const = default;
    };
    // What is received beyond a share lowers the later ones: at price 1000 with 400 received on
    // the first date, the share of 300 is covered and the last date asks for 700 - 100 = 600. With
    // 1200 received nothing is outstanding, and no row of zero is written.
    struct Caso {
        const char* nome;
        std::vector<Riga> prima;
        int prezzo;
        std::vector<Riga> dopo;  // received rows first, in stored order
    } casi[] = {
        {"part of the first received, the rest and a hand-made row outstanding",
         {{"20250110", 300, 100}, {"20250110", 200, 0}, {"20250201", 50, 0}}, 2000,
         {{"20250110", 300, 100}, {"20250110", 500, 0}, {"20250213", 1400, 0}}},
        {"50 of 77 received, re-priced at 516",
         {{"20250110", 77, 50}, {"20250110", 27, 0}, {"20250213", 181, 0}}, 516,
         {{"20250110", 77, 50}, {"20250110", 104, 0}, {"20250213", 362, 0}}},
        {"more than the first share received", {{"20250110", 400, 400}}, 1000,
         {{"20250110", 400, 400}, {"20250213", 600, 0}}},
        {"received on a date of no entry", {{"20250120", 100, 100}}, 1000,
         {{"20250120", 100, 100}, {"20250110", 300, 0}, {"20250213", 600, 0}}},
        {"more than the price received", {{"20250213", 1200, 1200}}, 1000, {{"20250213", 1200, 1200}}},
        {"the whole first share received, re-priced lower", {{"20250110", 300, 300}}, 500,
         {{"20250110", 300, 300}, {"20250213", 200, 0}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"Scheda_Prenotazione", "Camere_Prenotazione", "ScadCaparre", "Caparre_Prenotazione"})
            db::OpenDatabase(std::string(t) + ".mdb").Execute("DELETE FROM " + std::string(t));
        Prenotazione("T1");
        Termini("T1", 2, ",R0,A-30,", ",30%,70%,");
        for (const Riga& r : c.prima) Ricevuta(r.scadenza, r.importo, r.ricevuto);
        deposits::RegistraCaparra(1, 7, c.prezzo);
        std::vector<Riga> dopo;
        Currency ricevuto(0), dovuto(0);
        for (auto& row : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "NumeroPrenotazione = 7")) {
            const Currency importo = row["Importo"].AsCurrency(), incassato = row["ImportoRicevuto"].AsCurrency();
            dopo.push_back({row["DataScadenza"].AsString(), static_cast<int>(importo.Raw() / Currency::Scale),
                            static_cast<int>(incassato.Raw() / Currency::Scale)});
            // A part-paid row counts only for what came in; its unpaid part is already in the
            // outstanding row of the same date. In the first case 100 + 500 + 1400 makes 2000.
            if (incassato == 0)
                dovuto = dovuto + importo;
            else
                ricevuto = ricevuto + incassato;
        }
        EXPECT_EQ(dopo, c.dopo);
        // Receipts above the price cannot add up to it, so the sum is checked only up to that
        // point.
        if (ricevuto <= Currency(c.prezzo)) {
            EXPECT_EQ(ricevuto + dovuto, Currency(c.prezzo));
        }
    }
}

TEST_F(RegistraCaparraTest, NoTermsOrUnknownTermsChangeNothing) {
    // A blank code stands for a booking without terms, while ZZ matches no stored terms, since
    // only T1 exists.
    for (const std::string codice : {" ", "ZZ"}) {
        for (const char* t : {"Scheda_Prenotazione", "Camere_Prenotazione", "ScadCaparre", "Caparre_Prenotazione"})
            db::OpenDatabase(std::string(t) + ".mdb").Execute("DELETE FROM " + std::string(t));
        Prenotazione(codice);
        Termini("T1", 1, ",R0,", ",100,");
        // Nothing is received on this row, so a layout that went ahead would replace it; finding
        // it unchanged proves the call stopped before touching the schedule.
        data.add("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"CodiceCliente", 0},
                  {"DataScadenza", "20250201"}, {"Importo", 50}, {"ImportoRicevuto", 0}});
        deposits::RegistraCaparra(1, 7, 1000);
        EXPECT_EQ(Rate(), (std::vector<std::pair<std::string, Currency>>{{"20250201", 50}})) << codice;
    }
}

TEST_F(RegistraCaparraTest, NullCountAndOtherBookingsAreHarmless) {
    Prenotazione("T1");
    // NScadenze and Valore are left out on purpose: terms without a count must give no instalments
    // and raise no error.
    data.add("ScadCaparre.mdb", "ScadCaparre", {{"NumeroHotel", 1}, {"Sigla", "T1"}, {"Tipo", ",R0,"}});
    data.add("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
             {{"NumeroHotel", 2}, {"NumeroPrenotazione", 7}, {"DataScadenza", "20250201"}, {"Importo", 50},
              {"ImportoRicevuto", 0}});
    EXPECT_EQ(ErrorNumber([] { deposits::RegistraCaparra(1, 7, 1000); }), 0);
    EXPECT_TRUE(Rate().empty());
    // The other hotel's booking has the same number, so this row would be lost if the old
    // instalments were deleted by booking number alone.
    EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "NumeroHotel = 2"), 1);
}

}  // namespace
