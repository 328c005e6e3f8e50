/*
 * Drives the supplements register through a headless form driver, with typed keys, clicks and
 * expected message boxes, and then checks the screen, the stored rows and the log. The fixture
 * seeds charge items for two hotels, and each test adds the owner rows or rooms it needs before
 * opening the form. Expected boxes and dialogs are declared before the action that raises them,
 * and verifyAllExpectationsMet confirms that they came. The longest test refuses each write of a
 * deletion in turn, to show that the supplement and its log row change together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/modifica.h"
#include "platform/db/scritture_contate.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "seasonal_pricing/SupplCamere.h"
#include "seasonal_pricing/aperture.h"
#include "testsupport/rifiuta.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

// Names two tests of this suite, the first by its leading words, so renaming either test means
// changing this pattern too.
RIVIZIV_SERVER_TESTS("Supplementi.ACodeItsColumnCannotHold*:Supplementi.ADeletionAndItsLogRowAreOneChange");

using forms::vbNo;
using forms::vbYes;
using seasonal_pricing::SupplCamere;

namespace {

const char* const kFile = "SupplCamere.mdb";
const char* const kTab = "SupplCamere";
// The second button, No, is the default of the deletion question, so a bare Enter does not delete.
const int kDomanda = forms::vbQuestion | forms::vbDefaultButton2;

class Supplementi : public ::testing::Test {
protected:
    // The items are chosen to tell the filters apart: 30 comes before 12 to test the ordering,
    // GARAGE marks neither a supplement nor a reduction, and item 7 belongs to another hotel.
    Supplementi() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        core::G().NumeroHotel = 1;
        Voce(1, 30, "SUPPL. VISTA MARE");
        Voce(1, 12, "RIDUZIONE BAMBINI");
        Voce(1, 5, "GARAGE");
        Voce(2, 7, "SUPPL. ALTRO HOTEL");
    }
    // Some tests fix the clock and all of them change the globals; both are put back here so that
    // nothing carries over to the next test.
    ~Supplementi() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    void Voce(int hotel, int codice, const std::string& nome) {
        data.add("VociFattura.mdb", "VociFattura", {{"NumeroHotel", hotel}, {"Codice", codice}, {"Descrizione", nome}});
    }
    // Writes straight to the archive without the form, so a test can start from rows that the form
    // did not store itself.
    void Riga(int hotel, const std::string& titolare, int codice, const std::string& nome) {
        data.add(kFile, kTab, {{"NumeroHotel", hotel}, {"NumeroCamera", titolare}, {"Codice", codice}, {"Descrizione", nome}});
    }
    void Camera(const std::string& numero, const std::string& tipo) {
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 1}, {"NumeroCamera", numero}, {"TipoCamera", tipo}, {"PostiLetto", 2}});
    }
    // The company code is set before the form starts, since Form_Load reads it to pick the mode; 0
    // opens the form on rooms.
    SupplCamere& Apri(int32_t codice) {
        SupplCamere& f = forms::App().Get<SupplCamere>();
        f.CodiceAnagrafica = codice;
        return ui.start<SupplCamere>();
    }
    // The rows of an owner as "code:description", in stored order.
    std::vector<std::string> Righe(const std::string& titolare) {
        std::vector<std::string> v;
        for (auto& r : data.rows(kFile, kTab, "NumeroHotel = 1 and NumeroCamera = ?", {titolare}))
            v.push_back(r["Codice"].AsString() + ":" + r["Descrizione"].AsString());
        return v;
    }
    // The first six characters cover the five-wide code column and the gap after it. The short
    // room numbers used here fit in them as well.
    static std::vector<std::string> Voci(forms::Control& lista) {
        std::vector<std::string> v;
        for (int i = 0; i < lista.ListCount(); ++i) v.push_back(text::Trim(lista.List(i).substr(0, 6)));
        return v;
    }
    using Lista = std::vector<std::string>;

    // Declared before the driver, so it is destroyed after it and the data folder is still there
    // while the driver shuts down.
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(Supplementi, CompanyModeShowsTheCompanysRowsAndTheSupplementItems) {
    Riga(1, "123", 30, "SUPPL. VISTA MARE");
    // Owner 1234 begins with 123, and the next row has the same owner in another hotel; neither
    // may appear, which leaves one row of three.
    Riga(1, "1234", 12, "RIDUZIONE BAMBINI");
    Riga(2, "123", 7, "SUPPL. ALTRO HOTEL");
    SupplCamere& f = Apri(123);
    EXPECT_EQ(f.Caption(), "Archivio Supplementi / Riduzioni");
    EXPECT_EQ(f.Label1(0).Caption(), "Cod.Ditta");
    EXPECT_EQ(f.Text1(0).Text(), "123");
    EXPECT_FALSE(f.Text1(0).Enabled());
    ASSERT_EQ(f.List1(0).ListCount(), 1);
    // The seven-wide owner column and one gap put the code at the ninth character, the layout that
    // List1_Click relies on.
    EXPECT_EQ(f.List1(0).List(0).substr(0, 13), "123     30   ");
    EXPECT_EQ(f.Label1(2).Caption().substr(0, 12), "Camera  Cod.");
    // The owner box is disabled, so the code box takes the focus, and that is what loads the pick
    // list checked below.
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
    // Only supplements and reductions of the hotel, by code.
    EXPECT_EQ(Voci(f.List1(1)), (Lista{"12", "30"}));
    EXPECT_EQ(f.Label1(3).Caption().substr(0, 4), "Cod.");
    ui.verifyAllExpectationsMet();
}

// Enter on the code accepts any charge item of the hotel; anything else
// leaves a blank code and the focus where it is, without a message.
TEST_F(Supplementi, EnterOnTheCodeAcceptsAnyItemOfTheHotel) {
    SupplCamere& f = Apri(123);
    struct Caso {
        std::string typed, codice, descrizione;
        bool trovato;
    } casi[] = {
        {"5\r", "5", "GARAGE", true},  // not offered in the pick list, still accepted
        {"7\r", " ", "", false},  // another hotel's item
        {"\r", " ", "", false},   // item 0
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.typed);
        // Both boxes are emptied for each case, so a description left by the found item cannot
        // pass for the result of the next one.
        f.Text1(2).SetText("");
        f.Text1(1).SetText("");
        f.Text1(1).type(c.typed);
        EXPECT_EQ(f.Text1(1).Text(), c.codice);
        EXPECT_EQ(f.Text1(2).Text(), c.descrizione);
        EXPECT_EQ(f.ActiveControl(), c.trovato ? &f.Tasto(0) : &f.Text1(1));
    }
    ui.verifyAllExpectationsMet();
}

// A code typed is checked before anything reads or cleans it, on Enter, on
// "&Registra" and on "&Cancella" alike: refused naming the box, the box kept
// as typed for the clerk to mend, nothing stored or deleted.
TEST_F(Supplementi, ACodeItsColumnCannotHoldIsRefusedNamingTheBox) {
    // The stored codes 5 and 30 give a cleaned-up code something to hit: x30 stripped to its
    // digits would name a real row.
    Riga(1, "123", 5, "GARAGE");
    Riga(1, "123", 30, "SUPPL. VISTA MARE");
    files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
    // Gives the workstation an operator, so a deletion that got past the check would not stop for
    // want of one.
    data.writeText("opg1.txt", {"luca"});
    const std::string nonValido = "Il Campo 'Codice supplemento' non contiene un numero valido!";
    const struct {
        const char* digitato;
        std::string messaggio;
    } casi[] = {
        {"12,5", "Il Campo 'Codice supplemento' accetta solo numeri interi da -2147483648 a 2147483647!"},
        {"1e3", nonValido},
        {"abc", nonValido},
        {"x30", nonValido},
        {"2 1", nonValido},
        {"0.125", "Il Campo 'Codice supplemento' non contiene un numero valido: il punto separa solo le migliaia, i "
                  "decimali vanno dopo la virgola!"},
    };
    SupplCamere& f = Apri(123);
    for (const auto& c : casi) {
        for (int strada : {0, 1, 2}) {  // Enter, "&Registra", "&Cancella"
            SCOPED_TRACE(std::string(c.digitato) + " road " + std::to_string(strada));
            f.Text1(2).SetText("");
            f.Text1(1).SetText(c.digitato);
            // The focus starts on the exit button, so finding it on the code box afterwards shows
            // that the refusal brought it there.
            f.Tasto(3).SetFocus();
            // This is the only box expected on any of the three roads, so "&Cancella" must refuse
            // the code before it asks for confirmation.
            ui.expectMsgBox(c.messaggio, "Archivio Supplementi / Riduzioni", forms::vbOK, forms::vbExclamation);
            if (strada == 0) f.Text1(1).pressEnter();
            if (strada == 1) f.Tasto(0).click();
            if (strada == 2) f.Tasto(2).click();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(f.Text1(1).Text(), c.digitato);
            EXPECT_EQ(f.Text1(2).Text(), "");
            EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
        }
    }
    // Six texts on three roads make eighteen refusals, and the rows and the log are still as they
    // were seeded.
    EXPECT_EQ(Righe("123"), (Lista{"5:GARAGE", "30:SUPPL. VISTA MARE"}));
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
    // Thousands between groups of three: a code as it reads.
    f.Text1(1).SetText("1.000");
    f.Tasto(0).click();
    EXPECT_EQ(Righe("123"), (Lista{"5:GARAGE", "30:SUPPL. VISTA MARE", "1000:???"}));
    ui.verifyAllExpectationsMet();
}

TEST_F(Supplementi, StoreAddsOrUpdatesThePairOfOwnerAndItem) {
    SupplCamere& f = Apri(123);
    // Enter finds item 30, fills in the description and moves the focus to the store button, which
    // is clicked next.
    f.Text1(1).type("30\r");
    f.Tasto(0).click();
    EXPECT_EQ(Righe("123"), (Lista{"30:SUPPL. VISTA MARE"}));
    EXPECT_EQ(f.Text1(1).Text(), "");
    // Storing clears the code for the next entry but leaves the description on screen.
    EXPECT_EQ(f.Text1(2).Text(), "SUPPL. VISTA MARE");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
    EXPECT_EQ(f.List1(0).ListCount(), 1);

    // Again after the item's description changed: the row is updated, not doubled.
    db::OpenDatabase("VociFattura.mdb").Execute("UPDATE VociFattura SET Descrizione = 'SUPPL. MARE' WHERE Codice = 30");
    // Set without Enter, so the description box still shows the old name; the stored row must take
    // the new one from the item archive.
    f.Text1(1).SetText("30");
    f.Tasto(0).click();
    // Stored without Enter: an unknown item, and an empty code (item 0).
    f.Text1(1).SetText("99");
    f.Tasto(0).click();
    f.Text1(1).SetText("");
    f.Tasto(0).click();
    // The updated pair keeps its place at the head of the stored order, and the two new codes
    // follow it.
    EXPECT_EQ(Righe("123"), (Lista{"30:SUPPL. MARE", "99:???", "0:???"}));
    EXPECT_EQ(f.List1(0).ListCount(), 3);
    ui.verifyAllExpectationsMet();
}

TEST_F(Supplementi, DeleteAsksAndLogsWhatWentOnly) {
    // The log row carries the date of the deletion, so the clock is fixed to give the 20240520
    // looked for below.
    files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
    Riga(1, "123", 12, "RIDUZIONE BAMBINI");
    Riga(1, "123", 30, "SUPPL. VISTA MARE");
    SupplCamere& f = Apri(123);
    // The workstation's own operator, identified for the deletion.
    data.writeText("opg1.txt", {"luca"});
    f.Text1(1).SetText("12");

    // Answering No keeps both rows, and the answer stays readable in the shared globals.
    ui.expectMsgBox("Sei sicuro?", "Cancella Supplementi", vbNo, kDomanda);
    f.Tasto(2).click();
    EXPECT_EQ(core::G().Risposta, vbNo);
    EXPECT_EQ(Righe("123").size(), 2u);

    ui.expectMsgBox("Sei sicuro?", "Cancella Supplementi", vbYes, kDomanda);
    f.Tasto(2).click();
    EXPECT_EQ(core::G().Risposta, vbYes);
    EXPECT_EQ(Righe("123"), (Lista{"30:SUPPL. VISTA MARE"}));
    // The operator luca from the workstation file is logged as LUCA, and the text of the log row
    // names the code first and then the owner.
    EXPECT_EQ(data.count("Storico.mdb", "Storico",
                         "NumeroHotel = 1 and TipoOp = 'AB' and Operatore = 'LUCA' and DataOp = '20240520' and "
                         "Operazione = 'Cancellato Supplemento Camera : 12 in 123'"),
              1);
    // Unlike storing, deleting leaves the code in its box, which lets the next step ask for the
    // same pair again.
    EXPECT_EQ(f.Text1(1).Text(), "12");
    EXPECT_EQ(f.List1(0).ListCount(), 1);

    // The pair is gone now: nothing deleted, nothing logged.
    ui.expectMsgBox("Sei sicuro?", "Cancella Supplementi", vbYes, kDomanda);
    f.Tasto(2).click();
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 1);
    EXPECT_EQ(Righe("123").size(), 1u);
    ui.verifyAllExpectationsMet();
}

TEST_F(Supplementi, AFailedDeleteLogsNothing) {
    Riga(1, "123", 12, "RIDUZIONE BAMBINI");
    // Makes the archive refuse deletions from this table, so the failure comes after the clerk has
    // already said yes.
    RifiutaCancellazioni(kFile, kTab);
    SupplCamere& f = Apri(123);
    f.Text1(1).SetText("12");
    ui.expectMsgBox("Sei sicuro?", "Cancella Supplementi", vbYes, kDomanda);
    // The database error comes out of the click itself; after it the row must still be there and
    // the log empty.
    EXPECT_THROW(f.Tasto(2).click(), db::Error);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Righe("123").size(), 1u);
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
}

// The row and its log row are one change: whichever write is refused, the
// supplements, the log and the recovery record are as they were, and the
// failure comes back once; "&Cancella" again deletes the row and logs it once.
TEST_F(Supplementi, ADeletionAndItsLogRowAreOneChange) {
    // These three tables are what a deletion may touch: the supplements, the log and the recovery
    // record. All of them enter the before and after comparison.
    const std::pair<const char*, const char*> tabelle[] = {
        {kFile, kTab}, {"Storico.mdb", "Storico"}, {"Ripristino.mdb", "Modifiche"}};
    // Flattens each row to one text, the table name followed by its fields, and sorts the texts,
    // so two states compare equal whatever order their rows are stored in.
    const auto tutto = [&] {
        std::vector<std::string> righe;
        for (auto [file, tabella] : tabelle)
            for (const auto& riga : data.rows(file, tabella)) {
                std::string testo = tabella;
                for (const auto& [campo, valore] : riga) testo += "|" + campo + "=" + valore.AsString();
                righe.push_back(testo);
            }
        std::sort(righe.begin(), righe.end());
        return righe;
    };
    // Empties the three tables and seeds two rows again, because each round ends with row 12
    // deleted and logged.
    const auto prepara = [&] {
        for (auto [file, tabella] : tabelle) db::OpenDatabase(file).Execute(std::string("DELETE FROM ") + tabella);
        Riga(1, "123", 12, "RIDUZIONE BAMBINI");
        Riga(1, "123", 30, "SUPPL. VISTA MARE");
    };
    SupplCamere& f = Apri(123);
    // `k`: the write refused (0 none); returns how many the deletion made.
    const auto cancella = [&](int k) {
        f.Text1(1).SetText("12");
        ui.expectMsgBox("Sei sicuro?", "Cancella Supplementi", vbYes, kDomanda);
        // The window says the failure once.
        if (k > 0)
            ui.expectMsgBox(forms::MatchesRegex("[\\s\\S]*Scrittura " + std::to_string(k) + " rifiutata[\\s\\S]*"),
                            "Archivio Supplementi / Riduzioni", forms::vbOK, forms::vbExclamation);
        // Armed after the expectations and just before the click, so the count read afterwards is
        // that of the deletion and not of the seeding.
        db::FallisciAllaScrittura(k);
        f.Tasto(2).click();
        const int fatte = db::ScrittureContate();
        db::FallisciAllaScrittura(0);
        ui.verifyAllExpectationsMet();
        return fatte;
    };
    // The finished state: only row 30 remains, there is exactly one log row, and nothing is left
    // in the recovery record.
    const auto cancellata = [&] {
        EXPECT_EQ(Righe("123"), (Lista{"30:SUPPL. VISTA MARE"}));
        EXPECT_EQ(data.count("Storico.mdb", "Storico", "Operazione = 'Cancellato Supplemento Camera : 12 in 123'"), 1);
        EXPECT_EQ(data.count("Storico.mdb", "Storico"), 1);
        EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
    };
    prepara();
    // A first run without refusals counts the writes of a deletion. The loop then refuses each in
    // turn, so three writes would give rounds 1, 2 and 3.
    const int scritture = cancella(0);
    cancellata();
    ASSERT_GE(scritture, 2) << "the row and its log row at least";
    for (int k = 1; k <= scritture; ++k) {
        SCOPED_TRACE("write " + std::to_string(k) + " of " + std::to_string(scritture));
        prepara();
        const auto prima = tutto();
        cancella(k);
        EXPECT_EQ(tutto(), prima);
        // A refused write must also leave the booking lock released, or later work would find it
        // still held.
        EXPECT_FALSE(core::BloccoPrenotazioniPreso());
        // Runs on the state the failure left, without seeding again, so it also shows that the
        // clerk can simply repeat the command.
        cancella(0);
        cancellata();
    }
}

TEST_F(Supplementi, ListClicksFillTheFieldInUse) {
    // A four-digit code checks that the whole number is cut out of the row text, not just its
    // first digits.
    Riga(1, "123", 1234, "SUPPL. LUNGO");
    Voce(1, 1234, "SUPPL. LUNGO");
    SupplCamere& f = Apri(123);
    // The codes sort as numbers; sorted as text, 1234 would come before 30.
    ASSERT_EQ(Voci(f.List1(1)), (Lista{"12", "30", "1234"}));
    f.List1(1).select(1);
    EXPECT_EQ(f.Text1(1).Text(), "30");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
    f.Text1(1).pressEnter();
    EXPECT_EQ(f.Text1(2).Text(), "SUPPL. VISTA MARE");

    // A row of the company's list gives its item code back to the code field.
    f.Text1(1).focus();
    f.List1(0).select(0);
    EXPECT_EQ(f.Text1(1).Text(), "1234");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));

    // The description field in use: clicks do nothing.
    f.Text1(1).SetText("");
    // Focusing the description box records index 2 as the field in use, and no branch of
    // List1_Click matches it.
    f.Text1(2).focus();
    f.List1(1).select(0);
    f.List1(0).select(0);
    EXPECT_EQ(f.Text1(1).Text(), "");
    ui.verifyAllExpectationsMet();
}

TEST_F(Supplementi, EscapeMovesBackOrCloses) {
    SupplCamere& f = Apri(123);
    f.Text1(1).pressKey(forms::vbKeyEscape);  // company mode: the owner field is disabled
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
    f.Tasto(1).focus();
    f.Tasto(1).pressKey(forms::vbKeyEscape);
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
    // Closes the company form first, so the next opening loads again and picks room mode from the
    // code 0.
    f.Unload();

    SupplCamere& r = Apri(0);
    EXPECT_EQ(r.ActiveControl(), &r.Text1(0));
    // The owner box is enabled in room mode, so Escape on the code goes back to it, and a second
    // Escape there closes the form.
    r.Text1(1).pressKey(forms::vbKeyEscape);
    EXPECT_EQ(r.ActiveControl(), &r.Text1(0));
    r.Text1(0).pressKey(forms::vbKeyEscape);
    EXPECT_FALSE(r.IsLoaded());
    ui.verifyAllExpectationsMet();
}

// Room mode: the owner is a room, picked or typed; company 123 and room 123
// share their rows.
TEST_F(Supplementi, RoomModeWorksOnRoomsSharingTheCompanyCodes) {
    // A1 is added before 123, so the expected order below comes from the sort on the room number
    // and not from storage.
    Camera("A1", "DBL");
    Camera("123", "SGL");
    Riga(1, "123", 30, "SUPPL. VISTA MARE");
    SupplCamere& f = Apri(0);
    EXPECT_EQ(f.Label1(0).Caption(), "N.Camera ");
    EXPECT_TRUE(f.Text1(0).Enabled());
    EXPECT_EQ(f.Text1(0).Text(), "");
    // No room has been entered yet, so the owner's list stays empty although rows for 123 exist.
    EXPECT_EQ(f.List1(0).ListCount(), 0);
    EXPECT_EQ(Voci(f.List1(1)), (Lista{"123", "A1"}));
    EXPECT_EQ(f.Label1(3).Caption().substr(0, 6), "Camera");

    // The owner box has had the focus since opening, so the click fills the owner and leaves the
    // code alone.
    f.List1(1).select(0);
    EXPECT_EQ(f.Text1(0).Text(), "123");
    f.Text1(0).pressEnter();
    EXPECT_EQ(f.Text1(1).Text(), " ");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
    EXPECT_EQ(f.List1(0).ListCount(), 1);  // the company's row
    // Enter moved the focus to the code, and the pick list changed from rooms to charge items with
    // it.
    EXPECT_EQ(Voci(f.List1(1)), (Lista{"12", "30"}));

    f.Text1(0).SetText("a1");
    f.Text1(0).pressEnter();
    EXPECT_EQ(f.Text1(0).Text(), "A1");
    f.Text1(1).type("12\r");
    f.Tasto(0).click();
    f.Text1(0).SetText("z'9");  // not a room of the archive: taken as typed
    f.Text1(0).pressEnter();
    // Text mode turns the letter to upper case and the apostrophe into an acute accent, and the
    // row is stored under that spelling.
    EXPECT_EQ(f.Text1(0).Text(), "Z´9");
    f.Text1(1).type("5\r");
    f.Tasto(0).click();
    EXPECT_EQ(Righe("A1"), (Lista{"12:RIDUZIONE BAMBINI"}));
    EXPECT_EQ(Righe("Z´9"), (Lista{"5:GARAGE"}));
    EXPECT_EQ(Righe("123"), (Lista{"30:SUPPL. VISTA MARE"}));
    ui.verifyAllExpectationsMet();
}

TEST_F(Supplementi, PrintHandsTheHotelToTheListingDialog) {
    // Hotel 3 differs from the fixture's hotel 1, so the "3" expected below can only come from the
    // current globals.
    core::G().NumeroHotel = 3;
    SupplCamere& f = Apri(123);
    ui.expectDialog("Stampa");
    // The data folder holds no Supplementi.stp, so the listing dialog reports it missing; the box
    // also shows that the listing name arrived.
    ui.expectMsgBox("Supplementi.stp - Inesistente!", "File Mancante", forms::vbOK, forms::vbCritical);
    f.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(core::G().NomeStampa, "Supplementi");
    EXPECT_EQ(core::G().Param1, "3");
}

TEST_F(Supplementi, OpenerShowsTheCompanysRegisterModally) {
    // Runs while the modal form is open, so it has to end with the exit button for ApriSupplCamere
    // to return.
    ui.expectDialog("SupplCamere", [](forms::Form& d) {
        auto& f = static_cast<SupplCamere&>(d);
        EXPECT_EQ(f.Text1(0).Text(), "456");
        f.Text1(1).type("12\r");
        f.Tasto(0).click();
        f.Tasto(3).click();
    });
    seasonal_pricing::ApriSupplCamere(456);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Righe("456"), (Lista{"12:RIDUZIONE BAMBINI"}));
}

}  // namespace
