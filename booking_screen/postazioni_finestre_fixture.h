#pragma once
// Two workstations, two hotels and the windows beside the booking screen:
// booking 42 of HOTEL MIRAMARE saved by workstation 1, which another
// workstation moves to HOTEL BELVEDERE or deletes while a window is open on
// it, or before one is.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "booking_records/CambiaHotel.h"
#include "booking_screen/postazioni_test_fixture.h"

namespace postazioni_prova {

inline constexpr int CambiaHtl = 12;
inline constexpr int Altro = 8;

inline constexpr const char* Spostata =
    "La prenotazione n. 42 è stata cancellata o spostata in un altro hotel da un'altra postazione: nulla è stato "
    "registrato.";

// "C&ambia Htl" to the second hotel, where the booking becomes n. 41.
inline void VersoBelvedere(forms::HeadlessDriver& ui, RIVizivNDT& s) {
    ui.expectDialog("CambiaHotel", [](forms::Form& f) {
        auto& d = static_cast<booking_records::CambiaHotel&>(f);
        d.Combo1->select(1);
        d.Combo2->select(0);
        d.Tasto(0).click();
    });
    ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
}

// "&Cancella" on the screen, for good: the booking is deleted.
inline void CancellaPerSempre(forms::HeadlessDriver& ui, RIVizivNDT& s) {
    const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
    ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, domanda);
    ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "RINUNCIA DEL CLIENTE");
    ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbYes, domanda);
    s.Tasto(1).click();
    ui.verifyAllExpectationsMet();
}

// Booking 42 of HOTEL MIRAMARE (hotel 1), saved by workstation 1; HOTEL
// BELVEDERE (hotel 2) has the same room and its counter at 40, so a booking
// moved there becomes n. 41. Deposits are taken in cash ("CON").
class PostazioniFinestre : public Postazioni {
public:
    using Azione = std::function<void(forms::HeadlessDriver&, forms::Form&)>;
    using Apertura = std::function<void(forms::HeadlessDriver&, RIVizivNDT&, std::function<void(forms::Form&)>)>;

protected:
    PostazioniFinestre() {
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 2}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 2}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 2}, {"PrenotazioniHotel", 40}});
        for (auto [n, nome] : {std::pair{1, "HOTEL MIRAMARE"}, std::pair{2, "HOTEL BELVEDERE"}})
            data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", n}, {"RagioneSociale", nome}});
        data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", 1}, {"Tipo", 4}, {"Sigla", "CON"}});
    }

    // Workstation 2 finds the booking and moves it to HOTEL BELVEDERE.
    bool SpostataDallaSeconda() {
        return Finita(Postazione(2, [](forms::HeadlessDriver& ui, RIVizivNDT& s) {
            Trova(ui, s);
            VersoBelvedere(ui, s);
            s.Tasto(4).click();
        }));
    }
    // Workstation 2 finds the booking and deletes it.
    bool CancellataDallaSeconda() {
        return Finita(Postazione(2, [](forms::HeadlessDriver& ui, RIVizivNDT& s) {
            Trova(ui, s);
            CancellaPerSempre(ui, s);
            s.Tasto(4).click();
        }));
    }

    // A window of "&Altro..." (its button on the hub, its name) on the
    // booking loaded, driven by `guida`.
    static void DaAltro(forms::HeadlessDriver& ui, RIVizivNDT& s, int tasto, const std::string& finestra,
                        std::function<void(forms::Form&)> guida) {
        ui.expectDialog("AltreInfoPreno", [tasto](forms::Form& f) { f["Tasto"](tasto).click(); });
        ui.expectDialog(finestra, std::move(guida));
        s.Tasto(Altro).click();
    }

public:
    static Apertura DaAltro(int tasto, const std::string& finestra) {
        return [tasto, finestra](forms::HeadlessDriver& ui, RIVizivNDT& s, std::function<void(forms::Form&)> guida) {
            DaAltro(ui, s, tasto, finestra, std::move(guida));
        };
    }

    // Both workstations load booking 42 and open a window on it (`apri`
    // opens it from the screen). Once both show it,
    // workstation 1 does `prima` in its window and ends; then workstation 2,
    // whose window was read before that write, does `seconda`.
    void DueFinestre(const Apertura& apri, const Azione& prima, const Azione& seconda) {
        Pipe aperta[2], via[2];
        pid_t postazioni[2];
        for (int i = 0; i < 2; ++i)
            postazioni[i] = Postazione(i + 1, [&, i](forms::HeadlessDriver& ui, RIVizivNDT& s) {
                Trova(ui, s);
                apri(ui, s, [&, i](forms::Form& f) {
                    aperta[i].Send();
                    ASSERT_TRUE(via[i].Wait(60000));
                    (i == 0 ? prima : seconda)(ui, f);
                    if (f.IsLoaded()) f.Unload();
                });
                ui.verifyAllExpectationsMet();
                s.Tasto(4).click();
            });
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(Attendi(aperta[i], postazioni[i]));
        via[0].Send();
        EXPECT_TRUE(Finita(postazioni[0]));
        via[1].Send();
        EXPECT_TRUE(Finita(postazioni[1]));
    }

    // A window (of "&Altro...": button `tasto` of the hub, named `finestra`)
    // left open on booking 42 on workstation 1 while workstation 2 moves the
    // booking to HOTEL BELVEDERE; then `scrivi` in that window.
    void FinestraSuPrenotazioneSpostata(int tasto, const std::string& finestra, const Azione& scrivi) {
        FinestraSuPrenotazioneSpostata(DaAltro(tasto, finestra), scrivi);
    }
    void FinestraSuPrenotazioneSpostata(const Apertura& apri, const Azione& scrivi) {
        Pipe aperta, spostata;
        const pid_t prima = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
            Trova(ui, s);
            apri(ui, s, [&](forms::Form& f) {
                aperta.Send();
                ASSERT_TRUE(spostata.Wait(60000));
                scrivi(ui, f);
                if (f.IsLoaded()) f.Unload();
            });
            ui.verifyAllExpectationsMet();
            s.Tasto(4).click();
        });
        ASSERT_TRUE(Attendi(aperta, prima));
        EXPECT_TRUE(SpostataDallaSeconda());
        spostata.Send();
        EXPECT_TRUE(Finita(prima));
        EXPECT_EQ(Righe("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 2, 41), 1);
        EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
    }

    long Righe(const char* file, const char* tabella, int hotel, int numero) {
        return data.count(file, tabella, "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, numero});
    }
    std::string Stamp(int hotel, int numero) {
        const auto r = data.rows("Scheda_Prenotazione.mdb", "Versioni_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, numero});
        return r.empty() ? std::string() : r[0].at("Versione").AsString();
    }
};

}  // namespace postazioni_prova
