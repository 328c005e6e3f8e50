// A hotel move on a server whose connection is cut as the move is stored:
// what the user is told is what the server holds.
#include <gtest/gtest.h>

#include <string>

#include "booking_records/CambiaHotel.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "platform/db/db.h"
#include "platform/db/server.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/linea.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;

namespace {

constexpr int CambiaHtl = 12;

struct Taglio {
    const char* nome;
    bool commitArriva;  // the server gets the COMMIT before the line goes
};

class CambioHotelCollegamento : public ::testing::TestWithParam<Taglio> {
protected:
    void TearDown() override {
        core::FallisciAlPasso("");
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    long Righe(const char* file, const char* tabella, int hotel, int numero) {
        return data.count(file, tabella, "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, numero});
    }

    TestDataFolder data;
};

// Booking 42 of hotel 1, typed and saved through the screen with every
// connection of the program on a line the test cuts; then "C&ambia Htl" to
// hotel 2, the line cut at the move's COMMIT.
TEST_P(CambioHotelCollegamento, AMoveCutAtItsCommitSaysWhatTheServerHolds) {
    const Taglio caso = GetParam();
    if (TestServerBackend().empty()) GTEST_SKIP() << "a connection to cut is a server's";
    Linea linea(TestServerBackend());
    if (linea.Connessione().empty()) GTEST_SKIP() << "the test server is not on a socket folder";
    db::CloseAll();
    data.writeText(db::kFileServer, {linea.Connessione(), data.serverPrefix()});

    files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
    data.writeText("opg1.txt", {"Mario"});
    for (int h : {1, 2}) {
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", h}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", h}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
        data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", h}, {"RagioneSociale", h == 1 ? "HOTEL UNO" : "HOTEL DUE"}});
    }
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 41}});
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 2}, {"PrenotazioniHotel", 40}});

    core::ResetGlobals();
    files::SetWorkstation({1, 0, ""});
    forms::HeadlessDriver ui;
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    s.Text1(0).type("rossi");
    s.Text1(4).type("2");
    s.Text1(10).type("010624");
    s.Text1(15).SetText("01/06/2024");
    s.Text1(16).SetText("03/06/2024");
    s.Text1(17).SetText("1");
    s.Text1(18).SetText("101");
    s.Text1(19).SetText("DBL");
    s.Text1(20).SetText("2");
    s.Text1(21).SetText("bb");
    s.Text1(22).SetText("90");
    s.Tasto(10).click();
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    core::G().NumeroPrenotazione = 42;
    s.RecuperaPrenotazione();
    s.PrenotazioneCaricata = 1;

    // The last step of the move before it is stored.
    core::AzioneAlPasso("sposta-postata", [&] { linea.TagliaAlCommit(caso.commitArriva); });
    ui.expectDialog("CambiaHotel", [](forms::Form& f) {
        auto& d = static_cast<booking_records::CambiaHotel&>(f);
        d.Combo1->select(1);
        d.Tasto(0).click();
    });
    if (caso.commitArriva)
        ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    else
        ui.expectMsgBox(forms::MatchesRegex("Trasferimento non riuscito \\(errore 3151 - (.|\r|\n)*\\)\\.\r\n"
                                            "La prenotazione è rimasta nell'hotel n\\. 1\\."),
                        "Cambia Hotel", forms::vbOK, forms::vbExclamation);
    s.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(linea.CommitTagliato()) << caso.nome;

    const int hotel = caso.commitArriva ? 2 : 1, numero = caso.commitArriva ? 41 : 42;
    for (auto [file, tabella] : {std::pair{"Scheda_Prenotazione.mdb", "Scheda_Prenotazione"},
                                 std::pair{"Camere_Prenotazione.mdb", "Camere_Prenotazione"}}) {
        EXPECT_EQ(Righe(file, tabella, hotel, numero), 1) << caso.nome << ", " << tabella;
        EXPECT_EQ(Righe(file, tabella, 3 - hotel, caso.commitArriva ? 42 : 41), 0) << caso.nome << ", " << tabella;
    }
    EXPECT_EQ(data.rows("Contatori.mdb", "Contatori", "NumeroHotel = 2")[0]["PrenotazioniHotel"].AsLong(),
              caso.commitArriva ? 41 : 40)
        << caso.nome;
    EXPECT_EQ(core::G().NumeroHotel, 1);
}

INSTANTIATE_TEST_SUITE_P(Casi, CambioHotelCollegamento,
                         ::testing::Values(Taglio{"stored, its answer lost", true}, Taglio{"lost before it was stored", false}),
                         [](const auto& info) { return std::string(info.param.commitArriva ? "Registrato" : "NonRegistrato"); });

}  // namespace
