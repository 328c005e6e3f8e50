#pragma once
// The process's connection to the data server: statements prepared once per
// text and parameter types, values travelling as text, nested transactions
// as savepoints, and every statement inside a transaction under a savepoint
// of its own, so that a failed one (a duplicate key ...) leaves the
// transaction usable as on SQLite.
//
// Round trips: a statement costs one, whatever it needs around it. BEGIN and
// the SAVEPOINT of a nested level are held back and travel with the next
// statement; inside a transaction "SAVEPOINT; statement; RELEASE" go together
// in one pipeline, with the preparation of a text met for the first time.
//
// Not for several threads. A child process made by fork never touches the
// parent's connection: at the fork its socket is closed in the child (the
// parent's is untouched) and the child opens its own at its first use.
#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/pg_presenza.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/db/value.h"

namespace db::pg {

// What the context of a parameter $n expects (the translator's numbering).
enum class TipoParam : int { Sconosciuto = 0, Testo = 1, Intero = 2, Reale = 3, Valuta = 4 };

// The translator's numbers (0 unknown, 1 text, 2 integer, 3 float, 4 currency).
std::vector<TipoParam> TipiParam(const std::vector<int>& kinds);

// A new connection as the layer needs it (UTF-8, the library's schema on the
// path, a bounded lock wait, standard strings, keepalives that end it within
// half a minute of a workstation vanishing), `opzioni` added to the session's
// settings, waiting `secondi` at most; nullptr and libpq's message (UTF-8) in `errore` when it cannot be
// made.
PGconn* Collega(const std::string& connessione, const char* applicazione, std::string& errore,
                std::string_view opzioni = {}, const char* secondi = "10");

// For tests: the server's process ids of this process's data sessions now connected.
std::vector<int> PidSessioniDati();
// For tests: the temporary tables this process's data sessions hold now.
int TabelleTemporaneeDati();

// For tests: the rows the server has read for the tables of the schemas
// whose names begin with `prefisso` (its sequential scans' rows and its index entries),
// this process's data sessions' reads included up to now.
long long RigheLetteServer(const std::string& prefisso);

// The shortest text that reads back as the same double, in the server's
// spelling (NaN, Infinity), whatever the C locale.
std::string TestoDouble(double d);

// Type OIDs of the server's built-in types that the layer uses.
inline constexpr Oid kOidBool = 16, kOidBytea = 17, kOidInt8 = 20, kOidInt2 = 21, kOidInt4 = 23,
                     kOidText = 25, kOidOid = 26, kOidFloat4 = 700, kOidFloat8 = 701, kOidInt8Array = 1016,
                     kOidVarchar = 1043, kOidNumeric = 1700, kOidName = 19, kOidUnknown = 705, kOidBpchar = 1042;

// A column value exactly as the server sent it, to bind it back unchanged
// (positioning keys, among them the bytea of jet.key()).
struct Grezzo {
    Oid tipo = 0;
    bool null = true;
    std::string testo;  // the server's text form, UTF-8
    friend bool operator==(const Grezzo&, const Grezzo&) = default;
};

class Sessione;
struct Istruzione;
struct Variante;

// A statement being run. Parameters are numbered from 1 ($1 ...), columns
// from 0. Bindings stay after Reset, as SQLite keeps them.
class Comando {
public:
    Comando(Comando&& o) noexcept;
    Comando& operator=(Comando&& o) noexcept;
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;
    ~Comando();

    // A criterion's value; its type follows the value and what the context
    // expects:
    //   Long -> int8, Double -> float8, Currency -> numeric (exact decimal),
    //   Text -> text, Null -> the context's type (unknown when none).
    // A number where text is expected goes as the text SQLite would compare
    // ("12", "12.5"). A text where a number is expected goes as SQLite's
    // numeric affinity would take it: an integer as int8, another number as
    // numeric (float8 for a float context), and a text that is no number as
    // numeric NaN, which the server orders above every number: so "=" finds
    // nothing, "<>" everything and "<" every row, as SQLite orders any text
    // after every number. (Such a comparison cannot use an index.)
    void Bind(int i, const Value& v);
    // A value converted for a field (ConvertForField): Currency into a
    // Currency field as its ten-thousandths, Null typed by the field.
    void BindStored(int i, const Value& v, FieldType type);
    void BindInt(int i, long long v);
    void BindText(int i, std::string_view utf8);
    void BindIds(int i, const std::vector<long long>& ids);  // int8[]
    void BindNull(int i);
    void BindRaw(int i, const Grezzo& v);

    // The first call runs the statement and reads its whole result; each call
    // then moves to the next row. False past the last row (at once for a
    // statement without rows). Failures throw db::Error.
    bool Step();
    // Ready to run again, with the same bindings unless changed.
    void Reset();

    int Columns() const;
    int Rows() const;
    const char* ColumnName(int col) const;  // UTF-8
    Oid ColumnOid(int col) const;           // a domain's base type
    Oid ColumnTable(int col) const;         // 0 unless the column is a table's plain column
    int ColumnTableColumn(int col) const;   // its attnum (from 1); 0 when none

    bool IsNull(int col) const;
    long long Int(int col) const;    // booleans as 1/0
    double Real(int col) const;
    std::string_view Text(int col) const;  // UTF-8, valid until the next Step
    // The value as the SQLite backend reads a column declared of that type:
    // integers (also a numeric without decimals, as Sum gives) as Long, or in
    // a Currency field as ten-thousandths; decimals as Double, or exactly in
    // a Currency field; a Single rounded as a float holds it; texts in 1252;
    // bytea as its raw bytes; booleans as 1/0.
    Value Read(int col, FieldType type) const;
    Grezzo Raw(int col) const;

    long long Changes() const;  // rows inserted, changed or deleted

private:
    friend class Sessione;
    struct Param {
        Oid tipo = 0;
        bool null = true;
        bool impostato = false;
        std::string testo;
    };
    Comando(Sessione* s, std::shared_ptr<Istruzione> istr);
    Param& At(int i);
    TipoParam Kind(int i) const;
    const char* Cell(int col) const;
    Sessione* s_ = nullptr;
    std::shared_ptr<Istruzione> istr_;
    std::vector<Param> params_;
    PGresult* res_ = nullptr;
    int row_ = -1;
    bool eseguito_ = false;
};

class Sessione {
    struct Chiave {};

public:
    // The connection for a setting, opened at the first call of the process
    // and kept. A server that cannot be reached or refuses the connection
    // throws Error kErroreServer naming the setting file.
    static std::shared_ptr<Sessione> Apri(const ImpostazioneServer& s);

    Sessione(Chiave, const ImpostazioneServer& s);
    ~Sessione();
    Sessione(const Sessione&) = delete;
    Sessione& operator=(const Sessione&) = delete;

    // `sql` in UTF-8, parameters $1 ...; nothing goes to the server before the
    // first Step. `kinds`: what each $n's context expects, in order; missing
    // ones are Sconosciuto (see TipiParam for the translator's numbers).
    Comando Prepara(const std::string& sql, const std::vector<TipoParam>& kinds = {});
    // Has the server prepare the command's text now, for the parameter types
    // its contexts expect, rather than with its first run: for the idle
    // moments of a process that knows what it will run. Outside a transaction
    // only (nothing is done inside one); a text the server refuses is left
    // to fail when it runs.
    void PreparaOra(const Comando& c);
    // Runs the commands as one, in one round trip: all of them, or, when one
    // fails, none (its failure thrown, a transaction left usable). Each then
    // gives its Changes(), and its rows to its Steps.
    void EseguiInsieme(const std::vector<Comando*>& comandi);
    // The server's description of `sql` (its columns), prepared unnamed for
    // those parameter types, in one round trip; a text the server refuses
    // throws, leaving a transaction usable. The caller frees the result.
    PGresult* Descrivi(const std::string& sql, const std::vector<Oid>& tipi);
    // Statements without rows and without parameters; several separated by
    // ";" are allowed. Inside a transaction they run under one savepoint.
    void Exec(const std::string& sql);

    // Nesting: the outer level is the server transaction, inner ones are
    // savepoints. Commit of an inner level keeps its work for the outer one;
    // Rollback undoes its work only. Outside a transaction each statement is
    // its own transaction.
    void Begin();
    void Commit();
    void Rollback();  // never throws for a lost connection
    bool InTransazione() const { return livello_ > 0; }
    int Livello() const { return livello_; }

    // A shared session-level advisory lock held from now on while the
    // session lives, taken again soon after the server ends it (pg_presenza.h).
    void TieniPresenza(std::int32_t classe, std::int32_t chiave);

    // Waits (at most the lock timeout, then Error 3260) for an advisory lock
    // held until the end of the outer transaction. Only meaningful inside one.
    void AdvisoryXactLock(long long key);
    // The same, in the same round trip giving the transaction's id on the
    // server, by which its outcome can be asked after its connection is lost.
    std::string AdvisoryXactLockConId(long long key);
    // What the server knows of transaction `id` now: "committed", "aborted",
    // "in progress", or "" when it knows nothing of it. Connects again when
    // the connection was lost; failures throw.
    std::string StatoTransazione(const std::string& id);

    // The raw connection for work this class does not do (catalog scripts):
    // held-back transaction commands are sent first. Do not leave it in
    // pipeline mode or with results unread.
    PGconn* Connessione();
    // Counts the sessions the connection has had on the server: raised each
    // time it connects again (after a restart of the server, a lost
    // connection), when every object of the old session (its temporary
    // tables) is gone with it. A connection known to be lost is made again
    // first, so that what is named next lives in the session counted.
    long long Generazione();
    // Counts the transactions and savepoints the server rolled back in this
    // process: a temporary table made inside one is gone with it, though the
    // session goes on.
    long long Annullate() const { return annullate_; }
    // Server-side prepared statements held now (for tests).
    int Preparate() const { return preparate_; }
    // Most statements kept prepared before the least used are dropped.
    static constexpr int kMaxPreparate = 2000;

private:
    friend class Comando;
    friend void DopoForkNelFiglio();
    friend std::vector<int> PidSessioniDati();
    friend int TabelleTemporaneeDati();
    friend long long RigheLetteServer(const std::string& prefisso);
    void Connetti();
    // Open, and out of pipeline mode: able to take a statement.
    bool Usabile() const;
    void ChiudiSeBloccata();
    void Assicura();
    void Dimentica();  // the server lost its prepared statements
    void Esegui(Comando& c);
    void Sfoltisci();
    [[noreturn]] void FallisciServer(const PGresult* r, std::string_view contesto);
    void InviaCoda(int* comandi);
    void EseguiSemplice(const std::string& sql, std::string_view contesto);
    void Ripristina();  // back to the statement's savepoint after its failure
    // Out of the pipeline a statement went in: the held-back transaction
    // commands sent with it are no longer held; a lost connection fails.
    void FinePipeline(bool persa, bool codaInviata, const PGresult* errore, std::string_view contesto);
    // What a statement that ran leaves behind: its write counted, the
    // prepared statements kept within bounds.
    void Riuscita(bool scrive, bool tx);
    // Whether a statement refused by the server is to be sent again, with its
    // text prepared anew.
    bool PreparaDiNuovo(Variante* v, std::string_view stato);
    Error ErroreCollegamento(const std::string& errore) const;

    std::vector<std::unique_ptr<Presenza>> presenze_;
    ImpostazioneServer impostazione_;
    PGconn* conn_ = nullptr;
    int livello_ = 0;
    std::vector<bool> aperto_;          // per level (index level-1): sent to the server
    std::vector<std::string> coda_;     // held-back transaction commands
    std::vector<std::string> daRilasciare_;  // prepared statements to DEALLOCATE
    std::unordered_map<std::string, std::shared_ptr<Istruzione>> istruzioni_;
    int preparate_ = 0;
    long long contatoreNomi_ = 0;
    long long generazione_ = 0;
    long long annullate_ = 0;
    long long uso_ = 0;
    bool scritto_ = false;  // the outer transaction changed rows
    // Scratch space of Esegui, kept to avoid allocations per statement.
    std::vector<Oid> tipi_;
    std::vector<const char*> valori_;
};

}  // namespace db::pg
