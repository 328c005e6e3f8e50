#include <cstdlib>
#include <string>

#include "platform/files/files.h"
#include "platform/text/text.h"

namespace files {

namespace {

constexpr int kMassimoTerminali = 999;

std::optional<std::string> Env(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return text::FromUtf8(v);
}

// Digits only, at most nine of them (so the value fits an int).
std::optional<int> PlainNumber(std::string_view s) {
    if (s.empty() || s.size() > 9) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<Workstation>& Cached() {
    static std::optional<Workstation> cached;
    return cached;
}

}  // namespace

std::optional<Workstation> ReadWorkstation(std::string& error) {
    Workstation ws;
    const auto pc = Env("PCLocal");
    if (!pc || pc->empty()) {
        error = "La variabile d'ambiente PCLocal non è impostata: deve contenere il numero di questa "
                "postazione, un numero intero maggiore di 0.";
        return std::nullopt;
    }
    // The number names per-workstation files that are written from the number
    // and read from the text, so both spellings must be the same.
    const auto pcValue = PlainNumber(*pc);
    if (!pcValue || *pcValue == 0 || (*pc)[0] == '0') {
        error = "La variabile d'ambiente PCLocal deve essere un numero intero maggiore di 0, senza spazi, "
                "segni o zeri iniziali (valore attuale: \"" + *pc + "\").";
        return std::nullopt;
    }
    ws.PCLocal = *pcValue;

    const auto nterm = Env("NTerm");
    const std::string ntermText = nterm ? text::Trim(*nterm) : std::string();
    if (!ntermText.empty()) {
        // Every save writes one refresh flag per terminal: a mistyped
        // number of thousands would make each save crawl.
        const auto value = PlainNumber(ntermText);
        if (!value || *value > kMassimoTerminali) {
            error = "La variabile d'ambiente NTerm deve essere un numero intero fra 0 e " +
                    std::to_string(kMassimoTerminali) + " (valore attuale: \"" + *nterm + "\").";
            return std::nullopt;
        }
        ws.NTerm = *value;
    }
    ws.DirQX = Env("DirQX").value_or("");
    return ws;
}

void SetWorkstation(const Workstation& ws) { Cached() = ws; }

const Workstation& CurrentWorkstation() {
    auto& cached = Cached();
    if (!cached) {
        std::string error;
        cached = ReadWorkstation(error).value_or(Workstation{});
    }
    return *cached;
}

int PCLocal() { return CurrentWorkstation().PCLocal; }

}  // namespace files
