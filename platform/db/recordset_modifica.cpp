// Recordsets: adding, editing and deleting rows.
#include "platform/db/recordset_impl.h"

#include <functional>

#include "platform/db/custodia.h"

namespace db {

void Recordset::Impl::NeedCurrent() {
    if (pos == Pos::Pending) Resolve();
    if (pos != Pos::On) throw Error(3021, "Nessun record corrente (file " + c->name + ", tabella " + src->table->name + ").");
}

void Recordset::Impl::NeedWritable() const {
    if (src->readOnly)
        throw Error(3027, "Il recordset non è aggiornabile: è il risultato di una selezione con raggruppamenti o più tabelle.");
}

// Whether a write can return the row it wrote, with whether the row meets
// the WHERE (RETURNING, on both engines): the recordset reads its table
// itself, under its own name, and the WHERE reads no table (a subquery on
// the table written would not see the row written on every engine).
bool Recordset::Impl::WriteReturns() const {
    if (src->readOnly || src->from != src->table->sqlName) return false;
    const std::string& w = src->where;
    for (size_t i = 0; i + 6 <= w.size(); ++i)
        if (text::EqualsNoCase(std::string_view(w).substr(i, 6), "SELECT")) return false;
    return true;
}

// A row written here that no longer meets the WHERE.
void Recordset::Impl::KeepOutsider(long long rowid) {
    if (std::find(extras.begin(), extras.end(), rowid) == extras.end()) extras.push_back(rowid);
}

// Keeps a row written here in the recordset even when it no longer meets the WHERE.
void Recordset::Impl::KeepMember(long long rowid) {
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
bool Recordset::Impl::Reread() {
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

// Binds the WHERE's values (when the write returns the row) and then the fields
// written; returns the number of the next parameter.
int Recordset::Impl::BindWritten(Cursor& st, const std::vector<int>& cols, bool returns) const {
    int n = 1;
    if (returns)
        for (const Value& v : base) st.Bind(n++, v);
    for (int j : cols) st.BindStored(n++, buffer[static_cast<size_t>(j)], src->columns[static_cast<size_t>(j)].type);
    return n;
}

void Recordset::Impl::Custodia(const std::vector<Value>* prima, const std::vector<Value>* nuovi) {
    const std::string* colonna = detail::ColonnaCustoditaDi(src->table->name);
    if (!colonna) return;
    int j = -1;
    for (size_t k = 0; k < src->columns.size(); ++k)
        if (src->columns[k].tableColumn >= 0 &&
            text::EqualsNoCase(src->table->columns[static_cast<size_t>(src->columns[k].tableColumn)].name, *colonna))
            j = static_cast<int>(k);
    bool tocca = false;
    if (j < 0) {
        // Not read by this recordset: its rows are those its WHERE picked.
        for (const Value& v : base) tocca = tocca || detail::ValoreCustodito(v);
    } else {
        const size_t k = static_cast<size_t>(j);
        if (prima) {
            if (!cur.lacking.empty() && cur.lacking[k]) Complete();
            tocca = detail::ValoreCustodito((*prima)[k]);
        }
        if (nuovi) tocca = tocca || detail::ValoreCustodito((*nuovi)[k]);
    }
    if (tocca) detail::ControllaCustodia(src->table->name);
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
    detail::ContaScrittura();
    const detail::TableInfo& table = *m.src->table;
    const detail::Dialect& d = m.Sql();
    std::vector<int> cols;
    for (size_t j = 0; j < m.dirty.size(); ++j)
        if (m.dirty[j]) cols.push_back(static_cast<int>(j));
    if (m.mode == EditMode::Add) m.Custodia(nullptr, &m.buffer);
    else if (!cols.empty()) m.Custodia(&m.cur.values, &m.buffer);
    m.c->EnsureAttached(m.src->schemas);
    // The statement's text is the source's and the fields written: made once
    // for each set of fields (a booking's rows write sixty at a time).
    const auto testo = [&](bool returns, const std::function<std::string()>& fai) -> const std::string& {
        std::string key = "\x02";
        key += m.mode == EditMode::Edit ? 'U' : 'I';
        key += returns ? 'r' : '-';
        for (int j : cols) key += std::to_string(j) + ",";
        auto it = m.src->queries.find(key);
        if (it == m.src->queries.end()) it = m.src->queries.emplace(std::move(key), fai()).first;
        return it->second;
    };
    if (m.mode == EditMode::Edit) {
        if (!cols.empty()) {
            // The row as written, and whether it still meets the WHERE, come
            // back from the UPDATE itself where they can (one round trip, not three).
            const bool returns = m.WriteReturns();
            const long first = returns ? m.src->baseParams : 0;  // the WHERE's values come first
            const std::string& sql = testo(returns, [&] {
                std::string sql = "UPDATE " + table.sqlName + " SET ";
                for (size_t k = 0; k < cols.size(); ++k)
                    sql += (k ? ", " : "") + detail::QuoteIdent(table.columns[static_cast<size_t>(m.src->columns[static_cast<size_t>(cols[k])].tableColumn)].name) +
                           " = " + d.Param(first + static_cast<long>(k + 1));
                sql += " WHERE " + table.rowid + " = " + d.Param(first + static_cast<long>(cols.size() + 1));
                if (returns) sql += " RETURNING " + m.src->list + ", " + m.MemberColumn();
                return sql;
            });
            bool member = true;
            {
                Cursor st = returns ? m.c->Prepare(sql, {&m.src->baseKinds}) : m.c->Prepare(sql);
                st.BindInt(m.BindWritten(st, cols, returns), m.cur.rowid);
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
    const std::string& sql = testo(returns, [&] {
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
        return sql;
    });
    long long added = 0;
    bool member = true;
    {
        Cursor st = returns ? m.c->Prepare(sql, {&m.src->baseKinds}) : m.c->Prepare(sql);
        m.BindWritten(st, cols, returns);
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
    detail::ContaScrittura();
    m.mode = EditMode::None;
    m.Custodia(&m.cur.values, nullptr);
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

}  // namespace db
