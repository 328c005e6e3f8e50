// "Annulla" in an input box whose answer a write or a start depends on gives
// up the action the box asks for, on every window that asks one: the tables
// and the files of the data folder stay as they were, no program or copy is
// started, and no further box follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "companies/ArchAgenzie.h"
#include "companies/ArchDitte.h"
#include "companies/aperture.h"
#include "core/globals.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "printing/UtilitaStampe1.h"
#include "quotes/Preventivi.h"
#include "quotes/aperture.h"
#include "testsupport/archivio.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"

namespace demo_prova {
namespace {

constexpr const char* NomePreventivo = "Inserire il nome da assegnare al preventivo";
constexpr const char* RegistraPreventivo = "Registra Preventivo";
constexpr const char* CodiceDitta = "Inserire il codice da assegnare alla Ditta";
constexpr const char* AssegnaCodice = "Assegnazione Codice";

// "ggmmaa", as typed into the quote's date boxes.
std::string Digitata(sys_days g) {
    const std::string d = demo::Ggmmaaaa(g);
    return d.substr(0, 2) + d.substr(3, 2) + d.substr(8, 2);
}

class Annulla;
struct Caso {
    const char* nome;
    std::function<void(Annulla&)> strada;
};

class Annulla : public DemoStrade, public ::testing::WithParamInterface<Caso> {
public:
    using DemoStrade::Trova;
    using DemoStrade::ui;

    // The clerk meets the box asking `domanda` on `clic` and answers
    // "Annulla": nothing of the folder changes, nothing is started, and any
    // other box fails the test.
    void Annullata(const std::string& domanda, const std::string& titolo, const std::function<void()>& clic) {
        const std::vector<std::string> tabelle = StatoArchivio();
        const std::map<std::string, std::string> file = File();
        const size_t avviati = ui.started().size();
        ui.expectInputBoxCancel(domanda, titolo);
        clic();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(DifferenzeArchivio(tabelle, StatoArchivio()), std::vector<std::string>{});
        EXPECT_EQ(File(), file);
        EXPECT_EQ(ui.started().size(), avviati);
    }

    // The quote window as the chart opens it, worked by `guida` and left
    // with "&Esci".
    void Preventivo(const std::function<void(quotes::Preventivi&)>& guida) {
        ui.expectDialog("Preventivi", [&](forms::Form& f) {
            auto& q = static_cast<quotes::Preventivi&>(f);
            guida(q);
            if (q.IsLoaded()) q.Tasto(3).click();
        });
        quotes::ApriPreventivi();
        ui.verifyAllExpectationsMet();
    }
    // Three low-season nights for two in a double, bed and breakfast: the
    // window's line list priced.
    static void Intestazione(quotes::Preventivi& q) {
        const sys_days arrivo = Bassa(10, 3);
        q.Text1(0).type(Digitata(arrivo) + "\r" + Digitata(arrivo + days{3}) + "\r\r2\rDBL\r\rSTD\r\rBB\r");
        ASSERT_GT(q.List1(1).ListCount(), 0);
    }
    // Quote 1, "ROSSI ANNA", stored with "&Registra", then found again with
    // "&Trova" and loaded.
    void PreventivoCaricato(const std::function<void(quotes::Preventivi&)>& guida) {
        Preventivo([&](quotes::Preventivi& q) {
            Intestazione(q);
            ui.expectInputBox(NomePreventivo, RegistraPreventivo, "ROSSI ANNA");
            ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", forms::vbNo,
                            forms::vbQuestion | forms::vbDefaultButton2);
            q.Tasto(0).click();
            ui.expectInputBox("Inserire il nominativo da cercare", "Trova Preventivo", "rossi");
            q.Tasto(8).click();
            ASSERT_EQ(q.List1(2).ListCount(), 1);
            q.List1(2).select(0);
            ui.verifyAllExpectationsMet();
            ASSERT_EQ(core::G().NumeroPreventivo, 1);
            ASSERT_EQ(core::G().NomePreventivo, "ROSSI ANNA");
            guida(q);
        });
        EXPECT_EQ(data.count("Preventivi.mdb", "NomiPreventivi", "Progressivo = 1 and Descrizione = 'ROSSI ANNA'"), 1);
    }
    // Every file of the data folder but its databases and locks (which are
    // never opened by path), with what it holds.
    std::map<std::string, std::string> File() const {
        std::map<std::string, std::string> out;
        for (const auto& voce : std::filesystem::directory_iterator(data.path())) {
            if (!voce.is_regular_file()) continue;
            const std::string nome = voce.path().filename().string();
            const std::string minuscolo = text::LCase(nome);
            if (minuscolo.find(".mdb") != std::string::npos || minuscolo.find(".lck") != std::string::npos) continue;
            std::ifstream in(voce.path(), std::ios::binary);
            std::ostringstream testo;
            testo << in.rdbuf();
            out[nome] = testo.str();
        }
        return out;
    }
    // A card of a company or agency register picked from its list by name.
    static void Scegli(forms::Control& lista, const std::string& nome) {
        for (int i = 0; i < lista.ListCount(); ++i)
            if (text::RTrim(lista.List(i).substr(0, 20)) == nome) return lista.select(i);
        ADD_FAILURE() << nome << " not listed";
    }
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

TEST_P(Annulla, GivesUpWhatTheBoxAsksFor) { GetParam().strada(*this); }

const Caso Casi[] = {
    // The quote's name, on each button that saves the quote first.
    {"StoredQuoteRegistra",
     [](Annulla& t) {
         t.PreventivoCaricato([&](quotes::Preventivi& q) {
             const int righe = q.List1(1).ListCount();
             t.Annullata(NomePreventivo, RegistraPreventivo, [&] { q.Tasto(0).click(); });
             // Not saved, so not cleared: the quote stays on screen as loaded.
             EXPECT_EQ(q.List1(1).ListCount(), righe);
             EXPECT_EQ(core::G().NumeroPreventivo, 1);
             EXPECT_EQ(core::G().NomePreventivo, "ROSSI ANNA");
         });
     }},
    {"StoredQuotePrenot",
     [](Annulla& t) {
         t.PreventivoCaricato([&](quotes::Preventivi& q) {
             t.Annullata(NomePreventivo, RegistraPreventivo, [&] { q.Tasto(4).click(); });
             EXPECT_TRUE(q.IsLoaded());
         });
     }},
    {"StoredQuoteAnagr",
     [](Annulla& t) {
         // The quote's customer window does not open.
         t.PreventivoCaricato([&](quotes::Preventivi& q) {
             t.Annullata(NomePreventivo, RegistraPreventivo, [&] { q.Tasto(9).click(); });
         });
     }},
    {"NewQuoteRegistra",
     [](Annulla& t) {
         // No quote number is drawn.
         t.Preventivo([&](quotes::Preventivi& q) {
             Annulla::Intestazione(q);
             t.Annullata(NomePreventivo, RegistraPreventivo, [&] { q.Tasto(0).click(); });
             EXPECT_EQ(core::G().NumeroPreventivo, 0);
         });
     }},
    {"NewQuotePrenot",
     [](Annulla& t) {
         t.Preventivo([&](quotes::Preventivi& q) {
             Annulla::Intestazione(q);
             t.Annullata(NomePreventivo, RegistraPreventivo, [&] { q.Tasto(4).click(); });
             EXPECT_EQ(core::G().NumeroPreventivo, 0);
         });
     }},
    // The reason of a booking's cancellation.
    {"BookingCancellation",
     [](Annulla& t) {
         auto& s = t.ui.start<RIVizivNDT>();
         t.Trova(s, 2);
         t.ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes,
                           forms::vbQuestion | forms::vbDefaultButton2);
         t.Annullata("Inserire il motivo della cancellazione!", "Prenotazioni", [&] { s.Tasto(1).click(); });
         EXPECT_EQ(core::G().NumeroPrenotazione, 2);
     }},
    // The code typed for a company or an agency card (option "D"), new or stored.
    {"NewCompanyCode",
     [](Annulla& t) {
         core::G().CodiceAssistenza = "D";
         auto& f = t.ui.start<companies::ArchDitte>();
         f.Tasto(7).click();
         f.Text1(1).SetText("NUOVA DITTA");
         f.Text1(6).SetText("I");
         t.Annullata(CodiceDitta, AssegnaCodice, [&] { f.Tasto(0).click(); });
         EXPECT_EQ(f.Text1(1).Text(), "NUOVA DITTA");  // the card stays as typed
     }},
    {"StoredCompanyCode",
     [](Annulla& t) {
         core::G().CodiceAssistenza = "D";
         auto& f = t.ui.start<companies::ArchDitte>();
         Annulla::Scegli(*f.List1, "TECNOSISTEMI SPA");
         ASSERT_EQ(f.Text1(0).Text(), "2");
         f.Text1(3).SetText("LECCO");
         t.Annullata(CodiceDitta, AssegnaCodice, [&] { f.Tasto(0).click(); });
     }},
    {"NewAgencyCode",
     [](Annulla& t) {
         core::G().CodiceAssistenza = "D";
         auto& f = t.ui.start<companies::ArchAgenzie>();
         f.Tasto(7).click();
         f.Text1(1).type("NUOVA AGENZIA");
         t.Annullata(CodiceDitta, AssegnaCodice, [&] { f.Tasto(0).click(); });
         EXPECT_EQ(f.Text1(1).Text(), "NUOVA AGENZIA");
     }},
    {"StoredAgencyCode",
     [](Annulla& t) {
         core::G().CodiceAssistenza = "D";
         auto& f = t.ui.start<companies::ArchAgenzie>();
         Annulla::Scegli(*f.List1, "AGENZIA SOLE E MARE");
         ASSERT_EQ(f.Text1(0).Text(), "1");
         f.Text1(3).SetText("CERVIA");
         t.Annullata(CodiceDitta, AssegnaCodice, [&] { f.Tasto(0).click(); });
     }},
    // The date a company's documents are re-headed from.
    {"CompanyDocumentsDate",
     [](Annulla& t) {
         t.Annullata("Da quale data devono essere aggiornati i documenti?", "Data riferimento",
                     [] { companies::CambiaDoc(2); });
     }},
    // The program a free call starts.
    {"FreeProgramCall",
     [](Annulla& t) {
         core::G().NumeroElencoStampe = 3;
         auto& u = t.ui.start<printing::UtilitaStampe1>();
         t.Annullata("Nome Programma", "Chiamata libera", [&] { u.Tasto(0).click(); });
     }},
};

INSTANTIATE_TEST_SUITE_P(Finestre, Annulla, ::testing::ValuesIn(Casi),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace demo_prova
