/*
 * Keeps one guard and one watcher for the whole process, each in a function-local static that a
 * later call replaces. The write paths first ask which column of their table is guarded, then
 * whether a value of theirs is the guarded number, and only then run the holder's check. An
 * exception from that check travels on to the writer, and the watcher hears of either outcome.
 */
#include "platform/db/custodia.h"

#include <optional>

#include "platform/text/text.h"

namespace db {

namespace {

struct Custodia {
    std::vector<ColonnaCustodita> colonne;
    long long numero = 0;
    std::function<void()> controlla;
};

std::optional<Custodia>& Attuale() {
    static std::optional<Custodia> c;
    return c;
}

std::function<void(const std::string&, bool)>& Osservatore() {
    static std::function<void(const std::string&, bool)> o;
    return o;
}

}  // namespace

void Custodisci(std::vector<ColonnaCustodita> colonne, long long numero, std::function<void()> controlla) {
    Attuale() = Custodia{std::move(colonne), numero, std::move(controlla)};
}

void NonCustodire() { Attuale().reset(); }

void OsservaCustodia(std::function<void(const std::string& tabella, bool rifiutata)> visto) {
    Osservatore() = std::move(visto);
}

namespace detail {

// The pointer given back leads into the guard's own list, so it holds only until the next
// Custodisci or NonCustodire.
const std::string* ColonnaCustoditaDi(std::string_view tabella) {
    const auto& c = Attuale();
    if (!c) return nullptr;
    for (const ColonnaCustodita& k : c->colonne)
        if (text::EqualsNoCase(k.tabella, tabella)) return &k.colonna;
    return nullptr;
}

bool ValoreCustodito(const Value& v) {
    const auto& c = Attuale();
    return c && v.IsNumber() && v.AsDouble() == static_cast<double>(c->numero);
}

void ControllaCustodia(const std::string& tabella) {
    // Copied: the check may guard something else before it returns.
    const auto& c = Attuale();
    if (!c || !c->controlla) return;
    const std::function<void()> controlla = c->controlla;
    try {
        controlla();
    } catch (...) {
        // The watcher is told before the same exception goes on, so the writer still catches the
        // holder's own type.
        if (const auto visto = Osservatore()) visto(tabella, true);
        throw;
    }
    // Outside the try, so that an exception from the watcher is not reported as a refusal.
    if (const auto visto = Osservatore()) visto(tabella, false);
}

}  // namespace detail

}  // namespace db
