// Designer part of the extra booking data.
#include "booking_records/AltriDati.h"
#include "platform/forms/layout.h"

namespace booking_records {

// Box and label numbers follow the record's fields, not the screen order, so the handlers depend
// on the indices given here.
AltriDati::AltriDati() : Form("AltriDati") {
    Dialogo("Altre Informazioni", 9120, 4300);
    // The frame holds the data rows; the two buttons lie outside it, directly on the form.
    Add(SSFrame1, 0).Move(120, 60, 8880, 3100);
    forms::RowLayout rows(SSFrame1(0), 120, 240, 300, 60);
    rows.next().label(Label1, 0, "Telefono 2 .........:", 1700).field(Text1, 0, 2400);
    rows.next().label(Label1, 1, "Carta di Credito :", 1700).field(Text1, 1, 5000);
    rows.next().label(Label1, 2, "E-Mail ..................:", 1700).field(Text1, 2, 5000);
    rows.next().label(Label1, 15, "Referente ...........:", 1700).field(Text1, 15, 5000);
    // One row per document: type, number, date, amount.
    const int doc[3][4] = {{3, 4, 5, 12}, {6, 7, 8, 13}, {9, 10, 11, 14}};
    for (int d = 0; d < 3; ++d) {
        // Labels run on by four per document: 3 to 6, 7 to 10, 11 to 14. They do not match the
        // boxes: label 6 stands before amount box 12.
        const int l = 3 + d * 4;
        rows.next().label(Label1, l, "Doc. Associato :", 1700).field(Text1, doc[d][0], 1900)
            .label(Label1, l + 1, "N.Doc.", 600).field(Text1, doc[d][1], 1000)
            .label(Label1, l + 2, "del", 350).field(Text1, doc[d][2], 1100)
            .label(Label1, l + 3, "   €", 350).field(Text1, doc[d][3], 1200);
    }
    forms::RowLayout tasti(*this, 2400, 3300, 420, 60, 300);
    tasti.next().button(T, 0, "&Registra", 1400).button(T, 1, "&Esci", 1400);
    // Needs all sixteen boxes to exist already. The card, the e-mail and the contact person take
    // 50 characters, the others 20.
    for (int i = 0; i < 16; ++i) Text1(i).SetMaxLength(i == 1 || i == 2 || i == 15 ? 50 : 20);
    T(1).SetCancel(true);
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    T.Click = [this](int i) { T_Click(i); };
}

}  // namespace booking_records
