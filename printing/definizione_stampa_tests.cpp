/*
 * Checks the reading of a listing definition from the smallest piece up: splitting a line at its
 * commas, cutting out a leading number, and then a whole file. Only the last test needs a data
 * folder; the others work on bare strings.
 */
#include "printing/definizione_stampa.h"

#include <gtest/gtest.h>

#include "testsupport/test_data_folder.h"

using namespace printing;

TEST(DividiRiga, FieldsNeedATrailingCommaAndTheTenthIsTheRest) {
    // Six commas end fields 1 to 6, so the seventh is absent rather than empty, while the tenth is
    // the empty text after the last comma. Blanks around a name are kept.
    auto c = DividiRiga("1, Nome ,,,Nome,12,");
    EXPECT_EQ(c[1], " Nome ");
    EXPECT_EQ(c[5], "12");
    EXPECT_FALSE(c[6].has_value());
    EXPECT_EQ(c[9], "");
    auto senza = DividiRiga("1,Nome,,,Nome,12");  // width not followed by a comma
    EXPECT_FALSE(senza[5].has_value());
    EXPECT_EQ(senza[9], "12");
    // Nine commas fill fields 1 to 9; "10" and "11" are ended by later commas and vanish, and "12"
    // is the rest.
    auto dodici = DividiRiga("1,2,3,4,5,6,7,8,9,10,11,12");
    EXPECT_EQ(dodici[8], "9");
    EXPECT_EQ(dodici[9], "12");
    auto nessuna = DividiRiga("Codice");
    EXPECT_FALSE(nessuna[0].has_value());
    EXPECT_EQ(nessuna[9], "Codice");
}

TEST(NumeroIniziale, ReadsTheLeadingNumberRounded) {
    for (auto [t, n] : std::initializer_list<std::pair<const char*, long>>{
             {" 12", 12}, {"7.6x", 8}, {"abc", 0}, {"", 0}, {"-3", -3}, {"10,5", 10}})
        EXPECT_EQ(NumeroIniziale(t), n) << t;
}

TEST(CifreIniziali, OneSeparatorGivenAsAPointTheCommaOnlyWhenAsked) {
    struct Caso {
        const char* testo;
        bool virgola;
        const char* cifre;
    };
    // The first separator uses up the only one allowed: in "1,2.3" the comma becomes the point and
    // the real point then ends the number. A lone sign comes back as it is, without digits.
    for (const Caso& c : {Caso{"  +12.5.3", false, "+12.5"}, Caso{"10,5", false, "10"}, Caso{"10,5", true, "10.5"},
                          Caso{"1,2.3", true, "1.2"}, Caso{"-", true, "-"}, Caso{"x1", true, ""}})
        EXPECT_EQ(CifreIniziali(c.testo, c.virgola), c.cifre) << c.testo << " " << c.virgola;
}

TEST(LeggiDefinizione, ColumnsEndAtABlankHeadingButEveryLineCountsInTheWidth) {
    TestDataFolder data;
    data.writeText("Prova.stp", {"0,Elenco,Lista.mdb,Voci,",
                                 "1,Codice,,,Codice,6,S,S,",
                                 "2,Nome,,,Nome,10",          // width lost: 0
                                 "3,euro,,,DATA,4,s,n,",
                                 "",
                                 "5,Dopo,,,Nome,20,"});
    auto d = LeggiDefinizione("prova.stp");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Testata.Titolo, "Elenco");
    EXPECT_EQ(d->Testata.Database, "Lista.mdb");
    EXPECT_EQ(d->Testata.Tabella, "Voci");
    ASSERT_EQ(d->Colonne.size(), 3u);
    EXPECT_EQ(d->Colonne[0].Totale, "S");
    EXPECT_EQ(d->Colonne[1].Larghezza, 0);
    EXPECT_EQ(d->Colonne[1].Totale, "N");
    EXPECT_EQ(d->Colonne[1].Ripeti, "N");
    // The unfinished width "10" lands in the tenth field, which is ChiaveRiga.
    EXPECT_EQ(d->Colonne[1].ChiaveRiga, "10");
    EXPECT_EQ(d->Colonne[2].Totale, "s");
    // Starting from 1, a line with a width adds it plus one border: 6+1, 4+1 and, past the blank
    // heading, 20+1. The column whose width was lost adds nothing.
    EXPECT_EQ(d->Larghezza, 1 + 7 + 5 + 21);
    EXPECT_FALSE(LeggiDefinizione("Manca.stp"));
}
