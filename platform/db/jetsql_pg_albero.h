// The tree the Jet text is parsed into on its way to the server's text, and
// the translator that parses, binds and writes it (jetsql_pg.cpp parses,
// jetsql_pg_lega.cpp binds, jetsql_pg_scrivi.cpp writes). Private to the
// data layer.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/jetsql_pg.h"
#include "platform/db/pg_sessione.h"
#include "platform/text/text.h"

namespace db::detail::jetpg {

using jet::Tk;
using jet::Tok;
using jet::Upper;

// What an operand holds. Num is an exact decimal (a Currency column read as
// its amount, a decimal literal); Bool a condition.
enum class Ty { Unknown, Null, Text, Int, Float, Num, Bool };

inline bool Numeric(Ty t) { return t == Ty::Int || t == Ty::Float || t == Ty::Num || t == Ty::Bool; }

inline Ty TyOf(Kind k) {
    switch (k) {
    case Kind::Text:
    case Kind::Memo:
    case Kind::Date: return Ty::Text;
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long:
    case Kind::Counter:
    case Kind::YesNo: return Ty::Int;
    case Kind::Single:
    case Kind::Double: return Ty::Float;
    case Kind::Currency: return Ty::Num;
    case Kind::Unknown: return Ty::Unknown;
    }
    return Ty::Unknown;
}

inline int ParamKind(Ty t) {
    switch (t) {
    case Ty::Text: return kTesto;
    case Ty::Int:
    case Ty::Bool: return kIntero;
    case Ty::Float: return kVirgolaMobile;
    case Ty::Num: return kValuta;
    default: return kIgnoto;
    }
}

// Precedence of the outermost operator of a piece of server text, to know
// when it needs brackets inside another.
enum Prec { kOr = 1, kAnd, kNot, kIs, kCmp, kIn, kAdd, kMul, kUnary, kTop };

struct Frag {
    std::string s;
    int p = kTop;
};

inline std::string Wrap(const Frag& f, int min) { return f.p < min ? "(" + f.s + ")" : f.s; }

// A number as written in the text (a literal, or a text compared with a
// number), read whole with the same result under any C locale: a whole number
// that fits an integer is one, anything else a double, as SQLite reads it.
struct Numero {
    enum Esito { kNessuno, kFuori, kLetto } esito = kNessuno;  // none, out of a double's range, read
    bool intero = false;
    long long i = 0;
    double d = 0;
};

inline Numero LeggiNumero(std::string_view t) {
    Numero n;
    if (t.empty()) return n;
    const char* const end = t.data() + t.size();
    if (t.find_first_of(".eE") == std::string_view::npos) {
        const auto r = std::from_chars(t.data(), end, n.i);
        if (r.ptr != end) return n;  // "nan", "inf", "12abc"
        if (r.ec == std::errc()) {
            n.intero = true;
            n.esito = Numero::kLetto;
            return n;
        }
    }
    const auto r = std::from_chars(t.data(), end, n.d);
    if (r.ptr != end) return n;
    if (r.ec == std::errc::result_out_of_range) n.esito = Numero::kFuori;
    else if (r.ec == std::errc() && std::isfinite(n.d)) n.esito = Numero::kLetto;
    return n;
}

inline std::string Literal(std::string_view s1252) {
    std::string out = "'";
    for (char ch : text::ToUtf8(s1252)) out += ch == '\'' ? std::string("''") : std::string(1, ch);
    return out + "'";
}

struct Select;

struct Col {
    std::string name;  // canonical, 1252
    FieldType field;   // declared type (Unknown for computed columns)
    Ty ty = Ty::Unknown;
    bool currency = false;  // holds ten-thousandths
};

struct Expr {
    enum class K {
        Col, Num, Str, Param, Null, Bool, Neg, Arith, Cat, Cmp, Not, And, Or, Like, Between, InList, InSelect,
        Exists, IsNull, Func, Sub, Star, Case
    } k;
    std::string s;     // operator, function (upper case), literal text, qualifier of a column
    std::string name;  // column as written
    std::vector<std::unique_ptr<Expr>> a;
    std::unique_ptr<Select> sub;
    bool neg = false;       // NOT LIKE, NOT BETWEEN, NOT IN, IS NOT NULL
    bool distinct = false;  // Count(DISTINCT x)
    bool otherwise = false;  // CASE ... ELSE
    bool qualified = false;
    int param = 0;
    // From binding:
    Ty ty = Ty::Unknown;
    bool currency = false;  // a Currency column (ten-thousandths stored)
    bool raw = false;       // a Currency column read plainly
    bool text = false;      // comparisons: compared as texts
    FieldType field;
    std::string colText;           // the column as the server text names it
    const Expr* alias = nullptr;   // ORDER BY naming an output column: its expression

    explicit Expr(K kind) : k(kind) {}
};
using ExprP = std::unique_ptr<Expr>;

struct Source {
    std::string qual;      // name or alias, 1252
    std::string qualText;  // quoted
    std::vector<Col> cols;
};

struct FromItem {
    enum class K { Table, Derived, Join } k = K::Table;
    const TableInfo* info = nullptr;
    std::string sqlName;
    std::string alias;
    std::unique_ptr<Select> sub;
    std::unique_ptr<FromItem> l, r;
    std::string join;
    ExprP on;
};

struct Item {
    ExprP e;
    std::string alias;
    bool star = false;
    std::string starQual;
    std::string outName;  // the name it gets in the output, when one is known
};

struct Order {
    ExprP e;
    bool desc = false;
};

struct Select {
    int depth = 0;
    bool part = false;  // a later part of a UNION
    bool distinct = false;
    std::string top;
    std::vector<Item> items;
    std::vector<std::unique_ptr<FromItem>> from;
    ExprP where, having;
    std::vector<ExprP> group;
    std::vector<Order> order;
    std::vector<std::pair<bool, std::unique_ptr<Select>>> unions;
    // From binding:
    std::vector<Source> scope;
    std::vector<Col> outputs;
    bool aggregate = false;
    bool keyFirst = false;  // the first output is compared as a text (IN (SELECT ...))
};

// The tables a name may belong to: the select's own, then those around it.
struct Scope {
    const Scope* outer = nullptr;
    const std::vector<Source>* sources = nullptr;
};

class Pg : jet::Lettura {
public:
    Pg(ContestoPg& c, std::string_view jet, int firstParam, const std::vector<const TableInfo*>& context, bool expression)
        : Lettura(jet, firstParam, context, expression), c_(c) {}

    TraduzionePg Run();

private:
    // ---- tokens
    bool At(Tk t, std::string_view s = {}) const { return Is(pos_, t, s); }
    bool Kw(std::string_view s) const { return Is(pos_, Tk::Word, s); }
    bool Accept(Tk t, std::string_view s = {}) {
        if (!At(t, s)) return false;
        ++pos_;
        return true;
    }
    bool AcceptKw(std::string_view s) { return Accept(Tk::Word, s); }
    void Expect(Tk t, std::string_view s, std::string_view what) {
        if (!Accept(t, s)) Syntax(what);
    }

    // ---- parsing
    std::unique_ptr<Select> ParseSelect(int depth);
    std::unique_ptr<FromItem> ParseFromItem(int depth);
    std::unique_ptr<FromItem> ParseFromPrimary(int depth);
    std::string ParseAlias();
    ExprP ParseExpr(int depth) { return ParseOr(depth); }
    ExprP ParseOr(int depth);
    ExprP ParseAnd(int depth);
    ExprP ParseNot(int depth);
    ExprP ParseCmp(int depth);
    ExprP ParseCat(int depth);
    ExprP ParseAdd(int depth);
    ExprP ParseMul(int depth);
    ExprP ParseUnary(int depth);
    ExprP ParsePrimary(int depth);
    ExprP Binary(Expr::K k, std::string op, ExprP a, ExprP b) {
        auto e = std::make_unique<Expr>(k);
        e->s = std::move(op);
        e->a.push_back(std::move(a));
        e->a.push_back(std::move(b));
        return e;
    }

    // ---- binding
    void BindSelect(Select& s, const Scope* outer);
    void BindFrom(FromItem& f, Select& s, const Scope* outer);
    void Bind(Expr& e, const Scope& sc);
    void BindCond(Expr& e, const Scope& sc) {
        Bind(e, sc);
        Want(e, Ty::Int);
    }
    void Want(Expr& e, Ty t);
    bool CompareAsText(const Expr& a, const Expr& b) const;
    void CheckNumberLiteral(const Expr& e) const;
    const Col* LookUp(const Expr& e, const Scope& sc, std::string* qualText) const;
    static bool IsAggregate(const std::string& f) { return jet::IsAggregate(f); }
    static bool HasAggregate(const Expr& e);

    // ---- writing
    std::string EmitSelect(Select& s, bool top);
    std::string EmitFrom(const FromItem& f);
    Frag Val(const Expr& e);   // a value
    Frag V0(const Expr& e);
    Frag Cond(const Expr& e);   // a condition
    Frag Txt(const Expr& e);   // a text
    Frag Nmb(const Expr& e);   // a number
    Frag Whole(const Expr& e);   // a whole number (function arguments)
    Frag Key(const Expr& e);   // the Jet order key of a text
    Frag Func(const Expr& e);
    Frag Compare(const std::string& op, const Expr& a, const Expr& b, bool text);
    Frag Unified(const Expr& e, Ty t) { return t == Ty::Text ? Txt(e) : Val(e); }
    std::string NumberLiteral(const Expr& e) const;
    std::string Stored(const Value& v) const;
    static std::string RowId(const TableInfo& t);
    void EmitUpdate();

    ContestoPg& c_;
    size_t pos_ = 0;
    int params_ = 0;
    std::vector<int> kinds_;
    std::vector<Source> contextSources_;
    std::vector<std::string> schemas_;
    const TableInfo* firstTable_ = nullptr;

    // The statement.
    std::unique_ptr<Select> select_;
    ExprP expr_;
    std::unique_ptr<FromItem> target_;  // UPDATE, DELETE
    struct Set {
        ColumnInfo field;
        ExprP e;
    };
    std::vector<Set> sets_;
    ExprP where_;

    // While a grouped select is written: its text terms (as values), and
    // whether the writer is inside an aggregate or writing such a term itself.
    std::vector<std::string> groupTexts_;
    int inAggregate_ = 0, plain_ = 0;
    int exprNames_ = 0;
    TraduzionePg tr_;
};

}  // namespace db::detail::jetpg
