// The walk's roads on two bookings of one number, a chain of room changes,
// a card left after a receipt and a sheet emptied, drawn by hand
// (tools/cammino_stagioni.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/server_tests.h"
#include "tools/cammino.h"
#include "tools/cammino_estrazioni.h"
#include "tools/cammino_fixture.h"

RIVIZIV_SERVER_TESTS("Cammino/CamminoStagioniTracciato.*");

namespace {

using namespace cammino_prova;

class CamminoStagioniTracciato : public Cammino {
protected:
    void Percorri(RIVizivNDT*& s, const std::vector<Azione>& azioni) {
        for (const Azione& a : azioni) {
            std::string rotte;
            for (const Rottura& r : Passo(s, a)) rotte += "\n  " + r.Descrivi();
            EXPECT_EQ(rotte, "") << Descrivi(a);
        }
    }
    // Demo booking 2's one room line: its room, type and arrival.
    estrazioni::Stanza Stanza2() {
        const std::vector<estrazioni::Stanza> st = estrazioni::Stanze(data, 2);
        EXPECT_EQ(st.size(), 1u);
        return st.empty() ? estrazioni::Stanza{} : st[0];
    }
};

// Demo booking 2 in today's season and in the archived season 2025 (a copy
// of today's, made by the first road): a room change stored and saved, a
// save with nothing changed, an item typed on the room's sheet with the
// card saved and left unsaved, a deletion for good in the archived season
// and a cancellation in today's. Each road on one season's booking leaves
// every row of the other season's booking 2 as it was, in every table of a
// booking's rows (changes, sub-accounts, vouchers, dated notes, the meal
// plan, compositions, charge lines among them).
TEST_P(CamminoStagioniTracciato, ARoadOnOneSeasonsBookingLeavesTheOtherSeasonsBookingOfItsNumberWhole) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    const estrazioni::Stanza st = Stanza2();
    ASSERT_FALSE(st.numero.empty());
    const int notti = static_cast<int>((Giorno(st.partenza) - Giorno(st.arrivo)).count());
    ASSERT_GE(notti, 5);
    // Two rooms of its type free from its third and fourth nights on.
    std::vector<std::string> libere;
    for (const demo::Camera& c : demo::Camere())
        if (c.tipo == st.tipo && c.numero != st.numero &&
            estrazioni::Libera(data, c.numero, demo::Aaaammgg(Giorno(st.arrivo) + days{3}), st.partenza))
            libere.push_back(c.numero);
    ASSERT_GE(libere.size(), 2u);
    const std::string archiviata = StagioneArchiviata;
    const auto azione = [&](const std::string& stagione, Via via) {
        Azione a;
        a.tipo = Tipo::Stagione;
        a.n = 2;
        a.valore = stagione;
        a.via = via;
        a.camera = st.numero;
        a.tipoRiga = st.tipo;
        a.giorno = estrazioni::DaOggi(stagione.empty() ? st.arrivo : UnAnnoPrima(st.arrivo));
        return a;
    };
    const auto cambio = [&](const std::string& stagione, int dal, const std::string& altro) {
        Azione a = azione(stagione, Via::Cambio);
        a.dal = dal;
        a.altro = altro;
        return a;
    };
    const auto foglio = [&](const std::string& stagione, const char* voce, bool registra) {
        Azione a = azione(stagione, Via::Foglio);
        a.voce = voce;
        a.registra = registra;
        return a;
    };
    Azione definitiva = azione(archiviata, Via::Annulla);
    definitiva.cancellata = true;
    Percorri(s, {cambio(archiviata, 3, libere[0]), azione("", Via::Salva), cambio("", 4, libere[1]),
                 azione(archiviata, Via::Salva), foglio(archiviata, "11", false), foglio("", "12", true),
                 foglio(archiviata, "13", true), foglio("", "11", false), definitiva, azione("", Via::Annulla)});
    EXPECT_EQ(data.count(archiviata + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                         "NumeroHotel = ? and NumeroPrenotazione = 2", {demo::Hotel}),
              0);
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                         "NumeroHotel = ? and NumeroPrenotazione = 2 and TipoPrenotazione = 'A'", {demo::Hotel}),
              1);
}

// A new booking of room 106 for four nights; changes 106 -> 107 on its
// second night and 107 -> 108 on its third, saved; the stay then moved two
// days later. Both changes move nobody now: the save drops and names them,
// and room 108 is let to a new card over the moved stay.
TEST_P(CamminoStagioniTracciato, AChainOfTwoChangesMovesNobodyOnceTheStayMovesAndItsRoomsAreFree) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    const int dopo = estrazioni::DaOggi(riepilogo.ultimaPartenza) + 30;
    Azione nuova;
    nuova.tipo = Tipo::Nuova;
    nuova.camera = "106";
    nuova.arrivo = dopo;
    nuova.notti = 4;
    nuova.valore = "BB";
    nuova.nome = "VIANDANTE CATENA";
    Percorri(s, {nuova});
    int32_t n = 0;
    for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NomeCliente = ?",
                             {demo::Hotel, nuova.nome}))
        n = static_cast<int32_t>(t["NumeroPrenotazione"].AsLong());
    ASSERT_GT(n, 0);
    Azione catena;
    catena.tipo = Tipo::Catena;
    catena.n = n;
    catena.camera = "106";
    catena.tipoRiga = "DBL";
    catena.giorno = dopo;
    catena.altro = "107";
    catena.voce = "108";
    catena.dal = 1;
    catena.arrivo = catena.partenza = 2;
    Azione sulla108 = nuova;
    sulla108.camera = "108";
    sulla108.arrivo = dopo + 2;
    sulla108.nome = "VIANDANTE SULLA 108";
    Percorri(s, {catena, sulla108});
    EXPECT_EQ(data.count("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                         {demo::Hotel, n}),
              0);
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NomeCliente = ?", {sulla108.nome}), 1);
}

// Demo booking 2: a garage night typed on its room's sheet, 30 % of an
// instalment received on the card's deposit window, the card left unsaved
// (after the sheet alone, after the sheet opened again and left, after a
// second garage night on it): each receipt stays, the price and the charge
// lines are as stored, and nothing received is asked again. Then the
// room's lines deleted on its sheet after the lists went up, saved (once
// with a garage night typed and saved first): the room keeps its board's
// stored total, the garage's comes off.
TEST_P(CamminoStagioniTracciato, AReceiptOnALeftCardStaysAndASheetEmptiedKeepsTheStoredTotal) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    const estrazioni::Stanza st = Stanza2();
    std::vector<Azione> azioni;
    for (const int riga : {0, 7, 14}) {
        Azione ricevuta;
        ricevuta.tipo = Tipo::RicevutaLasciata;
        ricevuta.n = 2;
        ricevuta.camera = st.numero;
        ricevuta.valore = "30";
        ricevuta.riga = riga;
        azioni.push_back(ricevuta);
    }
    for (const char* voce : {"11", ""}) {
        Azione svuotato;
        svuotato.tipo = Tipo::FoglioSvuotato;
        svuotato.n = 2;
        svuotato.camera = st.numero;
        svuotato.voce = voce;
        azioni.push_back(svuotato);
    }
    const auto ricevute = Ricevute(2);
    Percorri(s, azioni);
    EXPECT_EQ(Ricevute(2).first, ricevute.first + 3);
}

// In the archived season 2025 (a copy of today's, its nights a year
// earlier), a new card on demo booking 2's room over that season's stay of
// booking 2 is refused: that season holds it, whatever today's holds on
// those nights. Booking 2's stay there moved two days later frees its first
// two nights, which a new card then takes; the walk's check of rooms held
// twice counts each season on its own rooms and finds none.
TEST_P(CamminoStagioniTracciato, AnArchivedSeasonsNewAndMovedBookingsAreCheckedAgainstThatSeasonsRooms) {
    RIVizivNDT* s = &ui.start<RIVizivNDT>();
    const estrazioni::Stanza st = Stanza2();
    ASSERT_FALSE(st.numero.empty());
    const std::string archiviata = StagioneArchiviata;
    const int notti = static_cast<int>((Giorno(st.partenza) - Giorno(st.arrivo)).count());
    ASSERT_GE(notti, 3);
    const auto azione = [&](Via via) {
        Azione a;
        a.tipo = Tipo::Stagione;
        a.n = 2;
        a.valore = archiviata;
        a.via = via;
        a.camera = st.numero;
        a.tipoRiga = st.tipo;
        a.giorno = estrazioni::DaOggi(UnAnnoPrima(st.arrivo));
        return a;
    };
    const auto nuova = [&](const char* nome, int notti_) {
        Azione a = azione(Via::Nuova);
        a.nome = nome;
        a.notti = notti_;
        return a;
    };
    Azione sposta = azione(Via::Sposta);
    sposta.arrivo = sposta.partenza = 2;
    const auto tenute = [&](const std::string& stagione) {
        return data.count(stagione + "Camere_Prenotazione.mdb", "Camere_Prenotazione",
                          "NumeroHotel = ? and NumeroCamera = ?", {demo::Hotel, st.numero});
    };
    const auto oggiPrima = tenute("");
    Percorri(s, {nuova("STAGIONE TENUTA", notti), sposta, nuova("STAGIONE LIBERATA", 2)});
    // The archive copied today's rows of the room; the new card's is the one more.
    EXPECT_EQ(tenute(archiviata), oggiPrima + 1);
    EXPECT_EQ(tenute(""), oggiPrima);
    EXPECT_EQ(data.count(archiviata + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                         "NumeroHotel = ? and NomeCliente = ?", {demo::Hotel, "STAGIONE TENUTA"}),
              0);
    EXPECT_EQ(data.count(archiviata + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                         "NumeroHotel = ? and NomeCliente = ?", {demo::Hotel, "STAGIONE LIBERATA"}),
              1);
    for (auto& c : data.rows(archiviata + "Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = 2", {demo::Hotel}))
        EXPECT_EQ(c["DataArrivo"].AsString(), demo::Aaaammgg(Giorno(UnAnnoPrima(st.arrivo)) + days{2}));
}

INSTANTIATE_TEST_SUITE_P(Cammino, CamminoStagioniTracciato,
                         ::testing::Values(CasoCammino{false, 0}, CasoCammino{true, 0}),
                         [](const ::testing::TestParamInfo<CasoCammino>& i) {
                             return std::string(i.param.stagionale ? "ArranPreno2" : "ArranPreno");
                         });

}  // namespace
