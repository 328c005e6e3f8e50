#pragma once
// Workbooks as a spreadsheet program writes them: a ".xlsx" whose parts are
// deflated, so that a file of a few MB expands to tens, and a part may be
// far larger than the test ever holds (it is deflated as it is made).
// Needs zlib.
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/libri_excel.h"

namespace testsupport {

// A part made in pieces: `pezzo` appends the next piece and returns false
// when none is left.
struct ParteCompressa {
    std::string nome;
    std::function<bool(std::string&)> pezzo;
};

// A zip of deflated members, each expanded through its pieces only once.
inline std::string ZipCompresso(const std::vector<ParteCompressa>& parti) {
    using namespace libri_detail;
    std::string out, dir;
    for (const ParteCompressa& p : parti) {
        z_stream z{};
        deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        std::string corpo, dati;
        uint32_t crc = crc32(0, nullptr, 0);
        uint64_t espanso = 0;
        char buffer[1 << 16];
        for (bool altro = true; altro;) {
            dati.clear();
            altro = p.pezzo(dati);
            crc = crc32(crc, reinterpret_cast<const Bytef*>(dati.data()), uInt(dati.size()));
            espanso += dati.size();
            z.next_in = reinterpret_cast<Bytef*>(dati.data());
            z.avail_in = uInt(dati.size());
            do {
                z.next_out = reinterpret_cast<Bytef*>(buffer);
                z.avail_out = sizeof buffer;
                deflate(&z, altro ? Z_NO_FLUSH : Z_FINISH);
                corpo.append(buffer, sizeof buffer - z.avail_out);
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        const uint32_t offset = uint32_t(out.size());
        U32(out, 0x04034b50), U16(out, 20), U16(out, 0), U16(out, 8), U32(out, 0);
        U32(out, crc), U32(out, uint32_t(corpo.size())), U32(out, uint32_t(espanso)), U16(out, uint32_t(p.nome.size()));
        U16(out, 0);
        out += p.nome + corpo;
        U32(dir, 0x02014b50), U16(dir, 20), U16(dir, 20), U16(dir, 0), U16(dir, 8), U32(dir, 0), U32(dir, crc);
        U32(dir, uint32_t(corpo.size())), U32(dir, uint32_t(espanso)), U16(dir, uint32_t(p.nome.size()));
        U16(dir, 0), U16(dir, 0), U16(dir, 0), U16(dir, 0), U32(dir, 0), U32(dir, offset);
        dir += p.nome;
    }
    const uint32_t inizio = uint32_t(out.size());
    out += dir;
    U32(out, 0x06054b50), U16(out, 0), U16(out, 0), U16(out, uint32_t(parti.size())), U16(out, uint32_t(parti.size()));
    U32(out, uint32_t(dir.size())), U32(out, inizio), U16(out, 0);
    return out;
}

// One worksheet "Clienti" whose part is made in pieces by `foglio`.
inline std::string XlsxCompresso(std::function<bool(std::string&)> foglio) {
    const std::string wb = R"(<workbook xmlns:r="r"><sheets><sheet name="Clienti" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const std::string rels = R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";
    auto intero = [](std::string testo) {
        return [testo](std::string& out) {
            out = testo;
            return false;
        };
    };
    return ZipCompresso({{"xl/workbook.xml", intero(wb)},
                         {"xl/_rels/workbook.xml.rels", intero(rels)},
                         {"xl/worksheets/sheet1.xml", std::move(foglio)}});
}

// The same whose rows are made by `riga` (1-based; it appends the row's
// cells as XML, each with its reference).
inline std::string XlsxCompresso(int righe, const std::function<void(int, std::string&)>& riga) {
    int r = 0;
    return XlsxCompresso([&](std::string& out) {
        if (r == 0) out = "<worksheet><sheetData>";
        // Some thousand rows a piece.
        for (const int fine = std::min(righe, r + 1000); r < fine;) {
            ++r;
            out += "<row r=\"" + std::to_string(r) + "\">";
            riga(r, out);
            out += "</row>";
        }
        if (r < righe) return true;
        out += "</sheetData></worksheet>";
        return false;
    });
}

}  // namespace testsupport
