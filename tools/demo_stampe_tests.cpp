// The demo's prints as a clerk makes them into the PDF printer row, with the
// defaults every window opens with, read back from the PDF file: each keeps
// its last column on the page. And what the demo's registers and code
// listing hold for the windows that show and print them.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "availability/Disponibilita.h"
#include "availability/aperture.h"
#include "companies/ArchAgenzie.h"
#include "companies/ArchDitte.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/pagine/pagine.h"
#include "platform/text/text.h"
#include "printing/MenuStampa.h"
#include "printing/Stampa.h"
#include "printing/aperture.h"
#include "settings/ArchCodici.h"
#include "tools/demo_fixture.h"

namespace {

using namespace demo_prova;

// The PDF's text as one string, its pages one after the other.
std::string TestoPdf(const std::filesystem::path& pdf) {
    std::string tutto;
    for (const std::string& p : PagineTesto(pdf)) tutto += p + "\n";
    return tutto;
}

// The lines of a text that hold `cosa`.
std::vector<std::string> RigheCon(const std::string& testo, const std::string& cosa) {
    std::vector<std::string> righe;
    size_t inizio = 0;
    while (inizio < testo.size()) {
        size_t fine = testo.find('\n', inizio);
        if (fine == std::string::npos) fine = testo.size();
        std::string riga = testo.substr(inizio, fine - inizio);
        if (Contiene(riga, cosa)) righe.push_back(std::move(riga));
        inizio = fine + 1;
    }
    return righe;
}

class DemoStampe : public DemoStrade {
protected:
    void SetUp() override {
        if (!pagine::Disponibile()) GTEST_SKIP() << "this build has no page output";
        ASSERT_FALSE(Comando("command -v pdftotext").empty()) << "scripts/install-deps.sh installs poppler-utils";
    }
    // The print menu as it opens: "&Stampa" on its first destination.
    void StampaDalMenu() {
        ui.expectDialog("MenuStampa", [](forms::Form& f) {
            auto& m = static_cast<printing::MenuStampa&>(f);
            EXPECT_EQ(m.Combo1->Text(), demo::StampantePdf);
            EXPECT_EQ(m.Chk->Value(), 1) << "compressed print, as the menu opens";
            EXPECT_EQ(m.Chk2->Value(), 0) << "portrait, as the menu opens";
            m.Tasto(0).click();
            m.Tasto(2).click();
        });
    }
};

// Every listing a window hands to the listing dialog, printed with "&Stampa"
// as the dialog opens on its saved filter: the heading line ends with the
// last column's heading and its frame, and where the last column is
// totalled, so does the totals line.
TEST_F(DemoStampe, EveryListingKeepsItsLastColumnOnThePage) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, std::string>> parametri;
        const char* ultima;  // the heading of the last column
        bool totale;         // the last column is totalled
    };
    const std::vector<Caso> casi{
        {"Comuni", {}, "Naz.", false},
        {"Codici_Vari", {}, "Naz./Tipo", false},
        {"Tariffari", {}, "Prezzo", false},
        {"Clienti_Abituali", {}, "Camera", false},
        {"Ditte_Abituali", {}, "Partita IVA", false},
        {"Agenzie_Abituali", {}, "Comm. %", false},
        {"Soggiorni_Clienti", {{1, "1"}, {2, "BASSI ENRICO"}}, "Importo", true},
        {"Soggiorni_Ditte", {{1, "1"}, {2, "2"}}, "Importo", true},
        {"Soggiorni_Agenzie", {{1, "1"}, {2, "1"}}, "Importo", true},
        {"Note_Abituali", {}, "Nota", false},
        {"Files_Prenotazione", {{1, "1"}, {2, "1"}}, "File", false},
        {"Sottoconti", {{1, "1"}, {2, "1"}}, "Note", false},
        {"Supplementi", {{1, "1"}}, "Prezzo", false},
        {"Lista_Ospiti", {{7, "1"}, {8, "1"}}, "Numero doc.", false},
        {demo::ListatoPrenotazioni, {}, "Totale", true},
        {"Righe_Preventivo", {{1, "1"}, {2, "1"}}, "Importo", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::filesystem::remove(Pdf());
        auto& g = core::G();
        std::string* p[] = {&g.Param1, &g.Param2, &g.Param3, &g.Param4, &g.Param5, &g.Param6, &g.Param7, &g.Param8};
        for (std::string* v : p) v->clear();
        for (const auto& [k, valore] : c.parametri) *p[k - 1] = valore;
        g.NomeStampa = c.nome;
        ui.expectDialog("Stampa", [](forms::Form& f) {
            auto& s = static_cast<printing::Stampa&>(f);
            EXPECT_EQ(s.Combo1(9).Text(), demo::StampantePdf);
            EXPECT_EQ(s.Opt(0).Value(), 1) << "the saved filter asks for compressed print";
            s.Tasto(0).click();
            s.Tasto(1).click();
        });
        printing::ApriStampa();
        ui.verifyAllExpectationsMet();
        const std::string pdf = TestoPdf(Pdf());
        const std::vector<std::string> testate = RigheCon(pdf, text::ToUtf8(std::string("|") + c.ultima));
        ASSERT_FALSE(testate.empty()) << c.ultima << "\n" << pdf;
        for (const std::string& t : testate) {
            const std::string dopo = text::Trim(t.substr(t.rfind(text::ToUtf8(c.ultima)) + text::ToUtf8(c.ultima).size()));
            EXPECT_EQ(dopo, "|") << "the heading line ends with the last column\n" << t;
        }
        if (c.totale) {
            // The totals line: the frame's last but one line, a figure before its last bar.
            const std::vector<std::string> righe = RigheCon(pdf, "|");
            ASSERT_GE(righe.size(), 3u);
            const std::string totali = text::Trim(righe[righe.size() - 2]);
            ASSERT_GE(totali.size(), 2u);
            EXPECT_EQ(totali.back(), '|') << totali;
            const std::string ultimaCella = text::Trim(totali.substr(totali.rfind('|', totali.size() - 2) + 1,
                                                                     totali.size() - 2 - totali.rfind('|', totali.size() - 2)));
            EXPECT_TRUE(!ultimaCella.empty() && std::isdigit(static_cast<unsigned char>(ultimaCella[0])))
                << "the last column's total\n" << totali;
        }
    }
}

// The chart's three prints, each from its view, through the print menu as it
// opens: the last of the 20 days is on the page, and its figures too.
TEST_F(DemoStampe, TheChartsPrintsKeepTheirLastDayOnThePage) {
    struct Caso {
        const char* vista;
        int tasto;  // the button that gives the view
        bool domanda;
    };
    for (const Caso& c : {Caso{"dettagliata", 0, false}, Caso{"ridotta", 1, true}, Caso{"macro", 6, true}}) {
        SCOPED_TRACE(c.vista);
        std::filesystem::remove(Pdf());
        std::string inizio;
        ui.expectDialog("Disponibilita", [&](forms::Form& f) {
            auto& d = static_cast<availability::Disponibilita&>(f);
            inizio = d.Text1->Text();
            d.Tasto(c.tasto).click();
            if (c.domanda) ui.expectMsgBox("Stampa Camere Libere?", "Stampa Disponibilità", forms::vbYes, forms::vbQuestion);
            StampaDalMenu();
            d.Tasto(5).click();
            d.Tasto(2).click();
        });
        availability::ApriDisponibilita();
        ui.verifyAllExpectationsMet();
        // The 20 days after the period start.
        const std::chrono::sys_days ultimo = demo::Oggi() - std::chrono::days{1} + std::chrono::days{20};
        ASSERT_EQ(inizio, demo::Ggmmaaaa(demo::Oggi() - std::chrono::days{1}));
        const std::string pdf = TestoPdf(Pdf());
        const std::vector<std::string> date = RigheCon(pdf, "DATA");
        ASSERT_FALSE(date.empty()) << pdf;
        for (std::string riga : date) {
            riga = text::Trim(riga);
            int giorni = 0;
            for (char ch : riga) giorni += ch == '/';
            EXPECT_EQ(giorni, 20) << riga;
            const std::string giorno = demo::Ggmmaaaa(ultimo).substr(0, 5);
            EXPECT_TRUE(Contiene(riga, giorno)) << giorno << "\n" << riga;
            // The frame closes after the last day, as it opens before the first.
            EXPECT_EQ(riga.substr(riga.size() - 1), riga.substr(0, 1)) << riga;
        }
    }
}

// The day detail's print is 200 characters wide: printed with the print
// menu's defaults (portrait asked) it turns to landscape by itself, and its
// last column, the persons on all inclusive, is on the page. Names keep
// their accented capitals, as stored.
TEST_F(DemoStampe, TheDayDetailsPrintKeepsItsLastColumnWithTheMenusDefaults) {
    {
        db::Recordset rs = db::OpenDatabase("Scheda_Prenotazione.mdb").OpenRecordset("Scheda_Prenotazione");
        ASSERT_TRUE(rs.FindFirst("NumeroHotel = ? and NomeCliente = ?", {demo::Hotel, demo::OspiteInCasa}));
        rs.Edit();
        rs["NomeCliente"] = "NICOLÒ JÄGER ÅSA";
        rs.Update();
    }
    auto& c = core::G().CriteriRicerca;
    c.CercaData = "Totali";
    c.CercaCliente = "";
    c.CercaDitta = demo::Ggmmaaaa(demo::Oggi());
    ui.expectDialog("DettaglioDispo", [&](forms::Form& f) {
        StampaDalMenu();
        f["Tasto"](1).click();
        f["Tasto"](0).click();
    });
    availability::ApriDettaglioDispo();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(testsupport::PaginaOrizzontale(Pdf()));
    const std::string pdf = TestoPdf(Pdf());
    const std::vector<std::string> testate = RigheCon(pdf, "Cliente");
    ASSERT_FALSE(testate.empty()) << pdf;
    EXPECT_EQ(text::Trim(testate.front()).substr(text::Trim(testate.front()).size() - 2), "AI") << testate.front();
    EXPECT_TRUE(Contiene(pdf, text::ToUtf8("NICOLÒ JÄGER ÅSA"))) << pdf;
}

// The price lists' listing shows the stored "CAFFÈ" in its preview, in its
// print and in its spreadsheet export alike: no accented capital turns small
// or into a frame piece on the way, those shaped like frame corners included.
TEST_F(DemoStampe, AccentedCapitalsStayCapitalInTheListingsPreviewPrintAndExport) {
    const std::vector<std::pair<int, std::string>> voci{{13, "JÄGER ÁLVAREZ ÂME ÅSA SÃO"},
                                                         {14, "CAFFÈ ÊTRE NOËL ÎLE ÚRSULA"}};
    {
        db::Database d = db::OpenDatabase("Tariffari.mdb");
        for (const auto& [codice, descrizione] : voci)
            d.Execute("UPDATE Tariffari SET Descrizione = ? WHERE CodiceVoce = ?", {descrizione, codice});
    }
    core::G().NomeStampa = "Tariffari";
    std::string anteprima;
    ui.expectDialog("Stampa", [&](forms::Form& f) {
        auto& s = static_cast<printing::Stampa&>(f);
        ui.expectDialog("Anteprima", [&](forms::Form& a) {
            anteprima = a["Text1"](0).Text();
            a["Tasto"](7).click();  // the spreadsheet export
            a["Tasto"](0).click();
        });
        s.Tasto(2).click();
        s.Tasto(0).click();
        s.Tasto(1).click();
    });
    printing::ApriStampa();
    ui.verifyAllExpectationsMet();
    const std::string pdf = TestoPdf(Pdf());
    ASSERT_EQ(ui.documents().size(), 1u);
    const auto csv = files::ReadAll(ui.documents().front());
    ASSERT_TRUE(csv);
    for (const auto& [codice, voce] : voci) {
        EXPECT_TRUE(Contiene(anteprima, voce)) << voce << "\n" << anteprima;
        EXPECT_TRUE(Contiene(pdf, text::ToUtf8(voce))) << voce << "\n" << pdf;
        EXPECT_TRUE(Contiene(*csv, voce)) << voce << "\n" << *csv;
    }
}

// "&Stampa" of the code archive on the payment forms, previewed: the codes
// of every kind the archive lists (its filter "Tipo >= 4"), but not the
// operators' access codes, which the archive's own screen hides too.
TEST_F(DemoStrade, TheCodeListingLeavesOutTheOperatorsAccessCodes) {
    core::G().TipoCodice = 4;
    auto& archivio = ui.start<settings::ArchCodici>();
    std::string anteprima;
    ui.expectDialog("Stampa", [&](forms::Form& f) {
        auto& s = static_cast<printing::Stampa&>(f);
        EXPECT_EQ(s.Text1(0).Text(), "4");
        ui.expectDialog("Anteprima", [&](forms::Form& a) {
            anteprima = a["Text1"](0).Text();
            a["Tasto"](0).click();
        });
        s.Tasto(2).click();
        s.Tasto(1).click();
    });
    archivio.Tasto(2).click();
    ui.verifyAllExpectationsMet();
    archivio.Unload();
    for (const char* codice : {"CARTA DI CREDITO", "FAMIGLIA"}) EXPECT_TRUE(Contiene(anteprima, codice)) << codice;
    for (const char* operatore : demo::Operatori) EXPECT_FALSE(Contiene(anteprima, operatore)) << operatore << "\n" << anteprima;
    EXPECT_FALSE(Contiene(anteprima, "BIANCHI")) << anteprima;
}

// The companies, agencies and customers hold the nation's code of the code
// archive: Enter in "Nazione" of a company's card keeps it, and the
// e-invoice recipient code follows from it.
TEST_F(DemoStrade, TheRegistersHoldNationCodesThatTheCardsKeep) {
    const auto nazioni = data.rows("Comuni.mdb", "CodiciVari", "NumeroHotel = 1 and Tipo = 0");
    const auto nota = [&](const std::string& sigla) {
        for (auto n : nazioni)
            if (text::Trim(n["Sigla"].AsString()) == sigla) return true;
        return false;
    };
    for (const auto& [file, tabella] : {std::pair{"DitteAbituali.mdb", "DitteAbituali"},
                                        {"AgenzieAbituali.mdb", "AgenzieAbituali"},
                                        {"ClientiAbituali.mdb", "ClientiAbituali"}})
        for (auto& r : data.rows(file, tabella)) EXPECT_TRUE(nota(text::Trim(r["Nazione"].AsString()))) << tabella;

    data.writeParametri({{86, "S"}});
    auto& ditte = ui.start<companies::ArchDitte>();
    for (const char* nome : {demo::DittaAllotment, "TECNOSISTEMI SPA", "STUDIO LEGALE FERRI"}) {
        SCOPED_TRACE(nome);
        bool scelta = false;
        for (int i = 0; i < ditte.List1->ListCount() && !scelta; ++i)
            if (text::Trim(ditte.List1->List(i)).rfind(nome, 0) == 0 ||
                std::string(nome).rfind(text::RTrim(ditte.List1->List(i).substr(0, 20)), 0) == 0) {
                ditte.List1->select(i);
                scelta = true;
            }
        ASSERT_TRUE(scelta);
        ASSERT_EQ(ditte.Text1(1).Text(), nome);
        ditte.Text1(32).SetText("");
        ditte.Text1(6).focus();
        ditte.Text1(6).type("\r");
        EXPECT_EQ(ditte.Text1(6).Text(), "I");
        EXPECT_EQ(ditte.Text1(32).Text(), "0000000") << "the recipient code of an Italian company";
    }
    ui.verifyAllExpectationsMet();
}

}  // namespace
