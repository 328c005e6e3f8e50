/*
 * Runs the availability prints against small room and counter tables and compares the report file,
 * line by line, with text built here on its own. The helpers make the 132-character lines, and the
 * fixtures fill the tables, answer the dialogs and read the file back. Counters are entered by day
 * of the month, while expected figures are keyed by column, 1 to 20, so a test must convert
 * between the two. The option letters in the globals and the Yes/No answer decide how the figures
 * are reckoned. The last two tests drive the print menu itself, one of them with two processes
 * that signal each other through pipes.
 */
#include "availability/stampe.h"

#include "availability/aperture.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/avvio.h"
#include "core/globals.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "printing/conversione.h"
#include "testsupport/postazione.h"
#include "testsupport/processes.h"
#include "testsupport/test_data_folder.h"

namespace {

using Celle = std::vector<std::string>;

// A box line put together cell by cell: 5, 4 and twenty cells of 5.
std::string Box(char sx, char fill, char x, char dx) {
    // The width is 1 + 5 + 1 + 4 + 20 * 6 + 1 = 132. Corpo comes to the same width, so crossings
    // and cell borders fall in the same columns.
    std::string r(1, sx);
    r += std::string(5, fill) + x + std::string(4, fill);
    for (int d = 0; d < 20; ++d) r += x + std::string(5, fill);
    return r + dx;
}
const std::string kTop = Box('\xDA', '\xC4', '\xC2', '\xBF');
const std::string kSep = Box('\xC3', '\xC4', '\xC5', '\xB4');
const std::string kBottom = Box('\xC0', '\xC4', '\xC1', '\xD9');

// A body line from the texts of its 22 cells, each already of its width.
std::string Corpo(const std::string& tipo, const std::string& uso, const Celle& giorni) {
    // Nothing is padded or cut here: a `tipo` that is not five characters, a `uso` that is not
    // four or a day that is not five would shift the borders after it.
    std::string r = "\xB3" + tipo + "\xB3" + uso;
    for (const auto& g : giorni) r += "\xB3" + g;
    return r + "\xB3";
}
// Twenty figures, right-aligned in five: `base` everywhere but the days given.
Celle Valori(long base, std::map<int, long> eccezioni = {}) {
    // The keys are columns of the chart, not dates: with the usual period, key 1 is 10/03 and key
    // 3 is 12/03. A figure may have at most five characters, sign included, because the pad length
    // is unsigned and would wrap on a longer one.
    Celle c;
    for (int d = 1; d <= 20; ++d) {
        std::string n = std::to_string(eccezioni.count(d) ? eccezioni[d] : base);
        c.push_back(std::string(5 - n.size(), ' ') + n);
    }
    return c;
}
// A counter field: 31 slots of five, the days given hold their number.
std::string Slots(std::map<int, int> valori) {
    // Here the keys are days of the month, so {10, 2} in a March row is the figure expected at
    // column 1 by Valori. The result has 31 * 5 = 155 characters whatever the month's length, and
    // day g starts at offset (g - 1) * 5.
    std::string s;
    for (int g = 1; g <= 31; ++g) {
        std::string n = valori.count(g) ? std::to_string(valori[g]) : "0";
        s += std::string(5 - n.size(), ' ') + n;
    }
    return s;
}

// Twenty days, both ends included, each text exactly one five-character cell wide.
const Celle kDate10Marzo = [] {
    Celle c;
    for (int g = 10; g <= 29; ++g) c.push_back(std::to_string(g) + "/03");
    return c;
}();
const Celle kSettimana10Marzo = [] {
    const char* nomi[] = {"Luned", "Marte", "Merco", "Giove", "Vener", "Sabat", "Domen"};
    Celle c;
    for (int i = 0; i < 20; ++i) c.push_back(nomi[i % 7]);  // 10/03/2025 is a Monday
    return c;
}();
// The hotel name fills a field of 40: the 14 characters of "Hotel Miramare" and 26 blanks. Date
// and time come from the fixture's fixed clock, and the whole line is 132 characters.
const std::string kTitolo = "08/03/2025           STAMPA DISPONIBILITA' Hotel Miramare" + std::string(26, ' ') +
                            " Dal 10/03/2025 al 29/03/2025" + std::string(15, ' ') + "14:05";

class Stampe : public ::testing::Test {
protected:
    // `data` is a member, so its folder exists before this body runs. The workstation number 3 is
    // the one in the report's name, "fd3", and the fixed time shows in the title line and in the
    // name of the dated copy.
    Stampe() {
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        files::SetFixedNow(files::DateTime{2025, 3, 8, 14, 5, 0});
    }
    // Clock and globals belong to the process, not to the fixture: left as they are, the fixed
    // time and a test's option letters would carry over into the next test.
    ~Stampe() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    // `tipologia` decides whether the type is printed: "C" rows appear in the reports, "S" rows do
    // not. `quantita` is the figure from which free rooms are counted down.
    void Tipo(int hotel, const std::string& sigla, const std::string& tipologia, int quantita) {
        data.add("TipiCamere.mdb", "TipiCamere",
                 {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"Descrizione", " "}, {"Tipologia", tipologia},
                  {"Quantita", quantita}});
    }
    // `amt` is year, month and type code run together, as in "202503DBL", so a period over two
    // months needs a row for each. "Libere" is stored as zeros on purpose: the expected free
    // figures come from Quantita less the taken rooms, and a print that read the stored field
    // would fail.
    void Contatori(int hotel, const std::string& amt, std::map<int, int> occ, std::map<int, int> con = {},
                   std::map<int, int> opz = {}, std::map<int, int> all = {}) {
        data.add("Disponibilita.mdb", "DisponibilitàTipi",
                 {{"NumeroHotel", hotel}, {"AMT", amt}, {"Libere", Slots({})}, {"Occupate", Slots(occ)},
                  {"Confermate", Slots(con)}, {"Opzionate", Slots(opz)}, {"Allotment", Slots(all)}});
    }
    // `periodo` is the day before the first column: "09/03/2025" gives 10/03 to 29/03. `risposta`
    // matters only for the free-room print, since the detailed one asks nothing. The default name
    // has blanks at both ends, which the title must not show.
    std::vector<std::string> Stampa(bool dettagliata, int risposta = forms::vbYes,
                                    const std::string& periodo = "09/03/2025",
                                    const std::string& nome = " Hotel Miramare ") {
        db::Database t = db::OpenDatabase("TipiCamere.mdb");
        db::Database d = db::OpenDatabase("Disponibilita.mdb");
        db::Recordset tipi = t.OpenRecordset("TipiCamere");
        db::Recordset cont = d.OpenRecordset("DisponibilitàTipi");
        forms::HeadlessDriver ui;
        if (dettagliata) {
            ui.expectDialog("MenuStampa");  // no printer row: it closes at once
            availability::StampaDisponibilita(periodo, tipi, cont, nome);
        } else {
            // The question is expected before the menu, the order in which the free-room print
            // raises them.
            ui.expectMsgBox("Stampa Camere Libere?", "Stampa Disponibilità", risposta, forms::vbQuestion);
            ui.expectDialog("MenuStampa");
            availability::StampaCamereLibere(periodo, tipi, cont, nome);
        }
        ui.verifyAllExpectationsMet();
        auto bytes = files::ReadAll("fd3");
        EXPECT_TRUE(bytes.has_value());
        std::vector<std::string> righe;
        size_t p = 0;
        // `p` ends just past the last CR LF. Text after it would not be collected as a line, and
        // the comparison with the file's size below is what reveals it.
        for (size_t q; (q = bytes->find("\r\n", p)) != std::string::npos; p = q + 2) righe.push_back(bytes->substr(p, q - p));
        EXPECT_EQ(p, bytes->size()) << "every line ends with CR LF";
        return righe;
    }
    // The title is fixed, so these six lines suit only the default period and hotel name.
    std::vector<std::string> Intestazione(bool conUso) {
        return {kTitolo,
                kTop,
                Corpo("     ", "DATA", kDate10Marzo),
                kSep,
                Corpo("TIPO ", conUso ? "USO " : "    ", kSettimana10Marzo),
                kSep};
    }
    TestDataFolder data;
};

TEST_F(Stampe, DetailedPrintGivesFiveFiguresPerTypeAndTheFreeTotals) {
    // With "Y" among the letters, options are not taken off: DBL on 10/03 has 10 - 2 - 1 - 4 = 3
    // free, and the 3 optioned rooms are only shown. The "x" beside it checks that the letter is
    // found at any position.
    core::G().CodiceAssistenza = "xY";  // optioned rooms stay free
    Tipo(1, "DBL", "C", 10);
    Tipo(1, "SUPERI", "C", 1);  // printed cut, looked up whole
    Tipo(1, "SALA", "S", 5);      // not a room
    Tipo(2, "TRP", "C", 7);       // another hotel
    Contatori(1, "202503DBL", {{10, 2}}, {{10, 1}}, {{10, 3}}, {{10, 4}});
    Contatori(1, "202503SUPERI", {{11, 2}});
    // This row has hotel 1's type code but belongs to hotel 2; if it were read, the DBL figure at
    // column 3 would drop by 9.
    Contatori(2, "202503DBL", {{12, 9}});

    std::vector<std::string> atteso = Intestazione(true);
    atteso.insert(atteso.end(), {Corpo("DBL  ", "Occ.", Valori(0, {{1, 2}})), Corpo("     ", "Con.", Valori(0, {{1, 1}})),
                                 Corpo("     ", "Opz.", Valori(0, {{1, 3}})), Corpo("     ", "All.", Valori(0, {{1, 4}})),
                                 kSep, Corpo("     ", "Lib.", Valori(10, {{1, 3}})), kSep,
                                 Corpo("SUPER", "Occ.", Valori(0, {{2, 2}})), Corpo("     ", "Con.", Valori(0)),
                                 Corpo("     ", "Opz.", Valori(0)), Corpo("     ", "All.", Valori(0)), kSep,
                                 Corpo("     ", "Lib.", Valori(1, {{2, -1}})), kSep,
                                 Corpo("TOTAL", "Lib.", Valori(11, {{1, 4}, {2, 9}})), kBottom});
    std::vector<std::string> righe = Stampa(true);
    EXPECT_EQ(righe, atteso);
    // Six heading lines, seven for each type (four counts, a rule, the free line, a rule), then
    // the total and the bottom border.
    EXPECT_EQ(righe.size(), 6u + 7 * 2 + 2);
    for (const auto& r : righe) EXPECT_EQ(r.size(), 132u);
    EXPECT_NE(righe[18].find("\xB3   -1\xB3"), std::string::npos);
}

TEST_F(Stampe, HotelWithoutRoomTypesPrintsZeroTotals) {
    Tipo(1, "SALA", "S", 5);
    std::vector<std::string> dettagliata = Intestazione(true);
    // The heading's last rule is followed directly by the total, whose second cell is blank here,
    // not "Lib." as when types are printed.
    dettagliata.insert(dettagliata.end(), {Corpo("TOTAL", "    ", Valori(0)), kBottom});
    EXPECT_EQ(Stampa(true), dettagliata);

    std::vector<std::string> libere = Intestazione(false);
    // The free-room print puts a rule before the total even with no types, so two rules stand
    // together. This second print also shows that the report file is started afresh, as the first
    // report must not remain in it.
    libere.insert(libere.end(), {kSep, Corpo("TOTAL", "    ", Valori(0)), kBottom});
    EXPECT_EQ(Stampa(false), libere);
}

TEST_F(Stampe, FreeRoomPrintShowsFreeOrTakenByTheAnswer) {
    Tipo(1, " DBL", "C", 10);  // printed as stored, looked up trimmed
    Tipo(1, "SGL", "C", 2);    // no counters: Quantita free, nothing taken
    Contatori(1, "202503DBL", {{10, 1}}, {{10, 2}}, {{10, 3}}, {{10, 4}});
    // On 10/03 DBL has 1 + 2 + 3 + 4 = 10 rooms taken out of 10. "Y" leaves out the 3 options and
    // "A" the 4 allotments, so taken rooms go from 10 to 7, 6 or, with both, 3. Free rooms are 10
    // less that figure: 0, or 7 with "YA". Lower-case letters change nothing.
    struct Caso {
        std::string opzioni;
        int risposta;
        long dbl;  // the figure of DBL on day 1
        long base; // elsewhere
        long sgl;
    } casi[] = {
        {"", forms::vbYes, 0, 10, 2},     {"YA", forms::vbYes, 7, 10, 2}, {"ya", forms::vbYes, 0, 10, 2},
        {"", forms::vbNo, 10, 0, 0},      {"Y", forms::vbNo, 7, 0, 0},    {"A", forms::vbNo, 6, 0, 0},
        {"AY", forms::vbNo, 3, 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.opzioni + " " + std::to_string(c.risposta));
        core::G().CodiceAssistenza = c.opzioni;
        std::vector<std::string> atteso = Intestazione(false);
        // The total adds SGL to both kinds of column: for Yes without letters, 10 + 2 = 12 in
        // general and 0 + 2 = 2 on the first day.
        Celle tot = Valori(c.base + c.sgl, {{1, c.dbl + c.sgl}});
        atteso.insert(atteso.end(), {Corpo(" DBL ", "    ", Valori(c.base, {{1, c.dbl}})),
                                     Corpo("SGL  ", "    ", Valori(c.sgl)), kSep, Corpo("TOTAL", "    ", tot), kBottom});
        EXPECT_EQ(Stampa(false, c.risposta), atteso);
    }
}

TEST_F(Stampe, PeriodAcrossALeapFebruaryReadsEachMonthsRow) {
    Tipo(1, "DBL", "C", 5);
    Contatori(1, "202402DBL", {{28, 1}, {29, 2}});
    Contatori(1, "202403DBL", {{1, 3}, {2, 4}});
    // Answering No prints the taken rooms, so each counter shows up unchanged in its column. The
    // first day is 28/02, and 29/02 makes the twentieth 18/03; in a common year it would be 19/03.
    std::vector<std::string> righe = Stampa(false, forms::vbNo, "27/02/2024", "Un nome d'albergo molto lungo, oltre quaranta");
    ASSERT_EQ(righe.size(), 6u + 1 + 3);
    EXPECT_EQ(righe[0].size(), 132u);
    // The name is cut at 40 characters, in the middle of "quaranta", which keeps the title at 132.
    EXPECT_NE(righe[0].find("' Un nome d'albergo molto lungo, oltre qua Dal 28/02/2024 al 18/03/2024"), std::string::npos);
    // Offset 12 is the first day cell, after two cells of 5 and 4 and their three borders. The
    // literals are split because a hex escape takes in each hex digit that follows: "\xB3" and
    // "29" joined would read as one escape.
    EXPECT_EQ(righe[2].substr(12, 24), "28/02\xB3" "29/02\xB3" "01/03\xB3" "02/03\xB3");
    EXPECT_EQ(righe[4].substr(12, 17), "Merco\xB3" "Giove\xB3" "Vener");
    // Columns 1 and 2 come from slots 28 and 29 of February's row, columns 3 and 4 from slots 1
    // and 2 of March's.
    EXPECT_EQ(righe[6], Corpo("DBL  ", "    ", Valori(0, {{1, 1}, {2, 2}, {3, 3}, {4, 4}})));
}


// The print by macro category, with the totals of all categories.
class StampaMacro : public Stampe {
protected:
    // The hotel number goes only into the category row. Member rows carry just the code, so two
    // hotels using the same code would share their members.
    void Categoria(int hotel, const std::string& sigla, std::vector<std::string> tipi) {
        data.add("TipiCamere_Macro.mdb", "TipiCamere_MacroN", {{"NumeroHotel", hotel}, {"Sigla", sigla}});
        for (const auto& t : tipi) data.add("TipiCamere_Macro.mdb", "TipiCamere_Macro", {{"Sigla", sigla}, {"TipoCamera", t}});
    }
    // No TipiCamere recordset is passed, yet the free figures depend on its quantities, so a test
    // must still add those rows with Tipo.
    std::vector<std::string> StampaTotali(int risposta) {
        db::Database m = db::OpenDatabase("TipiCamere_Macro.mdb");
        db::Database d = db::OpenDatabase("Disponibilita.mdb");
        db::Recordset categorie = m.OpenRecordset("TipiCamere_MacroN");
        db::Recordset membri = m.OpenRecordset("TipiCamere_Macro");
        db::Recordset cont = d.OpenRecordset("DisponibilitàTipi");
        forms::HeadlessDriver ui;
        ui.expectMsgBox("Stampa Camere Libere?", "Stampa Disponibilità", risposta,
                        forms::vbQuestion | forms::vbDefaultButton1);
        ui.expectDialog("MenuStampa");
        availability::StampaTotaliDispo("09/03/2025", categorie, membri, cont, " Hotel Miramare ");
        ui.verifyAllExpectationsMet();
        auto bytes = files::ReadAll("fd3");
        EXPECT_TRUE(bytes.has_value());
        return bytes ? files::SplitLines(*bytes) : std::vector<std::string>{};
    }
    // A totals line: the six-character label over the type cell and its border.
    static std::string Totale(const std::string& etichetta, const Celle& giorni) {
        // The replacement covers the five characters of the type cell and the border after it,
        // positions 1 to 6. A label of another length would change the line's width, hence the
        // trailing blank in "Conf. " and "Canc. ".
        std::string r = Corpo("     ", "    ", giorni);
        r.replace(1, 6, etichetta);
        return r;
    }
    // Nine lines. Only `cifre` follows the answer and the option letters; the four counts below
    // the bottom border are plain sums of the counters, and the "Canc. " line is expected as zeros
    // in each case.
    std::vector<std::string> Chiusura(const Celle& cifre, const Celle& occ, const Celle& con, const Celle& opz,
                                      const Celle& all) {
        return {kSep, Totale("TOTALI", cifre), kBottom, Totale("Occup.", occ), Totale("Conf. ", con),
                Totale("Opzio.", opz), Totale("Allot.", all), "", Totale("Canc. ", Valori(0))};
    }
};

TEST_F(StampaMacro, HotelWithoutCategoriesPrintsTheTotalsBlockWithZeros) {
    Categoria(2, "FAM", {"DBL"});  // another hotel's
    Tipo(2, "DBL", "C", 4);
    std::vector<std::string> atteso = Intestazione(false);
    const Celle zero = Valori(0);
    // The block opens with its own rule, so with no categories it follows the heading's last rule
    // directly.
    for (const auto& r : Chiusura(zero, zero, zero, zero, zero)) atteso.push_back(r);
    for (int risposta : {forms::vbYes, forms::vbNo}) EXPECT_EQ(StampaTotali(risposta), atteso);
}

TEST_F(StampaMacro, CategoriesSumTheirMemberTypesFreeOrTakenByTheAnswer) {
    // STD: 10 DBL and 5 TWN rooms; TWN has no counters in March. The code
    // of the second category is stored with a leading blank.
    Categoria(1, "STD", {"DBL", "TWN"});
    Categoria(1, " SUITE", {"JS", "NOROW"});  // a member without a TipiCamere row adds nothing
    Tipo(1, "DBL", "C", 10);
    Tipo(1, "TWN", "C", 5);
    Tipo(1, "JS", "C", 2);
    Tipo(2, "JS", "C", 50);  // another hotel's rooms do not count
    // On 11/03 DBL has 1 + 2 + 3 + 1 = 7 taken, so STD shows 15 - 7 = 8 free; with "YA" only 1 + 2
    // count, and 12 are free. TWN, without a row, adds its 5 rooms as free.
    Contatori(1, "202503DBL", {{10, 4}, {11, 1}}, {{11, 2}}, {{11, 3}}, {{11, 1}});
    // One occupied and one allotted room use up both JS rooms on 12/03: 0 free, or 1 when "A"
    // leaves the allotment out.
    Contatori(1, "202503JS", {{12, 1}}, {}, {}, {{12, 1}});
    Contatori(2, "202503DBL", {{10, 9}});
    struct Caso {
        std::string opzioni;
        int risposta;
        Celle std, suite, totale;
    };
    // the count totals that depend on nothing but the counters
    const Celle occ = Valori(0, {{1, 4}, {2, 1}, {3, 1}}), con = Valori(0, {{2, 2}});
    const Celle opz = Valori(0, {{2, 3}}), all = Valori(0, {{2, 1}, {3, 1}});
    const Caso casi[] = {
        {"", forms::vbYes, Valori(15, {{1, 11}, {2, 8}}), Valori(2, {{3, 0}}), Valori(17, {{1, 13}, {2, 10}, {3, 15}})},
        {"YA", forms::vbYes, Valori(15, {{1, 11}, {2, 12}}), Valori(2, {{3, 1}}),
         Valori(17, {{1, 13}, {2, 14}, {3, 16}})},
        {"ya", forms::vbNo, Valori(0, {{1, 4}, {2, 7}}), Valori(0, {{3, 2}}), Valori(0, {{1, 4}, {2, 7}, {3, 2}})},
        {"A", forms::vbNo, Valori(0, {{1, 4}, {2, 6}}), Valori(0, {{3, 1}}), Valori(0, {{1, 4}, {2, 6}, {3, 1}})},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.opzioni + " " + std::to_string(c.risposta));
        core::G().CodiceAssistenza = c.opzioni;
        std::vector<std::string> atteso = Intestazione(false);
        atteso.push_back(Corpo("STD  ", "    ", c.std));
        // The code is cut to five characters with its leading blank kept, so " SUITE" loses its
        // last letter.
        atteso.push_back(Corpo(" SUIT", "    ", c.suite));
        for (const auto& r : Chiusura(c.totale, occ, con, opz, all)) atteso.push_back(r);
        std::vector<std::string> righe = StampaTotali(c.risposta);
        EXPECT_EQ(righe, atteso);
        EXPECT_EQ(righe.size(), 6u + 2 + 9);
    }
}
}  // namespace

// The report by room type reaches a printer row that writes a file: the
// bytes sent are the report's lines, converted unless the option letters
// hold "K"; the dated copy for the word processor holds the report as made.
TEST_F(Stampe, PrintByRoomTypeGoesThroughThePrintMenu) {
    Tipo(1, "DBL", "C", 10);
    data.add("Stampanti.mdb", "Stampanti",
             {{"Numero", 1}, {"NumeroHotel", 1}, {"Destinazione", "FILE"}, {"Linea", "uscita.prn"}, {"TipoStampa", 2}});
    for (const char* opzioni : {"", "K"}) {
        SCOPED_TRACE(opzioni);
        db::Database h = db::OpenDatabase("AnagraficaHotels.mdb");
        db::Recordset rs = h.OpenRecordset("AnagraficaHotels");
        // The option letters come from the hotel's row in this test, not from the globals, so the
        // row is replaced on each round; deleting it first avoids a second row numbered 1.
        if (rs.FindFirst("Numero = 1")) rs.Delete();
        rs.AddNew();
        rs["Numero"] = 1;
        rs["CodiceAssistenza"] = opzioni;
        rs.Update();

        db::Database t = db::OpenDatabase("TipiCamere.mdb");
        db::Database d = db::OpenDatabase("Disponibilita.mdb");
        db::Recordset tipi = t.OpenRecordset("TipiCamere");
        db::Recordset cont = d.OpenRecordset("DisponibilitàTipi");
        forms::HeadlessDriver ui;
        ui.expectDialog("MenuStampa", [&](forms::Form& menu) {
            auto& tasto = menu["Tasto"];
            EXPECT_EQ(menu["Combo1"](0).Text(), "FILE");
            menu["Chk"](0).click();  // normal print: the control sequence C7..C11
            tasto(0).click();
            // Each preview's handler is registered before the click that opens it, because the
            // dialog runs inside that click.
            ui.expectDialog("Anteprima", [](forms::Form& f) { f["Tasto"](0).click(); });
            tasto(1).click();
            ui.expectDialog("Anteprima1", [](forms::Form& f) { f["Tasto"](0).click(); });
            tasto(3).click();
            tasto(4).click();
            // The menu is closed last, after the print and both previews.
            tasto(2).click();
        });
        availability::StampaDisponibilita("09/03/2025", tipi, cont, "Miramare");
        ui.verifyAllExpectationsMet();

        const auto report = files::ReadAll("fd3");
        ASSERT_TRUE(report);
        // C7..C11 are five codes and the printer row above sets none of them, so five zero bytes
        // come before the text. The count constructor is needed because a literal would end at its
        // first zero.
        std::string atteso(5, '\0');
        // `riga` is a copy because the conversion changes it in place; `report` must stay as read
        // for the comparison with the dated copy below.
        for (std::string riga : files::SplitLines(*report)) {
            if (*opzioni != 'K') printing::ConvertiAccenti(riga);
            atteso += riga + "\r\n";
        }
        atteso += '\f';
        EXPECT_EQ(files::ReadAll("uscita.prn"), atteso);
        // This also proves that the two rounds differ: if the conversion left the box characters
        // alone, the comparison above could pass without testing the letter.
        EXPECT_EQ(atteso.find('\xC4') != std::string::npos, *opzioni == 'K') << "box characters kept only with K";

        // The digits are the fixed clock's year, month, day, hour and minute, so the name is the
        // same in both rounds.
        const std::string copia = "doc\\fd3202503081405.doc";
        EXPECT_EQ(files::ReadAll(copia), report);
        EXPECT_EQ(ui.documents(), std::vector<std::string>{copia});
    }
}

// Two copies of the program on workstation 3, each in its own slot: copy A
// prints the availability of "Hotel A" and, with its print menu still open,
// copy B prints "Hotel B". A's preview shows A's report, "Salva" writes A's
// file, and A's printer gets A's report; B's report stays as B made it.
TEST_F(Stampe, EachCopyOfTheWorkstationPrintsAndPreviewsItsOwnReport) {
    Tipo(1, "DBL", "C", 10);
    data.add("Stampanti.mdb", "Stampanti",
             {{"Numero", 1}, {"NumeroHotel", 1}, {"Destinazione", "FILE"}, {"Linea", "uscita.prn"}, {"TipoStampa", 2}});
    // The databases are opened inside the lambda, so each copy works with handles of its own
    // process.
    const auto stampa = [](forms::HeadlessDriver& ui, const std::string& nome) {
        db::Database t = db::OpenDatabase("TipiCamere.mdb");
        db::Database d = db::OpenDatabase("Disponibilita.mdb");
        db::Recordset tipi = t.OpenRecordset("TipiCamere");
        db::Recordset cont = d.OpenRecordset("DisponibilitàTipi");
        availability::StampaDisponibilita("09/03/2025", tipi, cont, nome);
        ui.verifyAllExpectationsMet();
    };
    // A missing file gives false, so "does not contain" alone would pass with no report at all;
    // the checks at the end pair it with a positive one for the same file.
    const auto contiene = [](const std::optional<std::string>& testo, const std::string& nome) {
        return testo && testo->find(nome) != std::string::npos;
    };
    // Both pipes are made before the first process starts, so that copy A and the test hold the
    // same ones.
    Pipe aperto, stampata;
    const pid_t a = PostazioneDiProva(3, [&] {
        core::ResetGlobals();
        core::PrendiPostazione();
        EXPECT_EQ(core::G().CopiaPostazione, 0);
        forms::HeadlessDriver ui;
        ui.expectDialog("MenuStampa", [&](forms::Form& menu) {
            // Copy A reports from inside its menu handler, when its report is written and its slot
            // is still held, then waits there until copy B has finished.
            aperto.Send();
            ASSERT_TRUE(stampata.Wait(120000)) << "copy B did not print";
            ui.expectDialog("Anteprima", [](forms::Form& f) {
                const std::string& mostrato = f["Text1"](0).Text();
                EXPECT_NE(mostrato.find("Hotel A"), std::string::npos) << mostrato;
                EXPECT_EQ(mostrato.find("Hotel B"), std::string::npos) << mostrato;
                // Saving comes before printing, so a save aimed at the wrong report would show
                // both in the printer's file and in the checks on "fd3" and "fd3-2".
                f["Tasto"](6).click();  // "Salva"
                f["Tasto"](0).click();
            });
            menu["Tasto"](1).click();  // the preview
            menu["Tasto"](0).click();  // the print, to the printer row's file
            menu["Tasto"](2).click();
        });
        stampa(ui, "Hotel A");
        core::LasciaPostazione();
    });
    // Copy B must not start earlier: the slots are taken in order of arrival, and the expected
    // numbers 0 and 1 depend on A holding the first.
    ASSERT_TRUE(aperto.Wait(120000)) << "copy A did not reach its print menu";
    const pid_t b = PostazioneDiProva(3, [&] {
        core::ResetGlobals();
        core::PrendiPostazione();
        EXPECT_EQ(core::G().CopiaPostazione, 1);
        forms::HeadlessDriver ui;
        // Copy B only closes its menu, so what reaches "uscita.prn" can come from copy A alone.
        ui.expectDialog("MenuStampa", [](forms::Form& menu) { menu["Tasto"](2).click(); });
        stampa(ui, "Hotel B");
        core::LasciaPostazione();
    });
    // B is waited for before A is released, so its report is complete by the time A previews,
    // saves and prints.
    EXPECT_TRUE(PostazioneFinita(b));
    stampata.Send();
    EXPECT_TRUE(PostazioneFinita(a));

    EXPECT_TRUE(contiene(files::ReadAll("fd3"), "Hotel A"));
    EXPECT_FALSE(contiene(files::ReadAll("fd3"), "Hotel B"));
    EXPECT_TRUE(contiene(files::ReadAll("fd3-2"), "Hotel B"));
    EXPECT_FALSE(contiene(files::ReadAll("fd3-2"), "Hotel A"));
    EXPECT_TRUE(contiene(files::ReadAll("uscita.prn"), "Hotel A"));
    EXPECT_FALSE(contiene(files::ReadAll("uscita.prn"), "Hotel B"));
}
