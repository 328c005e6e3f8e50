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
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "platform/forms/headless.h"
#include "testsupport/libri_compressi.h"
#include "testsupport/libri_excel.h"
#include "testsupport/rifiuta.h"
#include "testsupport/test_data_folder.h"

using guests::ListaClientiPreno;

namespace {

const std::string CRLF = "\r\n";

class ListaClienti : public ::testing::Test {
protected:
    ListaClienti() {
        core::ResetGlobals();
        core::G().NumeroHotel = 1;
        core::G().NumeroPrenotazione = 30;
        files::SetWorkstation({2, 0, ""});
        data.writeText("opg2.txt", {"ANNA"});  // the operator a deletion identifies
    }
    ~ListaClienti() override {
        guests::ImpostaLettoreExcel(nullptr);
        core::ResetGlobals();
    }
    void Camera(const char* camera, int persone, const char* tipo = "DBL", int numero = 30) {
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", numero}, {"NumeroCamera", camera}, {"TipoCamera", tipo},
                  {"NumeroPersone", persone}, {"QuantitàCamere", 1}, {"DataArrivo", "20240601"}});
    }
    void Ospite(int n, const char* nome, const char* camera) {
        data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 30}, {"NumeroCliente", n}, {"NomeCliente", nome},
                  {"TipoCamera", "DBL"}, {"NumeroCamera", camera}});
    }
    void Luogo(int hotel, int tipo, const char* sigla, const char* descrizione, const char* provincia = " ") {
        data.add("Comuni.mdb", "CodiciVari",
                 {{"NumeroHotel", hotel}, {"Tipo", tipo}, {"Sigla", sigla}, {"Descrizione", descrizione},
                  {"Provincia", provincia}});
    }
    std::vector<std::map<std::string, db::Value>> Ospiti() {
        return data.rows("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", "NumeroPrenotazione = 30");
    }
    static void Invio(ListaClientiPreno& w, int i, const std::string& testo) {
        w.Text1(i).focus();
        w.Text1(i).SetText(testo);
        w.Text1(i).pressEnter();
    }
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(ListaClienti, EmptyListIsPrefilledFromTheBookedRooms) {
    Camera("102", 3);
    Camera("101", 2, "SGL");
    Camera("103", 0);
    Camera("101", 4, "SGL", 31);  // another booking
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    EXPECT_EQ(w.Caption(), "Lista Clienti su prenotazione n. 30");
    auto righe = Ospiti();
    ASSERT_EQ(righe.size(), 5u);
    const char* camere[] = {"101", "101", "102", "102", "102"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(righe[i]["NumeroCliente"].AsLong(), i + 1);
        EXPECT_EQ(righe[i]["NomeCliente"].AsString(), "CompoGrp(" + std::to_string(i + 1) + ")");
        EXPECT_EQ(righe[i]["NumeroCamera"].AsString(), camere[i]);
        EXPECT_EQ(righe[i]["Sesso"].AsString(), " ");
        EXPECT_TRUE(righe[i]["TipoDocumento"].IsNull());
    }
    EXPECT_EQ(w.List1->ListCount(), 5);
    EXPECT_EQ(w.List1->List(0).substr(0, 6), "     1");
    EXPECT_EQ(w.Text1(0).Text(), "");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(0));
}

TEST_F(ListaClienti, ProposesTheNumberAfterTheLastLine) {
    Ospite(7, "ROSSI", "101");
    Ospite(2, "BIANCHI", "101");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    EXPECT_EQ(w.Text1(0).Text(), "8");
    EXPECT_EQ(Ospiti().size(), 2u);  // no placeholders on a list with rows
}

TEST_F(ListaClienti, CrossCheckNamesEveryDiscrepancy) {
    Camera("101", 2);
    Camera("102", 1);
    Ospite(1, "A", "101");
    Ospite(2, "B", "201");
    Ospite(3, "C", "201");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    std::string m;
    EXPECT_EQ(w.CtrlCamPax(30, m), 0);
    EXPECT_EQ(m, "Lista assegnazione camere con discordanze:" + CRLF + CRLF + "Camera 102 non ha nomi assegnati!" + CRLF +
                     CRLF + CRLF + "Nomi assegnati a camere non presenti nella prenotazione:" + CRLF + CRLF +
                     "Camera 201 utilizzata nella rooming list non risulta assegnata alla prenotazione!" + CRLF +
                     "Camera 201 utilizzata nella rooming list non risulta assegnata alla prenotazione!" + CRLF + CRLF +
                     "continuo?");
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
    EXPECT_NE(m.find("Nomi assegnati a camere non presenti"), std::string::npos);
    w.Tasto(2).click();
    EXPECT_TRUE(w.WasUnloaded());
}

TEST_F(ListaClienti, EntryLookUpsCompleteAndMoveOn) {
    Ospite(1, "A", "101");
    Luogo(1, 3, "F205", "MILANO", "MI");
    Luogo(1, 0, "D", "GERMANIA");
    Luogo(1, 2, "MI", "MILANO");
    data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}});
    data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", 1}, {"Tipo", 5}, {"Sigla", "CI"}, {"Descrizione", "CARTA"}});
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    Invio(w, 0, "");  // number 0: nobody, the fields are emptied
    EXPECT_EQ(w.Text1(0).Text(), "0");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(3));
    Invio(w, 3, "999");
    EXPECT_EQ(w.Text1(3).Text(), "");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(3));
    Invio(w, 3, "101");
    EXPECT_EQ(w.Text1(2).Text(), "DBL");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(2));
    Invio(w, 8, "milano");
    EXPECT_EQ(w.Text1(4).Text(), "MI");
    EXPECT_EQ(w.Text1(5).Text(), "I");
    EXPECT_EQ(w.Text1(10).Text(), "I");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(4));
    Invio(w, 8, "germania");
    EXPECT_EQ(w.Text1(4).Text(), "");
    EXPECT_EQ(w.Text1(5).Text(), "D");
    EXPECT_EQ(w.Text1(10).Text(), "D");
    Invio(w, 7, "Milano");
    EXPECT_EQ(w.Text1(7).Text(), "MILANO MI I");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(11));
    Invio(w, 7, "germania");
    EXPECT_EQ(w.Text1(7).Text(), "GERMANIA D D");
    ui.expectMsgBox("Luogo di nascita non in archivio!", "Rooming list", forms::vbOK, forms::vbExclamation);
    Invio(w, 7, "l'aquila");
    EXPECT_EQ(w.Text1(7).Text(), " ");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(11));
    ui.expectMsgBox("Residenza non in archivio!", "Rooming list", forms::vbOK, forms::vbExclamation);
    Invio(w, 8, "atlantide");
    EXPECT_EQ(w.Text1(8).Text(), "ATLANTIDE");
    ui.expectMsgBox("Tipo di documento non in archivio!", "Rooming list", forms::vbOK, forms::vbExclamation);
    Invio(w, 11, "xx");
    EXPECT_EQ(w.Text1(11).Text(), " ");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(12));
    Invio(w, 11, "ci");
    EXPECT_EQ(w.Text1(11).Text(), "CI");
    Invio(w, 9, "f");
    EXPECT_EQ(w.Text1(9).Text(), "F");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(7));
    Invio(w, 9, "x");
    EXPECT_EQ(w.Text1(9).Text(), "");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(9));
    Invio(w, 6, "150380");
    EXPECT_EQ(w.Text1(6).Text(), "15/03/1980");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(10));
    Invio(w, 6, "1503");
    EXPECT_EQ(w.Text1(6).Text(), "");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(6));
    Invio(w, 4, "zz");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(4));
    Invio(w, 14, "comune");
    EXPECT_EQ(w.ActiveControl(), &w.Tasto(0));
    EXPECT_FALSE(w.List2->Visible());
    ui.verifyAllExpectationsMet();
}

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
    w.List2->select(0);
    EXPECT_EQ(w.Text1(7).Text(), " ");
}

TEST_F(ListaClienti, RegistraEditsOrAddsAndPreparesTheNext) {
    for (int n = 1; n <= 5; ++n) Ospite(n, "X", "101");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    Invio(w, 0, "3");
    EXPECT_EQ(w.Text1(1).Text(), "X");
    w.Text1(1).SetText("rossi d'amico");
    w.Text1(6).SetText("31/02/1990");
    w.Text1(13).SetText("15/03/1980");
    w.Tasto(0).click();
    auto righe = data.rows("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", "NumeroCliente = 3");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["NomeCliente"].AsString(), "ROSSI D´AMICO");
    EXPECT_EQ(righe[0]["DataNascita"].AsString(), " ");
    EXPECT_EQ(righe[0]["DataRilascioDocumento"].AsString(), "19800315");
    EXPECT_EQ(w.Text1(0).Text(), "4");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(1));  // guest 4 is shown
    Invio(w, 0, "9");
    w.Text1(1).SetText("nuovo");
    w.Tasto(0).click();
    EXPECT_EQ(Ospiti().size(), 6u);
    EXPECT_EQ(w.Text1(0).Text(), "10");
    EXPECT_EQ(w.Text1(1).Text(), "");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(3));
    EXPECT_EQ(w.List1->ListCount(), 6);
}

// The log row follows the deletion: a guest whose row cannot be deleted
// stays listed and no row claims it went.
TEST_F(ListaClienti, AFailedDeleteLogsNothing) {
    Ospite(1, "VERDI", "101");
    RifiutaCancellazioni("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    for (int tasto : {1, 3}) {
        w.Text1(0).SetText("1");
        ui.expectMsgBox("Sei sicuro?", "Cancella Lista Clienti", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        EXPECT_THROW(w.Tasto(tasto).click(), db::Error) << tasto;
        ui.verifyAllExpectationsMet();
    }
    EXPECT_EQ(Ospiti().size(), 1u);
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
}

TEST_F(ListaClienti, DeletionsAskAndLogEachGuest) {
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
    EXPECT_EQ(data.rows("Storico.mdb", "Storico", "").size(), 3u);
    EXPECT_EQ(w.List1->ListCount(), 0);
    EXPECT_EQ(w.ActiveControl(), &w.Text1(0));
}

TEST_F(ListaClienti, StampaWritesTheParametersAndStartsTheRunner) {
    Ospite(1, "A", "101");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    w.Tasto(4).click();
    EXPECT_EQ(files::ReadLines("Stampa2.pss").value(), (std::vector<std::string>{"RoomList.st2", " 30 "}));
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].name, "Diduro2.exe");
}

// Without its parameters the runner would print the list of the booking
// named in the previous file: nothing starts.
TEST_F(ListaClienti, AStampaWhoseParametersCannotBeWrittenStartsNothing) {
    Ospite(1, "A", "101");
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
    std::string Cella(std::string_view colonna, int riga) override {
        auto it = celle.find(std::string(colonna) + std::to_string(riga));
        return it == celle.end() ? std::string() : it->second;
    }
    int UltimaRiga() override {
        int ultima = 0;
        for (const auto& [rif, testo] : celle)
            ultima = std::max(ultima, std::atoi(rif.c_str() + rif.find_first_of("0123456789")));
        return ultima;
    }
    std::map<std::string, std::string> celle;
};

// Drives the workbook picker: picks `nome` and confirms.
std::function<void(forms::Form&)> Scegli(std::string nome) {
    return [nome](forms::Form& f) {
        auto& picker = static_cast<guests::SelGrpExcel&>(f);
        for (int i = 0; i < picker.Combo1->ListCount(); ++i)
            if (picker.Combo1->List(i) == nome) picker.Combo1->select(i);
        ASSERT_EQ(picker.Combo1->Text(), nome);
        picker.T->click();
    };
}

TEST_F(ListaClienti, ImportReplacesTheListWithTheWorksheetRows) {
    Ospite(1, "VECCHIO", "101");
    Ospite(9, "VECCHIO", "101");
    Luogo(1, 3, "F205", "MILANO", "MI");
    data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}});
    data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 2}, {"NumeroCamera", "102"}, {"TipoCamera", "SGL"}});
    data.writeText("Excel2.txt", {"gruppi"});
    std::filesystem::path aperto;
    guests::ImpostaLettoreExcel([&](const std::filesystem::path& p) -> std::unique_ptr<guests::LibroExcel> {
        aperto = p;
        return std::make_unique<LibroFinto>(std::map<std::string, std::string>{
            {"B2", "101"}, {"C2", " rossi mario "}, {"D2", "milano"}, {"E2", "mi"}, {"F2", "i"}, {"G2", "i"},
            {"H2", "m"}, {"I2", "milano"}, {"J2", "15/03/1980"},
            {"B3", "102"}, {"C3", "bianchi"}, {"I3", "atlantide"},
            {"C5", "dopo il vuoto"}});
    });
    files::MakeFolder("gruppi");
    data.writeText("gruppi\\ListaGruppo.xls", {""});
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xls"));
    ui.expectMsgBox("Luogo di nascita non in archivio!", "Rooming list", forms::vbOK, forms::vbExclamation);
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(aperto, files::PathFor("gruppi") / "ListaGruppo.xls");
    auto righe = Ospiti();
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
    EXPECT_EQ(righe[1]["DataNascita"].AsString(), "");
    EXPECT_EQ(w.Text1(7).Text(), "");
    EXPECT_EQ(w.List1->ListCount(), 2);
}

TEST_F(ListaClienti, AWorkbookWithAnAccentedNameIsFoundOnDisk) {
    data.writeText("Excel2.txt", {"Gruppi Città"});
    files::MakeFolder("Gruppi Città");
    data.writeText("Gruppi Città\\Gita Forlì.xlsx", {""});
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
    ASSERT_EQ(Ospiti().size(), 1u);
    EXPECT_EQ(Ospiti()[0]["NomeCliente"].AsString(), "VERDI");
}

TEST_F(ListaClienti, UnreadableWorkbookLeavesTheListAsItWas) {
    Ospite(1, "VECCHIO", "101");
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
    EXPECT_EQ(Ospiti().size(), 1u);
}

// The import road on workbooks written to the group folder and read by the
// program's own readers.
class ImportaLibroGruppo : public ListaClienti {
protected:
    ImportaLibroGruppo() {
        Ospite(1, "VECCHIO", "101");
        Ospite(9, "VECCHIO NOVE", "101");
        data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}});
        Luogo(1, 3, "F205", "MILANO", "MI");
        data.writeText("Excel2.txt", {"gruppi"});
        files::MakeFolder("gruppi");
    }
    // Rows from row 2; row 1 holds the headings, column A is not read.
    void Libro(const std::string& nome, std::vector<std::vector<testsupport::CellaProva>> righe,
               void (*scrivi)(const std::filesystem::path&, const std::vector<testsupport::FoglioProva>&) =
                   testsupport::ScriviXlsx) {
        righe.insert(righe.begin(), {"", "Camera", "Nome", "Residenza", "Pv", "Stato", "Naz.", "Sesso", "Luogo", "Nato il"});
        scrivi(files::PathFor("gruppi\\" + nome), {{"Gruppo", righe}});
    }
    // The guests as they stood before each import.
    void ListaIntatta(ListaClientiPreno& w) {
        auto righe = Ospiti();
        ASSERT_EQ(righe.size(), 2u);
        EXPECT_EQ(righe[0]["NomeCliente"].AsString(), "VECCHIO");
        EXPECT_EQ(righe[1]["NomeCliente"].AsString(), "VECCHIO NOVE");
        EXPECT_EQ(w.List1->ListCount(), 2);
    }
};

// A row the list cannot take is named by row and column before anything is
// changed: no place is looked up, no guest deleted, none added.
TEST_F(ImportaLibroGruppo, ABadCellIsNamedAndNothingChanges) {
    using testsupport::CellaProva;
    const std::string lungo(256, 'X');
    const std::vector<CellaProva> buona{"", "101", "rossi", "milano", "mi", "i", "i", "m", "atlantide", "15/03/1980"};
    const struct {
        std::vector<std::vector<CellaProva>> righe;
        const char* messaggio;
    } casi[] = {
        {{buona, buona, {"", "101", "verdi", lungo}},
         "Riga 4, colonna D: il testo supera i 255 caratteri."},
        {{buona, {"", "101", lungo}}, "Riga 3, colonna C: il testo supera i 255 caratteri."},
        {{buona, {"", lungo + "1", "bianchi"}}, "Riga 3, colonna B: il testo supera i 255 caratteri."},
        // A plain number is no date, whatever the cell looks like.
        {{buona, {"", "101", "bianchi", "", "", "", "", "", "", 31}},
         "Riga 3, colonna J: \"31\" non è una data di nascita (gg/mm/aaaa)."},
        {{{"", "101", "bianchi", "", "", "", "", "", "", "31/02/1990"}},
         "Riga 2, colonna J: \"31/02/1990\" non è una data di nascita (gg/mm/aaaa)."},
        {{{"", "101", "bianchi", "", "", "", "", "", "", "1980"}},
         "Riga 2, colonna J: \"1980\" non è una data di nascita (gg/mm/aaaa)."},
    };
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.messaggio);
        Libro("ListaGruppo.xlsx", c.righe);
        ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xlsx"));
        ui.expectMsgBox(c.messaggio + CRLF + "La lista clienti non è stata modificata.", "Rooming list", forms::vbOK,
                        forms::vbExclamation);
        w.Tasto(5).click();
        ui.verifyAllExpectationsMet();
        ListaIntatta(w);
    }
}

// Both kinds of workbook replace the list whole: foreign letters become
// their nearest ones, a cell where one had none is named, a date cell is
// its day whether it holds an hour or not.
TEST_F(ImportaLibroGruppo, AGoodWorkbookReplacesTheGuestsAllAtOnce) {
    using testsupport::CellaProva;
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    const struct {
        const char* file;
        void (*scrivi)(const std::filesystem::path&, const std::vector<testsupport::FoglioProva>&);
        const char* ultimo;
    } libri[] = {{"Gruppo.xls", testsupport::ScriviXls, "verdi"}, {"Gruppo.xlsx", testsupport::ScriviXlsx, "neri"}};
    for (const auto& l : libri) {
        SCOPED_TRACE(l.file);
        Libro(l.file,
              {{"", "101", CellaProva::Utf8(u8"Łukasz Wąs"), CellaProva::Utf8(u8"Kraków"), "", "PL", "PL", "m", "milano",
                CellaProva::Data(27552.4375)},
               {"", "102", CellaProva::Utf8(u8"Ελένη Παππά"), "", "", "GR", "GR", "f", "", CellaProva::Data(29295)},
               {"", "101", l.ultimo, "", "", "", "", "", "", "15/03/1980"}},
              l.scrivi);
        ui.expectDialog("SelGrpExcel", Scegli(l.file));
        ui.expectMsgBox("Alcuni caratteri non esistono nel programma e sono stati sostituiti da \"?\" nelle celle: C3.",
                        "Rooming list", forms::vbOK, forms::vbExclamation);
        w.Tasto(5).click();
        ui.verifyAllExpectationsMet();
        auto ospiti = Ospiti();
        ASSERT_EQ(ospiti.size(), 3u);
        EXPECT_EQ(ospiti[0]["NumeroCliente"].AsLong(), 1);
        EXPECT_EQ(ospiti[0]["NomeCliente"].AsString(), "LUKASZ WAS");
        EXPECT_EQ(ospiti[0]["Residenza"].AsString(), "KRAKÓW");  // accented letters too are made capitals
        EXPECT_EQ(ospiti[0]["DataNascita"].AsString(), "19750607");
        EXPECT_EQ(ospiti[0]["LuogoNascita"].AsString(), "MILANO MI I");
        EXPECT_EQ(ospiti[1]["NomeCliente"].AsString(), "????? ?????");
        EXPECT_EQ(ospiti[1]["TipoCamera"].AsString(), "?");
        EXPECT_EQ(ospiti[1]["DataNascita"].AsString(), "19800315");
        EXPECT_EQ(ospiti[2]["NumeroCliente"].AsLong(), 3);
        EXPECT_EQ(ospiti[2]["NomeCliente"].AsString(), text::UCase(l.ultimo));
        EXPECT_EQ(ospiti[2]["DataNascita"].AsString(), "19800315");
        EXPECT_EQ(w.List1->ListCount(), 3);
        EXPECT_EQ(w.Text1(7).Text(), "");
    }
}

// The deletion and the new rows are one change: a write that fails keeps
// every guest there was, and the list shows them.
TEST_F(ImportaLibroGruppo, AWriteThatFailsKeepsTheOldGuests) {
    Libro("ListaGruppo.xlsx", {{"", "101", "rossi"}, {"", "101", "bianchi"}});
    RifiutaOperazione("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", "INSERT");
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xlsx"));
    ui.expectMsgBox(forms::StartsWith("Importazione non riuscita: "), "Rooming list", forms::vbOK, forms::vbExclamation);
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    ListaIntatta(w);
}

// A workbook of a few hundred KB expanding to one text of hundreds of MB
// meets the memory cap of its reading: refused with the reason, before the
// list is touched.
TEST_F(ImportaLibroGruppo, AWorkbookPastTheCapOfItsReadingIsRefused) {
    int pezzi = 0;
    const std::string mega(1 << 20, 'x');
    std::ofstream(files::PathFor("gruppi\\ListaGruppo.xlsx"), std::ios::binary)
        << testsupport::XlsxCompresso([&](std::string& x) {
               if (pezzi == 0) x = R"(<worksheet><sheetData><row r="2"><c r="C2" t="inlineStr"><is><t>)";
               if (++pezzi <= 400) return x += mega, true;
               x += "</t></is></c></row></sheetData></worksheet>";
               return false;
           });
    ASSERT_LT(std::filesystem::file_size(files::PathFor("gruppi\\ListaGruppo.xlsx")), 2u << 20);
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xlsx"));
    ui.expectMsgBox(forms::TextMatch::Regex("Impossibile leggere il file .*ListaGruppo\\.xlsx!\r\n" +
                                            testsupport::LetturaOltreLaMemoria()),
                    "Rooming list", forms::vbOK, forms::vbExclamation);
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    ListaIntatta(w);
}

// An .xls of a few kilobytes whose sheet declares every row and column a
// sheet can have is refused at once with the reason, before the list is
// touched; the same party in a sheet declaring its own extent is imported.
TEST_F(ImportaLibroGruppo, AnXlsDeclaringMoreCellsThanItHoldsIsRefused) {
    const std::vector<std::vector<testsupport::CellaProva>> righe{
        {"", "Camera", "Nome"}, {"", "101", "rossi"}, {"", "101", "bianchi"}};
    testsupport::ScriviXls(files::PathFor("gruppi\\ListaGruppo.xls"), {{"Gruppo", righe, 65536, 256}});
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xls"));
    ui.expectMsgBox(forms::TextMatch::Regex("Impossibile leggere il file .*ListaGruppo\\.xls!\r\n"
                                            "I fogli del file dichiarano 16\\.777\\.216 celle, più di quante un "
                                            "file di 5\\.632 byte ne possa contenere\\."),
                    "Rooming list", forms::vbOK, forms::vbExclamation);
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    ListaIntatta(w);

    testsupport::ScriviXls(files::PathFor("gruppi\\ListaGruppo.xls"), {{"Gruppo", righe}});
    ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xls"));
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    std::vector<std::string> nomi;
    for (const auto& r : Ospiti()) nomi.push_back(r.at("NomeCliente").AsString());
    EXPECT_EQ(nomi, (std::vector<std::string>{"ROSSI", "BIANCHI"}));
}

// However the compound file lays out its workbook, the list meets the bound
// on what the library reads: a small stream kept in normal sectors, or an
// entry marked as a storage, declaring two whole sheets is refused with the
// reason before the list is touched; a party whose mini stream begins with
// such a workbook, the entry pointing past it, is imported as its entry says.
TEST_F(ImportaLibroGruppo, AnXlsInAnyLayoutIsWeighedAsTheLibraryReadsIt) {
    using testsupport::libri_detail::Biff;
    using testsupport::libri_detail::Ole2Libero;
    const std::string ostile = Biff({{"Gruppo", {{"", "Camera", "Nome"}, {"", "101", "ostile"}}, 65536, 256},
                                     {"Altro", {{"ostile"}}, 65536, 256}});
    const std::string innocuo = Biff({{"Gruppo", {{"", "Camera", "Nome"}, {"", "101", "rossi"}, {"", "101", "bianchi"}}}});
    auto scrivi = [](const std::string& byte) {
        std::ofstream(files::PathFor("gruppi\\ListaGruppo.xls"), std::ios::binary | std::ios::trunc) << byte;
    };
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    for (const std::string& byte :
         {Ole2Libero({{"Workbook", 2, ostile, false}}), Ole2Libero({{"Workbook", 1, ostile, true}})}) {
        scrivi(byte);
        ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xls"));
        ui.expectMsgBox(forms::TextMatch::Regex("Impossibile leggere il file .*ListaGruppo\\.xls!\r\n"
                                                "I fogli del file dichiarano 33\\.554\\.432 celle, più di quante "
                                                "un file di [0-9.]+ byte ne possa contenere\\."),
                        "Rooming list", forms::vbOK, forms::vbExclamation);
        w.Tasto(5).click();
        ui.verifyAllExpectationsMet();
        ListaIntatta(w);
    }

    scrivi(Ole2Libero({{"Copia", 2, ostile, true}, {"Workbook", 2, innocuo, true}}));
    ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xls"));
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    std::vector<std::string> nomi;
    for (const auto& r : Ospiti()) nomi.push_back(r.at("NomeCliente").AsString());
    EXPECT_EQ(nomi, (std::vector<std::string>{"ROSSI", "BIANCHI"}));
}

// Sheets without DIMENSIONS whose one cell lies in the last row and column,
// in each kind of record that holds a cell, on one worksheet entry or on
// eight (sharing one body or each on its own): read as the library reads
// them they would take gigabytes. The reading meets its cap and the import
// is refused with the reason, the list left as it was.
TEST_F(ImportaLibroGruppo, AnXlsWithoutDimensionsMeetsTheCapOfTheReadingWithTheReason) {
    using namespace testsupport::libri_detail;
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    for (CellaLontana tipo : {CellaLontana::Number, CellaLontana::Rk, CellaLontana::LabelSst, CellaLontana::MulRk,
                              CellaLontana::BoolErr})
        for (const auto& [voci, unCorpo] : {std::pair{1, true}, std::pair{8, true}, std::pair{8, false}}) {
            SCOPED_TRACE(std::to_string(int(tipo)) + ": " + std::to_string(voci) + (unCorpo ? " su un corpo" : ""));
            std::ofstream(files::PathFor("gruppi\\ListaGruppo.xls"), std::ios::binary | std::ios::trunc)
                << Ole2Piccolo(BiffSenzaDimensioni(tipo, voci, unCorpo));
            ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xls"));
            ui.expectMsgBox(forms::TextMatch::Regex("Impossibile leggere il file .*ListaGruppo\\.xls!\r\n" +
                                                    testsupport::LetturaOltreLaMemoria()),
                            "Rooming list", forms::vbOK, forms::vbExclamation);
            w.Tasto(5).click();
            ui.verifyAllExpectationsMet();
            ListaIntatta(w);
        }
}

// A shared string of 10 MB shown by 300 cells (in a column the list does
// not read) is held once: the workbook is read under the cap of the reading
// (300 copies would be 3 GB) and its guests replace the list.
TEST_F(ImportaLibroGruppo, AStringSharedByManyCellsIsHeldOnceAndTheGuestsImported) {
    using testsupport::CellaProva;
    std::vector<std::vector<CellaProva>> righe{{"", "Camera", "Nome"}};
    for (int r = 1; r <= 300; ++r)
        righe.push_back({"", "101", "ospite " + std::to_string(r), "", "", "", "", "", "", "", CellaProva::Condivisa()});
    testsupport::ScriviXlsxCondivisa(files::PathFor("gruppi\\ListaGruppo.xlsx"), {{"Gruppo", righe}},
                                     std::string(10 << 20, 'x'));
    ListaClientiPreno& w = ui.start<ListaClientiPreno>();
    ui.expectDialog("SelGrpExcel", Scegli("ListaGruppo.xlsx"));
    w.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    const auto ospiti = Ospiti();
    ASSERT_EQ(ospiti.size(), 300u);
    EXPECT_EQ(ospiti[299].at("NomeCliente").AsString(), "OSPITE 300");
    EXPECT_EQ(w.List1->ListCount(), 300);
}

}  // namespace
