// The scratch copies of the front-desk figures (see banco_front_desk_copie.h).
#include "bench/banco_front_desk_copie.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/cartella_prova.h"
#include "platform/db/db.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/pg_errori.h"
#include "platform/db/server.h"
#include "platform/text/text.h"
#include "tools/copia_archivi_comandi.h"

namespace fs = std::filesystem;

namespace banco_copie {

namespace {

fs::path CartellaDati(int dimensione) { return cartella_prova::Percorso(dimensione, Seme); }

// The server's side of the scratch copies: each size's SQLite folder copied
// once to a model prefix by copia-archivi (row by row through this process,
// then compared with the folder), and every scratch copy made from the model
// on the server itself, table by table. Every prefix of the run is dropped
// at its end, and only by the process that made it.
class ArchiviServer {
public:
    explicit ArchiviServer(std::string connessione)
        : connessione_(std::move(connessione)), base_("banco" + std::to_string(getpid()) + "_"), padre_(getpid()) {
        const char* chiavi[] = {"dbname", "client_encoding", "application_name", "options", nullptr};
        // The search path is the one copia-archivi works with, so that the
        // index definitions the copies read back name the library as it does.
        const char* valori[] = {connessione_.c_str(), "UTF8", "banco_front_desk",
                                "-c lock_timeout=30s -c search_path=jet", nullptr};
        c_ = PQconnectdbParams(chiavi, valori, 1);
        if (!c_ || PQstatus(c_) != CONNECTION_OK)
            throw std::runtime_error("BANCO_SERVER: " + (c_ ? text::FromUtf8(PQerrorMessage(c_)) : "memoria esaurita"));
        PQsetNoticeProcessor(c_, [](void*, const char*) {}, nullptr);
    }
    ~ArchiviServer() {
        if (getpid() == padre_) {
            for (const std::string& p : std::set<std::string>(prefissi_)) Elimina(p);
        }
        PQfinish(c_);
    }
    ArchiviServer(const ArchiviServer&) = delete;
    ArchiviServer& operator=(const ArchiviServer&) = delete;

    const std::string& Connessione() const { return connessione_; }

    // A prefix of its own holding a copy of every file of the folder of that size.
    std::string NuovaCopia(int dimensione) {
        const std::string modello = Modello(dimensione);
        const std::string prefisso = base_ + std::to_string(++copie_) + "_";
        prefissi_.insert(prefisso);
        std::vector<std::string> copiati;
        Esegui("BEGIN");
        try {
            for (const auto& [schema, nome] : File(modello)) {
                db::pg::CopiaFile(c_, modello, nome, prefisso, nome);
                copiati.push_back(db::pg::NomeSchema(prefisso, nome));
            }
            Esegui("COMMIT");
        } catch (...) {
            PQclear(PQexec(c_, "ROLLBACK"));
            throw;
        }
        // A server in use has its statistics (autovacuum gathers them within a
        // minute of a bulk load); tables just filled have none, and the
        // planner would guess until then.
        for (const std::string& schema : copiati) db::pg::Analizza(c_, schema);
        return prefisso;
    }

    // Drops every file of the prefix; a failure is told and passed over.
    void Elimina(const std::string& prefisso) {
        try {
            Esegui("BEGIN");
            for (const auto& f : File(prefisso)) db::pg::CancellaFile(c_, prefisso, f.second);
            Esegui("COMMIT");
            prefissi_.erase(prefisso);
        } catch (const std::exception& e) {
            PQclear(PQexec(c_, "ROLLBACK"));
            std::fprintf(stderr, "prefisso %s non eliminato dal server: %s\n", prefisso.c_str(),
                         text::ToUtf8(e.what()).c_str());
        }
    }

private:
    using Risultato = db::pg::Risultato;

    Risultato Esegui(const std::string& sql, const db::pg::Parametri& valori = {}) { return db::pg::Esegui(c_, sql, valori); }

    // The files of exactly this prefix (a longer prefix's files start with
    // it too): schema (UTF-8) and the file's name (1252).
    std::vector<std::pair<std::string, std::string>> File(const std::string& prefisso) {
        const Risultato r = Esegui("SELECT schema, name FROM jet.files WHERE starts_with(schema, $1) ORDER BY schema",
                                   {prefisso});
        std::vector<std::pair<std::string, std::string>> out;
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            const std::string schema = PQgetvalue(r.get(), i, 0), nome = text::FromUtf8(PQgetvalue(r.get(), i, 1));
            if (db::pg::NomeSchema(prefisso, nome) == schema) out.emplace_back(schema, nome);
        }
        return out;
    }

    std::string Modello(int dimensione) {
        auto [it, nuovo] = modelli_.try_emplace(dimensione, base_ + "m" + std::to_string(dimensione) + "_");
        if (!nuovo) return it->second;
        prefissi_.insert(it->second);
        std::fprintf(stderr, "Copio %s sul server...\n", CartellaDati(dimensione).c_str());
        std::ostringstream out, err;
        const int esito = copia_archivi::Esegui({"verso-server", CartellaDati(dimensione).string(), "--server",
                                                 connessione_, "--prefisso", it->second},
                                                out, err);
        if (esito != 0) {
            modelli_.erase(it);
            throw std::runtime_error("copia-archivi: " + err.str());
        }
        return it->second;
    }

    std::string connessione_, base_;
    pid_t padre_;
    PGconn* c_ = nullptr;
    std::map<int, std::string> modelli_;
    std::set<std::string> prefissi_;
    int copie_ = 0;
};

std::unique_ptr<ArchiviServer> server;
std::map<fs::path, std::string> prefissiCopie;  // scratch folder -> its prefix on the server

}  // namespace

const char* Server() {
    const char* s = std::getenv("BANCO_SERVER");
    return s && *s ? s : nullptr;
}

void ApriServer(const char* connessione) { server = std::make_unique<ArchiviServer>(connessione); }
void ChiudiServer() { server.reset(); }
bool SuServer() { return server != nullptr; }

// A scratch copy of the folder of that size. On the server, a folder of the
// folder's text files (the data folder keeps them) naming a prefix of its
// own whose files are a copy of the folder's databases.
fs::path CopiaDiLavoro(int dimensione) {
    std::string modello = (fs::temp_directory_path() / "banco-front-desk-XXXXXX").string();
    if (!mkdtemp(modello.data())) throw std::runtime_error("mkdtemp");
    if (!server) {
        fs::copy(CartellaDati(dimensione), modello, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return modello;
    }
    for (const auto& voce : fs::directory_iterator(CartellaDati(dimensione))) {
        std::string nome = voce.path().filename().string();
        for (char& ch : nome) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const bool archivio = nome.ends_with(".mdb") || nome.ends_with(".mdb-wal") || nome.ends_with(".mdb-shm") ||
                              nome.ends_with(".mdb-journal");
        if (!archivio) fs::copy(voce.path(), modello / voce.path().filename(), fs::copy_options::recursive);
    }
    const std::string prefisso = server->NuovaCopia(dimensione);
    prefissiCopie[modello] = prefisso;
    std::ofstream(fs::path(modello) / db::kFileServer, std::ios::binary)
        << server->Connessione() << "\r\n" << prefisso << "\r\n";
    return modello;
}

void EliminaCopia(const fs::path& cartella) {
    std::error_code ec;
    fs::remove_all(cartella, ec);
    const auto p = prefissiCopie.find(cartella);
    if (p == prefissiCopie.end()) return;
    if (server) server->Elimina(p->second);
    prefissiCopie.erase(p);
}

}  // namespace banco_copie
