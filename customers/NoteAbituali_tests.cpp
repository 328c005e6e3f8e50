/*
 * Drives the notes dialog headlessly over a test data folder and checks both what its controls
 * show and what ends up in Note_Abituali. A test seeds rows with Nota, opens the dialog through
 * Apri with a script of user actions, then reads the table back with Stored or a row count. The
 * script is registered before the dialog opens and runs inside that modal call, so checks on
 * controls belong in the script and most checks on stored rows follow it. The fixture's customer
 * 15 must be in the register, because a dialog for an unknown owner closes at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "customers/NoteAbituali.h"
#include "customers/aperture.h"
#include "platform/db/scritture_contate.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

// The string repeats the fixture and test name used below, and the compiler does not compare the
// two: a rename of that test has to be made here as well.
RIVIZIV_SERVER_TESTS("Note.TheNotesOfOneSaveAreStoredAllOrNone");

namespace {

using customers::NoteAbituali;

class Note : public ::testing::Test {
protected:
    // The members are built before this body runs, so the data folder is ready for the register
    // row. Without that row the dialog would close before a script could work it.
    Note() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        data.add("ClientiAbituali.mdb", "ClientiAbituali",
                 {{"NumeroHotel", 1}, {"Codice", 15}, {"CognomeNome", "ROSSI MARIO"}});
    }
    ~Note() override { core::ResetGlobals(); }

    // Writes the row directly, past the dialog's number check, so the reserved numbers 9998 and
    // 9999 can be seeded too. The defaults are the fixture's own customer: tipo 1, codice 15.
    void Nota(int numero, const std::string& testo, int urgente = 0, int tipo = 1, int codice = 15) {
        data.add("Note_Abituali.mdb", "Note_Abituali",
                 {{"NumeroHotel", 1}, {"Tipo", tipo}, {"CodiceCliente", codice}, {"NumeroNota", numero},
                  {"Urgente", urgente}, {"Nota", testo}});
    }

    // Opens the dialog on the owner; `drive` works it and leaves with "&Esci".
    void Apri(const std::function<void(NoteAbituali&)>& drive, int16_t tipo = 1, int32_t codice = 15) {
        // The script is captured by value and must be registered first, since ApriNoteAbituali
        // does not return until the dialog is closed.
        ui.expectDialog("NoteAbituali", [drive](forms::Form& f) {
            auto& d = static_cast<NoteAbituali&>(f);
            drive(d);
            // A script may already have closed the dialog; otherwise "&Esci" ends the modal call.
            if (d.IsLoaded()) d.Tasto(3).click();
        });
        customers::ApriNoteAbituali(tipo, codice);
        ui.verifyAllExpectationsMet();
    }

    static std::vector<std::string> Voci(NoteAbituali& d) {
        std::vector<std::string> v;
        for (int i = 0; i < d.Combo1->ListCount(); ++i) v.push_back(d.Combo1->List(i));
        return v;
    }
    // Picks the first entry with this exact text. A missing entry is a non-fatal failure: the
    // script goes on with the number box unchanged, so later mismatches may only follow from this
    // one.
    static void Scegli(NoteAbituali& d, const std::string& voce) {
        for (int i = 0; i < d.Combo1->ListCount(); ++i)
            if (d.Combo1->List(i) == voce) return d.Combo1->select(i);
        ADD_FAILURE() << "no entry " << voce;
    }
    std::string Stored(int numero, int tipo = 1, int codice = 15) {
        auto r = data.rows("Note_Abituali.mdb", "Note_Abituali",
                           "NumeroHotel = 1 and Tipo = ? and CodiceCliente = ? and NumeroNota = ?",
                           {tipo, codice, numero});
        return r.empty() ? "<none>" : r[0]["Nota"].AsString() + "|" + r[0]["Urgente"].AsString();
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
    std::vector<std::string> prima_;  // the notes before a save refused
};

// With nothing stored the box still offers note 1, and that 1 counts as the highest number, so
// "nuova" gives 2 and moves the focus to the text.
TEST_F(Note, AnOwnerWithoutNotesStartsFromNoteOneAndNewGivesTwo) {
    Apri([](NoteAbituali& d) {
        EXPECT_EQ(d.Caption(), "Gestione annotazioni per ROSSI MARIO");
        EXPECT_EQ(d.List1->ListCount(), 0);
        EXPECT_EQ(Voci(d), (std::vector<std::string>{"1", "nuova", "888", "889"}));
        EXPECT_EQ(d.Combo1->Text(), "1");
        EXPECT_EQ(d.Text2->Text(), "");
        EXPECT_EQ(d.Text3->Text(), "");
        Scegli(d, "nuova");
        EXPECT_EQ(d.Combo1->Text(), "2");
        EXPECT_EQ(d.Text1->Text(), "");
        EXPECT_EQ(d.ActiveControl(), &d.Text1(0));
    });
}

// The entries 888 and 889 are offered after "nuova" whether stored or not, and they do not count
// towards the highest number: 1, 3, 888, 889 gives 4. A note above them does count: 1, 1000 gives
// 1001.
TEST_F(Note, TheNumberBoxListsTheNotesAndNewFollowsTheHighestNumber) {
    const struct {
        std::vector<int> note;  // in the order stored
        std::vector<std::string> voci;
        std::vector<std::string> nuove;  // "nuova" chosen twice
    } casi[] = {
        {{1, 2, 5}, {"1", "2", "5", "nuova", "888", "889"}, {"6", "7"}},
        {{5, 1, 2}, {"1", "2", "5", "nuova", "888", "889"}, {"6", "7"}},  // the order stored does not count
        {{1, 3, 888, 889}, {"1", "3", "nuova", "888", "889"}, {"4", "5"}},
        {{888}, {"1", "nuova", "888", "889"}, {"2", "3"}},
        {{1, 1000}, {"1", "1000", "nuova", "888", "889"}, {"1001", "1002"}},  // four digits kept whole
    };
    int codice = 100;
    for (const auto& c : casi) {
        // A fresh customer for each case, from 101 up, keeps the notes of earlier cases out of the
        // box.
        ++codice;
        data.add("ClientiAbituali.mdb", "ClientiAbituali",
                 {{"NumeroHotel", 1}, {"Codice", codice}, {"CognomeNome", "CLIENTE"}});
        for (int n : c.note) Nota(n, "NOTA " + std::to_string(n), 0, 1, codice);
        SCOPED_TRACE(codice);
        Apri(
            [&](NoteAbituali& d) {
                EXPECT_EQ(Voci(d), c.voci);
                // Nothing is saved between the two choices, so the second number must follow the
                // one just added to the box: after 1, 2, 5 come 6 and then 7.
                for (const std::string& attesa : c.nuove) {
                    Scegli(d, "nuova");
                    EXPECT_EQ(d.Combo1->Text(), attesa);
                }
            },
            1, codice);
    }
}

TEST_F(Note, ListLinesAndChoosingANumberShowTheNote) {
    Nota(1, "prima nota");
    Nota(2, "urgentissima", 1);
    Nota(1000, "lontana");
    Nota(9998, "CUSCINO BASSO");
    Nota(9999, "mario@example.it");
    Nota(1, "ALTRO CLIENTE", 0, 2);  // a company with the same code
    Apri([](NoteAbituali& d) {
        // Six rows are seeded but three are listed: 9998 and 9999 go to their own boxes, and the
        // company's note belongs to another tipo.
        ASSERT_EQ(d.List1->ListCount(), 3);
        EXPECT_EQ(text::RTrim(d.Label1(3).Caption()), "N.    !!! Nota");
        // The number is right-aligned in five columns, so 1 has four blanks before it and 1000 has
        // one. Trimming the right end keeps trailing blanks out of the comparison.
        EXPECT_EQ(text::RTrim(d.List1->List(0)), "    1 0   prima nota");
        EXPECT_EQ(text::RTrim(d.List1->List(1)), "    2 1   urgentissima");
        EXPECT_EQ(text::RTrim(d.List1->List(2)), " 1000 0   lontana");
        EXPECT_EQ(d.Text3->Text(), "CUSCINO BASSO");
        EXPECT_EQ(d.Text2->Text(), "mario@example.it");
        EXPECT_EQ(d.Text1->Text(), "prima nota");
        EXPECT_EQ(d.Chk->Value(), 0);

        // List index 1 is note 2: a click in the list must bring number, text and urgency along
        // together.
        d.List1->select(1);
        EXPECT_EQ(d.Combo1->Text(), "2");
        EXPECT_EQ(d.Text1->Text(), "urgentissima");
        EXPECT_EQ(d.Chk->Value(), 1);
        d.List1->select(2);
        EXPECT_EQ(d.Combo1->Text(), "1000");
        EXPECT_EQ(d.Text1->Text(), "lontana");

        // A number without a note leaves the boxes as they were.
        Scegli(d, "888");
        EXPECT_EQ(d.Text1->Text(), "lontana");
    });
}

TEST_F(Note, SaveStoresTheNoteAsTypedAndTheSpecialNotes) {
    Nota(9998, "CUSCINO BASSO");
    Nota(9999, "vecchia@example.it");
    Apri([](NoteAbituali& d) {
        Scegli(d, "nuova");
        // The apostrophe checks that a quote in the text reaches the table unchanged.
        d.Text1->type("Arriva tardi, l'ultimo treno");
        d.Chk->click();
        d.Text1->pressEnter();
        EXPECT_EQ(d.ActiveControl(), &d.Tasto(0));
        d.Text2->focus();
        EXPECT_EQ(d.Text2->SelLength(), 18) << "entering a box selects its text";
        d.Text2->type("nuova@example.it");
        d.Text2->pressEnter();
        EXPECT_EQ(d.ActiveControl(), &d.Text3(0));
        d.Tasto(0).click();
        // Ready for the next note.
        EXPECT_EQ(d.List1->ListCount(), 1);
        // Note 2 has just been stored, so the box moves on to the next free number with an empty
        // text.
        EXPECT_EQ(d.Combo1->Text(), "3");
        EXPECT_EQ(d.Text1->Text(), "");
    });
    EXPECT_EQ(Stored(2), "Arriva tardi, l'ultimo treno|1");
    EXPECT_EQ(Stored(9999), "nuova@example.it|0");
    EXPECT_EQ(Stored(9998), "CUSCINO BASSO|0");

    // Empty boxes: the e-mail note goes, the preferences stay, no numbered note is written.
    Apri([](NoteAbituali& d) {
        // The dialog opens on note 1, which has no row, so the save below meets an empty numbered
        // note as well as two empty special boxes.
        EXPECT_EQ(d.Text1->Text(), "");  // note 1 not stored
        d.Text2->SetText("");
        d.Text3->SetText("");
        d.Tasto(0).click();
    });
    EXPECT_EQ(Stored(9999), "<none>");
    EXPECT_EQ(Stored(9998), "CUSCINO BASSO|0");
    // The two rows are note 2 and the preferences; a third would mean that the empty note 1 had
    // been written.
    EXPECT_EQ(data.count("Note_Abituali.mdb", "Note_Abituali"), 2);

    // Saving note 2 again changes it in place.
    Apri([](NoteAbituali& d) {
        Scegli(d, "2");
        d.Text1->SetText("cambiata");
        // Note 2 was loaded as urgent, so this click clears the mark and 0 is expected in the
        // table.
        d.Chk->click();
        d.Tasto(0).click();
    });
    EXPECT_EQ(Stored(2), "cambiata|0");
    EXPECT_EQ(data.count("Note_Abituali.mdb", "Note_Abituali"), 2);
}

// One "&Registra" writes the numbered note, the e-mail and the preferences:
// whichever write is refused, the notes are as they were and the failure is
// said once; "&Registra" again stores all three.
TEST_F(Note, TheNotesOfOneSaveAreStoredAllOrNone) {
    // Takes the whole table as one string per row, all fields included. The rows are sorted
    // because the order in which they are read is not part of the comparison.
    const auto tutto = [&] {
        std::vector<std::string> righe;
        for (const auto& riga : data.rows("Note_Abituali.mdb", "Note_Abituali")) {
            std::string testo;
            for (const auto& [campo, valore] : riga) testo += "|" + campo + "=" + valore.AsString();
            righe.push_back(testo);
        }
        std::sort(righe.begin(), righe.end());
        return righe;
    };
    const auto prepara = [&] {
        // Each run starts from the same three rows; what the previous run saved would otherwise
        // change the number given by "nuova".
        db::OpenDatabase("Note_Abituali.mdb").Execute("DELETE FROM Note_Abituali");
        Nota(1, "PRIMA");
        Nota(9998, "CUSCINO BASSO");
        Nota(9999, "vecchia@example.it");
    };
    // `k`: the write refused (0 none); returns how many the save made.
    const auto registra = [&](int k) {
        int fatte = 0;
        Apri([&](NoteAbituali& d) {
            Scegli(d, "nuova");
            d.Text1->SetText("Arriva tardi");
            d.Text2->SetText("nuova@example.it");
            d.Text3->SetText("CUSCINO ALTO");
            // The write's number in the pattern ties the message to the refusal asked for, and
            // [\s\S]* also spans line breaks. The expectation has to be in place before the click
            // that raises the message.
            if (k > 0)
                ui.expectMsgBox(forms::MatchesRegex("Errore nell'archivio delle note:[\\s\\S]*Scrittura " +
                                                    std::to_string(k) + " rifiutata[\\s\\S]*"),
                                "Gestione annotazioni", forms::vbOK, forms::vbExclamation);
            // Armed just before the click, so that the refused write is one of the save's own. The
            // count is read before the refusal is switched off with 0.
            db::FallisciAllaScrittura(k);
            d.Tasto(0).click();
            fatte = db::ScrittureContate();
            db::FallisciAllaScrittura(0);
            if (k == 0) return;
            ui.verifyAllExpectationsMet();
            // Checked while the dialog is still open: the writes made before the refused one must
            // already be undone. For a refusal at the third write, the first two leave no trace.
            EXPECT_EQ(tutto(), prima_);
            // Saved again from the same boxes, the three notes are stored.
            d.Tasto(0).click();
        });
        return fatte;
    };
    const auto registrate = [&] {
        EXPECT_EQ(Stored(1), "PRIMA|0");
        EXPECT_EQ(Stored(2), "Arriva tardi|0");
        EXPECT_EQ(Stored(9999), "nuova@example.it|0");
        EXPECT_EQ(Stored(9998), "CUSCINO ALTO|0");
        // Note 1 untouched, the new note 2 and the two special notes make four rows, so the second
        // attempt has not stored anything twice.
        EXPECT_EQ(data.count("Note_Abituali.mdb", "Note_Abituali"), 4);
    };
    prepara();
    // The run without a refusal measures how many writes one save makes; the loop below then
    // refuses each of them in turn.
    const int scritture = registra(0);
    registrate();
    ASSERT_GE(scritture, 3) << "the note, the e-mail and the preferences";
    for (int k = 1; k <= scritture; ++k) {
        SCOPED_TRACE("write " + std::to_string(k) + " of " + std::to_string(scritture));
        prepara();
        // The snapshot must come after the reseeding and before the save, because the script
        // inside registra compares against it.
        prima_ = tutto();
        registra(k);
        registrate();
    }
}

TEST_F(Note, ANumberTypedOutOfRangeNeverOverwritesTheSpecialNotes) {
    Nota(9999, "mario@example.it");
    Apri([this](NoteAbituali& d) {
        // The accepted range is 1 to 9997. 9999 lies above it and would hit the e-mail note, 0
        // lies below it, and "abc" is no number.
        for (const char* numero : {"9999", "0", "abc"}) {
            d.Combo1->SetText("");
            d.Combo1->type(numero);
            d.Text1->SetText("testo");
            ui.expectMsgBox("Numero nota non valido!", "Gestione annotazioni", forms::vbOK, forms::vbExclamation);
            d.Tasto(0).click();
        }
    });
    EXPECT_EQ(Stored(9999), "mario@example.it|0");
    EXPECT_EQ(Stored(0), "<none>");
}

// The number box is read by its one check, at Enter, at the save and at the
// deletion alike: a mistyped number is refused with the dialog's own words and
// touches no note; one the check takes is the note the save writes.
TEST_F(Note, ATypedNumberIsTheNoteItsCheckReads) {
    // These are the notes a lenient reading would hit: "2O", with a letter O, could pass for 2,
    // "20,5" for 20 and "2 1" for 21. Their texts must survive the loop.
    Nota(2, "seconda");
    Nota(20, "ventesima");
    Nota(21, "ventunesima");
    Apri([this](NoteAbituali& d) {
        for (const char* numero : {"2O", "20,5", "2 1", "1e2", "0.125", "-5", "9998"}) {
            SCOPED_TRACE(numero);
            d.Combo1->SetText(numero);
            ui.expectMsgBox("Numero nota non valido!", "Gestione annotazioni", forms::vbOK, forms::vbExclamation);
            d.Combo1->pressEnter();
            ui.verifyAllExpectationsMet();
            // A refusal at Enter leaves the focus and the typed text in place, ready to be
            // corrected.
            EXPECT_EQ(d.ActiveControl(), &d.Combo1(0));
            EXPECT_EQ(d.Combo1->Text(), numero);
            // A recognisable text, so that a save wrongly let through would show up in the stored
            // notes.
            d.Text1->SetText("sovrascritta");
            ui.expectMsgBox("Numero nota non valido!", "Gestione annotazioni", forms::vbOK, forms::vbExclamation);
            d.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            d.Combo1->SetText(numero);
            ui.expectMsgBox("Numero nota non valido!", "Gestione annotazioni", forms::vbOK, forms::vbExclamation);
            d.Tasto(2).click();
            ui.verifyAllExpectationsMet();
        }
        // A point between groups of three is thousands: note 1000, not note 1.
        d.Combo1->SetText("1.000");
        d.Combo1->pressEnter();
        d.Text1->SetText("millesima");
        d.Tasto(0).click();
    });
    EXPECT_EQ(Stored(2), "seconda|0");
    EXPECT_EQ(Stored(20), "ventesima|0");
    EXPECT_EQ(Stored(21), "ventunesima|0");
    EXPECT_EQ(Stored(1000), "millesima|0");
    EXPECT_EQ(Stored(1), "<none>");
    // The three seeded notes plus 1000: no entry has created a row of its own, such as 100 from
    // "1e2".
    EXPECT_EQ(data.count("Note_Abituali.mdb", "Note_Abituali"), 4);
}

TEST_F(Note, DeleteRemovesTheChosenNoteWithoutAsking) {
    Nota(1, "prima");
    Nota(3, "terza");
    Apri([](NoteAbituali& d) {
        Scegli(d, "3");
        // No message box is expected before this click, as deletion does not ask. The dialog then
        // reloads and returns to note 1.
        d.Tasto(2).click();
        EXPECT_EQ(Voci(d), (std::vector<std::string>{"1", "nuova", "888", "889"}));
        EXPECT_EQ(d.Combo1->Text(), "1");
        EXPECT_EQ(d.Text1->Text(), "prima");
        EXPECT_EQ(d.ActiveControl(), &d.Combo1(0));
        // A number with nothing stored deletes nothing.
        Scegli(d, "888");
        d.Tasto(2).click();
    });
    EXPECT_EQ(Stored(3), "<none>");
    EXPECT_EQ(Stored(1), "prima|0");
}

// All four owners share code 15, so Tipo alone keeps their notes apart. The unwanted guests' file
// uses the same table name as the customers' file, ClientiAbituali.
TEST_F(Note, OwnersOfEveryKindAndAMissingOwner) {
    data.add("DitteAbituali.mdb", "DitteAbituali", {{"NumeroHotel", 1}, {"Codice", 15}, {"RagioneSociale", "ACME SRL"}});
    data.add("AgenzieAbituali.mdb", "AgenzieAbituali",
             {{"NumeroHotel", 1}, {"Codice", 15}, {"RagioneSociale", "VIAGGI SPA"}});
    data.add("ClientiIndesiderati.mdb", "ClientiAbituali",
             {{"NumeroHotel", 1}, {"Codice", 15}, {"CognomeNome", "BIANCHI"}});
    Nota(1, "della ditta", 0, 2);
    const struct {
        int16_t tipo;
        const char* titolo;
    } casi[] = {{2, "ACME SRL"}, {3, "VIAGGI SPA"}, {4, "BIANCHI"}};
    for (const auto& c : casi) {
        Apri(
            [&](NoteAbituali& d) {
                EXPECT_EQ(d.Caption(), std::string("Gestione annotazioni per ") + c.titolo);
                EXPECT_EQ(d.List1->ListCount(), c.tipo == 2 ? 1 : 0);
                EXPECT_EQ(d.Text1->Text(), c.tipo == 2 ? "della ditta" : "");
                // For the company this overwrites the seeded note 1; for the other two it creates
                // one.
                d.Text1->SetText("nota");
                d.Tasto(0).click();
            },
            c.tipo);
        EXPECT_EQ(Stored(1, c.tipo), "nota|0");
    }
    EXPECT_EQ(Stored(1, 1), "<none>") << "the customer with the same code has notes of its own";
    // An owner its register does not hold: the dialog closes at once.
    ui.expectDialog("NoteAbituali");
    // The expectation has no script, so nothing presses "&Esci": the dialog must unload by itself.
    // Neither customer 99 nor company 16 is in its register.
    customers::ApriNoteAbituali(1, 99);
    ui.expectDialog("NoteAbituali");
    customers::ApriNoteAbituali(2, 16);
    ui.verifyAllExpectationsMet();
}

TEST_F(Note, SendHandsTheAddressToTheMailSender) {
    // Replaces the fixture's workstation 1; the number becomes part of the file name read below,
    // e-mail7.txt.
    files::SetWorkstation({7, 0, ""});
    Nota(9999, "mario@example.it");
    Apri([](NoteAbituali& d) { d.Tasto(4).click(); });
    EXPECT_EQ(files::ReadLines("e-mail7.txt"),
              (std::vector<std::string>{"<oggetto>", "mario@example.it", "<testo del messaggio>"}));
    // A fatal check, because the next line reads element 0.
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].name, "Veride.exe");
}

TEST_F(Note, PrintOpensTheListingOfTheNotes) {
    Apri([this](NoteAbituali& d) {
        // The listing dialog opens on the notes' definition (none in a fresh folder).
        ui.expectDialog("Stampa");
        ui.expectMsgBox("Note_Abituali.stp - Inesistente!", "File Mancante", forms::vbOK, forms::vbCritical);
        d.Tasto(1).click();
        // The name is still in the globals once the listing closes; with .stp added it is the
        // definition file named in the message.
        EXPECT_EQ(core::G().NomeStampa, "Note_Abituali");
    });
}

TEST_F(Note, ReturningFromTheHistoryShowsNoteOneAgain) {
    Nota(1, "prima");
    Apri([this](NoteAbituali& d) {
        // Typed but never saved: coming back from the history reloads note 1, so this text is lost
        // and the stored one stays.
        d.Text1->SetText("non registrata");
        ui.expectDialog("StoricoNoteP", [](forms::Form& f) {
            EXPECT_EQ(f.Caption(), "Archivio note storico da prenotazione");
            f["T"](0).click();
        });
        d.Tasto(5).click();
        EXPECT_EQ(d.Combo1->Text(), "1");
        EXPECT_EQ(d.Text1->Text(), "prima");
    });
    EXPECT_EQ(Stored(1), "prima|0");
}

}  // namespace
