// The availability chart's grid and commands, worked as a clerk works them: digits
// typed, a cell opening the day detail, the window laid out again, a new booking,
// quotes and prints.
#include "availability/Disponibilita.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "availability/grafico_test_fixture.h"
#include "booking_screen/RIVizivNDT.h"

using availability::Disponibilita;
using core::G;

namespace {

using namespace availability::prova;

// ---- Grid -------------------------------------------------------------------------

TEST_F(Grafico, DigitsTypedOnTheGridChangeOnlyTheScreen) {
    auto& f = Apri();
    f.Grid1->SetRow(4);
    f.Grid1->SetCol(3);
    f.Grid1->type("a1");
    EXPECT_EQ(Cella(f, 4, 3), "51");
    f.Grid1->pressKey(forms::vbKeyBack);
    f.Grid1->pressKey(forms::vbKeyBack);
    f.Grid1->pressKey(forms::vbKeyBack);
    EXPECT_EQ(Cella(f, 4, 3), "");
    ui.expectMsgBox("Non ci sono informazioni da visualizzare!", "Disponibilità", forms::vbOK, forms::vbExclamation);
    f.Grid1->clickCell(4, 3);
    f.Tasto(1).click();
    EXPECT_EQ(Cella(f, 4, 3), "5");
    ui.verifyAllExpectationsMet();
}

TEST_F(Grafico, ACellClickHandsTheDayToTheDayDetail) {
    Hotel(3, "HOTEL LAGO");
    Tipo(3, "DBL", 2);
    auto& f = Apri();
    f.Combo1->select(2);
    f.Tasto(0).click();
    struct Caso {
        int riga, colonna;
        const char* tipo;
        const char* etichetta;
        const char* giorno;
    };
    for (const Caso& c : {Caso{4, 3, "DBL", "Con", "02/08/2024"}, Caso{3, 2, "DBL", "Occ", "01/08/2024"},
                          Caso{3, 16, "DBL", "", "16/08/2024"}}) {
        if (c.colonna == 16) f.Tasto(1).click();
        ui.expectDialog("DettaglioDispo", [&](forms::Form& d) {
            EXPECT_FALSE(f.Grid1->Enabled());
            const auto& cr = G().CriteriRicerca;
            EXPECT_EQ(cr.CercaData, c.tipo);
            EXPECT_EQ(cr.CercaCliente, c.etichetta);
            EXPECT_EQ(cr.CercaDitta, c.giorno);
            EXPECT_EQ(G().NumeroHotel, 3);
            d.Unload();
        });
        f.Grid1->clickCell(c.riga, c.colonna);
        EXPECT_TRUE(f.Grid1->Enabled());
        EXPECT_EQ(f.ActiveControl(), &f.Tasto(2));
        EXPECT_EQ(f.Combo1->List(f.Combo1->ListIndex()), "  3 - HOTEL LAGO");
        EXPECT_EQ(G().NumeroHotel, 3);
    }
    f.Tasto(2).click();
    EXPECT_EQ(G().NumeroHotel, 1);
    ui.verifyAllExpectationsMet();
}

TEST_F(Grafico, AResizedWindowIsLaidOutAgainWhenItComesBackFromADialog) {
    auto& f = Apri();
    const int prima = f.Tasto(2).Left();
    f.userMoved(f.Left(), f.Top(), 20000, 10000);
    EXPECT_EQ(f.Tasto(2).Left(), prima);
    ui.expectDialog("DettaglioDispo", [](forms::Form& d) { d.Unload(); });
    f.Grid1->clickCell(3, 2);
    EXPECT_EQ(f.Tasto(2).Left(), 20000 - 168 - 1500);
    EXPECT_EQ(f.Tasto(2).Top(), 10000 - 504 - 400);
    EXPECT_EQ(f.Tasto(6).Left(), 20000 - 420 - 4 * 1500);
    EXPECT_EQ(f.Tasto(1).Top(), 10000 - 588 - 800);
    EXPECT_EQ(f.SSFrame1->Width(), 20000 - 252);
    EXPECT_EQ(f.SSFrame1->Height(), f.Tasto(1).Top() - 168);
    EXPECT_EQ(f.Grid1->Height(), f.SSFrame1->Height() - 420);
}

// The day detail opens over the chart's grid and within the screen: the chart's period,
// hotel and buttons stay in sight below it, wherever the clerk left the chart and on a
// screen narrower than the detail's 200-character lines.
TEST_F(Grafico, TheDayDetailOpensOverTheGridLeavingTheChartsControlsInSight) {
    struct Caso {
        const char* nome;
        forms::Size schermo;
        bool spostato;  // the chart moved to the screen's bottom right corner
    };
    for (const Caso& c : {Caso{"as it opens", {20490, 11520}, false}, Caso{"moved to a corner", {20490, 11520}, true},
                          Caso{"on a small screen", {15360, 11520}, false}}) {
        SCOPED_TRACE(c.nome);
        ui.setScreenSize(c.schermo);
        auto& f = Apri();
        if (c.spostato)
            f.userMoved(c.schermo.width - f.Width(), c.schermo.height - f.Height(), f.Width(), f.Height());
        int l = 0, t = 0, w = 0, h = 0;
        ui.expectDialog("DettaglioDispo", [&](forms::Form& d) {
            l = d.Left(), t = d.Top(), w = d.Width(), h = d.Height();
            for (int i = 0; i <= 3; ++i)  // its own buttons inside it
                EXPECT_LE(d["Tasto"](i).Left() + d["Tasto"](i).Width(), w) << i;
            d.Unload();
        });
        f.Grid1->clickCell(3, 2);
        ui.verifyAllExpectationsMet();
        EXPECT_GE(l, 0);
        EXPECT_GE(t, 0);
        EXPECT_LE(l + w, c.schermo.width);
        EXPECT_LE(t + h, c.schermo.height);
        EXPECT_LE(w, f.Width()) << "no wider than the chart";
        EXPECT_GE(h, 4500);
        // Each of the chart's controls below the grid, where it stands on the screen (the
        // title bar only moves it lower), is clear of the detail.
        std::vector<forms::Control*> comandi{&f.Text1(0), &f.Label1(0), &f.Label1(1), &f.Combo1(0), &f.SpinButton1(0)};
        for (int i = 0; i <= 6; ++i) comandi.push_back(&f.Tasto(i));
        for (forms::Control* k : comandi) {
            const int sinistra = f.Left() + k->Left(), alto = f.Top() + k->Top();
            const bool sotto = alto >= t + h, accanto = sinistra >= l + w || sinistra + k->Width() <= l;
            EXPECT_TRUE(sotto || accanto) << k->describe() << " is under the detail";
        }
        f.Unload();
    }
}

// ---- Commands ---------------------------------------------------------------------

TEST_F(Grafico, NewBookingEmptiesTheHandOverFileAndStartsASecondCopy) {
    data.writeText("book1.pss", {"00042,P,101,01/08/2024,03/08/2024,"});
    auto& f = Apri();
    f.Tasto(3).click();
    EXPECT_EQ(files::ReadLines("book1.pss").value_or(Lista{"missing"}), Lista{});
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].kind, process::RecordingLauncher::Kind::Self);
    EXPECT_TRUE(f.IsLoaded());  // the chart stays open
}

TEST_F(Grafico, QuotesAreLoggedOnlyForAnIdentifiedOperator) {
    auto& f = Apri();
    G().CodiceAssistenza = "P";  // the operator is asked for, and gives no code
    ui.expectDialog("Operatore", [](forms::Form& d) { d.Unload(); });
    f.Tasto(4).click();
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
    G().CodiceAssistenza = "";
    data.writeText("opg1.txt", {"rossi"});
    f.Tasto(0).click();
    ui.expectDialog("Preventivi", [](forms::Form& p) { p["Tasto"](3).click(); });
    f.Tasto(4).click();
    const auto righe = data.rows("Storico.mdb", "Storico");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].at("TipoOp").AsString(), "UT");
    EXPECT_EQ(righe[0].at("Operatore").AsString(), "ROSSI");
    EXPECT_EQ(righe[0].at("Operazione").AsString(), "Accesso alla gestione preventivi");
    EXPECT_EQ(righe[0].at("DataOp").AsString(), "20240802");
    EXPECT_EQ(f.VistaDettagliata, 1);  // drawn again in the same view
}

TEST_F(Grafico, PrintFollowsTheViewAndLeavesTheGridAsItIs) {
    auto& f = Apri();
    f.Grid1->SetRow(3);
    f.Grid1->SetCol(4);
    f.Grid1->type("9");
    ui.expectMsgBox("Stampa Camere Libere?", "Stampa Disponibilità", forms::vbYes, forms::vbQuestion);
    ui.expectDialog("MenuStampa");
    f.Tasto(5).click();
    EXPECT_EQ(Cella(f, 3, 4), "109");
    const auto ridotta = files::ReadLines("fd1").value_or(Lista{});
    ASSERT_FALSE(ridotta.empty());
    EXPECT_NE(ridotta[0].find("HOTEL MARE"), std::string::npos);
    f.Tasto(0).click();
    ui.expectDialog("MenuStampa");
    f.Tasto(5).click();
    const auto dettagliata = files::ReadLines("fd1").value_or(Lista{});
    EXPECT_NE(dettagliata, ridotta);
    f.Tasto(6).click();
    ui.expectMsgBox("Stampa Camere Libere?", "Stampa Disponibilità", forms::vbNo, forms::vbQuestion);
    ui.expectDialog("MenuStampa");
    f.Tasto(5).click();
    const auto macro = files::ReadLines("fd1").value_or(Lista{});
    EXPECT_NE(macro, dettagliata);
    EXPECT_NE(macro, ridotta);
    ui.verifyAllExpectationsMet();
}

// Each print shows the busy pointer on the chart while it builds its report,
// and the normal one again before the print menu opens; a report that cannot
// be written leaves the normal pointer under its message.
TEST_F(Grafico, PrintsShowTheBusyPointerWhileTheReportIsBuilt) {
    Categoria(1, "CAMERE", {"DBL"});
    auto& f = Apri();
    struct Caso {
        const char* vista;
        int tasto;  // the button that gives the view
        bool domanda;
    };
    for (const Caso& c : {Caso{"dettagliata", 0, false}, Caso{"ridotta", 1, true}, Caso{"macro", 6, true}}) {
        SCOPED_TRACE(c.vista);
        f.Tasto(c.tasto).click();
        ui.eventi.clear();
        if (c.domanda) ui.expectMsgBox("Stampa Camere Libere?", "Stampa Disponibilità", forms::vbYes, forms::vbQuestion);
        ui.expectDialog("MenuStampa");
        f.Tasto(5).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(ui.eventi, (Lista{"clessidra", "normale", "MenuStampa"}));
        EXPECT_EQ(f.MousePointer(), forms::vbDefault);
        if (c.tasto == 6) f.Tasto(6).click();
    }

    std::filesystem::remove(data.path() / "fd1");
    std::filesystem::create_directory(data.path() / "fd1");  // the print file cannot be written
    for (const Caso& c : {Caso{"dettagliata", 0, false}, Caso{"ridotta", 1, true}, Caso{"macro", 6, true}}) {
        SCOPED_TRACE(c.vista);
        f.Tasto(c.tasto).click();
        ui.eventi.clear();
        if (c.domanda) ui.expectMsgBox("Stampa Camere Libere?", "Stampa Disponibilità", forms::vbNo, forms::vbQuestion);
        ui.expectMsgBox(forms::StartsWith("Impossibile stampare la disponibilità:"), "Disponibilità", forms::vbOK,
                        forms::vbExclamation, [&] { EXPECT_EQ(f.MousePointer(), forms::vbDefault); });
        f.Tasto(5).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(ui.eventi, (Lista{"clessidra", "normale"}));
        if (c.tasto == 6) f.Tasto(6).click();
    }
}


}  // namespace
