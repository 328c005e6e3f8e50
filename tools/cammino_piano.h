#pragma once
// The walk's action on a meal plan the clerk puts right before the save
// (tools/demo_cammino_tests.cpp): the plan stands where the clerk left it,
// and the save does not move it again.
#include <set>
#include <string>
#include <vector>

#include "core/dates.h"
#include "guests/PPPasti.h"
#include "tools/cammino_eta.h"

namespace cammino_prova {

class CamminoPiano : public CamminoEta {
protected:
    // Booking `n`'s one room's stay changed and confirmed; then its meal
    // plan, from "Ora Arrivo", put right on the new stay: the days outside
    // it deleted, its days filled, three breakfasts each, "&Registra". The
    // booking saved: the plan holds the new stay's days, three breakfasts
    // each, and the save has nothing to say of it.
    void PianoCorretto(RIVizivNDT*& schermo, const Azione& a) {
        RIVizivNDT& s = *schermo;
        const std::vector<std::string> lista = Lista(s), memorizzata = Memorizzata(a.n);
        if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
        Date(s, a);
        const std::string dal = core::DataArchivio(s.Text1(15).Text()), al = core::DataArchivio(s.Text1(16).Text());
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (Rifiutata()) return DopoRifiuto(schermo, a, a.n, lista, memorizzata);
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
                p.Text1(3).SetText("3");
                p.T(3).click();
            }
            p.T(0).click();
            p.T(2).click();
        });
        s.Text1(8).dblClick();
        ui.verifyAllExpectationsMet();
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
        const bool detto = std::any_of(ui.visti.begin(), ui.visti.end(),
                                       [](const std::string& v) { return v.find(PianoSenzaGiorni) != std::string::npos; });
        if (giorni != attesi || !colazioni.empty() || detto)
            intermedie_.push_back({a.n, "stay moved to " + dal + "-" + al + ", its meal plan put right on it before the "
                                        "save: the plan holds the days " + InFila({giorni.begin(), giorni.end()}) +
                                        (colazioni.empty() ? "" : ", other breakfasts than typed on" + colazioni) +
                                        (detto ? ", and the save spoke of it" : "")});
    }
};

}  // namespace cammino_prova
