// Designer part of the linked files.
#include "booking_records/FilesPreno.h"
#include "platform/forms/layout.h"

namespace booking_records {

FilesPreno::FilesPreno() : Form("FilesPreno") {
    Dialogo("Files esterni - Allegati", 10200, 6300);
    Add(SSFrame1, 0).Move(120, 60, 9900, 5100).SetCaption("Files Prenotazione ");
    Add(Drive1, 0, &SSFrame1(0)).Move(120, 240, 3600, 315);
    Add(Dir1, 0, &SSFrame1(0)).Move(120, 600, 3600, 2100);
    Add(File1, 0, &SSFrame1(0)).Move(120, 2760, 3600, 2200);
    // Shows the whole folder at the start; a click on a link narrows this pattern to the one
    // linked name, and Dir1_Change puts "*.*" back.
    File1->SetPattern("*.*");
    Add(Label1, 0, &SSFrame1(0)).Move(3900, 240, 5800, 300).SetCaption("Elenco Files allegati");
    Add(List1, 0, &SSFrame1(0)).Move(3900, 600, 5800, 4360);
    List1->SetFont(forms::Font{"Courier New", 8.25});  // fixed pitch
    forms::RowLayout tasti(*this, 1800, 5280, 420, 60, 300);
    tasti.next().button(Tasto, 0, "&Registra", 1400).button(Tasto, 1, "&Stampa", 1400)
        .button(Tasto, 2, "&Cancella", 1400).button(Tasto, 3, "&Esci", 1400);
    // Index 3 falls to the default branch of Tasto_Click, which only unloads, so cancelling links
    // and deletes nothing.
    Tasto(3).SetCancel(true);
    Drive1.Change = [this](int) { Drive1_Change(); };
    Dir1.Change = [this](int) { Dir1_Change(); };
    File1.Click = [this](int) { File1_Click(); };
    List1.Click = [this](int) { List1_Click(); };
    List1.DblClick = [this](int) { List1_DblClick(); };
    // The handlers of single controls drop the index; here it must be passed on, since it alone
    // tells the four buttons apart.
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

}  // namespace booking_records
