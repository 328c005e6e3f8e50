// A statement of the server backend: run, described before it runs, and
// its columns traced to the tables they come from (pg_backend_interno.h).
#include "platform/db/pg_backend_interno.h"

#include "platform/db/pg_attesa.h"
#include "platform/db/pg_errori.h"

namespace db::detail::pgb {
namespace {

Oid OidPerTipo(int kind) {
    switch (kind) {
    case 1: return pg::kOidText;
    case 2: return pg::kOidInt8;
    case 3: return pg::kOidFloat8;
    case 4: return pg::kOidNumeric;
    default: return 0;
    }
}

bool Testo(Oid t) {
    return t == pg::kOidText || t == pg::kOidVarchar || t == pg::kOidUnknown || t == pg::kOidBpchar || t == pg::kOidName;
}

}  // namespace

bool PgStatement::Step() {
    if (!eseguito_ && chiave_ != 0) {
        // The counter's lock first, in a statement of its own: the drawing
        // statement then sees what the last holder committed.
        Sessione& s = c_->B().S();
        const bool propria = !s.InTransazione();
        if (propria) s.Begin();
        try {
            s.AdvisoryXactLock(chiave_);
            eseguito_ = true;
            const bool riga = cmd_.Step();
            if (propria) c_->B().Conferma();
            return riga;
        } catch (...) {
            if (propria) c_->B().Annulla();
            throw;
        }
    }
    eseguito_ = true;
    const bool riga = cmd_.Step();
    if (scrive_ && sql_.find("pg_temp.") == std::string::npos) AnnotaScrittura(*c_);
    return riga;
}

void PgStatement::Eseguita() {
    eseguito_ = true;
    if (scrive_ && sql_.find("pg_temp.") == std::string::npos) AnnotaScrittura(*c_);
}

const PGresult* PgStatement::Descrizione() {
    if (desc_) return desc_;
    std::vector<Oid> tipi;
    for (int k : kinds_) tipi.push_back(OidPerTipo(k));
    desc_ = c_->B().S().Descrivi(sql_, tipi);
    return desc_;
}

const Origine* PgStatement::OrigineDi(Oid tabella) {
    if (tabella == 0) return nullptr;
    if (const Origine* o = c_->B().OrigineDi(tabella)) return o;
    // A table not described yet (another file's): its schema's catalog.
    Cursor st = c_->Prepare("SELECT n.nspname = 'pg_temp' OR n.oid = pg_my_temp_schema(), n.nspname, c.relname "
                            "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = $1");
    st.BindInt(1, tabella);
    if (!st.Step()) return nullptr;
    const bool temp = st.Int(0) != 0;
    const std::string schema = st.Raw(1).s, nome = text::FromUtf8(std::string(st.Raw(2).s));
    st.Reset();
    const std::string chiave = temp ? std::string(kTemp) : (schema == c_->MioSchema() ? std::string("main") : schema);
    if (!c_->FindTable(chiave, nome)) return nullptr;
    if (const Origine* o = c_->B().OrigineDi(tabella)) return o;
    // Known by its name but not by this identity: the file was made anew
    // since its tables were read (a copy that replaced it on the server).
    // Without reading them again its amounts would read as the integers
    // they are stored as, and its fields as no table's.
    c_->RileggiTabelle(chiave);
    c_->FindTable(chiave, nome);
    return c_->B().OrigineDi(tabella);
}

FieldType PgStatement::ColumnType(int col) {
    const Oid tabella = eseguito_ ? cmd_.ColumnTable(col) : PQftable(Descrizione(), col);
    const int n = eseguito_ ? cmd_.ColumnTableColumn(col) : PQftablecol(Descrizione(), col);
    if (const Origine* o = OrigineDi(tabella)) {
        auto it = o->colonne.find(n);
        if (it != o->colonne.end()) return it->second.second;
    }
    // An expression: the kind its value has, as SQLite's would read it.
    const Oid t = eseguito_ ? cmd_.ColumnOid(col) : PQftype(Descrizione(), col);
    if (Intero(t)) return Long;
    if (Reale(t)) return Double;
    if (Testo(t)) return Memo;
    return {};
}

bool PgStatement::ColumnOrigin(int col, std::string& table, std::string& field) {
    const Oid tabella = eseguito_ ? cmd_.ColumnTable(col) : PQftable(Descrizione(), col);
    const int n = eseguito_ ? cmd_.ColumnTableColumn(col) : PQftablecol(Descrizione(), col);
    const Origine* o = OrigineDi(tabella);
    if (!o) return false;
    auto it = o->colonne.find(n);
    if (it == o->colonne.end()) return false;
    table = o->tabella;
    field = it->second.first;
    return true;
}

}  // namespace db::detail::pgb
