// The copies between a data folder and the server (see
// copia_archivi_comandi.h); their row-by-row work is in copia_archivi_righe.cpp.
#include "tools/copia_archivi_comandi.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/db/copia_cartella.h"
#include "platform/db/db.h"
#include "platform/db/pg_blocchi.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/pg_errori.h"
#include "platform/db/pg_libreria.h"
#include "platform/db/pg_sessione.h"
#include "platform/db/server.h"
#include "platform/db/sqlite_backend.h"
#include "platform/text/text.h"
#include "tools/copia_archivi_interno.h"

namespace copia_archivi {
namespace {

// The booking lock's name, in the folder (SQLite) and on the server.
constexpr const char* kBloccoPrenotazioni = "RIViziv.lck";
// How long a booking change under way is waited for.
constexpr int kAttesaBloccoMs = 10000;
// How long the folder's files are waited for before those still busy count
// as open on a workstation (a workstation that only has a file open never
// lets it go): once for the whole folder, not for each file.
constexpr int kAttesaFileMs = 500;
// The hidden folder a copy from the server makes its files in.
constexpr const char* kCartellaNuova = ".copia-archivi-";

using db::pg::Risultato;

std::function<void(std::string_view)>& OsservatorePassi() {
    static std::function<void(std::string_view)> f;
    return f;
}

void Passo(std::string_view passo) {
    if (OsservatorePassi()) OsservatorePassi()(passo);
}

// ---- the command line --------------------------------------------------------------------

struct Opzioni {
    std::string comando;
    std::filesystem::path cartella;
    std::optional<std::string> server, prefisso;
    bool sostituisci = false;
};

const char* const kUso =
    "uso: copia-archivi verso-server CARTELLA [--server \"connessione\"] [--prefisso p] [--sostituisci]\n"
    "     copia-archivi da-server CARTELLA [--server \"connessione\"] [--prefisso p] [--sostituisci]\n"
    "     copia-archivi confronta CARTELLA [--server \"connessione\"] [--prefisso p]\n"
    "Il server è quello indicato dal file ServerDati.txt della cartella, oppure da --server.\n"
    "Esito: 0 fatto, 1 differenze trovate, 2 rifiutato o non riuscito.\n";

std::optional<Opzioni> Leggi(const std::vector<std::string>& a) {
    if (a.size() < 2) return std::nullopt;
    Opzioni o;
    o.comando = a[0];
    if (o.comando != "verso-server" && o.comando != "da-server" && o.comando != "confronta") return std::nullopt;
    std::error_code ec;
    o.cartella = std::filesystem::absolute(a[1], ec);
    for (size_t i = 2; i < a.size(); ++i) {
        if (a[i] == "--sostituisci" && o.comando != "confronta") o.sostituisci = true;
        else if (a[i] == "--server" && i + 1 < a.size()) o.server = a[++i];
        else if (a[i] == "--prefisso" && i + 1 < a.size()) o.prefisso = a[++i];
        else return std::nullopt;
    }
    return o;
}


struct Server {
    db::ImpostazioneServer impostazione;
    std::string origine;  // where the setting comes from, for messages
};

Server ImpostazioneDi(const Opzioni& o) {
    Server s;
    if (o.server) {
        s.impostazione.connessione = *o.server;
        s.origine = "indicato con --server";
    } else {
        std::optional<db::ImpostazioneServer> letta;
        {
            CartellaCorrente qui(o.cartella);
            letta = db::LeggiImpostazioneServer();
        }
        if (!letta)
            throw std::runtime_error("Nella cartella " + text::FromUtf8(o.cartella.string()) + " manca il file " +
                                     db::kFileServer + " con la connessione al server: indicarla lì, oppure con --server.");
        s.impostazione = *letta;
        s.origine = std::string("indicato nel file ") + db::kFileServer;
    }
    if (o.prefisso) {
        const auto prefisso = db::PrefissoServer(*o.prefisso);
        if (!prefisso) throw std::runtime_error("Il prefisso può contenere solo lettere, cifre e '_'.");
        s.impostazione.prefisso = *prefisso;
    }
    return s;
}

class Connessione {
public:
    explicit Connessione(const Server& s) {
        std::string msg;
        c_ = db::pg::Collega(s.impostazione.connessione, "copia-archivi", msg);
        const std::string ignorato = c_ ? std::string() : db::FilePasswordIgnorato(s.impostazione.connessione);
        if (!c_)
            throw std::runtime_error("Impossibile collegarsi al server dei dati " + s.origine + " (" +
                                     text::FromUtf8(db::ConnessioneMostrata(s.impostazione.connessione)) + "): " +
                                     text::FromUtf8(db::SenzaPassword(msg, s.impostazione.connessione)) +
                                     (ignorato.empty() ? std::string() : " (" + ignorato + ")") +
                                     ". Nessun archivio è stato copiato.");
    }
    ~Connessione() { PQfinish(c_); }
    Connessione(const Connessione&) = delete;
    Connessione& operator=(const Connessione&) = delete;
    PGconn* get() const { return c_; }
    void Esegui(const char* sql) { db::pg::Esegui(c_, sql); }

private:
    PGconn* c_ = nullptr;
};

// The server's booking lock for this prefix, held until the connection
// closes: no workstation saves a booking there meanwhile.
void BloccaServer(PGconn* c, const std::string& prefisso) {
    const std::string classe = std::to_string(db::pg::kClasseBlocchi);
    const std::string chiave = std::to_string(db::pg::ChiaveBlocco(prefisso, kBloccoPrenotazioni));
    const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAttesaBloccoMs);
    for (;;) {
        const Risultato r = db::pg::Esegui(c, "SELECT pg_try_advisory_lock($1::int4, $2::int4)", {classe, chiave});
        if (std::string_view(PQgetvalue(r.get(), 0, 0)) == "t") return;
        if (std::chrono::steady_clock::now() >= fine)
            throw std::runtime_error("Sul server un'altra postazione sta registrando una prenotazione: chiudere il programma "
                                     "su tutte le postazioni e ripetere la copia.");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

// The folder's booking lock of the SQLite files (a lock file that the
// program locks while it changes a booking): held while the folder is read,
// so that no change is half written in it.
class BloccoCartella {
public:
    ~BloccoCartella() {
        if (fd_ >= 0) ::close(fd_);
    }
    void Prendi(const std::filesystem::path& cartella) {
        std::error_code ec;
        std::filesystem::path file;
        for (const auto& voce : std::filesystem::directory_iterator(cartella, ec))
            if (text::EqualsNoCase(text::FromUtf8(voce.path().filename().string()), kBloccoPrenotazioni)) file = voce.path();
        if (file.empty()) file = cartella / kBloccoPrenotazioni;
        // Read-only is enough to lock it, and a lock file that is missing is
        // made: whoever comes next waits for this lock.
        fd_ = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            const std::string perche = std::generic_category().message(errno);
            throw std::runtime_error("Impossibile aprire il file di blocco " + text::FromUtf8(file.string()) + " (" + perche +
                                     "): senza di esso una postazione potrebbe registrare una prenotazione durante la copia. "
                                     "Nessun archivio è stato copiato.");
        }
        const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAttesaBloccoMs);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (std::chrono::steady_clock::now() >= fine)
                throw std::runtime_error("Nella cartella un'altra postazione sta registrando una prenotazione: chiudere il "
                                         "programma su tutte le postazioni e ripetere la copia.");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }

private:
    int fd_ = -1;
};

std::string Elenco(const std::vector<std::string>& nomi) {
    std::string out;
    for (const std::string& n : nomi) out += (out.empty() ? "" : ", ") + n;
    return out;
}

void RifiutaSeInSospeso(Archivi& a) {
    if (ModificaInSospeso(a))
        throw std::runtime_error("C'è una modifica di prenotazione non conclusa " + a.Dove() + " (file " + kFileRipristino +
                                 "): aprire una volta il programma su questi archivi, che la completa o la annulla, "
                                 "poi ripetere la copia.");
}

void AvvisaSaltati(CartellaSqlite& c, std::ostream& err) {
    for (const std::string& s : c.Saltati()) Riga1252(err, "Non copiato: " + s + ".");
}

std::string Riepilogo(const Conteggio& n) {
    return std::to_string(n.file) + " archivi, " + std::to_string(n.tabelle) + " tabelle, " + std::to_string(n.righe) + " righe";
}

// Replacing a file drops its schema under the workstations that use it: none
// of the program's sessions may be on this prefix's files. Each holds the
// presence lock of its folder's prefix (pg_blocchi.h) while it lives; the
// folders of other prefixes in the same database are no concern of the copy.
void RifiutaSeProgrammaAperto(PGconn* c, const std::string& prefisso) {
    const Risultato r = db::pg::Esegui(
        c,
        "SELECT count(DISTINCT pid) FROM pg_locks WHERE locktype = 'advisory' AND granted "
        "AND database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
        "AND classid = $1::int8::oid AND objid = $2::int8::oid AND objsubid = 2 AND pid <> pg_backend_pid()",
        {std::to_string(static_cast<std::uint32_t>(db::pg::kClassePresenza)),
         std::to_string(static_cast<std::uint32_t>(db::pg::ChiavePresenza(prefisso)))});
    const std::string n = PQgetvalue(r.get(), 0, 0);
    if (n != "0")
        throw std::runtime_error("Il programma è aperto su altre postazioni (" + n + " collegamenti agli archivi " +
                                 (prefisso.empty() ? std::string("senza prefisso") : "con il prefisso " + prefisso) +
                                 "): chiudere il programma su ogni postazione e ripetere la copia. Nessun archivio è "
                                 "stato sostituito.");
}

// A file of the folder held while the folder's files are replaced or moved
// away: opened through SQLite in exclusive locking mode, so that no
// workstation has it open, nor opens it, until the copy is done with it.
class FileTenuto {
public:
    FileTenuto(std::filesystem::path percorso, std::string nome) : percorso_(std::move(percorso)), nome_(std::move(nome)) {}
    ~FileTenuto() { sqlite3_close_v2(d_); }
    FileTenuto(const FileTenuto&) = delete;
    FileTenuto& operator=(const FileTenuto&) = delete;

    const std::string& Nome() const { return nome_; }
    const std::filesystem::path& Percorso() const { return percorso_; }

    // False while a workstation has the file open; asked again, it tries again.
    bool Prendi() {
        if (!d_) {
            if (sqlite3_open_v2(percorso_.c_str(), &d_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
                Fallisci("Impossibile aprire il file " + nome_);
            if (sqlite3_exec(d_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
                Fallisci("Impossibile aprire il file " + nome_);
        }
        const int rc = sqlite3_exec(d_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return false;
        if (rc != SQLITE_OK) Fallisci("Impossibile aprire il file " + nome_);
        // The locks stay, in this locking mode, after the transaction.
        if (sqlite3_exec(d_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) Fallisci("Impossibile aprire il file " + nome_);
        return true;
    }

    // Leaves the whole content in the file itself, with no write-ahead log
    // beside it, still held: the file may then be moved, and nothing of it
    // stays behind under its name for the file that takes its place.
    void Stacca() {
        // Nothing but that header is written to it any more: its journal may
        // live in memory (a journal file would stay under its name, as the
        // locking mode keeps it).
        if (sqlite3_exec(d_, "PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(d_, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fallisci("Impossibile preparare il file " + nome_);
    }

private:
    [[noreturn]] void Fallisci(const std::string& cosa) {
        throw std::runtime_error(cosa + ": " + text::FromUtf8(d_ ? sqlite3_errmsg(d_) : "memoria esaurita") +
                                 ". La cartella non è stata modificata.");
    }
    std::filesystem::path percorso_;
    std::string nome_;
    sqlite3* d_ = nullptr;
};

// Holds these files of the folder (a file that is no database, an old Jet
// file, is open nowhere and is left out), or refuses naming those that a
// workstation has open. The files busy at the first try are waited for once.
std::vector<std::unique_ptr<FileTenuto>> TieniFile(CartellaSqlite& cartella, const std::vector<std::string>& file) {
    std::vector<std::unique_ptr<FileTenuto>> tenuti, occupati;
    for (const std::string& f : file) {
        const std::filesystem::path p = cartella.Percorso(f);
        if (p.empty()) continue;
        try {
            db::detail::CheckDatabaseFile(p, f);
        } catch (const db::Error&) {
            continue;
        }
        auto t = std::make_unique<FileTenuto>(p, f);
        (t->Prendi() ? tenuti : occupati).push_back(std::move(t));
    }
    if (!occupati.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(kAttesaFileMs));
    std::vector<std::string> inUso;
    for (auto& t : occupati) {
        if (t->Prendi()) tenuti.push_back(std::move(t));
        else inUso.push_back(t->Nome());
    }
    if (!inUso.empty())
        throw std::runtime_error((inUso.size() == 1 ? "Il file " + inUso[0] + " è in uso" : "I file " + Elenco(inUso) + " sono in uso") +
                                 ": chiudere il programma su ogni postazione e ripetere la copia. La cartella non è stata "
                                 "modificata.");
    return tenuti;
}

// ---- a copy from the server left half-way --------------------------------------------------

std::filesystem::path PercorsoSegno(const std::filesystem::path& cartella) {
    std::error_code ec;
    for (const auto& voce : std::filesystem::directory_iterator(cartella, ec))
        if (text::EqualsNoCase(text::FromUtf8(voce.path().filename().string()), db::kCopiaInterrotta)) return voce.path();
    return {};
}

// The folder's refusal while it holds the mark of a copy from the server
// that did not end; empty when there is none.
std::string CopiaInterrotta(const std::filesystem::path& cartella) {
    const std::filesystem::path segno = PercorsoSegno(cartella);
    if (segno.empty()) return {};
    std::ifstream in(segno);
    std::string nuova, riga;
    std::getline(in, nuova);
    std::vector<std::string> fatti, daFare;
    while (std::getline(in, riga)) {
        if (!riga.empty() && riga.back() == '\r') riga.pop_back();
        if (riga.empty()) continue;
        std::error_code ec;
        (std::filesystem::exists(cartella / nuova / riga, ec) ? daFare : fatti).push_back(text::FromUtf8(riga));
    }
    std::string stato;
    if (!daFare.empty())
        stato = " I file nuovi " + Elenco(daFare) + " sono rimasti nella cartella nascosta " + text::FromUtf8(nuova) +
                ", a metà del loro spostamento" + (fatti.empty() ? "" : fatti.size() == 1 ? ", mentre " + fatti[0] + " è già quello nuovo"
                                                   : ", mentre " + Elenco(fatti) + " sono già quelli nuovi") + ".";
    return "Nella cartella c'è una copia dal server interrotta mentre metteva i file nuovi al posto dei vecchi (file " +
           std::string(db::kCopiaInterrotta) + "): la cartella mescola archivi vecchi e nuovi e non va usata." + stato +
           " Ripetere la copia con: copia-archivi da-server CARTELLA --sostituisci.";
}

// The hidden folders of copies from the server that were stopped before
// they changed anything; called with the folder's lock held.
void TogliCartelleNascoste(const std::filesystem::path& cartella) {
    std::error_code ec;
    std::vector<std::filesystem::path> via;
    for (const auto& voce : std::filesystem::directory_iterator(cartella, ec))
        if (voce.path().filename().string().starts_with(kCartellaNuova) && voce.is_directory(ec)) via.push_back(voce.path());
    for (const auto& p : via) std::filesystem::remove_all(p, ec);
}

// A text file written whole (temporary file, then rename).
void ScriviIntero(const std::filesystem::path& p, const std::string& contenuto) {
    const std::filesystem::path temp = p.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << contenuto;
        out.flush();
        if (!out) throw std::runtime_error("Impossibile scrivere il file " + text::FromUtf8(temp.string()) + ".");
    }
    std::error_code ec;
    std::filesystem::rename(temp, p, ec);
    if (ec) throw std::runtime_error("Impossibile scrivere il file " + text::FromUtf8(p.string()) + ": " + ec.message());
}

// ---- the folder's files moved aside after the copy to the server ----------------------------

std::filesystem::path PercorsoSegnoAccantonamento(const std::filesystem::path& cartella) {
    std::error_code ec;
    for (const auto& voce : std::filesystem::directory_iterator(cartella, ec))
        if (text::EqualsNoCase(text::FromUtf8(voce.path().filename().string()), db::kAccantonamentoInterrotto))
            return voce.path();
    return {};
}

// The mark of a move aside: the copy it follows (as the server records it),
// the subfolder, the files to move.
struct SegnoAccantonamento {
    std::string copia;
    std::string sottocartella;
    std::vector<std::string> file;  // 1252
};

std::optional<SegnoAccantonamento> LeggiSegnoAccantonamento(const std::filesystem::path& cartella) {
    const std::filesystem::path p = PercorsoSegnoAccantonamento(cartella);
    if (p.empty()) return std::nullopt;
    std::ifstream in(p);
    SegnoAccantonamento s;
    std::string riga;
    for (int n = 0; std::getline(in, riga); ++n) {
        if (!riga.empty() && riga.back() == '\r') riga.pop_back();
        if (n == 0) s.copia = riga;
        else if (n == 1) s.sottocartella = riga;
        else if (!riga.empty()) s.file.push_back(text::FromUtf8(riga));
    }
    return s;
}

// Moves the held files into the subfolder, one rename each (a database
// file's companions first), then removes the mark.
void Accantona(const std::filesystem::path& cartella, const std::filesystem::path& accanto,
               std::vector<std::unique_ptr<FileTenuto>>& tenuti) {
    std::error_code ec;
    std::filesystem::create_directory(accanto, ec);
    if (ec) throw std::runtime_error("I file della cartella non sono stati spostati in " + text::FromUtf8(accanto.string()) + ": " +
                                     ec.message() + ". Ripetere copia-archivi verso-server CARTELLA, che finisce lo spostamento.");
    for (auto& t : tenuti) {
        const std::filesystem::path nome = t->Percorso().filename();
        for (const char* compagno : {"-shm", "-journal"}) {
            const std::filesystem::path p = t->Percorso().string() + compagno;
            if (std::filesystem::exists(p, ec)) std::filesystem::rename(p, accanto / (nome.string() + compagno), ec);
        }
        std::filesystem::rename(t->Percorso(), accanto / nome, ec);
        if (ec) throw std::runtime_error("Il file " + t->Nome() + " non è stato spostato in " + text::FromUtf8(accanto.string()) +
                                         ": " + ec.message() + ". Ripetere copia-archivi verso-server CARTELLA, che finisce "
                                         "lo spostamento.");
        Passo("accantonato");
    }
    tenuti.clear();
    std::filesystem::remove(PercorsoSegnoAccantonamento(cartella), ec);
}

std::string AccantonamentoInterrotto(const SegnoAccantonamento& s) {
    return "Nella cartella c'è lo spostamento dei file in " + text::FromUtf8(s.sottocartella) +
           " interrotto dopo la copia sul server (file " + std::string(db::kAccantonamentoInterrotto) +
           "): i dati sono sul server, i file rimasti nella cartella sono quelli già copiati. Finire lo spostamento con: "
           "copia-archivi verso-server CARTELLA (senza --server né --prefisso).";
}

// ---- what the server held at the last copy -----------------------------------------------

// A file as the server holds it: every table's rows, each as the server
// writes it, in an order of their own; the same text while nothing of the
// file changes.
std::string Impronta(PGconn* c, const std::string& schema) {
    const Risultato tabelle = db::pg::Esegui(c,
                                             "SELECT quote_ident(c.relname) FROM pg_class c JOIN pg_namespace n ON "
                                             "n.oid = c.relnamespace WHERE n.nspname = $1 AND c.relkind = 'r' ORDER BY c.relname",
                                             {schema});
    const Risultato qs = db::pg::Esegui(c, "SELECT quote_ident($1)", {schema});
    std::string out;
    for (int i = 0; i < PQntuples(tabelle.get()); ++i) {
        const std::string tabella = PQgetvalue(tabelle.get(), i, 0);
        const Risultato r = db::pg::Esegui(c, "SELECT count(*), md5(coalesce(string_agg(md5(r::text), ',' ORDER BY md5(r::text)), '')) FROM " +
                                                  std::string(PQgetvalue(qs.get(), 0, 0)) + "." + tabella + " r");
        out += tabella + ":" + PQgetvalue(r.get(), 0, 0) + ":" + PQgetvalue(r.get(), 0, 1) + ";";
    }
    return out;
}

using Impronte = std::vector<std::pair<std::string, std::string>>;  // schema, content

Impronte ImpronteDi(PGconn* c, const std::string& prefisso, const std::vector<std::string>& file) {
    Impronte out;
    for (const std::string& f : file) {
        const std::string schema = db::pg::NomeSchema(prefisso, f);
        out.emplace_back(schema, Impronta(c, schema));
    }
    return out;
}

// Kept on the server with each copy either way: what the server then held.
void AnnotaImpronte(PGconn* c, const Impronte& impronte) {
    db::pg::AssicuraTabellaCatalogo(c, "jet.impronte",
                                    "CREATE TABLE IF NOT EXISTS jet.impronte (schema text PRIMARY KEY, impronta text NOT NULL)");
    for (const auto& [schema, impronta] : impronte)
        db::pg::Esegui(c,
                       "INSERT INTO jet.impronte (schema, impronta) VALUES ($1, $2) "
                       "ON CONFLICT (schema) DO UPDATE SET impronta = excluded.impronta",
                       {schema, impronta});
}

// A replacement copies the folder over the server: never over work the
// workstations saved there since the last copy (or in a file no copy made),
// which the folder's files do not hold.
void RifiutaSeCambiati(PGconn* c, const std::string& prefisso, const std::vector<std::string>& presenti) {
    const bool annotate =
        std::string_view(PQgetvalue(db::pg::Esegui(c, "SELECT to_regclass('jet.impronte') IS NOT NULL").get(), 0, 0)) == "t";
    std::vector<std::string> cambiati;
    for (const auto& [schema, ora] : ImpronteDi(c, prefisso, presenti)) {
        const Risultato r = annotate ? db::pg::Esegui(c, "SELECT impronta FROM jet.impronte WHERE schema = $1", {schema})
                                     : Risultato();
        if (!r || PQntuples(r.get()) == 0 || ora != PQgetvalue(r.get(), 0, 0)) cambiati.push_back(schema);
    }
    if (cambiati.empty()) return;
    std::vector<std::string> nomi;
    for (const std::string& f : presenti)
        if (std::find(cambiati.begin(), cambiati.end(), db::pg::NomeSchema(prefisso, f)) != cambiati.end()) nomi.push_back(f);
    throw std::runtime_error("Sul server " +
                             (nomi.size() == 1 ? "l'archivio " + nomi[0] + " è cambiato"
                                               : "gli archivi " + Elenco(nomi) + " sono cambiati") +
                             " dopo l'ultima copia tra una cartella e il server: sostituirli con i file della cartella "
                             "perderebbe il lavoro registrato sul server da allora. Nessun archivio è stato sostituito. "
                             "Per riportare nella cartella i dati del server usare copia-archivi da-server.");
}

// ---- the two copies ---------------------------------------------------------------------

// The subfolder the folder's database files go to once the server has them.
std::filesystem::path CartellaAccantonati(const std::filesystem::path& cartella) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char data[32];
    std::strftime(data, sizeof data, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path p = cartella / ("ArchiviSQLite-" + std::string(data));
    for (int n = 2; std::filesystem::exists(p); ++n) p = cartella / ("ArchiviSQLite-" + std::string(data) + "-" + std::to_string(n));
    return p;
}

// The move aside of a copy the server has kept, stopped half-way: the files
// it names that are still in the folder go where the others went.
int FinisciAccantonamento(const Opzioni& o, CartellaSqlite& cartella, const SegnoAccantonamento& segno, std::ostream& out) {
    std::vector<std::string> restanti;
    for (const std::string& f : segno.file)
        if (!cartella.Percorso(f).empty()) restanti.push_back(f);
    cartella.Chiudi();
    std::vector<std::unique_ptr<FileTenuto>> tenuti = TieniFile(cartella, restanti);
    for (auto& t : tenuti) t->Stacca();
    // The subfolder is the mark's word: only one the copy names so, inside the folder.
    if (!segno.sottocartella.starts_with("ArchiviSQLite-") || segno.sottocartella.find('/') != std::string::npos ||
        segno.sottocartella.find("..") != std::string::npos)
        throw std::runtime_error(std::string("Il file ") + db::kAccantonamentoInterrotto +
                                 " non indica una cartella ArchiviSQLite-… della cartella: spostare a mano i file *.mdb "
                                 "rimasti e togliere quel file. Il server non è stato modificato.");
    const std::filesystem::path accanto = o.cartella / segno.sottocartella;
    Accantona(o.cartella, accanto, tenuti);
    Riga1252(out, "Lo spostamento dei file della cartella in " + text::FromUtf8(segno.sottocartella) +
                      ", interrotto dopo la copia sul server, è stato completato (" + std::to_string(restanti.size()) +
                      " file spostati ora); il server non è stato modificato. D'ora in poi la cartella usa il server del file " +
                      db::kFileServer + ".");
    return 0;
}

int VersoServer(const Opzioni& o, std::ostream& out, std::ostream& err) {
    const Server s = ImpostazioneDi(o);
    Connessione c(s);  // before the folder is opened: a server out of reach leaves it as it was
    CartellaSqlite cartella(o.cartella);
    BloccoCartella blocco;
    blocco.Prendi(o.cartella);
    if (const std::string interrotta = CopiaInterrotta(o.cartella); !interrotta.empty()) throw std::runtime_error(interrotta);
    const bool propria = !o.server && !o.prefisso;
    if (const auto segno = LeggiSegnoAccantonamento(o.cartella)) {
        if (!propria) throw std::runtime_error(AccantonamentoInterrotto(*segno));
        // Whatever the options: the server has the data, the files left
        // here are what it was copied from, and never replace it.
        if (db::pg::CopiaAnnotata(c.get(), s.impostazione.prefisso, segno->copia))
            return FinisciAccantonamento(o, cartella, *segno, out);
        // Stopped before the server kept the copy: nothing was moved yet.
        std::error_code ec;
        std::filesystem::remove(PercorsoSegnoAccantonamento(o.cartella), ec);
    }
    TogliCartelleNascoste(o.cartella);
    AvvisaSaltati(cartella, err);
    const std::vector<std::string> file = cartella.File();
    if (file.empty())
        throw std::runtime_error("Nella cartella " + text::FromUtf8(o.cartella.string()) + " non c'è nessun archivio (*.mdb) da copiare.");
    RifiutaSeInSospeso(cartella);

    db::pg::InstallaLibreria(c.get());
    db::pg::PreparaCatalogo(c.get());
    BloccaServer(c.get(), s.impostazione.prefisso);
    ServerArchivi server(c.get(), s.impostazione.prefisso);
    std::vector<std::string> presenti;
    for (const std::string& f : file)
        if (server.Esiste(f)) presenti.push_back(f);
    if (!presenti.empty() && !o.sostituisci)
        throw std::runtime_error("Sul server esistono già: " + Elenco(presenti) +
                                 ". Nessun archivio è stato copiato; per sostituirli ripetere con --sostituisci.");
    if (!presenti.empty()) {
        RifiutaSeProgrammaAperto(c.get(), s.impostazione.prefisso);
        RifiutaSeCambiati(c.get(), s.impostazione.prefisso, presenti);
    }

    // One transaction: the server keeps the copy only when it matches the folder.
    c.Esegui("BEGIN");
    for (const std::string& f : presenti) db::pg::CancellaFile(c.get(), s.impostazione.prefisso, f);
    const Conteggio n = Copia(cartella, server, file, out);
    const long differenze = Confronta(cartella, server, err, &file);
    if (differenze > 0) {
        c.Esegui("ROLLBACK");
        Riga1252(err, "La copia sul server non corrisponde alla cartella (" + std::to_string(differenze) +
                          " differenze): il server non è stato modificato.");
        return kEsitoDifferenze;
    }
    for (const std::string& f : file) db::pg::Analizza(c.get(), db::pg::NomeSchema(s.impostazione.prefisso, f));
    AnnotaImpronte(c.get(), ImpronteDi(c.get(), s.impostazione.prefisso, file));

    // A folder whose own setting names this server works on it from now on:
    // its database files go aside, so that no workstation ever works on them
    // again as if they were the data (were the setting lost, it would start
    // on an empty folder, and say so by what it shows). None may be open.
    // The move is marked before the server keeps the copy, so that a stop at
    // any step is finished by the next run, never taken for a folder to copy
    // again over what the workstations then saved on the server.
    // The server records the copy: the program works on a prefix only once
    // a copy reached it, and the mark below names this one.
    const std::string copia =
        std::to_string(getpid()) + "-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    db::pg::AnnotaCopia(c.get(), s.impostazione.prefisso, copia);
    std::vector<std::unique_ptr<FileTenuto>> tenuti;
    std::filesystem::path accanto;
    if (propria) {
        cartella.Chiudi();  // its connections would take the holds' locks with them as they close
        tenuti = TieniFile(cartella, file);
        for (auto& t : tenuti) t->Stacca();
        accanto = CartellaAccantonati(o.cartella);
        std::string segno = copia + "\n" + accanto.filename().string() + "\n";
        for (const auto& t : tenuti) segno += text::ToUtf8(t->Nome()) + "\n";
        ScriviIntero(o.cartella / db::kAccantonamentoInterrotto, segno);
        Passo("segnato");
    }
    // A commit whose answer is lost may have been made all the same: the mark
    // stays, and the next run asks the server whether it holds this copy and
    // finishes the move, or drops the mark and copies again.
    c.Esegui("COMMIT");
    Passo("copiato");
    Riga1252(out, "Copiati sul server " + Riepilogo(n) + "; confronto senza differenze.");
    if (!propria) return 0;
    Accantona(o.cartella, accanto, tenuti);
    Riga1252(out, "I file della cartella sono stati spostati in " + text::FromUtf8(accanto.filename().string()) +
                      ": d'ora in poi la cartella usa il server del file " + db::kFileServer + ".");
    return 0;
}

int DaServer(const Opzioni& o, std::ostream& out, std::ostream& err) {
    const Server s = ImpostazioneDi(o);
    Connessione c(s);
    // One snapshot of the server for the copy and its comparison.
    c.Esegui("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    ServerArchivi server(c.get(), s.impostazione.prefisso);
    const std::vector<std::string> file = server.File();
    if (file.empty())
        throw std::runtime_error("Sul server non c'è nessun archivio" +
                                 (s.impostazione.prefisso.empty() ? std::string() : " con il prefisso " + s.impostazione.prefisso) +
                                 " da copiare.");
    RifiutaSeInSospeso(server);

    CartellaSqlite cartella(o.cartella);
    BloccoCartella blocco;
    blocco.Prendi(o.cartella);
    if (const auto segno = LeggiSegnoAccantonamento(o.cartella)) throw std::runtime_error(AccantonamentoInterrotto(*segno));
    // A copy left half-way is done again whole, when asked to replace.
    if (const std::string interrotta = CopiaInterrotta(o.cartella); !interrotta.empty() && !o.sostituisci)
        throw std::runtime_error(interrotta);
    TogliCartelleNascoste(o.cartella);
    std::vector<std::string> presenti;
    for (const std::string& f : file)
        if (!cartella.Percorso(f).empty()) presenti.push_back(f);
    if (!presenti.empty() && !o.sostituisci)
        throw std::runtime_error("Nella cartella esistono già: " + Elenco(presenti) +
                                 ". Nessun archivio è stato copiato; per sostituirli ripetere con --sostituisci.");
    if (!presenti.empty()) RifiutaSeProgrammaAperto(c.get(), s.impostazione.prefisso);

    // Every file to replace is held from now on, or none is touched.
    std::vector<std::unique_ptr<FileTenuto>> tenuti = TieniFile(cartella, presenti);

    // The files are made in a folder of their own, and take the place of the
    // folder's only when they match the server.
    const std::string nomeNuova = kCartellaNuova + std::to_string(getpid());
    const std::filesystem::path nuova = o.cartella / nomeNuova;
    std::error_code ec;
    if (!std::filesystem::create_directory(nuova, ec))
        throw std::runtime_error("Impossibile creare la cartella " + text::FromUtf8(nuova.string()) + ": " + ec.message());
    struct Pulizia {
        std::filesystem::path p;
        ~Pulizia() {
            std::error_code e;
            if (!p.empty()) std::filesystem::remove_all(p, e);
        }
    } pulizia{nuova};

    Conteggio n;
    {
        CartellaSqlite copia(nuova);
        n = Copia(server, copia, file, out);
    }
    long differenze = 0;
    {
        CartellaSqlite copia(nuova);
        differenze = Confronta(copia, server, err, &file);
    }
    if (differenze > 0) {
        Riga1252(err, "La copia dal server non corrisponde al server (" + std::to_string(differenze) +
                          " differenze): la cartella non è stata modificata.");
        return kEsitoDifferenze;
    }
    const Impronte impronte = ImpronteDi(c.get(), s.impostazione.prefisso, file);  // what the copy holds
    Passo("copiato");

    // The new files take the old ones' places one by one, each by a rename:
    // a stop half-way leaves the mark, which the program's start and the next
    // copy name. The old files are held to the end, emptied of their logs
    // first, so that nothing of them is found beside a new file.
    for (auto& t : tenuti) t->Stacca();
    std::string segno = nomeNuova + "\n";
    for (const std::string& f : file) segno += text::ToUtf8(f) + "\n";
    const std::filesystem::path percorsoSegno = o.cartella / db::kCopiaInterrotta;
    ScriviIntero(percorsoSegno, segno);
    pulizia.p.clear();  // from now on the new files are named by the mark
    Passo("segnato");
    for (const std::string& f : file) {
        const std::filesystem::path vecchio = cartella.Percorso(f);
        const std::filesystem::path dove = vecchio.empty() ? o.cartella / text::ToUtf8(f) : vecchio;
        for (const char* compagno : {"-wal", "-shm", "-journal"}) std::filesystem::remove(dove.string() + compagno, ec);
        std::filesystem::rename(nuova / text::ToUtf8(f), dove, ec);
        if (ec)
            throw std::runtime_error("Impossibile mettere il file " + f + " nella cartella: " + ec.message() + ". " +
                                     CopiaInterrotta(o.cartella));
        Passo("spostato");
    }
    tenuti.clear();
    std::filesystem::remove(percorsoSegno, ec);
    std::filesystem::remove_all(nuova, ec);
    c.Esegui("COMMIT");
    // Without the record a later replacement of these files is refused: the
    // safe side, for a user who may only read the server.
    try {
        AnnotaImpronte(c.get(), impronte);
    } catch (const db::Error& e) {
        Riga1252(err, "Il server non ha annotato il contenuto copiato (" + e.Description() +
                          "): una sostituzione dei suoi archivi dalla cartella sarà rifiutata.");
    }
    Riga1252(out, "Copiati dal server " + Riepilogo(n) + "; confronto senza differenze.");
    // The folder's other database files were not the copy's: said now, so
    // that a comparison naming them later is no surprise.
    std::vector<std::string> lasciati;
    {
        CartellaSqlite dopo(o.cartella);
        for (const std::string& f : dopo.File())
            if (std::none_of(file.begin(), file.end(), [&](const std::string& x) { return text::EqualsNoCase(x, f); }))
                lasciati.push_back(f);
        if (!lasciati.empty())
            Riga1252(out, lasciati.size() == 1
                              ? "Lasciato nella cartella com'era, perché non è un archivio del server: " + lasciati[0] +
                                    " (confronta lo indica come differenza)."
                              : "Lasciati nella cartella come erano, perché non sono archivi del server: " + Elenco(lasciati) +
                                    " (confronta li indica come differenze).");
        for (const std::string& saltato : dopo.Saltati()) Riga1252(out, "Lasciato nella cartella com'era: " + saltato);
    }
    return 0;
}

int ConfrontaCartella(const Opzioni& o, std::ostream& out, std::ostream& err) {
    const Server s = ImpostazioneDi(o);
    Connessione c(s);
    if (const std::string interrotta = CopiaInterrotta(o.cartella); !interrotta.empty()) throw std::runtime_error(interrotta);
    if (const auto segno = LeggiSegnoAccantonamento(o.cartella)) throw std::runtime_error(AccantonamentoInterrotto(*segno));
    CartellaSqlite cartella(o.cartella);
    AvvisaSaltati(cartella, err);
    c.Esegui("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    ServerArchivi server(c.get(), s.impostazione.prefisso);
    const long differenze = Confronta(cartella, server, out);
    c.Esegui("COMMIT");
    if (differenze > 0) {
        Riga1252(out, std::to_string(differenze) + " differenze tra la cartella e il server.");
        return kEsitoDifferenze;
    }
    Riga1252(out, "Nessuna differenza tra la cartella e il server.");
    return 0;
}

}  // namespace

void Riga1252(std::ostream& o, const std::string& testo1252) { o << text::ToUtf8(testo1252) << '\n'; }

void OsservaPassi(std::function<void(std::string_view)> f) { OsservatorePassi() = std::move(f); }

bool ModificaInSospeso(Archivi& a) {
    if (!a.Esiste(kFileRipristino)) return false;
    for (const Tabella& t : a.Tabelle(kFileRipristino)) {
        if (!text::EqualsNoCase(t.nome, kTabellaRipristino)) continue;
        Riga r;
        return a.Leggi(kFileRipristino, t)->Prossima(r);
    }
    return false;
}

int Esegui(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err) {
    const std::optional<Opzioni> o = Leggi(argomenti);
    if (!o) {
        err << text::ToUtf8(kUso);
        return kEsitoErrore;
    }
    try {
        std::error_code ec;
        if (!std::filesystem::is_directory(o->cartella, ec))
            throw std::runtime_error("La cartella " + text::FromUtf8(o->cartella.string()) + " non esiste.");
        if (o->comando == "verso-server") return VersoServer(*o, out, err);
        if (o->comando == "da-server") return DaServer(*o, out, err);
        return ConfrontaCartella(*o, out, err);
    } catch (const db::Error& e) {
        Riga1252(err, e.Description());
    } catch (const std::exception& e) {
        Riga1252(err, e.what());
    }
    return kEsitoErrore;
}

}  // namespace copia_archivi
