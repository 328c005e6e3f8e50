#pragma once
// The data folder is the process's current folder. Names handed to these
// functions are 1252 text as the program holds them; they may name a
// subfolder with "\" or "/" and are resolved without regard to letter case,
// component by component, and converted to UTF-8 for the file system.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// The existing file or folder whose name equals `name` ignoring case. The
// exact spelling is tried first; a name missing or spelt otherwise is looked
// up in a listing of its folder, kept while the folder's modification time
// stays the same (so what other workstations add or remove is seen at once).
std::optional<std::filesystem::path> Resolve(std::string_view name);
bool Exists(std::string_view name);
// The resolved path when it exists, else the path to create (existing folder
// components resolved, the rest as given).
std::filesystem::path PathFor(std::string_view name);
// Where writing to `name` would land: PathFor made absolute, with "." and
// ".." taken out and every link followed, the last part's too. nullopt when
// that cannot be told (a link loop, a link to nothing, a folder that cannot
// be read). For names that come from a table, a setting or a hand-over
// file, to be checked before anything is opened for writing; the path is
// then opened without following links (O_NOFOLLOW), so that what was
// checked is what is written.
std::optional<std::filesystem::path> WriteTarget(std::string_view name);
// The data folder (the current folder), absolute, links followed.
std::filesystem::path DataFolder();

// Text files only: a database file is opened by the data layer alone (see
// platform/db/db.h), since closing any other handle of it drops SQLite's locks.

// Lines split on CR LF, LF or a lone CR; a last line without terminator
// counts, a trailing terminator adds no empty line. A file that is valid UTF-8
// with multi-byte sequences is converted to 1252, otherwise its bytes are
// 1252 already; a UTF-8 BOM is dropped. nullopt when the file is missing.
std::optional<std::vector<std::string>> ReadLines(std::string_view name);
// The same split of bytes already read, kept as they are (no UTF-8 guess):
// for files whose bytes are not a text encoding, such as box characters.
std::vector<std::string> SplitLines(std::string_view bytes);
std::optional<std::string> ReadAll(std::string_view name);  // raw bytes

// Written whole (temporary file "~name.pid.n.tmp" in the same folder, then
// rename), so a reader never sees half a file: every file handed to another
// program or workstation is written this way. The temporary files that killed
// writers of the same file left are removed first. Not flushed to disk: after
// a power cut a file may hold its previous content (no text file holds a
// booking). Lines are 1252 bytes ended by CR LF. Never for database files.
bool WriteLines(std::string_view name, const std::vector<std::string>& lines);
bool WriteAll(std::string_view name, std::string_view bytes);
// Appends one line ended by CR LF (creating the file) in one write, so lines
// of several writers never mix; for logs and an outside system's import file.
bool AppendLine(std::string_view name, std::string_view line);

// Names of the regular files in the data folder (or in the folder part of the
// pattern) that match `*` and `?` ignoring case, sorted ignoring case, in 1252;
// bare names, without the folder part. Within an action, from the folder's
// listing of the action.
std::vector<std::string> List(std::string_view pattern);
// Copies whole (through a temporary file). False when `from` is missing or
// `to` exists and overwrite is false.
bool Copy(std::string_view from, std::string_view to, bool overwrite = true);
bool Delete(std::string_view name);      // true when gone afterwards
bool MakeFolder(std::string_view name);  // true when the folder exists afterwards

// ---- One action of the user ------------------------------------------------------
// A click or a key of the user is one action: while it lasts a folder is
// listed once, at the first look-up of a name it does not hold as spelt, and
// that listing answers every later look-up of the action; what the action
// itself writes, copies or deletes through these functions updates it. What
// other workstations change meanwhile is seen by the next action. An action
// within an action (a dialog opened by a click) starts afresh, and so does
// the one around it when it goes on.
class Azione {
public:
    Azione();
    ~Azione();
    Azione(const Azione&) = delete;
    Azione& operator=(const Azione&) = delete;
};
// The action under way on this thread, as a number no other action of the
// process had; 0 outside any.
long long AzioneCorrente();
// How many times the action under way wrote, copied onto or deleted through
// these functions a file whose last name part is `name` (letter case
// ignored), in any folder: what it kept of such a file is to be read again.
int ScrittureNellAzione(std::string_view name);
// How many folders were read entry by entry, and how many files were read
// (ReadAll, ReadLines), since the process started.
long long FolderReads();
long long FileReads();

// ---- Workstation ----------------------------------------------------------------
struct Workstation {
    int PCLocal = 1;     // workstation number, > 0
    int NTerm = 0;       // highest terminal number, 0..999
    std::string DirQX;   // suite folder (1252), "" when unset
    friend bool operator==(const Workstation&, const Workstation&) = default;
};

// Reads PCLocal, NTerm and DirQX from the environment. PCLocal must be a plain
// whole number above 0 (digits only: no blanks, sign or leading zeros, since
// per-workstation file names are written from the number and read from the
// text). NTerm must be a whole number from 0 to 999 (blanks around allowed); when unset
// or empty it is 0, a single workstation. DirQX may be unset. On failure:
// nullopt, and `error` holds an Italian explanation naming variable and value.
std::optional<Workstation> ReadWorkstation(std::string& error);
// The workstation of the run: what SetWorkstation pinned; before that, the
// environment when valid, else {1, 0, ""}.
void SetWorkstation(const Workstation& ws);
const Workstation& CurrentWorkstation();
int PCLocal();

}  // namespace files
