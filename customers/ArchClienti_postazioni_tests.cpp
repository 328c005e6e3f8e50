// The rows typed for a new customer card before it has its code (its
// department discounts, its default segments) belong to that card on its own
// workstation: two new cards typed at once on two workstations keep their
// own, and a new card put away unsaved takes its rows away with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "booking_records/InsSegmenti.h"
#include "core/avvio.h"
#include "core/copia_programma.h"
#include "customers/ScontoAbituali.h"
#include "customers/archclienti_test_fixture.h"
#include "platform/db/schema.h"
#include "testsupport/processes.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("SchedaNuovaPostazione.*");

using customers::ArchClienti;
using Lines = std::vector<std::string>;

namespace {

class SchedaNuovaPostazione : public RegistroClienti {
protected:
    SchedaNuovaPostazione() {
        Contatore(57);
        Cliente(40, "ANZIANO");
        for (const char* reparto : {"BAR", "RIST"})
            data.add("Reparti.mdb", "Reparti", {{"NumeroHotel", 1}, {"Sigla", reparto}, {"Descrizione", reparto}});
    }

    // F1 on the card's discount: `sconto` typed for the department on line
    // `riga` of the window (BAR 0, RIST 1), and the discounts saved.
    void Sconto(ArchClienti& f, int riga, const char* sconto) {
        ui.expectDialog("ScontoAbituali", [riga, sconto](forms::Form& form) {
            auto& w = static_cast<customers::ScontoAbituali&>(form);
            w.List1->select(riga);
            w.Text1->SetText(sconto);
            w.Text1->pressEnter();
            w.T->click();
        });
        f.Text1(20).pressKey(forms::vbKeyF1);
    }
    // "+" in the customer type: the segment window, handed the card, given
    // `sigla` as the first kind's code.
    void Segmento(ArchClienti& f, const char* sigla) {
        const std::string codice = sigla;
        ui.expectDialog("InsSegmenti", [codice](forms::Form& form) {
            auto& w = static_cast<booking_records::InsSegmenti&>(form);
            w.Text1(0).SetText(codice);
            w.T(0).click();
        });
        f.Text1(22).type("+");
    }
    // The discounts ("BAR 15") and segments stored under a customer's code.
    Lines Righe(int32_t codice) {
        Lines v;
        // The window saves a line for every department: 0 is no discount.
        for (auto& r : data.rows("ScoRep_Abituali.mdb", "ScoRepAbi", "CodiceCliente = ? and Sconto <> 0", {codice}))
            v.push_back(r["Reparto"].AsString() + " " + r["Sconto"].AsString());
        std::sort(v.begin(), v.end());
        for (auto& r : data.rows("TipiAssegnati.mdb", "TipiClienti", "NumeroPrenotazione = 999999 and CodiceCliente = ?",
                                 {codice}))
            v.push_back(r["Sigla"].AsString());
        return v;
    }
    int32_t CodiceDi(const std::string& nome) {
        const auto r = data.rows(customers::FileClienti, "ClientiAbituali", "CognomeNome = ?", {nome});
        return r.size() == 1 ? static_cast<int32_t>(r[0].at("Codice").AsLong()) : 0;
    }
};

// A second card (RIST 10) is typed and waits; the first card (BAR 15) is
// typed and saved as ROSSI MARIO; the second card is then saved. Each
// customer has the rows typed on its own card, and nothing is left under
// either working code: on two workstations, and in two copies of the
// program on one workstation (each holding its slot as the program's start
// takes it), whose opening of the register clears its own code only.
TEST_F(SchedaNuovaPostazione, TwoNewCardsTypedAtOnceKeepTheirOwnRows) {
    const struct {
        const char* caso;
        int postazioneSeconda, postazionePrima;
    } casi[] = {{"two workstations", 2, 1}, {"two copies on one workstation", 1, 1}};
    int32_t codice = 57;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const int32_t rossi = ++codice, bianchi = ++codice;
        // The card typed second in time is the slot taken second.
        const int32_t lavoroSeconda = core::NumeroDiLavoro(c.postazioneSeconda, 0);
        const int32_t lavoroPrima = core::NumeroDiLavoro(c.postazionePrima, c.postazionePrima == c.postazioneSeconda ? 1 : 0);
        Pipe scritta, registrata;
        const pid_t seconda = Postazione(c.postazioneSeconda, [&] {
            core::PrendiPostazione();
            ArchClienti& f = Apri(0);
            ASSERT_EQ(f.Text1(0).Text(), std::to_string(lavoroSeconda));
            Sconto(f, 1, "10");
            Segmento(f, "LEI");
            scritta.Send();
            ASSERT_TRUE(registrata.Wait(60000));
            f.Text1(1).type("BIANCHI LUCA " + std::to_string(bianchi));
            NoNote();
            f.Tasto(0).click();
            f.Unload();
            core::LasciaPostazione();
        });
        const pid_t prima = Postazione(c.postazionePrima, [&] {
            ASSERT_TRUE(scritta.Wait(60000));
            core::PrendiPostazione();
            ArchClienti& f = Apri(0);
            ASSERT_EQ(f.Text1(0).Text(), std::to_string(lavoroPrima));
            EXPECT_EQ(Righe(lavoroSeconda), (Lines{"RIST 10", "LEI"})) << "the other card's rows, after this opening";
            Sconto(f, 0, "15");
            Segmento(f, "BUS");
            f.Text1(1).type("ROSSI MARIO " + std::to_string(rossi));
            NoNote();
            f.Tasto(0).click();
            f.Unload();
            core::LasciaPostazione();
            registrata.Send();
        });
        EXPECT_TRUE(Finita(prima));
        EXPECT_TRUE(Finita(seconda));

        EXPECT_EQ(CodiceDi("ROSSI MARIO " + std::to_string(rossi)), rossi);
        EXPECT_EQ(CodiceDi("BIANCHI LUCA " + std::to_string(bianchi)), bianchi);
        EXPECT_EQ(Righe(rossi), (Lines{"BAR 15", "BUS"}));
        EXPECT_EQ(Righe(bianchi), (Lines{"RIST 10", "LEI"}));
        for (const db::WorkingCodeTable& t : db::WorkingCodeTables("Clienti"))
            EXPECT_EQ(data.count(t.file, t.table, t.column + " < 0"), 0) << t.table;
    }
}

// Whatever puts a new card away unsaved takes its rows with it: the next new
// card saved on the workstation starts with none of them. Another
// workstation's new card and a stored customer keep theirs.
TEST_F(SchedaNuovaPostazione, ANewCardPutAwayUnsavedTakesItsRowsWithIt) {
    const struct {
        const char* strada;
        std::function<void(ArchClienti&)> lascia;
    } strade[] = {
        {"\"&Inserisci\"", [](ArchClienti& f) { f.Tasto(7).click(); }},
        {"a stored card found and picked",
         [](ArchClienti& f) {
             f.Text1(1).SetFocus();
             f.Text1(1).SetText("ANZ");
             f.Tasto(8).click();
             ScegliNome(*f.List1, "ANZIANO");
         }},
        {"the window closed", [](ArchClienti& f) { f.Unload(); }},
        {"\"&Esci\"", [](ArchClienti& f) { f.Tasto(6).click(); }},
    };
    data.add("ScoRep_Abituali.mdb", "ScoRepAbi", {{"NumeroHotel", 1}, {"CodiceCliente", -2}, {"Reparto", "BAR"}, {"Sconto", 5}});
    data.add("ScoRep_Abituali.mdb", "ScoRepAbi", {{"NumeroHotel", 1}, {"CodiceCliente", 40}, {"Reparto", "RIST"}, {"Sconto", 3}});
    int n = 0;
    for (const auto& s : strade) {
        SCOPED_TRACE(s.strada);
        ArchClienti& f = Apri(0);
        ASSERT_EQ(f.Text1(0).Text(), "-1");
        Sconto(f, 0, "15");
        Segmento(f, "BUS");
        ASSERT_EQ(Righe(-1), (Lines{"BAR 15", "BUS"}));
        s.lascia(f);
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Righe(-1), Lines{});

        ArchClienti& g = Apri(0);
        g.Tasto(7).click();
        const std::string nome = "NUOVO " + std::to_string(++n);
        g.Text1(1).type(nome);
        NoNote();
        g.Tasto(0).click();
        g.Unload();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Righe(CodiceDi(nome)), Lines{});
    }
    EXPECT_EQ(Righe(-2), Lines{"BAR 5"});
    EXPECT_EQ(Righe(40), Lines{"RIST 3"});
}

}  // namespace
