#pragma once
// The booking screen on the test server reached through a line the test
// cuts, and what the restart tests of the screen and of its windows share.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/postazioni_test_fixture.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "platform/db/db.h"
#include "platform/db/pg_blocchi.h"
#include "platform/db/pg_sessione.h"
#include "platform/db/server.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/linea.h"
#include "testsupport/test_data_folder.h"

namespace linea_prova {

using booking_screen::RIVizivNDT;

// The booking screen on a test server reached through a line the test cuts.
class SchermoSuLinea : public ::testing::Test {
protected:
    void TearDown() override {
        core::FallisciAlPasso("");
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    long Righe(const char* file, const char* tabella, int hotel, int numero) {
        return data.count(file, tabella, "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, numero});
    }
    // Two hotels with room 101 each, every connection of the program on a
    // line the test cuts, and the booking screen started; false when the
    // run has no server on a socket folder.
    bool Prepara() {
        if (TestServerBackend().empty()) return false;
        linea = std::make_unique<Linea>(TestServerBackend());
        if (linea->Connessione().empty()) return false;
        db::CloseAll();
        data.writeText(db::kFileServer, {linea->Connessione(), data.serverPrefix()});
        files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
        data.writeText("opg1.txt", {"Mario"});
        for (int h : {1, 2}) {
            data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", h}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
            data.add("NumeriCamere.mdb", "NumeriCamere",
                     {{"NumeroHotel", h}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
            data.add("AnagraficaHotels.mdb", "AnagraficaHotels",
                     {{"Numero", h}, {"RagioneSociale", h == 1 ? "HOTEL UNO" : "HOTEL DUE"}});
        }
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 41}});
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 2}, {"PrenotazioniHotel", 40}});
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        screen = &ui.start<RIVizivNDT>();
        return true;
    }
    // Booking 42 typed and "&Registra" clicked; the boxes are the caller's.
    void Registra42() {
        postazioni_prova::Prenotazione42(*screen);
        screen->Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }

    // The server restarted: every session of this process, the locks' one
    // included, is ended, and the server takes new ones at once. (A session
    // an earlier test of the process left on its own line, gone with it,
    // is gone on the server already.)
    void Riavvia() {
        std::vector<int> sessioni = db::pg::PidSessioniDati();
        sessioni.push_back(db::pg::PidConnessioneBlocchi());
        for (int pid : sessioni)
            if (pid != 0) EndServerSession(TestServerBackend(), pid);
    }

    TestDataFolder data;
    std::unique_ptr<Linea> linea;
    forms::HeadlessDriver ui;
    RIVizivNDT* screen = nullptr;
};

// "&Trova" by the booking's number, every status and hotel; `intanto` runs
// once the search window is filled in, before its button; `poi` expects
// what follows the window.
inline void TrovaNumero42(forms::HeadlessDriver& ui, RIVizivNDT& s, const std::function<void()>& intanto = {},
                   const std::function<void()>& poi = {}) {
    ui.expectDialog("CosaCercare", [intanto](forms::Form& f) {
        auto& d = static_cast<booking_records::CosaCercare&>(f);
        d.Text1(3).type("42");
        d.Combo1->select(8);  // "Tutte"
        if (intanto) intanto();
        d.Tasto(0).click();
    });
    if (poi) poi();
    s.Tasto(3).click();
    ui.verifyAllExpectationsMet();
}

// The lost connection as the screen says it, once, whatever read met it.
inline void Interrotto(forms::HeadlessDriver& ui) {
    ui.expectMsgBox(forms::MatchesRegex("(Impossibile leggere l'elenco delle prenotazioni:\r\n)?Il collegamento al "
                                        "server dei dati indicato nel file ServerDati\\.txt si è interrotto[\\s\\S]*"),
                    forms::MatchesRegex("Prenotazioni|Elenco prenotazioni"), forms::vbOK, forms::vbExclamation);
}

// The screen as a new card: no number, no name, no room.
inline void SchedaNuova(RIVizivNDT& s) {
    EXPECT_LE(core::G().NumeroPrenotazione, 0);
    EXPECT_EQ(text::Trim(s.Text1(0).Text()), "");
    EXPECT_EQ(s.List1(2).ListCount(), 0);
}

// Booking 42 found by its number and picked: the whole card.
inline void CaricataIntera(forms::HeadlessDriver& ui, RIVizivNDT& s) {
    TrovaNumero42(ui, s);
    ASSERT_EQ(s.List1(0).ListCount(), 1);
    s.List1(0).select(0);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(core::G().NumeroPrenotazione, 42);
    EXPECT_EQ(text::Trim(s.Text1(0).Text()), "ROSSI");
    EXPECT_EQ(text::Trim(s.Text1(4).Text()), "2");
    EXPECT_EQ(s.List1(2).ListCount(), 1);
}

}  // namespace linea_prova
