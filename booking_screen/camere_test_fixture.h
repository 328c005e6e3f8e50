/*
 * Gives each room line test a pinned clock, reset globals and four rooms, then lets it work from
 * both ends. Stored bookings and charge lines are written straight into the tables, while the
 * screen is driven through its fields and list. What the screen did is read back as parsed room
 * lines or as date ranges of charge lines, to be held against lines built here with the same
 * defaults.
 */
#pragma once
// The booking screen on a pinned day (20/05/2024), workstation 1 (working
// number -1), with a small room register: what the room line tests share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/globals.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

namespace booking_screen::test {

class SchermoCamere : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the rooms can be added to the data
    // folder at once.
    SchermoCamere() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
        for (const char* n : {"101", "102", "103"}) Stanza(n, "DBL");
        Stanza("201", "SGL", 1);
    }
    // The pinned clock and the globals outlive a test object, so both are put back here, before
    // the screen driver and the data folder are destroyed.
    ~SchermoCamere() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    RIVizivNDT& Start() { return ui.start<RIVizivNDT>(); }

    void Stanza(const std::string& numero, const std::string& tipo, int posti = 2, const char* agibile = "S") {
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 1}, {"NumeroCamera", numero}, {"TipoCamera", tipo}, {"PostiLetto", posti},
                  {"Agibile", agibile}});
    }
    // A stored booking holding a room (dates YYYYMMDD).
    void Occupata(int32_t n, const std::string& camera, const std::string& dal, const std::string& al,
                  const std::string& stato = "C") {
        // The header and the room row carry the same number and state. No availability board row
        // is written, and the room row says DBL for two persons even when the room is registered
        // otherwise, as 201 is.
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"TipoPrenotazione", stato}, {"NomeCliente", "VERDI"}});
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"NumeroCamera", camera}, {"TipoCamera", "DBL"},
                  {"QuantitàCamere", 1}, {"DataArrivo", dal}, {"DataPartenza", al}, {"TipoPrenotazione", stato},
                  {"NumeroPersone", 2}});
    }
    // A charge line of the booking on the screen (dates YYYYMMDD).
    void Addebito(const std::string& chiave, const std::string& dal, const std::string& al, int32_t n = -1) {
        // CodiceCliente holds the booking number here; the default -1 ties the line to the booking
        // not yet saved.
        data.add("Arrangiamento.mdb", "Arrangiamento",
                 {{"NumeroHotel", 1}, {"CodiceCliente", n}, {"NumeroCamera", chiave}, {"VoceAddebito", 1},
                  {"DataInizio", dal}, {"DataFine", al}});
    }
    std::vector<std::string> Addebiti(const std::string& chiave, int32_t n = -1) {
        std::vector<std::string> out;
        // No hotel is asked for, so rows of that number and key in another hotel would be listed
        // too. A line from 1 to 3 June reads "20240601-20240603".
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento", "CodiceCliente = ? and NumeroCamera = ?", {n, chiave}))
            out.push_back(r["DataInizio"].AsString() + "-" + r["DataFine"].AsString());
        return out;
    }
    // The room fields as a user leaves them before "Co&nferma camere".
    void Campi(RIVizivNDT& s, const std::string& dal, const std::string& al, const std::string& camera,
               const std::string& tipo = "DBL", const std::string& quantita = "1", const std::string& persone = "2",
               const std::string& prezzo = "90") {
        s.Text1(15).SetText(dal);
        s.Text1(16).SetText(al);
        s.Text1(17).SetText(quantita);
        s.Text1(18).SetText(camera);
        s.Text1(19).SetText(tipo);
        s.Text1(20).SetText(persone);
        // Given in lower case, while Riga builds its lines with "BB".
        s.Text1(21).SetText("bb");
        s.Text1(22).SetText(prezzo);
    }
    std::vector<RigaCameraPreno> Lista(RIVizivNDT& s) {
        std::vector<RigaCameraPreno> out;
        for (int i = 0; i < s.List1(2).ListCount(); ++i) out.push_back(RigaCameraPreno::Parse(s.List1(2).List(i)));
        return out;
    }
    static RigaCameraPreno Riga(const std::string& camera, const std::string& dal, const std::string& al,
                                const std::string& quantita = "1", const std::string& tipo = "DBL") {
        RigaCameraPreno r;
        r.Quantita = quantita;
        r.TipoCamera = tipo;
        r.NumeroCamera = camera;
        r.Arrivo = dal;
        r.Partenza = al;
        r.Persone = 2;
        r.Arrangiamento = "BB";
        // Written with decimals as a room line shows it, where Campi enters a bare "90".
        r.Prezzo = "90,00";
        r.GiorniPacchetto = "0";
        return r;
    }

    // Declared before the driver, so the folder is built first and outlasts the forms.
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

}  // namespace booking_screen::test
