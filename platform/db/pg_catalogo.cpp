// Logical files as schemas of the server's database (see pg_catalogo.h); a
// file copied whole is in pg_catalogo_copia.cpp.
#include "platform/db/pg_catalogo.h"
#include "platform/db/pg_catalogo_interno.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/db/detail.h"
#include "platform/db/jetsql_pg.h"
#include "platform/db/pg_attesa.h"
#include "platform/db/pg_errori.h"
#include "platform/db/value.h"
#include "platform/text/text.h"

namespace db::pg {
using namespace catalogo;
namespace {

// Identifiers longer than this are cut by the server.
constexpr size_t kLunghezzaNomi = 63;

// The comment that marks the index of the declared key.
constexpr const char* kMarcaChiave = "PrimaryKey";

// Joins a prefix to a file's name in the schema's name: a character that
// neither a prefix (letters, digits, '_') nor a file's name can hold (no
// Windows name holds it), so that no two pairs of prefix and file give one
// schema ("hotel" + "2023Scheda.mdb" against "hotel2023" + "Scheda.mdb").
constexpr char kSeparatore = '|';

// An identifier as the server keeps it: at most 63 bytes, whole characters.
std::string Tronca(std::string utf8) {
    if (utf8.size() <= kLunghezzaNomi) return utf8;
    size_t taglio = kLunghezzaNomi;
    while (taglio > 0 && (static_cast<unsigned char>(utf8[taglio]) & 0xC0) == 0x80) --taglio;
    utf8.resize(taglio);
    return utf8;
}

// The parts of a relative name, "." and empty parts left out; nullopt for
// an absolute name or one that climbs above the data folder.
std::optional<std::vector<std::string>> Parti(std::string_view nome) {
    if (nome.find(kSeparatore) != std::string_view::npos) return std::nullopt;
    if (!nome.empty() && (nome.front() == '/' || nome.front() == '\\')) return std::nullopt;
    if (nome.size() >= 2 && nome[1] == ':') return std::nullopt;  // "C:\..."
    std::vector<std::string> parti;
    size_t inizio = 0;
    while (inizio <= nome.size()) {
        size_t fine = nome.find_first_of("/\\", inizio);
        if (fine == std::string_view::npos) fine = nome.size();
        const std::string_view parte = nome.substr(inizio, fine - inizio);
        if (parte == "..") return std::nullopt;
        if (!parte.empty() && parte != ".") parti.emplace_back(parte);
        inizio = fine + 1;
    }
    return parti;
}

// The folder part of a name in the form the schema names use (folded, "/").
std::string CartellaPiegata(const std::vector<std::string>& parti, size_t quante) {
    std::string out;
    for (size_t i = 0; i < quante; ++i) out += (i ? "/" : "") + detail::Fold(parti[i]);
    return out;
}

bool Riservato(std::string_view schema) {
    return schema == "jet" || schema == "public" || schema == "information_schema" || schema.starts_with("pg_");
}

std::string NomeTipo(FieldType t) {
    const std::string nome = StoredTypeName(t);
    return nome.empty() ? std::string("text") : "jet." + Quota(nome);
}

// The server type a domain of ours is made over.
std::string TipoBase(std::string_view dominio) {
    if (dominio.starts_with("TEXT(") || dominio.ends_with(" TEXT")) return "text";
    if (dominio.ends_with(" REAL")) return "double precision";
    return "bigint";
}

// A text[] value for a bound parameter.
std::string Vettore(const std::vector<std::string>& testi) {
    std::string out = "{";
    for (size_t i = 0; i < testi.size(); ++i) {
        out += i ? ",\"" : "\"";
        for (char ch : testi[i]) {
            if (ch == '"' || ch == '\\') out += '\\';
            out += ch;
        }
        out += '"';
    }
    return out + "}";
}

const std::vector<std::string>& DominiFissi() {
    static const std::vector<std::string> domini = {
        "MEMO TEXT",    "DATETIME TEXT", "BYTE INTEGER",     "SHORT INTEGER", "LONG INTEGER",
        "COUNTER INTEGER", "YESNO INTEGER", "CURRENCY INTEGER", "SINGLE REAL",   "DOUBLE REAL"};
    return domini;
}

std::vector<std::string> DominiMancanti(PGconn* c, const std::vector<std::string>& domini) {
    const Risultato r = Esegui(c,
                               "SELECT t.typname FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace "
                               "WHERE n.nspname = 'jet' AND t.typname = ANY($1::text[])",
                               {Vettore(domini)});
    std::vector<std::string> mancanti = domini;
    for (int i = 0; i < PQntuples(r.get()); ++i) std::erase(mancanti, Valore(r, i, 0));
    return mancanti;
}

// The column domains these names call for, made when missing. They are
// shared by every schema, so they are made under the catalog's lock.
void AssicuraDomini(PGconn* c, std::vector<std::string> domini) {
    std::sort(domini.begin(), domini.end());
    domini.erase(std::unique(domini.begin(), domini.end()), domini.end());
    if (DominiMancanti(c, domini).empty()) return;
    Blocca(c, ChiaveCatalogo());
    for (const std::string& d : DominiMancanti(c, domini))
        Esegui(c, "CREATE DOMAIN jet." + Quota(d) + " AS " + TipoBase(d));
}

// The domains of these fields' types (a field of no Jet type is plain text).
std::vector<std::string> DominiDi(const std::vector<FieldDecl>& campi) {
    std::vector<std::string> domini;
    for (const FieldDecl& f : campi)
        if (f.type.kind != Kind::Unknown) domini.push_back(StoredTypeName(f.type));
    return domini;
}

std::vector<std::string> NomiIndici(PGconn* c, const std::string& schema) {
    const Risultato r = Esegui(c,
                               "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE n.nspname = $1 AND c.relkind = 'i'",
                               {schema});
    std::vector<std::string> out;
    for (int i = 0; i < PQntuples(r.get()); ++i) out.push_back(text::FromUtf8(Valore(r, i, 0)));
    return out;
}

// "<table>_<index>" as the server keeps it.
std::string NomeIndice(std::string_view tabella, std::string_view indice) {
    return Tronca(text::ToUtf8(std::string(tabella) + "_" + std::string(indice)));
}

bool Uguali(std::string_view a, std::string_view b) { return text::EqualsNoCase(a, b); }

// The terms of an index on these fields: a text field by its Jet key. Nulls
// come first, as the layer orders them (SQLite's order), so that an ordered
// walk reads the index instead of sorting the rows.
std::string TerminiIndice(const Table& t, const std::vector<std::string>& campi) {
    std::string out;
    for (const std::string& f : campi) {
        const auto it = std::find_if(t.fields.begin(), t.fields.end(), [&](const FieldDecl& d) { return Uguali(d.name, f); });
        const bool testo = it != t.fields.end() && Testuale(it->type);
        if (!out.empty()) out += ", ";
        out += (testo ? "jet.key(" + detail::QuoteIdent(f) + ")" : detail::QuoteIdent(f)) + " NULLS FIRST";
    }
    return out;
}

// An index's expression term as the server's translation of the declared
// text, made on the declaration's own columns, so that a query of the same
// text finds the very expression in the index.
std::string TermineEspressione(const std::string& schema, const Table& t, const std::string& espressione) {
    struct Contesto : detail::ContestoPg {
        std::string schema;
        detail::TableInfo info;
        std::string Schema(std::string_view) override { return schema; }
        const detail::TableInfo* Tabella(std::string_view, std::string_view tabella) override {
            return Uguali(tabella, info.name) ? &info : nullptr;
        }
    } contesto;
    contesto.schema = schema;
    contesto.info.schema = schema;
    contesto.info.name = t.name;
    contesto.info.sqlName = detail::QuoteIdent(t.name);
    for (const FieldDecl& f : t.fields) contesto.info.columns.push_back({f.name, f.type, false, false});
    // The server's text of the expression as a query orders by it (a bare
    // expression would be read as a condition).
    const std::string sql =
        detail::TraduciPg(contesto, "SELECT * FROM [" + t.name + "] ORDER BY " + espressione, 0, {&contesto.info}, false).sql;
    const size_t da = sql.rfind(" ORDER BY "), a = sql.rfind(" NULLS FIRST");
    if (da == std::string::npos || a == std::string::npos || a < da)
        throw Error(3000, "Indice non traducibile sulla tabella " + t.name + ": " + espressione);
    return "(" + sql.substr(da + 10, a - da - 10) + ")";
}

// Brings one declared table of a schema up to its declaration (under the
// schema's lock, inside the caller's transaction).
void AssicuraTabella(PGconn* c, const std::string& schema, const Table& t, const std::vector<TabellaPg>& tabelle,
                     const std::vector<std::string>& indici) {
    const auto esistente = std::find_if(tabelle.begin(), tabelle.end(), [&](const TabellaPg& e) { return Uguali(e.nome, t.name); });
    const bool esiste = esistente != tabelle.end();
    const std::string nome = esiste ? esistente->nome : t.name;  // names are exact on the server
    const std::string qualificato = Quota(schema) + "." + detail::QuoteIdent(nome);
    const auto diChiave = [&](std::string_view f) {
        return std::any_of(t.key.fields.begin(), t.key.fields.end(), [&](const std::string& k) { return Uguali(k, f); });
    };
    const bool contatoreRiga = t.key.fields.size() == 1 && std::any_of(t.fields.begin(), t.fields.end(), [&](const FieldDecl& f) {
                                   return f.type.kind == Kind::Counter && Uguali(f.name, t.key.fields[0]);
                               });
    const std::string nomeChiave = NomeIndice(nome, kMarcaChiave);
    const std::string indiceChiave = Quota(schema) + "." + Quota(nomeChiave);
    const auto creaChiave = [&]() {
        Esegui(c, "CREATE UNIQUE INDEX " + Quota(nomeChiave) + " ON " + qualificato + " (" + TerminiIndice(t, t.key.fields) + ")");
        Esegui(c, "COMMENT ON INDEX " + indiceChiave + " IS 'PrimaryKey'");
    };
    std::string riga = contatoreRiga ? t.key.fields[0] : std::string("_rowid");

    if (!esiste) {
        std::string crea = "CREATE TABLE " + qualificato + " (";
        if (!contatoreRiga) crea += "\"_rowid\" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
        for (size_t i = 0; i < t.fields.size(); ++i) {
            const FieldDecl& f = t.fields[i];
            if (i || !contatoreRiga) crea += ", ";
            if (contatoreRiga && diChiave(f.name))
                crea += detail::QuoteIdent(f.name) + " bigint GENERATED BY DEFAULT AS IDENTITY CONSTRAINT " + Quota(nomeChiave) +
                        " PRIMARY KEY";
            else
                crea += detail::QuoteIdent(f.name) + " " + NomeTipo(f.type) + (diChiave(f.name) ? " NOT NULL" : "");
        }
        Esegui(c, crea + ")");
        if (contatoreRiga) Esegui(c, "COMMENT ON INDEX " + indiceChiave + " IS 'PrimaryKey'");
        else if (!t.key.fields.empty()) creaChiave();
    } else {
        riga = esistente->riga;
        for (const FieldDecl& f : t.fields) {
            const bool presente = std::any_of(esistente->colonne.begin(), esistente->colonne.end(),
                                              [&](const ColonnaPg& k) { return Uguali(k.nome, f.name); });
            if (!presente) Esegui(c, "ALTER TABLE " + qualificato + " ADD COLUMN " + detail::QuoteIdent(f.name) + " " + NomeTipo(f.type));
        }
        // A table stored under a key that its declaration has since widened
        // gets the declared key, its rows kept (a blank in a new key field
        // where it held none). Only a widening: every stored key field is
        // still in the key and every stored column is declared, so nothing
        // is lost; the same rule as the SQLite files, done in place.
        const std::vector<std::string>& chiave = esistente->chiave;
        const bool diversa = !std::equal(chiave.begin(), chiave.end(), t.key.fields.begin(), t.key.fields.end(),
                                         [](const std::string& a, const std::string& b) { return Uguali(a, b); });
        const bool allargata = std::all_of(chiave.begin(), chiave.end(), [&](const std::string& k) { return diChiave(k); });
        const bool dichiarate = std::all_of(esistente->colonne.begin(), esistente->colonne.end(), [&](const ColonnaPg& k) {
            return std::any_of(t.fields.begin(), t.fields.end(), [&](const FieldDecl& f) { return Uguali(f.name, k.nome); });
        });
        if (!contatoreRiga && diversa && allargata && dichiarate && !t.key.fields.empty()) {
            for (const FieldDecl& f : t.fields) {
                if (!diChiave(f.name)) continue;
                const std::string campo = detail::QuoteIdent(f.name);
                Esegui(c, "UPDATE " + qualificato + " SET " + campo + " = " + (Testuale(f.type) ? "''" : "0") + " WHERE " + campo +
                              " IS NULL");
                Esegui(c, "ALTER TABLE " + qualificato + " ALTER COLUMN " + campo + " SET NOT NULL");
            }
            Esegui(c, "DROP INDEX IF EXISTS " + indiceChiave);
            creaChiave();
        }
    }

    for (const Index& ix : t.indexes) {
        const std::string nomeIndice = NomeIndice(nome, ix.name);
        if (esiste && std::any_of(indici.begin(), indici.end(), [&](const std::string& n) { return Uguali(n, text::FromUtf8(nomeIndice)); }))
            continue;
        std::string termini = TerminiIndice(t, ix.fields);
        if (!ix.espressione.empty()) termini += ", " + TermineEspressione(schema, t, ix.espressione) + " NULLS FIRST";
        if (!ix.unique && !riga.empty()) termini += ", " + detail::QuoteIdent(riga);
        Esegui(c, std::string(ix.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + Quota(nomeIndice) + " ON " + qualificato +
                      " (" + termini + ")");
    }
}

}  // namespace

uint32_t Fnv32(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

uint64_t Fnv64(std::string_view s) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char ch : s) h = (h ^ ch) * 1099511628211ull;
    return h;
}

std::string NomeSchema(std::string_view prefisso, std::string_view nomeFile) {
    const auto parti = Parti(nomeFile);
    const auto rifiuta = [&]() {
        throw Error(3044, "Il nome " + std::string(nomeFile) +
                              " non è valido per un archivio: deve essere il nome di un file della cartella dei dati "
                              "o di una sua sottocartella" +
                              (nomeFile.find(kSeparatore) != std::string_view::npos
                                   ? std::string(", senza il carattere '") + kSeparatore + "'."
                                   : std::string(".")));
    };
    if (!parti || parti->empty()) rifiuta();
    const std::string nome = (prefisso.empty() ? std::string() : std::string(prefisso) + kSeparatore) +
                             text::ToUtf8(CartellaPiegata(*parti, parti->size()));
    if (Riservato(nome)) rifiuta();
    if (nome.size() <= kLunghezzaNomi) return nome;
    size_t taglio = 54;
    while (taglio > 0 && (static_cast<unsigned char>(nome[taglio]) & 0xC0) == 0x80) --taglio;
    char codice[16];
    std::snprintf(codice, sizeof codice, "_%08x", static_cast<unsigned>(Fnv32(nome)));
    return nome.substr(0, taglio) + codice;
}

bool Testuale(FieldType t) { return t.kind == Kind::Text || t.kind == Kind::Memo || t.kind == Kind::Date; }

long long ChiaveCatalogo() { return static_cast<long long>(Fnv64("riviziv catalogo jet")); }

long long ChiaveSchema(std::string_view schema) {
    return static_cast<long long>(Fnv64("riviziv schema " + std::string(schema)));
}

void PreparaCatalogo(PGconn* c) {
    {
        const Risultato r = Esegui(c,
                                   "SELECT to_regclass('jet.files') IS NOT NULL, "
                                   " (SELECT count(*) FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace "
                                   "  WHERE n.nspname = 'jet' AND t.typname = ANY($1::text[]))",
                                   {Vettore(DominiFissi())});
        if (Vero(r, 0, 0) && std::atoi(PQgetvalue(r.get(), 0, 1)) == static_cast<int>(DominiFissi().size())) return;
    }
    Transazione tx(c);
    Blocca(c, ChiaveCatalogo());
    Esegui(c, "CREATE SCHEMA IF NOT EXISTS jet");
    Esegui(c, "CREATE TABLE IF NOT EXISTS jet.files (schema text PRIMARY KEY, name text NOT NULL, stamp integer NOT NULL DEFAULT 0)");
    AssicuraDomini(c, DominiFissi());
    tx.Conferma();
}

void AssicuraTabellaCatalogo(PGconn* c, std::string_view tabella, std::string_view crea) {
    if (Vero(Esegui(c, "SELECT to_regclass($1) IS NOT NULL", {std::string(tabella)}), 0, 0)) return;
    Transazione tx(c);
    Blocca(c, ChiaveCatalogo());
    Esegui(c, std::string(crea));
    tx.Conferma();
}

void AnnotaCopia(PGconn* c, std::string_view prefisso, std::string_view copia) {
    AssicuraTabellaCatalogo(c, "jet.copie", "CREATE TABLE IF NOT EXISTS jet.copie (prefisso text PRIMARY KEY, copia text NOT NULL)");
    Esegui(c, "INSERT INTO jet.copie (prefisso, copia) VALUES ($1, $2) ON CONFLICT (prefisso) DO UPDATE SET copia = excluded.copia",
           {std::string(prefisso), std::string(copia)});
}

bool CopiaAnnotata(PGconn* c, std::string_view prefisso, std::string_view copia) {
    if (!Vero(Esegui(c, "SELECT to_regclass('jet.copie') IS NOT NULL"), 0, 0)) return false;
    return PQntuples(Esegui(c, "SELECT 1 FROM jet.copie WHERE prefisso = $1 AND copia = $2",
                            {std::string(prefisso), std::string(copia)})
                         .get()) > 0;
}

bool PrefissoConFile(PGconn* c, std::string_view prefisso) {
    const Risultato tabelle = Esegui(c, "SELECT to_regclass('jet.files') IS NOT NULL, to_regclass('jet.copie') IS NOT NULL");
    if (Vero(tabelle, 0, 1) &&
        PQntuples(Esegui(c, "SELECT 1 FROM jet.copie WHERE prefisso = $1", {std::string(prefisso)}).get()) > 0)
        return true;
    if (!Vero(tabelle, 0, 0)) return false;
    const Risultato r = Esegui(c, "SELECT schema, name FROM jet.files WHERE starts_with(schema, $1)", {std::string(prefisso)});
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        // A longer prefix's files start with this prefix too.
        try {
            if (NomeSchema(prefisso, text::FromUtf8(Valore(r, i, 1))) == Valore(r, i, 0)) return true;
        } catch (const Error&) {
        }
    }
    return false;
}

bool EsisteFile(PGconn* c, std::string_view prefisso, std::string_view nomeFile) {
    const Risultato r = Esegui(c, "SELECT 1 FROM jet.files WHERE schema = $1", {NomeSchema(prefisso, nomeFile)});
    return PQntuples(r.get()) > 0;
}

std::vector<FileRegistrato> FileDelPrefisso(PGconn* c, std::string_view prefisso) {
    const Risultato r = Esegui(c, "SELECT schema, name FROM jet.files WHERE starts_with(schema, $1)", {std::string(prefisso)});
    std::vector<FileRegistrato> file;
    file.reserve(static_cast<size_t>(PQntuples(r.get())));
    for (int i = 0; i < PQntuples(r.get()); ++i) file.push_back({Valore(r, i, 0), Valore(r, i, 1)});
    return file;
}

std::vector<std::string> ElencoFile(PGconn* c, std::string_view prefisso, std::string_view pattern) {
    return ElencoFile(FileDelPrefisso(c, prefisso), prefisso, pattern);
}

std::vector<std::string> ElencoFile(const std::vector<FileRegistrato>& file, std::string_view prefisso,
                                    std::string_view pattern) {
    const size_t taglio = pattern.find_last_of("\\/");
    const std::string_view modello = taglio == std::string_view::npos ? pattern : pattern.substr(taglio + 1);
    std::string cartella;
    if (taglio != std::string_view::npos) {
        const auto parti = Parti(pattern.substr(0, taglio));
        if (!parti || taglio == 0) return {};  // no file of ours lies outside the data folder
        cartella = CartellaPiegata(*parti, parti->size());
    }
    std::vector<std::string> nomi;
    for (const FileRegistrato& f : file) {
        const std::string nome = text::FromUtf8(f.nome);
        // A longer prefix's files start with this prefix too: only the names
        // that give back the very schema under this prefix are ours.
        try {
            if (NomeSchema(prefisso, nome) != f.schema) continue;
        } catch (const Error&) {
            continue;
        }
        const auto parti = Parti(nome);
        if (!parti || parti->empty() || CartellaPiegata(*parti, parti->size() - 1) != cartella) continue;
        if (text::MatchesPattern(parti->back(), modello)) nomi.push_back(parti->back());
    }
    std::sort(nomi.begin(), nomi.end(), [](const std::string& a, const std::string& b) {
        const int k = text::CompareNoCase(a, b);
        return k != 0 ? k < 0 : a < b;
    });
    return nomi;
}

void AssicuraFile(PGconn* c, std::string_view prefisso, std::string_view nomeFile) {
    const std::string schema = NomeSchema(prefisso, nomeFile);
    const std::string conflitti = DeclarationConflicts(nomeFile);
    if (!conflitti.empty())
        throw Error(3000, "Dichiarazioni in conflitto per il file " + std::string(nomeFile) + ": " + conflitti);
    const std::vector<const Table*> dichiarate = DeclaredTables(nomeFile);
    const int timbro = dichiarate.empty() ? 0 : detail::DeclarationStamp(nomeFile);
    const auto letto = [&]() -> std::optional<int> {
        const Risultato r = Esegui(c, "SELECT stamp FROM jet.files WHERE schema = $1", {schema});
        if (PQntuples(r.get()) == 0) return std::nullopt;
        return std::atoi(PQgetvalue(r.get(), 0, 0));
    };
    // A file brought up to these very declarations says so in one read.
    const std::optional<int> prima = letto();
    if (prima && (dichiarate.empty() || *prima == timbro)) return;
    if (!prima && dichiarate.empty()) throw Error(3024, "File " + std::string(nomeFile) + " non trovato.");

    Transazione tx(c);
    Blocca(c, ChiaveSchema(schema));
    const std::optional<int> ora = letto();  // again under the lock: another session may have been first
    if (ora && *ora == timbro) {
        tx.Conferma();
        return;
    }
    if (!SchemaPresente(c, schema)) Esegui(c, "CREATE SCHEMA " + Quota(schema));
    if (!ora) Esegui(c, "INSERT INTO jet.files (schema, name) VALUES ($1, $2)", {schema, text::ToUtf8(nomeFile)});
    std::vector<std::string> domini;
    for (const Table* t : dichiarate)
        for (const std::string& d : DominiDi(t->fields)) domini.push_back(d);
    AssicuraDomini(c, domini);
    const std::vector<TabellaPg> tabelle = Tabelle(c, schema);
    const std::vector<std::string> indici = NomiIndici(c, schema);
    for (const Table* t : dichiarate) AssicuraTabella(c, schema, *t, tabelle, indici);
    Esegui(c, "UPDATE jet.files SET stamp = $2 WHERE schema = $1", {schema, std::to_string(timbro)});
    tx.Conferma();
}

void CreaTabella(PGconn* c, std::string_view schema, const Table& t) {
    const std::string nome(schema);
    Transazione tx(c);
    Blocca(c, ChiaveSchema(nome));
    AssicuraDomini(c, DominiDi(t.fields));
    AssicuraTabella(c, nome, t, {}, {});
    tx.Conferma();
}

void AggiungiCampo(PGconn* c, std::string_view schema, std::string_view tabella, const FieldDecl& campo) {
    const std::string nome(schema);
    Transazione tx(c);
    Blocca(c, ChiaveSchema(nome));
    AssicuraDomini(c, DominiDi({campo}));
    Esegui(c, "ALTER TABLE " + Quota(nome) + "." + detail::QuoteIdent(tabella) + " ADD COLUMN " + detail::QuoteIdent(campo.name) +
                  " " + NomeTipo(campo.type));
    tx.Conferma();
}

void Analizza(PGconn* c, std::string_view schema) {
    const Risultato r = Esegui(
        c, "SELECT string_agg(format('%I.%I', schemaname, tablename), ', ') FROM pg_tables WHERE schemaname = $1",
        {std::string(schema)});
    if (Nullo(r, 0, 0)) return;
    Esegui(c, "ANALYZE " + Valore(r, 0, 0));
}

std::vector<TabellaPg> Tabelle(PGconn* c, std::string_view schema) {
    // The position of a column in the declared key: a plain column of the
    // marked index, or a text column entering it as its Jet key (printed
    // with or without the schema, and with a cast from a text domain).
    const Risultato r = Esegui(
        c,
        "WITH t AS MATERIALIZED (SELECT c.oid, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "  WHERE n.nspname = $1 AND c.relkind IN ('r', 'p')), "
        "k AS MATERIALIZED (SELECT i.indrelid, k.n, i.indkey[k.n - 1] AS attnum, "
        "  CASE WHEN i.indkey[k.n - 1] = 0 THEN pg_get_indexdef(i.indexrelid, k.n, true) END AS expr "
        "  FROM t JOIN pg_index i ON i.indrelid = t.oid "
        "  JOIN pg_description d ON d.objoid = i.indexrelid AND d.classoid = 'pg_class'::regclass "
        "   AND d.objsubid = 0 AND d.description = 'PrimaryKey' "
        "  CROSS JOIN LATERAL generate_series(1, i.indnkeyatts) AS k(n)) "
        "SELECT t.oid, t.relname, a.attname, ty.typname, a.attnotnull, a.attnum, a.attidentity <> '', "
        " (SELECT min(k.n) FROM k WHERE k.indrelid = t.oid AND (k.attnum = a.attnum OR k.expr IN ("
        "   'jet.key(' || quote_ident(a.attname) || ')', 'jet.key(' || quote_ident(a.attname) || '::text)', "
        "   'key(' || quote_ident(a.attname) || ')', 'key(' || quote_ident(a.attname) || '::text)'))) "
        "FROM t JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "JOIN pg_type ty ON ty.oid = a.atttypid "
        "ORDER BY t.oid, a.attnum",
        {std::string(schema)});
    std::vector<TabellaPg> out;
    std::vector<std::vector<std::pair<int, std::string>>> chiavi;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const unsigned oid = static_cast<unsigned>(std::strtoul(PQgetvalue(r.get(), i, 0), nullptr, 10));
        if (out.empty() || out.back().oid != oid) {
            out.push_back(TabellaPg{text::FromUtf8(Valore(r, i, 1)), oid, "", {}, {}});
            chiavi.emplace_back();
        }
        TabellaPg& t = out.back();
        const std::string nome = text::FromUtf8(Valore(r, i, 2));
        const bool identita = Vero(r, i, 6);
        if (nome == "_rowid") {
            t.riga = nome;
            continue;
        }
        ColonnaPg k;
        k.nome = nome;
        // An identity column is plain bigint (the server allows no domain
        // there): the Counter that is its table's whole key.
        k.tipo = identita ? Counter : TypeFromStoredName(Valore(r, i, 3));
        k.notNull = Vero(r, i, 4);
        k.attnum = std::atoi(PQgetvalue(r.get(), i, 5));
        if (identita && t.riga.empty()) t.riga = nome;
        if (!Nullo(r, i, 7)) {
            k.chiave = true;
            chiavi.back().emplace_back(std::atoi(PQgetvalue(r.get(), i, 7)), nome);
        }
        t.colonne.push_back(std::move(k));
    }
    for (size_t i = 0; i < out.size(); ++i) {
        std::sort(chiavi[i].begin(), chiavi[i].end());
        for (auto& [posizione, nome] : chiavi[i]) out[i].chiave.push_back(nome);
    }
    return out;
}

std::vector<std::string> NomiTabelle(PGconn* c, std::string_view schema) {
    const Risultato r = Esegui(c,
                               "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE n.nspname = $1 AND c.relkind IN ('r', 'p') ORDER BY c.oid",
                               {std::string(schema)});
    std::vector<std::string> out;
    for (int i = 0; i < PQntuples(r.get()); ++i) out.push_back(text::FromUtf8(Valore(r, i, 0)));
    return out;
}

void CancellaFile(PGconn* c, std::string_view prefisso, std::string_view nomeFile) {
    const std::string schema = NomeSchema(prefisso, nomeFile);
    Transazione tx(c);
    Blocca(c, ChiaveSchema(schema));
    Esegui(c, "DROP SCHEMA IF EXISTS " + Quota(schema) + " CASCADE");
    Esegui(c, "DELETE FROM jet.files WHERE schema = $1", {schema});
    tx.Conferma();
}

}  // namespace db::pg
