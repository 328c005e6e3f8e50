#pragma once
// The walk's action on the room changes ("Cam&bio"): a change stored on a
// line, then the line's room retyped and saved, then a new booking typed
// into the room the change takes or the room the line left. The change
// follows its line, and no room is held by two bookings on one night, its
// changes counted (CamereTenute, which the walk's check of rooms held twice
// reads).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "booking_records/CambioCamera.h"
#include "platform/db/db.h"
#include "tools/cammino_canali.h"
#include "tools/cammino_tenute.h"

namespace cammino_prova {

class CamminoCambiRiga : public CamminoCanali {
protected:
    // CambioRiga: booking `n`'s line of room `camera` (arriving `giorno`
    // days from today) given a change to room `altro` on night `dal` of its
    // stay ("Cam&bio"); the line then given room `valore` in "N.Cam.",
    // "Co&nferma camere", "&Registra"; then a new card of `nome` on room
    // `voce` (the room the change takes or the one the line left) from the
    // change's night to the stay's departure. The stored change leaves the
    // line's room; the new card is refused where the room is held.
    void CambioRiga(RIVizivNDT*& schermo, const Azione& a) {
        RIVizivNDT& s = *schermo;
        Carica(s, a.n);
        const std::vector<std::string> lista = Lista(s);
        if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
        const std::string arrivo = core::DataArchivio(text::Trim(s.Text1(15).Text()));
        const std::string partenza = core::DataArchivio(text::Trim(s.Text1(16).Text()));
        // A night of the stay as it is now: a shorter replay of the walk
        // may have left the line fewer nights than it had when drawn.
        const long soggiorno = static_cast<long>((Giorno(partenza) - Giorno(arrivo)).count());
        const long dal = std::clamp<long>(a.dal, 0, std::max<long>(0, soggiorno - 1));
        const std::string giorno = demo::Ggmmaaaa(Giorno(arrivo) + std::chrono::days{dal});
        // The room taken may be held: the clerk does not store the change then.
        ui.ammessi.push_back({forms::StartsWith("La camera " + a.altro + " non è libera dal "), forms::vbNo});
        ui.expectDialog("CambioCamera", [&](forms::Form& f) {
            auto& w = static_cast<booking_records::CambioCamera&>(f);
            w.Text1(0).SetText(giorno);
            w.Text1(1).SetText(a.camera);
            w.Text1(2).SetText(a.altro);
            w.T(0).click();
            w.T(2).click();
        });
        s.Tasto(14).click();
        ui.verifyAllExpectationsMet();
        ui.ammessi.pop_back();
        // A room booked on two lines of the booking has each stay's changes
        // apart: only those dated on the picked line's nights are its own.
        const auto cambiDellaRiga = [&](const std::string& camera) {
            return data.count("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                              "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCameraP = ? and DataCambio >= ? and "
                              "DataCambio < ?",
                              {demo::Hotel, a.n, camera, arrivo, partenza});
        };
        const long cambi = cambiDellaRiga(a.camera);
        const std::vector<std::string> memorizzata = Memorizzata(a.n);
        CameraNellaRiga(s, a.valore);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        ui.ammessi.push_back({forms::StartsWith("I cambi camera che non spostano più nessuno sono stati tolti"), forms::vbOK});
        if (Rifiutata()) return DopoRifiuto(schermo, a, a.n, lista, memorizzata);
        Registra(s, a.n);
        ui.ammessi.pop_back();
        // The change keyed by the room it leaves: the line's new room now.
        const long restano = cambiDellaRiga(a.camera);
        const long seguite = cambiDellaRiga(a.valore);
        if (cambi > 0 && (restano > 0 || (seguite == 0 && a.valore != a.altro)))
            intermedie_.push_back({a.n, "the room change of room " + a.camera + " did not follow its line to room " + a.valore});
        // A new card on the room from the change's night: refused where held.
        const int dalOggi = static_cast<int>((Giorno(core::DataArchivio(giorno)) - demo::Oggi()).count());
        const int notti = static_cast<int>((Giorno(partenza) - Giorno(core::DataArchivio(giorno))).count());
        if (dalOggi < 1 || notti < 1) return;
        NuovaScheda(schermo, a.nome);
        RIVizivNDT& nuova = *schermo;
        Invio(nuova.Text1(15), demo::Ggmmaaaa(demo::Oggi() + std::chrono::days{dalOggi}));
        Invio(nuova.Text1(31), std::to_string(notti));
        Invio(nuova.Text1(17), "1");
        Invio(nuova.Text1(18), a.voce);
        Invio(nuova.Text1(20), "2");
        Invio(nuova.Text1(21), "BB");
        Invio(nuova.Text1(28), "1");
        nuova.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (Rifiutata()) return;
        RegistraForse(nuova);
    }
};

}  // namespace cammino_prova
