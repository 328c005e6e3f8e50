// The connection to the data server: prepared statements per text and
// parameter types, held-back transaction commands, statements pipelined with
// their savepoints, and the reading of values as the SQLite backend reads them.
#include "platform/db/pg_sessione_interno.h"

#include <poll.h>
#include <sys/socket.h>

#include "platform/db/pg_attesa.h"

namespace db::pg {

namespace {

// A statement that changes rows (its answer's tag), not one that reads them.
bool Scrittura(const PGresult* r) {
    const std::string_view tag = PQcmdStatus(const_cast<PGresult*>(r));
    for (std::string_view t : {"INSERT ", "UPDATE ", "DELETE ", "MERGE "})
        if (tag.substr(0, t.size()) == t) return true;
    return false;
}

// Whether the text compares a parameter by order (<, <=, >, >=, BETWEEN,
// also as a row or through jet.key). A misreading (a "<" in a string) only
// changes the plan.
bool ConfrontoDiOrdine(std::string_view sql) {
    const auto param = [&](size_t j) {
        for (;;) {
            while (j < sql.size() && (sql[j] == ' ' || sql[j] == '(')) ++j;
            if (sql.substr(j, 8) != "jet.key(") break;
            j += 8;
        }
        return j < sql.size() && sql[j] == '$';
    };
    const auto paramPrima = [&](size_t j) {  // j: just before the operator
        while (j > 0 && (sql[j - 1] == ' ' || sql[j - 1] == ')')) --j;
        const size_t cifre = j;
        while (j > 0 && sql[j - 1] >= '0' && sql[j - 1] <= '9') --j;
        return j < cifre && j > 0 && sql[j - 1] == '$';
    };
    for (size_t i = 0; i < sql.size(); ++i) {
        const char ch = sql[i];
        if (ch == '<' || ch == '>') {
            if (ch == '<' && i + 1 < sql.size() && sql[i + 1] == '>') {
                ++i;
                continue;
            }
            const size_t dopo = i + 1 < sql.size() && sql[i + 1] == '=' ? i + 2 : i + 1;
            if (param(dopo) || paramPrima(i)) return true;
        } else if (ch == 'B' && sql.substr(i, 8) == "BETWEEN " && param(i + 8)) {
            return true;
        }
    }
    return false;
}

// Whether the text is planned for each run's values rather than kept
// prepared. The plan kept for any value guesses how many rows a comparison
// by order keeps: with a LIMIT it walks the row order filtering the whole
// table when the value leaves few rows (the next booking after the last
// one). Other texts keep their plan: planning each run costs more than it
// saves (a page of rows continued from a key, a list of a hundred numbers).
bool PianoPerValori(std::string_view sql) {
    return sql.find(" LIMIT ") != std::string_view::npos && ConfrontoDiOrdine(sql);
}

// The automatic savepoint around each statement of a transaction; the
// nested levels use "sp2", "sp3" ...
constexpr const char* kSalva = "SAVEPOINT sa";
constexpr const char* kRilascia = "RELEASE SAVEPOINT sa";
constexpr const char* kRipristina = "ROLLBACK TO SAVEPOINT sa; RELEASE SAVEPOINT sa";

bool Riuscito(const PGresult* r) {
    if (!r) return false;
    const ExecStatusType st = PQresultStatus(r);
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY;
}

std::string_view Stato(const PGresult* r) {
    const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return s ? std::string_view(s) : std::string_view();
}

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
        // A session the server already closed while idle says so on its socket.
        pollfd p{PQsocket(s->conn_), POLLIN, 0};
        if (::poll(&p, 1, 0) > 0 && !PQconsumeInput(s->conn_)) continue;
        if (PQstatus(s->conn_) == CONNECTION_OK) pid.push_back(PQbackendPID(s->conn_));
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

Comando Sessione::Prepara(const std::string& sql, const std::vector<TipoParam>& kinds) {
    auto it = istruzioni_.find(sql);
    if (it == istruzioni_.end()) {
        auto is = std::make_shared<Istruzione>();
        is->sql = sql;
        is->kinds = kinds;
        is->ognivolta = PianoPerValori(sql);
        it = istruzioni_.emplace(sql, std::move(is)).first;
    } else if (it->second->kinds != kinds) {
        it->second->kinds = kinds;  // the types bound decide the variant anyway
    }
    return Comando(this, it->second);
}

void Sessione::PreparaOra(const Comando& c) {
    if (livello_ > 0 || !coda_.empty()) return;
    Assicura();
    Istruzione& is = *c.istr_;
    if (is.ognivolta) return;
    std::vector<Oid> firma(is.kinds.size());
    for (size_t i = 0; i < firma.size(); ++i) firma[i] = OidPerTipo(is.kinds[i]);
    Variante* v = nullptr;
    for (Variante& x : is.varianti)
        if (x.firma == firma) v = &x;
    if (v && v->preparata) return;
    if (!v) {
        is.varianti.push_back({firma, "s" + std::to_string(++contatoreNomi_), false});
        v = &is.varianti.back();
        ++preparate_;
    }
    Risultato r(PreparaEntro(conn_, v->nome.c_str(), is.sql.c_str(), static_cast<int>(firma.size()), firma.data()));
    if (PQresultStatus(r.get()) == PGRES_COMMAND_OK) v->preparata = true;
    if (preparate_ > kMaxPreparate) Sfoltisci();
}

// Drops the least used statements that no command holds now; the server
// forgets them with the next statement run outside a transaction.
void Sessione::Sfoltisci() {
    std::vector<std::pair<long long, const std::string*>> liberi;
    for (auto& [k, is] : istruzioni_)
        if (is.use_count() == 1) liberi.emplace_back(is->uso, &k);
    std::sort(liberi.begin(), liberi.end());
    const int obiettivo = kMaxPreparate * 9 / 10;
    for (const auto& [uso, chiave] : liberi) {
        if (preparate_ <= obiettivo) break;
        auto it = istruzioni_.find(*chiave);
        for (const Variante& v : it->second->varianti)
            if (v.preparata) daRilasciare_.push_back(v.nome);
        preparate_ -= static_cast<int>(it->second->varianti.size());
        istruzioni_.erase(it);
    }
}

namespace {

enum class Passo : unsigned char { Rilascio, Coda, Salva, Prepara, Esegui, Rilascia, Sync };

void Invia(PGconn* c, const char* sql) {
    ContaIstruzioni(sql);
    PQsendQueryParams(c, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
}

// A pipeline is queued without waiting, and sent within the bound by its
// sync (Sincronizza): a server that stops reading must not hold the
// workstation in libpq's own wait for room on the socket.
class NonBloccante {
public:
    explicit NonBloccante(PGconn* c) : c_(PQisnonblocking(c) || PQsetnonblocking(c, 1) != 0 ? nullptr : c) {}
    ~NonBloccante() {
        if (c_) PQsetnonblocking(c_, 0);
    }
    NonBloccante(const NonBloccante&) = delete;
    NonBloccante& operator=(const NonBloccante&) = delete;

private:
    PGconn* c_;
};

bool Sincronizza(PGconn* c) { return PQpipelineSync(c) == 1 && SvuotaEntro(c); }

// What came back from a pipeline: the first failure, the statement's result,
// and whether the savepoint and the preparation went through.
struct Esito {
    Risultato errore, risultato;
    bool salvato = false, preparato = false, persa = false;
};

// Results come back in the order sent: a NULL ends each command's, a sync
// result its segment.
void Leggi(PGconn* c, Passo p, Esito& e) {
    if (e.persa) return;
    if (p == Passo::Sync) {
        PGresult* r = RisultatoEntro(c);
        if (!r) e.persa = true;
        PQclear(r);
        return;
    }
    while (PGresult* r = RisultatoEntro(c)) {
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_FATAL_ERROR && p != Passo::Rilascio && !e.errore) {
            e.errore.reset(r);
            continue;
        }
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
            if (p == Passo::Salva) e.salvato = true;
            if (p == Passo::Prepara) e.preparato = true;
            if (p == Passo::Esegui && !e.risultato) {
                e.risultato.reset(r);
                continue;
            }
        }
        PQclear(r);
    }
}

}  // namespace

void Sessione::Esegui(Comando& c) {
    Assicura();
    Istruzione& is = *c.istr_;
    is.uso = ++uso_;
    const int n = static_cast<int>(std::max(c.params_.size(), is.kinds.size()));
    tipi_.resize(static_cast<size_t>(n));
    valori_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Comando::Param* p = static_cast<size_t>(i) < c.params_.size() ? &c.params_[static_cast<size_t>(i)] : nullptr;
        if (!p || !p->impostato) {
            tipi_[static_cast<size_t>(i)] = OidPerTipo(c.Kind(i + 1));
            valori_[static_cast<size_t>(i)] = nullptr;
        } else {
            tipi_[static_cast<size_t>(i)] = p->tipo;
            valori_[static_cast<size_t>(i)] = p->null ? nullptr : p->testo.c_str();
        }
    }
    Passo passi[16];
    for (int tentativo = 0;; ++tentativo) {
        Variante* v = nullptr;
        for (Variante& x : is.varianti)
            if (x.firma == tipi_) v = &x;
        if (!v && !is.ognivolta) {
            is.varianti.push_back({tipi_, "s" + std::to_string(++contatoreNomi_), false});
            v = &is.varianti.back();
            ++preparate_;
        }
        const bool tx = livello_ > 0;
        const NonBloccante nb(conn_);
        if (!PQenterPipelineMode(conn_)) FallisciServer(nullptr, is.sql);
        int np = 0;
        std::vector<std::string> rilasciati;
        if (!tx && !daRilasciare_.empty()) {
            // Each in a segment of its own: one the server no longer has (after a
            // DEALLOCATE ALL) fails alone and the statement is not touched.
            rilasciati.swap(daRilasciare_);
            for (const std::string& nome : rilasciati) {
                Invia(conn_, ("DEALLOCATE " + nome).c_str());
                PQpipelineSync(conn_);
            }
        }
        const int codaInviata = static_cast<int>(coda_.size());
        for (const std::string& cmd : coda_) Invia(conn_, cmd.c_str());
        if (tx) passi[np++] = Passo::Salva, Invia(conn_, kSalva);
        if (v && !v->preparata) {
            passi[np++] = Passo::Prepara;
            PQsendPrepare(conn_, v->nome.c_str(), is.sql.c_str(), n, tipi_.data());
        }
        passi[np++] = Passo::Esegui;
        ContaIstruzioni(1);
        if (v) PQsendQueryPrepared(conn_, v->nome.c_str(), n, valori_.data(), nullptr, nullptr, 0);
        else PQsendQueryParams(conn_, is.sql.c_str(), n, tipi_.data(), valori_.data(), nullptr, nullptr, 0);
        if (tx) passi[np++] = Passo::Rilascia, Invia(conn_, kRilascia);
        passi[np++] = Passo::Sync;
        const bool inviato = Sincronizza(conn_);

        Esito e;
        e.persa = !inviato;
        for (size_t k = 0; k < rilasciati.size(); ++k) {
            Leggi(conn_, Passo::Rilascio, e);
            Leggi(conn_, Passo::Sync, e);
        }
        for (int k = 0; k < codaInviata; ++k) Leggi(conn_, Passo::Coda, e);
        for (int k = 0; k < np; ++k) Leggi(conn_, passi[k], e);
        if (e.persa || !PQexitPipelineMode(conn_) || PQstatus(conn_) != CONNECTION_OK) {
            // The levels stay open: what follows fails until they are rolled
            // back, rather than run outside the transaction that was lost.
            // Those only queued went out with the statement, or with the
            // connection: either way none is any more a level the server
            // never heard of, whose commit could pass for done.
            coda_.clear();
            std::fill(aperto_.begin(), aperto_.end(), true);
            ChiudiSeBloccata();
            FallisciServer(e.errore.get(), is.sql);
        }
        if (codaInviata) {
            coda_.clear();
            std::fill(aperto_.begin(), aperto_.end(), true);
        }
        if (e.preparato && v) v->preparata = true;
        if (!e.errore) {
            PQclear(c.res_);
            c.res_ = e.risultato.release();
            // Outside a transaction the server stores what it ran as it ran
            // it: the write is committed now.
            if (Scrittura(c.res_)) {
                if (tx) scritto_ = true;
                else ScritturaConfermata();
            }
            if (preparate_ > kMaxPreparate) Sfoltisci();
            return;
        }
        if (tx && e.salvato) Ripristina();
        const std::string_view stato = Stato(e.errore.get());
        // A text whose tables changed under it (its columns), or a statement the
        // server no longer has: prepared again, once.
        if (tentativo == 0 && v && v->preparata && (stato == "0A000" || stato == "26000")) {
            if (stato == "0A000") daRilasciare_.push_back(v->nome);
            v->nome = "s" + std::to_string(++contatoreNomi_);
            v->preparata = false;
            continue;
        }
        FallisciServer(e.errore.get(), is.sql);
    }
}

void Sessione::EseguiInsieme(const std::vector<Comando*>& comandi) {
    if (comandi.empty()) return;
    Assicura();
    // Each command's parameter types and values, as Esegui takes them.
    struct Invio {
        Comando* c;
        std::vector<Oid> tipi;
        std::vector<const char*> valori;
        Variante* v = nullptr;
        bool preparato = false;
        Risultato risultato;
    };
    std::vector<Invio> invii;
    invii.reserve(comandi.size());
    for (Comando* c : comandi) {
        Istruzione& is = *c->istr_;
        is.uso = ++uso_;
        const size_t n = std::max(c->params_.size(), is.kinds.size());
        Invio x{c, std::vector<Oid>(n), std::vector<const char*>(n)};
        for (size_t i = 0; i < n; ++i) {
            const Comando::Param* p = i < c->params_.size() ? &c->params_[i] : nullptr;
            if (!p || !p->impostato) {
                x.tipi[i] = OidPerTipo(c->Kind(static_cast<int>(i + 1)));
            } else {
                x.tipi[i] = p->tipo;
                x.valori[i] = p->null ? nullptr : p->testo.c_str();
            }
        }
        invii.push_back(std::move(x));
    }
    for (int tentativo = 0;; ++tentativo) {
        for (Invio& x : invii) {
            Istruzione& is = *x.c->istr_;
            x.v = nullptr;
            for (Variante& y : is.varianti)
                if (y.firma == x.tipi) x.v = &y;
            if (!x.v && !is.ognivolta) {
                is.varianti.push_back({x.tipi, "s" + std::to_string(++contatoreNomi_), false});
                x.v = &is.varianti.back();
                ++preparate_;
            }
        }
        // Inside a transaction one savepoint holds them all; outside one the
        // pipeline's segment is a transaction of its own: either way a
        // failure leaves none of them done.
        const bool tx = livello_ > 0;
        const NonBloccante nb(conn_);
        if (!PQenterPipelineMode(conn_)) FallisciServer(nullptr, invii.front().c->istr_->sql);
        const int codaInviata = static_cast<int>(coda_.size());
        for (const std::string& cmd : coda_) Invia(conn_, cmd.c_str());
        if (tx) Invia(conn_, kSalva);
        for (Invio& x : invii) {
            const Istruzione& is = *x.c->istr_;
            const int n = static_cast<int>(x.tipi.size());
            if (x.v && !x.v->preparata) PQsendPrepare(conn_, x.v->nome.c_str(), is.sql.c_str(), n, x.tipi.data());
            ContaIstruzioni(1);
            if (x.v) PQsendQueryPrepared(conn_, x.v->nome.c_str(), n, x.valori.data(), nullptr, nullptr, 0);
            else PQsendQueryParams(conn_, is.sql.c_str(), n, x.tipi.data(), x.valori.data(), nullptr, nullptr, 0);
        }
        if (tx) Invia(conn_, kRilascia);
        Esito e;
        e.persa = !Sincronizza(conn_);
        for (int k = 0; k < codaInviata; ++k) Leggi(conn_, Passo::Coda, e);
        if (tx) Leggi(conn_, Passo::Salva, e);
        int fallito = -1;
        for (size_t k = 0; k < invii.size(); ++k) {
            Invio& x = invii[k];
            if (x.v && !x.v->preparata) {
                Esito p;
                p.persa = e.persa;
                Leggi(conn_, Passo::Prepara, p);
                e.persa = p.persa;
                x.preparato = p.preparato;
                if (p.errore && !e.errore) e.errore = std::move(p.errore), fallito = static_cast<int>(k);
            }
            Esito r;
            r.persa = e.persa;
            Leggi(conn_, Passo::Esegui, r);
            e.persa = r.persa;
            x.risultato = std::move(r.risultato);
            if (r.errore && !e.errore) e.errore = std::move(r.errore), fallito = static_cast<int>(k);
        }
        if (tx) Leggi(conn_, Passo::Rilascia, e);
        Leggi(conn_, Passo::Sync, e);
        if (e.persa || !PQexitPipelineMode(conn_) || PQstatus(conn_) != CONNECTION_OK) {
            coda_.clear();  // the levels stay open, as in Esegui
            std::fill(aperto_.begin(), aperto_.end(), true);
            ChiudiSeBloccata();
            FallisciServer(e.errore.get(), invii.front().c->istr_->sql);
        }
        if (codaInviata) {
            coda_.clear();
            std::fill(aperto_.begin(), aperto_.end(), true);
        }
        for (Invio& x : invii)
            if (x.preparato && x.v) x.v->preparata = true;
        if (!e.errore) {
            bool scrive = false;
            for (Invio& x : invii) {
                Comando& c = *x.c;
                PQclear(c.res_);
                c.res_ = x.risultato.release();
                c.eseguito_ = true;
                c.row_ = -1;
                scrive = scrive || Scrittura(c.res_);
            }
            if (scrive) {
                if (tx) scritto_ = true;
                else ScritturaConfermata();
            }
            if (preparate_ > kMaxPreparate) Sfoltisci();
            return;
        }
        if (tx && e.salvato) Ripristina();
        const std::string_view stato = Stato(e.errore.get());
        Invio* colpevole = fallito >= 0 ? &invii[static_cast<size_t>(fallito)] : nullptr;
        // As in Esegui: a text whose tables changed under it, or a statement
        // the server no longer has, prepared again, once; nothing was done.
        if (tentativo == 0 && colpevole && colpevole->v && colpevole->v->preparata &&
            (stato == "0A000" || stato == "26000")) {
            if (stato == "0A000") daRilasciare_.push_back(colpevole->v->nome);
            colpevole->v->nome = "s" + std::to_string(++contatoreNomi_);
            colpevole->v->preparata = false;
            continue;
        }
        FallisciServer(e.errore.get(), colpevole ? colpevole->c->istr_->sql : invii.front().c->istr_->sql);
    }
}

PGresult* Sessione::Descrivi(const std::string& sql, const std::vector<Oid>& tipi) {
    Assicura();
    // Inside a transaction the text is parsed under a savepoint of its own,
    // so that a text the server refuses leaves the transaction usable; the
    // savepoint, the parse, the description and the release go together.
    const bool tx = livello_ > 0;
    const NonBloccante nb(conn_);
    if (!PQenterPipelineMode(conn_)) FallisciServer(nullptr, sql);
    const int codaInviata = static_cast<int>(coda_.size());
    for (const std::string& cmd : coda_) Invia(conn_, cmd.c_str());
    if (tx) Invia(conn_, "SAVEPOINT ds");
    PQsendPrepare(conn_, "", sql.c_str(), static_cast<int>(tipi.size()), tipi.empty() ? nullptr : tipi.data());
    PQsendDescribePrepared(conn_, "");
    if (tx) Invia(conn_, "RELEASE SAVEPOINT ds");
    Esito e;
    e.persa = !Sincronizza(conn_);
    for (int k = 0; k < codaInviata; ++k) Leggi(conn_, Passo::Coda, e);
    bool salvato = false;
    if (tx) {
        Leggi(conn_, Passo::Salva, e);
        salvato = e.salvato;
    }
    Esito preparazione;
    preparazione.persa = e.persa;
    Leggi(conn_, Passo::Prepara, preparazione);
    Risultato descrizione;
    if (!preparazione.persa) {
        while (PGresult* r = RisultatoEntro(conn_)) {
            if (!descrizione && PQresultStatus(r) == PGRES_COMMAND_OK) descrizione.reset(r);
            else PQclear(r);
        }
    }
    e.persa = preparazione.persa;
    if (!e.errore && preparazione.errore) e.errore = std::move(preparazione.errore);
    if (tx) Leggi(conn_, Passo::Rilascia, e);
    Leggi(conn_, Passo::Sync, e);
    if (e.persa || !PQexitPipelineMode(conn_) || PQstatus(conn_) != CONNECTION_OK) {
        coda_.clear();  // the levels stay open, as in Esegui
        std::fill(aperto_.begin(), aperto_.end(), true);
        ChiudiSeBloccata();
        FallisciServer(e.errore.get(), sql);
    }
    if (codaInviata) {
        coda_.clear();
        std::fill(aperto_.begin(), aperto_.end(), true);
    }
    if (!e.errore && descrizione) return descrizione.release();
    if (tx && salvato) {
        Risultato r(EseguiEntro(conn_, "ROLLBACK TO SAVEPOINT ds; RELEASE SAVEPOINT ds"));
        if (!Riuscito(r.get())) FallisciServer(r.get(), sql);
    }
    FallisciServer(e.errore.get(), sql);
}

void Sessione::EseguiSemplice(const std::string& sql, std::string_view contesto) {
    Risultato r(EseguiEntro(conn_, sql.c_str()));
    if (!Riuscito(r.get())) FallisciServer(r.get(), contesto);
}

void Sessione::Ripristina() {
    Risultato r(EseguiEntro(conn_, kRipristina));
    if (!Riuscito(r.get())) FallisciServer(r.get(), kRipristina);
}

void Sessione::Exec(const std::string& sql) {
    Assicura();
    if (livello_ == 0) {
        Risultato r(EseguiEntro(conn_, sql.c_str()));
        if (!Riuscito(r.get())) FallisciServer(r.get(), sql);
        if (Scrittura(r.get())) ScritturaConfermata();  // committed as it ran
        return;
    }
    // One statement goes in the pipeline with its savepoint, parsed apart from
    // it: a syntax error must not take the savepoint (and the transaction) along.
    const NonBloccante nb(conn_);
    if (!PQenterPipelineMode(conn_)) FallisciServer(nullptr, sql);
    const int codaInviata = static_cast<int>(coda_.size());
    for (const std::string& cmd : coda_) Invia(conn_, cmd.c_str());
    Invia(conn_, kSalva);
    Invia(conn_, sql.c_str());
    Invia(conn_, kRilascia);
    scritto_ = true;  // statements without rows: taken as changing something
    Esito e;
    e.persa = !Sincronizza(conn_);
    for (int k = 0; k < codaInviata; ++k) Leggi(conn_, Passo::Coda, e);
    for (Passo p : {Passo::Salva, Passo::Esegui, Passo::Rilascia, Passo::Sync}) Leggi(conn_, p, e);
    if (e.persa || !PQexitPipelineMode(conn_) || PQstatus(conn_) != CONNECTION_OK) {
        coda_.clear();  // the levels stay open, as above
        std::fill(aperto_.begin(), aperto_.end(), true);
        ChiudiSeBloccata();
        FallisciServer(e.errore.get(), sql);
    }
    coda_.clear();
    std::fill(aperto_.begin(), aperto_.end(), true);
    if (!e.errore) return;
    if (e.salvato) Ripristina();
    if (Stato(e.errore.get()) != "42601" || !e.salvato) FallisciServer(e.errore.get(), sql);
    // Several statements in one text (or a syntax error): the simple protocol
    // takes them, the savepoint set beforehand.
    EseguiSemplice(kSalva, sql);
    Risultato r(EseguiEntro(conn_, (sql + "\n;" + kRilascia).c_str()));
    if (Riuscito(r.get())) return;
    if (PQstatus(conn_) == CONNECTION_OK) Ripristina();
    FallisciServer(r.get(), sql);
}

void Sessione::Begin() {
    Assicura();
    if (livello_ == 0) scritto_ = false;
    ++livello_;
    coda_.push_back(livello_ == 1 ? std::string("BEGIN") : "SAVEPOINT sp" + std::to_string(livello_));
    aperto_.push_back(false);
}

void Sessione::Commit() {
    if (livello_ == 0) return;
    const int l = livello_;
    if (!aperto_.back()) {  // nothing ran in it: the server never heard of it
        coda_.pop_back();
        --livello_;
        aperto_.pop_back();
        return;
    }
    if (l > 1) {
        coda_.push_back("RELEASE SAVEPOINT sp" + std::to_string(l));
        --livello_;
        aperto_.pop_back();
        return;
    }
    std::string testo;
    for (const std::string& cmd : coda_) testo += cmd + "; ";
    testo += "COMMIT";
    coda_.clear();
    livello_ = 0;
    aperto_.clear();
    if (!conn_) throw Error(kErroreServer, "Connessione al server dei dati chiusa durante una transazione.");
    Risultato r(EseguiEntro(conn_, testo.c_str()));
    // A transaction broken by an earlier failure ends as ROLLBACK.
    // Only a transaction that wrote is a change stored.
    const bool scritto = std::exchange(scritto_, false);
    if (Riuscito(r.get()) && std::strcmp(PQcmdStatus(r.get()), "COMMIT") == 0) {
        if (scritto) ScritturaConfermata();
        return;
    }
    // Whatever went wrong, the session leaves no transaction open behind it.
    ++annullate_;
    if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE)
        Risultato(EseguiEntro(conn_, "ROLLBACK"));
    if (!Riuscito(r.get()) && Stato(r.get()) != "25P02") FallisciServer(r.get(), "COMMIT");
    throw Error(3000, "La transazione sul server dei dati era già stata annullata da un errore precedente: "
                      "nessuna modifica è stata registrata.");
}

void Sessione::Rollback() {
    if (livello_ == 0) return;
    const int l = livello_;
    if (!aperto_.back()) {
        coda_.pop_back();
        --livello_;
        aperto_.pop_back();
        return;
    }
    --livello_;
    aperto_.pop_back();
    ++annullate_;
    if (l > 1) {
        // Undoing a nested level cannot fail short of the transaction: it
        // travels with whatever the transaction sends next, as BEGIN does.
        const std::string sp = "sp" + std::to_string(l);
        coda_.push_back("ROLLBACK TO SAVEPOINT " + sp);
        coda_.push_back("RELEASE SAVEPOINT " + sp);
        return;
    }
    coda_.clear();
    if (!Usabile()) return;  // the server drops the transaction itself
    Risultato r(EseguiEntro(conn_, "ROLLBACK"));
    if (!Riuscito(r.get()) && PQstatus(conn_) == CONNECTION_OK) FallisciServer(r.get(), "ROLLBACK");
}

void Sessione::AdvisoryXactLock(long long key) {
    Comando c = Prepara("SELECT pg_advisory_xact_lock($1)", std::vector<TipoParam>{TipoParam::Intero});
    c.BindInt(1, key);
    c.Step();
}

std::string Sessione::AdvisoryXactLockConId(long long key) {
    Comando c = Prepara("SELECT pg_advisory_xact_lock($1), txid_current()::text", std::vector<TipoParam>{TipoParam::Intero});
    c.BindInt(1, key);
    if (!c.Step()) return {};
    return std::string(c.Text(1));
}

std::string Sessione::StatoTransazione(const std::string& id) {
    Comando c = Prepara("SELECT txid_status($1::text::bigint)", std::vector<TipoParam>{TipoParam::Testo});
    c.BindText(1, id);
    if (!c.Step() || c.IsNull(0)) return {};
    return std::string(c.Text(0));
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
