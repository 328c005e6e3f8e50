// Designer part of the notes dialog: the note on screen (number, urgency,
// text) over the list of the owner's notes, then the e-mail and preferences
// notes, all in one frame; the command row at the bottom.
#include "core/campi.h"
#include "core/valori_digitati.h"
#include "customers/NoteAbituali.h"
#include "platform/forms/dialogo.h"
#include "platform/forms/layout.h"

namespace customers {

void NoteAbituali::Disegna() {
    Dialogo("Gestione annotazioni per Abituali", 11040, 6900);

    forms::Cornice(*this, SSFrame1, "Scheda Note ", 10680, 5700);
    const forms::Color bianco = forms::vbWhite;
    forms::RowLayout nota(SSFrame1(0), 120, 300, 315, 60);
    nota.next()
        .label(Label1, 0, "N.", 300)
        .field(Combo1, 0, 1100)
        .skip(240)
        .label(Label1, 1, "Urgente", 900)
        .place(Chk, 0, 300);
    nota.next().label(Label1, 2, "Nota", 500).field(Text1, 0, 9900);
    Combo1->SetStyle(0).SetBackColor(bianco);
    // A note's own number: below the preferences (9998) and the e-mail (9999),
    // which have boxes of their own.
    core::DichiaraIntero(Combo1(0), "N.", 1, 9997, "Numero nota non valido!");
    Text1->SetMaxLength(80).SetBackColor(bianco);

    const forms::Font mono{"Courier New", 8.25};
    Add(Label1, 3, &SSFrame1(0)).Move(120, 1080, 10440, 240);
    Label1(3).SetFont(mono);
    Add(List1, 0, &SSFrame1(0)).Move(120, 1320, 10440, 3300);
    List1->SetFont(mono).SetBackColor(0xC0FFFF);

    forms::RowLayout speciali(SSFrame1(0), 120, 4740, 315, 60);
    speciali.next().label(Label1, 4, "E-Mail ..........: ", 1500).field(Text2, 0, 6000);
    speciali.next().label(Label1, 5, "Preferenze ..:", 1500).field(Text3, 0, 6000);
    Text2->SetMaxLength(50).SetBackColor(bianco);
    Text3->SetMaxLength(50).SetBackColor(bianco);

    forms::RowLayout comandi(*this, 120, 5880, 420, 60, 120);
    core::Pulsanti(comandi.next(), Tasto, 1500,
                   {{0, "&Registra"}, {1, "&Stampa"}, {2, "&Cancella"}, {4, "Invia"}, {5, "Pren."}, {3, "&Esci"}});
}

}  // namespace customers
