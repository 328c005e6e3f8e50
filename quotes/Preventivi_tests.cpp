// The quote window driven as a clerk works it: opened from the booking's
// further-information hub, the header typed box by box, the stay priced,
// the quote saved, found again, edited, deleted and handed to a new booking.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "core/modifica.h"
#include "platform/db/scritture_contate.h"
#include "quotes/preventivi_test_fixture.h"
#include "testsupport/server_tests.h"

using namespace preventivi_test;

// Drives the quote window through scripted dialogs and checks what it shows, stores and hands
// over. Tests set the shared state in G() and seed rows through data, then let a handler work
// inside the open window. Expected boxes are queued on ui before the click that raises them,
// because that click returns only once they are answered. A handler ends by closing the window,
// with Tasto(3) or a hand-over through Tasto(4) that succeeds. Files and tables are mostly read
// back afterwards. The string here names two tests as Suite.Test, so renaming either one means
// changing it too.
RIVIZIV_SERVER_TESTS("FinestraPreventivi.CountsAndAmountsAreReadAsTyped:FinestraPreventivi.ADeletionTakesTheQuoteWhole");

namespace {

// Walks one quote through two saves. The first, by Tasto(0), stores it and resets the window; the
// second, by Tasto(4), overwrites the same quote and closes the window. The checks after Show
// therefore see the result of the second save, not of the first.
TEST_F(FinestraPreventivi, TheRoadOfOneQuoteFromTheHubToTheNewBooking) {
    auto& hub = forms::App().Get<booking_records::AltreInfoPreno>();
    hub.PreventivoSchermo = "";
    // Both dialog handlers are queued before Show because the modal call blocks: the hub's click
    // on Tasto(5) opens the quote window inside it, and the second handler runs there.
    ui.expectDialog("AltreInfoPreno", [](forms::Form& h) { h["Tasto"](5).click(); });
    ui.expectDialog("Preventivi", [this](forms::Form& w) {
        auto& f = static_cast<Preventivi&>(w);
        EXPECT_EQ(f.SSFrame1->Caption(), "Scheda Preventivo n. 0 ()");
        EXPECT_EQ(f.ActiveControl(), &f.Text1(0));
        Intestazione(f);
        EXPECT_EQ(f.Text1(2).Text(), "5");
        EXPECT_EQ(f.Text1(4).Text(), "DBL");  // taken from the room
        // Five nights give ten lines, two for each night. The stay runs from 10/05 to 15/05, and
        // the last line is dated 14/05 because the day of departure is not a night.
        const Lines righe = Righe(f, 1);
        ASSERT_EQ(righe.size(), 10u);
        EXPECT_EQ(text::Left(righe[0], 10), "10/05/2025");
        EXPECT_EQ(text::Left(righe[9], 10), "14/05/2025");
        EXPECT_EQ(f.Text1(13).Text(), "435,00");
        EXPECT_EQ(f.ActiveControl(), &f.Text1(10));

        // Salva has to come before the click, since the name is asked for while the save is
        // running. The print question follows the name, so it is queued second.
        Salva("rossi");
        ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", vbNo, Domanda);
        f.Tasto(0).click();
        EXPECT_EQ(data.rows("Preventivi.mdb", "NomiPreventivi")[0]["Descrizione"].AsString(), "ROSSI");
        // Righe with only a number counts the stored lines of that quote, while Righe(f, 1) above
        // reads the lines shown in the window's list.
        EXPECT_EQ(Righe(1), 10);
        EXPECT_EQ(f.List1(1).ListCount(), 0);  // reset for a new quote
        EXPECT_EQ(f.Text1(0).Text(), "");
        EXPECT_EQ(f.SSFrame1->Caption(), "Scheda Preventivo n. 0 ()");
        ASSERT_EQ(f.List1(2).ListCount(), 1);
        // An entry of the quote list starts with the quote's number, padded within the first six
        // characters, so it is cut and trimmed before it is compared.
        EXPECT_EQ(text::Trim(text::Left(f.List1(2).List(0), 6)), "1");

        // The saved quote comes back with its stay in the header boxes.
        f.List1(2).select(0);
        EXPECT_EQ(f.SSFrame1->Caption(), "Scheda Preventivo n. 1 (ROSSI)");
        EXPECT_EQ(Righe(f, 1).size(), 10u);
        // The list line has fixed columns. Position 73 comes right after the two-letter
        // arrangement; a calendar code would stand at 77 and the tariff starts at 82. With no
        // calendar the tail is nine blanks, EST and six blanks.
        EXPECT_EQ(text::Mid(f.List1(1).List(0), 73), "         EST      ");
        EXPECT_EQ(f.Text1(0).Text(), "10/05/2025");
        EXPECT_EQ(f.Text1(1).Text(), "15/05/2025");
        EXPECT_EQ(f.Text1(2).Text(), "5");
        EXPECT_EQ(f.Text1(13).Text(), "435,00");

        // The hand-over saves again and starts the second copy.
        Salva("");
        f.Tasto(4).click();
    });
    // Returns only when the quote window and the hub are both closed, so from here on the checks
    // look at what was left in tables and files.
    hub.Show(forms::vbModal);
    ui.verifyAllExpectationsMet();
    // An empty name is stored as one blank, and this also shows that the second save replaced the
    // name ROSSI in the same header row.
    EXPECT_EQ(data.rows("Preventivi.mdb", "NomiPreventivi")[0]["Descrizione"].AsString(), " ");
    // Still ten and not twenty: saving a quote again replaces its lines instead of adding to them.
    EXPECT_EQ(Righe(1), 10);
    // The working number of the unsaved booking is never handed on.
    EXPECT_EQ(Passaggio(), (Lines{" 1 ", " 1 ", " ", " 0 ", "DBL,12,2,1,HB,,EST,,10/05/2025,15/05/2025,"}));
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].kind, process::RecordingLauncher::Kind::Self);

    // The second copy: a fresh run on the same workstation fills a new booking from the quote.
    auto& schermo = SecondaCopia();
    EXPECT_EQ(schermo.Text1(29).Text(), "1");
    EXPECT_EQ(schermo.Text1(15).Text(), "10/05/2025");
    EXPECT_EQ(schermo.Text1(16).Text(), "15/05/2025");
    // A booking not yet saved carries a negative working number, so a value below zero shows that
    // the second copy filled a new booking and stored nothing under a real number.
    EXPECT_LT(G().NumeroPrenotazione, 0);
    ui.verifyAllExpectationsMet();
}

TEST_F(FinestraPreventivi, HeaderBoxesCheckWhatIsTyped) {
    // A second room type is needed so that SGL is a known code. Without it the case that types SGL
    // before room 12 would have the type emptied as unknown and would not show the room overriding
    // a valid one.
    data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "SGL"}, {"Descrizione", "SINGOLA"}});
    Apri([](Preventivi& f) {
        // One run of keystrokes: testo is typed from the first box on, each \r being Enter, then
        // casella is the box whose text is compared with atteso and fuoco the box that must have
        // the focus.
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
            // Boxes 0 to 8 are emptied before each case, because a date or room left by the case
            // before would change how an empty Enter is read in this one.
            for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8}) f.Text1(i).SetText("");
            // The keys follow the focus, so one string fills several boxes. With "280224\r\r7\r"
            // the departure is skipped, 7 lands in the nights, and 28/02/2024 plus seven nights
            // gives 06/03/2024, since 29 February counts as one of them.
            f.Text1(0).type(c.testo);
            EXPECT_EQ(f.Text1(c.casella).Text(), c.atteso);
            EXPECT_EQ(f.ActiveControl(), &f.Text1(c.fuoco));
        }
        // The departure box takes the first night when entered empty.
        f.Text1(0).SetText("01/08/2024");
        f.Text1(1).SetText("");
        // Entering the box is what fills it, so the click is needed: SetText alone leaves the
        // departure empty.
        f.Text1(1).click();
        EXPECT_EQ(f.Text1(1).Text(), "01/08/2024");
        f.Tasto(3).click();
    });
    ui.verifyAllExpectationsMet();
}

// The nights, the persons and a line's quantity and amount are read as
// typed, before anything cleans them: refused at Enter naming the box, the
// text left for the clerk; a point only between thousands. A line's amount
// may be a reduction.
TEST_F(FinestraPreventivi, CountsAndAmountsAreReadAsTyped) {
    // Each text is tried in each box, first with Enter and then, for nights and persons, with the
    // arrows. A pair found in presi must be taken without a message; any other pair must raise the
    // box's own message and leave the text and the focus where they were.
    Apri([&](Preventivi& f) {
        const std::string punto = " (il punto separa solo le migliaia, i decimali vanno dopo la virgola)";
        // The messages differ by box because the ranges do: 12.345 fits the nights, up to 99.999,
        // and the amount, but is too much for persons and quantity.
        struct Casella {
            int campo;
            const char* messaggio;  // before the closing "!"
        };
        // The order matters further down: the arrow loop uses the first two entries by index, so
        // nights and persons must stay in places 0 and 1.
        const Casella caselle[] = {
            {2, "N.Notti: il valore deve essere un numero fra 0 e 99.999"},
            {3, "N. Pax: il valore deve essere un numero fra 0 e 999"},
            {10, "Quantità: il valore deve essere un numero fra 0 e 99"},
            {11, "Importo: il valore deve essere un numero fra -99.999,99 e 99.999,99"},
        };
        // puntoFuoriPosto marks a text whose point does not separate thousands; only then does the
        // message carry the extra sentence in punto. Of these texts only 0.125 is such a case, as
        // 1.234.567,50 has its points in place and is refused for its size.
        struct Scritto {
            const char* testo;
            bool puntoFuoriPosto;
        };
        // Each text fails for its own reason: 3,125 is within the amount's range but has three
        // decimals, 1e9 would pass a reader that accepts exponents, and 2O ends in a letter O,
        // which a lenient reader would cut to 2.
        const Scritto scritti[] = {{"0.125", true},        {"12.345", false}, {"1.234.567,50", false},
                                   {"-5", false},          {"99999999999", false}, {"3,125", false},
                                   {"1e9", false},         {"2O", false}};
        // What the boxes take of those, and show once taken.
        const std::map<std::pair<int, std::string>, std::string> presi = {
            {{2, "12.345"}, "12.345"}, {{11, "12.345"}, "12.345,00"}, {{11, "-5"}, "-5,00"}};
        f.Text1(0).SetText("01/08/2024");
        for (const Casella& c : caselle) {
            for (const Scritto& w : scritti) {
                SCOPED_TRACE(std::to_string(c.campo) + " " + w.testo);
                // The focus is set explicitly because an accepted text in the round before may
                // have moved it, and the check below wants the refused box to hold it.
                f.Text1(c.campo).focus();
                f.Text1(c.campo).SetText(w.testo);
                const auto preso = presi.find({c.campo, w.testo});
                // The message is queued only for a refused text. An accepted one has nothing
                // queued, so a message box there would be unexpected.
                if (preso == presi.end())
                    ui.expectMsgBox(std::string(c.messaggio) + (w.puntoFuoriPosto ? punto : "") + "!", "Preventivo",
                                    forms::vbOK, forms::vbExclamation);
                f.Text1(c.campo).pressEnter();
                // Verified inside the loop so that a message that did not come is reported under
                // the trace of its own box and text, and is not left queued for the next round.
                ui.verifyAllExpectationsMet();
                if (preso == presi.end()) {
                    EXPECT_EQ(f.Text1(c.campo).Text(), w.testo);
                    EXPECT_EQ(f.ActiveControl(), &f.Text1(c.campo));
                } else {
                    EXPECT_EQ(f.Text1(c.campo).Text(), preso->second);
                }
            }
        }
        // The arrows step the nights and the persons as Enter reads them: a
        // text refused there is named and left as typed.
        for (const Scritto& w : scritti) {
            for (int spin : {0, 1}) {
                // The arrow's index doubles as the index in caselle: SB(0) steps box 2, the
                // nights, and SB(1) steps box 3, the persons.
                const Casella& c = caselle[spin];
                SCOPED_TRACE(std::to_string(c.campo) + " arrow " + w.testo);
                f.Text1(c.campo).SetText(w.testo);
                const bool preso = presi.count({c.campo, w.testo}) > 0;
                if (!preso)
                    ui.expectMsgBox(std::string(c.messaggio) + (w.puntoFuoriPosto ? punto : "") + "!", "Preventivo",
                                    forms::vbOK, forms::vbExclamation);
                f.SB(spin).spinUp();
                ui.verifyAllExpectationsMet();
                // Only refused texts are compared here. An accepted one, such as 12.345 nights, is
                // changed by the step itself, so it cannot be expected to stay as typed.
                if (!preso) {
                    EXPECT_EQ(f.Text1(c.campo).Text(), w.testo);
                    EXPECT_EQ(f.ActiveControl(), &f.Text1(c.campo));
                }
            }
        }
        f.Text1(3).SetText("2");
        f.SB(1).spinUp();
        EXPECT_EQ(f.Text1(3).Text(), "3");
        f.Tasto(3).click();
    });
    ui.verifyAllExpectationsMet();
}

TEST_F(FinestraPreventivi, LookUpListFollowsTheBoxAndAPickActsAsEnter) {
    // The row supplies room 12 with 10/05/2025 and 12/05/2025. It has to be written before the
    // window opens, as the list for box 0 is already filled when the handler starts.
    data.writeText("book3.pss", {"0,P,12,10/05/2025,12/05/2025,"});
    data.add("OfferteSpeciali.mdb", "OfferteSpeciali", {{"NumeroHotel", 1}, {"Sigla", "PRE"}, {"Descrizione", "PRENOTA PRIMA"}});
    // This offer belongs to hotel 2 and is there to be left out: the combo must hold just the
    // blank entry and PRE.
    data.add("OfferteSpeciali.mdb", "OfferteSpeciali", {{"NumeroHotel", 2}, {"Sigla", "ALT"}, {"Descrizione", "ALTRO"}});
    Apri([](Preventivi& f) {
        ASSERT_EQ(f.Combo1->ListCount(), 2);  // no offer, then the hotel's offers
        EXPECT_EQ(f.Combo1->List(0), " ");
        EXPECT_EQ(f.Combo1->List(1), "PRE    PRENOTA PRIMA");
        ASSERT_EQ(f.List1(0).ListCount(), 1);  // the chart's rooms
        // Picking the room fills both dates, the room and its type in one go, yet the focus stays
        // on the first box, unlike a pick made for a single code further down.
        f.List1(0).select(0);
        EXPECT_EQ(f.Text1(0).Text(), "10/05/2025");
        EXPECT_EQ(f.Text1(1).Text(), "12/05/2025");
        EXPECT_EQ(f.Text1(5).Text(), "12");
        EXPECT_EQ(f.Text1(4).Text(), "DBL");
        EXPECT_EQ(f.ActiveControl(), &f.Text1(0));

        f.Text1(7).click();
        // The same list serves several boxes and is refilled when one is entered: tariffs for box
        // 7, arrangements for box 8, and nothing for box 2, where there is no code to choose.
        ASSERT_EQ(f.List1(0).ListCount(), 1);
        EXPECT_EQ(text::Left(f.List1(0).List(0), 3), "EST");
        f.Text1(8).click();
        ASSERT_EQ(f.List1(0).ListCount(), 1);  // one line per code
        // The persons must be set before the pick, because choosing the arrangement prices the
        // stay at once.
        f.Text1(3).SetText("2");
        f.List1(0).select(0);  // HB priced as if typed
        EXPECT_EQ(f.Text1(8).Text(), "HB");
        // Two nights, 10/05 to 12/05, with two lines each make four lines, in keeping with the ten
        // lines of a five-night stay.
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
        // Kept to compare the edited line column by column with what it was before.
        const std::string prima = f.List1(1).List(0);
        f.List1(1).select(0);
        EXPECT_EQ(f.Text1(14).Text(), "10/05/2025");
        EXPECT_EQ(f.Text1(10).Text(), "1");
        EXPECT_EQ(f.Text1(11).Text(), "85,00");
        EXPECT_EQ(f.ActiveControl(), &f.Text1(10));
        // Enter after the quantity moves to the amount, and Enter after the amount moves to the
        // button that applies the change. The line itself changes only when that button is
        // pressed.
        f.Text1(10).type("3\r120,00\r");
        EXPECT_EQ(f.ActiveControl(), &f.Tasto(5));
        f.Tasto(5).click();
        const std::string dopo = f.List1(1).List(0);
        // Quantity and amount sit in columns 32 to 42. The two checks that follow compare the text
        // on either side with the old line, so an edit that shifted or rewrote another column
        // would show.
        EXPECT_EQ(text::Mid(dopo, 32, 11), " 3   120,00");
        EXPECT_EQ(text::Left(dopo, 31), text::Left(prima, 31));
        EXPECT_EQ(text::Mid(dopo, 44), text::Mid(prima, 44));
        // The total adds the amounts without multiplying by the quantity: 435,00 less the old
        // 85,00 plus the new 120,00 is 470,00, although the quantity is now 3.
        EXPECT_EQ(f.Text1(13).Text(), "470,00");
        f.Tasto(5).click();  // the selection is used up
        EXPECT_EQ(f.List1(1).List(0), dopo);

        f.List1(1).select(1);
        f.Tasto(6).click();
        EXPECT_EQ(f.List1(1).ListCount(), 9);
        // The second line of the first night was worth 2,00, so removing it takes 470,00 down to
        // 468,00.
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
        // The header has to be typed again because saving the first quote emptied the window; this
        // one is then stored as quote 2.
        Intestazione(f);
        Salva("rossi l'avvocato");
        ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", vbNo, Domanda);
        f.Tasto(0).click();
        EXPECT_EQ(f.List1(2).ListCount(), 2);

        // Names are stored in capitals with the apostrophe turned into ´, and the search text goes
        // through the same change. That is why "rossi l'" finds ROSSI L´AVVOCATO and leaves
        // BIANCHI out.
        ui.expectInputBox("Inserire il nominativo da cercare", "Trova Preventivo", "rossi l'");
        f.Tasto(8).click();
        ASSERT_EQ(f.List1(2).ListCount(), 1);
        EXPECT_EQ(G().NomePreventivo, "ROSSI L´");
        // Picking the quote sets its number and full name in G(), replacing the search text that
        // was there a moment before.
        f.List1(2).select(0);
        EXPECT_EQ(G().NumeroPreventivo, 2);
        // "Annulla" is no search: the list and the name of the quote on screen stay.
        ui.expectInputBoxCancel("Inserire il nominativo da cercare", "Trova Preventivo");
        f.Tasto(8).click();
        EXPECT_EQ(f.List1(2).ListCount(), 1);
        EXPECT_EQ(G().NomePreventivo, "ROSSI L´AVVOCATO");

        // Answered No first, to show that the ten lines survive the question; only the second
        // round, answered Yes, removes them.
        ui.expectMsgBox("Sei sicuro?", "Cancella Preventivi", vbNo, Domanda);
        f.Tasto(2).click();
        EXPECT_EQ(Righe(2), 10);
        ui.expectMsgBox("Sei sicuro?", "Cancella Preventivi", vbYes, Domanda);
        f.Tasto(2).click();
        EXPECT_EQ(Righe(2), 0);
        // One header is left, that of BIANCHI, so the deletion went by number and not by what the
        // list happened to show.
        EXPECT_EQ(data.count("Preventivi.mdb", "NomiPreventivi"), 1);
        EXPECT_EQ(f.List1(1).ListCount(), 10);  // still shown under its number
        EXPECT_EQ(f.SSFrame1->Caption(), "Scheda Preventivo n. 2 (ROSSI L´AVVOCATO)");

        f.Tasto(7).click();
        EXPECT_EQ(G().NumeroPreventivo, 0);
        EXPECT_EQ(f.List1(1).ListCount(), 0);
        EXPECT_EQ(f.Text1(0).Text(), "");  // nothing of the quote before stays for the next
        EXPECT_EQ(f.ActiveControl(), &f.Text1(0));
        f.Tasto(3).click();
    });
    ui.verifyAllExpectationsMet();
}

// "&Cancella" on a stored quote takes its header, lines, own composition and
// customer with its log row, as one change: whichever write is refused, every
// table is as it was and the failure is said once; tried again, the quote
// goes whole. Another quote's rows, and the composition a booking made from
// the quote took, stay.
TEST_F(FinestraPreventivi, ADeletionTakesTheQuoteWhole) {
    // The tables whose contents are compared before and after a refused deletion. They lie in five
    // database files, so undoing the work has to reach across files and not just within one.
    const std::pair<const char*, const char*> tabelle[] = {
        {"Preventivi.mdb", "NomiPreventivi"},
        {"Preventivi.mdb", "Preventivi"},
        {"ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale"},
        {"AnagraficaPreventivi.mdb", "AnagraficaPreventivi"},
        {"Storico.mdb", "Storico"},
        {"Ripristino.mdb", "Modifiche"}};
    // Takes a picture of the tables as sorted text, one string per row, starting with the table's
    // name. Sorting makes two pictures equal when the rows are the same, even if they come back in
    // another order.
    const auto tutto = [&] {
        std::vector<std::string> righe;
        for (auto [file, tabella] : tabelle)
            for (const auto& riga : data.rows(file, tabella)) {
                std::string testo = tabella;
                for (const auto& [campo, valore] : riga) testo += "|" + campo + "=" + valore.AsString();
                righe.push_back(testo);
            }
        std::sort(righe.begin(), righe.end());
        return righe;
    };
    // Empties the tables and seeds them afresh, so that each round starts from the same rows.
    // Quote 4 is the neighbour that must stay whole and quote 5 the one deleted; each has a
    // header, two lines, two composition rows and a customer.
    const auto prepara = [&] {
        for (auto [file, tabella] : tabelle) db::OpenDatabase(file).Execute(std::string("DELETE FROM ") + tabella);
        for (int n : {4, 5}) {
            const std::string nome = n == 4 ? "ROSSI" : "BIANCHI";
            data.add("Preventivi.mdb", "NomiPreventivi",
                     {{"NumeroHotel", 1}, {"Progressivo", n}, {"Descrizione", nome}, {"NumeroPrenotazione", 0}});
            for (const char* giorno : {"20250510", "20250511"})
                data.add("Preventivi.mdb", "Preventivi",
                         {{"NumeroHotel", 1}, {"Progressivo", n}, {"DataRiferimento", giorno}, {"Descrizione", "HB"}});
            for (int voce : {1, 2})
                data.add("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
                         {{"NumeroHotel", 1}, {"Preventivo", n}, {"NumeroPrenotazione", 0}, {"CodiceCliente", 0},
                          {"Sigla", "HB"}, {"CodiceVoce", voce}, {"Quantita", 1.0}});
            data.add("AnagraficaPreventivi.mdb", "AnagraficaPreventivi",
                     {{"NumeroHotel", 1}, {"Preventivo", n}, {"NomeCliente", nome}});
        }
        // The booking made from quote 5 took a composition of its own.
        data.add("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
                 {{"NumeroHotel", 1}, {"Preventivo", 5}, {"NumeroPrenotazione", 77}, {"CodiceCliente", 0},
                  {"Sigla", "HB"}, {"CodiceVoce", 3}, {"Quantita", 2.0}});
    };
    // Picks quote 5 in the list and deletes it; `atteso` adds what the
    // deletion itself is expected to show.
    // `k`: the write of the deletion refused (0 none); returns how many it made.
    const auto cancella = [&](int k, const std::function<void()>& atteso) {
        int fatte = 0;
        Apri([&](Preventivi& f) {
            ASSERT_EQ(f.List1(2).ListCount(), 2);
            // The second entry is quote 5, as the list holds quotes 4 and 5. The assertion that
            // follows stops the test before anything is deleted if the order should change.
            f.List1(2).select(1);
            ASSERT_EQ(G().NumeroPreventivo, 5);
            ui.expectMsgBox("Sei sicuro?", "Cancella Preventivi", vbYes, Domanda);
            atteso();
            // Armed just before the click so that the count covers the deletion and not the
            // reading done on opening. The count is then taken and the refusal switched off before
            // the window closes.
            db::FallisciAllaScrittura(k);
            f.Tasto(2).click();
            fatte = db::ScrittureContate();
            db::FallisciAllaScrittura(0);
            f.Tasto(3).click();
        });
        ui.verifyAllExpectationsMet();
        return fatte;
    };
    // Quote 5 had three composition rows. The two with booking 0 go and the one with booking 77
    // stays, hence a count of 1. One log row is expected too, even after a refused attempt: a
    // second would mean that the failed try had left its own behind.
    const auto cancellato = [&] {
        EXPECT_EQ(data.count("Preventivi.mdb", "NomiPreventivi", "Progressivo = 5"), 0);
        EXPECT_EQ(data.count("Preventivi.mdb", "Preventivi", "Progressivo = 5"), 0);
        EXPECT_EQ(data.count("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale", "Preventivo = 5"), 1);
        EXPECT_EQ(data.count("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
                             "Preventivo = 5 and NumeroPrenotazione = 77"), 1);
        EXPECT_EQ(data.count("AnagraficaPreventivi.mdb", "AnagraficaPreventivi", "Preventivo = 5"), 0);
        EXPECT_EQ(data.count("Storico.mdb", "Storico", "Operazione = 'Cancellato Preventivo : BIANCHI'"), 1);
        // quote 4 keeps everything
        EXPECT_EQ(data.count("Preventivi.mdb", "NomiPreventivi", "Progressivo = 4"), 1);
        EXPECT_EQ(data.count("Preventivi.mdb", "Preventivi", "Progressivo = 4"), 2);
        EXPECT_EQ(data.count("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale", "Preventivo = 4"), 2);
        EXPECT_EQ(data.count("AnagraficaPreventivi.mdb", "AnagraficaPreventivi", "Preventivo = 4"), 1);
        EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
    };

    prepara();
    // A first run with nothing refused finds out how many writes the deletion makes, and that
    // number sets the range of the loop below. A write added to the deletion later is thus tried
    // as well, without changing this test.
    const int scritture = cancella(0, [] {});
    cancellato();
    // Guards the loop: with a count of 0 it would not run at all and the test would pass without
    // having refused a single write.
    ASSERT_GE(scritture, 5) << "the log row, header, lines, composition and customer at least";
    for (int k = 1; k <= scritture; ++k) {
        SCOPED_TRACE("write " + std::to_string(k) + " of " + std::to_string(scritture));
        prepara();
        const auto prima = tutto();
        cancella(k, [&] {
            // The pattern uses [\s\S]* because a dot does not match a line break, and the message
            // may have text on other lines around the part looked for.
            ui.expectMsgBox(forms::MatchesRegex("[\\s\\S]*Scrittura " + std::to_string(k) + " rifiutata[\\s\\S]*"),
                            "Preventivi", vbOK, forms::vbExclamation);
        });
        EXPECT_EQ(tutto(), prima);
        // A refused write must also give the booking lock back, otherwise the next change would
        // find it still taken.
        EXPECT_FALSE(core::BloccoPrenotazioniPreso());
        // Tried again on the same rows, without prepara, so that it is the state left by the
        // failure that proves fit for a full deletion.
        cancella(0, [] {});
        cancellato();
    }
}

TEST_F(FinestraPreventivi, PrintOfferWritesTheRunnerFile) {
    Apri([this](Preventivi& f) {
        // No header is typed here, so the quote is saved without lines; the print is still offered
        // and, with Yes, carried out.
        Salva("verdi");
        ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", vbYes, Domanda);
        f.Tasto(0).click();
        f.Tasto(3).click();
    });
    // The file gives the print layout first and then two numbers, each written with a blank on
    // both sides. The comparison is exact, so a change in that spacing fails here.
    EXPECT_EQ(files::ReadLines("Stampa2.pss").value_or(Lines{}), (Lines{"Preventivo.st2", " 1 ", " 1 "}));
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].name, "Diduro2.exe");
    ui.verifyAllExpectationsMet();
}

TEST_F(FinestraPreventivi, WithoutACounterRowNothingIsStoredUnderNumberZero) {
    // Hotel 2 is chosen for having no counter row, from which a new quote would take its number.
    G().NumeroHotel = 2;
    Apri([this](Preventivi& f) {
        Salva("verdi");
        // The name is asked for before the missing counter is noticed, so Salva is needed here
        // too. After the message the window stays open and has to be closed by hand.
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
    // The three answers and what each leaves: Cancel writes no file, No hands over the existing
    // booking 1234, and Yes hands over 0, which stands for a new booking.
    struct Caso {
        int risposta;
        bool scritto;
        const char* prenotazione;
    } casi[] = {{forms::vbCancel, false, ""}, {vbNo, true, " 1234 "}, {vbYes, true, " 0 "}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.risposta);
        // The file of the round before must go, or the check that Cancel writes nothing could meet
        // an old one and the other rounds could read stale lines.
        files::Delete("RIViziv3.txt");
        G().NumeroPreventivo = 5;
        G().NomePreventivo = "NERI";
        G().NumeroPrenotazionePreventivo = 1234;
        Apri([&](Preventivi& f) {
            ui.expectMsgBox(forms::StartsWith("Dal preventivo è già stata creata la prenotazione n. 1234."), "Preventivo",
                            c.risposta, forms::vbQuestion | forms::vbDefaultButton3);
            f.Tasto(4).click();
            // Cancel leaves the window open, so the handler has to close it; after the other
            // answers the hand-over has closed it already.
            if (!c.scritto) f.Tasto(3).click();
        });
        if (c.scritto) {
            const Lines righe = Passaggio();
            // Four lines and no fifth, because this quote has a header but no stored lines and so
            // no room to describe.
            ASSERT_EQ(righe.size(), 4u);
            EXPECT_EQ(righe[3], c.prenotazione);
        } else {
            EXPECT_FALSE(files::Exists("RIViziv3.txt"));
        }
    }
    ui.verifyAllExpectationsMet();
}

// The booking made from the quote was linked after the window read the
// quote (by the other copy's save): "&Prenot." still asks, and whatever the
// answer the stored link stays.
TEST_F(FinestraPreventivi, AQuoteBookedSinceTheWindowReadItStillAsksAndKeepsItsLink) {
    data.add("Preventivi.mdb", "NomiPreventivi",
             {{"NumeroHotel", 1}, {"Progressivo", 5}, {"Descrizione", "NERI"}, {"NumeroPrenotazione", 1234}});
    data.add("Preventivi.mdb", "Preventivi",
             {{"NumeroHotel", 1}, {"Progressivo", 5}, {"DataRiferimento", "20250510"}, {"Descrizione", "CAMERA"},
              {"Quantità", "1"}, {"Importo", "85,00"}, {"NumeroPersone", "2"}, {"TipoCamera", "DBL"},
              {"NumeroCamera", "12"}, {"Arrangiamento", "HB"}, {"Calendario", ""}, {"Tariffario", "EST"}});
    struct Caso {
        int risposta;
        const char* prenotazione;  // line 4 of the hand-over file, "" none written
    } casi[] = {{forms::vbCancel, ""}, {vbNo, " 1234 "}, {vbYes, " 0 "}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.risposta);
        files::Delete("RIViziv3.txt");
        G().NumeroPreventivo = 5;
        G().NomePreventivo = "NERI";
        // The table says 1234 while the window's own copy says 0. The question can therefore
        // appear only if the link is read again from the table at the time of the hand-over.
        G().NumeroPrenotazionePreventivo = 0;  // as read before the booking was made
        Apri([&](Preventivi& f) {
            ASSERT_EQ(f.List1(1).ListCount(), 1);
            // This quote has a line, so the hand-over saves it first and asks for the name; the
            // question about the booking comes after that.
            Salva("NERI");
            ui.expectMsgBox(forms::StartsWith("Dal preventivo è già stata creata la prenotazione n. 1234."), "Preventivo",
                            c.risposta, forms::vbQuestion | forms::vbDefaultButton3);
            f.Tasto(4).click();
            if (c.risposta == forms::vbCancel) f.Tasto(3).click();
        });
        const Lines righe = files::ReadLines("RIViziv3.txt").value_or(Lines{});
        if (*c.prenotazione) {
            ASSERT_GE(righe.size(), 4u);  // a new booking's rooms follow
            EXPECT_EQ(righe[3], c.prenotazione);
        } else {
            EXPECT_TRUE(righe.empty());
        }
        const auto nomi = data.rows("Preventivi.mdb", "NomiPreventivi", "Progressivo = 5");
        ASSERT_EQ(nomi.size(), 1u);
        // Holds for Yes as well, where the file carries 0: the save made during the hand-over must
        // not write the outdated 0 over the stored 1234.
        EXPECT_EQ(nomi[0].at("NumeroPrenotazione").AsLong(), 1234);
    }
    ui.verifyAllExpectationsMet();
}

// Opened again after a quote was handed over, saved, or left, the window
// starts as its first opening did: no quote, no line, every box empty, the
// cursor in "Dalla data". "&Nuovo" empties every box too.
TEST_F(FinestraPreventivi, OpenedAgainItStartsAsTheFirstOpeningAndNuovoEmptiesEveryBox) {
    const int caselle[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14};
    // Describes the window as it stands on a first opening. It is run before the work, after it,
    // and inside the case that presses the button for a new quote, so the three are held to the
    // same standard.
    const auto vuota = [&](Preventivi& f) {
        EXPECT_EQ(f.SSFrame1->Caption(), "Scheda Preventivo n. 0 ()");
        EXPECT_EQ(f.List1(1).ListCount(), 0);
        for (int i : caselle) EXPECT_EQ(f.Text1(i).Text(), "") << i;
        EXPECT_EQ(f.Combo1->Text(), "");
        EXPECT_EQ(f.ActiveControl(), &f.Text1(0));
    };
    // The cases run in this order on the same tables. The second picks the quote that the first
    // one stored, so it cannot be moved ahead of it or run alone.
    struct Caso {
        const char* strada;
        std::function<void(Preventivi&)> lascia;
    } casi[] = {
        {"&Prenot.",
         [this](Preventivi& f) {
             Salva("NERI");
             f.Tasto(4).click();
         }},
        {"&Esci on a quote picked from the list",  // the one the hand-over above stored
         [](Preventivi& f) {
             ASSERT_EQ(f.List1(2).ListCount(), 1);
             f.List1(2).select(0);
             ASSERT_EQ(f.SSFrame1->Caption(), "Scheda Preventivo n. 1 (NERI)");
             f.Tasto(3).click();
         }},
        {"&Nuovo",
         [&vuota](Preventivi& f) {
             f.List1(1).select(0);
             ASSERT_NE(f.Text1(10).Text(), "");
             f.Tasto(7).click();
             vuota(f);
             f.Tasto(3).click();
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.strada);
        G().NumeroPreventivo = 0;
        Apri([&](Preventivi& f) {
            vuota(f);
            Intestazione(f);
            // Makes sure there are lines and a total to clear; without them the check on the
            // second opening would hold for a window that clears nothing.
            ASSERT_GT(f.List1(1).ListCount(), 0);
            ASSERT_NE(f.Text1(13).Text(), "");
            c.lascia(f);
        });
        EXPECT_EQ(G().NumeroPreventivo, 0);
        // The second opening is where leftovers would show: the number in G() is back to 0, so
        // whatever is still in the boxes could only come from the visit before.
        Apri([&](Preventivi& f) {
            vuota(f);
            f.Tasto(3).click();
        });
    }
    ui.verifyAllExpectationsMet();
}

// A quote picked from the list brings the booking made from it; the next
// quote, started with "&Nuovo" or after "&Registra", is nobody's booking yet.
TEST_F(FinestraPreventivi, ANewQuoteDoesNotInheritTheBookingOfTheQuotePickedBefore) {
    // Quote 1 is put in by hand, so the counter is moved to 1 as well; the quotes saved below then
    // get numbers after it and do not collide with it.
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
        // Any value other than 2 will do: the assertion after the pick then shows that the 2 came
        // from the quote in the list.
        G().NumeroPrenotazionePreventivo = -3;
        Apri([&](Preventivi& f) {
            f.List1(2).select(0);
            ASSERT_EQ(G().NumeroPrenotazionePreventivo, 2);
            // Both ways must drop the 2 just read. If it stayed, the hand-over below would raise
            // the question about an existing booking, for which nothing is queued, or write 2 for
            // the new quote.
            c.nuovo(f);
            Intestazione(f);
            Salva("verdi");
            f.Tasto(4).click();  // no question about booking 2
        });
        // Looked up by name, because the number of the new quote goes up from one case to the
        // next.
        const auto nuovo = data.rows("Preventivi.mdb", "NomiPreventivi", "Descrizione = ?", {"VERDI"});
        ASSERT_EQ(nuovo.size(), 1u);
        EXPECT_EQ(nuovo[0].at("NumeroPrenotazione").AsLong(), 0);
        const Lines righe = files::ReadLines("RIViziv3.txt").value_or(Lines{});
        ASSERT_GE(righe.size(), 4u);
        EXPECT_EQ(righe[3], " 0 ");
        EXPECT_EQ(data.rows("Preventivi.mdb", "NomiPreventivi", "Progressivo = 1")[0].at("NumeroPrenotazione").AsLong(), 2);
        // Removes the new header so that the next case again finds BIANCHI as the first entry of
        // the list and a single VERDI after its own save.
        db::OpenDatabase("Preventivi.mdb").Execute("DELETE FROM NomiPreventivi WHERE Descrizione = ?", {"VERDI"});
    }
    ui.verifyAllExpectationsMet();
}

TEST_F(FinestraPreventivi, SavedBookingOnTheScreenDisablesTheHandOver) {
    // A positive number means a booking already saved. The negative working number of an unsaved
    // one leaves the button usable, as the first test shows.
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
    // The later day goes in first, so the order expected in the list can come only from sorting by
    // date and not from the order of the rows.
    for (const char* giorno : {"20250812", "20250810"})
        data.add("Preventivi.mdb", "Preventivi",
                 {{"NumeroHotel", 1}, {"Progressivo", 4}, {"DataRiferimento", giorno}, {"Descrizione", "CAMERA"},
                  {"Quantità", "1"}, {"Importo", "617,20"}, {"NumeroPersone", "2"}, {"TipoCamera", "DBL"},
                  {"NumeroCamera", "12"}, {"Arrangiamento", "BB"}, {"Calendario", "C1"}, {"Tariffario", "EST"}});
    G().NumeroPreventivo = 4;
    G().NomePreventivo = "GIALLI";
    Apri([](Preventivi& f) {
        ASSERT_EQ(f.List1(1).ListCount(), 2);
        // The whole line is compared to fix the columns: quantity ending at 33, amount at 42, room
        // type from 58, arrangement at 71, calendar at 77 and tariff at 82. Editing a line relies
        // on the same places.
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
        // With a valid first night the arrow can work out the departure. The step down undoes the
        // step up, the nights are 3 again, and 10/08/2025 plus three nights is 13/08/2025.
        f.Text1(0).type("100825\r");
        f.SB(0).spinDown();
        EXPECT_EQ(f.Text1(2).Text(), "3");
        EXPECT_EQ(f.Text1(1).Text(), "13/08/2025");
        f.Tasto(3).click();
    });
    ui.verifyAllExpectationsMet();
}

TEST_F(FinestraPreventivi, AHandOverFileThatCannotBeWrittenStartsNothing) {
    // A folder with the file's name makes the write fail without touching any permissions.
    ASSERT_TRUE(files::MakeFolder("RIViziv3.txt"));  // a folder in the file's place
    Apri([this](Preventivi& f) {
        ui.expectMsgBox("Impossibile scrivere il file RIViziv3.txt.", "Preventivo", vbOK, forms::vbExclamation);
        f.Tasto(4).click();
        EXPECT_TRUE(f.IsLoaded());  // the window stays open
        f.Tasto(3).click();
    });
    // The second copy would read its booking from the file, so it must not be started when the
    // file could not be written.
    EXPECT_TRUE(ui.started().empty());
    ui.verifyAllExpectationsMet();
}

}  // namespace

// A search only lists quotes: the quote on screen keeps its name, which the
// next save proposes and stores whatever was searched meanwhile.
TEST_F(FinestraPreventivi, ASearchNeverRenamesTheQuoteOnScreen) {
    // The counter is set to match quote 1, which is put in by hand, just as a save through the
    // window would have left it.
    db::OpenDatabase("Contatori.mdb").Execute("UPDATE Contatori SET Preventivi = ?", {1});
    data.add("Preventivi.mdb", "NomiPreventivi",
             {{"NumeroHotel", 1}, {"Progressivo", 1}, {"Descrizione", "ROSSI ANNA"}, {"NumeroPrenotazione", 0}});
    data.add("Preventivi.mdb", "Preventivi",
             {{"NumeroHotel", 1}, {"Progressivo", 1}, {"DataRiferimento", "20250510"}, {"Descrizione", "CAMERA"},
              {"Quantità", "1"}, {"Importo", "85,00"}, {"NumeroPersone", "2"}, {"TipoCamera", "DBL"},
              {"NumeroCamera", "12"}, {"Arrangiamento", "HB"}, {"Calendario", ""}, {"Tariffario", "EST"}});
    // Three searches that could each disturb the name: one that lists every quote, one for a name
    // the quote does not have, and one called off, which is kept apart from an empty answer by
    // nullopt.
    struct Ricerca {
        const char* come;
        std::optional<std::string> risposta;  // nullopt: "Annulla"
    } ricerche[] = {{"every quote", ""}, {"a name not picked", "bianchi"}, {"Annulla", std::nullopt}};
    // The two ways that save the quote. Both accept the name box as it is proposed, so a search
    // text left in its place would end up in the table.
    struct Strada {
        const char* tasto;
        std::function<void(Preventivi&)> premi;
    } strade[] = {
        {"&Registra",
         [this](Preventivi& f) {
             ui.expectInputBoxAccepted("Inserire il nome da assegnare al preventivo", "Registra Preventivo");
             ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", vbNo, Domanda);
             f.Tasto(0).click();
             f.Tasto(3).click();
         }},
        {"&Prenot.",
         [this](Preventivi& f) {
             ui.expectInputBoxAccepted("Inserire il nome da assegnare al preventivo", "Registra Preventivo");
             f.Tasto(4).click();
         }},
    };
    // Two ways by three searches make six rounds on the same stored quote, so number, name and
    // booking are set again each time.
    for (const Strada& s : strade) {
        for (const Ricerca& r : ricerche) {
            SCOPED_TRACE(std::string(s.tasto) + " after a search for " + r.come);
            files::Delete("RIViziv3.txt");
            G().NumeroPreventivo = 1;
            G().NomePreventivo = "ROSSI ANNA";
            G().NumeroPrenotazionePreventivo = 0;
            Apri([&](Preventivi& f) {
                if (r.risposta)
                    ui.expectInputBox("Inserire il nominativo da cercare", "Trova Preventivo", *r.risposta);
                else
                    ui.expectInputBoxCancel("Inserire il nominativo da cercare", "Trova Preventivo");
                f.Tasto(8).click();
                EXPECT_EQ(f.SSFrame1->Caption(), "Scheda Preventivo n. 1 (ROSSI ANNA)");
                s.premi(f);
            });
            const auto nomi = data.rows("Preventivi.mdb", "NomiPreventivi", "Progressivo = 1");
            ASSERT_EQ(nomi.size(), 1u);
            EXPECT_EQ(nomi[0].at("Descrizione").AsString(), "ROSSI ANNA");
            // Still one header: the quote was saved under its own number, and the search did not
            // turn it into a new one.
            EXPECT_EQ(data.count("Preventivi.mdb", "NomiPreventivi"), 1);
            if (std::string(s.tasto) == "&Prenot.") {
                const Lines righe = files::ReadLines("RIViziv3.txt").value_or(Lines{});
                ASSERT_GE(righe.size(), 3u);
                EXPECT_EQ(righe[2], "ROSSI ANNA");
            }
            // Closed, the window gives back the quote it was opened on.
            EXPECT_EQ(G().NomePreventivo, "ROSSI ANNA");
        }
    }
    // And the quote is still found by its name.
    G().NumeroPreventivo = 0;
    Apri([this](Preventivi& f) {
        ui.expectInputBox("Inserire il nominativo da cercare", "Trova Preventivo", "rossi");
        f.Tasto(8).click();
        EXPECT_EQ(f.List1(2).ListCount(), 1);
        f.Tasto(3).click();
    });
    ui.verifyAllExpectationsMet();
}
