// Pricing a quote night by night: price lists from calendars, charge items,
// the quote's own composition with its package rhythm, special offers and
// selling prices by occupancy.
#include "quotes/righe_preventivo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/copia_programma.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"

using core::G;
using quotes::TestataPreventivo;
using text::Currency;

namespace {

// Pricing reads the hotel from the globals, so the rows the helpers add carry NumeroHotel 1 to
// match what the constructor sets. A test that changed the hotel number would no longer find its
// own rows.
class PrezziPreventivo : public ::testing::Test {
protected:
    // The reset has to come before NumeroHotel is set, or it would wipe it. Station 1 with copy 0
    // is the identity behind the argument-free NumeroDiLavoro() used by the composition test,
    // where the numbers for (2, 0) and (1, 1) stand for other working copies. data_ is a member,
    // so it is already built when this body runs.
    PrezziPreventivo() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        G().NumeroHotel = 1;
    }
    // The body of a destructor runs before members are destroyed, so the globals are reset while
    // data_ still exists.
    ~PrezziPreventivo() override { core::ResetGlobals(); }

    // `listino` is a db::Value rather than text so that a test can store a null code as well as a
    // blank one; the two are priced differently.
    void Giorno(const char* cal, const char* data, db::Value listino) {
        data_.add("Calendari.mdb", "Calendari",
                  {{"NumeroHotel", 1}, {"Sigla", cal}, {"Data", data}, {"SiglaTariffario", listino}});
    }
    void Prezzo(const char* listino, int voce, const char* descr, double importo) {
        data_.add("Tariffari.mdb", "Tariffari",
                  {{"NumeroHotel", 1}, {"Sigla", listino}, {"CodiceVoce", voce}, {"Descrizione", descr},
                   {"Importo", Currency::FromDouble(importo)}});
    }
    // The stored Quantita of 3 must not reach the lines: the tests expect quantity 1 and the
    // single price, 85,00 and not 255,00. Only the quote's own composition multiplies by its
    // quantity.
    void VoceArr(const char* arr, int voce) {
        data_.add("Arrangiamenti.mdb", "Arrangiamenti",
                  {{"NumeroHotel", 1}, {"Sigla", arr}, {"CodiceVoce", voce}, {"Quantita", 3.0}});
    }
    // The price used when a night has neither a price list nor a selling price. These amounts are
    // written in the plain form ("85.5", "70"), those from a price list in the Italian form
    // ("85,50").
    void VoceFattura(int codice, const char* descr, double importo) {
        data_.add("VociFattura.mdb", "VociFattura",
                  {{"NumeroHotel", 1}, {"Codice", codice}, {"Descrizione", descr},
                   {"Importo", Currency::FromDouble(importo)}});
    }
    // DataFine is fixed at 2 May 2025, yet the window tests expect discounts on later nights, such
    // as 12 May. The window therefore depends on DataInizio, `dopo` and `per`, not on the end
    // date.
    void Offerta(const char* sigla, const char* inizio, int dopo, int per, double sconto) {
        data_.add("OfferteSpeciali.mdb", "OfferteSpeciali",
                  {{"NumeroHotel", 1}, {"Sigla", sigla}, {"DataInizio", inizio}, {"DataFine", "20250502"},
                   {"DopoTotGiorni", dopo}, {"PerNumeroGiorni", per}, {"ScontoApplicato", sconto}});
    }
    // Leaves the nights, calendar, price list and offer boxes empty, so each test chooses its own
    // price source. With none chosen, a night falls through to selling prices and then to charge
    // items.
    static TestataPreventivo Testata(const char* dal, const char* al) {
        TestataPreventivo t;
        t.dal = dal;
        t.al = al;
        t.persone = "2";
        t.tipoCamera = "DBL";
        t.camera = "12";
        t.arrangiamento = "HB";
        return t;
    }
    // The default instant is a day on which no test has a night, so the "from this hour on" rule
    // stays out of play and results do not depend on the system clock.
    std::vector<std::string> Prezza(const TestataPreventivo& t, quotes::Istante adesso = {"20000101", 0}) {
        std::vector<std::string> righe;
        quotes::CaricaTabellaPreventivo(t, righe, adesso);
        return righe;
    }
    // Adds up what ImportoRiga reads back from the text, so it can total a stay that mixes lines
    // in the Italian and the plain form.
    static Currency Totale(const std::vector<std::string>& righe) {
        Currency c{};
        for (const auto& r : righe) c += quotes::ImportoRiga(r);
        return c;
    }
    // Takes a 1-based start and a length, not an end column: the amount in columns 35-42 is Col(r,
    // 35, 8).
    static std::string Col(const std::string& r, int da, int n) { return text::Mid(r, da, n); }
    TestDataFolder data_;
};

// The calendar chooses the price list separately for each night, so the price changes in mid-stay
// from EST to ALTA without the quote naming either list.
TEST_F(PrezziPreventivo, FiveNightsAcrossAPriceChange) {
    for (const char* d : {"20250510", "20250511"}) Giorno("CAL1", d, "EST");
    for (const char* d : {"20250512", "20250513", "20250514"}) Giorno("CAL1", d, "ALTA");
    VoceArr("HB", 1);
    VoceArr("HB", 2);
    VoceArr("BB", 3);  // another arrangement
    Prezzo("EST", 1, "MEZZA PENSIONE", 85);
    Prezzo("EST", 2, "TASSA SOGGIORNO", 2);
    Prezzo("ALTA", 1, "MEZZA PENSIONE", 110.5);
    Prezzo("ALTA", 2, "TASSA SOGGIORNO", 2);
    TestataPreventivo t = Testata("10/05/2025", "15/05/2025");
    t.calendario = "CAL1";
    const auto righe = Prezza(t);
    ASSERT_EQ(righe.size(), 10u);  // two items a night, none on the departure day

    // the first line, column by column
    const std::string attesa = std::string("10/05/2025") + " " + "MEZZA PENSIONE     " + "  1" + " " + "   85,00" + " " +
                               "       0" + "  2" + "   DBL" + "    12" + "    HB" + "  CAL1" + "      " + "      ";  // no offer
    // The price list column (79-84) is expected blank even though EST priced this night: it shows
    // the quote's own box, which is empty here, not the list found through the calendar.
    EXPECT_EQ(righe[0], attesa);
    EXPECT_EQ(Col(righe[1], 12, 19), "TASSA SOGGIORNO    ");
    EXPECT_EQ(Col(righe[1], 35, 8), "    2,00");
    // With two items a night, night n (from 0) starts at index 2n: index 2 is 11 May, index 4 is
    // 12 May, the first night on ALTA, and index 9 is the second item of the last night.
    EXPECT_EQ(Col(righe[2], 1, 10), "11/05/2025");
    EXPECT_EQ(Col(righe[4], 1, 10), "12/05/2025");
    EXPECT_EQ(Col(righe[4], 35, 8), "  110,50");
    EXPECT_EQ(Col(righe[9], 1, 10), "14/05/2025");
    // 170 for the two EST nights, 331.50 for the three ALTA nights and 10 of tax make 511.50.
    EXPECT_EQ(Totale(righe), Currency::FromDouble(2 * 85 + 3 * 110.5 + 5 * 2));
}

TEST_F(PrezziPreventivo, PriceListBoxWithoutCalendarAndTheLineOfTheExample) {
    VoceArr("HB", 1);
    Prezzo("EST", 1, "MEZZA PENSIONE", 85);
    TestataPreventivo t = Testata("10/05/2025", "11/05/2025");
    t.tariffario = "EST";
    const auto righe = Prezza(t);
    ASSERT_EQ(righe.size(), 1u);
    // Mid without a length runs to the end of the line: 39 characters from column 52, which gives
    // the full 90. Here the price list column is filled and the calendar column is blank, the
    // reverse of the previous test.
    EXPECT_EQ(text::Mid(righe[0], 52), "  2   DBL    12    HB         EST      ");
    EXPECT_EQ(righe[0].size(), 90u);
}

TEST_F(PrezziPreventivo, CodesLinesWithoutArrangementOrPrice) {
    VoceArr("HB", 1);
    VoceArr("HB", 2);
    VoceArr("HB", 3);
    Prezzo("EST", 1, "MEZZA PENSIONE", 85);
    Prezzo("EST", 2, "BEVANDE", 5);
    {   // no arrangement: one codes line a night, quantity 1, amount 0
        TestataPreventivo t = Testata("10/05/2025", "13/05/2025");
        t.tariffario = "EST";
        t.arrangiamento = "";
        const auto righe = Prezza(t);
        ASSERT_EQ(righe.size(), 3u);
        for (const auto& r : righe) {
            // The codes form fills the 19 description columns: type padded to 5, room to 4,
            // arrangement to 5 and persons right-aligned in 2, with three dashes between them. An
            // empty box keeps its width.
            EXPECT_EQ(Col(r, 12, 19), "DBL  -12  -     - 2");
            EXPECT_EQ(Col(r, 31, 3), "  1");
            // 17 characters span the amount (8), the separator and the minimum price (8), so this
            // checks both zeros at once.
            EXPECT_EQ(Col(r, 35, 17), "       0        0");
        }
    }
    {   // an item the price list does not hold: a codes line with amount 0
        TestataPreventivo t = Testata("10/05/2025", "11/05/2025");
        t.tariffario = "EST";
        const auto righe = Prezza(t);
        ASSERT_EQ(righe.size(), 3u);
        // HB holds three items and EST prices two of them. The third still gets a line, so a
        // missing price shows up in the quote instead of disappearing.
        EXPECT_EQ(Col(righe[2], 12, 19), "DBL  -12  -HB   - 2");
        EXPECT_EQ(Col(righe[2], 35, 8), "       0");
    }
    {   // an arrangement without items gives no line at all
        TestataPreventivo t = Testata("10/05/2025", "12/05/2025");
        t.tariffario = "EST";
        t.arrangiamento = "XX";
        // An unknown arrangement differs from an empty box: the empty box gives a codes line per
        // night, while a code with no items leaves nothing to price.
        EXPECT_TRUE(Prezza(t).empty());
    }
}

TEST_F(PrezziPreventivo, ADayWithoutCalendarRowIsPricedFromChargeItems) {
    Giorno("CAL1", "20250510", "EST");
    Giorno("CAL1", "20250512", "EST");
    VoceArr("HB", 1);
    Prezzo("EST", 1, "MEZZA PENSIONE", 85.5);
    VoceFattura(1, "PENSIONE LISTINO", 85.5);
    TestataPreventivo t = Testata("10/05/2025", "13/05/2025");
    t.calendario = "CAL1";
    t.tariffario = "EST";  // not consulted when a calendar is given
    const auto righe = Prezza(t);
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(Col(righe[0], 35, 8), "   85,50");
    // 11 May has no calendar row, so its line comes from the charge item, with that item's
    // description and the plain form "85.5". The nights on either side keep the calendar's price
    // list.
    EXPECT_EQ(Col(righe[1], 12, 19), "PENSIONE LISTINO   ");
    EXPECT_EQ(Col(righe[1], 35, 8), "    85.5");
    EXPECT_EQ(Col(righe[2], 35, 8), "   85,50");
    EXPECT_EQ(Totale(righe), Currency::FromDouble(3 * 85.5));
}

TEST_F(PrezziPreventivo, StoredBlankPriceListAndNullCode) {
    Giorno("CAL1", "20250510", " ");        // a code: priced from the list " "
    Giorno("CAL1", "20250511", nullptr);    // empty: charge items
    VoceArr("HB", 1);
    VoceFattura(1, "PENSIONE", 70);
    TestataPreventivo t = Testata("10/05/2025", "12/05/2025");
    t.calendario = "CAL1";
    const auto righe = Prezza(t);
    ASSERT_EQ(righe.size(), 2u);
    // A stored blank counts as a list code. That list has no price for item 1, so the night gets a
    // codes line with 0 and does not fall back to the charge item's 70, as the null code of the
    // next night does.
    EXPECT_EQ(Col(righe[0], 35, 8), "       0");
    EXPECT_EQ(Col(righe[1], 35, 8), "      70");
}

TEST_F(PrezziPreventivo, DatesOfTheRun) {
    // `giorni` holds the nights expected, in order. It is empty when departure is not after
    // arrival or when either date is invalid, such as 31/02/2025.
    struct Caso { const char* dal; const char* al; std::vector<std::string> giorni; };
    const Caso casi[] = {
        {"10/05/2025", "10/05/2025", {}},
        {"10/05/2025", "08/05/2025", {}},
        {"xx/05/2025", "12/05/2025", {}},
        {"10/05/2025", "31/02/2025", {}},
        {"27/02/2024", "02/03/2024", {"27/02/2024", "28/02/2024", "29/02/2024", "01/03/2024"}},
        {"30/12/2024", "02/01/2025", {"30/12/2024", "31/12/2024", "01/01/2025"}},
    };
    for (const Caso& c : casi) {
        TestataPreventivo t = Testata(c.dal, c.al);
        t.tariffario = "EST";
        t.arrangiamento = "";
        std::vector<std::string> giorni;
        // With the arrangement box empty each night gives exactly one line, so the first ten
        // characters of the lines are the list of nights priced.
        for (const auto& r : Prezza(t)) giorni.push_back(text::Left(r, 10));
        EXPECT_EQ(giorni, c.giorni) << c.dal << " - " << c.al;
    }
}

TEST_F(PrezziPreventivo, ASecondRunAppends) {
    TestataPreventivo t = Testata("10/05/2025", "12/05/2025");
    t.tariffario = "EST";
    t.arrangiamento = "";
    std::vector<std::string> righe{"esistente"};
    quotes::CaricaTabellaPreventivo(t, righe, {"20000101", 0});
    t.tipoCamera = "SGL";
    quotes::CaricaTabellaPreventivo(t, righe, {"20000101", 0});
    // One existing line plus two nights for each run; index 3 is therefore the first line of the
    // second run.
    ASSERT_EQ(righe.size(), 5u);
    EXPECT_EQ(righe[0], "esistente");
    EXPECT_EQ(Col(righe[3], 12, 3), "SGL");
}

TEST_F(PrezziPreventivo, OwnCompositionWithPackageRhythm) {
    G().CodiceAssistenza = "AM";
    G().NumeroPreventivo = 0;  // a new quote: the rows under this copy's working number
    // The rows carry the code "ZZ" while the quote asks for "HB". They must apply all the same,
    // because the quote's own composition is found by quote number and not by arrangement code.
    auto comp = [&](int preventivo, int voce, double q, int pacchetto) {
        data_.add("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
                  {{"NumeroHotel", 1}, {"Preventivo", preventivo}, {"NumeroPrenotazione", 0}, {"CodiceCliente", 0},
                   {"Sigla", "ZZ"}, {"CodiceVoce", voce}, {"Quantita", q}, {"Pacchetto", pacchetto}});
    };
    // Rhythm 0 charges the spa only on 10 May, the night that shares the first night's day of the
    // month; rhythm 1 charges two dinners on each of the four nights. That makes two lines on the
    // first night and one on each of the other three.
    comp(core::NumeroDiLavoro(), 1, 1, 0);
    comp(core::NumeroDiLavoro(), 2, 2, 1);
    comp(9, 3, 1, 1);                          // another quote
    comp(core::NumeroDiLavoro(2, 0), 3, 1, 1);  // another workstation's unsaved quote
    comp(core::NumeroDiLavoro(1, 1), 3, 1, 1);  // a second copy's on this workstation
    comp(0, 3, 1, 1);                          // what an older folder kept of every unsaved quote
    VoceFattura(1, "INGRESSO SPA", 30);
    VoceFattura(2, "CENA", 25);
    VoceFattura(3, "GARAGE", 10);  // priced only were another quote's row read as this one's
    TestataPreventivo t = Testata("10/05/2025", "14/05/2025");  // any arrangement code will do
    const auto righe = Prezza(t);
    ASSERT_EQ(righe.size(), 5u);
    EXPECT_EQ(Col(righe[0], 12, 12), "INGRESSO SPA");
    EXPECT_EQ(Col(righe[1], 12, 4), "CENA");
    EXPECT_EQ(Col(righe[1], 31, 3), "  2");
    // The amount column holds quantity times price, 2 x 25, not the unit price.
    EXPECT_EQ(Col(righe[1], 35, 8), "      50");
    for (int i = 2; i < 5; ++i) EXPECT_EQ(Col(righe[i], 12, 4), "CENA");
    EXPECT_EQ(Totale(righe), Currency(30 + 4 * 50));
}

TEST_F(PrezziPreventivo, PackageDays) {
    struct Caso { long pacchetto; const char* dal; const char* notte; bool addebitato; };
    // The rhythm counts real calendar days from the first night: 3 to 10 March is 7, so it is
    // charged, and 3 to 9 March is 6, so it is not. From 28/02/2024 to 06/03/2024 is 7 only if 29
    // February is counted. Rhythm 0 comes round again the next month, on 10 February.
    const Caso casi[] = {
        {7, "03/03/2025", "20250303", true},  {7, "03/03/2025", "20250310", true},
        {7, "03/03/2025", "20250304", false}, {7, "03/03/2025", "20250309", false},
        {1, "03/03/2025", "20250307", true},  {3, "03/03/2025", "20250306", true},
        {3, "03/03/2025", "20250307", false}, {0, "10/01/2025", "20250110", true},
        {0, "10/01/2025", "20250111", false}, {0, "10/01/2025", "20250210", true},
        {7, "28/02/2024", "20240306", true},  // across 29/02
    };
    for (const Caso& c : casi)
        EXPECT_EQ(quotes::GiornoPacchetto(c.pacchetto, c.dal, c.notte), c.addebitato)
            << c.pacchetto << " " << c.dal << " " << c.notte;
}

TEST_F(PrezziPreventivo, SpecialOfferWindow) {
    Offerta("MEZZA", "20250501", 2, 3, 50);
    Offerta("NULLA", "20250501", 0, 0, 50);
    Offerta("GRATIS", "20250101", 1, 1, 100);
    struct Caso { const char* combo; const char* primo; const char* notte; double importo; double atteso; };
    // The window opens DopoTotGiorni days after the later of the first night and DataInizio, and
    // lasts PerNumeroGiorni days. For MEZZA (2, 3) a stay from 10 May is discounted on 12, 13 and
    // 14 May; a stay from 28 April counts from 1 May, giving 3, 4 and 5 May. With a length of 0,
    // as in NULLA, no day is discounted.
    const Caso casi[] = {
        {"MEZZA  Mezzo prezzo", "20250510", "20250511", 80, 80},
        {"MEZZA  Mezzo prezzo", "20250510", "20250512", 80, 40},
        {"MEZZA  Mezzo prezzo", "20250510", "20250514", 80, 40},
        {"MEZZA  Mezzo prezzo", "20250510", "20250515", 80, 80},
        {"MEZZA", "20250428", "20250430", 80, 80},   // before the offer starts
        {"MEZZA", "20250428", "20250502", 80, 80},
        {"MEZZA", "20250428", "20250503", 80, 40},
        {"MEZZA", "20250428", "20250505", 80, 40},
        {"MEZZA", "20250428", "20250506", 80, 80},
        {"MEZZA", "20250428", "20250601", 80, 80},
        {"NULLA", "20250510", "20250510", 80, 80},
        {"GRATIS", "20250510", "20250511", 80, 0},   // a free night
        {"GRATIS", "20250510", "20250512", 80, 80},
        {"GRATIS", "20250510", "20250511", 0, 0},
        {" ", "20250510", "20250512", 80, 80},
        {"BOH", "20250510", "20250512", 80, 80},
        {"MEZZA", "20250510", "20250513", 85.55, 42.775},
        {"MEZZA", "20250510", "20250513", 0.0001, 0.0001},  // half of the smallest amount rounds away from 0
    };
    for (const Caso& c : casi) {
        // Only the first six characters name the offer, so "MEZZA  Mezzo prezzo" and "MEZZA" find
        // the same row. A blank or unknown code must leave the amount unchanged.
        const auto o = quotes::LeggiOfferta(c.combo, c.primo);
        EXPECT_EQ(quotes::ScontoOfferta(o, Currency::FromDouble(c.importo), c.notte), Currency::FromDouble(c.atteso))
            << c.combo << " " << c.primo << " " << c.notte;
    }
}

TEST_F(PrezziPreventivo, AFreeNightInAStay) {
    Offerta("GRATIS", "20250101", 2, 1, 100);
    VoceArr("HB", 1);
    Prezzo("EST", 1, "MEZZA PENSIONE", 85);
    TestataPreventivo t = Testata("10/05/2025", "14/05/2025");
    t.tariffario = "EST";
    t.offerta = "GRATIS Notte gratis";
    const auto righe = Prezza(t);
    ASSERT_EQ(righe.size(), 4u);
    // Two days after 10 May is 12 May, the third line. A night made free by the offer keeps its
    // line and the price list form "0,00", unlike the bare "0" of an item without a price.
    EXPECT_EQ(Col(righe[2], 35, 8), "    0,00");
    EXPECT_EQ(Col(righe[3], 35, 8), "   85,00");
    EXPECT_EQ(Totale(righe), Currency(3 * 85));
}

TEST_F(PrezziPreventivo, LongAmountsAreCutToTheirColumn) {
    VoceArr("HB", 1);
    Prezzo("EST", 1, "SUITE", 12345.67);
    VoceFattura(1, "SUITE", 123456.789);
    TestataPreventivo t = Testata("10/05/2025", "11/05/2025");
    t.tariffario = "EST";
    // "12.345,67" needs nine characters. The cut drops the last one, so the columns that follow
    // keep their positions at the cost of a decimal.
    EXPECT_EQ(Col(Prezza(t)[0], 35, 8), "12.345,6");
    t.tariffario = "";
    EXPECT_EQ(Col(Prezza(t)[0], 35, 8), " 123456.");  // the sign position counts in the 8
}

// Tests selling prices mostly by calling PrezziVenditaGiorno directly, so no calendar or price
// list can take the night first. Only the last test goes through the whole run.
class PrezziVendita : public PrezziPreventivo {
protected:
    // `soglia` goes into this table's Occupazione column, a limit for the row. Occupato writes a
    // column of the same name in another table, the occupancy the limit is compared with. The room
    // is fixed at "12", and the default date is the night that Prezzi asks for.
    void Riga(const char* tipo, const char* arr, int persone, int notti, double soglia, int dopoOre, double base,
              double minimo, const char* data = "20250510") {
        data_.add("Prezzi_Vendita.mdb", "Prezzi_Vendita",
                  {{"NumeroHotel", 1}, {"DataRiferimento", data}, {"TipoCamera", tipo}, {"NumeroCamera", "12"},
                   {"Arrangiamento", arr}, {"NumeroPersone", persone}, {"NumeroNotti", notti},
                   {"Occupazione", soglia}, {"DopoOre", dopoOre}, {"PrezzoBase", Currency::FromDouble(base)},
                   {"PrezzoMinimo", Currency::FromDouble(minimo)}});
    }
    void Occupato(double o, const char* data = "20250510") {
        data_.add("Occupazione.mdb", "Occupazione",
                  {{"NumeroHotel", 1}, {"DataRiferimento", data}, {"Occupazione", o}});
    }
    // The base prices of the lines that night's rows give the quote.
    std::vector<std::string> Prezzi(TestataPreventivo t, quotes::Istante adesso = {"20000101", 0}) {
        std::vector<std::string> righe, out;
        // The night is fixed at 10 May whatever dates `t` holds, so rows added for another date do
        // not show up here.
        const bool any = quotes::PrezziVenditaGiorno(t, quotes::LeggiOfferta(t.offerta, "20250510"), "20250510",
                                                     righe, adesso);
        // The returned flag must agree with the lines, since `righe` starts empty.
        EXPECT_EQ(any, !righe.empty());
        for (const auto& r : righe) out.push_back(text::Trim(text::Mid(r, 35, 8)));
        return out;
    }
    using V = std::vector<std::string>;
};

TEST_F(PrezziVendita, WhichRowsApply) {
    Riga("DBL", "HB", 2, 7, 100, 0, 100, 60);
    Riga("SGL", "HB", 1, 0, 100, 0, 70, 50);
    TestataPreventivo t = Testata("10/05/2025", "20/05/2025");
    t.notti = "10";
    struct Caso { const char* tipo; const char* camera; const char* arr; const char* persone; const char* notti; V prezzi; };
    // An empty box accepts any row. Type, room and arrangement must match exactly, while a row's
    // persons and nights are minimums: 3 persons satisfy both rows, 1 person only the SGL row, and
    // 3 nights miss the 7 that the DBL row needs.
    const Caso casi[] = {
        {"DBL", "12", "HB", "2", "10", {"100"}},
        {"", "", "", "", "", {"100", "70"}},
        {"SGL", "", "", "", "", {"70"}},
        {"", "13", "", "", "", {}},
        {"", "", "BB", "", "", {}},
        {"", "", "", "1", "", {"70"}},
        {"", "", "", "3", "", {"100", "70"}},
        {"", "", "", "", "7", {"100", "70"}},
        {"", "", "", "", "3", {"70"}},
    };
    for (const Caso& c : casi) {
        t.tipoCamera = c.tipo;
        t.camera = c.camera;
        t.arrangiamento = c.arr;
        t.persone = c.persone;
        t.notti = c.notti;
        EXPECT_EQ(Prezzi(t), c.prezzi) << c.tipo << "|" << c.camera << "|" << c.arr << "|" << c.persone << "|" << c.notti;
    }
}

TEST_F(PrezziVendita, OccupancyThresholds) {
    Riga("DBL", "HB", 1, 0, 80, 0, 80, 0);
    Riga("DBL", "HB", 1, 0, 90, 0, 90, 0);
    Riga("DBL", "HB", 1, 0, 100, 0, 100, 0);
    TestataPreventivo t = Testata("10/05/2025", "11/05/2025");
    EXPECT_EQ(Prezzi(t), (V{"80", "90", "100"}));  // no occupancy row
    Occupato(85);
    // At 85 the row limited to 80 drops out and those for 90 and 100 stay. Without an occupancy
    // row no threshold applied. The same rows are priced again after the insert, so the occupancy
    // must be read on each call.
    EXPECT_EQ(Prezzi(t), (V{"90", "100"}));
}

TEST_F(PrezziVendita, ZeroOccupancyNeverExcludes) {
    Riga("DBL", "HB", 1, 0, 0, 0, 80, 0);
    Occupato(0);
    // Occupancy and threshold are both 0 here. A comparison that dropped a row as soon as the
    // occupancy reached its threshold would lose this one.
    EXPECT_EQ(Prezzi(Testata("10/05/2025", "11/05/2025")), (V{"80"}));
}

TEST_F(PrezziVendita, FromThisHourOnToday) {
    Riga("DBL", "HB", 1, 0, 100, 14, 80, 0);
    const TestataPreventivo t = Testata("10/05/2025", "11/05/2025");
    // The hour counts only when the night is today: at 9 the row from 14 is left out, and at 14 it
    // applies, the limit being included. Seen from the day before, the hour is ignored.
    EXPECT_EQ(Prezzi(t, {"20250510", 9}), V{});
    EXPECT_EQ(Prezzi(t, {"20250510", 14}), (V{"80"}));
    EXPECT_EQ(Prezzi(t, {"20250509", 9}), (V{"80"}));
}

TEST_F(PrezziVendita, TheLineWithOfferAndMinimum) {
    Riga("DBL", "HB", 2, 0, 100, 0, 85.5, 60);
    // Starting after 0 days and lasting 400, the offer covers the first night itself.
    Offerta("DIECI", "20250101", 0, 400, 10);
    TestataPreventivo t = Testata("10/05/2025", "11/05/2025");
    t.offerta = "DIECI";
    std::vector<std::string> righe;
    ASSERT_TRUE(quotes::PrezziVenditaGiorno(t, quotes::LeggiOfferta(t.offerta, "20250510"), "20250510", righe,
                                            {"20000101", 0}));
    ASSERT_EQ(righe.size(), 1u);
    // The offer lowers the base price, 85.50 less 10% = 76.95, but not the minimum, which stays
    // 60. The line stops at column 51, without the persons and code columns.
    EXPECT_EQ(righe[0], "10/05/2025 DBL  -12  -HB   - 2  1    76.95       60");
}

// Shows the order of the sources for a night: the calendar's price list, then selling prices, then
// charge items. 11 May has both a list and a selling price, and the list wins.
TEST_F(PrezziVendita, UsedOnlyForNightsWithoutAPriceList) {
    Riga("DBL", "HB", 1, 0, 100, 0, 99, 0, "20250510");
    Riga("DBL", "HB", 1, 0, 100, 0, 99, 0, "20250511");
    Giorno("CAL1", "20250511", "EST");
    VoceArr("HB", 1);
    Prezzo("EST", 1, "MEZZA PENSIONE", 85);
    VoceFattura(1, "PENSIONE", 70);
    TestataPreventivo t = Testata("10/05/2025", "13/05/2025");
    t.calendario = "CAL1";
    const auto righe = Prezza(t);
    ASSERT_EQ(righe.size(), 3u);
    // The length tells the source: 51 characters for a selling-price line, 90 for the others.
    EXPECT_EQ(righe[0].size(), 51u);
    EXPECT_EQ(text::Trim(Col(righe[0], 35, 8)), "99");    // selling price
    EXPECT_EQ(text::Trim(Col(righe[1], 35, 8)), "85,00"); // price list of the calendar
    EXPECT_EQ(text::Trim(Col(righe[2], 35, 8)), "70");    // no row: charge items
}

}  // namespace
