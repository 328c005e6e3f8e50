// The designer part of the guest list.
#include "guests/ListaClientiPreno.h"
#include "core/valori_digitati.h"
#include "platform/forms/layout.h"

#include <span>

namespace guests {

namespace {

// One text box and its heading: the box's index in Text1, the caption, the width shared by both,
// and the longest text the box takes.
struct Campo {
    int indice;
    const char* etichetta;
    int larghezza, lunghezza;
};
constexpr Campo Riga1[] = {{0, "", 500, 3},          {3, "N.Camera", 800, 6},   {2, "Tipo Camera ", 1000, 6},
                           {1, "Nome Cliente", 2600, 100}, {4, "Prov", 450, 2},  {5, "Stato", 600, 6},
                           {6, "Data nascita", 1100, 10}, {10, "Nazionalità", 850, 6}, {11, "Tipo doc.", 800, 6},
                           {12, "Numero documento", 1500, 100}};
constexpr Campo Riga2[] = {{8, "Residenza", 2600, 100}, {9, "Sesso", 500, 1}, {7, "Luogo di nascita", 2600, 100},
                           {13, "Data rilascio", 1100, 10}, {14, "Luogo rilascio documento", 2600, 100}};

}  // namespace

ListaClientiPreno::ListaClientiPreno() : Form("ListaClientiPreno") {
    Dialogo("Inserimento / Modifica Lista Clienti", 13200, 7800);
    Add(Frame1, 0).Move(120, 60, 12900, 6600).SetCaption("Lista Clienti ");
    const forms::Font fisso{"Courier New", 8.25};
    // The fifteen captions take Label1(10) to Label1(24), clear of Label1(5), the list heading.
    int etichetta = 10;
    for (int r = 0; r < 2; ++r) {
        forms::RowLayout rows(Frame1(0), 120, 240 + r * 600, 240, 0);
        rows.next();
        for (const Campo& c : r == 0 ? std::span<const Campo>(Riga1) : std::span<const Campo>(Riga2))
            rows.label(Label1, etichetta++, c.etichetta, c.larghezza);
        rows.next(285);
        // Second pass over the same table, so each box gets its caption's width and stays under
        // it.
        for (const Campo& c : r == 0 ? std::span<const Campo>(Riga1) : std::span<const Campo>(Riga2)) {
            rows.field(Text1, c.indice, c.larghezza);
            Text1(c.indice).SetMaxLength(c.lunghezza);
        }
    }
    forms::RowLayout lista(Frame1(0), 120, 1500, 240, 0);
    // Heading and list share a fixed-pitch font and a width, so text padded to columns lines up in
    // both.
    lista.next().labelFont(fisso).label(Label1, 5, "", 12600);
    lista.next(4700).place(List1, 0, 12600);
    List1->SetFont(fisso);
    Add(List2, 0, &Frame1(0)).Move(0, 0, 2600, 1500);
    List2->SetFont(fisso);
    List2->SetVisible(false);
    forms::RowLayout tasti(*this, 120, 6840, 420, 0, 180);
    // Indices don't follow screen order: Esci is last but is Tasto(2). Tasto_Click receives the
    // index, so keep it when moving a button.
    tasti.next().button(Tasto, 0, "&Registra", 1300).button(Tasto, 1, "&Cancella", 1300)
        .button(Tasto, 3, "Cancella &tutto", 1500).button(Tasto, 4, "&Stampa", 1300)
        .button(Tasto, 5, "&Importa", 1300).button(Tasto, 2, "&Esci", 1300);
    // The guest's number is a Long.
    core::DichiaraIntero(Text1(0), "N.Cliente", 0, 2147483647);
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    // The key goes by reference, so the handler can change it.
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    Tasto.GotFocus = [this](int i) { Tasto_GotFocus(i); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
    // List1 is a single control, so its index is dropped.
    List1.Click = [this](int) { List1_Click(); };
    List2.Click = [this](int) { List2_Click(); };
}

}  // namespace guests
