// A listing as the clerk prints it: the bookings present in a month, with
// the customer's name looked up from the booking header, on a hotel of 100
// rooms with 2,000, 7,000 or 20,000 bookings in the year. Target: under
// 10 ms at every size. Run by hand: ./bench/bench_listato
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/prenotazioni_bench.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "printing/listato.h"
#include "testsupport/test_data_folder.h"

namespace {

constexpr int Camere = 100;

// Day d (0..364) of 2027 as YYYYMMDD.
std::string Giorno(int d) {
    static const int mesi[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int m = 0;
    while (d >= mesi[m]) d -= mesi[m++];
    // Room for any two numbers: the compiler cannot tell month and day stay two digits.
    char buf[24];
    std::snprintf(buf, sizeof buf, "2027%02d%02d", m + 1, d + 1);
    return buf;
}

// Stays of two nights, room by room through the year; one booking in ten
// has two rooms, so its number shows on two rows.
void Popola(int prenotazioni) {
    PrenotazioniBench p;
    const int perCamera = prenotazioni / Camere;
    for (int n = 1; n <= prenotazioni; ++n) {
        const int c = (n - 1) % Camere, k = (n - 1) / Camere;
        const int dal = k * 363 / perCamera;
        p.Testata(n);
        for (int q = 1; q <= (n % 10 == 0 ? 2 : 1); ++q)
            p.Riga(n, std::to_string(100 + (c + q - 1) % Camere), Giorno(dal), Giorno(dal + 2), q,
                   text::Currency::FromRaw(900000 + n));
    }
    p.Conferma();
}

void ListatoPresenzeDelMese(benchmark::State& state) {
    TestDataFolder data;
    core::ResetGlobals();
    core::G().NumeroHotel = 1;
    files::SetFixedNow(files::DateTime{2027, 1, 10, 9, 30, 0});
    data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", 1}, {"RagioneSociale", "Hotel Lido"}});
    Popola(static_cast<int>(state.range(0)));
    data.writeText("Presenze.stp", {"0,Presenze del mese,Camere_Prenotazione.mdb,Camere_Prenotazione,",
                                    "1,Preno,,,NumeroPrenotazione,7,N,S,",
                                    "2,Cliente,Scheda_Prenotazione.mdb,Scheda_Prenotazione,NomeCliente,20,N,S,"
                                    "NumeroPrenotazione,NumeroPrenotazione",
                                    "3,Camera,,,NumeroCamera,6,N,S,",
                                    "4,Arrivo,,,DataArrivo,10,N,S,",
                                    "5,Partenza,,,DataPartenza,10,N,S,",
                                    "6,Prezzo,,,Prezzo,12,S,S,"});
    db::CloseAll();  // as a fresh start would find the files
    const printing::CriteriStampa marzo{"DataArrivo <= ? and DataPartenza > ?", {"20270331", "20270301"}};
    size_t righe = 0;
    for (auto _ : state) {
        printing::Listato l = printing::PreparaListato("Presenze.stp", marzo, "DataArrivo", 1);
        righe = l.Righe.size();
        benchmark::DoNotOptimize(l);
    }
    state.counters["righe"] = static_cast<double>(righe);
    files::SetFixedNow(std::nullopt);
}
BENCHMARK(ListatoPresenzeDelMese)->Arg(2000)->Arg(7000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
