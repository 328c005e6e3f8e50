// Workstations and the windows beside the booking screen (deposits, note,
// guest list, meal plan, the screen's dated notes), the cancellation and the
// save: a window writes only on the booking as it read it, and a booking
// another workstation moved, deleted or changed since is left as it is.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "booking_records/CambiaHotel.h"
#include "booking_records/NotePreno.h"
#include "booking_screen/postazioni_finestre_fixture.h"
#include "core/modifica.h"
#include "core/versione.h"
#include "deposits/CaparrePreno.h"
#include "guests/ListaClientiPreno.h"
#include "guests/PPPasti.h"
#include "testsupport/server_tests.h"

// The side windows after another workstation's change, with the data folders on the test server
// too.
RIVIZIV_SERVER_TESTS("PostazioniFinestre.*:*/PostazioniFinestreSpostate.*");

using namespace postazioni_prova;

namespace {

// A receipt of 50,00 written from the deposit window left open while another
// workstation moved the booking would be stored under hotel 1's number 42,
// in no booking's account. It is refused with a box saying why: nothing is
// stored under the old key, and the moved booking still asks for its price.
TEST_F(PostazioniFinestre, AReceiptFromADepositWindowOpenOnABookingMovedMeanwhileIsRefused) {
    FinestraSuPrenotazioneSpostata(2, "CaparrePreno", [](forms::HeadlessDriver& ui, forms::Form& f) {
        auto& c = static_cast<deposits::CaparrePreno&>(f);
        c.Text1(0).SetText("50,00");
        c.Text1(1).SetText("20/05/2024");
        c.Text1(2).SetText("20/05/2024");
        c.Text1(3).SetText("50,00");
        c.Combo1->SetListIndex(1);  // CON
        ui.expectMsgBox(Spostata, "Caparre", forms::vbOK, forms::vbExclamation);
        c.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    });
    EXPECT_EQ(Righe("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", 1, 42), 0);
    EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "ImportoRicevuto > 0"), 0);
}

// The same for the note: nothing under the old key, the moved booking's
// note (the move's line) as the move wrote it.
TEST_F(PostazioniFinestre, ANoteFromAWindowOpenOnABookingMovedMeanwhileIsRefused) {
    FinestraSuPrenotazioneSpostata(1, "NotePreno", [](forms::HeadlessDriver& ui, forms::Form& f) {
        auto& n = static_cast<booking_records::NotePreno&>(f);
        n.Text1->SetText("ARRIVO TARDI ORE 23");
        ui.expectMsgBox(Spostata, "Note", forms::vbOK, forms::vbExclamation);
        n.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    });
    EXPECT_EQ(Righe("Note_Prenotazione.mdb", "Note_Prenotazione", 1, 42), 0);
    const auto note = data.rows("Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroHotel = 2 and NumeroPrenotazione = 41");
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0].at("Notes").AsString().find("ARRIVO TARDI"), std::string::npos);
}

// The same for the sub-accounts and for a room change ("Cam&bio"): each
// refused with the box, nothing stored under hotel 1's number 42.
struct FinestraSpostata {
    const char* nome;
    PostazioniFinestre::Apertura apri;
    PostazioniFinestre::Azione scrivi;
    const char* file;
    const char* tabella;
};

const std::vector<FinestraSpostata>& FinestreSpostate() {
    static const std::vector<FinestraSpostata> casi{
        {"SubAccount", PostazioniFinestre::DaAltro(8, "Sottoconti"),
         [](forms::HeadlessDriver& ui, forms::Form& f) {
             f["Text1"](0).SetText("ROSSI MARIO");
             f["Text1"](1).SetText("01/06/2024");
             f["Text1"](2).SetText("03/06/2024");
             f["Text1"](6).SetText("101");
             ui.expectMsgBox(Spostata, "Sottoconti", forms::vbOK, forms::vbExclamation);
             f["Tasto"](0).click();
             ui.verifyAllExpectationsMet();
         },
         "Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione"},
        {"RoomChange",
         [](forms::HeadlessDriver& ui, RIVizivNDT& s, std::function<void(forms::Form&)> guida) {
             ui.expectDialog("CambioCamera", std::move(guida));
             s.Tasto(14).click();
         },
         [](forms::HeadlessDriver& ui, forms::Form& f) {
             f["Text1"](0).SetText("02/06/2024");
             f["Text1"](1).SetText("101");
             f["Text1"](2).SetText("102");
             ui.expectMsgBox(Spostata, "Cambio Camera", forms::vbOK, forms::vbExclamation);
             f["T"](0).click();
             ui.verifyAllExpectationsMet();
         },
         "Cambio_Prenotazione.mdb", "Cambio_Prenotazione"},
    };
    return casi;
}

class PostazioniFinestreSpostate : public PostazioniFinestre, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(PostazioniFinestreSpostate, AWriteFromAWindowOpenOnABookingMovedMeanwhileIsRefused) {
    const FinestraSpostata& caso = FinestreSpostate()[GetParam()];
    FinestraSuPrenotazioneSpostata(caso.apri, caso.scrivi);
    EXPECT_EQ(Righe(caso.file, caso.tabella, 1, 42), 0);
    EXPECT_EQ(Righe(caso.file, caso.tabella, 2, 41), 0);
}

INSTANTIATE_TEST_SUITE_P(Finestre, PostazioniFinestreSpostate, ::testing::Range<std::size_t>(0, FinestreSpostate().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) { return FinestreSpostate()[i.param].nome; });

// Both desks open booking 42's "&Note"; one saves "ARRIVO TARDI ORE 23", the
// other, opened before that save, then saves "CULLA IN CAMERA": refused with
// the stamp message, it shows the stored note again; the clerk adds the
// line to it and saves, and both lines are kept.
TEST_F(PostazioniFinestre, TheNoteOfTwoDesksKeepsBothWrites) {
    DueFinestre(
        DaAltro(1, "NotePreno"),
        [](forms::HeadlessDriver&, forms::Form& f) {
            auto& n = static_cast<booking_records::NotePreno&>(f);
            n.Text1->SetText("ARRIVO TARDI ORE 23");
            n.Tasto(0).click();
        },
        [](forms::HeadlessDriver& ui, forms::Form& f) {
            auto& n = static_cast<booking_records::NotePreno&>(f);
            n.Text1->SetText("CULLA IN CAMERA");
            ui.expectMsgBox(Superata, "Note", forms::vbOK, forms::vbExclamation);
            n.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            ASSERT_TRUE(n.IsLoaded());
            EXPECT_EQ(n.Text1->Text(), "ARRIVO TARDI ORE 23");
            n.Text1->SetText(n.Text1->Text() + "\r\nCULLA IN CAMERA");
            n.Tasto(0).click();
            EXPECT_FALSE(n.IsLoaded());
        });
    const auto note = data.rows("Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = 42");
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0].at("Notes").AsString(), "ARRIVO TARDI ORE 23\r\nCULLA IN CAMERA");
}

// The same for the meal plan: the plan registered second, from a window
// opened before the first, is refused and the window shows the stored plan.
TEST_F(PostazioniFinestre, AMealPlanReadBeforeAnotherDesksWriteIsNotWrittenOverIt) {
    const auto riga = [](guests::PPPasti& p, const std::string& giorno, const std::string& colazioni) {
        p.Text1(2).SetText(giorno);
        p.Text1(3).SetText(colazioni);
        p.T(3).click();
    };
    DueFinestre(
        [](forms::HeadlessDriver& ui, RIVizivNDT& s, std::function<void(forms::Form&)> guida) {
            ui.expectDialog("PPPasti", std::move(guida));
            s.Text1(8).dblClick();
        },
        [&](forms::HeadlessDriver&, forms::Form& f) {
            auto& p = static_cast<guests::PPPasti&>(f);
            riga(p, "01/06/2024", "2");
            p.T(0).click();
        },
        [&](forms::HeadlessDriver& ui, forms::Form& f) {
            auto& p = static_cast<guests::PPPasti&>(f);
            riga(p, "02/06/2024", "3");
            ui.expectMsgBox(Superata, "Piano Pasti", forms::vbOK, forms::vbExclamation);
            p.T(0).click();
            ui.verifyAllExpectationsMet();
            ASSERT_EQ(p.List1->ListCount(), 1);
            EXPECT_EQ(p.List1->List(0).substr(0, 10), "01/06/2024");
        });
    const auto piano = data.rows("PPasti.mdb", "PPasti", "NumeroHotel = 1 and NumeroPrenotazione = 42");
    ASSERT_EQ(piano.size(), 1u);
    EXPECT_EQ(piano[0].at("DataRif").AsString(), "20240601");
}

// Two desks adding a guest to one list both see number 3 proposed (the two
// persons' rows made at the first opening come first). The second write is
// refused; registered again, the guest takes the next free number, and the
// first desk's guest is still there.
TEST_F(PostazioniFinestre, TwoDesksAddingAGuestKeepBothGuests) {
    // The list's rows as the first opening makes them.
    EXPECT_TRUE(Finita(Postazione(1, [](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        DaAltro(ui, s, 0, "ListaClientiPreno", [](forms::Form& f) { f.Unload(); });
        ui.verifyAllExpectationsMet();
        s.Tasto(4).click();
    })));
    ASSERT_EQ(Righe("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", 1, 42), 2);
    DueFinestre(
        DaAltro(0, "ListaClientiPreno"),
        [](forms::HeadlessDriver&, forms::Form& f) {
            auto& l = static_cast<guests::ListaClientiPreno&>(f);
            EXPECT_EQ(l.Text1(0).Text(), "3");
            l.Text1(1).SetText("BIANCHI ANNA");
            l.Tasto(0).click();
        },
        [](forms::HeadlessDriver& ui, forms::Form& f) {
            auto& l = static_cast<guests::ListaClientiPreno&>(f);
            EXPECT_EQ(l.Text1(0).Text(), "3");
            l.Text1(1).SetText("VERDI LUCA");
            ui.expectMsgBox(Superata, "Rooming list", forms::vbOK, forms::vbExclamation);
            l.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(l.Text1(1).Text(), "VERDI LUCA");
            l.Tasto(0).click();
        });
    const auto ospiti = data.rows("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
                                  "NumeroHotel = 1 and NumeroPrenotazione = 42 and NumeroCliente > 2");
    ASSERT_EQ(ospiti.size(), 2u);
    std::map<long, std::string> perNumero;
    for (const auto& o : ospiti)
        perNumero[static_cast<long>(o.at("NumeroCliente").AsLong())] = text::Trim(o.at("NomeCliente").AsString());
    EXPECT_EQ(perNumero, (std::map<long, std::string>{{3, "BIANCHI ANNA"}, {4, "VERDI LUCA"}}));
}

// The screen's dated notes: both desks have booking 42 loaded; one writes
// the note for the whole stay, the other then writes its own over the same
// key: refused, its list shows the first desk's note.
TEST_F(PostazioniFinestre, ADatedNoteFromACopyLoadedBeforeAnotherDesksNoteIsRefused) {
    Pipe caricata[2], via[2];
    pid_t postazioni[2];
    for (int i = 0; i < 2; ++i)
        postazioni[i] = Postazione(i + 1, [&, i](forms::HeadlessDriver& ui, RIVizivNDT& s) {
            Trova(ui, s);
            caricata[i].Send();
            ASSERT_TRUE(via[i].Wait(60000));
            s.Text1(41).SetText(i == 0 ? "CULLA" : "LETTO AGGIUNTO");
            if (i == 1) ui.expectMsgBox(Superata, "Note", forms::vbOK, forms::vbExclamation);
            s.Tasto(16).click();
            ui.verifyAllExpectationsMet();
            if (i == 1) {
                ASSERT_EQ(s.List1(3).ListCount(), 1);
                EXPECT_NE(s.List1(3).List(0).find("CULLA"), std::string::npos);
            }
            s.Tasto(4).click();
        });
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(Attendi(caricata[i], postazioni[i]));
    via[0].Send();
    EXPECT_TRUE(Finita(postazioni[0]));
    via[1].Send();
    EXPECT_TRUE(Finita(postazioni[1]));
    const auto note = data.rows("Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett", "NumeroPrenotazione = 42");
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(text::Trim(note[0].at("Testo").AsString()), "CULLA");
}

// The customer picked on a copy of booking 42 that another desk saved since:
// the card's default market segments are not written over the booking's.
TEST_F(PostazioniFinestre, SegmentsFromACustomerPickedOnACopyAnotherDeskSavedSinceAreNotWritten) {
    data.add("ClientiAbituali.mdb", "ClientiAbituali",
             {{"NumeroHotel", 1}, {"Codice", 3}, {"CognomeNome", "ROSSI MARIO"}, {"Localita", "ROMA"},
              {"DataNascita", "19800215"}, {"Commento", "VIP"}, {"Camera", "101"}});
    data.add("TipiAssegnati.mdb", "TipiClienti",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 999999}, {"CodiceCliente", 3}, {"NSegmento", 1}, {"Sigla", "S1"}});
    Pipe caricata, salvata;
    const pid_t prima = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        caricata.Send();
        ASSERT_TRUE(salvata.Wait(60000));
        s.Text1(0).SetText("");
        ui.expectMsgBox(forms::StartsWith("ROSSI MARIO\r\n"), "Clienti Abituali", forms::vbYes, forms::vbQuestion);
        ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", forms::vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectMsgBox(Superata, "Segmenti", forms::vbOK, forms::vbExclamation);
        s.Text1(0).type("rossi");
        s.Text1(0).pressEnter();
        ui.verifyAllExpectationsMet();
        s.Tasto(4).click();
    });
    ASSERT_TRUE(Attendi(caricata, prima));
    EXPECT_TRUE(Finita(Postazione(2, CambiaTelefono)));
    const std::string stamp = Stamp(1, 42);
    salvata.Send();
    EXPECT_TRUE(Finita(prima));
    EXPECT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti", "NumeroPrenotazione = 42"), 0);
    EXPECT_EQ(Stamp(1, 42), stamp);
}

// Workstation 1 has booking 42 loaded; workstation 2 moves it to HOTEL
// BELVEDERE. Workstation 1's "&Cancella" asks its questions, then refuses
// with the stamp message: no history row, the card as loaded, and the
// booking live in the other hotel.
TEST_F(PostazioniFinestre, ACancellationAfterAnotherDeskMovedTheBookingWritesNothing) {
    Pipe caricata, spostata;
    const pid_t prima = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        caricata.Send();
        ASSERT_TRUE(spostata.Wait(60000));
        ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "disdetta");
        ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo,
                        forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectMsgBox(Superata, "Cancella Prenotazione", forms::vbOK, forms::vbExclamation);
        s.Tasto(1).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(s.Text1(0).Text(), "ROSSI");
        s.Tasto(4).click();
    });
    ASSERT_TRUE(Attendi(caricata, prima));
    EXPECT_TRUE(SpostataDallaSeconda());
    spostata.Send();
    EXPECT_TRUE(Finita(prima));

    EXPECT_EQ(data.count("Storico1.mdb", "Storico", "Operazione = 'C'"), 0);
    const auto t = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 2 and NumeroPrenotazione = 41");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NE(text::Trim(t[0].at("TipoPrenotazione").AsString()), "A");
    EXPECT_EQ(Righe("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 1, 42), 0);
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
}

// The guest list's "&Cancella" on a number no guest has deletes nothing and
// writes nothing, the booking's stamp included: the other desk's save of
// the booking it loaded before goes through.
TEST_F(PostazioniFinestre, ACancellationOfNothingLeavesTheOtherDesksSaveFree) {
    // A list already there: opening it writes nothing.
    data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"NumeroCliente", 1}, {"NomeCliente", "ROSSI MARIO"}});
    Pipe caricata, cancellato;
    const pid_t seconda = Postazione(2, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        caricata.Send();
        ASSERT_TRUE(cancellato.Wait(60000));
        s.Text1(3).type("0612345");
        // The save shows the booking's guest list.
        ui.expectDialog("ListaClientiPreno", [](forms::Form& f) { f.Unload(); });
        Registra(ui, s);
        s.Tasto(4).click();
    });
    ASSERT_TRUE(Attendi(caricata, seconda));
    const std::string stamp = Stamp(1, 42);
    EXPECT_TRUE(Finita(Postazione(1, [](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        DaAltro(ui, s, 0, "ListaClientiPreno", [&ui](forms::Form& f) {
            auto& l = static_cast<guests::ListaClientiPreno&>(f);
            l.Text1(0).SetText("9");
            ui.expectMsgBox("Sei sicuro?", "Cancella Lista Clienti", forms::vbYes,
                            forms::vbQuestion | forms::vbDefaultButton2);
            l.Tasto(1).click();
            ui.verifyAllExpectationsMet();
            f.Unload();
        });
        ui.verifyAllExpectationsMet();
        s.Tasto(4).click();
    })));
    EXPECT_EQ(Stamp(1, 42), stamp);
    EXPECT_EQ(Righe("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", 1, 42), 1);
    EXPECT_EQ(data.count("Storico.mdb", "Storico", "Operazione LIKE 'Cancellato Lista Clienti*'"), 0);
    cancellato.Send();
    EXPECT_TRUE(Finita(seconda));
    EXPECT_EQ(Testata(data, "Telefono"), "0612345");
}

// With regular customers registered at the save (line 26), a save refused
// because another desk saved the booking since writes no customer card;
// loaded again and saved, the booking makes its one card.
TEST_F(PostazioniFinestre, ARefusedSaveWritesNoCustomerCard) {
    data.writeParametri({{26, "S"}});
    Pipe caricata, salvata;
    const pid_t prima = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        caricata.Send();
        ASSERT_TRUE(salvata.Wait(60000));
        s.Text1(25).SetText("SPOSI");
        RegistraSuperata(ui, s);
        EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali"), 0);
        Trova(ui, s);
        s.Text1(25).SetText("SPOSI");
        ui.expectMsgBox("Registro il Cliente come abituale?", "Aggiorna Scheda Anagrafica", forms::vbYes, forms::vbQuestion);
        Registra(ui, s);
        s.Tasto(4).click();
    });
    ASSERT_TRUE(Attendi(caricata, prima));
    EXPECT_TRUE(Finita(Postazione(2, [](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        s.Text1(3).type("0612345");
        ui.expectMsgBox("Registro il Cliente come abituale?", "Aggiorna Scheda Anagrafica", forms::vbNo, forms::vbQuestion);
        Registra(ui, s);
        s.Tasto(4).click();
    })));
    salvata.Send();
    EXPECT_TRUE(Finita(prima));
    EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali"), 1);
    EXPECT_EQ(Testata(data, "Telefono"), "0612345");
    EXPECT_EQ(Testata(data, "Commento"), "SPOSI");
}

// The question about the regular customer left open while another desk
// saves the booking: the answer Yes makes no card, since the save it belongs
// to is refused at its write. Loaded again and saved, the booking makes its
// one card and points at it.
TEST_F(PostazioniFinestre, ACustomerCardAskedForWhileAnotherDeskSavesIsNotWritten) {
    constexpr const char* Domanda = "Registro il Cliente come abituale?";
    constexpr const char* TitoloDomanda = "Aggiorna Scheda Anagrafica";
    data.writeParametri({{26, "S"}});
    Pipe chiesto, salvata;
    const pid_t prima = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        s.Text1(25).SetText("SPOSI");
        ui.expectMsgBox(Domanda, TitoloDomanda, forms::vbYes, forms::vbQuestion, [&] {
            chiesto.Send();
            ASSERT_TRUE(salvata.Wait(60000));
        });
        ui.expectMsgBox(Superata, "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(data.count("ClientiAbituali.mdb", "ClientiAbituali"), 0);
        EXPECT_EQ(data.count("ClientiAbituali.mdb", "Versioni_Schede"), 0);
        Trova(ui, s);
        s.Text1(25).SetText("SPOSI");
        ui.expectMsgBox(Domanda, TitoloDomanda, forms::vbYes, forms::vbQuestion);
        Registra(ui, s);
        s.Tasto(4).click();
    });
    ASSERT_TRUE(Attendi(chiesto, prima));
    EXPECT_TRUE(Finita(Postazione(2, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        s.Text1(3).type("0612345");
        ui.expectMsgBox(Domanda, TitoloDomanda, forms::vbNo, forms::vbQuestion);
        Registra(ui, s);
        s.Tasto(4).click();
    })));
    salvata.Send();
    EXPECT_TRUE(Finita(prima));
    const auto schede = data.rows("ClientiAbituali.mdb", "ClientiAbituali");
    ASSERT_EQ(schede.size(), 1u);
    EXPECT_EQ(text::Trim(schede[0].at("CognomeNome").AsString()), "ROSSI");
    EXPECT_EQ(text::Trim(schede[0].at("Commento").AsString()), "SPOSI");
    EXPECT_EQ(Testata(data, "CodiceCliente"), schede[0].at("Codice").AsString());
    EXPECT_EQ(Testata(data, "Telefono"), "0612345");
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
}

// A move whose closing save is refused and whose way back then fails leaves
// the booking whole as n. 41 of HOTEL BELVEDERE. The card is a new one:
// typed again and saved, it never lands on HOTEL MIRAMARE's own booking 41.
TEST_F(PostazioniFinestre, AfterAWayBackThatFailedTheSaveNeverWritesOverTheSourceHotelsBooking) {
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 41}, {"NomeCliente", "BLOCCO ALLOTMENT"}, {"TipoPrenotazione", "C"}});
    core::ResetGlobals();
    files::SetWorkstation({1, 0, ""});
    forms::HeadlessDriver ui;
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    Trova(ui, s);
    s.Text1(0).SetText("");
    ui.expectDialog("CambiaHotel", [](forms::Form& f) {
        auto& d = static_cast<booking_records::CambiaHotel&>(f);
        d.Combo1->select(1);
        d.Combo2->select(0);
        d.Tasto(0).click();
    });
    ui.expectMsgBox("Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!", "Scheda Incompleta",
                    forms::vbOK, forms::vbExclamation, [] { core::FallisciAlPasso("annulla-sposta"); });
    ui.expectMsgBox(forms::StartsWith("Impossibile riportare la prenotazione nell'hotel n. 1"), "Cambia Hotel",
                    forms::vbOK, forms::vbCritical);
    s.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    core::FallisciAlPasso("");
    EXPECT_EQ(core::G().NumeroHotel, 1);
    EXPECT_LE(core::G().NumeroPrenotazione, 0);

    s.Text1(0).type("rossi");
    ui.expectMsgBox("Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!", "Scheda Incompleta",
                    forms::vbOK, forms::vbExclamation);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    const auto blocco = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = 41");
    ASSERT_EQ(blocco.size(), 1u);
    EXPECT_EQ(text::Trim(blocco[0].at("NomeCliente").AsString()), "BLOCCO ALLOTMENT");
    EXPECT_EQ(Righe("Camere_Prenotazione.mdb", "Camere_Prenotazione", 1, 41), 0);
    EXPECT_EQ(Righe("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 2, 41), 1);
    s.Tasto(4).click();
}

// A card whose number is not the booking it loaded (the copy is hotel 2's
// n. 41, the card says hotel 1) is not saved over hotel 1's booking of that
// number: the save is refused as a copy that is not the stored one.
TEST_F(PostazioniFinestre, ASaveOfANumberWhoseLoadedCopyIsAnotherHotelsIsRefused) {
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 41}, {"NomeCliente", "BLOCCO ALLOTMENT"}, {"TipoPrenotazione", "C"}});
    core::ResetGlobals();
    files::SetWorkstation({1, 0, ""});
    forms::HeadlessDriver ui;
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    Trova(ui, s);
    VersoBelvedere(ui, s);
    ui.expectDialog("CosaCercare", [](forms::Form& f) {
        auto& d = static_cast<booking_records::CosaCercare&>(f);
        d.Text1(1).type("rossi");
        d.Combo1->select(8);
        d.Tasto(0).click();
    });
    s.Tasto(3).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(s.List1(0).ListCount(), 1);
    s.List1(0).select(0);
    ASSERT_EQ(core::G().NumeroHotel, 2);
    ASSERT_EQ(core::G().NumeroPrenotazione, 41);
    // What a failure between the two hotels leaves: the card back in hotel 1
    // with the number it had in hotel 2.
    core::G().NumeroHotel = 1;
    ui.expectMsgBox("La prenotazione n. 41 è stata modificata da un'altra postazione dopo il caricamento: ricaricarla "
                    "prima di registrare.",
                    "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    const auto blocco = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = 41");
    ASSERT_EQ(blocco.size(), 1u);
    EXPECT_EQ(text::Trim(blocco[0].at("NomeCliente").AsString()), "BLOCCO ALLOTMENT");
    EXPECT_EQ(Righe("Camere_Prenotazione.mdb", "Camere_Prenotazione", 1, 41), 0);
    s.Tasto(4).click();
}

// The deposit window opened on booking 42 (rooms 101 and 102) while
// workstation 2 saves the booking again, that save rewriting the room lines
// as the window reads them: the window reads the booking as stored, whole
// (the other save waits for it), and opens on both rooms; the other save
// then goes through.
TEST_F(PostazioniFinestre, TheDepositWindowOpenedWhileAnotherDeskSavesShowsTheBookingAsStored) {
    data.add("NumeriCamere.mdb", "NumeriCamere",
             {{"NumeroHotel", 1}, {"NumeroCamera", "102"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
    files::SetWorkstation({1, 0, ""});
    core::ResetGlobals();
    forms::HeadlessDriver ui;
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    Trova(ui, s);
    RigaCamera(s, "102");
    s.Text1(4).SetText("4");
    Registra(ui, s);
    // Found again: a line for each of its rooms.
    const auto trova = [](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        ui.expectDialog("CosaCercare", [](forms::Form& f) {
            auto& d = static_cast<booking_records::CosaCercare&>(f);
            d.Text1(1).type("rossi");
            d.Combo1->select(8);  // "Tutte"
            d.Tasto(0).click();
        });
        s.Tasto(3).click();
        ui.verifyAllExpectationsMet();
        ASSERT_GE(s.List1(0).ListCount(), 1);
        s.List1(0).select(0);
        ASSERT_EQ(core::G().NumeroPrenotazione, 42);
        ASSERT_EQ(s.List1(2).ListCount(), 2);
    };
    trova(ui, s);

    Pipe pronta, via, risposta;
    const pid_t seconda = Postazione(2, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        trova(ui, s);
        pronta.Send();
        ASSERT_TRUE(via.Wait(60000));
        bool libero;
        {
            core::BloccoPrenotazioni blocco;
            libero = blocco.Prendi(0);
        }
        // Kept by the window: its reading goes on, and this save waits for it.
        if (!libero) risposta.Send();
        // Room 101 for one person: its line confirmed again.
        s.List1(2).select(0);
        s.Text1(15).pressEnter();
        s.Text1(20).SetText("1");
        s.Tasto(10).click();
        s.Text1(4).SetText("3");
        s.Text1(3).type("0612345");
        Registra(ui, s);
        if (libero) risposta.Send();
        s.Tasto(4).click();
    });
    ASSERT_TRUE(Attendi(pronta, seconda));
    core::AzioneAlPasso("caparre-camere", [&] {
        core::FallisciAlPasso("");
        via.Send();
        ASSERT_TRUE(risposta.Wait(60000));
    });
    DaAltro(ui, s, 2, "CaparrePreno", [](forms::Form& f) {
        auto& c = static_cast<deposits::CaparrePreno&>(f);
        ASSERT_EQ(c.Combo2->ListCount(), 3);
        EXPECT_EQ(text::Trim(c.Combo2->List(0)), "101");
        EXPECT_EQ(text::Trim(c.Combo2->List(1)), "102");
        c.Unload();
    });
    ui.verifyAllExpectationsMet();
    core::FallisciAlPasso("");
    s.Tasto(4).click();
    EXPECT_TRUE(Finita(seconda));
    EXPECT_EQ(Testata(data, "Telefono"), "0612345");
    EXPECT_EQ(Righe("Camere_Prenotazione.mdb", "Camere_Prenotazione", 1, 42), 2);
}

// Workstation 2 keeps the booking lock (a change that takes long) as the
// deposit window is opened: the window says another workstation is saving
// and does not open on rows that may be half rewritten; opened once the lock
// is free, it shows the booking.
TEST_F(PostazioniFinestre, TheDepositWindowWhileAnotherDeskKeepsTheLockSaysSoAndOpensLater) {
    Pipe presa, via;
    const pid_t seconda = PostazioneDiProva(2, [&] {
        core::BloccoPrenotazioni blocco;
        ASSERT_TRUE(blocco.Prendi(30000));
        presa.Send();
        ASSERT_TRUE(via.Wait(60000));
    });
    ASSERT_TRUE(Attendi(presa, seconda));

    files::SetWorkstation({1, 0, ""});
    core::ResetGlobals();
    forms::HeadlessDriver ui;
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    Trova(ui, s);
    ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](2).click(); });
    ui.expectDialog("CaparrePreno");  // closes itself as it opens
    ui.expectMsgBox("Un'altra postazione sta registrando una prenotazione: riprovare fra qualche istante.", "Caparre",
                    forms::vbOK, forms::vbExclamation);
    s.Tasto(Altro).click();
    ui.verifyAllExpectationsMet();

    via.Send();
    EXPECT_TRUE(Finita(seconda));
    DaAltro(ui, s, 2, "CaparrePreno", [](forms::Form& f) {
        auto& c = static_cast<deposits::CaparrePreno&>(f);
        EXPECT_EQ(c.Combo2->ListCount(), 2);
        c.Unload();
    });
    ui.verifyAllExpectationsMet();
    s.Tasto(4).click();
}

}  // namespace
