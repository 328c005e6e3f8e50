#pragma once
// The walk's actions with another workstation: the booking moved to the
// other hotel and back, a change made meanwhile on a second workstation,
// and a window written in after a second workstation moved or deleted the
// booking.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/passaggi.h"
#include "core/versione.h"
#include "tools/cammino_righe.h"

namespace cammino_prova {

class CamminoPostazioni : public CamminoRighe {
protected:
    // The booking moved to the second hotel, checked there, found there by
    // a workstation of that hotel and moved back; the walk's screen is a
    // workstation of the first hotel again.
    void Sposta(RIVizivNDT*& schermo, const Azione& a) {
        constexpr int16_t altro = 2;
        if (!Trasferibile(demo::Hotel, a.n, altro)) return;
        const int32_t la = CambiaHotel(*schermo, "HOTEL BELVEDERE", altro);
        for (auto elenco : {conto_prenotazioni::Rotture(data, altro), conto_prenotazioni::ImportiSbagliati(data, altro, quote_)})
            for (const Rottura& r : elenco)
                if (r.prenotazione == la)
                    intermedie_.push_back({a.n, "in HOTEL BELVEDERE as its booking " + std::to_string(la) + ": " + r.testo});
        Riporta(schermo, la);
    }
    // Booking `la` of the second hotel found there by a workstation of that
    // hotel and moved back, when it may; the walk's screen is a workstation
    // of the first hotel again.
    void Riporta(RIVizivNDT*& schermo, int32_t la) {
        constexpr int16_t altro = 2;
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
            if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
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
            if (!ScegliDisegnata(s2, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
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
    // The walk's screen holds the booking; another workstation moves it to
    // the second hotel (deletes it, when asked or when it may not move);
    // then the clerk here opens a window of "&Altro..." and writes in it.
    // The booking this screen loaded is no longer stored there: the program
    // refuses, at "&Altro...", at the window or at its write, saying the
    // booking was deleted or moved, and writes nothing under the old number
    // nor on the moved booking.
    void Lontana(RIVizivNDT*& schermo, const Azione& a) {
        constexpr int16_t altro = 2;
        const bool cancellata = a.cancellata || !Trasferibile(demo::Hotel, a.n, altro);
        // Its first room line, as the sub-accounts window asks for one.
        std::string camera, dal, al;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, a.n}))
            if (camera.empty()) {
                camera = text::Trim(c["NumeroCamera"].AsString());
                dal = core::DataVideo(c["DataArrivo"].AsString());
                al = core::DataVideo(c["DataPartenza"].AsString());
            }
        const bool fatta = AltraPostazione([&](RIVizivNDT& s2) {
            Carica(s2, a.n);
            if (cancellata)
                Annulla(s2, a.n, true);
            else
                CambiaHotel(s2, "HOTEL BELVEDERE", altro);
        });
        if (!fatta) throw Fermata("workstation 2's steps did not go as its clerk expected");
        int32_t la = 0;
        if (!cancellata)
            for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ?", {altro}))
                la = std::max(la, static_cast<int32_t>(t["NumeroPrenotazione"].AsLong()));
        const std::vector<std::string> vecchia = Tracce(demo::Hotel, a.n);
        const std::vector<std::string> spostata = cancellata ? std::vector<std::string>{} : Tracce(altro, la);

        const std::string rifiuto = "La prenotazione n. " + std::to_string(a.n) +
                                    " è stata cancellata o spostata in un altro hotel da un'altra postazione";
        ui.ammessi.push_back({forms::StartsWith(rifiuto), forms::vbOK});
        ui.ammessi.push_back({core::MessaggioCaricamentoSuperato(a.n), forms::vbOK});
        // A receipt that goes through is printed, where the program has a form.
        ui.ammessi.push_back({forms::StartsWith("La scheda caparra non si stampa: manca il modello"), forms::vbOK});
        const std::string oggi = demo::Ggmmaaaa(demo::Oggi());
        const std::string nome = a.finestra == 0   ? "ListaClientiPreno"
                                 : a.finestra == 1 ? "NotePreno"
                                 : a.finestra == 2 ? "CaparrePreno"
                                                   : "Sottoconti";
        ui.finestre = {{"AltreInfoPreno", [&](forms::Form& f) { f["Tasto"](a.finestra).click(); }},
                       {nome, [&](forms::Form& f) {
                            switch (a.finestra) {
                            case 0: f["Text1"](1).SetText("OSPITE ORFANO"); break;
                            case 1: f["Text1"](0).SetText("NOTA ORFANA"); break;
                            case 2:  // 50,00 due and received today, in cash
                                for (int campo : {0, 3}) f["Text1"](campo).SetText("50,00");
                                for (int campo : {1, 2}) f["Text1"](campo).SetText(oggi);
                                f["Combo1"](0).SetListIndex(1);
                                break;
                            default:
                                f["Text1"](0).SetText("SOTTOCONTO ORFANO");
                                f["Text1"](1).SetText(dal);
                                f["Text1"](2).SetText(al);
                                f["Text1"](6).SetText(camera);
                                break;
                            }
                            f["Tasto"](0).click();  // "&Registra"
                        }}};
        schermo->Tasto(8).click();  // "&Altro..."
        ui.finestre.clear();
        ui.verifyAllExpectationsMet();
        const bool rifiutata = std::any_of(ui.visti.begin(), ui.visti.end(), [&](const std::string& v) {
            return v.find(text::ToUtf8(rifiuto)) != std::string::npos ||
                   v.find(text::ToUtf8(core::MessaggioCaricamentoSuperato(a.n))) != std::string::npos;
        });
        if (!rifiutata)
            intermedie_.push_back({a.n, "the " + nome + " window wrote for the booking " +
                                            (cancellata ? "deleted" : "moved") +
                                            " by another workstation, and no box said it is gone"});
        const std::vector<std::string> dopo = Tracce(demo::Hotel, a.n);
        for (const std::string& r : dopo)
            if (std::find(vecchia.begin(), vecchia.end(), r) == vecchia.end())
                intermedie_.push_back({a.n, "a row written under its old number after another workstation " +
                                                std::string(cancellata ? "deleted" : "moved") + " it: " + r});
        if (!cancellata && Tracce(altro, la) != spostata)
            intermedie_.push_back({a.n, "the booking moved to HOTEL BELVEDERE as its booking " + std::to_string(la) +
                                            " changed from the " + nome + " window of the old copy"});
        // The clerk leaves the card of a booking that is gone.
        schermo->Tasto(4).click();  // "&Esci"
        schermo = &ui.start<RIVizivNDT>();
        if (!cancellata) Riporta(schermo, la);
    }
};

}  // namespace cammino_prova
