// Field entry on the booking screen, driven as a user types: the Enter path,
// each simple field's normalising and checks, the "+" keys, leaving a field,
// the status, allotment and preparation boxes and the spin buttons.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/globals.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;
using core::G;
using forms::Control;

RIVIZIV_SERVER_TESTS("CampiPrenotazione.TypedPersonsAndPrice*:CampiPrenotazione.ARoomTypeTakesTheQuotesLine*:CampiPrenotazione.SpinButtonsCountQuantityAndPersons");

namespace {

class CampiPrenotazione : public ::testing::Test {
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
    // Line n of "Parametri.txt" set to `valore`, every other line "N".
    void Parametro(int riga, const char* valore) {
        data.writeParametri({{riga, valore}});
    }
    std::vector<std::string> Righe(const std::string& nome) {
        return files::ReadLines(nome).value_or(std::vector<std::string>{"<missing>"});
    }
    Control* Fuoco(RIVizivNDT& s) { return s.ActiveControl(); }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// Each Enter moves along the card's path; the fields whose entry belongs to
// the customer, company, agency and address steps are left out of this walk.
TEST_F(CampiPrenotazione, EnterCarriesTheUserAlongTheCard) {
    RIVizivNDT& s = Start();
    struct Passo {
        int campo;
        const char* testo;
        Control* poi;
    };
    const std::vector<Passo> passi = {
        {3, "0544 1234", &s.Text1(4)}, {4, "2", &s.Text1(5)},   {5, "", &s.Text1(6)},
        {6, "", &s.Text1(7)},          {7, "80", &s.Text1(8)},  {8, "20", &s.Text1(9)},
        {9, "18", &s.Text1(27)},       {27, "", &*s.Combo1},    {11, "via roma", &s.Text1(30)},
        {30, "italia", &s.Text1(12)},  {32, "italia", &s.Text1(25)},  {25, "", &s.Text1(34)},
        {34, "", &s.Text1(42)},        {42, "a@b.it", &s.Text1(15)},
        {21, "", &s.Text1(28)},        {28, "1", &s.Text1(22)}, {22, "100", &s.Text1(23)},
        {23, "", &s.Text1(35)},        {35, "", &s.Tasto(10)},  {26, "", &s.Text1(3)},
        {39, "", &s.Text1(40)},        {40, "", &s.Text1(41)},  {41, "nota", &s.Tasto(16)},
    };
    for (const Passo& p : passi) {
        s.Text1(p.campo).SetText(p.testo);
        s.Text1(p.campo).pressEnter();
        EXPECT_EQ(Fuoco(s), p.poi) << "Enter in Text1(" << p.campo << ") went to "
                                   << (Fuoco(s) ? Fuoco(s)->describe() : "nothing");
    }
    // Text1(30) fills an empty nation, and leaves a filled one.
    s.Text1(32).SetText("");
    s.Text1(30).SetText("francia");
    s.Text1(30).pressEnter();
    EXPECT_EQ(s.Text1(32).Text(), "FRANCIA");
    s.Text1(30).SetText("spagna");
    s.Text1(30).pressEnter();
    EXPECT_EQ(s.Text1(32).Text(), "FRANCIA");
    s.Combo1->SetText("Confermata");
    s.Combo1->pressEnter();
    EXPECT_EQ(Fuoco(s), &s.Text1(11));
    ui.verifyAllExpectationsMet();
}

TEST_F(CampiPrenotazione, WithCardAndContactShownThePathGoesThroughThem) {
    Parametro(38, "S");
    RIVizivNDT& s = Start();
    s.Combo1->SetText("Confermata");
    s.Combo1->pressEnter();
    EXPECT_EQ(Fuoco(s), &s.Text1(36));
    s.Text1(36).type("4111 visa\r");
    EXPECT_EQ(G().AltriDatiPreno.CartaCredito, "4111 VISA");
    EXPECT_EQ(Fuoco(s), &s.Text1(30));
    s.Text1(30).type("Francia\r");
    EXPECT_EQ(Fuoco(s), &s.Text1(37));
    s.Text1(37).type("sig. bianchi\r");
    EXPECT_EQ(G().AltriDatiPreno.Referente, "SIG. BIANCHI");
    EXPECT_EQ(Fuoco(s), &s.Text1(14));
    // The option date goes on to the card as well.
    s.Text1(10).type("\r");
    EXPECT_EQ(Fuoco(s), &s.Text1(36));
}

TEST_F(CampiPrenotazione, EnterNormalisesEachFieldByItsMode) {
    RIVizivNDT& s = Start();
    struct Caso {
        int campo;
        const char* scritto;
        const char* risultato;
        const char* messaggio = nullptr;
    };
    const Caso casi[] = {
        {3, "  tel dell'hotel ", "TEL DELL´HOTEL"},  // text: upper case, apostrophe to acute accent
        {23, "", " "},                               // empty text becomes a blank
        {23, "àbc", "ÀBC"},                          // accented letters too change case
        {7, " 80,5 ", "80,5"},                       // number: digits , - . only, once its check took it
        {9, "", "0"},
        {22, "1234,5", "1.234,50"},                   // amount: thousands and two decimals
        {22, "1.234,5", "1.234,50"},
        // The quote's number is left as typed; a text that is no number is refused naming it.
        {29, " x'y ", " x'y ", "Prev.: il valore deve essere un numero fra 0 e 2.147.483.647!"},
        {29, " 12 ", " 12 "},
        {38, "abc", "abc"},
    };
    for (const Caso& c : casi) {
        s.Text1(c.campo).SetText(c.scritto);
        if (c.messaggio) ui.expectMsgBox(c.messaggio, "Prenotazioni", forms::vbOK, forms::vbExclamation);
        s.Text1(c.campo).pressEnter();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(s.Text1(c.campo).Text(), c.risultato) << "Text1(" << c.campo << ") " << c.scritto;
    }
    // Enter in the fields without a step moves nothing.
    for (int i : {29, 38}) {
        s.Text1(i).focus();
        s.Text1(i).pressEnter();
        EXPECT_EQ(Fuoco(s), &s.Text1(i));
    }
}

// Persons are whole: a count with decimals, or a text that is no count, is
// refused naming the box, and the persons to place stay as they were.
TEST_F(CampiPrenotazione, PersonsOfTheBookingAreWhole) {
    RIVizivNDT& s = Start();
    for (auto [scritto, persone] :
         std::vector<std::pair<const char*, int>>{{"3", 3}, {"2,5", 3}, {"3,5", 3}, {"x", 3}, {"4", 4}}) {
        SCOPED_TRACE(scritto);
        s.Text1(4).focus();
        s.Text1(4).SetText(scritto);
        const bool intero = std::string(scritto) == "3" || std::string(scritto) == "4";
        if (!intero)
            ui.expectMsgBox("N.Prs: il valore deve essere un numero fra 0 e 999!", "Prenotazioni", forms::vbOK,
                            forms::vbExclamation);
        s.Text1(4).pressEnter();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(G().PersoneDaSistemare, persone);
        EXPECT_EQ(Fuoco(s), intero ? &s.Text1(5) : &s.Text1(4));
    }
}

TEST_F(CampiPrenotazione, ArrangementMustExistInTheHotel) {
    data.add("Arrangiamenti.mdb", "Arrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "MP"}, {"CodiceVoce", 1}});
    data.add("Arrangiamenti.mdb", "Arrangiamenti", {{"NumeroHotel", 2}, {"Sigla", "PC"}, {"CodiceVoce", 1}});
    RIVizivNDT& s = Start();
    s.Text1(5).type("mp\r");
    EXPECT_EQ(s.Text1(5).Text(), "MP");
    EXPECT_EQ(Fuoco(s), &s.Text1(6));
    for (const char* sbagliato : {"PC", "XX"}) {  // another hotel's code counts as unknown
        s.Text1(5).SetText(sbagliato);
        s.Text1(5).pressEnter();
        EXPECT_EQ(s.Text1(5).Text(), "");
        EXPECT_EQ(Fuoco(s), &s.Text1(5));
    }
}

TEST_F(CampiPrenotazione, PriceListSetsOrClearsTheLinkedOffer) {
    data.add("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", 1}, {"Sigla", "BASE"}, {"Descrizione", "Base"}});
    data.add("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", 1}, {"Sigla", "ALTA"}, {"Descrizione", "Alta"}});
    data.add("RifOfferteS.mdb", "RifOfferteS", {{"NumeroHotel", 1}, {"Tipo", 1}, {"SiglaListino", "BASE"}, {"Sigla", "DITTA"}});
    data.add("RifOfferteS.mdb", "RifOfferteS", {{"NumeroHotel", 1}, {"Tipo", 2}, {"SiglaListino", "BASE"}, {"Sigla", "P7"}});
    RIVizivNDT& s = Start();

    s.Text1(6).type("base\r");
    EXPECT_EQ(G().OffertaPrenotazione, "P7");
    EXPECT_EQ(G().OffertaCamera, "P7");
    EXPECT_EQ(Fuoco(s), &s.Text1(7));

    // A list without a linked offer empties both offers.
    s.Text1(6).SetText("alta");
    s.Text1(6).pressEnter();
    EXPECT_EQ(G().OffertaPrenotazione, "");
    EXPECT_EQ(G().OffertaCamera, "");
    EXPECT_EQ(Fuoco(s), &s.Text1(7));

    G().OffertaPrenotazione = "KEEP";
    s.Text1(6).SetText("nessuno");
    s.Text1(6).pressEnter();
    EXPECT_EQ(s.Text1(6).Text(), "");
    EXPECT_EQ(Fuoco(s), &s.Text1(6));
    EXPECT_EQ(G().OffertaPrenotazione, "KEEP");
}

TEST_F(CampiPrenotazione, OptionDateMustBeValidAndNotPast) {
    RIVizivNDT& s = Start();
    struct Caso {
        const char* scritto;
        const char* messaggio;  // nullptr: accepted
        const char* testo;
    };
    const Caso casi[] = {
        {"02/08/2024", nullptr, "02/08/2024"},  // today is accepted
        {"150924", nullptr, "15/09/2024"},      // short form completed
        {"01/08/2024", "La data deve essere superiore a quella odierna!", ""},
        {"31/02/2025", "La data deve essere inserita\r\nnel formato gg/mm/aaaa!", ""},
        {"domani", "La data deve essere inserita\r\nnel formato gg/mm/aaaa!", ""},
    };
    for (const Caso& c : casi) {
        s.Text1(10).SetText(c.scritto);
        if (c.messaggio) ui.expectMsgBox(c.messaggio, "Data errata", forms::vbOK, forms::vbExclamation);
        s.Text1(10).pressEnter();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(s.Text1(10).Text(), c.testo) << c.scritto;
        EXPECT_EQ(Fuoco(s), c.messaggio ? &s.Text1(10) : &s.Text1(11)) << c.scritto;
    }
}

TEST_F(CampiPrenotazione, NightsGiveTheDeparture) {
    RIVizivNDT& s = Start();
    s.Text1(15).SetText("30/08/2024");
    s.Text1(31).type("3\r");
    EXPECT_EQ(s.Text1(16).Text(), "02/09/2024");
    EXPECT_EQ(Fuoco(s), &s.Text1(16));
}

// Nights below nothing or beyond the box's three characters are refused and
// the departure is left as it was.
TEST_F(CampiPrenotazione, NightsOutOfTheBoxAreRefused) {
    RIVizivNDT& s = Start();
    s.Text1(15).SetText("30/08/2024");
    s.Text1(16).SetText("02/09/2024");
    for (const char* notti : {"-3", "1000", "99999999999", "2,5"}) {
        SCOPED_TRACE(notti);
        s.Text1(31).focus();
        s.Text1(31).SetText(notti);
        ui.expectMsgBox("Notti: il valore deve essere un numero fra 0 e 999!", "Prenotazioni", forms::vbOK,
                        forms::vbExclamation);
        s.Text1(31).pressEnter();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(s.Text1(16).Text(), "02/09/2024");
        EXPECT_EQ(Fuoco(s), &s.Text1(31));
    }
    s.Text1(31).SetText("999");
    s.Text1(31).pressEnter();
    EXPECT_EQ(s.Text1(16).Text(), "26/05/2027");
}

// Leaving the nights at nothing makes them one night and sends the user to the
// departure, wherever the user was going.
TEST_F(CampiPrenotazione, NightsLeftAtNothingBecomeOneNight) {
    RIVizivNDT& s = Start();
    s.Text1(15).SetText("31/12/2024");
    for (const char* notti : {"0", "", "0,0"}) {
        s.Text1(16).SetText("");
        s.Text1(31).focus();
        s.Text1(31).SetText(notti);
        s.Text1(3).focus();
        EXPECT_EQ(s.Text1(31).Text(), "1") << notti;
        EXPECT_EQ(s.Text1(16).Text(), "01/01/2025") << notti;
        EXPECT_EQ(Fuoco(s), &s.Text1(16)) << notti;
    }
    // A real number of nights is left alone, and so is a text that is no
    // number: it is never read as nothing, its check names the box.
    for (const char* notti : {"2", "abc", "0.125"}) {
        s.Text1(31).focus();
        s.Text1(31).SetText(notti);
        s.Text1(3).focus();
        EXPECT_EQ(s.Text1(31).Text(), notti);
        EXPECT_EQ(Fuoco(s), &s.Text1(3)) << notti;
    }
}

TEST_F(CampiPrenotazione, LeavingFieldsTidiesThem) {
    RIVizivNDT& s = Start();
    s.Text1(0).type("rossi d'amico ");
    s.Text1(3).focus();
    EXPECT_EQ(s.Text1(0).Text(), "ROSSI D´AMICO");
    // The first "+" of persons and customer type goes; the rest stays.
    s.Text1(34).focus();
    s.Text1(34).SetText("A+B+");
    s.Text1(3).focus();
    EXPECT_EQ(s.Text1(34).Text(), "AB+");
}

TEST_F(CampiPrenotazione, PlusInCustomerTypeHandsTheBookingToTheSegments) {
    RIVizivNDT& s = Start();
    ui.expectDialog("InsSegmenti", [](forms::Form& f) { f["T"](1).click(); });
    s.Text1(34).type("+");
    EXPECT_EQ(Righe("segmenti2.pss"), (std::vector<std::string>{"-2 ", " 0 "}));
    EXPECT_EQ(Fuoco(s), &s.Text1(42));
    // The "+" is not swallowed; leaving the field again drops it.
    EXPECT_EQ(s.Text1(34).Text(), "+");
    s.Text1(34).focus();
    s.Text1(42).focus();
    EXPECT_EQ(s.Text1(34).Text(), "");
}

TEST_F(CampiPrenotazione, CustomerTypeRequiredWithOptionEquals) {
    RIVizivNDT& s = Start();
    G().CodiceAssistenza = "A=";
    ui.expectMsgBox("La Tipologia Cliente è obbligatoria!", "Codice Mancante", forms::vbOK, forms::vbExclamation);
    s.Text1(34).type("\r");
    EXPECT_EQ(Fuoco(s), &s.Text1(34));
    ui.verifyAllExpectationsMet();
    s.Text1(34).type("bus\r");
    EXPECT_EQ(Fuoco(s), &s.Text1(42));
}

// Line 41 "S": Enter opens the segments before any check, and the check still runs.
TEST_F(CampiPrenotazione, WithLine41EnterInCustomerTypeOpensTheSegmentsFirst) {
    Parametro(41, "S");
    RIVizivNDT& s = Start();
    G().CodiceAssistenza = "=";
    ui.expectDialog("InsSegmenti", [](forms::Form& f) { f["T"](1).click(); });
    ui.expectMsgBox("La Tipologia Cliente è obbligatoria!", "Codice Mancante", forms::vbOK, forms::vbExclamation);
    s.Text1(34).type("\r");
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Righe("segmenti2.pss"), (std::vector<std::string>{"-2 ", " 0 "}));
    EXPECT_EQ(Fuoco(s), &s.Text1(42));

    // Filled, with option "=" and no booked room: the segments' focus stands.
    files::Delete("segmenti2.pss");
    ui.expectDialog("InsSegmenti", [](forms::Form& f) { f["T"](1).click(); });
    s.Text1(34).type("bus\r");
    EXPECT_TRUE(files::Exists("segmenti2.pss"));
    EXPECT_EQ(Fuoco(s), &s.Text1(42));
}

TEST_F(CampiPrenotazione, PlusInRoomPersonsHandsTheLineToTheAgeClasses) {
    RIVizivNDT& s = Start();
    s.Text1(18).SetText("12");
    s.Text1(19).SetText("DBL");
    s.Text1(20).focus();
    s.Text1(20).SetText("3");
    s.Text1(20).SetSelStart(1);
    ui.expectDialog("ARBG", [](forms::Form& f) {
        EXPECT_EQ(f["Text1"](0).Text(), "3");  // every person an adult to begin with
        f["Text1"](0).type("2\r");
        EXPECT_EQ(f["Text1"](1).Text(), "1");
        f["T"](0).click();
    });
    s.Text1(20).type("+");
    ui.verifyAllExpectationsMet();
    auto righe = data.rows("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["NumeroPrenotazione"].AsLong(), -2);
    EXPECT_EQ(righe[0]["TipoCamera"].AsString(), "DBL");
    EXPECT_EQ(righe[0]["NumeroCamera"].AsString(), "12");
    EXPECT_DOUBLE_EQ(righe[0]["Adulti"].AsDouble(), 2);
    EXPECT_DOUBLE_EQ(righe[0]["Ragazzi"].AsDouble(), 1);
    // The persons typed before the "+".
    EXPECT_EQ(Righe("paxpre2.pss"), (std::vector<std::string>{"3", "-2 ", "DBL", "12"}));
    EXPECT_EQ(Fuoco(s), &s.Text1(21));
    EXPECT_EQ(s.Text1(20).Text(), "3+");
}

// A hand-over file that cannot be written opens nothing: the window would
// read the previous hand-over, another booking's or another line's.
TEST_F(CampiPrenotazione, AHandOverThatCannotBeWrittenOpensNoWindow) {
    RIVizivNDT& s = Start();
    ASSERT_TRUE(files::MakeFolder("segmenti2.pss"));  // a folder in the file's place
    ui.expectMsgBox("Impossibile scrivere il file segmenti2.pss.", "Assegnazione Tipologia Cliente", forms::vbOK, forms::vbExclamation);
    s.Text1(34).type("+");
    ui.verifyAllExpectationsMet();

    ASSERT_TRUE(files::MakeFolder("paxpre2.pss"));
    s.Text1(19).SetText("DBL");
    s.Text1(20).focus();
    s.Text1(20).SetText("3");
    s.Text1(20).SetSelStart(1);
    ui.expectMsgBox("Impossibile scrivere il file paxpre2.pss.", "Tipo Presenze", forms::vbOK, forms::vbExclamation);
    s.Text1(20).type("+");
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("ARGB_Prenotazione.mdb", "ARGB_Prenotazione"), 0);
}

// The settings file is read when it changes, not at every use: a file left
// as it was (same file, time and size) is not read again; a new time is.
TEST_F(CampiPrenotazione, SettingsAreReadAgainWhenTheFileChanges) {
    Parametro(41, "N");
    const std::filesystem::path percorso = *files::Resolve("Parametri.txt");
    const auto ora = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(percorso, ora);  // a file written a while ago
    RIVizivNDT& s = Start();
    s.Text1(34).type("bus\r");
    EXPECT_EQ(Fuoco(s), &s.Text1(42));

    std::vector<std::string> righe = Righe("Parametri.txt");
    ASSERT_EQ(righe.at(40), "N");
    righe[40] = "S";
    {
        std::ofstream f(percorso, std::ios::binary | std::ios::trunc);
        for (const auto& r : righe) f << r << "\r\n";
    }
    std::filesystem::last_write_time(percorso, ora);
    s.Text1(34).focus();
    s.Text1(34).type("\r");
    EXPECT_EQ(Fuoco(s), &s.Text1(42)) << "the same version: line 41 still reads N";

    std::filesystem::last_write_time(percorso, ora + std::chrono::seconds(1));
    ui.expectDialog("InsSegmenti", [](forms::Form& f) { f["T"](1).click(); });
    s.Text1(34).focus();
    s.Text1(34).type("\r");
    ui.verifyAllExpectationsMet();
}

// A standard arrival hour that is no hour leaves the field empty, and the
// booking saves; the operations log names the operator normalised.
TEST_F(CampiPrenotazione, AnArrivalHourFileThatIsNoHourIsLeftOutAndTheBookingSaves) {
    data.writeText("OraArrivoStd.txt", {"99999999999"});
    data.writeText("opg2.txt", {"mario d'amico"});
    data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 41}});
    RIVizivNDT& s = Start();
    EXPECT_EQ(s.Text1(8).Text(), "");

    s.Text1(0).type("rossi");
    s.Text1(4).type("2");
    booking_screen::RigaCameraPreno camera;
    camera.Quantita = "1";
    camera.TipoCamera = "DBL";
    camera.NumeroCamera = "101";
    camera.Arrivo = "10/08/2024";
    camera.Partenza = "12/08/2024";
    camera.Persone = 2;
    camera.Arrangiamento = "BB";
    camera.Prezzo = "100";
    s.List1(2).AddItem(camera.Build());
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = 42");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0]["OraArrivo"].AsLong(), 0);
    EXPECT_EQ(s.Text1(8).Text(), "") << "the next booking starts without an hour too";
    auto log = data.rows("Storico.mdb", "Storico", "TipoOp = 'PR'");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["Operatore"].AsString(), "MARIO D´AMICO");
}

// "Ora Arrivo" and "Time Limit" take an hour of the day: anything else is
// refused in the window's own words, kept as typed for the clerk to mend, at
// Enter and, typed without Enter, at the save, which then stores nothing; the
// save stores the hour the check read.
TEST_F(CampiPrenotazione, HoursAreHoursOfTheDay) {
    RIVizivNDT& s = Start();
    struct Caso {
        int campo;
        const char* scritto;
        bool accettata;
    };
    const Caso casi[] = {
        {8, "99", false}, {8, "-1", false}, {8, "24", false}, {8, "99999999999", false}, {8, "2,5", false},
        {8, "0", true},   {8, "23", true},  {8, "", true},    {9, "-5", false},          {9, "24", false},
        {9, "18", true},  {9, "0", true},
        // Read as typed, never cleaned into an hour first.
        {8, "1e9", false}, {8, "2O", false}, {9, "0.125", false}, {9, "1.8", false},
        {8, "20,5", false}, {8, "2 1", false}, {9, "1.000", false}, {9, "08", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.campo) + " " + c.scritto);
        s.Text1(c.campo).focus();
        s.Text1(c.campo).SetText(c.scritto);
        if (!c.accettata) ui.expectMsgBox("L'ora deve essere un numero intero fra 0 e 23!", "Ora errata", forms::vbOK,
                                          forms::vbExclamation);
        s.Text1(c.campo).pressEnter();
        ui.verifyAllExpectationsMet();
        if (c.accettata)
            EXPECT_EQ(Fuoco(s), &s.Text1(c.campo == 8 ? 9 : 27));
        else {
            EXPECT_EQ(s.Text1(c.campo).Text(), c.scritto);
            EXPECT_EQ(Fuoco(s), &s.Text1(c.campo));
        }
    }

    data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 41}});
    s.Text1(0).type("rossi");
    s.Text1(4).type("2");
    booking_screen::RigaCameraPreno camera;
    camera.Quantita = "1";
    camera.TipoCamera = "DBL";
    camera.NumeroCamera = "101";
    camera.Arrivo = "10/08/2024";
    camera.Partenza = "12/08/2024";
    camera.Persone = 2;
    camera.Arrangiamento = "BB";
    camera.Prezzo = "100";
    s.List1(2).AddItem(camera.Build());
    for (auto [campo, ora] : {std::pair{8, "99"}, std::pair{9, "-5"}}) {
        SCOPED_TRACE(ora);
        s.Text1(8).SetText("20");
        s.Text1(9).SetText("");
        s.Text1(campo).SetText(ora);
        ui.expectMsgBox("L'ora deve essere un numero intero fra 0 e 23!", "Ora errata", forms::vbOK,
                        forms::vbExclamation);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Fuoco(s), &s.Text1(campo));
        EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1"), 0);
    }
    s.Text1(9).SetText("08");
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0]["OraArrivo"].AsLong(), 20);
    EXPECT_EQ(testata[0]["TimeLimit"].AsLong(), 8);
}

// Every box of the card for a count or an amount reads the text as typed,
// before anything cleans it: a point only between thousands, no letter, no
// sign, no third decimal, nothing beyond what the box holds. Refused at
// Enter naming the box, the text left as typed for the clerk to mend.
TEST_F(CampiPrenotazione, TypedCountsAndAmountsAreReadAsTypedInEveryBox) {
    RIVizivNDT& s = Start();
    s.Text1(15).SetText("30/08/2024");
    const std::string punto = " (il punto separa solo le migliaia, i decimali vanno dopo la virgola)";
    struct Casella {
        int campo;
        const char* nome;
        bool importo;
    };
    const Casella caselle[] = {{4, "N.Prs", false}, {7, "Prezzo", true},  {17, "Qnt", false}, {20, "Pers", false},
                               {28, "Pacc", false}, {22, "Prezzo", true}, {31, "Notti", false}};
    struct Scritto {
        const char* testo;
        bool puntoFuoriPosto;
        const char* importoMostrato;  // what an amount box shows once it takes it; null: refused there too
    };
    const Scritto scritti[] = {
        {"0.125", true, nullptr},         {"12.345", false, "12.345"}, {"1.234.567,50", false, nullptr},
        {"-5", false, nullptr},           {"99999999999", false, nullptr}, {"3,125", false, nullptr},
        {"1e9", false, nullptr},          {"1 5", false, nullptr},      {"1.2.3", true, nullptr},
    };
    for (const Casella& c : caselle) {
        for (const Scritto& w : scritti) {
            SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(c.campo) + " " + w.testo);
            s.Text1(c.campo).focus();
            s.Text1(c.campo).SetText(w.testo);
            const bool presa = c.importo && w.importoMostrato;
            if (!presa) {
                const std::string limiti = c.importo ? "0,00 e 99.999,99" : "0 e 999";
                ui.expectMsgBox(std::string(c.nome) + ": il valore deve essere un numero fra " + limiti +
                                    (w.puntoFuoriPosto ? punto : "") + "!",
                                "Prenotazioni", forms::vbOK, forms::vbExclamation);
            }
            s.Text1(c.campo).pressEnter();
            ui.verifyAllExpectationsMet();
            if (presa) {
                EXPECT_NE(Fuoco(s), &s.Text1(c.campo));
                EXPECT_EQ(s.Text1(c.campo).Text(), c.campo == 22 ? "12.345,00" : w.importoMostrato);
            } else {
                EXPECT_EQ(Fuoco(s), &s.Text1(c.campo));
                EXPECT_EQ(s.Text1(c.campo).Text(), w.testo);
            }
        }
    }
}

// Typed without Enter, the persons and the booking's price are checked at
// the save as Enter checks them: refused, nothing is stored; taken, the
// price is stored as the number shown.
TEST_F(CampiPrenotazione, TypedPersonsAndPriceAreCheckedAtTheSave) {
    RIVizivNDT& s = Start();
    data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 41}});
    s.Text1(0).type("rossi");
    booking_screen::RigaCameraPreno camera;
    camera.Quantita = "1";
    camera.TipoCamera = "DBL";
    camera.NumeroCamera = "101";
    camera.Arrivo = "10/08/2024";
    camera.Partenza = "12/08/2024";
    camera.Persone = 2;
    camera.Arrangiamento = "BB";
    camera.Prezzo = "100";
    s.List1(2).AddItem(camera.Build());
    const std::string punto = " (il punto separa solo le migliaia, i decimali vanno dopo la virgola)";
    struct Caso {
        int campo;
        const char* scritto;
        std::string messaggio;
    };
    const Caso casi[] = {
        {4, "2.0", "N.Prs: il valore deve essere un numero fra 0 e 999" + punto + "!"},
        {4, "2O", "N.Prs: il valore deve essere un numero fra 0 e 999!"},
        {7, "0.125", "Prezzo: il valore deve essere un numero fra 0,00 e 99.999,99" + punto + "!"},
        {7, "1e9", "Prezzo: il valore deve essere un numero fra 0,00 e 99.999,99!"},
        {7, "-5", "Prezzo: il valore deve essere un numero fra 0,00 e 99.999,99!"},
        {7, "3,125", "Prezzo: il valore deve essere un numero fra 0,00 e 99.999,99!"},
        // The quote's number is a code typed to link a quote: "2O" links no quote 2.
        {29, "2O", "Prev.: il valore deve essere un numero fra 0 e 2.147.483.647!"},
        {29, "2,5", "Prev.: il valore deve essere un numero fra 0 e 2.147.483.647!"},
        {29, "-2", "Prev.: il valore deve essere un numero fra 0 e 2.147.483.647!"},
        {29, "0.2", "Prev.: il valore deve essere un numero fra 0 e 2.147.483.647" + punto + "!"},
        {29, "1e2", "Prev.: il valore deve essere un numero fra 0 e 2.147.483.647!"},
        {29, "0.125", "Prev.: il valore deve essere un numero fra 0 e 2.147.483.647" + punto + "!"},
    };
    // The quotes a refused number's digits, cleaned, would name: none of them
    // is compared with the booking before the save names the box.
    for (int preventivo : {2, 3, 12, 125})
        data.add("Preventivi.mdb", "Preventivi",
                 {{"NumeroHotel", 1}, {"Progressivo", preventivo}, {"TipoCamera", "DBL"}, {"Importo", "999"}});
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.campo) + " " + c.scritto);
        s.Text1(4).SetText("2");
        s.Text1(7).SetText("");
        s.Text1(29).SetText("0");
        s.Text1(c.campo).SetText(c.scritto);
        if (c.campo == 29) {  // Enter refuses it the same way
            s.Text1(29).focus();
            ui.expectMsgBox(c.messaggio, "Prenotazioni", forms::vbOK, forms::vbExclamation);
            s.Text1(29).pressEnter();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(Fuoco(s), &s.Text1(29));
        }
        ui.expectMsgBox(c.messaggio, "Prenotazioni", forms::vbOK, forms::vbExclamation);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Fuoco(s), &s.Text1(c.campo));
        EXPECT_EQ(s.Text1(c.campo).Text(), c.scritto);
        EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1"), 0);
    }
    s.Text1(4).SetText("2");
    s.Text1(7).SetText("12.345");
    s.Text1(29).SetText("0");
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 42");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0]["Prezzo"].AsCurrency(), text::Currency(12345));
    EXPECT_EQ(testata[0]["NumeroPersone"].AsLong(), 2);
}

class Voucher : public CampiPrenotazione {
protected:
    void Prenotazione(int numero, const char* cliente) {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", numero}, {"NomeCliente", cliente},
                  {"Ditta", "ACME"}, {"Agenzia", "VIAGGI"}, {"NVoucher", "V1"}, {"TipoPrenotazione", "C"}});
    }
    RIVizivNDT& Scrivi() {
        RIVizivNDT& s = Start();
        s.Text1(1).SetText("ACME ");
        s.Text1(2).SetText("VIAGGI");
        s.Text1(26).SetText("v1");
        return s;
    }
};

TEST_F(Voucher, AnUnusedVoucherGoesOn) {
    Prenotazione(7, "ROSSI");
    RIVizivNDT& s = Start();
    s.Text1(1).SetText("ALTRA");
    s.Text1(2).SetText("VIAGGI");
    s.Text1(26).type("V1\r");
    EXPECT_EQ(Fuoco(s), &s.Text1(3));
}

TEST_F(Voucher, YesKeepsTheBookingBeingTyped) {
    Prenotazione(7, "ROSSI");
    RIVizivNDT& s = Scrivi();
    s.Text1(0).SetText("VERDI");
    ui.expectMsgBox("Una prenotazione con questo N.Voucher è già stata inserita!\r\nContinuo?",
                    "Controllo numero voucher", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    s.Text1(26).pressEnter();
    EXPECT_EQ(Fuoco(s), &s.Text1(3));
    EXPECT_EQ(s.Text1(0).Text(), "VERDI");
    EXPECT_EQ(G().NumeroPrenotazione, -2);
}

TEST_F(Voucher, NoLoadsTheOtherBooking) {
    Prenotazione(7, "ROSSI");
    RIVizivNDT& s = Scrivi();
    s.Text1(0).SetText("VERDI");
    ui.expectMsgBox(forms::StartsWith("Una prenotazione con questo N.Voucher"), "Controllo numero voucher",
                    forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    s.Text1(26).pressEnter();
    EXPECT_EQ(G().NumeroPrenotazione, 7);
    EXPECT_EQ(s.PrenotazioneCaricata, 1);
    EXPECT_EQ(s.Text1(0).Text(), "ROSSI");
}

// Only the first row found counts: the booking on the screen hides a later one.
TEST_F(Voucher, TheFirstRowBeingThisBookingGivesNoWarning) {
    Prenotazione(7, "ROSSI");
    Prenotazione(8, "BIANCHI");
    RIVizivNDT& s = Scrivi();
    G().NumeroPrenotazione = 7;
    s.Text1(26).pressEnter();
    EXPECT_EQ(Fuoco(s), &s.Text1(3));
}

TEST_F(CampiPrenotazione, NotesPanelDateAndRoom) {
    data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "12"}, {"TipoCamera", "DBL"}});
    data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 2}, {"NumeroCamera", "14"}, {"TipoCamera", "DBL"}});
    RIVizivNDT& s = Start();
    s.Text1(39).type("010924\r");
    EXPECT_EQ(s.Text1(39).Text(), "01/09/2024");
    EXPECT_EQ(Fuoco(s), &s.Text1(40));
    s.Text1(39).SetText("32/09/2024");  // refused without a message
    s.Text1(39).pressEnter();
    EXPECT_EQ(s.Text1(39).Text(), "");
    EXPECT_EQ(Fuoco(s), &s.Text1(39));

    s.Text1(40).SetText("14");  // another hotel's room
    s.Text1(40).pressEnter();
    EXPECT_EQ(s.Text1(40).Text(), "");
    EXPECT_EQ(Fuoco(s), &s.Text1(40));
    s.Text1(40).type("12\r");
    EXPECT_EQ(Fuoco(s), &s.Text1(41));
    s.Text1(41).type("nota dell'ospite\r");
    EXPECT_EQ(s.Text1(41).Text(), "NOTA DELL´OSPITE");
}

TEST_F(CampiPrenotazione, RoomTypeFirstBookedMustBeAHotelsType) {
    data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "12"}, {"TipoCamera", "DBL"}});
    data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 2}, {"NumeroCamera", "20"}, {"TipoCamera", "SUI"}});
    RIVizivNDT& s = Start();
    s.Text1(43).type("dbl\r");
    EXPECT_EQ(s.Text1(43).Text(), "DBL");
    EXPECT_EQ(Fuoco(s), &s.Text1(43));
    for (const char* t : {"SUI", ""}) {
        s.Text1(43).SetText(t);
        s.Text1(43).pressEnter();
        EXPECT_EQ(s.Text1(43).Text(), "") << t;
        EXPECT_EQ(Fuoco(s), &s.Text1(43)) << t;
    }
}

// A room type takes persons, board and price from the quote typed in "Prev."
// only by its number as typed: a text the box's check refuses is said naming
// the box, and no quote its digits would clean into (125) fills the line.
TEST_F(CampiPrenotazione, ARoomTypeTakesTheQuotesLineOnlyByItsNumberAsTyped) {
    data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "12"}, {"TipoCamera", "DBL"}});
    for (const auto& [preventivo, persone, arrangiamento, importo] :
         std::vector<std::tuple<int, const char*, const char*, const char*>>{{125, "3", "HB", "80"},
                                                                             {7, "2", "BB", "70"}})
        data.add("Preventivi.mdb", "Preventivi",
                 {{"NumeroHotel", 1}, {"Progressivo", preventivo}, {"TipoCamera", "DBL"}, {"NumeroPersone", persone},
                  {"Arrangiamento", arrangiamento}, {"Importo", importo}});
    RIVizivNDT& s = Start();
    const std::string punto = " (il punto separa solo le migliaia, i decimali vanno dopo la virgola)";
    const std::string prima[] = {s.Text1(20).Text(), s.Text1(21).Text(), s.Text1(22).Text()};
    for (const char* scritto : {"0.125", "1.2.5", "12.5", "1 25", "125abc"}) {
        SCOPED_TRACE(scritto);
        s.Text1(29).SetText(scritto);
        s.Text1(19).focus();
        s.Text1(19).SetText("DBL");
        ui.expectMsgBox(std::string("Prev.: il valore deve essere un numero fra 0 e 2.147.483.647") +
                            (std::string(scritto).find('.') != std::string::npos ? punto : "") + "!",
                        "Prenotazioni", forms::vbOK, forms::vbExclamation);
        s.Text1(19).pressEnter();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Fuoco(s), &s.Text1(29));
        EXPECT_EQ(s.Text1(29).Text(), scritto);
        EXPECT_EQ(s.Text1(20).Text(), prima[0]);
        EXPECT_EQ(s.Text1(21).Text(), prima[1]);
        EXPECT_EQ(s.Text1(22).Text(), prima[2]);
    }
    s.Text1(29).SetText("7");
    s.Text1(19).focus();
    s.Text1(19).SetText("DBL");
    s.Text1(19).pressEnter();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.Text1(20).Text(), "2");
    EXPECT_EQ(s.Text1(21).Text(), "BB");
    EXPECT_EQ(s.Text1(22).Text(), "70");
    EXPECT_EQ(Fuoco(s), &s.Text1(20));
}

// ---- Combos and spin buttons ---------------------------------------------------

TEST_F(CampiPrenotazione, StatusBoxEnterFollowsTheStatus) {
    RIVizivNDT& s = Start();
    struct Caso {
        const char* stato;
        int campo;
    };
    for (const Caso& c : {Caso{"Opzionata", 10}, Caso{"Da Allotment", 10}, Caso{"Confermata", 11},
                          Caso{"opzionata", 11}, Caso{"Opzionata ", 11}}) {
        s.Combo1->SetText(c.stato);
        s.Combo1->pressEnter();
        EXPECT_EQ(Fuoco(s), &s.Text1(c.campo)) << c.stato;
    }
    // Other keys move nothing.
    s.Combo1->SetText("Opzionata");
    s.Combo1->pressKey(forms::vbKeyA);
    EXPECT_EQ(Fuoco(s), &*s.Combo1);
}

TEST_F(CampiPrenotazione, AllotmentBoxEnterGoesToPersons) {
    RIVizivNDT& s = Start();
    s.Combo2->SetEnabled(true);
    s.Combo2->pressKey(forms::vbKeyA);
    EXPECT_EQ(Fuoco(s), &*s.Combo2);
    s.Combo2->pressEnter();
    EXPECT_EQ(Fuoco(s), &s.Text1(20));
}

TEST_F(CampiPrenotazione, PreparationBoxShowsTheDescriptionOfThisHotel) {
    data.add("PrepaCam.mdb", "PrepaCam", {{"NumeroHotel", 1}, {"Sigla", "CUL"}, {"Descrizione", "Culla"}});
    data.add("PrepaCam.mdb", "PrepaCam", {{"NumeroHotel", 1}, {"Sigla", "LS"}, {"Descrizione", "Letto singolo"}});
    data.add("PrepaCam.mdb", "PrepaCam", {{"NumeroHotel", 2}, {"Sigla", "FIO"}, {"Descrizione", "Fiori"}});
    RIVizivNDT& s = Start();
    Control& box = s.Combo7(0);
    auto scegli = [&](const std::string& sigla) {
        for (int i = 0; i < box.ListCount(); ++i)
            if (box.List(i) == sigla) {
                box.SetListIndex(-1);
                box.select(i);
                return;
            }
        box.AddItem(sigla);
        box.select(box.NewIndex());
    };
    scegli("LS");
    EXPECT_EQ(s.Text1(38).Text(), "Letto singolo");
    scegli("CUL");
    EXPECT_EQ(s.Text1(38).Text(), "Culla");
    scegli("FIO");  // another hotel's code
    EXPECT_EQ(s.Text1(38).Text(), " ");
    scegli(" ");
    EXPECT_EQ(s.Text1(38).Text(), " ");
}

// The arrows step the count as Enter reads it: a text the check refuses is
// named and left as typed, never cleaned into a count.
TEST_F(CampiPrenotazione, SpinButtonsCountQuantityAndPersons) {
    RIVizivNDT& s = Start();
    const std::string qnt = "Qnt: il valore deve essere un numero fra 0 e 999!",
                      pers = "Pers: il valore deve essere un numero fra 0 e 999!",
                      persPunto = "Pers: il valore deve essere un numero fra 0 e 999 (il punto separa solo le "
                                  "migliaia, i decimali vanno dopo la virgola)!";
    struct Caso {
        int spin;
        bool su;
        const char* prima;
        const char* dopo;
        const std::string* messaggio;
    };
    const Caso casi[] = {
        {0, false, "1", "0", nullptr},   {0, false, "0", "0", nullptr},  {0, false, "", "", nullptr},
        {0, true, "", "1", nullptr},     {1, true, "99", "100", nullptr}, {1, true, " 2 ", "3", nullptr},
        {1, false, " 3 persone", " 3 persone", &pers}, {1, false, "-2", "-2", &pers}, {1, true, "abc", "abc", &pers},
        {1, true, "2O", "2O", &pers},    {1, true, "2,5", "2,5", &pers}, {1, true, "0.125", "0.125", &persPunto},
        {1, true, "1e2", "1e2", &pers},  {0, true, "1 5", "1 5", &qnt},  {0, false, "12.345", "12.345", &qnt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.spin) + (c.su ? " up " : " down ") + c.prima);
        Control& campo = s.Text1(c.spin == 0 ? 17 : 20);
        campo.SetText(c.prima);
        if (c.messaggio) ui.expectMsgBox(*c.messaggio, "Prenotazioni", forms::vbOK, forms::vbExclamation);
        if (c.su)
            s.Sp1(c.spin).spinUp();
        else
            s.Sp1(c.spin).spinDown();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(campo.Text(), c.dopo);
        if (c.messaggio) { EXPECT_EQ(s.ActiveControl(), &campo); }
    }
}

}  // namespace
