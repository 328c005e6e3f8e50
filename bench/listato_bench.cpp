// A listing as the clerk prints it: the bookings present in a month, with
// the customer's name looked up from the booking header, on a hotel of 100
// rooms with 2,000, 7,000 or 20,000 bookings in the year. Target: under
// 10 ms at every size. Run by hand: ./bench/bench_listato
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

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
    char buf[16];
    std::snprintf(buf, sizeof buf, "2027%02d%02d", m + 1, d + 1);
    return buf;
}

// Stays of two nights, room by room through the year; one booking in ten
// has two rooms, so its number shows on two rows.
void Popola(int prenotazioni) {
    db::Database schede = db::OpenDatabase("Scheda_Prenotazione.mdb");
    db::Database camere = db::OpenDatabase("Camere_Prenotazione.mdb");
    db::Transaction t1(schede), t2(camere);
    db::Recordset s = schede.OpenRecordset("Scheda_Prenotazione");
    db::Recordset r = camere.OpenRecordset("Camere_Prenotazione");
    const int perCamera = prenotazioni / Camere;
    for (int n = 1; n <= prenotazioni; ++n) {
        const int c = (n - 1) % Camere, k = (n - 1) / Camere;
        const int dal = k * 363 / perCamera;
        s.AddNew();
        s["NumeroHotel"] = 1;
        s["NumeroPrenotazione"] = n;
        s["NomeCliente"] = "CLIENTE " + std::to_string(n);
        s["TipoPrenotazione"] = "C";
        s.Update();
        for (int q = 1; q <= (n % 10 == 0 ? 2 : 1); ++q) {
            r.AddNew();
            r["NumeroHotel"] = 1;
            r["NumeroPrenotazione"] = n;
            r["NumeroCamera"] = std::to_string(100 + (c + q - 1) % Camere);
            r["TipoCamera"] = "DBL";
            r["QuantitàCamere"] = q;
            r["DataArrivo"] = Giorno(dal);
            r["DataPartenza"] = Giorno(dal + 2);
            r["TipoPrenotazione"] = "C";
            r["NumeroPersone"] = 2;
            r["Prezzo"] = text::Currency::FromRaw(900000 + n);
            r.Update();
        }
    }
    t1.Commit();
    t2.Commit();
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
