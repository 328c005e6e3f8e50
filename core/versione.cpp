#include "core/versione.h"

#include <cstdlib>
#include <optional>

#include "core/globals.h"
#include "core/modifica.h"
#include "platform/db/db.h"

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

std::string VersionePrenotazione(int16_t hotel, int32_t n) {
    db::Recordset rs = Apri().OpenRecordset(
        "SELECT Versione FROM Versioni_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {hotel, n});
    return rs.Eof() ? std::string() : rs["Versione"].AsString();
}

std::map<int16_t, std::string> VersioniPrenotazione(int32_t n) {
    std::map<int16_t, std::string> out;
    db::Recordset rs = Apri().OpenRecordset(
        "SELECT NumeroHotel, Versione FROM Versioni_Prenotazione WHERE NumeroPrenotazione = ?", {n});
    for (; !rs.Eof(); rs.MoveNext()) out[static_cast<int16_t>(rs["NumeroHotel"].AsLong())] = rs["Versione"].AsString();
    return out;
}

void RinnovaVersione(int16_t hotel, int32_t n) {
    if (n <= 0) return;
    db::Database d = Apri();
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
}

struct CambioDaFinestra::Impl {
    // Released after the change is confirmed or undone.
    BloccoPrenotazioni blocco;
    std::optional<ModificaPrenotazione> modifica;
};

CambioDaFinestra::CambioDaFinestra(int16_t hotel, int32_t n, std::string_view operazione) {
    if (n <= 0) return;
    if (BloccoPrenotazioniPreso()) {
        RinnovaVersione(hotel, n);
        return;
    }
    p_ = std::make_unique<Impl>();
    // A save under way checks the stamp and writes under the lock: this
    // change comes wholly before or after it.
    if (!p_->blocco.Prendi(30000)) {
        p_.reset();
        throw db::Error(3260, "Un'altra postazione sta registrando una prenotazione: riprovare fra qualche istante.");
    }
    auto& m = p_->modifica.emplace(operazione);
    m.Prenotazione(hotel, n);
    m.Inizia();
}

CambioDaFinestra::~CambioDaFinestra() = default;

void CambioDaFinestra::Conferma() {
    if (!p_) return;
    p_->modifica->Conferma();
    p_.reset();
}

void RicordaCaricamento(int16_t hotel, int32_t n, const std::string& versione) {
    G().UltimoCaricamento = {hotel, n, versione};
}

void DimenticaCaricamento() { G().UltimoCaricamento = {}; }

bool CaricamentoAttuale(int16_t hotel, int32_t n) {
    if (!Caricata(hotel, n)) return true;
    db::Recordset t = Apri().OpenRecordset(
        "SELECT NumeroHotel FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {hotel, n});
    // Deleted, or moved to another hotel, since the screen loaded it.
    if (t.Eof()) return false;
    return VersionePrenotazione(hotel, n) == G().UltimoCaricamento.Versione;
}

std::string MessaggioCaricamentoSuperato(int32_t n) {
    return "La prenotazione n. " + std::to_string(n) +
           " è stata modificata da un'altra postazione dopo il caricamento: ricaricarla prima di registrare.";
}

void SpostaCaricamento(int16_t hotelDa, int32_t nDa, int16_t hotelA, int32_t nA) {
    if (!Caricata(hotelDa, nDa) || VersionePrenotazione(hotelDa, nDa) != G().UltimoCaricamento.Versione) return;
    G().UltimoCaricamento = {hotelA, nA, VersionePrenotazione(hotelA, nA)};
}

}  // namespace core
