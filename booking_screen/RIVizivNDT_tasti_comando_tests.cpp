/*
 * Clicks command buttons of the booking screen and checks what a click leaves behind: boxes shown,
 * programs started, rows and files written, globals and controls changed. A test prepares rows,
 * settings or globals, queues on ui the boxes and dialogs it expects, and only then clicks,
 * because a dialog's callback runs inside the click that opens it. Afterwards it reads the traces.
 * Screen and tests meet in core::G(), in the data folder and in the signal files named T plus a
 * number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "booking_screen/schermo_test_fixture.h"
#include "core/globals.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/process/process.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;
using booking_screen::RigaCameraPreno;
using Lines = std::vector<std::string>;

namespace {

// The line break is CR LF and belongs to the expected text, so it has to stay in step with the
// message the screen shows.
const char* const Incompleta = "Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!";

class TastiComando : public booking_screen::test::SchermoPrenotazione {
protected:
    // With the clock held at 20 May 2024, the stay of 1 to 3 June booked further down lies in the
    // future on whatever day the tests run.
    TastiComando() { files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0}); }
    // "Parametri.txt" with the given lines "S", every other "N".
    void Parametri(std::initializer_list<int> si) {
        std::vector<std::pair<int, std::string>> righe;
        for (int r : si) righe.emplace_back(r, "S");
        data.writeParametri(righe);
    }
    // A folder name is taken relative to the data folder, so "qx" becomes its full path there. An
    // empty name stays empty and does not turn into the data folder itself.
    void Workstation(int pc, int nterm, const std::string& dirQX = "") {
        files::SetWorkstation({pc, nterm, dirQX.empty() ? "" : (data.path() / dirQX).string()});
    }
    // Looks for T0 to T9 in rising order, so the result compares with a literal list without
    // sorting. A flag numbered 10 or more would go unnoticed here.
    Lines Flags() {
        Lines out;
        for (int t = 0; t <= 9; ++t)
            if (files::Exists("T" + std::to_string(t))) out.push_back("T" + std::to_string(t));
        return out;
    }
    // Only queues the box; the click must come after this call. It fits tests that leave name,
    // persons and rooms blank, since the save then stops at this message.
    void RefusedSave() { ui.expectMsgBox(Incompleta, "Scheda Incompleta", forms::vbOK, forms::vbExclamation); }
};

TEST_F(TastiComando, RegistraStopsOnAnUnconfirmedRoomAnsweredNo) {
    // The chosen room is set by hand instead of being picked on the screen. A later test sets only
    // the "(A)" mark and expects no question, so the mark alone is not enough to raise it.
    screen.CameraScelta = "101";
    screen.Label2->SetCaption("(A)");
    ui.expectMsgBox("Attenzione! L'ultima camera selezionata non è stata riconfermata, Continuo?",
                    "Registra prenotazione", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    // After No, the absent flag and the untouched mark and room show that the question comes
    // before any of the save's side effects.
    EXPECT_TRUE(Flags().empty());
    EXPECT_EQ(screen.Label2->Caption(), "(A)");
    EXPECT_EQ(screen.CameraScelta, "101");

    // Yes goes on to the save, whose refusal still blanks the mark and signals.
    ui.expectMsgBox("Attenzione! L'ultima camera selezionata non è stata riconfermata, Continuo?",
                    "Registra prenotazione", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    RefusedSave();
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Flags(), Lines{"T0"});
    EXPECT_EQ(screen.Label2->Caption(), " ");
}

TEST_F(TastiComando, RegistraWantsAPaymentModeWhenTheSettingsSaySo) {
    Parametri({36});
    // Name, persons and rooms are blank here as well, yet only this box is expected: the payment
    // check comes first and ends the click before the completeness check and before any flag.
    ui.expectMsgBox("La modalità di pagamento è obbligatoria!", "Prenotazioni", forms::vbOK, forms::vbExclamation);
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    // Compares addresses, so the focus must be on this very control and not merely on one that
    // looks like it.
    EXPECT_EQ(screen.ActiveControl(), &*screen.Combo5);
    EXPECT_TRUE(Flags().empty());
}

TEST_F(TastiComando, RegistraWritesAFlagForEveryTerminalWhateverTheSave) {
    Workstation(1, 3);
    screen.Label2->SetCaption("(A)");
    RefusedSave();
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    // Three terminals give four files, because the numbering runs from 0 up to and including the
    // terminal count.
    EXPECT_EQ(Flags(), (Lines{"T0", "T1", "T2", "T3"}));
    // A flag holds just a blank and a line end; what tells the terminals something is that the
    // file exists.
    EXPECT_EQ(*files::ReadAll("T2"), " \r\n");
    EXPECT_EQ(screen.Label2->Caption(), " ");
}

TEST_F(TastiComando, EsciDropsTheRowsOfABookingNeverSavedAndEndsTheProgram) {
    // Both rows carry -1, the working number the screen gives a booking that has not been stored
    // yet.
    data.add("Note_Prenotazione.mdb", "Note_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", -1}, {"Notes", "X"}});
    data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", -1}, {"NumeroCamera", "101"}, {"NumeroCliente", 1}});
    // If the screen worked under another number, the rows above would not be its own and the
    // counts below would say nothing about Esci, so the test stops here.
    ASSERT_EQ(core::G().NumeroPrenotazione, -1);
    screen.Tasto(4).click();
    EXPECT_TRUE(screen.WasUnloaded());
    EXPECT_EQ(data.count("Note_Prenotazione.mdb", "Note_Prenotazione"), 0);
    EXPECT_EQ(data.count("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione"), 0);
}

TEST_F(TastiComando, EsciLeavesAStoredBookingAlone) {
    // The card row and the positive number together make this a stored booking, so the row under 7
    // must outlive the exit that removed the rows under -1.
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}});
    data.add("Note_Prenotazione.mdb", "Note_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"Notes", "X"}});
    core::G().NumeroPrenotazione = 7;
    screen.Tasto(4).click();
    EXPECT_TRUE(screen.WasUnloaded());
    EXPECT_EQ(data.count("Note_Prenotazione.mdb", "Note_Prenotazione"), 1);
}

TEST_F(TastiComando, AltroOnANewBookingWhoseSaveIsRefusedGoesNoFurther) {
    // An earlier save on this screen must not be opened in place of the booking typed.
    screen.UltimaPrenotazioneRegistrata = 42;
    // Gives the card field something to receive: if the click went on after the refusal, Text1(36)
    // would show "VISA" instead of staying empty.
    core::G().AltriDatiPreno.CartaCredito = "VISA";
    RefusedSave();
    screen.Tasto(8).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(core::G().NumeroPrenotazione, -1);
    EXPECT_EQ(screen.Text1(36).Text(), "");
    // T0 is the trace of the attempted save, since a refused save signals too.
    EXPECT_EQ(Flags(), Lines{"T0"});
}

TEST_F(TastiComando, AltroOnAStoredBookingShowsCardAndContactWithoutSaving) {
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}});
    core::G().NumeroPrenotazione = 7;
    core::G().AltriDatiPreno.CartaCredito = "VISA 1234";
    core::G().AltriDatiPreno.Referente = "SIG. BIANCHI";
    // The callback plays the user and closes the dialog with its button 3; the click on Tasto(8)
    // goes on only afterwards.
    ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](3).click(); });
    screen.Tasto(8).click();
    ui.verifyAllExpectationsMet();  // no save: no box at all
    EXPECT_EQ(screen.Text1(36).Text(), "VISA 1234");
    EXPECT_EQ(screen.Text1(37).Text(), "SIG. BIANCHI");
    EXPECT_EQ(core::G().NumeroPrenotazione, 7);
    // Any save, even a refused one, would have left a flag, so an empty list confirms that none
    // was tried.
    EXPECT_TRUE(Flags().empty());
}

TEST_F(TastiComando, AltroSavesANewBookingFirstAndOpensIt) {
    data.writeText("opg1.txt", {"Mario"});
    data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
    // The counter holds the last number given out, so this booking gets 41 + 1 = 42, the number in
    // the box and in the globals below.
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 41}});
    RigaCameraPreno r;
    r.Quantita = "1";
    r.TipoCamera = "DBL";
    r.NumeroCamera = "101";
    r.Arrivo = "01/06/2024";
    r.Partenza = "03/06/2024";
    r.Persone = 2;
    r.Arrangiamento = "BB";
    r.Prezzo = "100";
    r.GiorniPacchetto = "0";
    screen.Text1(0).type("ROSSI");
    screen.Text1(4).type("2");
    // Name, persons and one room line are the three things the completeness check asks for.
    // Build() lays the line out as the list of booked rooms keeps it.
    screen.List1(2).AddItem(r.Build());
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    ui.expectDialog("AltreInfoPreno", [](forms::Form& f) {
        // Checked inside the dialog, because the order matters: the number must already have
        // changed from the working one to 42 when the dialog opens.
        EXPECT_EQ(core::G().NumeroPrenotazione, 42);
        f["Tasto"](3).click();
    });
    screen.Tasto(8).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(core::G().NumeroPrenotazione, 42);
    EXPECT_EQ(screen.Text1(0).Text(), "ROSSI");  // the stored booking is on the screen again
    EXPECT_EQ(Flags(), Lines{"T0"});
}

TEST_F(TastiComando, SchedaHandsHotelAndBookingToTheCardPrinter) {
    files::MakeFolder("qx");
    data.writeText("qx/StampaPrenotazioni2.exe", {"x"});
    // Workstation number 4 returns in the name of the hand-over file, StampaSV4.pss, which keeps
    // the files of two workstations apart.
    Workstation(4, 0, "qx");
    core::G().NumeroHotel = 2;
    core::G().NumeroPrenotazione = 1234;
    screen.Tasto(15).click();
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].name, "StampaPrenotazioni2.exe");
    // The printer reads the file when it starts: it is left for it.
    EXPECT_EQ(*files::ReadAll("StampaSV4.pss"), " 2 \r\n 1234 \r\n");

    // Without the printer the file goes, and the message names the program missing.
    files::Delete("qx/StampaPrenotazioni2.exe");
    ui.launcher().missingPrograms.insert("StampaPrenotazioni2.exe");
    core::G().NumeroPrenotazione = -4;
    ui.expectMsgBox(process::ProgramNotFoundMessage("StampaPrenotazioni2.exe", files::CurrentWorkstation().DirQX),
                    "Scheda", forms::vbOK, forms::vbExclamation);
    screen.Tasto(15).click();
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(files::Exists("StampaSV4.pss"));
}

TEST_F(TastiComando, StoricoSoggiorniWritesTheNameAndStartsThePrint) {
    files::MakeFolder("qx");
    Workstation(1, 0, "qx");
    // The blanks, the small letters and the apostrophe each test one step: the name is trimmed,
    // put in capitals and its ' replaced by ´, giving "D´AMICO".
    screen.Text1(0).SetText(" d'Amico ");
    // The qx folder is still empty at this click, so the fallback program starts; the next click
    // finds the program's own file and starts that one.
    screen.Tasto(11).click();
    EXPECT_EQ(*files::ReadLines("Stampa2.pss"), (Lines{"DevavarEdazida.st2", "D´AMICO"}));
    EXPECT_EQ(core::G().Param1, "1");
    EXPECT_EQ(core::G().Param2, "D´AMICO");
    data.writeText("qx/DevavarEdazida.exe", {"x"});
    screen.Tasto(11).click();
    ASSERT_EQ(ui.started().size(), 2u);
    EXPECT_EQ(ui.started()[0].name, "Diduro2.exe");  // the fallback is not tested for
    EXPECT_EQ(ui.started()[1].name, "DevavarEdazida.exe");

    // A program that does not start is told.
    files::Delete("qx/DevavarEdazida.exe");
    ui.launcher().missingPrograms.insert("diduro2");
    ui.expectMsgBox(forms::StartsWith("Impossibile avviare il programma \"Diduro2.exe\""), "Storico Soggiorni",
                    forms::vbOK, forms::vbExclamation);
    screen.Tasto(11).click();
    ui.verifyAllExpectationsMet();
}

TEST_F(TastiComando, SmallButtonsHandOverTheirValuesAndEveryClickHidesTheLetters) {
    core::G().NumeroHotel = 3;
    core::G().NumeroPrenotazione = -2;
    // Shown by hand so that the click on Tasto(2) has something to hide.
    screen.List1(4).SetVisible(true);
    // The part before the comma is the title the grid shows in row 1; the 3 in the file name is
    // the list number in the dialog's caption.
    data.writeText("QXUtils3.txt", {"Elenco clienti,Clienti.stp"});
    ui.expectDialog("UtilitaStampe1", [](forms::Form& f) {
        EXPECT_EQ(f.Caption(), "Elenco Stampe Disponibili n. 3");
        EXPECT_EQ(f["Grid1"](0).TextMatrix(1, 0), "Elenco clienti");
        f["Tasto"](1).click();
    });
    screen.Tasto(2).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(core::G().Param7, "3");
    EXPECT_EQ(core::G().Param8, "-2");
    EXPECT_EQ(core::G().NumeroElencoStampe, 3);
    EXPECT_FALSE(screen.List1(4).Visible());

    screen.CodiceClientePreno = 0;
    // A leftover 9 shows that the click overwrites the code with the booking's own customer code,
    // here 0 for none.
    core::G().CodiceDaAprire = 9;
    ui.expectDialog("ArchClienti", [](forms::Form& f) { f["Tasto"](6).click(); });
    screen.Tasto(9).click();
    EXPECT_EQ(core::G().CodiceDaAprire, 0);

    // A search closed without criteria leaves the code list as it was,
    // whatever the shared text held before.
    core::G().TestoAppoggio = "Trovata Prenotazione n. 5";
    screen.ModoListaCodici = 5;
    ui.expectDialog("CosaCercare", [](forms::Form& f) { f["Tasto"](1).click(); });
    screen.Tasto(3).click();
    EXPECT_EQ(screen.EsitoRicerca, "");
    EXPECT_EQ(screen.ModoListaCodici, 5);
}

// "Sc." beside the customer, the company and either agency opens its register
// on a new card: a name typed there and "&Registra" store it under the next
// code, as "&Inserisci" would have.
TEST_F(TastiComando, SmallButtonsOpenTheirRegisterOnANewCardThatSaves) {
    struct Caso {
        int tasto;
        const char *finestra, *file, *tabella, *campoNome, *nome;
        bool note;
    };
    // Buttons 6 and 7 write into the same agency table, so their names must differ: with one name
    // for both, the last search would find two rows instead of one.
    const Caso casi[] = {
        {9, "ArchClienti", "ClientiAbituali.mdb", "ClientiAbituali", "CognomeNome", "ROSSI MARIO", true},
        {5, "ArchDitte", "DitteAbituali.mdb", "DitteAbituali", "RagioneSociale", "ACME SPA", false},
        {6, "ArchAgenzie", "AgenzieAbituali.mdb", "AgenzieAbituali", "RagioneSociale", "VIAGGI UNO", false},
        {7, "ArchAgenzie", "AgenzieAbituali.mdb", "AgenzieAbituali", "RagioneSociale", "VIAGGI DUE", false},
    };
    screen.CodiceClientePreno = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.finestra + std::string(" ") + c.nome);
        ui.expectDialog(c.finestra, [&](forms::Form& f) {
            EXPECT_EQ(f["Text1"](0).Text(), "-1");
            EXPECT_EQ(f.ActiveControl(), &f["Text1"](1));
            f["Text1"](1).type(c.nome);
            if (c.tasto == 5) f["Text1"](6).SetText("I");  // a company's nation is asked for
            // These boxes are queued inside the dialog because they answer its own "&Registra"
            // button; which of them appears depends on the register.
            if (c.note) ui.expectMsgBox("Vuoi inserire le note?", "Note Abituali", forms::vbNo, forms::vbQuestion);
            if (c.tasto == 5)
                ui.expectMsgBox("Si vuole aggiornare anche l'archivio Agenzie?", "Crea Agenzia", forms::vbNo,
                                forms::vbQuestion | forms::vbDefaultButton2);
            f["Tasto"](0).click();
            EXPECT_EQ(f["Text1"](0).Text(), "-1");  // a new card again, ready for the next
            f["Tasto"](6).click();
        });
        screen.Tasto(c.tasto).click();
        ui.verifyAllExpectationsMet();
        auto righe = data.rows(c.file, c.tabella, std::string(c.campoNome) + " = ?", {c.nome});
        ASSERT_EQ(righe.size(), 1u);
        // The card showed -1 while it was new, so a code of 1 or more proves that a real one was
        // assigned on storing.
        EXPECT_GE(righe[0]["Codice"].AsLong(), 1);
    }
}

}  // namespace
