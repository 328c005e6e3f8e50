// The listing dialog driven as a user works it: criteria, saved filter,
// preview, print and the missing definition.
#include "printing/Stampa.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "core/globals.h"
#include "platform/db/schema.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "printing/Anteprima.h"
#include "printing/aperture.h"
#include "printing/file_stampa.h"
#include "testsupport/riavvio.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// The listing dialog on a server that restarts under it: a server's alone, so they run with the
// data folders on the test server (and are skipped on SQLite).
RIVIZIV_SERVER_TESTS("RiavvioServer*");

using namespace printing;

namespace {

using namespace db;
const TableDecl OspitiProva{Table{"StampaProva.mdb", "Ospiti",
                                  {{"NumeroHotel", Integer}, {"Codice", Long}, {"Cognome", Text(40)}, {"DataArrivo", Text(8)}},
                                  PrimaryKey{}, {}}};
const TableDecl CittaProva{Table{"StampaProva.mdb", "Citta",
                                 {{"NumeroHotel", Integer}, {"Sigla", Text(4)}, {"Nome", Text(30)}}, PrimaryKey{}, {}}};

constexpr forms::Color Giallo = 0x80FFFF;

class ListingDialog : public ::testing::Test {
protected:
    ListingDialog() : prima_(files::CurrentWorkstation()) {
        files::SetWorkstation({3, 0, ""});
        files::SetFixedNow(files::DateTime{2026, 1, 15, 9, 5, 0});
        core::G().NumeroHotel = 1;
        core::G().CodiceAssistenza = "";
        core::G().NomeStampa = "Ospiti";
        data.writeText("Ospiti.stp", {"0,Elenco Ospiti,StampaProva.mdb,Ospiti,", "1,Cod,,,Codice,4,N,S,",
                                      "2,Cognome,,,Cognome,12,N,S,", "3,Arrivo,,,DataArrivo,10,N,S,"});
        // The first printer writes into the workstation print file, which the tests read.
        data.add("Stampanti.mdb", "Stampanti",
                 {{"Numero", 1}, {"NumeroHotel", 1}, {"Destinazione", "Laser"}, {"Linea", "FD3"}});
        data.add("Stampanti.mdb", "Stampanti", {{"Numero", 0}, {"NumeroHotel", 1}, {"Destinazione", "Nascosta"}});
        data.add("Stampanti.mdb", "Stampanti", {{"Numero", 2}, {"NumeroHotel", 1}, {"Destinazione", "Aghi"}});
        ospite(1, 1, "ROSSI", "20260110");
        ospite(1, 2, "BIANCHI", "20260201");
        ospite(2, 3, "ROSSI", "20260110");  // another hotel
        ospite(1, 4, "ROSSINI", "20260301");
    }
    ~ListingDialog() override {
        files::SetFixedNow(std::nullopt);
        files::SetWorkstation(prima_);
        for (auto* p : {&core::G().Param1, &core::G().Param2}) p->clear();
    }
    void ospite(int hotel, int codice, const char* cognome, const char* arrivo) {
        data.add("StampaProva.mdb", "Ospiti",
                 {{"NumeroHotel", hotel}, {"Codice", codice}, {"Cognome", cognome}, {"DataArrivo", arrivo}});
    }
    static int Voce(const forms::Control& c, const std::string& testo) {
        for (int k = 0; k < c.ListCount(); ++k)
            if (c.List(k) == testo) return k;
        ADD_FAILURE() << "no item " << testo;
        return 0;
    }
    // The codes of the rows listed in the print file (the lines framed by "|" after the heading).
    static std::vector<std::string> Codici() {
        std::vector<std::string> v;
        const auto righe = LeggiFileStampa();
        if (!righe) return v;
        for (size_t i = 5; i + 4 < righe->size(); ++i) v.push_back(text::Trim(text::Mid((*righe)[i], 2, 4)));
        return v;
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;

private:
    files::Workstation prima_;
};

}  // namespace

TEST_F(ListingDialog, OffersTheTableFieldsOperatorsAndPrinters) {
    auto& s = ui.start<Stampa>();
    EXPECT_EQ(s.Caption(), "Stampa - Ospiti");
    for (int i : {0, 7, 8}) {
        ASSERT_EQ(s.Combo1(i).ListCount(), 4);
        EXPECT_EQ(s.Combo1(i).Text(), "NumeroHotel");
    }
    EXPECT_EQ(s.Combo1(9).ListCount(), 2);
    EXPECT_EQ(s.Combo1(9).Text(), "Laser");
    EXPECT_EQ(s.Combo2(3).ListCount(), 8);
    EXPECT_EQ(s.Combo2(3).Text(), " uguale a ");
    EXPECT_EQ(s.Opt(0).Value(), 1);
}

TEST_F(ListingDialog, PreviewListsTheChosenRowsInThePrintFile) {
    auto& s = ui.start<Stampa>();
    s.Combo1(0).select(Voce(s.Combo1(0), "Cognome"));
    s.Combo2(0).select(OperatoreInclude);
    s.Text1(0).type("rossi\r");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(1));
    s.Combo1(8).select(Voce(s.Combo1(8), "Codice"));
    ui.expectDialog("Anteprima", [](forms::Form& f) {
        EXPECT_NE(static_cast<Anteprima&>(f).Text1->Text().find("ROSSINI"), std::string::npos);
        static_cast<Anteprima&>(f).Tasto(0).click();
    });
    s.Tasto(2).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Codici(), (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(s.Text1(0).Text(), "ROSSI");
    EXPECT_EQ(LeggiFileStampa()->back(), "\f");
}

TEST_F(ListingDialog, DateRowIsCompletedOnEnterAndTheLastRowGoesToPrint) {
    auto& s = ui.start<Stampa>();
    s.Combo1(2).select(Voce(s.Combo1(2), "DataArrivo"));
    s.Combo2(2).select(4);
    s.Text1(2).type("010226\r");
    EXPECT_EQ(s.Text1(2).Text(), "01/02/2026");
    s.Combo1(3).select(Voce(s.Combo1(3), "DataArrivo"));
    s.Combo2(3).select(OperatoreInclude);
    s.Text1(3).type("0102\r");
    EXPECT_EQ(s.Text1(3).Text(), "0102");
    s.Text1(7).type("\r");
    EXPECT_EQ(s.ActiveControl(), &s.Tasto(0));
}

TEST_F(ListingDialog, SavedFilterSetsItsRowsWithThePlaceholderValues) {
    data.writeText("Ospiti.fil", {"Compresso = N", "In Ordine di Codice", "NumeroHotel = Param1", "Cognome <> Param2",
                                  "Codice LIKE 9"});
    core::G().Param1 = "1";
    core::G().Param2 = "BIANCHI";
    auto& s = ui.start<Stampa>();
    EXPECT_EQ(s.Opt(1).Value(), 1);
    EXPECT_EQ(s.Combo1(8).Text(), "Codice");
    EXPECT_EQ(s.Text1(0).Text(), "1");
    EXPECT_EQ(s.Combo2(1).Text(), " diverso da ");
    EXPECT_EQ(s.Text1(1).Text(), "BIANCHI");
    EXPECT_EQ(s.Combo1(1).BackColor(), Giallo);
    EXPECT_EQ(s.Text1(1).BackColor(), Giallo);
    // An unknown code sets the field and value, not the operator.
    EXPECT_EQ(s.Combo1(2).Text(), "Codice");
    EXPECT_EQ(s.Combo2(2).Text(), " uguale a ");
    EXPECT_NE(s.Combo2(2).BackColor(), Giallo);
    s.Text1(2).type("\b");  // the row on Codice 9 would list nothing
    s.Tasto(0).click();
    EXPECT_EQ(Codici(), (std::vector<std::string>{"1", "4"}));
    // A value that came from a placeholder is saved as the placeholder, so
    // that the listing opens for its next owner with that one's value.
    ui.expectMsgBox("Sicuro?", "Salva Filtro", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    s.Tasto(3).click();
    EXPECT_EQ(files::ReadLines("Ospiti.fil"), (std::vector<std::string>{"Compresso = N", "In Ordine di Codice",
                                                                      "NumeroHotel = Param1", "Cognome <> Param2"}));
    ui.expectMsgBox("Sicuro?", "Salva Filtro", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    s.Text1(0).type("2");
    s.Tasto(3).click();
    EXPECT_EQ(files::ReadLines("Ospiti.fil")->at(2), "NumeroHotel = Param1");
    // A value the clerk typed over is the clerk's: it is saved as typed.
    ui.expectMsgBox("Sicuro?", "Salva Filtro", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    s.Tasto(3).click();
    EXPECT_EQ(files::ReadLines("Ospiti.fil"), (std::vector<std::string>{"Compresso = N", "In Ordine di Codice",
                                                                      "NumeroHotel = " + s.Text1(0).Text(),
                                                                      "Cognome <> Param2"}));
    s.Tasto(1).click();
    ui.verifyAllExpectationsMet();

    // Opened for another owner, the saved filter shows that one's value.
    core::G().Param2 = "VERDI";
    auto& t = ui.start<Stampa>();
    EXPECT_EQ(t.Text1(1).Text(), "VERDI");
    ui.verifyAllExpectationsMet();
}

// A row that shows its placeholder's value when the filter is saved is saved
// as the placeholder, whatever keys were pressed in it; a row showing
// another value is saved with it.
TEST_F(ListingDialog, ARowShowingItsPlaceholdersValueAtTheSaveKeepsThePlaceholder) {
    struct Caso {
        const char* nome;
        std::function<void(Stampa&)> tocca;
        std::string salvato;
    };
    // A key typed and taken back at the end of the text, where a click puts the caret.
    auto inFondo = [](forms::Control& c, std::string_view tasti) {
        c.SetFocus();
        c.SetSelStart(int(c.Text().size()));
        c.type(tasti);
    };
    const std::vector<Caso> casi{
        {"untouched", [](Stampa&) {}, "Param2"},
        {"a blank typed and deleted", [&](Stampa& s) { inFondo(s.Text1(1), " \b"); }, "Param2"},
        {"a letter typed and deleted", [&](Stampa& s) { inFondo(s.Text1(1), "X\b"); }, "Param2"},
        {"typed over, then the value typed again", [](Stampa& s) { s.Text1(1).type("VERDI\b\b\b\b\bBIANCHI"); },
         "Param2"},
        {"printed, untouched", [](Stampa& s) { s.Tasto(0).click(); }, "Param2"},
        {"another name typed", [](Stampa& s) { s.Text1(1).type("VERDI"); }, "VERDI"},
        {"emptied: the row is dropped", [](Stampa& s) { s.Text1(1).type("\b"); }, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        data.writeText("Ospiti.fil", {"Compresso = N", "In Ordine di Codice", "NumeroHotel = Param1", "Cognome <> Param2"});
        core::G().Param1 = "1";
        core::G().Param2 = "BIANCHI";
        auto& s = ui.start<Stampa>();
        ASSERT_EQ(s.Text1(1).Text(), "BIANCHI");
        c.tocca(s);
        ui.expectMsgBox("Sicuro?", "Salva Filtro", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        s.Tasto(3).click();
        const auto righe = files::ReadLines("Ospiti.fil");
        ASSERT_TRUE(righe && righe->size() >= 3);
        EXPECT_EQ((*righe)[2], "NumeroHotel = Param1");
        if (c.salvato.empty())
            EXPECT_EQ(righe->size(), 3u);
        else
            EXPECT_EQ(righe->size() > 3 ? (*righe)[3] : "", "Cognome <> " + c.salvato);
        s.Tasto(1).click();
        ui.verifyAllExpectationsMet();
    }
}

TEST_F(ListingDialog, NoCriterionIsRefusedAndNothingIsPrinted) {
    auto& s = ui.start<Stampa>();
    for (int tasto : {0, 2}) {
        ui.expectMsgBox("E' necessario definire un criterio di stampa!", "Mancano dati!", forms::vbOK, forms::SenzaIcona);
        s.Tasto(tasto).click();
    }
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(files::Exists(NomeFileStampa()));
}

TEST_F(ListingDialog, MarkerFilePrintsAtOnceAndCloses) {
    data.writeText("Ospiti.fil", {"Compresso = S", "In Ordine di Codice", "Cognome = ROSSI"});
    data.writeText("MCCnf.txt", {""});
    ui.expectDialog("Stampa");
    ApriStampa();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Codici(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(forms::App().IfLoaded<Stampa>(), nullptr);
}

TEST_F(ListingDialog, MissingDefinitionIsNamedAndTheDialogCloses) {
    core::G().NomeStampa = "Comuni";
    ui.expectDialog("Stampa");
    ui.expectMsgBox("Comuni.stp - Inesistente!", "File Mancante", forms::vbOK, forms::vbCritical);
    ApriStampa();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(forms::App().IfLoaded<Stampa>(), nullptr);
}

// A definition is written by hand: a table its first line names that the
// data folder does not know is told, with the file and the line, as the
// dialog opens, and the dialog closes instead of offering no fields.
TEST_F(ListingDialog, AnUnknownTableOfTheFirstLineIsNamedAndTheDialogCloses) {
    struct Caso {
        const char* riga1;
        const char* messaggio;
    };
    for (const Caso& c :
         {Caso{"0,Elenco,StampaProva.mdb,Ospite,", "Ospiti.stp - riga 1: tabella \"Ospite\" sconosciuta in StampaProva.mdb."},
          Caso{"0,Elenco,Prova.mdb,Ospiti,", "Ospiti.stp - riga 1: archivio \"Prova.mdb\" sconosciuto."},
          Caso{"0,Elenco,..\\StampaProva.mdb,Ospiti,", "Ospiti.stp - riga 1: archivio \"..\\StampaProva.mdb\" sconosciuto."}}) {
        SCOPED_TRACE(c.riga1);
        data.writeText("Ospiti.stp", {c.riga1, "1,Cod,,,Codice,4,N,S,"});
        ui.expectDialog("Stampa");
        ui.expectMsgBox(c.messaggio, "Definizione di stampa", forms::vbOK, forms::vbCritical);
        ApriStampa();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(forms::App().IfLoaded<Stampa>(), nullptr);
    }
}

// A column naming a field the data folder does not know would print blank:
// the print and the preview name the file, the line and the name instead,
// and put nothing out; once the file is mended the preview opens.
TEST_F(ListingDialog, AnUnknownNameOfAColumnIsNamedWithItsLineAndNothingIsPrinted) {
    const std::string testata = "0,Elenco Ospiti,StampaProva.mdb,Ospiti,";
    const std::string codice = "1,Cod,,,Codice,4,N,S,";
    struct Caso {
        std::vector<std::string> righe;
        std::string messaggio;
    };
    const Caso casi[] = {
        {{testata, codice, "2,Cognome,,,Cognme,12,N,S,"},
         "Ospiti.stp - riga 3: campo \"Cognme\" sconosciuto nella tabella Ospiti."},
        {{testata, "1,Importo,,,EUROCodici,8,S,S,"}, "Ospiti.stp - riga 2: campo \"Codici\" sconosciuto nella tabella Ospiti."},
        {{testata, codice, "2,Citta,StampaProva.mdb,Citta,Nome,12,N,S,Sigl,Cognome"},
         "Ospiti.stp - riga 3: campo \"Sigl\" sconosciuto nella tabella Citta."},
        {{testata, codice, "2,Citta,StampaProva.mdb,Citta,Nome,12,N,S,Sigla,Cogn"},
         "Ospiti.stp - riga 3: campo \"Cogn\" sconosciuto nella tabella Ospiti."},
        {{testata, "2,Citta,StampaProva.mdb,Citt,Nome,12,N,S,Sigla,Cognome"},
         "Ospiti.stp - riga 2: tabella \"Citt\" sconosciuta in StampaProva.mdb."},
        // The engine reads the table only when a comma follows it.
        {{"0,Elenco Ospiti,StampaProva.mdb,Ospiti", codice},
         "Ospiti.stp - riga 1: tabella \"\" sconosciuta in StampaProva.mdb."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.messaggio);
        data.writeText("Ospiti.stp", c.righe);
        auto& s = ui.start<Stampa>();
        s.Text1(0).type("1");  // NumeroHotel = 1
        for (int tasto : {0, 2}) {
            ui.expectMsgBox(c.messaggio, "Definizione di stampa", forms::vbOK, forms::vbExclamation);
            s.Tasto(tasto).click();
        }
        ui.verifyAllExpectationsMet();
        EXPECT_FALSE(files::Exists(NomeFileStampa()));
        s.Tasto(1).click();
    }
    data.writeText("Ospiti.stp", {testata, codice, "2,Citta,StampaProva.mdb,Citta,Nome,12,N,S,Sigla,Cognome",
                                  "3,Importo,,,EUROCodice,8,S,S,", "4,Arrivo,,,DataArrivo,10,N,S,", "5,Vuota,,,,3,N,S,"});
    auto& s = ui.start<Stampa>();
    s.Text1(0).type("1");
    ui.expectDialog("Anteprima", [](forms::Form& f) { static_cast<Anteprima&>(f).Tasto(0).click(); });
    s.Tasto(2).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Codici(), (std::vector<std::string>{"1", "2", "4"}));
}

TEST_F(ListingDialog, AFilterThatCannotBeWrittenIsNamed) {
    auto& s = ui.start<Stampa>();
    std::filesystem::create_directory(data.path() / "Ospiti.fil");  // cannot be written
    s.Text1(0).type("1");
    ui.expectMsgBox("Sicuro?", "Salva Filtro", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("Impossibile scrivere il file Ospiti.fil!", "Salva Filtro", forms::vbOK, forms::vbExclamation);
    s.Tasto(3).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(s.IsLoaded());
}

// A listing printed on a printer row whose target, once resolved, is the
// listing's own archive: refused by name, the archive left whole.
TEST_F(ListingDialog, PrinterRowThatNamesAnArchiveIsRefusedAndTheArchiveKept) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the listing's table is no file of the folder on the server";
    std::filesystem::create_symlink("StampaProva.mdb", data.path() / "lpt1.prn");
    data.add("Stampanti.mdb", "Stampanti",
             {{"Numero", 3}, {"NumeroHotel", 1}, {"Destinazione", "Archivio"}, {"Linea", ".\\StampaProva.mdb\\"}});
    data.add("Stampanti.mdb", "Stampanti",
             {{"Numero", 4}, {"NumeroHotel", 1}, {"Destinazione", "Collegata"}, {"Linea", "lpt1.prn"}});
    auto& s = ui.start<Stampa>();
    s.Combo1(0).select(Voce(s.Combo1(0), "Cognome"));
    s.Combo2(0).select(OperatoreInclude);
    s.Text1(0).type("rossi\r");
    for (const auto& [nome, linea] : {std::pair{"Archivio", ".\\StampaProva.mdb\\"}, std::pair{"Collegata", "lpt1.prn"}}) {
        s.Combo1(9).select(Voce(s.Combo1(9), nome));
        ui.expectMsgBox(std::string("La stampante ") + nome + " stampa su " + linea +
                            ", dove non si può stampare: sono ammessi solo una porta o una stampante, oppure un "
                            "file di stampa (.prn, .ps, .pdf, .csv, .doc) nella cartella dei dati o nella sua "
                            "cartella doc. Non è stato scritto nulla.",
                        "Stampa", forms::vbOK, forms::vbExclamation);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    EXPECT_EQ(data.count("StampaProva.mdb", "Ospiti"), 4);
    EXPECT_TRUE(std::filesystem::is_symlink(data.path() / "lpt1.prn"));
    EXPECT_FALSE(files::Exists(NomeFileStampa()));
}

// The server restarted while the dialog was open: the first preview after it
// meets the dropped connection, which is said in the dialog's own box, never
// put out as a listing without its hotel line; the next preview has it.
class RiavvioServerListato : public ListingDialog {
protected:
    void SetUp() override {
        if (TestServerBackend().empty()) GTEST_SKIP() << "a restart is a server's";
        data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", 1}, {"RagioneSociale", "HOTEL MARE"}});
    }
};

TEST_F(RiavvioServerListato, APreviewAfterARestartIsSaidAndTheNextHasTheHotelLine) {
    auto& s = ui.start<Stampa>();
    s.Combo1(0).select(Voce(s.Combo1(0), "Cognome"));
    s.Combo2(0).select(OperatoreInclude);
    s.Text1(0).type("rossi\r");
    RiavviaServerDiProva();

    ui.expectMsgBox(forms::MatchesRegex("Il collegamento al server dei dati indicato nel file ServerDati\\.txt si è "
                                        "interrotto[^\r\n]*\r\nIl server risponde di nuovo e il collegamento viene "
                                        "ripreso: l'operazione può essere ripetuta\\."),
                    "Stampa - Ospiti", forms::vbOK, forms::vbExclamation);
    s.Tasto(2).click();  // "Anteprima"
    ui.verifyAllExpectationsMet();

    ui.expectDialog("Anteprima", [](forms::Form& f) {
        EXPECT_NE(static_cast<Anteprima&>(f).Text1->Text().find("Hotel : HOTEL MARE"), std::string::npos);
        static_cast<Anteprima&>(f).Tasto(0).click();
    });
    s.Tasto(2).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Codici(), (std::vector<std::string>{"1", "4"}));
}
