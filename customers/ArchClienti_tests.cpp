/*
 * Drives the customer register window ArchClienti through its own boxes and buttons, then checks
 * what the screen shows and which rows are left in the register, the counters and the log. A test
 * seeds rows, opens the window with Apri (0 for the whole register, otherwise one customer's
 * code), queues the dialogs and messages it expects and then clicks the button that raises them.
 * Queuing has to come before the click, and verifyAllExpectationsMet after it closes the step
 * before the stored rows are read. The settings in core::G(), such as hotel, operator and option
 * letters, are shared with the window and steer what it asks and writes. SchedaELog and
 * Cancellazione add seeded rows for the cases where the log fails and where a card is deleted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/Operatore.h"
#include "customers/archclienti_test_fixture.h"
#include "customers/privacy.h"
#include "platform/text/text.h"
#include "testsupport/processes.h"
#include "testsupport/rifiuta.h"
#include "testsupport/server_tests.h"

// The card's save and deletion, which write the register and the log as one change, with the data
// folders on the test server too.
RIVIZIV_SERVER_TESTS("SchedaELog*:Cancellazione.*:Archivio.ANewCard*:Archivio.TheFirstCustomer*:Archivio.ChangingALoadedCard*:Archivio.ACardSavedOnAnotherWorkstation*:Archivio.MalformedNumbers*:Archivio.DocumentoOpensOnly*");

using customers::ArchClienti;
using Lines = std::vector<std::string>;

namespace {

using Archivio = RegistroClienti;

TEST_F(Archivio, TheBookingScreenOpensTheRegisterOnItsCustomer) {
    Cliente(12, "ROSSI MARIO", {{"Indirizzo", "VIA ROMA 1"}, {"Telefono1", "06123"}});
    Cliente(13, "BIANCHI LUCA");
    auto& screen = ui.start<booking_screen::RIVizivNDT>();
    // The booking screen passes this code on through core::G().CodiceDaAprire, which is checked
    // after the window has closed. Opened on a code, the register lists that one card and loads
    // it: BIANCHI LUCA is stored too but must not appear.
    screen.CodiceClientePreno = 12;
    ui.expectDialog("ArchClienti", [this](forms::Form& f) {
        auto& a = static_cast<ArchClienti&>(f);
        EXPECT_EQ(a.Caption(), "Archivio Anagrafico Clienti");
        EXPECT_EQ(Nomi(a), Lines{"ROSSI MARIO"});
        EXPECT_EQ(a.Text1(0).Text(), "12");
        EXPECT_EQ(a.Text1(2).Text(), "VIA ROMA 1");
        EXPECT_EQ(a.Text1(14).Text(), "06123");
        EXPECT_EQ(a.SchedaCaricata, 1);
        EXPECT_EQ(a.ActiveControl(), &a.Text1(1));
        // Button 6 is "&Esci". The handler closes the register itself, so that the booking
        // screen's click can be followed by the checks below.
        a.Tasto(6).click();
    });
    screen.Tasto(9).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(core::G().CodiceDaAprire, 12);

    // A booking without a regular customer opens the whole register, on a new card.
    screen.CodiceClientePreno = 0;
    ui.expectDialog("ArchClienti", [this](forms::Form& f) {
        auto& a = static_cast<ArchClienti&>(f);
        EXPECT_EQ(Nomi(a), (Lines{"BIANCHI LUCA", "ROSSI MARIO"}));
        EXPECT_EQ(a.Text1(0).Text(), "-1");
        a.Tasto(6).click();
    });
    screen.Tasto(9).click();
    ui.verifyAllExpectationsMet();
}

// A card "&Registra" cannot store is refused with a word, and what was typed
// stays: the register opened on the booking's customer whose card is gone
// has no code to store under; a new card needs a name.
TEST_F(Archivio, ACardThatCannotBeStoredIsRefusedAndKeepsWhatWasTyped) {
    // The counter holds the last code given out, so the next new card takes 57 + 1 = 58. The two
    // refusals in this test must not use up a number, which the 58 at the end proves.
    Contatore(57);
    Cliente(12, "BIANCHI LUCA");
    auto& screen = ui.start<booking_screen::RIVizivNDT>();
    screen.CodiceClientePreno = 99;
    ui.expectDialog("ArchClienti", [this](forms::Form& f) {
        auto& a = static_cast<ArchClienti&>(f);
        // A code with no card behind it leaves the code box empty, unlike a new card, which shows
        // a working code below zero. That is how the save below has nothing to store under, while
        // "-1" is later accepted.
        EXPECT_EQ(a.Text1(0).Text(), "");
        a.Text1(1).type("ROSSI MARIO");
        a.Text1(2).type("VIA ROMA 1");
        ui.expectMsgBox("La scheda non ha un codice valido: nulla è stato registrato.\r\n"
                        "Per registrarla come nuova scheda premere \"&Inserisci\" e scriverla di nuovo.",
                        "Clienti Abituali", forms::vbOK, forms::vbExclamation);
        a.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(a.Text1(1).Text(), "ROSSI MARIO");
        EXPECT_EQ(a.Text1(2).Text(), "VIA ROMA 1");
        EXPECT_EQ(a.ActiveControl(), &a.Text1(1));
        EXPECT_EQ(data.count(customers::FileClienti, "ClientiAbituali"), 1);

        // A new card with no name.
        a.Tasto(7).click();
        a.Text1(2).type("VIA ROMA 1");
        ui.expectMsgBox("Il Campo 'Nome' è obbligatorio!", "Clienti Abituali", forms::vbOK, forms::vbExclamation);
        a.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        // The refusal leaves the card on its working code -1: the name is checked before a code is
        // drawn, so the same card can be completed and saved.
        EXPECT_EQ(a.Text1(0).Text(), "-1");
        EXPECT_EQ(a.Text1(2).Text(), "VIA ROMA 1");
        EXPECT_EQ(a.ActiveControl(), &a.Text1(1));
        EXPECT_EQ(data.count(customers::FileClienti, "ClientiAbituali"), 1);

        // Named, it is stored under the next code.
        a.Text1(1).type("ROSSI MARIO");
        // NoNote readies the question asked by a save that goes through. The refused saves above
        // queue just their own message, because they stop before that question.
        NoNote();
        a.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        a.Tasto(6).click();
    });
    screen.Tasto(9).click();
    ui.verifyAllExpectationsMet();
    auto righe = data.rows(customers::FileClienti, "ClientiAbituali", "CognomeNome = ?", {"ROSSI MARIO"});
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["Codice"], db::Value(58));
    EXPECT_EQ(righe[0]["Indirizzo"], db::Value("VIA ROMA 1"));
    EXPECT_EQ(data.count(customers::FileClienti, "ClientiAbituali"), 2);
}

TEST_F(Archivio, TheWholeRegisterListsNamesFromAToZZZInFixedColumns) {
    Cliente(3, "VERDI ANNA", {{"Indirizzo", "VIA DEI MILLE 1234567890"}, {"Localita", "ROMA"}, {"CAP", "00100"},
                              {"Provincia", "RM"}, {"Nazione", "I"}});
    Cliente(1, "1A GELATERIA");  // sorts before "A": not listed
    Cliente(2, "ZZZZ");          // after "ZZZ"
    Cliente(4, "ALBA");
    Cliente(5, "COGNOME MOLTO LUNGO DI VENTI");
    // With these, 113 names fall between A and ZZZ: ALBA, COGNOME, 110 beginning with M, and
    // VERDI. The list stops at 100, so after the first two there is room for 98 of the M names,
    // M1000 to M1097, and index 99 holds the last of them.
    for (int i = 0; i < 110; ++i) Cliente(100 + i, "M" + std::to_string(1000 + i));
    ArchClienti& f = Apri(0);
    // Builds the expected text of one column: the value padded to the width, then one separating
    // blank. The value must not be longer than the width, since the subtraction is unsigned and
    // would wrap to a huge count.
    auto colonna = [](const std::string& s, size_t w) { return s + std::string(w - s.size(), ' ') + " "; };
    EXPECT_EQ(f.Label2->Caption(), colonna("Nome", 20) + colonna("Codice", 7) + colonna("Indirizzo", 20) +
                                       colonna("Località", 20) + colonna("C.A.P.", 10) + colonna("Pv", 3) +
                                       colonna("Naz", 3));
    ASSERT_EQ(f.List1->ListCount(), customers::RigheListaClienti);
    EXPECT_EQ(Nomi(f)[0], "ALBA");
    EXPECT_EQ(Nomi(f)[1], "COGNOME MOLTO LUNGO");
    EXPECT_EQ(Nomi(f)[2], "M1000");
    EXPECT_EQ(Nomi(f)[99], "M1097");  // the first 100 by name

    // A long name is cut in the list and the line still loads its card.
    f.List1->select(1);
    EXPECT_EQ(f.Text1(0).Text(), "5");
    EXPECT_EQ(f.Text1(1).Text(), "COGNOME MOLTO LUNGO DI VENTI");

    // VERDI ANNA sorts after the M names and was cut off by the 100-line limit, so this also shows
    // that a search reaches cards the opening list had no room for.
    f.Text1(1).type("VERDI");
    f.Tasto(8).click();
    ASSERT_EQ(f.List1->ListCount(), 1);
    // The code is right-aligned in its seven places, six blanks and the 3. The address has 24
    // characters and is cut to 19, so that even a full column of 20 ends in a blank before the
    // separator.
    EXPECT_EQ(f.List1->List(0), colonna("VERDI ANNA", 20) + "      3 " + colonna("VIA DEI MILLE 12345", 20) +
                                    colonna("ROMA", 20) + colonna("00100", 10) + colonna("RM", 3) + colonna("I", 3));
}

TEST_F(Archivio, ALoadedCardShowsDatesConsentsAndTheEmailNote) {
    Cliente(12, "ROSSI MARIO",
            {{"DataNascita", "19700305"}, {"DataRilascioDocumento", " "}, {"DataUltimoArrivo", "20240110"},
             {"DataInserimento", "20230101"}, {"Prezzo", 15.5}, {"ConsensoPrivacy", "S"},
             {"ConsensoPrivacyMail", "N"}, {"DittaAbituale", 7}});
    Cliente(13, "BIANCHI LUCA", {{"Email", "Luca@Esempio.IT"}, {"DataMailing", "20240201"}});
    // Note number 9999 of a customer holds an e-mail address. Card 12 has no address of its own
    // and takes the one in the note; card 13 has both, and its own must win.
    data.add("Note_Abituali.mdb", "Note_Abituali",
             {{"NumeroHotel", 1}, {"Tipo", 1}, {"CodiceCliente", 12}, {"NumeroNota", 9999}, {"Nota", "Mario@Esempio.it"}});
    data.add("Note_Abituali.mdb", "Note_Abituali",
             {{"NumeroHotel", 1}, {"Tipo", 1}, {"CodiceCliente", 13}, {"NumeroNota", 9999}, {"Nota", "altro@x.it"}});
    std::filesystem::create_directory(data.path() / "Documenti");
    // The document's name is the letter C and the customer's code. The file has to be there before
    // the card is loaded, because the picture is set while loading.
    std::ofstream(data.path() / "Documenti" / "C12.JPG") << "x";

    ArchClienti& f = Apri(12);
    // Dates are stored as year, month, day without separators and shown the other way round:
    // 19700305 becomes 05/03/1970. A stored blank shows as an empty box, while the mailing date
    // this card lacks shows as a single blank.
    EXPECT_EQ(f.Text1(8).Text(), "05/03/1970");
    EXPECT_EQ(f.Text1(13).Text(), "");  // a blank date
    EXPECT_EQ(f.Text1(28).Text(), "10/01/2024");
    EXPECT_EQ(f.Text1(29).Text(), "01/01/2023");
    EXPECT_EQ(f.Text1(35).Text(), " ");  // no mailing date
    EXPECT_EQ(f.Text1(19).Text(), "15,5");
    EXPECT_EQ(f.Text1(27).Text(), "7");
    EXPECT_EQ(f.Text1(37).Text(), "Mario@Esempio.it");  // from the note, as written there
    // A consent is ticked for a stored "S" and clear for "N". The third one is not seeded on this
    // card at all and must also come up clear.
    EXPECT_EQ(f.Chk2(0).Value(), 1);
    EXPECT_EQ(f.Chk2(1).Value(), 0);
    EXPECT_EQ(f.Chk2(2).Value(), 0);
    EXPECT_EQ(f.Image1->Picture(), "Documenti\\C12.JPG");
    EXPECT_EQ(f.Text1(28).PasswordChar(), "");
    // The first window is put away before the option letter is set, so that the letter is met by a
    // fresh opening of the register.
    f.Unload();

    // A card with its own address shows it in lower case, whatever the note says;
    // "&" hides the last arrival and the registration date.
    core::G().CodiceAssistenza = "&";
    ArchClienti& g = Apri(13);
    EXPECT_EQ(g.Text1(37).Text(), "luca@esempio.it");
    EXPECT_EQ(g.Text1(35).Text(), "01/02/2024");
    EXPECT_EQ(g.Image1->Picture(), "");
    EXPECT_EQ(g.Text1(28).PasswordChar(), " ");
    EXPECT_EQ(g.Text1(29).PasswordChar(), " ");
}

TEST_F(Archivio, ACodeThatNoCardHasOpensAnEmptyScreen) {
    Cliente(12, "ROSSI MARIO");
    // No card has code 99, and the register does not fall back to the whole list: ROSSI MARIO
    // stays out of it.
    ArchClienti& f = Apri(99);
    EXPECT_EQ(f.List1->ListCount(), 0);
    EXPECT_EQ(f.Text1(1).Text(), "");
    // Enter on an empty card does nothing.
    f.Text1(1).type("abc\r");
    EXPECT_EQ(f.Text1(1).Text(), "abc");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
}

// One search and the names it must list, in the order of the list. When tipo is empty no question
// is expected and risposta is not used, so those cases carry 0.
struct CasoRicerca {
    const char* nome;
    const char* tipo;
    bool parziale;   // line 44 "S"
    int risposta;    // to the customer-type question, when asked
    Lines attesi;
};

TEST_F(Archivio, TrovaSearchesByNamePrefixOrPartAndByCustomerType) {
    Cliente(1, "ROSSI MARIO", {{"TipoCliente", "VIP"}});
    Cliente(2, "ROSSINI ANNA", {{"TipoCliente", "STD"}});
    Cliente(3, "DE ROSSI LUCA", {{"TipoCliente", "VIP"}});
    Cliente(4, "ROSSÉ ELENA");
    Cliente(5, "BIANCHI", {{"TipoCliente", "VIP"}});
    Cliente(6, "D´AMICO", {{"TipoCliente", "STD"}});
    // "ross" finds names that begin with it whatever the case, and with the partial search also DE
    // ROSSI LUCA, where it stands inside the name. Adding VIP and answering yes narrows the result
    // to that type; answering no searches by name alone. An empty name with VIP lists the whole
    // type. The straight apostrophe typed in "d'am" must match the accent stored in D´AMICO.
    const CasoRicerca casi[] = {
        {"ross", "", false, 0, {"ROSSI MARIO", "ROSSINI ANNA", "ROSSÉ ELENA"}},
        {"ross", "", true, 0, {"DE ROSSI LUCA", "ROSSI MARIO", "ROSSINI ANNA", "ROSSÉ ELENA"}},
        {"ross", "VIP", false, forms::vbYes, {"ROSSI MARIO"}},
        {"ross", "VIP", true, forms::vbYes, {"DE ROSSI LUCA", "ROSSI MARIO"}},
        {"ross", "VIP", false, forms::vbNo, {"ROSSI MARIO", "ROSSINI ANNA", "ROSSÉ ELENA"}},
        {"", "VIP", false, forms::vbYes, {"BIANCHI", "DE ROSSI LUCA", "ROSSI MARIO"}},
        {"d'am", "", false, 0, {"D´AMICO"}},
    };
    for (const CasoRicerca& c : casi) {
        SCOPED_TRACE(std::string(c.nome) + "/" + c.tipo + (c.parziale ? " parziale" : ""));
        data.writeParametri({{44, c.parziale ? "S" : "N"}});
        ArchClienti& f = Apri(0);
        f.Text1(1).SetText(c.nome);
        f.Text1(22).SetText(c.tipo);
        if (*c.tipo)
            ui.expectMsgBox("Confermi la ricerca per questa tipologia di Cliente?", "Ricerca Clienti", c.risposta,
                            forms::vbQuestion | forms::vbDefaultButton2);
        f.Tasto(8).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Nomi(f), c.attesi);
        // A no does more than skip the filter: it empties the type box, so a further search does
        // not ask again about a type the clerk has declined.
        if (c.risposta == forms::vbNo) {
            EXPECT_EQ(f.Text1(22).Text(), "");
        }
        f.Unload();
    }
}

TEST_F(Archivio, NothingToSearchForLeavesTheListAlone) {
    Cliente(1, "ROSSI MARIO", {{"Accompagnatore", "ANNA VERDI"}});
    Cliente(2, "VERDI ANNA");
    ArchClienti& f = Apri(0);
    const Lines prima = Righe(f);
    f.Text1(22).SetText("VIP");
    ui.expectMsgBox("Confermi la ricerca per questa tipologia di Cliente?", "Ricerca Clienti", forms::vbNo,
                    forms::vbQuestion | forms::vbDefaultButton2);
    // Declining the type leaves this search with neither a name nor a type, and the click on "F"
    // that follows has no companion text. Neither may clear or refill the list.
    f.Tasto(8).click();
    f.Tasto(9).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Righe(f), prima);

    // "F" looks for the companion's text in names and companions alike.
    f.Text1(1).SetText("zzz");
    // No name contains "zzz", so finding two cards shows that "F" ignores the name box. ROSSI
    // MARIO is found through his companion ANNA VERDI, and VERDI ANNA through her own name.
    f.Text1(26).SetText("verdi");
    f.Tasto(9).click();
    EXPECT_EQ(Nomi(f), (Lines{"ROSSI MARIO", "VERDI ANNA"}));
}

TEST_F(Archivio, ANewCardDrawsTheNextCodeAndTakesItsSegments) {
    Contatore(57);
    Cliente(40, "ANZIANO");
    // The working hotel is 2 on purpose: the card must still be stored under hotel 1, as the check
    // on NumeroHotel below shows.
    core::G().NumeroHotel = 2;
    core::G().OperatoreCorrente = "mario";
    ArchClienti& f = Apri(0);
    f.Tasto(7).click();
    EXPECT_EQ(f.Text1(0).Text(), "-1");
    // What the segment program writes for the card it was handed.
    data.add("TipiAssegnati.mdb", "TipiClienti",
             {{"NumeroHotel", 2}, {"NumeroPrenotazione", 999999}, {"CodiceCliente", -1}, {"NSegmento", 1}, {"Sigla", "BUS"}});
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
    f.Text1(1).type("d'angelo anna");
    // These values are chosen to be changed by the save. The e-mail loses its outer blanks and
    // capitals, LISTINO1 is cut to six characters as LISTIN, and 31/02/2020, a day that does not
    // exist, is stored as a blank instead of stopping the save.
    f.Text1(37).SetText("  Anna@Esempio.IT ");
    f.Text1(17).SetText("LISTINO1");
    f.Text1(8).SetText("31/02/2020");
    f.Text1(13).SetText("05/03/1970");
    f.Chk2(1).click();
    NoNote();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    auto righe = data.rows("ClientiAbituali.mdb", "ClientiAbituali", "Codice = ?", {58});
    ASSERT_EQ(righe.size(), 1u);
    auto& r = righe[0];
    EXPECT_EQ(r["NumeroHotel"], db::Value(1));
    EXPECT_EQ(r["CognomeNome"], db::Value("D´ANGELO ANNA"));
    EXPECT_EQ(r["Email"], db::Value("anna@esempio.it"));
    EXPECT_EQ(r["Tariffario"], db::Value("LISTIN"));
    EXPECT_EQ(r["DataNascita"], db::Value(" "));
    EXPECT_EQ(r["DataRilascioDocumento"], db::Value("19700305"));
    EXPECT_EQ(r["DataInserimento"], db::Value("20240520"));
    EXPECT_EQ(r["Indirizzo"], db::Value(" "));
    EXPECT_EQ(r["ConsensoPrivacy"], db::Value("N"));
    EXPECT_EQ(r["ConsensoPrivacyMail"], db::Value("S"));
    EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0]["Clienti"], db::Value(58));
    // The segment row was written under -1 while the card had no code. Saving moves it to the code
    // just drawn, 58; without that step the segments would stay behind under the working code.
    EXPECT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti", "CodiceCliente = ?", {58}), 1);
    EXPECT_EQ(Log(), Lines{"Cliente Abituale : inserita scheda n. 58 del Cliente D´ANGELO ANNA"});
    EXPECT_EQ(data.rows("Storico.mdb", "Storico")[0]["Operatore"], db::Value("MARIO"));

    // The screen then shows a new card, whose consents are its own to give;
    // the list starts at A.
    EXPECT_EQ(f.Text1(0).Text(), "-1");
    EXPECT_EQ(f.Text1(1).Text(), "");
    EXPECT_EQ(f.Chk2(1).Value(), 0);
    // The card just stored is not in this list. After a new card is saved the list holds the names
    // beginning with A, and D´ANGELO is not one of them.
    EXPECT_EQ(Nomi(f), (Lines{"ANZIANO"}));
}

TEST_F(Archivio, TheFirstCustomerCreatesTheCountersAndACodeInUseIsPassedOver) {
    ArchClienti& f = Apri(0);
    f.Tasto(7).click();
    f.Text1(1).SetText("PRIMO");
    NoNote();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    auto contatori = data.rows("Contatori.mdb", "Contatori");
    // There was no counters row before this save, so the save has to create it. The new row starts
    // with the values checked here, and the customer takes code 1.
    ASSERT_EQ(contatori.size(), 1u);
    EXPECT_EQ(contatori[0]["Clienti"], db::Value(1));
    EXPECT_EQ(contatori[0]["VarBook"], db::Value(1));
    EXPECT_EQ(contatori[0]["Preventivi"], db::Value(0));
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali", "Codice = 1 and CognomeNome = 'PRIMO'"), 1);

    // A counter behind the register never makes a new card overwrite a stored one.
    Cliente(2, "GIÀ PRESENTE");
    // The screen already shows a new card after the previous save, so "&Inserisci" is not needed.
    // The counter stands at 1 and code 2 is taken by the card just added, so the save must step on
    // to 3.
    f.Text1(1).SetText("SECONDO");
    NoNote();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali", "Codice = 2 and CognomeNome = 'GIÀ PRESENTE'"), 1);
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali", "Codice = 3 and CognomeNome = 'SECONDO'"), 1);

    // With no card shown nothing is written, but the question is still asked.
    f.Unload();
    ArchClienti& g = Apri(0);
    NoNote();
    g.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    // The three are PRIMO, GIÀ PRESENTE and SECONDO. The window opened on the whole register shows
    // code -1, but without "&Inserisci" there is no card to store, and the code alone must not
    // create one.
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali"), 3);
    EXPECT_EQ(g.Text1(0).Text(), "-1");
}

TEST_F(Archivio, ChangingALoadedCardLogsEachChangedField) {
    Contatore(5);
    // The untouched fields are seeded with blanks, zeros and "N", the form in which a save writes
    // empty values. Otherwise the unchanged save below could find differences and log them.
    Cliente(12, "ROSSI MARIO",
            {{"Indirizzo", "VIA ROMA"}, {"Telefono1", "06111"}, {"Localita", " "}, {"DataNascita", "19700305"},
             {"Prezzo", 0}, {"Sconto", 0}, {"DittaAbituale", 0}, {"AgenziaAbituale", 0}, {"Email", " "},
             {"ConsensoPrivacy", "N"}, {"ConsensoPrivacyMail", "N"}, {"ConsensoPrivacyStor", "N"},
             {"DataInserimento", "20230101"}, {"Tariffario", " "}});
    ArchClienti& f = Apri(12);
    NoNote();
    f.Tasto(0).click();  // unchanged: written again, nothing logged
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Log(), Lines{});

    // The card is searched for and picked again, so the change below starts from a freshly loaded
    // copy.
    f.Text1(1).SetText("ROSSI");
    f.Tasto(8).click();
    f.List1->select(0);
    f.Text1(14).SetText("06222");
    NoNote();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Log(), Lines{"Cliente Abituale : modificato 'Telefono1' da 06111 a 06222"});

    // A long value is logged cut to 100 characters; a code above the counter raises it.
    Cliente(80, "VERDI", {{"Commento", "BREVE"}, {"AutoritaRilascioDocumento", "ROMA"}});
    ArchClienti& g = f;
    g.Text1(1).SetText("VERDI");
    g.Tasto(8).click();
    g.List1->select(0);
    // Commento is typed before the issuing authority, yet it is logged after it: the log rows
    // follow the order of the fields in the save, not the order of typing. Both values are turned
    // to capitals on the way.
    g.Text1(30).SetText(std::string(40, 'x'));
    g.Text1(12).SetText(std::string(90, 'y'));
    NoNote();
    g.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    const Lines log = Log();
    ASSERT_GE(log.size(), 3u);
    // The text before the new value takes 68 characters, so 32 of the 90 letters fit in the 100
    // allowed. The Commento row comes to 92 and is logged whole.
    EXPECT_EQ(log[1], text::Left("Cliente Abituale : modificato 'AutoritaRilascioDocumento' da ROMA a " +
                                     std::string(90, 'Y'),
                                 100));
    EXPECT_EQ(log[2], "Cliente Abituale : modificato 'Commento' da BREVE a " + std::string(40, 'X'));
    // The counter started at 5 and the saved card has code 80. Raising the counter keeps later new
    // cards from being offered codes that lie below it and may be in use.
    EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0]["Clienti"], db::Value(80));
    // After a search, the save refills the list with the same search.
    EXPECT_EQ(Nomi(g), Lines{"VERDI"});
}

// Two workstations have one card open. The second saves a new telephone
// number; the first, which read the card before that, changes the address:
// its save is refused, the card shows the telephone the other saved, and its
// next save keeps both changes. A card saved since it was read is never
// written back from the older copy.
TEST_F(Archivio, ACardSavedOnAnotherWorkstationSinceItWasReadIsReadAgainNotWrittenBack) {
    Contatore(5);
    Cliente(12, "ROSSI MARIO", {{"Indirizzo", "VIA ROMA"}, {"Telefono1", "06111"}});
    // The two pipes fix the order of events between the processes: workstation 1 reads the card,
    // workstation 2 reads and saves it, and then workstation 1 tries to save. Without them the
    // older copy might be read too late to be old, and the refusal would not occur.
    Pipe letta, salvata;
    const pid_t prima = Postazione(1, [&] {
        ArchClienti& f = Apri(12);
        ASSERT_EQ(f.Text1(14).Text(), "06111");
        letta.Send();
        ASSERT_TRUE(salvata.Wait(60000));
        f.Text1(2).SetText("VIA MILANO");
        ui.expectMsgBox("La scheda del Cliente n. 12 è stata modificata da un'altra postazione dopo la lettura: "
                        "nulla è stato registrato.\r\nLa scheda viene riletta.",
                        "Clienti Abituali", forms::vbOK, forms::vbExclamation);
        f.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(f.Text1(14).Text(), "06222");
        // Reading the card again replaces the whole screen, so the address typed before the
        // refusal is gone and has to be typed once more.
        EXPECT_EQ(f.Text1(2).Text(), "VIA ROMA");
        f.Text1(2).SetText("VIA MILANO");
        NoNote();
        f.Tasto(0).click();
    });
    const pid_t seconda = Postazione(2, [&] {
        ASSERT_TRUE(letta.Wait(60000));
        ArchClienti& f = Apri(12);
        f.Text1(14).SetText("06222");
        NoNote();
        f.Tasto(0).click();
        salvata.Send();
    });
    // Each workstation runs as a process of its own, so checks that fail inside it reach this test
    // through Finita. Both must have ended before the stored rows are read.
    EXPECT_TRUE(Finita(seconda));
    EXPECT_TRUE(Finita(prima));
    const auto righe = data.rows("ClientiAbituali.mdb", "ClientiAbituali", "Codice = 12");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].at("Telefono1").AsString(), "06222");
    EXPECT_EQ(righe[0].at("Indirizzo").AsString(), "VIA MILANO");
    // Two rows, one for each save that went through. The refused save adds none, and the second
    // one does not log the telephone again, because the card had been read anew.
    EXPECT_EQ(Log(), (Lines{"Cliente Abituale : modificato 'Telefono1' da 06111 a 06222",
                            "Cliente Abituale : modificato 'Indirizzo' da VIA ROMA a VIA MILANO"}));
}

// A number the register cannot take, or a code that is not a whole number,
// stops the save before a customer code is drawn, naming the field.
TEST_F(Archivio, MalformedNumbersAreRefusedBeforeACodeIsDrawn) {
    Contatore(57);
    ArchClienti& f = Apri(0);
    f.Tasto(7).click();
    f.Text1(1).type("verdi anna\r");
    // Builds the message for a misplaced point, which names the field and explains the rule. The
    // other malformed numbers get a shorter message.
    const auto Punto = [](const std::string& campo) {
        return "Il Campo '" + campo +
               "' non contiene un numero valido: il punto separa solo le migliaia, i decimali vanno dopo la virgola!";
    };
    // The first value is the index of the box in Text1. "15,5" would do as a price but not as a
    // company code, which must be whole and not negative. The points fail for different reasons:
    // "12.5" has one digit after the point, "1.5,0" has a short group before the comma, and
    // "0.125" has three digits but a group of thousands led by zero.
    const struct {
        int campo;
        const char* digitato;
        std::string messaggio;
    } casi[] = {
        {19, "-", "Il Campo 'Tariffa' non contiene un numero valido!"},
        {19, "1-2", "Il Campo 'Tariffa' non contiene un numero valido!"},
        {20, "-", "Il Campo 'Sconto' non contiene un numero valido!"},
        {27, "15,5", "Il Campo 'Ditta' non contiene un codice valido!"},
        {27, "-3", "Il Campo 'Ditta' non contiene un codice valido!"},
        {36, "7.5", "Il Campo 'Agenzia' non contiene un codice valido!"},
        // A point only between groups of three digits, as thousands.
        {19, "0.125", Punto("Tariffa")},
        {19, "1.2.3", Punto("Tariffa")},
        {19, "1.5,0", Punto("Tariffa")},
        {19, "12.5", Punto("Tariffa")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.campo) + " " + c.digitato);
        // Refused at Enter, and again by the save.
        ui.expectMsgBox(c.messaggio, "Clienti Abituali", forms::vbOK, forms::vbExclamation);
        f.Text1(c.campo).type(std::string(c.digitato) + "\r");
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(f.Text1(c.campo).Text(), c.digitato);
        ui.expectMsgBox(c.messaggio, "Clienti Abituali", forms::vbOK, forms::vbExclamation);
        f.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(f.ActiveControl(), &f.Text1(c.campo));
        EXPECT_EQ(f.Text1(0).Text(), "-1");
        EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0]["Clienti"], db::Value(57));
        EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali"), 0);
        // The box is emptied so that the next case is refused for its own value, not for the one
        // left here.
        f.Text1(c.campo).SetText("");
    }

    // Well-formed numbers are stored as typed; the card takes the next code.
    f.Text1(19).type("15,5\r");
    f.Text1(20).type("10\r");
    f.Text1(27).type("16\r");
    f.Text1(36).type("4\r");
    NoNote();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    // Each case was refused twice, at Enter and by the save, and none of them moved the counter
    // from 57, so the first good save gets 58.
    auto righe = data.rows("ClientiAbituali.mdb", "ClientiAbituali", "Codice = ?", {58});
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["Prezzo"].AsDouble(), 15.5);
    EXPECT_EQ(righe[0]["Sconto"].AsDouble(), 10);
    EXPECT_EQ(righe[0]["DittaAbituale"], db::Value(16));
    EXPECT_EQ(righe[0]["AgenziaAbituale"], db::Value(4));
    EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0]["Clienti"], db::Value(58));
}

TEST_F(Archivio, OptionLettersMakeTelephoneAndAddressCompulsory) {
    Contatore(0);
    ArchClienti& f = Apri(0);
    f.Tasto(7).click();
    f.Text1(1).SetText("NUOVO");
    // The letters are set with the window already open and the card begun, so the save has to read
    // them at the moment it runs.
    core::G().CodiceAssistenza = "Ç=";
    ui.expectMsgBox("Il Campo 'Telefono' è obbligatorio!", "Clienti Abituali", forms::vbOK, forms::vbExclamation);
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(f.ActiveControl(), &f.Text1(14));

    f.Text1(14).SetText("06123");
    // The missing e-mail is a warning and not a refusal: the same click goes on to the address
    // check, which does stop it. Once the address is there, the last save below gives the warning
    // again and still stores the card.
    ui.expectMsgBox("Non è stato inserito l'indirizzo e-mail!", "Clienti Abituali", forms::vbOK, forms::vbExclamation);
    ui.expectMsgBox("Il Campo 'Indirizzo' è obbligatorio!", "Clienti Abituali", forms::vbOK, forms::vbExclamation);
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(f.ActiveControl(), &f.Text1(2));
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali"), 0);

    f.Text1(2).SetText("VIA ROMA");
    ui.expectMsgBox("Non è stato inserito l'indirizzo e-mail!", "Clienti Abituali", forms::vbOK, forms::vbExclamation);
    NoNote();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali"), 1);
}

// The card and its log row are one change across two files: when the log
// cannot be written, a new card is not left stored and a deleted one is not
// left deleted.
class SchedaELog : public RegistroClienti {
protected:
    // The log gets a row here so that its table exists before a test makes it refuse new ones. The
    // row matches the card already stored, as if the card had been saved normally.
    void SetUp() override {
        Contatore(57);
        Cliente(12, "ROSSI MARIO", {{"Telefono1", "06111"}});
        data.add("Storico.mdb", "Storico",
                 {{"NumeroHotel", 1}, {"DataOp", "20240520"}, {"OraOp", "0900"}, {"TipoOp", "AB"},
                  {"Operatore", " "}, {"Operazione", "Cliente Abituale : inserita scheda n. 12 del Cliente ROSSI MARIO"}});
    }
    // Queues the message that a refused write must bring up, and so is called just before the
    // click that fails. The pattern uses [\s\S] because a plain dot does not match line breaks,
    // and the message may have several lines.
    void Guasto() {
        ui.expectMsgBox(forms::MatchesRegex("[\\s\\S]*rifiutata[\\s\\S]*"), "Archivio Clienti", forms::vbOK,
                        forms::vbExclamation);
    }
    // The log as SetUp leaves it. Comparing with it after a failure shows that no row was added
    // and none was lost.
    const Lines prima{"Cliente Abituale : inserita scheda n. 12 del Cliente ROSSI MARIO"};
};

TEST_F(SchedaELog, ALogThatCannotBeWrittenLeavesTheRegisterAsItWas) {
    // The refusal has to be set up after SetUp has added its own row. From here on inserts into
    // the log fail while the register itself can still be written, which is the case where a card
    // could be left without its log row.
    RifiutaOperazione("Storico.mdb", "Storico", "INSERT");
    ArchClienti& f = Apri(0);
    f.Tasto(7).click();
    f.Text1(1).type("verdi anna\r");
    Guasto();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali"), 1);
    EXPECT_EQ(Log(), prima);

    // A change of a loaded card keeps the stored values.
    f.Text1(1).SetText("ROSSI");
    f.Tasto(8).click();
    f.List1->select(0);
    f.Text1(14).type("06222\r");
    Guasto();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    // The old telephone must still be stored: the card's change was undone together with the log
    // row that failed.
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali", "Codice = 12 and Telefono1 = '06111'"), 1);

    // A deletion keeps the card.
    ui.expectMsgBox("Sei sicuro?", "Cancella Cliente", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    // The order counts: the clerk is asked to confirm first, and the failure comes while the
    // confirmed deletion is being written.
    Guasto();
    f.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali", "Codice = 12 and CognomeNome = 'ROSSI MARIO'"), 1);
    EXPECT_EQ(Log(), prima);
}

TEST_F(SchedaELog, SavedAndDeletedCardsCarryTheirLogRows) {
    ArchClienti& f = Apri(12);
    ui.expectMsgBox("Sei sicuro?", "Cancella Cliente", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    f.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    // A deleted card stays on the screen with its code, so "&Inserisci" is needed to begin a card
    // with a code of its own. Without it the next save would store under 12 again.
    f.Tasto(7).click();
    f.Text1(1).type("verdi anna\r");
    NoNote();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali", "Codice = 12"), 0);
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali", "Codice = 58"), 1);
    EXPECT_EQ(Log(), (Lines{prima[0], "Cancellato Cliente : ROSSI MARIO",
                            "Cliente Abituale : inserita scheda n. 58 del Cliente VERDI ANNA"}));
    // Nothing is left for a recovery to put back.
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
}

class Cancellazione : public RegistroClienti {
protected:
    void SetUp() override {
        Cliente(12, "ROSSI MARIO");
        Cliente(13, "ALBERTI");
        data.add("Note_Abituali.mdb", "Note_Abituali",
                 {{"NumeroHotel", 1}, {"Tipo", 1}, {"CodiceCliente", 12}, {"NumeroNota", 1}, {"Nota", "NOTA"}});
        // A working hotel other than 1 lets the tests tell the register's fixed hotel from the
        // current one: the deletion is logged under 1, and the setting must still be 3 afterwards.
        core::G().NumeroHotel = 3;
        core::G().OperatoreCorrente = "MARIO";
    }
    // The prompt asks: the password typed, Enter.
    void Password(const std::string& digitata) {
        // The prompt appears because of this option letter, and it compares with the password
        // stored on the next line. An assertion that fails here ends this helper alone, not the
        // test that called it.
        core::G().CodiceAssistenza = "P";
        ASSERT_TRUE(customers::ImpostaPasswordPrivacy("segreto"));
        ui.expectDialog("PasswdPrivacy", [digitata](forms::Form& p) { p["Text1"](0).type(digitata + "\r"); });
    }
};

TEST_F(Cancellazione, GrantedAndConfirmedRemovesTheCardAndLogsItUnderHotelOne) {
    // This row is the operator that the identification window finds: "anna" is typed as the code,
    // and the log takes the description, ANNA OP, in place of the MARIO set at the start.
    data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", 3}, {"Tipo", 7}, {"Sigla", "ANNA"}, {"Descrizione", "ANNA OP"}});
    ArchClienti& f = Apri(12);
    Password("segreto");
    ui.expectMsgBox("Sei sicuro?", "Cancella Cliente", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    // The log row names the operator identified for the deletion.
    ui.expectDialog("Operatore", [](forms::Form& o) { static_cast<core::Operatore&>(o).Text1->type("anna\r"); });
    f.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali", "Codice = 12"), 0);
    auto log = data.rows("Storico.mdb", "Storico");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["Operazione"], db::Value("Cancellato Cliente : ROSSI MARIO"));
    EXPECT_EQ(log[0]["NumeroHotel"], db::Value(1));
    EXPECT_EQ(log[0]["TipoOp"], db::Value("AB"));
    EXPECT_EQ(log[0]["Operatore"], db::Value("ANNA OP"));
    EXPECT_EQ(core::G().NumeroHotel, 3);
    // Deleting the card does not delete the customer's notes. They stay under code 12 and so
    // belong again to the card saved back below.
    EXPECT_EQ(data.count("Note_Abituali.mdb", "Note_Abituali", "CodiceCliente = 12"), 1);
    EXPECT_EQ(Nomi(f), Lines{"ALBERTI"});  // the names beginning with A
    EXPECT_EQ(f.Text1(1).Text(), "ROSSI MARIO");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));

    // Saved again at once, the card comes back under its code as a new one.
    NoNote();
    // The screen still holds code 12, so no number is drawn from the counter. The stored card is
    // gone, and for that reason the log says "inserita" and not "modificato".
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali", "Codice = 12"), 1);
    EXPECT_EQ(Log().back(), "Cliente Abituale : inserita scheda n. 12 del Cliente ROSSI MARIO");
}

TEST_F(Cancellazione, AWrongPasswordOrANoDeletesNothing) {
    ArchClienti& f = Apri(12);
    // No confirmation is queued here, since a wrong password must end the deletion before "Sei
    // sicuro?" is asked.
    Password("sbagliata");
    f.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali"), 2);
    // The operator was MARIO before the click. A refused password leaves nobody identified.
    EXPECT_EQ(core::G().OperatoreCorrente, "");

    // The stored password is "segreto": blanks around it and the case of its letters do not count,
    // so this attempt gets as far as the confirmation, and the no is what stops it.
    Password(" Segreto ");
    ui.expectMsgBox("Sei sicuro?", "Cancella Cliente", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    f.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali"), 2);
    EXPECT_EQ(Log(), Lines{});
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
}

TEST_F(Cancellazione, PrintsPassThePrivacyPromptFirst) {
    ArchClienti& f = Apri(12);
    Password("sbagliata");
    f.Tasto(4).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(ui.started().empty());
    // The refusal has to come before the hand-over file is written, not just before the print
    // program is started.
    EXPECT_FALSE(files::Exists("Stampa2.pss"));

    Password("segreto");
    f.Tasto(4).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].name, "Diduro2.exe");
}

TEST_F(Archivio, PrintsHandTheCustomerToTheListingsAndTheReportRunners) {
    Cliente(12, "d'amico anna");  // as another program of the suite may store it
    core::G().NumeroHotel = 4;
    ArchClienti& f = Apri(12);

    f.Tasto(4).click();  // no privacy password asked without the option letters
    // The hand-over file names the listing, then the current hotel, then the customer. The name
    // goes out in the register's own spelling, in capitals and with the accent for the apostrophe,
    // though this card is stored otherwise. The next print replaces the file and passes no hotel.
    EXPECT_EQ(*files::ReadLines("Stampa2.pss"), (Lines{"FattureCli.st2", "4", "D´AMICO ANNA"}));
    f.Tasto(5).click();
    EXPECT_EQ(*files::ReadLines("Stampa2.pss"), (Lines{"DevavarEdazida.st2", "D´AMICO ANNA"}));
    ASSERT_EQ(ui.started().size(), 2u);
    EXPECT_EQ(ui.started()[0].name, "Diduro2.exe");
    EXPECT_EQ(ui.started()[1].name, "Diduro2.exe");  // the stay program is not installed

    // With this report description in the data folder, button 5 opens the internal print window
    // and passes its values in core::G(). Without it, as above, the same button starts the
    // external program, so the count of started programs must stay at 2.
    data.writeText("Soggiorni_Clienti.stp",
                   {"0,Soggiorni Clienti,ClientiAbituali.mdb,ClientiAbituali,", "1,Nome,,,CognomeNome,20,N,S,"});
    ui.expectDialog("Stampa", [](forms::Form& s) { s.close(); });
    f.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(core::G().NomeStampa, "Soggiorni_Clienti");
    EXPECT_EQ(core::G().Param1, "4");
    EXPECT_EQ(core::G().Param2, "D´AMICO ANNA");
    EXPECT_EQ(ui.started().size(), 2u);

    // The print utilities take the register's hotel 1 and the name as shown.
    data.writeText("QXUtils1.txt", {"Etichetta cliente,Etichetta.st2"});
    ui.expectDialog("UtilitaStampe1", [](forms::Form& u) {
        EXPECT_EQ(u["Grid1"](0).TextMatrix(1, 0), "Etichetta cliente");
        u["Tasto"](1).click();
    });
    f.Tasto(2).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(core::G().NumeroElencoStampe, 1);
    // Here the name goes out as it stands on the card, unlike Param2 above, which was converted to
    // D´AMICO ANNA. Param8 adds the customer's code.
    EXPECT_EQ(core::G().Param1, "d'amico anna");
    EXPECT_EQ(core::G().Param7, "1");
    EXPECT_EQ(core::G().Param8, "12");
}

TEST_F(Archivio, DocumentoOpensOnlyADocumentOfTheCustomer) {
    Cliente(12, "ROSSI MARIO");
    ArchClienti& f = Apri(12);
    std::filesystem::create_directory(data.path() / "Documenti");
    // Two near misses for customer 12: the right name with an extension that is not accepted as a
    // document, and a document of customer 123 whose name merely begins with C12.
    std::ofstream(data.path() / "Documenti" / "C12.exe") << "x";
    std::ofstream(data.path() / "Documenti" / "C123.pdf") << "x";
    ui.expectMsgBox("Documento non presente!", "Documento", forms::vbOK, forms::vbExclamation);
    f.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(ui.documents().empty());

    std::ofstream(data.path() / "Documenti" / "C12.pdf") << "x";
    f.Tasto(10).click();
    ASSERT_EQ(ui.documents().size(), 1u);
    EXPECT_EQ(std::filesystem::path(ui.documents()[0]).filename(), "C12.pdf");

    // A code that is no whole number as it stands names no card: never the
    // document of the number it begins with.
    for (const char* codice : {"12O", "12,5", "1.2", "12e0"}) {
        SCOPED_TRACE(codice);
        // C12.pdf now exists, so a lenient reading would open it: "12O" and "12,5" begin with 12,
        // "1.2" gives 12 if the point is dropped, and "12e0" equals 12 as a decimal number. The
        // count of opened documents must stay at 1.
        f.Text1(0).SetText(codice);
        ui.expectMsgBox("Documento non presente!", "Documento", forms::vbOK, forms::vbExclamation);
        f.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(ui.documents().size(), 1u);
    }
}

TEST_F(Archivio, AnUnreadableRegisterIsNamedInAMessage) {
    // A line of text takes the place of the database, so the file exists but cannot be opened as
    // one. The message is queued before Apri because it comes up while the window opens.
    data.writeText("ClientiAbituali.mdb", {"Standard Jet DB"});
    ui.expectMsgBox(forms::MatchesRegex("[\\s\\S]*ClientiAbituali\\.mdb[\\s\\S]*"), "Archivio Clienti", forms::vbOK,
                    forms::vbExclamation);
    ArchClienti& f = Apri(0);
    ui.verifyAllExpectationsMet();
    // The failure is reported without giving up the window: it still opens, with an empty list.
    EXPECT_TRUE(f.IsVisible());
    EXPECT_EQ(f.List1->ListCount(), 0);
}

}  // namespace
