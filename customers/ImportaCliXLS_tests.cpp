// The customer import, worked as the user works it: settings restored and
// saved, pairs made and removed, workbooks of both kinds imported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/globals.h"
#include "customers/ImportaCliXLS.h"
#include "customers/aperture.h"
#include "customers/importa_clienti_test_fixture.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/libri_excel.h"
#include "testsupport/test_data_folder.h"

namespace {

using namespace importa_clienti_prova;

// A sheet of customers: a title above, the first name in row 4, a gap in row 10.
std::vector<FoglioProva> Anagrafiche() {
    // Rows 4 to 9 hold six names. With ROSSI MARIO already registered, row 5 is left out and row 7
    // repeats row 4, so four cards remain: rows 4, 6, 8 and 9. Row 11 carries a full name and
    // e-mail so that a reading which ran past the gap would show up as a fifth card.
    std::vector<std::vector<CellaProva>> r{
        {"", "Elenco clienti 2024", ""},
        {},
        {"", "", "note di servizio"},
        {"O'Neill Sean", "Sean@Mail.IE", "via roma 1", 85.5, "15/03/1980", 12},
        {"rossi mario", "ROSSI@MAIL.IT", "via nuova"},  // already registered
        {"Bianchi Anna", "", "corso italia"},
        {"o'neill sean", "sean@mail.ie", "ripetuto"},  // repeats row 4
        {"Verdi Luca", "", "", "", "", ""},
        {"Neri Ada", "ada@x.it", "viale"},
        {"", "vuoto@x.it"},
        {"Dopo Il Vuoto", "mai@x.it"}};
    // The customers are on the second sheet, so a test that expects them fails if the first sheet
    // is taken whatever the settings say.
    return {{"Copertina", {{"nulla"}}}, {"Clienti", r}};
}

// Each pair is the field, a comma and the column letters, as the settings file and the pair list
// both hold it, so one vector serves to write the settings and to check the list.
const std::vector<std::string> Coppie{"CognomeNome,A", "Email,B", "Indirizzo,C", "Prezzo,D", "DataNascita,E",
                                      "DittaAbituale,F"};

// The dialog is opened three times: with no settings, with settings that match the workbook, and
// with a sheet name the workbook does not have.
TEST_F(Importazione, ActivationListsTheFieldsAndRestoresTheSettings) {
    Apri([](ImportaCliXLS& w) {
        EXPECT_EQ(w.Caption(), "Importazione anagrafiche da un foglio Excel");
        const auto campi = Voci(w.List1(0));
        // Guards the indexes below. A failed ASSERT leaves only this lambda, so the click that
        // closes the dialog is then skipped too.
        ASSERT_GT(campi.size(), 3u);
        EXPECT_EQ(campi[0], "NumeroHotel");
        EXPECT_EQ(campi[2], "CognomeNome");
        EXPECT_EQ(w.Text1(0).Text(), "");
        EXPECT_EQ(w.Combo1->ListCount(), 0);
        EXPECT_EQ(w.List1(1).ListCount(), 0);
        // The buttons are told apart by index alone: 0 browses, 1 imports, 2 leaves, 3 makes a
        // pair, 4 removes one, 5 saves the settings.
        w.T(2).click();
    });

    testsupport::ScriviXlsx(files::PathFor("clienti.xlsx"), Anagrafiche());
    const std::string libro = files::PathFor("clienti.xlsx").string();
    Impostazioni(libro, "Clienti", Coppie);
    Apri([&](ImportaCliXLS& w) {
        EXPECT_EQ(w.Text1(0).Text(), libro);
        EXPECT_EQ(Voci(*w.Combo1), (std::vector<std::string>{"Copertina", "Clienti"}));
        // Index 1 is "Clienti", found by its name among the sheets just listed; the list has to be
        // filled before the saved name can be looked up.
        EXPECT_EQ(w.Combo1->ListIndex(), 1);
        EXPECT_EQ(Voci(w.List1(1)), Coppie);
        w.T(2).click();
    });

    // A sheet no longer in the workbook: no sheet chosen.
    Impostazioni(libro, "Sparito", Coppie);
    Apri([&](ImportaCliXLS& w) {
        EXPECT_EQ(w.Combo1->ListCount(), 2);
        // The sheets are still offered, both of them, but none is picked in place of the lost one:
        // -1 is a list with no selection.
        EXPECT_EQ(w.Combo1->ListIndex(), -1);
        w.close();
    });

}

TEST_F(Importazione, AMissingWorkbookInTheSettingsIsNamedAndNothingElseRestored) {
    Impostazioni("/manca/clienti.xls", "Clienti", Coppie);
    Apri(
        [](ImportaCliXLS& w) {
            // The path is put back even though the file is gone, so the user sees which one was
            // meant; the sheets and the pairs are not.
            EXPECT_EQ(w.Text1(0).Text(), "/manca/clienti.xls");
            EXPECT_EQ(w.Combo1->ListCount(), 0);
            EXPECT_EQ(w.List1(1).ListCount(), 0);
            w.close();
        },
        [&] {
            // This box comes up while the dialog is opening, before the first callable can work on
            // the form, so it is expected in a callable of its own.
            ui.expectMsgBox("File della configurazione precedente non trovato!", Titolo, forms::vbOK,
                            forms::vbExclamation);
        });
}

// Unlike a missing file, one that exists but cannot be read does not stop the settings from being
// restored: the sheet list stays empty, the pairs come back.
TEST_F(Importazione, AnUnreadableWorkbookInTheSettingsIsNamedAndItsPairsKept) {
    data.writeText("vecchio.xls", {"non è un foglio"});
    const std::string libro = files::PathFor("vecchio.xls").string();
    Impostazioni(libro, "Clienti", Coppie);
    Apri([](ImportaCliXLS& w) {
            EXPECT_EQ(w.Combo1->ListCount(), 0);
            EXPECT_EQ(Voci(w.List1(1)), Coppie);
            w.close();
        },
        [&] {
            ui.expectMsgBox("Impossibile leggere il file " + libro + "!\r\n" + NonUnLibro, Titolo, forms::vbOK,
                            forms::vbExclamation);
        });
}

TEST_F(Importazione, PairsAreMadeReplacedAndRemoved) {
    Apri([&](ImportaCliXLS& w) {
        ui.expectMsgBox("Deve essere indicata la lettera della colonna da abbinare!", "Dati mancanti", forms::vbOK,
                        forms::vbExclamation);
        // Nothing has been typed in Text2 yet, so Ok has no column to pair and only gives the
        // message queued above. Each expected box is queued before the click that raises it.
        w.T(3).click();
        ui.expectMsgBox("Deve essere selezionata la riga da cancellare!", "Dati mancanti", forms::vbOK,
                        forms::vbExclamation);
        // Canc on an empty pair list gives its own message and removes nothing.
        w.T(4).click();

        // Makes one pair as a user would: pick the field, type the column, press Enter, press Ok.
        // A field missing from the list would leave the selection unmoved.
        auto abbina = [&](const char* campo, const char* colonna) {
            for (int i = 0; i < w.List1(0).ListCount(); ++i)
                if (w.List1(0).List(i) == campo) w.List1(0).select(i);
            // Choosing a field sends the focus to the column entry, so the letters can be typed
            // straight away.
            EXPECT_EQ(w.ActiveControl(), &w.Text2(0));
            // The carriage return is the Enter key: it moves the focus on to Ok but does not press
            // it, so the click below is still needed.
            w.Text2->type(std::string(colonna) + "\r");
            EXPECT_EQ(w.ActiveControl(), &w.T(3));
            w.T(3).click();
        };
        abbina("CognomeNome", " a ");
        abbina("Email", "b");
        abbina("CognomeNome", "c");  // replaces the field's pair
        // A field has one pair at most. The second CognomeNome takes the place of the first
        // instead of going to the end, and the letters typed small are kept as capitals: "c" gives
        // "CognomeNome,C", still ahead of "Email,B".
        EXPECT_EQ(Voci(w.List1(1)), (std::vector<std::string>{"CognomeNome,C", "Email,B"}));

        // A click on a pair puts its column back and selects its field.
        w.List1(1).select(1);
        // Both halves of "Email,B" go back to where they were entered, which is what lets a pair
        // be corrected with Ok or taken away with Canc.
        EXPECT_EQ(w.Text2->Text(), "B");
        EXPECT_EQ(w.List1(0).Text(), "Email");
        // Canc goes by the line that the selected field and the typed column make together, not by
        // the line highlighted in the pair list. With Z typed it looks for "Email,Z" while
        // "Email,B" is the one highlighted.
        w.Text2->SetText("Z");
        w.T(4).click();  // no line "Email,Z": nothing removed
        EXPECT_EQ(w.List1(1).ListCount(), 2);
        // Selecting the pair again fills in CognomeNome and C, so the line Canc looks for now
        // exists and is removed.
        w.List1(1).select(0);
        w.T(4).click();
        EXPECT_EQ(Voci(w.List1(1)), std::vector<std::string>{"Email,B"});

        // Ok with no field selected makes a line without a field.
        w.List1(0).SetListIndex(-1);
        // With no field selected the part before the comma is empty, and the line is accepted as
        // ",D". On import such a line ends the pairs that are used.
        w.Text2->SetText("D");
        w.T(3).click();
        EXPECT_EQ(Voci(w.List1(1)), (std::vector<std::string>{"Email,B", ",D"}));
        w.T(2).click();
    });
}

// Two saves are made and the file is read once at the end, so what is checked is the second save,
// which must have replaced the first entirely.
TEST_F(Importazione, SettingsAreSavedWhole) {
    testsupport::ScriviXls(files::PathFor("clienti.xls"), Anagrafiche());
    const std::string libro = files::PathFor("clienti.xls").string();
    Impostazioni(libro, "Clienti", {"CognomeNome,A", "Email,B"});
    Apri([&](ImportaCliXLS& w) {
        // Selecting the pair also selects its field, so typing K and pressing Ok changes the
        // column of CognomeNome and leaves Email as it was.
        w.List1(1).select(0);
        w.Text2->SetText("K");
        w.T(3).click();
        ui.expectMsgBox("Impostazioni salvate!", Titolo, forms::vbOK, forms::SenzaIcona);
        w.T(5).click();
        // Takes away the choice of sheet before the second save. Saving is still allowed: only the
        // import insists on a sheet.
        w.Combo1->SetListIndex(-1);
        ui.expectMsgBox("Impostazioni salvate!", Titolo, forms::vbOK, forms::SenzaIcona);
        w.T(5).click();
        w.close();
    });
    // The order is fixed: the path, the sheet, then one pair a line. With no sheet chosen the
    // second line is written empty, not left out; otherwise the first pair would be read back as
    // the sheet.
    EXPECT_EQ(*files::ReadLines("ImportaCliXLS.txt"), (std::vector<std::string>{libro, "", "CognomeNome,K", "Email,B"}));
}

TEST_F(Importazione, BrowsingListsTheChosenWorkbooksSheets) {
    testsupport::ScriviXls(files::PathFor("nuovo.xls"), {{"Uno", {{"a"}}}, {"Due", {{"b"}}}});
    Apri([&](ImportaCliXLS& w) {
        // No value stands for a file dialog the user cancels; the path must stay as it was, here
        // empty.
        ui.expectFileDialog(std::nullopt);
        w.T(0).click();
        EXPECT_EQ(w.Text1(0).Text(), "");
        ui.expectFileDialog(files::PathFor("nuovo.xls").string());
        w.T(0).click();
        EXPECT_EQ(ui.lastFileDialog().filter, "Microsoft Excel|*.xls;*.xlsx");
        EXPECT_EQ(w.Text1(0).Text(), files::PathFor("nuovo.xls").string());
        EXPECT_EQ(Voci(*w.Combo1), (std::vector<std::string>{"Uno", "Due"}));
        // A chosen file that is no workbook is named, and lists no sheet.
        data.writeText("finto.xls", {"Nome;Email"});
        ui.expectFileDialog(files::PathFor("finto.xls").string());
        ui.expectMsgBox("Impossibile leggere il file " + files::PathFor("finto.xls").string() + "!\r\n" + NonUnLibro,
                        Titolo, forms::vbOK, forms::vbExclamation);
        w.T(0).click();
        // The two sheets of nuovo.xls are gone from the list: a failed choice must not leave the
        // sheets of the earlier workbook on offer beside the new path.
        EXPECT_EQ(w.Combo1->ListCount(), 0);
        w.close();
    });
}

// One kind of workbook: the file name to use and the function that writes it. The two writers have
// the same signature, so a plain function pointer is enough.
struct Formato {
    const char* file;
    void (*scrivi)(const std::filesystem::path&, const std::vector<FoglioProva>&);
};

// Adds the format as a parameter to the shared fixture, so each TEST_P of this class runs once on
// an .xls and once on an .xlsx.
class ImportazioneLibri : public Importazione, public ::testing::WithParamInterface<Formato> {};

// The whole path of an import: the counter starts at 120, four of the six names are new, so the
// codes run from 121 to 124 and the counter ends at 124.
TEST_P(ImportazioneLibri, NewCustomersGetCodesFromTheCounter) {
    Contatore(120);
    Cliente(5, "ROSSI MARIO", "rossi@mail.it");
    GetParam().scrivi(files::PathFor(GetParam().file), Anagrafiche());
    Impostazioni(files::PathFor(GetParam().file).string(), "Clienti", Coppie);
    Apri([&](ImportaCliXLS& w) {
        ui.expectMsgBox("Importazione terminata! Schede acquisite n. 4", TitoloImportazione, forms::vbOK,
                        forms::SenzaIcona);
        w.T(1).click();
        EXPECT_FALSE(w.WasUnloaded());  // the dialog stays open
        w.T(2).click();
    });
    EXPECT_EQ(ContatoreClienti(), 124);
    auto righe = Clienti();
    ASSERT_EQ(righe.size(), 5u);
    EXPECT_EQ(righe[0]["Indirizzo"].AsString(), "VIA VECCHIA");  // the registered card is left alone
    // What a stored card should hold, in the form the import gives it, which is not the form the
    // sheet has.
    struct Atteso {
        long codice;
        const char* nome;
        const char* mail;
        const char* indirizzo;
    };
    // Names and addresses are stored in capitals and e-mails in small letters, an apostrophe
    // becomes an acute accent, and an empty text becomes one blank. The codes have no gap: the
    // rows left out, 5 and 7, use up no number.
    const Atteso attesi[] = {{121, "O´NEILL SEAN", "sean@mail.ie", "VIA ROMA 1"},
                             {122, "BIANCHI ANNA", " ", "CORSO ITALIA"},
                             {123, "VERDI LUCA", " ", " "},
                             {124, "NERI ADA", "ada@x.it", "VIALE"}};
    for (size_t i = 0; i < 4; ++i) {
        // The offset passes over the card registered beforehand, which has code 5 and comes first.
        auto& r = righe[i + 1];
        SCOPED_TRACE(attesi[i].nome);
        EXPECT_EQ(r["NumeroHotel"].AsLong(), 1);
        EXPECT_EQ(r["Codice"].AsLong(), attesi[i].codice);
        EXPECT_EQ(r["CognomeNome"].AsString(), attesi[i].nome);
        EXPECT_EQ(r["Email"].AsString(), attesi[i].mail);
        EXPECT_EQ(r["Indirizzo"].AsString(), attesi[i].indirizzo);
        EXPECT_EQ(r["Localita"].AsString(), " ");  // no pair: a blank
        EXPECT_EQ(r["AgenziaAbituale"].AsLong(), 0);
    }
    // Row 4 is the one with every cell filled: a number stays a number, and the date written
    // 15/03/1980 is stored as year, month and day.
    EXPECT_EQ(righe[1]["Prezzo"].AsDouble(), 85.5);
    EXPECT_EQ(righe[1]["DataNascita"].AsString(), "19800315");
    EXPECT_EQ(righe[1]["DittaAbituale"].AsLong(), 12);
    // BIANCHI ANNA's row ends at the third column. Cells that are not there count as empty: a
    // blank for the date, zero for the price.
    EXPECT_EQ(righe[2]["DataNascita"].AsString(), " ");
    EXPECT_EQ(righe[2]["Prezzo"].AsDouble(), 0);

    // Importing again finds every customer registered: the counter stays.
    Apri([&](ImportaCliXLS& w) {
        // None is new only because the sheet's values are compared in their stored form: "O'Neill
        // Sean" has to match the accented capitals in the register, and Bianchi's empty e-mail the
        // single blank.
        ui.expectMsgBox("Importazione terminata! Schede acquisite n. 0", TitoloImportazione, forms::vbOK,
                        forms::SenzaIcona);
        w.T(1).click();
        w.T(2).click();
    });
    EXPECT_EQ(ContatoreClienti(), 124);
    EXPECT_EQ(Clienti().size(), 5u);
}

// The last argument names the two runs by position, so it must follow the order of the values. The
// file names cannot serve, since a test name may not contain a dot.
INSTANTIATE_TEST_SUITE_P(Formati, ImportazioneLibri,
                         ::testing::Values(Formato{"clienti.xls", testsupport::ScriviXls},
                                           Formato{"clienti.xlsx", testsupport::ScriviXlsx}),
                         [](const auto& i) { return i.index == 0 ? std::string("xls") : std::string("xlsx"); });

// The import reads the workbook again from the disk instead of relying on what was read when the
// dialog opened; otherwise the spoilt file would go unnoticed here.
TEST_F(Importazione, AnUnreadableWorkbookIsNamedAndNothingImported) {
    Contatore(120);
    testsupport::ScriviXls(files::PathFor("clienti.xls"), Anagrafiche());
    Impostazioni(files::PathFor("clienti.xls").string(), "Clienti", Coppie);
    Apri([&](ImportaCliXLS& w) {
        // Another program spoils the workbook after it was listed.
        data.writeText("clienti.xls", {"non è un foglio"});
        // The same reason as on opening, but in the words of the import: all on one line, under
        // the import's title, ending with the statement that nothing was imported.
        ui.expectMsgBox("Impossibile leggere il file " + files::PathFor("clienti.xls").string() + "! " + NonUnLibro +
                            " Nessuna scheda importata.",
                        TitoloImportazione, forms::vbOK, forms::vbExclamation);
        w.T(1).click();
        w.T(2).click();
    });
    EXPECT_TRUE(Clienti().empty());
    // No code may be drawn before the workbook has been read, or a failed import would leave a gap
    // after 120.
    EXPECT_EQ(ContatoreClienti(), 120);
}

// Letters the program lacks are stored as their nearest ones, the cells
// where a character had none are named; a date cell with its hour is the date.
TEST_F(Importazione, ForeignLettersAreBroughtNearAndLossesNamed) {
    Contatore(0);
    // The date cell is day 27552, which is 7 June 1975, plus 0.4375 of a day, which is 10:30; only
    // the day is to be stored.
    testsupport::ScriviXls(files::PathFor("c.xls"),
                           {{"F",
                             {{CellaProva::Utf8(u8"Łukasz Wąs"), "lw@x.pl", CellaProva::Utf8(u8"ulica Żółta"),
                               CellaProva::Data(27552.4375)},
                              {"Papadopoulos", "", CellaProva::Utf8(u8"Οδός Αθηνάς")}}}});
    Impostazioni(files::PathFor("c.xls").string(), "F", {"CognomeNome,A", "Email,B", "Indirizzo,C", "DataNascita,D"});
    Apri([&](ImportaCliXLS& w) {
        // Only C2 is named. A1 and C1 are changed as well, but each of their letters has a near
        // one, such as L for the barred L, so nothing in them is lost. The warning does not stop
        // the import: both cards are counted.
        ui.expectMsgBox("Alcuni caratteri non esistono nel programma e sono stati sostituiti da \"?\" nelle celle: C2.",
                        TitoloImportazione, forms::vbOK, forms::vbExclamation);
        ui.expectMsgBox("Importazione terminata! Schede acquisite n. 2", TitoloImportazione, forms::vbOK,
                        forms::SenzaIcona);
        w.T(1).click();
        w.T(2).click();
    });
    auto righe = Clienti();
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0]["CognomeNome"].AsString(), "LUKASZ WAS");
    EXPECT_EQ(righe[0]["Indirizzo"].AsString(), "ULICA ZÓLTA");
    EXPECT_EQ(righe[0]["DataNascita"].AsString(), "19750607");
    // One question mark for each Greek letter, with the space kept: four and six.
    EXPECT_EQ(righe[1]["Indirizzo"].AsString(), "???? ??????");
}

// Every row of the sheet is read, from the first filled name cell down to
// the first empty one, however far down the sheet: names from row 32.760
// past row 32.767, a sheet whose first name is in row 40.000, and one with
// no name at all down to its last row (a cell of another column there),
// which is said and imports nothing. The closing box counts every card.
TEST_P(ImportazioneLibri, EveryRowIsReadHoweverFarDown) {
    // Expected cards: 32760 to 32800 gives 41, 40000 to 40004 gives 5, and the last case gives
    // none. The first case crosses 32767, the largest signed 16-bit number.
    const struct {
        int primo, ultimo;  // the rows of the names; 0 none
        int finoA;          // the sheet's last row
    } casi[] = {{32760, 32800, 32800}, {40000, 40004, 40010}, {0, 0, 40000}};
    Contatore(0);
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.primo) + "-" + std::to_string(c.ultimo));
        // The register is not emptied between the cases, so each is measured by what it adds. The
        // row number is part of every name and the ranges do not overlap, so no case finds its
        // customers already there.
        const size_t prima = Clienti().size();
        const long contatore = ContatoreClienti();
        // Row n is at index n - 1, and the text in the third column of the last row makes the
        // sheet reach finoA. In the first case that row is also the last name, 32800, so the loop
        // below writes over it; the order of the two steps matters.
        std::vector<std::vector<CellaProva>> righe(size_t(c.finoA));
        righe.back() = {"", "", "fine"};
        // The test on primo keeps the loop out of the case without names: starting from 0, it
        // would run once and index the vector at -1 turned into a huge unsigned number.
        for (int r = c.primo; c.primo && r <= c.ultimo; ++r)
            righe[size_t(r - 1)] = {"Cliente " + std::to_string(r), "c" + std::to_string(r) + "@x.it"};
        GetParam().scrivi(files::PathFor(GetParam().file), {{"Clienti", righe}});
        Impostazioni(files::PathFor(GetParam().file).string(), "Clienti", {"CognomeNome,A", "Email,B"});
        // Without the condition, the case with no names would give 0 - 0 + 1 and expect one card.
        const int attese = c.primo ? c.ultimo - c.primo + 1 : 0;
        Apri([&](ImportaCliXLS& w) {
            if (attese)
                ui.expectMsgBox("Importazione terminata! Schede acquisite n. " + std::to_string(attese),
                                TitoloImportazione, forms::vbOK, forms::SenzaIcona);
            else
                ui.expectMsgBox("Il foglio Clienti del file " + w.Text1(0).Text() +
                                    " non ha nomi nella colonna A! Nessuna scheda importata.",
                                TitoloImportazione, forms::vbOK, forms::vbExclamation);
            w.T(1).click();
            w.T(2).click();
        });
        const auto clienti = Clienti();
        ASSERT_EQ(clienti.size(), prima + size_t(attese));
        if (attese) {
            EXPECT_EQ(clienti.back().at("CognomeNome").AsString(), "CLIENTE " + std::to_string(c.ultimo));
        }
        // Holds for the empty sheet too: with no cards expected, the counter must be exactly where
        // it was.
        EXPECT_EQ(ContatoreClienti(), contatore + attese);
    }
}

// An .xls of a few KB whose worksheets declare every row and column a sheet
// can have: the window opens at once and names it with the reason; the
// same cards in a workbook declaring their own extent are offered.
TEST_F(Importazione, AnXlsDeclaringMoreCellsThanItHoldsIsNamedWithTheReason) {
    const std::string libro = files::PathFor("dichiarato.xls").string();
    std::vector<testsupport::FoglioProva> fogli;
    // The last two values are the declared rows and columns: 65536 times 256 is 16,777,216 cells a
    // sheet, and three sheets make the 50.331.648 of the message, although each holds a single
    // name.
    for (int i = 1; i <= 3; ++i) fogli.push_back({"F" + std::to_string(i), {{"ROSSI MARIO"}}, 65536, 256});
    testsupport::ScriviXls(libro, fogli);
    Impostazioni(libro, "F1", {"CognomeNome,A"});
    Apri([](ImportaCliXLS& w) {
            EXPECT_EQ(w.Combo1->ListCount(), 0);
            w.close();
        },
        [&] {
            // The message gives the exact size of the file, so this text depends on how the test
            // writer lays out its bytes and changes if that does.
            ui.expectMsgBox("Impossibile leggere il file " + libro +
                                "!\r\nI fogli del file dichiarano 50.331.648 celle, più di quante un file di 5.632 "
                                "byte ne possa contenere.",
                            Titolo, forms::vbOK, forms::vbExclamation);
        });

    // Zero makes the writer declare the extent the sheet really has. The cards and the path are
    // unchanged, which shows that the declaration alone caused the refusal.
    for (auto& f : fogli) f.righeDichiarate = 0, f.colonneDichiarate = 0;
    testsupport::ScriviXls(libro, fogli);
    Apri([](ImportaCliXLS& w) {
        EXPECT_EQ(Voci(*w.Combo1), (std::vector<std::string>{"F1", "F2", "F3"}));
        w.close();
    });
}

// However the compound file lays out its workbook, the window meets the same
// bound on what the library reads: a small stream kept in normal sectors, or
// an entry marked as a storage, declaring three whole sheets is named with the
// reason as the window opens; a workbook whose mini stream begins with such a
// one, its entry pointing past it, offers the sheets its entry holds.
TEST_F(Importazione, AnXlsInAnyLayoutIsWeighedAsTheLibraryReadsIt) {
    using testsupport::libri_detail::Biff;
    using testsupport::libri_detail::Ole2Libero;
    const std::string libro = files::PathFor("dichiarato.xls").string();
    std::vector<FoglioProva> fogli;
    for (int i = 1; i <= 3; ++i) fogli.push_back({"F" + std::to_string(i), {{"ROSSI MARIO"}}, 65536, 256});
    // The two workbook streams on their own, before they are placed in a compound file: one
    // declaring three whole sheets, the other a single ordinary name.
    const std::string ostile = Biff(fogli), innocuo = Biff({{"Clienti", {{"ROSSI MARIO"}}}});
    Impostazioni(libro, "F1", {"CognomeNome,A"});
    // The number in each entry is its type in the compound file format, 2 for a stream and 1 for a
    // storage; the flag says whether the content goes into the mini stream. Here the same stream
    // is given first in normal sectors, then under an entry marked as a storage.
    for (const std::string& byte :
         {Ole2Libero({{"Workbook", 2, ostile, false}}), Ole2Libero({{"Workbook", 1, ostile, true}})}) {
        std::ofstream(libro, std::ios::binary | std::ios::trunc) << byte;
        Apri([](ImportaCliXLS& w) {
                EXPECT_EQ(w.Combo1->ListCount(), 0);
                w.close();
            },
            [&] {
                // A pattern and not a fixed text, because each layout gives a file of a different
                // size; the count of cells stays exact.
                ui.expectMsgBox(forms::TextMatch::Regex("Impossibile leggere il file .*dichiarato\\.xls!\r\n"
                                                        "I fogli del file dichiarano 50\\.331\\.648 celle, più di "
                                                        "quante un file di [0-9.]+ byte ne possa contenere\\."),
                                Titolo, forms::vbOK, forms::vbExclamation);
            });
    }

    // The oversized stream comes first in the mini stream under another name. Only a reader that
    // starts where the Workbook entry points finds "Clienti"; one that took the beginning would
    // weigh the wrong stream and refuse the file.
    std::ofstream(libro, std::ios::binary | std::ios::trunc)
        << Ole2Libero({{"Copia", 2, ostile, true}, {"Workbook", 2, innocuo, true}});
    Apri([](ImportaCliXLS& w) {
        EXPECT_EQ(Voci(*w.Combo1), (std::vector<std::string>{"Clienti"}));
        w.close();
    });
}

// Sheets without DIMENSIONS whose one cell lies in the last row and column,
// in each kind of record that holds a cell, on one worksheet entry or on
// eight (sharing one body or each on its own): only the cells stored are
// held, never the sheet they span. The window opens offering every sheet,
// with no box.
TEST_F(Importazione, AnXlsWithoutDimensionsIsReadByTheCellsItStores) {
    using namespace testsupport::libri_detail;
    const std::string libro = files::PathFor("lontana.xls").string();
    Impostazioni(libro, "F1", {"CognomeNome,A"});
    // Five kinds of cell record by three arrangements make fifteen workbooks. A single entry is
    // tried once only, since with one sheet there is no difference between a shared body and a
    // separate one.
    for (CellaLontana tipo : {CellaLontana::Number, CellaLontana::Rk, CellaLontana::LabelSst, CellaLontana::MulRk,
                              CellaLontana::BoolErr})
        for (const auto& [voci, unCorpo] : {std::pair{1, true}, std::pair{8, true}, std::pair{8, false}}) {
            SCOPED_TRACE(std::to_string(int(tipo)) + ": " + std::to_string(voci) + (unCorpo ? " su un corpo" : ""));
            std::ofstream(libro, std::ios::binary | std::ios::trunc)
                << Ole2Piccolo(BiffSenzaDimensioni(tipo, voci, unCorpo));
            Apri([&](ImportaCliXLS& w) {
                // Each entry counts as a sheet even when eight of them point to the same body.
                EXPECT_EQ(w.Combo1->ListCount(), voci);
                w.close();
            });
        }
}

// A shared string of 10 MB shown by 300 cells is held once: the workbook is
// read under the cap of the reading (300 copies would be 3 GB) and its
// customers imported.
TEST_F(Importazione, AStringSharedByManyCellsIsHeldOnceAndTheCustomersImported) {
    Contatore(0);
    std::vector<std::vector<CellaProva>> righe;
    for (int r = 1; r <= 300; ++r)
        righe.push_back({"CLIENTE " + std::to_string(r), "c" + std::to_string(r) + "@x.it", CellaProva::Condivisa()});
    const std::string libro = files::PathFor("condivisa.xlsx").string();
    // 10 << 20 is 10,485,760 characters. The long text is in column C, which no pair mentions, so
    // its weight falls on the reading of the workbook and not on the cards stored.
    testsupport::ScriviXlsxCondivisa(libro, {{"F", righe}}, std::string(10 << 20, 'x'));
    Impostazioni(libro, "F", {"CognomeNome,A", "Email,B"});
    Apri([&](ImportaCliXLS& w) {
        EXPECT_EQ(Voci(*w.Combo1), (std::vector<std::string>{"F"}));
        ui.expectMsgBox("Importazione terminata! Schede acquisite n. 300", TitoloImportazione, forms::vbOK,
                        forms::SenzaIcona);
        w.T(1).click();
        w.T(2).click();
    });
    const auto clienti = Clienti();
    ASSERT_EQ(clienti.size(), 300u);
    EXPECT_EQ(clienti[299].at("CognomeNome").AsString(), "CLIENTE 300");
    EXPECT_EQ(ContatoreClienti(), 300);
}

// A workbook of a few KB whose cells are opened and never closed: the dialog
// opens at once and names it with the parser's words; a worksheet spoilt the
// same way, chosen for the import, is named and nothing is imported.
TEST_F(Importazione, AWorkbookWithMalformedPartsIsNamedWithTheReason) {
    Contatore(40);
    std::string aperte = "<worksheet><sheetData><row r=\"1\">";
    for (int i = 0; i < 100; ++i) aperte += "<c r=\"A1\" t=\"inlineStr\"><is><t>ROSSI";
    const std::string wb = R"(<workbook xmlns:r="r"><sheets><sheet name="Buono" sheetId="1" r:id="rId1"/>)"
                           R"(<sheet name="Guasto" sheetId="2" r:id="rId2"/></sheets></workbook>)";
    const std::string rels = R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/>)"
                             R"(<Relationship Id="rId2" Target="worksheets/sheet2.xml"/></Relationships>)";
    const std::string buono =
        R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>ROSSI MARIO</t></is></c></row></sheetData></worksheet>)";
    // Writes a workbook whose second sheet is spoilt in each case; the argument decides whether
    // the first one is as well.
    const auto scrivi = [&](const char* nome, const std::string& primo) {
        const std::string byte = testsupport::libri_detail::Zip({{"xl/workbook.xml", wb},
                                                                 {"xl/_rels/workbook.xml.rels", rels},
                                                                 {"xl/worksheets/sheet1.xml", primo},
                                                                 {"xl/worksheets/sheet2.xml", aperte}});
        // Keeps the file small, under 8192 bytes, as the case needs. If this fails the lambda
        // returns before writing, and the test goes on without the file.
        ASSERT_LT(byte.size(), 8u << 10);
        std::ofstream(files::PathFor(nome), std::ios::binary) << byte;
    };

    scrivi("guasto.xlsx", aperte);
    const std::string guasto = files::PathFor("guasto.xlsx").string();
    Impostazioni(guasto, "Buono", Coppie);
    Apri([](ImportaCliXLS& w) {
            EXPECT_EQ(w.Combo1->ListCount(), 0);
            w.close();
        },
        [&] {
            ui.expectMsgBox("Impossibile leggere il file " + guasto +
                                "!\r\nLa parte xl/worksheets/sheet1.xml del file non è XML valido: no element found "
                                "(riga 1, colonna " + std::to_string(aperte.size() + 1) + ").",
                            Titolo, forms::vbOK, forms::vbExclamation);
        });

    // Now only the second sheet is spoilt, and it is the one the settings choose. The dialog still
    // opens with no box and lists both; the fault is met when the import reads the sheet.
    scrivi("clienti.xlsx", buono);
    const std::string libro = files::PathFor("clienti.xlsx").string();
    Impostazioni(libro, "Guasto", {"CognomeNome,A", "Email,B"});
    Apri([&](ImportaCliXLS& w) {
        EXPECT_EQ(Voci(*w.Combo1), (std::vector<std::string>{"Buono", "Guasto"}));
        ui.expectMsgBox("Impossibile leggere il foglio Guasto del file " + libro +
                            "! La parte xl/worksheets/sheet2.xml del file non è XML valido: no element found "
                            "(riga 1, colonna " + std::to_string(aperte.size() + 1) + "). Nessuna scheda importata.",
                        TitoloImportazione, forms::vbOK, forms::vbExclamation);
        w.T(1).click();
        w.T(2).click();
    });
    EXPECT_TRUE(Clienti().empty());
    EXPECT_EQ(ContatoreClienti(), 40);
}

// Cards stored before the bad value stay: the import stops, it does not undo. Row 3 would be valid
// but is never reached.
TEST_F(Importazione, AValueAFieldCannotTakeStopsTheImportThere) {
    Contatore(0);
    testsupport::ScriviXlsx(files::PathFor("c.xlsx"),
                            {{"F", {{"UNO", "1@x.it", "3"}, {"DUE", "2@x.it", "tre"}, {"TRE", "3@x.it", "4"}}}});
    Impostazioni(files::PathFor("c.xlsx").string(), "F", {"CognomeNome,A", "Email,B", "DittaAbituale,C"});
    Apri([&](ImportaCliXLS& w) {
        // The value is quoted in capitals, "TRE" for the sheet's "tre", because it has already
        // been changed when the field refuses it. The closing box still follows, counting the one
        // card made.
        ui.expectMsgBox("Riga 2: il valore \"TRE\" non è valido per il campo DittaAbituale. Importazione interrotta.",
                        TitoloImportazione, forms::vbOK, forms::vbExclamation);
        ui.expectMsgBox("Importazione terminata! Schede acquisite n. 1", TitoloImportazione, forms::vbOK,
                        forms::SenzaIcona);
        w.T(1).click();
        w.T(2).click();
    });
    auto righe = Clienti();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["Codice"].AsLong(), 1);
    // The refused row uses up no code: the counter stands at the 1 given to the first card.
    EXPECT_EQ(ContatoreClienti(), 1);
}

TEST_F(Importazione, IncompleteOrBrokenPairsAreRefusedBeforeAnythingIsRead) {
    testsupport::ScriviXlsx(files::PathFor("c.xlsx"), {{"F", {{"UNO", "1@x.it"}}}});
    const std::string libro = files::PathFor("c.xlsx").string();
    // Two valid pairs and 199 more make 201, one above the 200 of MassimoAbbinamenti.
    std::vector<std::string> troppe{"CognomeNome,A", "Email,B"};
    for (int i = 0; i < 199; ++i) troppe.push_back("Indirizzo,C");
    // Each case breaks one rule and is otherwise complete, so the message shows which check
    // answered. "Indirizzo" with no comma is read as a field with an empty column, and "A1" is
    // refused because a column is given by letters alone.
    const struct {
        std::string foglio;
        std::vector<std::string> coppie;
        const char* messaggio;
        const char* titolo;
    } casi[] = {
        {"F", {"CognomeNome,A"}, "Devono essere abbinate le colonne di CognomeNome e di Email!", "Dati mancanti"},
        {"", {"CognomeNome,A", "Email,B"}, "Devono essere indicati il file e il foglio da importare!", "Dati mancanti"},
        {"F", troppe, "Sono ammessi al massimo 200 abbinamenti!", "Dati mancanti"},
        {"F", {"CognomeNome,A", "Email,B", "Campo; DROP,C"}, "Il campo Campo; DROP non esiste nell'archivio clienti!",
         TitoloImportazione},
        {"F", {"CognomeNome,A", "Email,B", "Indirizzo"}, "La colonna \"\" abbinata a Indirizzo non è valida!",
         TitoloImportazione},
        {"F", {"CognomeNome,A1", "Email,B"}, "La colonna \"A1\" abbinata a CognomeNome non è valida!", TitoloImportazione},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.messaggio);
        Impostazioni(libro, c.foglio, c.coppie);
        Apri([&](ImportaCliXLS& w) {
            ui.expectMsgBox(c.messaggio, c.titolo, forms::vbOK, forms::vbExclamation);
            w.T(1).click();
            w.T(2).click();
        });
    }
    // One check serves for all the cases: the sheet holds a customer who could be imported, so any
    // case that got through would have left a card.
    EXPECT_TRUE(Clienti().empty());
}

TEST_F(Importazione, PairsAfterALineWithoutAFieldAreNotUsed) {
    testsupport::ScriviXlsx(files::PathFor("c.xlsx"), {{"F", {{"UNO", "1@x.it", "via a", "roma"}}}});
    // The Email pair satisfies the check that both required fields are paired, even though it
    // comes after the line without a field and its column is then not read.
    Impostazioni(files::PathFor("c.xlsx").string(), "F",
                 {"CognomeNome,A", "Codice,D", "NumeroHotel,C", "Indirizzo,C", ",X", "Localita,D", "Email,B"});
    Apri([&](ImportaCliXLS& w) {
        ui.expectMsgBox("Importazione terminata! Schede acquisite n. 1", TitoloImportazione, forms::vbOK,
                        forms::SenzaIcona);
        w.T(1).click();
        w.T(2).click();
    });
    auto righe = Clienti();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["Indirizzo"].AsString(), "VIA A");
    EXPECT_EQ(righe[0]["Localita"].AsString(), " ");
    EXPECT_EQ(righe[0]["Email"].AsString(), " ");  // its pair comes after the line without a field
    // The code and the hotel number are given by the program. Their pairs point to "roma" and "via
    // a", which are not numbers, yet no value is refused: the two pairs are passed over.
    EXPECT_EQ(righe[0]["Codice"].AsLong(), 1);
    EXPECT_EQ(righe[0]["NumeroHotel"].AsLong(), 1);
}

}  // namespace
