// Controls: grids.
#include "platform/forms/control_interno.h"

namespace forms {

// ---- Grid

void Control::gridResize(int rows, int cols) {
    rows = std::max(0, rows);
    cols = std::max(0, cols);
    cells_.resize(rows);
    for (auto& r : cells_) r.resize(cols);
    colWidths_.resize(cols, 975);
    colAlign_.resize(cols, 0);
    rows_ = rows;
    cols_ = cols;
    fixedRows_ = std::min(fixedRows_, rows_);
    fixedCols_ = std::min(fixedCols_, cols_);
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

Control& Control::SetFixedRows(int v) {
    requireKind({Kind::Grid}, "FixedRows");
    if (v < 0 || v > rows_) throw UiError(describe() + ".FixedRows = " + std::to_string(v) + ": out of range");
    fixedRows_ = v;
    notify(Prop::GridShape);
    return *this;
}

Control& Control::SetFixedCols(int v) {
    requireKind({Kind::Grid}, "FixedCols");
    if (v < 0 || v > cols_) throw UiError(describe() + ".FixedCols = " + std::to_string(v) + ": out of range");
    fixedCols_ = v;
    notify(Prop::GridShape);
    return *this;
}

Control& Control::SetRow(int v) {
    requireKind({Kind::Grid}, "Row");
    if (v < 0 || v >= rows_) throw UiError(describe() + ".Row = " + std::to_string(v) + ": out of range");
    if (v == row_) return *this;
    row_ = v;
    notify(Prop::GridCurrent);
    fire(array_->RowColChange, index_);
    return *this;
}

Control& Control::SetCol(int v) {
    requireKind({Kind::Grid}, "Col");
    if (v < 0 || v >= cols_) throw UiError(describe() + ".Col = " + std::to_string(v) + ": out of range");
    if (v == col_) return *this;
    col_ = v;
    notify(Prop::GridCurrent);
    fire(array_->RowColChange, index_);
    return *this;
}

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
    if (cl.text != v) {
        cl.text = v;
        notify(Prop::GridCell, r, c);
    }
    return *this;
}

int Control::ColWidth(int c) const {
    if (c < 0 || c >= int(colWidths_.size())) throw UiError(describe() + ".ColWidth: column out of range");
    return colWidths_[c];
}

Control& Control::SetColWidth(int c, int twips) {
    if (c < 0 || c >= int(colWidths_.size())) throw UiError(describe() + ".ColWidth: column out of range");
    colWidths_[c] = twips;
    notify(Prop::GridShape);
    return *this;
}

int Control::ColAlignment(int c) const {
    if (c < 0 || c >= int(colAlign_.size())) throw UiError(describe() + ".ColAlignment: column out of range");
    return colAlign_[c];
}

Control& Control::SetColAlignment(int c, int v) {
    if (c < 0 || c >= int(colAlign_.size())) throw UiError(describe() + ".ColAlignment: column out of range");
    colAlign_[c] = v;
    notify(Prop::GridShape);
    return *this;
}

Color Control::CellBackColor(int r, int c) const {
    const Cell* cl = cellIf(r, c);
    if (!cl) throw UiError(describe() + ".CellBackColor: cell out of range");
    return cl->back == kUnset ? backColor_ : cl->back;
}

Control& Control::SetCellBackColor(int r, int c, Color v) {
    cell(r, c).back = v;
    notify(Prop::GridCell, r, c);
    return *this;
}

Color Control::CellForeColor(int r, int c) const {
    const Cell* cl = cellIf(r, c);
    if (!cl) throw UiError(describe() + ".CellForeColor: cell out of range");
    return cl->fore == kUnset ? foreColor_ : cl->fore;
}

Control& Control::SetCellForeColor(int r, int c, Color v) {
    cell(r, c).fore = v;
    notify(Prop::GridCell, r, c);
    return *this;
}

}  // namespace forms
