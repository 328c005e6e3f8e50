// An arrangement sheet against another workstation's change of the same
// booking: a sheet left open writes nothing over a change made after it read
// the room, nor anything at all for a booking moved or deleted since, and a
// sheet is not opened on a screen copy that is stale already.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "booking_screen/postazioni_finestre_fixture.h"
#include "testsupport/server_tests.h"

// An arrangement sheet open while another workstation saves, with the data folders on the test
// server too.
RIVIZIV_SERVER_TESTS("*PostazioniFoglioAperto.*");

using namespace postazioni_prova;

namespace {

// Booking 42 with an offer to pick on the sheet and an arrangement whose
// build writes lines for room 101; HOTEL BELVEDERE to move it to.
class PostazioniFoglio : public PostazioniFinestre {
protected:
    PostazioniFoglio() {
        data.add("OfferteSpeciali.mdb", "OfferteSpeciali",
                 {{"NumeroHotel", 1}, {"Sigla", "EARLY"}, {"Descrizione", "Prenota prima"}, {"DataInizioA", "20240101"},
                  {"DataFineA", "20241231"}});
        data.add("VociFattura.mdb", "VociFattura",
                 {{"NumeroHotel", 1}, {"Codice", 10}, {"Reparto", "ARR"}, {"Importo", text::Currency(45)},
                  {"Descrizione", "PERNOTTAMENTO"}, {"Pacchetto", 0}});
        data.add("Arrangiamenti.mdb", "NomiArrangiamenti",
                 {{"NumeroHotel", 1}, {"Sigla", "BB"}, {"Descrizione", "PERNOTTAMENTO E COLAZIONE"}});
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", 1}, {"Sigla", "BB"}, {"CodiceVoce", 10}, {"Quantita", 2.0}});
    }
    // The room's sheet opened from "Arrang." on the screen's first room line.
    static void ApriFoglio(forms::HeadlessDriver& ui, RIVizivNDT& s, const std::string& foglio,
                           const std::function<void(forms::Form&)>& guida) {
        s.List1(2).select(0);
        ui.expectDialog(foglio, guida);
        s.Text1(21).focus();
        s.Text1(21).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
    }
    // "Pacc" 5 on the room line, confirmed, the booking saved.
    static void PacchettoCinque(forms::HeadlessDriver& ui, RIVizivNDT& s) {
        s.List1(2).select(0);
        s.Text1(28).SetText("5");
        s.Tasto(10).click();
        Registra(ui, s);
    }
    std::vector<std::map<std::string, db::Value>> Camere() {
        return data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ?", {42});
    }
    using PostazioniFinestre::Righe;
    long Righe() { return data.count("Arrangiamento.mdb", "Arrangiamento", "CodiceCliente = ?", {42}); }
};

struct CasoFoglio {
    const char* nome;
    const char* foglio;
    // Cancellata, Spostata: the other workstation deletes the booking, or
    // moves it to HOTEL BELVEDERE, and the sheet left open tries "&Registra"
    // twice.
    enum { Registra, Cancella, Apertura, Cancellata, Spostata } comando;
    bool Andata() const { return comando == Cancellata || comando == Spostata; }
};

class PostazioniFoglioAperto : public PostazioniFoglio, public ::testing::WithParamInterface<CasoFoglio> {};

// Workstation 1 has booking 42 on its screen (and, unless it opens the
// sheet only later, the room's sheet open on it); workstation 2 sets "Pacc" 5 on the room line
// and saves. Then workstation 1 picks an offer and "&Registra", or marks a
// line and "&Cancella", in the sheet it left open, or opens the sheet only
// now, from its older copy. Nothing is written over workstation 2's change:
// the booking save's own message says why, and the sheet shows the room as
// it is stored now; a "&Registra" after that is written. When workstation
// 2 deleted the booking or moved it to another hotel instead, no "&Registra"
// of the sheet writes anything, before or after it read the room again, and
// each says the booking has gone.
TEST_P(PostazioniFoglioAperto, ASheetWritesNothingOverAChangeMadeSinceItReadTheBooking) {
    const CasoFoglio caso = GetParam();
    data.writeParametri({{12, std::string(caso.foglio) == "ArranPreno2" ? "S" : "N"}});
    {
        // The room's lines built once from its arrangement.
        core::ResetGlobals();
        forms::HeadlessDriver ui;
        RIVizivNDT& s = ui.start<RIVizivNDT>();
        Trova(ui, s);
        ApriFoglio(ui, s, caso.foglio, [](forms::Form& f) {
            f["Text1"](2).focus();
            f["Text1"](2).pressEnter();
            f["Tasto"](2).click();
        });
        s.Tasto(10).click();
        Registra(ui, s);
    }
    const long righe = Righe();
    ASSERT_GT(righe, 0);

    Pipe pronta, cambiata;
    const pid_t prima = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        if (caso.comando == CasoFoglio::Apertura) {
            pronta.Send();
            ASSERT_TRUE(cambiata.Wait());
            s.List1(2).select(0);
            ui.expectMsgBox(Superata, "Arrangiamento", forms::vbOK, forms::vbExclamation);
            s.Text1(21).focus();
            s.Text1(21).pressKey(forms::vbKeyF1);
            ui.verifyAllExpectationsMet();
            return;
        }
        ApriFoglio(ui, s, caso.foglio, [&](forms::Form& f) {
            EXPECT_EQ(text::Trim(f["Text1"](8).Text()), "1");
            pronta.Send();
            ASSERT_TRUE(cambiata.Wait());
            if (caso.comando != CasoFoglio::Cancella) {
                f["Combo1"](0).SetListIndex(2);  // EARLY
            } else {
                ASSERT_GT(f["List1"](0).ListCount(), 0);
                f["List1"](0).select(0);
                ui.expectMsgBox("Sei sicuro?", "Cancella Arrangiamento", forms::vbYes,
                                forms::vbQuestion | forms::vbDefaultButton2);
            }
            const char* rifiuto = caso.Andata() ? Spostata : Superata;
            ui.expectMsgBox(rifiuto, "Arrangiamento", forms::vbOK, forms::vbExclamation);
            f["Tasto"](caso.comando == CasoFoglio::Cancella ? 1 : 0).click();
            ui.verifyAllExpectationsMet();
            if (caso.Andata()) {
                // Read again, the booking is no longer there to be written.
                f["Combo1"](0).SetListIndex(2);
                ui.expectMsgBox(rifiuto, "Arrangiamento", forms::vbOK, forms::vbExclamation);
                f["Tasto"](0).click();
                ui.verifyAllExpectationsMet();
                f["Tasto"](2).click();
                return;
            }
            // The room read again: the package days as the other workstation saved them.
            EXPECT_EQ(text::Trim(f["Text1"](8).Text()), "5");
            if (caso.comando == CasoFoglio::Registra) {
                f["Combo1"](0).SetListIndex(2);
                f["Tasto"](0).click();
            }
            f["Tasto"](2).click();
        });
    });
    ASSERT_TRUE(Attendi(pronta, prima));
    EXPECT_TRUE(Finita(Postazione(2, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        if (caso.comando == CasoFoglio::Cancellata)
            CancellaPerSempre(ui, s);
        else if (caso.comando == CasoFoglio::Spostata)
            VersoBelvedere(ui, s);
        else
            PacchettoCinque(ui, s);
    })));
    // What the deletion or the move leaves of the booking's rows, the sheet
    // must leave too: under the old number and under the new one.
    const auto lasciate = data.rows("Arrangiamento.mdb", "Arrangiamento");
    const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione");
    const std::string stamp = Stamp(2, 41);
    cambiata.Send();
    EXPECT_TRUE(Finita(prima));
    if (caso.Andata()) {
        EXPECT_EQ(Righe("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 2, 41),
                  caso.comando == CasoFoglio::Spostata ? 1 : 0);
        EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = 1"), 0);
        EXPECT_EQ(data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione"), camere);
        EXPECT_EQ(data.rows("Arrangiamento.mdb", "Arrangiamento"), lasciate)
            << "nothing is written for a booking that is gone";
        EXPECT_EQ(Stamp(2, 41), stamp);
        EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
        return;
    }

    ASSERT_EQ(Camere().size(), 1u);
    EXPECT_EQ(Camere()[0].at("GiorniTariffa").AsLong(), 5);
    EXPECT_EQ(text::Trim(Camere()[0].at("OffertaS").AsString()),
              caso.comando == CasoFoglio::Registra ? "EARLY" : "")
        << "only the sheet's write made after it read the room again";
    EXPECT_EQ(Righe(), righe);
}

INSTANTIATE_TEST_SUITE_P(
    Fogli, PostazioniFoglioAperto,
    ::testing::Values(CasoFoglio{"RegistraStagionale", "ArranPreno2", CasoFoglio::Registra},
                      CasoFoglio{"Registra", "ArranPreno", CasoFoglio::Registra},
                      CasoFoglio{"CancellaStagionale", "ArranPreno2", CasoFoglio::Cancella},
                      CasoFoglio{"Cancella", "ArranPreno", CasoFoglio::Cancella},
                      CasoFoglio{"AperturaStagionale", "ArranPreno2", CasoFoglio::Apertura},
                      CasoFoglio{"Apertura", "ArranPreno", CasoFoglio::Apertura},
                      CasoFoglio{"CancellataStagionale", "ArranPreno2", CasoFoglio::Cancellata},
                      CasoFoglio{"Cancellata", "ArranPreno", CasoFoglio::Cancellata},
                      CasoFoglio{"SpostataStagionale", "ArranPreno2", CasoFoglio::Spostata},
                      CasoFoglio{"Spostata", "ArranPreno", CasoFoglio::Spostata}),
    [](const ::testing::TestParamInfo<CasoFoglio>& i) { return std::string(i.param.nome); });

}  // namespace
