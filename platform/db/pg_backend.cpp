// The server backend: each logical file is a schema of the server's
// database, every connection of the process works through the one session.
#include "platform/db/pg_backend.h"

#include <libpq-fe.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "platform/db/db.h"
#include "platform/db/detail.h"
#include "platform/db/jetsql_pg.h"
#include "platform/db/pg_attesa.h"
#include "platform/db/pg_blocchi.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/pg_errori.h"
#include "platform/db/pg_libreria.h"
#include "platform/db/pg_sessione.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace db::detail {
namespace {

using pg::Comando;
using pg::Grezzo;
using pg::Sessione;

// The schema the snapshot tables live in: the session's own temporary one.
constexpr const char* kTemp = "pg_temp";

// A comment in a text marks the advisory lock it must run under (the
// counters drawn as max + 1): the key, in decimal.
constexpr std::string_view kMarcaContatore = "/*contatore ";

Oid OidPerTipo(int kind) {
    switch (kind) {
    case 1: return pg::kOidText;
    case 2: return pg::kOidInt8;
    case 3: return pg::kOidFloat8;
    case 4: return pg::kOidNumeric;
    default: return 0;
    }
}

bool Intero(Oid t) { return t == pg::kOidInt2 || t == pg::kOidInt4 || t == pg::kOidInt8 || t == pg::kOidOid || t == pg::kOidBool; }
bool Reale(Oid t) { return t == pg::kOidFloat4 || t == pg::kOidFloat8; }
// The spellings of a row id: "_rowid", or a Counter key in parentheses
// ("(\"Codice\")", the same column to the server), told apart from the
// column as a text orders by it, which may hold Nulls elsewhere.
bool RigaId(std::string_view e) {
    if (e == "\"_rowid\"") return true;
    return e.size() > 4 && e.substr(0, 2) == "(\"" && e.substr(e.size() - 2) == "\")" &&
           e.find('"', 2) == e.size() - 2;
}

bool Testo(Oid t) {
    return t == pg::kOidText || t == pg::kOidVarchar || t == pg::kOidUnknown || t == pg::kOidBpchar || t == pg::kOidName;
}

// What the tables of the server look like to the statements' column
// descriptions: a table's name and its columns by the server's number.
struct Origine {
    std::string tabella;
    std::unordered_map<int, std::pair<std::string, FieldType>> colonne;
};

class PgBackend;
class PgConnection;

class PgStatement final : public Statement {
public:
    PgStatement(PgConnection& c, Comando cmd, std::string sql, ParamKinds kinds, long long chiave)
        : c_(&c), cmd_(std::move(cmd)), sql_(std::move(sql)), kinds_(std::move(kinds)), chiave_(chiave) {
        const size_t b = sql_.find_first_not_of(" (");
        const std::string_view inizio = std::string_view(sql_).substr(b == std::string::npos ? sql_.size() : b, 6);
        scrive_ = inizio == "INSERT" || inizio == "UPDATE" || inizio == "DELETE";
    }
    ~PgStatement() override {
        if (desc_) PQclear(desc_);
    }

    void Bind(int i, const Value& v) override { cmd_.Bind(i, v); }
    void BindStored(int i, const Value& v, FieldType type) override { cmd_.BindStored(i, v, type); }
    void Bind(int i, const SqlVal& v) override {
        if (v.native != 0) return cmd_.BindRaw(i, Grezzo{v.native, v.type == SqlType::Null, v.s});
        switch (v.type) {
        case SqlType::Null: cmd_.BindNull(i); break;
        case SqlType::Integer: cmd_.BindInt(i, v.i); break;
        case SqlType::Float: cmd_.Bind(i, Value(v.d)); break;
        case SqlType::Text: cmd_.BindText(i, v.s); break;
        case SqlType::Blob: {
            static const char* hex = "0123456789abcdef";
            std::string t = "\\x";
            for (unsigned char ch : v.s) t += hex[ch >> 4], t += hex[ch & 15];
            cmd_.BindRaw(i, Grezzo{pg::kOidBytea, false, t});
            break;
        }
        }
    }
    void BindInt(int i, long long v) override { cmd_.BindInt(i, v); }
    void BindText(int i, std::string_view utf8) override { cmd_.BindText(i, utf8); }
    void BindIds(int i, const std::vector<long long>& ids) override { cmd_.BindIds(i, ids); }

    bool Step() override;
    void Reset() override {
        cmd_.Reset();
        eseguito_ = false;
    }
    void Clear() override { Reset(); }

    int Columns() override {
        if (eseguito_) return cmd_.Columns();
        return PQnfields(Descrizione());
    }
    std::string ColumnName(int col) override {
        return text::FromUtf8(eseguito_ ? cmd_.ColumnName(col) : PQfname(Descrizione(), col));
    }
    FieldType ColumnType(int col) override;
    bool ColumnOrigin(int col, std::string& table, std::string& field) override;
    Value Read(int col, FieldType type) override { return cmd_.Read(col, type); }
    SqlVal Raw(int col) override {
        const Grezzo g = cmd_.Raw(col);
        SqlVal v;
        v.native = g.tipo;
        v.s = g.testo;
        if (g.null) v.type = SqlType::Null;
        else if (Intero(g.tipo)) v.type = SqlType::Integer, v.i = cmd_.Int(col);
        else if (Reale(g.tipo)) v.type = SqlType::Float, v.d = cmd_.Real(col);
        else if (g.tipo == pg::kOidBytea) v.type = SqlType::Blob;
        else v.type = SqlType::Text;
        return v;
    }
    long long Int(int col) override { return cmd_.IsNull(col) ? 0 : cmd_.Int(col); }
    long long Changes() override { return cmd_.Changes(); }
    long long InsertedId() override { return cmd_.Rows() > 0 && !cmd_.IsNull(0) ? cmd_.Int(0) : 0; }

private:
    // The statement's columns before it runs: described by the server.
    const PGresult* Descrizione();
    const Origine* OrigineDi(Oid tabella);
    PgConnection* c_;
    Comando cmd_;
    std::string sql_;
    ParamKinds kinds_;
    long long chiave_;  // the advisory lock the statement runs under; 0: none
    bool eseguito_ = false;
    bool scrive_ = false;  // a write to a file's table (noted for the remembered statements)
    PGresult* desc_ = nullptr;
};

class PgDialect final : public Dialect {
public:
    std::string Param(long n) const override { return "$" + std::to_string(n); }
    std::string IdIn(const std::string& rowId, long n) const override {
        return rowId + " = ANY(" + Param(n) + "::int8[])";
    }
    std::string NullSafeEq(const std::string& a, const std::string& b) const override {
        return a + " IS NOT DISTINCT FROM " + b;
    }
    // The server puts Nulls last ascending: SQLite's order asks for them
    // first (the indexes are made so). A row id is never Null, and said
    // plainly its primary key serves.
    std::string OrderTerm(const std::string& expr, bool desc) const override {
        if (RigaId(expr)) return desc ? expr + " DESC" : expr;
        return desc ? expr + " DESC NULLS LAST" : expr + " NULLS FIRST";
    }
    std::string Limit(const std::string& count) const override { return " LIMIT " + count; }
    std::string AllColumns(const TableInfo& t) const override {
        std::string list;
        for (const ColumnInfo& c : t.columns) list += (list.empty() ? "" : ", ") + QuoteIdent(c.name);
        return list.empty() ? "*" : list;
    }
    std::string Unindexed(const std::string& cond) const override { return "((" + cond + ") IS TRUE)"; }
    std::string Returning(const std::string& rowId) const override { return " RETURNING " + rowId; }
    // Several writers: the statement runs after the table's counter lock is
    // taken (see the mark), held to the end of its transaction, so no two
    // draw the same value.
    std::string NextCounter(const std::string& column, const TableInfo& t) const override {
        const long long chiave = pg::ChiaveSchema(t.sqlName + "." + column);
        return std::string(kMarcaContatore) + std::to_string(chiave) + "*/(SELECT coalesce(max(" + column + "), 0) + 1 FROM " +
               t.sqlName + ")";
    }
    // The row is locked as it is picked: a writer that finds it locked waits,
    // then works on the row as the other left it.
    std::string FirstRowToChange(const TableInfo& t, const std::string& where) const override {
        return "(SELECT " + t.rowid + " FROM " + t.sqlName + " WHERE " + where + " ORDER BY " + t.rowid +
               " LIMIT 1 FOR UPDATE)";
    }
    std::string TempSchema() const override { return kTemp; }
    std::string TempTable(const std::string& name) const override { return std::string(kTemp) + ".\"" + name + "\""; }
    std::string TempColumn(const std::string& name1252, FieldType type) const override {
        if (type.kind == Kind::Unknown) return QuoteIdent(name1252) + " numeric";
        return QuoteIdent(name1252) + " jet." + QuoteIdentUtf8(StoredTypeName(type));
    }
    // The row id comes last, so that INSERT ... SELECT fills the columns in order.
    std::string CreateTemp(const std::string& name, const std::string& columns) const override {
        std::string domini;
        for (size_t p = columns.find("jet.\"TEXT("); p != std::string::npos; p = columns.find("jet.\"TEXT(", p + 1)) {
            const size_t fine = columns.find('"', p + 5);
            const std::string d = columns.substr(p, fine + 1 - p);  // jet."TEXT(n)", made on demand as for a file
            // Two workstations making it at once: the second finds it made.
            domini += "DO $$BEGIN IF to_regtype('" + d + "') IS NULL THEN CREATE DOMAIN " + d +
                      " AS text; END IF; EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END$$; ";
        }
        return domini + "CREATE TEMP TABLE \"" + name + "\" (" + columns +
               (columns.empty() ? "" : ", ") + "\"_rowid\" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY)";
    }
};

const Dialect& Pg() {
    static const PgDialect d;
    return d;
}

// Snapshot tables are named per connection object ("rs_N"); the session's
// temporary schema is shared by every connection of the process, and by
// those made again after CloseAll, so each starts its numbers apart.
int PrimoTemp() {
    static std::atomic<int> base{0};
    return ++base * 100000;
}

class PgContesto final : public ContestoPg {
public:
    explicit PgContesto(PgConnection& c) : c_(&c) {}
    std::string Schema(std::string_view file) override;
    const TableInfo* Tabella(std::string_view file, std::string_view table) override;
    std::string NomeFile(std::string_view file) override;

private:
    PgConnection* c_;
};

class PgBackend final : public Backend, public std::enable_shared_from_this<PgBackend> {
public:
    explicit PgBackend(ImpostazioneServer s) : impostazione_(std::move(s)) {}

    std::shared_ptr<Connection> Open(std::string_view fileName) override;
    // A file once seen stays known for the process: files are made far more
    // often than taken away, and one another workstation deleted is made
    // again from its declarations when opened, as SQLite makes a missing
    // file. An absent file is asked each time: another workstation may make
    // it at any moment.
    bool Exists(std::string_view fileName) override {
        std::string schema = pg::NomeSchema(impostazione_.prefisso, fileName);
        if (esistenti_.count(schema)) return true;
        if (!pg::EsisteFile(Conn(), impostazione_.prefisso, fileName)) return false;
        Conosci(std::move(schema));
        return true;
    }
    std::vector<std::string> List(std::string_view pattern) override {
        return pg::ElencoFile(Conn(), impostazione_.prefisso, pattern);
    }
    void Copy(std::string_view from, std::string_view to) override {
        PGconn* c = Conn();
        const std::string dest = pg::NomeSchema(impostazione_.prefisso, to);
        if (dest == pg::NomeSchema(impostazione_.prefisso, from)) return;
        esistenti_.erase(dest);
        ForgetFile(dest);
        pg::CopiaFile(c, impostazione_.prefisso, from, to);
        // A copy rolled back takes the file back, as one made by opening it.
        if (S().InTransazione()) provvisori_.emplace_back(dest, S().Livello());
    }
    void Delete(std::string_view fileName) override {
        PGconn* c = Conn();
        const std::string schema = pg::NomeSchema(impostazione_.prefisso, fileName);
        esistenti_.erase(schema);
        ForgetFile(schema);
        pg::CancellaFile(c, impostazione_.prefisso, fileName);
    }
    bool AtomicAcrossFiles() const override { return true; }
    void Prepara() override { Conn(); }
    bool BeginFolder() override {
        S().Begin();
        // The change's work, held until the server ends it (commit, rollback, or a
        // process that died): the next holder of the booking lock waits for it.
        try {
            idCartella_ = S().AdvisoryXactLockConId(pg::ChiaveLavoro(Prefisso(), "RIViziv.lck"));
        } catch (...) {
            idCartella_.clear();
            Annulla();
            throw;
        }
        return true;
    }
    // A commit whose answer never came (the connection lost on the way) may
    // have been done all the same: the server is asked what became of the
    // transaction, so that what the user is told is what is stored.
    void CommitFolder() override {
        const std::string id = std::move(idCartella_);
        idCartella_.clear();
        try {
            Conferma();
        } catch (const Error& e) {
            if (e.Number() != pg::kErroreServer || id.empty()) throw;
            const std::string esito = EsitoTransazione(id);
            if (esito == "committed") return;
            if (esito == "aborted" || esito.empty()) throw;
            throw Error(kEsitoIgnoto, e.Description() +
                                          "\r\nNon è stato possibile sapere dal server se la modifica è stata "
                                          "registrata: controllare i dati prima di ripeterla.");
        }
    }
    // The server ends a transaction whose session is gone as soon as it
    // notices (at once for a closed socket, within the keepalives' half
    // minute for a silent network); until then it is still in progress.
    std::string EsitoTransazione(const std::string& id) {
        const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        while (std::chrono::steady_clock::now() < fine) {
            std::string esito;
            try {
                esito = S().StatoTransazione(id);
            } catch (const Error&) {
                esito = "?";  // the server is not reachable yet
            }
            if (esito == "committed" || esito == "aborted" || esito.empty()) return esito;
            ::usleep(100000);
        }
        return "?";
    }
    void RollbackFolder() noexcept override {
        idCartella_.clear();
        Annulla();
    }

    // One session per server for the process, whatever the prefix: the
    // schema names in the texts tell the folders apart.
    Sessione& S() {
        if (!sessione_) sessione_ = Sessione::Apri(ImpostazioneServer{impostazione_.connessione, ""});
        return *sessione_;
    }
    // The raw connection, with the library and the catalog in place.
    PGconn* Conn() {
        PGconn* c = S().Connessione();
        if (!copiati_) {
            VerificaCopiati(c);
            copiati_ = true;
        }
        // Held by the session while it lives: the copy tool counts the
        // workstations of the folder by it.
        S().TieniPresenza(pg::kClassePresenza, pg::ChiavePresenza(impostazione_.prefisso));
        if (!pronto_ || pronto_ != c) {
            pg::InstallaLibreria(c);
            pg::PreparaCatalogo(c);
            pronto_ = c;
        }
        return c;
    }
    const std::string& Prefisso() const { return impostazione_.prefisso; }

    // A file brought up to its declarations. Made inside a transaction, it
    // is only there once the transaction is: a rollback takes it back.
    void Assicura(std::string_view fileName) {
        PGconn* c = Conn();
        pg::AssicuraFile(c, impostazione_.prefisso, fileName);
        std::string schema = pg::NomeSchema(impostazione_.prefisso, fileName);
        if (S().InTransazione()) provvisori_.emplace_back(schema, S().Livello());
        Conosci(std::move(schema));
    }
    // The end of the innermost transaction level.
    // A commit that fails ends the transaction all the same, as a rollback.
    void Conferma() {
        Sessione& s = S();
        const int livello = s.Livello();
        try {
            s.Commit();
        } catch (...) {
            if (s.Livello() < livello) Persi(livello);
            throw;
        }
        for (auto& [schema, l] : provvisori_)
            if (l >= livello) l = livello - 1;
        std::erase_if(provvisori_, [](const auto& p) { return p.second <= 0; });
    }
    void Annulla() noexcept {
        Sessione& s = S();
        const int livello = s.Livello();
        s.Rollback();
        Persi(livello);
    }
    // What was made in a level rolled back is gone: the connections to it
    // are let go of, and opened again (made again) when next used.
    void Persi(int livello) noexcept {
        if (livello <= 1) pronto_ = nullptr;  // the library, when installed in it
        std::vector<std::string> persi;
        for (const auto& [schema, l] : provvisori_)
            if (l >= livello) persi.push_back(schema);
        std::erase_if(provvisori_, [&](const auto& p) { return p.second >= livello; });
        for (const std::string& schema : persi) {
            esistenti_.erase(schema);
            try {
                ForgetFile(schema);
            } catch (...) {
            }
        }
    }
    void Annota(Oid tabella, Origine o) { origini_[tabella] = std::move(o); }
    const Origine* OrigineDi(Oid tabella) {
        auto it = origini_.find(tabella);
        return it == origini_.end() ? nullptr : &it->second;
    }

private:
    // The folder's tables are made on the server by the copy tool alone: a
    // folder the server has nothing of is one whose copy failed or never
    // ran, or a prefix mistyped, and working on it would show an empty hotel
    // (and its files made empty would then refuse the copy).
    void VerificaCopiati(PGconn* c) {
        if (pg::PrefissoConFile(c, impostazione_.prefisso)) return;
        const std::string& p = impostazione_.prefisso;
        std::string testo = "Sul server dei dati indicato nel file " + std::string(kFileServer) + " non ci sono archivi " +
                            (p.empty() ? std::string("senza prefisso (la riga 2 del file è vuota)")
                                       : "con il prefisso \"" + p + "\" (riga 2 del file)") +
                            ". Il programma non crea gli archivi sul server: vanno copiati dalla cartella con "
                            "copia-archivi verso-server CARTELLA; se il prefisso è sbagliato, correggerlo nel file.";
        const size_t n = files::List("*.mdb").size();
        if (n > 0)
            testo += "\r\nIn questa cartella ci sono ancora " +
                     (n == 1 ? std::string("un file di archivio (*.mdb)") : std::to_string(n) + " file di archivio (*.mdb)") +
                     ": la copia sul server non è stata fatta o non è finita. Ripeterla con copia-archivi verso-server, "
                     "senza avviare il programma su nessuna postazione prima che finisca bene.";
        throw Error(3051, testo);
    }

    // Known to exist: a file seen inside a transaction may yet be rolled
    // back, which Annulla tells for the files made in it; one merely seen in
    // it was there before and stays.
    void Conosci(std::string schema) { esistenti_.insert(std::move(schema)); }

    ImpostazioneServer impostazione_;
    std::string idCartella_;  // the server's id of the folder transaction open now
    std::unordered_set<std::string> esistenti_;  // schemas of files known to exist
    std::shared_ptr<Sessione> sessione_;
    PGconn* pronto_ = nullptr;
    bool copiati_ = false;  // the server holds the folder's files
    std::vector<std::pair<std::string, int>> provvisori_;  // files made inside a transaction level
    std::unordered_map<Oid, Origine> origini_;
};

class PgConnection final : public Connection {
public:
    // The tables of a schema (as FindTable names it) read again from the
    // server, their descriptions kept where they are.
    void RileggiTabelle(const std::string& schema) {
        tabelle_.erase(Vero(schema));
        ReloadTables(schema);
    }
    // The backend is kept while any of its connections is: handles outlive CloseAll.
    PgConnection(std::shared_ptr<PgBackend> b, std::string name, std::string schema)
        : Connection(std::move(name), Pg()), b_(std::move(b)), schema_(std::move(schema)), contesto_(*this) {
        tempCounter = PrimoTemp();
    }
    ~PgConnection() override { ForgetStatements(); }

    void Exec(const std::string& sql) override { b_->S().Exec(sql); }
    long long TempSessione() override { return b_->S().Generazione(); }
    bool TryExec(const std::string& sql) noexcept override {
        try {
            Exec(sql);
            return true;
        } catch (...) {
            return false;
        }
    }

    std::string SchemaFor(std::string_view fileName) override {
        const std::string schema = pg::NomeSchema(b_->Prefisso(), fileName);
        if (schema == schema_) return "main";
        if (!pronti_.count(schema)) {
            b_->Assicura(fileName);
            pronti_[schema] = BaseName(fileName);
        }
        return schema;
    }
    void EnsureAttached(const std::vector<std::string>&, const std::vector<std::string>*) override {}
    std::string FileOf(const std::string& schema) const override {
        if (schema == "main") return name;
        auto it = pronti_.find(schema);
        return it == pronti_.end() ? schema : it->second;
    }
    std::vector<std::string> TableNames(const std::string& schema) override {
        if (schema == kTemp) {
            std::vector<std::string> out;
            Cursor st = Prepare("SELECT c.relname FROM pg_class c WHERE c.relnamespace = pg_my_temp_schema() "
                                "AND c.relkind = 'r' ORDER BY c.oid");
            while (st.Step()) out.push_back(text::FromUtf8(std::string(st.Raw(0).s)));
            return out;
        }
        return pg::NomiTabelle(b_->Conn(), Vero(schema));
    }
    void EnsureSchema(const std::string& schema, std::string_view fileName) override {
        b_->Assicura(fileName);
        tabelle_.erase(Vero(schema));
        ReloadTables(schema);
        generation++;
    }

    // The transaction that begins the server's takes the file's lock, as
    // BEGIN IMMEDIATE takes the file on SQLite; one nested in a transaction
    // already open (another file's, a FolderTransaction) is a savepoint.
    void Begin(int) override {
        Sessione& s = b_->S();
        const bool esterna = !s.InTransazione();
        s.Begin();
        if (!esterna) return;
        try {
            s.AdvisoryXactLock(pg::ChiaveSchema(schema_));
        } catch (...) {
            b_->Annulla();
            throw;
        }
    }
    void Commit(int) override { b_->Conferma(); }
    void Rollback(int) override { b_->Annulla(); }
    // Each statement is a transaction of its own, and its snapshot the latest:
    // a read transaction around a batch would only cost its BEGIN and COMMIT.
    bool BeginReading() override { return false; }
    void EndReading(bool) override {}

    std::string Identity() const override { return schema_; }
    // Another file copied over or deleted: the texts that name it are
    // translated again, which makes a deleted file anew when it is declared.
    void LetGo(const std::string& identity) override {
        if (!pronti_.erase(identity)) return;
        tabelle_.erase(identity);
        sources.clear();
        statements.clear();
    }
    void WarmUpTable(const TableInfo&) override {}
    void WarmUpWrites() override {}

    // The real schema name of a schema as the layer names it.
    std::string Vero(const std::string& schema) const { return schema == "main" ? schema_ : schema; }
    PgBackend& B() { return *b_; }
    ContestoPg& Contesto() { return contesto_; }
    const std::string& MioSchema() const { return schema_; }

protected:
    std::unique_ptr<Statement> Compile(const std::string& sql, bool, const ParamKinds& kinds) override {
        long long chiave = 0;
        const size_t marca = sql.find(kMarcaContatore);
        if (marca != std::string::npos) chiave = std::atoll(sql.c_str() + marca + kMarcaContatore.size());
        Comando cmd = b_->S().Prepara(sql, pg::TipiParam(kinds));
        // A text compiled ahead of its use is prepared on the server too:
        // otherwise its first run would still pay the server's parsing and planning.
        if (PreparazioneAnticipata()) b_->S().PreparaOra(cmd);
        return std::make_unique<PgStatement>(*this, std::move(cmd), sql, kinds, chiave);
    }
    std::string QualifiedName(const std::string& schema, const std::string& table1252) override {
        return QuoteIdentUtf8(schema == kTemp ? schema : Vero(schema)) + "." + QuoteIdent(table1252);
    }
    void LoadColumns(TableInfo& info) override {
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

private:
    void LoadTemp(TableInfo& info) {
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

    std::shared_ptr<PgBackend> b_;
    std::string schema_;
    PgContesto contesto_;
    std::unordered_map<std::string, std::string> pronti_;  // other files' schemas made ready, with their names
    std::unordered_map<std::string, std::vector<pg::TabellaPg>> tabelle_;  // catalog read per schema
};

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

std::shared_ptr<Connection> PgBackend::Open(std::string_view fileName) {
    Assicura(fileName);
    return std::make_shared<PgConnection>(shared_from_this(), BaseName(fileName), pg::NomeSchema(impostazione_.prefisso, fileName));
}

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

const PGresult* PgStatement::Descrizione() {
    if (desc_) return desc_;
    Sessione& s = c_->B().S();
    PGconn* conn = s.Connessione();
    const bool tx = s.InTransazione();
    std::vector<Oid> tipi;
    for (int k : kinds_) tipi.push_back(OidPerTipo(k));
    const auto semplice = [&](const char* sql) { PQclear(pg::EseguiEntro(conn, sql)); };
    if (tx) semplice("SAVEPOINT ds");
    PGresult* r = pg::PreparaEntro(conn, "", sql_.c_str(), static_cast<int>(tipi.size()), tipi.empty() ? nullptr : tipi.data());
    if (PQresultStatus(r) == PGRES_COMMAND_OK) {
        PQclear(r);
        r = pg::DescriviEntro(conn, "");
    }
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        if (tx) semplice("ROLLBACK TO SAVEPOINT ds; RELEASE SAVEPOINT ds");
        struct Libera {
            PGresult* r;
            ~Libera() { PQclear(r); }
        } libera{r};
        pg::Fallisci(conn, r, sql_);
    }
    if (tx) semplice("RELEASE SAVEPOINT ds");
    desc_ = r;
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

}  // namespace

std::shared_ptr<Backend> MakePgBackend(const ImpostazioneServer& s) { return std::make_shared<PgBackend>(s); }

ContestoPg* ContestoServer(Connection& c) {
    auto* pc = dynamic_cast<PgConnection*>(&c);
    return pc ? &pc->Contesto() : nullptr;
}

}  // namespace db::detail
