// The README's first booking on the demo, followed as it is written there
// on its other road: instead of Enter through every box, a click on each
// box wanted, typing what the README says without emptying the box first,
// Enter where it says Enter. What is stored is the booking it describes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "quotes/Preventivi.h"
#include "testsupport/server_tests.h"
#include "tools/demo_fixture.h"

namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("DemoStrade.TheReadmes*");

using namespace demo_prova;

// The box the cursor stands in, which must be `campo`: the text typed
// there as a clerk types it (after what the box holds), then Enter.
void Digita(forms::Form& finestra, forms::Control& campo, const std::string& testo, forms::HeadlessDriver& ui) {
    SCOPED_TRACE(campo.describe());
    ASSERT_EQ(finestra.ActiveControl(), &campo) << "the cursor is in "
                                                << (finestra.ActiveControl() ? finestra.ActiveControl()->describe() : "no box");
    campo.type(testo);
    campo.pressEnter();
}

// "ggmmaa", as the README lets the quote's dates be typed.
std::string Ggmmaa(sys_days g) {
    const std::string d = demo::Ggmmaaaa(g);
    return d.substr(0, 2) + d.substr(3, 2) + d.substr(8, 2);
}

TEST_F(DemoStrade, TheReadmesFirstBookingByClicksBooksWhatItSays) {
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    // A box the README reaches by Enter or a click: the text typed where
    // the cursor stands, as a clerk types it, then Enter.
    const auto scrivi = [&](forms::Control& campo, const std::string& testo) {
        SCOPED_TRACE(campo.describe());
        campo.type(testo);
        campo.pressEnter();
        ui.verifyAllExpectationsMet();
    };
    const sys_days arrivo = Bassa(45, 3);
    const int prezzoNotte = demo::PrezzoNotte("BASSA", "BB");
    scrivi(s.Text1(0), "rossi mario");  // Nome Cliente, Enter
    s.Text1(4).click();                 // click N.Prs: the persons (2)
    scrivi(s.Text1(4), "2");
    s.Text1(27).click();                // click Calend.: STD
    scrivi(s.Text1(27), demo::Calendario);
    s.Text1(15).click();                // click Dal, the arrival, Enter
    scrivi(s.Text1(15), demo::Ggmmaaaa(arrivo));
    scrivi(s.Text1(31), "3");           // the nights, Enter
    EXPECT_EQ(s.Text1(16).Text(), demo::Ggmmaaaa(arrivo + days{3}));
    s.Text1(16).pressEnter();           // the departure follows, Enter
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(s.ActiveControl(), &s.Text1(17));
    scrivi(s.Text1(17), "1");           // Qnt 1
    s.Text1(18).pressEnter();           // N.Cam. empty
    ui.verifyAllExpectationsMet();
    scrivi(s.Text1(19), "DBL");         // Tipo DBL
    scrivi(s.Text1(20), "2");           // Pers 2
    scrivi(s.Text1(21), "BB");          // Arrang. BB
    ASSERT_EQ(s.ActiveControl(), &s.Text1(28));
    s.Text1(28).pressEnter();           // the Enter of Pacc puts the night's price in Prezzo
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(text::Trim(s.Text1(22).Text()), std::to_string(prezzoNotte) + ",00");
    s.Tasto(10).click();                // Co&nferma camere
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    const int32_t numero = riepilogo.prenotazioni + 2;
    Operatore();
    ui.expectMsgBox("Numero assegnato : " + std::to_string(numero), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();                 // &Registra
    ui.verifyAllExpectationsMet();

    auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ?", {numero});
    ASSERT_EQ(camere.size(), 1u);
    EXPECT_EQ(camere[0]["DataArrivo"].AsString(), demo::Aaaammgg(arrivo));
    EXPECT_EQ(camere[0]["DataPartenza"].AsString(), demo::Aaaammgg(arrivo + days{3}));
    EXPECT_EQ(text::Trim(camere[0]["TipoCamera"].AsString()), "DBL");
    EXPECT_EQ(text::Trim(camere[0]["Trattamento"].AsString()), "BB");
    EXPECT_EQ(camere[0]["NumeroPersone"].AsLong(), 2);
    EXPECT_EQ(camere[0]["Totale"].AsCurrency(), text::Currency(3 * prezzoNotte));
    auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = ?", {numero});
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0]["NomeCliente"].AsString(), "ROSSI MARIO");
    EXPECT_EQ(testata[0]["NumeroPersone"].AsLong(), 2);
    EXPECT_EQ(text::Trim(testata[0]["Calendario"].AsString()), demo::Calendario);
    EXPECT_EQ(testata[0]["Prezzo"].AsCurrency(), text::Currency(3 * prezzoNotte));
}

// "A quote becomes a booking", from an empty card: the chart's
// "Pre&ventivo", the stay typed box by box with Enter, the composition taken
// as proposed, "&Prenot." and the second copy's booking screen saved; then
// "&Prenot." on the same quote again, and each of its three answers.
TEST_F(DemoStrade, TheReadmesQuoteRoadBooksWhatItSays) {
    const sys_days arrivo = Bassa(40, 3);
    const text::Currency totaleAtteso(3 * demo::PrezzoNotte("BASSA", "BB"));
    const int32_t numero = riepilogo.prenotazioni + 2;
    text::Currency totale{};
    int32_t preventivo = 0;

    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    // "&Dispon." opens the chart; its "Pre&ventivo" asks the operator's code
    // and opens "Gestione Preventivi".
    const auto preventivi = [&](const std::function<void(quotes::Preventivi&)>& lavoro) {
        ui.expectDialog("Disponibilita", [&](forms::Form& grafico) {
            Operatore();
            ui.expectDialog("Preventivi", [&](forms::Form& f) {
                EXPECT_EQ(f.Caption(), "Gestione Preventivi");
                lavoro(static_cast<quotes::Preventivi&>(f));
            });
            grafico["Tasto"](4).click();  // "Pre&ventivo"
            ui.verifyAllExpectationsMet();
            // Back on the chart.
            EXPECT_TRUE(grafico.IsLoaded());
            if (grafico.IsLoaded()) grafico["Tasto"](2).click();
        });
        s.Tasto(13).click();  // "&Dispon."
        ui.verifyAllExpectationsMet();
    };
    // A stored booking on the card greys "&Prenot.": "&Registra" saves it
    // and empties the card.
    const int32_t caricata = Numero("WEBER KLAUS");
    ASSERT_GT(caricata, 0);
    Trova(s, caricata);
    preventivi([&](quotes::Preventivi& q) {
        EXPECT_FALSE(q.Tasto(4).Enabled());
        q.Tasto(3).click();  // "&Esci"
    });
    Operatore();
    ui.expectMsgBox("Numero assegnato : " + std::to_string(caricata), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();  // "&Registra"
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(text::Trim(s.Text1(0).Text()), "");
    EXPECT_LT(core::G().NumeroPrenotazione, 0);
    preventivi([&](quotes::Preventivi& q) {
        EXPECT_TRUE(q.Tasto(4).Enabled());
        Digita(q, q.Text1(0), Ggmmaa(arrivo), ui);               // Dalla data
        Digita(q, q.Text1(1), Ggmmaa(arrivo + days{3}), ui);     // Alla data
        EXPECT_EQ(text::Trim(q.Text1(2).Text()), "3");           // N.Notti filled in
        Digita(q, q.Text1(2), "", ui);                           // Enter takes it
        Digita(q, q.Text1(3), "2", ui);                          // N. Pax
        Digita(q, q.Text1(4), "DBL", ui);                        // Tipo Cam.
        Digita(q, q.Text1(5), "", ui);                           // N.Camera empty
        Digita(q, q.Text1(6), demo::Calendario, ui);             // Calendario STD
        Digita(q, q.Text1(7), "", ui);                           // Tariffario
        ui.verifyAllExpectationsMet();
        // The arrangement's Enter: the quote's first room, then the
        // composition, which "&Esci" takes as proposed.
        ui.expectMsgBox("Vuoi inserire un nuovo preventivo?", "Preventivo", forms::vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectDialog("ArranPersonale", [](forms::Form& c) {
            EXPECT_EQ(c.Caption(), "Arrangiamento");
            c["Tasto"](2).click();  // "&Esci"
        });
        Digita(q, q.Text1(8), "BB", ui);                         // Arrangiam.
        ui.verifyAllExpectationsMet();
        // The nights and their items, the total below.
        EXPECT_EQ(q.List1(1).ListCount(), 6);
        totale = text::ParseItalianAmount(q.Text1(13).Text()).value_or(text::Currency{});
        EXPECT_EQ(totale, totaleAtteso);
        ui.expectInputBox("Inserire il nome da assegnare al preventivo", "Registra Preventivo", "verdi luca");
        q.Tasto(4).click();  // "&Prenot."
        ui.verifyAllExpectationsMet();
    });
    ASSERT_EQ(ui.started().size(), 1u);
    {
        auto righe = data.rows("Preventivi.mdb", "NomiPreventivi", "NumeroHotel = ? and Descrizione = ?",
                               {demo::Hotel, "VERDI LUCA"});
        ASSERT_EQ(righe.size(), 1u);
        preventivo = static_cast<int32_t>(righe[0]["Progressivo"].AsLong());
    }

    // The second copy opens on the quote: its name, its room in the room boxes.
    {
        RIVizivNDT& b = CopiaAvviata();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(b.Text1(0).Text(), "VERDI LUCA");
        EXPECT_EQ(b.Text1(15).Text(), demo::Ggmmaaaa(arrivo));
        EXPECT_EQ(text::Trim(b.Text1(19).Text()), "DBL");
        EXPECT_EQ(text::Trim(b.Text1(21).Text()), "BB");
        b.Tasto(10).click();  // "Co&nferma camere"
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(b.List1(2).ListCount(), 1);
        Operatore();
        ui.expectMsgBox("Numero assegnato : " + std::to_string(numero), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        b.Tasto(0).click();  // "&Registra"
        ui.verifyAllExpectationsMet();
        // It stays open, its card empty; "&Esci" closes it.
        EXPECT_FALSE(b.WasUnloaded());
        EXPECT_EQ(text::Trim(b.Text1(0).Text()), "");
        b.Tasto(4).click();  // "&Esci"
        ui.verifyAllExpectationsMet();
    }
    // Priced as the quote was.
    const auto prenotata = [&](int32_t n) {
        SCOPED_TRACE("booking " + std::to_string(n));
        auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = ?", {n});
        ASSERT_EQ(testata.size(), 1u);
        EXPECT_EQ(testata[0]["NomeCliente"].AsString(), "VERDI LUCA");
        EXPECT_EQ(testata[0]["Prezzo"].AsCurrency(), totaleAtteso);
        auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ?", {n});
        ASSERT_EQ(camere.size(), 1u);
        EXPECT_EQ(camere[0]["DataArrivo"].AsString(), demo::Aaaammgg(arrivo));
        EXPECT_EQ(camere[0]["DataPartenza"].AsString(), demo::Aaaammgg(arrivo + days{3}));
        EXPECT_EQ(text::Trim(camere[0]["TipoCamera"].AsString()), "DBL");
        EXPECT_EQ(text::Trim(camere[0]["Trattamento"].AsString()), "BB");
        EXPECT_EQ(camere[0]["NumeroPersone"].AsLong(), 2);
        EXPECT_EQ(camere[0]["Totale"].AsCurrency(), totaleAtteso);
    };
    prenotata(numero);
    {
        auto righe = data.rows("Preventivi.mdb", "NomiPreventivi", "NumeroHotel = ? and Progressivo = ?",
                               {demo::Hotel, preventivo});
        ASSERT_EQ(righe.size(), 1u);
        EXPECT_EQ(righe[0]["NumeroPrenotazione"].AsLong(), numero);
    }

    // "&Prenot." again on the quote, picked from the list at the lower
    // right: its question, and each answer.
    struct Risposta {
        const char* nome;
        int risposta;
        bool avvia;
    };
    for (const Risposta& r : {Risposta{"Annulla", forms::vbCancel, false}, Risposta{"No", forms::vbNo, true},
                              Risposta{"Sì", forms::vbYes, true}}) {
        SCOPED_TRACE(r.nome);
        forms::App().DestroyForms();
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        core::G().NumeroHotel = demo::Hotel;
        RIVizivNDT& primo = ui.start<RIVizivNDT>();
        ui.verifyAllExpectationsMet();
        const size_t avviate = ui.started().size();
        ui.expectDialog("Disponibilita", [&](forms::Form& grafico) {
            Operatore();
            ui.expectDialog("Preventivi", [&](forms::Form& f) {
                auto& q = static_cast<quotes::Preventivi&>(f);
                int riga = -1;
                for (int i = 0; i < q.List1(2).ListCount(); ++i)
                    if (Contiene(q.List1(2).List(i), "VERDI LUCA")) riga = i;
                ASSERT_GE(riga, 0);
                q.List1(2).select(riga);
                ui.verifyAllExpectationsMet();
                EXPECT_EQ(q.List1(1).ListCount(), 6);
                EXPECT_EQ(text::ParseItalianAmount(q.Text1(13).Text()).value_or(text::Currency{}), totaleAtteso);
                // The quote is saved again first: its name proposed, taken as it is.
                ui.expectInputBoxAccepted("Inserire il nome da assegnare al preventivo", "Registra Preventivo");
                ui.expectMsgBox("Dal preventivo è già stata creata la prenotazione n. " + std::to_string(numero) +
                                    ".\r\nVuoi creare un'altra prenotazione?",
                                "Preventivo", r.risposta, forms::vbQuestion | forms::vbDefaultButton3);
                q.Tasto(4).click();  // "&Prenot."
                ui.verifyAllExpectationsMet();
                if (!r.avvia) {
                    EXPECT_TRUE(q.IsLoaded());
                    q.Tasto(3).click();  // "&Esci"
                }
            });
            grafico["Tasto"](4).click();
            ui.verifyAllExpectationsMet();
            if (grafico.IsLoaded()) grafico["Tasto"](2).click();
        });
        primo.Tasto(13).click();
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(ui.started().size(), avviate + (r.avvia ? 1 : 0));
        if (!r.avvia) continue;
        RIVizivNDT& b = CopiaAvviata();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(b.Text1(0).Text(), "VERDI LUCA");
        if (r.risposta == forms::vbNo) {
            // The booking made, loaded.
            EXPECT_EQ(core::G().NumeroPrenotazione, numero);
            ASSERT_EQ(b.List1(2).ListCount(), 1);
        } else {
            // Another booking from the quote, priced as it was.
            EXPECT_LT(core::G().NumeroPrenotazione, 0);
            b.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            Operatore();
            ui.expectMsgBox("Numero assegnato : " + std::to_string(numero + 1), "Prenotazioni", forms::vbOK,
                            forms::SenzaIcona);
            b.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            prenotata(numero + 1);
        }
        b.Tasto(4).click();
        ui.verifyAllExpectationsMet();
    }
    // The first booking made from the quote is as it was stored.
    prenotata(numero);
}

// "&Cancella" as the README tells it, on a stored booking and on a new card
// never saved: its questions in order (the reason's box back while empty),
// each answer, and what the booking, the history and the log then hold.
TEST_F(DemoStrade, TheReadmesCancellaRoadsDoWhatTheySay) {
    enum class Scheda { Registrata, ConCaparra, NuovaConNota, NuovaVuota };
    enum class Esito { Eliminata, Annullata, Intatta };
    struct Caso {
        const char* nome;
        Scheda scheda;
        // nullopt: "Annulla" at the reason's box; otherwise the answer to
        // "Cancellazione definitiva?".
        std::optional<int> definitiva;
        bool codice;  // the operator's code given (Esc otherwise)
        Esito esito;
        bool righe;   // the history and the log keep their rows
    };
    const Caso casi[] = {
        {"new card with a note, Yes", Scheda::NuovaConNota, forms::vbYes, true, Esito::Eliminata, true},
        {"new card with a note, No", Scheda::NuovaConNota, forms::vbNo, true, Esito::Eliminata, false},
        {"new card with nothing kept, Yes", Scheda::NuovaVuota, forms::vbYes, true, Esito::Eliminata, false},
        {"stored, Yes", Scheda::Registrata, forms::vbYes, true, Esito::Eliminata, true},
        {"stored with a deposit received, No", Scheda::ConCaparra, forms::vbNo, true, Esito::Annullata, true},
        {"stored, Annulla at the reason", Scheda::Registrata, std::nullopt, true, Esito::Intatta, false},
        {"stored, Esc at the code", Scheda::Registrata, forms::vbYes, false, Esito::Intatta, false},
    };
    // Confirmed bookings of the demo, none with a deposit received or an
    // accounting document.
    std::vector<int32_t> libere;
    for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and TipoPrenotazione = ?",
                             {demo::Hotel, "C"}))
        libere.push_back(static_cast<int32_t>(t["NumeroPrenotazione"].AsLong()));
    ASSERT_GE(libere.size(), 4u);

    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
    const std::string motivo = "RINUNCIA DEL CLIENTE";
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const bool nuova = c.scheda == Scheda::NuovaConNota || c.scheda == Scheda::NuovaVuota;
        int32_t n = 0;
        if (nuova) {
            n = core::G().NumeroPrenotazione;
            ASSERT_LT(n, 0);
            s.Text1(0).click();
            s.Text1(0).type("neri paolo");
            if (c.scheda == Scheda::NuovaConNota) {
                s.Text1(41).SetText("CULLA IN CAMERA");
                s.Tasto(16).click();  // the note's "Registra"
                ui.verifyAllExpectationsMet();
                ASSERT_EQ(data.count("Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett", "NumeroPrenotazione = ?", {n}), 1);
            }
        } else {
            n = libere.back();
            libere.pop_back();
            Trova(s, n);
            if (c.scheda == Scheda::ConCaparra) {
                Ricevi(s, "100,00");
                ASSERT_EQ(Leggi(n).ricevuto, text::Currency(100));
            }
        }
        const auto storia = [&] {
            return data.count("Storico1.mdb", "Storico", "NumeroPrenotazione = ? and Operazione = 'C'", {n});
        };
        const auto registro = [&] {
            return data.count("Storico.mdb", "Storico", "Operazione = ?", {"Cancellata prenotazione n. " + std::to_string(n)});
        };
        const auto storiaPrima = storia(), registroPrima = registro();
        const auto camerePrima = data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ?", {n});

        // The questions in the README's order.
        if (c.scheda == Scheda::ConCaparra)
            ui.expectMsgBox("Esiste almeno una caparra inserita, continuo?", "Controllo Caparre", forms::vbYes, domanda);
        ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, domanda);
        // An empty reason: the box comes back.
        ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "");
        if (!c.definitiva) {
            ui.expectInputBoxCancel("Inserire il motivo della cancellazione!", "Prenotazioni");
        } else {
            ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", motivo);
            ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", *c.definitiva, domanda);
            if (c.codice)
                Operatore();
            else
                ui.expectDialog("Operatore", [](forms::Form& f) {
                    static_cast<core::Operatore&>(f).Text1->pressKey(forms::vbKeyEscape);
                });
        }
        s.Tasto(1).click();  // "&Cancella"
        ui.verifyAllExpectationsMet();

        auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                                 {demo::Hotel, n});
        const auto camere = data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ?", {n});
        switch (c.esito) {
            case Esito::Eliminata:
                EXPECT_TRUE(testata.empty());
                EXPECT_EQ(camere, 0);
                for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione) {
                    if (!db::FileExists(t.file)) continue;
                    std::string criterio = std::string("NumeroHotel = ? and ") + t.campoNumero + " = ?";
                    if (std::string_view(t.tabella) == "Caparre_Prenotazione") criterio += " and CodiceCliente = 0";
                    EXPECT_EQ(data.count(t.file, t.tabella, criterio, {demo::Hotel, n}), 0) << t.tabella;
                }
                break;
            case Esito::Annullata:
                ASSERT_EQ(testata.size(), 1u);
                EXPECT_EQ(text::Trim(testata[0]["TipoPrenotazione"].AsString()), "A");
                EXPECT_EQ(camere, camerePrima);
                for (auto& r : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ?", {n}))
                    EXPECT_EQ(text::Trim(r["TipoPrenotazione"].AsString()), "A");
                break;
            case Esito::Intatta:
                ASSERT_EQ(testata.size(), 1u);
                EXPECT_NE(text::Trim(testata[0]["TipoPrenotazione"].AsString()), "A");
                EXPECT_EQ(camere, camerePrima);
                break;
        }
        EXPECT_EQ(storia(), storiaPrima + (c.righe ? 1 : 0));
        EXPECT_EQ(registro(), registroPrima + (c.righe ? 1 : 0));
        if (c.righe) {
            auto righe = data.rows("Storico1.mdb", "Storico", "NumeroPrenotazione = ? and Operazione = 'C'", {n});
            ASSERT_FALSE(righe.empty());
            EXPECT_EQ(text::Trim(righe.back()["Note"].AsString()), motivo);
            EXPECT_EQ(text::Trim(righe.back()["Operatore"].AsString()), "ANNA BIANCHI");
            for (auto& r : data.rows("Storico.mdb", "Storico", "Operazione = ?",
                                     {"Cancellata prenotazione n. " + std::to_string(n)}))
                EXPECT_EQ(text::Trim(r["Operatore"].AsString()), "ANNA BIANCHI");
        }
        if (c.esito != Esito::Intatta) {
            // The card empties and takes the working number again; the list
            // shows the waiting list.
            EXPECT_EQ(text::Trim(s.Text1(0).Text()), "");
            EXPECT_LT(core::G().NumeroPrenotazione, 0);
        }
        if (c.esito == Esito::Annullata) {
            // Still found by its number, and loaded.
            Trova(s, n);
            EXPECT_EQ(core::G().NumeroPrenotazione, n);
        }
    }
}

// "&Caparre" as the README tells it, on a stored booking with its two
// instalments due from its deposit terms: an instalment typed in "Importo"
// and "Data Scadenza"; a payment of part of the first instalment, picked
// from the list; a payment with "Importo" and "Data Scadenza" left empty,
// its date typed in "Ricevuto il" (a save empties it).
TEST_F(DemoStrade, TheReadmesDepositRoadsStoreWhatTheySay) {
    int32_t n = 0;
    for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and TipoPrenotazione = ?",
                             {demo::Hotel, "C"}))
        if (n == 0) n = static_cast<int32_t>(t["NumeroPrenotazione"].AsLong());
    ASSERT_GT(n, 0);
    const auto rate = [&] {
        std::vector<std::string> r;
        for (auto& c : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            r.push_back(c["DataScadenza"].AsString() + " " + text::Currency(c["Importo"].AsCurrency()).ToString() +
                        " ricevuto " + text::Currency(c["ImportoRicevuto"].AsCurrency()).ToString() + " " +
                        text::Trim(c["TipoPagamento"].AsString()));
        std::sort(r.begin(), r.end());
        return r;
    };
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    Trova(s, n);
    const Importi prima = Leggi(n);
    ASSERT_GT(prima.daRicevere, text::Currency{});
    const std::vector<std::string> rateDemo = rate();
    ASSERT_EQ(rateDemo.size(), 2u);
    const std::string oggi = demo::Ggmmaaaa(demo::Oggi()), scadenza = demo::Ggmmaaaa(demo::Oggi() + days{20});
    std::string primaScadenza;
    text::Currency primoImporto{};

    ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](2).click(); });  // "&Caparre"
    ui.expectDialog("CaparrePreno", [&](forms::Form& f) {
        auto& c = static_cast<deposits::CaparrePreno&>(f);
        const auto tipoPagamento = [&](const std::string& sigla) {
            for (int i = 0; i < c.Combo1->ListCount(); ++i)
                if (text::Trim(c.Combo1->List(i)) == sigla) c.Combo1->select(i);
            ASSERT_EQ(text::Trim(c.Combo1->Text()), sigla);
        };
        // The window's first save says the receipt card is not printed.
        const auto registra = [&](bool primo) {
            if (primo) SenzaScheda();
            c.Tasto(0).click();  // "&Registra"
            ui.verifyAllExpectationsMet();
        };
        // It opens with the cursor in Importo: an instalment due.
        EXPECT_EQ(text::Trim(c.Text1(2).Text()), oggi);  // Ricevuto il: today's
        Digita(c, c.Text1(0), "300", ui);
        Digita(c, c.Text1(1), scadenza, ui);
        ui.verifyAllExpectationsMet();
        registra(true);
        // An instalment picked from the list, received in part.
        {
            const auto& riga0 = rateDemo.front();
            primaScadenza = riga0.substr(0, 8);
        }
        int scelta = -1;
        for (int i = 0; i < c.List1->ListCount(); ++i)
            if (Contiene(c.List1->List(i), Video(primaScadenza))) scelta = i;
        ASSERT_GE(scelta, 0);
        c.List1->select(scelta);
        ui.verifyAllExpectationsMet();
        primoImporto = text::ParseItalianAmount(c.Text1(0).Text()).value_or(text::Currency{});
        ASSERT_GT(primoImporto, text::Currency(100));
        // Ricevuto il: the save emptied it, so the date is typed.
        EXPECT_EQ(text::Trim(c.Text1(2).Text()), "");
        c.Text1(2).click();
        Digita(c, c.Text1(2), oggi, ui);
        Digita(c, c.Text1(3), "100", ui);     // Per €
        ui.verifyAllExpectationsMet();
        tipoPagamento("CON");
        registra(false);
        // A payment with Importo and Data Scadenza left empty.
        c.Text1(2).click();
        Digita(c, c.Text1(2), oggi, ui);
        Digita(c, c.Text1(3), "50", ui);
        ui.verifyAllExpectationsMet();
        tipoPagamento("CC");
        registra(false);
        c.Tasto(2).click();  // "&Esci"
    });
    s.Tasto(8).click();  // "&Altro..."
    ui.verifyAllExpectationsMet();

    // The booking has deposit terms (30A): every save draws the instalments
    // not yet received again from them and the price, so the instalment
    // typed by hand is not kept, and what is still due is the price less
    // what was received, on the terms' dates.
    const auto riga = [](const std::string& data, text::Currency importo, text::Currency ricevuto, const std::string& tipo) {
        return text::RTrim(data + " " + importo.ToString() + " ricevuto " + ricevuto.ToString() + " " + tipo);
    };
    std::vector<std::string> attese;
    for (const std::string& r : rateDemo)
        if (r.rfind(primaScadenza, 0) != 0) attese.push_back(text::RTrim(r));
    attese.push_back(riga(primaScadenza, primoImporto, text::Currency(100), "CON"));
    attese.push_back(riga(primaScadenza, primoImporto - text::Currency(150), text::Currency{}, ""));
    attese.push_back(riga(demo::Aaaammgg(demo::Oggi()), text::Currency(50), text::Currency(50), "CC"));
    std::sort(attese.begin(), attese.end());
    std::vector<std::string> lette = rate();
    for (std::string& a : lette) a = text::RTrim(a);
    EXPECT_EQ(lette, attese);
    const Importi dopo = Leggi(n);
    EXPECT_EQ(dopo.ricevuto, text::Currency(150));
    EXPECT_EQ(dopo.daRicevere, dopo.prezzo - text::Currency(150));
    EXPECT_EQ(dopo.prezzo, prima.prezzo);
}

}  // namespace
