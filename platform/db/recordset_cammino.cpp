// Recordsets: walking their rows (MoveFirst, MoveNext, ...).
#include "platform/db/recordset_impl.h"

#include "platform/db/sonda.h"

#include <limits>
#include <optional>
#include <utility>

namespace db {

namespace {
thread_local std::function<void(const std::string&)> dopoLaSonda;
}  // namespace

void DopoLaSonda(std::function<void(const std::string& tabella)> dopo) { dopoLaSonda = std::move(dopo); }

void Recordset::Impl::Land(Row r) {
    found.valid = false;
    cur = std::move(r);
    pos = Pos::On;
    empty = false;
}

void Recordset::Impl::StopWalk() {
    walking = false;
    complete = false;
    queue.clear();
}

// This recordset's own write: the fields it read ahead stay good.
void Recordset::Impl::Wrote() {
    const bool current = valuesGeneration == c->generation;
    const bool foundCurrent = found.generation == c->generation;
    ++c->generation;
    if (current) valuesGeneration = c->generation;
    if (foundCurrent) found.generation = c->generation;
}

// Reads the fields of the first queued rows that lack them (rows deleted meanwhile leave the queue).
void Recordset::Impl::ReadChunk() {
    size_t n = 0;
    std::vector<long long> ids;
    for (; n < queue.size() && n < static_cast<size_t>(kChunk) && queue[n].values.empty(); ++n) ids.push_back(queue[n].rowid);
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
bool Recordset::Impl::Step(bool forward) {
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
                // Walked whole: every row in this one read.
                const int primi = FirstLimit();
                std::vector<Row> rows = Fetch(nullptr, {}, {}, forward, seek, primi, false, nullptr, &walkMax);
                complete = rows.size() < static_cast<size_t>(primi);
                queue.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
            } else if (!seek) {
                std::vector<Row> rows = Fetch(nullptr, {}, {}, forward, seek, 17, true);
                complete = rows.size() < 17;
                queue.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
            } else {
                std::vector<Row> rows = FetchRest(forward);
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

// A walk whole reads every row at its start, on every engine: on a server
// that is one round trip, and on the files the pages after the first would
// each add a resume condition, under which the engine may choose another plan
// (an IN list of a few dozen numbers read by walking every row of the hotel
// after the resume point), a cost growing with the table, not with the rows.
int Recordset::Impl::FirstLimit() const { return whole ? std::numeric_limits<int>::max() : 17; }

void Recordset::Impl::BindFirst(Cursor& st) const {
    st.BindInt(BindRead(st, nullptr, {}, true, false, false), FirstLimit());
}

void Recordset::Impl::TakeFirst(Cursor& st) {
    DropEdit();
    pos = Pos::BeforeFirst;
    StopWalk();
    walking = true;
    walkForward = true;
    walkReads = 1;
    walkMax = 0;
    valuesGeneration = c->generation;
    const int primi = FirstLimit();
    std::vector<Row> rows = ReadFetched(st, true, nullptr, &walkMax);
    complete = rows.size() < static_cast<size_t>(primi);
    queue.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    if (queue.empty()) {
        empty = true;
        pos = Pos::AfterLast;
        StopWalk();
        return;
    }
    Land(std::move(queue.front()));
    queue.pop_front();
}

// From the start (forward) or the end (back).
bool Recordset::Impl::Restart(bool forward) {
    pos = forward ? Pos::BeforeFirst : Pos::AfterLast;
    StopWalk();
    return Step(forward);
}

// Reads the first record of a recordset just opened; false when there is none.
// A recordset whose probe told a row reads that row, as it was then, when
// the rows went before this first read: Eof answered is a row at hand, as
// in a recordset that read its first row when opened.
bool Recordset::Impl::Resolve() {
    if (pos != Pos::Pending) return pos == Pos::On;
    std::optional<Row> told = std::exchange(probed, std::nullopt);
    if (Restart(true) || !told) return pos == Pos::On;
    Land(std::move(*told));
    return true;
}

// Asked of a recordset just opened: a probe that stops at the first row.
// (Reading the first rows instead saves a statement when they are read
// next, but a recordset opened only to learn whether a row exists would
// then find and sort every match, several times the probe's work.) Where
// the WHERE only holds columns to values, every key of the order among
// them, the matches are mostly one booking's or one code's few rows, and
// the first of them are read; so they are where every statement waits for
// a round trip to a server, which costs more than the server's sort. A
// recordset opened to be walked whole reads its rows at once too: the probe
// would only be a second statement before that read. Never while adding or
// editing: a walk's start would drop the buffer.
bool Recordset::Impl::Empty() {
    if (pos != Pos::Pending) return empty;
    if (mode == EditMode::None &&
        (whole || c->RoundTrips() ||
         (Members() && !UseExtras() && FixedKeys() == src->keys.size() && EqualitiesOnly())))
        return !Resolve();
    c->EnsureAttached(src->schemas);
    // The row found is kept whole (one row, in no order: the probe still
    // stops at the first match).
    std::string sql = "SELECT " + RowId();
    for (const std::string& k : src->keys) sql += ", " + k;
    sql += ", " + src->list + " FROM " + src->from;
    if (UseExtras())  // rows written here that left the WHERE are still its own
        sql += " WHERE (" + src->where + ") OR " + Sql().IdIn(RowId(), src->baseParams + 1);
    else if (Members())
        sql += " WHERE " + src->where;
    probed.reset();
    {
        Cursor st = c->Prepare(sql + Sql().Limit("1"), {&src->baseKinds});
        int n = 1;
        for (const Value& v : base) st.Bind(n++, v);
        if (UseExtras()) st.BindIds(n, extras);
        if (st.Step()) probed = ReadRow(st, true);
    }
    if (probed) {
        if (dopoLaSonda) dopoLaSonda(src->table->name);
        return false;
    }
    pos = Pos::BeforeFirst;
    empty = true;
    return true;
}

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

}  // namespace db
