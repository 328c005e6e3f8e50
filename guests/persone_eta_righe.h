#pragma once
// The split of persons by age (ARGB_Prenotazione) beside the booking's room
// lines: one row per key (the room type and the room, blank for a line by
// type), holding the split of every line on that key. It follows a line
// given another key, goes with a line dropped, and is never kept over the
// persons of its lines; a split typed on a card the clerk leaves unsaved is
// put back as it was stored.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/righe_camere.h"
#include "platform/db/value.h"

namespace guests {

// The file of the split for the season open now, as the declaration of a
// line's rows names it: the window, the save and every road that moves,
// clears or puts the split back open this one.
std::string FilePersoneEta();

// A line of the card given another key: its type and room (blank: by type)
// before and after.
struct PersoneEtaSpostate {
    std::string tipo, camera, tipoNuovo, cameraNuova;
};

// The key of a row, as the rows and the lines are compared: trimmed, in capitals.
std::string ChiavePersoneEta(const std::string& tipo, const std::string& camera);

// Records on `spostate` that a line passed from one key to another: a line
// already moved in this card carries the first key on to the last, and a
// line brought back to its first key leaves no entry.
void RegistraSpostamento(std::vector<PersoneEtaSpostate>& spostate, const PersoneEtaSpostate& s);

// In the save's change, once the booking's room lines are stored: a row
// whose key a moved line left keeps what the stored lines left on the key
// hold (its classes in order, adults first); the rest goes with the moved
// lines to their new keys (summed on a row already there), each taking what
// its persons hold and the last one the rest. A row whose key has no stored
// line left goes; a row holding more persons than the stored lines of its
// key goes too.
struct EsitoPersoneEta {
    // The keys whose split went for holding more than their lines (room or
    // type, persons split, persons of the lines).
    std::vector<std::string> tolte;
    // The splits shared out between keys, each with its shares as stored.
    std::vector<std::string> ripartite;
};
// `righe`: the booking's room lines as stored now, when the caller read them.
EsitoPersoneEta AllineaPersoneEta(int16_t hotel, int32_t n, const std::vector<PersoneEtaSpostate>& spostate,
                                  const std::vector<core::RigaCamere>* righe = nullptr);

// The text the save shows for the splits shared out.
std::string AvvisoPersoneEtaRipartite(const std::vector<std::string>& ripartite);

// The text the save shows for what AllineaPersoneEta returned.
std::string AvvisoPersoneEta(const std::vector<std::string>& tolte);

// The booking's rows as stored, for putting back a split typed on a card
// the clerk leaves unsaved.
using RighePersoneEta = std::vector<std::map<std::string, db::Value>>;
RighePersoneEta LeggiPersoneEta(int16_t hotel, int32_t n);
// Puts `prima` back as the booking's rows when they differ, as a window
// writes the booking's rows (checked against the screen's reading of it):
// a booking changed, moved or deleted since is left as it is.
void RimettiPersoneEta(int16_t hotel, int32_t n, const RighePersoneEta& prima);

}  // namespace guests
