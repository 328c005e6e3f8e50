/*
 * Drives the company deposit window as an operator would and checks what it leaves behind. The
 * window cases start from the hotels and payment codes seeded by the fixture, add instalments
 * under the company's pseudo booking number, open the window, fill or pick a card, and press
 * Tasto(0) to save or Tasto(1) to delete. They then compare the stored rows, the list, the focus
 * and the deletion log with what is expected. Expected messages are queued before the action that
 * raises them and verified afterwards. One plain test covers the pseudo number's arithmetic
 * without a window.
 */
#include "deposits/CaparreDitta.h"

#include "deposits/caparre_test_fixture.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/globals.h"
#include "platform/text/text.h"
#include "testsupport/rifiuta.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("CaparreDittaTest.AmountsAreCheckedAtTheSaveAsAtEnter");

namespace {

using deposits::CaparreDitta;
using text::Currency;

// Adds to the shared deposit fixture the lists this window reads on activation, plus two helpers:
// one writes an instalment straight into the table, the other types a card into the window.
class CaparreDittaTest : public CaparreFixture {
protected:
    void SetUp() override {
        CaparreFixture::SetUp();
        // The codes sit under two hotels because the window reads payment forms without a hotel
        // filter. The opening test expects BO and CC in the box but not CAP, COM or NAC, so these
        // three rows must stay for that exclusion to be tested.
        for (const auto& [hotel, sigla] : std::vector<std::pair<int, const char*>>{
                 {1, "BO"}, {1, "CAP"}, {2, "CC"}, {1, "COM"}, {1, "NAC"}})
            data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", hotel}, {"Tipo", 4}, {"Sigla", sigla}});
        // Numbers with a gap: the third item is hotel 5.
        for (const auto& [n, nome] : std::vector<std::pair<int, const char*>>{{2, "MARE"}, {1, "CENTRO"}, {5, "LAGO"}})
            data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", n}, {"RagioneSociale", nome}});
    }
    // Writes directly to the table, bypassing the window's checks. The default 9000012 is 9000000
    // plus company code 12; pass another number for a row that must not belong to the company. A
    // single space as receipt date with 0 received stands for an instalment still open.
    void Rata(int hotel, const std::string& scadenza, int importo, const char* tipo = " ", int numero = 9000012) {
        data.add("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}, {"CodiceCliente", 0}, {"NumeroConto", 1},
                  {"DataScadenza", scadenza}, {"Importo", importo}, {"DataRicevimento", " "},
                  {"ImportoRicevuto", 0}, {"TipoPagamento", tipo}, {"NoteCaparra", "NOTA"}});
    }
    // Types the four boxes without pressing Enter, so a following save meets the raw text. The
    // arguments run amount, due date, received, receipt date, while the receipt date is box 2 and
    // the received amount box 3. The note and both combo boxes are left as they were, so a test
    // must choose hotel and payment type itself.
    void Scheda(CaparreDitta& w, const char* importo, const char* scadenza, const char* ricevuto = "",
                const char* ricevimento = "") {
        w.Text1(0).SetText(importo);
        w.Text1(1).SetText(scadenza);
        w.Text1(3).SetText(ricevuto);
        w.Text1(2).SetText(ricevimento);
    }
};

TEST_F(CaparreDittaTest, OpensOnTheCompanysInstalmentsOfEveryHotel) {
    Rata(1, "20250301", 300);
    Rata(2, "20250401", 200);
    Rata(1, "20250301", 999, " ", 12);  // a booking's row, not the company's
    auto& w = ui.start<CaparreDitta>();
    EXPECT_EQ(w.Caption(), "Scadenziario Caparre ACME SPA");
    EXPECT_EQ(Voci(*w.Combo1), (std::vector<std::string>{" ", "BO", "CC"}));
    EXPECT_EQ(w.Combo1->Text(), " ");
    EXPECT_EQ(Voci(*w.Combo2), (std::vector<std::string>{"  1 - CENTRO", "  2 - MARE", "  5 - LAGO"}));
    EXPECT_EQ(w.Combo2->Text(), "");
    EXPECT_EQ(w.Label1(4).Caption(), "Scadenza    Importo    Ricevuta il Per €      ");
    ASSERT_EQ(w.List1->ListCount(), 2);
    // The column positions matter beyond looks: when a click has no row key to go by, it cuts the
    // date from characters 1 to 10 and the amount from 13 to 22 of this text. Here those give
    // 01/03/2025 and 300,00 padded on the left.
    EXPECT_EQ(w.List1->List(0).substr(0, 22), "01/03/2025      300,00");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(0));
}

// Enter walks the boxes in the order 0, 1, 4, 2, 3 and then the save button, not in index order. A
// refused value is cleared and keeps the focus where it is.
TEST_F(CaparreDittaTest, EnterInTheFields) {
    auto& w = ui.start<CaparreDitta>();
    w.Text1(0).SetText("0,50");
    w.Text1(0).pressEnter();
    EXPECT_EQ(w.ActiveControl(), &w.Text1(1)) << "0,50 is above 0";
    // Six digits without separators are read as day, month and two-digit year, so 010325 becomes
    // 01/03/2025.
    w.Text1(1).SetText("010325");
    w.Text1(1).pressEnter();
    EXPECT_EQ(w.Text1(1).Text(), "01/03/2025");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(4));
    w.Text1(4).SetText("acconto");
    w.Text1(4).pressEnter();
    EXPECT_EQ(w.Text1(4).Text(), "ACCONTO");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(2));
    w.Text1(2).SetText("31/02/2025");
    ui.expectMsgBox("La data deve essere inserita\r\nnel formata gg/mm/aaaa", "Data errata", forms::vbOK, forms::SenzaIcona);
    w.Text1(2).pressEnter();
    EXPECT_EQ(w.Text1(2).Text(), "");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(2));
    w.Text1(2).SetText("050325");
    w.Text1(2).pressEnter();
    EXPECT_EQ(w.ActiveControl(), &w.Text1(3));
    EXPECT_EQ(w.Text1(0).Text(), "0,50") << "nothing is copied between fields";
    // A received amount of 0 is not accepted at Enter: the box empties and the focus does not
    // reach the save button.
    w.Text1(3).SetText("0");
    w.Text1(3).pressEnter();
    EXPECT_EQ(w.Text1(3).Text(), "");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(3));
    w.Text1(3).SetText("1500");
    w.Text1(3).pressEnter();
    EXPECT_EQ(w.Text1(3).Text(), "1.500,00");
    EXPECT_EQ(w.ActiveControl(), &w.Tasto(0));
    ui.verifyAllExpectationsMet();
}

// Each step repairs the cause of the previous refusal, so the messages appear in the order the
// save makes its checks: hotel, payment type, due date, receipt date. Moving a check in Registra
// changes which message comes first.
TEST_F(CaparreDittaTest, SaveRefusalsWriteNothing) {
    auto& w = ui.start<CaparreDitta>();
    // Even 0,50 received counts as a receipt, so once the hotel is chosen the save goes on to ask
    // for the payment type.
    Scheda(w, "500", "01/03/2025", "0,50", "05/02/2025");
    ui.expectMsgBox("Deve essere assegnato l'hotel di riferimento!", "Hotel per scadenza caparra", forms::vbOK, forms::vbExclamation);
    w.Tasto(0).click();
    EXPECT_EQ(w.ActiveControl(), &w.Combo2(0));
    w.Combo2->SetListIndex(0);
    ui.expectMsgBox("Deve essere assegnata la tipologia di incasso!", "Tipo Cassa", forms::vbOK, forms::vbExclamation);
    w.Tasto(0).click();
    EXPECT_EQ(w.ActiveControl(), &w.Combo1(0));
    w.Combo1->SetListIndex(1);
    Scheda(w, "500", "", "200", "05/02/2025");
    ui.expectMsgBox("La data di scadenza è obbligatoria!", "Data Manacante", forms::vbOK, forms::vbExclamation);
    w.Tasto(0).click();
    Scheda(w, "500", "01/03/2025", "200", "");
    ui.expectMsgBox("La data di ricevimento è obbligatoria!", "Data Manacante", forms::vbOK, forms::vbExclamation);
    w.Tasto(0).click();
    // The receipt date is asked for after NormalizzaScheda has rewritten the card, which is why
    // the empty box now holds one space.
    EXPECT_EQ(w.Text1(2).Text(), " ") << "the card keeps its normalised contents";
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(Righe().empty());
}

// The company's card as the booking's: a due or receipt date typed without
// Enter that is no day of the calendar is said to be so, and nothing is
// written; with real dates the card is saved.
TEST_F(CaparreDittaTest, AnImpossibleDateTypedWithoutEnterIsSaidAndNothingWritten) {
    auto& w = ui.start<CaparreDitta>();
    w.Combo2->SetListIndex(0);
    w.Combo1->SetListIndex(1);
    // April has 30 days and 2027 is no leap year, so both dates look well formed but do not exist.
    // The second case has amount 0, which needs no due date, and the fourth has a receipt date
    // with nothing received: a date that is typed is checked even where it is not required.
    const struct {
        const char *importo, *scadenza, *ricevuto, *ricevimento, *messaggio;
        int box;
    } casi[] = {
        {"500", "31/04/2027", "", "", "La data di scadenza 31/04/2027 non esiste!", 1},
        {"0", "31/04/2027", "", "", "La data di scadenza 31/04/2027 non esiste!", 1},
        {"500", "01/03/2027", "200", "29/02/2027", "La data di ricevimento 29/02/2027 non esiste!", 2},
        {"500", "01/03/2027", "", "29/02/2027", "La data di ricevimento 29/02/2027 non esiste!", 2},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.importo) + " " + c.messaggio);
        Scheda(w, c.importo, c.scadenza, c.ricevuto, c.ricevimento);
        ui.expectMsgBox(std::string(c.messaggio) + "\r\nInserirla nel formato gg/mm/aaaa.", "Data errata", forms::vbOK,
                        forms::vbExclamation);
        w.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(w.ActiveControl(), &w.Text1(c.box));
        EXPECT_TRUE(Righe().empty());
    }
    // 28/02/2027 exists, and receiving the full 500 leaves no rest, so exactly one row is
    // expected. Dates are stored as year, month, day: 20270301.
    Scheda(w, "500", "01/03/2027", "500", "28/02/2027");
    w.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    const auto r = Righe();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("DataScadenza").AsString(), "20270301");
    EXPECT_EQ(r[0].at("DataRicevimento").AsString(), "20270228");
}

// The company's card shares the booking's: a negative amount, or one with
// fractions of a cent, is refused at the save with its box named.
TEST_F(CaparreDittaTest, AmountsAreCheckedAtTheSaveAsAtEnter) {
    auto& w = ui.start<CaparreDitta>();
    w.Combo2->SetListIndex(0);
    w.Combo1->SetListIndex(1);
    // The box is named with the bounds it takes: no sign, whole cents.
    const char* const segno = "";
    const char* const nessuno = "";
    const char* const punto = " (il punto separa solo le migliaia, i decimali vanno dopo la virgola)";
    // Each case spoils one amount and names the box that must be blamed. 0,005 and 1,234 carry
    // more than two decimals; -500 euro and 2,001 € would be at risk of passing if the text were
    // cleaned first, so ImportiAmmessi has to run before NormalizzaScheda. Only 0.125 earns the
    // extra hint, since its point is not a decimal sign.
    for (const auto& [importo, ricevuto, campo, motivo] :
         std::vector<std::tuple<const char*, const char*, const char*, const char*>>{
             {"-500", "", "Importo", segno}, {"500", "-200", "Per €", segno}, {"0,005", "", "Importo", segno},
             {"500", "1,234", "Per €", segno},
             // Read as typed, before anything cleans them.
             {"-500 euro", "", "Importo", nessuno}, {"500", "2,001 €", "Per €", nessuno},
             {"0.125", "", "Importo", punto}, {"500", "1e9", "Per €", nessuno}}) {
        SCOPED_TRACE(std::string(importo) + " / " + ricevuto);
        // The receipt date is filled whenever a received amount is, so that the amount stays the
        // only thing wrong with the card.
        Scheda(w, importo, "01/03/2025", ricevuto, *ricevuto ? "05/02/2025" : "");
        ui.expectMsgBox(std::string(campo) + ": il valore deve essere un numero fra 0,00 e 922.337.203.685.477,58" + motivo + "!",
                        "Caparre", forms::vbOK, forms::vbExclamation);
        w.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(Righe().empty());
    }
}

// Two partial receipts of one instalment typed alike, with no row picked:
// both are kept, and the rest the first one left is added once.
TEST_F(CaparreDittaTest, PartialReceiptAddsTheRestOnce) {
    // The first save stores 500 with 200 received and adds an open row for the remaining 300. The
    // second save finds no picked row, so it adds its own receipt, but the 300 is already there
    // and is not added again: three rows, not four.
    auto& w = ui.start<CaparreDitta>();
    for (int volta = 0; volta < 2; ++volta) {
        w.Combo2->SetListIndex(2);  // hotel 5
        w.Combo1->SetListIndex(1);  // BO
        Scheda(w, "500", "01/03/2025", "200", "05/02/2025");
        w.Text1(4).SetText("acc.");
        w.Tasto(0).click();
    }
    auto r = Righe();
    ASSERT_EQ(r.size(), 3u) << "the same receipt typed again with no row picked is a second receipt";
    EXPECT_EQ(r[2]["ImportoRicevuto"].AsCurrency(), Currency(200));
    EXPECT_EQ(r[2]["DataRicevimento"], db::Value("20250205"));
    // The hotel comes from the number at the start of the chosen item, "  5 - LAGO", not from its
    // position 2 in the box.
    EXPECT_EQ(r[0]["NumeroHotel"], db::Value(5));
    EXPECT_EQ(r[0]["NumeroPrenotazione"], db::Value(9000012));
    EXPECT_EQ(r[0]["CodiceCliente"], db::Value(0));
    EXPECT_EQ(r[0]["Importo"].AsCurrency(), Currency(500));
    EXPECT_EQ(r[0]["ImportoRicevuto"].AsCurrency(), Currency(200));
    EXPECT_EQ(r[0]["TipoPagamento"], db::Value("BO"));
    EXPECT_EQ(r[0]["DataRicevimento"], db::Value("20250205"));
    EXPECT_EQ(r[0]["NoteCaparra"], db::Value("ACC."));
    EXPECT_TRUE(r[0]["NumeroCamera"].IsNull());
    EXPECT_EQ(r[1]["NumeroHotel"], db::Value(5));
    EXPECT_EQ(r[1]["Importo"].AsCurrency(), Currency(300));
    EXPECT_EQ(r[1]["ImportoRicevuto"].AsCurrency(), Currency(0));
    EXPECT_EQ(r[1]["DataScadenza"], db::Value("20250301"));
    EXPECT_EQ(r[1]["DataRicevimento"], db::Value(" "));
    EXPECT_EQ(r[1]["TipoPagamento"], db::Value(" "));
    EXPECT_EQ(r[1]["NoteCaparra"], db::Value(" "));
    EXPECT_EQ(w.List1->ListCount(), 2);
    EXPECT_EQ(w.Text1(0).Text(), "");
    EXPECT_EQ(w.Combo1->Text(), "BO") << "the boxes keep their values";
    EXPECT_EQ(w.Combo2->Text(), "  5 - LAGO");
}

// The rest of a company's partial receipt is written without a customer code
// and neither row gets a room; a loaded instalment keeps its note and type.
TEST_F(CaparreDittaTest, TheRestOfALoadedInstalmentHasNoCustomerCodeAndNoRoom) {
    Rata(1, "20250301", 500, "BO");
    auto& w = ui.start<CaparreDitta>();
    // Picking the item runs List1_Click, which loads the row into the card; from here the save
    // changes that row instead of adding one.
    w.List1->SetListIndex(0);
    EXPECT_EQ(w.Combo2->Text(), "  1 - CENTRO");
    EXPECT_EQ(w.Combo1->Text(), "BO");
    w.Text1(2).SetText("05/02/2025");
    w.Text1(3).SetText("200");
    w.Tasto(0).click();
    auto r = Righe();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["ImportoRicevuto"].AsCurrency(), Currency(200));
    // Nobody typed a note or type in this test: both come from the loaded row and must survive the
    // save.
    EXPECT_EQ(r[0]["NoteCaparra"], db::Value("NOTA"));
    EXPECT_EQ(r[0]["TipoPagamento"], db::Value("BO"));
    EXPECT_EQ(r[1]["Importo"].AsCurrency(), Currency(300));
    EXPECT_TRUE(r[1]["CodiceCliente"].IsNull());
    EXPECT_TRUE(r[1]["NumeroCamera"].IsNull());
}

// 120 received against 100 leaves nothing open, so AggiungiResto adds no row. The empty card then
// passes because the due date is demanded only for amounts above 0; hotel and payment type are
// still selected from the first save.
TEST_F(CaparreDittaTest, ReceivedAtLeastTheAmountAddsNoRestAndAnEmptyCardSavesAZeroInstalment) {
    auto& w = ui.start<CaparreDitta>();
    w.Combo2->SetListIndex(0);
    w.Combo1->SetListIndex(1);
    Scheda(w, "100", "01/03/2025", "120", "05/02/2025");
    w.Tasto(0).click();
    Scheda(w, "", "");
    w.Tasto(0).click();
    auto r = Righe();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1]["Importo"].AsCurrency(), Currency(0));
    EXPECT_EQ(r[1]["DataScadenza"], db::Value(" "));
}

TEST_F(CaparreDittaTest, ClickLoadsByDateAndAmountAndShowsTheRowsOwnHotel) {
    Rata(5, "20250301", 1500, "XX");
    Rata(9, "20250401", 200, "CC");
    auto& w = ui.start<CaparreDitta>();
    // Selects BO beforehand, so that a type left over from the previous card would show up when
    // the XX row is loaded.
    w.Combo1->SetListIndex(1);
    w.List1->SetListIndex(0);
    EXPECT_EQ(w.Combo2->Text(), "  5 - LAGO") << "hotel 5 is the third item, not the fifth";
    // The box shows the amount without separators or decimals, unlike the list, and the save below
    // must still match it to the stored 1500.
    EXPECT_EQ(w.Text1(0).Text(), "1500");
    EXPECT_EQ(w.Text1(1).Text(), "01/03/2025");
    EXPECT_EQ(w.Text1(2).Text(), "");
    EXPECT_EQ(w.Text1(4).Text(), "NOTA");
    EXPECT_EQ(w.Combo1->Text(), "XX") << "a type no longer among the items is still the row's own, never the last row's";

    // Loaded 1.500,00 saved with a receipt is found again: changed, not doubled.
    w.Text1(2).SetText("05/02/2025");
    w.Text1(3).SetText("1.500,00");
    w.Tasto(0).click();
    auto r = Righe();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["ImportoRicevuto"].AsCurrency(), Currency(1500));
    EXPECT_EQ(r[0]["TipoPagamento"], db::Value("XX"));

    // Hotel 9 has no item: the box empties and the save asks for the hotel.
    w.List1->SetListIndex(1);
    EXPECT_EQ(w.Text1(1).Text(), "01/04/2025");
    EXPECT_EQ(w.Combo1->Text(), "CC");
    EXPECT_EQ(w.Combo2->Text(), "");
    ui.expectMsgBox("Deve essere assegnato l'hotel di riferimento!", "Hotel per scadenza caparra", forms::vbOK, forms::vbExclamation);
    w.Tasto(0).click();
    ui.verifyAllExpectationsMet();
}

// The two rows differ only in hotel, which the delete key does not contain. The question is asked
// before anything else in Cancella, so even an empty card needs its answer queued.
TEST_F(CaparreDittaTest, DeleteAsksLogsTheCompanyAndRemovesTheFirstMatch) {
    Rata(2, "20250301", 300);
    Rata(1, "20250301", 300);
    auto& w = ui.start<CaparreDitta>();
    SeiSicuro(forms::vbNo);
    w.Tasto(1).click();
    SeiSicuro(forms::vbYes);
    w.Tasto(1).click();  // empty card: nothing found, nothing logged
    EXPECT_EQ(Righe().size(), 2u);
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);

    w.List1->SetListIndex(0);
    // The stored type is blank; choosing BO shows that the payment type plays no part in finding
    // the row to delete.
    w.Combo1->SetListIndex(1);
    SeiSicuro(forms::vbYes);
    w.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    auto r = Righe();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["NumeroHotel"], db::Value(1)) << "no hotel in the key: the first row in the table goes";
    auto log = data.rows("Storico.mdb", "Storico");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["Operazione"], db::Value("Cancellata Caparra della Ditta ACME SPA"));
    EXPECT_EQ(log[0]["Operatore"], db::Value("ROSSI"));
    // The removed row belonged to hotel 2, yet the log row carries hotel 1: the logged hotel is
    // not taken from the instalment.
    EXPECT_EQ(log[0]["NumeroHotel"], db::Value(1));
    EXPECT_EQ(w.Text1(0).Text(), "");
    // A completed delete clears the card with SvuotaScheda(3), which spares the note, whereas a
    // save or a changed row uses 4.
    EXPECT_EQ(w.Text1(4).Text(), "NOTA") << "the note stays";
    EXPECT_EQ(w.Combo1->Text(), "BO");
}

// A card whose instalment another workstation received or removed since the
// click writes nothing, on either button, and the list is read again.
TEST_F(CaparreDittaTest, AnInstalmentChangedSinceTheCardShowedItIsNeitherSavedNorDeleted) {
    auto& w = ui.start<CaparreDitta>();
    for (int tasto : {0, 1}) {
        SCOPED_TRACE(tasto);
        // The window stays open across both passes, so the table is reset and Form_Activate called
        // again to give the second pass a fresh row and list.
        db::OpenDatabase("Caparre_Prenotazione.mdb").Execute("DELETE FROM Caparre_Prenotazione");
        Rata(1, "20250301", 500, "BO");
        w.Form_Activate();
        w.List1->SetListIndex(0);
        // Written behind the window's back after the click loaded the card, so the card still
        // shows the instalment as open.
        db::OpenDatabase("Caparre_Prenotazione.mdb")
            .Execute("UPDATE Caparre_Prenotazione SET ImportoRicevuto = 500, DataRicevimento = '20250201'");
        const auto prima = Righe();
        w.Text1(2).SetText("05/02/2025");
        w.Text1(3).SetText("200");
        // Only the delete asks for confirmation; queueing the answer for the save would leave an
        // expectation unmet.
        if (tasto == 1) SeiSicuro(forms::vbYes);
        Cambiata();
        w.Tasto(tasto).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Righe(), prima);
        EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
        EXPECT_EQ(w.List1->ListCount(), 1);
        EXPECT_EQ(w.List1->List(0).substr(23, 10), "01/02/2025") << "the list read again";
        EXPECT_EQ(w.Text1(0).Text(), "");
    }
}

// The log row follows the deletion: an instalment that cannot be deleted
// stays and no row claims it went.
TEST_F(CaparreDittaTest, AFailedDeleteLogsNothing) {
    // The refusal is set up after the row is seeded. The database error leaves the click as an
    // exception, so the log must not have been written before the deletion succeeded.
    Rata(1, "20250301", 300);
    RifiutaCancellazioni("Caparre_Prenotazione.mdb", "Caparre_Prenotazione");
    auto& w = ui.start<CaparreDitta>();
    w.List1->SetListIndex(0);
    SeiSicuro(forms::vbYes);
    EXPECT_THROW(w.Tasto(1).click(), db::Error);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Righe().size(), 1u);
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
}

// The upper limit is 2147483647 - 9000000 = 2138483647. The next code still fits 32 bits by
// itself, but its sum would not, so the function compares before adding. Codes below 1 have no
// number either.
TEST(NumeroPrenotazioneDitta, OnlyCodesThatFitInThirtyTwoBits) {
    EXPECT_EQ(deposits::NumeroPrenotazioneDitta(1), 9000001);
    EXPECT_EQ(deposits::NumeroPrenotazioneDitta(2138483647), 2147483647);
    EXPECT_FALSE(deposits::NumeroPrenotazioneDitta(2138483648));
    EXPECT_FALSE(deposits::NumeroPrenotazioneDitta(0));
}

TEST_F(CaparreDittaTest, ACodeWithoutPseudoNumberOpensWithNothingToSave) {
    core::G().CodiceDittaCaparre = 2138483648;
    // A row under the bare base number 9000000 must not surface either: without a pseudo number
    // the window clears its list and returns before loading anything.
    Rata(1, "20250301", 300, " ", 9000000);
    // Queued before the window starts, because Form_Activate raises this message while opening.
    ui.expectMsgBox("Il codice della ditta non consente uno scadenziario caparre.", "Scadenziario Caparre",
                    forms::vbOK, forms::vbExclamation);
    auto& w = ui.start<CaparreDitta>();
    EXPECT_EQ(w.List1->ListCount(), 0);
    EXPECT_FALSE(w.Tasto(0).Enabled());
    ui.verifyAllExpectationsMet();
}

}  // namespace
