// The availability chart on the demo as delivered: its detailed view, the
// day detail it opens and the free-room check of the booking card tell the
// same story of every room type on every day shown.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "availability/DettaglioDispo.h"
#include "availability/Disponibilita.h"
#include "availability/aperture.h"
#include "core/dates.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "tools/demo_fixture.h"

namespace {

using namespace demo_prova;

std::string Campo(const std::string& riga, int inizio, int larghezza) {
    return text::Trim(text::Mid(riga, inizio, larghezza));
}

TEST_F(DemoStrade, TheChartTheDayDetailAndTheFreeRoomCheckAgreeOnEveryDayShown) {
    struct Cella {
        long occ, con, opz, all, lib;
    };
    std::map<std::string, std::vector<Cella>> grafico;  // by type, day columns in order
    std::vector<std::string> giorni;
    ui.expectDialog("Disponibilita", [&](forms::Form& f) {
        auto& d = static_cast<availability::Disponibilita&>(f);
        d.Tasto(0).click();
        const auto n = [&](int r, int c) { return std::stol("0" + text::Trim(d.Grid1->TextMatrix(r, c))); };
        for (int c = 2; c <= 16; ++c) giorni.push_back(d.Grid1->TextMatrix(2, c));
        for (int r = 3; !text::Trim(d.Grid1->TextMatrix(r, 0)).empty(); r += 6)
            for (int c = 2; c <= 16; ++c)
                grafico[text::Trim(d.Grid1->TextMatrix(r, 0))].push_back(
                    {n(r, c), n(r + 1, c), n(r + 2, c), n(r + 3, c), n(r + 4, c)});
        d.Tasto(2).click();
    });
    availability::ApriDisponibilita();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(giorni.front(), demo::Ggmmaaaa(demo::Oggi() - days{1}));
    ASSERT_FALSE(grafico.empty());

    std::map<std::string, std::vector<std::string>> camere;
    for (const demo::Camera& c : demo::Camere()) camere[c.tipo].push_back(c.numero);
    bool ospiteVisto = false;
    for (const auto& [tipo, celle] : grafico) {
        for (size_t g = 0; g < giorni.size(); ++g) {
            const std::string& giorno = giorni[g];
            SCOPED_TRACE(tipo + " " + giorno);
            const Cella& cella = celle[g];
            // The free-room check of the booking card, one night from the day.
            long libere = 0;
            for (const std::string& n : camere[tipo])
                libere += occupancy::CtrlCameraOccupata(n, giorno, core::SommaGiorni(giorno, 1), "P", 99999);
            // Rooms out of order, which the chart does not count (README).
            long inagibili = 0;
            const std::string d = core::DataArchivio(giorno);
            for (auto& r : data.rows("Generico.mdb", "Camere_Inagibili", "NumeroHotel = 1 and DataInizio <= ? and DataFine >= ?",
                                     {d, d}))
                for (const std::string& n : camere[tipo]) inagibili += text::Trim(r["NumeroCamera"].AsString()) == n;
            EXPECT_EQ(cella.lib, libere + inagibili) << "free on the chart, free to the booking card";

            // The day detail: the rooms its lines take, and by label the rooms of each count.
            std::set<std::string> prese;
            for (const std::string& r : Dettaglio(ui, tipo, "", giorno)) {
                const std::string tipoRiga = Campo(r, 123, 4);
                if (tipoRiga == "Pren" || tipoRiga == "All.") prese.insert(Campo(r, 94, 6));
                if (text::Trim(r).find(demo::OspiteInCasa) == 0) ospiteVisto = true;
            }
            EXPECT_EQ(static_cast<long>(camere[tipo].size()) - cella.lib, static_cast<long>(prese.size()))
                << "the rooms the day detail shows taken";
            for (const auto& [etichetta, attese] : {std::pair{"Con", cella.con}, std::pair{"Opz", cella.opz},
                                                    std::pair{"All", cella.all}}) {
                long quante = 0;
                for (const std::string& r : Dettaglio(ui, tipo, etichetta, giorno))
                    if (Campo(r, 123, 4) == "Pren") quante += std::stol("0" + Campo(r, 84, 3));
                EXPECT_EQ(quante, attese) << etichetta;
            }
        }
    }
    EXPECT_TRUE(ospiteVisto) << "the guest in house is on the day detail";
}

}  // namespace
