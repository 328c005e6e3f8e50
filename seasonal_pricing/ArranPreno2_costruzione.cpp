// The builds of the seasonal arrangement sheet: the room's lines from the
// arrangement code, over the whole stay without a price list or night by
// night under the price list the calendar gives each night, and the replay of
// the sheet's own entry that prices every listed line again.
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "charges/arrangiamento.h"
#include "core/righe_stagione.h"
#include "core/accesso.h"
#include "core/avvio.h"
#include "core/colonne.h"
#include "core/copia_programma.h"
#include "core/dates.h"
#include "core/esito_scrittura.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "seasonal_pricing/ArranPreno2.h"
#include "seasonal_pricing/ArranPreno2_comune.h"
#include "seasonal_pricing/costruzione.h"
#include "seasonal_pricing/prezzi_stagionali.h"

namespace seasonal_pricing {

// The lines of a build go in as one change of "Arrangiamento.mdb": a failure
// half-way leaves the room's lines as they were, and says so. A build stands
// in for the build before it over the room's stay: whatever arrangement or
// price list that one wrote its lines under, the lines it does not write
// again go; the lines typed by hand stay.
template <class Scrivi>
bool ArranPreno2::Costruisci(Scrivi&& scrivi) {
    restata_ = false;
    try {
        CambioRighe cambio("Arrangiamento", &lettura_);
        const std::optional<Currency> restare = TotaleDaRestare();
        restata_ = Restata(restare, [&] {
            ScriviCostruzione(scrivi);
            if (restare) TogliDoppie();
        });
        cambio.Conferma();
        return true;
    } catch (const core::PostazionePersa&) {
        throw;  // said by the sheet as the save says it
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
    db::Database arr = db::OpenDatabase(core::FileArrangiamento());
    db::Database voci = db::OpenDatabase("VociFattura.mdb");
    db::Transaction t(arr);
    // The period boxes may hold one line's dates: a build covers the stay.
    SostituisciCostruzione(arr, DatiDellaCostruzione(), [&] { scrivi(arr, voci); });
    RicontaCamera();
    t.Commit();
}

// A build writes the company's supplements over the stay and again night
// by night (the first night's write takes the line over the stay); the
// replay's save of the line over the stay leaves one line a night. A build
// that restated the room is not replayed: here the line over the stay
// keeps only the nights no line of its item, calendar and arrangement of
// one night holds (it goes when they hold them all), and the room's lines
// are counted again for what it now covers.
void ArranPreno2::TogliDoppie() {
    auto& g = G();
    db::Database arr = db::OpenDatabase(core::FileArrangiamento());
    const auto dopo = [](const std::string& d) { return core::DataArchivio(core::SommaGiorni(core::DataVideo(d), 1)); };
    const auto notte = [&](db::Recordset& r, const std::string& dal) {
        return !arr.OpenRecordset(std::string("Select * From Arrangiamento Where ") + charges::CriterioRigheCamera +
                                      " and VoceAddebito = ? and Calendario = ? and Arrangiamento = ? and DataInizio = ? "
                                      "and DataFine = ?",
                                  {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera(), r["VoceAddebito"].AsLong(),
                                   r["Calendario"].AsString(), r["Arrangiamento"].AsString(), dal, dopo(dal)})
                    .Eof();
    };
    db::Recordset rs = arr.OpenRecordset(std::string("Select * From Arrangiamento Where ") + charges::CriterioRigheCamera +
                                             " and TipoArran Is Null and DataInizio >= ? and DataFine <= ?",
                                         {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera(), arrivoCamera_,
                                          partenzaCamera_});
    bool tolte = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string dal = rs["DataInizio"].AsString(), al = rs["DataFine"].AsString();
        if (dopo(dal) >= al) continue;
        std::vector<std::string> libere;
        size_t notti = 0;
        for (std::string d = dal; d < al; d = dopo(d), ++notti)
            if (!notte(rs, d)) libere.push_back(d);
        if (libere.size() == notti) continue;  // no night of it repeated
        bool unite = true;
        for (size_t k = 1; k < libere.size(); ++k) unite = unite && dopo(libere[k - 1]) == libere[k];
        if (libere.empty()) {
            rs.Delete();
        } else if (unite) {
            rs.Edit();
            rs["DataInizio"] = libere.front();
            rs["DataFine"] = dopo(libere.back());
            rs.Update();
        } else {
            continue;
        }
        tolte = true;
    }
    if (tolte) RicontaCamera();
}

// The first line typed by hand on a room without lines is added to the
// room's arrangement: the lines Enter in the arrangement box builds go in
// first, in the caller's change. Each night of a build under a price list
// is priced as it is written, so no replay is needed for the amounts.
void ArranPreno2::CostruisciPrimaDellaRiga(const std::optional<Currency>& restare) {
    // A replay works on listed lines: the room has its lines.
    if (inRipetizione_ || !Riempito(Text1(2).Text()) || CameraConRighe()) return;
    Restata(restare, [&] {
        if (Riempito(Text1(1).Text()))
            ScriviCostruzione([&](db::Database& arr, db::Database& voci) { ScriviArrangiamentoNotti(arr, voci); });
        else
            ScriviCostruzione([&](db::Database& arr, db::Database& voci) { ScriviArrangiamento(arr, voci); });
    });
}

DatiCostruzione ArranPreno2::DatiDellaCostruzione() const {
    return {Text1(0).Text(), Text1(1).Text(), Text1(2).Text(), charges::OffertaRiga(Combo1->Text()),
            arrivoCamera_,   partenzaCamera_, RigheCamera(),   G().CameraArrangiamento};
}

void ArranPreno2::ScriviArrangiamento(db::Database& arr, db::Database& voci) {
    seasonal_pricing::ScriviArrangiamento(arr, voci, DatiDellaCostruzione());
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
    // A build that restated the room leaves its lines' amounts as stored:
    // the replay would price every line again.
    if (!core::Opzione('"') && Riempito(Text1(1).Text())) {
        if (!restata_) AutoCarica();
        Text1(3).SetFocus();
    }
}

void ArranPreno2::ScriviArrangiamentoNotti(db::Database& arr, db::Database& voci) {
    seasonal_pricing::ScriviArrangiamentoNotti(arr, voci, DatiDellaCostruzione());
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
        if (!restata_) AutoCarica();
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
    // A lost slot ends the replay: no later line can be written either.
    const auto passo = [](const auto& fai) {
        try {
            fai();
        } catch (const core::PostazionePersa&) {
            throw;
        } catch (const db::Error&) {
        }
    };
    // Without a code to ask at each save the replay's saves are one change
    // of the booking, not one a line; with one, no lock waits on its prompt.
    std::optional<CambioRighe> cambio;
    if (!prima && !core::CodiceAccessoRichiesto(Name(), Tasto(0).Caption())) {
        try {
            cambio.emplace("Arrangiamento", &lettura_);
        } catch (const core::PostazionePersa&) {
            inRipetizione_ = prima;
            throw;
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
