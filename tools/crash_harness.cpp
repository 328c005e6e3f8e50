// crash_harness: kills workstations in the middle of booking changes and
// checks what they leave. See crash_harness.h for the journal and
// crash_harness.sh for the loop that kills, checks and restarts.
//
//   crash_harness setup CARTELLA
//   crash_harness work CARTELLA SEME DIARIO [POSTO]  PCLocal (and NTerm) from the environment; POSTO
//                                                    names the bookings of a copy among others
//   crash_harness check CARTELLA DIARIO... [-- DIARIO...]
//   crash_harness cleanup CARTELLA                   drops the folder's schemas on the server
//
// `check` takes the journals of the workstations that are not running (their
// open operation is settled and written back as ESITO), then after "--" those
// of the workstations still running. Exit 0 when the folder is consistent, 1
// with a report otherwise, 2 when it cannot run.
//
// With RIVIZIV_TEST_BACKEND=server and RIVIZIV_TEST_SERVER (a libpq connection
// string) in the environment, `setup` puts the folder's tables on that server
// under a schema prefix of their own; every later mode finds the setting in
// the folder, as the program does.
#include <execinfo.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iterator>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/righe_prenotazione.h"
#include "platform/db/db.h"
#include "platform/db/server.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "tools/copia_archivi_comandi.h"
#include "tools/crash_harness.h"

namespace crash {

namespace {

using Campi = std::initializer_list<std::pair<const char*, db::Value>>;

void Riga(const std::string& file, const char* tabella, Campi campi) {
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(tabella);
    rs.AddNew();
    for (const auto& [nome, valore] : campi) rs[nome] = valore;
    rs.Update();
}

constexpr const char* Camere[] = {"101", "102", "103", "104", "105", "106"};  // 105, 106 singles

// The test server the run is asked to use, empty for the SQLite files.
std::string ServerDiProva() {
    const char* backend = std::getenv("RIVIZIV_TEST_BACKEND");
    const char* server = std::getenv("RIVIZIV_TEST_SERVER");
    if (!backend || std::string_view(backend) != "server" || !server) return {};
    return server;
}

// A prefix no other run on the same database has: runs may go side by side,
// and a kept run's schemas must not be taken over by the next one.
std::string NuovoPrefisso() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return "ch" + std::to_string(getpid()) + "_" + std::to_string(ms % 100000000) + "_";
}

}  // namespace

// Drops every schema of the folder's prefix and its rows in the file catalog.
// A folder without the setting has nothing on a server; an empty prefix
// would name every folder of the database, so it is refused.
int Pulisci(const std::string& cartella) {
    std::error_code ec;
    std::filesystem::current_path(cartella, ec);
    if (ec) {
        std::cerr << "cartella " << cartella << ": " << ec.message() << "\n";
        return 2;
    }
    const auto server = db::LeggiImpostazioneServer();
    if (!server) return 0;
    if (server->prefisso.empty()) {
        std::cerr << "la cartella non ha un prefisso proprio sul server: schemi non cancellati\n";
        return 2;
    }
    PGconn* c = PQconnectdb(server->connessione.c_str());
    const auto esegui = [c](const std::string& sql, const std::string& valore) {
        const char* valori[] = {valore.c_str()};
        PGresult* r = PQexecParams(c, sql.c_str(), 1, nullptr, valori, nullptr, nullptr, 0);
        const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) std::cerr << "crash_harness cleanup: " << PQresultErrorMessage(r);
        return std::pair{r, ok};
    };
    // What a cascade takes with it is no news.
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    int esito = 0;
    if (PQstatus(c) != CONNECTION_OK) {
        std::cerr << "crash_harness cleanup: " << PQerrorMessage(c);
        esito = 2;
    } else {
        auto [schemi, ok] = esegui("SELECT quote_ident(nspname) FROM pg_namespace WHERE starts_with(nspname, $1)",
                                   server->prefisso);
        // One schema at a time: a file's many tables and indexes in one
        // transaction would run out of the server's lock table.
        for (int i = 0; ok && i < PQntuples(schemi); ++i) {
            PGresult* r = PQexec(c, (std::string("DROP SCHEMA IF EXISTS ") + PQgetvalue(schemi, i, 0) + " CASCADE").c_str());
            if (PQresultStatus(r) != PGRES_COMMAND_OK) {
                std::cerr << "crash_harness cleanup: " << PQresultErrorMessage(r);
                ok = false;
            }
            PQclear(r);
        }
        PQclear(schemi);
        if (ok) {
            auto [r, cancellati] = esegui("DELETE FROM jet.files WHERE starts_with(schema, $1)", server->prefisso);
            PQclear(r);
            ok = cancellati;
        }
        esito = ok ? 0 : 2;
    }
    PQfinish(c);
    return esito;
}

// Two hotels with the same six rooms, two types, their counters; no operator
// prompt (every workstation's default operator is "Mario"); arrivals from a
// month ahead over two months. Last year's season is archived beside
// today's (the start asks which season to open), with bookings numbered as
// today's first ones will be: no workstation works on those, and the check
// finds them as they were set up.
int Prepara(const std::string& cartella) {
    std::error_code ec;
    std::filesystem::create_directories(cartella, ec);
    if (ec || !std::filesystem::is_empty(cartella, ec)) {
        std::cerr << "la cartella " << cartella << text::ToUtf8(" non si crea o non è vuota") << "\n";
        return 2;
    }
    std::filesystem::current_path(cartella);
    // An installed data folder has every file: none is created while the
    // workstations run.
    for (const std::string& file : db::DeclaredFiles()) db::OpenDatabase(file);
    for (int hotel : {1, 2}) {
        Riga("AnagraficaHotels.mdb", "AnagraficaHotels",
             {{"Numero", hotel}, {"RagioneSociale", hotel == 1 ? "HOTEL MARINA" : "HOTEL COLLINA"}, {"CodiceAssistenza", ")"}});
        Riga("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", hotel}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 4}});
        Riga("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", hotel}, {"Sigla", "SGL"}, {"Tipologia", "C"}, {"Quantita", 2}});
        for (const char* camera : Camere) {
            const bool singola = PersoneCamera(camera) == "1";
            Riga("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", hotel}, {"NumeroCamera", camera}, {"TipoCamera", singola ? "SGL" : "DBL"},
                  {"PostiLetto", singola ? 1 : 2}, {"Agibile", "S"}});
        }
        Riga("Contatori.mdb", "Contatori", {{"NumeroHotel", hotel}, {"PrenotazioniHotel", 0}});
        Riga("ModoPagamento.mdb", "ModoPagamento", {{"NumeroHotel", hotel}, {"Sigla", "01"}, {"Descrizione", "CONTANTI"}});
    }
    for (int pc = 1; pc <= 9; ++pc) files::WriteLines("opg" + std::to_string(pc) + ".txt", {"Mario"});
    files::WriteLines("ModPrenoLista.txt", {"TELEFONO", "E-MAIL"});
    files::WriteLines("Parametri.txt", std::vector<std::string>(90, "N"));
    const Giorno primo = Oggi() + std::chrono::days(30);
    const std::string archiviata = std::to_string(int(std::chrono::year_month_day(Oggi()).year()) - 1);
    for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
        if (t.stagione && !db::FileExists(archiviata + t.file)) db::CopyFile(t.file, archiviata + t.file);
    std::vector<std::string> archivio;
    for (int hotel : {1, 2})
        for (int n = 1; n <= static_cast<int>(std::size(Camere)); ++n) {
            const std::string camera = Camere[n - 1], persone = PersoneCamera(camera);
            Stato s;
            s.presente = true;
            s.stagione = archiviata;
            s.hotel = hotel;
            s.numero = n;
            s.tipo = "C";
            s.camere = {{camera, Archivio(primo + std::chrono::days(5 * n)), Archivio(primo + std::chrono::days(5 * n + 3))}};
            const std::string id = "A" + std::to_string(hotel) + "N" + std::to_string(n);
            Riga(archiviata + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", n}, {"NomeCliente", "OSPITE " + id},
                  {"DataRegistrazione", Archivio(Oggi() - std::chrono::days(365))}, {"TipoPrenotazione", "C"},
                  {"NumeroPersone", std::stoi(persone)}});
            Riga(archiviata + "Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", n}, {"DataArrivo", s.camere[0].dal},
                  {"DataPartenza", s.camere[0].al}, {"TipoPrenotazione", "C"},
                  {"TipoCamera", persone == "1" ? "SGL" : "DBL"}, {"QuantitàCamere", 1}, {"NumeroCamera", camera},
                  {"Trattamento", "BB"}, {"NumeroPersone", std::stoi(persone)}});
            archivio.push_back(id + " " + Scrivi(s));
        }
    files::WriteLines(FileArchivio, archivio);
    std::string camere;
    for (const char* c : Camere) camere += std::string(camere.empty() ? "" : " ") + c;
    files::WriteLines(FileImpostazioni, {Archivio(primo), "60", camere, "2", archiviata});
    // On a server the folder is copied there as a site's is: its setting
    // written, then the copy tool, which moves the files aside.
    if (const std::string server = ServerDiProva(); !server.empty()) {
        const std::string prefisso = NuovoPrefisso();
        db::CloseAll();
        if (!files::WriteLines(db::kFileServer, {server, prefisso})) {
            std::cerr << "impossibile scrivere " << db::kFileServer << "\n";
            return 2;
        }
        std::cout << "server: " << server << ", prefisso " << prefisso << "\n";
        std::ostringstream out, err;
        if (copia_archivi::Esegui({"verso-server", std::filesystem::current_path().string()}, out, err) != 0) {
            std::cerr << "copia sul server non riuscita: " << err.str() << out.str();
            return 2;
        }
    }
    return 0;
}

}  // namespace crash

namespace {

// A workstation ended by an exception nothing could catch leaves the frames
// that threw it in its log (addresses for addr2line).
[[noreturn]] void FineSenzaRimedio() {
    void* frames[64];
    const int n = backtrace(frames, 64);
    static const char titolo[] = "terminate: stack\n";
    if (const std::exception_ptr e = std::current_exception()) try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            std::cerr << "terminate: " << x.what() << std::endl;
        } catch (...) {
        }
    [[maybe_unused]] const auto scritti = write(STDERR_FILENO, titolo, sizeof titolo - 1);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    std::set_terminate(FineSenzaRimedio);
    const std::vector<std::string> a(argv + 1, argv + argc);
    const char* uso =
        "uso: crash_harness setup CARTELLA\n"
        "     crash_harness work CARTELLA SEME DIARIO [POSTO]\n"
        "     crash_harness check CARTELLA DIARIO... [-- DIARIO...]\n"
        "     crash_harness cleanup CARTELLA\n";
    try {
        if (a.size() == 2 && a[0] == "setup") return crash::Prepara(a[1]);
        if (a.size() == 2 && a[0] == "cleanup") return crash::Pulisci(a[1]);
        if ((a.size() == 4 || a.size() == 5) && a[0] == "work")
            return crash::Lavora(a[1], static_cast<unsigned>(std::stoul(a[2])), a[3], a.size() == 5 ? std::stoi(a[4]) : 0);
        if (a.size() >= 3 && a[0] == "check") {
            std::vector<std::string> fermi, attivi;
            bool dopo = false;
            for (size_t i = 2; i < a.size(); ++i) {
                if (a[i] == "--") {
                    dopo = true;
                    continue;
                }
                (dopo ? attivi : fermi).push_back(a[i]);
            }
            return crash::Controlla(a[1], fermi, attivi);
        }
    } catch (const std::exception& e) {
        std::cerr << "crash_harness: " << text::ToUtf8(e.what()) << "\n";
        return 2;
    }
    std::cerr << uso;
    return 2;
}
