#include "core/valori_digitati.h"

#include <cstdint>
#include <string>

#include "core/testo.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace core {

namespace {

std::optional<text::Currency> Numero(std::string_view testo) {
    return text::ParseItalianAmount(FormattaCampo(testo, 1));
}

// Rounded half away from zero to `decimali` places (0 to 4).
text::Currency Arrotonda(text::Currency v, int decimali) {
    int64_t passo = 1;
    for (int i = decimali; i < 4; ++i) passo *= 10;
    const int64_t raw = v.Raw();
    int64_t quoziente = raw / passo;
    const int64_t resto = raw % passo;
    if (2 * (resto < 0 ? -resto : resto) >= passo) quoziente += raw < 0 ? -1 : 1;
    return text::Currency::FromRaw(quoziente * passo);
}

}  // namespace

std::optional<long long> InteroDigitato(std::string_view testo, long long minimo, long long massimo) {
    const auto v = Numero(testo);
    if (!v) return std::nullopt;
    // Compared as amounts first: the whole number then fits its type.
    const text::Currency arrotondato = Arrotonda(*v, 0);
    if (arrotondato < text::Currency(minimo) || arrotondato > text::Currency(massimo)) return std::nullopt;
    return arrotondato.Raw() / text::Currency::Scale;
}

bool OraValida(std::string_view testo) {
    const auto v = Numero(testo);
    return v && Arrotonda(*v, 0) == *v && *v >= 0 && *v <= 23;
}

std::optional<text::Currency> ValoreDigitato(std::string_view testo) { return Numero(testo); }

bool ValoreNeiLimiti(text::Currency valore, const LimitiValore& limiti) {
    return valore >= limiti.minimo && valore <= limiti.massimo && Arrotonda(valore, limiti.decimali) == valore;
}

std::optional<text::Currency> ValoreAccettato(std::string_view testo, const LimitiValore& limiti,
                                              std::string_view titolo) {
    const auto v = Numero(testo);
    if (v && ValoreNeiLimiti(*v, limiti)) return v;
    const char* formato = limiti.decimali > 0 ? "##,###,###,##0.00" : "##,###,###,##0";
    forms::MsgBox(std::string(limiti.nome) + ": il valore deve essere un numero fra " +
                      text::Format(limiti.minimo, formato) + " e " + text::Format(limiti.massimo, formato) + "!",
                  forms::vbExclamation, std::string(titolo));
    return std::nullopt;
}

}  // namespace core
