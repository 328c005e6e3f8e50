#include <gtest/gtest.h>

#include "occupancy/allotment_titolare.h"
#include "occupancy/test_helpers.h"

namespace occupancy::test {
namespace {

class BloccoAllotment : public Occupazione {
protected:
    void Blocco(int16_t hotel, int32_t n, const std::string& stato, int32_t ditta, int32_t agenzia,
                const std::string& prefisso = "") {
        data.add(prefisso + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", n}, {"TipoPrenotazione", stato},
                  {"CodiceDitta", ditta}, {"CodiceAgenzia", agenzia}});
    }
};

TEST_F(BloccoAllotment, FirstBlockOfTheHolderInTheHotel) {
    Blocco(1, 10, "C", 7, 0);   // a plain booking of the company
    Blocco(2, 11, "R", 7, 0);   // a block of another hotel
    Blocco(1, 12, "R", 0, 7);   // a block of agency 7, not of company 7
    Blocco(1, 13, "R", 7, 0);
    Blocco(1, 14, "R", 7, 0);   // a second block is never offered
    EXPECT_EQ(PrimoBloccoAllotment(1, 7, "D"), 13);
    EXPECT_EQ(PrimoBloccoAllotment(1, 7, "X"), 13);  // anything but "A" is a company
    EXPECT_EQ(PrimoBloccoAllotment(1, 7, "A"), 12);
    EXPECT_EQ(PrimoBloccoAllotment(2, 7, "D"), 11);
    EXPECT_EQ(PrimoBloccoAllotment(1, 8, "D"), 0);
}

TEST_F(BloccoAllotment, ReadsTheSeasonOnScreen) {
    Blocco(1, 20, "R", 7, 0, "2023");
    EXPECT_EQ(PrimoBloccoAllotment(1, 7, "D"), 0);
    core::G().PrefissoStagione = "2023";
    EXPECT_EQ(PrimoBloccoAllotment(1, 7, "D"), 20);
}

}  // namespace
}  // namespace occupancy::test
