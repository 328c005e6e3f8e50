#pragma once
// The walk's actions on one workstation that take more than a step or two:
// extras typed over part of a stay before it changes, two receipts alike,
// a new card, a quote made into a booking. Room lines added and dropped are
// in tools/cammino_righe.h.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "quotes/Preventivi.h"
#include "tools/cammino_letture.h"

namespace cammino_prova {

class CamminoAzioni : public CamminoLetture {
protected:
    // An extra typed over some nights of a room's stay, then the stay
    // shortened or moved. Where the room stands alone under its key and had
    // no line of the item before, the nights it is charged on afterwards are
    // counted from the nights typed: those still in the stay, or on either
    // sheet the whole new stay for an extra typed over the whole old one;
    // the nights it loses are named at the save.
    void ParteDate(RIVizivNDT& s, const Azione& a) {
        const auto prima = Soggiorni(a.n, a.camera);
        const bool contata = !a.camera.empty() && prima.size() == 1 && NottiVoce(a.n, a.camera, a.valore).empty();
        const std::string arrivo = core::DataArchivio(s.Text1(15).Text()), partenza = core::DataArchivio(s.Text1(16).Text());
        const std::string dal = demo::Aaaammgg(Giorno(arrivo) + days{a.dal}),
                          al = demo::Aaaammgg(Giorno(arrivo) + days{a.al});
        // Nights drawn from another line of the room's key may lie outside
        // this line's stay: the sheet refuses them, and keeps the others
        // inside it.
        bool fuori = false;
        ApriFoglio(s, [&](forms::Form& f) {
            f["Text1"](12).SetText(core::DataVideo(dal));
            f["Text1"](13).SetText(core::DataVideo(al));
            Invio(f["Text1"](3), a.valore);
            fuori = AttendiFuoriSoggiorno(dal, al, arrivo, partenza);
            f["Tasto"](0).click();
            ui.verifyAllExpectationsMet();
        });
        const std::set<std::string> digitate =
            fuori ? std::set<std::string>{} : Notti(std::max(dal, arrivo), std::min(al, partenza));
        if (contata && NottiVoce(a.n, a.camera, a.valore) != digitate)
            intermedie_.push_back({a.n, "room " + a.camera + " item " + a.valore + " typed on " + Elenca(digitate) +
                                            " is charged on " + Elenca(NottiVoce(a.n, a.camera, a.valore))});
        Date(s, a);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (!Rifiutata()) Registra(s, a.n);
        const auto dopo = Soggiorni(a.n, a.camera);
        if (!contata || dopo.size() != 1) return;
        std::set<std::string> attese;
        const std::set<std::string> nuove = Notti(dopo[0].first, dopo[0].second);
        std::set<std::string> tolte;
        if (digitate == Notti(prima[0].first, prima[0].second))
            attese = nuove;
        else
            for (const std::string& d : digitate) (nuove.count(d) ? attese : tolte).insert(d);
        for (const std::string& d : tolte) {
            const std::string video = core::DataVideo(d);
            if (std::none_of(ui.visti.begin(), ui.visti.end(), [&](const std::string& v) {
                    return v.find(text::ToUtf8(ExtraTolti)) != std::string::npos && v.find(video) != std::string::npos;
                }))
                intermedie_.push_back({a.n, "room " + a.camera + " item " + a.valore + " lost the night " + d +
                                                " with the stay changed, and the save did not name it"});
        }
        const std::set<std::string> trovate = NottiVoce(a.n, a.camera, a.valore);
        if (trovate != attese)
            intermedie_.push_back({a.n, "room " + a.camera + " item " + a.valore + " typed on " + Elenca(digitate) +
                                            ", the stay then " + dopo[0].first + "-" + dopo[0].second +
                                            ": charged on " + Elenca(trovate) + ", counted " + Elenca(attese)});
    }
    // Two receipts alike typed on the card with no row picked: each is one
    // more receipt, and both are stored.
    void DueRicevute(RIVizivNDT& s, const Azione& a) {
        const auto prima = Ricevute(a.n);
        schedaDetta_ = false;
        Caparre(s, [&](deposits::CaparrePreno& c) {
            for (int volta = 0; volta < 2; ++volta) {
                ASSERT_EQ(c.List1->ListIndex(), -1) << "no row picked";
                const std::string oggi = demo::Ggmmaaaa(demo::Oggi());
                c.Text1(0).SetText(a.valore);
                c.Text1(1).SetText(oggi);
                c.Text1(2).SetText(oggi);
                c.Text1(3).SetText(a.valore);
                c.Combo1->SetListIndex(1);
                if (!schedaDetta_)
                    ui.expectMsgBox(forms::StartsWith("La scheda caparra non si stampa: manca il modello"), "Caparre",
                                    forms::vbOK, forms::vbInformation);
                schedaDetta_ = true;
                c.Tasto(0).click();
            }
        });
        const auto dopo = Ricevute(a.n);
        const Currency importo(std::stoll(a.valore));
        if (dopo.first != prima.first + 2 || dopo.second != prima.second + importo * 2)
            intermedie_.push_back({a.n, "two receipts of " + a.valore + ",00 typed with no row picked: " +
                                            std::to_string(dopo.first - prima.first) + " receipts stored, " +
                                            text::Replace((dopo.second - prima.second).ToString(), ".", ",") +
                                            " received"});
    }
    // The new card typed as the demo's bookings were, with the room line's
    // sheet opened before the line is confirmed.
    // `foglio`, when given, opens the sheet instead and works in it, building nothing of itself.
    void NuovaPrenotazione(RIVizivNDT& s, const Azione& a, const std::function<void(forms::Form&)>& foglio = {}) {
        Invio(s.Text1(0), a.nome);
        Invio(s.Text1(4), "2");
        Invio(s.Text1(27), demo::Calendario);
        s.Combo1->SetListIndex(0);  // confirmed
        Invio(s.Text1(15), demo::Ggmmaaaa(demo::Oggi() + days{a.arrivo}));
        Invio(s.Text1(31), std::to_string(a.notti));
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), a.camera);
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), a.valore);
        Invio(s.Text1(28), "1");
        if (foglio) ApriFoglio(s, foglio, false);
        if (a.foglio && !foglio)
            ApriFoglio(s, [&](forms::Form& f) {
                auto& righe = f["List1"](0);
                for (const auto& [campo, valore] : {std::pair{8, a.pacchetto}, std::pair{4, a.quantita}}) {
                    if (valore == 0 || righe.ListCount() == 0) continue;
                    righe.SetListIndex(0);
                    Invio(f["Text1"](campo), std::to_string(valore));
                    f["Tasto"](0).click();
                }
            });
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }

    // A quote made in the quote window the chart opens ("&Dispon.",
    // "Preventivo") on a new card: its offer picked, each room typed with
    // its composition left as proposed (the first a new quote, the next
    // ones added to it), named and turned into a booking with "&Prenot.".
    // The copy of the program that starts opens the booking screen on the
    // quote: its rooms confirmed and the booking saved there, the walk's
    // screen from then on.
    void Preventivo(RIVizivNDT*& schermo, const Azione& a) {
        schermo->Tasto(4).click();  // "&Esci"
        schermo = &ui.start<RIVizivNDT>();
        const auto digitata = [](int giorni) {
            const std::string d = demo::Ggmmaaaa(demo::Oggi() + days{giorni});
            return d.substr(0, 2) + d.substr(3, 2) + d.substr(8, 2);
        };
        const size_t avviati = ui.started().size();
        ui.expectDialog("Disponibilita", [&](forms::Form& chart) {
            ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
            ui.expectDialog("Preventivi", [&](forms::Form& f) {
                auto& q = static_cast<quotes::Preventivi&>(f);
                for (int k = 0; k < a.quantita; ++k) {
                    Offerta(*q.Combo1, a.offerta);
                    ui.expectMsgBox("Vuoi inserire un nuovo preventivo?", "Preventivo", k == 0 ? forms::vbYes : forms::vbNo,
                                    forms::vbQuestion | forms::vbDefaultButton2);
                    ui.expectDialog("ArranPersonale", [](forms::Form& c) { c["Tasto"](2).click(); });
                    if (k > 0)
                        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8}) q.Text1(i).SetText("");
                    const std::string arrangiamento = k > 0 && !a.altro.empty() ? a.altro : a.valore;
                    q.Text1(0).type(digitata(a.arrivo) + "\r" + digitata(a.arrivo + a.notti) + "\r\r2\rDBL\r\r" +
                                    demo::Calendario + "\r\r" + arrangiamento + "\r");
                    ui.verifyAllExpectationsMet();
                }
                ui.expectInputBox("Inserire il nome da assegnare al preventivo", "Registra Preventivo", a.nome);
                q.Tasto(4).click();  // "&Prenot."
            });
            chart["Tasto"](4).click();  // "Preventivo"
            if (chart.IsLoaded()) chart["Tasto"](2).click();
        });
        schermo->Tasto(13).click();  // "&Dispon."
        ui.verifyAllExpectationsMet();
        if (ui.started().size() != avviati + 1) {
            // Rooms of one key that cannot be joined are refused before the
            // booking is made.
            if (!a.altro.empty() && !ui.visti.empty()) return;
            throw Fermata("\"&Prenot.\" started no copy of the program");
        }

        // The copy started is given the arguments the window started it with.
        std::vector<std::string> argomenti;
        for (const auto& c : ui.started())
            if (c.kind == process::RecordingLauncher::Kind::Self) argomenti = c.args;
        forms::App().DestroyForms();
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        core::LeggiArgomentiAvvio(argomenti);
        core::G().NumeroHotel = demo::Hotel;
        schermo = &ui.start<RIVizivNDT>();
        if (text::Trim(schermo->Text1(0).Text()) != a.nome)
            throw Fermata("the booking screen started by \"&Prenot.\" does not show the quote's booking");
        schermo->Tasto(10).click();  // "Co&nferma camere"
        ui.verifyAllExpectationsMet();
        if (Rifiutata()) return;
        // The quote window discounts by the offer's window alone: a stay
        // shorter than the offer's minimum costs less there than booked, and
        // the save says so before it goes on.
        ui.ammessi.push_back({forms::StartsWith("Il totale della prenotazione è diverso da quello del preventivo."),
                              forms::vbOK});
        // Two rooms of one key may be refused at the save.
        if (!a.altro.empty()) {
            RegistraForse(*schermo);
            return;
        }
        ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        schermo->Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
};

}  // namespace cammino_prova
