/*
 * Drives the company card through a simulated user interface, then checks what it leaves in the
 * database, in the log and on the window. A test seeds rows in a fresh data folder, opens the
 * card, fills boxes by their Text1 index and clicks buttons by their Tasto index. Message boxes,
 * input boxes and dialogs have to be queued before the action that raises them, and
 * verifyAllExpectationsMet then confirms that they came. One test runs two workstations as
 * separate processes, kept in step by pipes. The all-or-nothing tests count the writes of a good
 * run, then repeat it with each write refused in turn and compare snapshots of the tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "companies/ArchDitte.h"
#include "companies/aperture.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/note_urgenti.h"
#include "platform/db/db.h"
#include "platform/db/scritture_contate.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/processes.h"
#include "testsupport/registro_fixture.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// A card saved on two workstations at once, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS(
    "Archivio.ACompanySavedOnAnotherWorkstation*:Archivio.ACompanyCopiedIntoTheAgencies*:Archivio.ACardsSaveIsAllOrNothing");

using companies::ArchDitte;
using Lines = std::vector<std::string>;

namespace {

// The company register on a fresh data folder, on a fixed day, with the
// nations the cards use.
class RegistroDitte : public RegistroSchede {
protected:
    // The nation rows carry Tipo 0, which sets them apart from the place rows that some tests add
    // to the same table with Tipo 3. The nation pick list and the check made by Enter in box 6
    // work from them, so tests that add nations get these two as well: typing "I" after adding
    // IRLANDA lists both IRLANDA and ITALIA.
    RegistroDitte() {
        for (const auto& [sigla, nome] : {std::pair{"I", "ITALIA"}, std::pair{"D", "GERMANIA"}})
            data.add("Comuni.mdb", "CodiciVari",
                     {{"NumeroHotel", 1}, {"Tipo", 0}, {"Sigla", sigla}, {"Descrizione", nome}});
    }

    ArchDitte& Apri() { return ui.start<ArchDitte>(); }

    // One stored company; columns not given stay without a value.
    void Ditta(int32_t codice, const std::string& nome,
               std::initializer_list<std::pair<std::string, db::Value>> altri = {}) {
        Scheda(companies::FileDitte, "DitteAbituali", "RagioneSociale", codice, nome, altri);
    }
    // A company as a save leaves it: every column the card sets holds a value.
    void DittaCompleta(int32_t codice, const std::string& nome) {
        // The values are the ones a save writes for untouched boxes: one space for an empty text,
        // "0" for a number text, the e-mail in lower case. That makes saving the card unchanged
        // log nothing. A column left Null or given another form here could turn up as a change in
        // tests that compare the exact log rows.
        Ditta(codice, nome,
              {{"Indirizzo", "VIA ROMA 1"}, {"Localita", "ROMA"}, {"CAP", "00100"}, {"Provincia", "RM"},
               {"Nazione", "I"}, {"PartitaIva", " "}, {"Telefono1", "06111"}, {"Telefono2", " "}, {"Telefono3", " "},
               {"Fax", " "}, {"Etichetta", " "}, {"Tariffario", " "}, {"Arrangiamento", " "}, {"Sconto", "0"},
               {"Lingua", " "}, {"TipoDitta", " "}, {"Interlocutore", " "}, {"DataUltimoArrivo", " "},
               {"DataInserimento", "20230101"}, {"CodiceFiscale", " "}, {"Commento", " "},
               {"TipoFatturazione", " "}, {"TipoPagamento", " "}, {"TipoSaldo", " "}, {"Commissione", "0"},
               {"CommissioneR", 0}, {"Imp_Lordo", " "}, {"PercIva", "0"}, {"CodiceCOGE", " "},
               {"Calendario", " "}, {"CodicePA", " "}, {"Email", "info@rossi.it"}, {"EmailPEC", " "},
               {"SPPA", "N"}, {"CodScaCap", " "}, {"Selezionato", "N"}, {"PFisica", "N"}, {"Cognome", " "},
               {"Nome", " "}});
    }
    // This one-argument version hides the base fixture's method of the same name, so the base has
    // to be named explicitly for the two-argument call to compile.
    void Contatore(int ditte) { RegistroSchede::Contatore("Ditte", ditte); }
    // Reads the first row of the counters, so the table must already hold one: call it after
    // Contatore or after a save that has made the row.
    long long Ditte() { return data.rows("Contatori.mdb", "Contatori")[0]["Ditte"].AsLong(); }

    std::vector<std::string> Nomi(const ArchDitte& f) { return NomiLista(*f.List1); }
    // The copy question every save asks while line 54 is not "S".
    void NoAgenzie() {
        // Queue this before the click on "&Registra". The answer No skips the copy and lets
        // Registra go on to Inserisci, which leaves a new card on screen. That is why several
        // tests can type the next company straight after a save, without pressing "&Inserisci".
        ui.expectMsgBox("Si vuole aggiornare anche l'archivio Agenzie?", "Crea Agenzia", forms::vbNo,
                        forms::vbQuestion | forms::vbDefaultButton2);
    }
    // Picks the company of the list whose name is given.
    void Scegli(ArchDitte& f, const std::string& nome) { ScegliNome(*f.List1, nome); }
};

using Archivio = RegistroDitte;

// With one company stored the list has a single line and the window loads that card by itself, so
// no line is picked here. The test also covers how columns without a value appear on the card.
TEST_F(Archivio, TheBookingScreenOpensItAndAOneCompanyRegisterLoadsTheCard) {
    Ditta(7, "ROSSI SPA",
          {{"Indirizzo", "VIA ROMA 1"}, {"Localita", "ROMA"}, {"Nazione", "I"}, {"PartitaIva", "01234567897"},
           {"DataUltimoArrivo", " "}, {"DataInserimento", "20230115"}, {"SPPA", "S"}, {"PFisica", "S"},
           {"Cognome", "ROSSI"}, {"Nome", "MARIO"}, {"EmailPEC", "ROSSI@PEC.IT"}, {"Selezionato", "S"}});
    // The company row above has no Email column at all, so the address that box 31 shows can only
    // come from this note, numbered 9999. It keeps its capitals, while the PEC address, read from
    // the company row, is shown in lower case.
    data.add("Note_Abituali.mdb", "Note_Abituali",
             {{"NumeroHotel", 1}, {"Tipo", 2}, {"CodiceCliente", 7}, {"NumeroNota", 9999}, {"Nota", "Info@Rossi.it"}});
    auto& screen = ui.start<booking_screen::RIVizivNDT>();
    // The checks run inside the dialog that the click on the booking screen's button opens further
    // down, so they have to be queued first. The last step presses "&Esci", which closes the card
    // and gives control back to the booking screen.
    ui.expectDialog("ArchDitte", [](forms::Form& form) {
        auto& f = static_cast<ArchDitte&>(form);
        EXPECT_EQ(f.Caption(), "Archivio Anagrafica Ditte Intestatarie");
        EXPECT_EQ(f.SchedaCaricata, 1);
        EXPECT_EQ(f.Text1(0).Text(), "7");
        EXPECT_EQ(f.Text1(1).Text(), "ROSSI SPA");
        EXPECT_EQ(f.RagioneSocialeCaricata, "ROSSI SPA");
        EXPECT_EQ(f.Text1(3).Text(), "ROMA");
        EXPECT_EQ(f.Text1(19).Text(), "");  // no last arrival: nothing, not its slashes
        EXPECT_EQ(f.Text1(20).Text(), "15/01/2023");
        EXPECT_EQ(f.Text1(31).Text(), "Info@Rossi.it");  // the note, as stored
        // Neither CommissioneR nor CodicePA was given a value in the stored row: the commission
        // comes out as "0" and the recipient code as a single space.
        EXPECT_EQ(f.Text1(33).Text(), "0");
        EXPECT_EQ(f.Text1(32).Text(), " ");
        EXPECT_EQ(f.Text1(36).Text(), "rossi@pec.it");
        EXPECT_EQ(f.Combo3->Text(), "S");
        EXPECT_EQ(f.Combo1->Text(), "<nessuna>");
        EXPECT_EQ(f.Combo2->Text(), "<nessuna>");
        EXPECT_EQ(f.Chk4->Value(), 1);
        EXPECT_EQ(f.Chk2->Value(), 1);
        EXPECT_EQ(f.Text1(34).Text(), "ROSSI");
        EXPECT_FALSE(f.Text1(0).Enabled());
        f.Tasto(6).click();
    });
    screen.Tasto(5).click();
    ui.verifyAllExpectationsMet();
}

TEST_F(Archivio, TheListShowsTheFirstHundredByNameInFixedColumns) {
    Ditta(123, "ALFA COSTRUZIONI SRL DI ROMA",
          {{"Indirizzo", "VIA DEI MILLE 1"}, {"Localita", "ROMA"}, {"CAP", "00100"}, {"Provincia", "RM"},
           {"Nazione", "I"}});
    for (int i = 0; i < 105; ++i) Ditta(1000 + i, "Z" + std::to_string(1000 + i));
    Ditta(5, "ALTRO HOTEL", {});
    ArchDitte& f = Apri();
    ASSERT_EQ(f.List1->ListCount(), 100);
    // The name is cut to 19 characters, which leaves "SR" of "SRL DI ROMA", and the code is
    // right-aligned in the seven characters from position 21. The heading has to keep the same
    // offsets, hence "Codice" starting at its position 21. The merge test further down reads the
    // code column by that same slice.
    EXPECT_EQ(f.List1->List(0), "ALFA COSTRUZIONI SR      123 VIA DEI MILLE 1      ROMA                 00100      RM  I      ");
    EXPECT_EQ(f.Label2->Caption().substr(0, 29), "Nome                 Codice  ");
    EXPECT_EQ(Nomi(f)[1], "ALTRO HOTEL");
    EXPECT_EQ(Nomi(f)[99], "Z1097");
    EXPECT_EQ(f.SchedaCaricata, 0);  // more than one line: nothing loaded
    EXPECT_EQ(f.Text1(0).Text(), "-1");  // a new card
    EXPECT_EQ(f.Combo3->Text(), "N");
}

TEST_F(Archivio, TrovaSearchesByNamePrefixOrAnywhereInTheName) {
    int codice = 0;
    // The codes run from 1 to 5 in this order, which is not the order of the names, so the
    // expected lists also prove the sorting. The fourth prefix case relies on the name being
    // stored with the accent ´ in place of an apostrophe.
    for (const char* n : {"ROSSI SPA", "ROSSINI SRL", "DE ROSSI SNC", "BIANCHI", "D´AMICO SRL"}) Ditta(++codice, n);
    const struct {
        const char *digitato, *cercato;
        bool parziale;
        Lines attesi;
    } casi[] = {
        {" ross ", "ROSS", false, {"ROSSI SPA", "ROSSINI SRL"}},
        {"ross", "ROSS", true, {"DE ROSSI SNC", "ROSSI SPA", "ROSSINI SRL"}},
        {"d'am", "D´AM", false, {"D´AMICO SRL"}},
        {"srl", "SRL", true, {"D´AMICO SRL", "ROSSINI SRL"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.digitato) + (c.parziale ? " parziale" : ""));
        data.writeParametri({{44, c.parziale ? "S" : "N"}});
        ArchDitte& f = Apri();
        f.Text1(1).SetText(c.digitato);
        f.Tasto(8).click();
        EXPECT_EQ(Nomi(f), c.attesi);
        EXPECT_EQ(f.Text1(1).Text(), c.cercato);
        // Closing the window lets the next case begin with a full list and no search criterion
        // left over from this one.
        f.Unload();
    }

    // Only blanks: nothing to find, the list and the criterion stay.
    ArchDitte& f = Apri();
    // Three blanks trim to nothing. Searching for an empty text would match all names and replace
    // the criterion, so the test checks both the five lines and the empty criterion.
    f.Text1(1).SetText("   ");
    f.Tasto(8).click();
    EXPECT_EQ(f.List1->ListCount(), 5);
    EXPECT_EQ(f.CriterioLista.testo, "");
}

TEST_F(Archivio, ANewCompanyTakesTheNextCodeOfTheCounterAndIsLoggedOnce) {
    Contatore(41);
    // Working as hotel 2 separates two rules that would look alike under hotel 1: the company and
    // its counter belong to hotel 1 whatever hotel is in use, while the log row carries the hotel
    // that made the change.
    core::G().NumeroHotel = 2;
    ArchDitte& f = Apri();
    f.Tasto(7).click();
    EXPECT_EQ(f.Text1(0).Text(), "-1");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
    f.Text1(1).SetText("  l'albero srl ");
    f.Text1(6).SetText("D");
    // Eight letters, of which ScriviRiga keeps the first six: "LISTINO1" is stored as "LISTIN".
    f.Text1(13).SetText("LISTINO1");
    // Typed with a decimal comma, the commission has to reach the register as the number 12.5,
    // neither as text nor as 125.
    f.Text1(33).SetText("12,5");
    f.Text1(31).SetText(" Info@Albero.DE ");
    // The "Persona fisica" box is not ticked, so ScriviRiga stores a single space in Cognome and
    // Nome whatever boxes 34 and 35 hold.
    f.Text1(34).SetText("NON TITOLARE");
    // The box is not empty, so Registra does not replace it with today's date. DataRegistro then
    // finds no such day in February, and the column is stored as a space instead of a shifted
    // date.
    f.Text1(20).SetText("31/02/2024");
    NoAgenzie();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    auto righe = data.rows(companies::FileDitte, "DitteAbituali", "Codice = ?", {42});
    ASSERT_EQ(righe.size(), 1u);
    auto& r = righe[0];
    EXPECT_EQ(r["NumeroHotel"], db::Value(1));
    EXPECT_EQ(r["RagioneSociale"], db::Value("L´ALBERO SRL"));
    EXPECT_EQ(r["Tariffario"], db::Value("LISTIN"));
    EXPECT_EQ(r["CommissioneR"].AsDouble(), 12.5);  // as the card showed it
    EXPECT_EQ(r["Email"], db::Value("info@albero.de"));
    EXPECT_EQ(r["Cognome"], db::Value(" "));
    EXPECT_EQ(r["PFisica"], db::Value("N"));
    // Box 15 was not touched. It is one of the boxes that CampoNumero marks as number texts, so an
    // empty one is stored as "0", while an ordinary text such as the address becomes a space.
    EXPECT_EQ(r["Sconto"], db::Value("0"));
    EXPECT_EQ(r["Indirizzo"], db::Value(" "));
    EXPECT_EQ(r["DataInserimento"], db::Value(" "));  // a date that does not exist
    EXPECT_EQ(r["DataUltimoArrivo"], db::Value(" "));
    EXPECT_EQ(r["CodScaCap"], db::Value(" "));
    EXPECT_EQ(r["SPPA"], db::Value("N"));
    EXPECT_EQ(Ditte(), 42);
    // The card was not loaded from the list, so SchedaCaricata is not 1 and RegistraLog compares
    // with no earlier row: a single insertion line is logged instead of one line for each filled
    // column.
    EXPECT_EQ(Log(), Lines{"Ditta Abituale : inserita scheda n. 42 del Cliente L´ALBERO SRL"});
    EXPECT_EQ(data.rows("Storico.mdb", "Storico")[0]["NumeroHotel"], db::Value(2));

    // The card is new again and the list shows the register.
    EXPECT_EQ(f.Text1(0).Text(), "-1");
    EXPECT_EQ(f.Text1(1).Text(), "");
    EXPECT_EQ(Nomi(f), Lines{"L´ALBERO SRL"});

    // An empty entry date takes today's.
    f.Text1(1).SetText("SECONDA");
    // The entry date is left empty this time. Registra fills box 20 with Oggi(), which the fixture
    // holds at 20 May 2024, and the register stores it as "20240520".
    f.Text1(6).SetText("I");
    NoAgenzie();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.rows(companies::FileDitte, "DitteAbituali", "Codice = ?", {43})[0]["DataInserimento"],
              db::Value("20240520"));
}

// A company typed without its name is refused with a word and stays on the
// card; named, the same card is stored.
TEST_F(Archivio, ACompanyWithoutANameIsRefusedAndKeepsWhatWasTyped) {
    // The counter stands at 41 so that the test can tell whether the refused attempt draws a code.
    // It does not: SchedaRegistrabile stops Registra before NuovoCodice is reached, and the second
    // attempt still gets 42.
    Contatore(41);
    ArchDitte& f = Apri();
    EXPECT_EQ(f.Text1(0).Text(), "-1");
    f.Text1(2).type("VIA ROMA 1");
    f.Text1(6).type("I");
    ui.expectMsgBox("Il Campo 'Ragione Sociale' è obbligatorio!", "Ditte Abituali", forms::vbOK, forms::vbExclamation);
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(f.Text1(2).Text(), "VIA ROMA 1");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
    EXPECT_EQ(data.count(companies::FileDitte, "DitteAbituali"), 0);

    // The address and the nation typed before the refusal are still on the card, so the name is
    // the only thing added before saving again.
    f.Text1(1).type("ACME SPA");
    NoAgenzie();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    auto righe = data.rows(companies::FileDitte, "DitteAbituali", "Codice = ?", {42});
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["RagioneSociale"], db::Value("ACME SPA"));
    EXPECT_EQ(righe[0]["Indirizzo"], db::Value("VIA ROMA 1"));
}

TEST_F(Archivio, WithoutCountersTheFirstCompanyIsOneAndACodeInUseIsPassedOver) {
    // No counter row exists yet. The first draw has to make one, with Ditte at 1 and VarBook at 1,
    // instead of failing on an empty table.
    ArchDitte& f = Apri();
    f.Tasto(7).click();
    f.Text1(1).SetText("PRIMA");
    f.Text1(6).SetText("I");
    NoAgenzie();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    auto c = data.rows("Contatori.mdb", "Contatori");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0]["Ditte"], db::Value(1));
    EXPECT_EQ(c[0]["VarBook"], db::Value(1));
    EXPECT_EQ(data.count(companies::FileDitte, "DitteAbituali", "Codice = 1"), 1);

    // A counter left behind a stored company never rewrites its card.
    Ditta(2, "GIA PRESENTE");
    f.Text1(1).SetText("TERZA");
    f.Text1(6).SetText("I");
    NoAgenzie();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.rows(companies::FileDitte, "DitteAbituali", "Codice = 2")[0]["RagioneSociale"],
              db::Value("GIA PRESENTE"));
    EXPECT_EQ(data.count(companies::FileDitte, "DitteAbituali", "Codice = 3 and RagioneSociale = 'TERZA'"), 1);
}

TEST_F(Archivio, OptionDLetsTheClerkTypeTheCodeButNeverOntoAnotherCompany) {
    // The counter starts far below the stored code 80, so the three saves can show three different
    // things: a typed code raises the counter to 57, a drawn code passes the highest stored one,
    // and a typed code that is taken is refused.
    Contatore(20);
    Ditta(80, "OCCUPATA");
    core::G().CodiceAssistenza = "D";
    ArchDitte& f = Apri();
    f.Tasto(7).click();
    f.Text1(1).SetText("NUOVA");
    f.Text1(6).SetText("I");
    ui.expectInputBox("Inserire il codice da assegnare alla Ditta", "Assegnazione Codice", "57");
    NoAgenzie();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count(companies::FileDitte, "DitteAbituali", "Codice = 57 and RagioneSociale = 'NUOVA'"), 1);
    // AlzaContatore raised the counter from 20 to the typed 57 within the same save. Left at 20,
    // the draws would climb towards codes already given by hand.
    EXPECT_EQ(Ditte(), 57);

    // Accepting the proposed "-1" draws from the counter, over the highest
    // code stored: a gap under a stored card is never handed out.
    f.Text1(1).SetText("DAL CONTATORE");
    f.Text1(6).SetText("I");
    // The answer equals what box 0 already shows, so CodiceManuale returns true and leaves the
    // card as new. Registra then sees the new-card code and calls NuovoCodice, which gives 81, one
    // above the stored 80, although the counter had only reached 57.
    ui.expectInputBox("Inserire il codice da assegnare alla Ditta", "Assegnazione Codice", "-1");
    NoAgenzie();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count(companies::FileDitte, "DitteAbituali", "Codice = 81 and RagioneSociale = 'DAL CONTATORE'"), 1);

    // The code of another company is refused and the card stays to be mended.
    f.Text1(1).SetText("INTRUSA");
    f.Text1(6).SetText("I");
    // CodiceManuale looks the typed code up before anything is drawn or written. On finding a
    // company there it returns false, so Registra ends at once: box 0 keeps "-1", the typed name
    // stays, and the copy question is not asked, which is why it is not queued here.
    ui.expectInputBox("Inserire il codice da assegnare alla Ditta", "Assegnazione Codice", "80");
    ui.expectMsgBox(forms::TextMatch::StartsWith("Il codice 80 è già assegnato alla ditta OCCUPATA"), "Assegnazione Codice",
                    forms::vbOK, forms::vbExclamation);
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.rows(companies::FileDitte, "DitteAbituali", "Codice = 80")[0]["RagioneSociale"], db::Value("OCCUPATA"));
    EXPECT_EQ(f.Text1(1).Text(), "INTRUSA");
    EXPECT_EQ(f.Text1(0).Text(), "-1");
}

TEST_F(Archivio, ChangingTwoFieldsOfAStoredCompanyLogsOneRowForEach) {
    Contatore(10);
    DittaCompleta(7, "ROSSI SPA");
    DittaCompleta(8, "VERDI SRL");
    ArchDitte& f = Apri();
    // Two companies are stored, so the window opens on a new card and the company has to be
    // picked. Picking sets SchedaCaricata to 1, which makes RegistraLog compare with the stored
    // row instead of logging an insertion.
    Scegli(f, "ROSSI SPA");
    NoAgenzie();
    f.Tasto(0).click();  // untouched: written again, nothing logged
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Log(), Lines{});

    Scegli(f, "ROSSI SPA");
    EXPECT_EQ(f.SchedaCaricata, 1);
    f.Text1(8).SetText("06222");
    // Long enough to overrun a log row, which holds 100 characters. The text before the new value
    // takes 46 of them, with three blanks after "da" because the old comment is one space, so 54
    // of the 95 letters remain. They are capitals because the save normalises the box first.
    f.Text1(22).SetText(std::string(95, 'x'));
    NoAgenzie();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Log(), (Lines{"Ditta Abituale : modificato 'Telefono1' da 06111 a 06222",
                            text::Left("Ditta Abituale : modificato 'Commento' da   a " + std::string(95, 'X'), 100)}));
    EXPECT_EQ(data.rows(companies::FileDitte, "DitteAbituali", "Codice = 7")[0]["Telefono1"], db::Value("06222"));
    EXPECT_EQ(data.rows(companies::FileDitte, "DitteAbituali", "Codice = 8")[0]["Telefono1"], db::Value("06111"));
    // Saving code 7 must not touch a counter that stands at 10: the counter is only raised to a
    // code above it, and lowering it would hand out codes 8 to 10 again.
    EXPECT_EQ(Ditte(), 10);
}

// Two workstations have one company open; the second saves a new telephone
// number, then the first, which read the card before, changes the address:
// refused, the card read again with the other's telephone, and its next save
// keeps both changes.
TEST_F(Archivio, ACompanySavedOnAnotherWorkstationSinceItWasReadIsReadAgainNotWrittenBack) {
    Contatore(10);
    DittaCompleta(7, "ROSSI SPA");
    // The two pipes fix the order of events. The first workstation reads the card and signals; the
    // second waits for that, saves and signals back; only then does the first try its own save.
    // They are made before the processes start, so that both sides share them.
    Pipe letta, salvata;
    const pid_t prima = Postazione(1, [&] {
        ArchDitte& f = Apri();
        Scegli(f, "ROSSI SPA");
        letta.Send();
        ASSERT_TRUE(salvata.Wait(60000));
        f.Text1(2).SetText("VIA MILANO 2");
        ui.expectMsgBox("La scheda della Ditta n. 7 è stata modificata da un'altra postazione dopo la lettura: "
                        "nulla è stato registrato.\r\nLa scheda viene riletta.",
                        "Ditte Abituali", forms::vbOK, forms::vbExclamation);
        f.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        // After the refusal RegistraLog's result makes Registra load the card again. The telephone
        // is now the other workstation's, and the address typed here has gone back to the stored
        // one. That is why it is typed once more before the second save, which goes through
        // because the card's version is now the current one.
        EXPECT_EQ(f.Text1(8).Text(), "06222");
        EXPECT_EQ(f.Text1(2).Text(), "VIA ROMA 1");
        EXPECT_EQ(f.SchedaCaricata, 1);
        f.Text1(2).SetText("VIA MILANO 2");
        NoAgenzie();
        f.Tasto(0).click();
    });
    const pid_t seconda = Postazione(2, [&] {
        ASSERT_TRUE(letta.Wait(60000));
        ArchDitte& f = Apri();
        Scegli(f, "ROSSI SPA");
        f.Text1(8).SetText("06222");
        NoAgenzie();
        f.Tasto(0).click();
        salvata.Send();
    });
    EXPECT_TRUE(Finita(seconda));
    EXPECT_TRUE(Finita(prima));
    const auto righe = data.rows(companies::FileDitte, "DitteAbituali", "Codice = 7");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].at("Telefono1"), db::Value("06222"));
    EXPECT_EQ(righe[0].at("Indirizzo"), db::Value("VIA MILANO 2"));
    // There are two rows and no third: the refused save logs nothing. The second row names only
    // the address, because the first workstation's last save was compared with the row that
    // already held the new telephone number.
    EXPECT_EQ(Log(), (Lines{"Ditta Abituale : modificato 'Telefono1' da 06111 a 06222",
                            "Ditta Abituale : modificato 'Indirizzo' da VIA ROMA 1 a VIA MILANO 2"}));
}

class Controlli : public RegistroDitte {
protected:
    // Fills the boxes that the e-invoice check asks of an Italian company, except the VAT number
    // and the tax code. Each test can then set those two and get a message about them alone.
    ArchDitte& NuovaItaliana() {
        ArchDitte& f = Apri();
        f.Tasto(7).click();
        for (const auto& [i, v] : {std::pair{1, "ROSSI SPA"}, std::pair{2, "VIA ROMA 1"}, std::pair{3, "ROMA"},
                                   std::pair{4, "00100"}, std::pair{5, "RM"}, std::pair{6, "I"}})
            f.Text1(i).SetText(v);
        return f;
    }
    // Controlli puts a line end after each name, so the text passed in has to end each entry with
    // "\r\n", the last one included, and keep the order in which Controlli tests the boxes.
    void DatiIncompleti(const std::string& voci) {
        // No title of its own: the program's name shows.
        ui.expectMsgBox("Dati incompleti!\r\nControllare:\r\n\r\n" + voci, "RIViziv", forms::vbOK, forms::SenzaIcona);
    }
};

TEST_F(Controlli, AWrongVatNumberOrTaxCodeIsRefusedWithTheirNames) {
    data.writeParametri({{47, "S"}});
    ArchDitte& f = NuovaItaliana();
    // The first number has the right length but a wrong last digit. For 0123456789 the digits in
    // odd places add up to 20 and the doubled ones in even places, reduced by 9 when above 9, to
    // 2+6+1+5+9 = 23. The sum 43 needs 7 to reach 50, so 01234567897 passes and 01234567890 does
    // not. The other cases have a wrong length, a wrong final letter, two errors together, and
    // neither code.
    const struct {
        const char *piva, *cf, *voci;
    } casi[] = {
        {"01234567890", "", "Partita IVA\r\n"},
        {"0123456789", "", "Partita IVA\r\n"},
        {"", "RSSMRA70A01H501X", "Codice Fiscale\r\n"},
        {"01234567890", "RSSMRA70A0", "Partita IVA\r\nCodice Fiscale\r\n"},
        {"", "", "Partita IVA e/o Codice Fiscale\r\n"},
    };
    // A refused save leaves the card as typed, so the same window serves all the cases and only
    // boxes 7 and 21 change between them.
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.piva) + "/" + c.cf);
        f.Text1(7).SetText(c.piva);
        f.Text1(21).SetText(c.cf);
        DatiIncompleti(c.voci);
        f.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    EXPECT_EQ(data.count(companies::FileDitte, "DitteAbituali"), 0);

    // A valid VAT number and a company's numeric tax code pass.
    f.Text1(7).SetText("01234567897");
    // A tax code of 11 characters is accepted by its length. It also avoids the rule on individual
    // firms, which applies only to codes of 16 characters.
    f.Text1(21).SetText("01234567897");
    NoAgenzie();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count(companies::FileDitte, "DitteAbituali"), 1);
}

// The save stores the tax code in upper case; typed in lower case and never
// confirmed with Enter, it is checked as it will be stored.
TEST_F(Controlli, ATaxCodeTypedInLowerCaseIsCheckedAsStored) {
    data.writeParametri({{47, "S"}});
    ArchDitte& f = NuovaItaliana();
    f.Text1(21).SetText("rssmra70a01h501s");
    // An Italian company with a tax code of 16 characters has to be ticked as a physical person
    // and have both holder names. Without these three lines the save would stop at that message,
    // and the test would not reach the stored code.
    f.Chk4->SetValue(1);
    f.Text1(34).SetText("ROSSI");
    f.Text1(35).SetText("MARIO");
    NoAgenzie();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    auto r = data.rows(companies::FileDitte, "DitteAbituali");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["CodiceFiscale"], db::Value("RSSMRA70A01H501S"));

    // A wrong code is still refused whatever its case.
    f.Unload();
    // The holder's names are not filled in this time. The tax code fails in the e-invoice check,
    // which comes before the individual-firm check and returns at once, so only the list of wrong
    // data appears.
    ArchDitte& g = NuovaItaliana();
    g.Text1(21).SetText("rssmra70a01h501x");
    DatiIncompleti("Codice Fiscale\r\n");
    g.Tasto(0).click();
    ui.verifyAllExpectationsMet();
}

TEST_F(Controlli, MissingFieldsAreNamedOneAtATime) {
    data.writeParametri({{47, "S"}, {86, "S"}});
    ArchDitte& f = Apri();
    f.Tasto(7).click();
    f.Text1(6).SetText("I");
    f.Text1(32).SetText("");
    // The names come in the order of the tests in Controlli, with the CAP before the place. The
    // province is listed only because the nation is "I". The missing company name is reported in
    // this list too, and not by the separate message that refuses a card without a name.
    DatiIncompleti("Ragione sociale\r\nIndirizzo\r\nCAP\r\nLocalità\r\nProvincia\r\nPartita IVA e/o Codice Fiscale\r\n"
                   "Codice destinatario\r\n");
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    // Without the e-invoice check: the nation, then the individual firm.
    data.writeParametri({});
    f.Text1(1).SetText("BIANCHI MARIO");
    f.Text1(6).SetText("");
    ui.expectMsgBox("Il Campo 'Nazione' è obbligatorio!", "Ditte Abituali", forms::vbOK, forms::vbExclamation);
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(f.ActiveControl(), &f.Text1(6));

    f.Text1(6).SetText("I");
    f.Text1(21).SetText("BNCMRA70A01H501S");
    ui.expectMsgBox("La ditta individuale deve essere impostata come persona fisica!", "Ditte Abituali", forms::vbOK,
                    forms::vbExclamation);
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    // The refusal ticks the box itself and moves to the surname. The clerk then has only the two
    // names to type, and the next save passes.
    EXPECT_EQ(f.Chk4->Value(), 1);
    EXPECT_EQ(f.ActiveControl(), &f.Text1(34));
    f.Text1(34).SetText("BIANCHI");
    f.Text1(35).SetText("MARIO");
    NoAgenzie();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    auto r = data.rows(companies::FileDitte, "DitteAbituali");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["PFisica"], db::Value("S"));
    EXPECT_EQ(r[0]["Cognome"], db::Value("BIANCHI"));
}

TEST_F(Archivio, TheCardOpensTheDepositScheduleColoursAndPriceLists) {
    DittaCompleta(7, "ROSSI SPA");
    DittaCompleta(8, "VERDI SRL");
    data.add("ScadCaparre.mdb", "ScadCaparre", {{"NumeroHotel", 1}, {"Sigla", "30GG"}, {"Descrizione", "TRENTA"}});
    ArchDitte& f = Apri();
    // The schedules stand between "<nessuna>" at index 0 and "<personale>" at the end, so the last
    // index depends on how many are stored: with the one added here it is 2.
    const int personale = f.Combo2->ListCount() - 1;
    EXPECT_EQ(f.Combo2->List(1), "30GG   TRENTA");
    EXPECT_EQ(f.Combo2->List(personale), "<personale>");

    // A new card opens nothing.
    f.Tasto(7).click();
    // The card has no company code yet, so neither the personal schedule nor the colours, notes
    // and supplements buttons may open a window. No dialog is queued for them.
    f.Combo2->SetListIndex(personale);
    f.Tasto(9).click();
    f.Tasto(3).click();
    f.Tasto(10).click();
    ui.verifyAllExpectationsMet();

    Scegli(f, "ROSSI SPA");
    // Goes back to "<nessuna>" first, so that choosing "<personale>" below is a real change of
    // selection.
    f.Combo2->SetListIndex(0);
    ui.expectDialog("CaparreDitta", [](forms::Form& d) {
        EXPECT_EQ(core::G().CodiceDittaCaparre, 7);
        EXPECT_EQ(core::G().DittaCaparre, "ROSSI SPA");
        d.Unload();
    });
    f.Combo2->SetListIndex(personale);
    ui.verifyAllExpectationsMet();

    ui.expectDialog("Colori", [](forms::Form& d) {
        EXPECT_EQ(core::G().TipoUtenteColori, "D");
        EXPECT_EQ(core::G().CodiceUtenteColori, 7);
        d.Unload();
    });
    f.Tasto(9).click();
    ui.verifyAllExpectationsMet();

    ui.expectDialog("ArchListini", [](forms::Form& d) {
        EXPECT_EQ(core::G().SiglaListinoIniziale, "");
        d.Unload();
    });
    f.Text1(13).SetText("");
    // Key 112 is F1. Pressed in the price list box while it is empty, it opens the price lists
    // with no starting code.
    f.Text1(13).pressKey(112);
    ui.verifyAllExpectationsMet();
}

TEST_F(Archivio, DeletingIsRefusedWhileDocumentsCarryTheCompanysCode) {
    DittaCompleta(7, "ROSSI SPA");
    DittaCompleta(8, "VERDI SRL");
    data.add("Fatture.mdb", "DatiFattura", {{"NumeroHotel", 1}, {"CodiceDitta", 7}, {"NomeDitta", "ROSSI SPA"}});
    // A document that bears the second company's name under another code. If the search for
    // documents went by name, the second deletion below would be refused.
    data.add("Fatture.mdb", "DatiFattura", {{"NumeroHotel", 1}, {"CodiceDitta", 9}, {"NomeDitta", "VERDI SRL"}});
    // The documents and the companies are stored under hotel 1. Working as hotel 3 proves that
    // they still hold the company back, and that the deletion's log row takes the hotel in use.
    core::G().NumeroHotel = 3;
    ArchDitte& f = Apri();
    Scegli(f, "ROSSI SPA");
    ui.expectMsgBox("Sei sicuro?", "Cancella Ditta", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("Esistono dei documenti legati a questa anagrafica, cancellazione non eseguita!", "Cancella Ditta",
                    forms::vbOK, forms::vbExclamation);
    f.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count(companies::FileDitte, "DitteAbituali"), 2);
    EXPECT_EQ(f.List1->ListCount(), 2);

    // Another code's documents do not hold the company, whatever name they bear.
    Scegli(f, "VERDI SRL");
    ui.expectMsgBox("Sei sicuro?", "Cancella Ditta", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    f.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count(companies::FileDitte, "DitteAbituali", "Codice = 8"), 0);
    EXPECT_EQ(Log(), Lines{"Cancellata Ditta : VERDI SRL"});
    EXPECT_EQ(data.rows("Storico.mdb", "Storico")[0]["NumeroHotel"], db::Value(3));
    // The list is emptied after a deletion and not filled again: the first company is still
    // stored, although no line shows it.
    EXPECT_EQ(f.List1->ListCount(), 0);
    EXPECT_EQ(f.SchedaCaricata, 0);
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
}

TEST_F(Archivio, EnterNormalisesCompletesThePlaceAndChecksTheNation) {
    data.add("Comuni.mdb", "CodiciVari",
             {{"NumeroHotel", 1}, {"Tipo", 3}, {"Descrizione", "ROMA"}, {"CAP", "00100"}, {"Provincia", "RM"},
              {"Nazione", "I"}});
    data.add("Comuni.mdb", "CodiciVari", {{"NumeroHotel", 1}, {"Tipo", 3}, {"Descrizione", "ROMANO"}, {"CAP", "24058"}});
    data.writeParametri({{86, "S"}});
    ArchDitte& f = Apri();
    f.Text1(1).type("nulla\r");  // the new card the register opens on takes it
    EXPECT_EQ(f.Text1(1).Text(), "NULLA");

    f.Tasto(7).click();
    f.Text1(1).type("l'orto\r");
    EXPECT_EQ(f.Text1(1).Text(), "L´ORTO");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(2));
    // Both places start with these letters, so the pick list offers two lines. The "a" that
    // follows makes an exact name which is also the start of the other one. The CAP 00100, and not
    // 24058, proves that Enter took the exact match.
    f.Text1(3).type("rom");
    EXPECT_EQ(f.List3->ListCount(), 2);
    f.Text1(3).type("a\r");
    EXPECT_EQ(f.Text1(3).Text(), "ROMA");
    EXPECT_EQ(f.Text1(4).Text(), "00100");
    EXPECT_EQ(f.Text1(5).Text(), "RM");
    EXPECT_EQ(f.Text1(6).Text(), "I");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(4));

    f.Text1(6).SetText("I");
    f.Text1(32).SetText("");
    int invio = 13;
    f.Text1_KeyPress(6, invio);
    EXPECT_EQ(f.Text1(32).Text(), "0000000");
    // No nation has this code, so box 6 is cleared. The recipient code still turns from the
    // Italian zeros into the seven X's used for a foreign company, and keeps them.
    f.Text1(6).SetText("XX");
    f.Text1_KeyPress(6, invio);
    EXPECT_EQ(f.Text1(6).Text(), "");
    EXPECT_EQ(f.Text1(32).Text(), "XXXXXXX");

    // Six digits are read as day, month and a two-digit year, so "120385" becomes 12/03/1985. In
    // "310299" the day does not exist: the box is cleared and the focus stays on it instead of
    // moving on.
    f.Text1(19).type("120385\r");
    EXPECT_EQ(f.Text1(19).Text(), "12/03/1985");
    f.Text1(19).type("310299\r");
    EXPECT_EQ(f.Text1(19).Text(), "");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(19));
}

TEST_F(Archivio, ThePickListsFollowTheTypedStartAndAClickFillsTheField) {
    for (const auto& [tipo, nome, sigla] : std::vector<std::tuple<int, const char*, const char*>>{
             {0, "IRLANDA", "IRL"}, {0, "FRANCIA", "F"}, {3, "ROMA", ""}, {3, "ROMANO", ""}})
        data.add("Comuni.mdb", "CodiciVari",
                 {{"NumeroHotel", 1}, {"Tipo", tipo}, {"Descrizione", nome}, {"Sigla", sigla}, {"CAP", "00100"}});
    ArchDitte& f = Apri();
    f.Tasto(7).click();

    f.Text1(6).type("I");
    ASSERT_EQ(f.List2->ListCount(), 2);
    // The name is padded to 30 characters and the code follows after one blank: IRLANDA has 7
    // letters and 23 blanks, ITALIA 6 letters and 24. Clicking a line has to put only the code in
    // the box and move on to box 7.
    EXPECT_EQ(f.List2->List(0), std::string("IRLANDA") + std::string(23, ' ') + " IRL");
    EXPECT_EQ(f.List2->List(1), std::string("ITALIA") + std::string(24, ' ') + " I");
    f.List2(0).select(1);
    EXPECT_EQ(f.Text1(6).Text(), "I");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(7));

    f.Text1(3).type("rom");
    ASSERT_EQ(f.List3->ListCount(), 2);
    // Place lines are 100 characters wide, 6 letters and 94 blanks here. The click must bring the
    // name back without that padding.
    EXPECT_EQ(f.List3->List(1), std::string("ROMANO") + std::string(94, ' '));
    f.List3(0).select(1);
    EXPECT_EQ(f.Text1(3).Text(), "ROMANO");
}

TEST_F(Archivio, ASecondCompanyWithTheSameVatNumberIsOffered) {
    Ditta(7, "ROSSI SPA", {{"PartitaIva", "01234567897"}});
    ArchDitte& f = Apri();
    f.Tasto(7).click();
    f.Text1(1).SetText("ROSSI NUOVA");
    // Enter in the VAT box is enough to raise this question, with no save in between. Controlli
    // runs the same check first, so the question can also come up on "&Registra".
    ui.expectMsgBox("Un'altra anagrafica (ROSSI SPA) \r\ncon la stessa partita iva è in già archivio!\r\nContinuo?",
                    "Ditte Abituali", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    f.Text1(7).type("01234567897\r");
    ui.verifyAllExpectationsMet();
    // Answering No does not load the other company's card. The card stays a new one, while its
    // name box and the list are set to the company already stored, ready to be picked.
    EXPECT_EQ(f.Text1(0).Text(), "-1");
    EXPECT_EQ(f.Text1(1).Text(), "ROSSI SPA");
    EXPECT_EQ(Nomi(f), Lines{"ROSSI SPA"});
}

TEST_F(Archivio, TheSpecialOfferLinkIsStoredShownAndKeptUnderNessuna) {
    DittaCompleta(7, "ROSSI SPA");
    DittaCompleta(8, "VERDI SRL");
    core::G().NumeroHotel = 2;
    data.add("OfferteSpeciali.mdb", "OfferteSpeciali", {{"NumeroHotel", 2}, {"Sigla", "EST"}, {"Descrizione", "ESTATE"}});
    // An offer of another hotel. The count of two below, "<nessuna>" and one offer, shows that
    // only the offers of the hotel in use are listed.
    data.add("OfferteSpeciali.mdb", "OfferteSpeciali", {{"NumeroHotel", 1}, {"Sigla", "ALTRO"}, {"Descrizione", "NO"}});
    ArchDitte& f = Apri();
    ASSERT_EQ(f.Combo1->ListCount(), 2);
    // The code is padded so that the description starts at the eighth character. CollegaOfferta
    // takes the line apart by those positions: the first six characters, trimmed, give "EST" and
    // the text from the eighth gives "ESTATE". Changing this layout would change what is stored in
    // the link.
    EXPECT_EQ(f.Combo1->List(1), "EST    ESTATE");
    Scegli(f, "ROSSI SPA");
    f.Combo1->SetListIndex(1);
    NoAgenzie();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    auto link = data.rows("RifOfferteS.mdb", "RifOfferteS");
    ASSERT_EQ(link.size(), 1u);
    EXPECT_EQ(link[0]["NumeroHotel"], db::Value(2));
    EXPECT_EQ(link[0]["CodiceDitta"], db::Value(7));
    EXPECT_EQ(link[0]["Sigla"], db::Value("EST"));
    EXPECT_EQ(link[0]["Descrizione"], db::Value("ESTATE"));
    EXPECT_EQ(f.Combo1->Text(), "<nessuna>");

    Scegli(f, "VERDI SRL");
    EXPECT_EQ(f.Combo1->Text(), "<nessuna>");
    Scegli(f, "ROSSI SPA");
    EXPECT_EQ(f.Combo1->Text(), "EST    ESTATE");
    // Going back to "<nessuna>" makes RegistraLog skip the link altogether. The stored row is
    // neither changed nor removed, so the count below is still one.
    f.Combo1->SetListIndex(0);
    NoAgenzie();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("RifOfferteS.mdb", "RifOfferteS"), 1);
}

TEST_F(Archivio, TurnoverGoesToTheReportRunnerWithoutItsListing) {
    DittaCompleta(7, "ROSSI SPA");
    DittaCompleta(8, "VERDI SRL");
    ArchDitte& f = Apri();
    Scegli(f, "ROSSI SPA");
    f.Tasto(4).click();
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].name, "Diduro2.exe");
    // The report runner takes its job from this file: the report's name, then "1", then the
    // company code. A missing file gives an empty list, so the test fails on the comparison and
    // not on an absent value.
    EXPECT_EQ(files::ReadLines("Stampa2.pss").value_or(Lines{}), (Lines{"FattureDit.st2", "1", "7"}));
    EXPECT_EQ(core::G().Param2, "7");
}

TEST_F(Archivio, AnyButtonDisarmsTheMergeAndEnteringAFieldToo) {
    ArchDitte& f = Apri();
    f.Tasto(12).click();
    // Pressed twice on purpose: the second click leaves the merge armed, so the button is not a
    // switch. Disarming takes another button or entering a field, and the list gets its usual
    // colour back with it.
    f.Tasto(12).click();
    EXPECT_EQ(f.ModoAcquisizione, 1);
    EXPECT_EQ(f.List1->BackColor(), companies::ColoreAcquisizione);
    f.Tasto(7).click();
    EXPECT_EQ(f.ModoAcquisizione, 0);
    EXPECT_EQ(f.List1->BackColor(), companies::ColoreLista);
    f.Tasto(12).click();
    f.Text1(2).focus();
    EXPECT_EQ(f.ModoAcquisizione, 0);
}

TEST_F(Archivio, TheQrReadersAnswerFillsANewCardOnly) {
    const std::string risposta =
        "{\"denom\":\"Verdi Srl\",\"ind\":\"Via Po 3\",\"cap\":\"10100\",\"com\":\"Torino\",\"prov\":\"TO\","
        "\"piva\":\"09876543210\",\"cf\":\"09876543210\",\"cod\":\"ABC1234\",\"pec\":\"verdi@pec.it\"}";
    DittaCompleta(7, "ROSSI SPA");
    ArchDitte& f = Apri();
    // The answer must not overwrite a stored company. While one is on screen the timer leaves the
    // file where it is, and reads and deletes it only once "&Inserisci" has made a new card.
    f.List1->select(0);  // a stored card
    ASSERT_TRUE(files::WriteLines(companies::RispostaLettoreQR, {risposta}));
    ui.tickTimers();  // not a new card: the answer waits
    EXPECT_TRUE(files::Exists(companies::RispostaLettoreQR));
    f.Tasto(7).click();
    ui.tickTimers();
    EXPECT_FALSE(files::Exists(companies::RispostaLettoreQR));
    // The values go into the boxes as the reader wrote them. Capitals come later, with Enter or
    // with the save. The nation is not part of the answer and is set to "I".
    EXPECT_EQ(f.Text1(1).Text(), "Verdi Srl");
    EXPECT_EQ(f.Text1(3).Text(), "Torino");
    EXPECT_EQ(f.Text1(6).Text(), "I");
    EXPECT_EQ(f.Text1(7).Text(), "09876543210");
    EXPECT_EQ(f.Text1(32).Text(), "ABC1234");
    EXPECT_EQ(f.Text1(36).Text(), "verdi@pec.it");
    EXPECT_EQ(f.List2->ListCount(), 1);  // the nation list follows the field
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
}

// The reader writes its answer while the window looks: a line whose object
// is not closed yet waits for the next tick instead of being thrown away, and
// quotes and accented letters come escaped.
TEST_F(Archivio, AQrAnswerStillBeingWrittenWaitsAndItsEscapesAreDecoded) {
    const std::string risposta =
        R"({"denom":"Bar \"Da Mario\" \u00c0 la carte \u20ac","ind":"Via Po 3","cap":"10100","com":"Torino",)"
        R"("prov":"TO","piva":"09876543210","cf":"09876543210","cod":"ABC1234","pec":"bar\/mario@pec.it"})";
    ArchDitte& f = Apri();
    f.Tasto(7).click();
    for (const size_t taglio : {size_t(1), risposta.find("\\\"Da") + 1, risposta.find("\\u00c0") + 4,
                                risposta.find("\"pec\"")}) {
        SCOPED_TRACE(risposta.substr(0, taglio));
        ASSERT_TRUE(files::WriteAll(companies::RispostaLettoreQR, risposta.substr(0, taglio)));
        ui.tickTimers();
        EXPECT_TRUE(files::Exists(companies::RispostaLettoreQR));
        EXPECT_EQ(f.Text1(1).Text(), "");
    }
    ASSERT_TRUE(files::WriteLines(companies::RispostaLettoreQR, {risposta}));
    ui.tickTimers();
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(files::Exists(companies::RispostaLettoreQR));
    EXPECT_EQ(f.Text1(1).Text(), "Bar \"Da Mario\" \xC0 la carte \x80");
    EXPECT_EQ(f.Text1(36).Text(), "bar/mario@pec.it");
    EXPECT_EQ(f.Text1(32).Text(), "ABC1234");
}

// Split payment is not in the code: a card filled from the reader after a
// split-payment company was on screen is saved with "N".
TEST_F(Archivio, AQrAnswerAfterASplitPaymentCompanyIsSavedWithoutSplitPayment) {
    DittaCompleta(7, "ROSSI SPA");
    DittaCompleta(8, "VERDI SRL");
    // DittaCompleta stores "N", so the split payment is switched on here for the first company
    // only. Two companies are needed for the window to open without loading either.
    db::OpenDatabase(companies::FileDitte).Execute("UPDATE DitteAbituali SET SPPA = ? WHERE Codice = ?", {"S", 7});
    ArchDitte& f = Apri();
    Scegli(f, "ROSSI SPA");
    EXPECT_EQ(f.Combo3->Text(), "S");
    f.Tasto(7).click();
    EXPECT_EQ(f.Combo3->Text(), "N");  // a new card is nobody's split payment
    f.Combo3->SetListIndex(1);         // chosen again by hand, the answer still clears it
    ASSERT_TRUE(files::WriteLines(
        companies::RispostaLettoreQR,
        {R"({"denom":"Bianchi Srl","ind":"Via Po 3","cap":"10100","com":"Torino","prov":"TO",)"
         R"("piva":"09876543210","cf":"09876543210","cod":"ABC1234","pec":"bianchi@pec.it"})"}));
    ui.tickTimers();
    EXPECT_EQ(f.Combo3->Text(), "N");
    NoAgenzie();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    auto r = data.rows(companies::FileDitte, "DitteAbituali", "RagioneSociale = ?", {"BIANCHI SRL"});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["SPPA"], db::Value("N"));
}

// "Stampa2.pss" is shared by the whole data folder: when it cannot be
// written, the runner would print the job it last held.
TEST_F(Archivio, TurnoverWhoseParameterFileCannotBeWrittenStartsNoRunner) {
    DittaCompleta(7, "ROSSI SPA");
    DittaCompleta(8, "VERDI SRL");
    std::filesystem::create_directory(data.path() / "Stampa2.pss");  // cannot be written
    ArchDitte& f = Apri();
    Scegli(f, "ROSSI SPA");
    ui.expectMsgBox("Impossibile scrivere il file Stampa2.pss.", "Fatturato", forms::vbOK, forms::vbExclamation);
    f.Tasto(4).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(ui.started().empty());
}

// With the documents view on, the list holds file names; the digits of a
// name in the code column never name the company to take documents from.
TEST_F(Archivio, AMergeArmedOnTheDocumentsViewTakesNoFileNameAsACompany) {
    DittaCompleta(10, "ROSSI SPA");
    DittaCompleta(20, "VERDI SRL");
    data.add("Fatture.mdb", "DatiFattura", {{"NumeroHotel", 1}, {"CodiceDitta", 20}, {"NomeDitta", "VERDI SRL"}});
    data.add("Sospesi.mdb", "Sospesi", {{"NumeroHotel", 1}, {"CodiceDitta", 20}, {"DataEmissione", "20260101"}});
    ArchDitte& f = Apri();
    Scegli(f, "ROSSI SPA");
    ASSERT_TRUE(files::MakeFolder("Documenti"));
    // The name is built to mislead. It belongs to company 10 by its prefix, and the seven
    // characters from position 21, where a company line shows its code, read "0000020". Taken as a
    // code, that would be company 20, whose documents would then be moved.
    ASSERT_TRUE(files::WriteAll("Documenti\\D00010_fattura_2026_00000020.pdf", "x"));
    f.Chk3->click();
    ASSERT_EQ(f.List1->ListCount(), 1);
    ASSERT_EQ(text::Trim(f.List1->List(0).substr(21, 7)), "0000020");
    f.Tasto(12).click();
    ui.expectMsgBox("Selezionare nell'elenco la ditta da cui acquisire i documenti!", "Acquisizione documenti",
                    forms::vbOK, forms::vbExclamation);
    f.List1->select(0);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(f.ModoAcquisizione, 0);
    EXPECT_TRUE(ui.documents().empty());
    // Both documents still belong to company 20, and the click opened no file either: the armed
    // merge used it up with the message and was then disarmed.
    EXPECT_EQ(data.rows("Fatture.mdb", "DatiFattura")[0]["CodiceDitta"], db::Value(20));
    EXPECT_EQ(data.rows("Sospesi.mdb", "Sospesi")[0]["CodiceDitta"], db::Value(20));
}

// "Fatture.mdb" and "Sospesi.mdb" belong to the invoicing program: where it
// has not made them, re-heading and merge leave them unmade.
TEST_F(Archivio, ReHeadingAndMergeLeaveAMissingInvoicingFileMissing) {
    DittaCompleta(10, "ROSSI SPA");
    DittaCompleta(20, "VERDI SRL");
    const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
    // Queues the two questions that re-heading documents asks. The merge ends with the same
    // re-heading, so the helper serves both and has to be called at the point where they come up
    // in the sequence.
    auto aggiorna = [&] {
        ui.expectInputBox("Da quale data devono essere aggiornati i documenti?", "Data riferimento", "01/01/2026");
        ui.expectMsgBox("Aggiornamento terminato!", "Aggiorna documenti", forms::vbOK, forms::SenzaIcona);
    };
    ArchDitte& f = Apri();
    Scegli(f, "ROSSI SPA");
    aggiorna();
    f.Tasto(11).click();
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(db::FileExists("Fatture.mdb"));

    // The first round merges with neither file present, the second with only "Sospesi.mdb". Its
    // row has to pass from company 20 to company 10, while "Fatture.mdb" must still not exist
    // afterwards.
    for (const bool conSospesi : {false, true}) {
        SCOPED_TRACE(conSospesi ? "Sospesi.mdb present" : "neither file");
        if (conSospesi)
            data.add("Sospesi.mdb", "Sospesi",
                     {{"NumeroHotel", 1}, {"CodiceDitta", 20}, {"DataEmissione", "20260101"}});
        f.Tasto(12).click();
        for (const char* d : {"Confermi l'acquisizione dei documenti dalla ditta selezionata?",
                              "L'operazione non potrà essere annullata, confermi?", "Sicuro?"})
            ui.expectMsgBox(d, "Acquisizione documenti", forms::vbYes, domanda);
        aggiorna();
        ui.expectMsgBox("Operazione completata!", "Acquisizione documenti", forms::vbOK, forms::SenzaIcona);
        // With the merge armed, picking a line does not load its card: it names the company whose
        // documents are taken, and this click sets off the three confirmations queued above.
        Scegli(f, "VERDI SRL");
        ui.verifyAllExpectationsMet();
        EXPECT_FALSE(db::FileExists("Fatture.mdb"));
        EXPECT_EQ(db::FileExists("Sospesi.mdb"), conSospesi);
    }
    EXPECT_EQ(data.rows("Sospesi.mdb", "Sospesi")[0]["CodiceDitta"], db::Value(10));
}

// A company copied again into the agency made of it, by a save answered Yes
// or by F8, brings the company's data; the agency's contract date and
// commission, which the company has none of, stay as its card holds them.
TEST_F(Archivio, CopyingACompanyIntoItsAgencyKeepsTheAgencysContractAndCommission) {
    const std::pair<const char*, std::function<void(ArchDitte&)>> modi[] = {
        {"save answered Yes",
         [this](ArchDitte& f) {
             Scegli(f, "ROSSI SPA");
             ui.expectMsgBox("Si vuole aggiornare anche l'archivio Agenzie?", "Crea Agenzia", forms::vbYes,
                             forms::vbQuestion | forms::vbDefaultButton2);
             f.Tasto(0).click();
         }},
        {"F8", [](ArchDitte& f) { f.Text1(1).pressKey(119); }},
    };
    for (const auto& [modo, copia] : modi) {
        SCOPED_TRACE(modo);
        // Both ways of copying run in the same data folder, so the tables are emptied first.
        // Otherwise the second round would find the agency already updated by the first and prove
        // nothing.
        for (auto [file, tabella] : {std::pair{companies::FileDitte, "DitteAbituali"},
                                     {"AgenzieAbituali.mdb", "AgenzieAbituali"}, {"Contatori.mdb", "Contatori"}})
            db::OpenDatabase(file).Execute(std::string("DELETE FROM ") + tabella);
        DittaCompleta(7, "ROSSI SPA");
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"Ditte", 7}, {"Agenzie", 30}, {"VarBook", 1}});
        // The agency has the same name and province as the company, so the copy finds it and keeps
        // its code 12 instead of drawing 31. The old address shows that company data is brought
        // over; the contract date and the commission are values the copy must leave alone.
        data.add("AgenzieAbituali.mdb", "AgenzieAbituali",
                 {{"NumeroHotel", 1}, {"Codice", 12}, {"RagioneSociale", "ROSSI SPA"}, {"Provincia", "RM"},
                  {"Indirizzo", "VIA VECCHIA 9"}, {"DataContratto", "20240110"}, {"Commissione", 12.5}});
        ArchDitte& f = Apri();
        copia(f);
        ui.verifyAllExpectationsMet();
        auto r = data.rows("AgenzieAbituali.mdb", "AgenzieAbituali");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0]["Codice"], db::Value(12));
        EXPECT_EQ(r[0]["Indirizzo"], db::Value("VIA ROMA 1"));  // the company's
        EXPECT_EQ(r[0]["DataContratto"], db::Value("20240110"));
        EXPECT_EQ(r[0]["Commissione"].AsDouble(), 12.5);
        f.Unload();
    }
}

// A company copied into the agencies by F8 without a province (Null, as an
// import leaves it) finds its agency again the next time.
TEST_F(Archivio, CopyingACompanyWithoutAProvinceTwiceMakesOneAgency) {
    Ditta(7, "VIAGGI SRL", {{"Nazione", "I"}});
    Ditta(8, "TOUR SPA", {{"Provincia", "RM"}});
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"Agenzie", 30}, {"VarBook", 1}});
    ArchDitte& f = Apri();
    f.Text1(1).pressKey(119);
    f.Text1(1).pressKey(119);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("AgenzieAbituali.mdb", "AgenzieAbituali", "RagioneSociale = 'VIAGGI SRL'"), 1);
    EXPECT_EQ(data.count("AgenzieAbituali.mdb", "AgenzieAbituali"), 2);
    // Each company drew one agency code on the first F8, which takes the counter from 30 to 32.
    // The second F8 found both agencies and drew none.
    EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0]["Agenzie"], db::Value(32));
}

// "&Cancella" on the new card the window opens on, where no card was
// loaded, deletes nothing, and the list still comes out empty as after any
// deletion.
TEST_F(Archivio, DeletingOnTheNewCardItOpensOnEmptiesTheListOnly) {
    DittaCompleta(7, "ROSSI SPA");
    DittaCompleta(8, "VERDI SRL");
    ArchDitte& f = Apri();
    ASSERT_EQ(f.Text1(0).Text(), "-1");
    ui.expectMsgBox("Sei sicuro?", "Cancella Ditta", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    f.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(f.List1->ListCount(), 0);
    EXPECT_EQ(data.count(companies::FileDitte, "DitteAbituali"), 2);
    EXPECT_EQ(Log(), Lines{});
    EXPECT_EQ(f.ActiveControl(), &f.Text1(1));
}

TEST_F(Archivio, AYesToTheCopyQuestionMakesTheAgency) {
    ArchDitte& f = Apri();
    f.Tasto(7).click();
    f.Text1(1).SetText("VIAGGI SRL");
    f.Text1(6).SetText("I");
    ui.expectMsgBox("Si vuole aggiornare anche l'archivio Agenzie?", "Crea Agenzia", forms::vbYes,
                    forms::vbQuestion | forms::vbDefaultButton2);
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("AgenzieAbituali.mdb", "AgenzieAbituali", "RagioneSociale = 'VIAGGI SRL'"), 1);

    // Line 54 "S": no question, no copy.
    data.writeParametri({{54, "S"}});
    f.Text1(1).SetText("ALTRA SRL");
    f.Text1(6).SetText("I");
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("AgenzieAbituali.mdb", "AgenzieAbituali"), 1);
}

TEST_F(Archivio, TheDocumentsBoxListsAndOpensTheCompanysFilesThenGivesTheListBack) {
    DittaCompleta(7, "ROSSI SPA");
    DittaCompleta(8, "VERDI SRL");
    ArchDitte& f = Apri();
    Scegli(f, "ROSSI SPA");
    std::filesystem::create_directories(files::PathFor("Documenti"));
    ASSERT_TRUE(files::WriteLines("Documenti\\D00007contratto.txt", {"x"}));
    ASSERT_TRUE(files::WriteLines("Documenti\\D00008altra.txt", {"x"}));
    f.Chk3->click();
    Lines nomi;
    for (int i = 0; i < f.List1->ListCount(); ++i) nomi.push_back(f.List1->List(i));
    // An ASSERT and not an EXPECT, because the position found here is used below as the index of
    // the line to click: if the name were missing, it would point past the end of the list.
    ASSERT_NE(std::find(nomi.begin(), nomi.end(), "D00007contratto.txt"), nomi.end());
    EXPECT_EQ(std::find(nomi.begin(), nomi.end(), "D00008altra.txt"), nomi.end());
    f.List1->select(static_cast<int>(std::find(nomi.begin(), nomi.end(), "D00007contratto.txt") - nomi.begin()));
    EXPECT_EQ(ui.documents().size(), 1u);
    EXPECT_EQ(f.Text1(0).Text(), "7");  // a file click loads no card

    f.Chk3->click();
    EXPECT_EQ(Nomi(f), (Lines{"ROSSI SPA", "VERDI SRL"}));
}

}  // namespace

// A company copied into the agencies (a save answered Yes, or F8) is one
// change: whichever of its writes is refused (the card, its stamp, each of
// the company's three notes, the change's own record), the agency register
// and the notes are left exactly as they were, and the failure is said
// once. The same copy tried again is made whole. Both for an agency the copy
// makes and for one it finds, which has one of the notes already.
TEST_F(Archivio, ACompanyCopiedIntoTheAgenciesIsAllOrNothing) {
    // Takes the copy's tables as sorted lines of text, so that two snapshots can be compared
    // whatever the order of the rows. The company register is left out on purpose: in the save
    // answered Yes, the card's own save is a separate change and stands even when the copy fails.
    const auto tutto = [&] {
        std::vector<std::string> righe;
        for (auto [file, tabella] : {std::pair{"AgenzieAbituali.mdb", "AgenzieAbituali"},
                                     {"AgenzieAbituali.mdb", "Versioni_Schede"}, {"Note_Abituali.mdb", "Note_Abituali"},
                                     {"Ripristino.mdb", "Modifiche"}})
            for (const auto& riga : data.rows(file, tabella)) {
                std::string testo = tabella;
                for (const auto& [campo, valore] : riga) testo += "|" + campo + "=" + valore.AsString();
                righe.push_back(testo);
            }
        std::sort(righe.begin(), righe.end());
        return righe;
    };
    const auto prepara = [&](bool agenziaPresente) {
        for (auto [file, tabella] : {std::pair{companies::FileDitte, "DitteAbituali"},
                                     {"AgenzieAbituali.mdb", "AgenzieAbituali"}, {"AgenzieAbituali.mdb", "Versioni_Schede"},
                                     {"Note_Abituali.mdb", "Note_Abituali"}, {"Contatori.mdb", "Contatori"}})
            db::OpenDatabase(file).Execute(std::string("DELETE FROM ") + tabella);
        DittaCompleta(5, "VIAGGI SRL");
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"Ditte", 5}, {"Agenzie", 30}, {"VarBook", 1}});
        for (int n = 1; n <= 3; ++n)
            data.add("Note_Abituali.mdb", "Note_Abituali",
                     {{"NumeroHotel", 1}, {"Tipo", core::NotaDitta}, {"CodiceCliente", 5}, {"NumeroNota", n},
                      {"Urgente", 0}, {"Nota", "NOTA " + std::to_string(n)}});
        // In these rounds the agency already has the second note. The copy must end with exactly
        // three notes for it, adding the two that are lacking and not repeating this one.
        if (agenziaPresente) {
            data.add("AgenzieAbituali.mdb", "AgenzieAbituali",
                     {{"NumeroHotel", 1}, {"Codice", 12}, {"RagioneSociale", "VIAGGI SRL"}, {"Provincia", "RM"},
                      {"Indirizzo", "VIA VECCHIA 9"}});
            data.add("Note_Abituali.mdb", "Note_Abituali",
                     {{"NumeroHotel", 1}, {"Tipo", core::NotaAgenzia}, {"CodiceCliente", 12}, {"NumeroNota", 2},
                      {"Urgente", 0}, {"Nota", "NOTA 2"}});
        }
    };
    // `atteso` adds what the copy itself is expected to show.
    using Copia = std::function<void(ArchDitte&, const std::function<void()>& atteso)>;
    const std::pair<const char*, Copia> modi[] = {
        {"save answered Yes",
         [this](ArchDitte& f, const std::function<void()>& atteso) {
             Scegli(f, "VIAGGI SRL");
             ui.expectMsgBox("Si vuole aggiornare anche l'archivio Agenzie?", "Crea Agenzia", forms::vbYes,
                             forms::vbQuestion | forms::vbDefaultButton2);
             atteso();
             f.Tasto(0).click();
         }},
        {"F8",
         [](ArchDitte& f, const std::function<void()>& atteso) {
             atteso();
             f.Text1(1).pressKey(119);
         }},
    };
    const std::function<void()> niente = [] {};
    for (bool presente : {false, true})
        for (const auto& [modo, copia] : modi) {
            SCOPED_TRACE(std::string(modo) + (presente ? ", agency found" : ", agency made"));
            // The writes the copy makes, counted on a copy that succeeds.
            prepara(presente);
            // Counts how many writes belong to the card's own save, which comes before the copy. A
            // first save answered No measures it, then the data is laid out again and the count
            // restarted for the full run. If the card took 4 writes and the whole run 10, the loop
            // below would refuse writes 5 to 10. F8 saves no card, so there it stays 0.
            int dellaScheda = 0;
            {
                ArchDitte& f = Apri();
                if (std::string(modo) == "F8") {
                    db::FallisciAllaScrittura(0);
                } else {
                    // The card's own save comes first and is a change of its own.
                    Scegli(f, "VIAGGI SRL");
                    NoAgenzie();
                    db::FallisciAllaScrittura(0);
                    f.Tasto(0).click();
                    dellaScheda = db::ScrittureContate();
                    prepara(presente);
                    db::FallisciAllaScrittura(0);
                }
                copia(f, niente);
                ui.verifyAllExpectationsMet();
                f.Unload();
            }
            const int scritture = db::ScrittureContate();
            ASSERT_GT(scritture, dellaScheda + 3) << "the card, its stamp and the notes at least";
            const auto riuscita = tutto();
            EXPECT_EQ(data.count("Note_Abituali.mdb", "Note_Abituali", "Tipo = 3"), 3);
            EXPECT_EQ(data.count("AgenzieAbituali.mdb", "AgenzieAbituali", "RagioneSociale = 'VIAGGI SRL'"), 1);
            for (int k = dellaScheda + 1; k <= scritture; ++k) {
                SCOPED_TRACE("write " + std::to_string(k) + " of " + std::to_string(scritture));
                prepara(presente);
                const auto prima = tutto();
                ArchDitte& f = Apri();
                // Armed only once the window is open, so that nothing written while opening it
                // shifts the count. The number k then means the same write as in the counted run.
                db::FallisciAllaScrittura(k);
                copia(f, [&] {
                    ui.expectMsgBox(
                        forms::MatchesRegex("[\\s\\S]*Scrittura " + std::to_string(k) + " rifiutata[\\s\\S]*"),
                        "Archivio Ditte", forms::vbOK, forms::vbExclamation);
                });
                ui.verifyAllExpectationsMet();
                // The refusal is switched off before the tables are read and the copy is tried
                // again. The lock check that follows matters too: a failed copy that kept the lock
                // would block the next one.
                db::FallisciAllaScrittura(0);
                EXPECT_EQ(tutto(), prima);
                EXPECT_FALSE(core::BloccoPrenotazioniPreso());
                f.Unload();
                // Tried again, the copy is made whole.
                ArchDitte& g = Apri();
                copia(g, niente);
                ui.verifyAllExpectationsMet();
                EXPECT_EQ(data.count("Note_Abituali.mdb", "Note_Abituali", "Tipo = 3"), 3);
                EXPECT_EQ(data.count("AgenzieAbituali.mdb", "AgenzieAbituali", "RagioneSociale = 'VIAGGI SRL'"), 1);
                g.Unload();
            }
        }
}

namespace {

// "&Registra" writes the card, its stamp, its log rows, its counter and its
// special-offer link as one change: whichever write is refused, the register,
// the log and the links are as they were (the counter, shared with draws made
// without the lock, may stay raised: a gap, never a card above it), and the
// failure is said once. "&Registra" again in the same window makes the card
// whole. For a picked card changed with an offer linked, a new card whose
// code is drawn, and a code typed above the counter.
TEST_F(Archivio, ACardsSaveIsAllOrNothing) {
    // The tables that one save has to change together. The counter is not among them: it may stay
    // raised after a failure, so it is checked separately.
    const std::pair<std::string, const char*> tabelle[] = {{companies::FileDitte, "DitteAbituali"},
                                                           {companies::FileDitte, "Versioni_Schede"},
                                                           {"Storico.mdb", "Storico"},
                                                           {"RifOfferteS.mdb", "RifOfferteS"},
                                                           {"Ripristino.mdb", "Modifiche"}};
    const auto tutto = [&] {
        std::vector<std::string> righe;
        for (const auto& [file, tabella] : tabelle)
            for (const auto& riga : data.rows(file, tabella)) {
                std::string testo = tabella;
                // The column OraOp is left out of the text. Snapshots of two different saves are
                // compared at the end, and they must not differ by a value that belongs to one
                // run.
                for (const auto& [campo, valore] : riga)
                    if (campo != "OraOp") testo += "|" + campo + "=" + valore.AsString();
                righe.push_back(testo);
            }
        std::sort(righe.begin(), righe.end());
        return righe;
    };
    const auto prepara = [&] {
        for (const auto& [file, tabella] : tabelle) db::OpenDatabase(file).Execute(std::string("DELETE FROM ") + tabella);
        db::OpenDatabase("Contatori.mdb").Execute("DELETE FROM Contatori");
        db::OpenDatabase("OfferteSpeciali.mdb").Execute("DELETE FROM OfferteSpeciali");
        DittaCompleta(3, "ALTRA SPA");  // two in the list: the window opens on a new card
        DittaCompleta(5, "VIAGGI SRL");
        Contatore(5);
        data.add("OfferteSpeciali.mdb", "OfferteSpeciali", {{"NumeroHotel", 1}, {"Sigla", "EST"}, {"Descrizione", "ESTATE"}});
    };
    // Describes one kind of save. The functions scheda and chiesto are kept apart because the card
    // is prepared once, while the questions come up at each press of "&Registra" and have to be
    // queued again for the second attempt.
    struct Caso {
        const char* nome;
        const char* assistenza;
        std::function<void(ArchDitte&)> scheda;  // the card made ready to save
        std::function<void()> chiesto;           // what the save asks before it writes
        int32_t codice;                          // the card's code once stored
        const char* ragione;
    };
    const Caso casi[] = {
        {"a picked card changed, an offer linked", "",
         [this](ArchDitte& f) {
             Scegli(f, "VIAGGI SRL");
             f.Text1(2).SetText("VIA NUOVA 2");
             f.Combo1->SetListIndex(1);
         },
         [] {}, 5, "VIAGGI SRL"},
        {"a new card, its code drawn", "",
         [](ArchDitte& f) {
             f.Text1(1).SetText("NUOVA SRL");
             f.Text1(6).SetText("I");
         },
         [] {}, 6, "NUOVA SRL"},
        {"a code typed above the counter", "D",
         [](ArchDitte& f) {
             f.Text1(1).SetText("ALTA SRL");
             f.Text1(6).SetText("I");
         },
         [this] { ui.expectInputBox("Inserire il codice da assegnare alla Ditta", "Assegnazione Codice", "40"); }, 40,
         "ALTA SRL"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        core::G().CodiceAssistenza = caso.assistenza;
        // What has to hold after a save that went through: one card with its name, one stamp for
        // it, a counter not below its code, and no record of a change left in progress. A failed
        // ASSERT leaves only this lambda, so the test goes on with the checks that follow the
        // call.
        const auto salvata = [&] {
            const auto riga = data.rows(companies::FileDitte, "DitteAbituali", "Codice = ?", {caso.codice});
            ASSERT_EQ(riga.size(), 1u);
            EXPECT_EQ(riga[0].at("RagioneSociale").AsString(), caso.ragione);
            EXPECT_EQ(data.count(companies::FileDitte, "Versioni_Schede", "Codice = ?", {caso.codice}), 1);
            EXPECT_GE(Ditte(), caso.codice);
            EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
        };
        // The writes of a save that goes through, counted.
        prepara();
        int scritture = 0;
        {
            ArchDitte& f = Apri();
            caso.scheda(f);
            caso.chiesto();
            NoAgenzie();
            // Zero refuses nothing and restarts the count, so what is read after the click is the
            // number of writes made by this save alone, without those that laid out the data.
            db::FallisciAllaScrittura(0);
            f.Tasto(0).click();
            scritture = db::ScrittureContate();
            ui.verifyAllExpectationsMet();
            f.Unload();
        }
        salvata();
        const auto riuscita = tutto();
        ASSERT_GE(scritture, 3) << "the card, its stamp and its log row at least";
        for (int k = 1; k <= scritture; ++k) {
            SCOPED_TRACE("write " + std::to_string(k) + " of " + std::to_string(scritture));
            prepara();
            const auto prima = tutto();
            const long long contatore = Ditte();
            ArchDitte& f = Apri();
            caso.scheda(f);
            caso.chiesto();
            ui.expectMsgBox(forms::MatchesRegex("[\\s\\S]*Scrittura " + std::to_string(k) + " rifiutata[\\s\\S]*"),
                            "Archivio Ditte", forms::vbOK, forms::vbExclamation);
            db::FallisciAllaScrittura(k);
            f.Tasto(0).click();
            db::FallisciAllaScrittura(0);
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(tutto(), prima);
            // The counter either has not moved from 5 or has reached the card's code: 6 for the
            // drawn one, 40 for the typed one. For the picked card both values are 5. Anything
            // else would mean a counter pushed too far or lowered.
            EXPECT_TRUE(Ditte() == contatore || Ditte() == caso.codice) << Ditte();
            EXPECT_FALSE(core::BloccoPrenotazioniPreso());
            // Saved again, the card is stored whole, as the save that went through left it.
            caso.chiesto();
            NoAgenzie();
            f.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            salvata();
            // The rows must equal those of the save that met no refusal, log and link included. A
            // leftover of the first attempt, such as a second log row, would show up here.
            EXPECT_EQ(tutto(), riuscita);
            f.Unload();
        }
    }
    // The options are global, so they are cleared here: a test run later in the same process would
    // otherwise still be asked for the code at each save.
    core::G().CodiceAssistenza.clear();
}

}  // namespace
