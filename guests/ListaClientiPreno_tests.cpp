// The guest list: pre-fill, cross-check, entry with look-ups, commands and
// the group import through a stand-in workbook reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <map>

#include "core/globals.h"
#include "guests/ListaClientiPreno.h"
#include "guests/SelGrpExcel.h"
#include "guests/libro_excel.h"
#include "guests/lista_clienti_test_fixture.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "platform/forms/headless.h"
#include "testsupport/libri_compressi.h"
#include "testsupport/libri_excel.h"
#include "testsupport/rifiuta.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

// The string repeats the suite and name of a test below, so a rename there has to be carried over
// here.
RIVIZIV_SERVER_TESTS("ListaClienti.TheGuestsNumberIsReadAsTyped");

using guests::ListaClientiPreno;

namespace {

using namespace lista_clienti_prova;

// With no guests stored, starting the form writes one placeholder for each booked place. Room 101
// gives 2 and room 102 gives 3, so five rows. Room 103 has no places and gives none, and the 4
// places of booking 31 stay out.
TEST_F(ListaClienti, EmptyListIsPrefilledFromTheBookedRooms) {
    Camera("102", 3);
    Camera("101", 2, "SGL");
    Camera("103", 0);
    Camera("101", 4, "SGL", 31);  // another booking
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    EXPECT_EQ(w.Caption(), "Lista Clienti su prenotazione n. 30");
    auto righe = Ospiti();
    ASSERT_EQ(righe.size(), 5u);
    // The rooms come out sorted by number, not in the order they were added: 102 was added first
    // but takes numbers 3 to 5.
    const char* camere[] = {"101", "101", "102", "102", "102"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(righe[i]["NumeroCliente"].AsLong(), i + 1);
        EXPECT_EQ(righe[i]["NomeCliente"].AsString(), "CompoGrp(" + std::to_string(i + 1) + ")");
        EXPECT_EQ(righe[i]["NumeroCamera"].AsString(), camere[i]);
        // A placeholder's sex is a single space while its document type stays null, so code
        // reading these rows meets both forms of "not filled in".
        EXPECT_EQ(righe[i]["Sesso"].AsString(), " ");
        EXPECT_TRUE(righe[i]["TipoDocumento"].IsNull());
    }
    EXPECT_EQ(w.List1->ListCount(), 5);
    // The number is right-aligned in six characters, five spaces and the digit for guest 1.
    EXPECT_EQ(w.List1->List(0).substr(0, 6), "     1");
    EXPECT_EQ(w.Text1(0).Text(), "");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(0));
}

// The proposal is the highest number plus one, 7 + 1 = 8. The count of rows would give 3, as would
// the row added last.
TEST_F(ListaClienti, ProposesTheNumberAfterTheLastLine) {
    Ospite(7, "ROSSI", "101");
    Ospite(2, "BIANCHI", "101");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    EXPECT_EQ(w.Text1(0).Text(), "8");
    EXPECT_EQ(Ospiti().size(), 2u);  // no placeholders on a list with rows
}

// The check works on rooms, not on head counts: room 101 is booked for two and holds one name, yet
// it is not reported. Room 102 has no names, and 201 is used without being booked.
TEST_F(ListaClienti, CrossCheckNamesEveryDiscrepancy) {
    Camera("101", 2);
    Camera("102", 1);
    Ospite(1, "A", "101");
    Ospite(2, "B", "201");
    Ospite(3, "C", "201");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    std::string m;
    // CtrlCamPax returns 0 for a disagreement and leaves the complete question in m, the same text
    // that the button shows below.
    EXPECT_EQ(w.CtrlCamPax(30, m), 0);
    // Room 201 appears twice because the second part has a line for each guest, not for each room.
    EXPECT_EQ(m, "Lista assegnazione camere con discordanze:" + CRLF + CRLF + "Camera 102 non ha nomi assegnati!" + CRLF +
                     CRLF + CRLF + "Nomi assegnati a camere non presenti nella prenotazione:" + CRLF + CRLF +
                     "Camera 201 utilizzata nella rooming list non risulta assegnata alla prenotazione!" + CRLF +
                     "Camera 201 utilizzata nella rooming list non risulta assegnata alla prenotazione!" + CRLF + CRLF +
                     "continuo?");
    // The second button, No, is the default, so a careless Enter keeps the form open. No leaves it
    // loaded and Yes unloads it, both without touching the list.
    ui.expectMsgBox(m, "Camere assegnate discordanti", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    w.Tasto(2).click();
    EXPECT_TRUE(w.IsLoaded());
    ui.expectMsgBox(m, "Camere assegnate discordanti", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    w.Tasto(2).click();
    EXPECT_TRUE(w.WasUnloaded());
}

TEST_F(ListaClienti, EsciClosesAtOnceWhenRoomsAndGuestsAgree) {
    Camera("101", 1);
    Ospite(1, "A", "101");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    std::string m;
    EXPECT_EQ(w.CtrlCamPax(30, m), 1);
    // Even when all agrees, the text holds the heading of the second part. A caller has to go by
    // the returned 1, not by an empty message.
    EXPECT_NE(m.find("Nomi assegnati a camere non presenti"), std::string::npos);
    w.Tasto(2).click();
    EXPECT_TRUE(w.WasUnloaded());
}

TEST_F(ListaClienti, EntryLookUpsCompleteAndMoveOn) {
    // One stored guest is enough to stop the pre-fill, so no placeholders get in the way of the
    // look-ups.
    Ospite(1, "A", "101");
    // MILANO is stored twice, once as a town with its province and once under the code MI, while
    // GERMANIA has just a code. The look-ups below depend on this difference.
    Luogo(1, 3, "F205", "MILANO", "MI");
    Luogo(1, 0, "D", "GERMANIA");
    Luogo(1, 2, "MI", "MILANO");
    data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}});
    data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", 1}, {"Tipo", 5}, {"Sigla", "CI"}, {"Descrizione", "CARTA"}});
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    Invio(w, 0, "");  // number 0: nobody, the fields are emptied
    EXPECT_EQ(w.Text1(0).Text(), "0");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(3));
    // Room 999 is not in NumeriCamere, so the box is emptied and keeps the focus. Room 101 is
    // found, fills in its type and lets the entry go on.
    Invio(w, 3, "999");
    EXPECT_EQ(w.Text1(3).Text(), "");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(3));
    Invio(w, 3, "101");
    EXPECT_EQ(w.Text1(2).Text(), "DBL");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(2));
    // A residence found as a town fills the province and both nation boxes. A nation, as with
    // "germania" below, empties the province and puts its own code D in the other two.
    Invio(w, 8, "milano");
    EXPECT_EQ(w.Text1(4).Text(), "MI");
    EXPECT_EQ(w.Text1(5).Text(), "I");
    EXPECT_EQ(w.Text1(10).Text(), "I");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(4));
    Invio(w, 8, "germania");
    EXPECT_EQ(w.Text1(4).Text(), "");
    EXPECT_EQ(w.Text1(5).Text(), "D");
    EXPECT_EQ(w.Text1(10).Text(), "D");
    // The birthplace is rewritten as name, province and nation. A nation has no province, so its
    // code stands in both places: "GERMANIA D D".
    Invio(w, 7, "Milano");
    EXPECT_EQ(w.Text1(7).Text(), "MILANO MI I");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(11));
    Invio(w, 7, "germania");
    EXPECT_EQ(w.Text1(7).Text(), "GERMANIA D D");
    ui.expectMsgBox("Luogo di nascita non in archivio!", "Rooming list", forms::vbOK, forms::vbExclamation);
    // An unknown birthplace is replaced by a single space and the focus still moves on, so the
    // operator is warned but not held back.
    Invio(w, 7, "l'aquila");
    EXPECT_EQ(w.Text1(7).Text(), " ");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(11));
    ui.expectMsgBox("Residenza non in archivio!", "Rooming list", forms::vbOK, forms::vbExclamation);
    // Unlike the birthplace, an unknown residence is kept, in capitals, after the warning.
    Invio(w, 8, "atlantide");
    EXPECT_EQ(w.Text1(8).Text(), "ATLANTIDE");
    ui.expectMsgBox("Tipo di documento non in archivio!", "Rooming list", forms::vbOK, forms::vbExclamation);
    // An unknown document type becomes a single space and the entry goes on, whereas a known one
    // is put in capitals.
    Invio(w, 11, "xx");
    EXPECT_EQ(w.Text1(11).Text(), " ");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(12));
    Invio(w, 11, "ci");
    EXPECT_EQ(w.Text1(11).Text(), "CI");
    Invio(w, 9, "f");
    EXPECT_EQ(w.Text1(9).Text(), "F");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(7));
    // Sex is strict: a letter that is not accepted empties the box and holds the focus there, with
    // no message.
    Invio(w, 9, "x");
    EXPECT_EQ(w.Text1(9).Text(), "");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(9));
    // Six digits are read as day, month and two-digit year, so 150380 becomes 15/03/1980. Four
    // digits are no date: the box is emptied and keeps the focus.
    Invio(w, 6, "150380");
    EXPECT_EQ(w.Text1(6).Text(), "15/03/1980");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(10));
    Invio(w, 6, "1503");
    EXPECT_EQ(w.Text1(6).Text(), "");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(6));
    // No place is stored under ZZ, so the focus stays on the province.
    Invio(w, 4, "zz");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(4));
    // This is the last box of the entry: Enter leads to the save button, and the pick list must be
    // hidden by then.
    Invio(w, 14, "comune");
    EXPECT_EQ(w.ActiveControl(), &w.Tasto(0));
    EXPECT_FALSE(w.List2->Visible());
    ui.verifyAllExpectationsMet();
}

// For "ro", RIMINI fails on the second letter and ROCCA belongs to hotel 2, which leaves ROMA and
// ROVIGO.
TEST_F(ListaClienti, PickListFollowsTheTypedPrefixOfHotelOne) {
    Ospite(1, "A", "101");
    Luogo(1, 3, "H501", "ROMA", "RM");
    Luogo(1, 3, "H502", "ROVIGO", "RO");
    Luogo(2, 3, "H503", "ROCCA", "RO");
    Luogo(1, 3, "H504", "RIMINI", "RN");
    Luogo(1, 3, "H505", "L'AQUILA", "AQ");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    w.Text1(7).focus();
    EXPECT_TRUE(w.List2->Visible());
    w.Text1(7).type("ro");
    ASSERT_EQ(w.List2->ListCount(), 2);
    EXPECT_EQ(w.List2->List(0), "ROMA");
    EXPECT_EQ(w.List2->List(1), "ROVIGO");
    w.Text1(7).SetText("");
    w.Text1(7).type("L'");  // an apostrophe is only a character
    EXPECT_EQ(w.List2->ListCount(), 1);
    // The stored name keeps its apostrophe, the typed one is normalised.
    ui.expectMsgBox("Luogo di nascita non in archivio!", "Rooming list", forms::vbOK, forms::vbExclamation);
    // Picking a row runs the look-up at once, so the box has to be expected before this call. The
    // failed look-up leaves a single space, as it does for a typed name.
    w.List2->select(0);
    EXPECT_EQ(w.Text1(7).Text(), " ");
}

TEST_F(ListaClienti, RegistraEditsOrAddsAndPreparesTheNext) {
    // Five guests give number 3 a stored successor, while 9 is free and has none. These are the
    // two outcomes of saving.
    for (int n = 1; n <= 5; ++n) Ospite(n, "X", "101");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    Invio(w, 0, "3");
    EXPECT_EQ(w.Text1(1).Text(), "X");
    w.Text1(1).SetText("rossi d'amico");
    // 31 February does not exist. The save goes through without a message and stores a single
    // space for the date.
    w.Text1(6).SetText("31/02/1990");
    w.Text1(13).SetText("15/03/1980");
    w.Tasto(0).click();
    auto righe = data.rows("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", "NumeroCliente = 3");
    ASSERT_EQ(righe.size(), 1u);
    // Saving puts the name in capitals and turns the apostrophe into an acute accent, so a later
    // search has to use the stored form.
    EXPECT_EQ(righe[0]["NomeCliente"].AsString(), "ROSSI D´AMICO");
    EXPECT_EQ(righe[0]["DataNascita"].AsString(), " ");
    // Dates are stored as year, month and day: 15/03/1980 becomes 19800315.
    EXPECT_EQ(righe[0]["DataRilascioDocumento"].AsString(), "19800315");
    EXPECT_EQ(w.Text1(0).Text(), "4");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(1));  // guest 4 is shown
    Invio(w, 0, "9");
    w.Text1(1).SetText("nuovo");
    w.Tasto(0).click();
    // Five guests plus number 9 make six, so saving number 3 changed its row and did not add
    // another.
    EXPECT_EQ(Ospiti().size(), 6u);
    EXPECT_EQ(w.Text1(0).Text(), "10");
    EXPECT_EQ(w.Text1(1).Text(), "");
    // Number 10 is not stored, so the form is blank and entry starts at the room. With a stored
    // guest the focus went to the name instead.
    EXPECT_EQ(w.ActiveControl(), &w.Text1(3));
    EXPECT_EQ(w.List1->ListCount(), 6);
}

// The guest's number is read as typed, before anything cleans it: a text
// that is no whole number names no guest to show, write over or delete.
TEST_F(ListaClienti, TheGuestsNumberIsReadAsTyped) {
    // The numbers are chosen so that a lenient reading would hit a real guest: "2O" cut at the
    // letter gives 2, "2 1" without its space gives 21, "1e9" cut short gives 1, and "0.2" without
    // its point gives 2.
    Ospite(1, "ROSSI", "101");
    Ospite(2, "BIANCHI", "101");
    Ospite(21, "VERDI", "102");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    const std::string nessunNumero = "non contiene un numero valido", interi = "accetta solo numeri interi da 0 a 2147483647",
                      punto = nessunNumero + ": il punto separa solo le migliaia, i decimali vanno dopo la virgola";
    // The second member of each pair is a reference to one of the strings above. They must outlive
    // this array, so a temporary text cannot be put in its place.
    const std::pair<const char*, const std::string&> casi[] = {
        {"2O", nessunNumero}, {"2 1", nessunNumero}, {"1e9", nessunNumero}, {"0.2", punto},
        {"2,5", interi},      {"-2", interi},        {"99999999999", interi},
    };
    // Reads the table again and compares numbers and names together, so a renamed, missing or
    // added guest shows up.
    const auto invariati = [&] {
        std::map<long long, std::string> nomi;
        for (auto& r : Ospiti()) nomi[r["NumeroCliente"].AsLong()] = r["NomeCliente"].AsString();
        EXPECT_EQ(nomi, (std::map<long long, std::string>{{1, "ROSSI"}, {2, "BIANCHI"}, {21, "VERDI"}}));
    };
    for (const auto& [scritto, motivo] : casi) {
        SCOPED_TRACE(scritto);
        const std::string messaggio = "Il Campo 'N.Cliente' " + motivo + "!";
        // The previous round leaves "NUOVO" in the name box. Emptying it first lets the check
        // after Enter prove that no guest was loaded.
        w.Text1(1).SetText("");
        w.Text1(0).focus();
        w.Text1(0).SetText(scritto);
        ui.expectMsgBox(messaggio, "Rooming list", forms::vbOK, forms::vbExclamation);
        w.Text1(0).pressEnter();
        ui.verifyAllExpectationsMet();
        // The text stays as typed and the focus stays on it, so the operator can correct it.
        EXPECT_EQ(w.Text1(0).Text(), scritto);
        EXPECT_EQ(w.Text1(1).Text(), "");  // no guest shown
        EXPECT_EQ(w.ActiveControl(), &w.Text1(0));

        // With a name present, a save that went ahead would overwrite a guest or add one, and the
        // check at the end of the round would see it.
        w.Text1(1).SetText("NUOVO");
        ui.expectMsgBox(messaggio, "Rooming list", forms::vbOK, forms::vbExclamation);
        w.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        ui.expectMsgBox(messaggio, "Rooming list", forms::vbOK, forms::vbExclamation);
        w.Tasto(1).click();  // asked nothing: no guest is named
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(w.ActiveControl(), &w.Text1(0));
        invariati();
    }
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
    // "21" is guest 21, shown as stored.
    w.Text1(0).SetText("21");
    w.Text1(0).pressEnter();
    EXPECT_EQ(w.Text1(1).Text(), "VERDI");
}

// The log row follows the deletion: a guest whose row cannot be deleted
// stays listed and no row claims it went.
TEST_F(ListaClienti, AFailedDeleteLogsNothing) {
    Ospite(1, "VERDI", "101");
    // From here on the table refuses deletions, while reading it and asking the question still
    // work.
    RifiutaCancellazioni("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    // Button 1 deletes the guest shown and button 3 the whole list. Both have to delete before
    // they log.
    for (int tasto : {1, 3}) {
        w.Text1(0).SetText("1");
        ui.expectMsgBox("Sei sicuro?", "Cancella Lista Clienti", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        // The database error comes out of the click itself, after the Yes.
        EXPECT_THROW(w.Tasto(tasto).click(), db::Error) << tasto;
        ui.verifyAllExpectationsMet();
    }
    EXPECT_EQ(Ospiti().size(), 1u);
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
}

TEST_F(ListaClienti, DeletionsAskAndLogEachGuest) {
    // Guest 2 has a name of its own, so the log row proves which guest was deleted.
    for (int n = 1; n <= 3; ++n) Ospite(n, n == 2 ? "VERDI" : "X", "101");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    w.Text1(0).SetText("2");
    ui.expectMsgBox("Sei sicuro?", "Cancella Lista Clienti", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    w.Tasto(1).click();
    EXPECT_EQ(Ospiti().size(), 3u);
    ui.expectMsgBox("Sei sicuro?", "Cancella Lista Clienti", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    w.Tasto(1).click();
    EXPECT_EQ(Ospiti().size(), 2u);
    auto log = data.rows("Storico.mdb", "Storico", "");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["Operazione"].AsString(), "Cancellato Lista Clienti della Prenotazione n. 30 (VERDI)");
    w.Text1(0).SetText("2");  // nobody: no log row
    ui.expectMsgBox("Sei sicuro?", "Cancella Lista Clienti", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    w.Tasto(1).click();
    EXPECT_EQ(data.rows("Storico.mdb", "Storico", "").size(), 1u);
    ui.expectMsgBox("Sei sicuro?", "Cancella Lista Clienti", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    w.Tasto(3).click();
    EXPECT_EQ(Ospiti().size(), 0u);
    // One row from the single deletion plus one for each of the two guests left makes three:
    // clearing the list logs guest by guest.
    EXPECT_EQ(data.rows("Storico.mdb", "Storico", "").size(), 3u);
    EXPECT_EQ(w.List1->ListCount(), 0);
    EXPECT_EQ(w.ActiveControl(), &w.Text1(0));
}

TEST_F(ListaClienti, StampaWritesTheParametersAndStartsTheRunner) {
    Ospite(1, "A", "101");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    w.Tasto(4).click();
    // The file holds the report's name and then the booking number with a space on either side.
    EXPECT_EQ(files::ReadLines("Stampa2.pss").value(), (std::vector<std::string>{"RoomList.st2", " 30 "}));
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].name, "Diduro2.exe");
}

// Without its parameters the runner would print the list of the booking
// named in the previous file: nothing starts.
TEST_F(ListaClienti, AStampaWhoseParametersCannotBeWrittenStartsNothing) {
    Ospite(1, "A", "101");
    // A folder with the file's name makes writing the file fail, without depending on the
    // permissions of the account that runs the test.
    std::filesystem::create_directory(data.path() / "Stampa2.pss");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    ui.expectMsgBox("Impossibile scrivere il file Stampa2.pss.", "Rooming list", forms::vbOK, forms::vbExclamation);
    w.Tasto(4).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(ui.started().empty());
}

// A workbook held in memory: cells by "B2".
class LibroFinto : public guests::LibroExcel {
public:
    explicit LibroFinto(std::map<std::string, std::string> c) : celle(std::move(c)) {}
    // The key is column and row joined, "B" and 2 giving "B2". An absent cell reads as empty text,
    // so the maps below list just the filled ones.
    std::string Cella(std::string_view colonna, int riga) override {
        auto it = celle.find(std::string(colonna) + std::to_string(riga));
        return it == celle.end() ? std::string() : it->second;
    }
    // The highest row has to be searched for, because the map is sorted as text and its last key
    // can be "J2" while "C5" lies further down. The letters are skipped before the number is read,
    // so each key needs a digit. An empty workbook gives 0.
    int UltimaRiga() override {
        int ultima = 0;
        for (const auto& [rif, testo] : celle)
            ultima = std::max(ultima, std::atoi(rif.c_str() + rif.find_first_of("0123456789")));
        return ultima;
    }
    std::map<std::string, std::string> celle;
};


TEST_F(ListaClienti, ImportReplacesTheListWithTheWorksheetRows) {
    Ospite(1, "VECCHIO", "101");
    Ospite(9, "VECCHIO", "101");
    Luogo(1, 3, "F205", "MILANO", "MI");
    data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}});
    data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 2}, {"NumeroCamera", "102"}, {"TipoCamera", "SGL"}});
    // Excel2.txt names the folder where the workbooks are looked for.
    data.writeText("Excel2.txt", {"gruppi"});
    std::filesystem::path aperto;
    guests::ImpostaLettoreExcel([&](const std::filesystem::path& p) -> std::unique_ptr<guests::LibroExcel> {
        aperto = p;
        // Data starts at row 2. Row 4 is empty and ends the import, so the name in row 5 must not
        // arrive although UltimaRiga returns 5.
        return std::make_unique<LibroFinto>(std::map<std::string, std::string>{
            {"B2", "101"}, {"C2", " rossi mario "}, {"D2", "milano"}, {"E2", "mi"}, {"F2", "i"}, {"G2", "i"},
            {"H2", "m"}, {"I2", "milano"}, {"J2", "15/03/1980"},
            {"B3", "102"}, {"C3", "bianchi"}, {"I3", "atlantide"},
            {"C5", "dopo il vuoto"}});
    });
    files::MakeFolder("gruppi");
    // The file must exist to be chosen, but its content does not matter: the reader set above
    // ignores it.
    data.writeText("gruppi\\ListaGruppo.xls", {""});
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xls"));
    // One box is expected, for "atlantide" in row 3. The import goes on after it and still stores
    // that guest.
    ui.expectMsgBox("Luogo di nascita non in archivio!", "Rooming list", forms::vbOK, forms::vbExclamation);
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(aperto, files::PathFor("gruppi") / "ListaGruppo.xls");
    auto righe = Ospiti();
    // The two old guests are gone and the new ones are numbered from 1, whatever numbers were used
    // before.
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0]["NumeroCliente"].AsLong(), 1);
    EXPECT_EQ(righe[0]["NomeCliente"].AsString(), "ROSSI MARIO");
    EXPECT_EQ(righe[0]["TipoCamera"].AsString(), "DBL");
    EXPECT_EQ(righe[0]["LuogoNascita"].AsString(), "MILANO MI I");
    EXPECT_EQ(righe[0]["DataNascita"].AsString(), "19800315");
    EXPECT_EQ(righe[0]["Provincia"].AsString(), "MI");
    EXPECT_EQ(righe[0]["Sesso"].AsString(), "M");
    EXPECT_EQ(righe[0]["TipoDocumento"].AsString(), " ");
    EXPECT_EQ(righe[1]["NumeroCliente"].AsLong(), 2);
    EXPECT_EQ(righe[1]["TipoCamera"].AsString(), "?");  // room 102 is another hotel's
    EXPECT_EQ(righe[1]["LuogoNascita"].AsString(), " ");
    // A missing birth date is stored as empty text, while the unknown birthplace above becomes a
    // single space.
    EXPECT_EQ(righe[1]["DataNascita"].AsString(), "");
    EXPECT_EQ(w.Text1(7).Text(), "");
    EXPECT_EQ(w.List1->ListCount(), 2);
}

TEST_F(ListaClienti, AWorkbookWithAnAccentedNameIsFoundOnDisk) {
    data.writeText("Excel2.txt", {"Gruppi Città"});
    files::MakeFolder("Gruppi Città");
    data.writeText("Gruppi Città\\Gita Forlì.xlsx", {""});
    // Starting from false, the flag also catches a reader that is never called. The reader sets it
    // by asking the disk for the path it receives, so a wrongly converted accent would show.
    bool trovato = false;
    guests::ImpostaLettoreExcel([&](const std::filesystem::path& p) -> std::unique_ptr<guests::LibroExcel> {
        trovato = std::filesystem::exists(p);
        return std::make_unique<LibroFinto>(std::map<std::string, std::string>{{"B2", "101"}, {"C2", "verdi"}});
    });
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    ui.expectDialog("SelGrpExcel", Scegli("Gita Forlì.xlsx"));
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(trovato);
    // No rooms are booked here, so nothing is pre-filled and the single row can come only from the
    // workbook.
    ASSERT_EQ(Ospiti().size(), 1u);
    EXPECT_EQ(Ospiti()[0]["NomeCliente"].AsString(), "VERDI");
}

TEST_F(ListaClienti, UnreadableWorkbookLeavesTheListAsItWas) {
    Ospite(1, "VECCHIO", "101");
    // Without an Excel2.txt the form looks in the folder "Excel".
    files::MakeFolder("Excel");
    data.writeText("Excel\\ListaGruppo.xls", {"Nome;Camera"});
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xls"));
    // No stand-in reader: the file is read as it is, and is no workbook.
    // The box says why.
    ui.expectMsgBox(forms::TextMatch::Regex("Impossibile leggere il file .*ListaGruppo\\.xls!\r\n"
                                            "Il file non è una cartella di lavoro Excel \\(\\.xls o \\.xlsx\\) leggibile\\."),
                    "Rooming list", forms::vbOK, forms::vbExclamation);
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    // The old guest is still there: a workbook that cannot be read must not cost the booking its
    // list.
    EXPECT_EQ(Ospiti().size(), 1u);
}

}  // namespace
