// ApriLibro: a workbook is read in a process of its own, with its memory and
// processor time capped and a clock on it, and only the cells it hands back
// are kept here.
//
// Why a process: the libraries that read workbooks lay out what a file
// declares or implies (a sheet without its extent is sized from its furthest
// cell, once for every sheet entry) and do not always free it; no weighing of
// the file ahead of them has caught every layout. The cap holds on what they
// actually spend, whatever the layout, and ends with the process.
//
// Why a program of its own (riviziv-libro, built beside this library) and
// not a fork that reads in the copy of this process: the program may hold
// threads (the Qt front end, the server's client library), and after a fork
// only async-signal-safe calls are sound until exec; the readers allocate,
// convert and parse. So the child only sets its caps, puts the pipe on its
// standard output and execs; it never touches the data layer, and it closes
// no inherited descriptor itself (they are marked close-on-exec: closing a
// copy in another process leaves this process's locks on a database alone).
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "guests/libro_excel.h"
#include "guests/libro_protocollo.h"
#include "platform/text/text.h"

namespace guests {

namespace {

namespace P = protocollo;
constexpr uint64_t MB = uint64_t(1) << 20;

// ---- caps ----------------------------------------------------------------------

// The address space the reading process may take, by what the readers' own
// rules let a file of n bytes hold, a few times over:
// - the reading program with its libraries and stacks runs in 16 MB of
//   address space; 64 MB leaves room for its buffers (MemoriaDelProgramma);
// - an .xls is held as the cells it stores, each taking at least 6 bytes of
//   file and some 80 bytes in the reader, and its texts: 8 MB + 512n covers
//   them with the file held twice (its bytes and its workbook stream);
// - a .xlsx is a zip of XML, which a spreadsheet program's workbooks
//   compress some ten times and a very regular sheet (numbers, or one text
//   over and over) up to fifty; the reader holds a worksheet in about five
//   times its expanded size: 256 bytes for each byte of the file. A
//   workbook of 50.000 customers by 20 columns, a few MB, expands to some
//   50 MB and is held in about 250.
// Never beyond 1 GB, which a workstation running the booking program beside
// others can spare for a moment. A zip of a few hundred KB expanding to
// gigabytes of text meets the cap at once; one expanding to the same few cells over and over
// meets the processor time cap instead.
constexpr uint64_t MemoriaDelProgramma = 64 * MB;
constexpr uint64_t MemoriaCelleXls = 8 * MB;
constexpr uint64_t MemoriaPerByteXls = 512;
constexpr uint64_t MemoriaPerByteXlsx = 256;
constexpr uint64_t MemoriaMassima = 1024 * MB;

// Processor time: a workbook of tens of thousands of rows is read in well
// under a second; twenty is what no sound file comes near, and a reading
// that loops inside a library ends there.
constexpr int SecondiDiCalcolo = 20;
// A reading is guarded by what it does, never by how busy the machine is:
// the processor cap bounds what it computes, whatever the clock says while
// other programs hold the processor. The cap does not count a reading
// stalled on a slow disk or share, or hung without computing: one that for
// this long neither used the processor nor handed anything back is ended
// from here.
constexpr int SecondiDiAttesa = 40;

// The processor time a process has used so far, in clock ticks; nullopt
// when it cannot be read.
std::optional<unsigned long long> TempoDiCalcolo(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string riga;
    if (!std::getline(in, riga)) return std::nullopt;
    // The name in brackets may hold blanks: the fields are counted after it.
    const size_t chiusa = riga.rfind(')');
    if (chiusa == std::string::npos) return std::nullopt;
    std::istringstream campi(riga.substr(chiusa + 1));
    std::string campo;
    unsigned long long utente = 0, sistema = 0;
    // State is the third field; user and system time the 14th and 15th.
    for (int n = 3; n <= 15 && campi >> campo; ++n) {
        if (n == 14) utente = std::strtoull(campo.c_str(), nullptr, 10);
        if (n == 15) sistema = std::strtoull(campo.c_str(), nullptr, 10);
    }
    if (!campi) return std::nullopt;
    return utente + sistema;
}

// What the reading may hand back: the texts (each once) and 13 bytes for
// each cell. An .xls holds a cell in at least 6 bytes of file (a number in a
// run), its text a few bytes more than the file stores: 8 more for each byte
// of the file. The reader of a .xlsx holds a cell in more than it hands back
// (some 80 bytes for a cell of a few), so half its memory covers any of its
// readings.
constexpr uint64_t RestituitoDiBase = 64 * MB;
constexpr uint64_t RestituitoPerByte = 8;

#if defined(__SANITIZE_ADDRESS__)
// The checked build's exit code for the reading: an allocation past the cap
// that C++'s new could not fail with std::bad_alloc.
constexpr int UscitaOltreLaMemoria = 99;
#endif

uint64_t Memoria(bool xls, uint64_t dimensione) {
    const uint64_t propria =
        xls ? MemoriaCelleXls + MemoriaPerByteXls * dimensione : MemoriaPerByteXlsx * dimensione;
    return std::min(MemoriaMassima, MemoriaDelProgramma + propria);
}

uint64_t Restituito(bool xls, uint64_t dimensione, uint64_t memoria) {
    const uint64_t base = RestituitoDiBase + RestituitoPerByte * dimensione;
    return xls ? base : std::max(base, memoria / 2);
}

std::string InMB(uint64_t byte) { return std::to_string((byte + MB / 2) / MB) + " MB"; }

// ---- the workbook handed back -------------------------------------------------

class LibroLetto : public LibroExcel {
public:
    struct Foglio {
        std::string nome;
        std::string motivo;  // why it cannot be read; "" when read
        bool letto = false;
        std::unordered_map<uint64_t, uint32_t> celle;  // row << 16 | column -> text
        uint32_t ultimaRiga = 0;
    };

    std::vector<std::string> testi;
    std::vector<bool> persi;
    std::vector<Foglio> fogli;

    std::vector<std::string> Fogli() override {
        std::vector<std::string> nomi;
        for (const Foglio& f : fogli) nomi.push_back(f.nome);
        return nomi;
    }

    bool ScegliFoglio(int posizione) override {
        if (posizione < 1 || posizione > int(fogli.size())) return false;
        if (!fogli[size_t(posizione - 1)].letto) {
            NotaMotivoFoglio(fogli[size_t(posizione - 1)].motivo);
            return false;
        }
        corrente_ = size_t(posizione - 1);
        return true;
    }

    // The first worksheet is current, or none when it cannot be read (its
    // reason then kept for whoever asks).
    void Primo() {
        if (!ScegliFoglio(1)) corrente_ = SIZE_MAX;
    }

    int UltimaRiga() override {
        return corrente_ < fogli.size() ? int(std::min<uint32_t>(fogli[corrente_].ultimaRiga, INT32_MAX)) : 0;
    }

    std::string Cella(std::string_view colonna, int riga) override {
        const int c = IndiceColonna(colonna);
        if (c < 0 || riga < 1 || corrente_ >= fogli.size()) return {};
        const auto& celle = fogli[corrente_].celle;
        const auto it = celle.find(uint64_t(riga) << 16 | uint64_t(c));
        if (it == celle.end()) return {};
        if (persi[it->second]) NonConservata(colonna, riga);
        return testi[it->second];
    }

    void OgniCella(const VisitaCella& visita) override {
        if (corrente_ >= fogli.size()) return;
        for (const auto& [chiave, t] : fogli[corrente_].celle)
            visita(int(chiave >> 16), int(chiave & 0xFFFF), testi[t], &testi[t], persi[t]);
    }

private:
    size_t corrente_ = SIZE_MAX;
};

// Reads what the reading process wrote; false when it is not a whole,
// well-formed hand-over. `esito` is the closing tag.
class Lettura {
public:
    explicit Lettura(const std::string& b) : b_(b) {}

    bool Leggi(LibroLetto& libro, char& esito, std::string& motivo) {
        LibroLetto::Foglio* foglio = nullptr;
        while (at_ < b_.size()) {
            const char tag = b_[at_++];
            switch (tag) {
            case P::Testo: {
                std::string t;
                if (!Testo(t) || at_ >= b_.size()) return false;
                libro.testi.push_back(std::move(t));
                libro.persi.push_back(b_[at_++] != 0);
                break;
            }
            case P::Foglio:
            case P::FoglioIlleggibile: {
                LibroLetto::Foglio f;
                const bool letto = tag == P::Foglio;
                if (!Testo(f.nome) || (!letto && !Testo(f.motivo))) return false;
                f.letto = letto;
                libro.fogli.push_back(std::move(f));
                // Cells follow only a worksheet that was read.
                foglio = letto ? &libro.fogli.back() : nullptr;
                break;
            }
            case P::Cella: {
                uint32_t riga = 0, colonna = 0, testo = 0;
                if (!foglio || !Numero(riga) || !Numero(colonna) || !Numero(testo) || testo >= libro.testi.size() ||
                    colonna > 0xFFFF)
                    return false;
                foglio->celle[uint64_t(riga) << 16 | colonna] = testo;
                foglio->ultimaRiga = std::max(foglio->ultimaRiga, riga);
                break;
            }
            case P::Rifiutato:
                esito = tag;
                return Testo(motivo);
            case P::Fine:
            case P::Memoria: esito = tag; return true;
            default: return false;
            }
        }
        return false;
    }

private:
    bool Numero(uint32_t& v) {
        if (b_.size() - at_ < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(b_[at_ + size_t(i)])) << (8 * i);
        at_ += 4;
        return true;
    }
    bool Testo(std::string& s) {
        uint32_t n = 0;
        if (!Numero(n) || b_.size() - at_ < n) return false;
        s.assign(b_, at_, n);
        at_ += n;
        return true;
    }

    const std::string& b_;
    size_t at_ = 0;
};

// ---- the reading process ------------------------------------------------------

// The reading program: beside the running program when it was placed there,
// else where the build made it.
std::string ProgrammaDiLettura() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path accanto = self.parent_path() / "riviziv-libro";
        if (::access(accanto.c_str(), X_OK) == 0) return accanto.string();
    }
    return RIVIZIV_LETTORE_LIBRO;
}

struct Esito {
    std::string uscita;          // what the process wrote
    int stato = 0;               // as waitpid gives it
    bool fermo = false;          // ended from here: idle for SecondiDiAttesa
    bool troppo = false;         // ended from here past what it may hand back
    int erroreAvvio = 0;         // errno when it could not be started
};

Esito Esegui(const std::string& programma, const std::filesystem::path& file, uint64_t memoria,
             uint64_t massimo) {
    Esito e;
    // Everything the child needs is made before the fork: after it, the child
    // only makes system calls.
    const std::string percorso = file.string();
    char* const argv[] = {const_cast<char*>(programma.c_str()), const_cast<char*>(percorso.c_str()), nullptr};
    const rlimit spazio{rlim_t(memoria), rlim_t(memoria)};
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> variabili;
    std::string asan = "ASAN_OPTIONS=";
    for (char** v = environ; *v; ++v) {
        if (std::strncmp(*v, "ASAN_OPTIONS=", 13) == 0) asan = std::string(*v) + ":";
        else variabili.emplace_back(*v);
    }
    // No single allocation may pass the cap, and one that would fails as it
    // does under the cap (the checks' soft limit on the whole ends the
    // process instead). C++'s new cannot return null there: the checks end
    // the reading with their own exit code, which stands for the cap met.
    // The reading ends with _exit, so the libraries' leftovers are not
    // reported as leaks.
    variabili.push_back(asan + "allocator_may_return_null=1:max_allocation_size_mb=" + std::to_string(memoria / MB) +
                        ":exitcode=" + std::to_string(UscitaOltreLaMemoria));
    std::vector<char*> ambiente;
    for (std::string& v : variabili) ambiente.push_back(v.data());
    ambiente.push_back(nullptr);
#endif
    const rlimit calcolo{rlim_t(SecondiDiCalcolo), rlim_t(SecondiDiCalcolo + 1)};
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) {
        e.erroreAvvio = errno;
        return e;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        e.erroreAvvio = errno;
        ::close(tubo[0]);
        ::close(tubo[1]);
        return e;
    }
    if (pid == 0) {
        // dup2 leaves the copy open across exec; every other descriptor is
        // marked to close there, none is closed here.
        ::dup2(tubo[1], 1);
        const int nulla = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (nulla >= 0) ::dup2(nulla, 0);
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        sigset_t nessuno;
        sigemptyset(&nessuno);
        ::sigprocmask(SIG_SETMASK, &nessuno, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
#if defined(__SANITIZE_ADDRESS__)
        // The checked build's allocator reserves terabytes of address space
        // at start: there the memory cap bounds each allocation through its
        // own options (set in `ambiente`); the processor and clock caps stay.
        (void)spazio;
        ::setrlimit(RLIMIT_CPU, &calcolo);
        ::execve(argv[0], argv, ambiente.data());
#else
        ::setrlimit(RLIMIT_AS, &spazio);
        ::setrlimit(RLIMIT_CPU, &calcolo);
        ::execv(argv[0], argv);
#endif
        ::_exit(127);
    }
    ::close(tubo[1]);
    // The last moment the reading was seen at work: computing, or handing
    // something back. Looked at once a second.
    using Orologio = std::chrono::steady_clock;
    auto operoso = Orologio::now();
    std::optional<unsigned long long> calcolato = TempoDiCalcolo(pid);
    char b[64 << 10];
    for (;;) {
        if (const std::optional<unsigned long long> ora = TempoDiCalcolo(pid); ora != calcolato) {
            calcolato = ora;
            operoso = Orologio::now();
        }
        if (Orologio::now() - operoso >= std::chrono::seconds(SecondiDiAttesa)) {
            e.fermo = true;
            break;
        }
        pollfd p{tubo[0], POLLIN, 0};
        const int pronti = ::poll(&p, 1, 1000);
        if (pronti < 0 && errno == EINTR) continue;
        if (pronti <= 0) continue;  // the reading is looked at again above
        const ssize_t n = ::read(tubo[0], b, sizeof b);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        operoso = Orologio::now();
        if (e.uscita.size() + size_t(n) > massimo) {
            e.troppo = true;
            break;
        }
        e.uscita.append(b, size_t(n));
    }
    ::close(tubo[0]);
    if (e.fermo || e.troppo) ::kill(pid, SIGKILL);
    while (::waitpid(pid, &e.stato, 0) < 0 && errno == EINTR) {
    }
    return e;
}

}  // namespace

// ---- ApriLibro -------------------------------------------------------------------

namespace {

ApriLibroExcel& Lettore() {
    static ApriLibroExcel apri;
    return apri;
}

}  // namespace

ApriLibroExcel ImpostaLettoreExcel(ApriLibroExcel apri) { return std::exchange(Lettore(), std::move(apri)); }

std::unique_ptr<LibroExcel> ApriLibro(const std::filesystem::path& file, std::string* motivo) {
    if (motivo) motivo->clear();
    if (Lettore()) return Lettore()(file);
    auto rifiuta = [&](std::string perche) {
        if (motivo) *motivo = std::move(perche);
        return nullptr;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return rifiuta("Il file non esiste.");
    const uint64_t dimensione = std::filesystem::file_size(file, ec);
    if (ec) return rifiuta("Il file non si può leggere.");
    const bool xls = Composto(file);
    const uint64_t memoria = Memoria(xls, dimensione);
    const uint64_t restituito = Restituito(xls, dimensione, memoria);
    const std::string programma = ProgrammaDiLettura();
    const Esito e = Esegui(programma, file, memoria, restituito);
    const std::string sulFile = " per un file di " + text::Format(double(dimensione), "#,##0") + " byte.";
    const std::string memoriaSuperata =
        "La lettura del file richiede più memoria dei " + InMB(memoria) + " ammessi" + sulFile;
    if (e.erroreAvvio)
        return rifiuta("Impossibile avviare la lettura del file: " + text::FromUtf8(std::strerror(e.erroreAvvio)) +
                       ".");
    if (e.fermo)
        return rifiuta("La lettura del file si è fermata: per " + std::to_string(SecondiDiAttesa) +
                       " secondi non ha né calcolato né letto nulla.");
    if (e.troppo)
        return rifiuta("Il contenuto letto dal file supera i " + InMB(restituito) + " ammessi" + sulFile);
    if (WIFSIGNALED(e.stato)) {
        const int segnale = WTERMSIG(e.stato);
        if (segnale == SIGXCPU || segnale == SIGKILL)
            return rifiuta("La lettura del file richiede più di " + std::to_string(SecondiDiCalcolo) +
                           " secondi di calcolo.");
        // A library that does not check what it allocates ends this way
        // when it meets the cap.
        return rifiuta("La lettura del file si è interrotta: il file è danneggiato, o la sua lettura richiede più "
                       "memoria dei " + InMB(memoria) + " ammessi" + sulFile);
    }
#if defined(__SANITIZE_ADDRESS__)
    if (WIFEXITED(e.stato) && WEXITSTATUS(e.stato) == UscitaOltreLaMemoria) return rifiuta(memoriaSuperata);
#endif
    if (WIFEXITED(e.stato) && WEXITSTATUS(e.stato) == 127 && e.uscita.empty())
        return rifiuta("Impossibile avviare la lettura del file: manca il programma " + text::FromUtf8(programma) +
                       ".");
    auto libro = std::make_unique<LibroLetto>();
    char esito = 0;
    std::string perche;
    if (!WIFEXITED(e.stato) || WEXITSTATUS(e.stato) != 0 || !Lettura(e.uscita).Leggi(*libro, esito, perche))
        return rifiuta("La lettura del file si è interrotta.");
    if (esito == P::Memoria) return rifiuta(memoriaSuperata);
    if (esito == P::Rifiutato) return rifiuta(perche);
    // A sheet's damage refuses that sheet, not the workbook: a road reading
    // another sheet reads it, one reading the first is told why it cannot.
    const auto letto = std::find_if(libro->fogli.begin(), libro->fogli.end(), [](const auto& f) { return f.letto; });
    if (letto == libro->fogli.end())
        return rifiuta(libro->fogli.empty() || libro->fogli[0].motivo.empty()
                           ? "Il file non contiene fogli di lavoro leggibili."
                           : libro->fogli[0].motivo);
    libro->Primo();
    return libro;
}

}  // namespace guests
