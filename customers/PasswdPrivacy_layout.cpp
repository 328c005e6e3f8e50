// Designer part of the privacy prompt: the masked entry inside its frame.
#include "customers/PasswdPrivacy.h"
#include "platform/forms/dialogo.h"

namespace customers {

void PasswdPrivacy::Disegna() {
    Dialogo("Privacy", 3900, 1500);
    forms::Cornice(*this, SSFrame1, "Inserire Password ", 3540, 900);
    Add(Text1, 0, &SSFrame1(0)).Move(240, 360, 3060, 315);
    Text1->SetPasswordChar("*").SetMaxLength(30).SetBackColor(forms::vbWhite);
}

}  // namespace customers
