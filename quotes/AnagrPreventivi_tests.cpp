// The customer of a quote: the name search in the unwanted and regular
// registers, the pick of a regular customer, storing and deleting the row.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "quotes/AnagrPreventivi.h"
#include "quotes/aperture.h"
#include "testsupport/test_data_folder.h"

using core::G;
using forms::vbCancel;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;
using quotes::AnagrPreventivi;

namespace {

// Drives the customer dialog without a screen and reads the result back from the databases. Each
// test adds its register rows, opens the dialog through the fixture and passes a guide that types
// and clicks while the form is open. A message box must be announced before the key or click that
// raises it, because it is answered inside that call. The hotel and quote number reach the dialog
// through the globals, so the fixture sets them first.
constexpr int Abituale = forms::vbQuestion | forms::vbDefaultButton3;
constexpr int Indesiderato = forms::vbExclamation | forms::vbDefaultButton3;

class ClientePreventivo : public ::testing::Test {
protected:
    // Hotel 1 and quote 9 are the key the dialog stores under; the storing test looks for that 9
    // in the row.
    ClientePreventivo() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        G().NumeroHotel = 1;
        G().NumeroPreventivo = 9;
    }
    // The globals outlive the fixture, so they are reset again to keep this hotel and quote number
    // out of the next test.
    ~ClientePreventivo() override { core::ResetGlobals(); }
    // Both registers use a table of the same name, so the file alone decides whether the guest is
    // a regular or an unwanted one. The birth date is given as year, month, day: 19700315 is
    // expected on screen as 15/03/1970.
    void Cliente(const char* file, int codice, const char* nome, const char* nascita = "19700315") {
        data.add(file, "ClientiAbituali",
                 {{"NumeroHotel", 1}, {"Codice", codice}, {"CognomeNome", nome}, {"Localita", "ROMA"},
                  {"DataNascita", nascita}, {"Commento", "OK"}, {"Camera", "101"}, {"Indirizzo", "VIA PO 1"},
                  {"CAP", "00100"}, {"Provincia", "RM"}, {"Nazione", "I"}, {"Telefono1", "06123"}, {"Fax", "06124"}});
    }
    // The dialog is announced before it is opened, since the guide runs during the opening call.
    // Each guide has to close the form itself; the rows can be checked once this returns.
    void Apri(std::function<void(AnagrPreventivi&)> guida) {
        ui.expectDialog("AnagrPreventivi", [guida](forms::Form& f) { guida(static_cast<AnagrPreventivi&>(f)); });
        quotes::ApriAnagrPreventivi();
    }
    // Rebuilds the question word for word. The usual room appears for regular customers only, and
    // an empty birth date leaves just the two separators, "//".
    static std::string Messaggio(const std::string& nome, const std::string& nato, bool abituale) {
        return nome + "\r\nresidente in ROMA\r\nnato/a il " + nato + "\r\nNote : OK\r\n" +
               (abituale ? "Camera abituale : 101\r\n" : "") + "E' il Cliente cercato?";
    }
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// The typed "abc" is a prefix: ABCD, ABC and ABCZ match, ABD does not. ABCZ is added before ABC,
// so the expected order cannot come from the order of insertion.
TEST_F(ClientePreventivo, NameSearchWarnsThenOffersRegularCustomersInNameOrder) {
    Cliente("ClientiIndesiderati.mdb", 3, "ABCD TRUFFA", "");
    // The note belongs to unwanted customer 3 and is expected in a box of its own after Yes; the
    // later search answered with Cancel expects no such box.
    data.add("Note_Abituali.mdb", "Note_Abituali",
             {{"NumeroHotel", 1}, {"Tipo", 4}, {"CodiceCliente", 3}, {"NumeroNota", 1}, {"Urgente", 1},
              {"Nota", "NON ACCETTARE"}});
    Cliente("ClientiAbituali.mdb", 2, "ABCZ VERDI");
    Cliente("ClientiAbituali.mdb", 1, "ABC ROSSI");
    Cliente("ClientiAbituali.mdb", 4, "ABD NERI");  // another name
    Apri([this](AnagrPreventivi& f) {
        // Filled in beforehand to show that picking a customer also replaces boxes the register
        // row has no value for.
        f.Text1(8).SetText("x@y.it");
        ui.expectMsgBox(Messaggio("ABCD TRUFFA", "//", false), "Clienti Indesiderati", vbYes, Indesiderato);
        ui.expectMsgBox("NON ACCETTARE\r\n", "Informazioni urgenti", vbOK, forms::vbInformation);
        // No moves on to the next matching name, Yes takes the customer and ends the search.
        ui.expectMsgBox(Messaggio("ABC ROSSI", "15/03/1970", true), "Clienti Abituali", vbNo, Abituale);
        ui.expectMsgBox(Messaggio("ABCZ VERDI", "15/03/1970", true), "Clienti Abituali", vbYes, Abituale);
        f.Text1(0).type("abc\r");
        EXPECT_EQ(f.Text1(0).Text(), "ABCZ VERDI");
        // The last four, from the e-mail to the note, have no value in the register row and become
        // a single blank, the e-mail typed above included.
        const char* attesi[] = {"ABCZ VERDI", "VIA PO 1", "00100", "ROMA", "RM", "I", "06123", "06124", " ", " ", " ", " "};
        for (int i = 0; i < 12; ++i) EXPECT_EQ(f.Text1(i).Text(), attesi[i]) << i;
        EXPECT_EQ(f.ActiveControl(), &f.Text1(1));

        // Cancel at the first hit leaves the boxes as typed.
        f.Text1(0).SetText("");
        // Cancel here ends the unwanted pass only: the regular customers are still offered, and
        // need a Cancel of their own.
        ui.expectMsgBox(Messaggio("ABCD TRUFFA", "//", false), "Clienti Indesiderati", vbCancel, Indesiderato);
        ui.expectMsgBox(Messaggio("ABC ROSSI", "15/03/1970", true), "Clienti Abituali", vbCancel, Abituale);
        f.Text1(0).type("abc\r");
        // Without a pick the name is still put in capitals, and the address stays from the
        // customer taken before.
        EXPECT_EQ(f.Text1(0).Text(), "ABC");
        EXPECT_EQ(f.Text1(1).Text(), "VIA PO 1");
        f.Tasto(2).click();
    });
    // Picking a customer only fills the boxes; leaving with the exit button writes no row.
    EXPECT_EQ(data.count("AnagraficaPreventivi.mdb", "AnagraficaPreventivi"), 0);
    ui.verifyAllExpectationsMet();
}

// An unwanted-guest list damaged past its first page: the search says it
// could not read it, rather than pass the name as one not on the list, and
// goes on to the regular customers.
TEST_F(ClientePreventivo, AnUnreadableUnwantedListIsSaidAndTheRegularCustomersStillOffered) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the databases are no files of the folder on the server";
    // Enough rows to make the file longer than two pages, which the size check below insists on
    // before anything is overwritten.
    for (int codice = 1; codice <= 200; ++codice) Cliente("ClientiIndesiderati.mdb", codice, "ABCD TRUFFA", "");
    Cliente("ClientiAbituali.mdb", 1, "ABC ROSSI");
    // The databases are closed first, so that the file can be changed on disk and the search has
    // to open it afresh.
    db::CloseAll();
    const auto percorso = data.path() / "ClientiIndesiderati.mdb";
    std::string byte;
    {
        std::ifstream in(percorso, std::ios::binary);
        byte.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The page size is taken from two header bytes, high byte first: 0x10 and 0x00 give 4096. The
    // unsigned casts keep a byte of 0x80 or more from turning negative.
    const size_t pagina = (static_cast<unsigned char>(byte.at(16)) << 8) | static_cast<unsigned char>(byte.at(17));
    ASSERT_GT(byte.size(), 2 * pagina);
    // Starting at the second page leaves the file's header as it was.
    for (size_t i = pagina; i < byte.size(); ++i) byte[i] = '\x5A';
    // The unnamed stream is closed at the end of this statement, so the damaged file is complete
    // on disk before the dialog opens it.
    std::ofstream(percorso, std::ios::binary | std::ios::trunc) << byte;
    Apri([this](AnagrPreventivi& f) {
        ui.expectMsgBox(forms::StartsWith("Impossibile leggere l'elenco dei clienti indesiderati:\r\nIl file "
                                          "ClientiIndesiderati.mdb è danneggiato"),
                        "Clienti Indesiderati", vbOK, forms::vbExclamation);
        ui.expectMsgBox(Messaggio("ABC ROSSI", "15/03/1970", true), "Clienti Abituali", vbYes, Abituale);
        f.Text1(0).type("abc\r");
        EXPECT_EQ(f.Text1(0).Text(), "ABC ROSSI");
        f.Tasto(2).click();
    });
    ui.verifyAllExpectationsMet();
}

// Three openings on the same quote 9, each starting from the rows the previous one left.
TEST_F(ClientePreventivo, StoreReloadAndDelete) {
    // An empty name stores nothing and closes.
    Apri([](AnagrPreventivi& f) { f.Tasto(0).click(); });
    EXPECT_EQ(data.count("AnagraficaPreventivi.mdb", "AnagraficaPreventivi"), 0);

    Apri([](AnagrPreventivi& f) {
        f.Text1(1).type("via dell'orto 3\r");
        // Besides the capitals, the typed apostrophe is replaced by an acute accent, and the row
        // below is stored with it.
        EXPECT_EQ(f.Text1(1).Text(), "VIA DELL´ORTO 3");
        EXPECT_EQ(f.ActiveControl(), &f.Text1(2));
        f.Text1(7).pressKey(27);  // Escape goes back one box
        EXPECT_EQ(f.ActiveControl(), &f.Text1(6));
        // Enter in the note goes on to the save button although the box takes several lines.
        f.Text1(11).type("nota\r");
        EXPECT_EQ(f.ActiveControl(), &f.Tasto(0));
        // Set without Enter and in small letters: the row still holds BIANCHI, so saving
        // normalizes the boxes itself.
        f.Text1(0).SetText("bianchi");
        f.Tasto(0).click();
    });
    auto righe = data.rows("AnagraficaPreventivi.mdb", "AnagraficaPreventivi");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["Preventivo"].AsLong(), 9);
    EXPECT_EQ(righe[0]["NomeCliente"].AsString(), "BIANCHI");
    EXPECT_EQ(righe[0]["Indirizzo"].AsString(), "VIA DELL´ORTO 3");
    // A box never filled is stored as one blank, not as an empty text.
    EXPECT_EQ(righe[0]["Fax"].AsString(), " ");
    EXPECT_EQ(righe[0]["Note"].AsString(), "NOTA");

    Apri([](AnagrPreventivi& f) {
        EXPECT_EQ(f.Text1(0).Text(), "BIANCHI");
        EXPECT_EQ(f.Text1(11).Text(), "NOTA");
        f.Text1(0).SetText("");
        f.Tasto(1).click();  // an empty name deletes nothing
        f.Text1(0).SetText("BIANCHI");
        f.Tasto(1).click();
        EXPECT_EQ(f.Text1(1).Text(), "VIA DELL´ORTO 3");  // the boxes stay, the dialog stays open
        f.Text1(0).pressKey(27);                          // Escape in the name closes without storing
    });
    // Still no row after the Escape, although the boxes were full when the form closed.
    EXPECT_EQ(data.count("AnagraficaPreventivi.mdb", "AnagraficaPreventivi"), 0);
    ui.verifyAllExpectationsMet();
}

// The counter stands at 6 and the quote has no number, so the save made on the way to the customer
// draws 7, and both rows must carry it.
TEST_F(ClientePreventivo, PickedFromTheQuoteWindowWithItsNumber) {
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"Preventivi", 6}});
    G().NumeroPreventivo = 0;
    G().NumeroPrenotazione = -1;
    ui.expectDialog("Preventivi", [this](forms::Form& w) {
        // One line in the list is what makes the customer button save the quote first, and so ask
        // for its name.
        w["List1"](1).AddItem("10/05/2025 CAMERA               1    85,00        0  2   DBL    12    HB");
        ui.expectInputBox("Inserire il nome da assegnare al preventivo", "Registra Preventivo", "verdi");
        ui.expectDialog("AnagrPreventivi", [](forms::Form& a) {
            EXPECT_EQ(G().NumeroPreventivo, 7);
            a["Text1"](0).SetText("VERDI ANNA");
            a["Tasto"](0).click();
        });
        w["Tasto"](9).click();
        w["Tasto"](3).click();
    });
    quotes::ApriPreventivi();
    auto righe = data.rows("AnagraficaPreventivi.mdb", "AnagraficaPreventivi");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["Preventivo"].AsLong(), 7);
    EXPECT_EQ(data.count("Preventivi.mdb", "Preventivi", "Progressivo = 7"), 1);
    ui.verifyAllExpectationsMet();
}

}  // namespace
