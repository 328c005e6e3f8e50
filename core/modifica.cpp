#include "core/modifica.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>

#include "core/globals.h"
#include "core/righe_stagione.h"
#include "core/ripristino.h"
#include "core/versione.h"
#include "platform/db/collegamento.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace core {

using namespace ripristino;

namespace {

std::string Adesso() {
    const files::DateTime t = files::Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

std::string& PassoFallito() {
    static std::string passo;
    return passo;
}

}  // namespace

namespace {
int& Detentori() {
    static int n = 0;
    return n;
}
}  // namespace

bool BloccoPrenotazioniPreso() { return Detentori() > 0; }

namespace {
// The booking locks this process holds, to ask them whether they still hold:
// a lock on the server is lost with its session, which may have ended during
// a network outage without a word reaching us, so the server is asked.
std::vector<const BloccoPrenotazioni*>& Blocchi() {
    static std::vector<const BloccoPrenotazioni*> b;
    return b;
}
bool BloccoAncoraPreso() {
    return std::any_of(Blocchi().begin(), Blocchi().end(), [](const BloccoPrenotazioni* b) { return b->Confermato(); });
}
}  // namespace

namespace {
struct Avviso {
    std::string testo, titolo;
    int pulsanti;
};
std::vector<Avviso>& Avvisi() {
    static std::vector<Avviso> a;
    return a;
}
}  // namespace

void AvvisoDopoBlocco(const std::string& testo, int pulsanti, const std::string& titolo) {
    if (!BloccoPrenotazioniPreso()) {
        forms::MsgBox(testo, pulsanti, titolo);
        return;
    }
    Avvisi().push_back({testo, titolo, pulsanti});
}

bool RecuperaSeServe(int timeoutMs) {
    // On a server every change is one server transaction, which a cut
    // drops whole: none is ever left half-done there, and the copy tool
    // brings none from the files.
    if (db::AtomicAcrossFiles()) return true;
    if (!db::FileExists(FileRipristino)) return true;
    if (db::OpenDatabase(FileRipristino).OpenRecordset("SELECT Id FROM Modifiche").Eof()) return true;
    // This process's own change under way is not left unfinished.
    if (BloccoPrenotazioniPreso()) return true;
    BloccoPrenotazioni blocco;
    return blocco.Prendi(timeoutMs);
}

bool BloccoPrenotazioni::Prendi(int timeoutMs) {
    if (preso_ && lock_.Locked()) return true;
    // Held once but lost since (the server's lock session went away): counted
    // as released before it is taken again.
    if (preso_) Rilascia();
    if (!lock_.TryLock(0)) {
        // Another workstation holds it: the wait begins (a step a test can
        // wait for, to know this workstation is waiting).
        FallisciSe("blocco-atteso");
        if (timeoutMs == 0 || !lock_.TryLock(timeoutMs)) return false;
    }
    preso_ = true;
    ++Detentori();
    Blocchi().push_back(this);
    try {
        RecuperaModifiche();
    } catch (...) {
        Rilascia();
        throw;
    }
    return true;
}

void BloccoPrenotazioni::PrendiPerScrivere() {
    if (!Prendi(30000))
        throw db::Error(3260, "Archivio bloccato da un'altra postazione: nulla è stato registrato. "
                              "Riprovare fra qualche istante.");
}

void BloccoPrenotazioni::Rilascia() {
    if (!preso_) return;
    preso_ = false;
    Blocchi().erase(std::remove(Blocchi().begin(), Blocchi().end(), this), Blocchi().end());
    lock_.Unlock();
    --Detentori();
    // Not while an error unwinds: they wait for the next release.
    if (Detentori() > 0 || std::uncaught_exceptions() > 0) return;
    std::vector<Avviso> avvisi;
    avvisi.swap(Avvisi());
    for (const Avviso& a : avvisi) forms::MsgBox(a.testo, a.pulsanti, a.titolo);
}

// ---- ModificaPrenotazione -------------------------------------------------------

struct ModificaPrenotazione::Impl {
    std::string operazione;
    std::vector<AmbitoCopia> ambiti;
    std::vector<PeriodoRiconto> periodi;
    int16_t hotelNuovo = 0;
    int32_t numeroNuovo = 0;
    std::vector<std::pair<int16_t, int32_t>> rinnovate;  // bookings whose stamp the change renews
    std::vector<std::pair<int16_t, int32_t>> copiate;    // bookings whose every per-booking table is copied
    std::vector<LetturaPrenotazione*> seguite;            // readings moved to the new stamps when confirmed
    long long id = 0;
    bool iniziata = false, confermata = false, chiusa = false;
    // On a database server the change is one server transaction instead of a
    // record: the whole folder's, or a savepoint of it for a change begun
    // inside another one.
    bool server = false;
    std::unique_ptr<db::FolderTransaction> tx;
    std::unique_ptr<db::Database> dbPunto;
    std::unique_ptr<db::Transaction> punto;
};

namespace {
int& ModificheServerAperte() {
    static int n = 0;
    return n;
}

}  // namespace

ModificaPrenotazione::ModificaPrenotazione(std::string_view operazione) : p_(std::make_unique<Impl>()) {
    p_->operazione = std::string(operazione);
}

ModificaPrenotazione::~ModificaPrenotazione() {
    try {
        Annulla();
    } catch (...) {
        // The record stays: whoever next takes the booking lock puts it back.
    }
}

void ModificaPrenotazione::Prenotazione(int16_t hotel, int32_t n) {
    for (const TabellaPerNumero& t : TabellePerNumero())
        Aggiungi(p_->ambiti, FileNellaStagione(t.file, G().PrefissoStagione), t.tabella,
                 "NumeroHotel = ? and " + t.campo + " = ?", {hotel, n});
    p_->copiate.emplace_back(hotel, n);
    // The stamp's table is one of those just named.
    const std::pair<int16_t, int32_t> chiave{hotel, n};
    if (n > 0 && std::find(p_->rinnovate.begin(), p_->rinnovate.end(), chiave) == p_->rinnovate.end())
        p_->rinnovate.push_back(chiave);
}

void ModificaPrenotazione::Rinnova(int16_t hotel, int32_t n) {
    if (n <= 0) return;  // a working number is no stored booking
    const std::pair<int16_t, int32_t> chiave{hotel, n};
    if (std::find(p_->rinnovate.begin(), p_->rinnovate.end(), chiave) != p_->rinnovate.end()) return;
    p_->rinnovate.push_back(chiave);
    // Put back with the rest on undo: an undone change leaves the stamp as it was.
    Aggiungi(p_->ambiti, G().PrefissoStagione + "Scheda_Prenotazione.mdb", "Versioni_Prenotazione",
             "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n});
}

void ModificaPrenotazione::Ambito(std::string_view file, std::string_view tabella, std::string_view criterio,
                                  const db::Params& valori) {
    Aggiungi(p_->ambiti, file, tabella, criterio, valori);
}

void ModificaPrenotazione::Periodo(int16_t hotel, std::string_view dal, std::string_view al) {
    AggiungiPeriodo(p_->periodi, hotel, std::string(dal), std::string(al));
}

void ModificaPrenotazione::NumeroNuovo(int16_t hotel, int32_t n) {
    p_->hotelNuovo = hotel;
    p_->numeroNuovo = n;
    Prenotazione(hotel, n);
}

void ModificaPrenotazione::Inizia() {
    if (p_->iniziata) return;
    // Without the lock another workstation's recovery could take this change
    // for a dead one and undo it under our feet.
    if (!BloccoPrenotazioniPreso())
        throw db::Error(3260, "Modifica della prenotazione senza il blocco dell'archivio prenotazioni.");
    if (db::AtomicAcrossFiles()) {
        if (ModificheServerAperte() == 0) {
            p_->tx = std::make_unique<db::FolderTransaction>();
        } else {
            p_->dbPunto = std::make_unique<db::Database>(db::OpenDatabase(FileRipristino));
            p_->punto = std::make_unique<db::Transaction>(*p_->dbPunto);
        }
        ++ModificheServerAperte();
        p_->server = p_->iniziata = true;
        return;
    }
    // The copy is read first, outside the record's transaction: under the
    // booking lock nobody changes these rows meanwhile.
    // One look at the folder for every file named (most per-booking files
    // of an installation never exist).
    const std::vector<std::string> presenti = db::ListFiles("*.mdb");
    const auto presente = [&](const std::string& file) {
        return std::any_of(presenti.begin(), presenti.end(), [&](const std::string& f) { return text::EqualsNoCase(f, file); });
    };
    const auto copia = [&] {
        for (AmbitoCopia& a : p_->ambiti) {
            a.righe.clear();
            if (!presente(a.file)) continue;
            // The open makes what an older file lacks: a table still missing was
            // taken from the file, and the change would stop half-way at it.
            // Refused now, before anything is written.
            if (!db::IsKnownTable(a.file, a.tabella))
                throw db::Error(3078, "Il file " + a.file + " è danneggiato: manca la tabella " + a.tabella +
                                          ". Il file non è stato modificato.");
            db::Recordset rs = db::OpenDatabase(a.file).OpenRecordset("SELECT * FROM [" + a.tabella + "] WHERE " + a.criterio,
                                                                      a.valori);
            a.righe = RigheCopiate(rs);
        }
    };
    try {
        copia();
    } catch (const db::Error&) {
        // Nothing was written: the number drawn for the change goes back
        // (when it cannot, a gap in the numbering is all that is left).
        try {
            RestituisciNumero(p_->hotelNuovo, p_->numeroNuovo);
        } catch (const db::Error&) {
        }
        throw;
    }
    std::string periodi;
    for (const PeriodoRiconto& p : p_->periodi) {
        Pezzo(periodi, std::to_string(p.hotel));
        Pezzo(periodi, p.dal);
        Pezzo(periodi, p.al);
    }
    db::Recordset mod = db::OpenDatabase(FileRipristino).OpenRecordset("Modifiche");
    mod.AddNew();
    mod["Operazione"] = text::Left(p_->operazione, 50);
    mod["Postazione"] = files::PCLocal();
    mod["Processo"] = static_cast<long long>(getpid());
    mod["Inizio"] = Adesso();
    mod["NumeroHotel"] = p_->hotelNuovo;
    mod["NumeroNuovo"] = p_->numeroNuovo;
    mod["Copia"] = CodificaAmbiti(p_->ambiti);
    mod["Periodi"] = periodi;
    mod.Update();  // one statement: the record is there whole, or not at all
    mod.MoveToLastModified();
    p_->id = mod["Id"].AsLong();
    p_->iniziata = true;
}

void ModificaPrenotazione::Conferma() {
    if (!p_->iniziata || p_->chiusa) return;
    // Part of the change: they count only with it.
    const auto caricamento = G().UltimoCaricamento;
    std::vector<std::string> nuove;
    for (const auto& [hotel, n] : p_->rinnovate) nuove.push_back(RinnovaVersione(hotel, n));
    // The readings take the new stamps with the change, and only with it.
    const auto segui = [&] {
        for (LetturaPrenotazione* l : p_->seguite)
            for (size_t i = 0; i < p_->rinnovate.size(); ++i)
                if (l->registrata && l->hotel == p_->rinnovate[i].first && l->n == p_->rinnovate[i].second)
                    l->versione = nuove[i];
    };
    if (p_->server) {
        // Another workstation may hold the lock now and be changing the same
        // bookings: nothing of this change may count.
        bool preso = false;
        try {
            preso = BloccoAncoraPreso();
        } catch (...) {
            G().UltimoCaricamento = caricamento;  // the lock's connection lost: nothing counts
            throw;
        }
        if (!preso) {
            G().UltimoCaricamento = caricamento;
            throw db::Error(3260, "Il blocco dell'archivio prenotazioni è andato perso: la modifica non è stata registrata.");
        }
        try {
            if (p_->tx) p_->tx->Commit();
            else p_->punto->Commit();
        } catch (const db::Error& e) {
            // Not done, or not known to be: the screen's copy keeps the stamp it had.
            G().UltimoCaricamento = caricamento;
            if (e.Number() == db::kEsitoIgnoto) {
                // Perhaps stored: nothing is given back (the number drawn included).
                --ModificheServerAperte();
                p_->chiusa = true;
            }
            throw;
        }
        --ModificheServerAperte();
        p_->confermata = p_->chiusa = true;
        segui();
        return;
    }
    db::OpenDatabase(FileRipristino).Execute("DELETE FROM Modifiche WHERE Id = ?", {p_->id});
    p_->confermata = p_->chiusa = true;
    segui();
}

void ModificaPrenotazione::Segui(LetturaPrenotazione& letta) {
    if (std::find(p_->seguite.begin(), p_->seguite.end(), &letta) == p_->seguite.end()) p_->seguite.push_back(&letta);
}

void ModificaPrenotazione::Annulla() {
    if (!p_->iniziata || p_->chiusa) return;
    if (p_->server) {
        p_->chiusa = true;
        --ModificheServerAperte();
        if (p_->tx) p_->tx->Rollback();
        else p_->punto->Rollback();
        // Nothing of the change is left on the server, whatever happens now:
        // a number that cannot be given back with the connection lost is a
        // gap in the numbering, not a change to put back later.
        try {
            RestituisciNumero(p_->hotelNuovo, p_->numeroNuovo);
        } catch (const db::Error& e) {
            if (!db::CollegamentoPerso(e)) throw;
        }
        return;
    }
    Ripristina(p_->id);
    p_->chiusa = true;
}

bool ModificaPrenotazione::Iniziata() const { return p_->iniziata; }

bool ModificaPrenotazione::SenzaRighe(std::string_view file, std::string_view tabella, std::string_view campo,
                                      int16_t hotel, int32_t n) const {
    if (!p_->iniziata || p_->server || p_->chiusa) return false;
    const std::pair<int16_t, int32_t> chiave{hotel, n};
    if (std::find(p_->copiate.begin(), p_->copiate.end(), chiave) == p_->copiate.end()) return false;
    // The table is copied by the field named: the copy's criterion holds the
    // booking's rows by that field (other scopes only widen it).
    const auto& perNumero = TabellePerNumero();
    const bool copiataCosi = std::any_of(perNumero.begin(), perNumero.end(), [&](const TabellaPerNumero& t) {
        return text::EqualsNoCase(t.tabella, tabella) && text::EqualsNoCase(t.campo, campo) &&
               text::EqualsNoCase(FileNellaStagione(t.file, G().PrefissoStagione), file);
    });
    if (!copiataCosi) return false;
    const auto a = std::find_if(p_->ambiti.begin(), p_->ambiti.end(), [&](const AmbitoCopia& x) {
        return text::EqualsNoCase(x.file, file) && text::EqualsNoCase(x.tabella, tabella);
    });
    return a != p_->ambiti.end() && a->righe.empty();
}
bool ModificaPrenotazione::Confermata() const { return p_->confermata; }

namespace {
std::function<void()>& AzionePasso() {
    static std::function<void()> a;
    return a;
}
}  // namespace

void FallisciAlPasso(std::string_view passo) {
    PassoFallito() = std::string(passo);
    AzionePasso() = nullptr;
}

void AzioneAlPasso(std::string_view passo, std::function<void()> azione) {
    PassoFallito() = std::string(passo);
    AzionePasso() = std::move(azione);
}

void FallisciSe(std::string_view passo) {
    if (PassoFallito().empty() || PassoFallito() != passo) return;
    if (AzionePasso()) return AzionePasso()();
    throw db::Error(3035, "Errore provocato al passo " + std::string(passo) + ".");
}

}  // namespace core
