// Designer part of the quote window: inside the frame the header boxes, the
// line-edit row, the line list with its total on the left and the look-up
// and saved-quote lists on the right; the command row below the frame.
#include "core/campi.h"
#include "core/valori_digitati.h"
#include "platform/forms/layout.h"
#include "quotes/Preventivi.h"

namespace quotes {

void Preventivi::Disegna() {
    Dialogo("Gestione Preventivi", 14700, 8700);

    Add(SSFrame1, 0).Move(120, 60, 14400, 7440);
    forms::Control& f = SSFrame1(0);
    const forms::Font mono{"Courier New", 8.25};
    const forms::Color ciano = 0xFFFFC0, giallo = 0xC0FFFF;

    forms::RowLayout r(f, 120, 300, 300, 60);
    r.next().label(Label1, 0, "Dalla data :", 1000).field(Text1, 0, 1200).skip(120)
        .label(Label1, 1, " Alla data .:", 1000).field(Text1, 1, 1200).skip(120)
        .label(Label1, 2, "    N.Notti :", 1000).field(Text1, 2, 600).place(SB, 0, 240);
    r.next().label(Label1, 4, "N. Pax", 1000).field(Text1, 3, 600).place(SB, 1, 240).skip(240)
        .label(Label1, 5, "Tipo Cam. :", 1000).field(Text1, 4, 900).skip(120)
        .label(Label1, 6, "N.Camera:", 1000).field(Text1, 5, 900);
    r.next().label(Label1, 7, "Calendario:", 1000).field(Text1, 6, 900).skip(420)
        .label(Label1, 8, "Tariffario ..:", 1000).field(Text1, 7, 900).skip(120)
        .label(Label1, 9, "Arrangiam.:", 1000).field(Text1, 8, 900);
    r.next().label(Label1, 10, "Offerta Sp.", 1000).field(Combo1, 0, 5000);
    Combo1->SetStyle(2);
    const int linea = r.rowTop() + 400;
    Add(Line1, 0, &f).SetLine(120, linea, 9240, linea);
    r.next(300).skip(0);
    r.next().label(Label1, 17, "Data:", 600).field(Text1, 14, 1200).skip(240)
        .label(Label1, 11, "Quantità :", 1000).field(Text1, 10, 500).skip(240)
        .label(Label1, 12, "Importo :", 900).field(Text1, 11, 1300);
    r.next().label(Label1, 13, "Data       Descrizione         Q. Importo  Minimo  ", 9120);
    r.next(3300).place(List1, 1, 9120);
    r.next(420).label(Label1, 16, "Totale Complessivo :", 1800).field(Text1, 13, 1500).skip(240)
        .button(Tasto, 5, "Re&gistra", 1300).button(Tasto, 6, "C&ancella", 1300);

    constexpr int destra = 9480, larga = 4800;
    Add(Label1, 3, &f).Move(destra, 300, larga, 240);
    Add(List1, 0, &f).Move(destra, 540, larga, 3100);
    Add(Label1, 14, &f).Move(destra, 3780, larga, 240);
    Add(List1, 2, &f).Move(destra, 4020, larga, 3240);

    for (int i : {3, 13, 14}) {
        Label1(i).SetFont(mono).SetBackColor(ciano).SetBorderStyle(1);
    }
    for (int i : {0, 1, 2}) List1(i).SetFont(mono).SetBackColor(giallo);

    const int lunghezze[][2] = {{0, 10}, {1, 10}, {2, 5}, {3, 3}, {4, 6}, {5, 6}, {6, 6},
                                {7, 6}, {8, 6}, {10, 2}, {11, 8}, {13, 14}, {14, 10}};
    for (const auto& l : lunghezze) Text1(l[0]).SetMaxLength(l[1]);
    // The counts and the line's amount, as many characters as their boxes
    // hold; a line's amount may be a reduction.
    core::DichiaraValore(Text1(2), {"N.Notti", 0, 99999, 0});
    core::DichiaraValore(Text1(3), {"N. Pax", 0, 999, 0});
    core::DichiaraValore(Text1(10), {"Quantità", 0, 99, 0});
    core::DichiaraValore(Text1(11), {"Importo", -text::Currency::FromRaw(999'999'900),
                                     text::Currency::FromRaw(999'999'900), 2});

    forms::RowLayout comandi(*this, 120, 7620, 420, 60, 120);
    core::Pulsanti(comandi.next(), Tasto, 1500,
                   {{0, "&Registra"}, {1, "&Stampa"}, {7, "&Nuovo"}, {2, "&Cancella"}, {8, "&Trova"},
                    {9, "&Anagr."}, {4, "&Prenot."}, {3, "&Esci"}});

    // Tab order: the header boxes, the line's quantity and amount, the rest, the offer last.
    core::OrdineTab()(Text1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14})(Tasto, {5, 6, 0, 1, 7, 2, 8, 9, 4, 3})(
        List1, 0, 2)(Combo1, {0});
}

}  // namespace quotes
