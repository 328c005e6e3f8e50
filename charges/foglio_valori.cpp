// The arrangement sheets' checks of the counts and amounts a clerk types:
// see foglio_arrangiamento.h.
#include <string>

#include "charges/foglio_arrangiamento.h"
#include "core/globals.h"
#include "core/valori_digitati.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace charges {

namespace {

// The kind of the item the code box names: " " when it is no item.
std::string TipoDellaVoce(const std::optional<long long>& voce) {
    if (!voce || *voce <= 0) return " ";
    db::Recordset v = db::OpenDatabase("VociFattura.mdb")
                          .OpenRecordset("SELECT * FROM VociFattura WHERE NumeroHotel = ? AND Codice = ?",
                                         {core::G().NumeroHotel, *voce});
    return v.Eof() ? " " : text::Trim(v["TipoVoce"].AsString());
}

}  // namespace

std::optional<long long> FoglioArrangiamento::CodiceLetto() const { return core::InteroLetto(Text1(3)); }

text::Currency FoglioArrangiamento::ImportoLetto(int Index) const {
    return core::ImportoLetto(Text1(Index)).value_or(text::Currency{});
}

bool FoglioArrangiamento::ValoreAccettato(int Index) {
    if (!core::Dichiarazione(Text1(Index))) return true;
    if (!core::CasellaDichiarataAccettata(Text1(Index), "Arrangiamento")) return false;
    if (Index != 5 && Index != 6) return true;
    // A reduction's prices are signed by the sheet itself, and so is the
    // total of any line whose unit price is: an item of another kind takes
    // no sign. A total counted from a quantity with decimals may carry more than two.
    const std::string tipo = TipoDellaVoce(CodiceLetto());
    const bool segnato = tipo == "D" || tipo == "S" || Index == 6;
    const core::LimitiValore limiti{Index == 5 ? "Unitario" : "Totale",
                                    segnato ? -foglio::kMassimoImporto : text::Currency{}, foglio::kMassimoImporto, Index == 5 ? 2 : 4};
    if (core::ValoreAccettato(Text1(Index).Text(), limiti, "Arrangiamento")) return true;
    if (Text1(Index).Enabled() && Text1(Index).Visible()) Text1(Index).SetFocus();
    return false;
}

bool FoglioArrangiamento::ValoriAccettati() {
    for (int i : {3, 4, 5, 6, 7, 8, 9, 10, 11})
        if (!ValoreAccettato(i)) return false;
    return true;
}

}  // namespace charges
