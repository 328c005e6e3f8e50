// A booking drawn from an allotment block takes its stay out of the block's
// reserved rooms.
#include "occupancy/periodo.h"

#include "occupancy/test_helpers.h"

namespace occupancy::test {
namespace {

class Periodo : public Occupazione {
protected:
    void Riserva(const char* camera, const char* dal, const char* al) {
        data.add("Generico1.mdb", "Camere_Riserva",
                 {{"CodiceAllotments", 500}, {"NumeroCamera", camera}, {"DataInizio", dal}, {"DataFine", al}});
    }
    std::vector<std::string> Riserve() {
        std::vector<std::string> v;
        for (auto& r : data.rows("Generico1.mdb", "Camere_Riserva"))
            v.push_back(r["NumeroCamera"].AsString() + " " + r["DataInizio"].AsString() + "-" + r["DataFine"].AsString());
        return v;
    }
};

TEST_F(Periodo, TheStayIsCutOutOfTheFirstOverlappingReservationOfTheRoom) {
    struct Caso {
        const char *dal, *al;
        std::vector<std::string> dopo;
    };
    const Caso casi[] = {
        {"20240301", "20240320", {}},                                             // the whole period
        {"20240301", "20240305", {"12 20240305-20240320"}},                       // from the start
        {"20240315", "20240325", {"12 20240301-20240315"}},                       // past the end
        {"20240310", "20240320", {"12 20240301-20240310"}},                       // up to the end
        {"20240305", "20240310", {"12 20240301-20240305", "12 20240310-20240320"}},  // inside: split
        {"20240220", "20240325", {}},                                             // over it
        {"20240320", "20240325", {"12 20240301-20240320"}},                       // from its last day: apart
        {"20240220", "20240301", {"12 20240301-20240320"}},                       // up to its first day: apart
    };
    for (const Caso& c : casi) {
        db::OpenDatabase("Generico1.mdb").Execute("DELETE FROM Camere_Riserva");
        Riserva("12", "20240301", "20240320");
        AggiornaMonitorPeriodo("12", c.dal, c.al, "C", 500, 60, "acme");
        EXPECT_EQ(Riserve(), c.dopo) << c.dal << "-" << c.al;
    }
}

TEST_F(Periodo, OnlyModeCActsAndOnlyOnTheBlocksRoom) {
    Riserva("12", "20240301", "20240320");
    Riserva("14", "20240301", "20240320");
    AggiornaMonitorPeriodo("12", "20240305", "20240310", "X", 500, 60, "ACME");
    AggiornaMonitorPeriodo("12", "20240305", "20240310", "C", 501, 60, "ACME");
    AggiornaMonitorPeriodo("15", "20240305", "20240310", "C", 500, 60, "ACME");
    EXPECT_EQ(Riserve(), (std::vector<std::string>{"12 20240301-20240320", "14 20240301-20240320"}));
}

TEST_F(Periodo, TheBoardShowsWhatRemainsOfTheReservation) {
    Riserva("12", "20240301", "20240320");
    RegistraMonitorAllot("12", "20240301", "20240320", "ACME", 1, 1, 0);
    AggiornaMonitorPeriodo("12", "20240305", "20240310", "C", 500, 60, "acme");
    for (int g : {1, 12, 20}) EXPECT_EQ(Board("20240312", "Uso", g), "Y") << g;
    for (int g : {6, 9, 21}) EXPECT_EQ(Board("20240312", "Uso", g), " ") << g;
}

}  // namespace
}  // namespace occupancy::test
