// The free-room check.
#include <sys/wait.h>
#include <unistd.h>

#include "occupancy/test_helpers.h"
#include "testsupport/server_tests.h"

namespace occupancy {
namespace {

// With the tables on the test server too.
RIVIZIV_SERVER_TESTS("CameraLibera.ABookingsOwnChangesTakeTheRoomFromItsOtherParties");

class CameraLibera : public test::Occupazione {
protected:
    CameraLibera() { core::G().TestoAppoggio = "prima"; }
    void Inagibile(const std::string& camera, const std::string& dal, const std::string& al, int16_t hotel = 1) {
        data.add("Generico.mdb", "Camere_Inagibili",
                 {{"NumeroHotel", hotel}, {"NumeroCamera", camera}, {"DataInizio", dal}, {"DataFine", al}});
    }
    void Ospite(long scheda, long prenotazione, const std::string& camera, const std::string& arrivo,
                const std::string& partenza, const std::string& partito = " ") {
        data.add("Scheda_Cliente.mdb", "Scheda_Cliente",
                 {{"NumeroHotel", 1}, {"NumeroProgressivo", scheda}, {"NumeroPrenotazione", prenotazione},
                  {"NumeroCamera", camera}, {"DataArrivo", arrivo}, {"DataPartenza", partenza}, {"Partito", partito}});
    }
    // The answer and the reason it leaves ("" when free).
    std::string Esito(const char* camera, const char* arrivo, const char* partenza, int32_t n, const char* tipo = "P") {
        core::G().TestoAppoggio = "prima";
        const bool libera = CtrlCameraOccupata(camera, arrivo, partenza, tipo, n);
        EXPECT_EQ(libera, core::G().TestoAppoggio == "prima") << "a reason is left exactly when the room is taken";
        return libera ? "" : core::G().TestoAppoggio;
    }
};

TEST_F(CameraLibera, OutOfServicePeriodsIncludeTheirLastDay) {
    Inagibile("12", "20240501", "20240510");
    Inagibile("14", "20240515", "20240520");
    Inagibile("16", "20240510", "20240520", 2);
    EXPECT_EQ(Esito("12", "10/05/2024", "12/05/2024", 57), "Trovata Camera Inagibile");
    EXPECT_EQ(Esito("12", "11/05/2024", "12/05/2024", 57), "");
    EXPECT_EQ(Esito("14", "10/05/2024", "15/05/2024", 57), "");  // starts on the departure day
    EXPECT_EQ(Esito("16", "10/05/2024", "15/05/2024", 57), "");  // another hotel's room
}

TEST_F(CameraLibera, GuestsInHouseTakeTheRoomUnlessTheyCameWithTheBooking) {
    Ospite(7, 57, "12", "20240508", "20240510");
    Ospite(8, 58, "14", "20240508", "20240512", "S");  // left
    Ospite(9, 59, "16", "20240508", "20240512");
    Ospite(10, 60, "16", "20240509", "20240513");
    EXPECT_EQ(Esito("12", "10/05/2024", "12/05/2024", 99), "");  // leaves on the arrival day
    EXPECT_EQ(Esito("12", "09/05/2024", "12/05/2024", 99), "Trovato Cliente n. 7");
    EXPECT_EQ(Esito("12", "09/05/2024", "12/05/2024", 57), "");  // the booking's own guest
    EXPECT_EQ(Esito("14", "09/05/2024", "12/05/2024", 99), "");
    EXPECT_EQ(Esito("16", "10/05/2024", "11/05/2024", 99), "Trovato Cliente n. 10");  // the last card looked at
    EXPECT_EQ(Esito("16", "10/05/2024", "11/05/2024", 59), "");
    EXPECT_EQ(Esito("12", "09/05/2024", "12/05/2024", 0, "O"), "");  // kind O of a new booking skips guests
}

TEST_F(CameraLibera, OtherBookingsTakeTheRoomByStatusAndPersons) {
    Riga(61, "12", "DBL", 1, "20240510", "20240515", "C");
    Riga(62, "14", "DBL", 1, "20240510", "20240515", "C", 0);
    // Statuses that hold no room: waiting list, enquiry, cancelled, with a penalty.
    for (const auto& [n, stato] : {std::pair{64, "W"}, std::pair{65, "I"}, std::pair{66, "A"}, std::pair{67, "P"}})
        Riga(n, "16", "DBL", 1, "20240510", "20240515", stato);
    Riga(63, "17", "DBL", 1, "20240510", "20240515", "T");  // awaiting its deposit: held as an optioned one
    Riga(68, "18", "DBL", 1, "20240510", "20240515", "O");
    Riga(69, "18", "DBL", 1, "20240510", "20240515", "D", 2, 2);  // another hotel
    EXPECT_EQ(Esito("12", "15/05/2024", "17/05/2024", 57), "");  // arrives when the other leaves
    EXPECT_EQ(Esito("12", "08/05/2024", "10/05/2024", 57), "");
    EXPECT_EQ(Esito("12", "14/05/2024", "17/05/2024", 57), "Trovata Prenotazione n. 61");
    EXPECT_EQ(Esito("12", "14/05/2024", "17/05/2024", 61), "");  // its own rows
    EXPECT_EQ(Esito("14", "11/05/2024", "12/05/2024", 57), "");
    EXPECT_EQ(Esito("16", "11/05/2024", "12/05/2024", 57), "");
    EXPECT_EQ(Esito("17", "11/05/2024", "12/05/2024", 57), "Trovata Prenotazione n. 63");
    EXPECT_EQ(Esito("18", "11/05/2024", "12/05/2024", 57), "Trovata Prenotazione n. 68");
    EXPECT_EQ(Esito("12", "11/05/2024", "12/05/2024", -7), "");  // another workstation's working number
}

TEST_F(CameraLibera, TheSaveOfAnOrdinaryBookingFindsOtherBookings) {
    Riga(61, "12", "DBL", 1, "20240510", "20240515", "C");
    EXPECT_EQ(Esito("12", "14/05/2024", "17/05/2024", 0), "Trovata Prenotazione n. 61");
    EXPECT_EQ(core::G().PrenotazioneTrovata, 0);
}

TEST_F(CameraLibera, AllotmentBlocksAndTheLastConflictingRow) {
    Riga(120, "12", "DBL", 1, "20240501", "20240520", "R");
    Riga(57, "14", "DBL", 1, "20240501", "20240520", "R");
    Riga(58, "14", "DBL", 1, "20240510", "20240512", "C");
    core::G().CodiceAllotment = 120;
    // A new booking at this workstation drawn from block 120.
    EXPECT_EQ(Esito("12", "10/05/2024", "12/05/2024", NumeroProvvisorio()), "");
    EXPECT_EQ(Esito("14", "10/05/2024", "12/05/2024", NumeroProvvisorio()), "Trovata Prenotazione n. 58");
    EXPECT_EQ(core::G().PrenotazioneTrovata, 0);
    // A stored booking 57 conflicts with the block's rows.
    EXPECT_EQ(Esito("12", "10/05/2024", "12/05/2024", 57), "Trovata Prenotazione (Allotment) n. 120");
    EXPECT_EQ(core::G().PrenotazioneTrovata, 120);
    EXPECT_EQ(Esito("14", "10/05/2024", "12/05/2024", 99), "Trovata Prenotazione n. 58");
    EXPECT_EQ(core::G().PrenotazioneTrovata, 0);
}

TEST_F(CameraLibera, TheReasonFoundLastWins) {
    Inagibile("12", "20240501", "20240510");
    Ospite(7, 57, "12", "20240508", "20240512");
    EXPECT_EQ(Esito("12", "10/05/2024", "12/05/2024", 99), "Trovato Cliente n. 7");
    Riga(61, "12", "DBL", 1, "20240510", "20240515", "C");
    EXPECT_EQ(Esito("12", "10/05/2024", "12/05/2024", 99), "Trovata Prenotazione n. 61");
}

// A booking saved by another workstation after this one last looked is found.
TEST_F(CameraLibera, ABookingSavedMeanwhileByAnotherProcessIsFound) {
    Riga(61, "14", "DBL", 1, "20240510", "20240515", "C");
    EXPECT_EQ(Esito("12", "10/05/2024", "12/05/2024", 0), "");
    db::CloseAll();  // connections are not shared across fork
    pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        int esito = 0;
        try {
            db::Database d = db::OpenDatabase("Camere_Prenotazione.mdb");
            db::Recordset rs = d.OpenRecordset("Camere_Prenotazione");
            rs.AddNew();
            for (const auto& [campo, valore] :
                 {std::pair<const char*, db::Value>{"NumeroHotel", 1}, {"NumeroPrenotazione", 62},
                  {"NumeroCamera", "12"}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1}, {"DataArrivo", "20240511"},
                  {"DataPartenza", "20240513"}, {"TipoPrenotazione", "O"}, {"NumeroPersone", 2}})
                rs[campo] = valore;
            rs.Update();
        } catch (...) {
            esito = 1;
        }
        _exit(esito);
    }
    int stato = 0;
    waitpid(figlio, &stato, 0);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    EXPECT_EQ(Esito("12", "10/05/2024", "12/05/2024", 0), "Trovata Prenotazione n. 62");
}

// A booking's own stored changes take their rooms from its other parties
// as another booking's do, on the nights they hold them; the changes of the
// line asked for (those that hang off a line of the room on the nights
// asked, or that the caller names) are its own guests'. The check of one
// room and the reading of many for one stay give the same answer.
TEST_F(CameraLibera, ABookingsOwnChangesTakeTheRoomFromItsOtherParties) {
    Riga(61, "12", "DBL", 1, "20240510", "20240515", "C");
    Riga(61, "14", "DBL", 1, "20240510", "20240515", "C");
    const auto cambio = [&](const char* data_, const char* da, const char* a) {
        data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                 {{"NumeroHotel", 1}, {"CodiceCliente", 0}, {"NumeroPrenotazione", 61}, {"DataCambio", data_},
                  {"NumeroCameraP", da}, {"NumeroCameraD", a}, {"Registrazione", " "}});
    };
    cambio("20240512", "12", "16");  // line 12's guests to 16 from 12 May
    cambio("20240511", "14", "18");  // line 14's guests to 18 on 11 May, and back on 13 May
    cambio("20240513", "18", "14");
    const std::string dal16 = "Trovata la stessa prenotazione (cambio del 12/05/2024 dalla camera 12)";
    const struct {
        const char* camera;
        const char* arrivo;
        const char* partenza;
        int32_t n;
        std::string atteso;
    } casi[] = {
        {"16", "10/05/2024", "15/05/2024", 61, dal16},
        {"16", "14/05/2024", "16/05/2024", 61, dal16},
        {"16", "10/05/2024", "12/05/2024", 61, ""},  // before the change
        {"16", "10/05/2024", "15/05/2024", 57, "Trovato Cambio Camera della Prenotazione n. 61"},
        {"12", "10/05/2024", "15/05/2024", 61, ""},  // line 12: its chain is its own
        {"14", "10/05/2024", "15/05/2024", 61, ""},  // line 14: its chain comes back to it
        {"18", "11/05/2024", "13/05/2024", 61, "Trovata la stessa prenotazione (cambio del 11/05/2024 dalla camera 14)"},
        {"18", "13/05/2024", "15/05/2024", 61, ""},  // left again
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.camera) + " " + c.arrivo + "-" + c.partenza + " for " + std::to_string(c.n));
        EXPECT_EQ(Esito(c.camera, c.arrivo, c.partenza, c.n), c.atteso);
        core::G().TestoAppoggio = "prima";
        CamereOccupate molte(c.arrivo, c.partenza, "P", c.n);
        EXPECT_EQ(molte.Libera(c.camera), c.atteso.empty());
        EXPECT_EQ(core::G().TestoAppoggio, c.atteso.empty() ? "prima" : c.atteso);
    }
    // A change being stored or deleted is the asking party's own.
    EXPECT_TRUE(CtrlCameraOccupata("16", "12/05/2024", "15/05/2024", "P", 61, 0, {{61, "20240512", "12", "16"}}));
    // The save (n 0, its booking's guests named) reads the booking's changes once its lines are stored.
    EXPECT_TRUE(CtrlCameraOccupata("16", "10/05/2024", "15/05/2024", "P", 0, 61));
}

}  // namespace
}  // namespace occupancy
