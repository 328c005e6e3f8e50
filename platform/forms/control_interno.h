// What the files of the controls share: raising an event. Private to the forms library.
#pragma once

#include "platform/forms/forms.h"

#include "platform/text/text.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <stdexcept>

namespace forms {

namespace fs = std::filesystem;

template <class Fn, class... Args>
void fire(Form& form, const Fn& handler, Args&&... args) {
    if (!handler) return;
    Application::Busy busy;
    Fn copy = handler;  // the handler may replace itself while it runs
    form.runHandler([&] { copy(std::forward<Args>(args)...); });
}

}  // namespace forms
