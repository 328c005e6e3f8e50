// What every connection keeps whatever the engine: the statement cache and
// the table descriptions.
#include <algorithm>

#include "platform/db/detail.h"
#include "platform/text/text.h"

namespace db::detail {

// Gives the position of the first column matching with letter case ignored, or -1, so callers test
// for a negative before indexing.
int TableInfo::Find(std::string_view field) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (text::EqualsNoCase(columns[i].name, field)) return static_cast<int>(i);
    return -1;
}

// ---- Cursor ------------------------------------------------------------------------------

Cursor::Cursor(Connection& c, Statement* s, std::unique_ptr<Statement> owned)
    : c_(&c), s_(s), owned_(std::move(owned)) {
    // Counts the live cursors. A cursor only points at a cached statement, so Prepare and
    // ForgetStatementsUsing drop or replace none until the count is back to 0.
    ++c_->held;
}

Cursor::~Cursor() {
    --c_->held;
    // A cached statement outlives the cursor and is cleared for its next use; an owned one is
    // destroyed with the cursor.
    if (!owned_) s_->Clear();
}

// ---- Connection ----------------------------------------------------------------------------

Connection::Connection(std::string n, const Dialect& dialect) : name(std::move(n)), dialect_(&dialect) {}

Connection::~Connection() = default;

// Does not look at `held` itself: the caller must know that no cursor is live, as Prepare checks
// before calling it.
void Connection::ForgetStatements() { stmts_.clear(); }

namespace {

ParamKinds Joined(std::initializer_list<const ParamKinds*> kinds) {
    ParamKinds all;
    for (const ParamKinds* k : kinds)
        if (k) all.insert(all.end(), k->begin(), k->end());
    return all;
}

}  // namespace

Cursor Connection::Prepare(const std::string& sql, std::initializer_list<const ParamKinds*> kinds, bool ricorda) {
    const bool told = std::any_of(kinds.begin(), kinds.end(), [](const ParamKinds* k) { return k && !k->empty(); });
    auto it = stmts_.find(sql);
    if (it == stmts_.end()) {
        // With 2001 texts stored, the next new one empties the cache first; while a cursor is live
        // the cache grows on instead.
        if (stmts_.size() > 2000 && held == 0) ForgetStatements();  // texts built from data can pile up
        if (sources.size() > 500) sources.clear();
        // Compile runs before the entry is added, so a text that fails to compile leaves nothing
        // behind.
        it = stmts_.emplace(sql, Compiled{Compile(sql, true, Joined(kinds)), told}).first;
        if (ricorda) AnnotaIstruzione(*this, sql);
    } else if (told && !it->second.kinds && held == 0) {
        // Compiled from its text alone (the remembered statements): an engine
        // that types parameters when it compiles gets their kinds now.
        it->second.st = Compile(sql, true, Joined(kinds));
        // Set only once Compile has succeeded: after a failure the old statement stays and a later
        // call tries again.
        it->second.kinds = true;
    }
    return Cursor(*this, it->second.st.get(), nullptr);
}

// The statement stays outside the cache. ExecuteTogether relies on this when one text comes twice
// on a connection: two cursors from Prepare would share a single statement and its bound values.
Cursor Connection::PrepareOnce(const std::string& sql, std::initializer_list<const ParamKinds*> kinds) {
    std::unique_ptr<Statement> st = Compile(sql, false, Joined(kinds));
    Statement* s = st.get();
    return Cursor(*this, s, std::move(st));
}

void Connection::ForgetStatementsUsing(std::string_view text) {
    if (held > 0) return;
    for (auto it = stmts_.begin(); it != stmts_.end();) {
        if (it->first.find(text) != std::string::npos) it = stmts_.erase(it);
        else ++it;
    }
}

const TableInfo* Connection::FindTable(const std::string& schema, std::string_view table) {
    // The table name is folded, the schema is not; the line break keeps the two parts from running
    // together.
    const std::string key = schema + '\n' + Fold(table);
    auto it = tables_.find(key);
    if (it != tables_.end()) return it->second.get();
    std::string canonical;
    for (const std::string& t : TableNames(schema))
        if (text::EqualsNoCase(t, table)) canonical = t;
    // Absence is not remembered, so a table created later is found at the next call.
    if (canonical.empty()) return nullptr;
    auto info = std::make_unique<TableInfo>();
    info->schema = schema;
    info->name = canonical;
    info->sqlName = QualifiedName(schema, canonical);
    LoadColumns(*info);
    AnnotaTabella(*this, schema, canonical);
    return tables_.emplace(key, std::move(info)).first->second.get();
}

void Connection::ForgetTable(const std::string& schema, std::string_view table) {
    tables_.erase(schema + '\n' + Fold(table));
}

void Connection::ReloadTables(const std::string& schema) {
    // Reloaded in place, so pointers already given out by FindTable stay valid.
    for (auto& [key, info] : tables_)
        if (info->schema == schema) LoadColumns(*info);
}

}  // namespace db::detail
