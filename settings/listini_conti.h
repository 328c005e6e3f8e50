#pragma once
// How a price list counts its prices: a dependent item's price from its
// main item's, a raise of a whole list, and a count shown as a box shows
// it. Every count is in decimal, to the ten-thousandth, with no binary
// fraction on the way.
#include <optional>
#include <string>

#include "platform/text/text.h"

namespace settings::conti_listino {

// Rounded half away from zero to `decimali` places (0 to 4), in decimal.
text::Currency Arrotonda(text::Currency v, int decimali);

// A new price as counted, in ten-thousandths, before it is known to fit an
// amount: a raise or a variation beyond what an amount holds is counted in
// full and refused as any other price beyond the box, never wrapped round
// into one the box would take.
using Conteggio = __int128;

// n / d rounded half away from zero (d > 0).
Conteggio DivisoArrotondato(Conteggio n, Conteggio d);

// To the cent, half away from zero.
Conteggio AlCentesimo(Conteggio v);

// base + base/100*p, the change brought to four decimals first; computed in
// decimal, with no binary fraction on the way.
Conteggio Variato(text::Currency base, int p);

// A dependent item's new amount, or nullopt when neither variation is set.
std::optional<Conteggio> Prezzo(text::Currency base, int p, text::Currency a);

// A raise of `importo` by `r` per cent (r as typed, up to four decimals):
// importo + importo * r / 100 exactly, then to the cent, half away from zero.
Conteggio Aumentato(text::Currency importo, text::Currency r);

// Whether a count is an amount a price column can be given at all.
bool InUnImporto(Conteggio v);

// A count as a box shows a number: the decimal comma and no needless zero
// ("10,125", "-10", "13500000").
std::string Cifre(Conteggio raw);

}  // namespace settings::conti_listino
