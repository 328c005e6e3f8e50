// DAO-shaped recordsets over the backend's tables.
//
// A recordset is positioned by the row id and the ORDER BY values of its
// current row; FindFirst/FindLast are one short query for the first match in
// the recordset's order with the row id breaking ties. Walks with
// MoveNext/MovePrevious keep the rows they will visit (see Impl::queue), and
// so do FindNext/FindPrevious walks (Impl::found), so nothing stays open in
// the engine between calls and a walk costs one sort, not one per step.
#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>

#include "platform/db/db.h"
#include "platform/db/detail.h"
#include "platform/text/text.h"

namespace db {

namespace detail {

struct Row {
    long long rowid = 0;
    std::vector<SqlVal> keys;
    std::vector<Value> values;
    std::vector<char> lacking;  // fields not read (1), for a Find walk's row read with the asked ones only
};

namespace {

bool StartsWithSelect(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t\r\n(");
    return b != std::string_view::npos && s.size() - b >= 6 && text::EqualsNoCase(s.substr(b, 6), "SELECT");
}

// Whether `word` stands anywhere in `t`, whatever its case.
bool HasWord(std::string_view t, std::string_view word) {
    for (size_t i = 0; i + word.size() <= t.size(); ++i)
        if (text::EqualsNoCase(t.substr(i, word.size()), word)) return true;
    return false;
}

// The terms of a WHERE's top-level AND, outer parentheses taken off; none
// when it has a top-level OR or a BETWEEN, whose AND this reading would split.
std::optional<std::vector<std::string_view>> TopLevelTerms(std::string_view where) {
    const auto trim = [](std::string_view t) {
        for (;;) {
            while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
            while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
            if (t.size() < 2 || t.front() != '(' || t.back() != ')') return t;
            // Outer parentheses only when they enclose the whole text.
            int depth = 0;
            char quote = 0;
            for (size_t i = 0; i < t.size(); ++i) {
                if (quote) {
                    if (t[i] == quote) quote = 0;
                } else if (t[i] == '\'' || t[i] == '"') {
                    quote = t[i];
                } else if (t[i] == '(') {
                    ++depth;
                } else if (t[i] == ')' && --depth == 0 && i + 1 < t.size()) {
                    return t;
                }
            }
            t = t.substr(1, t.size() - 2);
        }
    };
    where = trim(where);
    if (where.empty() || HasWord(where, "BETWEEN")) return std::nullopt;
    std::vector<std::string_view> terms;
    int depth = 0;
    char quote = 0;
    size_t start = 0;
    for (size_t i = 0; i < where.size(); ++i) {
        const char ch = where[i];
        if (quote) {
            if (ch == quote) quote = 0;
            continue;
        }
        if (ch == '\'' || ch == '"') quote = ch;
        else if (ch == '(') ++depth;
        else if (ch == ')') --depth;
        else if (depth == 0 && ch == ' ') {
            const std::string_view rest = where.substr(i);
            if (rest.size() >= 4 && text::EqualsNoCase(rest.substr(0, 4), " OR ")) return std::nullopt;
            if (rest.size() >= 5 && text::EqualsNoCase(rest.substr(0, 5), " AND ")) {
                terms.push_back(trim(where.substr(start, i - start)));
                start = i + 5;
                i += 4;
            }
        }
    }
    terms.push_back(trim(where.substr(start)));
    return terms;
}

// Whether a text is one value of the statement's own, naming no column: a
// parameter, a number or a text literal, as such or as its text key.
bool OneValue(std::string_view v) {
    if (v.starts_with("jet.key(") && v.ends_with(")")) v = v.substr(8, v.size() - 9);
    if (v.empty()) return false;
    const auto digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    if (v[0] == '?' || v[0] == '$') return digits(v.substr(1)) && (v[0] == '?' || v.size() > 1);
    if (v[0] == '\'') {
        if (v.size() < 2 || v.back() != '\'') return false;
        const std::string_view inside = v.substr(1, v.size() - 2);
        for (size_t i = 0; i < inside.size(); ++i)
            if (inside[i] == '\'' && (i + 1 == inside.size() || inside[++i] != '\'')) return false;
        return true;
    }
    if (v[0] == '-') v.remove_prefix(1);
    const size_t dot = v.find('.');
    return !v.empty() && v != "." && digits(v.substr(0, dot)) &&
           (dot == std::string_view::npos || digits(v.substr(dot + 1)));
}

// How many of `keys`, from the first, a WHERE holds to one value: a term
// "key = value" of its top-level AND, the value one of the statement's own.
size_t LeadingKeysFixed(std::string_view where, const std::vector<std::string>& keys) {
    const auto terms = TopLevelTerms(where);
    if (!terms) return 0;
    const auto fixes = [&](const std::string& key) {
        for (std::string_view t : *terms)
            if (t.size() > key.size() + 3 && t.substr(0, key.size()) == key && t.substr(key.size(), 3) == " = " &&
                OneValue(t.substr(key.size() + 3)))
                return true;
        return false;
    };
    size_t n = 0;
    while (n < keys.size() && fixes(keys[n])) ++n;
    return n;
}

// Whether every term of a WHERE's top-level AND is one equality ("a = b"):
// no range, pattern, list or subquery that a plan would weigh.
bool OnlyEqualities(std::string_view where) {
    const auto terms = TopLevelTerms(where);
    if (!terms) return false;
    for (std::string_view t : *terms) {
        if (t.find(" = ") == std::string_view::npos || t.find_first_of("<>") != std::string_view::npos) return false;
        for (const char* w : {" LIKE ", " IN ", "NOT ", " IS ", "SELECT", " OR "})
            if (HasWord(t, w)) return false;
    }
    return true;
}

void AddColumn(Source& src, std::string name, FieldType type, int tableColumn) {
    src.byName.emplace(Fold(name), static_cast<int>(src.columns.size()));
    src.names.push_back(name);
    src.columns.push_back(SourceColumn{std::move(name), type, tableColumn});
}

void TableColumns(Source& src, bool updatable) {
    for (size_t i = 0; i < src.table->columns.size(); ++i)
        AddColumn(src, src.table->columns[i].name, src.table->columns[i].type, updatable ? static_cast<int>(i) : -1);
}

std::shared_ptr<Source> TableSource(Connection& c, std::string_view name) {
    std::string table(name);
    if (table.size() > 2 && table.front() == '[' && table.back() == ']') table = table.substr(1, table.size() - 2);
    const TableInfo* info = c.FindTable("main", table);
    if (!info) throw Error(3078, "Tabella " + table + " non trovata nel file " + c.name + ".");
    auto src = std::make_shared<Source>();
    src->table = info;
    src->from = info->sqlName;
    src->list = c.Sql().AllColumns(*info);
    src->wholeTable = true;
    TableColumns(*src, true);
    return src;
}

// The simple SELECT's columns: names, types, and which table field each one is.
void SelectColumns(Connection& c, Source& src, const Translation& tr) {
    Cursor st = c.Prepare("SELECT " + src.list + " FROM " + src.from);
    for (int i = 0; i < st.Columns(); ++i) {
        std::string name = st.ColumnName(i);
        FieldType type = st.ColumnType(i);
        if (std::any_of(tr.currencyOutputs.begin(), tr.currencyOutputs.end(),
                        [&](const std::string& o) { return text::EqualsNoCase(o, name); }))
            type = Currency;
        int tableColumn = -1;
        std::string table, origin;
        if (st.ColumnOrigin(i, table, origin) && text::EqualsNoCase(table, src.table->name))
            tableColumn = src.table->Find(origin);
        AddColumn(src, std::move(name), type, tableColumn);
    }
}

// Rows of a SELECT that is not simple, copied into a temporary table that the
// recordset then reads like a table, read-only.
std::shared_ptr<Source> Snapshot(Connection& c, const Translation& tr, const Params& params) {
    std::string create;  // the columns, as CREATE TABLE lists them
    {
        Cursor st = c.Prepare(tr.sql, {&tr.paramKinds});
        std::vector<std::string> seen;
        for (int i = 0; i < st.Columns(); ++i) {
            const std::string given = st.ColumnName(i);
            std::string name = given;
            for (int k = 1; std::find(seen.begin(), seen.end(), Fold(name)) != seen.end(); ++k)
                name = given + "_" + std::to_string(k);
            seen.push_back(Fold(name));
            FieldType type = st.ColumnType(i);
            if (std::any_of(tr.currencyOutputs.begin(), tr.currencyOutputs.end(),
                            [&](const std::string& o) { return text::EqualsNoCase(o, name); }))
                type = Currency;
            create += (i ? ", " : "") + c.Sql().TempColumn(name, type);
        }
    }
    // A table of the same columns that an earlier snapshot left is emptied
    // and used again: creating one is a schema change, after which SQLite
    // prepares every cached statement of the connection anew.
    const Dialect& d = c.Sql();
    std::string temp;
    auto& liberi = c.tempLiberi[create];
    if (!liberi.empty()) {
        temp = liberi.back();
        liberi.pop_back();
        c.Exec("DELETE FROM " + d.TempTable(temp));
    } else {
        temp = "rs_" + std::to_string(++c.tempCounter);
        c.Exec(d.CreateTemp(temp, create));
    }
    try {
        Cursor ins = c.PrepareOnce("INSERT INTO " + d.TempTable(temp) + " " + tr.sql, {&tr.paramKinds});
        for (size_t i = 0; i < params.size(); ++i) ins.Bind(static_cast<int>(i + 1), params[i]);
        ins.Step();
    } catch (...) {
        c.TryExec("DELETE FROM " + d.TempTable(temp));
        c.tempLiberi[create].push_back(temp);
        throw;
    }
    auto src = std::make_shared<Source>();
    src->readOnly = true;
    src->tempTable = temp;
    src->tempColonne = create;
    src->table = c.FindTable(d.TempSchema(), temp);
    src->from = src->table->sqlName;
    src->list = d.AllColumns(*src->table);
    src->wholeTable = true;
    TableColumns(*src, false);
    return src;
}

}  // namespace

void CheckParams(int expected, size_t given, std::string_view text) {
    if (static_cast<size_t>(expected) != given)
        throw Error(3061, "Numero di parametri errato: attesi " + std::to_string(expected) + ", passati " +
                              std::to_string(given) + " (" + std::string(text) + ")");
}

}  // namespace detail

using detail::Connection;
using detail::Row;
using detail::Source;
using detail::SqlVal;
using detail::Cursor;

// Pending: just opened, on the first record if there is one, not read yet
// (an OpenRecordset followed by FindFirst never reads the first row).
enum class Pos { Pending, BeforeFirst, On, Deleted, AfterLast };
enum class EditMode { None, Edit, Add };

struct Recordset::Impl {
    std::shared_ptr<Connection> c;
    std::shared_ptr<Source> src;
    Params base;
    Pos pos = Pos::Pending;
    bool empty = false;
    bool noMatch = false;
    Row cur;
    // A walk (MoveNext, MovePrevious from a position) visits the rows that were
    // in the recordset when it began, as a DAO keyset: first a few rows read
    // ahead, then, when it goes on, the row ids and keys of all the rest, whose
    // fields are read a chunk at a time. Fields read ahead are read again when
    // the file was written meanwhile by anything but this recordset.
    std::deque<Row> queue;         // the rows the walk visits next; fields not read yet when values is empty
    bool complete = false;         // the queue holds every row left
    bool walking = false;
    bool walkForward = true;
    int walkReads = 0;
    long long walkMax = 0;         // rows added after the walk began are not part of it
    uint64_t valuesGeneration = 0;
    EditMode mode = EditMode::None;
    std::vector<Value> buffer;
    std::vector<char> dirty;
    // A FindNext/FindPrevious walk: on its first step, the row ids of every
    // match after the current row, in the walk's order (one query: asking for
    // "the next match" each time sorts the matches each time when no index
    // gives the recordset's order). The steps read the next of them that still
    // exist and still match a chunk at a time (a query and a read transaction
    // per step were most of a long list's time), and read them again when the
    // file was written meanwhile by anything but this recordset, or when the
    // chunk was read more than kFresh ago (changes of other workstations).
    // Valid while the recordset stays on the row the walk last landed on (or
    // deleted it).
    struct FindWalk {
        bool valid = false;
        std::string text;
        Params params;
        bool forward = true;
        long long at = 0;  // the row the walk stands on
        std::vector<long long> ids;
        size_t next = 0;      // ids before it were visited or skipped
        size_t readEnd = 0;   // ids before it were read into `ready` (or found gone)
        std::deque<std::pair<size_t, Row>> ready;  // the matches read ahead, with their place in ids
        int chunks = 0;       // read since the walk began or its rows were found old
        uint64_t generation = 0;
        std::chrono::steady_clock::time_point readAt;
    } found;
    static constexpr std::chrono::milliseconds kFresh{50};
    // The fields read through Field since the recordset opened: after its
    // first chunk a Find walk reads only those (a list reads a few fields of
    // a wide table), the others when they are asked for.
    std::vector<char> asked;
    std::vector<long long> extras;  // rows written here that no longer meet the WHERE
    long long lastModified = 0;

    ~Impl() {
        if (!src || src->tempTable.empty()) return;
        // Emptied and kept for the next snapshot of the same columns.
        if (c->TryExec("DELETE FROM " + c->Sql().TempTable(src->tempTable)))
            c->tempLiberi[src->tempColonne].push_back(src->tempTable);
    }

    const Source::Criterion& Criterion(std::string_view text) {
        auto it = src->criteria.find(std::string(text));
        if (it != src->criteria.end()) return it->second;
        std::vector<const detail::TableInfo*> context{src->table};
        const detail::Translation tr = detail::Translate(*c, text, src->baseParams, context, true);
        if (!src->key.empty()) detail::AnnotaCriterio(*c, src->key, text);
        return src->criteria.emplace(std::string(text), Source::Criterion{tr.sql, tr.params, tr.schemas, tr.paramKinds}).first->second;
    }

    bool Members() const { return !src->where.empty(); }
    const std::string& RowId() const { return src->table->rowid; }
    const detail::Dialect& Sql() const { return c->Sql(); }
    bool UseExtras() const { return Members() && !extras.empty(); }

    // The first keys the WHERE fixes: every row it keeps has the current
    // row's value there, so a seek compares the keys after them only. A seek
    // starting with a column every row shares is planned as a range over the
    // whole index that column leads (a page after an IN list read every row
    // of the hotel).
    // (A row written here that left the WHERE may be the current one.)
    size_t SeekSkips(bool rowValue) const {
        if (!rowValue || UseExtras()) return 0;
        return FixedKeys();
    }
    bool EqualitiesOnly() const {
        if (src->equalitiesOnly < 0) src->equalitiesOnly = !Members() || detail::OnlyEqualities(src->where);
        return src->equalitiesOnly > 0;
    }
    size_t FixedKeys() const {
        if (src->fixedKeys < 0) src->fixedKeys = static_cast<int>(detail::LeadingKeysFixed(src->where, src->keys));
        return static_cast<size_t>(src->fixedKeys);
    }

    // Forward from a row whose ascending keys are all set, the position is one
    // row-value comparison, which SQLite runs as a range on an index.
    bool RowValueSeek(bool forward) const {
        if (!forward || src->keys.empty()) return false;
        for (size_t i = 0; i < src->keys.size(); ++i)
            if (src->desc[i] || cur.keys[i].type == detail::SqlType::Null) return false;
        return true;
    }

    // SELECT rowid, keys..., fields FROM ... WHERE membership [AND criterion] [AND after the current row]
    // ORDER BY keys..., rowid [LIMIT ?]. `keysOnly`: no fields and no limit (a walk's keyset).
    // `withMax`: the highest row id of the table as a last column, in the same
    // statement (a walk's first page gives the walk its cap).
    const std::string& Query(const Source::Criterion* crit, std::string_view critText, bool forward, bool seek,
                             bool keysOnly, bool capped, bool withMax = false) {
        const bool rowValue = seek && RowValueSeek(forward);
        std::string key(critText);
        key += '\x01';
        key += forward ? 'f' : 'b';
        key += seek ? (rowValue ? 'r' : 's') : '-';
        key += UseExtras() ? 'x' : '-';
        key += keysOnly ? 'k' : '-';
        key += capped ? 'c' : '-';
        key += withMax ? 'm' : '-';
        auto it = src->queries.find(key);
        if (it != src->queries.end()) return it->second;

        const detail::Dialect& d = Sql();
        const std::string& rowid = RowId();
        int next = src->baseParams + (crit ? crit->params : 0) + 1;
        std::string sql = "SELECT " + rowid;
        for (const std::string& k : src->keys) sql += ", " + k;
        if (!keysOnly) sql += ", " + src->list;
        if (withMax) sql += ", (SELECT max(" + rowid + ") FROM " + src->table->sqlName + ")";
        sql += " FROM " + src->from;
        std::vector<std::string> conds;
        if (UseExtras())
            conds.push_back("((" + src->where + ") OR " + d.IdIn(rowid, next++) + ")");
        else if (Members())
            conds.push_back("(" + src->where + ")");
        if (crit) conds.push_back("(" + crit->sql + ")");
        if (seek) {
            const size_t skipped = SeekSkips(rowValue);
            const int first = next;
            next += static_cast<int>(src->keys.size() - skipped) + 1;
            const std::string rowidParam = d.Param(first + static_cast<int>(src->keys.size() - skipped));
            // After the current row: a key further on, or an equal key and the next key further on, ... then the
            // row id. A Null key (first in ascending order, last in descending) is tested in the text itself.
            std::string p = rowid + (forward ? " > " : " < ") + rowidParam;
            if (rowValue) {
                std::string left = "(", right = "(";
                for (size_t i = skipped; i < src->keys.size(); ++i) {
                    left += src->keys[i] + ", ";
                    right += d.Param(first + static_cast<int>(i - skipped)) + ", ";
                }
                p = left + rowid + ") > " + right + rowidParam + ")";
            }
            for (size_t i = rowValue ? 0 : src->keys.size(); i-- > 0;) {
                const std::string& k = src->keys[i];
                const std::string v = d.Param(first + static_cast<int>(i));
                const bool up = src->desc[i] != forward;  // moving towards larger values
                const std::string after = up ? "(" + v + " IS NULL AND " + k + " IS NOT NULL OR " + k + " > " + v + ")"
                                             : "(" + v + " IS NOT NULL AND (" + k + " < " + v + " OR " + k + " IS NULL))";
                p = "(" + after + " OR (" + d.NullSafeEq(k, v) + " AND " + p + "))";
            }
            conds.push_back(p);
        }
        if (capped) conds.push_back(rowid + " <= " + d.Param(next++));
        if (!conds.empty()) {
            sql += " WHERE ";
            for (size_t i = 0; i < conds.size(); ++i) sql += (i ? " AND " : "") + conds[i];
        }
        sql += " ORDER BY ";
        for (size_t i = 0; i < src->keys.size(); ++i) sql += d.OrderTerm(src->keys[i], src->desc[i] != !forward) + ", ";
        sql += d.OrderTerm(rowid, !forward);
        if (!keysOnly) sql += d.Limit(d.Param(next));
        return src->queries.emplace(std::move(key), std::move(sql)).first->second;
    }

    Row ReadRow(Cursor& st, bool withValues) const {
        Row r;
        r.rowid = st.Int(0);
        const int nk = static_cast<int>(src->keys.size());
        for (int k = 0; k < nk; ++k) r.keys.push_back(st.Raw(1 + k));
        if (!withValues) return r;
        r.values.reserve(src->columns.size());
        for (size_t j = 0; j < src->columns.size(); ++j)
            r.values.push_back(st.Read(1 + nk + static_cast<int>(j), src->columns[j].type));
        return r;
    }

    // A row of a query reading only the fields marked '1'.
    Row ReadAsked(Cursor& st, const std::string& fields) const {
        Row r;
        r.rowid = st.Int(0);
        const int nk = static_cast<int>(src->keys.size());
        for (int k = 0; k < nk; ++k) r.keys.push_back(st.Raw(1 + k));
        r.values.resize(src->columns.size());
        r.lacking.assign(src->columns.size(), 1);
        int col = 1 + nk;
        for (size_t j = 0; j < fields.size(); ++j) {
            if (fields[j] != '1') continue;
            r.values[j] = st.Read(col++, src->columns[j].type);
            r.lacking[j] = 0;
        }
        return r;
    }

    void Asked(int column) {
        if (asked.size() != src->columns.size()) asked.assign(src->columns.size(), 0);
        asked[static_cast<size_t>(column)] = 1;
    }

    // The fields of the current row that were left unread, as they are now.
    void Complete() {
        if (cur.lacking.empty()) return;
        c->EnsureAttached(src->schemas);
        Cursor st = c->Prepare("SELECT " + src->list + " FROM " + src->from + " WHERE " + RowId() + " = " + Sql().Param(1));
        st.BindInt(1, cur.rowid);
        if (!st.Step()) throw Error(3167, "Il record è stato cancellato da un'altra postazione (file " + c->name + ").");
        for (size_t j = 0; j < src->columns.size(); ++j)
            if (cur.lacking[j]) cur.values[j] = st.Read(static_cast<int>(j), src->columns[j].type);
        cur.lacking.clear();
    }

    // limit 0: the keyset (row ids and keys of every row in reach). A walk is
    // capped to the rows that were there when it began.
    std::vector<Row> Fetch(const Source::Criterion* crit, std::string_view critText, const Params& critParams,
                           bool forward, bool seek, int limit, bool capped = false,
                           std::vector<long long>* idsOnly = nullptr, long long* maxRowid = nullptr) {
        c->EnsureAttached(src->schemas, crit ? &crit->schemas : nullptr);
        Cursor st = c->Prepare(Query(crit, critText, forward, seek, limit == 0, capped, maxRowid != nullptr),
                               {&src->baseKinds, crit ? &crit->kinds : nullptr});
        int n = 1;
        for (const Value& v : base) st.Bind(n++, v);
        if (crit)
            for (const Value& v : critParams) st.Bind(n++, v);
        if (UseExtras()) st.BindIds(n++, extras);
        if (seek) {
            for (size_t i = SeekSkips(RowValueSeek(forward)); i < cur.keys.size(); ++i) st.Bind(n++, cur.keys[i]);
            st.BindInt(n++, cur.rowid);
        }
        if (capped) st.BindInt(n++, walkMax);
        if (limit > 0) st.BindInt(n, limit);
        std::vector<Row> rows;
        if (idsOnly)
            while (st.Step()) idsOnly->push_back(st.Int(0));
        else
            while (st.Step()) {
                rows.push_back(ReadRow(st, limit > 0));
                if (maxRowid) *maxRowid = st.Int(1 + static_cast<int>(src->keys.size() + src->columns.size()));
            }
        return rows;
    }

    void Land(Row r) {
        found.valid = false;
        cur = std::move(r);
        pos = Pos::On;
        empty = false;
    }

    void StopWalk() {
        walking = false;
        complete = false;
        queue.clear();
    }

    // This recordset's own write: the fields it read ahead stay good.
    void Wrote() {
        const bool current = valuesGeneration == c->generation;
        const bool foundCurrent = found.generation == c->generation;
        ++c->generation;
        if (current) valuesGeneration = c->generation;
        if (foundCurrent) found.generation = c->generation;
    }

    void DropEdit() { mode = EditMode::None; }

    // Reads the fields of the first queued rows that lack them (rows deleted meanwhile leave the queue).
    void ReadChunk() {
        size_t n = 0;
        std::vector<long long> ids;
        for (; n < queue.size() && n < 256 && queue[n].values.empty(); ++n) ids.push_back(queue[n].rowid);
        std::string sql = "SELECT " + RowId();
        for (const std::string& k : src->keys) sql += ", " + k;
        sql += ", " + src->list + " FROM " + src->from + " WHERE " + Sql().IdIn(RowId(), 1);
        std::unordered_map<long long, Row> read;
        {
            Cursor st = c->Prepare(sql);
            st.BindIds(1, ids);
            while (st.Step()) {
                Row r = ReadRow(st, true);
                read.emplace(r.rowid, std::move(r));
            }
        }
        std::deque<Row> kept;
        for (size_t i = 0; i < n; ++i) {
            auto it = read.find(queue[i].rowid);
            if (it == read.end()) continue;
            queue[i].values = std::move(it->second.values);  // the keys stay those the walk is ordered by
            kept.push_back(std::move(queue[i]));
        }
        queue.erase(queue.begin(), queue.begin() + static_cast<long>(n));
        queue.insert(queue.begin(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    }

    // One row forward or back.
    bool Step(bool forward) {
        DropEdit();
        if (pos == Pos::Pending && !Resolve()) return false;
        const bool seek = pos == Pos::On || pos == Pos::Deleted;
        if (!walking || walkForward != forward) {
            StopWalk();
            walking = true;
            walkForward = forward;
            walkReads = 0;
            walkMax = 0;  // taken by the walk's first read, when it has rows
            valuesGeneration = c->generation;
        }
        if (valuesGeneration != c->generation) {
            for (Row& r : queue) r.values.clear();
            valuesGeneration = c->generation;
        }
        for (;;) {
            if (queue.empty() && !complete) {
                if (walkReads++ == 0) {
                    // Its first read is the walk's start: the rows are those there now, and the
                    // same statement tells the highest row id, the cap of the reads that follow.
                    std::vector<Row> rows = Fetch(nullptr, {}, {}, forward, seek, 17, false, nullptr, &walkMax);
                    complete = rows.size() < 17;
                    queue.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
                } else if (!seek) {
                    std::vector<Row> rows = Fetch(nullptr, {}, {}, forward, seek, 17, true);
                    complete = rows.size() < 17;
                    queue.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
                } else {
                    std::vector<Row> rows = Fetch(nullptr, {}, {}, forward, true, 0, true);
                    complete = true;
                    queue.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
                }
            }
            if (queue.empty()) {
                if (!seek) empty = true;
                pos = forward ? Pos::AfterLast : Pos::BeforeFirst;
                StopWalk();
                return false;
            }
            if (queue.front().values.empty()) ReadChunk();
            if (!queue.empty()) break;
        }
        Land(std::move(queue.front()));
        queue.pop_front();
        return true;
    }

    // From the start (forward) or the end (back).
    bool Restart(bool forward) {
        pos = forward ? Pos::BeforeFirst : Pos::AfterLast;
        StopWalk();
        return Step(forward);
    }

    // Reads the first record of a recordset just opened; false when there is none.
    bool Resolve() {
        if (pos != Pos::Pending) return pos == Pos::On;
        return Restart(true);
    }

    // Asked of a recordset just opened: a probe that stops at the first row.
    // (Reading the first rows instead saves a statement when they are read
    // next, a trip to a server, but a recordset opened only to learn whether
    // a row exists would then find and sort every match, several times the
    // probe's work.) Where the WHERE only holds columns to values, every key
    // of the order among them, the matches are mostly one booking's or one
    // code's few rows, and the first of them are read. Never while adding or
    // editing: a walk's start would drop the buffer.
    bool Empty() {
        if (pos != Pos::Pending) return empty;
        if (mode == EditMode::None && Members() && !UseExtras() && FixedKeys() == src->keys.size() &&
            EqualitiesOnly())
            return !Resolve();
        c->EnsureAttached(src->schemas);
        std::string sql = "SELECT 1 FROM " + src->from;
        if (UseExtras())  // rows written here that left the WHERE are still its own
            sql += " WHERE (" + src->where + ") OR " + Sql().IdIn(RowId(), src->baseParams + 1);
        else if (Members())
            sql += " WHERE " + src->where;
        Cursor st = c->Prepare(sql + Sql().Limit("1"), {&src->baseKinds});
        int n = 1;
        for (const Value& v : base) st.Bind(n++, v);
        if (UseExtras()) st.BindIds(n, extras);
        if (st.Step()) return false;
        pos = Pos::BeforeFirst;
        empty = true;
        return true;
    }

    bool Find(std::string_view text, const Params& params, bool forward, bool fromCurrent) {
        DropEdit();
        const Source::Criterion& crit = Criterion(text);
        detail::CheckParams(crit.params, params.size(), text);
        noMatch = true;
        if (fromCurrent && pos == Pos::Pending) Resolve();
        if (fromCurrent && pos == (forward ? Pos::AfterLast : Pos::BeforeFirst)) return false;
        const bool seek = fromCurrent && (pos == Pos::On || pos == Pos::Deleted);
        if (!fromCurrent) {
            // Mostly a single hit on an index: the first match only.
            std::vector<Row> rows = Fetch(&crit, text, params, forward, false, 1);
            if (rows.empty()) return false;
            StopWalk();
            Land(std::move(rows.front()));
            noMatch = false;
            return true;
        }
        if (!FindWalkGoesOn(text, params, forward, seek)) {
            found.valid = false;
            found.ids.clear();
            Fetch(&crit, text, params, forward, seek, 0, false, &found.ids);
            found.next = 0;
            found.readEnd = 0;
            found.chunks = 0;
            found.ready.clear();
            found.text = std::string(text);
            found.params = params;
            found.forward = forward;
        } else if (found.readEnd > found.next && (found.generation != c->generation ||
                                                  std::chrono::steady_clock::now() - found.readAt > kFresh)) {
            found.ready.clear();  // read again, as they are now
            found.readEnd = found.next;
            found.chunks = 0;
        }
        for (;;) {
            if (found.ready.empty()) {
                if (found.readEnd >= found.ids.size()) break;
                ReadMatches(crit, params);
                continue;
            }
            auto [place, row] = std::move(found.ready.front());
            found.ready.pop_front();
            found.next = place + 1;
            StopWalk();
            const long long id = row.rowid;
            Land(std::move(row));
            found.valid = true;
            found.at = id;
            noMatch = false;
            return true;
        }
        found.valid = false;
        return false;
    }

    // The fields of the next ids of the Find walk that still exist and still
    // match: a few first (a walk often stops early), then a few hundred.
    void ReadMatches(const Source::Criterion& crit, const Params& critParams) {
        std::string fields;  // '1' for each field to read; empty: all
        if (found.chunks > 0 && src->wholeTable && asked.size() == src->columns.size() &&
            std::find(asked.begin(), asked.end(), 0) != asked.end())
            fields.assign(asked.begin(), asked.end());
        for (char& f : fields) f = f ? '1' : '0';
        const size_t n = std::min(found.ids.size() - found.readEnd, found.chunks++ == 0 ? size_t{16} : size_t{256});
        const auto [lo, hi] = std::minmax_element(found.ids.begin() + static_cast<long>(found.readEnd),
                                                  found.ids.begin() + static_cast<long>(found.readEnd + n));
        // Ids close together (most of a table's rows match) are read by a
        // range of row ids, in one pass; else one by one from the list.
        const bool range = static_cast<unsigned long long>(*hi - *lo) < 4 * n;
        std::vector<long long> ids;
        if (!range)
            ids.assign(found.ids.begin() + static_cast<long>(found.readEnd), found.ids.begin() + static_cast<long>(found.readEnd + n));
        std::string key(found.text);
        key += '\x01';
        key += range ? 'G' : 'C';
        key += UseExtras() ? 'x' : '-';
        key += fields;
        auto it = src->queries.find(key);
        if (it == src->queries.end()) {
            const detail::Dialect& d = Sql();
            const std::string& rowid = RowId();
            int next = src->baseParams + crit.params + 1;
            // The conditions are wrapped so that no index serves them: the ids
            // are the few rows to read, an index on the criterion would make
            // the engine visit every match for each chunk.
            std::string sql = "SELECT " + rowid;
            for (const std::string& k : src->keys) sql += ", " + k;
            if (fields.empty()) {
                sql += ", " + src->list;
            } else {
                for (size_t j = 0; j < fields.size(); ++j)
                    if (fields[j] == '1') sql += ", " + detail::QuoteIdent(src->columns[j].name);
            }
            sql += " FROM " + src->from + " WHERE ";
            if (UseExtras())
                sql += d.Unindexed("(" + src->where + ") OR " + d.IdIn(rowid, next++)) + " AND ";
            else if (Members())
                sql += d.Unindexed("(" + src->where + ")") + " AND ";
            sql += d.Unindexed("(" + crit.sql + ")") + " AND ";
            if (range) sql += rowid + " BETWEEN " + d.Param(next) + " AND " + d.Param(next + 1);
            else sql += d.IdIn(rowid, next);
            it = src->queries.emplace(std::move(key), std::move(sql)).first;
        }
        c->EnsureAttached(src->schemas, &crit.schemas);
        std::vector<Row> read;  // by row id
        {
            Cursor st = c->Prepare(it->second, {&src->baseKinds, &crit.kinds});
            int k = 1;
            for (const Value& v : base) st.Bind(k++, v);
            for (const Value& v : critParams) st.Bind(k++, v);
            if (UseExtras()) st.BindIds(k++, extras);
            if (range) {
                st.BindInt(k, *lo);
                st.BindInt(k + 1, *hi);
            } else {
                st.BindIds(k, ids);
            }
            read.reserve(n);
            while (st.Step()) read.push_back(fields.empty() ? ReadRow(st, true) : ReadAsked(st, fields));
        }
        const auto byId = [](const Row& a, const Row& b) { return a.rowid < b.rowid; };
        if (!std::is_sorted(read.begin(), read.end(), byId)) std::sort(read.begin(), read.end(), byId);
        for (size_t i = found.readEnd; i < found.readEnd + n; ++i) {
            const long long id = found.ids[i];
            auto r = std::lower_bound(read.begin(), read.end(), id, [](const Row& a, long long b) { return a.rowid < b; });
            if (r != read.end() && r->rowid == id) found.ready.emplace_back(i, std::move(*r));  // else deleted, or no longer matching
        }
        found.readEnd += n;
        found.generation = c->generation;
        found.readAt = std::chrono::steady_clock::now();
    }

    static bool SameParams(const Params& a, const Params& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].GetType() != b[i].GetType() || !(a[i] == b[i])) return false;
        return true;
    }

    bool FindWalkGoesOn(std::string_view text, const Params& params, bool forward, bool seek) const {
        return found.valid && seek && cur.rowid == found.at && found.forward == forward && found.text == text &&
               SameParams(found.params, params);
    }

    // The row (rowid, keys, fields) when it is still in the recordset and meets the criterion;
    // `withValues` false: only whether it does.
    std::vector<Row> ReadIfMatches(const Source::Criterion& crit, std::string_view critText, const Params& critParams,
                                   long long rowid, bool withValues) {
        std::string key(critText);
        key += '\x01';
        key += withValues ? 'R' : 'M';
        key += UseExtras() ? 'x' : '-';
        auto it = src->queries.find(key);
        if (it == src->queries.end()) {
            const detail::Dialect& d = Sql();
            int next = src->baseParams + crit.params + 1;
            std::string sql = "SELECT " + RowId();
            if (withValues) {
                for (const std::string& k : src->keys) sql += ", " + k;
                sql += ", " + src->list;
            }
            sql += " FROM " + src->from + " WHERE ";
            if (UseExtras())
                sql += "((" + src->where + ") OR " + d.IdIn(RowId(), next++) + ") AND ";
            else if (Members())
                sql += "(" + src->where + ") AND ";
            sql += "(" + crit.sql + ") AND " + RowId() + " = " + d.Param(next);
            it = src->queries.emplace(std::move(key), std::move(sql)).first;
        }
        c->EnsureAttached(src->schemas, &crit.schemas);
        Cursor st = c->Prepare(it->second, {&src->baseKinds, &crit.kinds});
        int n = 1;
        for (const Value& v : base) st.Bind(n++, v);
        for (const Value& v : critParams) st.Bind(n++, v);
        if (UseExtras()) st.BindIds(n++, extras);
        st.BindInt(n, rowid);
        std::vector<Row> rows;
        if (st.Step()) rows.push_back(withValues ? ReadRow(st, true) : Row{});
        return rows;
    }

    void NeedCurrent() {
        if (pos == Pos::Pending) Resolve();
        if (pos != Pos::On) throw Error(3021, "Nessun record corrente (file " + c->name + ", tabella " + src->table->name + ").");
    }

    void NeedWritable() const {
        if (src->readOnly)
            throw Error(3027, "Il recordset non è aggiornabile: è il risultato di una selezione con raggruppamenti o più tabelle.");
    }

    // Whether a write can return the row it wrote, with whether the row meets
    // the WHERE (RETURNING, on both engines): the recordset reads its table
    // itself, under its own name, and the WHERE reads no table (a subquery on
    // the table written would not see the row written on every engine).
    bool WriteReturns() const {
        if (src->readOnly || src->from != src->table->sqlName) return false;
        const std::string& w = src->where;
        for (size_t i = 0; i + 6 <= w.size(); ++i)
            if (text::EqualsNoCase(std::string_view(w).substr(i, 6), "SELECT")) return false;
        return true;
    }

    // A column telling whether the row meets the WHERE (1) or not (0).
    std::string MemberColumn() const { return Members() ? "CASE WHEN (" + src->where + ") THEN 1 ELSE 0 END" : "1"; }

    // A row written here that no longer meets the WHERE.
    void KeepOutsider(long long rowid) {
        if (std::find(extras.begin(), extras.end(), rowid) == extras.end()) extras.push_back(rowid);
    }

    // Keeps a row written here in the recordset even when it no longer meets the WHERE.
    void KeepMember(long long rowid) {
        if (!Members() || std::find(extras.begin(), extras.end(), rowid) != extras.end()) return;
        Cursor st = c->Prepare("SELECT 1 FROM " + src->from + " WHERE " + RowId() + " = " + Sql().Param(src->baseParams + 1) +
                               " AND (" + src->where + ")",
                               {&src->baseKinds});
        int n = 1;
        for (const Value& v : base) st.Bind(n++, v);
        st.BindInt(n, rowid);
        if (st.Step()) return;
        extras.push_back(rowid);
    }

    // The current row's fields as stored, and whether it meets the WHERE, in one query.
    bool Reread() {
        Cursor st = c->Prepare("SELECT " + src->list + ", " + MemberColumn() + " FROM " + src->from + " WHERE " + RowId() +
                                   " = " + Sql().Param(src->baseParams + 1),
                               {&src->baseKinds});
        int n = 1;
        for (const Value& v : base) st.Bind(n++, v);
        st.BindInt(n, cur.rowid);
        if (!st.Step()) return true;
        const size_t nc = src->columns.size();
        for (size_t j = 0; j < nc; ++j) cur.values[j] = st.Read(static_cast<int>(j), src->columns[j].type);
        return st.Int(static_cast<int>(nc)) != 0;
    }
};

// ---- Recordset ---------------------------------------------------------------------------

Recordset::Recordset() = default;

Recordset::Impl& Recordset::M() const {
    if (!p_) throw Error(91, "Recordset non aperto.");
    return *p_;
}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;

bool Recordset::FindFirst(std::string_view c, const Params& p) { return M().Find(c, p, true, false); }
bool Recordset::FindNext(std::string_view c, const Params& p) { return M().Find(c, p, true, true); }
bool Recordset::FindLast(std::string_view c, const Params& p) { return M().Find(c, p, false, false); }
bool Recordset::FindPrevious(std::string_view c, const Params& p) { return M().Find(c, p, false, true); }
bool Recordset::NoMatch() const { return M().noMatch; }

void Recordset::MoveFirst() {
    if (!M().Restart(true)) throw Error(3021, "Nessun record corrente: il recordset è vuoto.");
}

void Recordset::MoveLast() {
    if (!M().Restart(false)) throw Error(3021, "Nessun record corrente: il recordset è vuoto.");
}

void Recordset::MoveNext() {
    if (Eof()) throw Error(3021, "Nessun record corrente: già oltre l'ultimo record.");
    M().Step(true);
}

void Recordset::MovePrevious() {
    if (Bof()) throw Error(3021, "Nessun record corrente: già prima del primo record.");
    M().Step(false);
}

bool Recordset::Eof() const {
    if (M().pos == Pos::Pending) return M().Empty();
    return M().pos == Pos::AfterLast || (M().pos == Pos::BeforeFirst && M().empty);
}

bool Recordset::Bof() const {
    if (M().pos == Pos::Pending) return M().Empty();
    return M().pos == Pos::BeforeFirst || (M().pos == Pos::AfterLast && M().empty);
}

long long Recordset::RecordCount() {
    Impl& m = M();
    m.c->EnsureAttached(m.src->schemas);
    std::string sql = "SELECT count(*) FROM " + m.src->from;
    if (m.UseExtras())
        sql += " WHERE (" + m.src->where + ") OR " + m.Sql().IdIn(m.RowId(), m.src->baseParams + 1);
    else if (m.Members())
        sql += " WHERE " + m.src->where;
    Cursor st = m.c->Prepare(sql, {&m.src->baseKinds});
    int n = 1;
    for (const Value& v : m.base) st.Bind(n++, v);
    if (m.UseExtras()) st.BindIds(n, m.extras);
    st.Step();
    return st.Int(0);
}

void Recordset::AddNew() {
    M().NeedWritable();
    M().mode = EditMode::Add;
    M().buffer.assign(M().src->columns.size(), Value());
    M().dirty.assign(M().src->columns.size(), 0);
}

void Recordset::Edit() {
    M().NeedWritable();
    M().NeedCurrent();
    M().Complete();
    M().mode = EditMode::Edit;
    M().buffer = M().cur.values;
    M().dirty.assign(M().src->columns.size(), 0);
}

void Recordset::CancelUpdate() { M().mode = EditMode::None; }

void Recordset::Update() {
    Impl& m = M();
    if (m.mode == EditMode::None) throw Error(3020, "Update senza AddNew o Edit.");
    const detail::TableInfo& table = *m.src->table;
    const detail::Dialect& d = m.Sql();
    std::vector<int> cols;
    for (size_t j = 0; j < m.dirty.size(); ++j)
        if (m.dirty[j]) cols.push_back(static_cast<int>(j));
    m.c->EnsureAttached(m.src->schemas);
    if (m.mode == EditMode::Edit) {
        if (!cols.empty()) {
            // The row as written, and whether it still meets the WHERE, come
            // back from the UPDATE itself where they can (one round trip, not three).
            const bool returns = m.WriteReturns();
            const long first = returns ? m.src->baseParams : 0;  // the WHERE's values come first
            std::string sql = "UPDATE " + table.sqlName + " SET ";
            for (size_t k = 0; k < cols.size(); ++k)
                sql += (k ? ", " : "") + detail::QuoteIdent(table.columns[static_cast<size_t>(m.src->columns[static_cast<size_t>(cols[k])].tableColumn)].name) +
                       " = " + d.Param(first + static_cast<long>(k + 1));
            sql += " WHERE " + table.rowid + " = " + d.Param(first + static_cast<long>(cols.size() + 1));
            if (returns) sql += " RETURNING " + m.src->list + ", " + m.MemberColumn();
            bool member = true;
            {
                Cursor st = returns ? m.c->Prepare(sql, {&m.src->baseKinds}) : m.c->Prepare(sql);
                int n = 1;
                if (returns)
                    for (const Value& v : m.base) st.Bind(n++, v);
                for (size_t k = 0; k < cols.size(); ++k) {
                    const auto& sc = m.src->columns[static_cast<size_t>(cols[k])];
                    st.BindStored(n++, m.buffer[static_cast<size_t>(cols[k])], sc.type);
                }
                st.BindInt(n, m.cur.rowid);
                const bool row = st.Step();
                m.Wrote();
                if (returns ? !row : st.Changes() == 0)
                    throw Error(3167, "Il record è stato cancellato da un'altra postazione (file " + m.c->name + ").");
                if (returns) {
                    const size_t nc = m.src->columns.size();
                    for (size_t j = 0; j < nc; ++j) m.cur.values[j] = st.Read(static_cast<int>(j), m.src->columns[j].type);
                    member = st.Int(static_cast<int>(nc)) != 0;
                    while (st.Step()) {
                    }  // to its end: an autocommitted write is committed there, its faults reported
                }
            }
            if (!returns) member = m.Reread();
            if (!member) m.KeepOutsider(m.cur.rowid);
        }
        m.lastModified = m.cur.rowid;
        m.mode = EditMode::None;
        return;
    }
    // AddNew: the fields set, and the counters that were not set.
    // With a WHERE, whether the new row meets it comes back from the INSERT where it can.
    const bool returns = m.Members() && m.WriteReturns();
    const long first = returns ? m.src->baseParams : 0;  // the WHERE's values come first
    std::vector<std::string> names, values;
    for (size_t k = 0; k < cols.size(); ++k) {
        names.push_back(detail::QuoteIdent(table.columns[static_cast<size_t>(m.src->columns[static_cast<size_t>(cols[k])].tableColumn)].name));
        values.push_back(d.Param(first + static_cast<long>(k + 1)));
    }
    for (size_t t = 0; t < table.columns.size(); ++t) {
        if (table.columns[t].type.kind != Kind::Counter) continue;
        const bool set = std::any_of(cols.begin(), cols.end(), [&](int j) { return m.src->columns[static_cast<size_t>(j)].tableColumn == static_cast<int>(t); });
        if (set) continue;
        const std::string q = detail::QuoteIdent(table.columns[t].name);
        names.push_back(q);
        values.push_back(d.NextCounter(q, table));
    }
    std::string sql = "INSERT INTO " + table.sqlName;
    if (names.empty()) {
        sql += " DEFAULT VALUES";
    } else {
        sql += " (";
        for (size_t k = 0; k < names.size(); ++k) sql += (k ? ", " : "") + names[k];
        sql += ") VALUES (";
        for (size_t k = 0; k < values.size(); ++k) sql += (k ? ", " : "") + values[k];
        sql += ")";
    }
    sql += returns ? " RETURNING " + table.rowid + ", " + m.MemberColumn() : d.Returning(table.rowid);
    long long added = 0;
    bool member = true;
    {
        Cursor st = returns ? m.c->Prepare(sql, {&m.src->baseKinds}) : m.c->Prepare(sql);
        int n = 1;
        if (returns)
            for (const Value& v : m.base) st.Bind(n++, v);
        for (size_t k = 0; k < cols.size(); ++k) {
            const auto& sc = m.src->columns[static_cast<size_t>(cols[k])];
            st.BindStored(n++, m.buffer[static_cast<size_t>(cols[k])], sc.type);
        }
        if (returns) {
            if (st.Step()) {
                added = st.Int(0);
                member = st.Int(1) != 0;
            }
            while (st.Step()) {
            }  // to its end: an autocommitted write is committed there, its faults reported
        } else {
            st.Step();
            added = st.InsertedId();
        }
    }
    m.Wrote();
    m.lastModified = added;
    m.mode = EditMode::None;
    if (!returns) m.KeepMember(m.lastModified);
    else if (!member) m.KeepOutsider(m.lastModified);
    // A row added here that the Find walk under way would meet: the walk reads its matches again.
    if (m.found.valid && !m.ReadIfMatches(m.Criterion(m.found.text), m.found.text, m.found.params, m.lastModified, false).empty())
        m.found.valid = false;
}

void Recordset::Delete() {
    Impl& m = M();
    m.NeedWritable();
    m.NeedCurrent();
    m.mode = EditMode::None;
    m.c->EnsureAttached(m.src->schemas);
    {
        Cursor st = m.c->Prepare("DELETE FROM " + m.src->table->sqlName + " WHERE " + m.RowId() + " = " + m.Sql().Param(1));
        st.BindInt(1, m.cur.rowid);
        st.Step();
    }
    m.Wrote();
    m.pos = Pos::Deleted;
}

void Recordset::MoveToLastModified() {
    Impl& m = M();
    m.DropEdit();
    if (m.lastModified == 0) throw Error(3021, "Nessun record aggiunto o modificato.");
    m.c->EnsureAttached(m.src->schemas);
    std::string sql = "SELECT " + m.RowId();
    for (const std::string& k : m.src->keys) sql += ", " + k;
    sql += ", " + m.src->list + " FROM " + m.src->from + " WHERE " + m.RowId() + " = " + m.Sql().Param(1);
    Cursor st = m.c->Prepare(sql);
    st.BindInt(1, m.lastModified);
    if (!st.Step()) throw Error(3167, "Il record non esiste più (file " + m.c->name + ").");
    Row r;
    r.rowid = m.lastModified;
    const int nk = static_cast<int>(m.src->keys.size());
    for (int k = 0; k < nk; ++k) r.keys.push_back(st.Raw(1 + k));
    for (size_t j = 0; j < m.src->columns.size(); ++j)
        r.values.push_back(st.Read(1 + nk + static_cast<int>(j), m.src->columns[j].type));
    m.StopWalk();
    m.Land(std::move(r));
}

db::Field Recordset::Field(std::string_view name) {
    const auto it = M().src->byName.find(detail::Fold(name));
    if (it == M().src->byName.end())
        throw Error(3265, "Elemento non trovato in questo insieme: campo " + std::string(name) + " (tabella " +
                              M().src->table->name + ", file " + M().c->name + ").");
    return db::Field(this, it->second);
}

db::Field Recordset::Field(int index) {
    if (index < 0 || index >= static_cast<int>(M().src->columns.size()))
        throw Error(3265, "Elemento non trovato in questo insieme: campo numero " + std::to_string(index) + ".");
    return db::Field(this, index);
}

const std::vector<std::string>& Recordset::Fields() const { return M().src->names; }
bool Recordset::IsReadOnly() const { return M().src->readOnly; }

void Recordset::Close() { p_.reset(); }

// ---- Field ------------------------------------------------------------------------------------

Value Field::Get() const {
    auto& m = rs_->M();
    if (m.mode != EditMode::None) return m.buffer[static_cast<size_t>(column_)];
    m.NeedCurrent();
    m.Asked(column_);
    if (!m.cur.lacking.empty() && m.cur.lacking[static_cast<size_t>(column_)]) m.Complete();
    return m.cur.values[static_cast<size_t>(column_)];
}

Field& Field::operator=(const Value& v) {
    auto& m = rs_->M();
    const auto& sc = m.src->columns[static_cast<size_t>(column_)];
    if (m.mode == EditMode::None) throw Error(3020, "Campo " + sc.name + " assegnato senza AddNew o Edit.");
    if (sc.tableColumn < 0) throw Error(3164, "Il campo " + sc.name + " non può essere aggiornato.");
    const auto& col = m.src->table->columns[static_cast<size_t>(sc.tableColumn)];
    m.buffer[static_cast<size_t>(column_)] = detail::ConvertForField(v, col.type, col.name);
    m.dirty[static_cast<size_t>(column_)] = 1;
    return *this;
}

const std::string& Field::Name() const { return rs_->M().src->columns[static_cast<size_t>(column_)].name; }
FieldType Field::Type() const { return rs_->M().src->columns[static_cast<size_t>(column_)].type; }

// ---- Database ---------------------------------------------------------------------------------

namespace detail {

// A table's or a simple SELECT's source, kept by the connection under its text.
std::shared_ptr<Source> KeepSource(Connection& c, const std::string& key, std::shared_ptr<Source> src) {
    src->key = key;
    c.sources[key] = src;
    AnnotaSorgente(c, key);
    return src;
}

std::shared_ptr<Source> SimpleSource(Connection& c, const std::string& key, const Translation& tr) {
    auto src = std::make_shared<Source>();
    src->table = tr.table;
    src->from = tr.from;
    src->where = tr.where;
    src->list = tr.list;
    src->wholeTable = tr.table && tr.list == c.Sql().AllColumns(*tr.table);  // SELECT *
    src->keys = tr.keys;
    src->desc = tr.desc;
    src->baseParams = tr.params;
    src->baseKinds = tr.paramKinds;
    src->schemas = tr.schemas;
    SelectColumns(c, *src, tr);
    // Faults in the WHERE (an unknown field) show at open, as in Jet.
    c.Prepare("SELECT " + src->list + " FROM " + src->from + (src->where.empty() ? "" : " WHERE " + src->where),
              {&src->baseKinds});
    return KeepSource(c, key, std::move(src));
}

void PreparaSorgente(Connection& c, const std::string& text) {
    if (c.sources.count(text)) return;
    if (!StartsWithSelect(text)) {
        KeepSource(c, text, TableSource(c, text));
        return;
    }
    const Translation tr = Translate(c, text, 0, {}, false);
    if (tr.kind == Translation::Kind::Select && tr.simple) SimpleSource(c, text, tr);
}

void PreparaCriterio(Connection& c, const std::string& source, const std::string& text) {
    auto it = c.sources.find(source);
    if (it == c.sources.end() || it->second->criteria.count(text)) return;
    Source& src = *it->second;
    const Translation tr = Translate(c, text, src.baseParams, {src.table}, true);
    src.criteria.emplace(text, Source::Criterion{tr.sql, tr.params, tr.schemas, tr.paramKinds});
}

}  // namespace detail

Recordset Database::OpenRecordset(std::string_view text, const Params& params) {
    Connection& c = C();
    std::shared_ptr<Source> src;
    if (!detail::StartsWithSelect(text)) {
        const std::string key(text);
        auto it = c.sources.find(key);
        src = it != c.sources.end() ? it->second : detail::KeepSource(c, key, detail::TableSource(c, text));
        detail::CheckParams(0, params.size(), text);
    } else {
        const std::string key(text);
        auto it = c.sources.find(key);
        if (it != c.sources.end()) {
            src = it->second;
            detail::CheckParams(src->baseParams, params.size(), text);
        } else {
            const detail::Translation tr = detail::Translate(c, text, 0, {}, false);
            if (tr.kind != detail::Translation::Kind::Select)
                throw Error(3075, "OpenRecordset vuole un nome di tabella o una SELECT: " + std::string(text));
            detail::CheckParams(tr.params, params.size(), text);
            if (!tr.simple) {
                src = detail::Snapshot(c, tr, params);
                src->schemas = tr.schemas;
            } else {
                src = detail::SimpleSource(c, key, tr);
            }
        }
    }
    Recordset rs;
    rs.p_ = std::make_unique<Recordset::Impl>();
    rs.p_->c = c_;
    rs.p_->src = src;
    if (!src->readOnly) rs.p_->base = params;
    return rs;
}

}  // namespace db
