// The server's library against the SQLite functions it stands in for: the
// same cases run through the functions sqlfunctions.cpp registers on an
// in-memory SQLite database and through schema "jet" on the server named by
// RIVIZIV_TEST_SERVER (skipped when it is unset).
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/pg_libreria.h"
#if __has_include("platform/db/sqlite_backend.h")
#include "platform/db/sqlite_backend.h"
#else
#include "platform/db/detail.h"
#endif
#include "platform/db/value.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"

// Not again: these reach the server in their first run already.
RIVIZIV_SERVER_TESTS("-Libreria.*");

namespace {

using text::ToUtf8;

// An empty result is the signal for "no server": SetUpTestSuite and SetUp both test for it, so a
// variable that is set but empty skips the tests just as an unset one does. The null from getenv
// must not reach std::string, hence the fallback.
std::string Server() {
    const char* s = std::getenv("RIVIZIV_TEST_SERVER");
    return s ? s : "";
}

// A value going into a function: Null, a 1252 text, an integer or a double.
// A text is 1252 (literals of this file are) or, to hold a character 1252
// lacks, UTF-8 already.
struct Arg {
    // Null is the default kind, so the empty braces in N() already make a Null argument.
    enum class K { Null, Text, Int, Real } k = K::Null;
    std::string s;
    long long i = 0;
    double d = 0;
    bool utf8 = false;
    // The flag keeps a text that is UTF-8 already from being converted a second time.
    std::string Utf8() const { return utf8 ? s : ToUtf8(s); }
};
// These five builders fill Arg by position (k, s, i, d, utf8), so reordering its fields means
// changing them too.
Arg N() { return {}; }
Arg T(std::string s) { return {Arg::K::Text, std::move(s)}; }
Arg U(std::string s) { return {Arg::K::Text, std::move(s), 0, 0, true}; }
Arg I(long long i) { return {Arg::K::Int, {}, i}; }
Arg R(double d) { return {Arg::K::Real, {}, 0, d}; }

// Seventeen significant digits bring any finite double back to the same value when the text is
// read again. 0.1 goes out as "0.10000000000000001", so the server computes on the very number
// SQLite was bound to.
std::string Exact(double d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

// A result as the program would read it: Null, or its text (1252; numbers
// in C's shortest form) and, for a number, its value.
struct Esito {
    bool null = true;
    std::string s;
    bool numero = false;
    double d = 0;
    // Null equals only Null. Two numbers must agree in value and in sign bit, so 0 and -0 differ:
    // Val of "-0" relies on that. A number and a text are never equal, even when they read the
    // same, while whole and real numbers are not told apart.
    bool operator==(const Esito& o) const {
        if (null || o.null) return null == o.null;
        if (numero && o.numero) return d == o.d && std::signbit(d) == std::signbit(o.d);
        return numero == o.numero && s == o.s;
    }
};

// GoogleTest prints a failed comparison through this operator. The text goes back to UTF-8 so that
// accents can be read in the log.
std::ostream& operator<<(std::ostream& os, const Esito& e) {
    if (e.null) return os << "Null";
    if (e.numero) return os << Exact(e.d);
    return os << '"' << ToUtf8(e.s) << '"';
}

std::string Descrivi(const std::vector<Arg>& args) {
    std::string out;
    for (const Arg& a : args) {
        if (!out.empty()) out += ", ";
        switch (a.k) {
        case Arg::K::Null: out += "Null"; break;
        case Arg::K::Text: out += '"' + a.Utf8() + '"'; break;
        case Arg::K::Int: out += std::to_string(a.i); break;
        case Arg::K::Real: out += Exact(a.d); break;
        }
    }
    return out;
}

// The reference: SQLite with the functions and collation the SQLite backend registers.
class Lite {
public:
    Lite() {
        // SQLite keeps functions and collations per connection, so they have to be registered on
        // this very handle before any statement uses them. GoogleTest builds a fixture for each
        // test, so each test has its own empty database.
        sqlite3_open(":memory:", &db_);
        db::detail::RegisterFunctions(db_);
    }
    ~Lite() { sqlite3_close(db_); }
    // The destructor closes the handle: a copy would close it twice.
    Lite(const Lite&) = delete;
    Lite& operator=(const Lite&) = delete;

    // Binds the arguments to ?1, ?2 and so on, steps once and takes the first column of the first
    // row. The checks are EXPECT because ASSERT returns without a value, which a function giving
    // back an Esito cannot do.
    Esito Uno(const std::string& sql, const std::vector<Arg>& args) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        for (size_t k = 0; k < args.size(); ++k) {
            const int n = static_cast<int>(k + 1);
            switch (args[k].k) {
            case Arg::K::Null: sqlite3_bind_null(st, n); break;
            case Arg::K::Text: {
                const std::string u = args[k].Utf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy now. The string ends with this
                // case block, before the statement is stepped.
                sqlite3_bind_text(st, n, u.data(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
                break;
            }
            case Arg::K::Int: sqlite3_bind_int64(st, n, args[k].i); break;
            case Arg::K::Real: sqlite3_bind_double(st, n, args[k].d); break;
            }
        }
        Esito e;
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW) << sqlite3_errmsg(db_) << " " << sql;
        switch (sqlite3_column_type(st, 0)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            // Integers and reals both land in a double, so a whole number beyond 2^53 could lose
            // its last digits here; a test on such values should compare texts instead.
            e.null = false;
            e.numero = true;
            e.d = sqlite3_column_double(st, 0);
            break;
        default:
            e.null = false;
            e.s = text::FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        return e;
    }

    void Esegui(const std::string& sql) {
        // A failed ASSERT leaves this function only; the calling test goes on with its next line.
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    sqlite3* db() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

class Pg {
public:
    // A failed connection is recorded as a test failure, but the object still exists and its later
    // statements fail in turn. The client encoding is set because parameters are sent, and results
    // decoded, as UTF-8 whatever the server's default.
    explicit Pg(const std::string& conninfo) : c_(PQconnectdb(conninfo.c_str())) {
        if (PQstatus(c_) != CONNECTION_OK) ADD_FAILURE() << PQerrorMessage(c_);
        PQclear(PQexec(c_, "SET client_encoding = 'UTF8'; SET client_min_messages = warning"));
    }
    ~Pg() { PQfinish(c_); }
    Pg(const Pg&) = delete;
    Pg& operator=(const Pg&) = delete;
    PGconn* get() const { return c_; }

    // A statement with text parameters (UTF-8, Null for nullopt); a failure
    // fails the test and gives a null result.
    PGresult* Run(const std::string& sql, const std::vector<std::optional<std::string>>& params = {}) {
        std::vector<const char*> v;
        // The array borrows the texts of params, which outlive the call. A null pointer is how
        // libpq sends an SQL Null, so an empty text and a Null stay distinct.
        for (const auto& p : params) v.push_back(p ? p->c_str() : nullptr);
        // No parameter types are given, so the server infers each from its context or its cast:
        // this is what lets a test pass a parameter of no declared type. This call takes one
        // command at a time, which is why BEGIN and the statements after it are sent separately.
        PGresult* r = PQexecParams(c_, sql.c_str(), static_cast<int>(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
        const auto st = PQresultStatus(r);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
            ADD_FAILURE() << PQresultErrorMessage(r) << " in " << sql;
            PQclear(r);
            return nullptr;
        }
        return r;
    }

    // A statement whose result is not wanted.
    void Esegui(const std::string& sql, const std::vector<std::optional<std::string>>& params = {}) {
        // Run gives a null pointer on failure, which PQclear accepts.
        PQclear(Run(sql, params));
    }

    // An empty optional stands for a Null, for no row and for a failed statement alike. The last
    // of these has already been recorded as a failure by Run.
    std::optional<std::string> Valore(const std::string& sql,
                                      const std::vector<std::optional<std::string>>& params = {}) {
        PGresult* r = Run(sql, params);
        std::optional<std::string> out;
        if (r && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)) out = PQgetvalue(r, 0, 0);
        PQclear(r);
        return out;
    }

    // The counterpart of Lite::Uno. Numbers travel as text too, so the casts in the SQL, such as
    // $1::bigint, decide which overload of a jet function is called.
    Esito Uno(const std::string& sql, const std::vector<Arg>& args) {
        std::vector<std::optional<std::string>> params;
        for (const Arg& a : args) {
            switch (a.k) {
            case Arg::K::Null: params.emplace_back(); break;
            case Arg::K::Text: params.emplace_back(a.Utf8()); break;
            case Arg::K::Int: params.emplace_back(std::to_string(a.i)); break;
            case Arg::K::Real: params.emplace_back(Exact(a.d)); break;
            }
        }
        PGresult* r = Run(sql, params);
        Esito e;
        if (!r) return e;
        if (!PQgetisnull(r, 0, 0)) {
            e.null = false;
            const Oid tipo = PQftype(r, 0);
            // Results of the types listed are compared as numbers, all others as texts. A numeric
            // type left out would never match SQLite's number, even with the same digits, because
            // Esito keeps the two kinds apart.
            if (tipo == 20 || tipo == 23 || tipo == 701 || tipo == 1700) {
                e.numero = true;
                e.d = std::strtod(PQgetvalue(r, 0, 0), nullptr);
            } else {
                e.s = text::FromUtf8(PQgetvalue(r, 0, 0));
            }
        }
        PQclear(r);
        return e;
    }

private:
    PGconn* c_;
};

// A text[] literal of UTF-8 texts.
std::string Array(const std::vector<std::string>& v) {
    // Every element is quoted, so commas, braces, blanks and the empty text need no care of their
    // own; only the quote and the backslash are escaped. The elements a and b"c give {"a","b\"c"}.
    // A quoted NULL is the text NULL, not a Null.
    std::string out = "{";
    for (const std::string& s : v) {
        // The opening brace is one character, so a longer string means an element is already
        // there.
        if (out.size() > 1) out += ',';
        out += '"';
        for (char c : s) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

class Libreria : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, on a connection of its own that closes on
    // return. The tests then find the library installed and open their own connections in SetUp.
    static void SetUpTestSuite() {
        if (Server().empty()) return;
        Pg pg(Server());
        db::pg::InstallaLibreria(pg.get());
    }
    void SetUp() override {
        // A skip here keeps the test body from running, so the tests may use pg_ without checking
        // that it holds a connection.
        if (Server().empty()) GTEST_SKIP() << "RIVIZIV_TEST_SERVER non impostata";
        pg_.emplace(Server());
    }

    // Every case through both: `lite` and `server` are the call with ?n / $n.
    void Confronta(const std::string& lite, const std::string& server, const std::vector<std::vector<Arg>>& casi) {
        for (const auto& args : casi) {
            const Esito atteso = lite_.Uno("SELECT " + lite, args);
            const Esito avuto = pg_->Uno("SELECT " + server, args);
            // EXPECT lets the loop go on, so a single run shows every case on which the two sides
            // differ; SQLite's answer is the expected one.
            EXPECT_EQ(avuto, atteso) << server << " con " << Descrivi(args);
        }
    }

    Lite lite_;
    std::optional<Pg> pg_;
};

// The server compares all 255 x 255 = 65,025 pairs in one statement and returns one sign per pair.
// Ordered by a.i and then b.i, the sign for positions a and b, counted from 0, is at a * 255 + b:
// byte 2 against byte 1 is at 255. Byte 0 is left out because a PostgreSQL text cannot hold it.
TEST_F(Libreria, KeyOrdersEveryPairOfCharactersAsTheCollation) {
    std::vector<std::string> chars;
    for (int b = 1; b < 256; ++b) chars.push_back(ToUtf8(std::string(1, static_cast<char>(b))));
    const auto got = pg_->Valore(
        "SELECT string_agg(CASE WHEN jet.key(a.s) < jet.key(b.s) THEN '<' WHEN jet.key(a.s) > jet.key(b.s) THEN '>' "
        "ELSE '=' END, '' ORDER BY a.i, b.i) "
        "FROM unnest($1::text[]) WITH ORDINALITY a(s, i), unnest($1::text[]) WITH ORDINALITY b(s, i)",
        {Array(chars)});
    ASSERT_TRUE(got);
    // Stops here when the length is wrong, since the loops below index the string without
    // checking.
    ASSERT_EQ(got->size(), chars.size() * chars.size());
    int errori = 0;
    for (size_t a = 0; a < chars.size(); ++a) {
        for (size_t b = 0; b < chars.size(); ++b) {
            const int c = db::detail::CompareJetText(chars[a], chars[b]);
            const char atteso = c < 0 ? '<' : c > 0 ? '>' : '=';
            const char avuto = (*got)[a * chars.size() + b];
            // Counts every mismatch but prints the first ten, so that one wrong letter does not
            // flood the log. Position 0 holds byte 1, hence the + 1.
            if (avuto != atteso && ++errori <= 10)
                ADD_FAILURE() << "byte " << a + 1 << " e " << b + 1 << ": " << avuto << " invece di " << atteso;
        }
    }
    EXPECT_EQ(errori, 0);
}

// Random texts with blanks (trailing ones too), accents, both cases, and
// characters 1252 lacks (which count as "?"): the server's rank of each text
// by jet.key must order every pair as CompareJetText does.
TEST_F(Libreria, KeyOrdersRandomTextsAsTheCollation) {
    std::vector<std::string> alfabeto = {"\xC5\x81" /* Ł */, "\xE4\xB8\xAD" /* 中 */, "\xC2\x80" /* U+0080 */,
                                         "\xF0\x9F\x98\x80" /* an emoji */};
    // The loop goes byte by byte, which is right only while this literal is stored as 1252, one
    // byte per character. The byte A0 at its end is a no-break space: jet.key drops plain blanks
    // alone, so a trailing one must still count.
    for (char c : std::string("aAbBzZ  àÀéÉÿŸ´€šŠœŒ?09~\\\"{,ß\xA0\x81\x8D"))
        alfabeto.push_back(ToUtf8(std::string(1, c)));
    // A fixed seed gives the same texts on every run, so a failure can be repeated. The standard
    // fixes the sequence of mt19937, and taking remainders avoids the distributions, whose results
    // may differ between libraries.
    std::mt19937 rng(20261213);
    std::vector<std::string> testi;
    for (int k = 0; k < 2000; ++k) {
        std::string s;
        // Zero to six characters: texts this short often are prefixes of one another or have equal
        // keys, where an order is easiest to get wrong. About one text in three then gets one to
        // three trailing blanks, which must not change its rank.
        const int len = static_cast<int>(rng() % 7);
        for (int j = 0; j < len; ++j) s += alfabeto[rng() % alfabeto.size()];
        if (rng() % 3 == 0) s += std::string(rng() % 3 + 1, ' ');
        testi.push_back(s);
    }
    // dense_rank gives equal keys the same rank, so equality can be checked as well as order. The
    // outer ORDER BY i returns the ranks in the order of the input, so that rango[k] belongs to
    // testi[k].
    PGresult* r = pg_->Run(
        "SELECT dense_rank() OVER (ORDER BY jet.key(s)) FROM unnest($1::text[]) WITH ORDINALITY u(s, i) ORDER BY i",
        {Array(testi)});
    ASSERT_TRUE(r);
    ASSERT_EQ(PQntuples(r), static_cast<int>(testi.size()));
    std::vector<long> rango;
    for (int k = 0; k < PQntuples(r); ++k) rango.push_back(std::atol(PQgetvalue(r, k, 0)));
    PQclear(r);
    int errori = 0;
    for (size_t a = 0; a < testi.size(); ++a) {
        for (size_t b = a + 1; b < testi.size(); ++b) {
            const int c = db::detail::CompareJetText(testi[a], testi[b]);
            const long d = rango[a] - rango[b];
            // Only the signs have to agree, as the size of a rank difference means nothing. With
            // 2,000 texts this covers 1,999,000 pairs without asking the server again.
            if ((c < 0) != (d < 0) || (c > 0) != (d > 0)) {
                if (++errori <= 10) ADD_FAILURE() << "\"" << testi[a] << "\" e \"" << testi[b] << "\"";
            }
        }
    }
    EXPECT_EQ(errori, 0);
}

TEST_F(Libreria, TheKeyIsOneCallAndTheOtherFunctionsAreInlined) {
    // jet.key is STRICT, so a Null gives a Null.
    EXPECT_FALSE(pg_->Valore("SELECT jet.key(NULL)"));
    // The key stays one call, which the planner matches to an index on it
    // without expanding it; the others are inlined: no function call per
    // row, and a pattern given as a value becomes its regular expression once.
    PGresult* r = pg_->Run(
        "EXPLAIN VERBOSE SELECT jet.key(relname::text), jet.like(relname::text, 'Pg_*'), "
        "jet.key(jet.cat(jet.left(relname::text, 3), jet.str(relpages), 'x')), jet.instr(relname::text, 'a') "
        "FROM pg_class");
    ASSERT_TRUE(r);
    std::string piano;
    for (int k = 0; k < PQntuples(r); ++k) piano += std::string(PQgetvalue(r, k, 0)) + "\n";
    PQclear(r);
    std::string senzaChiave = piano;
    // Takes out each "jet.key(", 8 characters long. Any "jet." still left is a function the
    // planner did not inline.
    for (size_t p; (p = senzaChiave.find("jet.key(")) != std::string::npos;) senzaChiave.erase(p, 8);
    EXPECT_EQ(senzaChiave.find("jet."), std::string::npos) << piano;
    EXPECT_NE(piano.find("jet.key((relname)::text)"), std::string::npos) << piano;
    EXPECT_NE(piano.find("~ '^pg\\u005f.*$'"), std::string::npos) << piano;
}

TEST_F(Libreria, LikeAsJet) {
    std::vector<std::vector<Arg>> casi;
    // Each pair is a value and a pattern. Besides the wildcards they try characters special to
    // regular expressions, which must match themselves, and odd lists. "[a-c-e]" is read as the
    // range a-c, then "-" and "e" alone, so "d" is not in it. "[z-a]" leaves an empty list that
    // matches nothing, while "[!]" matches any one character.
    const std::vector<std::pair<const char*, const char*>> coppie = {
        {"Rossi", "ro*"}, {"ROSSI", "r?ssi"}, {"Mario Rossi", "*ROSSI*"}, {"abc ", "abc"}, {"abc", "abc "},
        {"a1", "a#"}, {"ab", "a#"}, {"b", "[abc]"}, {"d", "[!abc]"}, {"b", "[!abc]"}, {"m", "[a-z]"},
        {"M", "[a-z]"}, {"È", "[à-ÿ]"}, {"„", "[€-‡]"}, {"ÿ", "[€-‡]"}, {"é", "[É]"}, {"š", "Š"}, {"€", "€"},
        {"a.c", "a.c"}, {"abc", "a.c"},
        {"a+b", "a+b"}, {"aab", "a+b"}, {"a(b)", "a(b)"}, {"a$", "a$"}, {"a^b", "a^b"}, {"a\\b", "a\\b"},
        {"a|b", "a|b"}, {"a", "a|b"}, {"x{2}", "x{2}"}, {"xx", "x{2}"}, {"[", "["}, {"a[b", "a[b"},
        {"a]", "a]"}, {"x", "[]"}, {"x", "[!]"}, {"-", "[a-]"}, {"a", "[a-]"}, {"b", "[z-a]"},
        {"b", "[a-c-e]"}, {"-", "[a-c-e]"}, {"d", "[a-c-e]"}, {"*", "[*]"}, {"a", "[*]"}, {"?", "[?]"},
        {"#", "[#]"}, {"^", "[^]"}, {"a", "[^]"}, {"\\", "[\\]"}, {"[a]", "[[]a]"}, {"-", "[!-]"},
        {"", "*"}, {"", ""}, {"a", ""}, {"", "?"}, {"ab", "a**b"}, {"ab", "a*?*b"}, {"line\nbreak", "line?break"},
        {"ab", "[a][b]"}, {"x", "[\\-z]"}, {"Dÿa", "d[ÿ]*"}, {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c"}};
    for (const auto& [v, p] : coppie) casi.push_back({T(v), T(p)});
    // Characters 1252 lacks reach the functions as "?".
    casi.push_back({U("\xC4\xBE"), T("?")});
    // Two different letters, both folded to "?". In the pattern that "?" is then the wildcard for
    // one character, so the value matches.
    casi.push_back({U("\xC4\xBE"), U("\xC5\x81")});
    // Inside brackets the folded "?" is an ordinary member of the list, and the value, folded to
    // "?" as well, is in it.
    casi.push_back({U("\xC4\xBE"), U("[\xC5\x81]")});
    casi.push_back({N(), T("a")});
    casi.push_back({T("a"), N()});
    // SQLite's like() takes the pattern first.
    std::vector<std::vector<Arg>> invertiti;
    for (const auto& c : casi) invertiti.push_back({c[1], c[0]});
    for (size_t k = 0; k < casi.size(); ++k) {
        const Esito atteso = lite_.Uno("SELECT like(?1, ?2)", invertiti[k]);
        // The boolean is cast to an integer because SQLite has no boolean type and its like()
        // answers with a number.
        const Esito avuto = pg_->Uno("SELECT jet.like($1, $2)::integer", casi[k]);
        EXPECT_EQ(avuto, atteso) << "jet.like(" << Descrivi(casi[k]) << ")";
    }
}

TEST_F(Libreria, InstrLeftRightMidLen) {
    // The literal "a\xC4\xBE" "b" is split on purpose: b is a hexadecimal digit and would
    // otherwise be read as part of the escape.
    Confronta("jet_instr(?1, ?2)", "jet.instr($1, $2)",
              {{T("Rossi"), T("ss")}, {T("ROSSI"), T("ss")}, {T("abc"), T("")}, {T(""), T("a")}, {T(""), T("")},
               {T("àÈ"), T("è")}, {U("a\xC4\xBE" "b"), T("?")}, {T("abc"), T("d")}, {N(), T("a")}, {T("a"), N()}});
    // For start 2 in "abab", strpos finds "ab" at 2 in "bab", and 2 + 2 - 1 gives 3. The start
    // 9999999999 does not fit an integer; it is answered with 0 by the length test, before the
    // cast that would fail on it.
    Confronta("jet_instr(?1, ?2, ?3)", "jet.instr($1::bigint, $2, $3)",
              {{I(0), T("abc"), T("b")}, {I(-1), T("abc"), T("b")}, {I(2), T("abab"), T("ab")},
               {I(5), T("abab"), T("")}, {I(4), T("abab"), T("")}, {I(9999999999), T("ab"), T("a")},
               {I(3), T("abab"), T("AB")}, {N(), T("a"), T("a")}, {I(1), N(), T("a")}});
    // One list serves both Left and Right. The count 9999999999 is cut to the largest integer
    // before the cast, and a Null text with a count of -1 gives Null rather than "", because the
    // Null test comes first.
    const std::vector<std::vector<Arg>> tagli = {
        {T("abc"), I(2)},  {T("abc"), I(0)},           {T("abc"), I(-1)}, {T("abc"), I(10)}, {T(""), I(1)},
        {T("àé"), I(1)},   {T("abc"), I(9999999999)},  {N(), I(1)},       {T("a"), N()},     {N(), I(-1)}};
    Confronta("jet_left(?1, ?2)", "jet.left($1, $2::bigint)", tagli);
    Confronta("jet_right(?1, ?2)", "jet.right($1, $2::bigint)", tagli);
    Confronta("jet_mid(?1, ?2)", "jet.mid($1, $2::bigint)",
              {{T("abcdef"), I(2)}, {T("abcdef"), I(0)}, {T("abcdef"), I(-5)}, {T("abcdef"), I(7)},
               {T("abcdef"), I(6)}, {T("abc"), I(9999999999)}, {N(), I(1)}, {T("a"), N()}});
    // A start below 1 counts as 1 and does not shorten the result: start -3 and length 2 on
    // "abcdef" give "ab". PostgreSQL's own substr would count the two places from -3 and return an
    // empty text.
    Confronta("jet_mid(?1, ?2, ?3)", "jet.mid($1, $2::bigint, $3::bigint)",
              {{T("abcdef"), I(2), I(3)}, {T("abcdef"), I(0), I(2)}, {T("abcdef"), I(2), I(0)},
               {T("abcdef"), I(2), I(-1)}, {T("abcdef"), I(10), I(2)}, {T("abcdef"), I(-3), I(2)},
               {T("abc"), I(2), I(9999999999)}, {T("abc"), I(9999999999), I(9999999999)},
               {N(), I(1), I(-1)}, {T("a"), N(), I(1)}, {T("a"), I(1), N()}});
    // The length is in characters, not bytes, and trailing blanks count: "abc  " is 5 long
    // although its key equals that of "abc".
    Confronta("jet_len(?1)", "jet.len($1)", {{T("")}, {T("abc")}, {T("àé€")}, {T("abc  ")}, {N()}});
}

TEST_F(Libreria, UCaseAndLCaseChangeOnlyThe1252Letters) {
    std::string tutti;
    // A single text with all 255 bytes passes every letter through the mapping in one call, and
    // also shows any character changed that should not be.
    for (int b = 1; b < 256; ++b) tutti += static_cast<char>(b);
    const std::vector<std::vector<Arg>> casi = {{T(tutti)}, {T("Mario Rossi D'Amico")}, {T("")}, {N()}};
    Confronta("jet_ucase(?1)", "jet.ucase($1)", casi);
    Confronta("jet_lcase(?1)", "jet.lcase($1)", casi);
}

TEST_F(Libreria, ValReadsTheLeadingNumberAsVB) {
    std::vector<std::vector<Arg>> casi;
    // In "  -  4 . 5 e 1" the blanks go first, leaving -4.5e1: the digits are 45, exponent 1 less
    // one decimal is 0, so 45e0 gives 45 and the sign makes it -45. A carriage return is not
    // dropped, so "12\r3" stops at 12. An exponent with no digits, as in "1e+", is ignored.
    for (const char* s : {" 12abc", "abc", "-3.5x", "1 2", "1e3", "1E+3", "1d2", "2D-2", "1e", "1e+", "1ex", ".5", "5.",
                          ".", "-", "+", "-0", "+7", "  -  4 . 5 e 1", "1.2.3", "\t12\n3", "12\r3", "0x10", "12,5",
                          "", "000123", "-000", "123456789012345678901234567890", "0.1", "3.14159265358979323846",
                          "1e400", "-1e400", "1e-400", "-1e-400", "1e308", "1.7976931348623157e308",
                          "1.7976931348623158e308", "1.7976931348623159e308", "2.2250738585072014e-308",
                          "4.9406564584124654e-324", "2.4703282292062328e-324", "2.4703282292062327e-324",
                          "1e-310", "0.00000000000000000000000000001e-300", "100000000000000000000e290", "101", "-12",
                          "123456789012345", "1234567890123456789", "00",
                          "1e0000000000000000000000002", "1e99999999999999999999"})
        casi.push_back({T(s)});
    casi.push_back({N()});
    // Near the ends of the double range the script decides in numeric. 1.7976931348623158e308
    // still rounds to the largest double, while the same number ending in 9 is past the limit and
    // gives 0 instead of an error. The exponent is held as a numeric too, so
    // "1e99999999999999999999" overflows nothing.
    Confronta("jet_val(?1)", "jet.val($1)", casi);
    // Numbers pass as they are.
    Confronta("jet_val(?1)", "jet.val($1::bigint)", {{I(12)}, {I(-7)}});
    Confronta("jet_val(?1)", "jet.val($1::double precision)", {{R(2.5)}, {R(-0.1)}});
}

TEST_F(Libreria, IsNullWithTypedAndUntypedArguments) {
    Confronta("jet_isnull(?1)", "jet.isnull($1::text)", {{N()}, {T("")}, {T("a")}});
    Confronta("jet_isnull(?1)", "jet.isnull($1::bigint)", {{N()}, {I(0)}});
    // Without a declared type the call resolves to the text overload; anyelement alone would leave
    // the server unable to determine the type.
    Confronta("jet_isnull(?1)", "jet.isnull($1)", {{N()}, {T("x")}});  // a parameter of no declared type
    EXPECT_EQ(pg_->Valore("SELECT jet.isnull(NULL)"), "-1");
    EXPECT_EQ(pg_->Valore("SELECT jet.isnull(2.5)"), "0");
}

TEST_F(Libreria, CatTakesNullAsEmptyAndNumbersAsTheProgramWritesThem) {
    Confronta("jet_cat(?1, ?2)", "jet.cat($1, $2)",
              {{T("a"), T("b")}, {N(), T("b")}, {T("a"), N()}, {N(), N()}, {T(""), N()}, {T("à"), T("€")}});
    Confronta("jet_cat(?1, ?2, ?3)", "jet.cat($1, $2, $3)", {{N(), N(), T("c")}, {N(), N(), N()}});
    // Lengths 1 and 7 go through the VARIADIC form, 2 to 6 through the generated ones, so the same
    // parts check both ways of joining. The last length is the first one past the generated forms:
    // changing their number means changing this list.
    const std::vector<Arg> sette = {N(), T("a"), N(), T(""), T("b"), N(), T("c")};
    for (size_t n = 1; n <= sette.size(); ++n) {
        std::string lite = "jet_cat(", server = "jet.cat(";
        for (size_t k = 1; k <= n; ++k) {
            lite += (k > 1 ? ", ?" : "?") + std::to_string(k);
            server += (k > 1 ? ", $" : "$") + std::to_string(k) + "::text";
        }
        const std::vector<Arg> tutti(sette.begin(), sette.begin() + static_cast<long>(n));
        // Each length is also tried with every part Null, the one case that gives Null and not an
        // empty text.
        Confronta(lite + ")", server + ")", {tutti, std::vector<Arg>(n, N())});
    }
    std::vector<std::vector<Arg>> reali;
    for (double d : {0.0, -0.0, 1.0, 100.0, -2.5, 12.5, 0.1, 0.1 + 0.2, 1.0 / 3, 2.0 / 3, 1e14, 1e15, 123456789012345.6,
                     999999999999999.4, 999999999999999.9, 1e-4, 1e-5, 0.000123456, 1.5e20, -1.5e-20, 1e300, 1e-300,
                     5e-324, 1.7976931348623157e308, HUGE_VAL, -HUGE_VAL, 1234.5678, 2147483648.0})
        reali.push_back({R(d)});
    // The decimal exponent, taken after rounding to 15 digits, picks the form: 1e14 is written out
    // in full, 1e15 is "1E+15" and 1e-5 is "1E-05". 0.1 + 0.2 reads "0,3", and 999999999999999.9
    // rounds up and becomes "1E+15" too.
    Confronta("jet_cat(?1)", "jet.str($1::double precision)", reali);
    Confronta("jet_cat(?1)", "jet.str($1::bigint)", {{I(0)}, {I(-12)}, {I(9223372036854775807LL)}});
    Confronta("jet_cat(?1)", "jet.str($1::integer)", {{I(1000000000)}});
    // A Currency field inside an expression reads as its ten-thousandths / 10000.
    std::vector<std::vector<Arg>> importi;
    for (long long raw : {0LL, 1LL, -5LL, 123400LL, 12345678LL, 10000LL, 999999999999LL, -1234567890123LL})
        importi.push_back({I(raw)});
    // On the server bigint / 10000.0 is a numeric, so this goes through the numeric overload of
    // jet.str: 12345678 gives "1234,5678". The smallest amount, 1, gives "0,0001", whose exponent
    // of -4 is the last one still written plainly.
    Confronta("jet_cat(?1 / 10000.0)", "jet.str($1::bigint / 10000.0)", importi);
}

TEST_F(Libreria, MinAndMaxChooseByTheJetOrderAndKeepTheFirstOfEquals) {
    const std::vector<std::vector<std::string>> insiemi = {
        {"b", "B", "a ", "A", "c", "à"}, {"Rossi", "ROSSI", "rossi "}, {"ÿ", "Ÿ", "z", "´"}, {"", " ", "a"}, {"x"}};
    for (const auto& valori : insiemi) {
        // The collation on the column is what SQLite's own min and max compare by. The table is
        // made anew for each set, as the ids start again from 0.
        lite_.Esegui("DROP TABLE IF EXISTS t; CREATE TABLE t (i INTEGER PRIMARY KEY, v TEXT COLLATE JETCI)");
        std::vector<std::string> utf8;
        for (size_t k = 0; k < valori.size(); ++k) {
            utf8.push_back(ToUtf8(valori[k]));
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(lite_.db(), "INSERT INTO t (i, v) VALUES (?1, ?2)", -1, &st, nullptr);
            sqlite3_bind_int(st, 1, static_cast<int>(k));
            sqlite3_bind_text(st, 2, utf8.back().c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_finalize(st);
        }
        lite_.Esegui("INSERT INTO t (i, v) VALUES (100, NULL)");  // counts for neither
        std::string lista = Array(utf8);
        // Put in before the closing brace and without quotes, so that it is a real Null: {"x"}
        // becomes {"x",NULL}. Array() would have quoted it into a text.
        lista.insert(lista.size() - 1, ",NULL");
        for (const char* f : {"min", "max"}) {
            const Esito atteso = lite_.Uno(std::string("SELECT ") + f + "(v) FROM t", {});
            // ORDER BY i inside the aggregate fixes which text is met first. "Rossi", "ROSSI" and
            // "rossi " share one key, so both Min and Max must give back "Rossi" exactly as
            // written.
            const Esito avuto = pg_->Uno(std::string("SELECT jet.") + f +
                                             "(v ORDER BY i) FROM unnest($1::text[]) WITH ORDINALITY u(v, i)",
                                         {U(lista)});
            EXPECT_EQ(avuto, atteso) << f << " di " << lista;
        }
    }
    EXPECT_FALSE(pg_->Valore("SELECT jet.min(v) FROM (VALUES (NULL::text)) t(v)"));
}

// The lock taken below is the library's key plus one. With the key itself, the threads further
// down would wait in InstallaLibreria for this session, while this session waits for them to end.
// It belongs to the session and goes when the fixture closes the connection.
TEST_F(Libreria, InstallingAgainAndFromTwoConnectionsAtOnceIsHarmless) {
    // The version is the database's: another run of this test waits.
    pg_->Esegui("SELECT pg_advisory_lock(" + std::to_string(db::pg::ChiaveLibreria() + 1) + ")");
    db::pg::InstallaLibreria(pg_->get());  // up to date: nothing to do
    EXPECT_EQ(pg_->Valore("SELECT max(libreria) FROM jet.versione"), std::to_string(db::pg::VersioneLibreria()));

    // Inside an open transaction it keeps the transaction.
    pg_->Esegui("UPDATE jet.versione SET libreria = 0");
    // With a transaction open InstallaLibreria works under a savepoint. The version was just set
    // to 0, so it really runs the script, and the status checked afterwards must still be that of
    // an open transaction. The advisory lock it took is held until the COMMIT below.
    pg_->Esegui("BEGIN");
    pg_->Esegui("SELECT 1");
    db::pg::InstallaLibreria(pg_->get());
    EXPECT_EQ(PQtransactionStatus(pg_->get()), PQTRANS_INTRANS);
    pg_->Esegui("COMMIT");
    EXPECT_EQ(pg_->Valore("SELECT max(libreria) FROM jet.versione"), std::to_string(db::pg::VersioneLibreria()));

    // Two workstations finding an old library at the same moment.
    for (int giro = 0; giro < 3; ++giro) {
        pg_->Esegui("UPDATE jet.versione SET libreria = 0");
        std::vector<std::string> errori(2);
        std::vector<std::thread> postazioni;
        for (int k = 0; k < 2; ++k) {
            // The index is captured by value because the loop goes on changing it. Each thread has
            // its own connection and writes its own element of a vector sized beforehand, so no
            // mutex is needed. An exception leaving a thread would end the whole program, hence
            // the catch inside.
            postazioni.emplace_back([&errori, k] {
                PGconn* c = PQconnectdb(Server().c_str());
                try {
                    db::pg::InstallaLibreria(c);
                } catch (const db::Error& e) {
                    errori[k] = e.Description();
                }
                PQfinish(c);
            });
        }
        // Both threads must have ended before their messages are read.
        for (auto& t : postazioni) t.join();
        EXPECT_EQ(errori[0], "");
        EXPECT_EQ(errori[1], "");
        // The script deletes the version row before inserting it, so even two installations in a
        // row leave a single row.
        EXPECT_EQ(pg_->Valore("SELECT count(*) FROM jet.versione"), "1");
        EXPECT_EQ(pg_->Valore("SELECT max(libreria) FROM jet.versione"), std::to_string(db::pg::VersioneLibreria()));
    }
    EXPECT_EQ(pg_->Valore("SELECT jet.like('Rossi', 'R*')::text"), "true");
}

TEST_F(Libreria, TheScriptIsPlainAsciiAndRunsTwice) {
    for (char c : db::pg::TestoLibreria()) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
    pg_->Esegui("BEGIN");
    // Taken by hand because the script is sent directly: InstallaLibreria would find the version
    // up to date and not run it.
    pg_->Esegui("SELECT pg_advisory_xact_lock(" + std::to_string(db::pg::ChiaveLibreria()) + ")");
    for (int volta = 0; volta < 2; ++volta) {
        // PQexec and not Run, since the script holds many statements and PQexecParams accepts one.
        // It stops at the first error, whose result is then the one checked.
        PGresult* r = PQexec(pg_->get(), db::pg::TestoLibreria().c_str());
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
        PQclear(r);
    }
    pg_->Esegui("COMMIT");
}

// The plan the server gives for an EXPLAIN, as its JSON text.
std::string PgPiano(PGconn* c, const std::string& explain) {
    PGresult* r = PQexec(c, explain.c_str());
    // On failure the server's message takes the place of the plan: the search for the index name
    // then fails and prints the reason.
    std::string piano = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : PQresultErrorMessage(r);
    PQclear(r);
    return piano;
}

// The name search: an index on jet.key over 50,000 names, and an equality
// looked up through it.
TEST_F(Libreria, AnIndexOnTheKeyServesEqualityLookups) {
    // The process id keeps runs at the same time on one server apart. The DROP that follows clears
    // a schema left under the same id by a run that ended early.
    const std::string schema = "t" + std::to_string(getpid()) + "_libreria";
    pg_->Esegui("DROP SCHEMA IF EXISTS \"" + schema + "\" CASCADE");
    pg_->Esegui("CREATE SCHEMA \"" + schema + "\"");
    const std::string tabella = "\"" + schema + "\".nomi";
    pg_->Esegui("CREATE TABLE " + tabella + " (id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, nome text)");
    // The name depends on k % 5, so the multiples of 5 are the 10,000 "Rossi" rows, such as "Rossi
    // 15". Every seventh row has two trailing blanks, as in "Rossi 35  ", which the key must
    // ignore. The whole statement is converted because its accented letters are 1252 in the
    // source.
    pg_->Esegui(ToUtf8("INSERT INTO " + tabella +
                    " (nome) SELECT (ARRAY['Rossi','Bianchi','D''Amico','Àlvarez','Ferrè'])[1 + k % 5] || ' ' || k"
                    " || CASE WHEN k % 7 = 0 THEN '  ' ELSE '' END FROM generate_series(1, 50000) k"));
    pg_->Esegui("CREATE INDEX nomi_chiave ON " + tabella + " (jet.key(nome))");
    // Gives the planner statistics on the indexed expression as well as on the columns, so that
    // its choice does not rest on default estimates.
    pg_->Esegui("ANALYZE " + tabella);

    // The lookup goes through the index and reads the one row it finds, not the table.
    const std::string cerca = "SELECT id, nome FROM " + tabella + " WHERE jet.key(nome) = jet.key($1)";
    {
        PGresult* r = pg_->Run("EXPLAIN (ANALYZE, FORMAT JSON) " + cerca, {std::string("ROSSI 15")});
        ASSERT_TRUE(r);
        const std::string piano = PQgetvalue(r, 0, 0);
        PQclear(r);
        EXPECT_NE(piano.find("nomi_chiave"), std::string::npos) << piano;
        EXPECT_EQ(piano.find("Seq Scan"), std::string::npos) << piano;
        // The comma after the 1 matters: without it 10 or 100 rows would pass as well.
        EXPECT_NE(piano.find("\"Actual Rows\": 1,"), std::string::npos) << piano;
    }

    // The name search: the names that begin with a text lie between it and
    // the text followed by Chr(255).
    const std::string intervallo =
        " FROM " + tabella + " WHERE jet.key(nome) BETWEEN jet.key($1) AND jet.key($1 || chr(255))";
    // All names "Rossi n" lie between the key of "rossi" and that of "rossiÿ": one row in five of
    // 50,000.
    EXPECT_EQ(pg_->Valore("SELECT count(*)" + intervallo, {std::string("ROSSI")}), "10000");
    // The Àlvarez rows are those with k % 5 = 3. Numbers starting with 1 among them are 2 from 10
    // to 19, 20 from 100 to 199, 200 from 1000 to 1999 and 2,000 from 10000 to 19999: 2,222 in
    // all.
    EXPECT_EQ(pg_->Valore("SELECT count(*)" + intervallo, {ToUtf8("àlvarez 1")}), "2222");
    PGresult* r = pg_->Run("EXPLAIN (FORMAT JSON) SELECT nome" + intervallo, {std::string("ROSSI 1")});
    ASSERT_TRUE(r);
    EXPECT_NE(std::string(PQgetvalue(r, 0, 0)).find("nomi_chiave"), std::string::npos) << PQgetvalue(r, 0, 0);
    PQclear(r);

    // Through a prepared statement, as the session sends it, past the plans
    // made for the first values: the plan the server settles on still takes
    // the index. (How long a search takes is measured by the server figures
    // of bench/banco_front_desk.cpp, its name search among them.)
    PGresult* prep = PQprepare(pg_->get(), "cerca_nome", cerca.c_str(), 1, nullptr);
    ASSERT_EQ(PQresultStatus(prep), PGRES_COMMAND_OK) << PQresultErrorMessage(prep);
    PQclear(prep);
    // By default PostgreSQL plans the first five executions for their actual values and only then
    // considers a generic plan, so the count must stay well above five.
    constexpr int kVolte = 20;
    for (int k = 0; k < kVolte; ++k) {
        // Runs over "rossi 5 " to "rossi 100 ", multiples of 5 that each name one row. Lower case
        // and the trailing blank check that the prepared lookup still goes by the key: "rossi 35 "
        // finds "Rossi 35  ".
        const std::string nome = "rossi " + std::to_string(5 * k + 5) + " ";
        const char* v[1] = {nome.c_str()};
        PGresult* q = PQexecPrepared(pg_->get(), "cerca_nome", 1, v, nullptr, nullptr, 0);
        ASSERT_EQ(PQntuples(q), 1) << nome;
        PQclear(q);
    }
    // No row is called "rossi 7", since 7 is not a multiple of 5, but a plain EXPLAIN does not run
    // the query: the plan alone is looked at.
    const std::string generico = PgPiano(pg_->get(), "EXPLAIN (FORMAT JSON) EXECUTE cerca_nome('rossi 7')");
    EXPECT_NE(generico.find("nomi_chiave"), std::string::npos) << generico;
    EXPECT_EQ(generico.find("Seq Scan"), std::string::npos) << generico;
    PQclear(PQexec(pg_->get(), "DEALLOCATE cerca_nome"));
    pg_->Esegui("DROP SCHEMA \"" + schema + "\" CASCADE");
}

}  // namespace
