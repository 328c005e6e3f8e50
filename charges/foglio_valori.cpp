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
    // A reduction's unit price is signed by the sheet itself (the total of
    // any line always is): the box takes the bounds of the item it prices.
    if (Index == 5) {
        const std::string tipo = TipoDellaVoce(CodiceLetto());
        core::DichiaraValore(Text1(5), foglio::LimitiUnitario(tipo == "D" || tipo == "S"));
    }
    return core::CasellaDichiarataAccettata(Text1(Index), "Arrangiamento");
}

bool FoglioArrangiamento::ValoriAccettati() {
    for (int i : {3, 4, 5, 6, 7, 8, 9, 10, 11})
        if (!ValoreAccettato(i)) return false;
    return true;
}

}  // namespace charges
