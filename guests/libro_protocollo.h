#pragma once
// What the reading process (guests/lettore/main.cpp) writes on its standard
// output and ApriLibro reads back: a run of records, each a tag byte and its
// fields. Numbers are 4 bytes, least significant first; a text is its length
// as a number, then its bytes (1252).
//   'T' text, lost (1 byte)   a text, numbered from 0 in the order sent
//   'F' name                  a worksheet follows, its cells up to the next
//   'N' name, reason          a worksheet that cannot be read
//   'C' row, column, text     a cell of the last worksheet (row from 1, column from 0)
//   'E'                       the workbook was read whole
//   'R' reason                the workbook was refused
//   'M'                       the reading ran out of memory
// A text shown by many cells (a shared string) is sent once and numbered by
// every cell that shows it.
#include <cstdint>

namespace guests::protocollo {

enum Tag : char {
    Testo = 'T',
    Foglio = 'F',
    FoglioIlleggibile = 'N',
    Cella = 'C',
    Fine = 'E',
    Rifiutato = 'R',
    Memoria = 'M',
};

}  // namespace guests::protocollo
