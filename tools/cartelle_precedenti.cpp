/*
 * Turns the stored layouts kept under CARTELLE_PRECEDENTI back into working folders, on SQLite
 * files or on a PostgreSQL server. A name from Formati goes through Cartella to become the path
 * that Creata and Carica read. Carica runs each SQL dump into a SQLite file and copies the other
 * entries beside them. SulServerComeAllora starts from SQLite files already rebuilt, so Carica
 * must have filled that folder first. Failures of SQLite or of the server surface as
 * std::runtime_error.
 */
#include "tools/cartelle_precedenti.h"

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "platform/db/db.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/sqlite_backend.h"
#include "platform/text/text.h"
#include "tools/copia_archivi_lati.h"

namespace cartelle_precedenti {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Dump = ".sql";

std::string Leggi(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `v` only borrows the characters of `valori`, which must outlive the call. Values travel as text
// parameters ($1, $2), while schema names have to be quoted into `sql` by the caller.
void Esegui(PGconn* c, const std::string& sql, const std::vector<std::string>& valori = {}) {
    std::vector<const char*> v;
    for (const std::string& s : valori) v.push_back(s.c_str());
    PGresult* r = PQexecParams(c, sql.c_str(), static_cast<int>(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
    const ExecStatusType s = PQresultStatus(r);
    // Copied before PQclear, which frees the text with the result.
    const std::string errore = PQresultErrorMessage(r);
    PQclear(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) throw std::runtime_error(sql + ": " + errore);
}

}  // namespace

std::vector<std::string> Formati() {
    std::vector<std::string> out;
    for (const auto& d : fs::directory_iterator(CARTELLE_PRECEDENTI))
        if (d.is_directory()) out.push_back(d.path().filename().string());
    // directory_iterator promises no order, so the sort keeps the list the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

fs::path Cartella(const std::string& formato) { return fs::path(CARTELLE_PRECEDENTI) / formato; }

files::DateTime Creata(const fs::path& cartella) {
    std::istringstream in(Leggi(cartella / Dati));
    std::string riga;
    files::DateTime t;
    while (std::getline(in, riga)) {
        // Twenty characters are the prefix (7), the day (8), a space and the time (4):
        // "creata=20240131 0930" has its year at 7, month at 11, day at 13, hour at 16 and minute
        // at 18. Shorter lines are passed over, and a later matching line replaces an earlier one.
        if (!riga.starts_with("creata=") || riga.size() < 20) continue;
        t.year = std::stoi(riga.substr(7, 4));
        t.month = std::stoi(riga.substr(11, 2));
        t.day = std::stoi(riga.substr(13, 2));
        t.hour = std::stoi(riga.substr(16, 2));
        t.minute = std::stoi(riga.substr(18, 2));
    }
    return t;
}

void Carica(const fs::path& da, const fs::path& basi, const fs::path& altri) {
    for (const auto& f : fs::directory_iterator(da)) {
        const std::string nome = f.path().filename().string();
        if (nome == Dati) continue;
        if (!nome.ends_with(Dump)) {
            fs::copy(f.path(), altri / nome, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
            continue;
        }
        sqlite3* d = nullptr;
        // Only the last suffix goes: "Camere_Prenotazione.mdb.sql" becomes
        // "Camere_Prenotazione.mdb".
        const fs::path file = basi / nome.substr(0, nome.size() - Dump.size());
        if (sqlite3_open(file.c_str(), &d) != SQLITE_OK) {
            // SQLite usually hands back a handle even when the open fails, and it still has to be
            // closed.
            sqlite3_close(d);
            throw std::runtime_error("cannot open " + file.string());
        }
        db::detail::RegisterFunctions(d);  // the collation of its text columns
        char* errore = nullptr;
        const int rc = sqlite3_exec(d, Leggi(f.path()).c_str(), nullptr, nullptr, &errore);
        const std::string detto = errore ? errore : "";
        sqlite3_free(errore);
        sqlite3_close(d);
        if (rc != SQLITE_OK) throw std::runtime_error(nome + ": " + detto);
    }
}

void SulServerComeAllora(PGconn* c, const std::string& prefisso, const fs::path& vecchia) {
    copia_archivi::CartellaSqlite da(vecchia);
    copia_archivi::ServerArchivi a(c, prefisso);
    for (const std::string& f : da.File()) {
        const std::string schema = db::pg::NomeSchema(prefisso, f);
        Esegui(c, "CREATE SCHEMA \"" + schema + "\"");
        Esegui(c, "INSERT INTO jet.files (schema, name, stamp) VALUES ($1, $2, 0)", {schema, text::ToUtf8(f)});
        for (const copia_archivi::Tabella& t : da.Tabelle(f)) {
            // Declared from the columns and key read out of the old SQLite file, not from the
            // program's current declarations.
            db::Table d{f, t.nome, {}, {}, {}};
            for (const copia_archivi::Colonna& k : t.colonne) d.fields.push_back(db::FieldDecl{k.nome, k.tipo});
            d.key.fields = t.chiave;
            db::pg::CreaTabella(c, schema, d);
        }
        for (const copia_archivi::Tabella& t : da.Tabelle(f)) {
            // The table is looked up again on the server, so the writer works from the columns as
            // they were made there.
            const auto fatte = a.Tabelle(f);
            const copia_archivi::Tabella* dove = copia_archivi::TrovaTabella(fatte, t.nome);
            if (!dove) throw std::runtime_error("table " + t.nome + " of " + f + " not made on the server");
            std::vector<std::string> colonne;
            for (const copia_archivi::Colonna& k : t.colonne) colonne.push_back(k.nome);
            auto scrittore = a.Scrivi(f, *dove, colonne);
            auto lettore = da.Leggi(f, t);
            copia_archivi::Riga r;
            while (lettore->Prossima(r)) scrittore->Aggiungi(r);
            scrittore->Fine();
        }
    }
}

}  // namespace cartelle_precedenti
