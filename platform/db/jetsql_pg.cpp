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

#include "platform/db/jetsql_pg_albero.h"

namespace db::detail {

// Inner quotes are doubled, as SQL requires: a"b becomes "a""b".
std::string QuoteIdentUtf8(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

namespace jetpg {

// ---------------------------------------------------------------- parsing

std::string Pg::ParseAlias() {
    // After AS any word is accepted, even a keyword. Without AS the next token must be a plain
    // identifier, otherwise FROM T WHERE would take WHERE as the alias. An empty result means no
    // alias.
    if (AcceptKw("AS")) {
        if (!At(Tk::Word) && !At(Tk::Name)) Syntax("nome atteso dopo AS");
        return toks_[pos_++].s;
    }
    if (IsIdentAt(pos_)) return toks_[pos_++].s;
    return {};
}

// Reads one SELECT and stops at the first token that cannot continue it; the caller then checks
// for the closing parenthesis or the end of the text. Nested queries are parsed at depth + 1,
// while the parts of a union share the same depth.
std::unique_ptr<Select> Pg::ParseSelect(int depth) {
    auto s = std::make_unique<Select>();
    s->depth = depth;
    Expect(Tk::Word, "SELECT", "atteso SELECT");
    for (;;) {
        // These words are accepted in any order. DISTINCTROW is treated as DISTINCT, and ALL is
        // consumed without a trace because it is the default.
        if (AcceptKw("DISTINCT") || AcceptKw("DISTINCTROW")) s->distinct = true;
        else if (AcceptKw("ALL")) {
        } else if (AcceptKw("TOP")) {
            // TOP takes a literal number; a parameter or a PERCENT is refused.
            if (!At(Tk::Num) || Is(pos_ + 1, Tk::Word, "PERCENT")) Syntax("TOP");
            s->top = toks_[pos_++].s;
        } else break;
    }
    do {
        Item it;
        if (Accept(Tk::Op, "*")) {
            // Both star forms are recognised before ParseExpr, because a star cannot begin an
            // expression and T.* would be read as a column followed by a stray point.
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
    // The recursive call also reads the unions that follow, so A UNION B UNION C gives A holding
    // B, and B holding C. An ORDER BY read by C is moved to B and then to A, ending on the
    // outermost query.
    while (AcceptKw("UNION")) {
        const bool all = AcceptKw("ALL");
        auto next = ParseSelect(depth);
        next->part = true;
        // ORDER BY after the last part orders the whole union.
        if (!next->order.empty()) s->order = std::move(next->order);
        s->unions.emplace_back(all, std::move(next));
        // The ORDER BY has already been consumed by the last part, so nothing of this query is
        // left to read.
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

// Joins group to the left: A JOIN B ON x LEFT JOIN C ON y becomes (A, B) joined with C.
// Parentheses change the grouping through ParseFromPrimary.
std::unique_ptr<FromItem> Pg::ParseFromItem(int depth) {
    auto left = ParseFromPrimary(depth);
    for (;;) {
        std::string join;
        if (AcceptKw("JOIN")) join = "INNER JOIN";
        else if (Kw("INNER") && Is(pos_ + 1, Tk::Word, "JOIN")) pos_ += 2, join = "INNER JOIN";
        else if ((Kw("LEFT") || Kw("RIGHT")) && !Is(pos_ + 1, Tk::Op, "(")) {
            // LEFT or RIGHT gets here when no parenthesis follows, so a function call is not
            // mistaken for a join. OUTER is optional and dropped: LEFT OUTER JOIN is stored as
            // LEFT JOIN.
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
    // A parenthesis opens either a subquery, which may carry an alias, or a group of joins, which
    // is returned as the item itself without a node of its own.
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
    // The keyword check applies to bare words; a table called [Order] passes.
    if (At(Tk::Word) && IsKeywordAt(pos_)) Syntax("atteso il nome di una tabella");
    const std::string name = toks_[pos_++].s;
    std::string file;
    // Tokenize has already turned an unquoted path after IN into a File token, so both spellings
    // arrive here as one token. The clause stands between the table name and the alias and must be
    // read first.
    if (Kw("IN") && (Is(pos_ + 1, Tk::Str) || Is(pos_ + 1, Tk::File))) {
        file = toks_[pos_ + 1].s;
        pos_ += 2;
    }
    f->alias = ParseAlias();
    const std::string schema = c_.Schema(file);
    f->info = c_.Tabella(file, name);
    if (!f->info)
        throw Error(3078, "Tabella " + name + " non trovata nel file " + c_.NomeFile(file) + ": " + std::string(jet_));
    // The name comes from the table's description and not from the text, because PostgreSQL
    // compares quoted names with their case.
    f->sqlName = QuoteIdentUtf8(schema) + "." + QuoteIdent(f->info->name);
    // Schemas are recorded once, and just for tables that name a file with IN. Run hands the list
    // over with the translation.
    if (!file.empty() && std::find(schemas_.begin(), schemas_.end(), schema) == schemas_.end()) schemas_.push_back(schema);
    if (!firstTable_) firstTable_ = f->info;
    return f;
}

// The parsing methods call one another from the loosest operator to the tightest: OR, AND, NOT,
// comparisons, &, + and -, * and /, sign, ^. So a OR b AND c becomes a OR (b AND c) with no table
// of priorities.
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
    // NOT covers a whole comparison but not a following AND: NOT a = 1 AND b is (NOT (a = 1)) AND
    // b. The recursion allows NOT NOT.
    if (AcceptKw("NOT")) {
        auto e = std::make_unique<Expr>(Expr::K::Not);
        e->a.push_back(ParseNot(depth));
        return e;
    }
    return ParseCmp(depth);
}

// Operands come from ParseCat, which stops at AND and OR. In x BETWEEN 1 AND 5 AND y the first AND
// is therefore taken by BETWEEN and the second is left to ParseAnd.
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
        // NOT is consumed here when LIKE, BETWEEN or IN follows, and is stored as a flag on that
        // node.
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
                // The first child is the value being tested and the following ones are the list: x
                // IN (1, 2) has three children.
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
    // A chain of & becomes one node with all its operands, so a & b & c has three children and not
    // two nested pairs. A single operand is returned unchanged above.
    auto cat = std::make_unique<Expr>(Expr::K::Cat);
    cat->a.push_back(std::move(e));
    while (Accept(Tk::Op, "&")) cat->a.push_back(ParseAdd(depth));
    return cat;
}

// The loop groups to the left: 10 - 3 - 2 is (10 - 3) - 2 = 5. Recursion on the right side would
// give 9.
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

// The sign is looser than ^, so -2^2 is -(2^2) = -4. The exponent is read by ParseUnary too, which
// lets 2^-1 through. A plus sign leaves no node.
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
    // This reference is still used after nested parsing, for example in the argument count
    // message, so toks_ must not change once Run has filled it.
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
        // Parameters are numbered in the order they are read: with first_ at 2 the first ? gets 3.
        // One entry goes into kinds_ at the same moment, so its index i belongs to the ? number i
        // + 1 of this text.
        e->param = first_ + ++params_;
        kinds_.push_back(kIgnoto);
        ++pos_;
        return e;
    }
    case Tk::Hash:
        throw Error(3075, "Le date fra # non sono gestite: passare la data come parametro (" + std::string(jet_) + ")");
    case Tk::File: Syntax("nome di file fuori posto");
    case Tk::Op:
        // Parentheses around an expression add no node, since the shape of the tree already holds
        // the grouping. Around a SELECT they make a subquery node.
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
    // Calls are tested before keywords because LEFT and RIGHT are both; in the other order LEFT(a,
    // 2) would be refused as a misplaced word.
    if (t.t == Tk::Word && IsFunctionAt(pos_)) {
        std::string u = Upper(t.s);
        // LEFT$ and LEFT become the same function, so later steps meet one spelling.
        if (!u.empty() && u.back() == '$') u.pop_back();
        static const char* const known[] = {"INSTR", "LEFT", "RIGHT", "MID",  "LEN", "TRIM", "LTRIM", "RTRIM",
                                             "UCASE", "LCASE", "ISNULL", "VAL", "NZ",  "IIF",  "ABS",   "SUM",
                                             "COUNT", "MIN",  "MAX",   "AVG"};
        // An unknown function stops here with 3085 and is not passed on to the server. A new one
        // needs its name in this list and its own row in the table of argument counts below,
        // without which its count goes unchecked.
        if (std::find(std::begin(known), std::end(known), u) == std::end(known))
            throw Error(3085, "Funzione non gestita " + t.s + " nel testo SQL: " + std::string(jet_));
        auto e = std::make_unique<Expr>(Expr::K::Func);
        e->s = u;
        // Skips the name and the parenthesis together; IsFunctionAt has already seen both.
        pos_ += 2;
        if (!At(Tk::Op, ")")) {
            if (IsAggregate(u) && AcceptKw("DISTINCT")) e->distinct = true;
            do {
                // The star is accepted as an argument of COUNT alone and counts as one argument in
                // the check below.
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
        // NZ(x) and NZ(x, 0) both pass, while IIF needs exactly three arguments. LEN() has none
        // and is refused.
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
            // Jet stores true as -1, not 1, and the literal keeps that value.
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
            // Children alternate condition and result, with the ELSE value last. CASE WHEN a THEN
            // 1 WHEN b THEN 2 ELSE 3 END has five children, and otherwise tells that the fifth
            // stands alone. The form CASE x WHEN is refused, because WHEN must follow at once.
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
    // T.Nome and T!Nome give the same node, with T in s and Nome in name. After the separator a
    // keyword is accepted as a name, so T.Order needs no brackets.
    if ((At(Tk::Op, ".") || At(Tk::Op, "!")) && (Is(pos_ + 1, Tk::Word) || Is(pos_ + 1, Tk::Name))) {
        e->s = e->name;
        e->qualified = true;
        e->name = toks_[pos_ + 1].s;
        pos_ += 2;
    }
    return e;
}

// The work goes in fixed steps: split into tokens, parse, bind names and types, then write the
// text. A branch binds a tree before emitting it, since binding gives the operands their types.
// The result is moved out at the end, so an object serves for one call.
TraduzionePg Pg::Run() {
    toks_ = jet::Tokenize(jet_);
    if (toks_.empty()) Syntax("testo vuoto");
    // The context tables form the outermost scope, where a criterion with no FROM of its own can
    // find its columns. The internal _rowid column is left out, so it is not offered as a field
    // there.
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
        // Parsing stops quietly at a token it cannot use, so this check is what turns a leftover
        // such as a = 1 b into an error.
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
        // ParseFromPrimary also accepts a subquery or joins in parentheses, which cannot be
        // updated or deleted from here.
        if (target_->k != FromItem::K::Table) Syntax("attesa una tabella");
        // No SELECT exists in this branch; holder is there to collect the scope of the target
        // table. It must stay alive while sc is used, because sc points into it.
        Select holder;
        BindFrom(*target_, holder, &base);
        const Scope sc{&base, &holder.scope};
        if (update) {
            Expect(Tk::Word, "SET", "atteso SET");
            do {
                if (!At(Tk::Word) && !At(Tk::Name)) Syntax("atteso il nome di un campo");
                const std::string name = toks_[pos_++].s;
                // The assigned field is looked up in the target table alone, not in the context
                // tables.
                const int k = target_->info->Find(name);
                if (k < 0) throw Error(3265, "Campo " + name + " sconosciuto nel testo SQL: " + std::string(jet_));
                if (!Accept(Tk::Op, "=")) Syntax("atteso =");
                // The first = has been consumed as the assignment, so a later one belongs to the
                // value: SET a = b = 1 stores the result of comparing b with 1. The comma ends the
                // value and starts the next field.
                Set set{target_->info->columns[static_cast<size_t>(k)], ParseExpr(0)};
                Bind(*set.e, sc);
                // The value is asked for in the type of the field that receives it, after Bind has
                // dealt with its names.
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
                // The condition is kept apart as well as inside the full text, next to from, so
                // both pieces can be used without parsing the statement again.
                tr_.where = Cond(*where_).s;
                tr_.sql += " WHERE " + tr_.where;
            }
        }
    } else if (Is(0, Tk::Word, "INSERT")) {
        throw Error(3075, "INSERT non è gestito: usare AddNew e Update (" + std::string(jet_) + ")");
    } else {
        Syntax("attesi SELECT, UPDATE o DELETE");
    }
    // This counts the ? of this text and leaves out the starting number: with first_ at 2 and
    // three parameters, they are numbered 3 to 5 and params is 3.
    tr_.params = params_;
    tr_.paramKinds = kinds_;
    tr_.schemas = schemas_;
    // When no earlier step chose a table, the first one met while parsing is used, even if it
    // stood in a subquery.
    if (!tr_.table) tr_.table = firstTable_;
    return std::move(tr_);
}

}  // namespace jetpg

// A fresh Pg is built for each call, so positions, parameters and schemas do not carry over from
// one text to the next. Errors leave as exceptions, with no partial result.
TraduzionePg TraduciPg(ContestoPg& contesto, std::string_view jet, int firstParam,
                       const std::vector<const TableInfo*>& context, bool expression) {
    return jetpg::Pg(contesto, jet, firstParam, context, expression).Run();
}

}  // namespace db::detail
