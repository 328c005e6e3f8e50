#include "core/righe_camere.h"

#include "platform/db/db.h"
#include "platform/text/text.h"

namespace core {

std::vector<RigaCamere> LeggiRigheCamere(int16_t hotel, int32_t n, const std::string& file) {
    std::vector<RigaCamere> v;
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(
        "SELECT NumeroCamera, TipoCamera, RigheCamera, DataArrivo, DataPartenza, TipoPrenotazione, NumeroPersone, "
        "QuantitàCamere FROM Camere_Prenotazione WHERE NumeroHotel = ? and NumeroPrenotazione = ?",
        {hotel, n});
    const auto testo = [&](const char* campo) { return rs[campo].IsNull() ? std::string() : rs[campo].AsString(); };
    for (; !rs.Eof(); rs.MoveNext())
        v.push_back({testo("NumeroCamera"), testo("TipoCamera"), testo("RigheCamera"), testo("DataArrivo"),
                     testo("DataPartenza"), text::Trim(testo("TipoPrenotazione")),
                     rs["NumeroPersone"].IsNull() ? 0.0 : rs["NumeroPersone"].AsDouble(),
                     rs["QuantitàCamere"].IsNull() ? 0L : static_cast<long>(rs["QuantitàCamere"].AsLong())});
    return v;
}

}  // namespace core
