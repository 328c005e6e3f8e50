// The tokens of Jet SQL texts, shared by the SQLite and the server translators.
#include <algorithm>
#include <set>

#include "platform/db/detail.h"
#include "platform/db/jetsql_pg.h"
#include "platform/db/pg_backend.h"
#include "platform/text/text.h"

namespace db::detail {

namespace jet {
namespace {

bool Digit(unsigned char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up count as letters, so a name with accented UTF-8 characters stays one word.
// The parameter must be unsigned: with a signed char those bytes would be negative and fail the
// test.
bool WordStart(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80; }
// The $ is allowed after the first character, so LEFT$ is read as one word.
bool WordChar(unsigned char c) { return WordStart(c) || Digit(c) || c == '$'; }

}  // namespace

[[noreturn]] void SyntaxIn(std::string_view text, std::string_view what) {
    throw Error(3075, "Errore di sintassi nel testo SQL (" + std::string(what) + "): " + std::string(text));
}

bool IsAggregate(const std::string& upper) {
    return upper == "SUM" || upper == "COUNT" || upper == "MIN" || upper == "MAX" || upper == "AVG";
}

// An index past the end gives false, so callers can look ahead without checking bounds. An empty s
// accepts any text of that kind. Words are compared in upper case, so s must already be upper
// case; other kinds are compared as written.
bool Is(const std::vector<Tok>& toks, size_t i, Tk t, std::string_view s) {
    return i < toks.size() && toks[i].t == t && (s.empty() || (t == Tk::Word ? Upper(toks[i].s) == s : toks[i].s == s));
}

bool IsKeywordAt(const std::vector<Tok>& toks, size_t i) {
    return Is(toks, i, Tk::Word) && IsKeyword(Upper(toks[i].s));
}

// Keywords are left out so that IN ( or VALUES ( is not taken for a call. LEFT and RIGHT are both
// join words and functions, and the parenthesis decides between them.
bool IsFunctionAt(const std::vector<Tok>& toks, size_t i) {
    if (!Is(toks, i, Tk::Word) || !Is(toks, i + 1, Tk::Op, "(")) return false;
    const std::string u = Upper(toks[i].s);
    return !IsKeyword(u) || u == "LEFT" || u == "RIGHT";
}

// A bracketed name counts even when it spells a keyword, as in [Order]. A bare word must be
// neither a keyword nor the start of a call.
bool IsIdentAt(const std::vector<Tok>& toks, size_t i) {
    return Is(toks, i, Tk::Name) || (Is(toks, i, Tk::Word) && !IsKeywordAt(toks, i) && !IsFunctionAt(toks, i));
}

// Changes ASCII letters alone, so UTF-8 bytes pass through intact and accented letters keep their
// case.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Expects upper case. Adding a word here stops it from working as a bare column, table or implicit
// alias name; it then needs brackets.
bool IsKeyword(const std::string& upper) {
    static const std::set<std::string> k = {
        "SELECT", "FROM",  "WHERE",  "GROUP", "BY",     "HAVING", "ORDER",    "ASC",    "DESC",     "AND",
        "OR",     "NOT",   "IN",     "IS",    "NULL",   "LIKE",   "BETWEEN",  "AS",     "ON",       "JOIN",
        "INNER",  "LEFT",  "RIGHT",  "OUTER", "DISTINCT", "DISTINCTROW", "ALL", "TOP", "PERCENT", "UNION",
        "EXISTS", "UPDATE", "SET",   "DELETE", "INSERT", "INTO",  "VALUES",  "TRUE",   "FALSE",    "MOD",
        "CASE",   "WHEN",  "THEN",   "ELSE",  "END",    "ESCAPE"};
    return k.count(upper) > 0;
}

std::vector<Tok> Tokenize(std::string_view text) {
    std::vector<Tok> toks;
    const std::string_view in = text;
    size_t i = 0;
    const size_t n = in.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        // After a bare IN, text that opens no list, string or bracket is an unquoted file name, as
        // in IN C:\dati\a.mdb, read up to a blank, ) or ;. This test must come before the others,
        // which would split the path and reject its colon.
        if (!toks.empty() && toks.back().t == Tk::Word && Upper(toks.back().s) == "IN" && c != '(' && c != '\'' &&
            c != '"' && c != '[' && c != '?') {
            size_t j = i;
            while (j < n && in[j] != ' ' && in[j] != '\t' && in[j] != '\r' && in[j] != '\n' && in[j] != ')' && in[j] != ';') ++j;
            toks.push_back({Tk::File, std::string(in.substr(i, j - i))});
            i = j;
            continue;
        }
        if (c == '\'' || c == '"') {
            std::string s;
            // A doubled delimiter stands for one character: 'L''Aquila' gives L'Aquila. The other
            // kind of quote is ordinary text inside. The loop ends at the closing delimiter or
            // throws at the end of the text.
            for (++i;; ++i) {
                if (i >= n) SyntaxIn(text, "testo non chiuso");
                if (in[i] == static_cast<char>(c)) {
                    if (i + 1 < n && in[i + 1] == static_cast<char>(c)) {
                        s += in[++i];
                        continue;
                    }
                    ++i;
                    break;
                }
                s += in[i];
            }
            toks.push_back({Tk::Str, std::move(s)});
            continue;
        }
        // The content is kept without its delimiters and with no escapes, so [Data nascita]
        // becomes one Name with its space.
        if (c == '[' || c == '#') {
            const size_t j = in.find(c == '[' ? ']' : '#', i + 1);
            if (j == std::string_view::npos) SyntaxIn(text, c == '[' ? "[ senza ]" : "# senza #");
            toks.push_back({c == '[' ? Tk::Name : Tk::Hash, std::string(in.substr(i + 1, j - i - 1))});
            i = j + 1;
            continue;
        }
        if (Digit(c) || (c == '.' && i + 1 < n && Digit(static_cast<unsigned char>(in[i + 1])))) {
            size_t j = i;
            while (j < n && (Digit(static_cast<unsigned char>(in[j])) || in[j] == '.')) ++j;
            // The exponent is taken when a digit follows it. 1E+5 is one number, while 2e gives
            // the number 2 and then the word e.
            if (j < n && (in[j] == 'e' || in[j] == 'E')) {
                size_t k = j + 1;
                if (k < n && (in[k] == '+' || in[k] == '-')) ++k;
                if (k < n && Digit(static_cast<unsigned char>(in[k]))) {
                    j = k;
                    while (j < n && Digit(static_cast<unsigned char>(in[j]))) ++j;
                }
            }
            toks.push_back({Tk::Num, std::string(in.substr(i, j - i))});
            i = j;
            continue;
        }
        if (WordStart(c)) {
            size_t j = i;
            while (j < n && WordChar(static_cast<unsigned char>(in[j]))) ++j;
            toks.push_back({Tk::Word, std::string(in.substr(i, j - i))});
            i = j;
            continue;
        }
        if (c == '?') {
            toks.push_back({Tk::Param, "?"});
            ++i;
            continue;
        }
        // Pairs are tried before single characters, or <= would become < and =. On the last
        // character substr returns one character, which matches no pair.
        const std::string_view two = in.substr(i, 2);
        if (two == "<>" || two == "<=" || two == ">=" || two == "!=") {
            toks.push_back({Tk::Op, std::string(two)});
            i += 2;
            continue;
        }
        if (std::string_view("(),.;=<>+-*/&\\^!%").find(static_cast<char>(c)) != std::string_view::npos) {
            toks.push_back({Tk::Op, std::string(1, static_cast<char>(c))});
            ++i;
            continue;
        }
        SyntaxIn(text, "carattere non valido");
    }
    while (!toks.empty() && toks.back().t == Tk::Op && toks.back().s == ";") toks.pop_back();
    // Semicolons at the end are gone by now, so a parser can require that every token was used.
    // One in the middle remains as an operator.
    return toks;
}

}  // namespace jet

}  // namespace db::detail
