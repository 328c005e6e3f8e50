// Designer part of the supplements register: owner and code fields in a
// frame, the owner's rows and the pick list side by side under their
// headings, the command row at the bottom.
#include "platform/forms/layout.h"
#include "seasonal_pricing/SupplCamere.h"

namespace seasonal_pricing {

namespace {

using forms::RGB;

const forms::Font kListFont{"Courier New", 8.25};  // fixed pitch: list columns stay aligned
constexpr forms::Color kHeadingColor = RGB(192, 255, 255);
constexpr forms::Color kListColor = RGB(255, 255, 192);

}  // namespace

void SupplCamere::Disegna() {
    SetCaption("Archivio Supplementi / Riduzioni");
    SetFont(forms::Font{"Arial", 8.25});
    SetBorderStyle(3);
    Move(0, 0, 10560, 6720);

    Add(SSFrame1, 0).Move(120, 60, 10320, 5520);
    SSFrame1->SetCaption("Scheda Supplementi ");
    forms::RowLayout card(SSFrame1(0), 120, 270, 300, 60);
    card.next().label(Label1, 0, "N.Camera ", 1700).field(Text1, 0, 900);
    card.next().label(Label1, 1, "Codice supplemento", 1700).field(Text1, 1, 900).skip(120).field(Text1, 2, 4200);
    for (int i = 0; i <= 2; ++i) Text1(i).SetBackColor(forms::vbWhite);

    // Rows of the company or room on the left, the pick list on the right:
    // each list as wide as its widest layout.
    constexpr int Top = 1080, Rows = 3960;
    Add(Label1, 2, &SSFrame1(0)).Move(120, Top, 5100, 240);
    Add(List1, 0, &SSFrame1(0)).Move(120, Top + 240, 5100, Rows);
    Add(Label1, 3, &SSFrame1(0)).Move(5340, Top, 4860, 240);
    Add(List1, 1, &SSFrame1(0)).Move(5340, Top + 240, 4860, Rows);
    for (int i : {2, 3}) Label1(i).SetFont(kListFont).SetBackColor(kHeadingColor);
    for (int i : {0, 1}) List1(i).SetFont(kListFont).SetBackColor(kListColor);

    forms::RowLayout comandi(*this, 120, 5700, 360, 0, 120);
    comandi.next()
        .button(Tasto, 0, "&Registra", 1300)
        .button(Tasto, 1, "&Stampa", 1300)
        .button(Tasto, 2, "&Cancella", 1300)
        .button(Tasto, 3, "&Esci", 1300);

    // Tab order: owner, code, the four buttons, the two lists, the description.
    int tab = 0;
    for (int i = 0; i <= 1; ++i) Text1(i).SetTabIndex(tab++);
    for (int i = 0; i <= 3; ++i) Tasto(i).SetTabIndex(tab++);
    for (int i = 0; i <= 1; ++i) List1(i).SetTabIndex(tab++);
    Text1(2).SetTabIndex(tab++);
}

}  // namespace seasonal_pricing
