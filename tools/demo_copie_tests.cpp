// Two copies of the program on one workstation: the chart's new booking, a
// line of the day detail and a quote's "&Prenot." each start a copy beside
// the one that asked, and each copy's card keeps its own rows. The first
// copy types a new card (a meal plan and a split of persons by age) and
// starts the second; the second takes a slot and a working number of its
// own, saves another guest, types a card and leaves with "&Esci"; the first
// copy's rows are untouched throughout, and its save takes them all.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "availability/DettaglioDispo.h"
#include "charges/arrangiamento.h"
#include "core/copia_programma.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/passaggi.h"
#include "core/righe_prenotazione.h"
#include "core/rimozione.h"
#include "guests/PPPasti.h"
#include "platform/db/custodia.h"
#include "platform/db/pg_blocchi.h"
#include "platform/db/schema.h"
#include "platform/db/pg_errori.h"
#include "platform/db/pg_sessione.h"
#include "platform/files/lock.h"
#include "platform/forms/headless.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "quotes/Preventivi.h"
#include "testsupport/riavvio.h"
#include "testsupport/server_tests.h"
#include "tools/demo_fixture.h"

// Both copies with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("DemoCopie.*");

namespace demo_prova {
namespace {

enum class Strada { Grafico, Dettaglio, Preventivo };

class DemoCopie : public DemoStrade {
protected:
    // The rows under number `n`, table by table, of every table a booking's
    // rows are kept in.
    std::string Righe(int32_t n) {
        std::string dove;
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione) {
            if (t.laterale && !db::FileExists(t.file)) continue;
            const long k = data.count(t.file, t.tabella, std::string("NumeroHotel = ? and ") + t.campoNumero + " = ?",
                                      {demo::Hotel, n});
            if (k > 0) dove += std::string(t.tabella) + ":" + std::to_string(k) + " ";
        }
        return dove;
    }
    // Every row of the table under number `n` in field `campo`, field by field.
    std::string Contenuto(const char* file, const char* tabella, const char* campo, int32_t n) {
        std::string testo;
        if (!db::FileExists(file)) return testo;
        for (const auto& riga : data.rows(file, tabella, std::string("NumeroHotel = ? and ") + campo + " = ?",
                                          {demo::Hotel, n})) {
            for (const auto& [nome, valore] : riga) testo += nome + "=" + valore.AsString() + ";";
            testo += "\n";
        }
        return testo;
    }
    // What a write under number `n` could touch: every row under the number,
    // field by field, of every table a booking's rows are kept in or hang
    // off a line in, and the room board and the counters whole.
    std::string Stato(int32_t n) {
        std::string testo;
        std::vector<std::string> viste;
        const auto tabella = [&](const char* file, const char* nome, const char* campo) {
            for (const std::string& v : viste)
                if (v == nome) return;
            viste.emplace_back(nome);
            testo += std::string(nome) + ":\n" + Contenuto(file, nome, campo, n);
        };
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
            tabella(t.file, t.tabella, t.campoNumero);
        for (const core::TabellaRigheRiga& t : core::TabelleRigheRiga) tabella(t.file, t.tabella, t.campoNumero);
        for (const char* file : {"Disponibilita.mdb", "Contatori.mdb"})
            for (const db::Table* t : db::DeclaredTables(file))
                for (const auto& riga : data.rows(file, t->name)) {
                    testo += t->name + ":";
                    for (const auto& [nome, valore] : riga) testo += nome + "=" + valore.AsString() + ";";
                    testo += "\n";
                }
        return testo;
    }
    long Conta(const char* file, const char* tabella, int32_t n) {
        return data.count(file, tabella, "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n});
    }
    // A copy of the program on workstation 1: a process of its own on the
    // folder; its exit status says whether all went as expected.
    pid_t Copia(const std::function<void()>& lavoro) {
        db::CloseAll();  // connections are never carried across fork
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        int rc = 1;
        try {
            files::SetWorkstation({1, 0, ""});
            core::ResetGlobals();
            core::G().NumeroHotel = demo::Hotel;
            lavoro();
            forms::App().DestroyForms();
            db::CloseAll();
            rc = ::testing::Test::HasFailure() ? 1 : 0;
        } catch (const db::Error& e) {
            std::fprintf(stderr, "copy ended by error %d: %s\n", e.Number(), e.Description().c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "copy ended by %s\n", e.what());
        } catch (...) {
        }
        ::_exit(rc);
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
    // A new guest typed and saved on the screen: the number it took.
    int32_t Registra(RIVizivNDT& s, const std::string& nome, sys_days arrivo) {
        Invio(s.Text1(0), nome);
        Invio(s.Text1(4), "2");
        Invio(s.Text1(27), demo::Calendario);
        RigaCamera(s, arrivo, 3, "DBL", "BB");
        Operatore();
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        return Numero(nome);
    }

    // A case's two guests, "<prefisso> A" and "<prefisso> B" with the case's
    // letter, and their low-season stays, each after the earlier cases' own
    // so that no case's room is one an earlier case took.
    struct Turno {
        sys_days primoA, primoB;
        std::string nomeA, nomeB;
    };
    Turno ProssimoTurno(const std::string& prefisso) {
        Turno t;
        t.primoA = Bassa(dopo_, 10);
        t.primoB = Bassa(static_cast<int>((t.primoA - demo::Oggi()).count()) + 20, 10);
        dopo_ = static_cast<int>((t.primoB - demo::Oggi()).count()) + 30;
        t.nomeA = prefisso + " A" + sigla_;
        t.nomeB = prefisso + " B" + sigla_;
        ++sigla_;
        return t;
    }

    // The road that starts the second copy, from the first copy's screen.
    void Avvia(RIVizivNDT& s, Strada strada, sys_days arrivo) {
        switch (strada) {
            case Strada::Grafico:
                ui.expectDialog("Disponibilita", [](forms::Form& chart) {
                    chart["Tasto"](3).click();  // the new booking
                    if (chart.IsLoaded()) chart["Tasto"](2).click();
                });
                s.Tasto(13).click();  // "&Dispon."
                break;
            case Strada::Dettaglio: {
                // A day of a stored booking, and its line in the day's detail.
                const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                              "NumeroHotel = ? and NumeroPrenotazione > 0 and NumeroCamera > ''",
                                              {demo::Hotel});
                ASSERT_FALSE(camere.empty());
                auto& c = core::G().CriteriRicerca;
                c.CercaData = "Totali";
                c.CercaCliente = "";
                c.CercaDitta = Video(camere[0].at("DataArrivo").AsString());
                ui.expectDialog("DettaglioDispo", [](forms::Form& f) {
                    auto& d = static_cast<availability::DettaglioDispo&>(f);
                    for (int i = 0; i < d.List1->ListCount(); ++i)
                        if (text::Mid(d.List1->List(i), 123, 4) == "Pren") {
                            d.List1->select(i);
                            break;
                        }
                    d.Tasto(0).click();
                });
                availability::ApriDettaglioDispo();
                break;
            }
            case Strada::Preventivo: {
                const std::string dal = demo::Ggmmaaaa(arrivo), al = demo::Ggmmaaaa(arrivo + days{3});
                const std::string digitata = dal.substr(0, 2) + dal.substr(3, 2) + dal.substr(8, 2);
                const std::string digitataAl = al.substr(0, 2) + al.substr(3, 2) + al.substr(8, 2);
                ui.expectDialog("Disponibilita", [&](forms::Form& chart) {
                    Operatore();
                    ui.expectDialog("Preventivi", [&](forms::Form& f) {
                        auto& q = static_cast<quotes::Preventivi&>(f);
                        ui.expectMsgBox("Vuoi inserire un nuovo preventivo?", "Preventivo", forms::vbYes,
                                        forms::vbQuestion | forms::vbDefaultButton2);
                        ui.expectDialog("ArranPersonale", [](forms::Form& c) { c["Tasto"](2).click(); });
                        q.Text1(0).type(digitata + "\r" + digitataAl + "\r\r2\rDBL\r\rSTD\r\rBB\r");
                        ui.expectInputBox("Inserire il nome da assegnare al preventivo", "Registra Preventivo",
                                          "copia b");
                        q.Tasto(4).click();  // "&Prenot."
                    });
                    chart["Tasto"](4).click();  // "Preventivo"
                    if (chart.IsLoaded()) chart["Tasto"](2).click();
                });
                s.Tasto(13).click();  // "&Dispon."
                break;
            }
        }
        ui.verifyAllExpectationsMet();
    }

    // The writes under the working number the slot's check judged while a
    // road ran, by table: those it let through and those it refused.
    class Vigilanza {
    public:
        struct Viste {
            std::set<std::string> passate, rifiutate;
        };
        Vigilanza() {
            db::OsservaCustodia([this](const std::string& tabella, bool rifiutata) {
                if (vigila_) (rifiutata ? viste_.rifiutate : viste_.passate).insert(tabella);
            });
        }
        ~Vigilanza() { db::OsservaCustodia({}); }
        Vigilanza(const Vigilanza&) = delete;
        Vigilanza& operator=(const Vigilanza&) = delete;
        Viste Strada(const std::function<void()>& strada) {
            viste_ = {};
            vigila_ = true;
            strada();
            vigila_ = false;
            return std::exchange(viste_, {});
        }

    private:
        Viste viste_;
        bool vigila_ = false;
    };

private:
    int dopo_ = 40;
    char sigla_ = 'A';
};

TEST_F(DemoCopie, EachCopyOnAWorkstationKeepsItsOwnCardsRows) {
    const struct {
        const char* nome;
        Strada strada;
    } strade[] = {{"the chart's new booking", Strada::Grafico},
                  {"a line of the day detail", Strada::Dettaglio},
                  {"a quote's booking", Strada::Preventivo}};
    for (const auto& caso : strade) {
        SCOPED_TRACE(caso.nome);
        const auto [primoA, primoB, nomeA, nomeB] = ProssimoTurno("COPIA");
        const int32_t lavoroA = core::NumeroDiLavoro(1, 0), lavoroB = core::NumeroDiLavoro(1, 1);
        Pipe avviata, finita;

        const pid_t copiaA = Copia([&] {
            auto& s = ui.start<RIVizivNDT>();
            ASSERT_EQ(core::NumeroDiLavoro(), lavoroA);
            Invio(s.Text1(0), nomeA);
            Piano(s, primoA, primoA + days{3});
            Persone(s);
            const std::string righe = Righe(lavoroA);
            ASSERT_NE(righe, "");
            const long pasti = Conta("PPasti.mdb", "PPasti", lavoroA);
            const long eta = Conta("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", lavoroA);

            Avvia(s, caso.strada, primoB);
            const std::vector<process::RecordingLauncher::Call> avviate = ui.started();
            ASSERT_EQ(avviate.size(), 1u);
            EXPECT_EQ(avviate[0].kind, process::RecordingLauncher::Kind::Self);
            // The second copy is started with these arguments.
            std::string argomenti;
            for (const std::string& a : avviate[0].args) argomenti += a + "\n";
            avviata.Send(argomenti);
            ASSERT_TRUE(finita.Wait(120000));
            EXPECT_EQ(Righe(lavoroA), righe) << "the second copy's start, save, new card and exit leave them";

            // This copy's guest, saved: its own rows, all of them.
            Invio(s.Text1(4), "2");
            Invio(s.Text1(27), demo::Calendario);
            RigaCamera(s, primoA, 3, "DBL", "BB");
            Operatore();
            ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
            s.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            const int32_t n = Numero(nomeA);
            ASSERT_GT(n, 0);
            EXPECT_EQ(Conta("PPasti.mdb", "PPasti", n), pasti);
            EXPECT_EQ(Conta("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", n), eta);
            EXPECT_EQ(Righe(lavoroA), "");
            s.Tasto(4).click();  // "&Esci"
            ui.verifyAllExpectationsMet();
        });

        const pid_t copiaB = Copia([&] {
            std::string argomenti;
            ASSERT_TRUE(avviata.Wait(120000, argomenti));
            std::vector<std::string> avvio;
            for (std::size_t i = 0, a; (a = argomenti.find('\n', i)) != std::string::npos; i = a + 1)
                avvio.push_back(argomenti.substr(i, a - i));
            core::LeggiArgomentiAvvio(avvio);
            auto& s = ui.start<RIVizivNDT>();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(core::G().CopiaPostazione, 1);
            ASSERT_EQ(core::NumeroDiLavoro(), lavoroB);
            EXPECT_NE(Righe(lavoroA), "") << "the first copy's card, at this copy's start";
            if (caso.strada != Strada::Dettaglio) {
                // Another guest saved: none of the first copy's rows.
                if (caso.strada == Strada::Grafico) {
                    Invio(s.Text1(0), nomeB);
                    Invio(s.Text1(4), "2");
                    Invio(s.Text1(27), demo::Calendario);
                    RigaCamera(s, primoB, 3, "DBL", "BB");
                } else {
                    EXPECT_EQ(s.Text1(0).Text(), "COPIA B");
                    s.Tasto(10).click();  // "Co&nferma camere"
                }
                Operatore();
                ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK,
                                forms::SenzaIcona);
                s.Tasto(0).click();
                ui.verifyAllExpectationsMet();
                const int32_t n = Numero(caso.strada == Strada::Grafico ? nomeB : "COPIA B");
                ASSERT_GT(n, 0);
                EXPECT_EQ(Conta("PPasti.mdb", "PPasti", n), 0) << "the first copy's plan";
                EXPECT_EQ(Conta("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", n), 0)
                    << "the first copy's persons by age";
                // A new card's plan typed, and the copy left with "&Esci".
                EXPECT_EQ(core::G().NumeroPrenotazione, lavoroB);
                Piano(s, primoB, primoB + days{3});
                EXPECT_NE(Righe(lavoroB), "");
            }
            s.Tasto(4).click();  // "&Esci"
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(Righe(lavoroB), "");
            finita.Send();
        });

        EXPECT_TRUE(Finita(copiaA));
        EXPECT_TRUE(Finita(copiaB));
        EXPECT_EQ(Righe(lavoroA), "");
        EXPECT_EQ(Righe(lavoroB), "");
    }
}

// On a data server a copy's slot is held by a session of the server, which
// may end while the copy runs: a restart of the server (every session of the
// copy ended), or the slot's session alone ended by an administrator. A
// copy started after that never shares the first copy's working number:
// whether the first copy took its slot back before, or another session took
// its lock first (played by a session of the test that waits for it as the
// ended session lets it go: the first copy's watcher then never wins the
// race), the second takes another slot, the first copy still running; its
// save takes its own rows. The first copy, its slot lost, refuses its save
// and leaves with "&Esci" without clearing its rows, which the next copy to
// take the slot clears.
TEST_F(DemoCopie, ACopyWhoseServerSessionEndedNeverSharesItsNumberWithACopyStartedThen) {
    if (TestServerBackend().empty()) GTEST_SKIP() << "a server's session";
    const struct {
        const char* nome;
        bool riavvio;  // every session of the first copy ended, as a restart does
        bool altri;    // another copy takes the slot before the first takes it back
    } casi[] = {{"slot's session ended, taken back first", false, false},
                {"slot's session ended, taken by another first", false, true},
                {"server restarted, taken back first", true, false},
                {"server restarted, taken by another first", true, true}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const auto [primoA, primoB, nomeA, nomeB] = ProssimoTurno("SESSIONE");
        const int32_t lavoro = core::NumeroDiLavoro(1, 0);
        const std::string persa = "La copia n. 1 del programma della postazione n. 1 ha perso il suo posto: ";
        Pipe scritta, finisci, finita, presa, trovata, registrata, chiusa;

        const pid_t copiaA = Copia([&] {
            auto& s = ui.start<RIVizivNDT>();
            ui.verifyAllExpectationsMet();
            ASSERT_EQ(core::NumeroDiLavoro(), lavoro);
            Invio(s.Text1(0), nomeA);
            Piano(s, primoA, primoA + days{3});
            Persone(s);
            const std::string righe = Righe(lavoro);
            ASSERT_NE(righe, "");
            const long pasti = Conta("PPasti.mdb", "PPasti", lavoro);
            const long eta = Conta("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", lavoro);
            scritta.Send();
            ASSERT_TRUE(finisci.Wait(120000));
            if (caso.riavvio) {
                RiavviaServerDiProva();
                // The first read after the restart meets the data session's
                // end (said to the clerk as on every road); the next reconnects.
                try {
                    Conta("PPasti.mdb", "PPasti", lavoro);
                } catch (const db::Error& e) {
                    EXPECT_EQ(e.Number(), db::pg::kErroreServer) << e.Description();
                }
            }
            finita.Send();
            if (!caso.altri) {
                ASSERT_TRUE(registrata.Wait(120000));
                EXPECT_EQ(Righe(lavoro), righe) << "the second copy's start and save leave them";
                Invio(s.Text1(4), "2");
                Invio(s.Text1(27), demo::Calendario);
                RigaCamera(s, primoA, 3, "DBL", "BB");
                Operatore();
                ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK,
                                forms::SenzaIcona);
                s.Tasto(0).click();
                ui.verifyAllExpectationsMet();
                const int32_t n = Numero(nomeA);
                ASSERT_GT(n, 0);
                EXPECT_EQ(Conta("PPasti.mdb", "PPasti", n), pasti);
                EXPECT_EQ(Conta("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", n), eta);
                EXPECT_EQ(Righe(lavoro), "");
                s.Tasto(4).click();  // "&Esci"
                ui.verifyAllExpectationsMet();
                return;
            }
            // The slot is lost: the save takes none of the rows under the
            // number, and says why.
            ASSERT_TRUE(presa.Wait(120000));
            Invio(s.Text1(4), "2");
            Invio(s.Text1(27), demo::Calendario);
            RigaCamera(s, primoA, 3, "DBL", "BB");
            ui.expectMsgBox(forms::StartsWith(persa), "Registra Prenotazione", forms::vbOK, forms::vbCritical);
            s.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            trovata.Send();
            ASSERT_TRUE(registrata.Wait(120000));
            // This copy's card, left by the second copy's start and save:
            // saved by neither the save nor cleared by the exit of this copy.
            EXPECT_EQ(Righe(lavoro), righe);
            ui.expectMsgBox(forms::StartsWith(persa), "Registra Prenotazione", forms::vbOK, forms::vbCritical);
            s.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(Numero(nomeA), 0);
            EXPECT_EQ(Righe(lavoro), righe);
            ui.expectMsgBox(forms::StartsWith(persa), "Esci", forms::vbOK, forms::vbCritical);
            s.Tasto(4).click();  // "&Esci"
            ui.verifyAllExpectationsMet();
            EXPECT_TRUE(s.WasUnloaded());
            EXPECT_EQ(Righe(lavoro), righe);
            chiusa.Send();
        });

        ASSERT_TRUE(Attendi(scritta, copiaA));
        const int prima = SessioneDelPosto(0);
        ASSERT_NE(prima, 0);
        PGconn* altro = PQconnectdb(TestServerBackend().c_str());
        ASSERT_EQ(PQstatus(altro), CONNECTION_OK);
        const std::string classe = std::to_string(db::pg::kClasseBlocchi);
        const std::string chiave = std::to_string(db::pg::ChiaveBlocco(data.serverPrefix(), core::NomeBloccoCopia(1, 0)));
        const char* valori[] = {classe.c_str(), chiave.c_str()};
        if (caso.altri) {
            ASSERT_EQ(PQsendQueryParams(altro, "SELECT pg_advisory_lock($1::int4, $2::int4)", 2, nullptr, valori,
                                        nullptr, nullptr, 0),
                      1);
        }
        finisci.Send();
        ASSERT_TRUE(Attendi(finita, copiaA));
        ASSERT_TRUE(EndServerSession(TestServerBackend(), prima));
        if (caso.altri) {
            PGresult* r = PQgetResult(altro);
            EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(altro);
            PQclear(r);
            while ((r = PQgetResult(altro))) PQclear(r);
            presa.Send();
            // Held until the first copy has found its slot another's.
            EXPECT_TRUE(Attendi(trovata, copiaA));
        } else {
            // Taken back by the first copy, however late its watcher is scheduled.
            for (int i = 0; i < 3000 && SessioneDelPosto(0) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_NE(SessioneDelPosto(0), prima);
        }
        PQfinish(altro);

        const pid_t copiaB = Copia([&] {
            auto& s = ui.start<RIVizivNDT>();
            ui.verifyAllExpectationsMet();
            // The first copy runs: its slot is its own, lock or not.
            EXPECT_EQ(core::G().CopiaPostazione, 1);
            const int32_t mio = core::NumeroDiLavoro();
            if (caso.altri) {
                EXPECT_NE(Righe(lavoro), "") << "the first copy's card, at this copy's start";
                Piano(s, primoB, primoB + days{3});
                ASSERT_NE(Righe(mio), "");
                registrata.Send();
                ASSERT_TRUE(chiusa.Wait(120000));
                const long pasti = Conta("PPasti.mdb", "PPasti", mio);
                const int32_t n = Registra(s, nomeB, primoB);
                ASSERT_GT(n, 0);
                EXPECT_EQ(Conta("PPasti.mdb", "PPasti", n), pasti) << "this copy's plan, all of it";
                EXPECT_EQ(Righe(mio), "");
            } else {
                EXPECT_NE(Righe(lavoro), "") << "the first copy's card, at this copy's start";
                const int32_t n = Registra(s, nomeB, primoB);
                ASSERT_GT(n, 0);
                EXPECT_EQ(Conta("PPasti.mdb", "PPasti", n), 0) << "the first copy's plan";
                EXPECT_EQ(Conta("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", n), 0)
                    << "the first copy's persons by age";
                registrata.Send();
            }
            s.Tasto(4).click();  // "&Esci"
            ui.verifyAllExpectationsMet();
            EXPECT_EQ(Righe(mio), "");
        });

        EXPECT_TRUE(Finita(copiaA));
        EXPECT_TRUE(Finita(copiaB));
        if (caso.altri) {
            // The first copy's card, left with the slot it lost: the next
            // copy to take the slot clears it.
            EXPECT_NE(Righe(lavoro), "");
            const pid_t copiaC = Copia([&] {
                auto& s = ui.start<RIVizivNDT>();
                ui.verifyAllExpectationsMet();
                EXPECT_EQ(core::G().CopiaPostazione, 0);
                EXPECT_EQ(Righe(lavoro), "");
                s.Tasto(4).click();  // "&Esci"
                ui.verifyAllExpectationsMet();
            });
            EXPECT_TRUE(Finita(copiaC));
        }
        EXPECT_EQ(Righe(lavoro), "");
        EXPECT_EQ(Righe(core::NumeroDiLavoro(1, 1)), "");
    }
}

// A copy whose server session has ended still runs, and its slot is its
// own: a copy started before its watcher takes the lock back (the first copy
// is stopped meanwhile, so that its watcher never wins the race) takes
// another slot, and the first copy's save takes its card whole. A copy that
// took the slot all the same meanwhile (one that could not tell the first
// copy runs, played by a session of the test) names itself as the slot's
// holder, clears the rows under the number and lets the slot go: the first
// copy gets the lock back, and is told all the same, at its save and at its
// "&Esci", saving and clearing nothing.
TEST_F(DemoCopie, ASlotWhoseCopyStillRunsIsNotTakenAndOneTakenMeanwhileIsSaid) {
    if (TestServerBackend().empty()) GTEST_SKIP() << "a server's session";
    const struct {
        const char* nome;
        bool riavvio;  // every session of the first copy ended, as a restart does
        bool presa;    // another run takes the slot and lets it go before the first copy takes it back
    } casi[] = {{"slot's session ended, a copy started meanwhile", false, false},
                {"slot's session ended, the slot taken and let go meanwhile", false, true},
                {"server restarted, a copy started meanwhile", true, false},
                {"server restarted, the slot taken and let go meanwhile", true, true}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const auto [primoA, primoB, nomeA, nomeB] = ProssimoTurno("FERMA");
        const int32_t lavoro = core::NumeroDiLavoro(1, 0);
        const std::string persa = "La copia n. 1 del programma della postazione n. 1 ha perso il suo posto: ";
        const std::filesystem::path sessioni = data.path() / "sessioni-prova.txt";
        Pipe scritta, continua;

        const pid_t copiaA = Copia([&] {
            auto& s = ui.start<RIVizivNDT>();
            ui.verifyAllExpectationsMet();
            ASSERT_EQ(core::NumeroDiLavoro(), lavoro);
            Invio(s.Text1(0), nomeA);
            Piano(s, primoA, primoA + days{3});
            Persone(s);
            const long pasti = Conta("PPasti.mdb", "PPasti", lavoro);
            const long eta = Conta("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", lavoro);
            ASSERT_GT(pasti, 0);
            ASSERT_GT(eta, 0);
            {
                // This copy's sessions, for the test to end as a restart does.
                std::ofstream f(sessioni);
                for (int pid : db::pg::PidSessioniDati()) f << pid << "\n";
                f << db::pg::PidConnessioneBlocchi() << "\n";
            }
            scritta.Send();
            ASSERT_TRUE(continua.Wait(120000));
            if (caso.riavvio) {
                // The first read after the restart meets the data session's
                // end (said to the clerk as on every road); the next reconnects.
                try {
                    Conta("PPasti.mdb", "PPasti", lavoro);
                } catch (const db::Error& e) {
                    EXPECT_EQ(e.Number(), db::pg::kErroreServer) << e.Description();
                }
            }
            Invio(s.Text1(4), "2");
            Invio(s.Text1(27), demo::Calendario);
            RigaCamera(s, primoA, 3, "DBL", "BB");
            if (caso.presa) {
                ui.expectMsgBox(forms::StartsWith(persa), "Registra Prenotazione", forms::vbOK, forms::vbCritical);
                s.Tasto(0).click();
                ui.verifyAllExpectationsMet();
                EXPECT_EQ(Numero(nomeA), 0);
                ui.expectMsgBox(forms::StartsWith(persa), "Esci", forms::vbOK, forms::vbCritical);
                s.Tasto(4).click();  // "&Esci"
                ui.verifyAllExpectationsMet();
                EXPECT_TRUE(s.WasUnloaded());
                return;
            }
            Operatore();
            ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
            s.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            const int32_t n = Numero(nomeA);
            ASSERT_GT(n, 0);
            EXPECT_EQ(Conta("PPasti.mdb", "PPasti", n), pasti) << "the plan typed before the session ended, all of it";
            EXPECT_EQ(Conta("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", n), eta);
            EXPECT_EQ(Righe(lavoro), "");
            s.Tasto(4).click();  // "&Esci"
            ui.verifyAllExpectationsMet();
        });

        ASSERT_TRUE(Attendi(scritta, copiaA));
        const std::string righe = Righe(lavoro);
        ASSERT_NE(righe, "");
        ASSERT_EQ(::kill(copiaA, SIGSTOP), 0);
        std::vector<int> finite{SessioneDelPosto(0)};
        if (caso.riavvio) {
            std::ifstream f(sessioni);
            for (int pid; f >> pid;) finite.push_back(pid);
        }
        for (int pid : finite)
            if (pid != 0) {
                EXPECT_TRUE(EndServerSession(TestServerBackend(), pid)) << pid;
            }
        for (int i = 0; i < 3000 && SessioneDelPosto(0) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(SessioneDelPosto(0), 0) << "the first copy's lock is free";

        if (!caso.presa) {
            const pid_t copiaB = Copia([&] {
                auto& s = ui.start<RIVizivNDT>();
                ui.verifyAllExpectationsMet();
                EXPECT_EQ(core::G().CopiaPostazione, 1);
                EXPECT_EQ(Righe(lavoro), righe) << "the first copy's card, at this copy's start";
                const int32_t mio = core::NumeroDiLavoro();
                Piano(s, primoB, primoB + days{3});
                const long pasti = Conta("PPasti.mdb", "PPasti", mio);
                ASSERT_GT(pasti, 0);
                const int32_t n = Registra(s, nomeB, primoB);
                ASSERT_GT(n, 0);
                EXPECT_EQ(Conta("PPasti.mdb", "PPasti", n), pasti) << "this copy's plan, and none of the first's";
                EXPECT_EQ(Righe(mio), "");
                s.Tasto(4).click();  // "&Esci"
                ui.verifyAllExpectationsMet();
            });
            EXPECT_TRUE(Finita(copiaB));
            EXPECT_EQ(Righe(lavoro), righe);
        } else {
            PGconn* altro = PQconnectdb(TestServerBackend().c_str());
            ASSERT_EQ(PQstatus(altro), CONNECTION_OK);
            const std::string classe = std::to_string(db::pg::kClasseBlocchi);
            const std::string chiave =
                std::to_string(db::pg::ChiaveBlocco(data.serverPrefix(), core::NomeBloccoCopia(1, 0)));
            const char* valori[] = {classe.c_str(), chiave.c_str()};
            PGresult* r = PQexecParams(altro, "SELECT pg_try_advisory_lock($1::int4, $2::int4)", 2, nullptr, valori,
                                       nullptr, nullptr, 0);
            ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(altro);
            EXPECT_EQ(std::string(PQgetvalue(r, 0, 0)), "t");
            PQclear(r);
            ASSERT_TRUE(core::SegnaPosto(1, 0));
            core::CancellaResiduoPreno(lavoro, false);
            core::LasciaPosto(1, 0);
            PQfinish(altro);
            EXPECT_EQ(Righe(lavoro), "");
        }
        ASSERT_EQ(::kill(copiaA, SIGCONT), 0);
        continua.Send();
        EXPECT_TRUE(Finita(copiaA));
        EXPECT_EQ(Righe(lavoro), "");
        EXPECT_EQ(Righe(core::NumeroDiLavoro(1, 1)), "");
    }
}

// Every write under the working number, whatever road makes it, passes the
// one check of the slot held in the data layer: for every table of a
// booking's rows, as declared, each kind of write that touches a row under
// the number (added, changed, moved in or out, deleted; by a recordset, by
// text, several together) is refused once another run took the slot, and
// the other run's rows under the number stay as they were. The rows of a
// stored booking are written all the same, and with the slot held again
// every write goes through.
TEST_F(DemoCopie, EveryWriteUnderTheWorkingNumberOfEveryTableOfABookingsRowsAsksTheSlot) {
    RIVizivNDT& s = CopiaAvviata();
    ui.verifyAllExpectationsMet();
    (void)s;
    const int32_t lavoro = core::NumeroDiLavoro(1, 0);
    ASSERT_EQ(core::NumeroDiLavoro(), lavoro);
    constexpr int32_t registrata = 777777, altra = 777778;
    const auto scriviPosto = [&](bool nostro) {
        process::Task corsa = process::ThisProcess();
        if (!nostro) ++corsa.start;  // a start long gone of this pid: another run
        data.writeText(core::NomeFileCopia(1, 0), {std::to_string(corsa.pid) + " " + std::to_string(corsa.start)});
    };
    // A row with every declared field given a value of its kind (`k` apart
    // from the other rows of its number), the booking's number in `campo`.
    const auto riga = [&](const db::Table& t, const char* campo, int32_t n, int k) {
        db::Recordset rs = db::OpenDatabase(t.file).OpenRecordset(t.name);
        rs.AddNew();
        for (const db::FieldDecl& f : t.fields) {
            if (text::EqualsNoCase(f.name, campo)) {
                rs[f.name] = n;
                continue;
            }
            if (text::EqualsNoCase(f.name, "NumeroHotel")) {
                rs[f.name] = demo::Hotel;
                continue;
            }
            switch (f.type.kind) {
            case db::Kind::Counter:
                break;
            case db::Kind::Text:
            case db::Kind::Memo:
                rs[f.name] = std::string(1, static_cast<char>('A' + k));
                break;
            case db::Kind::YesNo:
                rs[f.name] = 0;
                break;
            default:
                rs[f.name] = k;
            }
        }
        rs.Update();
    };
    struct Scrittore {
        const char* nome;
        std::function<void(db::Database&, const std::string& tabella, const std::string& campo)> scrivi;
    };
    const std::vector<Scrittore> scrittori = {
        {"a row edited under the number",
         [&](db::Database& d, const std::string& t, const std::string& c) {
             db::Recordset rs = d.OpenRecordset("SELECT * FROM " + t + " WHERE " + c + " = ?", {lavoro});
             ASSERT_FALSE(rs.Eof());
             rs.Edit();
             rs[c] = lavoro;
             rs.Update();
         }},
        {"a stored booking's row moved under the number",
         [&](db::Database& d, const std::string& t, const std::string& c) {
             db::Recordset rs = d.OpenRecordset("SELECT * FROM " + t + " WHERE " + c + " = ?", {registrata});
             ASSERT_FALSE(rs.Eof());
             rs.Edit();
             rs[c] = lavoro;
             rs.Update();
         }},
        {"a row moved from the number to another",
         [&](db::Database& d, const std::string& t, const std::string& c) {
             db::Recordset rs = d.OpenRecordset("SELECT * FROM " + t + " WHERE " + c + " = ?", {lavoro});
             ASSERT_FALSE(rs.Eof());
             rs.Edit();
             rs[c] = altra;
             rs.Update();
         }},
        {"a row deleted under the number",
         [&](db::Database& d, const std::string& t, const std::string& c) {
             db::Recordset rs = d.OpenRecordset("SELECT * FROM " + t + " WHERE " + c + " = ?", {lavoro});
             ASSERT_FALSE(rs.Eof());
             rs.Delete();
         }},
        {"a row deleted through a recordset that does not read the number",
         [&](db::Database& d, const std::string& t, const std::string& c) {
             db::Recordset rs = d.OpenRecordset("SELECT NumeroHotel FROM " + t + " WHERE " + c + " = ?", {lavoro});
             ASSERT_FALSE(rs.Eof());
             rs.Delete();
         }},
        {"rows moved from the number by text",
         [&](db::Database& d, const std::string& t, const std::string& c) {
             d.Execute("UPDATE " + t + " SET " + c + " = ? WHERE NumeroHotel = ? AND " + c + " = ?",
                       {altra, demo::Hotel, lavoro});
         }},
        {"rows moved under the number by text",
         [&](db::Database& d, const std::string& t, const std::string& c) {
             d.Execute("UPDATE " + t + " SET " + c + " = ? WHERE NumeroHotel = ? AND " + c + " = ?",
                       {lavoro, demo::Hotel, registrata});
         }},
        {"rows deleted by text",
         [&](db::Database& d, const std::string& t, const std::string& c) {
             d.Execute("DELETE FROM " + t + " WHERE NumeroHotel = ? AND " + c + " = ?", {demo::Hotel, lavoro});
         }},
        {"rows deleted together with others",
         [&](db::Database& d, const std::string& t, const std::string& c) {
             db::ExecuteTogether({{d, "DELETE FROM " + t + " WHERE NumeroHotel = ? AND " + c + " = ?", {demo::Hotel, altra}},
                                  {d, "DELETE FROM " + t + " WHERE NumeroHotel = ? AND " + c + " = ?", {demo::Hotel, lavoro}}});
         }},
    };
    // Every table a booking's rows are kept in, or hang off a line in.
    std::vector<std::pair<std::string, std::string>> tabelle;  // file, table
    std::vector<std::string> campi;
    const auto aggiungi = [&](const char* file, const char* tabella, const char* campo) {
        for (const auto& t : tabelle)
            if (t.second == tabella) return;
        tabelle.emplace_back(file, tabella);
        campi.emplace_back(campo);
    };
    for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione) aggiungi(t.file, t.tabella, t.campoNumero);
    for (const core::TabellaRigheRiga& t : core::TabelleRigheRiga) aggiungi(t.file, t.tabella, t.campoNumero);
    for (size_t i = 0; i < tabelle.size(); ++i) {
        const auto& [file, tabella] = tabelle[i];
        const std::string& campo = campi[i];
        SCOPED_TRACE(tabella);
        const db::Table* dichiarata = nullptr;
        for (const db::Table* t : db::DeclaredTables(file))
            if (text::EqualsNoCase(t->name, tabella)) dichiarata = t;
        ASSERT_NE(dichiarata, nullptr);
        db::Database d = db::OpenDatabase(file);
        // The other run's row under the number, and a stored booking's.
        riga(*dichiarata, campo.c_str(), lavoro, 1);
        riga(*dichiarata, campo.c_str(), registrata, 2);
        const auto contenuto = [&](int32_t n) { return Contenuto(file.c_str(), tabella.c_str(), campo.c_str(), n); };
        const std::string sotto = contenuto(lavoro), suoi = contenuto(registrata);
        ASSERT_NE(sotto, "");
        scriviPosto(false);
        std::vector<Scrittore> tutti = scrittori;
        tutti.push_back({"a row added under the number", [&](db::Database&, const std::string&, const std::string&) {
                             riga(*dichiarata, campo.c_str(), lavoro, 3);
                         }});
        for (const Scrittore& w : tutti) {
            SCOPED_TRACE(w.nome);
            EXPECT_THROW(w.scrivi(d, tabella, campo), core::PostazionePersa);
            EXPECT_EQ(contenuto(lavoro), sotto);
            EXPECT_EQ(contenuto(registrata), suoi);
            EXPECT_EQ(contenuto(altra), "");
        }
        // A stored booking's rows are no copy's: written with the slot lost.
        d.Execute("UPDATE " + tabella + " SET " + campo + " = ? WHERE NumeroHotel = ? AND " + campo + " = ?",
                  {altra, demo::Hotel, registrata});
        EXPECT_EQ(contenuto(registrata), "");
        EXPECT_NE(contenuto(altra), "");
        // The slot held again: the number's rows are this copy's.
        scriviPosto(true);
        EXPECT_NO_THROW(d.Execute("DELETE FROM " + tabella + " WHERE NumeroHotel = ? AND " + campo + " = ?",
                                  {demo::Hotel, lavoro}));
        EXPECT_EQ(contenuto(lavoro), "");
        EXPECT_NO_THROW(riga(*dichiarata, campo.c_str(), lavoro, 3));
        EXPECT_NE(contenuto(lavoro), "");
        d.Execute("DELETE FROM " + tabella + " WHERE NumeroHotel = ? AND " + campo + " = ?", {demo::Hotel, lavoro});
        d.Execute("DELETE FROM " + tabella + " WHERE NumeroHotel = ? AND " + campo + " = ?", {demo::Hotel, altra});
    }
}

// A run that opens the screen again holds one slot, and the slot it gave
// back is free at once: on a server restarted meanwhile the slot's lock is
// still with the ended session (played by a session of the test queued for
// it) as the screen is opened again, which takes the next slot; two more
// copies then start beside it, the workstation holding three.
TEST_F(DemoCopie, ARunThatOpensTheScreenAgainHoldsOneSlotAndTheOneItGaveBackIsFree) {
    const bool server = !TestServerBackend().empty();
    const std::string persa = "La copia n. 1 del programma della postazione n. 1 ha perso il suo posto: ";
    RIVizivNDT& s = CopiaAvviata();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(core::G().CopiaPostazione, 0);
    PGconn* altro = nullptr;
    if (server) {
        altro = PQconnectdb(TestServerBackend().c_str());
        ASSERT_EQ(PQstatus(altro), CONNECTION_OK);
        const std::string classe = std::to_string(db::pg::kClasseBlocchi);
        const std::string chiave =
            std::to_string(db::pg::ChiaveBlocco(data.serverPrefix(), core::NomeBloccoCopia(1, 0)));
        const char* valori[] = {classe.c_str(), chiave.c_str()};
        // Queued behind this run's session: granted as the restart ends it.
        ASSERT_EQ(PQsendQueryParams(altro, "SELECT pg_advisory_lock($1::int4, $2::int4)", 2, nullptr, valori, nullptr,
                                    nullptr, 0),
                  1);
        const int sessione = SessioneDelPosto(0);
        ASSERT_NE(sessione, 0);
        RiavviaServerDiProva();
        EndServerSession(TestServerBackend(), sessione);
        PGresult* r = PQgetResult(altro);
        ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(altro);
        PQclear(r);
        while ((r = PQgetResult(altro)) != nullptr) PQclear(r);
        try {
            Conta("PPasti.mdb", "PPasti", core::NumeroDiLavoro());
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number(), db::pg::kErroreServer) << e.Description();
        }
        ui.expectMsgBox(forms::StartsWith(persa), "Esci", forms::vbOK, forms::vbCritical);
    }
    s.Tasto(4).click();  // "&Esci"
    ui.verifyAllExpectationsMet();
    ASSERT_TRUE(s.WasUnloaded());

    forms::App().DestroyForms();
    core::G().NumeroHotel = demo::Hotel;
    ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    const int presa = core::G().CopiaPostazione;
    EXPECT_EQ(presa, server ? 1 : 0);
    if (altro) PQfinish(altro);  // the ended session's lock let go at last

    // Two more copies, alive together beside this run.
    Pipe avviate, fine;
    std::vector<pid_t> copie;
    for (int i = 0; i < 2; ++i)
        copie.push_back(Copia([&] {
            // Another process: none of this run's windows.
            forms::App().DestroyForms();
            core::ResetGlobals();
            core::G().NumeroHotel = demo::Hotel;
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
    fine.Send();
    fine.Send();
    for (pid_t p : copie) EXPECT_TRUE(Finita(p));
}

// Every road that writes under the working number, the card's windows and
// the card's own roads, driven twice by one harness: once holding the slot,
// where the slot's check tells which tables of a booking's rows the road
// writes under the number; once after another run took the slot meanwhile
// (it named itself the slot's holder, and has ended since: the lock is this
// copy's again, the rows under the number that run's), where the road
// refuses as the save does, with the save's words, and leaves every row
// under the number, field by field, and the room board and the counters as
// they were: no write got past the check. Then every table the check guards,
// as declared, has a road here that writes it under the number, so that
// each is seen refused on a road as a clerk drives it.
TEST_F(DemoCopie, EveryRoadWritingUnderTheWorkingNumberWritesNothingOnceAnotherRunTookTheSlot) {
    Vigilanza vigilanza;
    using forms::Form;
    const int32_t lavoro = core::NumeroDiLavoro(1, 0);
    const std::string persa = "La copia n. 1 del programma della postazione n. 1 ha perso il suo posto: ";
    // The pass being driven: with the slot taken each road's write is
    // refused with the save's box; held, it is made without one.
    bool presa = false;
    const auto rifiutata = [&](const std::string& titolo, const std::function<void()>& scrivi) {
        if (presa) ui.expectMsgBox(forms::StartsWith(persa), titolo, forms::vbOK, forms::vbCritical);
        scrivi();
        ui.verifyAllExpectationsMet();
    };
    // Each pass's stay and rooms, free on the board as the pass starts.
    sys_days arrivo = Bassa(40, 10);
    std::string prima, seconda;
    // A line of `camera` (blank: by type) for 3 nights, confirmed.
    const auto linea = [&](RIVizivNDT& s, const std::string& camera, sys_days dal = {}) {
        if (dal == sys_days{}) dal = arrivo;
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
    };
    // The charge line typed on the card's sheet, F1 in "Arrang.".
    const auto foglio = [&](RIVizivNDT& s) {
        Invio(s.Text1(15), demo::Ggmmaaaa(arrivo));
        Invio(s.Text1(31), "3");
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), "");
        Invio(s.Text1(19), "DBL");
        Invio(s.Text1(20), "2");
        s.Text1(21).focus();
        s.Text1(21).SetText("BB");
        s.Text1(21).pressKey(forms::vbKeyF1);
    };
    const auto titolo = [](RIVizivNDT& s) { return text::Trim(s.Caption()); };
    const struct Strada {
        const char* nome;
        std::function<void(RIVizivNDT&)> scrivi;   // the road: its write through `rifiutata`
        std::function<void(RIVizivNDT&)> prepara = {};  // with the slot held, before the rows under the number are laid
        bool stagionale = false;                   // the seasonal sheet in place of the plain one
        // The window's own rows kept under the number by another field than
        // the booking's (a quote's composition, by its quote).
        const char* file = nullptr;
        const char* tabella = nullptr;
        const char* campo = nullptr;
        // The card left a row under the number in every table of a
        // booking's rows it can leave (a blank one where the rows laid
        // below leave none).
        bool ogniTabella = false;
    } strade[] = {
        // The card's windows.
        {"the meal plan (F1 in \"Ora Arrivo\")",
         [&](RIVizivNDT& s) {
             ui.expectDialog("PPPasti", [&](Form& f) {
                 auto& p = static_cast<guests::PPPasti&>(f);
                 Invio(p.Text1(0), demo::Ggmmaaaa(arrivo));
                 Invio(p.Text1(1), demo::Ggmmaaaa(arrivo + days{2}));
                 ASSERT_GT(p.List1->ListCount(), 0);
                 rifiutata("Piano Pasti", [&] { p.T(0).click(); });
                 if (p.IsLoaded()) p.T(2).click();
             });
             s.Text1(8).focus();
             s.Text1(8).pressKey(forms::vbKeyF1);
         }},
        {"the split of persons by age (\"+\" in \"Pers\")",
         [&](RIVizivNDT& s) {
             s.Text1(18).SetText("");
             s.Text1(19).SetText("DBL");
             s.Text1(20).focus();
             s.Text1(20).SetText("2");
             s.Text1(20).SetSelStart(1);
             ui.expectDialog("ARBG", [&](Form& f) {
                 f["Text1"](0).focus();
                 f["Text1"](0).SetText("");
                 f["Text1"](0).type("1\r");
                 rifiutata("Persone per Eta", [&] { f["T"](0).click(); });
             });
             s.Text1(20).type("+");
         }},
        {"a dated note",
         [&](RIVizivNDT& s) {
             s.Text1(41).SetText("CULLA");
             rifiutata("Note", [&] { s.Tasto(16).click(); });
         }},
        {"the arrangement sheet (F1 in \"Arrang.\")",
         [&](RIVizivNDT& s) {
             ui.expectDialog("ArranPreno", [&](Form& f) {
                 rifiutata("Arrangiamento", [&] {
                     f["Text1"](2).focus();
                     f["Text1"](2).pressEnter();
                 });
                 if (f.IsLoaded()) f["Tasto"](2).click();
             });
             foglio(s);
         }},
        {"a new quote's composition (its arrangement typed in the quote window)",
         [&](RIVizivNDT& s) {
             const std::string dal = demo::Ggmmaaaa(arrivo), al = demo::Ggmmaaaa(arrivo + days{3});
             ui.expectDialog("Disponibilita", [&](Form& chart) {
                 Operatore();
                 ui.expectDialog("Preventivi", [&](Form& f) {
                     auto& q = static_cast<quotes::Preventivi&>(f);
                     if (!presa) {
                         ui.expectMsgBox("Vuoi inserire un nuovo preventivo?", "Preventivo", forms::vbYes,
                                         forms::vbQuestion | forms::vbDefaultButton2);
                         ui.expectDialog("ArranPersonale", [](Form& c) { c["Tasto"](2).click(); });
                     }
                     rifiutata("Preventivo", [&] {
                         q.Text1(0).type(dal.substr(0, 2) + dal.substr(3, 2) + dal.substr(8, 2) + "\r" + al.substr(0, 2) +
                                         al.substr(3, 2) + al.substr(8, 2) + "\r\r2\rDBL\r\rSTD\r\rBB\r");
                     });
                     if (presa) {
                         EXPECT_EQ(q.List1(1).ListCount(), 0) << "nothing priced from another copy's composition";
                     }
                     q.Tasto(3).click();
                 });
                 chart["Tasto"](4).click();  // "Preventivo"
                 if (chart.IsLoaded()) chart["Tasto"](2).click();
             });
             s.Tasto(13).click();  // "&Dispon."
         },
         {}, false, "ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale", "Preventivo"},
        // The card's own roads.
        {"a room change (\"Cam&bio\")",
         [&](RIVizivNDT& s) {
             ui.expectDialog("CambioCamera", [&](Form& f) {
                 f["Text1"](0).SetText(demo::Ggmmaaaa(arrivo + days{1}));
                 f["Text1"](1).SetText(prima);
                 f["Text1"](2).SetText(seconda);
                 rifiutata("Cambio Camera", [&] { f["T"](0).click(); });  // "&Registra"
                 if (f.IsLoaded()) f["T"](2).click();
             });
             s.Tasto(14).click();
         },
         [&](RIVizivNDT& s) { linea(s, prima); }},
        {"a held line dropped for another line",
         [&](RIVizivNDT& s) {
             ScegliPeriodo(s, prima, demo::Aaaammgg(arrivo));
             ui.expectMsgBox("Attenzione! La camera selezionata precedentemente non è stata riconfermata, Continuo?",
                             "Selezione camere", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
             rifiutata(titolo(s), [&] {
                 for (int i = 0; i < s.List1(2).ListCount(); ++i)
                     if (RigaCameraPreno::Parse(s.List1(2).List(i)).NumeroCamera == seconda) {
                         s.List1(2).select(i);
                         break;
                     }
             });
         },
         [&](RIVizivNDT& s) {
             linea(s, prima);
             linea(s, seconda);
         }},
        {"a held line's stay moved and confirmed",
         [&](RIVizivNDT& s) {
             ScegliPeriodo(s, prima, demo::Aaaammgg(arrivo));
             Invio(s.Text1(15), demo::Ggmmaaaa(arrivo + days{1}));
             rifiutata(titolo(s), [&] { s.Tasto(10).click(); });
         },
         [&](RIVizivNDT& s) { linea(s, prima); }},
        {"a line by type given a room",
         [&](RIVizivNDT& s) {
             ScegliPeriodo(s, "", demo::Aaaammgg(arrivo), "DBL");
             Invio(s.Text1(18), prima);
             rifiutata(titolo(s), [&] { s.Tasto(10).click(); });
         },
         [&](RIVizivNDT& s) { linea(s, ""); }},
        {"a line by type joined to the line of its key",
         [&](RIVizivNDT& s) {
             ScegliPeriodo(s, "", demo::Aaaammgg(arrivo + days{3}), "DBL");
             Invio(s.Text1(15), demo::Ggmmaaaa(arrivo));
             Invio(s.Text1(31), "3");
             rifiutata(titolo(s), [&] { s.Tasto(10).click(); });
         },
         [&](RIVizivNDT& s) {
             linea(s, "");
             linea(s, "", arrivo + days{3});
         }},
        {"the automatic room choice",
         [&](RIVizivNDT& s) {
             for (int i = 0; i < s.List1(2).ListCount(); ++i)
                 if (RigaCameraPreno::Parse(s.List1(2).List(i)).NumeroCamera.empty()) {
                     ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbYes,
                                     forms::vbQuestion | forms::vbDefaultButton2);
                     ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", forms::vbYes,
                                     forms::vbQuestion);
                     rifiutata(titolo(s), [&] { s.List1(2).select(i); });
                     break;
                 }
         },
         [&](RIVizivNDT& s) { linea(s, ""); }},
        // A card not yet saved is saved before its guest list opens: the
        // save's own refusal, and no window. The card left a row under the
        // number in every table of a booking's rows: the save moves or
        // clears each (a table it found without any it leaves alone).
        {"the guest list (\"&Altro...\")",
         [&](RIVizivNDT& s) {
             if (!presa) {
                 Invio(s.Text1(4), "2");
                 Invio(s.Text1(27), demo::Calendario);
                 Operatore();
                 // The plan laid under the number holds the arrival alone.
                 ui.expectMsgBox(forms::StartsWith("Il piano pasti non ha i nuovi giorni del soggiorno: "),
                                 "Piano Pasti", forms::vbOK, forms::vbExclamation);
                 ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK,
                                 forms::SenzaIcona);
                 ui.expectDialog("AltreInfoPreno", [](Form& f) { f.Unload(); });
             }
             rifiutata("Registra Prenotazione", [&] { s.Tasto(8).click(); });
         },
         [&](RIVizivNDT& s) { linea(s, prima); },
         false, nullptr, nullptr, nullptr, true},
        // Last: the seasonal sheet stays chosen for the passes after it.
        {"the seasonal arrangement sheet (F1 in \"Arrang.\")",
         [&](RIVizivNDT& s) {
             ui.expectDialog("ArranPreno2", [&](Form& f) {
                 if (text::Trim(f["Text1"](1).Text()).empty()) f["Text1"](1).SetText("BASSA");
                 rifiutata("Arrangiamento", [&] {
                     f["Text1"](2).focus();
                     f["Text1"](2).pressEnter();
                 });
                 if (f.IsLoaded()) f["Tasto"](2).click();
             });
             foglio(s);
         },
         {}, true},
    };
    // Per road, the tables of a booking's rows its write reached under the
    // number with the slot held.
    std::vector<std::pair<std::string, std::set<std::string>>> scritte;
    char sigla = 'A';
    for (const Strada& strada : strade) {
        SCOPED_TRACE(strada.nome);
        ++sigla;
        if (strada.stagionale) data.writeParametri({{12, "S"}});
        for (const bool passo : {false, true}) {
            SCOPED_TRACE(passo ? "with the slot taken" : "with the slot held");
            presa = passo;
            arrivo = Bassa(40, 10);
            prima = DoppiaLibera(arrivo, arrivo + days{3});
            seconda = DoppiaLibera(arrivo, arrivo + days{3}, {prima});
            ASSERT_FALSE(prima.empty());
            ASSERT_FALSE(seconda.empty());
            RIVizivNDT& s = CopiaAvviata();
            ui.verifyAllExpectationsMet();
            ASSERT_EQ(core::NumeroDiLavoro(), lavoro);
            // A name of its own: a pass that saves leaves its booking stored.
            Invio(s.Text1(0), std::string(presa ? "COPIA SENZA POSTO " : "COPIA COL POSTO ") + sigla);
            Invio(s.Text1(4), "4");
            if (strada.prepara) strada.prepara(s);
            // The rows under the number (this copy's, or the other run's
            // once it took the slot), on the keys of this card's lines: a
            // charge line and a guest of each line, a room change off each
            // room, its meal plan's day, and a quote's composition drawn up
            // under the number.
            for (int i = 0; i < s.List1(2).ListCount(); ++i) {
                const RigaCameraPreno r = RigaCameraPreno::Parse(s.List1(2).List(i));
                const std::string dal = core::DataArchivio(r.Arrivo);
                data.add("Arrangiamento.mdb", "Arrangiamento",
                         {{"NumeroHotel", demo::Hotel}, {"CodiceCliente", lavoro},
                          {"NumeroCamera", charges::CameraRighe(r.NumeroCamera, r.TipoCamera, r.Righe)},
                          {"Descrizione", "DELL'ALTRA"}, {"VoceAddebito", 1}, {"Quantità", 2.0}, {"DataInizio", dal},
                          {"DataFine", core::DataArchivio(r.Partenza)}});
                data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
                         {{"NumeroHotel", demo::Hotel}, {"NumeroPrenotazione", lavoro}, {"NumeroCliente", i + 1},
                          {"NomeCliente", "DELL'ALTRA"}, {"TipoCamera", r.TipoCamera}, {"NumeroCamera", r.NumeroCamera}});
                if (!r.NumeroCamera.empty())
                    data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                             {{"NumeroHotel", demo::Hotel}, {"NumeroPrenotazione", lavoro}, {"CodiceCliente", 0},
                              {"DataCambio", demo::Aaaammgg(arrivo + days{2})}, {"NumeroCameraP", r.NumeroCamera},
                              {"NumeroCameraD", "999"}, {"Registrazione", ""}});
            }
            data.add("PPasti.mdb", "PPasti",
                     {{"NumeroHotel", demo::Hotel}, {"Tipo", "P"}, {"NumeroPrenotazione", lavoro}, {"CodiceCliente", 0},
                      {"DataRif", demo::Aaaammgg(arrivo)}, {"Colazione", 2.0}});
            data.add("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
                     {{"NumeroHotel", demo::Hotel}, {"Preventivo", lavoro}, {"NumeroPrenotazione", 0},
                      {"CodiceCliente", 0}, {"CodiceVoce", 1}, {"Descrizione", "DELL'ALTRA"}, {"Quantita", 3.0},
                      {"Pacchetto", 1}});
            if (strada.ogniTabella)
                for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
                    if (LasciataDaUnaScheda(t) &&
                        data.count(t.file, t.tabella, std::string("NumeroHotel = ? and ") + t.campoNumero + " = ?",
                                   {demo::Hotel, lavoro}) == 0)
                        RigaSottoIlNumero(t, lavoro);
            if (presa) {
                // The run that took the slot meanwhile: this process's pid,
                // of a start long gone.
                process::Task altra = process::ThisProcess();
                ++altra.start;
                data.writeText(core::NomeFileCopia(1, 0), {std::to_string(altra.pid) + " " + std::to_string(altra.start)});
            }
            const auto propria = [&] {
                return strada.file ? Contenuto(strada.file, strada.tabella, strada.campo, lavoro) : std::string();
            };
            const std::string primaDi = Stato(lavoro), suaPrima = propria();
            const Vigilanza::Viste viste = vigilanza.Strada([&] { strada.scrivi(s); });
            ui.verifyAllExpectationsMet();
            if (presa) {
                EXPECT_EQ(Stato(lavoro), primaDi);
                EXPECT_EQ(propria(), suaPrima);
                EXPECT_EQ(viste.passate, std::set<std::string>{}) << "written past the slot's check";
                const Vigilanza::Viste uscita = vigilanza.Strada([&] {
                    ui.expectMsgBox(forms::StartsWith(persa), "Esci", forms::vbOK, forms::vbCritical);
                    s.Tasto(4).click();  // "&Esci"
                });
                EXPECT_EQ(uscita.passate, std::set<std::string>{}) << "written past the slot's check";
            } else {
                EXPECT_EQ(viste.rifiutate, std::set<std::string>{});
                scritte.emplace_back(strada.nome, viste.passate);
                s.Tasto(4).click();  // "&Esci"
            }
            ui.verifyAllExpectationsMet();
            EXPECT_TRUE(s.WasUnloaded());
            // What was left under the number goes before the next pass.
            data.writeText(core::NomeFileCopia(1, 0), {});
            for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
                if (db::FileExists(t.file))
                    db::OpenDatabase(t.file).Execute(std::string("DELETE FROM ") + t.tabella +
                                                         " WHERE NumeroHotel = ? AND " + t.campoNumero + " = ?",
                                                     {demo::Hotel, lavoro});
            db::OpenDatabase("ArrangiamentoPersonale.mdb")
                .Execute("DELETE FROM ArrangiamentoPersonale WHERE NumeroHotel = ? AND Preventivo = ?",
                         {demo::Hotel, lavoro});
        }
    }
    // Every table the slot's check guards, read as the check reads them, met
    // by a road here: a table declared with no road writing it under the
    // number would be guarded without a road to show it refused. The first
    // save (the guest list's road) moves the card's rows and clears what the
    // card left under the number in every table of a booking's rows, as
    // declared, where the card left any (it left one in each). The header is
    // none of a card's: a header under the number would make it a booking
    // stored, and the save finds none to clear.
    std::string dette;
    for (const auto& [nome, tabelle] : scritte) {
        dette += std::string("  ") + nome + ":";
        for (const std::string& t : tabelle) dette += " " + t;
        dette += "\n";
    }
    const auto scrittaDa = [&](const char* tabella) {
        for (const auto& [nome, tabelle] : scritte)
            for (const std::string& t : tabelle)
                if (text::EqualsNoCase(t, tabella)) return true;
        return false;
    };
    for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
        if (LasciataDaUnaScheda(t)) {
            EXPECT_TRUE(scrittaDa(t.tabella)) << t.tabella << ": no road writes it under the working number; the roads wrote\n"
                                              << dette;
        }
    for (const core::TabellaRigheRiga& t : core::TabelleRigheRiga)
        EXPECT_TRUE(scrittaDa(t.tabella)) << t.tabella << ": no road writes it under the working number; the roads wrote\n"
                                          << dette;
}

}  // namespace
}  // namespace demo_prova
