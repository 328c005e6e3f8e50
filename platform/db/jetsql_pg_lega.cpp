// Binding the parsed Jet text: every operand gets its type from the declared
// columns, and each place learns the conversion it needs.
#include "platform/db/jetsql_pg_albero.h"

namespace db::detail::jetpg {

// ---------------------------------------------------------------- binding

bool Pg::HasAggregate(const Expr& e) {
    // The walk goes through the operands in `a` but does not enter `sub`, so an aggregate inside a
    // subquery does not make the select around it an aggregate one.
    if (e.k == Expr::K::Func && IsAggregate(e.s)) return true;
    return std::any_of(e.a.begin(), e.a.end(), [](const ExprP& x) { return x && HasAggregate(*x); });
}

// Gives a parameter the type its context expects; any other operand is left as it is. An unknown
// or Null context says nothing, so the parameter stays open for a later call to settle.
void Pg::Want(Expr& e, Ty t) {
    if (e.k != Expr::K::Param || t == Ty::Unknown || t == Ty::Null) return;
    // Slots count from the first parameter of this text: with first_ = 2, $3 is slot 0.
    int& kind = kinds_[static_cast<size_t>(e.param - first_ - 1)];
    // The first context that knows a type wins, and later calls do not change the kind.
    if (kind == kIgnoto) kind = ParamKind(t);
    if (e.ty == Ty::Unknown) e.ty = t == Ty::Bool ? Ty::Int : t;
}

// Searches from the innermost select outwards, and inside one select in FROM order; the first
// match is taken. `qualText` is filled only for a qualified name, so a bare name stays bare in the
// server text. Returns nullptr when no table in reach has the column, and leaves the error to the
// caller.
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
    // A minus sign before a number literal is a Neg node of its own, so -5 has to be recognised
    // here as well as 5.
    const auto literalNumber = [](const Expr& e) {
        return e.k == Expr::K::Num || e.k == Expr::K::Bool || (e.k == Expr::K::Neg && e.a[0]->k == Expr::K::Num);
    };
    if (a.ty == Ty::Text && b.ty == Ty::Text) return true;
    // Unknown and Null are not numeric, so a parameter facing a text is compared as a text.
    // Against a text field, 5 gives true (literal) and a Long field gives false, which makes both
    // sides numbers.
    if (a.ty == Ty::Text) return !Numeric(b.ty) || literalNumber(b);
    if (b.ty == Ty::Text) return !Numeric(a.ty) || literalNumber(a);
    return false;
}

// Callers use this only once a comparison is known to be numeric. It concerns text literals alone:
// '12' against a Long field passes, 'abc' is refused while translating instead of failing on the
// server.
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
            // Leaving the row identity out of the scope keeps it from `*` and also means that a
            // name lookup in this source does not find it.
            if (c.name == "_rowid") continue;
            src.cols.push_back({c.name, c.type, TyOf(c.type.kind), c.type.kind == Kind::Currency});
        }
        s.scope.push_back(std::move(src));
        break;
    }
    case FromItem::K::Derived: {
        // Bound with `outer`, not with this select's scope: a derived table sees the selects
        // around the statement part, but not its neighbours in the same FROM.
        BindSelect(*f.sub, outer);
        // The number combines depth and position, so the second source of the outermost select
        // becomes Expr1001. It is stored in the item itself, so that the alias and the scope entry
        // agree.
        if (f.alias.empty()) f.alias = "Expr" + std::to_string(1000 + s.depth * 100 + static_cast<int>(s.scope.size()));
        Source src;
        src.qual = f.alias;
        src.qualText = QuoteIdent(f.alias);
        src.cols = f.sub->outputs;
        s.scope.push_back(std::move(src));
        break;
    }
    case FromItem::K::Join: {
        // Both sides must be in the scope before ON is bound, because the condition may name
        // columns of either one.
        BindFrom(*f.l, s, outer);
        BindFrom(*f.r, s, outer);
        Scope sc{outer, &s.scope};
        BindCond(*f.on, sc);
        break;
    }
    }
}

// The order of steps matters: FROM fills the scope, `*` is expanded from it, plain Currency
// readings are marked, and only then are the expressions bound, since Bind picks a Currency
// column's type from that mark. The outputs come after the items, whose types they copy, and ORDER
// BY is last because it may refer to an item.
void Pg::BindSelect(Select& s, const Scope* outer) {
    for (auto& f : s.from) BindFrom(*f, s, outer);
    const Scope sc{outer, &s.scope};
    // True only for the select whose columns are the statement's own result; subqueries, later
    // UNION parts and criteria get neither the raw Currency reading of named columns nor generated
    // output names.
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
                // This holds in subqueries too, so a Currency column passed on by a derived
                // table's `*` is still in ten-thousandths when the outer select reads it.
                col.e->raw = true;  // as SQLite's * reads it
                items.push_back(std::move(col));
            }
        }
        // A star that matched no source would leave an empty select list, so it is refused.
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
    // Unlike the select list, these marks do not depend on `top`: grouping and sorting read the
    // stored integer at any depth.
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
    // Each part of a UNION gets the same outer scope and builds its own, so the parts do not see
    // each other's tables.
    for (auto& [all, u] : s.unions) BindSelect(*u, outer);

    // Output columns and the names Jet gives them.
    for (Item& it : s.items) {
        const Expr& e = *it.e;
        Col out;
        out.ty = e.ty == Ty::Bool ? Ty::Int : e.ty;
        if (e.k == Expr::K::Col) {
            out.name = e.name;
            out.field = e.field;
            // Tells the enclosing select which unit it receives. An amount of 12.50 read raw
            // arrives as 125000 and still has to be divided; read as an amount it is already 12.5,
            // and marking it as currency would divide it twice.
            out.currency = e.currency && e.raw;
            if (!out.currency && e.currency) out.ty = Ty::Num;
        } else if (e.k == Expr::K::Func && IsAggregate(e.s) && !e.distinct && e.a.size() == 1 &&
                   e.a[0]->k == Expr::K::Col) {
            // Sum over Importo is named SumOfImporto.
            out.name = e.s.substr(0, 1) + text::LCase(e.s.substr(1)) + "Of" + e.a[0]->name;
            if (e.s == "SUM" || e.s == "MIN" || e.s == "MAX") {
                out.currency = e.a[0]->currency && e.a[0]->raw;
                if (out.currency) out.field = Currency;
            }
            // Inside a subquery an aggregate without an alias stays nameless, so the select around
            // it cannot refer to it by the generated name.
            if (!top && it.alias.empty()) out.name.clear();
        } else if (top && it.alias.empty()) {
            // The counter advances only for expressions that need a name: the first is Expr1000,
            // the next Expr1001, wherever they stand in the list.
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
            // A column in reach, even one of an outer select, takes precedence over an alias of
            // the same name. Only when there is none is the alias tried, and then Bind is skipped,
            // as it would throw 3061 for a name that is no column. `alias` points to an expression
            // owned by `items`, which must therefore outlive the ORDER BY term.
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

// Operands are bound before their parent decides its own type. A parameter comes out of its own
// Bind untyped, and the parent then types it with Want from what stands beside it.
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
        // Raw ten-thousandths are whole numbers, hence Int; read as an amount the same column is
        // an exact decimal.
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
        for (auto& x : e.a) Bind(*x, sc);
        Expr& a = *e.a[0];
        Expr& b = *e.a[1];
        const auto num = [](Ty t) { return t == Ty::Text ? Ty::Float : t == Ty::Bool ? Ty::Int : t; };
        // `a` is settled first, so that `b` can take its type from it: in `? + 1` the parameter
        // becomes an integer, and in `? + ?` the first falls back to Float and the second follows.
        Want(a, Numeric(b.ty) ? num(b.ty) : Ty::Float);
        Want(b, Numeric(a.ty) ? num(a.ty) : Ty::Float);
        const Ty ta = num(a.ty), tb = num(b.ty);
        // The wider type wins, Float over Num over Int: a Long times 1.5 is Num, a Double times
        // 1.5 is Float. Text operands count as Float.
        if (e.s == "%") e.ty = Ty::Int;
        else if (e.s == "^" || ta == Ty::Float || tb == Ty::Float) e.ty = Ty::Float;
        else if (ta == Ty::Num || tb == Ty::Num) e.ty = Ty::Num;
        else if (ta == Ty::Int || tb == Ty::Int) e.ty = Ty::Int;
        else e.ty = Ty::Null;
        break;
    }
    case K::Cat:
    case K::Like:
        for (auto& x : e.a) {
            Bind(*x, sc);
            Want(*x, Ty::Text);
        }
        e.ty = e.k == K::Cat ? Ty::Text : Ty::Bool;
        break;
    case K::Cmp: {
        for (auto& x : e.a) Bind(*x, sc);
        Expr& a = *e.a[0];
        Expr& b = *e.a[1];
        // Decided before Want, which changes the type of a parameter. With two parameters neither
        // side knows a type, so both keep the unknown kind.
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
        // One text pair is enough to compare the whole list as texts, so that every element is
        // written the same way.
        for (size_t i = 1; i < e.a.size(); ++i) e.text = e.text || CompareAsText(x, *e.a[i]);
        Ty want = x.ty;
        // When the tested operand has no type of its own, the first element that has one supplies
        // it: in `? In (3, 4)` the parameter becomes an integer.
        for (size_t i = 1; i < e.a.size() && (want == Ty::Unknown || want == Ty::Null); ++i) want = e.a[i]->ty;
        for (auto& y : e.a) Want(*y, e.text ? Ty::Text : want);
        if (!e.text)
            for (auto& y : e.a) CheckNumberLiteral(*y);
        e.ty = Ty::Bool;
        break;
    }
    case K::InSelect: {
        Bind(*e.a[0], sc);
        // The subquery gets this select's scope as its outer one, which is what lets it name
        // columns of the surrounding tables.
        BindSelect(*e.sub, &sc);
        if (e.sub->outputs.size() != 1) Syntax("la sottoquery di IN deve dare un campo");
        Expr probe(K::Null);  // the subquery's field, as an operand
        probe.ty = e.sub->outputs[0].ty;
        // Simpler than CompareAsText: a text on either side is enough. The subquery is then told
        // to give its field in the compared form, so that both sides match.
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
        // Conditions and values alternate, with the ELSE value last: five operands are two pairs
        // and an ELSE, and the integer division drops the odd one.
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
        // The result is the widest type among the branches, Text, Float, Num, Int in that order,
        // so 1 and 2.5 give Num. Null and untyped branches do not count; a parameter among them
        // then receives the type found.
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
            // The start position is optional and comes first, so the two texts are addressed from
            // the end; this relies on at least two arguments being there.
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
            // The argument gets no Want, since a test for Null implies no type; a bare parameter
            // here stays of unknown kind.
            e.ty = Ty::Int;
        } else if (f == "VAL") {
            Want(*e.a[0], Ty::Text);
            const Ty t = e.a[0]->ty;
            // A number keeps its type and only a text is read as Float. A parameter was just typed
            // as text, so it gives Float.
            e.ty = t == Ty::Int || t == Ty::Num || t == Ty::Float ? t : t == Ty::Bool ? Ty::Int : Ty::Float;
        } else if (f == "NZ" || f == "IIF") {
            // IIf's first operand is its condition and must not influence the result type; Nz has
            // none, so all its operands count.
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
            // A plainly read Currency column is Int here and its sum stays in ten-thousandths;
            // inside a larger expression it is Num and the sum is an amount.
            const Ty t = e.a[0]->ty;
            e.ty = t == Ty::Int || t == Ty::Num ? t : t == Ty::Bool ? Ty::Int : Ty::Float;
        } else if (f == "AVG") {
            // BindSelect does not mark Avg's argument as raw, so a Currency column is averaged as
            // an amount.
            e.ty = e.a[0]->ty == Ty::Num ? Ty::Num : Ty::Float;
        } else {  // MIN, MAX
            // Any name not handled above ends here and takes the type of its first argument, so
            // the minimum of a text is a text.
            e.ty = e.a[0]->ty == Ty::Bool ? Ty::Int : e.a[0]->ty;
        }
        break;
    }
    }
}

}  // namespace db::detail::jetpg
