// The split of persons by age follows its room line through the save: a
// line given another room, type or room by the automatic assignment takes
// its split along; a line dropped takes it away; a split that no longer
// adds up to its lines' persons is named by the save and not kept over
// them. A split typed on a card the clerk leaves unsaved leaves the stored
// split as it was. Driven as the clerk does, on the demo hotel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "core/righe_prenotazione.h"
#include "guests/persone_eta_righe.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "tools/demo_fixture.h"

// The split through the save and the card left unsaved, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("DemoPersoneEta.*");

namespace {

using namespace demo_prova;

using Conti = std::vector<int>;  // adults, teenagers, children, free, as typed from "Adulti" on

class DemoPersoneEta : public DemoStrade {
protected:
    // Rooms of `tipo` free over the nights from `dal` up to `al`.
    static std::vector<std::string> Libere(const std::string& tipo, sys_days dal, sys_days al) {
        std::vector<std::string> v;
        for (const demo::Camera& c : demo::Camere())
            if (c.tipo == tipo && occupancy::CtrlCameraOccupata(c.numero, demo::Ggmmaaaa(dal), demo::Ggmmaaaa(al), "P", 0))
                v.push_back(c.numero);
        return v;
    }
    // "+" in "Pers" on the line in the fields: the window shows `mostrati`
    // ("a/r/b/g"); `conti` typed from "Adulti" on, "&Registra" (none: "&Esci").
    void Dividi(RIVizivNDT& s, const std::string& mostrati, const Conti& conti) {
        s.Text1(20).focus();
        s.Text1(20).SetSelStart(static_cast<int>(s.Text1(20).Text().size()));
        ui.expectDialog("ARBG", [&](forms::Form& f) {
            EXPECT_EQ(f["Text1"](0).Text() + "/" + f["Text1"](1).Text() + "/" + f["Text1"](2).Text() + "/" +
                          f["Text1"](3).Text(),
                      mostrati);
            for (size_t i = 0; i < conti.size(); ++i) {
                forms::Control& box = f["Text1"](static_cast<int>(i));
                box.focus();
                box.SetText("");
                box.type(std::to_string(conti[i]) + "\r");
            }
            f["T"](conti.empty() ? 1 : 0).click();
        });
        s.Text1(20).type("+");
        ui.verifyAllExpectationsMet();
    }
    // A room line typed (room blank: by type) with its split, confirmed.
    void Linea(RIVizivNDT& s, sys_days arrivo, int notti, const std::string& camera, const std::string& tipo,
               int persone, const Conti& conti = {}) {
        Invio(s.Text1(15), demo::Ggmmaaaa(arrivo));
        Invio(s.Text1(31), std::to_string(notti));
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), camera);
        Invio(s.Text1(19), tipo);
        Invio(s.Text1(20), std::to_string(persone));
        if (!conti.empty()) Dividi(s, std::to_string(persone) + "/0/0/0", conti);
        Invio(s.Text1(21), "BB");
        Invio(s.Text1(28), "1");
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    // "&Registra"; `ripartita` the box saying how a split was shared out
    // (its rows, without the heading), `avviso` the box naming a split
    // dropped (its start), if any.
    void Registra(RIVizivNDT& s, const std::string& avviso = "", const std::string& ripartita = "") {
        // The booking's persons are its lines'.
        long persone = 0;
        for (int i = 0; i < s.List1(2).ListCount(); ++i) persone += RigaCameraPreno::Parse(s.List1(2).List(i)).Persone;
        s.Text1(4).SetText(std::to_string(persone));
        bool discordanti = false;
        for (int i = 1; i < s.List1(2).ListCount(); ++i) {
            const RigaCameraPreno r = RigaCameraPreno::Parse(s.List1(2).List(i)),
                                  p = RigaCameraPreno::Parse(s.List1(2).List(0));
            discordanti = discordanti || r.Arrivo != p.Arrivo || r.Partenza != p.Partenza;
        }
        if (discordanti)
            ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes,
                            forms::vbExclamation | forms::vbDefaultButton2);
        Operatore();
        if (!ripartita.empty())
            ui.expectMsgBox(guests::AvvisoPersoneEtaRipartite({ripartita}), "Tipo Presenze", forms::vbOK,
                            forms::vbInformation);
        if (!avviso.empty())
            ui.expectMsgBox(forms::StartsWith(avviso), "Tipo Presenze", forms::vbOK, forms::vbExclamation);
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    // The stored split of booking `n`, "TYPE ROOM a/r/b/g" sorted (ROOM "-" for a line by type).
    std::vector<std::string> Split(int32_t n, const std::string& file = "ARGB_Prenotazione.mdb") {
        std::vector<std::string> v;
        if (!db::FileExists(file)) return v;
        for (auto& r : data.rows(file, "ARGB_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                                 {demo::Hotel, n})) {
            const std::string camera = text::Trim(r["NumeroCamera"].AsString());
            std::string riga = text::Trim(r["TipoCamera"].AsString()) + " " + (camera.empty() ? "-" : camera) + " ";
            for (const char* c : {"Adulti", "Ragazzi", "Bambini", "Gratis"})
                riga += std::to_string(static_cast<long>(r[c].AsDouble())) + (std::string(c) == "Gratis" ? "" : "/");
            v.push_back(riga);
        }
        std::sort(v.begin(), v.end());
        return v;
    }
    // The rooms of booking `n` as stored.
    std::vector<std::string> Stanze(int32_t n) {
        std::vector<std::string> v;
        for (auto& r : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            v.push_back(text::Trim(r["NumeroCamera"].AsString()));
        return v;
    }
    // A new booking of `nome` for 2 typed by `righe` and saved; its number.
    int32_t Nuova(RIVizivNDT& s, const std::string& nome, const std::function<void()>& righe) {
        Invio(s.Text1(0), nome);
        Invio(s.Text1(4), "2");
        Invio(s.Text1(27), demo::Calendario);
        righe();
        Registra(s);
        return Numero(nome);
    }
    static std::string Avviso() {
        return "La suddivisione delle persone per età non corrisponde più alle persone delle camere";
    }
};

TEST_F(DemoPersoneEta, TheSplitFollowsItsLineAndNeverOutnumbersItsPersons) {
    struct Caso {
        const char* caso;
        // The booking typed (`a`, `b`: two free doubles; `primo`: its first day).
        std::function<void(RIVizivNDT&, sys_days, const std::string&, const std::string&)> nuova;
        std::vector<std::string> prima;  // its split as saved
        // The change on the card, once the booking is loaded.
        std::function<void(RIVizivNDT&, sys_days, const std::string&, const std::string&)> cambio;
        bool avviso;  // the save names a split it did not keep
        // The split after the change's save (`a`, `b`, `x` the room the assignment gave, as "@A" "@B" "@X").
        std::vector<std::string> dopo;
        // How the save says the split was shared out ("" when it says nothing).
        std::string ripartita = "";
    };
    const std::vector<Caso> casi{
        {"a room retyped 1 -> 2",
         [this](RIVizivNDT& s, sys_days d, const std::string& a, const std::string&) { Linea(s, d, 3, a, "DBL", 2, {1, 1}); },
         {"DBL @A 1/1/0/0"},
         [this](RIVizivNDT& s, sys_days d, const std::string& a, const std::string& b) {
             ScegliPeriodo(s, a, demo::Aaaammgg(d));
             Invio(s.Text1(18), b);
             s.Tasto(10).click();
         },
         false, {"DBL @B 1/1/0/0"}},
        {"a line by type given a room by the automatic assignment",
         [this](RIVizivNDT& s, sys_days d, const std::string&, const std::string&) { Linea(s, d, 3, "", "DBL", 2, {1, 1}); },
         {"DBL - 1/1/0/0"},
         [this](RIVizivNDT& s, sys_days, const std::string&, const std::string&) {
             ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbYes,
                               forms::vbQuestion | forms::vbDefaultButton2);
             ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", forms::vbYes,
                               forms::vbQuestion);
             s.List1(2).select(0);
         },
         false, {"DBL @X 1/1/0/0"}},
        {"a room dropped",
         [this](RIVizivNDT& s, sys_days d, const std::string& a, const std::string& b) {
             Linea(s, d, 3, a, "DBL", 2, {1, 1});
             Linea(s, d, 3, b, "DBL", 2);
         },
         {"DBL @A 1/1/0/0"},
         [this](RIVizivNDT& s, sys_days d, const std::string& a, const std::string& b) {
             ScegliPeriodo(s, a, demo::Aaaammgg(d));
             ui.expectMsgBox("Attenzione! La camera selezionata precedentemente non è stata riconfermata, Continuo?",
                               "Selezione camere", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
             ScegliPeriodo(s, b, demo::Aaaammgg(d));
             s.Tasto(10).click();
         },
         false, {}},
        {"persons lowered 2 -> 1",
         [this](RIVizivNDT& s, sys_days d, const std::string& a, const std::string&) { Linea(s, d, 3, a, "DBL", 2, {1, 1}); },
         {"DBL @A 1/1/0/0"},
         [this](RIVizivNDT& s, sys_days d, const std::string& a, const std::string&) {
             ScegliPeriodo(s, a, demo::Aaaammgg(d));
             Invio(s.Text1(20), "1");
             s.Tasto(10).click();
         },
         true, {}},
        {"one of two doubles by type retyped single",
         [this](RIVizivNDT& s, sys_days d, const std::string&, const std::string&) {
             Linea(s, d, 3, "", "DBL", 2, {2});
             Linea(s, d + days{5}, 2, "", "DBL", 2);
             // The second line's split is typed on the row both share: 4 persons.
             ScegliPeriodo(s, "", demo::Aaaammgg(d + days{5}), "DBL");
             Dividi(s, "4/0/0/0", {3, 0, 1});
             s.Tasto(10).click();
         },
         {"DBL - 3/0/1/0"},
         [this](RIVizivNDT& s, sys_days d, const std::string&, const std::string&) {
             ScegliPeriodo(s, "", demo::Aaaammgg(d + days{5}), "DBL");
             Invio(s.Text1(19), "SGL");
             Invio(s.Text1(20), "1");
             s.Tasto(10).click();
         },
         // The double left keeps what its 2 persons hold; the single, for 1,
         // cannot take the other 2.
         true, {"DBL - 2/0/0/0"},
         "le camere DBL senza numero (3 adulti, 1 bambini): le camere DBL senza numero 2 adulti; le camere SGL "
         "senza numero 1 adulti, 1 bambini (non registrata)"},
        {"one of two doubles by type sharing a split given a room typed in \"N.Cam.\"",
         [this](RIVizivNDT& s, sys_days d, const std::string&, const std::string&) {
             Linea(s, d, 3, "", "DBL", 2, {2});
             Linea(s, d + days{5}, 2, "", "DBL", 2);
             ScegliPeriodo(s, "", demo::Aaaammgg(d + days{5}), "DBL");
             Dividi(s, "4/0/0/0", {1, 2, 1});
             s.Tasto(10).click();
         },
         {"DBL - 1/2/1/0"},
         [this](RIVizivNDT& s, sys_days d, const std::string& a, const std::string&) {
             ScegliPeriodo(s, "", demo::Aaaammgg(d + days{5}), "DBL");
             Invio(s.Text1(18), a);
             s.Tasto(10).click();
         },
         false, {"DBL - 1/1/0/0", "DBL @A 0/1/1/0"},
         "le camere DBL senza numero (1 adulti, 2 ragazzi, 1 bambini): le camere DBL senza numero 1 adulti, 1 "
         "ragazzi; la camera @A (DBL) 1 ragazzi, 1 bambini"},
        {"one of two doubles by type sharing a split given a room by the automatic assignment",
         [this](RIVizivNDT& s, sys_days d, const std::string&, const std::string&) {
             Linea(s, d, 3, "", "DBL", 2, {2});
             Linea(s, d + days{5}, 2, "", "DBL", 2);
             ScegliPeriodo(s, "", demo::Aaaammgg(d + days{5}), "DBL");
             Dividi(s, "4/0/0/0", {3, 1});
             s.Tasto(10).click();
         },
         {"DBL - 3/1/0/0"},
         [this](RIVizivNDT& s, sys_days d, const std::string&, const std::string&) {
             ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbYes,
                             forms::vbQuestion | forms::vbDefaultButton2);
             ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", forms::vbYes,
                             forms::vbQuestion);
             for (int i = 0; i < s.List1(2).ListCount(); ++i)
                 if (RigaCameraPreno::Parse(s.List1(2).List(i)).Arrivo == Video(demo::Aaaammgg(d))) s.List1(2).select(i);
             s.Tasto(10).click();
         },
         false, {"DBL - 2/0/0/0", "DBL @X 1/1/0/0"},
         "le camere DBL senza numero (3 adulti, 1 ragazzi): le camere DBL senza numero 2 adulti; la camera @X (DBL) "
         "1 adulti, 1 ragazzi"},
        {"both doubles by type sharing a split given rooms apart",
         [this](RIVizivNDT& s, sys_days d, const std::string&, const std::string&) {
             Linea(s, d, 3, "", "DBL", 2, {2});
             Linea(s, d + days{5}, 2, "", "DBL", 2);
             ScegliPeriodo(s, "", demo::Aaaammgg(d + days{5}), "DBL");
             Dividi(s, "4/0/0/0", {2, 2});
             s.Tasto(10).click();
         },
         {"DBL - 2/2/0/0"},
         [this](RIVizivNDT& s, sys_days d, const std::string& a, const std::string& b) {
             ScegliPeriodo(s, "", demo::Aaaammgg(d + days{5}), "DBL");
             Invio(s.Text1(18), a);
             s.Tasto(10).click();
             ScegliPeriodo(s, "", demo::Aaaammgg(d), "DBL");
             Invio(s.Text1(18), b);
             s.Tasto(10).click();
         },
         false, {"DBL @A 2/0/0/0", "DBL @B 0/2/0/0"},
         "le camere DBL senza numero (2 adulti, 2 ragazzi): la camera @A (DBL) 2 adulti; la camera @B (DBL) 2 "
         "ragazzi"},
        {"a split typed again on a stored line and saved",
         [this](RIVizivNDT& s, sys_days d, const std::string& a, const std::string&) { Linea(s, d, 3, a, "DBL", 2, {1, 1}); },
         {"DBL @A 1/1/0/0"},
         [this](RIVizivNDT& s, sys_days d, const std::string& a, const std::string&) {
             ScegliPeriodo(s, a, demo::Aaaammgg(d));
             Dividi(s, "1/1/0/0", {2});
             s.Tasto(10).click();
         },
         false, {"DBL @A 2/0/0/0"}},
    };
    auto& s = ui.start<RIVizivNDT>();
    int dopo = 40;
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const sys_days primo = Bassa(dopo, 10);
        dopo = static_cast<int>((primo - demo::Oggi()).count()) + 14;
        const std::vector<std::string> libere = Libere("DBL", primo - days{1}, primo + days{10});
        ASSERT_GE(libere.size(), 2u);
        const std::string a = libere[0], b = libere[1];
        const auto sostituisci = [&](std::vector<std::string> v, const std::string& x) {
            for (std::string& r : v)
                for (const auto& [segno, valore] : {std::pair{"@A", a}, {"@B", b}, {"@X", x}})
                    if (const size_t p = r.find(segno); p != std::string::npos) r.replace(p, 2, valore);
            std::sort(v.begin(), v.end());
            return v;
        };
        const int32_t n = Nuova(s, std::string("ETA ") + sigla++, [&] { c.nuova(s, primo, a, b); });
        ASSERT_GT(n, 0);
        EXPECT_EQ(Split(n), sostituisci(c.prima, ""));

        Trova(s, n);
        const std::vector<std::string> stanzePrima = Stanze(n);
        c.cambio(s, primo, a, b);
        ui.verifyAllExpectationsMet();
        // The room the assignment gave, as the card shows it: one the
        // booking had no line of.
        std::string x;
        for (int i = 0; i < s.List1(2).ListCount(); ++i) {
            const std::string st = RigaCameraPreno::Parse(s.List1(2).List(i)).NumeroCamera;
            if (!st.empty() && std::find(stanzePrima.begin(), stanzePrima.end(), st) == stanzePrima.end()) x = st;
        }
        std::string ripartita = c.ripartita;
        for (const auto& [segno, valore] : {std::pair{"@A", a}, {"@B", b}, {"@X", x}})
            if (const size_t p = ripartita.find(segno); p != std::string::npos) ripartita.replace(p, 2, valore);
        Registra(s, c.avviso ? Avviso() : "", ripartita);
        EXPECT_EQ(Split(n), sostituisci(c.dopo, x));
    }
}

// A room dropped, then added back for one person: the window opens on that
// person alone, not on the split the dropped room had.
TEST_F(DemoPersoneEta, ARoomAddedBackStartsFromNoSplit) {
    auto& s = ui.start<RIVizivNDT>();
    const sys_days primo = Bassa(40, 10);
    const std::vector<std::string> libere = Libere("DBL", primo - days{1}, primo + days{10});
    ASSERT_GE(libere.size(), 2u);
    const int32_t n = Nuova(s, "ETA RITORNO", [&] {
        Linea(s, primo, 3, libere[0], "DBL", 2, {1, 1});
        Linea(s, primo, 3, libere[1], "DBL", 2);
    });
    Trova(s, n);
    ScegliPeriodo(s, libere[0], demo::Aaaammgg(primo));
    ui.expectMsgBox("Attenzione! La camera selezionata precedentemente non è stata riconfermata, Continuo?",
                    "Selezione camere", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    ScegliPeriodo(s, libere[1], demo::Aaaammgg(primo));
    s.Tasto(10).click();
    Registra(s);
    EXPECT_TRUE(Split(n).empty());

    Trova(s, n);
    Invio(s.Text1(15), demo::Ggmmaaaa(primo));
    Invio(s.Text1(31), "3");
    Invio(s.Text1(17), "1");
    Invio(s.Text1(18), libere[0]);
    Invio(s.Text1(19), "DBL");
    s.Text1(20).SetText("1");
    Dividi(s, "1/0/0/0", {});
}

// A stored 2-person line given 3 persons and a split of 3 typed, the card
// then left unsaved: the stored split stays as it was.
TEST_F(DemoPersoneEta, ASplitTypedOnACardLeftUnsavedIsPutBack) {
    struct Caso {
        const char* caso;
        std::function<void(RIVizivNDT&)> lascia;
    };
    const std::vector<Caso> casi{
        {"another booking loaded", [this](RIVizivNDT& s) { Trova(s, 2); }},
        {"the same booking loaded again", [this](RIVizivNDT& s) { Trova(s, core::G().NumeroPrenotazione); }},
        {"&Esci", [this](RIVizivNDT& s) {
             s.Tasto(4).click();
             ui.verifyAllExpectationsMet();
         }},
        // The cancelled booking stays stored (status A): its split is the
        // one stored before the card, within the cancellation's change.
        {"&Cancella, not for good", [this](RIVizivNDT& s) {
             const int32_t n = core::G().NumeroPrenotazione;
             Cancella(s, false);
             EXPECT_LE(core::G().NumeroPrenotazione, 0) << "a new card after the cancellation";
             for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                      "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
                 EXPECT_EQ(text::Trim(t["TipoPrenotazione"].AsString()), "A");
         }},
    };
    int dopo = 40;
    char sigla = 'A';
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        auto& s = CopiaAvviata();
        const sys_days primo = Bassa(dopo, 10);
        dopo = static_cast<int>((primo - demo::Oggi()).count()) + 14;
        const std::vector<std::string> libere = Libere("DBL", primo - days{1}, primo + days{10});
        ASSERT_FALSE(libere.empty());
        const int32_t n = Nuova(s, std::string("LASCIATA ETA ") + sigla++,
                                [&] { Linea(s, primo, 3, libere[0], "DBL", 2, {1, 1}); });
        ASSERT_GT(n, 0);
        const std::vector<std::string> prima = Split(n);
        ASSERT_EQ(prima.size(), 1u);

        Trova(s, n);
        ScegliPeriodo(s, libere[0], demo::Aaaammgg(primo));
        s.Text1(20).SetText("3");
        Dividi(s, "2/1/0/0", {1, 2});
        EXPECT_NE(Split(n), prima) << "the window stores the split at once";
        c.lascia(s);
        EXPECT_EQ(Split(n), prima);
    }
}

// With an archived season open, the split lives in that season's file on
// every road: the window, a new card's first save, a line given another
// room, a card left unsaved, a cancellation, a deletion for good. The
// current season's file is never touched.
TEST_F(DemoPersoneEta, AnArchivedSeasonsSplitLivesInThatSeasonsFileOnEveryRoad) {
    // Option ")": the season is chosen at the start.
    std::string opzioni;
    for (auto& h : data.rows("AnagraficaHotels.mdb", "AnagraficaHotels", "Numero = ?", {demo::Hotel}))
        opzioni = text::Trim(h["CodiceAssistenza"].AsString());
    db::OpenDatabase("AnagraficaHotels.mdb")
        .Execute("UPDATE AnagraficaHotels SET CodiceAssistenza = ? WHERE Numero = ?", {opzioni + ")", demo::Hotel});
    // The season's files as the current ones stand, the split's among them.
    db::OpenDatabase("ARGB_Prenotazione.mdb");
    const std::vector<std::string> copiati = CopiaInStagione2025();
    ASSERT_NE(std::find(copiati.begin(), copiati.end(), std::string("2025ARGB_Prenotazione.mdb")), copiati.end());
    const auto corrente = [&] {
        return data.rows("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "NumeroHotel = ?", {demo::Hotel});
    };
    const auto primaCorrente = corrente();
    ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", "2025");
    RIVizivNDT& s = CopiaAvviata();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(core::G().PrefissoStagione, "2025");
    const std::string file = "2025ARGB_Prenotazione.mdb";

    const sys_days primo = Bassa(40, 10);
    const std::vector<std::string> libere = Libere("DBL", primo - days{1}, primo + days{10});
    ASSERT_GE(libere.size(), 2u);
    const std::string a = libere[0], b = libere[1];
    // A new card's split, typed under the working number, moves with it.
    Invio(s.Text1(0), "ETA STAGIONE");
    Invio(s.Text1(4), "2");
    Invio(s.Text1(27), demo::Calendario);
    Linea(s, primo, 3, a, "DBL", 2, {1, 1});
    Registra(s);
    int32_t n = 0;
    for (auto& c : data.rows("2025Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                             "NumeroHotel = ? and NomeCliente = ?", {demo::Hotel, "ETA STAGIONE"}))
        n = static_cast<int32_t>(c["NumeroPrenotazione"].AsLong());
    ASSERT_GT(n, 0);
    EXPECT_EQ(Split(n, file), std::vector<std::string>{"DBL " + a + " 1/1/0/0"});
    EXPECT_TRUE(Split(occupancy::NumeroProvvisorio(), file).empty());

    // The line given another room: the split follows it.
    Trova(s, n);
    ScegliPeriodo(s, a, demo::Aaaammgg(primo));
    Invio(s.Text1(18), b);
    s.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    Registra(s);
    EXPECT_EQ(Split(n, file), std::vector<std::string>{"DBL " + b + " 1/1/0/0"});

    // Typed on the card and left unsaved: put back.
    const auto digita = [&] {
        Trova(s, n);
        ScegliPeriodo(s, b, demo::Aaaammgg(primo));
        s.Text1(20).SetText("3");
        Dividi(s, "2/1/0/0", {1, 2});
        EXPECT_EQ(Split(n, file), std::vector<std::string>{"DBL " + b + " 1/2/0/0"}) << "the window writes at once";
    };
    digita();
    Trova(s, 2);
    EXPECT_EQ(Split(n, file), std::vector<std::string>{"DBL " + b + " 1/1/0/0"});
    // Typed, then the booking cancelled: put back within the cancellation.
    digita();
    Cancella(s, false);
    EXPECT_EQ(Split(n, file), std::vector<std::string>{"DBL " + b + " 1/1/0/0"});
    // Deleted for good: the split goes with it.
    Trova(s, n);
    Cancella(s, true);
    EXPECT_TRUE(Split(n, file).empty());

    EXPECT_EQ(corrente(), primaCorrente) << "the current season's split was touched";
}

}  // namespace
