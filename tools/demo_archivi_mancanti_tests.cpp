// The demo folder with one of its files gone, beside its stored bookings and
// beside none: the start makes empty only what no booking needs, makes
// again what the bookings give back (the board by the recount, the counters
// at every season's highest numbers and by the draws, which climb over every
// stored number), and refuses the rest naming it; on an archived season as
// on the current one. On the server the start also asks each right the
// program's work needs, and names the one missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/modifica.h"
#include "core/righe_prenotazione.h"
#include "occupancy/occupancy.h"
#include "occupancy/riconta.h"
#include "platform/db/db.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/ricostruzione.h"
#include "platform/files/clock.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "printing/stampanti.h"
#include "quotes/Preventivi.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"

#include "testsupport/processes.h"
#include "testsupport/ruolo_server.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("DemoArchiviMancanti.*");
RIVIZIV_SERVER_TESTS("ContatoriNumerati.*");

namespace {

using namespace demo_prova;
namespace fs = std::filesystem;

// A file's copy kept aside while it is missing, under a season's name.
std::string Accantonato(const std::string& f) { return "ZZ9" + f; }

class DemoArchiviMancanti : public DemoStrade {
protected:
    // The program started afresh on the folder, workstation 1.
    RIVizivNDT& Avvia() {
        forms::App().DestroyForms();
        core::ResetGlobals();
        db::CloseAll();
        files::SetWorkstation({1, 0, ""});
        core::G().NumeroHotel = demo::Hotel;
        return ui.start<RIVizivNDT>();
    }
    void Chiudi() {
        forms::App().DestroyForms();
        db::CloseAll();
    }
    // The start's refusal of a server's user without a right on a file's table.
    static std::string TestoDiritto(const std::string& file, const std::string& tabella, const std::string& diritto) {
        const std::string come = diritto == "SELECT" ? " non può essere letto da questa postazione: l'utente del "
                                                       "server dei dati non ha il permesso di leggere la tabella "
                                                     : " non può essere scritto da questa postazione: l'utente del "
                                                       "server dei dati non ha il permesso di scrivere nella tabella ";
        return "Impossibile avviare il programma:\r\nIl file " + file + come + tabella +
               (diritto == "SELECT" ? "" : " (" + diritto + ")") +
               " (chiedere all'amministratore del server di concedergli il permesso " + diritto + " sulla tabella " +
               tabella + "). Il file non è stato modificato.";
    }
    // The box of a start that made `file` again (a pattern): each named, as
    // left cut by a rebuild (`interrotta`) or as missing, with what it could
    // not count again, and where to take that from.
    static std::string BoxRifatti(const std::vector<std::string>& file, bool interrotta) {
        std::string attesa = "^";
        for (const std::string& f : file)
            attesa += "(?=[\\s\\S]*Il file " + f +
                      (interrotta ? " era rimasto a metà della sua ricostruzione, interrotta: è stato creato di nuovo, e "
                                  : " non c'era tra gli archivi dei dati: è stato creato di nuovo, e ") +
                      ")(?=[\\s\\S]*\r\n- " + f + ": )";
        return attesa + "Il file [\\s\\S]*\r\nDalle prenotazioni non si può contare di nuovo:[\\s\\S]*\r\nRiprenderlo [\\s\\S]*$";
    }
    // The database files of the folder, where its data are.
    static std::vector<std::string> FileDelDemo() {
        std::vector<std::string> file;
        for (const std::string& f : db::DeclaredFiles())
            if (db::FileExists(f)) file.push_back(f);
        return file;
    }
    void Togli(const std::string& f) {
        db::CopyFile(f, Accantonato(f));
        db::DeleteFile(f);
        db::CloseAll();
    }
    void Rimetti(const std::string& f) {
        db::CloseAll();
        if (db::FileExists(f)) db::DeleteFile(f);
        db::CopyFile(Accantonato(f), f);
        db::DeleteFile(Accantonato(f));
        db::CloseAll();
    }
    // The board as the clerk reads it: each room's month, the days taken
    // and by whom (a free day's slot may keep the number it last held), and
    // the type counters whole; a month with no day taken is no room taken,
    // and a type's month with no room taken is what a new record holds (a
    // booking saved on it and moved away leaves one, the recount makes none).
    static bool NienteOccupato(db::Recordset& rs) {
        for (const char* campo : {"Occupate", "Confermate", "Opzionate", "Allotment"}) {
            const std::string v = rs[campo].IsNull() ? "" : rs[campo].AsString();
            if (v.find_first_not_of(" 0") != std::string::npos) return false;
        }
        return true;
    }
    static std::vector<std::string> Tabellone(const std::string& file) {
        std::vector<std::string> out;
        db::Database d = db::OpenDatabase(file);
        for (db::Recordset rs = d.OpenRecordset("Monitor"); !rs.Eof(); rs.MoveNext()) {
            const std::string uso = rs["Uso"].IsNull() ? "" : rs["Uso"].AsString();
            if (text::Trim(uso).empty()) continue;
            out.push_back("Monitor " + rs["NumeroHotel"].AsString() + " " + rs["AMC"].AsString() + " " + uso + " " +
                          (rs["Cliente"].IsNull() ? "" : rs["Cliente"].AsString()));
        }
        for (const db::Table* t : db::DeclaredTables(file)) {
            if (t->name == "Monitor") continue;
            for (db::Recordset rs = d.OpenRecordset(t->name); !rs.Eof(); rs.MoveNext()) {
                if (t->name == "DisponibilitàTipi" && NienteOccupato(rs)) continue;
                std::string r = t->name + " ";
                for (const db::FieldDecl& f : t->fields) r += (rs[f.name].IsNull() ? "-" : rs[f.name].AsString()) + "|";
                out.push_back(r);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static long long RigheDi(const std::string& file) {
        long long n = 0;
        for (const db::Table* t : db::DeclaredTables(file)) {
            db::Recordset rs = db::OpenDatabase(file).OpenRecordset(t->name);
            for (; !rs.Eof(); rs.MoveNext()) ++n;
        }
        return n;
    }
    // Each hotel's highest booking number stored in the current season and
    // in archived season 2025, headers and rooms alike.
    std::map<long long, long long> PiuAltiDelleStagioni() {
        std::map<long long, long long> alti;
        for (const std::string stagione : {"", "2025"})
            for (const std::string tabella : {"Scheda_Prenotazione", "Camere_Prenotazione"}) {
                if (!db::FileExists(stagione + tabella + ".mdb")) continue;
                for (auto& r : data.rows(stagione + tabella + ".mdb", tabella, "NumeroPrenotazione > ?", {0})) {
                    long long& alto = alti[r.at("NumeroHotel").AsLong()];
                    alto = std::max(alto, r.at("NumeroPrenotazione").AsLong());
                }
            }
        return alti;
    }
    // Each hotel's booking counter.
    std::map<long long, long long> ContatoriPrenotazioni() {
        std::map<long long, long long> contatori;
        for (auto& r : data.rows("Contatori.mdb", "Contatori"))
            contatori[r.at("NumeroHotel").AsLong()] = r.at("PrenotazioniHotel").AsLong();
        return contatori;
    }
    // The stored bookings gone from every file of a booking's own rows.
    static void SenzaPrenotazioni() {
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
            if (db::FileExists(t.file))
                db::OpenDatabase(t.file).Execute(std::string("DELETE FROM ") + t.tabella + " WHERE " + t.campoNumero + " > ?",
                                                 {0});
        db::CloseAll();
    }

    static void SenzaPrenotazioniIn(const std::vector<std::string>& file) {
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
            for (const std::string& f : file)
                if (f.size() >= std::string_view(t.file).size() &&
                    text::EqualsNoCase(f.substr(f.size() - std::string_view(t.file).size()), t.file) &&
                    db::FileExists(f))
                    db::OpenDatabase(f).Execute(
                        std::string("DELETE FROM ") + t.tabella + " WHERE " + t.campoNumero + " > ?", {0});
        db::CloseAll();
    }

    // A new booking typed on the card (a double on bed and breakfast for
    // three low-season nights) and saved: the number it is given.
    void NuovaPrenotazione(RIVizivNDT& s, int32_t numero, bool operatore = true,
                           const std::string& nome = "ZANETTI LUCIA") {
        s.Text1(0).focus();
        s.Text1(0).type(nome + "\r");
        s.Text1(4).SetText("2");
        s.Text1(27).focus();
        s.Text1(27).SetText("");
        s.Text1(27).type(std::string(demo::Calendario) + "\r");
        EXPECT_NE(RigaCamera(s, Bassa(45, 3), 3, "DBL", "BB"), "");
        ASSERT_EQ(s.List1(2).ListCount(), 1);
        ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", forms::vbYes, forms::vbQuestion);
        s.List1(2).select(0);
        ui.verifyAllExpectationsMet();
        if (operatore) return Salva(s, numero);
        ui.expectMsgBox("Numero assegnato : " + std::to_string(numero), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
};

// Every file of the demo folder missing, one at a time, beside the stored
// bookings and beside none. Beside none, the start makes every file the
// program keeps empty without a box, but the counters: the demo's cards
// keep the codes they drew, so the file was there and is made again, and
// said, as beside bookings. Beside them, it makes empty without a
// box a file no booking needs (events, departments, due dates, customer
// types, invoicing company); it makes the board and the type counters again
// by the recount, and the counters with each hotel's booking counter at its
// highest number of every season (every draw climbs over what is stored),
// saying so once; any other the bookings need (their own rows,
// the log, the registers, the codes) is refused naming it and the file
// that shows bookings stored, and nothing is made. A file another program
// keeps, or one a folder may lack, is never made.
TEST_F(DemoArchiviMancanti, EachMissingFileIsMadeEmptyMadeAgainOrRefusedAsTheStoredBookingsNeedIt) {
    const std::vector<std::string> file = FileDelDemo();
    ASSERT_GT(file.size(), 30u);
    // The bookings copied to an archived season 2025 as well: stored in
    // both seasons; then in the archived season alone (the current one has
    // none yet), which the clerk can open and save into as well; then in
    // neither, the archived season's files there but empty.
    const std::vector<std::string> stagione = CopiaInStagione2025();
    ASSERT_GT(data.count("ClientiAbituali.mdb", "ClientiAbituali", "Codice > 0"), 0);
    enum class Dove { Correnti, SoloArchiviate, Nessuna };
    enum class Esito { NonFatto, Vuoto, Rifatto, Rifiutato };
    for (const Dove dove : {Dove::Correnti, Dove::SoloArchiviate, Dove::Nessuna}) {
        if (dove == Dove::SoloArchiviate) SenzaPrenotazioni();
        if (dove == Dove::Nessuna) SenzaPrenotazioniIn(stagione);
        const bool prenotazioni = dove != Dove::Nessuna;
        for (const std::string& f : file) {
            SCOPED_TRACE(f + (dove == Dove::Correnti         ? " beside stored bookings"
                              : dove == Dove::SoloArchiviate ? " beside an archived season's bookings alone"
                                                             : " beside no booking"));
            const bool proprio = !db::IsReadOnlyFile(f) && !db::IsOptionalFile(f);
            const Esito esito = !proprio                                                  ? Esito::NonFatto
                                : db::IsLackableFile(f)                                  ? Esito::Vuoto
                                : !prenotazioni && text::EqualsNoCase(f, "Contatori.mdb") ? Esito::Rifatto
                                : !prenotazioni                                          ? Esito::Vuoto
                                : db::IsRebuiltFile(f)                                   ? Esito::Rifatto
                                                                                         : Esito::Rifiutato;
            Togli(f);
            if (esito == Esito::Rifiutato)
                ui.expectMsgBox(forms::StartsWith("Impossibile avviare il programma:\r\nIl file " + f +
                                                  " non c'è tra gli archivi dei dati, mentre il file " +
                                                  (dove == Dove::SoloArchiviate ? "2025" : "")),
                                "Avvio", forms::vbOK, forms::vbCritical);
            if (esito == Esito::Rifatto)
                ui.expectMsgBox(forms::StartsWith("Il file " + f +
                                                  " non c'era tra gli archivi dei dati: è stato creato di nuovo, e "),
                                "Avvio", forms::vbOK, forms::vbInformation);
            RIVizivNDT& s = Avvia();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(s.WasUnloaded(), esito == Esito::Rifiutato);
            Chiudi();
            EXPECT_EQ(db::FileExists(f), esito == Esito::Vuoto || esito == Esito::Rifatto);
            if (esito == Esito::Rifatto && dove == Dove::Correnti && text::EqualsNoCase(f, "Disponibilita.mdb")) {
                // The board and the counters as the demo's saves left them.
                EXPECT_GT(RigheDi(Accantonato(f)), 0);
                EXPECT_EQ(Tabellone(f), Tabellone(Accantonato(f)));
            } else if (esito == Esito::Rifatto && text::EqualsNoCase(f, "Contatori.mdb")) {
                // Each hotel's booking counter at its highest number of every season.
                EXPECT_EQ(ContatoriPrenotazioni(), PiuAltiDelleStagioni());
            } else if (db::FileExists(f) && !(esito == Esito::Rifatto && text::EqualsNoCase(f, "Disponibilita.mdb"))) {
                EXPECT_EQ(RigheDi(f), 0);
            }
            // The start after it finds the folder whole: nothing said again.
            if (esito == Esito::Rifatto) {
                RIVizivNDT& ancora = Avvia();
                ui.verifyAllExpectationsMet();
                EXPECT_FALSE(ancora.WasUnloaded());
                Chiudi();
            }
            Rimetti(f);
        }
    }
}

// A file left without a byte beside the stored bookings holds none of their
// rows: it is refused naming it, whether the start reads it or not (the
// unwanted guests), whether a folder may lack it or not (the events), and
// left as it is. (Each open of such a file first waits a while for a
// workstation that may be making it: the table holds the board, the
// counters, the log, the registers and the codes, and one of each other kind.)
TEST_F(DemoArchiviMancanti, AFileWithoutAByteBesideStoredBookingsIsRefusedAndLeftAsItIs) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the databases are no files of the folder on the server";
    for (const std::string f : {"Disponibilita.mdb", "Contatori.mdb", "Storico.mdb", "ClientiAbituali.mdb",
                                "DitteAbituali.mdb", "AgenzieAbituali.mdb", "ModoPagamento.mdb", "ScadCaparre.mdb",
                                "ClientiIndesiderati.mdb", "Manifestazioni.mdb"}) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(db::FileExists(f));
        Togli(f);
        std::ofstream(data.path() / f, std::ios::binary);
        ui.expectMsgBox("Impossibile avviare il programma:\r\nIl file " + f +
                            " è vuoto (0 byte): non è un archivio valido o è danneggiato. Il file non è stato modificato.",
                        "Avvio", forms::vbOK, forms::vbCritical);
        RIVizivNDT& s = Avvia();
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(s.WasUnloaded());
        Chiudi();
        EXPECT_EQ(fs::file_size(data.path() / f), 0u);
        fs::remove(data.path() / f);
        Rimetti(f);
    }
}

// The counters made again beside the stored bookings and two stored
// quotes: the first booking saved takes the number after the highest
// stored, and the next quote saved the number after the stored quotes,
// whose names and day lines stay as they were.
TEST_F(DemoArchiviMancanti, ANewBookingAndANewQuoteClimbOverTheStoredOnesWhenTheCountersAreMadeAgain) {
    for (const int q : {1, 2}) {
        data.add("Preventivi.mdb", "NomiPreventivi",
                 {{"NumeroHotel", demo::Hotel}, {"Progressivo", q}, {"Descrizione", "QUOTA " + std::to_string(q)}});
        for (const char* giorno : {"20270110", "20270111"})
            data.add("Preventivi.mdb", "Preventivi",
                     {{"NumeroHotel", demo::Hotel}, {"Progressivo", q}, {"DataRiferimento", giorno}, {"TipoCamera", "DBL"}});
    }
    Togli("Contatori.mdb");
    ui.expectMsgBox(forms::StartsWith("Il file Contatori.mdb non c'era tra gli archivi dei dati"), "Avvio", forms::vbOK,
                    forms::vbInformation);
    RIVizivNDT& s = Avvia();
    ui.verifyAllExpectationsMet();
    ASSERT_FALSE(s.WasUnloaded());
    NuovaPrenotazione(s, riepilogo.prenotazioni + 2);
    ui.expectDialog("Disponibilita", [&](forms::Form& chart) {
        Operatore();
        ui.expectDialog("Preventivi", [&](forms::Form& f) {
            auto& p = static_cast<quotes::Preventivi&>(f);
            ui.expectInputBox("Inserire il nome da assegnare al preventivo", "Registra Preventivo", "verdi");
            ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", forms::vbNo,
                            forms::vbQuestion | forms::vbDefaultButton2);
            p.Tasto(0).click();  // "&Registra"
            ui.verifyAllExpectationsMet();
            if (p.IsLoaded()) p.Tasto(3).click();
        });
        chart["Tasto"](4).click();  // "Preventivo"
        if (chart.IsLoaded()) chart["Tasto"](2).click();
    });
    s.Tasto(13).click();  // "&Dispon."
    ui.verifyAllExpectationsMet();
    const auto nuovo = data.rows("Preventivi.mdb", "NomiPreventivi", "NumeroHotel = ? and Descrizione = ?", {demo::Hotel, "VERDI"});
    ASSERT_EQ(nuovo.size(), 1u);
    EXPECT_EQ(nuovo[0].at("Progressivo").AsLong(), 3);
    for (const int q : {1, 2}) {
        SCOPED_TRACE("stored quote " + std::to_string(q));
        EXPECT_EQ(data.count("Preventivi.mdb", "NomiPreventivi", "NumeroHotel = ? and Progressivo = ? and Descrizione = ?",
                             {demo::Hotel, q, "QUOTA " + std::to_string(q)}),
                  1);
        EXPECT_EQ(data.count("Preventivi.mdb", "Preventivi", "NumeroHotel = ? and Progressivo = ?", {demo::Hotel, q}), 2);
    }
}

// The counters made again beside bookings stored in an archived season:
// one counter numbers every season's bookings, so each hotel's counter
// stands again at the highest number of every season, and the first booking
// of the current season takes the number after it, none that the archived
// season holds. Whichever season holds the highest number, and when the
// archived season alone holds bookings.
TEST_F(DemoArchiviMancanti, ANewBookingClimbsOverEverySeasonsNumbersWhenTheCountersAreMadeAgain) {
    enum class Piu { Corrente, Archiviata, SoloArchiviata };
    const struct {
        const char* nome;
        Piu piu;
    } casi[] = {{"today's highest above the archived season's", Piu::Corrente},
                {"the archived season's highest above today's", Piu::Archiviata},
                {"bookings in the archived season alone", Piu::SoloArchiviata}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const std::string& f : db::ListFiles("2025*.mdb")) db::DeleteFile(f);
        CopiaInStagione2025();
        long long archiviato = 0;
        for (auto& r : data.rows("2025Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ?", {demo::Hotel}))
            archiviato = std::max(archiviato, r.at("NumeroPrenotazione").AsLong());
        ASSERT_GT(archiviato, 3);
        for (const char* tabella : {"Scheda_Prenotazione", "Camere_Prenotazione"}) {
            db::Database d = db::OpenDatabase(std::string("2025") + tabella + ".mdb");
            const std::string numero = std::string("UPDATE ") + tabella + " SET NumeroPrenotazione = ? WHERE "
                                                                          "NumeroHotel = ? AND NumeroPrenotazione = ?";
            if (c.piu == Piu::Corrente)
                d.Execute(std::string("DELETE FROM ") + tabella + " WHERE NumeroPrenotazione > ?", {3});
            else
                d.Execute(numero, {archiviato + 40, demo::Hotel, archiviato});
        }
        db::CloseAll();
        if (c.piu == Piu::SoloArchiviata) SenzaPrenotazioni();
        const std::map<long long, long long> alti = PiuAltiDelleStagioni();
        ASSERT_EQ(alti.count(demo::Hotel), 1u);
        long long corrente = 0;
        for (auto& r : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ?", {demo::Hotel}))
            corrente = std::max(corrente, r.at("NumeroPrenotazione").AsLong());
        ASSERT_EQ(alti.at(demo::Hotel) == corrente, c.piu == Piu::Corrente);

        Togli("Contatori.mdb");
        ui.expectMsgBox(forms::StartsWith("Il file Contatori.mdb non c'era tra gli archivi dei dati: è stato creato di "
                                          "nuovo, e i numeri delle nuove prenotazioni, dei preventivi e delle schede "
                                          "partiranno dai più alti registrati."),
                        "Avvio", forms::vbOK, forms::vbInformation);
        RIVizivNDT& s = Avvia();
        ui.verifyAllExpectationsMet();
        ASSERT_FALSE(s.WasUnloaded());
        EXPECT_EQ(ContatoriPrenotazioni(), alti);
        // A guest of the case's own: no earlier case's booking is this one's double.
        const std::string ospite = "ZANETTI " + std::string(1, static_cast<char>('A' + (&c - casi)));
        NuovaPrenotazione(s, static_cast<int32_t>(alti.at(demo::Hotel) + 1), true, ospite);
        Chiudi();
        EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = ? and NomeCliente = ?",
                             {demo::Hotel, alti.at(demo::Hotel) + 1, ospite}),
                  1);
        Rimetti("Contatori.mdb");
    }
}

// The other hotel's bookings kept only in archived season 2025 (it has none
// today): with the counters made again, a booking moved into it from the
// first hotel takes a number above every one that season holds there.
TEST_F(DemoArchiviMancanti, ABookingMovedIntoAHotelWhoseBookingsAreOnlyArchivedClimbsOverThemWhenTheCountersAreMadeAgain) {
    for (const std::string& f : db::ListFiles("2025*.mdb")) db::DeleteFile(f);
    CopiaInStagione2025();
    // Season 2025's first five bookings were the other hotel's.
    constexpr int altro = 2;
    for (const char* tabella : {"Scheda_Prenotazione", "Camere_Prenotazione"})
        db::OpenDatabase(std::string("2025") + tabella + ".mdb")
            .Execute(std::string("UPDATE ") + tabella + " SET NumeroHotel = ? WHERE NumeroPrenotazione <= ?", {altro, 5});
    db::CloseAll();
    ASSERT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ?", {altro}), 0);
    const std::map<long long, long long> alti = PiuAltiDelleStagioni();
    ASSERT_EQ(alti.count(altro), 1u);
    ASSERT_EQ(alti.at(altro), 5);

    Togli("Contatori.mdb");
    ui.expectMsgBox(forms::StartsWith("Il file Contatori.mdb non c'era tra gli archivi dei dati: è stato creato di "
                                      "nuovo"),
                    "Avvio", forms::vbOK, forms::vbInformation);
    RIVizivNDT& s = Avvia();
    ui.verifyAllExpectationsMet();
    ASSERT_FALSE(s.WasUnloaded());
    EXPECT_EQ(ContatoriPrenotazioni(), alti);

    // A booking of rooms by type, moved: no room of the first hotel goes with it.
    const int32_t n = static_cast<int32_t>(alti.at(demo::Hotel) + 1);
    Invio(s.Text1(0), "FERRI MARTA");
    Invio(s.Text1(4), "2");
    Invio(s.Text1(27), demo::Calendario);
    RigaCamera(s, Bassa(60, 3), 3, "DBL", "BB");
    Salva(s, n);
    Trova(s, n);
    ui.expectDialog("CambiaHotel", [](forms::Form& f) {
        for (int i = 0; i < f["Combo1"](0).ListCount(); ++i)
            if (text::Trim(f["Combo1"](0).List(i)) == "HOTEL BELVEDERE") f["Combo1"](0).select(i);
        f["Tasto"](0).click();
    });
    Operatore();
    ui.expectMsgBox("Numero assegnato : 6", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(12).click();  // "C&ambia Htl"
    ui.verifyAllExpectationsMet();
    Chiudi();
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                         {altro, 6}),
              1);
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                         {demo::Hotel, n}),
              0);
    Rimetti("Contatori.mdb");
}

// An archived season chosen at the start ("Stampa Prenotazioni", option ")")
// is held to the start's rule when it is chosen: a file of its bookings' own
// rows missing beside its stored bookings is refused naming it, before any
// of its files is opened or made; the season whole opens without a box.
TEST_F(DemoArchiviMancanti, AnArchivedSeasonMissingAFileOfItsBookingsIsRefusedWhenChosen) {
    db::OpenDatabase("AnagraficaHotels.mdb")
        .Execute("UPDATE AnagraficaHotels SET CodiceAssistenza = ? WHERE Numero = ?", {")", 1});
    std::vector<std::string> stagione;
    for (const std::string& f : CopiaInStagione2025()) stagione.push_back(f.substr(4));
    const auto sceltaStagione = [&] {
        ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", "2025");
    };
    // The season whole.
    sceltaStagione();
    RIVizivNDT& intera = Avvia();
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(intera.WasUnloaded());
    EXPECT_EQ(core::G().PrefissoStagione, "2025");
    Chiudi();
    // (Without its headers' file there is no season 2025 to choose.)
    for (const std::string& f : stagione) {
        const std::string archiviato = "2025" + f;
        if (!db::FileExists(archiviato) || text::EqualsNoCase(f, "Scheda_Prenotazione.mdb")) continue;
        SCOPED_TRACE(archiviato);
        Togli(archiviato);
        sceltaStagione();
        // A file whose rows an earlier version kept in the file every season
        // shares is made again from there, never asked of a backup.
        const bool portata = std::any_of(std::begin(core::TabelleRighePrenotazione), std::end(core::TabelleRighePrenotazione),
                                         [&](const core::TabellaRighePrenotazione& t) {
                                             return t.marcata && text::EqualsNoCase(t.file, f);
                                         });
        if (portata) {
            RIVizivNDT& s = Avvia();
            ui.verifyAllExpectationsMet();
            EXPECT_FALSE(s.WasUnloaded());
            Chiudi();
            EXPECT_TRUE(db::FileExists(archiviato));
            Rimetti(archiviato);
            continue;
        }
        ui.expectMsgBox(forms::StartsWith("Impossibile avviare il programma:\r\nIl file " + archiviato +
                                          " non c'è tra gli archivi dei dati, mentre il file 2025"),
                        "Avvio", forms::vbOK, forms::vbCritical);
        RIVizivNDT& s = Avvia();
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(s.WasUnloaded());
        Chiudi();
        EXPECT_FALSE(db::FileExists(archiviato));
        Rimetti(archiviato);
    }
}

// A rebuild killed part-way (before a hotel's recount, or with every row
// written but before its end) leaves nothing the next start takes as whole:
// in the folder the file is marked unfinished, on the server it is not there
// at all (made in the change the kill took back). The next start makes it
// again and says so; the board is then the one the saves left. Two files
// missing are made again as one: the counters already whole when the
// board's recount is killed are made, and said, again with it, so what
// neither can count again is never left unsaid. A start killed again at the
// same moment of the second try leaves the same.
TEST_F(DemoArchiviMancanti, ARebuildCutByAKillIsMadeAgainByTheNextStart) {
    const bool server = !TestServerBackend().empty();
    const struct {
        std::vector<std::string> file;
        const char* passo;
        int uccisioni;
    } casi[] = {{{"Disponibilita.mdb"}, "riconteggio", 1},
                {{"Disponibilita.mdb"}, "ricostruito", 1},
                {{"Contatori.mdb"}, "ricostruito", 1},
                {{"Contatori.mdb", "Disponibilita.mdb"}, "riconteggio", 1},
                {{"Contatori.mdb", "Disponibilita.mdb"}, "ricostruito", 1},
                {{"Disponibilita.mdb"}, "riconteggio", 2},
                {{"Contatori.mdb", "Disponibilita.mdb"}, "riconteggio", 2}};
    for (const auto& c : casi) {
        std::string nomi;
        for (const std::string& f : c.file) nomi += f + " ";
        SCOPED_TRACE(nomi + "killed at " + c.passo + " " + std::to_string(c.uccisioni) + " time(s)");
        for (const std::string& f : c.file) Togli(f);
        for (int volta = 0; volta < c.uccisioni; ++volta) {
            const int esito = InChild([&] {
                db::CloseAll();
                core::AzioneAlPasso(c.passo, [] { ::kill(::getpid(), SIGKILL); });
                Avvia();
                return 0;  // not killed: the step was never reached
            });
            EXPECT_EQ(esito, -1);
            db::CloseAll();
            for (const std::string& f : c.file) {
                if (server) EXPECT_FALSE(db::FileExists(f)) << f;
                else EXPECT_TRUE(db::RebuildUnfinished(f)) << f;
            }
        }
        // One box names every file made again, and what each could not count again.
        const std::string attesa = BoxRifatti(c.file, !server);
        ui.expectMsgBox(forms::MatchesRegex(attesa), "Avvio", forms::vbOK, forms::vbInformation);
        RIVizivNDT& s = Avvia();
        ui.verifyAllExpectationsMet();
        EXPECT_FALSE(s.WasUnloaded());
        Chiudi();
        for (const std::string& f : c.file) {
            EXPECT_FALSE(db::RebuildUnfinished(f)) << f;
            if (f == "Disponibilita.mdb") EXPECT_EQ(Tabellone(f), Tabellone(Accantonato(f)));
            else EXPECT_EQ(ContatoriPrenotazioni(), PiuAltiDelleStagioni());
        }
        // Whole now: the next start says nothing.
        RIVizivNDT& ancora = Avvia();
        ui.verifyAllExpectationsMet();
        EXPECT_FALSE(ancora.WasUnloaded());
        Chiudi();
        for (const std::string& f : c.file) Rimetti(f);
    }
}

// What a rebuild cannot count again from the bookings is named in the box,
// with the backup to take it from: every counter of the counters file that
// numbers nothing stored (the page lengths, which then read as the first run
// leaves them, and the suite's other counters), and the rooms the front desk
// marks in use on the board.
TEST_F(DemoArchiviMancanti, TheBoxOfARebuildNamesEachCountItCouldNotMakeAgain) {
    std::vector<std::string> contatori;
    for (const db::Table* t : db::DeclaredTables("Contatori.mdb"))
        for (const db::FieldDecl& campo : t->fields)
            if (campo.name != "NumeroHotel" && db::NumberedTables("Contatori", campo.name).empty())
                contatori.push_back(campo.name);
    for (const char* atteso : {"LungPagComp", "LungPagNoComp", "RegistroArrivi", "SchedeNotifica", "IstatC60"})
        EXPECT_NE(std::find(contatori.begin(), contatori.end(), atteso), contatori.end()) << atteso;
    EXPECT_EQ(printing::LunghezzaPagina(true, printing::Lettore::Listato), 66);
    const struct {
        std::string file;
        std::vector<std::string> nomi;
    } casi[] = {{"Contatori.mdb", contatori}, {"Disponibilita.mdb", {"Occupate"}}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file);
        Togli(c.file);
        std::string attesa = "Il file " + c.file + " non c'era tra gli archivi dei dati: è stato creato di nuovo, e ";
        for (const std::string& nome : c.nomi) attesa = "(?=[\\s\\S]*\\b" + nome + "\\b)" + attesa;
        attesa += "[\\s\\S]*\r\nDalle prenotazioni non si può contare di nuovo[\\s\\S]*\r\n- " + c.file +
                  ": [\\s\\S]*\\.\r\nRiprenderlo dall'ultima copia di sicurezza degli archivi [\\s\\S]*\\.";
        ui.expectMsgBox(forms::MatchesRegex("^" + attesa + "$"), "Avvio", forms::vbOK, forms::vbInformation);
        RIVizivNDT& s = Avvia();
        ui.verifyAllExpectationsMet();
        EXPECT_FALSE(s.WasUnloaded());
        if (c.file == "Contatori.mdb") {
            EXPECT_EQ(printing::LunghezzaPagina(true, printing::Lettore::Listato), 0);
            EXPECT_EQ(printing::LunghezzaPagina(false, printing::Lettore::Listato), 0);
        }
        Chiudi();
        Rimetti(c.file);
    }
}

// What a start made again and could not count again is said by every start
// until the clerk has read it once, the folder whole: a start killed on its
// box (or while it makes the files again) leaves it to the next. Beside
// stored bookings, and beside none where the counters had drawn the codes
// of stored cards; read once, no start says it again.
TEST_F(DemoArchiviMancanti, WhatARebuildCouldNotCountAgainIsSaidUntilTheClerkHasReadIt) {
    const bool server = !TestServerBackend().empty();
    const struct {
        std::vector<std::string> file;
        bool prenotazioni;
        bool tagliata;  // the first start killed while it made them again
    } casi[] = {{{"Disponibilita.mdb"}, true, false},
                {{"Contatori.mdb"}, true, false},
                {{"Contatori.mdb", "Disponibilita.mdb"}, true, true},
                // (the bookings gone for good from here on)
                {{"Contatori.mdb"}, false, false},
                {{"Contatori.mdb"}, false, true}};
    for (const auto& c : casi) {
        std::string nomi;
        for (const std::string& f : c.file) nomi += f + " ";
        SCOPED_TRACE(nomi + (c.prenotazioni ? "beside stored bookings" : "beside no booking") +
                     (c.tagliata ? ", the first start killed while it made them" : ""));
        if (!c.prenotazioni) SenzaPrenotazioni();
        for (const std::string& f : c.file) Togli(f);
        // The box: each file made again, and what each could not count again.
        const bool interrotta = c.tagliata && !server;  // on the server a cut leaves the file absent, no mark
        const std::string attesa = BoxRifatti(c.file, interrotta);
        const auto uccisa = [&](const std::function<void()>& prima) {
            const int esito = InChild([&] {
                db::CloseAll();
                prima();
                Avvia();
                return 0;  // not killed
            });
            EXPECT_EQ(esito, -1);
            db::CloseAll();
        };
        if (c.tagliata)
            uccisa([] { core::AzioneAlPasso("ricostruito", [] { ::kill(::getpid(), SIGKILL); }); });
        // Killed while the box is shown: the files are whole, the clerk read nothing.
        uccisa([&] {
            ui.expectMsgBox(forms::MatchesRegex(attesa), "Avvio", forms::vbOK, forms::vbInformation,
                            [] { ::kill(::getpid(), SIGKILL); });
        });
        for (const std::string& f : c.file) {
            EXPECT_TRUE(db::FileExists(f)) << f;
            EXPECT_FALSE(db::RebuildUnfinished(f)) << f;
        }
        // Said again, and read.
        ui.expectMsgBox(forms::MatchesRegex(attesa), "Avvio", forms::vbOK, forms::vbInformation);
        RIVizivNDT& s = Avvia();
        ui.verifyAllExpectationsMet();
        EXPECT_FALSE(s.WasUnloaded());
        Chiudi();
        // Read once: never said again.
        for (int avvio = 0; avvio < 2; ++avvio) {
            RIVizivNDT& ancora = Avvia();
            ui.verifyAllExpectationsMet();
            EXPECT_FALSE(ancora.WasUnloaded());
            Chiudi();
        }
        for (const std::string& f : c.file) Rimetti(f);
    }
}

// With an archived season open, a new booking's number is drawn, climbed
// and guarded against that season's files, which it is written into: the
// season holding bookings the counter has not reached (the current season
// has none yet, its counter at 0), the new booking takes the number after
// the season's highest, and every booking the season held stays as it was.
TEST_F(DemoArchiviMancanti, ANewBookingInAnArchivedSeasonTakesANumberThatSeasonHasNot) {
    db::OpenDatabase("AnagraficaHotels.mdb")
        .Execute("UPDATE AnagraficaHotels SET CodiceAssistenza = ? WHERE Numero = ?", {")", 1});
    CopiaInStagione2025();
    SenzaPrenotazioni();
    db::OpenDatabase("Contatori.mdb").Execute("UPDATE Contatori SET PrenotazioniHotel = ? WHERE NumeroHotel = ?", {0, demo::Hotel});
    db::CloseAll();
    const auto righe = [&](const std::string& file) {
        std::vector<std::string> out;
        const std::string tabella = file.substr(4, file.size() - 8);
        for (auto& r : data.rows(file, tabella, "NumeroHotel = ?", {demo::Hotel})) {
            std::string riga;
            for (auto& [campo, valore] : r) riga += campo + "=" + (valore.IsNull() ? "-" : valore.AsString()) + "|";
            out.push_back(riga);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    long long piuAlto = 0;
    for (const std::string file : {"2025Scheda_Prenotazione.mdb", "2025Camere_Prenotazione.mdb"})
        for (auto& r : data.rows(file, file.substr(4, file.size() - 8), "NumeroHotel = ?", {demo::Hotel}))
            piuAlto = std::max(piuAlto, r["NumeroPrenotazione"].AsLong());
    ASSERT_GT(piuAlto, 1);
    const auto testate = righe("2025Scheda_Prenotazione.mdb");
    const auto camere = righe("2025Camere_Prenotazione.mdb");
    ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", "2025");
    RIVizivNDT& s = Avvia();
    ui.verifyAllExpectationsMet();
    ASSERT_FALSE(s.WasUnloaded());
    ASSERT_EQ(core::G().PrefissoStagione, "2025");
    // (The option letters hold ")" alone: no operator is asked at the save.)
    NuovaPrenotazione(s, static_cast<int32_t>(piuAlto + 1), false);
    Chiudi();
    std::vector<std::string> testateDopo = righe("2025Scheda_Prenotazione.mdb");
    std::vector<std::string> camereDopo = righe("2025Camere_Prenotazione.mdb");
    const std::string nuovo = "NumeroPrenotazione=" + std::to_string(piuAlto + 1) + "|";
    EXPECT_EQ(data.count("2025Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                         {demo::Hotel, piuAlto + 1}),
              1);
    std::erase_if(testateDopo, [&](const std::string& r) { return r.find(nuovo) != std::string::npos; });
    std::erase_if(camereDopo, [&](const std::string& r) { return r.find(nuovo) != std::string::npos; });
    EXPECT_EQ(testateDopo, testate);
    EXPECT_EQ(camereDopo, camere);
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione > ?", {0}), 0);
}

// A booking of an archived season shares its number with one of today's.
// Loaded with that season open and saved, or cancelled not for good, it
// leaves the board and its counters as they were: what the save or the
// cancellation takes off first is decided by the status stored in the
// season's own files, and neither of them posts a booking of another season
// on the board, which holds the current season's bookings. Saved on a
// waiting list (which posted nothing) over today's confirmed booking; saved
// confirmed over today's booking on a waiting list; cancelled, confirmed in
// both seasons.
TEST_F(DemoArchiviMancanti, AnArchivedSeasonsBookingSavedOrCancelledLeavesTheBookingOfTodayWithItsNumberOnTheBoard) {
    enum class Azione { Salva, Cancella };
    const struct {
        const char* nome;
        const char* statoArchiviato;
        const char* statoCorrente;
        Azione azione;
    } casi[] = {
        {"saved on the waiting list, confirmed today", "W", "C", Azione::Salva},
        {"saved confirmed, on the waiting list today", "C", "W", Azione::Salva},
        {"cancelled not for good, confirmed in both seasons", "C", "C", Azione::Cancella},
    };
    db::OpenDatabase("AnagraficaHotels.mdb")
        .Execute("UPDATE AnagraficaHotels SET CodiceAssistenza = ? WHERE Numero = ?", {")", 1});
    CopiaInStagione2025();
    // Today's confirmed booking with nights to come, its rooms numbered, no
    // allotment and no deposit received: the archived one of its number is
    // its copy.
    const std::string oggi = demo::Aaaammgg(demo::Oggi());
    int32_t n = 0;
    for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and TipoPrenotazione = ?",
                             {demo::Hotel, "C"})) {
        const auto numero = static_cast<int32_t>(t["NumeroPrenotazione"].AsLong());
        if (text::Trim(t["Operatore"].AsString()) == "A" || text::Trim(t["Operatore"].AsString()) == "D") continue;
        const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                      "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, numero});
        if (camere.empty() ||
            std::any_of(camere.begin(), camere.end(), [&](const auto& c) {
                return text::Trim(c.at("NumeroCamera").AsString()).empty() || c.at("DataPartenza").AsString() <= oggi;
            }))
            continue;
        if (data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                       "NumeroPrenotazione = ? and CodiceCliente = 0 and ImportoRicevuto > 0", {numero}) > 0)
            continue;
        n = numero;
        break;
    }
    ASSERT_GT(n, 0);
    const auto differenze = [&] {
        core::G().NumeroHotel = demo::Hotel;
        return occupancy::DifferenzeOccupazione(demo::Hotel, oggi, demo::Aaaammgg(demo::Oggi() + days{400}));
    };
    // The booking's status in both of its files, of the season (prefix) given.
    const auto stato = [&](const std::string& prefisso, const char* lettera) {
        for (const char* tabella : {"Scheda_Prenotazione", "Camere_Prenotazione"})
            db::OpenDatabase(prefisso + tabella + ".mdb")
                .Execute(std::string("UPDATE ") + tabella +
                             " SET TipoPrenotazione = ? WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                         {lettera, demo::Hotel, n});
    };
    const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Today's booking stored with its status, and posted as it holds.
        core::ResetGlobals();
        core::G().NumeroHotel = demo::Hotel;
        occupancy::AggiornaDisponibilita("P", n, 0);
        stato("", c.statoCorrente);
        if (occupancy::TieneCamere(c.statoCorrente)) occupancy::AggiornaDisponibilita("P", n, 1);
        stato("2025", c.statoArchiviato);
        db::OpenDatabase("2025Scheda_Prenotazione.mdb")
            .Execute("UPDATE Scheda_Prenotazione SET DataModifica = ? WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                     {"20250101", demo::Hotel, n});
        db::CloseAll();
        ASSERT_EQ(differenze(), std::vector<std::string>{});
        const std::vector<std::string> tabellone = Tabellone("Disponibilita.mdb");
        db::CloseAll();

        ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", "2025");
        RIVizivNDT& s = Avvia();
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(core::G().PrefissoStagione, "2025");
        Trova(s, n);
        ASSERT_EQ(text::Left(s.Combo1->Text(), 1), c.statoArchiviato);
        if (c.azione == Azione::Salva) {
            ui.expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
            s.Tasto(0).click();
        } else {
            ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, domanda);
            ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "RINUNCIA DEL CLIENTE");
            ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo, domanda);
            s.Tasto(1).click();
        }
        ui.verifyAllExpectationsMet();
        Chiudi();
        core::ResetGlobals();

        // The archived booking is what was saved or cancelled; today's is as it was.
        auto archiviata = data.rows("2025Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                    "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n});
        ASSERT_EQ(archiviata.size(), 1u);
        EXPECT_EQ(text::Trim(archiviata[0]["TipoPrenotazione"].AsString()),
                  c.azione == Azione::Cancella ? "A" : c.statoArchiviato);
        EXPECT_EQ(archiviata[0]["DataModifica"].AsString(), files::TodayYYYYMMDD());
        EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = ? and TipoPrenotazione = ?",
                             {demo::Hotel, n, c.statoCorrente}),
                  1);
        EXPECT_EQ(Tabellone("Disponibilita.mdb"), tabellone);
        EXPECT_EQ(differenze(), std::vector<std::string>{});
        db::CloseAll();
    }
}

// On the server, a workstation's user (a LOGIN role, not the superuser)
// that lacks any right the program's work needs on a table (reading it, or
// adding, changing, deleting its rows) is refused at the start, naming the
// file, the table and the right to grant: a user that may write the log
// but not read it would pass the start and lose each save's log row.
TEST_F(DemoArchiviMancanti, OnTheServerEachRightTakenFromATableIsNamedAtTheStart) {
    const std::string server = TestServerBackend();
    if (server.empty()) GTEST_SKIP() << "a server's rights";
    RuoloServer ruolo(server, data.serverPrefix());
    ruolo.Concedi(FileDelDemo());
    data.writeText(db::kFileServer, {ruolo.Connessione(), data.serverPrefix()});
    // Every right given: the start goes on.
    RIVizivNDT& tutti = Avvia();
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(tutti.WasUnloaded());
    Chiudi();
    const struct {
        const char* file;
        const char* tabella;
    } tabelle[] = {{"Storico.mdb", "Storico"}, {"Camere_Prenotazione.mdb", "Camere_Prenotazione"}, {"Contatori.mdb", "Contatori"}};
    for (const auto& t : tabelle) {
        for (const std::string diritto : {"SELECT", "INSERT", "UPDATE", "DELETE"}) {
            SCOPED_TRACE(std::string(t.tabella) + " without " + diritto);
            ruolo.Revoca(diritto, t.file, t.tabella);
            ui.expectMsgBox(TestoDiritto(t.file, t.tabella, diritto), "Avvio", forms::vbOK, forms::vbCritical);
            RIVizivNDT& s = Avvia();
            ui.verifyAllExpectationsMet();
            EXPECT_TRUE(s.WasUnloaded());
            Chiudi();
            ruolo.Concedi(diritto, t.file, t.tabella);
        }
    }
}

// On the server, an archived season's files are asked every right the
// season's work needs on them once the season is chosen at the start, as the
// current season's are: a right taken from one of its own files (its
// bookings' notes, deposits, charge lines, segments, or the file's schema)
// stops the start on that season naming the file, where the start would go
// on and the first card cleared or the first save fail; the start on the
// current season, which opens none of them, goes on.
TEST_F(DemoArchiviMancanti, OnTheServerEachRightTakenFromAnArchivedSeasonsFileIsNamedWhenTheSeasonIsChosen) {
    const std::string server = TestServerBackend();
    if (server.empty()) GTEST_SKIP() << "a server's rights";
    db::OpenDatabase("AnagraficaHotels.mdb")
        .Execute("UPDATE AnagraficaHotels SET CodiceAssistenza = ? WHERE Numero = ?", {")", 1});
    std::vector<std::string> stagione = CopiaInStagione2025();
    // A historical customer's segments, of the season too.
    ASSERT_TRUE(db::FileExists("TipiAssegnatiStorico.mdb"));
    db::CopyFile("TipiAssegnatiStorico.mdb", "2025TipiAssegnatiStorico.mdb");
    stagione.push_back("2025TipiAssegnatiStorico.mdb");
    db::CloseAll();
    RuoloServer ruolo(server, data.serverPrefix());
    ruolo.Concedi(FileDelDemo());
    ruolo.Concedi(stagione);
    data.writeText(db::kFileServer, {ruolo.Connessione(), data.serverPrefix()});
    // The start, `scelta` answered for the season; then the refusal, when given.
    const auto avvia = [&](const std::string& scelta, const std::string& rifiuto = "") -> RIVizivNDT& {
        ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", scelta);
        if (!rifiuto.empty()) ui.expectMsgBox(rifiuto, "Avvio", forms::vbOK, forms::vbCritical);
        return Avvia();
    };
    // Every right given: the start on the season goes on.
    RIVizivNDT& tutti = avvia("2025");
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(tutti.WasUnloaded());
    EXPECT_EQ(core::G().PrefissoStagione, "2025");
    Chiudi();
    const struct {
        const char* file;
        const char* tabella;
        const char* diritto;  // "USAGE": the file's schema
    } casi[] = {
        {"2025Note_Prenotazione.mdb", "Note_Prenotazione", "DELETE"},
        {"2025Note_Prenotazione.mdb", "Modalita_Prenotazione", "SELECT"},
        {"2025Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "UPDATE"},
        {"2025Arrangiamento.mdb", "Arrangiamento", "INSERT"},
        {"2025TipiAssegnati.mdb", "TipiClienti", "DELETE"},
        {"2025TipiAssegnatiStorico.mdb", "TipiClienti", "INSERT"},
        {"2025Files_Prenotazione.mdb", "Files_Prenotazione", "USAGE"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.file) + " " + c.tabella + " without " + c.diritto);
        const bool uso = std::string(c.diritto) == "USAGE";
        if (uso) ruolo.RevocaUso(c.file);
        else ruolo.Revoca(c.diritto, c.file, c.tabella);
        // The current season chosen ("Annulla"): none of its files is opened.
        RIVizivNDT& corrente = avvia("");
        ui.verifyAllExpectationsMet();
        EXPECT_FALSE(corrente.WasUnloaded());
        EXPECT_EQ(core::G().PrefissoStagione, "");
        Chiudi();
        const std::string schema = ruolo.Schema(c.file);
        RIVizivNDT& s = avvia("2025", uso ? "Impossibile avviare il programma:\r\nIl file " + std::string(c.file) +
                                                " non può essere letto da questa postazione: l'utente del server dei "
                                                "dati non ha il permesso USAGE sullo schema " + schema +
                                                " (chiedere all'amministratore del server di concedergli il permesso "
                                                "USAGE sullo schema " + schema + "). Il file non è stato modificato."
                                          : TestoDiritto(c.file, c.tabella, c.diritto));
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(s.WasUnloaded());
        Chiudi();
        if (uso) ruolo.ConcediUso(c.file);
        else ruolo.Concedi(c.diritto, c.file, c.tabella);
    }
}

// A role that may only read one of an archived season's files, whichever it
// is: the choice of that season stops the start naming the file, as a right
// taken from one of today's files stops it; with the right back it goes on.
TEST_F(DemoArchiviMancanti, OnTheServerAnArchivedSeasonsFileOnlyReadIsNamedWhenTheSeasonIsChosen) {
    const std::string server = TestServerBackend();
    if (server.empty()) GTEST_SKIP() << "a server's rights";
    db::OpenDatabase("AnagraficaHotels.mdb")
        .Execute("UPDATE AnagraficaHotels SET CodiceAssistenza = ? WHERE Numero = ?", {")", 1});
    std::vector<std::string> stagione = CopiaInStagione2025();
    ASSERT_TRUE(db::FileExists("TipiAssegnatiStorico.mdb"));
    db::CopyFile("TipiAssegnatiStorico.mdb", "2025TipiAssegnatiStorico.mdb");
    stagione.push_back("2025TipiAssegnatiStorico.mdb");
    db::CloseAll();
    RuoloServer ruolo(server, data.serverPrefix());
    ruolo.Concedi(FileDelDemo());
    ruolo.Concedi(stagione);
    data.writeText(db::kFileServer, {ruolo.Connessione(), data.serverPrefix()});
    for (const std::string& file : stagione) {
        SCOPED_TRACE(file + " only read");
        const std::vector<const db::Table*> tabelle = db::DeclaredTables(file.substr(4));
        ASSERT_FALSE(tabelle.empty());
        for (const db::Table* t : tabelle)
            for (const char* diritto : {"INSERT", "UPDATE", "DELETE"}) ruolo.Revoca(diritto, file, t->name);
        ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", "2025");
        ui.expectMsgBox(forms::StartsWith("Impossibile avviare il programma:\r\nIl file " + file +
                                          " non può essere scritto da questa postazione"),
                        "Avvio", forms::vbOK, forms::vbCritical);
        RIVizivNDT& s = Avvia();
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(s.WasUnloaded());
        Chiudi();
        for (const db::Table* t : tabelle)
            for (const char* diritto : {"INSERT", "UPDATE", "DELETE"}) ruolo.Concedi(diritto, file, t->name);
    }
    ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", "2025");
    RIVizivNDT& s = Avvia();
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(s.WasUnloaded());
    Chiudi();
}

// Every counter the program draws from climbs over the highest number
// stored in each table it numbers (the hotel's rows), whatever the counter
// held: a booking, a quote, a customer, a company, an agency, an unwanted
// guest never takes a stored record's number.
TEST(ContatoriNumerati, EveryDrawClimbsOverTheHighestNumberStoredInEachTableItNumbers) {
    std::vector<std::string> contatori;
    for (const db::Table* t : db::DeclaredTables("Contatori.mdb"))
        for (const db::FieldDecl& f : t->fields)
            if (!db::NumberedTables("Contatori", f.name).empty()) contatori.push_back(f.name);
    for (const char* atteso : {"PrenotazioniHotel", "Preventivi", "Clienti", "Ditte", "Agenzie", "ClientiIndesiderati"})
        EXPECT_NE(std::find(contatori.begin(), contatori.end(), atteso), contatori.end()) << atteso;
    const int16_t hotel = 1;
    for (const std::string& campo : contatori) {
        for (const db::NumberedTable& numerata : db::NumberedTables("Contatori", campo)) {
            SCOPED_TRACE(campo + " over " + numerata.file + " " + numerata.table);
            TestDataFolder data;
            data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", hotel}, {campo, 2}});
            // The stored record: its key's other fields given any value.
            std::vector<std::pair<std::string, db::Value>> riga{{"NumeroHotel", hotel}, {numerata.column, 7}};
            for (const db::Table* t : db::DeclaredTables(numerata.file)) {
                if (!text::EqualsNoCase(t->name, numerata.table)) continue;
                for (const std::string& k : t->key.fields) {
                    if (text::EqualsNoCase(k, "NumeroHotel") || text::EqualsNoCase(k, numerata.column)) continue;
                    const auto f = std::find_if(t->fields.begin(), t->fields.end(),
                                                [&](const db::FieldDecl& d) { return text::EqualsNoCase(d.name, k); });
                    ASSERT_NE(f, t->fields.end());
                    riga.emplace_back(k, f->type.kind == db::Kind::Text ? db::Value("X") : db::Value(1));
                }
            }
            const auto aggiungi = [&] {
                db::Recordset rs = db::OpenDatabase(numerata.file).OpenRecordset(numerata.table);
                rs.AddNew();
                for (const auto& [campoRiga, valore] : riga) rs[campoRiga] = valore;
                rs.Update();
            };
            aggiungi();
            // Another hotel's higher number is no concern of this hotel's counter.
            riga[0].second = db::Value(hotel + 1);
            riga[1].second = db::Value(50);
            aggiungi();
            db::Database d = db::OpenDatabase("Contatori.mdb");
            EXPECT_EQ(db::DrawCounter(d, "Contatori", campo, "NumeroHotel = ?", {hotel}), 8);
            EXPECT_EQ(db::DrawCounter(d, "Contatori", campo, "NumeroHotel = ?", {hotel}), 9);
            EXPECT_EQ(data.count("Contatori.mdb", "Contatori", "NumeroHotel = ? and " + campo + " = 9", {hotel}), 1);
        }
    }
}

}  // namespace
