// Moving a booking to another hotel ("C&ambia Htl"), as the user meets it:
// the choice dialog, the booking under the target hotel's next number and
// saved there, or, when anything goes wrong, left where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "booking_records/CambiaHotel.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "booking_screen/cambia_hotel_test_fixture.h"
#include "booking_screen/schermo_test_fixture.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/testo.h"
#include "testsupport/rifiuta.h"
#include "occupancy/occupancy.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/archivio.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// The hotel move, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("CambioHotel*");

using booking_records::CambiaHotel;
using booking_screen::RIVizivNDT;
using booking_screen::RigaCameraPreno;
using core::G;

namespace {

using namespace booking_screen::test;

// Found with "&Trova" and moved: the booking list under the card shows the
// rooms as stored after the move, under the number and hotel they moved to,
// and no line of the number the booking left.
TEST_F(CambioHotel, AfterTheMoveTheBookingListShowsTheStoredRooms) {
    Prenotazione42();
    ui.expectDialog("CosaCercare", [](forms::Form& f) {
        f["Text1"](1).type("ROSSI");
        f["Combo1"]->select(8);  // every status
        f["Tasto"](0).click();
    });
    screen.Tasto(3).click();
    ui.verifyAllExpectationsMet();
    const auto righe = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < screen.List1(0).ListCount(); ++i) {
            const std::string r = screen.List1(0).List(i);
            const int hotel = screen.List1(0).ItemData(i);
            const long n = static_cast<long>(text::Val(text::Mid(r, 22, 6)));
            long stanze = 0;
            for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                     "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n}))
                if (text::Trim(text::Mid(r, 53, 8)) == text::Format(c["Prezzo"].AsCurrency(), "0.00")) ++stanze;
            out.push_back(std::to_string(hotel) + "/" + std::to_string(n) + (stanze > 0 ? "" : " not stored: " + r));
        }
        return out;
    };
    EXPECT_EQ(righe(), (std::vector<std::string>{"1/42", "1/42"}));
    screen.List1(0).select(0);
    ASSERT_EQ(G().NumeroPrenotazione, 42);

    Dialogo({1, -1, ""});
    ui.expectDialog("ListaClientiPreno", [](forms::Form& f) { f.close(); });
    ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    screen.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(Conta("Camere_Prenotazione.mdb", "Camere_Prenotazione", 2, 41), 2);
    EXPECT_EQ(righe(), (std::vector<std::string>{"2/41", "2/41"}));
}

TEST_F(CambioHotel, TheBookingMovesUnderTheTargetHotelsNextNumberWithItsOccupancy) {
    Prenotazione42();
    ASSERT_EQ(Tabellone(1, "101"), "42");
    ui.expectDialog("CambiaHotel", [](forms::Form& f) {
        auto& d = static_cast<CambiaHotel&>(f);
        EXPECT_EQ(d.Text1->Text(), "HOTEL UNO");
        EXPECT_EQ(d.Combo1->ListCount(), 2);  // hotel 0 is no hotel
        d.Combo1->select(1);
        d.Combo2->select(3);
        EXPECT_EQ(d.ActiveControl(), &d.Text2(0));  // "Messaggio" asks for its note
        d.Text2->type("chiamare l'ospite");
        d.Tasto(0).click();
    });
    // The saved booking has guests: its guest list opens on its new number.
    ui.expectDialog("ListaClientiPreno", [](forms::Form& f) {
        EXPECT_EQ(f.Caption(), "Lista Clienti su prenotazione n. 41");
        EXPECT_EQ(f["List1"]->ListCount(), 3);
        f.close();
    });
    bool libero = false;
    ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona, [&] { libero = BloccoLibero(); });
    screen.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(libero);
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);

    for (auto [file, tabella, righe] :
         {std::tuple{"Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 1}, {"Camere_Prenotazione.mdb", "Camere_Prenotazione", 2},
          {"Caparre_Prenotazione.mdb", "Caparre_Prenotazione", 1}, {"ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", 3},
          {"Files_Prenotazione.mdb", "Files_Prenotazione", 1}, {"Note_Prenotazione.mdb", "Note_Prenotazione", 1}}) {
        EXPECT_EQ(Conta(file, tabella, 2, 41), righe) << tabella;
        EXPECT_EQ(Conta(file, tabella, 1, 42), 0) << tabella;
    }
    // Calendar and price list belonged to hotel 1.
    auto addebiti = data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = 2 and CodiceCliente = 41");
    ASSERT_EQ(addebiti.size(), 1u);
    EXPECT_EQ(addebiti[0]["Calendario"].AsString(), " ");
    EXPECT_EQ(addebiti[0]["Tariffario"].AsString(), " ");
    EXPECT_EQ(addebiti[0]["ImportoTotale"].AsCurrency(), text::Currency(200));
    // Persons by age class go with the booking.
    EXPECT_EQ(Conta("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", 1, 42), 0);
    EXPECT_EQ(Conta("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", 2, 41), 1);
    EXPECT_EQ(data.rows("Note_Prenotazione.mdb", "Note_Prenotazione")[0]["Notes"].AsString(),
              "NOTA\r\nPrenotazione spostata dall'hotel n. 1\r\nMessaggio : CHIAMARE L´OSPITE");
    EXPECT_EQ(Contatore(2), 41);
    EXPECT_EQ(Contatore(1), 42);

    // Out of hotel 1's occupancy, into hotel 2's, once.
    EXPECT_EQ(Tabellone(1, "101"), "");
    EXPECT_EQ(Confermate(1), 0);
    EXPECT_EQ(Tabellone(2, "101"), "41");
    EXPECT_EQ(Tabellone(2, "102"), "41");
    EXPECT_EQ(Confermate(2), 2);

    auto log = data.rows("Storico.mdb", "Storico", "Operazione Like 'Trasferita*'");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["NumeroHotel"].AsLong(), 1);
    EXPECT_EQ(log[0]["TipoOp"].AsString(), "PR");
    EXPECT_EQ(log[0]["DataOp"].AsString(), "20240520");
    EXPECT_EQ(log[0]["OraOp"].AsString(), "0930");
    EXPECT_EQ(log[0]["Operatore"].AsString(), "MARIO") << "the log stores the operator normalised";
    EXPECT_EQ(log[0]["Operazione"].AsString(), "Trasferita prenotazione n. 42 (ROSSI D´AMICO) dall'hotel 1 all'hotel 2");

    // The screen holds a new booking and works on hotel 1 again.
    EXPECT_EQ(G().NumeroHotel, 1);
    EXPECT_LT(G().NumeroPrenotazione, 0);
    EXPECT_EQ(G().RsMonitor->FindFirst("NumeroHotel = 2"), false);
}

TEST(CambioHotelNota, TheNoteLineCarriesTheKindAndOnlyAMessageCarriesItsText) {
    const struct {
        bool conNota;
        Scelta scelta;
        const char* note;
    } casi[] = {
        {true, {1, 0, "testo ignorato", false}, "NOTA\r\nPrenotazione spostata dall'hotel n. 1\r\nDefinitivo"},
        {true, {1, -1, "", false}, "NOTA\r\nPrenotazione spostata dall'hotel n. 1"},
        {true, {1, 3, "", false}, "NOTA\r\nPrenotazione spostata dall'hotel n. 1\r\nMessaggio"},
        // A booking without a note row gets one, with the kind as well.
        {false, {1, 1, "", false}, "Prenotazione spostata dall'hotel n. 1\r\nCliente avvisato"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.note);
        TestDataFolder data;
        files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
        files::SetWorkstation({1, 0, ""});
        core::ResetGlobals();
        data.writeText("opg1.txt", {"Mario"});
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 2}, {"PrenotazioniHotel", 40}});
        for (auto [n, nome] : {std::pair{1, "HOTEL UNO"}, std::pair{2, "HOTEL DUE"}})
            data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", n}, {"RagioneSociale", nome}});
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"TipoPrenotazione", "C"}, {"NomeCliente", "ROSSI"}});
        if (c.conNota)
            data.add("Note_Prenotazione.mdb", "Note_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"Notes", "NOTA"}});
        {
            forms::HeadlessDriver ui;
            RIVizivNDT& s = ui.start<RIVizivNDT>();
            G().NumeroPrenotazione = 42;
            s.RecuperaPrenotazione();
            s.Text1(4).SetText("2");
            s.List1(2).Clear();
            s.List1(2).AddItem(Camera("101").Build());
            const Scelta sc = c.scelta;
            ui.expectDialog("CambiaHotel", [sc](forms::Form& f) {
                auto& d = static_cast<CambiaHotel&>(f);
                d.Combo1->select(sc.hotel);
                if (sc.tipo >= 0) d.Combo2->select(sc.tipo);
                if (!sc.nota.empty()) d.Text2->type(sc.nota);
                d.Tasto(0).click();
            });
            ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
            s.Tasto(CambiaHtl).click();
            ui.verifyAllExpectationsMet();
        }
        auto note = data.rows("Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroHotel = 2 and NumeroPrenotazione = 41");
        ASSERT_EQ(note.size(), 1u);
        EXPECT_EQ(note[0]["Notes"].AsString(), c.note);
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
}

TEST_F(CambioHotel, LeavingTheDialogOrPickingTheSameHotelChangesNothing) {
    Prenotazione42();
    for (const Scelta& s : {Scelta{.hotel = 1, .tipo = -1, .nota = "", .esci = true}, Scelta{.hotel = 0, .tipo = 0, .nota = "", .esci = false}}) {
        Dialogo(s);
        screen.Tasto(CambiaHtl).click();
        ui.verifyAllExpectationsMet();
        ExpectAncoraNellHotel1();
        EXPECT_EQ(G().NumeroPrenotazione, 42);
        EXPECT_EQ(Contatore(2), 40);
    }
    // Closed with the window's own button: the hotel stays as it was.
    ui.expectDialog("CambiaHotel", [](forms::Form& f) { f.close(); });
    screen.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    ExpectAncoraNellHotel1();
}

// The closing save refused (here: no customer name): the move is undone,
// rows, note, charge lines and occupancy as they were; the number drawn
// is not given back.
// Every side row of the booking goes with it, in the move's own change; the
// rows of another booking under the same hotel stay.
TEST_F(CambioHotel, TheBookingsSideRowsMoveWithIt) {
    Prenotazione42();
    RigheLaterali(1, 42);
    RigheLaterali(1, 43);
    Dialogo({1, 0, ""});
    PianoSenzaGiorni();
    ui.expectDialog("ListaClientiPreno", [](forms::Form& f) { f.close(); });
    ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    screen.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    for (const Laterale& t : Laterali) {
        EXPECT_EQ(Conta(t.file, t.tabella, 2, 41), 1) << t.tabella;
        EXPECT_EQ(Conta(t.file, t.tabella, 1, 42), 0) << t.tabella;
        EXPECT_EQ(Conta(t.file, t.tabella, 1, 43), 1) << t.tabella;
    }
    EXPECT_EQ(data.rows("Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett", "NumeroHotel = 2")[0]["Testo"].AsString(),
              "FIORI");
}

TEST_F(CambioHotel, ASaveThatDoesNotTakePlaceTakesTheBookingBack) {
    Prenotazione42();
    RigheLaterali(1, 42);
    screen.Text1(0).SetText("");
    Dialogo({1, 3, "urgente"});
    ui.expectMsgBox("Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!", "Scheda Incompleta", forms::vbOK, forms::vbExclamation);
    bool libero = false;
    ui.expectMsgBox("La prenotazione non è stata registrata e rimane nell'hotel n. 1.", "Cambia Hotel", forms::vbOK, forms::vbExclamation,
                    [&] { libero = BloccoLibero(); });
    screen.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(libero);
    ExpectAncoraNellHotel1();
    for (const Laterale& t : Laterali) {
        EXPECT_EQ(Conta(t.file, t.tabella, 1, 42), 1) << t.tabella;
        EXPECT_EQ(Conta(t.file, t.tabella, 2, 41), 0) << t.tabella;
    }
    EXPECT_EQ(G().NumeroPrenotazione, 42);
    EXPECT_EQ(Contatore(2), 41);
    // The screen's copy is the stored booking again: completed, it saves.
    screen.Text1(0).SetText("ROSSI");
    PianoSenzaGiorni();
    ui.expectDialog("ListaClientiPreno", [](forms::Form& f) { f.close(); });
    ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    screen.Tasto(0).click();
    ui.verifyAllExpectationsMet();
}

// A failure half-way through the table work (the charge lines' file refuses
// every change) leaves the booking as it was in every table.
TEST_F(CambioHotel, AFailureHalfWayLeavesTheBookingWhereItWas) {
    Prenotazione42();
    RifiutaOperazione("Arrangiamento.mdb", "Arrangiamento", "UPDATE");

    Dialogo({1, 0, ""});
    ui.expectMsgBox(forms::StartsWith("Trasferimento non riuscito"), "Cambia Hotel", forms::vbOK, forms::vbExclamation);
    screen.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    ExpectAncoraNellHotel1();
    EXPECT_EQ(G().NumeroPrenotazione, 42);
}

// Rows found under the number drawn belong to something else: the move
// stops before it mixes the booking with them, and leaves them alone.
TEST_F(CambioHotel, ANumberAlreadyInUseInTheTargetHotelStopsTheMove) {
    Prenotazione42();
    data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
             {{"NumeroHotel", 2}, {"NumeroPrenotazione", 41}, {"NumeroCliente", 9}});
    Dialogo({1, 0, ""});
    ui.expectMsgBox(forms::StartsWith("Trasferimento non riuscito"), "Cambia Hotel", forms::vbOK, forms::vbExclamation);
    screen.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Conta("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", 2, 41), 1);
    EXPECT_EQ(Conta("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", 1, 42), 3);
    EXPECT_EQ(Conta("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 1, 42), 1);
    EXPECT_EQ(Tabellone(1, "101"), "42");
    EXPECT_EQ(Confermate(1), 2);
    EXPECT_EQ(RigheLog(), 0);
}

TEST_F(CambioHotel, OnlyAStoredBookingOutsideAnAllotmentMoves) {
    // A new booking on the screen: nothing of its own to move.
    ui.expectMsgBox("Nessuna prenotazione attiva!", "Cambia Hotel", forms::vbOK, forms::vbExclamation);
    screen.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();

    // Its allotment's contract and sales are counted in hotel 1.
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 50}, {"TipoPrenotazione", "D"}, {"Operatore", "D"}, {"CodiceAllotment", 7}});
    G().NumeroPrenotazione = 50;
    ui.expectMsgBox("Una prenotazione legata ad un allotment non può essere trasferita ad un altro hotel!", "Cambia Hotel",
                    forms::vbOK, forms::vbExclamation);
    screen.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Conta("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 1, 50), 1);
    EXPECT_EQ(Contatore(2), 40);
}

// A move that fails at any step of its table work leaves every table as it
// was, the number drawn included, says so once the lock is free, and keeps
// the booking on the screen in its hotel.
TEST_F(CambioHotel, AFailureAtAnyStepOfTheMoveLeavesEveryTableAsItWas) {
    Prenotazione42();
    RigheLaterali(1, 42);
    for (const char* passo : {"sposta-tolta", "sposta-righe", "sposta-postata"}) {
        SCOPED_TRACE(passo);
        const auto prima = StatoArchivio();
        core::FallisciAlPasso(passo);
        Dialogo({1, 3, "urgente"});
        bool libero = false;
        ui.expectMsgBox(forms::MatchesRegex("Trasferimento non riuscito \\(errore 3035 - .*\\)\\.\r\n"
                                            "La prenotazione è rimasta nell'hotel n\\. 1\\."),
                        "Cambia Hotel", forms::vbOK, forms::vbExclamation, [&] { libero = BloccoLibero(); });
        screen.Tasto(CambiaHtl).click();
        ui.verifyAllExpectationsMet();
        core::FallisciAlPasso("");
        EXPECT_TRUE(libero);
        EXPECT_EQ(DifferenzeArchivio(prima, StatoArchivio()), std::vector<std::string>{});
        EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
        EXPECT_EQ(G().NumeroHotel, 1);
        EXPECT_EQ(G().NumeroPrenotazione, 42);
        EXPECT_EQ(screen.Text1(0).Text(), "ROSSI D´AMICO");
    }
}

// A room the target hotel has taken on those days stops the move before
// anything changes: moved, the booking would cover the other booking's nights
// on the board and arrive without its room.
TEST_F(CambioHotel, ARoomTakenInTheTargetHotelStopsTheMove) {
    Prenotazione42();
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 2}, {"NumeroPrenotazione", 7}, {"TipoPrenotazione", "C"}, {"NomeCliente", "VERDI"}});
    data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", 2}, {"NumeroPrenotazione", 7}, {"NumeroCamera", "102"}, {"TipoCamera", "DBL"},
              {"QuantitàCamere", 1}, {"DataArrivo", "20240602"}, {"DataPartenza", "20240604"},
              {"TipoPrenotazione", "C"}, {"NumeroPersone", 2}});
    G().NumeroHotel = 2;
    occupancy::AggiornaDisponibilita("P", 7, 1);
    G().NumeroHotel = 1;
    const auto prima = StatoArchivio();
    Dialogo({1, 0, ""});
    ui.expectMsgBox(forms::MatchesRegex("Trasferimento non riuscito \\(errore 3197 - la camera n\\. 102 non è "
                                        "disponibile nell'hotel n\\. 2 in quei giorni\\)\\.\r\n"
                                        "La prenotazione è rimasta nell'hotel n\\. 1\\."),
                    "Cambia Hotel", forms::vbOK, forms::vbExclamation);
    screen.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(DifferenzeArchivio(prima, StatoArchivio()), std::vector<std::string>{});
    EXPECT_EQ(G().NumeroPrenotazione, 42);
}

// The way back is a change of its own: when it fails, the booking stays
// whole where the move put it, and the user is told where.
TEST_F(CambioHotel, AWayBackThatFailsLeavesTheBookingWholeInTheTargetHotel) {
    Prenotazione42();
    screen.Text1(0).SetText("");
    Dialogo({1, 0, ""});
    ui.expectMsgBox("Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!", "Scheda Incompleta", forms::vbOK, forms::vbExclamation,
                    [] { core::FallisciAlPasso("annulla-sposta"); });
    bool libero = false;
    ui.expectMsgBox("Impossibile riportare la prenotazione nell'hotel n. 1 (errore 3035 - Errore provocato al passo "
                    "annulla-sposta.).\r\nLa prenotazione è registrata come n. 41 dell'hotel n. 2.",
                    "Cambia Hotel", forms::vbOK, forms::vbCritical, [&] { libero = BloccoLibero(); });
    screen.Tasto(CambiaHtl).click();
    ui.verifyAllExpectationsMet();
    core::FallisciAlPasso("");
    EXPECT_TRUE(libero);
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
    for (auto [file, tabella, righe] :
         {std::tuple{"Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 1}, {"Camere_Prenotazione.mdb", "Camere_Prenotazione", 2},
          {"Caparre_Prenotazione.mdb", "Caparre_Prenotazione", 1}, {"ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", 3},
          {"Files_Prenotazione.mdb", "Files_Prenotazione", 1}, {"Note_Prenotazione.mdb", "Note_Prenotazione", 1}}) {
        EXPECT_EQ(Conta(file, tabella, 2, 41), righe) << tabella;
        EXPECT_EQ(Conta(file, tabella, 1, 42), 0) << tabella;
    }
    EXPECT_EQ(Conta("Arrangiamento.mdb", "Arrangiamento", 2, 41, "CodiceCliente"), 1);
    EXPECT_EQ(Tabellone(1, "101"), "");
    EXPECT_EQ(Tabellone(2, "101"), "41");
    EXPECT_EQ(Confermate(2), 2);
    EXPECT_EQ(G().NumeroHotel, 1);
}

}  // namespace
