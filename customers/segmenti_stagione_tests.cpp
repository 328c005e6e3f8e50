// A customer's default market segments live in the segments file of the
// season open (the historical archive's customers, codes above 1000000, in
// its own file of that season), whichever road writes, moves, clears or
// reads them: the segments window, the first save of a new card, the card
// put away unsaved, and the booking screen taking a regular customer.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "booking_records/InsSegmenti.h"
#include "booking_screen/RIVizivNDT.h"
#include "customers/archclienti_test_fixture.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

RIVIZIV_SERVER_TESTS("*SegmentiStagione*");

namespace {

using customers::ArchClienti;

// The current season (no prefix) and an archived one opened at the start.
const std::string Stagioni[] = {"", "2025"};

std::string Altra(const std::string& stagione) { return stagione.empty() ? "2025" : ""; }

std::string File(const std::string& stagione, int32_t cliente) {
    return stagione + (cliente > 1000000 ? "TipiAssegnatiStorico.mdb" : "TipiAssegnati.mdb");
}

class SegmentiStagione : public RegistroClienti {
protected:
    // "+" in the type field opens the card's segments, where `sigla` is
    // typed as the first kind's code (after checking what the window shows)
    // and "&Registra" pressed.
    void Segmenti(ArchClienti& f, const std::string& mostrata, const std::string& sigla) {
        ui.expectDialog("InsSegmenti", [mostrata, sigla](forms::Form& form) {
            auto& w = static_cast<booking_records::InsSegmenti&>(form);
            EXPECT_EQ(w.Text1(0).Text(), mostrata);
            w.Text1(0).SetText("");
            w.Text1(0).type(sigla);
            w.T(0).click();
        });
        f.Text1(22).type("+");
        ui.verifyAllExpectationsMet();
    }
    long long Righe(const std::string& file, int32_t cliente, const std::string& sigla = "") {
        std::string criterio = "NumeroHotel = 1 and NumeroPrenotazione = 999999 and CodiceCliente = ?";
        if (sigla.empty()) return data.count(file, "TipiClienti", criterio, {cliente});
        return data.count(file, "TipiClienti", criterio + " and NSegmento = 1 and Sigla = ?", {cliente, sigla});
    }
    void Contatori(int clienti) {
        db::OpenDatabase("Contatori.mdb").Execute("UPDATE Contatori SET Clienti = ? WHERE NumeroHotel = 1", {clienti});
    }
};

// The first save hands the rows typed under the working code to the drawn
// code, in the file of that code in the season open.
TEST_F(SegmentiStagione, ANewCardSavedTakesItsSegmentsInTheSeasonOpen) {
    struct Caso {
        const char* stagione;
        int contatore;
        int32_t codice;
    };
    const Caso casi[] = {{"", 57, 58}, {"2025", 60, 61}, {"2025", 1000000, 1000001}, {"", 1000004, 1000005}};
    Contatore(0);
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.stagione) + " " + std::to_string(c.codice));
        core::G().PrefissoStagione = c.stagione;
        Contatori(c.contatore);
        ArchClienti& f = Apri(0);
        f.Tasto(7).click();
        ASSERT_EQ(f.Text1(0).Text(), "-1");
        Segmenti(f, "", "bus");
        EXPECT_EQ(Righe(File(c.stagione, -1), -1, "BUS"), 1);
        f.Text1(1).type("CLIENTE " + std::to_string(c.codice));
        NoNote();
        f.Tasto(0).click();
        ui.verifyAllExpectationsMet();

        EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali", "Codice = ?", {c.codice}), 1);
        EXPECT_EQ(Righe(File(c.stagione, c.codice), c.codice, "BUS"), 1);
        for (const std::string& stagione : {std::string(c.stagione), Altra(c.stagione)})
            for (const std::string& file : {File(stagione, -1), File(stagione, 1000001)})
                EXPECT_EQ(Righe(file, -1), 0) << file;
        EXPECT_EQ(Righe(File(Altra(c.stagione), c.codice), c.codice), 0);
        f.Tasto(6).click();
    }
}

// A new card put away unsaved ("&Esci", a new card begun) takes its rows
// away from the season open's file.
TEST_F(SegmentiStagione, ANewCardLeftUnsavedTakesItsSegmentsAway) {
    for (const std::string& stagione : Stagioni)
        for (int tasto : {6, 7}) {  // "&Esci", "&Nuovo"
            SCOPED_TRACE(stagione + " " + std::to_string(tasto));
            // Another season's rows of the working code are not this card's.
            db::OpenDatabase(File(Altra(stagione), -1)).Execute("DELETE FROM TipiClienti WHERE CodiceCliente = ?", {-1});
            data.add(File(Altra(stagione), -1), "TipiClienti",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", 999999}, {"CodiceCliente", -1}, {"NSegmento", 1},
                      {"Sigla", "ALTRA"}});
            core::G().PrefissoStagione = stagione;
            ArchClienti& f = Apri(0);
            f.Tasto(7).click();
            Segmenti(f, "", "bus");
            ASSERT_EQ(Righe(File(stagione, -1), -1, "BUS"), 1);
            f.Tasto(tasto).click();
            EXPECT_EQ(Righe(File(stagione, -1), -1, "BUS"), 0);
            EXPECT_EQ(Righe(File(Altra(stagione), -1), -1, "ALTRA"), 1);
            if (tasto == 7) f.Tasto(6).click();
        }
}

// A stored card's segments are read and written in the season open's file
// of its code.
TEST_F(SegmentiStagione, AStoredCardsSegmentsChangeInTheSeasonOpen) {
    Cliente(40, "ROSSI MARIO");
    for (const std::string& stagione : Stagioni)
        data.add(File(stagione, 40), "TipiClienti",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 999999}, {"CodiceCliente", 40}, {"NSegmento", 1},
                  {"Sigla", "S" + stagione}});
    for (const std::string& stagione : Stagioni) {
        SCOPED_TRACE(stagione);
        core::G().PrefissoStagione = stagione;
        ArchClienti& f = Apri(40);
        ASSERT_EQ(f.Text1(0).Text(), "40");
        Segmenti(f, "S" + stagione, "v" + stagione);
        EXPECT_EQ(Righe(File(stagione, 40), 40, "V" + stagione), 1);
        EXPECT_EQ(Righe(File(stagione, 40), 40), 1);
        // The other season's row is as it was left.
        EXPECT_EQ(Righe(File(Altra(stagione), 40), 40, (stagione.empty() ? "S" : "V") + Altra(stagione)), 1);
        f.Tasto(6).click();
    }
}

// The renumbering of the codes is refused while any season's file holds a
// customer's segments under a code, the historical archive's customers' file
// of each season included; rows under a new card's working code hold none.
TEST_F(SegmentiStagione, TheRenumberingLooksAtEverySeasonsSegments) {
    Contatore(8);
    Cliente(7, "CLIENTE 7");
    ArchClienti& f = Apri(7);
    for (const std::string& stagione : Stagioni)
        for (const int32_t codice : {7, 1000003}) {
            const std::string file = File(stagione, codice);
            SCOPED_TRACE(file + " " + std::to_string(codice));
            data.add(file, "TipiClienti",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", 999999}, {"CodiceCliente", codice}, {"NSegmento", 1},
                      {"Sigla", "BUS"}});
            ui.expectMsgBox(forms::StartsWith("Rinumerazione impossibile"), "Rinumerazione Clienti", forms::vbOK,
                            forms::vbExclamation);
            f.Text1(1).pressKey(forms::vbKeyF10);
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali", "Codice = 7 and CognomeNome = 'CLIENTE 7'"),
                      1);

            db::OpenDatabase(file).Execute("UPDATE TipiClienti SET CodiceCliente = ?", {-1});
            ui.expectMsgBox("Rinumerare tutti i codici dei Clienti?", "Rinumerazione Clienti", forms::vbNo,
                            forms::vbQuestion | forms::vbDefaultButton2);
            f.Text1(1).pressKey(forms::vbKeyF10);
            ui.verifyAllExpectationsMet();
            db::OpenDatabase(file).Execute("DELETE FROM TipiClienti WHERE CodiceCliente = ?", {-1});
        }
}

// The booking screen, taking a regular customer, copies the customer's
// defaults of the season open into the booking's own segments.
struct CasoPrenotazione {
    const char* stagione;
    int32_t codice;
    const char* nome;
};

class SegmentiStagionePrenotazione : public ::testing::TestWithParam<CasoPrenotazione> {
protected:
    SegmentiStagionePrenotazione() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
    }
    ~SegmentiStagionePrenotazione() override { core::ResetGlobals(); }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_P(SegmentiStagionePrenotazione, TheBookingTakesTheCustomersDefaultsOfTheSeasonOpen) {
    const CasoPrenotazione& c = GetParam();
    const std::string stagione = c.stagione;
    data.add("ClientiAbituali.mdb", "ClientiAbituali",
             {{"NumeroHotel", 1}, {"Codice", c.codice}, {"CognomeNome", c.nome}, {"Localita", "ROMA"},
              {"DataNascita", "19800215"}, {"Commento", "VIP"}, {"Camera", "101"}});
    for (const std::string& s : Stagioni)
        data.add(File(s, c.codice), "TipiClienti",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 999999}, {"CodiceCliente", c.codice}, {"NSegmento", 1},
                  {"Sigla", "S" + s}});
    auto& screen = ui.start<booking_screen::RIVizivNDT>();
    core::G().PrefissoStagione = stagione;
    core::G().NumeroPrenotazione = -1;
    ui.expectMsgBox(std::string(c.nome) +
                        "\r\nresidente in ROMA\r\nnato/a il 15/02/1980\r\nNote : VIP\r\nCamera abituale : "
                        "101\r\nE' il Cliente cercato?",
                    "Clienti Abituali", forms::vbYes, forms::vbQuestion);
    ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", forms::vbYes,
                    forms::vbQuestion | forms::vbDefaultButton2);
    screen.Text1(0).type(c.nome);
    screen.Text1(0).pressEnter();
    ui.verifyAllExpectationsMet();

    const auto righe =
        data.rows(stagione + "TipiAssegnati.mdb", "TipiClienti", "NumeroPrenotazione = -1 and CodiceCliente = 0");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].at("Sigla").AsString(), "S" + stagione);
    EXPECT_EQ(data.count(Altra(stagione) + "TipiAssegnati.mdb", "TipiClienti", "NumeroPrenotazione = -1"), 0);
}

INSTANTIATE_TEST_SUITE_P(Stagioni, SegmentiStagionePrenotazione,
                         ::testing::Values(CasoPrenotazione{"", 3, "ROSSI MARIO"},
                                           CasoPrenotazione{"2025", 3, "ROSSI MARIO"},
                                           CasoPrenotazione{"", 1000003, "BIANCHI ANNA"},
                                           CasoPrenotazione{"2025", 1000003, "BIANCHI ANNA"}));

}  // namespace
