// The folders a start takes as they are and completes: an empty one (the
// first run), a new hotel's holding only what the suite's other programs
// wrote, a first run cut short after any of its files, two workstations
// starting together on an empty folder. Beside them, in the damaged-files
// table (demo_archivi_danneggiati_tests.cpp), the folders that would hide
// stored bookings.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/righe_prenotazione.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "customers/aperture.h"
#include "customers/PasswdPrivacy.h"
#include "customers/privacy.h"
#include "tools/albergo_proprio.h"
#include "tools/demo_fixture.h"

#include "testsupport/server_tests.h"

// The first run makes the files where the data are: on the server as in a folder.
RIVIZIV_SERVER_TESTS("PrimoAvvio.*");

namespace {

using namespace demo_prova;

// The program started on the current folder by workstation `postazione`,
// every box unexpected; whether it went on.
bool Avvia(forms::HeadlessDriver& ui, int postazione = 1) {
    forms::App().DestroyForms();
    core::ResetGlobals();
    db::CloseAll();
    files::SetWorkstation({postazione, 0, ""});
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    const bool avviato = !s.WasUnloaded();
    forms::App().DestroyForms();
    db::CloseAll();
    core::ResetGlobals();
    return avviato;
}

// Every file the program keeps is there, and none a folder may lack or
// that another program keeps was made.
void OgniFileDelProgramma() {
    for (const std::string& f : db::DeclaredFiles())
        EXPECT_EQ(db::FileExists(f), !db::IsReadOnlyFile(f) && !db::IsOptionalFile(f)) << f;
}

// An empty data folder is the first run: the start goes on as ever, without
// a box, and makes every file the program keeps, so that the next start
// finds a folder it takes; none that a folder may lack, or that another
// program keeps, is made.
TEST(PrimoAvvio, AnEmptyFolderStartsAndGetsEveryFileTheProgramKeeps) {
    TestDataFolder data{TestDataFolder::Vuota{}};
    forms::HeadlessDriver ui;
    for (const int avvio : {1, 2}) {
        SCOPED_TRACE(avvio == 1 ? "first run" : "next start");
        EXPECT_TRUE(Avvia(ui));
        OgniFileDelProgramma();
    }
}

// A new hotel: the suite's other programs wrote their registers first (the
// hotels, room types and numbers, arrangements, calendars, offers, invoice
// items, price lists, departments, due dates, customer types, the company),
// perhaps a few codes and the counters, and no booking; or a workstation's
// unsaved card left its persons by age under its working number. The start
// makes the program's other files empty, says nothing, and keeps every row
// it found.
TEST(PrimoAvvio, AFolderWithoutStoredBookingsGetsTheProgramsOtherFilesAndKeepsItsRows) {
    const std::vector<std::string> registri{
        "AnagraficaHotels.mdb", "TipiCamere.mdb", "NumeriCamere.mdb", "Arrangiamenti.mdb", "Calendari.mdb",
        "OfferteSpeciali.mdb",  "VociFattura.mdb", "Tariffari.mdb",    "Reparti.mdb",       "Scadenze.mdb",
        "TipiClienti.mdb",      "Ditta_Intestataria.mdb"};
    enum class Caso { Registri, CodiciEContatori, NumeroDiLavoro };
    for (const Caso caso : {Caso::Registri, Caso::CodiciEContatori, Caso::NumeroDiLavoro}) {
        SCOPED_TRACE(caso == Caso::Registri           ? "the other programs' registers alone"
                     : caso == Caso::CodiciEContatori ? "with codes and a counter"
                                                      : "with a working number's persons by age");
        TestDataFolder data{TestDataFolder::Vuota{}};
        forms::HeadlessDriver ui;
        for (const std::string& f : registri) db::OpenDatabase(f);
        data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", 1}, {"RagioneSociale", "HOTEL NUOVO"}});
        if (caso == Caso::CodiciEContatori) {
            data.add("ModoPagamento.mdb", "ModoPagamento", {{"NumeroHotel", 1}, {"Sigla", "CC"}, {"Descrizione", "CARTA"}});
            data.add("PrepaCam.mdb", "PrepaCam", {{"NumeroHotel", 1}, {"Sigla", "CULLA"}, {"Descrizione", "CULLA"}});
            data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 0}, {"Clienti", 7}});
        }
        if (caso == Caso::NumeroDiLavoro)
            data.add("ARGB_Prenotazione.mdb", "ARGB_Prenotazione",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", -2}, {"TipoCamera", "DBL"}, {"Adulti", 2.0}});
        db::CloseAll();
        for (const int avvio : {1, 2}) {
            SCOPED_TRACE(avvio == 1 ? "first start" : "next start");
            EXPECT_TRUE(Avvia(ui));
            OgniFileDelProgramma();
            EXPECT_EQ(data.count("AnagraficaHotels.mdb", "AnagraficaHotels", "RagioneSociale = 'HOTEL NUOVO'"), 1);
            if (caso == Caso::CodiciEContatori) {
                EXPECT_EQ(data.count("ModoPagamento.mdb", "ModoPagamento"), 1);
                EXPECT_EQ(data.count("PrepaCam.mdb", "PrepaCam"), 1);
                EXPECT_EQ(data.count("Contatori.mdb", "Contatori", "NumeroHotel = 1 and Clienti = 7"), 1);
            }
            db::CloseAll();
        }
    }
}

// A first run cut short after any of its files (in the order it makes
// them), or inside the making of one, which SQLite had created without
// writing its first page: the next start makes the others, makes that one
// again, and says nothing.
TEST(PrimoAvvio, AFirstRunCutAfterAnyOfItsFilesIsCompletedByTheNextStart) {
    const std::vector<std::string> propri = db::OwnFiles();
    ASSERT_GT(propri.size(), 30u);
    struct Taglio {
        size_t fatti;
        std::string senzaByte;  // the file being made when the run was cut ("" none)
    };
    std::vector<Taglio> tagli;
    for (size_t fatti = 1; fatti < propri.size(); ++fatti) tagli.push_back({fatti, ""});
    // Files of a booking's own rows (the header, the rooms) and of the
    // registers. On the server a file is made in one transaction: none is
    // left half-made.
    if (TestServerBackend().empty()) {
        for (const std::string f : {"Scheda_Prenotazione.mdb", "Camere_Prenotazione.mdb", "Contatori.mdb",
                                    "ModoPagamento.mdb", "Storico.mdb"}) {
            const auto dove = std::find_if(propri.begin(), propri.end(),
                                           [&](const std::string& p) { return text::EqualsNoCase(p, f); });
            ASSERT_NE(dove, propri.end()) << f;
            tagli.push_back({static_cast<size_t>(dove - propri.begin()), f});
        }
    }
    forms::HeadlessDriver ui;
    for (const Taglio& t : tagli) {
        SCOPED_TRACE(t.senzaByte.empty()
                         ? "cut after " + propri[t.fatti - 1] + " (" + std::to_string(t.fatti) + " files made)"
                         : "cut inside " + t.senzaByte + " (" + std::to_string(t.fatti) + " files made)");
        TestDataFolder data{TestDataFolder::Vuota{}};
        for (size_t i = 0; i < t.fatti; ++i) db::OpenDatabase(propri[i]);
        db::CloseAll();
        if (!t.senzaByte.empty()) std::ofstream(data.path() / t.senzaByte, std::ios::binary);
        // The file made again is a whole one: the start after opens it too.
        for (int avvio = 1; avvio <= (t.senzaByte.empty() ? 1 : 2); ++avvio) {
            SCOPED_TRACE(avvio == 1 ? "next start" : "the start after");
            EXPECT_TRUE(Avvia(ui));
            OgniFileDelProgramma();
        }
    }
}

// Two workstations started at the same moment on an empty folder, as two
// programs: each meets the other's first run half-way, and both start.
TEST(PrimoAvvio, TwoWorkstationsStartingTogetherOnAnEmptyFolderBothStart) {
    forms::HeadlessDriver ui;
    for (int giro = 0; giro < 3; ++giro) {
        SCOPED_TRACE("round " + std::to_string(giro + 1));
        TestDataFolder data{TestDataFolder::Vuota{}};
        core::ResetGlobals();
        const bool entrambe = InChildren(2, [&](int i) {
            if (!Avvia(ui, i + 1) || ::testing::Test::HasFailure()) throw std::runtime_error("not started");
        });
        EXPECT_TRUE(entrambe) << "a workstation was refused, or shown a box";
        OgniFileDelProgramma();
        EXPECT_TRUE(Avvia(ui, 3));
    }
}

// Every file of a booking's own rows is one the program keeps: the start
// holds them to what the other files show was stored.
TEST(PrimoAvvio, EveryFileOfABookingsRowsIsOneTheProgramKeeps) {
    const std::vector<std::string> propri = db::OwnFiles();
    for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
        EXPECT_TRUE(std::any_of(propri.begin(), propri.end(), [&](const std::string& f) { return text::EqualsNoCase(f, t.file); }))
            << t.file;
}

}  // namespace

namespace {

// The answers make-demo-data --senza-prenotazioni is given for a hotel of
// its own: name, two operators (code and name), then the privacy password
// twice; a few mistyped first, asked again.
const char* const RisposteAlbergo =
    "\n"                       // no name: asked again
    "Albergo l'Ancora\n"
    "lucia\nLucia Verdi\n"
    "lucia\n"                  // the same code again: asked again
    "anna!\n"                  // not letters and digits: asked again
    "paolo\nPaolo Neri\n"
    "\n"
    "ancora 7\nancora 8\n"    // not the same twice: asked again
    " Ancora 7 \nANCORA 7\n";

demo::AlbergoProprio AlbergoDalleRisposte() {
    std::istringstream in(RisposteAlbergo);
    std::ostringstream out;
    const auto a = demo::ChiediAlbergoProprio(in, out);
    if (!a) throw std::runtime_error("answers ended early: " + out.str());
    return *a;
}

}  // namespace

// A hotel of its own, as the README sets it up, to its first stored booking.
// On an empty folder no register of the suite's other programs is there: no
// option asks for an operator's code (the save records the workstation's
// default operator, the first line of "opgN.txt" or "Password disabilitata"),
// and with no room registered the card keeps no room type. A folder made by
// "make-demo-data --senza-prenotazioni" has the demo's rooms and lists and
// the hotel's own operators: the save asks the code, and the line is priced
// from the list.
TEST(PrimoAvvio, ANewHotelsFirstBookingIsSavedOnAFreshFolder) {
    struct Caso {
        const char* nome;
        bool registri;      // the folder made by make-demo-data --senza-prenotazioni
        const char* opg;    // the first line of opg1.txt, or none
        const char* operatore;
        const char* tipo;   // the room type stored
    };
    for (const Caso& c : {Caso{"empty folder", false, nullptr, "Password disabilitata", ""},
                          Caso{"empty folder, a default operator", false, "LUCIA", "LUCIA", ""},
                          Caso{"a hotel's own folder", true, nullptr, "LUCIA VERDI", "DBL"}}) {
        SCOPED_TRACE(c.nome);
        TestDataFolder data{TestDataFolder::Vuota{}};
        if (c.registri) demo::CreaAlbergoProprio(AlbergoDalleRisposte());
        if (c.opg) files::WriteLines("opg1.txt", {c.opg});
        db::CloseAll();
        forms::HeadlessDriver ui;
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        RIVizivNDT& s = ui.start<RIVizivNDT>();
        ui.verifyAllExpectationsMet();
        const auto invio = [&](forms::Control& campo, const std::string& testo) {
            SCOPED_TRACE(campo.describe());
            campo.SetText("");
            campo.type(testo);
            campo.pressEnter();
            ui.verifyAllExpectationsMet();
        };
        const sys_days arrivo = Bassa(45, 3);
        invio(s.Text1(0), "rossi mario");
        invio(s.Text1(4), "2");
        if (c.registri) invio(s.Text1(27), demo::Calendario);
        s.Text1(15).click();
        invio(s.Text1(15), demo::Ggmmaaaa(arrivo));
        invio(s.Text1(31), "3");
        EXPECT_EQ(s.Text1(16).Text(), demo::Ggmmaaaa(arrivo + days{3}));
        invio(s.Text1(16), demo::Ggmmaaaa(arrivo + days{3}));
        invio(s.Text1(17), "1");
        invio(s.Text1(18), "");
        invio(s.Text1(19), "DBL");
        EXPECT_EQ(text::Trim(s.Text1(19).Text()), c.tipo);
        invio(s.Text1(20), "2");
        if (c.registri) {
            invio(s.Text1(21), "BB");
            invio(s.Text1(28), "");
        }
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(s.List1(2).ListCount(), 1);
        if (c.registri)
            ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("lucia\r"); });
        ui.expectMsgBox("Numero assegnato : 1", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(s.Text1(0).Text(), "") << "the card is emptied for the next booking";

        auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 1");
        ASSERT_EQ(testata.size(), 1u);
        EXPECT_EQ(testata[0]["NomeCliente"].AsString(), "ROSSI MARIO");
        auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 1");
        ASSERT_EQ(camere.size(), 1u);
        EXPECT_EQ(text::Trim(camere[0]["TipoCamera"].AsString()), c.tipo);
        EXPECT_EQ(camere[0]["DataArrivo"].AsString(), demo::Aaaammgg(arrivo));
        if (c.registri) {
            EXPECT_EQ(testata[0]["Prezzo"].AsCurrency(), text::Currency(3 * demo::PrezzoNotte("BASSA", "BB")));
        }
        auto storia = data.rows("Storico1.mdb", "Storico", "NumeroPrenotazione = 1");
        ASSERT_EQ(storia.size(), 1u);
        EXPECT_EQ(text::Trim(storia[0]["Operatore"].AsString()), text::UCase(c.operatore));
        forms::App().DestroyForms();
        db::CloseAll();
        core::ResetGlobals();
    }
}

namespace {

// A hotel's own folder holds that hotel's name, operators and privacy
// password as its owner gave them, over the demo's rooms and lists: no
// operator, password, customer, company, agency or second hotel of the
// demo, and nothing that names the demo's hotel.
TEST(PrimoAvvio, AHotelsOwnFolderHoldsNothingOfTheDemosRegisters) {
    TestDataFolder data{TestDataFolder::Vuota{}};
    // The dialogue: each answer checked as the program will use it.
    std::istringstream in(RisposteAlbergo);
    std::ostringstream out;
    std::vector<bool> nascosto;
    const auto albergo = demo::ChiediAlbergoProprio(in, out, [&](bool si) { nascosto.push_back(si); });
    ASSERT_TRUE(albergo) << out.str();
    EXPECT_EQ(albergo->nome, "ALBERGO L´ANCORA");
    ASSERT_EQ(albergo->operatori.size(), 2u);
    EXPECT_EQ(albergo->operatori[0].codice, "LUCIA");
    EXPECT_EQ(albergo->operatori[0].nome, "LUCIA VERDI");
    EXPECT_EQ(albergo->operatori[1].codice, "PAOLO");
    EXPECT_EQ(nascosto, (std::vector<bool>{true, false, true, false})) << "the password is typed unseen";
    for (const char* detto : {"Il nome dell'albergo non può essere vuoto.", "il codice è già di un altro operatore",
                              "il codice ha solo lettere", "Le due password non coincidono."})
        EXPECT_NE(out.str().find(text::ToUtf8(detto)), std::string::npos) << detto;
    for (const char* password : {"ANCORA 7", "ancora 7", "Ancora 7"})
        EXPECT_EQ(out.str().find(password), std::string::npos) << "the password is never written out";
    // Input that ends before the password makes nothing.
    for (std::string tronco : {"", "Albergo\n", "Albergo\nlucia\nLucia\n\n"}) {
        std::istringstream breve(tronco);
        std::ostringstream o;
        EXPECT_FALSE(demo::ChiediAlbergoProprio(breve, o)) << tronco;
    }

    demo::CreaAlbergoProprio(*albergo);
    db::CloseAll();
    const auto hotels = data.rows("AnagraficaHotels.mdb", "AnagraficaHotels");
    ASSERT_EQ(hotels.size(), 1u);
    EXPECT_EQ(hotels[0].at("RagioneSociale").AsString(), "ALBERGO L´ANCORA");
    std::vector<std::string> operatori;
    for (auto& r : data.rows("CodiciVari.mdb", "CodiciVari", "Tipo = 7"))
        operatori.push_back(r.at("NumeroHotel").AsString() + "/" + r.at("Sigla").AsString() + "/" +
                            r.at("Descrizione").AsString());
    EXPECT_EQ(operatori, (std::vector<std::string>{"1/LUCIA/LUCIA VERDI", "1/PAOLO/PAOLO NERI"}));
    for (const auto& [file, tabella] : {std::pair{"ClientiAbituali.mdb", "ClientiAbituali"},
                                        {"DitteAbituali.mdb", "DitteAbituali"},
                                        {"AgenzieAbituali.mdb", "AgenzieAbituali"}})
        EXPECT_EQ(data.count(file, tabella), 0) << tabella;
    EXPECT_EQ(data.count("Colori.mdb", "Colori", "Utente = ?", {"D"}), 0) << "no demo company's colour";
    EXPECT_EQ(data.count("NumeriCamere.mdb", "NumeriCamere", "NumeroHotel <> 1"), 0) << "no second hotel";
    EXPECT_EQ(data.count("NumeriCamere.mdb", "NumeriCamere"), static_cast<long>(demo::Camere().size()));
    const auto contatori = data.rows("Contatori.mdb", "Contatori");
    ASSERT_EQ(contatori.size(), 1u);
    for (const char* c : {"Clienti", "Ditte", "Agenzie", "PrenotazioniHotel"})
        EXPECT_EQ(contatori[0].at(c).AsLong(), 0) << c;
    // The sheets and letters carry the hotel's name.
    const auto servizi = files::ReadLines("Servizi_Hotel.txt");
    ASSERT_TRUE(servizi);
    EXPECT_EQ(servizi->at(0), "ALBERGO L´ANCORA - SERVIZI E ORARI");
    for (const char* f : {"Servizi_Hotel.txt", "Modelli\\Offerta.txt", "Modelli\\Conferma.txt"})
        for (const std::string& riga : files::ReadLines(f).value_or(std::vector<std::string>{}))
            EXPECT_EQ(riga.find("MIRAMARE"), std::string::npos) << f;

    // The privacy password is the owner's, kept hashed: the demo's opens nothing.
    const std::string hash = customers::LeggiHashPrivacy().value_or("");
    EXPECT_FALSE(hash.empty());
    EXPECT_EQ(text::UCase(hash).find("ANCORA"), std::string::npos) << "only the hash is kept";
    forms::HeadlessDriver ui;
    core::ResetGlobals();
    core::G().CodiceAssistenza = "P";
    for (auto [digitata, accesso] : {std::pair{"PRIVACY", false}, {"ancora 7", true}}) {
        SCOPED_TRACE(digitata);
        ui.expectDialog("PasswdPrivacy", [d = std::string(digitata)](forms::Form& f) {
            static_cast<customers::PasswdPrivacy&>(f).Text1->type(d + "\r");
        });
        EXPECT_EQ(customers::ApriPasswdPrivacy(), accesso);
        ui.verifyAllExpectationsMet();
    }
    forms::App().DestroyForms();
    core::ResetGlobals();
}

}  // namespace

namespace {

// The README's road on an empty folder, step by step as it is written
// there: the fields by their captions, Enter where it says Enter, a click
// where it says click, nothing typed where it says to type nothing. `Tipo`
// empties the type the hotel has no room of and keeps the cursor; `Pers`
// is clicked and keeps the 2 it proposes; the line is confirmed and saved
// with no box but the number.
TEST(PrimoAvvio, TheReadmesRoadOnAnEmptyFolderBooksWhatItSays) {
    TestDataFolder data{TestDataFolder::Vuota{}};
    db::CloseAll();
    forms::HeadlessDriver ui;
    core::ResetGlobals();
    files::SetWorkstation({1, 0, ""});
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    const auto scrivi = [&](forms::Control& campo, const std::string& testo) {
        SCOPED_TRACE(campo.describe());
        campo.type(testo);
        campo.pressEnter();
        ui.verifyAllExpectationsMet();
    };
    const sys_days arrivo = Bassa(45, 3);
    scrivi(s.Text1(0), "rossi mario");          // Nome Cliente, Enter
    s.Text1(4).click();                          // N.Prs: the persons (2)
    scrivi(s.Text1(4), "2");
    s.Text1(15).click();                         // click Dal, the arrival, Enter
    scrivi(s.Text1(15), demo::Ggmmaaaa(arrivo));
    scrivi(s.Text1(31), "3");                    // the nights, Enter
    EXPECT_EQ(s.Text1(16).Text(), demo::Ggmmaaaa(arrivo + days{3}));
    s.Text1(16).pressEnter();                    // the departure follows, Enter
    ui.verifyAllExpectationsMet();
    scrivi(s.Text1(17), "1");                    // Qnt 1
    s.Text1(18).pressEnter();                    // N.Cam. empty
    ui.verifyAllExpectationsMet();
    scrivi(s.Text1(19), "DBL");                  // Tipo DBL: emptied, the cursor stays
    EXPECT_EQ(text::Trim(s.Text1(19).Text()), "");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(19));
    s.Text1(20).click();                         // click Pers: the 2 proposed, nothing typed
    EXPECT_EQ(text::Trim(s.Text1(20).Text()), "2");
    s.Tasto(10).click();                         // Co&nferma camere
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    ui.expectMsgBox("Numero assegnato : 1", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();                          // &Registra
    ui.verifyAllExpectationsMet();

    auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 1");
    ASSERT_EQ(camere.size(), 1u);
    EXPECT_EQ(camere[0]["DataArrivo"].AsString(), demo::Aaaammgg(arrivo));
    EXPECT_EQ(camere[0]["NumeroPersone"].AsLong(), 2) << "a double for 2, not 22";
    auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 1");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0]["NomeCliente"].AsString(), "ROSSI MARIO");
    forms::App().DestroyForms();
    db::CloseAll();
    core::ResetGlobals();
}

}  // namespace
