#include "printing/conversione.h"

#include <array>

namespace printing {
namespace {

using Byte = unsigned char;

// The PC box characters the prints draw their frames with, read in the
// Windows set the program stores text in. Most of them are also letters
// there (Ä, Â, Ú, È, ...), so a name must keep them: such a code takes its
// box reading only inside a frame, which is a run of box characters whose
// arms meet, three or more long or holding a code that is no letter.
struct Cornice {
    char segno = 0;        // its box reading; 0: not a box character
    bool sinistro = false;  // an arm to the left
    bool destro = false;    // an arm to the right
    bool lettera = false;   // also a letter (or the accent "´") of the Windows set
};

constexpr std::array<Cornice, 256> TabellaCornici() {
    std::array<Cornice, 256> t{};
    const auto metti = [&t](int c, char segno, bool sx, bool dx, bool lettera) {
        t[size_t(c)] = Cornice{segno, sx, dx, lettera};
    };
    metti(179, '|', false, false, false);  // │
    metti(186, '|', false, false, false);  // ║
    metti(183, '|', true, false, false);   // ╖
    metti(187, '-', true, false, false);   // ╗
    metti(188, '-', true, false, false);   // ╝
    metti(191, '-', true, false, false);   // ┐
    metti(180, '|', true, false, true);    // ┤ ´
    metti(217, '-', true, false, true);    // ┘ Ù
    metti(192, '-', false, true, true);    // └ À
    metti(195, '|', false, true, true);    // ├ Ã
    metti(200, '-', false, true, true);    // ╚ È
    metti(201, '-', false, true, true);    // ╔ É
    metti(204, '|', false, true, true);    // ╠ Ì
    metti(218, '-', false, true, true);    // ┌ Ú
    metti(193, '-', true, true, true);     // ┴ Á
    metti(194, '-', true, true, true);     // ┬ Â
    metti(196, '-', true, true, true);     // ─ Ä
    metti(197, '-', true, true, true);     // ┼ Å
    metti(202, '-', true, true, true);     // ╩ Ê
    metti(203, '-', true, true, true);     // ╦ Ë
    metti(205, '-', true, true, true);     // ═ Í
    metti(206, '-', true, true, true);     // ╬ Î
    return t;
}

constexpr std::array<Cornice, 256> Cornici = TabellaCornici();

const Cornice& Di(char c) { return Cornici[Byte(c)]; }

// Whether the characters at `i` and `i + 1` are box characters whose arms meet.
bool Uniti(std::string_view t, size_t i) {
    return i + 1 < t.size() && Di(t[i]).destro && Di(t[i + 1]).sinistro;
}

// Whether the character at `i` (a box character) takes its box reading.
bool InCornice(std::string_view t, size_t i) {
    if (!Di(t[i]).lettera) return true;
    size_t inizio = i, fine = i;
    while (inizio > 0 && Uniti(t, inizio - 1)) --inizio;
    while (Uniti(t, fine)) ++fine;
    if (fine - inizio + 1 >= 3) return true;
    for (size_t k = inizio; k <= fine; ++k)
        if (!Di(t[k]).lettera) return true;
    return false;
}

std::string ConvertiTesto(std::string& testo) {
    const std::string originale = testo;
    for (size_t i = 0; i < originale.size(); ++i) {
        const Cornice& c = Di(originale[i]);
        if (!c.segno) continue;
        if (InCornice(originale, i)) testo[i] = c.segno;
        else if (Byte(originale[i]) == 180) testo[i] = '\'';  // the accent of D´ANNA
    }
    return testo;
}

constexpr char Marcatore = char(231);  // ç
constexpr double PassoEnfasi = 0.4;

}  // namespace

bool LetteraNonCornice(std::string_view testo, std::size_t i) {
    if (i >= testo.size()) return false;
    return Di(testo[i]).lettera && !InCornice(testo, i);
}

std::string ConvertiAccenti(std::string& testo) { return ConvertiTesto(testo); }
std::string Converti2(std::string& Frase) { return ConvertiTesto(Frase); }

void StampaLaser(PaginaStampante& pagina, std::string_view Testo) {
    std::string sospeso;
    bool enfasi = false;
    for (const char c : Testo) {
        if (c != Marcatore) {
            sospeso += c;
            continue;
        }
        pagina.Stampa(sospeso, false);
        sospeso.clear();
        enfasi = !enfasi;
        pagina.Enfasi(enfasi);
        pagina.ImpostaDimensioneFont(pagina.DimensioneFont() + (enfasi ? -PassoEnfasi : PassoEnfasi));
    }
    pagina.Stampa(sospeso, true);
}

}  // namespace printing
