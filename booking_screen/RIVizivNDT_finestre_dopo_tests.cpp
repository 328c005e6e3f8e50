// Workstation 1 has booking 42 loaded; workstation 2 moves it to HOTEL
// BELVEDERE ("C&ambia Htl") or deletes it; only then does workstation 1 open
// a window that writes the booking's rows. Every such window, from the hub
// of "&Altro..." or from the screen, refuses the write with a box: no row is
// stored under hotel 1's number 42, where no booking is, and the moved
// booking is left as it was. "&Altro..." itself refuses to open the hub, and
// the screen to open a room's arrangement sheet (either sheet).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "booking_records/FilesPreno.h"
#include "booking_records/NotePreno.h"
#include "booking_screen/postazioni_finestre_fixture.h"
#include "deposits/CaparrePreno.h"
#include "guests/ListaClientiPreno.h"
#include "guests/PPPasti.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"

// The side windows opened after another workstation's move or deletion, with the data folders on
// the test server too.
RIVIZIV_SERVER_TESTS("*/FinestreDopoAltraPostazione.*:*/AltroDopoAltraPostazione.*");

using namespace postazioni_prova;

namespace {

enum class Evento { Spostata, Cancellata };

// A window that writes rows of the booking: opened from the hub (its button
// `tasto`) or from the screen (`tasto` -1, `apri` opens it, or writes itself
// when the screen is the window), and `scrivi` typing in it and clicking
// its write, which is refused.
struct FinestraDopo {
    const char* nome;
    int tasto;
    const char* finestra;  // the window's name; nullptr: the screen's own rows
    std::function<void(forms::HeadlessDriver&, RIVizivNDT&)> apri;
    PostazioniFinestre::Azione scrivi;
    const char* file;
    const char* tabella;
    const char* numero = "NumeroPrenotazione";  // the booking number's field in `tabella`
    const char* foglio = nullptr;               // the arrangement sheet (parameter line 12), when one opens
};

// The room line picked and its arrangement sheet asked for (F1 in "Arrang.").
void ApriFoglio(RIVizivNDT& s) {
    s.List1(2).select(0);
    s.Text1(21).focus();
    s.Text1(21).pressKey(forms::vbKeyF1);
}

// The refusal, in the window's box titled `titolo`, of the click `scrivi`.
void Rifiutata(forms::HeadlessDriver& ui, const char* titolo, const std::function<void()>& scrivi) {
    ui.expectMsgBox(Spostata, titolo, forms::vbOK, forms::vbExclamation);
    scrivi();
    ui.verifyAllExpectationsMet();
}

const std::vector<FinestraDopo>& Finestre() {
    using forms::Form;
    using forms::HeadlessDriver;
    static const std::vector<FinestraDopo> casi{
        {"GuestList", 0, "ListaClientiPreno", {},
         [](HeadlessDriver& ui, Form& f) {
             auto& l = static_cast<guests::ListaClientiPreno&>(f);
             l.Text1(0).SetText("1");
             l.Text1(1).SetText("OSPITE ORFANO");
             Rifiutata(ui, "Rooming list", [&] { l.Tasto(0).click(); });
         },
         "ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione"},
        {"Note", 1, "NotePreno", {},
         [](HeadlessDriver& ui, Form& f) {
             auto& n = static_cast<booking_records::NotePreno&>(f);
             n.Text1->SetText("ARRIVO TARDI ORE 23");
             Rifiutata(ui, "Note", [&] { n.Tasto(0).click(); });
         },
         "Note_Prenotazione.mdb", "Note_Prenotazione"},
        {"Deposit", 2, "CaparrePreno", {},
         [](HeadlessDriver& ui, Form& f) {
             auto& c = static_cast<deposits::CaparrePreno&>(f);
             c.Text1(0).SetText("50,00");
             c.Text1(1).SetText("20/05/2024");
             c.Text1(2).SetText("20/05/2024");
             c.Text1(3).SetText("50,00");
             c.Combo1->SetListIndex(1);  // CON
             Rifiutata(ui, "Caparre", [&] { c.Tasto(0).click(); });
         },
         "Caparre_Prenotazione.mdb", "Caparre_Prenotazione"},
        {"LinkedFile", 4, "FilesPreno", {},
         [](HeadlessDriver& ui, Form& f) {
             auto& w = static_cast<booking_records::FilesPreno&>(f);
             ASSERT_EQ(w.File1->ListCount(), 1);
             w.File1->select(0);
             Rifiutata(ui, "Allegati", [&] { w.Tasto(0).click(); });
         },
         "Files_Prenotazione.mdb", "Files_Prenotazione"},
        {"SubAccount", 8, "Sottoconti", {},
         [](HeadlessDriver& ui, Form& f) {
             f["Text1"](0).SetText("ROSSI MARIO");
             f["Text1"](1).SetText("01/06/2024");
             f["Text1"](2).SetText("03/06/2024");
             f["Text1"](6).SetText("101");
             Rifiutata(ui, "Sottoconti", [&] { f["Tasto"](0).click(); });
         },
         "Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione"},
        {"DatedNote", -1, nullptr,
         [](HeadlessDriver& ui, RIVizivNDT& s) {
             s.Text1(41).SetText("CULLA");
             Rifiutata(ui, "Note", [&] { s.Tasto(16).click(); });
         },
         {}, "Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett"},
        {"MealPlan", -1, "PPPasti", [](HeadlessDriver&, RIVizivNDT& s) { s.Text1(8).dblClick(); },
         [](HeadlessDriver& ui, Form& f) {
             auto& p = static_cast<guests::PPPasti&>(f);
             p.Text1(2).SetText("01/06/2024");
             p.Text1(3).SetText("2");
             p.T(3).click();
             Rifiutata(ui, "Piano Pasti", [&] { p.T(0).click(); });
         },
         "PPasti.mdb", "PPasti"},
        {"RoomChange", -1, "CambioCamera", [](HeadlessDriver&, RIVizivNDT& s) { s.Tasto(14).click(); },
         [](HeadlessDriver& ui, Form& f) {
             f["Text1"](0).SetText("02/06/2024");
             f["Text1"](1).SetText("101");
             f["Text1"](2).SetText("102");
             Rifiutata(ui, "Cambio Camera", [&] { f["T"](0).click(); });
         },
         "Cambio_Prenotazione.mdb", "Cambio_Prenotazione"},
        {"Segments", -1, "InsSegmenti", [](HeadlessDriver&, RIVizivNDT& s) { s.Text1(34).type("+"); },
         [](HeadlessDriver& ui, Form& f) {
             f["Text1"](0).SetText("BUS");
             Rifiutata(ui, "Tipologia Cliente", [&] { f["T"](0).click(); });
         },
         "TipiAssegnati.mdb", "TipiClienti"},
        {"PersonsByAge", -1, "ARBG",
         [](HeadlessDriver&, RIVizivNDT& s) {
             s.Text1(18).SetText("101");
             s.Text1(19).SetText("DBL");
             s.Text1(20).focus();
             s.Text1(20).SetText("2");
             s.Text1(20).SetSelStart(1);
             s.Text1(20).type("+");
         },
         [](HeadlessDriver& ui, Form& f) {
             f["Text1"](0).type("1\r");
             Rifiutata(ui, "Persone per Eta", [&] { f["T"](0).click(); });
         },
         "ARGB_Prenotazione.mdb", "ARGB_Prenotazione"},
        {"Sheet", -1, nullptr,
         [](HeadlessDriver& ui, RIVizivNDT& s) { Rifiutata(ui, "Arrangiamento", [&] { ApriFoglio(s); }); }, {},
         "Arrangiamento.mdb", "Arrangiamento", "CodiceCliente", "N"},
        {"SeasonalSheet", -1, nullptr,
         [](HeadlessDriver& ui, RIVizivNDT& s) { Rifiutata(ui, "Arrangiamento", [&] { ApriFoglio(s); }); }, {},
         "Arrangiamento.mdb", "Arrangiamento", "CodiceCliente", "S"},
    };
    return casi;
}

class DopoAltraPostazione : public PostazioniFinestre {
protected:
    DopoAltraPostazione() {
        // A document to link, in a folder of its own.
        const auto documenti = data.path() / "documenti";
        std::filesystem::create_directories(documenti);
        std::ofstream(documenti / "contratto.txt") << "x";
        data.writeText("1FilesPreno.txt", {text::FromUtf8(documenti.string())});
    }

    bool DallaSeconda(Evento e) { return e == Evento::Spostata ? SpostataDallaSeconda() : CancellataDallaSeconda(); }
};

class FinestreDopoAltraPostazione : public DopoAltraPostazione,
                                    public ::testing::WithParamInterface<std::tuple<std::size_t, Evento>> {};

TEST_P(FinestreDopoAltraPostazione, AWindowOpenedAfterTheBookingLeftTheNumberWritesNothing) {
    const FinestraDopo& caso = Finestre()[std::get<0>(GetParam())];
    const Evento evento = std::get<1>(GetParam());
    if (caso.foglio) data.writeParametri({{12, caso.foglio}});
    const auto RigheFinestra = [&](int hotel, int numero) {
        return data.count(caso.file, caso.tabella, std::string("NumeroHotel = ? and ") + caso.numero + " = ?",
                          {hotel, numero});
    };
    Pipe caricata, via;
    const pid_t prima = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        const auto guida = [&](forms::Form& f) {
            caso.scrivi(ui, f);
            if (f.IsLoaded()) f.Unload();
        };
        if (caso.tasto >= 0) {
            // The hub opened before the other workstation's change, the
            // window after it.
            ui.expectDialog("AltreInfoPreno", [&](forms::Form& hub) {
                caricata.Send();
                ASSERT_TRUE(via.Wait(60000));
                ui.expectDialog(caso.finestra, guida);
                hub["Tasto"](caso.tasto).click();
            });
            s.Tasto(Altro).click();
        } else {
            caricata.Send();
            ASSERT_TRUE(via.Wait(60000));
            if (caso.finestra) ui.expectDialog(caso.finestra, guida);
            caso.apri(ui, s);
        }
        ui.verifyAllExpectationsMet();
        // Looked at before leaving: "&Esci" drops the rows of a number no
        // booking has, as an unsaved booking's.
        EXPECT_EQ(RigheFinestra(1, 42), 0);
        s.Tasto(4).click();
    });
    ASSERT_TRUE(Attendi(caricata, prima));
    EXPECT_TRUE(DallaSeconda(evento));
    const std::string stamp = Stamp(2, 41);
    const long righe = RigheFinestra(2, 41);
    via.Send();
    EXPECT_TRUE(Finita(prima));
    EXPECT_EQ(RigheFinestra(1, 42), 0);
    EXPECT_EQ(RigheFinestra(2, 41), righe);
    EXPECT_EQ(Stamp(2, 41), stamp);
    EXPECT_EQ(Righe("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 1, 42), 0);
    EXPECT_EQ(Righe("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 2, 41), evento == Evento::Spostata ? 1 : 0);
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Finestre, FinestreDopoAltraPostazione,
    ::testing::Combine(::testing::Range<std::size_t>(0, Finestre().size()),
                       ::testing::Values(Evento::Spostata, Evento::Cancellata)),
    [](const ::testing::TestParamInfo<std::tuple<std::size_t, Evento>>& i) {
        return std::string(Finestre()[std::get<0>(i.param)].nome) +
               (std::get<1>(i.param) == Evento::Spostata ? "_Moved" : "_Deleted");
    });

class AltroDopoAltraPostazione : public DopoAltraPostazione, public ::testing::WithParamInterface<Evento> {};

// "&Altro..." on the booking another workstation moved or deleted since it
// was loaded: the hub does not open; the box says why, and the card stays
// as loaded.
TEST_P(AltroDopoAltraPostazione, TheHubIsRefused) {
    const Evento evento = GetParam();
    Pipe caricata, via;
    const pid_t prima = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        caricata.Send();
        ASSERT_TRUE(via.Wait(60000));
        ui.expectMsgBox(Spostata, "Altre Informazioni", forms::vbOK, forms::vbExclamation);
        s.Tasto(Altro).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(text::Trim(s.Text1(0).Text()), "ROSSI");
        EXPECT_EQ(core::G().NumeroPrenotazione, 42);
        s.Tasto(4).click();
    });
    ASSERT_TRUE(Attendi(caricata, prima));
    EXPECT_TRUE(DallaSeconda(evento));
    via.Send();
    EXPECT_TRUE(Finita(prima));
    EXPECT_EQ(Righe("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 2, 41), evento == Evento::Spostata ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Eventi, AltroDopoAltraPostazione, ::testing::Values(Evento::Spostata, Evento::Cancellata),
                         [](const ::testing::TestParamInfo<Evento>& i) {
                             return std::string(i.param == Evento::Spostata ? "Moved" : "Deleted");
                         });

// Another workstation saved the booking since workstation 1 loaded it: the
// hub opens, and a note written from it is refused as the save is (the
// copy on the screen is stale); the window shows the note as stored, and
// written again it is stored.
TEST_F(PostazioniFinestre, ANoteOpenedAfterAnotherDesksSaveIsRefusedOnceThenStored) {
    Pipe caricata, via;
    const pid_t prima = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        caricata.Send();
        ASSERT_TRUE(via.Wait(60000));
        DaAltro(ui, s, 1, "NotePreno", [&ui](forms::Form& f) {
            auto& n = static_cast<booking_records::NotePreno&>(f);
            n.Text1->SetText("CULLA IN CAMERA");
            ui.expectMsgBox(Superata, "Note", forms::vbOK, forms::vbExclamation);
            n.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            ASSERT_TRUE(n.IsLoaded());
            n.Text1->SetText("CULLA IN CAMERA");
            n.Tasto(0).click();
            EXPECT_FALSE(n.IsLoaded());
        });
        ui.verifyAllExpectationsMet();
        RegistraSuperata(ui, s);
        s.Tasto(4).click();
    });
    ASSERT_TRUE(Attendi(caricata, prima));
    EXPECT_TRUE(Finita(Postazione(2, CambiaTelefono)));
    via.Send();
    EXPECT_TRUE(Finita(prima));
    const auto note = data.rows("Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = 42");
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0].at("Notes").AsString(), "CULLA IN CAMERA");
    EXPECT_EQ(Testata(data, "Telefono"), "0612345");
}

}  // namespace
