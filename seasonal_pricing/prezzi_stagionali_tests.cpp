// The price of an item on a day under a calendar's price lists, and the
// add-or-update of one charge line of a build.
#include "seasonal_pricing/prezzi_stagionali.h"

#include <gtest/gtest.h>

#include <string>

#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"

using core::G;
using seasonal_pricing::CalcolaPrezzoStag;
using seasonal_pricing::ChiaveRiga;
using seasonal_pricing::RigaArrangiamento;
using seasonal_pricing::ScelteRiga;
using seasonal_pricing::ScriviRigaArrangiamento;
using seasonal_pricing::SiglaTariff;
using text::Currency;

namespace {

class PrezziStagionali : public ::testing::Test {
protected:
    PrezziStagionali() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        G().NumeroHotel = 1;
        G().NumeroPrenotazione = 40;
    }
    ~PrezziStagionali() override { core::ResetGlobals(); }
    void Giorno(int hotel, const char* calendario, const char* data, const char* listino) {
        data_.add("Calendari.mdb", "Calendari",
                  {{"NumeroHotel", hotel}, {"Sigla", calendario}, {"Data", data}, {"SiglaTariffario", listino}});
    }
    void Prezzo(int hotel, const char* listino, int voce, double importo) {
        data_.add("Tariffari.mdb", "Tariffari",
                  {{"NumeroHotel", hotel}, {"Sigla", listino}, {"CodiceVoce", voce}, {"Importo", importo}});
    }
    TestDataFolder data_;
};

TEST_F(PrezziStagionali, TheDaysPriceListAndPrice) {
    Giorno(1, "EST", "20240801", "ALTA");
    Giorno(1, "EST", "20240802", " ");   // a day without a list
    Giorno(2, "EST", "20240803", "ALTA");  // another hotel's calendar
    Prezzo(1, "BASE", 1, 50);
    Prezzo(1, "ALTA", 1, 80);
    Prezzo(1, "SCONT", 1, -5);  // a stored price comes back whatever its sign
    Prezzo(2, "BASE", 2, 99);

    struct Caso {
        const char* caso;
        const char* data;  // YYYYMMDD
        const char* calendario;
        const char* listino;
        int voce;
        double atteso;  // the default is 12,5
    } casi[] = {
        {"blank calendar: the given list", "20240801", " ", "BASE", 1, 50},
        {"empty calendar: the given list", "20240801", "", "BASE", 1, 50},
        {"the calendar's list of the day", "20240801", "EST", "BASE", 1, 80},
        {"a day the calendar lacks: the given list", "20240805", "EST", "BASE", 1, 50},
        {"a day with a blank list prices nothing", "20240802", "EST", "BASE", 1, 12.5},
        {"an item the list lacks: the default", "20240801", " ", "BASE", 3, 12.5},
        {"another hotel's calendar day is not used", "20240803", "EST", "BASE", 1, 50},
        {"another hotel's price is not used", "20240801", " ", "BASE", 2, 12.5},
        {"a negative price as stored", "20240801", " ", "SCONT", 1, -5},
        {"lists compare without case or trailing blanks", "20240801", " ", "base  ", 1, 50},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(CalcolaPrezzoStag(c.data, c.calendario, c.listino, static_cast<int16_t>(c.voce), Currency::FromDouble(12.5)),
                  Currency::FromDouble(c.atteso));
    }
    EXPECT_EQ(SiglaTariff("EST", "01/08/2024", "BASE"), "ALTA");
    EXPECT_EQ(SiglaTariff("EST", "20240801", "BASE"), "BASE");  // not DD/MM/YYYY: no day matches
    EXPECT_EQ(SiglaTariff("EST", "05/08/2024", "BASE"), "BASE");
}

// A calendar day without its list, or a list price without an amount, is a
// fault of the archive: no price is made up from it.
TEST_F(PrezziStagionali, AnArchiveRowWithoutItsValueIsAFailure) {
    Giorno(1, "EST", "20240801", "ALTA");
    db::OpenDatabase("Calendari.mdb").Execute("UPDATE Calendari SET SiglaTariffario = Null");
    EXPECT_THROW(SiglaTariff("EST", "01/08/2024", "BASE"), db::Error);
    Prezzo(1, "BASE", 1, 50);
    db::OpenDatabase("Tariffari.mdb").Execute("UPDATE Tariffari SET Importo = Null");
    EXPECT_THROW(CalcolaPrezzoStag("20240801", " ", "BASE", 1, Currency{}), db::Error);
}

class ScritturaRiga : public PrezziStagionali {
protected:
    void Voce(int codice, const char* descrizione, double importo, const db::Value& pacchetto = nullptr) {
        data_.add("VociFattura.mdb", "VociFattura",
                  {{"NumeroHotel", 1}, {"Codice", codice}, {"Descrizione", descrizione}, {"Importo", importo},
                   {"Pacchetto", pacchetto}});
    }
    RigaArrangiamento Riga(long long voce, const char* camera = "*101") {
        return RigaArrangiamento{"", "", "mp", std::nullopt, voce, "20240801", "20240804", camera, "EARLY"};
    }
    void Scrivi(const RigaArrangiamento& r, const ScelteRiga& s) {
        db::Database arr = db::OpenDatabase("Arrangiamento.mdb"), voci = db::OpenDatabase("VociFattura.mdb");
        ScriviRigaArrangiamento(arr, voci, r, s);
    }
    std::vector<std::map<std::string, db::Value>> Righe() {
        return data_.rows("Arrangiamento.mdb", "Arrangiamento", "CodiceCliente = 40");
    }
};

TEST_F(ScritturaRiga, ANewLineStartsFromTheCallersValuesAndTheItem) {
    Voce(7, "Garage", 10, 0);
    Voce(8, "Culla", 15, 3);
    ScelteRiga supplemento;
    supplemento.prezzoDaVoce = true;
    Scrivi(Riga(7), supplemento);
    ScelteRiga componente;
    componente.chiave = ChiaveRiga::Giorno;
    componente.quantita = 2;
    componente.unitario = componente.totale = 10;
    componente.pacchettoDaVoce = true;
    componente.riserva = Currency{10};
    Scrivi(Riga(8), componente);
    Scrivi(Riga(9), supplemento);  // not a charge item
    ScelteRiga zero;
    zero.quantita = -1;
    zero.conto = 0;
    zero.unitario = zero.totale = -3;
    zero.riserva = Currency{};
    Scrivi(Riga(10), zero);

    const auto r = Righe();
    ASSERT_EQ(r.size(), 4u);
    const struct {
        long voce;
        const char* descrizione;
        double quantita, unitario, totale;
        long conto, pacchetto;
    } attese[] = {
        {7, "Garage", 1, 10, 10, 1, 1},       // the item's price fills both
        {8, "Culla", 2, 10, 10, 1, 3},        // total not derived; package days from the item
        {9, "", 1, 0, 0, 1, 1},               // no item: no description, no price
        {10, "", 1, 0, 0, 1, 1},              // repaired quantity and account; a 0 fallback clears a negative price
    };
    for (size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(attese[i].voce);
        EXPECT_EQ(r[i].at("VoceAddebito").AsLong(), attese[i].voce);
        EXPECT_EQ(r[i].at("Descrizione").AsString(), attese[i].descrizione);
        EXPECT_EQ(r[i].at("Quantità").AsDouble(), attese[i].quantita);
        EXPECT_EQ(r[i].at("ImportoUnitario").AsCurrency(), Currency::FromDouble(attese[i].unitario));
        EXPECT_EQ(r[i].at("ImportoTotale").AsCurrency(), Currency::FromDouble(attese[i].totale));
        EXPECT_EQ(r[i].at("NumeroConto").AsLong(), attese[i].conto);
        EXPECT_EQ(r[i].at("Pacchetto").AsLong(), attese[i].pacchetto);
        EXPECT_EQ(r[i].at("Arrangiamento").AsString(), "MP");
        EXPECT_EQ(r[i].at("Calendario").AsString(), " ");
        EXPECT_EQ(r[i].at("NumeroCamera").AsString(), "*101");
        EXPECT_EQ(r[i].at("DataInizio").AsString(), "20240801");
        EXPECT_EQ(r[i].at("DataFine").AsString(), "20240804");
        EXPECT_EQ(r[i].at("OffertaS").AsString(), "EARLY");
    }
}

// A build run again finds its lines (blank codes included) and keeps what
// they hold; only the identity, the description and the package days the
// caller takes from the item change. Another room's line of the same item
// is never taken over, nor the room's own line on another of its stays.
TEST_F(ScritturaRiga, ARerunUpdatesTheRoomsOwnLineAndKeepsItsValues) {
    Voce(8, "Culla", 15, nullptr);
    ScelteRiga s;
    s.quantita = 2;
    s.unitario = s.totale = 10;
    s.pacchettoDaVoce = true;
    Scrivi(Riga(8, "*102"), s);  // another room of the booking
    Scrivi(Riga(8), s);
    db::OpenDatabase("Arrangiamento.mdb")
        .Execute("UPDATE Arrangiamento SET Quantità = 3, ImportoUnitario = 12, ImportoTotale = 36, NumeroConto = 2, "
                 "OffertaS = 'OLD', Pacchetto = 5 WHERE NumeroCamera = '*101'");
    db::OpenDatabase("VociFattura.mdb").Execute("UPDATE VociFattura SET Descrizione = 'Culla nuova', Pacchetto = 0");
    // The stay grown at its arrival: the line has nights in it.
    RigaArrangiamento r = Riga(8);
    r.dataInizio = "20240731";
    r.offerta = "NEW";
    Scrivi(r, s);

    auto righe = Righe();
    ASSERT_EQ(righe.size(), 2u);
    const auto& mia = righe[1];
    EXPECT_EQ(righe[0].at("NumeroCamera").AsString(), "*102");
    EXPECT_EQ(righe[0].at("Descrizione").AsString(), "Culla");
    EXPECT_EQ(mia.at("Quantità").AsDouble(), 3);
    EXPECT_EQ(mia.at("ImportoTotale").AsCurrency(), Currency{36});
    EXPECT_EQ(mia.at("NumeroConto").AsLong(), 2);
    EXPECT_EQ(mia.at("DataInizio").AsString(), "20240801");
    EXPECT_EQ(mia.at("OffertaS").AsString(), "OLD");
    EXPECT_EQ(mia.at("Descrizione").AsString(), "Culla nuova");
    EXPECT_EQ(mia.at("Pacchetto").AsLong(), 1);  // an item package of 0 is every day

    // The room again on later nights of the booking: a line of its own.
    RigaArrangiamento altro = Riga(8);
    altro.dataInizio = "20240810";
    altro.dataFine = "20240812";
    Scrivi(altro, s);
    righe = Righe();
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[1].at("DataInizio").AsString(), "20240801");
    EXPECT_EQ(righe[1].at("Quantità").AsDouble(), 3);
    EXPECT_EQ(righe[2].at("NumeroCamera").AsString(), "*101");
    EXPECT_EQ(righe[2].at("DataInizio").AsString(), "20240810");
    EXPECT_EQ(righe[2].at("DataFine").AsString(), "20240812");
    EXPECT_EQ(righe[2].at("Quantità").AsDouble(), 2);
}

// A night's line is its own: the same item on another night, or on the same
// night under another price list, is another line.
TEST_F(ScritturaRiga, ANightsLineIsFoundByItsDayAndItsNightsList) {
    ScelteRiga notte;
    notte.chiave = ChiaveRiga::Giorno;
    notte.ordineDataVoce = true;
    for (const char* giorno : {"20240801", "20240802", "20240801"}) {
        RigaArrangiamento r = Riga(1);
        r.tariffario = "BASE";
        r.tariffarioGiorno = std::string(giorno) == "20240802" ? "ALTA" : "BASE";
        r.dataInizio = giorno;
        Scrivi(r, notte);
    }
    RigaArrangiamento r = Riga(1);
    r.tariffario = "BASE";
    r.tariffarioGiorno = "ALTA";
    Scrivi(r, notte);  // the first night under the other list
    const auto righe = Righe();
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].at("Tariffario").AsString(), "BASE");
    EXPECT_EQ(righe[1].at("Tariffario").AsString(), "ALTA");
    EXPECT_EQ(righe[2].at("DataInizio").AsString(), "20240801");
    EXPECT_EQ(righe[2].at("Tariffario").AsString(), "ALTA");
}

TEST_F(ScritturaRiga, AnItemCodeBeyondSixteenBitsIsRefused) {
    EXPECT_THROW(Scrivi(Riga(70000), ScelteRiga{}), db::Error);
    EXPECT_TRUE(Righe().empty());
}

}  // namespace
