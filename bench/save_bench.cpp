// The booking save as the clerk waits on it: from the click on "&Registra"
// to the empty screen, on a hotel of 100 rooms with 7,000 bookings in the
// year. Run by hand: ./bench/bench_save
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/prenotazioni_bench.h"
#include "booking_records/lista_prenotazioni.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/avvio.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/registrazione.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

namespace {

constexpr int Camere = 100;
constexpr int Prenotazioni = 7000;

std::string Camera(int i) { return std::to_string(100 + i); }

// Day d (0..364) of 2027 as YYYYMMDD and as DD/MM/YYYY.
std::string Giorno(int d, bool video) {
    static const int mesi[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int m = 0;
    while (d >= mesi[m]) d -= mesi[m++];
    char buf[16];
    if (video) std::snprintf(buf, sizeof buf, "%02d/%02d/2027", d + 1, m + 1);
    else std::snprintf(buf, sizeof buf, "2027%02d%02d", m + 1, d + 1);
    return buf;
}

// Bookings of 2 nights, room by room through the year: 70 per room, leaving
// the last weeks of the year free for the benchmark's own saves.
void Popola(TestDataFolder& data) {
    data.writeText("opg1.txt", {"Mario"});
    data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", Camere}});
    data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", Prenotazioni}});
    for (int c = 0; c < Camere; ++c)
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 1}, {"NumeroCamera", Camera(c)}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
    {
        PrenotazioniBench p;
        for (int n = 1; n <= Prenotazioni; ++n) {
            const int c = (n - 1) % Camere, k = (n - 1) / Camere;
            p.Testata(n);
            p.Riga(n, Camera(c), Giorno(k * 4, false), Giorno(k * 4 + 2, false));
        }
        p.Conferma();
    }
    for (int n = 1; n <= Prenotazioni; ++n) occupancy::AggiornaDisponibilita("P", n, 1);
}

struct Banco {
    TestDataFolder data;
    forms::HeadlessDriver ui;
    booking_screen::RIVizivNDT* screen = nullptr;
    Banco() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        files::SetFixedNow(files::DateTime{2027, 1, 10, 9, 30, 0});
        Popola(data);
        screen = &ui.start<booking_screen::RIVizivNDT>();
    }
    void Riga(const std::string& camera, int d) {
        booking_screen::RigaCameraPreno r;
        r.Quantita = "1";
        r.TipoCamera = "DBL";
        r.NumeroCamera = camera;
        r.Arrivo = Giorno(d, true);
        r.Partenza = Giorno(d + 1, true);
        r.Persone = 2;
        r.Arrangiamento = "BB";
        r.Prezzo = "100";
        r.GiorniPacchetto = "0";
        r.Preferenze = "X";
        screen->List1(2).Clear();
        screen->List1(2).AddItem(r.Build());
    }
    void Registra() {
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        screen->Tasto(0).click();
    }
};

Banco& B() {
    static Banco b;
    return b;
}

void SalvaNuova(benchmark::State& state) {
    Banco& b = B();
    static int i = 0;  // across the runs the library makes: each save takes a free night
    for (auto _ : state) {
        state.PauseTiming();
        b.screen->Text1(0).type("Rossi");
        b.screen->Text1(4).type("2");
        b.Riga(Camera(i % Camere), 282 + (i / Camere) % 80);
        ++i;
        state.ResumeTiming();
        b.Registra();
    }
}
BENCHMARK(SalvaNuova)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void SalvaModifica(benchmark::State& state) {
    Banco& b = B();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int n = 1 + (i * 37) % (Prenotazioni - 100);
        const int k = (n - 1) / Camere;
        core::G().NumeroPrenotazione = n;
        b.screen->Text1(0).SetText("ROSSI");
        b.screen->Text1(4).SetText("2");
        b.Riga(Camera((n - 1) % Camere), k * 4 + (i % 2));  // one night moved and back
        ++i;
        state.ResumeTiming();
        b.Registra();
    }
}
BENCHMARK(SalvaModifica)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The all-or-nothing frame alone: the copy of a stored booking's rows and the
// record, then the record dropped.
void SoloCopia(benchmark::State& state) {
    B();
    core::BloccoPrenotazioni blocco;
    blocco.Prendi(1000);
    int i = 0;
    for (auto _ : state) {
        const int n = 1 + (i++ * 37) % (Prenotazioni - 100);
        core::ModificaPrenotazione m("Registra");
        m.Prenotazione(1, n);
        m.Inizia();
        m.Conferma();
    }
}
BENCHMARK(SoloCopia)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void Numero(benchmark::State& state) {
    B();
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::NuovoNumeroPrenotazione(2));
        benchmark::DoNotOptimize(core::PrenotazioneRegistrata(2, 5));
    }
}
BENCHMARK(Numero)->Unit(benchmark::kMicrosecond);

// The booking list for one search of hotel 1, as the screen fills it.
void Lista(benchmark::State& state, core::Globals::Ricerca c) {
    B();
    c.CercaTipo = "T";
    c.CercaHotel = "  1";
    size_t righe = 0;
    for (auto _ : state) righe = booking_records::RigheListaPrenotazioni(c, "Ok").size();
    state.counters["righe"] = static_cast<double>(righe);
}
// "&Trova" by the beginning of a name: 111 of 7,000 bookings.
void CercaNome(benchmark::State& state) {
    core::Globals::Ricerca c;
    c.CercaCliente = "CLIENTE 69";
    Lista(state, c);
}
BENCHMARK(CercaNome)->Unit(benchmark::kMillisecond);
// The list of one arrival day: 100 of 7,000 bookings.
void ListaArrivi(benchmark::State& state) {
    core::Globals::Ricerca c;
    c.CercaData = "20270105";
    Lista(state, c);
}
BENCHMARK(ListaArrivi)->Unit(benchmark::kMillisecond);

// The start's check of the season's bookings files, every page of both read.
void ControllaArchivi(benchmark::State& state) {
    B();
    for (auto _ : state) core::ControllaArchiviPrenotazioni();
}
BENCHMARK(ControllaArchivi)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
