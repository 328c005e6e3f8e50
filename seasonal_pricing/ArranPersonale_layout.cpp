// Designer part of the personal composition: code, quantity and package in a
// frame, the composition's list between its heading and its totals, the
// three commands below.
#include "core/campi.h"
#include "core/valori_digitati.h"
#include "platform/forms/layout.h"
#include "seasonal_pricing/aspetto_liste.h"
#include "seasonal_pricing/ArranPersonale.h"

namespace seasonal_pricing {

void ArranPersonale::Disegna() {
    Dialogo("Arrangiamento", 8400, 6600);
    SetFont(kFontFinestra);

    constexpr int W = 7920;
    Add(SSFrame1, 0).Move(120, 60, 8160, 1380);
    SSFrame1->SetCaption("Personalizzazione Arrangiamento ");
    forms::RowLayout card(SSFrame1(0), 120, 270, 300, 60);
    card.next().label(Label1, 0, "Cod. :", 1100).field(Text1, 0, 700).skip(120).label(Label1, 3, "", 5600);
    card.next().label(Label1, 1, "Qnt. :", 1100).field(Text1, 1, 700);
    card.next().label(Label1, 2, "Pacchetto :", 1100).field(Text1, 2, 1100);
    Label1(3).SetBorderStyle(1);
    const int maxLen[] = {4, 4, 8};
    for (int i = 0; i <= 2; ++i) Text1(i).SetMaxLength(maxLen[i]).SetBackColor(forms::vbWhite);
    // Each box read once, by its one check: an item's code within its four
    // characters, the quantity and the package as their columns store them.
    core::DichiaraIntero(Text1(0), "Cod.", 0, 9999);
    core::DichiaraColonna(Text1(1), "Qnt.", "ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale", "Quantita");
    core::DichiaraColonna(Text1(2), "Pacchetto", "ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale", "Pacchetto");

    forms::RowLayout lista(*this, 240, 1560, 240, 0);
    lista.next().label(Label1, 4, "", W);
    lista.next(3600).place(List1, 0, W);
    lista.next().label(Label1, 5, "", W);
    List1->SetFont(kFontLista).SetBackColor(forms::vbWhite);
    Label1(4).SetFont(kFontLista).SetBackColor(kColoreIntestazione);
    Label1(5).SetFont(kFontLista).SetBackColor(kColoreRighe);

    forms::RowLayout comandi(*this, 240, 5760, 360, 0, 120);
    core::Pulsanti(comandi.next(), Tasto, 1300, {"&Registra", "&Cancella", "&Esci"});

    core::OrdineTab()(Text1, 0, 2)(Tasto, 0, 2)(List1, {0});
}

}  // namespace seasonal_pricing
