// Translation of Jet SQL texts and criteria into SQLite, once per text (the
// server's dialect is jetsql_pg.cpp, on the same tokens).
//
// What changes on the way:
//  - `T IN 'X.mdb'` (also unquoted: `IN X.mdb`) reads table T of another
//    logical file: the file is attached to the connection and T qualified.
//  - Jet functions become ours: Instr (letter case ignored), Left, Right, Mid,
//    Len, Trim, LTrim, RTrim, UCase, LCase (1252 letters), IsNull (-1/0), Val
//    (VB Val), Nz, IIf, Abs, Sum, Count, Min, Max, Avg; a "$" after a name is
//    dropped (Left$). Any other function is refused.
//  - `a & b` concatenates with Null taken as ""; `Like` takes Jet's * ? # [..]
//    with letter case ignored; texts that functions give compare as column
//    texts do (letter case and trailing blanks ignored); True/False are -1/0; Mod is %; "text" is a
//    string as in Jet; [Name With Blanks] and accented names are identifiers;
//    TOP n becomes LIMIT n; DISTINCTROW is DISTINCT; `DELETE * FROM`.
//  - `?` placeholders are numbered; there is no way to paste a value in.
//  - Currency columns hold ten-thousandths. Where a Currency column is read
//    plainly (a column of the top-level select list, Sum/Min/Max of it there,
//    an ORDER BY or GROUP BY column) it stays raw and the reader scales it, so
//    totals are exact; inside any other expression it reads as its decimal
//    value (column / 10000.0), so `Importo > ?` and `Val(Importo) = ?` compare
//    amounts. UPDATE ... SET converts each value as Jet converts what is
//    written into that field.
//  - Unnamed expressions of the top-level select list are named as Jet names
//    them: SumOfImporto, CountOfCodice, Expr1000, Expr1001...
#include <algorithm>
#include <set>

#include "platform/db/detail.h"
#include "platform/db/jetsql_pg.h"
#include "platform/db/pg_backend.h"
#include "platform/text/text.h"

namespace db::detail {

namespace {

using jet::Tk;
using jet::Tok;
using jet::Upper;

const char* FunctionName(const std::string& upper) {
    static const std::pair<const char*, const char*> map[] = {
        {"INSTR", "jet_instr"}, {"LEFT", "jet_left"},     {"RIGHT", "jet_right"}, {"MID", "jet_mid"},
        {"LEN", "jet_len"},     {"TRIM", "trim"},         {"LTRIM", "ltrim"},     {"RTRIM", "rtrim"},
        {"UCASE", "jet_ucase"}, {"LCASE", "jet_lcase"},   {"ISNULL", "jet_isnull"}, {"VAL", "jet_val"},
        {"NZ", "ifnull"},       {"IIF", "iif"},           {"ABS", "abs"},         {"SUM", "sum"},
        {"COUNT", "count"},     {"MIN", "min"},           {"MAX", "max"},         {"AVG", "avg"},
        {"JETCAT", "jet_cat"}};
    for (const auto& [jet, ours] : map)
        if (upper == jet) return ours;
    return nullptr;
}

using jet::IsAggregate;

class Translator : jet::Lettura {
public:
    Translator(Connection& c, std::string_view jet, int firstParam, const std::vector<const TableInfo*>& context,
               bool expression)
        : Lettura(jet, firstParam, context, expression), c_(c) {}

    Translation Run();

private:
    struct Ref {
        size_t tok = 0;
        int fileTok = -1;
        size_t depth = 0;
        std::string alias;
        const TableInfo* info = nullptr;
    };
    struct Column {
        FieldType type;
        std::string name;  // canonical when known
    };

    // A column reference starting at i: C or Q.C (or Q!C); its length in tokens, 0 when none.
    size_t ColRefAt(size_t i) const {
        if (!IsIdentAt(i)) return 0;
        if ((Is(i + 1, Tk::Op, ".") || Is(i + 1, Tk::Op, "!")) && (Is(i + 2, Tk::Word) || Is(i + 2, Tk::Name))) return 3;
        return 1;
    }
    bool IsBoundary(size_t i) const;
    // Whether the SET value starting at i is a parameter alone (within parentheses or not).
    bool ParamAloneAt(size_t i) const {
        size_t open = 0;
        while (Is(i, Tk::Op, "(")) ++open, ++i;
        if (!Is(i, Tk::Param)) return false;
        for (++i; open > 0; --open, ++i)
            if (!Is(i, Tk::Op, ")")) return false;
        return i >= toks_.size() || Is(i, Tk::Op, ",") || Is(i, Tk::Word, "WHERE");
    }

    void Tokenize();
    void RewriteConcat();
    void FindTables();
    void ScanSelectList();
    void ScanOrderAndGroup();
    Column LookUp(const std::string* qualifier, const std::string& col) const;
    std::string QualifierText(const std::string& q) const;
    std::string ColRefText(size_t i, size_t len, bool allowWrap);
    void Emit(std::string_view s);

    Connection& c_;
    std::vector<Ref> refs_;
    std::vector<char> skip_, alias_, exempt_;
    std::vector<std::string> aliasAfter_;
    std::string out_;
    Translation tr_;
    bool distinct_ = false, top_ = false, aggregate_ = false, orderSimple_ = true;
};

void Translator::Tokenize() { toks_ = jet::Tokenize(jet_); }

bool Translator::IsBoundary(size_t i) const {
    const Tok& t = toks_[i];
    if (t.t == Tk::Op)
        return t.s == "," || t.s == "=" || t.s == "<>" || t.s == "<" || t.s == ">" || t.s == "<=" || t.s == ">=" ||
               t.s == "!=";
    if (t.t != Tk::Word || IsFunctionAt(i)) return false;
    const std::string u = Upper(t.s);
    return jet::IsKeyword(u) && u != "TRUE" && u != "FALSE" && u != "NULL" && u != "MOD";
}

// a & b & c  ->  JETCAT(a, b, c); & binds looser than arithmetic, tighter than comparisons.
void Translator::RewriteConcat() {
    for (size_t i = 0; i < toks_.size(); ++i) {
        if (!Is(i, Tk::Op, "&")) continue;
        size_t a = i;
        for (int bal = 0; a > 0; --a) {
            if (Is(a - 1, Tk::Op, ")")) ++bal;
            else if (Is(a - 1, Tk::Op, "(")) {
                if (bal == 0) break;
                --bal;
            } else if (bal == 0 && IsBoundary(a - 1)) break;
        }
        std::vector<std::pair<size_t, size_t>> operands{{a, i}};
        size_t b = i + 1, start = b;
        for (int bal = 0; b < toks_.size(); ++b) {
            if (Is(b, Tk::Op, "(")) ++bal;
            else if (Is(b, Tk::Op, ")")) {
                if (bal == 0) break;
                --bal;
            } else if (bal == 0 && Is(b, Tk::Op, "&")) {
                operands.push_back({start, b});
                start = b + 1;
            } else if (bal == 0 && IsBoundary(b)) break;
        }
        operands.push_back({start, b});
        std::vector<Tok> repl{{Tk::Word, "JETCAT"}, {Tk::Op, "("}};
        for (size_t k = 0; k < operands.size(); ++k) {
            if (operands[k].first >= operands[k].second) Syntax("& senza operando");
            if (k) repl.push_back({Tk::Op, ","});
            repl.insert(repl.end(), toks_.begin() + static_cast<long>(operands[k].first),
                        toks_.begin() + static_cast<long>(operands[k].second));
        }
        repl.push_back({Tk::Op, ")"});
        toks_.erase(toks_.begin() + static_cast<long>(a), toks_.begin() + static_cast<long>(b));
        toks_.insert(toks_.begin() + static_cast<long>(a), repl.begin(), repl.end());
        i = a;
    }
}

// The tables the text reads (after FROM, JOIN, a comma of a FROM list, UPDATE),
// each with its file and alias.
void Translator::FindTables() {
    struct Level {
        bool inFrom = false, expect = false, inOn = false;
    };
    std::vector<Level> lv(1);
    for (size_t i = 0; i < toks_.size(); ++i) {
        if (Is(i, Tk::Op, "(")) {
            lv.back().expect = false;  // FROM (SELECT ...): no table name follows
            lv.emplace_back();
            continue;
        }
        if (Is(i, Tk::Op, ")")) {
            if (lv.size() > 1) lv.pop_back();
            continue;
        }
        Level& L = lv.back();
        if (Is(i, Tk::Op, ",")) {
            if (L.inFrom) L.expect = true, L.inOn = false;
            continue;
        }
        if (Is(i, Tk::Word) && IsKeywordAt(i)) {
            const std::string u = Upper(toks_[i].s);
            if (u == "FROM") L.inFrom = true, L.expect = true, L.inOn = false;
            else if (u == "JOIN" && L.inFrom) L.expect = true, L.inOn = false;
            else if (u == "ON" && L.inFrom) L.inOn = true;
            else if (u == "WHERE" || u == "GROUP" || u == "ORDER" || u == "HAVING" || u == "UNION" || u == "SET")
                L.inFrom = false, L.expect = false;
            else if (u == "UPDATE") L.expect = true;
            continue;
        }
        if (!L.expect || !(Is(i, Tk::Word) || Is(i, Tk::Name))) continue;
        L.expect = false;
        Ref r;
        r.tok = i;
        r.depth = lv.size() - 1;
        size_t j = i + 1;
        if (Is(j, Tk::Word, "IN") && (Is(j + 1, Tk::Str) || Is(j + 1, Tk::File))) {
            r.fileTok = static_cast<int>(j + 1);
            skip_[j] = skip_[j + 1] = 1;
            j += 2;
        }
        if (Is(j, Tk::Word, "AS") && (Is(j + 1, Tk::Word) || Is(j + 1, Tk::Name))) ++j;
        if (IsIdentAt(j) && !(Is(j, Tk::Word) && IsKeywordAt(j))) {
            r.alias = toks_[j].s;
            alias_[j] = 1;
        }
        const std::string schema = r.fileTok >= 0 ? c_.SchemaFor(toks_[static_cast<size_t>(r.fileTok)].s) : "main";
        r.info = c_.FindTable(schema, toks_[i].s);
        if (!r.info)
            throw Error(3078, "Tabella " + toks_[i].s + " non trovata nel file " + c_.FileOf(schema) + ": " + std::string(jet_));
        if (schema != "main" && std::find(tr_.schemas.begin(), tr_.schemas.end(), schema) == tr_.schemas.end())
            tr_.schemas.push_back(schema);
        refs_.push_back(r);
    }
}

Translator::Column Translator::LookUp(const std::string* qualifier, const std::string& col) const {
    const auto in = [&](const TableInfo* t) -> Column {
        const int k = t ? t->Find(col) : -1;
        return k < 0 ? Column{{}, col} : Column{t->columns[static_cast<size_t>(k)].type, t->columns[static_cast<size_t>(k)].name};
    };
    if (qualifier) {
        for (const Ref& r : refs_)
            if (text::EqualsNoCase(r.alias.empty() ? r.info->name : r.alias, *qualifier)) return in(r.info);
        for (const TableInfo* t : context_)
            if (text::EqualsNoCase(t->name, *qualifier)) return in(t);
        return {{}, col};
    }
    for (const TableInfo* t : context_)
        if (t->Find(col) >= 0) return in(t);
    for (const Ref& r : refs_)
        if (r.info->Find(col) >= 0) return in(r.info);
    return {{}, col};
}

// The top-level select list: which columns stay raw, the names Jet gives
// unnamed expressions, which outputs hold raw currency, and whether it aggregates.
void Translator::ScanSelectList() {
    size_t i = 1;
    while (Is(i, Tk::Word, "DISTINCT") || Is(i, Tk::Word, "DISTINCTROW") || Is(i, Tk::Word, "ALL")) {
        distinct_ = distinct_ || !Is(i, Tk::Word, "ALL");
        ++i;
    }
    if (Is(i, Tk::Word, "TOP")) i += 2;
    int expr = 0;
    while (i < toks_.size() && !Is(i, Tk::Word, "FROM")) {
        size_t b = i;
        for (int bal = 0; b < toks_.size(); ++b) {
            if (Is(b, Tk::Op, "(")) ++bal;
            else if (Is(b, Tk::Op, ")")) --bal;
            else if (bal == 0 && (Is(b, Tk::Op, ",") || Is(b, Tk::Word, "FROM"))) break;
        }
        size_t end = b;
        std::string alias;
        if (end >= i + 2 && Is(end - 2, Tk::Word, "AS")) {
            alias = toks_[end - 1].s;
            end -= 2;
        }
        for (size_t k = i; k < end; ++k)
            if (Is(k, Tk::Word) && IsAggregate(Upper(toks_[k].s)) && Is(k + 1, Tk::Op, "(")) aggregate_ = true;
        const size_t len = end - i;
        const bool star = (len == 1 && Is(i, Tk::Op, "*")) || (len == 3 && Is(i + 2, Tk::Op, "*"));
        if (!star && len > 0 && ColRefAt(i) == len) {
            for (size_t k = i; k < end; ++k) exempt_[k] = 1;
        } else if (!star && len > 0) {
            const std::string fn = Is(i, Tk::Word) ? Upper(toks_[i].s) : "";
            const size_t arg = ColRefAt(i + 2);
            if (IsAggregate(fn) && Is(i + 1, Tk::Op, "(") && arg > 0 && i + 2 + arg + 1 == end && Is(end - 1, Tk::Op, ")")) {
                const std::string* q = arg == 3 ? &toks_[i + 2].s : nullptr;
                const Column col = LookUp(q, toks_[i + 2 + arg - 1].s);
                if (alias.empty()) {
                    alias = std::string(1, fn[0]) + text::LCase(fn.substr(1)) + "Of" + col.name;
                    aliasAfter_[b - 1] = alias;
                }
                if (fn == "SUM" || fn == "MIN" || fn == "MAX") {
                    for (size_t k = i + 2; k < i + 2 + arg; ++k) exempt_[k] = 1;
                    if (col.type.kind == Kind::Currency) tr_.currencyOutputs.push_back(alias);
                }
            } else if (alias.empty()) {
                aliasAfter_[b - 1] = "Expr" + std::to_string(1000 + expr++);
            }
        }
        i = Is(b, Tk::Op, ",") ? b + 1 : b;
    }
}

// Plain columns of ORDER BY and GROUP BY stay raw; the top-level ORDER BY
// gives a simple SELECT its positioning keys.
void Translator::ScanOrderAndGroup() {
    for (size_t i = 0; i + 1 < toks_.size(); ++i) {
        if (!((Is(i, Tk::Word, "ORDER") || Is(i, Tk::Word, "GROUP")) && Is(i + 1, Tk::Word, "BY"))) continue;
        const bool order = Is(i, Tk::Word, "ORDER");
        int depth = 0;
        for (size_t k = 0; k < i; ++k) depth += Is(k, Tk::Op, "(") ? 1 : Is(k, Tk::Op, ")") ? -1 : 0;
        size_t j = i + 2;
        while (j < toks_.size()) {
            size_t b = j;
            bool stop = false;
            for (int bal = 0; b < toks_.size(); ++b) {
                if (Is(b, Tk::Op, "(")) ++bal;
                else if (Is(b, Tk::Op, ")")) {
                    if (bal == 0) { stop = true; break; }
                    --bal;
                } else if (bal == 0 && Is(b, Tk::Op, ",")) break;
                else if (bal == 0 && (Is(b, Tk::Word, "HAVING") || Is(b, Tk::Word, "ORDER") || Is(b, Tk::Word, "UNION") ||
                                      Is(b, Tk::Word, "GROUP"))) { stop = true; break; }
            }
            size_t end = b;
            const bool desc = end > j && Is(end - 1, Tk::Word, "DESC");
            if (end > j && (Is(end - 1, Tk::Word, "DESC") || Is(end - 1, Tk::Word, "ASC"))) --end;
            const size_t len = ColRefAt(j);
            if (len > 0 && j + len == end) {
                for (size_t k = j; k < end; ++k) exempt_[k] = 1;
                if (order && depth == 0) {
                    const std::string* q = len == 3 ? &toks_[j].s : nullptr;
                    const Column col = LookUp(q, toks_[end - 1].s);
                    tr_.keys.push_back((q ? QualifierText(*q) + "." : "") + QuoteIdent(col.name));
                    tr_.desc.push_back(desc);
                }
            } else if (order && depth == 0) {
                orderSimple_ = false;
            }
            if (stop || b >= toks_.size()) break;
            j = b + 1;
        }
    }
}

// A qualifier as the FROM spells its table or alias: SQLite matches names
// ignoring the case of A-Z only, so "QUANTITÀTIPI.Tipo" must name "QuantitàTipi".
std::string Translator::QualifierText(const std::string& q) const {
    for (const Ref& r : refs_) {
        const std::string& name = r.alias.empty() ? r.info->name : r.alias;
        if (text::EqualsNoCase(name, q)) return QuoteIdent(name);
    }
    for (const TableInfo* t : context_)
        if (text::EqualsNoCase(t->name, q)) return QuoteIdent(t->name);
    return QuoteIdent(q);
}

std::string Translator::ColRefText(size_t i, size_t len, bool allowWrap) {
    const std::string* q = len == 3 ? &toks_[i].s : nullptr;
    const size_t c = i + len - 1;
    const Column col = LookUp(q, toks_[c].s);
    std::string s = (q ? QualifierText(*q) + "." : "") + QuoteIdent(col.name);
    if (allowWrap && col.type.kind == Kind::Currency && !exempt_[c]) s = "(" + s + "/10000.0)";
    return s;
}

void Translator::Emit(std::string_view s) {
    if (!out_.empty() && out_.back() != '(' && out_.back() != '.' && s.front() != ')' && s.front() != ',' && s.front() != '.')
        out_ += ' ';
    out_ += s;
}

Translation Translator::Run() {
    Tokenize();
    if (toks_.empty()) Syntax("testo vuoto");
    RewriteConcat();
    const size_t n = toks_.size();
    skip_.assign(n, 0);
    alias_.assign(n, 0);
    exempt_.assign(n, 0);
    aliasAfter_.assign(n, {});

    using K = Translation::Kind;
    if (expression_) tr_.kind = K::Expression;
    else if (Is(0, Tk::Word, "SELECT")) tr_.kind = K::Select;
    else if (Is(0, Tk::Word, "UPDATE")) tr_.kind = K::Update;
    else if (Is(0, Tk::Word, "DELETE")) tr_.kind = K::Delete;
    else if (Is(0, Tk::Word, "INSERT")) throw Error(3075, "INSERT non è gestito: usare AddNew e Update (" + std::string(jet_) + ")");
    else Syntax("attesi SELECT, UPDATE o DELETE");

    FindTables();
    if (tr_.kind == K::Select) ScanSelectList();
    ScanOrderAndGroup();

    // UPDATE ... SET: the field being set, while its value is emitted.
    enum class Set { None, Target, Value } set = Set::None;
    ColumnInfo target;
    const auto closeSet = [&]() {
        if (set != Set::Value) return;
        out_ += ", " + std::to_string(static_cast<int>(target.type.kind)) + ", " + std::to_string(target.type.size) + ", '";
        for (char ch : text::ToUtf8(target.name)) out_ += ch == '\'' ? std::string("''") : std::string(1, ch);
        out_ += "')";
        set = Set::Target;
    };

    struct Limit {
        int depth;
        std::string n;
    };
    std::vector<Limit> limits;
    std::vector<int> collate;  // depths of open calls to functions giving text
    int depth = 0, params = 0, tablesAtTop = 0;
    bool joined = false, grouped = false;
    size_t listStart = std::string::npos, posFrom = std::string::npos, posWhere = std::string::npos,
           posOrder = std::string::npos;
    for (const Ref& r : refs_) tablesAtTop += r.depth == 0;

    for (size_t i = 0; i < n; ++i) {
        if (skip_[i]) continue;
        const Tok& t = toks_[i];
        size_t last = i;
        if (tr_.kind == K::Update && set == Set::Value && depth == 0 && (Is(i, Tk::Op, ",") || Is(i, Tk::Word, "WHERE"))) {
            closeSet();
            if (Is(i, Tk::Word, "WHERE")) set = Set::None;
        }
        switch (t.t) {
        case Tk::Str: {
            std::string s = "'";
            for (char ch : text::ToUtf8(t.s)) s += ch == '\'' ? std::string("''") : std::string(1, ch);
            Emit(s + "'");
            break;
        }
        case Tk::Num: Emit(t.s); break;
        case Tk::Param: Emit(Param(first_ + ++params)); break;
        case Tk::Hash: throw Error(3075, "Le date fra # non sono gestite: passare la data come parametro (" + std::string(jet_) + ")");
        case Tk::File: Syntax("nome di file fuori posto");
        case Tk::Op:
            if (t.s == "(") {
                Emit("(");
                ++depth;
            } else if (t.s == ")") {
                if (!limits.empty() && limits.back().depth == depth) {
                    Emit("LIMIT " + limits.back().n);
                    limits.pop_back();
                }
                Emit(")");
                if (!collate.empty() && collate.back() == depth) {
                    out_ += " COLLATE JETCI";
                    collate.pop_back();
                }
                --depth;
            } else if (t.s == "!") {
                Emit(".");
            } else if (t.s == "\\" || t.s == ";" || t.s == "&") {
                Syntax("operatore " + t.s + " non gestito");
            } else {
                Emit(t.s);
            }
            break;
        case Tk::Word:
        case Tk::Name: {
            const auto ref = std::find_if(refs_.begin(), refs_.end(), [&](const Ref& r) { return r.tok == i; });
            if (ref != refs_.end()) {
                Emit(ref->info->sqlName);
                break;
            }
            if (t.t == Tk::Word && IsFunctionAt(i)) {
                std::string u = Upper(t.s);
                if (!u.empty() && u.back() == '$') u.pop_back();
                const char* fn = FunctionName(u);
                if (!fn) throw Error(3085, "Funzione non gestita " + t.s + " nel testo SQL: " + std::string(jet_));
                Emit(fn);
                // A text result compares as Jet compares texts (SQLite would compare it byte by byte).
                static const std::set<std::string> textual = {"jet_left", "jet_right", "jet_mid", "trim", "ltrim", "rtrim",
                                                             "jet_ucase", "jet_lcase", "jet_cat", "ifnull", "iif"};
                if (textual.count(fn)) collate.push_back(depth + 1);
                break;
            }
            if (t.t == Tk::Word && IsKeywordAt(i)) {
                const std::string u = Upper(t.s);
                if (depth == 0) {
                    if (u == "FROM" && posFrom == std::string::npos) posFrom = out_.size();
                    if (u == "WHERE" && posWhere == std::string::npos) posWhere = out_.size();
                    if (u == "ORDER" && posOrder == std::string::npos) posOrder = out_.size();
                    if (u == "GROUP" || u == "HAVING" || u == "UNION") grouped = true;
                    if (u == "JOIN") joined = true;
                }
                if (u == "TRUE") Emit("-1");
                else if (u == "FALSE") Emit("0");
                else if (u == "MOD") Emit("%");
                else if (u == "DISTINCTROW") Emit("DISTINCT");
                else if (u == "TOP") {
                    if (!Is(i + 1, Tk::Num) || Is(i + 2, Tk::Word, "PERCENT")) Syntax("TOP");
                    limits.push_back({depth, toks_[i + 1].s});
                    top_ = true;
                    last = i + 1;
                } else if (u == "DELETE" && tr_.kind == K::Delete && depth == 0) {
                    Emit("DELETE");
                    while (last + 1 < n && !Is(last + 1, Tk::Word, "FROM")) ++last;  // DELETE * FROM, DELETE T.* FROM
                } else if (u == "SET" && tr_.kind == K::Update && depth == 0) {
                    Emit("SET");
                    set = Set::Target;
                } else {
                    Emit(u);
                }
                if (u == "SELECT" && depth == 0 && listStart == std::string::npos) {
                    size_t k = i + 1;
                    while (Is(k, Tk::Word, "DISTINCT") || Is(k, Tk::Word, "DISTINCTROW") || Is(k, Tk::Word, "ALL") || Is(k, Tk::Word, "TOP")) {
                        if (Is(k, Tk::Word, "TOP")) {
                            if (!Is(k + 1, Tk::Num) || Is(k + 2, Tk::Word, "PERCENT")) Syntax("TOP");
                            limits.push_back({depth, toks_[k + 1].s});
                            top_ = true;
                            ++k;
                        } else if (!Is(k, Tk::Word, "ALL")) {
                            Emit("DISTINCT");
                        }
                        ++k;
                    }
                    last = k - 1;
                    listStart = out_.size();
                }
                break;
            }
            if (alias_[i]) {
                Emit(QuoteIdent(t.s));
                break;
            }
            if (set == Set::Target && depth == 0) {
                const TableInfo* table = refs_.empty() ? nullptr : refs_[0].info;
                const int k = table ? table->Find(t.s) : -1;
                if (k < 0) throw Error(3265, "Campo " + t.s + " sconosciuto nel testo SQL: " + std::string(jet_));
                target = table->columns[static_cast<size_t>(k)];
                if (!Is(i + 1, Tk::Op, "=")) Syntax("atteso =");
                Emit(QuoteIdent(target.name));
                Emit("=");
                Emit("jet_set(");
                set = Set::Value;
                last = i + 1;
                // Recorded as the server's translation records it; jet_set
                // converts the value here, so it is bound as given.
                if (ParamAloneAt(i + 2)) tr_.stored.push_back({params + 1, target.type, target.name});
                break;
            }
            if (Is(i + 1, Tk::Op, ".") && Is(i + 2, Tk::Op, "*")) {
                Emit(QualifierText(t.s) + ".*");
                last = i + 2;
                break;
            }
            const size_t len = ColRefAt(i) ? ColRefAt(i) : 1;
            Emit(ColRefText(i, len, true));
            last = i + len - 1;
            break;
        }
        }
        if (!aliasAfter_[last].empty()) Emit("AS " + QuoteIdent(aliasAfter_[last]));
        i = last;
    }
    closeSet();
    for (auto it = limits.rbegin(); it != limits.rend(); ++it) Emit("LIMIT " + it->n);

    tr_.sql = std::move(out_);
    tr_.params = params;
    if (!refs_.empty()) tr_.table = refs_[0].info;
    if (tr_.kind == K::Select && tablesAtTop == 1 && !joined && !grouped && !distinct_ && !top_ && !aggregate_ &&
        orderSimple_ && posFrom != std::string::npos) {
        const auto piece = [&](size_t from, size_t to) {
            std::string s = tr_.sql.substr(from, (to == std::string::npos ? tr_.sql.size() : to) - from);
            const size_t b = s.find_first_not_of(' ');
            return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
        };
        tr_.simple = true;
        // Each position was taken before the keyword and the blank Emit puts before it.
        const auto after = [&](size_t pos, size_t len) { return pos + (tr_.sql[pos] == ' ' ? 1 : 0) + len; };
        tr_.list = piece(listStart, posFrom);
        tr_.from = piece(after(posFrom, 4), posWhere != std::string::npos ? posWhere : posOrder);
        if (posWhere != std::string::npos) tr_.where = piece(after(posWhere, 5), posOrder);
        for (const Ref& r : refs_)
            if (r.depth == 0) tr_.table = r.info;
    }
    return std::move(tr_);
}

}  // namespace

Translation Translate(Connection& c, std::string_view jet, int firstParam, const std::vector<const TableInfo*>& context,
                      bool expression) {
    if (ContestoPg* server = ContestoServer(c)) {
        TraduzionePg pg = TraduciPg(*server, jet, firstParam, context, expression);
        Translation tr = pg;
        // A SET value given as a parameter is bound converted for its field, as
        // jet_set converts it on SQLite.
        for (const AssegnazionePg& a : pg.assegnazioni)
            if (a.parametro > 0) tr.stored.push_back({a.parametro - firstParam, a.campo.type, a.campo.name});
        tr.bindStored = true;
        return tr;
    }
    return Translator(c, jet, firstParam, context, expression).Run();
}

}  // namespace db::detail
