#pragma once
// The booking screen over rooms 102 and 104 (DBL) on a pinned day, with the
// stored bookings, room lines and room changes the room-change tests plant,
// and the change window driven from the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "booking_records/CambioCamera.h"
#include "booking_screen/registra_test_fixture.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace booking_screen::test {

using forms::vbNo;
using forms::vbOK;
using forms::vbYes;

// How booking 7 stands towards room 102 on 3-5 June.
enum class Presa { DaPrenotazione, DaCambio, LiberataDaCambio };

class CambiBase : public Registrazione {
protected:
    CambiBase() {
        core::G().DataOggi = "20240520";
        for (const char* n : {"102", "104"})
            data.add("NumeriCamere.mdb", "NumeriCamere",
                     {{"NumeroHotel", 1}, {"NumeroCamera", n}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
    }
    // Booking n stored with one room line for `arrivo`-`partenza` (YYYYMMDD).
    void Memorizzata(int32_t n, const std::string& camera, const std::string& arrivo = "20240601",
                     const std::string& partenza = "20240605", const std::string& stato = "C") {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"TipoPrenotazione", stato}, {"NomeCliente", "BIANCHI"},
                  {"NumeroPersone", 2}, {"Prezzo", 400}, {"DataRegistrazione", "20240510"}, {"DataModifica", "20240510"},
                  {"CodiceDitta", 0}, {"CodiceAgenzia", 0}, {"CodiceAllotment", 0}, {"Operatore", " "}});
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"NumeroCamera", camera}, {"TipoCamera", "DBL"},
                  {"QuantitàCamere", 1}, {"DataArrivo", arrivo}, {"DataPartenza", partenza}, {"TipoPrenotazione", stato},
                  {"NumeroPersone", 2}, {"Trattamento", "BB"}, {"Prezzo", 100}, {"Totale", 400}, {"GiorniTariffa", 1}});
    }
    void Cambio(int32_t n, const std::string& data_, const std::string& da, const std::string& a) {
        data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                 {{"NumeroHotel", 1}, {"CodiceCliente", 0}, {"NumeroPrenotazione", n}, {"DataCambio", data_},
                  {"NumeroCameraP", da}, {"NumeroCameraD", a}, {"Registrazione", " "}});
    }
    void Togli(const std::string& file, const std::string& tabella, int32_t n) {
        db::OpenDatabase(file).Execute("DELETE FROM " + tabella + " WHERE NumeroPrenotazione = ?", {n});
    }
    // Booking 7 towards room 102 on 3-5 June, as the case has it.
    void Booking7(Presa p) {
        switch (p) {
            case Presa::DaPrenotazione: Memorizzata(7, "102"); break;
            case Presa::DaCambio:
                Memorizzata(7, "101");
                Cambio(7, "20240603", "101", "102");
                break;
            case Presa::LiberataDaCambio:
                Memorizzata(7, "102");
                Cambio(7, "20240603", "102", "103");
                break;
        }
    }
    static std::string Ragione(Presa p) {
        return p == Presa::DaCambio ? "Trovato Cambio Camera della Prenotazione n. 7" : "Trovata Prenotazione n. 7";
    }
    // A new card for VERDI, two persons, one DBL line for 3-5 June on `camera` ("" by type) confirmed.
    void NuovaRiga(const std::string& camera) { Registrazione::NuovaRiga(camera, "03/06/2024", "05/06/2024", "010624"); }
    // Room 102 taken by booking 30 from 4 June; a new card of VERDI typed
    // on room 104 for 1-5 June, not saved. Its working number.
    int32_t SchedaNuovaSu104() {
        Memorizzata(30, "102", "20240604", "20240607");
        screen.Text1(0).type("verdi");
        screen.Text1(4).type("2");
        screen.Text1(10).type("010624");
        screen.List1(2).AddItem(Camera("104", "01/06/2024", "05/06/2024").Build());
        return occupancy::NumeroProvvisorio();
    }
    std::vector<std::string> Stanze(int32_t n) {
        std::vector<std::string> out;
        for (auto& r : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = 1 and NumeroPrenotazione = ?", {n}))
            out.push_back(text::Trim(r["NumeroCamera"].AsString()) + " " + r["DataArrivo"].AsString() + "-" +
                          r["DataPartenza"].AsString());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> Cambi(int32_t n) {
        std::vector<std::string> out;
        for (auto& r : data.rows("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                                 "NumeroHotel = 1 and NumeroPrenotazione = ?", {n}))
            out.push_back(r["DataCambio"].AsString() + " " + text::Trim(r["NumeroCameraP"].AsString()) + " " +
                          text::Trim(r["NumeroCameraD"].AsString()));
        std::sort(out.begin(), out.end());
        return out;
    }
    // The room-change window opened from the screen, a change typed and "&Registra".
    // `box` expects what the window says.
    void CambioDallaFinestra(const std::string& giorno, const std::string& da, const std::string& a,
                             std::function<void()> box = {}) {
        ui.expectDialog("CambioCamera", [=](forms::Form& f) {
            auto& w = static_cast<booking_records::CambioCamera&>(f);
            w.Text1(0).SetText(giorno);
            w.Text1(1).SetText(da);
            w.Text1(2).SetText(a);
            if (box) box();
            w.T(0).click();
            w.T(2).click();
        });
        screen.Tasto(14).click();
        ui.verifyAllExpectationsMet();
    }
};

// Rooms 106, 107 and 108 (DBL) beside 102 and 104: for a booking with
// several lines and changes among them.
class CambiStessaPrenotazione : public CambiBase {
protected:
    CambiStessaPrenotazione() {
        for (const char* n : {"106", "107", "108"})
            data.add("NumeriCamere.mdb", "NumeriCamere",
                     {{"NumeroHotel", 1}, {"NumeroCamera", n}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
    }
    // Another room line of stored booking n, 1-5 June unless said.
    void AltraRiga(int32_t n, const std::string& camera, const std::string& arrivo = "20240601",
                   const std::string& partenza = "20240605") {
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"NumeroCamera", camera}, {"TipoCamera", "DBL"},
                  {"QuantitàCamere", 1}, {"DataArrivo", arrivo}, {"DataPartenza", partenza},
                  {"TipoPrenotazione", "C"}, {"NumeroPersone", 2}, {"Trattamento", "BB"}, {"Prezzo", 100},
                  {"Totale", 400}, {"GiorniTariffa", 1}});
    }
    static std::string Domanda(const std::string& trovata) {
        return "La camera 107 non è libera dal 03/06/2024 al 05/06/2024:\r\nTrovata la stessa prenotazione (" + trovata +
               ").\r\nRegistro comunque il cambio?";
    }
};

}  // namespace booking_screen::test
