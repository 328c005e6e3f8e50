// The room rows of a booking against their charge lines, as a change of the
// lines outside the save measures them: see conto_camera.h.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "charges/arrangiamento.h"
#include "charges/conto_camera.h"
#include "charges/giorni.h"
#include "charges/tariffe.h"
#include "core/righe_stagione.h"
#include "core/dates.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"

namespace charges {
namespace {

using text::Currency;
using text::Trim;

// A room's lines that lie inside a stay (its arrival, then its departure).
constexpr const char* kRigheNelSoggiorno =
    "SELECT * FROM Arrangiamento WHERE NumeroHotel = ? AND CodiceCliente = ? AND NumeroCamera = ? "
    "AND DataInizio >= ? AND DataFine <= ?";

}  // namespace

// The key is the row's line key in upper case, then its two dates, for example ending in
// "|20240610|20240613". The mark `righe` counts only when the room number is blank. Dates are
// trimmed but not converted, so a caller must pass them in the form the booking rows store, or the
// key finds nothing in the map of LeggiRigheStanze.
std::string StanzaDellaRiga(const std::string& camera, const std::string& tipo, const std::string& righe,
                            const std::string& arrivo, const std::string& partenza) {
    return text::UCase(CameraRighe(camera, tipo, Trim(camera).empty() ? righe : std::string())) + "|" +
           Trim(arrivo) + "|" + Trim(partenza);
}

RigheStanze LeggiRigheStanze(int16_t hotel, int32_t n) {
    RigheStanze stanze;
    const std::string prefisso = core::G().PrefissoStagione;
    db::Database arr = db::OpenDatabase(core::FileArrangiamento());
    for (db::Recordset c = db::OpenDatabase(prefisso + "Camere_Prenotazione.mdb")
                               .OpenRecordset("SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND "
                                              "NumeroPrenotazione = ?",
                                              {hotel, n});
         !c.Eof(); c.MoveNext()) {
        const std::string arrivo = Trim(c["DataArrivo"].AsString()), partenza = Trim(c["DataPartenza"].AsString());
        // Indexing creates the entry, so a row without lines is still in the map, with zero sums
        // and `quante` 0.
        RigheDellaStanza& s = stanze[StanzaDellaRiga(c["NumeroCamera"].AsString(), c["TipoCamera"].AsString(),
                                                     c["RigheCamera"].AsString(), arrivo, partenza)];
        s.giorniTariffa = static_cast<long>(c["GiorniTariffa"].AsLong());
        s.offerta = Trim(c["OffertaS"].AsString());
        const auto dal = GiornoArchivio(arrivo), al = GiornoArchivio(partenza);
        // One flag per night, the departure day left out: 20240610 to 20240613 gives three. Dates
        // that give no day, or a departure not after the arrival, give no flags.
        std::vector<bool> coperte(dal && al && *dal < *al ? static_cast<size_t>(*al - *dal) : 0);
        VociDellaCostruzione voci(c["NumeroCamera"].AsString());
        // The key's lines inside the stay: the room line's own.
        for (db::Recordset r = arr.OpenRecordset(kRigheNelSoggiorno,
                                                 {hotel, n,
                                                  CameraRighe(c["NumeroCamera"].AsString(), c["TipoCamera"].AsString(),
                                                              c["RigheCamera"].AsString()),
                                                  arrivo, partenza});
             !r.Eof(); r.MoveNext()) {
            s.somma += r["ImportoTotale"].AsCurrency();
            if (!voci.DellaPensione(r)) s.extra += r["ImportoTotale"].AsCurrency();
            ++s.quante;
            const auto inizio = GiornoArchivio(r["DataInizio"].AsString()), fine = GiornoArchivio(r["DataFine"].AsString());
            // The line's amount is already in the sums; without readable dates it only covers no
            // night.
            if (!dal || !inizio || !fine) continue;
            // DataFine is the morning after the last night: in a stay from 20240610, a line from
            // 20240610 to 20240612 sets flags 0 and 1.
            for (long g = *inizio; g < *fine; ++g)
                if (g >= *dal && static_cast<size_t>(g - *dal) < coperte.size()) coperte[static_cast<size_t>(g - *dal)] = true;
        }
        // all_of is true on an empty range, so the empty test keeps a stay without nights from
        // passing as fully covered.
        s.tutteLeNotti = !coperte.empty() && std::all_of(coperte.begin(), coperte.end(), [](bool b) { return b; });
    }
    return stanze;
}

namespace {

// The lines of a room inside its stay, in stored order.
db::Recordset RigheNelSoggiorno(const std::string& camera, int32_t prenotazione, const std::string& arrivo,
                                const std::string& partenza) {
    return db::OpenDatabase(core::FileArrangiamento())
        .OpenRecordset(kRigheNelSoggiorno,
                       {core::G().NumeroHotel, prenotazione, camera, arrivo, partenza});
}

// What a line is, whatever it costs: all that prices it, package days of
// none, 0 and 1 alike (every night), any offer at the standard rate alike.
std::string Identita(db::Recordset& rs) {
    const long long pacchetto = rs["Pacchetto"].IsNull() ? 1 : rs["Pacchetto"].AsLong();
    const std::string offerta = rs["OffertaS"].AsString();
    // The amounts are left out, so a line rebuilt at another price still matches its snapshot,
    // while one with other dates or quantity counts as added.
    return text::UCase(Trim(rs["Calendario"].AsString())) + "|" + text::UCase(Trim(rs["Tariffario"].AsString())) + "|" +
           text::UCase(Trim(rs["Arrangiamento"].AsString())) + "|" + std::to_string(rs["VoceAddebito"].AsLong()) + "|" +
           Trim(rs["DataInizio"].AsString()) + "|" + Trim(rs["DataFine"].AsString()) + "|" +
           std::to_string(rs["NumeroConto"].AsLong()) + "|" + rs["Quantità"].AsCurrency().ToString() + "|" +
           std::to_string(pacchetto == 0 ? 1 : pacchetto) + "|" +
           (OffertaNormale(core::G().NumeroHotel, offerta) ? std::string() : text::UCase(Trim(offerta)));
}

}  // namespace

// Identical lines share one entry, their amounts queued in the order read; RiportaAlTotale hands
// them out again in that order.
FotoRighe FotografaRighe(const std::string& camera, int32_t prenotazione, const std::string& arrivo,
                         const std::string& partenza) {
    FotoRighe foto;
    for (db::Recordset rs = RigheNelSoggiorno(camera, prenotazione, arrivo, partenza); !rs.Eof(); rs.MoveNext())
        foto[Identita(rs)].emplace_back(rs["ImportoUnitario"].AsCurrency(), rs["ImportoTotale"].AsCurrency());
    return foto;
}

// Works in two passes over one recordset: the first gives found lines their old amounts and notes
// what the added ones cost, the second writes the shares of what is left.
void RiportaAlTotale(const std::string& camera, int32_t prenotazione, const std::string& arrivo,
                     const std::string& partenza, const FotoRighe& prima, Currency totale, bool condividi) {
    db::Recordset rs = RigheNelSoggiorno(camera, prenotazione, arrivo, partenza);
    // How many snapshot amounts of each identity are already given back: with two identical lines
    // before and three now, the third counts as added.
    std::map<std::string, size_t> usate;
    std::vector<std::optional<Currency>> nuove;  // by line: what a line the build added costs now
    Currency tenute{}, adesso{};
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string chi = Identita(rs);
        const auto p = prima.find(chi);
        size_t& k = usate[chi];
        if (p == prima.end() || k >= p->second.size()) {
            nuove.emplace_back(rs["ImportoTotale"].AsCurrency());
            adesso += rs["ImportoTotale"].AsCurrency();
            continue;
        }
        // An empty entry for a kept line keeps `nuove` in step with the recordset, which the
        // second pass relies on.
        nuove.emplace_back();
        const auto& [unitario, importo] = p->second[k++];
        tenute += importo;
        if (unitario == rs["ImportoUnitario"].AsCurrency() && importo == rs["ImportoTotale"].AsCurrency()) continue;
        rs.Edit();
        rs["ImportoUnitario"] = unitario;
        rs["ImportoTotale"] = importo;
        rs.Update();
    }
    const Currency resto = totale - tenute;
    // A positive `adesso` also guarantees a divisor and at least one added line, so `cara` is set
    // below. A `resto` of exactly zero goes on and brings the added lines to zero.
    if (!condividi || adesso <= Currency{} || resto < Currency{} || adesso == resto) return;
    std::vector<Currency> quote(nuove.size());
    Currency diviso{};
    std::optional<size_t> cara;
    for (size_t k = 0; k < nuove.size(); ++k) {
        if (!nuove[k]) continue;
        // Counted exactly: a share to the cent, half away from zero.
        const __int128 prodotto = static_cast<__int128>(nuove[k]->Raw()) * resto.Raw();
        const __int128 meta = adesso.Raw() / 2;
        const int64_t raw = static_cast<int64_t>((prodotto >= 0 ? prodotto + meta : prodotto - meta) / adesso.Raw());
        // A cent is 100 raw units. Three added lines of 30.00 sharing 100.00 get 333333 raw each,
        // rounded here to 333300, that is 33.33.
        quote[k] = Currency::FromRaw((raw + (raw < 0 ? -50 : 50)) / 100 * 100);
        diviso += quote[k];
        if (!cara || *nuove[k] > *nuove[*cara]) cara = k;
    }
    // Makes the shares add up to `resto` exactly: in the case of three equal lines, 99.99 is
    // shared out and the first takes the missing 0.01, since a tie keeps the earlier line.
    quote[*cara] += resto - diviso;
    size_t k = 0;
    for (rs.MoveFirst(); !rs.Eof() && k < nuove.size(); rs.MoveNext(), ++k) {
        // Only the total is written; the unit amount of an added line stays as the build left it.
        if (!nuove[k] || quote[k] == rs["ImportoTotale"].AsCurrency()) continue;
        rs.Edit();
        rs["ImportoTotale"] = quote[k];
        rs.Update();
    }
}

namespace {
// The one registered callback of the process, held in a function's static so that it exists, as
// null, from the first call on.
ContoPrenotazione& Conto() {
    static ContoPrenotazione conto = nullptr;
    return conto;
}
}  // namespace

void ImpostaContoPrenotazione(ContoPrenotazione c) { Conto() = c; }

// Does nothing until a callback is registered, or for a booking number of zero or below. `prima`
// must be read with LeggiRigheStanze before the lines change, since the callback compares against
// it.
void RicontaContoPrenotazione(int16_t hotel, int32_t n, const RigheStanze& prima) {
    if (Conto() && n > 0) Conto()(hotel, n, prima);
}

}  // namespace charges
