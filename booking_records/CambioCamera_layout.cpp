// Designer part of the room-change window.
#include "booking_records/CambioCamera.h"
#include "platform/forms/layout.h"

namespace booking_records {

// Builds the room-change window once, at construction: a frame holding the three labelled fields,
// the list of changes and the buttons, whose events are then routed to the class's own handlers.
// No booking data is touched here; that waits for the window to load.
CambioCamera::CambioCamera() : Form("CambioCamera") {
    SetBorderStyle(3);
    Move(2400, 2400, 7080, 4800);
    Add(SSFrame1, 0).Move(120, 60, 6780, 4200).SetCaption("Selezione Dati ");
    const forms::Font fisso{"Courier New", 8.25};  // fixed pitch: columns stay aligned
    forms::RowLayout rows(SSFrame1(0), 120, 300, 315, 60);
    rows.next().label(Label1, 0, "Data del cambio :", 1700).field(Text1, 0, 1300);
    rows.next().label(Label1, 1, "Camera prov. ......:", 1700).field(Text1, 1, 900);
    rows.next().label(Label1, 2, "Camera dest. ......:", 1700).field(Text1, 2, 900);
    rows.next().label(Label1, 3, "Elenco Cambi Camera", 3000);
    rows.next(1800).place(List1, 0, 6480);
    List1->SetFont(fisso);
    rows.next(420).button(T, 0, "&Registra", 1400).button(T, 1, "&Cancella", 1400).button(T, 2, "&Esci", 1400);
    // Limits follow the Text1 indexes: ten characters fit a date such as 15/07/2024, six a room.
    const int limiti[] = {10, 6, 6};
    for (int i = 0; i < 3; ++i) Text1(i).SetMaxLength(limiti[i]);
    T(2).SetCancel(true);
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    // List1 is a single control, so its index is dropped; the arrays pass theirs on because one
    // handler serves all their elements.
    List1.Click = [this](int) { List1_Click(); };
    T.Click = [this](int i) { T_Click(i); };
}

}  // namespace booking_records
