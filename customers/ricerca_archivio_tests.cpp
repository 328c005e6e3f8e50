/*
 * Checks the customer search of the booking screen: a name typed in Text1(0) and confirmed with
 * Enter offers the matching cards one after another in message boxes. No passes to the next card,
 * Cancel ends the search, and Yes links the customer and asks whether the card's data should
 * replace those on the booking. Each test stores its cards, queues the boxes in the order they
 * must appear, searches, and then compares the fields, the globals and the linked code. The last
 * test goes through the notes dialog first and searches the register as well as the archive.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "customers/NoteAbituali.h"
#include "customers/aperture.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

namespace {

using booking_screen::RIVizivNDT;
using forms::vbCancel;
using forms::vbNo;
using forms::vbYes;

constexpr const char* Archivio = "ClientiArchivio.mdb";

// The booking screen searching the historical customer archive of the data
// folder by the name typed in the customer field.
class RicercaArchivio : public ::testing::Test {
protected:
    // The search leaves company, e-mail and urgent notes in the globals; resetting them keeps one
    // test's values out of the next.
    ~RicercaArchivio() override { core::ResetGlobals(); }
    RIVizivNDT& Start() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        return ui.start<RIVizivNDT>();
    }
    // `altri` is written after the default values, so it can replace them as well as add fields: a
    // card of hotel 2 or one with a blank birth date is made this way. The table has the same name
    // in the archive and in the register, so `file` alone chooses between them.
    void Scheda(int codice, const std::string& nome, std::initializer_list<std::pair<std::string, db::Value>> altri = {},
                const char* file = Archivio) {
        db::Recordset rs = db::OpenDatabase(file).OpenRecordset("ClientiAbituali");
        rs.AddNew();
        rs["NumeroHotel"] = 1;
        rs["Codice"] = codice;
        rs["CognomeNome"] = nome;
        rs["Localita"] = "ROMA";
        rs["DataNascita"] = "19800215";
        rs["Commento"] = "VIP";
        rs["Camera"] = "101";
        for (const auto& [campo, valore] : altri) rs[campo] = valore;
        rs.Update();
    }
    // The wording follows the default values of Scheda: the stored "19800215" is shown as
    // "15/02/1980". A card given another town, comment or room needs another text.
    static std::string Box(const std::string& nome, const std::string& nato = "15/02/1980") {
        return nome + "\r\nresidente in ROMA\r\nnato/a il " + nato +
               "\r\nNote : VIP\r\nCamera abituale : 101\r\nE' il Cliente cercato?";
    }
    void Offerto(const std::string& nome, int risposta) {
        ui.expectMsgBox(Box(nome), "Clienti Abituali", risposta, forms::vbQuestion);
    }
    // The default is the second button, No, so the booking's data are replaced on an explicit Yes.
    void Sostituire(int risposta) {
        ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", risposta,
                        forms::vbQuestion | forms::vbDefaultButton2);
    }
    // The boxes must be queued before this call; the check at the end also fails when a card that
    // should have been offered was not.
    void Invio(const std::string& nome) {
        screen.Text1(0).type(nome);
        screen.Text1(0).pressEnter();
        ui.verifyAllExpectationsMet();
    }
    // The booking card as the search may change it.
    std::map<int, std::string> Campi() {
        std::map<int, std::string> m;
        for (int i : {0, 1, 2, 3, 5, 6, 7, 11, 12, 13, 14, 23, 25, 30, 32, 34}) m[i] = screen.Text1(i).Text();
        return m;
    }

    // The order of these members matters: Start() runs while `screen` is being initialised and
    // uses `ui`, and the data folder has to exist before the screen opens.
    TestDataFolder data;
    forms::HeadlessDriver ui;
    RIVizivNDT& screen = Start();
};

// "ROSS" is shorter than the text, "DE ROSSI" has it further on, "RUSSO" differs, and card 7 is of
// another hotel, so three cards remain. They come as codes 5, 3, 1, which shows that the order is
// by name and not by code.
TEST_F(RicercaArchivio, NamesBeginningWithTheTextAreOfferedInNameOrder) {
    for (auto [codice, nome] : std::vector<std::pair<int, const char*>>{
             {1, "ROSSINI"}, {2, "RUSSO"}, {3, "ROSSI MARIO"}, {4, "ROSS"}, {5, "ROSSI"}, {6, "DE ROSSI"}})
        Scheda(codice, nome);
    Scheda(7, "ROSSI ALTRO HOTEL", {{"NumeroHotel", 2}});
    auto prima = Campi();
    prima[0] = "ROSSI";  // the screen's own normalising of the typed name
    Offerto("ROSSI", vbNo);
    Offerto("ROSSI MARIO", vbNo);
    Offerto("ROSSINI", vbNo);
    Invio("rossi");
    EXPECT_EQ(Campi(), prima);
    EXPECT_EQ(screen.CodiceClientePreno, 0);
    EXPECT_EQ(screen.Label2->Caption(), " ");

    // Cancel at the first ends the search at once.
    screen.Text1(0).SetText("");
    Offerto("ROSSI", vbCancel);
    Invio("rossi");
    EXPECT_EQ(screen.CodiceClientePreno, 0);
}

TEST_F(RicercaArchivio, ABlankBirthDateShowsTheSlashesAndTheBlank) {
    Scheda(1, "ROSSI", {{"DataNascita", " "}});
    // The stored blank is one character long: the day and month parts come out empty and the blank
    // falls where the year goes, giving "// ".
    ui.expectMsgBox(Box("ROSSI", "// "), "Clienti Abituali", vbNo, forms::vbQuestion);
    Invio("rossi");
}

// The card has a telephone and an address, but after No to the replacement the booking keeps "555"
// and its empty address. The name, the code and the "(A)" mark are taken all the same, and the
// urgent note is shown.
TEST_F(RicercaArchivio, ChosenWithoutReplacingOnlyLinksTheCustomer) {
    Scheda(40, "ROSSI MARIO", {{"Telefono1", "0612"}, {"Indirizzo", "VIA ROMA 1"}});
    data.add("Note_Abituali.mdb", "Note_Abituali",
             {{"NumeroHotel", 1}, {"Tipo", 1}, {"CodiceCliente", 40}, {"NumeroNota", 1}, {"Urgente", 1},
              {"Nota", "PAGA ANTICIPATO"}});
    screen.Text1(3).SetText("555");
    Offerto("ROSSI MARIO", vbYes);
    Sostituire(vbNo);
    ui.expectMsgBox("PAGA ANTICIPATO\r\n", "Informazioni urgenti", forms::vbOK, forms::vbInformation);
    Invio("rossi");
    EXPECT_EQ(screen.CodiceClientePreno, 40);
    EXPECT_EQ(screen.Label2->Caption(), "(A)");
    EXPECT_EQ(screen.Text1(0).Text(), "ROSSI MARIO");
    EXPECT_EQ(screen.Text1(3).Text(), "555");
    EXPECT_EQ(screen.Text1(11).Text(), "");
    EXPECT_EQ(core::G().NoteUrgentiCliente, "PAGA ANTICIPATO\r\n");
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(1));
}

TEST_F(RicercaArchivio, ChosenAndReplacedFillsTheBookingFromTheCard) {
    // The segments copied from the customer are expected under booking -1 with customer code 0, so
    // the number must be set before the search.
    core::G().NumeroPrenotazione = -1;
    Scheda(40, "ROSSI MARIO",
           {{"Telefono1", "06123"}, {"Telefono2", "333999"}, {"Tariffario", "LIS"}, {"Arrangiamento", "BB"},
            {"Prezzo", 80.5}, {"Indirizzo", "VIA ROMA 1"}, {"CAP", "00100"}, {"Provincia", "RM"}, {"Stato", "LAZ"},
            {"Nazione", "I"}, {"TipoCliente", "BUS"}, {"Email", "archiviata@example.it"}, {"DittaAbituale", 5},
            {"AgenziaAbituale", 6}});
    data.add("DitteAbituali.mdb", "DitteAbituali", {{"NumeroHotel", 1}, {"Codice", 5}, {"RagioneSociale", "ACME"}});
    // The customer's own segments 1 and 3 are to be copied; segment 2, already on the booking and
    // missing from the customer, must survive as "KEEP".
    for (int n : {1, 3})
        data.add("TipiAssegnati.mdb", "TipiClienti",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 999999}, {"CodiceCliente", 40}, {"NSegmento", n},
                  {"Sigla", "S" + std::to_string(n)}});
    data.add("TipiAssegnati.mdb", "TipiClienti",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", -1}, {"CodiceCliente", 0}, {"NSegmento", 2}, {"Sigla", "KEEP"}});
    screen.Text1(2).SetText("SCRITTA");  // agency 6 is not in the register
    screen.Text1(23).SetText("NOTA CAMERA");
    core::G().AltriDatiPreno.EMail = "prima@example.it";

    Offerto("ROSSI MARIO", vbYes);
    Sostituire(vbYes);
    Invio("rossi");

    // Company 5 is in its register and gives "ACME"; agency 6 is not, so the typed "SCRITTA" stays
    // and the agency code is 0. The customer has no preferences note, so the room note in field 23
    // becomes a blank.
    const std::map<int, std::string> attesi{
        {0, "ROSSI MARIO"}, {1, "ACME"},  {2, "SCRITTA"}, {3, "06123"}, {5, "BB"},    {6, "LIS"},
        {7, "80,5"},        {11, "VIA ROMA 1"}, {12, "00100"}, {13, "ROMA"}, {14, "RM"}, {23, " "},
        {25, "VIP"},        {30, "LAZ"},  {32, "I"},       {34, "BUS"}};
    EXPECT_EQ(Campi(), attesi);
    EXPECT_EQ(core::G().AltriDatiPreno.Telefono2, "333999");
    EXPECT_EQ(core::G().AltriDatiPreno.EMail, " ") << "the e-mail comes from the customer's e-mail note";
    EXPECT_EQ(core::G().CodiceDittaPreno, 5);
    EXPECT_EQ(screen.CodiceAgenziaPreno, 0);
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(1));

    std::map<long long, std::string> segmenti;
    for (auto& r : data.rows("TipiAssegnati.mdb", "TipiClienti", "NumeroPrenotazione = -1 and CodiceCliente = 0"))
        segmenti[r["NSegmento"].AsLong()] = r["Sigla"].AsString();
    EXPECT_EQ(segmenti, (std::map<long long, std::string>{{1, "S1"}, {2, "KEEP"}, {3, "S3"}}));
}

// Notes written in the notes dialog reach the booking screen when the
// customer is taken: the urgent note, the preferences and the e-mail.
TEST_F(RicercaArchivio, NotesWrittenInTheDialogReachTheBooking) {
    Scheda(40, "ROSSI MARIO", {{"Telefono1", "06123"}});
    // The same code goes into both files, so the notes written once for customer 40 are found from
    // either.
    Scheda(40, "ROSSI MARIO", {{"Telefono1", "06123"}}, "ClientiAbituali.mdb");
    ui.expectDialog("NoteAbituali", [](forms::Form& f) {
        auto& d = static_cast<customers::NoteAbituali&>(f);
        d.Text1->type("Non dare la 101");
        d.Chk->click();
        d.Text2->type("Mario.Rossi@example.it");
        d.Text3->type("Cuscino basso");
        d.Tasto(0).click();
        d.Tasto(3).click();
    });
    customers::ApriNoteAbituali(1, 40);
    ui.verifyAllExpectationsMet();

    // From the historical archive: preferences into the room note, the e-mail note as it is.
    Offerto("ROSSI MARIO", vbYes);
    Sostituire(vbYes);
    ui.expectMsgBox("Non dare la 101\r\n", "Informazioni urgenti", forms::vbOK, forms::vbInformation);
    Offerto("ROSSI MARIO", vbNo);  // then the register
    Invio("rossi");
    EXPECT_EQ(screen.Text1(23).Text(), "Cuscino basso");
    EXPECT_EQ(core::G().AltriDatiPreno.EMail, "Mario.Rossi@example.it");

    // From the register: the preferences field shows them.
    screen.Text1(0).SetText("");
    // Without the archive file the search goes straight to the register, so one offer is queued
    // here instead of two.
    db::DeleteFile(Archivio);
    Offerto("ROSSI MARIO", vbYes);
    Sostituire(vbYes);
    ui.expectMsgBox("Non dare la 101\r\n", "Informazioni urgenti", forms::vbOK, forms::vbInformation);
    Invio("rossi");
    EXPECT_EQ(screen.Text1(35).Text(), "Cuscino basso");
}

}  // namespace
