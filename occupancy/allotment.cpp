// Allotment usage counters of the contract days in `Riserva`.
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "occupancy/posting_interno.h"
#include "platform/text/text.h"

namespace occupancy {

namespace interno {

void PercorriUso(db::Database& d, int16_t hotel, const UsoAllotment& uso,
                 const std::function<void(db::Recordset&)>& fn) {
    const std::string tipo = text::Trim(uso.tipoCamera), stanza = text::Trim(uso.camera);
    static constexpr const char* sql =
        "SELECT * FROM Riserva WHERE NumeroHotel = ? AND TipoDitta = ? AND CodiceDitta = ? AND TipoCamere = ? "
        "AND DataAllotments >= ? ORDER BY TipoDitta, CodiceDitta, DataAllotments";
    const db::Params scelta{hotel, uso.tipoTitolare, uso.codiceTitolare, tipo, uso.inizio};
    const auto diQuestaCamera = [&](db::Recordset& rs) {
        return text::EqualsNoCase(text::Trim(rs["NumeroCamera"].AsString()), stanza);
    };

    // A contract that names the booked room among the selected days counts
    // that room's rows only; otherwise every row of the type.
    bool soloCamera = false;
    for (db::Recordset rs = d.OpenRecordset(sql, scelta); !rs.Eof() && !soloCamera; rs.MoveNext())
        soloCamera = diQuestaCamera(rs);

    for (db::Recordset rs = d.OpenRecordset(sql, scelta); !rs.Eof(); rs.MoveNext()) {
        if (text::Trim(rs["DataAllotments"].AsString()) >= uso.fine || (soloCamera && !diQuestaCamera(rs))) continue;
        fn(rs);
    }
}

}  // namespace interno

void AggiornaUsoAllotment(int32_t codiceTitolare, const std::string& tipoTitolare, const std::string& inizio,
                          const std::string& fine, const std::string& tipoCamera, const std::string& camera,
                          long camere) {
    if (!db::FileExists("Allotments.mdb")) return;
    db::Database d = db::OpenDatabase("Allotments.mdb");
    // Held from the choice of the rows to their update: what another
    // workstation adds meanwhile is added to, not overwritten.
    db::Transaction tr(d);
    const interno::UsoAllotment uso{codiceTitolare, tipoTitolare, inizio, fine, tipoCamera, camera, camere};
    interno::PercorriUso(d, core::G().NumeroHotel, uso, [&](db::Recordset& rs) {
        const bool scaduto = text::Trim(rs["Scaduto"].AsString()) == "S";
        rs.Edit();
        rs["CamereUtilizzate"] = rs["CamereUtilizzate"].AsLong() + camere;
        if (!scaduto) {
            rs["CamereNonUtilizzate"] = rs["CamereNonUtilizzate"].AsLong() - camere;
            rs["Scaduto"] = "*";
        }
        rs.Update();
    });
    tr.Commit();
}

}  // namespace occupancy
