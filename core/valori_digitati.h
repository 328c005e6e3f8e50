#pragma once
// Counts and amounts as a clerk types them: taken only within what their
// field can hold. A number beyond a type's range is never cast into it, and
// a count or amount for money outside its bounds (a sign where none belongs,
// more digits than the field keeps) is refused with a message, before
// anything is written.
#include <optional>
#include <string_view>

#include "platform/text/currency.h"

namespace core {

// The whole number a box holds, read the Italian way after the numeric
// normaliser ("1.234" is 1234, "2,5" rounds to 3), when it lies within
// [minimo, massimo]; nullopt for a text that is no number or one outside.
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

// The number a box typed for money holds, read as the field is read for
// its write: after the numeric normaliser, so what else was typed is set
// aside and an empty box reads as 0. nullopt for a text that is no number.
std::optional<text::Currency> ValoreDigitato(std::string_view testo);

// Whether an amount is acceptable for a box of those bounds: within them,
// and with no more decimals than `decimali`. The one test every typed count
// or amount for money passes, whatever the window says when it fails.
bool ValoreNeiLimiti(text::Currency valore, const LimitiValore& limiti);

// The value of a box typed for money, when it is a number within its
// bounds (an empty box reads as 0); otherwise the message naming the box,
// under `titolo`, and nullopt. More decimals than `decimali` are refused.
std::optional<text::Currency> ValoreAccettato(std::string_view testo, const LimitiValore& limiti,
                                              std::string_view titolo);

}  // namespace core
