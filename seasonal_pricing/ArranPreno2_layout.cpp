// The designer part of the seasonal arrangement sheet: every control in one
// frame, row by row in the order the sheet is filled. Sizes in twips.
#include "seasonal_pricing/ArranPreno2.h"

#include "platform/forms/layout.h"

namespace seasonal_pricing {

namespace {

using forms::RGB;

const forms::Font kListFont{"Courier New", 8.25};  // fixed pitch: list columns stay under their headings
constexpr forms::Color kListColor = RGB(255, 255, 192);
constexpr forms::Color kHeadingColor = RGB(192, 255, 255);
constexpr forms::Color kComboColor = RGB(255, 224, 192);

struct Lunghezza {
    int index, max;
};
constexpr Lunghezza kMaxLength[] = {{0, 6}, {1, 6}, {2, 6}, {3, 4},  {4, 4},  {5, 10},  {6, 10},
                                    {7, 2}, {8, 3}, {9, 2}, {10, 1}, {11, 1}, {12, 10}, {13, 10}};

}  // namespace

void ArranPreno2::CreaControlli() {
    SetCaption("Inserimento / Modifica  Arrangiamento su Prenotazioni");
    SetFont(forms::Font{"Arial", 8.25});
    SetBorderStyle(3);
    Move(0, 0, 11400, 8520);

    Add(SSFrame1, 0).Move(120, 60, 11040, 7920);
    constexpr int L = 1500, Code = 800, W = 10800;
    forms::RowLayout rows(SSFrame1(0), 120, 270, 300, 45);

    rows.next().label(Label1, 0, "Calendario .:", L).field(Text1, 0, Code)
        .at(3000).label(Label1, 18, "Dalla data ........:", 1500).field(Text1, 12, 1100)
        .at(6000).label(Label1, 19, "Alla data .:", 900).field(Text1, 13, 1100);
    rows.next().label(Label1, 1, "Tariffario ...:", L).field(Text1, 1, Code)
        .at(3000).label(Label1, 2, "Arrangiamento .:", 1500).field(Text1, 2, Code);
    rows.next().label(Label1, 4, "Codice .......:", L).field(Text1, 3, Code).label(Label1, 3, "", 4200)
        .label(Label1, 11, "  Food", 600).field(Text1, 10, 300).label(Label1, 12, "Bev.", 400).field(Text1, 11, 300);
    rows.next().label(Label1, 5, "Quantità ....:", L).field(Text1, 4, Code)
        .at(3000).label(Label1, 6, "Unitario :", 900).field(Text1, 5, 1200)
        .label(Label1, 7, "Totale :", 700).field(Text1, 6, 1200)
        .label(Label1, 13, "N.Conto ..:", 900).field(Text1, 7, 400);
    rows.next().label(Label1, 14, "Offerta Sp...:", L).field(Combo1, 0, 3400)
        .label(Label1, 15, "Add. ogni :", 900).field(Text1, 8, 450).label(Label1, 16, "gg.", 300)
        .label(Label1, 17, "Extra su C.:", 1000).field(Text1, 9, 400);
    rows.next().label(Label1, 8, "", W);
    rows.next(2400).place(List1, 0, W);
    rows.next().label(Label1, 10, "", W);
    rows.next().label(Label1, 9, "", W);
    rows.next(1500).place(List1, 1, W);
    rows.next(360).button(Tasto, 0, "&Registra", 1300).button(Tasto, 1, "&Cancella", 1300)
        .button(Tasto, 3, "&Preventivo", 1300).button(Tasto, 2, "&Esci", 1300);

    for (const auto& l : kMaxLength) Text1(l.index).SetMaxLength(l.max).SetBackColor(forms::vbWhite);
    Text1(10).SetText("1");
    Text1(11).SetText("1");
    Label1(3).SetBorderStyle(1);
    List1(0).SetMultiSelect(1);
    for (int i : {0, 1}) List1(i).SetFont(kListFont).SetBackColor(kListColor);
    for (int i : {8, 9}) Label1(i).SetFont(kListFont).SetBackColor(kHeadingColor);
    Label1(10).SetFont(kListFont).SetBackColor(kListColor);
    Combo1->SetStyle(2).SetBackColor(kComboColor);
}

}  // namespace seasonal_pricing
