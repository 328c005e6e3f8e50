/*
 * Drives the agency register through its own window and reads back what it leaves in the tables,
 * the log and the counter. A test seeds rows with the fixture's helpers, queues the answer to a
 * dialog or message box, and then clicks or types, since the answer has to be waiting when the
 * click opens the box. The second fixture adds companies and notes, for the copy of a company into
 * the agencies, which is called directly and not through a button. The tests on concurrent use run
 * the two workstations as child processes on the same tables, and the closing test refuses the
 * save's writes one by one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "companies/ArchAgenzie.h"
#include "companies/aperture.h"
#include "core/CodIns.h"
#include "core/Operatore.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "customers/privacy.h"
#include "platform/db/db.h"
#include "platform/db/scritture_contate.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "companies/agenzie.h"
#include "testsupport/processes.h"
#include "testsupport/registro_fixture.h"
#include "testsupport/rifiuta.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// A card saved or deleted on two workstations at once, with the data folders on the test server
// too.
RIVIZIV_SERVER_TESTS("Agenzie.AnAgencySavedOrDeleted*:Agenzie.ACardsSaveIsAllOrNothing");

using companies::ArchAgenzie;
using Lines = std::vector<std::string>;
using Row = std::map<std::string, db::Value>;

namespace {

// Binds the general card fixture to the agencies: their file, their table and their column of the
// counters. The tests share the fixture's data, for seeding and reading tables, and ui, for
// windows and expected dialogs.
class Agenzie : public RegistroSchede {
protected:
    ArchAgenzie& Apri() { return ui.start<ArchAgenzie>(); }

    // One agency of the register; fields not given stay without a value.
    void Agenzia(int32_t codice, const std::string& nome,
                 std::initializer_list<std::pair<std::string, db::Value>> altri = {}) {
        // RagioneSociale is passed by name because it is the column that takes nome. Columns left
        // out stay Null, and some tests rely on it: a Null column later changed gives no log row,
        // while a stored blank does.
        Scheda(companies::FileAgenzie, "AgenzieAbituali", "RagioneSociale", codice, nome, altri);
    }
    void Contatore(int agenzie) { RegistroSchede::Contatore("Agenzie", agenzie); }
    // Reads the counters of hotel 1 whatever hotel is current, as the register is shared. It takes
    // the first row found, so the row has to exist already, seeded by Contatore or made by a save.
    db::Value ContatoreAgenzie() { return data.rows("Contatori.mdb", "Contatori", "NumeroHotel = 1")[0]["Agenzie"]; }
    // Also serves as a check that the code has exactly one row. With no row it reports the failure
    // and returns an empty map, so a following at() throws instead of reading past the end of the
    // vector.
    Row Riga(int32_t codice) {
        auto r = data.rows(companies::FileAgenzie, "AgenzieAbituali", "Codice = " + std::to_string(codice));
        EXPECT_EQ(r.size(), 1u) << codice;
        return r.empty() ? Row{} : r[0];
    }
    // Gives one button an access code. The button is found by form name and title, and the title
    // is its caption with the ampersand, as in "&Esci". The copy of a company is asked under
    // another form, hence the last parameter.
    void CodiceAccesso(const char* titolo, const char* codice, const char* frm = "ArchAgenzie") {
        data.add("CodIns.mdb", "CodIns", {{"NomeFrm", frm}, {"TitoloFrm", titolo}, {"Codice", codice}});
    }
    // Queues the keys for the next access code dialog. The text is captured by value because the
    // handler runs later, when the dialog opens, after this call has returned. Callers end it with
    // \r, the Enter that submits the code.
    void Digita(const std::string& tasti) {
        ui.expectDialog("CodIns", [tasti](forms::Form& f) { static_cast<core::CodIns&>(f).Text1->type(tasti); });
    }
    static Lines Nomi(const ArchAgenzie& f) { return NomiLista(*f.List1); }
    // Picks the listed agency of that name.
    static void Scegli(ArchAgenzie& f, const std::string& nome) { ScegliNome(*f.List1, nome); }
};

TEST_F(Agenzie, BothAgencyButtonsOfTheBookingScreenOpenTheRegister) {
    // VIAGGI ROSSI is stored first and ALPITOUR second, so the order expected in the list cannot
    // be the order of insertion.
    Agenzia(7, "VIAGGI ROSSI", {{"Localita", "ROMA"}, {"Provincia", "RM"}});
    Agenzia(3, "ALPITOUR");
    auto& screen = ui.start<booking_screen::RIVizivNDT>();
    // One expectation is queued per turn and verified before the next, so a button that opens
    // nothing is caught in its own turn and cannot be hidden by the other one.
    for (int tasto : {6, 7}) {
        ui.expectDialog("ArchAgenzie", [](forms::Form& w) {
            auto& f = static_cast<ArchAgenzie&>(w);
            EXPECT_EQ(f.Caption(), "Archivio Anagrafico Intermediari");
            EXPECT_EQ(Nomi(f), (Lines{"ALPITOUR", "VIAGGI ROSSI"}));
            EXPECT_EQ(f.Text1(0).Text(), "-1");  // a new card
            EXPECT_FALSE(f.Text1(0).Enabled());
            EXPECT_EQ(f.AgenziaCaricata, 0);
            // Leaves through the Esci button, so the window is closed before the next turn opens
            // the register again.
            f.Tasto(6).click();
        });
        screen.Tasto(tasto).click();
        ui.verifyAllExpectationsMet();
    }
}

TEST_F(Agenzie, TheListShowsTheFirstHundredByNameAndALineLoadsItsCard) {
    // These run from AG1000 to AG1149 and sort before the three agencies added next. The list
    // stops at 100 lines, so its last one, at index 99, is AG1099.
    for (int i = 0; i < 150; ++i) Agenzia(1000 + i, "AG" + std::to_string(1000 + i));
    Agenzia(1234567, "ROSSI VIAGGI DI LUNGO NOME",
            {{"Indirizzo", "VIA ROMA 1"}, {"DataContratto", "20240110"}, {"DataUltimoArrivo", " "},
             {"DataInserimento", "20230101"}, {"Commissione", 12.5}, {"Email", "Info@Rossi.IT"}});
    Agenzia(9, "ROSAI", {{"Provincia", "RM"}});
    Agenzia(10, "VIAGGI ROSSO");
    ArchAgenzie& f = Apri();
    ASSERT_EQ(f.List1->ListCount(), companies::RigheListaAgenzie);
    EXPECT_EQ(Nomi(f)[99], "AG1099");
    // Pads a heading to its column's width and adds one separating space, so a column of width w
    // takes w + 1 characters. The text must not be longer than w, or the unsigned subtraction
    // would wrap round.
    auto colonna = [](const std::string& s, size_t w) { return s + std::string(w - s.size(), ' ') + " "; };
    EXPECT_EQ(f.Label2->Caption(), colonna("Nome", 20) + colonna("Codice", 8) + colonna("Indirizzo", 20) +
                                       colonna("Località", 20) + colonna("C.A.P.", 10) + colonna("Pv", 3) +
                                       colonna("Naz", 3));

    // The register opens on a new card: Enter takes the name as on any card.
    f.Text1(1).type("ros\r");
    EXPECT_EQ(f.Text1(1).Text(), "ROS");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(2));

    f.Tasto(8).click();  // from ROS up: not the names that only contain it
    EXPECT_EQ(Nomi(f), (Lines{"ROSAI", "ROSSI VIAGGI DI LUN"}));
    // The columns before the province take 21 + 9 + 21 + 21 + 11 = 83 characters, so the province
    // starts at position 84, counted from 1, and is three wide.
    EXPECT_EQ(text::Mid(f.List1->List(0), 84, 3), "RM ") << "the province whole, as the company list shows it";
    // The list shows 19 characters of a name in its column of 20, so the agency has to be picked
    // by the cut name. The card below still gets the whole name, which means it is read from the
    // table and not from the line.
    Scegli(f, "ROSSI VIAGGI DI LUN");  // a seven-digit code is read back whole
    EXPECT_EQ(f.AgenziaCaricata, 1);
    EXPECT_EQ(f.Text1(0).Text(), "1234567");
    EXPECT_EQ(f.Text1(1).Text(), "ROSSI VIAGGI DI LUNGO NOME");
    EXPECT_EQ(f.Text1(14).Text(), "10/01/2024");
    EXPECT_EQ(f.Text1(18).Text(), "");  // no last arrival: nothing, not its slashes
    EXPECT_EQ(f.Text1(19).Text(), "01/01/2023");
    EXPECT_EQ(f.Text1(15).Text(), "12,5");
    EXPECT_EQ(f.Text1(24).Text(), "info@rossi.it");
    f.Text1(18).focus();
    EXPECT_EQ(f.Text1(18).Text(), "");  // focusing adds nothing to a blank date

    // Line 44 "S": the name anywhere; a blank name leaves the list as it is.
    Lines parametri(43, "N");
    parametri.push_back("S");
    data.writeText("Parametri.txt", parametri);
    // Typing replaces what the box held. Were it added to the name of the agency just picked, the
    // search would find neither of the two agencies expected.
    f.Text1(1).type("ross");
    f.Tasto(8).click();
    EXPECT_EQ(Nomi(f), (Lines{"ROSSI VIAGGI DI LUN", "VIAGGI ROSSO"}));
    f.Text1(1).type("  ");
    f.Tasto(8).click();
    EXPECT_EQ(Nomi(f), (Lines{"ROSSI VIAGGI DI LUN", "VIAGGI ROSSO"}));
    // A name with an apostrophe is a bound value like any other.
    f.Text1(1).type("d'a");
    f.Tasto(8).click();
    // A search that finds nothing empties the list, unlike the blank name above, which does not
    // search and leaves the old lines standing.
    EXPECT_EQ(f.List1->ListCount(), 0);
}

TEST_F(Agenzie, ACardWithoutAddressShowsTheEmailNote) {
    Agenzia(5, "CON NOTA");
    Agenzia(6, "SENZA NOTA");
    // The e-mail address is the note numbered 9999, and Tipo tells whose it is: 3 for an agency, 2
    // for a company. The two kinds share one table and their codes may coincide, so a lookup by
    // code alone would show a company's address on an agency's card.
    data.add("Note_Abituali.mdb", "Note_Abituali",
             {{"NumeroHotel", 1}, {"Tipo", 3}, {"CodiceCliente", 5}, {"NumeroNota", 9999}, {"Nota", "Mail@Nota.it"}});
    data.add("Note_Abituali.mdb", "Note_Abituali",
             {{"NumeroHotel", 1}, {"Tipo", 2}, {"CodiceCliente", 6}, {"NumeroNota", 9999}, {"Nota", "ditta@x.it"}});
    ArchAgenzie& f = Apri();
    Scegli(f, "CON NOTA");
    // The note is shown as it was stored, capitals included, whereas an address from the Email
    // column comes up in lower case on the card.
    EXPECT_EQ(f.Text1(24).Text(), "Mail@Nota.it");
    Scegli(f, "SENZA NOTA");  // a company's note is not the agency's
    EXPECT_EQ(f.Text1(24).Text(), "");
}

TEST_F(Agenzie, ANewCardTakesTheNextCodeAndLogsItsInsertion) {
    Contatore(41);
    Agenzia(1, "ALFA");
    // Hotel 3 is made current to tell two things apart: the agency's row is still stored under
    // hotel 1, where the shared register lives, while the log row carries the hotel where the work
    // was done.
    core::G().NumeroHotel = 3;
    core::G().OperatoreCorrente = "mario";
    ArchAgenzie& f = Apri();
    f.Tasto(7).click();
    EXPECT_EQ(f.Text1(0).Text(), "-1");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
    f.Text1(1).type("viaggi d'oro\r");
    EXPECT_EQ(f.Text1(1).Text(), "VIAGGI D´ORO");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(2));
    f.Text1(10).type("06 123");
    f.Text1(14).type("31/02/2024");  // no such day
    f.Text1(24).type("Info@Oro.IT");
    f.Tasto(0).click();

    // The counter stood at 41, so the new card gets 42. Text boxes left empty are stored as one
    // space and not as Null, the empty commission as 0, and the impossible 31/02/2024 as a blank
    // date. No insertion date was typed, yet the row has one.
    const Row r = Riga(42);
    EXPECT_EQ(r.at("NumeroHotel"), db::Value(1));
    EXPECT_EQ(r.at("RagioneSociale"), db::Value("VIAGGI D´ORO"));
    EXPECT_EQ(r.at("Telefono1"), db::Value("06 123"));
    EXPECT_EQ(r.at("Indirizzo"), db::Value(" "));
    EXPECT_EQ(r.at("DataContratto"), db::Value(" "));
    EXPECT_EQ(r.at("DataInserimento"), db::Value("20240520"));
    EXPECT_EQ(r.at("Commissione").AsDouble(), 0.0);
    EXPECT_EQ(r.at("Email"), db::Value("info@oro.it"));
    EXPECT_EQ(ContatoreAgenzie(), db::Value(42));
    EXPECT_EQ(Log(), Lines{"Agenzia Abituale : inserita scheda n. 42 dell'Agenzia VIAGGI D´ORO"});
    auto log = data.rows("Storico.mdb", "Storico");
    EXPECT_EQ(log[0]["NumeroHotel"], db::Value(3));
    EXPECT_EQ(log[0]["TipoOp"], db::Value("AB"));
    EXPECT_EQ(log[0]["Operatore"], db::Value("MARIO"));
    EXPECT_EQ(Nomi(f), Lines{"VIAGGI D´ORO"});  // the saved agency alone
    // The card is ready for the next agency.
    EXPECT_EQ(f.Text1(0).Text(), "-1");
    EXPECT_EQ(f.Text1(1).Text(), "");
    EXPECT_EQ(f.AgenziaCaricata, 0);

    // A blank name stores nothing, logs nothing, and says so: the card keeps
    // what was typed, the cursor in the name.
    f.Text1(2).type("VIA ROMA");
    ui.expectMsgBox("Il Campo 'Nome' è obbligatorio!", "Archivio Agenzie", forms::vbOK, forms::vbExclamation);
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    // The two rows are ALFA and the agency saved before, so the refused card added none.
    EXPECT_EQ(data.count(companies::FileAgenzie, "AgenzieAbituali"), 2);
    EXPECT_EQ(Log().size(), 1u);
    EXPECT_EQ(f.Text1(2).Text(), "VIA ROMA");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
    EXPECT_EQ(Nomi(f), Lines{"VIAGGI D´ORO"});
}

TEST_F(Agenzie, WithoutACounterRowTheFirstAgencyIsOneAndTheRowIsMade) {
    ArchAgenzie& f = Apri();
    f.Tasto(7).click();
    f.Text1(1).type("PRIMA");
    f.Tasto(0).click();
    // Called for the check inside it: there must be exactly one agency with code 1. What it
    // returns is not needed.
    Riga(1);
    auto c = data.rows("Contatori.mdb", "Contatori");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0]["Agenzie"], db::Value(1));
    EXPECT_EQ(c[0]["VarBook"], db::Value(1));
    EXPECT_EQ(c[0]["Clienti"], db::Value(0));
}

TEST_F(Agenzie, ACounterBehindTheRegisterNeverOverwritesAStoredCard) {
    // The counter at 4 would give 5, which is taken. The draw has to pass over it to 6 and leave
    // the counter there, or the next new card would meet the same collision again.
    Contatore(4);
    Agenzia(5, "GIA QUI", {{"Telefono1", "111"}});
    ArchAgenzie& f = Apri();
    f.Tasto(7).click();
    f.Text1(1).type("NUOVA");
    f.Tasto(0).click();
    EXPECT_EQ(Riga(5).at("RagioneSociale"), db::Value("GIA QUI"));
    EXPECT_EQ(Riga(6).at("RagioneSociale"), db::Value("NUOVA"));
    EXPECT_EQ(ContatoreAgenzie(), db::Value(6));
}

TEST_F(Agenzie, APickedAgencyLogsEachChangedColumnBeforeItIsStored) {
    Contatore(80);
    Agenzia(12, "VIAGGI SOLE",
            {{"Indirizzo", "VIA ROMA"}, {"Telefono1", "06111"}, {"Commissione", 10}, {"DataContratto", "20240110"},
             {"DataInserimento", "20230101"}, {"DataUltimoArrivo", " "}});
    ArchAgenzie& f = Apri();
    Scegli(f, "VIAGGI SOLE");
    f.Text1(10).type("06222");
    f.Text1(24).type("sole@x.it");  // Email was Null: no row
    f.Tasto(0).click();
    // The address is stored as well but leaves no row, because its old value was Null. The log
    // therefore has one line for two changed boxes.
    EXPECT_EQ(Log(), Lines{"Agenzia Abituale : modificato 'Telefono1' da 06111 a 06222"});
    EXPECT_EQ(Riga(12).at("Telefono1"), db::Value("06222"));
    EXPECT_EQ(Riga(12).at("Email"), db::Value("sole@x.it"));
    EXPECT_EQ(Riga(12).at("DataUltimoArrivo"), db::Value(" "));
    EXPECT_EQ(ContatoreAgenzie(), db::Value(80));

    // Saved again untouched: nothing changed, nothing logged.
    Scegli(f, "VIAGGI SOLE");
    f.Tasto(0).click();
    EXPECT_EQ(Log().size(), 1u);

    // Two columns at once, in the table's order; a long value is cut at 100.
    Scegli(f, "VIAGGI SOLE");
    f.Text1(17).type(std::string(30, 'Z'));
    f.Text1(2).type(std::string(90, 'X'));
    f.Tasto(0).click();
    const Lines log = Log();
    ASSERT_EQ(log.size(), 3u);
    // The text before the new value is 56 characters long, so with 90 X it comes to 146, and the
    // cut at 100 leaves 44 of them. The address was typed after the contact's name but is logged
    // first.
    EXPECT_EQ(log[1], text::Left("Agenzia Abituale : modificato 'Indirizzo' da VIA ROMA a " + std::string(90, 'X'), 100));
    // The old value is the single space between "da" and "a". The column was Null at the start,
    // which would have given no row, but the first save stored the empty box as a space. The line
    // is 53 + 30 = 83 characters, so nothing is cut.
    EXPECT_EQ(log[2], text::Left("Agenzia Abituale : modificato 'Interlocutore' da   a " + std::string(30, 'Z'), 100));
}

// Two workstations have one agency open. The second saves a new telephone
// number: the first's save of the address is refused and the card read again;
// then the second deletes the agency: the first's save is refused again, and
// the agency is not made anew from the card.
TEST_F(Agenzie, AnAgencySavedOrDeletedOnAnotherWorkstationSinceItWasReadIsNotWrittenBack) {
    Contatore(80);
    Agenzia(12, "VIAGGI SOLE", {{"Indirizzo", "VIA ROMA"}, {"Telefono1", "06111"}});
    // The pipes fix the order of the two processes: the first reads, the second saves, the first
    // is refused and reads again, the second deletes, the first is refused again. They are created
    // before the processes start so that both hold the same ones. A wait that runs out ends its
    // side instead of hanging the test.
    Pipe letta, salvata, rilettaPrima, cancellata;
    const pid_t prima = Postazione(1, [&] {
        ArchAgenzie& f = Apri();
        Scegli(f, "VIAGGI SOLE");
        letta.Send();
        ASSERT_TRUE(salvata.Wait(60000));
        f.Text1(2).SetText("VIA MILANO");
        ui.expectMsgBox("La scheda dell'Agenzia n. 12 è stata modificata da un'altra postazione dopo la lettura: "
                        "nulla è stato registrato.\r\nLa scheda viene riletta.",
                        "Archivio Agenzie", forms::vbOK, forms::vbExclamation);
        f.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        // The card now shows the other workstation's telephone number and the stored address, so
        // the VIA MILANO typed here is gone and has to be entered again for the next attempt.
        EXPECT_EQ(f.Text1(10).Text(), "06222");
        EXPECT_EQ(f.Text1(2).Text(), "VIA ROMA");
        rilettaPrima.Send();
        ASSERT_TRUE(cancellata.Wait(60000));
        f.Text1(2).SetText("VIA MILANO");
        ui.expectMsgBox("La scheda dell'Agenzia n. 12 è stata cancellata da un'altra postazione dopo la lettura: "
                        "nulla è stato registrato.",
                        "Archivio Agenzie", forms::vbOK, forms::vbExclamation);
        f.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(f.Text1(0).Text(), "-1") << "a new card";
    });
    const pid_t seconda = Postazione(2, [&] {
        ASSERT_TRUE(letta.Wait(60000));
        ArchAgenzie& f = Apri();
        Scegli(f, "VIAGGI SOLE");
        f.Text1(10).SetText("06222");
        f.Tasto(0).click();
        salvata.Send();
        ASSERT_TRUE(rilettaPrima.Wait(60000));
        // Picked again because the save just made has changed the agency. The deletion has to
        // start from the card as it is now stored.
        Scegli(f, "VIAGGI SOLE");
        ui.expectMsgBox("Sei sicuro?", "Cancella Agenzia", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        f.Tasto(1).click();
        cancellata.Send();
    });
    // Both processes are awaited before the tables are read. EXPECT carries on after a failure, so
    // the other one is still waited for.
    EXPECT_TRUE(Finita(seconda));
    EXPECT_TRUE(Finita(prima));
    EXPECT_EQ(data.count(companies::FileAgenzie, "AgenzieAbituali"), 0);
    // The two lines come from the second workstation. The refused saves of the first left no trace
    // in the log.
    EXPECT_EQ(Log(), (Lines{"Agenzia Abituale : modificato 'Telefono1' da 06111 a 06222",
                            "Cancellata Agenzia : VIAGGI SOLE"}));
}

TEST_F(Agenzie, WithOptionDTheCodeIsTypedAndNeverTakesAnotherAgencysCard) {
    core::G().CodiceAssistenza = "D";
    Contatore(50);
    Agenzia(80, "OTTANTA");
    ArchAgenzie& f = Apri();
    // The counter starts at 50. The typed 57 is free and lifts it to 57; -1 asks for a drawn code,
    // which is 81 and not 58 because 80 is stored; an empty answer draws too and gives 82; 90
    // lifts the counter to 90; 60 is free but lower, so the counter stays at 90. A typed code may
    // raise the counter but must not lower it.
    const struct {
        const char* risposta;
        const char* nome;
        int32_t codice;
        int contatore;
    } casi[] = {// a code drawn climbs over the highest stored (80)
                {"57", "CINQUANTASETTE", 57, 57}, {"-1", "DAL CONTATORE", 81, 81}, {"", "ANNULLATO", 82, 82},
                {"90", "NOVANTA", 90, 90},          {"60", "SESSANTA", 60, 90}};
    for (const auto& c : casi) {
        f.Tasto(7).click();
        f.Text1(1).type(c.nome);
        ui.expectInputBox("Inserire il codice da assegnare alla Ditta", "Assegnazione Codice", c.risposta);
        f.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Riga(c.codice).at("RagioneSociale"), db::Value(c.nome));
        EXPECT_EQ(ContatoreAgenzie(), db::Value(c.contatore)) << c.nome;
    }

    // The code of another agency is refused and nothing is written.
    f.Tasto(7).click();
    f.Text1(1).type("INTRUSA");
    // Both answers are queued before the click, as the question and the refusal come up within the
    // same save.
    ui.expectInputBox("Inserire il codice da assegnare alla Ditta", "Assegnazione Codice", "80");
    ui.expectMsgBox("Codice già assegnato ad un'altra Agenzia!", "Archivio Agenzie", forms::vbOK, forms::vbExclamation);
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Riga(80).at("RagioneSociale"), db::Value("OTTANTA"));

    // A picked agency keeps its own code when the proposed one is accepted.
    EXPECT_EQ(f.Text1(0).Text(), "-1");
    // After the refusal the card is still the new one with its name in place, so the clerk can try
    // another code without typing the card again.
    EXPECT_EQ(f.Text1(1).Text(), "INTRUSA");
    f.Text1(1).type("OTT");
    f.Tasto(8).click();
    Scegli(f, "OTTANTA");
    // The code is asked for a picked agency as well. 80 is already stored, but it is this card's
    // own code, so it must not be refused as another agency's.
    ui.expectInputBox("Inserire il codice da assegnare alla Ditta", "Assegnazione Codice", "80");
    f.Text1(3).type("MILANO");
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Riga(80).at("Localita"), db::Value("MILANO"));
}

TEST_F(Agenzie, EnterWalksTheCardAndWipesAWrongDate) {
    Agenzia(12, "VIAGGI SOLE");
    ArchAgenzie& f = Apri();
    Scegli(f, "VIAGGI SOLE");
    // Six digits are enough: 010224 is completed to 01/02/2024, and the cursor moves on because
    // the date exists.
    f.Text1(18).type("010224\r");
    EXPECT_EQ(f.Text1(18).Text(), "01/02/2024");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(19));
    f.Text1(19).type("31022024\r");
    // 31 February does not exist, so the box is emptied and keeps the cursor. Enter on the now
    // empty box moves on, as the first step of the table below shows.
    EXPECT_EQ(f.Text1(19).Text(), "");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(19));
    // Pairs of a box and the control that Enter leads to. The order follows the card and not the
    // indexes: 23 sits between 19 and 20. The last box leads to the save button, which gets the
    // cursor but is not pressed.
    const std::pair<int, forms::Control*> passi[] = {{19, &f.Text1(23)}, {23, &f.Text1(20)}, {20, &f.Text1(21)},
                                                     {21, &f.Text1(22)}, {22, &f.Text1(24)}, {24, &f.Tasto(0)},
                                                     {15, &f.Text1(16)}};
    for (const auto& [da, a] : passi) {
        f.Text1(da).pressEnter();
        EXPECT_EQ(f.ActiveControl(), a) << da;
    }
    // A number box holding more than a number is refused as the save would,
    // never cleaned into another number.
    ui.expectMsgBox("Il Campo 'Commissione' non contiene un numero valido!", "Archivio Agenzie", forms::vbOK,
                    forms::vbExclamation);
    f.Text1(15).type("12,5x\r");
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(f.Text1(15).Text(), "12,5x");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(15));
    f.Text1(15).SetText("12,5");
    f.Text1(15).pressEnter();
    EXPECT_EQ(f.ActiveControl(), &f.Text1(16));
    EXPECT_EQ(data.count(companies::FileAgenzie, "AgenzieAbituali"), 1);  // Enter never saves
}

TEST_F(Agenzie, DeleteAsksPrivacyAndConfirmationAndLogsTheName) {
    Agenzia(12, "VIAGGI SOLE");
    Agenzia(13, "ALTRA");
    core::G().NumeroHotel = 2;
    core::G().OperatoreCorrente = "MARIO";
    // The operator that the deletion asks for. The initials typed as "anna" find this row, and the
    // log takes its description, ANNA OP, not the current operator MARIO.
    data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", 2}, {"Tipo", 7}, {"Sigla", "ANNA"}, {"Descrizione", "ANNA OP"}});
    const auto operatore = [this] {
        ui.expectDialog("Operatore", [](forms::Form& o) { static_cast<core::Operatore&>(o).Text1->type("anna\r"); });
    };
    ArchAgenzie& f = Apri();
    Scegli(f, "VIAGGI SOLE");

    // With this option the deletion first asks for the privacy password. It is switched on after
    // the agency was picked, so the password concerns the button alone here.
    core::G().CodiceAssistenza = "P";
    ASSERT_TRUE(customers::ImpostaPasswordPrivacy("segreto"));
    // No confirmation and no operator are queued here, because a wrong password has to stop the
    // deletion before either is asked.
    ui.expectDialog("PasswdPrivacy", [](forms::Form& p) { p["Text1"](0).type("sbagliata\r"); });
    f.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count(companies::FileAgenzie, "AgenzieAbituali"), 2);

    ui.expectDialog("PasswdPrivacy", [](forms::Form& p) { p["Text1"](0).type("segreto\r"); });
    ui.expectMsgBox("Sei sicuro?", "Cancella Agenzia", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    operatore();
    f.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count(companies::FileAgenzie, "AgenzieAbituali", "Codice = 12"), 0);
    auto log = data.rows("Storico.mdb", "Storico");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["Operazione"], db::Value("Cancellata Agenzia : VIAGGI SOLE"));
    EXPECT_EQ(log[0]["Operatore"], db::Value("ANNA OP"));
    EXPECT_EQ(log[0]["NumeroHotel"], db::Value(2));
    EXPECT_EQ(f.List1->ListCount(), 0);
    // The deleted agency's data stay in the boxes though the card no longer counts as loaded and
    // the list is empty. That is why the second deletion below can be tried on the same card.
    EXPECT_EQ(f.Text1(1).Text(), "VIAGGI SOLE");
    EXPECT_EQ(f.AgenziaCaricata, 0);
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));

    // Again: nothing left to delete, nothing logged.
    ui.expectDialog("PasswdPrivacy", [](forms::Form& p) { p["Text1"](0).type("segreto\r"); });
    ui.expectMsgBox("Sei sicuro?", "Cancella Agenzia", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    operatore();
    // The questions are asked again in full, since the missing row is noticed only at the deletion
    // itself. The log keeps its one line and ALTRA is untouched.
    f.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 1);
    EXPECT_EQ(data.count(companies::FileAgenzie, "AgenzieAbituali"), 1);
}

TEST_F(Agenzie, ADeletionTheRegisterRefusesLogsNothingAndKeepsTheAgency) {
    Agenzia(12, "VIAGGI SOLE");
    ArchAgenzie& f = Apri();
    Scegli(f, "VIAGGI SOLE");
    // From here the table refuses deletions, so the failure comes after the user has confirmed. A
    // log row claiming the deletion must not survive it.
    RifiutaOperazione(companies::FileAgenzie, "AgenzieAbituali", "DELETE");

    ui.expectMsgBox("Sei sicuro?", "Cancella Agenzia", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    // The pattern uses [\s\S] because a plain dot does not match a line break, and the message may
    // run over more than one line.
    ui.expectMsgBox(forms::MatchesRegex("[\\s\\S]*rifiutata[\\s\\S]*"), "Archivio Agenzie", forms::vbOK,
                    forms::vbExclamation);
    f.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count(companies::FileAgenzie, "AgenzieAbituali", "Codice = 12"), 1);
    EXPECT_EQ(Log(), Lines{});
}

TEST_F(Agenzie, EveryButtonPassesItsAccessCodeFirst) {
    Agenzia(12, "VIAGGI SOLE");
    // Access codes are set for two buttons. The other tests click the same buttons without such
    // rows and are asked nothing, so a button without a row passes straight through.
    CodiceAccesso("&Esci", "chiave");
    CodiceAccesso("&Registra", "reg");
    ArchAgenzie& f = Apri();
    Scegli(f, "VIAGGI SOLE");
    f.Text1(10).type("099");

    Digita("sbagliata\r");
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Riga(12).at("Telefono1").IsNull(), true);
    EXPECT_EQ(f.Text1(10).Text(), "099");  // the card stays as it was

    // The stored code is "reg" and "REG" is accepted, so upper and lower case do not matter. The
    // save takes the 099 typed before the first refusal.
    Digita("REG\r");
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Riga(12).at("Telefono1"), db::Value("099"));

    Digita("no\r");
    f.Tasto(6).click();
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(f.WasUnloaded());
    Digita("chiave\r");
    f.Tasto(6).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(f.WasUnloaded());
}

TEST_F(Agenzie, PrintsNotesAndColoursHandTheAgencyOver) {
    Agenzia(12, "VIAGGI SOLE");
    ArchAgenzie& f = Apri();
    // A new card has nothing to show notes or colours of.
    f.Tasto(7).click();
    // No dialog is queued for these two clicks: with no agency loaded, neither notes nor colours
    // may open.
    f.Tasto(3).click();
    f.Tasto(9).click();

    Scegli(f, "VIAGGI SOLE");
    f.Tasto(4).click();  // no listing file: the report runner
    // The hand-over file for the report runner: the report's name comes first and the picked
    // agency's code last.
    EXPECT_EQ(*files::ReadLines("Stampa2.pss"), (Lines{"FattureAge.st2", "1", "12"}));
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].name, "Diduro2.exe");

    ui.expectDialog("NoteAbituali", [](forms::Form& n) { n.Unload(); });
    f.Tasto(3).click();
    ui.verifyAllExpectationsMet();
    ui.expectDialog("Colori", [](forms::Form& c) { c.Unload(); });
    f.Tasto(9).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(core::G().TipoUtenteColori, "A");
    EXPECT_EQ(core::G().CodiceUtenteColori, 12);
}

TEST_F(Agenzie, KeysAndListingsOfTheCard) {
    Agenzia(12, "VIAGGI SOLE");
    data.add("Note_Abituali.mdb", "Note_Abituali",
             {{"NumeroHotel", 1}, {"Tipo", 3}, {"CodiceCliente", 12}, {"NumeroNota", 9999}, {"Nota", "Sole@X.it"}});
    // The note sits under hotel 1 while hotel 2 is current, so the copy has to look in the shared
    // register and not under the current hotel.
    core::G().NumeroHotel = 2;
    core::G().SiglaListinoIniziale = "EST";
    ArchAgenzie& f = Apri();
    Scegli(f, "VIAGGI SOLE");

    // F5 copies the agencies' e-mail notes into their addresses, lower-cased.
    ui.expectMsgBox("Trasferimento terminato!", "Copia mail", forms::vbOK, forms::vbOKOnly);
    f.Text1(3).pressKey(forms::vbKeyF5);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Riga(12).at("Email"), db::Value("sole@x.it"));

    // F1 on the price list opens the price-list archive and hands it nothing new.
    ui.expectDialog("ArchListini", [](forms::Form& l) { l.Unload(); });
    f.Text1(23).pressKey(forms::vbKeyF1);
    ui.verifyAllExpectationsMet();
    // The price list chosen elsewhere must survive a look at the archive, so the value set at the
    // start of the test is read back unchanged.
    EXPECT_EQ(core::G().SiglaListinoIniziale, "EST");
    f.Text1(22).pressKey(forms::vbKeyF1);  // elsewhere F1 does nothing

    // With a listing file of that name in place the button opens the print window. In the test
    // above there was none, and the report runner was started instead.
    for (const char* elenco : {"Soggiorni_Agenzie.stp", "Agenzie_Abituali.stp"})
        data.writeText(elenco, {"0,Agenzie,AgenzieAbituali.mdb,AgenzieAbituali,", "1,Nome,,,RagioneSociale,20,N,S,"});
    ui.expectDialog("Stampa", [](forms::Form& d) {
        EXPECT_EQ(d.Caption(), "Stampa - Soggiorni_Agenzie");
        d.close();
    });
    f.Tasto(5).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(core::G().NomeStampa, "Soggiorni_Agenzie");
    // The stays are limited to the current hotel, 2, although the agency itself is shared. The
    // second parameter is the agency's code.
    EXPECT_EQ(core::G().Param1, "2");
    EXPECT_EQ(core::G().Param2, "12");

    ui.expectDialog("Stampa", [](forms::Form& d) {
        EXPECT_EQ(d.Caption(), "Stampa - Agenzie_Abituali");
        d.close();
    });
    f.Tasto(2).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(core::G().NomeStampa, "Agenzie_Abituali");
}

TEST_F(Agenzie, TwoWorkstationsDrawingCodesAtOnceNeverShareOne) {
    Contatore(0);
    ASSERT_TRUE(InChildren(2, [](int i) {
        for (int n = 0; n < 15; ++n) {
            // Drawing the code and storing the card are separate steps, so the other process may
            // draw in between. The draw itself has to hand out distinct codes.
            const int32_t codice = companies::NuovoCodiceAgenzia();
            db::Recordset rs = db::OpenDatabase(companies::FileAgenzie).OpenRecordset("AgenzieAbituali");
            rs.AddNew();  // a shared code would fail on the key
            rs["NumeroHotel"] = 1;
            rs["Codice"] = codice;
            rs["RagioneSociale"] = "POSTO " + std::to_string(i);
            rs.Update();
        }
    }));
    EXPECT_EQ(data.count(companies::FileAgenzie, "AgenzieAbituali"), 30);
    // Two processes with 15 draws make 30 codes. The counter started at 0, so ending at exactly 30
    // means that no code was skipped.
    EXPECT_EQ(ContatoreAgenzie(), db::Value(30));
}

// ---- Copy of a company into the agencies ---------------------------------------------

class CopiaDitta : public Agenzie {
protected:
    void Ditta(int32_t codice, const std::string& nome, const std::string& provincia,
               std::initializer_list<std::pair<std::string, db::Value>> altri = {}) {
        db::Recordset rs = db::OpenDatabase("DitteAbituali.mdb").OpenRecordset("DitteAbituali");
        rs.AddNew();
        rs["NumeroHotel"] = 1;
        rs["Codice"] = codice;
        rs["RagioneSociale"] = nome;
        rs["Provincia"] = provincia;
        for (const auto& [campo, valore] : altri) rs[campo] = valore;
        rs.Update();
    }
    // Type 2 makes it a company's note and type 3 an agency's, for the code given. The number
    // matters as well as the text, since the copy looks at both.
    void Nota(int16_t tipo, int32_t codice, int32_t numero, const std::string& testo, int urgente = 0) {
        data.add("Note_Abituali.mdb", "Note_Abituali",
                 {{"NumeroHotel", 1}, {"Tipo", tipo}, {"CodiceCliente", codice}, {"NumeroNota", numero},
                  {"Urgente", urgente}, {"Nota", testo}});
    }
    // Gives the agency's notes as "number:text", so one comparison covers which notes were copied
    // and under which numbers.
    Lines NoteAgenzia(int32_t codice) {
        Lines v;
        for (auto& r : data.rows("Note_Abituali.mdb", "Note_Abituali",
                                 "Tipo = 3 and CodiceCliente = " + std::to_string(codice)))
            v.push_back(r["NumeroNota"].AsString() + ":" + r["Nota"].AsString());
        return v;
    }
};

TEST_F(CopiaDitta, TheAccessCodeIsAskedAndASecondCopyDuplicatesNothing) {
    Contatore(41);
    CodiceAccesso("AggAge", "age", "ArchDitte");
    Ditta(7, "HOTELTOUR SRL", "RM",
          {{"Indirizzo", "VIA APPIA 3"}, {"TipoDitta", "TO"}, {"Commissione", "15"}, {"DataInserimento", "20230105"},
           {"Email", "ditta@x.it"}});
    Nota(2, 7, 1, "Pagamento a 30 giorni", -1);
    Nota(2, 7, 9999, "info@hoteltour.it");
    // Belongs to company 8. It must not appear among the notes of the copied agency, so it catches
    // a copy that takes company notes without looking at the code.
    Nota(2, 8, 1, "di un'altra ditta");

    Digita("sbagliato\r");
    EXPECT_FALSE(companies::CopiaDittaInAgenzie(7, ""));
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count(companies::FileAgenzie, "AgenzieAbituali"), 0);

    Digita("AGE\r");
    EXPECT_TRUE(companies::CopiaDittaInAgenzie(7, ""));
    ui.verifyAllExpectationsMet();
    // The company's type goes into TipoAgenzia. Its commission of 15 and its address are not taken
    // over: the new agency starts with 0 and Null, as these belong to the agency's own card.
    Row r = Riga(42);
    EXPECT_EQ(r.at("RagioneSociale"), db::Value("HOTELTOUR SRL"));
    EXPECT_EQ(r.at("Indirizzo"), db::Value("VIA APPIA 3"));
    EXPECT_EQ(r.at("TipoAgenzia"), db::Value("TO"));
    EXPECT_EQ(r.at("DataContratto"), db::Value(" "));
    EXPECT_EQ(r.at("DataInserimento"), db::Value("20230105"));
    EXPECT_EQ(r.at("Commissione").AsDouble(), 0.0);
    EXPECT_TRUE(r.at("Email").IsNull());
    EXPECT_EQ(ContatoreAgenzie(), db::Value(42));
    EXPECT_EQ(NoteAgenzia(42), (Lines{"1:Pagamento a 30 giorni", "9999:info@hoteltour.it"}));
    EXPECT_EQ(data.rows("Note_Abituali.mdb", "Note_Abituali", "Tipo = 3 and NumeroNota = 1")[0]["Urgente"],
              db::Value(-1));

    // The agency card meanwhile gets a contract, a commission and an address.
    db::OpenDatabase(companies::FileAgenzie)
        .Execute("UPDATE AgenzieAbituali SET DataContratto = ?, Commissione = ?, Email = ? WHERE Codice = ?",
                 {"20240101", 8, "age@x.it", 42});
    Digita("age\r");
    EXPECT_TRUE(companies::CopiaDittaInAgenzie(7, ""));
    ui.verifyAllExpectationsMet();
    // Read again because r is a copy of the row as it stood before the update and the second copy.
    r = Riga(42);
    EXPECT_EQ(r.at("DataContratto"), db::Value("20240101"));  // the agency's own, kept
    EXPECT_EQ(r.at("Commissione").AsDouble(), 8.0);
    EXPECT_EQ(r.at("Email"), db::Value("age@x.it"));
    EXPECT_EQ(data.count(companies::FileAgenzie, "AgenzieAbituali"), 1);
    EXPECT_EQ(ContatoreAgenzie(), db::Value(42));
    EXPECT_EQ(NoteAgenzia(42), (Lines{"1:Pagamento a 30 giorni", "9999:info@hoteltour.it"}));
}

TEST_F(CopiaDitta, TheAgencyIsFoundByNameAndProvinceAndNotesAreMatchedByText) {
    Contatore(10);
    Agenzia(3, "VECCHIO NOME", {{"Provincia", "MI"}, {"Email", "vecchio@x.it"}});
    Agenzia(4, "BETA", {{"Provincia", "TO"}});
    Ditta(7, "NUOVO NOME", "MI");
    Ditta(8, "BETA", "RM");
    Nota(3, 3, 1, "GIA COPIATA");
    Nota(3, 3, 5, "numero occupato");
    Nota(2, 7, 2, "gia copiata");      // same text apart from case: kept once
    Nota(2, 7, 5, "altro testo");      // its number is taken: the agency keeps its own note
    Nota(2, 7, 6, "d'accordo");        // an apostrophe: copied once, not at every run

    // The company is already called NUOVO NOME, but the agency still has the old name. The second
    // argument leads to agency 3, which is then renamed, so the next call finds it without that
    // help.
    companies::AggiornaAgenzie(7, "VECCHIO NOME");  // renamed in its card: found under the old name
    EXPECT_EQ(Riga(3).at("RagioneSociale"), db::Value("NUOVO NOME"));
    EXPECT_EQ(Riga(3).at("Email"), db::Value("vecchio@x.it"));
    EXPECT_EQ(NoteAgenzia(3), (Lines{"1:GIA COPIATA", "5:numero occupato", "6:d'accordo"}));
    companies::AggiornaAgenzie(7, "");
    EXPECT_EQ(NoteAgenzia(3).size(), 3u);
    EXPECT_EQ(ContatoreAgenzie(), db::Value(10));

    companies::AggiornaAgenzie(8, "");  // same name, another province: a new agency
    EXPECT_EQ(Riga(11).at("Provincia"), db::Value("RM"));
    EXPECT_EQ(Riga(4).at("Provincia"), db::Value("TO"));
    companies::AggiornaAgenzie(99, "");  // no such company: nothing
    // Agencies 3, 4 and 11. The unknown company 99 made no card and drew no code, so the counter
    // stays at 11.
    EXPECT_EQ(data.count(companies::FileAgenzie, "AgenzieAbituali"), 3);
    EXPECT_EQ(ContatoreAgenzie(), db::Value(11));

    // The agency card shows the copied e-mail note when it has no address.
    Ditta(9, "GAMMA", "RM");
    Nota(2, 9, 9999, "gamma@x.it");
    companies::AggiornaAgenzie(9, "");
    ArchAgenzie& f = Apri();
    Scegli(f, "GAMMA");
    // The copy leaves the Email column empty, so the card falls back on the copied note 9999. The
    // address reaches the screen although no column of the agency holds it.
    EXPECT_EQ(f.Text1(24).Text(), "gamma@x.it");
}

}  // namespace

namespace {

// "&Registra" writes the agency's card, its stamp and its log rows as one
// change: whichever write is refused, the register and the log are as they
// were (the counter, drawn without the lock, may stay where the draw left
// it: a gap, never a card above it) and the failure is said once;
// "&Registra" again in the same window stores the card whole. For a picked
// card changed and for a new one.
TEST_F(Agenzie, ACardsSaveIsAllOrNothing) {
    // The tables that a save must change together or not at all. The counter is left out on
    // purpose, since a refused save may leave it moved on.
    const std::pair<std::string, const char*> tabelle[] = {{companies::FileAgenzie, "AgenzieAbituali"},
                                                           {companies::FileAgenzie, "Versioni_Schede"},
                                                           {"Storico.mdb", "Storico"},
                                                           {"Ripristino.mdb", "Modifiche"}};
    // Takes a picture of these tables as sorted lines, so two states can be compared whatever the
    // order of the rows. OraOp is skipped because the time of the operation would differ between
    // two runs with the same result.
    const auto tutto = [&] {
        std::vector<std::string> righe;
        for (const auto& [file, tabella] : tabelle)
            for (const auto& riga : data.rows(file, tabella)) {
                std::string testo = tabella;
                for (const auto& [campo, valore] : riga)
                    if (campo != "OraOp") testo += "|" + campo + "=" + valore.AsString();
                righe.push_back(testo);
            }
        std::sort(righe.begin(), righe.end());
        return righe;
    };
    // Brings the tables and the counter back to the same start before a round, as rows left by the
    // round before would spoil the comparison. The counter is set to 7, so the new card will be
    // number 8.
    const auto prepara = [&] {
        for (const auto& [file, tabella] : tabelle) db::OpenDatabase(file).Execute(std::string("DELETE FROM ") + tabella);
        db::OpenDatabase("Contatori.mdb").Execute("DELETE FROM Contatori");
        Agenzia(7, "VIAGGI ROSSI", {{"Indirizzo", "VIA ROMA 1"}, {"Provincia", "RM"}});
        Contatore(7);
    };
    struct Caso {
        const char* nome;
        std::function<void(ArchAgenzie&)> scheda;
        int32_t codice;
        const char* ragione;
    };
    const Caso casi[] = {
        {"a picked card changed",
         [](ArchAgenzie& f) {
             Scegli(f, "VIAGGI ROSSI");
             f.Text1(2).SetText("VIA NUOVA 2");
         },
         7, "VIAGGI ROSSI"},
        {"a new card", [](ArchAgenzie& f) { f.Text1(1).SetText("NUOVI VIAGGI"); }, 8, "NUOVI VIAGGI"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // What holds after a successful save. The counter may be ahead of the card's code but not
        // behind it, hence the greater or equal, and no row may be left in Modifiche.
        const auto salvata = [&] {
            EXPECT_EQ(Riga(caso.codice).at("RagioneSociale"), db::Value(caso.ragione));
            EXPECT_EQ(data.count(companies::FileAgenzie, "Versioni_Schede", "Codice = ?", {caso.codice}), 1);
            EXPECT_GE(ContatoreAgenzie().AsLong(), caso.codice);
            EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
        };
        prepara();
        int scritture = 0;
        {
            ArchAgenzie& f = Apri();
            caso.scheda(f);
            // With 0 no write is refused and the writes are merely counted. The count is read
            // right after the click, so that closing the window cannot add to it.
            db::FallisciAllaScrittura(0);
            f.Tasto(0).click();
            scritture = db::ScrittureContate();
            ui.verifyAllExpectationsMet();
            f.Unload();
        }
        salvata();
        // The state after an undisturbed save, kept as the measure for the rounds below.
        const auto riuscita = tutto();
        ASSERT_GE(scritture, 3) << "the card, its stamp and its log row at least";
        // One round for each write the save makes: with three writes, the first is refused in
        // round 1, the second in round 2 and the third in round 3. A write added to the save later
        // is covered without changing the test.
        for (int k = 1; k <= scritture; ++k) {
            SCOPED_TRACE("write " + std::to_string(k) + " of " + std::to_string(scritture));
            prepara();
            const auto prima = tutto();
            ArchAgenzie& f = Apri();
            caso.scheda(f);
            ui.expectMsgBox(forms::MatchesRegex("[\\s\\S]*Scrittura " + std::to_string(k) + " rifiutata[\\s\\S]*"),
                            "Archivio Agenzie", forms::vbOK, forms::vbExclamation);
            // Set after the window is open and the card filled in, so k counts the writes of the
            // save alone. It goes back to 0 straight after the click, or the retry could be
            // refused too.
            db::FallisciAllaScrittura(k);
            f.Tasto(0).click();
            db::FallisciAllaScrittura(0);
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(tutto(), prima);
            // A failed save has to let go of the lock as well, or this window's next save and the
            // other workstations would be held up.
            EXPECT_FALSE(core::BloccoPrenotazioniPreso());
            // Nothing is typed or picked again, so the card must have kept its contents through
            // the failure. The retry has to end in the same state as the undisturbed save, with no
            // double log row or stamp.
            f.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            salvata();
            EXPECT_EQ(tutto(), riuscita);
            f.Unload();
        }
    }
}

}  // namespace
