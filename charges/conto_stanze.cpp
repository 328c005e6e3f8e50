// The room rows of a booking against their charge lines, as a change of the
// lines outside the save measures them: see conto_camera.h.
#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "charges/arrangiamento.h"
#include "charges/conto_camera.h"
#include "core/dates.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"

namespace charges {
namespace {

using text::Currency;
using text::Trim;

constexpr const char* kRigheCamera =
    "SELECT * FROM Arrangiamento WHERE NumeroHotel = ? AND CodiceCliente = ? AND NumeroCamera = ?";

// "YYYYMMDD" as a day number; nullopt for anything else.
std::optional<long> Giorno(std::string_view d) {
    if (!core::CtrlData(std::string_view(core::DataVideo(d)))) return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year{static_cast<int>(text::Val(text::Mid(d, 1, 4)))},
                             month{static_cast<unsigned>(text::Val(text::Mid(d, 5, 2)))},
                             day{static_cast<unsigned>(text::Val(text::Mid(d, 7, 2)))}};
    return static_cast<long>(sys_days{ymd}.time_since_epoch().count());
}

}  // namespace

std::string StanzaDellaRiga(const std::string& camera, const std::string& tipo, const std::string& righe,
                            const std::string& arrivo, const std::string& partenza) {
    return text::UCase(CameraRighe(camera, tipo, Trim(camera).empty() ? righe : std::string())) + "|" +
           Trim(arrivo) + "|" + Trim(partenza);
}

RigheStanze LeggiRigheStanze(int16_t hotel, int32_t n) {
    RigheStanze stanze;
    const std::string prefisso = core::G().PrefissoStagione;
    db::Database arr = db::OpenDatabase("Arrangiamento.mdb");
    for (db::Recordset c = db::OpenDatabase(prefisso + "Camere_Prenotazione.mdb")
                               .OpenRecordset("SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND "
                                              "NumeroPrenotazione = ?",
                                              {hotel, n});
         !c.Eof(); c.MoveNext()) {
        const std::string arrivo = Trim(c["DataArrivo"].AsString()), partenza = Trim(c["DataPartenza"].AsString());
        RigheDellaStanza& s = stanze[StanzaDellaRiga(c["NumeroCamera"].AsString(), c["TipoCamera"].AsString(),
                                                     c["RigheCamera"].AsString(), arrivo, partenza)];
        s.giorniTariffa = static_cast<long>(c["GiorniTariffa"].AsLong());
        s.offerta = Trim(c["OffertaS"].AsString());
        const auto dal = Giorno(arrivo), al = Giorno(partenza);
        std::vector<bool> coperte(dal && al && *dal < *al ? static_cast<size_t>(*al - *dal) : 0);
        // The key's lines inside the stay: the room line's own.
        for (db::Recordset r = arr.OpenRecordset(std::string(kRigheCamera) + " AND DataInizio >= ? AND DataFine <= ?",
                                                 {hotel, n,
                                                  CameraRighe(c["NumeroCamera"].AsString(), c["TipoCamera"].AsString(),
                                                              c["RigheCamera"].AsString()),
                                                  arrivo, partenza});
             !r.Eof(); r.MoveNext()) {
            s.somma += r["ImportoTotale"].AsCurrency();
            ++s.quante;
            const auto inizio = Giorno(r["DataInizio"].AsString()), fine = Giorno(r["DataFine"].AsString());
            if (!dal || !inizio || !fine) continue;
            for (long g = *inizio; g < *fine; ++g)
                if (g >= *dal && static_cast<size_t>(g - *dal) < coperte.size()) coperte[static_cast<size_t>(g - *dal)] = true;
        }
        s.tutteLeNotti = !coperte.empty() && std::all_of(coperte.begin(), coperte.end(), [](bool b) { return b; });
    }
    return stanze;
}

void PortaRigheAlTotale(const std::string& camera, int32_t prenotazione, const std::string& arrivo,
                        const std::string& partenza, const std::string& arrangiamento, Currency totale) {
    const int16_t hotel = core::G().NumeroHotel;
    // The board's items: what the room was priced by without lines. A
    // supplement registered for the room comes with its lines, as with
    // every build.
    std::set<long long> pensione;
    for (db::Recordset a = db::OpenDatabase("Arrangiamenti.mdb")
                               .OpenRecordset("SELECT * FROM Arrangiamenti WHERE NumeroHotel = ? AND Sigla = ?",
                                              {hotel, Trim(arrangiamento)});
         !a.Eof(); a.MoveNext())
        pensione.insert(a["CodiceVoce"].AsLong());
    db::Recordset rs = db::OpenDatabase("Arrangiamento.mdb")
                           .OpenRecordset(std::string(kRigheCamera) + " AND DataInizio >= ? AND DataFine <= ?",
                                          {hotel, prenotazione, camera, arrivo, partenza});
    std::vector<std::pair<Currency, Currency>> righe;  // now, as shared
    Currency adesso{};
    for (; !rs.Eof(); rs.MoveNext()) {
        if (!pensione.count(rs["VoceAddebito"].AsLong())) continue;
        righe.emplace_back(rs["ImportoTotale"].AsCurrency(), Currency{});
        adesso += rs["ImportoTotale"].AsCurrency();
    }
    if (righe.empty() || adesso == totale || adesso <= Currency{}) return;
    Currency diviso{};
    size_t cara = 0;
    for (size_t k = 0; k < righe.size(); ++k) {
        // Counted exactly: a share to the cent, half away from zero.
        const __int128 prodotto = static_cast<__int128>(righe[k].first.Raw()) * totale.Raw();
        const __int128 meta = adesso.Raw() / 2;
        const int64_t raw = static_cast<int64_t>((prodotto >= 0 ? prodotto + meta : prodotto - meta) / adesso.Raw());
        righe[k].second = Currency::FromRaw((raw + (raw < 0 ? -50 : 50)) / 100 * 100);
        diviso += righe[k].second;
        if (righe[k].first > righe[cara].first) cara = k;
    }
    righe[cara].second += totale - diviso;
    size_t k = 0;
    for (rs.MoveFirst(); !rs.Eof() && k < righe.size(); rs.MoveNext()) {
        if (!pensione.count(rs["VoceAddebito"].AsLong())) continue;
        if (righe[k++].second == rs["ImportoTotale"].AsCurrency()) continue;
        rs.Edit();
        rs["ImportoTotale"] = righe[k - 1].second;
        rs.Update();
    }
}

namespace {
ContoPrenotazione& Conto() {
    static ContoPrenotazione conto = nullptr;
    return conto;
}
}  // namespace

void ImpostaContoPrenotazione(ContoPrenotazione c) { Conto() = c; }

void RicontaContoPrenotazione(int16_t hotel, int32_t n, const RigheStanze& prima) {
    if (Conto() && n > 0) Conto()(hotel, n, prima);
}

}  // namespace charges
