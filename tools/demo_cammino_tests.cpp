// A clerk's random day on the demo's bookings, on each arrangement sheet:
// loads through "&Trova", saves, package days on the screen and on the
// sheet, quantities, offers and lines typed by hand on the sheet (also
// before the room has any line, and before a change of dates), extras typed
// over some nights of a stay before it is shortened or moved (the nights
// each is charged on then counted from the nights typed), a service charge
// of 10 % of the board, earlier and
// later arrivals and departures, deposits received and corrected, two
// receipts alike typed on the deposit card with no row picked,
// cancellations and confirmations again, moves to the second hotel and
// back, room lines renumbered in "N.Cam." (one of two periods of a room, a
// line by type given a room), room lines added to a stored booking
// (a second period of one of its rooms, two rooms by type, another room)
// and dropped from it, bookings put on the waiting list or kept as
// enquiries, their rooms let to new callers and the bookings confirmed
// again (refused whole, writing nothing, or stored with every room), and a second workstation
// changing the booking the walk's screen holds. After every action the
// stored account must still hold (tools/conto_prenotazioni.h), each room's
// stay total must be what the folder's tables count for it
// (tools/conto_tabelle.h), and "&Trova" must still find every booking by
// its number. The walk is drawn from a fixed seed, so a break is replayed
// by the seed and the actions it prints.
//
// The actions and their drawing are in tools/cammino.h. The test command
// runs a few short walks; a longer one:
//   RIVIZIV_CAMMINO_SEMI=1-20 RIVIZIV_CAMMINO_PASSI=200 demo_tests --gtest_filter='Cammino*'
// (seeds as "N", "A-B" or "A,B,C"; actions per seed). A break is told with
// the walk up to it and the actions on the broken booking that break it
// again from a fresh folder; RIVIZIV_CAMMINO_RIDUCI=1 drops from these each
// action the break does not need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tools/cammino.h"
#include "tools/cammino_fixture.h"

namespace {

using namespace cammino_prova;

TEST_P(Cammino, EveryActionLeavesTheAccountWholeAndEveryBookingFound) {
    const CasoCammino caso = GetParam();
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    {
        const std::vector<Rottura> prima = Controlla(*s);
        ASSERT_TRUE(prima.empty()) << "the demo as delivered: " << prima.front().Descrivi();
    }
    std::mt19937_64 rng(caso.seme);
    std::vector<int32_t> lavoro = Lavoro(data, rng, 3);
    std::vector<Azione> fatte;
    const int passi = Passi();
    int passo = 1;
    for (; passo <= passi && !lavoro.empty(); ++passo) {
        const Azione a = Estrai(data, rng, lavoro, riepilogo.ultimaPartenza);
        fatte.push_back(a);
        const std::vector<int32_t> prima = Numeri(data);
        const std::vector<Rottura> rotte = Passo(s, a);
        // A new booking joins the walk; a booking moved away and back comes
        // back under a new number, and the walk follows it.
        const std::vector<int32_t> dopo = Numeri(data);
        for (const int32_t n : dopo)
            if (std::find(prima.begin(), prima.end(), n) == prima.end()) {
                lavoro.push_back(n);
                if (a.tipo == Tipo::Nuova || a.tipo == Tipo::Preventivo) fatte.back().n = n;
            }
        std::erase_if(lavoro, [&](int32_t n) { return std::find(dopo.begin(), dopo.end(), n) == dopo.end(); });
        if (rotte.empty()) continue;
        // Each booking broken is told once, and the walk goes on without it.
        std::set<int32_t> nuove;
        for (const Rottura& r : rotte) nuove.insert(r.prenotazione);
        for (const int32_t n : nuove) {
            std::string sue;
            for (const Rottura& r : rotte)
                if (r.prenotazione == n) sue += "\n  " + r.Descrivi();
            std::string minima;
            const auto prima =
                std::find_if(rotte.begin(), rotte.end(), [n](const Rottura& r) { return r.prenotazione == n; });
            for (const Azione& b : Riduci(fatte, *prima)) minima += "\n  " + Descrivi(b);
            ADD_FAILURE() << "sheet " << Scheda() << ", seed " << caso.seme << ", step " << passo << " of " << passi
                          << ":" << sue << "\nthe walk (RIVIZIV_CAMMINO_SEMI=" << caso.seme
                          << " RIVIZIV_CAMMINO_PASSI=" << passo << " --gtest_filter='Cammino/*/" << Scheda()
                          << "_*'):" << Elenco(fatte, n)
                          << "\nthe same break from a fresh demo folder by:" << minima;
            rotte_.insert(n);
            std::erase(lavoro, n);
        }
        // The replays closed the screen: the walk opens it again.
        s = &ui.start<RIVizivNDT>();
    }
    std::printf("[ cammino  ] sheet %s, seed %llu: %d actions, %zu bookings broken\n", Scheda(),
                static_cast<unsigned long long>(caso.seme), passo - 1, rotte_.size());
}

// The walk's own roads, drawn by hand where a seed found them.
class CamminoTracciato : public Cammino {};

// A long stay in low season, its lines built: the offer linked to the low
// season's list takes the eighth night off every board line. One line
// given the standard offer on the sheet (which the room takes too) leaves
// the other lines at the standard rate: they keep the linked offer, and the
// room costs what the tables count.
TEST_P(CamminoTracciato, LinesAtTheStandardRateKeepTheLinkedOfferWhenOneLineTakesTheStandardEntry) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    constexpr int32_t n = 2;
    const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                  "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n});
    ASSERT_EQ(camere.size(), 1u);
    const std::string camera = text::Trim(camere[0].at("NumeroCamera").AsString());
    ASSERT_GE((Giorno(camere[0].at("DataPartenza").AsString()) - Giorno(camere[0].at("DataArrivo").AsString())).count(),
              8);
    Azione costruisci;
    costruisci.tipo = Tipo::Foglio;
    costruisci.n = n;
    costruisci.camera = camera;
    costruisci.sul = Sul::Costruisci;
    Azione standard = costruisci;
    standard.sul = Sul::Offerta;
    standard.valore = "<STAND";
    for (const Azione& a : {costruisci, standard}) {
        std::string rotte;
        for (const Rottura& r : Passo(s, a)) rotte += "\n  " + r.Descrivi();
        ASSERT_EQ(rotte, "") << Descrivi(a);
    }
    EXPECT_GT(data.count("Arrangiamento.mdb", "Arrangiamento",
                         "NumeroHotel = ? and CodiceCliente = ? and OffertaS = ?", {demo::Hotel, n, "<STAND"}),
              0);
}

// Booking 8's deposit window, no row picked: a receipt of 50,00 due and
// received today, then the same again. Both receipts are stored, and the
// schedule still asks the price less what was received.
TEST_P(CamminoTracciato, TwoReceiptsAlikeTypedWithNoRowPickedAreBothKept) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    Azione due;
    due.tipo = Tipo::DueRicevute;
    due.n = 8;
    due.valore = "50";
    std::string rotte;
    for (const Rottura& r : Passo(s, due)) rotte += "\n  " + r.Descrivi();
    EXPECT_EQ(rotte, "") << Descrivi(due);
    EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                         "NumeroHotel = ? and NumeroPrenotazione = 8 and ImportoRicevuto = 50 and DataRicevimento = ?",
                         {demo::Hotel, demo::Aaaammgg(demo::Oggi())}),
              2);
}

// Booking 2's room built; an extra typed on its last night, then the
// departure one night earlier; an extra on two nights, then the stay two
// nights later; an extra over the whole stay, then the arrival one night
// later; a service charge of 10 % of the board typed, then the departure
// two nights later and the stay moved two nights earlier. Each extra keeps
// the nights it was typed on that the stay still has (the plain sheet's
// extra over the whole stay takes the new one), the service charge stays a
// tenth of the board, and each room costs what the tables count.
TEST_P(CamminoTracciato, ExtrasKeepTheirNightsAndAServiceChargeItsShareWhenTheStayChanges) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    constexpr int32_t n = 2;
    const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                  "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n});
    ASSERT_EQ(camere.size(), 1u);
    const int notti = static_cast<int>(
        (Giorno(camere[0].at("DataPartenza").AsString()) - Giorno(camere[0].at("DataArrivo").AsString())).count());
    Azione base;
    base.n = n;
    base.camera = text::Trim(camere[0].at("NumeroCamera").AsString());
    const auto azione = [&](Tipo tipo, Sul sul, const char* voce, int dal, int al, int arrivo, int partenza) {
        Azione a = base;
        a.tipo = tipo;
        a.sul = sul;
        a.valore = voce;
        a.dal = dal;
        a.al = al;
        a.arrivo = arrivo;
        a.partenza = partenza;
        return a;
    };
    const Azione azioni[] = {
        azione(Tipo::Foglio, Sul::Costruisci, "", 0, 0, 0, 0),
        azione(Tipo::ParteDate, Sul::Costruisci, "11", notti - 1, notti, 0, -1),
        azione(Tipo::ParteDate, Sul::Costruisci, "12", 2, 4, 2, 2),
        azione(Tipo::ParteDate, Sul::Costruisci, "13", 0, notti - 1, 1, 0),
        azione(Tipo::Foglio, Sul::Percentuale, "", 0, 0, 0, 0),
        azione(Tipo::Date, Sul::Costruisci, "", 0, 0, 0, 2),
        azione(Tipo::Date, Sul::Costruisci, "", 0, 0, -2, -2),
    };
    for (const Azione& a : azioni) {
        std::string rotte;
        for (const Rottura& r : Passo(s, a)) rotte += "\n  " + r.Descrivi();
        ASSERT_EQ(rotte, "") << Descrivi(a);
    }
    EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento",
                         "NumeroHotel = ? and CodiceCliente = ? and VoceAddebito = ?", {demo::Hotel, n, VoceServizio}),
              1);
}

// Offers the clerk picks, as the walk draws them: on booking 2 (all its
// nights on the low season's list, linked to another offer) an offer given
// to one line, then to the room with no line in the boxes, then to every
// line; and a quote of two doubles by type on three low-season nights with
// the early booking offer made into a booking, whose lines are then built.
// Each line and room is priced with the offer picked for it, and every
// room costs what the tables count, step after step.
TEST_P(CamminoTracciato, OffersPickedOnTheSheetOrInAQuoteAreTheOnesTheStayIsPricedWith) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    const auto passo = [&](const Azione& a) {
        std::string rotte;
        for (const Rottura& r : Passo(s, a)) rotte += "\n  " + r.Descrivi();
        EXPECT_EQ(rotte, "") << Descrivi(a);
    };
    Azione foglio;
    foglio.tipo = Tipo::Foglio;
    foglio.n = 2;
    foglio.camera = "214";
    foglio.sul = Sul::Offerta;
    foglio.valore = "FIERA";
    passo(foglio);
    Azione camera = foglio;
    camera.sul = Sul::OffertaCamera;
    camera.valore = "EARLY";
    passo(camera);
    foglio.tutte = true;
    passo(foglio);
    EXPECT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ? and OffertaS <> ?",
                         {demo::Hotel, 2, "FIERA"}),
              0);

    Azione preventivo;
    preventivo.tipo = Tipo::Preventivo;
    preventivo.quantita = 2;
    preventivo.notti = 3;
    preventivo.arrivo = static_cast<int>(
        (Bassa(static_cast<int>((Giorno(riepilogo.ultimaPartenza) - demo::Oggi()).count()) + 3, 3) - demo::Oggi())
            .count());
    preventivo.valore = "BB";
    preventivo.offerta = "EARLY";
    preventivo.nome = "VIANDANTE PREVENTIVO";
    const std::vector<int32_t> prima = Numeri(data);
    passo(preventivo);
    int32_t n = 0;
    for (const int32_t k : Numeri(data))
        if (std::find(prima.begin(), prima.end(), k) == prima.end()) n = k;
    ASSERT_GT(n, 0) << "no booking made from the quote";
    const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                  "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n});
    ASSERT_EQ(camere.size(), 1u);
    EXPECT_EQ(camere[0].at("QuantitàCamere").AsLong(), 2);
    EXPECT_EQ(text::Trim(camere[0].at("OffertaS").AsString()), "EARLY");
    Azione costruisci;
    costruisci.tipo = Tipo::Foglio;
    costruisci.n = n;
    costruisci.sul = Sul::Costruisci;
    passo(costruisci);
    EXPECT_GT(data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ? and OffertaS = ?",
                         {demo::Hotel, n, "EARLY"}),
              0);
}

INSTANTIATE_TEST_SUITE_P(Cammino, CamminoTracciato,
                         ::testing::Values(CasoCammino{false, 0}, CasoCammino{true, 0}),
                         [](const ::testing::TestParamInfo<CasoCammino>& i) {
                             return std::string(i.param.stagionale ? "ArranPreno2" : "ArranPreno");
                         });

INSTANTIATE_TEST_SUITE_P(Cammino, Cammino, ::testing::ValuesIn(Casi()),
                         [](const ::testing::TestParamInfo<CasoCammino>& i) {
                             return std::string(i.param.stagionale ? "ArranPreno2" : "ArranPreno") + "_Seme" +
                                    std::to_string(i.param.seme);
                         });

}  // namespace
