// The state of an open recordset, shared by the files that read, walk, find
// and write its rows. Private to the data layer.
#pragma once

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <unordered_map>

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
    // The row the probe of a recordset just opened found: what its first
    // read gives when the rows went meanwhile (another workstation), since
    // Eof has already told the caller there is one.
    std::optional<Row> probed;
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
    bool whole = false;            // opened to be walked whole (Reading::Whole)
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
        // Gone with the session it was made in; when the engine cannot be
        // reached now, it goes with the session too.
        long long annullate = 0;
        try {
            if (src->tempSessione != c->TempSessione()) return;
            annullate = c->TempAnnullate();
        } catch (...) {
            return;
        }
        // Emptied and kept for the next snapshot of the same columns. A
        // rollback since it was made may have taken it: it is listed
        // unemptied (a snapshot empties the table it takes) and looked for
        // before it is taken.
        if (annullate != src->tempAnnullate) {
            c->tempLiberi[src->tempColonne].push_back(src->tempTable);
            c->tempDaVerificare = true;
        } else if (c->TryExec("DELETE FROM " + c->Sql().TempTable(src->tempTable))) {
            c->tempLiberi[src->tempColonne].push_back(src->tempTable);
        }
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
    bool EqualitiesOnly() const;
    size_t FixedKeys() const;

    // Forward from a row whose ascending keys are all set, the position is one
    // row-value comparison, which SQLite runs as a range on an index.
    bool RowValueSeek(bool forward) const {
        if (!forward || src->keys.empty()) return false;
        for (size_t i = 0; i < src->keys.size(); ++i)
            if (src->desc[i] || cur.keys[i].type == detail::SqlType::Null) return false;
        return true;
    }

    const std::string& Query(const Source::Criterion* crit, std::string_view critText, bool forward, bool seek,
                             bool keysOnly, bool capped, bool withMax = false);

    Row ReadRow(Cursor& st, bool withValues) const;

    Row ReadAsked(Cursor& st, const std::string& fields) const;

    void Asked(int column);

    void Complete();

    // The guarded rows' check (custodia.h), before the current row is
    // changed or deleted (`nuovi`: the fields it is given, else none) or a
    // new row is added (`nuovi` alone).
    void Custodia(const std::vector<Value>* prima, const std::vector<Value>* nuovi);

    // Rows whose fields a walk reads at once.
    static constexpr int kChunk = 256;

    int BindRead(Cursor& st, const Source::Criterion* crit, const Params& critParams, bool forward, bool seek,
                 bool capped) const;

    std::vector<Row> FetchRest(bool forward);

    std::vector<Row> ReadFetched(Cursor& st, bool withValues, std::vector<long long>* idsOnly, long long* maxRowid) const;

    // A walk's first read from the start, as Step does it, split for a
    // caller that runs it with other statements (OpenTogether): its text,
    // its values bound, then its rows taken, the recordset landing on the
    // first of them as Step would.
    const std::string& FirstQuery() { return Query(nullptr, {}, true, false, false, false, true); }
    int FirstLimit() const;
    void BindFirst(Cursor& st) const;
    void TakeFirst(Cursor& st);

    std::vector<Row> Fetch(const Source::Criterion* crit, std::string_view critText, const Params& critParams,
                           bool forward, bool seek, int limit, bool capped = false,
                           std::vector<long long>* idsOnly = nullptr, long long* maxRowid = nullptr);

    void Land(Row r);

    void StopWalk();

    void Wrote();

    void DropEdit() { mode = EditMode::None; }

    void ReadChunk();

    bool Step(bool forward);

    bool Restart(bool forward);

    bool Resolve();

    bool Empty();

    bool Find(std::string_view text, const Params& params, bool forward, bool fromCurrent);

    void ReadMatches(const Source::Criterion& crit, const Params& critParams);

    static bool SameParams(const Params& a, const Params& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].GetType() != b[i].GetType() || !(a[i] == b[i])) return false;
        return true;
    }

    bool FindWalkGoesOn(std::string_view text, const Params& params, bool forward, bool seek) const;

    std::vector<Row> ReadIfMatches(const Source::Criterion& crit, std::string_view critText, const Params& critParams,
                                   long long rowid, bool withValues);

    void NeedCurrent();

    void NeedWritable() const;

    bool WriteReturns() const;

    // A column telling whether the row meets the WHERE (1) or not (0).
    std::string MemberColumn() const { return Members() ? "CASE WHEN (" + src->where + ") THEN 1 ELSE 0 END" : "1"; }

    void KeepOutsider(long long rowid);

    void KeepMember(long long rowid);

    bool Reread();

    int BindWritten(Cursor& st, const std::vector<int>& cols, bool returns) const;
};

}  // namespace db
