#pragma once
// The look the folder's list windows share: their own font, a fixed-pitch
// list font so that the columns stay aligned, pale blue headings over pale
// yellow rows and totals.
#include "platform/forms/forms.h"

namespace seasonal_pricing {

inline const forms::Font kFontFinestra{"Arial", 8.25};
inline const forms::Font kFontLista{"Courier New", 8.25};
inline constexpr forms::Color kColoreIntestazione = forms::RGB(192, 255, 255);
inline constexpr forms::Color kColoreRighe = forms::RGB(255, 255, 192);

}  // namespace seasonal_pricing
