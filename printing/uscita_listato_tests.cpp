// The listing's pages on each kind of destination: where the page breaks
// fall, what opens and closes every page, and the choice of destination.
#include "printing/uscita_listato.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/globals.h"
#include "platform/files/files.h"
#include "printing/file_stampa.h"
#include "testsupport/test_data_folder.h"

using namespace printing;

namespace {

// The five header lines match the five that the page count assumes. Rows start with "|r" so that
// `RigheDati` can tell them from borders, and the third closing line is the border that ends a
// broken page.
Listato Prova(int righe) {
    Listato l;
    l.Testata = {"Hotel : LIDO", "TITOLO", "|===|", "|Cod|", "|-=-|"};
    for (int i = 1; i <= righe; ++i) l.Righe.push_back("|r" + std::to_string(i) + "|");
    l.Chiusura = {"|-=-|", "|tot|", "|___|"};
    return l;
}

// The lines of raw output, the form feed kept as a line of its own.
std::vector<std::string> Linee(const std::string& bytes) {
    std::vector<std::string> v;
    std::string corrente;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Text still pending when a form feed comes is stored first, so a page end that follows an
        // unfinished line does not swallow it.
        if (bytes[i] == '\f') {
            if (!corrente.empty()) v.push_back(corrente);
            corrente.clear();
            v.push_back("\f");
        } else if (bytes.compare(i, 2, "\r\n") == 0) {
            v.push_back(corrente);
            corrente.clear();
            // Steps over the line feed of the pair; the loop itself moves past the carriage
            // return.
            ++i;
        } else {
            corrente += bytes[i];
        }
    }
    // Bytes after the last line end would otherwise be lost, and the tests could not see them.
    if (!corrente.empty()) v.push_back(corrente);
    return v;
}

// Counts the listing rows from `da` up to but not including `a`. `rfind` from position 0 matches
// only at the start of a line.
int RigheDati(const std::vector<std::string>& v, size_t da, size_t a) {
    return int(std::count_if(v.begin() + long(da), v.begin() + long(a),
                             [](const std::string& s) { return s.rfind("|r", 0) == 0; }));
}

// A port destination for normal print: only the eighth `Grassetto` number is given a page length,
// so the compressed page stays 0.
UscitaListato Porta(long margine, long fisicaNormale) {
    UscitaListato u;
    u.Tipo = TipoUscita::Porta;
    u.Bersaglio = "lpt.prn";
    u.Numeri.Compresso = {15, 27, 0, 0, 0, 1, 18, 0, 0, 0, 0, 0};
    // Puts the sixth number back to 0, which makes `StampanteWindows()` false as it would be for a
    // real port row.
    u.Numeri.Compresso[5] = 0;
    u.Numeri.Grassetto[5] = double(margine);
    u.Numeri.Grassetto[7] = double(fisicaNormale);
    return u;
}

// What a printer driver is asked to do, one entry per call.
class Registro : public DocumentoStampa {
public:
    // Calls in the order they came, so a test can check what was set before a page and not just
    // that it was set.
    std::vector<std::string> voci;
    // A "~" marks text that leaves the line open; the listing's own lines carry none.
    void Stampa(std::string_view t, bool fine) override { voci.push_back(std::string(t) + (fine ? "" : "~")); }
    void Enfasi(bool a) override { voci.push_back(a ? "<b>" : "</b>"); }
    double DimensioneFont() const override { return punti_; }
    void ImpostaDimensioneFont(double p) override { punti_ = p; }
    // Only the whole part of the size is recorded, so 5.6 points appear as 5.
    void Carattere(const std::string& n, double p) override {
        punti_ = p;
        voci.push_back("font " + n + " " + std::to_string(int(p)));
    }
    void Orientamento(bool o) override { voci.push_back(o ? "orizz" : "vert"); }
    void FronteRetro() override { voci.push_back("duplex"); }
    void NuovaPagina() override { voci.push_back("pagina"); }
    // The share of the page width that the text takes, where 1 is exactly full: 109 characters at
    // 11 points give 1199 / 1200 in portrait.
    double Quota(std::string_view t, const std::string&, double p, bool o) const override {
        return double(t.size()) * p / (o ? 1700 : 1200);  // 1200 / points characters across, 1700 in landscape
    }
    void FineDocumento() override { voci.push_back("fine"); }

private:
    double punti_ = 10;
};

}  // namespace

// With margin 2 the count starts at 7, so the 54th row brings it to 61, past 60. The 120 rows
// therefore fall into pages of 54, 54 and 12.
TEST(PagineListato, PortBreaksWhenTheCountPassesThePageLengthAndRepeatsTheHeader) {
    const Listato l = Prova(120);
    PagineListato p;
    p.Lunghezza = 60;
    const std::string bytes = BytesListato(l, Porta(2, 66), p);
    // The length is given because the literal holds NUL bytes, at which a plain conversion would
    // stop. Code 18 is `\x12`.
    const std::string controllo("\x12\0\0\0\0", 5);  // normal print: numbers 7 to 11, zeros included
    EXPECT_EQ(bytes.substr(0, 5), controllo);
    const auto v = Linee(bytes);
    // Pages end at each form feed.
    std::vector<size_t> fine;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == "\f") fine.push_back(i);
    // Two breaks and the end of the listing. Later lines index `fine`, so the test must stop here
    // if the number is wrong.
    ASSERT_EQ(fine.size(), 3u);
    EXPECT_EQ(RigheDati(v, 0, fine[0]), 54);
    EXPECT_EQ(RigheDati(v, fine[0], fine[1]), 54);
    EXPECT_EQ(RigheDati(v, fine[1], fine[2]), 12);
    EXPECT_EQ(v[fine[0] - 1], "|___|") << "a broken page closes with the bottom border";
    // Every page opens with the control text, the margin and the five header lines.
    for (size_t inizio : {size_t(0), fine[0] + 1, fine[1] + 1}) {
        // The control text has no line end of its own, so it stands in front of the blank of the
        // first margin line.
        EXPECT_EQ(v[inizio], controllo + " ");
        EXPECT_EQ(v[inizio + 1], " ");
        EXPECT_EQ(std::vector<std::string>(v.begin() + long(inizio) + 2, v.begin() + long(inizio) + 7), l.Testata);
    }
    // The last page carries all three closing lines, unlike a broken one, which gets only the
    // border.
    EXPECT_EQ(std::vector<std::string>(v.end() - 4, v.end()), (std::vector<std::string>{"|-=-|", "|tot|", "|___|", "\f"}));
    EXPECT_EQ(bytes.back(), '\f') << "the last page end has no line end";
}

// The count starts at 5 without a margin, and the 56th row takes it to 61. The fill then runs from
// 61 to 72 - 3 = 69, which makes nine empty lines; the border is not counted.
TEST(PagineListato, PortWithEmptyLinesFillsThePhysicalPageLessThree) {
    PagineListato p;
    p.Lunghezza = 60;
    p.RigheVuote = true;
    const auto v = Linee(BytesListato(Prova(60), Porta(0, 72), p));
    // Header 5, 56 rows, bottom border, 9 empty lines; then the next page.
    ASSERT_GT(v.size(), 71u);
    EXPECT_EQ(RigheDati(v, 0, 61), 56);
    EXPECT_EQ(v[61], "|___|");
    for (size_t i = 62; i < 71; ++i) EXPECT_EQ(v[i], "") << i;
    // Without margin lines the control text runs straight into the first header line.
    EXPECT_EQ(v[71], std::string("\x12\0\0\0\0", 5) + "Hotel : LIDO");
    EXPECT_EQ(std::count(v.begin(), v.end(), "\f"), 0);
}

// The length 10 would break 30 rows several times on a port; the print file must give the same
// lines as with 0.
TEST(PagineListato, PrintFileNeverBreaksAndEndsWithOneFormFeed) {
    for (long lunghezza : {0L, 10L}) {
        PagineListato p;
        p.Lunghezza = lunghezza;
        const std::string bytes = BytesListato(Prova(30), UscitaListato{}, p);
        const auto v = Linee(bytes);
        ASSERT_EQ(v.size(), 5u + 30u + 3u + 1u) << lunghezza;
        EXPECT_EQ(v[0], "Hotel : LIDO") << "no control text, no margin";
        EXPECT_EQ(std::count(v.begin(), v.end(), "Hotel : LIDO"), 1);
        // Eight bytes: five of the border, two of the line end and the form feed.
        EXPECT_EQ(bytes.substr(bytes.size() - 8), "|___|\r\n\f");
    }
    // A default destination has a physical page of 0, so the fill adds nothing and the last byte
    // is the line feed of the closing border.
    PagineListato u;
    u.RigheVuote = true;
    EXPECT_EQ(BytesListato(Prova(1), UscitaListato{}, u).back(), '\n') << "with \"U\" no form feed";
}

TEST(PagineListato, PrinterBreaksWhenTheCountReachesThePageLength) {
    ImpostazioniStampa n;
    // Number 1 sets the opening blank line and compressed print, number 7 normal print. Different
    // values show which of the two was used.
    n.Compresso[0] = 8;
    n.Compresso[5] = 1;
    n.Compresso[6] = 11;
    n.Grassetto[5] = 2;
    PagineListato p;
    p.Lunghezza = 60;
    p.Font = "Liberation Mono";
    Registro d;
    StampaListatoSuDocumento(d, Prova(110), n, p);
    const auto& v = d.voci;
    // The first page has no "pagina" entry before it, so its start is put in by hand.
    std::vector<size_t> pagine{0};
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == "pagina") pagine.push_back(i);
    ASSERT_EQ(pagine.size(), 3u);
    // The count starts at 7 and reaches 60 with the 53rd row, leaving 4 of the 110 rows for the
    // third page.
    EXPECT_EQ(RigheDati(v, 0, pagine[1]), 53);
    EXPECT_EQ(RigheDati(v, pagine[1], pagine[2]), 53);
    EXPECT_EQ(RigheDati(v, pagine[2], v.size()), 4);
    EXPECT_EQ(v[pagine[1] - 1], "|___|");
    for (size_t inizio : {size_t(0), pagine[1] + 1, pagine[2] + 1}) {
        // The blank line takes number 1, 8 points, even though the listing itself is in normal
        // print at 11; the two blanks after the second font are the margin.
        const std::vector<std::string> apertura{"font Times New Roman 8", " ", "font Liberation Mono 11", " ", " ", "Hotel : LIDO"};
        EXPECT_EQ(std::vector<std::string>(v.begin() + long(inizio), v.begin() + long(inizio) + 6), apertura) << inizio;
    }
    EXPECT_EQ(std::vector<std::string>(v.end() - 4, v.end()), (std::vector<std::string>{"|-=-|", "|tot|", "|___|", "fine"}));

    // A second recorder keeps the calls of the first run out of these checks.
    Registro senza;
    p.Lunghezza = 0;
    p.Compresso = true;
    StampaListatoSuDocumento(senza, Prova(200), n, p);
    EXPECT_EQ(std::count(senza.voci.begin(), senza.voci.end(), "pagina"), 0);
    // The third entry, after the opening font and its blank line.
    EXPECT_EQ(senza.voci[2], "font Liberation Mono 8") << "compressed print takes number 1";
}

// A listing wider than the page is never cut: it turns to landscape, and
// where even that is too narrow its font is made smaller; one that fits
// stays portrait.
TEST(PagineListato, AListingWiderThanThePageTurnsItThenMakesTheFontSmaller) {
    // The margin and the printer flag stay 0: the page layout takes the sizes and the margin and
    // does not look at the flag.
    ImpostazioniStampa n;
    n.Compresso[0] = 8;
    n.Compresso[6] = 11;
    PagineListato p;
    p.Lunghezza = 0;
    p.Font = "Liberation Mono";
    struct Caso {
        size_t larghezza;  // of the widest line; the page takes 1200 / 11 = 109 across
        bool orizzontale;
        const char* font;
    };
    // At 11 points, 109 characters need 1199 of 1200 and fit. 150 need 1650, too much for portrait
    // but within the 1700 of landscape. 300 need 3300, so the size must fall to at most 1700 / 300
    // = 5.67, recorded as 5.
    for (const Caso& c : {Caso{109, false, "font Liberation Mono 11"}, Caso{150, true, "font Liberation Mono 11"},
                          Caso{300, true, "font Liberation Mono 5"}}) {
        SCOPED_TRACE(c.larghezza);
        Listato l = Prova(3);
        // The two borders count in the width, hence the 2 taken off; the other lines are far
        // shorter, so this row alone decides the layout.
        l.Righe.push_back("|" + std::string(c.larghezza - 2, 'X') + "|");
        Registro d;
        StampaListatoSuDocumento(d, l, n, p);
        const auto& v = d.voci;
        EXPECT_EQ(std::count(v.begin(), v.end(), "orizz"), c.orizzontale ? 1 : 0);
        if (c.orizzontale) {
            // The orientation has to come before any font or text, as the first page starts with
            // them.
            EXPECT_EQ(v.front(), "orizz") << "before the first page begins";
        }
        // The page length is 0, so the page opens once and the listing font is set once.
        EXPECT_EQ(std::count(v.begin(), v.end(), c.font), 1);
        EXPECT_EQ(std::count(v.begin(), v.end(), l.Righe.back()), 1) << "printed whole";
    }
}

TEST(PagineListato, DestinationFollowsThePrinterRow) {
    TestDataFolder data;
    // The row "FILE" points at "FD3", which must match the print file's name for the listing to go
    // there, so the workstation is set before any row is tried.
    files::SetWorkstation({3, 0, ""});
    auto riga = [&](const char* nome, const char* linea, int tipo) {
        data.add("Stampanti.mdb", "Stampanti",
                 {{"Numero", 1}, {"NumeroHotel", 1}, {"Destinazione", nome}, {"Linea", linea}, {"TipoStampa", tipo}});
    };
    riga("AGHI", "lpt1.prn", 2);
    riga("LASER", "HP LaserJet", 5);
    riga("FILE", "FD3", 2);
    riga("RETE", "locale.prn", 2);
    // Type 5 alone has a settings row, and its sixth slot is 001, so it is a Windows printer. Type
    // 2 has none, reads as zeros and becomes a port.
    data.add("Stampanti.mdb", "SetStampa", {{"TipoStampa", 5}, {"Compresso", "008000000000000001010"}, {"Grassetto", ""}});
    ::setenv("RETE", "\\\\server\\aghi", 1);
    // "---" and "NESSUNA" match no row, "aghi" is found despite its case, and "RETE" takes its
    // target from the environment variable instead of "locale.prn".
    struct Caso {
        const char* stampante;
        TipoUscita tipo;
        std::string bersaglio;
    } casi[] = {
        {"---", TipoUscita::FileStampa, ""},
        {"NESSUNA", TipoUscita::FileStampa, ""},
        {"aghi", TipoUscita::Porta, "lpt1.prn"},
        {"LASER", TipoUscita::Stampante, "HP LaserJet"},
        {"FILE", TipoUscita::FileStampa, ""},
        {"RETE", TipoUscita::Porta, "\\\\server\\aghi"},
    };
    for (const Caso& c : casi) {
        const UscitaListato u = ScegliUscita(c.stampante);
        EXPECT_EQ(u.Tipo, c.tipo) << c.stampante;
        EXPECT_EQ(u.Bersaglio, c.bersaglio) << c.stampante;
    }
    // The numbers of the row's type travel with the destination, here the seventh slot, 010.
    EXPECT_EQ(ScegliUscita("LASER").Numeri.Compresso[6], 10);
    ::unsetenv("RETE");
}

TEST(PagineListato, PortThatNamesAnArchiveIsRefusedAndLeftAlone) {
    TestDataFolder data;
    core::ResetGlobals();
    // The page length is read from `Contatori` by this hotel number, so the file named as target
    // is also one that the run reads.
    core::G().NumeroHotel = 1;
    data.add("Stampanti.mdb", "Stampanti",
             {{"Numero", 1}, {"NumeroHotel", 1}, {"Destinazione", "GUASTA"}, {"Linea", "Contatori.mdb"}, {"TipoStampa", 2}});
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"LungPagComp", 60}, {"LungPagNoComp", 50}});
    EXPECT_EQ(StampaListato(Prova(3), "GUASTA", true),
              "La stampante GUASTA stampa su Contatori.mdb, dove non si può stampare: sono ammessi solo una porta o "
              "una stampante, oppure un file di stampa (.prn, .ps, .pdf, .csv, .doc) nella cartella dei dati o nella "
              "sua cartella doc. Non è stato scritto nulla.");
    // The table can still be read with its single row, so the refused listing did not overwrite
    // the file.
    EXPECT_EQ(data.count("Contatori.mdb", "Contatori"), 1);
    std::string errore;
    for (const char* rifiutato : {"storico.MDB-wal", "Parametri.txt", "ServerDati.txt", "RIViziv.lck", "fd", "fdx",
                                  "doc\\altra\\uscita.prn", "Modelli\\uscita.prn", "doc\\..\\..\\uscita.prn", "",
                                  "   "}) {
        // The refused targets cover database companions, settings files, "fd" without digits,
        // folders other than the data folder and its `doc`, paths that climb out, and blank names.
        EXPECT_FALSE(ScriviSuPorta("P", rifiutato, "x", errore)) << rifiutato;
        EXPECT_FALSE(files::Exists(rifiutato)) << rifiutato;
    }
    // `errore` still holds the message of the last refused target, the one made of blanks.
    EXPECT_EQ(errore, "La stampante P non indica dove stampare.");
    // The folder must exist for the targets under `doc` to be written.
    ASSERT_TRUE(files::MakeFolder("doc") && files::MakeFolder("Documenti"));
    for (const char* ammesso : {"uscita.prn", "FD3", "fd12", "doc\\fd3.DOC", ".\\a.ps", "doc\\..\\b.pdf", "/dev/null"}) {
        // Extensions and "fd" names are accepted in either case, and "doc\..\b.pdf" counts because
        // it resolves to the data folder itself.
        EXPECT_TRUE(ScriviSuPorta("P", ammesso, "x", errore)) << ammesso << ": " << errore;
        // The null device keeps nothing, so there is no content to read back.
        if (std::string_view(ammesso) != "/dev/null") {
            EXPECT_EQ(files::ReadAll(ammesso), "x") << ammesso;
        }
    }
}

// The customers' and companies' documents: a printer row whose target lies
// in their folder, at any depth and however it is spelt, is refused naming
// the folder, and the document there stays as it was; a target that is not
// there yet is not created.
TEST(PagineListato, ATargetInTheDocumentsFolderIsRefusedAndTheDocumentKept) {
    TestDataFolder data;
    core::ResetGlobals();
    core::G().NumeroHotel = 1;
    // The inner folder is made too, so that a target inside it cannot fail merely because its
    // folder is absent.
    ASSERT_TRUE(files::MakeFolder("Documenti") && files::MakeFolder("Documenti\\C12"));
    // Known contents, compared again at the end to show that no attempt touched the documents.
    ASSERT_TRUE(files::WriteAll("Documenti\\C12.pdf", "scansione"));
    ASSERT_TRUE(files::WriteAll("Documenti\\F7.pdf", "fattura"));
    data.add("Stampanti.mdb", "Stampanti",
             {{"Numero", 1}, {"NumeroHotel", 1}, {"Destinazione", "SCANSIONE"}, {"Linea", "Documenti\\C12.pdf"},
              {"TipoStampa", 2}});
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"LungPagComp", 60}, {"LungPagNoComp", 50}});
    // Type 2 has no settings row, so this goes the way of a port; the message of the refused write
    // is returned unchanged.
    EXPECT_EQ(StampaListato(Prova(3), "SCANSIONE", true),
              "La stampante SCANSIONE stampa su Documenti\\C12.pdf, nella cartella dei documenti di clienti e ditte "
              "(.\\Documenti\\), che non riceve stampe. Non è stato scritto nulla.");
    EXPECT_EQ(files::ReadAll("Documenti\\C12.pdf"), "scansione");
    for (const bool pdf : {false, true})
        for (const char* bersaglio : {"Documenti\\C12.pdf", "documenti/F7.pdf", ".\\DOCUMENTI\\C12.pdf",
                                      "doc\\..\\Documenti\\F7.pdf", "Documenti\\nuovo.prn",
                                      "Documenti\\C12\\nuovo.pdf"}) {
            SCOPED_TRACE(std::string(bersaglio) + (pdf ? " (pdf)" : ""));
            std::string errore;
            // Each target is tried through both ways to a file, the raw port write and the PDF
            // file of a printer, since either could overwrite a document.
            EXPECT_FALSE(pdf ? FileDiStampa("P", bersaglio, errore, true).has_value()
                             : ScriviSuPorta("P", bersaglio, "x", errore));
            // The folder named must be the same whatever the spelling of the target: other letter
            // case, forward slashes or a detour through `doc`.
            EXPECT_NE(errore.find("nella cartella dei documenti di clienti e ditte (.\\Documenti\\)"), std::string::npos)
                << errore;
        }
    EXPECT_EQ(files::ReadAll("Documenti\\C12.pdf"), "scansione");
    EXPECT_EQ(files::ReadAll("Documenti\\F7.pdf"), "fattura");
    // A refusal must come before the file is opened, or an empty one would be left behind.
    EXPECT_FALSE(files::Exists("Documenti\\nuovo.prn"));
    EXPECT_FALSE(files::Exists("Documenti\\C12\\nuovo.pdf"));
}
