/*
 * Looks up what a charge item costs on a day and adds or updates one charge line of a room. The
 * price comes from two chained lookups, calendar and date to price list, then list and item to
 * amount. In both, a missing row falls back to the caller's value, while a row with a null value
 * raises an error. The line writer finds or starts a row, then completes it through the same open
 * recordset up to one closing Update. Its steps depend on their order: signs of reductions, item
 * price, quantity, fallback price, night price, signs again.
 */
#include "seasonal_pricing/prezzi_stagionali.h"

#include "charges/arrangiamento.h"
#include "core/dates.h"
#include "core/globals.h"
#include "platform/text/text.h"

namespace seasonal_pricing {

using text::Currency;

namespace {

// Checks the range before narrowing: an unchecked 70000 would wrap to 4464 and address another
// item.
int16_t Voce16(long long voce) {
    if (voce < -32768 || voce > 32767) throw db::Error(6, "Overflow");
    return static_cast<int16_t>(voce);
}

}  // namespace

std::string SiglaTariff(const std::string& Calendario, const std::string& DataRif, const std::string& Tariffario) {
    const int16_t hotel = core::G().NumeroHotel;
    db::Recordset rs = db::OpenDatabase("Calendari.mdb").OpenRecordset("Calendari");
    if (!rs.FindFirst("NumeroHotel = ? and Sigla = ? and Data = ?", {hotel, Calendario, core::DataArchivio(DataRif)}))
        return Tariffario;
    // A blank list is returned as it stands, not replaced by Tariffario; the price lookup then
    // matches no row and gives back its default.
    const db::Value v = rs["SiglaTariffario"].Get();
    if (v.IsNull()) throw db::Error(94, "Invalid use of Null");
    return v.AsString();
}

Currency CalcolaPrezzoStag(const std::string& DataRif, const std::string& Calendario, const std::string& Tariffario,
                           int16_t Voce, Currency Valore) {
    // The string comparison treats both "" and " " as no calendar. DataRif is turned to DD/MM/YYYY
    // because SiglaTariff converts it back for its search.
    const std::string tariffario =
        Calendario > " " ? SiglaTariff(Calendario, core::DataVideo(DataRif), Tariffario) : Tariffario;
    db::Recordset rs = db::OpenDatabase("Tariffari.mdb").OpenRecordset("Tariffari");
    if (!rs.FindFirst("NumeroHotel = ? and Sigla = ? and CodiceVoce = ?",
                      {core::G().NumeroHotel, tariffario, static_cast<long long>(Voce)}))
        return Valore;
    const db::Value v = rs["Importo"].Get();
    if (v.IsNull()) throw db::Error(94, "Invalid use of Null");
    return v.AsCurrency();
}

VoceFattura LeggiVoce(db::Database& voci, long long voce) {
    // An item that is not found returns with trovata false, a zero amount and no description,
    // which the writer accepts without failing.
    VoceFattura v;
    db::Recordset rs = voci.OpenRecordset("VociFattura");
    if (!rs.FindFirst("NumeroHotel = ? and Codice = ?", {core::G().NumeroHotel, static_cast<long long>(Voce16(voce))}))
        return v;
    v.trovata = true;
    v.descrizione = rs["Descrizione"].Get();
    v.pacchetto = rs["Pacchetto"].Get();
    v.importo = rs["Importo"].AsCurrency();
    v.tipo = text::Trim(rs["TipoVoce"].AsString());
    return v;
}

void ScriviRigaArrangiamento(db::Database& arrangiamento, db::Database& voci, const RigaArrangiamento& riga,
                             const ScelteRiga& scelte) {
    Voce16(riga.voce);
    ScriviRigaArrangiamento(arrangiamento, LeggiVoce(voci, riga.voce), riga, scelte);
}

void ScriviRigaArrangiamento(db::Database& arrangiamento, const VoceFattura& v, const RigaArrangiamento& riga,
                             const ScelteRiga& scelte) {
    const auto& g = core::G();
    // The normalised codes serve both the search and the stored fields, so a rerun finds its own
    // line: "mp" is stored as "MP" and an empty calendar as " ".
    const std::string calendario = charges::CodiceRiga(riga.calendario);
    const std::string tariffario =
        charges::CodiceRiga(riga.tariffarioGiorno ? *riga.tariffarioGiorno : riga.tariffario);
    const std::string codice = charges::CodiceRiga(riga.arrangiamento);
    const int16_t voce = Voce16(riga.voce);

    std::string criterio =
        "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ? and Calendario = ? and Tariffario = ? and "
        "Arrangiamento = ? and VoceAddebito = ?";
    // The values follow the order of the question marks in criterio; a condition added there needs
    // its value at the same position.
    db::Params valori{g.NumeroHotel, g.NumeroPrenotazione, riga.camera, calendario, tariffario, codice,
                      static_cast<long long>(voce)};
    if (scelte.chiave == ChiaveRiga::Giorno) {
        criterio += " and DataInizio = ?";
        valori.emplace_back(riga.dataInizio);
    } else if (!riga.dataInizio.empty() && !riga.dataFine.empty()) {
        // A room on several stays of one booking shares its key: the line a
        // build takes over is the one with a night in this stay, so that the
        // build of another stay never leaves this one without its item.
        criterio += " and DataInizio < ? and DataFine > ?";
        valori.emplace_back(riga.dataFine);
        valori.emplace_back(riga.dataInizio);
    }
    db::Recordset rs = arrangiamento.OpenRecordset(
        scelte.ordineDataVoce ? "Select * From Arrangiamento Order by DataInizio,VoceAddebito;" : "Arrangiamento");
    if (!rs.FindFirst(criterio, valori)) {
        rs.AddNew();
        rs["Quantità"] = scelte.quantita;
        rs["ImportoUnitario"] = scelte.unitario;
        rs["ImportoTotale"] = scelte.totale;
        rs["NumeroConto"] = scelte.conto;
        if (scelte.pacchetto) rs["Pacchetto"] = *scelte.pacchetto;
        rs["DataInizio"] = riga.dataInizio;
        rs["DataFine"] = riga.dataFine;
        rs["OffertaS"] = riga.offerta;
    } else {
        rs.Edit();
        // A line of the build before, taken over by this one, covers what
        // this build covers: the stay may have grown or moved since, and the
        // nights it no longer reaches would go with the rest of that build.
        if (rs["TipoArran"].AsString() == kRigaDaRicostruire) {
            // Clearing the mark is what keeps this line when the build drops those still marked.
            rs["TipoArran"] = db::Value{};
            rs["DataInizio"] = riga.dataInizio;
            rs["DataFine"] = riga.dataFine;
        }
    }
    rs["NumeroHotel"] = g.NumeroHotel;
    rs["CodiceCliente"] = g.NumeroPrenotazione;
    rs["Calendario"] = calendario;
    rs["Tariffario"] = tariffario;
    rs["Arrangiamento"] = codice;
    rs["VoceAddebito"] = static_cast<long long>(voce);
    rs["NumeroCamera"] = riga.camera;

    // A reduction is worked on by its size and lowers the total once written.
    const bool riduzione = v.trovata && v.tipo == "D";
    // Stored reductions are negative, so without this flip an existing -5 would look like a
    // missing price below and be overwritten.
    if (riduzione) {
        for (const char* campo : {"ImportoUnitario", "ImportoTotale"})
            if (rs[campo].AsCurrency() < 0) rs[campo] = -rs[campo].AsCurrency();
    }
    if (v.trovata) {
        rs["Descrizione"] = v.descrizione;
        if (scelte.prezzoDaVoce) {
            // Unit price and total are filled separately; the total is not multiplied by the
            // quantity here.
            if (rs["ImportoUnitario"].AsCurrency() <= 0) rs["ImportoUnitario"] = v.importo;
            if (rs["ImportoTotale"].AsCurrency() <= 0) rs["ImportoTotale"] = v.importo;
        }
        if (scelte.pacchettoDaVoce)
            rs["Pacchetto"] = !v.pacchetto.IsNull() && v.pacchetto.AsLong() > 0 ? v.pacchetto.AsLong() : 1LL;
    }
    if (rs["Quantità"].AsDouble() <= 0) rs["Quantità"] = 1.0;
    // Runs after the item's price, so it fills only what is still not positive. A fallback of 0
    // turns a price of -3 into 0.
    if (scelte.riserva) {
        if (rs["ImportoUnitario"].AsCurrency() <= 0) rs["ImportoUnitario"] = *scelte.riserva;
        if (rs["ImportoTotale"].AsCurrency() <= 0) rs["ImportoTotale"] = *scelte.riserva;
    }
    if (rs["NumeroConto"].AsLong() <= 0) rs["NumeroConto"] = 1LL;
    if (scelte.prezzoNotte) {
        // `tariffario` is the night's list already. A reduction is worked on
        // by its size here, as above.
        Currency u = CalcolaPrezzoStag(riga.dataInizio, " ", tariffario, voce, rs["ImportoUnitario"].AsCurrency());
        if (riduzione && u < 0) u = -u;
        rs["ImportoUnitario"] = u;
        // Needs the quantity already repaired above: a night price of 80 with quantity 2 gives
        // 160.
        rs["ImportoTotale"] = u * rs["Quantità"].AsDouble();
    }
    // Comes last because the steps above work on positive sizes: a reduction of 5 is stored as -5.
    if (riduzione) {
        for (const char* campo : {"ImportoUnitario", "ImportoTotale"}) rs[campo] = -rs[campo].AsCurrency();
    }
    rs.Update();
}

}  // namespace seasonal_pricing
