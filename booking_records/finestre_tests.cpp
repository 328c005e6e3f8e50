// The sales sheet, the room changes, the market segments and the booking note.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "booking_records/CambioCamera.h"
#include "booking_records/InsSegmenti.h"
#include "booking_records/NotePreno.h"
#include "booking_records/Sottoconti.h"
#include "booking_records/Vendite.h"
#include "core/Operatore.h"
#include "core/globals.h"
#include "core/versione.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

// The deletions' operator, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("Finestre.EveryDeletion*");

using namespace booking_records;
using core::G;

namespace {

// Each test gets its own data folder and headless driver, with globals reset before and after. The
// constructor body runs once `data` and `ui` exist, and the destructor body resets the globals
// while both are still alive.
class Finestre : public ::testing::Test {
protected:
    Finestre() {
        // The reset has to come first, or it would take away the hotel number set below, on which
        // the tests' rows for hotel 1 depend.
        core::ResetGlobals();
        // The 3 reappears in the name of the hand-off file the segment tests write, segmenti3.pss,
        // so the two have to change together.
        files::SetWorkstation({3, 0, ""});
        G().NumeroHotel = 1;
    }
    ~Finestre() override { core::ResetGlobals(); }
    template <class F>
    F& Apri(std::function<void(F&)> usa) {
        // The same window object comes back on every Get, so a test can fill its public fields
        // before calling Apri and may read the returned reference after the window has closed.
        F& f = forms::App().Get<F>();
        // The expectation is queued before Show, because the modal call returns only when the
        // window is done and `usa` has to run inside it. The cast holds since the dialog expected
        // is the one named by F itself.
        ui.expectDialog(f.Name(), [usa](forms::Form& x) { usa(static_cast<F&>(x)); });
        f.Show(forms::vbModal);
        // Fails the test when a queued dialog or message box never appeared, which the callback
        // alone could not notice.
        ui.verifyAllExpectationsMet();
        return f;
    }
    // Copies the list's lines into a vector, so that one comparison checks their number, order and
    // exact spacing.
    static std::vector<std::string> Righe(forms::Control& lista) {
        std::vector<std::string> v;
        for (int i = 0; i < lista.ListCount(); ++i) v.push_back(lista.List(i));
        return v;
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// Four rows go in and two come out: hotel 2 uses the same block number 50, and block 51 belongs to
// the same hotel, so the window has to filter on both keys. The 16/08 row is stored before the
// 15/08 one, so showing them in stored order fails too.
TEST_F(Finestre, VenditeListsTheBlocksDaysOfThisHotel) {
    // Adds one day of a block. The rooms left are derived from the other two figures, as 20 - 12 =
    // 8 for the DBL row, and come back in the "Rim" column.
    auto giorno = [&](int hotel, int blocco, const char* tipo, const char* data_, int tot, int vend, const char* cam) {
        data.add("Allotments.mdb", "Riserva",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", blocco}, {"TipoCamere", tipo},
                  {"DataAllotments", data_}, {"TotaleCamere", tot}, {"CamereUtilizzate", vend},
                  {"CamereNonUtilizzate", tot - vend}, {"NumeroCamera", cam}});
    };
    giorno(1, 50, "SGL", "20250816", 2, 0, " ");
    giorno(1, 50, "DBL", "20250815", 20, 12, "101");
    giorno(2, 50, "DBL", "20250815", 9, 9, " ");  // another hotel's block of that number
    giorno(1, 51, "DBL", "20250815", 9, 9, " ");
    G().NumeroPrenotazione = 50;
    Apri<Vendite>([](Vendite& v) {
        EXPECT_EQ(v.Caption(), "Scheda Camere Vendute");
        EXPECT_EQ(v.Label1->Caption(), "Tipo  Data        Tot  Vend  Rim  N.Cam.  ");
        // The columns are fixed in width: the header and both lines are 42 characters long, so the
        // run of blanks after the SGL row's 2 stands for its blank room number and must stay.
        EXPECT_EQ(Righe(v.List1(0)), (std::vector<std::string>{"DBL   15/08/2025    20    12    8     101 ",
                                                               "SGL   16/08/2025     2     0    2         "}));
        v.Tasto(0).click();
    });
}

// Follows the changes of a booking with a negative number from recording to removal. Four
// recordings leave three lines, since one replaces another, and the removal leaves two.
TEST_F(Finestre, CambioCameraRecordsAndRemovesChanges) {
    G().NumeroPrenotazione = -3;
    // The same booking number under hotel 2. It must never show in the window, and it must survive
    // to be counted at the end.
    data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
             {{"NumeroHotel", 2}, {"CodiceCliente", 0}, {"NumeroPrenotazione", -3}, {"DataCambio", "20240715"},
              {"NumeroCameraP", "9"}, {"NumeroCameraD", "8"}, {"Registrazione", " "}});
    auto& w = forms::App().Get<CambioCamera>();
    // Set before the window is shown; its first two boxes are expected to open with these values.
    w.DataSchermo = "14/07/2024";
    w.CameraSchermo = "101";
    Apri<CambioCamera>([this](CambioCamera& w) {
        EXPECT_EQ(w.Caption(), "Inserimento/Modifica Cambio Camera Pren. -3");
        EXPECT_EQ(w.Text1(0).Text(), "14/07/2024");
        EXPECT_EQ(w.Text1(1).Text(), "101");
        EXPECT_EQ(w.List1->ListCount(), 0);  // hotel 2's change is not ours
        // Six typed digits are day, month and two-digit year: 24 becomes 2024 but 36 becomes 1936,
        // so the century changes somewhere between them. A day that does not exist, 31 February,
        // empties the box.
        const struct {
            const char *data, *mostrata;
        } date[] = {{"150724", "15/07/2024"}, {"150736", "15/07/1936"}, {"31/02/2024", ""}};
        for (const auto& d : date) {
            // The box still holds the previous date at each round. Only the new one is expected
            // afterwards, so typing after SetFocus has to replace the old text and not add to it.
            w.Text1(0).SetFocus();
            w.Text1(0).type(d.data);
            w.Text1(0).pressEnter();
            EXPECT_EQ(w.Text1(0).Text(), d.mostrata);
        }
        // Fills the three boxes directly, without key strokes, and presses the recording button.
        // The date is therefore given in full.
        auto registra = [&](const char* data_, const char* da, const char* a) {
            w.Text1(0).SetText(data_);
            w.Text1(1).SetText(da);
            w.Text1(2).SetText(a);
            w.T(0).click();
        };
        registra("15/07/2024", "101", "102");
        // The date and the room left identify a change once blanks are trimmed, so " 101" meets
        // the "101" above and its new room replaces 102. The new room is stored in capitals with
        // the apostrophe turned into "´": l'103 becomes L´103.
        registra("15/07/2024", " 101", "l'103");  // the same change, new room taken
        registra("15/07/2024", "201", "202");
        registra("10/07/2024", "123456", "7");
        // A successful recording leaves the date box empty for the next change.
        EXPECT_EQ(w.Text1(0).Text(), "");
        const auto righe = Righe(w.List1(0));
        // An assertion rather than an expectation, because the lines below index into the list and
        // would read past its end if it were short.
        ASSERT_EQ(righe.size(), 3u);
        // Recorded last but listed first, so the list runs by date. Each room is padded to six
        // characters, which "123456" fills exactly.
        EXPECT_EQ(righe[0], "10/07/2024 123456 --> 7     ");
        // Every line: date, room left, " --> " from column 18, room taken.
        for (const std::string& r : righe) EXPECT_EQ(r.substr(17, 5), " --> ") << r;
        // These two share the date 15/07/2024. They are compared as a set because the test does
        // not fix their order.
        EXPECT_EQ(std::set<std::string>(righe.begin() + 1, righe.end()),
                  (std::set<std::string>{"15/07/2024 101    --> L´103 ", "15/07/2024 201    --> 202   "}));
        // Looks in the table itself: the normalised room must be what is stored, not just what the
        // list displays.
        EXPECT_EQ(data.count("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", "NumeroCameraD = 'L´103'"), 1);
        // A click on a line recalls it; "&Cancella" removes it.
        w.List1->SetListIndex(0);
        EXPECT_EQ(w.Text1(1).Text(), "123456");
        w.T(1).click();
        EXPECT_EQ(w.List1->ListCount(), 2);
        w.T(1).click();  // nothing left to match: nothing said
        EXPECT_EQ(w.List1->ListCount(), 2);
        w.T(2).click();
    });
    // Booking -3 keeps two changes in hotel 1, and hotel 2's untouched row makes three.
    EXPECT_EQ(data.count("Cambio_Prenotazione.mdb", "Cambio_Prenotazione"), 3);
}

// Boxes and lists count from 0 but segments from 1: Text1(0) holds segment 1, Text1(1) segment 2,
// Text1(4) segment 5. The checks on NSegmento below rely on that shift.
TEST_F(Finestre, InsSegmentiShowsAndStoresTheBookingsOrCustomersCodes) {
    for (auto [h, n, sigla, descr] : {std::tuple{1, 1, "AB", "AGENZIE"}, std::tuple{1, 1, "DI", "DIRETTI"},
                                      std::tuple{2, 1, "XX", "ALTRO HOTEL"}, std::tuple{1, 3, "BUS", "BUSINESS"}})
        data.add("TipiClienti.mdb", "TipiClienti",
                 {{"NumeroHotel", h}, {"NSegmento", n}, {"Sigla", sigla}, {"Descrizione", descr}});
    // Both files have a table called TipiClienti: the one in TipiClienti.mdb holds the codes to
    // choose from, this one the codes assigned to a booking or customer.
    data.add("TipiAssegnati.mdb", "TipiClienti",
             {{"CodiceCliente", 0}, {"NumeroHotel", 1}, {"NumeroPrenotazione", 125}, {"NSegmento", 2}, {"Sigla", "OLD"}});
    // The hand-off has the booking number on its first line and the customer code on its second.
    // The blanks around the numbers must be ignored.
    files::WriteLines("segmenti3.pss", {" 125 ", " 0 "});
    Apri<InsSegmenti>([](InsSegmenti& w) {
        // The first list offers only hotel 1's codes for segment 1: XX belongs to hotel 2 and BUS
        // to segment 3. No code exists for segment 4, hence the empty list below.
        EXPECT_EQ(Righe(w.Combo1(0)), (std::vector<std::string>{"AB     AGENZIE", "DI     DIRETTI"}));
        EXPECT_EQ(w.Combo1(3).ListCount(), 0);
        EXPECT_EQ(w.Text1(1).Text(), "OLD");
        // Choosing a line copies just its code, AB, into the box, without the description.
        w.Combo1(0).select(0);
        EXPECT_EQ(w.Text1(0).Text(), "AB");
        w.Text1(1).SetText("");  // an emptied box keeps its stored code
        // Segment 5 has no codes to choose from, yet a typed one is accepted and stored in
        // capitals as WEB.
        w.Text1(4).type("web");
        w.T(0).click();
    });
    EXPECT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti",
                         "NumeroPrenotazione = 125 and CodiceCliente = 0 and NSegmento = 1 and Sigla = 'AB'"), 1);
    EXPECT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti", "NSegmento = 2 and Sigla = 'OLD'"), 1);
    EXPECT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti", "NSegmento = 5 and Sigla = 'WEB'"), 1);

    // A customer's defaults: codes above 1000000 live in the historical file.
    for (auto [codice, file] : {std::pair{"1000001", "TipiAssegnatiStorico.mdb"}, std::pair{"1000000", "TipiAssegnati.mdb"},
                                std::pair{"-1", "TipiAssegnati.mdb"}}) {
        // The three codes test the limit from both sides: 1000001 goes to the historical file,
        // while exactly 1000000 and the negative -1 stay in the current one.
        SCOPED_TRACE(codice);
        files::WriteLines("segmenti3.pss", {"999999", codice});
        Apri<InsSegmenti>([](InsSegmenti& w) {
            // The AB stored for booking 125 must not appear here, since these rows go under number
            // 999999.
            EXPECT_EQ(w.Text1(0).Text(), "");
            w.Text1(2).type("bus");
            w.T(0).click();
        });
        EXPECT_EQ(data.count(file, "TipiClienti",
                             std::string("NumeroPrenotazione = 999999 and NSegmento = 3 and CodiceCliente = ") + codice),
                  1);
    }
    // "&Esci" writes nothing.
    Apri<InsSegmenti>([](InsSegmenti& w) {
        // No new hand-off is written, so the window is expected to open again on the last customer
        // of the loop, -1, whose BUS was just stored.
        EXPECT_EQ(w.Text1(2).Text(), "BUS");
        w.Text1(3).type("zz");
        w.T(1).click();
    });
    EXPECT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti", "Sigla = 'ZZ'"), 0);
}

TEST_F(Finestre, InsSegmentiWithoutAValidHandOffWritesNothing) {
    // A code that merely starts with digits is refused as a whole. Reading it as 12 would store
    // rows under another customer.
    files::WriteLines("segmenti3.pss", {"999999", "12abc"});
    // Expected without a callback, as the test presses nothing in this window.
    ui.expectDialog("InsSegmenti");
    ui.expectMsgBox("File segmenti3.pss mancante o non valido!", "Tipologia Cliente", forms::vbOK, forms::vbExclamation);
    forms::App().Get<InsSegmenti>().Show(forms::vbModal);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti"), 0);
}

// A window's rows and the booking's new stamp are one change: the note's
// deletion, whose log row cannot be written (the log file is damaged),
// leaves the note where it was and the stamp as it was, so the copies of the
// booking loaded elsewhere are still current and still hold the note.
TEST_F(Finestre, AWindowsChangeThatFailsLeavesNeitherItsRowsNorANewStamp) {
    G().NumeroPrenotazione = 42;
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"NomeCliente", "ROSSI"}});
    data.add("Scheda_Prenotazione.mdb", "Versioni_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"Versione", "7"}});
    data.add("Note_Prenotazione.mdb", "Note_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"Notes", "CULLA IN CAMERA"}});
    // A line of text under the log's file name makes it unreadable as an archive, so the deletion
    // fails when it comes to write its log row.
    files::WriteLines("Storico.mdb", {"non un archivio"});
    Apri<NotePreno>([&](NotePreno& w) {
        // If the note was not loaded, the assertion leaves the callback here and the deletion is
        // not attempted.
        ASSERT_EQ(w.Text1->Text(), "CULLA IN CAMERA");
        ui.expectMsgBox("Sei sicuro?", "Cancella Note", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        // Said in the window's own box, naming the file.
        ui.expectMsgBox(forms::StartsWith("Il file Storico.mdb non è un archivio valido o è danneggiato."), w.Caption(),
                        forms::vbOK, forms::vbExclamation);
        w.Tasto(1).click();
        w.Tasto(2).click();
    });
    // The note and the stamp live in different archive files, so undoing the change in one of them
    // alone would still fail one of these two checks.
    EXPECT_EQ(data.count("Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroPrenotazione = 42"), 1);
    EXPECT_EQ(core::VersionePrenotazione(1, 42), "7");
}

// A side window's deletion names in the operations log the operator
// identified for it at the code box, never whoever was identified before
// (or no one, right after a start); with no operator known nothing goes.
TEST_F(Finestre, EveryDeletionLogsTheOperatorIdentifiedForIt) {
    G().NumeroPrenotazione = 42;
    // With this set, the deletions are expected to open the "Operatore" box. The failing deletion
    // above leaves it reset and expects no such box.
    G().CodiceAssistenza = "P";
    // The box is given the short code, while the log must carry the description: typing "anna" has
    // to end as "ANNA OPERATORE".
    for (const char* sigla : {"ANNA", "MARCO"})
        data.add("CodiciVari.mdb", "CodiciVari",
                 {{"NumeroHotel", 1}, {"Tipo", 7}, {"Sigla", sigla}, {"Descrizione", std::string(sigla) + " OPERATORE"}});
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"NomeCliente", "ROSSI"}});
    // One entry per window: `riga` stores the row to delete, `cancella` opens the window and
    // deletes it, and `voce` is the text the log must hold. `cancella` receives the step that
    // queues the code box, so that it can place it between the question and the click.
    const struct Finestra {
        const char* nome;
        const char* file;
        const char* tabella;
        std::function<void(TestDataFolder&)> riga;
        std::function<void(const std::function<void()>&)> cancella;  // the code box, driven
        const char* voce;
    } finestre[] = {
        {"NotePreno", "Note_Prenotazione.mdb", "Note_Prenotazione",
         [](TestDataFolder& d) {
             d.add("Note_Prenotazione.mdb", "Note_Prenotazione",
                   {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"Notes", "CULLA"}});
         },
         [this](const std::function<void()>& codice) {
             // Capturing `codice` by reference is sound because Apri returns only after the window
             // has closed.
             Apri<NotePreno>([&](NotePreno& w) {
                 ui.expectMsgBox("Sei sicuro?", "Cancella Note", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
                 codice();
                 w.Tasto(1).click();
                 w.Tasto(2).click();
             });
         },
         "Cancellata Nota della Prenotazione n. 42"},
        {"Sottoconti", "Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione",
         [](TestDataFolder& d) {
             d.add("Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione",
                   {{"Stato", "A"}, {"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"NomeCliente", "VERDI"},
                    {"DataArrivo", "20240201"}, {"DataPartenza", "20240205"}, {"NumeroCamera", "101"}});
         },
         [this](const std::function<void()>& codice) {
             Apri<Sottoconti>([&](Sottoconti& w) {
                 // Arrival date and room pick out the subaccount to delete; they match the stored
                 // "20240201" and "101".
                 w.Text1(1).SetText("01/02/2024");
                 w.Text1(6).SetText("101");
                 ui.expectMsgBox("Sei sicuro?", "Cancella Sottoconti", forms::vbYes,
                                   forms::vbQuestion | forms::vbDefaultButton2);
                 codice();
                 w.Tasto(1).click();
                 w.Tasto(2).click();
             });
         },
         "Cancellato Sottoconto della Prenotazione n. 42"},
    };
    // The previous operator always differs from the one typed, so a stale name would show in the
    // log. In the Escape case MARCO is known from before, and still nothing may be deleted in his
    // name.
    const struct {
        const char* caso;
        const char* prima;   // identified before, "" none yet
        const char* tasti;   // typed at the code box; "" Escape
        const char* nome;    // logged, "" nothing deleted
    } casi[] = {
        {"another identified before", "MARCO OPERATORE", "anna\r", "ANNA OPERATORE"},
        {"none identified yet", "", "marco\r", "MARCO OPERATORE"},
        {"the box left with Escape", "MARCO OPERATORE", "", ""},
    };
    for (const Finestra& f : finestre)
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(f.nome) + ", " + c.caso);
            // All six rounds, two windows by three cases, share one data folder. Emptying the log
            // and the table first keeps the counts below exact, also after an Escape round that
            // left its row in place.
            db::OpenDatabase("Storico.mdb").Execute("DELETE FROM Storico");
            db::OpenDatabase(f.file).Execute(std::string("DELETE FROM ") + f.tabella);
            f.riga(data);
            G().OperatoreCorrente = c.prima;
            // A string copy, tested for emptiness and captured by value in the dialog's handler,
            // which runs only later.
            const std::string tasti = c.tasti;
            f.cancella([&] {
                ui.expectDialog("Operatore", [tasti](forms::Form& d) {
                    auto& o = static_cast<core::Operatore&>(d);
                    if (tasti.empty())
                        o.Text1->pressKey(forms::vbKeyEscape);
                    else
                        o.Text1->type(tasti);
                });
            });
            const auto log = data.rows("Storico.mdb", "Storico");
            // After Escape both halves must hold: no log row and the data row still there.
            if (std::string(c.nome).empty()) {
                EXPECT_EQ(log.size(), 0u);
                EXPECT_EQ(data.count(f.file, f.tabella), 1);
                continue;
            }
            // Exactly one row, checked before log[0] is read. A failure here ends the whole test,
            // remaining rounds included.
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].at("Operatore").AsString(), c.nome);
            EXPECT_EQ(log[0].at("TipoOp").AsString(), "PR");
            EXPECT_EQ(log[0].at("Operazione").AsString(), f.voce);
            EXPECT_EQ(data.count(f.file, f.tabella), 0);
        }
}

}  // namespace
