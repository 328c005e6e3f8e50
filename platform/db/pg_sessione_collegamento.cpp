// The server session's connection: made, watched and made again, and the
// process's sessions as a fork leaves them to its child.
#include "platform/db/pg_sessione_interno.h"

#include <poll.h>
#include <sys/socket.h>

#include "platform/db/pg_attesa.h"

namespace db::pg {

namespace {

// ---- sessions of the process ----------------------------------------------------------------

std::vector<Sessione*>& Registro() {
    static auto* r = new std::vector<Sessione*>;  // reached from the fork handler: never destroyed
    return *r;
}

std::map<std::string, std::shared_ptr<Sessione>>& Aperte() {
    static std::map<std::string, std::shared_ptr<Sessione>> m;
    return m;
}

}  // namespace

// In the child of a fork: the inherited connections belong to the parent. The
// child's copy of each socket is closed (the parent's stays open), the libpq
// structure is kept for the child's life and never finished (PQfinish would
// write to the parent's session), and the child connects anew at its first use.
void DopoForkNelFiglio() {
    static auto* ereditate = new std::vector<PGconn*>;  // reached from the fork handler: never destroyed
    for (Sessione* s : Registro()) {
        if (!s->conn_) continue;
        const int fd = PQsocket(s->conn_);
        if (fd >= 0) ::close(fd);
        ereditate->push_back(s->conn_);
        s->conn_ = nullptr;
    }
}

std::vector<int> PidSessioniDati() {
    std::vector<int> pid;
    for (Sessione* s : Registro()) {
        if (!s->conn_ || PQstatus(s->conn_) != CONNECTION_OK) continue;
        // A session the server already ended while idle says so on its
        // socket: first its farewell, which reads without a fault, then the
        // end of the stream, which may come a moment later. Taking the
        // farewell alone for a sign of life listed a session ended with its
        // database (dropped WITH FORCE) as connected.
        pollfd p{PQsocket(s->conn_), POLLIN, 0};
        bool finita = false;
        for (int volta = 0, attesa = 0; volta < 8 && !finita && ::poll(&p, 1, attesa) > 0; ++volta, attesa = 200)
            finita = !PQconsumeInput(s->conn_);
        if (!finita && PQstatus(s->conn_) == CONNECTION_OK) pid.push_back(PQbackendPID(s->conn_));
    }
    return pid;
}

int TabelleTemporaneeDati() {
    int n = 0;
    for (Sessione* s : Registro()) {
        if (!s->conn_ || PQstatus(s->conn_) != CONNECTION_OK) continue;
        Risultato r(PQexec(s->Connessione(), "SELECT count(*) FROM pg_catalog.pg_class "
                                                "WHERE relnamespace = pg_catalog.pg_my_temp_schema() AND relkind = 'r'"));
        if (PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1) n += std::atoi(PQgetvalue(r.get(), 0, 0));
    }
    return n;
}

long long RigheLetteServer(const std::string& prefisso) {
    long long n = 0;
    const char* letti =
        "SELECT coalesce(sum(t.seq_tup_read), 0) + coalesce((SELECT sum(i.idx_tup_read) FROM "
        "pg_catalog.pg_stat_user_indexes i WHERE i.schemaname LIKE $1), 0) FROM pg_catalog.pg_stat_user_tables t "
        "WHERE t.schemaname LIKE $1";
    std::string modello;
    for (char c : prefisso) {
        if (c == '_' || c == '%' || c == '\\') modello += '\\';
        modello += c;
    }
    modello += '%';
    std::vector<Sessione*> aperte;
    for (Sessione* s : Registro())
        if (s->conn_ && PQstatus(s->conn_) == CONNECTION_OK) aperte.push_back(s);
    // Each session's counts go to the server's view as it goes idle after
    // this statement; then they are read, in a statement of their own.
    for (Sessione* s : aperte) Risultato(PQexec(s->Connessione(), "SELECT pg_catalog.pg_stat_force_next_flush()"));
    if (aperte.empty()) return n;
    const char* valori[] = {modello.c_str()};
    Risultato r(PQexecParams(aperte.front()->Connessione(), letti, 1, nullptr, valori, nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1) n = std::atoll(PQgetvalue(r.get(), 0, 0));
    return n;
}

std::vector<TipoParam> TipiParam(const std::vector<int>& kinds) {
    std::vector<TipoParam> k;
    k.reserve(kinds.size());
    for (int x : kinds) k.push_back(x >= 0 && x <= 4 ? static_cast<TipoParam>(x) : TipoParam::Sconosciuto);
    return k;
}

// ---- Sessione --------------------------------------------------------------------------------

std::shared_ptr<Sessione> Sessione::Apri(const ImpostazioneServer& s) {
    auto& aperte = Aperte();
    const std::string chiave = s.connessione + '\n' + s.prefisso;
    auto it = aperte.find(chiave);
    if (it == aperte.end()) it = aperte.emplace(chiave, std::make_shared<Sessione>(Chiave{}, s)).first;
    it->second->Assicura();
    return it->second;
}

Sessione::Sessione(Chiave, const ImpostazioneServer& s) : impostazione_(s) {
    static std::once_flag registrato;
    std::call_once(registrato, [] { pthread_atfork(nullptr, nullptr, &DopoForkNelFiglio); });
    Registro().push_back(this);
}

Sessione::~Sessione() {
    auto& r = Registro();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    if (conn_) PQfinish(conn_);
}

PGconn* Collega(const std::string& connessione, const char* applicazione, std::string& errore,
                std::string_view opzioni, const char* secondi) {
    // A server that stopped answering within the action is not waited for
    // again, a connection's time included.
    if (PersoNellAzione(connessione)) FallisciCollegamento(connessione, {});
    // The setting comes first so that it may lengthen the wait; what the
    // layer relies on comes after it and wins. Literals in the texts written
    // double their quotes only: backslashes must stay plain characters. A
    // workstation that vanishes from the network mid-transaction holds its
    // rows and the work key of the booking lock (pg_blocchi.h): the server
    // must end its session within half a minute, as the lock's own, not
    // after the system's two hours of keepalive.
    const char* chiavi[] = {"connect_timeout",  "keepalives",       "keepalives_idle", "keepalives_interval",
                            "keepalives_count", "tcp_user_timeout", "dbname",          "client_encoding",
                            "application_name", "options",          nullptr};
    const char* valori[] = {secondi,
                            "1",
                            "10",
                            "5",
                            "3",
                            "20000",
                            connessione.c_str(),
                            "UTF8",
                            applicazione,
                            nullptr,
                            nullptr};
    const std::string tutte = "-c lock_timeout=10s -c search_path=jet -c standard_conforming_strings=on "
                              "-c tcp_keepalives_idle=10 -c tcp_keepalives_interval=5 -c tcp_keepalives_count=3 "
                              "-c tcp_user_timeout=20000 " +
                              std::string(opzioni);
    valori[9] = tutte.c_str();
    PGconn* c = PQconnectdbParams(chiavi, valori, 1);
    if (!c || PQstatus(c) != CONNECTION_OK) {
        errore = c ? PQerrorMessage(c) : "out of memory";
        while (!errore.empty() && (errore.back() == '\n' || errore.back() == ' ')) errore.pop_back();
        if (c) PQfinish(c);
        return nullptr;
    }
    // Notices (a DROP ... CASCADE listing what it drops) are no business of the user's.
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    CollegamentoNuovo(c, connessione);
    return c;
}

namespace {
// What libpq does not say: it leaves a password file others may read unread.
std::string AvvisoFilePassword(const std::string& connessione) {
    const std::string ignorato = FilePasswordIgnorato(connessione);
    return ignorato.empty() ? std::string() : " (" + ignorato + ")";
}
}  // namespace

Error Sessione::ErroreCollegamento(const std::string& errore) const {
    // A server this process has worked with, failing now whatever it says,
    // is restarting or away: the connection is lost, not the setting wrong.
    if (Raggiunto(impostazione_.connessione)) FallisciCollegamento(impostazione_.connessione, errore);
    return Error(kErroreServer, "Impossibile collegarsi al server dei dati indicato nel file " + std::string(kFileServer) +
                                    " (" + text::FromUtf8(ConnessioneMostrata(impostazione_.connessione)) +
                                    "): " + text::FromUtf8(SenzaPassword(errore, impostazione_.connessione)) +
                                    AvvisoFilePassword(impostazione_.connessione));
}

void Sessione::Connetti() {
    std::string errore;
    PGconn* c = Collega(impostazione_.connessione, "riviziv", errore);
    if (!c) throw ErroreCollegamento(errore);
    conn_ = c;
    ++generazione_;
}

// On a connection of its own, which a thread of the process watches and
// makes again after a restart of the server: the data connection of an idle
// workstation would learn of the restart only at its next statement.
void Sessione::TieniPresenza(std::int32_t classe, std::int32_t chiave) {
    auto it = std::find_if(presenze_.begin(), presenze_.end(),
                           [&](const auto& p) { return p->Classe() == classe && p->Chiave() == chiave; });
    if (it != presenze_.end() && (*it)->Propria()) return;
    std::string errore;
    PGconn* c = Collega(impostazione_.connessione, "riviziv", errore);
    if (!c) throw ErroreCollegamento(errore);
    if (!PrendiBloccoCondiviso(c, classe, chiave)) {
        std::unique_ptr<PGconn, void (*)(PGconn*)> via(c, PQfinish);
        Fallisci(c, nullptr, "pg_advisory_lock_shared");
    }
    auto nuova = std::make_unique<Presenza>(impostazione_.connessione, classe, chiave, c);
    if (it != presenze_.end())
        *it = std::move(nuova);  // the parent's, inherited across fork
    else
        presenze_.push_back(std::move(nuova));
}

void Sessione::Dimentica() {
    for (auto& [k, is] : istruzioni_)
        for (Variante& v : is->varianti) v.preparata = false;
    daRilasciare_.clear();
    coda_.clear();
    livello_ = 0;
    aperto_.clear();
}

void Sessione::Assicura() {
    if (!conn_) {
        Dimentica();
        Connetti();
        return;
    }
    // Lost within the action: nothing is sent, and no connection waited for.
    if (ChiudiSePersa(conn_)) Fallisci(conn_, nullptr);
    if (Usabile()) return;
    if (livello_ > 0) Fallisci(conn_, nullptr);  // the transaction is lost with the connection
    PQreset(conn_);
    PQsetnonblocking(conn_, 0);
    CollegamentoNuovo(conn_);
    Dimentica();
    if (PQstatus(conn_) != CONNECTION_OK) Fallisci(conn_, nullptr);
    ++generazione_;
}

long long Sessione::Generazione() {
    Assicura();
    return generazione_;
}

void Sessione::FallisciServer(const PGresult* r, std::string_view contesto) { Fallisci(conn_, r, contesto); }

bool Sessione::Usabile() const {
    return conn_ && PQstatus(conn_) == CONNECTION_OK && PQpipelineStatus(conn_) == PQ_PIPELINE_OFF;
}

// A pipeline cut midway (the server's last word read, the line's close not
// yet) leaves the connection in pipeline mode with results that will never
// come: it can take no statement, and libpq refuses every command on it
// while it still looks open. It is shut now, so that the server ends the
// session and its transaction, and the next statement connects again.
void Sessione::ChiudiSeBloccata() {
    if (!conn_ || PQpipelineStatus(conn_) == PQ_PIPELINE_OFF) return;
    if (const int fd = PQsocket(conn_); fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

PGconn* Sessione::Connessione() {
    Assicura();
    if (!coda_.empty()) {
        std::string testo;
        for (const std::string& cmd : coda_) testo += (testo.empty() ? "" : "; ") + cmd;
        coda_.clear();
        std::fill(aperto_.begin(), aperto_.end(), true);
        EseguiSemplice(testo, testo);
    }
    return conn_;
}

}  // namespace db::pg
