/*
 * Checks the rewriting of box characters into "|", "-" and "'" and the printing of a line in
 * pieces with emphasis switched by markers. Box characters are built from their numeric codes,
 * since the same byte can be a letter or a frame piece and the neighbours decide which. Most
 * conversion cases go through a helper that works on a copy; those that must see the in-place
 * change call the function directly. The printing cases run against a fake page that records the
 * calls made to it, so that their order can be compared.
 */
#include "printing/conversione.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace printing;

namespace {

std::string Byte(int c) { return std::string(1, static_cast<char>(c)); }
std::string Volte(int c, int n) { return std::string(static_cast<size_t>(n), static_cast<char>(c)); }

// Takes its text by value because ConvertiAccenti rewrites a modifiable string: temporaries can be
// passed and the caller's text stays as it was.
std::string Convertito(std::string s) { return ConvertiAccenti(s); }

// Box characters that are no letter of the Windows set.
const std::vector<std::pair<int, char>> SoloCornici{{179, '|'}, {183, '|'}, {186, '|'},
                                                    {187, '-'}, {188, '-'}, {191, '-'}};
// Box characters that are also letters (and the accent 180): read by their neighbours.
const std::vector<std::pair<int, char>> Lettere{
    {180, '|'}, {192, '-'}, {193, '-'}, {194, '-'}, {195, '|'}, {196, '-'}, {197, '-'}, {200, '-'},
    {201, '-'}, {202, '-'}, {203, '-'}, {204, '|'}, {205, '-'}, {206, '-'}, {217, '-'}, {218, '-'}};

}  // namespace

TEST(ConvertiAccenti, BoxCharactersThatAreNoLetterAlwaysBecomeTheirPrintableForm) {
    for (auto [codice, atteso] : SoloCornici) {
        // Letters on both sides leave the code without a neighbour to join, which shows that these
        // six need no frame around them. Both the rewritten argument and the returned copy are
        // checked.
        std::string testo = "a" + Byte(codice) + "b";
        const std::string risultato = ConvertiAccenti(testo);
        EXPECT_EQ(testo, std::string("a") + atteso + "b") << codice;
        EXPECT_EQ(risultato, testo) << codice;
    }
}

TEST(ConvertiAccenti, EveryLetterOfTheWindowsSetStaysAsItIsInText) {
    std::set<int> cornici;
    for (auto [codice, segno] : SoloCornici) cornici.insert(codice);
    for (int c = 0; c < 256; ++c) {
        // The accent 180 is left out because, alone in text, it turns into an apostrophe instead
        // of staying.
        if (cornici.count(c) || c == 180) continue;
        EXPECT_EQ(Convertito("x" + Byte(c) + "y"), "x" + Byte(c) + "y") << c;
        // Puts the code at both ends of the string, where the search for neighbours must stop at
        // the bounds.
        EXPECT_EQ(Convertito(Byte(c) + "ANNA " + Byte(c)), Byte(c) + "ANNA " + Byte(c)) << c;
    }
    EXPECT_EQ(Convertito("àèìòù é | 0123 Città"), "àèìòù é | 0123 Città");
    EXPECT_EQ(Convertito("NICOLÒ BIANCHI, CAFFÈ"), "NICOLÒ BIANCHI, CAFFÈ");
    // Every capital the Windows set holds, the ones shaped like frame pieces included.
    const std::string nomi = "JÄGER HANS, ÁLVAREZ, CÂMARA, ÅSA, SÃO PAULO, ÊTRE, NOËL, ÎLE, ÚRSULA, ÍÑIGO";
    EXPECT_EQ(Convertito(nomi), nomi);
    EXPECT_EQ(Convertito(""), "");
}

TEST(ConvertiAccenti, LettersShapedLikeFramePiecesAreBoxesOnlyInsideAFrame) {
    struct Caso {
        std::string testo, atteso;
    };
    // A run grows while the right arm of one code meets the left arm of the next. 196 196 180 is a
    // run of three and converts; 196 191 is only two long but converts because 191 is no letter;
    // 200 180 is two letters and stays, apart from the accent; in 196 192 the second has no left
    // arm, so each stands alone.
    const std::vector<Caso> casi{
        // letter reading: typed text, capitals kept
        {"D" + Byte(180) + "ANNA", "D'ANNA"},
        {Byte(192) + "NGELO", Byte(192) + "NGELO"},
        {"PERCH" + Byte(200), "PERCH" + Byte(200)},
        {Byte(201) + "TOILE", Byte(201) + "TOILE"},
        {Byte(204) + "SOLA", Byte(204) + "SOLA"},
        {"PI" + Byte(217), "PI" + Byte(217)},
        {"J" + Byte(196) + "GER", "J" + Byte(196) + "GER"},
        {Byte(179) + Byte(192) + "NGELO" + Byte(179), "|" + Byte(192) + "NGELO|"},  // beside a vertical
        {Byte(200) + Byte(180), Byte(200) + "'"},  // two letters whose arms meet stay letters
        {Byte(192) + Byte(196), Byte(192) + Byte(196)},
        {Byte(196) + Byte(192), Byte(196) + Byte(192)},  // arms that do not meet
        // box reading: three pieces whose arms meet, or one that is no letter
        {Byte(196) + Byte(196) + Byte(180), "--|"},
        {Byte(196) + Byte(196) + Byte(217), "---"},
        {Byte(192) + Byte(196) + Byte(196), "---"},
        {Byte(200) + Byte(205) + Byte(188), "---"},
        {Byte(201) + Byte(205) + Byte(187), "---"},
        {Byte(204) + Byte(205) + Byte(205), "|--"},
        {Byte(196) + Byte(191), "--"},
        {Byte(192) + Byte(193) + Byte(217), "---"},  // a frame of no width
        {Volte(196, 3) + "X", "---X"},
        {Byte(196) + Byte(196) + "X", Byte(196) + Byte(196) + "X"},
    };
    for (const Caso& c : casi) EXPECT_EQ(Convertito(c.testo), c.atteso) << c.testo;
    for (auto [codice, segno] : Lettere) {
        // Three dashes on each side are frames by themselves, so the code in the middle is read as
        // a box whether it has a left arm, a right arm or both.
        const std::string cornice = Volte(196, 3) + Byte(codice) + Volte(196, 3);
        EXPECT_EQ(Convertito(cornice), std::string("---") + segno + "---") << codice;
    }
}

TEST(ConvertiAccenti, FramesOfTheAvailabilityPrintsBecomeDashesAndBars) {
    // One character is written for each one read: 1 + 3 + 1 + 2 + 1 codes give eight. In the
    // middle line the two ends become bars and the crossing a dash, hence six dashes between bars.
    const std::string sopra = Byte(218) + Volte(196, 3) + Byte(194) + Volte(196, 2) + Byte(191);
    const std::string riga = Byte(179) + "ABC" + Byte(179) + "12" + Byte(179);
    const std::string mezzo = Byte(195) + Volte(196, 3) + Byte(197) + Volte(196, 2) + Byte(180);
    const std::string sotto = Byte(192) + Volte(196, 3) + Byte(193) + Volte(196, 2) + Byte(217);
    EXPECT_EQ(Convertito(sopra), "--------");
    EXPECT_EQ(Convertito(riga), "|ABC|12|");
    EXPECT_EQ(Convertito(mezzo), "|------|");
    EXPECT_EQ(Convertito(sotto), "--------");
    EXPECT_EQ(Convertito(Volte(196, 131)), std::string(131, '-'));
}

TEST(ConvertiAccenti, AConvertedLineConvertsToItself) {
    std::string tutti;
    for (int c = 1; c < 256; ++c) tutti += Byte(c);
    // The codes in order hold frames, such as 192 193 194, and lone letters, such as 200, which
    // 201 does not join. The second text has runs of two letters at most, so its first pass
    // changes 180 alone. The characters written are no box characters, so a second pass finds no
    // new frame.
    for (const std::string& s : {tutti, Byte(196) + Byte(180) + Byte(192) + Byte(196) + Byte(200) + "X" + Byte(217)}) {
        const std::string una = Convertito(s);
        EXPECT_EQ(una.size(), s.size());
        EXPECT_EQ(Convertito(una), una);
    }
}

TEST(Converti2, FollowsTheSameRules) {
    std::string tutti;
    // Sets 196 between two copies of each code: with 193 the three join into a frame, with 192
    // only the first two meet and stay letters. Each function gets its own copy, as both rewrite
    // their argument.
    for (int c = 0; c < 256; ++c) tutti += Byte(c) + Byte(196) + Byte(c) + "a";
    std::string a = tutti, b = tutti;
    EXPECT_EQ(Converti2(a), ConvertiAccenti(b));
    EXPECT_EQ(a, b);
}

namespace {

// Records what a line printer would do with the page.
class PaginaFinta : public PaginaStampante {
public:
    // The calls in order. Size changes are not recorded here; the tests see them through the final
    // value of dimensione.
    std::vector<std::string> passi;
    double dimensione = 10;
    bool enfasi = false;

    void Stampa(std::string_view testo, bool fineRiga) override {
        // The end of a line is written as a visible backslash and n, so it cannot be confused with
        // a character of the text.
        passi.push_back("[" + std::string(testo) + "]" + (fineRiga ? "\\n" : ""));
    }
    void Enfasi(bool attiva) override {
        enfasi = attiva;
        passi.push_back(attiva ? "on" : "off");
    }
    double DimensioneFont() const override { return dimensione; }
    void ImpostaDimensioneFont(double punti) override { dimensione = punti; }
};

const std::string C = Byte(231);  // ç

}  // namespace

TEST(StampaLaser, PrintsPiecesAndSwitchesTheEmphasisAtEveryMarker) {
    struct Caso {
        std::string testo;
        std::vector<std::string> passi;
        double dimensione;
        bool enfasi;
    };
    // Empty pieces are printed too: an empty line still ends its line, and a marker at the end
    // leaves an empty last piece to do so. A pair of markers brings the size back to 10, a single
    // one leaves 10 - 0.4 = 9.6.
    const std::vector<Caso> casi{
        {"", {"[]\\n"}, 10, false},
        {"riga semplice", {"[riga semplice]\\n"}, 10, false},
        {"Totale " + C + "Roma" + C, {"[Totale ]", "on", "[Roma]", "off", "[]\\n"}, 10, false},
        {"a" + C + C + "b", {"[a]", "on", "[]", "off", "[b]\\n"}, 10, false},
        {"a" + C + "b", {"[a]", "on", "[b]\\n"}, 9.6, true},  // odd markers leave the emphasis on
        {"\f pagina", {"[\f pagina]\\n"}, 10, false},  // a form feed inside text is text
    };
    for (const Caso& c : casi) {
        PaginaFinta p;
        StampaLaser(p, c.testo);
        EXPECT_EQ(p.passi, c.passi) << c.testo;
        // Taking 0.4 away and adding it back is not exact in binary, so the size is compared with
        // a tolerance.
        EXPECT_NEAR(p.dimensione, c.dimensione, 1e-9) << c.testo;
        EXPECT_EQ(p.enfasi, c.enfasi) << c.testo;
    }
}

TEST(StampaLaser, EveryLineStartsWithTheEmphasisOffWhateverTheFontKeeps) {
    PaginaFinta p;
    StampaLaser(p, "a" + C + "b");
    StampaLaser(p, "c" + C + "d");  // switches "on" again: the font shrinks once more
    // The emphasis state starts anew in each call, but the page keeps its font: the second line's
    // marker switches on instead of off, and the size goes 10, 9.6, 9.2.
    EXPECT_NEAR(p.dimensione, 9.2, 1e-9);
    EXPECT_TRUE(p.enfasi);
}
