// The collation JETCI, the Jet functions that SQL texts may call, and the
// conversions between program values and stored values.
//
// JETCI orders texts as Jet compares them: letter case ignored for every
// letter of Windows-1252 (accented ones too) and trailing blanks ignored.
// SQLite holds UTF-8, so each character is taken back to its 1252 byte and
// folded with text::FoldCase (to lower case); the order is the byte order of
// the folded 1252 texts. So "DBL   " = "dbl", "" = " ", "à" = "À", and
// "D" <= "DZZ" < "D´AMICO" < "Dÿ" = "D" + Chr(255) < "DÿA" < "E": the names
// that begin with a text lie between it and the text followed by Chr(255),
// all but those going on with "ÿ" and more; "ZZZ" in its place would miss
// every one going on with "´", an accented letter or "ÿ".
#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "platform/db/sqlite_backend.h"
#include "platform/text/text.h"

namespace db::detail {
namespace {

// The lower-case form of each of the 256 bytes, worked out once on first use. Comparisons, Like
// and Instr all fold through this table, so they agree on which letters are equal.
const std::array<unsigned char, 256>& FoldTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) t[c] = text::FoldCase(static_cast<unsigned char>(c));
        return t;
    }();
    return table;
}

// The 1252 byte of the UTF-8 character at p (advanced past it). Bytes that
// are not UTF-8 are taken as 1252 already; characters 1252 lacks become "?".
inline unsigned char Next1252(const unsigned char*& p, const unsigned char* end) {
    // The caller makes sure that p is before end; at least one byte is consumed on every path, so
    // loops over a text come to an end.
    const unsigned c = *p;
    if (c < 0x80) {
        ++p;
        return static_cast<unsigned char>(c);
    }
    char32_t u = 0;
    int len = 0;
    // The first byte gives the length and the top bits. "à" is C3 A0: C3 leaves 3, and adding the
    // six low bits of A0 gives 3 x 64 + 32 = 0xE0, which is also its 1252 byte.
    if ((c & 0xE0) == 0xC0) { u = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { u = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { u = c & 0x07; len = 4; }
    // A byte that cannot begin a character, or a character cut off by the end of the text, is
    // taken alone as one 1252 byte, so nothing is read beyond end.
    if (len == 0 || end - p < len) {
        ++p;
        return static_cast<unsigned char>(c);
    }
    // If a following byte does not belong to the character, the first byte alone is consumed and
    // the rest is read afresh on the next call. Text stored as 1252 thus still compares letter by
    // letter.
    for (int k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80) {
            ++p;
            return static_cast<unsigned char>(c);
        }
        u = (u << 6) | (p[k] & 0x3F);
    }
    p += len;
    const int b = text::FromUnicode(u);
    return static_cast<unsigned char>(b < 0 ? '?' : b);
}

// SQLite gives lengths in bytes and no closing zero, hence the string_views.
int CollateJet(void*, int n1, const void* s1, int n2, const void* s2) {
    return CompareJetText(std::string_view(static_cast<const char*>(s1), static_cast<size_t>(n1)),
                          std::string_view(static_cast<const char*>(s2), static_cast<size_t>(n2)));
}

// The argument as 1252 text, numbers included; nothing for Null. Functions that call AnyNull first
// may use the result without testing it.
std::optional<std::string> Arg(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_NULL) return std::nullopt;
    return ReadSqlValue(v).AsString();
}

void ResultText(sqlite3_context* ctx, const std::string& s1252) {
    const std::string utf8 = text::ToUtf8(s1252);
    // The text is local to this function, so SQLITE_TRANSIENT is needed: it makes SQLite take its
    // own copy before the call returns.
    sqlite3_result_text(ctx, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// The counterpart of ReadColumn: Currency leaves as its raw integer, 0.1 as 1000, and yes/no
// values as the Long they already are.
void ResultValue(sqlite3_context* ctx, const Value& v) {
    switch (v.GetType()) {
    case Value::Type::Null: sqlite3_result_null(ctx); break;
    case Value::Type::Long: sqlite3_result_int64(ctx, v.AsLong()); break;
    case Value::Type::Double: sqlite3_result_double(ctx, v.AsDouble()); break;
    case Value::Type::Currency: sqlite3_result_int64(ctx, v.AsCurrency().Raw()); break;
    case Value::Type::Text: ResultText(ctx, v.AsString()); break;
    }
}

long ArgLong(sqlite3_value* v) { return static_cast<long>(sqlite3_value_int64(v)); }

// Most Jet functions here give Null as soon as one argument is Null. The test also has to come
// before every *Arg(...), which would otherwise read an empty optional.
bool AnyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// Works byte by byte, so the text must already be 1252; in UTF-8 it would change single bytes of
// accented letters.
std::string Folded(std::string s) {
    const auto& f = FoldTable();
    for (char& c : s) c = static_cast<char>(f[static_cast<unsigned char>(c)]);
    return s;
}

// Jet's Like on folded texts: * any run, ? one character, # one digit,
// [abc] [a-z] [!abc] one character of (or not of) a list.
bool LikeMatch(std::string_view p, std::string_view s) {
    // Both texts shrink from the front in step. Only "*" has more than one way to go on, and only
    // there does the function call itself.
    while (!p.empty()) {
        const char c = p.front();
        if (c == '*') {
            while (!p.empty() && p.front() == '*') p.remove_prefix(1);
            // A star at the end accepts whatever is left, without trying each split.
            if (p.empty()) return true;
            // Tries the rest of the pattern at each position, the end included, since "*" may also
            // stand for nothing. "*##" on "camera 12" succeeds at k = 7, where "12" is left.
            for (size_t k = 0; k <= s.size(); ++k)
                if (LikeMatch(p, s.substr(k))) return true;
            return false;
        }
        // Past this point each pattern element needs one character to match.
        if (s.empty()) return false;
        const unsigned char ch = static_cast<unsigned char>(s.front());
        if (c == '?') {
        } else if (c == '#') {
            if (ch < '0' || ch > '9') return false;
        } else if (c == '[' && p.find(']', 1) != std::string_view::npos) {
            // Reached only when a "]" follows; a lone "[" falls to the last branch and is compared
            // as an ordinary character.
            size_t k = 1;
            const bool negate = p[k] == '!';
            if (negate) ++k;
            // Always found: the branch has seen a "]" from position 1 on, and if position 1 is
            // "!", the bracket comes after it.
            const size_t stop = p.find(']', k);
            bool in = false;
            for (size_t j = k; j < stop; ++j) {
                // A "-" makes a range only with a character on both sides inside the list, so in
                // "[a-]" it stands for itself. Ranges go by folded byte values: "´" (0xB4) is
                // outside a-z, and that is why "[!A-Z]" matches it.
                if (j + 2 < stop && p[j + 1] == '-') {
                    const auto lo = static_cast<unsigned char>(p[j]), hi = static_cast<unsigned char>(p[j + 2]);
                    in = in || (ch >= lo && ch <= hi);
                    j += 2;
                } else {
                    in = in || static_cast<unsigned char>(p[j]) == ch;
                }
            }
            // Fails when the character is in a plain list's absence or a negated list's presence.
            // An empty list "[]" therefore matches nothing, and "[!]" any one character.
            if (in == negate) return false;
            // Skips the whole bracket at once; the continue then avoids the single step at the
            // foot of the loop.
            p.remove_prefix(stop + 1);
            s.remove_prefix(1);
            continue;
        } else if (c != s.front()) {
            return false;
        }
        p.remove_prefix(1);
        s.remove_prefix(1);
    }
    // The pattern is used up, so the match holds only if no text is left over: "d" does not match
    // "dzz".
    return s.empty();
}

// SQLite turns "x LIKE y" into like(y, x), so registering this under that name makes the operator
// itself follow Jet's wildcards.
void FnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {  // like(pattern, value)
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, LikeMatch(Folded(*Arg(argv[0])), Folded(*Arg(argv[1]))) ? 1 : 0);
}

// A text argument folded into `out`. Plain ASCII text (most names) needs no
// conversion, which matters when a search runs this on every row of a register.
void FoldedArg(sqlite3_value* v, std::string& out) {
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        // The text is asked for before its length, so that the byte count is that of the UTF-8
        // form just made.
        const auto* p = sqlite3_value_text(v);
        const int n = sqlite3_value_bytes(v);
        if (std::all_of(p, p + n, [](unsigned char c) { return c < 0x80; })) {
            const auto& f = FoldTable();
            out.resize(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = static_cast<char>(f[p[i]]);
            return;
        }
    }
    out = Folded(*Arg(v));
}

void FnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    // With three arguments the start comes first, so the text and the text looked for are counted
    // from the end: argc - 2 and argc - 1 fit both forms.
    const long start = argc == 3 ? ArgLong(argv[0]) : 1;
    // Kept between calls so that its storage is used again from row to row; FoldedArg overwrites
    // the old content each time.
    thread_local std::string s;
    FoldedArg(argv[argc - 2], s);
    // The text looked for is mostly one value for the whole statement: folded once.
    if (const auto* kept = static_cast<const std::string*>(sqlite3_get_auxdata(ctx, argc - 1)))
        return sqlite3_result_int64(ctx, start < 1 ? 0 : text::InStr(start, s, *kept));
    // No kept copy: the first row of a run, or an argument that changes from row to row, for which
    // SQLite does not keep the data.
    std::string find;
    FoldedArg(argv[argc - 1], find);
    // The result is worked out before the text is handed over, because `find` is moved away below
    // and SQLite may delete the copy at once. A start below 1 gives 0.
    sqlite3_result_int64(ctx, start < 1 ? 0 : text::InStr(start, s, find));
    sqlite3_set_auxdata(ctx, argc - 1, new std::string(std::move(find)),
                        [](void* p) { delete static_cast<std::string*>(p); });
}

void FnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    // Going through 1252 makes the count one of characters: Left("Forlì", 5) is the whole word,
    // though it takes 6 bytes in UTF-8.
    ResultText(ctx, text::Left(*Arg(argv[0]), ArgLong(argv[1])));
}

void FnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    ResultText(ctx, text::Right(*Arg(argv[0]), ArgLong(argv[1])));
}

void FnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    const std::string s = *Arg(argv[0]);
    // Without a length the text runs to its end: from position 7, "ROSSI MARIO" gives "MARIO";
    // with 2, 2 it gives "OS".
    ResultText(ctx, argc == 3 ? text::Mid(s, ArgLong(argv[1]), ArgLong(argv[2])) : text::Mid(s, ArgLong(argv[1])));
}

void FnLen(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, text::Len(*Arg(argv[0])));
}

void FnUCase(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    ResultText(ctx, text::UCase(*Arg(argv[0])));
}

void FnLCase(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    ResultText(ctx, text::LCase(*Arg(argv[0])));
}

void FnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // True is -1, as in Jet and as ConvertForField stores yes/no values. Null is the very thing
    // asked about, so there is no AnyNull here.
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? -1 : 0);
}

void FnVal(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Numbers pass through unchanged; only texts are parsed.
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    case SQLITE_FLOAT: return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
    default: sqlite3_result_double(ctx, text::Val(*Arg(argv[0])));
    }
}

void FnCat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {  // Jet's &: Null counts as ""
    // Tells "all arguments Null", which gives Null, from "all empty", which gives "". A name
    // joined with "/" and a Null note gives the name and the "/".
    bool any = false;
    std::string out;
    for (int i = 0; i < argc; ++i) {
        if (auto s = Arg(argv[i])) {
            any = true;
            out += *s;
        }
    }
    if (!any) return sqlite3_result_null(ctx);
    ResultText(ctx, out);
}

void FnSet(sqlite3_context* ctx, int, sqlite3_value** argv) {  // jet_set(value, kind, size, field)
    // Converts a value inside an UPDATE by the same rules as ConvertForField. A C++ exception must
    // not pass through SQLite's C code, so an Error is caught here and reported as an SQL error.
    try {
        const FieldType type{static_cast<Kind>(sqlite3_value_int(argv[1])), sqlite3_value_int(argv[2])};
        ResultValue(ctx, ConvertForField(ReadSqlValue(argv[0]), type, *Arg(argv[3])));
    } catch (const Error& e) {
        // The error number travels at the front of the message, as in "#3163 ...", since SQLite
        // carries only a text; whoever reads it back depends on this form.
        const std::string msg = text::ToUtf8("#" + std::to_string(e.Number()) + " " + e.Description());
        sqlite3_result_error(ctx, msg.c_str(), static_cast<int>(msg.size()));
    }
}

// Being [[noreturn]], this and Overflow let the callers use the value on the next line without
// another branch.
[[noreturn]] void Conversion(const Value& v, std::string_view field) {
    throw Error(3421, "Errore di conversione: \"" + v.AsString() + "\" non è un valore valido per il campo " +
                          std::string(field));
}

[[noreturn]] void Overflow(const Value& v, std::string_view field) {
    throw Error(3349, "Valore " + v.AsString() + " fuori dall'intervallo del campo " + std::string(field));
}

// Null is expected to be dealt with before; ConvertForField returns it at its top. Texts are read
// as Italian numbers, and one that is no number raises 3421.
double Numeric(const Value& v, std::string_view field) {
    if (!v.IsText()) return v.AsDouble();
    const auto d = ParseItalianDouble(v.AsString());
    if (!d) Conversion(v, field);
    return *d;
}

}  // namespace

// Rounds to single precision, then reads the shortest decimal text of the float back as a double.
// A plain widening of 0.1f would give 0.10000000149..., while this gives 0.1, so the value shows
// and compares as typed.
double AsSingle(double d) {
    const float f = static_cast<float>(d);
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    double out = 0;
    std::from_chars(buf, r.ptr, out);
    return out;
}

// For texts in 1252; CompareJetText below takes UTF-8 and folds by itself.
std::string Fold(std::string_view s) { return Folded(std::string(s)); }

// The name in UTF-8 between double quotes, with each quote inside it doubled: a"b becomes "a""b".
std::string QuoteIdent(std::string_view name1252) {
    std::string out = "\"";
    for (char c : text::ToUtf8(name1252)) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

// Takes UTF-8 and compares in place, without building converted copies, because sorts and index
// searches call it very often. An index built with JETCI is stored in this order, so changing the
// rules here would make existing indexes disagree with it.
int CompareJetText(std::string_view a, std::string_view b) {
    while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
    const auto& fold = FoldTable();
    auto p = reinterpret_cast<const unsigned char*>(a.data());
    auto q = reinterpret_cast<const unsigned char*>(b.data());
    const auto pe = p + a.size(), qe = q + b.size();
    while (p < pe && q < qe) {
        // Each side moves by one character, which may be a different number of bytes: "à" and "À"
        // take two each, a stray 1252 byte takes one.
        const int x = fold[Next1252(p, pe)], y = fold[Next1252(q, qe)];
        if (x != y) return x - y;
    }
    // One text is the beginning of the other: the shorter comes first, so "D" against "DZZ" gives
    // -1, and equal texts give 0.
    return (p < pe) - (q < qe);
}

Value ConvertForField(const Value& v, FieldType type, std::string_view field) {
    // Null is accepted for every kind of field; whether a field must have a value is not checked
    // here.
    if (v.IsNull()) return v;
    switch (type.kind) {
    case Kind::Text:
    case Kind::Memo:
    case Kind::Date: {
        std::string s = v.AsString();
        // The length is counted in 1252 bytes, which is one for each character, accented or not. A
        // size of 0 means no limit, and Memo and Date are not measured.
        if (type.kind == Kind::Text && type.size > 0 && static_cast<int>(s.size()) > type.size)
            throw Error(3163, "Il testo è troppo lungo per il campo " + std::string(field) + " (" +
                                  std::to_string(s.size()) + " caratteri, al massimo " + std::to_string(type.size) + ")");
        return Value(std::move(s));
    }
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long:
    case Kind::Counter: {
        // So 2.5 becomes 2 and 3.5 becomes 4; the rounding comes before the range test.
        const double d = std::nearbyint(Numeric(v, field));  // half to even, as Jet
        // All four kinds of this branch need a range in WholeNumbers; a kind added here without
        // one would read an empty optional.
        const WholeRange r = *WholeNumbers(type);
        // Written as "not inside" so that a NaN, for which both comparisons are false, is refused
        // too and never reaches the cast.
        if (!(d >= static_cast<double>(r.lowest) && d <= static_cast<double>(r.highest))) Overflow(v, field);
        return Value(static_cast<long long>(d));
    }
    case Kind::YesNo: {
        if (v.IsText()) {
            // Words are tried first, without regard to case and outer blanks: " Vero" gives -1.
            // Any other text has to be a number, so "2" gives -1, "0" gives 0, and another word
            // raises 3421.
            const std::string w = Fold(text::Trim(v.AsString()));
            for (const char* t : {"true", "vero", "yes", "sì", "si", "on"})
                if (w == t) return Value(-1);
            for (const char* f : {"false", "falso", "no", "off"})
                if (w == f) return Value(0);
        }
        return Value(Numeric(v, field) != 0 ? -1 : 0);
    }
    case Kind::Single: {
        const double d = Numeric(v, field);
        // Tested before AsSingle, since casting a double beyond the range of float is undefined.
        if (std::fabs(d) > FLT_MAX) Overflow(v, field);
        return Value(AsSingle(d));
    }
    case Kind::Double: return Value(Numeric(v, field));
    case Kind::Currency: {
        if (!v.IsText()) return Value(v.AsCurrency());
        const std::string s = v.AsString();
        // A blank text is a conversion error here and does not count as an amount of 0.
        if (text::Trim(s).empty()) Conversion(v, field);
        const auto c = text::ParseItalianAmount(s);
        if (!c) Conversion(v, field);
        return Value(*c);
    }
    case Kind::Unknown: return v;
    }
    return v;
}

Value ReadColumn(sqlite3_stmt* st, int col, FieldType type) {
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: {
        const long long i = sqlite3_column_int64(st, col);
        if (type.kind == Kind::Currency) return Value(text::Currency::FromRaw(i));
        return Value(i);
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(st, col);
        // A real number in a Currency column is the amount itself, not raw units, so it is
        // converted and not taken with FromRaw.
        if (type.kind == Kind::Currency) return Value(text::Currency::FromDouble(d));
        if (type.kind == Kind::Single) return Value(AsSingle(d));
        return Value(d);
    }
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        const int n = sqlite3_column_bytes(st, col);
        const std::string_view s(p ? p : "", static_cast<size_t>(n));
        // Plain ASCII is the same in UTF-8 and 1252, so the conversion is skipped for it.
        const bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        return Value(ascii ? std::string(s) : text::FromUtf8(s));
    }
    }
}

// Inside SQL a value carries no field kind, so unlike ReadColumn this gives a Currency column's
// raw integer as a plain Long.
Value ReadSqlValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Value(sqlite3_value_double(v));
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return Value(text::FromUtf8(std::string_view(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)))));
    }
    }
}

// The stored value as it is: text stays UTF-8 and Currency stays raw. For Null the SqlVal is left
// as constructed.
SqlVal ColumnSqlVal(sqlite3_stmt* st, int col) {
    SqlVal v;
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
        v.type = SqlType::Integer;
        v.i = sqlite3_column_int64(st, col);
        break;
    case SQLITE_FLOAT:
        v.type = SqlType::Float;
        v.d = sqlite3_column_double(st, col);
        break;
    case SQLITE_NULL: break;
    default: {  // a blob is read as its text
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        v.s.assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, col)));
        v.type = SqlType::Text;
    }
    }
    return v;
}

// SQLite keeps collations and functions per connection, so this has to run on each one before any
// statement that uses JETCI or a jet_ function.
void RegisterFunctions(sqlite3* db) {
    // SQLITE_DETERMINISTIC promises the same result for the same arguments, which lets SQLite
    // compute a constant call once. A function that depends on the time or on other state must not
    // go into this list.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_collation(db, "JETCI", SQLITE_UTF8, nullptr, CollateJet);
    struct F {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    // A function is known by its name and argument count together, so optional arguments need an
    // entry for each count, as jet_instr and jet_mid have. A count of -1 takes any number, for
    // chains of "&".
    static const F functions[] = {
        {"like", 2, FnLike},       {"jet_instr", 2, FnInstr}, {"jet_instr", 3, FnInstr},
        {"jet_left", 2, FnLeft},   {"jet_right", 2, FnRight}, {"jet_mid", 2, FnMid},
        {"jet_mid", 3, FnMid},     {"jet_len", 1, FnLen},     {"jet_ucase", 1, FnUCase},
        {"jet_lcase", 1, FnLCase}, {"jet_isnull", 1, FnIsNull}, {"jet_val", 1, FnVal},
        {"jet_cat", -1, FnCat},    {"jet_set", 4, FnSet},
    };
    for (const F& f : functions) sqlite3_create_function(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr);
}

}  // namespace db::detail
