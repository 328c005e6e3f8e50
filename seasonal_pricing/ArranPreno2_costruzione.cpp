// The builds of the seasonal arrangement sheet: the room's lines from the
// arrangement code, over the whole stay without a price list or night by
// night under the price list the calendar gives each night, and the replay of
// the sheet's own entry that prices every listed line again.
#include <algorithm>
#include <chrono>
#include <optional>

#include "charges/arrangiamento.h"
#include "core/accesso.h"
#include "core/avvio.h"
#include "core/colonne.h"
#include "core/dates.h"
#include "core/esito_scrittura.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "seasonal_pricing/ArranPreno2.h"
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
std::vector<VoceFonte> Fonte(const char* file, const char* sql, const db::Params& valori, Leggi&& voce) {
    std::vector<VoceFonte> out;
    for (db::Recordset rs = db::OpenDatabase(file).OpenRecordset(sql, valori); !rs.Eof(); rs.MoveNext())
        out.push_back(voce(rs));
    return out;
}

std::vector<VoceFonte> Supplementi(const std::string& chi) {
    return Fonte("SupplCamere.mdb", "Select * From SupplCamere Where NumeroHotel = ? and NumeroCamera = ?",
                 {G().NumeroHotel, chi},
                 [](db::Recordset& s) { return VoceFonte{s["Codice"].AsLong(), 1, Currency{}}; });
}

// What every build charges the room besides its board: the supplements
// and reductions registered for the booking's company ("0" without one),
// then those of the room (none for a room without a number). An item
// registered for both is one line.
std::vector<VoceFonte> SupplementiCamera() {
    std::vector<VoceFonte> out = Supplementi(std::to_string(G().CodiceDittaPreno));
    const std::string camera = Trim(G().CameraArrangiamento);
    if (!camera.empty())
        for (const VoceFonte& s : Supplementi(camera))
            if (std::none_of(out.begin(), out.end(), [&](const VoceFonte& v) { return v.voce == s.voce; }))
                out.push_back(s);
    return out;
}

std::vector<VoceFonte> Componenti(const std::string& arrangiamento) {
    return Fonte("Arrangiamenti.mdb", "Select * From Arrangiamenti Where NumeroHotel = ? and Sigla = ?",
                 {G().NumeroHotel, arrangiamento}, [](db::Recordset& a) {
                     return VoceFonte{a["CodiceVoce"].AsLong(), a["Quantita"].AsDouble(), a["Importo"].AsCurrency()};
                 });
}

std::vector<VoceFonte> Composizione() {
    return Fonte("ArrangiamentoPersonale.mdb",
                 "Select * From ArrangiamentoPersonale Where NumeroHotel = ? and NumeroPrenotazione = ?",
                 {G().NumeroHotel, G().NumeroPrenotazione},
                 [](db::Recordset& p) { return VoceFonte{p["CodiceVoce"].AsLong(), p["Quantita"].AsDouble(), Currency{}}; });
}

}  // namespace

// The lines of a build go in as one change of "Arrangiamento.mdb": a failure
// half-way leaves the room's lines as they were, and says so. A build stands
// in for the build before it over the room's stay: whatever arrangement or
// price list that one wrote its lines under, the lines it does not write
// again go; the lines typed by hand stay.
template <class Scrivi>
bool ArranPreno2::Costruisci(Scrivi&& scrivi) {
    try {
        CambioRighe cambio("Arrangiamento", &lettura_);
        ScriviCostruzione(scrivi);
        cambio.Conferma();
        return true;
    } catch (const db::Error& e) {
        if (core::NonFallitaLaScrittura(e)) throw;  // stored, or perhaps: said where every window says it
        forms::MsgBox("Le righe dell'arrangiamento non sono state registrate:\r\nerrore " + std::to_string(e.Number()) +
                          " - " + e.Description(),
                      forms::vbExclamation, "Arrangiamento");
        return false;
    }
}

template <class Scrivi>
void ArranPreno2::ScriviCostruzione(Scrivi&& scrivi) {
    auto& g = G();
    db::Database arr = db::OpenDatabase("Arrangiamento.mdb");
    db::Database voci = db::OpenDatabase("VociFattura.mdb");
    db::Transaction t(arr);
    // The period boxes may hold one line's dates: a build covers the stay.
    const db::Params precedenti{kRigaDaRicostruire, g.NumeroHotel, g.NumeroPrenotazione, RigheCamera(),
                                partenzaCamera_, arrivoCamera_};
    constexpr const char* kNotti = " and DataInizio < ? and DataFine > ?";
    arr.Execute(std::string("UPDATE Arrangiamento SET TipoArran = ? WHERE ") + charges::CriterioRigheCamera +
                    " and TipoArran Is Null" + kNotti,
                precedenti);
    scrivi(arr, voci);
    arr.Execute(std::string("DELETE FROM Arrangiamento WHERE TipoArran = ? and ") + charges::CriterioRigheCamera +
                    kNotti,
                precedenti);
    RicontaCamera();
    t.Commit();
}

// The first line typed by hand on a room without lines is added to the
// room's arrangement: the lines Enter in the arrangement box builds go in
// first, in the caller's change. Each night of a build under a price list
// is priced as it is written, so no replay is needed for the amounts.
void ArranPreno2::CostruisciPrimaDellaRiga() {
    // A replay works on listed lines: the room has its lines.
    if (inRipetizione_ || !Riempito(Text1(2).Text()) || CameraConRighe()) return;
    if (Riempito(Text1(1).Text()))
        ScriviCostruzione([&](db::Database& arr, db::Database& voci) { ScriviArrangiamentoNotti(arr, voci); });
    else
        ScriviCostruzione([&](db::Database& arr, db::Database& voci) { ScriviArrangiamento(arr, voci); });
}

void ArranPreno2::ScriviArrangiamento(db::Database& arr, db::Database& voci) {
    const std::string codice = Trim(FormattaCampo(std::string_view(Text1(2).Text()), 0));
    RigaArrangiamento riga{Text1(0).Text(), Text1(1).Text(), Text1(2).Text(), std::nullopt, 0, arrivoCamera_,
                           partenzaCamera_, RigheCamera(), charges::OffertaRiga(Combo1->Text())};
    ScelteRiga supplemento;
    supplemento.prezzoDaVoce = true;
    // The company's supplements, and the room's, over the whole stay.
    for (const VoceFonte& s : SupplementiCamera()) {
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

void ArranPreno2::CaricaArrangiamento() {
    Text1(2).SetText(FormattaCampo(std::string_view(Text1(2).Text()), 0));
    const std::string codice = Trim(Text1(2).Text());
    if (!codice.empty()) {
        const bool scritte =
            Costruisci([&](db::Database& arr, db::Database& voci) { ScriviArrangiamento(arr, voci); });
        if (!scritte) return;
    }
    CaricaRighe();
    const int ultima = List1(0).ListCount() - 1;
    if (!codice.empty() && ultima >= 0) {
        SelezionaRiga(ultima);
        RigaSelezionata = static_cast<int16_t>(ultima);
    }
    if (!core::Opzione('"') && Riempito(Text1(1).Text())) {
        AutoCarica();
        Text1(3).SetFocus();
    }
}

void ArranPreno2::ScriviArrangiamentoNotti(db::Database& arr, db::Database& voci) {
    auto& g = G();
    const std::string codice = Trim(FormattaCampo(std::string_view(Text1(2).Text()), 0));
    const std::string calendario = Trim(FormattaCampo(std::string_view(Text1(0).Text()), 0));
    const std::string tariffario = charges::CodiceRiga(Text1(1).Text());
    RigaArrangiamento riga{Text1(0).Text(), Text1(1).Text(), Text1(2).Text(), std::nullopt, 0, arrivoCamera_,
                           partenzaCamera_, RigheCamera(), charges::OffertaRiga(Combo1->Text())};

    if (codice.empty()) {
        arr.Execute(std::string("DELETE FROM Arrangiamento WHERE ") + charges::CriterioRigheCamera,
                    {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera()});
        return;
    }
    // The company's supplements over the whole stay, under the sheet's price list.
    ScelteRiga supplemento;
    supplemento.prezzoDaVoce = true;
    const std::string ditta = std::to_string(g.CodiceDittaPreno);
    for (const VoceFonte& s : Supplementi(ditta)) {
        riga.voce = s.voce;
        ScriviRigaArrangiamento(arr, voci, riga, supplemento);
    }
    // An arrangement that is not registered gets no day lines.
    if (db::OpenDatabase("Arrangiamenti.mdb")
            .OpenRecordset("Select * From NomiArrangiamenti Where NumeroHotel = ? and Sigla = ?", {g.NumeroHotel, codice})
            .Eof())
        return;

    // One line per night of the stay, each under the price list of its night.
    const std::string dal = ArrivoCamera(), al = PartenzaCamera();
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
    perNotte(SupplementiCamera(), supplementoNotte);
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

void ArranPreno2::CalcolaArrangiamento() {
    Text1(2).SetText(FormattaCampo(std::string_view(Text1(2).Text()), 0));
    const bool scritte =
        Costruisci([&](db::Database& arr, db::Database& voci) { ScriviArrangiamentoNotti(arr, voci); });
    if (!scritte) return;

    CaricaRighe();
    if (List1(0).ListCount() > 0 && !List1(0).List(0).empty()) {
        SelezionaRiga(0);
        RigaSelezionata = 0;
    }
    if (Riempito(Text1(1).Text())) {
        AutoCarica();
        Text1(12).SetFocus();
    } else {
        Text1(3).SetFocus();
    }
}

// Every line listed now, in turn: loaded as a click loads it, Enter in the
// code, quantity and unit price, then "&Registra" (with its access check).
// Registra moves the selection on; a step that fails is passed over.
void ArranPreno2::AutoCarica() {
    const bool prima = inRipetizione_;
    inRipetizione_ = true;
    const auto passo = [](const auto& fai) {
        try {
            fai();
        } catch (const db::Error&) {
        }
    };
    // Without a code to ask at each save the replay's saves are one change
    // of the booking, not one a line; with one, no lock waits on its prompt.
    std::optional<CambioRighe> cambio;
    if (!prima && !core::CodiceAccessoRichiesto(Name(), Tasto(0).Caption())) {
        try {
            cambio.emplace("Arrangiamento", &lettura_);
        } catch (const db::Error&) {
            // Each save tries on its own.
        }
    }
    try {
        const int righe = List1(0).ListCount();
        for (int i = 0; i < righe; ++i) {
            // The previous save has just selected and loaded this very line.
            if (caricata_ != std::pair<long, int>{riempimenti_, i} || List1(0).ListIndex() != i)
                passo([&] { SelezionaRiga(i); });
            for (int campo : {3, 4, 5})
                passo([&] {
                    int invio = forms::vbKeyReturn;
                    Text1_KeyPress(campo, invio);
                });
            passo([&] { Tasto_Click(0); });
        }
        if (cambio) cambio->Conferma();
    } catch (...) {
        inRipetizione_ = prima;
        throw;
    }
    inRipetizione_ = prima;
    if (!inRipetizione_ && righeDaRicaricare_) {
        // The list as the last save would have left it: filled again, with
        // the line it selected marked (its values are in the fields already).
        const int scelta = List1(0).ListIndex();
        const bool marcata = scelta >= 0 && List1(0).Selected(scelta);
        CaricaRighe();
        if (marcata && scelta < List1(0).ListCount()) {
            clickSilenzioso_ = true;
            List1(0).SetSelected(scelta, true);
            clickSilenzioso_ = false;
        }
    }
    if (!inRipetizione_ && voci_da_caricare_) {
        voci_da_caricare_ = false;
        auto& g = G();
        db::Recordset rs =
            db::OpenDatabase("VociFattura.mdb").OpenRecordset("Select * From VociFattura Order by Codice;");
        core::CaricaListaColonne(rs, "NumeroHotel = ? and Codice > 0", {g.NumeroHotel}, List1(1), Label1(9),
                                 g.ColonneLista5, 9999);
    }
}

}  // namespace seasonal_pricing
