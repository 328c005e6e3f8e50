// The hotel move and its undoing read who holds a room as every other road
// does: a room of the target hotel taken by a booking's line or stored room
// change stops the move, one a change freed takes it; and the undoing of a
// move whose closing save did not take place checks the source hotel's
// rooms again, since another workstation may have sold them meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "booking_screen/cambia_hotel_test_fixture.h"
#include "testsupport/server_tests.h"

namespace booking_screen::test {
namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("*/CambioHotelCambiCasi.*");
RIVIZIV_SERVER_TESTS("CambioHotelCambi.*");

enum class Presa { DaPrenotazione, DaCambio, LiberataDaCambio };

class CambioHotelCambi : public CambioHotel {
protected:
    // Booking n of the hotel towards room 101 on 1-3 June: its line on the
    // room, its change into it on 1 June, or its change out of it that day.
    void Altra(int hotel, int32_t n, Presa p) {
        const std::string camera = p == Presa::DaCambio ? "103" : "101";
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", n}, {"TipoPrenotazione", "C"}, {"NomeCliente", "NERI"},
                  {"NumeroPersone", 2}, {"CodiceDitta", 0}, {"CodiceAgenzia", 0}, {"CodiceAllotment", 0},
                  {"Operatore", " "}});
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", n}, {"NumeroCamera", camera}, {"TipoCamera", "DBL"},
                  {"QuantitàCamere", 1}, {"DataArrivo", p == Presa::DaPrenotazione ? "20240601" : "20240530"},
                  {"DataPartenza", "20240603"}, {"TipoPrenotazione", "C"}, {"NumeroPersone", 2}, {"Trattamento", "BB"}});
        if (p != Presa::DaPrenotazione)
            data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                     {{"NumeroHotel", hotel}, {"CodiceCliente", 0}, {"NumeroPrenotazione", n}, {"DataCambio", "20240601"},
                      {"NumeroCameraP", camera}, {"NumeroCameraD", p == Presa::DaCambio ? "101" : "103"}, {"Registrazione", " "}});
    }
    std::vector<std::string> SulCentouno(int hotel) {
        std::vector<std::string> v;
        for (auto& r : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroCamera = '101' and DataArrivo < '20240603' and "
                                 "DataPartenza > '20240601'",
                                 {hotel}))
            v.push_back(std::to_string(r["NumeroPrenotazione"].AsLong()));
        return v;
    }
};

// A chain of changes (101 -> 103 on 1 June, 103 -> 104 on 2 June) goes
// with its booking, whole: the rooms it held in the hotel left are free, and
// the target hotel's are held as the chain holds them.
TEST_F(CambioHotelCambi, AChainOfChangesMovesWholeWithItsBooking) {
    Prenotazione42();
    for (const auto& [giorno, da, a] : {std::tuple("20240601", "101", "103"), std::tuple("20240602", "103", "104")})
        data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                 {{"NumeroHotel", 1}, {"CodiceCliente", 0}, {"NumeroPrenotazione", 42}, {"DataCambio", giorno},
                  {"NumeroCameraP", da}, {"NumeroCameraD", a}, {"Registrazione", " "}});
    // Who holds the room on the nights asked in a hotel, by the check every road reads.
    const auto libera = [](int hotel, const char* camera, const char* dal, const char* al) {
        const int16_t prima = G().NumeroHotel;
        G().NumeroHotel = static_cast<int16_t>(hotel);
        const bool l = occupancy::CtrlCameraOccupata(camera, dal, al, "P", 0);
        G().NumeroHotel = prima;
        return l;
    };
    ASSERT_FALSE(libera(1, "103", "01/06/2024", "02/06/2024"));
    ASSERT_FALSE(libera(1, "104", "02/06/2024", "03/06/2024"));
    Dialogo({1, 0, ""});
    ui.expectDialog("ListaClientiPreno", [](forms::Form& f) { f.close(); });
    ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    screen.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Conta("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", 1, 42), 0);
    EXPECT_EQ(Conta("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", 2, 41), 2);
    for (const auto& [camera, dal, al] :
         {std::tuple("103", "01/06/2024", "02/06/2024"), std::tuple("104", "02/06/2024", "03/06/2024")}) {
        SCOPED_TRACE(camera);
        EXPECT_TRUE(libera(1, camera, dal, al));
        EXPECT_FALSE(libera(2, camera, dal, al));
    }
    EXPECT_TRUE(libera(2, "103", "02/06/2024", "03/06/2024"));
    EXPECT_TRUE(libera(2, "104", "01/06/2024", "02/06/2024"));
}

class CambioHotelCambiCasi : public CambioHotelCambi, public ::testing::WithParamInterface<Presa> {};

TEST_P(CambioHotelCambiCasi, AMoveIntoARoomReadsTheTargetHotelsLinesAndChanges) {
    Prenotazione42();
    Altra(2, 5, GetParam());
    Dialogo({1, 0, ""});
    if (GetParam() == Presa::LiberataDaCambio) {
        ui.expectDialog("ListaClientiPreno", [](forms::Form& f) { f.close(); });
        ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    } else {
        ui.expectMsgBox("Trasferimento non riuscito (errore 3197 - la camera n. 101 non è disponibile nell'hotel n. 2 "
                        "in quei giorni).\r\nLa prenotazione è rimasta nell'hotel n. 1.",
                        "Cambia Hotel", forms::vbOK, forms::vbExclamation);
    }
    screen.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Conta("Camere_Prenotazione.mdb", "Camere_Prenotazione", 2, 41),
              GetParam() == Presa::LiberataDaCambio ? 2 : 0);
    EXPECT_EQ(Conta("Camere_Prenotazione.mdb", "Camere_Prenotazione", 1, 42),
              GetParam() == Presa::LiberataDaCambio ? 0 : 2);
}

// While the closing save's box is open another workstation books room 101
// of the source hotel on the same nights (a line, or a change into it), or
// frees it (a change out of it). The closing save does not take place: the
// booking goes back only where its rooms are still free; otherwise it stays
// as the move stored it, and the box names the rooms.
TEST_P(CambioHotelCambiCasi, TheUndoingOfAMoveNeverGivesBackARoomSoldMeanwhile) {
    Prenotazione42();
    screen.Text1(0).SetText("");
    Dialogo({1, 0, ""});
    ui.expectMsgBox("Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!", "Scheda Incompleta",
                    forms::vbOK, forms::vbExclamation, [&] { Altra(1, 43, GetParam()); });
    const bool torna = GetParam() == Presa::LiberataDaCambio;
    if (torna)
        ui.expectMsgBox("La prenotazione non è stata registrata e rimane nell'hotel n. 1.", "Cambia Hotel", forms::vbOK,
                        forms::vbExclamation);
    else
        ui.expectMsgBox(std::string("La prenotazione non è stata registrata e non può tornare nell'hotel n. 1: nel "
                                    "frattempo vi sono state occupate\r\nla camera n. 101 (") +
                            (GetParam() == Presa::DaCambio ? "Trovato Cambio Camera della Prenotazione n. 43"
                                                           : "Trovata Prenotazione n. 43") +
                            ").\r\nLa prenotazione resta registrata come n. 41 dell'hotel n. 2.",
                        "Cambia Hotel", forms::vbOK, forms::vbExclamation);
    screen.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    // No room of the source hotel is held twice; the booking is whole in one hotel.
    EXPECT_EQ(Conta("Camere_Prenotazione.mdb", "Camere_Prenotazione", 1, 42), torna ? 2 : 0);
    EXPECT_EQ(Conta("Camere_Prenotazione.mdb", "Camere_Prenotazione", 2, 41), torna ? 0 : 2);
    EXPECT_EQ(Conta("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 2, 41), torna ? 0 : 1);
    if (GetParam() == Presa::DaPrenotazione) {
        EXPECT_EQ(SulCentouno(1), std::vector<std::string>{"43"});
    } else if (torna) {
        EXPECT_EQ(Tabellone(1, "101"), "42");
    }
    if (!torna) {
        EXPECT_EQ(Tabellone(2, "101"), "41");
    }
}

INSTANTIATE_TEST_SUITE_P(Stanze, CambioHotelCambiCasi,
                         ::testing::Values(Presa::DaPrenotazione, Presa::DaCambio, Presa::LiberataDaCambio),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Presa::DaPrenotazione: return std::string("TakenByABooking");
                                 case Presa::DaCambio: return std::string("TakenByAChange");
                                 default: return std::string("FreedByAChange");
                             }
                         });

}  // namespace
}  // namespace booking_screen::test
