/*
 * Drives the customer card as a clerk would, with keys, clicks, hovering and list picks, and
 * checks the resulting text, focus, lists and database rows. A test first seeds tables through
 * `data`, then opens a blank card with Nuova or a saved one with Apri. Message boxes and dialogs
 * are queued on `ui` before the action that raises them and verified after it, so that order must
 * be kept. A card not yet saved goes by the code -1, and the last test follows rows stored under
 * that code to the real one drawn at the first save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "customers/ScontoAbituali.h"
#include "customers/archclienti_test_fixture.h"
#include "platform/db/schema.h"
#include "platform/files/files.h"
#include "testsupport/server_tests.h"

// The pattern picks its test by the start of the name, so renaming
// RowsTypedForANewCardMoveToItsCodeAtTheFirstSave means changing this string too.
RIVIZIV_SERVER_TESTS("SchedaCliente.RowsTypedForANewCard*");

using customers::ArchClienti;
using Lines = std::vector<std::string>;

namespace {

class SchedaCliente : public RegistroClienti {
protected:
    // Gives a blank card by opening the form on code 0 and pressing Inserisci (button 7). The
    // reference is to the form Apri opened, so a test that wants a second form unloads this one
    // first.
    ArchClienti& Nuova() {
        ArchClienti& f = Apri(0);
        f.Tasto(7).click();
        return f;
    }
    // Seeds one code row for hotel 1. The table is called CodiciVari in both files, so `file` and
    // `tipo` together choose the list: in Comuni.mdb 0 is nations and 3 towns, in CodiciVari.mdb 6
    // is customer types and 15 titles.
    void Codice(const char* file, int tipo, const std::string& sigla, const std::string& nome,
                const std::string& cap = " ", const std::string& prov = " ", const std::string& naz = " ") {
        data.add(file, "CodiciVari",
                 {{"NumeroHotel", 1}, {"Tipo", tipo}, {"Sigla", sigla}, {"Descrizione", nome}, {"CAP", cap},
                  {"Provincia", prov}, {"Nazione", naz}});
    }
    // Finds the focused field by comparing control addresses. The result is -1 when the focus is
    // on a button or a list, so -1 does not mean that nothing has the focus.
    static int Attivo(const ArchClienti& f) {
        for (int i = 0; i <= 37; ++i)
            if (f.ActiveControl() == &f.Text1(i)) return i;
        return -1;
    }
};

TEST_F(SchedaCliente, EnterWalksTheCardInItsOwnOrderUpToRegistra) {
    ArchClienti& f = Nuova();
    // The same sequence that Disegna hands to OrdineTab, so a field moved on the card has to move
    // in both. Field 0, the progressive code, is absent because it is disabled.
    const std::vector<int> ordine = {1,  2,  34, 3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 35, 14, 15, 16, 17,
                                     18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 30, 36, 28, 29, 31, 32, 33, 37};
    for (size_t k = 0; k < ordine.size(); ++k) {
        // Stops at the first wrong field, since each later step starts from where this one left
        // the focus.
        ASSERT_EQ(Attivo(f), ordine[k]) << "step " << k;
        f.Text1(ordine[k]).pressEnter();
    }
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(f.ActiveControl(), &f.Tasto(0));
    // Normalised by kind: a blank text, "0" for numbers, a blank e-mail.
    EXPECT_EQ(f.Text1(2).Text(), " ");
    EXPECT_EQ(f.Text1(19).Text(), "0");
    EXPECT_EQ(f.Text1(37).Text(), " ");
}

// One row of the table below: what is typed in Text1(campo), and the text and focus expected after
// Enter.
struct CasoCampo {
    int campo;
    const char* digitato;
    const char* atteso;
    bool resta;  // the focus stays on the field
};

TEST_F(SchedaCliente, EnterNormalisesEachFieldByItsKind) {
    // Six digits are read as day, month and two-digit year, so 010203 becomes 01/02/2003, while
    // eight digits keep the century typed. A refused date is emptied, whereas a refused number
    // stays as typed for the clerk to correct. The name is trimmed and upper-cased, and its
    // apostrophe becomes an acute accent.
    const CasoCampo casi[] = {
        {1, "  d'angelo anna  ", "D´ANGELO ANNA", false},
        {8, "010203", "01/02/2003", false},
        {8, "01021935", "01/02/1935", false},
        {8, "310299", "", true},  // there is no 31 February
        {13, "29/02/2023", "", true},
        {11, "*", "", true},
        {19, "15,5", "15,5", false},
        // A numeric box holding more than a number is refused as the save
        // would, never cleaned into another number.
        {20, "ab", "ab", true},
        {27, " 12a ", " 12a ", true},
        {37, "  ", " ", false},
        {37, "Anna@Esempio.IT", "Anna@Esempio.IT", false},  // lower-cased by the save
    };
    ArchClienti& f = Nuova();
    for (const CasoCampo& c : casi) {
        SCOPED_TRACE(std::string(c.digitato) + " in " + std::to_string(c.campo));
        f.Text1(c.campo).type(c.digitato);
        // Queued by field index alone, which works because 20 and 27 each occur in a single,
        // refused row. A valid row for either field would leave a box waiting that never appears.
        // The refused dates and the lone asterisk keep the focus without a message.
        if (c.campo == 20)
            ui.expectMsgBox("Il Campo 'Sconto' non contiene un numero valido!", "Clienti Abituali", forms::vbOK,
                            forms::vbExclamation);
        if (c.campo == 27)
            ui.expectMsgBox("Il Campo 'Ditta' non contiene un codice valido!", "Clienti Abituali", forms::vbOK,
                            forms::vbExclamation);
        f.Text1(c.campo).pressEnter();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(f.Text1(c.campo).Text(), c.atteso);
        // Compares two booleans, so a focus that stays when it should move fails just as one that
        // moves when it should stay.
        EXPECT_EQ(Attivo(f) == c.campo, c.resta);
    }
}

TEST_F(SchedaCliente, TheTownFillsPostcodeProvinceAndNationFromTheCodeTables) {
    Codice("Comuni.mdb", 3, "H501", "ROMA", "00100", "RM", "I");
    Codice("Comuni.mdb", 3, "F205", "MILANO", "20100", "MI", "I");
    ArchClienti& f = Nuova();
    // The "\r" inside the typed text acts as Enter. The field keeps ROM and is not completed to
    // ROMA, yet the next three fields come from ROMA's row.
    f.Text1(3).type("rom\r");
    EXPECT_EQ(f.Text1(3).Text(), "ROM");
    EXPECT_EQ(f.Text1(4).Text(), "00100");
    EXPECT_EQ(f.Text1(5).Text(), "RM");
    EXPECT_EQ(f.Text1(6).Text(), "I");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(4));

    // An unknown town offers the code archive after the operator is known.
    core::G().OperatoreCorrente = "X";
    f.Text1(3).type("XYZ");
    // The box defaults to its second button, so the Yes has to be a deliberate answer; only then
    // does the archive open.
    ui.expectMsgBox("Vuoi inserire ora la nuova residenza in archivio?", "Codice Mancante", forms::vbYes,
                    forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectDialog("ArchCodici", [](forms::Form& a) { a["Tasto"](3).click(); });
    f.Text1(3).pressEnter();
    ui.verifyAllExpectationsMet();
    // The archive is told which codes to show through this global; 3 is the same Tipo the towns
    // were seeded with.
    EXPECT_EQ(core::G().TipoCodice, 3);
    EXPECT_EQ(Log(), Lines{"Accesso all'archivio Comuni"});
    EXPECT_EQ(f.Text1(4).Text(), "00100");  // left as it was
    EXPECT_EQ(f.ActiveControl(), &f.Text1(4));
}

TEST_F(SchedaCliente, PickListsFillNationTypeAndTitle) {
    Codice("Comuni.mdb", 0, "I", "ITALIA");
    Codice("Comuni.mdb", 0, "F", "FRANCIA");
    Codice("Comuni.mdb", 0, "IRL", "IRLANDA");
    Codice("CodiciVari.mdb", 6, "VIP", "CLIENTE IMPORTANTE");
    Codice("CodiciVari.mdb", 15, "SIG", "Egregio Signor Dottor Professore");
    Cliente(1, "ALBA");
    ArchClienti& f = Nuova();

    f.Text1(6).focus();
    EXPECT_EQ(f.Label2->Caption(), "Lista Nazioni");
    // The code is padded to six characters and followed by a blank, then the name. The rows come
    // in the order they were added, which is why index 2 below is IRL.
    EXPECT_EQ(f.List1->List(0), "I      ITALIA");
    EXPECT_TRUE(f.List3->Visible());
    f.List1->select(2);
    // The pick copies the padded six-character code, blanks included.
    EXPECT_EQ(f.Text1(6).Text(), "IRL   ");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(7));
    EXPECT_FALSE(f.List3->Visible());
    // Entering the place of birth brings the customers back.
    EXPECT_EQ(Nomi(f), Lines{"ALBA"});

    // Typing in the state field lists the nations by name beside the card.
    f.Text1(34).type("i");
    ASSERT_EQ(f.List3->ListCount(), 2);
    // Here the name comes first, padded to 30 characters plus a blank, so IRLANDA (7) is followed
    // by 24 blanks. The rows are sorted by name, which puts ITALIA at index 1.
    EXPECT_EQ(f.List3->List(0), std::string("IRLANDA") + std::string(24, ' ') + "IRL");
    f.List3->select(1);
    EXPECT_EQ(f.Text1(34).Text(), "I");
    // Unlike a pick for the nation field, which moves on to field 7, this one leaves the focus
    // where it was.
    EXPECT_EQ(f.ActiveControl(), &f.Text1(34));

    f.Text1(22).focus();
    EXPECT_EQ(f.Label2->Caption(), "Lista Tipologie Clienti");
    f.List1->select(0);
    EXPECT_EQ(f.Text1(22).Text(), "VIP   ");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(23));
    EXPECT_EQ(f.Label2->Caption(), "Lista Etichette/Titoli");
    f.List1->select(0);
    // Cut to 20 characters, the maximum length Disegna sets for field 23.
    EXPECT_EQ(f.Text1(23).Text(), "Egregio Signor Dotto");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(24));
}

TEST_F(SchedaCliente, TheCompanyLookUpListsNamesContainingTheTypedText) {
    data.add("DitteAbituali.mdb", "DitteAbituali",
             {{"NumeroHotel", 1}, {"Codice", 7}, {"RagioneSociale", "ALFA SRL"}, {"Localita", "ROMA"}});
    data.add("DitteAbituali.mdb", "DitteAbituali",
             {{"NumeroHotel", 1}, {"Codice", 8}, {"RagioneSociale", "BETA ALFIERI SPA"}, {"Localita", "PISA"}});
    // Belongs to hotel 2 and matches the typed text as well, so it would show up in the counts
    // below if the look-up ignored the hotel.
    data.add("DitteAbituali.mdb", "DitteAbituali",
             {{"NumeroHotel", 2}, {"Codice", 9}, {"RagioneSociale", "ALFA DUE"}, {"Localita", "PISA"}});
    ArchClienti& f = Nuova();
    f.Text1(27).pressKey(forms::vbKeyF1);
    ASSERT_TRUE(f.Text2->Visible());
    EXPECT_EQ(f.ActiveControl(), &f.Text2(0));
    f.Text2->type("al");
    ASSERT_EQ(f.List2->ListCount(), 2);
    // The code is right-aligned in 6 characters, then come the name and the town, each padded to
    // 30 and preceded by a blank: ALFA SRL takes 8 plus 22.
    EXPECT_EQ(f.List2->List(0), "     7 ALFA SRL" + std::string(22, ' ') + " ROMA" + std::string(26, ' '));
    f.Text2->type("fi");
    ASSERT_EQ(f.List2->ListCount(), 1);
    f.List2->select(0);
    // The code arrives without the padding it has in the list.
    EXPECT_EQ(f.Text1(27).Text(), "8");
    EXPECT_FALSE(f.Text2->Visible());
    EXPECT_FALSE(f.List2->Visible());
}

TEST_F(SchedaCliente, TheCustomerTypeOpensTheDefaultSegmentsOfTheCard) {
    ArchClienti& f = Nuova();
    ui.expectDialog("InsSegmenti", [](forms::Form& s) { s.close(); });
    // The plus acts as soon as it is typed, with no Enter, so the dialog has to be queued
    // beforehand.
    f.Text1(22).type("+");
    ui.verifyAllExpectationsMet();
    // The card is handed over through this file: a booking number of 999999, then the customer
    // code, -1 because the card is still new. Segment rows are stored under the same pair, as the
    // last test seeds them.
    EXPECT_EQ(*files::ReadLines("segmenti1.pss"), (Lines{"999999", "-1"}));
    f.Text1(23).focus();
    EXPECT_EQ(f.Text1(22).Text(), "");  // the "+" is taken out

    // With "=" Enter on the type opens them too.
    core::G().CodiceAssistenza = "=";
    f.Text1(22).type("VIP");
    // Queued only after VIP has been typed, because with "=" it is Enter that opens the dialog and
    // not the typing.
    ui.expectDialog("InsSegmenti", [](forms::Form& s) { s.close(); });
    f.Text1(22).pressEnter();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(f.ActiveControl(), &f.Text1(23));
}

TEST_F(SchedaCliente, F1OnTheNameSwitchesToTheHistoricalArchiveWhenAllowed) {
    Cliente(1, "ATTUALE");
    const auto suite = data.path() / "qx";
    std::filesystem::create_directory(suite);
    files::SetWorkstation({1, 0, suite.string()});
    // Both files hold a customer with code 1, so the names alone tell which archive is being
    // shown.
    Cliente(1, "ANTICO", {}, (suite.string() + "\\ClientiArchivio.mdb").c_str());
    ArchClienti& f = Apri(1);
    ASSERT_EQ(f.Text1(1).Text(), "ATTUALE");

    f.Text1(1).pressKey(forms::vbKeyF1);  // line 14 not "S": nothing
    EXPECT_EQ(Nomi(f), Lines{"ATTUALE"});

    // Written while the form is already open: the next F1 obeys it, so the setting is not fixed
    // when the form loads.
    data.writeParametri({{14, "S"}});
    f.Text1(1).pressKey(forms::vbKeyF1);
    EXPECT_EQ(Nomi(f), Lines{"ANTICO"});
    EXPECT_EQ(f.ArchivioStoricoAttivo, 1);
    // Codes repeat between the two files, so a card left on screen would point to a different
    // customer after the switch.
    EXPECT_EQ(f.Text1(0).Text(), "");  // the card of the other file is put away
    f.List1->select(0);
    EXPECT_EQ(f.Text1(1).Text(), "ANTICO");

    f.Text1(1).pressKey(forms::vbKeyF1);
    EXPECT_EQ(Nomi(f), Lines{"ATTUALE"});
    EXPECT_EQ(f.FileArchivio, customers::FileClienti);

    // Without the archive the switch is refused, naming the file.
    files::SetWorkstation({1, 0, (data.path() / "altrove").string()});
    // Matched by its beginning only, because the rest depends on the test's own data folder. The
    // folder "altrove" is never created.
    ui.expectMsgBox(forms::StartsWith("Archivio storico non disponibile: "), "Archivio Clienti", forms::vbOK,
                    forms::vbExclamation);
    f.Text1(1).pressKey(forms::vbKeyF1);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(f.ArchivioStoricoAttivo, 0);
}

TEST_F(SchedaCliente, NotesDiscountsAndImportOpenOnTheCardsCustomer) {
    Cliente(12, "ROSSI MARIO");
    ArchClienti& f = Nuova();
    // No dialog is queued here, so opening the notes would be unexpected.
    f.Tasto(3).click();  // a new card has no notes yet: nothing opens
    f.Unload();

    ArchClienti& g = Apri(12);
    ui.expectDialog("NoteAbituali", [](forms::Form& n) { n.close(); });
    g.Tasto(3).click();
    ui.verifyAllExpectationsMet();

    ui.expectDialog("ScontoAbituali", [](forms::Form& s) { s.close(); });
    g.Text1(20).pressKey(forms::vbKeyF1);
    ui.verifyAllExpectationsMet();

    ui.expectDialog("ImportaCliXLS", [](forms::Form& i) { i.close(); });
    g.Tasto(11).click();
    ui.verifyAllExpectationsMet();

    // Saving offers the notes, Yes the default.
    ui.expectMsgBox("Vuoi inserire le note?", "Note Abituali", forms::vbYes, forms::vbQuestion);
    ui.expectDialog("NoteAbituali", [](forms::Form& n) { n.close(); });
    g.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    // After a save the form is back on a blank new card, code -1, and no longer on customer 12.
    EXPECT_EQ(g.Text1(0).Text(), "-1");
}

TEST_F(SchedaCliente, MovingTheMouseOverEsciGivesItTheFocus) {
    ArchClienti& f = Nuova();
    f.Tasto(0).hover();
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
    f.Tasto(6).hover();
    EXPECT_EQ(f.ActiveControl(), &f.Tasto(6));
}

TEST_F(SchedaCliente, PlusOnEsciPutsTheCardOnTheUnwantedList) {
    Cliente(12, "ROSSI MARIO", {{"DataNascita", "19700305"}});
    ArchClienti& f = Apri(12);
    // Hovering gives Esci the focus, which puts the plus typed below on that button.
    f.Tasto(6).hover();
    ui.expectMsgBox("ROSSI MARIO\r\n\r\nSei sicuro di voler inserire il Cliente nella lista Indesiderati?", "Clienti Indesiderati",
                    forms::vbYes, forms::vbDefaultButton2);
    f.Tasto(6).type("+");
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(f.IsLoaded());
    // The unwanted list is a separate file whose table bears the same name as the customers' own,
    // so the file name is what tells them apart.
    EXPECT_EQ(data.count("ClientiIndesiderati.mdb", "ClientiAbituali", "CognomeNome = 'ROSSI MARIO'"), 1);

    // With the name field blank the key does nothing and asks nothing.
    f.Text1(1).SetText("   ");
    f.Tasto(6).hover();
    f.Tasto(6).type("+");
    EXPECT_EQ(data.count("ClientiIndesiderati.mdb", "ClientiAbituali"), 1);
}

TEST_F(SchedaCliente, F10RenumbersTheCodesOnlyWhileNothingElseUsesThem) {
    Contatore(8);
    // Added out of order and with gaps, and each name carries its old code so that a row can be
    // traced after renumbering. The -1 row stands for the working code of new cards.
    for (int codice : {7, 3, 8, -1}) Cliente(codice, "CLIENTE " + std::to_string(codice));
    // A note of Tipo 1 refers to customer 7 by code and would be orphaned by a renumbering, so its
    // presence alone must block it.
    data.add("Note_Abituali.mdb", "Note_Abituali",
             {{"NumeroHotel", 1}, {"Tipo", 1}, {"CodiceCliente", 7}, {"NumeroNota", 1}, {"Nota", "NOTA"}});
    ArchClienti& f = Apri(7);
    ui.expectMsgBox(forms::StartsWith("Rinumerazione impossibile"), "Rinumerazione Clienti", forms::vbOK,
                    forms::vbExclamation);
    f.Text1(1).pressKey(forms::vbKeyF10);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali", "Codice = 7 and CognomeNome = 'CLIENTE 7'"), 1);

    // A company's notes are no customer's.
    db::OpenDatabase("Note_Abituali.mdb").Execute("UPDATE Note_Abituali SET Tipo = ?", {2});
    ui.expectMsgBox("Rinumerare tutti i codici dei Clienti?", "Rinumerazione Clienti", forms::vbNo,
                    forms::vbQuestion | forms::vbDefaultButton2);
    f.Text1(1).pressKey(forms::vbKeyF10);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali", "Codice = 7 and CognomeNome = 'CLIENTE 7'"), 1);

    ui.expectMsgBox("Rinumerare tutti i codici dei Clienti?", "Rinumerazione Clienti", forms::vbYes,
                    forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("Aggiornamento terminato!", "Rinumerazione Clienti", forms::vbOK, forms::SenzaIcona);
    f.Text1(1).pressKey(forms::vbKeyF10);
    ui.verifyAllExpectationsMet();
    // Codes are reassigned in ascending order without gaps: 3, 7 and 8 become 1, 2 and 3. The -1
    // row keeps its code and is not counted in the total logged below.
    for (const auto& [codice, nome] : std::vector<std::pair<int, std::string>>{
             {1, "CLIENTE 3"}, {2, "CLIENTE 7"}, {3, "CLIENTE 8"}, {-1, "CLIENTE -1"}})
        EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali", "Codice = ? and CognomeNome = ?", {codice, nome}),
                  1)
            << nome;
    // The counter holds the last code in use, so it drops from 8 to 3 along with the codes.
    EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0]["Clienti"], db::Value(3));
    EXPECT_EQ(Log(), Lines{"Rinumerati i codici dei Clienti : 3"});
    EXPECT_EQ(f.Text1(0).Text(), "");  // the card of the old code is put away
    EXPECT_EQ(f.List1->ListCount(), 4);
}

}  // namespace

namespace {

// Every row typed for a new card before it has a code (its department
// discounts from F1 on "Sconto", its default segments from the segment
// program) follows the card to the code its first save draws, whatever
// table keeps it; the next new card starts with none of them.
TEST_F(SchedaCliente, RowsTypedForANewCardMoveToItsCodeAtTheFirstSave) {
    // The first save draws the number after the counter, hence the 58 looked for below.
    Contatore(57);
    core::G().NumeroHotel = 2;
    for (const char* reparto : {"BAR", "RIST"})
        data.add("Reparti.mdb", "Reparti", {{"NumeroHotel", 2}, {"Sigla", reparto}, {"Descrizione", reparto}});
    // The rows typed for a new card while hotel 1 was current stay hotel 1's.
    data.add("ScoRep_Abituali.mdb", "ScoRepAbi", {{"NumeroHotel", 1}, {"CodiceCliente", -1}, {"Reparto", "BAR"}, {"Sconto", 5}});
    ArchClienti& f = Nuova();
    ui.expectDialog("ScontoAbituali", [](forms::Form& form) {
        // The cast relies on the dialog name queued above, since the handler receives only the
        // base form.
        auto& w = static_cast<customers::ScontoAbituali&>(form);
        w.List1->select(0);
        w.Text1->SetText("15");
        w.Text1->pressEnter();
        w.T->click();
    });
    f.Text1(20).pressKey(forms::vbKeyF1);
    ui.verifyAllExpectationsMet();
    // What the segment program writes for the card it was handed.
    data.add("TipiAssegnati.mdb", "TipiClienti",
             {{"NumeroHotel", 2}, {"NumeroPrenotazione", 999999}, {"CodiceCliente", -1}, {"NSegmento", 1}, {"Sigla", "BUS"}});
    // Two rows although only BAR was given a discount: the dialog stores one for each department
    // of the hotel.
    ASSERT_EQ(data.count("ScoRep_Abituali.mdb", "ScoRepAbi", "NumeroHotel = 2 and CodiceCliente = -1"), 2);
    f.Text1(1).type("ALBANI ANNA");
    NoNote();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    // Every table declared as keeping such rows has them under the new code.
    const std::vector<db::WorkingCodeTable> tabelle = db::WorkingCodeTables("Clienti");
    // The count is pinned on purpose. A further table declared for "Clienti" fails here until this
    // test seeds a row for it, which the loop needs to prove that the row moved.
    ASSERT_EQ(tabelle.size(), 2u);
    for (const db::WorkingCodeTable& t : tabelle) {
        SCOPED_TRACE(t.table);
        EXPECT_EQ(data.count(t.file, t.table, "NumeroHotel = 2 and " + t.column + " = -1"), 0);
        EXPECT_GT(data.count(t.file, t.table, "NumeroHotel = 2 and " + t.column + " = 58"), 0);
    }
    const auto sconti = data.rows("ScoRep_Abituali.mdb", "ScoRepAbi", "NumeroHotel = 2 and CodiceCliente = 58 and Reparto = ?",
                                   {"BAR"});
    ASSERT_EQ(sconti.size(), 1u);
    EXPECT_EQ(sconti[0].at("Sconto").AsDouble(), 15.0);
    // The move is limited to the current hotel: hotel 1's row has the same -1 code and must stay
    // under it.
    EXPECT_EQ(data.count("ScoRep_Abituali.mdb", "ScoRepAbi", "NumeroHotel = 1 and CodiceCliente = -1"), 1);

    // The next new card shows no discount.
    ui.expectDialog("ScontoAbituali", [](forms::Form& form) {
        auto& w = static_cast<customers::ScontoAbituali&>(form);
        // An ASSERT inside the handler leaves only the handler, so a wrong count would also skip
        // the close below.
        ASSERT_EQ(w.List1->ListCount(), 2);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(customers::ScontoAbituali::ScontoDellaRiga(w.List1->List(i)), "");
        w.close();
    });
    EXPECT_EQ(f.Text1(0).Text(), "-1");
    f.Text1(20).pressKey(forms::vbKeyF1);
    ui.verifyAllExpectationsMet();

    // A saved card's rows stay where they are when it is saved again.
    ScegliNome(*f.List1, "ALBANI ANNA");  // the list after a save: the names from A
    f.Text1(14).SetText("06111");
    NoNote();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    // Still two rows under 58: a second save neither draws a new code nor duplicates the
    // discounts.
    EXPECT_EQ(data.count("ScoRep_Abituali.mdb", "ScoRepAbi", "NumeroHotel = 2 and CodiceCliente = 58"), 2);
}

}  // namespace
