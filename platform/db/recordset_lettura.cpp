// Recordsets: the queries that read their rows, and reading them.
#include "platform/db/recordset_impl.h"

namespace db {

// SELECT rowid, keys..., fields FROM ... WHERE membership [AND criterion] [AND after the current row]
// ORDER BY keys..., rowid [LIMIT ?]. `keysOnly`: no fields and no limit (a walk's keyset).
// `withMax`: the highest row id of the table as a last column, in the same
// statement (a walk's first page gives the walk its cap).
const std::string& Recordset::Impl::Query(const Source::Criterion* crit, std::string_view critText, bool forward, bool seek,
                                          bool keysOnly, bool capped, bool withMax) {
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

Row Recordset::Impl::ReadRow(Cursor& st, bool withValues) const {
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
Row Recordset::Impl::ReadAsked(Cursor& st, const std::string& fields) const {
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

void Recordset::Impl::Asked(int column) {
    if (asked.size() != src->columns.size()) asked.assign(src->columns.size(), 0);
    asked[static_cast<size_t>(column)] = 1;
}

// The fields of the current row that were left unread, as they are now.
void Recordset::Impl::Complete() {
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
int Recordset::Impl::BindRead(Cursor& st, const Source::Criterion* crit, const Params& critParams, bool forward, bool seek,
                              bool capped) const {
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
    return n;
}

std::vector<Row> Recordset::Impl::Fetch(const Source::Criterion* crit, std::string_view critText, const Params& critParams,
                                        bool forward, bool seek, int limit, bool capped,
                                        std::vector<long long>* idsOnly, long long* maxRowid) {
    c->EnsureAttached(src->schemas, crit ? &crit->schemas : nullptr);
    Cursor st = c->Prepare(Query(crit, critText, forward, seek, limit == 0, capped, maxRowid != nullptr),
                           {&src->baseKinds, crit ? &crit->kinds : nullptr});
    const int n = BindRead(st, crit, critParams, forward, seek, capped);
    if (limit > 0) st.BindInt(n, limit);
    return ReadFetched(st, limit > 0, idsOnly, maxRowid);
}

std::vector<Row> Recordset::Impl::ReadFetched(Cursor& st, bool withValues, std::vector<long long>* idsOnly,
                                              long long* maxRowid) const {
    std::vector<Row> rows;
    if (idsOnly)
        while (st.Step()) idsOnly->push_back(st.Int(0));
    else
        while (st.Step()) {
            rows.push_back(ReadRow(st, withValues));
            if (maxRowid) *maxRowid = st.Int(1 + static_cast<int>(src->keys.size() + src->columns.size()));
        }
    return rows;
}

// The rest of a walk after the current row: its keyset. Where every
// statement costs a round trip, the fields of its first chunk come in the
// same trip, read by a second statement sent with it (a row it misses,
// deleted between the two, is read as any other later).
std::vector<Row> Recordset::Impl::FetchRest(bool forward) {
    if (!c->RoundTrips()) return Fetch(nullptr, {}, {}, forward, true, 0, true);
    c->EnsureAttached(src->schemas);
    Cursor keys = c->Prepare(Query(nullptr, {}, forward, true, true, true), {&src->baseKinds});
    BindRead(keys, nullptr, {}, forward, true, true);
    Cursor first = c->Prepare(Query(nullptr, {}, forward, true, false, true), {&src->baseKinds});
    first.BindInt(BindRead(first, nullptr, {}, forward, true, true), kChunk);
    c->RunTogether({&keys.Instruction(), &first.Instruction()});
    std::vector<Row> rows;
    while (keys.Step()) rows.push_back(ReadRow(keys, false));
    std::unordered_map<long long, Row> read;
    while (first.Step()) {
        Row r = ReadRow(first, true);
        read.emplace(r.rowid, std::move(r));
    }
    for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(kChunk); ++i)
        if (auto it = read.find(rows[i].rowid); it != read.end()) rows[i].values = std::move(it->second.values);
    return rows;
}

// The row (rowid, keys, fields) when it is still in the recordset and meets the criterion;
// `withValues` false: only whether it does.
std::vector<Row> Recordset::Impl::ReadIfMatches(const Source::Criterion& crit, std::string_view critText, const Params& critParams,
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

}  // namespace db
