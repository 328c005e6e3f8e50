#include "tools/albergo_proprio.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/testo.h"
#include "platform/db/schema.h"
#include "platform/text/text.h"

namespace demo {

namespace {

// The width a column of the registers is declared with: an answer is taken
// only when it fits where it will be stored.
size_t Larghezza(std::string_view file, std::string_view tabella, std::string_view campo) {
    for (const db::Table* t : db::DeclaredTables(file))
        if (text::EqualsNoCase(t->name, tabella))
            for (const db::FieldDecl& f : t->fields)
                if (text::EqualsNoCase(f.name, campo) && f.type.kind == db::Kind::Text) return static_cast<size_t>(f.type.size);
    throw std::logic_error("campo non dichiarato: " + std::string(tabella) + "." + std::string(campo));
}

size_t LunghezzaCodice() { return Larghezza("CodiciVari.mdb", "CodiciVari", "Sigla"); }

// A line typed, trimmed; nullopt at the end of the input. `fuori` tells
// whether it holds a character the program's code page has no place for:
// converted, it would be kept as "?".
struct Risposta {
    std::string testo;  // in the program's code page
    bool fuori = false;
};
std::optional<Risposta> Riga(std::istream& in, std::ostream& out, const std::string& domanda) {
    out << domanda << std::flush;
    std::string riga;
    if (!std::getline(in, riga)) return std::nullopt;
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    Risposta r;
    r.testo = text::FromUtf8(riga);
    r.fuori = text::ToUtf8(r.testo) != riga;
    r.testo = text::Trim(r.testo);
    return r;
}

const char* const FuoriCodice =
    "Il testo contiene caratteri che il programma non può registrare: solo lettere, cifre e segni dell'alfabeto "
    "occidentale.";

// A text as a field of the registers keeps it (upper case, "'" as "´").
std::string Campo(const std::string& s) { return text::Trim(core::FormattaCampo(std::string_view(s), 0)); }

}  // namespace

std::string CodiceOperatoreRifiutato(const std::string& codice, const std::vector<std::string>& altri) {
    if (codice.empty() || codice.size() > LunghezzaCodice())
        return "il codice ha da 1 a " + std::to_string(LunghezzaCodice()) + " caratteri";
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
    // Each answer is checked as it will be stored, so that nothing refused
    // later leaves the folder half made.
    const size_t lunghezzaAlbergo = Larghezza("AnagraficaHotels.mdb", "AnagraficaHotels", "RagioneSociale");
    const size_t lunghezzaNome = Larghezza("CodiciVari.mdb", "CodiciVari", "Descrizione");
    AlbergoProprio a;
    for (;;) {
        const auto nome = Riga(in, out, "Nome dell'albergo: ");
        if (!nome) return std::nullopt;
        if (nome->fuori) {
            errore(FuoriCodice);
        } else if (nome->testo.empty()) {
            errore("Il nome dell'albergo non può essere vuoto.");
        } else if (Campo(nome->testo).size() > lunghezzaAlbergo) {
            errore("Il nome dell'albergo ha al massimo " + std::to_string(lunghezzaAlbergo) + " caratteri.");
        } else {
            a.nome = Campo(nome->testo);
            break;
        }
    }
    std::vector<std::string> codici;
    for (;;) {
        const auto codice = Riga(in, out, "Codice dell'operatore " + std::to_string(a.operatori.size() + 1) +
                                              (a.operatori.empty() ? ": " : " (vuoto per finire): "));
        if (!codice) return std::nullopt;
        if (codice->testo.empty() && !codice->fuori && !a.operatori.empty()) break;
        if (const std::string motivo = CodiceOperatoreRifiutato(codice->fuori ? "?" : codice->testo, codici);
            !motivo.empty()) {
            errore("Codice non valido: " + motivo + ".");
            continue;
        }
        std::optional<Risposta> nome;
        for (;;) {
            nome = Riga(in, out, "Nome e cognome dell'operatore: ");
            if (!nome) return std::nullopt;
            if (nome->fuori) {
                errore(FuoriCodice);
                continue;
            }
            if (!nome->testo.empty() && Campo(nome->testo).size() <= lunghezzaNome) break;
            errore("Il nome ha da 1 a " + std::to_string(lunghezzaNome) + " caratteri.");
        }
        codici.push_back(text::UCase(codice->testo));
        a.operatori.push_back({codici.back(), Campo(nome->testo)});
    }
    for (;;) {
        if (nascosto) nascosto(true);
        const auto prima = Riga(in, out, "Password privacy: ");
        const auto seconda = prima ? Riga(in, out, "\nPassword privacy, di nuovo: ") : std::nullopt;
        if (nascosto) nascosto(false);
        out << "\n";
        if (!seconda) return std::nullopt;
        // Kept as "?", such a password would be opened by any other such
        // letters, or by question marks.
        if (prima->fuori || seconda->fuori) {
            errore(FuoriCodice);
        } else if (prima->testo.empty()) {
            errore("La password privacy non può essere vuota.");
        } else if (Campo(prima->testo) != Campo(seconda->testo)) {
            errore("Le due password non coincidono.");
        } else {
            a.passwordPrivacy = prima->testo;
            return a;
        }
    }
}

}  // namespace demo
