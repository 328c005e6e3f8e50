// The supplements a hotel registers for a room and for a company
// ("Supplementi e Riduzioni") on both sheets: every build of a room's lines
// charges them, on a new card and on a stored booking, with or without the
// booking's own composition of the arrangement, and each stay costs what
// the tables count.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "occupancy/occupancy.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "tools/conto_tabelle.h"
#include "tools/demo_conto_fixture.h"
#include "tools/demo_dati.h"
#include "tools/demo_interno.h"
#include "testsupport/server_tests.h"

namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("Fogli/DemoSupplementi.*");

using namespace demo_prova;
using text::Currency;

// The supplement of a room (a view of the sea) and the company's (its
// agreement), each priced by the two lists, and the company they are
// registered for.
constexpr int kVoceCamera = 20, kVoceDitta = 21;
constexpr int kDitta = 2;
constexpr const char* kNomeDitta = "TECNOSISTEMI SPA";

class DemoSupplementi : public DemoDoppie {
protected:
    DemoSupplementi() {
        Voce(kVoceCamera, "SUPPLEMENTO VISTA MARE", 10, 20);
        Voce(kVoceDitta, "SUPPLEMENTO CONVENZIONE", 3, 6);
        Supplemento(std::to_string(kDitta), kVoceDitta);
    }
    static void Voce(int codice, const char* descrizione, int bassa, int alta) {
        demo::Aggiungi("VociFattura.mdb", "VociFattura",
                       {{"NumeroHotel", demo::Hotel}, {"Codice", codice}, {"Descrizione", descrizione},
                        {"Importo", Currency(alta)}, {"Reparto", "EXT"}, {"NConto", 1}, {"Pacchetto", 0}});
        for (const auto& [listino, prezzo] : {std::pair{"BASSA", bassa}, {"ALTA", alta}})
            demo::Aggiungi("Tariffari.mdb", "Tariffari",
                           {{"NumeroHotel", demo::Hotel}, {"Sigla", listino}, {"CodiceVoce", codice},
                            {"Importo", Currency(prezzo)}, {"Descrizione", descrizione}, {"VocePrincipale", 0},
                            {"VariazionePercentuale", 0}, {"VariazioneImporto", Currency(0)}});
    }
    static void Supplemento(const std::string& chi, int voce) {
        demo::Aggiungi("SupplCamere.mdb", "SupplCamere",
                       {{"NumeroHotel", demo::Hotel}, {"NumeroCamera", chi}, {"Codice", voce}, {"Descrizione", "SUPPL"}});
    }
    // Four nights from the first day at least `dopo` days on whose stay
    // has two nights in low season and two in high.
    static sys_days ACavallo(int dopo) {
        for (sys_days g = demo::Oggi() + days{dopo};; g += days{1}) {
            std::string liste;
            for (int d = 0; d < 4; ++d) liste += demo::ListinoDelGiorno(demo::Aaaammgg(g + days{d})) + " ";
            if (liste == "BASSA BASSA ALTA ALTA ") return g;
        }
    }
    // A new card `nome` (for the company when `ditta`) of one double of two
    // persons on breakfast, four nights from `dal`; with `costruita`, its
    // sheet built before the line is confirmed.
    void Scheda(RIVizivNDT& s, const std::string& nome, bool ditta, sys_days dal, const std::string& camera,
                bool costruita) {
        Invio(s.Text1(0), nome);
        if (ditta) {
            ui.expectMsgBox(forms::StartsWith(kNomeDitta), "Ditte Abituali", forms::vbYes, forms::vbQuestion);
            ui.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", forms::vbNo,
                            forms::vbQuestion | forms::vbDefaultButton2);
            Invio(s.Text1(1), "TECNO");
            ui.verifyAllExpectationsMet();
        }
        Invio(s.Text1(4), "2");
        Invio(s.Text1(27), demo::Calendario);
        Invio(s.Text1(15), demo::Ggmmaaaa(dal));
        Invio(s.Text1(31), "4");
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), camera);
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), "BB");
        Invio(s.Text1(28), "1");
        if (costruita) ApriFoglio(s, [](forms::Form& f) { DemoConto::Costruisci(f); });
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    // The booking's own composition of its board: the items of "BB" for two.
    void Composizione(int32_t n) {
        int preventivo = 900 + n;
        for (const auto& [voce, quantita] : {std::pair{1, 1.0}, {2, 2.0}})
            demo::Aggiungi("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
                           {{"NumeroHotel", demo::Hotel}, {"Preventivo", preventivo}, {"NumeroPrenotazione", n},
                            {"CodiceCliente", 0}, {"Sigla", "BB"}, {"CodiceVoce", voce}, {"Descrizione", "BB"},
                            {"Quantita", quantita}, {"Pacchetto", 1}});
    }
    // The stored booking found, its room's sheet built, the line confirmed
    // and the booking saved; the screen is left on a new card.
    void Costruisci(RIVizivNDT& s, int32_t n, const std::string& camera) {
        Trova(s, n);
        Scegli(s, camera);
        ApriFoglio(s, [](forms::Form& f) { DemoConto::Costruisci(f); });
        s.Tasto(10).click();
        DemoStrade::Salva(s, n);
    }
    Currency Totale(int32_t n, const std::string& camera) {
        Currency t;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?",
                                 {demo::Hotel, n, camera}))
            t += c["Totale"].AsCurrency();
        return t;
    }

    // The nights the room's lines charge its supplement on.
    int NottiSupplemento(int32_t n, const std::string& camera) {
        int notti = 0;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ? and VoceAddebito = ?",
                                 {demo::Hotel, n, "*" + camera, kVoceCamera}))
            for (std::string d = core::DataVideo(r["DataInizio"].AsString());
                 core::DataArchivio(d) < r["DataFine"].AsString(); d = core::SommaGiorni(d, 1))
                ++notti;
        return notti;
    }
};

// For each case a double of two persons on breakfast over four nights, two
// in low season and two in high, whose room has a supplement registered
// (10,00 a night in low season, 20,00 in high), or whose company has one
// (3,00 and 6,00), or both: built on the new card and saved, then built
// again on the stored booking, then again once the booking has its own
// composition of the board; or saved without lines and built first on the
// stored booking, with or without that composition. Every build, and the
// save of a room without lines, charges every supplement on every night:
// 412,00 of board, 472,00 with the room's, 430,00 with the company's,
// 490,00 with both; and each stay is what the tables count.
TEST_P(DemoSupplementi, EveryBuildChargesTheRoomsAndTheCompanysSupplements) {
    enum class Strada { SchedaNuova, PrimaSullArchiviata, PrimaConComposizione };
    struct Caso {
        const char* caso;
        bool camera, ditta;
        Strada strada;
    };
    const Caso casi[] = {
        {"the room's, built on the new card then again", true, false, Strada::SchedaNuova},
        {"the company's, built on the new card then again", false, true, Strada::SchedaNuova},
        {"both, built on the new card then again", true, true, Strada::SchedaNuova},
        {"the room's, first built when stored", true, false, Strada::PrimaSullArchiviata},
        {"the company's, first built when stored", false, true, Strada::PrimaSullArchiviata},
        {"both, first built when stored", true, true, Strada::PrimaSullArchiviata},
        {"the room's, first built when stored with a composition", true, false, Strada::PrimaConComposizione},
        {"the company's, first built when stored with a composition", false, true, Strada::PrimaConComposizione},
        {"both, first built when stored with a composition", true, true, Strada::PrimaConComposizione},
    };
    auto& s = ui.start<RIVizivNDT>();
    sys_days dal = ACavallo(1);
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        std::string camera = Libera(dal, 4);
        if (camera.empty()) {
            dal = ACavallo(static_cast<int>((dal - demo::Oggi()).count()) + 1);
            camera = Libera(dal, 4);
        }
        ASSERT_FALSE(camera.empty());
        if (c.camera) Supplemento(camera, kVoceCamera);
        const Currency atteso = Currency(412) + (c.camera ? Currency(60) : Currency{}) +
                                (c.ditta ? Currency(18) : Currency{});
        const std::string nome = std::string("SUPPLEMENTI ") + sigla++;
        const bool nuova = c.strada == Strada::SchedaNuova;
        const int32_t n = Prossimo();

        Scheda(s, nome, c.ditta, dal, camera, nuova);
        DemoStrade::Salva(s, n);
        // The save charges them as a build does, lines or none.
        EXPECT_EQ(Totale(n, camera).ToString(), atteso.ToString()) << "as saved";
        EXPECT_EQ(Contate(n), "");
        const auto costruita = [&](const char* come) {
            SCOPED_TRACE(come);
            Costruisci(s, n, camera);
            EXPECT_EQ(Totale(n, camera).ToString(), atteso.ToString());
            EXPECT_EQ(Prezzo(n).ToString(), atteso.ToString());
            EXPECT_EQ(Contate(n), "");
            EXPECT_EQ(ContoRotto(n), "");
        };
        if (nuova) costruita("built again on the stored booking");
        if (c.strada != Strada::PrimaSullArchiviata) Composizione(n);
        costruita(nuova ? "built again with the booking's own composition" : "first built on the stored booking");
    }
}

// A double of two persons on breakfast over four low nights, saved
// without lines, its room's supplement (10,00 a night) registered before
// the save or only after it; then a garage night typed on its sheet, with
// the room's lines built by Enter in "Arrangiamento" first or by the typed
// line itself, "&Esci", "Co&nferma camere", "&Registra". Registered before,
// the save charged it: 40,00 over the board the tables count. Registered
// after, the room was stored without it and keeps that total. Either way
// the garage adds what the tables count for it alone.
TEST_P(DemoSupplementi, TheSaveChargesTheRoomsSupplementsAsABuildAndAnExtraAddsItsOwnPriceOnly) {
    struct Caso {
        const char* nome;
        bool primaDelSalvataggio, costruita;
    };
    const Caso casi[] = {{"registered before the save, the garage typed", true, false},
                         {"registered before the save, built then the garage", true, true},
                         {"registered after the save, the garage typed", false, false},
                         {"registered after the save, built then the garage", false, true}};
    const auto conto = [&](int32_t n) {
        for (const conto_tabelle::Camera& c : conto_tabelle::Conta(data, demo::Hotel))
            if (c.prenotazione == n) return c;
        return conto_tabelle::Camera{};
    };
    auto& s = ui.start<RIVizivNDT>();
    sys_days dal = Bassa(30, 5);
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::string camera = Libera(dal, 4);
        if (camera.empty()) {
            dal = Bassa(static_cast<int>((dal - demo::Oggi()).count()) + 5, 5);
            prese_.clear();
            camera = Libera(dal, 4);
        }
        ASSERT_FALSE(camera.empty());
        if (c.primaDelSalvataggio) Supplemento(camera, kVoceCamera);
        const int32_t n = Prossimo();
        Scheda(s, std::string("VISTA MARE ") + sigla++, false, dal, camera, false);
        DemoStrade::Salva(s, n);
        const std::string arrivo = demo::Aaaammgg(dal), partenza = demo::Aaaammgg(dal + days{4});
        std::string calendario, listino;
        for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n})) {
            calendario = t["Calendario"].AsString();
            listino = t["Listino"].AsString();
        }
        // The board alone, as the tables count it.
        const Currency pensione =
            conto_tabelle::Pensione(data, demo::Hotel, calendario, listino, "BB", "", arrivo, partenza);
        const Currency salvato = Totale(n, camera);
        EXPECT_EQ(salvato.ToString(), (pensione + (c.primaDelSalvataggio ? Currency(40) : Currency{})).ToString());
        EXPECT_EQ(Contate(n), "");
        if (!c.primaDelSalvataggio) Supplemento(camera, kVoceCamera);
        const conto_tabelle::Camera prima = conto(n);

        Trova(s, n);
        Scegli(s, camera);
        ApriFoglio(s, [&](forms::Form& f) {
            if (c.costruita) DemoConto::Costruisci(f);
            if (f.Name() == "ArranPreno2" && text::Trim(f["Text1"](1).Text()).empty()) f["Text1"](1).SetText("BASSA");
            Digita(f, 11, demo::Ggmmaaaa(dal), demo::Ggmmaaaa(dal + days{1}));
        });
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        DemoStrade::Salva(s, n);

        const conto_tabelle::Camera dopo = conto(n);
        const Currency garage = dopo.contato - prima.contato;
        EXPECT_GT(garage, Currency{});
        EXPECT_LE(garage, Currency(30)) << "one garage night";
        EXPECT_EQ(dopo.archiviato.ToString(), (salvato + garage).ToString());
        EXPECT_EQ(Prezzo(n).ToString(), dopo.archiviato.ToString());
        EXPECT_EQ(NottiSupplemento(n, camera), 4) << "the room's lines carry its supplement";
        EXPECT_EQ(ContoRotto(n), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoSupplementi,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
