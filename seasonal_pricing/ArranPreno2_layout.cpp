// The designer part of the seasonal arrangement sheet: every control in one
// frame, row by row in the order the sheet is filled. Sizes in twips.
#include "seasonal_pricing/ArranPreno2.h"

#include "platform/forms/layout.h"

namespace seasonal_pricing {

void ArranPreno2::CreaControlli() {
    forms::RowLayout rows = Cornice(8520);
    constexpr int L = 1500, Code = 800;

    rows.next().label(Label1, 0, "Calendario .:", L).field(Text1, 0, Code)
        .at(3000).label(Label1, 18, "Dalla data ........:", 1500).field(Text1, 12, 1100)
        .at(6000).label(Label1, 19, "Alla data .:", 900).field(Text1, 13, 1100);
    rows.next().label(Label1, 1, "Tariffario ...:", L).field(Text1, 1, Code)
        .at(3000).label(Label1, 2, "Arrangiamento .:", 1500).field(Text1, 2, Code);
    RigheVoce(rows, L, 3000);
    RigheElenco(rows);
    Rifinisci();
}

}  // namespace seasonal_pricing
