// Designer part of the customer import: workbook and sheet at the top, the
// field list and the pair list side by side with the column entry between
// them, the commands at the bottom.
#include "customers/ImportaCliXLS.h"
#include "platform/forms/layout.h"

namespace customers {

void ImportaCliXLS::Disegna() {
    Dialogo("Importazione anagrafiche da un foglio Excel", 8700, 6900);
    forms::RowLayout alto(*this, 120, 180, 330, 90, 120);
    alto.next().label(Label1, 0, "File xls", 900).field(Text1, 0, 5700).button(T, 0, "Sfoglia", 1500);
    alto.next().label(Label1, 1, "Foglio", 900).field(Combo1, 0, 3000);
    Combo1->SetStyle(2);

    Add(List1, 0).Move(120, 1200, 3300, 4200);
    Add(Label1, 2).Move(3600, 1200, 1500, 270).SetCaption("Colonna");
    Add(Text2, 0).Move(3600, 1500, 1500, 330);
    Text2->SetMaxLength(3);
    Add(T, 3).Move(3600, 1950, 1500, 390).SetCaption("Ok");
    Add(T, 4).Move(3600, 2430, 1500, 390).SetCaption("Canc");
    Add(List1, 1).Move(5280, 1200, 3180, 4200);

    forms::RowLayout comandi(*this, 120, 5640, 420, 0, 120);
    comandi.next().button(T, 1, "Importa", 1800).button(T, 5, "Salva impostazioni", 2400).skip(1860).button(T, 2, "&Esci", 1800);
}

}  // namespace customers
