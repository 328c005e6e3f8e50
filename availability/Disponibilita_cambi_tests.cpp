// The chart, its day detail and the channels' availability files count the
// rooms as the free-room check holds them, stored room changes included:
// a change moves the guests, and so a room of one type to another, while
// the board keeps what the lines posted.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "availability/DettaglioDispo.h"
#include "availability/grafico_test_fixture.h"
#include "booking_records/CambioCamera.h"
#include "core/canali.h"
#include "core/dates.h"
#include "core/testo.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("GraficoCambi.*");

namespace availability::prova {
namespace {

// Hotel 1's doubles 101-110 and singles 201-205, the channel on for both.
class GraficoCambi : public Grafico {
protected:
    GraficoCambi() {
        for (int i = 1; i <= 10; ++i) Stanza(std::to_string(100 + i), "DBL");
        for (int i = 1; i <= 5; ++i) Stanza(std::to_string(200 + i), "SGL");
        data.writeParametri({{core::ParametroDisponibilitaCanale, "S"}});
        for (const char* t : {"DBL", "SGL"}) data.add("Wubook.mdb", "Rooms", {{"Sigla", t}});
        G().NumeroHotel = 1;
    }
    void Stanza(const std::string& numero, const char* tipo) {
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 1}, {"NumeroCamera", numero}, {"TipoCamera", tipo}, {"PostiLetto", 2},
                  {"Agibile", "S"}});
    }
    // The room-change window of booking n: a change typed and stored
    // (`registra`) or the stored one of that date and room deleted.
    void Finestra(int32_t n, const std::string& giorno, const std::string& da, const std::string& a, bool registra) {
        G().NumeroPrenotazione = n;
        ui.expectDialog("CambioCamera", [&](forms::Form& f) {
            auto& w = static_cast<booking_records::CambioCamera&>(f);
            w.Text1(0).SetText(giorno);
            w.Text1(1).SetText(da);
            w.Text1(2).SetText(a);
            w.T(registra ? 0 : 1).click();
            w.T(2).click();
        });
        forms::App().Get<booking_records::CambioCamera>().Show(forms::vbModal);
        ui.verifyAllExpectationsMet();
        G().NumeroPrenotazione = 0;
    }
    // The rooms of the type free for the night of `giorno` (DD/MM/YYYY) to the booking card's check.
    static long LiberePerControllo(const std::string& tipo, const std::string& giorno) {
        const int primo = tipo == "DBL" ? 101 : 201, quante = tipo == "DBL" ? 10 : 5;
        long libere = 0;
        for (int i = 0; i < quante; ++i)
            libere += occupancy::CtrlCameraOccupata(std::to_string(primo + i), giorno, core::SommaGiorni(giorno, 1), "P",
                                                    99999);
        return libere;
    }
    // The channel files written so far, oldest first.
    static std::vector<std::vector<std::string>> FileCanale() {
        std::vector<std::string> nomi = files::List("WBValuesRooms*.txt");
        std::sort(nomi.begin(), nomi.end());
        std::vector<std::vector<std::string>> v;
        for (const std::string& n : nomi) v.push_back(*files::ReadLines(n));
        return v;
    }
    // Every value of a channel file against the card's check on its day, and its types.
    static void FileComeControllo(const std::vector<std::string>& file, const std::vector<std::string>& tipi) {
        std::vector<std::string> visti;
        for (const std::string& riga : file) {
            std::vector<std::string> campi;
            for (size_t da = 0, a; (a = riga.find(',', da)) != std::string::npos; da = a + 1)
                campi.push_back(riga.substr(da, a - da));
            ASSERT_GE(campi.size(), 4u) << riga;
            visti.push_back(campi[1]);
            for (size_t i = 3; i < campi.size(); ++i) {
                const std::string giorno = core::SommaGiorni(campi[0], int(i) - 3);
                EXPECT_EQ(campi[i], std::to_string(LiberePerControllo(campi[1], giorno))) << campi[1] << " " << giorno;
            }
        }
        EXPECT_EQ(visti, tipi);
    }
    // The day detail of a cell of the chart's detailed view: its booking lines as "number room type".
    std::vector<std::string> Dettaglio(Disponibilita& f, int riga, int colonna) {
        std::vector<std::string> righe;
        ui.expectDialog("DettaglioDispo", [&](forms::Form& d) {
            auto& det = static_cast<DettaglioDispo&>(d);
            for (int i = 0; i < det.List1->ListCount(); ++i) {
                const std::string l = det.List1->List(i);
                if (text::Mid(l, 123, 4) != "Pren") continue;
                righe.push_back(text::Trim(text::Mid(l, 128, 6)) + " " + text::Trim(text::Mid(l, 94, 6)) + " " +
                                text::Trim(text::Mid(l, 88, 5)) + " x" + text::Trim(text::Mid(l, 84, 3)));
            }
            det.Tasto(0).click();
        });
        f.Grid1->clickCell(riga, colonna);
        ui.verifyAllExpectationsMet();
        std::sort(righe.begin(), righe.end());
        return righe;
    }
};

// Booking 1 (confirmed) moves from a double to a single; booking 2
// (optioned) from a single to a double and on to another single, a chain;
// booking 3's change to a single is stored and deleted again. Each change
// stored or deleted tells the channel of both types over its nights; then
// the reduced and detailed chart, the day detail of every cell and each
// booking's channel file say of every day shown what the card's check says.
TEST_F(GraficoCambi, TheChartTheDayDetailAndTheChannelFilesCountTheRoomsAsTheCheckDoes) {
    Prenotazione(1, "C", "DBL", "101", "20240801", "20240808");
    Prenotazione(2, "O", "SGL", "202", "20240802", "20240809");
    Prenotazione(3, "C", "DBL", "103", "20240801", "20240806");
    Prenotazione(4, "C", "DBL", "104", "20240801", "20240805");

    const struct {
        int32_t n;
        const char *giorno, *da, *a;
        bool registra;
        std::vector<std::string> tipi;  // the file's lines: the type left, then the type taken
        const char* primo;              // the file's first day: the change's
        size_t giorni;                  // and its days: to the morning the guests leave the room taken
    } azioni[] = {
        {1, "03/08/2024", "101", "201", true, {"DBL", "SGL"}, "03/08/2024", 6},
        {2, "04/08/2024", "202", "102", true, {"SGL", "DBL"}, "04/08/2024", 6},
        {2, "06/08/2024", "102", "203", true, {"DBL", "SGL"}, "06/08/2024", 4},
        {3, "02/08/2024", "103", "204", true, {"DBL", "SGL"}, "02/08/2024", 5},
        {3, "02/08/2024", "103", "204", false, {"DBL", "SGL"}, "02/08/2024", 5},
    };
    for (const auto& a : azioni) {
        SCOPED_TRACE(std::to_string(a.n) + " " + a.giorno + (a.registra ? " stored" : " deleted"));
        const size_t prima = FileCanale().size();
        Finestra(a.n, a.giorno, a.da, a.a, a.registra);
        const auto file = FileCanale();
        ASSERT_EQ(file.size(), prima + 1) << "one file for the change";
        FileComeControllo(file.back(), a.tipi);
        ASSERT_FALSE(file.back().empty());
        EXPECT_EQ(file.back()[0].substr(0, 10), a.primo);
        EXPECT_EQ(size_t(std::count(file.back()[0].begin(), file.back()[0].end(), ',')), 3 + a.giorni);
    }
    EXPECT_EQ(data.count("Cambio_Prenotazione.mdb", "Cambio_Prenotazione"), 3);

    // Each booking's file, as its save writes it: the types its changes move
    // the guests between are told with its own.
    const std::vector<std::string> tipiBooking[] = {{"DBL", "SGL"}, {"SGL", "DBL"}, {"DBL"}, {"DBL"}};
    for (int32_t n = 1; n <= 4; ++n) {
        SCOPED_TRACE("booking " + std::to_string(n));
        core::AggiornaWuBook(n);
        FileComeControllo(FileCanale().back(), tipiBooking[n - 1]);
    }

    Disponibilita& f = Apri();
    // The reduced view: 02/08 to 16/08.
    for (int c = 2; c <= 16; ++c) {
        const std::string giorno = Cella(f, 2, c);
        EXPECT_EQ(Cella(f, 3, c), std::to_string(LiberePerControllo("DBL", giorno))) << "DBL " << giorno;
        EXPECT_EQ(Cella(f, 4, c), std::to_string(LiberePerControllo("SGL", giorno))) << "SGL " << giorno;
    }
    // The detailed view: 01/08 to 15/08; every cell's day detail lists the
    // rooms its label counts, in the room and type the guests sleep in.
    f.Tasto(0).click();
    const std::map<std::string, std::vector<std::string>> attese{
        {"05/08/2024 DBL Con", {"3 103 DBL x1"}},
        {"05/08/2024 DBL Opz", {"2 102 DBL x1"}},
        {"05/08/2024 SGL Con", {"1 201 SGL x1"}},
        {"05/08/2024 SGL Opz", {}},
        {"07/08/2024 SGL Opz", {"2 203 SGL x1"}},
        {"02/08/2024 DBL Con", {"1 101 DBL x1", "3 103 DBL x1", "4 104 DBL x1"}},
    };
    size_t confrontate = 0;
    for (int k = 0; k < 2; ++k) {
        const int r = 3 + 6 * k;
        const std::string tipo = Cella(f, r, 0);
        for (int c = 2; c <= 16; ++c) {
            const std::string giorno = Cella(f, 2, c);
            SCOPED_TRACE(tipo + " " + giorno);
            const long libere = LiberePerControllo(tipo, giorno);
            EXPECT_EQ(Cella(f, r + 4, c), std::to_string(libere));
            long prese = 0;
            for (int u = 1; u <= 2; ++u) {  // "Con", "Opz"
                const std::vector<std::string> righe = Dettaglio(f, r + u, c);
                EXPECT_EQ(Cella(f, r + u, c), std::to_string(righe.size())) << Cella(f, r + u, 1);
                prese += long(righe.size());
                if (auto it = attese.find(giorno + " " + tipo + " " + Cella(f, r + u, 1)); it != attese.end()) {
                    EXPECT_EQ(righe, it->second);
                    ++confrontate;
                }
            }
            EXPECT_EQ(prese, (tipo == "DBL" ? 10 : 5) - libere);
        }
    }
    EXPECT_EQ(confrontate, attese.size());
}

}  // namespace
}  // namespace availability::prova
