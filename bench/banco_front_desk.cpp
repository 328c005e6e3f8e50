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
// With BANCO_RITARDO_MS set ("0,5") every round trip to the server waits
// that many milliseconds more, as a network would add them; the server's
// figures report the round trips ("viaggi") and the statements sent
// ("istruzioni") of each operation beside its time.
//
// The run's schemas are named "banco<pid>_..." and dropped at its end; a run
// that is killed leaves them behind.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/banco_front_desk_copie.h"
#include "bench/cartella_prova.h"
#include "bench/prenotazioni_bench.h"
#include "booking_records/lista_prenotazioni.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/colonne.h"
#include "core/globals.h"
#include "platform/db/pg_attesa.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "printing/listato.h"
#include "testsupport/list_form.h"
#include "tools/banco.h"
#include "tools/dati_prova.h"

namespace fs = std::filesystem;

namespace {

using banco_copie::Seme;
using banco::Registra;
using banco::TrovaRossi;
using cartella_prova::Postazione;

constexpr int Figli = 10;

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

// A new walk-in booking of one room for two nights typed on the screen, on
// a room free for them, ready for "&Registra".
void CompilaNuova(booking_screen::RIVizivNDT& s, Libere& libere) {
    const Libere::Posto p = libere.Cerca(2);
    banco::CompilaNuova(s, p.stanza, p.arrivo);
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

    explicit Banco(int d) : dimensione(d), cartella(banco_copie::CopiaDiLavoro(d)) {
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
        banco_copie::EliminaCopia(cartella);
    }
    // The middle day of the folder, "YYYYMMDD".
    std::string GiornoCentrale() const { return dati_prova::Giorno(riepilogo.giorni / 2); }
};

// Figures that only read share one copy per size; each figure that writes
// gets a fresh copy of its own.
std::unique_ptr<Banco> aperto;
std::string proprietario;
Banco& Usa(int dimensione, const std::string& chi) {
    if (!aperto || aperto->dimensione != dimensione || proprietario != chi) {
        aperto.reset();
        aperto = std::make_unique<Banco>(dimensione);
        proprietario = chi;
    }
    return *aperto;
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

// On the server: the statements sent and the round trips waited for by the
// timed part of each iteration, reported per iteration beside the time.
// `Via` where the timing resumes, `Stop` where it pauses or the iteration ends.
class Traffico {
public:
    void Via() { da_ = db::pg::TrafficoServer(); }
    void Stop() {
        const db::pg::Traffico t = db::pg::TrafficoServer() - da_;
        tot_.istruzioni += t.istruzioni;
        tot_.viaggi += t.viaggi;
    }
    void Riporta(benchmark::State& state) const {
        if (!banco_copie::SuServer()) return;
        state.counters["viaggi"] = benchmark::Counter(static_cast<double>(tot_.viaggi), benchmark::Counter::kAvgIterations);
        state.counters["istruzioni"] =
            benchmark::Counter(static_cast<double>(tot_.istruzioni), benchmark::Counter::kAvgIterations);
    }

private:
    db::pg::Traffico da_, tot_;
};

// ---- The figures --------------------------------------------------------------

// Click on "&Registra" to the empty screen: a new one-room booking.
void SalvaNuova(benchmark::State& state, int dimensione) {
    Banco& b = Usa(dimensione, "SalvaNuova");
    Traffico traffico;
    for (auto _ : state) {
        state.PauseTiming();
        CompilaNuova(*b.schermo, *b.libere);
        state.ResumeTiming();
        traffico.Via();
        Registra(*b.ui, *b.schermo);
        traffico.Stop();
    }
    traffico.Riporta(state);
}

// Stored bookings loaded on the screen in turn, each number once.
int32_t Caricata(Banco& b, long i) {
    const int32_t n = static_cast<int32_t>(1 + (i * 7919) % b.dimensione);
    banco::Carica(*b.schermo, n);
    return n;
}

// A stored booking loaded on the screen, its phone number changed, saved.
void SalvaModifica(benchmark::State& state, int dimensione) {
    Banco& b = Usa(dimensione, "SalvaModifica");
    Traffico traffico;
    long i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int32_t n = Caricata(b, i);
        b.schermo->Text1(3).SetText("0541 " + std::to_string(100000 + i++));
        state.ResumeTiming();
        traffico.Via();
        Registra(*b.ui, *b.schermo, n);
        traffico.Stop();
    }
    traffico.Riporta(state);
}

// A stored booking loaded on the screen and cancelled (not deleted for good).
void Cancella(benchmark::State& state, int dimensione) {
    Banco& b = Usa(dimensione, "Cancella");
    Traffico traffico;
    long i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Caricata(b, i++);
        state.ResumeTiming();
        traffico.Via();
        banco::Cancella(*b.ui, *b.schermo);
        traffico.Stop();
    }
    traffico.Riporta(state);
}

void TrovaRossiFigura(benchmark::State& state, int dimensione) {
    Banco& b = Usa(dimensione, "letture");
    Traffico traffico;
    for (auto _ : state) {
        traffico.Via();
        TrovaRossi(*b.ui, *b.schermo);
        traffico.Stop();
    }
    traffico.Riporta(state);
    state.counters["righe"] = b.schermo->List1(0).ListCount();
    Mostra("TrovaRossi", Righe(b.schermo->List1(0)));
}

// A booking of the "&Trova" list clicked, as the clerk opens it: the
// booking loaded on the screen. Loading writes (the guests left without a
// booking), so the figure has a copy of its own.
void CaricaPrenotazione(benchmark::State& state, int dimensione) {
    Banco& b = Usa(dimensione, "CaricaPrenotazione");
    booking_screen::RIVizivNDT& s = *b.schermo;
    TrovaRossi(*b.ui, s);
    const int righe = s.List1(0).ListCount();
    if (righe < 2) {
        state.SkipWithError("la ricerca non ha trovato prenotazioni da aprire");
        return;
    }
    Traffico traffico;
    long i = 0;
    int riga = 0;
    for (auto _ : state) {
        // Never the line picked last: picking it again loads nothing.
        const int k = static_cast<int>((i++ * 7919) % righe);
        riga = k == s.List1(0).ListIndex() ? (k + 1) % righe : k;
        traffico.Via();
        s.List1(0).select(riga);
        traffico.Stop();
    }
    traffico.Riporta(state);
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

void TabelloneMese(benchmark::State& state, int dimensione) {
    Banco& b = Usa(dimensione, "letture");
    const std::string giorno = b.GiornoCentrale();
    const int anno = std::stoi(giorno.substr(0, 4)), mese = std::stoi(giorno.substr(4, 2));
    banco::Tabellone t;
    Traffico traffico;
    for (auto _ : state) {
        traffico.Via();
        t = banco::LeggiTabellone(1, anno, mese);
        traffico.Stop();
    }
    traffico.Riporta(state);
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
    Traffico traffico;
    for (auto _ : state) {
        state.PauseTiming();
        s.List1(2).Clear();
        const int arrivo = b.riepilogo.giorni / 4 + static_cast<int>((i++ * 3) % giorni);
        const std::string dal = dati_prova::Giorno(arrivo, true), al = dati_prova::Giorno(arrivo + 3, true);
        state.ResumeTiming();
        traffico.Via();
        assegnate += 1 - banco::AssegnaCamera(s, dal, al);
        traffico.Stop();
    }
    s.List1(2).Clear();
    traffico.Riporta(state);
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
        s.List1(2).AddItem(banco::RigaCamera(stanza, arrivo, 2, persone).Build());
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
    const fs::path cartella = banco_copie::CopiaDiLavoro(dimensione);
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
    banco_copie::EliminaCopia(cartella);
    std::error_code ec;
    fs::remove(cartella.string() + ".istruzioni", ec);
}

// A figure's name: what it measures, the size, "server" when the tables
// are on the server, and the goal of the backend measured ("" for none).
std::string Nome(const char* figura, int d, const char* goalSqlite, const char* goalServer) {
    const bool server = banco_copie::SuServer();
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
    figura("Cancella", "", "", Cancella);
    ms(benchmark::RegisterBenchmark(Nome("PrimoSalvataggio", d, "goal<8ms", "").c_str(), PrimaVolta, d, true))
        ->UseManualTime()
        ->Iterations(1);
    ms(benchmark::RegisterBenchmark(Nome("PrimaRicerca", d, "goal<8ms", "").c_str(), PrimaVolta, d, false))
        ->UseManualTime()
        ->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) {
    process::TieniLaMemoriaLiberata();  // as the program does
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
    for (int d : dimensioni) cartella_prova::Assicura(d, Seme, true);
    // BANCO_RITARDO_MS: milliseconds added to every round trip to the server
    // ("0,5"), as a network between the desk and the server adds them.
    if (const char* r = std::getenv("BANCO_RITARDO_MS"); r && *r) {
        std::string ms = r;
        std::replace(ms.begin(), ms.end(), ',', '.');
        db::pg::ImpostaRitardoViaggio(std::chrono::microseconds(std::lround(std::stod(ms) * 1000)));
    }
    if (banco_copie::Server()) {
        try {
            banco_copie::ApriServer(banco_copie::Server());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", text::ToUtf8(e.what()).c_str());
            return 1;
        }
    }
    for (int d : dimensioni) RegistraFigure(d);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    aperto.reset();
    banco_copie::ChiudiServer();
    return 0;
}
