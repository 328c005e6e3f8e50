// Counters, ranges of numbers and look-ups: each one statement on the rows
// where a recordset would walk them.
#include <algorithm>
#include <limits>
#include <optional>

#include "platform/db/db.h"
#include "platform/db/custodia.h"
#include "platform/db/detail.h"
#include "platform/db/schema.h"
#include "platform/db/contatore_esaurito.h"
#include "platform/db/contatore_stagione.h"
#include "platform/db/pg_attesa.h"
#include "platform/text/text.h"

namespace db {

using detail::Connection;
using detail::Cursor;

namespace {

const detail::TableInfo& NeedTable(Connection& c, std::string_view table) {
    const detail::TableInfo* info = c.FindTable("main", table);
    if (!info) throw Error(3078, "Tabella " + std::string(table) + " non trovata nel file " + c.name + ".");
    return *info;
}

const detail::ColumnInfo& NeedField(Connection& c, const detail::TableInfo& t, std::string_view field) {
    const int k = t.Find(field);
    if (k < 0)
        throw Error(3265, "Elemento non trovato in questo insieme: campo " + std::string(field) + " (tabella " + t.name +
                              ", file " + c.name + ").");
    return t.columns[static_cast<size_t>(k)];
}

// UPDATE table SET field = coalesce(field, 0) + ?n WHERE rowid = (first row meeting the criterion) RETURNING field
Value AddToFirst(Connection& c, std::string_view table, std::string_view field, const Value* amount,
                 std::string_view criterion, const Params& params) {
    const detail::TableInfo& t = NeedTable(c, table);
    const detail::ColumnInfo& col = NeedField(c, t, field);
    const std::string key = "\x02" + t.name + "\x02" + col.name + "\x02" + std::string(criterion) + (amount ? "+" : "1");
    auto it = c.statements.find(key);
    if (it == c.statements.end()) {
        auto tr = std::make_shared<detail::Translation>(detail::Translate(c, criterion, 0, {&t}, true));
        const std::string f = detail::QuoteIdent(col.name);
        tr->sql = "UPDATE " + t.sqlName + " SET " + f + " = coalesce(" + f + ", 0) + " +
                  (amount ? c.Sql().Param(tr->params + 1) : std::string("1")) + " WHERE " + t.rowid + " = " +
                  c.Sql().FirstRowToChange(t, tr->sql) + " RETURNING " + f;
        it = c.statements.emplace(key, std::move(tr)).first;
    }
    const detail::Translation& tr = *it->second;
    if (static_cast<size_t>(tr.params) != params.size())
        throw Error(3061, "Numero di parametri errato: attesi " + std::to_string(tr.params) + " (" + std::string(criterion) + ")");
    // The row is picked by the criterion's values: the guarded number among them touches it.
    if (detail::ColonnaCustoditaDi(t.name))
        for (const Value& v : params)
            if (detail::ValoreCustodito(v)) {
                detail::ControllaCustodia(t.name);
                break;
            }
    c.EnsureAttached(tr.schemas);
    Cursor st = c.Prepare(tr.sql, {&tr.paramKinds});
    int n = 1;
    for (const Value& v : params) st.Bind(n++, v);
    if (amount) {
        const Value delta = detail::ConvertForField(*amount, col.type, col.name);
        st.BindStored(n, delta, col.type);
    }
    if (!st.Step())
        throw Error(3021, "Nessun record di " + t.name + " (file " + c.name + ") soddisfa " + std::string(criterion) + ".");
    Value v = st.Read(0, col.type);
    ++c.generation;
    return v;
}

}  // namespace

long long DrawCounter(Database& db, std::string_view table, std::string_view counterField, std::string_view criterion,
                      const Params& params) {
    return DrawCounter(db, table, counterField, criterion, params, {});
}

namespace {

// The highest number a draw of the counter may give: one the counter's own
// field and every column it numbers can hold, as declared.
long long HighestDrawable(std::string_view file, std::string_view table, std::string_view counterField,
                          const std::vector<NumberedTable>& numerate) {
    long long massimo = std::numeric_limits<long long>::max();
    const auto limita = [&](std::string_view f, std::string_view t, std::string_view column) {
        for (const Table* d : DeclaredTables(f))
            if (text::EqualsNoCase(d->name, t))
                for (const FieldDecl& c : d->fields)
                    if (text::EqualsNoCase(c.name, column))
                        if (const std::optional<WholeRange> r = WholeNumbers(c.type)) massimo = std::min(massimo, r->highest);
    };
    limita(file, table, counterField);
    for (const NumberedTable& t : numerate) limita(t.file, t.table, t.column);
    return massimo;
}

// The draw refused: the counter has given the highest number its columns
// hold. `dove`: the file holding a record stored at that number or past it,
// when that (and not the counter itself) is what leaves no number.
[[noreturn]] void RefuseDraw(const std::string& file, std::string_view counterField, long long massimo,
                             const std::string& dove) {
    throw CounterExhausted(6, "Il contatore " + std::string(counterField) + " (in " + file +
                                  ") ha raggiunto il numero più alto che può dare (" +
                                  text::Format(static_cast<double>(massimo), "#,##0") + ")" +
                                  (dove.empty() ? std::string() : ", già usato in " + dove) +
                                  ": non può dare un altro numero.");
}

using Estremi = std::pair<Value, Value>;

// The reads from `i` on prepared and bound, each held (with its file) while
// the next is prepared, then all run together and read.
void EstremiDa(const std::vector<ColumnOf>& colonne, std::string_view criterion, const Params& params, long long from,
               size_t i, std::vector<detail::Statement*>& preparate, Connection*& prima,
               std::vector<std::optional<Estremi>>& esiti) {
    if (i == colonne.size()) {
        if (prima) prima->RunTogether(preparate);
        return;
    }
    const ColumnOf& dove = colonne[i];
    if (!FileExists(dove.file)) return EstremiDa(colonne, criterion, params, from, i + 1, preparate, prima, esiti);
    const std::shared_ptr<Connection> aperta = detail::OpenCached(dove.file);
    Connection& c = *aperta;
    const detail::TableInfo* t = c.FindTable("main", dove.table);
    if (!t) throw Error(3078, "Tabella " + dove.table + " non trovata nel file " + c.name + ".");
    const int k = t->Find(dove.column);
    if (k < 0)
        throw Error(3265, "Elemento non trovato in questo insieme: campo " + dove.column + " (tabella " + t->name +
                              ", file " + c.name + ").");
    const detail::ColumnInfo& col = t->columns[static_cast<size_t>(k)];
    const std::string key = "\x04" + t->name + "\x04" + col.name + "\x04" + std::string(criterion);
    auto it = c.statements.find(key);
    if (it == c.statements.end()) {
        const std::string crit = "(" + std::string(criterion) + ") AND " + dove.column + " >= ?";
        auto tr = std::make_shared<detail::Translation>(detail::Translate(c, crit, 0, {t}, true));
        const std::string nome = detail::QuoteIdent(col.name);
        tr->sql = "SELECT min(" + nome + "), max(" + nome + ") FROM " + t->sqlName + " WHERE " + tr->sql;
        it = c.statements.emplace(key, std::move(tr)).first;
    }
    const detail::Translation& tr = *it->second;
    detail::CheckParams(tr.params, params.size() + 1, criterion);
    c.EnsureAttached(tr.schemas);
    Cursor st = c.Prepare(tr.sql, {&tr.paramKinds});
    int n = 1;
    for (const Value& v : params) st.Bind(n++, v);
    st.Bind(n, Value(from));
    preparate.push_back(&st.Instruction());
    if (!prima) prima = &c;
    EstremiDa(colonne, criterion, params, from, i + 1, preparate, prima, esiti);
    esiti[i] = st.Step() ? Estremi{st.Read(0, col.type), st.Read(1, col.type)} : Estremi{};
}

std::vector<ColumnOf> ColonneNumerate(const std::vector<NumberedTable>& numerate, std::string_view season) {
    std::vector<ColumnOf> colonne;
    for (const NumberedTable& t : numerate) colonne.push_back({std::string(season) + t.file, t.table, t.column});
    return colonne;
}


}  // namespace

std::optional<long long> DrawCounterAtOnce(Database& db, std::string_view table, std::string_view counterField,
                                           std::string_view criterion, const Params& params, std::string_view season,
                                           long long limit) {
    const std::shared_ptr<Connection> aperta = detail::OpenCached(db.Name());
    Connection& c = *aperta;
    if (!c.RoundTrips()) return std::nullopt;
    const detail::TableInfo& t = NeedTable(c, table);
    const detail::ColumnInfo& col = NeedField(c, t, counterField);
    const std::vector<NumberedTable> numerate = NumberedTables(table, counterField);
    const long long massimo = std::min(limit, HighestDrawable(db.Name(), table, counterField, numerate));
    // The numbered tables there now: the text names them, so it is kept by them.
    std::vector<const detail::TableInfo*> lette;
    std::vector<const detail::ColumnInfo*> colonne;
    std::string key = "\x05" + t.name + "\x05" + col.name + "\x05" + std::string(criterion);
    for (const ColumnOf& dove : ColonneNumerate(numerate, season)) {
        if (!FileExists(dove.file)) continue;
        const detail::TableInfo* n = c.FindTable(c.SchemaFor(dove.file), dove.table);
        if (!n) throw Error(3078, "Tabella " + dove.table + " non trovata nel file " + dove.file + ".");
        lette.push_back(n);
        colonne.push_back(&NeedField(c, *n, dove.column));
        key += "\x05" + n->sqlName;
    }
    auto it = c.statements.find(key);
    if (it == c.statements.end()) {
        // Every table is read by the criterion's own parameters; then the bound.
        auto tr = std::make_shared<detail::Translation>(detail::Translate(c, criterion, 0, {&t}, true));
        const std::string f = detail::QuoteIdent(col.name);
        const std::string alto = c.Sql().Param(tr->params + 1);
        std::string piuAlti = "a.v";
        std::string letture;
        for (size_t i = 0; i < lette.size(); ++i) {
            const detail::Translation crit = detail::Translate(c, criterion, 0, {lette[i]}, true);
            const std::string n = detail::QuoteIdent(colonne[i]->name);
            letture += ", (SELECT max(" + n + ") FROM " + lette[i]->sqlName + " WHERE " + crit.sql + " AND " + n +
                       " > c.v) AS m" + std::to_string(i);
            piuAlti += ", a.m" + std::to_string(i);
        }
        // The stored numbers above the counter, read once the counter's row is
        // locked, as the usual draw reads them after its own write; the
        // counter written only where the number it gives is below the bound.
        tr->sql = "WITH c AS (SELECT " + t.rowid + " AS r, " + f + " AS v FROM " + t.sqlName + " WHERE " + tr->sql +
                  " ORDER BY " + t.rowid + " LIMIT 1 FOR UPDATE), a AS (SELECT c.r, c.v" + letture +
                  " FROM c) UPDATE " + t.sqlName + " SET " + f + " = greatest(" + piuAlti + ") + 1 FROM a WHERE " +
                  t.rowid + " = a.r AND a.v >= 0 AND greatest(" + piuAlti + ") < " + alto + " RETURNING " + f;
        tr->paramKinds.resize(static_cast<size_t>(tr->params));
        tr->paramKinds.push_back(2);
        it = c.statements.emplace(key, std::move(tr)).first;
    }
    const detail::Translation& tr = *it->second;
    detail::CheckParams(tr.params, params.size(), criterion);
    Cursor st = c.Prepare(tr.sql, {&tr.paramKinds});
    int n = 1;
    for (const Value& v : params) st.Bind(n++, v);
    st.BindInt(n, massimo);
    const bool tratto = st.Step();
    ++c.generation;
    if (!tratto) return std::nullopt;
    return st.Read(0, col.type).AsLong();
}

long long DrawCounter(Database& db, std::string_view table, std::string_view counterField, std::string_view criterion,
                      const Params& params, std::string_view season) {
    detail::ContaScrittura();
    // Names from the declarations alone: no outside text reaches the statements.
    const std::vector<NumberedTable> numerate = NumberedTables(table, counterField);
    const std::string crit = "(" + std::string(criterion) + ")";
    const long long massimo = HighestDrawable(db.Name(), table, counterField, numerate);
    // Refused before anything is written: a counter at the highest, or a
    // record stored there (every draw climbs over it), leaves no number.
    if (const std::vector<std::optional<Value>> ora = LookUp(db, table, counterField, criterion, {params});
        !ora.empty() && ora.front()) {
        if (!ora.front()->IsNull() && ora.front()->AsLong() >= massimo) RefuseDraw(db.Name(), counterField, massimo, "");
        const auto esiti = ColumnRanges(ColonneNumerate(numerate, season), criterion, params, massimo);
        for (size_t i = 0; i < numerate.size(); ++i)
            if (esiti[i] && !esiti[i]->second.IsNull())
                RefuseDraw(db.Name(), counterField, massimo, std::string(season) + numerate[i].file);
    }
    // The number is drawn for a record still to be written: the draw is not
    // the action's change.
    const pg::ScritturaAccessoria accessoria;
    long long n = 0;
    for (;;) {
        n = AddToField(db, table, counterField, Value(1), criterion, params).AsLong();
        // Only another workstation's draw of the last number, or a record
        // stored at the highest, since the look above.
        if (n > massimo) RefuseDraw(db.Name(), counterField, massimo, "");
        // A record stored under the number drawn, or above where the counter
        // stands, was not drawn from it: the counter goes up to the highest at
        // once, and draws again until none is. The counter is read after the
        // records, so that numbers other workstations drew meanwhile (and
        // stored) lie below it and cost this draw nothing.
        long long alto = n;  // every record looked at is at or above it
        std::string piuAlto;  // the file holding it
        bool preso = false;
        const auto esiti = ColumnRanges(ColonneNumerate(numerate, season), criterion, params, n);
        for (size_t i = 0; i < numerate.size(); ++i) {
            if (!esiti[i]) continue;
            const auto& [basso, altoQui] = *esiti[i];
            if (altoQui.IsNull()) continue;
            if (basso.AsLong() == n) preso = true;
            if (altoQui.AsLong() >= alto) {
                alto = altoQui.AsLong();
                piuAlto = std::string(season) + numerate[i].file;
            }
        }
        if (!preso) {
            if (alto == n) break;
            const std::vector<std::optional<Value>> ora = LookUp(db, table, counterField, criterion, {params});
            const long long contatore = ora.empty() || !ora.front() || ora.front()->IsNull() ? n : ora.front()->AsLong();
            if (alto <= contatore) break;
        }
        // The next draw would pass what the columns hold.
        if (alto >= massimo) RefuseDraw(db.Name(), counterField, massimo, piuAlto);
        Params p;
        p.reserve(params.size() + 2);
        p.emplace_back(alto);
        p.insert(p.end(), params.begin(), params.end());
        p.emplace_back(alto);
        db.Execute("UPDATE " + std::string(table) + " SET " + std::string(counterField) + " = ? WHERE " + crit + " AND (" +
                       std::string(counterField) + " < ? OR " + std::string(counterField) + " Is Null)",
                   p);
    }
    return n;
}

std::vector<std::optional<std::pair<Value, Value>>> ColumnRanges(const std::vector<ColumnOf>& columns,
                                                                std::string_view criterion, const Params& params,
                                                                long long from) {
    std::vector<std::optional<Estremi>> esiti(columns.size());
    std::vector<detail::Statement*> preparate;
    Connection* prima = nullptr;
    EstremiDa(columns, criterion, params, from, 0, preparate, prima, esiti);
    return esiti;
}

Value AddToField(Database& db, std::string_view table, std::string_view field, const Value& amount,
                 std::string_view criterion, const Params& params) {
    detail::ContaScrittura();
    return AddToFirst(db.C(), table, field, &amount, criterion, params);
}

// ---- Look-ups --------------------------------------------------------------------------------

std::vector<std::optional<Value>> LookUp(Database& d, std::string_view table, std::string_view field,
                                         std::string_view criterion, const std::vector<Params>& values) {
    Connection& c = d.C();
    const detail::TableInfo* t = c.FindTable("main", table);
    if (!t) throw Error(3078, "Tabella " + std::string(table) + " non trovata nel file " + c.name + ".");
    const int k = t->Find(field);
    if (k < 0)
        throw Error(3265, "Elemento non trovato in questo insieme: campo " + std::string(field) + " (tabella " + t->name +
                              ", file " + c.name + ").");
    const detail::ColumnInfo& col = t->columns[static_cast<size_t>(k)];
    const std::string key = "\x03" + t->name + "\x03" + col.name + "\x03" + std::string(criterion);
    auto it = c.statements.find(key);
    if (it == c.statements.end()) {
        auto tr = std::make_shared<detail::Translation>(detail::Translate(c, criterion, 0, {t}, true));
        tr->sql = "SELECT " + detail::QuoteIdent(col.name) + " FROM " + t->sqlName + " WHERE " + tr->sql +
                  " ORDER BY " + t->rowid + c.Sql().Limit("1");
        it = c.statements.emplace(key, std::move(tr)).first;
    }
    const detail::Translation& tr = *it->second;
    for (const Params& p : values) detail::CheckParams(tr.params, p.size(), criterion);
    std::vector<std::optional<Value>> found;
    found.reserve(values.size());
    if (values.empty()) return found;
    c.EnsureAttached(tr.schemas);
    // One read transaction for all: each query alone would begin and end its own.
    const bool own = c.BeginReading();
    try {
        Cursor st = c.Prepare(tr.sql, {&tr.paramKinds});
        for (const Params& p : values) {
            int n = 1;
            for (const Value& v : p) st.Bind(n++, v);
            if (st.Step()) found.emplace_back(st.Read(0, col.type));
            else found.emplace_back(std::nullopt);
            st.Reset();
        }
    } catch (...) {
        if (own) c.EndReading(false);
        throw;
    }
    if (own) c.EndReading(true);
    return found;
}

}  // namespace db
