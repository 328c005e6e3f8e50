// The folder's side of copia-archivi's copies: its files held while a copy
// replaces them or moves them aside, and the marks that a stopped copy
// leaves for the next run and for the program's start.
#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/db/copia_cartella.h"
#include "platform/db/db.h"
#include "platform/db/server.h"
#include "platform/db/sqlite_backend.h"
#include "platform/text/text.h"
#include "tools/copia_archivi_interno.h"

namespace copia_archivi {
namespace {

// How long the folder's files are waited for before those still busy count
// as open on a workstation (a workstation that only has a file open never
// lets it go): once for the whole folder, not for each file.
constexpr int kAttesaFileMs = 500;

// A connection of its own to a database file, for its header alone.
class Intestazione {
public:
    // The handle is closed here when opening fails, because the destructor does not run for an
    // object whose constructor throws. SQLite may hand back a connection even on failure, or none
    // when memory is short.
    Intestazione(const std::filesystem::path& file, bool scrittura) {
        // Without SQLITE_OPEN_CREATE a missing file is an error, never a new empty database.
        // NOMUTEX leaves out SQLite's own locking, so a connection must stay with one thread at a
        // time.
        const int modo = (scrittura ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(file.c_str(), &d_, modo, nullptr) != SQLITE_OK) {
            // Copied into a string before the close: the message belongs to the connection and
            // goes with it.
            const std::string perche = d_ ? sqlite3_errmsg(d_) : "memoria esaurita";
            sqlite3_close_v2(d_);
            d_ = nullptr;
            throw std::runtime_error("Impossibile aprire il file " + text::FromUtf8(file.string()) + ": " + text::FromUtf8(perche) + ".");
        }
        // SQLite retries for up to 10 seconds on a file that another connection has locked, then
        // gives the busy error.
        sqlite3_busy_timeout(d_, 10000);
    }
    ~Intestazione() { sqlite3_close_v2(d_); }
    Intestazione(const Intestazione&) = delete;
    Intestazione& operator=(const Intestazione&) = delete;
    sqlite3* get() const { return d_; }
    [[noreturn]] void Fallisci(const std::filesystem::path& file) {
        throw std::runtime_error("Impossibile leggere o scrivere l'intestazione del file " + text::FromUtf8(file.string()) +
                                 ": " + text::FromUtf8(d_ ? sqlite3_errmsg(d_) : "memoria esaurita") + ".");
    }

private:
    sqlite3* d_ = nullptr;
};

// A name as a quoted SQL identifier, with every quote inside it doubled: a"b becomes "a""b". Table
// names come from the file's schema and cannot be bound as parameters.
std::string Identificatore(std::string_view nome) {
    std::string out = "\"";
    for (char ch : nome) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return out + "\"";
}

}  // namespace

// ---- the folder's files ------------------------------------------------------------------

bool FileTenuto::Prendi() {
    // The connection is kept when the lock is refused, so a second call skips the opening and just
    // tries the lock again. TieniFile relies on this for its second attempt.
    if (!d_) {
        if (sqlite3_open_v2(percorso_.c_str(), &d_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            Fallisci("Impossibile aprire il file " + nome_);
        db::detail::RegisterFunctions(d_);  // its indexes' collation, for reading it whole
        // Set before the first lock is taken, so that the transaction below acquires locks which
        // its COMMIT does not give back.
        if (sqlite3_exec(d_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fallisci("Impossibile aprire il file " + nome_);
    }
    // No busy timeout is set on this connection: a file in use answers at once, and the waiting is
    // left to TieniFile, which does it once for the whole list.
    const int rc = sqlite3_exec(d_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    // The low byte is the primary result code, so extended codes count too: 517
    // (SQLITE_BUSY_SNAPSHOT) & 0xff is 5, SQLITE_BUSY. Busy is an ordinary answer, told by false;
    // other failures throw.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return false;
    if (rc != SQLITE_OK) Fallisci("Impossibile aprire il file " + nome_);
    // The locks stay, in this locking mode, after the transaction.
    if (sqlite3_exec(d_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) Fallisci("Impossibile aprire il file " + nome_);
    return true;
}

// Readies a held file for being renamed or replaced. Leaving WAL mode writes the log back into the
// database file and removes it, which is why Accantona has no "-wal" companion to move. It must
// run after Prendi and outside a transaction, as SQLite does not leave WAL inside one; the empty
// exclusive transaction makes sure of the lock under the new journal mode.
void FileTenuto::Stacca() {
    // Nothing but that header is written to it any more: its journal may
    // live in memory (a journal file would stay under its name, as the
    // locking mode keeps it).
    if (sqlite3_exec(d_, "PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(d_, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fallisci("Impossibile preparare il file " + nome_);
}

// Writes the copy's number through the held connection, since a second one, such as NumeraCopia
// opens, would be shut out by this hold. The number lies in the database header, which Impronta
// does not read, so numbering a file leaves its digest as it was.
void FileTenuto::Numera(std::int32_t numero) {
    if (sqlite3_exec(d_, ("PRAGMA application_id = " + std::to_string(numero)).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        Fallisci("Impossibile preparare il file " + nome_);
}

// A digest of the file's content as 32 hexadecimal digits: the definitions in its schema, then the
// rows of its tables. It goes by values and not by pages, so the header and journal changes of
// Stacca and Numera do not alter it. SegnaAccantonamento stores it, and FinisciAccantonamento
// compares it to learn whether a file was written to since.
std::string FileTenuto::Impronta() {
    // Read through the held connection: a file read by its bytes apart from
    // it would, when closed, take this process's locks on it away.
    if (sodium_init() < 0) throw std::runtime_error("Impossibile preparare la libreria crittografica.");
    crypto_generichash_state h;
    // No key, and 16 bytes of output; the length asked for here must be the one given to
    // crypto_generichash_final below.
    crypto_generichash_init(&h, nullptr, 0, 16);
    // Each piece is preceded by its length, so that neighbouring values cannot run together: "ab"
    // and "c" feed 2,ab,1,c while "a" and "bc" feed 1,a,2,bc. An empty piece still adds its zero
    // length.
    const auto aggiungi = [&](const void* p, size_t n) {
        const std::uint64_t lunghezza = n;
        crypto_generichash_update(&h, reinterpret_cast<const unsigned char*>(&lunghezza), sizeof lunghezza);
        if (n) crypto_generichash_update(&h, static_cast<const unsigned char*>(p), n);
    };
    // Every row's values with their kinds; the first column's texts given
    // back. False when the text is no statement of this file.
    const auto righe = [&](const std::string& sql, std::vector<std::string>* prime) {
        sqlite3_stmt* st = nullptr;
        // A statement that does not compile has added nothing to the digest yet, so the caller can
        // try another one from the same state.
        if (sqlite3_prepare_v2(d_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                // The kind is read before the value, because asking for a number as text may
                // convert the column in place and make its type unreliable.
                const unsigned char tipo = static_cast<unsigned char>(sqlite3_column_type(st, i));
                aggiungi(&tipo, 1);
                // Numbers are hashed in their text form, so integer 1 and text "1" differ by the
                // kind byte alone. A null gives a null pointer and length 0, and is told from an
                // empty text in the same way. The length must be asked for after this call, as it
                // is that of the converted value.
                const void* p = tipo == SQLITE_BLOB ? sqlite3_column_blob(st, i) : sqlite3_column_text(st, i);
                aggiungi(p, static_cast<size_t>(sqlite3_column_bytes(st, i)));
            }
            if (prime) prime->emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        // A read that breaks off throws, rather than giving the digest of the rows read so far.
        if (rc != SQLITE_DONE) Fallisci("Impossibile leggere il file " + nome_);
        return true;
    };
    // The first query puts the definitions into the digest, indexes, views and triggers included;
    // the second collects the table names for the loop below. The underscore is escaped because
    // LIKE takes it for any character: unescaped, a table called "sqlitex" would be left out along
    // with SQLite's own "sqlite_" ones.
    std::vector<std::string> tabelle;
    if (!righe("SELECT name, type, sql FROM sqlite_schema WHERE type IN ('table', 'index', 'view', 'trigger') "
               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
               nullptr) ||
        !righe("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
               &tabelle))
        Fallisci("Impossibile leggere il file " + nome_);
    // Ordering by rowid makes the digest repeatable, and the rowid itself is part of it. A table
    // declared WITHOUT ROWID has no such column: the first statement fails to compile and the
    // second reads it instead.
    for (const std::string& t : tabelle)
        if (!righe("SELECT rowid, * FROM " + Identificatore(t) + " ORDER BY rowid", nullptr) &&
            !righe("SELECT * FROM " + Identificatore(t), nullptr))
            Fallisci("Impossibile leggere il file " + nome_);
    unsigned char valore[16];
    crypto_generichash_final(&h, valore, sizeof valore);
    // Two digits for each of the 16 bytes and the closing zero: 33 characters.
    char esadecimale[2 * sizeof valore + 1];
    sodium_bin2hex(esadecimale, sizeof esadecimale, valore, sizeof valore);
    return esadecimale;
}

// SQLite leaves no connection when it lacks the memory for one, hence the text for a null d_. Its
// messages are UTF-8 and are converted, as Riga1252 expects the whole text in the program's code
// page.
void FileTenuto::Fallisci(const std::string& cosa) {
    throw std::runtime_error(cosa + ": " + text::FromUtf8(d_ ? sqlite3_errmsg(d_) : "memoria esaurita") +
                             ". La cartella non è stata modificata.");
}

// Holds all the files or gives none: if one is still in use after the wait, the exception destroys
// the holds already gathered. The result has the files free at once first and those freed during
// the wait after them, so its order need not be that of `file`, and it may be shorter.
std::vector<std::unique_ptr<FileTenuto>> TieniFile(CartellaSqlite& cartella, const std::vector<std::string>& file) {
    std::vector<std::unique_ptr<FileTenuto>> tenuti, occupati;
    for (const std::string& f : file) {
        const std::filesystem::path p = cartella.Percorso(f);
        // A name the folder does not have needs no hold.
        if (p.empty()) continue;
        try {
            db::detail::CheckDatabaseFile(p, f);
        } catch (const db::Error&) {
            // A file that the check refuses as a database is passed over here, without stopping
            // the others.
            continue;
        }
        auto t = std::make_unique<FileTenuto>(p, f);
        (t->Prendi() ? tenuti : occupati).push_back(std::move(t));
    }
    // One pause shared by the busy files: ten of them cost 500 ms, not five seconds.
    if (!occupati.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(kAttesaFileMs));
    std::vector<std::string> inUso;
    for (auto& t : occupati) {
        // The second and last attempt. Files still busy are gathered instead of stopping at the
        // first, so that the message names them together.
        if (t->Prendi()) tenuti.push_back(std::move(t));
        else inUso.push_back(t->Nome());
    }
    if (!inUso.empty())
        throw std::runtime_error((inUso.size() == 1 ? "Il file " + inUso[0] + " è in uso" : "I file " + Elenco(inUso) + " sono in uso") +
                                 ": chiudere il programma su ogni postazione e ripetere la copia. La cartella non è stata "
                                 "modificata.");
    return tenuti;
}

// The number NumeraCopia or FileTenuto::Numera left in the file; a file never numbered gives 0,
// SQLite's default for application_id.
std::int32_t NumeroCopia(const std::filesystem::path& file) {
    Intestazione d(file, false);
    sqlite3_stmt* st = nullptr;
    std::int32_t numero = 0;
    if (sqlite3_prepare_v2(d.get(), "PRAGMA application_id", -1, &st, nullptr) != SQLITE_OK) d.Fallisci(file);
    if (sqlite3_step(st) == SQLITE_ROW) numero = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return numero;
}

// Numbers a file that no FileTenuto holds: a new one still in the hidden folder, or the folder's
// own after a copy to a server given by options. A failure throws, and the caller decides whether
// it stops the copy or waits for the next run.
void NumeraCopia(const std::filesystem::path& file, std::int32_t numero) {
    Intestazione d(file, true);
    if (sqlite3_exec(d.get(), ("PRAGMA application_id = " + std::to_string(numero)).c_str(), nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        d.Fallisci(file);
}

// ---- a copy from the server left half-way --------------------------------------------------

namespace {

// The folder is searched instead of building the path, because the mark is recognised in upper or
// lower case even where the file system tells them apart. No match gives an empty path.
std::filesystem::path PercorsoSegno(const std::filesystem::path& cartella) {
    std::error_code ec;
    for (const auto& voce : std::filesystem::directory_iterator(cartella, ec))
        if (text::EqualsNoCase(text::FromUtf8(voce.path().filename().string()), db::kCopiaInterrotta)) return voce.path();
    return {};
}

}  // namespace

// Empty when there is no mark, otherwise the message for the user. The mark holds the hidden
// folder's name and then a file name on each line. It is not updated while the files move: how far
// the copy got is worked out from what the hidden folder still contains.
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
        // A rename takes the file out of the hidden folder, so one still there waits for its move
        // and one missing has made it. With a.mdb and b.mdb in the mark and just b.mdb in the
        // hidden folder, b.mdb is to do and a.mdb is already the new one.
        std::error_code ec;
        (std::filesystem::exists(cartella / nuova / riga, ec) ? daFare : fatti).push_back(text::FromUtf8(riga));
    }
    std::string stato;
    // With nothing left to move, the stop came between the last rename and the removal of the
    // mark, and the message goes without this detail.
    if (!daFare.empty())
        stato = " I file nuovi " + Elenco(daFare) + " sono rimasti nella cartella nascosta " + text::FromUtf8(nuova) +
                ", a metà del loro spostamento" + (fatti.empty() ? "" : fatti.size() == 1 ? ", mentre " + fatti[0] + " è già quello nuovo"
                                                   : ", mentre " + Elenco(fatti) + " sono già quelli nuovi") + ".";
    return "Nella cartella c'è una copia dal server interrotta mentre metteva i file nuovi al posto dei vecchi (file " +
           std::string(db::kCopiaInterrotta) + "): la cartella mescola archivi vecchi e nuovi e non va usata." + stato +
           " Ripetere la copia con: copia-archivi da-server CARTELLA --sostituisci.";
}

// Clears the hidden folders of runs that stopped. Callers look for the mark of a half-made copy
// first: while it stands, such a folder may hold new files not yet moved, and may go only if the
// copy is to be made again whole. What cannot be removed is left without an error.
void TogliCartelleNascoste(const std::filesystem::path& cartella) {
    std::error_code ec;
    // Gathered first and removed afterwards, so that the folder does not change under the
    // iterator.
    std::vector<std::filesystem::path> via;
    for (const auto& voce : std::filesystem::directory_iterator(cartella, ec))
        if (voce.path().filename().string().starts_with(kCartellaNuova) && voce.is_directory(ec)) via.push_back(voce.path());
    for (const auto& p : via) std::filesystem::remove_all(p, ec);
}

// The content goes to a temporary file beside the final one and takes its name by a rename, so a
// run stopped while writing does not leave a mark cut short under the real name. An existing mark
// is replaced.
void ScriviIntero(const std::filesystem::path& p, const std::string& contenuto) {
    const std::filesystem::path temp = p.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << contenuto;
        // Flushed before the check, as a full disk may show only when the buffer is written out.
        // The enclosing block then closes the file before it is renamed.
        out.flush();
        if (!out) throw std::runtime_error("Impossibile scrivere il file " + text::FromUtf8(temp.string()) + ".");
    }
    std::error_code ec;
    std::filesystem::rename(temp, p, ec);
    if (ec) throw std::runtime_error("Impossibile scrivere il file " + text::FromUtf8(p.string()) + ": " + ec.message());
}

// ---- the folder's files numbered after the copy to the server ---------------------------------

namespace {

std::filesystem::path PercorsoSegnoNumerazione(const std::filesystem::path& cartella) {
    std::error_code ec;
    for (const auto& voce : std::filesystem::directory_iterator(cartella, ec))
        if (text::EqualsNoCase(text::FromUtf8(voce.path().filename().string()), kNumerazioneInterrotta)) return voce.path();
    return {};
}

}  // namespace

// The layout LeggiSegnoNumerazione reads by position: number, prefix, server, then one file per
// line. A copy numbered 7 without a prefix starts with "7", an empty line and the server. The
// server is kept as shown to the user, and FinisciNumerazione compares it in that same form.
void SegnaNumerazione(const std::filesystem::path& cartella, const SegnoNumerazione& s) {
    std::string segno = std::to_string(s.numero) + "\n" + text::ToUtf8(s.prefisso) + "\n" + text::ToUtf8(s.server) + "\n";
    for (const std::string& f : s.file) segno += text::ToUtf8(f) + "\n";
    ScriviIntero(cartella / kNumerazioneInterrotta, segno);
}

std::optional<SegnoNumerazione> LeggiSegnoNumerazione(const std::filesystem::path& cartella) {
    const std::filesystem::path p = PercorsoSegnoNumerazione(cartella);
    if (p.empty()) return std::nullopt;
    std::ifstream in(p);
    SegnoNumerazione s;
    std::string riga;
    // Lines are counted even when blank, because an empty second line is a copy without prefix;
    // blank ones are skipped only from the fourth on.
    for (int n = 0; std::getline(in, riga); ++n) {
        if (!riga.empty() && riga.back() == '\r') riga.pop_back();
        if (n == 0) s.numero = static_cast<std::int32_t>(std::strtol(riga.c_str(), nullptr, 10));
        else if (n == 1) s.prefisso = text::FromUtf8(riga);
        else if (n == 2) s.server = text::FromUtf8(riga);
        else if (!riga.empty()) s.file.push_back(text::FromUtf8(riga));
    }
    return s;
}

// Does nothing when there is no mark. A removal that fails raises no error: FinisciNumerazione
// finds out by reading the mark again.
void TogliSegnoNumerazione(const std::filesystem::path& cartella) {
    std::error_code ec;
    if (const std::filesystem::path p = PercorsoSegnoNumerazione(cartella); !p.empty()) std::filesystem::remove(p, ec);
}

// ---- the folder's files moved aside after the copy to the server ----------------------------

std::filesystem::path PercorsoSegnoAccantonamento(const std::filesystem::path& cartella) {
    std::error_code ec;
    for (const auto& voce : std::filesystem::directory_iterator(cartella, ec))
        if (text::EqualsNoCase(text::FromUtf8(voce.path().filename().string()), db::kAccantonamentoInterrotto))
            return voce.path();
    return {};
}

std::optional<SegnoAccantonamento> LeggiSegnoAccantonamento(const std::filesystem::path& cartella) {
    const std::filesystem::path p = PercorsoSegnoAccantonamento(cartella);
    if (p.empty()) return std::nullopt;
    std::ifstream in(p);
    SegnoAccantonamento s;
    std::string riga;
    // The first line is the copy's identifier, which the server is asked about, the second the
    // subfolder the files go to; the files follow, each with its digest after a tab.
    for (int n = 0; std::getline(in, riga); ++n) {
        if (!riga.empty() && riga.back() == '\r') riga.pop_back();
        if (n == 0) s.copia = riga;
        else if (n == 1) s.sottocartella = riga;
        else if (!riga.empty()) {
            // A line without a tab is a name alone: substr up to npos takes it whole, and an empty
            // digest is added so that `file` and `impronte` keep the same positions.
            // FinisciAccantonamento does not compare an empty digest.
            const size_t tab = riga.find('\t');
            s.file.push_back(text::FromUtf8(riga.substr(0, tab)));
            s.impronte.push_back(tab == std::string::npos ? std::string() : riga.substr(tab + 1));
        }
    }
    return s;
}

void SegnaAccantonamento(const std::filesystem::path& cartella, const std::string& copia, const std::filesystem::path& accanto,
                         const std::vector<std::unique_ptr<FileTenuto>>& tenuti) {
    // The digests are taken through the holds, so no workstation can change a file between its
    // digest and its move.
    std::string segno = copia + "\n" + accanto.filename().string() + "\n";
    for (const auto& t : tenuti) segno += text::ToUtf8(t->Nome()) + "\t" + t->Impronta() + "\n";
    ScriviIntero(cartella / db::kAccantonamentoInterrotto, segno);
}

// Chooses the name without creating the folder, since the mark must name it before Accantona makes
// it. FinisciAccantonamento accepts just names with this beginning.
std::filesystem::path CartellaAccantonati(const std::filesystem::path& cartella) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char data[32];
    std::strftime(data, sizeof data, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path p = cartella / ("ArchiviSQLite-" + std::string(data));
    // A second folder within the same second gets "-2", the next "-3".
    for (int n = 2; std::filesystem::exists(p); ++n) p = cartella / ("ArchiviSQLite-" + std::string(data) + "-" + std::to_string(n));
    return p;
}

// Moves the held files into the subfolder and then drops the mark. The files must have gone
// through Stacca. If a rename fails the mark stays, and the next run takes up the files still in
// the folder.
void Accantona(const std::filesystem::path& cartella, const std::filesystem::path& accanto,
               std::vector<std::unique_ptr<FileTenuto>>& tenuti) {
    std::error_code ec;
    // A subfolder already there from the stopped run is not an error, so the move can be resumed
    // into it.
    std::filesystem::create_directory(accanto, ec);
    if (ec) throw std::runtime_error("I file della cartella non sono stati spostati in " + text::FromUtf8(accanto.string()) + ": " +
                                     ec.message() + ". Ripetere copia-archivi verso-server CARTELLA, che finisce lo spostamento.");
    for (auto& t : tenuti) {
        const std::filesystem::path nome = t->Percorso().filename();
        // The companions go before their database: after a stop in between, the database is still
        // in the folder, where the next run finds it and finishes.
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
    // The holds are released once every file is out of the folder, so no workstation can open one
    // by its old name while others wait. The mark goes last: a stop just before leaves a run with
    // no files to move, which merely removes it.
    tenuti.clear();
    std::filesystem::remove(PercorsoSegnoAccantonamento(cartella), ec);
}

// The two cases call for opposite readings of the same mark: without the copy on the server the
// folder's files are still the data, with it they are leftovers. `sulServer` must therefore be the
// server's own answer about the copy named in the mark.
std::string AccantonamentoInterrotto(const SegnoAccantonamento& s, bool sulServer) {
    if (!sulServer)
        return "Nella cartella c'è il segno di una copia sul server fermata prima che il server la tenesse (file " +
               std::string(db::kAccantonamentoInterrotto) +
               "): il server non ha questa copia, e i dati sono ancora nei file della cartella. Ripetere la copia con: "
               "copia-archivi verso-server CARTELLA (senza --server né --prefisso).";
    return "Nella cartella c'è lo spostamento dei file in " + text::FromUtf8(s.sottocartella) +
           " interrotto dopo la copia sul server (file " + std::string(db::kAccantonamentoInterrotto) +
           "): i dati sono sul server, i file rimasti nella cartella sono quelli già copiati. Finire lo spostamento con: "
           "copia-archivi verso-server CARTELLA (senza --server né --prefisso).";
}

// Finishes a move for a copy the server is known to have. The files still in the folder are
// sorted, held and compared with the mark before anything is moved; a single one that differs
// refuses the whole move. Files of the mark no longer in the folder have been moved already and
// are not looked for.
int FinisciAccantonamento(const std::filesystem::path& percorso, CartellaSqlite& cartella, const SegnoAccantonamento& segno,
                          std::ostream& out) {
    // The subfolder is the mark's word: only one the copy names so, inside the folder.
    if (!segno.sottocartella.starts_with("ArchiviSQLite-") || segno.sottocartella.find('/') != std::string::npos ||
        segno.sottocartella.find("..") != std::string::npos)
        throw std::runtime_error(std::string("Il file ") + db::kAccantonamentoInterrotto +
                                 " non indica una cartella ArchiviSQLite-… della cartella: spostare a mano i file *.mdb "
                                 "rimasti e togliere quel file. Il server non è stato modificato.");
    const std::filesystem::path accanto = percorso / segno.sottocartella;
    // The position found serves for `impronte` as well; -1 means the mark does not name the file.
    const auto nelSegno = [&](const std::string& f) {
        for (size_t i = 0; i < segno.file.size(); ++i)
            if (text::EqualsNoCase(segno.file[i], f)) return static_cast<long>(i);
        return -1L;
    };
    // A database file the copy did not take holds what was saved after it.
    std::vector<std::string> restanti, cambiati;
    for (const std::string& f : cartella.File()) (nelSegno(f) < 0 ? cambiati : restanti).push_back(f);
    // Closed once the list is read, so that its connections do not stand in the way of the holds;
    // from here on `cartella` only gives paths.
    cartella.Chiudi();
    std::vector<std::unique_ptr<FileTenuto>> tenuti = TieniFile(cartella, restanti);
    // These files come from `restanti`, so nelSegno finds each of them and the index below is
    // never -1.
    for (auto& t : tenuti) {
        // Made again after its first was moved (the subfolder holds the
        // file the copy took), or changed since the copy. Read as held,
        // before anything of it is written.
        const std::string& impronta = segno.impronte[static_cast<size_t>(nelSegno(t->Nome()))];
        std::error_code ec;
        if (std::filesystem::exists(accanto / t->Percorso().filename(), ec) || (!impronta.empty() && t->Impronta() != impronta))
            cambiati.push_back(t->Nome());
    }
    if (!cambiati.empty()) {
        // Names came from two passes, files unknown to the mark and files that changed, so they
        // are put in one order for the message.
        std::sort(cambiati.begin(), cambiati.end(), [](const std::string& a, const std::string& b) { return text::CompareNoCase(a, b) < 0; });
        throw std::runtime_error(
            "Lo spostamento dei file della cartella in " + text::FromUtf8(segno.sottocartella) +
            ", interrotto dopo la copia sul server, non è stato completato: " +
            (cambiati.size() == 1 ? "il file " + cambiati[0] + " non è più quello che la copia ha portato sul server"
                                  : "i file " + Elenco(cambiati) + " non sono più quelli che la copia ha portato sul server") +
            ", e il server non ha quello che vi è stato registrato dopo. Nessun file è stato spostato e il server non è "
            "stato modificato. Spostare altrove " + (cambiati.size() == 1 ? "quel file, che contiene" : "quei file, che contengono") +
            " quel lavoro, e ripetere la copia, che finisce lo spostamento; poi riportare quel lavoro sul server.");
    }
    // Done after the comparison, since this is the first step that writes to the files.
    for (auto& t : tenuti) t->Stacca();
    // Counted now because Accantona empties the list. It is 0 when the earlier run had moved
    // everything and stopped before removing the mark.
    const size_t spostati = tenuti.size();
    Accantona(percorso, accanto, tenuti);
    Riga1252(out, "Lo spostamento dei file della cartella in " + text::FromUtf8(segno.sottocartella) +
                      ", interrotto dopo la copia sul server, è stato completato (" + std::to_string(spostati) +
                      " file spostati ora); il server non è stato modificato. D'ora in poi la cartella usa il server del file " +
                      db::kFileServer + ".");
    return 0;
}

}  // namespace copia_archivi
