// Designer part of the department discounts: the department lines in a
// frame, the discount entry under them and "&Registra".
#include "customers/ScontoAbituali.h"
#include "core/valori_digitati.h"
#include "platform/forms/layout.h"

namespace customers {

void ScontoAbituali::Disegna() {
    Dialogo("Sconti per reparto", 5400, 5400);
    Add(SSFrame1, 0).Move(120, 60, 5040, 4140);
    Add(List1, 0, &SSFrame1(0)).Move(120, 300, 4800, 3660);
    List1->SetFont(forms::Font{"Courier New", 8.25});
    forms::RowLayout riga(*this, 240, 4320, 330, 0, 60);
    riga.next().label(Label1, 0, "Sconto applicato ", 1500).field(Text1, 0, 700).label(Label1, 1, "%", 300);
    core::DichiaraColonna(Text1(0), "Sconto applicato", "ScoRep_Abituali.mdb", "ScoRepAbi", "Sconto");
    riga.skip(600).button(T, 0, "&Registra", 1500);
}

}  // namespace customers
