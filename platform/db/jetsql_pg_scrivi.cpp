// Writing the server's text from the bound tree.
#include "platform/db/jetsql_pg_albero.h"

namespace db::detail::jetpg {

// ---------------------------------------------------------------- writing

// A text literal compared with a number: the number it spells, "" when none.
// Written from the value read, never from the text itself: what reaches the
// server is a number whatever the text held.
std::string Pg::NumberLiteral(const Expr& e) const {
    const Numero n = LeggiNumero(text::Trim(e.s));
    // A text that spells no number, or one out of range, gives "" and leaves Nmb to hand the text
    // to jet.val on the server. A whole number is written bare, so ' 007 ' becomes 7, while '2.5'
    // becomes (2.5)::double precision.
    if (n.esito != Numero::kLetto) return {};
    return n.intero ? std::to_string(n.i) : "(" + pg::TestoDouble(n.d) + ")::double precision";
}

// V0 writes the expression; this adds min() when the result is one of the group's texts. The
// select groups on jet.key of the text, so the server would refuse the bare text, and min picks
// one spelling of the group. The match is on the written string, hence groupTexts_ must hold
// exactly what V0 writes. Literals, numbers and parameters are constants and need no min.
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
        // An output name used again in the select is replaced by the expression it stands for:
        // with Count(*) AS N, ORDER BY N is written ORDER BY count(*).
        if (e.alias) return Val(*e.alias);
        // Amounts are stored as whole ten-thousandths, so 27500 reads as 2.75. A raw use skips the
        // division, as in sum("Importo").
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
        // Two minus signs in a row would start an SQL comment, so an operand that already begins
        // with one is put in brackets: -(-1).
        return {x[0] == '-' ? "-(" + x + ")" : "-" + x, kUnary};
    }
    case K::Arith: {
        const Expr& a = *e.a[0];
        const Expr& b = *e.a[1];
        if (e.s == "^") return {"power(" + Nmb(a).s + ", " + Nmb(b).s + ")", kTop};
        if (e.s == "%") {
            // The remainder is taken between whole numbers: an integer operand is only bracketed
            // where needed, others are first cut to a bigint by Whole.
            const auto whole = [&](const Expr& x) { return x.ty == Ty::Int ? Wrap(Nmb(x), kUnary) : Whole(x).s; };
            return {whole(a) + " % " + whole(b), kMul};
        }
        const bool add = e.s == "+" || e.s == "-";
        const int p = add ? kAdd : kMul;
        // The right operand is asked for one rank more because these operators group from the
        // left: a - (b - c) keeps its brackets, while (a - b) - c can lose them without changing
        // its value.
        return {Wrap(Nmb(a), p) + " " + e.s + " " + Wrap(Nmb(b), p + 1), p};
    }
    case K::Cat: {
        std::string s = "jet.cat(";
        for (size_t i = 0; i < e.a.size(); ++i) s += (i ? ", " : "") + Txt(*e.a[i]).s;
        return {s + ")", kTop};
    }
    case K::Sub: return {"(" + EmitSelect(*e.sub, false) + ")", kTop};
    case K::Case: {
        // Conditions and results alternate in the list. With an ELSE the size is odd and the
        // division drops the last entry: five entries are two WHEN pairs, and e.a.back() is the
        // ELSE.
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
        // Bounds are wrapped at the rank of a sum, so a condition used as a bound gets brackets
        // and its own AND cannot be taken for the one of BETWEEN.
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
        // Parameters are numbered from first_ + 1, so with first_ at 2 the parameter $3 is
        // kinds_[0]. IS NULL alone gives the server nothing to infer a type from, hence the cast
        // to text while the kind is unknown.
        std::string v = x.k == K::Param && kinds_[static_cast<size_t>(x.param - first_ - 1)] == kIgnoto
                            ? "$" + std::to_string(x.param) + "::text"
                            : Wrap(Val(x), kAdd);
        return {v + (e.neg ? " IS NOT NULL" : " IS NULL"), kIs};
    }
    case K::Func:
        // As a condition ISNULL becomes a plain IS NULL; only its use as a value goes through
        // jet.isnull in Func. Other functions fall through to the test against zero.
        if (e.s == "ISNULL") {
            const Expr& x = *e.a[0];
            std::string v = x.k == K::Param ? "$" + std::to_string(x.param) + "::text" : Wrap(Val(x), kAdd);
            return {v + " IS NULL", kIs};
        }
        [[fallthrough]];
    default:
        // A value used as a condition holds when it is not zero. Nmb makes a text operand a number
        // first, since the server cannot compare a text with 0.
        return {Wrap(Nmb(e), kAdd) + " <> 0", kCmp};
    }
}

Frag Pg::Compare(const std::string& op, const Expr& a, const Expr& b, bool text) {
    if (text) return {Wrap(Key(a), kAdd) + " " + op + " " + Wrap(Key(b), kAdd), kCmp};
    return {Wrap(Nmb(a), kAdd) + " " + op + " " + Wrap(Nmb(b), kAdd), kCmp};
}

// Writes an operand as text. Numbers pass through jet.str, except a literal integer, which is
// quoted at once: in Sigla = 12 the right side becomes '12'. Texts go out through Val, so the
// min() rule of a grouped select still applies to them.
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

// The counterpart of Txt for a numeric place: a literal is read here when it spells a number, any
// other text is converted on the server by jet.val, and the rest is already numeric.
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

// In a grouped select the text is first written with plain_ raised, so that Val adds no min(). If
// it is a group text, the key matches the GROUP BY term to the letter and the server accepts it.
// Otherwise it is written again with min() inside: grouped by Sigla, the key of Left(Sigla, 1) is
// jet.key(jet.left(min("Sigla"), 1)).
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
        // A bare parameter or NULL has no type of its own, and the server needs one to choose the
        // function, hence the cast to text.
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
    // Distinct texts are counted by key, so spellings with the same key count once, as they form
    // one group in GROUP BY.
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
    // The outer state is set aside here and put back at the end; without it, a column of the
    // subquery written like an outer group text would be wrapped in min().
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
    // Set only now: FROM, WHERE and the group terms work on single rows and must not see min(),
    // while the item list, HAVING and ORDER BY that follow work on whole groups.
    groupTexts_ = texts;

    std::string list;
    for (size_t i = 0; i < s.items.size(); ++i) {
        const Item& it = s.items[i];
        const Expr& e = *it.e;
        // With keyFirst the first column is the key itself, so that x IN (SELECT ...) on texts
        // compares key with key on both sides.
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
        // Null sorts lowest, as in SQLite; the server's own default is the opposite, so both
        // directions spell it out.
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
        // The pieces are handed over only for a select that is one table with an optional WHERE
        // and an order on plain columns. Anything that merges, limits or computes rows would no
        // longer be described by list, from, where and keys.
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
            // The declared type is kept where there is one. An amount that the select has already
            // scaled is no longer in stored form, so it is reported as the type of the value, a
            // Double for a decimal number.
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
    // An amount is written as its ten-thousandths, 2.75 as 27500, the form V0 divides when it
    // reads the field back.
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
            // A parameter assigned straight to a Currency field is bound as the stored whole
            // number, so its kind is an integer, replacing whatever kind it had.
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
                // 1.2.3 spells no number and is a syntax error, while 1e999 is a number no field
                // can hold and gives 3349 with the field's name.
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
                // The cast binds tighter than any arithmetic, so a sum or product must be in
                // brackets: ("Codice" * 2)::smallint. Without them only the 2 would be cast.
                as.valore = (e.ty == Ty::Int ? Wrap(Val(e), kTop) : "round(" + Nmb(e).s + ")") +
                            (k == Kind::Integer ? "::smallint" : "::integer");
                break;
            // True is stored as -1: the cast gives 1 or 0 and the minus, which binds less tightly
            // than the cast, turns 1 into -1.
            case Kind::YesNo: as.valore = "-(" + Cond(e).s + ")::integer"; break;
            // Rounded to single precision, then through text to double, so that 0.1 is stored as
            // 0.1 and not as the longer decimal expansion of the nearest real.
            case Kind::Single: as.valore = "(" + Nmb(e).s + ")::real::text::double precision"; break;
            case Kind::Double: as.valore = "(" + Nmb(e).s + ")::double precision"; break;
            // Back to ten-thousandths: a computed 2.75 is stored as 27500, with further decimals
            // rounded away.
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

}  // namespace db::detail::jetpg
