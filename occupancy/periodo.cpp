#include "occupancy/periodo.h"

#include <vector>

#include "core/globals.h"
#include "core/testo.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace occupancy {

namespace {

// The eight cases of a period [a, p] against the nights [dal, al): what
// becomes of the row.
enum class Taglio { Cancella, NuovoInizio, NuovaFine, Dividi };

Taglio Caso(const std::string& a, const std::string& p, const std::string& dal, const std::string& al) {
    if (a == dal) return p <= al ? Taglio::Cancella : Taglio::NuovoInizio;
    if (p == al) return a > dal ? Taglio::Cancella : Taglio::NuovaFine;
    if (a > dal) return p < al ? Taglio::Cancella : Taglio::NuovoInizio;
    return p < al ? Taglio::NuovaFine : Taglio::Dividi;
}

}  // namespace

void AggiornaMonitorPeriodo(const std::string& camera, const std::string& dal, const std::string& al,
                            const std::string& modo, int32_t blocco, int32_t /*prenotazione*/,
                            const std::string& nomeDitta) {
    if (modo != "C") return;
    const int16_t hotel = core::G().NumeroHotel;
    const int32_t titolare = core::G().CodiceTitolareAllotment;
    const std::string stanza = text::Trim(camera);

    db::Database generico = db::OpenDatabase("Generico1.mdb");
    db::Recordset rs = generico.OpenRecordset(
        "Select * From Camere_Riserva Where CodiceAllotments = ? and NumeroCamera = ? and DataInizio < ? and "
        "DataFine > ?",
        {blocco, stanza, al, dal});
    if (rs.Eof()) return;
    rs.MoveFirst();
    const std::string a = rs["DataInizio"].AsString(), p = rs["DataFine"].AsString();
    RegistraMonitorAllot(stanza, a, p, "Allotments", 0, hotel, titolare);

    const std::string nome = core::FormattaCampo(std::string_view(nomeDitta), 0);
    switch (Caso(a, p, dal, al)) {
    case Taglio::Cancella:
        rs.Delete();
        break;
    case Taglio::NuovoInizio:
        rs.Edit();
        rs["DataInizio"] = al;
        rs.Update();
        RegistraMonitorAllot(stanza, al, p, nome, 1, hotel, titolare);
        break;
    case Taglio::NuovaFine:
        rs.Edit();
        rs["DataFine"] = dal;
        rs.Update();
        RegistraMonitorAllot(stanza, a, dal, nome, 1, hotel, titolare);
        break;
    case Taglio::Dividi: {
        std::vector<db::Value> campi;
        for (const std::string& f : rs.Fields()) campi.push_back(rs[f].Get());
        db::Recordset nuovo = generico.OpenRecordset("Camere_Riserva");
        nuovo.AddNew();
        for (size_t i = 0; i < campi.size(); ++i) nuovo[rs.Fields()[i]] = campi[i];
        nuovo["DataInizio"] = al;
        nuovo.Update();
        RegistraMonitorAllot(stanza, al, p, nome, 1, hotel, titolare);
        rs.Edit();
        rs["DataFine"] = dal;
        rs.Update();
        RegistraMonitorAllot(stanza, a, dal, nome, 1, hotel, titolare);
        break;
    }
    }
}

}  // namespace occupancy
