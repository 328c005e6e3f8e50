// The room-change window between two workstations: it asks the room before
// it takes the booking lock, and asks it again under the lock before it
// writes. A booking another workstation saves on the room in that instant
// refuses the change (or the deletion that gives the room back), and nothing
// is written; a save elsewhere lets it through.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "booking_records/CambioCamera.h"
#include "booking_screen/postazioni_test_fixture.h"
#include "core/modifica.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("*/CambiPostazioni.*");

namespace {

using namespace postazioni_prova;

struct Caso {
    const char* nome;
    bool cancella;           // the stored change deleted, instead of a change stored
    int32_t prenotazione;    // whose window: 42 (room 101, 1-3 June) or 40 (room 104, 1-5 June)
    const char* occupata;    // booking 30 on room 102 from 3 June: the clerk is asked, and goes on
    const char* altra;       // the room workstation 2 saves booking 43 on, 2-3 June
    const char* rifiuto;     // the window's box once the lock is free; "" none
    std::vector<std::string> cambi;  // the window's booking's changes after
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class CambiPostazioni : public Postazioni, public ::testing::WithParamInterface<Caso> {
protected:
    CambiPostazioni() {
        for (const char* n : {"102", "104", "105"})
            data.add("NumeriCamere.mdb", "NumeriCamere",
                     {{"NumeroHotel", 1}, {"NumeroCamera", n}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
    }
    void Memorizzata(int32_t n, const std::string& camera, const std::string& arrivo, const std::string& partenza) {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"TipoPrenotazione", "C"}, {"NomeCliente", "NERI"},
                  {"NumeroPersone", 2}, {"Prezzo", 400}, {"DataRegistrazione", "20240510"}, {"DataModifica", "20240510"},
                  {"CodiceDitta", 0}, {"CodiceAgenzia", 0}, {"CodiceAllotment", 0}, {"Operatore", " "}});
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"NumeroCamera", camera}, {"TipoCamera", "DBL"},
                  {"QuantitàCamere", 1}, {"DataArrivo", arrivo}, {"DataPartenza", partenza}, {"TipoPrenotazione", "C"},
                  {"NumeroPersone", 2}, {"Trattamento", "BB"}, {"Prezzo", 100}, {"Totale", 400}, {"GiorniTariffa", 1}});
    }
    std::vector<std::string> Cambi(int32_t n) {
        std::vector<std::string> out;
        for (auto& r : data.rows("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                                 "NumeroHotel = 1 and NumeroPrenotazione = ?", {n}))
            out.push_back(r["DataCambio"].AsString() + " " + text::Trim(r["NumeroCameraP"].AsString()) + " " +
                          text::Trim(r["NumeroCameraD"].AsString()));
        return out;
    }
};

TEST_P(CambiPostazioni, TheWindowAsksTheRoomAgainUnderTheLockAndWritesNothingWhenTakenMeanwhile) {
    const Caso& c = GetParam();
    if (c.prenotazione == 40) Memorizzata(40, "104", "20240601", "20240605");
    if (std::string(c.occupata) == "102") Memorizzata(30, "102", "20240603", "20240605");
    if (c.cancella) {
        data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                 {{"NumeroHotel", 1}, {"CodiceCliente", 0}, {"NumeroPrenotazione", 42}, {"DataCambio", "20240602"},
                  {"NumeroCameraP", "101"}, {"NumeroCameraD", "102"}, {"Registrazione", " "}});
    }

    // This workstation's screen is up before workstation 2's change begins.
    core::ResetGlobals();
    files::SetWorkstation({1, 0, ""});
    forms::HeadlessDriver ui;
    RIVizivNDT& s = ui.start<RIVizivNDT>();

    // Workstation 2 saves booking 43 and stops halfway, the lock held and its
    // room not yet written, until this workstation waits for the lock.
    Pipe inPausa, inAttesa;
    const std::string altra = c.altra;
    const pid_t seconda = Postazione(2, [&](forms::HeadlessDriver& ui2, RIVizivNDT& s2) {
        core::AzioneAlPasso("camere-tolte", [&] {
            inPausa.Send();
            ASSERT_TRUE(inAttesa.Wait(60000));
        });
        s2.Text1(0).type("bianchi");
        s2.Text1(4).type("2");
        s2.Text1(10).type("010624");
        RigaCamera(s2, altra, "02/06/2024", "03/06/2024");
        Registra(ui2, s2, 43);
        core::AzioneAlPasso("", nullptr);
        s2.Tasto(4).click();
    });
    ASSERT_TRUE(Attendi(inPausa, seconda));

    core::G().NumeroPrenotazione = c.prenotazione;
    ui.expectDialog("CambioCamera", [&](forms::Form& f) {
        auto& w = static_cast<booking_records::CambioCamera&>(f);
        if (c.cancella) {
            w.List1(0).select(0);
        } else {
            w.Text1(0).SetText("02/06/2024");
            w.Text1(1).SetText(c.prenotazione == 40 ? "104" : "101");
            w.Text1(2).SetText("102");
        }
        if (std::string(c.occupata) == "102")
            ui.expectMsgBox("La camera 102 non è libera dal 02/06/2024 al 05/06/2024:\r\nTrovata Prenotazione n. 30.\r\n"
                            "Registro comunque il cambio?",
                            "Cambio Camera", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        if (*c.rifiuto) ui.expectMsgBox(c.rifiuto, "Cambio Camera", forms::vbOK, forms::vbExclamation);
        // Workstation 2 goes on as this one waits for the lock.
        core::AzioneAlPasso("blocco-atteso", [&] { inAttesa.Send(); });
        w.T(c.cancella ? 1 : 0).click();
        core::AzioneAlPasso("", nullptr);
        // Refused, what was typed stays, to be asked again.
        if (*c.rifiuto && !c.cancella) {
            EXPECT_EQ(w.Text1(2).Text(), "102");
        }
        w.T(2).click();
    });
    s.Tasto(14).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(Finita(seconda));    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 43"), 1);
    EXPECT_EQ(Cambi(c.prenotazione), c.cambi);
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
    s.Tasto(4).click();
}

INSTANTIATE_TEST_SUITE_P(
    Strade, CambiPostazioni,
    ::testing::Values(
        Caso{"FreeWhenAskedTakenMeanwhile", false, 42, "", "102",
             "La camera 102 non è libera dal 02/06/2024 al 03/06/2024:\r\nTrovata Prenotazione n. 43.\r\nIl cambio "
             "camera non è stato registrato.",
             {}},
        Caso{"FreeWhenAskedAnotherRoomSavedMeanwhile", false, 42, "", "105", "", {"20240602 101 102"}},
        Caso{"TakenWhenAskedTakenByAnotherMeanwhile", false, 40, "102", "102",
             "La camera 102 non è libera dal 02/06/2024 al 05/06/2024:\r\nTrovata Prenotazione n. 43.\r\nIl cambio "
             "camera non è stato registrato.",
             {}},
        Caso{"TakenWhenAskedNobodyElseMeanwhile", false, 40, "102", "105", "", {"20240602 104 102"}},
        Caso{"DeletedRoomGivenBackTakenMeanwhile", true, 42, "", "101",
             "La camera 101 non è libera dal 02/06/2024 al 03/06/2024:\r\nTrovata Prenotazione n. 43.\r\nIl cambio "
             "camera non è stato cancellato.",
             {"20240602 101 102"}},
        Caso{"DeletedRoomGivenBackAnotherSavedMeanwhile", true, 42, "", "105", "", {}}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

}  // namespace
