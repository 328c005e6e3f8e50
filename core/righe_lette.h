#pragma once
// Rows a window shows and writes back, kept with what they held when the
// window read them: a list of a register with no stamp of its own (an
// owner's notes, a code, a price list's item, a quote and its composition).
// The window's write goes through only while the rows are still stored as
// read: another workstation's change made since is never written over from
// the older copy, field by field or row by row.
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/db/db.h"

namespace core {

// What a window read of the rows of `tabella` (in `file`) meeting a Jet
// criterion with its bound values, taken before the window reads them
// itself: a change landing in between leaves the reading older than what
// the window shows, and its write is refused, never let through.
struct RigheLette {
    std::string file, tabella, criterio;
    db::Params valori;
    std::string contenuto;  // every field of every row, as read
    // The window's own write was committed and the rows could not be read
    // after it (the connection lost right then): the window's copy counts as
    // the stored one, as a card's stamp does once its save is committed, and
    // the next write reads them afresh before checking.
    bool daRileggere = false;
};

RigheLette LeggiRighe(std::string file, std::string tabella, std::string criterio, db::Params valori);

// A write refused because the rows are no longer as the window read them;
// what() is the message for the user.
class RigheSuperate : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether the rows of `letta` are stored as read. Reads: call it under the
// booking lock, within the change that writes over them.
bool ComeLette(const RigheLette& letta);

// Under the booking lock (as every change of a shared record), checks that
// the rows of `letta` are stored as read, then runs `scrivi`; and takes the
// reading again after it, so that the window's next write starts from what
// it wrote. Rows no longer as read: nothing is written, `superata` is said
// under `titolo` and false comes back; the window reads its rows again. A
// lock another workstation keeps past the wait is a db::Error, as elsewhere.
bool ScriviSeComeLette(RigheLette& letta, const std::string& titolo, const std::string& superata,
                       const std::function<void()>& scrivi);

}  // namespace core
