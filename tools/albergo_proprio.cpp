#include "tools/albergo_proprio.h"

#include <algorithm>
#include <vector>

#include "core/testo.h"
#include "platform/text/text.h"

namespace demo {

namespace {

constexpr size_t LunghezzaCodice = 6, LunghezzaNome = 40;  // CodiciVari's Sigla and Descrizione

// A line typed, in the program's code page, trimmed; nullopt at the end of the input.
std::optional<std::string> Riga(std::istream& in, std::ostream& out, const std::string& domanda) {
    out << domanda << std::flush;
    std::string riga;
    if (!std::getline(in, riga)) return std::nullopt;
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    return text::Trim(text::FromUtf8(riga));
}

// A text as a field of the registers keeps it (upper case, "'" as "´").
std::string Campo(const std::string& s) { return text::Trim(core::FormattaCampo(std::string_view(s), 0)); }

}  // namespace

std::string CodiceOperatoreRifiutato(const std::string& codice, const std::vector<std::string>& altri) {
    if (codice.empty() || codice.size() > LunghezzaCodice) return "il codice ha da 1 a 6 caratteri";
    for (char c : codice)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return "il codice ha solo lettere (senza accenti) e cifre";
    const std::string maiuscolo = text::UCase(codice);
    if (std::find(altri.begin(), altri.end(), maiuscolo) != altri.end()) return "il codice è già di un altro operatore";
    return "";
}

std::optional<AlbergoProprio> ChiediAlbergoProprio(std::istream& in, std::ostream& out,
                                                   const std::function<void(bool)>& nascosto) {
    auto errore = [&](const std::string& s) { out << text::ToUtf8(s) << "\n"; };
    AlbergoProprio a;
    for (;;) {
        const auto nome = Riga(in, out, "Nome dell'albergo: ");
        if (!nome) return std::nullopt;
        if (!nome->empty()) {
            a.nome = Campo(*nome);
            break;
        }
        errore("Il nome dell'albergo non può essere vuoto.");
    }
    std::vector<std::string> codici;
    for (;;) {
        const auto codice = Riga(in, out, "Codice dell'operatore " + std::to_string(a.operatori.size() + 1) +
                                              (a.operatori.empty() ? ": " : " (vuoto per finire): "));
        if (!codice) return std::nullopt;
        if (codice->empty() && !a.operatori.empty()) break;
        if (const std::string motivo = CodiceOperatoreRifiutato(*codice, codici); !motivo.empty()) {
            errore("Codice non valido: " + motivo + ".");
            continue;
        }
        std::optional<std::string> nome;
        for (;;) {
            nome = Riga(in, out, "Nome e cognome dell'operatore: ");
            if (!nome) return std::nullopt;
            if (!nome->empty() && nome->size() <= LunghezzaNome) break;
            errore("Il nome ha da 1 a 40 caratteri.");
        }
        codici.push_back(text::UCase(*codice));
        a.operatori.push_back({codici.back(), Campo(*nome)});
    }
    for (;;) {
        if (nascosto) nascosto(true);
        const auto prima = Riga(in, out, "Password privacy: ");
        const auto seconda = prima ? Riga(in, out, "\nPassword privacy, di nuovo: ") : std::nullopt;
        if (nascosto) nascosto(false);
        out << "\n";
        if (!seconda) return std::nullopt;
        if (prima->empty()) {
            errore("La password privacy non può essere vuota.");
        } else if (Campo(*prima) != Campo(*seconda)) {
            errore("Le due password non coincidono.");
        } else {
            a.passwordPrivacy = *prima;
            return a;
        }
    }
}

}  // namespace demo
