/*
 * Reads the room lines of one booking with a single query and turns each row into a plain struct
 * with the blanks already resolved. The query is described apart from its reading, so both roads,
 * alone or opened with others, share the same select and the same conversion.
 */
#include "core/righe_camere.h"

#include "platform/text/text.h"

namespace core {

db::DaAprire LetturaRigheCamere(int16_t hotel, int32_t n, const std::string& file) {
    return {db::OpenDatabase(file),
            "SELECT NumeroCamera, TipoCamera, RigheCamera, DataArrivo, DataPartenza, TipoPrenotazione, NumeroPersone, "
            "QuantitàCamere FROM Camere_Prenotazione WHERE NumeroHotel = ? and NumeroPrenotazione = ?",
            {hotel, n}};
}

std::vector<RigaCamere> LeggiRigheCamere(int16_t hotel, int32_t n, const std::string& file) {
    const db::DaAprire l = LetturaRigheCamere(hotel, n, file);
    db::Recordset rs = db::Database(l.db).OpenRecordset(l.select, l.params);
    return RigheCamereDa(rs);
}

// Goes from the recordset's current row to its end, so the recordset can be read this way only
// once.
std::vector<RigaCamere> RigheCamereDa(db::Recordset& rs) {
    std::vector<RigaCamere> v;
    // A Null text field becomes an empty string.
    const auto testo = [&](const char* campo) { return rs[campo].IsNull() ? std::string() : rs[campo].AsString(); };
    for (; !rs.Eof(); rs.MoveNext())
        v.push_back({testo("NumeroCamera"), testo("TipoCamera"), testo("RigheCamera"), testo("DataArrivo"),
                     testo("DataPartenza"), text::Trim(testo("TipoPrenotazione")),
                     rs["NumeroPersone"].IsNull() ? 0.0 : rs["NumeroPersone"].AsDouble(),
                     rs["QuantitàCamere"].IsNull() ? 0L : static_cast<long>(rs["QuantitàCamere"].AsLong())});
    return v;
}

}  // namespace core
