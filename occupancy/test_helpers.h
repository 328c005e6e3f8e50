/*
 * Writes bookings straight into the tables of a test's own data folder and reads the planning
 * board and type counters back day by day. A test adds header, room rows and room types first,
 * runs the occupancy code under test, then looks at slots or compares whole snapshots. Header and
 * room rows are tied only by the booking number, and each takes its own state, so the test must
 * keep the two in step. Headers, room types and slot look-ups are fixed to hotel 1.
 */
#pragma once
// Fixtures shared by the occupancy tests: a booking's header and room rows,
// the room types, and reading board and counter slots back.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/files/files.h"
#include "testsupport/test_data_folder.h"

namespace occupancy::test {

using Campi = std::initializer_list<std::pair<std::string, db::Value>>;

// A fresh data folder, the run's shared values at their start, workstation 1.
class Occupazione : public ::testing::Test {
protected:
    Occupazione() {
        // The data member is already built when this body runs, so the reset and the workstation
        // apply with the test's folder in place.
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
    }
    // Runs before the data member is destroyed, and leaves no shared values behind for the next
    // test in the process.
    ~Occupazione() override { core::ResetGlobals(); }

    void Testata(int32_t n, const std::string& stato, Campi altri = {}) {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"TipoPrenotazione", stato}, {"NomeCliente", "ROSSI"},
                  {"Ditta", " "}, {"CodiceDitta", 0}, {"Agenzia", " "}, {"CodiceAgenzia", 0}, {"Operatore", " "},
                  {"DataScadenza", " "}, {"CodiceAllotment", 0}});
        // The row above already holds neutral defaults; altri only overwrites the fields it names,
        // through a second edit of the stored row.
        if (altri.size() == 0) return;
        db::Database d = db::OpenDatabase("Scheda_Prenotazione.mdb");
        db::Recordset rs = d.OpenRecordset("Scheda_Prenotazione");
        // ASSERT_TRUE returns from the function it stands in, which therefore has to return void;
        // a header not found is never edited.
        ASSERT_TRUE(rs.FindFirst("NumeroHotel = 1 and NumeroPrenotazione = ?", {n}));
        rs.Edit();
        for (const auto& [campo, valore] : altri) rs[campo] = valore;
        rs.Update();
    }

    void Riga(int32_t n, const std::string& camera, const std::string& tipo, long quantita, const std::string& arrivo,
              const std::string& partenza, const std::string& stato, long persone = 2, int16_t hotel = 1) {
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", n}, {"NumeroCamera", camera}, {"TipoCamera", tipo},
                  {"QuantitàCamere", quantita}, {"DataArrivo", arrivo}, {"DataPartenza", partenza},
                  {"TipoPrenotazione", stato}, {"NumeroPersone", persone}});
    }

    void Tipo(const std::string& sigla, long camere) {
        data.add("TipiCamere.mdb", "TipiCamere",
                 {{"NumeroHotel", 1}, {"Sigla", sigla}, {"Tipologia", "C"}, {"Quantita", camere}});
    }

    // Slot d of a board or counters field ("" when the record is missing).
    std::string Slot(const char* tabella, const std::string& chiave, const char* campo, int larghezza, int giorno) {
        // The table name decides the key field: Monitor is searched by AMC, any other name by AMT.
        const bool monitor = std::string(tabella) == "Monitor";
        auto righe = data.rows("Disponibilita.mdb", tabella, monitor ? "NumeroHotel = 1 and AMC = ?" : "NumeroHotel = 1 and AMT = ?",
                               {chiave});
        if (righe.empty()) return "";
        return LeggiGiorno(righe[0].at(campo).AsString(), larghezza, giorno);
    }
    std::string Board(const std::string& amc, const char* campo, int giorno) {
        // Characters per day, matching the declared field sizes over 31 days: Codice 155 / 31 = 5,
        // Cliente 93 / 31 = 3. A field not listed makes at() throw.
        static const std::map<std::string, int> larghezze{{"Uso", 1}, {"Codice", 5}, {"Cliente", 3},
                                                            {"Red", 3}, {"Green", 3}, {"Blue", 3}};
        return Slot("Monitor", amc, campo, larghezze.at(campo), giorno);
    }
    long Counter(const std::string& amt, const char* campo, int giorno) {
        return LeggiContatore(Slot("DisponibilitàTipi", amt, campo, 5, giorno));
    }
    // Matches the key alone, without the hotel number, so a record of another hotel counts too.
    bool Esiste(const char* tabella, const std::string& chiave) {
        const bool monitor = std::string(tabella) == "Monitor";
        return data.count("Disponibilita.mdb", tabella, monitor ? "AMC = ?" : "AMT = ?", {chiave}) > 0;
    }
    // Every row of both tables, to compare states.
    using Righe = std::vector<std::map<std::string, db::Value>>;
    // Take one before and one after an operation; the pairs compare with ==, row order included.
    std::pair<Righe, Righe> Fotografia() {
        return {data.rows("Disponibilita.mdb", "Monitor"), data.rows("Disponibilita.mdb", "DisponibilitàTipi")};
    }

    TestDataFolder data;
};

}  // namespace occupancy::test
