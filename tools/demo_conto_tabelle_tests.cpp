// The stay count from the tables (tools/conto_tabelle.h) against the demo:
// every room the demo saved costs what the tables say, and a price list
// changed behind the bookings' back is seen by the count though every row
// still agrees with every other, until the booking is saved again.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "platform/db/db.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "tools/cammino.h"
#include "tools/conto_prenotazioni.h"
#include "tools/conto_tabelle.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"
#include "testsupport/server_tests.h"

namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("Fogli/DemoPrezziMemorizzati.*");

using namespace demo_prova;
using text::Currency;

std::string Elenco(const std::vector<conto_tabelle::Camera>& camere) {
    std::string e;
    for (const conto_tabelle::Camera& c : camere)
        e += "\n  booking " + std::to_string(c.prenotazione) + " " + conto_tabelle::Descrivi(c);
    return e;
}

TEST_F(DemoStrade, EveryRoomTheDemoSavedCostsWhatTheTablesCount) {
    const std::vector<conto_tabelle::Camera> camere = conto_tabelle::Conta(data, demo::Hotel);
    EXPECT_EQ(static_cast<long>(camere.size()),
              data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                         "NumeroHotel = ? and NumeroPrenotazione In (Select NumeroPrenotazione From "
                         "Scheda_Prenotazione In 'Scheda_Prenotazione.mdb' Where NumeroHotel = ? and "
                         "TipoPrenotazione <> 'R')",
                         {demo::Hotel, demo::Hotel}));
    EXPECT_GT(camere.size(), 40u);
    // Not a count of nothing: the rooms cost something, some of them with
    // lines of their own.
    Currency tutte{};
    for (const conto_tabelle::Camera& c : camere) tutte += c.contato;
    EXPECT_GT(tutte, Currency(1000));
    EXPECT_GT(data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ?", {demo::Hotel}), 0);
    EXPECT_EQ(Elenco(conto_tabelle::Sbagliate(data, demo::Hotel)), "");
}

// The hotel raises its night in both lists (the lists are kept by another
// program of the suite): the stored bookings still agree row with row, and
// only the count sees that their amounts are no longer the lists'. An
// unchanged save of one booking keeps the amounts it was stored with: the
// guest was told them, and the count still sees them apart from the lists.
TEST_F(DemoStrade, AListRaisedBehindTheBookingsIsSeenByTheCountUntilTheBookingIsSaved) {
    {
        db::Database d = db::OpenDatabase("Tariffari.mdb");
        d.Execute("UPDATE Tariffari SET Importo = Importo + 10 WHERE NumeroHotel = ? AND CodiceVoce = 1", {demo::Hotel});
    }
    EXPECT_TRUE(conto_prenotazioni::Rotture(data, demo::Hotel).empty());
    const std::vector<conto_tabelle::Camera> sbagliate = conto_tabelle::Sbagliate(data, demo::Hotel);
    ASSERT_FALSE(sbagliate.empty());
    // A booking of the coming nights whose room the list raised by 10,00 a night.
    const conto_tabelle::Camera* scelta = nullptr;
    for (const conto_tabelle::Camera& c : sbagliate)
        if (c.arrivo > demo::Aaaammgg(demo::Oggi()) && !c.numero.empty()) {
            scelta = &c;
            break;
        }
    ASSERT_NE(scelta, nullptr) << Elenco(sbagliate);
    const int32_t n = scelta->prenotazione;
    EXPECT_GT(scelta->contato, scelta->archiviato) << conto_tabelle::Descrivi(*scelta);

    const Importi prima = Leggi(n);
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, n);
    Salva(s, n);
    EXPECT_NE(Contate(n), "");
    const Importi dopo = Leggi(n);
    EXPECT_EQ(dopo.prezzo, prima.prezzo);
    EXPECT_EQ(dopo.camere, prima.camere);
    EXPECT_EQ(dopo.righe, prima.righe);
    EXPECT_EQ(dopo.daRicevere, prima.daRicevere);
    EXPECT_EQ(ContoRotto(n), "");
}

// Room 214 of booking 2, its lines built, is booked again on a room line of
// its own for three nights after its departure. Its lines lie inside its
// first period: the account checker reads them against every period of the
// room, not against the last one stored.
TEST_F(DemoStrade, TheLinesOfARoomBookedAgainLieInsideItsFirstPeriod) {
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, 2);
    const auto scegli = [&] {
        for (int i = 0; i < s.List1(2).ListCount(); ++i)
            if (RigaCameraPreno::Parse(s.List1(2).List(i)).NumeroCamera == "214") {
                s.List1(2).select(i);
                break;
            }
        ASSERT_EQ(text::Trim(s.Text1(18).Text()), "214");
    };
    scegli();
    const std::string arrangiamento = text::Trim(s.Text1(21).Text());
    const std::string partenza = s.Text1(16).Text();
    ui.expectDialog("ArranPreno", [](forms::Form& f) {
        f["Text1"](2).focus();
        f["Text1"](2).pressEnter();
        ASSERT_GT(f["List1"](0).ListCount(), 0);
        f["Tasto"](2).click();
    });
    s.Text1(21).focus();
    s.Text1(21).pressKey(forms::vbKeyF1);
    ui.verifyAllExpectationsMet();
    s.Tasto(10).click();
    Salva(s, 2);
    ASSERT_GT(data.count("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = 1 and CodiceCliente = 2"), 0);

    Trova(s, 2);
    const auto invio = [&](int campo, const std::string& testo) {
        s.Text1(campo).focus();
        s.Text1(campo).SetText("");
        s.Text1(campo).type(testo + "\r");
    };
    invio(15, partenza);
    invio(31, "3");
    invio(17, "1");
    invio(18, "214");
    invio(20, "2");
    invio(21, arrangiamento);
    invio(28, "1");
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    const int domanda = forms::vbExclamation | forms::vbDefaultButton2;
    ui.expectMsgBox("ATTENZIONE, numero persone totale non corrisponde\r\na quello delle camere assegnate!\r\nContinuo?",
                    "Errore", forms::vbYes, domanda);
    ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes, domanda);
    Salva(s, 2);
    ASSERT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                         "NumeroHotel = 1 and NumeroPrenotazione = 2 and NumeroCamera = '214'"),
              2);
    for (const conto_prenotazioni::Rottura& r : conto_prenotazioni::Rotture(data, demo::Hotel))
        EXPECT_FALSE(r.prenotazione == 2 && Contiene(r.testo, "lies outside")) << r.Descrivi();
}

// Demo booking 2 after the low season's list was raised by 10,00 on every
// item (a revision for the bookings to come), loaded and saved with one
// change. A change that prices nothing keeps the price, the room totals, the
// charge lines and the deposits due as they were stored; one of what prices
// the booking prices it again from the lists as they are now, as the count
// from the tables prices it.
struct CambioScheda {
    const char* nome;
    bool prezza;  // the change is one of what prices the booking
    void (*cambio)(class PrezziMemorizzati&, RIVizivNDT&);
};

class PrezziMemorizzati : public DemoStrade {
public:
    using DemoStrade::Invio;
    using DemoStrade::ui;
    explicit PrezziMemorizzati(bool stagionale) {
        if (stagionale) data.writeParametri({{12, "S"}});
    }
    // The booking's first line picked.
    void Scegli(RIVizivNDT& s) {
        ASSERT_GT(s.List1(2).ListCount(), 0);
        const RigaCameraPreno r = RigaCameraPreno::Parse(s.List1(2).List(0));
        ScegliPeriodo(s, r.NumeroCamera, core::DataArchivio(r.Arrivo), r.TipoCamera);
    }
    // A room of the picked line's type, free for its nights.
    std::string Libera(RIVizivNDT& s) {
        const std::string tipo = text::Trim(s.Text1(19).Text()), camera = text::Trim(s.Text1(18).Text());
        const std::string dal = core::DataArchivio(text::Trim(s.Text1(15).Text()));
        const std::string al = core::DataArchivio(text::Trim(s.Text1(16).Text()));
        for (const demo::Camera& c : demo::Camere())
            if (c.tipo == tipo && c.numero != camera &&
                data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                           "NumeroHotel = ? and NumeroCamera = ? and DataArrivo < ? and DataPartenza > ?",
                           {demo::Hotel, c.numero, al, dal}) == 0)
                return c.numero;
        return "";
    }
    // The deposits due, as "due date amount", in their order.
    std::vector<std::string> Caparre(int32_t n) {
        std::vector<std::string> r;
        for (auto& c : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            r.push_back(c["DataScadenza"].AsString() + " " + c["Importo"].AsCurrency().ToString() + " " +
                        c["ImportoRicevuto"].AsCurrency().ToString());
        return r;
    }
};

class DemoPrezziMemorizzati : public PrezziMemorizzati,
                              public ::testing::WithParamInterface<std::tuple<bool, CambioScheda>> {
protected:
    DemoPrezziMemorizzati() : PrezziMemorizzati(std::get<0>(GetParam())) {}
};

TEST_P(DemoPrezziMemorizzati, ASavePricesABookingAgainOnlyWhenTheClerkChangedWhatPricesIt) {
    const CambioScheda& caso = std::get<1>(GetParam());
    constexpr int32_t n = 2;
    const Importi prima = Leggi(n);
    const std::vector<std::string> caparrePrima = Caparre(n);
    ASSERT_GT(prima.prezzo, Currency{});
    ASSERT_EQ(Contate(n), "") << "the demo's booking costs what its lists say";
    {
        db::Database d = db::OpenDatabase("Tariffari.mdb");
        d.Execute("UPDATE Tariffari SET Importo = Importo + 10 WHERE NumeroHotel = ? AND Sigla = ?",
                  {demo::Hotel, "BASSA"});
    }
    ASSERT_NE(Contate(n), "") << "the raised list prices the booking otherwise";

    auto& s = ui.start<RIVizivNDT>();
    Trova(s, n);
    caso.cambio(*this, s);
    ASSERT_FALSE(HasFatalFailure());
    ui.verifyAllExpectationsMet();
    Salva(s, n);

    const Importi dopo = Leggi(n);
    EXPECT_EQ(ContoRotto(n), "");
    EXPECT_EQ(dopo.prezzo, dopo.camere);
    if (caso.prezza) {
        EXPECT_EQ(Contate(n), "") << "priced again from the lists as they are now";
    } else {
        EXPECT_EQ(dopo.prezzo, prima.prezzo);
        EXPECT_EQ(dopo.camere, prima.camere);
        EXPECT_EQ(dopo.righe, prima.righe);
        EXPECT_EQ(Caparre(n), caparrePrima);
    }
}

namespace {

void Telefono(PrezziMemorizzati&, RIVizivNDT& s) { PrezziMemorizzati::Invio(s.Text1(3), "0541 123456"); }
void Nota(PrezziMemorizzati&, RIVizivNDT& s) { PrezziMemorizzati::Invio(s.Text1(25), "ARRIVO IN SERATA"); }
void Indirizzo(PrezziMemorizzati&, RIVizivNDT& s) { s.Text1(11).SetText("VIA DEL MARE 3"); }
void Stato(PrezziMemorizzati&, RIVizivNDT& s) {
    int opzione = -1;
    for (int i = 0; i < s.Combo1->ListCount(); ++i)
        if (s.Combo1->List(i).rfind("O", 0) == 0) opzione = i;
    ASSERT_GE(opzione, 0);
    ASSERT_EQ(text::Left(s.Combo1->Text(), 1), "C");
    s.Combo1->SetListIndex(opzione);
}
// The line picked and confirmed unchanged.
void RigaRiconfermata(PrezziMemorizzati& t, RIVizivNDT& s) {
    t.Scegli(s);
    s.Tasto(10).click();
}
void Notti(PrezziMemorizzati& t, RIVizivNDT& s) {
    t.Scegli(s);
    const int notti = std::stoi(text::Trim(s.Text1(31).Text()));
    PrezziMemorizzati::Invio(s.Text1(31), std::to_string(notti + 1));
    s.Tasto(10).click();
}
void Camera(PrezziMemorizzati& t, RIVizivNDT& s) {
    t.Scegli(s);
    const std::string libera = t.Libera(s);
    ASSERT_FALSE(libera.empty());
    PrezziMemorizzati::Invio(s.Text1(18), libera);
    s.Tasto(10).click();
}
void Arrangiamento(PrezziMemorizzati& t, RIVizivNDT& s) {
    t.Scegli(s);
    const std::string arr = text::Trim(s.Text1(21).Text());
    PrezziMemorizzati::Invio(s.Text1(21), arr.rfind("HB", 0) == 0 ? "BB" + arr.substr(2) : "HB" + arr.substr(2));
    s.Tasto(10).click();
}
void Persone(PrezziMemorizzati& t, RIVizivNDT& s) {
    t.Scegli(s);
    const int persone = std::stoi(text::Trim(s.Text1(20).Text()));
    const int altre = persone > 1 ? persone - 1 : persone + 1;
    s.Text1(20).SetText(std::to_string(altre));
    s.Tasto(10).click();
    PrezziMemorizzati::Invio(s.Text1(4), std::to_string(std::stoi(text::Trim(s.Text1(4).Text())) + altre - persone));
}

const CambioScheda kCambi[] = {
    {"Telefono", false, Telefono},
    {"Nota", false, Nota},
    {"Indirizzo", false, Indirizzo},
    {"StatoCinO", false, Stato},
    {"RigaRiconfermata", false, RigaRiconfermata},
    {"Notti", true, Notti},
    {"Camera", true, Camera},
    {"Arrangiamento", true, Arrangiamento},
    {"Persone", true, Persone},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Fogli, DemoPrezziMemorizzati,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kCambi)),
                         [](const auto& i) {
                             return std::string(std::get<0>(i.param) ? "Stagionale_" : "Semplice_") +
                                    std::get<1>(i.param).nome;
                         });

}  // namespace
