// The table of booking statuses (occupancy.h).
#include <array>

#include "occupancy/occupancy.h"
#include "platform/text/text.h"

namespace occupancy {

namespace {

// Ties each booking status letter to whether it holds rooms, to its texts and to the counter it
// moves. TieneCamere goes through StatoDi, so both match letters alike, and a letter not in the
// table holds no rooms.
constexpr std::array<StatoPrenotazione, 9> Stati{{
    {'C', true, "C", "CONFE", ContatoreStato::Confermate},   // Confermata
    {'O', true, "P", "OPZIO", ContatoreStato::Opzionate},    // Opzionata
    {'T', true, "P", "ATCAP", ContatoreStato::Opzionate},    // T-attesa Caparra
    {'D', true, "C", "CONFE", ContatoreStato::DaAllotment},  // Da Allotment
    {'R', true, "R", "ALLOT", ContatoreStato::Allotment},    // an allotment block
    {'W', false, "", "", ContatoreStato::Nessuno},           // Waiting List
    {'I', false, "", "", ContatoreStato::Nessuno},           // Informazioni
    {'A', false, "", "", ContatoreStato::Nessuno},           // Annullata
    {'P', false, "", "", ContatoreStato::Nessuno},           // Penale/Annullata
}};

}  // namespace

const StatoPrenotazione* StatoDi(std::string_view lettera) {
    const std::string t = text::Trim(lettera);
    // Exactly one character must be left after trimming: " c " finds 'C', while "" and "CO" find
    // nothing.
    if (t.size() != 1) return nullptr;
    const unsigned char c = static_cast<unsigned char>(t[0]);
    for (const StatoPrenotazione& s : Stati)
        if (text::FoldCase(static_cast<unsigned char>(s.lettera)) == text::FoldCase(c)) return &s;
    return nullptr;
}

bool TieneCamere(std::string_view lettera) {
    const StatoPrenotazione* s = StatoDi(lettera);
    // The null test comes first, as an unknown letter has no entry to read.
    return s && s->tieneCamere;
}

}  // namespace occupancy
