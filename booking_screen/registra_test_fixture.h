/*
 * Drives the booking screen as a user would, then reads the data files back to see what a save
 * wrote. The constructors seed the tables first; a test then fills the card, by typing or by
 * setting its fields and list directly, saves it, and queries the board, the type counts or the
 * booking rows. The second fixture builds on the first, adding an allotment whose block, reserve
 * and used days can be compared before and after a booking draws on it. Expected message boxes are
 * queued before the click or key that raises them.
 */
#pragma once
// The booking screen saving on a pinned day (20/05/2024), workstation 1, with
// operator MARIO and the hotel counter at 41: what the save tests share; and
// a company's allotment block to draw bookings from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "booking_screen/schermo_test_fixture.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "occupancy/occupancy.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"

namespace booking_screen::test {

// A room line made without the entry fields. Type, board, price and preference are fixed, so tests
// can expect DBL, BB, 100 and VISTA MARE whatever they pass.
inline RigaCameraPreno Camera(const std::string& numero, const std::string& arrivo, const std::string& partenza,
                              int persone = 2, const std::string& quantita = "1") {
    RigaCameraPreno r;
    r.Quantita = quantita;
    r.TipoCamera = "DBL";
    r.NumeroCamera = numero;
    r.Arrivo = arrivo;
    r.Partenza = partenza;
    r.Persone = persone;
    r.Arrangiamento = "BB";
    r.Prezzo = "100";
    r.GiorniPacchetto = "0";
    r.Preferenze = "VISTA MARE";
    return r;
}

class Registrazione : public SchermoPrenotazione {
protected:
    Registrazione() {
        files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
        data.writeText("opg1.txt", {"Mario"});
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
        // The counter holds the last number given: from 41, the first new booking saved is
        // announced as 42.
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 41}});
    }
    // What the user types, and the room lines the room entry puts in the list.
    void Compila(const std::string& nome, const std::string& persone, const std::vector<RigaCameraPreno>& camere) {
        screen.Text1(0).type(nome);
        screen.Text1(4).type(persone);
        // The option's expiry, 1 June 2024, typed as digits without separators.
        screen.Text1(10).type("010624");
        // Emptied first so that the list holds exactly `camere`; the lines go in past the confirm
        // button and whatever it checks.
        screen.List1(2).Clear();
        for (const RigaCameraPreno& c : camere) screen.List1(2).AddItem(c.Build());
    }
    // A new card for VERDI, two persons (with the option's expiry
    // `scadenza` when given), and one DBL line from `dal` to `al` on
    // `camera` ("" by type) confirmed.
    void NuovaRiga(const std::string& camera, const std::string& dal, const std::string& al,
                   const std::string& scadenza = "") {
        screen.Text1(0).type("verdi");
        screen.Text1(4).type("2");
        if (!scadenza.empty()) screen.Text1(10).type(scadenza);
        screen.Text1(15).SetText(dal);
        screen.Text1(16).SetText(al);
        screen.Text1(17).SetText("1");
        screen.Text1(18).SetText(camera);
        screen.Text1(19).SetText("DBL");
        screen.Text1(20).SetText("2");
        screen.Text1(21).SetText("bb");
        screen.Text1(22).SetText("90");
        // A box that confirming this line should raise has to be queued before NuovaRiga is
        // called, since the expectations are verified right after the click.
        screen.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    // `numero` is matched inside the box's text, so a save that assigns another number fails the
    // expectation.
    void Registra(const std::string& numero) {
        ui.expectMsgBox("Numero assegnato : " + numero, "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        screen.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    // The board's booking number on day d of June 2024 for the room ("" free).
    std::string Tabellone(const std::string& camera, int d) {
        // One row holds a room's whole month, with the booking numbers packed in cells five
        // characters wide; `d` picks the cell. A missing row reads as free, like an empty cell.
        auto righe = data.rows("Disponibilita.mdb", "Monitor", "NumeroHotel = 1 and AMC = ?",
                               {occupancy::ChiaveMese(2024, 6, camera)});
        if (righe.empty()) return "";
        const std::string codice = text::Trim(occupancy::LeggiGiorno(righe[0]["Codice"].AsString(), 5, d));
        return codice == "00000" ? "" : codice;  // a night given back
    }
    // Confirmed DBL rooms on day `d` of June 2024, unpacked from the type's month row in the same
    // way as the board; 0 when the month has no row.
    long Confermate(int d) {
        auto righe = data.rows("Disponibilita.mdb", "DisponibilitàTipi", "NumeroHotel = 1 and AMT = ?",
                               {occupancy::ChiaveMese(2024, 6, "DBL")});
        return righe.empty() ? 0 : occupancy::LeggiContatore(occupancy::LeggiGiorno(righe[0]["Confermate"].AsString(), 5, d));
    }
    // Adds the header and room rows kept under hotel 9999: one header with two room lines counts
    // 3.
    long Copie() {
        return data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 9999") +
               data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = 9999");
    }
    // The booking as the load leaves it on the screen.
    void Carica(int32_t n, const std::vector<RigaCameraPreno>& camere, const std::string& nome = "ROSSI") {
        // Sets the number and the fields directly and reads no table, so a test that needs stored
        // rows for booking `n` adds them itself. Ricarica goes through the screen's own load
        // instead.
        core::G().NumeroPrenotazione = n;
        screen.Text1(0).SetText(nome);
        screen.Text1(4).SetText("2");
        screen.List1(2).Clear();
        for (const RigaCameraPreno& c : camere) screen.List1(2).AddItem(c.Build());
    }
};

// A company with an allotment block (booking 30) holding room 101 and a
// reservation of it for 1-10 June, and the contract days of its DBL and DOP
// rooms.
class RegistrazioneAllotment : public Registrazione {
protected:
    // The rows hang together by two numbers: company 5 in the company, header and contract rows,
    // and booking 30 in the header, room, reserve and contract rows. Changing one of them means
    // changing it everywhere here.
    RegistrazioneAllotment() {
        data.add("DitteAbituali.mdb", "DitteAbituali",
                 {{"NumeroHotel", 1}, {"Codice", 5}, {"RagioneSociale", "ACME"}, {"Localita", "MILANO"},
                  {"Provincia", "MI"}, {"Commento", "PAGA A 30"}});
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 30}, {"TipoPrenotazione", "R"}, {"CodiceDitta", 5}});
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 30}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                  {"NumeroCamera", "101"}, {"DataArrivo", "20240601"}, {"DataPartenza", "20240610"},
                  {"TipoPrenotazione", "R"}});
        // The reserve repeats the room and period of the block's room line, so Blocco and Riserva
        // start out equal: "101 20240601-20240610".
        data.add("Generico1.mdb", "Camere_Riserva",
                 {{"CodiceAllotments", 30}, {"NumeroCamera", "101"}, {"DataInizio", "20240601"},
                  {"DataFine", "20240610"}});
        // Fifteen contract days: three types for 1 to 5 June, each with 5 rooms, none used. The
        // day is appended as a single digit, so this loop cannot go beyond 9.
        for (const char* tipo : {"DBL", "DOP", "SIN"})
            for (int g = 1; g <= 5; ++g)
                data.add("Allotments.mdb", "Riserva",
                         {{"NumeroHotel", 1}, {"NumeroPrenotazione", 30}, {"TipoDitta", "D"}, {"CodiceDitta", 5},
                          {"TipoCamere", tipo}, {"DataAllotments", "2024060" + std::to_string(g)},
                          {"NumeroCamera", " "}, {"TotaleCamere", 5}, {"CamereUtilizzate", 0},
                          {"CamereNonUtilizzate", 5}, {"Scaduto", " "}});
    }
    // The company typed in and its allotment referred to, as the user does.
    void DallAllotment() {
        // The four boxes are queued in the order they are expected, and the first one's text is
        // made of the company row seeded above. The answers accept the company, skip the sales
        // check, take the allotment and keep the card's data.
        ui.expectMsgBox("ACME\r\nlocalità : MILANO\r\nProvincia : MI\r\nNote : PAGA A 30\r\nE' la Ditta cercata?",
                        "Ditte Abituali", forms::vbYes, forms::vbQuestion);
        ui.expectMsgBox("Esiste un Allotment per questa Ditta\r\nControllare la situazione delle Vendite?",
                        "Ricerca Allotments", forms::vbNo, forms::vbQuestion);
        ui.expectMsgBox("Fare riferimento all'Allotment?", "Ricerca Allotments", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
        screen.Text1(1).type("acme");
        screen.Text1(1).pressEnter();
        ui.verifyAllExpectationsMet();
    }
    void Ricarica(int32_t n) {
        // The number must be set before the call, as RecuperaPrenotazione takes no argument.
        core::G().NumeroPrenotazione = n;
        screen.RecuperaPrenotazione();
        ui.verifyAllExpectationsMet();
    }
    // Rooms of `tipo` used on 1-5 June.
    std::vector<long> Usate(const std::string& tipo) {
        // One figure per contract day, so five zeros for a seeded type before any booking draws on
        // it, and an empty list for a type without rows.
        std::vector<long> v;
        for (auto& r : data.rows("Allotments.mdb", "Riserva", "TipoCamere = ?", {tipo}))
            v.push_back(static_cast<long>(r["CamereUtilizzate"].AsLong()));
        return v;
    }
    std::vector<std::string> Periodi(const char* file, const char* tabella, const char* criterio, const char* dal,
                                     const char* al) {
        // Each row becomes room, arrival and end in one string, which lets a test compare whole
        // lists when a period is split or moved. No parameters are bound, so `criterio` must carry
        // its values itself.
        std::vector<std::string> v;
        for (auto& r : data.rows(file, tabella, criterio, {}))
            v.push_back(text::Trim(r["NumeroCamera"].AsString()) + " " + r[dal].AsString() + "-" + r[al].AsString());
        return v;
    }
    std::vector<std::string> Blocco() {
        return Periodi("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 30", "DataArrivo",
                       "DataPartenza");
    }
    std::vector<std::string> Riserva() {
        return Periodi("Generico1.mdb", "Camere_Riserva", "CodiceAllotments = 30", "DataInizio", "DataFine");
    }
    // Type and operator run together untrimmed: type "R" with operator "MARIO" gives "RMARIO". An
    // empty result means hotel 1 has no such booking.
    std::string Stato(int32_t n) {
        auto t = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                           "NumeroHotel = 1 and NumeroPrenotazione = ?", {n});
        return t.empty() ? "" : t[0]["TipoPrenotazione"].AsString() + t[0]["Operatore"].AsString();
    }
};

}  // namespace booking_screen::test
