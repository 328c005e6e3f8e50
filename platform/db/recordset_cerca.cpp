// Recordsets: FindFirst, FindNext and their walks.
#include "platform/db/recordset_impl.h"

namespace db {

bool Recordset::Impl::Find(std::string_view text, const Params& params, bool forward, bool fromCurrent) {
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
void Recordset::Impl::ReadMatches(const Source::Criterion& crit, const Params& critParams) {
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

bool Recordset::Impl::FindWalkGoesOn(std::string_view text, const Params& params, bool forward, bool seek) const {
    return found.valid && seek && cur.rowid == found.at && found.forward == forward && found.text == text &&
           SameParams(found.params, params);
}

bool Recordset::FindFirst(std::string_view c, const Params& p) { return M().Find(c, p, true, false); }
bool Recordset::FindNext(std::string_view c, const Params& p) { return M().Find(c, p, true, true); }
bool Recordset::FindLast(std::string_view c, const Params& p) { return M().Find(c, p, false, false); }
bool Recordset::FindPrevious(std::string_view c, const Params& p) { return M().Find(c, p, false, true); }
bool Recordset::NoMatch() const { return M().noMatch; }

}  // namespace db
