// A file's connection on the server backend: its schema and the other
// files' schemas its texts name, its tables as the server's catalog has
// them, and the texts it compiles (pg_backend_interno.h).
#include "platform/db/pg_backend_interno.h"

#include <cstdlib>

#include "platform/db/pg_errori.h"
#include "platform/text/text.h"

namespace db::detail::pgb {

std::string PgConnection::SchemaFor(std::string_view fileName) {
    const std::string schema = pg::NomeSchema(b_->Prefisso(), fileName);
    if (schema == schema_) return "main";
    if (!pronti_.count(schema)) {
        b_->Assicura(fileName);
        pronti_[schema] = BaseName(fileName);
    }
    return schema;
}

std::vector<std::string> PgConnection::TableNames(const std::string& schema) {
    if (schema == kTemp) {
        std::vector<std::string> out;
        Cursor st = Prepare("SELECT c.relname FROM pg_class c WHERE c.relnamespace = pg_my_temp_schema() "
                            "AND c.relkind = 'r' ORDER BY c.oid");
        while (st.Step()) out.push_back(text::FromUtf8(std::string(st.Raw(0).s)));
        return out;
    }
    return pg::NomiTabelle(b_->Conn(), Vero(schema));
}

std::optional<Connection::MissingRight> PgConnection::LackedRight(const std::vector<std::string>& tables, bool write) {
    // One question to the server for the whole file: each right the user of
    // the connection lacks on its tables (reading them, adding rows,
    // changing and deleting them: one taken on any table fails every road
    // that reads or writes it), and on the sequences that number their rows
    // by a column's default (an identity column's own needs none); before
    // them, the rights that every table's reading passes through: the
    // schemas of the file and of the library (a table's own rights do not
    // open its schema), and the database's temporary tables, which every
    // grouped reading fills.
    const pg::Risultato r = pg::Esegui(
        b_->Conn(),
        "SELECT current_database(), 'TEMPORARY', 'database', 0 "
        "WHERE NOT has_database_privilege(current_database(), 'TEMPORARY') "
        "UNION ALL "
        "SELECT n.nspname, 'USAGE', 'schema', 1 FROM pg_namespace n "
        "WHERE n.nspname IN ($1, 'jet') AND NOT has_schema_privilege(n.oid, 'USAGE') "
        "UNION ALL "
        "SELECT c.relname, d.diritto, 'tabella', 1 + d.ordine FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "CROSS JOIN unnest(string_to_array($2, ',')) WITH ORDINALITY AS d(diritto, ordine) "
        "WHERE n.nspname = $1 AND c.relkind IN ('r', 'p') AND NOT has_table_privilege(c.oid, d.diritto) "
        "UNION ALL "
        "SELECT t.relname, 'USAGE', 'sequenza', 6 FROM pg_class s JOIN pg_depend p ON p.objid = s.oid AND p.deptype = 'a' "
        "JOIN pg_class t ON t.oid = p.refobjid JOIN pg_namespace n ON n.oid = t.relnamespace "
        "WHERE $3::boolean AND n.nspname = $1 "
        "AND CASE WHEN s.relkind = 'S' THEN NOT has_sequence_privilege(s.oid, 'USAGE') ELSE false END "
        "ORDER BY 4, 1",
        {schema_, std::string(write ? "SELECT,INSERT,UPDATE,DELETE" : "SELECT"), std::string(write ? "true" : "false")});
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const std::string su = PQgetvalue(r.get(), i, 2);
        const std::string nome = text::FromUtf8(PQgetvalue(r.get(), i, 0));
        if (su == "database") return MissingRight{nome, PQgetvalue(r.get(), i, 1), On::Database};
        if (su == "schema") return MissingRight{nome, PQgetvalue(r.get(), i, 1), On::Schema};
    }
    for (const std::string& t : tables)
        for (int i = 0; i < PQntuples(r.get()); ++i)
            if (text::EqualsNoCase(text::FromUtf8(PQgetvalue(r.get(), i, 0)), t))
                return MissingRight{t, PQgetvalue(r.get(), i, 1),
                                    std::string_view(PQgetvalue(r.get(), i, 2)) == "sequenza" ? On::Sequence : On::Table};
    return std::nullopt;
}

void PgConnection::EnsureSchema(const std::string& schema, std::string_view fileName) {
    b_->Assicura(fileName);
    tabelle_.erase(Vero(schema));
    ReloadTables(schema);
    generation++;
}

void PgConnection::Begin(int) {
    Sessione& s = b_->S();
    const bool esterna = !s.InTransazione();
    s.Begin();
    if (!esterna) return;
    try {
        // With the server's id of the transaction, which a COMMIT whose
        // answer is lost asks after (PgBackend::CommitFolder).
        b_->NotaTransazione(s.AdvisoryXactLockConId(pg::ChiaveSchema(schema_)));
    } catch (...) {
        b_->Annulla();
        throw;
    }
}

void PgConnection::LetGo(const std::string& identity) {
    if (!pronti_.erase(identity)) return;
    tabelle_.erase(identity);
    sources.clear();
    statements.clear();
}

std::unique_ptr<Statement> PgConnection::Compile(const std::string& sql, bool, const ParamKinds& kinds) {
    long long chiave = 0;
    const size_t marca = sql.find(kMarcaContatore);
    if (marca != std::string::npos) chiave = std::atoll(sql.c_str() + marca + kMarcaContatore.size());
    Comando cmd = b_->S().Prepara(sql, pg::TipiParam(kinds));
    // A text compiled ahead of its use is prepared on the server too:
    // otherwise its first run would still pay the server's parsing and planning.
    if (PreparazioneAnticipata()) b_->S().PreparaOra(cmd);
    return std::make_unique<PgStatement>(*this, std::move(cmd), sql, kinds, chiave);
}

void PgConnection::LoadColumns(TableInfo& info) {
    info.columns.clear();
    info.rowid = "\"_rowid\"";
    const std::string schema = Vero(info.schema);
    if (info.schema == kTemp) return LoadTemp(info);
    auto it = tabelle_.find(schema);
    const auto trova = [&]() -> const pg::TabellaPg* {
        for (const pg::TabellaPg& t : it->second)
            if (text::EqualsNoCase(t.nome, info.name)) return &t;
        return nullptr;
    };
    if (it == tabelle_.end() || !trova()) {
        it = tabelle_.insert_or_assign(schema, pg::Tabelle(b_->Conn(), schema)).first;
        for (const pg::TabellaPg& t : it->second) {
            Origine o{t.nome, {}};
            for (const pg::ColonnaPg& c : t.colonne) o.colonne[c.attnum] = {c.nome, c.tipo};
            b_->Annota(t.oid, std::move(o));
        }
    }
    const pg::TabellaPg* t = trova();
    if (!t) return;
    if (!t->riga.empty() && t->riga != "_rowid") info.rowid = "(" + QuoteIdent(t->riga) + ")";
    for (const pg::ColonnaPg& c : t->colonne) {
        ColumnInfo col;
        col.name = c.nome;
        col.type = c.tipo;
        col.notNull = c.notNull;
        col.pk = c.chiave;
        info.columns.push_back(std::move(col));
    }
}

void PgConnection::LoadTemp(TableInfo& info) {
    Cursor st = Prepare(
        "SELECT c.oid, a.attname, t.typname, a.attnum FROM pg_class c "
        "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "JOIN pg_type t ON t.oid = a.atttypid "
        "WHERE c.relnamespace = pg_my_temp_schema() AND c.relname = $1 ORDER BY a.attnum",
        {});
    st.BindText(1, text::ToUtf8(info.name));
    Origine o{info.name, {}};
    Oid oid = 0;
    while (st.Step()) {
        oid = static_cast<Oid>(st.Int(0));
        const std::string nome = text::FromUtf8(std::string(st.Raw(1).s));
        if (nome == "_rowid") continue;
        const std::string tipo = st.Raw(2).s;
        ColumnInfo c;
        c.name = nome;
        // The copy of an expression's value is of a base type: no Jet type.
        c.type = tipo == "numeric" ? FieldType{} : TypeFromStoredName(tipo);
        o.colonne[static_cast<int>(st.Int(3))] = {c.name, c.type};
        info.columns.push_back(std::move(c));
    }
    if (oid) b_->Annota(oid, std::move(o));
}

std::string PgContesto::Schema(std::string_view file) {
    if (file.empty()) return c_->MioSchema();
    return c_->Vero(c_->SchemaFor(file));
}

const TableInfo* PgContesto::Tabella(std::string_view file, std::string_view table) {
    return c_->FindTable(file.empty() ? std::string("main") : c_->SchemaFor(file), table);
}

std::string PgContesto::NomeFile(std::string_view file) {
    return file.empty() ? c_->name : BaseName(file);
}

}  // namespace db::detail::pgb

namespace db::detail {

ContestoPg* ContestoServer(Connection& c) {
    auto* pc = dynamic_cast<pgb::PgConnection*>(&c);
    return pc ? &pc->Contesto() : nullptr;
}

}  // namespace db::detail
