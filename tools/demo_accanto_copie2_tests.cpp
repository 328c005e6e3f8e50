// A copy of the program whose slot is lost, tried one step beside the roads
// that guard its working number: a new card in an archived season beside
// today's, whose numbers the two seasons share; and a run that opens the
// screen again across two restarts of the server.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "booking_screen/riga_camera_preno.h"
#include "core/copia_programma.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/righe_prenotazione.h"
#include "platform/db/custodia.h"
#include "platform/db/pg_blocchi.h"
#include "platform/db/pg_errori.h"
#include "platform/forms/headless.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "testsupport/riavvio.h"
#include "testsupport/server_tests.h"
#include "tools/demo_fixture.h"

// With the data folders on the test server too.
RIVIZIV_SERVER_TESTS("DemoAccantoCopie2.*");

namespace demo_prova {
namespace {

const char* const kPersa = "La copia n. 1 del programma della postazione n. 1 ha perso il suo posto: ";

class DemoAccantoCopie2 : public DemoStrade {
protected:
    ~DemoAccantoCopie2() override { db::OsservaCustodia({}); }

    // Every row under number `n`, field by field, of every table a booking's
    // rows are kept in or hang off a line in: in today's files and, for a
    // table of the season's files, in archived season 2025's too.
    std::string Righe(int32_t n) {
        std::string testo;
        std::vector<std::string> viste;
        const auto tabella = [&](const char* file, const char* nome, const char* campo) {
            for (const std::string& v : viste)
                if (v == nome) return;
            viste.emplace_back(nome);
            for (const std::string prefisso : {"", "2025"}) {
                if (!prefisso.empty() && !core::TabellaDellaStagione(nome)) continue;
                const std::string f = prefisso + file;
                if (!db::FileExists(f)) continue;
                testo += f + " " + nome + ":\n";
                for (const auto& riga : data.rows(f, nome, std::string("NumeroHotel = ? and ") + campo + " = ?",
                                                  {demo::Hotel, n})) {
                    for (const auto& [campo, valore] : riga) testo += campo + "=" + valore.AsString() + ";";
                    testo += "\n";
                }
            }
        };
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
            tabella(t.file, t.tabella, t.campoNumero);
        for (const core::TabellaRigheRiga& t : core::TabelleRigheRiga) tabella(t.file, t.tabella, t.campoNumero);
        return testo;
    }
    // The slot of copy 1 named by another run (this process's pid, of a
    // start long gone) or by this one.
    void NominaPosto(bool nostro) {
        process::Task corsa = process::ThisProcess();
        if (!nostro) ++corsa.start;
        data.writeText(core::NomeFileCopia(1, 0), {std::to_string(corsa.pid) + " " + std::to_string(corsa.start)});
    }
    // The other run's card under the number: a charge line and a guest on
    // room `camera`, in the files of season `prefisso`.
    void RigheDellAltra(int32_t lavoro, const std::string& prefisso, const std::string& camera, sys_days arrivo,
                        int cliente) {
        data.add(prefisso + "Arrangiamento.mdb", "Arrangiamento",
                 {{"NumeroHotel", demo::Hotel}, {"CodiceCliente", lavoro}, {"NumeroCamera", "*" + camera},
                  {"Descrizione", "DELL'ALTRA"}, {"VoceAddebito", 1}, {"Quantità", 2.0},
                  {"DataInizio", demo::Aaaammgg(arrivo)}, {"DataFine", demo::Aaaammgg(arrivo + days{3})}});
        data.add(prefisso + "ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
                 {{"NumeroHotel", demo::Hotel}, {"NumeroPrenotazione", lavoro}, {"NumeroCliente", cliente},
                  {"NomeCliente", "DELL'ALTRA"}, {"TipoCamera", "DBL"}, {"NumeroCamera", camera}});
    }
    // A line of `camera` for 3 nights from `dal`, confirmed.
    void Linea(RIVizivNDT& s, const std::string& camera, sys_days dal) {
        Invio(s.Text1(15), demo::Ggmmaaaa(dal));
        Invio(s.Text1(31), "3");
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), camera);
        Invio(s.Text1(19), "DBL");
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), "BB");
        Invio(s.Text1(28), "1");
        s.Tasto(10).click();  // "Co&nferma camere"
        ui.verifyAllExpectationsMet();
    }
    // "Cam&bio": the guests of `da` moved to `a` from the day after `arrivo`.
    void Cambio(RIVizivNDT& s, sys_days arrivo, const std::string& da, const std::string& a,
                const std::function<void()>& detto = {}) {
        ui.expectDialog("CambioCamera", [&](forms::Form& f) {
            f["Text1"](0).SetText(demo::Ggmmaaaa(arrivo + days{1}));
            f["Text1"](1).SetText(da);
            f["Text1"](2).SetText(a);
            if (detto) detto();
            f["T"](0).click();  // "&Registra"
            ui.verifyAllExpectationsMet();
            if (f.IsLoaded()) f["T"](2).click();
        });
        s.Tasto(14).click();
        ui.verifyAllExpectationsMet();
    }
    // The line of `via` picked, then "Sì" to leaving it unconfirmed and the
    // line of `resta` picked: the first is dropped.
    void Togli(RIVizivNDT& s, sys_days arrivo, const std::string& via, const std::string& resta,
               const std::function<void()>& detto = {}) {
        ScegliPeriodo(s, via, demo::Aaaammgg(arrivo));
        Lascia(s, resta, detto);
    }
    // "Sì" to leaving the held line unconfirmed, and the line of `resta` picked.
    void Lascia(RIVizivNDT& s, const std::string& resta, const std::function<void()>& detto = {}) {
        ui.expectMsgBox("Attenzione! La camera selezionata precedentemente non è stata riconfermata, Continuo?",
                        "Selezione camere", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        if (detto) detto();
        for (int i = 0; i < s.List1(2).ListCount(); ++i)
            if (RigaCameraPreno::Parse(s.List1(2).List(i)).NumeroCamera == resta) {
                s.List1(2).select(i);
                break;
            }
        ui.verifyAllExpectationsMet();
    }
    // The server's process of the session that holds slot `copia` of
    // workstation 1 now, 0 none.
    int SessioneDelPosto(int copia) {
        PGconn* c = PQconnectdb(TestServerBackend().c_str());
        const std::string classe = std::to_string(db::pg::kClasseBlocchi);
        const std::string chiave = std::to_string(
            static_cast<std::uint32_t>(db::pg::ChiaveBlocco(data.serverPrefix(), core::NomeBloccoCopia(1, copia))));
        const char* valori[] = {classe.c_str(), chiave.c_str()};
        PGresult* r = PQexecParams(c,
                                   "SELECT pid FROM pg_locks WHERE locktype = 'advisory' AND granted "
                                   "AND classid = $1::oid AND objid = $2::oid AND objsubid = 2",
                                   2, nullptr, valori, nullptr, nullptr, 0);
        const int pid = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 ? std::atoi(PQgetvalue(r, 0, 0)) : 0;
        PQclear(r);
        PQfinish(c);
        return pid;
    }
    // A session of the test queued for slot `copia`'s lock, granted once
    // the server restarts (every session of this process ended, the slot's
    // `sessione` with them): returned with the lock held.
    PGconn* PrendiAllaFine(int copia, int sessione) {
        PGconn* altro = PQconnectdb(TestServerBackend().c_str());
        EXPECT_EQ(PQstatus(altro), CONNECTION_OK);
        const std::string classe = std::to_string(db::pg::kClasseBlocchi);
        const std::string chiave =
            std::to_string(db::pg::ChiaveBlocco(data.serverPrefix(), core::NomeBloccoCopia(1, copia)));
        const char* valori[] = {classe.c_str(), chiave.c_str()};
        EXPECT_EQ(PQsendQueryParams(altro, "SELECT pg_advisory_lock($1::int4, $2::int4)", 2, nullptr, valori, nullptr,
                                    nullptr, 0),
                  1);
        RiavviaServerDiProva();
        EndServerSession(TestServerBackend(), sessione);
        PGresult* r = PQgetResult(altro);
        EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(altro);
        PQclear(r);
        while ((r = PQgetResult(altro)) != nullptr) PQclear(r);
        return altro;
    }
    // A copy of the program on workstation 1: a process of its own on the
    // folder; its exit status says whether all went as expected.
    pid_t Copia(const std::function<void()>& lavoro) {
        db::CloseAll();  // connections are never carried across fork
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        int rc = 1;
        try {
            forms::App().DestroyForms();
            core::ResetGlobals();
            files::SetWorkstation({1, 0, ""});
            core::G().NumeroHotel = demo::Hotel;
            lavoro();
            forms::App().DestroyForms();
            db::CloseAll();
            rc = ::testing::Test::HasFailure() ? 1 : 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "copy ended by %s\n", e.what());
        } catch (...) {
        }
        ::_exit(rc);
    }
};

// Season 2025 archived beside today's, the same numbers in both: a copy
// opens the archived season and types a new card there (two lines, held),
// and another run takes its slot and types its own card under the number,
// in today's files and in the archived season's. The copy's room change and
// its line dropped on "Sì" are refused with the save's box, and no row
// under the number moves in either season's files; its "&Esci" clears
// nothing.
TEST_F(DemoAccantoCopie2, ANewCardInAnArchivedSeasonWritesNothingUnderTheNumberAnotherRunTook) {
    StagioneAllAvvio();
    ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", "2025");
    RIVizivNDT& s = CopiaAvviata();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(core::G().PrefissoStagione, "2025");
    const int32_t lavoro = core::NumeroDiLavoro(1, 0);
    ASSERT_EQ(core::NumeroDiLavoro(), lavoro);

    const sys_days arrivo = Bassa(40, 10);
    const std::string prima = DoppiaLibera(arrivo, arrivo + days{3});
    const std::string seconda = DoppiaLibera(arrivo, arrivo + days{3}, {prima});
    const std::string terza = DoppiaLibera(arrivo, arrivo + days{3}, {prima, seconda});
    ASSERT_FALSE(terza.empty());
    Invio(s.Text1(0), "STAGIONE ARCHIVIATA");
    Invio(s.Text1(4), "4");
    Linea(s, prima, arrivo);
    Linea(s, seconda, arrivo);

    // On the keys of the card's lines, in both seasons' files.
    for (const std::string prefisso : {"", "2025"})
        for (int k = 0; k < 2; ++k) RigheDellAltra(lavoro, prefisso, k == 0 ? prima : seconda, arrivo, 8 + k);
    NominaPosto(false);
    const std::string sotto = Righe(lavoro);
    std::vector<std::string> passate;
    db::OsservaCustodia([&](const std::string& tabella, bool rifiutata) {
        if (!rifiutata) passate.push_back(tabella);
    });

    Cambio(s, arrivo, seconda, terza, [&] {
        ui.expectMsgBox(forms::StartsWith(kPersa), "Cambio Camera", forms::vbOK, forms::vbCritical);
    });
    EXPECT_EQ(Righe(lavoro), sotto);
    Togli(s, arrivo, prima, seconda, [&] {
        ui.expectMsgBox(forms::StartsWith(kPersa), text::Trim(s.Caption()), forms::vbOK, forms::vbCritical);
    });
    EXPECT_EQ(Righe(lavoro), sotto);
    ui.expectMsgBox(forms::StartsWith(kPersa), "Esci", forms::vbOK, forms::vbCritical);
    s.Tasto(4).click();  // "&Esci"
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Righe(lavoro), sotto) << "the rows under the number, in both seasons' files";
    EXPECT_EQ(passate, std::vector<std::string>{}) << "written under the number past the slot's check";
}

// One run opens the screen, and opens it again after each of two restarts
// of the server, each time with the slot it held taken meanwhile by a
// session queued for it, which lets it go at the next restart (on the files,
// the screen opened again twice): the run holds one slot each time, and the
// slot it gave back is free at once.
// Two more copies then start beside it, and a fourth is refused with three
// alive.
TEST_F(DemoAccantoCopie2, ARunOpeningTheScreenAfterEachOfTwoRestartsHoldsOneSlot) {
    const bool server = !TestServerBackend().empty();
    RIVizivNDT* s = &CopiaAvviata();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(core::G().CopiaPostazione, 0);
    std::vector<PGconn*> altri;
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        const int tenuto = core::G().CopiaPostazione;
        if (server) {
            const int sessione = SessioneDelPosto(tenuto);
            ASSERT_NE(sessione, 0);
            altri.push_back(PrendiAllaFine(tenuto, sessione));
            try {
                data.count("PPasti.mdb", "PPasti");
            } catch (const db::Error& e) {
                EXPECT_EQ(e.Number(), db::pg::kErroreServer) << e.Description();
            }
            ui.expectMsgBox(forms::StartsWith("La copia n. " + std::to_string(tenuto + 1) +
                                              " del programma della postazione n. 1 ha perso il suo posto: "),
                            "Esci", forms::vbOK, forms::vbCritical);
        }
        s->Tasto(4).click();  // "&Esci"
        ui.verifyAllExpectationsMet();
        ASSERT_TRUE(s->WasUnloaded());
        if (altri.size() == 2) {
            // The session queued at the first restart lets its slot go.
            PQfinish(altri.front());
            altri.erase(altri.begin());
        }
        forms::App().DestroyForms();
        core::G().NumeroHotel = demo::Hotel;
        s = &ui.start<RIVizivNDT>();
        ui.verifyAllExpectationsMet();
        // The slot a session of the test holds is not taken; the one given
        // back before is.
        EXPECT_EQ(core::G().CopiaPostazione, server ? 1 - tenuto : 0);
    }
    for (PGconn* c : altri) PQfinish(c);
    const int presa = core::G().CopiaPostazione;

    Pipe avviate, fine;
    std::vector<pid_t> copie;
    for (int i = 0; i < 2; ++i)
        copie.push_back(Copia([&] {
            auto& c = ui.start<RIVizivNDT>();
            ui.verifyAllExpectationsMet();
            EXPECT_NE(core::G().CopiaPostazione, presa);
            avviate.Send();
            ASSERT_TRUE(fine.Wait(120000));
            c.Tasto(4).click();  // "&Esci"
            ui.verifyAllExpectationsMet();
        }));
    bool tutte = true;
    for (int i = 0; i < 2; ++i) tutte = avviate.Wait(120000) && tutte;
    EXPECT_TRUE(tutte) << "a copy refused while the workstation holds two";
    // With three alive, the fourth is refused, as it should.
    EXPECT_TRUE(Finita(Copia([&] {
        ui.expectMsgBox("Sulla postazione n. 1 sono già aperte 3 copie del programma, quante la postazione ne può "
                        "tenere.\r\nChiuderne una prima di aprirne un'altra.",
                        "Avvio", forms::vbOK, forms::vbCritical);
        auto& c = ui.start<RIVizivNDT>();
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(c.WasUnloaded());
    })));
    fine.Send();
    fine.Send();
    for (pid_t p : copie) EXPECT_TRUE(Finita(p));
}

}  // namespace
}  // namespace demo_prova
