#pragma once
// The frame at the top left that holds a small dialog's fields.
#include <string_view>

#include "platform/forms/forms.h"

namespace forms {

// The frame `cornice` of that caption and size at the dialog's top left.
inline Control& Cornice(Form& f, ControlArray& cornice, std::string_view caption, int width, int height) {
    Control& c = f.Add(cornice, 0).Move(120, 60, width, height);
    c.SetCaption(caption);
    return c;
}

}  // namespace forms
