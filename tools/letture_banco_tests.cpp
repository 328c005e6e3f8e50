// What each front-desk wait reads, held to what it returns: the same waits,
// done as the clerk does them, on a folder of 2,000 bookings and on one of
// 20,000 of the same kind, and what they read compared. On the SQLite files
// the engine's steps of every statement (db::ConteggioLetture), on the
// server the rows it read for the folder's tables (db::pg::RigheLetteServer).
// A wait whose reads grow with the folder beyond the lines it shows reads
// the hotel's past or a whole table: it fails here, naming the statements
// that grew. Counts, never times.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "availability/Disponibilita.h"
#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/db/letture.h"
#include "platform/db/pg_sessione.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "printing/listato.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"
#include "tools/banco.h"
#include "tools/dati_prova.h"

namespace {

RIVIZIV_SERVER_TESTS("LettureBanco.*");

constexpr uint32_t Seme = 1;
// The bookings waiting ("W"): the list a cancellation leaves. As many in
// either folder, as a hotel's waiting list is as long whatever its past:
// were it a share of the folder, the lines shown would grow with the folder
// and hide a statement that walks every header.
constexpr int InAttesa = 8;
// The bookings a search by name finds (dati_prova::CognomeOmonimi): as many
// in either folder, for the same reason; enough that their rooms are read
// for many numbers at once, as a common surname's are.
constexpr int Omonimi = 100;

using booking_screen::RIVizivNDT;

// What one wait read, and the lines it gave back.
struct Misura {
    long long letture = 0, resi = 0;
    std::vector<db::LetturaIstruzione> istruzioni;  // the files only
};

// A folder of that many bookings, written straight into its tables, and the
// booking screen started on it on the day its bookings were taken.
struct Banco {
    TestDataFolder data;
    dati_prova::Riepilogo riepilogo;
    std::vector<dati_prova::Soggiorno> piano;
    std::unique_ptr<forms::HeadlessDriver> ui;
    RIVizivNDT* s = nullptr;
    std::vector<std::pair<int, int>> prese;  // rooms and first nights the saves took

    explicit Banco(int prenotazioni)
        : riepilogo(dati_prova::CreaDatiProvaDiretti(prenotazioni, Seme, prenotazioni / InAttesa, Omonimi)),
          piano(dati_prova::Pianifica(prenotazioni, Seme)) {
        files::SetFixedNow(files::DateTime{dati_prova::AnnoOggi, dati_prova::MeseOggi, dati_prova::GiornoOggi, 10, 0, 0});
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        ui = std::make_unique<forms::HeadlessDriver>();
        s = &ui->start<RIVizivNDT>();
    }
    ~Banco() {
        ui.reset();
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    int Centro() const { return riepilogo.giorni / 2; }
    // A room (of type `tipo`, any when empty) free for `notti` nights from
    // about the folder's middle day; taken when `prendi`.
    std::pair<int, int> Libera(int notti = 2, const std::string& tipo = "", bool prendi = true) {
        for (int giorno = Centro();; ++giorno)
            for (int stanza = 0; stanza < dati_prova::Camere; ++stanza) {
                if (!tipo.empty() && dati_prova::Stanze()[stanza].tipo != tipo) continue;
                const auto accavalla = [&](int arrivo, int n) { return arrivo < giorno + notti && arrivo + n > giorno; };
                bool libera = std::none_of(piano.begin(), piano.end(), [&](const dati_prova::Soggiorno& x) {
                    return x.stanza == stanza && accavalla(x.arrivo, x.notti);
                });
                libera = libera && std::none_of(prese.begin(), prese.end(), [&](const std::pair<int, int>& p) {
                    return p.first == stanza && accavalla(p.second, 2);
                });
                if (!libera) continue;
                if (prendi) prese.emplace_back(stanza, giorno);
                return {stanza, giorno};
            }
    }
};

// "&Trova" with the search window filled by `compila`, every kind of booking.
void Trova(forms::HeadlessDriver& ui, RIVizivNDT& s, const std::function<void(booking_records::CosaCercare&)>& compila) {
    ui.expectDialog("CosaCercare", [&](forms::Form& f) {
        auto& d = static_cast<booking_records::CosaCercare&>(f);
        compila(d);
        d.Combo1->select(8);  // "Tutte"
        d.Tasto(0).click();
    });
    s.Tasto(3).click();
}

// A wait: `prepara` leaves the screen as the clerk has it just before (not
// counted); `fai` is what the clerk waits for, and gives the lines it shows.
// `volta` numbers the runs: the first prepares what a workstation prepares
// once, the second is counted.
struct Attesa {
    const char* nome;
    std::function<void(Banco&, int volta)> prepara;
    std::function<long long(Banco&, int volta)> fai;
    // How much more the large folder may read for each line: half as much
    // again.
    double crescita = 1.5;
};

int32_t Numero(const Banco& b, int volta) { return b.riepilogo.prenotazioni / 2 + 1 + 3 * volta; }

const std::vector<Attesa>& Attese() {
    static const std::vector<Attesa> a{
        {"CaricaPrenotazione", [](Banco& b, int) { b.s->List1(0).Clear(); },
         [](Banco& b, int volta) {
             banco::Carica(*b.s, Numero(b, volta));
             EXPECT_EQ(core::G().NumeroPrenotazione, Numero(b, volta));
             return static_cast<long long>(b.s->List1(2).ListCount());
         }},
        {"TrovaNome", {},
         [](Banco& b, int) {
             Trova(*b.ui, *b.s, [](booking_records::CosaCercare& d) {
                 d.Text1(1).type(text::LCase(dati_prova::CognomeOmonimi));
             });
             // A line for each booking of that name (one room each), and
             // no other.
             auto& l = b.s->List1(0);
             const std::string cognome = text::UCase(dati_prova::CognomeOmonimi);
             std::vector<int32_t> numeri;
             for (int i = 0; i < l.ListCount(); ++i) {
                 const std::string riga = l.List(i);
                 EXPECT_EQ(riga.substr(0, cognome.size() + 1), cognome + " ") << riga;
                 numeri.push_back(static_cast<int32_t>(text::Val(riga.substr(21, 6))));
             }
             std::sort(numeri.begin(), numeri.end());
             EXPECT_EQ(numeri, b.riepilogo.omonimi);
             EXPECT_EQ(numeri.size(), static_cast<size_t>(Omonimi));
             return static_cast<long long>(l.ListCount());
         }},
        {"TrovaNumero", {},
         [](Banco& b, int volta) {
             Trova(*b.ui, *b.s, [&](booking_records::CosaCercare& d) { d.Text1(3).type(std::to_string(Numero(b, volta))); });
             EXPECT_EQ(b.s->List1(0).ListCount(), 1);
             return static_cast<long long>(b.s->List1(0).ListCount());
         }},
        {"Arrivi", {},
         [](Banco& b, int volta) {
             Trova(*b.ui, *b.s,
                   [&](booking_records::CosaCercare& d) { d.Text1(0).SetText(dati_prova::Giorno(b.Centro() + volta, true)); });
             EXPECT_GT(b.s->List1(0).ListCount(), 0);
             return static_cast<long long>(b.s->List1(0).ListCount());
         }},
        {"TabelloneMese", {},
         [](Banco& b, int volta) {
             const std::string giorno = dati_prova::Giorno(b.Centro() + 31 * volta);
             const banco::Tabellone t = banco::LeggiTabellone(1, std::stoi(giorno.substr(0, 4)), std::stoi(giorno.substr(4, 2)));
             EXPECT_EQ(t.camere.size(), static_cast<size_t>(dati_prova::Camere));
             return static_cast<long long>(t.camere.size());
         }},
        {"Grafico", {},
         [](Banco& b, int volta) {
             core::G().DataOggi = dati_prova::Giorno(b.Centro() + 31 * volta);
             auto& f = b.ui->start<availability::Disponibilita>();
             f.Tasto(6).click();
             const long long righe = f.Grid1->Rows();
             f.Unload();
             core::G().DataOggi.clear();
             return righe;
         }},
        {"PresenzeMese", {},
         [](Banco& b, int volta) {
             files::WriteLines("PresenzeMese.stp",
                               {"0,Presenze del mese,Camere_Prenotazione.mdb,Camere_Prenotazione,",
                                "1,Numero,,,NumeroPrenotazione,7,N,S,", "2,Camera,,,NumeroCamera,6,N,S,",
                                "3,Cliente,Scheda_Prenotazione.mdb,Scheda_Prenotazione,NomeCliente,25,N,S,"
                                "NumeroPrenotazione,NumeroPrenotazione",
                                "4,Arrivo,,,DataArrivo,10,N,S,", "5,Partenza,,,DataPartenza,10,N,S,"});
             const std::string mese = dati_prova::Giorno(b.Centro() + 31 * volta).substr(0, 6);
             const printing::CriteriStampa criteri{"DataArrivo <= ? and DataPartenza > ?", {mese + "31", mese + "01"}};
             const printing::Listato l = printing::PreparaListato("PresenzeMese.stp", criteri, "DataArrivo", text::Currency(1));
             EXPECT_GT(l.Righe.size(), 100u);
             return static_cast<long long>(l.Righe.size());
         }},
        {"AssegnaCamere", [](Banco& b, int) { b.s->List1(2).Clear(); },
         [](Banco& b, int) {
             const int arrivo = b.Libera(3, "DBL", false).second;
             EXPECT_EQ(banco::AssegnaCamera(*b.s, dati_prova::Giorno(arrivo, true), dati_prova::Giorno(arrivo + 3, true)), 0);
             const long long righe = b.s->List1(2).ListCount();
             b.s->List1(2).Clear();
             return righe;
         }},
        {"SalvaNuova",
         [](Banco& b, int) {
             const auto [stanza, giorno] = b.Libera();
             banco::CompilaNuova(*b.s, stanza, giorno);
         },
         [](Banco& b, int) {
             banco::Registra(*b.ui, *b.s);
             EXPECT_TRUE(text::Trim(b.s->Text1(0).Text()).empty()) << "the card empties after the save";
             return 1LL;
         }},
        {"SalvaModifica",
         [](Banco& b, int volta) {
             banco::Carica(*b.s, Numero(b, volta) + 1);
             b.s->Text1(3).SetText("0541 10000" + std::to_string(volta));
         },
         [](Banco& b, int volta) {
             banco::Registra(*b.ui, *b.s, Numero(b, volta) + 1);
             EXPECT_EQ(b.data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = ? and Telefono = ?",
                                    {Numero(b, volta) + 1, "0541 10000" + std::to_string(volta)}),
                       1);
             return 1LL;
         }},
        {"Cancella", [](Banco& b, int volta) { banco::Carica(*b.s, Numero(b, volta) + 2); },
         [](Banco& b, int volta) {
             banco::Cancella(*b.ui, *b.s);
             EXPECT_EQ(b.data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                    "NumeroPrenotazione = ? and TipoPrenotazione = 'A'", {Numero(b, volta) + 2}),
                       1);
             // The list left shows the waiting bookings.
             EXPECT_EQ(b.s->List1(0).ListCount(), InAttesa);
             return static_cast<long long>(b.s->List1(0).ListCount());
         }},
    };
    return a;
}

// The server's statistics of the folder's tables, as a server that has
// seen them written keeps them: without them its plans are guesses, and
// they change when the server takes them of its own accord, mid-count.
void Statistiche(const std::string& prefisso) {
    PGconn* c = PQconnectdb(TestServerBackend().c_str());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    std::string modello;
    for (char ch : prefisso) modello += ch == '_' ? std::string("\\_") : std::string(1, ch);
    modello += '%';
    const char* valori[] = {modello.c_str()};
    PGresult* r = PQexecParams(c,
                               "SELECT format('ANALYZE %I.%I', schemaname, relname) FROM pg_catalog.pg_stat_user_tables "
                               "WHERE schemaname LIKE $1",
                               1, nullptr, valori, nullptr, nullptr, 0);
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(c);
    for (int i = 0; i < PQntuples(r); ++i) PQclear(PQexec(c, PQgetvalue(r, i, 0)));
    PQclear(r);
    PQfinish(c);
}

// Every wait on a folder of that many bookings.
std::map<std::string, Misura> Misura_(int prenotazioni) {
    Banco b(prenotazioni);
    const std::string prefisso = b.data.serverPrefix();
    if (!prefisso.empty()) Statistiche(prefisso);
    std::map<std::string, Misura> out;
    for (const Attesa& a : Attese()) {
        SCOPED_TRACE(std::string(a.nome) + " on " + std::to_string(prenotazioni) + " bookings");
        for (int volta = 0; volta < 2; ++volta) {
            if (a.prepara) a.prepara(b, volta);
            Misura m;
            const long long prima = prefisso.empty() ? 0 : db::pg::RigheLetteServer(prefisso);
            {
                db::ConteggioLetture conta;
                m.resi = a.fai(b, volta);
                m.istruzioni = conta.Istruzioni();
                m.letture = conta.Passi();
            }
            if (!prefisso.empty()) m.letture = db::pg::RigheLetteServer(prefisso) - prima;
            b.ui->verifyAllExpectationsMet();
            if (volta == 1) out[a.nome] = std::move(m);
        }
    }
    return out;
}

// The statements whose steps grew most from the small folder to the large.
std::string Cresciute(const Misura& piccola, const Misura& grande) {
    std::vector<std::pair<long long, std::string>> v;
    for (const db::LetturaIstruzione& g : grande.istruzioni) {
        long long prima = 0;
        for (const db::LetturaIstruzione& p : piccola.istruzioni)
            if (p.sql == g.sql) prima = p.passi;
        v.emplace_back(g.passi - prima, std::to_string(prima) + " -> " + std::to_string(g.passi) + ": " + g.sql);
    }
    std::sort(v.rbegin(), v.rend());
    std::ostringstream out;
    for (size_t i = 0; i < v.size() && i < 4; ++i) out << "\n  " << v[i].second;
    return out.str();
}

}  // namespace

// A wait on the large folder may read, for each line it shows, half as much
// again as on the small one, and a few hundred more in all (a page of an
// index that splits otherwise, a list of another length): a statement that
// walks what grows with the bookings reads ten times as much, and fails.
TEST(LettureBanco, EachFrontDeskWaitReadsWhatItShowsWhateverTheFolderHolds) {
    const std::map<std::string, Misura> piccola = Misura_(2000);
    const std::map<std::string, Misura> grande = Misura_(20000);
    for (const Attesa& a : Attese()) {
        SCOPED_TRACE(a.nome);
        const auto p = piccola.find(a.nome), g = grande.find(a.nome);
        ASSERT_TRUE(p != piccola.end() && g != grande.end());
        const Misura &m2 = p->second, &m20 = g->second;
        EXPECT_GT(m2.letture, 0) << "a wait that reads nothing counts nothing";
        const double perRiga2 = static_cast<double>(m2.letture) / static_cast<double>(m2.resi + 1);
        const double limite = a.crescita * perRiga2 * static_cast<double>(std::max(m20.resi + 1, m2.resi + 1)) + 300;
        EXPECT_LE(static_cast<double>(m20.letture), limite)
            << m2.letture << " read for " << m2.resi << " lines at 2,000 bookings, " << m20.letture << " for "
            << m20.resi << " at 20,000" << Cresciute(m2, m20);
        std::printf("%-20s %10lld / %5lld  %10lld / %5lld\n", a.nome, m2.letture, m2.resi, m20.letture, m20.resi);
    }
}
