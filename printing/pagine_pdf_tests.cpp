// Printed pages read back: the code archive's listing and the print menu
// printing on a printer row whose device is a PDF file, and on print queues
// (pinned for the test) that write PDF files; the pages are read with
// pdftotext, pdfinfo and pdffonts (poppler-utils).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/globals.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/pagine/pagine.h"
#include "platform/text/text.h"
#include "printing/MenuStampa.h"
#include "printing/Stampa.h"
#include "printing/aperture.h"
#include "printing/file_stampa.h"
#include "settings/ArchCodici.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/pdf_letto.h"

using namespace printing;

namespace {

using testsupport::Comando;
using testsupport::PaginaOrizzontale;
using testsupport::PagineTesto;

bool Poppler() { return !Comando("command -v pdftotext pdfinfo pdffonts").empty(); }

// Counts the places where cosa occurs. The search resumes one character after each match, so
// overlapping matches count too: "aa" is found twice in "aaa".
size_t Conta(const std::string& testo, const std::string& cosa) {
    size_t n = 0;
    for (size_t p = testo.find(cosa); p != std::string::npos; p = testo.find(cosa, p + 1)) ++n;
    return n;
}

// Runs the real forms through the headless driver, with a data folder that also receives the PDF
// files. Workstation, clock, globals and print queues are shared state: the constructor sets them
// and the destructor puts them back.
class PaginePdf : public ::testing::Test {
protected:
    // The workstation is saved in the initializer, before the body replaces it. An empty queue
    // list pins "no printer installed"; a test that needs queues pins its own afterwards.
    PaginePdf() : prima_(files::CurrentWorkstation()) {
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        files::SetFixedNow(files::DateTime{2026, 3, 2, 10, 15, 0});
        core::G().NumeroHotel = 1;
        pagine::FissaStampanti(std::vector<std::string>{});  // whatever this machine has installed
        data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", 1}, {"RagioneSociale", "Hotel Lido"}});
        // Type 5 drives a printer: font 8 points compressed, 10 normal.
        data.add("Stampanti.mdb", "SetStampa", {{"TipoStampa", 5}, {"Compresso", "008000000000000001010"}, {"Grassetto", ""}});
    }
    ~PaginePdf() override {
        // nullopt lifts the pinning, which is not the same as the empty list set in the
        // constructor.
        pagine::FissaStampanti(std::nullopt);
        files::SetFixedNow(std::nullopt);
        files::SetWorkstation(prima_);
        core::ResetGlobals();
    }
    // These checks stand here and not in the constructor because googletest's skip and fatal
    // assertions return from the function, which a constructor does not allow. A build without
    // page output skips the tests, whereas missing tools make them fail.
    void SetUp() override {
        if (!pagine::Disponibile()) GTEST_SKIP() << "this build has no page output";
        ASSERT_TRUE(Poppler()) << "pdftotext, pdfinfo and pdffonts are needed: scripts/install-deps.sh installs them";
    }
    // Adds the one printer row of a test, numbered 1. The linea value decides where the pages go:
    // a name ending in .pdf is a file in the data folder, another name is a print queue.
    void stampante(const char* nome, const char* linea, long tipo = 5) {
        data.add("Stampanti.mdb", "Stampanti",
                 {{"Numero", 1}, {"NumeroHotel", 1}, {"Destinazione", nome}, {"Linea", linea}, {"TipoStampa", tipo}});
    }
    // Provinces P01.. of the code archive, and the listing of their codes
    // with a totalled column on the code type (2 for every row).
    void province(int quante) {
        // The number is padded to two digits so that ordering by Sigla, which is text, follows the
        // count: P02 comes before P10. The page checks depend on this order.
        for (int i = 1; i <= quante; ++i) {
            char sigla[16];
            std::snprintf(sigla, sizeof sigla, "P%02d", i);
            data.add(settings::FileCodici(2), "CodiciVari",
                     {{"NumeroHotel", 1}, {"Tipo", 2}, {"Sigla", sigla}, {"Descrizione", std::string("PROVINCIA ") + sigla}});
        }
        data.writeText("Comuni.stp", {std::string("0,Elenco Province,") + settings::FileCodici(2) + ",CodiciVari,",
                                      "1,Sigla,,,Sigla,6,N,S,", "2,Descrizione,,,Descrizione,20,N,S,", "3,Tipo,,,Tipo,5,S,S,"});
    }
    // "&Stampa" of the province card, then in the listing dialog: type = 2,
    // order by code, the first printer, the print type given, "&Stampa".
    void stampaProvince(bool compresso, const std::string& messaggio = "") {
        // Set before the form starts, so that the archive opens on the provinces.
        core::G().TipoCodice = 2;
        auto& archivio = ui.start<settings::ArchCodici>();
        // The script is registered before the click further down that opens the dialog, and runs
        // while the dialog is open.
        ui.expectDialog("Stampa", [&](forms::Form& f) {
            auto& s = static_cast<Stampa&>(f);
            // Field 0 takes the entry "Tipo" and field 8 the entry "Sigla". They are looked up by
            // text, so the test does not depend on their position in the lists.
            for (int campo : {0, 8})
                for (int k = 0; k < s.Combo1(campo).ListCount(); ++k)
                    if (s.Combo1(campo).List(k) == (campo == 0 ? "Tipo" : "Sigla")) s.Combo1(campo).select(k);
            s.Text1(0).type("2\r");
            s.Opt(compresso ? 0 : 1).click();
            // The message has to be expected before the buttons are clicked, since it appears in
            // answer to them.
            if (!messaggio.empty()) ui.expectMsgBox(messaggio, "Stampa", forms::vbOK, forms::vbExclamation);
            s.Tasto(0).click();
            s.Tasto(1).click();
        });
        archivio.Tasto(2).click();
        // Makes the test fail if the dialog, or an expected message, did not appear.
        ui.verifyAllExpectationsMet();
        archivio.Unload();
    }
    std::filesystem::path pdf(const char* nome) const { return data.path() / nome; }

    TestDataFolder data;
    forms::HeadlessDriver ui;

private:
    files::Workstation prima_;
};

}  // namespace

// With 20 lines a page and 5 of heading, 15 rows fit: 40 rows make pages of 15, 15 and 10. The
// other length, 60, would hold the whole listing on one page, so taking the wrong setting is
// noticed.
TEST_F(PaginePdf, ListingPagesRepeatTheHeadingAndBreakAtThePageLength) {
    province(40);
    stampante("PDF", "listato.pdf");
    // 20 lines a page in compressed print: the five header lines, then 15 rows.
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"LungPagComp", 20}, {"LungPagNoComp", 60}});
    stampaProvince(true);

    const auto pagine = PagineTesto(pdf("listato.pdf"));
    ASSERT_EQ(pagine.size(), 3u);
    const int righe[] = {15, 15, 10};
    for (size_t i = 0; i < pagine.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Conta(pagine[i], "Hotel : Hotel Lido"), 1u);
        EXPECT_EQ(Conta(pagine[i], "Elenco Province"), 1u);
        EXPECT_EQ(Conta(pagine[i], "02/03/2026"), 1u);
        EXPECT_EQ(Conta(pagine[i], "|Sigla |Descrizione"), 1u);
        // The search is in capitals, so the title "Elenco Province" does not add to the count.
        EXPECT_EQ(Conta(pagine[i], "PROVINCIA P"), size_t(righe[i]));
    }
    EXPECT_NE(pagine[0].find("|   P01|       PROVINCIA P01|    2|"), std::string::npos) << pagine[0];
    EXPECT_NE(pagine[1].find("|   P16|       PROVINCIA P16|    2|"), std::string::npos) << "the second page goes on in order";
    // The total of the type column (40 rows of 2) closes the last page only.
    EXPECT_NE(pagine[2].find("   80|"), std::string::npos);
    // The total belongs after the last row; finding it here would mean that pages are closed one
    // by one.
    EXPECT_EQ(pagine[0].find("   80|"), std::string::npos);
    EXPECT_FALSE(PaginaOrizzontale(pdf("listato.pdf")));
    EXPECT_NE(Comando("pdffonts '" + pdf("listato.pdf").string() + "'").find("LiberationMono"), std::string::npos)
        << "\"Courier New\" without FontStp.txt";
}

// Here the compressed length is 20 and the normal one 0, so a single page proves that the normal
// length was read. The font name is written with blanks around it and must still be recognised.
// The opening line keeps its own font.
TEST_F(PaginePdf, ListingInNormalPrintTakesItsPageLengthAndTheChosenFont) {
    province(40);
    stampante("PDF", "listato.pdf");
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"LungPagComp", 20}, {"LungPagNoComp", 0}});
    data.writeText("FontStp.txt", {"  Liberation Sans  "});
    stampaProvince(false);

    const auto pagine = PagineTesto(pdf("listato.pdf"));
    ASSERT_EQ(pagine.size(), 1u) << "page length 0: no page breaks";
    EXPECT_EQ(Conta(pagine[0], "PROVINCIA P"), 40u);
    const std::string fonts = Comando("pdffonts '" + pdf("listato.pdf").string() + "'");
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationSerif"), std::string::npos) << "the opening line in \"Times New Roman\"";
}

TEST_F(PaginePdf, ListingOnAQueueMakesItTheCurrentPrinter) {
    province(3);
    // Pinned queues write a PDF named after the queue into the folder given, so "Sala" prints to
    // Sala.pdf. Sala is second in the list on purpose: output sent to the first queue would leave
    // an Ufficio.pdf behind.
    pagine::FissaStampanti(std::vector<std::string>{"Ufficio", "Sala"}, data.path());
    stampante("SALA", "Sala");
    stampaProvince(true);
    EXPECT_EQ(PagineTesto(pdf("Sala.pdf")).size(), 1u);
    EXPECT_EQ(pagine::StampanteCorrente(), "Sala");
    EXPECT_FALSE(std::filesystem::exists(pdf("Ufficio.pdf")));
}

// Relies on the empty queue list of the constructor. The line "HP" is not a PDF file, so a queue
// is needed; the message names the line and not the destination "LASER", and no print file may be
// left.
TEST_F(PaginePdf, ListingWithoutAnyPrinterInstalledSaysSoAndPrintsNothing) {
    province(3);
    stampante("LASER", "HP");
    stampaProvince(true, "Nessuna stampante installata: impossibile stampare su HP.");
    EXPECT_FALSE(files::Exists(NomeFileStampa()));
}

TEST_F(PaginePdf, PrintMenuPrintsTheWorkstationFileInEitherOrientation) {
    stampante("PDF", "menu.pdf");
    // 30 lines a page: they fit a landscape page as well.
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"LungPagComp", 30}, {"LungPagNoComp", 60}});
    std::vector<std::string> righe;
    for (int i = 1; i <= 70; ++i) righe.push_back("RIGA " + std::to_string(i));
    // Written once, ahead of the loop, so the second pass also checks that printing leaves the
    // file in place.
    ASSERT_TRUE(ScriviFileStampa(righe));
    for (bool orizzontale : {false, true}) {
        SCOPED_TRACE(orizzontale);
        ui.expectDialog("MenuStampa", [&](forms::Form& f) {
            auto& m = static_cast<MenuStampa&>(f);
            // With no queue pinned, the list shows this placeholder, yet printing still works
            // because the printer row points to a PDF file.
            EXPECT_EQ(m.Combo2->List(0), "<nessuna stampante>");
            if (orizzontale) m.Chk2->click();
            m.Tasto(0).click();
            m.Tasto(2).click();
        });
        ApriMenuStampa();
        ui.verifyAllExpectationsMet();
        const auto pagine = PagineTesto(pdf("menu.pdf"));
        // 70 lines at 30 a page give 30, 30 and 10 in both orientations.
        ASSERT_EQ(pagine.size(), 3u);
        EXPECT_EQ(Conta(pagine[0], "RIGA "), 30u);
        // The line end makes this an exact match for the first line of the second page.
        EXPECT_NE(pagine[1].find("RIGA 31\n"), std::string::npos);
        EXPECT_EQ(Conta(pagine[2], "RIGA "), 10u);
        EXPECT_EQ(PaginaOrizzontale(pdf("menu.pdf")), orizzontale);
        // Removed so that the next pass reads its own output; otherwise a pass that printed
        // nothing would be judged on the earlier file.
        std::filesystem::remove(pdf("menu.pdf"));
    }
}

// The printer row names Ufficio but the user picks entry 1, the second queue, and that choice must
// win: Sala.pdf is written and Ufficio.pdf is not.
TEST_F(PaginePdf, PrintMenuOffersTheQueuesAndPrintsOnTheOneChosen) {
    pagine::FissaStampanti(std::vector<std::string>{"Ufficio", "Sala"}, data.path());
    stampante("LASER", "Ufficio");
    // The form feed stands on a line of its own and must neither print as text nor add an empty
    // page.
    ASSERT_TRUE(ScriviFileStampa({"PRIMA RIGA", "\f", "DOPO IL SALTO"}));
    ui.expectDialog("MenuStampa", [&](forms::Form& f) {
        auto& m = static_cast<MenuStampa&>(f);
        ASSERT_EQ(m.Combo2->ListCount(), 2);
        m.Combo2->select(1);
        m.Tasto(0).click();
        m.Tasto(2).click();
    });
    ApriMenuStampa();
    ui.verifyAllExpectationsMet();
    const auto pagine = PagineTesto(pdf("Sala.pdf"));
    ASSERT_EQ(pagine.size(), 2u) << "the form feed starts one page";
    EXPECT_NE(pagine[1].find("DOPO IL SALTO"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(pdf("Ufficio.pdf")));
}
