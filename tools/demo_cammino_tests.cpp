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
// again (refused whole, writing nothing, or stored with every room), a second workstation
// changing the booking the walk's screen holds, a second line by type of a
// type the booking has on the same or overlapping dates (after an extra and
// package days on the first), a room on three periods with one dropped, and
// a window of "&Altro..." written in after a second workstation moved the
// booking to the other hotel or deleted it (refused, nothing written), a
// new card on the room and nights of a booking of any status (taken where
// the status holds the room, else let, and the booking then confirmed
// refused whole), two lines of a new card brought onto one key of the room
// table by each road that makes one (confirmed alike, the period given to
// every line, a quote's rooms, "N.Cam." emptied, the quantity or the
// arrival changed: joined when they agree, else refused with nothing
// written), a marked line by type parted in one save (its extra still on
// every night), a period moved after an extra was typed past its end, and
// a room with a registered supplement built on the new card and again on
// the stored booking (the supplement on every night each time), a built
// line given another board, type or persons (its rows then carry the new
// board), a booking saved with only its phone changed after its price
// list changed (charged as it was), a garage night typed on a stored
// booking's sheet after the other items' prices went up (its other rooms
// keep their totals and lines), an extra over the whole stay that follows
// a changed stay on either sheet (one on part of it keeps the nights the
// stay still has, and the save names those it took), a stay moved with its
// meal plan filled (the plan's days follow it), a stay changed with its meal
// plan put right on it before the save (left as set), and after every refused confirmation the
// list as before the action and "&Registra" answered either way (the
// booking stored with the rooms it had, or nothing written). A
// line by type on a booking drawn from an allotment meets the box saying
// the type is not in the allotment where no block of its holder has it
// over the period, and only there. After every action the
// stored account must still hold (tools/conto_prenotazioni.h), each room's
// stay total must be what the folder's tables count for it
// (tools/conto_tabelle.h), and "&Trova" must still find every booking by
// its number. The walk is drawn from a fixed seed, so a break is replayed
// by the seed and the actions it prints.
//
// The walk starts from today's demo, and from each folder an earlier version
// stored (tools/cartelle_precedenti, opened by this version on the files and
// on the server as that version's copy tool left it, with the program's
// "now" the moment the folder was made): every check holds there too, the
// rows stored before the booking's mark counted as the program places them.
//
// The actions and their drawing are in tools/cammino.h. The test command
// runs a few short walks (from an earlier version's folder, the first seed
// on each sheet); a longer one:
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
#include "testsupport/server_tests.h"

// The walk from each earlier version's folder (whose server road is its own), the walk's offers,
// its side windows after another workstation moved or deleted the booking, its
// extras after the price lists changed and its builds over lines the clerk set, with the data
// folders on the test server too.
RIVIZIV_SERVER_TESTS("Cammino/Cammino.*_Precedente_*:Cammino/CamminoTracciato.RoomsAndRows*:Cammino/CamminoTracciato.OffersPicked*:"
                     "Cammino/CamminoTracciato.ASideWindowOpened*:"
                     "Cammino/CamminoTracciato.AnExtraAfterTheListsChanged*:"
                     "Cammino/CamminoTracciato.ABuildOverLinesTheClerkSetOtherwise*");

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
                if (a.tipo == Tipo::Nuova || a.tipo == Tipo::Preventivo || a.tipo == Tipo::Chiave ||
                    a.tipo == Tipo::Supplementi || a.tipo == Tipo::SchedaLasciata)
                    fatte.back().n = n;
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
            const std::string partenza = caso.precedente.empty() ? "" : "_Precedente_" + caso.precedente;
            ADD_FAILURE() << "sheet " << Scheda() << ", seed " << caso.seme << ", step " << passo << " of " << passi
                          << (caso.precedente.empty() ? "" : ", from the earlier version's folder " + caso.precedente)
                          << ":" << sue << "\nthe walk (RIVIZIV_CAMMINO_SEMI=" << caso.seme
                          << " RIVIZIV_CAMMINO_PASSI=" << passo << " --gtest_filter='Cammino/*/" << Scheda() << partenza
                          << "_Seme*'):" << Elenco(fatte, n)
                          << "\nthe same break from a fresh folder of the walk's start by:" << minima;
            rotte_.insert(n);
            std::erase(lavoro, n);
        }
        // The replays closed the screen: the walk opens it again.
        s = &ui.start<RIVizivNDT>();
    }
    std::printf("[ cammino  ] sheet %s%s%s, seed %llu: %d actions, %zu bookings broken\n", Scheda(),
                caso.precedente.empty() ? "" : ", from ", caso.precedente.c_str(),
                static_cast<unsigned long long>(caso.seme), passo - 1, rotte_.size());
}

// The walk's own roads, drawn by hand where a seed found them.
class CamminoTracciato : public Cammino {
protected:
    // Each action in turn, each breaking no rule.
    void Percorri(RIVizivNDT*& s, const std::vector<Azione>& azioni) {
        for (const Azione& a : azioni) {
            std::string rotte;
            for (const Rottura& r : Passo(s, a)) rotte += "\n  " + r.Descrivi();
            EXPECT_EQ(rotte, "") << Descrivi(a);
        }
    }
};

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

// A garage night typed on the first room's sheet of booking 6 (two rooms)
// after every other item's price went up, the lists then put back: the
// other room keeps its stay total and lines, and every room is what the
// tables count. Then on booking 2 an extra typed over the whole stay and
// the stay moved a night later, and another over its last nights and the
// stay shortened: the first follows the stay, the second keeps the nights
// the stay still has, and the save names the one it took.
TEST_P(CamminoTracciato, AnExtraAfterTheListsChangedAndOneOverTheWholeStayWhenItMoves) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    const auto prima = [&](int32_t n) {
        return data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                         {demo::Hotel, n});
    };
    const auto sei = prima(6), due = prima(2);
    ASSERT_EQ(sei.size(), 2u);
    ASSERT_EQ(due.size(), 1u);
    const int notti = static_cast<int>(
        (Giorno(due[0].at("DataPartenza").AsString()) - Giorno(due[0].at("DataArrivo").AsString())).count());
    Azione garage;
    garage.tipo = Tipo::ExtraListino;
    garage.n = 6;
    garage.camera = text::Trim(sei[0].at("NumeroCamera").AsString());
    const auto parte = [&](const char* voce, int dal, int al, int arrivo, int partenza) {
        Azione a;
        a.tipo = Tipo::ParteDate;
        a.n = 2;
        a.camera = text::Trim(due[0].at("NumeroCamera").AsString());
        a.valore = voce;
        a.dal = dal;
        a.al = al;
        a.arrivo = arrivo;
        a.partenza = partenza;
        return a;
    };
    const Azione azioni[] = {garage, parte("12", 0, notti, 1, 1), parte("13", notti - 2, notti + 1, 0, -1)};
    for (const Azione& a : azioni) {
        std::string rotte;
        for (const Rottura& r : Passo(s, a)) rotte += "\n  " + r.Descrivi();
        ASSERT_EQ(rotte, "") << Descrivi(a);
    }
}

// Enter in "Arrangiamento" on the sheet of each room of booking 6 (two
// rooms) after every price went up, the first room's built again over the
// lines the first build stored, the lists put back each time: every room
// keeps its stay total, and every room is what the tables count.
TEST_P(CamminoTracciato, ABuildAfterTheListsChangedKeepsEveryStayTotal) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    const auto sei = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                               "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, 6});
    ASSERT_EQ(sei.size(), 2u);
    const auto costruzione = [&](size_t k) {
        Azione a;
        a.tipo = Tipo::CostruzioneListino;
        a.n = 6;
        a.camera = text::Trim(sei[k].at("NumeroCamera").AsString());
        return a;
    };
    const Azione azioni[] = {costruzione(0), costruzione(0), costruzione(1)};
    for (const Azione& a : azioni) {
        std::string rotte;
        for (const Rottura& r : Passo(s, a)) rotte += "\n  " + r.Descrivi();
        ASSERT_EQ(rotte, "") << Descrivi(a);
    }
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

// The allotment booking NERI CARLO draws from the company's block of
// doubles. A line of doubles by type within the block's dates meets no box;
// doubles after the block and triples within it (a type the block has not)
// meet "Questo tipo di camera NON E' presente nell'Allotment", which is
// right there: the clerk goes on, and the booking is saved with the line.
TEST_P(CamminoTracciato, ALineByTypeOnAnAllotmentBookingMeetsTheAllotmentBoxOnlyWhereTheBlockHasNoSuchRoom) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    const auto schede = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                  "NumeroHotel = ? and NomeCliente = ? and TipoPrenotazione = 'D'",
                                  {demo::Hotel, "NERI CARLO"});
    ASSERT_EQ(schede.size(), 1u);
    const auto n = static_cast<int32_t>(schede[0].at("NumeroPrenotazione").AsLong());
    struct Caso {
        const char* tipo;
        int arrivo, notti;
        bool scatola;
    };
    // The block holds four doubles from today +40 for 14 nights.
    for (const Caso& c : {Caso{"DBL", 42, 2, false}, Caso{"DBL", 56, 3, true}, Caso{"TRP", 44, 2, true},
                          Caso{"DBL", 50, 6, true}}) {
        Azione a;
        a.tipo = Tipo::Aggiungi;
        a.n = n;
        a.tipoCamera = c.tipo;
        a.quantita = 2;
        a.arrivo = c.arrivo;
        a.notti = c.notti;
        a.valore = "BB";
        const long righe = data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                      "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n});
        std::string rotte;
        for (const Rottura& r : Passo(s, a)) rotte += "\n  " + r.Descrivi();
        EXPECT_EQ(rotte, "") << Descrivi(a);
        EXPECT_EQ(visti_.back().find("NON E' presente nell'Allotment") != std::string::npos, c.scatola)
            << Descrivi(a) << visti_.back();
        EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}),
                  righe + 1)
            << Descrivi(a);
    }
}

// A line by type of one room, its sheet built, then a second line by type
// of that type: on the same dates with another quantity (with an extra
// typed on the first line, with package days on it, with neither), on
// dates overlapping it before and after (its sheet built too). Each line's
// charge rows are its own: the first line keeps its stay total and package
// days, a second line on the same dates with nothing typed on it costs its
// rooms at the board, and every room costs what the tables count.
TEST_P(CamminoTracciato, ASecondLineByTypeOfABookedTypeHasChargeRowsOfItsOwn) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    struct Caso {
        int scarto, pacchetto, quantita;
        const char* voce;
        bool foglio;
    };
    const Caso casi[] = {{0, 0, 2, "12", false}, {0, 0, 3, "", true},  {0, 3, 2, "", false},
                         {0, 3, 2, "12", true},  {1, 0, 2, "12", true}, {-2, 0, 2, "", true}};
    const int dopo = static_cast<int>((Giorno(riepilogo.ultimaPartenza) - demo::Oggi()).count()) + 20;
    // What every case shares, set once: each case is a copy of it.
    Azione base;
    base.tipo = Tipo::StessoTipo;
    base.n = 2;
    base.tipoCamera = "DBL";
    base.notti = 4;
    base.valore = "BB";
    std::vector<Azione> azioni;
    for (size_t k = 0; k < std::size(casi); ++k) {
        Azione a = base;
        a.arrivo = dopo + 15 * static_cast<int>(k);
        a.scarto = casi[k].scarto;
        a.pacchetto = casi[k].pacchetto;
        a.quantita = casi[k].quantita;
        a.voce = casi[k].voce;
        a.foglio = casi[k].foglio;
        azioni.push_back(a);
    }
    Percorri(s, azioni);
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                         "NumeroHotel = ? and NumeroPrenotazione = 2 and TipoCamera = 'DBL' and NumeroCamera = ''",
                         {demo::Hotel}),
              2 * static_cast<long>(std::size(casi)));
}

// The same action twice on one arrival: a line of one double by type with
// package days, an extra typed on it and a second line beside it; then the
// line of one double by type again, from the same arrival and with none:
// the room table would keep the two on one row, and they are not one stay
// at one price, so the second is refused and the action stops there. The
// listed line keeps the rows its stay holds, the extra typed before among
// them, and every room costs what the tables count.
TEST_P(CamminoTracciato, ALineByTypeOnAListedOnesKeyAtAnotherPriceIsRefusedAndTheListedOneKeepsItsRows) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    Azione a;
    a.tipo = Tipo::StessoTipo;
    a.n = 2;
    a.tipoCamera = "DBL";
    a.arrivo = static_cast<int>((Giorno(riepilogo.ultimaPartenza) - demo::Oggi()).count()) + 20;
    a.notti = 4;
    a.valore = "BB";
    a.pacchetto = 2;
    a.voce = "12";
    a.quantita = 3;
    a.scarto = -2;
    Azione di_nuovo = a;
    di_nuovo.pacchetto = 0;
    di_nuovo.scarto = 0;
    Percorri(s, {a, di_nuovo});
    const std::string dal = demo::Aaaammgg(demo::Oggi() + days{a.arrivo});
    const auto linee = [&](long quante) {
        return data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                         "NumeroHotel = ? and NumeroPrenotazione = 2 and TipoCamera = 'DBL' and NumeroCamera = '' and "
                         "DataArrivo = ? and QuantitàCamere = ?",
                         {demo::Hotel, dal, quante});
    };
    const auto una = linee(1);
    ASSERT_EQ(una.size(), 1u);
    EXPECT_EQ(una[0].at("GiorniTariffa").AsLong(), 2);
    // The second action stopped at the refusal: no line of three on its arrival.
    EXPECT_EQ(linee(3).size(), 0u);
    Currency extra;
    for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                             "NumeroHotel = ? and CodiceCliente = 2 and NumeroCamera = '*DBL' and VoceAddebito = 12 and "
                             "DataInizio >= ? and DataInizio < ?",
                             {demo::Hotel, dal, text::Trim(una[0].at("DataPartenza").AsString())}))
        extra += r["ImportoTotale"].AsCurrency();
    EXPECT_GT(extra, Currency{});
}

// A room on three periods, each line's sheet built and an extra typed on
// the one then dropped: the first, the middle or the last, touching or
// apart. The dropped period's charge lines go with it; every room costs
// what the tables count.
TEST_P(CamminoTracciato, ARoomOnThreePeriodsWithOneDroppedKeepsNoChargeLineOfIt) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    const int dopo = static_cast<int>((Giorno(riepilogo.ultimaPartenza) - demo::Oggi()).count()) + 20;
    std::vector<Azione> azioni;
    int k = 0;
    for (const int scarto : {0, 2})
        for (const int togli : {0, 1, 2}) {
            Azione a;
            a.tipo = Tipo::TrePeriodi;
            a.n = 2;
            a.camera = "105";
            a.arrivo = dopo + 15 * k++;
            a.notti = 2;
            a.scarto = scarto;
            a.togli = togli;
            a.voce = "12";
            a.valore = "BB";
            ASSERT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroCamera = ? and DataArrivo < ? and DataPartenza > ?",
                                 {demo::Hotel, a.camera, demo::Aaaammgg(demo::Oggi() + days{a.arrivo + 10}),
                                  demo::Aaaammgg(demo::Oggi() + days{a.arrivo})}),
                      0);
            azioni.push_back(a);
        }
    Percorri(s, azioni);
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                         "NumeroHotel = ? and NumeroPrenotazione = 2 and NumeroCamera = '105'", {demo::Hotel}),
              2 * static_cast<long>(azioni.size()));
}

// Each window of "&Altro..." that writes for a booking (guest list, note,
// deposits, sub-accounts), opened on a booking that another workstation
// moved to HOTEL BELVEDERE, and on one it deleted, after this screen had
// loaded it. The program refuses, saying the booking is gone; no row is
// stored under the old number, and the moved booking is as the move left it.
TEST_P(CamminoTracciato, ASideWindowOpenedAfterAnotherWorkstationMovedOrDeletedTheBookingWritesNothing) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    std::set<int32_t> usate;
    for (const bool cancellata : {false, true})
        for (const int finestra : {0, 1, 2, 8}) {
            Azione a;
            a.tipo = Tipo::Lontana;
            a.finestra = finestra;
            a.cancellata = cancellata;
            for (const int32_t n : Numeri(data))
                if (!usate.contains(n) && Trasferibile(demo::Hotel, n, 2)) {
                    a.n = n;
                    break;
                }
            ASSERT_GT(a.n, 0) << "no booking left that may move";
            usate.insert(a.n);
            const std::vector<int32_t> prima = Numeri(data);
            std::string rotte;
            for (const Rottura& r : Passo(s, a)) rotte += "\n  " + r.Descrivi();
            EXPECT_EQ(rotte, "") << Descrivi(a);
            // Moved back, it comes back under a new number.
            for (const int32_t n : Numeri(data))
                if (std::find(prima.begin(), prima.end(), n) == prima.end()) usate.insert(n);
        }
}

// The roads on what a booking's rooms and rows depend on, each drawn by
// hand: a new card on the room of a booking of each status (and by type
// with the automatic assignment beside a booking awaiting a deposit); two lines
// brought onto one key by each road, alike and not; a marked line parted;
// the first and the last of three periods moved after an extra typed past
// its end; a room with a supplement built on the new card and on the
// stored booking. Each breaks no rule and no check of its own.
TEST_P(CamminoTracciato, RoomsAndRowsFollowOneSourceOnEveryRoad) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    const int dopo = static_cast<int>((Giorno(riepilogo.ultimaPartenza) - demo::Oggi()).count()) + 20;
    std::vector<Azione> azioni;
    // A stored booking of each status with a room on coming nights.
    for (const char* stato : {"C", "O", "T", "D", "A", "P", "W", "I"}) {
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and DataArrivo > ? and TipoPrenotazione = ?",
                                 {demo::Hotel, demo::Aaaammgg(demo::Oggi()), stato})) {
            if (text::Trim(c["NumeroCamera"].AsString()).empty()) continue;
            Azione a;
            a.tipo = Tipo::Occupata;
            a.n = static_cast<int32_t>(c["NumeroPrenotazione"].AsLong());
            a.stato = stato;
            a.camera = text::Trim(c["NumeroCamera"].AsString());
            a.arrivo = static_cast<int>((Giorno(c["DataArrivo"].AsString()) - demo::Oggi()).count());
            a.notti = static_cast<int>((Giorno(c["DataPartenza"].AsString()) - Giorno(c["DataArrivo"].AsString())).count());
            a.valore = text::Trim(c["TipoCamera"].AsString()) == "SUI" ? "BBS" : "BB";
            a.nome = std::string("VIANDANTE STATO ") + stato;
            a.tipoCamera = text::Trim(c["TipoCamera"].AsString());
            azioni.push_back(a);
            // The same nights by type, given rooms by the automatic assignment.
            if (std::string(stato) == "T") {
                a.tutte = true;
                a.nome += " PER TIPO";
                azioni.push_back(a);
            }
            break;
        }
    }
    int k = 0;
    for (const Strada strada : {Strada::Conferma, Strada::Periodo, Strada::Preventivo, Strada::NumeroVuoto,
                                Strada::Quantita, Strada::Arrivo})
        for (const bool concordi : {true, false}) {
            Azione a;
            a.tipo = Tipo::Chiave;
            a.strada = strada;
            a.tipoCamera = "DBL";
            a.quantita = strada == Strada::Preventivo || strada == Strada::NumeroVuoto ? 1 : 2;
            a.arrivo = dopo + 10 * k;
            a.notti = 3;
            a.dal = 2;
            a.valore = "BB";
            a.altro = concordi ? "BB" : "HB";
            a.nome = "VIANDANTE CHIAVE " + std::string(1, static_cast<char>('A' + k));
            if (strada == Strada::NumeroVuoto) a.camera = "106";
            azioni.push_back(a);
            ++k;
        }
    Azione parte;
    parte.tipo = Tipo::ParteSegnata;
    parte.n = 2;
    parte.tipoCamera = "DBL";
    parte.valore = "BB";
    parte.arrivo = dopo + 10 * k++;
    parte.notti = 4;
    parte.dal = 2;
    parte.quantita = 2;
    parte.voce = "11";
    azioni.push_back(parte);
    for (const int togli : {0, 2}) {
        Azione a;
        a.tipo = Tipo::PeriodoOltre;
        a.n = 2;
        a.camera = "107";
        a.quantita = 3;
        a.notti = 1;
        a.scarto = 2;
        a.arrivo = dopo + 10 * k++;
        a.togli = togli;
        a.dal = 2;
        a.partenza = togli == 0 ? 2 : -2;
        a.voce = "14";
        a.valore = "BB";
        azioni.push_back(a);
    }
    for (const std::string& camera : CamereSupplemento(data)) {
        Azione a;
        a.tipo = Tipo::Supplementi;
        a.camera = camera;
        a.arrivo = dopo + 10 * k++;
        a.notti = 4;
        a.valore = "BB";
        a.nome = std::string("VIANDANTE SUPPLEMENTO ") + camera;
        azioni.push_back(a);
    }
    // A booking found broken is told once, unless a later road works on it.
    for (size_t k = 0; k < azioni.size(); ++k) {
        std::string rotte;
        for (const Rottura& r : Passo(s, azioni[k])) {
            rotte += "\n  " + r.Descrivi();
            if (std::none_of(azioni.begin() + static_cast<long>(k) + 1, azioni.end(),
                             [&](const Azione& b) { return b.n == r.prenotazione; }))
                rotte_.insert(r.prenotazione);
        }
        EXPECT_EQ(rotte, "") << Descrivi(azioni[k]);
    }
}

// A new card's single built with package days of 2 and its first line's
// quantity made 2; an extra typed by hand and the stay cut by two nights;
// then an extra typed before any line and the room built again. The build
// writes the board's lines over those the clerk set otherwise: that is no
// restatement, and what it wrote is priced from the lists, not given the
// amounts of the lines it wrote over. The room costs what the tables count.
TEST_P(CamminoTracciato, ABuildOverLinesTheClerkSetOtherwisePricesWhatItWrote) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    Azione nuova;
    nuova.tipo = Tipo::Nuova;
    nuova.camera = "101";
    nuova.arrivo = 164;
    nuova.notti = 4;
    nuova.valore = "BB";
    nuova.foglio = true;
    nuova.pacchetto = 2;
    nuova.quantita = 2;
    nuova.nome = "SOPRASCRITTA";
    const auto numeri = [&] {
        int32_t ultimo = 0;
        for (auto& r : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ?", {demo::Hotel}))
            ultimo = std::max(ultimo, static_cast<int32_t>(r["NumeroPrenotazione"].AsLong()));
        return ultimo;
    };
    const int32_t prima = numeri();
    std::string rotte;
    for (const Rottura& r : Passo(s, nuova)) rotte += "\n  " + r.Descrivi();
    ASSERT_EQ(rotte, "") << Descrivi(nuova);
    const int32_t n = numeri();
    ASSERT_GT(n, prima);

    Azione base;
    base.n = n;
    base.camera = "101";
    Azione manuale = base;
    manuale.tipo = Tipo::ManualeDate;
    manuale.valore = "12";
    manuale.partenza = -2;
    Azione prima_ = base;
    prima_.tipo = Tipo::Foglio;
    prima_.sul = Sul::ManualePrima;
    prima_.valore = "12";
    for (const Azione& a : {manuale, prima_}) {
        rotte.clear();
        for (const Rottura& r : Passo(s, a)) rotte += "\n  " + r.Descrivi();
        ASSERT_EQ(rotte, "") << Descrivi(a);
    }
}

INSTANTIATE_TEST_SUITE_P(Cammino, CamminoTracciato,
                         ::testing::Values(CasoCammino{false, 0}, CasoCammino{true, 0}),
                         [](const ::testing::TestParamInfo<CasoCammino>& i) {
                             return std::string(i.param.stagionale ? "ArranPreno2" : "ArranPreno");
                         });

INSTANTIATE_TEST_SUITE_P(Cammino, Cammino, ::testing::ValuesIn(Casi()),
                         [](const ::testing::TestParamInfo<CasoCammino>& i) {
                             return std::string(i.param.stagionale ? "ArranPreno2" : "ArranPreno") +
                                    (i.param.precedente.empty() ? "" : "_Precedente_" + i.param.precedente) + "_Seme" +
                                    std::to_string(i.param.seme);
                         });

}  // namespace
