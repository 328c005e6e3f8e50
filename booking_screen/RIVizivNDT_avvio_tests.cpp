// The program's start and end through the booking screen, as a user meets them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/Operatore.h"
#include "core/accesso.h"
#include "core/copia_programma.h"
#include "core/globals.h"
#include "core/passaggi.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/files/lock.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/processes.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;
using booking_screen::RigaCameraPreno;
using core::G;
using forms::RGB;

namespace {

constexpr forms::Color kGiallo = RGB(255, 255, 192);

class Avvio : public ::testing::Test {
protected:
    void SetUp() override {
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 8, 2, 9, 30, 0});
    }
    void TearDown() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }

    RIVizivNDT& Start() { return ui.start<RIVizivNDT>(); }
    void Hotel(int numero, const char* nome, const char* opzioni = "") {
        data.add("AnagraficaHotels.mdb", "AnagraficaHotels",
                 {{"Numero", numero}, {"RagioneSociale", nome}, {"CodiceAssistenza", opzioni}});
    }
    // A stored booking: its header and one room.
    void Prenotazione(int hotel, int numero, const char* cliente) {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}, {"TipoPrenotazione", "C"},
                  {"NomeCliente", cliente}, {"DataRegistrazione", "20240105"}, {"DataModifica", "20240210"}});
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}, {"TipoCamera", "DBL"},
                  {"QuantitàCamere", 1}, {"NumeroCamera", "12"}, {"DataArrivo", "20240810"},
                  {"DataPartenza", "20240815"}, {"NumeroPersone", 2}});
    }
    // A stored booking's room, in a folder of its own.
    static void CameraRegistrata(TestDataFolder& cartella) {
        cartella.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", 1}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                      {"NumeroCamera", "12"}, {"DataArrivo", "20240810"}, {"DataPartenza", "20240815"},
                      {"NumeroPersone", 2}});
        db::CloseAll();
    }
    // A server setting that cannot be used: the start names the file and what
    // failed, and ends before anything of the folder is read or written (the
    // start file is not consumed, no refresh flags, no lock, no database).
    void ServerInutilizzabile(const std::string& connessione, const std::string& spiegazione,
                              const std::string& prefisso = "t_avvio_") {
        data.writeText("ServerDati.txt", {connessione, prefisso});
        data.writeText("RIViziv2.txt", {" 2 ", " 0 ", "", " 125 "});
        data.writeText("AggBook.txt", {"S"});
        const auto prima = Contenuto();
        ui.expectMsgBox(forms::StartsWith("Impossibile avviare il programma:\r\n" + spiegazione), "Avvio", forms::vbOK,
                        forms::vbCritical);
        RIVizivNDT& s = Start();
        EXPECT_TRUE(s.WasUnloaded());
        EXPECT_FALSE(G().BloccoPostazione);
        EXPECT_EQ(Contenuto(), prima);
    }
    // Every file of the data folder with its bytes.
    std::map<std::string, std::string> Contenuto() const {
        std::map<std::string, std::string> m;
        for (const auto& e : std::filesystem::recursive_directory_iterator(data.path())) {
            std::ifstream in(e.path(), std::ios::binary);
            m[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return m;
    }
    static std::vector<std::string> Voci(const forms::Control& c) {
        std::vector<std::string> v;
        for (int i = 0; i < c.ListCount(); ++i) v.push_back(c.List(i));
        return v;
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(Avvio, WithoutHandOverFilesANewBookingOfHotelOneIsReady) {
    Hotel(1, "HOTEL MIRAMARE");
    Hotel(2, "HOTEL BELVEDERE");
    RIVizivNDT& s = Start();

    EXPECT_EQ(s.Caption(), "Inserimento / Modifica Prenotazione (HOTEL MIRAMARE)");
    EXPECT_EQ(G().NumeroHotel, 1);
    EXPECT_EQ(G().NumeroHotelIniziale, 1);
    EXPECT_EQ(G().NumeroPreventivo, 0);
    EXPECT_EQ(G().NomePreventivo, "");
    EXPECT_EQ(G().NumeroPrenotazione, -2);
    EXPECT_EQ(s.SSFrame1(0).Caption(), "Scheda Prenotazione (-2)");
    EXPECT_EQ(s.Text1(29).Text(), "0");
    EXPECT_EQ(s.Text1(8).Text(), "20");
    EXPECT_EQ(s.Label2->Caption(), " ");
    EXPECT_EQ(G().DataOggi, "20240802");
    EXPECT_EQ(G().OperatorePredefinito, "Password disabilitata");
    EXPECT_EQ(G().PrefissoStagione, "");

    EXPECT_EQ(Voci(*s.Combo1), (std::vector<std::string>{"Confermata", "Opzionata", "T-attesa Caparra",
                                                          "Da Allotment", "Waiting List", "Informazioni",
                                                          "Annullata", "Penale/Annullata"}));
    EXPECT_EQ(s.Combo1->Text(), "Confermata");
    EXPECT_EQ(Voci(*s.Combo3), std::vector<std::string>{" "});
    EXPECT_EQ(s.Combo3->ListIndex(), -1);
    EXPECT_EQ(Voci(*s.Combo5), std::vector<std::string>{"<sel.pag.>"});
    EXPECT_EQ(s.Combo5->ListIndex(), 0);
    EXPECT_EQ(Voci(*s.Combo6), std::vector<std::string>{" "});
    EXPECT_EQ(s.Combo6->ListIndex(), 0);
    EXPECT_EQ(Voci(s.Combo7(0)), std::vector<std::string>{" "});
    EXPECT_EQ(s.Combo7(0).ListIndex(), 0);

    EXPECT_EQ(s.List1(1).ListCount(), 0);
    EXPECT_EQ(s.Label1(17).Caption(), "Elenco") << "without a chart file the heading stays as designed";
    EXPECT_EQ(s.ActiveControl(), &s.Text1(0));
    EXPECT_TRUE(G().RsMonitor && G().RsDisponibilitaTipi && G().RsDisponibilitaTipi2 && G().RsStorico);
}

TEST_F(Avvio, TheStartFileNamesHotelQuoteAndBookingAndIsConsumed) {
    Hotel(2, "HOTEL BELVEDERE");
    Prenotazione(2, 125, "VERDI LUCA");
    Prenotazione(1, 125, "ALTRO ALBERGO");
    data.writeText("RIViziv2.txt", {" 2 ", " 0 ", "", " 125 "});
    RIVizivNDT& s = Start();
    EXPECT_EQ(s.Caption(), "Inserimento / Modifica Prenotazione (HOTEL BELVEDERE)");
    EXPECT_EQ(G().NumeroHotel, 2);
    EXPECT_EQ(G().NumeroHotelIniziale, 2);
    EXPECT_EQ(G().NumeroPrenotazione, 125);
    EXPECT_FALSE(files::Exists("RIViziv2.txt"));
    // Without a quote the handed booking is shown all the same: an empty
    // screen under its number would be saved over it.
    EXPECT_EQ(s.SSFrame1(0).Caption(), "Scheda Prenotazione (125)   Ins:05/01/2024   Mod:10/02/2024");
    EXPECT_EQ(s.Text1(0).Text(), "VERDI LUCA");
    EXPECT_EQ(s.List1(2).ListCount(), 1);
    EXPECT_EQ(s.PrenotazioneCaricata, 1);
}

// Only a stored booking of the file's hotel is taken from the start file: any
// other number would be saved past the counter, which would hand it out
// again. The screen opens on a new booking (still filled from the quote).
TEST_F(Avvio, AStartFileNamingNoStoredBookingOfItsHotelOpensANewBooking) {
    Hotel(2, "HOTEL BELVEDERE");
    Prenotazione(1, 125, "ROSSI MARIO");
    Prenotazione(core::NumeroHotelBackup, 126, "COPIA DI LAVORO");
    data.add("Preventivi.mdb", "NomiPreventivi", {{"NumeroHotel", 2}, {"Progressivo", 17}, {"Descrizione", "GRUPPO"}});
    data.add("AnagraficaPreventivi.mdb", "AnagraficaPreventivi",
             {{"NumeroHotel", 2}, {"Preventivo", 17}, {"NomeCliente", "BIANCHI ANNA"}});
    const struct {
        std::vector<std::string> righe;
        const char* messaggio;
        const char* cliente;
    } casi[] = {
        {{" 1 ", " 0 ", "", " 130 "},
         "Il file di passaggio RIViziv2.txt indica la prenotazione n. 130, che non è registrata per l'albergo n. 1.",
         ""},
        {{" 2 ", " 17 ", "GRUPPO", " 125 "},  // booking 125 is hotel 1's
         "Il file di passaggio RIViziv2.txt indica la prenotazione n. 125, che non è registrata per l'albergo n. 2.",
         "BIANCHI ANNA"},
        {{" 1 ", " 0 ", "", " 126 "},  // the scratch copy of a save is no booking
         "Il file di passaggio RIViziv2.txt indica la prenotazione n. 126, che non è registrata per l'albergo n. 1.",
         ""},
        {{" 1 ", " 0 ", "", " -3 "},  // another workstation's unsaved booking
         "Il file di passaggio RIViziv2.txt indica la prenotazione n. -3, che non è registrata per l'albergo n. 1.",
         ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.righe[3]);
        core::ResetGlobals();
        data.writeText("RIViziv2.txt", c.righe);
        forms::HeadlessDriver run;
        run.expectMsgBox(std::string(c.messaggio) +
                             "\r\nSi apre una nuova prenotazione: il numero le sarà assegnato alla registrazione.",
                         "Avvio", forms::vbOK, forms::vbExclamation);
        RIVizivNDT& s = run.start<RIVizivNDT>();
        run.verifyAllExpectationsMet();
        EXPECT_FALSE(s.WasUnloaded());
        EXPECT_EQ(G().NumeroPrenotazione, -2) << "the save draws the number from the counter";
        EXPECT_EQ(G().NumeroPrenotazionePreventivo, -2);
        EXPECT_EQ(s.SSFrame1(0).Caption(), "Scheda Prenotazione (-2)");
        EXPECT_EQ(s.Text1(0).Text(), c.cliente);
        EXPECT_EQ(s.List1(2).ListCount(), 0);
        EXPECT_EQ(s.PrenotazioneCaricata, 0);
        EXPECT_FALSE(files::Exists("RIViziv2.txt"));
    }
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione"), 2) << "nothing stored was touched";
}

// A start file naming a hotel the register does not have is not taken at
// all: the screen opens on a new booking of hotel 1, and what is saved there
// belongs to hotel 1 with its rooms.
TEST_F(Avvio, AStartFileNamingAHotelNotRegisteredIsRefusedAndHotelOneOpens) {
    Hotel(1, "HOTEL MIRAMARE");
    Hotel(2, "HOTEL BELVEDERE");
    Prenotazione(9, 125, "VERDI LUCA");
    data.add("Preventivi.mdb", "NomiPreventivi", {{"NumeroHotel", 9}, {"Progressivo", 17}, {"Descrizione", "GRUPPO"}});
    data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
    data.writeText("RIViziv2.txt", {" 9 ", " 17 ", "GRUPPO", " 125 "});
    ui.expectMsgBox("Il file di passaggio RIViziv2.txt indica l'albergo n. 9, che non è registrato.\r\n"
                    "Si apre una nuova prenotazione dell'albergo n. 1.",
                    "Avvio", forms::vbOK, forms::vbExclamation);
    RIVizivNDT& s = Start();
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(s.WasUnloaded());
    EXPECT_EQ(s.Caption(), "Inserimento / Modifica Prenotazione (HOTEL MIRAMARE)");
    EXPECT_EQ(G().NumeroHotel, 1);
    EXPECT_EQ(G().NumeroHotelIniziale, 1);
    EXPECT_EQ(G().NumeroPreventivo, 0);
    EXPECT_EQ(G().NomePreventivo, "");
    EXPECT_EQ(G().NumeroPrenotazione, -2);
    EXPECT_EQ(s.SSFrame1(0).Caption(), "Scheda Prenotazione (-2)");
    EXPECT_EQ(s.Text1(29).Text(), "0");
    EXPECT_EQ(s.Text1(0).Text(), "");
    EXPECT_EQ(s.List1(2).ListCount(), 0);
    EXPECT_FALSE(files::Exists("RIViziv2.txt"));

    // The booking typed now is saved in hotel 1, with its room line.
    s.Text1(0).type("Rossi");
    s.Text1(4).type("2");
    RigaCameraPreno camera;
    camera.Quantita = "1";
    camera.TipoCamera = "DBL";
    camera.NumeroCamera = "101";
    camera.Arrivo = "10/08/2024";
    camera.Partenza = "12/08/2024";
    camera.Persone = 2;
    camera.Arrangiamento = "BB";
    camera.Prezzo = "100";
    camera.GiorniPacchetto = "0";
    s.List1(2).AddItem(camera.Build());
    ui.expectMsgBox("Numero assegnato : 1", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1 and NomeCliente = 'ROSSI'"), 1);
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                         "NumeroHotel = 1 and NumeroPrenotazione = 1 and NumeroCamera = '101'"),
              1);
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 9"), 1) << "only booking 125";
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = 9"), 1);
}

TEST_F(Avvio, AQuoteWithoutABookingStartsANewBookingUnderTheWorkingNumber) {
    data.writeText("RIViziv2.txt", {" 1 ", " 17 ", "GRUPPO ROSSI", " 0 "});
    RIVizivNDT& s = Start();
    EXPECT_EQ(G().NumeroPreventivo, 17);
    EXPECT_EQ(G().NomePreventivo, "GRUPPO ROSSI");
    EXPECT_EQ(G().NumeroPrenotazione, -2);
    EXPECT_EQ(s.Text1(29).Text(), "17");
    EXPECT_EQ(s.Caption(), "Inserimento / Modifica Prenotazione") << "a hotel without a register row";
}

TEST_F(Avvio, SettingsFilesGiveArrivalHourListPositionsOperatorStatusAndModes) {
    data.writeText("OraArrivoStd.txt", {"14"});
    data.writeText("SetupPre.txt", {" 3 righe", "2"});
    data.writeText("opg2.txt", {"BANCO DUE"});
    data.writeText("TipoPrenoLista.txt", {"Opzionata", "Waiting List"});
    data.writeText("ModPrenoLista.txt", {"Telefono", "Email"});
    RIVizivNDT& s = Start();
    EXPECT_EQ(s.OraArrivoStandard, "14");
    EXPECT_EQ(s.Text1(8).Text(), "14");
    EXPECT_EQ(G().PosizioneCerca, 3);
    EXPECT_EQ(G().PosizioneCaparre, 2);
    EXPECT_EQ(G().OperatorePredefinito, "BANCO DUE");
    EXPECT_EQ(s.Combo1->Text(), "Waiting List");
    EXPECT_EQ(s.Combo1->ListIndex(), 4);
    EXPECT_EQ(Voci(*s.Combo3), (std::vector<std::string>{" ", "Telefono", "Email"}));
    EXPECT_EQ(s.Combo3->ListIndex(), -1);
}

TEST_F(Avvio, PickListsComeFromTheHotelsPreparationsPaymentModesAndTheSharedDepositTerms) {
    for (auto [hotel, sigla, descrizione] : {std::tuple{1, "Z1", "ZETA"}, std::tuple{1, "A1", "ALFA"},
                                             std::tuple{2, "X2", "ALTRO ALBERGO"}})
        data.add("PrepaCam.mdb", "PrepaCam", {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"Descrizione", descrizione}});
    for (auto [hotel, sigla, descrizione] :
         {std::tuple<int, const char*, db::Value>{1, "03", "CONTANTI"}, {1, "01", "BONIFICO"}, {1, "02", "BONIFICO"},
          {1, "04", nullptr}, {1, "05", "CARTA"}, {1, "06", "CONTANTI"}, {2, "00", "ASSEGNO"}})
        data.add("ModoPagamento.mdb", "ModoPagamento",
                 {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"Descrizione", descrizione}});
    for (auto [hotel, sigla, base] : {std::tuple{1, "C30", "S"}, std::tuple{1, "A10", "S"}, std::tuple{1, "B20", "N"},
                                      std::tuple{1, " ", "S"}, std::tuple{1, "D40", "s"}, std::tuple{2, "ZZ", "S"}})
        data.add("ScadCaparre.mdb", "ScadCaparre", {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"Base", base}});
    RIVizivNDT& s = Start();
    EXPECT_EQ(Voci(s.Combo7(0)), (std::vector<std::string>{" ", "A1", "Z1"}));  // by description
    EXPECT_EQ(Voci(*s.Combo5), (std::vector<std::string>{"<sel.pag.>", "BONIFICO", "CONTANTI", "CARTA", "CONTANTI"}));
    EXPECT_EQ(Voci(*s.Combo6), (std::vector<std::string>{" ", "A10", "B20", "C30", "D40"}));
    EXPECT_EQ(s.IndiceCaparraBase, 3) << "of two base terms the later in code order";
    EXPECT_EQ(s.Combo6->Text(), "C30");
}

TEST_F(Avvio, TheLastStandardOfferOnSaleTodayIsTheNewBookingsOffer) {
    const struct {
        int hotel;
        const char* sigla;
        int standard;
        const char* dal;
        const char* al;
    } offerte[] = {
        {1, "PRIMA", 1, "20240701", "20240831"}, {1, "ULTIMA", 1, "20240801", "20240802"},  // ends today
        {1, "NOSTD", 0, "20240701", "20240831"}, {1, "DOMANI", 1, "20240803", "20240831"},
        {1, "IERI", 1, "20240701", "20240801"},  {2, "ALTRO", 1, "20240701", "20240831"},
    };
    for (const auto& o : offerte)
        data.add("OfferteSpeciali.mdb", "OfferteSpeciali",
                 {{"NumeroHotel", o.hotel}, {"Sigla", o.sigla}, {"Standard", o.standard}, {"DataInizioA", o.dal},
                  {"DataFineA", o.al}});
    Start();
    EXPECT_EQ(G().OffertaStandard, "ULTIMA");
    EXPECT_EQ(G().OffertaStandardCamera, "ULTIMA");
    EXPECT_EQ(G().OffertaPrenotazione, "ULTIMA");
    EXPECT_EQ(G().OffertaCamera, "ULTIMA");
}

TEST_F(Avvio, TheChartFileFillsTheSelectedRoomsAndASingleBookingLineIsPicked) {
    const std::string riga = core::RigaBook("00125", "P", "101", "02/08/2024", "09/08/2024");
    const std::string altra = core::RigaBook("00130", "O", "102", "03/08/2024", "05/08/2024");
    const struct {
        std::vector<std::string> righe;
        int rimaste;  // a single line is picked at once, and a picked line leaves the list
        int32_t prenotazione;
        const char* arrivo;
    } casi[] = {
        {{}, 0, -2, ""},
        // A line of a booking no longer stored is told and starts a new booking.
        {{riga}, 0, -2, "02/08/2024"},
        {{riga, altra}, 2, -2, ""},
        {{altra}, 0, -2, "03/08/2024"},  // a line of no booking gives its dates only
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.righe.size());
        core::ResetGlobals();
        ASSERT_TRUE(core::ScriviFileBook(c.righe));
        forms::HeadlessDriver run;
        if (c.righe.size() == 1 && c.righe[0] == riga)
            run.expectMsgBox("La prenotazione n. 125 non è stata trovata.", "Carica prenotazione", forms::vbOK, forms::vbExclamation);
        RIVizivNDT& s = run.start<RIVizivNDT>();
        run.verifyAllExpectationsMet();
        EXPECT_EQ(s.Label1(17).Caption(), "Camera Arrivo     Partenza");
        EXPECT_EQ(s.List1(1).ListCount(), c.rimaste);
        EXPECT_EQ(s.List1(1).ListIndex(), -1);
        EXPECT_EQ(G().NumeroPrenotazione, c.prenotazione);
        EXPECT_EQ(s.SSFrame1(0).Caption(), "Scheda Prenotazione (-2)");
        EXPECT_EQ(s.Text1(15).Text(), c.arrivo);
        EXPECT_EQ(s.ActiveControl(), &s.Text1(0));
        EXPECT_FALSE(files::Exists("book2.pss")) << "a pick is taken by one start only";
    }
}

TEST_F(Avvio, TheArchivedSeasonIsAskedWhenTheOptionLettersSaySo) {
    Hotel(1, "HOTEL MIRAMARE", "P)");
    db::OpenDatabase("Scheda_Prenotazione.mdb").OpenRecordset("Scheda_Prenotazione");
    db::OpenDatabase("2023Scheda_Prenotazione.mdb").OpenRecordset("Scheda_Prenotazione");
    files::WriteLines("2022-23Scheda_Prenotazione.mdb", {});  // not a season prefix: neither listed nor taken
    const std::string domanda =
        "Elenco Stagioni Archiviate\r\n\r\n2023\r\n\r\n\r\n\r\nInserire la stagione da consultare,\r\n"
        "(Premere 'Annulla' per la stagione corrente)";
    ui.expectInputBox(domanda, "Stampa Prenotazioni", "2022");      // no such season
    ui.expectInputBox(domanda, "Stampa Prenotazioni", "..\\2023");  // not a listed prefix
    ui.expectInputBox(domanda, "Stampa Prenotazioni", "2022-23");
    ui.expectInputBox(domanda, "Stampa Prenotazioni", " 2023 ");
    RIVizivNDT& s = Start();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(G().PrefissoStagione, "2023");
    EXPECT_EQ(s.Combo1->ListCount(), 8) << "the status list is filled after the choice";
}

TEST_F(Avvio, CancelingTheSeasonPromptOpensTheCurrentSeason) {
    Hotel(1, "HOTEL MIRAMARE", ")");
    db::OpenDatabase("2023Scheda_Prenotazione.mdb").OpenRecordset("Scheda_Prenotazione");
    ui.expectInputBoxCancel(forms::StartsWith("Elenco Stagioni Archiviate\r\n\r\n2023\r\n\r\n\r\n"),
                            "Stampa Prenotazioni");
    Start();
    EXPECT_EQ(G().PrefissoStagione, "");
}

TEST_F(Avvio, LeavingWritesTheRefreshFlagsOnlyWhenAggBookSaysExactlyS) {
    const struct {
        const char* riga;
        int nterm;
        std::vector<std::string> flags;
    } casi[] = {{"s", 2, {}}, {"S ", 2, {}}, {"S", 0, {"T0"}}, {"S", 2, {"T0", "T1", "T2"}}};
    Hotel(3, "HOTEL COLLINA");
    for (const auto& c : casi) {
        SCOPED_TRACE(c.riga + std::string("/") + std::to_string(c.nterm));
        core::ResetGlobals();
        for (const char* t : {"T0", "T1", "T2", "T3"}) files::Delete(t);
        files::SetWorkstation({2, c.nterm, ""});
        data.writeText("AggBook.txt", {c.riga});
        data.writeText("RIViziv2.txt", {"3", "0", "", "0"});
        forms::HeadlessDriver run;
        RIVizivNDT& s = run.start<RIVizivNDT>();
        G().NumeroHotel = 7;  // the chart or the hotel move changed it
        s.Tasto(4).click();   // "&Esci"
        EXPECT_TRUE(s.WasUnloaded());
        EXPECT_EQ(G().NumeroHotel, 3) << "the starting hotel is put back";
        EXPECT_FALSE(G().RsMonitor || G().DbDisponibilita || G().RsStorico || G().DbStorico);
        std::vector<std::string> scritti;
        for (const std::string& t : files::List("T*"))
            if (t.size() == 2) scritti.push_back(t);
        EXPECT_EQ(scritti, c.flags);
        for (const std::string& t : scritti) EXPECT_EQ(files::ReadAll(t), " \r\n");
    }
}

TEST_F(Avvio, ParameterLinesPaintTheFieldsAndPutCardAndContactInPlaceOfTheAddress) {
    std::vector<std::string> parametri(38, "N");
    parametri[22] = "S";  // line 23
    parametri[37] = "S";  // line 38
    data.writeText("Parametri.txt", parametri);
    RIVizivNDT& s = Start();
    for (int i : {0, 3, 4, 8, 28, 31, 15, 16, 17, 18, 19, 20, 21, 22, 23})
        EXPECT_EQ(s.Text1(i).BackColor(), kGiallo) << i;
    EXPECT_EQ(s.Combo1->BackColor(), kGiallo);
    EXPECT_EQ(s.Text1(25).BackColor(), forms::vbWhite);

    for (const forms::Control* c : {&s.Text1(11), &s.Text1(12), &s.Text1(13), &s.Label1(12), &s.Label1(13), &s.Label1(14)})
        EXPECT_FALSE(c->Visible()) << c->describe();
    for (const forms::Control* c : {&s.Text1(36), &s.Text1(37), &s.Label1(41), &s.Label1(42)})
        EXPECT_TRUE(c->IsEffectivelyVisible()) << c->describe();
    EXPECT_EQ(s.Label1(41).Top(), s.Label1(12).Top());
    EXPECT_EQ(s.Label1(41).Left(), s.Label1(12).Left());
    EXPECT_EQ(s.Text1(36).Top(), s.Text1(11).Top());
    EXPECT_EQ(s.Text1(36).Left(), s.Text1(11).Left());
    EXPECT_EQ(s.Label1(42).Top(), s.Label1(13).Top());
    EXPECT_EQ(s.Label1(42).Left(), s.Label1(12).Left());
    EXPECT_EQ(s.Text1(37).Top(), s.Label1(13).Top());
    EXPECT_EQ(s.Text1(37).Left(), s.Text1(11).Left());
}

TEST_F(Avvio, WithoutParametersTheFieldsAreWhiteAndTheAddressStays) {
    RIVizivNDT& s = Start();
    for (int i : {0, 3, 4, 8, 28, 31, 15, 23}) EXPECT_EQ(s.Text1(i).BackColor(), forms::vbWhite) << i;
    EXPECT_EQ(s.Combo1->BackColor(), forms::vbWhite);
    EXPECT_TRUE(s.Text1(11).IsEffectivelyVisible());
    EXPECT_FALSE(s.Text1(36).Visible());
}

TEST_F(Avvio, EveryReturnFromADialogRestoresTheLayoutsAndColours) {
    data.writeText("Parametri.txt", std::vector<std::string>(23, "S"));
    RIVizivNDT& s = Start();
    G().CodiceAssistenza = "P";
    ui.expectDialog("Operatore", [&](forms::Form& f) {
        // A dialog fills the shared layouts for its own list and the screen's fields change.
        G().ColonneLista1(1).TitoloColonna = "Camera";
        G().ColonneLista2(1) = {"Ditta", "RagioneSociale", 30, "S", "L"};
        G().ColonneLista5(3).TitoloColonna = "Note";
        s.Text1(0).SetBackColor(forms::vbRed);
        s.Combo1->SetBackColor(forms::vbRed);
        static_cast<core::Operatore&>(f).Text1->type("\x1B");
    });
    EXPECT_FALSE(core::IdentificaOperatore());
    ui.verifyAllExpectationsMet();

    EXPECT_EQ(G().ColonneLista1(1).TitoloColonna, "");
    EXPECT_EQ(G().ColonneLista5(3).TitoloColonna, "");
    const core::ColonnaLista& nome = G().ColonneLista2(1);
    EXPECT_EQ(nome.TitoloColonna, "Nome Cliente");
    EXPECT_EQ(nome.CampoColonna, "CognomeNome");
    EXPECT_EQ(nome.LarghezzaColonna, 20);
    EXPECT_EQ(G().ColonneLista2(2).AllineamentoColonna, "R");
    EXPECT_EQ(G().ColonneLista3(1).TitoloColonna, "Nome Ditta");
    EXPECT_EQ(G().ColonneLista4(1).TitoloColonna, "Nome Agenzia");
    EXPECT_EQ(G().ColonneLista4(3).TitoloColonna, "Località");
    EXPECT_EQ(G().ColonneLista5(2).LarghezzaColonna, 30);
    EXPECT_EQ(s.Text1(0).BackColor(), kGiallo);
    EXPECT_EQ(s.Combo1->BackColor(), kGiallo);
    EXPECT_EQ(s.SSFrame1(0).Caption(), "Scheda Prenotazione (-2)") << "the first-activation steps do not run again";
}

TEST_F(Avvio, LeftoverPersonRowsOfThisWorkstationAreRemoved) {
    for (auto [hotel, numero] : {std::pair{1, -2}, {1, -2}, {1, -3}, {2, -2}, {1, 5}})
        data.add("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", {{"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}});
    Start();
    EXPECT_EQ(data.count("ARGB_Prenotazione.mdb", "ARGB_Prenotazione"), 3);
    EXPECT_EQ(data.count("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = -2"), 0);
}

// Each copy takes the first slot of the workstation no running copy holds,
// and with it its working number: the start clears what a copy that has
// ended left under that number, and leaves the running copies' rows alone.
// With every slot held, the start is refused and nothing is cleared.
TEST_F(Avvio, EachCopyTakesAFreeSlotOfTheWorkstationAndClearsOnlyItsNumber) {
    const int32_t numeri[] = {-2, -1000000002, -2000000002, -1, -1000000001};
    const struct {
        std::vector<int> tenute;  // slots held by running copies
        int presa;                // the slot the start takes, -1 none
    } casi[] = {{{}, 0}, {{0}, 1}, {{1}, 0}, {{0, 1}, 2}, {{0, 2}, 1}, {{0, 1, 2}, -1}};
    for (const auto& c : casi) {
        SCOPED_TRACE(::testing::PrintToString(c.tenute));
        db::OpenDatabase("ARGB_Prenotazione.mdb").Execute("DELETE FROM ARGB_Prenotazione");
        for (int32_t n : numeri)
            data.add("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}});
        std::vector<std::unique_ptr<files::DataFolderLock>> copie;
        for (int copia : c.tenute) {
            copie.push_back(std::make_unique<files::DataFolderLock>(core::NomeBloccoCopia(2, copia)));
            ASSERT_TRUE(copie.back()->TryLock(0));
        }
        if (c.presa < 0)
            ui.expectMsgBox("Sulla postazione n. 2 sono già aperte 3 copie del programma, quante la postazione ne "
                            "può tenere.\r\nChiuderne una prima di aprirne un'altra.",
                            "Avvio", forms::vbOK, forms::vbCritical);
        RIVizivNDT& s = Start();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(s.WasUnloaded(), c.presa < 0);
        const int32_t mio = c.presa < 0 ? 0 : core::NumeroDiLavoro(2, c.presa);
        if (c.presa >= 0) {
            EXPECT_EQ(G().CopiaPostazione, c.presa);
            EXPECT_EQ(G().NumeroPrenotazione, mio);
            EXPECT_EQ(s.SSFrame1(0).Caption(), "Scheda Prenotazione (" + std::to_string(mio) + ")");
            EXPECT_EQ(s.Caption().find("Seconda") != std::string::npos, c.presa > 0) << s.Caption();
        }
        for (int32_t n : numeri)
            EXPECT_EQ(data.count("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "NumeroPrenotazione = ?", {n}),
                      n == mio ? 0 : 1)
                << n;
        if (!s.WasUnloaded()) s.Unload();
        EXPECT_FALSE(G().BloccoPostazione) << "the slot is let go with the program";
        forms::App().DestroyForms();
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
    }
}

TEST_F(Avvio, AStartThatCannotGoOnSaysWhyAndEnds) {
    data.writeText("AggBook.txt", {"S"});
    data.writeText("PrepaCam.mdb", {"non è un database"});
    ui.expectMsgBox(forms::StartsWith("Impossibile avviare il programma:\r\n"), "Avvio", forms::vbOK, forms::vbCritical);
    RIVizivNDT& s = Start();
    EXPECT_TRUE(s.WasUnloaded());
    EXPECT_FALSE(files::Exists("T0")) << "a run that never started writes no flags";
    EXPECT_FALSE(G().BloccoPostazione);
}

TEST_F(Avvio, ABrokenStartFileSaysWhyAndEnds) {
    data.writeText("RIViziv2.txt", {" 1 ", "dodici", "", " 0 "});
    ui.expectMsgBox(forms::StartsWith("Il file di passaggio RIViziv2.txt non è valido: la riga 2"), "Avvio", forms::vbOK, forms::vbCritical);
    RIVizivNDT& s = Start();
    EXPECT_TRUE(s.WasUnloaded());
    EXPECT_FALSE(files::Exists("RIViziv2.txt"));
}

// Copies of the program start on one workstation at once, and its start
// file is one: a file written for one copy is read by that copy alone, and
// any other start leaves it to it and takes the chart's pick; a copy started
// for a file that is not there for it says so. A file naming no copy is
// read by any start.
class AvvioDiUnaCopia : public Avvio {};
RIVIZIV_SERVER_TESTS("AvvioDiUnaCopia.*");

TEST_F(AvvioDiUnaCopia, OnlyTheCopyTheStartFileWasWrittenForReadsIt) {
    Hotel(1, "HOTEL MIRAMARE");
    Hotel(2, "HOTEL BELVEDERE");
    Prenotazione(2, 125, "VERDI LUCA");
    const std::vector<std::string> passaggio{" 2 ", " 0 ", "", " 125 "};
    const auto per = [&](const char* copia) {
        auto righe = passaggio;
        righe.push_back(std::string("#") + copia);
        return righe;
    };
    const std::vector<std::string> tabellone{core::RigaBook("00130", "O", "102", "03/08/2024", "05/08/2024"),
                                             core::RigaBook("00131", "O", "103", "04/08/2024", "06/08/2024")};
    const std::string dopo = ": il preventivo non è stato aperto.\r\nSi apre una nuova prenotazione dell'albergo n. 1: "
                             "per aprire il preventivo, ripetere \"Prenot.\" dalla sua finestra.";
    const std::string altra = "Il file di passaggio RIViziv2.txt è stato scritto per un'altra copia del programma" + dopo;
    const std::string sparito = "Il file di passaggio RIViziv2.txt scritto per questa copia del programma non c'è più" + dopo;
    const struct {
        const char* file;
        std::optional<std::vector<std::string>> righe;  // nullopt: no file
        const char* avviata;  // the mark the copy was started with, "" a start of its own
        bool letto;
        std::string avviso;
    } casi[] = {
        {"for this copy", per("c0ffee"), "c0ffee", true, ""},
        {"for this copy", per("c0ffee"), "", false, ""},
        {"for another copy", per("beef01"), "c0ffee", false, altra},
        {"for another copy", per("beef01"), "", false, ""},
        {"naming no copy", passaggio, "c0ffee", true, ""},
        {"naming no copy", passaggio, "", true, ""},
        {"none", std::nullopt, "c0ffee", false, sparito},
        {"none", std::nullopt, "", false, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.file) + ", started with \"" + c.avviata + "\"");
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
        core::LeggiArgomentiAvvio(core::ArgomentiNuovaCopia(c.avviata));
        if (c.righe) data.writeText("RIViziv2.txt", *c.righe);
        else files::Delete("RIViziv2.txt");
        ASSERT_TRUE(core::ScriviFileBook(tabellone));
        forms::HeadlessDriver run;
        if (!c.avviso.empty()) run.expectMsgBox(c.avviso, "Avvio", forms::vbOK, forms::vbExclamation);
        RIVizivNDT& s = run.start<RIVizivNDT>();
        run.verifyAllExpectationsMet();
        EXPECT_EQ(G().NumeroHotel, c.letto ? 2 : 1);
        EXPECT_EQ(G().NumeroPrenotazione, c.letto ? 125 : -2);
        EXPECT_EQ(s.Text1(0).Text(), c.letto ? "VERDI LUCA" : "");
        // A start for a file shows what the file names and nothing else.
        EXPECT_EQ(s.List1(1).ListCount(), c.letto ? 0 : 2);
        EXPECT_EQ(files::ReadLines("RIViziv2.txt"), c.letto ? std::optional<std::vector<std::string>>{} : c.righe);
        s.Unload();
        forms::App().DestroyForms();
    }
}

// A copy stopped half-way leaves its mark, either way: the copy from the
// server while it put the new files in place, the copy to the server once
// it may have taken the folder's files. The folder is not worked on, and
// nothing is made in it (a missing database file would be made empty),
// until the copy is settled.
TEST_F(Avvio, AFolderTheCopyToolLeftHalfWayIsNamedAndNotTouched) {
    const std::string cartella = text::FromUtf8(std::filesystem::canonical(data.path()).string());
    const struct {
        const char* segno;
        std::vector<std::string> righe;
        std::string inizio;
        std::string comando;
    } casi[] = {
        {"CopiaArchivi-interrotta.txt", {".copia-archivi-77", "Scheda_Prenotazione.mdb"},
         "La copia degli archivi dal server in questa cartella è stata interrotta", "copia-archivi da-server --sostituisci"},
        {"CopiaArchivi-spostamento.txt", {"77-1", "ArchiviSQLite-20241201-101500", "Camere_Prenotazione.mdb\tab12"},
         "La copia degli archivi di questa cartella (" + cartella + ") sul server si è fermata",
         "copia-archivi verso-server " + cartella + " prima"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.segno);
        for (const char* segno : {"CopiaArchivi-interrotta.txt", "CopiaArchivi-spostamento.txt"})
            std::filesystem::remove(data.path() / segno);
        data.writeText(caso.segno, caso.righe);
        data.writeText("RIViziv2.txt", {" 2 ", " 0 ", "", " 125 "});
        const auto prima = Contenuto();
        const auto letterale = [](const std::string& t) {
            std::string out;
            for (char ch : t) out += std::string(std::string_view("\\^$.|?*+()[]{}").find(ch) != std::string_view::npos ? "\\" : "") + ch;
            return out;
        };
        ui.expectMsgBox(forms::MatchesRegex(letterale(caso.inizio) + "[\\s\\S]*" + letterale(caso.comando) + "[\\s\\S]*"),
                        "Avvio", forms::vbOK, forms::vbCritical);
        RIVizivNDT& s = Start();
        EXPECT_TRUE(s.WasUnloaded());
        EXPECT_FALSE(G().BloccoPostazione);
        EXPECT_EQ(Contenuto(), prima);
        ui.verifyAllExpectationsMet();
        forms::App().DestroyForms();
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
    }
}

TEST_F(Avvio, AServerThatDoesNotAnswerIsNamedAndTheFolderStaysAsItWas) {
    ServerInutilizzabile("host=127.0.0.1 port=1 dbname=hotel user=reception",
                         "Collegamento al server dei dati del file ServerDati.txt non riuscito: "
                         "nessun server dei dati è in ascolto all'indirizzo indicato");
}

TEST_F(Avvio, ADatabaseTheServerDoesNotHaveIsNamedAndTheFolderStaysAsItWas) {
    const char* server = std::getenv("RIVIZIV_TEST_SERVER");
    if (!server || !*server) GTEST_SKIP() << "RIVIZIV_TEST_SERVER is not set";
    ServerInutilizzabile(std::string(server) + " dbname=riviziv_nessun_database",
                         "Collegamento al server dei dati del file ServerDati.txt non riuscito: "
                         "il database indicato non esiste sul server");
}

// A setting the program refuses before trying it.
TEST_F(Avvio, ASettingWithAPasswordOrABadPrefixIsRefusedAndTheFolderStaysAsItWas) {
    ServerInutilizzabile("host=127.0.0.1 port=1 dbname=hotel user=reception password=segreta",
                         "ServerDati.txt: la password del server non va scritta in questo file");
    ServerInutilizzabile("host=127.0.0.1 port=1 dbname=hotel user=reception", "ServerDati.txt: il prefisso", "hotel-1");
    ServerInutilizzabile("host=127.0.0.1 port=1 dbname=hotel user=reception",
                         "ServerDati.txt: il prefisso (seconda riga) non può cominciare con \"pg_\"", "Pg_hotel");
}

// A setting file that is there decides where the bookings are: without a
// connection it stops the start (a workstation booking on files of its own
// beside the server's would give the same numbers twice), and a password,
// however spelt, is refused without being shown.
TEST_F(Avvio, ASettingWithoutAConnectionOrWithAnEncodedPasswordStopsTheStartNamingTheFile) {
    const std::string vuota = "Impossibile avviare il programma:\r\nServerDati.txt: la prima riga deve indicare la "
                              "connessione al server dei dati, ed è vuota. Finché il file c'è, i dati sono sul server "
                              "che indica.";
    const std::string password = "Impossibile avviare il programma:\r\nServerDati.txt: la password del server non va "
                                 "scritta in questo file; va nel file .pgpass dell'utente.";
    const struct {
        std::vector<std::string> righe;
        const std::string& messaggio;
    } casi[] = {
        {{}, vuota},
        {{"", "hotel1_"}, vuota},
        {{" \t ", ""}, vuota},
        {{"postgresql://127.0.0.1:1/hotel?pass%77ord=segreta"}, password},
        {{"postgresql://reception:segreta@127.0.0.1:1/hotel"}, password},
        {{"postgresql://reception:%73egreta@127.0.0.1:1/hotel"}, password},
        {{"host=127.0.0.1 port=1 dbname=hotel pass%77ord=segreta"}, password},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.righe.empty() ? std::string("(empty)") : c.righe.front());
        data.writeText("ServerDati.txt", c.righe);
        data.writeText("RIViziv2.txt", {" 2 ", " 0 ", "", " 125 "});
        const auto prima = Contenuto();
        ui.expectMsgBox(c.messaggio, "Avvio", forms::vbOK, forms::vbCritical);
        RIVizivNDT& s = Start();
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(s.WasUnloaded());
        EXPECT_FALSE(G().BloccoPostazione);
        EXPECT_EQ(Contenuto(), prima) << "no database file made beside the setting, the start file kept";
        forms::App().DestroyForms();
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
    }
}

// A database file emptied by accident (a copy cut short, a disk that filled
// up) beside stored bookings is no new archive: the start names it and
// leaves it as it is, rather than open on no bookings at all.
TEST_F(Avvio, AnEmptyDatabaseFileStopsTheStartNamingItAndIsLeftAsItIs) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the databases are no files of the folder on the server";
    for (const std::string file : {"Scheda_Prenotazione.mdb", "Disponibilita.mdb"}) {
        SCOPED_TRACE(file);
        TestDataFolder cartella;
        CameraRegistrata(cartella);
        std::ofstream(cartella.path() / file, std::ios::binary);
        if (file == "Scheda_Prenotazione.mdb") cartella.writeText("RIViziv2.txt", {" 1 ", " 0 ", "", " 125 "});
        ui.expectMsgBox(std::string("Impossibile avviare il programma:\r\nIl file ") + file +
                            " è vuoto (0 byte): non è un archivio valido o è danneggiato. Il file non è stato "
                            "modificato.",
                        "Avvio", forms::vbOK, forms::vbCritical);
        RIVizivNDT& s = Start();
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(s.WasUnloaded());
        db::CloseAll();
        EXPECT_EQ(std::filesystem::file_size(cartella.path() / file), 0u);
        EXPECT_FALSE(std::filesystem::exists(cartella.path() / (file + "-wal")));
        forms::App().DestroyForms();
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
    }
}

// A data folder that cannot be written is said in one box naming it, before
// anything is recovered or opened, and the start ends. The start runs in a
// child process as a user other than the folder's owner (root writes anywhere).
TEST_F(Avvio, AReadOnlyDataFolderIsNamedInOneBox) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the folder holds no database on the server";
    data.writeText("RIViziv2.txt", {" 1 ", " 0 ", "", " 125 "});
    const auto cartella = data.path();
    std::filesystem::permissions(cartella, std::filesystem::perms(0555));
    const int esito = InChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 4;
        ui.expectMsgBox("La cartella dei dati " + cartella.string() +
                            " non può essere scritta: nessuna prenotazione potrebbe essere registrata.\r\n"
                            "Il programma non è stato avviato: avviarlo di nuovo quando la cartella è scrivibile.",
                        "Avvio", forms::vbOK, forms::vbCritical);
        RIVizivNDT& s = Start();
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(s.WasUnloaded());
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    std::filesystem::permissions(cartella, std::filesystem::perms(0700));
    EXPECT_EQ(esito, 0) << "the child's failures are printed above";
}

// A bookings file that cannot be read is said at the start, naming it, even
// with no booking handed over: the booking list would otherwise show an empty
// archive without a word, and only the first save would fail.
TEST_F(Avvio, ADamagedBookingsFileIsNamedAtEveryStart) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the databases are no files of the folder on the server";
    const std::string danneggiato = " non è un archivio valido o è danneggiato. Il file non è stato modificato.";
    const struct {
        const char* file;
        std::string bytes, detto;
    } casi[] = {
        {"Scheda_Prenotazione.mdb", "", " è vuoto (0 byte):" + danneggiato},
        {"Scheda_Prenotazione.mdb", std::string(3000, '\x5A'), danneggiato},
        {"Camere_Prenotazione.mdb", "questo non è un archivio", danneggiato},
        // The files a booking is taken with: the room register first.
        {"NumeriCamere.mdb", std::string(3000, '\x5A'), danneggiato},
        {"Contatori.mdb", "questo non è un archivio", danneggiato},
        {"Arrangiamento.mdb", std::string(3000, '\x5A'), danneggiato},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file + (" " + std::to_string(c.bytes.size())));
        TestDataFolder cartella;
        // A file without a byte is refused beside stored bookings (beside
        // none it is one a first run cut short was making, and is made again).
        if (c.bytes.empty()) CameraRegistrata(cartella);
        std::ofstream(cartella.path() / c.file, std::ios::binary) << c.bytes;
        ui.expectMsgBox(std::string("Impossibile avviare il programma:\r\nIl file ") + c.file + c.detto, "Avvio",
                        forms::vbOK, forms::vbCritical);
        RIVizivNDT& s = Start();
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(s.WasUnloaded());
        db::CloseAll();
        std::ifstream letto(cartella.path() / c.file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(letto), {}), c.bytes);
        forms::App().DestroyForms();
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
    }
}

}  // namespace
