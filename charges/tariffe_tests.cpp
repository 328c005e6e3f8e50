#include "charges/tariffe.h"
#include "charges/conto_camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/dates.h"
#include "core/globals.h"
#include "platform/db/pg_attesa.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

RIVIZIV_SERVER_TESTS("Tariffe.AStayTotalIsItsNightsPricedOneByOne:Tariffe.AStayOfNoNightsOrBrokenDates*");

namespace {

using charges::CalcolaImportoGiorno;
using charges::CalcolaTotaleSoggiorno;
using text::Currency;

Currency Euro(const char* s) { return *Currency::Parse(s); }

class Tariffe : public ::testing::Test {
protected:
    void SetUp() override {
        auto& g = core::G();
        g.NumeroHotel = 1;
        g.NumeroPrenotazione = 7;
        g.CodiceDittaPreno = 0;
        g.CodiceAssistenza = "";
        g.OffertaArrangiamento = "";
    }
    void Voce(long codice, const char* reparto, const char* importo, const char* descrizione = "", long pacchetto = 0,
              int hotel = 1) {
        data.add("VociFattura.mdb", "VociFattura",
                 {{"NumeroHotel", hotel}, {"Codice", codice}, {"Reparto", reparto}, {"Importo", Euro(importo)},
                  {"Descrizione", descrizione}, {"Pacchetto", pacchetto}});
    }
    // A charge line of room 101 of booking 7.
    void Riga(long voce, double quantita, const char* prezzo, long pacchetto, const char* dal, const char* al,
              const char* offerta = " ", const char* calendario = " ", const char* listino = " ", long conto = 1,
              const char* camera = "*101") {
        data.add("Arrangiamento.mdb", "Arrangiamento",
                 {{"NumeroHotel", 1}, {"CodiceCliente", 7}, {"NumeroCamera", camera}, {"Calendario", calendario},
                  {"Tariffario", listino}, {"Arrangiamento", "HB"}, {"VoceAddebito", voce}, {"Quantità", quantita},
                  {"ImportoUnitario", Euro(prezzo)}, {"ImportoTotale", Euro(prezzo) * quantita},
                  {"NumeroConto", conto}, {"Pacchetto", pacchetto}, {"DataInizio", dal}, {"DataFine", al},
                  {"OffertaS", offerta}});
    }
    void Offerta(const char* sigla, std::initializer_list<std::pair<std::string, db::Value>> regole,
                 const char* dal = "20240601", const char* al = "20240930", int standard = 0) {
        data.add("OfferteSpeciali.mdb", "OfferteSpeciali",
                 {{"NumeroHotel", 1}, {"Sigla", sigla}, {"Standard", standard}, {"DataInizio", dal}, {"DataFine", al}});
        db::Database d = db::OpenDatabase("OfferteSpeciali.mdb");
        db::Recordset rs = d.OpenRecordset("OfferteSpeciali");
        rs.FindLast("Sigla = ?", {sigla});
        rs.Edit();
        for (const auto& [campo, valore] : regole) rs[campo] = valore;
        rs.Update();
    }
    Currency Giorno(const std::string& data, const std::string& camera = "101") {
        int16_t giorni = 1;
        Currency prezzo = 0;
        return CalcolaImportoGiorno(" ", " ", " ", " ", 7, data, data, data, giorni, camera, prezzo);
    }
    TestDataFolder data;
};

// The worked example: calendar price list, its price, a 100 percent day.
TEST_F(Tariffe, LinePriceFromTheCalendarsPriceListAndTheOffersFreeDay) {
    Voce(10, "ARR", "50");
    Riga(10, 2, "50", 1, "20240701", "20240708", "P7", "EST", "BASE");
    data.add("Calendari.mdb", "Calendari", {{"NumeroHotel", 1}, {"Sigla", "EST"}, {"Data", "20240701"}, {"SiglaTariffario", "ALTA"}});
    data.add("Calendari.mdb", "Calendari", {{"NumeroHotel", 1}, {"Sigla", "EST"}, {"Data", "20240702"}, {"SiglaTariffario", "ALTA"}});
    data.add("Tariffari.mdb", "Tariffari", {{"NumeroHotel", 1}, {"Sigla", "ALTA"}, {"CodiceVoce", 10}, {"Importo", Euro("80")}});
    data.add("Tariffari.mdb", "Tariffari", {{"NumeroHotel", 1}, {"Sigla", "BASE"}, {"CodiceVoce", 10}, {"Importo", Euro("70")}});
    data.add("RifOfferteS.mdb", "RifOfferteS", {{"NumeroHotel", 1}, {"Tipo", 2}, {"SiglaListino", "ALTA"}, {"Sigla", "ESTATE"}});
    Offerta("P7", {{"DopoTotGiorni", 6}, {"PerNumeroGiorni", 1}, {"ScontoApplicato", 100.0}, {"Ripetere", 1}});

    EXPECT_EQ(Giorno("01/07/2024"), Euro("160"));
    EXPECT_EQ(core::G().OffertaArrangiamento, "ESTATE");  // stored even though the line's own offer applies
    EXPECT_EQ(Giorno("03/07/2024"), Euro("140"));         // no calendar day: the line's BASE
    EXPECT_EQ(Giorno("07/07/2024"), Euro("0"));
    EXPECT_EQ(Giorno("08/07/2024"), Euro("0"));           // a line exists, none covers the date
}

TEST_F(Tariffe, CalendarPriceListWithoutTheItemFallsBackToTheLinesPrice) {
    Voce(10, "ARR", "50");
    Riga(10, 1, "50", 1, "20240701", "20240708", " ", "EST", "BASE");
    data.add("Calendari.mdb", "Calendari", {{"NumeroHotel", 1}, {"Sigla", "EST"}, {"Data", "20240701"}, {"SiglaTariffario", "ALTA"}});
    data.add("Tariffari.mdb", "Tariffari", {{"NumeroHotel", 1}, {"Sigla", "BASE"}, {"CodiceVoce", 10}, {"Importo", Euro("70")}});
    EXPECT_EQ(Giorno("01/07/2024"), Euro("50"));
}

TEST_F(Tariffe, ChargingIntervalOfALine) {
    Voce(1, "", "0");
    Riga(1, 1, "10", 3, "20240701", "20240801", " ", " ", " ", 1, "*A");
    Riga(1, 1, "20", -15, "20240701", "20240801", " ", " ", " ", 1, "*B");
    Riga(1, 1, "30", 0, "20240701", "20240801", " ", " ", " ", 1, "*C");
    struct Caso { const char* data; const char* a; const char* b; const char* c; } casi[] = {
        {"01/07/2024", "10", "0", "30"}, {"02/07/2024", "0", "0", "30"}, {"04/07/2024", "10", "0", "30"},
        {"07/07/2024", "10", "0", "30"}, {"15/07/2024", "0", "20", "30"}, {"16/07/2024", "10", "0", "30"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(Giorno(c.data, "A"), Euro(c.a)) << c.data;
        EXPECT_EQ(Giorno(c.data, "B"), Euro(c.b)) << c.data;
        EXPECT_EQ(Giorno(c.data, "C"), Euro(c.c)) << c.data;
    }
}

TEST_F(Tariffe, OffersApplyOnlyToBoardOfThisHotel) {
    Voce(10, "ARR", "0");
    Voce(20, "SUP", "0");
    Voce(20, "ARR", "0", "", 0, 2);  // another hotel's item of the same code is board
    Riga(10, 1, "80", 1, "20240701", "20240708", "P15");
    Riga(20, 1, "10", 1, "20240701", "20240708", "P15");
    Offerta("P15", {{"DopoTotGiorni", 0}, {"PerNumeroGiorni", 7}, {"ScontoApplicato", 15.0}});
    EXPECT_EQ(Giorno("02/07/2024"), Euro("78"));  // 68.00 + 10.00
}

// Conditions and discount window of a line's offer, day by day.
TEST_F(Tariffe, OfferConditionsAndWindowOnLines) {
    Voce(10, "ARR", "0");
    struct Caso {
        const char* nome;
        std::initializer_list<std::pair<std::string, db::Value>> regole;
        const char *dal, *al;      // the line's period
        const char* data;
        const char* atteso;
    } casi[] = {
        {"sconto 33", {{"PerNumeroGiorni", 9}, {"ScontoApplicato", 33.0}}, "20240701", "20240708", "02/07/2024", "6.7"},
        {"oltre 100", {{"PerNumeroGiorni", 9}, {"ScontoApplicato", 120.0}}, "20240701", "20240708", "02/07/2024", "0"},
        // 06/07/2024 is a Saturday: stays starting then are excluded, every day of them.
        {"sabato", {{"PerNumeroGiorni", 9}, {"ScontoApplicato", 50.0}, {"AttivaGGSettimana", 1}, {"GGSettimana", "1111100"}},
         "20240706", "20240713", "08/07/2024", "10"},
        {"lunedi", {{"PerNumeroGiorni", 9}, {"ScontoApplicato", 50.0}, {"AttivaGGSettimana", 1}, {"GGSettimana", "1111100"}},
         "20240708", "20240715", "08/07/2024", "5"},
        {"esatto 7 su 6", {{"PerNumeroGiorni", 9}, {"ScontoApplicato", 50.0}, {"SoggiornoMinimo", 7}}, "20240701", "20240707", "01/07/2024", "10"},
        {"esatto 7 su 8", {{"PerNumeroGiorni", 9}, {"ScontoApplicato", 50.0}, {"SoggiornoMinimo", 7}}, "20240701", "20240709", "01/07/2024", "10"},
        {"almeno 7 su 8", {{"PerNumeroGiorni", 9}, {"ScontoApplicato", 50.0}, {"SoggiornoMinimo2", 7}}, "20240701", "20240709", "01/07/2024", "5"},
        {"almeno 7 su 6", {{"PerNumeroGiorni", 9}, {"ScontoApplicato", 50.0}, {"SoggiornoMinimo2", 7}}, "20240701", "20240707", "01/07/2024", "10"},
        {"giorno 5", {{"DopoTotGiorni", 6}, {"PerNumeroGiorni", 1}, {"ScontoApplicato", 50.0}}, "20240701", "20240801", "06/07/2024", "10"},
        {"giorno 6", {{"DopoTotGiorni", 6}, {"PerNumeroGiorni", 1}, {"ScontoApplicato", 50.0}}, "20240701", "20240801", "07/07/2024", "5"},
        {"giorno 7", {{"DopoTotGiorni", 6}, {"PerNumeroGiorni", 1}, {"ScontoApplicato", 50.0}}, "20240701", "20240801", "08/07/2024", "10"},
        {"13 senza ripetere", {{"DopoTotGiorni", 6}, {"PerNumeroGiorni", 1}, {"ScontoApplicato", 50.0}}, "20240701", "20240801", "14/07/2024", "10"},
        {"13 ripetuto", {{"DopoTotGiorni", 6}, {"PerNumeroGiorni", 1}, {"ScontoApplicato", 50.0}, {"Ripetere", 1}}, "20240701", "20240801", "14/07/2024", "5"},
        {"20 ripetuto", {{"DopoTotGiorni", 6}, {"PerNumeroGiorni", 1}, {"ScontoApplicato", 50.0}, {"Ripetere", 1}}, "20240701", "20240801", "21/07/2024", "5"},
        {"ciclo nullo", {{"ScontoApplicato", 50.0}, {"Ripetere", 1}}, "20240701", "20240801", "05/07/2024", "10"},
        {"listino offerta", {{"ApplTarif", "OFF"}, {"DopoTotGiorni", 3}, {"PerNumeroGiorni", 1}, {"ScontoApplicato", 50.0}}, "20240701", "20240801", "01/07/2024", "8"},
        {"listino scontato", {{"ApplTarif", "OFF"}, {"DopoTotGiorni", 3}, {"PerNumeroGiorni", 1}, {"ScontoApplicato", 50.0}}, "20240701", "20240801", "04/07/2024", "4"},
    };
    data.add("Tariffari.mdb", "Tariffari", {{"NumeroHotel", 1}, {"Sigla", "OFF"}, {"CodiceVoce", 10}, {"Importo", Euro("8")}});
    int i = 0;
    for (const Caso& c : casi) {
        const std::string n = std::to_string(++i), camera = "R" + n, offerta = "O" + n;
        Riga(10, 1, "10", 1, c.dal, c.al, offerta.c_str(), " ", " ", 1, ("*" + camera).c_str());
        Offerta(offerta.c_str(), c.regole);
        EXPECT_EQ(Giorno(c.data, camera), Euro(c.atteso)) << c.nome;
    }
}

// Without lines the room is priced from the arrangement's components.
TEST_F(Tariffe, ArrangementPathPricesComponentsWithTheCallsCodes) {
    Voce(10, "ARR", "40");
    Voce(11, "BAR", "5");
    data.add("Arrangiamenti.mdb", "Arrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "HB"}, {"CodiceVoce", 10}, {"Quantita", 2.0}});
    data.add("Arrangiamenti.mdb", "Arrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "HB"}, {"CodiceVoce", 11}, {"Quantita", 1.0}});
    data.add("Tariffari.mdb", "Tariffari", {{"NumeroHotel", 1}, {"Sigla", "BASE"}, {"CodiceVoce", 10}, {"Importo", Euro("50")}});
    data.add("RifOfferteS.mdb", "RifOfferteS", {{"NumeroHotel", 1}, {"Tipo", 2}, {"SiglaListino", "BASE"}, {"Sigla", "W"}});
    Offerta("W", {{"DopoTotGiorni", 6}, {"PerNumeroGiorni", 1}, {"ScontoApplicato", 50.0}});
    struct Caso { const char* data; const char* atteso; } casi[] = {
        {"01/07/2024", "105"}, {"06/07/2024", "105"}, {"07/07/2024", "55"}, {"08/07/2024", "55"}, {"09/07/2024", "105"},
    };
    for (const Caso& c : casi) {
        int16_t giorni = 0;
        Currency prezzoVoce = 99;
        EXPECT_EQ(CalcolaImportoGiorno(" ", "BASE", "HB", " ", 7, c.data, "01/07/2024", "20/07/2024", giorni, "DBL",
                                       prezzoVoce),
                  Euro(c.atteso))
            << c.data;
        EXPECT_EQ(giorni, 1);
        EXPECT_EQ(prezzoVoce, Euro("5"));  // the last component's list price
    }
    int16_t giorni = 1;
    Currency p = 0;
    EXPECT_EQ(CalcolaImportoGiorno(" ", " ", "NONE", " ", 7, "01/07/2024", "01/07/2024", "05/07/2024", giorni, "DBL", p),
              Euro("0"));
}

// A night whose price list is linked to an offer (W: half price every
// night): a board item picked another offer (P: 10 % off) takes that one,
// on a line as without lines; one at the standard rate (no offer, the
// standard entry, the offer flagged standard) takes the linked one. The
// linked offer becomes the sheet's only where the call's own is at the
// standard rate. Line and room without lines come to the same amount.
TEST_F(Tariffe, AnOfferPickedForTheBoardWinsOverTheOneLinkedToTheNightsList) {
    Voce(10, "ARR", "50");
    data.add("Arrangiamenti.mdb", "Arrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "HB"}, {"CodiceVoce", 10}, {"Quantita", 1.0}});
    data.add("Tariffari.mdb", "Tariffari", {{"NumeroHotel", 1}, {"Sigla", "BASE"}, {"CodiceVoce", 10}, {"Importo", Euro("80")}});
    data.add("RifOfferteS.mdb", "RifOfferteS", {{"NumeroHotel", 1}, {"Tipo", 2}, {"SiglaListino", "BASE"}, {"Sigla", "W"}});
    Offerta("W", {{"DopoTotGiorni", 0}, {"PerNumeroGiorni", 99}, {"ScontoApplicato", 50.0}});
    Offerta("P", {{"DopoTotGiorni", 0}, {"PerNumeroGiorni", 99}, {"ScontoApplicato", 10.0}});
    Offerta("STD", {{"DopoTotGiorni", 0}, {"PerNumeroGiorni", 99}, {"ScontoApplicato", 0.0}}, "20240601", "20240930", 1);
    const struct {
        const char* offerta;
        const char* atteso;
        const char* condivisa;  // G().OffertaArrangiamento after a room without lines is priced
    } casi[] = {{" ", "40", "W"}, {"<STAND", "40", "W"}, {"STD", "40", "W"}, {"P", "72", "P"}, {"p", "72", "p"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.offerta);
        int16_t giorni = 1;
        Currency prezzo = 0;
        core::G().OffertaArrangiamento = c.offerta;
        EXPECT_EQ(CalcolaImportoGiorno(" ", "BASE", "HB", c.offerta, 7, "02/07/2024", "01/07/2024", "04/07/2024", giorni,
                                       "101", prezzo),
                  Euro(c.atteso));
        EXPECT_EQ(core::G().OffertaArrangiamento, c.condivisa);

        charges::RigaDaPrezzare riga;
        riga.tariffario = "BASE";
        riga.voce = 10;
        riga.unitario = Euro("50");
        riga.dataInizio = "20240701";
        riga.dataFine = "20240704";
        riga.offerta = c.offerta;
        riga.arrivo = "20240701";
        riga.partenza = "20240704";
        EXPECT_EQ(charges::TotaleRiga(riga), Euro(c.atteso) * 3);
    }
}

TEST_F(Tariffe, StandardOfferCodeTakesTheFirstStandardOfferOfTheDate) {
    Voce(10, "ARR", "0");
    Riga(10, 1, "10", 1, "20240701", "20240708", "<STAND");
    EXPECT_EQ(Giorno("01/07/2024"), Euro("10"));
    Offerta("S1", {{"PerNumeroGiorni", 9}, {"ScontoApplicato", 10.0}}, "20240601", "20240930", 1);
    Offerta("S2", {{"PerNumeroGiorni", 9}, {"ScontoApplicato", 50.0}}, "20240601", "20240930", 1);
    EXPECT_EQ(Giorno("01/07/2024"), Euro("9"));
}

// Two offers price a line alike when they are the same or both at the
// standard rate, by the hotel's own flag: hotel 1 flags STD standard, hotel
// 2 has an STD that is a real offer.
TEST_F(Tariffe, OffersAtTheStandardRateAreAlikeByTheHotelsOwnFlag) {
    Offerta("STD", {}, "20000101", "20991231", 1);
    Offerta("EARLY", {{"ScontoApplicato", 15.0}});
    data.add("OfferteSpeciali.mdb", "OfferteSpeciali",
             {{"NumeroHotel", 2}, {"Sigla", "STD"}, {"Standard", 0}, {"DataInizio", "20000101"},
              {"DataFine", "20991231"}});
    struct Caso {
        int16_t hotel;
        const char *una, *altra;
        bool stessa;
    } casi[] = {
        {1, "STD", "", true},       {1, "", "STD   ", true},    {1, "<STAND", "STD", true},
        {1, "", " ", true},         {1, "EARLY", "", false},    {1, "STD", "EARLY", false},
        {1, "EARLY", "early", true}, {2, "STD", "", false},     {2, "", "STD", false},
        {2, "STD", "STD", true},    {2, "<STAND", "", true},    {2, "EARLY", "STD", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.hotel) + " '" + c.una + "' '" + c.altra + "'");
        EXPECT_EQ(charges::StessaOfferta(c.hotel, c.una, c.altra), c.stessa);
        EXPECT_EQ(charges::StessaOfferta(c.hotel, c.altra, c.una), c.stessa);
    }
}

TEST_F(Tariffe, StayTotalStepsByThePackageDays) {
    Voce(1, "", "0");
    Riga(1, 1, "10", 1, "20240101", "20241231");
    Riga(1, 1, "10", 1, "20240101", "20241231", " ", " ", " ", 1, "*2");
    data.add("Arrangiamento.mdb", "Arrangiamento",
             {{"NumeroHotel", 1}, {"CodiceCliente", 7}, {"NumeroCamera", "*2"}, {"VoceAddebito", 1}, {"Quantità", 1.0},
              {"ImportoUnitario", Euro("1")}, {"Pacchetto", 1}, {"DataInizio", "20240229"}, {"DataFine", "20240301"}});
    struct Caso { int16_t passo; const char *dal, *al, *camera, *atteso; } casi[] = {
        {1, "01/07/2024", "08/07/2024", "101", "70"}, {7, "01/07/2024", "08/07/2024", "101", "10"},
        {3, "01/07/2024", "08/07/2024", "101", "30"}, {0, "01/07/2024", "04/07/2024", "101", "30"},
        {-2, "01/07/2024", "04/07/2024", "101", "30"}, {1, "08/07/2024", "08/07/2024", "101", "0"},
        {1, "09/07/2024", "08/07/2024", "101", "0"},  {1, "27/02/2024", "02/03/2024", "2", "41"},
        // Dates that are none: no price, and no walk from year 0.
        {1, "", "08/07/2024", "101", "0"},            {1, "  /  /    ", "08/07/2024", "101", "0"},
        {1, "01/07/2024", "xx/07/2024", "101", "0"},  {1, "31/02/2024", "08/07/2024", "101", "0"},
    };
    for (const Caso& c : casi) {
        int16_t passo = c.passo;
        Currency p = 0;
        EXPECT_EQ(CalcolaTotaleSoggiorno(" ", " ", " ", " ", 7, c.dal, c.al, passo, c.camera, p), Euro(c.atteso))
            << c.passo << " " << c.dal;
    }
}

// A stored line's amount against the stay total of its room (arrival 01/07,
// departure 08/07) for the room's package days: the line counts the nights
// the stay total prices and no others, by its own interval as well.
TEST_F(Tariffe, ALinesAmountCountsTheNightsTheStayTotalPricesForThePackageDays) {
    Voce(1, "", "0");
    Voce(2, "", "0");
    data.add("VociFattura.mdb", "VociFattura",
             {{"NumeroHotel", 1}, {"Codice", 9}, {"Reparto", ""}, {"Importo", Euro("0")}, {"TipoVoce", "D"}});
    struct Caso {
        long voce, pacchetto;
        const char *dal, *al;
        int16_t passo;
        const char* atteso;
    } casi[] = {
        {1, 1, "20240701", "20240708", 1, "70"},  {1, 1, "20240701", "20240708", 2, "40"},
        {1, 1, "20240701", "20240708", 3, "30"},  {1, 1, "20240701", "20240708", 7, "10"},
        {1, 1, "20240701", "20240708", 0, "70"},  {1, 1, "20240701", "20240708", -15, "70"},
        {1, 2, "20240701", "20240708", 2, "40"},  {1, 3, "20240701", "20240708", 2, "20"},
        {1, 1, "20240702", "20240708", 2, "30"},  {1, 1, "20240702", "20240703", 2, "0"},
        {1, 1, "20240703", "20240704", 2, "10"},  {1, 2, "20240702", "20240708", 2, "0"},
        {9, 1, "20240701", "20240708", 3, "-30"},
    };
    for (const Caso& c : casi) {
        db::OpenDatabase("Arrangiamento.mdb").Execute("DELETE FROM Arrangiamento");
        Riga(c.voce, 1, "10", c.pacchetto, c.dal, c.al);
        charges::RigaDaPrezzare r;
        r.voce = c.voce;
        r.tipoVoce = c.voce == 9 ? "D" : "";
        r.unitario = Euro("10");
        r.pacchetto = c.pacchetto;
        r.dataInizio = c.dal;
        r.dataFine = c.al;
        r.arrivo = "20240701";
        r.passo = charges::PassoSoggiorno(c.passo);
        const Currency riga = charges::TotaleRiga(r);
        int16_t passo = c.passo;
        Currency p = 0;
        EXPECT_EQ(riga, Euro(c.atteso)) << c.voce << " " << c.pacchetto << " " << c.dal << " " << c.passo;
        EXPECT_EQ(riga, CalcolaTotaleSoggiorno(" ", " ", " ", " ", 7, "01/07/2024", "08/07/2024", passo, "101", p))
            << c.voce << " " << c.pacchetto << " " << c.dal << " " << c.passo;
    }
}

// New package days count again the room's stored lines, and only the room's:
// a line without a night keeps the amount it was given.
TEST_F(Tariffe, TheRoomsLinesAreCountedAgainForNewPackageDays) {
    Voce(1, "", "0");
    Riga(1, 2, "10", 1, "20240701", "20240708");
    Riga(1, 1, "5", 1, "20240703", "20240706");
    Riga(1, 1, "7", 1, "20240701", "20240701");
    Riga(1, 1, "10", 1, "20240701", "20240708", " ", " ", " ", 1, "*102");
    const auto importi = [&](const char* camera) {
        std::vector<Currency> out;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroCamera = ?", {camera}))
            out.push_back(r["ImportoTotale"].AsCurrency());
        return out;
    };
    charges::RicontaRigheCamera("*101", {"20240701", "", 3});
    EXPECT_EQ(importi("*101"), (std::vector<Currency>{Euro("60"), Euro("5"), Euro("7")}));
    EXPECT_EQ(importi("*102"), (std::vector<Currency>{Euro("10")}));
    int16_t passo = 3;
    Currency p = 0;
    EXPECT_EQ(CalcolaTotaleSoggiorno(" ", " ", " ", " ", 7, "01/07/2024", "08/07/2024", passo, "101", p), Euro("65"));
    charges::RicontaRigheCamera("*101", {"20240701", "", 1});
    EXPECT_EQ(importi("*101"), (std::vector<Currency>{Euro("140"), Euro("15"), Euro("7")}));
}

// A new stay: the lines moved with it (a plain sheet's line over the old
// stay takes the new one; a seasonal line's date that was the old stay's
// moves), then inside it (cut to it, gone when no night is left)
// and counted by it, so that they sum to the stay total; with the seasonal
// sheet the nights gained past either end of the old stay get a line of
// each run of one-night lines that reached that end, priced as a build
// prices its nights (the calendar's list of the night, else the line's own
// price). The old stay is 01/07 to 05/07.
TEST_F(Tariffe, ARoomsLinesFollowANewStayAndSumToItsTotal) {
    struct Caso {
        const char* stagionale;
        const char *dal, *al;
        std::vector<std::string> righe;  // voce:DataInizio-DataFine, in stored order
    };
    const Caso casi[] = {
        // The plain sheet's: a longer, shorter or moved stay takes along
        // the line over all of it; the lines over part of it keep their
        // nights, cut to the new stay, and go when none is left.
        {"N", "20240701", "20240707",
         {"1:20240701-20240707", "2:20240703-20240705", "1:20240701-20240702", "1:20240704-20240705"}},
        {"N", "20240701", "20240703", {"1:20240701-20240703", "1:20240701-20240702"}},
        {"N", "20240704", "20240708", {"1:20240704-20240708", "2:20240704-20240705", "1:20240704-20240705"}},
        // The seasonal sheet moves a date that was the stay's own; its
        // nights stay on their nights.
        {"S", "20240701", "20240703", {"1:20240701-20240703", "1:20240701-20240702"}},
        {"S", "20240701", "20240707",
         {"1:20240701-20240707", "2:20240703-20240707", "1:20240701-20240702", "1:20240704-20240705",
          "1:20240705-20240706", "1:20240706-20240707"}},
        {"S", "20240629", "20240705",
         {"1:20240629-20240705", "2:20240703-20240705", "1:20240701-20240702", "1:20240704-20240705",
          "1:20240629-20240630", "1:20240630-20240701"}},
        {"S", "20240706", "20240708",
         {"1:20240706-20240708", "2:20240706-20240708", "1:20240706-20240707", "1:20240707-20240708"}},
    };
    Voce(1, "ARR", "0");
    Voce(2, "", "0");
    data.add("Calendari.mdb", "Calendari",
             {{"NumeroHotel", 1}, {"Sigla", "CAL"}, {"Data", "20240706"}, {"SiglaTariffario", "ALTA"}});
    data.add("Tariffari.mdb", "Tariffari", {{"NumeroHotel", 1}, {"Sigla", "ALTA"}, {"CodiceVoce", 1}, {"Importo", Euro("30")}});
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.stagionale) + " " + c.dal + "-" + c.al);
        data.writeParametri({{12, c.stagionale}});
        db::OpenDatabase("Arrangiamento.mdb").Execute("DELETE FROM Arrangiamento", {});
        Riga(1, 1, "10", 1, "20240701", "20240705");              // over the whole stay
        Riga(2, 1, "5", 1, "20240703", "20240705");               // over its end
        Riga(1, 2, "20", 1, "20240701", "20240702", " ", "CAL");  // the first night of a run
        Riga(1, 2, "20", 1, "20240704", "20240705", " ", "CAL");  // its last night
        const charges::SoggiornoCamera prima{"20240701", "20240705", 1};
        charges::RicontaRigheCamera("*101", {c.dal, c.al, 1}, &prima);
        std::vector<std::string> righe;
        Currency somma;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroCamera = ?", {"*101"})) {
            righe.push_back(std::to_string(r["VoceAddebito"].AsLong()) + ":" + r["DataInizio"].AsString() + "-" +
                            r["DataFine"].AsString());
            somma += r["ImportoTotale"].AsCurrency();
        }
        EXPECT_EQ(righe, c.righe);
        int16_t passo = 1;
        Currency p = 0;
        EXPECT_EQ(somma, CalcolaTotaleSoggiorno(" ", " ", " ", " ", 7, core::DataVideo(c.dal), core::DataVideo(c.al),
                                                passo, "101", p));
    }
    // The night the calendar prices under its own list.
    EXPECT_EQ(data.rows("Arrangiamento.mdb", "Arrangiamento", "DataInizio = ? and DataFine = ?", {"20240706", "20240707"})
                  .at(0)["ImportoTotale"]
                  .AsCurrency(),
              Euro("60"));
}

TEST_F(Tariffe, StayTotalOnTheArrangementPathWritesBackOneDay) {
    Voce(10, "", "20");
    data.add("Arrangiamenti.mdb", "Arrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "BB"}, {"CodiceVoce", 10}, {"Quantita", 1.0}});
    int16_t passo = 0;
    Currency p = 0;
    EXPECT_EQ(CalcolaTotaleSoggiorno(" ", " ", "BB", " ", 7, "01/07/2024", "04/07/2024", passo, "DBL", p), Euro("60"));
    EXPECT_EQ(passo, 1);
}

TEST_F(Tariffe, BoardTotalPercentageCountsBoardLinesOnTheMainAccount) {
    Voce(10, "ARR", "0");
    Voce(11, "ARR", "0");
    Voce(20, "SUP", "0");
    Riga(10, 1, "100", 1, "20240701", "20240708");
    Riga(11, 1, "55.5", 1, "20240701", "20240708");
    Riga(20, 1, "30", 1, "20240701", "20240708");
    Riga(10, 1, "40", 1, "20240701", "20240708", " ", " ", " ", 2);
    Riga(10, 1, "200", 1, "20240701", "20240708", " ", " ", " ", 1, "*DOPPI");
    EXPECT_EQ(charges::SommaImportiArrangiamento(7, 10, "101", "DBL"), Euro("15.55"));
    EXPECT_EQ(charges::SommaImportiArrangiamento(7, 10, " ", "DOPPIA"), Euro("20"));
    EXPECT_EQ(charges::SommaImportiArrangiamento(8, 10, "101", "DBL"), Euro("0"));
}

TEST_F(Tariffe, DefaultArrangementOfTheRoomsType) {
    data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}});
    data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "102"}, {"TipoCamera", "SGL"}});
    data.add("Arrangiamenti.mdb", "ArrPerTipoCamera", {{"NumeroHotel", 1}, {"TipoCamera", "DBL"}, {"SiglaArr", "BB"}});
    EXPECT_EQ(charges::CercaArrangiamentoCamera("101"), "BB");
    EXPECT_EQ(charges::CercaArrangiamentoCamera("102"), " ");
    EXPECT_EQ(charges::CercaArrangiamentoCamera("999"), " ");
}

// The rebuild of a room's lines from the sheet's arrangement code.
class Ricostruzione : public Tariffe {
protected:
    void SetUp() override {
        Tariffe::SetUp();
        data.add("Arrangiamenti.mdb", "NomiArrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "HB"}});
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", 1}, {"Sigla", "HB"}, {"CodiceVoce", 10}, {"Quantita", 2.0}, {"Importo", Euro("15")}});
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", 1}, {"Sigla", "HB"}, {"CodiceVoce", 11}, {"Quantita", 1.0}, {"Importo", Euro("0")}});
        Voce(10, "ARR", "40", "Mezza pensione");
        Voce(11, "ARR", "0", "Bevande", 3);
        Voce(30, "SUP", "12", "Vista mare");
        data.add("SupplCamere.mdb", "SupplCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "101"}, {"Codice", 30}});
        data.add("SupplCamere.mdb", "SupplCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "55"}, {"Codice", 30}});
        data.add("SupplCamere.mdb", "SupplCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "55"}, {"Codice", 31}});
        dati = {" ", "base", "hb", "", "01/07/2024", "08/07/2024", "P7    Promo", "101", "DBL", "", 1};
    }
    std::vector<std::map<std::string, db::Value>> Righe(const char* camera = "*101") {
        return data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroCamera = ?", {camera});
    }
    charges::DatiArrangiamento dati;
};

TEST_F(Ricostruzione, PassesBuildTheRoomsLinesOnce) {
    core::G().CodiceDittaPreno = 55;
    EXPECT_EQ(charges::RicostruisciArrangiamento(dati), charges::EsitoArrangiamento::Ricostruite);
    auto righe = Righe();
    ASSERT_EQ(righe.size(), 4u);
    // Company supplements first (30 twice is one line), then the item 31 without a charge item.
    EXPECT_EQ(righe[0]["VoceAddebito"].AsLong(), 30);
    EXPECT_EQ(righe[0]["Descrizione"].AsString(), "Vista mare");
    EXPECT_EQ(righe[0]["ImportoUnitario"].AsCurrency(), Euro("12"));
    EXPECT_EQ(righe[0]["ImportoTotale"].AsCurrency(), Euro("84"));  // seven nights
    EXPECT_EQ(righe[0]["Pacchetto"].AsLong(), 1);
    EXPECT_EQ(righe[1]["VoceAddebito"].AsLong(), 31);
    EXPECT_EQ(righe[1]["ImportoUnitario"].AsCurrency(), Euro("0"));
    EXPECT_EQ(righe[2]["VoceAddebito"].AsLong(), 10);
    EXPECT_EQ(righe[2]["Quantità"].AsDouble(), 2.0);
    EXPECT_EQ(righe[2]["ImportoUnitario"].AsCurrency(), Euro("15"));
    EXPECT_EQ(righe[2]["ImportoTotale"].AsCurrency(), Euro("210"));  // quantity x unit price x seven nights
    EXPECT_EQ(righe[2]["Pacchetto"].AsLong(), 0);                   // empty interval box
    EXPECT_EQ(righe[3]["Pacchetto"].AsLong(), 3);                   // the item's own interval
    for (auto& r : righe) {
        EXPECT_EQ(r["Tariffario"].AsString(), "BASE");
        EXPECT_EQ(r["Calendario"].AsString(), " ");
        EXPECT_EQ(r["Arrangiamento"].AsString(), "HB");
        EXPECT_EQ(r["OffertaS"].AsString(), "P7");
        EXPECT_EQ(r["DataInizio"].AsString(), "20240701");
        EXPECT_EQ(r["DataFine"].AsString(), "20240708");
        EXPECT_EQ(r["NumeroConto"].AsLong(), 1);
        EXPECT_EQ(r["CodiceCliente"].AsLong(), 7);
    }
    // Again, with a price typed on the sheet and codes as the list click leaves them.
    {
        db::Database d = db::OpenDatabase("Arrangiamento.mdb");
        d.Execute("UPDATE Arrangiamento SET ImportoUnitario = 18 WHERE VoceAddebito = 10");
    }
    dati.tariffario = "BASE  ";
    charges::RicostruisciArrangiamento(dati);
    righe = Righe();
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[2]["ImportoUnitario"].AsCurrency(), Euro("18"));
}

TEST_F(Ricostruzione, RoomsKeepTheirOwnLinesAndAnEmptyCodeDeletesThemAll) {
    charges::RicostruisciArrangiamento(dati);
    dati.camera = "102";
    charges::RicostruisciArrangiamento(dati);
    EXPECT_EQ(Righe("*101").size(), 3u);  // room supplement + two items
    EXPECT_EQ(Righe("*102").size(), 2u);
    Riga(99, 1, "5", 1, "20240701", "20240708", " ", "X", "Y");  // typed by hand under other codes
    dati.camera = "101";
    dati.arrangiamento = "  ";
    EXPECT_EQ(charges::RicostruisciArrangiamento(dati), charges::EsitoArrangiamento::Cancellate);
    EXPECT_TRUE(Righe("*101").empty());
    EXPECT_EQ(Righe("*102").size(), 2u);
}

// A room without lines costs what the lines a build writes for it come to:
// its board's items and each supplement registered for the room or for its
// company once, whichever road prices it (the save without lines, or the
// lines the sheet builds). Per night 2 x 20,00 of board, 12,00 of the
// sea view registered for room 101 and for company 55.
TEST_F(Ricostruzione, ARoomWithoutLinesIsChargedTheSupplementsItsBuildWrites) {
    for (const auto& [voce, prezzo] : {std::pair{10, "20"}, {11, "0"}, {30, "12"}})
        data.add("Tariffari.mdb", "Tariffari",
                 {{"NumeroHotel", 1}, {"Sigla", "BASE"}, {"CodiceVoce", voce}, {"Importo", Euro(prezzo)}});
    for (const char* camera : {"101", "102"})
        data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 1}, {"NumeroCamera", camera}, {"TipoCamera", "DBL"}});
    struct Caso {
        int ditta;
        const char* camera;
        const char* atteso;
    };
    const Caso casi[] = {{0, "101", "364"}, {0, "102", "280"}, {55, "101", "364"}, {55, "102", "364"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string("company ") + std::to_string(c.ditta) + ", room " + c.camera);
        core::G().CodiceDittaPreno = c.ditta;
        db::OpenDatabase("Arrangiamento.mdb").Execute("DELETE FROM Arrangiamento");
        const auto soggiorno = [&] {
            int16_t giorni = 1;
            Currency prezzo;
            return CalcolaTotaleSoggiorno(" ", "BASE", "HB", " ", 7, "01/07/2024", "08/07/2024", giorni, c.camera, prezzo);
        };
        EXPECT_EQ(soggiorno(), Euro(c.atteso)) << "without lines";
        dati.camera = c.camera;
        charges::RicostruisciArrangiamento(dati);
        Currency righe;
        for (auto& r : Righe((std::string("*") + c.camera).c_str())) righe += r["ImportoTotale"].AsCurrency();
        EXPECT_EQ(righe, Euro(c.atteso)) << "the lines built";
        EXPECT_EQ(soggiorno(), Euro(c.atteso)) << "on the lines built";
    }
    // A line by type has no room, and no room's supplement.
    core::G().CodiceDittaPreno = 0;
    int16_t giorni = 1;
    Currency prezzo;
    EXPECT_EQ(CalcolaTotaleSoggiorno(" ", "BASE", "HB", " ", 7, "01/07/2024", "08/07/2024", giorni, "DBL", prezzo),
              Euro("280"));
}

TEST_F(Ricostruzione, UnknownCodeWritesNothing) {
    core::G().CodiceDittaPreno = 55;
    dati.arrangiamento = "ZZ";
    EXPECT_EQ(charges::RicostruisciArrangiamento(dati), charges::EsitoArrangiamento::CodiceSconosciuto);
    EXPECT_TRUE(Righe().empty());
}

TEST_F(Ricostruzione, PersonalCompositionOfASavedBooking) {
    core::G().CodiceAssistenza = "AM";
    dati.pacchetto = "4";
    // No personal row: the room's supplement, as on every build, then the
    // arrangement's items at interval 1.
    charges::RicostruisciArrangiamento(dati);
    auto righe = Righe();
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0]["VoceAddebito"].AsLong(), 30);
    EXPECT_EQ(righe[1]["Pacchetto"].AsLong(), 1);
    EXPECT_EQ(righe[2]["Pacchetto"].AsLong(), 1);

    data.add("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"Sigla", "HB"}, {"CodiceVoce", 40}, {"Quantita", 3.0}});
    data.add("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"Sigla", "FB"}, {"CodiceVoce", 41}, {"Quantita", 0.0}});
    dati.camera = "102";
    charges::RicostruisciArrangiamento(dati);
    righe = Righe("*102");
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0]["VoceAddebito"].AsLong(), 40);
    EXPECT_EQ(righe[0]["Quantità"].AsDouble(), 3.0);
    EXPECT_EQ(righe[0]["ImportoUnitario"].AsCurrency(), Euro("0"));
    EXPECT_EQ(righe[1]["Quantità"].AsDouble(), 1.0);
    EXPECT_EQ(righe[1]["Arrangiamento"].AsString(), "HB");

    // Not yet saved: the standard composition, room supplements included.
    core::G().NumeroPrenotazione = -3;
    dati.camera = "101";
    charges::RicostruisciArrangiamento(dati);
    EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento", "CodiceCliente = -3"), 3);
}

}  // namespace

// A stay's total against its nights priced one call each, over a calendar
// with a night twice (the first stored prices it), a night whose list is
// Null, a row with no date, a list code stored in lower case with a blank,
// linked offers with windows (two standard ones in force on one night),
// charge lines on some nights of the key and one with no end: the stay
// reads them once and must pick for each night what that night's own
// reads find.
TEST_F(Tariffe, AStayTotalIsItsNightsPricedOneByOne) {
    Voce(10, "ARR", "50");
    Voce(11, "", "8");
    Voce(12, "ARR", "30");
    for (const auto& [voce, quantita] : {std::pair{10, 2.0}, {12, 1.0}})
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", 1}, {"Sigla", "HB"}, {"CodiceVoce", voce}, {"Quantita", quantita}});
    const auto giorno = [&](db::Value data, db::Value listino) {
        this->data.add("Calendari.mdb", "Calendari",
                       {{"NumeroHotel", 1}, {"Sigla", "EST"}, {"Data", data}, {"SiglaTariffario", listino}});
    };
    giorno("20240701", "ALTA");
    giorno("20240702", "ALTA");
    giorno("20240702", "BASSA");
    giorno("20240703", db::Value());
    giorno(db::Value(), "BASSA");
    giorno("20240704", "BASSA");
    giorno("20240705", "alta ");
    giorno("20240707", "BASSA");
    for (const auto& [listino, voce, importo] : {std::tuple{"ALTA", 10, "80"}, {"ALTA", 12, "40"}, {"ALTA", 11, "9"},
                                                 {"BASSA", 10, "60"}, {"BASSA", 12, "35"}})
        data.add("Tariffari.mdb", "Tariffari",
                 {{"NumeroHotel", 1}, {"Sigla", listino}, {"CodiceVoce", voce}, {"Importo", Euro(importo)}});
    data.add("RifOfferteS.mdb", "RifOfferteS", {{"NumeroHotel", 1}, {"Tipo", 2}, {"SiglaListino", "ALTA"}, {"Sigla", "P10"}});
    data.add("RifOfferteS.mdb", "RifOfferteS", {{"NumeroHotel", 1}, {"Tipo", 2}, {"SiglaListino", "BASSA"}, {"Sigla", "<STAND"}});
    Offerta("P10", {{"PerNumeroGiorni", 30}, {"ScontoApplicato", 10.0}}, "20240703", "20240706");
    Offerta("S2", {{"PerNumeroGiorni", 30}, {"ScontoApplicato", 50.0}}, "20240702", "20240710", 1);
    Offerta("S1", {{"PerNumeroGiorni", 30}, {"ScontoApplicato", 20.0}}, "20240701", "20240702", 1);
    Riga(11, 1, "8", 1, "20240703", "20240705", " ", "EST", "BASE");
    Riga(12, 1, "30", 1, "20240707", "20240709", "P10", "EST", "BASE");
    Riga(10, 1, "50", 1, "20240701", "20240709", " ", "EST", "BASE");
    db::OpenDatabase("Arrangiamento.mdb")
        .Execute("UPDATE Arrangiamento SET DataFine = NULL WHERE VoceAddebito = ?", {10});

    struct Caso {
        const char *camera, *dal, *al, *calendario, *listino, *offerta;
        int16_t passo;
    } casi[] = {
        {"101", "30/06/2024", "10/07/2024", "EST", "BASE", " ", 1},
        {"101", "30/06/2024", "10/07/2024", "EST", "BASE", " ", 2},
        {"102", "30/06/2024", "09/07/2024", "EST", "BASSA", " ", 1},
        {"102", "30/06/2024", "09/07/2024", "EST", "BASSA", "P10", 3},
        {"DBL", "02/07/2024", "03/07/2024", "EST", " ", " ", 1},
        {"101", "02/07/2024", "06/07/2024", " ", "ALTA", "<STAND", 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.camera) + " " + c.dal + "-" + c.al + " " + c.calendario + " " + c.offerta);
        Currency notti = 0, voceNotti = 0;
        int16_t passoNotti = c.passo;
        core::G().OffertaArrangiamento = "";
        for (std::string d = c.dal; core::DataArchivio(d) < core::DataArchivio(c.al);
             d = core::SommaGiorni(d, std::max<int16_t>(passoNotti, 1)))
            notti += CalcolaImportoGiorno(c.calendario, c.listino, "HB", c.offerta, 7, d, c.dal, c.al, passoNotti,
                                          c.camera, voceNotti);
        const std::string offertaNotti = core::G().OffertaArrangiamento;
        core::G().OffertaArrangiamento = "";
        Currency voce = 0;
        int16_t passo = c.passo;
        EXPECT_EQ(CalcolaTotaleSoggiorno(c.calendario, c.listino, "HB", c.offerta, 7, c.dal, c.al, passo, c.camera, voce),
                  notti);
        EXPECT_GT(notti, Currency{});
        EXPECT_EQ(voce, voceNotti);
        EXPECT_EQ(passo, passoNotti);
        EXPECT_EQ(core::G().OffertaArrangiamento, offertaNotti);
    }
}

// A stay of no nights, or one whose dates are blank, broken or the wrong
// way round, is worth nothing, over tables that would price any night of
// it; on the server it costs no round trip.
TEST_F(Tariffe, AStayOfNoNightsOrBrokenDatesIsWorthNothingAndReadsNothing) {
    Voce(10, "ARR", "50");
    data.add("Arrangiamenti.mdb", "Arrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "HB"}, {"CodiceVoce", 10}, {"Quantita", 2.0}});
    data.add("Calendari.mdb", "Calendari", {{"NumeroHotel", 1}, {"Sigla", "EST"}, {"Data", "20240701"}, {"SiglaTariffario", "ALTA"}});
    data.add("Tariffari.mdb", "Tariffari", {{"NumeroHotel", 1}, {"Sigla", "ALTA"}, {"CodiceVoce", 10}, {"Importo", Euro("80")}});
    Riga(10, 1, "50", 1, "20240701", "20240702");
    struct Caso {
        const char *dal, *al;
    } casi[] = {
        {"01/07/2024", "01/07/2024"}, {"02/07/2024", "01/07/2024"}, {"", "02/07/2024"}, {"01/07/2024", ""},
        {"31/02/2024", "02/07/2024"}, {"01/07/2024", "32/07/2024"}, {"01/13/2024", "02/07/2024"}, {"  /  /    ", "02/07/2024"},
    };
    int16_t passo = 1;
    Currency voce = 0;
    const db::pg::Traffico vero = db::pg::TrafficoServer();
    ASSERT_GT(CalcolaTotaleSoggiorno("EST", " ", "HB", " ", 7, "01/07/2024", "02/07/2024", passo, "101", voce),
              Currency{});
    // The count sees a night's reads.
    if (!TestServerBackend().empty()) {
        EXPECT_GT((db::pg::TrafficoServer() - vero).viaggi, 0);
    }
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.dal) + "-" + c.al);
        for (const char* camera : {"101", "DBL"}) {
            passo = 1;
            voce = 0;
            const db::pg::Traffico prima = db::pg::TrafficoServer();
            EXPECT_EQ(CalcolaTotaleSoggiorno("EST", " ", "HB", " ", 7, c.dal, c.al, passo, camera, voce), Currency{})
                << camera;
            EXPECT_EQ((db::pg::TrafficoServer() - prima).viaggi, 0) << camera;
        }
    }
}
