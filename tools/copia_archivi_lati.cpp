// The SQLite folder and the server as seen by the copy tool (see copia_archivi_lati.h).
#include "tools/copia_archivi_lati.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/db/backend.h"
#include "platform/db/detail.h"
#include "platform/db/jetsql_pg.h"
#include "platform/db/pg_attesa.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/pg_errori.h"
#include "platform/db/pg_sessione.h"
#include "platform/db/ricostruzione.h"
#include "platform/db/sqlite_backend.h"
#include "platform/text/text.h"

namespace copia_archivi {

// Position of the first column whose name matches without regard to case, or -1. Both Prepara
// methods take a negative result to mean that the column has to be added.
int Tabella::Trova(const std::string& campo) const {
    for (size_t i = 0; i < colonne.size(); ++i)
        if (text::EqualsNoCase(colonne[i].nome, campo)) return static_cast<int>(i);
    return -1;
}

// The pointer goes into the caller's vector, so it holds only while that vector lives and is not
// changed; null when no table has the name.
const Tabella* TrovaTabella(const std::vector<Tabella>& tabelle, const std::string& nome) {
    for (const Tabella& t : tabelle)
        if (text::EqualsNoCase(t.nome, nome)) return &t;
    return nullptr;
}

namespace {

// Rows fetched from the server at a time, and bytes of COPY data sent at a time.
constexpr int kRigheLotto = 2000;
// A threshold, not a limit: the buffer is sent once a whole row has brought it to 1048576 bytes or
// more, so it can exceed that by the length of its last row.
constexpr size_t kLottoCopia = 1 << 20;

// Folds byte by byte, for names in a single-byte code page. Apri uses the result as its key, so
// "Dati.MDB" and "dati.mdb" share one connection. The cast to unsigned char keeps bytes above 127
// from reaching the fold as negative numbers.
std::string Piega(std::string_view s) {
    std::string out(s);
    for (char& ch : out) ch = static_cast<char>(text::FoldCase(static_cast<unsigned char>(ch)));
    return out;
}

// Quoted identifiers: of a 1252 name, and of a name that is UTF-8 already (schema names).
std::string Quota(std::string_view nome1252) { return db::detail::QuoteIdent(nome1252); }
std::string QuotaUtf8(std::string_view utf8) { return db::detail::QuoteIdentUtf8(utf8); }

// The model's table as a declaration, for the data layer's own creation of
// tables: a row identity that is a column of its own is the Counter that is
// the whole key, as both sides store it.
db::Table Dichiarazione(const std::string& file, const Tabella& m) {
    db::Table t{file, m.nome, {}, {}, {}};
    for (const Colonna& k : m.colonne) t.fields.push_back(db::FieldDecl{k.nome, text::EqualsNoCase(k.nome, m.riga) ? db::Counter : k.tipo});
    // With a row identity that is a column, the key is that column alone and m.chiave is not
    // looked at; otherwise the model's key goes over as it is, in its order.
    t.key.fields = m.riga.empty() ? m.chiave : std::vector<std::string>{m.riga};
    return t;
}

// ---- SQLite -------------------------------------------------------------------------------

std::string ErroreSqlite(sqlite3* d) { return text::FromUtf8(sqlite3_errmsg(d)); }

// Owns one prepared statement and turns SQLite's result codes into exceptions. It cannot be
// copied, since two owners would finalize the same statement twice.
class Istruzione {
public:
    Istruzione(sqlite3* d, const std::string& sql) : d_(d) {
        // When the preparation fails SQLite leaves the statement null, so throwing from here,
        // where the destructor will not run, leaves nothing to finalize.
        if (sqlite3_prepare_v2(d, sql.c_str(), static_cast<int>(sql.size()), &s_, nullptr) != SQLITE_OK)
            throw std::runtime_error(ErroreSqlite(d) + " (" + text::FromUtf8(sql) + ")");
    }
    ~Istruzione() { sqlite3_finalize(s_); }
    Istruzione(const Istruzione&) = delete;
    Istruzione& operator=(const Istruzione&) = delete;
    // True with a row ready to read, false at the end. Any other code throws, a lock that
    // outlasted the busy timeout included.
    bool Passo() {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(ErroreSqlite(d_));
    }
    sqlite3_stmt* get() const { return s_; }
    // The text is asked for before its length, because sqlite3_column_bytes then counts the bytes
    // of that same UTF-8 form. NULL comes back as an empty string: a caller that must tell the two
    // apart needs LeggiSqlite.
    std::string Testo(int col) const {
        const unsigned char* t = sqlite3_column_text(s_, col);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s_, col))) : std::string();
    }

private:
    sqlite3* d_;
    sqlite3_stmt* s_ = nullptr;
};

// The message belongs to SQLite and is copied before it is freed; the connection's own error text
// stands in when sqlite3_exec gave none.
void EseguiSqlite(sqlite3* d, const std::string& sql) {
    char* errore = nullptr;
    if (sqlite3_exec(d, sql.c_str(), nullptr, nullptr, &errore) != SQLITE_OK) {
        const std::string msg = errore ? text::FromUtf8(errore) : ErroreSqlite(d);
        sqlite3_free(errore);
        throw std::runtime_error(msg + " (" + text::FromUtf8(sql) + ")");
    }
}

// The type is taken from the value stored in this row, not from the column's declaration, since
// SQLite lets one column hold values of different types. NULL leaves the Valore as it was
// constructed.
Valore LeggiSqlite(sqlite3_stmt* s, int col) {
    Valore v;
    switch (sqlite3_column_type(s, col)) {
    case SQLITE_INTEGER:
        v.tipo = Valore::Tipo::Intero;
        v.intero = sqlite3_column_int64(s, col);
        break;
    case SQLITE_FLOAT:
        v.tipo = Valore::Tipo::Reale;
        v.reale = sqlite3_column_double(s, col);
        break;
    case SQLITE_TEXT:
        v.tipo = Valore::Tipo::Testo;
        v.testo.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), static_cast<size_t>(sqlite3_column_bytes(s, col)));
        break;
    case SQLITE_BLOB: {
        v.tipo = Valore::Tipo::Binario;
        const void* b = sqlite3_column_blob(s, col);
        v.testo.assign(static_cast<const char*>(b), static_cast<size_t>(sqlite3_column_bytes(s, col)));
        break;
    }
    default: break;
    }
    return v;
}

void LegaSqlite(sqlite3_stmt* s, int i, const Valore& v) {
    switch (v.tipo) {
    case Valore::Tipo::Null: sqlite3_bind_null(s, i); break;
    case Valore::Tipo::Intero: sqlite3_bind_int64(s, i, v.intero); break;
    case Valore::Tipo::Reale: sqlite3_bind_double(s, i, v.reale); break;
    case Valore::Tipo::Testo:
        // The string's data pointer is never null, so an empty text goes in as an empty text and
        // not as NULL. SQLITE_TRANSIENT has SQLite take its own copy, so the row may be reused for
        // the next one.
        sqlite3_bind_text(s, i, v.testo.data(), static_cast<int>(v.testo.size()), SQLITE_TRANSIENT);
        break;
    case Valore::Tipo::Binario:
        sqlite3_bind_blob(s, i, v.testo.data(), static_cast<int>(v.testo.size()), SQLITE_TRANSIENT);
        break;
    }
}

// Expects a query that gives the row identity first and then exactly `colonne` values, as
// CartellaSqlite::Leggi builds it; hence the shift by one when the values are read.
class LettoreSqlite final : public LettoreRighe {
public:
    LettoreSqlite(sqlite3* d, const std::string& sql, size_t colonne) : s_(d, sql), colonne_(colonne) {}
    bool Prossima(Riga& r) override {
        if (!s_.Passo()) return false;
        r.id = sqlite3_column_int64(s_.get(), 0);
        r.valori.resize(colonne_);
        for (size_t i = 0; i < colonne_; ++i) r.valori[i] = LeggiSqlite(s_.get(), static_cast<int>(i + 1));
        return true;
    }

private:
    Istruzione s_;
    size_t colonne_;
};

// Rows go in one transaction of the file per table.
class ScrittoreSqlite final : public ScrittoreRighe {
public:
    ScrittoreSqlite(sqlite3* d, const Tabella& t, const std::vector<std::string>& colonne) : d_(d) {
        // The row identity goes in as the rowid, or as the column that is the
        // rowid when the rows do not give that column themselves.
        std::string elenco, segnaposti;
        int n = 0;
        // Keeps names and placeholders in step. For columns A and B with a separate identity the
        // lists become "rowid, A, B" and "?1, ?2, ?3", the order in which Aggiungi binds.
        const auto aggiungi = [&](const std::string& nome) {
            elenco += (n ? ", " : "") + nome;
            segnaposti += (n ? ", ?" : "?") + std::to_string(n + 1);
            ++n;
        };
        const bool rigaTraColonne = !t.riga.empty() && std::any_of(colonne.begin(), colonne.end(), [&](const std::string& c) {
                                        return text::EqualsNoCase(c, t.riga);
                                    });
        // When the identity is already among the given columns its value comes with the row;
        // adding it here too would name the same column twice in the INSERT.
        conId_ = !rigaTraColonne;
        if (conId_) aggiungi(t.riga.empty() ? std::string("rowid") : Quota(t.riga));
        for (const std::string& c : colonne) aggiungi(Quota(c));
        // IMMEDIATE takes the write lock now, so a file busy with another writer is found here and
        // not at the first row. It also means that no transaction may be open on the connection
        // yet.
        EseguiSqlite(d_, "BEGIN IMMEDIATE");
        aperta_ = true;
        s_ = std::make_unique<Istruzione>(d_, "INSERT INTO " + Quota(t.nome) + " (" + elenco + ") VALUES (" + segnaposti + ")");
    }
    ~ScrittoreSqlite() override {
        // The statement goes first: after a step that threw it has not been reset, and it should
        // not be pending when the transaction is undone. Without a successful Fine, none of the
        // table's rows stay.
        s_.reset();
        if (aperta_) sqlite3_exec(d_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Aggiungi(const Riga& r) override {
        sqlite3_stmt* s = s_->get();
        int i = 1;
        if (conId_) sqlite3_bind_int64(s, i++, r.id);
        for (const Valore& v : r.valori) LegaSqlite(s, i++, v);
        s_->Passo();
        // Makes the statement ready for the next row. The old bindings survive a reset, so each
        // row has to carry a value for every column given to the constructor, NULLs included.
        sqlite3_reset(s);
    }
    // The statement is finalized before COMMIT, and aperta_ is cleared only once COMMIT has
    // succeeded: if it throws, the destructor still rolls back.
    void Fine() override {
        s_.reset();
        EseguiSqlite(d_, "COMMIT");
        aperta_ = false;
    }

private:
    sqlite3* d_;
    std::unique_ptr<Istruzione> s_;
    bool conId_ = true;
    bool aperta_ = false;
};

// More than four characters, so a file called just ".mdb" does not count. Companions such as
// "x.mdb-wal" are left out because their name ends otherwise.
bool FinisceMdb(const std::string& nome) {
    return nome.size() > 4 && text::EqualsNoCase(std::string_view(nome).substr(nome.size() - 4), ".mdb");
}

// Directory listings come in no set order. Names that differ only in case are then ordered by
// their bytes, so the result is the same at each run: "A.mdb" comes before "a.mdb".
void Ordina(std::vector<std::string>& nomi) {
    std::sort(nomi.begin(), nomi.end(), [](const std::string& a, const std::string& b) {
        const int k = text::CompareNoCase(a, b);
        return k != 0 ? k < 0 : a < b;
    });
}

// ---- server -------------------------------------------------------------------------------

using db::pg::Esegui;
using db::pg::Risultato;

// Reads the server's text format, choosing the kind by the column's type. Types not listed, dates
// for instance, stay as the text the server wrote. NULL returns the Valore as constructed.
Valore ValoreServer(const PGresult* r, int riga, int col) {
    Valore v;
    if (PQgetisnull(r, riga, col)) return v;
    const char* testo = PQgetvalue(r, riga, col);
    const int lunghezza = PQgetlength(r, riga, col);
    switch (PQftype(r, col)) {
    case db::pg::kOidInt8:
    case db::pg::kOidInt4:
    case db::pg::kOidInt2:
    case db::pg::kOidOid:
        v.tipo = Valore::Tipo::Intero;
        v.intero = std::strtoll(testo, nullptr, 10);
        break;
    case db::pg::kOidFloat4:
    case db::pg::kOidFloat8:
        v.tipo = Valore::Tipo::Reale;
        v.reale = std::strtod(testo, nullptr);
        break;
    case db::pg::kOidNumeric:
        // A numeric has no fixed kind, so its text decides: "12" becomes the integer 12, "12.50"
        // the real 12.5, and the N sends "NaN" to the real branch, which strtod can read.
        if (std::strpbrk(testo, ".eEN")) {
            v.tipo = Valore::Tipo::Reale;
            v.reale = std::strtod(testo, nullptr);
        } else {
            v.tipo = Valore::Tipo::Intero;
            v.intero = std::strtoll(testo, nullptr, 10);
        }
        break;
    case db::pg::kOidBool:
        v.tipo = Valore::Tipo::Intero;
        v.intero = testo[0] == 't' ? 1 : 0;
        break;
    case db::pg::kOidBytea: {
        v.tipo = Valore::Tipo::Binario;
        size_t n = 0;
        // The bytes arrive escaped as text; libpq decodes them into memory of its own, which must
        // be released with PQfreemem after the copy.
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(testo), &n);
        if (b) v.testo.assign(reinterpret_cast<const char*>(b), n);
        PQfreemem(b);
        break;
    }
    default:
        v.tipo = Valore::Tipo::Testo;
        v.testo.assign(testo, static_cast<size_t>(lunghezza));
        break;
    }
    return v;
}

// The rows through a cursor of the caller's transaction, a batch at a time.
class LettoreServer final : public LettoreRighe {
public:
    // A cursor declared without HOLD exists only inside a transaction block, so the caller must
    // have begun one and must keep it open while reading. The name must differ from that of every
    // cursor still open in it.
    LettoreServer(PGconn* c, std::string cursore, const std::string& sql) : c_(c), cursore_(std::move(cursore)) {
        Esegui(c_, "DECLARE " + cursore_ + " NO SCROLL CURSOR FOR " + sql);
    }
    ~LettoreServer() override {
        // Outside a transaction the cursor is already gone, and in a failed one the server would
        // reject the command. The result is dropped because a destructor has nobody to report it
        // to.
        if (PQtransactionStatus(c_) == PQTRANS_INTRANS) PQclear(db::pg::EseguiEntro(c_, ("CLOSE " + cursore_).c_str()));
    }
    bool Prossima(Riga& r) override {
        if (pos_ >= righe_) {
            if (finito_) return false;
            lotto_ = Esegui(c_, "FETCH FORWARD " + std::to_string(kRigheLotto) + " FROM " + cursore_);
            righe_ = PQntuples(lotto_.get());
            pos_ = 0;
            // A short batch is the last one. With 4500 rows the batches are 2000, 2000 and 500,
            // and no fourth FETCH is made; with 4000 a third FETCH brings no rows and ends the
            // reading.
            finito_ = righe_ < kRigheLotto;
            if (righe_ == 0) return false;
        }
        const PGresult* res = lotto_.get();
        r.id = std::strtoll(PQgetvalue(res, pos_, 0), nullptr, 10);
        // Field 0 is the row identity, so the values are one fewer than the fields.
        const int colonne = PQnfields(res) - 1;
        r.valori.resize(static_cast<size_t>(colonne));
        for (int i = 0; i < colonne; ++i) r.valori[static_cast<size_t>(i)] = ValoreServer(res, pos_, i + 1);
        ++pos_;
        return true;
    }

private:
    PGconn* c_;
    std::string cursore_;
    Risultato lotto_;
    int righe_ = 0, pos_ = 0;
    bool finito_ = false;
};

// COPY's text form of a value.
void AggiungiCopia(std::string& out, const Valore& v, const std::string& campo) {
    switch (v.tipo) {
    // The unescaped backslash and N is COPY's null. A text made of those same two characters
    // cannot be taken for it, since its backslash is doubled below.
    case Valore::Tipo::Null: out += "\\N"; break;
    case Valore::Tipo::Intero: out += std::to_string(v.intero); break;
    case Valore::Tipo::Reale: out += db::pg::TestoDouble(v.reale); break;
    case Valore::Tipo::Testo:
        // Tab separates fields and newline ends a row in COPY data, so inside a text they must be
        // escaped or the row would be split. This also keeps one row to one line, which Dove
        // counts on.
        for (char ch : v.testo) {
            switch (ch) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += ch;
            }
        }
        break;
    case Valore::Tipo::Binario:
        // Thrown in the middle of a row: the unfinished COPY is then aborted by the writer's
        // destructor.
        throw std::runtime_error("il campo " + campo + " contiene un valore binario, che nessun campo del programma contiene: "
                                 "non può essere copiato.");
    }
}

// Rows go in through COPY; the row identities taken, the identity's next
// value is set past the highest.
class ScrittoreServer final : public ScrittoreRighe {
public:
    ScrittoreServer(PGconn* c, const std::string& schema, const Tabella& t, const std::vector<std::string>& colonne)
        : c_(c), tabella_(QuotaUtf8(schema) + "." + Quota(t.nome)), colonne_(colonne) {
        const bool rigaTraColonne = !t.riga.empty() && std::any_of(colonne.begin(), colonne.end(), [&](const std::string& k) {
                                        return text::EqualsNoCase(k, t.riga);
                                    });
        // The identity is written as an extra first field only when the table has one and the
        // given columns do not already include it.
        conId_ = t.conRiga && !rigaTraColonne;
        // Set even when the identity is one of the given columns, because Fine has to move its
        // sequence on in both cases.
        if (t.conRiga) identita_ = t.riga.empty() ? std::string("_rowid") : t.riga;
        std::string elenco;
        if (conId_) elenco = Quota(identita_);
        for (const std::string& k : colonne) elenco += (elenco.empty() ? "" : ", ") + Quota(k);
        const std::string sql = "COPY " + tabella_ + " (" + elenco + ") FROM STDIN";
        // From this point the connection accepts only copy data: no other query, a reader's FETCH
        // included, can run on it until the COPY has ended.
        const Risultato r(db::pg::EseguiEntro(c_, sql.c_str()));
        if (!r || PQresultStatus(r.get()) != PGRES_COPY_IN) db::pg::Fallisci(c_, r.get(), sql);
        inCorso_ = true;
    }
    ~ScrittoreServer() override {
        // Still under way means that Fine did not end the COPY. Closing it with an error message
        // makes the server discard all its rows, and reading the results to the end frees the
        // connection, though the caller's transaction is then failed.
        if (inCorso_) {
            db::pg::InviaEntro(c_, [&] { return PQputCopyEnd(c_, "copia interrotta") == 1; });
            while (PGresult* r = db::pg::RisultatoEntro(c_)) PQclear(r);
        }
    }
    void Aggiungi(const Riga& r) override {
        // Kept for the whole table, one number a row, because the server may report a bad row long
        // after its data was sent.
        ids_.push_back(r.id);
        // The tab follows only if there are values. Identity 7 with the values "A" and 3 gives 7,
        // tab, A, tab, 3 and the closing newline.
        if (conId_) buffer_ += std::to_string(r.id) + (r.valori.empty() ? "" : "\t");
        for (size_t i = 0; i < r.valori.size(); ++i) {
            if (i) buffer_ += '\t';
            AggiungiCopia(buffer_, r.valori[i], colonne_[i]);
        }
        buffer_ += '\n';
        if (buffer_.size() >= kLottoCopia) Invia();
    }
    void Fine() override {
        Invia();
        // Cleared after the last data is sent but before the end is: a failure in Invia still
        // leaves the abort to the destructor, while a failure from here on must not send a second
        // end.
        inCorso_ = false;
        if (!db::pg::InviaEntro(c_, [&] { return PQputCopyEnd(c_, nullptr) == 1; }))
            db::pg::Fallisci(c_, nullptr, "COPY " + tabella_);
        // The first result carries the outcome of the COPY. The others are read until null,
        // without which the connection would refuse the setval below.
        const Risultato esito(db::pg::RisultatoEntro(c_));
        while (PGresult* r = db::pg::RisultatoEntro(c_)) PQclear(r);
        if (!esito || PQresultStatus(esito.get()) != PGRES_COMMAND_OK) db::pg::Fallisci(c_, esito.get(), Dove(esito.get()));
        // The third argument false makes the next number exactly the one set: a highest identity
        // of 41 sets 42, and an empty table sets 1. pg_get_serial_sequence parses its first
        // argument as an identifier, hence the quoted table name, but takes the column name
        // literally, hence no quotes there.
        if (!identita_.empty())
            Esegui(c_,
                   "SELECT setval(pg_get_serial_sequence($1, $2), coalesce((SELECT max(" + Quota(identita_) + ") FROM " + tabella_ +
                       "), 0) + 1, false)",
                   {tabella_, text::ToUtf8(identita_)});
    }

private:
    // The row a failed COPY stopped at ("line n" of its data), by its identity.
    std::string Dove(const PGresult* r) const {
        std::string dove = "COPY " + tabella_;
        const char* contesto = r ? PQresultErrorField(r, PG_DIAG_CONTEXT) : nullptr;
        const char* linea = contesto ? std::strstr(contesto, "line ") : nullptr;
        // A context without "line ", as when there is no result or the server words it otherwise,
        // still names the table.
        if (!linea) return dove;
        const long n = std::strtol(linea + 5, nullptr, 10);
        if (n >= 1 && static_cast<size_t>(n) <= ids_.size()) dove += ", riga " + std::to_string(ids_[static_cast<size_t>(n - 1)]);
        return dove;
    }
    void Invia() {
        if (buffer_.empty()) return;
        if (!db::pg::InviaEntro(c_, [&] { return PQputCopyData(c_, buffer_.data(), static_cast<int>(buffer_.size())) == 1; }))
            db::pg::Fallisci(c_, nullptr, "COPY " + tabella_);
        buffer_.clear();
    }
    PGconn* c_;
    std::string tabella_;
    std::vector<std::string> colonne_;
    std::string identita_;
    bool conId_ = false;
    bool inCorso_ = false;
    std::string buffer_;
    std::vector<long long> ids_;
};

}  // namespace

// ---- CartellaSqlite -----------------------------------------------------------------------

CartellaSqlite::CartellaSqlite(std::filesystem::path cartella, std::string dove)
    : cartella_(std::move(cartella)), dove_(std::move(dove)) {}

CartellaSqlite::~CartellaSqlite() { Chiudi(); }

// Leaves the object usable: the next listing opens the files again and sees them as they are then.
void CartellaSqlite::Chiudi() {
    for (auto& [nome, d] : aperti_) {
        // Autocommit off means an open transaction, such as the read one Apri begins.
        // sqlite3_close_v2 puts off the real closing while a statement is still alive, so a reader
        // that outlives this call keeps its connection.
        if (!sqlite3_get_autocommit(d)) sqlite3_exec(d, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(d);
    }
    aperti_.clear();
    elencati_ = false;
}

// The exact name wins; only without it is the folder searched regardless of case, as names on this
// file system may differ by case alone. An empty path means not found, or a folder that could not
// be read.
std::filesystem::path CartellaSqlite::Percorso(const std::string& file) const {
    const std::filesystem::path esatto = cartella_ / text::ToUtf8(file);
    std::error_code ec;
    if (std::filesystem::is_regular_file(esatto, ec)) return esatto;
    for (const auto& voce : std::filesystem::directory_iterator(cartella_, ec))
        if (text::EqualsNoCase(text::FromUtf8(voce.path().filename().string()), file) && voce.is_regular_file(ec))
            return voce.path();
    return {};
}

sqlite3* CartellaSqlite::Apri(const std::string& file, bool scrittura) {
    const std::string chiave = Piega(file);
    // The first opening decides the mode: a file already open comes back as it is, whatever
    // `scrittura` says now.
    if (const auto it = aperti_.find(chiave); it != aperti_.end()) return it->second;
    std::filesystem::path percorso = Percorso(file);
    if (percorso.empty()) {
        if (!scrittura) throw std::runtime_error("File " + file + " non trovato " + dove_ + ".");
        percorso = cartella_ / text::ToUtf8(file);
    }
    // Read-write even to read: the last connection to close then folds the
    // write-ahead log back into the file and removes it, as the program's
    // do; one that may only read would leave "-wal" and "-shm" behind. A
    // file that may not be written is read all the same.
    sqlite3* d = nullptr;
    // NOMUTEX drops SQLite's own locking, so a connection must not be used by two threads at once.
    // Only writing may create the file.
    const int modo = SQLITE_OPEN_READWRITE | (scrittura ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(percorso.c_str(), &d, modo, nullptr);
    if (rc != SQLITE_OK && !scrittura) {
        // A failed open can still hand back a connection, which has to be closed before the second
        // try.
        sqlite3_close_v2(d);
        d = nullptr;
        rc = sqlite3_open_v2(percorso.c_str(), &d, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    if (rc != SQLITE_OK) {
        const std::string msg = d ? ErroreSqlite(d) : std::string("memoria esaurita");
        sqlite3_close_v2(d);
        throw std::runtime_error("Impossibile aprire il file " + file + ": " + msg);
    }
    try {
        sqlite3_extended_result_codes(d, 1);
        // Milliseconds: a lock held by others is waited for up to ten seconds before the statement
        // fails.
        sqlite3_busy_timeout(d, 10000);
        db::detail::RegisterFunctions(d);  // the collation of the text columns and their indexes
        if (scrittura) {
            EseguiSqlite(d, "PRAGMA journal_mode=WAL");
        } else {
            // One read transaction for the whole file: its tables are read as of one moment.
            EseguiSqlite(d, "BEGIN");
            // BEGIN alone does not read: the moment the tables are seen at is fixed by the first
            // SELECT, which is this one. It is also where a file that is no database shows itself,
            // since opening does not look at the content.
            Istruzione s(d, "SELECT count(*) FROM sqlite_master");
            s.Passo();
        }
    } catch (const std::exception& e) {
        sqlite3_close_v2(d);
        throw std::runtime_error("il file " + file + " non è un archivio SQLite leggibile (" + e.what() + ")");
    }
    // Recorded only once everything above succeeded, so a file that failed is tried afresh at the
    // next call.
    aperti_[chiave] = d;
    return d;
}

void CartellaSqlite::Elenca() {
    if (elencati_) return;
    file_.clear();
    saltati_.clear();
    std::error_code ec;
    for (const auto& voce : std::filesystem::directory_iterator(cartella_, ec)) {
        const std::string nome = text::FromUtf8(voce.path().filename().string());
        if (!FinisceMdb(nome) || !voce.is_regular_file(ec)) continue;
        // Opening is the test itself: what opens is listed and stays open, with its read
        // transaction; what does not is left out and its message kept for Saltati, without
        // stopping the listing.
        try {
            Apri(nome, false);
            file_.push_back(nome);
        } catch (const std::exception& e) {
            saltati_.push_back(e.what());
        }
    }
    if (ec) throw std::runtime_error("Impossibile leggere la cartella " + text::FromUtf8(cartella_.string()) + ": " + ec.message());
    Ordina(file_);
    elencati_ = true;
}

std::vector<std::string> CartellaSqlite::File() {
    Elenca();
    return file_;
}

const std::vector<std::string>& CartellaSqlite::Saltati() {
    Elenca();
    return saltati_;
}

// True only for listed files, so an .mdb file that could not be opened as SQLite counts as absent
// here, although it is in the folder.
bool CartellaSqlite::Esiste(const std::string& file) {
    Elenca();
    return std::any_of(file_.begin(), file_.end(), [&](const std::string& f) { return text::EqualsNoCase(f, file); });
}

// Goes by the names in the folder alone and opens nothing, so it can be asked about files that are
// not readable.
std::vector<std::string> CartellaSqlite::RicostruzioniInterrotte() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& voce : std::filesystem::directory_iterator(cartella_, ec))
        if (std::string file = db::RebuildMarkedBy(text::FromUtf8(voce.path().filename().string())); !file.empty())
            out.push_back(std::move(file));
    if (ec) throw std::runtime_error("Impossibile leggere la cartella " + text::FromUtf8(cartella_.string()) + ": " + ec.message());
    Ordina(out);
    return out;
}

std::vector<Tabella> CartellaSqlite::Tabelle(const std::string& file) {
    if (!Esiste(file)) return {};
    sqlite3* d = Apri(file, false);
    std::vector<Tabella> out;
    // The underscore is a wildcard in LIKE; escaped, it excludes only SQLite's own "sqlite_"
    // tables and not, say, one called "sqliteX".
    Istruzione elenco(d, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    while (elenco.Passo()) {
        Tabella t;
        t.nome = text::FromUtf8(elenco.Testo(0));
        Istruzione info(d, "SELECT name, type, pk FROM pragma_table_info(?1) ORDER BY cid");
        sqlite3_bind_text(info.get(), 1, elenco.Testo(0).c_str(), -1, SQLITE_TRANSIENT);
        std::vector<std::pair<int, std::string>> chiave;
        std::string alias;
        while (info.Passo()) {
            Colonna k;
            k.nome = text::FromUtf8(info.Testo(0));
            const std::string dichiarato = info.Testo(1);
            k.tipo = db::TypeFromStoredName(dichiarato);
            const int pk = sqlite3_column_int(info.get(), 2);
            // pk is the column's place in the key counted from 1, and 0 outside it. Key order can
            // differ from column order: with A at 2 and B at 1, the sort below gives the key B, A.
            if (pk > 0) {
                chiave.emplace_back(pk, k.nome);
                // Only the exact type INTEGER makes a rowid alias; a key declared INT is an
                // ordinary column beside the rowid.
                if (text::EqualsNoCase(dichiarato, "INTEGER")) alias = k.nome;
            }
            t.colonne.push_back(std::move(k));
        }
        std::sort(chiave.begin(), chiave.end());
        for (auto& [n, nome] : chiave) t.chiave.push_back(nome);
        // "INTEGER PRIMARY KEY" alone makes the column the rowid itself: the
        // Counter that is its table's whole key.
        if (chiave.size() == 1 && !alias.empty()) {
            t.riga = alias;
            t.colonne[static_cast<size_t>(t.Trova(alias))].tipo = db::Counter;
        }
        out.push_back(std::move(t));
    }
    return out;
}

// The values follow the order of t.colonne, so the writer that receives these rows must be given
// its columns in that same order.
std::unique_ptr<LettoreRighe> CartellaSqlite::Leggi(const std::string& file, const Tabella& t) {
    std::string sql = "SELECT rowid";
    for (const Colonna& k : t.colonne) sql += ", " + Quota(k.nome);
    sql += " FROM " + Quota(t.nome) + " ORDER BY rowid";
    return std::make_unique<LettoreSqlite>(Apri(file, false), sql, t.colonne.size());
}

std::vector<Tabella> CartellaSqlite::Prepara(const std::string& file, const std::vector<Tabella>& modello) {
    if (!Esiste(file) && db::IsDeclaredFile(file)) {
        // A declared file is made by the data layer's SQLite backend itself,
        // as the program makes it (whatever backend the layer would choose).
        CartellaCorrente qui(cartella_);
        db::detail::MakeSqliteBackend()->Open(file);
    }
    sqlite3* d = Apri(file, true);
    // The file may have just been created. Without a new listing Esiste would not find it, and
    // Tabelle below would return an empty list.
    elencati_ = false;
    const std::vector<Tabella> presenti = Tabelle(file);
    for (const Tabella& m : modello) {
        const db::Table dichiarazione = Dichiarazione(file, m);
        const Tabella* p = TrovaTabella(presenti, m.nome);
        if (!p) {
            EseguiSqlite(d, db::detail::CreateTableSql(dichiarazione, "", m.nome));
            continue;
        }
        // Only adds what is missing: existing columns keep their type, and those the model does
        // not know stay.
        for (const db::FieldDecl& f : dichiarazione.fields)
            if (p->Trova(f.name) < 0)
                EseguiSqlite(d, "ALTER TABLE " + Quota(p->nome) + " ADD COLUMN " + db::detail::ColumnDefinition(dichiarazione, f, false));
    }
    // Read back from the file and not taken from the model, so the caller gets the names and types
    // as stored, extra tables and columns included.
    return Tabelle(file);
}

// The writer opens its transaction on the file's single connection, so one must be finished or
// destroyed before the next is asked for on the same file.
std::unique_ptr<ScrittoreRighe> CartellaSqlite::Scrivi(const std::string& file, const Tabella& t,
                                                       const std::vector<std::string>& colonne) {
    return std::make_unique<ScrittoreSqlite>(Apri(file, true), t, colonne);
}

// ---- ServerArchivi ------------------------------------------------------------------------

ServerArchivi::ServerArchivi(PGconn* c, std::string prefisso) : c_(c), prefisso_(std::move(prefisso)) {}

// to_regclass gives null for a missing table where a plain query would fail, and an error would
// spoil the caller's transaction.
bool ServerArchivi::Catalogo() {
    const Risultato r = Esegui(c_, "SELECT to_regclass('jet.files') IS NOT NULL");
    return std::string_view(PQgetvalue(r.get(), 0, 0)) == "t";
}

std::vector<std::string> ServerArchivi::File() {
    if (!Catalogo()) return {};
    std::vector<std::string> out = db::pg::ElencoFile(c_, prefisso_, "*");
    Ordina(out);
    return out;
}

// The catalog is tested first, so on a server that has none the file is not looked up at all.
bool ServerArchivi::Esiste(const std::string& file) { return Catalogo() && db::pg::EsisteFile(c_, prefisso_, file); }

std::vector<Tabella> ServerArchivi::Tabelle(const std::string& file) {
    if (!Esiste(file)) return {};
    std::vector<Tabella> out;
    for (const db::pg::TabellaPg& tp : db::pg::Tabelle(c_, db::pg::NomeSchema(prefisso_, file))) {
        Tabella t;
        t.nome = tp.nome;
        // Three cases come out of these two lines: no identity (conRiga false, riga empty), the
        // hidden "_rowid" (conRiga true, riga empty), and a column of the table (conRiga true,
        // riga its name). Leggi and ScrittoreServer rely on them.
        t.conRiga = !tp.riga.empty();
        if (tp.riga != "_rowid") t.riga = tp.riga;
        for (const db::pg::ColonnaPg& k : tp.colonne) t.colonne.push_back(Colonna{k.nome, k.tipo});
        t.chiave = tp.chiave;
        out.push_back(std::move(t));
    }
    return out;
}

std::unique_ptr<LettoreRighe> ServerArchivi::Leggi(const std::string& file, const Tabella& t) {
    // Without an identity the rows are just numbered from 1 as the server returns them: these
    // numbers tell rows apart within this reading but do not identify them in another.
    const std::string riga = !t.conRiga ? std::string("row_number() OVER ()") : Quota(t.riga.empty() ? std::string("_rowid") : t.riga);
    std::string sql = "SELECT " + riga;
    for (const Colonna& k : t.colonne) sql += ", " + Quota(k.nome);
    sql += " FROM " + QuotaUtf8(db::pg::NomeSchema(prefisso_, file)) + "." + Quota(t.nome) + " ORDER BY 1";
    // The counter gives each reader its own cursor name, so several can be open in one
    // transaction.
    return std::make_unique<LettoreServer>(c_, "copia_archivi_" + std::to_string(++cursori_), sql);
}

std::vector<Tabella> ServerArchivi::Prepara(const std::string& file, const std::vector<Tabella>& modello) {
    const std::string schema = db::pg::NomeSchema(prefisso_, file);
    if (db::IsDeclaredFile(file)) {
        db::pg::AssicuraFile(c_, prefisso_, file);
    } else if (!db::pg::EsisteFile(c_, prefisso_, file)) {
        // A file the program does not declare: an empty schema in the
        // catalog, as the catalog lists the declared ones.
        Esegui(c_, "SELECT pg_advisory_xact_lock($1::bigint)", {std::to_string(db::pg::ChiaveSchema(schema))});
        // The lock taken above lasts until the transaction ends, so sessions making the same file
        // go one after the other. The file's absence was checked before the lock, though, and
        // another session may have made it meanwhile: hence IF NOT EXISTS here and DO NOTHING
        // below.
        Esegui(c_, "CREATE SCHEMA IF NOT EXISTS " + QuotaUtf8(schema));
        Esegui(c_, "INSERT INTO jet.files (schema, name, stamp) VALUES ($1, $2, 0) ON CONFLICT (schema) DO NOTHING",
               {schema, text::ToUtf8(file)});
    }
    const std::vector<Tabella> presenti = Tabelle(file);
    for (const Tabella& m : modello) {
        const db::Table dichiarazione = Dichiarazione(file, m);
        const Tabella* p = TrovaTabella(presenti, m.nome);
        if (!p) {
            db::pg::CreaTabella(c_, schema, dichiarazione);
            continue;
        }
        for (const db::FieldDecl& f : dichiarazione.fields)
            if (p->Trova(f.name) < 0) db::pg::AggiungiCampo(c_, schema, p->nome, f);
    }
    return Tabelle(file);
}

// The COPY starts within this call, so anything else to be asked of the server must come before it
// or after Fine.
std::unique_ptr<ScrittoreRighe> ServerArchivi::Scrivi(const std::string& file, const Tabella& t,
                                                      const std::vector<std::string>& colonne) {
    return std::make_unique<ScrittoreServer>(c_, db::pg::NomeSchema(prefisso_, file), t, colonne);
}

}  // namespace copia_archivi
