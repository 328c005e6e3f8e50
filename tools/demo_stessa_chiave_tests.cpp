// Two room lines brought onto one key of the room table (type, quantity,
// room number, arrival), on the demo as delivered and on both sheets, by
// each road that can bring them there: a new line typed, an arrival or a
// quantity changed, a room number emptied, the period given to every line,
// a quote's rooms. Lines that are one stay at one price become one line of
// both quantities, and the rooms times nights stored are the list's; lines
// that are not are refused with a box naming both, and what is stored stays
// as it was. Every stay total is what the tables count.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <tuple>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/dates.h"
#include "core/globals.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "occupancy/occupancy.h"
#include "quotes/Preventivi.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"
#include "testsupport/server_tests.h"

namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("Fogli/DemoStessaChiave*:Fogli/DemoRifiutoConferma.*:Fogli/DemoRigaInSospeso.*");

using namespace demo_prova;
using text::Currency;

constexpr const char* Nome = "STESSA CHIAVE";

struct Caso {
    const char* nome;
    // The road, from a card with the customer, persons and calendar typed;
    // it stores the booking once before the clash when the case asks.
    void (*strada)(class StessaChiave&, RIVizivNDT&);
    bool rifiutata;  // the clash is refused, else the lines are joined
    int righe;       // lines in the list once the road is done
};

struct Parametro {
    bool stagionale;
    Caso caso;
};

// A stored room row: rooms, type, arrival, departure, stay total.
struct Stanza {
    long quantita;
    std::string tipo, arrivo, partenza;
    Currency totale;
    std::string offerta;
    friend bool operator==(const Stanza&, const Stanza&) = default;
    friend void PrintTo(const Stanza& st, std::ostream* os) {
        *os << st.quantita << " " << st.tipo << " " << st.arrivo << "-" << st.partenza << " " << st.totale.ToString() << " " << st.offerta;
    }
};

class StessaChiave : public DemoStrade {
public:
    using DemoStrade::Invio;
    using DemoStrade::ui;
    using DemoStrade::data;
    explicit StessaChiave(bool stagionale) : stagionale(stagionale) {
        if (stagionale) data.writeParametri({{12, "S"}});
    }

    const bool stagionale;

    const sys_days primo = Bassa(60, 12);
    int32_t n = 0;
    std::vector<Stanza> prima;  // what was stored before the clash
    std::vector<std::string> caricate;  // the list's lines as the booking was loaded
    // The arrival (YYYYMMDD) of a stored line whose sheet took an extra
    // after the store: the sheet's own save keeps it, so that line's total
    // is its own business.
    std::string conFoglio;

    // A line typed and confirmed: `camera` blank for a line by type.
    void Linea(RIVizivNDT& s, sys_days arrivo, int quantita, const std::string& tipo, const std::string& arr,
               const std::string& camera = "", int persone = 2, int notti = 4) {
        Invio(s.Text1(15), demo::Ggmmaaaa(arrivo));
        Invio(s.Text1(31), std::to_string(notti));
        Invio(s.Text1(17), std::to_string(quantita));
        Invio(s.Text1(18), camera);
        Invio(s.Text1(19), tipo);
        Invio(s.Text1(20), std::to_string(persone));
        Invio(s.Text1(21), arr);
        Invio(s.Text1(28), "1");
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    // "&Registra", with the box a booking of lines of other dates asks.
    void Registra(RIVizivNDT& s) {
        // The persons of the card are the lines'.
        int persone = 0;
        for (int i = 0; i < s.List1(2).ListCount(); ++i) persone += RigaCameraPreno::Parse(s.List1(2).List(i)).Persone;
        Invio(s.Text1(4), std::to_string(persone));
        bool discordanti = false;
        for (int i = 1; i < s.List1(2).ListCount(); ++i) {
            const RigaCameraPreno a = RigaCameraPreno::Parse(s.List1(2).List(0)), b = RigaCameraPreno::Parse(s.List1(2).List(i));
            discordanti = discordanti || a.Arrivo != b.Arrivo || a.Partenza != b.Partenza;
        }
        if (discordanti)
            ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes,
                            forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
        Operatore();
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        const std::string nome = text::Trim(s.Text1(0).Text());
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        for (auto& c : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NomeCliente = ?",
                                 {demo::Hotel, nome}))
            n = static_cast<int32_t>(c["NumeroPrenotazione"].AsLong());
    }
    // Stored and loaded again; what is stored is kept to compare.
    void Memorizza(RIVizivNDT& s) {
        Registra(s);
        ASSERT_GT(n, 0);
        prima = Stanze();
        Trova(s, n);
        caricate = Elenco(s);
    }
    // The list's lines, in order of their text.
    static std::vector<std::string> Elenco(RIVizivNDT& s) {
        std::vector<std::string> r;
        for (int i = 0; i < s.List1(2).ListCount(); ++i) r.push_back(s.List1(2).List(i));
        std::sort(r.begin(), r.end());
        return r;
    }
    std::vector<Stanza> Stanze() {
        std::vector<Stanza> r;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?",
                                 {demo::Hotel, n}))
            r.push_back({static_cast<long>(c["QuantitàCamere"].AsLong()), text::Trim(c["TipoCamera"].AsString()),
                         c["DataArrivo"].AsString(), c["DataPartenza"].AsString(), c["Totale"].AsCurrency(),
                         text::Trim(c["OffertaS"].AsString())});
        std::sort(r.begin(), r.end(), [](const Stanza& a, const Stanza& b) {
            return std::tie(a.arrivo, a.tipo, a.quantita) < std::tie(b.arrivo, b.tipo, b.quantita);
        });
        return r;
    }
    static sys_days Giorno(const std::string& aaaammgg) {
        return sys_days(year_month_day(year(std::stoi(aaaammgg.substr(0, 4))),
                                       month(unsigned(std::stoi(aaaammgg.substr(4, 2)))),
                                       day(unsigned(std::stoi(aaaammgg.substr(6, 2))))));
    }
    // Rooms times nights of the list, and of the stored rows.
    static long CamereNotti(RIVizivNDT& s) {
        long t = 0;
        for (int i = 0; i < s.List1(2).ListCount(); ++i) {
            const RigaCameraPreno r = RigaCameraPreno::Parse(s.List1(2).List(i));
            t += std::stol(r.Quantita) *
                 (Giorno(core::DataArchivio(r.Partenza)) - Giorno(core::DataArchivio(r.Arrivo))).count();
        }
        return t;
    }
    long CamereNottiMemorizzate() {
        long t = 0;
        for (const Stanza& st : Stanze()) t += st.quantita * (Giorno(st.partenza) - Giorno(st.arrivo)).count();
        return t;
    }
    // The box that refuses two lines of one key.
    void Rifiuto() {
        ui.expectMsgBox(forms::StartsWith("Le camere\r\n"), "Prenotazioni", forms::vbOK, forms::vbExclamation);
    }
    // A line of the list clicked, found by its room (blank: by type, of
    // `tipo`) and arrival; a line by type answers No to the assignment.
    void Scegli(RIVizivNDT& s, sys_days arrivo, const std::string& tipo, const std::string& camera = "") {
        ScegliPeriodo(s, camera, demo::Aaaammgg(arrivo), camera.empty() ? tipo : "");
    }
    // A double of the hotel free from `dal` for `notti` nights.
    std::string DoppiaLibera(sys_days dal, int notti) {
        for (const demo::Camera& c : demo::Camere()) {
            if (c.tipo != "DBL") continue;
            if (data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                           "NumeroHotel = ? and NumeroCamera = ? and DataArrivo < ? and DataPartenza > ?",
                           {demo::Hotel, c.numero, demo::Aaaammgg(dal + days{notti}), demo::Aaaammgg(dal)}) == 0)
                return c.numero;
        }
        return "";
    }
};

class DemoStessaChiave : public StessaChiave, public ::testing::WithParamInterface<Parametro> {
protected:
    DemoStessaChiave() : StessaChiave(GetParam().stagionale) {}
};

// ---- the roads --------------------------------------------------------------

// A new line typed with a listed line's type, quantity and arrival.
void NuovaRiga(StessaChiave& t, RIVizivNDT& s, const std::string& arr, bool rifiutata) {
    t.Linea(s, t.primo, 1, "DBL", "BB");
    t.Memorizza(s);
    if (rifiutata) t.Rifiuto();
    t.Linea(s, t.primo, 1, "DBL", arr);
}
void NuovaRigaUguale(StessaChiave& t, RIVizivNDT& s) { NuovaRiga(t, s, "BB", false); }
void NuovaRigaAltroArrangiamento(StessaChiave& t, RIVizivNDT& s) { NuovaRiga(t, s, "HB", true); }

// A line's arrival retyped onto another line's.
void ArrivoSuAltraRiga(StessaChiave& t, RIVizivNDT& s) {
    t.Linea(s, t.primo, 1, "DBL", "BB");
    t.Linea(s, t.primo + days{4}, 1, "DBL", "BB");
    t.Memorizza(s);
    t.Scegli(s, t.primo + days{4}, "DBL");
    StessaChiave::Invio(s.Text1(15), demo::Ggmmaaaa(t.primo));
    StessaChiave::Invio(s.Text1(31), "4");
    s.Tasto(10).click();
}

// A line's quantity changed onto another's of its nights.
void QuantitaSuAltraRiga(StessaChiave& t, RIVizivNDT& s) {
    t.Linea(s, t.primo, 2, "DBL", "BB");
    t.Linea(s, t.primo, 1, "DBL", "BB");
    t.Memorizza(s);
    for (int i = 0; i < s.List1(2).ListCount(); ++i)
        if (RigaCameraPreno::Parse(s.List1(2).List(i)).Quantita == "1") {
            t.ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbNo,
                              forms::vbQuestion | forms::vbDefaultButton2);
            s.List1(2).select(i);
            break;
        }
    StessaChiave::Invio(s.Text1(17), "2");
    s.Tasto(10).click();
}

// A numbered line's "N.Cam." emptied onto a line by type of its type.
void NumeroTolto(StessaChiave& t, RIVizivNDT& s) {
    const std::string camera = t.DoppiaLibera(t.primo, 4);
    ASSERT_FALSE(camera.empty());
    t.Linea(s, t.primo, 1, "DBL", "BB");
    t.Linea(s, t.primo, 1, "DBL", "BB", camera);
    t.Memorizza(s);
    t.Scegli(s, t.primo, "DBL", camera);
    StessaChiave::Invio(s.Text1(18), "");
    s.Tasto(10).click();
}

// The picked line's four nights from the arrival typed, confirmed and given
// to every line.
void DatoATutte(StessaChiave& t, RIVizivNDT& s, bool rifiutata) {
    StessaChiave::Invio(s.Text1(31), "4");
    const int domanda = forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2;
    t.ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni", forms::vbYes,
                      domanda);
    t.ui.expectMsgBox(forms::StartsWith("ATTENZIONE!"), "Prenotazioni", forms::vbYes, domanda);
    if (rifiutata) t.Rifiuto();
    s.Tasto(10).click();
}

// The period of a picked single given to every line: two lines of doubles,
// four nights apart, take it.
void PeriodoPerTutte(StessaChiave& t, RIVizivNDT& s, const std::string& arr, bool rifiutata) {
    t.Linea(s, t.primo, 1, "DBL", "BB");
    t.Linea(s, t.primo + days{4}, 1, "DBL", arr);
    t.Linea(s, t.primo, 1, "SGL", "BB");
    t.Memorizza(s);
    t.Scegli(s, t.primo, "SGL");
    StessaChiave::Invio(s.Text1(15), demo::Ggmmaaaa(t.primo + days{2}));
    DatoATutte(t, s, rifiutata);
}
void PeriodoPerTutteUguali(StessaChiave& t, RIVizivNDT& s) { PeriodoPerTutte(t, s, "BB", false); }
void PeriodoPerTutteAltroArrangiamento(StessaChiave& t, RIVizivNDT& s) { PeriodoPerTutte(t, s, "HB", true); }

// A picked line moved, its period then given to every line: the line above
// it comes onto its key, after it in the list.
void PeriodoDellaRigaScelta(StessaChiave& t, RIVizivNDT& s, const std::string& arr, bool rifiutata) {
    t.Linea(s, t.primo, 1, "DBL", "BB");
    t.Linea(s, t.primo + days{5}, 1, "DBL", arr);
    t.Memorizza(s);
    t.Scegli(s, t.primo + days{5}, "DBL");
    StessaChiave::Invio(s.Text1(15), demo::Ggmmaaaa(t.primo + days{2}));
    DatoATutte(t, s, rifiutata);
}
void PeriodoDellaRigaSceltaUguali(StessaChiave& t, RIVizivNDT& s) { PeriodoDellaRigaScelta(t, s, "BB", false); }
void PeriodoDellaRigaSceltaAltroArrangiamento(StessaChiave& t, RIVizivNDT& s) {
    PeriodoDellaRigaScelta(t, s, "HB", true);
}

}  // namespace

// The roads with the clerk's screen only. The quote's rooms are below.
TEST_P(DemoStessaChiave, TwoLinesOfOneKeyAreJoinedOrRefusedNeverStoredOnOneRow) {
    const Caso& caso = GetParam().caso;
    auto& s = ui.start<RIVizivNDT>();
    Invio(s.Text1(0), Nome);
    Invio(s.Text1(4), "6");
    Invio(s.Text1(27), demo::Calendario);
    caso.strada(*this, s);
    ui.verifyAllExpectationsMet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(s.List1(2).ListCount(), caso.righe);
    // No two lines of the list share the key.
    for (int i = 0; i < s.List1(2).ListCount(); ++i)
        for (int j = 0; j < i; ++j) {
            const RigaCameraPreno a = RigaCameraPreno::Parse(s.List1(2).List(i));
            const RigaCameraPreno b = RigaCameraPreno::Parse(s.List1(2).List(j));
            EXPECT_FALSE(a.Quantita == b.Quantita && a.TipoCamera == b.TipoCamera && a.NumeroCamera == b.NumeroCamera &&
                         a.Arrivo == b.Arrivo)
                << a.Quantita << " " << a.TipoCamera << " " << a.Arrivo;
        }
    const long elencate = CamereNotti(s);
    Registra(s);
    EXPECT_EQ(CamereNottiMemorizzate(), elencate);
    if (caso.rifiutata && std::string(caso.nome) == "NuovaRigaAltroArrangiamento") {
        EXPECT_EQ(Stanze(), prima);
    }
    if (caso.rifiutata && std::string(caso.nome) == "PeriodoPerTutteAltroArrangiamento") {
        // The line refused keeps its nights and its stay total.
        const std::string arrivo = demo::Aaaammgg(primo + days{4});
        const auto suo = [&](const std::vector<Stanza>& v) {
            for (const Stanza& st : v)
                if (st.arrivo == arrivo && st.tipo == "DBL") return st;
            return Stanza{};
        };
        EXPECT_EQ(suo(Stanze()), suo(prima));
        EXPECT_EQ(suo(prima).quantita, 1);
    }
    EXPECT_EQ(ContoRotto(n), "");
    EXPECT_EQ(Contate(n), "");
    Currency somma{};
    for (const Stanza& st : Stanze()) somma += st.totale;
    EXPECT_EQ(Leggi(n).prezzo, somma);
}

namespace {

constexpr Caso kCasi[] = {
    {"NuovaRigaUguale", NuovaRigaUguale, false, 1},
    {"NuovaRigaAltroArrangiamento", NuovaRigaAltroArrangiamento, true, 1},
    {"ArrivoSuAltraRiga", ArrivoSuAltraRiga, false, 1},
    {"QuantitaSuAltraRiga", QuantitaSuAltraRiga, false, 1},
    {"NumeroTolto", NumeroTolto, false, 1},
    {"PeriodoPerTutteUguali", PeriodoPerTutteUguali, false, 2},
    {"PeriodoPerTutteAltroArrangiamento", PeriodoPerTutteAltroArrangiamento, true, 3},
    {"PeriodoDellaRigaSceltaUguali", PeriodoDellaRigaSceltaUguali, false, 1},
    {"PeriodoDellaRigaSceltaAltroArrangiamento", PeriodoDellaRigaSceltaAltroArrangiamento, true, 2},
};

std::vector<Parametro> Parametri() {
    std::vector<Parametro> p;
    for (bool stagionale : {false, true})
        for (const Caso& c : kCasi) p.push_back({stagionale, c});
    return p;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Fogli, DemoStessaChiave, ::testing::ValuesIn(Parametri()),
                         [](const ::testing::TestParamInfo<Parametro>& i) {
                             return std::string(i.param.stagionale ? "Stagionale_" : "Semplice_") + i.param.caso.nome;
                         });

namespace {

// A quote of two doubles by type on the same dates, the second on bed and
// breakfast too or on half board, made into a booking: "&Prenot.", the copy
// it starts, the first double confirmed beside the second. The same board
// makes one line of two doubles; another is refused, and the booking is
// stored with the double listed.
struct ParametroPreventivo {
    bool stagionale;
    bool rifiutata;
};

class DemoStessaChiavePreventivo : public StessaChiave, public ::testing::WithParamInterface<ParametroPreventivo> {
protected:
    DemoStessaChiavePreventivo() : StessaChiave(GetParam().stagionale) {}
    static std::string Digitata(sys_days g) {
        const std::string d = demo::Ggmmaaaa(g);
        return d.substr(0, 2) + d.substr(3, 2) + d.substr(8, 2);
    }
};

}  // namespace

TEST_P(DemoStessaChiavePreventivo, AQuotesRoomsOfOneKeyAreJoinedOrRefused) {
    const bool rifiutata = GetParam().rifiutata;
    const sys_days arrivo = Bassa(10, 5);
    auto& s = ui.start<RIVizivNDT>();
    ui.expectDialog("Disponibilita", [&](forms::Form& chart) {
        Operatore();
        ui.expectDialog("Preventivi", [&](forms::Form& f) {
            auto& q = static_cast<quotes::Preventivi&>(f);
            const auto stanza = [&](const std::string& resto, int risposta) {
                for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8}) q.Text1(i).SetText("");
                ui.expectMsgBox("Vuoi inserire un nuovo preventivo?", "Preventivo", risposta,
                                forms::vbQuestion | forms::vbDefaultButton2);
                ui.expectDialog("ArranPersonale", [](forms::Form& c) { c["Tasto"](2).click(); });
                q.Text1(0).type(Digitata(arrivo) + "\r" + Digitata(arrivo + days{3}) + "\r\r" + resto);
                ui.verifyAllExpectationsMet();
            };
            stanza("1\rDBL\r\rSTD\r\rBB\r", forms::vbYes);
            stanza(std::string("1\rDBL\r\rSTD\r\r") + (rifiutata ? "HB" : "BB") + "\r", forms::vbNo);
            ui.expectInputBox("Inserire il nome da assegnare al preventivo", "Registra Preventivo", "verdi");
            q.Tasto(4).click();  // "&Prenot."
        });
        chart["Tasto"](4).click();  // "Preventivo"
        if (chart.IsLoaded()) chart["Tasto"](2).click();
    });
    s.Tasto(13).click();  // "&Dispon."
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(ui.started().size(), 1u);

    auto& b = CopiaAvviata();
    ASSERT_EQ(b.Text1(0).Text(), "VERDI");
    // Two rooms alike may come as one line of the quote, in the room boxes.
    ASSERT_EQ(b.List1(2).ListCount(), rifiutata ? 1 : b.List1(2).ListCount());
    ASSERT_LE(b.List1(2).ListCount(), 1);
    if (rifiutata) Rifiuto();
    b.Tasto(10).click();  // "Co&nferma camere": the first double
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(b.List1(2).ListCount(), 1);
    EXPECT_EQ(text::Trim(RigaCameraPreno::Parse(b.List1(2).List(0)).Quantita), rifiutata ? "1" : "2");
    const long elencate = CamereNotti(b);
    // The booking without the refused room is not the quote's total, and says so.
    if (rifiutata)
        ui.expectMsgBox(forms::StartsWith("Il totale della prenotazione è diverso da quello del preventivo."),
                        "Registra prenotazione", forms::vbOK, forms::vbInformation);
    Registra(b);
    ASSERT_GT(n, 0);
    EXPECT_EQ(CamereNottiMemorizzate(), elencate);
    EXPECT_EQ(ContoRotto(n), "");
    EXPECT_EQ(Contate(n), "");
}

INSTANTIATE_TEST_SUITE_P(Fogli, DemoStessaChiavePreventivo,
                         ::testing::Values(ParametroPreventivo{false, false}, ParametroPreventivo{false, true},
                                           ParametroPreventivo{true, false}, ParametroPreventivo{true, true}),
                         [](const ::testing::TestParamInfo<ParametroPreventivo>& i) {
                             return std::string(i.param.stagionale ? "Stagionale_" : "Semplice_") +
                                    (i.param.rifiutata ? "AltroArrangiamento" : "Uguali");
                         });

namespace {

// A change of a booked line refused at its confirmation leaves the list and
// the fields as they were before the line was picked: the line back at its
// old period, or unassigned, and nothing held out of the list. The save
// after it asks nothing and stores the booking as it was. A line picked and
// left unconfirmed is named at the save with what its rooms cost, and going
// on keeps it as stored; No keeps the card as it is.
struct CasoRifiuto {
    const char* nome;
    // Types the booking's lines and stores them, then the change refused.
    void (*strada)(StessaChiave&, RIVizivNDT&);
};

struct ParametroRifiuto {
    bool stagionale;
    CasoRifiuto caso;
};

class DemoRifiutoConferma : public StessaChiave, public ::testing::WithParamInterface<ParametroRifiuto> {
protected:
    DemoRifiutoConferma() : StessaChiave(GetParam().stagionale) {}
};

// Two doubles by type on 13 and 15 of a month, 4 and 2 persons: the second
// moved onto the first's arrival is refused by the one-key rule.
void UnaChiave(StessaChiave& t, RIVizivNDT& s) {
    t.Linea(s, t.primo, 2, "DBL", "BB", "", 4);
    t.Linea(s, t.primo + days{2}, 2, "DBL", "BB");
    t.Memorizza(s);
    t.Scegli(s, t.primo + days{2}, "DBL");
    StessaChiave::Invio(s.Text1(15), demo::Ggmmaaaa(t.primo));
    StessaChiave::Invio(s.Text1(31), "4");
    t.Rifiuto();
    s.Tasto(10).click();
}

// A numbered double given a room another booking holds on its nights: the
// nights of a double the demo lets, the line first on a double free then.
void CameraOccupata(StessaChiave& t, RIVizivNDT& s) {
    std::string presa;
    sys_days arrivo{};
    for (auto& c : t.data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                               "NumeroHotel = ? and TipoCamera = ? and NumeroCamera <> ? and TipoPrenotazione = ? and "
                               "DataArrivo > ?",
                               {demo::Hotel, "DBL", "", "C", demo::Aaaammgg(demo::Oggi() + days{1})})) {
        presa = text::Trim(c["NumeroCamera"].AsString());
        arrivo = StessaChiave::Giorno(c["DataArrivo"].AsString());
        if (!t.DoppiaLibera(arrivo, 4).empty()) break;
        presa.clear();
    }
    ASSERT_FALSE(presa.empty()) << "a double the demo lets";
    const std::string libera = t.DoppiaLibera(arrivo, 4);
    t.Linea(s, arrivo, 1, "DBL", "BB", libera);
    t.Memorizza(s);
    t.Scegli(s, arrivo, "DBL", libera);
    s.Text1(18).SetText(presa);
    t.ui.expectMsgBox(forms::StartsWith("La camera non è disponibile!"), "Disponibilità", forms::vbOK,
                      forms::vbExclamation);
    s.Tasto(10).click();
}

// A numbered double given the room of another line of the booking.
void CameraGiaAssegnata(StessaChiave& t, RIVizivNDT& s) {
    const std::string prima = t.DoppiaLibera(t.primo, 4);
    ASSERT_FALSE(prima.empty());
    t.Linea(s, t.primo, 1, "DBL", "BB", prima);
    std::string altra;
    for (const demo::Camera& c : demo::Camere())
        if (c.tipo == "DBL" && c.numero != prima &&
            t.data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                         "NumeroHotel = ? and NumeroCamera = ? and DataArrivo < ? and DataPartenza > ?",
                         {demo::Hotel, c.numero, demo::Aaaammgg(t.primo + days{4}), demo::Aaaammgg(t.primo)}) == 0) {
            altra = c.numero;
            break;
        }
    ASSERT_FALSE(altra.empty());
    t.Linea(s, t.primo, 1, "DBL", "BB", altra);
    t.Memorizza(s);
    t.Scegli(s, t.primo, "DBL", altra);
    StessaChiave::Invio(s.Text1(18), prima);
    t.ui.expectMsgBox("La camera è già stata assegnata!", "Prenotazioni", forms::vbOK, forms::vbExclamation);
    s.Tasto(10).click();
}

// A line given a departure on its arrival: no night of stay.
void SenzaNotti(StessaChiave& t, RIVizivNDT& s) {
    t.Linea(s, t.primo, 1, "DBL", "BB");
    t.Memorizza(s);
    t.Scegli(s, t.primo, "DBL");
    s.Text1(16).SetText(s.Text1(15).Text());
    t.ui.expectMsgBox("Il periodo non può essere inferiore a un giorno!", "Data errata", forms::vbOK,
                      forms::vbExclamation);
    s.Tasto(10).click();
}

// More doubles by type on half board than the hotel has free, beside one
// double by type on bed and breakfast of the same arrival: the automatic
// assignment gives every free double and would leave one double, which the
// one-key rule refuses beside the other line.
void AssegnazioneResto(StessaChiave& t, RIVizivNDT& s) {
    const std::string dal = demo::Ggmmaaaa(t.primo), al = demo::Ggmmaaaa(t.primo + days{4});
    int libere = 0;
    for (const demo::Camera& c : demo::Camere())
        if (c.tipo == "DBL" &&
            t.data.count("NumeriCamere.mdb", "NumeriCamere", "NumeroHotel = ? and NumeroCamera = ? and Agibile = ?",
                         {demo::Hotel, c.numero, "I"}) == 0 &&
            occupancy::CtrlCameraOccupata(c.numero, dal, al, "P", 0))
            ++libere;
    ASSERT_GT(libere, 0);
    t.Linea(s, t.primo, 1, "DBL", "BB");
    t.Linea(s, t.primo, libere + 1, "DBL", "HB", "", 2 * (libere + 1));
    t.Memorizza(s);
    int riga = -1;
    for (int i = 0; i < s.List1(2).ListCount(); ++i)
        if (RigaCameraPreno::Parse(s.List1(2).List(i)).Quantita == std::to_string(libere + 1)) riga = i;
    ASSERT_GE(riga, 0);
    t.ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbYes,
                      forms::vbQuestion | forms::vbDefaultButton2);
    t.ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", forms::vbYes,
                      forms::vbYesNo | forms::vbQuestion);
    t.Rifiuto();
    s.List1(2).select(riga);
}

// Two pairs of triples by type back to back, a single triple over both
// stays, the second pair on an offer of its own and an extra typed by hand
// on its sheet: that pair moved onto the first's arrival is refused by the
// one-key rule, and neither pair's offer moves.
void OffertaDellaRiga(StessaChiave& t, RIVizivNDT& s) {
    const char* scheda = t.stagionale ? "ArranPreno2" : "ArranPreno";
    const auto foglio = [&](const std::function<void(forms::Form&)>& lavoro) {
        t.ui.expectDialog(scheda, [&](forms::Form& f) {
            if (f["List1"](0).ListCount() == 0) StessaChiave::Invio(f["Text1"](2), "BB");
            lavoro(f);
            f["Tasto"](2).click();
        });
        s.Text1(21).focus();
        s.Text1(21).pressKey(forms::vbKeyF1);
        t.ui.verifyAllExpectationsMet();
    };
    const auto aMano = [](forms::Form& f, const std::string& voce) {
        StessaChiave::Invio(f["Text1"](3), voce);
        f["Tasto"](0).click();
    };
    t.Linea(s, t.primo + days{2}, 1, "TRP", "BB", "", 3);
    t.Linea(s, t.primo, 2, "TRP", "BB", "", 6, 3);
    t.Linea(s, t.primo + days{3}, 2, "TRP", "BB", "", 6, 1);
    t.Memorizza(s);
    const auto offerta = [&](sys_days arrivo, const std::string& sigla) {
        t.Scegli(s, arrivo, "TRP");
        foglio([&](forms::Form& f) {
            auto& offerte = f["Combo1"](0);
            f["Text1"](3).SetText("0");
            for (int i = 0; i < offerte.ListCount(); ++i)
                if (text::Trim(offerte.List(i)).rfind(sigla, 0) == 0) offerte.SetListIndex(i);
            f["Tasto"](0).click();
            if (sigla == "LUNGO") aMano(f, "12");
        });
        s.Tasto(10).click();
        t.ui.verifyAllExpectationsMet();
    };
    offerta(t.primo, "STD");
    offerta(t.primo + days{3}, "LUNGO");
    t.Memorizza(s);
    t.Scegli(s, t.primo + days{3}, "TRP");
    foglio([&](forms::Form& f) { aMano(f, "13"); });
    t.conFoglio = demo::Aaaammgg(t.primo + days{3});
    StessaChiave::Invio(s.Text1(15), demo::Ggmmaaaa(t.primo));
    StessaChiave::Invio(s.Text1(31), "1");
    t.Rifiuto();
    s.Tasto(10).click();
}

}  // namespace

TEST_P(DemoRifiutoConferma, ARefusedChangeLeavesTheListAsItWasAndTheSaveLosesNoRoom) {
    const CasoRifiuto& caso = GetParam().caso;
    auto& s = ui.start<RIVizivNDT>();
    Invio(s.Text1(0), Nome);
    Invio(s.Text1(4), "6");
    Invio(s.Text1(27), demo::Calendario);
    caso.strada(*this, s);
    ui.verifyAllExpectationsMet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(n, 0);
    // The list as the booking was loaded, nothing in the room fields, nothing held.
    std::vector<Stanza> elencate;
    for (int i = 0; i < s.List1(2).ListCount(); ++i) {
        const RigaCameraPreno r = RigaCameraPreno::Parse(s.List1(2).List(i));
        elencate.push_back({std::stol(r.Quantita), r.TipoCamera, core::DataArchivio(r.Arrivo),
                            core::DataArchivio(r.Partenza), Currency{}, text::Trim(r.Offerta)});
    }
    std::vector<Stanza> memorizzate = prima;
    for (Stanza& st : memorizzate) st.totale = Currency{};
    std::sort(elencate.begin(), elencate.end(), [](const Stanza& a, const Stanza& b) {
        return std::tie(a.arrivo, a.tipo, a.quantita) < std::tie(b.arrivo, b.tipo, b.quantita);
    });
    EXPECT_EQ(elencate, memorizzate);
    // Every line as it was, its offer and price too.
    EXPECT_EQ(Elenco(s), caricate);
    EXPECT_EQ(text::Trim(s.Text1(17).Text()), "");
    EXPECT_EQ(text::Trim(s.CameraScelta), "");
    // The save asks nothing of a held line, and stores the booking as it was.
    Registra(s);
    const auto senzaFoglio = [&](std::vector<Stanza> v) {
        for (Stanza& st : v)
            if (st.arrivo == conFoglio) st.totale = Currency{};
        return v;
    };
    EXPECT_EQ(senzaFoglio(Stanze()), senzaFoglio(prima));
    EXPECT_EQ(ContoRotto(n), "");
    EXPECT_EQ(Contate(n), "");
}

// A line picked, moved and left unconfirmed: the save names it with its
// cost; No keeps the card, Yes stores the booking with the line as stored.
class DemoRigaInSospeso : public StessaChiave, public ::testing::WithParamInterface<bool> {
protected:
    DemoRigaInSospeso() : StessaChiave(GetParam()) {}
};

TEST_P(DemoRigaInSospeso, ALineLeftUnconfirmedIsNamedAndKeptAtTheSave) {
    auto& s = ui.start<RIVizivNDT>();
    Invio(s.Text1(0), Nome);
    Invio(s.Text1(4), "4");
    Invio(s.Text1(27), demo::Calendario);
    const std::string numerata = DoppiaLibera(primo + days{2}, 4);
    ASSERT_FALSE(numerata.empty());
    Linea(s, primo, 1, "DBL", "BB");
    Linea(s, primo + days{2}, 1, "DBL", "BB", numerata);
    Memorizza(s);
    const Currency costo = [&] {
        for (const Stanza& st : prima)
            if (st.arrivo == demo::Aaaammgg(primo)) return st.totale;
        return Currency{};
    }();
    ASSERT_GT(costo, Currency{});
    Scegli(s, primo, "DBL");
    Invio(s.Text1(15), demo::Ggmmaaaa(primo + days{1}));
    const std::string testo = "Attenzione! L'ultima camera selezionata non è stata riconfermata:\r\n1 DBL dal " +
                              demo::Ggmmaaaa(primo) + " al " + demo::Ggmmaaaa(primo + days{4}) + " (" +
                              text::Format(costo, "##,###,##0.00") + ")";
    ui.expectMsgBox(forms::StartsWith(testo), "Registra prenotazione", forms::vbNo,
                    forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.List1(2).ListCount(), 1);
    EXPECT_EQ(text::Trim(s.Text1(17).Text()), "1") << "the line still waits in the room fields";
    EXPECT_EQ(Stanze(), prima);

    ui.expectMsgBox(forms::StartsWith(testo), "Registra prenotazione", forms::vbYes,
                    forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
    Invio(s.Text1(4), "4");
    ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes,
                    forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
    Operatore();
    ui.expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Stanze(), prima);
    EXPECT_EQ(ContoRotto(n), "");
}

namespace {

constexpr CasoRifiuto kRifiuti[] = {
    {"UnaChiave", UnaChiave},
    {"CameraOccupata", CameraOccupata},
    {"CameraGiaAssegnata", CameraGiaAssegnata},
    {"SenzaNotti", SenzaNotti},
    {"AssegnazioneResto", AssegnazioneResto},
    {"OffertaDellaRiga", OffertaDellaRiga},
};

std::vector<ParametroRifiuto> ParametriRifiuto() {
    std::vector<ParametroRifiuto> p;
    for (bool stagionale : {false, true})
        for (const CasoRifiuto& c : kRifiuti) p.push_back({stagionale, c});
    return p;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Fogli, DemoRifiutoConferma, ::testing::ValuesIn(ParametriRifiuto()),
                         [](const ::testing::TestParamInfo<ParametroRifiuto>& i) {
                             return std::string(i.param.stagionale ? "Stagionale_" : "Semplice_") + i.param.caso.nome;
                         });

INSTANTIATE_TEST_SUITE_P(Fogli, DemoRigaInSospeso, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& i) {
    return std::string(i.param ? "Stagionale" : "Semplice");
});
