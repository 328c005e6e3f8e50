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
    void RigaBlocco(const char* camera, const char* dal, const char* al) {
        Riga(500, camera, "DBL", 1, dal, al, "R");
        db::OpenDatabase("Camere_Prenotazione.mdb")
            .Execute("UPDATE Camere_Prenotazione SET Note = 'VISTA MARE' WHERE NumeroCamera = ? AND DataArrivo = ?",
                     {std::string(camera), std::string(dal)});
    }
    std::vector<std::string> RigheBlocco() {
        std::vector<std::string> v;
        for (auto& r : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 500", {}))
            v.push_back(r["NumeroCamera"].AsString() + " " + r["DataArrivo"].AsString() + "-" +
                        r["DataPartenza"].AsString() + " " + r["Note"].AsString());
        return v;
    }
};

// A block row 1-20 March (departure 20th) and a reservation 1-20 March (the
// 20th included) against each stay.
TEST_F(Periodo, TheStayIsCutOutOfTheFirstOverlappingRowOfTheRoom) {
    struct Caso {
        const char *dal, *al;
        std::vector<std::string> riserva, blocco;
    };
    const Caso casi[] = {
        {"20240301", "20240320", {"12 20240320-20240320"}, {}},                  // the whole period
        {"20240301", "20240305", {"12 20240305-20240320"}, {"12 20240305-20240320"}},  // from the start
        {"20240315", "20240325", {"12 20240301-20240314"}, {"12 20240301-20240315"}},  // past the end
        {"20240310", "20240320",
         {"12 20240301-20240309", "12 20240320-20240320"}, {"12 20240301-20240310"}},  // up to the departure
        {"20240305", "20240310",
         {"12 20240301-20240304", "12 20240310-20240320"},
         {"12 20240301-20240305", "12 20240310-20240320"}},                       // inside: split
        {"20240220", "20240325", {}, {}},                                          // over it
        {"20240320", "20240325", {"12 20240301-20240319"}, {"12 20240301-20240320"}},  // from its last day
        {"20240220", "20240301", {"12 20240301-20240320"}, {"12 20240301-20240320"}},  // up to its first day: apart
    };
    Testata(500, "R");
    for (const char* modo : {"C", "I"}) {
        for (const Caso& c : casi) {
            db::OpenDatabase("Generico1.mdb").Execute("DELETE FROM Camere_Riserva");
            db::OpenDatabase("Camere_Prenotazione.mdb").Execute("DELETE FROM Camere_Prenotazione");
            Riserva("12", "20240301", "20240320");
            RigaBlocco("12", "20240301", "20240320");
            AggiornaMonitorPeriodo("12", c.dal, c.al, modo, 500, 60, "acme");
            // Only the save's mode cuts; the load's leaves both tables as
            // they are. A split row keeps every other field.
            const bool salva = std::string(modo) == "I";
            EXPECT_EQ(Riserve(), salva ? c.riserva : std::vector<std::string>{"12 20240301-20240320"})
                << modo << " " << c.dal << "-" << c.al;
            std::vector<std::string> righe;
            for (const std::string& r : salva ? c.blocco : std::vector<std::string>{"12 20240301-20240320"})
                righe.push_back(r + " VISTA MARE");
            EXPECT_EQ(RigheBlocco(), righe) << modo << " " << c.dal << "-" << c.al;
        }
    }
}

TEST_F(Periodo, OnlyTheSavesModeActsAndOnlyOnTheBlocksRoom) {
    Riserva("12", "20240301", "20240320");
    Riserva("14", "20240301", "20240320");
    AggiornaMonitorPeriodo("12", "20240305", "20240310", "X", 500, 60, "ACME");
    AggiornaMonitorPeriodo("12", "20240305", "20240310", "C", 500, 60, "ACME");
    AggiornaMonitorPeriodo("12", "20240305", "20240310", "I", 501, 60, "ACME");
    AggiornaMonitorPeriodo("15", "20240305", "20240310", "I", 500, 60, "ACME");
    EXPECT_EQ(Riserve(), (std::vector<std::string>{"12 20240301-20240320", "14 20240301-20240320"}));
    // A second save's cut of the same stay finds nothing more to take.
    AggiornaMonitorPeriodo("12", "20240305", "20240310", "I", 500, 60, "ACME");
    AggiornaMonitorPeriodo("12", "20240305", "20240310", "I", 500, 60, "ACME");
    EXPECT_EQ(Riserve(), (std::vector<std::string>{"12 20240301-20240304", "14 20240301-20240320",
                                                   "12 20240310-20240320"}));
}

TEST_F(Periodo, TheBoardShowsWhatRemainsOfTheReservation) {
    Riserva("12", "20240301", "20240320");
    RegistraMonitorAllot("12", "20240301", "20240320", "ACME", 1, 1, 0);
    AggiornaMonitorPeriodo("12", "20240305", "20240310", "I", 500, 60, "acme");
    for (int g : {1, 4, 10, 12, 20}) EXPECT_EQ(Board("20240312", "Uso", g), "Y") << g;
    for (int g : {5, 6, 9, 21}) EXPECT_EQ(Board("20240312", "Uso", g), " ") << g;
}

TEST_F(Periodo, TheSaveCutsOnlyTheFirstOverlappingRowOfTheBlockAndRepostsTheRoom) {
    Testata(500, "R");
    RigaBlocco("12", "20240301", "20240320");
    RigaBlocco("12", "20240302", "20240315");  // a second row overlapping the stay: left alone
    RigaBlocco("14", "20240301", "20240320");
    Riga(501, "12", "DBL", 1, "20240301", "20240320", "R");  // another block
    AggiornaDisponibilita("P", 500, 1);
    AggiornaMonitorPeriodo(" 12 ", "20240305", "20240310", "I", 500, 60, "acme");
    EXPECT_EQ(RigheBlocco(), (std::vector<std::string>{"12 20240301-20240305 VISTA MARE",
                                                       "12 20240302-20240315 VISTA MARE",
                                                       "14 20240301-20240320 VISTA MARE",
                                                       "12 20240310-20240320 VISTA MARE"}));
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                         "NumeroPrenotazione = 501 and DataArrivo = '20240301' and DataPartenza = '20240320'", {}),
              1);
    // The block's rows for room 12 as they stand now are all on the board.
    for (int g : {1, 4, 10, 19}) EXPECT_EQ(Board("20240312", "Codice", g), "  500") << g;
}

}  // namespace
}  // namespace occupancy::test
