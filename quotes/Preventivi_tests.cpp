// The quote window driven as a clerk works it: opened from the booking's
// further-information hub, the header typed box by box, the stay priced,
// the quote saved, found again, edited, deleted and handed to a new booking.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "booking_records/AltreInfoPreno.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/files/lock.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "quotes/Preventivi.h"
#include "quotes/aperture.h"
#include "testsupport/test_data_folder.h"

using core::G;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;
using quotes::Preventivi;
using text::Currency;
using Lines = std::vector<std::string>;

namespace {

constexpr int Domanda = forms::vbQuestion | forms::vbDefaultButton2;

class FinestraPreventivi : public ::testing::Test {
protected:
    FinestraPreventivi() {
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        files::SetFixedNow(files::DateTime{2025, 5, 2, 9, 30, 0});
        G().NumeroHotel = 1;
        G().NumeroPrenotazione = -3;  // an unsaved booking on the booking screen
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"Preventivi", 0}});
        data.add("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", 1}, {"Sigla", "EST"}, {"Descrizione", "ESTATE"}});
        Voce("HB", 1);
        Voce("HB", 2);
        Prezzo(1, "MEZZA PENSIONE", 85);
        Prezzo(2, "TASSA SOGGIORNO", 2);
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Descrizione", "DOPPIA"}});
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 1}, {"NumeroCamera", "12"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}});
    }
    ~FinestraPreventivi() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    void Voce(const char* arr, int voce) {
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", 1}, {"Sigla", arr}, {"CodiceVoce", voce}, {"Descrizione", "MEZZA"}, {"Quantita", 1.0}});
    }
    void Prezzo(int voce, const char* descr, double importo) {
        data.add("Tariffari.mdb", "Tariffari",
                 {{"NumeroHotel", 1}, {"Sigla", "EST"}, {"CodiceVoce", voce}, {"Descrizione", descr},
                  {"Importo", Currency::FromDouble(importo)}});
    }
    // Opens the window on the shared quote values; `guida` works it.
    void Apri(std::function<void(Preventivi&)> guida) {
        ui.expectDialog("Preventivi", [guida](forms::Form& f) { guida(static_cast<Preventivi&>(f)); });
        quotes::ApriPreventivi();
    }
    // Types the stay 10/05/2025 - 15/05/2025 for two in room 12 on price list EST, and prices it with HB.
    static void Intestazione(Preventivi& f) {
        f.Text1(0).type("100525\r150525\r\r2\r\r12\r\rEST\rHB\r");
    }
    static Lines Righe(Preventivi& f, int lista) {
        Lines out;
        for (int i = 0; i < f.List1(lista).ListCount(); ++i) out.push_back(f.List1(lista).List(i));
        return out;
    }
    void Salva(const std::string& nome) {
        ui.expectInputBox("Inserire il nome da assegnare al preventivo", "Registra Preventivo", nome);
    }
    long Righe(int numero) { return data.count("Preventivi.mdb", "Preventivi", "Progressivo = ?", {numero}); }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(FinestraPreventivi, TheRoadOfOneQuoteFromTheHubToTheNewBooking) {
    auto& hub = forms::App().Get<booking_records::AltreInfoPreno>();
    hub.PreventivoSchermo = "";
    ui.expectDialog("AltreInfoPreno", [](forms::Form& h) { h["Tasto"](5).click(); });
    ui.expectDialog("Preventivi", [this](forms::Form& w) {
        auto& f = static_cast<Preventivi&>(w);
        EXPECT_EQ(f.SSFrame1->Caption(), "Scheda Preventivo n. 0 ()");
        EXPECT_EQ(f.ActiveControl(), &f.Text1(0));
        Intestazione(f);
        EXPECT_EQ(f.Text1(2).Text(), "5");
        EXPECT_EQ(f.Text1(4).Text(), "DBL");  // taken from the room
        const Lines righe = Righe(f, 1);
        ASSERT_EQ(righe.size(), 10u);
        EXPECT_EQ(text::Left(righe[0], 10), "10/05/2025");
        EXPECT_EQ(text::Left(righe[9], 10), "14/05/2025");
        EXPECT_EQ(f.Text1(13).Text(), "435,00");
        EXPECT_EQ(f.ActiveControl(), &f.Text1(10));

        Salva("rossi");
        ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", vbNo, Domanda);
        f.Tasto(0).click();
        EXPECT_EQ(data.rows("Preventivi.mdb", "NomiPreventivi")[0]["Descrizione"].AsString(), "ROSSI");
        EXPECT_EQ(Righe(1), 10);
        EXPECT_EQ(f.List1(1).ListCount(), 0);  // reset for a new quote
        EXPECT_EQ(f.Text1(0).Text(), "");
        EXPECT_EQ(f.SSFrame1->Caption(), "Scheda Preventivo n. 0 ()");
        ASSERT_EQ(f.List1(2).ListCount(), 1);
        EXPECT_EQ(text::Trim(text::Left(f.List1(2).List(0), 6)), "1");

        // The saved quote comes back with its stay in the header boxes.
        f.List1(2).select(0);
        EXPECT_EQ(f.SSFrame1->Caption(), "Scheda Preventivo n. 1 (ROSSI)");
        EXPECT_EQ(Righe(f, 1).size(), 10u);
        EXPECT_EQ(text::Mid(f.List1(1).List(0), 73), "         EST      ");
        EXPECT_EQ(f.Text1(0).Text(), "10/05/2025");
        EXPECT_EQ(f.Text1(1).Text(), "15/05/2025");
        EXPECT_EQ(f.Text1(2).Text(), "5");
        EXPECT_EQ(f.Text1(13).Text(), "435,00");

        // The hand-over saves again and starts the second copy.
        Salva("");
        f.Tasto(4).click();
    });
    hub.Show(forms::vbModal);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.rows("Preventivi.mdb", "NomiPreventivi")[0]["Descrizione"].AsString(), " ");
    EXPECT_EQ(Righe(1), 10);
    // The working number of the unsaved booking is never handed on.
    EXPECT_EQ(files::ReadLines("RIViziv3.txt").value_or(Lines{}),
              (Lines{" 1 ", " 1 ", " ", " 0 ", "DBL,12,2,1,HB,,EST,,10/05/2025,15/05/2025,"}));
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].kind, process::RecordingLauncher::Kind::Self);

    // The second copy: a fresh run on the same workstation fills a new booking from the quote.
    core::ResetGlobals();
    files::SetWorkstation({3, 0, ""});
    auto& schermo = ui.start<booking_screen::RIVizivNDT>();
    EXPECT_EQ(schermo.Text1(29).Text(), "1");
    EXPECT_EQ(schermo.Text1(15).Text(), "10/05/2025");
    EXPECT_EQ(schermo.Text1(16).Text(), "15/05/2025");
    EXPECT_LT(G().NumeroPrenotazione, 0);
    ui.verifyAllExpectationsMet();
}

TEST_F(FinestraPreventivi, HeaderBoxesCheckWhatIsTyped) {
    data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "SGL"}, {"Descrizione", "SINGOLA"}});
    Apri([](Preventivi& f) {
        struct Caso {
            const char* testo;
            int casella;
            const char* atteso;
            int fuoco;
        } casi[] = {
            {"010824\r", 0, "01/08/2024", 1},
            {"01/08/24\r", 0, "", 0},             // eight characters: no date
            {"010725\r310725\r", 2, "30", 2},  // nights from the two dates
            {"010824\r310724\r", 1, "31/07/2024", 0},  // before the first night: back to it, nothing changed
            {"280224\r\r7\r", 1, "06/03/2024", 3},     // nights counted over a leap day
            {"010824\r\r\r0\r", 3, "0", 3},           // no persons: the focus stays
            {"010824\r\r\r2\rXXX\r", 4, "", 4},        // unknown room type emptied
            {"010824\r\r\r2\r\r12\r", 4, "DBL", 6},  // the room brings its own type
            {"010824\r\r\r2\rSGL\r12\r", 4, "DBL", 6},  // even over another typed type
            {"010824\r\r\r2\r\r\rNOCAL\r", 6, "", 6},
        };
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.testo);
            for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8}) f.Text1(i).SetText("");
            f.Text1(0).type(c.testo);
            EXPECT_EQ(f.Text1(c.casella).Text(), c.atteso);
            EXPECT_EQ(f.ActiveControl(), &f.Text1(c.fuoco));
        }
        // The departure box takes the first night when entered empty.
        f.Text1(0).SetText("01/08/2024");
        f.Text1(1).SetText("");
        f.Text1(1).click();
        EXPECT_EQ(f.Text1(1).Text(), "01/08/2024");
        f.Tasto(3).click();
    });
    ui.verifyAllExpectationsMet();
}

TEST_F(FinestraPreventivi, LookUpListFollowsTheBoxAndAPickActsAsEnter) {
    data.writeText("book3.pss", {"0,P,12,10/05/2025,12/05/2025,"});
    data.add("OfferteSpeciali.mdb", "OfferteSpeciali", {{"NumeroHotel", 1}, {"Sigla", "PRE"}, {"Descrizione", "PRENOTA PRIMA"}});
    data.add("OfferteSpeciali.mdb", "OfferteSpeciali", {{"NumeroHotel", 2}, {"Sigla", "ALT"}, {"Descrizione", "ALTRO"}});
    Apri([](Preventivi& f) {
        ASSERT_EQ(f.Combo1->ListCount(), 2);  // no offer, then the hotel's offers
        EXPECT_EQ(f.Combo1->List(0), " ");
        EXPECT_EQ(f.Combo1->List(1), "PRE    PRENOTA PRIMA");
        ASSERT_EQ(f.List1(0).ListCount(), 1);  // the chart's rooms
        f.List1(0).select(0);
        EXPECT_EQ(f.Text1(0).Text(), "10/05/2025");
        EXPECT_EQ(f.Text1(1).Text(), "12/05/2025");
        EXPECT_EQ(f.Text1(5).Text(), "12");
        EXPECT_EQ(f.Text1(4).Text(), "DBL");
        EXPECT_EQ(f.ActiveControl(), &f.Text1(0));

        f.Text1(7).click();
        ASSERT_EQ(f.List1(0).ListCount(), 1);
        EXPECT_EQ(text::Left(f.List1(0).List(0), 3), "EST");
        f.Text1(8).click();
        ASSERT_EQ(f.List1(0).ListCount(), 1);  // one line per code
        f.Text1(3).SetText("2");
        f.List1(0).select(0);  // HB priced as if typed
        EXPECT_EQ(f.Text1(8).Text(), "HB");
        EXPECT_EQ(f.List1(1).ListCount(), 4);
        EXPECT_EQ(f.ActiveControl(), &f.Text1(10));
        f.Text1(2).click();
        EXPECT_EQ(f.List1(0).ListCount(), 0);
        f.Tasto(3).click();
    });
    ui.verifyAllExpectationsMet();
}

TEST_F(FinestraPreventivi, EditingAndRemovingOneLineRecountsTheTotal) {
    Apri([](Preventivi& f) {
        Intestazione(f);
        // Nothing selected: the line buttons do nothing.
        f.Tasto(5).click();
        EXPECT_EQ(f.List1(1).ListCount(), 10);
        const std::string prima = f.List1(1).List(0);
        f.List1(1).select(0);
        EXPECT_EQ(f.Text1(14).Text(), "10/05/2025");
        EXPECT_EQ(f.Text1(10).Text(), "1");
        EXPECT_EQ(f.Text1(11).Text(), "85,00");
        EXPECT_EQ(f.ActiveControl(), &f.Text1(10));
        f.Text1(10).type("3\r120,00\r");
        EXPECT_EQ(f.ActiveControl(), &f.Tasto(5));
        f.Tasto(5).click();
        const std::string dopo = f.List1(1).List(0);
        EXPECT_EQ(text::Mid(dopo, 32, 11), " 3   120,00");
        EXPECT_EQ(text::Left(dopo, 31), text::Left(prima, 31));
        EXPECT_EQ(text::Mid(dopo, 44), text::Mid(prima, 44));
        EXPECT_EQ(f.Text1(13).Text(), "470,00");
        f.Tasto(5).click();  // the selection is used up
        EXPECT_EQ(f.List1(1).List(0), dopo);

        f.List1(1).select(1);
        f.Tasto(6).click();
        EXPECT_EQ(f.List1(1).ListCount(), 9);
        EXPECT_EQ(f.Text1(13).Text(), "468,00");
        f.Tasto(3).click();
    });
    ui.verifyAllExpectationsMet();
}

TEST_F(FinestraPreventivi, DeleteFindAndNewQuote) {
    Apri([this](Preventivi& f) {
        Intestazione(f);
        Salva("Bianchi");
        ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", vbNo, Domanda);
        f.Tasto(0).click();
        Intestazione(f);
        Salva("rossi l'avvocato");
        ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", vbNo, Domanda);
        f.Tasto(0).click();
        EXPECT_EQ(f.List1(2).ListCount(), 2);

        ui.expectInputBox("Inserire il nominativo da cercare", "Trova Preventivo", "rossi l'");
        f.Tasto(8).click();
        ASSERT_EQ(f.List1(2).ListCount(), 1);
        EXPECT_EQ(G().NomePreventivo, "ROSSI L´");
        f.List1(2).select(0);
        EXPECT_EQ(G().NumeroPreventivo, 2);

        ui.expectMsgBox("Sei sicuro?", "Cancella Preventivi", vbNo, Domanda);
        f.Tasto(2).click();
        EXPECT_EQ(Righe(2), 10);
        ui.expectMsgBox("Sei sicuro?", "Cancella Preventivi", vbYes, Domanda);
        f.Tasto(2).click();
        EXPECT_EQ(Righe(2), 0);
        EXPECT_EQ(data.count("Preventivi.mdb", "NomiPreventivi"), 1);
        EXPECT_EQ(f.List1(1).ListCount(), 10);  // still shown under its number
        EXPECT_EQ(f.SSFrame1->Caption(), "Scheda Preventivo n. 2 (ROSSI L´AVVOCATO)");

        f.Tasto(7).click();
        EXPECT_EQ(G().NumeroPreventivo, 0);
        EXPECT_EQ(f.List1(1).ListCount(), 0);
        EXPECT_EQ(f.Text1(0).Text(), "10/05/2025");  // the header stays for the next quote
        EXPECT_EQ(f.ActiveControl(), &f.Text1(0));
        f.Tasto(3).click();
    });
    ui.verifyAllExpectationsMet();
}

TEST_F(FinestraPreventivi, PrintOfferWritesTheRunnerFile) {
    Apri([this](Preventivi& f) {
        Salva("verdi");
        ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", vbYes, Domanda);
        f.Tasto(0).click();
        f.Tasto(3).click();
    });
    EXPECT_EQ(files::ReadLines("Stampa2.pss").value_or(Lines{}), (Lines{"Preventivo.st2", " 1 ", " 1 "}));
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].name, "Diduro2.exe");
    ui.verifyAllExpectationsMet();
}

TEST_F(FinestraPreventivi, WithoutACounterRowNothingIsStoredUnderNumberZero) {
    G().NumeroHotel = 2;
    Apri([this](Preventivi& f) {
        ui.expectMsgBox(forms::StartsWith("Manca il contatore"), "Registra Preventivo", vbOK, forms::vbExclamation);
        f.Tasto(0).click();
        f.Tasto(3).click();
    });
    EXPECT_EQ(data.count("Preventivi.mdb", "NomiPreventivi"), 0);
    ui.verifyAllExpectationsMet();
}

TEST_F(FinestraPreventivi, AQuoteAlreadyBookedAsksBeforeASecondBooking) {
    data.add("Preventivi.mdb", "NomiPreventivi",
             {{"NumeroHotel", 1}, {"Progressivo", 5}, {"Descrizione", "NERI"}, {"NumeroPrenotazione", 1234}});
    struct Caso {
        int risposta;
        bool scritto;
        const char* prenotazione;
    } casi[] = {{forms::vbCancel, false, ""}, {vbNo, true, " 1234 "}, {vbYes, true, " 0 "}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.risposta);
        files::Delete("RIViziv3.txt");
        G().NumeroPreventivo = 5;
        G().NomePreventivo = "NERI";
        G().NumeroPrenotazionePreventivo = 1234;
        Apri([&](Preventivi& f) {
            ui.expectMsgBox(forms::StartsWith("Dal preventivo è già stata creata la prenotazione n. 1234."), "Preventivo",
                            c.risposta, forms::vbQuestion | forms::vbDefaultButton3);
            f.Tasto(4).click();
            if (!c.scritto) f.Tasto(3).click();
        });
        const Lines righe = files::ReadLines("RIViziv3.txt").value_or(Lines{});
        if (c.scritto) {
            ASSERT_EQ(righe.size(), 4u);
            EXPECT_EQ(righe[3], c.prenotazione);
        } else {
            EXPECT_TRUE(righe.empty());
        }
    }
    ui.verifyAllExpectationsMet();
}

// A quote picked from the list brings the booking made from it; the next
// quote, started with "&Nuovo" or after "&Registra", is nobody's booking yet.
TEST_F(FinestraPreventivi, ANewQuoteDoesNotInheritTheBookingOfTheQuotePickedBefore) {
    db::OpenDatabase("Contatori.mdb").Execute("UPDATE Contatori SET Preventivi = ?", {1});
    data.add("Preventivi.mdb", "NomiPreventivi",
             {{"NumeroHotel", 1}, {"Progressivo", 1}, {"Descrizione", "BIANCHI"}, {"NumeroPrenotazione", 2}});
    data.add("Preventivi.mdb", "Preventivi",
             {{"NumeroHotel", 1}, {"Progressivo", 1}, {"DataRiferimento", "20250510"}, {"Descrizione", "CAMERA"},
              {"Quantità", "1"}, {"Importo", "85,00"}, {"NumeroPersone", "2"}, {"TipoCamera", "DBL"},
              {"NumeroCamera", "12"}, {"Arrangiamento", "HB"}, {"Calendario", ""}, {"Tariffario", "EST"}});
    struct Caso {
        const char* strada;
        std::function<void(Preventivi&)> nuovo;
    } casi[] = {
        {"&Nuovo", [](Preventivi& f) { f.Tasto(7).click(); }},
        {"&Registra",
         [this](Preventivi& f) {
             Salva("BIANCHI");
             ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", vbNo, Domanda);
             f.Tasto(0).click();
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.strada);
        files::Delete("RIViziv3.txt");
        G().NumeroPreventivo = 0;
        G().NumeroPrenotazionePreventivo = -3;
        Apri([&](Preventivi& f) {
            f.List1(2).select(0);
            ASSERT_EQ(G().NumeroPrenotazionePreventivo, 2);
            c.nuovo(f);
            Intestazione(f);
            Salva("verdi");
            f.Tasto(4).click();  // no question about booking 2
        });
        const auto nuovo = data.rows("Preventivi.mdb", "NomiPreventivi", "Descrizione = ?", {"VERDI"});
        ASSERT_EQ(nuovo.size(), 1u);
        EXPECT_EQ(nuovo[0].at("NumeroPrenotazione").AsLong(), 0);
        const Lines righe = files::ReadLines("RIViziv3.txt").value_or(Lines{});
        ASSERT_GE(righe.size(), 4u);
        EXPECT_EQ(righe[3], " 0 ");
        EXPECT_EQ(data.rows("Preventivi.mdb", "NomiPreventivi", "Progressivo = 1")[0].at("NumeroPrenotazione").AsLong(), 2);
        db::OpenDatabase("Preventivi.mdb").Execute("DELETE FROM NomiPreventivi WHERE Descrizione = ?", {"VERDI"});
    }
    ui.verifyAllExpectationsMet();
}

// The second copy works under this workstation's working number too: while
// the unsaved booking on the screen has rows under it, the hand-over waits.
TEST_F(FinestraPreventivi, SideRowsOfTheUnsavedBookingHoldTheHandOver) {
    struct Caso {
        const char* righe;
        std::function<void()> aggiungi;
        bool rifiuta;
    } casi[] = {
        {"none", [] {}, false},
        {"persons by age", [this] { data.add("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", -3}}); }, true},
        {"note", [this] { data.add("Note_Prenotazione.mdb", "Note_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", -3}}); }, true},
        {"room change", [this] { data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", -3}, {"NumeroCameraP", "12"}, {"DataCambio", "20250511"}}); }, true},
        {"charge line", [this] { data.add("Arrangiamento.mdb", "Arrangiamento", {{"NumeroHotel", 1}, {"CodiceCliente", -3}, {"NumeroCamera", "*12"}}); }, true},
        {"another workstation's", [this] { data.add("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", -2}}); }, false},
        {"another hotel's", [this] { data.add("Note_Prenotazione.mdb", "Note_Prenotazione", {{"NumeroHotel", 2}, {"NumeroPrenotazione", -3}}); }, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.righe);
        for (const char* t : {"ARGB_Prenotazione", "Note_Prenotazione", "Cambio_Prenotazione", "Arrangiamento"})
            db::OpenDatabase(std::string(t) + ".mdb").Execute(std::string("DELETE FROM ") + t);
        files::Delete("RIViziv3.txt");
        c.aggiungi();
        G().NumeroPreventivo = 0;
        G().NumeroPrenotazione = -3;
        const size_t avviate = ui.started().size();
        Apri([&](Preventivi& f) {
            Intestazione(f);
            if (c.rifiuta) {
                ui.expectMsgBox(forms::StartsWith("La prenotazione non ancora registrata sullo schermo ha già dati collegati"),
                                "Preventivo", vbOK, forms::vbExclamation);
                f.Tasto(4).click();
                EXPECT_TRUE(f.IsLoaded());
                f.Tasto(3).click();
            } else {
                Salva("neri");
                f.Tasto(4).click();
            }
        });
        EXPECT_EQ(files::Exists("RIViziv3.txt"), !c.rifiuta);
        EXPECT_EQ(ui.started().size(), avviate + (c.rifiuta ? 0 : 1));
    }
    ui.verifyAllExpectationsMet();
}

// The first copy goes on after the hand-over and may add rows under the
// working number: the second copy's start leaves them to it.
TEST_F(FinestraPreventivi, TheSecondCopysStartLeavesTheFirstCopysRowsAlone) {
    files::DataFolderLock primaCopia("Postazione3.lck");
    ASSERT_TRUE(primaCopia.TryLock(0));
    Apri([this](Preventivi& f) {
        Intestazione(f);
        Salva("neri");
        f.Tasto(4).click();
    });
    ASSERT_EQ(ui.started().size(), 1u);
    data.add("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", -3}});
    data.add("Note_Prenotazione.mdb", "Note_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", -3}});

    core::ResetGlobals();
    files::SetWorkstation({3, 0, ""});
    auto& schermo = ui.start<booking_screen::RIVizivNDT>();
    EXPECT_EQ(schermo.Text1(29).Text(), "1");
    EXPECT_FALSE(G().PrimaCopiaPostazione);
    EXPECT_EQ(data.count("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "NumeroPrenotazione = -3"), 1);
    EXPECT_EQ(data.count("Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroPrenotazione = -3"), 1);
    ui.verifyAllExpectationsMet();
}

TEST_F(FinestraPreventivi, SavedBookingOnTheScreenDisablesTheHandOver) {
    G().NumeroPrenotazione = 77;
    Apri([](Preventivi& f) {
        EXPECT_FALSE(f.Tasto(4).Enabled());
        f.Tasto(3).click();
    });
    ui.verifyAllExpectationsMet();
}

TEST_F(FinestraPreventivi, OpeningOnASavedQuoteShowsItsLinesInDayOrder) {
    data.add("Preventivi.mdb", "NomiPreventivi",
             {{"NumeroHotel", 1}, {"Progressivo", 4}, {"Descrizione", "GIALLI"}, {"NumeroPrenotazione", 0}});
    for (const char* giorno : {"20250812", "20250810"})
        data.add("Preventivi.mdb", "Preventivi",
                 {{"NumeroHotel", 1}, {"Progressivo", 4}, {"DataRiferimento", giorno}, {"Descrizione", "CAMERA"},
                  {"Quantità", "1"}, {"Importo", "617,20"}, {"NumeroPersone", "2"}, {"TipoCamera", "DBL"},
                  {"NumeroCamera", "12"}, {"Arrangiamento", "BB"}, {"Calendario", "C1"}, {"Tariffario", "EST"}});
    G().NumeroPreventivo = 4;
    G().NomePreventivo = "GIALLI";
    Apri([](Preventivi& f) {
        ASSERT_EQ(f.List1(1).ListCount(), 2);
        EXPECT_EQ(f.List1(1).List(0),
                  "10/08/2025 CAMERA               1   617,20        0  2   DBL    12    BB    C1   EST      ");
        EXPECT_EQ(text::Left(f.List1(1).List(1), 10), "12/08/2025");
        EXPECT_EQ(f.Text1(13).Text(), "1.234");
        EXPECT_EQ(f.ActiveControl(), &f.Text1(10));
        // The header the lines were priced from, for a save without changes.
        const std::pair<int, const char*> intestazione[] = {{3, "2"}, {4, "DBL"}, {5, "12"}, {6, "C1"}, {7, "EST"}, {8, "BB"}};
        for (auto [i, atteso] : intestazione) EXPECT_EQ(f.Text1(i).Text(), atteso) << "Text1(" << i << ")";
        f.Text1(2).type("3");
        f.SB(0).spinUp();  // with no valid first night the first-night box is emptied
        EXPECT_EQ(f.ActiveControl(), &f.Text1(0));
        f.Text1(0).type("100825\r");
        f.SB(0).spinDown();
        EXPECT_EQ(f.Text1(2).Text(), "3");
        EXPECT_EQ(f.Text1(1).Text(), "13/08/2025");
        f.Tasto(3).click();
    });
    ui.verifyAllExpectationsMet();
}

// The hotel of the demo folder in small: one double room, bed and breakfast
// priced by the calendar STD (low season all May) and the early-booking
// offer, 15 % off.
class PreventivoInPrenotazione : public FinestraPreventivi {
protected:
    // `colazioni`: breakfasts in the arrangement BB; `opzioni`: the hotel's
    // option letters, which the booking screen reads at its start.
    void Albergo(int colazioni, const char* opzioni) {
        data.add("AnagraficaHotels.mdb", "AnagraficaHotels",
                 {{"Numero", 1}, {"RagioneSociale", "HOTEL MIRAMARE"}, {"CodiceAssistenza", opzioni}});
        data.writeText("opg3.txt", {"Anna"});
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 1}, {"NumeroCamera", "105"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
        for (auto [voce, descrizione, alta, bassa] :
             {std::tuple{1, "PERNOTTAMENTO", 100, 70}, std::tuple{2, "PRIMA COLAZIONE", 10, 8}}) {
            data.add("VociFattura.mdb", "VociFattura",
                     {{"NumeroHotel", 1}, {"Codice", voce}, {"Descrizione", descrizione}, {"Importo", Currency(alta)},
                      {"Reparto", "ARR"}, {"NConto", 1}, {"Pacchetto", 0}});
            data.add("Tariffari.mdb", "Tariffari",
                     {{"NumeroHotel", 1}, {"Sigla", "BASSA"}, {"CodiceVoce", voce}, {"Descrizione", descrizione},
                      {"Importo", Currency(bassa)}});
        }
        data.add("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", 1}, {"Sigla", "BASSA"}, {"Descrizione", "BASSA"}});
        data.add("Arrangiamenti.mdb", "NomiArrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "BB"}, {"Descrizione", "B&B"}});
        for (auto [voce, quantita] : {std::pair{1, 1}, std::pair{2, colazioni}})
            data.add("Arrangiamenti.mdb", "Arrangiamenti",
                     {{"NumeroHotel", 1}, {"Sigla", "BB"}, {"CodiceVoce", voce}, {"Quantita", double(quantita)}});
        for (int giorno = 1; giorno <= 31; ++giorno)
            data.add("Calendari.mdb", "Calendari",
                     {{"NumeroHotel", 1}, {"Sigla", "STD"}, {"Descrizione", "STAGIONI"},
                      {"Data", "202505" + text::ZeroFill(giorno, 2)}, {"SiglaTariffario", "BASSA"}});
        data.add("OfferteSpeciali.mdb", "OfferteSpeciali",
                 {{"NumeroHotel", 1}, {"Sigla", "EARLY"}, {"Descrizione", "PRENOTA PRIMA: -15%"}, {"Standard", 0},
                  {"DataInizioA", "20250101"}, {"DataFineA", "20261231"}, {"DataInizio", "20250101"},
                  {"DataFine", "20261231"}, {"AttivaGGSettimana", 0}, {"SoggiornoMinimo", 0},
                  {"SoggiornoMinimo2", 3}, {"DopoTotGiorni", 0}, {"PerNumeroGiorni", 30}, {"ScontoApplicato", 15.0},
                  {"Ripetere", 0}});
    }

    // The low season's list linked to the long-stay offer, as in the demo:
    // 10 % off from the eighth night, so that a short stay priced with it
    // gets no discount at all.
    void ListinoConOfferta() {
        data.add("OfferteSpeciali.mdb", "OfferteSpeciali",
                 {{"NumeroHotel", 1}, {"Sigla", "LUNGO"}, {"Descrizione", "SOGGIORNO LUNGO"}, {"Standard", 0},
                  {"DataInizioA", "20250101"}, {"DataFineA", "20261231"}, {"DataInizio", "20250101"},
                  {"DataFine", "20261231"}, {"AttivaGGSettimana", 0}, {"SoggiornoMinimo", 0},
                  {"SoggiornoMinimo2", 8}, {"DopoTotGiorni", 7}, {"PerNumeroGiorni", 30}, {"ScontoApplicato", 10.0},
                  {"Ripetere", 0}});
        data.add("RifOfferteS.mdb", "RifOfferteS",
                 {{"NumeroHotel", 1}, {"Tipo", 2}, {"CodiceDitta", 0}, {"SiglaListino", "BASSA"}, {"Sigla", "LUNGO"},
                  {"Descrizione", "SOGGIORNO LUNGO"}});
    }
    // 30 % at once, the rest 30 days before arrival: the instalments sum to
    // the booking's price.
    void TerminiCaparra() {
        data.add("ScadCaparre.mdb", "ScadCaparre",
                 {{"NumeroHotel", 1}, {"Sigla", "30A"}, {"Descrizione", "30% SUBITO"}, {"Base", "S"},
                  {"NScadenze", 2}, {"Tipo", ",R0,A-30,"}, {"Valore", ",30%,70%,"}});
    }
    Currency Caparre(int prenotazione) {
        Currency somma{};
        for (const auto& r : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "NumeroPrenotazione = ?",
                                       {prenotazione}))
            somma += r.at("Importo").AsCurrency();
        return somma;
    }

    // The clerk prices three nights of BB in room 105 with the offer, saves
    // the quote, finds it again and hands it to a new booking.
    void PreventivoPassato() {
        Apri([this](Preventivi& f) {
            f.Combo1->SetListIndex(1);
            ASSERT_EQ(f.Combo1->Text().rfind("EARLY", 0), 0u);
            f.Text1(0).type("100525\r130525\r\r2\r\r105\rSTD\r\rBB\r");
            ASSERT_EQ(f.List1(1).ListCount(), 6);
            EXPECT_EQ(text::Trim(text::Mid(f.List1(1).List(0), 12, 19)), "PERNOTTAMENTO");
            EXPECT_EQ(text::Mid(f.List1(1).List(0), 35, 8), "   59,50");
            EXPECT_EQ(f.Text1(13).Text(), "198,90");
            Salva("rossi");
            ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", vbNo, Domanda);
            f.Tasto(0).click();
            EXPECT_EQ(f.Text1(6).Text(), "");  // reset for a new quote

            ui.expectInputBox("Inserire il nominativo da cercare", "Trova Preventivo", "");
            f.Tasto(8).click();
            f.List1(2).select(0);
            // The stay comes back with what it was priced from.
            const std::pair<int, const char*> intestazione[] = {
                {0, "10/05/2025"}, {1, "13/05/2025"}, {2, "3"}, {3, "2"},  {4, "DBL"},
                {5, "105"},        {6, "STD"},        {7, ""},  {8, "BB"}, {13, "198,90"}};
            for (auto [i, atteso] : intestazione) EXPECT_EQ(f.Text1(i).Text(), atteso) << "Text1(" << i << ")";
            EXPECT_EQ(f.Combo1->Text().rfind("EARLY", 0), 0u);

            Salva("ROSSI");
            f.Tasto(4).click();
        });
        // Saved again by the hand-over, the lines keep their calendar and offer.
        const auto righe = data.rows("Preventivi.mdb", "Preventivi", "Progressivo = 1");
        ASSERT_EQ(righe.size(), 6u);
        for (const auto& r : righe) {
            EXPECT_EQ(r.at("Calendario").AsString(), "STD");
            EXPECT_EQ(r.at("Arrangiamento").AsString(), "BB");
            EXPECT_EQ(r.at("OffertaS").AsString(), "EARLY");
        }
        EXPECT_EQ(files::ReadLines("RIViziv3.txt").value_or(Lines{}),
                  (Lines{" 1 ", " 1 ", "ROSSI", " 0 ", "DBL,105,2,1,BB,STD,,EARLY,10/05/2025,13/05/2025,"}));
        ASSERT_EQ(ui.started().size(), 1u);
    }

    // The second copy opens the booking screen on the quote.
    booking_screen::RIVizivNDT& SecondaCopia() {
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        return ui.start<booking_screen::RIVizivNDT>();
    }

    std::map<std::string, db::Value> Camera() {
        auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = 1");
        return camere.size() == 1 ? camere[0] : std::map<std::string, db::Value>{};
    }
};

TEST_F(PreventivoInPrenotazione, TheBookingChargesWhatTheQuoteSaid) {
    Albergo(1, "M");  // rooms priced per booking, from their arrangement
    PreventivoPassato();

    auto& s = SecondaCopia();
    const std::pair<int, const char*> campi[] = {{15, "10/05/2025"}, {16, "13/05/2025"}, {17, "1"}, {18, "105"},
                                                 {19, "DBL"},        {20, "2"},          {21, "BB"}, {27, "STD"},
                                                 {22, "66,30"},      {7, "198,90"}};
    for (auto [i, atteso] : campi) EXPECT_EQ(s.Text1(i).Text(), atteso) << "Text1(" << i << ")";
    s.Tasto(10).click();  // "Co&nferma camere"
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    ui.expectMsgBox("Numero assegnato : 1", "Prenotazioni", vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    const auto camera = Camera();
    ASSERT_FALSE(camera.empty());
    EXPECT_EQ(camera.at("Prezzo").AsCurrency(), Currency::FromDouble(66.30));
    EXPECT_EQ(camera.at("Totale").AsCurrency(), Currency::FromDouble(198.90));
    EXPECT_EQ(text::Trim(camera.at("OffertaS").AsString()), "EARLY");
    const auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 1");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0].at("Prezzo").AsCurrency(), Currency::FromDouble(198.90));
    EXPECT_EQ(data.rows("Preventivi.mdb", "NomiPreventivi")[0]["NumeroPrenotazione"].AsLong(), 1);
}

// A price list linked to an offer does not take the quote's offer away: the
// booking, its rooms and its deposits are priced as the quote was.
TEST_F(PreventivoInPrenotazione, TheQuotesOfferWinsOverTheListsLinkedOffer) {
    Albergo(1, "M");
    ListinoConOfferta();
    TerminiCaparra();
    PreventivoPassato();

    auto& s = SecondaCopia();
    EXPECT_EQ(s.Text1(22).Text(), "66,30");
    s.Tasto(10).click();
    ui.expectMsgBox("Numero assegnato : 1", "Prenotazioni", vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    const auto camera = Camera();
    ASSERT_FALSE(camera.empty());
    EXPECT_EQ(camera.at("Totale").AsCurrency(), Currency::FromDouble(198.90));
    EXPECT_EQ(text::Trim(camera.at("OffertaS").AsString()), "EARLY");
    const auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 1");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0].at("Prezzo").AsCurrency(), Currency::FromDouble(198.90));
    EXPECT_EQ(text::Trim(testata[0].at("OffertaS").AsString()), "EARLY");
    EXPECT_EQ(Caparre(1), Currency::FromDouble(198.90));

    // The next booking on the screen is no quote's: the linked offer is back.
    EXPECT_TRUE(G().OffertePreventivo.empty());

    // Loaded again and saved unchanged, the booking keeps the quote's prices.
    G().NumeroPrenotazione = 1;
    s.RecuperaPrenotazione();
    ui.expectMsgBox("Numero assegnato : 1", "Prenotazioni", vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Camera().at("Totale").AsCurrency(), Currency::FromDouble(198.90));
    const auto dopo = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 1");
    ASSERT_EQ(dopo.size(), 1u);
    EXPECT_EQ(dopo[0].at("Prezzo").AsCurrency(), Currency::FromDouble(198.90));
    EXPECT_EQ(Caparre(1), Currency::FromDouble(198.90));
}

// Two rooms quoted under different codes: a double by type on the calendar
// with the early-booking offer, a single on the high-season list without
// one. Each stored line keeps its codes, the hand-over passes both rooms,
// and the booking charges each room as the quote did.
TEST_F(PreventivoInPrenotazione, EveryRoomOfTheQuoteIsBookedWithItsOwnCodes) {
    Albergo(1, "M");
    ListinoConOfferta();
    TerminiCaparra();
    data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "SGL"}, {"Descrizione", "SINGOLA"}});
    data.add("NumeriCamere.mdb", "NumeriCamere",
             {{"NumeroHotel", 1}, {"NumeroCamera", "106"}, {"TipoCamera", "SGL"}, {"PostiLetto", 1}, {"Agibile", "S"}});
    data.add("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", 1}, {"Sigla", "ALTA"}, {"Descrizione", "ALTA"}});
    for (auto [voce, descrizione, importo] :
         {std::tuple{1, "PERNOTTAMENTO", 100}, std::tuple{2, "PRIMA COLAZIONE", 10}})
        data.add("Tariffari.mdb", "Tariffari",
                 {{"NumeroHotel", 1}, {"Sigla", "ALTA"}, {"CodiceVoce", voce}, {"Descrizione", descrizione},
                  {"Importo", Currency(importo)}});

    Apri([this](Preventivi& f) {
        f.Combo1->SetListIndex(1);  // EARLY
        f.Text1(0).type("100525\r130525\r\r2\rDBL\r\rSTD\r\rBB\r");
        ASSERT_EQ(f.List1(1).ListCount(), 6);
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8}) f.Text1(i).SetText("");
        f.Combo1->SetListIndex(0);
        f.Text1(0).type("100525\r130525\r\r1\rSGL\r\r\rALTA\rBB\r");
        ASSERT_EQ(f.List1(1).ListCount(), 12);
        EXPECT_EQ(f.Text1(13).Text(), "528,90");  // 198,90 + 3 x 110
        Salva("bianchi");
        ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", vbNo, Domanda);
        f.Tasto(0).click();
        f.Tasto(3).click();
    });
    // The quote opened again and handed over from there: its lines come
    // back with their codes and are saved again with them.
    G().NumeroPreventivo = 1;
    G().NomePreventivo = "BIANCHI";
    Apri([this](Preventivi& f) {
        ASSERT_EQ(f.List1(1).ListCount(), 12);
        Salva("BIANCHI");
        f.Tasto(4).click();
    });
    struct Codici {
        const char* tipo;
        const char* calendario;
        const char* listino;
        const char* offerta;
    };
    for (const Codici& c : {Codici{"DBL", "STD", " ", "EARLY"}, Codici{"SGL", " ", "ALTA", " "}}) {
        SCOPED_TRACE(c.tipo);
        const auto righe = data.rows("Preventivi.mdb", "Preventivi", "TipoCamera = ?", {c.tipo});
        ASSERT_EQ(righe.size(), 6u);
        for (const auto& r : righe) {
            EXPECT_EQ(r.at("Calendario").AsString(), c.calendario);
            EXPECT_EQ(r.at("Tariffario").AsString(), c.listino);
            EXPECT_EQ(r.at("OffertaS").AsString(), c.offerta);
        }
    }
    EXPECT_EQ(files::ReadLines("RIViziv3.txt").value_or(Lines{}),
              (Lines{" 1 ", " 1 ", "BIANCHI", " 0 ", "DBL,,2,1,BB,STD,,EARLY,10/05/2025,13/05/2025,",
                     "SGL,,1,1,BB,,ALTA,,10/05/2025,13/05/2025,"}));

    auto& s = SecondaCopia();
    const std::pair<int, const char*> campi[] = {{4, "3"},   {17, "1"},   {18, ""},       {19, "DBL"},
                                                 {20, "2"},  {21, "BB"},  {22, "66,30"},  {27, "STD"},
                                                 {6, ""},    {7, "528,90"}};
    for (auto [i, atteso] : campi) EXPECT_EQ(text::Trim(s.Text1(i).Text()), atteso) << "Text1(" << i << ")";
    ASSERT_EQ(s.List1(2).ListCount(), 1);  // the single, ready beside the double
    EXPECT_EQ(text::Trim(text::Mid(s.List1(2).List(0), 5, 6)), "SGL");
    EXPECT_EQ(text::Trim(text::Mid(s.List1(2).List(0), 153, 8)), "110,00");

    // The double confirmed, then each line given a free room.
    s.Tasto(10).click();
    ASSERT_EQ(s.List1(2).ListCount(), 2);
    for (int riga : {1, 0}) {
        ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", vbYes, forms::vbQuestion);
        s.List1(2).select(riga);
    }
    ui.expectMsgBox("Numero assegnato : 1", "Prenotazioni", vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    struct Attesa {
        const char* camera;
        double totale;
        const char* offerta;
    };
    for (const Attesa& a : {Attesa{"105", 198.90, "EARLY"}, Attesa{"106", 330.00, ""}}) {
        SCOPED_TRACE(a.camera);
        const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                      "NumeroPrenotazione = 1 and NumeroCamera = ?", {a.camera});
        ASSERT_EQ(camere.size(), 1u);
        EXPECT_EQ(camere[0].at("Totale").AsCurrency(), Currency::FromDouble(a.totale));
        EXPECT_EQ(text::Trim(camere[0].at("OffertaS").AsString()), a.offerta);
    }
    const auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 1");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0].at("Prezzo").AsCurrency(), Currency::FromDouble(528.90));
    EXPECT_EQ(text::Trim(testata[0].at("OffertaS").AsString()), "EARLY");
    EXPECT_EQ(Caparre(1), Currency::FromDouble(528.90));
}

// A hand-over file of four lines, as a copy without room lines writes it,
// still opens the booking on the quote's first room.
TEST_F(PreventivoInPrenotazione, AnOlderHandOverFileStillFillsTheBooking) {
    Albergo(1, "M");
    PreventivoPassato();
    data.writeText("RIViziv3.txt", {" 1 ", " 1 ", "ROSSI", " 0 "});
    auto& s = SecondaCopia();
    const std::pair<int, const char*> campi[] = {{4, "2"}, {17, "1"}, {18, "105"}, {22, "66,30"}, {7, "198,90"}};
    for (auto [i, atteso] : campi) EXPECT_EQ(s.Text1(i).Text(), atteso) << "Text1(" << i << ")";
    EXPECT_EQ(s.List1(2).ListCount(), 0);
    ui.verifyAllExpectationsMet();
}

// The quote counts each item of the arrangement once, the booking as the
// arrangement composes it: two breakfasts make the totals differ, and the
// clerk sees both before the booking is saved.
TEST_F(PreventivoInPrenotazione, TotalsThatStillDifferAreShownBeforeTheSave) {
    Albergo(2, "");
    PreventivoPassato();

    auto& s = SecondaCopia();
    EXPECT_EQ(s.Text1(22).Text(), "73,10");
    EXPECT_EQ(s.Text1(7).Text(), "198,90");
    s.Tasto(10).click();
    ui.expectMsgBox(
        "Il totale della prenotazione è diverso da quello del preventivo.\r\nTotale del preventivo n. 1: "
        "198,90\r\nTotale della prenotazione: 219,30",
        "Registra prenotazione", vbOK, forms::vbInformation);
    ui.expectMsgBox("Numero assegnato : 1", "Prenotazioni", vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Camera().at("Totale").AsCurrency(), Currency::FromDouble(219.30));
}

TEST_F(FinestraPreventivi, AHandOverFileThatCannotBeWrittenStartsNothing) {
    ASSERT_TRUE(files::MakeFolder("RIViziv3.txt"));  // a folder in the file's place
    Apri([this](Preventivi& f) {
        ui.expectMsgBox("Impossibile scrivere il file RIViziv3.txt.", "Preventivo", vbOK, forms::vbExclamation);
        f.Tasto(4).click();
        EXPECT_TRUE(f.IsLoaded());  // the window stays open
        f.Tasto(3).click();
    });
    EXPECT_TRUE(ui.started().empty());
    ui.verifyAllExpectationsMet();
}

}  // namespace
