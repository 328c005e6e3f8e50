#pragma once
// What the files of copia-archivi share beyond its public header: the
// folder's files held and marked while a copy changes the folder
// (copia_archivi_cartella.cpp), and what the server held at each copy
// (copia_archivi_impronte.cpp).
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/copia_archivi_lati.h"

namespace copia_archivi {

// The hidden folder a copy from the server makes its files in.
inline constexpr const char* kCartellaNuova = ".copia-archivi-";

// A line of a 1252 text, written out in UTF-8.
void Riga1252(std::ostream& o, const std::string& testo1252);
// A step of a copy that changes the folder (see OsservaPassi).
void Passo(std::string_view passo);
// "a, b, c"
std::string Elenco(const std::vector<std::string>& nomi);

// ---- the folder's files -------------------------------------------------------------------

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
    bool Prendi();
    // Leaves the whole content in the file itself, with no write-ahead log
    // beside it, still held: the file may then be moved, and nothing of it
    // stays behind under its name for the file that takes its place.
    void Stacca();
    // Writes the number of the copy the file takes part in (NumeroCopia).
    void Numera(std::int32_t numero);
    // What the file holds (every table's definition and rows), as a short
    // text: the same while nothing in it changes, whoever opens it.
    std::string Impronta();

private:
    [[noreturn]] void Fallisci(const std::string& cosa);
    std::filesystem::path percorso_;
    std::string nome_;
    sqlite3* d_ = nullptr;
};

// Holds these files of the folder (a file that is no database, an old Jet
// file, is open nowhere and is left out), or refuses naming those that a
// workstation has open. The files busy at the first try are waited for once.
std::vector<std::unique_ptr<FileTenuto>> TieniFile(CartellaSqlite& cartella, const std::vector<std::string>& file);

// The number of the last copy between the server and this database file
// (kept in the file's header as its application id, which nothing else
// uses); 0 when no copy numbered it. NumeraCopia writes it.
std::int32_t NumeroCopia(const std::filesystem::path& file);
void NumeraCopia(const std::filesystem::path& file, std::int32_t numero);

// A text file written whole (temporary file, then rename).
void ScriviIntero(const std::filesystem::path& p, const std::string& contenuto);

// The folder's refusal while it holds the mark of a copy from the server
// that did not end; empty when there is none.
std::string CopiaInterrotta(const std::filesystem::path& cartella);
// The hidden folders of copies from the server that were stopped before
// they changed anything; called with the folder's lock held.
void TogliCartelleNascoste(const std::filesystem::path& cartella);

// ---- the folder's files moved aside after the copy to the server ------------------------

// The mark of a move aside: the copy it follows (as the server records it),
// the subfolder, the files to move with what each held when the copy took
// it (empty for a mark that did not say).
struct SegnoAccantonamento {
    std::string copia;
    std::string sottocartella;
    std::vector<std::string> file;  // 1252
    std::vector<std::string> impronte;
};

std::filesystem::path PercorsoSegnoAccantonamento(const std::filesystem::path& cartella);
std::optional<SegnoAccantonamento> LeggiSegnoAccantonamento(const std::filesystem::path& cartella);
// Writes the mark of the move of these held files into `accanto`.
void SegnaAccantonamento(const std::filesystem::path& cartella, const std::string& copia, const std::filesystem::path& accanto,
                         const std::vector<std::unique_ptr<FileTenuto>>& tenuti);
// The subfolder the folder's database files go to once the server has them.
std::filesystem::path CartellaAccantonati(const std::filesystem::path& cartella);
// Moves the held files into the subfolder, one rename each (a database
// file's companions first), then removes the mark.
void Accantona(const std::filesystem::path& cartella, const std::filesystem::path& accanto,
               std::vector<std::unique_ptr<FileTenuto>>& tenuti);
// The refusal of a command other than the one that finishes the move; the
// copy the mark follows is on the server (`sulServer`) or not.
std::string AccantonamentoInterrotto(const SegnoAccantonamento& s, bool sulServer);
// The move aside of a copy the server has kept, stopped half-way: finished
// while the folder's files are those the copy took, refused naming the
// others otherwise.
int FinisciAccantonamento(const std::filesystem::path& cartellaPercorso, CartellaSqlite& cartella,
                          const SegnoAccantonamento& segno, std::ostream& out);

// ---- the folder's files numbered after the copy to the server -----------------------------

// After a copy to a server that the folder does not work on, its files take
// the copy's number one at a time: a stop half-way would leave some files
// with the number of an older copy (or none), and every later replacement
// of the server from them refused. A mark written before the commit names
// the copy's number, the server and the files, and stays until every file
// is numbered; the next run of the tool finishes it, or drops it when the
// server never kept the copy.
inline constexpr const char* kNumerazioneInterrotta = "CopiaArchivi-numerazione.txt";
struct SegnoNumerazione {
    std::int32_t numero = 0;
    std::string prefisso;
    std::string server;             // the connection as shown, without its password
    std::vector<std::string> file;  // 1252
};
void SegnaNumerazione(const std::filesystem::path& cartella, const SegnoNumerazione& s);
std::optional<SegnoNumerazione> LeggiSegnoNumerazione(const std::filesystem::path& cartella);
void TogliSegnoNumerazione(const std::filesystem::path& cartella);

// ---- what the server held at each copy ----------------------------------------------------

using Impronte = std::vector<std::pair<std::string, std::string>>;  // schema, content

// The number of a new copy, for NumeraCopia and AnnotaImpronte.
std::int32_t NuovoNumeroCopia();
// What the server holds now in these files of the prefix.
Impronte ImpronteDi(PGconn* c, const std::string& prefisso, const std::vector<std::string>& file);
// Kept on the server with each copy either way: what the server then held,
// under the copy's number.
void AnnotaImpronte(PGconn* c, const Impronte& impronte, std::int32_t numero);
// A replacement copies the folder over the server: refused when a file
// present on the server no longer holds what the folder's file held at its
// own last copy (or no copy of that file is recorded).
void RifiutaSeCambiati(PGconn* c, const std::string& prefisso, CartellaSqlite& cartella,
                       const std::vector<std::string>& presenti);

}  // namespace copia_archivi
