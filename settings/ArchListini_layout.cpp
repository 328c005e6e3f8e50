// Designer part of the price list archive: charge items and price lists side
// by side at the top, the price list card below with its item list, then the
// copy source and the command row.
#include "core/campi.h"
#include "core/valori_digitati.h"
#include "platform/forms/layout.h"
#include "settings/ArchListini.h"

namespace settings {

void ArchListini::Disegna() {
    Dialogo("Archivio Listini Prezzi - Convenzioni - Stagionalità", 13800, 9960);
    const forms::Font mono{"Courier New", 8.25};

    Add(Frame1, 0).Move(120, 60, 6600, 3480);
    Frame1(0).SetCaption("Elenco Voci di Addebito ");
    Add(Frame1, 1).Move(6840, 60, 6720, 3480);
    Frame1(1).SetCaption("Elenco Listini Disponibili ");
    Add(Frame1, 2).Move(120, 3600, 13440, 5220);
    Frame1(2).SetCaption("Scheda Listini ");

    auto lista = [&](forms::ControlArray& intestazione, forms::ControlArray& l, forms::Control& cornice, int left,
                     int top, int width, int height) {
        Add(intestazione, 0, &cornice).Move(left, top, width, 240);
        intestazione->SetFont(mono);
        Add(l, 0, &cornice).Move(left, top + 240, width, height);
        l->SetFont(mono);
    };
    lista(Label3, List3, Frame1(0), 120, 240, 6360, 2880);
    lista(Label4, List2, Frame1(1), 120, 240, 6480, 2880);

    forms::RowLayout card(Frame1(2), 120, 240, 300, 60);
    card.next().label(Label1, 0, "Sigla Listino ..:", 1400).field(Text1, 0, 900);
    card.next().label(Label1, 1, "Descrizione ..:", 1400).field(Text1, 1, 4200);
    // The offer box is wide enough for a description of forty letters.
    card.next().label(Label1, 8, "Offerta Spe" "c. :", 1400).field(Combo2, 0, 5400);
    card.next().label(Label1, 2, "Codice Voce :", 1400).field(Text1, 2, 700).skip(120);
    card.label(Label1, 7, "", 3380);
    Label1(7).SetBackColor(0xC0C0C0);
    card.next().label(Label1, 3, "Importo ........:", 1400).field(Text1, 3, 1200);
    card.next().label(Label1, 4, "Voce Princ. .:", 1400).field(Text1, 4, 700);
    card.next().label(Label1, 5, "Var % :", 1400).field(Text1, 5, 600);
    card.next().label(Label1, 6, "Var. Qnt. :", 1400).field(Text1, 6, 1200);
    card.next().label(Label1, 9, "Var. % Totale :", 1400).field(Text1, 7, 800);
    card.next().label(Label1, 10, "Var. Valore Totale :", 1400).field(Text1, 8, 1200);
    const int maxLen[] = {6, 40, 4, 10, 4, 3, 10, 5, 10};
    for (int i = 0; i <= 8; ++i) Text1(i).SetMaxLength(maxLen[i]).SetBackColor(forms::vbWhite);
    // The boxes that take a code or a number, each read by its one check:
    // the two item codes within what their four characters hold, the
    // item's figures as their columns store them, the raises of a whole
    // list as amounts to the ten-thousandth.
    core::DichiaraIntero(Text1(2), "Codice Voce", 0, 9999);
    core::DichiaraColonna(Text1(3), "Importo", "Tariffari.mdb", "Tariffari", "Importo");
    core::DichiaraIntero(Text1(4), "Voce Princ.", 0, 9999);
    core::DichiaraColonna(Text1(5), "Var %", "Tariffari.mdb", "Tariffari", "VariazionePercentuale");
    core::DichiaraColonna(Text1(6), "Var. Qnt.", "Tariffari.mdb", "Tariffari", "VariazioneImporto");
    core::DichiaraImporto(Text1(7), "Var. % Totale");
    core::DichiaraImporto(Text1(8), "Var. Valore Totale");
    Combo2->SetStyle(2);

    Add(Label2, 0, &Frame1(2)).Move(7140, 240, 6180, 240);
    Label2->SetFont(mono);
    Label2->SetCaption("Codice Descrizione                       Importo");
    Add(List1, 0, &Frame1(2)).Move(7140, 480, 6180, 4560);
    List1->SetFont(mono);

    forms::RowLayout comandi(*this, 120, 8940, 420, 60, 120);
    core::Pulsanti(comandi.next(), Tasto, 1400, {"&Registra", "&Cancella", "&Stampa", "&Esci", "<< C&opia"})
        .field(Combo1, 0, 4200);
    Combo1->SetStyle(2);

    core::OrdineTab()(Text1, 0, 1)(Combo2, {0})(Text1, 2, 8)(Tasto, 0, 4)(Combo1, {0})(List1, {0})(List2, {0})(
        List3, {0});
}

}  // namespace settings
