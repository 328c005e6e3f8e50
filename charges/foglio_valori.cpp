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

// The widest amount the price boxes take as typed: ten characters.
constexpr text::Currency kMassimoImporto = text::Currency::FromRaw(99'999'999'900);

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

bool FoglioArrangiamento::ValoreAccettato(int Index) {
    core::LimitiValore limiti;
    switch (Index) {
    // The whole numbers: the accounts and the room's flags,
    // as many digits as their boxes hold.
    case 3: return core::CasellaDichiarataAccettata(Text1(3), "Arrangiamento");
    case 7: limiti = {"N.Conto", 0, 99, 0}; break;
    case 9: limiti = {"Extra su C.", 0, 99, 0}; break;
    case 10: limiti = {"Food", 0, 9, 0}; break;
    case 11: limiti = {"Bev.", 0, 9, 0}; break;
    case 4: limiti = {"Quantità", 0, 9999, 2}; break;
    case 5:
    case 6: {
        // A reduction's prices are signed by the sheet itself, and so is
        // the total of any line whose unit price is.
        const std::string tipo = TipoDellaVoce(CodiceLetto());
        const bool segnato = tipo == "D" || tipo == "S" || Index == 6;
        // A total counted from a quantity with decimals may carry more than two.
        limiti = {Index == 5 ? "Unitario" : "Totale", segnato ? -kMassimoImporto : text::Currency{}, kMassimoImporto,
                  Index == 5 ? 2 : 4};
        break;
    }
    // 0, what a room saved without package days carries, charges every day as 1 does.
    case 8: limiti = {"Add. ogni", 0, 999, 0}; break;
    default: return true;
    }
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
