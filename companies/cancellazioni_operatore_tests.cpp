// Every deletion that writes a log row asks "Sei sicuro?" and then its
// operator: the row names the operator identified for that deletion, never
// whoever was identified before (or no one, right after a start), and with
// no operator (Escape at the code box) nothing is deleted. A table over the
// windows whose deletion logs: the three register cards, the company's room
// supplements, the quote window, the code archive and the price lists (the
// booking's side windows have theirs in booking_records).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "companies/ArchAgenzie.h"
#include "companies/ArchDitte.h"
#include "core/Operatore.h"
#include "core/globals.h"
#include "customers/ArchClienti.h"
#include "customers/privacy.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "quotes/Preventivi.h"
#include "quotes/aperture.h"
#include "seasonal_pricing/SupplCamere.h"
#include "settings/ArchCodici.h"
#include "settings/ArchListini.h"
#include "testsupport/registro_fixture.h"
#include "testsupport/server_tests.h"

// Runs a table of windows against a table of operator cases, every pair on freshly emptied tables.
// Each window is a set of closures: one stores the row, one deletes it through the window's own
// dialogs, one counts what is left. The step that answers the operator's code box comes from the
// test body and is handed into the deleting closure, which queues it after the confirmation and
// before the click. The outcome is then read from the log table and the row count, not from the
// window.
RIVIZIV_SERVER_TESTS("CancellazioneConOperatore.*");

namespace {

using core::G;
// The style each confirmation must carry: the question icon with the second button as default, so
// that Enter alone does not give the first answer.
constexpr int Domanda = forms::vbQuestion | forms::vbDefaultButton2;

class CancellazioneConOperatore : public RegistroSchede {
protected:
    // Two operators, so that a case can tell the one identified now from the one before. The
    // description differs from the code on purpose: typing "anna" has to log "ANNA OP".
    CancellazioneConOperatore() {
        for (const char* sigla : {"ANNA", "MARCO"})
            data.add("CodiciVari.mdb", "CodiciVari",
                     {{"NumeroHotel", 1}, {"Tipo", 7}, {"Sigla", sigla}, {"Descrizione", std::string(sigla) + " OP"}});
    }

    // A window whose deletion logs: the row it deletes, how the clerk
    // deletes it (the operator's code box driven by `codice`), the rows
    // left of it, the log row's text.
    struct Finestra {
        const char* nome;
        std::function<void()> riga;
        // An implementation queues the confirmation, calls `codice`, and only then clicks; queued
        // in another order, the boxes would not match the sequence in which they open.
        std::function<void(const std::function<void()>& codice)> cancella;
        // Has to be 1 once `riga` has run; after the deletion it is 0, or still 1 when Escape was
        // pressed.
        std::function<long long()> righe;
        const char* voce;
    };

    // A register card: card 7 picked in the list, the privacy password,
    // "&Cancella".
    template <class W>
    Finestra Scheda(const char* nome, const char* file, const char* tabella, const char* campoNome,
                    const char* titolo, const char* voce, const char* scheda) {
        // Captured by copy because the closures run long after this function has returned. The
        // base's method is named in full since the template of the same name hides it.
        return {nome, [=, this] { RegistroSchede::Scheda(file, tabella, campoNome, 7, scheda, {}); },
                [=, this](const std::function<void()>& codice) {
                    // The global is reset before the window starts, so nothing an earlier pass
                    // left in it carries over; the card comes from the pick in the list.
                    G().CodiceDaAprire = 0;
                    W& f = ui.start<W>();
                    ScegliNome(*f.List1, scheda);
                    // The password box is queued first because it opens before the confirmation;
                    // the text is the password the test sets at its start.
                    ui.expectDialog("PasswdPrivacy", [](forms::Form& p) { p["Text1"](0).type("segreto\r"); });
                    ui.expectMsgBox("Sei sicuro?", titolo, forms::vbYes, Domanda);
                    codice();
                    f.Tasto(1).click();
                    f.Unload();
                },
                [=, this] { return data.count(file, tabella, "Codice = 7"); }, voce};
    }
};

TEST_F(CancellazioneConOperatore, EveryDeletionThatLogsNamesTheOperatorIdentifiedForIt) {
    G().CodiceAssistenza = "P";
    // The three card windows type this password, so if it cannot be set the test stops here rather
    // than fail later in each of them.
    ASSERT_TRUE(customers::ImpostaPasswordPrivacy("segreto"));
    const std::vector<Finestra> finestre{
        Scheda<customers::ArchClienti>("clienti", customers::FileClienti, "ClientiAbituali", "CognomeNome",
                                       "Cancella Cliente", "Cancellato Cliente : ROSSI MARIO", "ROSSI MARIO"),
        Scheda<companies::ArchDitte>("ditte", companies::FileDitte, "DitteAbituali", "RagioneSociale", "Cancella Ditta",
                                     "Cancellata Ditta : VERDI SRL", "VERDI SRL"),
        Scheda<companies::ArchAgenzie>("agenzie", companies::FileAgenzie, "AgenzieAbituali", "RagioneSociale",
                                       "Cancella Agenzia", "Cancellata Agenzia : VIAGGI SRL", "VIAGGI SRL"),
        {"supplementi della ditta",
         [this] {
             // The room number is the text "7", the same 7 the window is given below; the log text
             // "12 in 7" is made of the supplement's code and that room.
             data.add("SupplCamere.mdb", "SupplCamere",
                      {{"NumeroHotel", 1}, {"NumeroCamera", "7"}, {"Codice", 12}, {"Descrizione", "VISTA MARE"}});
         },
         [this](const std::function<void()>& codice) {
             // Given to the application's instance before the start, so that the window already
             // has it when it opens.
             forms::App().Get<seasonal_pricing::SupplCamere>().CodiceAnagrafica = 7;
             auto& f = ui.start<seasonal_pricing::SupplCamere>();
             f.Text1(1).SetText("12");
             ui.expectMsgBox("Sei sicuro?", "Cancella Supplementi", forms::vbYes, Domanda);
             codice();
             f.Tasto(2).click();
             f.Unload();
         },
         [this] { return data.count("SupplCamere.mdb", "SupplCamere", "Codice = 12"); },
         "Cancellato Supplemento Camera : 12 in 7"},
        {"preventivi",
         [this] {
             data.add("Preventivi.mdb", "NomiPreventivi", {{"NumeroHotel", 1}, {"Progressivo", 5}, {"Descrizione", "FERIE"}});
         },
         [this](const std::function<void()>& codice) {
             // The quote on screen is the stored one, as a pick in its list leaves it.
             G().NumeroPreventivo = 5;
             G().NomePreventivo = "FERIE";
             // This window runs inside the call at the end of the closure, so its steps are queued
             // beforehand as a dialog handler. Capturing by reference holds because that call
             // returns before the closure does.
             ui.expectDialog("Preventivi", [&](forms::Form& form) {
                 auto& f = static_cast<quotes::Preventivi&>(form);
                 ui.expectMsgBox("Sei sicuro?", "Cancella Preventivi", forms::vbYes, Domanda);
                 codice();
                 f.Tasto(2).click();
                 f.Tasto(3).click();
             });
             quotes::ApriPreventivi();
         },
         [this] { return data.count("Preventivi.mdb", "NomiPreventivi", "Progressivo = 5"); },
         "Cancellato Preventivo : FERIE"},
        {"codici",
         [this] {
             data.add(settings::FileCodici(5), "CodiciVari",
                      {{"NumeroHotel", 1}, {"Tipo", 5}, {"Sigla", "CI"}, {"Descrizione", "CARTA"}});
         },
         [this](const std::function<void()>& codice) {
             G().TipoCodice = 5;
             auto& f = ui.start<settings::ArchCodici>();
             // Typed in lower case while the stored code is "CI": the deletion must still find the
             // row and log it as stored.
             f.Text1(0).SetText("ci");
             ui.expectMsgBox("Sei sicuro?", "Cancella Codici", forms::vbYes, Domanda);
             codice();
             f.Tasto(1).click();
             f.Unload();
         },
         [this] { return data.count(settings::FileCodici(5), "CodiciVari", "Tipo = 5 and Sigla = 'CI'"); },
         "Cancellato Codice : CI - CARTA"},
        {"tariffari",
         [this] {
             // The list needs its name row as well as one item. Only the item is deleted and
             // counted, so the name row stays behind until the next pass empties the table.
             data.add("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", 1}, {"Sigla", "EST"}, {"Descrizione", "ESTATE"}});
             data.add("Tariffari.mdb", "Tariffari",
                      {{"NumeroHotel", 1}, {"Sigla", "EST"}, {"CodiceVoce", 20}, {"Descrizione", "X"},
                       {"Importo", text::Currency(100)}, {"VocePrincipale", 0}, {"VariazionePercentuale", 0},
                       {"VariazioneImporto", text::Currency{}}});
         },
         [this](const std::function<void()>& codice) {
             G().SiglaListinoIniziale = "EST";
             auto& f = ui.start<settings::ArchListini>();
             f.Text1(2).type("20\r");
             ui.expectMsgBox("Sei sicuro?", "Cancella Tariffari", forms::vbYes, Domanda);
             codice();
             f.Tasto(1).click();
             f.Unload();
         },
         [this] { return data.count("Tariffari.mdb", "Tariffari", "CodiceVoce = 20"); },
         "Cancellato Voce di Tariffario : 20 in EST"},
    };
    // In the first case "MARCO OP" is in the global and "anna" is typed, so a row logged with the
    // earlier operator would read "MARCO OP" and fail against "ANNA OP".
    const struct {
        const char* caso;
        const char* prima;  // identified before, "" none yet (right after a start)
        const char* tasti;  // typed at the code box; "" Escape
        const char* nome;   // logged; "" nothing deleted
    } casi[] = {
        {"another identified before", "MARCO OP", "anna\r", "ANNA OP"},
        {"none identified yet", "", "marco\r", "MARCO OP"},
        {"the box left with Escape", "MARCO OP", "", ""},
    };
    for (const Finestra& w : finestre)
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(w.nome) + ", " + c.caso);
            // Emptied before every pass: a log row from the previous case would make the count 2
            // instead of 1, and the price list's name row would be stored twice.
            for (const auto& [file, tabella] :
                 {std::pair{"Storico.mdb", "Storico"}, {customers::FileClienti, "ClientiAbituali"},
                  {companies::FileDitte, "DitteAbituali"}, {companies::FileAgenzie, "AgenzieAbituali"},
                  {"SupplCamere.mdb", "SupplCamere"}, {"Preventivi.mdb", "NomiPreventivi"},
                  {"Tariffari.mdb", "NomiTariffari"}, {"Tariffari.mdb", "Tariffari"}})
                db::OpenDatabase(file).Execute(std::string("DELETE FROM ") + tabella);
            // Only the seeded type is removed, because the operators are rows of a table of this
            // name too, under type 7, and every pass needs them.
            db::OpenDatabase(settings::FileCodici(5)).Execute("DELETE FROM CodiciVari WHERE Tipo = ?", {5});
            w.riga();
            // Without a row to begin with, finding none after the deletion would prove nothing.
            ASSERT_EQ(w.righe(), 1);
            G().OperatoreCorrente = c.prima;
            // Copied into a string that the handler captures by value, so that it does not depend
            // on the loop's variables.
            const std::string tasti = c.tasti;
            w.cancella([&] {
                ui.expectDialog("Operatore", [tasti](forms::Form& d) {
                    auto& o = static_cast<core::Operatore&>(d);
                    if (tasti.empty())
                        o.Text1->pressKey(forms::vbKeyEscape);
                    else
                        o.Text1->type(tasti);
                });
            });
            // Fails when an expected box never opened, for instance a deletion that went ahead
            // without asking for the operator.
            ui.verifyAllExpectationsMet();
            const auto log = data.rows("Storico.mdb", "Storico");
            if (std::string(c.nome).empty()) {
                EXPECT_EQ(log.size(), 0u);
                EXPECT_EQ(w.righe(), 1);
                continue;
            }
            EXPECT_EQ(w.righe(), 0);
            // Stops the test unless there is exactly one row, since the next checks read the first
            // element.
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].at("Operatore").AsString(), c.nome);
            EXPECT_EQ(log[0].at("Operazione").AsString(), w.voce);
        }
}

}  // namespace
