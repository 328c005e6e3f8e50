// The server backend: each logical file is a schema of the server's
// database, every connection of the process works through the one session.
#include "platform/db/pg_backend_interno.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/db/db.h"
#include "platform/db/pg_attesa.h"
#include "platform/db/pg_blocchi.h"
#include "platform/db/pg_errori.h"
#include "platform/db/pg_libreria.h"
#include "platform/files/files.h"

namespace db::detail::pgb {

// Reads the folder's files once per action and keeps them under the action's number. Null outside
// an action: callers then ask the server themselves. The pointer is to a member that the next read
// overwrites. With action 7 reading, then a dialog's action 8, the return to 7 finds 8 kept and
// reads again.
const std::vector<pg::FileRegistrato>* PgBackend::FileDellAzione() {
    const long long azione = pg::AzioneCorrente();
    if (azione == 0) return nullptr;
    if (elencoAzione_ != azione) {
        // The number is set after the read: a read that throws leaves the old number, and the next
        // call tries again.
        elenco_ = pg::FileDelPrefisso(Conn(), impostazione_.prefisso);
        elencoAzione_ = azione;
    }
    return &elenco_;
}

// Only a file found is remembered, through Conosci; one not found is looked for again at the next
// call, in the action's list or on the server.
bool PgBackend::Exists(std::string_view fileName) {
    std::string schema = pg::NomeSchema(impostazione_.prefisso, fileName);
    if (esistenti_.count(schema)) return true;
    if (const auto* elenco = FileDellAzione()) {
        if (std::none_of(elenco->begin(), elenco->end(), [&](const pg::FileRegistrato& f) { return f.schema == schema; }))
            return false;
    } else if (!pg::EsisteFile(Conn(), impostazione_.prefisso, fileName)) {
        return false;
    }
    Conosci(std::move(schema));
    return true;
}

std::vector<std::string> PgBackend::List(std::string_view pattern) {
    if (const auto* elenco = FileDellAzione()) return pg::ElencoFile(*elenco, impostazione_.prefisso, pattern);
    return pg::ElencoFile(Conn(), impostazione_.prefisso, pattern);
}

void PgBackend::Copy(std::string_view from, std::string_view to) {
    PGconn* c = Conn();
    const std::string dest = pg::NomeSchema(impostazione_.prefisso, to);
    if (dest == pg::NomeSchema(impostazione_.prefisso, from)) return;
    // Forgotten before the server is asked, so that a copy that fails halfway leaves no stale
    // answer about the destination.
    esistenti_.erase(dest);
    ForgetFile(dest);
    DimenticaFileDellAzione();
    pg::CopiaFile(c, impostazione_.prefisso, from, to);
    // A copy rolled back takes the file back, as one made by opening it.
    if (S().InTransazione()) provvisori_.emplace_back(dest, S().Livello());
}

void PgBackend::Delete(std::string_view fileName) {
    PGconn* c = Conn();
    const std::string schema = pg::NomeSchema(impostazione_.prefisso, fileName);
    esistenti_.erase(schema);
    ForgetFile(schema);
    DimenticaFileDellAzione();
    pg::CancellaFile(c, impostazione_.prefisso, fileName);
}

bool PgBackend::BeginFolder() {
    S().Begin();
    // The change's work, held until the server ends it (commit, rollback, or a
    // process that died): the next holder of the booking lock waits for it.
    try {
        idCartella_ = S().AdvisoryXactLockConId(pg::ChiaveLavoro(Prefisso(), "RIViziv.lck"));
    } catch (...) {
        // No transaction id may outlast a failed start: CommitFolder would ask the server about
        // it.
        idCartella_.clear();
        Annulla();
        throw;
    }
    return true;
}

// A commit whose answer was lost may still have been done. When the error is the server's and the
// transaction's id is known, the server is asked what became of it, and only a commit it confirms
// counts as success.
void PgBackend::CommitFolder() {
    const std::string id = std::move(idCartella_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    idCartella_.clear();
    try {
        Conferma();
    } catch (const Error& e) {
        if (e.Number() != pg::kErroreServer || id.empty()) throw;
        const std::string esito = EsitoTransazione(id);
        if (esito == "committed") {
            pg::ScritturaConfermata();
            return;
        }
        // The change was not stored, or the server has no state for it: the commit's own error
        // stands.
        if (esito == "aborted" || esito.empty()) throw;
        throw Error(kEsitoIgnoto, e.Description() +
                                      "\r\nNon è stato possibile sapere dal server se la modifica è stata "
                                      "registrata: controllare i dati prima di ripeterla.");
    }
}

// Asks every tenth of a second until the state is final: "committed", "aborted" or empty. Any
// other state is asked again; "?" means not known. The 40 seconds are checked between tries, so
// the last one may end later.
std::string PgBackend::EsitoTransazione(const std::string& id) {
    const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (std::chrono::steady_clock::now() < fine) {
        std::string esito;
        try {
            esito = S().StatoTransazione(id);
        } catch (const Error&) {
            // A server that stopped answering within the action is not
            // asked again: what became of the transaction is not known.
            if (pg::PersoNellAzione(impostazione_.connessione)) return "?";
            esito = "?";  // the server is not reachable yet
        }
        if (esito == "committed" || esito == "aborted" || esito.empty()) return esito;
        ::usleep(100000);
    }
    return "?";
}

PGconn* PgBackend::Conn() {
    PGconn* c = S().Connessione();
    if (!copiati_) {
        pg::VerificaUsoLibreria(c);
        VerificaCopiati(c);
        // Set only once both checks passed: if either throws, the next call repeats them.
        copiati_ = true;
    }
    // Held by the session while it lives: the copy tool counts the
    // workstations of the folder by it.
    S().TieniPresenza(pg::kClassePresenza, pg::ChiavePresenza(impostazione_.prefisso));
    // Done again for a different connection, and after Persi cleared the pointer because the
    // outermost transaction was lost.
    if (!pronto_ || pronto_ != c) {
        pg::InstallaLibreria(c);
        pg::PreparaCatalogo(c);
        pronto_ = c;
    }
    return c;
}

void PgBackend::Assicura(std::string_view fileName) {
    PGconn* c = Conn();
    std::string schema = pg::NomeSchema(impostazione_.prefisso, fileName);
    // A file this process makes is in the folder's list from now on.
    if (!esistenti_.count(schema)) DimenticaFileDellAzione();
    pg::AssicuraFile(c, impostazione_.prefisso, fileName);
    if (S().InTransazione()) provvisori_.emplace_back(schema, S().Livello());
    Conosci(std::move(schema));
}

// The level is read before the commit changes it. If the commit throws and the level has dropped,
// that transaction is gone and what it made is forgotten; if it has not, the notes stay as they
// are.
void PgBackend::Conferma() {
    Sessione& s = S();
    const int livello = s.Livello();
    try {
        s.Commit();
    } catch (...) {
        if (s.Livello() < livello) Persi(livello);
        throw;
    }
    // What the ended level made now depends on the one around it: a file noted at 2 goes to 1 when
    // level 2 commits, then to 0 when level 1 does, and is dropped from the notes as permanent.
    for (auto& [schema, l] : provvisori_)
        if (l >= livello) l = livello - 1;
    std::erase_if(provvisori_, [](const auto& p) { return p.second <= 0; });
}

// Forgets the files made at the lost level or deeper, so that the next use asks the server about
// them again.
void PgBackend::Persi(int livello) noexcept {
    if (livello <= 1) pronto_ = nullptr;  // the library, when installed in it
    std::vector<std::string> persi;
    for (const auto& [schema, l] : provvisori_)
        if (l >= livello) persi.push_back(schema);
    std::erase_if(provvisori_, [&](const auto& p) { return p.second >= livello; });
    if (!persi.empty()) DimenticaFileDellAzione();
    for (const std::string& schema : persi) {
        esistenti_.erase(schema);
        // One failure must not keep the other files from being forgotten, and an exception leaving
        // a noexcept function would end the process.
        try {
            ForgetFile(schema);
        } catch (...) {
        }
    }
}

void PgBackend::VerificaCopiati(PGconn* c) {
    if (pg::PrefissoConFile(c, impostazione_.prefisso)) return;
    const std::string& p = impostazione_.prefisso;
    std::string testo = "Sul server dei dati indicato nel file " + std::string(kFileServer) + " non ci sono archivi " +
                        (p.empty() ? std::string("senza prefisso (la riga 2 del file è vuota)")
                                   : "con il prefisso \"" + p + "\" (riga 2 del file)") +
                        ". Il programma non crea gli archivi sul server: vanno copiati dalla cartella con "
                        "copia-archivi verso-server CARTELLA; se il prefisso è sbagliato, correggerlo nel file.";
    // Archives still in the local folder suggest a copy not made or not finished, so the message
    // adds that advice.
    const size_t n = files::List("*.mdb").size();
    if (n > 0)
        testo += "\r\nIn questa cartella ci sono ancora " +
                 (n == 1 ? std::string("un file di archivio (*.mdb)") : std::to_string(n) + " file di archivio (*.mdb)") +
                 ": la copia sul server non è stata fatta o non è finita. Ripeterla con copia-archivi verso-server, "
                 "senza avviare il programma su nessuna postazione prima che finisca bene.";
    throw Error(3051, testo);
}

std::shared_ptr<Connection> PgBackend::Open(std::string_view fileName) {
    Assicura(fileName);
    return std::make_shared<PgConnection>(shared_from_this(), BaseName(fileName), pg::NomeSchema(impostazione_.prefisso, fileName));
}

}  // namespace db::detail::pgb

namespace db::detail {

// The backend has to be owned by a shared_ptr, since Open calls shared_from_this.
std::shared_ptr<Backend> MakePgBackend(const ImpostazioneServer& s) { return std::make_shared<pgb::PgBackend>(s); }

}  // namespace db::detail
