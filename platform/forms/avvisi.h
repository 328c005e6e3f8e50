#pragma once
// A failure that is news for the user rather than a fault of the window (a
// lost connection to the data server): the outermost event of what the user
// did in a window hands every failure to the program's `avviso`, which says
// it in a box and returns true, or returns false to let it go on as a fault.
#include <exception>
#include <functional>
#include <memory>

#include "platform/non_copiabile.h"

namespace forms {

void SetAvvisoErrori(std::function<bool(const std::exception&)> avviso);
bool AvvisaErrore(const std::exception& e);

// What the program keeps for the length of one action of the user: made by
// `crea` as the outermost event of the action begins, let go of as it ends.
void SetAmbitoAzione(std::function<std::shared_ptr<void>()> crea);

// While alive, an event runs for what the user did in the window in front;
// `esterno` for the outermost one (a modal dialog's events count from 0).
class EventoUtente : NonCopiabile {
public:
    EventoUtente();
    ~EventoUtente();
    const bool esterno;

private:
    std::shared_ptr<void> ambito_;  // the action's, for the outermost event
};

// While alive, a modal dialog runs: what the user does in it is an action
// of its own, whatever event opened it.
class DialogoUtente : NonCopiabile {
public:
    DialogoUtente();
    ~DialogoUtente();

private:
    int eventi_;
};

}  // namespace forms
