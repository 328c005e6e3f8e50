#pragma once
// The listing engine: turns a listing definition and a selection into the
// framed text lines of a listing of the current hotel. The page output
// (printer, port or print file) takes the lines as they are.
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"
#include "platform/text/currency.h"

namespace printing {

// The selection condition built by the listing dialog: a Jet condition on
// the listing table with `?` in the place of every value, and the values.
struct CriteriStampa {
    std::string Testo;
    db::Params Valori;
};

struct Listato {
    std::vector<std::string> Testata;   // hotel line, title line, top border, heading line, middle border
    std::vector<std::string> Righe;     // one per listed row
    std::vector<std::string> Chiusura;  // middle border, totals line, bottom border
};

// Never fails: a step that cannot be done is skipped (no hotel row: empty
// hotel line; unreadable database, table, order field or query: no rows).
// An unreadable definition gives an empty listing (no lines at all).
// `fattoreEuro` is the conversion factor of "EURO" columns (1 when unset).
Listato PreparaListato(std::string_view fileStp, const CriteriStampa& criteri, std::string_view campoOrdine,
                       text::Currency fattoreEuro);

}  // namespace printing
