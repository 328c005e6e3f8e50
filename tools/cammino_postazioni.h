#pragma once
// The walk's actions with another workstation: the booking moved to the
// other hotel and back, and a change made meanwhile on a second
// workstation.
#include <cstdint>
#include <string>

#include "core/passaggi.h"
#include "core/versione.h"
#include "tools/cammino_azioni.h"

namespace cammino_prova {

class CamminoPostazioni : public CamminoAzioni {
protected:
    // The booking moved to the second hotel, checked there, found there by
    // a workstation of that hotel and moved back; the walk's screen is a
    // workstation of the first hotel again.
    void Sposta(RIVizivNDT*& schermo, const Azione& a) {
        constexpr int16_t altro = 2;
        if (!Trasferibile(demo::Hotel, a.n, altro)) return;
        const int32_t la = CambiaHotel(*schermo, "HOTEL BELVEDERE", altro);
        for (auto elenco : {conto_prenotazioni::Rotture(data, altro), conto_prenotazioni::ImportiSbagliati(data, altro)})
            for (const Rottura& r : elenco)
                if (r.prenotazione == la)
                    intermedie_.push_back({a.n, "in HOTEL BELVEDERE as its booking " + std::to_string(la) + ": " + r.testo});
        // The suite starts a workstation in another hotel by its start file.
        const auto postazione = [&](int16_t hotel) {
            schermo->Tasto(4).click();
            if (hotel != demo::Hotel && !core::ScriviFileAvvio({hotel, 0, "", 0, {}}, "Prenotazioni"))
                throw Fermata("the start file of a workstation of hotel " + std::to_string(hotel) + " is not written");
            core::G().NumeroHotel = hotel;
            schermo = &ui.start<RIVizivNDT>();
            if (core::G().NumeroHotel != hotel) throw Fermata("the screen is not of hotel " + std::to_string(hotel));
        };
        postazione(altro);
        try {
            Carica(*schermo, la);
            if (Trasferibile(altro, la, demo::Hotel)) CambiaHotel(*schermo, "HOTEL MIRAMARE", demo::Hotel);
        } catch (...) {
            core::G().NumeroHotel = demo::Hotel;
            throw;
        }
        postazione(demo::Hotel);
    }
    // Workstation 1 (the walk's screen) holds the booking with a room's
    // package days changed and not saved yet; workstation 2 types an extra
    // on that room's sheet and saves. Workstation 1's save then either goes
    // through or is refused as stale, and the clerk loads the booking again
    // and makes the change once more.
    void DuePostazioni(RIVizivNDT& s, const Azione& a) {
        const auto pacchetto = [&] {
            if (!ScegliCamera(s, a.camera)) throw Fermata("room " + a.camera + " is not among the booking's lines");
            Invio(s.Text1(28), std::to_string(a.pacchetto));
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
        };
        pacchetto();
        Azione extra = a;
        extra.tipo = Tipo::Foglio;
        extra.sul = Sul::Manuale;
        const bool fatta = AltraPostazione([&](RIVizivNDT& s2) {
            Carica(s2, a.n);
            if (!ScegliCamera(s2, a.camera)) throw Fermata("room " + a.camera + " is not among the booking's lines");
            Foglio(s2, extra);
            s2.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            Registra(s2, a.n);
        });
        if (!fatta) throw Fermata("workstation 2's steps did not go as its clerk expected");
        ui.ammessi.push_back({forms::StartsWith("Numero assegnato : "), forms::vbOK});
        ui.ammessi.push_back({core::MessaggioCaricamentoSuperato(a.n), forms::vbOK});
        ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        if (!std::any_of(ui.visti.begin(), ui.visti.end(),
                         [](const std::string& v) { return v.find("un'altra postazione") != std::string::npos; }))
            return;
        ui.ammessi.erase(ui.ammessi.end() - 2, ui.ammessi.end());
        Carica(s, a.n);
        pacchetto();
        Registra(s, a.n);
    }
};

}  // namespace cammino_prova
