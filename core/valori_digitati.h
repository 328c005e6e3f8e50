#pragma once
// Counts and amounts as a clerk types them: taken only within what their
// field can hold. A number beyond a type's range is never cast into it, and
// a count or amount for money outside its bounds (a sign where none belongs,
// more digits than the field keeps) is refused with a message, before
// anything is written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/schema.h"
#include "platform/text/currency.h"

namespace forms {
class Control;
class Form;
}

namespace core {

// The whole number a box holds, read as the one check below reads it ("1.234"
// is 1234, a blank box 0), when it lies within [minimo, massimo]; nullopt for
// a text that is no whole number as typed ("2,5", "0.125", "1e9") or one outside.
std::optional<long long> InteroDigitato(std::string_view testo, long long minimo, long long massimo);

// An hour of the day as a box holds it: blank, or a whole number from 0 to 23.
bool OraValida(std::string_view testo);
inline constexpr const char* MessaggioOra = "L'ora deve essere un numero intero fra 0 e 23!";

// The bounds of a count or an amount for money: `nome` is the box's label
// as the message names it; `decimali` the places it is shown with (0 or 2).
struct LimitiValore {
    std::string_view nome;
    text::Currency minimo, massimo;
    int decimali = 2;
};

// The number a box typed for money holds, read as the one check below reads
// it: an empty box reads as 0, nothing else typed is set aside, a point is
// thousands only between groups of three digits. nullopt for a text that is
// no number as typed.
std::optional<text::Currency> ValoreDigitato(std::string_view testo);

// Whether an amount is acceptable for a box of those bounds: within them,
// and with no more decimals than `decimali`. The one test every typed count
// or amount for money passes, whatever the window says when it fails.
bool ValoreNeiLimiti(text::Currency valore, const LimitiValore& limiti);

// The value of a box typed for money, when it is a number within its
// bounds (an empty box reads as 0); otherwise the message naming the box,
// under `titolo`, and nullopt. More decimals than `decimali` are refused,
// and so is any text ValoreDigitato reads as no number.
std::optional<text::Currency> ValoreAccettato(std::string_view testo, const LimitiValore& limiti,
                                              std::string_view titolo);

// ---- A box written into a numeric column -----------------------------------------
// A box shows the number its column stores, and a save stores the number the
// box shows: a text the column cannot hold as that very number is refused
// before anything cleans it or a code is drawn, never cut, rounded or read
// as 0 in silence. Every numeric box of every card reads this one check.

// The declared type of a column; Kind::Unknown when the schema lacks it.
db::FieldType TipoColonna(std::string_view file, std::string_view tabella, std::string_view colonna);

// A stored number as a box shows it: the decimal comma and the shortest
// digits that read back as this very value, written out in full, never an
// exponent ("7,5", "0,30000000000000004", "100000000000000000000").
std::string CifreEsatte(double v);

// Why the text of a box cannot be stored into a column of type `tipo` as
// the number it shows, in the words that follow the box's name ("non
// contiene un numero valido", "accetta solo numeri interi da 0 a 255");
// nullopt when it can. A blank box reads as 0. A point is read only as the
// thousands separator between groups of three digits ("12.345"); anywhere
// else it is refused, never guessed. A text column takes any number as typed.
std::optional<std::string> NumeroRifiutato(std::string_view testo, db::FieldType tipo);

// The same check for a count whose bounds are the box's own, not its
// column's (persons kept in a floating-point column are whole).
std::optional<std::string> InteroRifiutato(std::string_view testo, long long minimo, long long massimo);

// The check every numeric box of a card passes: true when the box's text
// stores as the number it shows; otherwise "Il Campo '<nome>' ...!" under
// `titolo`, the cursor to the box, and false.
bool CasellaNumerica(forms::Control& casella, std::string_view nome, db::FieldType tipo, std::string_view titolo);
// What those checks say for a reason the box was refused (`motivo`, as
// NumeroRifiutato gives it); true when there is none.
bool CasellaAccettata(forms::Control& casella, std::string_view nome, const std::optional<std::string>& motivo,
             std::string_view titolo);
// The same for a count between `minimo` and `massimo`.
bool CasellaIntera(forms::Control& casella, std::string_view nome, long long minimo, long long massimo,
                   std::string_view titolo);

// ---- A box declared as taking a code or a number ----------------------------------
// A window's layout declares each box that takes a code or a number, with the
// name its messages give it and what it holds; the declaration is the box's
// one check, and what that check read is the value the window uses. Nothing
// else reads such a box's text as a number, so a lookup, a save and a
// refusal can never take two readings of one text.

// A code or a count: a whole number from `minimo` to `massimo`, a blank box 0.
// `messaggio`, when given, is the window's own words for a text the check
// refuses, said in place of "Il Campo '<nome>' ...!".
void DichiaraIntero(forms::Control& casella, std::string_view nome, long long minimo, long long massimo,
                    std::string_view messaggio = {});
// A number stored into a declared column, taken as NumeroRifiutato takes it.
// `unita` is a sign the box may hold after the number, as its unit ("%"),
// set aside before the number is read.
void DichiaraColonna(forms::Control& casella, std::string_view nome, std::string_view file, std::string_view tabella,
                     std::string_view colonna, std::string_view unita = "");

// An amount stored in no column (a raise of a whole list): a currency to four decimals.
void DichiaraImporto(forms::Control& casella, std::string_view nome);
// A count or an amount within bounds of its window's own, refused as
// ValoreAccettato refuses it ("<nome>: il valore deve essere un numero fra ...").
void DichiaraValore(forms::Control& casella, const LimitiValore& limiti);
// A quantity with decimals stored into a declared column, as DichiaraColonna,
// where the decimals may also follow a point, as a window that writes its
// quantities with one shows them ("1.5"): a point is the decimal sign only
// where the data layer reads it so (db::PointIsDecimal), never where it may
// separate thousands ("1.000" is one thousand).
void DichiaraQuantita(forms::Control& casella, std::string_view nome, std::string_view file, std::string_view tabella,
                      std::string_view colonna);

// What a layout declared of a box; nullopt for a box that takes no number.
struct CasellaDichiarata {
    std::string nome;
    bool intero = false;              // a whole number within the bounds below
    long long minimo = 0, massimo = 0;
    std::optional<LimitiValore> limiti;  // a count or amount within these bounds (its nome is `nome`)
    std::string file, tabella, colonna;  // otherwise, the column it is stored into (none: an amount)
    bool quantita = false;               // a point may be the decimal sign (DichiaraQuantita)
    std::string unita;                   // a unit the box may hold after the number
    std::string messaggio;               // a whole number's refusal in its window's own words
};
std::optional<CasellaDichiarata> Dichiarazione(const forms::Control& casella);
// The boxes a window's layout declared, in the order they were made.
std::vector<forms::Control*> CaselleDichiarate(const forms::Form& finestra);

// The check of a declared box: "Il Campo '<nome>' ...!" when its text is
// refused, nullopt when it is taken.
std::optional<std::string> RifiutoDichiarato(const forms::Control& casella);
// The number the check of a declared box read: nullopt when it refuses the
// text. A blank box reads 0.
std::optional<double> NumeroLetto(const forms::Control& casella);
// The same for a box declared whole (or a count of no decimals), as a whole number.
std::optional<long long> InteroLetto(const forms::Control& casella);
// The same as an amount, to the four decimals a currency keeps: nullopt as well
// for a number a currency cannot hold exactly.
std::optional<text::Currency> ImportoLetto(const forms::Control& casella);
// The check with its message under `titolo` and the cursor to the box; true when taken.
bool CasellaDichiarataAccettata(forms::Control& casella, std::string_view titolo);

}  // namespace core
