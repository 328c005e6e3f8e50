/*
 * Checks the readers of the printer settings against tables and text files that the fixture's
 * tests write through `TestDataFolder`, from the choice of a printer row to its numbers, the page
 * length, the font and the euro factor. The `Stampanti` fixture resets the program's globals
 * around each of its tests, because the page length is looked up by the hotel number held there. A
 * test that has written nothing yet sees the defaults for missing files, so the moment at which a
 * row or file is added is part of what is checked.
 */
#include "printing/stampanti.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/globals.h"
#include "platform/db/db.h"
#include "testsupport/test_data_folder.h"

using namespace printing;

namespace {

// Sets an environment variable for one test and puts back what was there.
class VariabileAmbiente {
public:
    // The old value is copied before anything is set, since a later `setenv` may invalidate the
    // pointer that `getenv` gave. A null `valore` removes the variable for the scope.
    VariabileAmbiente(const char* nome, const char* valore) : nome_(nome) {
        if (const char* v = std::getenv(nome)) prima_ = v;
        if (valore) setenv(nome, valore, 1);
        else unsetenv(nome);
    }
    ~VariabileAmbiente() {
        if (prima_) setenv(nome_.c_str(), prima_->c_str(), 1);
        else unsetenv(nome_.c_str());
    }

private:
    std::string nome_;
    // Without a value the variable did not exist, which the destructor must tell apart from one
    // that was set to an empty text.
    std::optional<std::string> prima_;
};

class Stampanti : public ::testing::Test {
protected:
    void SetUp() override { core::ResetGlobals(); }
    void TearDown() override { core::ResetGlobals(); }

    // `tipo` is a `db::Value` so that a test can store the printer type as a number or as text.
    void stampante(long numero, long hotel, const char* nome, const char* linea, db::Value tipo) {
        data.add("Stampanti.mdb", "Stampanti",
                 {{"Numero", numero}, {"NumeroHotel", hotel}, {"Destinazione", nome}, {"Linea", linea},
                  {"TipoStampa", tipo}});
    }
    TestDataFolder data;
};

// Takes at most twelve values, as the index is not checked; the slots after the last one stay 0.
NumeriStampa Numeri(std::initializer_list<double> primi) {
    NumeriStampa n{};
    size_t k = 0;
    for (double v : primi) n[k++] = v;
    return n;
}

}  // namespace

// The listing drops "Riservata" for its `Numero` 0 and ignores the hotel; the menu drops "Aghi"
// for its hotel 2. "Laser", number 2, stays ahead of "Aghi", number 1, so the rows are not sorted
// by number.
TEST_F(Stampanti, ListsOfferTheirOwnRowsInStoredOrder) {
    stampante(2, 1, "Laser", "HP LaserJet", 1);
    stampante(0, 1, "Riservata", "LPT2", 2);
    stampante(1, 2, "Aghi", "LPT1", 3);
    EXPECT_EQ(ElencoStampanti(Lettore::Listato), (std::vector<std::string>{"Laser", "Aghi"}));
    EXPECT_EQ(ElencoStampanti(Lettore::Menu), (std::vector<std::string>{"Laser", "Riservata"}));
}

TEST_F(Stampanti, TheChosenRowIsTheFirstWithThatNameWhateverItsCase) {
    stampante(1, 1, "Aghi", "LPT1", "3");  // the type as digits in a text
    stampante(2, 1, "AGHI", "LPT2", 4);
    stampante(3, 1, "Ufficio", "COM1", "12 ufficio");
    stampante(4, 1, "D'Angelo", "LPT3", 1);
    // Both "Aghi" and "AGHI" match this name; the number 1 proves that the first stored row is
    // taken.
    const auto a = CercaStampante("aghi   ");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Numero, 1);
    EXPECT_EQ(a->Linea, "LPT1");
    EXPECT_EQ(a->TipoStampa, 3);
    EXPECT_EQ(CercaStampante("Ufficio")->TipoStampa, 12);
    EXPECT_FALSE(CercaStampante("Nessuna"));
    EXPECT_EQ(CercaStampante("D'Angelo")->Linea, "LPT3");  // the name is bound, so an apostrophe is harmless
}

TEST_F(Stampanti, WithoutTheFileNothingIsOfferedAndTheFileIsNotCreated) {
    EXPECT_TRUE(ElencoStampanti(Lettore::Listato).empty());
    EXPECT_TRUE(ElencoStampanti(Lettore::Menu).empty());
    EXPECT_FALSE(CercaStampante("Aghi"));
    const ImpostazioniStampa listato = LeggiImpostazioni(3, Lettore::Listato);
    EXPECT_FALSE(listato.Trovate);
    EXPECT_EQ(listato.Compresso, NumeriStampa{});
    EXPECT_EQ(listato.Grassetto, NumeriStampa{});
    const ImpostazioniStampa menu = LeggiImpostazioni(3, Lettore::Menu);
    EXPECT_EQ(menu.PaginaFisica(true), 66);
    EXPECT_EQ(menu.PaginaFisica(false), 66);
    EXPECT_EQ(menu.Margine(), 0);
    // Checked last, once the readers above have all had their chance to create the file.
    EXPECT_FALSE(db::FileExists("Stampanti.mdb"));
}

TEST_F(Stampanti, AnEnvironmentVariableNamedAsThePrinterHoldsTheTarget) {
    stampante(1, 1, "RIVIZIV_PROVA_LPT1", "LPT1", 1);
    // The row is read once, while `Bersaglio` looks at the environment on each call, so the same
    // row gives different targets below.
    const Stampante s = *CercaStampante("RIVIZIV_PROVA_LPT1");
    {
        VariabileAmbiente v("RIVIZIV_PROVA_LPT1", "\\\\server\\stampante");
        EXPECT_EQ(Bersaglio(s), "\\\\server\\stampante");
    }
    {
        VariabileAmbiente v("RIVIZIV_PROVA_LPT1", "");
        EXPECT_EQ(Bersaglio(s), "LPT1");
    }
    {
        VariabileAmbiente v("RIVIZIV_PROVA_LPT1", nullptr);
        EXPECT_EQ(Bersaglio(s), "LPT1");
    }
    // The environment entry becomes `RIVIZIV_PROVA_X==altro`. A plain prefix search for the name
    // `RIVIZIV_PROVA_X=` could match it and give "altro", so a name holding an equals sign must
    // fall back to `Linea`.
    VariabileAmbiente v("RIVIZIV_PROVA_X", "=altro");
    EXPECT_EQ(Bersaglio({1, 1, "RIVIZIV_PROVA_X=", "LPT2", 1}), "LPT2");  // not a variable name
}

TEST(LeggiNumeri, TwelveSlotsOfThreeCharacters) {
    struct Caso {
        const char* lista;
        bool interi;
        NumeriStampa attesi;
    };
    // As whole numbers, halves go to the even neighbour: 8.5 gives 8 and 9.5 gives 10. " 7   1x01"
    // splits into " 7 ", "  1" and "x01", the last reading 0. In the longest list the thirteenth
    // slot, 999, is dropped.
    const std::vector<Caso> casi{
        {"027015000000000001", true, Numeri({27, 15, 0, 0, 0, 1})},
        {"027015000000000", true, Numeri({27, 15})},  // short: the later numbers are 0
        {"8.5012000000000001010", false, Numeri({8.5, 12, 0, 0, 0, 1, 10})},
        {"8.5012", true, Numeri({8, 12})},
        {"9.5", true, Numeri({10})},
        {" 7   1x01", true, Numeri({7, 1})},  // blanks around, a slot not starting with a number
        {"", true, NumeriStampa{}},
        {"001002003004005006007008009010011012999", true, Numeri({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
    };
    for (const Caso& c : casi) EXPECT_EQ(LeggiNumeri(c.lista, c.interi), c.attesi) << c.lista;
}

TEST_F(Stampanti, SettingsComeFromTheRowOfThePrinterType) {
    // Slots six to eight of `Grassetto` are 002, 070 and 072: two margin lines, and physical pages
    // of 70 lines compressed and 72 normal.
    data.add("Stampanti.mdb", "SetStampa",
             {{"TipoStampa", 3}, {"Compresso", "8.5000000000000001010"}, {"Grassetto", "000000000000000002070072"}});
    // A null list reads as twelve zeros, and the row still counts as found.
    data.add("Stampanti.mdb", "SetStampa", {{"TipoStampa", 4}, {"Compresso", "015"}, {"Grassetto", nullptr}});
    const ImpostazioniStampa menu = LeggiImpostazioni(3, Lettore::Menu);
    EXPECT_TRUE(menu.Trovate);
    EXPECT_EQ(menu.Compresso[0], 8.5);
    EXPECT_EQ(menu.Compresso[6], 10);
    EXPECT_TRUE(menu.StampanteWindows());
    EXPECT_EQ(menu.Margine(), 2);
    EXPECT_EQ(menu.PaginaFisica(true), 70);
    EXPECT_EQ(menu.PaginaFisica(false), 72);
    EXPECT_EQ(LeggiImpostazioni(3, Lettore::Listato).Compresso[0], 8);

    const ImpostazioniStampa corta = LeggiImpostazioni(4, Lettore::Menu);
    EXPECT_TRUE(corta.Trovate);
    EXPECT_FALSE(corta.StampanteWindows());
    EXPECT_EQ(corta.Compresso, Numeri({15}));
    EXPECT_EQ(corta.PaginaFisica(false), 0);  // the row is there: no default page

    EXPECT_FALSE(LeggiImpostazioni(5, Lettore::Menu).Trovate);
    EXPECT_EQ(LeggiImpostazioni(5, Lettore::Menu).PaginaFisica(false), 66);
}

TEST_F(Stampanti, PageLengthIsTheCurrentHotelsOrTheReadersDefault) {
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 2}, {"LungPagComp", 80}, {"LungPagNoComp", 0}});
    // Only hotel 2 has a row, so the move to hotel 1 further down brings out each reader's
    // default.
    core::G().NumeroHotel = 2;
    EXPECT_EQ(LunghezzaPagina(true, Lettore::Listato), 80);
    EXPECT_EQ(LunghezzaPagina(false, Lettore::Menu), 0);  // 0 stored: no page breaks
    core::G().NumeroHotel = 1;
    EXPECT_EQ(LunghezzaPagina(true, Lettore::Listato), 0);
    EXPECT_EQ(LunghezzaPagina(true, Lettore::Menu), 60);
}

TEST_F(Stampanti, FontAndEuroFactorFromTheirFiles) {
    EXPECT_EQ(FontStampa(), "Courier New");
    EXPECT_EQ(FattoreEuro(), text::Currency{1});
    data.writeText("FontStp.txt", {"  Arial  ", "Ignorata"});
    data.writeText("euro.txt", {"1936,27"});
    EXPECT_EQ(FontStampa(), "Arial");
    // Raw amounts count ten-thousandths, so 1936,27 is 19362700.
    EXPECT_EQ(FattoreEuro(), text::Currency::FromRaw(19362700));
    data.writeText("FontStp.txt", {"   "});
    data.writeText("euro.txt", {"lire"});
    EXPECT_EQ(FontStampa(), "Courier New");
    EXPECT_EQ(FattoreEuro(), text::Currency{1});
    data.writeText("euro.txt", {"0,00051646"});  // four decimals kept
    EXPECT_EQ(FattoreEuro(), text::Currency::FromRaw(5));
}
