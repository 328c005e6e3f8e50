// The builds of the seasonal arrangement sheet (costruzione.h).
#include "seasonal_pricing/costruzione.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "charges/arrangiamento.h"
#include "charges/tariffe.h"
#include "core/righe_stagione.h"
#include "core/avvio.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/text/text.h"
#include "seasonal_pricing/ArranPreno2_comune.h"
#include "seasonal_pricing/prezzi_stagionali.h"

namespace seasonal_pricing {

namespace {

// The rows of a source: the item code (and, for the arrangement's
// components, quantity and price) in stored order.
struct VoceFonte {
    long long voce;
    double quantita;
    Currency importo;
};

// Every row the query gives, read by `voce`.
template <class Leggi>
std::vector<VoceFonte> Fonte(const char* file, const std::string& sql, const db::Params& valori, Leggi&& voce) {
    std::vector<VoceFonte> out;
    for (db::Recordset rs = db::OpenDatabase(file).OpenRecordset(sql, valori); !rs.Eof(); rs.MoveNext())
        out.push_back(voce(rs));
    return out;
}

// What every build charges the room besides its board: the supplements
// and reductions registered for the booking's company, then those of the
// room `numero` (none for a room without a number, whose blank number
// names the company's alone); an item registered for both is one line.
std::vector<VoceFonte> SupplementiCamera(const std::string& numero) {
    std::vector<VoceFonte> out;
    for (const long voce : charges::SupplementiRegistrati(numero)) out.push_back(VoceFonte{voce, 1, Currency{}});
    return out;
}

std::vector<VoceFonte> Componenti(const std::string& arrangiamento) {
    return Fonte("Arrangiamenti.mdb", "Select * From Arrangiamenti Where NumeroHotel = ? and Sigla = ?",
                 {G().NumeroHotel, arrangiamento}, [](db::Recordset& a) {
                     return VoceFonte{a["CodiceVoce"].AsLong(), a["Quantita"].AsDouble(), a["Importo"].AsCurrency()};
                 });
}

std::vector<VoceFonte> Composizione() {
    // The booking's own composition: the file is every season's.
    db::Params p;
    const std::string criterio = core::LeggiMarca(G().NumeroHotel, G().NumeroPrenotazione, G().PrefissoStagione)
                                     .Criterio("ArrangiamentoPersonale", "NumeroPrenotazione", p);
    return Fonte("ArrangiamentoPersonale.mdb", "Select * From ArrangiamentoPersonale Where " + criterio, p,
                 [](db::Recordset& p) { return VoceFonte{p["CodiceVoce"].AsLong(), p["Quantita"].AsDouble(), Currency{}}; });
}

}  // namespace

void ScriviArrangiamento(db::Database& arr, db::Database& voci, const DatiCostruzione& d) {
    const std::string codice = Trim(FormattaCampo(std::string_view(d.arrangiamento), 0));
    RigaArrangiamento riga{d.calendario, d.tariffario, d.arrangiamento, std::nullopt, 0, d.arrivo,
                           d.partenza, d.righeCamera, d.offerta};
    ScelteRiga supplemento;
    supplemento.prezzoDaVoce = true;
    // The company's supplements, and the room's, over the whole stay.
    for (const VoceFonte& s : SupplementiCamera(d.camera)) {
        riga.voce = s.voce;
        ScriviRigaArrangiamento(arr, voci, riga, supplemento);
    }
    for (const VoceFonte& c : Componenti(codice)) {
        ScelteRiga componente;
        componente.chiave = ChiaveRiga::Giorno;
        componente.ordineDataVoce = true;
        componente.quantita = c.quantita;
        componente.unitario = componente.totale = c.importo;
        componente.pacchettoDaVoce = true;
        componente.riserva = c.importo;
        riga.voce = c.voce;
        ScriviRigaArrangiamento(arr, voci, riga, componente);
    }
}

void ScriviArrangiamentoNotti(db::Database& arr, db::Database& voci, const DatiCostruzione& d) {
    auto& g = G();
    const std::string codice = Trim(FormattaCampo(std::string_view(d.arrangiamento), 0));
    const std::string calendario = Trim(FormattaCampo(std::string_view(d.calendario), 0));
    const std::string tariffario = charges::CodiceRiga(d.tariffario);
    RigaArrangiamento riga{d.calendario, d.tariffario, d.arrangiamento, std::nullopt, 0, d.arrivo,
                           d.partenza, d.righeCamera, d.offerta};

    if (codice.empty()) {
        arr.Execute(std::string("DELETE FROM Arrangiamento WHERE ") + charges::CriterioRigheCamera,
                    {g.NumeroHotel, g.NumeroPrenotazione, d.righeCamera});
        return;
    }
    // The company's supplements over the whole stay, under the sheet's price list.
    ScelteRiga supplemento;
    supplemento.prezzoDaVoce = true;
    for (const VoceFonte& s : SupplementiCamera("")) {
        riga.voce = s.voce;
        ScriviRigaArrangiamento(arr, voci, riga, supplemento);
    }
    // An arrangement that is not registered gets no day lines.
    if (db::OpenDatabase("Arrangiamenti.mdb")
            .OpenRecordset("Select * From NomiArrangiamenti Where NumeroHotel = ? and Sigla = ?", {g.NumeroHotel, codice})
            .Eof())
        return;

    // One line per night of the stay, each under the price list of its night.
    const std::string dal = core::DataVideo(d.arrivo), al = core::DataVideo(d.partenza);
    const long primo = NumeroGiorno(dal), ultimo = NumeroGiorno(al);
    std::vector<std::pair<std::string, std::string>> notti;  // night DD/MM/YYYY, its price list
    for (std::string giorno = dal; static_cast<long>(notti.size()) < ultimo - primo; giorno = core::SommaGiorni(giorno, 1))
        notti.emplace_back(giorno, calendario.empty() ? tariffario : SiglaTariff(calendario, giorno, tariffario));
    const auto perNotte = [&](const std::vector<VoceFonte>& fonte, const auto& scelte) {
        for (const VoceFonte& v : fonte) {
            ScelteRiga s = scelte(v);
            // Each night priced before any replay: a replay refused or
            // failed leaves lines that count as the stay's total does.
            s.prezzoNotte = true;
            riga.voce = v.voce;
            const VoceFattura voce = LeggiVoce(voci, v.voce);
            for (const auto& [giorno, listino] : notti) {
                riga.dataInizio = core::DataArchivio(giorno);
                riga.dataFine = core::DataArchivio(core::SommaGiorni(giorno, 1));
                riga.tariffarioGiorno = listino;
                ScriviRigaArrangiamento(arr, voce, riga, s);
            }
        }
    };
    const auto supplementoNotte = [](const VoceFonte&) {
        ScelteRiga s;
        s.chiave = ChiaveRiga::Giorno;
        s.ordineDataVoce = true;
        s.riserva = Currency{};
        return s;
    };
    const auto componenteNotte = [](bool pacchettoDaVoce) {
        return [pacchettoDaVoce](const VoceFonte& c) {
            ScelteRiga s;
            s.chiave = ChiaveRiga::Giorno;
            s.ordineDataVoce = true;
            s.quantita = c.quantita;
            s.unitario = s.totale = c.importo;
            s.riserva = c.importo;
            if (pacchettoDaVoce) {
                s.pacchetto = std::nullopt;
                s.pacchettoDaVoce = true;
            }
            return s;
        };
    };
    // The room's and the company's supplements night by night on every
    // build, whatever the board is made of.
    perNotte(SupplementiCamera(d.camera), supplementoNotte);
    if (!core::Opzione('M') || g.NumeroPrenotazione <= 0) {
        perNotte(Componenti(codice), componenteNotte(false));
    } else if (const auto propria = Composizione(); !propria.empty()) {
        perNotte(propria, [](const VoceFonte& p) {
            ScelteRiga s;
            s.chiave = ChiaveRiga::Giorno;
            s.ordineDataVoce = true;
            s.quantita = p.quantita;
            return s;
        });
    } else {
        perNotte(Componenti(codice), componenteNotte(true));
    }
}

namespace detail {

namespace {
// The room's lines with a night in its stay.
constexpr const char* kNotti = " and DataInizio < ? and DataFine > ?";
}  // namespace

void SegnaCostruzione(db::Database& arr, const DatiCostruzione& d) {
    arr.Execute(std::string("UPDATE Arrangiamento SET TipoArran = ? WHERE ") + charges::CriterioRigheCamera +
                    " and TipoArran Is Null" + kNotti,
                {kRigaDaRicostruire, G().NumeroHotel, G().NumeroPrenotazione, d.righeCamera, d.partenza, d.arrivo});
}

void TogliSegnate(db::Database& arr, const DatiCostruzione& d) {
    arr.Execute(std::string("DELETE FROM Arrangiamento WHERE TipoArran = ? and ") + charges::CriterioRigheCamera + kNotti,
                {kRigaDaRicostruire, G().NumeroHotel, G().NumeroPrenotazione, d.righeCamera, d.partenza, d.arrivo});
}

}  // namespace detail

}  // namespace seasonal_pricing
