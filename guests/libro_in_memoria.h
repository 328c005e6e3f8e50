#pragma once
// What both file readers keep of the workbook they read: the current
// worksheet read whole, its cells by row and column, and the shared strings
// its cells show, each transcribed to Windows-1252 once, when a cell first
// shows it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "guests/libro_excel.h"

namespace guests {

// A cell's text: its own, or a shared string held once for all its cells
// (a string of megabytes shown by hundreds of cells is never copied to each).
struct ValoreCella {
    std::string testo;       // 1252, when not shared
    int32_t condivisa = -1;  // else the shared string's position
    bool perso = false;      // a character became "?"
};

// A worksheet's cells by row << 16 | column.
using CelleFoglio = std::map<uint64_t, ValoreCella>;

class LibroInMemoria : public LibroExcel {
public:
    int UltimaRiga() override;
    std::string Cella(std::string_view colonna, int riga) override;
    void OgniCella(const VisitaCella& visita) override;

protected:
    // The shared string at this position, in UTF-8: the reader keeps them.
    virtual const std::string& Condivisa(size_t posizione) const = 0;
    // The reader holds this many shared strings from now on.
    void ContaCondivise(size_t quante) { trascritte_.assign(quante, std::nullopt); }
    // The worksheet just read is the current one.
    void Corrente(CelleFoglio celle) { celle_ = std::move(celle); }
    // The workbook as it opens: false when none of its worksheets can be
    // read, the first one's reason kept. A sheet's damage refuses that
    // sheet, not the workbook: the first is then current when it reads,
    // else none, its reason kept for whoever asks for it.
    bool ApriFogli();

private:
    // A cell's text and whether it lost characters.
    const std::string& Di(const ValoreCella& v, bool& perso);

    std::vector<std::optional<std::pair<std::string, bool>>> trascritte_;  // by shared string
    CelleFoglio celle_;  // the current worksheet's
};

}  // namespace guests
