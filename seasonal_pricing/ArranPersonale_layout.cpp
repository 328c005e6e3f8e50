// Designer part of the personal composition: code, quantity and package in a
// frame, the composition's list between its heading and its totals, the
// three commands below.
#include "platform/forms/layout.h"
#include "seasonal_pricing/ArranPersonale.h"

namespace seasonal_pricing {

namespace {

using forms::RGB;

const forms::Font kListFont{"Courier New", 8.25};  // fixed pitch: list columns stay aligned
constexpr forms::Color kHeadingColor = RGB(192, 255, 255);
constexpr forms::Color kTotalsColor = RGB(255, 255, 192);

}  // namespace

void ArranPersonale::Disegna() {
    SetCaption("Arrangiamento");
    SetFont(forms::Font{"Arial", 8.25});
    SetBorderStyle(3);
    Move(0, 0, 8400, 6600);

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

    forms::RowLayout lista(*this, 240, 1560, 240, 0);
    lista.next().label(Label1, 4, "", W);
    lista.next(3600).place(List1, 0, W);
    lista.next().label(Label1, 5, "", W);
    List1->SetFont(kListFont).SetBackColor(forms::vbWhite);
    Label1(4).SetFont(kListFont).SetBackColor(kHeadingColor);
    Label1(5).SetFont(kListFont).SetBackColor(kTotalsColor);

    forms::RowLayout comandi(*this, 240, 5760, 360, 0, 120);
    comandi.next()
        .button(Tasto, 0, "&Registra", 1300)
        .button(Tasto, 1, "&Cancella", 1300)
        .button(Tasto, 2, "&Esci", 1300);

    int tab = 0;
    for (int i = 0; i <= 2; ++i) Text1(i).SetTabIndex(tab++);
    for (int i = 0; i <= 2; ++i) Tasto(i).SetTabIndex(tab++);
    List1->SetTabIndex(tab++);
}

}  // namespace seasonal_pricing
