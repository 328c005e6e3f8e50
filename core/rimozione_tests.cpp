#include <gtest/gtest.h>

#include <string>

#include "core/globals.h"
#include "core/rimozione.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "testsupport/test_data_folder.h"

using namespace core;

namespace {

// A row of (h, n) with every other field filled (keys may not be empty).
void Aggiungi(const std::string& file, const std::string& tabella, int16_t h, int32_t n, int32_t cliente = 0) {
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(tabella);
    rs.AddNew();
    for (const auto& nome : rs.Fields()) {
        const auto k = rs[nome].Type().kind;
        rs[nome] = k == db::Kind::Text || k == db::Kind::Memo ? db::Value("1") : db::Value(0);
    }
    rs["NumeroHotel"] = h;
    rs["NumeroPrenotazione"] = n;
    if (cliente) rs["CodiceCliente"] = cliente;
    rs.Update();
}

// One row of (h, n) in each of the eight tables, plus rows the removal must
// leave: the header, the room changes, sub-accounts, voucher and dated notes.
void Semina(TestDataFolder&, const std::string& prefisso, int16_t h, int32_t n) {
    for (const auto& t : TabelleResiduo) Aggiungi(prefisso + t.File, t.Tabella, h, n);
    for (const char* t : {"Scheda_Prenotazione", "Cambio_Prenotazione", "Sottoconto_Prenotazione",
                          "Voucher_Prenotazione", "Note_Prenotazione_dett"})
        if (prefisso.empty() || std::string(t) == "Scheda_Prenotazione") Aggiungi(prefisso + t + ".mdb", t, h, n);
}

long Residui(TestDataFolder& data, const std::string& prefisso, int16_t h, int32_t n) {
    long c = 0;
    for (const auto& t : TabelleResiduo)
        c += data.count(prefisso + t.File, t.Tabella, "NumeroHotel = ? and NumeroPrenotazione = ?", {h, n});
    return c;
}

long Intoccabili(TestDataFolder& data, int16_t h, int32_t n) {
    long c = 0;
    for (const char* t : {"Scheda_Prenotazione", "Cambio_Prenotazione", "Sottoconto_Prenotazione",
                          "Voucher_Prenotazione", "Note_Prenotazione_dett"})
        c += data.count(std::string(t) + ".mdb", t, "NumeroHotel = ? and NumeroPrenotazione = ?", {h, n});
    return c;
}

class Rimozione : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        G().NumeroHotel = 2;
    }
    void TearDown() override { files::SetWorkstation({}); }
    TestDataFolder data;
    const int32_t provvisorio = -3;
};

TEST_F(Rimozione, AnUnsavedBookingLosesItsRowsInTheEightTablesOnly) {
    Semina(data, "", 2, provvisorio);
    Semina(data, "", 1, provvisorio);  // same working number, another hotel
    Semina(data, "", 2, 40);            // another booking
    Aggiungi("caparre_prenotazione.mdb", "Caparre_Prenotazione", 2, provvisorio, 12);
    Aggiungi("TipiAssegnati.mdb", "TipiClienti", 2, provvisorio, 12);

    CancellaResiduoPreno(provvisorio);

    EXPECT_EQ(Residui(data, "", 2, provvisorio), 2) << "only the deposit and the segment of a customer";
    EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "CodiceCliente = 12"), 1);
    EXPECT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti", "NumeroHotel = 2 and NumeroPrenotazione = ?",
                         {provvisorio}),
              1);
    EXPECT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti", "CodiceCliente = 12"), 1);
    EXPECT_EQ(Intoccabili(data, 2, provvisorio), 5);
    EXPECT_EQ(Residui(data, "", 1, provvisorio), 8);
    EXPECT_EQ(Residui(data, "", 2, 40), 8);
}

// The customers' default segments are stored under the number 999999: a
// removal for that number takes only the booking's own rows.
TEST_F(Rimozione, TheCustomersDefaultSegmentsStay) {
    Semina(data, "", 2, 999999);
    for (int cliente : {5, 6}) Aggiungi("TipiAssegnati.mdb", "TipiClienti", 2, 999999, cliente);
    CancellaResiduoPreno(999999);
    EXPECT_EQ(Residui(data, "", 2, 999999), 2);
    EXPECT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti", "NumeroPrenotazione = 999999 and CodiceCliente = 0"), 0);
}

TEST_F(Rimozione, NoRowsLeftIsNotAFailure) {
    EXPECT_NO_THROW(CancellaResiduoPreno(provvisorio));
    EXPECT_NO_THROW(CancellaResiduoPreno(provvisorio));
}

TEST_F(Rimozione, AnArchivedSeasonClearsItsOwnFiles) {
    Semina(data, "", 2, 40);
    Semina(data, "2022", 2, 40);
    G().PrefissoStagione = "2022";
    CancellaResiduoPreno(40);
    EXPECT_EQ(Residui(data, "2022", 2, 40), 0);
    EXPECT_EQ(Residui(data, "", 2, 40), 8);
    EXPECT_EQ(data.count("2022scheda_prenotazione.mdb", "Scheda_Prenotazione"), 1);
}

TEST_F(Rimozione, ASecondCopyOnTheWorkstationLeavesTheWorkingNumberAlone) {
    Semina(data, "", 2, provvisorio);
    Semina(data, "", 2, 40);
    G().PrimaCopiaPostazione = false;
    CancellaResiduoPreno(provvisorio);
    EXPECT_EQ(Residui(data, "", 2, provvisorio), 8) << "those rows are the first copy's unsaved booking";
    CancellaResiduoPreno(40);
    EXPECT_EQ(Residui(data, "", 2, 40), 0);
}

}  // namespace
