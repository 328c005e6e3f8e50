#pragma once
// The walk's actions on a meal plan beside a changed stay
// (tools/demo_cammino_tests.cpp): a plan the clerk puts right before the
// save stands where the clerk left it, and the save does not move it again;
// a plan window stored unchanged after a move does not pin the plan to the
// old days; a plan put right for a move left unsaved goes back.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/dates.h"
#include "guests/PPPasti.h"
#include "tools/cammino_eta.h"

namespace cammino_prova {

class CamminoPiano : public CamminoEta {
protected:
    // The meal plan put right on the stay from `dal` to `al` (YYYYMMDD): its
    // days outside deleted, the stay's days added, 3 breakfasts on each,
    // "&Registra" of the plan window ("Ora arr." double click).
    void PianoSulSoggiorno(RIVizivNDT& s, const std::string& dal, const std::string& al) {
        PianoDelSoggiorno(s, dal, al, [](int) { return 3; });
    }
    // The plan from "Ora Arrivo" filled over the stay from `dal` to `al`
    // (its other days deleted), the k-th day k + 1 breakfasts, "&Registra".
    void RiempiPiano(RIVizivNDT& s, const std::string& dal, const std::string& al) {
        PianoDelSoggiorno(s, dal, al, [](int k) { return k + 1; });
    }
    // The plan window from "Ora Arrivo": its days outside the stay from
    // `dal` to `al` deleted, the stay's days added, `colazioni(k)`
    // breakfasts on the k-th day, "&Registra".
    void PianoDelSoggiorno(RIVizivNDT& s, const std::string& dal, const std::string& al,
                           const std::function<int(int)>& colazioni) {
        ui.expectDialog("PPPasti", [&](forms::Form& f) {
            auto& p = static_cast<guests::PPPasti&>(f);
            const auto giorno = [&](int i) { return core::DataArchivio(p.List1->List(i).substr(0, 10)); };
            for (int i = p.List1->ListCount() - 1; i >= 0; --i) {
                if (giorno(i) >= dal && giorno(i) <= al) continue;
                p.List1->SetListIndex(i);
                ui.expectMsgBox("Sei sicuro?", "Cancella Piano Pasti", forms::vbYes,
                                forms::vbQuestion | forms::vbDefaultButton2);
                p.T(1).click();
            }
            Invio(p.Text1(0), core::DataVideo(dal));
            Invio(p.Text1(1), core::DataVideo(al));
            for (int i = 0; i < p.List1->ListCount(); ++i) {
                p.List1->SetListIndex(-1);
                p.List1->SetListIndex(i);
                p.Text1(3).SetText(std::to_string(colazioni(i)));
                p.T(3).click();
            }
            p.T(0).click();
            p.T(2).click();
        });
        s.Text1(8).dblClick();
        ui.verifyAllExpectationsMet();
    }

    // Booking `n`'s one room's stay changed and confirmed; then its meal
    // plan, from "Ora Arrivo", put right on the new stay: the days outside
    // it deleted, its days filled, three breakfasts each, "&Registra". The
    // booking saved: the plan holds the new stay's days, three breakfasts
    // each, and the save has nothing to say of it.
    void PianoCorretto(RIVizivNDT*& schermo, const Azione& a) {
        RIVizivNDT& s = *schermo;
        const auto nuovo = SoggiornoCambiato(schermo, a);
        if (!nuovo) return;
        const auto& [dal, al] = *nuovo;
        PianoSulSoggiorno(s, dal, al);
        Registra(s, a.n);
        std::multiset<std::string> giorni;
        std::string colazioni;
        for (auto& r : data.rows("PPasti.mdb", "PPasti", "NumeroHotel = ? and Tipo = 'P' and NumeroPrenotazione = ?",
                                 {demo::Hotel, a.n})) {
            giorni.insert(r["DataRif"].AsString());
            if (r["Colazione"].AsDouble() != 3) colazioni += " " + r["DataRif"].AsString();
        }
        std::multiset<std::string> attesi;
        for (sys_days d = Giorno(dal); d <= Giorno(al); d += days{1}) attesi.insert(demo::Aaaammgg(d));
        const bool detto = PianoDetto();
        if (giorni != attesi || !colazioni.empty() || detto)
            intermedie_.push_back({a.n, "stay moved to " + dal + "-" + al + ", its meal plan put right on it before the "
                                        "save: the plan holds the days " + InFila({giorni.begin(), giorni.end()}) +
                                        (colazioni.empty() ? "" : ", other breakfasts than typed on" + colazioni) +
                                        (detto ? ", and the save spoke of it" : "")});
    }
    // The booking's plan as stored: day to breakfasts.
    std::map<std::string, long> PianoMemorizzato(int32_t n) {
        std::map<std::string, long> piano;
        for (auto& r : data.rows("PPasti.mdb", "PPasti", "NumeroHotel = ? and Tipo = 'P' and NumeroPrenotazione = ?",
                                 {demo::Hotel, n}))
            piano[r["DataRif"].AsString()] += static_cast<long>(r["Colazione"].AsDouble());
        return piano;
    }
    static std::string InFilaPiano(const std::map<std::string, long>& piano) {
        std::string s;
        for (const auto& [g, c] : piano) s += (s.empty() ? "" : " ") + g + ":" + std::to_string(c);
        return s;
    }
    // The room's stored stay, "YYYYMMDD".
    std::pair<std::string, std::string> StayMemorizzato(const Azione& a) {
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?",
                                 {demo::Hotel, a.n, a.camera}))
            return {c["DataArrivo"].AsString(), c["DataPartenza"].AsString()};
        return {};
    }

    // Booking `n`'s plan filled over its one room's stay and saved; the
    // stay then moved (its length kept), the plan window opened on the old
    // days and stored unchanged, the booking saved: the plan moved with the
    // stay, day by day, and the save has nothing to say of it.
    void PianoFinestra(RIVizivNDT*& schermo, const Azione& a) {
        RIVizivNDT& s = *schermo;
        const std::optional<PianoPrimaDelCambio> prima = PianoPoiCambio(schermo, a);
        if (!prima) return;
        ui.expectDialog("PPPasti", [&](forms::Form& f) {
            auto& p = static_cast<guests::PPPasti&>(f);
            p.T(0).click();
            p.T(2).click();
        });
        s.Text1(8).dblClick();
        ui.verifyAllExpectationsMet();
        const size_t visti = ui.visti.size();
        Registra(s, a.n);
        const days spostamento = Giorno(prima->nuovoDal) - Giorno(prima->dal);
        std::map<std::string, long> attesi;
        for (const auto& [g, c] : prima->piano) attesi[demo::Aaaammgg(Giorno(g) + spostamento)] = c;
        const std::map<std::string, long> dopo = PianoMemorizzato(a.n);
        const bool detto = PianoDetto(visti);
        if (dopo != attesi || detto)
            intermedie_.push_back({a.n, "stay moved from " + prima->dal + " to " + prima->nuovoDal +
                                        ", its plan window stored unchanged before the save: the plan holds " +
                                        InFilaPiano(dopo) + " for " + InFilaPiano(attesi) +
                                        (detto ? ", and the save spoke of it" : "")});
    }

    // Booking `n`'s plan filled over its one room's stay and saved; the
    // stay then changed, the plan put right on it (the days outside deleted,
    // the stay filled, three breakfasts each, "&Registra"), and the card left
    // unsaved by loading the booking again: the plan is back as stored, and
    // a save with nothing changed keeps it and says nothing of it.
    void PianoLasciato(RIVizivNDT*& schermo, const Azione& a) {
        RIVizivNDT& s = *schermo;
        const std::optional<PianoPrimaDelCambio> prima = PianoPoiCambio(schermo, a);
        if (!prima) return;
        PianoSulSoggiorno(s, prima->nuovoDal, prima->nuovoAl);
        Carica(s, a.n);
        const std::map<std::string, long> lasciato = PianoMemorizzato(a.n);
        const size_t visti = ui.visti.size();
        Registra(s, a.n);
        const std::map<std::string, long> dopo = PianoMemorizzato(a.n);
        const bool detto = PianoDetto(visti);
        if (lasciato != prima->piano || dopo != prima->piano || detto)
            intermedie_.push_back({a.n, "stay changed to " + prima->nuovoDal + "-" + prima->nuovoAl +
                                        ", its plan put right on it, the card left unsaved: the plan held " +
                                        InFilaPiano(lasciato) + " then " + InFilaPiano(dopo) + " after a save, for " +
                                        InFilaPiano(prima->piano) + (detto ? ", and the save spoke of it" : "")});
    }

private:
    // The room's stored stay, its plan as stored once filled over it, and
    // the stay typed after.
    struct PianoPrimaDelCambio {
        std::string dal;
        std::map<std::string, long> piano;
        std::string nuovoDal, nuovoAl;
    };
    // Booking `n`'s plan filled over its one room's stored stay, saved, the
    // booking loaded again; the room's stay then changed and "Co&nferma
    // camere". Nothing where the confirmation is refused (what follows a
    // refusal checked).
    std::optional<PianoPrimaDelCambio> PianoPoiCambio(RIVizivNDT*& schermo, const Azione& a) {
        RIVizivNDT& s = *schermo;
        PianoPrimaDelCambio prima;
        std::string al;
        std::tie(prima.dal, al) = StayMemorizzato(a);
        if (prima.dal.empty()) throw Fermata("room " + a.camera + " is not among the booking's lines");
        RiempiPiano(s, prima.dal, al);
        Registra(s, a.n);
        Carica(s, a.n);
        prima.piano = PianoMemorizzato(a.n);
        const auto nuovo = SoggiornoCambiato(schermo, a);
        if (!nuovo) return std::nullopt;
        std::tie(prima.nuovoDal, prima.nuovoAl) = *nuovo;
        return prima;
    }
};

}  // namespace cammino_prova
