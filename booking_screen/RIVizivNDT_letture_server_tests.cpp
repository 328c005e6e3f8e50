// The windows that say in their own words a read that failed, each opened
// from the booking screen on a server that stops answering (paused): one
// wait of the bound, one box that says the lost connection, the window open
// with nothing it could not read, or not open, and no internal error; with
// the server back, the next action works.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/linea_test_fixture.h"
#include "core/globals.h"
#include "platform/db/pg_attesa.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"

using namespace linea_prova;

namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("*/UnaLettura.*");

// The lost connection, the wait ended at the test's bound, in whatever
// words the window puts before it.
const char* const kFermo =
    "([^\r\n]*:\r?\n?)?Il collegamento al server dei dati indicato nel file ServerDati\\.txt si è interrotto \\(il "
    "server non ha risposto per 2 secondi\\)\\.\r\nIl server per ora non risponde: il collegamento sarà ripreso alla "
    "prossima operazione, quando il server sarà di nuovo raggiungibile\\.";

// A window opened by the screen's button `tasto`: `finestra` when it opens
// (nullptr: it does not), its box titled `titolo`. A window reached through
// another one (`via`, opened by `tasto` on a server that answers): the
// server is paused there, and `apri` is the click that opens the window
// (`attese` expects what the window says, where the window reads).
struct Lettura {
    const char* nome;
    int tasto;
    const char* finestra;
    const char* titolo;
    const char* via = nullptr;
    std::function<void(forms::HeadlessDriver&, forms::Form&, const std::function<void()>& attese)> apri = {};
    // What the box says after the lost connection, as a pattern.
    const char* coda = "";
    // What the data folder holds besides booking 42.
    std::function<void(TestDataFolder&)> prepara = {};
    // `via` opened from the hub of "&Altro..." (the screen's `tasto`) by
    // this button of it.
    int dalHub = -1;
};

// The first cell of the chart that has something to show.
void PrimaCellaPiena(forms::HeadlessDriver&, forms::Form& grafico, const std::function<void()>& attese) {
    attese();
    forms::Control& g = grafico["Grid1"](0);
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        for (int c = g.FixedCols(); c < g.Cols(); ++c)
            if (!text::Trim(g.TextMatrix(r, c)).empty()) return g.clickCell(r, c);
    ADD_FAILURE() << "no cell of the chart shows a booking";
}

const Lettura kLetture[] = {
    {"Chart", 13, "Disponibilita", "Disponibilità"},
    {"CompanyArchive", 5, "ArchDitte", "Archivio Ditte"},
    {"AgencyArchive", 6, "ArchAgenzie", "Archivio Agenzie"},
    {"CustomerArchive", 9, "ArchClienti", "Archivio Clienti"},
    {"DayDetail", 13, "DettaglioDispo", "Situazione dettagliata delle camere", "Disponibilita", PrimaCellaPiena},
    // The list of prints ("&Stampe") reads nothing as it opens: its
    // "&Altro" reads the access codes first, and is refused.
    {"Listing", 2, nullptr, "Codice Operatore", "UtilitaStampe1",
     [](forms::HeadlessDriver&, forms::Form& elenco, const std::function<void()>& attese) {
         attese();
         elenco["Tasto"](0).click();
     },
     "\r\nAccesso negato\\.", [](TestDataFolder& data) { data.writeText("QXUtils3.txt", {"Arrivi,Arrivi.stp"}); }},
    // Open on a server that answers, the quote window's "&Trova" reads the
    // list of quotes, and says in its own words that it could not.
    {"QuoteList", 8, nullptr, "Preventivi", "Preventivi",
     [](forms::HeadlessDriver& ui, forms::Form& preventivi, const std::function<void()>& attese) {
         ui.expectInputBox("Inserire il nominativo da cercare", "Trova Preventivo", "ROSSI");
         attese();
         preventivi["Tasto"](8).click();
         EXPECT_EQ(preventivi["List1"](2).ListCount(), 0);
     },
     "", {}, 5},
};

class UnaLettura : public SchermoSuLinea, public ::testing::WithParamInterface<std::size_t> {
protected:
    void TearDown() override {
        db::pg::ImpostaAttesaMassima(attesa_);
        SchermoSuLinea::TearDown();
    }
    bool Carica42(const std::function<void(TestDataFolder&)>& prepara) {
        if (!Prepara()) return false;
        if (prepara) prepara(data);
        ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        Registra42();
        CaricataIntera(ui, *screen);
        attesa_ = db::pg::ImpostaAttesaMassima(std::chrono::seconds(2));
        return true;
    }

private:
    std::chrono::milliseconds attesa_ = db::pg::AttesaMassima();
};

TEST_P(UnaLettura, OnAPausedServerSaysTheLostConnectionOnceAndOpensWithNothingRead) {
    const Lettura& caso = kLetture[GetParam()];
    if (!Carica42(caso.prepara)) GTEST_SKIP() << "a paused server is a server's on a socket folder";
    RIVizivNDT& s = *screen;
    const long long scadute = db::pg::AtteseScadute();
    // Said as the window loads, once; the window then opens.
    const auto attese = [&] {
        if (caso.finestra) ui.expectDialog(caso.finestra, [](forms::Form& f) { f.Unload(); });
        ui.expectMsgBox(forms::MatchesRegex(std::string(kFermo) + caso.coda), caso.titolo, forms::vbOK,
                        forms::vbExclamation);
    };
    if (caso.via) {
        if (caso.dalHub >= 0)
            ui.expectDialog("AltreInfoPreno", [&](forms::Form& hub) { hub["Tasto"](caso.dalHub).click(); });
        ui.expectDialog(caso.via, [&](forms::Form& via) {
            linea->Sospendi();
            caso.apri(ui, via, attese);
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(db::pg::AtteseScadute(), scadute + 1);
            linea->Riprendi();
            if (via.IsLoaded()) via.Unload();
        });
        s.Tasto(caso.tasto).click();
        ui.verifyAllExpectationsMet();
    } else {
        linea->Sospendi();
        attese();
        s.Tasto(caso.tasto).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(db::pg::AtteseScadute(), scadute + 1);
    }
    linea->Riprendi();
    CaricataIntera(ui, s);
}

INSTANTIATE_TEST_SUITE_P(Finestre, UnaLettura, ::testing::Range<std::size_t>(0, std::size(kLetture)),
                         [](const ::testing::TestParamInfo<std::size_t>& i) { return std::string(kLetture[i.param].nome); });

}  // namespace
