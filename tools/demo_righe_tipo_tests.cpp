// Two room lines by type of one type on nights they share, on the demo as
// delivered and on both sheets: a new booking of one double by type on bed
// and breakfast, its sheet built and a garage typed, saved; then a second
// line of doubles by type on the same or overlapping nights, saved, its own
// sheet built where the case asks. Each line is priced from its own lines,
// or from its own board while it has none: the first line keeps its lines,
// its package days and its stay total, and every stay total is what the
// tables count.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "quotes/Preventivi.h"
#include "core/dates.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"
#include "testsupport/server_tests.h"

// A second line by type: typed, moved onto another, given the period of every line, from a quote,
// with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("Fogli/DemoRigheTipo*");

namespace {

using namespace demo_prova;
using text::Currency;

struct Caso {
    const char* nome;
    int quantita;          // rooms of the second line
    int dopo;              // the second line's arrival, nights after the first's
    int pacchetto;         // the first line's package days, given after its sheet
    int nottiGarage;       // the garage typed on the first line's first nights
    bool foglioSecondo;    // the second line's sheet built
    bool garageSecondo;    // and a garage typed on it
};

struct Parametro {
    bool stagionale;
    Caso caso;
};

// A stored room line of the booking.
struct Linea {
    int quantita = 0;
    std::string arrivo, righe;
    long pacchetto = 0;
    Currency totale;
    std::string tipo{};
};

// The roads of lines by type on both sheets: the helpers every table of
// this file shares.
class RigheTipo : public DemoStrade {
protected:
    explicit RigheTipo(bool stagionale) : stagionale_(stagionale) {
        if (stagionale_) data.writeParametri({{12, "S"}});
    }
    const bool stagionale_;
    static void Invio(forms::Control& c, const std::string& testo) {
        c.focus();
        c.SetText("");
        c.type(testo + "\r");
    }
    // A line by type of doubles on bed and breakfast typed and confirmed.
    void Linea_(RIVizivNDT& s, sys_days arrivo, int quantita, int pacchetto, const std::string& tipo = "DBL") {
        Invio(s.Text1(15), demo::Ggmmaaaa(arrivo));
        Invio(s.Text1(31), "4");
        Invio(s.Text1(17), std::to_string(quantita));
        Invio(s.Text1(18), "");
        Invio(s.Text1(19), tipo);
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), "BB");
        Invio(s.Text1(28), std::to_string(pacchetto));
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    // "&Registra", with the boxes a booking of lines of other dates asks.
    // With `tolte`, the save names the nights it took from the extras typed
    // on part of a stay it changed: those in `tolte` ("GARAGE: 17/02/2027").
    void Registra(RIVizivNDT& s, bool discordanti, const std::string& tolte = "") {
        if (discordanti)
            ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes,
                            forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
        Operatore();
        if (!tolte.empty())
            ui.expectMsgBox("Gli addebiti extra delle notti che il soggiorno non ha più sono stati tolti:\r\n" + tolte,
                            "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    // The line by type of `quantita` rooms arriving on `arrivo` picked, kept by type.
    void Scegli(RIVizivNDT& s, sys_days arrivo, int quantita) {
        for (int i = 0; i < s.List1(2).ListCount(); ++i) {
            const RigaCameraPreno r = RigaCameraPreno::Parse(s.List1(2).List(i));
            if (r.Arrivo != demo::Ggmmaaaa(arrivo) || r.Quantita != std::to_string(quantita)) continue;
            ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbNo,
                            forms::vbQuestion | forms::vbDefaultButton2);
            s.List1(2).select(i);
            ui.verifyAllExpectationsMet();
            break;
        }
        ASSERT_EQ(text::Trim(s.Text1(17).Text()), std::to_string(quantita));
        ASSERT_EQ(text::Trim(s.Text1(15).Text()), demo::Ggmmaaaa(arrivo));
    }
    // The picked line's sheet: built (the seasonal one under the low
    // season's list), a garage (item 11) typed over its first `notti`
    // nights when asked, "&Esci"; then "Co&nferma camere".
    void Foglio(RIVizivNDT& s, int notti) {
        const std::string dal = text::Trim(s.Text1(15).Text());
        FoglioConGarage(s, stagionale_, notti > 0 ? dal : "", notti > 0 ? core::SommaGiorni(dal, notti) : "");
    }
    std::vector<Linea> Linee(int32_t n) {
        std::vector<Linea> r;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            r.push_back({static_cast<int>(c["QuantitàCamere"].AsLong()), c["DataArrivo"].AsString(),
                         text::Trim(c["RigheCamera"].AsString()), static_cast<long>(c["GiorniTariffa"].AsLong()),
                         c["Totale"].AsCurrency(), text::Trim(c["TipoCamera"].AsString())});
        return r;
    }
    // A copy, not a pointer into the list: the list is often a temporary
    // read just for the call, gone before the line would be looked at.
    static std::optional<Linea> DiQuantita(const std::vector<Linea>& linee, int quantita, const std::string& arrivo,
                                           const std::string& tipo = "DBL") {
        for (const Linea& l : linee)
            if (l.quantita == quantita && l.arrivo == arrivo && l.tipo == tipo) return l;
        return std::nullopt;
    }
    // Every charge line of the booking: key, item, dates, quantity, amount.
    std::vector<std::string> Righe(int32_t n, const std::string& chiave) {
        std::vector<std::string> r;
        for (auto& l : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?", {demo::Hotel, n, chiave}))
            r.push_back(l["VoceAddebito"].AsString() + " " + l["DataInizio"].AsString() + "-" + l["DataFine"].AsString() +
                        " x" + l["Quantità"].AsString() + " " + l["ImportoTotale"].AsCurrency().ToString());
        std::sort(r.begin(), r.end());
        return r;
    }
    // Whether every charge line of the key lies inside the stay.
    bool Dentro(int32_t n, const std::string& chiave, sys_days arrivo, sys_days partenza) {
        const std::string dal = demo::Aaaammgg(arrivo), al = demo::Aaaammgg(partenza);
        for (auto& l : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?", {demo::Hotel, n, chiave}))
            if (l["DataInizio"].AsString() < dal || l["DataFine"].AsString() > al) return false;
        return true;
    }
    static bool ConGarage(const std::vector<std::string>& righe) {
        return std::any_of(righe.begin(), righe.end(), [](const std::string& r) { return r.rfind("11 ", 0) == 0; });
    }
    void PrezzoDaiTotali(int32_t n) {
        Currency somma{};
        for (const Linea& l : Linee(n)) somma += l.totale;
        EXPECT_EQ(Leggi(n).prezzo, somma);
    }
};

class DemoRigheTipo : public RigheTipo, public ::testing::WithParamInterface<Parametro> {
protected:
    DemoRigheTipo() : RigheTipo(GetParam().stagionale) {}
};

// The table: the second line of another quantity on the same nights, of the
// same quantity two nights later, with the first line on package days of
// three, and with a garage typed on the second line's own sheet.
TEST_P(DemoRigheTipo, ASecondLineByTypeOfTheTypeIsChargedItsOwnLinesOrItsOwnBoard) {
    const Caso& caso = GetParam().caso;
    const sys_days primo = Bassa(60, 4 + caso.dopo);
    const sys_days secondo = primo + days{caso.dopo};
    auto& s = ui.start<RIVizivNDT>();
    Invio(s.Text1(0), "RIGHE PER TIPO");
    Invio(s.Text1(4), "2");
    Invio(s.Text1(27), demo::Calendario);
    Linea_(s, primo, 1, 1);
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    Registra(s, false);
    int32_t n = 0;
    for (auto& c : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NomeCliente = ?",
                             {demo::Hotel, "RIGHE PER TIPO"}))
        n = static_cast<int32_t>(c["NumeroPrenotazione"].AsLong());
    ASSERT_GT(n, 0);
    // One double's board on these nights, without lines.
    ASSERT_EQ(Linee(n).size(), 1u);
    const Currency bordo = Linee(n)[0].totale;

    Trova(s, n);
    Scegli(s, primo, 1);
    Foglio(s, caso.nottiGarage);
    Registra(s, false);
    if (caso.pacchetto != 1) {
        // Package days given on the screen: the first line's lines are recounted by them.
        Trova(s, n);
        Scegli(s, primo, 1);
        Invio(s.Text1(28), std::to_string(caso.pacchetto));
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Registra(s, false);
    }
    ASSERT_EQ(ContoRotto(n), "");
    ASSERT_EQ(Contate(n), "");
    const Currency primoTotale = Linee(n)[0].totale;
    const std::vector<std::string> righePrime = Righe(n, "*DBL");
    ASSERT_TRUE(std::any_of(righePrime.begin(), righePrime.end(), [](const std::string& r) { return r.rfind("11 ", 0) == 0; }));

    const auto primaLinea = [&] {
        const std::vector<Linea> linee = Linee(n);
        ASSERT_EQ(linee.size(), 2u);
        const std::optional<Linea> l = DiQuantita(linee, 1, demo::Aaaammgg(primo));
        ASSERT_TRUE(l);
        EXPECT_EQ(l->righe, "");
        EXPECT_EQ(l->pacchetto, caso.pacchetto);
        EXPECT_EQ(l->totale, primoTotale);
        EXPECT_EQ(Righe(n, "*DBL"), righePrime);
    };

    Trova(s, n);
    Invio(s.Text1(4), "4");
    Linea_(s, secondo, caso.quantita, 1);
    ASSERT_EQ(s.List1(2).ListCount(), 2);
    Registra(s, caso.dopo != 0);
    primaLinea();
    const std::optional<Linea> seconda = DiQuantita(Linee(n), caso.quantita, demo::Aaaammgg(secondo));
    ASSERT_TRUE(seconda);
    const std::string chiave = "*DBL#" + seconda->righe;
    EXPECT_FALSE(seconda->righe.empty());
    EXPECT_EQ(Righe(n, chiave), std::vector<std::string>{});
    // Without lines of its own it is its own board, once per room.
    if (caso.dopo == 0) {
        EXPECT_EQ(seconda->totale, bordo * static_cast<long>(caso.quantita));
    }
    EXPECT_EQ(ContoRotto(n), "");
    EXPECT_EQ(Contate(n), "");

    if (caso.foglioSecondo) {
        Trova(s, n);
        Scegli(s, secondo, caso.quantita);
        Foglio(s, caso.garageSecondo ? 1 : 0);
        Registra(s, caso.dopo != 0);
        primaLinea();
        const std::vector<std::string> sue = Righe(n, chiave);
        EXPECT_FALSE(sue.empty());
        EXPECT_EQ(std::any_of(sue.begin(), sue.end(), [](const std::string& r) { return r.rfind("11 ", 0) == 0; }),
                  caso.garageSecondo);
        const std::optional<Linea> l = DiQuantita(Linee(n), caso.quantita, demo::Aaaammgg(secondo));
        ASSERT_TRUE(l);
        if (caso.dopo == 0 && !caso.garageSecondo) {
            EXPECT_EQ(l->totale, bordo * static_cast<long>(caso.quantita));
        }
        EXPECT_EQ(ContoRotto(n), "");
        EXPECT_EQ(Contate(n), "");
    }
    Currency somma{};
    for (const Linea& l : Linee(n)) somma += l.totale;
    EXPECT_EQ(Leggi(n).prezzo, somma);
}

constexpr Caso kCasi[] = {
    {"StessiGiorniAltraQuantita", 2, 0, 1, 1, false, false},
    {"StessiGiorniGarageSuTutte", 2, 0, 1, 4, false, false},
    {"GiorniSovrapposti", 1, 2, 1, 4, false, false},
    {"ConPacchetto", 2, 0, 3, 4, true, false},
    {"ExtraSulSecondo", 2, 1, 1, 1, true, true},
};

std::vector<Parametro> Parametri() {
    std::vector<Parametro> p;
    for (bool stagionale : {false, true})
        for (const Caso& c : kCasi) p.push_back({stagionale, c});
    return p;
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoRigheTipo, ::testing::ValuesIn(Parametri()),
                         [](const ::testing::TestParamInfo<Parametro>& i) {
                             return std::string(i.param.stagionale ? "Stagionale_" : "Semplice_") + i.param.caso.nome;
                         });

// A line by type changed onto nights another line of its type holds: the
// first line, one double from the first day for four nights, its garage on
// its first night; the second, two doubles four nights from the day the
// first leaves, with its own sheet and garage where the case asks. One of
// them is picked and moved (or lengthened) onto the other's nights. The line
// reconfirmed takes a mark and its own lines to the mark's key; the other
// keeps its lines under the type's key as they were. A move that meets no
// other line leaves both without a mark.
struct Spostata {
    const char* nome;
    bool primaSpostata;    // the first line is the one picked, else the second
    int arrivo;            // the picked line's new arrival, nights after the first's
    int notti;             // and its nights
    bool registrata;       // the booking stored before the move, else saved once at the end
    bool foglioSeconda;    // the second line's sheet built, a garage typed on its first night
    bool sovrapposta;      // the new nights meet the other line's
};

struct ParametroSpostata {
    bool stagionale;
    Spostata caso;
};

class DemoRigheTipoSpostata : public RigheTipo, public ::testing::WithParamInterface<ParametroSpostata> {
protected:
    DemoRigheTipoSpostata() : RigheTipo(GetParam().stagionale) {}
};

TEST_P(DemoRigheTipoSpostata, ALineByTypeMovedOntoAnotherOfItsTypeTakesAMarkAndItsOwnLines) {
    const Spostata& caso = GetParam().caso;
    const sys_days primo = Bassa(60, 12);
    const sys_days secondo = primo + days{4};
    const std::string nome = "RIGHE SPOSTATE";
    auto& s = ui.start<RIVizivNDT>();
    Invio(s.Text1(0), nome);
    Invio(s.Text1(4), "2");
    Invio(s.Text1(27), demo::Calendario);
    int32_t n = 0;
    // Stored and loaded again, for the booking stored before the move.
    const auto registra = [&](bool discordanti) {
        if (!caso.registrata) return;
        Registra(s, discordanti);
        n = Numero(nome);
        ASSERT_GT(n, 0);
        Trova(s, n);
    };
    Linea_(s, primo, 1, 1);
    registra(false);
    Scegli(s, primo, 1);
    Foglio(s, 1);
    registra(false);
    Invio(s.Text1(4), "4");
    Linea_(s, secondo, 2, 1);
    registra(true);
    if (caso.foglioSeconda) {
        Scegli(s, secondo, 2);
        Foglio(s, 1);
        registra(true);
    }
    // Two lines apart: stored without marks, each with its own lines.
    std::vector<std::string> restanti;
    if (caso.registrata) {
        for (const Linea& l : Linee(n)) EXPECT_EQ(l.righe, "");
        ASSERT_EQ(Contate(n), "");
        restanti = Righe(n, "*DBL");
    }

    const int quantita = caso.primaSpostata ? 1 : 2;
    const sys_days altroArrivo = caso.primaSpostata ? secondo : primo;
    Scegli(s, caso.primaSpostata ? primo : secondo, quantita);
    const sys_days arrivo = primo + days{caso.arrivo}, partenza = arrivo + days{caso.notti};
    Invio(s.Text1(15), demo::Ggmmaaaa(arrivo));
    Invio(s.Text1(31), std::to_string(caso.notti));
    ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni", forms::vbNo,
                    forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(s.List1(2).ListCount(), 2);
    if (!caso.registrata) {
        Registra(s, true);
        n = Numero(nome);
        ASSERT_GT(n, 0);
    } else {
        // The garage typed on the second line's first night, which the line
        // moved past without meeting the other no longer has.
        Registra(s, true,
                 caso.foglioSeconda && !caso.primaSpostata && caso.arrivo > 4 && !caso.sovrapposta
                     ? "GARAGE: " + demo::Ggmmaaaa(secondo)
                     : "");
    }

    const std::vector<Linea> linee = Linee(n);
    ASSERT_EQ(linee.size(), 2u);
    const std::optional<Linea> spostata = DiQuantita(linee, quantita, demo::Aaaammgg(arrivo));
    const std::optional<Linea> altra = DiQuantita(linee, 3 - quantita, demo::Aaaammgg(altroArrivo));
    ASSERT_TRUE(spostata);
    ASSERT_TRUE(altra);
    EXPECT_EQ(altra->righe, "");
    EXPECT_EQ(spostata->righe, caso.sovrapposta ? "2" : "");
    if (caso.sovrapposta) {
        // The other line keeps its lines as they were; the moved one has its
        // own under its mark, inside its new stay.
        const std::vector<std::string> sue = Righe(n, "*DBL#2");
        const bool conRighe = caso.primaSpostata || caso.foglioSeconda;
        EXPECT_EQ(sue.empty(), !conRighe);
        EXPECT_EQ(ConGarage(sue), conRighe);
        EXPECT_TRUE(Dentro(n, "*DBL#2", arrivo, partenza));
        const sys_days altroFine = altroArrivo + days{4};
        EXPECT_TRUE(Dentro(n, "*DBL", altroArrivo, altroFine));
        EXPECT_EQ(ConGarage(Righe(n, "*DBL")), !caso.primaSpostata || caso.foglioSeconda);
        if (caso.registrata) {
            std::vector<std::string> sueDiPrima;
            for (const std::string& r : restanti) {
                const std::string dal = r.substr(r.find(' ') + 1, 8);
                if ((dal >= demo::Aaaammgg(altroArrivo) && dal < demo::Aaaammgg(altroFine))) sueDiPrima.push_back(r);
            }
            EXPECT_EQ(Righe(n, "*DBL"), sueDiPrima);
        }
    } else if (caso.registrata) {
        EXPECT_EQ(Righe(n, "*DBL#2"), std::vector<std::string>{});
    }
    EXPECT_EQ(ContoRotto(n), "");
    EXPECT_EQ(Contate(n), "");
    PrezzoDaiTotali(n);
}

constexpr Spostata kSpostate[] = {
    {"SecondaAnticipataSullaPrima", false, 2, 4, true, true, true},
    {"PrimaAllungataSullaSeconda", true, 0, 6, true, true, true},
    {"SecondaSenzaRigheSullaPrima", false, 1, 4, true, false, true},
    {"PrimaAllungataSullaSecondaSenzaRighe", true, 0, 6, true, false, true},
    {"NonRegistrata", false, 2, 4, false, true, true},
    {"SpostataSenzaIncontrarla", false, 6, 4, true, true, false},
};

std::vector<ParametroSpostata> ParametriSpostate() {
    std::vector<ParametroSpostata> p;
    for (bool stagionale : {false, true})
        for (const Spostata& c : kSpostate) p.push_back({stagionale, c});
    return p;
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoRigheTipoSpostata, ::testing::ValuesIn(ParametriSpostate()),
                         [](const ::testing::TestParamInfo<ParametroSpostata>& i) {
                             return std::string(i.param.stagionale ? "Stagionale_" : "Semplice_") + i.param.caso.nome;
                         });

// The period of a line carried to every line of the booking: a double and
// two doubles by type, the second arriving the day the first leaves, each
// with its sheet and a garage on its whole stay, and a single; the single
// picked and moved two nights on, and its period given to every line. The
// two lines of doubles now share nights: the one moved onto the other's
// takes a mark and its own lines; the other keeps its lines under the
// type's key.
class DemoRigheTipoTutte : public RigheTipo, public ::testing::WithParamInterface<bool> {
protected:
    DemoRigheTipoTutte() : RigheTipo(GetParam()) {}
};

TEST_P(DemoRigheTipoTutte, ThePeriodGivenToEveryLineMarksALineByTypeMovedOntoAnother) {
    const sys_days primo = Bassa(60, 12);
    const sys_days secondo = primo + days{4};
    const std::string nome = "RIGHE TUTTE";
    auto& s = ui.start<RIVizivNDT>();
    Invio(s.Text1(0), nome);
    Invio(s.Text1(4), "2");
    Invio(s.Text1(27), demo::Calendario);
    Linea_(s, primo, 1, 1);
    Registra(s, false);
    const int32_t n = Numero(nome);
    ASSERT_GT(n, 0);
    Trova(s, n);
    Scegli(s, primo, 1);
    Foglio(s, 4);
    Invio(s.Text1(4), "6");
    Linea_(s, secondo, 2, 1);
    Linea_(s, primo, 1, 1, "SGL");
    Registra(s, true);
    Trova(s, n);
    Scegli(s, secondo, 2);
    Foglio(s, 4);
    Registra(s, true);
    Trova(s, n);
    for (const Linea& l : Linee(n)) EXPECT_EQ(l.righe, "");

    // The single picked, moved one night on, its period given to every line.
    for (int i = 0; i < s.List1(2).ListCount(); ++i)
        if (RigaCameraPreno::Parse(s.List1(2).List(i)).TipoCamera == "SGL") {
            ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbNo,
                            forms::vbQuestion | forms::vbDefaultButton2);
            s.List1(2).select(i);
            ui.verifyAllExpectationsMet();
            break;
        }
    ASSERT_EQ(text::Trim(s.Text1(19).Text()), "SGL");
    const sys_days arrivo = primo + days{2}, partenza = arrivo + days{4};
    Invio(s.Text1(15), demo::Ggmmaaaa(arrivo));
    Invio(s.Text1(31), "4");
    const int domanda = forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2;
    ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni", forms::vbYes,
                    domanda);
    ui.expectMsgBox(forms::StartsWith("ATTENZIONE!"), "Prenotazioni", forms::vbYes, domanda);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    Registra(s, false);

    const std::vector<Linea> linee = Linee(n);
    ASSERT_EQ(linee.size(), 3u);
    const std::optional<Linea> prima = DiQuantita(linee, 1, demo::Aaaammgg(arrivo));
    const std::optional<Linea> seconda = DiQuantita(linee, 2, demo::Aaaammgg(arrivo));
    ASSERT_TRUE(prima);
    ASSERT_TRUE(seconda);
    // The lines take the period in their order: the first is moved onto
    // the second's nights while the second still holds them.
    EXPECT_EQ(prima->righe, "2");
    EXPECT_EQ(seconda->righe, "");
    for (const char* chiave : {"*DBL", "*DBL#2"}) {
        SCOPED_TRACE(chiave);
        EXPECT_TRUE(ConGarage(Righe(n, chiave)));
        EXPECT_TRUE(Dentro(n, chiave, arrivo, partenza));
    }
    EXPECT_EQ(ContoRotto(n), "");
    EXPECT_EQ(Contate(n), "");
    PrezzoDaiTotali(n);
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoRigheTipoTutte, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& i) {
    return std::string(i.param ? "Stagionale" : "Semplice");
});

// A quote of a single and of two lines of doubles by type on nights they
// share, one on the booking's calendar and one on the high season's list,
// made into a booking: "&Prenot.", the copy it starts, the single confirmed
// and the booking saved. The second double takes a mark as its confirmation
// would give it, and the lines its list was priced with are its own: the
// first double is its own board.
class DemoRigheTipoPreventivo : public RigheTipo, public ::testing::WithParamInterface<bool> {
protected:
    DemoRigheTipoPreventivo() : RigheTipo(GetParam()) {}
    // "gg/mm/aaaa" as typed into the quote's date boxes: "ggmmaa".
    static std::string Digitata(sys_days g) {
        const std::string d = demo::Ggmmaaaa(g);
        return d.substr(0, 2) + d.substr(3, 2) + d.substr(8, 2);
    }
};

TEST_P(DemoRigheTipoPreventivo, TwoLinesByTypeOfAQuoteOnSharedNightsKeepTheirOwnLines) {
    const sys_days arrivo = Bassa(10, 5);
    auto& s = ui.start<RIVizivNDT>();
    ui.expectDialog("Disponibilita", [&](forms::Form& chart) {
        Operatore();
        ui.expectDialog("Preventivi", [&](forms::Form& f) {
            auto& q = static_cast<quotes::Preventivi&>(f);
            const auto stanza = [&](sys_days dal, const std::string& resto, int risposta) {
                for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8}) q.Text1(i).SetText("");
                ui.expectMsgBox("Vuoi inserire un nuovo preventivo?", "Preventivo", risposta,
                                forms::vbQuestion | forms::vbDefaultButton2);
                ui.expectDialog("ArranPersonale", [](forms::Form& c) { c["Tasto"](2).click(); });
                q.Text1(0).type(Digitata(dal) + "\r" + Digitata(dal + days{3}) + "\r\r" + resto);
                ui.verifyAllExpectationsMet();
            };
            stanza(arrivo, "1\rSGL\r\rSTD\r\rBB1\r", forms::vbYes);
            stanza(arrivo, "2\rDBL\r\rSTD\r\rBB\r", forms::vbNo);
            stanza(arrivo + days{1}, "2\rDBL\r\r\rALTA\rBB\r", forms::vbNo);
            ui.expectInputBox("Inserire il nome da assegnare al preventivo", "Registra Preventivo", "verdi");
            q.Tasto(4).click();  // "&Prenot."
        });
        chart["Tasto"](4).click();  // "Preventivo"
        if (chart.IsLoaded()) chart["Tasto"](2).click();
    });
    s.Tasto(13).click();  // "&Dispon."
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(ui.started().size(), 1u);

    // The copy "&Prenot." started opens the booking screen on the quote.
    auto& b = CopiaAvviata();
    ASSERT_EQ(b.Text1(0).Text(), "VERDI");
    ASSERT_EQ(b.List1(2).ListCount(), 2);
    b.Tasto(10).click();  // "Co&nferma camere": the single beside the doubles
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(b.List1(2).ListCount(), 3);
    Registra(b, true);
    const int32_t n = Numero("VERDI");
    ASSERT_GT(n, 0);

    const std::vector<Linea> linee = Linee(n);
    ASSERT_EQ(linee.size(), 3u);
    const std::optional<Linea> prima = DiQuantita(linee, 1, demo::Aaaammgg(arrivo));
    const std::optional<Linea> seconda = DiQuantita(linee, 1, demo::Aaaammgg(arrivo + days{1}));
    ASSERT_TRUE(prima);
    ASSERT_TRUE(seconda);
    EXPECT_EQ(seconda->righe, "2");
    EXPECT_EQ(prima->righe, "");
    EXPECT_EQ(Righe(n, "*DBL"), std::vector<std::string>{});
    EXPECT_FALSE(Righe(n, "*DBL#2").empty());
    EXPECT_TRUE(Dentro(n, "*DBL#2", arrivo + days{1}, arrivo + days{4}));
    EXPECT_EQ(ContoRotto(n), "");
    EXPECT_EQ(Contate(n), "");
    PrezzoDaiTotali(n);
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoRigheTipoPreventivo, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Stagionale" : "Semplice");
                         });

}  // namespace

namespace {

using namespace demo_prova;
using text::Currency;

// A booking stored before lines by type had marks: a double by type on bed
// and breakfast, its sheet built and a garage typed over its stay, and two
// doubles by type over the same or overlapping nights, both stored without
// a mark (the two doubles' own board, no line of their own). One of them is
// picked and confirmed again, unchanged: it takes a mark. A night of the
// type that the line stored first holds is that line's, with its lines: the
// line stored first keeps its lines and its stay total whichever line is
// confirmed, and the two doubles stay their own board, never a copy of the
// garage.
struct Antica {
    const char* nome;
    int dopo;            // the two doubles' arrival, nights after the double's
    bool primaRiconfermata;  // the double stored first is the one confirmed again
};

struct ParametroAntica {
    bool stagionale;
    Antica caso;
};

class DemoRigheTipoAntiche : public RigheTipo, public ::testing::WithParamInterface<ParametroAntica> {
protected:
    DemoRigheTipoAntiche() : RigheTipo(GetParam().stagionale) {}
};

TEST_P(DemoRigheTipoAntiche, ALineConfirmedAgainTakesAMarkAndOnlyTheLinesOfTheNightsItHeld) {
    const Antica& caso = GetParam().caso;
    const sys_days primo = Bassa(60, 4 + caso.dopo);
    const sys_days secondo = primo + days{caso.dopo};
    const std::string nome = "RIGHE ANTICHE";
    auto& s = ui.start<RIVizivNDT>();
    Invio(s.Text1(0), nome);
    Invio(s.Text1(4), "2");
    Invio(s.Text1(27), demo::Calendario);
    Linea_(s, primo, 1, 1);
    Registra(s, false);
    const int32_t n = Numero(nome);
    ASSERT_GT(n, 0);
    Trova(s, n);
    Scegli(s, primo, 1);
    Foglio(s, 4);
    Registra(s, false);
    Trova(s, n);
    Invio(s.Text1(4), "4");
    Linea_(s, secondo, 2, 1);
    Registra(s, caso.dopo != 0);
    ASSERT_EQ(Righe(n, "*DBL#2"), std::vector<std::string>{});
    const std::optional<Linea> doppie = DiQuantita(Linee(n), 2, demo::Aaaammgg(secondo));
    ASSERT_TRUE(doppie);
    ASSERT_EQ(doppie->righe, "2");
    const Currency bordo = doppie->totale;
    const Currency primoTotale = DiQuantita(Linee(n), 1, demo::Aaaammgg(primo))->totale;
    const std::vector<std::string> righePrime = Righe(n, "*DBL");
    ASSERT_TRUE(ConGarage(righePrime));
    // As a booking stored before marks holds them.
    db::OpenDatabase("Camere_Prenotazione.mdb")
        .Execute("UPDATE Camere_Prenotazione SET RigheCamera = '' WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                 {demo::Hotel, n});
    for (const Linea& l : Linee(n)) ASSERT_EQ(l.righe, "");

    Trova(s, n);
    const int quantita = caso.primaRiconfermata ? 1 : 2;
    Scegli(s, caso.primaRiconfermata ? primo : secondo, quantita);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    Registra(s, caso.dopo != 0);

    const std::vector<Linea> linee = Linee(n);
    ASSERT_EQ(linee.size(), 2u);
    const std::optional<Linea> prima = DiQuantita(linee, 1, demo::Aaaammgg(primo));
    const std::optional<Linea> seconda = DiQuantita(linee, 2, demo::Aaaammgg(secondo));
    ASSERT_TRUE(prima);
    ASSERT_TRUE(seconda);
    EXPECT_EQ(prima->righe, caso.primaRiconfermata ? "2" : "");
    EXPECT_EQ(seconda->righe, caso.primaRiconfermata ? "" : "2");
    EXPECT_EQ(prima->totale, primoTotale);
    EXPECT_EQ(seconda->totale, bordo);
    EXPECT_EQ(Righe(n, caso.primaRiconfermata ? "*DBL#2" : "*DBL"), righePrime);
    EXPECT_EQ(Righe(n, caso.primaRiconfermata ? "*DBL" : "*DBL#2"), std::vector<std::string>{});
    EXPECT_EQ(ContoRotto(n), "");
    EXPECT_EQ(Contate(n), "");
    PrezzoDaiTotali(n);
}

constexpr Antica kAntiche[] = {
    {"StessiGiorniRiconfermataLaSeconda", 0, false},
    {"StessiGiorniRiconfermataLaPrima", 0, true},
    {"GiorniSovrappostiRiconfermataLaSeconda", 2, false},
    {"GiorniSovrappostiRiconfermataLaPrima", 2, true},
};

std::vector<ParametroAntica> ParametriAntiche() {
    std::vector<ParametroAntica> p;
    for (bool stagionale : {false, true})
        for (const Antica& c : kAntiche) p.push_back({stagionale, c});
    return p;
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoRigheTipoAntiche, ::testing::ValuesIn(ParametriAntiche()),
                         [](const ::testing::TestParamInfo<ParametroAntica>& i) {
                             return std::string(i.param.stagionale ? "Stagionale_" : "Semplice_") + i.param.caso.nome;
                         });

// A line by type of doubles on bed and breakfast, its sheet built and a
// garage typed on its first night, picked and given another type (a
// triple): its lines follow it to the new type's key, the garage with them,
// whether the booking was stored before or is saved once at the end, and
// whether the line had a mark of its own (a double by type under it on the
// same nights). Nothing stays under the old key, every line lies inside the
// stay, and every amount is what the tables count.
struct Ritipata {
    const char* nome;
    bool registrata;  // the booking stored before the change of type
    bool marcata;     // a double by type confirmed first on the same nights
};

struct ParametroRitipata {
    bool stagionale;
    Ritipata caso;
};

class DemoRigheTipoRitipata : public RigheTipo, public ::testing::WithParamInterface<ParametroRitipata> {
protected:
    DemoRigheTipoRitipata() : RigheTipo(GetParam().stagionale) {}
    // A line's lines as "item dates xquantity", without their amounts.
    static std::vector<std::string> SenzaImporti(std::vector<std::string> righe) {
        for (std::string& r : righe) r = r.substr(0, r.rfind(' '));
        return righe;
    }
};

TEST_P(DemoRigheTipoRitipata, ALineByTypeGivenAnotherTypeTakesItsLinesAlong) {
    const Ritipata& caso = GetParam().caso;
    const sys_days arrivo = Bassa(60, 4);
    const std::string nome = "RIGHE RITIPATE";
    auto& s = ui.start<RIVizivNDT>();
    Invio(s.Text1(0), nome);
    Invio(s.Text1(4), caso.marcata ? "4" : "2");
    Invio(s.Text1(27), demo::Calendario);
    int32_t n = core::G().NumeroPrenotazione;
    const auto registra = [&] {
        if (!caso.registrata) return;
        Registra(s, false);
        n = Numero(nome);
        ASSERT_GT(n, 0);
        Trova(s, n);
    };
    if (caso.marcata) Linea_(s, arrivo, 2, 1);
    Linea_(s, arrivo, 1, 1);
    registra();
    Scegli(s, arrivo, 1);
    Foglio(s, 1);
    registra();
    const std::string prima = caso.marcata ? "*DBL#2" : "*DBL";
    const std::vector<std::string> sue = SenzaImporti(Righe(n, prima));
    ASSERT_TRUE(ConGarage(sue));

    Scegli(s, arrivo, 1);
    Invio(s.Text1(19), "TRP");
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    Registra(s, false);
    n = Numero(nome);
    ASSERT_GT(n, 0);

    const std::optional<Linea> tripla = DiQuantita(Linee(n), 1, demo::Aaaammgg(arrivo), "TRP");
    ASSERT_TRUE(tripla);
    EXPECT_EQ(tripla->righe, "");
    EXPECT_EQ(SenzaImporti(Righe(n, "*TRP")), sue);
    EXPECT_EQ(Righe(n, prima), std::vector<std::string>{});
    EXPECT_TRUE(Dentro(n, "*TRP", arrivo, arrivo + days{4}));
    EXPECT_EQ(ContoRotto(n), "");
    EXPECT_EQ(Contate(n), "");
    PrezzoDaiTotali(n);
}

constexpr Ritipata kRitipate[] = {
    {"Registrata", true, false},
    {"NonRegistrata", false, false},
    {"RegistrataConMarca", true, true},
    {"NonRegistrataConMarca", false, true},
};

std::vector<ParametroRitipata> ParametriRitipate() {
    std::vector<ParametroRitipata> p;
    for (bool stagionale : {false, true})
        for (const Ritipata& c : kRitipate) p.push_back({stagionale, c});
    return p;
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoRigheTipoRitipata, ::testing::ValuesIn(ParametriRitipate()),
                         [](const ::testing::TestParamInfo<ParametroRitipata>& i) {
                             return std::string(i.param.stagionale ? "Stagionale_" : "Semplice_") + i.param.caso.nome;
                         });

// A line by type of a booking not saved yet, its sheet built and a garage
// typed on its first night, picked and moved (or lengthened) on the screen,
// and its sheet opened before the move is confirmed: the sheet works on the
// line's lines on its new nights. Built again there, a garage typed on the
// new first night, confirmed and saved: the garage typed is kept, every line
// lies inside the new stay, and every amount is what the tables count.
struct FoglioSpostato {
    const char* nome;
    int arrivo;  // the new arrival, nights after the old one
    int notti;   // the new nights (four before)
};

struct ParametroFoglioSpostato {
    bool stagionale;
    FoglioSpostato caso;
};

class DemoRigheTipoFoglioSpostato : public RigheTipo, public ::testing::WithParamInterface<ParametroFoglioSpostato> {
protected:
    DemoRigheTipoFoglioSpostato() : RigheTipo(GetParam().stagionale) {}
};

TEST_P(DemoRigheTipoFoglioSpostato, TheSheetOfAPickedLineMovedWorksOnItsNewNights) {
    const FoglioSpostato& caso = GetParam().caso;
    const sys_days vecchio = Bassa(60, 12) + days{4};
    const sys_days arrivo = vecchio + days{caso.arrivo}, partenza = arrivo + days{caso.notti};
    const std::string nome = "FOGLIO SPOSTATO";
    auto& s = ui.start<RIVizivNDT>();
    Invio(s.Text1(0), nome);
    Invio(s.Text1(4), "2");
    Invio(s.Text1(27), demo::Calendario);
    Linea_(s, vecchio, 1, 1);
    Scegli(s, vecchio, 1);
    Foglio(s, 1);

    Scegli(s, vecchio, 1);
    Invio(s.Text1(15), demo::Ggmmaaaa(arrivo));
    Invio(s.Text1(31), std::to_string(caso.notti));
    ASSERT_EQ(text::Trim(s.Text1(16).Text()), demo::Ggmmaaaa(partenza));
    FoglioConGarage(s, stagionale_, demo::Ggmmaaaa(arrivo), demo::Ggmmaaaa(arrivo + days{1}));
    Registra(s, false);
    const int32_t n = Numero(nome);
    ASSERT_GT(n, 0);

    const std::vector<std::string> righe = Righe(n, "*DBL");
    const std::string garage = "11 " + demo::Aaaammgg(arrivo) + "-" + demo::Aaaammgg(arrivo + days{1});
    EXPECT_TRUE(std::any_of(righe.begin(), righe.end(), [&](const std::string& r) { return r.rfind(garage, 0) == 0; }))
        << testing::PrintToString(righe);
    EXPECT_TRUE(Dentro(n, "*DBL", arrivo, partenza));
    EXPECT_EQ(ContoRotto(n), "");
    EXPECT_EQ(Contate(n), "");
    PrezzoDaiTotali(n);
}

constexpr FoglioSpostato kFogliSpostati[] = {
    {"DueNottiDopo", 2, 4},
    {"DueNottiPrima", -2, 4},
    {"Allungata", 0, 6},
};

std::vector<ParametroFoglioSpostato> ParametriFogliSpostati() {
    std::vector<ParametroFoglioSpostato> p;
    for (bool stagionale : {false, true})
        for (const FoglioSpostato& c : kFogliSpostati) p.push_back({stagionale, c});
    return p;
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoRigheTipoFoglioSpostato, ::testing::ValuesIn(ParametriFogliSpostati()),
                         [](const ::testing::TestParamInfo<ParametroFoglioSpostato>& i) {
                             return std::string(i.param.stagionale ? "Stagionale_" : "Semplice_") + i.param.caso.nome;
                         });

}  // namespace
