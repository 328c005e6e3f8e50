#pragma once
// The walk's actions on a booking's room lines: a line added, a second line
// by type of a type the booking has, a room on three periods with one of
// them dropped.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/dates.h"
#include "tools/cammino_azioni.h"

namespace cammino_prova {

class CamminoRighe : public CamminoAzioni {
protected:
    // A room line typed in the room boxes: room `camera`, or (blank)
    // `quante` rooms of type `tipo`, for two persons, from `arrivo` days
    // after today for `notti` nights, with its board and package days (0:
    // one). A type typed on a booking drawn from an allotment is refused
    // with a box where no block of its holder has that type over the
    // period: there the box is right, and the clerk goes on.
    void DigitaRiga(RIVizivNDT& s, int32_t n, const std::string& camera, const std::string& tipo, int quante, int arrivo,
              int notti, const std::string& arrangiamento, int pacchetto) {
        Invio(s.Text1(15), demo::Ggmmaaaa(demo::Oggi() + days{arrivo}));
        Invio(s.Text1(31), std::to_string(notti));
        Invio(s.Text1(17), camera.empty() ? std::to_string(quante) : "1");
        Invio(s.Text1(18), camera);
        if (camera.empty()) {
            const bool fuori = FuoriAllotment(n, tipo, core::DataArchivio(s.Text1(15).Text()),
                                              core::DataArchivio(s.Text1(16).Text()));
            if (fuori)
                ui.ammessi.push_back(
                    {"Questo tipo di camera NON E' presente nell'Allotment,\r\nSelezionare un tipo di riferimento!",
                     forms::vbOK});
            Invio(s.Text1(19), tipo);
            if (fuori) ui.ammessi.pop_back();
        }
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), arrangiamento);
        Invio(s.Text1(28), pacchetto > 0 ? std::to_string(pacchetto) : "1");
    }
    // The line by type of `quante` rooms of type `tipo` arriving `arrivo`
    // days from today picked.
    bool ScegliPerTipo(RIVizivNDT& s, const std::string& tipo, int arrivo, int quante) {
        const std::string dal = demo::Ggmmaaaa(demo::Oggi() + days{arrivo});
        for (int i = 0; i < s.List1(2).ListCount(); ++i) {
            const auto r = booking_screen::RigaCameraPreno::Parse(s.List1(2).List(i));
            if (!r.NumeroCamera.empty() || r.TipoCamera != tipo || r.Arrivo != dal || r.Quantita != std::to_string(quante))
                continue;
            s.List1(2).select(i);
            return text::Trim(s.Text1(15).Text()) == dal;
        }
        return false;
    }
    // The one stored line by type of type `tipo` arriving `arrivo` days from
    // today with `quante` rooms; none when there are none or several.
    std::optional<RigaTipo> UnaPerTipo(int32_t n, const std::string& tipo, int arrivo, int quante) {
        const std::string dal = demo::Aaaammgg(demo::Oggi() + days{arrivo});
        std::optional<RigaTipo> una;
        int trovate = 0;
        for (const RigaTipo& r : RighePerTipo(n, tipo))
            if (r.arrivo == dal && r.quante == quante) {
                una = r;
                ++trovate;
            }
        return trovate == 1 ? una : std::nullopt;
    }
    // "Co&nferma camere" and "&Registra"; false when the line was refused.
    bool ConfermaRegistra(RIVizivNDT& s, int32_t n) {
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (Rifiutata()) return false;
        Registra(s, n);
        return true;
    }

    // A room line typed on the loaded booking, confirmed and saved; its
    // sheet, when asked, opened on the stored line and built, and the
    // booking saved again.
    void Aggiungi(RIVizivNDT& s, const Azione& a) {
        DigitaRiga(s, a.n, a.camera, a.tipoCamera, a.quantita, a.arrivo, a.notti, a.valore, 0);
        const int prima = s.List1(2).ListCount();
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        // Refused (the room taken or out of order): the card is left as stored.
        if (s.List1(2).ListCount() != prima + 1 ||
            Rifiutata())
            return;
        Registra(s, a.n);
        if (!a.foglio) return;
        Carica(s, a.n);
        bool trovata = false;
        for (int i = 0; i < s.List1(2).ListCount() && !trovata; ++i) {
            const auto r = booking_screen::RigaCameraPreno::Parse(s.List1(2).List(i));
            if (r.NumeroCamera == a.camera && core::DataArchivio(r.Arrivo) == demo::Aaaammgg(demo::Oggi() + days{a.arrivo})) {
                s.List1(2).select(i);
                trovata = true;
            }
        }
        if (!trovata) throw Fermata("the room line added is not among the booking's lines");
        ApriFoglio(s, [](forms::Form&) {});
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Registra(s, a.n);
    }

    // A line by type, 1 room, its sheet built and saved (what one room of
    // its board costs), an extra then typed on it; then a second line by
    // type of that type on the same or overlapping dates. Each line's
    // charge rows are its own: the second leaves the first's stay total and
    // package days as they were, and on the same dates, with no package days
    // and nothing typed on it, it costs its rooms times the first's board
    // (when the first was built here from no rows).
    void StessoTipo(RIVizivNDT& s, const Azione& a) {
        const int prima = s.List1(2).ListCount();
        DigitaRiga(s, a.n, "", a.tipoCamera, 1, a.arrivo, a.notti, a.valore, a.pacchetto);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (s.List1(2).ListCount() != prima + 1 || Rifiutata()) return;
        Registra(s, a.n);
        const auto primaRiga = [&] {
            Carica(s, a.n);
            if (!ScegliPerTipo(s, a.tipoCamera, a.arrivo, 1))
                throw Fermata("the line of 1 x " + a.tipoCamera + " added is not among the booking's lines");
        };
        primaRiga();
        // A listed line of the same type, quantity and arrival is joined by
        // this one when they are one stay at one price, and its rows (extras
        // typed on it before among them) stand for both; else this one is
        // refused. A sheet that is not empty is not built again.
        bool costruita = false;
        ApriFoglio(
            s,
            [&](forms::Form& f) {
                if (f["List1"](0).ListCount() > 0) return;
                const std::string arrangiamento = f["Text1"](2).Text();
                Invio(f["Text1"](2), arrangiamento);
                costruita = true;
            },
            false);
        if (!ConfermaRegistra(s, a.n)) return;
        const std::optional<RigaTipo> sola =
            costruita ? UnaPerTipo(a.n, a.tipoCamera, a.arrivo, 1) : std::nullopt;
        if (!a.voce.empty()) {
            primaRiga();
            Azione extra = a;
            extra.sul = Sul::Manuale;
            extra.valore = a.voce;
            Foglio(s, extra);
            if (!ConfermaRegistra(s, a.n)) return;
        }
        const std::optional<RigaTipo> prima2 = UnaPerTipo(a.n, a.tipoCamera, a.arrivo, 1);

        Carica(s, a.n);
        const int righe = s.List1(2).ListCount();
        DigitaRiga(s, a.n, "", a.tipoCamera, a.quantita, a.arrivo + a.scarto, a.notti, a.valore, 0);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (s.List1(2).ListCount() != righe + 1 || Rifiutata()) return;
        Registra(s, a.n);
        if (a.foglio) {
            Carica(s, a.n);
            if (!ScegliPerTipo(s, a.tipoCamera, a.arrivo + a.scarto, a.quantita))
                throw Fermata("the second line by type is not among the booking's lines");
            ApriFoglio(s, [](forms::Form&) {});
            if (!ConfermaRegistra(s, a.n)) return;
        }
        const std::optional<RigaTipo> dopo = UnaPerTipo(a.n, a.tipoCamera, a.arrivo, 1);
        const std::optional<RigaTipo> seconda = UnaPerTipo(a.n, a.tipoCamera, a.arrivo + a.scarto, a.quantita);
        const auto euro = [](Currency v) { return text::Replace(v.ToString(), ".", ","); };
        const std::string prima_riga = "the line of 1 x " + a.tipoCamera + " by type from " +
                                       demo::Aaaammgg(demo::Oggi() + days{a.arrivo});
        if (prima2 && dopo && (prima2->totale != dopo->totale || prima2->pacchetto != dopo->pacchetto))
            intermedie_.push_back({a.n, prima_riga + ": stay total " + euro(prima2->totale) + ", package days " +
                                            std::to_string(prima2->pacchetto) + " before the second line, " +
                                            euro(dopo->totale) + " and " + std::to_string(dopo->pacchetto) +
                                            " after it"});
        if (sola && seconda && a.scarto == 0 && a.pacchetto == 0 && seconda->totale != sola->totale * a.quantita)
            intermedie_.push_back({a.n, "the line of " + std::to_string(a.quantita) + " x " + a.tipoCamera +
                                            " by type on the same dates, nothing typed on it, costs " +
                                            euro(seconda->totale) + "; its rooms at the board of " + prima_riga +
                                            " (" + euro(sola->totale) + " a room) cost " +
                                            euro(sola->totale * a.quantita)});
    }

    // Room `camera` on three periods, each line's sheet built (an extra
    // typed on the one to drop); that period's line then picked and the
    // booking saved without it. Every charge line of the room's key left
    // lies on a night of one of its stays.
    void TrePeriodi(RIVizivNDT& s, const Azione& a) {
        const auto arrivo = [&](int p) { return a.arrivo + p * (a.notti + a.scarto); };
        const int prima = s.List1(2).ListCount();
        for (int p = 0; p < 3; ++p) {
            DigitaRiga(s, a.n, a.camera, "", 1, arrivo(p), a.notti, a.valore, 0);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (s.List1(2).ListCount() != prima + p + 1 || Rifiutata()) return;
        }
        Registra(s, a.n);
        Carica(s, a.n);
        for (int p = 0; p < 3; ++p) {
            if (!ScegliRiga(s, a.camera, "", arrivo(p)))
                throw Fermata("room " + a.camera + "'s period " + std::to_string(p + 1) + " is not among the booking's lines");
            Azione foglio = a;
            foglio.sul = p == a.togli && !a.voce.empty() ? Sul::Manuale : Sul::Costruisci;
            foglio.valore = a.voce;
            Foglio(s, foglio);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (Rifiutata()) return;
        }
        Registra(s, a.n);
        Carica(s, a.n);
        if (!ScegliRiga(s, a.camera, "", arrivo(a.togli)))
            throw Fermata("room " + a.camera + "'s period " + std::to_string(a.togli + 1) + " is not among the booking's lines");
        // Dropped as a clerk drops a line: another period picked over it,
        // "Sì"; the save keeps that one as it was.
        ui.ammessi.push_back(
            {"Attenzione! La camera selezionata precedentemente non è stata riconfermata, Continuo?", forms::vbYes});
        if (!ScegliRiga(s, a.camera, "", arrivo(a.togli == 0 ? 1 : 0)))
            throw Fermata("room " + a.camera + "'s other period is not among the booking's lines");
        Registra(s, a.n);
        std::set<std::string> soggiorno;
        for (const auto& [dal, al] : Soggiorni(a.n, a.camera)) soggiorno.merge(Notti(dal, al));
        // The nights of the three periods: what earlier actions left on the
        // room's other nights is not this action's to tell.
        const std::set<std::string> periodi = Notti(demo::Aaaammgg(demo::Oggi() + days{arrivo(0)}),
                                                    demo::Aaaammgg(demo::Oggi() + days{arrivo(2) + a.notti}));
        std::set<std::string> fuori;
        for (const std::string& d : NottiChiave(a.n, a.camera))
            if (!soggiorno.count(d) && periodi.count(d)) fuori.insert(d);
        if (!fuori.empty())
            intermedie_.push_back({a.n, "room " + a.camera + ", period " + std::to_string(a.togli + 1) +
                                            " of three dropped: charge lines stay on " + Elenca(fuori) +
                                            ", in no stay of the room"});
    }
};

}  // namespace cammino_prova
