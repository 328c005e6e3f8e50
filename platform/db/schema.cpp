/*
 * Keeps the in-memory catalogue of declared tables and the marks set on their files, and answers
 * questions about them. Static registrars fill function-local containers, mostly before main(),
 * and the queries read them later. A query by file name first goes through DeclaredFileFor, which
 * turns a path or a season-prefixed name into the declared one, and then compares names with
 * letter case aside. Marks are stored as given and matched only when asked, so a mark may register
 * before or after its table. The last part reduces a file's declarations to a numeric stamp and
 * converts field types to and from SQLite column type text.
 */
#include "platform/db/schema.h"
#include "platform/db/ricostruzione.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <deque>

#include "platform/db/detail.h"
#include "platform/text/text.h"

namespace db {
namespace {

struct Entry {
    Table table;
    // Messages appended by Merge, each starting with a space and ending with ";". Empty means the
    // declarations agree.
    std::string conflicts;
};

// A deque keeps the addresses of entries stable while static registrars add more.
std::deque<Entry>& Registry() {
    // Built on the first call, so a registrar in another source file can run before this file's
    // own statics would have been initialised.
    static std::deque<Entry> registry;
    return registry;
}

bool Same(std::string_view a, std::string_view b) { return text::EqualsNoCase(a, b); }

// The first declaration is the base and later ones only add to it: nothing already in `into` is
// replaced, except an empty primary key.
void Merge(Entry& into, const Table& t) {
    for (const FieldDecl& f : t.fields) {
        auto it = std::find_if(into.table.fields.begin(), into.table.fields.end(),
                               [&](const FieldDecl& g) { return Same(g.name, f.name); });
        // A field declared as Text(50) and then as Text(100) counts as two types, because
        // FieldType equality includes the size; the first type stays and the clash is recorded.
        if (it == into.table.fields.end()) into.table.fields.push_back(f);
        else if (!(it->type == f.type)) into.conflicts += " campo " + f.name + " dichiarato con due tipi;";
    }
    // Field order matters: (A, B) and (B, A) are different keys. The four-iterator form of
    // std::equal also compares the lengths, so a key that is a prefix of another does not match.
    const auto sameKey = [](const PrimaryKey& a, const PrimaryKey& b) {
        return std::equal(a.fields.begin(), a.fields.end(), b.fields.begin(), b.fields.end(),
                          [](const std::string& x, const std::string& y) { return Same(x, y); });
    };
    // An empty key means "not stated here", so a declaration may add fields or indexes to a table
    // without repeating its key.
    if (into.table.key.fields.empty()) into.table.key = t.key;
    else if (!t.key.fields.empty() && !sameKey(into.table.key, t.key))
        into.conflicts += " due chiavi primarie diverse;";
    for (const Index& ix : t.indexes) {
        // Indexes are matched by name alone; when the name is already known, the definition
        // registered first is kept.
        const bool known = std::any_of(into.table.indexes.begin(), into.table.indexes.end(),
                                       [&](const Index& j) { return Same(j.name, ix.name); });
        if (!known) into.table.indexes.push_back(ix);
    }
}

// The declared file name that `fileName` stands for: itself, or the longest
// declared name it ends with after a prefix of letters and digits.
std::string DeclaredFileFor(std::string_view fileName) {
    const std::string name = detail::BaseName(fileName);
    std::string best;
    for (const Entry& e : Registry()) {
        const std::string& f = e.table.file;
        // An exact match ends the search at once, even if a suffix match was found earlier.
        if (Same(f, name)) return f;
        // Past this test the declared name is strictly shorter than `name`, so the substr lengths
        // below cannot wrap, and strictly longer than the best so far. For
        // "2023Scheda_Prenotazione.mdb" (27 characters) against "Scheda_Prenotazione.mdb" (23),
        // the prefix is the first 4, "2023".
        if (f.size() >= name.size() || f.size() <= best.size()) continue;
        const std::string_view prefix = std::string_view(name).substr(0, name.size() - f.size());
        if (!Same(std::string_view(name).substr(prefix.size()), f)) continue;
        const bool alnum = std::all_of(prefix.begin(), prefix.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0;
        });
        if (alnum) best = f;
    }
    return best;
}

}  // namespace

// The registrar object holds nothing itself; its whole effect is on the registry. The file name is
// compared as declared, without season-prefix resolution.
TableDecl::TableDecl(Table table) {
    for (Entry& e : Registry()) {
        if (Same(e.table.file, table.file) && Same(e.table.name, table.name)) {
            Merge(e, table);
            return;
        }
    }
    Registry().push_back(Entry{std::move(table), {}});
}

// The pointers refer to the registry's own entries, so the caller must not free them. They stay
// valid when more tables register, but a later merge can change what they point to.
std::vector<const Table*> DeclaredTables(std::string_view fileName) {
    std::vector<const Table*> out;
    const std::string file = DeclaredFileFor(fileName);
    if (file.empty()) return out;
    for (const Entry& e : Registry())
        if (Same(e.table.file, file)) out.push_back(&e.table);
    return out;
}

bool IsDeclaredFile(std::string_view fileName) { return !DeclaredFileFor(fileName).empty(); }

std::vector<std::string> DeclaredFiles() {
    std::vector<std::string> out;
    // A file with several tables has several entries; the spelling of the first one is the one
    // returned.
    for (const Entry& e : Registry())
        if (std::none_of(out.begin(), out.end(), [&](const std::string& f) { return Same(f, e.table.file); }))
            out.push_back(e.table.file);
    return out;
}

namespace {
// The files a mark names (read from other programs; a folder may lack).
std::vector<std::string>& ReadOnlyFiles() {
    static std::vector<std::string> files;
    return files;
}
std::vector<std::string>& OptionalFiles() {
    static std::vector<std::string> files;
    return files;
}
// Only the asked name is resolved; the marks are compared as registered. A mark therefore has to
// carry the declared file name, and one on an undeclared file never matches.
bool Named(const std::vector<std::string>& files, std::string_view fileName) {
    const std::string file = DeclaredFileFor(fileName);
    return !file.empty() && std::any_of(files.begin(), files.end(), [&](const std::string& f) { return Same(f, file); });
}
}  // namespace

ReadOnlyFile::ReadOnlyFile(std::string_view fileName) { ReadOnlyFiles().emplace_back(fileName); }
bool IsReadOnlyFile(std::string_view fileName) { return Named(ReadOnlyFiles(), fileName); }

OptionalFile::OptionalFile(std::string_view fileName) { OptionalFiles().emplace_back(fileName); }
bool IsOptionalFile(std::string_view fileName) { return Named(OptionalFiles(), fileName); }

namespace {
std::vector<WorkingCodeTable>& WorkingCodeRegistry() {
    static std::vector<WorkingCodeTable> tables;
    return tables;
}
}  // namespace

WorkingCodeRows::WorkingCodeRows(WorkingCodeTable table) { WorkingCodeRegistry().push_back(std::move(table)); }

// Returns copies, so the caller's list is unaffected by later registrations.
std::vector<WorkingCodeTable> WorkingCodeTables(std::string_view owner) {
    std::vector<WorkingCodeTable> out;
    for (const WorkingCodeTable& t : WorkingCodeRegistry())
        if (Same(t.owner, owner)) out.push_back(t);
    return out;
}

namespace {
std::vector<NumberedTable>& NumberedRegistry() {
    static std::vector<NumberedTable> tables;
    return tables;
}
struct Rebuilt {
    std::string file, how;
};
std::vector<Rebuilt>& RebuiltFiles() {
    static std::vector<Rebuilt> files;
    return files;
}
std::vector<std::string>& LackableFiles() {
    static std::vector<std::string> files;
    return files;
}
// The pointer goes into a vector and is valid only until another RebuiltFile registers, so callers
// use it at once and do not keep it.
const Rebuilt* RebuiltFor(std::string_view fileName) {
    const std::string file = DeclaredFileFor(fileName);
    for (const Rebuilt& r : RebuiltFiles())
        if (!file.empty() && Same(r.file, file)) return &r;
    return nullptr;
}
// Set apart from the declarations: the two register before main() in no
// order known.
std::vector<std::pair<std::string, Rebuild>>& Rebuilds() {
    static std::vector<std::pair<std::string, Rebuild>> r;
    return r;
}
}  // namespace

NumberedBy::NumberedBy(NumberedTable table) { NumberedRegistry().push_back(std::move(table)); }

std::vector<NumberedTable> NumberedTables(std::string_view counterTable, std::string_view counterField) {
    std::vector<NumberedTable> out;
    for (const NumberedTable& t : NumberedRegistry())
        if (Same(t.counterTable, counterTable) && Same(t.counterField, counterField)) out.push_back(t);
    return out;
}

RebuiltFile::RebuiltFile(std::string_view fileName, std::string_view how) {
    RebuiltFiles().push_back({std::string(fileName), std::string(how)});
}
bool IsRebuiltFile(std::string_view fileName) { return RebuiltFor(fileName) != nullptr; }
std::string HowRebuilt(std::string_view fileName) {
    const Rebuilt* r = RebuiltFor(fileName);
    return r ? r->how : std::string();
}
void SetRebuild(std::string_view fileName, Rebuild rebuild) { Rebuilds().emplace_back(fileName, rebuild); }
// Needs both halves: the RebuiltFile mark and a function set under that same name. A function set
// for an unmarked file is not returned, and if several were set for one file the first wins.
Rebuild RebuildOf(std::string_view fileName) {
    const Rebuilt* r = RebuiltFor(fileName);
    if (!r) return nullptr;
    for (const auto& [file, rebuild] : Rebuilds())
        if (Same(file, r->file)) return rebuild;
    return nullptr;
}

namespace {
std::vector<std::pair<std::string, std::string>>& NotRecountedFiles() {
    static std::vector<std::pair<std::string, std::string>> files;
    return files;
}
}  // namespace

NotRecounted::NotRecounted(std::string_view fileName, std::string_view what) {
    NotRecountedFiles().emplace_back(fileName, what);
}
// Gives the text registered first for the file, or an empty string when there is none or the file
// is not declared.
std::string NotRecountedIn(std::string_view fileName) {
    const std::string file = DeclaredFileFor(fileName);
    for (const auto& [f, what] : NotRecountedFiles())
        if (!file.empty() && Same(f, file)) return what;
    return {};
}

LackableFile::LackableFile(std::string_view fileName) { LackableFiles().emplace_back(fileName); }
bool IsLackableFile(std::string_view fileName) { return Named(LackableFiles(), fileName); }

std::vector<std::string> OwnFiles() {
    std::vector<std::string> out = DeclaredFiles();
    std::erase_if(out, [](const std::string& f) { return IsReadOnlyFile(f) || IsOptionalFile(f); });
    return out;
}

std::string DeclarationConflicts(std::string_view fileName) {
    std::string out;
    const std::string file = DeclaredFileFor(fileName);
    if (file.empty()) return out;
    for (const Entry& e : Registry())
        if (Same(e.table.file, file) && !e.conflicts.empty())
            out += "Tabella " + e.table.name + ":" + e.conflicts + " ";
    return out;
}

}  // namespace db

namespace db::detail {

// Accepts both separators, whatever the platform. A name ending in a separator gives an empty
// string.
std::string BaseName(std::string_view name) {
    const size_t slash = name.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}


// Writes each table as canonical text, hashes the texts in sorted order and returns a number from
// 1 to 2147483647. An undeclared file still gets a stamp, that of the leading word alone.
int DeclarationStamp(std::string_view fileName) {
    const auto folded = [](std::string_view name) {
        std::string out(name);
        for (char& c : out) c = static_cast<char>(text::FoldCase(static_cast<unsigned char>(c)));
        return out;
    };
    // Sorted where order means nothing to the file, so the order in which
    // subsystems register (link order) never changes the stamp. The first
    // word changes when what EnsureSchema does for a declaration changes.
    std::vector<std::string> tables;
    for (const Table* t : DeclaredTables(fileName)) {
        std::string d = folded(t->name) + "(";
        std::vector<std::string> fields;
        // The type enters as its stored column text, so changing Text(50) to Text(100), or Integer
        // to Long, changes the stamp.
        for (const FieldDecl& f : t->fields) fields.push_back(folded(f.name) + " " + StoredTypeName(f.type));
        std::sort(fields.begin(), fields.end());
        for (const std::string& f : fields) d += f + ",";
        d += ")key(";
        // Key fields are not sorted, nor are the fields inside an index: their order is part of
        // the definition, so changing it must change the stamp.
        for (const std::string& k : t->key.fields) d += folded(k) + ",";
        d += ")";
        std::vector<std::string> indexes;
        for (const Index& ix : t->indexes) {
            std::string i = folded(ix.name) + (ix.unique ? " unique(" : "(");
            for (const std::string& f : ix.fields) i += folded(f) + ",";
            // The expression goes in exactly as written, so even a change of letter case in it
            // gives another stamp.
            if (!ix.espressione.empty()) i += "[" + ix.espressione + "]";
            indexes.push_back(i + ")");
        }
        std::sort(indexes.begin(), indexes.end());
        for (const std::string& i : indexes) d += i;
        tables.push_back(std::move(d));
    }
    std::sort(tables.begin(), tables.end());
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    const auto mix = [&](std::string_view s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        // Closes each string with a byte that UTF-8 text never contains, so that "ab","c" and
        // "a","bc" do not feed the hash the same bytes.
        h = (h ^ 0xff) * 1099511628211ull;
    };
    mix("schema 1");
    for (const std::string& t : tables) mix(t);
    // Mixes higher bits into the low 31 before the mask drops the rest; the mask also keeps the
    // int from being negative.
    const int stamp = static_cast<int>((h ^ (h >> 31)) & 0x7fffffff);
    return stamp != 0 ? stamp : 1;
}

}  // namespace db::detail

namespace db {

// YesNo and Currency give nullopt although they too are stored as SQLite integers.
std::optional<WholeRange> WholeNumbers(FieldType type) {
    switch (type.kind) {
    case Kind::Byte: return WholeRange{0, 255};
    case Kind::Integer: return WholeRange{-32768, 32767};
    case Kind::Long:
    case Kind::Counter: return WholeRange{-2147483648LL, 2147483647LL};
    default: return std::nullopt;
    }
}

// The first word is what TypeFromStoredName recognises; the last one gives the column its SQLite
// affinity. Changing a text here also changes the stamps of files using that type, and the reader
// below has to follow.
std::string StoredTypeName(FieldType type) {
    switch (type.kind) {
    case Kind::Text: return "TEXT(" + std::to_string(type.size) + ")";
    case Kind::Memo: return "MEMO TEXT";
    case Kind::Date: return "DATETIME TEXT";
    case Kind::Byte: return "BYTE INTEGER";
    case Kind::Integer: return "SHORT INTEGER";
    case Kind::Long: return "LONG INTEGER";
    case Kind::Counter: return "COUNTER INTEGER";
    case Kind::YesNo: return "YESNO INTEGER";
    case Kind::Currency: return "CURRENCY INTEGER";
    case Kind::Single: return "SINGLE REAL";
    case Kind::Double: return "DOUBLE REAL";
    case Kind::Unknown: return "";
    }
    return "";
}

FieldType TypeFromStoredName(std::string_view declared) {
    std::string up;
    for (char c : declared) up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto starts = [&](std::string_view w) {
        // Matches a whole leading word, ended by a space, "(" or the end of the text. "LONG
        // INTEGER" is therefore LONG, while "LONGTEXT" is not and falls to the affinity rules,
        // which make it Memo.
        return up.compare(0, w.size(), w) == 0 && (up.size() == w.size() || up[w.size()] == ' ' || up[w.size()] == '(');
    };
    const auto size = [&]() {
        const size_t open = up.find('(');
        // atoi stops at the first non-digit, so "TEXT(100)" gives 100; without a parenthesis or a
        // number the size is 0, which the callers turn into Memo.
        return open == std::string::npos ? 0 : std::atoi(up.c_str() + open + 1);
    };
    if (starts("TEXT")) {
        const int n = size();
        return n > 0 ? FieldType{Kind::Text, n} : Memo;
    }
    if (starts("MEMO")) return Memo;
    if (starts("DATETIME")) return Date;
    if (starts("BYTE")) return Byte;
    // The stored word for Integer is SHORT. A plain "INTEGER" from another tool matches none of
    // these words and becomes Long through the INT test further down.
    if (starts("SHORT")) return Integer;
    if (starts("LONG")) return Long;
    if (starts("COUNTER")) return Counter;
    if (starts("YESNO")) return YesNo;
    if (starts("CURRENCY")) return Currency;
    if (starts("SINGLE")) return Single;
    if (starts("DOUBLE")) return Double;
    // Tables written by other tools: SQLite's affinity rules.
    if (up.find("INT") != std::string::npos) return Long;
    // Tested after INT, as SQLite does, so a name containing both counts as an integer.
    // "VARCHAR(40)" becomes Text(40) and "CLOB" becomes Memo.
    if (up.find("CHAR") != std::string::npos || up.find("CLOB") != std::string::npos ||
        up.find("TEXT") != std::string::npos) {
        const int n = size();
        return n > 0 ? FieldType{Kind::Text, n} : Memo;
    }
    if (up.find("REAL") != std::string::npos || up.find("FLOA") != std::string::npos ||
        up.find("DOUB") != std::string::npos)
        return Double;
    // Kind::Unknown with size 0, also the result for a column declared without a type.
    return {};
}

}  // namespace db
