// The server session's transactions: held-back BEGIN and savepoints, the
// commit that says what was stored, and statements without rows.
#include "platform/db/pg_sessione_interno.h"

#include "platform/db/pg_attesa.h"

namespace db::pg {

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
    FinePipeline(e.persa, true, e.errore.get(), sql);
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

}  // namespace db::pg
