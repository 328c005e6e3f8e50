#pragma once
// Just enough of the OLE2 compound file that holds an old binary workbook: its
// workbook stream taken out, and a compound file of one layout written round
// a stream. The .xls reader hands the library only files written here, so
// that the stream the library reads is the very one the reader has weighed,
// whatever layout the file from outside had.
#include <cstdint>
#include <optional>
#include <string>

namespace guests::composto {

struct Flusso {
    std::string nome;  // "Workbook", or "Book" in older files
    std::string byte;
};

// The workbook stream of a compound file: the first directory entry named
// "Workbook" (or else "Book"), whatever the letter case and whether marked
// as a stream or a storage, read along its own chain. nullopt when there is
// none. Reading never costs more than the file's own size.
std::optional<Flusso> FlussoLibro(const std::string& file);

// A compound file holding only this stream, in normal 512-byte sectors
// whatever its size (no mini stream), its allocation table listed in the
// header and, past 109 sectors of it, in the sectors that continue the list.
std::string ConUnFlusso(const Flusso& flusso);

}  // namespace guests::composto
