// The free-room check of many rooms at once and the automatic room choice
// built on it, held against the room-by-room check they replace.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "occupancy/camere_preno.h"
#include "occupancy/test_helpers.h"
#include "platform/text/text.h"

namespace occupancy {
namespace {

// What a check leaves behind: the answer and the two shared values it sets.
using Verdetto = std::tuple<bool, std::string, int32_t>;

Verdetto Leggi(bool libera) { return {libera, core::G().TestoAppoggio, core::G().PrenotazioneTrovata}; }

void Azzera() {
    core::G().TestoAppoggio = "prima";
    core::G().PrenotazioneTrovata = 999;
}

class SceltaCamere : public test::Occupazione {
protected:
    void Stanza(const std::string& numero, const std::string& tipo, int posti = 2, const char* agibile = "S",
                int16_t hotel = 1) {
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", hotel}, {"NumeroCamera", numero}, {"TipoCamera", tipo}, {"PostiLetto", posti},
                  {"Agibile", agibile}});
    }
    void Inagibile(const db::Value& camera, const std::string& dal, const std::string& al, int16_t hotel = 1) {
        data.add("Generico.mdb", "Camere_Inagibili",
                 {{"NumeroHotel", hotel}, {"NumeroCamera", camera}, {"DataInizio", dal}, {"DataFine", al}});
    }
    void Ospite(long scheda, long prenotazione, const db::Value& camera, const std::string& arrivo,
                const std::string& partenza, const std::string& partito = " ", int16_t hotel = 1) {
        data.add("Scheda_Cliente.mdb", "Scheda_Cliente",
                 {{"NumeroHotel", hotel}, {"NumeroProgressivo", scheda}, {"NumeroPrenotazione", prenotazione},
                  {"NumeroCamera", camera}, {"DataArrivo", arrivo}, {"DataPartenza", partenza}, {"Partito", partito}});
    }
};

// Rows that test how a room number is compared (case, trailing and leading
// blanks, no number at all), whose rows are no conflict, and which rows hold
// a room; every room, stay, kind and booking number below is checked both
// ways and must give the same answer and leave the same reason.
TEST_F(SceltaCamere, TheCheckOfManyRoomsAgreesWithTheRoomByRoomCheck) {
    Inagibile("12", "20240501", "20240510");
    Inagibile("a7 ", "20240512", "20240515");
    Inagibile(db::Value(), "20240501", "20240531");
    Inagibile("14", "20240501", "20240531", 2);
    Ospite(7, 57, "14", "20240508", "20240511");
    Ospite(8, 58, "14", "20240509", "20240512");
    Ospite(9, 59, "16", "20240508", "20240512", "S");
    Ospite(10, 60, "A7", "20240511", "20240513");
    Ospite(11, 61, db::Value(), "20240501", "20240531");
    Ospite(12, 62, " 22", "20240509", "20240513");
    Ospite(13, 63, "18", "20240501", "20240531", " ", 2);
    Riga(57, "16", "DBL", 1, "20240509", "20240511", "C");
    Riga(70, "16", "DBL", 1, "20240510", "20240513", "o");
    Riga(120, "18", "DBL", 1, "20240501", "20240520", "R");
    Riga(71, "18", "DBL", 1, "20240511", "20240512", "T");
    Riga(72, "20", "DBL", 1, "20240510", "20240512", "D", 0);
    Riga(73, "20", "DBL", 1, "20240511", "20240514", "D");
    Riga(121, "20", "DBL", 1, "20240501", "20240531", "R");
    Riga(74, "a7  ", "DBL", 1, "20240513", "20240516", "C");
    Riga(0, "24", "DBL", 1, "20240501", "20240531", "C");
    Riga(-1, "24", "DBL", 1, "20240501", "20240531", "C");
    Riga(75, "", "DBL", 1, "20240510", "20240512", "C");
    Riga(76, "  ", "DBL", 1, "20240512", "20240514", "O");
    Riga(78, "22", "DBL", 1, "20240501", "20240531", "C", 2, 2);
    // Rows stored in another order than their departures: the reason names the last stored.
    Riga(80, "26", "DBL", 1, "20240509", "20240515", "C");
    Riga(81, "26", "DBL", 1, "20240510", "20240511", "C");
    Riga(122, "26", "DBL", 1, "20240510", "20240511", "R");
    Ospite(20, 90, "28", "20240509", "20240515");
    Ospite(21, 91, "28", "20240510", "20240511");
    core::G().CodiceAllotment = 120;

    const std::vector<std::string> camere{"12", "14", "16", "18", "20", "A7",  "a7",
                                          "22", " 22", "24", "26", "28", "", "99"};
    const std::pair<const char*, const char*> soggiorni[] = {
        {"10/05/2024", "12/05/2024"}, {"12/05/2024", "13/05/2024"}, {"01/05/2024", "31/05/2024"},
        {"15/05/2024", "16/05/2024"}, {"20/05/2024", "22/05/2024"}};
    const int32_t numeri[] = {0, 57, 58, 60, 62, 120, NumeroProvvisorio(), -7};
    int confronti = 0, occupate = 0;
    for (const auto& [arrivo, partenza] : soggiorni)
        for (const int32_t n : numeri)
            for (const char* tipo : {"P", "O"}) {
                CamereOccupate tutte(arrivo, partenza, tipo, n);
                for (const std::string& camera : camere) {
                    Azzera();
                    const Verdetto atteso = Leggi(CtrlCameraOccupata(camera, arrivo, partenza, tipo, n));
                    Azzera();
                    const bool libera = tutte.Libera(camera);
                    tutte.Ragione();
                    EXPECT_EQ(Leggi(libera), atteso)
                        << "camera '" << camera << "' " << arrivo << "-" << partenza << " n " << n << " " << tipo;
                    ++confronti;
                    occupate += !std::get<0>(atteso);
                }
            }
    // Both answers are well represented.
    EXPECT_GT(occupate, confronti / 4);
    EXPECT_LT(occupate, confronti * 3 / 4);
}

// The choice as it was made before: the register walked in room order, each
// room checked on its own.
int SceltaDiRiferimento(const RichiestaAssegnazione& q, const std::function<bool(const std::string&)>& inLista,
                        const std::function<bool(const std::string&, int)>& aggiungi) {
    int restanti = q.quantita;
    if (restanti <= 0) return restanti;
    int persone = q.persone;
    db::Database d = db::OpenDatabase("NumeriCamere.mdb");
    db::Recordset rs = d.OpenRecordset("Select * From NumeriCamere Order by NumeroCamera;");
    const char* criterio = "NumeroHotel = ? and TipoCamera = ? and Agibile <> 'I'";
    const db::Params valori{core::G().NumeroHotel, text::Trim(q.tipoCamera)};
    for (bool trovata = rs.FindFirst(criterio, valori); restanti > 0 && trovata;
         trovata = rs.FindNext(criterio, valori)) {
        const std::string camera = text::Trim(rs["NumeroCamera"].AsString());
        if (inLista(camera)) continue;
        if (!CtrlCameraOccupata(camera, q.arrivo, q.partenza, "P", q.prenotazione)) continue;
        int perCamera = persone / restanti;
        const int posti = static_cast<int>(rs["PostiLetto"].AsLong());
        if (perCamera > posti) perCamera = posti;
        if (perCamera <= 0) perCamera = 1;
        persone -= perCamera;
        if (aggiungi(camera, perCamera)) --restanti;
    }
    return restanti;
}

struct Caso {
    const char* nome;
    int quantita, persone;
    const char* tipo;
    const char* arrivo;
    const char* partenza;
    int32_t prenotazione;
    int32_t allotment;                // the workstation's allotment block
    std::vector<std::string> lista;   // rooms already on the screen
    const char* rifiutata;            // a room the screen does not add
    const char* scelta;               // "room:persons ..." and "/ rooms left"
};

// Everything a choice shows: the rooms handed over, the rooms asked about,
// what is left, and the reason the last check left.
struct Esito {
    std::string scelta;
    std::vector<std::string> chieste;
    Verdetto ultimo;
    bool operator==(const Esito&) const = default;
};

Esito Scegli(const Caso& c, bool riferimento) {
    core::G().CodiceAllotment = c.allotment;
    Azzera();
    Esito e;
    const RichiestaAssegnazione q{c.quantita, c.tipo, c.arrivo, c.partenza, c.persone, c.prenotazione, false, ""};
    const auto inLista = [&](const std::string& camera) {
        e.chieste.push_back(camera);
        return std::find(c.lista.begin(), c.lista.end(), camera) != c.lista.end();
    };
    const auto aggiungi = [&](const std::string& camera, int persone) {
        if (camera == c.rifiutata) return false;
        e.scelta += camera + ":" + std::to_string(persone) + " ";
        return true;
    };
    const int restanti = riferimento ? SceltaDiRiferimento(q, inLista, aggiungi) : AssegnaCamere(q, inLista, aggiungi);
    e.scelta += "/ " + std::to_string(restanti);
    e.ultimo = Leggi(false);
    return e;
}

TEST_F(SceltaCamere, TheChoiceIsTheOneTheRoomByRoomWalkMakes) {
    // Text order of the register: 101 102 103 104 105 106 107 12 2 3 a7.
    for (const auto& [numero, posti] : {std::pair{"12", 2}, std::pair{"101", 2}, std::pair{"102", 3},
                                         std::pair{"2", 2}, std::pair{"103", 1}, std::pair{"104", 2},
                                         std::pair{"105", 4}, std::pair{"106", 2}, std::pair{"a7", 2}})
        Stanza(numero, "DBL", posti);
    Stanza("107", "DBL", 2, "I");      // out of service in the register
    Stanza("100", "SGL");              // another type
    Stanza("100", "DBL", 2, "S", 2);   // another hotel
    Stanza("300", "TRP");
    Stanza("3", "DBL");
    Riga(50, "101", "DBL", 1, "20240509", "20240511", "C");   // held on the arrival night
    Riga(51, "102", "DBL", 1, "20240511", "20240513", "O");   // held on the last night
    Riga(52, "103", "DBL", 1, "20240508", "20240510", "C");   // leaves on the arrival day
    Riga(53, "103", "DBL", 1, "20240512", "20240514", "C");   // arrives on the departure day
    Inagibile("104", "20240505", "20240510");                  // out of service up to the arrival day
    Ospite(7, 57, "105", "20240509", "20240511");              // a guest of booking 57 in house
    Riga(54, "106", "DBL", 1, "20240510", "20240512", "W");   // a state that holds no room
    Riga(55, "106", "DBL", 1, "20240510", "20240512", "C", 0);
    Riga(57, "12", "DBL", 1, "20240510", "20240512", "C");
    Riga(120, "2", "DBL", 1, "20240501", "20240531", "R");    // an allotment block
    Riga(60, "A7 ", "DBL", 1, "20240520", "20240522", "c");
    Riga(123, "3", "DBL", 1, "20240501", "20240531", "R");   // stored before a booking leaving earlier
    Riga(63, "3", "DBL", 1, "20240509", "20240511", "C");
    Riga(61, "300", "TRP", 1, "20240510", "20240515", "C");
    Riga(62, "300", "TRP", 1, "20240510", "20240512", "C");

    const int32_t nuova = NumeroProvvisorio();
    const Caso casi[] = {
        {"one room", 1, 2, "DBL", "10/05/2024", "12/05/2024", nuova, 0, {}, "", "103:1 / 0"},
        {"persons spread within the beds", 3, 7, "DBL", "10/05/2024", "12/05/2024", nuova, 0, {}, "",
         "103:1 106:2 a7:2 / 0"},
        {"more rooms than free", 5, 5, "DBL", "10/05/2024", "12/05/2024", nuova, 0, {}, "", "103:1 106:1 a7:1 / 2"},
        {"rooms already in the list", 2, 4, "DBL  ", "10/05/2024", "12/05/2024", nuova, 0, {"103", "a7"}, "",
         "106:2 / 1"},
        {"the booking's own rows and guests", 4, 8, "DBL", "10/05/2024", "12/05/2024", 57, 0, {}, "",
         "103:1 105:2 106:2 12:2 / 0"},
        {"drawn from the allotment block", 4, 4, "DBL", "10/05/2024", "12/05/2024", nuova, 120, {}, "",
         "103:1 106:1 2:1 a7:1 / 0"},
        {"a room the screen does not add", 2, 6, "DBL", "10/05/2024", "12/05/2024", nuova, 0, {}, "103",
         "106:2 a7:2 / 0"},
        {"none free", 1, 2, "TRP", "11/05/2024", "12/05/2024", nuova, 0, {}, "", "/ 1"},
        {"no room of the type", 2, 2, "QUA", "11/05/2024", "12/05/2024", nuova, 0, {}, "", "/ 2"},
        {"another week, letter case of the room", 10, 20, "DBL", "20/05/2024", "22/05/2024", nuova, 0, {}, "",
         "101:2 102:2 103:1 104:2 105:2 106:2 12:2 / 3"},
        {"nothing asked", 0, 2, "DBL", "10/05/2024", "12/05/2024", nuova, 0, {}, "", "/ 0"},
        {"a stored booking changing its rooms", 2, 3, "DBL", "11/05/2024", "12/05/2024", 50, 0, {"101"}, "",
         "103:1 104:2 / 0"},
    };
    for (const Caso& c : casi) {
        const Esito nuovo = Scegli(c, false), vecchio = Scegli(c, true);
        EXPECT_EQ(nuovo.scelta, c.scelta) << c.nome;
        if (std::string(c.nome) == "none free") {  // of two bookings holding the room, the one stored last
            EXPECT_EQ(std::get<1>(nuovo.ultimo), "Trovata Prenotazione n. 62");
        }
        EXPECT_EQ(nuovo, vecchio) << c.nome << ": " << nuovo.scelta << " / " << vecchio.scelta << "; "
                                  << std::get<1>(nuovo.ultimo) << " / " << std::get<1>(vecchio.ultimo);
    }
}

}  // namespace
}  // namespace occupancy
