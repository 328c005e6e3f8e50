#pragma once
// Jet SQL texts and criteria translated for the PostgreSQL server, and the
// lexical layer both translators share (jetsql.cpp writes SQLite, this one
// PostgreSQL; they read the same tokens).
//
// The server stores each logical file as a schema (pg_catalogo.h) and keeps
// the Jet functions in schema "jet" (pg_libreria.h). The text written here:
//  - parameters are $n, numbered in the order of the `?` of the Jet text from
//    firstParam + 1; `paramKinds` tells what each one's context expects, so
//    that the session can give it a type;
//  - tables are "schema"."Table" (the schema of this file, or of IN 'X.mdb');
//    `SELECT *` and `T.*` list the declared columns (the row identity
//    "_rowid" is a real column on the server and must not show);
//  - texts compare as Jet compares them through jet.key(), on both sides of
//    =, <>, <, >, <=, >=, BETWEEN and IN, and in ORDER BY; Like is
//    jet.like(value, pattern); Min/Max of a text are jet.min/jet.max;
//  - GROUP BY and DISTINCT on a text group by jet.key(text): texts equal to
//    Jet ("DBL", "dbl  ") are one group, and the text shown for the group is
//    min(text), one of the group's own spellings (always the same one);
//  - an integer used as a condition is tested `<> 0` (WHERE Attivo, NOT
//    Attivo); a condition used as a value is (condition)::integer, 1 or 0 as
//    SQLite gives it, Null when the condition is Null; IsNull(x) as a
//    condition is `x IS NULL`;
//  - a text and a number compare as SQLite compares them: a number literal
//    against a text is taken as a text; a text literal against a number
//    field as a number (3464 when it is none); a text expression against a
//    number field as a number (Val);
//  - ORDER BY puts Nulls first ascending, last descending, as SQLite does;
//    the rows of one table come in stored order ("_rowid") where the order
//    leaves them, as SQLite reads them by row id (TOP n picks the same rows);
//  - a simple SELECT's `keys` are the terms as they compare: a text key is
//    jet.key("Field") (bytea), so the recordset seeks on it with the key
//    value it read back;
//  - a field no table in reach has is refused with 3061 here, as SQLite
//    refuses it when preparing;
//  - Currency columns hold ten-thousandths: read plainly (top-level select
//    list, Sum/Min/Max there, ORDER BY and GROUP BY) they stay raw, inside
//    any other expression they are ("col" / 10000.0), an exact numeric;
//  - & is jet.cat(...), numbers entering a text (& or a text function) go
//    through jet.str(); Nz is coalesce, IIf is CASE WHEN, Trim is btrim(x, ' ').
//  - UPDATE ... SET: the server does not convert what is written into a field
//    as Jet does (Italian numbers, lengths, ranges); that stays in C++
//    (ConvertForField). A literal value is converted here and written as
//    stored; a parameter is marked, and the caller binds the converted,
//    stored value (Currency as its ten-thousandths); any other expression is
//    computed on the server and cast to the field's storage, through the
//    server type of an Integer's or Long's range so that a value outside it
//    fails there with 3349 as on SQLite (a Byte's range and a Text(n)'s
//    length are not checked there).
// Not written for the server: ORDER BY on a text after UNION (the server
// orders a union only by its output columns), DISTINCT with ORDER BY on a
// field it does not show.
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/detail.h"

namespace db::detail {

namespace jet {

enum class Tk { Word, Name, Str, Num, Param, Op, File, Hash };

struct Tok {
    Tk t;
    std::string s;
};

// The tokens of a Jet text; `;` at its end dropped. Throws 3075.
std::vector<Tok> Tokenize(std::string_view text);
std::string Upper(std::string_view s);  // A-Z only
bool IsKeyword(const std::string& upper);
bool IsAggregate(const std::string& upper);  // SUM, COUNT, MIN, MAX, AVG
// Error 3075 for the text, saying what is wrong in it.
[[noreturn]] void SyntaxIn(std::string_view text, std::string_view what);

// What both translators ask of token i: its kind (and, given, its text, a
// word's whatever its case); a keyword; a function's name (a word before "("
// that is no keyword, or LEFT and RIGHT); a name that is neither.
bool Is(const std::vector<Tok>& toks, size_t i, Tk t, std::string_view s = {});
bool IsKeywordAt(const std::vector<Tok>& toks, size_t i);
bool IsFunctionAt(const std::vector<Tok>& toks, size_t i);
bool IsIdentAt(const std::vector<Tok>& toks, size_t i);

// What a translator reads: the Jet text and its tokens, the number its
// parameters follow, the tables a criterion is about, and whether the text is
// an expression (a criterion) rather than a statement; with the questions
// both translators ask of the tokens.
class Lettura {
protected:
    Lettura(std::string_view jet, int firstParam, const std::vector<const TableInfo*>& context, bool expression)
        : jet_(jet), first_(firstParam), context_(context), expression_(expression) {}

    [[noreturn]] void Syntax(std::string_view what) const { SyntaxIn(jet_, what); }
    bool Is(size_t i, Tk t, std::string_view s = {}) const { return jet::Is(toks_, i, t, s); }
    bool IsKeywordAt(size_t i) const { return jet::IsKeywordAt(toks_, i); }
    bool IsFunctionAt(size_t i) const { return jet::IsFunctionAt(toks_, i); }
    bool IsIdentAt(size_t i) const { return jet::IsIdentAt(toks_, i); }

    std::string_view jet_;
    int first_;
    const std::vector<const TableInfo*>& context_;
    bool expression_;
    std::vector<Tok> toks_;
};

}  // namespace jet

// How the translator reaches the server's catalog, so that it runs (and is
// tested) without a server.
class ContestoPg {
public:
    virtual ~ContestoPg() = default;
    // The schema of a logical file, UTF-8, as pg::NomeSchema gives it; ""
    // names the file the text belongs to. Throws 3024 for a file neither
    // present nor declared.
    virtual std::string Schema(std::string_view file) = 0;
    // The table of that file, letter case ignored; nullptr when absent.
    virtual const TableInfo* Tabella(std::string_view file, std::string_view table) = 0;
    // The file's name for messages ("" = the text's own file).
    virtual std::string NomeFile(std::string_view file) { return std::string(file); }
};

// What a parameter's context expects: the session types it from this and the
// value bound.
enum TipoParametroPg : int { kIgnoto = 0, kTesto = 1, kIntero = 2, kVirgolaMobile = 3, kValuta = 4 };

// One field of UPDATE ... SET. A literal value (a text, a number, Null,
// True) is converted while translating and `valore` is the stored literal:
// a value Jet refuses for the field refuses the text (3421, 3163, 3349).
struct AssegnazionePg {
    ColumnInfo campo;
    std::string valore;  // the value as the text writes it (after "=")
    // The value is the parameter $parametro alone: bind ConvertForField(value,
    // campo.type) as stored (Currency as ten-thousandths). paramKinds holds
    // the stored kind (text, integer or float).
    int parametro = 0;
};

// Translation::paramKinds holds, for each parameter of the text, its
// TipoParametroPg; Translation::schemas the schemas (UTF-8) of the other
// files the text reads.
struct TraduzionePg : Translation {
    std::vector<AssegnazionePg> assegnazioni;
    // The top-level output columns with the Jet type known for them
    // (Kind::Unknown when none): a declared column keeps its type, a Currency
    // aggregate is Currency, a text expression Memo, an integer Long, a
    // number Double.
    std::vector<std::pair<std::string, FieldType>> colonne;
};

// `context`: the tables a criterion's bare field names belong to (the
// recordset's), with `expression` true: the text is then a condition. Faulty
// texts throw the Jet numbers the SQLite translation gives for them.
TraduzionePg TraduciPg(ContestoPg& contesto, std::string_view jet, int firstParam,
                       const std::vector<const TableInfo*>& context, bool expression);

// "\"name\"" for a name already in UTF-8 (a schema name).
std::string QuoteIdentUtf8(std::string_view utf8);

}  // namespace db::detail
