/*
 * Reads a stored quote back from the database as the material for a new booking. Each function
 * opens its tables itself and walks the rows of one hotel and quote number, so the functions share
 * no state and can be called in any order. LeggiQuotaPreventivo fills the screen fields from the
 * header, the day lines and the customer; LeggiPreventivo hands on its fields alone.
 * CamerePreventivo groups the same day lines into rooms, and OffertePreventivo picks the offers
 * out of that result. Days are compared as stored text and turned into screen dates only at the
 * end.
 */
#include "core/preventivo.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

#include "core/caricamento.h"
#include "core/dates.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace core {

namespace {

// Days from one "DD/MM/YYYY" to another.
int Notti(std::string_view dal, std::string_view al) {
    auto giorno = [](std::string_view d) {
        using namespace std::chrono;
        // Mid counts characters from 1, so "10/05/2025" is read at 1, 4 and 7 as 10, 5 and 2025.
        const auto n = [&](int p, int l) { return static_cast<int>(text::Val(text::Mid(d, p, l))); };
        return sys_days(year(n(7, 4)) / month(static_cast<unsigned>(n(4, 2))) / day(static_cast<unsigned>(n(1, 2))));
    };
    // Subtracting calendar days carries over month ends: 30/04/2025 to 02/05/2025 gives 2.
    return static_cast<int>((giorno(al) - giorno(dal)).count());
}

// A stored amount as the quote window's total reads it: "1.234,50", "85",
// "59.5" and blanks alike.
text::Currency ImportoSalvato(const db::Value& v) {
    if (v.IsNull()) return {};
    // Text that does not parse as an amount counts as zero rather than stopping the sum.
    return text::ParseItalianAmount(FormattaCampo(v.AsString(), 2)).value_or(text::Currency{});
}

}  // namespace

std::map<int, std::string> LeggiPreventivo(int16_t hotel, int32_t preventivo) {
    return LeggiQuotaPreventivo(hotel, preventivo).campi;
}

std::optional<text::Currency> TotalePreventivo(int16_t hotel, int32_t preventivo) {
    db::Recordset righe = db::OpenDatabase("Preventivi.mdb").OpenRecordset("Preventivi");
    constexpr std::string_view criterio = "NumeroHotel = ? and Progressivo = ?";
    const db::Params chiave{hotel, preventivo};
    std::optional<text::Currency> totale;
    // The total stays nullopt until a first line is found; a quote whose lines all have blank
    // amounts therefore totals zero, which callers can tell from a quote without lines.
    for (bool c = righe.FindFirst(criterio, chiave); c; c = righe.FindNext(criterio, chiave))
        totale = totale.value_or(text::Currency{}) + ImportoSalvato(righe["Importo"].Get());
    return totale;
}

std::vector<CameraPreventivo> CamerePreventivo(int16_t hotel, int32_t preventivo) {
    struct Riga {
        std::string giorno, voce;
        CameraPreventivo camera;
    };
    std::vector<Riga> righe;
    {
        db::Recordset rs = db::OpenDatabase("Preventivi.mdb").OpenRecordset("Preventivi");
        constexpr std::string_view criterio = "NumeroHotel = ? and Progressivo = ?";
        const db::Params chiave{hotel, preventivo};
        // Null and blank both become "", so that a line storing Null and one storing a space fall
        // into the same group.
        const auto campo = [&rs](const char* nome) {
            const db::Value v = rs[nome].Get();
            return v.IsNull() ? std::string() : text::Trim(v.AsString());
        };
        for (bool c = rs.FindFirst(criterio, chiave); c; c = rs.FindNext(criterio, chiave)) {
            Riga r;
            r.giorno = campo("DataRiferimento");
            // Lines of one item on one day differ in what they charge; the
            // same line twice is the same room quoted twice.
            r.voce = campo("Descrizione") + "|" + campo("Quantità") + "|" + campo("Importo");
            r.camera.tipoCamera = campo("TipoCamera");
            r.camera.numeroCamera = campo("NumeroCamera");
            r.camera.persone = static_cast<int>(text::Val(campo("NumeroPersone")));
            r.camera.arrangiamento = campo("Arrangiamento");
            r.camera.calendario = campo("Calendario");
            r.camera.tariffario = campo("Tariffario");
            r.camera.offerta = campo("OffertaS");
            righe.push_back(std::move(r));
        }
    }
    // YYYYMMDD text sorts in date order. Sorting first makes the row that opens a group its
    // earliest day and puts the groups in the order of their first days; a stable sort keeps the
    // stored order within a day.
    std::stable_sort(righe.begin(), righe.end(), [](const Riga& a, const Riga& b) { return a.giorno < b.giorno; });

    struct Gruppo {
        CameraPreventivo camera;
        std::string primo, ultimo;
        std::map<std::pair<std::string, std::string>, int> perGiorno;  // (day, item) -> lines
    };
    std::vector<Gruppo> gruppi;
    for (const Riga& r : righe) {
        CameraPreventivo chiave = r.camera;
        // Only the codes are filled in at this point. Quantity and dates still hold their defaults
        // on both sides, so they cannot split a group; they must not be set before the grouping is
        // done.
        auto g = std::find_if(gruppi.begin(), gruppi.end(), [&](const Gruppo& x) { return x.camera == chiave; });
        if (g == gruppi.end()) {
            gruppi.push_back({chiave, r.giorno, r.giorno, {}});
            g = std::prev(gruppi.end());
        }
        // Gaps do not split a stay: lines on 20250510 and 20250514 alone give one room from
        // 10/05/2025 to 15/05/2025.
        g->ultimo = std::max(g->ultimo, r.giorno);
        ++g->perGiorno[{r.giorno, r.voce}];
    }
    std::vector<CameraPreventivo> camere;
    for (Gruppo& g : gruppi) {
        CameraPreventivo c = g.camera;
        // The quantity is the highest count of one item on one day: two equal lines on the 10th
        // and one on the 11th give 2, while a night and a breakfast on the same day stay at 1. A
        // numbered room is a single room, so its repeats are not counted.
        if (c.numeroCamera.empty())
            for (const auto& [giornoVoce, n] : g.perGiorno) c.quantita = std::max(c.quantita, n);
        c.arrivo = DataDaArchivio(g.primo);
        c.partenza = SommaGiorni(DataDaArchivio(g.ultimo), 1);
        camere.push_back(std::move(c));
    }
    return camere;
}

std::vector<std::string> OffertePreventivo(int16_t hotel, int32_t preventivo) {
    std::vector<std::string> offerte;
    if (preventivo <= 0) return offerte;
    for (const CameraPreventivo& c : CamerePreventivo(hotel, preventivo))
        if (!c.offerta.empty() && std::find(offerte.begin(), offerte.end(), c.offerta) == offerte.end())
            offerte.push_back(c.offerta);
    return offerte;
}

QuotaPreventivo LeggiQuotaPreventivo(int16_t hotel, int32_t preventivo) {
    QuotaPreventivo quota;
    std::map<int, std::string>& campi = quota.campi;
    db::Database preventivi = db::OpenDatabase("Preventivi.mdb");
    const db::Params chiave{hotel, preventivo};

    db::Recordset nomi = preventivi.OpenRecordset("NomiPreventivi");
    // Field 0 holds the header's description only provisionally: a customer record found below
    // replaces it with the customer's name.
    if (nomi.FindFirst("NumeroHotel = ? and Progressivo = ?", chiave)) campi[0] = nomi["Descrizione"].AsString();

    // The day lines are stored in the quote window's order, which need not be
    // the days' order: the card takes the line of the earliest day.
    db::Recordset righe = preventivi.OpenRecordset("Preventivi");
    constexpr std::string_view criterio = "NumeroHotel = ? and Progressivo = ?";
    std::string primo = "99999999", ultimo;
    bool trovata = false;
    for (bool c = righe.FindFirst(criterio, chiave); c; c = righe.FindNext(criterio, chiave)) {
        const std::string giorno = righe["DataRiferimento"].AsString();
        // The flag lets the first line in whatever its day holds. The strict comparison then keeps
        // the first stored among equal days: with 20250511, 20250510, 20250510 the second line is
        // taken and the third is not.
        if (!trovata || giorno < primo) {
            primo = giorno;
            campi[4] = campi[20] = righe["NumeroPersone"].AsString();
            campi[5] = campi[21] = righe["Arrangiamento"].AsString();
            campi[6] = righe["Tariffario"].AsString();
            campi[27] = righe["Calendario"].AsString();
            campi[7] = campi[22] = righe["Importo"].AsString();
            campi[19] = righe["TipoCamera"].AsString();
            campi[18] = righe["NumeroCamera"].AsString();
            quota.offerta = text::Trim(righe["OffertaS"].AsString());
        }
        if (giorno > ultimo) ultimo = giorno;
        trovata = true;
    }

    db::Recordset cliente = db::OpenDatabase("AnagraficaPreventivi.mdb").OpenRecordset("AnagraficaPreventivi");
    // The quote number is in a column of another name here; the parameters go by position, so the
    // same key serves.
    if (cliente.FindFirst("NumeroHotel = ? and Preventivo = ?", chiave)) {
        campi[0] = cliente["NomeCliente"].AsString();
        campi[11] = cliente["Indirizzo"].AsString();
        campi[12] = cliente["CAP"].AsString();
        campi[13] = cliente["Città"].AsString();
        campi[14] = cliente["Provincia"].AsString();
        campi[25] = cliente["Note"].AsString();
        campi[3] = cliente["Telefono"].AsString();
    }

    // Without lines, primo still holds its starting value, which is no date to convert.
    if (trovata) {
        const std::string arrivo = DataDaArchivio(primo);
        // CompletaData is given the digits alone, 12052025 for a last day of 20250511.
        const std::string partenza = CompletaData(std::string_view(
            text::Replace(SommaGiorni(DataDaArchivio(ultimo), 1), "/", "")));
        campi[15] = arrivo;
        campi[16] = partenza;
        // Nights come from the two dates, not from the number of lines, so several items on one
        // day do not add nights.
        campi[31] = std::to_string(Notti(arrivo, partenza));
        campi[17] = "1";
    }
    return quota;
}

}  // namespace core
