// A write the server committed, with every session of the program ended
// right after the COMMIT reached the server (a restart, an ended session):
// the COMMIT's answer comes, and whatever the window asks of the server next
// meets the ended session. A write made outside a transaction (a code, a
// price) is committed as the server runs it: the line stops at it alike. Every window that writes says it once as a change
// stored and then a lost connection, with no invitation to make it again;
// the change is stored once; the next action works and stores nothing more;
// and the window's own copy of the booking is the stored one, so that the
// same write repeated from it is not refused as another workstation's change.
#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "booking_records/CosaCercare.h"
#include "booking_records/FilesPreno.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/dopo_commit_test_fixture.h"
#include "booking_screen/linea_test_fixture.h"
#include "booking_screen/postazioni_test_fixture.h"
#include "core/globals.h"
#include "customers/aperture.h"
#include "guests/SelGrpExcel.h"
#include "platform/db/db.h"
#include "platform/db/pg_attesa.h"
#include "platform/db/pg_blocchi.h"
#include "platform/db/pg_sessione.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "settings/ArchCodici.h"
#include "quotes/aperture.h"
#include "settings/ArchListini.h"
#include "testsupport/libri_excel.h"
#include "testsupport/server_tests.h"

using namespace linea_prova;
using namespace dopo_commit_prova;

namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("*/DopoIlCommit.*");


// A window that writes rows of booking 42: opened from the hub (`tasto`) or
// from the screen (`apri`; neither: the screen's own save); `compila` types
// in it (expecting the boxes before the write), `scrivi` is the click that
// writes, `dopo` expects the boxes the window shows between its write and
// what meets the ended session (the screen's save: after it).
struct Scrittura {
    const char* nome;
    int tasto;
    const char* finestra;
    std::function<void(RIVizivNDT&)> apri;
    std::function<void(forms::HeadlessDriver&, forms::Form&)> compila;
    std::function<void(forms::Form&)> scrivi;
    std::function<void(forms::HeadlessDriver&)> dopo;
    const char* file;
    const char* tabella;
    long righe;  // the rows the write adds
    bool ripeti = false;  // the same write, made again from the window, stores no second row
    // The box's title when not the window's (the screen's).
    const char* titolo = nullptr;
    // Whether the click asks anything of the server after its COMMIT: one
    // that does not ends with nothing to say, and the ended session is met,
    // and said in its own words, by the next action.
    bool rilegge = true;
    // The rows counted when the table is not under the booking's number (a
    // register card's): those matching this filter.
    const char* dove = nullptr;
    // The boxes the same write, made again, shows as any save of the window
    // does (a card's questions after it is stored).
    std::function<void(forms::HeadlessDriver&)> ripetuta = {};
    // The log row the write leaves once (a card's insertion, the same write
    // made again being no new card; a hotel move).
    const char* registro = nullptr;
    // What the data folder holds besides booking 42 (the settings, the
    // items a window's line charges).
    std::function<void(TestDataFolder&)> prepara = {};
    // Where the line stops when not at the next COMMIT: a text only the
    // write sends (a statement run alone has none), or, with `passo`, the
    // COMMIT after that step of the change (core::FallisciSe).
    const char* al = "COMMIT";
    const char* passo = nullptr;
    // The boxes of `dopo` come after the lost connection's (what the window
    // does once its write is stored, as the move's closing save).
    bool dopoAlBox = false;
    // Booking 42 is there to load again afterwards (not after a move).
    bool ricarica = true;
    // Booking 42 is on the screen when the window opens; otherwise a new
    // card (a quote makes a booking only from one).
    bool caricata = true;
    // What the box says after the stored change's words (a pattern).
    const char* seguito = "";
};

constexpr const char* kInserita = "Instr(Operazione, 'inserita scheda') > 0";

void Registra(forms::Form& f) { f["Tasto"](0).click(); }
void T0(forms::Form& f) { f["T"](0).click(); }

// A register card opened on a new card by "Sc." beside its field, a name typed.
std::function<void(RIVizivNDT&)> Scheda(int tasto) {
    return [tasto](RIVizivNDT& s) {
        s.CodiceClientePreno = 0;
        s.Tasto(tasto).click();
    };
}

// The room line's arrangement sheet, opened by F1 on the arrangement: the
// seasonal one when `stagionale`, with an item to charge.
std::function<void(TestDataFolder&)> Fogli(bool stagionale) {
    return [stagionale](TestDataFolder& data) {
        data.writeParametri({{12, stagionale ? "S" : "N"}});
        data.add("VociFattura.mdb", "VociFattura",
                 {{"NumeroHotel", 1}, {"Codice", 10}, {"Reparto", "ARR"}, {"Importo", text::Currency(45)},
                  {"Descrizione", "PERNOTTAMENTO"}, {"Pacchetto", 0}});
    };
}
void ApriFoglio(RIVizivNDT& s) {
    s.List1(2).select(0);
    s.Text1(21).focus();
    s.Text1(21).pressKey(forms::vbKeyF1);
}
// A line of item 10 on account 1, of the stay's first night.
void RigaFoglio(forms::HeadlessDriver&, forms::Form& f) {
    f["Text1"](2).SetText("BB");
    f["Text1"](3).SetText("10");
    f["Label1"](3).SetCaption("PERNOTTAMENTO");
    f["Text1"](4).SetText("1");
    f["Text1"](5).SetText("45,00");
    f["Text1"](6).SetText("45,00");
    f["Text1"](7).SetText("1");
}

// A file of the booking's start folder for "&Allegati".
void Allegato(TestDataFolder& data) {
    const std::filesystem::path cartella = data.path() / "allegati";
    std::filesystem::create_directories(cartella);
    std::ofstream(cartella / "conferma.txt") << "x";
    data.writeText("1FilesPreno.txt", {text::FromUtf8(cartella.string())});
}
void ScegliAllegato(forms::HeadlessDriver&, forms::Form& f) {
    auto& w = static_cast<booking_records::FilesPreno&>(f);
    for (int i = 0; i < w.File1->ListCount(); ++i)
        if (w.File1->List(i) == "conferma.txt") w.File1->select(i);
}

// A group's workbook in the groups' folder: three guests of room 101.
void LibroGruppo(TestDataFolder& data) {
    data.writeText("Excel" + std::to_string(files::PCLocal()) + ".txt", {"gruppi"});
    files::MakeFolder("gruppi");
    testsupport::ScriviXlsx(files::PathFor("gruppi\\Gruppo.xlsx"),
                            {{"Gruppo",
                              {{"", "Camera", "Nome", "Residenza", "Pv", "Stato", "Naz.", "Sesso", "Luogo", "Nato il"},
                               {"", "101", "rossi"},
                               {"", "101", "bianchi"},
                               {"", "101", "verdi"}}}});
}
void ScegliLibro(forms::HeadlessDriver& ui, forms::Form&) {
    ui.expectDialog("SelGrpExcel", [](forms::Form& f) {
        auto& scelta = static_cast<guests::SelGrpExcel&>(f);
        for (int i = 0; i < scelta.Combo1->ListCount(); ++i)
            if (scelta.Combo1->List(i) == "Gruppo.xlsx") scelta.Combo1->select(i);
        scelta.T->click();
    });
}

// A register workbook of 501 customers, and the import's settings naming it.
void LibroClienti(TestDataFolder& data) {
    std::vector<std::vector<testsupport::CellaProva>> righe;
    for (int i = 1; i <= 501; ++i) righe.push_back({"cliente " + std::to_string(i), "c" + std::to_string(i) + "@x.it"});
    testsupport::ScriviXlsx(files::PathFor("clienti.xlsx"), {{"Clienti", righe}});
    data.writeText("ImportaCliXLS.txt", {files::PathFor("clienti.xlsx").string(), "Clienti", "CognomeNome,A", "Email,B"});
}

// A quote of five nights in room 12, priced by list EST and arrangement HB.
void Preventivo(TestDataFolder& data) {
    data.add("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", 1}, {"Sigla", "EST"}, {"Descrizione", "ESTATE"}});
    for (auto [voce, descrizione, importo] : {std::tuple{1, "MEZZA PENSIONE", 85}, std::tuple{2, "TASSA SOGGIORNO", 2}}) {
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", 1}, {"Sigla", "HB"}, {"CodiceVoce", voce}, {"Descrizione", "MEZZA"}, {"Quantita", 1.0}});
        data.add("Tariffari.mdb", "Tariffari",
                 {{"NumeroHotel", 1}, {"Sigla", "EST"}, {"CodiceVoce", voce}, {"Descrizione", descrizione},
                  {"Importo", text::Currency(importo)}});
    }
    data.add("NumeriCamere.mdb", "NumeriCamere",
             {{"NumeroHotel", 1}, {"NumeroCamera", "12"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}});
}
// The stay typed once (the same write again keeps its lines), the name asked.
void ScriviPreventivo(forms::HeadlessDriver& ui, forms::Form& f) {
    if (f["List1"](1).ListCount() == 0) f["Text1"](0).type("100525\r150525\r\r2\r\r12\r\rEST\rHB\r");
    ui.expectInputBox("Inserire il nome da assegnare al preventivo", "Registra Preventivo", "rossi");
}
void StampaNo(forms::HeadlessDriver& ui) {
    ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", forms::vbNo,
                    forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
}
constexpr const char* kPreventivo = "NumeroHotel = 1 and Progressivo = 1";

const std::vector<Scrittura>& Scritture() {
    using forms::Form;
    using forms::HeadlessDriver;
    static const std::vector<Scrittura> casi{
        {"Save", -1, nullptr, {}, [](HeadlessDriver&, Form& f) { f["Text1"](3).type("0612345"); }, Registra,
         [](HeadlessDriver& ui) {
             ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
         },
         "Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 0, false, "Registra Prenotazione"},
        {"GuestList", 0, "ListaClientiPreno", {},
         [](HeadlessDriver&, Form& f) {
             f["Text1"](0).SetText("1");
             f["Text1"](1).SetText("ROSSI GIULIA");
         },
         Registra, {}, "ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", 1},
        {"Note", 1, "NotePreno", {}, [](HeadlessDriver&, Form& f) { f["Text1"](0).SetText("ARRIVO TARDI"); }, Registra,
         {}, "Note_Prenotazione.mdb", "Note_Prenotazione", 1, false, nullptr, false},
        {"Receipt", 2, "CaparrePreno", {},
         [](HeadlessDriver& ui, Form& f) {
             f["Text1"](0).SetText("7,00");
             f["Text1"](1).SetText("20/05/2024");
             f["Text1"](2).SetText("20/05/2024");
             f["Text1"](3).SetText("7,00");
             f["Combo1"](0).SetListIndex(1);  // CON
             // The booking's price is 0,00: every receipt goes above it.
             ui.expectMsgBox(forms::MatchesRegex("Con questo incasso il ricevuto \\(7,00\\) supera il prezzo[\\s\\S]*"),
                             "Caparre", forms::vbYes, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
         },
         Registra,
         [](HeadlessDriver& ui) {
             ui.expectMsgBox(forms::MatchesRegex("La scheda caparra non si stampa[\\s\\S]*"), "Caparre", forms::vbOK,
                             forms::vbInformation);
         },
         "Caparre_Prenotazione.mdb", "Caparre_Prenotazione", 1},
        {"SubAccount", 8, "Sottoconti", {},
         [](HeadlessDriver&, Form& f) {
             f["Text1"](0).SetText("ROSSI MARIO");
             f["Text1"](1).SetText("01/06/2024");
             f["Text1"](2).SetText("03/06/2024");
             f["Text1"](6).SetText("101");
         },
         Registra, {}, "Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione", 1},
        {"DatedNote", -1, nullptr, {}, [](HeadlessDriver&, Form& f) { f["Text1"](41).SetText("CULLA"); },
         [](Form& f) { f["Tasto"](16).click(); }, {}, "Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett", 1, false,
         "Prenotazioni"},
        {"MealPlan", -1, "PPPasti", [](RIVizivNDT& s) { s.Text1(8).dblClick(); },
         [](HeadlessDriver&, Form& f) {
             f["Text1"](2).SetText("01/06/2024");
             f["Text1"](3).SetText("2");
             f["T"](3).click();
         },
         T0, {}, "PPasti.mdb", "PPasti", 1, false, nullptr, false},
        {"RoomChange", -1, "CambioCamera", [](RIVizivNDT& s) { s.Tasto(14).click(); },
         [](HeadlessDriver&, Form& f) {
             f["Text1"](0).SetText("02/06/2024");
             f["Text1"](1).SetText("101");
             f["Text1"](2).SetText("102");
         },
         T0, {}, "Cambio_Prenotazione.mdb", "Cambio_Prenotazione", 1, true},
        {"Segments", -1, "InsSegmenti", [](RIVizivNDT& s) { s.Text1(34).type("+"); },
         [](HeadlessDriver&, Form& f) { f["Text1"](0).SetText("BUS"); }, T0, {}, "TipiAssegnati.mdb", "TipiClienti", 1,
         false, nullptr, false},
        {"PersonsByAge", -1, "ARBG",
         [](RIVizivNDT& s) {
             s.Text1(18).SetText("101");
             s.Text1(19).SetText("DBL");
             s.Text1(20).focus();
             s.Text1(20).SetText("2");
             s.Text1(20).SetSelStart(1);
             s.Text1(20).type("+");
         },
         [](HeadlessDriver&, Form& f) { f["Text1"](0).type("1\r"); }, T0, {}, "ARGB_Prenotazione.mdb",
         "ARGB_Prenotazione", 1, false, "Prenotazioni"},
        {"AgencyCard", -1, "ArchAgenzie", Scheda(6),
         [](HeadlessDriver&, Form& f) { f["Text1"](1).SetText("VIAGGI UNO"); }, Registra, {}, "AgenzieAbituali.mdb",
         "AgenzieAbituali", 1, true, nullptr, true, "RagioneSociale = 'VIAGGI UNO'", {}, kInserita},
        // The file of the segments a new card takes over is one every
        // installation has: the line stops at the card's own COMMIT, not at
        // the one that makes the file on its first use.
        {"CustomerCard", -1, "ArchClienti",
         [](RIVizivNDT& s) {
             db::OpenDatabase("TipiAssegnati.mdb");
             Scheda(9)(s);
         },
         [](HeadlessDriver&, Form& f) { f["Text1"](1).SetText("BIANCHI ANNA"); }, Registra, {}, "ClientiAbituali.mdb",
         "ClientiAbituali", 1, true, nullptr, true, "CognomeNome = 'BIANCHI ANNA'",
         [](HeadlessDriver& ui) {
             ui.expectMsgBox("Vuoi inserire le note?", "Note Abituali", forms::vbNo, forms::vbYesNo | forms::vbQuestion);
         },
         kInserita},
        {"CompanyCard", -1, "ArchDitte", Scheda(5),
         [](HeadlessDriver&, Form& f) {
             f["Text1"](1).SetText("ALFA SRL");
             f["Text1"](6).SetText("I");
         },
         Registra, {}, "DitteAbituali.mdb",
         "DitteAbituali", 1, true, nullptr, true, "RagioneSociale = 'ALFA SRL'",
         [](HeadlessDriver& ui) {
             ui.expectMsgBox("Si vuole aggiornare anche l'archivio Agenzie?", "Crea Agenzia", forms::vbNo,
                             forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
         },
         kInserita},
        {"ChargeSheet", -1, "ArranPreno", ApriFoglio, RigaFoglio, Registra, {}, "Arrangiamento.mdb", "Arrangiamento", 1,
         true, nullptr, true, "CodiceCliente = 42", {}, nullptr, Fogli(false)},
        // The seasonal sheet writes the line once for each of the two nights.
        {"SeasonalChargeSheet", -1, "ArranPreno2", ApriFoglio, RigaFoglio, Registra, {}, "Arrangiamento.mdb",
         "Arrangiamento", 2, true, nullptr, true, "CodiceCliente = 42", {}, nullptr, Fogli(true)},
        // "C&ambia Htl" to hotel 2: the move is said stored, and its closing
        // save and its log row are made on the connection taken up again.
        {"HotelMove", -1, "CambiaHotel", [](RIVizivNDT& s) { s.Tasto(12).click(); },
         [](HeadlessDriver&, Form& f) { f["Combo1"]->SetListIndex(1); }, Registra,
         [](HeadlessDriver& ui) {
             ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
         },
         "Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 1, false, "Cambia Hotel", true,
         "NumeroHotel = 2 and NumeroPrenotazione = 41", {}, "Instr(Operazione, 'Trasferita prenotazione n. 42') > 0",
         {}, "COMMIT", "sposta-postata", true, false},
        // A code of the code archive ("Tipo Clienti"): a statement run alone.
        {"CodeTable", -1, "ArchCodici",
         [](RIVizivNDT&) {
             core::G().TipoCodice = 6;
             forms::App().Get<settings::ArchCodici>().Show(forms::vbModal);
         },
         [](HeadlessDriver&, Form& f) {
             f["Text1"](0).SetText("VIP");
             f["Text1"](1).SetText("CLIENTI IMPORTANTI");
         },
         Registra, {}, "CodiciVari.mdb", "CodiciVari", 1, true, nullptr, true, "Tipo = 6 and Sigla = 'VIP'", {},
         nullptr, {}, "CLIENTI IMPORTANTI"},
        // An item of a price list with its heading: one change, whose COMMIT
        // the ended session meets.
        {"PriceList", -1, "ArchListini",
         [](RIVizivNDT&) { forms::App().Get<settings::ArchListini>().Show(forms::vbModal); },
         [](HeadlessDriver&, Form& f) {
             f["Text1"](0).type("est\r");
             f["Text1"](1).type("estate\r");
             f["Text1"](2).type("10\r");
             f["Text1"](3).SetText("100");
         },
         Registra, {}, "Tariffari.mdb", "Tariffari", 1, false, nullptr, true, "Sigla = 'EST'", {}, nullptr,
         Fogli(false), "COMMIT", "registra-listino-fine"},
        // A customer's note, written alone.
        {"CustomerNote", -1, "NoteAbituali", [](RIVizivNDT&) { customers::ApriNoteAbituali(1, 15); },
         [](HeadlessDriver&, Form& f) { f["Text1"]->SetText("PREFERISCE IL PIANO ALTO"); }, Registra, {},
         "Note_Abituali.mdb", "Note_Abituali", 1, true, nullptr, true, "CodiceCliente = 15 and NumeroNota = 1", {},
         nullptr,
         [](TestDataFolder& data) {
             data.add("ClientiAbituali.mdb", "ClientiAbituali",
                      {{"NumeroHotel", 1}, {"Codice", 15}, {"CognomeNome", "ROSSI MARIO"}});
         },
         "COMMIT", "note-scritte"},
        // A file linked to the booking ("&Allegati"); the same link again
        // writes nothing.
        {"LinkedFile", 4, "FilesPreno", {}, ScegliAllegato, Registra, {}, "Files_Prenotazione.mdb",
         "Files_Prenotazione", 1, true, nullptr, true, nullptr, {}, nullptr, Allegato},
        // The two guests replaced by a group's workbook of three.
        {"GroupImport", 0, "ListaClientiPreno", {}, ScegliLibro, [](Form& f) { f["Tasto"](5).click(); }, {},
         "ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", 1, false, nullptr, true, nullptr, {}, nullptr,
         LibroGruppo},
        // A quote saved from its window (what follows its lines, the
        // compositions it takes, meets the ended session); saved again, its
        // lines are written over, not added, and its print declined.
        {"Quote", -1, "Preventivi", [](RIVizivNDT&) { quotes::ApriPreventivi(); }, ScriviPreventivo, Registra, {},
         "Preventivi.mdb", "Preventivi", 10, true, nullptr, true, kPreventivo, StampaNo, nullptr, Preventivo,
         "COMMIT", "preventivo-scritto"},
        // "&Prenot." on a new card: the quote named and saved before the
        // booking is made of it; clicked again, the quote is written over
        // and the booking's copy of the program started.
        {"QuoteToBooking", -1, "Preventivi", [](RIVizivNDT&) { quotes::ApriPreventivi(); }, ScriviPreventivo,
         [](Form& f) { f["Tasto"](4).click(); }, {}, "Preventivi.mdb", "Preventivi", 10, true, nullptr, true,
         kPreventivo, {}, nullptr, Preventivo, "COMMIT", "preventivo-scritto", false, true, false},
        // The customer import: its first group of 500 cards stored, the
        // next card meets the ended session; the import stops there, and
        // counts the cards stored.
        {"CustomerImport", -1, "ImportaCliXLS", [](RIVizivNDT&) { customers::ApriImportaCliXLS(); },
         [](HeadlessDriver&, Form&) {}, [](Form& f) { f["T"](1).click(); },
         [](HeadlessDriver& ui) {
             ui.expectMsgBox("Importazione terminata! Schede acquisite n. 500", "Importazione Clienti", forms::vbOK,
                             forms::SenzaIcona);
         },
         "ClientiAbituali.mdb", "ClientiAbituali", 500, false, "Importazione Clienti", true,
         "Instr(CognomeNome, 'CLIENTE') > 0", {}, nullptr, LibroClienti, "COMMIT", nullptr, true, true, true,
         "\r\nImportazione interrotta alla riga 501\\."},
    };
    return casi;
}


class DopoIlCommit : public ScritturaTagliata, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(DopoIlCommit, IsSaidStoredOnceAndTheWindowsCopyIsTheStoredOne) {
    const Scrittura& caso = Scritture()[GetParam()];
    if (!Carica42(caso.prepara, caso.caricata)) GTEST_SKIP() << "a line to cut is a server's on a socket folder";
    RIVizivNDT& s = *screen;
    const auto Conta = [&] {
        return caso.dove ? data.count(caso.file, caso.tabella, caso.dove) : Righe(caso.file, caso.tabella, 1, 42);
    };
    long prima = -1;
    const auto guida = [&](forms::Form& f, const std::string& cosa) {
        caso.compila(ui, f);
        prima = Conta();
        if (caso.passo) core::AzioneAlPasso(caso.passo, [this, al = caso.al] { FineDopoIlCommit(al); });
        else FineDopoIlCommit(caso.al);
        const bool dopoAlBox = !caso.finestra || caso.dopoAlBox;
        if (caso.dopo && !dopoAlBox) caso.dopo(ui);
        const std::string titolo = caso.titolo ? caso.titolo : text::Trim(f.Caption());
        if (caso.rilegge)
            ui.expectMsgBox(forms::MatchesRegex(kDopo + cosa + "\\." + caso.seguito), titolo, forms::vbOK,
                            forms::vbExclamation);
        if (caso.dopo && dopoAlBox) caso.dopo(ui);
        caso.scrivi(f);
        if (caso.ripeti) {
            // The line is cut once: the same write again finds the server.
            if (caso.passo) core::AzioneAlPasso("", {});
            // The window's copy moved with its change: the same write again
            // is not refused, and stores nothing more.
            ui.verifyAllExpectationsMet();
            Attendi();
            ASSERT_TRUE(f.IsLoaded());
            caso.compila(ui, f);
            if (caso.ripetuta) caso.ripetuta(ui);
            caso.scrivi(f);
            ui.verifyAllExpectationsMet();
        }
        if (f.IsLoaded() && &f != &s) f.Unload();
    };
    if (caso.tasto >= 0) {
        ui.expectDialog("AltreInfoPreno", [&](forms::Form& hub) { hub["Tasto"](caso.tasto).click(); });
        ui.expectDialog(caso.finestra, [&](forms::Form& f) { guida(f, "della modifica"); });
        s.Tasto(8).click();  // "&Altro..."
    } else if (caso.finestra) {
        ui.expectDialog(caso.finestra, [&](forms::Form& f) { guida(f, "della modifica"); });
        caso.apri(s);
    } else {
        guida(s, std::string(caso.nome) == "Save" ? "della prenotazione" : "della modifica");
    }
    ui.verifyAllExpectationsMet();
    Attendi();
    if (!caso.rilegge) {
        // Said by the next action that reads, as what it met.
        ui.expectMsgBox(forms::MatchesRegex("Il collegamento al server dei dati indicato nel file ServerDati\\.txt si è "
                                            "interrotto[\\s\\S]*"),
                        "Prenotazioni", forms::vbOK, forms::vbExclamation);
        s.Tasto(8).click();  // "&Altro..."
        ui.verifyAllExpectationsMet();
    }
    EXPECT_EQ(Conta(), prima + caso.righe);
    if (std::string(caso.nome) == "Save") {
        EXPECT_EQ(postazioni_prova::Testata(data, "Telefono"), "0612345");
    }
    // The next action reads again, and stores nothing more.
    if (caso.ricarica) {
        CaricataIntera(ui, s);
    } else {
        // Moved: gone from hotel 1, the card a new one in the workstation's hotel.
        EXPECT_EQ(Righe("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 1, 42), 0);
        EXPECT_EQ(Righe("Camere_Prenotazione.mdb", "Camere_Prenotazione", 2, 41), 1);
        EXPECT_EQ(core::G().NumeroHotel, 1);
        SchedaNuova(s);
    }
    // A split of persons typed on a stored booking's card, and what its
    // rooms' sheets wrote, are the card's change until the card is saved:
    // loaded again unsaved, the booking gets back what it held. A meal plan
    // stored for the stay the booking holds stays as stored (only one put
    // right for a stay the card changed goes back).
    const std::string nome = caso.nome;
    const bool lasciata =
        (nome == "PersonsByAge" || nome == "ChargeSheet" || nome == "SeasonalChargeSheet") && caso.ricarica;
    EXPECT_EQ(Conta(), prima + (lasciata ? 0 : caso.righe));
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
    if (caso.registro) {
        EXPECT_EQ(data.count("Storico.mdb", "Storico", caso.registro), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Finestre, DopoIlCommit, ::testing::Range<std::size_t>(0, Scritture().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) { return std::string(Scritture()[i.param].nome); });

}  // namespace
