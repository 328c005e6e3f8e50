/*
 * Tests BackupPrenotazione, RestorePrenotazione and CancBackupPrenotazione, which keep a copy of a
 * booking's rows under the hotel number NumeroHotelBackup and put it back or drop it. The fixture
 * fills the tables of TabellePrenotazione with booking 50 of hotel 2 and two neighbours that share
 * its number or its hotel, then takes snapshots. The fixture tests change rows or plant leftover
 * copies, call the functions and compare the tables with those snapshots. The last test does
 * without the fixture, because it works on the files of an archived season.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/copia.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "testsupport/test_data_folder.h"

using namespace core;

namespace {

using Riga = std::vector<std::pair<std::string, db::Value>>;
using Righe = std::vector<std::map<std::string, db::Value>>;

// Fields that keep row i of a booking apart from its other rows (the keys of
// each table) and give it a value of every kind; `v` varies the values.
Riga Campi(std::string_view tabella, int i, const std::string& v) {
    const std::string k = std::to_string(i);
    if (tabella == "Scheda_Prenotazione")
        return {{"NomeCliente", "ROSSI " + v}, {"Prezzo", "1.234,50"}, {"DataRegistrazione", "20240301"},
                {"Commento", std::string(300, 'C')}, {"Pagamento", nullptr}};
    if (tabella == "Camere_Prenotazione")
        return {{"TipoCamera", "DBL   "}, {"QuantitàCamere", 1}, {"NumeroCamera", "10" + k},
                {"DataArrivo", "20240501"}, {"Prezzo", "80,25"}, {"Note", v}};
    if (tabella == "ARGB_Prenotazione") return {{"NumeroCamera", "10" + k}, {"Adulti", 2.5}, {"TipoCamera", v}};
    // The date is built from i, so i has to stay within 1 to 9: 7 gives "20240507", while 10 would
    // give nine characters. The marker is cut to six, so "PRIMA1" stays whole and "ALTRACOPIA"
    // becomes "ALTRAC".
    if (tabella == "Cambio_Prenotazione")
        return {{"NumeroCameraP", "10" + k}, {"DataCambio", "2024050" + k}, {"NumeroCameraD", v.substr(0, 6)}};
    if (tabella == "Caparre_Prenotazione") return {{"Importo", "100,00"}, {"NoteCaparra", v}, {"CodiceCliente", i}};
    if (tabella == "Files_Prenotazione") return {{"Directory", "/doc/" + v}, {"Files", "f" + k}};
    if (tabella == "ListaClienti_Prenotazione") return {{"NumeroCliente", i}, {"NomeCliente", v}};
    if (tabella == "Note_Prenotazione") return {{"Notes", "NOTA " + v}};
    if (tabella == "RifAllot_Prenotazione") return {{"NumeroCamera", "10" + k}, {"TipoCameraAll", v.substr(0, 6)}};
    if (tabella == "Sottoconto_Prenotazione")
        return {{"NumeroCamera", "10" + k}, {"DataArrivo", "20240501"}, {"NomeCliente", v}};
    // Any table without a branch above ends here, so one added to TabellePrenotazione needs its
    // own branch or it is given the voucher's fields.
    return {{"NVoucher", v}, {"Totale", "55,10"}};  // Voucher_Prenotazione
}

// Writes the row straight into the table, without the functions under test. The file comes from
// FileTabellaPrenotazione, so a season prefix has to be in G() before the call.
void Aggiungi(const TabellaPrenotazione& t, int16_t h, int32_t n, int i, const std::string& v) {
    db::Recordset rs = db::OpenDatabase(FileTabellaPrenotazione(t)).OpenRecordset(t.Tabella);
    rs.AddNew();
    rs["NumeroHotel"] = h;
    rs["NumeroPrenotazione"] = n;
    for (auto& [nome, valore] : Campi(t.Tabella, i, v)) rs[nome] = valore;
    rs.Update();
}

// Rows of a one-row table: 1; the others hold two per booking.
int RighePerPrenotazione(const TabellaPrenotazione& t) {
    // The condition groups as (UnaRiga or voucher) ? 1 : 2, so the voucher table gets one row
    // whatever its UnaRiga says.
    return t.UnaRiga || std::string_view(t.Tabella) == "Voucher_Prenotazione" ? 1 : 2;
}

// Every row of (h, n) of every table, in stored order.
std::vector<Righe> Stato(TestDataFolder& data, int16_t h, int32_t n) {
    // Entry k belongs to TabellePrenotazione[k]; the tests index both with the same k.
    std::vector<Righe> s;
    for (const auto& t : TabellePrenotazione)
        s.push_back(data.rows(FileTabellaPrenotazione(t), t.Tabella, "NumeroHotel = ? and NumeroPrenotazione = ?", {h, n}));
    return s;
}

// Counts the copy rows of all bookings together, so 0 means that no copy is left in any table.
long Copie(TestDataFolder& data) {
    long c = 0;
    for (const auto& t : TabellePrenotazione)
        c += data.count(FileTabellaPrenotazione(t), t.Tabella, "NumeroHotel = ?", {NumeroHotelBackup});
    return c;
}

class CopiaPrenotazione : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        // The functions under test are given just a booking number and take the hotel from here;
        // it is set after ResetGlobals, which would otherwise undo it.
        G().NumeroHotel = 2;
        for (const auto& t : TabellePrenotazione)
            for (int i = 1; i <= RighePerPrenotazione(t); ++i) {
                Aggiungi(t, 2, 50, i, "PRIMA" + std::to_string(i));
                Aggiungi(t, 2, 51, i, "ALTRA");  // another booking
                Aggiungi(t, 3, 50, i, "HOTEL3");  // same number, another hotel
            }
        // Taken once all rows are in and before a test calls anything, so a later difference comes
        // from the test itself.
        prima = Stato(data, 2, 50);
        altre = {Stato(data, 2, 51), Stato(data, 3, 50)};
    }
    void AltreIntatte() {
        EXPECT_EQ(Stato(data, 2, 51), altre[0]);
        EXPECT_EQ(Stato(data, 3, 50), altre[1]);
    }
    TestDataFolder data;
    std::vector<Righe> prima;
    std::vector<std::vector<Righe>> altre;
};

TEST_F(CopiaPrenotazione, CopyHoldsEveryRowUnderTheReservedHotel) {
    BackupPrenotazione(50);
    const auto copia = Stato(data, NumeroHotelBackup, 50);
    for (size_t k = 0; k < TabellePrenotazione.size(); ++k) {
        SCOPED_TRACE(TabellePrenotazione[k].Tabella);
        // The copy may differ from the original in NumeroHotel alone, so the expected rows are the
        // snapshot with that one field replaced.
        auto attese = prima[k];
        for (auto& r : attese) r["NumeroHotel"] = db::Value(NumeroHotelBackup);
        EXPECT_EQ(copia[k], attese);
        // Two empty tables would also compare equal above; the count proves that there were rows
        // to copy.
        EXPECT_EQ(copia[k].size(), size_t(RighePerPrenotazione(TabellePrenotazione[k])));
    }
    EXPECT_EQ(Stato(data, 2, 50), prima);
    AltreIntatte();
}

TEST_F(CopiaPrenotazione, RestoreAfterAPartialChangePutsTheOldRowsBack) {
    BackupPrenotazione(50);
    // The failed save got as far as changing some tables: a row changed, a row
    // added, a table emptied.
    for (size_t k = 0; k < TabellePrenotazione.size(); ++k) {
        const auto& t = TabellePrenotazione[k];
        db::Database d = db::OpenDatabase(FileTabellaPrenotazione(t));
        // Tables 0, 3, 6 and so on are emptied; 1, 4, 7 and so on gain a row if they hold two per
        // booking; the rest stay as they were, so the restore meets tables in different states.
        if (k % 3 == 0) d.Execute(std::string("DELETE FROM ") + t.Tabella + " WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {2, 50});
        // Row 7 has a number that SetUp does not use, which keeps its keys apart from those of
        // rows 1 and 2.
        if (k % 3 == 1 && !t.UnaRiga && RighePerPrenotazione(t) > 1) Aggiungi(t, 2, 50, 7, "NUOVA");
    }
    db::OpenDatabase("Scheda_Prenotazione.mdb").Execute("UPDATE Scheda_Prenotazione SET NomeCliente = ? WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {"X", 2, 50});
    RestorePrenotazione(50);
    const auto dopo = Stato(data, 2, 50);
    for (size_t k = 0; k < TabellePrenotazione.size(); ++k) {
        SCOPED_TRACE(TabellePrenotazione[k].Tabella);
        EXPECT_EQ(dopo[k], prima[k]);
    }
    EXPECT_EQ(Copie(data), 0);
    // Restored once, the copy is gone: a second restore must not empty the booking.
    RestorePrenotazione(50);
    EXPECT_EQ(Stato(data, 2, 50), prima);
}

TEST_F(CopiaPrenotazione, RestorePutsTheRowsUnderTheCurrentHotelAndLeavesOtherCopies) {
    BackupPrenotazione(50);
    // A copy of booking 77 stands beside that of 50; the restore may use up only the rows of the
    // booking it is asked for.
    for (const auto& t : TabellePrenotazione) Aggiungi(t, NumeroHotelBackup, 77, 1, "ALTRACOPIA");
    RestorePrenotazione(50);
    EXPECT_EQ(Stato(data, 2, 50), prima);
    for (const auto& t : TabellePrenotazione) {
        SCOPED_TRACE(t.Tabella);
        // The 9999 written in these filters has to match NumeroHotelBackup, under which the rows
        // were added.
        EXPECT_EQ(data.count(FileTabellaPrenotazione(t), t.Tabella, "NumeroHotel = 9999 and NumeroPrenotazione = 77"), 1);
        EXPECT_EQ(data.count(FileTabellaPrenotazione(t), t.Tabella, "NumeroHotel = 9999 and NumeroPrenotazione = 50"), 0);
    }
    AltreIntatte();
}

TEST_F(CopiaPrenotazione, DropRemovesEveryCopyRowAndNothingElse) {
    for (const auto& t : TabellePrenotazione) Aggiungi(t, NumeroHotelBackup, 77, 1, "AVANZO");
    BackupPrenotazione(50);
    // Called with 0 and still expected to remove the copies of 50 and 77: the argument does not
    // narrow what is dropped.
    CancBackupPrenotazione(0);
    EXPECT_EQ(Copie(data), 0);
    EXPECT_EQ(Stato(data, 2, 50), prima);
    AltreIntatte();
    CancBackupPrenotazione(50);  // nothing left to drop
    EXPECT_EQ(Copie(data), 0);
}

TEST_F(CopiaPrenotazione, LeftoversOfAnInterruptedSaveAreReplacedByTheNewCopy) {
    for (const auto& t : TabellePrenotazione) {
        Aggiungi(t, NumeroHotelBackup, 77, 1, "AVANZO");
        // The fixture writes no row 5, so an old row surviving beside the new copy would push the
        // count above the snapshot's.
        Aggiungi(t, NumeroHotelBackup, 50, 5, "VECCHIA");  // an old copy of the same booking
    }
    BackupPrenotazione(50);
    for (const auto& t : TabellePrenotazione)
        EXPECT_EQ(data.count(FileTabellaPrenotazione(t), t.Tabella, "NumeroHotel = 9999 and NumeroPrenotazione = 77"), 0);
    for (size_t k = 0; k < TabellePrenotazione.size(); ++k)
        EXPECT_EQ(Stato(data, NumeroHotelBackup, 50)[k].size(), prima[k].size()) << TabellePrenotazione[k].Tabella;
}

TEST_F(CopiaPrenotazione, RestoreWithoutACompleteCopyOfThisRunKeepsTheBookingRows) {
    // A copy left by a crashed save is not this save's copy: restoring it would
    // bring back old data (or, partial, delete rows it lacks).
    for (const auto& t : TabellePrenotazione) Aggiungi(t, NumeroHotelBackup, 50, 5, "VECCHIA");
    // No backup was made in this test, so the booking must stay as it is, yet the stale copy rows
    // are still cleared away.
    RestorePrenotazione(50);
    EXPECT_EQ(Stato(data, 2, 50), prima);
    EXPECT_EQ(Copie(data), 0);

    BackupPrenotazione(51);  // a copy of another booking
    // The copy at hand is of booking 51: it must neither replace the rows of 50 nor be left
    // behind.
    RestorePrenotazione(50);
    EXPECT_EQ(Stato(data, 2, 50), prima);
    EXPECT_EQ(Copie(data), 0);
    AltreIntatte();
}

TEST_F(CopiaPrenotazione, ATableWithoutRowsOfTheBookingLosesTheRowsTheSaveWrote) {
    // With no voucher to copy, the copy of this table is empty but still complete. The restore has
    // to take that as "there were no rows" and delete the one written afterwards, not keep it as
    // if the copy were lacking.
    db::OpenDatabase("Voucher_Prenotazione.mdb").Execute("DELETE FROM Voucher_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {2, 50});
    BackupPrenotazione(50);
    // Index 10 is the voucher table, so this test and the season test below depend on the order of
    // TabellePrenotazione.
    Aggiungi(TabellePrenotazione[10], 2, 50, 1, "SCRITTA");
    RestorePrenotazione(50);
    EXPECT_EQ(data.count("Voucher_Prenotazione.mdb", "Voucher_Prenotazione", "NumeroHotel = 2 and NumeroPrenotazione = 50"), 0);
}

TEST(CopiaPrenotazioneStagione, AnArchivedSeasonCopiesTheFilesTheSaveWritesThere) {
    TestDataFolder data;
    ResetGlobals();
    G().PrefissoStagione = "2023";
    // The rows go under hotel 1 while the test sets no NumeroHotel, so it relies on ResetGlobals
    // leaving 1 there.
    Aggiungi(TabellePrenotazione[0], 1, 8, 1, "STAGIONE");  // 2023Scheda_Prenotazione.mdb
    Aggiungi(TabellePrenotazione[10], 1, 8, 1, "CORRENTE");  // Voucher: always the bare file
    BackupPrenotazione(8);
    EXPECT_EQ(data.count("2023Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 9999"), 1);
    // Neither the booking nor its copy may stray into the current season's file.
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione"), 0);
    EXPECT_EQ(data.count("Voucher_Prenotazione.mdb", "Voucher_Prenotazione", "NumeroHotel = 9999"), 1);
    // The filter names hotel 1 alone, so the copy keeps the old name and the restore has something
    // different to bring back.
    db::OpenDatabase("2023Scheda_Prenotazione.mdb").Execute("UPDATE Scheda_Prenotazione SET NomeCliente = ? WHERE NumeroHotel = ?", {"X", 1});
    RestorePrenotazione(8);
    // Campi puts "ROSSI " before the marker, hence the expected name.
    EXPECT_EQ(data.rows("2023Scheda_Prenotazione.mdb", "Scheda_Prenotazione")[0]["NomeCliente"], db::Value("ROSSI STAGIONE"));
}

}  // namespace
