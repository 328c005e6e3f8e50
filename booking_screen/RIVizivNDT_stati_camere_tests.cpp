// Which bookings hold their rooms, on every road that asks: a booking of
// each status stored on room 101 for 1-3 June (price 180,00 and its two
// deposit instalments), then another booking typed on that room and those
// nights, a line by type given its rooms by the automatic assignment, the
// booking itself confirmed, and the same over a booking stored on its room
// meanwhile (an overbooking left by an earlier program). Each road is
// checked by its boxes, the rows stored and the counters and board of the
// night of 1 June, counted here from the booking rows.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "booking_records/CosaCercare.h"
#include "booking_screen/registra_test_fixture.h"
#include "deposits/caparre.h"
#include "occupancy/occupancy.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"

namespace booking_screen::test {
namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("*/RegistrazioneStati.*");

using forms::vbOK;
using forms::vbYes;

// A status as the status box offers it, and whether a booking of it holds
// its rooms: kept here apart from the program, on purpose.
struct StatoCaso {
    const char* lettera;
    int indice;  // in the status box
    bool tiene;
};
const StatoCaso Stati[] = {{"C", 0, true},  {"O", 1, true},  {"T", 2, true},  {"D", 3, true},
                           {"W", 4, false}, {"I", 5, false}, {"A", 6, false}, {"P", 7, false}};
bool Tiene(const std::string& stato) {
    for (const StatoCaso& s : Stati)
        if (stato == s.lettera) return s.tiene;
    return stato == "R";  // an allotment block
}

enum class Strada { Digitata, Automatica, Confermata, Sovrapposta };
const char* Nome(Strada s) {
    switch (s) {
        case Strada::Digitata: return "AnotherBookingTyped";
        case Strada::Automatica: return "ByTypeAssigned";
        case Strada::Confermata: return "ThenConfirmed";
        default: return "ConfirmedOverAnOverbooking";
    }
}

class RegistrazioneStati : public Registrazione, public ::testing::WithParamInterface<std::tuple<StatoCaso, Strada>> {
protected:
    RegistrazioneStati() {
        core::G().DataOggi = "20240520";  // the screen started before the fixture pinned the day
        for (const char* n : {"101", "102"})
            data.add("NumeriCamere.mdb", "NumeriCamere",
                     {{"NumeroHotel", 1}, {"NumeroCamera", n}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
        // 30 % at once, the rest 30 days before the arrival.
        data.add("ScadCaparre.mdb", "ScadCaparre",
                 {{"NumeroHotel", 1}, {"Sigla", "30A"}, {"NScadenze", 2}, {"Tipo", ",R0,A-30,"}, {"Valore", ",30%,70%,"}});
    }

    // Booking n stored with status `stato` on room 101 for 1-3 June, its
    // deposits scheduled and its rooms posted, as its save left them.
    void Memorizzata(int32_t n, const std::string& stato, const std::string& nome) {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"TipoPrenotazione", stato}, {"NomeCliente", nome},
                  {"NumeroPersone", 2}, {"Prezzo", 180}, {"CodScaCap", "30A"}, {"DataRegistrazione", "20240510"},
                  {"DataModifica", "20240510"}, {"CodiceDitta", 0}, {"CodiceAgenzia", 0}, {"CodiceAllotment", 0},
                  {"Operatore", " "}});
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"},
                  {"QuantitàCamere", 1}, {"DataArrivo", "20240601"}, {"DataPartenza", "20240603"},
                  {"TipoPrenotazione", stato}, {"NumeroPersone", 2}, {"Trattamento", "BB"}, {"Prezzo", 90},
                  {"Totale", 180}, {"GiorniTariffa", 1}});
        deposits::RegistraCaparra(1, n, text::Currency(180));
        occupancy::AggiornaDisponibilita("P", n, 1);
    }

    // A new card for VERDI, two persons, and one DBL line for 1-3 June on
    // `camera` ("" by type) confirmed.
    void NuovaRiga(const std::string& camera) { Registrazione::NuovaRiga(camera, "01/06/2024", "03/06/2024"); }

    // "&Trova" by number among every status, and the booking picked.
    void Trova(int32_t n) {
        ui.expectDialog("CosaCercare", [n](forms::Form& f) {
            auto& d = static_cast<booking_records::CosaCercare&>(f);
            d.Text1(3).type(std::to_string(n));
            d.Combo1->select(8);  // "Tutte"
            d.Tasto(0).click();
        });
        screen.Tasto(3).click();
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(screen.List1(0).ListCount(), 1);
        screen.List1(0).select(0);
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(core::G().NumeroPrenotazione, n);
    }

    // Every stored row of booking n: header, rooms, deposits.
    std::vector<std::map<std::string, db::Value>> Righe(int32_t n) {
        std::vector<std::map<std::string, db::Value>> out;
        for (const auto& [file, tabella] : {std::pair{"Scheda_Prenotazione.mdb", "Scheda_Prenotazione"},
                                            std::pair{"Camere_Prenotazione.mdb", "Camere_Prenotazione"},
                                            std::pair{"Caparre_Prenotazione.mdb", "Caparre_Prenotazione"}})
            for (auto& r : data.rows(file, tabella, "NumeroHotel = 1 and NumeroPrenotazione = ?", {n})) out.push_back(r);
        return out;
    }
    std::vector<std::string> Stanze(int32_t n) {
        std::vector<std::string> out;
        for (auto& r : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = 1 and NumeroPrenotazione = ?", {n}))
            out.push_back(text::Trim(r["NumeroCamera"].AsString()) + " " + r["DataArrivo"].AsString() + "-" +
                          r["DataPartenza"].AsString() + " " + text::Trim(r["TipoPrenotazione"].AsString()));
        return out;
    }
    std::vector<text::Currency> Caparre(int32_t n) {
        std::vector<text::Currency> out;
        for (auto& r : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                                 "NumeroHotel = 1 and NumeroPrenotazione = ?", {n}))
            out.push_back(r["Importo"].AsCurrency());
        return out;
    }
    std::string Stato(int32_t n) {
        auto t = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = ?", {n});
        return t.empty() ? "" : text::Trim(t[0]["TipoPrenotazione"].AsString());
    }
    // What the card shows: fields, room list, status.
    std::vector<std::string> Scheda() {
        std::vector<std::string> v;
        for (int i = 0; i <= 43; ++i)
            if (screen.Text1.Exists(i)) v.push_back(std::to_string(i) + ": " + screen.Text1(i).Text());
        for (int i = 0; i < screen.List1(2).ListCount(); ++i) v.push_back(screen.List1(2).List(i));
        v.push_back(screen.Combo1->Text());
        return v;
    }

    // The counters and the board of the night of 1 June as the stored rows
    // give them: the rows of a status that holds its rooms take a room off
    // the free ones and count as confirmed or optioned; the board shows one
    // of the bookings holding room 101.
    void ContatoriComeLeRighe() {
        long libere = 10, confermate = 0, opzionate = 0;
        std::set<std::string> sul101;
        for (auto& r : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = 1 and DataArrivo <= '20240601' and DataPartenza > '20240601' and "
                                 "NumeroPersone > 0")) {
            const std::string stato = text::Trim(r["TipoPrenotazione"].AsString());
            if (!Tiene(stato)) continue;
            const long q = static_cast<long>(r["QuantitàCamere"].AsLong());
            libere -= q;
            if (stato == "C" || stato == "D") confermate += q;
            if (stato == "O" || stato == "T") opzionate += q;
            if (text::Trim(r["NumeroCamera"].AsString()) == "101")
                sul101.insert(std::to_string(r["NumeroPrenotazione"].AsLong()));
        }
        const auto contatore = [&](const char* campo) -> long {
            auto righe = data.rows("Disponibilita.mdb", "DisponibilitàTipi", "NumeroHotel = 1 and AMT = ?",
                                   {occupancy::ChiaveMese(2024, 6, "DBL")});
            return righe.empty() ? (std::string(campo) == "Libere" ? 10 : 0)
                                 : occupancy::LeggiContatore(occupancy::LeggiGiorno(righe[0][campo].AsString(), 5, 1));
        };
        EXPECT_EQ(contatore("Libere"), libere);
        EXPECT_EQ(contatore("Confermate"), confermate);
        EXPECT_EQ(contatore("Opzionate"), opzionate);
        const std::string tabellone = Tabellone("101", 1);
        if (sul101.empty())
            EXPECT_EQ(tabellone, "");
        else
            EXPECT_TRUE(sul101.contains(tabellone)) << tabellone;
    }
};

TEST_P(RegistrazioneStati, ABookingHoldsItsRoomOnEveryRoadByItsStatus) {
    const auto& [s, strada] = GetParam();
    Memorizzata(30, s.lettera, "CARUSO SILVIA");
    const auto prima = Righe(30);
    ASSERT_EQ(Caparre(30).size(), 2u);
    ContatoriComeLeRighe();

    const std::string presa = "La camera non è disponibile!\r\nTrovata Prenotazione n. 30";
    if (strada == Strada::Digitata || strada == Strada::Confermata) {
        // Another booking typed on the room and its nights.
        if (s.tiene) ui.expectMsgBox(presa, "Disponibilità", vbOK, forms::vbExclamation);
        NuovaRiga("101");
        if (s.tiene) {
            EXPECT_EQ(screen.List1(2).ListCount(), 0);
        } else {
            ASSERT_EQ(screen.List1(2).ListCount(), 1);
            Registra("42");
        }
        EXPECT_EQ(Stanze(42), s.tiene ? std::vector<std::string>{}
                                      : std::vector<std::string>{"101 20240601-20240603 C"});
    }
    if (strada == Strada::Automatica) {
        NuovaRiga("");
        ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", forms::vbNo, forms::vbQuestion);
        screen.List1(2).select(0);
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(screen.List1(2).ListCount(), 1);
        EXPECT_EQ(RigaCameraPreno::Parse(screen.List1(2).List(0)).NumeroCamera, s.tiene ? "102" : "101");
        Registra("42");
        EXPECT_EQ(Stanze(42), std::vector<std::string>{std::string(s.tiene ? "102" : "101") + " 20240601-20240603 C"});
    }
    if (strada == Strada::Sovrapposta) Memorizzata(43, "C", "RUSSO LUCA");

    if (strada == Strada::Confermata || strada == Strada::Sovrapposta) {
        // The booking itself confirmed: it keeps its room, price and
        // deposits, or, when its room is another's, nothing is written.
        Trova(30);
        screen.Combo1->SetListIndex(0);
        ASSERT_EQ(text::Left(screen.Combo1->Text(), 1), "C");
        const bool rifiutata = strada == Strada::Sovrapposta || !s.tiene;
        if (rifiutata) {
            const auto scheda = Scheda();
            ui.expectMsgBox("La camera n. 101 non è disponibile!\r\nLa prenotazione non è stata registrata.",
                            "Registra Prenotazione", vbOK, forms::vbExclamation);
            screen.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(Righe(30), prima);
            EXPECT_EQ(Scheda(), scheda) << "the card as it stood";
            EXPECT_EQ(core::G().NumeroPrenotazione, 30);
        } else {
            const auto caparre = Caparre(30);
            Registra("30");
            EXPECT_EQ(Stato(30), "C");
            EXPECT_EQ(Stanze(30), std::vector<std::string>{"101 20240601-20240603 C"});
            EXPECT_EQ(Caparre(30), caparre);
            auto t = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 30");
            ASSERT_EQ(t.size(), 1u);
            EXPECT_EQ(t[0]["Prezzo"].AsCurrency(), text::Currency(180));
        }
    } else {
        EXPECT_EQ(Righe(30), prima);
    }
    EXPECT_EQ(Caparre(30).size(), 2u);
    ContatoriComeLeRighe();
}

INSTANTIATE_TEST_SUITE_P(Stati, RegistrazioneStati,
                         ::testing::Combine(::testing::ValuesIn(Stati),
                                            ::testing::Values(Strada::Digitata, Strada::Automatica,
                                                              Strada::Confermata, Strada::Sovrapposta)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).lettera) + "_" + Nome(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace booking_screen::test
