#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/avvio.h"
#include "core/copia_programma.h"
#include "core/globals.h"
#include "core/rimozione.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "testsupport/test_data_folder.h"

using namespace core;

namespace {

// A row of (h, n) with every other field filled (keys may not be empty).
void Aggiungi(const std::string& file, const TabellaRighePrenotazione& t, int16_t h, int32_t n,
              const std::string& campo = "", int32_t valore = 0) {
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(t.tabella);
    rs.AddNew();
    for (const auto& nome : rs.Fields()) {
        const auto k = rs[nome].Type().kind;
        rs[nome] = k == db::Kind::Text || k == db::Kind::Memo ? db::Value("1") : db::Value(0);
        // A composition holds one row per item.
        static int voce = 0;
        if (nome == "CodiceVoce") rs[nome] = ++voce;
    }
    rs["NumeroHotel"] = h;
    rs[t.campoNumero] = n;
    if (!campo.empty()) rs[campo] = valore;
    rs.Update();
}

const TabellaRighePrenotazione& Tabella(std::string_view nome) {
    for (const auto& t : TabelleRighePrenotazione)
        if (nome == t.tabella) return t;
    throw std::runtime_error("no table " + std::string(nome));
}

std::string File(const TabellaRighePrenotazione& t, const std::string& prefisso) {
    return (t.stagione ? prefisso : std::string()) + t.file;
}

// One row of (h, n) in every table of a booking's rows, each in its file
// of the season of `prefisso`.
void Semina(const std::string& prefisso, int16_t h, int32_t n) {
    for (const auto& t : TabelleRighePrenotazione) Aggiungi(File(t, prefisso), t, h, n);
}

// The tables still holding a row of (h, n), "Tabella:count " each.
std::string Rimaste(TestDataFolder& data, const std::string& prefisso, int16_t h, int32_t n) {
    std::string r;
    for (const auto& t : TabelleRighePrenotazione) {
        const long c = data.count(File(t, prefisso), t.tabella, std::string("NumeroHotel = ? and ") + t.campoNumero + " = ?",
                                  {h, n});
        if (c > 0) r += std::string(t.tabella) + ":" + std::to_string(c) + " ";
    }
    return r;
}

// Every table of a booking's rows, with one row each.
std::string Tutte() {
    std::string r;
    for (const auto& t : TabelleRighePrenotazione) r += std::string(t.tabella) + ":1 ";
    return r;
}

// The tables a stored number without its header keeps (and the deposit
// of another payer, when there is one).
std::string SenzaTestataRestano(bool caparraAltrui = false) {
    std::string r;
    for (const auto& t : TabelleRighePrenotazione)
        if (!t.senzaTestata || (caparraAltrui && std::string_view(t.tabella) == "Caparre_Prenotazione"))
            r += std::string(t.tabella) + ":1 ";
    return r;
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

// A card never saved leaves nothing under its working number, in any table
// of a booking's rows; what is another's under that number stays: a
// deposit of another payer, a customer's segment, a quote's composition.
TEST_F(Rimozione, AnUnsavedCardLosesEveryRowOfItsOwn) {
    Semina("", 2, provvisorio);
    Semina("", 1, provvisorio);  // same working number, another hotel
    Semina("", 2, 40);            // another booking
    Aggiungi("Caparre_Prenotazione.mdb", Tabella("Caparre_Prenotazione"), 2, provvisorio, "CodiceCliente", 12);
    Aggiungi("TipiAssegnati.mdb", Tabella("TipiClienti"), 2, provvisorio, "CodiceCliente", 12);
    Aggiungi("ArrangiamentoPersonale.mdb", Tabella("ArrangiamentoPersonale"), 2, provvisorio, "Preventivo", 5);

    CancellaResiduoPreno(provvisorio);

    EXPECT_EQ(Rimaste(data, "", 2, provvisorio), "Caparre_Prenotazione:1 TipiClienti:1 ArrangiamentoPersonale:1 ");
    EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "CodiceCliente = 12"), 1);
    EXPECT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti", "CodiceCliente = 12"), 1);
    EXPECT_EQ(data.count("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale", "Preventivo = 5"), 1);
    EXPECT_EQ(Rimaste(data, "", 1, provvisorio), Tutte());
    EXPECT_EQ(Rimaste(data, "", 2, 40), Tutte());
}

// A stored number whose header went loses its side rows; the header's own
// tables are never the removal's.
TEST_F(Rimozione, AStoredNumberWithoutItsHeaderLosesItsSideRowsOnly) {
    Semina("", 2, 40);
    Aggiungi("Caparre_Prenotazione.mdb", Tabella("Caparre_Prenotazione"), 2, 40, "CodiceCliente", 12);
    CancellaResiduoPreno(40);
    EXPECT_EQ(Rimaste(data, "", 2, 40), SenzaTestataRestano(true));
}

// The customers' default segments are stored under the number 999999: a
// removal for that number takes only the booking's own rows.
TEST_F(Rimozione, TheCustomersDefaultSegmentsStay) {
    Semina("", 2, 999999);
    for (int cliente : {5, 6}) Aggiungi("TipiAssegnati.mdb", Tabella("TipiClienti"), 2, 999999, "CodiceCliente", cliente);
    CancellaResiduoPreno(999999);
    EXPECT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti", "NumeroPrenotazione = 999999 and CodiceCliente = 0"), 0);
    EXPECT_EQ(data.count("TipiAssegnati.mdb", "TipiClienti", "NumeroPrenotazione = 999999"), 2);
}

TEST_F(Rimozione, NoRowsLeftIsNotAFailure) {
    EXPECT_NO_THROW(CancellaResiduoPreno(provvisorio));
    EXPECT_NO_THROW(CancellaResiduoPreno(provvisorio));
}

TEST_F(Rimozione, AnArchivedSeasonClearsItsOwnFiles) {
    Semina("", 2, provvisorio);
    G().PrefissoStagione = "2022";
    for (const auto& t : TabelleRighePrenotazione)
        if (t.stagione) Aggiungi("2022" + std::string(t.file), t, 2, provvisorio);
    CancellaResiduoPreno(provvisorio);
    EXPECT_EQ(Rimaste(data, "2022", 2, provvisorio), "");
    std::string stagionali;
    for (const auto& t : TabelleRighePrenotazione)
        if (t.stagione) stagionali += std::string(t.tabella) + ":1 ";
    EXPECT_EQ(Rimaste(data, "", 2, provvisorio), stagionali) << "the current season's files are another season's";
}

// Each copy of the program on a workstation clears under its own working
// number alone: the other copies' unsaved cards, on this workstation and on
// another, keep theirs.
TEST_F(Rimozione, EachCopyClearsItsOwnWorkingNumberOnly) {
    const int32_t numeri[] = {NumeroDiLavoro(3, 0), NumeroDiLavoro(3, 1), NumeroDiLavoro(3, 2), NumeroDiLavoro(4, 1)};
    for (int copia = 0; copia < CopieDellaPostazione(3); ++copia) {
        SCOPED_TRACE(copia);
        for (int32_t n : numeri) Semina("", 2, n);
        G().CopiaPostazione = copia;
        CancellaResiduiPostazione();
        for (int32_t n : numeri) EXPECT_EQ(Rimaste(data, "", 2, n), n == NumeroDiLavoro() ? "" : Tutte()) << n;
        for (int32_t n : numeri) CancellaResiduoPreno(n);
    }
}

// The working numbers of every copy on every workstation are distinct, lie
// below every stored number and fit a Long field; each workstation runs as
// many copies as fit.
TEST(NumeroDiLavoro, EveryCopyOfEveryWorkstationHasANumberOfItsOwn) {
    const struct {
        int pc, copie;
    } casi[] = {{1, 3}, {2, 3}, {999, 3}, {147483647, 3}, {147483648, 2}, {999999999, 2}};
    std::set<int32_t> visti;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.pc);
        EXPECT_EQ(CopieDellaPostazione(c.pc), c.copie);
        EXPECT_EQ(NumeroDiLavoro(c.pc, 0), -c.pc) << "the first copy keeps the number a copy alone has always had";
        for (int copia = 0; copia < c.copie; ++copia) {
            const int32_t n = NumeroDiLavoro(c.pc, copia);
            EXPECT_LT(n, 0);
            EXPECT_GT(n, std::numeric_limits<int32_t>::min());
            EXPECT_EQ(-static_cast<int64_t>(n), c.pc + copia * kPassoCopie);
            EXPECT_TRUE(visti.insert(n).second) << n;
        }
    }
    EXPECT_EQ(NumeroDiLavoro(1, 1), -1000000001);
    EXPECT_EQ(NomeBloccoCopia(7, 0), "Postazione7.lck");
    EXPECT_EQ(NomeBloccoCopia(7, 2), "Postazione7-3.lck");
}

}  // namespace
