// The windows that write a booking's rows carrying its mark (in the files
// every season shares, or in the season's own file for the sub-accounts),
// opened on demo booking 2 of the archived season 2025 or of today's season:
// the row they write is that season's booking's, and every road on it after
// (here the deletion for good) takes it, leaving the other season's
// booking 2 whole.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/dates.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "core/righe_stagione.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "tools/demo_stagioni_fixture.h"

RIVIZIV_SERVER_TESTS("Finestre/DemoStagioniFinestre.*:Finestre/DemoStagioniDettaglio.*:Finestre/DemoStagioniSalva.*:Finestre/DemoStagioniCatena.*");

namespace {

using namespace demo_prova;
using namespace demo_stagioni;

// A window on one season's booking 2 writes a row that carries that
// booking's mark, in the file every road reads (the season's own, for a
// table of the season's files); the deletion for good of that booking takes
// it; the other season's booking 2 keeps its rows.
TEST_P(DemoStagioniFinestre, AWindowWritesItsSeasonsBookingsRowWhereEveryRoadFindsIt) {
    const Finestra& f = Finestre[std::get<0>(GetParam())];
    const bool archiviata = std::get<1>(GetParam());
    RIVizivNDT& s = Apri(archiviata);
    const std::string stagione = archiviata ? "2025" : "", altraStagione = archiviata ? "" : "2025";
    const std::string propria = Marca(stagione), altra = Marca(altraStagione);
    ASSERT_FALSE(propria.empty());
    ASSERT_NE(propria, altra);
    const auto [arrivo, partenza] = Soggiorno214();
    ASSERT_FALSE(arrivo.empty());
    const std::map<std::string, int> prima = PerMarca(f, stagione);
    // The other season's file, where the table is a season's.
    const bool separata = core::TabellaDellaStagione(f.tabella);
    const std::map<std::string, int> altroFile = PerMarca(f, altraStagione);

    Trova(s, 2);
    Scrivi(s, f.nome, arrivo, partenza);
    // Rows more (the meal plan one a day), every one carrying the booking's own mark.
    std::map<std::string, int> dopo = PerMarca(f, stagione);
    EXPECT_GT(dopo[propria], prima.count(propria) ? prima.at(propria) : 0) << "rows carrying the booking's own mark";
    dopo.erase(propria);
    std::map<std::string, int> altre = prima;
    altre.erase(propria);
    EXPECT_EQ(dopo, altre) << "no row under another mark, or none, changed";
    if (separata) { EXPECT_EQ(PerMarca(f, altraStagione), altroFile) << "the other season's file"; }

    Cancella(s, true);
    std::map<std::string, int> rimaste = prima;
    rimaste.erase(propria);
    EXPECT_EQ(PerMarca(f, stagione), rimaste) << "the deletion for good takes the booking's rows, the other season's stay";
    if (separata) { EXPECT_EQ(PerMarca(f, altraStagione), altroFile) << "the other season's file"; }
    core::G().PrefissoStagione.clear();
}

INSTANTIATE_TEST_SUITE_P(Finestre, DemoStagioniFinestre,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(Finestre)), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& i) {
                             return std::string(Finestre[std::get<0>(i.param)].nome) +
                                    (std::get<1>(i.param) ? "Archiviata" : "Corrente");
                         });

// Today's booking 2 moved by a change to a room of another type: the day
// detail of that type, opened with today's season or with season 2025
// chosen at the start, lists booking 2 in the room the change takes, as
// today's room check holds it; the archived booking 2 of the same number
// moves nobody on today's board, and season 2025's room check keeps it in 214.
class DemoStagioniDettaglio : public DemoStagioniFinestre {};

TEST_P(DemoStagioniDettaglio, TheDayDetailCountsTodaysChangesWhicheverSeasonIsOpen) {
    const bool archiviata = std::get<1>(GetParam());
    const auto [arrivo, partenza] = Soggiorno214();
    ASSERT_FALSE(arrivo.empty());
    std::string tipo214, presa, tipoPresa;
    for (const demo::Camera& c : demo::Camere())
        if (c.numero == "214") tipo214 = c.tipo;
    const std::string giorno = core::SommaGiorni(Video(arrivo), 2);
    for (const demo::Camera& c : demo::Camere())
        if (presa.empty() && c.tipo != tipo214 &&
            occupancy::CtrlCameraOccupata(c.numero, giorno, Video(partenza), "P", 0)) {
            presa = c.numero;
            tipoPresa = c.tipo;
        }
    ASSERT_FALSE(presa.empty());
    // Today's booking 2 moves to `presa` on its third night; the archived one
    // (the same stay, a year's registration apart) stays where it is.
    {
        RIVizivNDT& s = Apri(false);
        Trova(s, 2);
        ui.expectDialog("CambioCamera", [&](forms::Form& f) {
            f["Text1"](0).SetText(giorno);
            f["Text1"](1).SetText("214");
            f["Text1"](2).SetText(presa);
            f["T"](0).click();
            f.Unload();
        });
        s.Tasto(14).click();
        ui.verifyAllExpectationsMet();
    }
    ASSERT_FALSE(occupancy::CtrlCameraOccupata(presa, giorno, core::SommaGiorni(giorno, 1), "P", 0));
    // The season the clerk then works in.
    if (archiviata) {
        ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", "2025");
        CopiaAvviata();
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(core::G().PrefissoStagione, "2025");
    }
    if (archiviata) {
        // The room check reads the season open: there booking 2 never moved.
        EXPECT_FALSE(occupancy::CtrlCameraOccupata("214", giorno, core::SommaGiorni(giorno, 1), "P", 0))
            << "the archived booking 2 stays in 214";
        core::G().PrefissoStagione.clear();
    }
    ASSERT_FALSE(occupancy::CtrlCameraOccupata(presa, giorno, core::SommaGiorni(giorno, 1), "P", 0))
        << "today's season counts today's change";
    if (archiviata) core::G().PrefissoStagione = "2025";
    std::vector<std::string> camere;
    for (const std::string& r : Dettaglio(ui, tipoPresa, "", giorno))
        if (text::Trim(text::Mid(r, 128, 6)) == "2") camere.push_back(text::Trim(text::Mid(r, 94, 6)));
    EXPECT_EQ(camere, std::vector<std::string>{presa}) << "booking 2 on the day detail of " << tipoPresa;
    camere.clear();
    for (const std::string& r : Dettaglio(ui, tipo214, "", giorno))
        if (text::Trim(text::Mid(r, 128, 6)) == "2") camere.push_back(text::Trim(text::Mid(r, 94, 6)));
    EXPECT_EQ(camere, std::vector<std::string>{}) << "booking 2 on the day detail of " << tipo214;
    core::G().PrefissoStagione.clear();
}

INSTANTIATE_TEST_SUITE_P(Finestre, DemoStagioniDettaglio,
                         ::testing::Combine(::testing::Values<std::size_t>(0), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& i) {
                             return std::string(std::get<1>(i.param) ? "Stagione2025" : "StagioneCorrente");
                         });

// Today's booking 2 found with "&Trova" and saved unchanged: the archived
// booking 2's room change (the same stay, a year's registration apart)
// stays, and no box names it. (The archived booking saved beside today's is
// left out: its stay here is today's, which today's board holds.)
class DemoStagioniSalva : public DemoStagioniFinestre {};

TEST_P(DemoStagioniSalva, SavingOneSeasonsBookingLeavesTheOtherSeasonsChangeAlone) {
    const bool archiviata = std::get<1>(GetParam());
    const auto [arrivo, partenza] = Soggiorno214();
    ASSERT_FALSE(arrivo.empty());
    const Finestra cambi{"CambioCamera", "Cambio_Prenotazione.mdb", "Cambio_Prenotazione"};
    // The other season's booking 2 moves on its second night.
    RIVizivNDT* s = &Apri(!archiviata);
    Trova(*s, 2);
    Scrivi(*s, "CambioCamera", arrivo, partenza);
    const std::map<std::string, int> prima = PerMarca(cambi);
    ASSERT_EQ(prima.size(), 1u);
    ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", archiviata ? "2025" : "");
    s = &CopiaAvviata();
    ui.verifyAllExpectationsMet();
    Trova(*s, 2);
    Salva(*s, 2);
    EXPECT_EQ(PerMarca(cambi), prima);
    core::G().PrefissoStagione.clear();
}

INSTANTIATE_TEST_SUITE_P(Finestre, DemoStagioniSalva,
                         ::testing::Combine(::testing::Values<std::size_t>(0), ::testing::Values(false)),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& i) {
                             return std::string(std::get<1>(i.param) ? "Archiviata" : "Corrente");
                         });

// The same chain of two changes on the archived booking 2 and on today's
// (the same stay, a year's registration apart): each season's booking stores
// its own; the first link deleted in today's change window, its later link
// with it: the archived chain stays whole.
class DemoStagioniCatena : public DemoStagioniFinestre {
protected:
    void Catena(RIVizivNDT& s, const std::string& dal, const std::string& a, const std::string& b) {
        ui.expectDialog("CambioCamera", [&](forms::Form& f) {
            for (const auto& [giorno, da, verso] : {std::tuple(core::SommaGiorni(dal, 1), std::string("214"), a),
                                                    std::tuple(core::SommaGiorni(dal, 2), a, b)}) {
                f["Text1"](0).SetText(giorno);
                f["Text1"](1).SetText(da);
                f["Text1"](2).SetText(verso);
                f["T"](0).click();
            }
            f.Unload();
        });
        s.Tasto(14).click();
        ui.verifyAllExpectationsMet();
    }
};

TEST_P(DemoStagioniCatena, DeletingALinkWithItsLaterLinksLeavesTheOtherSeasonsChainWhole) {
    const bool archiviata = std::get<1>(GetParam());
    const auto [arrivo, partenza] = Soggiorno214();
    ASSERT_FALSE(arrivo.empty());
    const std::string a = DoppiaLibera(Giorno(arrivo), Giorno(partenza), {"214"});
    const std::string b = DoppiaLibera(Giorno(arrivo), Giorno(partenza), {"214", a});
    ASSERT_FALSE(b.empty());
    const Finestra cambi{"CambioCamera", "Cambio_Prenotazione.mdb", "Cambio_Prenotazione"};
    RIVizivNDT* s = &Apri(!archiviata);
    Trova(*s, 2);
    Catena(*s, Video(arrivo), a, b);
    ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", archiviata ? "2025" : "");
    s = &CopiaAvviata();
    ui.verifyAllExpectationsMet();
    Trova(*s, 2);
    Catena(*s, Video(arrivo), a, b);
    const std::string altra = Marca(archiviata ? "" : "2025");
    ASSERT_EQ(PerMarca(cambi)[altra], 2);
    ui.expectDialog("CambioCamera", [&](forms::Form& f) {
        f["List1"](0).select(0);
        ui.expectMsgBox(forms::StartsWith("Senza il cambio del "), "Cambio Camera", forms::vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2);
        f["T"](1).click();
        f.Unload();
    });
    s->Tasto(14).click();
    ui.verifyAllExpectationsMet();
    std::map<std::string, int> dopo = PerMarca(cambi);
    EXPECT_EQ(dopo[Marca(archiviata ? "2025" : "")], 0) << "the season's chain deleted";
    EXPECT_EQ(dopo[altra], 2) << "the other season's chain";
    core::G().PrefissoStagione.clear();
}

INSTANTIATE_TEST_SUITE_P(Finestre, DemoStagioniCatena,
                         ::testing::Combine(::testing::Values<std::size_t>(0), ::testing::Values(false)),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& i) {
                             return std::string(std::get<1>(i.param) ? "Archiviata" : "Corrente");
                         });

}  // namespace
