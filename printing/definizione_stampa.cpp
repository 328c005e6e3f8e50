#include "printing/definizione_stampa.h"

#include <cmath>
#include <cstdlib>

#include "platform/files/files.h"
#include "platform/text/text.h"

namespace printing {

std::array<std::optional<std::string>, 10> DividiRiga(std::string_view riga) {
    std::array<std::optional<std::string>, 10> campi;
    std::string corrente;
    int virgole = 0;
    for (char c : riga) {
        if (c == ',') {
            ++virgole;
            if (virgole <= 9) campi[virgole - 1] = corrente;
            corrente.clear();
        } else {
            corrente += c;
        }
    }
    campi[9] = corrente;
    return campi;
}

long NumeroIniziale(std::string_view testo) {
    size_t i = 0;
    while (i < testo.size() && testo[i] == ' ') ++i;
    std::string numero;
    if (i < testo.size() && (testo[i] == '-' || testo[i] == '+')) numero += testo[i++];
    bool punto = false;
    for (; i < testo.size(); ++i) {
        char c = testo[i];
        if (c >= '0' && c <= '9') numero += c;
        else if (c == '.' && !punto) { punto = true; numero += c; }
        else break;
    }
    return std::lround(std::strtod(numero.c_str(), nullptr));
}

namespace {

std::string Testo(const std::optional<std::string>& campo, std::string_view predefinito = "") {
    return campo ? *campo : std::string(predefinito);
}
long Numero(const std::optional<std::string>& campo) { return campo ? NumeroIniziale(*campo) : 0; }

}  // namespace

std::optional<DefinizioneStampa> LeggiDefinizione(std::string_view nomeFile) {
    auto righe = files::ReadLines(nomeFile);
    if (!righe) return std::nullopt;
    DefinizioneStampa d;
    bool fineColonne = false;
    for (size_t n = 0; n < righe->size(); ++n) {
        auto campi = DividiRiga((*righe)[n]);
        if (n == 0) {
            d.Testata = {Numero(campi[0]), Testo(campi[1]), Testo(campi[2]), Testo(campi[3])};
            continue;
        }
        // Every line after the first counts in the width, even past the columns.
        if (campi[5]) d.Larghezza += Numero(campi[5]) + 1;
        if (fineColonne || n > 50) continue;
        ColonnaStampa c{Numero(campi[0]), Testo(campi[1]), Testo(campi[2]), Testo(campi[3]),
                        Testo(campi[4]),  Numero(campi[5]), Testo(campi[6], "N"), Testo(campi[7], "N"),
                        Testo(campi[8]),  Testo(campi[9])};
        // A heading of blanks only ends the list too: otherwise the heading
        // line and the row lines would count a different number of columns.
        if (text::Trim(c.Intestazione).empty()) {
            fineColonne = true;
            continue;
        }
        d.Colonne.push_back(std::move(c));
    }
    return d;
}

}  // namespace printing
