// The library of schema "jet" on the server: the same Jet text order and the
// same Jet functions the SQLite backend registers (sqlfunctions.cpp), written
// in SQL and PL/pgSQL only, so that the hotel's server needs no extension.
//
// The text order. Every text is taken character by character to its 1252
// byte, folded with text::FoldCase; a character 1252 lacks counts as "?".
// jet.fold() writes each folded byte b as the character U+00bb, so that the
// UTF-8 bytes of the result, compared bytewise, are in the order of the
// folded 1252 bytes (UTF-8 keeps the order of code points, shorter prefix
// first), and its positions are those of the 1252 text. jet.key() is that
// after dropping trailing blanks, as bytea: "DBL  " = "dbl", "" = " ", and
// "D" < "D´" < "Dÿ" < "DÿA" < "E". Its bytes are those UTF-8 bytes, not the
// 1252 ones that convert_to(..., 'WIN1252') would give: convert_to is STABLE,
// and the planner inlines an IMMUTABLE SQL function only when all it calls
// is IMMUTABLE (jet.fold is inlined into jet.key's body and into the other
// functions). A key is only ever compared with another key, never built by
// the program.
//
// The letter lists come from text::FoldCase, UCase and LCase over the 256
// bytes, never from the server's locale (A-Z go through lower() and upper()
// under the collation "C", which change those letters alone), and are
// written with U&'' escapes: the script is plain ASCII whatever the
// connection's client encoding.
#include "platform/db/pg_libreria.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/db/pg_attesa.h"
#include "platform/db/pg_errori.h"
#include "platform/db/server.h"
#include "platform/db/value.h"
#include "platform/text/text.h"

namespace db::pg {
namespace {

constexpr int kVersione = 5;
constexpr long long kChiave = 0x4A45544C49425231LL;  // "JETLIBR1"

std::string Escape(char32_t u) {
    char buf[16];
    if (u < 0x10000) std::snprintf(buf, sizeof buf, "\\%04X", static_cast<unsigned>(u));
    else std::snprintf(buf, sizeof buf, "\\+%06X", static_cast<unsigned>(u));
    return buf;
}

// A U&'' literal of the characters; letters and digits as they are.
std::string Letterale(const std::u32string& s) {
    std::string out = "U&'";
    for (char32_t u : s) {
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        out += plain ? std::string(1, static_cast<char>(u)) : Escape(u);
    }
    return out + "'";
}

// A character mapping for translate(), without the letters A-Z and a-z:
// lower() and upper() under the collation "C" change those, and only those.
struct Coppia {
    std::u32string da, a;
    void Aggiungi(char32_t x, char32_t y) {
        if (x == y || x < 0x80) return;
        da += x;
        a += y;
    }
};

// Every character 1252 holds (as Unicode) and the C1 controls, to the code
// point of its folded 1252 byte; a C1 control 1252 lacks becomes "?".
Coppia Piegatura() {
    Coppia c;
    for (int b = 1; b < 256; ++b) {
        const char32_t u = text::ToUnicode(static_cast<unsigned char>(b));
        c.Aggiungi(u, text::FoldCase(static_cast<unsigned char>(b)));
    }
    for (char32_t u = 0x80; u <= 0x9F; ++u)
        if (text::FromUnicode(u) < 0) c.Aggiungi(u, U'?');
    return c;
}

// A case table of text.h applied to the 1252 characters, as Unicode.
Coppia Maiuscole(bool alte) {
    Coppia c;
    for (int b = 1; b < 256; ++b) {
        const auto x = static_cast<unsigned char>(b);
        c.Aggiungi(text::ToUnicode(x), text::ToUnicode(alte ? text::ToUpper(x) : text::ToLower(x)));
    }
    return c;
}

// A regular-expression bracket of the characters, in \uXXXX escapes.
std::string Classe(std::u32string s, bool negata) {
    std::sort(s.begin(), s.end());
    const auto u = [](char32_t c) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
        return std::string(buf);
    };
    std::string out = negata ? "'[^" : "'[";
    for (size_t i = 0; i < s.size();) {
        size_t j = i;
        while (j + 1 < s.size() && s[j + 1] == s[j] + 1) ++j;
        out += u(s[i]);
        if (j > i) out += "-" + u(s[j]);
        i = j + 1;
    }
    return out + "]'";
}

// The characters the fold leaves as they are, when no A-Z is there: ASCII
// and the 1252 characters whose code point is their byte, already folded.
std::u32string Immutati() {
    std::u32string s;
    for (char32_t u = 1; u < 0x100; ++u)
        if (u < 0x80 ||
            (text::FromUnicode(u) == static_cast<int>(u) && text::FoldCase(static_cast<unsigned char>(u)) == u))
            s += u;
    return s;
}

void Sostituisci(std::string& s, const std::string& segno, const std::string& con) {
    for (size_t p; (p = s.find(segno)) != std::string::npos;) s.replace(p, segno.size(), con);
}

// The @NAME@ marks stand for the lists Script() fills in. A function whose
// body holds a CASE is not declared STRICT even where Null gives Null: the
// planner inlines a STRICT function only when its body is strict, and a CASE
// is not; a function calling one of those is not either, for the same reason.
constexpr const char* kScript = R"SQL(
CREATE SCHEMA IF NOT EXISTS jet;
CREATE TABLE IF NOT EXISTS jet.versione (libreria integer NOT NULL);

-- Texts of ASCII and lower-case Latin-1 only (most names) take the short
-- way, those with other Latin-1 letters (capital accented ones) a shorter
-- list; translate() costs in proportion to its list.
CREATE OR REPLACE FUNCTION jet.fold(text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $f$ SELECT CASE WHEN $1 !~ @PIEGA_LENTA@ THEN lower($1 COLLATE "C")
                   WHEN $1 !~ '[^\u0001-\u007f\u00a0-\u00ff]'
                   THEN translate(lower($1 COLLATE "C"), @LATINE_DA@, @LATINE_A@)
                   ELSE regexp_replace(translate(lower($1 COLLATE "C"), @PIEGA_DA@, @PIEGA_A@),
                                       '[^\u0001-\u00ff]', '?', 'g') END $f$;

-- A function call, not inlined: the planner then matches a comparison to an
-- index on jet.key(x) as one node, where the expanded expression cost it a
-- few tenths of a millisecond per statement planned, more than a scan of a
-- few thousand rows pays for the call.
CREATE OR REPLACE FUNCTION jet.key(t text) RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
AS $f$ BEGIN RETURN decode(replace(rtrim(jet.fold(t), ' '), '\', '\\'), 'escape'); END $f$;

-- A value computed for a Text(n) or a Byte field, refused as every other
-- write to it is: longer than the field (22001) or outside 0-255 (22003).
CREATE OR REPLACE FUNCTION jet.testo_campo(t text, n integer) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
AS $f$ BEGIN
    IF length(t) > n THEN RAISE EXCEPTION USING ERRCODE = '22001', MESSAGE = 'testo oltre la lunghezza del campo'; END IF;
    RETURN t;
END $f$;
CREATE OR REPLACE FUNCTION jet.byte_campo(v bigint) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
AS $f$ BEGIN
    IF v < 0 OR v > 255 THEN RAISE EXCEPTION USING ERRCODE = '22003', MESSAGE = 'valore fuori dall''intervallo del campo'; END IF;
    RETURN v;
END $f$;

-- The regular expression of a Jet pattern: * any run, ? one character,
-- # one digit, [abc] [a-z] [!abc] one character of (or not of) a list; a "["
-- with no "]" after it is itself. Built on the folded pattern, matched
-- against the folded value: ranges are ranges of folded 1252 bytes.
CREATE OR REPLACE FUNCTION jet.like_regex(text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE COST 500
AS $f$
DECLARE
    p text := jet.fold($1);
    n integer := length(p);
    r text := '^';
    i integer := 1;
    j integer;
    fine integer;
    c text;
    lista text;
    nega boolean;
BEGIN
    WHILE i <= n LOOP
        c := substr(p, i, 1);
        IF c = '*' THEN
            r := r || '.*';
        ELSIF c = '?' THEN
            r := r || '.';
        ELSIF c = '#' THEN
            r := r || '[0-9]';
        ELSIF c = '[' AND strpos(substr(p, i + 1), ']') > 0 THEN
            fine := i + strpos(substr(p, i + 1), ']');
            j := i + 1;
            nega := substr(p, j, 1) = '!';
            IF nega THEN
                j := j + 1;
            END IF;
            lista := '';
            WHILE j < fine LOOP
                IF j + 2 < fine AND substr(p, j + 1, 1) = '-' THEN
                    IF ascii(substr(p, j, 1)) <= ascii(substr(p, j + 2, 1)) THEN
                        lista := lista || '\u' || lpad(to_hex(ascii(substr(p, j, 1))), 4, '0')
                                 || '-\u' || lpad(to_hex(ascii(substr(p, j + 2, 1))), 4, '0');
                    END IF;
                    j := j + 3;
                ELSE
                    lista := lista || '\u' || lpad(to_hex(ascii(substr(p, j, 1))), 4, '0');
                    j := j + 1;
                END IF;
            END LOOP;
            IF lista <> '' THEN
                r := r || CASE WHEN nega THEN '[^' ELSE '[' END || lista || ']';
            ELSIF nega THEN
                r := r || '.';
            ELSE
                r := r || '[^\u0001-\u00ff]';  -- an empty list: no folded character is in it
            END IF;
            i := fine;
        ELSIF ascii(c) BETWEEN 97 AND 122 OR ascii(c) BETWEEN 48 AND 57 THEN
            r := r || c;
        ELSE
            r := r || '\u' || lpad(to_hex(ascii(c)), 4, '0');
        END IF;
        i := i + 1;
    END LOOP;
    RETURN r || '$';
END
$f$;

CREATE OR REPLACE FUNCTION jet.like(text, text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $f$ SELECT jet.fold($1) ~ jet.like_regex($2) $f$;

-- Instr: letter case ignored; a start below 1 gives 0, an empty text 0, an
-- empty text looked for the start (0 past the end).
CREATE OR REPLACE FUNCTION jet.instr(bigint, text, text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $f$ SELECT CASE
    WHEN $1 IS NULL OR $2 IS NULL OR $3 IS NULL THEN NULL
    WHEN $1 < 1 OR $1 > length($2) THEN 0
    WHEN $3 = '' THEN $1
    ELSE coalesce(nullif(strpos(substr(jet.fold($2), $1::integer), jet.fold($3)), 0) + $1 - 1, 0)
    END $f$;

CREATE OR REPLACE FUNCTION jet.instr(text, text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $f$ SELECT jet.instr(1::bigint, $1, $2) $f$;

CREATE OR REPLACE FUNCTION jet.left(text, bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $f$ SELECT CASE WHEN $1 IS NULL OR $2 IS NULL THEN NULL WHEN $2 <= 0 THEN ''
                   ELSE left($1, least($2, 2147483647)::integer) END $f$;

CREATE OR REPLACE FUNCTION jet.right(text, bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $f$ SELECT CASE WHEN $1 IS NULL OR $2 IS NULL THEN NULL WHEN $2 <= 0 THEN ''
                   ELSE right($1, least($2, 2147483647)::integer) END $f$;

CREATE OR REPLACE FUNCTION jet.mid(text, bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $f$ SELECT CASE WHEN $1 IS NULL OR $2 IS NULL THEN NULL WHEN $2 > length($1) THEN ''
                   ELSE substr($1, greatest($2, 1)::integer) END $f$;

CREATE OR REPLACE FUNCTION jet.mid(text, bigint, bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $f$ SELECT CASE WHEN $1 IS NULL OR $2 IS NULL OR $3 IS NULL THEN NULL
                   WHEN $3 <= 0 OR $2 > length($1) THEN ''
                   ELSE substr($1, greatest($2, 1)::integer, least($3, 2147483647)::integer) END $f$;

CREATE OR REPLACE FUNCTION jet.len(text) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS $f$ SELECT length($1)::bigint $f$;

CREATE OR REPLACE FUNCTION jet.ucase(text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $f$ SELECT CASE WHEN $1 ~ @ALTE_LENTA@ THEN translate(upper($1 COLLATE "C"), @ALTE_DA@, @ALTE_A@)
                   ELSE upper($1 COLLATE "C") END $f$;

CREATE OR REPLACE FUNCTION jet.lcase(text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $f$ SELECT CASE WHEN $1 ~ @BASSE_LENTA@ THEN translate(lower($1 COLLATE "C"), @BASSE_DA@, @BASSE_A@)
                   ELSE lower($1 COLLATE "C") END $f$;

CREATE OR REPLACE FUNCTION jet.isnull(anyelement) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $f$ SELECT CASE WHEN $1 IS NULL THEN -1::bigint ELSE 0::bigint END $f$;
-- A parameter or a Null of no declared type is taken as a text.
CREATE OR REPLACE FUNCTION jet.isnull(text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $f$ SELECT CASE WHEN $1 IS NULL THEN -1::bigint ELSE 0::bigint END $f$;

-- VB's Val: blanks, tabs and line feeds count nowhere; the leading number
-- with "." as the decimal point and an E or D exponent; a number a double
-- cannot hold gives 0, as does one too small for it.
CREATE OR REPLACE FUNCTION jet.val_testo(text) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
AS $f$
DECLARE
    m text[] := regexp_match(translate($1, U&' \0009\000A', ''), '^([-+]?)([0-9]*)(\.([0-9]*))?(.*)$');
    e text[];
    cifre text;
    esponente numeric := 0;
    decimali integer := length(coalesce(m[4], ''));
    grandezza numeric;
    v numeric;
    r double precision := 0;
BEGIN
    IF m[2] = '' AND decimali = 0 THEN
        RETURN 0;
    END IF;
    e := regexp_match(m[5], '^[EeDd]([-+]?[0-9]+)');
    IF e IS NOT NULL THEN
        esponente := e[1]::numeric;
    END IF;
    cifre := ltrim(m[2] || coalesce(m[4], ''), '0');
    IF cifre <> '' THEN
        grandezza := length(cifre) + esponente - decimali;  -- the value lies in [10^(g-1), 10^g)
        IF grandezza BETWEEN -300 AND 300 THEN
            r := (cifre || 'e' || (esponente - decimali)::text)::double precision;
        ELSIF grandezza BETWEEN -330 AND 330 THEN
            v := (cifre || 'e' || (esponente - decimali)::text)::numeric;
            -- past the largest double by half a unit, or at most half the smallest one
            IF v < 2::numeric ^ 1024 - 2::numeric ^ 970 AND v * 2::numeric ^ 1075 > 1 THEN
                r := v::double precision;
            END IF;
        END IF;
    END IF;
    RETURN CASE WHEN m[1] = '-' THEN -r ELSE r END;
END
$f$;

-- A field of digits alone (a room number) needs no parsing.
CREATE OR REPLACE FUNCTION jet.val(text) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $f$ SELECT CASE WHEN $1 ~ '^-?[0-9]{1,15}$' THEN $1::double precision ELSE jet.val_testo($1) END $f$;

-- A number keeps its type, as SQLite gives it back.
CREATE OR REPLACE FUNCTION jet.val(bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT $1 $f$;
CREATE OR REPLACE FUNCTION jet.val(double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT $1 $f$;
CREATE OR REPLACE FUNCTION jet.val(numeric) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT $1::double precision $f$;

-- Jet's &: Null counts as "", Null when every part is Null. array_to_string()
-- is STABLE, so the variadic form is a function call per row; the forms for
-- two to six parts, which texts use, are inlined.
CREATE OR REPLACE FUNCTION jet.cat(VARIADIC text[]) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $f$ SELECT CASE WHEN num_nonnulls(VARIADIC $1) = 0 THEN NULL ELSE array_to_string($1, '') END $f$;
@CAT@

-- A number in a concatenation, as the program writes a value: whole numbers
-- as they are, others with up to 15 significant digits ("%.15g"), a comma
-- for the decimal point and "E" for the exponent ("12,5", "1E+20").
CREATE OR REPLACE FUNCTION jet.str(double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
AS $f$
DECLARE
    n numeric;
    t text;
    x integer;
BEGIN
    IF $1 = 'Infinity'::double precision THEN
        RETURN 'inf';
    ELSIF $1 = '-Infinity'::double precision THEN
        RETURN '-inf';
    ELSIF $1 = 'NaN'::double precision THEN
        RETURN 'nan';
    ELSIF $1 = 0 THEN
        RETURN $1::text;  -- "0" or "-0"
    END IF;
    n := $1::numeric;  -- the value rounded to 15 significant digits, as "%.15g" takes it
    t := btrim(to_char(n, '9.99999999999999EEEE'));
    x := split_part(t, 'e', 2)::integer;
    IF x < -4 OR x >= 15 THEN
        RETURN replace(rtrim(rtrim(split_part(t, 'e', 1), '0'), '.'), '.', ',')
               || 'E' || CASE WHEN x < 0 THEN '-' ELSE '+' END || CASE WHEN abs(x) < 10 THEN '0' ELSE '' END || abs(x);
    END IF;
    RETURN replace(trim_scale(n)::text, '.', ',');
END
$f$;

CREATE OR REPLACE FUNCTION jet.str(numeric) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT jet.str($1::double precision) $f$;
CREATE OR REPLACE FUNCTION jet.str(bigint) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT $1::text $f$;
CREATE OR REPLACE FUNCTION jet.str(integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT $1::text $f$;
CREATE OR REPLACE FUNCTION jet.str(smallint) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT $1::text $f$;

-- Min and Max of texts in the Jet order; of equal texts the first one met.
CREATE OR REPLACE FUNCTION jet.min_passo(text, text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
AS $f$ BEGIN RETURN CASE WHEN jet.key($2) < jet.key($1) THEN $2 ELSE $1 END; END $f$;
CREATE OR REPLACE FUNCTION jet.max_passo(text, text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
AS $f$ BEGIN RETURN CASE WHEN jet.key($2) > jet.key($1) THEN $2 ELSE $1 END; END $f$;
CREATE OR REPLACE AGGREGATE jet.min(text) (
    SFUNC = jet.min_passo, STYPE = text, COMBINEFUNC = jet.min_passo, PARALLEL = SAFE);
CREATE OR REPLACE AGGREGATE jet.max(text) (
    SFUNC = jet.max_passo, STYPE = text, COMBINEFUNC = jet.max_passo, PARALLEL = SAFE);

DELETE FROM jet.versione;
INSERT INTO jet.versione (libreria) VALUES (@VERSIONE@);
)SQL";

// jet.cat of n parts, each referred to twice: inlined, it costs what the
// parts cost (texts and columns, mostly) and no call.
std::string Concatenazioni() {
    std::string out;
    for (int n = 2; n <= 6; ++n) {
        std::string tipi, nulli, parti;
        for (int k = 1; k <= n; ++k) {
            const std::string p = "$" + std::to_string(k);
            tipi += std::string(k > 1 ? ", " : "") + "text";
            nulli += std::string(k > 1 ? " AND " : "") + p + " IS NULL";
            parti += std::string(k > 1 ? " || " : "") + "coalesce(" + p + ", '')";
        }
        out += "CREATE OR REPLACE FUNCTION jet.cat(" + tipi + ") RETURNS text\nLANGUAGE sql IMMUTABLE PARALLEL SAFE\n" +
               "AS $f$ SELECT CASE WHEN " + nulli + " THEN NULL ELSE " + parti + " END $f$;\n";
    }
    return out;
}

std::string Script() {
    std::string s = kScript;
    Sostituisci(s, "@CAT@", Concatenazioni());
    const Coppia piega = Piegatura(), alte = Maiuscole(true), basse = Maiuscole(false);
    Sostituisci(s, "@PIEGA_LENTA@", Classe(Immutati(), true));
    Sostituisci(s, "@ALTE_LENTA@", Classe(alte.da, false));
    Sostituisci(s, "@BASSE_LENTA@", Classe(basse.da, false));
    Coppia latine;
    for (size_t k = 0; k < piega.da.size(); ++k)
        if (piega.da[k] >= 0xA0 && piega.da[k] <= 0xFF) latine.Aggiungi(piega.da[k], piega.a[k]);
    Sostituisci(s, "@LATINE_DA@", Letterale(latine.da));
    Sostituisci(s, "@LATINE_A@", Letterale(latine.a));
    Sostituisci(s, "@PIEGA_DA@", Letterale(piega.da));
    Sostituisci(s, "@PIEGA_A@", Letterale(piega.a));
    Sostituisci(s, "@ALTE_DA@", Letterale(alte.da));
    Sostituisci(s, "@ALTE_A@", Letterale(alte.a));
    Sostituisci(s, "@BASSE_DA@", Letterale(basse.da));
    Sostituisci(s, "@BASSE_A@", Letterale(basse.a));
    Sostituisci(s, "@VERSIONE@", std::to_string(kVersione));
    return s;
}

int VersioneServer(PGconn* c) {
    const Risultato esiste = Esegui(c, "SELECT to_regclass('jet.versione') IS NOT NULL");
    if (std::string(PQgetvalue(esiste.get(), 0, 0)) != "t") return 0;
    const Risultato r = Esegui(c, "SELECT coalesce(max(libreria), 0) FROM jet.versione");
    return std::atoi(PQgetvalue(r.get(), 0, 0));
}

}  // namespace

void VerificaUsoLibreria(PGconn* c) {
    // One question for every right the library's use needs: its schema, each
    // of its functions (which every translated statement may call; a database
    // whose default privileges take EXECUTE from PUBLIC leaves the functions
    // the library installs without it) and the reading of its version table.
    const Risultato r = Esegui(
        c,
        "SELECT * FROM ("
        "SELECT 'USAGE', 'sullo schema jet, che tiene le funzioni del programma', 'sullo schema jet', 0 FROM pg_namespace "
        "WHERE nspname = 'jet' AND NOT has_schema_privilege(oid, 'USAGE') "
        "UNION ALL "
        "SELECT 'EXECUTE', 'sulla funzione jet.' || p.proname || ' del programma', 'sulle funzioni dello schema jet', 1 "
        "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
        "WHERE n.nspname = 'jet' AND NOT has_function_privilege(p.oid, 'EXECUTE') "
        "UNION ALL "
        "SELECT 'SELECT', 'sulla tabella jet.' || t.relname || ' del programma', 'sulla tabella jet.' || t.relname, 2 "
        "FROM pg_class t JOIN pg_namespace n ON n.oid = t.relnamespace "
        "WHERE n.nspname = 'jet' AND t.relkind = 'r' AND NOT has_table_privilege(t.oid, 'SELECT') "
        ") AS d(diritto, oggetto, concedi, ordine) ORDER BY ordine, oggetto COLLATE \"C\" LIMIT 1");
    if (PQntuples(r.get()) == 0) return;
    const std::string diritto = PQgetvalue(r.get(), 0, 0);
    throw Error(3033, "L'utente del server dei dati indicato nel file " + std::string(kFileServer) + " non ha il permesso " +
                          diritto + " " + PQgetvalue(r.get(), 0, 1) +
                          " (chiedere all'amministratore del server di "
                          "concedergli il permesso " + diritto + " " + PQgetvalue(r.get(), 0, 2) + ").");
}

int VersioneLibreria() { return kVersione; }

long long ChiaveLibreria() { return kChiave; }

const std::string& TestoLibreria() {
    static const std::string testo = Script();
    return testo;
}

void InstallaLibreria(PGconn* c) {
    // The order and the positions of the functions are those of UTF-8 texts.
    const char* codifica = PQparameterStatus(c, "server_encoding");
    if (codifica && std::string(codifica) != "UTF8")
        throw Error(kErroreServer, "Il database indicato nel file " + std::string(kFileServer) + " ha la codifica " +
                                       codifica + ": serve un database in UTF8 (CREATE DATABASE ... ENCODING 'UTF8').");
    if (VersioneServer(c) >= kVersione) return;
    const bool propria = PQtransactionStatus(c) == PQTRANS_IDLE;
    const std::string inizio = propria ? "BEGIN; SET LOCAL client_min_messages = warning" : "SAVEPOINT jet_libreria";
    const std::string annulla =
        propria ? "ROLLBACK" : "ROLLBACK TO SAVEPOINT jet_libreria; RELEASE SAVEPOINT jet_libreria";
    const std::string fine = propria ? "COMMIT" : "RELEASE SAVEPOINT jet_libreria";
    // Two workstations that start together on a new database may both find
    // the library missing: the lock lets one install it, the other finds it
    // there once the lock is its. Schema "jet" may still be created at the
    // same moment by whoever prepares the catalog under another lock: the
    // loser of that race (or of any other) tries once more.
    for (int prova = 0;; ++prova) {
        bool aperta = false;
        try {
            Esegui(c, inizio);
            aperta = true;
            Esegui(c, "SELECT pg_advisory_xact_lock($1::bigint)", {std::to_string(kChiave)});
            if (VersioneServer(c) < kVersione) Esegui(c, TestoLibreria());
            Esegui(c, fine);
            return;
        } catch (const Error&) {
            if (aperta && PQstatus(c) == CONNECTION_OK) PQclear(EseguiEntro(c, annulla.c_str()));
            if (prova > 0 || !aperta || PQstatus(c) != CONNECTION_OK) throw;
        }
    }
}

}  // namespace db::pg
