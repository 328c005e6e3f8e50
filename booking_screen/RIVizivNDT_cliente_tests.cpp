/*
 * Drives the customer name field of the booking screen through a headless form driver and checks
 * what submitting a name looks up, asks and fills in. The fixture writes rows into a test data
 * folder and starts the screen against it. A test seeds the tables and globals, queues the message
 * boxes with their answers in the order they must open, and only then submits the name, because
 * the answers steer the search while Enter is being handled. Results are read from the screen's
 * fields and codes, from the shared globals, and from the tables the screen writes to.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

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

class Cliente : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the globals are reset while
    // the screen, driver and data folder still exist.
    ~Cliente() override { core::ResetGlobals(); }
    // Runs as the initialiser of screen, before the test body. The reset has to come first so that
    // nothing left by an earlier test reaches the new form. Globals a test sets in its body
    // therefore change after the form has started, and the look-ups must read them when Enter is
    // pressed.
    RIVizivNDT& Start() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        return ui.start<RIVizivNDT>();
    }
    // Adds one customer card to any of the registers, which share the table name ClientiAbituali
    // and differ by file. The fields in altri are written in a second pass over the row just
    // added, so they can add to the defaults or override them. Hotel and code must be unique
    // within the file, since the second pass edits the first row that matches.
    void Scheda(const std::string& file, int hotel, int codice, const std::string& nome,
                std::initializer_list<std::pair<std::string, db::Value>> altri = {}) {
        data.add(file, "ClientiAbituali",
                 {{"NumeroHotel", hotel}, {"Codice", codice}, {"CognomeNome", nome}, {"Localita", "ROMA"},
                  {"DataNascita", "19800215"}, {"Commento", "VIP"}, {"Camera", "101"}});
        if (altri.size() == 0) return;
        db::Recordset rs = db::OpenDatabase(file).OpenRecordset("ClientiAbituali");
        // ASSERT returns from this helper only. The calling test is marked as failed but carries
        // on.
        ASSERT_TRUE(rs.FindFirst("NumeroHotel = ? and Codice = ?", {hotel, codice}));
        rs.Edit();
        for (const auto& [campo, valore] : altri) rs[campo] = valore;
        rs.Update();
    }
    // The question expected for a card made by Scheda, built on that helper's defaults: 19800215
    // must appear as 15/02/1980. Change the two together. The unwanted-customer list asks without
    // the room line, hence camera = false there.
    static std::string Box(const std::string& nome, bool camera = true) {
        return nome + "\r\nresidente in ROMA\r\nnato/a il 15/02/1980\r\nNote : VIP\r\n" +
               (camera ? "Camera abituale : 101\r\n" : "") + "E' il Cliente cercato?";
    }
    // Submits a name the way a user would. Expected boxes must be queued before the call, and the
    // closing check catches those that did not open.
    void Invio(const std::string& nome) {
        screen.Text1(0).type(nome);
        screen.Text1(0).pressEnter();
        ui.verifyAllExpectationsMet();
    }
    // Seeds an urgent note, whose text is shown in a box of its own once the card is taken. Tipo
    // tells the registers apart, as codes may repeat between them: 4 goes with the unwanted
    // customers, 1 with the regular ones. The note number is fixed, so use one note per tipo and
    // codice.
    void NotaUrgente(int tipo, int codice, const std::string& nota) {
        data.add("Note_Abituali.mdb", "Note_Abituali",
                 {{"NumeroHotel", 1}, {"Tipo", tipo}, {"CodiceCliente", codice}, {"NumeroNota", 1}, {"Urgente", 1},
                  {"Nota", nota}});
    }

    // Declaration order matters: members are initialised top to bottom, and Start() needs the data
    // folder in place and the driver built before it creates the form.
    TestDataFolder data;
    forms::HeadlessDriver ui;
    RIVizivNDT& screen = Start();
};

// The seeded card would match an empty prefix, so a search run on blank text would find something
// to offer. Focus staying on the name field shows that Enter stopped there, where a completed
// search moves on to Text1(1).
TEST_F(Cliente, BlankNameLooksNothingUp) {
    Scheda("ClientiAbituali.mdb", 1, 1, "ROSSI");
    screen.Text1(0).pressEnter();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(0));
}

// The cards are added out of name order, so table order would not pass. ABD shares only two
// letters with the typed text and falls outside the range. Answering No passes to the next card,
// and refusing them all leaves no customer linked.
TEST_F(Cliente, NameRangeOffersEveryCardBeginningWithTheTextInNameOrder) {
    Scheda("ClientiAbituali.mdb", 1, 1, "ABCDE");
    Scheda("ClientiAbituali.mdb", 1, 2, "ABD");
    Scheda("ClientiAbituali.mdb", 1, 3, "ABC D");
    Scheda("ClientiAbituali.mdb", 1, 4, "ABC");
    Scheda("ClientiAbituali.mdb", 2, 5, "ABC BIS");  // registers live under hotel 1 only
    Scheda("ClientiAbituali.mdb", 1, 6, "ABCÈ");    // accented names stay within the range
    for (const char* nome : {"ABC", "ABC D", "ABCDE", "ABCÈ"})
        ui.expectMsgBox(Box(nome), "Clienti Abituali", vbNo, forms::vbQuestion);
    Invio("abc");
    EXPECT_EQ(screen.CodiceClientePreno, 0);
    EXPECT_EQ(screen.Label2->Caption(), " ");
    EXPECT_EQ(screen.Text1(0).Text(), "ABC");
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(1));
}

TEST_F(Cliente, EveryLookUpRunsInOrderWhateverTheEarlierOnesGave) {
    // The confirmation about a changed name depends on a loaded name that differs from the typed
    // one, here ROSSI against verdi.
    core::G().NomeClienteCaricato = "ROSSI";
    Scheda("ClientiIndesiderati.mdb", 1, 7, "ROSSI");
    Scheda("ClientiIndesiderati.mdb", 1, 8, "ROSSI BIS");
    Scheda("ClientiAbituali.mdb", 1, 3, "ROSSI MARIO");
    NotaUrgente(4, 7, "NON ACCETTARE");
    NotaUrgente(1, 3, "ALLERGICO");
    data.add("Scheda_Cliente.mdb", "Scheda_Cliente",
             {{"NumeroHotel", 1}, {"NumeroProgressivo", 1}, {"NomeCliente", "ROSSI MARIO"}, {"Partito", "N"},
              {"NumeroCamera", "12"}, {"DataArrivo", "20240510"}});
    // A second stay under the same name: only the first one, room 12, is reported.
    data.add("Scheda_Cliente.mdb", "Scheda_Cliente",
             {{"NumeroHotel", 1}, {"NumeroProgressivo", 2}, {"NomeCliente", "ROSSI MARIO"}, {"Partito", "N"},
              {"NumeroCamera", "14"}, {"DataArrivo", "20240511"}});

    // A changed name refused: the loaded name comes back and every look-up runs with it.
    ui.expectMsgBox("Attenzione! Si sta modificando il nominativo del Cliente!\r\nContinuo?", "Modifica Dati", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    // Yes ends the run through the unwanted list, so ROSSI BIS, also in range, is not offered.
    ui.expectMsgBox(Box("ROSSI", false), "Clienti Indesiderati", vbYes, forms::vbExclamation);
    ui.expectMsgBox("NON ACCETTARE\r\n", "Informazioni urgenti", vbOK, forms::vbInformation);
    ui.expectMsgBox(Box("ROSSI MARIO"), "Clienti Abituali", vbYes, forms::vbQuestion);
    ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("ALLERGICO\r\n", "Informazioni urgenti", vbOK, forms::vbInformation);
    ui.expectMsgBox("ROSSI MARIO\r\nè alloggiato nella camera 12\r\ndal 10/05/2024", "Clienti Alloggiato", vbOK, forms::vbExclamation);
    Invio("verdi");
}

// Cancel ends the current list only: ROSSI BIS is skipped, yet the regular customers are still
// searched. Cancelling there too leaves the code at 0 and the focus moves on as usual.
TEST_F(Cliente, CancelOnAnUnwantedHitStillSearchesTheRegularCustomers) {
    Scheda("ClientiIndesiderati.mdb", 1, 7, "ROSSI");
    Scheda("ClientiIndesiderati.mdb", 1, 8, "ROSSI BIS");
    Scheda("ClientiIndesiderati.mdb", 2, 9, "ROSSI TER");  // another hotel's list
    Scheda("ClientiAbituali.mdb", 1, 3, "ROSSI");
    ui.expectMsgBox(Box("ROSSI", false), "Clienti Indesiderati", vbCancel, forms::vbExclamation);
    ui.expectMsgBox(Box("ROSSI"), "Clienti Abituali", vbCancel, forms::vbQuestion);
    Invio("rossi");
    EXPECT_EQ(screen.CodiceClientePreno, 0);
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(1));
}

// Yes to the card and No to the replacement take over just the code, the name and the "(A)" mark.
// The typed phone 555 survives although the card has its own.
TEST_F(Cliente, TakenWithoutReplacingLinksOnly) {
    Scheda("ClientiAbituali.mdb", 1, 3, "ROSSI MARIO", {{"Telefono1", "06123"}, {"Indirizzo", "VIA ROMA 1"},
                                                        {"DittaAbituale", 5}});
    // Company 5 exists, so the empty Text1(1) below means it was not copied, rather than not
    // found.
    data.add("DitteAbituali.mdb", "DitteAbituali", {{"NumeroHotel", 1}, {"Codice", 5}, {"RagioneSociale", "ACME"}});
    // Default segments carry the customer's code, while those given to a booking carry
    // CodiceCliente 0. That is why the check below counts rows with 0.
    data.add("TipiAssegnati.mdb", "TipiClienti",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 999999}, {"CodiceCliente", 3}, {"NSegmento", 1}, {"Sigla", "BUS"}});
    screen.Text1(3).SetText("555");
    ui.expectMsgBox(Box("ROSSI MARIO"), "Clienti Abituali", vbYes, forms::vbQuestion);
    ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    Invio("rossi");
    EXPECT_EQ(screen.CodiceClientePreno, 3);
    EXPECT_EQ(screen.Label2->Caption(), "(A)");
    EXPECT_EQ(screen.Text1(0).Text(), "ROSSI MARIO");
    EXPECT_EQ(screen.Text1(3).Text(), "555");
    EXPECT_EQ(screen.Text1(11).Text(), "");
    EXPECT_EQ(screen.Text1(1).Text(), "");
    EXPECT_EQ(core::G().CodiceDittaPreno, 0);
    EXPECT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti", "CodiceCliente = 0"), 0);
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(1));
}

TEST_F(Cliente, TakenAndReplacedCopiesTheCardNotesSegmentsCompanyAndAgency) {
    // The copied segments are filed under this booking number, so the rows seeded with -1 below
    // count as already belonging to the booking.
    core::G().NumeroPrenotazione = -1;
    Scheda("ClientiAbituali.mdb", 1, 3, "ROSSI MARIO",
           {{"Telefono1", "06123"}, {"Telefono2", "333999"}, {"Tariffario", "LIS"}, {"Arrangiamento", "BB"},
            {"Prezzo", 80.5}, {"Indirizzo", "VIA ROMA 1"}, {"CAP", "00100"}, {"Provincia", "RM"}, {"Stato", "LAZ"},
            {"Nazione", "I"}, {"TipoCliente", "BUS"}, {"Email", "Mario.Rossi@Example.IT"}, {"DittaAbituale", 5},
            {"AgenziaAbituale", 6}});
    data.add("DitteAbituali.mdb", "DitteAbituali", {{"NumeroHotel", 1}, {"Codice", 5}, {"RagioneSociale", "ACME"}});
    // Not urgent, so no information box is expected; its text goes to Text1(35) instead.
    data.add("Note_Abituali.mdb", "Note_Abituali",
             {{"NumeroHotel", 1}, {"Tipo", 1}, {"CodiceCliente", 3}, {"NumeroNota", 9998}, {"Urgente", 0},
              {"Nota", "PIANO ALTO"}});
    // The card brings segments 1 and 3 while the booking already has 1 (OLD) and 2 (KEEP). Copying
    // works number by number: 1 is overwritten, 3 is added and 2 stays, giving S1, KEEP, S3.
    for (int n : {1, 3})
        data.add("TipiAssegnati.mdb", "TipiClienti",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 999999}, {"CodiceCliente", 3}, {"NSegmento", n},
                  {"Sigla", "S" + std::to_string(n)}});
    data.add("TipiAssegnati.mdb", "TipiClienti",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", -1}, {"CodiceCliente", 0}, {"NSegmento", 1}, {"Sigla", "OLD"}});
    data.add("TipiAssegnati.mdb", "TipiClienti",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", -1}, {"CodiceCliente", 0}, {"NSegmento", 2}, {"Sigla", "KEEP"}});
    screen.Text1(2).SetText("TYPED AGENCY");  // agency 6 is not in the register
    // With agency 6 unknown, the typed name stays in the field but the old code 44 must drop to 0,
    // or the booking would remain linked to an agency the card does not name.
    screen.CodiceAgenziaPreno = 44;

    ui.expectMsgBox(Box("ROSSI MARIO"), "Clienti Abituali", vbYes, forms::vbQuestion);
    ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    Invio("rossi");

    // Pairs of Text1 index and expected text. The price 80.5 is shown with a decimal comma.
    const std::pair<int, std::string> attesi[] = {
        {0, "ROSSI MARIO"}, {3, "06123"}, {6, "LIS"},  {5, "BB"},         {7, "80,5"},     {11, "VIA ROMA 1"},
        {12, "00100"},      {13, "ROMA"}, {14, "RM"},  {30, "LAZ"},       {32, "I"},       {25, "VIP"},
        {34, "BUS"},        {35, "PIANO ALTO"},        {1, "ACME"},       {2, "TYPED AGENCY"}};
    for (const auto& [campo, testo] : attesi) EXPECT_EQ(screen.Text1(campo).Text(), testo) << "Text1(" << campo << ")";
    EXPECT_EQ(core::G().AltriDatiPreno.Telefono2, "333999");
    EXPECT_EQ(core::G().AltriDatiPreno.EMail, "mario.rossi@example.it");
    EXPECT_EQ(core::G().CodiceDittaPreno, 5);
    EXPECT_EQ(screen.CodiceAgenziaPreno, 0);

    auto segmenti = data.rows("TipiAssegnati.mdb", "TipiClienti", "NumeroPrenotazione = -1 and CodiceCliente = 0");
    std::map<long long, std::string> perNumero;
    // Keyed by segment number, so the comparison does not depend on the order of the rows.
    for (auto& r : segmenti) perNumero[r["NSegmento"].AsLong()] = r["Sigla"].AsString();
    EXPECT_EQ(perNumero, (std::map<long long, std::string>{{1, "S1"}, {2, "KEEP"}, {3, "S3"}}));
}

TEST_F(Cliente, BlankFirstPhoneTakesTheSecondAndEmptiesTheBookingsSecondPhone) {
    Scheda("ClientiAbituali.mdb", 1, 3, "ROSSI", {{"Telefono1", "  "}, {"Telefono2", "333999"}});
    // A previous value, so that a second phone left untouched would show up in the check.
    core::G().AltriDatiPreno.Telefono2 = "PRIMA";
    ui.expectMsgBox(Box("ROSSI"), "Clienti Abituali", vbYes, forms::vbQuestion);
    ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    Invio("rossi");
    EXPECT_EQ(screen.Text1(3).Text(), "333999");
    EXPECT_EQ(core::G().AltriDatiPreno.Telefono2, " ");  // the card has no second phone to give
    EXPECT_EQ(screen.Text1(35).Text(), " ");          // no preferences note
    EXPECT_EQ(core::G().AltriDatiPreno.EMail, " ");   // no e-mail on the card
}

TEST_F(Cliente, GuestsInHouseAreLookedForInTheHotelOfTheBooking) {
    core::G().NumeroHotel = 2;
    // A null partito stores a null field, which must count as still in house, just like "N".
    auto ospite = [&](int hotel, int n, const std::string& camera, const char* partito) {
        data.add("Scheda_Cliente.mdb", "Scheda_Cliente",
                 {{"NumeroHotel", hotel}, {"NumeroProgressivo", n}, {"NomeCliente", "BIANCHI"},
                  {"Partito", partito ? db::Value(partito) : db::Value()}, {"NumeroCamera", camera},
                  {"DataArrivo", "20240510"}});
    };
    // Same name three times: room 12 is in another hotel and room 20 has departed, which leaves
    // room 21 as the only one to report.
    ospite(1, 1, "12", "N");
    ospite(2, 2, "20", "S");  // departed
    ospite(2, 3, "21", nullptr);
    ui.expectMsgBox("BIANCHI\r\nè alloggiato nella camera 21\r\ndal 10/05/2024", "Clienti Alloggiato", vbOK, forms::vbExclamation);
    Invio("bianchi");
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(1));
}

// The archive is the data folder's own file; a suite folder holding one
// (another installation's, or none named) changes nothing.
TEST_F(Cliente, HistoricalArchiveInTheDataFolderIsSearchedBeforeTheRegister) {
    ASSERT_TRUE(files::MakeFolder("suite"));
    files::SetWorkstation({1, 0, (data.path() / "suite").string() + "/"});
    Scheda("suite/ClientiArchivio.mdb", 1, 41, "ROSSI", {{"Telefono1", "0999"}});
    // The two archives hold the same name under different codes and phones, so 40 and 0612 at the
    // end show which file was read.
    Scheda("ClientiArchivio.mdb", 1, 40, "ROSSI", {{"Telefono1", "0612"}});
    Scheda("ClientiAbituali.mdb", 1, 3, "ROSSI");
    // Archive and register ask with identical text, so the answers prove the order: were the
    // register first, Yes would link code 3 instead of 40. The later No must not undo the customer
    // already taken.
    ui.expectMsgBox(Box("ROSSI"), "Clienti Abituali", vbYes, forms::vbQuestion);
    ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox(Box("ROSSI"), "Clienti Abituali", vbNo, forms::vbQuestion);  // then the register, as always
    Invio("rossi");
    EXPECT_EQ(screen.CodiceClientePreno, 40);
    EXPECT_EQ(screen.Text1(3).Text(), "0612");
    EXPECT_EQ(screen.Label2->Caption(), "(A)");
}

TEST_F(Cliente, WithoutAnArchiveInTheDataFolderOnlyTheRegisterIsSearched) {
    ASSERT_TRUE(files::MakeFolder("suite"));
    files::SetWorkstation({1, 0, (data.path() / "suite").string() + "/"});
    // No box is queued for this card: an archive in the suite folder must not be searched even
    // when the data folder has none.
    Scheda("suite/ClientiArchivio.mdb", 1, 41, "ROSSI");
    Invio("rossi");
    EXPECT_EQ(screen.CodiceClientePreno, 0);
    EXPECT_FALSE(db::FileExists("ClientiArchivio.mdb")) << "the search creates no archive";
}

// Leaving the screen clears the segments the taken customer gave the booking,
// not the customer's own defaults, even under a number equal to theirs.
TEST_F(Cliente, LeavingTheScreenKeepsTheCustomersDefaultSegments) {
    core::G().NumeroPrenotazione = 999999;  // a number no header has
    Scheda("ClientiAbituali.mdb", 1, 3, "ROSSI");
    data.add("TipiAssegnati.mdb", "TipiClienti",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 999999}, {"CodiceCliente", 3}, {"NSegmento", 1}, {"Sigla", "BUS"}});
    ui.expectMsgBox(Box("ROSSI"), "Clienti Abituali", vbYes, forms::vbQuestion);
    ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    Invio("rossi");
    // Makes sure the copy was really made; otherwise finding none after leaving would prove
    // nothing.
    ASSERT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti", "NumeroPrenotazione = 999999 and CodiceCliente = 0"), 1);

    screen.Tasto(4).click();  // "&Esci"
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(screen.WasUnloaded());
    // Two rows now share number 999999, and only CodiceCliente separates them: the copy with 0
    // must go, the default with 3 must stay.
    EXPECT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti", "CodiceCliente = 0"), 0);
    EXPECT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti",
                         "NumeroHotel = 1 and NumeroPrenotazione = 999999 and CodiceCliente = 3 and Sigla = 'BUS'"),
              1);
}

}  // namespace
