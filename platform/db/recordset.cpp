// DAO-shaped recordsets over the backend's tables.
//
// A recordset is positioned by the row id and the ORDER BY values of its
// current row; FindFirst/FindLast are one short query for the first match in
// the recordset's order with the row id breaking ties. Walks with
// MoveNext/MovePrevious keep the rows they will visit (see Impl::queue), and
// so do FindNext/FindPrevious walks (Impl::found), so nothing stays open in
// the engine between calls and a walk costs one sort, not one per step.
#include "platform/db/recordset_impl.h"

#include <algorithm>

namespace db {

namespace detail {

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
    const long long sessione = c.TempSessione();
    if (sessione != c.tempSessione) {
        c.tempLiberi.clear();
        c.tempSessione = sessione;
        c.tempAnnullate = c.TempAnnullate();
        c.tempDaVerificare = false;
    } else if (c.tempDaVerificare || c.TempAnnullate() != c.tempAnnullate) {
        // A rollback takes the tables made inside it along and leaves the
        // others: those still there are used again, so a session keeps no
        // more tables than snapshots it had open at once.
        const long long annullate = c.TempAnnullate();
        const std::vector<std::string> presenti = c.TableNames(d.TempSchema());
        for (auto& [colonne, nomi] : c.tempLiberi)
            nomi.erase(std::remove_if(nomi.begin(), nomi.end(),
                                      [&](const std::string& n) {
                                          return std::find(presenti.begin(), presenti.end(), n) == presenti.end();
                                      }),
                       nomi.end());
        c.tempAnnullate = annullate;
        c.tempDaVerificare = false;
    }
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
        // The tables are used again, so the same text comes back: compiled
        // once, and not remembered for a next run, which has no such table.
        Cursor ins = c.Prepare("INSERT INTO " + d.TempTable(temp) + " " + tr.sql, {&tr.paramKinds}, false);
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
    src->tempSessione = sessione;
    src->tempAnnullate = c.tempAnnullate;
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

bool Recordset::Impl::EqualitiesOnly() const {
    if (src->equalitiesOnly < 0) src->equalitiesOnly = !Members() || detail::OnlyEqualities(src->where);
    return src->equalitiesOnly > 0;
}

size_t Recordset::Impl::FixedKeys() const {
    if (src->fixedKeys < 0) src->fixedKeys = static_cast<int>(detail::LeadingKeysFixed(src->where, src->keys));
    return static_cast<size_t>(src->fixedKeys);
}

// ---- Recordset ---------------------------------------------------------------------------

Recordset::Recordset() = default;

Recordset::Impl& Recordset::M() const {
    if (!p_) throw Error(91, "Recordset non aperto.");
    return *p_;
}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;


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

Recordset Database::OpenRecordset(std::string_view text, const Params& params, Reading reading) {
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
            // A SELECT that is not simple is copied anew at each open, but its
            // translation is the text's alone: kept with the connection's
            // other translations, as an Execute's is.
            auto kept = c.statements.find(key);
            std::shared_ptr<detail::Translation> tradotta =
                kept != c.statements.end() ? kept->second
                                           : std::make_shared<detail::Translation>(detail::Translate(c, text, 0, {}, false));
            const detail::Translation& tr = *tradotta;
            if (tr.kind != detail::Translation::Kind::Select)
                throw Error(3075, "OpenRecordset vuole un nome di tabella o una SELECT: " + std::string(text));
            detail::CheckParams(tr.params, params.size(), text);
            if (!tr.simple) {
                if (kept == c.statements.end()) c.statements.emplace(key, tradotta);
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
    rs.p_->whole = reading == Reading::Whole;
    return rs;
}

std::vector<Recordset> OpenTogether(const std::vector<DaAprire>& letture) {
    std::vector<Recordset> aperti;
    aperti.reserve(letture.size());
    for (const DaAprire& l : letture) aperti.push_back(Database(l.db).OpenRecordset(l.select, l.params, Reading::Whole));
    if (aperti.empty() || !aperti.front().p_->c->RoundTrips()) return aperti;
    // Each first read bound in its own statement (a text twice gets a
    // second one), then all of them sent in one round trip.
    std::vector<std::unique_ptr<Cursor>> letti;
    std::vector<detail::Statement*> istruzioni;
    std::vector<const std::string*> testi;
    for (Recordset& rs : aperti) {
        Recordset::Impl& m = *rs.p_;
        m.c->EnsureAttached(m.src->schemas);
        const std::string& sql = m.FirstQuery();
        const bool ripetuta = std::any_of(testi.begin(), testi.end(), [&](const std::string* t) { return *t == sql; });
        letti.emplace_back(new Cursor(ripetuta ? m.c->PrepareOnce(sql, {&m.src->baseKinds})
                                               : m.c->Prepare(sql, {&m.src->baseKinds})));
        m.BindFirst(*letti.back());
        istruzioni.push_back(&letti.back()->Instruction());
        testi.push_back(&sql);
    }
    aperti.front().p_->c->RunTogether(istruzioni);
    for (size_t i = 0; i < aperti.size(); ++i) aperti[i].p_->TakeFirst(*letti[i]);
    return aperti;
}

}  // namespace db
