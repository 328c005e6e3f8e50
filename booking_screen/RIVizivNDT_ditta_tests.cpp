/*
 * Drives the company box of the booking screen without a display. A typical test seeds the
 * company, offer, note or allotment tables, queues the message boxes it expects with their
 * answers, then types a name into Text1(1) and presses Enter. It then checks the screen's boxes
 * and the shared globals that the handler writes. The boxes must be queued before Enter, in the
 * order the handler raises them, because the same helper that presses Enter also verifies them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;
using forms::vbCancel;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;

namespace {

// The globals outlive a test, so they are reset both before the screen starts and when the fixture
// is destroyed.
class Ditta : public ::testing::Test {
protected:
    ~Ditta() override { core::ResetGlobals(); }
    RIVizivNDT& Start() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        return ui.start<RIVizivNDT>();
    }
    // The short form leaves the fields listed under completa unset. Calendario is set in neither
    // form, which is what lets the replace test see a null written as a space.
    void Azienda(int hotel, int codice, const std::string& nome, bool completa = false) {
        data.add("DitteAbituali.mdb", "DitteAbituali",
                 {{"NumeroHotel", hotel}, {"Codice", codice}, {"RagioneSociale", nome}, {"Localita", "MILANO"},
                  {"Provincia", "MI"}, {"Commento", "PAGA A 30"}});
        if (!completa) return;
        db::Recordset rs = db::OpenDatabase("DitteAbituali.mdb").OpenRecordset("DitteAbituali");
        // A failed ASSERT in a helper leaves only the helper, not the calling test.
        ASSERT_TRUE(rs.FindFirst("NumeroHotel = ? and Codice = ?", {hotel, codice}));
        rs.Edit();
        rs["Telefono1"] = "02111";
        rs["Tariffario"] = "AZI";
        rs["Arrangiamento"] = "HB";
        rs["TipoDitta"] = "CORP";
        rs["CodScaCap"] = "SC60";
        rs["Indirizzo"] = "VIA DANTE 2";
        rs["CAP"] = "20100";
        rs["Stato"] = "LOM";
        rs["Nazione"] = "I";
        rs.Update();
    }
    // Must stay in step with the text InvioDitta builds and with the fixed town, province and note
    // that Azienda writes.
    static std::string Box(const std::string& nome) {
        return nome + "\r\nlocalità : MILANO\r\nProvincia : MI\r\nNote : PAGA A 30\r\nE' la Ditta cercata?";
    }
    // Queue every expected box before calling this: it verifies at the end. The typed name ends up
    // in capitals, as the tests that keep the text show.
    void Invio(const std::string& nome) {
        screen.Text1(1).type(nome);
        screen.Text1(1).pressEnter();
        ui.verifyAllExpectationsMet();
    }
    // Covers a company without an allotment. Where there is a block, its questions come between
    // these two, so those tests queue all the boxes themselves.
    void Prendi(const std::string& nome, int sostituire) {
        ui.expectMsgBox(Box(nome), "Ditte Abituali", vbYes, forms::vbQuestion);
        ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", sostituire, forms::vbQuestion | forms::vbDefaultButton2);
    }
    // Adds an allotment block as a booking of type "R" with one room row for each entry of tipi,
    // numbered from 101. An empty entry makes a row with a blank room type.
    void Blocco(int32_t n, int32_t ditta, const std::vector<std::string>& tipi) {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"TipoPrenotazione", "R"}, {"CodiceDitta", ditta}});
        int camera = 100;
        for (const std::string& t : tipi)
            data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"TipoCamera", t}, {"QuantitàCamere", 1},
                      {"NumeroCamera", std::to_string(++camera)}, {"DataArrivo", "20240601"},
                      {"TipoPrenotazione", "R"}});
    }
    std::vector<std::string> Voci(forms::ControlArray& combo) {
        std::vector<std::string> v;
        for (int i = 0; i < combo->ListCount(); ++i) v.push_back(combo->List(i));
        return v;
    }

    // Members are built in this order, and Start() uses ui, so screen must stay last.
    TestDataFolder data;
    forms::HeadlessDriver ui;
    RIVizivNDT& screen = Start();
};

// The box is enabled and the code set to 9 beforehand, so the test can tell disabled from
// untouched and kept from cleared.
TEST_F(Ditta, BlankFieldDisablesTheAllotmentBoxAndMovesOn) {
    screen.Combo2->SetEnabled(true);
    core::G().CodiceDittaPreno = 9;
    screen.Text1(1).pressEnter();
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(screen.Combo2->Enabled());
    EXPECT_EQ(core::G().CodiceDittaPreno, 9);
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(2));
}

// "ROSSO" does not begin with the typed text and "ROSSI BIS" belongs to hotel 2, so neither may
// raise a box.
TEST_F(Ditta, NameRangeOfHotelOneNoToEveryHitKeepsCodeAndText) {
    Azienda(1, 1, "ROSSO");
    Azienda(1, 2, "ROSSINI SRL");
    Azienda(1, 3, "ROSSI SPA");
    Azienda(2, 4, "ROSSI BIS");
    Azienda(1, 5, "ROSSI");
    core::G().CodiceDittaPreno = 9;
    // Hits come by name, not in the order they were added: the space in "ROSSI SPA" sorts before
    // the N of "ROSSINI SRL".
    for (const char* nome : {"ROSSI", "ROSSI SPA", "ROSSINI SRL"}) ui.expectMsgBox(Box(nome), "Ditte Abituali", vbNo, forms::vbQuestion);
    Invio("rossi");
    EXPECT_EQ(core::G().CodiceDittaPreno, 9);
    EXPECT_EQ(screen.Text1(1).Text(), "ROSSI");
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(2));
}

// Unlike No, Cancel turns the code from 9 to 0, while the partial name stays as typed.
TEST_F(Ditta, CancelUnlinksTheCompany) {
    Azienda(1, 5, "ROSSI");
    core::G().CodiceDittaPreno = 9;
    ui.expectMsgBox(Box("ROSSI"), "Ditte Abituali", vbCancel, forms::vbQuestion);
    Invio("ros");
    EXPECT_EQ(core::G().CodiceDittaPreno, 0);
    EXPECT_EQ(screen.Text1(1).Text(), "ROS");
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(2));
}

TEST_F(Ditta, TakenWithoutReplacingLinksNotesNameAndOffer) {
    Azienda(1, 5, "ROSSI SPA", true);
    data.add("Note_Abituali.mdb", "Note_Abituali",
             {{"NumeroHotel", 1}, {"Tipo", 2}, {"CodiceCliente", 5}, {"NumeroNota", 1}, {"Urgente", 1},
              {"Nota", "SOLO BONIFICO"}});
    // Added ahead of hotel 1's row, so a search that ignored the hotel would find "ALTRO" first.
    data.add("RifOfferteS.mdb", "RifOfferteS",
             {{"NumeroHotel", 2}, {"Tipo", 1}, {"CodiceDitta", 5}, {"Sigla", "ALTRO"}});  // another hotel's link
    data.add("RifOfferteS.mdb", "RifOfferteS", {{"NumeroHotel", 1}, {"Tipo", 1}, {"CodiceDitta", 5}, {"Sigla", "CONV"}});
    screen.Text1(3).SetText("555");
    Prendi("ROSSI SPA", vbNo);
    // Queued after the replace question because the notes are shown only once that has been
    // answered.
    ui.expectMsgBox("SOLO BONIFICO\r\n", "Informazioni urgenti", vbOK, forms::vbInformation);
    Invio("rossi");
    EXPECT_EQ(core::G().CodiceDittaPreno, 5);
    EXPECT_EQ(screen.Text1(1).Text(), "ROSSI SPA");
    EXPECT_EQ(core::G().OffertaPrenotazione, "CONV");
    EXPECT_EQ(core::G().OffertaCamera, "CONV");
    EXPECT_EQ(screen.Text1(3).Text(), "555");
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(2));
}

// Both offers start as "STD", so empty values afterwards prove that a missing offer overwrites
// them.
TEST_F(Ditta, CompanyWithoutOfferEmptiesBothOffers) {
    Azienda(1, 5, "ROSSI");
    core::G().OffertaPrenotazione = core::G().OffertaCamera = "STD";
    Prendi("ROSSI", vbNo);
    Invio("rossi");
    EXPECT_EQ(core::G().OffertaPrenotazione, "");
    EXPECT_EQ(core::G().OffertaCamera, "");
}

TEST_F(Ditta, ReplacingCopiesTheDataAndOnRequestTheAddress) {
    for (int indirizzo : {vbNo, vbYes}) {
        SCOPED_TRACE(indirizzo == vbYes ? "address too" : "data only");
        // Both passes share one screen and one database; without the delete the second pass would
        // find two companies named "ROSSI".
        db::OpenDatabase("DitteAbituali.mdb").Execute("DELETE FROM DitteAbituali");
        Azienda(1, 5, "ROSSI", true);
        screen.Combo6->Clear();
        for (const char* v : {" ", "SC30", "SC60"}) screen.Combo6->AddItem(v);
        // Starts on "SC30", so that ending on "SC60" shows a real change of selection.
        screen.Combo6->SetListIndex(1);
        // A marker in each address box: it must survive No and be overwritten after Yes.
        for (int i : {11, 12, 13, 14, 30, 32}) screen.Text1(i).SetText("X");
        screen.Text1(27).SetText("CAL");
        screen.Text1(1).SetText("");

        Prendi("ROSSI", vbYes);
        ui.expectMsgBox("Sostituire anche l'indirizzo?", "Abituali", indirizzo, forms::vbQuestion);
        Invio("rossi");
        EXPECT_EQ(screen.Combo6->Text(), "SC60");
        const std::pair<int, std::string> dati[] = {{3, "02111"}, {27, " "},   {6, "AZI"},
                                                    {5, "HB"},    {25, "PAGA A 30"}, {34, "CORP"}};
        for (const auto& [i, t] : dati) EXPECT_EQ(screen.Text1(i).Text(), t) << "Text1(" << i << ")";
        const std::pair<int, std::string> indirizzi[] = {{11, "VIA DANTE 2"}, {12, "20100"}, {13, "MILANO"},
                                                         {14, "MI"},          {30, "LOM"},   {32, "I"}};
        for (const auto& [i, t] : indirizzi)
            EXPECT_EQ(screen.Text1(i).Text(), indirizzo == vbYes ? t : "X") << "Text1(" << i << ")";
    }
}

// The company's "SC60" matches no entry, so the search loop ends without selecting and "SC30"
// stays.
TEST_F(Ditta, DepositTermsNotInTheListKeepTheSelection) {
    Azienda(1, 5, "ROSSI", true);  // SC60
    screen.Combo6->Clear();
    for (const char* v : {" ", "SC30"}) screen.Combo6->AddItem(v);
    screen.Combo6->SetListIndex(1);
    Prendi("ROSSI", vbYes);
    ui.expectMsgBox("Sostituire anche l'indirizzo?", "Abituali", vbNo, forms::vbQuestion);
    Invio("rossi");
    EXPECT_EQ(screen.Combo6->Text(), "SC30");
}

// The four rooms of block 50 give three entries: the repeated "DOP" is kept and the blank type
// dropped. "TRI" of block 51 must not appear, since that block belongs to company 6.
TEST_F(Ditta, ReferringToTheCompanysAllotmentFillsTheRoomTypes) {
    Azienda(1, 5, "ROSSI");
    Blocco(50, 5, {"DOP", "SIN", "DOP", ""});
    Blocco(51, 6, {"TRI"});  // another company's block
    ui.expectMsgBox(Box("ROSSI"), "Ditte Abituali", vbYes, forms::vbQuestion);
    ui.expectMsgBox("Esiste un Allotment per questa Ditta\r\nControllare la situazione delle Vendite?",
                    "Ricerca Allotments", vbNo, forms::vbQuestion);
    ui.expectMsgBox("Fare riferimento all'Allotment?", "Ricerca Allotments", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    Invio("rossi");
    EXPECT_TRUE(screen.Combo2->Enabled());
    EXPECT_EQ(Voci(screen.Combo2), (std::vector<std::string>{"DOP", "SIN", "DOP"}));
    EXPECT_EQ(screen.Combo2->Text(), "DOP");
    EXPECT_EQ(core::G().CodiceAllotment, 50);
    EXPECT_EQ(core::G().CodiceTitolareAllotment, 5);
    EXPECT_EQ(screen.TipoTitolareAllotment, "D");
    EXPECT_EQ(screen.Combo1->Text(), "Da Allotment");
}

// "OLD" and the allotment code 7 are there to show what a No leaves alone, while the holder's code
// ends at 0. The company itself is still linked.
TEST_F(Ditta, AllotmentNotReferredLeavesTheBoxDisabledWithItsEntries) {
    Azienda(1, 5, "ROSSI");
    Blocco(50, 5, {"DOP"});
    screen.Combo2->AddItem("OLD");
    screen.Combo2->SetEnabled(true);
    core::G().CodiceAllotment = 7;
    ui.expectMsgBox(Box("ROSSI"), "Ditte Abituali", vbYes, forms::vbQuestion);
    ui.expectMsgBox("Esiste un Allotment per questa Ditta\r\nControllare la situazione delle Vendite?",
                    "Ricerca Allotments", vbYes, forms::vbQuestion);
    // The sales sheet opens on the block, then the booking's number is back.
    core::G().NumeroPrenotazione = -1;
    // The block's number is visible only while the sheet is open, so it is checked inside the
    // callback; once Enter has been handled the value is -1 again.
    ui.expectDialog("Vendite", [](forms::Form& f) {
        EXPECT_EQ(core::G().NumeroPrenotazione, 50);
        f["Tasto"](0).click();
    });
    ui.expectMsgBox("Fare riferimento all'Allotment?", "Ricerca Allotments", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    Invio("rossi");
    EXPECT_FALSE(screen.Combo2->Enabled());
    EXPECT_EQ(Voci(screen.Combo2), (std::vector<std::string>{"OLD"}));
    EXPECT_EQ(core::G().CodiceAllotment, 7);
    EXPECT_EQ(core::G().CodiceTitolareAllotment, 0);
    EXPECT_EQ(core::G().CodiceDittaPreno, 5);
    EXPECT_EQ(core::G().NumeroPrenotazione, -1);
}

}  // namespace
