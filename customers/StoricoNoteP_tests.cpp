/*
 * Checks the breaking of a note into lines on its own, then the history window as a whole against
 * database files in a test folder. Each window test stores bookings, opens the window through its
 * public entry point under a headless driver, and compares the complete list, so an extra line
 * fails as surely as a missing one. The season prefix is global state and must be set before the
 * window opens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "customers/StoricoNoteP.h"
#include "customers/aperture.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

namespace {

using Righe = std::vector<std::string>;

// The first case is 130 characters, giving lines of 60, 60 and 10; the next two pin the edge at
// exactly 60, without and with a line break after it.
TEST(RigheNota, BreaksAtLineEndsAndEverySixtyCharacters) {
    const std::string a60(60, 'a'), b60(60, 'b'), c10(10, 'c');
    const struct {
        std::string nota;
        Righe righe;
    } casi[] = {
        {a60 + b60 + c10, {a60, b60, c10}},
        {a60, {a60}},
        {a60 + "\r\n", {a60, ""}},
        {"A\r\n\r\nB", {"A", "", "B"}},
        {"UNA RIGA\r\n", {"UNA RIGA", ""}},
        {"", {""}},
    };
    for (const auto& c : casi) EXPECT_EQ(customers::RigheNota(c.nota), c.righe) << c.nota;
}

class Storico : public ::testing::Test {
protected:
    // Globals outlive a test, so they are reset on both sides; otherwise the season prefix set in
    // one test would redirect the files read in the next.
    Storico() { core::ResetGlobals(); }
    ~Storico() override { core::ResetGlobals(); }

    // Writes to the files without a prefix, the ones read when PrefissoStagione is empty. Each
    // arrival becomes one room row, numbered from 101; a null nota stores no note row at all,
    // which differs from an empty note.
    void Prenotazione(int hotel, int numero, int cliente, std::vector<const char*> arrivi, const char* nota) {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}, {"CodiceCliente", cliente}});
        int camera = 100;
        for (const char* arrivo : arrivi)
            data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                     {{"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                      {"NumeroCamera", std::to_string(++camera)}, {"DataArrivo", arrivo}});
        if (nota)
            data.add("Note_Prenotazione.mdb", "Note_Prenotazione",
                     {{"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}, {"Notes", nota}});
    }
    // The dialog handler is registered first because the modal window is worked and closed inside
    // ApriStoricoNoteP. The lines are copied out before the click on T unloads the form.
    Righe Mostra(int32_t cliente) {
        Righe righe;
        ui.expectDialog("StoricoNoteP", [&righe](forms::Form& f) {
            auto& s = static_cast<customers::StoricoNoteP&>(f);
            EXPECT_EQ(s.Caption(), "Archivio note storico da prenotazione");
            EXPECT_EQ(s.SSFrame1->Caption(), "Note ");
            for (int i = 0; i < s.List1->ListCount(); ++i) righe.push_back(s.List1->List(i));
            s.T->click();
        });
        customers::ApriStoricoNoteP(cliente);
        ui.verifyAllExpectationsMet();
        return righe;
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// Booking 10 has its rooms stored out of order, and booking 11 arrives on 5 June, between two of
// them, so its block must split those of booking 10. The note is repeated under each of the three
// rooms.
TEST_F(Storico, EveryRoomLineInArrivalOrderWithItsBookingsNote) {
    Prenotazione(1, 10, 15, {"20240610", "20240601", "20240615"}, "SECONDO PIANO\r\nVISTA MARE");
    Prenotazione(2, 11, 15, {"20240605"}, "ALTRO HOTEL");
    Prenotazione(1, 12, 15, {"20240701"}, nullptr);  // no note: nothing
    Prenotazione(1, 13, 16, {"20240602"}, "ALTRO CLIENTE");
    EXPECT_EQ(Mostra(15), (Righe{"Prenotazione n. 10 arrivo il 01/06/2024", "SECONDO PIANO", "VISTA MARE",
                                 "Prenotazione n. 11 arrivo il 05/06/2024", "ALTRO HOTEL",
                                 "Prenotazione n. 10 arrivo il 10/06/2024", "SECONDO PIANO", "VISTA MARE",
                                 "Prenotazione n. 10 arrivo il 15/06/2024", "SECONDO PIANO", "VISTA MARE"}));
    EXPECT_TRUE(Mostra(99).empty());
}

TEST_F(Storico, BookingsOfOtherCustomersSharingTheNumberStayOut) {
    // Hotel 2's booking 10 belongs to another customer; the scratch copy of a
    // booking being saved sits under hotel 9999.
    Prenotazione(1, 10, 15, {"20240601"}, "MIA");
    Prenotazione(2, 10, 16, {"20240603"}, "NON MIA");
    // Same customer, number and date as the real booking, so only the hotel range in the header
    // query can keep it out.
    Prenotazione(core::NumeroHotelBackup, 10, 15, {"20240601"}, "COPIA");
    EXPECT_EQ(Mostra(15), (Righe{"Prenotazione n. 10 arrivo il 01/06/2024", "MIA"}));
}

TEST_F(Storico, AnArchivedSeasonIsReadWhole) {
    core::G().PrefissoStagione = "2023";
    data.add("2023Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 5}, {"CodiceCliente", 15}});
    data.add("2023Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 5}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1}, {"NumeroCamera", "101"},
              {"DataArrivo", "20230801"}});
    data.add("2023Note_Prenotazione.mdb", "Note_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 5}, {"Notes", "ESTATE"}});
    // Same hotel, number and customer in the unprefixed files: reading any of the three without
    // the prefix would show the 2024 arrival, the other note or no match.
    Prenotazione(1, 5, 15, {"20240801"}, "CORRENTE");
    EXPECT_EQ(Mostra(15), (Righe{"Prenotazione n. 5 arrivo il 01/08/2023", "ESTATE"}));
}

}  // namespace
