#pragma once
// The schema registry. Each subsystem declares the tables it owns, once, in a
// tables*.cpp of its folder, with a static registrar:
//
//   static const db::TableDecl decl{db::Table{
//       "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
//       {{"NumeroHotel", db::Integer}, {"NumeroPrenotazione", db::Long}, {"Nome", db::Text(100)}},
//       db::PrimaryKey{"NumeroHotel", "NumeroPrenotazione"},
//       {db::Index{"Arrivo", {"NumeroHotel", "DataArrivo"}}}}};
//
// Opening a declared file or table that is missing creates it with its
// indexes, so an empty data folder works.
//
// Season prefix: a file name that is not declared itself but ends with a
// declared file name, after a prefix made only of letters and digits, takes
// that declaration: "2023Scheda_Prenotazione.mdb" has the tables of
// "Scheda_Prenotazione.mdb". The longest declared name wins.
//
// How the types are stored in SQLite (the declared column type names the Jet
// type first, so any program reading the file recovers it):
//   Text(n) "TEXT(n)", Memo "MEMO TEXT", Date "DATETIME TEXT": text, UTF-8;
//   Byte, Integer, Long, Counter "BYTE/SHORT/LONG/COUNTER INTEGER": integers;
//   Yes/No "YESNO INTEGER": -1 for True, 0 for False;
//   Single, Double "SINGLE/DOUBLE REAL": binary floating point;
//   Currency "CURRENCY INTEGER": the amount in ten-thousandths, exact.
// Every text column uses the collation JETCI (see collation in sqlfunctions.h).
// Primary key fields are NOT NULL; a Counter that is the whole primary key is
// the row id, any other Counter is drawn as the highest value plus one.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

enum class Kind { Text, Memo, Byte, Integer, Long, Single, Double, Currency, YesNo, Date, Counter, Unknown };

struct FieldType {
    Kind kind = Kind::Unknown;
    int size = 0;  // Text(n) only
    friend bool operator==(const FieldType&, const FieldType&) = default;
};

constexpr FieldType Text(int n) { return {Kind::Text, n}; }
inline constexpr FieldType Memo{Kind::Memo};
inline constexpr FieldType Byte{Kind::Byte};
inline constexpr FieldType Integer{Kind::Integer};
inline constexpr FieldType Long{Kind::Long};
inline constexpr FieldType Single{Kind::Single};
inline constexpr FieldType Double{Kind::Double};
inline constexpr FieldType Currency{Kind::Currency};
inline constexpr FieldType YesNo{Kind::YesNo};
inline constexpr FieldType Date{Kind::Date};
inline constexpr FieldType Counter{Kind::Counter};
inline constexpr FieldType AutoNumber = Counter;

struct FieldDecl {
    std::string name;
    FieldType type;
};

struct PrimaryKey {
    std::vector<std::string> fields;
    PrimaryKey() = default;
    PrimaryKey(std::initializer_list<std::string> f) : fields(f) {}
};

struct Index {
    std::string name;
    std::vector<std::string> fields;
    bool unique = false;
    // A last term after the fields: an expression on the table's own fields,
    // in Jet's dialect. Each backend stores its own translation of this very
    // text, so a query ordering by the same text is read from the index.
    std::string espressione = {};
};

struct Table {
    std::string file;  // "Scheda_Prenotazione.mdb"
    std::string name;  // "Scheda_Prenotazione"
    std::vector<FieldDecl> fields;
    PrimaryKey key;
    std::vector<Index> indexes;
};

// Registers a declaration. Two declarations of one table (same file and name,
// letter case aside) are merged: fields and indexes are joined; a field
// declared with two different types, or two different primary keys, make
// every open of that file fail with a message naming the table.
class TableDecl {
public:
    explicit TableDecl(Table table);
};

// A declared file that another program of the suite keeps and this one only
// reads, registered beside its tables:
//   static const db::ReadOnlyFile file{"Generico.mdb"};
// The start does not ask to write it (core/avvio.h), and the roads that read
// it take a missing one as holding nothing.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(std::string_view fileName);
};
bool IsReadOnlyFile(std::string_view fileName);

// A declared file that a data folder may lack, registered beside its tables:
//   static const db::OptionalFile file{"Fatture.mdb"};
// one that another program of the suite makes, or a feature's that only the
// installations using it have (its presence is what turns it on), or one
// made by the first road that needs it. The first run does not make it, the
// start does not ask for it, and the roads that use it look whether it is
// there.
class OptionalFile {
public:
    explicit OptionalFile(std::string_view fileName);
};
bool IsOptionalFile(std::string_view fileName);

// A table that keeps rows typed for a new card of a register before the card
// has its code, under the card's working code in `column` (the department
// discounts of a new customer card under -1), registered beside the table:
//   static const db::WorkingCodeRows rows{{"Clienti", "ScoRep_Abituali.mdb", "ScoRepAbi", "CodiceCliente", ""}};
// The save that gives the card its code moves them there, every such table
// of the register at once. `filter`, when given, is a further fixed
// criterion the card's rows meet ("NumeroPrenotazione = 999999").
struct WorkingCodeTable {
    std::string owner;  // the register: the counter its codes are drawn from
    std::string file, table, column;
    std::string filter;
};
class WorkingCodeRows {
public:
    explicit WorkingCodeRows(WorkingCodeTable table);
};
// The tables registered for that register, in the order registered.
std::vector<WorkingCodeTable> WorkingCodeTables(std::string_view owner);

// A table whose rows a counter numbers, registered beside the table:
//   static const db::NumberedBy n{{"Contatori", "Preventivi", "Preventivi.mdb", "NomiPreventivi", "Progressivo"}};
// Every draw of that counter (DrawCounter) climbs over the highest number
// `column` holds among the rows the draw's own criterion picks in the table
// (the criterion names fields both tables have: the hotel's rows), so a
// counter left behind its records (a counters file made again, a row put
// back from a copy) never hands out a stored record's number; numbers other
// workstations drew from the counter meanwhile are no reason to climb.
struct NumberedTable {
    std::string counterTable, counterField;
    std::string file, table, column;
};
class NumberedBy {
public:
    explicit NumberedBy(NumberedTable table);
};
// The tables registered for that counter, in the order registered.
std::vector<NumberedTable> NumberedTables(std::string_view counterTable, std::string_view counterField);

// A file the program keeps whose every row can be made again from the
// stored bookings (the planning board and type counters by the recount; the
// counters by the highest numbers stored, of every season where a counter
// numbers every season's records, and by every draw, which climbs over those
// stored where it writes), registered beside its tables with the words that
// say how:
//   static const db::RebuiltFile file{"Disponibilita.mdb", "il planning ... è stato ricontato"};
// Beside stored bookings the start makes a missing one empty, runs what
// makes it again (SetRebuild, set by the subsystem that knows how) and says
// so, where it refuses any other file they need.
class RebuiltFile {
public:
    RebuiltFile(std::string_view fileName, std::string_view how);
};
bool IsRebuiltFile(std::string_view fileName);
// The words registered with it ("" when not registered).
std::string HowRebuilt(std::string_view fileName);
using Rebuild = void (*)();
void SetRebuild(std::string_view fileName, Rebuild rebuild);
// nullptr when nothing was set for the file.
Rebuild RebuildOf(std::string_view fileName);

// A file the program keeps that the first run makes, that a data folder may
// lack, and that holds nothing a stored booking needs (the events, the
// departments, the due dates, the customer types, the invoicing company),
// registered beside its tables: the start makes a missing one empty beside
// stored bookings too.
class LackableFile {
public:
    explicit LackableFile(std::string_view fileName);
};
bool IsLackableFile(std::string_view fileName);

// The declared files this program keeps: every declared file but those it
// only reads (ReadOnlyFile) and those a folder may lack (OptionalFile), in
// the order first declared. The start makes those a data folder lacks,
// unless that would hide stored bookings (core/avvio.h).
std::vector<std::string> OwnFiles();

// Declarations that apply to a database file name (bare name, any letter case,
// season prefix allowed). Empty when the file is not declared.
std::vector<const Table*> DeclaredTables(std::string_view fileName);
bool IsDeclaredFile(std::string_view fileName);
// Every declared file name, once each, in the order first declared.
std::vector<std::string> DeclaredFiles();
// Conflicts found while merging declarations of this file's tables ("" when none).
std::string DeclarationConflicts(std::string_view fileName);

// The SQLite column type text of a Jet type, and back (unknown texts give
// the kind their SQLite affinity suggests, or Unknown).
std::string StoredTypeName(FieldType type);
FieldType TypeFromStoredName(std::string_view declared);

// The whole numbers a field of a whole kind (Byte, Integer, Long, Counter)
// holds, as Jet holds them; nullopt for every other kind.
struct WholeRange {
    long long lowest, highest;
};
std::optional<WholeRange> WholeNumbers(FieldType type);

}  // namespace db
