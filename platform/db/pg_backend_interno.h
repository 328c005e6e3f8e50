// What the files of the server backend share: the backend and its
// connections, the statements they compile, and how a table's columns are
// known from a statement's result. Private to the data layer.
//
//   pg_backend.cpp     the backend: the session, files, transactions
//   pg_connessione.cpp a file's connection: schemas, tables, compiling
//   pg_istruzione.cpp  a statement: running, describing, its columns' origin
//   pg_dialetto.cpp    the SQL the layer writes for the server
#pragma once

#include <libpq-fe.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/db/detail.h"
#include "platform/db/jetsql_pg.h"
#include "platform/db/pg_backend.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/pg_sessione.h"
#include "platform/text/text.h"

namespace db::detail::pgb {

using pg::Comando;
using pg::Grezzo;
using pg::Sessione;

// The schema the snapshot tables live in: the session's own temporary one.
inline constexpr const char* kTemp = "pg_temp";

// A comment in a text marks the advisory lock it must run under (the
// counters drawn as max + 1): the key, in decimal.
inline constexpr std::string_view kMarcaContatore = "/*contatore ";

inline bool Intero(Oid t) {
    return t == pg::kOidInt2 || t == pg::kOidInt4 || t == pg::kOidInt8 || t == pg::kOidOid || t == pg::kOidBool;
}
inline bool Reale(Oid t) { return t == pg::kOidFloat4 || t == pg::kOidFloat8; }

// The SQL of the server (pg_dialetto.cpp).
const Dialect& Pg();
// The first number of a connection object's snapshot tables.
int PrimoTemp();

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

    // Run with others in one round trip (PgConnection::StepAll): not one
    // that takes a counter's lock first.
    bool Accodabile() const { return chiave_ == 0; }
    Comando& Cmd() { return cmd_; }
    void Eseguita();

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
    bool Exists(std::string_view fileName) override;
    // Within one action of the user the folder's files are read once: the
    // listing and the files found absent hold for the rest of it (what this
    // process makes, copies or deletes meanwhile reads them again).
    std::vector<std::string> List(std::string_view pattern) override;
    void Copy(std::string_view from, std::string_view to) override;
    void Delete(std::string_view fileName) override;
    bool AtomicAcrossFiles() const override { return true; }
    void Prepara() override { Conn(); }
    bool BeginFolder() override;
    // A commit whose answer never came (the connection lost on the way) may
    // have been done all the same: the server is asked what became of the
    // transaction, so that what the user is told is what is stored. The
    // same for the transaction a file's Transaction began (PgConnection).
    void CommitFolder() override;
    // The server's id of the transaction just begun, for CommitFolder.
    void NotaTransazione(std::string id) { idCartella_ = std::move(id); }
    // The server ends a transaction whose session is gone as soon as it
    // notices (at once for a closed socket, within the keepalives' half
    // minute for a silent network); until then it is still in progress.
    std::string EsitoTransazione(const std::string& id);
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
    PGconn* Conn();
    const std::string& Prefisso() const { return impostazione_.prefisso; }

    // A file brought up to its declarations. Made inside a transaction, it
    // is only there once the transaction is: a rollback takes it back.
    void Assicura(std::string_view fileName);
    // The end of the innermost transaction level.
    // A commit that fails ends the transaction all the same, as a rollback.
    void Conferma();
    void Annulla() noexcept {
        Sessione& s = S();
        const int livello = s.Livello();
        if (livello <= 1) idCartella_.clear();
        s.Rollback();
        Persi(livello);
    }
    // What was made in a level rolled back is gone: the connections to it
    // are let go of, and opened again (made again) when next used.
    void Persi(int livello) noexcept;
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
    void VerificaCopiati(PGconn* c);

    // Known to exist: a file seen inside a transaction may yet be rolled
    // back, which Annulla tells for the files made in it; one merely seen in
    // it was there before and stays.
    void Conosci(std::string schema) { esistenti_.insert(std::move(schema)); }
    // The files of the folder as read in the action under way; nullptr
    // outside any action.
    const std::vector<pg::FileRegistrato>* FileDellAzione();
    void DimenticaFileDellAzione() { elencoAzione_ = 0; }

    ImpostazioneServer impostazione_;
    std::string idCartella_;  // the server's id of the transaction open now (a folder's or a file's)
    std::unordered_set<std::string> esistenti_;  // schemas of files known to exist
    std::shared_ptr<Sessione> sessione_;
    PGconn* pronto_ = nullptr;
    bool copiati_ = false;  // the server holds the folder's files
    std::vector<std::pair<std::string, int>> provvisori_;  // files made inside a transaction level
    std::unordered_map<Oid, Origine> origini_;
    long long elencoAzione_ = 0;  // the action elenco_ was read in; 0: none
    std::vector<pg::FileRegistrato> elenco_;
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
    std::vector<long long> StepAll(const std::vector<Statement*>& statements) override {
        std::vector<PgStatement*> pg;
        std::vector<Comando*> comandi;
        for (Statement* s : statements) {
            auto* p = dynamic_cast<PgStatement*>(s);
            if (!p || !p->Accodabile() || std::find(pg.begin(), pg.end(), p) != pg.end())
                return Connection::StepAll(statements);
            pg.push_back(p);
            comandi.push_back(&p->Cmd());
        }
        b_->S().EseguiInsieme(comandi);
        std::vector<long long> cambiate;
        for (PgStatement* p : pg) {
            p->Eseguita();
            cambiate.push_back(p->Changes());
        }
        return cambiate;
    }
    void RunTogether(const std::vector<Statement*>& statements) override {
        std::vector<PgStatement*> pg;
        std::vector<Comando*> comandi;
        for (Statement* s : statements) {
            auto* p = dynamic_cast<PgStatement*>(s);
            if (!p || !p->Accodabile() || std::find(pg.begin(), pg.end(), p) != pg.end()) return;
            pg.push_back(p);
            comandi.push_back(&p->Cmd());
        }
        b_->S().EseguiInsieme(comandi);
        for (PgStatement* p : pg) p->Eseguita();
    }
    bool RoundTrips() const override { return true; }
    long long TempSessione() override { return b_->S().Generazione(); }
    long long TempAnnullate() override { return b_->S().Annullate(); }
    bool TryExec(const std::string& sql) noexcept override {
        try {
            Exec(sql);
            return true;
        } catch (...) {
            return false;
        }
    }

    std::string SchemaFor(std::string_view fileName) override;
    void EnsureAttached(const std::vector<std::string>&, const std::vector<std::string>*) override {}
    std::string FileOf(const std::string& schema) const override {
        if (schema == "main") return name;
        auto it = pronti_.find(schema);
        return it == pronti_.end() ? schema : it->second;
    }
    std::vector<std::string> TableNames(const std::string& schema) override;
    void EnsureSchema(const std::string& schema, std::string_view fileName) override;

    // The transaction that begins the server's takes the file's lock, as
    // BEGIN IMMEDIATE takes the file on SQLite; one nested in a transaction
    // already open (another file's, a FolderTransaction) is a savepoint.
    void Begin(int) override;
    // The transaction that began the server's ends with the server's COMMIT,
    // whose outcome is asked after when its answer is lost, as a folder's.
    void Commit(int) override {
        if (b_->S().Livello() == 1) b_->CommitFolder();
        else b_->Conferma();
    }
    void Rollback(int) override { b_->Annulla(); }
    // Each statement is a transaction of its own, and its snapshot the latest:
    // a read transaction around a batch would only cost its BEGIN and COMMIT.
    bool BeginReading() override { return false; }
    void EndReading(bool) override {}

    std::string Identity() const override { return schema_; }
    std::optional<MissingRight> LackedRight(const std::vector<std::string>& tables, bool write) override;
    // Another file copied over or deleted: the texts that name it are
    // translated again, which makes a deleted file anew when it is declared.
    void LetGo(const std::string& identity) override;
    void WarmUpTable(const TableInfo&) override {}
    void WarmUpWrites() override {}

    // The real schema name of a schema as the layer names it.
    std::string Vero(const std::string& schema) const { return schema == "main" ? schema_ : schema; }
    PgBackend& B() { return *b_; }
    ContestoPg& Contesto() { return contesto_; }
    const std::string& MioSchema() const { return schema_; }

protected:
    std::unique_ptr<Statement> Compile(const std::string& sql, bool, const ParamKinds& kinds) override;
    std::string QualifiedName(const std::string& schema, const std::string& table1252) override {
        return QuoteIdentUtf8(schema == kTemp ? schema : Vero(schema)) + "." + QuoteIdent(table1252);
    }
    void LoadColumns(TableInfo& info) override;

private:
    void LoadTemp(TableInfo& info);

    std::shared_ptr<PgBackend> b_;
    std::string schema_;
    PgContesto contesto_;
    std::unordered_map<std::string, std::string> pronti_;  // other files' schemas made ready, with their names
    std::unordered_map<std::string, std::vector<pg::TabellaPg>> tabelle_;  // catalog read per schema
};

}  // namespace db::detail::pgb
