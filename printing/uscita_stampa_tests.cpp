/*
 * Checks both print routes without a printer or a file. The port tests compare the whole byte
 * string of BytesPorta with one built by Testo and Vuote; the document tests run StampaSuDocumento
 * on Registro, which logs the calls it receives, and then count or search the entries. Porta
 * supplies the settings for both.
 */
#include "printing/uscita_stampa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace printing;

std::vector<std::string> Righe(int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back("r" + std::to_string(i));
    return v;
}

std::string Testo(const std::vector<std::string>& righe) {
    std::string s;
    for (const auto& r : righe) s += r + "\r\n";
    return s;
}

std::string Vuote(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\r\n";
    return s;
}

// Grassetto[5] is the top margin. Entries 6 and 7 get the same physical length, so a case has one
// page size whichever of them is read. In Compresso, 15 and 18 open the two port sequences and are
// also the point sizes in the document tests.
StampaScelta Porta(long lunghezza, double margine, double fisica) {
    StampaScelta s;
    s.Lunghezza = lunghezza;
    s.Numeri.Compresso = {15, 27, 77, 0, 0, 0, 18, 27, 80, 0, 0, 0};
    s.Numeri.Grassetto[5] = margine;
    s.Numeri.Grassetto[6] = fisica;
    s.Numeri.Grassetto[7] = fisica;
    return s;
}

TEST(PortaStampa, PagesEndByFormFeedOrByPaddingLines) {
    // The length 5 is needed: without it the strings would end at the first zero byte, and the two
    // trailing zeros would not be expected.
    const std::string compresso("\x0F\x1B\x4D\0\0", 5), normale("\x12\x1B\x50\0\0", 5);
    struct Caso {
        const char* nome;
        StampaScelta s;
        std::vector<std::string> righe;
        ModoStampa m;
        std::string atteso;
    };
    // `norm` keeps the defaults: normal sequence, menu pages, form feeds, conversion on.
    ModoStampa comp, norm, vuote, anteprima;
    comp.Compresso = true;
    vuote.RigheVuote = true;
    anteprima.PaginaMenu = false;
    const std::vector<std::string> conSalto = {"a", "\f", "b"};
    // Each expected string is the sequence followed by whole pages. Padding is 66 - 10 = 56 empty
    // lines. With length 2, r1 and r2 fill a page and r3 gets its own; with length 3 and margin 1
    // the margin line uses up one of the three. In the form feed cases the "\f" entry yields one
    // page end and no line of text.
    const Caso casi[] = {
        {"10 lines end with one form feed", Porta(60, 0, 66), Righe(10), norm, normale + Testo(Righe(10)) + "\f"},
        {"compressed sends its own sequence", Porta(60, 0, 66), Righe(1), comp, compresso + "r1\r\n\f"},
        {"empty report: only the sequence", Porta(60, 0, 66), {}, norm, normale},
        {"option U pads to the physical page", Porta(60, 0, 66), Righe(10), vuote,
         normale + Testo(Righe(10)) + Vuote(56)},
        {"a full page ends at once", Porta(2, 0, 66), Righe(3), norm,
         normale + "r1\r\nr2\r\n\f" + "r3\r\n\f"},
        {"top margin on every page", Porta(3, 1, 66), Righe(3), norm,
         normale + " \r\nr1\r\nr2\r\n\f \r\nr3\r\n\f"},
        {"form feed line ends the page", Porta(60, 1, 66), conSalto, norm,
         normale + " \r\na\r\n\f \r\nb\r\n\f"},
        {"the list preview has no margin", Porta(60, 1, 66), conSalto, anteprima, normale + "a\r\n\fb\r\n\f"},
        {"box characters converted", Porta(60, 0, 66), {"\xB3" "x" "\xB3"}, norm, normale + "|x|\r\n\f"},
    };
    // The case name is printed on failure, since all cases share this one check.
    for (const Caso& c : casi) EXPECT_EQ(BytesPorta(c.s, &c.righe, c.m), c.atteso) << c.nome;

    ModoStampa k;
    k.Converti = false;
    const std::vector<std::string> box = {"\xB3" "x" "\xB3"};
    EXPECT_EQ(BytesPorta(Porta(60, 0, 66), &box, k), normale + "\xB3" "x" "\xB3\r\n\f") << "K keeps the bytes";
    EXPECT_EQ(BytesPorta(Porta(60, 1, 66), nullptr, norm), normale) << "no report: no margin either";

    vuote.RigheVuote = true;
    // 61 lines, one more than a page holds, so the first page is closed by the length rule and not
    // by the end of the report. Only that page is compared: 60 lines and 66 - 60 = 6 empty ones.
    const auto sessanta = Righe(61);
    const std::string uscita = BytesPorta(Porta(60, 0, 66), &sessanta, vuote);
    const std::string pagina1 = normale + Testo(Righe(60)) + Vuote(6);
    EXPECT_EQ(uscita.substr(0, pagina1.size()), pagina1) << "six empty lines after every 60";
}

// What a Windows printer is asked to do, one entry per call.
class Registro : public DocumentoStampa {
public:
    std::vector<std::string> voci;
    // The "|" marks a call that ends its line, which tells a whole line from a piece of one.
    void Stampa(std::string_view t, bool fine) override { voci.push_back(std::string(t) + (fine ? "|" : "")); }
    void Enfasi(bool a) override { voci.push_back(a ? "<b>" : "</b>"); }
    double DimensioneFont() const override { return punti_; }
    // Leaves no entry in the log; the size is read back through DimensioneFont.
    void ImpostaDimensioneFont(double p) override { punti_ = p; }
    void Carattere(const std::string& n, double p) override {
        punti_ = p;
        voci.push_back("font " + n);
    }
    void Orientamento(bool o) override { voci.push_back(o ? "orizz" : "vert"); }
    void FronteRetro() override { voci.push_back("duplex"); }
    void NuovaPagina() override { voci.push_back("pagina"); }
    // A page takes 1200 / points characters across in portrait, 1700 / points in landscape.
    double Quota(std::string_view t, const std::string&, double p, bool o) const override {
        // At 18 points, 66 characters take 0.99 of a portrait page and 67 take 1.005, which is the
        // edge the width cases below rely on.
        return double(t.size()) * p / (o ? 1700 : 1200);
    }
    void FineDocumento() override { voci.push_back("fine"); }

private:
    double punti_ = 10;
};

int Conta(const std::vector<std::string>& v, const std::string& cosa) { return int(std::count(v.begin(), v.end(), cosa)); }

TEST(DocumentoStampa, PagesOpenWithTheBlankTimesLine) {
    StampaScelta s = Porta(60, 0, 66);
    s.Font = "Courier New";
    Registro d;
    StampaSuDocumento(d, s, Righe(130), ModoStampa{});
    EXPECT_EQ(Conta(d.voci, "pagina"), 2);  // three pages
    EXPECT_EQ(Conta(d.voci, "font Times New Roman"), 3);
    EXPECT_EQ(d.voci.back(), "vert");

    Registro f;
    std::vector<std::string> righe = Righe(10);
    righe.push_back("\f");
    righe.push_back("dopo");
    // The second part adds a margin of two lines and a form feed after ten lines, well short of
    // the page length, so the only break is the form feed.
    s.Numeri.Grassetto[5] = 2;
    ModoStampa m;
    m.Orizzontale = m.FronteRetro = true;
    StampaSuDocumento(f, s, righe, m);
    EXPECT_EQ(Conta(f.voci, "pagina"), 1) << "no empty page after a form feed";
    EXPECT_EQ(f.voci.front(), "duplex");
    const auto p = std::find(f.voci.begin(), f.voci.end(), "pagina");
    // Makes sure four entries follow the page break before they are copied out.
    ASSERT_LT(p + 4, f.voci.end());
    // A new page sets its orientation first, then the margin, then the text. No font entry comes
    // between, because the opening is not repeated after a form feed.
    EXPECT_EQ(std::vector<std::string>(p + 1, p + 5), (std::vector<std::string>{"orizz", " |", " |", "dopo|"}));
    EXPECT_EQ(Conta(f.voci, "font Times New Roman"), 1);
}

// Lines too wide for the page are never cut: the page turns, then the font shrinks.
TEST(DocumentoStampa, LinesTooWideForThePageTurnItThenMakeTheFontSmaller) {
    struct Caso {
        size_t larghezza;  // of the widest line, emphasis markers left out
        bool orizzontaleChiesta, orizzontale;
        double punti;
    };
    const std::vector<Caso> casi{
        {66, false, false, 18},  // 66 × 18 / 1200 fits a portrait page
        {67, false, true, 18},   // one more turns it
        {80, true, true, 18},    // landscape asked and fitting
        {200, false, true, 8.5}, // too wide for landscape at 18 points
    };
    // At 18 points, 200 characters take 2.118 of a landscape page, and 18 / 2.118 gives 8.5. The
    // 67-character case would take 1.005 upright but only 0.71 once turned, so it keeps its size.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.larghezza);
        StampaScelta s = Porta(60, 0, 66);
        s.Font = "Courier New";
        ModoStampa m;
        m.Orizzontale = c.orizzontaleChiesta;
        Registro d;
        // The wide line stands between two emphasis markers; if they were measured, 66 characters
        // would count as 68 and turn the page.
        StampaSuDocumento(d, s, {"breve", "\xE7" + std::string(c.larghezza, 'X') + "\xE7", "\f", "dopo"}, m);
        EXPECT_EQ(Conta(d.voci, "orizz"), c.orizzontale ? 2 : 0) << "every page, the one after the form feed too";
        // Upright, the two pages and the final reset make three entries; in landscape only the
        // reset is left.
        EXPECT_EQ(Conta(d.voci, "vert"), c.orizzontale ? 1 : 3);  // the last resets the printer
        EXPECT_DOUBLE_EQ(d.DimensioneFont(), c.punti);
        // The entry looked for has no "|": the text between the markers is sent as a piece, and
        // the line ends after it.
        const auto riga = std::find(d.voci.begin(), d.voci.end(), std::string(c.larghezza, 'X'));
        EXPECT_NE(riga, d.voci.end()) << "printed whole";
    }
}

TEST(DocumentoStampa, ListPreviewPrintsTheCedillaAsItIs) {
    // The margin of 3 is there to be ignored. With length 2 the page breaks after "b", so there
    // are two openings and one new page.
    StampaScelta s = Porta(2, 3, 66);
    Registro d;
    ModoStampa m;
    m.PaginaMenu = false;
    m.Enfasi = false;
    StampaSuDocumento(d, s, {"perçhé", "b", "c"}, m);
    EXPECT_EQ(Conta(d.voci, "<b>"), 0);
    EXPECT_EQ(Conta(d.voci, " |"), 2) << "only the Times lines, no margin";
    EXPECT_EQ(Conta(d.voci, "pagina"), 1);
}

}  // namespace
