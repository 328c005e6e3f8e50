// The server session's statements: prepared once per text and parameter
// types, pipelined with their savepoints and the transaction commands held
// back, alone or several together. Its connection is made in
// pg_sessione_collegamento.cpp, its transactions kept in
// pg_sessione_transazione.cpp, its values bound and read in
// pg_sessione_comando.cpp.
#include "platform/db/pg_sessione_interno.h"

#include "platform/db/pg_attesa.h"

namespace db::pg {

bool Scrittura(const PGresult* r) {
    const std::string_view tag = PQcmdStatus(const_cast<PGresult*>(r));
    for (std::string_view t : {"INSERT ", "UPDATE ", "DELETE ", "MERGE "})
        if (tag.substr(0, t.size()) == t) return true;
    return false;
}

bool Riuscito(const PGresult* r) {
    if (!r) return false;
    const ExecStatusType st = PQresultStatus(r);
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY;
}

std::string_view Stato(const PGresult* r) {
    const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return s ? std::string_view(s) : std::string_view();
}

void Invia(PGconn* c, const char* sql) {
    ContaIstruzioni(sql);
    PQsendQueryParams(c, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
}

bool Sincronizza(PGconn* c) { return PQpipelineSync(c) == 1 && SvuotaEntro(c); }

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

namespace {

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

}  // namespace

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
        FinePipeline(e.persa, codaInviata > 0, e.errore.get(), is.sql);
        if (e.preparato && v) v->preparata = true;
        if (!e.errore) {
            PQclear(c.res_);
            c.res_ = e.risultato.release();
            Riuscita(Scrittura(c.res_), tx);
            return;
        }
        if (tx && e.salvato) Ripristina();
        if (tentativo == 0 && PreparaDiNuovo(v, Stato(e.errore.get()))) continue;
        FallisciServer(e.errore.get(), is.sql);
    }
}

void Sessione::FinePipeline(bool persa, bool codaInviata, const PGresult* errore, std::string_view contesto) {
    if (persa || !PQexitPipelineMode(conn_) || PQstatus(conn_) != CONNECTION_OK) {
        // The levels stay open: what follows fails until they are rolled
        // back, rather than run outside the transaction that was lost.
        // Those only queued went out with the statement, or with the
        // connection: either way none is any more a level the server
        // never heard of, whose commit could pass for done.
        coda_.clear();
        std::fill(aperto_.begin(), aperto_.end(), true);
        ChiudiSeBloccata();
        FallisciServer(errore, contesto);
    }
    if (codaInviata) {
        coda_.clear();
        std::fill(aperto_.begin(), aperto_.end(), true);
    }
}

void Sessione::Riuscita(bool scrive, bool tx) {
    // Outside a transaction the server stores what it ran as it ran it: the
    // write is committed now.
    if (scrive) {
        if (tx) scritto_ = true;
        else ScritturaConfermata();
    }
    if (preparate_ > kMaxPreparate) Sfoltisci();
}

bool Sessione::PreparaDiNuovo(Variante* v, std::string_view stato) {
    // A text whose tables changed under it (its columns), or a statement the
    // server no longer has: prepared again; nothing was done.
    if (!v || !v->preparata || (stato != "0A000" && stato != "26000")) return false;
    if (stato == "0A000") daRilasciare_.push_back(v->nome);
    v->nome = "s" + std::to_string(++contatoreNomi_);
    v->preparata = false;
    return true;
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
        bool prepara = false;  // its text's preparation goes with it: the first of the batch to need it
        bool preparato = false;
        Risultato risultato;
    };
    std::vector<Invio> invii;
    invii.reserve(comandi.size());
    for (Comando* c : comandi) {
        Istruzione& is = *c->istr_;
        is.uso = ++uso_;
        const size_t n = std::max(c->params_.size(), is.kinds.size());
        Invio x{c, std::vector<Oid>(n), std::vector<const char*>(n), nullptr, false, false, {}};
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
        for (size_t k = 0; k < invii.size(); ++k) {
            Invio& x = invii[k];
            const Istruzione& is = *x.c->istr_;
            const int n = static_cast<int>(x.tipi.size());
            // The same text twice in the batch is prepared once, before its first run.
            x.prepara = x.v && !x.v->preparata &&
                        std::none_of(invii.begin(), invii.begin() + static_cast<std::ptrdiff_t>(k),
                                     [&](const Invio& y) { return y.prepara && y.v == x.v; });
            if (x.prepara) PQsendPrepare(conn_, x.v->nome.c_str(), is.sql.c_str(), n, x.tipi.data());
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
            if (x.prepara) {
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
        FinePipeline(e.persa, codaInviata > 0, e.errore.get(), invii.front().c->istr_->sql);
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
            Riuscita(scrive, tx);
            return;
        }
        if (tx && e.salvato) Ripristina();
        Invio* colpevole = fallito >= 0 ? &invii[static_cast<size_t>(fallito)] : nullptr;
        if (tentativo == 0 && colpevole && PreparaDiNuovo(colpevole->v, Stato(e.errore.get()))) continue;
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
    FinePipeline(e.persa, codaInviata > 0, e.errore.get(), sql);
    if (!e.errore && descrizione) return descrizione.release();
    if (tx && salvato) {
        Risultato r(EseguiEntro(conn_, "ROLLBACK TO SAVEPOINT ds; RELEASE SAVEPOINT ds"));
        if (!Riuscito(r.get())) FallisciServer(r.get(), sql);
    }
    FallisciServer(e.errore.get(), sql);
}

}  // namespace db::pg
