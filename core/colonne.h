#pragma once
// Lists in fixed-width columns: a list box filled from a recordset by a column
// layout, its heading in a label, and a totals line for the numeric columns.
#include <string>
#include <string_view>

#include "core/colonna_lista.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"

namespace core {

// Every column back to no heading, no field, width 0, kind "S", alignment "L".
void AzzeraColonne(LayoutColonne& colonne);

// Fills `lista` with one line per row meeting `criterio` (a Jet criterion
// with `?` for the values in `parametri`), in the recordset's order, and puts
// the heading line in `etichetta` before the first row is read. Values are
// cut to the column width less one; Currency fields show "##,###,##0.00"
// and fields named "Data..." (letter case counts) turn YYYYMMDD into
// DD/MM/YYYY, both whole even when longer than the column, which moves the
// line's later columns to the right. A line equal to one
// already listed is left out unless the option letters hold "L", but its row
// still counts in the totals. At most `limite` lines are added. Returns the
// totals line ("" when no row matched). A field that is missing or cannot be
// read leaves its column blank; a criterion that cannot be evaluated ends the
// filling.
std::string CaricaListaColonne(db::Recordset& rs, std::string_view criterio, const db::Params& parametri,
                               forms::Control& lista, forms::Control& etichetta, const LayoutColonne& colonne,
                               int limite);

// The line CaricaListaColonne gives the current row of `rs` by that layout.
std::string RigaColonne(db::Recordset& rs, const LayoutColonne& colonne);

}  // namespace core
