#pragma once
// A season's chart as the tests and the benchmark fill it: 300 rooms by 365
// days, two fixed rows and two fixed columns, every cell with a text and
// some with a colour.
#include <string>

#include "platform/forms/forms.h"

namespace gui::prova {

// What a chart's filler does: shape, widths, then every cell with its colours.
inline void RiempiStagione(forms::Control& g) {
    g.SetRows(302);
    g.SetCols(367);
    g.SetFixedRows(2);
    g.SetFixedCols(2);
    g.SetColWidth(0, 900);
    g.SetColWidth(1, 600);
    for (int c = 2; c < 367; ++c) {
        g.SetColWidth(c, 600);
        g.SetColAlignment(c, 1);
        g.SetTextMatrix(0, c, std::to_string(c - 1));
        g.SetTextMatrix(1, c, "Lun");
    }
    for (int r = 2; r < 302; ++r) {
        g.SetTextMatrix(r, 0, "C" + std::to_string(r - 1));
        for (int c = 2; c < 367; ++c) {
            g.SetTextMatrix(r, c, std::to_string((r * c) % 9));
            if ((r + c) % 3 == 0) g.SetCellBackColor(r, c, forms::RGB(255, 0, 0));
        }
    }
}

}  // namespace gui::prova
