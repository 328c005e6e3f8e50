#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "booking_screen/schermo_test_fixture.h"
#include "core/canali.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/archivio.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// The cancellation, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("Cancellazione.*");

using booking_screen::RIVizivNDT;
using booking_screen::RigaCameraPreno;
using Lines = std::vector<std::string>;

namespace {

const char* const Motivo = "Inserire il motivo della cancellazione!";

// The side tables a deletion clears (file, table): every table that holds
// rows of the booking, the room's charge lines and what the side windows
// fill included.
const std::pair<const char*, const char*> Laterali[] = {
    {"Caparre_Prenotazione.mdb", "Caparre_Prenotazione"},
    {"Note_Prenotazione.mdb", "Note_Prenotazione"},
    {"Files_Prenotazione.mdb", "Files_Prenotazione"},
    {"ARGB_Prenotazione.mdb", "ARGB_Prenotazione"},
    {"Cambio_Prenotazione.mdb", "Cambio_Prenotazione"},
    {"ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione"},
    {"RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione"},
    {"Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione"},
    {"Arrangiamento.mdb", "Arrangiamento"},
    {"Voucher_Prenotazione.mdb", "Voucher_Prenotazione"},
    {"Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett"},
    {"TipiAssegnati.mdb", "TipiClienti"},
    {"PPasti.mdb", "PPasti"},
    {"ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale"},
    {"Note_Prenotazione.mdb", "Modalita_Prenotazione"},
};

class Cancellazione : public booking_screen::test::SchermoPrenotazione {
protected:
    Cancellazione() {
        files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
    }
    // Booking n of hotel h, one room 101 from 1 to 3 June 2024, stored with
    // status `stato` and posted; on the screen as the load leaves it.
    void Prenotazione(int16_t h, int32_t n, const std::string& stato, const std::string& operatore = " ",
                      int32_t agenzia = 0) {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", h}, {"NumeroPrenotazione", n}, {"TipoPrenotazione", stato}, {"NomeCliente", "ROSSI"},
                  {"Operatore", operatore}, {"CodiceAgenzia", agenzia}, {"DataScadenza", "20240530"}});
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", h}, {"NumeroPrenotazione", n}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"},
                  {"QuantitàCamere", 1}, {"DataArrivo", "20240601"}, {"DataPartenza", "20240603"},
                  {"TipoPrenotazione", stato}, {"NumeroPersone", 2}});
        core::G().NumeroHotel = h;
        occupancy::AggiornaDisponibilita("P", n, 1);
        core::G().NumeroHotel = 1;
    }
    void SulloSchermo(int32_t n, int statoCombo) {
        core::G().NumeroPrenotazione = n;
        screen.Combo1->SetText(screen.Combo1->List(statoCombo));
        screen.Text1(0).SetText("ROSSI");
        screen.Text1(24).SetText("AGENZIA DUE");
        screen.Text1(38).SetText("PREPARAZIONE");
        screen.CodiceAgenzia2Preno = 12;
        RigaCameraPreno r;
        r.Quantita = "1";
        r.TipoCamera = "DBL";
        r.NumeroCamera = "101";
        r.Arrivo = "01/06/2024";
        r.Partenza = "03/06/2024";
        r.Persone = 2;
        screen.List1(2).AddItem(r.Build());
        screen.Label1(35).SetCaption("1");
    }
    // One row of every side table (the key fields some of them need filled).
    void Laterale(int16_t h, int32_t n) {
        const std::pair<std::string, db::Value> campi[] = {
            {"NumeroHotel", h},           {"NumeroPrenotazione", n},     {"NumeroCamera", "101"}, {"NumeroCameraP", "101"},
            {"DataCambio", "20240601"},   {"DataArrivo", "20240601"},    {"NumeroCliente", 1},    {"CodiceCliente", 0},
            {"TipoCameraPre", "DBL"},     {"NSegmento", 1},              {"NVoucher", "V1"},      {"DataRif", "20240601"},
            {"Tipo", "P"},                {"CodiceVoce", 5},             {"Modalita", "TELEFONO"},
            {"Registrazione", " "}};
        for (const auto& [file, tabella] : Laterali) {
            db::Recordset rs = db::OpenDatabase(file).OpenRecordset(tabella);
            rs.AddNew();
            for (const auto& [nome, valore] : campi)
                if (std::find(rs.Fields().begin(), rs.Fields().end(), nome) != rs.Fields().end()) rs[nome] = valore;
            // The charge lines know their booking by the customer code, their room by its key.
            if (std::string(tabella) == "Arrangiamento") {
                rs["CodiceCliente"] = n;
                rs["NumeroCamera"] = "*101";
                rs["ImportoTotale"] = 60;
            }
            rs.Update();
        }
    }
    std::string Tabellone(int d) {
        auto righe = data.rows("Disponibilita.mdb", "Monitor", "NumeroHotel = 1 and AMC = ?",
                               {occupancy::ChiaveMese(2024, 6, "101")});
        if (righe.empty()) return "";
        const std::string codice = text::Trim(occupancy::LeggiGiorno(righe[0]["Codice"].AsString(), 5, d));
        return codice == "00000" ? "" : codice;
    }
    // The questions up to the reason, answered.
    void Conferma(const std::string& motivo) {
        ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectInputBox(Motivo, "Prenotazioni", motivo);
    }
    long Testate(int32_t n, int16_t h = 1) {
        return data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                          {h, n});
    }
};

TEST_F(Cancellazione, CancellingKeepsTheRowsWithStatusAAndFreesTheRoom) {
    Prenotazione(1, 7, "C");
    ASSERT_EQ(Tabellone(1), "7");
    SulloSchermo(7, 0);
    ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectInputBox(Motivo, "Prenotazioni", "   ");
    ui.expectInputBox(Motivo, "Prenotazioni", "  cliente malato");
    ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    screen.Tasto(1).click();
    ui.verifyAllExpectationsMet();

    auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 7");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0]["TipoPrenotazione"].AsString(), "A");
    EXPECT_EQ(testata[0]["DataScadenza"].AsString(), "20240520");
    EXPECT_EQ(testata[0]["DataModifica"].AsString(), "20240520");
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 7 and TipoPrenotazione = 'A'"), 1);
    EXPECT_EQ(Tabellone(1), "");
    auto storia = data.rows("Storico1.mdb", "Storico");
    ASSERT_EQ(storia.size(), 1u);
    EXPECT_EQ(storia[0]["Operazione"].AsString(), "C");
    EXPECT_EQ(storia[0]["NumeroPrenotazione"].AsLong(), 7);
    EXPECT_EQ(storia[0]["Note"].AsString(), "  cliente malato");  // as typed
    EXPECT_EQ(storia[0]["DataOp"].AsString(), "20240520");

    // A new empty booking.
    EXPECT_EQ(core::G().NumeroPrenotazione, -1);
    EXPECT_EQ(screen.SSFrame1(0).Caption(), "Scheda Prenotazione (-1)");
    EXPECT_EQ(screen.Text1(0).Text(), "");
    EXPECT_EQ(screen.Text1(24).Text(), "");
    EXPECT_EQ(screen.CodiceAgenzia2Preno, 0);
    EXPECT_EQ(screen.Text1(38).Text(), "");
    EXPECT_EQ(screen.Combo1->Text(), "Confermata");
    EXPECT_EQ(screen.List1(2).ListCount(), 0);
    EXPECT_EQ(screen.Label1(35).Caption(), " ");
    EXPECT_EQ(screen.ModoListaCodici, 30);
    EXPECT_EQ(core::G().CriteriRicerca.CercaTipo, "W");
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(0));
    EXPECT_TRUE(files::Exists("T0"));
}

TEST_F(Cancellazione, DeletingRemovesTheBookingOfThisHotelOnly) {
    Prenotazione(1, 7, "C");
    Prenotazione(2, 7, "C");
    Laterale(1, 7);
    Laterale(2, 7);
    data.add("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"CodiceCliente", 5}});
    SulloSchermo(7, 0);
    Conferma("doppia");
    ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    screen.Tasto(1).click();
    ui.verifyAllExpectationsMet();

    EXPECT_EQ(Testate(7), 0);
    EXPECT_EQ(Testate(7, 2), 1);
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = 1"), 0);
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = 2"), 1);
    for (const auto& [file, tabella] : Laterali) {
        SCOPED_TRACE(tabella);
        EXPECT_EQ(data.count(file, tabella, "NumeroHotel = 2"), 1);
        const long restano = std::string(tabella) == "Caparre_Prenotazione" ? 1 : 0;  // another payer's instalment
        EXPECT_EQ(data.count(file, tabella, "NumeroHotel = 1"), restano);
    }
    EXPECT_EQ(data.count("Storico1.mdb", "Storico", "Operazione = 'C' and Note = 'doppia'"), 1);
    EXPECT_EQ(Tabellone(1), "");
}

TEST_F(Cancellazione, DeletingTellsTheOutsideSystemAndTheWebOfEveryRoom) {
    data.writeParametri({{6, "S"}});
    files::MakeFolder("altea");
    files::MakeFolder("web");
    data.writeText("AlteaComm.txt", {"altea/", "import.txt"});
    data.writeText("webqx.ini", {"a", "b", "web/", "[INFO1]", "x", " 7 "});
    Prenotazione(1, 7, "C");
    SulloSchermo(7, 0);
    Conferma("x");
    ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    screen.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(*files::ReadAll("altea/import.txt"), "01/06/2024|03/06/2024|DBL|-1\r\n");
    EXPECT_EQ(*files::ReadAll("web/1007"), "DBL   \r\n 1 \r\n01/06/2024\r\n 1 \r\n 3 \r\n 1 \r\n");
    EXPECT_EQ(files::ReadLines("webqx.ini")->at(5), " 8 ");
}

TEST_F(Cancellazione, WarningsAnsweredNoChangeNothing) {
    Prenotazione(1, 7, "C");
    SulloSchermo(7, 0);
    data.add("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"CodiceCliente", 0}, {"ImportoRicevuto", 100}});
    data.add("Registro_Acconti.mdb", "Registro_Acconti",
             {{"NumeroHotel", 1}, {"Codice", "100007"}, {"TipoDocumento", "FATTURA"}, {"NDocumento", 12},
              {"DataEmissione", "20240503"}, {"Totale", "1234,5"}});
    screen.Text1(4).SetFocus();
    ui.expectMsgBox("Esiste almeno una caparra inserita, continuo?", "Controllo Caparre", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    screen.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    ui.expectMsgBox("Esiste almeno una caparra inserita, continuo?", "Controllo Caparre", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("Esiste almeno un acconto (FATTURA 12 del 03/05/2024 per € 1234,5) collegato, continuo?",
                    "Controllo Acconti", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    screen.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(files::Exists("T0"));
    EXPECT_EQ(Tabellone(1), "7");
    EXPECT_EQ(data.count("Storico1.mdb", "Storico"), 0);
    EXPECT_EQ(screen.Text1(0).Text(), "ROSSI");
}

// The deposit question counts what was received under the booking's number
// in any hotel (the deposit window's own rows, not another payer's), read
// from the file the deposit window writes while a past season is open too.
TEST_F(Cancellazione, TheDepositQuestionCountsTheNumberInEveryHotel) {
    Prenotazione(1, 7, "C");
    struct Caso {
        const char* stagione;  // where the deposit window writes
        int16_t hotel;
        int32_t numero;
        int codiceCliente, ricevuto;
        bool chiede;
    } casi[] = {
        {"", 1, 7, 0, 100, true},      // this booking's own
        {"", 2, 7, 0, 100, true},      // another hotel's booking of the same number
        {"2023", 2, 7, 0, 100, true},  // in the season open now
        {"", 2, 7, 5, 100, false},     // another payer's row
        {"", 2, 7, 0, 0, false},       // nothing received yet
        {"", 1, 8, 0, 100, false},     // another booking
    };
    for (size_t k = 0; k < std::size(casi); ++k) {
        const Caso& c = casi[k];
        SCOPED_TRACE(k);
        for (const char* file : {"Caparre_Prenotazione.mdb", "2023Caparre_Prenotazione.mdb"})
            db::OpenDatabase(file).Execute("DELETE FROM Caparre_Prenotazione");
        core::G().PrefissoStagione = c.stagione;
        data.add(std::string(c.stagione) + "Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                 {{"NumeroHotel", c.hotel}, {"NumeroPrenotazione", c.numero}, {"CodiceCliente", c.codiceCliente},
                  {"DataScadenza", "20240501"}, {"Importo", 100}, {"ImportoRicevuto", c.ricevuto}});
        SulloSchermo(7, 0);
        if (c.chiede)
            ui.expectMsgBox("Esiste almeno una caparra inserita, continuo?", "Controllo Caparre", forms::vbNo,
                            forms::vbQuestion | forms::vbDefaultButton2);
        else
            ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbNo,
                            forms::vbQuestion | forms::vbDefaultButton2);
        screen.Tasto(1).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Testate(7), 1);
    }
    core::G().PrefissoStagione.clear();
}

// The accounting program's file is only read: a booking loaded and deleted
// where that program never ran leaves the folder without it.
TEST_F(Cancellazione, ALoadAndADeletionWithoutTheAccountingFileLeaveItMissing) {
    Prenotazione(1, 7, "C");
    ASSERT_FALSE(db::FileExists("Registro_Acconti.mdb"));
    core::G().NumeroPrenotazione = 7;
    screen.RecuperaPrenotazione();
    ASSERT_EQ(screen.Text1(0).Text(), "ROSSI");
    EXPECT_FALSE(db::FileExists("Registro_Acconti.mdb")) << "after the load";
    Conferma("doppia");
    ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbYes,
                    forms::vbQuestion | forms::vbDefaultButton2);
    screen.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Testate(7), 0);
    EXPECT_FALSE(db::FileExists("Registro_Acconti.mdb")) << "after the deletion";
}

// "Annulla" on the reason gives the cancellation up; a blank reason is asked again.
TEST_F(Cancellazione, AnnullaOnTheReasonChangesNothing) {
    Prenotazione(1, 7, "C");
    SulloSchermo(7, 0);
    const auto prima = StatoArchivio();
    ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectInputBox(Motivo, "Prenotazioni", "");
    ui.expectInputBoxCancel(Motivo, "Prenotazioni");
    screen.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(DifferenzeArchivio(prima, StatoArchivio()), std::vector<std::string>{});
    EXPECT_EQ(core::G().NumeroPrenotazione, 7);
    EXPECT_EQ(screen.Text1(0).Text(), "ROSSI");
    EXPECT_EQ(screen.List1(2).ListCount(), 1);
    EXPECT_EQ(Tabellone(1), "7");
}

// The next booking shows nothing of the cancelled one's card, contact and
// room line, and no picked line of it waits for a reconfirmation: the card
// is the one a save leaves, the arrival hour and the note's prompt included.
TEST_F(Cancellazione, TheNextBookingStartsOnTheNewCardWithNothingPicked) {
    Prenotazione(1, 7, "C");
    SulloSchermo(7, 0);
    for (int i = 35; i <= 43; ++i) screen.Text1(i).SetText("VALORE " + std::to_string(i));
    // A line without a room number picked back into the room fields.
    RigaCameraPreno r;
    r.Quantita = "2";
    r.TipoCamera = "DBL";
    r.Arrivo = "01/06/2024";
    r.Partenza = "03/06/2024";
    r.Persone = 2;
    screen.List1(2).AddItem(r.Build());
    ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    screen.List1(2).select(1);
    ui.verifyAllExpectationsMet();

    Conferma("disdetta");
    ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    screen.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    for (int i = 0; i <= 43; ++i) {
        if (!screen.Text1.Exists(i)) continue;
        const std::string atteso = i == 8 ? "20" : i == 41 ? "<nota>" : i == 29 ? "0" : "";  // "Prev." as the first card
        EXPECT_EQ(text::Trim(screen.Text1(i).Text()), atteso) << "Text1(" << i << ")";
    }

    // Nothing waits: the save of the next booking goes straight to its checks.
    ui.expectMsgBox("Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!", "Scheda Incompleta",
                    forms::vbOK, forms::vbExclamation);
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
}

TEST_F(Cancellazione, NoToTheConfirmationOnlySignalsAndGoesToTheName) {
    Prenotazione(1, 7, "C");
    SulloSchermo(7, 0);
    screen.Text1(4).SetFocus();
    ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    screen.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(files::Exists("T0"));
    EXPECT_EQ(screen.ActiveControl(), &screen.Text1(0));
    EXPECT_EQ(core::G().NumeroPrenotazione, 7);
    EXPECT_EQ(screen.Text1(0).Text(), "ROSSI");
    EXPECT_EQ(Tabellone(1), "7");
    EXPECT_EQ(data.count("Storico1.mdb", "Storico"), 0);
}

TEST_F(Cancellazione, TheCapitalGraveEOptionNeverDeletes) {
    int32_t n = 7;
    for (const char* opzioni : {"È", "è"}) {
        SCOPED_TRACE(opzioni);
        Prenotazione(1, ++n, "C");
        SulloSchermo(n, 0);
        core::G().CodiceAssistenza = opzioni;
        Conferma("x");
        const bool chiede = std::string(opzioni) == "è";
        if (chiede) ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        screen.Tasto(1).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Testate(n), chiede ? 0 : 1);
    }
}

TEST_F(Cancellazione, AnAllotmentBookingGivesItsRoomsBackToTheHolder) {
    for (const char* giorno : {"20240601", "20240602", "20240603"})
        data.add("Allotments.mdb", "Riserva",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 50}, {"TipoDitta", "A"}, {"CodiceDitta", 9},
                  {"TipoCamere", "DBL"}, {"DataAllotments", giorno}, {"NumeroCamera", ""}, {"TotaleCamere", 5},
                  {"CamereUtilizzate", 1}, {"CamereNonUtilizzate", 4}, {"Scaduto", "N"}});
    Prenotazione(1, 7, "D", "A", 9);
    SulloSchermo(7, 3);
    Conferma("x");
    ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    screen.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    auto riserva = data.rows("Allotments.mdb", "Riserva");
    ASSERT_EQ(riserva.size(), 3u);
    EXPECT_EQ(riserva[0]["CamereUtilizzate"].AsLong(), 0);
    EXPECT_EQ(riserva[0]["CamereNonUtilizzate"].AsLong(), 5);
    EXPECT_EQ(riserva[1]["CamereUtilizzate"].AsLong(), 0);
    EXPECT_EQ(riserva[2]["CamereUtilizzate"].AsLong(), 1);  // the departure day was never used
}

// The status box may show a status the booking was never saved with: what
// was posted is what the stored status posted.
TEST_F(Cancellazione, TheStoredStatusDecidesWhatComesOffTheBoard) {
    Prenotazione(1, 7, "C");
    SulloSchermo(7, 4);  // "Waiting List" on the screen, not saved
    Conferma("x");
    ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    screen.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Tabellone(1), "");
}

// A card never saved leaves its rows with it, deleted for good or not: the
// next new card starts from none of them. Only the deletion writes history.
TEST_F(Cancellazione, ABookingNeverSavedLosesItsSideRowsEitherWay) {
    for (const bool definitiva : {true, false}) {
        SCOPED_TRACE(definitiva ? "for good" : "not for good");
        Laterale(1, -1);
        Conferma("x");
        ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", definitiva ? forms::vbYes : forms::vbNo,
                        forms::vbQuestion | forms::vbDefaultButton2);
        screen.Tasto(1).click();
        ui.verifyAllExpectationsMet();
        for (const auto& [file, tabella] : Laterali) EXPECT_EQ(data.count(file, tabella), 0) << tabella;
        EXPECT_EQ(data.count("Storico1.mdb", "Storico", "NumeroPrenotazione = -1 and Operazione = 'C'"), 1);
    }
}

bool BloccoLibero() {
    core::BloccoPrenotazioni altraPostazione;
    return altraPostazione.Prendi(0);
}

// A cancellation or deletion that fails at any step leaves every table as it
// was (header, rooms, side rows, history, allotment usage, board and
// counters), says so once the lock is free, and keeps the booking on the
// screen.
TEST_F(Cancellazione, AFailureAtAnyStepLeavesTheBookingAsItWas) {
    struct Caso {
        bool definitiva;
        const char* passo;  // "web": the web export on, its settings missing
        bool allotment;
    };
    const Caso casi[] = {
        {false, "cancella-tolta", false},   {false, "cancella-storia", false}, {false, "cancella-testata", true},
        {false, "cancella-camere", false},  {false, "web", false},             {true, "cancella-testata", false},
        {true, "cancella-camere", true},    {true, "cancella-laterali", false}, {true, "web", false},
    };
    // Each case a hotel of its own, so that its board, counters and allotment
    // are its booking's alone.
    int16_t h = 1;
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.definitiva ? "deletion, step " : "cancellation, step ") + c.passo +
                     (c.allotment ? ", allotment" : ""));
        ++h;
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", h}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
        if (c.allotment) {
            // The contract days as the booking's save left them: one room used.
            for (const char* giorno : {"20240601", "20240602"})
                data.add("Allotments.mdb", "Riserva",
                         {{"NumeroHotel", h}, {"NumeroPrenotazione", 50}, {"TipoDitta", "A"}, {"CodiceDitta", 9},
                          {"TipoCamere", "DBL"}, {"DataAllotments", giorno}, {"NumeroCamera", ""}, {"TotaleCamere", 5},
                          {"CamereUtilizzate", 1}, {"CamereNonUtilizzate", 4}, {"Scaduto", "*"}});
            Prenotazione(h, 7, "D", "A", 9);
        } else {
            Prenotazione(h, 7, "C");
        }
        Laterale(h, 7);
        screen.List1(2).Clear();
        SulloSchermo(7, c.allotment ? 3 : 0);
        core::G().NumeroHotel = h;
        const auto prima = StatoArchivio();
        if (std::string_view(c.passo) == "web")
            data.writeParametri({{6, "S"}});
        else
            core::FallisciAlPasso(c.passo);
        Conferma("x");
        ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", c.definitiva ? forms::vbYes : forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
        bool libero = false;
        ui.expectMsgBox(forms::MatchesRegex("La cancellazione non è riuscita:\r\nerrore [0-9]+ - .*\r\n"
                                            "La prenotazione è rimasta come era prima\\."),
                        "Cancella Prenotazione", forms::vbOK, forms::vbCritical, [&] { libero = BloccoLibero(); });
        screen.Tasto(1).click();
        ui.verifyAllExpectationsMet();
        core::FallisciAlPasso("");
        data.writeParametri({});

        EXPECT_EQ(DifferenzeArchivio(prima, StatoArchivio()), std::vector<std::string>{});
        EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
        EXPECT_TRUE(libero);
        EXPECT_EQ(core::G().NumeroPrenotazione, 7);
        EXPECT_EQ(screen.Text1(0).Text(), "ROSSI");
        EXPECT_EQ(screen.List1(2).ListCount(), 1);
        core::G().NumeroHotel = 1;
    }
}

// The channel hears of every room of a deleted booking, though its rows are
// gone by the time the file is written; a room without the channel's
// reference is a warning, shown with the lock free. A room snapshot of
// another booking stays for that booking's save.
TEST_F(Cancellazione, DeletingTellsTheChannelOfEveryRoomOnceTheLockIsFree) {
    data.writeParametri({{3, "S"}});
    Prenotazione(1, 7, "C");
    data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"NumeroCamera", "102"}, {"TipoCamera", "DBL"},
              {"QuantitàCamere", 1}, {"DataArrivo", "20240601"}, {"DataPartenza", "20240604"},
              {"TipoPrenotazione", "C"}, {"NumeroPersone", 2}, {"Preferenze", "R-9"}});
    // The screen loaded booking 99 last, and shows booking 7 as typed.
    core::ScriviSnapshotCanale(1, 99, {{"300", "20240801", "20240805", "R-1"}});
    const core::SnapshotCanale altrui = core::G().SnapshotCamere;
    SulloSchermo(7, 0);
    Conferma("x");
    ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    bool libero = false;
    ui.expectMsgBox("La cancellazione della prenotazione n. 7 non sarà automatica!", "Cancella da TebaideMedia",
                    forms::vbOK, forms::vbExclamation, [&] { libero = BloccoLibero(); });
    screen.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(libero);
    EXPECT_EQ(Testate(7), 0);
    const auto canale = files::List("WBValuesRooms*.txt");
    ASSERT_EQ(canale.size(), 1u);
    EXPECT_EQ(*files::ReadLines(canale[0]), Lines{"01/06/2024,04/06/2024,102,7,P,Canc,R-9,"});
    EXPECT_EQ(core::G().SnapshotCamere, altrui);
}

}  // namespace
