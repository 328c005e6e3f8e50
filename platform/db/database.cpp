// Logical database files: the cache of connections and the choice of the
// backend, transactions and UPDATE/DELETE texts. Counters and look-ups are
// in database_contatori.cpp.
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "platform/db/db.h"
#include "platform/db/custodia.h"
#include "platform/db/scritture_contate.h"
#include "platform/db/detail.h"
#include "platform/db/integrita.h"
#include "platform/db/schema.h"
#include "platform/db/ricostruzione.h"
#include "platform/db/pg_backend.h"
#include "platform/db/server.h"
#include "platform/files/current_folder.h"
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

std::string CurrentFolder() { return files::CurrentFolder(); }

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

std::shared_ptr<Connection> Open(std::string_view fileName) {
    const std::string key = detail::Fold(fileName);
    const std::string folder = CurrentFolder();
    auto it = Cache().find(key);
    if (it != Cache().end() && it->second.folder == folder) return it->second.c;
    auto c = BackendOf(folder)->Open(fileName);
    Cache()[key] = Cached{folder, c};
    return c;
}

// The connection this process holds to the file of the current folder,
// where statements cost no round trip: the file is there as far as its
// reader goes, and its tables are known without a look at the folder.
std::shared_ptr<Connection> HeldLocally(std::string_view fileName) {
    const auto it = Cache().find(detail::Fold(fileName));
    if (it == Cache().end() || it->second.c->RoundTrips() || it->second.folder != CurrentFolder()) return nullptr;
    return it->second.c;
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

// A write by text touches the guarded rows (custodia.h) when the number is
// among its values; a SET of another column is a value written, no row picked.
void CustodiaScrittura(const detail::Translation& tr, const Params& params) {
    if (!tr.table) return;
    const std::string* colonna = detail::ColonnaCustoditaDi(tr.table->name);
    if (!colonna) return;
    int n = 1;
    for (const Value& v : params) {
        const auto stored = std::find_if(tr.stored.begin(), tr.stored.end(), [&](const auto& s) { return s.param == n; });
        ++n;
        if (stored != tr.stored.end() && !text::EqualsNoCase(stored->field, *colonna)) continue;
        if (detail::ValoreCustodito(v)) return detail::ControllaCustodia(tr.table->name);
    }
}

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
    CustodiaScrittura(tr, params);
    return tr;
}

void Lega(Cursor& st, const detail::Translation& tr, const Params& params) {
    int n = 1;
    for (const Value& v : params) {
        const auto stored = std::find_if(tr.stored.begin(), tr.stored.end(), [&](const auto& s) { return s.param == n; });
        if (tr.bindStored && stored != tr.stored.end()) st.BindStored(n, detail::ConvertForField(v, stored->type, stored->field), stored->type);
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

namespace {
int& ScritturaDaFallire() {
    static int n = 0;
    return n;
}
int& Contate() {
    static int n = 0;
    return n;
}
}  // namespace

void FallisciAllaScrittura(int n) {
    ScritturaDaFallire() = n;
    Contate() = 0;
}

int ScrittureContate() { return Contate(); }

void detail::ContaScrittura() {
    ++Contate();
    if (ScritturaDaFallire() <= 0 || Contate() != ScritturaDaFallire()) return;
    ScritturaDaFallire() = 0;
    throw Error(3035, "Scrittura " + std::to_string(Contate()) + " rifiutata.");
}

long long Database::Execute(std::string_view sql, const Params& params) {
    Connection& c = C();
    detail::ContaScrittura();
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
    for (size_t i = 0; i < scritture.size(); ++i) detail::ContaScrittura();
    std::vector<Connection*> file;
    for (const DaEseguire& d : scritture) file.push_back(&d.db.C());
    std::vector<detail::Statement*> preparate;
    Accoda(scritture, file, 0, preparate, cambiate);
    return cambiate;
}

bool IsKnownTable(std::string_view file, std::string_view table) {
    if (const auto held = HeldLocally(file)) return held->FindTable("main", table) != nullptr;
    if (!FileExists(file)) {
        for (const Table* t : DeclaredTables(file))
            if (text::EqualsNoCase(t->name, table)) return true;
        return false;
    }
    return Open(file)->FindTable("main", table) != nullptr;
}

bool IsKnownField(std::string_view file, std::string_view table, std::string_view field) {
    if (const auto held = HeldLocally(file)) {
        const detail::TableInfo* t = held->FindTable("main", table);
        return t && t->Find(field) >= 0;
    }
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

}  // namespace db
