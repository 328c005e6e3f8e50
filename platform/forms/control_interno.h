// What the files of the controls share: raising an event. Private to the forms library.
#pragma once

#include "platform/forms/avvisi.h"
#include "platform/forms/forms.h"

#include "platform/text/text.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <stdexcept>

namespace forms {

namespace fs = std::filesystem;

template <class Fn, class... Args>
void fire(const Fn& handler, Args&&... args) {
    if (!handler) return;
    Application::Busy busy;
    Fn copy = handler;  // the handler may replace itself while it runs
    const EventoUtente evento;
    if (!evento.esterno) return copy(std::forward<Args>(args)...);
    // An event raised from within another hands its failure on to the event
    // that raised it; the outermost one has it said, or fails.
    try {
        copy(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        if (!AvvisaErrore(e)) throw;
    }
}

}  // namespace forms
