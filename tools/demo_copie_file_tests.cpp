// Two copies of the program on one workstation at work at once, each with a
// file of its own that only this program reads: copy A opens the window
// that reads its file, copy B writes and reads its own meanwhile, and A goes
// on with what it wrote itself. The files the suite's other programs read
// keep one name for the workstation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/copia_programma.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/pagine/pagine.h"
#include "platform/text/text.h"
#include "printing/Anteprima.h"
#include "printing/MenuStampa.h"
#include "printing/file_stampa.h"
#include "printing/parametri_stampa.h"
#include "testsupport/server_tests.h"
#include "tools/demo_fixture.h"

// With the data folders on the test server too.
RIVIZIV_SERVER_TESTS("DemoCopieFile.*");

namespace demo_prova {
namespace {

class DemoCopieFile : public DemoStrade {
protected:
    // A file's lines as this copy reads them, joined.
    static std::string Testo(const std::string& nome) {
        std::string t;
        for (const std::string& r : files::ReadLines(nome).value_or(std::vector<std::string>{})) t += r + "\n";
        return t;
    }
    static std::string TestoPdf(const std::filesystem::path& pdf) {
        std::string t;
        for (const std::string& p : PagineTesto(pdf)) t += p + "\n";
        return t;
    }
    // The day detail's report of `giorno` (DD/MM/YYYY) made ready with its
    // print button; `menu` drives the print menu it opens.
    void Rapporto(const std::string& giorno, const std::function<void(printing::MenuStampa&)>& menu) {
        auto& c = core::G().CriteriRicerca;
        c.CercaData = "Totali";
        c.CercaCliente = "";
        c.CercaDitta = giorno;
        ui.expectDialog("DettaglioDispo", [&](forms::Form& f) {
            ui.expectDialog("MenuStampa", [&](forms::Form& m) { menu(static_cast<printing::MenuStampa&>(m)); });
            f["Tasto"](1).click();
            f["Tasto"](0).click();
        });
        availability::ApriDettaglioDispo();
        ui.verifyAllExpectationsMet();
    }
};

// For every file a copy names for itself: A writes it and opens the window
// reading it; B, started meanwhile on the same workstation, writes and reads
// its own; A's window then shows, saves and prints what A wrote.
TEST_F(DemoCopieFile, EachCopyReadsTheFilesItWroteForItselfWhileAnotherCopyWritesItsOwn) {
    if (!pagine::Disponibile()) GTEST_SKIP() << "this build has no page output";
    // A's report the day detail of a night of demo booking 2, whose guest
    // it names; B's that of a day long after, which does not.
    const auto stanza = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                  "NumeroHotel = 1 and NumeroPrenotazione = 2");
    ASSERT_EQ(stanza.size(), 1u);
    const auto scheda = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                  "NumeroHotel = 1 and NumeroPrenotazione = 2");
    ASSERT_EQ(scheda.size(), 1u);
    const std::string giornoA = Video(stanza[0].at("DataArrivo").AsString());
    const std::string giornoB = core::SommaGiorni(Video(stanza[0].at("DataPartenza").AsString()), 200);
    const std::string ospite = text::Trim(scheda[0].at("NomeCliente").AsString());
    ASSERT_NE(ospite, "");
    for (const core::FileDellaCopia& f : core::FileDelleCopie) {
        SCOPED_TRACE(f.radice);
        const std::string nomeA = core::NomeFileDellaCopia(f.file, 1, 0), nomeB = core::NomeFileDellaCopia(f.file, 1, 1);
        EXPECT_NE(nomeA, nomeB);
        Pipe pronta, aperta, fatta;
        std::string scrittoB;  // what B's road left in its file, as B read it

        const pid_t copiaA = Postazione(1, [&](RIVizivNDT& s) {
            ASSERT_EQ(core::G().CopiaPostazione, 0);
            pronta.Send();
            // Copy B at work while A's window is open on what A wrote.
            const auto meanwhile = [&] {
                aperta.Send();
                ASSERT_TRUE(fatta.Wait(120000));
            };
            switch (f.file) {
                case core::FileCopia::Stampa:
                    Rapporto(giornoA, [&](printing::MenuStampa& m) {
                        const std::string mio = Testo(printing::NomeFileStampa());
                        ASSERT_TRUE(Contiene(mio, ospite)) << mio;
                        meanwhile();
                        // The preview shows A's report; a correction saved
                        // goes into A's file.
                        ui.expectDialog("Anteprima", [&](forms::Form& a) {
                            auto& p = static_cast<printing::Anteprima&>(a);
                            EXPECT_TRUE(Contiene(p.Text1->Text(), ospite)) << p.Text1->Text();
                            p.Text1->SetText("CORRETTO DA A\r\n" + p.Text1->Text());
                            p.Tasto(6).click();  // "Salva"
                            p.Tasto(0).click();
                        });
                        m.Tasto(1).click();
                        EXPECT_TRUE(Contiene(Testo(printing::NomeFileStampa()), "CORRETTO DA A"));
                        // Printed: A's report, as corrected.
                        std::filesystem::remove(Pdf());
                        m.Tasto(0).click();
                        const std::string pdf = TestoPdf(Pdf());
                        EXPECT_TRUE(Contiene(pdf, "CORRETTO DA A") && Contiene(pdf, ospite)) << pdf;
                        m.Tasto(2).click();
                    });
                    break;
                case core::FileCopia::PersoneEta:
                case core::FileCopia::Segmenti: {
                    // The hand-off as the booking screen writes it for A's card,
                    // read by the window it opens.
                    const std::string dialogo = f.file == core::FileCopia::Segmenti ? "InsSegmenti" : "ARBG";
                    ui.expectDialog(dialogo, [&](forms::Form& d) {
                        const std::string mio = Testo(core::NomeFileDellaCopia(f.file));
                        ASSERT_NE(mio, "");
                        meanwhile();
                        EXPECT_EQ(Testo(core::NomeFileDellaCopia(f.file)), mio) << "A's hand-off, after B's";
                        d["T"](1).click();  // "&Esci"
                        if (d.IsLoaded()) d.Unload();
                    });
                    if (f.file == core::FileCopia::Segmenti) {
                        s.Text1(34).focus();
                        s.Text1(34).type("+");
                    } else {
                        Invio(s.Text1(19), "DBL");
                        s.Text1(20).focus();
                        s.Text1(20).SetText("3");
                        s.Text1(20).type("+");
                    }
                    ui.verifyAllExpectationsMet();
                    break;
                }
            }
            // The files the outside runners read: one for the workstation.
            EXPECT_EQ(printing::NomeFileParametri3(), "Stampa31.pss");
            s.Tasto(4).click();  // "&Esci"
        });
        ASSERT_TRUE(Attendi(pronta, copiaA));

        const pid_t copiaB = Postazione(1, [&](RIVizivNDT& s) {
            ASSERT_EQ(core::G().CopiaPostazione, 1);
            ASSERT_TRUE(aperta.Wait(120000));
            switch (f.file) {
                case core::FileCopia::Stampa:
                    Rapporto(giornoB, [&](printing::MenuStampa& m) {
                        const std::string mio = Testo(printing::NomeFileStampa());
                        EXPECT_NE(mio, "");
                        EXPECT_FALSE(Contiene(mio, ospite)) << mio;
                        std::filesystem::remove(Pdf());
                        m.Tasto(0).click();
                        const std::string pdf = TestoPdf(Pdf());
                        EXPECT_NE(pdf, "");
                        EXPECT_FALSE(Contiene(pdf, ospite)) << pdf;
                        m.Tasto(2).click();
                    });
                    break;
                case core::FileCopia::PersoneEta:
                case core::FileCopia::Segmenti: {
                    const std::string dialogo = f.file == core::FileCopia::Segmenti ? "InsSegmenti" : "ARBG";
                    ui.expectDialog(dialogo, [&](forms::Form& d) {
                        d["T"](1).click();  // "&Esci"
                        if (d.IsLoaded()) d.Unload();
                    });
                    if (f.file == core::FileCopia::Segmenti) {
                        s.Text1(34).focus();
                        s.Text1(34).type("+");
                    } else {
                        Invio(s.Text1(19), "SGL");
                        s.Text1(20).focus();
                        s.Text1(20).SetText("1");
                        s.Text1(20).type("+");
                    }
                    ui.verifyAllExpectationsMet();
                    break;
                }
            }
            EXPECT_EQ(printing::NomeFileParametri3(), "Stampa31.pss");
            fatta.Send();
            s.Tasto(4).click();  // "&Esci"
        });

        EXPECT_TRUE(Finita(copiaB));
        EXPECT_TRUE(Finita(copiaA));
        // Each file holds what its own copy wrote last.
        const std::string a = Testo(nomeA), b = Testo(nomeB);
        EXPECT_NE(a, "");
        EXPECT_NE(b, "");
        EXPECT_NE(a, b);
        if (f.file == core::FileCopia::Stampa) {
            EXPECT_TRUE(Contiene(a, "CORRETTO DA A") && Contiene(a, ospite)) << a;
            EXPECT_FALSE(Contiene(b, "CORRETTO DA A") || Contiene(b, ospite)) << b;
        }
    }
}

}  // namespace
}  // namespace demo_prova
