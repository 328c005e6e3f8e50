// Designer part of the supplements register: owner and code fields in a
// frame, the owner's rows and the pick list side by side under their
// headings, the command row at the bottom.
#include "core/campi.h"
#include "core/valori_digitati.h"
#include "platform/forms/layout.h"
#include "seasonal_pricing/aspetto_liste.h"
#include "seasonal_pricing/SupplCamere.h"

namespace seasonal_pricing {

void SupplCamere::Disegna() {
    Dialogo("Archivio Supplementi / Riduzioni", 10560, 6720);
    SetFont(kFontFinestra);

    Add(SSFrame1, 0).Move(120, 60, 10320, 5520);
    SSFrame1->SetCaption("Scheda Supplementi ");
    forms::RowLayout card(SSFrame1(0), 120, 270, 300, 60);
    card.next().label(Label1, 0, "N.Camera ", 1700).field(Text1, 0, 900);
    card.next().label(Label1, 1, "Codice supplemento", 1700).field(Text1, 1, 900).skip(120).field(Text1, 2, 4200);
    for (int i = 0; i <= 2; ++i) Text1(i).SetBackColor(forms::vbWhite);
    core::DichiaraColonna(Text1(1), "Codice supplemento", "SupplCamere.mdb", "SupplCamere", "Codice");

    // Rows of the company or room on the left, the pick list on the right:
    // each list as wide as its widest layout.
    constexpr int Top = 1080, Rows = 3960;
    Add(Label1, 2, &SSFrame1(0)).Move(120, Top, 5100, 240);
    Add(List1, 0, &SSFrame1(0)).Move(120, Top + 240, 5100, Rows);
    Add(Label1, 3, &SSFrame1(0)).Move(5340, Top, 4860, 240);
    Add(List1, 1, &SSFrame1(0)).Move(5340, Top + 240, 4860, Rows);
    for (int i : {2, 3}) Label1(i).SetFont(kFontLista).SetBackColor(kColoreIntestazione);
    for (int i : {0, 1}) List1(i).SetFont(kFontLista).SetBackColor(kColoreRighe);

    forms::RowLayout comandi(*this, 120, 5700, 360, 0, 120);
    core::Pulsanti(comandi.next(), Tasto, 1300, {"&Registra", "&Stampa", "&Cancella", "&Esci"});

    // Tab order: owner, code, the four buttons, the two lists, the description.
    core::OrdineTab()(Text1, 0, 1)(Tasto, 0, 3)(List1, 0, 1)(Text1, {2});
}

}  // namespace seasonal_pricing
