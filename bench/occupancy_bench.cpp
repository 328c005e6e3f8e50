// Occupancy figures on a data folder of 300 rooms and two years of bookings
// (every booking posted on the board and in the counters). Targets: posting
// or taking out a booking of 3 rooms for 14 nights under 5 ms; one free-room
// check under 200 us; the free-room list (300 rooms, 7 nights) under 30 ms;
// the recount of a month, and its check, well under 2 s each.
// Then, on a hotel of 100 rooms with 2,000, 7,000 and 20,000 bookings: the
// month of the planning board for every room (goal under 0.7 ms) and the
// automatic choice of a room of a type (goal under 1 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/prenotazioni_bench.h"
#include "core/globals.h"
#include "occupancy/camere_preno.h"
#include "occupancy/occupancy.h"
#include "occupancy/riconta.h"
#include "platform/files/files.h"
#include "testsupport/test_data_folder.h"

namespace {

const char* const Tipi[] = {"SGL", "DBL", "TRP", "SUI", "QUA"};

std::string Aaaammgg(int anno, int mese, int giorno) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d%02d%02d", anno, mese, giorno);
    return b;
}

// The day after, "YYYYMMDD".
std::string Dopo(const std::string& d, int giorni) {
    occupancy::Giorno g = occupancy::DaTestoArchivio(d);
    for (int i = 0; i < giorni; ++i) {
        if (++g.giorno > occupancy::GiorniDelMese(g.anno, g.mese)) {
            g.giorno = 1;
            if (++g.mese > 12) {
                g.mese = 1;
                ++g.anno;
            }
        }
    }
    return Aaaammgg(g.anno, g.mese, g.giorno);
}

std::vector<std::string> Camere() {
    std::vector<std::string> c;
    for (int piano = 1; piano <= 6; ++piano)
        for (int k = 1; k <= 50; ++k) c.push_back(std::to_string(piano * 100 + k));
    return c;
}

class Albergo {
public:
    Albergo() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        const std::vector<std::string> camere = Camere();
        for (size_t t = 0; t < 5; ++t)
            data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", Tipi[t]}, {"Quantita", 60}});
        for (size_t i = 0; i < camere.size(); ++i)
            data.add("NumeriCamere.mdb", "NumeriCamere",
                     {{"NumeroHotel", 1}, {"NumeroCamera", camere[i]}, {"TipoCamera", Tipi[i % 5]}, {"PostiLetto", 2}});

        // Stays of 1 to 7 nights one after the other, with gaps of 0 to 2 days.
        uint32_t caso = 12345;
        const auto prossimo = [&](uint32_t n) {
            caso = caso * 1103515245u + 12345u;
            return (caso >> 16) % n;
        };
        db::Database schede = db::OpenDatabase("Scheda_Prenotazione.mdb");
        db::Database righe = db::OpenDatabase("Camere_Prenotazione.mdb");
        db::Transaction t1(schede), t2(righe);
        db::Recordset rsS = schede.OpenRecordset("Scheda_Prenotazione");
        db::Recordset rsR = righe.OpenRecordset("Camere_Prenotazione");
        for (size_t i = 0; i < camere.size(); ++i) {
            for (std::string arrivo = Dopo("20240101", int(prossimo(5))); arrivo < "20251231";) {
                const std::string partenza = Dopo(arrivo, 1 + int(prossimo(7)));
                const char* stato = prossimo(4) == 0 ? "O" : "C";
                rsS.AddNew();
                rsS["NumeroHotel"] = 1;
                rsS["NumeroPrenotazione"] = ++ultima;
                rsS["TipoPrenotazione"] = stato;
                rsS["NomeCliente"] = "CLIENTE " + std::to_string(ultima);
                rsS["CodiceDitta"] = 0;
                rsS["CodiceAgenzia"] = 0;
                rsS["CodiceAllotment"] = 0;
                rsS.Update();
                rsR.AddNew();
                rsR["NumeroHotel"] = 1;
                rsR["NumeroPrenotazione"] = ultima;
                rsR["NumeroCamera"] = camere[i];
                rsR["TipoCamera"] = Tipi[i % 5];
                rsR["QuantitàCamere"] = 1;
                rsR["DataArrivo"] = arrivo;
                rsR["DataPartenza"] = partenza;
                rsR["TipoPrenotazione"] = stato;
                rsR["NumeroPersone"] = 2;
                rsR.Update();
                arrivo = Dopo(partenza, int(prossimo(3)));
            }
        }
        t2.Commit();
        t1.Commit();
        for (int32_t n = 1; n <= ultima; ++n) occupancy::AggiornaDisponibilita("P", n, 1);
        for (size_t i = 0; i < 150; ++i)
            data.add("Scheda_Cliente.mdb", "Scheda_Cliente",
                     {{"NumeroHotel", 1}, {"NumeroProgressivo", int(i + 1)}, {"NumeroPrenotazione", int(i + 1)},
                      {"NumeroCamera", camere[i * 2]}, {"DataArrivo", "20240601"}, {"DataPartenza", "20240610"},
                      {"Partito", i % 3 ? " " : "S"}});
        for (size_t i = 0; i < 20; ++i)
            data.add("Generico.mdb", "Camere_Inagibili",
                     {{"NumeroHotel", 1}, {"NumeroCamera", camere[i * 15]}, {"DataInizio", "20240801"},
                      {"DataFine", "20240805"}});

        // The booking measured: 3 rooms for 14 nights across a month end.
        prova = ++ultima;
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", prova}, {"TipoPrenotazione", "C"}, {"NomeCliente", "PROVA"},
                  {"CodiceDitta", 0}, {"CodiceAgenzia", 0}, {"CodiceAllotment", 0}});
        for (const char* camera : {"101", "102", "103"})
            data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", prova}, {"NumeroCamera", camera}, {"TipoCamera", "DBL"},
                      {"QuantitàCamere", 1}, {"DataArrivo", "20240725"}, {"DataPartenza", "20240808"},
                      {"TipoPrenotazione", "C"}, {"NumeroPersone", 2}});
    }

    TestDataFolder data;
    int32_t ultima = 0, prova = 0;
};

// One data folder at a time (each one is the current folder while it lives):
// asking for another fixture drops the one in use first.
struct Cartella {
    virtual ~Cartella() = default;
};
std::unique_ptr<Cartella> inUso;
std::string nomeInUso;

template <class T, class... A>
T& Usa(const std::string& nome, A... argomenti) {
    if (nomeInUso != nome) {
        inUso.reset();
        nomeInUso.clear();
        inUso = std::make_unique<T>(argomenti...);
        nomeInUso = nome;
    }
    return static_cast<T&>(*inUso);
}

struct AlbergoGrande : Cartella, Albergo {};

Albergo& A() { return Usa<AlbergoGrande>("grande"); }

void PostaPrenotazione(benchmark::State& state) {
    const int32_t n = A().prova;
    for (auto _ : state) {
        occupancy::AggiornaDisponibilita("P", n, 1);
        state.PauseTiming();
        occupancy::AggiornaDisponibilita("P", n, 0);
        state.ResumeTiming();
    }
}
BENCHMARK(PostaPrenotazione)->Unit(benchmark::kMillisecond);

void TogliPrenotazione(benchmark::State& state) {
    const int32_t n = A().prova;
    for (auto _ : state) {
        state.PauseTiming();
        occupancy::AggiornaDisponibilita("P", n, 1);
        state.ResumeTiming();
        occupancy::AggiornaDisponibilita("P", n, 0);
    }
}
BENCHMARK(TogliPrenotazione)->Unit(benchmark::kMillisecond);

void CtrlCameraOccupata(benchmark::State& state) {
    A();
    const std::vector<std::string> camere = Camere();
    size_t i = 0;
    for (auto _ : state) {
        const std::string arrivo = occupancy::DataVideo(Dopo("20240301", int(i % 500)));
        const std::string partenza = occupancy::DataVideo(Dopo("20240301", int(i % 500) + 7));
        benchmark::DoNotOptimize(occupancy::CtrlCameraOccupata(camere[i % camere.size()], arrivo, partenza, "P", 0));
        ++i;
    }
}
BENCHMARK(CtrlCameraOccupata)->Unit(benchmark::kMicrosecond);

// The free-room list: every room of the register, in its order, for 7 nights.
void ListaCamereLibere(benchmark::State& state) {
    A();
    int giro = 0;
    for (auto _ : state) {
        const std::string arrivo = occupancy::DataVideo(Dopo("20240601", giro * 11 % 500));
        const std::string partenza = occupancy::DataVideo(Dopo("20240601", giro * 11 % 500 + 7));
        ++giro;
        int libere = 0;
        db::Recordset rs = db::OpenDatabase("NumeriCamere.mdb").OpenRecordset("Select * From NumeriCamere Order by NumeroCamera;");
        for (; !rs.Eof(); rs.MoveNext())
            libere += occupancy::CtrlCameraOccupata(rs["NumeroCamera"].AsString(), arrivo, partenza, "P", 0);
        benchmark::DoNotOptimize(libere);
    }
}
BENCHMARK(ListaCamereLibere)->Unit(benchmark::kMillisecond);

// The recount of one month of the board and counters from the bookings, and
// the check that finds what it would change (goal for each: well under 2 s;
// a fraction of it on an idle machine).
void RicontaMese(benchmark::State& state) {
    A();
    for (auto _ : state) occupancy::RicontaOccupazione(1, "20240501", "20240531");
}
BENCHMARK(RicontaMese)->Unit(benchmark::kMillisecond);

void ControllaMese(benchmark::State& state) {
    A();
    occupancy::RicontaOccupazione(1, "20240501", "20240531");
    for (auto _ : state) benchmark::DoNotOptimize(occupancy::DifferenzeOccupazione(1, "20240501", "20240531"));
}
BENCHMARK(ControllaMese)->Unit(benchmark::kMillisecond);

// ---- 100 rooms, a given number of bookings ------------------------------------

// Day d of 2027 and after, "YYYYMMDD".
std::string Giorno2027(int d) { return Dopo("20270101", d); }

// As the save benchmark fills the year: bookings of 2 nights every 4 days,
// room by room, every booking posted. Past the last of them, the first 30
// rooms in text order are taken for a week, 3 rooms are out of order and 3
// guests are in house, so that the room choice walks past 36 rooms.
class Albergo100 : public Cartella {
public:
    explicit Albergo100(int prenotazioni) {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Quantita", 100}});
        for (int c = 0; c < 100; ++c)
            data.add("NumeriCamere.mdb", "NumeriCamere",
                     {{"NumeroHotel", 1}, {"NumeroCamera", Camera(c)}, {"TipoCamera", "DBL"}, {"PostiLetto", 2},
                      {"Agibile", "S"}});
        const int giri = (prenotazioni + 99) / 100;
        libero = giri * 4 + 7;
        {
            PrenotazioniBench p;
            const auto aggiungi = [&](int32_t n, int camera, int dal, int notti) {
                p.Testata(n);
                p.Riga(n, Camera(camera), Giorno2027(dal), Giorno2027(dal + notti));
            };
            for (int n = 1; n <= prenotazioni; ++n) aggiungi(n, (n - 1) % 100, (n - 1) / 100 * 4, 2);
            ultima = prenotazioni;
            for (int c = 0; c < 30; ++c) aggiungi(++ultima, c, libero - 2, 7);
            p.Conferma();
        }
        for (int32_t n = 1; n <= ultima; ++n) occupancy::AggiornaDisponibilita("P", n, 1);
        for (int c = 30; c < 33; ++c)
            data.add("Generico.mdb", "Camere_Inagibili",
                     {{"NumeroHotel", 1}, {"NumeroCamera", Camera(c)}, {"DataInizio", Giorno2027(libero - 3)},
                      {"DataFine", Giorno2027(libero + 1)}});
        for (int c = 33; c < 36; ++c)
            data.add("Scheda_Cliente.mdb", "Scheda_Cliente",
                     {{"NumeroHotel", 1}, {"NumeroProgressivo", c}, {"NumeroPrenotazione", 90000 + c},
                      {"NumeroCamera", Camera(c)}, {"DataArrivo", Giorno2027(libero - 1)},
                      {"DataPartenza", Giorno2027(libero + 3)}, {"Partito", " "}});
        {
            db::Recordset rs = db::OpenDatabase("NumeriCamere.mdb")
                                   .OpenRecordset("SELECT NumeroCamera FROM NumeriCamere ORDER BY NumeroCamera");
            for (; !rs.Eof(); rs.MoveNext()) camere.push_back(rs["NumeroCamera"].AsString());
        }
        // As a program started on this folder finds it: files opened anew,
        // with the statistics SQLite plans its queries by.
        db::CloseAll();
    }
    static std::string Camera(int i) { return std::to_string(100 + i); }

    TestDataFolder data;
    int32_t ultima = 0;
    int libero = 0;  // the day the room choice is asked for
    std::vector<std::string> camere;
};

Albergo100& B(int prenotazioni) {
    return Usa<Albergo100>("100/" + std::to_string(prenotazioni), prenotazioni);
}

// One cell of the board as the screen shows it.
struct Cella {
    std::string uso, codice, cliente, rosso, verde, blu;
};
using Griglia = std::vector<std::vector<Cella>>;

Cella DaTesti(const occupancy::TestiMonitor& t, int d) {
    return {occupancy::LeggiGiorno(t.Uso, 1, d),     occupancy::LeggiGiorno(t.Codice, 5, d),
            occupancy::LeggiGiorno(t.Cliente, 3, d), occupancy::LeggiGiorno(t.Red, 3, d),
            occupancy::LeggiGiorno(t.Green, 3, d),   occupancy::LeggiGiorno(t.Blue, 3, d)};
}

// February 2027 (filled by every size): one month record per room.
void TabellonePerCamera(benchmark::State& state, int prenotazioni) {
    Albergo100& a = B(prenotazioni);
    db::Database d = db::OpenDatabase("Disponibilita.mdb");
    Griglia g(a.camere.size(), std::vector<Cella>(31));
    for (auto _ : state) {
        for (size_t c = 0; c < a.camere.size(); ++c) {
            std::optional<occupancy::MeseMonitor> m = occupancy::ApriMeseMonitor(d, 1, 2027, 2, a.camere[c], false);
            const occupancy::TestiMonitor vuoto;
            for (int giorno = 1; giorno <= 31; ++giorno) g[c][giorno - 1] = DaTesti(m ? *m : vuoto, giorno);
        }
        benchmark::DoNotOptimize(g);
    }
}

// The same month read for all rooms at once.
void TabelloneUnaQuery(benchmark::State& state, int prenotazioni) {
    Albergo100& a = B(prenotazioni);
    db::Database d = db::OpenDatabase("Disponibilita.mdb");
    Griglia g(a.camere.size(), std::vector<Cella>(31));
    for (auto _ : state) {
        const occupancy::MeseTabellone mese = occupancy::LeggiMeseMonitor(d, 1, 2027, 2);
        for (size_t c = 0; c < a.camere.size(); ++c) {
            const occupancy::TestiMonitor& t = mese.Camera(a.camere[c]);
            for (int giorno = 1; giorno <= 31; ++giorno) {
                const occupancy::CellaMonitor v = occupancy::LeggiCella(t, giorno);
                Cella& cella = g[c][giorno - 1];
                cella.uso = v.Uso;
                cella.codice = v.Codice;
                cella.cliente = v.Cliente;
                cella.rosso = v.Red;
                cella.verde = v.Green;
                cella.blu = v.Blue;
            }
        }
        benchmark::DoNotOptimize(g);
    }
}

// The automatic choice of one free room for the week past the bookings.
void SceltaCamera(benchmark::State& state, int prenotazioni) {
    Albergo100& a = B(prenotazioni);
    occupancy::RichiestaAssegnazione q{1, "DBL", occupancy::DataVideo(Giorno2027(a.libero)),
                                       occupancy::DataVideo(Giorno2027(a.libero + 3)), 2, 0, false, ""};
    std::string scelta;
    for (auto _ : state) {
        const int restanti = occupancy::AssegnaCamere(
            q, [](const std::string&) { return false; },
            [&](const std::string& camera, int) {
                scelta = camera;
                return true;
            });
        benchmark::DoNotOptimize(restanti);
    }
    state.SetLabel(scelta);
}

// The same choice for two nights in the middle of the bookings, when every
// room is free: the old walk stopped at the first room.
void SceltaCameraNelPassato(benchmark::State& state, int prenotazioni) {
    Albergo100& a = B(prenotazioni);
    const int giorno = (a.libero - 7) / 8 * 4 + 2;
    occupancy::RichiestaAssegnazione q{1, "DBL", occupancy::DataVideo(Giorno2027(giorno)),
                                       occupancy::DataVideo(Giorno2027(giorno + 2)), 2, 0, false, ""};
    std::string scelta;
    for (auto _ : state) {
        benchmark::DoNotOptimize(occupancy::AssegnaCamere(
            q, [](const std::string&) { return false; },
            [&](const std::string& camera, int) {
                scelta = camera;
                return true;
            }));
    }
    state.SetLabel(scelta);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Size by size, so that each folder is built once.
    for (int n : {2000, 7000, 20000}) {
        const std::string dopo = "/" + std::to_string(n);
        benchmark::RegisterBenchmark(("TabellonePerCamera" + dopo).c_str(), TabellonePerCamera, n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("TabelloneUnaQuery" + dopo).c_str(), TabelloneUnaQuery, n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("SceltaCamera" + dopo).c_str(), SceltaCamera, n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("SceltaCameraNelPassato" + dopo).c_str(), SceltaCameraNelPassato, n)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    inUso.reset();
    benchmark::Shutdown();
    return 0;
}
