// Field entry of the seasonal arrangement sheet: Enter confirms a field
// (normalise, look up, fill what depends on it, move on), Escape in the item
// code leaves the sheet.
#include "charges/tariffe.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "seasonal_pricing/ArranPreno2.h"
#include "seasonal_pricing/ArranPreno2_comune.h"

namespace seasonal_pricing {

void ArranPreno2::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii == forms::vbKeyEscape) {
        if (Index == 3) Tasto_Click(2);
        return;
    }
    if (KeyAscii != forms::vbKeyReturn) return;
    Sorvegliato([&] { Invio(Index); });
}

void ArranPreno2::Invio(int Index) {
    auto& g = G();
    if (InvioComune(Index)) return;
    // After the price list: the item code once the room has lines of an arrangement.
    auto dopoListino = [&] { VaiA(Riempito(Text1(2).Text()) && List1(0).ListCount() > 0 ? 3 : 2); };
    switch (Index) {
    case 0: {
        const std::string cal = Normalizza(0, 0);
        if (!Riempito(cal)) return VaiA(12);
        db::Recordset rs = db::OpenDatabase("Calendari.mdb")
                               .OpenRecordset("Select * From Calendari Where NumeroHotel = ? and Sigla = ? and Data = ?",
                                              {g.NumeroHotel, cal, core::DataArchivio(Text1(12).Text())});
        if (rs.Eof()) return;
        Text1(1).SetText(rs["SiglaTariffario"].AsString());
        return VaiA(12);
    }
    case 1: {
        const std::string tar = Normalizza(1, 0);
        if (!Riempito(tar) || InvioListino(tar)) dopoListino();
        return;
    }
    case 2:
        if (Riempito(Text1(1).Text()))
            CalcolaArrangiamento();
        else
            CaricaArrangiamento();
        return;
    case 3: return InvioVoce();
    case 5: return InvioUnitario();
    case 6:
        if (!ValoreAccettato(6) || BloccoPrezzo(6, TotaleIniziale)) return;
        TotaleIniziale = Importo(Normalizza(6, 2));
        return VaiA(7);
    case 12:
    case 13: return InvioData(Index, 1);
    default: return;
    }
}

void ArranPreno2::InvioVoce() {
    if (!ValoreAccettato(3)) return;
    // The code its check read ("1.000" is item 1000), before the box is cleaned.
    const long long codice = CodiceLetto().value_or(0);
    Text1(3).SetText(FormattaCampo(std::string_view(Text1(3).Text()), 1));
    if (codice <= 0) return;
    // A component is looked up under the price list's code, as the sheet always has.
    CompilaVoce(codice, Text1(1).Text(), TipoVoceCorrente);
}

void ArranPreno2::InvioUnitario() {
    if (!ValoreAccettato(5) || BloccoPrezzo(5, UnitarioIniziale)) return;
    const Currency u = UnitarioDelTipo(TipoVoceCorrente);
    // What the kind rule wrote is the field's price now, not a change by hand.
    UnitarioIniziale = u;
    TotaleDellaRiga(u);
}

}  // namespace seasonal_pricing
