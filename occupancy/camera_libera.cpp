// The free-room check: out-of-service periods, guests in house, other
// bookings. Each call reads the files afresh, so it sees what other
// workstations stored up to that moment.
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace occupancy {

int32_t NumeroProvvisorio() { return -files::PCLocal(); }

bool CtrlCameraOccupata(const std::string& camera, const std::string& arrivo, const std::string& partenza,
                        const std::string& tipo, int32_t n) {
    core::Globals& g = core::G();
    const int16_t hotel = g.NumeroHotel;
    const std::string dal = DataArchivio(arrivo), al = DataArchivio(partenza);
    bool libera = true;
    g.PrenotazioneTrovata = 0;

    // Out of service: the last day is included.
    {
        db::Database d = db::OpenDatabase("Generico.mdb");
        db::Recordset rs = d.OpenRecordset(
            "SELECT NumeroCamera FROM Camere_Inagibili WHERE NumeroHotel = ? AND NumeroCamera = ? "
            "AND DataInizio < ? AND DataFine >= ?",
            {hotel, camera, al, dal});
        if (!rs.Eof()) {
            libera = false;
            g.TestoAppoggio = "Trovata Camera Inagibile";
        }
    }

    // Guests in house; the booking's own guests are no conflict.
    if (!(tipo == "O" && n <= 0)) {
        db::Database d = db::OpenDatabase("Scheda_Cliente.mdb");
        db::Recordset rs = d.OpenRecordset(
            "SELECT NumeroProgressivo, NumeroPrenotazione FROM Scheda_Cliente WHERE NumeroHotel = ? "
            "AND NumeroCamera = ? AND Partito <> ? AND DataArrivo < ? AND DataPartenza > ? AND NumeroProgressivo > 0",
            {hotel, camera, "S", al, dal});
        if (!rs.Eof()) {
            bool propri = false;
            long ultima = 0;
            for (; !rs.Eof(); rs.MoveNext()) {
                ultima = rs["NumeroProgressivo"].AsLong();
                if ((n > 0 && rs["NumeroPrenotazione"].AsLong() == n) || ultima == n) propri = true;
            }
            if (!propri) {
                libera = false;
                g.TestoAppoggio = "Trovato Cliente n. " + std::to_string(ultima);
            }
        }
    }

    // Other bookings. n > 0: all but n; the working number: all but the
    // allotment block drawn from; 0 (the save, whose own rows are already
    // taken out): all of them.
    std::string escluso;
    db::Params p;
    p.reserve(5);
    for (const db::Value& v : {db::Value(hotel), db::Value(camera), db::Value(al), db::Value(dal)}) p.push_back(v);
    if (n > 0) {
        escluso = " AND NumeroPrenotazione <> ?";
        p.push_back(n);
    } else if (n == NumeroProvvisorio()) {
        escluso = " AND NumeroPrenotazione <> ?";
        p.push_back(g.CodiceAllotment);
    } else if (n != 0) {
        return libera;
    }
    db::Database d = db::OpenDatabase("Camere_Prenotazione.mdb");
    db::Recordset rs = d.OpenRecordset(
        "SELECT NumeroPrenotazione, TipoPrenotazione FROM Camere_Prenotazione WHERE NumeroHotel = ? "
        "AND NumeroCamera = ? AND DataArrivo < ? AND DataPartenza > ? AND NumeroPersone > 0 AND NumeroPrenotazione > 0" +
            escluso,
        p);
    // Confirmed, drawn from an allotment, optioned and allotment blocks hold
    // the room (tested here: a list of texts in the criterion costs more than
    // the few rows it would spare). The last row found decides the reason.
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string stato = text::Trim(rs["TipoPrenotazione"].AsString());
        if (!(text::EqualsNoCase(stato, "C") || text::EqualsNoCase(stato, "D") || text::EqualsNoCase(stato, "O") ||
              text::EqualsNoCase(stato, "R")))
            continue;
        const long trovata = rs["NumeroPrenotazione"].AsLong();
        libera = false;
        if (text::EqualsNoCase(stato, "R")) {
            g.PrenotazioneTrovata = static_cast<int32_t>(trovata);
            g.TestoAppoggio = "Trovata Prenotazione (Allotment) n. " + std::to_string(trovata);
        } else {
            g.PrenotazioneTrovata = 0;
            g.TestoAppoggio = "Trovata Prenotazione n. " + std::to_string(trovata);
        }
    }
    return libera;
}

}  // namespace occupancy
