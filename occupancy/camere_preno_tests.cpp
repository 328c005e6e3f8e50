#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "occupancy/camere_preno.h"
#include "occupancy/test_helpers.h"
#include "platform/text/text.h"

namespace occupancy::test {
namespace {

class CamerePreno : public Occupazione {
protected:
    void Addebito(int32_t n, const std::string& chiave, const std::string& dal, const std::string& al,
                  long voce = 1, int16_t hotel = 1, double importo = 50) {
        data.add("Arrangiamento.mdb", "Arrangiamento",
                 {{"NumeroHotel", hotel}, {"CodiceCliente", n}, {"NumeroCamera", chiave}, {"VoceAddebito", voce},
                  {"Descrizione", "PERNOTTAMENTO"}, {"Quantità", 2.0}, {"ImportoUnitario", text::Currency::FromDouble(importo)},
                  {"DataInizio", dal}, {"DataFine", al}, {"Arrangiamento", "BB"}});
    }
    void Stanza(const std::string& numero, const std::string& tipo, int posti = 2, const char* agibile = "S") {
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 1}, {"NumeroCamera", numero}, {"TipoCamera", tipo}, {"PostiLetto", posti},
                  {"Agibile", agibile}});
    }
    // "DataInizio-DataFine" of each charge line under the key, in stored order.
    std::vector<std::string> Periodi(int32_t n, const std::string& chiave) {
        std::vector<std::string> out;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento", "CodiceCliente = ? and NumeroCamera = ?", {n, chiave}))
            out.push_back(r["DataInizio"].AsString() + "-" + r["DataFine"].AsString());
        return out;
    }
};

TEST_F(CamerePreno, AbandonedRoomLosesItsSideRowsInTheCurrentHotelOnly) {
    Addebito(-1, "*105", "20240810", "20240817");
    Addebito(-1, "*105", "20240810", "20240817", 1, 2);  // another hotel
    Addebito(-1, "*DBL", "20240810", "20240817");        // a line by type
    Addebito(-1, "*106", "20240810", "20240817");
    data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", -1}, {"NumeroCliente", 1}, {"NumeroCamera", "105"}});
    data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", -1}, {"NumeroCliente", 2}, {"NumeroCamera", "106"}});
    data.add("Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", -1}, {"NumeroCamera", "105"}, {"DataArrivo", "20240810"}});

    std::string camera = " 105  ";
    EliminaRiferimenti(camera, -1);
    EXPECT_EQ(camera, "105");
    EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroCamera = '*105'"), 1);  // hotel 2's
    EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento"), 3);
    EXPECT_EQ(data.count("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione"), 1);
    EXPECT_EQ(data.count("Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione"), 0);

    std::string vuota = "   ";  // a blank room names no line's rows
    EliminaRiferimenti(vuota, -1);
    EXPECT_EQ(data.count("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione"), 1);
}

TEST_F(CamerePreno, PeriodChangeMovesTheOverlappingChargeLines) {
    // Booking 7 without "Parametri.txt" (line 12 reads "N": a line over the
    // whole old stay takes the new one, any other keeps its nights cut to
    // it), booking 8 with line 12 "S" (only dates equal to the old ones
    // move). Here both come to the same.
    for (int32_t n : {7, 8}) {
        SCOPED_TRACE(n);
        if (n == 8) data.writeText("Parametri.txt", std::vector<std::string>(12, "S"));
        Addebito(n, "*105", "20240810", "20240817");
        Addebito(n, "*105", "20240810", "20240815");
        Addebito(n, "*105", "20240812", "20240815");
        Addebito(n, "*105", "20240801", "20240810");  // ends on the old arrival: not visited
        std::string camera = "105 ";
        CambiaArrangiamento(camera, "DBL", "10/08/2024", "17/08/2024", n, "12/08/2024", "19/08/2024");
        EXPECT_EQ(camera, "105");
        EXPECT_EQ(Periodi(n, "*105"), (std::vector<std::string>{"20240812-20240819", "20240812-20240815",
                                                                "20240812-20240815", "20240801-20240810"}));
    }
}

// The stay of 10/08-17/08 moved or shortened, on each sheet, with a line
// over all of it, one from the arrival over part of it, one inside it and
// one on its last night. On the plain sheet only the first follows the new
// stay; the others keep their nights inside it and go when none is left. On
// the seasonal sheet a date equal to the old one moves and a night's line
// stays on its night (the save's recount cuts what the stay lost).
TEST_F(CamerePreno, PeriodChangeLeavesALineOverPartOfTheStayOnItsNights) {
    const struct {
        const char *dal, *al;
        std::vector<std::string> semplice, stagionale;
    } casi[] = {
        {"08/08/2024", "15/08/2024",
         {"20240808-20240815", "20240810-20240815", "20240812-20240815"},
         {"20240808-20240815", "20240808-20240815", "20240812-20240815", "20240816-20240817"}},
        {"10/08/2024", "13/08/2024",
         {"20240810-20240813", "20240810-20240813", "20240812-20240813"},
         {"20240810-20240813", "20240810-20240815", "20240812-20240815", "20240816-20240817"}},
        {"13/08/2024", "20/08/2024",
         {"20240813-20240820", "20240813-20240815", "20240813-20240815", "20240816-20240817"},
         {"20240813-20240820", "20240813-20240815", "20240812-20240815", "20240816-20240817"}},
    };
    int32_t n = 7;
    for (const auto& c : casi)
        for (bool stagionale : {false, true}) {
            SCOPED_TRACE(std::string(c.dal) + "-" + c.al + (stagionale ? " seasonal" : " plain"));
            data.writeText("Parametri.txt", std::vector<std::string>(12, stagionale ? "S" : "N"));
            ++n;
            Addebito(n, "*105", "20240810", "20240817");
            Addebito(n, "*105", "20240810", "20240815");
            Addebito(n, "*105", "20240812", "20240815");
            Addebito(n, "*105", "20240816", "20240817", 2);
            std::string camera = "105";
            CambiaArrangiamento(camera, "DBL", "10/08/2024", "17/08/2024", n, c.dal, c.al);
            EXPECT_EQ(Periodi(n, "*105"), stagionale ? c.stagionale : c.semplice);
        }
}

TEST_F(CamerePreno, PeriodChangeOfATypeLineDeletesLinesLeftWithoutNightsAndRetypesGuests) {
    data.writeText("Parametri.txt", std::vector<std::string>(12, "S"));
    Addebito(7, "*DOPPI", "20240810", "20240817");  // six-letter type: key of five
    Addebito(7, "*DOPPI", "20240815", "20240817");  // left with no night
    std::string nessuna;
    CambiaArrangiamento(nessuna, "DOPPIA", "10/08/2024", "17/08/2024", 7, "10/08/2024", "15/08/2024");
    EXPECT_EQ(Periodi(7, "*DOPPI"), (std::vector<std::string>{"20240810-20240815"}));

    Stanza("105", "SUITE");
    data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"NumeroCliente", 1}, {"NumeroCamera", "105"}, {"TipoCamera", "DBL"}});
    data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"NumeroCliente", 2}, {"NumeroCamera", "999"}, {"TipoCamera", "DBL"}});
    std::string camera = "105";
    CambiaArrangiamento(camera, "DBL", "10/08/2024", "17/08/2024", 7, "10/08/2024", "17/08/2024");
    auto ospiti = data.rows("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione");
    EXPECT_EQ(ospiti[0]["TipoCamera"].AsString(), "SUITE");
    EXPECT_EQ(ospiti[1]["TipoCamera"].AsString(), "DBL");  // a room the register does not know
}

TEST_F(CamerePreno, AllotmentTypeOfABookedType) {
    data.add("RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"NumeroCamera", "101"}, {"TipoCameraPre", "DBL"},
              {"TipoCameraAll", "TRP"}});
    EXPECT_EQ(CaricaRifAllot(7, "DBL   "), "TRP");
    EXPECT_EQ(CaricaRifAllot(8, "DBL   "), "DBL");
    EXPECT_EQ(CaricaRifAllot(7, "SGL"), "SGL");
    core::G().PrefissoStagione = "2023";  // always the current season's file
    EXPECT_EQ(CaricaRifAllot(7, "DBL"), "TRP");
}

TEST_F(CamerePreno, AfterASaveChargeLinesOfRoomsThatLeftTheBookingGo) {
    Riga(7, "105", "DBL", 1, "20240810", "20240817", "C");
    Riga(7, "", "DOPPIA", 2, "20240810", "20240817", "C");  // its lines: "*DOPPI"
    Riga(7, "", "SUITE", 1, "20240810", "20240817", "C", 2, 2);  // another hotel's line
    Riga(8, "106", "DBL", 1, "20240810", "20240817", "C");      // another booking
    Addebito(7, "*105", "20240810", "20240817");
    Addebito(7, "*106", "20240810", "20240817");  // its room left the booking
    Addebito(7, "*DOPPI", "20240810", "20240817");
    Addebito(7, "*DOPPIA", "20240810", "20240817");  // not the five-character key
    Addebito(7, "*SUITE", "20240810", "20240817");
    Addebito(7, "*106", "20240810", "20240817", 1, 2);  // another hotel: not looked at
    Addebito(8, "*107", "20240810", "20240817");        // another booking: not looked at
    PulisciArrangiamento(7, {});
    std::vector<std::string> restano;
    for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento"))
        restano.push_back(std::to_string(r["NumeroHotel"].AsLong()) + "/" + std::to_string(r["CodiceCliente"].AsLong()) +
                          r["NumeroCamera"].AsString());
    EXPECT_EQ(restano, (std::vector<std::string>{"1/7*105", "1/7*DOPPI", "2/7*106", "1/8*107"}));

    // Guests and sub-accounts of a room the clerk dropped go; those of a
    // room the booking has not been given (108), or still has (105, dropped
    // from one line but kept by another), those without a room, another
    // hotel's or another booking's stay.
    int cliente = 0;
    for (auto [hotel, n, camera] : std::vector<std::tuple<int, int, std::string>>{
             {1, 7, "105"}, {1, 7, "106"}, {1, 7, "108"}, {1, 7, " "}, {2, 7, "106"}, {1, 8, "107"}}) {
        data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", n}, {"NumeroCliente", ++cliente}, {"NumeroCamera", camera}});
        data.add("Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", n}, {"NumeroCamera", camera}, {"DataArrivo", "20240810"}});
    }
    PulisciArrangiamento(7, {"106 ", "105"});
    for (const char* t : {"ListaClienti_Prenotazione", "Sottoconto_Prenotazione"}) {
        std::vector<std::string> righe;
        for (auto& r : data.rows(std::string(t) + ".mdb", t))
            righe.push_back(std::to_string(r["NumeroHotel"].AsLong()) + "/" +
                            std::to_string(r["NumeroPrenotazione"].AsLong()) + " " + text::Trim(r["NumeroCamera"].AsString()));
        std::sort(righe.begin(), righe.end());
        EXPECT_EQ(righe, (std::vector<std::string>{"1/7 ", "1/7 105", "1/7 108", "1/8 107", "2/7 106"})) << t;
    }
}

class Assegnazione : public CamerePreno {
protected:
    // Runs the assignment against a list of rooms already on the screen;
    // gives the rooms added with their persons.
    std::vector<std::pair<std::string, int>> Assegna(int quantita, int persone, bool mantieni = false,
                                                     std::vector<std::string> lista = {}, int* restanti = nullptr,
                                                     const std::string& righe = "") {
        std::vector<std::pair<std::string, int>> aggiunte;
        RichiestaAssegnazione q{quantita, "DBL", "10/05/2024", "12/05/2024", persone, -1, mantieni, righe};
        const int r = AssegnaCamere(
            q, [&](const std::string& c) { return std::find(lista.begin(), lista.end(), c) != lista.end(); },
            [&](const std::string& c, int p) {
                aggiunte.emplace_back(c, p);
                return true;
            });
        if (restanti) *restanti = r;
        return aggiunte;
    }
};

TEST_F(Assegnazione, TakesFreeRoomsOfTheTypeInTextOrderAndSpreadsThePersons) {
    Stanza("2", "DBL");
    Stanza("12", "DBL");
    Stanza("101", "DBL");
    int restanti = -1;
    EXPECT_EQ(Assegna(2, 5, false, {}, &restanti), (std::vector<std::pair<std::string, int>>{{"101", 2}, {"12", 2}}));
    EXPECT_EQ(restanti, 0);
    // One person over three rooms: each room still gets one.
    EXPECT_EQ(Assegna(3, 1), (std::vector<std::pair<std::string, int>>{{"101", 1}, {"12", 1}, {"2", 1}}));
    EXPECT_TRUE(Assegna(0, 2, false, {}, &restanti).empty());
    EXPECT_EQ(restanti, 0);
}

TEST_F(Assegnazione, SkipsRoomsListedOutOfServiceTakenOrOfAnotherTypeAndReturnsTheShortfall) {
    Stanza("101", "DBL");              // already on the screen's list
    Stanza("102", "DBL", 2, "I");      // out of service
    Stanza("103", "DBL");              // held by another booking
    Stanza("104", "SGL");              // another type
    Stanza("105", "DBL");
    Testata(50, "C");
    Riga(50, "103", "DBL", 1, "20240509", "20240511", "C");
    int restanti = -1;
    EXPECT_EQ(Assegna(3, 6, false, {"101"}, &restanti), (std::vector<std::pair<std::string, int>>{{"105", 2}}));
    EXPECT_EQ(restanti, 2);
}

TEST_F(Assegnazione, KeepingTheArrangementCopiesTheTypeLinesOntoEachRoom) {
    Stanza("101", "DBL");
    Stanza("102", "DBL");
    Addebito(-1, "*DBL", "20240510", "20240512", 1, 1, 80);
    Addebito(-1, "*DBL", "20240510", "20240512", 2, 1, 10);
    Addebito(-1, "*101", "20240510", "20240512", 1, 1, 55);  // same item and start: overwritten
    Assegna(2, 4, /*mantieni*/ false);
    EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroCamera = '*102'"), 0);
    Assegna(2, 4, /*mantieni*/ true);
    auto r101 = data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroCamera = '*101'");
    ASSERT_EQ(r101.size(), 2u);
    EXPECT_EQ(r101[0]["ImportoUnitario"].AsCurrency(), text::Currency(80));
    EXPECT_EQ(r101[1]["VoceAddebito"].AsLong(), 2);
    EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroCamera = '*102'"), 2);
    EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroCamera = '*DBL'"), 2);  // the type's stay
}

// A second line of the type on shared nights keeps its lines under its mark:
// its rooms take those, never the first line's.
TEST_F(Assegnazione, KeepingTheArrangementOfAMarkedLineCopiesItsOwnLines) {
    Stanza("101", "DBL");
    Addebito(-1, "*DBL", "20240510", "20240512", 1, 1, 80);
    Addebito(-1, "*DBL#2", "20240510", "20240512", 1, 1, 95);
    Addebito(-1, "*DBL#2", "20240510", "20240511", 3, 1, 12);
    Assegna(1, 2, /*mantieni*/ true, {}, nullptr, "2");
    auto r101 = data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroCamera = '*101'");
    ASSERT_EQ(r101.size(), 2u);
    EXPECT_EQ(r101[0]["ImportoUnitario"].AsCurrency(), text::Currency(95));
    EXPECT_EQ(r101[1]["VoceAddebito"].AsLong(), 3);
}

}  // namespace
}  // namespace occupancy::test
