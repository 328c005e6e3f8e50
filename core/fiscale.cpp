#include "core/fiscale.h"

namespace core {

namespace {
bool Cifra(char c) { return c >= '0' && c <= '9'; }
bool Maiuscola(char c) { return c >= 'A' && c <= 'Z'; }
}  // namespace

bool CtrlPartitaIva(std::string_view p) {
    if (p.size() != 11) return false;
    if (p == "...........") return true;
    int somma = 0;
    for (int i = 0; i < 11; ++i) {
        if (!Cifra(p[i])) return false;
        if (i == 10) break;
        int d = p[i] - '0';
        if (i % 2 == 1) {  // positions 2, 4, ... 10 counted from 1
            d *= 2;
            if (d > 9) d -= 9;
        }
        somma += d;
    }
    return p[10] - '0' == (10 - somma % 10) % 10;
}

bool CtrlCodiceFiscale(std::string_view cf) {
    // Values of the characters in odd positions, digits then letters as the
    // published table gives them; even positions take 0-9 and A=0 ... Z=25.
    static constexpr int Dispari[36] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21,                    // 0-9
                                        1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11,  // A-O
                                        3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};            // P-Z
    if (cf.size() < 16) return false;
    int somma = 0;
    for (int i = 0; i < 15; ++i) {
        char c = cf[i];
        int indice;
        if (Cifra(c)) indice = c - '0';
        else if (Maiuscola(c)) indice = 10 + (c - 'A');
        else return false;
        int pari = Cifra(c) ? c - '0' : c - 'A';
        somma += i % 2 == 0 ? Dispari[indice] : pari;  // i = 0 is position 1, an odd one
    }
    return cf[15] == static_cast<char>('A' + somma % 26);
}

}  // namespace core
