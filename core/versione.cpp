#include "core/versione.h"

#include <cstdlib>
#include <optional>

#include "core/copia_programma.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/forms/forms.h"

namespace core {

namespace {

// Declared in core/tables.cpp.
constexpr const char* File = "Scheda_Prenotazione.mdb";

// The booking's changes counted: every change is made under the booking
// lock, so no two give the same count, and a load never reads the stamp of
// a change still under way (while one is, the load waits for the lock), so
// a stamp put back by an undone change was never seen by a screen.
std::string NuovaVersione(const std::string& vecchia) {
    return std::to_string(std::strtoll(vecchia.c_str(), nullptr, 10) + 1);
}

db::Database Apri() { return db::OpenDatabase(G().PrefissoStagione + File); }

bool Caricata(int16_t hotel, int32_t n) {
    const auto& c = G().UltimoCaricamento;
    return c.NumeroPrenotazione > 0 && c.NumeroHotel == hotel && c.NumeroPrenotazione == n;
}

}  // namespace

db::DaAprire LetturaVersione(int16_t hotel, int32_t n) {
    return {Apri(), "SELECT Versione FROM Versioni_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
            {hotel, n}};
}

std::string VersioneDa(db::Recordset& rs) { return rs.Eof() ? std::string() : rs["Versione"].AsString(); }

std::string VersionePrenotazione(int16_t hotel, int32_t n) {
    const db::DaAprire l = LetturaVersione(hotel, n);
    db::Recordset rs = db::Database(l.db).OpenRecordset(l.select, l.params);
    return VersioneDa(rs);
}

std::map<int16_t, std::string> VersioniPrenotazione(int32_t n) {
    std::map<int16_t, std::string> out;
    db::Recordset rs = Apri().OpenRecordset(
        "SELECT NumeroHotel, Versione FROM Versioni_Prenotazione WHERE NumeroPrenotazione = ?", {n});
    for (; !rs.Eof(); rs.MoveNext()) out[static_cast<int16_t>(rs["NumeroHotel"].AsLong())] = rs["Versione"].AsString();
    return out;
}

std::string RinnovaVersione(int16_t hotel, int32_t n) {
    if (n <= 0) return {};
    db::Database d = Apri();
    // The booking loaded on the screen: its stamp as loaded is the one
    // stored while the change holds the lock, and is moved on in one
    // statement that finds it still so; otherwise it is read first.
    if (Caricata(hotel, n) && !G().UltimoCaricamento.Versione.empty()) {
        const std::string vecchia = G().UltimoCaricamento.Versione, nuova = NuovaVersione(vecchia);
        if (d.Execute("UPDATE Versioni_Prenotazione SET Versione = ? WHERE NumeroHotel = ? AND NumeroPrenotazione = ? "
                      "AND Versione = ?",
                      {nuova, hotel, n, vecchia}) > 0) {
            G().UltimoCaricamento.Versione = nuova;
            return nuova;
        }
    }
    db::Recordset rs = d.OpenRecordset(
        "SELECT * FROM Versioni_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {hotel, n});
    const std::string vecchia = rs.Eof() ? std::string() : rs["Versione"].AsString();
    const std::string nuova = NuovaVersione(vecchia);
    if (rs.Eof()) {
        rs.AddNew();
        rs["NumeroHotel"] = hotel;
        rs["NumeroPrenotazione"] = n;
    } else {
        rs.Edit();
    }
    rs["Versione"] = nuova;
    rs.Update();
    if (Caricata(hotel, n) && G().UltimoCaricamento.Versione == vecchia) G().UltimoCaricamento.Versione = nuova;
    return nuova;
}

namespace {

bool Registrata(int16_t hotel, int32_t n) {
    return !Apri()
                .OpenRecordset("SELECT NumeroHotel FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                               {hotel, n})
                .Eof();
}

// The booking as stored now: the stamp before the header, so that a change
// landing in between leaves the reading older than the rows, and its write
// is refused, never let through.
LetturaPrenotazione LeggiOra(int16_t hotel, int32_t n) {
    LetturaPrenotazione l{hotel, n, false, {}};
    if (n <= 0) return l;
    l.versione = VersionePrenotazione(hotel, n);
    l.registrata = Registrata(hotel, n);
    return l;
}

}  // namespace

LetturaPrenotazione LeggiPrenotazione(int16_t hotel, int32_t n) {
    // A window beside the screen works on the booking the screen shows:
    // read afresh, a booking moved or deleted since the screen loaded it
    // would pass for one not stored yet, and the window would write its rows
    // under a number where no booking is.
    if (Caricata(hotel, n)) return {hotel, n, true, G().UltimoCaricamento.Versione};
    return LeggiOra(hotel, n);
}

void RileggiPrenotazione(LetturaPrenotazione& letta, int16_t hotel, int32_t n) {
    if (!letta.registrata || letta.hotel != hotel || letta.n != n) {
        letta = LeggiPrenotazione(hotel, n);
        return;
    }
    // The window shows its rows as stored now, and writes from them; a
    // booking gone from that hotel and number keeps the reading as it was.
    LetturaPrenotazione nuova = LeggiOra(hotel, n);
    if (nuova.registrata) letta = std::move(nuova);
}

bool PrenotazioneAndata(const LetturaPrenotazione& letta) {
    return letta.registrata && letta.n > 0 && !Registrata(letta.hotel, letta.n);
}

std::string MessaggioPrenotazioneAndata(int32_t n) {
    return "La prenotazione n. " + std::to_string(n) +
           " è stata cancellata o spostata in un altro hotel da un'altra postazione: nulla è stato registrato.";
}

std::string MotivoLetturaSuperata(const LetturaPrenotazione& letta) {
    if (!letta.registrata || letta.n <= 0) return {};
    if (PrenotazioneAndata(letta)) return MessaggioPrenotazioneAndata(letta.n);
    if (VersionePrenotazione(letta.hotel, letta.n) != letta.versione) return MessaggioCaricamentoSuperato(letta.n);
    return {};
}

bool ScritturaFinestra(const std::string& titolo, const std::function<void()>& scrivi) {
    try {
        scrivi();
        return true;
    } catch (const PrenotazioneSuperata& e) {
        forms::MsgBox(e.what(), forms::vbExclamation, titolo);
        return false;
    } catch (const PostazionePersa& e) {
        forms::MsgBox(e.Description(), forms::vbCritical, titolo);
        return false;
    }
}

void PrendiBloccoDaLettura(BloccoPrenotazioni& blocco, const LetturaPrenotazione* letta) {
    if (!blocco.Prendi(30000))
        throw db::Error(3260, "Un'altra postazione sta registrando una prenotazione: riprovare fra qualche istante.");
    if (!letta) return;
    if (const std::string motivo = MotivoLetturaSuperata(*letta); !motivo.empty()) {
        blocco.Rilascia();
        throw PrenotazioneSuperata(motivo);
    }
}

struct CambioDaFinestra::Impl {
    // Released after the change is confirmed or undone.
    BloccoPrenotazioni blocco;
    std::optional<ModificaPrenotazione> modifica;
};

CambioDaFinestra::CambioDaFinestra(int16_t hotel, int32_t n, std::string_view operazione, LetturaPrenotazione* letta,
                                   std::string_view registro) {
    // An unsaved card's rows are this copy's while its slot is.
    if (n <= 0) {
        ControllaNumeroDiLavoro(n);
        return;
    }
    if (BloccoPrenotazioniPreso()) {
        if (letta)
            if (const std::string motivo = MotivoLetturaSuperata(*letta); !motivo.empty()) throw PrenotazioneSuperata(motivo);
        const std::string nuova = RinnovaVersione(hotel, n);
        if (letta && letta->registrata) letta->versione = nuova;
        return;
    }
    p_ = std::make_unique<Impl>();
    PrendiBloccoDaLettura(p_->blocco, letta);
    auto& m = p_->modifica.emplace(operazione);
    m.Prenotazione(hotel, n);
    if (letta) m.Segui(*letta);
    // Nobody else writes these rows meanwhile: they name this booking, and
    // its changes wait for the lock.
    if (!registro.empty())
        m.Ambito("Storico.mdb", "Storico", "DataOp = ? and Operazione Like ?",
                 {files::TodayYYYYMMDD(), std::string(registro) + "*"});
    m.Inizia();
}

CambioDaFinestra::~CambioDaFinestra() = default;

void CambioDaFinestra::Conferma() {
    if (!p_) return;
    // The reading moves on with the commit itself: nothing is read after it,
    // so a connection lost then cannot leave the window behind its own change.
    p_->modifica->Conferma();
    p_.reset();
}

void RicordaCaricamento(int16_t hotel, int32_t n, const std::string& versione) {
    G().UltimoCaricamento = {hotel, n, versione};
}

void DimenticaCaricamento() { G().UltimoCaricamento = {}; }

bool CaricataAltra(int16_t hotel, int32_t n) {
    return G().UltimoCaricamento.NumeroPrenotazione > 0 && !Caricata(hotel, n);
}

bool CaricamentoAttuale(int16_t hotel, int32_t n) {
    if (!Caricata(hotel, n)) return true;
    db::Recordset t = Apri().OpenRecordset(
        "SELECT NumeroHotel FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {hotel, n});
    // Deleted, or moved to another hotel, since the screen loaded it.
    return CaricamentoAttuale(hotel, n, !t.Eof());
}

bool CaricamentoAttuale(int16_t hotel, int32_t n, bool registrata) {
    // The stamp is read only when it can decide.
    if (!Caricata(hotel, n) || !registrata) return CaricamentoAttuale(hotel, n, registrata, std::string());
    return CaricamentoAttuale(hotel, n, true, VersionePrenotazione(hotel, n));
}

bool CaricamentoAttuale(int16_t hotel, int32_t n, bool registrata, const std::string& versione) {
    if (!Caricata(hotel, n)) return true;
    return registrata && versione == G().UltimoCaricamento.Versione;
}

std::string MessaggioCaricamentoSuperato(int32_t n) {
    return "La prenotazione n. " + std::to_string(n) +
           " è stata modificata da un'altra postazione dopo il caricamento: ricaricarla prima di registrare.";
}

void SpostaCaricamento(const LetturaPrenotazione& da, const LetturaPrenotazione& a) {
    if (!Caricata(da.hotel, da.n) || da.versione.empty() || da.versione != G().UltimoCaricamento.Versione) return;
    G().UltimoCaricamento = {a.hotel, a.n, a.versione};
}

void SpostaCaricamento(int16_t hotelDa, int32_t nDa, int16_t hotelA, int32_t nA) {
    if (!Caricata(hotelDa, nDa) || VersionePrenotazione(hotelDa, nDa) != G().UltimoCaricamento.Versione) return;
    G().UltimoCaricamento = {hotelA, nA, VersionePrenotazione(hotelA, nA)};
}

}  // namespace core
