// The designer part of the arrangement sheet: every control in one frame,
// laid out row by row. Sizes in twips.
#include "charges/ArranPreno.h"

#include "platform/forms/layout.h"

namespace charges {

void ArranPreno::CreaControlli() {
    forms::RowLayout rows = Cornice(8160);
    constexpr int L = 1200, Code = 800;

    rows.next().label(Label1, 0, "Calendario .:", L).field(Text1, 0, Code)
        .at(2400).label(Label1, 1, "Tariffario ..:", L).field(Text1, 1, Code)
        .at(4700).label(Label1, 2, "Arrangiamento :", 1300).field(Text1, 2, Code);
    RigheVoce(rows, L, 2400);
    rows.next().label(Label1, 18, "Dalla data .:", L).field(Text1, 12, 1100)
        .at(2600).label(Label1, 19, "Alla data .:", 900).field(Text1, 13, 1100);
    RigheElenco(rows);
    Rifinisci();
}

}  // namespace charges
