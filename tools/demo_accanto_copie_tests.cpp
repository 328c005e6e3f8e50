// A copy of the program whose slot another run took meanwhile, tried one
// step beside the roads that refuse its working number: the card it loads
// is a stored booking, whose rows are under the booking's own number. Those
// rows are still written by every road of the card, as the clerk asks,
// without a box, and the card's save keeps them; what the other run left
// under the working number stays as it was, and no write under it passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "booking_screen/riga_camera_preno.h"
#include "charges/arrangiamento.h"
#include "core/copia_programma.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/righe_prenotazione.h"
#include "platform/db/custodia.h"
#include "platform/db/schema.h"
#include "platform/forms/headless.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "tools/demo_fixture.h"

// With the data folders on the test server too.
RIVIZIV_SERVER_TESTS("*/DemoAccantoCopieStrade.*");

namespace demo_prova {
namespace {

class DemoAccantoCopie : public DemoStrade {
protected:
    // Every row under number `n` of every table a booking's rows are kept in
    // or hang off a line in, field by field.
    std::string Righe(int32_t n) {
        std::string testo;
        std::vector<std::string> viste;
        const auto tabella = [&](const char* file, const char* nome, const char* campo) {
            for (const std::string& v : viste)
                if (v == nome) return;
            viste.emplace_back(nome);
            if (!db::FileExists(file)) return;
            testo += std::string(nome) + ":\n";
            for (const auto& riga : data.rows(file, nome, std::string("NumeroHotel = ? and ") + campo + " = ?",
                                              {demo::Hotel, n})) {
                for (const auto& [campo, valore] : riga) testo += campo + "=" + valore.AsString() + ";";
                testo += "\n";
            }
        };
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
            tabella(t.file, t.tabella, t.campoNumero);
        for (const core::TabellaRigheRiga& t : core::TabelleRigheRiga) tabella(t.file, t.tabella, t.campoNumero);
        return testo;
    }
    // The rooms of booking `n` as "room arrival-departure", sorted.
    std::vector<std::string> Camere(int32_t n) {
        std::vector<std::string> v;
        for (const auto& r : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                       "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            v.push_back(text::Trim(r.at("NumeroCamera").AsString()) + " " + r.at("DataArrivo").AsString() + "-" +
                        r.at("DataPartenza").AsString());
        std::sort(v.begin(), v.end());
        return v;
    }
    // Whether a table's rows go with a line dropped, by the line's own key:
    // the meal plan follows the booking's stay, and a room change goes with
    // the chain of changes its guests pass through, each by its own rule.
    static bool DellaRiga(const core::TabellaRigheRiga& t) {
        return t.chiave != core::ChiaveRiga::Soggiorno && std::string_view(t.campoCamera) == "NumeroCamera";
    }
    // The rows of booking `n` that hang off its line of room `camera`, table
    // by table as "table:count", the tables as declared (DellaRiga).
    std::string AppesiAllaRiga(int32_t n, const std::string& camera) {
        std::string testo;
        for (const core::TabellaRigheRiga& t : core::TabelleRigheRiga) {
            if (!DellaRiga(t) || !db::FileExists(t.file)) continue;
            long k = 0;
            const std::string numero = std::string("NumeroHotel = ? and ") + t.campoNumero + " = ?";
            switch (t.chiave) {
                case core::ChiaveRiga::CodiceCamera:
                    k = data.count(t.file, t.tabella, numero + " and NumeroCamera = ?",
                                   {demo::Hotel, n, "*" + charges::ChiaveCamera(camera, "")});
                    break;
                case core::ChiaveRiga::Camera:
                    k = data.count(t.file, t.tabella, numero + " and " + t.campoCamera + " = ?",
                                   {demo::Hotel, n, camera});
                    break;
                case core::ChiaveRiga::TipoECamera:
                    k = data.count(t.file, t.tabella, numero + " and NumeroCamera = ?", {demo::Hotel, n, camera});
                    break;
                case core::ChiaveRiga::Soggiorno: break;
            }
            if (k > 0) testo += std::string(t.tabella) + ":" + std::to_string(k) + " ";
        }
        return testo;
    }
    // The slot of copy 1 taken by another run (this process's pid, of a
    // start long gone), which wrote its own card's rows under the number: a
    // charge line and a guest.
    void PostoPreso(int32_t lavoro, sys_days arrivo) {
        data.add("Arrangiamento.mdb", "Arrangiamento",
                 {{"NumeroHotel", demo::Hotel}, {"CodiceCliente", lavoro}, {"NumeroCamera", "DBL"},
                  {"Descrizione", "DELL'ALTRA"}, {"VoceAddebito", 1}, {"Quantità", 2.0},
                  {"DataInizio", demo::Aaaammgg(arrivo)}, {"DataFine", demo::Aaaammgg(arrivo + days{3})}});
        data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
                 {{"NumeroHotel", demo::Hotel}, {"NumeroPrenotazione", lavoro}, {"NumeroCliente", 1},
                  {"NomeCliente", "DELL'ALTRA"}, {"TipoCamera", "DBL"}, {"NumeroCamera", ""}});
        process::Task altra = process::ThisProcess();
        ++altra.start;
        data.writeText(core::NomeFileCopia(1, 0), {std::to_string(altra.pid) + " " + std::to_string(altra.start)});
    }
};

enum class Strada { Cambio, SceltaAutomatica, SceltaAutomaticaStagionale, Spostata, Lasciata };
void PrintTo(Strada s, std::ostream* os) {
    switch (s) {
        case Strada::Cambio: *os << "RoomChange"; break;
        case Strada::SceltaAutomatica: *os << "AutomaticChoice"; break;
        case Strada::SceltaAutomaticaStagionale: *os << "AutomaticChoiceOnTheSeasonalSheet"; break;
        case Strada::Spostata: *os << "StayMoved"; break;
        case Strada::Lasciata: *os << "LineDroppedForAnother"; break;
    }
}

class DemoAccantoCopieStrade : public DemoAccantoCopie, public ::testing::WithParamInterface<Strada> {};

// Demo booking 2 loaded by a copy whose slot another run took: a room
// change, a new line by type given its room by the automatic choice (on the
// plain sheet and on the seasonal one), a held line's stay moved, or a held
// line dropped by picking another ("Sì" to "… non è stata riconfermata"):
// the line goes with what hangs off it. Then the card saved.
TEST_P(DemoAccantoCopieStrade, AStoredBookingsRowsAreStillWrittenByACopyWhoseSlotAnotherRunTook) {
    const Strada strada = GetParam();
    const int32_t lavoro = core::NumeroDiLavoro(1, 0);
    const auto stanza = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                  "NumeroHotel = 1 and NumeroPrenotazione = 2 and NumeroCamera = '214'");
    ASSERT_EQ(stanza.size(), 1u) << "the demo's booking 2 holds room 214";
    const std::string arrivo214 = stanza[0].at("DataArrivo").AsString();
    const sys_days nuovo = Bassa(60, 10);
    if (strada == Strada::SceltaAutomaticaStagionale) data.writeParametri({{12, "S"}});

    if (strada == Strada::Lasciata)
        // A row hanging off the line of 214 in every table whose rows go
        // with their line, each on the line's second night where it has a day.
        for (const core::TabellaRigheRiga& t : core::TabelleRigheRiga) {
            if (!DellaRiga(t)) continue;
            std::vector<std::pair<std::string, db::Value>> riga{{"NumeroHotel", demo::Hotel}, {t.campoNumero, 2}};
            switch (t.chiave) {
                case core::ChiaveRiga::CodiceCamera:
                    riga.emplace_back("NumeroCamera", "*" + charges::ChiaveCamera("214", ""));
                    break;
                case core::ChiaveRiga::Camera: riga.emplace_back(t.campoCamera, "214"); break;
                case core::ChiaveRiga::TipoECamera:
                    riga.emplace_back("TipoCamera", text::Trim(stanza[0].at("TipoCamera").AsString()));
                    riga.emplace_back("NumeroCamera", "214");
                    break;
                case core::ChiaveRiga::Soggiorno: break;
            }
            const std::string seconda = core::SommaGiorni(Video(arrivo214), 1);  // DD/MM/YYYY
            if (t.campoData) riga.emplace_back(t.campoData, seconda.substr(6, 4) + seconda.substr(3, 2) + seconda.substr(0, 2));
            // The key's other fields: a first value of their kind.
            for (const db::Table* d : db::DeclaredTables(t.file))
                if (text::EqualsNoCase(d->name, t.tabella))
                    for (const std::string& campo : d->key.fields) {
                        if (std::any_of(riga.begin(), riga.end(), [&](const auto& c) { return c.first == campo; }))
                            continue;
                        for (const db::FieldDecl& c : d->fields)
                            if (c.name == campo)
                                riga.emplace_back(campo, c.type.kind == db::Kind::Text ? db::Value("1") : db::Value(1));
                    }
            db::Recordset rs = db::OpenDatabase(t.file).OpenRecordset(t.tabella);
            rs.AddNew();
            for (const auto& [campo, valore] : riga) rs[campo] = valore;
            rs.Update();
        }
    const std::vector<std::string> camere2 = Camere(2);
    const std::string appesi214 = AppesiAllaRiga(2, "214");

    RIVizivNDT& s = CopiaAvviata();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(core::NumeroDiLavoro(), lavoro);
    Trova(s, 2);
    PostoPreso(lavoro, nuovo);
    const std::string altra = Righe(lavoro);
    ASSERT_NE(altra, "");
    // Every write under the number let through from now on.
    std::vector<std::string> passate;
    db::OsservaCustodia([&](const std::string& tabella, bool rifiutata) {
        if (!rifiutata) passate.push_back(tabella);
    });

    switch (strada) {
        case Strada::Cambio:
            ui.expectDialog("CambioCamera", [&](forms::Form& f) {
                f["Text1"](0).SetText(Video(arrivo214));
                f["Text1"](1).SetText("214");
                f["Text1"](2).SetText("213");
                f["T"](0).click();  // "&Registra"
                f["T"](2).click();
            });
            s.Tasto(14).click();
            break;
        case Strada::SceltaAutomatica:
        case Strada::SceltaAutomaticaStagionale:
            // Two more persons, in a double by type.
            Invio(s.Text1(4), std::to_string(std::stoi(text::Trim(s.Text1(4).Text())) + 2));
            RigaCamera(s, nuovo, 3, "DBL", "BB");
            ui.verifyAllExpectationsMet();
            for (int i = 0; i < s.List1(2).ListCount(); ++i)
                if (RigaCameraPreno::Parse(s.List1(2).List(i)).NumeroCamera.empty()) {
                    ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbYes,
                                    forms::vbQuestion | forms::vbDefaultButton2);
                    ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", forms::vbYes,
                                    forms::vbQuestion);
                    s.List1(2).select(i);
                    break;
                }
            break;
        case Strada::Spostata:
            ScegliPeriodo(s, "214", arrivo214);
            Invio(s.Text1(15), core::SommaGiorni(Video(arrivo214), 1));
            s.Tasto(10).click();  // "Co&nferma camere"
            break;
        case Strada::Lasciata:
            // The booking's one line, 214, held and left for a new line by
            // type, for 2: the booking's persons those of the new line.
            Invio(s.Text1(4), "2");
            RigaCamera(s, nuovo, 3, "DBL", "BB");
            ui.verifyAllExpectationsMet();
            ScegliPeriodo(s, "214", arrivo214);
            ui.expectMsgBox("Attenzione! La camera selezionata precedentemente non è stata riconfermata, Continuo?",
                            "Selezione camere", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
            ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbNo,
                            forms::vbQuestion | forms::vbDefaultButton2);
            for (int i = 0; i < s.List1(2).ListCount(); ++i)
                if (RigaCameraPreno::Parse(s.List1(2).List(i)).NumeroCamera.empty()) {
                    s.List1(2).select(i);
                    break;
                }
            break;
    }
    ui.verifyAllExpectationsMet();
    // Saved; the card's clearing then meets the number another run holds,
    // and says so as the save of a new card would.
    if (strada == Strada::SceltaAutomatica || strada == Strada::SceltaAutomaticaStagionale)
        ui.expectMsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", "Avviso", forms::vbYes,
                        forms::vbExclamation | forms::vbDefaultButton2);
    if (strada == Strada::Lasciata)
        ui.expectMsgBox(forms::StartsWith("Attenzione! L'ultima camera selezionata non è stata riconfermata:\r\n1 DBL "),
                        "Registra prenotazione", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    Operatore();
    ui.expectMsgBox("Numero assegnato : 2", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    ui.expectMsgBox(forms::StartsWith("La copia n. 1 del programma della postazione n. 1 ha perso il suo posto: "),
                    "Prenotazioni", forms::vbOK, forms::vbCritical);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    db::OsservaCustodia({});

    switch (strada) {
        case Strada::Cambio:
            EXPECT_EQ(data.count("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                                 "NumeroHotel = 1 and NumeroPrenotazione = 2 and NumeroCameraP = '214' and "
                                 "NumeroCameraD = '213'"),
                      1);
            break;
        case Strada::SceltaAutomatica:
        case Strada::SceltaAutomaticaStagionale: {
            int nuove = 0;
            for (const std::string& c : Camere(2)) nuove += Contiene(c, " " + demo::Aaaammgg(nuovo) + "-");
            EXPECT_EQ(nuove, 1) << "the new line, given its room: " << testing::PrintToString(Camere(2));
            EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = 1 and NumeroPrenotazione = 2 and NumeroCamera = ''"),
                      0);
            break;
        }
        case Strada::Spostata: {
            const auto r = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                     "NumeroHotel = 1 and NumeroPrenotazione = 2 and NumeroCamera = '214'");
            ASSERT_EQ(r.size(), 1u);
            EXPECT_EQ(Video(r[0].at("DataArrivo").AsString()), core::SommaGiorni(Video(arrivo214), 1));
            break;
        }
        case Strada::Lasciata: {
            std::vector<std::string> restanti;
            for (const std::string& c : camere2)
                if (!c.starts_with("214 ")) restanti.push_back(c);
            restanti.push_back(" " + demo::Aaaammgg(nuovo) + "-" + demo::Aaaammgg(nuovo + days{3}));
            std::sort(restanti.begin(), restanti.end());
            EXPECT_EQ(Camere(2), restanti) << "the line of 214 gone, the new line by type kept";
            EXPECT_NE(appesi214, "") << "the demo's line of 214 has rows hanging off it";
            EXPECT_EQ(AppesiAllaRiga(2, "214"), "") << "what hung off the line of 214, before: " << appesi214;
            break;
        }
    }
    EXPECT_EQ(Righe(lavoro), altra) << "the other run's rows under the number";
    EXPECT_EQ(passate, std::vector<std::string>{}) << "written under the number past the slot's check";
}

INSTANTIATE_TEST_SUITE_P(Strade, DemoAccantoCopieStrade,
                         ::testing::Values(Strada::Cambio, Strada::SceltaAutomatica, Strada::SceltaAutomaticaStagionale,
                                           Strada::Spostata, Strada::Lasciata));

}  // namespace
}  // namespace demo_prova
