// The further-information hub and the booking note.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "booking_records/AltreInfoPreno.h"
#include "booking_records/NotePreno.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using namespace booking_records;
using core::G;
using Lines = std::vector<std::string>;

namespace {

// Each press goes through a fresh showing of the hub, while globals, files and the list of started
// programs carry over from one press to the next within a test.
class Hub : public ::testing::Test {
protected:
    Hub() {
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        G().NumeroHotel = 1;
    }
    ~Hub() override { core::ResetGlobals(); }
    // Opens the hub and presses one button; `dopo` drives what it opens.
    void Premi(int tasto, const std::string& preventivo = "", std::function<void()> poi = {}) {
        auto& h = forms::App().Get<AltreInfoPreno>();
        // Written at every call, so a quote number from an earlier press cannot linger in the
        // window.
        h.PreventivoSchermo = preventivo;
        // Expectations are queued in the order the windows open: the hub first, then whatever
        // `poi` adds, and only then Show.
        ui.expectDialog("AltreInfoPreno", [tasto](forms::Form& f) { f["Tasto"](tasto).click(); });
        // Calling an empty std::function would throw, and most presses pass none.
        if (poi) poi();
        h.Show(forms::vbModal);
    }
    // Lets a call give its callback without a quote number. A lambda does not convert to a string,
    // so the two overloads do not compete.
    void Premi(int tasto, std::function<void()> poi) { Premi(tasto, "", std::move(poi)); }
    void Testata(int numero, const char* stato) {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", numero}, {"Stato", stato}, {"Ditta", "ACME"},
                  {"NomeCliente", "ROSSI"}});
    }
    // A missing file reads as no lines, so a comparison fails cleanly instead of using an empty
    // optional.
    Lines Righe(const std::string& nome) { return files::ReadLines(nome).value_or(Lines{}); }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// The template's name ends in the booking's state, here D. Three rounds add the files one by one:
// with neither there is a message and no print, with ConfermaI.st2 alone the fallback is used, and
// with both ConfermaD.st2 wins.
TEST_F(Hub, ConfermaPicksTheStatesTemplateOrTheFallback) {
    G().NumeroPrenotazione = 123;
    Testata(123, "D");
    Premi(6, [this] {
        ui.expectMsgBox("Attenzione! La lettera di conferma non esiste!", "Testo mancante", forms::vbOK, forms::vbExclamation);
    });
    EXPECT_FALSE(files::Exists("stampa2.pss"));
    EXPECT_TRUE(ui.started().empty());
    data.writeText("ConfermaI.st2", {"x"});
    Premi(6);
    // Template, hotel and booking, the numbers with a blank on each side. The tests spell this
    // file both "Stampa2.pss" and "stampa2.pss", so they need file names found in any letter case.
    EXPECT_EQ(Righe("Stampa2.pss"), (Lines{"ConfermaI.st2", " 1 ", " 123 "}));
    data.writeText("ConfermaD.st2", {"x"});
    Premi(6);
    EXPECT_EQ(Righe("stampa2.pss")[0], "ConfermaD.st2");
    ASSERT_EQ(ui.started().size(), 2u);
    EXPECT_EQ(ui.started()[0].name, "diduro2.exe");
    // An unsaved booking prints nothing.
    G().NumeroPrenotazione = -3;
    Premi(6);
    EXPECT_EQ(ui.started().size(), 2u);
    ui.verifyAllExpectationsMet();
}

TEST_F(Hub, ArchMailWritesTheBookingAndAlwaysStartsTheProgram) {
    G().NumeroPrenotazione = 7;
    Testata(7, "C");
    data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"DataArrivo", "20240601"}, {"DataPartenza", "20240603"},
              {"TipoCamera", "DBL"}, {"QuantitàCamere", 1}, {"NumeroCamera", "101"}});
    Premi(9);
    // The dates are handed over in their stored year-month-day form, unlike the day-first form
    // seen in windows.
    EXPECT_EQ(Righe("RegMail3.pss"), (Lines{"ACME", " 7 ", "ROSSI", "20240601", "20240603"}));
    G().NumeroPrenotazione = -3;
    Premi(9);
    // The file from the first press must be gone, or the program, started all the same, would find
    // booking 7's data.
    EXPECT_FALSE(files::Exists("RegMail3.pss"));
    ASSERT_EQ(ui.started().size(), 2u);
    EXPECT_EQ(ui.started()[1].name, "RegMail.exe");
}

TEST_F(Hub, PreventivoSetsTheQuoteValuesOnlyForAQuoteOfThisHotel) {
    G().NumeroPrenotazione = 7;
    data.add("Preventivi.mdb", "NomiPreventivi", {{"NumeroHotel", 1}, {"Progressivo", 15}, {"Descrizione", "GRUPPO"}});
    data.add("Preventivi.mdb", "NomiPreventivi", {{"NumeroHotel", 2}, {"Progressivo", 16}, {"Descrizione", "ALTRO"}});
    // The cases run on the same globals, so their order matters: "16", a quote of hotel 2, comes
    // right after "15" and must clear all three values. The comma is the decimal sign, which makes
    // "15,0" a whole 15.
    const struct {
        const char* box;
        int numero;
        const char* nome;
        int prenotazione;
    } casi[] = {{"15", 15, "GRUPPO", 7}, {"16", 0, "", 0}, {"", 0, "", 0},
                // The box's number as its check reads it: nothing else typed
                // is cleaned into quote 15.
                {"1e5", 0, "", 0}, {"1.5", 0, "", 0}, {"0.15", 0, "", 0}, {"1 5", 0, "", 0}, {"15abc", 0, "", 0},
                {"15,0", 15, "GRUPPO", 7}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.box);
        // The quotes window opens in every case, even when the box names no valid quote, so it is
        // always expected.
        Premi(5, c.box, [this] { ui.expectDialog("Preventivi", [](forms::Form& f) { f["Tasto"](3).click(); }); });
        EXPECT_EQ(G().NumeroPreventivo, c.numero);
        EXPECT_EQ(G().NomePreventivo, c.nome);
        EXPECT_EQ(G().NumeroPrenotazionePreventivo, c.prenotazione);
    }
}

TEST_F(Hub, NoteShowsUrgentNotesSavesNormalisedAndDeletesWithALogRow) {
    // Opens the note from the hub; `usa` drives it.
    auto nota = [this](std::function<void(NotePreno&)> usa) {
        Premi(1, [this, usa] {
            ui.expectDialog("NotePreno", [usa](forms::Form& f) { usa(static_cast<NotePreno&>(f)); });
        });
        ui.verifyAllExpectationsMet();
    };
    G().NumeroPrenotazione = -3;
    // Blanks and a line break alone count as no urgent notes, so the box must open empty.
    G().NoteUrgentiCliente = "   \r\n";
    nota([](NotePreno& n) {
        EXPECT_EQ(n.Caption(), "Note su prenotazione n. -3");
        EXPECT_EQ(n.Text1->Text(), "");  // urgent notes of blanks only
        n.Text1->type("l'ospite arriva tardi");
        n.Tasto(0).click();
    });
    // The text is stored in capitals, with the apostrophe turned into "´".
    EXPECT_EQ(data.count("Note_Prenotazione.mdb", "Note_Prenotazione",
                         "NumeroPrenotazione = -3 and Notes = 'L´OSPITE ARRIVA TARDI'"), 1);

    G().NumeroPrenotazione = 8;
    G().NoteUrgentiCliente = "VIP\r\n";
    data.writeText("opg3.txt", {"mario"});  // the operator the deletion identifies
    nota([](NotePreno& n) {
        // Booking 8 has no note yet, so the box proposes the customer's urgent notes, which the
        // button then saves as the booking's own.
        EXPECT_EQ(n.Text1->Text(), "VIP\r\n");
        n.Tasto(0).click();
    });
    nota([this](NotePreno& n) {
        EXPECT_EQ(n.Text1->Text(), "VIP\r\n");  // line breaks stay
        // The answer No comes first and must leave the text alone; only the second round, answered
        // Yes, deletes.
        ui.expectMsgBox("Sei sicuro?", "Cancella Note", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
        n.Tasto(1).click();
        EXPECT_EQ(n.Text1->Text(), "VIP\r\n");
        ui.expectMsgBox("Sei sicuro?", "Cancella Note", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        n.Tasto(1).click();
        // The urgent notes are still set in the globals, but the box must stay empty after a
        // deletion and not propose them again. The window remains open until its own button closes
        // it.
        EXPECT_EQ(n.Text1->Text(), "");
        EXPECT_TRUE(n.IsLoaded());
        n.Tasto(2).click();
    });
    EXPECT_EQ(data.count("Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroPrenotazione = 8"), 0);
    // The name from opg3.txt, "mario", reaches the log in capitals.
    EXPECT_EQ(data.count("Storico.mdb", "Storico",
                         "TipoOp = 'PR' and Operatore = 'MARIO' and Operazione = 'Cancellata Nota della Prenotazione n. 8'"),
              1);
}

}  // namespace
