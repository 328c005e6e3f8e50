// The statements remembered from one run and compiled again in the next.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/db/db.h"
#include "testsupport/test_data_folder.h"

namespace {

const db::TableDecl kOspiti{db::Table{
    "ProvaMemoria.mdb", "ProvaMemoria",
    {{"NumeroHotel", db::Integer}, {"Codice", db::Long}, {"Nome", db::Text(30)}},
    db::PrimaryKey{"NumeroHotel", "Codice"},
    {db::Index{"Nome", {"NumeroHotel", "Nome"}}}}};

std::string Leggi(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a front-desk operation does: a table, a SELECT with a parameter, a
// search on it, a new row.
void Lavoro() {
    db::Database d = db::OpenDatabase("ProvaMemoria.mdb");
    db::Recordset t = d.OpenRecordset("ProvaMemoria");
    t.AddNew();
    t.Field("NumeroHotel") = 1;
    t.Field("Codice") = static_cast<long long>(t.RecordCount() + 1);
    t.Field("Nome") = "Rossi";
    t.Update();
    db::Recordset rs = d.OpenRecordset("SELECT * FROM ProvaMemoria WHERE NumeroHotel = ? ORDER BY Nome", {1});
    EXPECT_TRUE(rs.FindFirst("Nome = ?", {"Rossi"}));
    rs.MoveFirst();
    while (!rs.Eof()) rs.MoveNext();
}

struct Memoria : ::testing::Test {
    TestDataFolder folder;
    std::filesystem::path lista = folder.path().parent_path() / ("memoria-" + folder.path().filename().string() + ".txt");
    ~Memoria() override {
        db::RicordaIstruzioni({});
        std::error_code ec;
        std::filesystem::remove(lista, ec);
    }
};

TEST_F(Memoria, TheNextRunCompilesAheadWhatTheFirstNeeded) {
    db::RicordaIstruzioni(lista);
    EXPECT_EQ(db::PreparaIstruzioniRicordate(100), 0u);  // nothing remembered yet
    Lavoro();
    db::SalvaIstruzioniRicordate();
    const std::string prima = Leggi(lista);
    for (const char* tipo : {"\nS\tProvaMemoria.mdb\t", "\nT\tProvaMemoria.mdb\tProvaMemoria\n", "\nW\tProvaMemoria.mdb\t\n",
                             "\nR\tProvaMemoria.mdb\tSELECT * FROM ProvaMemoria WHERE NumeroHotel = ? ORDER BY Nome\n",
                             "\nC\tProvaMemoria.mdb\tSELECT * FROM ProvaMemoria WHERE NumeroHotel = ? ORDER BY Nome\tNome = ?\n"})
        EXPECT_NE(prima.find(tipo), std::string::npos) << tipo;

    // The next run: a fresh process has no connection and nothing compiled.
    db::CloseAll();
    db::RicordaIstruzioni(lista);
    size_t passi = 0;
    while (db::PreparaIstruzioniRicordate(5) > 0) ++passi;
    EXPECT_GT(passi, 1u);  // a little at a time
    Lavoro();
    // Every statement, recordset, criterion and table the work needed was
    // ready: the run noted nothing new, so the list stays as it was.
    db::SalvaIstruzioniRicordate();
    EXPECT_EQ(Leggi(lista), prima);
}

TEST_F(Memoria, AListThatNoLongerFitsIsPassedOverWithoutHarm) {
    {
        std::ofstream out(lista, std::ios::binary);
        out << "riviziv-istruzioni 1\n"
            << "S\tAssente.mdb\tSELECT 1\n"                              // a file that is not there: not created
            << "S\tProvaMemoria.mdb\tSELECT Manca FROM Nessuna\n"        // no longer compiles
            << "T\tProvaMemoria.mdb\tNessuna\n"                           // a table gone
            << "C\tProvaMemoria.mdb\tProvaMemoria\tCampo = ?\n"           // its source never opened
            << "R\tProvaMemoria.mdb\tSELECT * FROM Nessuna WHERE x = ?\n"
            << "X\tProvaMemoria.mdb\tboh\n"                               // unknown kind
            << "riga senza campi\n"
            << "T\tProvaMemoria.mdb\tProvaMemoria\n"
            << "W\tProvaMemoria.mdb\t\n"                                  // its log started, its data untouched
            << "W\tAssente2.mdb\t\n";
    }
    folder.add("ProvaMemoria.mdb", "ProvaMemoria", {{"NumeroHotel", 1}, {"Codice", 1LL}, {"Nome", "Bianchi"}});
    db::CloseAll();
    db::RicordaIstruzioni(lista);
    while (db::PreparaIstruzioniRicordate(3) > 0) {
    }
    EXPECT_FALSE(db::FileExists("Assente.mdb"));
    EXPECT_FALSE(db::FileExists("Assente2.mdb"));
    EXPECT_EQ(folder.count("ProvaMemoria.mdb", "ProvaMemoria"), 1);
    Lavoro();  // the data are untouched and work goes on
    EXPECT_EQ(folder.count("ProvaMemoria.mdb", "ProvaMemoria"), 2);

    // A list of another make is ignored, and rewritten whole at the next save.
    {
        std::ofstream out(lista, std::ios::binary);
        out << "qualcos'altro\nS\tProvaMemoria.mdb\tSELECT 1\n";
    }
    db::CloseAll();
    db::RicordaIstruzioni(lista);
    EXPECT_EQ(db::PreparaIstruzioniRicordate(100), 0u);
    Lavoro();
    db::SalvaIstruzioniRicordate();
    EXPECT_EQ(Leggi(lista).rfind("riviziv-istruzioni 1\n", 0), 0u);
}

}  // namespace
