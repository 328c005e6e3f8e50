#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "core/modifica.h"
#include "settings/ArchListini.h"
#include "testsupport/rifiuta.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

RIVIZIV_SERVER_TESTS(
    "Listini.ANumberAnItemsColumnCannotHold*:Listini.ARaiseByAPercentage*:Listini.ARaiseThatWouldGive*:"
    "Listini.AWholeListDeleted*:Listini.ARaiseBoxRefuses*:Listini.AnItemCodeThatIsNo*:"
    "Listini.SavingAMainItemThatWould*:Listini.AChangeOfAListRefused*:Listini.AListInUse*:"
    "Listini.RaisesChangeEveryItem*:Listini.ARaiseBeyondWhatAnAmount*:Listini.AMainItem*");

using settings::ArchListini;
using text::Currency;
using forms::vbNo;
using forms::vbYes;

namespace {

Currency Euro(long long centesimi) { return Currency::FromRaw(centesimi * 100); }

class Listini : public ::testing::Test {
protected:
    ~Listini() override { core::ResetGlobals(); }
    ArchListini& Apri(const std::string& iniziale = "") {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        core::G().NumeroHotel = 1;
        core::G().SiglaListinoIniziale = iniziale;
        return ui.start<ArchListini>();
    }
    void Testata(int hotel, const std::string& sigla, const std::string& nome) {
        data.add("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"Descrizione", nome}});
    }
    void Voce(const std::string& sigla, int codice, Currency importo, int principale = 0, int p = 0,
              Currency a = Currency{}, int hotel = 1) {
        data.add("Tariffari.mdb", "Tariffari",
                 {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"CodiceVoce", codice}, {"Descrizione", "X"},
                  {"Importo", importo}, {"VocePrincipale", principale}, {"VariazionePercentuale", p},
                  {"VariazioneImporto", a}});
    }
    void Offerta(const std::string& sigla, const std::string& nome) {
        data.add("OfferteSpeciali.mdb", "OfferteSpeciali", {{"NumeroHotel", 1}, {"Sigla", sigla}, {"Descrizione", nome}});
    }
    Currency Importo(const std::string& sigla, int codice) {
        auto r = data.rows("Tariffari.mdb", "Tariffari", "Sigla = ? and CodiceVoce = ?", {sigla, codice});
        return r.empty() ? Currency::FromRaw(-1) : r.front().at("Importo").AsCurrency();
    }
    // Types the card as a user would and presses "&Registra".
    void Salva(ArchListini& f, const std::string& voce, const std::string& importo, const std::string& principale,
               const std::string& p, const std::string& a) {
        f.Text1(2).type(voce + "\r");
        const std::string campi[] = {importo, principale, p, a};
        for (int i = 0; i < 4; ++i) f.Text1(3 + i).SetText(campi[i]);
        f.Tasto(0).click();
    }
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(Listini, OpensOnTheInitialPriceListWithItsOffer) {
    Testata(1, "BB", "BED AND BREAKFAST");
    Testata(2, "BB", "ALTRO HOTEL");
    Voce("BB", 10, Euro(5000));
    Voce("BB", 11, Euro(700), 0, 0, Currency{}, 2);  // other hotel
    Offerta("PRIMA", "PRENOTA PRIMA");
    data.add("RifOfferteS.mdb", "RifOfferteS",
             {{"NumeroHotel", 1}, {"Tipo", 2}, {"CodiceDitta", 0}, {"SiglaListino", "BB"}, {"Sigla", "PRIMA"}});
    ArchListini& f = Apri("BB");
    EXPECT_EQ(f.Text1(0).Text(), "BB");
    EXPECT_EQ(f.Text1(1).Text(), "BED AND BREAKFAST");
    ASSERT_EQ(f.List1->ListCount(), 1);
    EXPECT_EQ(f.List1->List(0).substr(0, 6), "    10");
    EXPECT_EQ(f.Combo2->Text(), "PRIMA  PRENOTA PRIMA");
    EXPECT_EQ(f.Combo1->Text(), "BB     - BED AND BREAKFAST");
    EXPECT_EQ(f.List2->ListCount(), 1);
    EXPECT_EQ(f.ActiveControl(), &f.Text1(0));

    // A code without a header: empty name and list, offer back to none.
    f.Text1(0).type("zz\r");
    EXPECT_EQ(f.Text1(1).Text(), "");
    EXPECT_EQ(f.List1->ListCount(), 0);
    EXPECT_EQ(f.Combo2->Text(), "<nessuna>");
    f.Unload();

    ArchListini& vuota = Apri();
    EXPECT_EQ(vuota.Text1(0).Text(), "");
    EXPECT_EQ(vuota.Combo2->Text(), "<nessuna>");
    EXPECT_EQ(vuota.List1->ListCount(), 0);
}

TEST_F(Listini, ItemEntryLooksUpTheChargeItemThenTheList) {
    Testata(1, "BB", "B&B");
    Voce("BB", 10, Euro(5000), 0, 5, Euro(100));
    data.add("VociFattura.mdb", "VociFattura",
             {{"NumeroHotel", 1}, {"Codice", 12}, {"Descrizione", "CENA"}, {"Importo", Euro(2500)}});
    ArchListini& f = Apri("BB");
    f.Text1(2).type("12\r");
    EXPECT_EQ(f.Label1(7).Caption(), "CENA");
    EXPECT_EQ(f.Text1(3).Text(), "25");
    for (int i = 4; i <= 6; ++i) EXPECT_EQ(f.Text1(i).Text(), "0") << i;
    EXPECT_EQ(f.ActiveControl(), &f.Text1(3));

    f.List1->select(0);
    EXPECT_EQ(f.Text1(2).Text(), "10");
    EXPECT_EQ(f.Label1(7).Caption(), "");
    EXPECT_EQ(f.Text1(3).Text(), "50");
    EXPECT_EQ(f.Text1(5).Text(), "5");
    EXPECT_EQ(f.Text1(6).Text(), "1");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(3));

    // No price list on the card: the item code is emptied, a charge item click does nothing.
    f.Text1(0).SetText("");
    f.Text1(0).type("\r");
    f.Text1(2).type("12\r");
    EXPECT_EQ(f.Text1(2).Text(), "");
    f.List3->select(0);
    EXPECT_EQ(f.Text1(2).Text(), "");
}

TEST_F(Listini, SaveWritesHeaderItemAndOfferLink) {
    Offerta("PRIMA", "PRENOTA PRIMA");
    ArchListini& f = Apri();
    f.Text1(0).type("est\r");
    f.Text1(1).type("estate\r");
    f.Combo2->select(1);
    Salva(f, "10", "100", "", "", "");
    auto testate = data.rows("Tariffari.mdb", "NomiTariffari");
    ASSERT_EQ(testate.size(), 1u);
    EXPECT_EQ(testate[0].at("Descrizione").AsString(), "ESTATE");
    EXPECT_EQ(Importo("EST", 10), Euro(10000));
    EXPECT_EQ(data.count("RifOfferteS.mdb", "RifOfferteS",
                         "Tipo = 2 and CodiceDitta = 0 and SiglaListino = 'EST' and Sigla = 'PRIMA' and "
                         "Descrizione = 'PRENOTA PRIMA'"),
              1);
    EXPECT_EQ(f.List2->ListCount(), 1);
    ASSERT_EQ(f.Combo1->ListCount(), 1);
    EXPECT_EQ(f.Combo1->List(0), "EST    - ESTATE");
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(f.Text1(i).Text(), "") << i;
    EXPECT_EQ(f.ActiveControl(), &f.Text1(2));

    // Saving again changes the one row; "<nessuna>" leaves the link alone.
    f.Combo2->select(0);
    Salva(f, "10", "120", "", "", "");
    EXPECT_EQ(data.count("Tariffari.mdb", "Tariffari"), 1);
    EXPECT_EQ(Importo("EST", 10), Euro(12000));
    EXPECT_EQ(data.count("RifOfferteS.mdb", "RifOfferteS", "Sigla = 'PRIMA'"), 1);

    // No item code: nothing written, the field shows 0.
    f.Text1(2).SetText("");
    f.Tasto(0).click();
    EXPECT_EQ(f.Text1(2).Text(), "0");
    EXPECT_EQ(data.count("Tariffari.mdb", "Tariffari"), 1);
}

TEST_F(Listini, EnterChainLeavingTheCodeAndInheritedLink) {
    Testata(1, "EST", "ESTATE");
    Testata(1, "INV", "INVERNO");
    Offerta("PRIMA", "PRENOTA PRIMA");
    // A link left by a deleted price list: a new EST shows it again.
    data.add("RifOfferteS.mdb", "RifOfferteS",
             {{"NumeroHotel", 1}, {"Tipo", 2}, {"CodiceDitta", 0}, {"SiglaListino", "EST"}, {"Sigla", "PRIMA"}});
    ArchListini& f = Apri("EST");
    EXPECT_EQ(f.Combo2->Text(), "PRIMA  PRENOTA PRIMA");
    f.Text1(2).type("10\r");
    f.Text1(3).type("80\r");
    f.Text1(4).type("\r");
    f.Text1(5).type("\r");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(6));
    EXPECT_EQ(data.count("Tariffari.mdb", "Tariffari"), 0);
    f.Text1(6).type("\r");
    EXPECT_EQ(Importo("EST", 10), Euro(8000));
    EXPECT_EQ(f.ActiveControl(), &f.Text1(2));

    // Leaving the code field reloads name and items, not the offer box.
    f.Text1(0).SetFocus();
    f.Text1(0).SetText("INV");
    f.List3->click();
    EXPECT_EQ(f.Text1(1).Text(), "INVERNO");
    EXPECT_EQ(f.List1->ListCount(), 0);
    EXPECT_EQ(f.Combo2->Text(), "PRIMA  PRENOTA PRIMA");
}

TEST_F(Listini, DependentItemIsPricedFromItsMainItem) {
    struct Caso {
        long long base;  // cents
        std::string p, a;
        long long atteso;
    } casi[] = {
        {10000, "10", "0", 11000},   {8000, "-15", "0", 6800},     {9999, "15", "0", 11499},
        {10000, "0", "5,50", 10550}, {10000, "0", "1.000,00", 110000}, {10000, "10", "5,00", 11000},
        {10000, "0", "0", 4200},  // no variation: the typed amount
    };
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.p + " " + c.a);
        const std::string sigla = "L" + std::to_string(++n);
        Testata(1, sigla, "ESTATE");
        Voce(sigla, 10, Euro(c.base));
        ArchListini& f = Apri(sigla);
        Salva(f, "20", "42", "10", c.p, c.a);
        EXPECT_EQ(Importo(sigla, 20), Euro(c.atteso));
        f.Unload();
    }
}

// An item's price is an amount with no sign that its box can hold: one
// typed otherwise is refused with its range, and nothing is written (neither
// the item nor the list's heading). A dependent item is checked at the price
// counted from its main item, which is the one written.
TEST_F(Listini, APriceWithASignOrBeyondItsBoxIsRefusedAndNothingWritten) {
    const std::string messaggio = "Importo: il valore deve essere un numero fra 0,00 e 9.999.999,99!";
    for (const char* importo : {"-86", "-0,01", "99999999999"}) {
        SCOPED_TRACE(importo);
        ArchListini& f = Apri();
        f.Text1(0).type("est\r");
        f.Text1(1).type("estate\r");
        ui.expectMsgBox(messaggio, f.Caption(), forms::vbOK, forms::vbExclamation);
        Salva(f, "10", importo, "", "", "");
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(f.ActiveControl(), &f.Text1(3));
        EXPECT_EQ(data.count("Tariffari.mdb", "Tariffari"), 0);
        EXPECT_EQ(data.count("Tariffari.mdb", "NomiTariffari"), 0);
        f.Unload();
    }
    Testata(1, "EST", "ESTATE");
    Voce("EST", 10, Euro(10000));
    ArchListini& f = Apri("EST");
    Salva(f, "20", "-5", "10", "10", "0");
    EXPECT_EQ(Importo("EST", 20), Euro(11000));
    ui.expectMsgBox(messaggio, f.Caption(), forms::vbOK, forms::vbExclamation);
    Salva(f, "30", "5", "10", "-200", "0");
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Importo("EST", 30), Currency::FromRaw(-1)) << "not written";
}

// Every numeric box of the item stores the number it shows: "Var %" takes
// whole percentages (as the stored lists hold them), an amount two decimals,
// a code a whole number. Anything else is refused naming the box and what it
// takes, at Enter and at the save, before the card is cleaned; nothing is
// written and the box keeps what was typed. The price is counted from the
// percentage stored.
TEST_F(Listini, ANumberAnItemsColumnCannotHoldIsRefusedNamingTheBox) {
    const std::string interi = "accetta solo numeri interi da -32768 a 32767!";
    const struct Caso {
        int casella;
        const char* testo;
        std::string messaggio;  // "": accepted
        long long prezzo;       // item 20's stored price in cents when accepted
        int percentuale;        // its stored percentage
    } casi[] = {
        {5, "2,5", "Il Campo 'Var %' " + interi, 0, 0},
        {5, "0,5", "Il Campo 'Var %' " + interi, 0, 0},
        {5, "-2,5", "Il Campo 'Var %' " + interi, 0, 0},
        {5, "12,5", "Il Campo 'Var %' " + interi, 0, 0},
        {5, "abc", "Il Campo 'Var %' non contiene un numero valido!", 0, 0},
        {5, "99999", "Il Campo 'Var %' " + interi, 0, 0},
        {5, "3", "", 10300, 3},
        {5, "-2", "", 9800, -2},
        {5, "2,0", "", 10200, 2},
        {6, "1,005", "Il Campo 'Var. Qnt.' accetta al massimo due decimali!", 0, 0},
        {6, "abc", "Il Campo 'Var. Qnt.' non contiene un numero valido!", 0, 0},
        {6, "2,5", "", 10250, 0},
        {4, "10,5", "Il Campo 'Voce Princ.' accetta solo numeri interi da 0 a 9999!", 0, 0},
        {3, "42,125", "Il Campo 'Importo' accetta al massimo due decimali!", 0, 0},
        {3, "4x2", "Il Campo 'Importo' non contiene un numero valido!", 0, 0},
    };
    Testata(1, "EST", "ESTATE");
    Voce("EST", 10, Euro(10000));
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.casella) + " " + c.testo);
        ArchListini& f = Apri("EST");
        f.Text1(2).type("20\r");
        const std::string campi[] = {"42", "10", "0", "0"};
        for (int i = 0; i < 4; ++i) f.Text1(3 + i).SetText(campi[i]);
        f.Text1(c.casella).SetText(c.testo);
        if (!c.messaggio.empty()) {
            // Enter in the box, then the save.
            for (int volta = 0; volta < 2; ++volta) {
                ui.expectMsgBox(c.messaggio, f.Caption(), forms::vbOK, forms::vbExclamation);
                if (volta == 0)
                    f.Text1(c.casella).pressEnter();
                else
                    f.Tasto(0).click();
                ui.verifyAllExpectationsMet();
                EXPECT_EQ(f.ActiveControl(), &f.Text1(c.casella));
                EXPECT_EQ(f.Text1(c.casella).Text(), c.testo);
            }
            EXPECT_EQ(Importo("EST", 20), Currency::FromRaw(-1)) << "not written";
        } else {
            f.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(Importo("EST", 20), Euro(c.prezzo));
            const auto riga = data.rows("Tariffari.mdb", "Tariffari", "CodiceVoce = ?", {20});
            ASSERT_EQ(riga.size(), 1u);
            EXPECT_EQ(riga[0].at("VariazionePercentuale").AsLong(), c.percentuale);
            db::OpenDatabase("Tariffari.mdb").Execute("DELETE FROM Tariffari WHERE CodiceVoce = ?", {20});
        }
        f.Unload();
    }
    EXPECT_EQ(Importo("EST", 10), Euro(10000));
}

// A raise by a percentage is counted in decimal on the amount as stored and
// rounded to the cent half away from zero: 10,00 raised by 0,35 % is 10,04
// (10,035), never 10,03 as a binary fraction of the percentage would give.
TEST_F(Listini, ARaiseByAPercentageIsCountedInDecimalToTheCent) {
    const struct {
        long long importo;  // cents
        const char* percento;
        long long atteso;
    } casi[] = {{1000, "0,35", 1004}, {3333, "10", 3666}, {10000, "2,5", 10250}, {101, "-50", 51},
                {1, "50", 2},         {4999, "0,01", 4999}, {100000, "0,005", 100005}, {1005, "-0,5", 1000}};
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.percento);
        const std::string sigla = "L" + std::to_string(++n);
        Testata(1, sigla, "ESTATE");
        Voce(sigla, 10, Euro(c.importo));
        ArchListini& f = Apri(sigla);
        f.Text1(7).type(std::string(c.percento) + "\r");
        EXPECT_EQ(Importo(sigla, 10), Euro(c.atteso));
        f.Unload();
    }
}

// A raise that would give any item a price its own box refuses (below 0,00,
// above 9.999.999,99, a third decimal) raises nothing and says which item.
TEST_F(Listini, ARaiseThatWouldGiveAPriceTheItemRefusesRaisesNothing) {
    const struct {
        int campo;  // 7 by percentage, 8 by amount
        const char* valore;
        const char* voce;  // the item named, or "" when the raise is taken
    } casi[] = {{7, "-150", "10"}, {8, "-20", "10"}, {8, "-10,005", "10"}, {8, "99999999", "10"},
                {7, "50", "20"},   {8, "5", ""},     {7, "-100", ""}};
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.campo == 7 ? "% " : "+ ") + c.valore);
        const std::string sigla = "R" + std::to_string(++n);
        Testata(1, sigla, "ESTATE");
        Voce(sigla, 10, Euro(1000));
        Voce(sigla, 20, Euro(900000000));
        ArchListini& f = Apri(sigla);
        if (*c.voce)
            ui.expectMsgBox(forms::StartsWith(std::string("Aumento non eseguito: la voce ") + c.voce + " "),
                            f.Caption(), forms::vbOK, forms::vbExclamation);
        f.Text1(c.campo).type(std::string(c.valore) + "\r");
        ui.verifyAllExpectationsMet();
        if (*c.voce) {
            EXPECT_EQ(Importo(sigla, 10), Euro(1000));
            EXPECT_EQ(Importo(sigla, 20), Euro(900000000));
        } else {
            EXPECT_NE(Importo(sigla, 10), Euro(1000)) << "the raise is taken";
        }
        f.Unload();
    }
}

// A raise is counted in full, however far it goes: one that would take a
// price beyond what an amount holds is refused naming the item and its
// true price, never wrapped round into a price the box would take.
TEST_F(Listini, ARaiseBeyondWhatAnAmountHoldsIsRefusedInFull) {
    const struct {
        int campo;  // 7 by percentage, 8 by amount
        long long centesimi;
        const char* prezzo;  // the item's price in the refusal
    } casi[] = {{7, 900000000, "83010348331701930000"},
                {7, 100000, "9223372036855770"},
                {8, 900000000, "922337212685477"}};
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.prezzo);
        const std::string sigla = "G" + std::to_string(++n);
        Testata(1, sigla, "ESTATE");
        Voce(sigla, 20, Euro(c.centesimi));
        ArchListini& f = Apri(sigla);
        ui.expectMsgBox(std::string("Aumento non eseguito: la voce 20 avrebbe un importo di ") + c.prezzo +
                            ", mentre l'importo deve essere un numero fra 0,00 e 9.999.999,99 con due decimali.",
                        f.Caption(), forms::vbOK, forms::vbExclamation);
        // Pasted, as the box takes fewer characters typed.
        f.Text1(c.campo).focus();
        f.Text1(c.campo).SetText("922.337.203.685.477");
        f.Text1(c.campo).pressEnter();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Importo(sigla, 20), Euro(c.centesimi));
        EXPECT_EQ(f.Text1(c.campo).Text(), "922.337.203.685.477");
        f.Unload();
    }
}

// The raise boxes read only what is a number as typed: anything else is
// refused naming the box, before anything is cleaned; no item moves and the
// box keeps the text and the cursor.
TEST_F(Listini, ARaiseBoxRefusesWhatIsNoNumberNamingTheBox) {
    const struct {
        int campo;
        const char* testo;
        const char* motivo;
    } casi[] = {{7, "1O", "non contiene un numero valido"},       {7, "1e2", "non contiene un numero valido"},
                {7, "abc", "non contiene un numero valido"},      {8, "0,00001", "accetta al massimo quattro decimali"},
                {8, "1O", "non contiene un numero valido"},       {8, "1e2", "non contiene un numero valido"},
                {8, "abc", "non contiene un numero valido"},      {8, "2 1", "non contiene un numero valido"}};
    Testata(1, "EST", "ESTATE");
    Voce("EST", 10, Euro(1000));
    for (const auto& c : casi) {
        const std::string nome = c.campo == 7 ? "Var. % Totale" : "Var. Valore Totale";
        SCOPED_TRACE(nome + " " + c.testo);
        ArchListini& f = Apri("EST");
        ui.expectMsgBox("Il Campo '" + nome + "' " + c.motivo + "!", f.Caption(), forms::vbOK, forms::vbExclamation);
        f.Text1(c.campo).type(std::string(c.testo) + "\r");
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Importo("EST", 10), Euro(1000));
        EXPECT_EQ(f.Text1(c.campo).Text(), c.testo);
        EXPECT_EQ(f.ActiveControl(), &f.Text1(c.campo));
        f.Unload();
    }
}

// An item code that is no whole number names no item: refused naming the
// box at Enter, at the save and at the deletion, so that no other item is
// loaded, stored or deleted in its place.
TEST_F(Listini, AnItemCodeThatIsNoWholeNumberNamesNoItem) {
    const std::string interi = "accetta solo numeri interi da 0 a 9999!";
    const std::pair<const char*, std::string> casi[] = {
        {"2O", "non contiene un numero valido!"}, {"20,5", interi}, {"2 1", "non contiene un numero valido!"}};
    Testata(1, "EST", "ESTATE");
    Voce("EST", 2, Euro(3000));
    Voce("EST", 20, Euro(2000));
    Voce("EST", 21, Euro(2100));
    const auto righe = [&] { return data.rows("Tariffari.mdb", "Tariffari"); };
    const auto prima = righe();
    for (const auto& [testo, motivo] : casi) {
        SCOPED_TRACE(testo);
        ArchListini& f = Apri("EST");
        const std::string messaggio = std::string("Il Campo 'Codice Voce' ") + motivo;
        f.Text1(2).type(testo);
        ui.expectMsgBox(messaggio, f.Caption(), forms::vbOK, forms::vbExclamation);
        f.Text1(2).pressEnter();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(f.Text1(3).Text(), "") << "no item loaded";
        EXPECT_EQ(f.Text1(2).Text(), testo);
        f.Text1(3).SetText("99");
        ui.expectMsgBox(messaggio, f.Caption(), forms::vbOK, forms::vbExclamation);
        f.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(f.ActiveControl(), &f.Text1(2));
        ui.expectMsgBox(messaggio, f.Caption(), forms::vbOK, forms::vbExclamation);
        f.Tasto(1).click();  // refused before "Sei sicuro?"
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(righe(), prima);
        EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
        f.Unload();
    }
}

// The main item of an item is none, or an item of the same list that does
// not lead back to the item: a code below 0, the item itself, an item its
// own chain of main items comes back from, or a code the list does not hold
// is refused naming the box, at Enter and at the save, and nothing of the
// card is written. A main item of the list, even one that depends on
// another, prices the item from its own price.
TEST_F(Listini, AMainItemOutsideTheListOrLeadingBackToTheItemIsRefused) {
    const std::string circolare =
        "Il Campo 'Voce Princ.' non può indicare la voce stessa, né una voce che dipende da essa!";
    const struct Caso {
        const char* voce;
        const char* principale;
        std::string messaggio;  // "": accepted
        long long prezzo;       // the item's stored price in cents when accepted
    } casi[] = {
        {"20", "-5", "Il Campo 'Voce Princ.' accetta solo numeri interi da 0 a 9999!", 0},
        {"20", "20", circolare, 0},
        {"20", "30", circolare, 0},  // 30 depends on 20
        {"20", "40", circolare, 0},  // 40 on 30, which depends on 20
        {"20", "99", "Il Campo 'Voce Princ.' indica una voce che non è nel listino!", 0},
        {"20", "5", "Il Campo 'Voce Princ.' indica una voce che non è nel listino!", 0},  // another list's
        {"20", "10", "", 11000},
        {"20", "1.0", "Il Campo 'Voce Princ.' non contiene un numero valido: il punto separa solo le migliaia, i "
                      "decimali vanno dopo la virgola!", 0},
        {"50", "30", "", 4500},  // a main item that depends on another
        {"20", "0", "", 4000},   // stands alone: its own price
        {"20", "", "", 4000},
    };
    Testata(1, "EST", "ESTATE");
    Voce("EST", 10, Euro(10000));
    Voce("EST", 20, Euro(4000), 0, 0, Euro(1000));
    Voce("EST", 30, Euro(3500), 20, 0, Euro(1000));
    Voce("EST", 40, Euro(3600), 30, 0, Euro(100));
    Voce("INV", 5, Euro(500));
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.voce) + " <- " + c.principale);
        const auto prima = data.rows("Tariffari.mdb", "Tariffari");
        ArchListini& f = Apri("EST");
        f.Text1(2).type(std::string(c.voce) + "\r");
        f.Text1(3).SetText("40");
        f.Text1(4).SetText(c.principale);
        f.Text1(5).SetText("0");
        f.Text1(6).SetText("10");
        if (!c.messaggio.empty()) {
            for (int volta = 0; volta < 2; ++volta) {
                ui.expectMsgBox(c.messaggio, f.Caption(), forms::vbOK, forms::vbExclamation);
                if (volta == 0)
                    f.Text1(4).pressEnter();
                else
                    f.Tasto(0).click();
                ui.verifyAllExpectationsMet();
                EXPECT_EQ(f.ActiveControl(), &f.Text1(4));
            }
            EXPECT_EQ(data.rows("Tariffari.mdb", "Tariffari"), prima) << "nothing written";
        } else {
            f.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            const auto riga = data.rows("Tariffari.mdb", "Tariffari", "Sigla = ? and CodiceVoce = ?",
                                        {"EST", std::stoi(c.voce)});
            ASSERT_EQ(riga.size(), 1u);
            EXPECT_EQ(riga[0].at("Importo").AsCurrency(), Euro(c.prezzo));
            const std::string principale = c.principale;
            EXPECT_EQ(riga[0].at("VocePrincipale").AsLong(), principale.empty() ? 0 : std::stoi(principale));
        }
        f.Unload();
    }
    // Saved twice, a dependent item's price is counted once from its main item.
    ArchListini& f = Apri("EST");
    for (int volta = 0; volta < 2; ++volta) Salva(f, "20", "40", "10", "0", "10");
    EXPECT_EQ(Importo("EST", 20), Euro(11000));
}

// Saving a main item prices its dependants from the card's amount: a price
// their own box would refuse refuses the save, naming the item, and nothing
// of the card is written (heading, offer link, dependants, item).
TEST_F(Listini, SavingAMainItemThatWouldGiveADependantARefusedPriceWritesNothing) {
    const struct {
        const char* importo;  // typed for main item 10, stored at 100,00
        int p;                // item 20's variation
        long long a;          // in cents
        const char* rifiutato;  // item 20's price in the refusal; nullptr: saved
        long long dipendente;   // item 20's price once saved, in cents
    } casi[] = {{"50", 0, -6000, "-10", 0},   {"9000000", 50, 0, "13500000", 0},
                {"60", 0, -6000, nullptr, 0}, {"6666666,66", 50, 0, nullptr, 999999999},
                {"0", -100, 0, nullptr, 0},   {"50", -60, 0, nullptr, 2000},
                // A variation beyond what an amount holds is counted in full, never wrapped round.
                {"9000000", 0, 92233720368547700, "922337212685477", 0}};
    Offerta("PRIMA", "PRENOTA PRIMA");
    for (const auto& c : casi) {
        SCOPED_TRACE(c.importo);
        for (auto [file, tabella] : {std::pair{"Tariffari.mdb", "NomiTariffari"}, {"Tariffari.mdb", "Tariffari"},
                                     {"RifOfferteS.mdb", "RifOfferteS"}})
            db::OpenDatabase(file).Execute(std::string("DELETE FROM ") + tabella);
        Testata(1, "EST", "ESTATE");
        Voce("EST", 10, Euro(10000));
        Voce("EST", 20, Euro(4000), 10, c.p, Euro(c.a));
        Voce("EST", 30, Euro(500));
        ArchListini& f = Apri("EST");
        f.Text1(1).focus();
        f.Text1(1).SetText("ESTIVO");
        f.Combo2->select(1);
        if (c.rifiutato)
            ui.expectMsgBox(std::string("Registrazione non eseguita: la voce 20 avrebbe un importo di ") + c.rifiutato +
                                ", mentre l'importo deve essere un numero fra 0,00 e 9.999.999,99 con due decimali.",
                            f.Caption(), forms::vbOK, forms::vbExclamation);
        Salva(f, "10", c.importo, "0", "0", "0");
        ui.verifyAllExpectationsMet();
        if (c.rifiutato) {
            EXPECT_EQ(Importo("EST", 10), Euro(10000));
            EXPECT_EQ(Importo("EST", 20), Euro(4000));
            EXPECT_EQ(data.count("Tariffari.mdb", "NomiTariffari", "Descrizione = 'ESTATE'"), 1);
            EXPECT_EQ(data.count("RifOfferteS.mdb", "RifOfferteS"), 0);
            EXPECT_EQ(f.Text1(2).Text(), "10") << "the card stays";
            EXPECT_EQ(f.ActiveControl(), &f.Text1(3));
        } else {
            EXPECT_EQ(Importo("EST", 20), Euro(c.dipendente));
            EXPECT_EQ(data.count("Tariffari.mdb", "NomiTariffari", "Descrizione = 'ESTIVO'"), 1);
            EXPECT_EQ(data.count("RifOfferteS.mdb", "RifOfferteS"), 1);
        }
        EXPECT_EQ(Importo("EST", 30), Euro(500));
        f.Unload();
    }
}

// A raise, an item's save with its dependants and a copy into a list are
// each one change: a write refused halfway (an injected failure, or a table
// that refuses every change as a full disk or a lock would) leaves every
// row of the list, its heading and its offer link as they were, and the box
// says what happened. The same action tried again is made once, whole.
TEST_F(Listini, AChangeOfAListRefusedHalfwayLeavesEveryRowAsItWas) {
    const auto tutto = [&] {
        std::vector<std::string> righe;
        for (auto [file, tabella] : {std::pair{"Tariffari.mdb", "NomiTariffari"}, {"Tariffari.mdb", "Tariffari"},
                                     {"RifOfferteS.mdb", "RifOfferteS"}})
            for (const auto& riga : data.rows(file, tabella)) {
                std::string testo = tabella;
                for (const auto& [campo, valore] : riga) testo += "|" + campo + "=" + valore.AsString();
                righe.push_back(testo);
            }
        std::sort(righe.begin(), righe.end());
        return righe;
    };
    using Azione = std::function<void(ArchListini&)>;
    const Azione aumenta = [](ArchListini& f) { f.Text1(7).type("10\r"); };
    const Azione registra = [this](ArchListini& f) {
        f.Text1(1).focus();
        f.Text1(1).SetText("ESTIVO");
        f.Combo2->select(1);
        Salva(f, "10", "200", "0", "0", "0");
    };
    const Azione copia = [](ArchListini& f) {
        f.Combo1->select(0);  // BB
        f.Tasto(4).click();
    };
    const std::string aumento = "Aumento non riuscito", registrazione = "Registrazione non riuscita",
                      copiatura = "Copia non riuscita";
    // The failures of a step first; then the item table refuses every
    // change for good (the heading and the offer link are still written
    // before it: the raise's first item, the save's dependants, the copy's
    // first item are refused).
    const struct Caso {
        const char* nome;
        const char* passo;  // the step that fails; "": the item table refuses
        Azione azione;
        const std::string& messaggio;
    } casi[] = {
        {"raise, the second item's write", "aumenta-listino-voce", aumenta, aumento},
        {"save, after the heading", "registra-listino-offerta", registra, registrazione},
        {"save, after the offer link", "registra-listino-dipendenti", registra, registrazione},
        {"save, after the dependants", "registra-listino-voce", registra, registrazione},
        {"save, after the item", "registra-listino-fine", registra, registrazione},
        {"copy, after the first item", "copia-listino-voce", copia, copiatura},
        {"raise, the items refused", "", aumenta, aumento},
        {"save, the dependants refused", "", registra, registrazione},
        {"copy, the items refused", "", copia, copiatura},
    };
    bool rifiuta = false;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (auto [file, tabella] : {std::pair{"Tariffari.mdb", "NomiTariffari"}, {"Tariffari.mdb", "Tariffari"},
                                     {"RifOfferteS.mdb", "RifOfferteS"}, {"OfferteSpeciali.mdb", "OfferteSpeciali"}})
            db::OpenDatabase(file).Execute(std::string("DELETE FROM ") + tabella);
        Testata(1, "BB", "B&B");
        Voce("BB", 10, Euro(5000));
        Voce("BB", 40, Euro(7000));
        Testata(1, "EST", "ESTATE");
        Voce("EST", 10, Euro(10000));
        Voce("EST", 20, Euro(20000), 10, 0, Euro(10000));
        Voce("EST", 30, Euro(30000));
        Offerta("PRIMA", "PRENOTA PRIMA");
        const auto prima = tutto();
        ArchListini& f = Apri("EST");
        if (*c.passo) {
            core::FallisciAlPasso(c.passo);
        } else if (!rifiuta) {
            RifiutaOperazione("Tariffari.mdb", "Tariffari", "UPDATE");
            rifiuta = true;
        }
        ui.expectMsgBox(forms::StartsWith(c.messaggio + ", il listino non è stato modificato.\r\n"),
                        f.Caption(), forms::vbOK, forms::vbCritical);
        c.azione(f);
        ui.verifyAllExpectationsMet();
        core::FallisciAlPasso("");
        EXPECT_EQ(tutto(), prima);
        EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
        EXPECT_FALSE(core::BloccoPrenotazioniPreso());
        f.Unload();
        if (!*c.passo) continue;  // the table refuses for good
        // Tried again, the change is made once.
        ArchListini& g = Apri("EST");
        c.azione(g);
        ui.verifyAllExpectationsMet();
        if (c.messaggio == aumento) {
            EXPECT_EQ(Importo("EST", 10), Euro(11000));
            EXPECT_EQ(Importo("EST", 20), Euro(22000));
            EXPECT_EQ(Importo("EST", 30), Euro(33000));
        } else if (c.messaggio == registrazione) {
            EXPECT_EQ(Importo("EST", 10), Euro(20000));
            EXPECT_EQ(Importo("EST", 20), Euro(30000));
            EXPECT_EQ(data.count("Tariffari.mdb", "NomiTariffari", "Sigla = 'EST' and Descrizione = 'ESTIVO'"), 1);
            EXPECT_EQ(data.count("RifOfferteS.mdb", "RifOfferteS", "SiglaListino = 'EST' and Sigla = 'PRIMA'"), 1);
        } else {
            EXPECT_EQ(Importo("EST", 10), Euro(5000));
            EXPECT_EQ(Importo("EST", 40), Euro(7000));
            EXPECT_EQ(Importo("EST", 30), Euro(30000));
        }
        g.Unload();
    }
}

// Deleting a whole list takes its heading, its items and its offer link as
// one change: a failure at any step leaves every row as it was, logs
// nothing and says so.
TEST_F(Listini, AWholeListDeletedFailingHalfwayLeavesEveryRowAsItWas) {
    Testata(1, "EST", "ESTATE");
    Voce("EST", 10, Euro(10000));
    Voce("EST", 20, Euro(11000), 10, 10);
    data.add("RifOfferteS.mdb", "RifOfferteS",
             {{"NumeroHotel", 1}, {"Tipo", 2}, {"CodiceDitta", 0}, {"SiglaListino", "EST"}, {"Sigla", "PRIMA"}});
    data.writeText("opg1.txt", {"luca"});
    for (const char* passo : {"cancella-listino-voci", "cancella-listino-offerta", "cancella-listino-fine", ""}) {
        SCOPED_TRACE(passo);
        ArchListini& f = Apri("EST");
        core::FallisciAlPasso(passo);
        ui.expectMsgBox("Sei sicuro?", "Cancella Tariffari", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        if (*passo)
            ui.expectMsgBox(forms::StartsWith("Cancellazione non riuscita, il listino non è stato modificato."),
                            "Cancella Tariffari", forms::vbOK, forms::vbCritical);
        f.Tasto(1).click();
        ui.verifyAllExpectationsMet();
        core::FallisciAlPasso("");
        const int resta = *passo ? 1 : 0;
        EXPECT_EQ(data.count("Tariffari.mdb", "NomiTariffari"), resta);
        EXPECT_EQ(data.count("Tariffari.mdb", "Tariffari"), 2 * resta);
        EXPECT_EQ(data.count("RifOfferteS.mdb", "RifOfferteS"), resta);
        EXPECT_EQ(data.count("Storico.mdb", "Storico", "Operazione = 'Cancellato Tariffario : EST'"), 1 - resta);
        EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
        EXPECT_FALSE(core::BloccoPrenotazioniPreso());
        f.Unload();
    }
}

TEST_F(Listini, SavingAMainItemRecomputesOnlyItsDirectDependants) {
    Testata(1, "EST", "ESTATE");
    Voce("EST", 5, Euro(11000), 10, 10);          // lower code than its main item
    Voce("EST", 10, Euro(10000));
    Voce("EST", 30, Euro(10500), 10, 0, Euro(500));
    Voce("EST", 40, Euro(999), 30, 10);           // depends on a dependant
    Voce("EST", 50, Euro(777), 10, 0, Currency{});  // no variation
    Voce("INV", 5, Euro(11000), 10, 10);          // another list
    ArchListini& f = Apri("EST");
    Salva(f, "10", "200", "0", "0", "0");
    EXPECT_EQ(Importo("EST", 10), Euro(20000));
    EXPECT_EQ(Importo("EST", 5), Euro(22000));
    EXPECT_EQ(Importo("EST", 30), Euro(20500));
    EXPECT_EQ(Importo("EST", 40), Euro(999));
    EXPECT_EQ(Importo("EST", 50), Euro(777));
    EXPECT_EQ(Importo("INV", 5), Euro(11000));
}

TEST_F(Listini, RaisesChangeEveryItemOfTheList) {
    Testata(1, "EST", "ESTATE");
    Voce("EST", 1, Euro(3333));
    Voce("EST", 2, Euro(10000));
    Voce("INV", 1, Euro(10000));
    ArchListini& f = Apri("EST");
    f.Text1(7).type("10\r");
    EXPECT_EQ(Importo("EST", 1), Euro(3666));
    EXPECT_EQ(Importo("EST", 2), Euro(11000));
    EXPECT_EQ(f.Text1(7).Text(), "");
    EXPECT_EQ(f.ActiveControl(), &f.Text1(7));
    f.Text1(7).type("10\r");
    EXPECT_EQ(Importo("EST", 2), Euro(12100));

    f.Text1(8).type("-2,5\r");
    EXPECT_EQ(Importo("EST", 2), Euro(11850));
    // Not a number: refused naming the box, and nothing changes.
    ui.expectMsgBox("Il Campo 'Var. Valore Totale' non contiene un numero valido!", f.Caption(), forms::vbOK,
                    forms::vbExclamation);
    f.Text1(8).type("-\r");
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Importo("EST", 2), Euro(11850));
    EXPECT_EQ(Importo("INV", 1), Euro(10000));
    EXPECT_EQ(f.ActiveControl(), &f.Text1(8));
}

TEST_F(Listini, DeleteItemOrWholeListAfterConfirmation) {
    files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
    Testata(1, "EST", "ESTATE");
    Voce("EST", 10, Euro(10000));
    Voce("EST", 20, Euro(11000), 10, 10);
    data.add("RifOfferteS.mdb", "RifOfferteS",
             {{"NumeroHotel", 1}, {"Tipo", 2}, {"CodiceDitta", 0}, {"SiglaListino", "EST"}, {"Sigla", "PRIMA"}});
    ArchListini& f = Apri("EST");
    // The workstation's own operator, identified for the deletion.
    data.writeText("opg1.txt", {"luca"});
    f.Text1(2).type("20\r");
    ui.expectMsgBox("Sei sicuro?", "Cancella Tariffari", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    f.Tasto(1).click();
    EXPECT_EQ(data.count("Tariffari.mdb", "Tariffari"), 2);

    ui.expectMsgBox("Sei sicuro?", "Cancella Tariffari", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    f.Tasto(1).click();
    EXPECT_EQ(data.count("Tariffari.mdb", "Tariffari"), 1);
    EXPECT_EQ(data.count("Storico.mdb", "Storico",
                         "TipoOp = 'AB' and Operatore = 'LUCA' and DataOp = '20240520' and OraOp = '0930' and "
                         "Operazione = 'Cancellato Voce di Tariffario : 20 in EST'"),
              1);
    EXPECT_EQ(f.List1->ListCount(), 1);

    f.Text1(2).SetText("");
    ui.expectMsgBox("Sei sicuro?", "Cancella Tariffari", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    f.Tasto(1).click();
    EXPECT_EQ(data.count("Tariffari.mdb", "Tariffari"), 0);
    EXPECT_EQ(data.count("Tariffari.mdb", "NomiTariffari"), 0);
    EXPECT_EQ(data.count("Storico.mdb", "Storico", "Operazione = 'Cancellato Tariffario : EST'"), 1);
    EXPECT_EQ(data.count("RifOfferteS.mdb", "RifOfferteS"), 0);  // the list's offer goes with it
    EXPECT_EQ(f.Text1(0).Text(), "");
    EXPECT_EQ(f.List2->ListCount(), 0);
    files::SetFixedNow(std::nullopt);
}

// A list deleted and typed again under its code starts without an offer:
// the deleted list's offer is not the new one's, whether the code is
// confirmed with Enter or the field is left. Other lists' and hotels' offers
// and the companies' stay.
TEST_F(Listini, ANewListUnderADeletedListsCodeHasNoOffer) {
    const std::pair<const char*, std::function<void(ArchListini&)>> modi[] = {
        {"Enter", [](ArchListini& f) { f.Text1(0).type("EST\r"); }},
        {"leaving the field",
         [](ArchListini& f) {
             f.Text1(0).SetFocus();
             f.Text1(0).SetText("EST");
             f.Text1(1).SetFocus();
         }},
    };
    for (const auto& [modo, codice] : modi) {
        SCOPED_TRACE(modo);
        for (auto [file, tabella] : {std::pair{"Tariffari.mdb", "NomiTariffari"}, {"Tariffari.mdb", "Tariffari"},
                                     {"OfferteSpeciali.mdb", "OfferteSpeciali"}, {"RifOfferteS.mdb", "RifOfferteS"}})
            db::OpenDatabase(file).Execute(std::string("DELETE FROM ") + tabella);
        Testata(1, "EST", "ESTATE");
        Voce("EST", 10, Euro(10000));
        Offerta("PRIMA", "PRENOTA PRIMA");
        const auto link = [&](int hotel, int tipo, int ditta, const char* listino) {
            data.add("RifOfferteS.mdb", "RifOfferteS",
                     {{"NumeroHotel", hotel}, {"Tipo", tipo}, {"CodiceDitta", ditta}, {"SiglaListino", listino},
                      {"Sigla", "PRIMA"}});
        };
        link(1, 2, 0, "EST");
        link(2, 2, 0, "EST");
        link(1, 2, 0, "INV");
        link(1, 1, 7, " ");
        ArchListini& f = Apri("EST");
        ASSERT_EQ(f.Combo2->Text(), "PRIMA  PRENOTA PRIMA");
        ui.expectMsgBox("Sei sicuro?", "Cancella Tariffari", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        f.Tasto(1).click();
        ASSERT_EQ(data.count("Tariffari.mdb", "NomiTariffari"), 0);
        EXPECT_EQ(f.Combo2->Text(), "<nessuna>");

        codice(f);
        f.Text1(1).type("estate nuova\r");
        Salva(f, "10", "90", "", "", "");
        EXPECT_EQ(Importo("EST", 10), Euro(9000));
        EXPECT_EQ(data.count("RifOfferteS.mdb", "RifOfferteS", "NumeroHotel = 1 and Tipo = 2 and SiglaListino = 'EST'"),
                  0);
        EXPECT_EQ(data.count("RifOfferteS.mdb", "RifOfferteS"), 3);
        ui.verifyAllExpectationsMet();
        f.Unload();
    }
}

// A list that a calendar day, a card or a stored booking names stays: its
// deletion is refused naming who uses it. A list of another hotel's calendar,
// or named by nobody, is deleted as before.
TEST_F(Listini, AListInUseIsRefusedNamingItsUsers) {
    struct Caso {
        const char* uso;
        std::function<void(TestDataFolder&)> semina;
        const char* nominato;  // in the refusal; nullptr: deleted
    };
    const std::vector<Caso> casi{
        {"a calendar day",
         [](TestDataFolder& d) {
             d.add("Calendari.mdb", "Calendari",
                   {{"NumeroHotel", 1}, {"Sigla", "STD"}, {"Data", "20270110"}, {"SiglaTariffario", "bassa "}});
             d.add("Calendari.mdb", "Calendari",
                   {{"NumeroHotel", 1}, {"Sigla", "STD"}, {"Data", "20270111"}, {"SiglaTariffario", "BASSA"}});
         },
         "- calendario STD"},
        {"a company card",
         [](TestDataFolder& d) {
             d.add("DitteAbituali.mdb", "DitteAbituali",
                   {{"NumeroHotel", 1}, {"Codice", 2}, {"RagioneSociale", "TECNOSISTEMI SPA"}, {"Tariffario", "BASSA"}});
         },
         "- ditta TECNOSISTEMI SPA"},
        {"an agency card",
         [](TestDataFolder& d) {
             d.add("AgenzieAbituali.mdb", "AgenzieAbituali",
                   {{"NumeroHotel", 1}, {"Codice", 3}, {"RagioneSociale", "SOLE E MARE"}, {"Tariffario", "BASSA"}});
         },
         "- agenzia SOLE E MARE"},
        {"a customer card",
         [](TestDataFolder& d) {
             d.add("ClientiAbituali.mdb", "ClientiAbituali",
                   {{"NumeroHotel", 1}, {"Codice", 4}, {"CognomeNome", "ROSSI MARIO"}, {"Tariffario", "BASSA"}});
         },
         "- cliente ROSSI MARIO"},
        {"a stored booking",
         [](TestDataFolder& d) {
             d.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                   {{"NumeroHotel", 1}, {"NumeroPrenotazione", 12}, {"NomeCliente", "BIANCHI"}, {"Listino", "BASSA"}});
         },
         "- prenotazione n. 12"},
        {"a stored booking's charge line",
         [](TestDataFolder& d) {
             d.add("Arrangiamento.mdb", "Arrangiamento",
                   {{"NumeroHotel", 1}, {"CodiceCliente", 13}, {"NumeroCamera", "*105"}, {"Tariffario", "BASSA"}});
         },
         "- prenotazione n. 13"},
        {"a stored quote",
         [](TestDataFolder& d) {
             for (const char* giorno : {"20270110", "20270111"})
                 d.add("Preventivi.mdb", "Preventivi",
                       {{"NumeroHotel", 1}, {"Progressivo", 7}, {"DataRiferimento", giorno}, {"TipoCamera", "DBL"},
                        {"Tariffario", "BASSA"}, {"Importo", "68,80"}});
         },
         "- preventivo n. 7"},
        {"an archived season's booking",
         [](TestDataFolder& d) {
             d.add("2025Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                   {{"NumeroHotel", 1}, {"NumeroPrenotazione", 12}, {"NomeCliente", "VERDI"}, {"Listino", "BASSA"}});
         },
         "- prenotazione n. 12 (stagione 2025)"},
        {"an archived season's charge line",
         [](TestDataFolder& d) {
             d.add("2025Arrangiamento.mdb", "Arrangiamento",
                   {{"NumeroHotel", 1}, {"CodiceCliente", 13}, {"NumeroCamera", "*105"}, {"Tariffario", "BASSA"}});
         },
         "- prenotazione n. 13 (stagione 2025)"},
        {"another hotel's booking in an archived season",
         [](TestDataFolder& d) {
             d.add("2025Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                   {{"NumeroHotel", 2}, {"NumeroPrenotazione", 12}, {"NomeCliente", "VERDI"}, {"Listino", "BASSA"}});
         },
         nullptr},
        {"another hotel's quote",
         [](TestDataFolder& d) {
             d.add("Preventivi.mdb", "Preventivi",
                   {{"NumeroHotel", 2}, {"Progressivo", 7}, {"DataRiferimento", "20270110"}, {"Tariffario", "BASSA"}});
         },
         nullptr},
        {"a quote on another list",
         [](TestDataFolder& d) {
             d.add("Preventivi.mdb", "Preventivi",
                   {{"NumeroHotel", 1}, {"Progressivo", 8}, {"DataRiferimento", "20270110"}, {"Tariffario", "ALTA"}});
         },
         nullptr},
        {"another hotel's calendar",
         [](TestDataFolder& d) {
             d.add("Calendari.mdb", "Calendari",
                   {{"NumeroHotel", 2}, {"Sigla", "STD"}, {"Data", "20270110"}, {"SiglaTariffario", "BASSA"}});
         },
         nullptr},
        {"the lines of a booking not saved yet",
         [](TestDataFolder& d) {
             d.add("Arrangiamento.mdb", "Arrangiamento",
                   {{"NumeroHotel", 1}, {"CodiceCliente", -1}, {"NumeroCamera", "*105"}, {"Tariffario", "BASSA"}});
         },
         nullptr},
        {"nobody", [](TestDataFolder&) {}, nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.uso);
        for (auto [file, tabella] : {std::pair{"Tariffari.mdb", "NomiTariffari"}, {"Tariffari.mdb", "Tariffari"},
                                     {"Calendari.mdb", "Calendari"}, {"DitteAbituali.mdb", "DitteAbituali"},
                                     {"AgenzieAbituali.mdb", "AgenzieAbituali"},
                                     {"ClientiAbituali.mdb", "ClientiAbituali"},
                                     {"Scheda_Prenotazione.mdb", "Scheda_Prenotazione"},
                                     {"Arrangiamento.mdb", "Arrangiamento"}, {"Preventivi.mdb", "Preventivi"},
                                     {"2025Scheda_Prenotazione.mdb", "Scheda_Prenotazione"},
                                     {"2025Arrangiamento.mdb", "Arrangiamento"}, {"Storico.mdb", "Storico"}})
            db::OpenDatabase(file).Execute(std::string("DELETE FROM ") + tabella);
        Testata(1, "BASSA", "BASSA STAGIONE");
        Voce("BASSA", 1, Euro(8600));
        c.semina(data);
        ArchListini& f = Apri("BASSA");
        ASSERT_EQ(f.Text1(0).Text(), "BASSA");
        ui.expectMsgBox("Sei sicuro?", "Cancella Tariffari", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        if (c.nominato)
            ui.expectMsgBox(std::string("Il listino BASSA è in uso e non può essere cancellato:\r\n") + c.nominato,
                            "Cancella Tariffari", forms::vbOK, forms::vbExclamation);
        f.Tasto(1).click();
        ui.verifyAllExpectationsMet();
        const long resta = c.nominato ? 1 : 0;
        EXPECT_EQ(data.count("Tariffari.mdb", "NomiTariffari"), resta);
        EXPECT_EQ(data.count("Tariffari.mdb", "Tariffari"), resta);
        EXPECT_EQ(data.count("Storico.mdb", "Storico", "Operazione = 'Cancellato Tariffario : BASSA'"), 1 - resta);
        f.Unload();
    }
}

// The log row follows the deletion: a deletion that fails leaves the list
// whole and no row claiming it went.
TEST_F(Listini, AFailedDeleteLogsNothing) {
    Testata(1, "EST", "ESTATE");
    Voce("EST", 20, Euro(11000));
    RifiutaCancellazioni("Tariffari.mdb", "NomiTariffari");
    RifiutaCancellazioni("Tariffari.mdb", "Tariffari");
    for (const char* voce : {"", "20\r"}) {
        ArchListini& f = Apri("EST");
        f.Text1(2).SetText("");
        if (*voce) f.Text1(2).type(voce);  // else the whole list
        ui.expectMsgBox("Sei sicuro?", "Cancella Tariffari", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        if (*voce) {
            EXPECT_THROW(f.Tasto(1).click(), db::Error) << "[" << voce << "]";
        } else {
            // The whole list is one change: its failure is said, and every row is put back.
            ui.expectMsgBox(forms::StartsWith("Cancellazione non riuscita, il listino non è stato modificato."),
                            "Cancella Tariffari", forms::vbOK, forms::vbCritical);
            f.Tasto(1).click();
        }
        ui.verifyAllExpectationsMet();
        f.Unload();
    }
    EXPECT_EQ(data.count("Tariffari.mdb", "Tariffari"), 1);
    EXPECT_EQ(data.count("Tariffari.mdb", "NomiTariffari"), 1);
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
}

TEST_F(Listini, CopyTakesEveryItemOfTheSourceList) {
    Testata(1, "BB", "B&B");
    Voce("BB", 10, Euro(5000));
    Voce("BB", 20, Euro(5500), 10, 10);
    Voce("NEW", 20, Euro(1));
    Voce("NEW", 30, Euro(3));
    ArchListini& f = Apri();
    f.Text1(0).type("new\r");
    f.Text1(1).type("nuovo\r");
    f.Tasto(4).click();
    EXPECT_EQ(data.count("Tariffari.mdb", "NomiTariffari", "Sigla = 'NEW' and Descrizione = 'NUOVO'"), 1);
    EXPECT_EQ(Importo("NEW", 10), Euro(5000));
    EXPECT_EQ(Importo("NEW", 20), Euro(5500));
    EXPECT_EQ(Importo("NEW", 30), Euro(3));
    EXPECT_EQ(data.count("Tariffari.mdb", "Tariffari", "Sigla = 'NEW' and VocePrincipale = 10"), 1);
    EXPECT_EQ(f.List1->ListCount(), 3);
    EXPECT_EQ(f.Combo1->ListCount(), 1);  // rebuilt only by a save
}

TEST_F(Listini, F9StartsTheCalculatorAndPrintNamesTheListing) {
    ArchListini& f = Apri();
    f.Text1(3).pressKey(forms::vbKeyF9);
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].name, "EuroC.exe");
    // A second press, from another field, brings the same calculator to the front.
    f.Text1(0).pressKey(forms::vbKeyF9);
    ASSERT_EQ(ui.started().size(), 2u);
    EXPECT_EQ(ui.started()[1].kind, process::RecordingLauncher::Kind::Activate);
    // Once it is closed, F9 starts it again.
    ui.launcher().runningTasks.clear();
    f.Text1(2).pressKey(forms::vbKeyF9);
    ASSERT_EQ(ui.started().size(), 3u);
    EXPECT_EQ(ui.started()[2].kind, process::RecordingLauncher::Kind::Program);
    EXPECT_EQ(ui.started()[2].name, "EuroC.exe");
    ui.expectDialog("Stampa");
    ui.expectMsgBox("Tariffari.stp - Inesistente!", "File Mancante", forms::vbOK, forms::vbCritical);
    f.Tasto(2).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(core::G().NomeStampa, "Tariffari");
}

}  // namespace
