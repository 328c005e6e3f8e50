/*
 * Drives the code archive through a headless driver and checks the card, the list and the rows
 * left in the tables. A test stores its rows with Codice, opens the form for one code type with
 * Apri, then types, picks and clicks as a user would. Message boxes and dialogs must be announced
 * to the driver before the click that raises them, because they are answered while that click is
 * still running. The hotel and the code type reach the form through the globals, which Apri resets
 * each time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/modifica.h"
#include "platform/db/scritture_contate.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "settings/ArchCodici.h"
#include "settings/Colori.h"
#include "testsupport/rifiuta.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

// The tests are named by suite and name, the first through a pattern ending in an asterisk. A test
// renamed below must be renamed here as well, or the entry no longer matches it.
RIVIZIV_SERVER_TESTS("Codici.APaymentFormsCommission*:Codici.ADeletionAndItsLogRowAreOneChange");

using settings::ArchCodici;
using forms::vbNo;
using forms::vbYes;

namespace {

// The fixture is built anew for each test, so rows stored by one test are added through its own
// data member.
class Codici : public ::testing::Test {
protected:
    // The fixed clock and the globals live outside the fixture, so they are put back here;
    // otherwise the date set by the deletion test would carry over into the tests after it.
    ~Codici() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    // The order matters: the reset would wipe the hotel and the type if it came later, and the
    // type must be in place before the form starts, because its constructor already reads it. The
    // tests work as hotel 1.
    ArchCodici& Apri(int tipo) {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        core::G().NumeroHotel = 1;
        core::G().TipoCodice = static_cast<int16_t>(tipo);
        return ui.start<ArchCodici>();
    }
    // The defaults are one blank, the form in which the archive itself stores the columns a type
    // does not use.
    void Codice(int hotel, int tipo, const std::string& sigla, const std::string& nome, const std::string& cap = " ",
                const std::string& prov = " ", const std::string& reg = " ", const std::string& naz = " ") {
        data.add(settings::FileCodici(tipo), "CodiciVari",
                 {{"NumeroHotel", hotel}, {"Tipo", tipo}, {"Sigla", sigla}, {"Descrizione", nome}, {"CAP", cap},
                  {"Provincia", prov}, {"Regione", reg}, {"Nazione", naz}});
    }
    // Declared before ui and so destroyed after it: the driver goes while the data folder is still
    // there.
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// The list's heading as each kind of code lays its columns out: each title
// cut or padded to its width, one blank after it.
std::string Intestazione(int tipo) {
    // Written out here instead of being read from the form's own column layout, so that a change
    // of titles or widths there shows up as a failure.
    std::vector<std::pair<std::string, size_t>> colonne{{"Sigla", 7}, {"Descrizione", 40}};
    if (tipo == 2 || tipo == 3)
        colonne = {{"Sigla", 7}, {"Descrizione", 30}, {"C.A.P.", 8}, {"Prov.", 5}, {"Reg.", 3}, {"Naz.", 5}};
    if (tipo == 4) colonne = {{"Sigla", 7}, {"Descrizione", 40}, {"Tipo", 5}, {"Comm.", 5}};
    std::string s;
    for (auto [titolo, larghezza] : colonne) {
        // A title longer than its column is cut: "Reg." in a width of 3 becomes "Reg", followed by
        // the blank. "Sigla" in a width of 7 is padded and takes 8 characters in all.
        titolo.resize(larghezza, ' ');
        s += titolo + " ";
    }
    return s;
}

// In the strings, position stands for index: "111011" for a province means that field 3 alone is
// hidden, and "011" that the pick lists for region and nation are shown.
TEST_F(Codici, LayoutFollowsTheCodeType) {
    struct Caso {
        int tipo;
        std::string titolo, campi, liste;  // "1" shown per field 0..5 and pick list 0..2
        int lunghezza;
        bool colori, lista;
    } casi[] = {
        {0, "Scheda Codici Nazioni ", "110000", "000", 5, false, true},
        {2, "Scheda Codici Province ", "111011", "011", 3, false, true},
        {3, "Scheda Codici Comuni ", "111111", "111", 6, false, true},
        {4, "Scheda Codici Forme di Pagamento ", "111001", "001", 6, false, true},
        {6, "Scheda Codici Tipo Clienti ", "110000", "000", 6, true, true},
        {7, "Scheda Codici Operatori ", "110000", "000", 6, false, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        ArchCodici& f = Apri(c.tipo);
        EXPECT_EQ(f.SSFrame1->Caption(), c.titolo);
        for (int i = 0; i <= 5; ++i) EXPECT_EQ(f.Text1(i).Visible(), c.campi[i] == '1') << i;
        for (int i = 0; i <= 2; ++i) EXPECT_EQ(f.Combo1(i).Visible(), c.liste[i] == '1') << i;
        EXPECT_EQ(f.Text1(0).MaxLength(), c.lunghezza);
        EXPECT_EQ(f.Tasto(4).Visible(), c.colori);
        EXPECT_EQ(f.List1->Visible(), c.lista);
        EXPECT_EQ(f.Text1(0).PasswordChar(), c.tipo == 7 ? "*" : "");
        EXPECT_EQ(f.Label2(2).Caption(), c.tipo == 4 ? "% Comm. : " : "C.A.P. .......:");
        EXPECT_EQ(f.ActiveControl(), &f.Text1(0));
        // The heading is compared only where the list is shown; for operators the list is hidden.
        if (c.lista) {
            EXPECT_EQ(f.Label1->Caption(), Intestazione(c.tipo)) << "the list's heading";
        }
        f.Unload();
    }
}

// The command row as the user sees it, and Tab as the user walks it: from
// the last shown field to the commands, then the list, "Colori" last.
TEST_F(Codici, CommandRowAndTabOrder) {
    // Type 6 is the one that shows the fifth button, so the whole row can be checked.
    ArchCodici& f = Apri(6);
    const char* didascalie[] = {"&Registra", "&Cancella", "&Stampa", "&Esci", "Colori"};
    for (int i = 0; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.Tasto(i).Caption(), didascalie[i]);
        EXPECT_EQ(f.Tasto(i).Width(), 1500);
        EXPECT_EQ(f.Tasto(i).Top(), f.Tasto(0).Top());
        if (i > 0) {
            // Each button is 1500 wide with a gap of 120, so the left edges lie 1620 apart.
            EXPECT_EQ(f.Tasto(i).Left(), f.Tasto(i - 1).Left() + 1500 + 120);
        }
    }
    std::string percorso;
    // There are eight stops, and the ninth step shows that Tab comes round to the first field.
    // Name and index are joined, so "Text10" is Text1(0). The hidden fields and pick lists must
    // not turn up in the path.
    for (int passo = 0; passo < 9; ++passo) {
        forms::Control* c = f.ActiveControl();
        ASSERT_NE(c, nullptr);
        percorso += c->Name() + std::to_string(c->Index()) + " ";
        c->pressKey(forms::vbKeyTab);
    }
    EXPECT_EQ(percorso, "Text10 Text11 Tasto0 Tasto1 Tasto2 Tasto3 List10 Tasto4 Text10 ");
}

TEST_F(Codici, MunicipalityCardLoadsAndEmptiesAndPicksPlaces) {
    Codice(1, 0, "I", "ITALIA");
    Codice(1, 0, "F", "FRANCIA");
    Codice(1, 1, "LAZ", "LAZIO", " ", " ", " ", "I");
    Codice(1, 1, "TOS", "TOSCANA", " ", " ", " ", "I");
    Codice(1, 2, "RM", "ROMA", "00100", "RM", "LAZ", "I");
    Codice(2, 2, "FI", "FIRENZE", "50100", "FI", "TOS", "I");  // another hotel: not offered
    // Region and nation differ on purpose from those of the province RM, which are LAZ and I. The
    // card can show TOS and F only by taking them from the municipality's own row.
    Codice(1, 3, "H501", "ROMA", "00100", "RM", "TOS", "F");  // its own region and nation
    ArchCodici& f = Apri(3);
    EXPECT_EQ(f.Combo1(0).ListCount(), 1);
    EXPECT_EQ(f.Combo1(2).ListCount(), 2);
    ASSERT_EQ(f.List1->ListCount(), 1);
    // Seven characters for the code column and one blank after it, hence four blanks behind
    // "H501".
    EXPECT_EQ(f.List1->List(0).substr(0, 8), "H501    ");

    // Typed in small letters and ended with Enter: the code is cleaned to capitals before it is
    // looked up.
    f.Text1(0).type("h501\r");
    EXPECT_EQ(f.Text1(1).Text(), "ROMA");
    EXPECT_EQ(f.Text1(4).Text(), "TOS");
    EXPECT_EQ(f.Combo1(0).Text(), "ROMA");
    EXPECT_EQ(f.Combo1(1).Text(), "TOSCANA");
    EXPECT_EQ(f.Combo1(2).Text(), "FRANCIA");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));

    // A new code empties the card but keeps the pick lists.
    f.Text1(0).SetText("ZZ");
    f.Text1(0).pressEnter();
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(f.Text1(i).Text(), "") << i;
    EXPECT_EQ(f.Combo1(1).Text(), "TOSCANA");

    // Picking a region writes its code and moves on as Enter does.
    f.Combo1(1).select(0);
    EXPECT_EQ(f.Text1(4).Text(), "LAZ");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(5));

    // The list row loads the municipality by its name.
    f.List1->select(0);
    EXPECT_EQ(f.Text1(0).Text(), "H501");
    EXPECT_EQ(f.Text1(5).Text(), "F");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
}

TEST_F(Codici, SaveWritesTheStoredFormsPerType) {
    // The cases cover the changes made on the way to the table. "lazio" is cut to LAZ and "italia"
    // to ITALI, the province's code doubles as its Provincia, a title of 30 letters is cut to 20,
    // a leading blank is dropped, the apostrophe is replaced, and an empty name becomes one blank.
    struct Caso {
        int tipo;
        std::string campi[6];
        std::string attesi[6];  // Sigla, Descrizione, CAP, Provincia, Regione, Nazione
    } casi[] = {
        {2, {"lt", "latina", "04100", "", "lazio", "italia"}, {"LT", "LATINA", "04100", "LT", "LAZ", "ITALI"}},
        {15, {"t", std::string(30, 'a'), "", "", "", ""}, {"T", std::string(20, 'A'), " ", " ", " ", " "}},
        {4, {"cc", "carta", "2,5 %", "", "", ""}, {"CC", "CARTA", "2,5", " ", " ", "TRAVE"}},
        {5, {" ci", "carta d'identità", "", "", "", ""}, {"CI", "CARTA D´IDENTITÀ", " ", " ", " ", " "}},
        {3, {"x1", "", "", "", "", ""}, {"X1", " ", " ", " ", " ", " "}},
    };
    const char* nomi[] = {"Sigla", "Descrizione", "CAP", "Provincia", "Regione", "Nazione"};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        ArchCodici& f = Apri(c.tipo);
        for (int i = 0; i <= 5; ++i) f.Text1(i).SetText(c.campi[i]);
        // The pick comes after the loop because it writes "TRAVE" into Text1(5), which the loop
        // would empty again.
        if (c.tipo == 4) f.Combo1(2).select(5);  // TRAVEL CARD
        f.Tasto(0).click();
        // Each case has a type of its own, so the type alone finds the one row it saved.
        auto righe = data.rows(settings::FileCodici(c.tipo), "CodiciVari", "Tipo = ?", {c.tipo});
        ASSERT_EQ(righe.size(), 1u);
        for (int i = 0; i <= 5; ++i) EXPECT_EQ(righe[0][nomi[i]].AsString(), c.attesi[i]) << nomi[i];
        EXPECT_EQ(righe[0]["NumeroHotel"].AsLong(), 1);
        EXPECT_EQ(f.ActiveControl(), &f.Text1(0));
        f.Unload();
    }
}

// A payment form's commission is a number, checked before anything cleans
// it, on Enter and on "&Registra": refused naming the box, kept as typed,
// nothing stored; one that is a number is stored as typed, a per-cent sign
// after it set aside.
TEST_F(Codici, APaymentFormsCommissionThatIsNoNumberIsRefusedNamingTheBox) {
    ArchCodici& f = Apri(4);
    const std::string nonValido = "Il Campo '% Comm.' non contiene un numero valido!";
    const std::string punto = "Il Campo '% Comm.' non contiene un numero valido: il punto separa solo le migliaia, i "
                              "decimali vanno dopo la virgola!";
    // Two messages are told apart: text that is no number, and a point used where it does not
    // separate thousands. "0.125" and "1.5,0" belong to the second kind, while "1.000" is accepted
    // further down as 1000.
    const struct {
        const char* digitato;
        std::string messaggio;
    } rifiutati[] = {
        {"abc", nonValido}, {"1e9", nonValido}, {"1 5", nonValido}, {"2,5 %%", nonValido},
        {"0.125", punto},   {"1.5,0", punto},
    };
    for (const auto& c : rifiutati) {
        // Enter and the button reach the check by different ways, Invio and Registra, so both are
        // tried with each text.
        for (bool registra : {false, true}) {
            SCOPED_TRACE(std::string(c.digitato) + (registra ? " on Registra" : " on Enter"));
            f.Text1(0).SetText("CC");
            f.Text1(1).SetText("CARTA");
            f.Text1(2).SetText(c.digitato);
            ui.expectMsgBox(c.messaggio, "Archivio Codici Convenzionali", forms::vbOK, forms::vbExclamation);
            if (registra)
                f.Tasto(0).click();
            else
                f.Text1(2).pressEnter();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(f.Text1(2).Text(), c.digitato);
            // After a refusal the focus must be in the commission box, even when the button was
            // clicked.
            EXPECT_EQ(f.ActiveControl(), &f.Text1(2));
        }
    }
    // Twelve refusals, six texts by two ways, have left the table empty.
    EXPECT_EQ(data.count(settings::FileCodici(4), "CodiciVari"), 0);
    // The saves go to the same code CC, so there is one row whose CAP changes. The code is not
    // read again between them, so the test also requires that the form does not take its own last
    // save for a change by another workstation.
    for (auto [digitato, registrato] : {std::pair{"12,5", "12,5"}, {"1,5%", "1,5"}, {"-0,5", "-0,5"}, {"", "0"}, {"1.000", "1000"}, {"2 %", "2"}}) {
        SCOPED_TRACE(digitato);
        f.Text1(0).SetText("CC");
        f.Text1(2).SetText(digitato);
        f.Text1(2).pressEnter();
        f.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        auto righe = data.rows(settings::FileCodici(4), "CodiciVari", "Tipo = 4");
        ASSERT_EQ(righe.size(), 1u);
        EXPECT_EQ(righe[0]["CAP"].AsString(), registrato);
    }
}

TEST_F(Codici, SaveUpdatesByKeyAndListsFromTheSavedCode) {
    Codice(1, 5, "A", "UNO");
    Codice(1, 5, "C", "DUE");
    // Stored after C on purpose: a list that merely ran on from C in table order would include it,
    // while the list by code must leave it out.
    Codice(1, 5, "B", "TRE");
    Codice(1, 5, "D", "QUATTRO");
    Codice(1, 3, "OLD", "ROMA", "00100");
    ArchCodici& f = Apri(5);
    f.Text1(0).SetText("c");
    f.Text1(1).SetText("nuovo");
    f.Tasto(0).click();
    // Still four rows: the save found C by its code and changed it, adding none.
    EXPECT_EQ(data.count("CodiciVari.mdb", "CodiciVari", "Tipo = 5"), 4);
    EXPECT_EQ(data.count("CodiciVari.mdb", "CodiciVari", "Sigla = 'C' and Descrizione = 'NUOVO'"), 1);
    ASSERT_EQ(f.List1->ListCount(), 2);  // from C onwards, in table order
    EXPECT_EQ(f.List1->List(0).substr(0, 1), "C");
    EXPECT_EQ(f.List1->List(1).substr(0, 1), "D");
    f.Unload();

    // Municipalities are keyed by name: the code is replaced, and the list
    // shows the names from the saved one.
    Codice(1, 3, "FCO", "FIUMICINO", "00054");
    // ROMA NORD begins with the name saved below and must be listed; FIUMICINO does not and must
    // drop out.
    Codice(1, 3, "RM2", "ROMA NORD", "00189");
    ArchCodici& m = Apri(3);
    ASSERT_EQ(m.List1->ListCount(), 3);
    m.Text1(0).SetText("NEW");
    m.Text1(1).SetText("roma");
    m.Tasto(0).click();
    // Still three towns, because the save found ROMA by its name and replaced the code OLD with
    // NEW.
    EXPECT_EQ(data.count("Comuni.mdb", "CodiciVari", "Tipo = 3"), 3);
    EXPECT_EQ(data.count("Comuni.mdb", "CodiciVari", "Sigla = 'NEW'"), 1);
    ASSERT_EQ(m.List1->ListCount(), 2);
    // Eight characters for the code and its blank, then the name starts: 16 characters show both.
    EXPECT_EQ(m.List1->List(0).substr(0, 16), "NEW     ROMA    ");
    EXPECT_EQ(m.List1->List(1).substr(0, 17), "RM2     ROMA NORD");
}

TEST_F(Codici, DeleteAsksThenLogsAndRemoves) {
    // The clock is fixed so that the log's date and time can be compared, here 20240520 and 0930.
    files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
    Codice(1, 5, "CI", "CARTA");
    Codice(1, 7, "12345", "MARIO");
    ArchCodici& f = Apri(5);
    // The workstation's own operator, identified for the deletion.
    data.writeText("opg1.txt", {"luca"});
    f.Text1(0).SetText("ci");
    // The first answer is no: the row must stay and the log remain empty.
    ui.expectMsgBox("Sei sicuro?", "Cancella Codici", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    f.Tasto(1).click();
    EXPECT_EQ(data.count("CodiciVari.mdb", "CodiciVari", "Sigla = 'CI'"), 1);
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);

    ui.expectMsgBox("Sei sicuro?", "Cancella Codici", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    f.Tasto(1).click();
    EXPECT_EQ(data.count("CodiciVari.mdb", "CodiciVari", "Sigla = 'CI'"), 0);
    EXPECT_EQ(data.count("Storico.mdb", "Storico",
                         "NumeroHotel = 1 and TipoOp = 'AB' and Operatore = 'LUCA' and DataOp = '20240520' and "
                         "OraOp = '0930' and Operazione = 'Cancellato Codice : CI - CARTA'"),
              1);
    EXPECT_EQ(f.List1->ListCount(), 0);

    // A missing code: nothing logged.
    ui.expectMsgBox("Sei sicuro?", "Cancella Codici", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    // The card still holds the code just deleted, so the search finds no row this time.
    f.Tasto(1).click();
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 1);
    f.Unload();

    // An operator's personal code never reaches the log.
    ArchCodici& o = Apri(7);
    // The same deletion as above, but the log entry must hold the name without the code and its
    // dash.
    o.Text1(0).SetText("12345");
    ui.expectMsgBox("Sei sicuro?", "Cancella Codici", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    o.Tasto(1).click();
    EXPECT_EQ(data.count("CodiciVari.mdb", "CodiciVari", "Tipo = 7"), 0);
    EXPECT_EQ(data.count("Storico.mdb", "Storico", "Operazione = 'Cancellato Codice : MARIO'"), 1);
    ui.verifyAllExpectationsMet();
}

// The log row follows the deletion: a deletion that fails leaves the code
// and no row claiming it went.
TEST_F(Codici, AFailedDeleteLogsNothing) {
    Codice(1, 5, "CI", "CARTA");
    // Makes the table refuse deletions. The code is found and the question is answered yes, so the
    // failure comes from the deletion itself and leaves the click as an exception.
    RifiutaCancellazioni("CodiciVari.mdb", "CodiciVari");
    ArchCodici& f = Apri(5);
    f.Text1(0).SetText("CI");
    ui.expectMsgBox("Sei sicuro?", "Cancella Codici", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    EXPECT_THROW(f.Tasto(1).click(), db::Error);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("CodiciVari.mdb", "CodiciVari", "Sigla = 'CI'"), 1);
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
}

// A code and its log row are one change, for a code found by its sigla and
// for a municipality found by its name, each in its own file: whichever
// write is refused, the codes, the log and the recovery record are as they
// were, and the failure is said once; "&Cancella" again deletes the code
// and logs it once.
TEST_F(Codici, ADeletionAndItsLogRowAreOneChange) {
    struct Caso {
        int tipo;
        int casella;  // the box the code is found by
        const char* digitato;
        const char* voce;
    };
    const Caso casi[] = {{5, 0, "CI", "Cancellato Codice : CI - CARTA"},
                         {3, 1, "ROMA", "Cancellato Codice : H501 - ROMA"}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE("type " + std::to_string(caso.tipo));
        const std::string file = settings::FileCodici(caso.tipo);
        const std::pair<std::string, const char*> tabelle[] = {
            {file, "CodiciVari"}, {"Storico.mdb", "Storico"}, {"Ripristino.mdb", "Modifiche"}};
        // Turns the rows of the three tables into text, each with its table, column names and
        // values, and sorts them, so two states can be compared whatever order the rows come in.
        const auto tutto = [&] {
            std::vector<std::string> righe;
            for (const auto& [f, tabella] : tabelle)
                for (const auto& riga : data.rows(f, tabella)) {
                    std::string testo = tabella;
                    for (const auto& [campo, valore] : riga) testo += "|" + campo + "=" + valore.AsString();
                    righe.push_back(testo);
                }
            std::sort(righe.begin(), righe.end());
            return righe;
        };
        // Empties the three compared tables and stores two codes of each type. The second one must
        // survive the deletion, which is why cancellato expects one row of the type to be left.
        const auto prepara = [&] {
            for (const auto& [f, tabella] : tabelle) db::OpenDatabase(f).Execute(std::string("DELETE FROM ") + tabella);
            Codice(1, 5, "CI", "CARTA");
            Codice(1, 5, "PA", "PASSAPORTO");
            Codice(1, 3, "H501", "ROMA", "00100", "RM");
            Codice(1, 3, "D612", "FIRENZE", "50100", "FI");
        };
        // `k`: the write refused (0 none); returns how many the deletion made.
        const auto cancella = [&](int k) {
            ArchCodici& f = Apri(caso.tipo);
            f.Text1(caso.casella).SetText(caso.digitato);
            ui.expectMsgBox("Sei sicuro?", "Cancella Codici", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
            // The window says the failure once.
            if (k > 0)
                ui.expectMsgBox(forms::MatchesRegex("[\\s\\S]*Scrittura " + std::to_string(k) + " rifiutata[\\s\\S]*"),
                                "Archivio Codici Convenzionali", forms::vbOK, forms::vbExclamation);
            // Set after the form is open and the question announced, so that the count covers the
            // deletion's own writes. The count is read before the setting is taken back.
            db::FallisciAllaScrittura(k);
            f.Tasto(1).click();
            const int fatte = db::ScrittureContate();
            db::FallisciAllaScrittura(0);
            ui.verifyAllExpectationsMet();
            f.Unload();
            return fatte;
        };
        const auto cancellato = [&] {
            EXPECT_EQ(data.count(file, "CodiciVari", "Tipo = ?", {caso.tipo}), 1);
            EXPECT_EQ(data.count("Storico.mdb", "Storico", "Operazione = ?", {caso.voce}), 1);
            EXPECT_EQ(data.count("Storico.mdb", "Storico"), 1);
            EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
        };
        prepara();
        // A first run with nothing refused tells how many writes a deletion makes, and so how many
        // failures there are to try. A write added to the deletion later is covered without a
        // change here.
        const int scritture = cancella(0);
        cancellato();
        ASSERT_GE(scritture, 2) << "the code and its log row at least";
        for (int k = 1; k <= scritture; ++k) {
            SCOPED_TRACE("write " + std::to_string(k) + " of " + std::to_string(scritture));
            prepara();
            const auto prima = tutto();
            cancella(k);
            EXPECT_EQ(tutto(), prima);
            // A failed deletion must not keep the booking lock, or work after it would be held up.
            EXPECT_FALSE(core::BloccoPrenotazioniPreso());
            // The same deletion is repeated without a refusal, on the state the failure left: it
            // must go through and be logged once.
            cancella(0);
            cancellato();
        }
    }
}

TEST_F(Codici, NameSearchAndPrintAndColours) {
    Codice(1, 6, "AG", "AGENZIA");
    Codice(1, 6, "AZ", "AZIENDE");
    Codice(1, 6, "PR", "PRIVATI");
    ArchCodici& f = Apri(6);
    // "a" is cleaned to "A" and finds AGENZIA and AZIENDE, the names beginning with it. As the
    // next field is hidden for this type, the focus goes to "&Registra".
    f.Text1(1).type("a\r");
    EXPECT_EQ(f.List1->ListCount(), 2);
    EXPECT_EQ(f.ActiveControl(), &f.Tasto(0));

    // No listing definition is stored in this test, so the print dialog comes up together with the
    // message about the missing file.
    ui.expectDialog("Stampa");
    ui.expectMsgBox("Codici_Vari.stp - Inesistente!", "File Mancante", forms::vbOK, forms::vbCritical);
    f.Tasto(2).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(core::G().NomeStampa, "Codici_Vari");

    f.Text1(0).SetText("  ");
    f.Tasto(4).click();  // blank code: no dialog

    f.Text1(0).SetText("ag");
    f.Text1(1).SetText("x");  // the card survives the trip to the dialog
    ui.expectDialog("Colori", [](forms::Form& d) {
        EXPECT_EQ(d.Caption(), "Colori - AGENZIA");
        static_cast<settings::Colori&>(d).Tasto(1).click();
    });
    f.Tasto(4).click();
    EXPECT_EQ(f.Text1(1).Text(), "x");
    // The name search had left two rows. Closing the dialog activates the form again, which
    // reloads the three of the type while the card keeps its "x".
    EXPECT_EQ(f.List1->ListCount(), 3);
    ui.verifyAllExpectationsMet();
}

}  // namespace

TEST_F(Codici, PrintOnProvincesOpensTheListingDialogAndItsPreview) {
    Codice(1, 2, "RM", "ROMA");
    Codice(1, 2, "MI", "MILANO");
    // The listing needs its definition in the data folder; the file named in it comes from
    // FileCodici, so it is the one the provinces were stored in.
    data.writeText("Comuni.stp", {std::string("0,Province,") + settings::FileCodici(2) + ",CodiciVari,", "1,Sigla,,,Sigla,6,N,S,",
                                  "2,Descrizione,,,Descrizione,20,N,S,"});
    ArchCodici& f = Apri(2);
    ui.expectDialog("Stampa", [this](forms::Form& s) {
        EXPECT_EQ(s.Caption(), "Stampa - Comuni");
        auto& campo = s["Combo1"](0);
        // The entry is chosen by its text, so the test does not depend on its place in the pick
        // list.
        for (int k = 0; k < campo.ListCount(); ++k)
            if (campo.List(k) == "Sigla") campo.select(k);
        s["Text1"](0).type("rm");
        // The preview is announced from within the print dialog's own handler, before the click
        // that opens it. It must show ROMA and not MILANO, which proves that the typed "rm"
        // narrows the listing.
        ui.expectDialog("Anteprima", [](forms::Form& a) {
            const std::string& testo = a["Text1"](0).Text();
            EXPECT_NE(testo.find("ROMA"), std::string::npos);
            EXPECT_EQ(testo.find("MILANO"), std::string::npos);
            a["Tasto"](0).click();
        });
        s["Tasto"](2).click();
        s["Tasto"](1).click();
    });
    f.Tasto(2).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(core::G().NomeStampa, "Comuni");
}
