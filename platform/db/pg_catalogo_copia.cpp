// A logical file copied whole on the server: its tables made as the
// source's, or emptied where they already are, and filled in one
// transaction.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/db/pg_catalogo.h"
#include "platform/db/pg_catalogo_interno.h"
#include "platform/text/text.h"

namespace db::pg {
using namespace catalogo;
namespace {

// What a copy compares to tell whether a target table is made as its source.
struct Struttura {
    std::string nome;  // UTF-8, as on the server
    std::string firma;  // columns, types, indexes (schema left out)
    std::string colonne;  // quoted column list
    std::string riga;     // quoted identity column used for order, "" when none
    std::vector<std::string> identita;  // identity columns, UTF-8
};

std::vector<Struttura> Strutture(PGconn* c, const std::string& schema) {
    const Risultato r = Esegui(
        c,
        "SELECT c.relname, "
        " (SELECT string_agg(quote_ident(a.attname) || ' ' || format_type(a.atttypid, a.atttypmod) || "
        "   CASE WHEN a.attnotnull THEN ' not null' ELSE '' END || "
        "   CASE WHEN a.attidentity <> '' THEN ' identity ' || a.attidentity::text ELSE '' END || "
        "   coalesce(' default ' || pg_get_expr(d.adbin, d.adrelid), ''), ', ' ORDER BY a.attnum) "
        "  FROM pg_attribute a LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
        "  WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped) || ' | ' || "
        " coalesce((SELECT string_agg(replace(pg_get_indexdef(i.indexrelid), ' ON ' || quote_ident(n.nspname) || '.', ' ON ') || "
        "   CASE WHEN i.indisprimary THEN ' primary' ELSE '' END || "
        "   coalesce(' -- ' || obj_description(i.indexrelid, 'pg_class'), ''), '; ' ORDER BY ic.relname) "
        "  FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid WHERE i.indrelid = c.oid), ''), "
        " (SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum) FROM pg_attribute a "
        "  WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped AND a.attgenerated = ''), "
        " (SELECT string_agg(a.attname, chr(1) ORDER BY a.attname <> '_rowid', a.attnum) FROM pg_attribute a "
        "  WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped AND a.attidentity <> '') "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = $1 AND c.relkind IN ('r', 'p') ORDER BY c.oid",
        {schema});
    std::vector<Struttura> out;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        Struttura s{Valore(r, i, 0), Valore(r, i, 1), Valore(r, i, 2), "", {}};
        if (!Nullo(r, i, 3)) {
            const std::string elenco = Valore(r, i, 3);
            size_t inizio = 0;
            while (inizio <= elenco.size()) {
                size_t fine = elenco.find('\x01', inizio);
                if (fine == std::string::npos) fine = elenco.size();
                s.identita.push_back(elenco.substr(inizio, fine - inizio));
                inizio = fine + 1;
            }
            s.riga = Quota(s.identita.front());
        }
        out.push_back(std::move(s));
    }
    return out;
}

// Makes the target table `nome` of schema `a` as the source's of schema `da`:
// columns, identities, checks, the primary key, the indexes under their own
// names, and the mark of the declared key.
void CreaCome(PGconn* c, const std::string& da, const std::string& a, const std::string& nome) {
    const std::string sorgente = Quota(da) + "." + Quota(nome);
    const std::string destinazione = Quota(a) + "." + Quota(nome);
    Esegui(c, "CREATE TABLE " + destinazione + " (LIKE " + sorgente +
                  " INCLUDING DEFAULTS INCLUDING IDENTITY INCLUDING CONSTRAINTS INCLUDING GENERATED)");
    const Risultato r = Esegui(
        c,
        "SELECT CASE WHEN con.oid IS NOT NULL "
        "  THEN 'ALTER TABLE ' || $3 || ' ADD CONSTRAINT ' || quote_ident(con.conname) || ' ' || pg_get_constraintdef(con.oid) "
        "  ELSE replace(pg_get_indexdef(i.indexrelid), ' ON ' || quote_ident($1) || '.', ' ON ' || quote_ident($2) || '.') END, "
        " coalesce(obj_description(i.indexrelid, 'pg_class') = 'PrimaryKey', false), ic.relname "
        "FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid "
        "LEFT JOIN pg_constraint con ON con.conindid = i.indexrelid AND con.conrelid = i.indrelid AND con.contype IN ('p', 'u') "
        "WHERE i.indrelid = $4::regclass ORDER BY i.indexrelid",
        {da, a, destinazione, sorgente});
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        Esegui(c, Valore(r, i, 0));
        if (Vero(r, i, 1)) Esegui(c, "COMMENT ON INDEX " + Quota(a) + "." + Quota(Valore(r, i, 2)) + " IS 'PrimaryKey'");
    }
}

}  // namespace

void CopiaFile(PGconn* c, std::string_view prefisso, std::string_view da, std::string_view a) {
    CopiaFile(c, prefisso, da, prefisso, a);
}

void CopiaFile(PGconn* c, std::string_view prefissoDa, std::string_view da, std::string_view prefissoA, std::string_view a) {
    const std::string sorgente = NomeSchema(prefissoDa, da);
    const std::string destinazione = NomeSchema(prefissoA, a);
    if (!EsisteFile(c, prefissoDa, da)) throw Error(3024, "File " + std::string(da) + " non trovato.");
    if (sorgente == destinazione) return;
    AssicuraFile(c, prefissoDa, da);  // the source as opening it would leave it

    Transazione tx(c);
    Blocca(c, ChiaveSchema(destinazione));
    const std::vector<Struttura> tabelle = Strutture(c, sorgente);
    if (!tabelle.empty()) {
        // Writers of the source wait until the copy is made, so every table
        // is copied as of one moment.
        std::string elenco;
        for (const Struttura& s : tabelle) elenco += (elenco.empty() ? "" : ", ") + Quota(sorgente) + "." + Quota(s.nome);
        Esegui(c, "LOCK TABLE " + elenco + " IN SHARE MODE");
    }
    if (!SchemaPresente(c, destinazione)) Esegui(c, "CREATE SCHEMA " + Quota(destinazione));
    Esegui(c, "INSERT INTO jet.files (schema, name) VALUES ($1, $2) ON CONFLICT (schema) DO NOTHING",
           {destinazione, text::ToUtf8(a)});

    // Tables made as the source's and in its order are emptied and kept, so
    // that the sessions that use them see the new rows at their next query;
    // from the first that differs on, tables are made anew.
    std::vector<Struttura> esistenti = Strutture(c, destinazione);
    for (const Struttura& e : esistenti) {
        const bool inSorgente = std::any_of(tabelle.begin(), tabelle.end(), [&](const Struttura& s) { return s.nome == e.nome; });
        if (!inSorgente) Esegui(c, "DROP TABLE " + Quota(destinazione) + "." + Quota(e.nome));
    }
    std::erase_if(esistenti, [&](const Struttura& e) {
        return std::none_of(tabelle.begin(), tabelle.end(), [&](const Struttura& s) { return s.nome == e.nome; });
    });
    bool uguali = true;
    for (size_t i = 0; i < tabelle.size(); ++i) {
        const Struttura& s = tabelle[i];
        const std::string tabella = Quota(destinazione) + "." + Quota(s.nome);
        uguali = uguali && i < esistenti.size() && esistenti[i].nome == s.nome && esistenti[i].firma == s.firma;
        if (uguali) {
            Esegui(c, "TRUNCATE " + tabella);
        } else {
            if (std::any_of(esistenti.begin(), esistenti.end(), [&](const Struttura& e) { return e.nome == s.nome; }))
                Esegui(c, "DROP TABLE " + tabella);
            CreaCome(c, sorgente, destinazione, s.nome);
        }
        Esegui(c, "INSERT INTO " + tabella + " (" + s.colonne + ")" + (s.identita.empty() ? "" : " OVERRIDING SYSTEM VALUE") + " SELECT " + s.colonne + " FROM " + Quota(sorgente) + "." +
                      Quota(s.nome) + (s.riga.empty() ? "" : " ORDER BY " + s.riga));
        for (const std::string& colonna : s.identita)
            Esegui(c,
                   "SELECT setval(pg_get_serial_sequence($1, $2), coalesce((SELECT max(" + Quota(colonna) + ") FROM " + tabella +
                       "), 0) + 1, false)",
                   {tabella, colonna});
    }
    Esegui(c, "UPDATE jet.files SET stamp = (SELECT stamp FROM jet.files WHERE schema = $1) WHERE schema = $2",
           {sorgente, destinazione});
    tx.Conferma();
}

}  // namespace db::pg
