#pragma once
// The demo roads of a room's account on both sheets: the booking screen
// over the demo, its room line picked, its sheet opened, lines typed,
// dates changed, the booking saved, and what the stored rows hold.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/dates.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"

namespace demo_prova {

using text::Currency;

struct Foglio {
    const char* nome;
    bool stagionale;
    const char* finestra;
};
// Printed by its name, so that a test's full name is the same in every
// run of the program (the server's run is matched to the files' by it).
inline void PrintTo(const Foglio& f, std::ostream* os) { *os << f.nome; }

class DemoConto : public DemoStrade, public ::testing::WithParamInterface<Foglio> {
protected:
    DemoConto() {
        if (GetParam().stagionale) data.writeParametri({{12, "S"}});
    }
    // The booking saved from the screen, with the operator's code, and
    // found again for the next step.
    void Salva(RIVizivNDT& s, int32_t n) {
        Operatore();
        ui.expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        Trova(s, n);
    }
    // The room line picked from the booked rooms into the entry boxes.
    void Scegli(RIVizivNDT& s, const std::string& camera) {
        for (int i = 0; i < s.List1(2).ListCount(); ++i)
            if (RigaCameraPreno::Parse(s.List1(2).List(i)).NumeroCamera == camera) s.List1(2).select(i);
        ASSERT_EQ(text::Trim(s.Text1(18).Text()), camera);
    }
    // The sheet of the room in the entry boxes, opened by F1 in "Arrang.",
    // worked by `lavoro` and left; `finestra` when the sheet in use is not
    // the parameter's.
    void ApriFoglio(RIVizivNDT& s, const std::function<void(forms::Form&)>& lavoro, const char* finestra = nullptr) {
        ui.expectDialog(finestra ? finestra : GetParam().finestra, [&](forms::Form& f) {
            lavoro(f);
            f["Tasto"](2).click();
        });
        s.Text1(21).focus();
        s.Text1(21).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
    }
    // Enter in the arrangement box: the room's lines built from its code.
    // The seasonal sheet builds night by night under a price list.
    static void Costruisci(forms::Form& f) {
        if (f.Name() == "ArranPreno2" && text::Trim(f["Text1"](1).Text()).empty()) f["Text1"](1).SetText("BASSA");
        f["Text1"](2).focus();
        f["Text1"](2).pressEnter();
        ASSERT_GT(f["List1"](0).ListCount(), 0);
    }
    // The room's lines on the sheet, built when it has none, the line
    // confirmed and the booking saved: the stored account starts whole.
    void Costruita(RIVizivNDT& s, int32_t n, const std::string& camera) {
        Scegli(s, camera);
        ApriFoglio(s, [](forms::Form& f) { Costruisci(f); });
        s.Tasto(10).click();
        Salva(s, n);
        ASSERT_EQ(ContoRotto(n), "");
    }
    // The picked line's departure moved by `giorni`, confirmed.
    void Partenza(RIVizivNDT& s, const std::string& camera, int giorni) {
        Scegli(s, camera);
        const sys_days al = sys_days{std::chrono::year_month_day{
                                std::chrono::year{static_cast<int>(text::Val(text::Mid(s.Text1(16).Text(), 7, 4)))},
                                std::chrono::month{static_cast<unsigned>(text::Val(text::Mid(s.Text1(16).Text(), 4, 2)))},
                                std::chrono::day{static_cast<unsigned>(text::Val(text::Mid(s.Text1(16).Text(), 1, 2)))}}} +
                            days{giorni};
        s.Text1(16).SetText(demo::Ggmmaaaa(al));
        s.Tasto(10).click();
    }
    // The charge lines of the room: how many, and how many run over one night.
    std::pair<int, int> Righe(int32_t n, const std::string& camera) {
        int tutte = 0, notti = 0;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?",
                                 {demo::Hotel, n, "*" + camera})) {
            ++tutte;
            if (core::SommaGiorni(core::DataVideo(r["DataInizio"].AsString()), 1) ==
                core::DataVideo(r["DataFine"].AsString()))
                ++notti;
        }
        return {tutte, notti};
    }
    // The nights each item of the room is charged on: its lines' nights, summed.
    std::map<long long, long> Notti(int32_t n, const std::string& camera) {
        std::map<long long, long> notti;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?",
                                 {demo::Hotel, n, "*" + camera}))
            for (std::string d = core::DataVideo(r["DataInizio"].AsString());
                 core::DataArchivio(d) < r["DataFine"].AsString(); d = core::SommaGiorni(d, 1))
                ++notti[r["VoceAddebito"].AsLong()];
        return notti;
    }
    // The room's stay as the booking stores it: its nights, arrival, last
    // night and departure (DD/MM/YYYY).
    struct Soggiorno {
        long notti = 0;
        std::string arrivo, ultimaNotte, partenza;
    };
    Soggiorno StayOf(int32_t n, const std::string& camera) {
        Soggiorno s;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?",
                                 {demo::Hotel, n, camera})) {
            s.arrivo = core::DataVideo(c["DataArrivo"].AsString());
            s.partenza = core::DataVideo(c["DataPartenza"].AsString());
            for (std::string d = s.arrivo; d != s.partenza; d = core::SommaGiorni(d, 1)) {
                s.ultimaNotte = d;
                ++s.notti;
            }
        }
        return s;
    }
    // A line typed on the sheet: its period (kept as the boxes hold it when
    // blank), the item code and Enter through quantity, unit price and
    // total, then "&Registra".
    static void Digita(forms::Form& f, int voce, const std::string& dal = "", const std::string& al = "") {
        if (!dal.empty()) f["Text1"](12).SetText(dal);
        if (!al.empty()) f["Text1"](13).SetText(al);
        f["Text1"](3).focus();
        f["Text1"](3).SetText(std::to_string(voce));
        for (int campo : {3, 4, 5, 6}) f["Text1"](campo).pressEnter();
        f["Tasto"](0).click();
    }
    Currency Prezzo(int32_t n) {
        Currency p;
        for (auto& r : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            p = r["Prezzo"].AsCurrency();
        return p;
    }
};

// New bookings of doubles on breakfast over the demo, on both sheets: a
// double free, a room line typed, the number the next booking takes, the
// save with the card's persons the lines', the low season's lists moved.
class DemoDoppie : public DemoConto {
protected:
    // The garage's charge item.
    static constexpr long long kGarage = 11;

    // A double free over the `notti` nights from `dal` that no line of the
    // test took yet; it is taken.
    std::string Libera(sys_days dal, int notti) {
        const std::string camera = DoppiaLibera(dal, dal + days{notti}, prese_);
        if (!camera.empty()) prese_.insert(camera);
        return camera;
    }
    // The number the next new booking takes.
    int32_t Prossimo() {
        int32_t n = 0;
        for (auto& c : data.rows("Contatori.mdb", "Contatori", "NumeroHotel = ?", {demo::Hotel}))
            n = static_cast<int32_t>(c["PrenotazioniHotel"].AsLong()) + 1;
        return n;
    }
    // A room line typed: `notti` nights from `dal`, `quantita` of room
    // `camera` (blank: by type) of type DBL for two persons on breakfast;
    // with `conferma`, "Co&nferma camere".
    void Riga(RIVizivNDT& s, sys_days dal, const std::string& camera, int notti = 4, int quantita = 1,
              bool conferma = true) {
        Invio(s.Text1(15), demo::Ggmmaaaa(dal));
        Invio(s.Text1(31), std::to_string(notti));
        Invio(s.Text1(17), std::to_string(quantita));
        Invio(s.Text1(18), camera);
        Invio(s.Text1(19), "DBL");
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), "BB");
        Invio(s.Text1(28), "1");
        if (!conferma) return;
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    // "&Registra" with the card's persons the lines', the box of lines of
    // other dates answered; found again with `ritrova`, else the screen is
    // left on a new card.
    void Registra(RIVizivNDT& s, int32_t n, bool ritrova = true) {
        int persone = 0;
        bool discordanti = false;
        for (int i = 0; i < s.List1(2).ListCount(); ++i) {
            const RigaCameraPreno r = RigaCameraPreno::Parse(s.List1(2).List(i));
            const RigaCameraPreno a = RigaCameraPreno::Parse(s.List1(2).List(0));
            persone += r.Persone;
            discordanti = discordanti || a.Arrivo != r.Arrivo || a.Partenza != r.Partenza;
        }
        Invio(s.Text1(4), std::to_string(persone));
        if (discordanti)
            ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes,
                            forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
        if (ritrova)
            Salva(s, n);
        else
            DemoStrade::Salva(s, n);
    }
    // A garage typed on the sheet of the picked line for the nights from
    // `dal` to `al` (DD/MM/YYYY), its sheet left as it was otherwise.
    void GarageSulFoglio(RIVizivNDT& s, const std::string& dal, const std::string& al) {
        ApriFoglio(s, [&](forms::Form& f) {
            if (f.Name() == "ArranPreno2" && text::Trim(f["Text1"](1).Text()).empty()) f["Text1"](1).SetText("BASSA");
            Digita(f, static_cast<int>(kGarage), dal, al);
        });
    }
    // Every item of the low season's lists moved by `importo`.
    static void SpostaBassa(int importo) {
        db::OpenDatabase("Tariffari.mdb")
            .Execute("UPDATE Tariffari SET Importo = Importo + ? WHERE NumeroHotel = ? AND Sigla = ?",
                     {db::Value(Currency(importo)), demo::Hotel, "BASSA"});
    }

    std::set<std::string> prese_;
};

}  // namespace demo_prova
