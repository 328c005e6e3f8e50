#pragma once
// What the three register cards (customers, companies, agencies) do alike:
// the list under the card with its columns, the find by name, the e-mail
// kept among the notes, the change-log rows of a save, the card's dates, and
// the parts of the designer every card shares. Each card keeps its own fields,
// checks and commands in its own files.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/colonna_lista.h"
#include "core/storico.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "platform/forms/layout.h"

namespace customers {

// A criterion with its bound values, kept to refill the list as it was.
struct Criterio {
    std::string testo;
    db::Params valori;
};

// A register card window: the card's fields with their labels in a frame,
// the list under it with its heading, and the command column. The events
// every card answers are wired here; a card wires its own others.
class FinestraScheda : public forms::Form {
public:
    explicit FinestraScheda(std::string nome);

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);  // the card's field labels
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);
    forms::ControlArray& Label2 = Single("Label2", forms::Kind::Label);  // heading of List1
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    virtual void List1_Click() = 0;
    virtual void Text1_GotFocus(int Index) = 0;
    virtual void Text1_KeyDown(int Index, int& KeyCode, int Shift) = 0;
    virtual void Text1_KeyPress(int Index, int& KeyAscii) = 0;
    virtual void Tasto_Click(int Index) = 0;

protected:
    // The window of that caption and size, and the card's frame at its top
    // left; returns the layout the card's rows are placed with.
    forms::RowLayout DisegnaScheda(const char* titolo, int larghezza, int altezza, const char* titoloScheda,
                                   int larghezzaScheda, int altezzaScheda);
    // Enter in a field swallowed; true when a card is on screen to take it.
    bool InvioSuScheda(int& KeyAscii);
    // Every control of the card's frame as a new card shows it: an empty
    // text, an unticked box, a pick list on its first item. Whatever a card
    // holds is in that frame, so a value of the card shown before never
    // passes to the next one, however many controls the card has. The card
    // then sets what a new card takes beyond that (its code, a parameter's
    // default).
    void SvuotaScheda();
    // Every control of the card's frame before a stored card fills it: as a
    // new card starts, so that a control the record leaves empty shows
    // empty, never what the card shown before left in it. Every card's load
    // calls it first, whatever controls the card has.
    void ApriSchedaRegistrata() { SvuotaScheda(); }
    // Shows in the pick list `combo` the first of its items `primo` to
    // `ultimo` whose code (its first six characters, trimmed) is `sigla`, letter case aside. A
    // code none of them has is shown all the same, as `estranea` (the code
    // and what the card knows of it), in an item of its own that the box
    // keeps only while that card is shown: a save then stores the card's own
    // code, never the item another card left in the box.
    static void MostraCodice(forms::Control& combo, const std::string& sigla, const std::string& estranea, int primo,
                             int ultimo);
};

namespace scheda {

// ---- The list under the card ------------------------------------------------------


// The list names the rows of `tabella` (in `file`) that meet the criterion,
// by `ordine`, with the heading and at most `righe` lines.
void CaricaLista(const std::string& file, const char* tabella, const char* ordine, const Criterio& criterio,
                 forms::Control& lista, forms::Control& intestazione, const core::LayoutColonne& colonne, int righe);

// The find by the typed name in the field `campo`: any name that holds it
// when the partial search is on, else the names from it up to it followed by
// the highest character.
Criterio CriterioNome(const char* campo, const std::string& nome);

// ---- The card ---------------------------------------------------------------------

// The e-mail address a card of that kind (core::NotaCliente, NotaDitta,
// NotaAgenzia) keeps among the notes, when it has one.
std::optional<std::string> EmailDaNote(int tipo, int32_t codice);

// The log rows of a save: one per changed field when the stored row `prima`
// was read before, else one insertion row naming the card by `campoNome`
// after the words `del` (" del Cliente ", " dell'Agenzia ").
std::vector<std::string> RigheLog(const std::string& voce, std::optional<db::Recordset>& prima,
                                  db::Recordset& rs, const char* campoNome, const char* del);
// The card's stored row `rs` opened for change, or a new row when none is
// stored; the card's fields and its log rows follow.
void ApriRiga(db::Recordset& rs);

// ---- The card's change stamp -------------------------------------------------------
// Every save of a card from its register gives the card a new stamp in the
// change that writes it, under the booking lock. A window keeps the stamp it
// read with the card; its save finds out so whether another workstation
// saved (or deleted) the card since, and then writes nothing: a workstation
// never writes back fields over a change it did not see.

// The stamp of card `codice` in the register file; "" for a card never saved
// from its register since stamps exist.
std::string VersioneScheda(const std::string& file, int32_t codice);

enum class StatoScheda { Attuale, Modificata, Cancellata };
// Whether card `codice` of `tabella` is still stored as read with the stamp
// `letta`. Reads: call it under the booking lock.
StatoScheda StatoLettura(const std::string& file, const char* tabella, int32_t codice, const std::string& letta);
// A new stamp for the card, written through the register file's connection;
// returns it.
std::string RinnovaVersioneScheda(const std::string& file, int32_t codice);
// What the window says when it refuses a save, `voce` naming the card ("La
// scheda del Cliente n. 12").
std::string MessaggioSchedaSuperata(StatoScheda stato, const std::string& voce);

// Rows beyond the card's own that a card's save writes (a link of the card).
using AltreRighe = core::RigheScritte;

// The save of a card of `tabella` in `file`: under the booking lock, once
// card `codice` is found stored as the window read it (`letta`, the stamp
// read with it; none for a card the window did not read from the register),
// `scrivi` writes it and whatever else the save writes (the rows `altre`
// name), the change-log rows `righe` are logged and the card takes a new
// stamp, all as one change: a write refused anywhere puts every row back
// (on a server, one transaction). Otherwise nothing is written. With
// `stampata`, the new stamp is put there once the save is committed, before
// anything else is asked of the server: the window's copy is then the
// stored card, whatever the window meets afterwards.
StatoScheda ScriviScheda(const std::string& file, const char* tabella, int32_t codice,
                         const std::optional<std::string>& letta, const std::vector<std::string>& righe,
                         const std::vector<AltreRighe>& altre, const std::function<void()>& scrivi,
                         std::string* stampata = nullptr);

// Writes the rows under the current operator, each cut to what the log holds.
void ScriviRigheLog(const std::vector<std::string>& righe);

// Deletes the stored card `rs`, card `codice` of `tabella` in `file`, and
// logs its name after `voce` ("Cancellata Agenzia : ") under `operatore`, as
// one change: a deletion refused leaves no row claiming it, a log row
// refused leaves the card stored.
void CancellaConLog(db::Recordset& rs, const std::string& file, const char* tabella, int32_t codice,
                    const char* campoNome, const std::string& voce, std::string_view operatore);

// A code typed above the counter `campo` of hotel 1 raises it, so that later
// draws never reach it.
void AlzaContatore(const char* campo, int32_t codice);

// Whether "&Registra" can store the card on screen, whose fields are
// `campi` 1 to `ultimo`, the code box 0 and the name 1: a card holding
// anything typed needs a name and, in the code box, a stored code or the new
// card's `nuovo`. Otherwise the user is told why under `titolo`, the cursor
// goes to the name and false comes back: nothing is written and the card
// keeps what was typed.
bool SchedaRegistrabile(forms::ControlArray& campi, int ultimo, int32_t nuovo, const char* campoNome,
                        const char* titolo);

// The operator is asked again before a print or a deletion.
bool AccessoPrivacy();

// Runs an event's work; a data-layer failure is told under `titolo` and the
// card keeps what it showed.
void Protetto(const char* titolo, const std::function<void()>& lavoro);

// The card's date as stored: YYYYMMDD when valid, else a single blank.
std::string DataRegistro(const std::string& testo);
// Stored YYYYMMDD as the card shows it: a blank date shows nothing.
std::string DataScheda(const std::string& d);
// Today as the card shows a date.
std::string Oggi();
// The card's code as its box or a list line holds it, read by the one check
// every numeric box passes: 0 when the text is no whole number as it stands
// ("1O" names no card 1).
long long Numero(std::string_view s);

// ---- The card's boxes and their columns -------------------------------------------
// A box shows its column's value so that reading the box back gives the
// value again: a card saved unchanged stores exactly its record, whichever
// program wrote it.

// A stored value as the card's box shows it: a number with the decimal comma
// and every digit the value holds ("7,5", "0,30000000000000004"), never with
// an exponent; a text as stored; Null as nothing.
std::string TestoCampo(const db::Value& v);
// The number a box of a numeric column shows, read as a typed number is
// ("7,5", "7.5", "1.234,50"); a blank box is 0. nullopt when the text is no
// number.
std::optional<double> NumeroCasella(std::string_view testo);
// The box's text written into its column: a numeric column takes the number
// the box shows (NumeroCasella), any other column the text itself. A text
// that is no number in a numeric column is db::Error 3421: the save checks
// its numeric boxes first (NumeriValidi).
void ScriviCampo(db::Field campo, const std::string& testo);

// Whether every box of the card that its layout declares as taking a number
// (a rate, a discount, a commission, another register's code) is taken by
// its one check. Called before the save cleans any box:
// otherwise the user is told which box under `titolo`, the cursor goes to
// that box and false comes back: nothing is written, and no code is drawn.
// With `solo`, only that box is checked when it is one of them (Enter in
// a box checks it as the save will).
bool NumeriValidi(forms::ControlArray& campi, const char* titolo, int solo = -1);
// A declared box written into its numeric column as the number its check
// read, never read again another way; a text column takes the box's text.
void ScriviNumero(db::Field campo, const forms::Control& casella);

// The code typed for a card at "Inserire il codice da assegnare": blank
// keeps the card's own (`proprio`); otherwise a whole code from 1, or this
// workstation's working code (core::CodiceSchedaNuova), which draws the
// next one. Any other text is refused under "Assegnazione Codice", naming
// what the box takes, and nullopt comes back: nothing is written.
std::optional<int32_t> CodiceAssegnato(const std::string& risposta, int32_t proprio);

// ---- The designer -----------------------------------------------------------------

// A field of the card with its label, both under the field's index. A row
// of the card is a list of them.
struct Campo {
    int indice;
    const char* etichetta;
    int larghezzaEtichetta;
    int larghezzaCampo;
};
// Places the fields along the current row; Riga starts a new row first.
forms::RowLayout& Campi(forms::RowLayout& r, forms::ControlArray& etichette, forms::ControlArray& campi,
                        std::initializer_list<Campo> riga);
forms::RowLayout& Riga(forms::RowLayout& r, forms::ControlArray& etichette, forms::ControlArray& campi,
                       std::initializer_list<Campo> riga);

// The command column, one button under the other, as `comandi` lists them;
// the layout goes on under the last button.
using Comandi = std::initializer_list<std::pair<int, const char*>>;
forms::RowLayout ColonnaComandi(forms::Form& f, forms::ControlArray& tasti, int left, int rowHeight, int gap,
                                int width, Comandi comandi);

// The list under the card and its heading, `top` the heading's top.
void ListaSottoScheda(forms::Form& f, forms::ControlArray& intestazione, forms::ControlArray& lista, int top,
                      int width, int height, forms::Color colore = 0xC0FFFF);

// Tab order from 0: the fields as Enter walks them, then the buttons as the
// column shows them. Returns the next free tab index.
int OrdineTab(forms::ControlArray& campi, std::initializer_list<int> ordine, forms::ControlArray& tasti,
              Comandi comandi);

}  // namespace scheda
}  // namespace customers
