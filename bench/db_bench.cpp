// Data-layer figures on a realistic data folder: a booking table of 100,000
// rows. Targets: FindFirst on an indexed criterion under 50 us, re-opening a
// cached database under 20 us, reading 10,000 rows through a recordset under
// 20 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <random>

#include "platform/db/db.h"

namespace {

const db::TableDecl kPreno{db::Table{"BenchPreno.mdb", "Preno",
                                     {{"NumeroHotel", db::Integer},
                                      {"NumeroPrenotazione", db::Long},
                                      {"NomeCliente", db::Text(50)},
                                      {"DataArrivo", db::Text(8)},
                                      {"TipoCamera", db::Text(6)},
                                      {"Importo", db::Currency}},
                                     db::PrimaryKey{"NumeroHotel", "NumeroPrenotazione"},
                                     {db::Index{"Preno", {"NumeroPrenotazione"}}, db::Index{"Nome", {"NomeCliente"}}}}};
const db::TableDecl kContatori{db::Table{"BenchPreno.mdb", "Contatori",
                                         {{"NumeroHotel", db::Integer}, {"Valore", db::Long}},
                                         db::PrimaryKey{"NumeroHotel"},
                                         {}}};

constexpr int kRows = 100000;

// A data folder made once for the whole run, removed at exit.
struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "riviziv-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
        std::filesystem::current_path(path);
        db::Database d = db::OpenDatabase("BenchPreno.mdb");
        db::Transaction t(d);
        db::Recordset rs = d.OpenRecordset("Preno");
        for (int i = 1; i <= kRows; ++i) {
            rs.AddNew();
            rs["NumeroHotel"] = 1 + i % 3;
            rs["NumeroPrenotazione"] = i;
            rs["NomeCliente"] = "CLIENTE " + std::to_string(i * 7919 % kRows);
            rs["DataArrivo"] = "2024" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "15";
            rs["TipoCamera"] = "DBL";
            rs["Importo"] = text::Currency::FromRaw(i * 125);
            rs.Update();
        }
        rs = d.OpenRecordset("Contatori");
        rs.AddNew();
        rs["NumeroHotel"] = 1;
        rs["Valore"] = 0;
        rs.Update();
        t.Commit();
        db::CloseAll();  // a closing connection brings the statistics of the tables it used up to date
    }
    ~Folder() {
        db::CloseAll();
        std::filesystem::remove_all(path);
    }
};

Folder& Data() {
    static Folder folder;
    return folder;
}

void BM_ReopenCachedDatabase(benchmark::State& state) {
    Data();
    for (auto _ : state) benchmark::DoNotOptimize(db::OpenDatabase("BenchPreno.mdb"));
}
BENCHMARK(BM_ReopenCachedDatabase);

// The booking table open whole, a row drawn from a seed found on its key.
struct RandomRow {
    db::Recordset rs = db::OpenDatabase("BenchPreno.mdb").OpenRecordset("Preno");
    std::mt19937 rnd;
    explicit RandomRow(unsigned seed) : rnd(seed) {}
    bool Find() {
        const int n = 1 + static_cast<int>(rnd() % kRows);
        return rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ?", {1 + n % 3, n});
    }
};

void BM_FindFirstIndexed(benchmark::State& state) {
    Data();
    RandomRow row(1);
    for (auto _ : state)
        if (!row.Find()) state.SkipWithError("not found");
}
BENCHMARK(BM_FindFirstIndexed)->Unit(benchmark::kMicrosecond);

// The usual shape of a look-up: open the file, a SELECT on the booking, find its row.
void BM_OpenSelectAndFind(benchmark::State& state) {
    Data();
    std::mt19937 rnd(2);
    for (auto _ : state) {
        const int n = 1 + static_cast<int>(rnd() % kRows);
        db::Recordset rs = db::OpenDatabase("BenchPreno.mdb")
                               .OpenRecordset("SELECT * FROM Preno WHERE NumeroPrenotazione = ?", {n});
        if (!rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ?", {1 + n % 3, n})) state.SkipWithError("not found");
        benchmark::DoNotOptimize(rs["NomeCliente"].AsString());
    }
}
BENCHMARK(BM_OpenSelectAndFind)->Unit(benchmark::kMicrosecond);

// A name-range search on an ordered SELECT, as the archives' look-ups run it.
void BM_NameRangeFirstHit(benchmark::State& state) {
    Data();
    std::mt19937 rnd(3);
    for (auto _ : state) {
        const std::string t = "CLIENTE " + std::to_string(rnd() % 1000);
        db::Recordset rs = db::OpenDatabase("BenchPreno.mdb")
                               .OpenRecordset("SELECT * FROM Preno WHERE NomeCliente >= ? and NomeCliente <= ? ORDER BY NomeCliente",
                                              {t, t + '\xff'});
        rs.FindFirst("NumeroHotel = 1");
        benchmark::DoNotOptimize(rs.NoMatch());
    }
}
BENCHMARK(BM_NameRangeFirstHit)->Unit(benchmark::kMicrosecond);

void BM_Read10000Rows(benchmark::State& state) {
    Data();
    for (auto _ : state) {
        db::Recordset rs = db::OpenDatabase("BenchPreno.mdb")
                               .OpenRecordset("SELECT * FROM Preno WHERE NumeroPrenotazione > ? AND NumeroPrenotazione <= ?",
                                              {50000, 60000});
        long n = 0;
        text::Currency total;
        for (; !rs.Eof(); rs.MoveNext(), ++n) {
            benchmark::DoNotOptimize(rs["NomeCliente"].AsString());
            total += rs["Importo"].AsCurrency();
        }
        if (n != 10000) state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_Read10000Rows)->Unit(benchmark::kMillisecond);

void BM_Read10000RowsInNameOrder(benchmark::State& state) {
    Data();
    for (auto _ : state) {
        db::Recordset rs = db::OpenDatabase("BenchPreno.mdb")
                               .OpenRecordset("SELECT * FROM Preno WHERE NomeCliente >= ? ORDER BY NomeCliente", {"CLIENTE 9"});
        long n = 0;
        for (; !rs.Eof() && n < 10000; rs.MoveNext(), ++n) benchmark::DoNotOptimize(rs["NomeCliente"].AsString());
    }
}
BENCHMARK(BM_Read10000RowsInNameOrder)->Unit(benchmark::kMillisecond);

void BM_DrawCounter(benchmark::State& state) {
    Data();
    db::Database d = db::OpenDatabase("BenchPreno.mdb");
    for (auto _ : state) benchmark::DoNotOptimize(db::DrawCounter(d, "Contatori", "Valore", "NumeroHotel = ?", {1}));
}
BENCHMARK(BM_DrawCounter)->Unit(benchmark::kMicrosecond);

void BM_EditAndUpdate(benchmark::State& state) {
    Data();
    RandomRow row(4);
    for (auto _ : state) {
        row.Find();
        row.rs.Edit();
        row.rs["TipoCamera"] = "SGL";
        row.rs.Update();
    }
}
BENCHMARK(BM_EditAndUpdate)->Unit(benchmark::kMicrosecond);

// A read-only snapshot (an aggregate) on a connection that has already
// prepared a few hundred other statements, as a program's does after a while.
static void BM_SnapshotOnABusyConnection(benchmark::State& state) {
    Data();
    db::Database d = db::OpenDatabase("BenchPreno.mdb");
    for (int i = 0; i < 300; ++i)
        d.OpenRecordset("SELECT * FROM Preno WHERE NumeroPrenotazione = ? AND NumeroHotel > " + std::to_string(i), {1});
    long long n = 0;
    for (auto _ : state) {
        db::Recordset rs = d.OpenRecordset("SELECT Max(NumeroPrenotazione) AS M FROM Preno WHERE NumeroHotel = ?", {2});
        n += rs["M"].AsLong();
        // fifty of the other statements are used again between two snapshots
        for (int i = 0; i < 50; ++i)
            d.OpenRecordset("SELECT * FROM Preno WHERE NumeroPrenotazione = ? AND NumeroHotel > " + std::to_string(i),
                            {n % kRows + 1})
                .Eof();
    }
}
BENCHMARK(BM_SnapshotOnABusyConnection)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
