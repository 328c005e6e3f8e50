// Allotment usage counters of the contract days in `Riserva`.
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/text/text.h"

namespace occupancy {

void AggiornaUsoAllotment(int32_t codiceTitolare, const std::string& tipoTitolare, const std::string& inizio,
                          const std::string& fine, const std::string& tipoCamera, const std::string& camera,
                          long camere) {
    if (!db::FileExists("Allotments.mdb")) return;
    const int16_t hotel = core::G().NumeroHotel;
    const std::string tipo = text::Trim(tipoCamera), stanza = text::Trim(camera);
    db::Database d = db::OpenDatabase("Allotments.mdb");
    // Held from the choice of the rows to their update: what another
    // workstation adds meanwhile is added to, not overwritten.
    db::Transaction tr(d);
    static constexpr const char* sql =
        "SELECT * FROM Riserva WHERE NumeroHotel = ? AND TipoDitta = ? AND CodiceDitta = ? AND TipoCamere = ? "
        "AND DataAllotments >= ? ORDER BY TipoDitta, CodiceDitta, DataAllotments";
    const db::Params scelta{hotel, tipoTitolare, codiceTitolare, tipo, inizio};
    const auto diQuestaCamera = [&](db::Recordset& rs) {
        return text::EqualsNoCase(text::Trim(rs["NumeroCamera"].AsString()), stanza);
    };

    // A contract that names the booked room among the selected days counts
    // that room's rows only; otherwise every row of the type.
    bool soloCamera = false;
    for (db::Recordset rs = d.OpenRecordset(sql, scelta); !rs.Eof() && !soloCamera; rs.MoveNext())
        soloCamera = diQuestaCamera(rs);

    for (db::Recordset rs = d.OpenRecordset(sql, scelta); !rs.Eof(); rs.MoveNext()) {
        if (text::Trim(rs["DataAllotments"].AsString()) >= fine || (soloCamera && !diQuestaCamera(rs))) continue;
        const bool scaduto = text::Trim(rs["Scaduto"].AsString()) == "S";
        rs.Edit();
        rs["CamereUtilizzate"] = rs["CamereUtilizzate"].AsLong() + camere;
        if (!scaduto) {
            rs["CamereNonUtilizzate"] = rs["CamereNonUtilizzate"].AsLong() - camere;
            rs["Scaduto"] = "*";
        }
        rs.Update();
    }
    tr.Commit();
}

}  // namespace occupancy
