/*
 * Tests the copy into the unwanted-guest list at three levels: the function called directly, the
 * "+" key on the archive window, and the warning the booking screen gives afterwards. The fixture
 * fixes the day and resets the globals, Scheda stores register cards, and Inserisci answers the
 * question and returns the function's result. The checks then read the list and the hotel-1
 * counter straight from the databases. Expected message boxes must be queued before the action
 * that raises them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "customers/ArchClienti.h"
#include "customers/indesiderati.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

namespace {

// The question names the customer whose card is copied.
std::string Domanda(const std::string& nome) {
    return nome + "\r\n\r\nSei sicuro di voler inserire il Cliente nella lista Indesiderati?";
}
constexpr const char* Titolo = "Clienti Indesiderati";

class Indesiderati : public ::testing::Test {
protected:
    Indesiderati() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        // The fixed day is what DataInserimento is checked against, as "20240520".
        files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
    }
    ~Indesiderati() override {
        // The fixed clock and the globals outlive a test object, so they are put back for the next
        // test.
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }

    // Stato, Email and AgenziaAbituale are filled although the copy must skip them, and
    // DataInserimento differs from the fixed day, so copying any of them by mistake would show in
    // the list.
    void Scheda(int codice, const std::string& nome, const std::string& nascita = "19800215") {
        data.add("ClientiAbituali.mdb", "ClientiAbituali",
                 {{"NumeroHotel", 1}, {"Codice", codice}, {"CognomeNome", nome}, {"DataNascita", nascita},
                  {"Localita", "ROMA"}, {"Commento", "NON PAGA"}, {"Telefono1", "06123"}, {"Prezzo", 80.5},
                  {"DittaAbituale", 5}, {"Stato", "LAZ"}, {"Email", "x@example.it"}, {"AgenziaAbituale", 6},
                  {"DataInserimento", "20200101"}, {"ConsensoPrivacyStor", "S"}});
    }
    // The card of the register with `codice`, shown on the screen as `nome`.
    bool Inserisci(const std::string& codice, const std::string& nome, int risposta = forms::vbYes) {
        ui.expectMsgBox(Domanda(nome), Titolo, risposta, forms::SenzaIcona | forms::vbDefaultButton2);
        const bool fatto = customers::InserisciIndesiderati("ClientiAbituali.mdb", codice, nome);
        ui.verifyAllExpectationsMet();
        return fatto;
    }
    long long Contatore(int hotel = 1) {
        auto r = data.rows("Contatori.mdb", "Contatori", "NumeroHotel = ?", {hotel});
        // -1 means that there is no counters row for the hotel, as opposed to a counter at 0.
        return r.empty() ? -1 : r[0]["ClientiIndesiderati"].AsLong();
    }
    std::vector<std::map<std::string, db::Value>> Lista() {
        return data.rows("ClientiIndesiderati.mdb", "ClientiAbituali");
    }

    // Members are destroyed in reverse order, so the driver goes before the data folder.
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(Indesiderati, NoChangesNothing) {
    Scheda(15, "ROSSI MARIO");
    EXPECT_FALSE(Inserisci("15", "ROSSI MARIO", forms::vbNo));
    // The row was not even created: the answer is checked before a code is drawn.
    EXPECT_EQ(Contatore(), -1);
    EXPECT_TRUE(Lista().empty());
}

TEST_F(Indesiderati, TheFirstEntryCreatesTheCounterRowAndCopiesTheCard) {
    Scheda(15, "ROSSI MARIO");
    EXPECT_TRUE(Inserisci("15", "ROSSI MARIO"));
    EXPECT_EQ(Contatore(), 1);
    auto contatori = data.rows("Contatori.mdb", "Contatori");
    ASSERT_EQ(contatori.size(), 1u);
    // The other counters of the row just created start at 0; only ClientiIndesiderati has moved to
    // 1.
    EXPECT_EQ(contatori[0]["Clienti"].AsLong(), 0);
    EXPECT_EQ(contatori[0]["VarBook"].AsLong(), 0);

    auto l = Lista();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0]["Codice"].AsLong(), 1);
    EXPECT_EQ(l[0]["NumeroHotel"].AsLong(), 1);
    EXPECT_EQ(l[0]["CognomeNome"].AsString(), "ROSSI MARIO");
    EXPECT_EQ(l[0]["Commento"].AsString(), "NON PAGA");
    EXPECT_EQ(l[0]["Telefono1"].AsString(), "06123");
    EXPECT_EQ(l[0]["Prezzo"].AsDouble(), 80.5);
    EXPECT_EQ(l[0]["DittaAbituale"].AsLong(), 5);
    EXPECT_EQ(l[0]["ConsensoPrivacyStor"].AsString(), "S");
    EXPECT_EQ(l[0]["DataInserimento"].AsString(), "20240520");
    // The card holds values for the first three fields, so a null here shows that the copy left
    // them out.
    for (const char* campo : {"Stato", "Email", "AgenziaAbituale", "DataMailing"})
        EXPECT_TRUE(l[0][campo].IsNull()) << campo;
}

// The three copies draw 1, 2 and 3. The first adds entry 1, the second finds it by name and birth
// date and leaves 2 unused, and the third, for the namesake, adds entry 3.
TEST_F(Indesiderati, CopyingAgainRefreshesTheEntryByNameAndBirthDate) {
    Scheda(15, "ROSSI MARIO");
    Scheda(16, "ROSSI MARIO", "19900101");  // a namesake born another day
    ASSERT_TRUE(Inserisci("15", "ROSSI MARIO"));
    {
        db::Recordset rs = db::OpenDatabase("ClientiIndesiderati.mdb").OpenRecordset("ClientiAbituali");
        ASSERT_TRUE(rs.FindFirst("Codice = 1"));
        rs.Edit();
        // A value put on the entry itself must outlast the refresh, even though the card has "LAZ"
        // in the same field.
        rs["Stato"] = "PROPRIO";
        rs.Update();
    }
    ASSERT_TRUE(Inserisci("15", "ROSSI MARIO"));
    ASSERT_TRUE(Inserisci("16", "ROSSI MARIO"));
    EXPECT_EQ(Contatore(), 3) << "every confirmed copy draws a code";
    auto l = Lista();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0]["Codice"].AsLong(), 1);
    EXPECT_EQ(l[0]["Stato"].AsString(), "PROPRIO");
    EXPECT_EQ(l[1]["Codice"].AsLong(), 3);
    EXPECT_EQ(l[1]["DataNascita"].AsString(), "19900101");
}

// Codes -1 and 99 match no card, so the question falls back on the name passed in. Both answers
// are Yes and each draws a code before the missing card ends the call, hence a counter of 2 with
// an empty list.
TEST_F(Indesiderati, ACardNotInTheRegisterWritesNothing) {
    Scheda(15, "ROSSI MARIO");
    EXPECT_FALSE(Inserisci("-1", "NUOVO CLIENTE"));
    EXPECT_FALSE(Inserisci("99", "NUOVO CLIENTE"));
    EXPECT_TRUE(Lista().empty());
    EXPECT_EQ(Contatore(), 2);
}

// The counter stands at 0 while codes 1 and 4 are taken. The first draw goes past the highest code
// in use and gives 5, not the free 2, and the next two give 6 and 7, although the current hotel
// changes each time.
TEST_F(Indesiderati, CodesStayUniqueWhicheverHotelAddsAndPassCodesInUse) {
    Scheda(15, "ROSSI MARIO");
    Scheda(16, "BIANCHI LUCA");
    Scheda(17, "VERDI ANNA");
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"ClientiIndesiderati", 0}});
    data.add("ClientiIndesiderati.mdb", "ClientiAbituali",
             {{"NumeroHotel", 1}, {"Codice", 1}, {"CognomeNome", "GIA PRESENTE"}, {"DataNascita", " "}});
    data.add("ClientiIndesiderati.mdb", "ClientiAbituali",
             {{"NumeroHotel", 1}, {"Codice", 4}, {"CognomeNome", "ANCHE LUI"}, {"DataNascita", " "}});
    core::G().NumeroHotel = 2;
    ASSERT_TRUE(Inserisci("15", "ROSSI MARIO"));
    core::G().NumeroHotel = 3;
    ASSERT_TRUE(Inserisci("16", "BIANCHI LUCA"));
    core::G().NumeroHotel = 1;
    ASSERT_TRUE(Inserisci("17", "VERDI ANNA"));
    std::vector<long long> codici;
    for (auto& r : Lista()) codici.push_back(r["Codice"].AsLong());
    EXPECT_EQ(codici, (std::vector<long long>{1, 4, 5, 6, 7}));
    EXPECT_EQ(data.count("Contatori.mdb", "Contatori"), 1) << "drawn from the hotel-1 row only";
}

// Added from hotel 2, the entry warns the booking screen of hotel 3.
TEST_F(Indesiderati, TheBookingScreenOfAnyHotelWarnsOfAnEntry) {
    Scheda(15, "ROSSI MARIO");
    // The note hangs on tipo 4 and code 1, the code the first entry will draw, so it belongs to
    // the unwanted guest and not to register card 15.
    data.add("Note_Abituali.mdb", "Note_Abituali",
             {{"NumeroHotel", 1}, {"Tipo", 4}, {"CodiceCliente", 1}, {"NumeroNota", 1}, {"Urgente", 1},
              {"Nota", "NON ACCETTARE"}});
    core::G().NumeroHotel = 2;
    ASSERT_TRUE(Inserisci("15", "ROSSI MARIO"));

    auto& screen = ui.start<booking_screen::RIVizivNDT>();
    core::G().NumeroHotel = 3;
    screen.Text1(0).type("rossi");
    // The boxes come in this order: the match in the list, its urgent note once the match is
    // confirmed, then the question about the regular customer of the same name. The birth date
    // 19800215 is shown as 15/02/1980.
    ui.expectMsgBox("ROSSI MARIO\r\nresidente in ROMA\r\nnato/a il 15/02/1980\r\nNote : NON PAGA\r\nE' il Cliente cercato?",
                    Titolo, forms::vbYes, forms::vbExclamation);
    ui.expectMsgBox("NON ACCETTARE\r\n", "Informazioni urgenti", forms::vbOK, forms::vbInformation);
    ui.expectMsgBox(forms::StartsWith("ROSSI MARIO\r\n"), "Clienti Abituali", forms::vbNo, forms::vbQuestion);
    screen.Text1(0).pressEnter();
    ui.verifyAllExpectationsMet();
}

// The clerk's way in: "+" typed on the archive's "&Esci" (the mouse over it
// gives it the focus) copies the card on screen.
TEST_F(Indesiderati, PlusOnTheArchivesExitButtonCopiesTheCardOnScreen) {
    Scheda(15, "ROSSI MARIO");
    core::G().NumeroHotel = 2;
    auto& screen = ui.start<booking_screen::RIVizivNDT>();
    // The archive opens on the booking's customer, which the check on Text1(0) confirms.
    screen.CodiceClientePreno = 15;
    // This function runs inside the click on Tasto(9) below, while the archive is open as a modal
    // window.
    ui.expectDialog("ArchClienti", [this](forms::Form& f) {
        auto& a = static_cast<customers::ArchClienti&>(f);
        ASSERT_EQ(a.Text1(0).Text(), "15");
        a.Tasto(5).hover();
        a.Tasto(5).type("+");  // another button: nothing
        a.Tasto(6).hover();
        EXPECT_EQ(a.ActiveControl(), &a.Tasto(6));
        a.Tasto(6).type("-");  // another key: nothing
        // Queued only now, so the two keystrokes above had no question to answer.
        ui.expectMsgBox(Domanda("ROSSI MARIO"), Titolo, forms::vbYes, forms::SenzaIcona | forms::vbDefaultButton2);
        a.Tasto(6).type("+");
        EXPECT_TRUE(a.IsLoaded()) << "the key does nothing else";
        // Leaves the archive, so that the click which opened it can return.
        a.Tasto(6).click();
    });
    screen.Tasto(9).click();
    ui.verifyAllExpectationsMet();
    auto l = Lista();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0]["CognomeNome"].AsString(), "ROSSI MARIO");
    EXPECT_EQ(l[0]["NumeroHotel"].AsLong(), 1);
}

// Switched to the historical archive, "+" copies the card shown there, not
// the register's card that has the same code, and the question names it.
TEST_F(Indesiderati, FromTheHistoricalArchiveTheCardShownIsCopied) {
    // The register and the historical archive both hold a code 15, under different names, so the
    // code alone can't tell which card was copied.
    Scheda(15, "ROSSI MARIO");
    const auto suite = data.path() / "qx";
    std::filesystem::create_directory(suite);
    // Points the workstation at the folder where ClientiArchivio.mdb is created next.
    files::SetWorkstation({1, 0, suite.string()});
    {
        db::Recordset rs = db::OpenDatabase(suite.string() + "\\ClientiArchivio.mdb").OpenRecordset("ClientiAbituali");
        rs.AddNew();
        rs["NumeroHotel"] = 1;
        rs["Codice"] = 15;
        rs["CognomeNome"] = "BIANCHI ANTICO";
        rs["DataNascita"] = "19500101";
        rs["Commento"] = "VECCHIO";
        rs.Update();
    }
    data.writeParametri({{14, "S"}});
    core::G().CodiceDaAprire = 15;
    auto& a = ui.start<customers::ArchClienti>();
    ASSERT_EQ(a.Text1(1).Text(), "ROSSI MARIO");
    // F1 on the name field switches the window to the historical archive; the card there is shown
    // once its row in the list is selected.
    a.Text1(1).pressKey(forms::vbKeyF1);
    ASSERT_EQ(a.ArchivioStoricoAttivo, 1);
    a.List1->select(0);
    ASSERT_EQ(a.Text1(1).Text(), "BIANCHI ANTICO");
    ASSERT_EQ(a.Text1(0).Text(), "15");

    a.Tasto(6).hover();
    ui.expectMsgBox(Domanda("BIANCHI ANTICO"), Titolo, forms::vbYes, forms::SenzaIcona | forms::vbDefaultButton2);
    a.Tasto(6).type("+");
    ui.verifyAllExpectationsMet();
    auto l = Lista();
    ASSERT_EQ(l.size(), 1u);
    // Name, birth date and comment all differ from those of the register card, so each of these
    // checks would catch a copy taken from the wrong file.
    EXPECT_EQ(l[0]["CognomeNome"].AsString(), "BIANCHI ANTICO");
    EXPECT_EQ(l[0]["DataNascita"].AsString(), "19500101");
    EXPECT_EQ(l[0]["Commento"].AsString(), "VECCHIO");
}

}  // namespace
