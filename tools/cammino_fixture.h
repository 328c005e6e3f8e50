#pragma once
// The walk's fixture (tools/demo_cammino_tests.cpp): the demo as the walk
// finds it, the clerk's steps each action takes on the screens, the checks
// after each action and the replays that make a break short.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "booking_records/CambiaHotel.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/Operatore.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/passaggi.h"
#include "core/versione.h"
#include "deposits/CaparrePreno.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "quotes/Preventivi.h"
#include "testsupport/test_data_folder.h"
#include "tools/cammino.h"
#include "tools/conto_prenotazioni.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"

namespace cammino_prova {

using namespace cammino;
using namespace demo_prova;
using conto_prenotazioni::Rottura;
using text::Currency;

struct CasoCammino {
    bool stagionale;
    uint64_t seme;
};
inline void PrintTo(const CasoCammino& c, std::ostream* os) {
    *os << (c.stagionale ? "ArranPreno2" : "ArranPreno") << ", seed " << c.seme;
}

inline std::vector<CasoCammino> Casi() {
    std::vector<CasoCammino> casi;
    for (bool stagionale : {false, true})
        for (uint64_t seme : Semi()) casi.push_back({stagionale, seme});
    return casi;
}

class Cammino : public DemoStrade, public ::testing::WithParamInterface<CasoCammino> {
protected:
    Cammino() { Prepara(data); }

    // What the walk adds to the demo as delivered: the sheet of the case,
    // an offer of every night with no minimum stay, as a hotel sells at a
    // fair, and in both hotels a service charge of 10 % of the board.
    void Prepara(TestDataFolder& cartella) {
        if (GetParam().stagionale) cartella.writeParametri({{12, "S"}});
        const std::string dal = demo::Aaaammgg(demo::Oggi() - days{30}), al = demo::Aaaammgg(demo::Oggi() + days{700});
        cartella.add("OfferteSpeciali.mdb", "OfferteSpeciali",
                     {{"NumeroHotel", demo::Hotel}, {"Sigla", "FIERA"}, {"Descrizione", "FIERA: -10% OGNI NOTTE"},
                      {"Standard", 0}, {"DataInizioA", dal}, {"DataFineA", al}, {"DataInizio", dal}, {"DataFine", al},
                      {"AttivaGGSettimana", 0}, {"SoggiornoMinimo", 0}, {"SoggiornoMinimo2", 0}, {"DopoTotGiorni", 0},
                      {"PerNumeroGiorni", 999}, {"ScontoApplicato", 10.0}, {"Ripetere", 0}});
        for (int hotel : {static_cast<int>(demo::Hotel), 2})
            cartella.add("VociFattura.mdb", "VociFattura",
                         {{"NumeroHotel", hotel}, {"Codice", VoceServizio}, {"Descrizione", "SERVIZIO 10%"},
                          {"Importo", Currency(10)}, {"Reparto", "EXT"}, {"NConto", 1}, {"Pacchetto", 0},
                          {"TipoVoce", "A"}});
    }

    const char* Scheda() const { return GetParam().stagionale ? "ArranPreno2" : "ArranPreno"; }

    // ---- The clerk's steps

    // The booking found by its number with "&Trova" and loaded.
    void Carica(RIVizivNDT& s, int32_t n) {
        conto_prenotazioni::TrovataPerNumero(ui, s, n);
        ui.verifyAllExpectationsMet();
        // The list names every hotel's bookings: this workstation's hotel's.
        for (int i = 0; i < s.List1(0).ListCount(); ++i)
            if (text::Trim(text::Mid(s.List1(0).List(i), 22, 6)) == std::to_string(n) &&
                s.List1(0).ItemData(i) == core::G().NumeroHotel) {
                s.List1(0).select(i);
                break;
            }
        if (core::G().NumeroPrenotazione != n) throw Fermata("\"&Trova\" does not load booking " + std::to_string(n));
    }
    bool ScegliCamera(RIVizivNDT& s, const std::string& camera) {
        for (int i = 0; i < s.List1(2).ListCount(); ++i)
            if (booking_screen::RigaCameraPreno::Parse(s.List1(2).List(i)).NumeroCamera == camera) {
                s.List1(2).select(i);
                return text::Trim(s.Text1(18).Text()) == camera;
            }
        return false;
    }
    // The line of room `camera` (blank: by type `tipo`) arriving `arrivo`
    // days from today: one of two periods of a room, or one line by type
    // among others.
    bool ScegliRiga(RIVizivNDT& s, const std::string& camera, const std::string& tipo, int arrivo) {
        const std::string dal = demo::Ggmmaaaa(demo::Oggi() + days{arrivo});
        for (int i = 0; i < s.List1(2).ListCount(); ++i) {
            const auto r = booking_screen::RigaCameraPreno::Parse(s.List1(2).List(i));
            if (r.NumeroCamera != camera || r.Arrivo != dal || (camera.empty() && r.TipoCamera != tipo)) continue;
            s.List1(2).select(i);
            return text::Trim(s.Text1(18).Text()) == camera && text::Trim(s.Text1(15).Text()) == dal;
        }
        return false;
    }
    // The booking's charge lines as "key item from-to", sorted; those of key
    // `da` with a night from `dal` up to `al` (YYYYMMDD) told under key `a`.
    std::vector<std::string> Voci(int32_t n, const std::string& da = "", const std::string& dal = "",
                                  const std::string& al = "", const std::string& a = "") {
        std::vector<std::string> r;
        for (const auto& riga : data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ?",
                                          {demo::Hotel, n})) {
            std::string chiave = text::UCase(text::Trim(riga.at("NumeroCamera").AsString()));
            const std::string inizio = riga.at("DataInizio").AsString(), fine = riga.at("DataFine").AsString();
            if (!da.empty() && chiave == text::UCase(da) && inizio < al && fine > dal) chiave = text::UCase(a);
            r.push_back(chiave + " " + riga.at("VoceAddebito").AsString() + " " + inizio + "-" + fine);
        }
        std::sort(r.begin(), r.end());
        return r;
    }
    // Every stored row of booking `n`: what a refused save must leave as it was.
    std::vector<std::string> Memorizzata(int32_t n) {
        std::vector<std::string> r;
        for (const auto& [file, tabella, campo] :
             {std::tuple{"Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione"},
              {"Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione"},
              {"Arrangiamento.mdb", "Arrangiamento", "CodiceCliente"},
              {"Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "NumeroPrenotazione"}})
            for (const auto& riga : data.rows(file, tabella, std::string("NumeroHotel = ? and ") + campo + " = ?",
                                              {demo::Hotel, n})) {
                std::string testo = tabella;
                for (const auto& [nome, valore] : riga) testo += " " + nome + "=" + valore.AsString();
                r.push_back(testo);
            }
        return r;
    }
    void Registra(RIVizivNDT& s, int32_t n) {
        ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
        ui.expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    void Invio(forms::Control& c, const std::string& testo) {
        c.focus();
        c.SetText("");
        c.type(testo + "\r");
    }
    void Date(RIVizivNDT& s, const Azione& a) {
        const sys_days arrivo = Giorno(core::DataArchivio(s.Text1(15).Text())) + days{a.arrivo};
        const sys_days partenza = Giorno(core::DataArchivio(s.Text1(16).Text())) + days{a.partenza};
        if (a.arrivo != 0) Invio(s.Text1(15), demo::Ggmmaaaa(arrivo));
        Invio(s.Text1(31), std::to_string((partenza - arrivo).count()));
    }
    // The picked room line's sheet, by F1 in "Arrang.", built from the
    // room's arrangement when it has no line yet; `lavoro` works in it and
    // "&Esci" closes it.
    void ApriFoglio(RIVizivNDT& s, const std::function<void(forms::Form&)>& lavoro, bool costruisci = true) {
        ui.expectDialog(Scheda(), [&](forms::Form& f) {
            if (costruisci && f["List1"](0).ListCount() == 0) {
                const std::string arrangiamento = f["Text1"](2).Text();
                Invio(f["Text1"](2), arrangiamento);
            }
            lavoro(f);
            f["Tasto"](2).click();
        });
        s.Text1(21).focus();
        s.Text1(21).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
    }
    void Foglio(RIVizivNDT& s, const Azione& a) {
        if (a.sul == Sul::ManualePrima) {
            // The extra first, on a room that may have no line yet; then the
            // build from the arrangement box, as Enter there makes it.
            ApriFoglio(
                s,
                [&](forms::Form& f) {
                    const std::string arrangiamento = f["Text1"](2).Text();
                    Invio(f["Text1"](3), a.valore);
                    f["Tasto"](0).click();
                    Invio(f["Text1"](2), arrangiamento);
                },
                false);
            return;
        }
        ApriFoglio(s, [&](forms::Form& f) {
            auto& righe = f["List1"](0);
            const int quante = righe.ListCount();
            switch (a.sul) {
            case Sul::Costruisci: break;
            case Sul::Quantita:
            case Sul::Pacchetto:
                if (quante == 0) break;
                righe.SetListIndex(a.riga % quante);
                Invio(f["Text1"](a.sul == Sul::Quantita ? 4 : 8), a.valore);
                f["Tasto"](0).click();
                break;
            case Sul::Offerta:
                for (int k = 0; k < quante; ++k) {
                    if (!a.tutte && k != a.riga % quante) continue;
                    righe.SetListIndex(k);
                    Offerta(f["Combo1"](0), a.valore);
                    f["Tasto"](0).click();
                }
                break;
            case Sul::Manuale:
                Invio(f["Text1"](3), a.valore);
                f["Tasto"](0).click();
                break;
            case Sul::ManualePrima: break;  // above
            case Sul::Percentuale:
                // Enter through the item's boxes: the percentage in the unit
                // price becomes its share of the board.
                Invio(f["Text1"](3), std::to_string(VoceServizio));
                for (int campo : {4, 5, 6}) {
                    f["Text1"](campo).focus();
                    f["Text1"](campo).pressEnter();
                }
                f["Tasto"](0).click();
                break;
            case Sul::OffertaCamera:
                f["Text1"](3).SetText("0");
                Offerta(f["Combo1"](0), a.valore);
                f["Tasto"](0).click();
                break;
            }
        });
    }
    // The nights (YYYYMMDD) item `voce` of booking `n` is charged on in the
    // lines of room key `camera`.
    std::set<std::string> NottiVoce(int32_t n, const std::string& camera, const std::string& voce) {
        std::set<std::string> notti;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ? and VoceAddebito = ?",
                                 {demo::Hotel, n, "*" + camera, std::stoll(voce)}))
            for (sys_days d = Giorno(r["DataInizio"].AsString()); d < Giorno(r["DataFine"].AsString()); d += days{1})
                notti.insert(demo::Aaaammgg(d));
        return notti;
    }
    // The stays (YYYYMMDD) of booking `n`'s room lines of room `camera`.
    std::vector<std::pair<std::string, std::string>> Soggiorni(int32_t n, const std::string& camera) {
        std::vector<std::pair<std::string, std::string>> st;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?",
                                 {demo::Hotel, n, camera}))
            st.emplace_back(c["DataArrivo"].AsString(), c["DataPartenza"].AsString());
        return st;
    }
    static std::set<std::string> Notti(const std::string& dal, const std::string& al) {
        std::set<std::string> notti;
        for (sys_days d = Giorno(dal); d < Giorno(al); d += days{1}) notti.insert(demo::Aaaammgg(d));
        return notti;
    }
    static std::string Elenca(const std::set<std::string>& notti) {
        std::string e;
        for (const std::string& d : notti) e += (e.empty() ? "" : " ") + d;
        return "{" + e + "}";
    }

    // An extra typed over some nights of a room's stay, then the stay
    // shortened or moved. Where the room stands alone under its key and had
    // no line of the item before, the nights it is charged on afterwards are
    // counted from the nights typed: those still in the stay, or on the plain
    // sheet the whole new stay for an extra typed over the whole old one.
    void ParteDate(RIVizivNDT& s, const Azione& a) {
        const auto prima = Soggiorni(a.n, a.camera);
        const bool contata = !a.camera.empty() && prima.size() == 1 && NottiVoce(a.n, a.camera, a.valore).empty();
        const std::string arrivo = core::DataArchivio(s.Text1(15).Text()), partenza = core::DataArchivio(s.Text1(16).Text());
        const std::string dal = demo::Aaaammgg(Giorno(arrivo) + days{a.dal}),
                          al = demo::Aaaammgg(Giorno(arrivo) + days{a.al});
        ApriFoglio(s, [&](forms::Form& f) {
            f["Text1"](12).SetText(core::DataVideo(dal));
            f["Text1"](13).SetText(core::DataVideo(al));
            Invio(f["Text1"](3), a.valore);
            f["Tasto"](0).click();
        });
        const std::set<std::string> digitate = Notti(dal, al);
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
        if (!GetParam().stagionale && digitate == Notti(prima[0].first, prima[0].second))
            attese = nuove;
        else
            for (const std::string& d : digitate)
                if (nuove.count(d)) attese.insert(d);
        const std::set<std::string> trovate = NottiVoce(a.n, a.camera, a.valore);
        if (trovate != attese)
            intermedie_.push_back({a.n, "room " + a.camera + " item " + a.valore + " typed on " + Elenca(digitate) +
                                            ", the stay then " + dopo[0].first + "-" + dopo[0].second +
                                            ": charged on " + Elenca(trovate) + ", counted " + Elenca(attese)});
    }
    // The offer box's entry that starts with `sigla` (blank: the blank entry) picked.
    static void Offerta(forms::Control& offerte, const std::string& sigla) {
        for (int i = 0; i < offerte.ListCount(); ++i)
            if (text::Trim(offerte.List(i)).rfind(sigla, 0) == 0 && (!sigla.empty() || text::Trim(offerte.List(i)).empty()))
                offerte.SetListIndex(i);
    }
    void Caparre(RIVizivNDT& s, const std::function<void(deposits::CaparrePreno&)>& lavoro) {
        ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](2).click(); });
        ui.expectDialog("CaparrePreno", [&](forms::Form& f) {
            auto& c = static_cast<deposits::CaparrePreno&>(f);
            lavoro(c);
            c.Tasto(2).click();
        });
        s.Tasto(8).click();
        ui.verifyAllExpectationsMet();
    }
    // The rows of the deposit window, received (true) or still to be received.
    static std::vector<int> Righe(deposits::CaparrePreno& c, bool ricevute) {
        std::vector<int> r;
        for (int i = 0; i < c.List1->ListCount(); ++i) {
            c.List1->SetListIndex(i);
            const bool ricevuta = Importo(c.Text1(3).Text()) > Currency{};
            if (ricevuta == ricevute) r.push_back(i);
        }
        return r;
    }
    static Currency Importo(const std::string& t) {
        return text::ParseItalianAmount(text::Trim(t)).value_or(Currency{});
    }
    void Ricevi(deposits::CaparrePreno& c, int riga, const std::string& importo) {
        c.List1->SetListIndex(riga);
        c.Text1(2).SetText(demo::Ggmmaaaa(demo::Oggi()));
        c.Text1(3).SetText(importo);
        c.Combo1->SetListIndex(1);
        if (!schedaDetta_)
            ui.expectMsgBox(forms::StartsWith("La scheda caparra non si stampa: manca il modello"), "Caparre",
                            forms::vbOK, forms::vbInformation);
        schedaDetta_ = true;
        c.Tasto(0).click();
    }
    // The booking's receipts: how many, and their sum.
    std::pair<int, Currency> Ricevute(int32_t n) {
        std::pair<int, Currency> r{0, Currency{}};
        for (auto& d : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and ImportoRicevuto > 0", {demo::Hotel, n})) {
            ++r.first;
            r.second += d["ImportoRicevuto"].AsCurrency();
        }
        return r;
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
    void Annulla(RIVizivNDT& s, int32_t n) {
        const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
        if (data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                       "NumeroHotel = ? and NumeroPrenotazione = ? and ImportoRicevuto > 0", {demo::Hotel, n}) > 0)
            ui.expectMsgBox("Esiste almeno una caparra inserita, continuo?", "Controllo Caparre", forms::vbYes,
                            domanda);
        ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, domanda);
        ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "RINUNCIA DEL CLIENTE");
        ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo, domanda);
        s.Tasto(1).click();
        ui.verifyAllExpectationsMet();
    }

    // The new card typed as the demo's bookings were, with the room line's
    // sheet opened before the line is confirmed.
    void NuovaPrenotazione(RIVizivNDT& s, const Azione& a) {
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
        if (a.foglio)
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
                    q.Text1(0).type(digitata(a.arrivo) + "\r" + digitata(a.arrivo + a.notti) + "\r\r2\rDBL\r\r" +
                                    demo::Calendario + "\r\r" + a.valore + "\r");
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
        if (ui.started().size() != avviati + 1) throw Fermata("\"&Prenot.\" started no copy of the program");

        forms::App().DestroyForms();
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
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
        ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        schermo->Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }

    // Whether "Co&nferma camere" refused the line: the room taken or out of
    // order, or the same room already on the booking's other lines on
    // those nights.
    bool Rifiutata() const {
        return std::any_of(ui.visti.begin(), ui.visti.end(), [](const std::string& v) {
            return v.find("disponibile!") != std::string::npos || v.find("stata assegnata!") != std::string::npos;
        });
    }

    // A room line typed on the loaded booking, confirmed and saved; its
    // sheet, when asked, opened on the stored line and built, and the
    // booking saved again.
    void Aggiungi(RIVizivNDT& s, const Azione& a) {
        Invio(s.Text1(15), demo::Ggmmaaaa(demo::Oggi() + days{a.arrivo}));
        Invio(s.Text1(31), std::to_string(a.notti));
        Invio(s.Text1(17), a.camera.empty() ? std::to_string(a.quantita) : "1");
        Invio(s.Text1(18), a.camera);
        if (a.camera.empty()) Invio(s.Text1(19), a.tipoCamera);
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), a.valore);
        Invio(s.Text1(28), "1");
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

    // Whether booking `n` of `da` may move to hotel `a`: not an allotment
    // nor a booking drawn from one, each of its rooms free there on its nights:
    // held by no booking, no guest in house and no period out of service. A
    // booking's own guests in house stay in the hotel it leaves, under the
    // number it had there, so they too keep its room from its way back.
    bool Trasferibile(int16_t da, int32_t n, int16_t a) {
        for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {da, n})) {
            const std::string stato = text::Trim(t["TipoPrenotazione"].AsString());
            const std::string titolare = text::Trim(t["Operatore"].AsString());
            if (stato == "D" || stato == "R" || titolare == "A" || titolare == "D" || t["CodiceAllotment"].AsLong() > 0)
                return false;
        }
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {da, n})) {
            if (c["CodiceAllotment"].AsLong() != 0) return false;
            const std::string numero = text::Trim(c["NumeroCamera"].AsString());
            if (!numero.empty() &&
                data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                           "NumeroHotel = ? and NumeroCamera = ? and DataArrivo < ? and DataPartenza > ?",
                           {a, numero, c["DataPartenza"].AsString(), c["DataArrivo"].AsString()}) > 0)
                return false;
            if (!numero.empty() &&
                (data.count("Scheda_Cliente.mdb", "Scheda_Cliente",
                            "NumeroHotel = ? and NumeroCamera = ? and Partito <> ? and DataArrivo < ? and "
                            "DataPartenza > ? and NumeroProgressivo > 0",
                            {a, numero, "S", c["DataPartenza"].AsString(), c["DataArrivo"].AsString()}) > 0 ||
                 data.count("Generico.mdb", "Camere_Inagibili",
                            "NumeroHotel = ? and NumeroCamera = ? and DataInizio < ? and DataFine >= ?",
                            {a, numero, c["DataPartenza"].AsString(), c["DataArrivo"].AsString()}) > 0))
                return false;
        }
        return true;
    }
    // "C&ambia Htl" from the loaded booking to `hotel`, saved there under
    // that hotel's next number, which it returns.
    int32_t CambiaHotel(RIVizivNDT& s, const char* hotel, int16_t destinazione) {
        ui.expectDialog("CambiaHotel", [hotel](forms::Form& f) {
            auto& d = static_cast<booking_records::CambiaHotel&>(f);
            for (int i = 0; i < d.Combo1->ListCount(); ++i)
                if (text::Trim(d.Combo1->List(i)) == hotel) d.Combo1->select(i);
            d.Tasto(0).click();
        });
        ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(12).click();
        ui.verifyAllExpectationsMet();
        int32_t n = 0;
        for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ?", {destinazione}))
            n = std::max(n, static_cast<int32_t>(t["NumeroPrenotazione"].AsLong()));
        return n;
    }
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

    // A second workstation: a process of its own with its own booking
    // screen on the same folder, driven by `lavoro`; whether all went as
    // the clerk there expected.
    bool AltraPostazione(const std::function<void(RIVizivNDT&)>& lavoro) {
        db::CloseAll();  // connections are never carried across fork
        const int prima = Fallimenti();  // the walk's own breaks so far are not the child's
        const pid_t pid = ::fork();
        if (pid == 0) {
            int rc = 1;
            try {
                // The child's copy of the walk's screen is not this workstation's.
                forms::App().DestroyForms();
                files::SetWorkstation({2, 0, ""});
                core::ResetGlobals();
                core::G().NumeroHotel = demo::Hotel;
                lavoro(ui.start<RIVizivNDT>());
                forms::App().DestroyForms();
                db::CloseAll();
                rc = Fallimenti() != prima ? 1 : 0;
            } catch (const std::exception& e) {
                std::printf("workstation 2: %s\n", e.what());
            }
            std::fflush(stdout);
            ::_exit(rc);
        }
        return Finita(pid);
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

    void Esegui(RIVizivNDT*& schermo, const Azione& a) {
        // A guest in house: the room line's arrival lies before today. A
        // room taken by another booking on the new dates is refused, and the
        // line stays as it was. Rooms of one booking on periods of their own
        // are what the clerk meant.
        const int tutte = a.tutte ? forms::vbYes : forms::vbNo;
        ui.ammessi = {{"La data è inferiore ad oggi!\r\nContinuo?", forms::vbYes},
                      {forms::StartsWith("La camera non è disponibile!\r\n"), forms::vbOK},
                      {"La camera è già stata assegnata!", forms::vbOK},
                      {"Attenzione! La camera è già stata assegnata!", forms::vbOK},
                      // The period carried to every room finds one of them
                      // let to another booking: that room keeps its dates.
                      {forms::StartsWith("Attenzione! Trovata Prenotazione n. "), forms::vbOK},
                      // A deposit corrected above the booking's price is
                      // what the guest paid: the clerk records it.
                      {forms::StartsWith("Con questo incasso il ricevuto ("), forms::vbYes},
                      {"ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", forms::vbYes},
                      {"Cambio il periodo per tutte le camere di questa prenotazione?", tutte},
                      {forms::StartsWith("ATTENZIONE!\r\nConfermando questa operazione tutte le camere"), tutte},
                      {"ATTENZIONE, numero persone totale non corrisponde\r\na quello delle camere assegnate!\r\nContinuo?",
                       forms::vbYes},
                      {forms::StartsWith("Trasferimento non riuscito"), forms::vbOK},
                      // A line by type picked stays by type; a caller whose
                      // name a booking of those nights already has is another.
                      {"Assegnazione camere automatico?", forms::vbNo},
                      {forms::MatchesRegex("Trovata Prenotazione n\\. [0-9]+\r\nContinuo\\?"), forms::vbYes},
                      {forms::StartsWith("Una prenotazione legata ad un allotment non può essere trasferita"), forms::vbOK}};
        if (a.tipo == Tipo::Togli)
            ui.ammessi.push_back(
                {"Attenzione! L'ultima camera selezionata non è stata riconfermata, Continuo?", forms::vbYes});
        ui.visti.clear();
        if (a.tipo == Tipo::Nuova) {
            schermo->Tasto(4).click();  // "&Esci"
            schermo = &ui.start<RIVizivNDT>();
            NuovaPrenotazione(*schermo, a);
            return;
        }
        if (a.tipo == Tipo::Preventivo) return Preventivo(schermo, a);
        RIVizivNDT& s = *schermo;
        Carica(s, a.n);
        switch (a.tipo) {
        case Tipo::Ricarica: return;
        case Tipo::Salva: Registra(s, a.n); return;
        case Tipo::PaccSchermo:
        case Tipo::Date:
        case Tipo::Foglio:
            if (!ScegliCamera(s, a.camera)) throw Fermata("room " + a.camera + " is not among the booking's lines");
            if (a.tipo == Tipo::PaccSchermo) Invio(s.Text1(28), a.valore);
            if (a.tipo == Tipo::Date) Date(s, a);
            if (a.tipo == Tipo::Foglio) Foglio(s, a);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            // A room taken by another booking on the new dates is refused
            // and the line stays picked, not confirmed again: the clerk
            // leaves the card as it is stored rather than save without it.
            if (Rifiutata())
                return;
            Registra(s, a.n);
            return;
        case Tipo::Ricevi:
            schedaDetta_ = false;
            Caparre(s, [&](deposits::CaparrePreno& c) {
                const std::vector<int> aperte = Righe(c, false);
                if (aperte.empty()) return;
                const int riga = aperte[static_cast<size_t>(a.riga) % aperte.size()];
                c.List1->SetListIndex(riga);
                const Currency dovuto = Importo(c.Text1(0).Text());
                const Currency parte = Currency(static_cast<long long>(dovuto.ToDouble() * std::stoi(a.valore) / 100));
                if (parte <= Currency{}) return;
                Ricevi(c, riga, text::Replace(parte.ToString(), ".", ","));
            });
            return;
        case Tipo::Correggi:
            schedaDetta_ = false;
            Caparre(s, [&](deposits::CaparrePreno& c) {
                const std::vector<int> ricevute = Righe(c, true);
                if (ricevute.empty()) return;
                const int riga = ricevute[static_cast<size_t>(a.riga) % ricevute.size()];
                c.List1->SetListIndex(riga);
                c.Text1(0).SetText(a.valore);
                Ricevi(c, riga, a.valore);
            });
            return;
        case Tipo::DueRicevute: DueRicevute(s, a); return;
        case Tipo::Annulla: Annulla(s, a.n); return;
        case Tipo::Riconferma: {
            const std::vector<std::string> prima = Memorizzata(a.n);
            const long stanze = data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                           "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, a.n});
            s.Combo1->SetListIndex(0);
            // Its room let meanwhile, the booking is refused and left as stored.
            ui.ammessi.push_back(
                {forms::MatchesRegex("(La camera n\\. [^\\r]* non è disponibile!\\r\\n)+La prenotazione non è stata registrata\\."),
                 forms::vbOK});
            ui.ammessi.push_back({forms::StartsWith("Numero assegnato : "), forms::vbOK});
            ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
            s.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            if (std::none_of(ui.visti.begin(), ui.visti.end(),
                             [](const std::string& v) { return v.find("Numero assegnato") != std::string::npos; }) &&
                std::none_of(ui.visti.begin(), ui.visti.end(),
                             [](const std::string& v) { return v.find("disponibile!") != std::string::npos; }))
                throw Fermata("the save neither assigned the number nor said the room is taken");
            // Refused, it writes nothing; saved, it holds every room it had.
            if (std::none_of(ui.visti.begin(), ui.visti.end(),
                             [](const std::string& v) { return v.find("Numero assegnato") != std::string::npos; })) {
                if (Memorizzata(a.n) != prima) throw Fermata("the refused save changed the stored booking");
            } else if (data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                  "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, a.n}) != stanze) {
                throw Fermata("the booking was confirmed without a room it had");
            }
            return;
        }
        case Tipo::Nuova:
        case Tipo::Preventivo: return;  // above
        case Tipo::Sposta: Sposta(schermo, a); return;
        case Tipo::Rinumera:
        case Tipo::Togli:
        case Tipo::ManualeDate:
            if (a.tipo == Tipo::Rinumera ? !ScegliRiga(s, a.camera, a.tipoCamera, a.arrivo) : !ScegliCamera(s, a.camera))
                throw Fermata("room " + a.camera + " is not among the booking's lines");
            if (a.tipo == Tipo::Togli) {
                Registra(s, a.n);
                return;
            }
        {
            // The line's own rows go to the new number, every other row
            // stays where it is.
            std::vector<std::string> attese;
            // Lines by type of one type share their key: which of them a row
            // is, only the nights tell.
            bool condivisa = false;
            for (int i = 0; i < s.List1(2).ListCount() && a.camera.empty(); ++i) {
                const auto r = booking_screen::RigaCameraPreno::Parse(s.List1(2).List(i));
                condivisa = condivisa || (r.NumeroCamera.empty() && text::Left(r.TipoCamera, 5) == text::Left(a.tipoCamera, 5));
            }
            if (a.tipo == Tipo::Rinumera) {
                const std::string vecchia =
                    "*" + (a.camera.empty() ? text::Trim(text::Left(a.tipoCamera, 5)) : a.camera);
                const std::string dal = core::DataArchivio(s.Text1(15).Text()), al = core::DataArchivio(s.Text1(16).Text());
                attese = Voci(a.n, vecchia, dal, al, "*" + a.valore);
                Invio(s.Text1(18), a.valore);
            }
            if (a.tipo == Tipo::ManualeDate) {
                Azione foglio = a;
                foglio.sul = Sul::Manuale;
                Foglio(s, foglio);
                Date(s, a);
            }
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (Rifiutata())
                return;
            Registra(s, a.n);
            if (a.tipo == Tipo::Rinumera && !condivisa && Voci(a.n) != attese)
                throw Fermata("the renumbered line's rows are not the line's own");
            return;
        }
        case Tipo::Aggiungi: Aggiungi(s, a); return;
        case Tipo::DuePostazioni: DuePostazioni(s, a); return;
        case Tipo::ParteDate:
            if (!ScegliCamera(s, a.camera)) throw Fermata("room " + a.camera + " is not among the booking's lines");
            ParteDate(s, a);
            return;
        case Tipo::Stato:
            s.Combo1->SetListIndex(a.valore == "W" ? 4 : 5);
            Registra(s, a.n);
            return;
        }
    }

    // The walk cannot take its next step as a clerk would.
    struct Fermata : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Every rule the folder breaks now, "&Trova" included.
    // The bookings already found broken are left out: the walk goes on
    // with the others.
    std::vector<Rottura> Controlla(RIVizivNDT& s) {
        std::vector<Rottura> rotte;
        for (auto elenco : {conto_prenotazioni::Rotture(data, demo::Hotel),
                            conto_prenotazioni::ImportiSbagliati(data, demo::Hotel),
                            conto_prenotazioni::NonTrovate(data, ui, s, demo::Hotel)})
            for (Rottura& r : elenco)
                if (!rotte_.contains(r.prenotazione)) rotte.push_back(std::move(r));
        ui.verifyAllExpectationsMet();
        return rotte;
    }

    // One action and the rules the folder breaks after it: an action the
    // screens take otherwise than the clerk expects breaks them too.
    std::vector<Rottura> Passo(RIVizivNDT*& s, const Azione& a) {
        const int prima = Fallimenti();
        std::vector<Rottura> rotte;
        visti_.emplace_back();
        intermedie_.clear();
        try {
            Esegui(s, a);
        } catch (const std::exception& e) {
            rotte.push_back({a.n, std::string("the action stopped: ") + e.what()});
        }

        for (const std::string& v : ui.visti) visti_.back() += " [box: " + v + "]";
        ui.verifyAllExpectationsMet();
        if (!rotte.empty() || prima != Fallimenti()) {
            if (rotte.empty()) rotte.push_back({a.n, "a box or window the clerk expected was not shown"});
            return rotte;
        }
        for (Rottura& r : intermedie_)
            if (!rotte_.contains(r.prenotazione)) rotte.push_back(std::move(r));
        for (Rottura& r : Controlla(*s)) rotte.push_back(std::move(r));
        return rotte;
    }

    static int Fallimenti() {
        const ::testing::TestResult* r = ::testing::UnitTest::GetInstance()->current_test_info()->result();
        int n = 0;
        for (int i = 0; i < r->total_part_count(); ++i) n += r->GetTestPartResult(i).failed() ? 1 : 0;
        return n;
    }

    std::string Elenco(const std::vector<Azione>& azioni, int32_t rotta) const {
        std::string e;
        for (size_t k = 0; k < azioni.size(); ++k)
            e += "\n  " + std::to_string(k + 1) + ". " + Descrivi(azioni[k]) + (k < visti_.size() ? visti_[k] : "") +
                 (azioni[k].n == rotta ? "   <- the broken booking" : "");
        return e;
    }

    // A break told apart from another of its kind: without its numbers.
    static std::string Genere(const std::string& rottura) {
        std::string g;
        for (char c : rottura)
            if (!std::isdigit(static_cast<unsigned char>(c)) && c != ',' && c != '.') g += c;
        return g;
    }
    // The actions replayed on a fresh demo folder: the first break of the
    // step that breaks, or nothing.
    std::string Rigioca(const std::vector<Azione>& azioni) {
        const std::vector<std::string> visti = visti_;
        const std::set<int32_t> rotte = rotte_;
        rotte_.clear();
        forms::App().DestroyForms();
        TestDataFolder cartella;
        demo::CreaDemo();
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        core::G().NumeroHotel = demo::Hotel;
        Prepara(cartella);
        RIVizivNDT* s = &ui.start<RIVizivNDT>();
        std::string rottura;
        for (const Azione& a : azioni) {
            const std::vector<Rottura> r = Passo(s, a);
            if (!r.empty()) {
                rottura = r.front().Descrivi();
                break;
            }
        }
        forms::App().DestroyForms();
        visti_ = visti;
        rotte_ = rotte;
        return rottura;
    }
    // A shorter walk that breaks the same way: the actions on the broken
    // booking alone, then (with RIVIZIV_CAMMINO_RIDUCI set) without each of
    // the others in turn while the break stays.
    std::vector<Azione> Riduci(const std::vector<Azione>& fatte, const Rottura& r) {
        const std::string rottura = r.Descrivi();
        std::vector<Azione> corta;
        // New bookings take the next numbers: each is made again so that
        // the later ones keep theirs.
        for (const Azione& a : fatte)
            if (a.n == r.prenotazione || a.tipo == Tipo::Nuova || a.tipo == Tipo::Preventivo || a.tipo == Tipo::Sposta)
                corta.push_back(a);
        if (Genere(Rigioca(corta)) != Genere(rottura)) return fatte;
        if (!std::getenv("RIVIZIV_CAMMINO_RIDUCI")) return corta;
        for (size_t k = 0; k + 1 < corta.size();) {
            if ((corta[k].tipo == Tipo::Nuova || corta[k].tipo == Tipo::Preventivo || corta[k].tipo == Tipo::Sposta) &&
                corta[k].n != r.prenotazione) {
                ++k;
                continue;
            }
            std::vector<Azione> senza = corta;
            senza.erase(senza.begin() + static_cast<long>(k));
            if (Genere(Rigioca(senza)) == Genere(rottura))
                corta = senza;
            else
                ++k;
        }
        return corta;
    }

    bool schedaDetta_ = false;
    std::vector<Rottura> intermedie_;  // found half way through the action under way
    std::set<int32_t> rotte_;         // the bookings found broken
    std::vector<std::string> visti_;  // the boxes each action was answered, by step
    // Hides the fixture's driver: every box of the walk goes through this one.
    Sportello ui;
};

}  // namespace cammino_prova
