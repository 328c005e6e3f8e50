#pragma once
// The pieces most small dialogs are drawn from: the frame at the top left
// that holds the dialog's fields, and the row of command buttons at its foot.
#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/forms/forms.h"
#include "platform/forms/layout.h"

namespace forms {

// The frame `cornice` of that caption and size at the dialog's top left.
inline Control& Cornice(Form& f, ControlArray& cornice, std::string_view caption, int width, int height) {
    Control& c = f.Add(cornice, 0).Move(120, 60, width, height);
    c.SetCaption(caption);
    return c;
}

// The command row whose top is `top`: buttons of one width, left to right
// as `tasti` lists them (index, caption). The row goes on as the caller
// needs it.
inline RowLayout RigaComandi(Form& f, ControlArray& pulsanti, int top, int width,
                             std::initializer_list<std::pair<int, const char*>> tasti) {
    RowLayout r(f, 120, top, 420, 60, 120);
    r.next();
    for (const auto& [indice, caption] : tasti) r.button(pulsanti, indice, caption, width);
    return r;
}

}  // namespace forms
