// A booking's meal plan follows its stay: a stay moved takes the plan's days
// with it, a shorter one loses the days it no longer has and the save names
// them with their counts, a longer one keeps the plan and the save names the
// new days the plan has nothing for. The plan follows from the stay it
// stands on: a plan the clerk put right on the changed stay before the save
// is left as set, on a stored booking and on a new card alike; a plan
// window stored on the old days after a move counts only the days the clerk
// set on the new stay as put right; a plan stored from a card left unsaved
// goes back; and each save compares the plan with every stay of the
// booking, naming what does not match. Driven as the
// clerk does: the plan filled from "Ora Arrivo", the stay changed on its
// room line, the booking saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "guests/PPPasti.h"
#include "occupancy/occupancy.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "tools/demo_fixture.h"

// The meal plan through a change of stay, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("DemoPianoPasti.*");

namespace {

using namespace demo_prova;

class DemoPianoPasti : public DemoStrade {
protected:
    // The first day of a low-season stay of `notti` nights after the last
    // case's, and `dopo` then set past it.
    static sys_days Inizio(int& dopo, int notti) {
        const sys_days inizio = Bassa(dopo, notti) + days{2};
        dopo = static_cast<int>((inizio - demo::Oggi()).count()) + notti + 20;
        return inizio;
    }
    // The booking saved; `avviso` is the box the save says first, if any.
    void Registra(RIVizivNDT& s, const std::string& avviso = "") {
        Operatore();
        if (!avviso.empty()) ui.expectMsgBox(avviso, "Piano Pasti", forms::vbOK, forms::vbExclamation);
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    // The new card's guest and persons; a room line of a double on half
    // board for two, confirmed.
    void Scheda(RIVizivNDT& s, const std::string& nome, int persone = 2) {
        Invio(s.Text1(0), nome);
        Invio(s.Text1(4), std::to_string(persone));
        Invio(s.Text1(27), demo::Calendario);
    }
    void Camera(RIVizivNDT& s, const std::string& camera, sys_days arrivo, int notti) {
        Invio(s.Text1(15), demo::Ggmmaaaa(arrivo));
        Invio(s.Text1(31), std::to_string(notti));
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), camera);
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), "HB");
        Invio(s.Text1(28), "1");
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    // The room's line arriving on `arrivo` picked, given `nuovo` and
    // `notti`, confirmed.
    void Sposta(RIVizivNDT& s, const std::string& camera, sys_days arrivo, sys_days nuovo, int notti) {
        ScegliPeriodo(s, camera, demo::Aaaammgg(arrivo));
        Invio(s.Text1(15), demo::Ggmmaaaa(nuovo));
        Invio(s.Text1(31), std::to_string(notti));
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    // A booking of a double on half board for three nights from a
    // low-season day after the last case's (`dopo`, as Inizio), saved and
    // loaded again, with its plan saved on the stay: k + 1 breakfasts and
    // 2 dinners on the k-th day. `n` is 0 where it could not be stored.
    struct Prenotazione {
        sys_days inizio;
        std::string camera;
        int32_t n = 0;
    };
    Prenotazione ConPiano(RIVizivNDT& s, int& dopo, const std::string& nome) {
        Prenotazione p{Inizio(dopo, 20), "", 0};
        p.camera = DoppiaLibera(p.inizio - days{2}, p.inizio + days{16});
        if (p.camera.empty()) {
            ADD_FAILURE() << "no double free around " << demo::Ggmmaaaa(p.inizio);
            return p;
        }
        Scheda(s, nome);
        Camera(s, p.camera, p.inizio, 3);
        Registra(s);
        p.n = Numero(nome);
        if (p.n <= 0) {
            ADD_FAILURE() << nome << " was not stored";
            return p;
        }
        Trova(s, p.n);
        Piano(s, p.inizio, p.inizio + days{3});
        return p;
    }
    // A plan line's counts: breakfasts, dinners, adults.
    struct Conti {
        int colazioni = 0, cene = 0, adulti = 0;
    };
    using Conta = std::function<Conti(sys_days)>;
    // The plan from "Ora Arrivo" (F1): with `togliFuori` the lines of days
    // outside `dal`-`al` deleted first ("&Cancella", Yes); the days from
    // `dal` to `al` filled, each line of them given its counts by `conta`
    // (by default on the k-th day k + 1 breakfasts and 2 dinners);
    // "&Registra", "&Esci".
    void Piano(RIVizivNDT& s, sys_days dal, sys_days al, Conta conta = {}, bool togliFuori = false) {
        if (!conta) conta = [dal](sys_days g) { return Conti{static_cast<int>((g - dal).count()) + 1, 2}; };
        ui.expectDialog("PPPasti", [&](forms::Form& f) {
            auto& p = static_cast<guests::PPPasti&>(f);
            const auto giorno = [&](int k) { return DaVideo(p.List1->List(k).substr(0, 10)); };
            for (int k = p.List1->ListCount() - 1; togliFuori && k >= 0; --k) {
                if (giorno(k) >= dal && giorno(k) <= al) continue;
                p.List1->SetListIndex(k);
                ui.expectMsgBox("Sei sicuro?", "Cancella Piano Pasti", forms::vbYes,
                                forms::vbQuestion | forms::vbDefaultButton2);
                p.T(1).click();
            }
            Invio(p.Text1(0), demo::Ggmmaaaa(dal));
            Invio(p.Text1(1), demo::Ggmmaaaa(al));
            for (int k = 0; k < p.List1->ListCount(); ++k) {
                if (giorno(k) < dal || giorno(k) > al) continue;
                const Conti c = conta(giorno(k));
                p.List1->SetListIndex(-1);
                p.List1->SetListIndex(k);
                p.Text1(3).SetText(std::to_string(c.colazioni));
                p.Text1(5).SetText(std::to_string(c.cene));
                p.Text1(7).SetText(std::to_string(c.adulti));
                p.T(3).click();
            }
            p.T(0).click();
            p.T(2).click();
        });
        s.Text1(8).focus();
        s.Text1(8).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
    }
    // The plan from "Ora Arrivo" (F1) as it stands: `fa` on the window,
    // "&Registra", "&Esci".
    void Finestra(RIVizivNDT& s, const std::function<void(guests::PPPasti&)>& fa) {
        ui.expectDialog("PPPasti", [&](forms::Form& f) {
            auto& p = static_cast<guests::PPPasti&>(f);
            fa(p);
            p.T(0).click();
            p.T(2).click();
        });
        s.Text1(8).focus();
        s.Text1(8).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
    }
    // The window's line of day `d` given `cene` dinners.
    void Cene(guests::PPPasti& p, sys_days d, int cene) {
        for (int k = 0; k < p.List1->ListCount(); ++k) {
            if (DaVideo(p.List1->List(k).substr(0, 10)) != d) continue;
            p.List1->SetListIndex(-1);
            p.List1->SetListIndex(k);
            p.Text1(5).SetText(std::to_string(cene));
            p.T(3).click();
            return;
        }
        ADD_FAILURE() << "no plan line on " << demo::Ggmmaaaa(d);
    }
    // "DD/MM/YYYY" as a day.
    static sys_days DaVideo(const std::string& g) {
        return sys_days{year{std::stoi(g.substr(6, 4))} / std::stoi(g.substr(3, 2)) / std::stoi(g.substr(0, 2))};
    }
    // The stored plan, "YYYYMMDD breakfasts/dinners" in day order.
    std::vector<std::string> Giorni(int32_t n) {
        std::vector<std::string> v;
        for (auto& r : data.rows("PPasti.mdb", "PPasti", "NumeroHotel = ? and Tipo = 'P' and NumeroPrenotazione = ?",
                                 {demo::Hotel, n}))
            v.push_back(text::Trim(r["DataRif"].AsString()) + " " + std::to_string(static_cast<long>(r["Colazione"].AsDouble())) +
                        "/" + std::to_string(static_cast<long>(r["Cena"].AsDouble())) +
                        (r["Adulti"].AsDouble() != 0 ? "/" + std::to_string(static_cast<long>(r["Adulti"].AsDouble())) : ""));
        std::sort(v.begin(), v.end());
        return v;
    }
    static std::string Giorno(sys_days d, int colazioni, int cene = 2) {
        return demo::Aaaammgg(d) + " " + std::to_string(colazioni) + "/" + std::to_string(cene);
    }
    // A box's text with "+N" / "-N" (N digits) read as the day N days from `inizio`.
    static std::string Giorni(std::string testo, sys_days inizio) {
        for (size_t p = 0; (p = testo.find_first_of("+-", p)) != std::string::npos;) {
            size_t fine = p + 1;
            while (fine < testo.size() && std::isdigit(static_cast<unsigned char>(testo[fine]))) ++fine;
            if (fine == p + 1) {
                ++p;
                continue;
            }
            const std::string giorno = demo::Ggmmaaaa(inizio + days{std::stoi(testo.substr(p, fine - p))});
            testo.replace(p, fine - p, giorno);
            p += giorno.size();
        }
        return testo;
    }
};

constexpr const char* Completa = "Completarlo dal campo Ora Arrivo (F1).";
constexpr const char* Verifica = "Verificarlo dal campo Ora Arrivo (F1).";

// A double on half board for three nights (four plan days), the plan filled
// and saved; the stay then changed on its room line and saved again.
TEST_F(DemoPianoPasti, TheMealPlanFollowsAMovedShorterOrLongerStay) {
    struct Caso {
        const char* caso;
        int arrivo;  // the new arrival, days after the old one
        int notti;   // the new nights
        // The plan expected, as (day after the old arrival, breakfasts);
        // the box of the save, days counted from the old arrival.
        std::vector<std::pair<int, int>> piano;
        std::string avviso = "";
    };
    auto& s = ui.start<RIVizivNDT>();
    int dopo = 60;
    char sigla = 'A';
    const std::string tolti = "Il piano pasti non ha più i giorni tolti dal soggiorno: ";
    const std::string nuovi = "Il piano pasti non ha i nuovi giorni del soggiorno: ";
    const std::vector<Caso> casi{
        {"moved two days later", 2, 3, {{2, 1}, {3, 2}, {4, 3}, {5, 4}}},
        {"moved a day earlier", -1, 3, {{-1, 1}, {0, 2}, {1, 3}, {2, 4}}},
        {"moved past its old stay", 10, 3, {{10, 1}, {11, 2}, {12, 3}, {13, 4}}},
        {"shortened at the end", 0, 2, {{0, 1}, {1, 2}, {2, 3}},
         tolti + "il +3 (4 colazioni, 2 cene).\r\n" + Verifica},
        {"shortened at the start", 1, 2, {{1, 2}, {2, 3}, {3, 4}},
         tolti + "il +0 (1 colazione, 2 cene).\r\n" + Verifica},
        {"shortened at both ends", 1, 1, {{1, 2}, {2, 3}},
         tolti + "il +0 (1 colazione, 2 cene), il +3 (4 colazioni, 2 cene).\r\n" + Verifica},
        {"longer at the end", 0, 5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, nuovi + "dal +4 al +5.\r\n" + Completa},
        {"longer at the start", -1, 4, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, nuovi + "il -1.\r\n" + Completa},
        {"earlier and shorter", -1, 2, {{0, 1}, {1, 2}},
         tolti + "il +2 (3 colazioni, 2 cene), il +3 (4 colazioni, 2 cene).\r\n" + nuovi + "il -1.\r\n" + Completa},
        {"as it was", 0, 3, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const auto [inizio, camera, n] = ConPiano(s, dopo, std::string("PIANO ") + sigla++);
        ASSERT_GT(n, 0);
        ASSERT_EQ(Giorni(n).size(), 4u);

        Trova(s, n);
        Sposta(s, camera, inizio, inizio + days{c.arrivo}, c.notti);
        Registra(s, Giorni(c.avviso, inizio));

        std::vector<std::string> attesi;
        for (const auto& [giorno, colazioni] : c.piano) attesi.push_back(Giorno(inizio + days{giorno}, colazioni));
        EXPECT_EQ(Giorni(n), attesi);
    }
}

// The plan put right by the clerk on the changed stay before the save is
// left as set; whatever else happens to the stay before the save, the plan
// follows it from the stay it was last stored on. A double on half board for
// three nights with its plan saved (k + 1 breakfasts on the k-th day); then,
// on the loaded booking, a run of steps, and the save: no box.
TEST_F(DemoPianoPasti, AMealPlanPutRightBeforeTheSaveIsLeftAsSet) {
    struct Passo {
        // 'M': the line moved to `arrivo` (days after the stored arrival) for
        // `notti` nights; 'P': the plan put right on the stay the card
        // shows: the days outside it deleted, its days filled, the day d
        // days after the stored arrival given `base` + d breakfasts.
        char cosa;
        int arrivo = 0, notti = 3, base = 0;
    };
    struct Caso {
        const char* caso;
        std::vector<Passo> passi;
        std::vector<std::pair<int, int>> piano;  // (day after the stored arrival, breakfasts)
    };
    const std::vector<Caso> casi{
        {"moved two days, the plan put right on the new stay",
         {{'M', 2}, {'P', 0, 0, 10}},
         {{2, 12}, {3, 13}, {4, 14}, {5, 15}}},
        {"put right, then moved one more day",
         {{'M', 2}, {'P', 0, 0, 10}, {'M', 3}},
         {{3, 12}, {4, 13}, {5, 14}, {6, 15}}},
        {"put right, then moved back where it was stored",
         {{'M', 2}, {'P', 0, 0, 10}, {'M', 0}},
         {{0, 12}, {1, 13}, {2, 14}, {3, 15}}},
        {"the plan changed first, then the stay moved",
         {{'P', 0, 0, 20}, {'M', 2}},
         {{2, 20}, {3, 21}, {4, 22}, {5, 23}}},
        {"shortened, the plan put right on the shorter stay",
         {{'M', 0, 2}, {'P', 0, 0, 10}},
         {{0, 10}, {1, 11}, {2, 12}}},
        {"longer, the plan put right on the longer stay",
         {{'M', -1, 5}, {'P', 0, 0, 10}},
         {{-1, 9}, {0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 14}}},
    };
    auto& s = ui.start<RIVizivNDT>();
    int dopo = 60;
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const auto [inizio, camera, n] = ConPiano(s, dopo, std::string("GIUSTO ") + sigla++);
        ASSERT_GT(n, 0);
        Trova(s, n);

        sys_days arrivo = inizio;
        int notti = 3;
        for (const Passo& p : c.passi) {
            if (p.cosa == 'M') {
                Sposta(s, camera, arrivo, inizio + days{p.arrivo}, p.notti);
                arrivo = inizio + days{p.arrivo};
                notti = p.notti;
            } else {
                Piano(s, arrivo, arrivo + days{notti},
                      [&](sys_days g) { return Conti{p.base + static_cast<int>((g - inizio).count()), 2}; }, true);
            }
        }
        Registra(s);

        std::vector<std::string> attesi;
        for (const auto& [giorno, colazioni] : c.piano) attesi.push_back(Giorno(inizio + days{giorno}, colazioni));
        EXPECT_EQ(Giorni(n), attesi);
    }
}

// Two doubles on stays four nights apart share one plan over both stays
// (two breakfasts, two dinners, two adults on each day of a stay, nothing
// in between); the second's period moved a day later and carried to every
// room: both rooms on the second's new stay. The plan keeps the days of the
// new stay it has, and the save names every day it drops with its counts
// and the day the plan lacks.
TEST_F(DemoPianoPasti, APeriodCarriedToEveryRoomNamesThePlanDaysItDrops) {
    auto& s = ui.start<RIVizivNDT>();
    int dopo = 60;
    const sys_days inizio = Inizio(dopo, 20);
    const std::string prima = DoppiaLibera(inizio - days{2}, inizio + days{16});
    const std::string seconda = DoppiaLibera(inizio - days{2}, inizio + days{16}, {prima});
    ASSERT_FALSE(prima.empty());
    ASSERT_FALSE(seconda.empty());
    Scheda(s, "PIANO COMUNE", 4);
    Camera(s, prima, inizio, 3);
    Camera(s, seconda, inizio + days{6}, 3);
    ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes,
                    forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
    Registra(s);
    const int32_t n = Numero("PIANO COMUNE");
    ASSERT_GT(n, 0);
    Trova(s, n);
    Piano(s, inizio, inizio + days{9}, [&](sys_days g) {
        const int d = static_cast<int>((g - inizio).count());
        return d <= 3 || d >= 6 ? Conti{2, 2, 2} : Conti{};
    });
    ASSERT_EQ(Giorni(n).size(), 10u);

    Trova(s, n);
    ScegliPeriodo(s, seconda, demo::Aaaammgg(inizio + days{6}));
    Invio(s.Text1(15), demo::Ggmmaaaa(inizio + days{7}));
    Invio(s.Text1(31), "3");
    ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni", forms::vbYes,
                    forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("ATTENZIONE!\r\nConfermando questa operazione tutte le camere di questa prenotazione\r\n"
                    "avranno lo stesso periodo di quella appena inserita!\r\nContinuo?",
                    "Prenotazioni", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    Registra(s, Giorni("Il piano pasti non ha più i giorni tolti dal soggiorno: dal +0 al +3 (2 colazioni, 2 cene, "
                       "2 adulti al giorno), il +6 (2 colazioni, 2 cene, 2 adulti).\r\n"
                       "Il piano pasti non ha i nuovi giorni del soggiorno: il +10.\r\n" +
                           std::string(Completa),
                       inizio));
    const std::string giorno = "2/2/2";
    EXPECT_EQ(Giorni(n), (std::vector<std::string>{demo::Aaaammgg(inizio + days{7}) + " " + giorno,
                                                   demo::Aaaammgg(inizio + days{8}) + " " + giorno,
                                                   demo::Aaaammgg(inizio + days{9}) + " " + giorno}));
}

// A new card's plan, before its first save: filled while the card showed
// the room line, it follows the line moved before the save, and is left as
// set when the clerk put it right on the moved line; filled before the card
// had a room line, where it stood is not known, and the save names the days
// it does not match and leaves it as it is.
TEST_F(DemoPianoPasti, ANewCardsMealPlanFollowsItsStayAtTheFirstSave) {
    struct Caso {
        const char* caso;
        bool primaDellaCamera;  // the plan filled before the room line
        int arrivo, notti;      // the line then: days after the first arrival, nights
        bool giusto;            // the plan then put right on the line's new stay (10 + d breakfasts)
        std::vector<std::pair<int, int>> piano;
        std::string avviso = "";
    };
    const std::vector<Caso> casi{
        {"moved two days", false, 2, 3, false, {{2, 1}, {3, 2}, {4, 3}, {5, 4}}},
        {"moved two days, the plan put right", false, 2, 3, true, {{2, 12}, {3, 13}, {4, 14}, {5, 15}}},
        {"shortened", false, 0, 2, false, {{0, 1}, {1, 2}, {2, 3}},
         "Il piano pasti non ha più i giorni tolti dal soggiorno: il +3 (4 colazioni, 2 cene).\r\n" +
             std::string(Verifica)},
        {"the plan before the room line", true, 2, 3, false, {{0, 1}, {1, 2}, {2, 3}, {3, 4}},
         "Il piano pasti ha giorni fuori dal soggiorno: il +0 (1 colazione, 2 cene), il +1 (2 colazioni, 2 cene).\r\n"
         "Il piano pasti non ha i nuovi giorni del soggiorno: dal +4 al +5.\r\n" +
             std::string(Completa)},
        {"the plan before the room line, on its days", true, 0, 3, false, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
    };
    auto& s = ui.start<RIVizivNDT>();
    int dopo = 60;
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const sys_days inizio = Inizio(dopo, 20);
        const std::string camera = DoppiaLibera(inizio - days{2}, inizio + days{16});
        ASSERT_FALSE(camera.empty());
        const std::string nome = std::string("NUOVA ") + sigla++;
        Scheda(s, nome);
        if (c.primaDellaCamera) {
            Piano(s, inizio, inizio + days{3});
            Camera(s, camera, inizio + days{c.arrivo}, c.notti);
        } else {
            Camera(s, camera, inizio, 3);
            Piano(s, inizio, inizio + days{3});
            Sposta(s, camera, inizio, inizio + days{c.arrivo}, c.notti);
            if (c.giusto)
                Piano(s, inizio + days{c.arrivo}, inizio + days{c.arrivo + c.notti},
                      [&](sys_days g) { return Conti{10 + static_cast<int>((g - inizio).count()), 2}; }, true);
        }
        Registra(s, Giorni(c.avviso, inizio));
        const int32_t n = Numero(nome);
        ASSERT_GT(n, 0);

        std::vector<std::string> attesi;
        for (const auto& [giorno, colazioni] : c.piano) attesi.push_back(Giorno(inizio + days{giorno}, colazioni));
        EXPECT_EQ(Giorni(n), attesi);
    }
}

// A plan window stored on a card whose stay moved since the plan was, with
// the window still on the old days: only the days the clerk set on the new
// stay are put right; the rest of the plan follows the stay. A double on
// half board for three nights with its plan saved (k + 1 breakfasts, 2
// dinners on the k-th day); loaded, its line moved, the window stored as
// the case says, and the booking saved.
TEST_F(DemoPianoPasti, APlanWindowStoredAfterAMoveFollowsTheStayButForTheDaysSetOnIt) {
    struct Caso {
        const char* caso;
        int arrivo, notti;                           // the line then: days after the stored arrival, nights
        std::function<void(guests::PPPasti&, sys_days)> finestra;  // on the window, from the stored arrival
        std::vector<std::tuple<int, int, int>> piano;  // (day, breakfasts, dinners)
        std::string avviso = "";
        int ritorna = -99;  // the line moved again before the save to this arrival
    };
    const auto niente = [](guests::PPPasti&, sys_days) {};
    const std::vector<Caso> casi{
        {"stored unchanged", 2, 3, niente, {{2, 1, 2}, {3, 2, 2}, {4, 3, 2}, {5, 4, 2}}},
        {"a dinner changed on an old day only", 2, 3,
         [this](guests::PPPasti& p, sys_days d) { Cene(p, d + days{1}, 5); },
         {{2, 1, 2}, {3, 2, 5}, {4, 3, 2}, {5, 4, 2}}},
        {"a dinner changed on a day of the new stay", 2, 3,
         [this](guests::PPPasti& p, sys_days d) { Cene(p, d + days{2}, 5); },
         {{2, 3, 5}, {3, 2, 2}, {5, 4, 2}},
         "Il piano pasti non ha più i giorni tolti dal soggiorno: il +0 (1 colazione, 2 cene).\r\n"
         "Il piano pasti non ha i nuovi giorni del soggiorno: il +4.\r\n" + std::string(Completa)},
        {"put right without changing the shared days", 2, 3,
         [this](guests::PPPasti& p, sys_days d) {
             for (int k = p.List1->ListCount() - 1; k >= 0; --k) {
                 if (DaVideo(p.List1->List(k).substr(0, 10)) >= d + days{2}) continue;
                 p.List1->SetListIndex(k);
                 ui.expectMsgBox("Sei sicuro?", "Cancella Piano Pasti", forms::vbYes,
                                 forms::vbQuestion | forms::vbDefaultButton2);
                 p.T(1).click();
             }
             Invio(p.Text1(0), demo::Ggmmaaaa(d + days{2}));
             Invio(p.Text1(1), demo::Ggmmaaaa(d + days{5}));
         },
         {{2, 3, 2}, {3, 4, 2}, {4, 0, 0}, {5, 0, 0}}},
        {"shortened, stored unchanged", 0, 2, niente, {{0, 1, 2}, {1, 2, 2}, {2, 3, 2}},
         "Il piano pasti non ha più i giorni tolti dal soggiorno: il +3 (4 colazioni, 2 cene).\r\n" +
             std::string(Verifica)},
        {"stored unchanged, then moved back where it was stored", 2, 3, niente,
         {{0, 1, 2}, {1, 2, 2}, {2, 3, 2}, {3, 4, 2}}, "", 0},
    };
    auto& s = ui.start<RIVizivNDT>();
    int dopo = 60;
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const auto [inizio, camera, n] = ConPiano(s, dopo, std::string("FINESTRA ") + sigla++);
        ASSERT_GT(n, 0);
        Trova(s, n);

        Sposta(s, camera, inizio, inizio + days{c.arrivo}, c.notti);
        Finestra(s, [&](guests::PPPasti& p) {
            // The window shows the plan where it is stored.
            EXPECT_EQ(DaVideo(p.List1->List(0).substr(0, 10)), inizio);
            c.finestra(p, inizio);
        });
        if (c.ritorna != -99) Sposta(s, camera, inizio + days{c.arrivo}, inizio + days{c.ritorna}, 3);
        Registra(s, Giorni(c.avviso, inizio));

        std::vector<std::string> attesi;
        for (const auto& [giorno, colazioni, cene] : c.piano) attesi.push_back(Giorno(inizio + days{giorno}, colazioni, cene));
        EXPECT_EQ(Giorni(n), attesi);
    }
}

// The plan put right on a moved stay, the card then left unsaved: the plan
// goes back to what the booking held, and the next save, unchanged, keeps
// it there and says nothing.
TEST_F(DemoPianoPasti, APlanPutRightForAMoveLeftUnsavedIsPutBack) {
    struct Caso {
        const char* caso;
        std::function<RIVizivNDT&(RIVizivNDT&, int32_t)> lascia;
    };
    const std::vector<Caso> casi{
        {"another booking loaded", [this](RIVizivNDT& s, int32_t) -> RIVizivNDT& {
             Trova(s, 2);
             return s;
         }},
        {"the same booking loaded again", [this](RIVizivNDT& s, int32_t n) -> RIVizivNDT& {
             Trova(s, n);
             return s;
         }},
        {"&Esci", [this](RIVizivNDT& s, int32_t) -> RIVizivNDT& {
             s.Tasto(4).click();
             ui.verifyAllExpectationsMet();
             return CopiaAvviata();
         }},
        // The cancelled booking stays stored (status A) with the plan it held.
        {"&Cancella, not for good", [this](RIVizivNDT& s, int32_t) -> RIVizivNDT& {
             Cancella(s, false);
             return s;
         }},
    };
    int dopo = 60;
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        RIVizivNDT* s = &CopiaAvviata();
        const auto [inizio, camera, n] = ConPiano(*s, dopo, std::string("LASCIATA ") + sigla++);
        ASSERT_GT(n, 0);
        const std::vector<std::string> prima = Giorni(n);
        ASSERT_EQ(prima.size(), 4u);

        Trova(*s, n);
        Sposta(*s, camera, inizio, inizio + days{2}, 3);
        Piano(*s, inizio + days{2}, inizio + days{5},
              [&](sys_days g) { return Conti{10 + static_cast<int>((g - inizio).count()), 2}; }, true);
        EXPECT_NE(Giorni(n), prima) << "the window stores the plan at once";
        s = &c.lascia(*s, n);
        EXPECT_EQ(Giorni(n), prima);
        if (std::string_view(c.caso).starts_with("&Cancella")) continue;

        Trova(*s, n);
        Registra(*s);
        EXPECT_EQ(Giorni(n), prima);
    }
}

// One room on two stays, one plan over both (two breakfasts, two dinners,
// two adults on each day of a stay, nothing in between); the second stay
// moved two days later. At each save the plan is compared with the stays as
// stored, each on its own: its days on no night of either stay are named
// with their counts, and the stay's days it lacks; a save with nothing
// changed names them again, until the clerk puts the plan right.
TEST_F(DemoPianoPasti, APlanOverTwoStaysOfOneRoomIsComparedWithEachStayAtEverySave) {
    auto& s = ui.start<RIVizivNDT>();
    int dopo = 60;
    const sys_days inizio = Inizio(dopo, 20);
    const std::string camera = DoppiaLibera(inizio - days{2}, inizio + days{16});
    ASSERT_FALSE(camera.empty());
    Scheda(s, "DUE SOGGIORNI", 4);
    Camera(s, camera, inizio, 3);
    Camera(s, camera, inizio + days{8}, 3);
    ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes,
                    forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
    Registra(s);
    const int32_t n = Numero("DUE SOGGIORNI");
    ASSERT_GT(n, 0);
    Trova(s, n);
    const auto conta = [&](sys_days g) {
        const int d = static_cast<int>((g - inizio).count());
        return d <= 3 || d >= 8 ? Conti{2, 2, 2} : Conti{};
    };
    Piano(s, inizio, inizio + days{11}, conta);
    ASSERT_EQ(Giorni(n).size(), 12u);
    const std::vector<std::string> piano = Giorni(n);

    const std::string avviso = Giorni("Il piano pasti ha giorni fuori dal soggiorno: dal +8 al +9 (2 colazioni, 2 cene, "
                                      "2 adulti al giorno).\r\n"
                                      "Il piano pasti non ha i nuovi giorni del soggiorno: dal +12 al +13.\r\n" +
                                          std::string(Completa),
                                      inizio);
    const auto discordanti = [&] {
        ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes,
                        forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
    };
    Trova(s, n);
    ScegliPeriodo(s, camera, demo::Aaaammgg(inizio + days{8}));
    Invio(s.Text1(15), demo::Ggmmaaaa(inizio + days{10}));
    Invio(s.Text1(31), "3");
    ui.expectMsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", "Prenotazioni", forms::vbNo,
                    forms::vbQuestion | forms::vbDefaultButton2);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    discordanti();
    Registra(s, avviso);
    EXPECT_EQ(Giorni(n), piano) << "the plan stays as stored";

    Trova(s, n);
    discordanti();
    Registra(s, avviso);

    // Put right: the days between the stays emptied, the new days filled.
    Trova(s, n);
    Piano(s, inizio, inizio + days{13}, [&](sys_days g) {
        const int d = static_cast<int>((g - inizio).count());
        return d <= 3 || d >= 10 ? Conti{2, 2, 2} : Conti{0, 0, 0};
    });
    Trova(s, n);
    discordanti();
    Registra(s);
}

}  // namespace
