// The amounts of the deposit card, on every road that reads them: a text that
// is no amount as typed is refused naming its box, before anything cleans it,
// in the booking's window and the company's alike.
#include "deposits/CaparreDitta.h"
#include "deposits/CaparrePreno.h"

#include "deposits/caparre_test_fixture.h"

#include <string>
#include <vector>

#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("CaparreCaselle.*");

namespace {

using deposits::CaparreDitta;
using deposits::CaparrePreno;

class CaparreCaselle : public CaparreFixture {
protected:
    void SetUp() override {
        CaparreFixture::SetUp();
        for (const char* s : {"BO", "CAP", "CC", "COM", "NAC"})
            data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", 1}, {"Tipo", 4}, {"Sigla", s}});
        data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", 1}, {"RagioneSociale", "CENTRO"}});
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"},
                  {"QuantitàCamere", 1}, {"DataArrivo", "20250301"}, {"DataPartenza", "20250305"}});
    }
    // Instalments due on 01/03/2025, one for each amount a text below would
    // be cleaned into, under the booking's number or the company's.
    void Rate(int numero) {
        for (int importo : {125, 123, 15, 12, 1, 0})
            data.add("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", numero}, {"CodiceCliente", 0}, {"NumeroConto", 1},
                      {"DataScadenza", "20250301"}, {"Importo", importo}, {"DataRicevimento", " "},
                      {"ImportoRicevuto", 0}, {"TipoPagamento", " "}, {"NoteCaparra", " "},
                      {"NumeroCamera", " "}});
    }

    // A card typed with each text in "Importo", then deleted: refused naming
    // the box, nothing deleted or logged, the text left as typed; then an
    // amount as the clerk writes it deletes its instalment.
    template <typename Finestra>
    void CancellaConImportiDigitati(int numero) {
        Rate(numero);
        auto& w = ui.start<Finestra>();
        const auto prima = Righe();
        ASSERT_EQ(prima.size(), 6u);
        // The box is named with the bounds it takes: no sign, whole cents.
    const char* const segno = "";
        const char* const nessuno = "";
        const char* const punto = " (il punto separa solo le migliaia, i decimali vanno dopo la virgola)";
        struct Caso {
            const char *testo, *motivo;
        } casi[] = {
            {"0.125", punto}, {"1.2.3", punto},   {"1.5,0", punto},   {"1O", nessuno}, {"1e2", nessuno},
            {"abc", nessuno}, {"1 5", nessuno},   {"0,125", segno},   {"-12", segno},
        };
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.testo);
            w.Text1(0).SetText(c.testo);
            w.Text1(1).SetText("01/03/2025");
            SeiSicuro(forms::vbYes);
            ui.expectMsgBox(std::string("Importo: il valore deve essere un numero fra 0,00 e 922.337.203.685.477,58") + c.motivo + "!", "Caparre",
                            forms::vbOK, forms::vbExclamation);
            w.Tasto(1).click();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(Righe(), prima);
            EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
            EXPECT_EQ(w.Text1(0).Text(), c.testo);
            EXPECT_EQ(w.ActiveControl(), &w.Text1(0));
        }
        for (const char* testo : {"125", "12,00"}) {
            SCOPED_TRACE(testo);
            w.Text1(0).SetText(testo);
            w.Text1(1).SetText("01/03/2025");
            SeiSicuro(forms::vbYes);
            w.Tasto(1).click();
            ui.verifyAllExpectationsMet();
        }
        std::vector<std::string> restano;
        for (auto& r : Righe()) restano.push_back(r["Importo"].AsString());
        EXPECT_EQ(restano, (std::vector<std::string>{"123", "15", "1", "0"}));
        EXPECT_EQ(data.count("Storico.mdb", "Storico"), 2);
        w.Unload();
    }
};

TEST_F(CaparreCaselle, TheBookingsDeleteReadsTheAmountAsTyped) { CancellaConImportiDigitati<CaparrePreno>(7); }

TEST_F(CaparreCaselle, TheCompanysDeleteReadsTheAmountAsTyped) { CancellaConImportiDigitati<CaparreDitta>(9000012); }

// A company's receipt is checked as typed before its type of payment is asked
// for: "Per €" is named, not the missing type a cleaned 125 would ask.
TEST_F(CaparreCaselle, TheCompanysReceiptIsNamedBeforeItsType) {
    auto& w = ui.start<CaparreDitta>();
    w.Combo2->SetListIndex(0);
    for (const char* testo : {"0.125", "abc"}) {
        SCOPED_TRACE(testo);
        w.Text1(0).SetText("500");
        w.Text1(1).SetText("01/03/2025");
        w.Text1(2).SetText("05/02/2025");
        w.Text1(3).SetText(testo);
        w.Combo1->SetListIndex(0);
        ui.expectMsgBox(std::string("Per €: il valore deve essere un numero fra 0,00 e 922.337.203.685.477,58") +
                            (std::string(testo) == "abc"
                                 ? ""
                                 : " (il punto separa solo le migliaia, i decimali vanno dopo la virgola)") +
                            "!",
                        "Caparre", forms::vbOK, forms::vbExclamation);
        w.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(Righe().empty());
        EXPECT_EQ(w.Text1(3).Text(), testo);
    }
}

}  // namespace
