// Stored quotes: numbers drawn from the hotel's counter, header and lines
// written as one change, deletion, and the list of saved quotes.
#include "quotes/registro_preventivi.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "core/copia_programma.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "testsupport/list_form.h"
#include "testsupport/rifiuta.h"
#include "testsupport/test_data_folder.h"

using core::G;

namespace {

// A line as the pricing builds it: every column right-aligned in its width.
std::string Riga(const char* giorno, const char* descr, const char* q, const char* importo, const char* persone = "2",
                 const char* tipo = "DBL", const char* camera = "101", const char* arr = "BB") {
    // The widths add up to 84 columns: date 1-10, description 12-30, quantity 31-33, amount 35-42,
    // minimum 44-51, people 52-54, then five 6-wide codes ending with calendar 73-78 and price
    // list 79-84. A line this long carries its own codes, so the save ignores the calendar and
    // price list passed beside it, but it stops short of column 85 and takes the offer from the
    // argument.
    return std::string(giorno) + " " + text::PadRight(descr, 19) + text::PadLeft(q, 3) + " " +
           text::PadLeft(importo, 8) + " " + text::PadLeft("0", 8) + text::PadLeft(persone, 3) +
           text::PadLeft(tipo, 6) + text::PadLeft(camera, 6) + text::PadLeft(arr, 6) + text::PadLeft("CAL1", 6) +
           text::PadLeft("EST", 6);
}

// Gives each test two hotels with their own counters and hotel 1 as the current one. The helpers
// read the stored rows directly, so that what a save wrote is checked without going through the
// code under test.
class Registro : public ::testing::Test {
protected:
    // Globals are reset before the hotel is set, since a reset afterwards would undo it.
    Registro() {
        core::ResetGlobals();
        // Workstation 1, copy 0: the composition test relies on this to tell its own working
        // number from those of (2, 0) and (1, 1).
        files::SetWorkstation({1, 0, ""});
        G().NumeroHotel = 1;
        // The counter holds the last number drawn, so the first quote of hotel 1 is 42 and the
        // first of hotel 2 is 8.
        data_.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"Preventivi", 41}});
        data_.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 2}, {"Preventivi", 7}});
    }
    // Runs before data_ is destroyed, so no later test inherits the hotel or the operator set
    // here.
    ~Registro() override { core::ResetGlobals(); }
    std::vector<std::map<std::string, db::Value>> Righe(int numero, int hotel = 1) {
        return data_.rows("Preventivi.mdb", "Preventivi", "NumeroHotel = ? and Progressivo = ?", {hotel, numero});
    }
    // Looks in hotel 1 whatever the current hotel is. An absent header gives an empty map, which
    // the deletion test checks with empty().
    std::map<std::string, db::Value> Testata(int numero) {
        auto r = data_.rows("Preventivi.mdb", "NomiPreventivi", "NumeroHotel = 1 and Progressivo = ?", {numero});
        return r.empty() ? std::map<std::string, db::Value>{} : r[0];
    }
    // Needs the hotel to have a counter row: the first result is taken without a check, so hotel 3
    // must not be asked for.
    long Contatore(int hotel) {
        return static_cast<long>(
            data_.rows("Contatori.mdb", "Contatori", "NumeroHotel = ?", {hotel})[0]["Preventivi"].AsLong());
    }
    TestDataFolder data_;
};

// Two draws in hotel 1 give 42 and 43, and the draw in hotel 2 moves its own counter from 7 to 8
// without touching the first.
TEST_F(Registro, NumbersAreDrawnPerHotel) {
    EXPECT_EQ(quotes::NuovoNumeroPreventivo(), 42);
    EXPECT_EQ(quotes::NuovoNumeroPreventivo(), 43);
    G().NumeroHotel = 2;
    EXPECT_EQ(quotes::NuovoNumeroPreventivo(), 8);
    EXPECT_EQ(Contatore(1), 43);
    G().NumeroHotel = 3;  // no counter row: nothing drawn, nothing stored
    EXPECT_EQ(quotes::NuovoNumeroPreventivo(), 0);
    // The failed draw returns 0 before Preventivi.mdb is opened, so neither a header nor a line
    // may be left behind.
    EXPECT_EQ(quotes::RegistraPreventivo(0, "ROSSI", 0, {Riga("05/08/2024", "CAMERA", "1", "85,00")}, "CAL1", "EST",
                                         quotes::ModoRegistra),
              0);
    EXPECT_EQ(data_.count("Preventivi.mdb", "NomiPreventivi"), 0);
    EXPECT_EQ(data_.count("Preventivi.mdb", "Preventivi"), 0);
}

// Follows one quote from the typed lines to the columns in the database and back through
// LeggiRighePreventivo. The codes passed in lower case are not the ones stored, because each line
// is long enough to bring its own; the offer is.
TEST_F(Registro, ANewQuoteIsStoredAndReadBack) {
    const std::vector<std::string> righe{Riga("05/08/2024", "CAMERA", "1", "85,00"),
                                         Riga("06/08/2024", "CAMERA", "1", "85,00"),
                                         Riga("06/08/2024", "tassa d'ingresso", "2", "4")};
    const int32_t n =
        quotes::RegistraPreventivo(0, " rossi mario ", -1, righe, "cal1", "est", quotes::ModoRegistra, "early");
    EXPECT_EQ(n, 42);
    EXPECT_EQ(Contatore(1), 42);
    auto t = Testata(42);
    // The name is stored trimmed and in capitals.
    EXPECT_EQ(t["Descrizione"].AsString(), "ROSSI MARIO");
    // The booking argument is written as it comes, -1 included, because a new header has no link
    // to keep.
    EXPECT_EQ(t["NumeroPrenotazione"].AsLong(), -1);

    auto r = Righe(42);
    ASSERT_EQ(r.size(), 3u);
    std::map<std::string, std::string> prima;
    for (auto& [k, v] : r[0]) prima[k] = v.AsString();
    EXPECT_EQ(prima["DataRiferimento"], "20240805");
    EXPECT_EQ(prima["Descrizione"], "CAMERA");
    EXPECT_EQ(prima["Quantità"], "1");
    EXPECT_EQ(prima["Importo"], "85,00");
    EXPECT_EQ(prima["NumeroPersone"], "2");
    EXPECT_EQ(prima["TipoCamera"], "DBL");
    EXPECT_EQ(prima["NumeroCamera"], "101");
    EXPECT_EQ(prima["Arrangiamento"], "BB");
    EXPECT_EQ(prima["Calendario"], "CAL1");
    EXPECT_EQ(prima["Tariffario"], "EST");
    EXPECT_EQ(prima["OffertaS"], "EARLY");
    // The apostrophe is stored as the single byte B4. The hex escape ends at the I, which is no
    // hex digit; a letter from A to F right after it would be read as part of the escape.
    EXPECT_EQ(r[2]["Descrizione"].AsString(), "TASSA D\xB4INGRESSO");
    // ModoRegistra adds the two decimals: 4 becomes 4,00.
    EXPECT_EQ(r[2]["Importo"].AsString(), "4,00");

    const auto lette = quotes::LeggiRighePreventivo(42);
    ASSERT_EQ(lette.size(), 3u);
    // The second line comes back second: reading follows the order of writing, and 06/08/2024 is
    // returned in its stored form.
    EXPECT_EQ(lette[1].dataRiferimento, "20240806");
    EXPECT_EQ(lette[2].quantita, "2");
    EXPECT_EQ(lette[2].offerta, "EARLY");
}

TEST_F(Registro, NamesAndColumnsAsStored) {
    struct Caso { std::string nome, nomeSalvato; };
    // An empty name becomes one blank, 40 letters are cut to 30, and an apostrophe is replaced by
    // the B4 byte.
    const Caso nomi[] = {{"", " "}, {std::string(40, 'a'), std::string(30, 'A')}, {"l'hotel", "L\xB4HOTEL"}};
    for (const Caso& c : nomi) {
        const int32_t n = quotes::RegistraPreventivo(0, c.nome, 0, {}, "", "", quotes::ModoRegistra);
        EXPECT_EQ(Testata(n)["Descrizione"].AsString(), c.nomeSalvato) << c.nome;
    }
    // The same column text is saved in both modes. ModoRegistra turns 85 into 85,00 while
    // ModoGrezzo leaves it, keeps the point of 85.5, and stores a blank column as 0.
    struct Importo { const char* colonna; int modo; const char* salvato; };
    const Importo importi[] = {
        {"1.234,56", quotes::ModoRegistra, "1.234,56"}, {"1.234,56", quotes::ModoGrezzo, "1.234,56"},
        {"85", quotes::ModoRegistra, "85,00"},          {"85", quotes::ModoGrezzo, "85"},
        {"85.5", quotes::ModoGrezzo, "85.5"},           {"", quotes::ModoGrezzo, "0"},
    };
    for (const Importo& c : importi) {
        // Number 50 is given, so nothing is drawn, and each save replaces the line of the one
        // before: row 0 is the case being checked.
        quotes::RegistraPreventivo(50, "X", 0, {Riga("05/08/2024", "CAMERA", "1", c.colonna)}, "", "", c.modo);
        EXPECT_EQ(Righe(50)[0]["Importo"].AsString(), c.salvato) << c.colonna << " " << c.modo;
    }
    // A blank text column is stored as one blank, a blank number column as 0.
    quotes::RegistraPreventivo(50, "X", 0, {Riga("05/08/2024", "", "", "0")}, "", "", quotes::ModoRegistra);
    auto r = Righe(50);
    EXPECT_EQ(r[0]["Descrizione"].AsString(), " ");
    EXPECT_EQ(r[0]["Quantità"].AsString(), "0");
}

TEST_F(Registro, ASecondSaveReplacesTheLinesAndAnEmptyListLeavesNone) {
    // The closing 2 is ModoRegistra. These two saves take numbers 42 and 43.
    const int32_t n = quotes::RegistraPreventivo(
        0, "A", 0, {Riga("05/08/2024", "UNO", "1", "1"), Riga("06/08/2024", "DUE", "1", "2")}, "", "", 2);
    const int32_t altro = quotes::RegistraPreventivo(0, "B", 0, {Riga("05/08/2024", "ALTRO", "1", "9")}, "", "", 2);
    // The stored link is 0, which does not count as a booking, so 77 is accepted. A link above 0
    // would have been kept.
    EXPECT_EQ(quotes::RegistraPreventivo(n, "A2", 77, {Riga("07/08/2024", "TRE", "1", "3")}, "", "", 2), n);
    auto r = Righe(n);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["Descrizione"].AsString(), "TRE");
    EXPECT_EQ(Testata(n)["Descrizione"].AsString(), "A2");
    EXPECT_EQ(Testata(n)["NumeroPrenotazione"].AsLong(), 77);
    // Still two headers: saving again under a number updates its row instead of adding another.
    EXPECT_EQ(data_.count("Preventivi.mdb", "NomiPreventivi"), 2);
    // With no lines the old ones are deleted and nothing is inserted, while the header stays.
    EXPECT_EQ(quotes::RegistraPreventivo(n, "A2", 77, {}, "", "", 2), n);
    EXPECT_TRUE(Righe(n).empty());
    EXPECT_EQ(Testata(n)["Descrizione"].AsString(), "A2");
    EXPECT_EQ(Righe(altro).size(), 1u);  // the other quote keeps its line
    // Saves under an existing number draw nothing, so the counter rests at 43, the last of the two
    // new quotes.
    EXPECT_EQ(Contatore(1), 43);
}

TEST_F(Registro, AFailedSaveChangesNothing) {
    const int32_t n = quotes::RegistraPreventivo(0, "PRIMA", 0, {Riga("05/08/2024", "UNO", "1", "1")}, "", "", 2);
    // The databases are closed first because the trigger is added through a separate connection to
    // the same file.
    db::CloseAll();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open("Preventivi.mdb", &raw), SQLITE_OK);
    // The trigger refuses a line whose stored description is GUASTO, which makes the insert fail
    // in the middle of a save.
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER guasto BEFORE INSERT ON Preventivi WHEN NEW.Descrizione = 'GUASTO' "
                           "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    // By the time the second line is refused, the header has been rewritten, the old line deleted
    // and DUE inserted. The checks below hold only if the transaction takes back all three steps.
    EXPECT_ANY_THROW(quotes::RegistraPreventivo(
        n, "DOPO", 5, {Riga("06/08/2024", "DUE", "1", "2"), Riga("07/08/2024", "GUASTO", "1", "3")}, "", "", 2));
    EXPECT_EQ(Testata(n)["Descrizione"].AsString(), "PRIMA");
    EXPECT_EQ(Testata(n)["NumeroPrenotazione"].AsLong(), 0);
    auto r = Righe(n);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["Descrizione"].AsString(), "UNO");
}

// A save hands the quote the composition rows of this hotel and working number that belong to no
// booking, and leaves rows differing in one of those keys where they are.
TEST_F(Registro, CompositionsTakeTheNumberOfTheNextSavedQuote) {
    auto comp = [&](int hotel, int preventivo, int prenotazione, int voce) {
        data_.add("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
                  {{"NumeroHotel", hotel}, {"Preventivo", preventivo}, {"NumeroPrenotazione", prenotazione},
                   {"CodiceCliente", 0}, {"Sigla", "HB"}, {"CodiceVoce", voce}, {"Quantita", 1.0}, {"Pacchetto", 0}});
    };
    // This copy's unsaved quote: what it typed under its working number.
    const int lavoro = core::NumeroDiLavoro();
    comp(1, lavoro, 0, 1);
    comp(1, lavoro, 0, 2);
    // What the save leaves where it is: none of it is this quote's.
    const struct {
        int hotel, preventivo, prenotazione;
    } altrui[] = {
        {1, lavoro, 300},                     // a booking's
        {2, lavoro, 0},                       // another hotel's
        {1, core::NumeroDiLavoro(2, 0), 0},  // another workstation's unsaved quote
        {1, core::NumeroDiLavoro(1, 1), 0},  // a second copy's on this workstation
        {1, 0, 0},                            // what an older folder kept of every unsaved quote
    };
    // Item code 3 marks the rows that must not move, so they can be counted apart from items 1 and
    // 2.
    for (const auto& a : altrui) comp(a.hotel, a.preventivo, a.prenotazione, 3);
    const int32_t n = quotes::RegistraPreventivo(0, "A", 0, {}, "", "", 2);
    auto quote = [&](int hotel, int p) {
        return data_.count("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
                           "NumeroHotel = ? and Preventivo = ?", {hotel, p});
    };
    EXPECT_EQ(quote(1, n), 2);
    // Each of these rows must still be found under its original hotel, quote and booking.
    for (const auto& a : altrui)
        EXPECT_EQ(data_.count("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
                              "NumeroHotel = ? and Preventivo = ? and NumeroPrenotazione = ? and CodiceVoce = 3",
                              {a.hotel, a.preventivo, a.prenotazione}),
                  1)
            << a.preventivo << "/" << a.prenotazione << " in hotel " << a.hotel;
    // a later unsaved item the quote already holds stays unassigned: one row per item
    comp(1, lavoro, 0, 2);
    // Item 2 is already in the quote and item 5 is new to it, so the next save can move just one
    // of the two.
    comp(1, lavoro, 0, 5);
    quotes::RegistraPreventivo(n, "A", 0, {}, "", "", 2);
    // The quote now holds items 1, 2 and 5.
    EXPECT_EQ(quote(1, n), 3);
    // Two rows stay under the working number: the repeated item 2 and the row of booking 300.
    EXPECT_EQ(quote(1, lavoro), 2);
}

// Checks what a deletion takes, what it leaves, what it logs, and that a refused deletion changes
// nothing.
TEST_F(Registro, DeletingTakesTheQuotesOwnRowsAndKeepsTheCounter) {
    // Typed in small letters here, the operator is expected in capitals in the log.
    G().OperatoreCorrente = "bianchi";
    const int32_t n = quotes::RegistraPreventivo(0, "FERIE", 0, {Riga("05/08/2024", "UNO", "1", "1")}, "", "", 2);
    const int32_t altro = quotes::RegistraPreventivo(0, "ALTRO", 0, {Riga("05/08/2024", "UNO", "1", "1")}, "", "", 2);
    data_.add("AnagraficaPreventivi.mdb", "AnagraficaPreventivi",
              {{"NumeroHotel", 1}, {"Preventivo", n}, {"NomeCliente", "ROSSI"}});
    // Booking 0 and customer 0 make this the quote's own row, the one the deletion has to match.
    data_.add("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
              {{"NumeroHotel", 1}, {"Preventivo", n}, {"NumeroPrenotazione", 0}, {"CodiceCliente", 0},
               {"Sigla", "HB"}, {"CodiceVoce", 1}});
    // what a booking made from the quote took is the booking's, and the other quote's rows are its own
    data_.add("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
              {{"NumeroHotel", 1}, {"Preventivo", n}, {"NumeroPrenotazione", 500}, {"CodiceCliente", 0},
               {"Sigla", "HB"}, {"CodiceVoce", 3}});
    data_.add("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
              {{"NumeroHotel", 1}, {"Preventivo", altro}, {"NumeroPrenotazione", 0}, {"CodiceCliente", 0},
               {"Sigla", "HB"}, {"CodiceVoce", 1}});
    data_.add("AnagraficaPreventivi.mdb", "AnagraficaPreventivi",
              {{"NumeroHotel", 1}, {"Preventivo", altro}, {"NomeCliente", "VERDI"}});
    quotes::CancellaPreventivo(n);
    EXPECT_TRUE(Testata(n).empty());
    EXPECT_TRUE(Righe(n).empty());
    EXPECT_EQ(Righe(altro).size(), 1u);
    EXPECT_EQ(data_.count("AnagraficaPreventivi.mdb", "AnagraficaPreventivi", "Preventivo = ?", {n}), 0);
    EXPECT_EQ(data_.count("AnagraficaPreventivi.mdb", "AnagraficaPreventivi", "Preventivo = ?", {altro}), 1);
    EXPECT_EQ(data_.count("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale", "Preventivo = ?", {altro}), 1);
    EXPECT_EQ(data_.count("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
                          "Preventivo = ? and NumeroPrenotazione = 500", {n}), 1);
    // Together with the check before it, this shows that the row of booking 500 is the one left
    // and the quote's own row is gone.
    EXPECT_EQ(data_.count("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale", "Preventivo = ?", {n}), 1);
    // 41 plus the two quotes saved: the number of a deleted quote is not given back.
    EXPECT_EQ(Contatore(1), 43);
    const auto log = data_.rows("Storico.mdb", "Storico");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].at("TipoOp").AsString(), "AB");
    EXPECT_EQ(log[0].at("Operatore").AsString(), "BIANCHI");
    EXPECT_EQ(log[0].at("Operazione").AsString(), "Cancellato Preventivo : FERIE");

    // lines left without a header still go, and no log row is written
    data_.add("Preventivi.mdb", "Preventivi", {{"NumeroHotel", 1}, {"Progressivo", 99}, {"Descrizione", "ORFANA"}});
    // Without a header there is no name to log, so the log list is empty, but the deletes still
    // run.
    quotes::CancellaPreventivo(99);
    EXPECT_TRUE(Righe(99).empty());
    EXPECT_EQ(data_.count("Storico.mdb", "Storico"), 1);

    // a deletion the file refuses keeps the quote and logs nothing
    db::CloseAll();
    // The header is the first thing deleted, so the refusal comes before the lines and the
    // customer are reached.
    RifiutaCancellazioni("Preventivi.mdb", "NomiPreventivi");
    EXPECT_THROW(quotes::CancellaPreventivo(altro), db::Error);
    EXPECT_EQ(Testata(altro)["Descrizione"].AsString(), "ALTRO");
    EXPECT_EQ(Righe(altro).size(), 1u);
    EXPECT_EQ(data_.count("AnagraficaPreventivi.mdb", "AnagraficaPreventivi", "Preventivo = ?", {altro}), 1);
    EXPECT_EQ(data_.count("Storico.mdb", "Storico"), 1);
}

TEST_F(Registro, TheListOfSavedQuotes) {
    // The numbers are 42, 43 and 44 in hotel 1, and the later save in hotel 2 must not show up in
    // its list.
    quotes::RegistraPreventivo(0, "ROSSI ESTATE", 0, {}, "", "", 2);
    quotes::RegistraPreventivo(0, "BIANCHI", 0, {}, "", "", 2);
    quotes::RegistraPreventivo(0, "ROSSI INVERNO", 0, {}, "", "", 2);
    G().NumeroHotel = 2;
    quotes::RegistraPreventivo(0, "ROSSI ALTRO HOTEL", 0, {}, "", "", 2);
    G().NumeroHotel = 1;
    ElencoDiProva f;
    quotes::CaricaElencoPreventivi("", *f.List1, *f.Label1);
    // Column widths 7 and 30, each followed by a blank, make 39 characters; the expected rows are
    // built to the same layout.
    EXPECT_EQ(f.Label1->Caption(), "Numero  Descrizione                    ");
    auto riga = [](const char* n, const char* nome) { return text::PadRight(n, 7) + " " + text::PadRight(nome, 30) + " "; };
    const std::vector<std::string> tutte{riga("42", "ROSSI ESTATE"), riga("43", "BIANCHI"), riga("44", "ROSSI INVERNO")};
    EXPECT_EQ(f.Righe(), tutte);
    // The search text is trimmed and put in capitals like the stored names, so it finds 42 and 44
    // but not 43.
    quotes::CaricaElencoPreventivi(" rossi ", *f.List1, *f.Label1);
    EXPECT_EQ(f.Righe(), (std::vector<std::string>{tutte[0], tutte[2]}));
    // A search that finds nothing must empty the list filled just before, and still write the
    // heading.
    quotes::CaricaElencoPreventivi("VERDI", *f.List1, *f.Label1);
    EXPECT_TRUE(f.Righe().empty());
    EXPECT_EQ(f.Label1->Caption(), "Numero  Descrizione                    ");
    quotes::CaricaElencoPreventivi("l'e", *f.List1, *f.Label1);  // an apostrophe is only a character
    EXPECT_TRUE(f.Righe().empty());
}

}  // namespace
