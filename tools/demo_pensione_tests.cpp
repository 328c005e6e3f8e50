// A built room line given another board, type or persons on the booking
// screen, on both sheets: its board lines are built again for the board the
// card shows, the extras typed on its sheet (a garage) kept; whatever road
// brings the line back (by type, by room number, a marked line), on a new
// card and on a stored booking. Each stay is what the tables count: the new
// board as a room without lines costs it, plus the extras as they were.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/testo.h"
#include "occupancy/occupancy.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "tools/conto_tabelle.h"
#include "tools/demo_conto_fixture.h"
#include "tools/demo_dati.h"
#include "testsupport/server_tests.h"

namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("Fogli/DemoPensione.*");

using namespace demo_prova;
using text::Currency;

enum class Linea { PerTipo, PerNumero, Marcata };

// What the clerk changes on the picked line.
struct Cambio {
    const char* nome;
    const char* tipo;  // blank: the type stays
    int persone;
    const char* arrangiamento;
};
constexpr Cambio kCambi[] = {
    {"board BB -> HB", "", 2, "HB"},
    {"persons 2 -> 3, board BB3", "", 3, "BB3"},
    {"type DBL -> TRP, board BB3, 3 persons", "TRP", 3, "BB3"},
};

class DemoPensione : public DemoDoppie {
protected:
    // A room line typed: four nights from `dal`, one room of two persons on
    // breakfast; with `garage`, its sheet built and a garage typed over the
    // stay before "Co&nferma camere".
    void RigaGarage(RIVizivNDT& s, sys_days dal, const std::string& camera, bool garage, int quantita = 1,
                    int notti = 4) {
        Riga(s, dal, camera, notti, quantita, !garage);
        if (garage) FoglioConGarage(s, GetParam().stagionale, demo::Ggmmaaaa(dal), demo::Ggmmaaaa(dal + days{notti}));
    }
    // The stored room row of the line arriving on `arrivo` (YYYYMMDD) with
    // room `camera` (blank: by type): its board, stay total and offer.
    struct Stanza {
        bool trovata = false;
        std::string trattamento, tipo, righe, offerta, partenza;
        Currency totale;
    };
    Stanza Memorizzata(int32_t n, const std::string& camera, const std::string& arrivo) {
        Stanza st;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ? and DataArrivo = ?",
                                 {demo::Hotel, n, camera, arrivo})) {
            st = {true,
                  text::Trim(c["Trattamento"].AsString()),
                  text::Trim(c["TipoCamera"].AsString()),
                  text::Trim(c["RigheCamera"].AsString()),
                  text::Trim(c["OffertaS"].AsString()),
                  text::Trim(c["DataPartenza"].AsString()),
                  c["Totale"].AsCurrency()};
        }
        return st;
    }
    // The room on its board alone, counted from the tables.
    Currency Pensione(int32_t n, const Stanza& st, const std::string& arrivo, const std::string& arrangiamento) {
        std::string calendario, listino;
        for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n})) {
            calendario = t["Calendario"].AsString();
            listino = t["Listino"].AsString();
        }
        return conto_tabelle::Pensione(data, demo::Hotel, calendario, listino, arrangiamento, st.offerta, arrivo,
                                       st.partenza);
    }
    // The charge lines of a build still under board `arrangiamento` on the key.
    int RigheCostruite(int32_t n, const std::string& chiave, const std::string& arrangiamento) {
        int k = 0;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?", {demo::Hotel, n, chiave}))
            if (r["TipoArran"].IsNull() && text::Trim(r["Arrangiamento"].AsString()) == arrangiamento) ++k;
        return k;
    }
    // The key's lines of board `arrangiamento` other than the garage,
    // built or typed over on the sheet.
    int RigheDellaPensione(int32_t n, const std::string& chiave, const std::string& arrangiamento) {
        int k = 0;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?", {demo::Hotel, n, chiave}))
            if (text::Trim(r["Arrangiamento"].AsString()) == arrangiamento && r["VoceAddebito"].AsLong() != 11) ++k;
        return k;
    }
    int Garage(int32_t n, const std::string& chiave) {
        return static_cast<int>(data.rows("Arrangiamento.mdb", "Arrangiamento",
                                          "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ? and VoceAddebito = 11",
                                          {demo::Hotel, n, chiave})
                                     .size());
    }
};

// Every change on every kind of line, on a new card before its first save
// and on the stored booking found again: 1 x DBL four nights on breakfast,
// its sheet built with a garage, then the line picked, given the change,
// "Pacc" Enter, "Co&nferma camere", "&Registra". The stay total is the new
// board's, counted as a room without lines, plus what the garage cost
// before the change; no line of the old board's build is left on the key.
TEST_P(DemoPensione, ABuiltLineGivenAnotherBoardTypeOrPersonsIsChargedTheNewBoardWithItsExtras) {
    struct Strada {
        const char* nome;
        Linea linea;
        bool memorizzata;
    };
    const Strada strade[] = {
        {"by type, stored", Linea::PerTipo, true},     {"by room number, stored", Linea::PerNumero, true},
        {"marked line, stored", Linea::Marcata, true}, {"by type, new card", Linea::PerTipo, false},
        {"by room number, new card", Linea::PerNumero, false}, {"marked line, new card", Linea::Marcata, false},
    };
    auto& s = ui.start<RIVizivNDT>();
    sys_days primo = Bassa(30, 7);
    Currency garage;
    char sigla = 'A';
    for (const Strada& strada : strade)
        for (const Cambio& cambio : kCambi) {
            if (strada.linea == Linea::PerNumero && *cambio.tipo) continue;  // a room has its own type
            SCOPED_TRACE(std::string(strada.nome) + ", " + cambio.nome);
            std::string camera;
            if (strada.linea == Linea::PerNumero) {
                camera = Libera(primo, 4);
                if (camera.empty()) {
                    primo = Bassa(static_cast<int>((primo - demo::Oggi()).count()) + 7, 7);
                    camera = Libera(primo, 4);
                }
                ASSERT_FALSE(camera.empty());
            }
            const sys_days arrivo = strada.linea == Linea::Marcata ? primo + days{2} : primo;
            const std::string aaaammgg = demo::Aaaammgg(arrivo);
            const int32_t n = Prossimo();

            Invio(s.Text1(0), std::string("PENSIONE ") + sigla++);
            Invio(s.Text1(27), demo::Calendario);
            if (strada.linea == Linea::Marcata) RigaGarage(s, primo, "", false);
            RigaGarage(s, arrivo, camera, true);
            const auto cambia = [&] {
                ScegliPeriodo(s, camera, aaaammgg, "DBL");
                if (*cambio.tipo) Invio(s.Text1(19), cambio.tipo);
                Invio(s.Text1(20), std::to_string(cambio.persone));
                Invio(s.Text1(21), cambio.arrangiamento);
                Invio(s.Text1(28), "1");
                s.Tasto(10).click();
                ui.verifyAllExpectationsMet();
            };
            if (strada.memorizzata) {
                Registra(s, n, true);
                const Stanza prima = Memorizzata(n, camera, aaaammgg);
                ASSERT_TRUE(prima.trovata);
                ASSERT_EQ(Contate(n), "");
                garage = prima.totale - Pensione(n, prima, aaaammgg, "BB");
                ASSERT_GT(garage, Currency{});
                cambia();
            } else {
                cambia();
            }
            Registra(s, n, false);
            const Stanza dopo = Memorizzata(n, camera, aaaammgg);
            ASSERT_TRUE(dopo.trovata);
            EXPECT_EQ(dopo.trattamento, cambio.arrangiamento);
            const std::string chiave =
                "*" + (camera.empty() ? dopo.tipo + (dopo.righe.empty() ? "" : "#" + dopo.righe) : camera);
            EXPECT_EQ(RigheCostruite(n, chiave, "BB"), 0) << chiave;
            EXPECT_GT(RigheCostruite(n, chiave, cambio.arrangiamento), 0) << chiave;
            EXPECT_GT(Garage(n, chiave), 0) << chiave;
            // The garage costs the same on every case: the stored cases,
            // first, count it.
            EXPECT_EQ(dopo.totale.ToString(), (Pensione(n, dopo, aaaammgg, cambio.arrangiamento) + garage).ToString());
            EXPECT_EQ(Contate(n), "");
            EXPECT_EQ(ContoRotto(n), "");
            Currency somma;
            for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                     "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
                somma += c["Totale"].AsCurrency();
            EXPECT_EQ(Prezzo(n).ToString(), somma.ToString());
        }
}

// A new line by type typed beside a stored line of its type and arrival
// whose sheet was built with a garage: "Pacc" Enter prices the new line on
// its own board, one night as the tables count it, never on the other
// line's lines (the garage folded into its night). On the same board it
// joins the line; on another the box that refuses it names each line at
// its own price.
TEST_P(DemoPensione, ANewLineBesideABuiltLineIsPricedOnItsOwnBoard) {
    struct Caso {
        const char* arrangiamento;
        bool rifiutata;
    };
    const Caso casi[] = {{"BB", false}, {"HB", true}};
    auto& s = ui.start<RIVizivNDT>();
    sys_days primo = Bassa(30, 5);
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.arrangiamento);
        const std::string arrivo = demo::Aaaammgg(primo);
        const int32_t n = Prossimo();
        Invio(s.Text1(0), std::string("ACCANTO ") + sigla++);
        Invio(s.Text1(27), demo::Calendario);
        RigaGarage(s, primo, "", true);
        Registra(s, n, true);
        const Stanza costruita = Memorizzata(n, "", arrivo);
        ASSERT_TRUE(costruita.trovata);
        const RigaCameraPreno elencata = RigaCameraPreno::Parse(s.List1(2).List(0));

        Invio(s.Text1(15), demo::Ggmmaaaa(primo));
        Invio(s.Text1(31), "4");
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), "");
        Invio(s.Text1(19), "DBL");
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), c.arrangiamento);
        Invio(s.Text1(28), "1");
        Stanza notte = costruita;
        notte.partenza = demo::Aaaammgg(primo + days{1});
        const Currency suo = Pensione(n, notte, arrivo, c.arrangiamento);
        EXPECT_EQ(text::Trim(s.Text1(22).Text()), core::FormattaCampo(suo, 2));
        if (c.rifiutata) {
            const auto prezzo = [](std::string p) {
                std::string r;
                for (char ch : text::Trim(p)) r += ch == '.' ? std::string("\\.") : std::string(1, ch);
                return r;
            };
            ui.expectMsgBox(forms::MatchesRegex("Le camere\\r\\n  1 DBL [^\\r]* BB 2 pers\\. " +
                                                prezzo(core::FormattaCampo(elencata.Prezzo, 2)) +
                                                "\\r\\n  1 DBL [^\\r]* HB 2 pers\\. " +
                                                prezzo(core::FormattaCampo(suo, 2)) + "\\r\\n[\\s\\S]*"),
                            "Prenotazioni", forms::vbOK, forms::vbExclamation);
        }
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(s.List1(2).ListCount(), 1);
        EXPECT_EQ(text::Trim(RigaCameraPreno::Parse(s.List1(2).List(0)).Quantita), c.rifiutata ? "1" : "2");
        Registra(s, n, false);
        EXPECT_EQ(Contate(n), "");
        EXPECT_EQ(ContoRotto(n), "");
        primo += days{5};
    }
}

// A board line typed over on the sheet (the breakfast's quantity made 3,
// or every line registered again) is still the board's: when the line is given another board it goes with
// the old board's build (the plain sheet marks it typed, the seasonal one
// keeps it a build line), and the garage typed on the sheet stays. On a room
// by number and on a 2 x line by type beside a 3 x line of its type and
// arrival, the booking stored between the sheet's change and the line's.
TEST_P(DemoPensione, ABoardLineTypedOverOnTheSheetGoesWithItsBoard) {
    struct Caso {
        const char* nome;
        bool perNumero;
        const char* tipo;  // blank: the type stays
        int persone;
        const char* arrangiamento;
        bool tutte = false;  // every line of the sheet registered again, none left as built
    };
    const Caso casi[] = {
        {"room, BB -> RO", true, "", 2, "RO"},
        {"room, BB -> HB", true, "", 2, "HB"},
        {"room, every line registered again, BB -> HB", true, "", 2, "HB", true},
        {"2 x by type beside a 3 x line, DBL -> TRP, RO, 3 persons", false, "TRP", 3, "RO"},
        {"2 x by type beside a 3 x line, BB -> HB", false, "", 2, "HB"},
    };
    auto& s = ui.start<RIVizivNDT>();
    sys_days primo = Bassa(30, 6);
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::string camera;
        if (c.perNumero) {
            camera = Libera(primo, 4);
            ASSERT_FALSE(camera.empty());
        }
        const std::string aaaammgg = demo::Aaaammgg(primo);
        const int32_t n = Prossimo();
        const int quantita = c.perNumero ? 1 : 2;
        Invio(s.Text1(0), std::string("RITOCCO ") + sigla++);
        Invio(s.Text1(27), demo::Calendario);
        if (!c.perNumero) RigaGarage(s, primo, "", false, 3, 5);
        RigaGarage(s, primo, camera, true, quantita);
        Registra(s, n, true);
        const Stanza prima = Memorizzata(n, camera, aaaammgg);
        ASSERT_TRUE(prima.trovata);
        ASSERT_EQ(Contate(n), "");
        // The line of the case: its room, or by type its quantity.
        const auto scegli = [&] {
            for (int i = 0; i < s.List1(2).ListCount(); ++i) {
                const RigaCameraPreno r = RigaCameraPreno::Parse(s.List1(2).List(i));
                if (r.NumeroCamera != camera || text::Trim(r.Quantita) != std::to_string(quantita)) continue;
                if (camera.empty())
                    ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbNo,
                                    forms::vbQuestion | forms::vbDefaultButton2);
                s.List1(2).select(i);
                ui.verifyAllExpectationsMet();
                break;
            }
            ASSERT_EQ(text::Trim(s.Text1(17).Text()), std::to_string(quantita));
        };
        scegli();
        ui.expectDialog(GetParam().stagionale ? "ArranPreno2" : "ArranPreno", [&](forms::Form& f) {
            auto& righe = f["List1"](0);
            int ritoccate = 0;
            for (int k = 0; k < righe.ListCount() && (c.tutte || ritoccate == 0); ++k) {
                righe.SetListIndex(k);
                if (!c.tutte) {
                    if (text::Trim(f["Text1"](3).Text()) != "2") continue;
                    Invio(f["Text1"](4), "3");
                }
                f["Tasto"](0).click();
                ++ritoccate;
            }
            EXPECT_GE(ritoccate, 1);
            f["Tasto"](2).click();
        });
        s.Text1(21).focus();
        s.Text1(21).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Registra(s, n, true);
        const std::string chiave =
            "*" + (camera.empty() ? prima.tipo + (prima.righe.empty() ? "" : "#" + prima.righe) : camera);
        if (!c.tutte) {
            ASSERT_EQ(data.count("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ? and VoceAddebito = 2 and "
                                 "Quantità = 3",
                                 {demo::Hotel, n, chiave}),
                      1)
                << chiave;
        }

        scegli();
        if (*c.tipo) Invio(s.Text1(19), c.tipo);
        Invio(s.Text1(20), std::to_string(c.persone));
        Invio(s.Text1(21), c.arrangiamento);
        Invio(s.Text1(28), "1");
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Registra(s, n, false);
        const Stanza dopo = Memorizzata(n, camera, aaaammgg);
        ASSERT_TRUE(dopo.trovata);
        EXPECT_EQ(dopo.trattamento, c.arrangiamento);
        const std::string nuova =
            "*" + (camera.empty() ? dopo.tipo + (dopo.righe.empty() ? "" : "#" + dopo.righe) : camera);
        EXPECT_EQ(RigheDellaPensione(n, nuova, "BB"), 0) << nuova;
        EXPECT_GT(RigheCostruite(n, nuova, c.arrangiamento), 0) << nuova;
        EXPECT_GT(Garage(n, nuova), 0) << nuova;
        if (c.perNumero) {
            const Currency garage = prima.totale - Pensione(n, prima, aaaammgg, "BB");
            EXPECT_EQ(dopo.totale.ToString(), (Pensione(n, dopo, aaaammgg, c.arrangiamento) + garage).ToString());
        }
        EXPECT_EQ(Contate(n), "");
        EXPECT_EQ(ContoRotto(n), "");
        primo += days{7};
    }
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoPensione,
                         ::testing::Values(Foglio{"Semplice", false, "ArranPreno"},
                                           Foglio{"Stagionale", true, "ArranPreno2"}),
                         [](const ::testing::TestParamInfo<Foglio>& i) { return std::string(i.param.nome); });

}  // namespace
