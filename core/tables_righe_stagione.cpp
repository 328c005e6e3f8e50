// The mark of a booking's rows in the files every season shares
// (core/righe_stagione.h): one column, added to every table the declaration
// of a booking's rows names without a season prefix.
#include <vector>

#include "core/righe_stagione.h"
#include "platform/db/schema.h"

namespace {

std::vector<db::TableDecl> Marche() {
    std::vector<db::TableDecl> v;
    for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
        if (core::TabellaConMarca(t.tabella))
            v.emplace_back(db::Table{t.file, t.tabella, {{core::CampoMarca, db::Text(core::LarghezzaMarca)}}, {}, {}});
    return v;
}

const std::vector<db::TableDecl> DichiarazioniMarca = Marche();

}  // namespace
