#include "platform/db/pg_blocchi.h"

#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/pg_attesa.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/pg_errori.h"
#include "platform/db/pg_presenza.h"
#include "platform/db/pg_sessione.h"
#include "platform/db/server.h"
#include "platform/db/value.h"
#include "platform/files/lock.h"
#include "platform/text/text.h"

namespace db::pg {

namespace {

constexpr const char* kSecondiAttesa = "5";  // how long a connection attempt may take
// A lock's session is held for hours while idle: no timeout of the server may end it.
constexpr const char* kOpzioniBlocchi =
    "-c statement_timeout=0 -c idle_in_transaction_session_timeout=0 -c idle_session_timeout=0";

// ---- messages ----------------------------------------------------------------

// libpq's text on one line, in 1252.
std::string Dettaglio(const char* messaggio) {
    std::string out;
    for (const char* p = messaggio ? messaggio : ""; *p; ++p) {
        const bool spazio = *p == '\n' || *p == '\r' || *p == '\t' || *p == ' ';
        if (spazio) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += *p;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return text::FromUtf8(out);
}

// Whether libpq's text (lower case) is a server's refusal while it starts
// up, shuts down or recovers (SQLSTATE 57P03 and its kin), for the start's
// explanation of a server never reached.
bool InAvvioOSpegnimento(const std::string& d) {
    for (const char* s : {"starting up", "shutting down", "recovery mode", "not yet accepting connections"})
        if (d.find(s) != std::string::npos) return true;
    return false;
}

// What the user can do something about, from libpq's text (English unless
// the server or the library were set to another language: then only the
// detail says it).
std::string Spiegazione(const std::string& dettaglio, const std::string& connessione) {
    const std::string d = text::LCase(dettaglio);
    const auto ha = [&](const char* s) { return d.find(s) != std::string::npos; };
    // A password file others may read is left unread: the password "missing"
    // is there, in a file with the wrong mode.
    if (ha("no password supplied") || ha("password authentication failed"))
        if (std::string ignorato = FilePasswordIgnorato(connessione); !ignorato.empty()) return ignorato;
    if (ha("timeout expired")) return "il server non ha risposto entro " + std::string(kSecondiAttesa) + " secondi";
    if (ha("database") && ha("does not exist")) return "il database indicato non esiste sul server";
    if (ha("role") && ha("does not exist")) return "l'utente indicato non esiste sul server";
    if (ha("no password supplied"))
        return "il server chiede una password, ma il file .pgpass dell'utente non ne ha una per questo "
               "collegamento";
    if (ha("password authentication failed"))
        return "il server non accetta l'utente con la password del file .pgpass";
    if (ha("pg_hba.conf")) return "il server non accetta collegamenti da questa postazione con questo utente";
    if (ha("authentication")) return "il server non accetta l'utente";
    if (ha("could not translate host name")) return "il nome del server non è conosciuto in rete";
    if (ha("connection refused") || ha("no such file or directory"))
        return "nessun server dei dati è in ascolto all'indirizzo indicato (server spento, o indirizzo o porta "
               "errati)";
    if (ha("no route to host") || ha("network is unreachable")) return "il server non è raggiungibile in rete";
    if (ha("too many") || ha("connection slots")) return "il server non accetta altri collegamenti";
    if (InAvvioOSpegnimento(d)) return "il server si sta avviando o spegnendo";
    if (ha("ssl negotiation") || ha("invalid response") || ha("expected authentication request"))
        return "all'indirizzo indicato risponde un programma che non è il server dei dati (porta errata?)";
    // libpq's words for a line it cannot read; the detail also quotes host
    // names and paths, so no shorter piece than these ("uri" is in "security").
    if (ha("invalid connection option") || ha("missing \"=\"") || ha("unterminated quoted") || ha("invalid uri") ||
        ha(" in uri:") || ha(" in uri (") || ha("uri query parameter") || ha("percent-encoded") ||
        ha("invalid integer value") || ha("invalid value") || ha("invalid port"))
        return "la prima riga del file non è una connessione valida";
    return "il collegamento non è riuscito";
}

std::string MessaggioCollegamento(const std::string& connessione, const char* erroreLibpq) {
    const std::string dettaglio = Dettaglio(SenzaPassword(erroreLibpq ? erroreLibpq : "", connessione).c_str());
    return "Collegamento al server dei dati del file " + std::string(kFileServer) + " non riuscito: " +
           Spiegazione(dettaglio, connessione) + ".\r\nConnessione (riga 1 del file): " +
           text::FromUtf8(ConnessioneMostrata(connessione)) +
           "\r\nDettaglio: " + dettaglio;
}

std::string MessaggioPerso(const std::string& nome) {
    return "Il collegamento al server dei dati (file " + std::string(kFileServer) +
           ") si è interrotto mentre questa postazione teneva il blocco \"" + nome +
           "\": un'altra postazione può averlo preso nel frattempo, e l'operazione va ripetuta.";
}

// ---- the lock connection -----------------------------------------------------

// One connection to the server of a setting, for locks only.
struct Collegamento {
    PGconn* c = nullptr;
    std::set<std::int32_t> tenuti;  // keys held by lock objects of this process
    bool perso = false;             // lost: the server no longer holds what it held
};

struct Stato {
    std::mutex m;
    pid_t pid = ::getpid();
    std::map<std::string, std::shared_ptr<Collegamento>> collegamenti;  // by connection string
    // A forked child's copies of its parent's connections: never finished
    // (that would talk on a socket number the child may use again), kept
    // here for the child's life rather than lost.
    std::vector<PGconn*> ereditate;
};

// Never destroyed: lock objects of static lifetime release theirs at exit
// after any other static would be gone; the process's end closes the
// connections, and the server releases what they held.
Stato& S() {
    static Stato* s = new Stato;
    return *s;
}

// A forked child must never talk on its parent's connections (a word on them
// would be read by the parent's session, and closing them properly would end
// it, dropping the parent's locks): it forgets them, closing only its copy of
// the socket.
void DopoFork(Stato& s) {
    if (s.pid == ::getpid()) return;
    for (auto& [_, k] : s.collegamenti) {
        if (k->c && PQsocket(k->c) >= 0) ::close(PQsocket(k->c));
        if (k->c) s.ereditate.push_back(k->c);
        k->c = nullptr;
        k->perso = true;
        k->tenuti.clear();
    }
    s.collegamenti.clear();
    s.pid = ::getpid();
}

// Opens a connection; throws Error(numero) naming the setting when it fails.
// For a lock (`numero` 3260), a server this process has already been
// connected to that fails the connection now, whatever its words (starting
// up, shutting down, a session ended during its handshake, nothing
// listening), is restarting or away: the connection is lost, as a statement
// meeting the restart finds it, and the next action connects again.
std::shared_ptr<Collegamento> Apri(const std::string& connessione, int numero) {
    // Ours first: what the setting says itself takes precedence, except the
    // session's settings ("options"), which come after it and win. The session holds
    // locks for hours while idle: no timeout of the server may end it, and a
    // workstation that vanishes from the network must free its locks within
    // half a minute, not after the system's two hours. Only the wait for an
    // earlier holder's work (LavoroFinito) can wait at all. Given at connection,
    // a setting the server refuses fails the connection, and says which.
    std::string errore;
    PGconn* c = Collega(connessione, "riviziv-blocchi", errore, kOpzioniBlocchi, kSecondiAttesa);
    if (!c && numero == 3260 && Raggiunto(connessione)) FallisciCollegamento(connessione, errore);
    if (!c) throw Error(numero, MessaggioCollegamento(connessione, errore.c_str()));
    auto k = std::make_shared<Collegamento>();
    k->c = c;
    return k;
}

// Whether the connection still stands, as far as can be told without a round
// trip: anything the server sent while we were idle is read (a server that
// ends the session says so, then closes).
bool Viva(Collegamento& k) {
    if (k.perso || !k.c) return false;
    for (int i = 0; i < 4 && PQstatus(k.c) == CONNECTION_OK; ++i) {
        pollfd p{PQsocket(k.c), POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) break;
        if (!PQconsumeInput(k.c)) break;
        PQisBusy(k.c);  // parses what came: notices go to the silent processor
        while (PGnotify* n = PQnotifies(k.c)) PQfreemem(n);
    }
    if (PQstatus(k.c) == CONNECTION_OK) return true;
    k.perso = true;
    k.tenuti.clear();
    return false;
}

// `k` by value: the table's entry may be the last owner of the connection,
// and it goes before the connection is closed.
void Scarta(Stato& s, const std::string& connessione, std::shared_ptr<Collegamento> k) {
    k->perso = true;
    k->tenuti.clear();
    auto it = s.collegamenti.find(connessione);
    if (it != s.collegamenti.end() && it->second == k) s.collegamenti.erase(it);
    if (k->c) PQfinish(k->c);
    k->c = nullptr;
}

// A connection whose server stopped answering, shut at the bound: said as
// a lost connection, in the data layer's words, and dropped; the next try
// connects again, rather than this one waiting a connection's time more.
[[noreturn]] void Persa(Stato& s, const std::string& connessione, std::shared_ptr<Collegamento> k) {
    std::optional<Error> errore;
    try {
        Fallisci(k->c, nullptr);
    } catch (const Error& e) {
        errore = e;
    }
    Scarta(s, connessione, std::move(k));
    throw *errore;
}

// The live connection for a setting, opened when there is none.
std::shared_ptr<Collegamento> Collegato(Stato& s, const std::string& connessione, int numero) {
    DopoFork(s);
    auto it = s.collegamenti.find(connessione);
    if (it != s.collegamenti.end()) {
        if (Viva(*it->second)) return it->second;
        Scarta(s, connessione, it->second);
    }
    auto k = Apri(connessione, numero);
    return s.collegamenti[connessione] = std::move(k);
}

// pg_try_advisory_lock / pg_advisory_unlock on the class and a key:
// 1 true, 0 false, -1 the connection failed.
int Chiama(PGconn* c, const char* funzione, std::int32_t chiave) {
    const std::string classe = std::to_string(kClasseBlocchi), k = std::to_string(chiave);
    const std::string sql = std::string("SELECT ") + funzione + "($1::int4, $2::int4)";
    const char* valori[] = {classe.c_str(), k.c_str()};
    PGresult* r = EseguiParamsEntro(c, sql.c_str(), 2, nullptr, valori);
    int esito = -1;
    if (r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
        esito = std::string_view(PQgetvalue(r, 0, 0)) == "t" ? 1 : 0;
    PQclear(r);
    return esito;
}

// Whether this connection's session still stands, asked of the server: a
// session's advisory locks end only with it or when let go of here, so an
// answer says the lock is still held: 1 it stands, -1 no answer. (Asking
// pg_locks instead costs the server a look at every lock, a millisecond.)
int Tiene(PGconn* c) {
    PGresult* r = EseguiEntro(c, "SELECT 1");
    const int esito = r && PQresultStatus(r) == PGRES_TUPLES_OK ? 1 : -1;
    PQclear(r);
    return esito;
}

// ---- the lock ----------------------------------------------------------------

class BloccoServer final : public files::FolderLockImpl {
public:
    BloccoServer(ImpostazioneServer impostazione, std::string_view nome)
        : impostazione_(std::move(impostazione)),
          nome_(nome),
          chiave_(ChiaveBlocco(impostazione_.prefisso, nome)) {}
    // A setting that cannot be used: every TryLock says why.
    BloccoServer(Error errore, std::string_view nome) : nome_(nome), chiave_(0), errore_(std::move(errore)) {}
    ~BloccoServer() override { Unlock(); }

    bool TryLock(int timeoutMs) override {
        if (errore_) throw *errore_;
        Stato& s = S();
        {
            std::lock_guard g(s.m);
            DopoFork(s);
            if (Tenuto()) return true;
            if (perso_) {
                perso_ = false;
                throw Error(3260, MessaggioPerso(nome_));
            }
        }
        const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        bool riprovato = false;
        for (;;) {
            {
                std::lock_guard g(s.m);
                auto k = Collegato(s, impostazione_.connessione, 3260);
                if (!k->tenuti.count(chiave_)) {
                    const int esito = PrendiDopoLavoro(k->c);
                    if (esito == 1) {
                        k->tenuti.insert(chiave_);
                        collegamento_ = k;
                        pid_ = ::getpid();
                        return true;
                    }
                    if (esito == -2) {
                        Chiama(k->c, "pg_advisory_unlock", chiave_);
                        throw Error(3260, "Il blocco \"" + nome_ + "\" è stato ottenuto, ma una modifica di chi lo "
                                          "teneva prima non è ancora conclusa sul server dei dati.");
                    }
                    if (esito < 0) {
                        const std::string grezzo = PQerrorMessage(k->c);  // UTF-8
                        const std::string errore = Dettaglio(grezzo.c_str());
                        // The server refused the call but the session stands: the
                        // other locks it holds for this process stay held, this
                        // one is let go in case the refusal came after it was taken.
                        if (PQstatus(k->c) == CONNECTION_OK) {
                            Chiama(k->c, "pg_advisory_unlock", chiave_);
                            throw Error(3260, "Il blocco \"" + nome_ + "\" non può essere chiesto al server dei dati (file " +
                                                  kFileServer + "): " + errore);
                        }
                        // Past the bound, or lost within the action: not tried again.
                        if (AttesaScaduta(k->c) || PersoNellAzione(k->c)) Persa(s, impostazione_.connessione, k);
                        Scarta(s, impostazione_.connessione, k);
                        // Held by nobody here any more: once more on a new connection.
                        if (!riprovato) {
                            riprovato = true;
                            continue;
                        }
                        FallisciCollegamento(impostazione_.connessione, grezzo);
                    }
                }
            }
            if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= fine) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    void Unlock() override {
        Stato& s = S();
        std::lock_guard g(s.m);
        perso_ = false;
        if (!collegamento_) return;
        const std::shared_ptr<Collegamento> k = std::move(collegamento_);
        collegamento_.reset();
        if (pid_ != ::getpid() || k->perso || !k->c) return;  // inherited across fork, or lost already
        k->tenuti.erase(chiave_);
        if (Chiama(k->c, "pg_advisory_unlock", chiave_) < 0 && PQstatus(k->c) != CONNECTION_OK)
            Scarta(s, impostazione_.connessione, k);
    }

    bool Locked() const override {
        std::lock_guard g(S().m);
        return Tenuto();
    }

    // After a network outage the server may have ended the session, and
    // another workstation taken the lock, with nothing of it on our socket
    // yet: only an answer of the server tells.
    bool Verify() const override {
        std::lock_guard g(S().m);
        if (!Tenuto()) return false;
        Collegamento& k = *collegamento_;
        const int esito = Tiene(k.c);
        if (esito == 1) return true;
        if (PQstatus(k.c) != CONNECTION_OK) {
            // Cut, or past the bound: the lock went with the connection, and
            // the connection lost is what the user is told.
            std::shared_ptr<Collegamento> tenuto = std::move(collegamento_);
            collegamento_.reset();
            perso_ = true;
            Persa(S(), impostazione_.connessione, std::move(tenuto));
        }
        k.tenuti.erase(chiave_);
        // A session that stands but could not answer may still hold it:
        // let it go, so that taking it again does not hold it twice.
        if (esito < 0) Chiama(k.c, "pg_advisory_unlock", chiave_);
        collegamento_.reset();
        perso_ = true;
        return false;
    }

private:
    // Takes the lock and, once it has it, waits (10 s at most) until no
    // transaction begun under it by an earlier holder is still open on the
    // server, in one statement: 1 taken and free of earlier work, 0 held by
    // another session, -2 taken but an earlier holder's work still open
    // (the lock is held: the caller lets it go), -1 the call failed (when
    // the connection stands, after it may have taken the lock).
    int PrendiDopoLavoro(PGconn* c) const {
        // The wait is taken and released by the statement, in a transaction of its own.
        const std::string classe = std::to_string(kClasseBlocchi), k = std::to_string(chiave_),
                          lavoro = std::to_string(ChiaveLavoro(impostazione_.prefisso, nome_));
        const char* valori[] = {classe.c_str(), k.c_str(), lavoro.c_str()};
        PGresult* r = EseguiParamsEntro(c,
                                        "SELECT CASE WHEN pg_try_advisory_lock($1::int4, $2::int4) "
                                        "THEN pg_advisory_xact_lock($3::int8) IS NOT NULL ELSE false END",
                                        3, nullptr, valori);
        int esito = -1;
        if (r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) {
            esito = std::string_view(PQgetvalue(r, 0, 0)) == "t" ? 1 : 0;
        } else if (r && PQresultStatus(r) == PGRES_FATAL_ERROR) {
            // The wait for the earlier holder's work ran out (lock_timeout).
            const char* stato = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            if (stato && std::string_view(stato) == "55P03") esito = -2;
        }
        PQclear(r);
        return esito;
    }

    // Called under the state's mutex. A lock found lost is remembered, for
    // the next TryLock to report.
    bool Tenuto() const {
        if (!collegamento_) return false;
        if (pid_ != ::getpid()) {  // the parent's, seen from a forked child
            collegamento_.reset();
            return false;
        }
        if (Viva(*collegamento_) && collegamento_->tenuti.count(chiave_)) return true;
        collegamento_.reset();
        perso_ = true;
        return false;
    }

    ImpostazioneServer impostazione_;
    std::string nome_;
    std::int32_t chiave_;
    std::optional<Error> errore_;
    mutable std::shared_ptr<Collegamento> collegamento_;  // while held
    mutable pid_t pid_ = 0;
    mutable bool perso_ = false;
};

// A lock of the run (files::LockHold::ForTheRun): on a connection of its
// own, which the presence's watcher takes back after its session ends
// (pg_presenza.h), so that the lock is held again before whoever would take
// it next is likely to ask, an idle workstation's included.
class BloccoCorsaServer final : public files::FolderLockImpl {
public:
    BloccoCorsaServer(ImpostazioneServer impostazione, std::string_view nome)
        : impostazione_(std::move(impostazione)),
          nome_(nome),
          chiave_(ChiaveBlocco(impostazione_.prefisso, nome)) {}
    ~BloccoCorsaServer() override { Unlock(); }

    bool TryLock(int timeoutMs) override {
        if (tenuto_ && pid_ != ::getpid()) tenuto_.reset();  // the parent's, seen from a forked child
        // Taken once for the run: held, taken back now, or lost for good.
        if (tenuto_) return tenuto_->Verifica();
        const std::string& connessione = impostazione_.connessione;
        std::string errore;
        PGconn* c = Collega(connessione, "riviziv-blocchi", errore, kOpzioniBlocchi, kSecondiAttesa);
        if (!c) {
            if (Raggiunto(connessione)) FallisciCollegamento(connessione, errore);
            throw Error(3260, MessaggioCollegamento(connessione, errore.c_str()));
        }
        const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const int esito = Chiama(c, "pg_try_advisory_lock", chiave_);
            if (esito == 1) {
                tenuto_ = std::make_unique<BloccoDellaCorsa>(connessione, kOpzioniBlocchi, kClasseBlocchi, chiave_, c);
                pid_ = ::getpid();
                return true;
            }
            if (esito < 0) {
                const std::string grezzo = PQerrorMessage(c);
                const bool vivo = PQstatus(c) == CONNECTION_OK;
                PQfinish(c);
                if (vivo)
                    throw Error(3260, "Il blocco \"" + nome_ + "\" non può essere chiesto al server dei dati (file " +
                                          kFileServer + "): " + Dettaglio(grezzo.c_str()));
                FallisciCollegamento(connessione, grezzo);
            }
            if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= fine) {
                PQfinish(c);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Its session ends with the connection, and the lock with it.
    void Unlock() override { tenuto_.reset(); }

    bool Locked() const override { return tenuto_ && pid_ == ::getpid() && tenuto_->Tenuto(); }

    bool Verify() const override { return tenuto_ && pid_ == ::getpid() && tenuto_->Verifica(); }

private:
    ImpostazioneServer impostazione_;
    std::string nome_;
    std::int32_t chiave_;
    std::unique_ptr<BloccoDellaCorsa> tenuto_;
    pid_t pid_ = 0;
};

std::unique_ptr<files::FolderLockImpl> Fabbrica(std::string_view nome, files::LockHold tenuta) {
    std::optional<ImpostazioneServer> impostazione;
    try {
        impostazione = LeggiImpostazioneServer();
    } catch (const Error& e) {
        return std::make_unique<BloccoServer>(e, nome);
    }
    if (!impostazione) return nullptr;
    if (tenuta == files::LockHold::ForTheRun)
        return std::make_unique<BloccoCorsaServer>(std::move(*impostazione), nome);
    return std::make_unique<BloccoServer>(std::move(*impostazione), nome);
}

[[maybe_unused]] const bool kInstallati = (InstallaBlocchi(), true);

}  // namespace

std::int64_t ChiaveLavoro(std::string_view prefisso, std::string_view nomeBlocco) {
    const auto chiave = static_cast<std::uint32_t>(ChiaveBlocco(prefisso, nomeBlocco));
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(kClasseBlocchi + 1) << 32) | chiave);
}

std::int32_t ChiavePresenza(std::string_view prefisso) { return ChiaveBlocco(prefisso, ""); }

std::int32_t ChiaveBlocco(std::string_view prefisso, std::string_view nomeBlocco) {
    std::string testo(prefisso);
    testo += '/';  // never in a prefix: "a" + "b.lck" is not "ab" + ".lck"
    for (unsigned char c : nomeBlocco) testo += static_cast<char>(text::FoldCase(c));
    return static_cast<std::int32_t>(Fnv32(testo));
}

void VerificaServer() {
    const auto impostazione = LeggiImpostazioneServer();
    if (!impostazione) return;
    // The connection that answered serves the locks taken next.
    Stato& s = S();
    std::lock_guard g(s.m);
    Collegato(s, impostazione->connessione, 3051);
}

void InstallaBlocchi() { files::SetFolderLockFactory(Fabbrica); }

int PidConnessioneBlocchi() {
    const auto impostazione = LeggiImpostazioneServer();
    if (!impostazione) return 0;
    Stato& s = S();
    std::lock_guard g(s.m);
    DopoFork(s);
    auto it = s.collegamenti.find(impostazione->connessione);
    return it == s.collegamenti.end() || !it->second->c ? 0 : PQbackendPID(it->second->c);
}

}  // namespace db::pg
