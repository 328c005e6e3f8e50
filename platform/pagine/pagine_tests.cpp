// Documents written as PDF files and read back with poppler-utils.
#include "platform/pagine/pagine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "testsupport/pdf_letto.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Comando;
using testsupport::PagineTesto;

// Width above height, page by page.
std::vector<bool> Orizzontali(const fs::path& pdf) {
    const std::string info = Comando("pdfinfo -f 1 -l 99 '" + pdf.string() + "' 2>/dev/null");
    std::vector<bool> v;
    // The "File size:" line of pdfinfo matches this search too, but has no "x" and second number,
    // so sscanf reads one value and it is skipped. A page of 842 x 595 gives true.
    for (size_t p = info.find(" size:"); p != std::string::npos; p = info.find(" size:", p + 1)) {
        double l = 0, a = 0;
        if (std::sscanf(info.c_str() + p, " size: %lf x %lf", &l, &a) == 2) v.push_back(l > a);
    }
    return v;
}

class Documenti : public ::testing::Test {
protected:
    void SetUp() override {
        if (!pagine::Disponibile()) GTEST_SKIP() << "this build has no page output";
        ASSERT_FALSE(Comando("command -v pdftotext pdfinfo").empty()) << "poppler-utils: scripts/install-deps.sh";
        // The process id keeps test programs running at the same time out of each other's folder.
        cartella_ = fs::temp_directory_path() / ("riviziv-pagine-" + std::to_string(::getpid()));
        fs::create_directories(cartella_);
    }
    void TearDown() override {
        // The queue list belongs to the whole process, so one fixed by a test would otherwise
        // reach the next. TearDown also runs after a skipped SetUp, when cartella_ is still empty.
        pagine::FissaStampanti(std::nullopt);
        if (!cartella_.empty()) fs::remove_all(cartella_);
    }
    std::unique_ptr<pagine::Documento> apri(const char* nome, bool orizzontale = false) {
        pagine::Destinazione d;
        d.Pdf = cartella_ / nome;
        d.Orizzontale = orizzontale;
        std::string errore;
        auto doc = pagine::Apri(d, errore);
        // EXPECT, because ASSERT returns without a value and cannot be used here; the tests check
        // the pointer themselves before using it.
        EXPECT_TRUE(doc) << errore;
        return doc;
    }
    fs::path cartella_;
};

}  // namespace

TEST_F(Documenti, PiecesOfALineFollowEachOtherAndLinesThatDoNotFitGoOnTheNextPage) {
    auto d = apri("righe.pdf");
    ASSERT_TRUE(d);
    d->Carattere("Courier New", 12);
    // Three pieces stay on one line and the fourth ends it, with the font changing to bold and
    // back midway.
    d->Testo("Camera ", false);
    d->Grassetto(true);
    d->Testo("101", false);
    d->Grassetto(false);
    d->Testo(" libera", true);
    for (int i = 1; i <= 120; ++i) d->Testo("riga " + std::to_string(i), true);  // more than an A4 page holds at 12 points
    std::string errore;
    ASSERT_TRUE(d->Fine(errore)) << errore;
    // With the first line there are 121, so three pages means that a page holds between 41 and 60
    // of them.
    EXPECT_EQ(d->Pagine(), 3);
    const auto p = PagineTesto(cartella_ / "righe.pdf");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NE(p[0].find("Camera 101 libera"), std::string::npos);
    // Pages are joined because the font's spacing decides which page a line falls on.
    std::string tutto;
    for (const auto& s : p) tutto += s;
    // The newline keeps "riga 1" from being found inside "riga 12" or "riga 120".
    for (int i : {1, 60, 61, 120}) EXPECT_NE(tutto.find("riga " + std::to_string(i) + "\n"), std::string::npos) << i;
}

TEST_F(Documenti, OrientationAppliesToThePageBeingStartedAndNoBlankPageClosesTheDocument) {
    auto d = apri("pagine.pdf", true);
    ASSERT_TRUE(d);
    d->Testo("prima, orizzontale", true);
    d->NuovaPagina();
    // Pagina reads the orientation when the next text is printed, so a change made after the break
    // still counts.
    d->Orientamento(false);  // after the page break, before anything is printed on the new page
    d->Testo("seconda, verticale", true);
    d->Orientamento(true);   // the page holds text: from the next one
    d->Testo("ancora verticale", true);
    d->NuovaPagina();
    d->Testo("terza, orizzontale", true);
    d->NuovaPagina();        // nothing follows: no empty sheet
    std::string errore;
    ASSERT_TRUE(d->Fine(errore)) << errore;
    // Three entries also prove that the last NuovaPagina added no sheet.
    EXPECT_EQ(Orizzontali(cartella_ / "pagine.pdf"), (std::vector<bool>{true, false, true}));
    EXPECT_NE(PagineTesto(cartella_ / "pagine.pdf")[1].find("ancora verticale"), std::string::npos);
}

TEST_F(Documenti, AccentsAndTheEuroSignArePrintedFromTheProgramsText) {
    auto d = apri("testo.pdf");
    ASSERT_TRUE(d);
    // Byte 0x80 is the euro sign in Windows-1252 but a control code in Latin-1, so a wrong
    // conversion would show. The blank after it ends the escape; without it the "ca" of the next
    // word would be read as more hex digits.
    d->Testo("Località: 100 \x80 caffè", true);
    std::string errore;
    ASSERT_TRUE(d->Fine(errore)) << errore;
    // pdftotext writes UTF-8.
    EXPECT_NE(PagineTesto(cartella_ / "testo.pdf")[0].find(text::ToUtf8("Località: 100 \x80 caffè")), std::string::npos);
}

TEST_F(Documenti, AFileThatCannotBeWrittenOrNoQueueIsReported) {
    pagine::Destinazione d;
    // The folder "manca" is never created, so the file cannot be opened.
    d.Pdf = cartella_ / "manca" / "x.pdf";
    std::string errore;
    auto doc = pagine::Apri(d, errore);
    // Apri succeeds even so: the job starts with the first Testo, and Fine hands over the failure
    // kept since then.
    ASSERT_TRUE(doc);
    doc->Testo("riga", true);
    EXPECT_FALSE(doc->Fine(errore));
    EXPECT_EQ(errore, "Impossibile stampare su " + d.Pdf.string() + ".");

    // An empty list means no queues installed, unlike nullopt, which goes back to the system's.
    pagine::FissaStampanti(std::vector<std::string>{});
    EXPECT_EQ(pagine::StampanteCorrente(), "");
    EXPECT_FALSE(pagine::Apri(pagine::Destinazione{}, errore));
    EXPECT_EQ(errore, "Nessuna stampante installata.");

    pagine::FissaStampanti(std::vector<std::string>{"Ufficio", "Sala"}, cartella_);
    EXPECT_EQ(pagine::StampanteCorrente(), "Ufficio");
    EXPECT_FALSE(pagine::ScegliStampante("Cucina"));
    // A refused name must leave the current printer as it was.
    EXPECT_EQ(pagine::StampanteCorrente(), "Ufficio");
    EXPECT_TRUE(pagine::ScegliStampante("Sala"));
    // No queue is named, so the document goes to the one just chosen and its file takes that
    // queue's name.
    auto sala = pagine::Apri(pagine::Destinazione{}, errore);
    ASSERT_TRUE(sala);
    sala->Testo("in sala", true);
    ASSERT_TRUE(sala->Fine(errore));
    EXPECT_TRUE(fs::exists(cartella_ / "Sala.pdf"));
}
