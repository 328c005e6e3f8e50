// The front desk's waits, each on seeded data folders of 2,000, 7,000 and
// 20,000 bookings (100 rooms, every booking stored by the booking screen's
// own save: tools/dati_prova.h). Each figure carries its size and its goal
// in its name ("SalvaNuova/7000/goal<3ms").
//
//   ./bench/banco_front_desk [--dimensioni=2000,7000] [Google Benchmark flags]
//
// The folders are built once under <build>/bench-data/<size>-<seed> (about
// a minute and a half for 20,000) and copied to a scratch folder for each
// group of figures; the saves work on a copy of their own. The "first"
// figures run ten copies of this program, each timing its very first save
// or search, and give the median.
//
// With BANCO_SERVER set to a libpq connection string, the same figures run
// with the tables on that server (a data folder holding its text files and a
// ServerDati.txt); their names carry "server" and the server's goals
// ("SalvaNuova/7000/server/goal<10ms"). Measure on a cluster that syncs its
// commits to disk (fsync, synchronous_commit on), as a hotel's would:
//
//   BANCO_SERVER="host=/tmp/pg-bench/sock port=54340 dbname=riviziv user=riviziv" ./bench/banco_front_desk
//
// The run's schemas are named "banco<pid>_..." and dropped at its end; a run
// that is killed leaves them behind.
#include <benchmark/benchmark.h>

#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/prenotazioni_bench.h"
#include "booking_records/CosaCercare.h"
#include "booking_records/lista_prenotazioni.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/colonne.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/pg_errori.h"
#include "platform/db/server.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "printing/listato.h"
#include "testsupport/list_form.h"
#include "tools/copia_archivi_comandi.h"
#include "tools/dati_prova.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t Seme = 1;
constexpr int Figli = 10;

fs::path CartellaDati(int dimensione) {
    const char* altrove = std::getenv("BANCO_DATI");
    const fs::path base = altrove && *altrove ? fs::path(altrove) : fs::path(BANCO_DATI_DIR);
    return base / (std::to_string(dimensione) + "-" + std::to_string(Seme));
}

// What the program does at start for workstation 1 on the day the folder's
// bookings were taken.
void Postazione() {
    core::ResetGlobals();
    files::SetWorkstation({1, 0, ""});
    files::SetFixedNow(files::DateTime{dati_prova::AnnoOggi, dati_prova::MeseOggi, dati_prova::GiornoOggi, 10, 0, 0});
}

// Builds the folder of that size when it is missing, in a child process so
// that this one starts the figures with nothing open; an interrupted build
// never passes for a whole folder.
void AssicuraCartella(int dimensione) {
    const fs::path cartella = CartellaDati(dimensione);
    if (fs::exists(cartella / dati_prova::FileRiepilogo)) return;
    const fs::path parziale = cartella.string() + ".parziale";
    fs::remove_all(parziale);
    fs::create_directories(parziale);
    std::fprintf(stderr, "Creo %s (%d prenotazioni)...\n", cartella.c_str(), dimensione);
    const pid_t pid = fork();
    if (pid == 0) {
        int rc = 0;
        try {
            fs::current_path(parziale);
            dati_prova::CreaDatiProva(dimensione, Seme, [](int fatte, int totale) {
                std::fprintf(stderr, "  %d/%d\n", fatte, totale);
            });
        } catch (const std::exception& e) {
            std::fprintf(stderr, "errore: %s\n", text::ToUtf8(e.what()).c_str());
            rc = 1;
        }
        std::exit(rc);  // the databases closed as at the end of the tool: no journal left beside them
    }
    int stato = 0;
    waitpid(pid, &stato, 0);
    if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0) {
        std::fprintf(stderr, "la cartella di %d prenotazioni non e' stata creata\n", dimensione);
        std::exit(1);
    }
    fs::remove_all(cartella);
    fs::rename(parziale, cartella);
}

// ---- The tables on a server (BANCO_SERVER) ---------------------------------------

const char* Server() {
    const char* s = std::getenv("BANCO_SERVER");
    return s && *s ? s : nullptr;
}

// The server's side of the scratch copies: each size's SQLite folder copied
// once to a model prefix by copia-archivi (row by row through this process,
// then compared with the folder), and every scratch copy made from the model
// on the server itself, table by table. Every prefix of the run is dropped
// at its end, and only by the process that made it.
class ArchiviServer {
public:
    explicit ArchiviServer(std::string connessione)
        : connessione_(std::move(connessione)), base_("banco" + std::to_string(getpid()) + "_"), padre_(getpid()) {
        const char* chiavi[] = {"dbname", "client_encoding", "application_name", "options", nullptr};
        // The search path is the one copia-archivi works with, so that the
        // index definitions the copies read back name the library as it does.
        const char* valori[] = {connessione_.c_str(), "UTF8", "banco_front_desk",
                                "-c lock_timeout=30s -c search_path=jet", nullptr};
        c_ = PQconnectdbParams(chiavi, valori, 1);
        if (!c_ || PQstatus(c_) != CONNECTION_OK)
            throw std::runtime_error("BANCO_SERVER: " + (c_ ? text::FromUtf8(PQerrorMessage(c_)) : "memoria esaurita"));
        PQsetNoticeProcessor(c_, [](void*, const char*) {}, nullptr);
    }
    ~ArchiviServer() {
        if (getpid() == padre_) {
            for (const std::string& p : std::set<std::string>(prefissi_)) Elimina(p);
        }
        PQfinish(c_);
    }
    ArchiviServer(const ArchiviServer&) = delete;
    ArchiviServer& operator=(const ArchiviServer&) = delete;

    const std::string& Connessione() const { return connessione_; }

    // A prefix of its own holding a copy of every file of the folder of that size.
    std::string NuovaCopia(int dimensione) {
        const std::string modello = Modello(dimensione);
        const std::string prefisso = base_ + std::to_string(++copie_) + "_";
        prefissi_.insert(prefisso);
        std::vector<std::string> copiati;
        Esegui("BEGIN");
        try {
            for (const auto& [schema, nome] : File(modello)) {
                db::pg::CopiaFile(c_, modello, nome, prefisso, nome);
                copiati.push_back(db::pg::NomeSchema(prefisso, nome));
            }
            Esegui("COMMIT");
        } catch (...) {
            PQclear(PQexec(c_, "ROLLBACK"));
            throw;
        }
        // A server in use has its statistics (autovacuum gathers them within a
        // minute of a bulk load); tables just filled have none, and the
        // planner would guess until then.
        for (const std::string& schema : copiati) db::pg::Analizza(c_, schema);
        return prefisso;
    }

    // Drops every file of the prefix; a failure is told and passed over.
    void Elimina(const std::string& prefisso) {
        try {
            Esegui("BEGIN");
            for (const auto& f : File(prefisso)) db::pg::CancellaFile(c_, prefisso, f.second);
            Esegui("COMMIT");
            prefissi_.erase(prefisso);
        } catch (const std::exception& e) {
            PQclear(PQexec(c_, "ROLLBACK"));
            std::fprintf(stderr, "prefisso %s non eliminato dal server: %s\n", prefisso.c_str(),
                         text::ToUtf8(e.what()).c_str());
        }
    }

private:
    using Risultato = db::pg::Risultato;

    Risultato Esegui(const std::string& sql, const db::pg::Parametri& valori = {}) { return db::pg::Esegui(c_, sql, valori); }

    // The files of exactly this prefix (a longer prefix's files start with
    // it too): schema (UTF-8) and the file's name (1252).
    std::vector<std::pair<std::string, std::string>> File(const std::string& prefisso) {
        const Risultato r = Esegui("SELECT schema, name FROM jet.files WHERE starts_with(schema, $1) ORDER BY schema",
                                   {prefisso});
        std::vector<std::pair<std::string, std::string>> out;
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            const std::string schema = PQgetvalue(r.get(), i, 0), nome = text::FromUtf8(PQgetvalue(r.get(), i, 1));
            if (db::pg::NomeSchema(prefisso, nome) == schema) out.emplace_back(schema, nome);
        }
        return out;
    }

    std::string Modello(int dimensione) {
        auto [it, nuovo] = modelli_.try_emplace(dimensione, base_ + "m" + std::to_string(dimensione) + "_");
        if (!nuovo) return it->second;
        prefissi_.insert(it->second);
        std::fprintf(stderr, "Copio %s sul server...\n", CartellaDati(dimensione).c_str());
        std::ostringstream out, err;
        const int esito = copia_archivi::Esegui({"verso-server", CartellaDati(dimensione).string(), "--server",
                                                 connessione_, "--prefisso", it->second},
                                                out, err);
        if (esito != 0) {
            modelli_.erase(it);
            throw std::runtime_error("copia-archivi: " + err.str());
        }
        return it->second;
    }

    std::string connessione_, base_;
    pid_t padre_;
    PGconn* c_ = nullptr;
    std::map<int, std::string> modelli_;
    std::set<std::string> prefissi_;
    int copie_ = 0;
};

std::unique_ptr<ArchiviServer> server;
std::map<fs::path, std::string> prefissiCopie;  // scratch folder -> its prefix on the server

// A scratch copy of the folder of that size. On the server, a folder of the
// folder's text files (the data folder keeps them) naming a prefix of its
// own whose files are a copy of the folder's databases.
fs::path CopiaDiLavoro(int dimensione) {
    std::string modello = (fs::temp_directory_path() / "banco-front-desk-XXXXXX").string();
    if (!mkdtemp(modello.data())) throw std::runtime_error("mkdtemp");
    if (!server) {
        fs::copy(CartellaDati(dimensione), modello, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return modello;
    }
    for (const auto& voce : fs::directory_iterator(CartellaDati(dimensione))) {
        std::string nome = voce.path().filename().string();
        for (char& ch : nome) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const bool archivio = nome.ends_with(".mdb") || nome.ends_with(".mdb-wal") || nome.ends_with(".mdb-shm") ||
                              nome.ends_with(".mdb-journal");
        if (!archivio) fs::copy(voce.path(), modello / voce.path().filename(), fs::copy_options::recursive);
    }
    const std::string prefisso = server->NuovaCopia(dimensione);
    prefissiCopie[modello] = prefisso;
    std::ofstream(fs::path(modello) / db::kFileServer, std::ios::binary)
        << server->Connessione() << "\r\n" << prefisso << "\r\n";
    return modello;
}

void EliminaCopia(const fs::path& cartella) {
    std::error_code ec;
    fs::remove_all(cartella, ec);
    const auto p = prefissiCopie.find(cartella);
    if (p == prefissiCopie.end()) return;
    if (server) server->Elimina(p->second);
    prefissiCopie.erase(p);
}

const std::vector<dati_prova::Soggiorno>& Soggiorni(int dimensione) {
    static std::map<int, std::vector<dati_prova::Soggiorno>> piani;
    auto& p = piani[dimensione];
    if (p.empty()) p = dati_prova::Pianifica(dimensione, Seme);
    return p;
}

// The rooms' nights as the folder holds them, for saves that must find
// their room free: stays are taken from the second quarter of the folder's
// days on, room after room, then day after day.
class Libere {
public:
    Libere(const std::vector<dati_prova::Soggiorno>& s, int giorni) : inizio_(giorni / 4) {
        for (const auto& x : s) Prendi(x.stanza, x.arrivo, x.notti);
    }
    struct Posto {
        int stanza, arrivo;
    };
    Posto Cerca(int notti) {
        for (;; ++cursore_) {
            const int stanza = static_cast<int>(cursore_ % dati_prova::Camere);
            const int arrivo = inizio_ + static_cast<int>(cursore_ / dati_prova::Camere);
            if (!Libera(stanza, arrivo, notti)) continue;
            Prendi(stanza, arrivo, notti);
            return {stanza, arrivo};
        }
    }

private:
    std::vector<bool>& Notti(int stanza, int fino) {
        auto& n = presa_[stanza];
        if (static_cast<int>(n.size()) < fino) n.resize(fino + 64, false);
        return n;
    }
    bool Libera(int stanza, int arrivo, int notti) {
        auto& n = Notti(stanza, arrivo + notti);
        for (int d = arrivo; d < arrivo + notti; ++d)
            if (n[d]) return false;
        return true;
    }
    void Prendi(int stanza, int arrivo, int notti) {
        auto& n = Notti(stanza, arrivo + notti);
        for (int d = arrivo; d < arrivo + notti; ++d) n[d] = true;
    }
    std::array<std::vector<bool>, dati_prova::Camere> presa_;
    int inizio_;
    long cursore_ = 0;
};

booking_screen::RigaCameraPreno RigaCamera(int stanza, int arrivo, int notti, int persone) {
    const dati_prova::Stanza& s = dati_prova::Stanze()[stanza];
    booking_screen::RigaCameraPreno r;
    r.Quantita = "1";
    r.TipoCamera = s.tipo;
    r.NumeroCamera = s.numero;
    r.Arrivo = dati_prova::Giorno(arrivo, true);
    r.Partenza = dati_prova::Giorno(arrivo + notti, true);
    r.Persone = persone;
    r.Arrangiamento = "BB";
    r.Prezzo = "110,00";
    r.GiorniPacchetto = "0";
    r.Preferenze = "VISTA MARE";
    return r;
}

// A new walk-in booking of one room for two nights (or one person in a
// single) typed on the screen, ready for "&Registra".
void CompilaNuova(booking_screen::RIVizivNDT& s, Libere& libere) {
    const Libere::Posto p = libere.Cerca(2);
    const int persone = std::min(2, dati_prova::Stanze()[p.stanza].posti);
    s.Text1(0).type("Neri Paolo");
    s.Text1(4).type(std::to_string(persone));
    s.List1(2).Clear();
    s.List1(2).AddItem(RigaCamera(p.stanza, p.arrivo, 2, persone).Build());
}

void Registra(forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s) {
    ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
}

// "&Trova" by the name "Rossi", every kind of booking, into the screen's list.
void TrovaRossi(forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s) {
    ui.expectDialog("CosaCercare", [](forms::Form& f) {
        auto& d = static_cast<booking_records::CosaCercare&>(f);
        d.Text1(1).type("rossi");
        d.Combo1->select(8);  // "Tutte"
        d.Tasto(0).click();
    });
    s.Tasto(3).click();
}

// A scratch copy of a folder as the current data folder, with the booking
// screen started on it.
struct Banco {
    int dimensione;
    fs::path cartella, precedente = fs::current_path();
    dati_prova::Riepilogo riepilogo;
    std::optional<Libere> libere;
    std::unique_ptr<forms::HeadlessDriver> ui;
    booking_screen::RIVizivNDT* schermo = nullptr;

    explicit Banco(int d) : dimensione(d), cartella(CopiaDiLavoro(d)) {
        db::CloseAll();
        fs::current_path(cartella);
        riepilogo = dati_prova::LeggiRiepilogo();
        libere.emplace(Soggiorni(d), riepilogo.giorni);
        Postazione();
        ui = std::make_unique<forms::HeadlessDriver>();
        schermo = &ui->start<booking_screen::RIVizivNDT>();
    }
    ~Banco() {
        ui.reset();
        db::CloseAll();
        std::error_code ec;
        fs::current_path(precedente, ec);
        EliminaCopia(cartella);
    }
    // The middle day of the folder, "YYYYMMDD".
    std::string GiornoCentrale() const { return dati_prova::Giorno(riepilogo.giorni / 2); }
};

// Figures that only read share one copy per size; each figure that writes
// gets a fresh copy of its own.
std::unique_ptr<Banco> banco;
std::string proprietario;
Banco& Usa(int dimensione, const std::string& chi) {
    if (!banco || banco->dimensione != dimensione || proprietario != chi) {
        banco.reset();
        banco = std::make_unique<Banco>(dimensione);
        proprietario = chi;
    }
    return *banco;
}

// With BANCO_MOSTRA set, the first lines of what a figure filled, on stderr,
// to see what is measured.
void Mostra(const char* figura, const std::vector<std::string>& righe) {
    static std::set<std::string> mostrate;
    if (!std::getenv("BANCO_MOSTRA") || !mostrate.insert(figura).second) return;
    std::fprintf(stderr, "%s: %zu righe\n", figura, righe.size());
    for (size_t i = 0; i < righe.size() && i < 3; ++i) std::fprintf(stderr, "  %s\n", text::ToUtf8(righe[i]).c_str());
}
std::vector<std::string> Righe(const forms::Control& lista) {
    std::vector<std::string> r;
    for (int i = 0; i < lista.ListCount(); ++i) r.push_back(lista.List(i));
    return r;
}

// ---- The figures --------------------------------------------------------------

// Click on "&Registra" to the empty screen: a new one-room booking.
void SalvaNuova(benchmark::State& state, int dimensione) {
    Banco& b = Usa(dimensione, "SalvaNuova");
    for (auto _ : state) {
        state.PauseTiming();
        CompilaNuova(*b.schermo, *b.libere);
        state.ResumeTiming();
        Registra(*b.ui, *b.schermo);
    }
}

// A stored booking loaded on the screen, its phone number changed, saved.
void SalvaModifica(benchmark::State& state, int dimensione) {
    Banco& b = Usa(dimensione, "SalvaModifica");
    long i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int32_t n = static_cast<int32_t>(1 + (i * 7919) % dimensione);
        core::G().NumeroPrenotazione = n;
        b.schermo->RecuperaPrenotazione();
        b.schermo->Text1(3).SetText("0541 " + std::to_string(100000 + i++));
        state.ResumeTiming();
        b.ui->expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        b.schermo->Tasto(0).click();
    }
}

void TrovaRossiFigura(benchmark::State& state, int dimensione) {
    Banco& b = Usa(dimensione, "letture");
    for (auto _ : state) TrovaRossi(*b.ui, *b.schermo);
    state.counters["righe"] = b.schermo->List1(0).ListCount();
    Mostra("TrovaRossi", Righe(b.schermo->List1(0)));
}

// A booking of the "&Trova" list clicked, as the clerk opens it: the
// booking loaded on the screen. Loading writes (the channel snapshot, the
// guests left without a booking), so the figure has a copy of its own.
void CaricaPrenotazione(benchmark::State& state, int dimensione) {
    Banco& b = Usa(dimensione, "CaricaPrenotazione");
    booking_screen::RIVizivNDT& s = *b.schermo;
    TrovaRossi(*b.ui, s);
    const int righe = s.List1(0).ListCount();
    if (righe < 2) {
        state.SkipWithError("la ricerca non ha trovato prenotazioni da aprire");
        return;
    }
    long i = 0;
    int riga = 0;
    for (auto _ : state) {
        // Never the line picked last: picking it again loads nothing.
        const int k = static_cast<int>((i++ * 7919) % righe);
        riga = k == s.List1(0).ListIndex() ? (k + 1) % righe : k;
        s.List1(0).select(riga);
    }
    const std::string numero = text::Trim(text::Mid(s.List1(0).List(riga), 22, 6));
    if (s.Text1(0).Text().empty() || std::to_string(core::G().NumeroPrenotazione) != numero)
        state.SkipWithError(("la prenotazione " + numero + " non e' stata caricata").c_str());
}

void ListaArrivi(benchmark::State& state, int dimensione) {
    Banco& b = Usa(dimensione, "letture");
    core::Globals::Ricerca c;
    c.CercaData = b.GiornoCentrale();
    c.CercaTipo = "T";
    c.CercaHotel = "  1";
    std::vector<std::string> righe;
    for (auto _ : state) righe = booking_records::RigheListaPrenotazioni(c, "Ok");
    state.counters["righe"] = static_cast<double>(righe.size());
    Mostra("ListaArrivi", righe);
}

// The month board: for every room of the register, in its order, the 31
// days' use letter, booking number and name piece.
struct CellaTabellone {
    std::string uso, codice, cliente;
};
struct Tabellone {
    std::vector<std::string> camere;
    std::vector<std::array<CellaTabellone, 31>> giorni;
};
Tabellone LeggiTabellone(int16_t hotel, int anno, int mese) {
    Tabellone t;
    db::Database disponibilita = db::OpenDatabase("Disponibilita.mdb");
    db::Recordset camere = db::OpenDatabase("NumeriCamere.mdb")
                               .OpenRecordset("SELECT NumeroCamera FROM NumeriCamere WHERE NumeroHotel = ? "
                                              "ORDER BY NumeroCamera",
                                              {hotel});
    const occupancy::MeseTabellone tabellone = occupancy::LeggiMeseMonitor(disponibilita, hotel, anno, mese);
    for (; !camere.Eof(); camere.MoveNext()) {
        const std::string camera = camere["NumeroCamera"].AsString();
        t.camere.push_back(camera);
        auto& riga = t.giorni.emplace_back();
        const occupancy::TestiMonitor& m = tabellone.Camera(camera);
        for (int d = 1; d <= 31; ++d) {
            const occupancy::CellaMonitor c = occupancy::LeggiCella(m, d);
            riga[d - 1] = {std::string(c.Uso), std::string(c.Codice), std::string(c.Cliente)};
        }
    }
    return t;
}

void TabelloneMese(benchmark::State& state, int dimensione) {
    Banco& b = Usa(dimensione, "letture");
    const std::string giorno = b.GiornoCentrale();
    const int anno = std::stoi(giorno.substr(0, 4)), mese = std::stoi(giorno.substr(4, 2));
    Tabellone t;
    for (auto _ : state) t = LeggiTabellone(1, anno, mese);
    long occupate = 0;
    for (const auto& riga : t.giorni)
        for (const auto& c : riga) occupate += c.codice.find_first_not_of(" 0") != std::string::npos;
    state.counters["camere"] = static_cast<double>(t.camere.size());
    state.counters["notti_occupate"] = static_cast<double>(occupate);
}

// The rooms file in columns, up to 9,999 lines (fewer at 2,000 and 7,000
// bookings: one line per room row).
void ListaColonne(benchmark::State& state, int dimensione) {
    Usa(dimensione, "letture");
    core::LayoutColonne l;
    core::AzzeraColonne(l);
    ColonneRigheCamere(l);
    ElencoDiProva form;
    db::Recordset rs = db::OpenDatabase("Camere_Prenotazione.mdb").OpenRecordset("Camere_Prenotazione");
    for (auto _ : state) {
        std::string totali = core::CaricaListaColonne(rs, "NumeroHotel = ?", {1}, *form.List1, *form.Label1, l, 9999);
        benchmark::DoNotOptimize(totali);
    }
    state.counters["righe"] = form.List1->ListCount();
    Mostra("ListaColonne", form.Righe());
}

// The bookings present in the middle month, with the customer's name looked
// up in the booking header.
void ListatoPresenze(benchmark::State& state, int dimensione) {
    Banco& b = Usa(dimensione, "letture");
    files::WriteLines("PresenzeMese.stp", {"0,Presenze del mese,Camere_Prenotazione.mdb,Camere_Prenotazione,",
                                           "1,Numero,,,NumeroPrenotazione,7,N,S,",
                                           "2,Camera,,,NumeroCamera,6,N,S,",
                                           "3,Cliente,Scheda_Prenotazione.mdb,Scheda_Prenotazione,NomeCliente,25,N,S,"
                                           "NumeroPrenotazione,NumeroPrenotazione",
                                           "4,Arrivo,,,DataArrivo,10,N,S,",
                                           "5,Partenza,,,DataPartenza,10,N,S,",
                                           "6,Pers,,,NumeroPersone,5,S,S,",
                                           "7,Prezzo,,,Prezzo,10,S,S,"});
    const std::string giorno = b.GiornoCentrale();
    const std::string primo = giorno.substr(0, 6) + "01", ultimo = giorno.substr(0, 6) + "31";
    const printing::CriteriStampa criteri{"DataArrivo <= ? and DataPartenza > ?", {ultimo, primo}};
    printing::Listato l;
    for (auto _ : state) l = printing::PreparaListato("PresenzeMese.stp", criteri, "DataArrivo", text::Currency(1));
    state.counters["righe"] = static_cast<double>(l.Righe.size());
    Mostra("ListatoPresenze", l.Righe);
    // The name column (after "|Numero |Camera|") must show names.
    if (l.Righe.empty() || l.Righe.front().find_first_not_of(' ', 16) >= 41)
        state.SkipWithError("il listato non mostra il nome del cliente");
}

// "Assegnazione camere automatico?" answered Yes for one double room of a
// three-night stay, as the screen calls it, on days spread over the folder.
void AssegnaCamere(benchmark::State& state, int dimensione) {
    Banco& b = Usa(dimensione, "letture");
    booking_screen::RIVizivNDT& s = *b.schermo;
    const int giorni = std::max(1, b.riepilogo.giorni / 2);
    long i = 0, assegnate = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.List1(2).Clear();
        const int arrivo = b.riepilogo.giorni / 4 + static_cast<int>((i++ * 3) % giorni);
        const std::string dal = dati_prova::Giorno(arrivo, true), al = dati_prova::Giorno(arrivo + 3, true);
        state.ResumeTiming();
        assegnate += 1 - s.AssegnaCamere(1, "DBL", dal, al, "C", 2, s.List1(2), core::G().NumeroPrenotazione, 0, "BB",
                                         text::Currency(110), "", false);
    }
    s.List1(2).Clear();
    state.counters["assegnate"] = benchmark::Counter(static_cast<double>(assegnate), benchmark::Counter::kAvgIterations);
}

// ---- The first save and search of a fresh process -------------------------------

// In a copy of this program: the screen started on the folder, then the very
// first save (argomenti: the room index, the arrival day) or the very first
// search, timed; prints the milliseconds.
int Figlio(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string cosa = argv[2];
    fs::current_path(argv[3]);
    Postazione();
    // As the program does: the statements of the last run remembered before the
    // start, and compiled in the idle moment after the window first shows, long
    // before a clerk has typed a booking.
    const fs::path memoria = fs::path(argv[3]).string() + ".istruzioni";
    db::RicordaIstruzioni(memoria);
    forms::HeadlessDriver ui;
    booking_screen::RIVizivNDT& s = ui.start<booking_screen::RIVizivNDT>();
    while (db::PreparaIstruzioniRicordate(40) > 0) {
    }
    // The wall time, and the processor time of this process: a machine busy
    // with other work stretches the first and not the second.
    std::chrono::steady_clock::duration tempo{};
    double cpu = 0;
    const auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    std::string esito;
    if (cosa == "salva" && argc == 6) {
        const int stanza = std::atoi(argv[4]), arrivo = std::atoi(argv[5]);
        const int persone = std::min(2, dati_prova::Stanze()[stanza].posti);
        s.Text1(0).type("Neri Paolo");
        s.Text1(4).type(std::to_string(persone));
        s.List1(2).AddItem(RigaCamera(stanza, arrivo, 2, persone).Build());
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpuMs();
        Registra(ui, s);
        tempo = std::chrono::steady_clock::now() - t0;
        cpu = cpuMs() - c0;
        esito = s.Text1(0).Text().empty() && ui.pendingExpectations() == 0 ? "ok" : "non-registrata";
    } else if (cosa == "trova") {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpuMs();
        TrovaRossi(ui, s);
        tempo = std::chrono::steady_clock::now() - t0;
        cpu = cpuMs() - c0;
        esito = std::to_string(s.List1(0).ListCount());
    } else {
        return 2;
    }
    db::SalvaIstruzioniRicordate();
    std::printf("%.4f %.4f %s\n", std::chrono::duration<double, std::milli>(tempo).count(), cpu, esito.c_str());
    return 0;
}

// The output of a copy of this program run with the arguments.
std::string Esegui(const std::vector<std::string>& argomenti) {
    int tubo[2];
    if (pipe(tubo) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(tubo[1], 1);
        close(tubo[0]);
        close(tubo[1]);
        std::vector<char*> argv;
        static char nome[] = "banco_front_desk";
        argv.push_back(nome);
        for (const std::string& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(tubo[1]);
    std::string uscita;
    char buf[256];
    for (ssize_t n; (n = read(tubo[0], buf, sizeof buf)) > 0;) uscita.append(buf, static_cast<size_t>(n));
    close(tubo[0]);
    int stato = 0;
    waitpid(pid, &stato, 0);
    if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0) throw std::runtime_error("processo figlio fallito: " + uscita);
    return uscita;
}

// The median of ten fresh processes on one scratch copy (the saves each on
// a room free for its nights).
void PrimaVolta(benchmark::State& state, int dimensione, bool salva) {
    Usa(dimensione, "letture");  // the figures of this size before share nothing with the copies
    const fs::path cartella = CopiaDiLavoro(dimensione);
    Libere libere(Soggiorni(dimensione), dati_prova::LeggiRiepilogo().giorni);
    for (auto _ : state) {
        std::vector<double> ms, cpu;
        std::string esito;
        // A workstation's first run ever remembers what it compiled; the figures
        // are those of the runs after it.
        for (int k = -1; k < Figli; ++k) {
            std::vector<std::string> argomenti{"--figlio", salva ? "salva" : "trova", cartella.string()};
            if (salva) {
                const Libere::Posto p = libere.Cerca(2);
                argomenti.push_back(std::to_string(p.stanza));
                argomenti.push_back(std::to_string(p.arrivo));
            }
            std::istringstream uscita(Esegui(argomenti));
            double tempo = 0, processore = 0;
            uscita >> tempo >> processore >> esito;
            if (k < 0) continue;
            ms.push_back(tempo);
            cpu.push_back(processore);
            if (salva && esito != "ok") state.SkipWithError(("salvataggio non riuscito: " + esito).c_str());
        }
        const auto mediana = [](std::vector<double>& v) {
            std::sort(v.begin(), v.end());
            return (v[Figli / 2 - 1] + v[Figli / 2]) / 2;
        };
        state.SetIterationTime(mediana(ms) / 1000);
        state.counters["cpu_ms"] = mediana(cpu);
        state.counters["min_ms"] = ms.front();
        state.counters["max_ms"] = ms.back();
        if (!salva) state.counters["righe"] = std::stod(esito);
    }
    EliminaCopia(cartella);
    std::error_code ec;
    fs::remove(cartella.string() + ".istruzioni", ec);
}

// A figure's name: what it measures, the size, "server" when the tables
// are on the server, and the goal of the backend measured ("" for none).
std::string Nome(const char* figura, int d, const char* goalSqlite, const char* goalServer) {
    const char* goal = server ? goalServer : goalSqlite;
    return std::string(figura) + "/" + std::to_string(d) + (server ? "/server" : "") + (*goal ? "/" : "") + goal;
}

void RegistraFigure(int d) {
    const auto ms = [](benchmark::internal::Benchmark* b) { return b->Unit(benchmark::kMillisecond); };
    const auto figura = [&](const char* nome, const char* goalSqlite, const char* goalServer,
                            void (*misura)(benchmark::State&, int)) {
        ms(benchmark::RegisterBenchmark(Nome(nome, d, goalSqlite, goalServer).c_str(), misura, d));
    };
    // Figures that only read first, on one copy; then those that write.
    figura("TrovaRossi", "goal<3ms", "goal<10ms", TrovaRossiFigura);
    figura("ListaArrivi", "goal<3ms", "", ListaArrivi);
    figura("TabelloneMese", "goal<0.7ms", "", TabelloneMese);
    figura("ListaColonne", "goal<25ms", "", ListaColonne);
    figura("ListatoPresenze", "goal<10ms", "", ListatoPresenze);
    figura("AssegnaCamere", "goal<1ms", "", AssegnaCamere);
    figura("CaricaPrenotazione", "", "goal<5ms", CaricaPrenotazione);
    figura("SalvaNuova", "goal<3ms", "goal<10ms", SalvaNuova);
    figura("SalvaModifica", "goal<4ms", "", SalvaModifica);
    ms(benchmark::RegisterBenchmark(Nome("PrimoSalvataggio", d, "goal<8ms", "").c_str(), PrimaVolta, d, true))
        ->UseManualTime()
        ->Iterations(1);
    ms(benchmark::RegisterBenchmark(Nome("PrimaRicerca", d, "goal<8ms", "").c_str(), PrimaVolta, d, false))
        ->UseManualTime()
        ->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "--figlio") return Figlio(argc, argv);
    std::vector<int> dimensioni{2000, 7000, 20000};
    int resto = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.starts_with("--dimensioni=")) {
            dimensioni.clear();
            for (size_t p = 13; p < a.size();) {
                const size_t virgola = std::min(a.find(',', p), a.size());
                dimensioni.push_back(std::stoi(std::string(a.substr(p, virgola - p))));
                p = virgola + 1;
            }
        } else {
            argv[resto++] = argv[i];
        }
    }
    argc = resto;
    for (int d : dimensioni) AssicuraCartella(d);
    if (Server()) {
        try {
            server = std::make_unique<ArchiviServer>(Server());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", text::ToUtf8(e.what()).c_str());
            return 1;
        }
    }
    for (int d : dimensioni) RegistraFigure(d);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    banco.reset();
    server.reset();
    return 0;
}
