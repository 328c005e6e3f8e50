// Controls: grids.
#include "platform/forms/control_interno.h"

namespace forms {

// ---- Grid

void Control::gridResize(int rows, int cols) {
    // Negative counts are taken as 0. Cells that remain inside the new shape keep their text and
    // colours.
    rows = std::max(0, rows);
    cols = std::max(0, cols);
    cells_.resize(rows);
    // Every row must hold exactly cols columns: cellIf and cell check against rows_ and cols_ only
    // and then index cells_ directly.
    for (auto& r : cells_) r.resize(cols);
    // Only added columns get the default width and alignment; the existing ones keep theirs.
    colWidths_.resize(cols, 975);
    colAlign_.resize(cols, 0);
    rows_ = rows;
    cols_ = cols;
    fixedRows_ = std::min(fixedRows_, rows_);
    fixedCols_ = std::min(fixedCols_, cols_);
    // Shrinking from 5 rows to 3 with row_ at 4 moves it to 2. With no rows left the inner max
    // keeps the upper bound at 0, so row_ is 0 although no such row exists. RowColChange is not
    // fired for this move.
    row_ = std::clamp(row_, 0, std::max(0, rows_ - 1));
    col_ = std::clamp(col_, 0, std::max(0, cols_ - 1));
    notify(Prop::GridShape);
}

Control& Control::SetRows(int v) {
    requireKind({Kind::Grid}, "Rows");
    gridResize(v, cols_);
    return *this;
}

Control& Control::SetCols(int v) {
    requireKind({Kind::Grid}, "Cols");
    gridResize(rows_, v);
    return *this;
}

// A grid property counting rows or columns, checked against 0..last.
void Control::gridIndex(const char* what, int v, int last) const {
    requireKind({Kind::Grid}, what);
    // The bound is inclusive. SetFixedRows passes rows_, so all rows may be fixed, while SetRow
    // passes rows_ - 1; on a grid without rows that is -1 and every value is refused.
    if (v < 0 || v > last) throw UiError(describe() + "." + what + " = " + std::to_string(v) + ": out of range");
}

Control& Control::SetFixedRows(int v) {
    gridIndex("FixedRows", v, rows_);
    fixedRows_ = v;
    notify(Prop::GridShape);
    return *this;
}

Control& Control::SetFixedCols(int v) {
    gridIndex("FixedCols", v, cols_);
    fixedCols_ = v;
    notify(Prop::GridShape);
    return *this;
}

// The current row or column moves: RowColChange when it changed.
Control& Control::gridMoveTo(int& current, int v) {
    if (v == current) return *this;
    // current is a reference to row_ or col_, so this assignment moves the grid itself. It comes
    // before the event so that the handler reads the new position.
    current = v;
    notify(Prop::GridCurrent);
    fire(array_->RowColChange, index_);
    return *this;
}

Control& Control::SetRow(int v) {
    gridIndex("Row", v, rows_ - 1);
    return gridMoveTo(row_, v);
}

Control& Control::SetCol(int v) {
    gridIndex("Col", v, cols_ - 1);
    return gridMoveTo(col_, v);
}

// The lenient lookup: outside the grid it gives null, and each reader words its own error. Writers
// go through cell, which throws.
const Control::Cell* Control::cellIf(int r, int c) const {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return nullptr;
    return &cells_[r][c];
}

Control::Cell& Control::cell(int r, int c) {
    if (kind_ != Kind::Grid || r < 0 || r >= rows_ || c < 0 || c >= cols_)
        throw UiError(describe() + ": cell (" + std::to_string(r) + ", " + std::to_string(c) +
                      ") out of range");
    return cells_[r][c];
}

const std::string& Control::TextMatrix(int r, int c) const {
    const Cell* cl = cellIf(r, c);
    if (!cl)
        throw UiError(describe() + ".TextMatrix(" + std::to_string(r) + ", " + std::to_string(c) +
                      ") out of range");
    return cl->text;
}

Control& Control::SetTextMatrix(int r, int c, std::string_view v) {
    Cell& cl = cell(r, c);
    // Writing the same text again sends no notification.
    if (cl.text != v) {
        cl.text = v;
        notify(Prop::GridCell, r, c);
    }
    return *this;
}

namespace {

// One column's entry of a per-column property (widths, alignments).
template <class Columns>
auto& columnOf(Columns& columns, int c, const Control& grid, const char* what) {
    // Serves reading and writing alike: Columns is deduced as const when a const method calls, and
    // the result is then a const reference.
    if (c < 0 || c >= int(columns.size())) throw UiError(grid.describe() + "." + what + ": column out of range");
    return columns[c];
}

}  // namespace

int Control::ColWidth(int c) const { return columnOf(colWidths_, c, *this, "ColWidth"); }

Control& Control::SetColWidth(int c, int twips) {
    columnOf(colWidths_, c, *this, "ColWidth") = twips;
    notify(Prop::GridShape);
    return *this;
}

int Control::ColAlignment(int c) const { return columnOf(colAlign_, c, *this, "ColAlignment"); }

Control& Control::SetColAlignment(int c, int v) {
    columnOf(colAlign_, c, *this, "ColAlignment") = v;
    notify(Prop::GridShape);
    return *this;
}

// A cell's own colour, or the grid's where the cell has none.
Color Control::cellColor(int r, int c, Color Cell::*which, Color whole, const char* what) const {
    const Cell* cl = cellIf(r, c);
    if (!cl) throw UiError(describe() + "." + what + ": cell out of range");
    // which selects the member to read, back or fore. A cell holding kUnset follows the grid's
    // colour, also when that changes later, so storing kUnset in a cell gives up its own colour.
    return cl->*which == kUnset ? whole : cl->*which;
}

Control& Control::setCellColor(int r, int c, Color Cell::*which, Color v) {
    cell(r, c).*which = v;
    notify(Prop::GridCell, r, c);
    return *this;
}

Color Control::CellBackColor(int r, int c) const { return cellColor(r, c, &Cell::back, backColor_, "CellBackColor"); }
Control& Control::SetCellBackColor(int r, int c, Color v) { return setCellColor(r, c, &Cell::back, v); }
Color Control::CellForeColor(int r, int c) const { return cellColor(r, c, &Cell::fore, foreColor_, "CellForeColor"); }
Control& Control::SetCellForeColor(int r, int c, Color v) { return setCellColor(r, c, &Cell::fore, v); }

}  // namespace forms
