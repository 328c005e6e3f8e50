/*
 * Counts prices as whole ten-thousandths, so 10,125 is the integer 101250. Prezzo and Aumentato
 * work in 128 bits and end on a whole cent through DivisoArrotondato; InUnImporto then tells
 * whether a count fits the 64 bits of an amount, and Cifre writes it out.
 */
#include "settings/listini_conti.h"

#include <limits>

namespace settings::conti_listino {

using text::Currency;

// To 2 decimals passo is 100: 101250 gives 1012 remainder 50, twice 50 reaches 100, so 1013 and
// 101300. With 4 decimals passo is 1 and nothing changes.
Currency Arrotonda(Currency v, int decimali) {
    int64_t passo = 1;
    for (int i = decimali; i < 4; ++i) passo *= 10;
    int64_t quoziente = v.Raw() / passo;
    const int64_t resto = v.Raw() % passo;
    if (2 * (resto < 0 ? -resto : resto) >= passo) quoziente += v.Raw() < 0 ? -1 : 1;
    return Currency::FromRaw(quoziente * passo);
}

Conteggio DivisoArrotondato(Conteggio n, Conteggio d) {
    Conteggio q = n / d;
    const Conteggio resto = n % d;
    if (2 * (resto < 0 ? -resto : resto) >= d) q += n < 0 ? -1 : 1;
    return q;
}

Conteggio AlCentesimo(Conteggio v) { return DivisoArrotondato(v, 100) * 100; }

Conteggio Variato(Currency base, int p) {
    return Conteggio(base.Raw()) + DivisoArrotondato(Conteggio(base.Raw()) * p, 100);
}

// The percentage wins when both variations are set; the amount is then ignored.
std::optional<Conteggio> Prezzo(Currency base, int p, Currency a) {
    if (p != 0) return AlCentesimo(Variato(base, p));
    if (a != 0) return AlCentesimo(Conteggio(base.Raw()) + a.Raw());
    return std::nullopt;
}

// Divides once, straight to cents, so nothing is rounded twice: 10 raised by 5 is 100000 * 1050000
// / 100000000 = 1050 cents, returned as 105000.
Conteggio Aumentato(Currency importo, Currency r) {
    // In ten-thousandths of a cent: importo * (100 + r) / 100 with both at four decimals.
    const Conteggio n = Conteggio(importo.Raw()) * (Conteggio(Currency(100).Raw()) + r.Raw());
    return DivisoArrotondato(n, Conteggio(Currency(100).Raw()) * 100) * 100;
}

bool InUnImporto(Conteggio v) {
    return v >= std::numeric_limits<int64_t>::min() && v <= std::numeric_limits<int64_t>::max();
}

std::string Cifre(Conteggio raw) {
    const bool negativo = raw < 0;
    unsigned __int128 v = negativo ? -static_cast<unsigned __int128>(raw) : static_cast<unsigned __int128>(raw);
    std::string intera;
    unsigned __int128 unita = v / Currency::Scale;
    do {
        intera.insert(intera.begin(), static_cast<char>('0' + static_cast<int>(unita % 10)));
        unita /= 10;
    } while (unita > 0);
    std::string decimali = std::to_string(static_cast<int>(v % Currency::Scale));
    decimali.insert(0, 4 - decimali.size(), '0');
    while (!decimali.empty() && decimali.back() == '0') decimali.pop_back();
    return (negativo ? "-" : "") + intera + (decimali.empty() ? "" : "," + decimali);
}

}  // namespace settings::conti_listino
