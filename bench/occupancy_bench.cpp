// Occupancy figures on a data folder of 300 rooms and two years of bookings
// (every booking posted on the board and in the counters). Targets: posting
// or taking out a booking of 3 rooms for 14 nights under 5 ms; one free-room
// check under 200 us; the free-room list (300 rooms, 7 nights) under 30 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "occupancy/occupancy.h"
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

Albergo& A() {
    static std::unique_ptr<Albergo> a = std::make_unique<Albergo>();
    return *a;
}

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

}  // namespace

BENCHMARK_MAIN();
