// Designer part of the market-segment window.
#include "booking_records/InsSegmenti.h"
#include "platform/forms/layout.h"

namespace booking_records {

InsSegmenti::InsSegmenti() : Form("InsSegmenti") {
    Dialogo("Assegnazione Tipologia Cliente", 6600, 3600);
    forms::RowLayout rows(*this, 180, 120, 315, 60);
    rows.next().at(4800).label(Label1, 0, "CODICI", 1000);
    const char* const tipi[] = {"diretta", "mediata", "seg.pr.", "seg.sec.", "modalità"};
    for (int k = 0; k < 5; ++k) {
        // Label 0 is the heading, so labels run one ahead of the fields: "mediata" has label 2 but
        // combo 1 and text box 1, and is stored as NSegmento 2.
        rows.next().label(Label1, k + 1, tipi[k], 1000).field(Combo1, k, 3400).at(4800).field(Text1, k, 1000);
        Combo1(k).SetStyle(2);
        // The same six characters that Combo1_Click takes from a list row.
        Text1(k).SetMaxLength(6);
    }
    rows.next(420).at(1800).button(T, 0, "&Registra", 1400).skip(300).button(T, 1, "&Esci", 1400);
    T(1).SetCancel(true);
    Combo1.Click = [this](int i) { Combo1_Click(i); };
    T.Click = [this](int i) { T_Click(i); };
}

}  // namespace booking_records
