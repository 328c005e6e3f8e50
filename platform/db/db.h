#pragma once
// The data layer: Jet databases stand in as SQLite files, one per logical
// database file, in the data folder (the process's current folder), under the
// system's own names ("Scheda_Prenotazione.mdb"), letter case ignored. Tables
// are declared in the schema registry (schema.h); recordsets keep DAO's shape.
//
//   db::Database d = db::OpenDatabase("Camere_Prenotazione.mdb");
//   db::Recordset rs = d.OpenRecordset("SELECT * FROM Camere_Prenotazione WHERE NumeroPrenotazione = ?", {n});
//   for (rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ?", {h, n}); !rs.NoMatch();
//        rs.FindNext("NumeroHotel = ? and NumeroPrenotazione = ?", {h, n})) {
//       rs.Edit();
//       rs["NumeroPrenotazione"] = nuovo;
//       rs.Update();
//   }
//
// SQL texts and criteria are Jet's dialect (see jetsql.cpp for what is
// understood) with `?` where a value goes; values are always bound, never
// pasted into the text. Field names that come from data must be checked with
// IsKnownField before they are written into a text (as [Name]).
//
// Recordsets are dynasets over the rows of one table: each operation is one
// short query (nothing stays open between calls, so a recordset kept for the
// whole run holds no lock). Their order is the SELECT's ORDER BY, else the
// order rows were added. A FindFirst, FindLast, MoveFirst or MoveLast reads
// the rows as they are now (changes and new rows of others included); a walk
// with MoveNext or MovePrevious visits the rows that were there when it began,
// as a DAO keyset, reading their fields a few hundred at a time. So does a
// walk with FindNext (or FindPrevious) and the same criterion and values: its
// first step notes every match after the current row, each step then goes to
// the next of them that still exists and still matches, as it is now (they
// are read a few hundred ahead, again after a write to the file by this
// process, and when that read is over 50 ms old: a change another workstation
// commits meanwhile may show up to 50 ms late; past its first rows a walk
// reads ahead only the fields read so far, the others when first asked for,
// and a row deleted meanwhile then gives 3167). Rows others add (or change so
// they match) after that first step may be missed by the walk, and rows others
// move in the order keep their place in it; rows this recordset adds that
// match are reached. Rows this recordset added or changed stay in it even
// when they no longer meet its WHERE, as in a DAO dynaset. SELECT texts that
// join tables, group, aggregate, use DISTINCT or TOP give read-only snapshots
// taken at open.
//
// Amounts: a Currency field holds ten-thousandths as an integer, so amounts
// and their sums are exact. SQL texts see it as its decimal value inside
// expressions (`Importo > ?`, `Val(Importo) = ?`); a plain column of the
// select list and Sum/Min/Max of it come back as Currency values.
//
// Text: every text column compares ignoring letter case (all 1252 letters)
// and trailing blanks, in criteria, keys, ORDER BY and texts that functions
// give; tables made outside this layer keep their own collation.
//
// Several processes share the files: WAL journal, a 10 s busy timeout,
// synchronous=NORMAL. The data folder must be on a local disk. A Transaction
// covers one file; a file first named by `IN 'X.mdb'` cannot be attached
// while a Transaction is open on the connection (Error 3000), and writes to
// two files are each atomic, not atomic together.
//
// With the server setting (server.h) the same holds on a PostgreSQL server
// instead (pg_backend.h): each file is a schema, and the folder may be
// shared by several PCs. The Transactions of a process then share one server
// transaction: one begun while another is open, on any file, is a savepoint
// of it, and its rollback undoes only its own work. Any file may be named
// inside one, and FolderTransaction below makes writes to several files
// atomic together.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/schema.h"
#include "platform/db/value.h"

namespace db {

namespace detail {
class Backend;
class Connection;
}

class Recordset;

// One field of the current record (or of the record being edited): readable
// as a Value, assignable between Edit/AddNew and Update. Text written into a
// numeric or Currency field is converted as Jet converts it ("1.234,50").
class Field {
public:
    Value Get() const;
    operator Value() const { return Get(); }
    Field& operator=(const Value& v);
    Field& operator=(const Field& other) { return *this = other.Get(); }

    bool IsNull() const { return Get().IsNull(); }
    std::string AsString() const { return Get().AsString(); }
    long long AsLong() const { return Get().AsLong(); }
    double AsDouble() const { return Get().AsDouble(); }
    text::Currency AsCurrency() const { return Get().AsCurrency(); }

    const std::string& Name() const;
    FieldType Type() const;

private:
    friend class Recordset;
    Field(Recordset* rs, int column) : rs_(rs), column_(column) {}
    Recordset* rs_;
    int column_;
};

class Recordset {
public:
    Recordset();  // not open yet: every use but assignment throws Error 91
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    ~Recordset();

    // Find* visit the rows meeting the criterion in the recordset's order,
    // from the start, the end or the current row (also from a row just
    // deleted). They return !NoMatch(); when nothing matches the current
    // record does not change.
    bool FindFirst(std::string_view criterion, const Params& params = {});
    bool FindNext(std::string_view criterion, const Params& params = {});
    bool FindLast(std::string_view criterion, const Params& params = {});
    bool FindPrevious(std::string_view criterion, const Params& params = {});
    bool NoMatch() const;

    // As DAO: MoveFirst/MoveLast on an empty recordset, MoveNext at EOF and
    // MovePrevious at BOF throw 3021. (Eof/Bof: EOF is a C macro.)
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool Eof() const;
    bool Bof() const;
    long long RecordCount();  // the rows in the recordset now

    // AddNew/Edit fill a buffer that Update writes; CancelUpdate or any
    // move drops it. After AddNew + Update the current record is the one
    // before AddNew (as DAO); MoveToLastModified goes to the row written.
    // Delete leaves no current record until the next Move or Find.
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    void MoveToLastModified();

    db::Field operator[](std::string_view name) { return Field(name); }
    db::Field Field(std::string_view name);  // unknown name: Error 3265
    db::Field Field(int index);
    const std::vector<std::string>& Fields() const;  // names in table (or select list) order
    bool IsReadOnly() const;
    bool IsOpen() const { return p_ != nullptr; }
    void Close();  // as DAO: the recordset cannot be used again until reopened

private:
    friend class Database;
    friend class db::Field;
    friend std::vector<Recordset> OpenTogether(const std::vector<struct DaAprire>&);
    struct Impl;
    Impl& M() const;
    std::unique_ptr<Impl> p_;
};

// How a recordset's walk reads its rows. Paged: a few first (a recordset is
// often opened to look at one row or whether there is any), the rest when
// the walk goes on. Whole: the caller walks every row (a list, a board), so
// its first read brings them all, fields included: one round trip to a
// server, and one statement whose plan no resume condition changes.
enum class Reading { Paged, Whole };

// A logical database file. Handles are cheap to copy; the connection behind
// them is cached per file for the process.
class Database {
public:
    Database() = default;  // not open yet: every use but assignment throws Error 91
    // A table name, or a SELECT text with its parameters.
    Recordset OpenRecordset(std::string_view tableOrSelect, const Params& params = {}, Reading reading = Reading::Paged);
    // UPDATE or DELETE in Jet SQL; returns the rows changed. SET values are
    // converted as Jet converts what is written into each field.
    long long Execute(std::string_view sql, const Params& params = {});
    const std::string& Name() const;
    std::vector<std::string> TableNames();
    bool IsOpen() const { return c_ != nullptr; }
    void Close() { c_.reset(); }  // this handle only: the connection stays cached (see CloseAll)

private:
    friend Database OpenDatabase(std::string_view);
    friend size_t PreparaIstruzioniRicordate(size_t);
    friend class Transaction;
    friend long long DrawCounter(Database&, std::string_view, std::string_view, std::string_view, const Params&);
    friend Value AddToField(Database&, std::string_view, std::string_view, const Value&, std::string_view, const Params&);
    friend std::vector<std::optional<Value>> LookUp(Database&, std::string_view, std::string_view, std::string_view,
                                                    const std::vector<Params>&);
    friend std::vector<long long> ExecuteTogether(const std::vector<struct DaEseguire>&);
    explicit Database(std::shared_ptr<detail::Connection> c) : c_(std::move(c)) {}
    detail::Connection& C() const;
    std::shared_ptr<detail::Connection> c_;
};

// Opens (creating a declared file that is missing, with its tables) the
// logical database. A file holding an old Jet database, or that is damaged,
// is refused with Error 3343 naming it, and left untouched; a missing file
// that is not declared gives 3024. A name may carry a folder ("dir\X.mdb").
Database OpenDatabase(std::string_view fileName);

// The only ways database files are touched. Nothing else may open, read or
// close a database file (or its "-wal", "-shm") while the process may have it
// open: on Linux that drops every lock the process holds on the file, and a
// workstation that leaves next then deletes the log this one still writes into.
bool FileExists(std::string_view fileName);
std::vector<std::string> ListFiles(std::string_view pattern);  // "*SCHEDA_PRENOTAZIONE.MDB", case ignored
// A consistent copy, replacing the content of `to` in one transaction, so that
// workstations that have `to` open see the copy at their next query (an old
// Jet or a damaged `to` is replaced whole). 3260 when `to` stays locked.
void CopyFile(std::string_view from, std::string_view to);
// Deletes the file with its companions; this process lets go of it first.
void DeleteFile(std::string_view fileName);
// Whether the file is there without a byte in it: its making was cut between
// SQLite creating the file and writing its first page (a workstation making
// it at this very moment is given the time an open gives it). Never on the
// server, whose files are made in one transaction and are no files.
bool FileIsEmpty(std::string_view fileName);
// A file without a byte in it opened as the new file it was being made into,
// its tables made, in place. Any other open refuses such a file (3343): only
// the caller knows that nothing was stored in it.
Database OpenEmptyAsNew(std::string_view fileName);
// The program's first use of the data: a folder whose tables live on a server
// is connected now, and refused (db::Error naming the setting file) when the
// server holds none of its files: the copy tool makes them there, never the
// program. Nothing to do for the folder's own files.
void PreparaArchivi();
// Drops the cached connections (tests, season changes). Handles still held
// keep their own connection until released.
void CloseAll();

// Statements compiled in one run, remembered in the user's cache file for the
// next run, which compiles them in an idle moment after start-up so that its
// first save and search run as fast as the later ones. Nothing is remembered
// until RicordaIstruzioni names the file (the program does; tests do not);
// an empty name stops it.
void RicordaIstruzioni(const std::filesystem::path& file);
// Compiles up to `quante` remembered statements not compiled yet in this run,
// in the current data folder, opening only database files that exist; a text
// that no longer compiles is passed over. Returns how many are left.
size_t PreparaIstruzioniRicordate(size_t quante);
// Writes the list back (whole, through a temporary file) when this run added to it.
void SalvaIstruzioniRicordate();

// A write transaction on one file (BEGIN IMMEDIATE; nested ones are
// savepoints). Rolled back on destruction unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();
    void Rollback();

private:
    std::shared_ptr<detail::Connection> c_;
    int level_;
    bool done_ = false;
};

// All-or-nothing across files. On the server backend (server.h) every file of
// the folder is in one database, and a FolderTransaction makes everything
// written through the data layer until Commit (Transactions on any file
// nested inside it included) one server transaction: all of it is kept, or
// none (Rollback, destruction, a process that dies, a connection lost). With
// the SQLite files there is no such transaction and it does nothing: each
// file's Transaction is atomic alone, and AtomicAcrossFiles() is false.
// Rows written inside it stay locked against other workstations' writers
// until it ends. Not nested; Transactions opened inside it end inside it.
bool AtomicAcrossFiles();

// A commit whose connection was lost before its answer came is asked after:
// done, it counts as done; undone, it fails as any lost connection does; and
// when the server cannot tell, Commit fails with this number.
inline constexpr int kEsitoIgnoto = 3152;

class FolderTransaction {
public:
    FolderTransaction();  // in the current data folder
    ~FolderTransaction();
    FolderTransaction(const FolderTransaction&) = delete;
    FolderTransaction& operator=(const FolderTransaction&) = delete;
    void Commit();
    void Rollback() noexcept;
    bool Active() const { return b_ != nullptr; }

private:
    std::shared_ptr<detail::Backend> b_;
};

// An UPDATE or DELETE in Jet SQL on a file of the folder, for ExecuteTogether.
struct DaEseguire {
    Database db;
    std::string sql;
    Params params;
};
// Runs them as Execute runs each, as one: on the server sent together, in
// one round trip, all of them done or, when one fails, none (its failure
// thrown); on the SQLite files each in turn, each atomic for its file.
// Returns the rows each changed.
std::vector<long long> ExecuteTogether(const std::vector<DaEseguire>& scritture);

// A SELECT on a file of the folder, for OpenTogether.
struct DaAprire {
    Database db;
    std::string select;
    Params params;
};
// Opens each as OpenRecordset(select, params, Reading::Whole) opens it: on
// the server their first reads go together, in one round trip, each
// recordset then on its first row (or at its end); on the SQLite files each
// reads at its first use, as any recordset.
std::vector<Recordset> OpenTogether(const std::vector<DaAprire>& letture);

// Adds one to `counterField` of the first row (in stored order) meeting the
// criterion and returns the new value, in one statement: two workstations never
// draw the same number, never one stored in the tables the counter numbers
// (db::NumberedBy, among the rows the criterion picks), and above every one
// stored there not drawn from it (the counter climbs to the highest and draws
// again). A number past the highest the counter's field or those columns hold
// is refused, before anything is written: db::CounterExhausted
// (contatore_esaurito.h). No such row: Error 3021.
long long DrawCounter(Database& db, std::string_view table, std::string_view counterField, std::string_view criterion,
                      const Params& params = {});
// Adds `amount` to a numeric or Currency field of the first row meeting the
// criterion, atomically; returns the new value. No such row: Error 3021.
Value AddToField(Database& db, std::string_view table, std::string_view field, const Value& amount,
                 std::string_view criterion, const Params& params = {});

// For each column of a table of the folder: the lowest and highest value
// among the rows meeting the criterion that hold `from` or more there (Null
// for none; nullopt where the file is not there), each in one statement, all
// sent together on a server (one round trip): a recordset would walk the rows.
struct ColumnOf {
    std::string file, table, column;
};
std::vector<std::optional<std::pair<Value, Value>>> ColumnRanges(const std::vector<ColumnOf>& columns,
                                                                std::string_view criterion, const Params& params,
                                                                long long from);

// Look-ups for a list: for each set of values in turn, the field of the first
// row (in stored order) of the table meeting the criterion, as a FindFirst on
// the table would find it; nullopt when no row meets it. One statement and
// one read of the file for them all, where a recordset would run a query per
// value. Unknown table 3078, unknown field 3265.
std::vector<std::optional<Value>> LookUp(Database& db, std::string_view table, std::string_view field,
                                         std::string_view criterion, const std::vector<Params>& values);

// For identifiers that come from data (listing definitions): whether the
// file has (or declares) the table, and the table the field.
bool IsKnownTable(std::string_view file, std::string_view table);
bool IsKnownField(std::string_view file, std::string_view table, std::string_view field);

}  // namespace db
