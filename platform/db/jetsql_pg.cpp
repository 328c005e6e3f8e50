// Jet SQL texts and criteria written for the PostgreSQL server (see
// jetsql_pg.h for what the text looks like).
//
// SQLite forgives what the server does not: it compares a text with a number,
// takes an integer as a condition and a condition as a number, and types a
// parameter from the value bound. So the text is parsed into a tree first
// (the tokens are those of the SQLite translator), every operand gets a type
// from the declared columns, and the server's text is written from the tree
// with the conversions each place needs.
#include "platform/db/jetsql_pg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/db/pg_sessione.h"
#include "platform/text/text.h"

namespace db::detail {

std::string QuoteIdentUtf8(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

namespace {

using jet::Tk;
using jet::Tok;
using jet::Upper;

// What an operand holds. Num is an exact decimal (a Currency column read as
// its amount, a decimal literal); Bool a condition.
enum class Ty { Unknown, Null, Text, Int, Float, Num, Bool };

bool Numeric(Ty t) { return t == Ty::Int || t == Ty::Float || t == Ty::Num || t == Ty::Bool; }

Ty TyOf(Kind k) {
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

int ParamKind(Ty t) {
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

std::string Wrap(const Frag& f, int min) { return f.p < min ? "(" + f.s + ")" : f.s; }

// A number as written in the text (a literal, or a text compared with a
// number), read whole with the same result under any C locale: a whole number
// that fits an integer is one, anything else a double, as SQLite reads it.
struct Numero {
    enum Esito { kNessuno, kFuori, kLetto } esito = kNessuno;  // none, out of a double's range, read
    bool intero = false;
    long long i = 0;
    double d = 0;
};

Numero LeggiNumero(std::string_view t) {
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

std::string Literal(std::string_view s1252) {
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

class Pg {
public:
    Pg(ContestoPg& c, std::string_view jet, int firstParam, const std::vector<const TableInfo*>& context, bool expression)
        : c_(c), jet_(jet), first_(firstParam), context_(context), expression_(expression) {}

    TraduzionePg Run();

private:
    [[noreturn]] void Syntax(std::string_view what) const { jet::SyntaxIn(jet_, what); }
    // ---- tokens
    bool Is(size_t i, Tk t, std::string_view s = {}) const { return jet::Is(toks_, i, t, s); }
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
    bool IsKeywordAt(size_t i) const { return jet::IsKeywordAt(toks_, i); }
    bool IsFunctionAt(size_t i) const { return jet::IsFunctionAt(toks_, i); }
    bool IsIdentAt(size_t i) const { return jet::IsIdentAt(toks_, i); }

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
    std::string_view jet_;
    int first_;
    const std::vector<const TableInfo*>& context_;
    bool expression_;
    std::vector<Tok> toks_;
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

// ---------------------------------------------------------------- parsing

std::string Pg::ParseAlias() {
    if (AcceptKw("AS")) {
        if (!At(Tk::Word) && !At(Tk::Name)) Syntax("nome atteso dopo AS");
        return toks_[pos_++].s;
    }
    if (IsIdentAt(pos_)) return toks_[pos_++].s;
    return {};
}

std::unique_ptr<Select> Pg::ParseSelect(int depth) {
    auto s = std::make_unique<Select>();
    s->depth = depth;
    Expect(Tk::Word, "SELECT", "atteso SELECT");
    for (;;) {
        if (AcceptKw("DISTINCT") || AcceptKw("DISTINCTROW")) s->distinct = true;
        else if (AcceptKw("ALL")) {
        } else if (AcceptKw("TOP")) {
            if (!At(Tk::Num) || Is(pos_ + 1, Tk::Word, "PERCENT")) Syntax("TOP");
            s->top = toks_[pos_++].s;
        } else break;
    }
    do {
        Item it;
        if (Accept(Tk::Op, "*")) {
            it.star = true;
        } else if ((At(Tk::Word) || At(Tk::Name)) && Is(pos_ + 1, Tk::Op, ".") && Is(pos_ + 2, Tk::Op, "*")) {
            it.star = true;
            it.starQual = toks_[pos_].s;
            pos_ += 3;
        } else {
            it.e = ParseExpr(depth);
            if (AcceptKw("AS")) {
                if (!At(Tk::Word) && !At(Tk::Name)) Syntax("nome atteso dopo AS");
                it.alias = toks_[pos_++].s;
            }
        }
        s->items.push_back(std::move(it));
    } while (Accept(Tk::Op, ","));
    if (AcceptKw("FROM")) {
        do s->from.push_back(ParseFromItem(depth));
        while (Accept(Tk::Op, ","));
    }
    if (AcceptKw("WHERE")) s->where = ParseExpr(depth);
    if (Kw("GROUP")) {
        ++pos_;
        Expect(Tk::Word, "BY", "atteso BY");
        do s->group.push_back(ParseExpr(depth));
        while (Accept(Tk::Op, ","));
    }
    if (AcceptKw("HAVING")) s->having = ParseExpr(depth);
    while (AcceptKw("UNION")) {
        const bool all = AcceptKw("ALL");
        auto next = ParseSelect(depth);
        next->part = true;
        // ORDER BY after the last part orders the whole union.
        if (!next->order.empty()) s->order = std::move(next->order);
        s->unions.emplace_back(all, std::move(next));
        if (!s->order.empty()) return s;
    }
    if (Kw("ORDER")) {
        ++pos_;
        Expect(Tk::Word, "BY", "atteso BY");
        do {
            Order o;
            o.e = ParseExpr(depth);
            if (AcceptKw("DESC")) o.desc = true;
            else AcceptKw("ASC");
            s->order.push_back(std::move(o));
        } while (Accept(Tk::Op, ","));
    }
    return s;
}

std::unique_ptr<FromItem> Pg::ParseFromItem(int depth) {
    auto left = ParseFromPrimary(depth);
    for (;;) {
        std::string join;
        if (AcceptKw("JOIN")) join = "INNER JOIN";
        else if (Kw("INNER") && Is(pos_ + 1, Tk::Word, "JOIN")) pos_ += 2, join = "INNER JOIN";
        else if ((Kw("LEFT") || Kw("RIGHT")) && !Is(pos_ + 1, Tk::Op, "(")) {
            join = Upper(toks_[pos_++].s) + " JOIN";
            AcceptKw("OUTER");
            Expect(Tk::Word, "JOIN", "atteso JOIN");
        } else break;
        auto j = std::make_unique<FromItem>();
        j->k = FromItem::K::Join;
        j->join = join;
        j->l = std::move(left);
        j->r = ParseFromPrimary(depth);
        Expect(Tk::Word, "ON", "atteso ON");
        j->on = ParseExpr(depth);
        left = std::move(j);
    }
    return left;
}

std::unique_ptr<FromItem> Pg::ParseFromPrimary(int depth) {
    auto f = std::make_unique<FromItem>();
    if (Accept(Tk::Op, "(")) {
        if (Kw("SELECT")) {
            f->k = FromItem::K::Derived;
            f->sub = ParseSelect(depth + 1);
            Expect(Tk::Op, ")", "manca )");
            f->alias = ParseAlias();
            return f;
        }
        f = ParseFromItem(depth);
        Expect(Tk::Op, ")", "manca )");
        return f;
    }
    if (!At(Tk::Word) && !At(Tk::Name)) Syntax("atteso il nome di una tabella");
    if (At(Tk::Word) && IsKeywordAt(pos_)) Syntax("atteso il nome di una tabella");
    const std::string name = toks_[pos_++].s;
    std::string file;
    if (Kw("IN") && (Is(pos_ + 1, Tk::Str) || Is(pos_ + 1, Tk::File))) {
        file = toks_[pos_ + 1].s;
        pos_ += 2;
    }
    f->alias = ParseAlias();
    const std::string schema = c_.Schema(file);
    f->info = c_.Tabella(file, name);
    if (!f->info)
        throw Error(3078, "Tabella " + name + " non trovata nel file " + c_.NomeFile(file) + ": " + std::string(jet_));
    f->sqlName = QuoteIdentUtf8(schema) + "." + QuoteIdent(f->info->name);
    if (!file.empty() && std::find(schemas_.begin(), schemas_.end(), schema) == schemas_.end()) schemas_.push_back(schema);
    if (!firstTable_) firstTable_ = f->info;
    return f;
}

ExprP Pg::ParseOr(int depth) {
    ExprP e = ParseAnd(depth);
    while (AcceptKw("OR")) e = Binary(Expr::K::Or, "OR", std::move(e), ParseAnd(depth));
    return e;
}

ExprP Pg::ParseAnd(int depth) {
    ExprP e = ParseNot(depth);
    while (AcceptKw("AND")) e = Binary(Expr::K::And, "AND", std::move(e), ParseNot(depth));
    return e;
}

ExprP Pg::ParseNot(int depth) {
    if (AcceptKw("NOT")) {
        auto e = std::make_unique<Expr>(Expr::K::Not);
        e->a.push_back(ParseNot(depth));
        return e;
    }
    return ParseCmp(depth);
}

ExprP Pg::ParseCmp(int depth) {
    ExprP e = ParseCat(depth);
    for (;;) {
        if (At(Tk::Op) && (toks_[pos_].s == "=" || toks_[pos_].s == "<>" || toks_[pos_].s == "!=" || toks_[pos_].s == "<" ||
                           toks_[pos_].s == ">" || toks_[pos_].s == "<=" || toks_[pos_].s == ">=")) {
            std::string op = toks_[pos_++].s;
            if (op == "!=") op = "<>";
            e = Binary(Expr::K::Cmp, op, std::move(e), ParseCat(depth));
            continue;
        }
        const bool neg = Kw("NOT") && (Is(pos_ + 1, Tk::Word, "LIKE") || Is(pos_ + 1, Tk::Word, "BETWEEN") ||
                                       Is(pos_ + 1, Tk::Word, "IN"));
        if (neg) ++pos_;
        if (AcceptKw("LIKE")) {
            e = Binary(Expr::K::Like, "LIKE", std::move(e), ParseCat(depth));
            e->neg = neg;
        } else if (AcceptKw("BETWEEN")) {
            auto b = std::make_unique<Expr>(Expr::K::Between);
            b->neg = neg;
            b->a.push_back(std::move(e));
            b->a.push_back(ParseCat(depth));
            Expect(Tk::Word, "AND", "BETWEEN senza AND");
            b->a.push_back(ParseCat(depth));
            e = std::move(b);
        } else if (AcceptKw("IN")) {
            Expect(Tk::Op, "(", "atteso ( dopo IN");
            if (Kw("SELECT")) {
                auto in = std::make_unique<Expr>(Expr::K::InSelect);
                in->neg = neg;
                in->a.push_back(std::move(e));
                in->sub = ParseSelect(depth + 1);
                e = std::move(in);
            } else {
                auto in = std::make_unique<Expr>(Expr::K::InList);
                in->neg = neg;
                in->a.push_back(std::move(e));
                do in->a.push_back(ParseExpr(depth));
                while (Accept(Tk::Op, ","));
                e = std::move(in);
            }
            Expect(Tk::Op, ")", "manca )");
        } else if (Kw("IS")) {
            ++pos_;
            auto n = std::make_unique<Expr>(Expr::K::IsNull);
            n->neg = AcceptKw("NOT");
            Expect(Tk::Word, "NULL", "atteso NULL dopo IS");
            n->a.push_back(std::move(e));
            e = std::move(n);
        } else {
            if (neg) Syntax("NOT fuori posto");
            return e;
        }
    }
}

ExprP Pg::ParseCat(int depth) {
    ExprP e = ParseAdd(depth);
    if (!At(Tk::Op, "&")) return e;
    auto cat = std::make_unique<Expr>(Expr::K::Cat);
    cat->a.push_back(std::move(e));
    while (Accept(Tk::Op, "&")) cat->a.push_back(ParseAdd(depth));
    return cat;
}

ExprP Pg::ParseAdd(int depth) {
    ExprP e = ParseMul(depth);
    while (At(Tk::Op, "+") || At(Tk::Op, "-")) {
        std::string op = toks_[pos_++].s;
        e = Binary(Expr::K::Arith, op, std::move(e), ParseMul(depth));
    }
    return e;
}

ExprP Pg::ParseMul(int depth) {
    ExprP e = ParseUnary(depth);
    for (;;) {
        std::string op;
        if (At(Tk::Op, "*") || At(Tk::Op, "/") || At(Tk::Op, "%")) op = toks_[pos_].s;
        else if (Kw("MOD")) op = "%";
        else if (At(Tk::Op, "\\")) Syntax("operatore \\ non gestito");
        else return e;
        ++pos_;
        e = Binary(Expr::K::Arith, op, std::move(e), ParseUnary(depth));
    }
}

ExprP Pg::ParseUnary(int depth) {
    if (Accept(Tk::Op, "-")) {
        auto e = std::make_unique<Expr>(Expr::K::Neg);
        e->a.push_back(ParseUnary(depth));
        return e;
    }
    if (Accept(Tk::Op, "+")) return ParseUnary(depth);
    ExprP e = ParsePrimary(depth);
    if (Accept(Tk::Op, "^")) e = Binary(Expr::K::Arith, "^", std::move(e), ParseUnary(depth));
    return e;
}

ExprP Pg::ParsePrimary(int depth) {
    if (pos_ >= toks_.size()) Syntax("testo incompleto");
    const Tok& t = toks_[pos_];
    switch (t.t) {
    case Tk::Num: {
        auto e = std::make_unique<Expr>(Expr::K::Num);
        e->s = t.s;
        ++pos_;
        return e;
    }
    case Tk::Str: {
        auto e = std::make_unique<Expr>(Expr::K::Str);
        e->s = t.s;
        ++pos_;
        return e;
    }
    case Tk::Param: {
        auto e = std::make_unique<Expr>(Expr::K::Param);
        e->param = first_ + ++params_;
        kinds_.push_back(kIgnoto);
        ++pos_;
        return e;
    }
    case Tk::Hash:
        throw Error(3075, "Le date fra # non sono gestite: passare la data come parametro (" + std::string(jet_) + ")");
    case Tk::File: Syntax("nome di file fuori posto");
    case Tk::Op:
        if (t.s == "(") {
            ++pos_;
            ExprP e;
            if (Kw("SELECT")) {
                e = std::make_unique<Expr>(Expr::K::Sub);
                e->sub = ParseSelect(depth + 1);
            } else {
                e = ParseExpr(depth);
            }
            Expect(Tk::Op, ")", "manca )");
            return e;
        }
        if (t.s == ";" || t.s == "&" || t.s == "\\") Syntax("operatore " + t.s + " non gestito");
        Syntax("operatore " + t.s + " fuori posto");
    case Tk::Word:
    case Tk::Name: break;
    }
    if (t.t == Tk::Word && IsFunctionAt(pos_)) {
        std::string u = Upper(t.s);
        if (!u.empty() && u.back() == '$') u.pop_back();
        static const char* const known[] = {"INSTR", "LEFT", "RIGHT", "MID",  "LEN", "TRIM", "LTRIM", "RTRIM",
                                             "UCASE", "LCASE", "ISNULL", "VAL", "NZ",  "IIF",  "ABS",   "SUM",
                                             "COUNT", "MIN",  "MAX",   "AVG"};
        if (std::find(std::begin(known), std::end(known), u) == std::end(known))
            throw Error(3085, "Funzione non gestita " + t.s + " nel testo SQL: " + std::string(jet_));
        auto e = std::make_unique<Expr>(Expr::K::Func);
        e->s = u;
        pos_ += 2;
        if (!At(Tk::Op, ")")) {
            if (IsAggregate(u) && AcceptKw("DISTINCT")) e->distinct = true;
            do {
                if (u == "COUNT" && Accept(Tk::Op, "*")) e->a.push_back(std::make_unique<Expr>(Expr::K::Star));
                else e->a.push_back(ParseExpr(depth));
            } while (Accept(Tk::Op, ","));
        }
        Expect(Tk::Op, ")", "manca )");
        static const struct {
            const char* f;
            size_t lo, hi;
        } arity[] = {{"INSTR", 2, 3}, {"LEFT", 2, 2}, {"RIGHT", 2, 2}, {"MID", 2, 3}, {"LEN", 1, 1},
                     {"TRIM", 1, 1},  {"LTRIM", 1, 1}, {"RTRIM", 1, 1}, {"UCASE", 1, 1}, {"LCASE", 1, 1},
                     {"ISNULL", 1, 1}, {"VAL", 1, 1},  {"NZ", 1, 2},   {"IIF", 3, 3},   {"ABS", 1, 1},
                     {"SUM", 1, 1},   {"COUNT", 1, 1}, {"MIN", 1, 1},  {"MAX", 1, 1},   {"AVG", 1, 1}};
        for (const auto& a : arity)
            if (u == a.f && (e->a.size() < a.lo || e->a.size() > a.hi))
                Syntax("numero di argomenti errato per " + t.s);
        return e;
    }
    if (t.t == Tk::Word && IsKeywordAt(pos_)) {
        const std::string u = Upper(t.s);
        if (u == "NULL") {
            ++pos_;
            return std::make_unique<Expr>(Expr::K::Null);
        }
        if (u == "TRUE" || u == "FALSE") {
            ++pos_;
            auto e = std::make_unique<Expr>(Expr::K::Bool);
            e->s = u == "TRUE" ? "-1" : "0";
            return e;
        }
        if (u == "EXISTS") {
            ++pos_;
            Expect(Tk::Op, "(", "atteso ( dopo EXISTS");
            auto e = std::make_unique<Expr>(Expr::K::Exists);
            e->sub = ParseSelect(depth + 1);
            Expect(Tk::Op, ")", "manca )");
            return e;
        }
        if (u == "CASE") {
            ++pos_;
            auto e = std::make_unique<Expr>(Expr::K::Case);
            while (AcceptKw("WHEN")) {
                e->a.push_back(ParseExpr(depth));
                Expect(Tk::Word, "THEN", "atteso THEN");
                e->a.push_back(ParseExpr(depth));
            }
            if (e->a.empty()) Syntax("CASE senza WHEN");
            if (AcceptKw("ELSE")) {
                e->a.push_back(ParseExpr(depth));
                e->otherwise = true;
            }
            Expect(Tk::Word, "END", "CASE senza END");
            return e;
        }
        Syntax("parola " + t.s + " fuori posto");
    }
    auto e = std::make_unique<Expr>(Expr::K::Col);
    e->name = t.s;
    ++pos_;
    if ((At(Tk::Op, ".") || At(Tk::Op, "!")) && (Is(pos_ + 1, Tk::Word) || Is(pos_ + 1, Tk::Name))) {
        e->s = e->name;
        e->qualified = true;
        e->name = toks_[pos_ + 1].s;
        pos_ += 2;
    }
    return e;
}

// ---------------------------------------------------------------- binding

bool Pg::HasAggregate(const Expr& e) {
    if (e.k == Expr::K::Func && IsAggregate(e.s)) return true;
    return std::any_of(e.a.begin(), e.a.end(), [](const ExprP& x) { return x && HasAggregate(*x); });
}

void Pg::Want(Expr& e, Ty t) {
    if (e.k != Expr::K::Param || t == Ty::Unknown || t == Ty::Null) return;
    int& kind = kinds_[static_cast<size_t>(e.param - first_ - 1)];
    if (kind == kIgnoto) kind = ParamKind(t);
    if (e.ty == Ty::Unknown) e.ty = t == Ty::Bool ? Ty::Int : t;
}

const Col* Pg::LookUp(const Expr& e, const Scope& sc, std::string* qualText) const {
    const auto find = [&](const Source& src) -> const Col* {
        for (const Col& c : src.cols)
            if (text::EqualsNoCase(c.name, e.name)) return &c;
        return nullptr;
    };
    for (const Scope* s = &sc; s; s = s->outer) {
        if (!s->sources) continue;
        for (const Source& src : *s->sources) {
            if (e.qualified && !text::EqualsNoCase(src.qual, e.s)) continue;
            if (const Col* c = find(src)) {
                *qualText = e.qualified ? src.qualText : "";
                return c;
            }
        }
    }
    return nullptr;
}

// Texts compare as texts; a text and a number literal too (the number is
// written as a text, as SQLite does for a text column); a number column and a
// text literal compare as numbers (the literal converted); a text and a
// number column as numbers.
bool Pg::CompareAsText(const Expr& a, const Expr& b) const {
    const auto literalNumber = [](const Expr& e) {
        return e.k == Expr::K::Num || e.k == Expr::K::Bool || (e.k == Expr::K::Neg && e.a[0]->k == Expr::K::Num);
    };
    if (a.ty == Ty::Text && b.ty == Ty::Text) return true;
    if (a.ty == Ty::Text) return !Numeric(b.ty) || literalNumber(b);
    if (b.ty == Ty::Text) return !Numeric(a.ty) || literalNumber(a);
    return false;
}

void Pg::CheckNumberLiteral(const Expr& e) const {
    if (e.k != Expr::K::Str) return;
    if (NumberLiteral(e).empty())
        throw Error(3464, "Tipo di dati non corrispondente nell'espressione: \"" + e.s + "\" non è un numero (" +
                              std::string(jet_) + ")");
}

void Pg::BindFrom(FromItem& f, Select& s, const Scope* outer) {
    switch (f.k) {
    case FromItem::K::Table: {
        Source src;
        src.qual = f.alias.empty() ? f.info->name : f.alias;
        src.qualText = QuoteIdent(src.qual);
        for (const ColumnInfo& c : f.info->columns) {
            if (c.name == "_rowid") continue;
            src.cols.push_back({c.name, c.type, TyOf(c.type.kind), c.type.kind == Kind::Currency});
        }
        s.scope.push_back(std::move(src));
        break;
    }
    case FromItem::K::Derived: {
        BindSelect(*f.sub, outer);
        if (f.alias.empty()) f.alias = "Expr" + std::to_string(1000 + s.depth * 100 + static_cast<int>(s.scope.size()));
        Source src;
        src.qual = f.alias;
        src.qualText = QuoteIdent(f.alias);
        src.cols = f.sub->outputs;
        s.scope.push_back(std::move(src));
        break;
    }
    case FromItem::K::Join: {
        BindFrom(*f.l, s, outer);
        BindFrom(*f.r, s, outer);
        Scope sc{outer, &s.scope};
        BindCond(*f.on, sc);
        break;
    }
    }
}

void Pg::BindSelect(Select& s, const Scope* outer) {
    for (auto& f : s.from) BindFrom(*f, s, outer);
    const Scope sc{outer, &s.scope};
    const bool top = s.depth == 0 && !expression_ && !s.part;

    // `*` and `T.*`: the columns of the tables, named.
    std::vector<Item> items;
    for (Item& it : s.items) {
        if (!it.star) {
            items.push_back(std::move(it));
            continue;
        }
        bool any = false;
        // Named by their table when the select reads several.
        const bool qualify = s.scope.size() > 1;
        for (const Source& src : s.scope) {
            if (!it.starQual.empty() && !text::EqualsNoCase(src.qual, it.starQual)) continue;
            any = true;
            for (const Col& c : src.cols) {
                Item col;
                col.e = std::make_unique<Expr>(Expr::K::Col);
                col.e->name = c.name;
                col.e->s = src.qual;
                col.e->qualified = qualify;
                col.e->raw = true;  // as SQLite's * reads it
                items.push_back(std::move(col));
            }
        }
        if (!any) Syntax(it.starQual.empty() ? "* senza tabelle" : "tabella " + it.starQual + " sconosciuta");
    }
    s.items = std::move(items);

    // Plain readings of Currency columns stay raw, as in the SQLite text.
    for (Item& it : s.items) {
        Expr& e = *it.e;
        if (top && e.k == Expr::K::Col) e.raw = true;
        if (top && e.k == Expr::K::Func && (e.s == "SUM" || e.s == "MIN" || e.s == "MAX") && e.a.size() == 1 &&
            e.a[0]->k == Expr::K::Col)
            e.a[0]->raw = true;
    }
    for (auto& g : s.group)
        if (g->k == Expr::K::Col) g->raw = true;
    for (auto& o : s.order)
        if (o.e->k == Expr::K::Col) o.e->raw = true;

    for (Item& it : s.items) {
        Bind(*it.e, sc);
        if (HasAggregate(*it.e)) s.aggregate = true;
    }
    if (s.where) BindCond(*s.where, sc);
    for (auto& g : s.group) Bind(*g, sc);
    if (s.having) {
        BindCond(*s.having, sc);
        s.aggregate = true;
    }
    for (auto& [all, u] : s.unions) BindSelect(*u, outer);

    // Output columns and the names Jet gives them.
    for (Item& it : s.items) {
        const Expr& e = *it.e;
        Col out;
        out.ty = e.ty == Ty::Bool ? Ty::Int : e.ty;
        if (e.k == Expr::K::Col) {
            out.name = e.name;
            out.field = e.field;
            out.currency = e.currency && e.raw;
            if (!out.currency && e.currency) out.ty = Ty::Num;
        } else if (e.k == Expr::K::Func && IsAggregate(e.s) && !e.distinct && e.a.size() == 1 &&
                   e.a[0]->k == Expr::K::Col) {
            out.name = e.s.substr(0, 1) + text::LCase(e.s.substr(1)) + "Of" + e.a[0]->name;
            if (e.s == "SUM" || e.s == "MIN" || e.s == "MAX") {
                out.currency = e.a[0]->currency && e.a[0]->raw;
                if (out.currency) out.field = Currency;
            }
            if (!top && it.alias.empty()) out.name.clear();
        } else if (top && it.alias.empty()) {
            out.name = "Expr" + std::to_string(1000 + exprNames_++);
        }
        if (!it.alias.empty()) out.name = it.alias;
        it.outName = out.name;
        s.outputs.push_back(out);
    }

    // ORDER BY may name an output column.
    for (Order& o : s.order) {
        Expr& e = *o.e;
        if (e.k == Expr::K::Col && !e.qualified) {
            std::string q;
            if (!LookUp(e, sc, &q)) {
                for (const Item& it : s.items)
                    if (!it.alias.empty() && text::EqualsNoCase(it.alias, e.name)) {
                        e.alias = it.e.get();
                        e.ty = it.e->ty;
                        break;
                    }
                if (e.alias) continue;
            }
        }
        Bind(e, sc);
    }
}

void Pg::Bind(Expr& e, const Scope& sc) {
    using K = Expr::K;
    switch (e.k) {
    case K::Col: {
        std::string q;
        const Col* c = LookUp(e, sc, &q);
        if (!c)
            throw Error(3061, "Campo sconosciuto " + (e.qualified ? e.s + "." : std::string()) + e.name +
                                  " nel testo SQL: " + std::string(jet_));
        e.name = c->name;
        e.field = c->field;
        e.currency = c->currency;
        e.colText = (q.empty() ? std::string() : q + ".") + QuoteIdent(c->name);
        e.ty = c->currency ? (e.raw ? Ty::Int : Ty::Num) : c->ty;
        break;
    }
    case K::Num: e.ty = e.s.find_first_of(".eE") == std::string::npos ? Ty::Int : Ty::Num; break;
    case K::Str: e.ty = Ty::Text; break;
    case K::Param: break;
    case K::Null: e.ty = Ty::Null; break;
    case K::Bool: e.ty = Ty::Int; break;
    case K::Star: break;
    case K::Neg:
        Bind(*e.a[0], sc);
        Want(*e.a[0], Ty::Float);
        e.ty = e.a[0]->ty == Ty::Text || e.a[0]->ty == Ty::Unknown ? Ty::Float : e.a[0]->ty == Ty::Bool ? Ty::Int : e.a[0]->ty;
        break;
    case K::Arith: {
        Expr& a = *e.a[0];
        Expr& b = *e.a[1];
        Bind(a, sc);
        Bind(b, sc);
        const auto num = [](Ty t) { return t == Ty::Text ? Ty::Float : t == Ty::Bool ? Ty::Int : t; };
        Want(a, Numeric(b.ty) ? num(b.ty) : Ty::Float);
        Want(b, Numeric(a.ty) ? num(a.ty) : Ty::Float);
        const Ty ta = num(a.ty), tb = num(b.ty);
        if (e.s == "%") e.ty = Ty::Int;
        else if (e.s == "^" || ta == Ty::Float || tb == Ty::Float) e.ty = Ty::Float;
        else if (ta == Ty::Num || tb == Ty::Num) e.ty = Ty::Num;
        else if (ta == Ty::Int || tb == Ty::Int) e.ty = Ty::Int;
        else e.ty = Ty::Null;
        break;
    }
    case K::Cat:
        for (auto& x : e.a) {
            Bind(*x, sc);
            Want(*x, Ty::Text);
        }
        e.ty = Ty::Text;
        break;
    case K::Cmp: {
        Expr& a = *e.a[0];
        Expr& b = *e.a[1];
        Bind(a, sc);
        Bind(b, sc);
        e.text = CompareAsText(a, b);
        Want(a, e.text ? Ty::Text : b.ty);
        Want(b, e.text ? Ty::Text : a.ty);
        if (!e.text) CheckNumberLiteral(a), CheckNumberLiteral(b);
        e.ty = Ty::Bool;
        break;
    }
    case K::Between:
    case K::InList: {
        for (auto& x : e.a) Bind(*x, sc);
        Expr& x = *e.a[0];
        for (size_t i = 1; i < e.a.size(); ++i) e.text = e.text || CompareAsText(x, *e.a[i]);
        Ty want = x.ty;
        for (size_t i = 1; i < e.a.size() && (want == Ty::Unknown || want == Ty::Null); ++i) want = e.a[i]->ty;
        for (auto& y : e.a) Want(*y, e.text ? Ty::Text : want);
        if (!e.text)
            for (auto& y : e.a) CheckNumberLiteral(*y);
        e.ty = Ty::Bool;
        break;
    }
    case K::InSelect: {
        Bind(*e.a[0], sc);
        BindSelect(*e.sub, &sc);
        if (e.sub->outputs.size() != 1) Syntax("la sottoquery di IN deve dare un campo");
        Expr probe(K::Null);  // the subquery's field, as an operand
        probe.ty = e.sub->outputs[0].ty;
        e.text = e.a[0]->ty == Ty::Text || probe.ty == Ty::Text;
        if (e.text) e.sub->keyFirst = true;
        Want(*e.a[0], e.text ? Ty::Text : probe.ty);
        e.ty = Ty::Bool;
        break;
    }
    case K::Exists:
        BindSelect(*e.sub, &sc);
        e.ty = Ty::Bool;
        break;
    case K::Sub:
        BindSelect(*e.sub, &sc);
        e.ty = e.sub->outputs.empty() ? Ty::Unknown : e.sub->outputs[0].ty;
        break;
    case K::Like:
        for (auto& x : e.a) {
            Bind(*x, sc);
            Want(*x, Ty::Text);
        }
        e.ty = Ty::Bool;
        break;
    case K::IsNull:
        Bind(*e.a[0], sc);
        e.ty = Ty::Bool;
        break;
    case K::Not:
    case K::And:
    case K::Or:
        for (auto& x : e.a) BindCond(*x, sc);
        e.ty = Ty::Bool;
        break;
    case K::Case: {
        const size_t pairs = e.a.size() / 2;
        std::vector<Expr*> values;
        for (size_t i = 0; i < pairs; ++i) {
            BindCond(*e.a[2 * i], sc);
            Bind(*e.a[2 * i + 1], sc);
            values.push_back(e.a[2 * i + 1].get());
        }
        if (e.otherwise) {
            Bind(*e.a.back(), sc);
            values.push_back(e.a.back().get());
        }
        Ty t = Ty::Unknown;
        for (Expr* v : values) {
            const Ty vt = v->ty == Ty::Bool ? Ty::Int : v->ty;
            if (vt == Ty::Text || t == Ty::Text) t = Ty::Text;
            else if (vt == Ty::Float || t == Ty::Float) t = Ty::Float;
            else if (vt == Ty::Num || t == Ty::Num) t = Ty::Num;
            else if (vt == Ty::Int || t == Ty::Int) t = Ty::Int;
        }
        for (Expr* v : values) Want(*v, t);
        e.ty = t;
        break;
    }
    case K::Func: {
        const std::string& f = e.s;
        for (auto& x : e.a)
            if (x->k != K::Star) Bind(*x, sc);
        if (f == "INSTR") {
            if (e.a.size() == 3) Want(*e.a[0], Ty::Int);
            Want(*e.a[e.a.size() - 2], Ty::Text);
            Want(*e.a.back(), Ty::Text);
            e.ty = Ty::Int;
        } else if (f == "LEFT" || f == "RIGHT" || f == "MID") {
            Want(*e.a[0], Ty::Text);
            for (size_t i = 1; i < e.a.size(); ++i) Want(*e.a[i], Ty::Int);
            e.ty = Ty::Text;
        } else if (f == "LEN") {
            Want(*e.a[0], Ty::Text);
            e.ty = Ty::Int;
        } else if (f == "TRIM" || f == "LTRIM" || f == "RTRIM" || f == "UCASE" || f == "LCASE") {
            Want(*e.a[0], Ty::Text);
            e.ty = Ty::Text;
        } else if (f == "ISNULL") {
            e.ty = Ty::Int;
        } else if (f == "VAL") {
            Want(*e.a[0], Ty::Text);
            const Ty t = e.a[0]->ty;
            e.ty = t == Ty::Int || t == Ty::Num || t == Ty::Float ? t : t == Ty::Bool ? Ty::Int : Ty::Float;
        } else if (f == "NZ" || f == "IIF") {
            const size_t from = f == "IIF" ? 1 : 0;
            if (f == "IIF") Want(*e.a[0], Ty::Int);
            Ty t = Ty::Unknown;
            for (size_t i = from; i < e.a.size(); ++i) {
                const Ty vt = e.a[i]->ty == Ty::Bool ? Ty::Int : e.a[i]->ty;
                if (vt == Ty::Text || t == Ty::Text) t = Ty::Text;
                else if (vt == Ty::Float || t == Ty::Float) t = Ty::Float;
                else if (vt == Ty::Num || t == Ty::Num) t = Ty::Num;
                else if (vt == Ty::Int || t == Ty::Int) t = Ty::Int;
            }
            for (size_t i = from; i < e.a.size(); ++i) Want(*e.a[i], t);
            e.ty = t;
        } else if (f == "ABS") {
            Want(*e.a[0], Ty::Float);
            const Ty t = e.a[0]->ty;
            e.ty = t == Ty::Int || t == Ty::Num ? t : t == Ty::Bool ? Ty::Int : Ty::Float;
        } else if (f == "COUNT") {
            e.ty = Ty::Int;
        } else if (f == "SUM") {
            const Ty t = e.a[0]->ty;
            e.ty = t == Ty::Int || t == Ty::Num ? t : t == Ty::Bool ? Ty::Int : Ty::Float;
        } else if (f == "AVG") {
            e.ty = e.a[0]->ty == Ty::Num ? Ty::Num : Ty::Float;
        } else {  // MIN, MAX
            e.ty = e.a[0]->ty == Ty::Bool ? Ty::Int : e.a[0]->ty;
        }
        break;
    }
    }
}

// ---------------------------------------------------------------- writing

// A text literal compared with a number: the number it spells, "" when none.
// Written from the value read, never from the text itself: what reaches the
// server is a number whatever the text held.
std::string Pg::NumberLiteral(const Expr& e) const {
    const Numero n = LeggiNumero(text::Trim(e.s));
    if (n.esito != Numero::kLetto) return {};
    return n.intero ? std::to_string(n.i) : "(" + pg::TestoDouble(n.d) + ")::double precision";
}

Frag Pg::Val(const Expr& e) {
    Frag f = V0(e);
    if (!groupTexts_.empty() && inAggregate_ == 0 && plain_ == 0 && e.k != Expr::K::Str && e.k != Expr::K::Param &&
        e.k != Expr::K::Num && std::find(groupTexts_.begin(), groupTexts_.end(), f.s) != groupTexts_.end())
        return {"min(" + f.s + ")", kTop};
    return f;
}

Frag Pg::V0(const Expr& e) {
    using K = Expr::K;
    switch (e.k) {
    case K::Col:
        if (e.alias) return Val(*e.alias);
        if (e.currency && !e.raw) return {"(" + e.colText + " / 10000.0)", kTop};
        return {e.colText, kTop};
    case K::Num: return {e.s, kTop};
    case K::Str: return {Literal(e.s), kTop};
    case K::Param: return {"$" + std::to_string(e.param), kTop};
    case K::Null: return {"NULL", kTop};
    case K::Bool: return {e.s, e.s[0] == '-' ? kUnary : kTop};
    case K::Star: return {"*", kTop};
    case K::Neg: {
        const std::string x = Wrap(Nmb(*e.a[0]), kUnary);
        return {x[0] == '-' ? "-(" + x + ")" : "-" + x, kUnary};
    }
    case K::Arith: {
        const Expr& a = *e.a[0];
        const Expr& b = *e.a[1];
        if (e.s == "^") return {"power(" + Nmb(a).s + ", " + Nmb(b).s + ")", kTop};
        if (e.s == "%") {
            const auto whole = [&](const Expr& x) { return x.ty == Ty::Int ? Wrap(Nmb(x), kUnary) : Whole(x).s; };
            return {whole(a) + " % " + whole(b), kMul};
        }
        const bool add = e.s == "+" || e.s == "-";
        const int p = add ? kAdd : kMul;
        return {Wrap(Nmb(a), p) + " " + e.s + " " + Wrap(Nmb(b), p + 1), p};
    }
    case K::Cat: {
        std::string s = "jet.cat(";
        for (size_t i = 0; i < e.a.size(); ++i) s += (i ? ", " : "") + Txt(*e.a[i]).s;
        return {s + ")", kTop};
    }
    case K::Sub: return {"(" + EmitSelect(*e.sub, false) + ")", kTop};
    case K::Case: {
        const size_t pairs = e.a.size() / 2;
        std::string s = "CASE";
        for (size_t i = 0; i < pairs; ++i)
            s += " WHEN " + Cond(*e.a[2 * i]).s + " THEN " + Unified(*e.a[2 * i + 1], e.ty).s;
        if (e.otherwise) s += " ELSE " + Unified(*e.a.back(), e.ty).s;
        return {s + " END", kTop};
    }
    case K::Func: return Func(e);
    default:  // a condition used as a value: 1 or 0 as SQLite gives it
        return {"(" + Cond(e).s + ")::integer", kTop};
    }
}

Frag Pg::Cond(const Expr& e) {
    using K = Expr::K;
    switch (e.k) {
    case K::Cmp: return Compare(e.s, *e.a[0], *e.a[1], e.text);
    case K::Not: return {"NOT " + Wrap(Cond(*e.a[0]), kNot), kNot};
    case K::And: return {Wrap(Cond(*e.a[0]), kAnd) + " AND " + Wrap(Cond(*e.a[1]), kAnd), kAnd};
    case K::Or: return {Wrap(Cond(*e.a[0]), kOr) + " OR " + Wrap(Cond(*e.a[1]), kOr), kOr};
    case K::Like: {
        const std::string s = "jet.like(" + Txt(*e.a[0]).s + ", " + Txt(*e.a[1]).s + ")";
        return e.neg ? Frag{"NOT " + s, kNot} : Frag{s, kTop};
    }
    case K::Between: {
        const auto side = [&](const Expr& x) { return Wrap(e.text ? Key(x) : Nmb(x), kAdd); };
        return {side(*e.a[0]) + (e.neg ? " NOT BETWEEN " : " BETWEEN ") + side(*e.a[1]) + " AND " + side(*e.a[2]), kIn};
    }
    case K::InList: {
        std::string s = Wrap(e.text ? Key(*e.a[0]) : Nmb(*e.a[0]), kAdd) + (e.neg ? " NOT IN (" : " IN (");
        for (size_t i = 1; i < e.a.size(); ++i) s += (i > 1 ? ", " : "") + (e.text ? Key(*e.a[i]) : Nmb(*e.a[i])).s;
        return {s + ")", kIn};
    }
    case K::InSelect:
        return {Wrap(e.text ? Key(*e.a[0]) : Nmb(*e.a[0]), kAdd) + (e.neg ? " NOT IN (" : " IN (") + EmitSelect(*e.sub, false) +
                    ")",
                kIn};
    case K::Exists: return {"EXISTS (" + EmitSelect(*e.sub, false) + ")", kTop};
    case K::IsNull: {
        const Expr& x = *e.a[0];
        std::string v = x.k == K::Param && kinds_[static_cast<size_t>(x.param - first_ - 1)] == kIgnoto
                            ? "$" + std::to_string(x.param) + "::text"
                            : Wrap(Val(x), kAdd);
        return {v + (e.neg ? " IS NOT NULL" : " IS NULL"), kIs};
    }
    case K::Func:
        if (e.s == "ISNULL") {
            const Expr& x = *e.a[0];
            std::string v = x.k == K::Param ? "$" + std::to_string(x.param) + "::text" : Wrap(Val(x), kAdd);
            return {v + " IS NULL", kIs};
        }
        [[fallthrough]];
    default:
        return {Wrap(Nmb(e), kAdd) + " <> 0", kCmp};
    }
}

Frag Pg::Compare(const std::string& op, const Expr& a, const Expr& b, bool text) {
    if (text) return {Wrap(Key(a), kAdd) + " " + op + " " + Wrap(Key(b), kAdd), kCmp};
    return {Wrap(Nmb(a), kAdd) + " " + op + " " + Wrap(Nmb(b), kAdd), kCmp};
}

Frag Pg::Txt(const Expr& e) {
    switch (e.ty) {
    case Ty::Int:
        if (e.k == Expr::K::Num || e.k == Expr::K::Bool) return {Literal(e.s), kTop};
        return {"jet.str(" + Wrap(Val(e), kTop) + "::numeric)", kTop};
    case Ty::Float:
    case Ty::Num: return {"jet.str(" + Val(e).s + ")", kTop};
    case Ty::Bool: return {"jet.str(" + Val(e).s + "::numeric)", kTop};
    default: return Val(e);
    }
}

Frag Pg::Nmb(const Expr& e) {
    if (e.k == Expr::K::Str) {
        const std::string n = NumberLiteral(e);
        if (!n.empty()) return {n, kTop};
        return {"jet.val(" + Literal(e.s) + ")", kTop};
    }
    if (e.ty == Ty::Text) return {"jet.val(" + Val(e).s + ")", kTop};
    return Val(e);
}

Frag Pg::Whole(const Expr& e) {
    switch (e.ty) {
    case Ty::Float:
    case Ty::Num:
    case Ty::Text: return {"trunc(" + Nmb(e).s + ")::bigint", kTop};
    default: return Nmb(e);
    }
}

Frag Pg::Key(const Expr& e) {
    if (!groupTexts_.empty() && inAggregate_ == 0) {
        ++plain_;
        const std::string inner = Txt(e).s;
        --plain_;
        if (std::find(groupTexts_.begin(), groupTexts_.end(), inner) != groupTexts_.end())
            return {"jet.key(" + inner + ")", kTop};
    }
    return {"jet.key(" + Txt(e).s + ")", kTop};
}

Frag Pg::Func(const Expr& e) {
    const std::string& f = e.s;
    const auto& a = e.a;
    if (f == "INSTR") {
        if (a.size() == 3) return {"jet.instr(" + Whole(*a[0]).s + ", " + Txt(*a[1]).s + ", " + Txt(*a[2]).s + ")", kTop};
        return {"jet.instr(" + Txt(*a[0]).s + ", " + Txt(*a[1]).s + ")", kTop};
    }
    if (f == "LEFT" || f == "RIGHT" || f == "MID") {
        std::string s = "jet." + text::LCase(f) + "(" + Txt(*a[0]).s;
        for (size_t i = 1; i < a.size(); ++i) s += ", " + Whole(*a[i]).s;
        return {s + ")", kTop};
    }
    if (f == "LEN" || f == "UCASE" || f == "LCASE") return {"jet." + text::LCase(f) + "(" + Txt(*a[0]).s + ")", kTop};
    if (f == "TRIM") return {"btrim(" + Txt(*a[0]).s + ", ' ')", kTop};
    if (f == "LTRIM" || f == "RTRIM") return {text::LCase(f) + "(" + Txt(*a[0]).s + ", ' ')", kTop};
    if (f == "ISNULL") {
        const Expr& x = *a[0];
        if (x.k == Expr::K::Param || x.k == Expr::K::Null) {
            const std::string v = x.k == Expr::K::Null ? "NULL" : "$" + std::to_string(x.param);
            return {"jet.isnull(" + v + "::text)", kTop};
        }
        return {"jet.isnull(" + Val(x).s + ")", kTop};
    }
    if (f == "VAL") {
        const Ty t = a[0]->ty;
        if (t == Ty::Int || t == Ty::Num || t == Ty::Float || t == Ty::Bool) return Val(*a[0]);
        return {"jet.val(" + Txt(*a[0]).s + ")", kTop};
    }
    if (f == "NZ") {
        std::string other;
        if (a.size() == 2) other = Unified(*a[1], e.ty).s;
        else other = e.ty == Ty::Text ? "''" : "0";
        return {"coalesce(" + Unified(*a[0], e.ty).s + ", " + other + ")", kTop};
    }
    if (f == "IIF")
        return {"CASE WHEN " + Cond(*a[0]).s + " THEN " + Unified(*a[1], e.ty).s + " ELSE " + Unified(*a[2], e.ty).s + " END",
                kTop};
    if (f == "ABS") return {"abs(" + Nmb(*a[0]).s + ")", kTop};
    // Aggregates: their argument is read row by row, not as the group's text.
    ++inAggregate_;
    std::string s;
    const std::string distinct = e.distinct ? "DISTINCT " : "";
    if (f == "COUNT" && e.distinct && a[0]->ty == Ty::Text) s = "count(DISTINCT " + Key(*a[0]).s + ")";
    else if (f == "COUNT") s = "count(" + distinct + (a[0]->k == Expr::K::Star ? "*" : Val(*a[0]).s) + ")";
    else if (f == "SUM" || f == "AVG") s = text::LCase(f) + "(" + distinct + Nmb(*a[0]).s + ")";
    else if (a[0]->ty == Ty::Text) s = "jet." + text::LCase(f) + "(" + distinct + Val(*a[0]).s + ")";
    else s = text::LCase(f) + "(" + distinct + Val(*a[0]).s + ")";
    --inAggregate_;
    return {s, kTop};
}

std::string Pg::EmitFrom(const FromItem& f) {
    switch (f.k) {
    case FromItem::K::Table: return f.sqlName + (f.alias.empty() ? "" : " " + QuoteIdent(f.alias));
    case FromItem::K::Derived: return "(" + EmitSelect(*f.sub, false) + ") " + QuoteIdent(f.alias);
    case FromItem::K::Join: {
        const std::string r = EmitFrom(*f.r);
        return "(" + EmitFrom(*f.l) + " " + f.join + " " + r + " ON " + Cond(*f.on).s +
               ")";
    }
    }
    return {};
}

std::string Pg::EmitSelect(Select& s, bool top) {
    // A subquery is written with no group of the select around it in force.
    std::vector<std::string> outerGroups;
    std::swap(outerGroups, groupTexts_);
    const int outerAggregate = inAggregate_, outerPlain = plain_;
    inAggregate_ = plain_ = 0;

    std::string from;
    for (size_t i = 0; i < s.from.size(); ++i) from += (i ? ", " : "") + EmitFrom(*s.from[i]);
    // A join at the top of FROM needs no brackets.
    if (s.from.size() == 1 && s.from[0]->k == FromItem::K::Join && from.size() > 2) from = from.substr(1, from.size() - 2);
    const std::string where = s.where ? Cond(*s.where).s : "";

    // DISTINCT on texts groups by their Jet keys: texts Jet holds equal are one row.
    bool distinct = s.distinct;
    std::vector<const Expr*> groupBy;
    for (auto& g : s.group) groupBy.push_back(g.get());
    if (distinct && s.group.empty() && !s.aggregate &&
        std::any_of(s.items.begin(), s.items.end(), [](const Item& it) { return it.e->ty == Ty::Text; })) {
        distinct = false;
        for (const Item& it : s.items) groupBy.push_back(it.e.get());
    }
    std::vector<std::string> groupTerms;
    std::vector<std::string> texts;
    for (const Expr* g : groupBy) {
        if (g->ty == Ty::Text) {
            const std::string v = Txt(*g).s;
            texts.push_back(v);
            groupTerms.push_back("jet.key(" + v + ")");
        } else {
            groupTerms.push_back(Val(*g).s);
        }
    }
    groupTexts_ = texts;

    std::string list;
    for (size_t i = 0; i < s.items.size(); ++i) {
        const Item& it = s.items[i];
        const Expr& e = *it.e;
        std::string v = (i == 0 && s.keyFirst) ? Key(e).s : Val(e).s;
        if (!it.alias.empty()) v += " AS " + QuoteIdent(it.alias);
        else if (e.k == Expr::K::Col && v != e.colText && !s.keyFirst) v += " AS " + QuoteIdent(e.name);
        else if (top && !it.outName.empty() && e.k != Expr::K::Col) v += " AS " + QuoteIdent(it.outName);
        list += (i ? ", " : "") + v;
    }
    const std::string having = s.having ? Cond(*s.having).s : "";
    std::vector<std::string> keys;
    std::string order;
    for (size_t i = 0; i < s.order.size(); ++i) {
        const Expr& e = *s.order[i].e;
        const std::string k = e.ty == Ty::Text ? Key(e).s : Val(e).s;
        keys.push_back(k);
        order += (i ? ", " : "") + k + (s.order[i].desc ? " DESC NULLS LAST" : " NULLS FIRST");
    }
    // Rows of one table come in stored order where the order leaves them
    // (SQLite reads by row id; the server in whatever order it finds them),
    // so that TOP and "the first row found" pick the same rows.
    if ((top || !s.top.empty()) && s.from.size() == 1 && s.from[0]->k == FromItem::K::Table && groupBy.empty() &&
        !distinct && !s.aggregate && s.unions.empty())
        order += (order.empty() ? "" : ", ") + RowId(*s.from[0]->info);

    std::string sql = "SELECT ";
    if (distinct) sql += "DISTINCT ";
    sql += list;
    if (!from.empty()) sql += " FROM " + from;
    if (!where.empty()) sql += " WHERE " + where;
    if (!groupTerms.empty()) {
        sql += " GROUP BY ";
        for (size_t i = 0; i < groupTerms.size(); ++i) sql += (i ? ", " : "") + groupTerms[i];
    }
    if (!having.empty()) sql += " HAVING " + having;
    groupTexts_.clear();
    for (auto& [all, u] : s.unions) sql += (all ? " UNION ALL " : " UNION ") + EmitSelect(*u, false);
    if (!order.empty()) sql += " ORDER BY " + order;
    if (!s.top.empty()) sql += " LIMIT " + s.top;

    if (top) {
        const bool plainOrder = std::all_of(s.order.begin(), s.order.end(),
                                            [](const Order& o) { return o.e->k == Expr::K::Col && !o.e->alias; });
        if (s.from.size() == 1 && s.from[0]->k == FromItem::K::Table && s.group.empty() && !s.having &&
            s.unions.empty() && !s.distinct && s.top.empty() && !s.aggregate && plainOrder) {
            tr_.simple = true;
            tr_.list = list;
            tr_.from = from;
            tr_.where = where;
            tr_.keys = keys;
            for (const Order& o : s.order) tr_.desc.push_back(o.desc);
            tr_.table = s.from[0]->info;
        }
        for (size_t i = 0; i < s.items.size(); ++i) {
            const Col& out = s.outputs[i];
            FieldType type = out.field;
            if (type.kind == Kind::Unknown || (type.kind == Kind::Currency && !out.currency)) {
                switch (out.ty) {
                case Ty::Text: type = Memo; break;
                case Ty::Int: type = out.currency ? Currency : Long; break;
                case Ty::Float:
                case Ty::Num: type = Double; break;
                default: type = {}; break;
                }
            }
            tr_.colonne.emplace_back(out.name, type);
            const Expr& e = *s.items[i].e;
            if (out.currency && e.k == Expr::K::Func) tr_.currencyOutputs.push_back(out.name);
        }
    }

    groupTexts_ = std::move(outerGroups);
    inAggregate_ = outerAggregate;
    plain_ = outerPlain;
    return sql;
}

// The column that plays SQLite's row id: a Counter that is the whole key, else "_rowid".
std::string Pg::RowId(const TableInfo& t) {
    const ColumnInfo* key = nullptr;
    int keys = 0;
    for (const ColumnInfo& c : t.columns)
        if (c.pk) ++keys, key = &c;
    return keys == 1 && key->type.kind == Kind::Counter ? QuoteIdent(key->name) : "\"_rowid\"";
}

// A value as the field stores it, written as a literal.
std::string Pg::Stored(const Value& v) const {
    switch (v.GetType()) {
    case Value::Type::Null: return "NULL";
    case Value::Type::Long: return std::to_string(v.AsLong());
    case Value::Type::Currency: return std::to_string(v.AsCurrency().Raw());
    case Value::Type::Double: return "'" + pg::TestoDouble(v.AsDouble()) + "'::double precision";
    case Value::Type::Text: return Literal(v.AsString());
    }
    return "NULL";
}

void Pg::EmitUpdate() {
    std::string sql = "UPDATE " + EmitFrom(*target_) + " SET ";
    for (size_t i = 0; i < sets_.size(); ++i) {
        const ColumnInfo& field = sets_[i].field;
        const Expr& e = *sets_[i].e;
        AssegnazionePg as;
        as.campo = field;
        const Kind k = field.type.kind;
        const bool literalNumber = e.k == Expr::K::Num || (e.k == Expr::K::Neg && e.a[0]->k == Expr::K::Num);
        if (e.k == Expr::K::Param) {
            as.parametro = e.param;
            as.valore = "$" + std::to_string(e.param);
            const Ty stored = k == Kind::Currency ? Ty::Int : TyOf(k);
            kinds_[static_cast<size_t>(e.param - first_ - 1)] = ParamKind(stored);
        } else if (e.k == Expr::K::Str || e.k == Expr::K::Null || e.k == Expr::K::Bool || literalNumber) {
            // Converted here as Jet converts it into the field: a wrong one fails now, as it would there.
            Value v;
            if (e.k == Expr::K::Str) v = Value(e.s);
            else if (e.k == Expr::K::Bool) v = Value(e.s == "0" ? 0 : -1);
            else if (e.k != Expr::K::Null) {
                const std::string t = (e.k == Expr::K::Neg ? "-" : "") + (e.k == Expr::K::Neg ? e.a[0]->s : e.s);
                const Numero n = LeggiNumero(t);
                if (n.esito == Numero::kNessuno) Syntax("numero " + t);
                if (n.esito == Numero::kFuori)
                    throw Error(3349, "Valore " + t + " fuori dall'intervallo del campo " + field.name + ": " +
                                          std::string(jet_));
                v = n.intero ? Value(n.i) : Value(n.d);
            }
            as.valore = Stored(ConvertForField(v, field.type, field.name));
        } else {
            // Computed on the server: the cast to the smallest type holding
            // the field's range makes a value outside it fail there (22003,
            // 3349) as Jet refuses it; a Byte's range and a Text(n)'s length,
            // which no type holds, are checked by the library (22001, 3163).
            switch (k) {
            case Kind::Text:
                as.valore = field.type.size > 0
                                ? "jet.testo_campo(" + Txt(e).s + ", " + std::to_string(field.type.size) + ")"
                                : Txt(e).s;
                break;
            case Kind::Memo:
            case Kind::Date: as.valore = Txt(e).s; break;
            case Kind::Byte:
                as.valore = "jet.byte_campo(" + (e.ty == Ty::Int ? Val(e).s : "round(" + Nmb(e).s + ")::bigint") + ")";
                break;
            case Kind::Integer:
            case Kind::Long:
            case Kind::Counter:
                as.valore = (e.ty == Ty::Int ? Wrap(Val(e), kTop) : "round(" + Nmb(e).s + ")") +
                            (k == Kind::Integer ? "::smallint" : "::integer");
                break;
            case Kind::YesNo: as.valore = "-(" + Cond(e).s + ")::integer"; break;
            case Kind::Single: as.valore = "(" + Nmb(e).s + ")::real::text::double precision"; break;
            case Kind::Double: as.valore = "(" + Nmb(e).s + ")::double precision"; break;
            case Kind::Currency: as.valore = "round(" + Wrap(Nmb(e), kMul) + " * 10000)::bigint"; break;
            case Kind::Unknown: as.valore = Val(e).s; break;
            }
        }
        sql += (i ? ", " : "") + QuoteIdent(field.name) + " = " + as.valore;
        tr_.assegnazioni.push_back(std::move(as));
    }
    if (where_) {
        tr_.where = Cond(*where_).s;
        sql += " WHERE " + tr_.where;
    }
    tr_.sql = std::move(sql);
}

TraduzionePg Pg::Run() {
    toks_ = jet::Tokenize(jet_);
    if (toks_.empty()) Syntax("testo vuoto");
    for (const TableInfo* t : context_) {
        Source src;
        src.qual = t->name;
        src.qualText = QuoteIdent(t->name);
        for (const ColumnInfo& c : t->columns)
            if (c.name != "_rowid") src.cols.push_back({c.name, c.type, TyOf(c.type.kind), c.type.kind == Kind::Currency});
        contextSources_.push_back(std::move(src));
    }
    const Scope base{nullptr, &contextSources_};

    using TK = Translation::Kind;
    if (expression_) {
        tr_.kind = TK::Expression;
        expr_ = ParseExpr(0);
        if (pos_ != toks_.size()) Syntax("testo in più");
        BindCond(*expr_, base);
        tr_.sql = Cond(*expr_).s;
    } else if (Is(0, Tk::Word, "SELECT")) {
        tr_.kind = TK::Select;
        select_ = ParseSelect(0);
        if (pos_ != toks_.size()) Syntax("testo in più");
        BindSelect(*select_, &base);
        tr_.sql = EmitSelect(*select_, true);
    } else if (Is(0, Tk::Word, "UPDATE") || Is(0, Tk::Word, "DELETE")) {
        const bool update = Is(0, Tk::Word, "UPDATE");
        tr_.kind = update ? TK::Update : TK::Delete;
        ++pos_;
        if (!update) {
            while (pos_ < toks_.size() && !Kw("FROM")) ++pos_;  // DELETE * FROM, DELETE T.* FROM
            Expect(Tk::Word, "FROM", "atteso FROM");
        }
        target_ = ParseFromPrimary(0);
        if (target_->k != FromItem::K::Table) Syntax("attesa una tabella");
        Select holder;
        BindFrom(*target_, holder, &base);
        const Scope sc{&base, &holder.scope};
        if (update) {
            Expect(Tk::Word, "SET", "atteso SET");
            do {
                if (!At(Tk::Word) && !At(Tk::Name)) Syntax("atteso il nome di un campo");
                const std::string name = toks_[pos_++].s;
                const int k = target_->info->Find(name);
                if (k < 0) throw Error(3265, "Campo " + name + " sconosciuto nel testo SQL: " + std::string(jet_));
                if (!Accept(Tk::Op, "=")) Syntax("atteso =");
                Set set{target_->info->columns[static_cast<size_t>(k)], ParseExpr(0)};
                Bind(*set.e, sc);
                Want(*set.e, TyOf(set.field.type.kind));
                sets_.push_back(std::move(set));
            } while (Accept(Tk::Op, ","));
        }
        if (AcceptKw("WHERE")) {
            where_ = ParseExpr(0);
            BindCond(*where_, sc);
        }
        if (pos_ != toks_.size()) Syntax("testo in più");
        tr_.from = EmitFrom(*target_);
        if (update) {
            EmitUpdate();
        } else {
            tr_.sql = "DELETE FROM " + tr_.from;
            if (where_) {
                tr_.where = Cond(*where_).s;
                tr_.sql += " WHERE " + tr_.where;
            }
        }
    } else if (Is(0, Tk::Word, "INSERT")) {
        throw Error(3075, "INSERT non è gestito: usare AddNew e Update (" + std::string(jet_) + ")");
    } else {
        Syntax("attesi SELECT, UPDATE o DELETE");
    }
    tr_.params = params_;
    tr_.paramKinds = kinds_;
    tr_.schemas = schemas_;
    if (!tr_.table) tr_.table = firstTable_;
    return std::move(tr_);
}

}  // namespace

TraduzionePg TraduciPg(ContestoPg& contesto, std::string_view jet, int firstParam,
                       const std::vector<const TableInfo*>& context, bool expression) {
    return Pg(contesto, jet, firstParam, context, expression).Run();
}

}  // namespace db::detail
