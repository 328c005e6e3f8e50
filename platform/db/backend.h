#pragma once
// The seam between the data layer and the engine that stores its logical
// files. Everything above it (recordsets, Execute, counters, look-ups,
// transactions, the Jet SQL translator, the remembered statements) is written
// once; a backend supplies what differs between engines. There are two kinds:
// the SQLite files of the data folder (sqlite_backend.cpp, the default) and a
// database server, chosen once per data folder where database.cpp makes its
// backends (see ChooseBackend there).
//
// What a backend provides:
//
// 1. A `Backend` per data folder: opens a logical file ("X.mdb", names
//    without regard to letter case) as a `Connection` whose declared tables,
//    fields and indexes exist (EnsureSchema), creating the file when it is
//    declared and missing, Error 3024 when it is neither; tells whether a file
//    exists, lists files by a files::List pattern, copies one file over
//    another (others that have the target open see the new rows at their next
//    query) and deletes one. Before replacing or deleting a file it calls
//    ForgetFile (detail.h) so that the cached connections let go of it, and it
//    reaches the cached connection of a file through OpenCached.
//
// 2. A `Connection` subclass (detail.h) per logical file and process:
//    - compiles statements (`Statement` below; the base class keeps them by
//      text, so the kinds of a text's parameters, given at its first
//      compilation, hold for it) and executes statements without rows;
//    - names other files for cross-file SQL: SchemaFor gives "main" for the
//      connection's own file on every engine, another file a name that
//      QualifiedName and the translated texts use as a qualifier;
//      EnsureAttached/LetGo/Identity are for engines that must attach files
//      to a connection (a server reaches every schema at once: no-ops);
//    - reads its catalog: TableNames in creation order; LoadColumns gives
//      names, Jet types (schema.h's TypeFromStoredName decodes the declared
//      type names), key flags and the row identity column (TableInfo::rowid:
//      an integer, unique, growing in insertion order; the recordsets order
//      ties and keep their place by it);
//    - creates what the registry declares (EnsureSchema), and nothing when
//      the file holds DeclarationStamp already;
//    - runs transactions by nesting level (level 0 the outer one; a failed
//      statement inside leaves it usable, as on SQLite) and one read
//      transaction around a batch of look-ups (BeginReading);
//    - warms up after start-up what the last run used (WarmUpTable,
//      WarmUpWrites; nothing where it means nothing);
//    - reports errors as db::Error with the Jet numbers value.h lists: 3022
//      duplicate key, 3058 Null key field, 3260 locked, 3078/3061/3085
//      unknown table, field, function, "#nnnn text" raised by the layer's
//      SQL functions as nnnn, 3075 any other fault of a text.
//
// 3. A `Statement`: binds by 1-based position (a criterion's value, a value
//    converted for a field of a type, a raw value read back from a row, an
//    integer, a UTF-8 text, a list of row ids), steps through the rows (the
//    first Step runs it), describes its columns before any Step, reads a
//    column as a Value of a field type, as a raw value (kept to bind it back
//    exactly) or as an integer, and gives the rows a write changed and the
//    row id an INSERT made. Currency is stored exact, as ten-thousandths.
//
// 4. A `Dialect`: the spellings of the SQL the layer writes itself (the
//    translator's texts come from jetsql.cpp): parameters, the row-id list,
//    null-safe equality, ORDER BY terms with SQLite's null order (Null first
//    ascending, last descending), LIMIT, a table's fields, INSERT's row id, the counter drawn
//    as max + 1 (serialised by the engine), the first row to change in an
//    UPDATE, and the snapshot tables (read-only copies of a grouped SELECT).
//
// Text is UTF-8 in SQL texts and bound values, 1252 in names the layer hands
// over (table, field and file names) unless said otherwise.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/schema.h"
#include "platform/db/value.h"

namespace db::detail {

class Connection;
struct TableInfo;

enum class SqlType { Null, Integer, Float, Text, Blob };

// A raw stored value, kept to bind it back exactly (positioning keys).
struct SqlVal {
    SqlType type = SqlType::Null;
    long long i = 0;
    double d = 0;
    std::string s;  // Text: UTF-8; Blob: the bytes
    // The engine's own type of the value when the tag alone does not say it
    // (a server's type id, `s` then holding the value's text form); 0: none.
    unsigned native = 0;
};

// What the context of each parameter of a translated text expects, in the
// order of the parameters: 0 unknown, 1 text, 2 integer, 3 float, 4 currency
// (jetsql_pg.h's TipoParametroPg). An engine whose parameters are typed when
// a statement is compiled takes the type from this and the value bound;
// SQLite needs none. Parameters past the list are typed by what is bound.
using ParamKinds = std::vector<int>;

// A compiled statement of a connection. One user at a time (see Cursor).
class Statement {
public:
    virtual ~Statement() = default;
    virtual void Bind(int i, const Value& param) = 0;  // a criterion's parameter (Currency as its decimal value)
    virtual void BindStored(int i, const Value& v, FieldType type) = 0;  // a value converted for a field of that type
    virtual void Bind(int i, const SqlVal& v) = 0;
    virtual void BindInt(int i, long long v) = 0;
    virtual void BindText(int i, std::string_view utf8) = 0;
    virtual void BindIds(int i, const std::vector<long long>& ids) = 0;  // for Dialect::IdIn
    virtual bool Step() = 0;   // true when a row is ready; failures throw
    virtual void Reset() = 0;  // to run again, the bound values kept
    virtual void Clear() = 0;  // done with: reset, values unbound, nothing held open in the engine
    virtual int Columns() = 0;
    virtual std::string ColumnName(int col) = 0;  // 1252
    virtual FieldType ColumnType(int col) = 0;    // the declared type; Unknown for an expression
    // The table and field a column reads (1252); false for an expression.
    virtual bool ColumnOrigin(int col, std::string& table, std::string& field) = 0;
    virtual Value Read(int col, FieldType type) = 0;
    virtual SqlVal Raw(int col) = 0;
    virtual long long Int(int col) = 0;  // Null as 0
    virtual long long Changes() = 0;     // rows the last run inserted, changed or deleted
    virtual long long InsertedId() = 0;  // the row id of the row the last INSERT added
};

// The spellings of the SQL the layer writes itself.
class Dialect {
public:
    virtual ~Dialect() = default;
    virtual std::string Param(long n) const = 0;
    // rowId is among the ids bound to parameter n (Statement::BindIds).
    virtual std::string IdIn(const std::string& rowId, long n) const = 0;
    virtual std::string NullSafeEq(const std::string& a, const std::string& b) const = 0;
    // An ORDER BY term: Null sorts first ascending, last descending.
    virtual std::string OrderTerm(const std::string& expr, bool desc) const = 0;
    virtual std::string Limit(const std::string& count) const = 0;  // " LIMIT count"
    // The select list of every field of a table, in order, without a hidden row identity.
    virtual std::string AllColumns(const TableInfo& t) const = 0;
    // A condition no index may serve (the rows are few and named by id), Null as false.
    virtual std::string Unindexed(const std::string& cond) const = 0;
    // Added to an INSERT so that Statement::InsertedId gives its row id.
    virtual std::string Returning(const std::string& rowId) const = 0;
    // The next counter value of a column not set in an INSERT: one more than the highest.
    virtual std::string NextCounter(const std::string& column, const TableInfo& t) const = 0;
    // The row id of the first row (in stored order) of t meeting `where`, as
    // an UPDATE's target, in a parenthesised subquery.
    virtual std::string FirstRowToChange(const TableInfo& t, const std::string& where) const = 0;
    // Snapshot tables: the schema FindTable finds them in, the qualified name
    // to create, fill and empty them, a column of their CREATE TABLE list and
    // the statement creating one.
    virtual std::string TempSchema() const = 0;
    virtual std::string TempTable(const std::string& name) const = 0;
    virtual std::string TempColumn(const std::string& name1252, FieldType type) const = 0;
    virtual std::string CreateTemp(const std::string& name, const std::string& columns) const = 0;
};

// The engine of one data folder.
class Backend {
public:
    virtual ~Backend() = default;
    // A new connection to the file, its declarations brought about.
    virtual std::shared_ptr<Connection> Open(std::string_view fileName) = 0;
    virtual bool Exists(std::string_view fileName) = 0;
    virtual std::vector<std::string> List(std::string_view pattern) = 0;
    virtual void Copy(std::string_view from, std::string_view to) = 0;
    virtual void Delete(std::string_view fileName) = 0;
    // A stored file without a byte in it, and the first page of such a file
    // written as a new file's is (db.h's FileIsEmpty, OpenEmptyAsNew): only
    // for an engine whose files are files.
    virtual bool Empty(std::string_view) { return false; }
    virtual void WriteFirstPage(std::string_view) {}
    // Reaches the storage now, so that what makes it unusable is told before
    // any work: nothing for files of the folder.
    virtual void Prepara() {}
    // One transaction across the folder's files (db.h's FolderTransaction),
    // for an engine that has one: Begin tells whether it was begun.
    virtual bool AtomicAcrossFiles() const { return false; }
    virtual bool BeginFolder() { return false; }
    virtual void CommitFolder() {}
    virtual void RollbackFolder() noexcept {}
};

// The SQLite files of the current folder.
std::shared_ptr<Backend> MakeSqliteBackend();

}  // namespace db::detail
