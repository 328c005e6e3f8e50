// The board writers of the allotment period cut: one room of a booking, and
// an allotment reservation.
#include "occupancy/test_helpers.h"
#include "platform/forms/headless.h"

namespace occupancy {
namespace {

using BoardWriters = test::Occupazione;

// A stay from 30 April to 2 May has two nights in two months, so it needs two board records. The
// client text runs on across them, three characters a night.
TEST_F(BoardWriters, OneRoomOfABookingIsWrittenAndErased) {
    Testata(42, "O");
    Riga(42, "12", "DBL", 1, "20240430", "20240502", "O");
    Riga(42, "14", "DBL", 1, "20240430", "20240502", "O");
    RegistraMonitor("P", 42, 1, "12");
    // The key is the year and month followed by the room number, and the last argument is the day
    // of the month.
    EXPECT_EQ(Board("20240412", "Uso", 30), "P");
    EXPECT_EQ(Board("20240412", "Codice", 30), "   42");
    EXPECT_EQ(Board("20240412", "Cliente", 30), "  R");
    EXPECT_EQ(Board("20240512", "Cliente", 1), "OSS");
    EXPECT_FALSE(Esiste("Monitor", "20240414"));  // only the room given
    EXPECT_EQ(data.count("Disponibilita.mdb", "DisponibilitàTipi"), 0);

    // A 0 in the third argument erases what 1 wrote.
    RegistraMonitor("P", 42, 0, "12");
    EXPECT_EQ(Board("20240412", "Uso", 30), " ");
    EXPECT_EQ(Board("20240412", "Codice", 30), "00000");
    EXPECT_EQ(Board("20240512", "Cliente", 1), "   ");
    // The 29th was never written and keeps its blanks, while an erased night reads "00000".
    EXPECT_EQ(Board("20240412", "Codice", 29), "     ");
}

// Writing and erasing with status A, then writing status C under kind "X", must not even create a
// board record.
TEST_F(BoardWriters, StatusesOutsideTheTableAndOtherKindsChangeNothing) {
    Testata(42, "A");
    Riga(42, "12", "DBL", 1, "20240510", "20240512", "A");
    RegistraMonitor("P", 42, 1, "12");
    RegistraMonitor("P", 42, 0, "12");
    Testata(43, "C");
    Riga(43, "12", "DBL", 1, "20240510", "20240512", "C");
    RegistraMonitor("X", 43, 1, "12");
    EXPECT_EQ(data.count("Disponibilita.mdb", "Monitor"), 0);
    // Status T is moved like the posting shows it.
    Testata(44, "T");
    // Status T gets the same use letter "P" that status O gets in the first test.
    Riga(44, "12", "DBL", 1, "20240510", "20240512", "T");
    RegistraMonitor("P", 44, 1, "12");
    EXPECT_EQ(Board("20240512", "Uso", 10), "P");
}

// Booking 57 is written over nights 5 to 9 of booking 120, which holds 1 to 19. Erasing 120 may
// clear only the nights that still carry its own code, so 4 and 10 go blank and 5 to 9 stay.
TEST_F(BoardWriters, ErasingKeepsANightWrittenByAnotherBooking) {
    Testata(120, "R", {{"NomeCliente", "ACME"}});
    Riga(120, "12", "DBL", 1, "20240501", "20240520", "R");
    Testata(57, "D");
    Riga(57, "12", "DBL", 1, "20240505", "20240510", "D");
    RegistraMonitor("P", 120, 1, "12");
    AggiornaDisponibilita("P", 57, 1);
    RegistraMonitor("P", 120, 0, "12");
    EXPECT_EQ(Board("20240512", "Codice", 4), "00000");
    EXPECT_EQ(Board("20240512", "Codice", 5), "   57");
    EXPECT_EQ(Board("20240512", "Uso", 9), "C");
    EXPECT_EQ(Board("20240512", "Codice", 10), "00000");
}

// Every colour row has a different red value, so the red read back tells which row was chosen: 1
// is the base row, 2 the agency, 3 the company, 4 the reference.
TEST_F(BoardWriters, TheColourOwnerIsTheReferenceOrTheCompanyNeverTheAgency) {
    for (const auto& [utente, codice, rosso] :
         {std::tuple{"A", 5, 2}, std::tuple{"D", 35, 3}, std::tuple{"VIP", 6, 4}, std::tuple{" ", 0, 1}})
        data.add("Colori.mdb", "Colori",
                 {{"NumeroHotel", 1}, {"Tipo", "CONFE"}, {"Utente", utente}, {"Codice", codice}, {"Rosso", rosso},
                  {"Verde", 0}, {"Blu", 0}});
    // All the bookings use the same room and night, so each call reads the colour just written
    // over the previous one.
    const auto rosso = [&](int32_t n, long agenzia, long ditta, const char* commento) {
        Testata(n, "C", {{"CodiceAgenzia", agenzia}, {"CodiceDitta", ditta}, {"Commento", commento}});
        Riga(n, "12", "DBL", 1, "20240510", "20240511", "C");
        RegistraMonitor("P", n, 1, "12");
        return Board("20240512", "Red", 10);
    };
    // The agency has a colour row of its own, yet the base colour is used.
    EXPECT_EQ(rosso(50, 5, 0, ""), "001");
    EXPECT_EQ(rosso(51, 5, 35, ""), "003");
    // The reference between asterisks in the comment wins over the company's 35.
    EXPECT_EQ(rosso(52, 0, 35, "*VIP*"), "004");
}

// The second line departs on the 18th, before its arrival on the 20th. The first line is good but
// is not written either: one bad line stops the whole booking.
TEST_F(BoardWriters, ABadRowWritesNothing) {
    Testata(42, "C");
    Riga(42, "12", "DBL", 1, "20240510", "20240512", "C");
    Riga(42, "12", "DBL", 2, "20240520", "20240518", "C");
    // The message has to be expected before the call that shows it.
    forms::HeadlessDriver ui;
    ui.expectMsgBox("Errore riscontrato nella Prenotazione n. 42", "Errore", forms::vbOK, forms::SenzaIcona);
    RegistraMonitor("P", 42, 1, "12");
    EXPECT_EQ(data.count("Disponibilita.mdb", "Monitor"), 0);
}

TEST_F(BoardWriters, AReservationIncludesItsLastDay) {
    data.add("Colori.mdb", "Colori",
             {{"NumeroHotel", 1}, {"Tipo", "ALLOT"}, {"Utente", " "}, {"Codice", 0}, {"Rosso", 255}, {"Verde", 198}, {"Blu", 255}});
    // Same holder as the reservation below but in hotel 2; if the hotel were ignored, the green
    // would come from this row.
    data.add("Colori.mdb", "Colori",
             {{"NumeroHotel", 2}, {"Tipo", "ALLOT"}, {"Utente", "D"}, {"Codice", 35}, {"Rosso", 9}, {"Verde", 9}, {"Blu", 9}});
    // Unlike a booking, whose departure day stays free, the reservation takes 30 April, 1 May and
    // 2 May. The text "  ACME" fills two days at three characters each, so the third day starts it
    // again.
    RegistraMonitorAllot("12", "20240430", "20240502", "ACME", 1, 1, 35);
    EXPECT_EQ(Board("20240412", "Uso", 30), "Y");
    EXPECT_EQ(Board("20240412", "Codice", 30), "99999");
    EXPECT_EQ(Board("20240412", "Cliente", 30), "  A");
    EXPECT_EQ(Board("20240512", "Cliente", 1), "CME");
    EXPECT_EQ(Board("20240512", "Cliente", 2), "  A");
    EXPECT_EQ(Board("20240512", "Uso", 3), " ");
    EXPECT_EQ(Board("20240412", "Green", 30), "198");  // the hotel's base colour, not another hotel's row

    RegistraMonitorAllot("14", "20240229", "20240229", "X", 1, 1, 0);  // one day
    EXPECT_EQ(Board("20240214", "Uso", 29), "Y");
    EXPECT_EQ(Board("20240214", "Uso", 28), " ");
    // Ends on the last day of May, so including that day must not spill over into a June record.
    RegistraMonitorAllot("15", "20240531", "20240531", "X", 1, 1, 0);
    EXPECT_FALSE(Esiste("Monitor", "20240615"));
    RegistraMonitorAllot("16", "20240510", "20240509", "X", 1, 1, 0);  // last day before the first
    EXPECT_FALSE(Esiste("Monitor", "20240516"));
}

// The reservation covers days 1 to 6 and booking 57 is then written over nights 3 and 4. The order
// matters: erasing the reservation clears 1, 2, 5 and 6 and must leave the two nights now owned by
// the booking.
TEST_F(BoardWriters, ErasingAReservationKeepsABookingsNights) {
    Testata(57, "C");
    Riga(57, "12", "DBL", 1, "20240503", "20240505", "C");
    RegistraMonitorAllot("12", "20240501", "20240506", "ACME", 1, 1, 35);
    AggiornaDisponibilita("P", 57, 1);
    RegistraMonitorAllot("12", "20240501", "20240506", "Allotments", 0, 1, 35);
    for (int g : {1, 2, 5, 6}) {
        EXPECT_EQ(Board("20240512", "Uso", g), " ") << g;
        EXPECT_EQ(Board("20240512", "Codice", g), "00000") << g;
    }
    EXPECT_EQ(Board("20240512", "Codice", 3), "   57");
    EXPECT_EQ(Board("20240512", "Uso", 4), "C");
    RegistraMonitorAllot("17", "20240501", "20240502", "Allotments", 0, 1, 35);  // no record: none created
    EXPECT_FALSE(Esiste("Monitor", "20240517"));
}

// A reservation's code "99999" is also a valid booking number: taking that
// booking out leaves a reservation written over its nights.
TEST_F(BoardWriters, TakingOutBooking99999KeepsAReservationWrittenOverIt) {
    Testata(99999, "C");
    Riga(99999, "12", "DBL", 1, "20240503", "20240505", "C");
    AggiornaDisponibilita("P", 99999, 1);
    EXPECT_EQ(Board("20240512", "Codice", 3), "99999");
    // Night 4 changes hands from the booking to the reservation, but its code reads "99999" both
    // before and after. Only night 3 is still the booking's, so only that one may be cleared; the
    // use letter "Y" shows the other nights are the reservation's.
    RegistraMonitorAllot("12", "20240504", "20240506", "ACME", 1, 1, 35);
    AggiornaDisponibilita("P", 99999, 0);
    EXPECT_EQ(Board("20240512", "Uso", 3), " ");
    EXPECT_EQ(Board("20240512", "Codice", 3), "00000");
    for (int g : {4, 5}) {
        EXPECT_EQ(Board("20240512", "Uso", g), "Y") << g;
        EXPECT_EQ(Board("20240512", "Codice", g), "99999") << g;
    }
}

}  // namespace
}  // namespace occupancy
