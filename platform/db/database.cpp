// Logical database files: the cache of connections and the choice of the
// backend, transactions, counters and UPDATE/DELETE texts.
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>

#include "platform/db/db.h"
#include "platform/db/detail.h"
#include "platform/db/integrita.h"
#include "platform/db/schema.h"
#include "platform/db/contatore_esaurito.h"
#include "platform/db/contatore_stagione.h"
#include "platform/db/ricostruzione.h"
#include "platform/db/pg_attesa.h"
#include "platform/db/pg_backend.h"
#include "platform/db/server.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace db {

using detail::Connection;
using detail::Cursor;

namespace {

struct Cached {
    std::string folder;
    std::shared_ptr<Connection> c;
};

std::unordered_map<std::string, Cached>& Cache() {
    static std::unordered_map<std::string, Cached> cache;
    return cache;
}

// The backend of each data folder met in this run.
std::unordered_map<std::string, std::shared_ptr<detail::Backend>>& Backends() {
    static std::unordered_map<std::string, std::shared_ptr<detail::Backend>> backends;
    return backends;
}

std::string CurrentFolder() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// The one place where a data folder's engine is chosen, the first time the
// folder is used (again after CloseAll): the server when
// db::LeggiImpostazioneServer() (server.h) finds a setting in the folder (a
// server that cannot be reached is an error naming the setting at the first
// use, never a fall-back to the files); without one, the SQLite files.
std::shared_ptr<detail::Backend> ChooseBackend() {
    if (const auto server = LeggiImpostazioneServer()) return detail::MakePgBackend(*server);
    return detail::MakeSqliteBackend();
}

std::shared_ptr<detail::Backend>& BackendOf(const std::string& folder) {
    std::shared_ptr<detail::Backend>& b = Backends()[folder];
    if (!b) b = ChooseBackend();
    return b;
}

detail::Backend& CurrentBackend() { return *BackendOf(CurrentFolder()); }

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

std::shared_ptr<Connection> Open(std::string_view fileName) {
    const std::string key = detail::Fold(fileName);
    const std::string folder = CurrentFolder();
    auto it = Cache().find(key);
    if (it != Cache().end() && it->second.folder == folder) return it->second.c;
    auto c = BackendOf(folder)->Open(fileName);
    Cache()[key] = Cached{folder, c};
    return c;
}

}  // namespace

namespace detail {

std::shared_ptr<Connection> OpenCached(std::string_view fileName) { return Open(fileName); }

void ForgetFile(const std::string& identity) {
    for (auto it = Cache().begin(); it != Cache().end();) {
        if (it->second.c->Identity() == identity) {
            it = Cache().erase(it);
        } else {
            it->second.c->LetGo(identity);
            ++it;
        }
    }
}

}  // namespace detail

Database OpenDatabase(std::string_view fileName) { return Database(Open(fileName)); }

bool FileExists(std::string_view fileName) { return CurrentBackend().Exists(fileName); }

void CheckIntegrity(std::string_view fileName) { Open(fileName)->CheckIntegrity(); }

void CheckAgainstDeclaration(std::string_view fileName, bool everyPage) {
    // The open brings a file of an older declaration up to this one: what is
    // still missing afterwards was taken away from it.
    const std::shared_ptr<detail::Connection> c = Open(fileName);
    if (everyPage) c->CheckIntegrity();
    const std::string file = "Il file " + c->name;
    const std::string intatto = " Il file non è stato modificato.";
    for (const Table* t : DeclaredTables(fileName)) {
        const detail::TableInfo* info = c->FindTable("main", t->name);
        if (!info) throw Error(3078, file + " è danneggiato: manca la tabella " + t->name + "." + intatto);
        for (const FieldDecl& f : t->fields)
            if (info->Find(f.name) < 0)
                throw Error(3061, file + " è danneggiato: alla tabella " + t->name + " manca il campo " + f.name + "." +
                                      intatto);
    }
    const bool scrive = !IsReadOnlyFile(fileName);
    if (scrive && c->ReadOnly())
        throw Error(3051, file + " non può essere scritto da questa postazione: controllarne i permessi." + intatto);
    std::vector<std::string> tabelle;
    for (const Table* t : DeclaredTables(fileName)) tabelle.push_back(t->name);
    // Every right the program's work needs, reading as well as writing: a
    // table it may write but not read passes every look but the first read.
    const std::optional<detail::Connection::MissingRight> manca = c->LackedRight(tabelle, scrive);
    if (!manca) return;
    const std::string& t = manca->table;
    using On = detail::Connection::On;
    const std::string su = manca->on == On::Sequence ? " sulla sequenza della tabella "
                           : manca->on == On::Schema ? " sullo schema "
                           : manca->on == On::Database ? " sul database "
                                                       : " sulla tabella ";
    const std::string concedi =
        " (chiedere all'amministratore del server di concedergli il permesso " + manca->right + su + t + ").";
    switch (manca->on) {
    case On::Database:
        throw Error(3051, file + " non può essere letto da questa postazione: l'utente del server dei dati non ha il "
                                 "permesso TEMPORARY sul database " + t + ", che le letture e le registrazioni usano" +
                                 concedi + intatto);
    case On::Schema:
        throw Error(3051, file + " non può essere letto da questa postazione: l'utente del server dei dati non ha il "
                                 "permesso USAGE sullo schema " + t + concedi + intatto);
    case On::Sequence:
        throw Error(3051, file + " non può essere scritto da questa postazione: l'utente del server dei dati non ha il "
                                 "permesso USAGE sulla sequenza che numera le righe della tabella " + t + concedi + intatto);
    case On::Table: break;
    }
    if (manca->right == "SELECT")
        throw Error(3051, file + " non può essere letto da questa postazione: l'utente del server dei dati non ha il "
                                 "permesso di leggere la tabella " + t + concedi + intatto);
    throw Error(3051, file + " non può essere scritto da questa postazione: l'utente del server dei dati non ha il "
                             "permesso di scrivere nella tabella " + t + " (" + manca->right + ")" + concedi + intatto);
}

void PreparaArchivi() { CurrentBackend().Prepara(); }

std::vector<std::string> ListFiles(std::string_view pattern) { return CurrentBackend().List(pattern); }

void CopyFile(std::string_view from, std::string_view to) { CurrentBackend().Copy(from, to); }

void DeleteFile(std::string_view fileName) { CurrentBackend().Delete(fileName); }

bool FileIsEmpty(std::string_view fileName) { return CurrentBackend().Empty(fileName); }

Database OpenEmptyAsNew(std::string_view fileName) {
    CurrentBackend().WriteFirstPage(fileName);
    return OpenDatabase(fileName);
}

namespace {
constexpr std::string_view kSuffissoMarca = ".incompleto";
}  // namespace

std::string RebuildMark(std::string_view fileName) {
    std::string base(fileName);
    if (base.size() > 4 && text::EqualsNoCase(base.substr(base.size() - 4), ".mdb")) base.resize(base.size() - 4);
    return base + std::string(kSuffissoMarca);
}

std::string RebuildMarkedBy(std::string_view name) {
    if (name.size() <= kSuffissoMarca.size() ||
        !text::EqualsNoCase(name.substr(name.size() - kSuffissoMarca.size()), kSuffissoMarca))
        return {};
    return std::string(name.substr(0, name.size() - kSuffissoMarca.size())) + ".mdb";
}

bool RebuildUnfinished(std::string_view fileName) {
    return !AtomicAcrossFiles() && files::Exists(RebuildMark(fileName));
}

void RebuildWhole(std::string_view fileName, const std::function<void()>& build) {
    RebuildWhole(std::vector<RebuildStep>{{std::string(fileName), build}});
}

void RebuildWhole(const std::vector<RebuildStep>& rebuilds) {
    if (rebuilds.empty()) return;
    if (AtomicAcrossFiles()) {
        // Made and filled in one change: until its commit no other session
        // sees the files, and a session that dies leaves none.
        FolderTransaction whole;
        for (const auto& [fileName, build] : rebuilds) {
            OpenDatabase(fileName);
            if (build) build();
        }
        whole.Commit();
        return;
    }
    // Every mark before the first file is touched, and none taken away
    // until the last has ended.
    for (const auto& rebuild : rebuilds) {
        const std::string& fileName = rebuild.first;
        const std::string mark = RebuildMark(fileName);
        if (!files::Exists(mark) && !files::WriteAll(mark, "Ricostruzione di " + fileName + " in corso.\r\n"))
            throw Error(3051, "Impossibile scrivere il file " + mark + " nella cartella dei dati: il file " + fileName +
                                  " non è stato creato di nuovo.");
    }
    for (const auto& [fileName, build] : rebuilds) {
        try {
            if (FileExists(fileName)) DeleteFile(fileName);
            OpenDatabase(fileName);
            if (build) build();
        } catch (...) {
            // Absent, it is made again by the next start; the marks stay, so
            // the files made before it are made again with it.
            try {
                DeleteFile(fileName);
            } catch (...) {
            }
            throw;
        }
    }
    for (const auto& rebuild : rebuilds) files::Delete(RebuildMark(rebuild.first));
}

void CloseAll() {
    Cache().clear();
    Backends().clear();
}

// ---- Database ----------------------------------------------------------------------------------

detail::Connection& Database::C() const {
    if (!c_) throw Error(91, "Database non aperto.");
    return *c_;
}

const std::string& Database::Name() const { return C().name; }

std::vector<std::string> Database::TableNames() { return C().TableNames("main"); }

namespace {

// An UPDATE or DELETE translated (once per text), its values bound, ready to run.
const detail::Translation& Scrittura(Connection& c, std::string_view sql, const Params& params) {
    const std::string key(sql);
    auto it = c.statements.find(key);
    if (it == c.statements.end())
        it = c.statements.emplace(key, std::make_shared<detail::Translation>(detail::Translate(c, sql, 0, {}, false))).first;
    const detail::Translation& tr = *it->second;
    if (tr.kind != detail::Translation::Kind::Update && tr.kind != detail::Translation::Kind::Delete)
        throw Error(3075, "Execute vuole un testo UPDATE o DELETE: " + key);
    if (static_cast<size_t>(tr.params) != params.size())
        throw Error(3061, "Numero di parametri errato: attesi " + std::to_string(tr.params) + " (" + key + ")");
    c.EnsureAttached(tr.schemas);
    return tr;
}

void Lega(Cursor& st, const detail::Translation& tr, const Params& params) {
    int n = 1;
    for (const Value& v : params) {
        const auto stored = std::find_if(tr.stored.begin(), tr.stored.end(), [&](const auto& s) { return s.param == n; });
        if (stored != tr.stored.end()) st.BindStored(n, detail::ConvertForField(v, stored->type, stored->field), stored->type);
        else st.Bind(n, v);
        ++n;
    }
}

// The statements from `i` on prepared and bound, each held while the last
// is prepared, then all run together.
void Accoda(const std::vector<DaEseguire>& scritture, const std::vector<Connection*>& file, size_t i,
            std::vector<detail::Statement*>& preparate, std::vector<long long>& cambiate) {
    if (i == scritture.size()) {
        cambiate = file.front()->StepAll(preparate);
        return;
    }
    Connection& c = *file[i];
    const detail::Translation& tr = Scrittura(c, scritture[i].sql, scritture[i].params);
    // The same text twice: the second gets a statement of its own.
    bool ripetuta = false;
    for (size_t k = 0; k < i; ++k) ripetuta = ripetuta || (file[k] == &c && scritture[k].sql == scritture[i].sql);
    Cursor st = ripetuta ? c.PrepareOnce(tr.sql, {&tr.paramKinds}) : c.Prepare(tr.sql, {&tr.paramKinds});
    Lega(st, tr, scritture[i].params);
    preparate.push_back(&st.Instruction());
    ++c.generation;  // the rows read ahead are stale even when a later one fails
    Accoda(scritture, file, i + 1, preparate, cambiate);
}

}  // namespace

long long Database::Execute(std::string_view sql, const Params& params) {
    Connection& c = C();
    const detail::Translation& tr = Scrittura(c, sql, params);
    Cursor st = c.Prepare(tr.sql, {&tr.paramKinds});
    Lega(st, tr, params);
    st.Step();
    ++c.generation;
    return st.Changes();
}

std::vector<long long> ExecuteTogether(const std::vector<DaEseguire>& scritture) {
    std::vector<long long> cambiate;
    if (scritture.empty()) return cambiate;
    std::vector<Connection*> file;
    for (const DaEseguire& d : scritture) file.push_back(&d.db.C());
    std::vector<detail::Statement*> preparate;
    Accoda(scritture, file, 0, preparate, cambiate);
    return cambiate;
}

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
    const std::shared_ptr<Connection> aperta = Open(dove.file);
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
    const std::shared_ptr<Connection> aperta = Open(db.Name());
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
    return AddToFirst(db.C(), table, field, &amount, criterion, params);
}

bool IsKnownTable(std::string_view file, std::string_view table) {
    if (!FileExists(file)) {
        for (const Table* t : DeclaredTables(file))
            if (text::EqualsNoCase(t->name, table)) return true;
        return false;
    }
    return Open(file)->FindTable("main", table) != nullptr;
}

bool IsKnownField(std::string_view file, std::string_view table, std::string_view field) {
    if (!FileExists(file)) {
        for (const Table* t : DeclaredTables(file))
            if (text::EqualsNoCase(t->name, table))
                return std::any_of(t->fields.begin(), t->fields.end(),
                                   [&](const FieldDecl& f) { return text::EqualsNoCase(f.name, field); });
        return false;
    }
    const detail::TableInfo* t = Open(file)->FindTable("main", table);
    return t && t->Find(field) >= 0;
}

// ---- Transaction ------------------------------------------------------------------------------

Transaction::Transaction(Database& db) : c_((db.C(), db.c_)), level_(c_->txDepth) {
    c_->Begin(level_);
    ++c_->txDepth;
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        Rollback();
    } catch (...) {
    }
}

void Transaction::Commit() {
    if (done_) return;
    done_ = true;
    --c_->txDepth;
    c_->Commit(level_);
}

void Transaction::Rollback() {
    if (done_) return;
    done_ = true;
    --c_->txDepth;
    ++c_->generation;
    c_->Rollback(level_);
}

// ---- FolderTransaction -------------------------------------------------------------------------

bool AtomicAcrossFiles() { return CurrentBackend().AtomicAcrossFiles(); }

FolderTransaction::FolderTransaction() {
    std::shared_ptr<detail::Backend>& b = BackendOf(CurrentFolder());
    if (b->BeginFolder()) b_ = b;
}

FolderTransaction::~FolderTransaction() { Rollback(); }

void FolderTransaction::Commit() {
    if (!b_) return;
    const std::shared_ptr<detail::Backend> b = std::move(b_);
    b_.reset();
    b->CommitFolder();
}

void FolderTransaction::Rollback() noexcept {
    if (!b_) return;
    const std::shared_ptr<detail::Backend> b = std::move(b_);
    b_.reset();
    b->RollbackFolder();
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
