#include "guests/composto.h"

#include <algorithm>
#include <vector>

#include "platform/text/text.h"

namespace guests::composto {

namespace {

constexpr uint32_t Libero = 0xFFFFFFFF, Fine = 0xFFFFFFFE, DellaTabella = 0xFFFFFFFD, DellElenco = 0xFFFFFFFC;

uint32_t U32(const std::string& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    if (at + 2 > b.size()) return 0;
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}
void Metti16(std::string& b, uint32_t v) { b += char(v & 0xFF), b += char(v >> 8 & 0xFF); }
void Metti32(std::string& b, uint32_t v) { Metti16(b, v & 0xFFFF), Metti16(b, v >> 16); }

// Every chain is followed at most as many steps as its table has entries and
// never past the file's own size, so a loop, a pointer past the end or a size
// larger than the file costs no more than the file itself.
class Lettura {
public:
    explicit Lettura(const std::string& b) : b_(b) {
        const uint16_t spostamento = U16(b_, 0x1E), mini = U16(b_, 0x20);
        if (b_.size() < 512 || (spostamento != 9 && spostamento != 12) || mini > spostamento) return;
        settore_ = size_t(1) << spostamento;
        miniSettore_ = size_t(1) << mini;
        taglio_ = U32(b_, 0x38);
        settori_ = b_.size() / settore_;
        // The allocation table's sectors: 109 in the header, then the chain
        // of the sectors that list the rest.
        std::vector<uint32_t> tabella;
        for (size_t i = 0; i < 109; ++i) tabella.push_back(U32(b_, 0x4C + 4 * i));
        uint32_t s = U32(b_, 0x44);
        for (size_t passi = 0; Valido(s) && passi < settori_; ++passi) {
            const size_t inizio = Posizione(s), voci = settore_ / 4 - 1;
            for (size_t i = 0; i < voci; ++i) tabella.push_back(U32(b_, inizio + 4 * i));
            s = U32(b_, inizio + 4 * voci);
        }
        for (uint32_t t : tabella) {
            if (!Valido(t) || fat_.size() >= settori_ * (settore_ / 4)) continue;
            const size_t inizio = Posizione(t);
            for (size_t i = 0; i < settore_ / 4; ++i) fat_.push_back(U32(b_, inizio + 4 * i));
        }
        const std::string elenco = Catena(U32(b_, 0x30));
        for (size_t e = 0; e + 128 <= elenco.size(); e += 128) {
            const uint8_t tipo = uint8_t(elenco[e + 66]);
            if (tipo != 1 && tipo != 2 && tipo != 5) continue;
            std::string nome;
            const size_t lunghezza = std::min<size_t>(U16(elenco, e + 64), 64);
            for (size_t i = 0; i + 1 < lunghezza; i += 2)
                if (const uint16_t c = U16(elenco, e + i); c) nome += c < 128 ? char(c) : '?';
            voci_.push_back({text::UCaseAZ(nome), tipo, U32(elenco, e + 116), U32(elenco, e + 120)});
        }
    }

    std::optional<Flusso> Libro() {
        for (const char* nome : {"Workbook", "Book"})
            for (const Voce& v : voci_)
                if (v.tipo != 5 && v.nome == text::UCaseAZ(nome)) return Flusso{nome, Leggi(v)};
        return std::nullopt;
    }

private:
    struct Voce {
        std::string nome;
        uint8_t tipo;
        uint32_t inizio, dimensione;
    };

    bool Valido(uint32_t s) const { return s < settori_ && Posizione(s) + settore_ <= b_.size(); }
    size_t Posizione(uint32_t s) const { return (size_t(s) + 1) * settore_; }

    // The chain of normal sectors from `s`, at most `massimo` bytes.
    std::string Catena(uint32_t s, uint64_t massimo = UINT64_MAX) const {
        massimo = std::min<uint64_t>(massimo, b_.size());
        std::string out;
        for (size_t passi = 0; Valido(s) && s < fat_.size() && passi < fat_.size() && out.size() < massimo; ++passi) {
            out.append(b_, Posizione(s), settore_);
            s = fat_[s];
        }
        if (out.size() > massimo) out.resize(massimo);
        return out;
    }

    // The chain of mini sectors from `s` in the mini stream, at most
    // `massimo` bytes.
    std::string CatenaMini(uint32_t s, uint64_t massimo) const {
        massimo = std::min<uint64_t>(massimo, mini_.size());
        std::string out;
        for (size_t passi = 0; s < miniFat_.size() && passi < miniFat_.size() && out.size() < massimo; ++passi) {
            const size_t at = size_t(s) * miniSettore_;
            if (at + miniSettore_ > mini_.size()) break;
            out.append(mini_, at, miniSettore_);
            s = miniFat_[s];
        }
        if (out.size() > massimo) out.resize(massimo);
        return out;
    }

    // A stream below the cut-off lives in the mini stream, the root entry's
    // own; a file that has no mini stream keeps it in normal sectors.
    std::string Leggi(const Voce& v) {
        if (!miniLetto_) {
            miniLetto_ = true;
            for (const Voce& r : voci_)
                if (r.tipo == 5) {
                    mini_ = Catena(r.inizio, r.dimensione);
                    break;
                }
            const std::string t = Catena(U32(b_, 0x3C));
            for (size_t i = 0; i + 4 <= t.size(); i += 4) miniFat_.push_back(U32(t, i));
        }
        if (v.dimensione < taglio_ && !mini_.empty() && !miniFat_.empty())
            return CatenaMini(v.inizio, v.dimensione);
        return Catena(v.inizio, v.dimensione);
    }

    const std::string& b_;
    size_t settore_ = 0, miniSettore_ = 0, settori_ = 0;
    uint32_t taglio_ = 4096;
    std::vector<uint32_t> fat_, miniFat_;
    std::vector<Voce> voci_;
    bool miniLetto_ = false;
    std::string mini_;
};

// One 128-byte directory entry: its name, kind, child, first sector and size.
std::string Voce(const std::string& nome, uint8_t tipo, uint32_t figlio, uint32_t inizio, uint32_t dimensione) {
    std::string e;
    for (char c : nome) Metti16(e, uint8_t(c));
    Metti16(e, 0);
    e.resize(64, '\0');
    Metti16(e, nome.empty() ? 0 : uint32_t(nome.size() + 1) * 2), e += char(tipo), e += char(nome.empty() ? 0 : 1);
    Metti32(e, Libero), Metti32(e, Libero), Metti32(e, figlio);
    e.append(16 + 4 + 16, '\0');
    Metti32(e, inizio), Metti32(e, dimensione), Metti32(e, 0);
    return e;
}

}  // namespace

std::optional<Flusso> FlussoLibro(const std::string& file) { return Lettura(file).Libro(); }

std::string ConUnFlusso(const Flusso& flusso) {
    constexpr size_t Settore = 512, Voci = Settore / 4;
    // The stream fills whole sectors and at least the cut-off, so that it is
    // read from normal sectors by any reader; the zeros after it are empty
    // records of no kind.
    std::string dati = flusso.byte;
    dati.resize(std::max<size_t>(4096, (dati.size() + Settore - 1) / Settore * Settore), '\0');
    const uint32_t s = uint32_t(dati.size() / Settore);
    // Sectors: the allocation table's, the ones that list it past the
    // header's 109, the directory, then the stream.
    uint32_t f = 1, d = 0;
    for (;; ++f) {
        d = f > 109 ? (f - 109 + Voci - 2) / (Voci - 1) : 0;
        if (Voci * f >= f + d + 1 + s) break;
    }
    const uint32_t elenco = f + d, inizio = elenco + 1;
    std::string out("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(16, '\0');
    Metti16(out, 0x3E), Metti16(out, 3), Metti16(out, 0xFFFE), Metti16(out, 9), Metti16(out, 6);
    out.append(6, '\0');
    Metti32(out, 0), Metti32(out, f), Metti32(out, elenco), Metti32(out, 0), Metti32(out, 4096);
    Metti32(out, Fine), Metti32(out, 0), Metti32(out, d ? f : Fine), Metti32(out, d);
    for (uint32_t i = 0; i < 109; ++i) Metti32(out, i < f ? i : Libero);
    std::string tabella;
    for (uint32_t i = 0; i < f; ++i) Metti32(tabella, DellaTabella);
    for (uint32_t i = 0; i < d; ++i) Metti32(tabella, DellElenco);
    Metti32(tabella, Fine);
    for (uint32_t i = 0; i < s; ++i) Metti32(tabella, i + 1 < s ? inizio + i + 1 : Fine);
    tabella.resize(size_t(f) * Settore, '\xFF');
    out += tabella;
    for (uint32_t k = 0; k < d; ++k) {
        for (uint32_t i = 0; i + 1 < Voci; ++i) {
            const uint32_t t = 109 + k * (Voci - 1) + i;
            Metti32(out, t < f ? t : Libero);
        }
        Metti32(out, k + 1 < d ? f + k + 1 : Fine);
    }
    out += Voce("Root Entry", 5, 1, Fine, 0);
    out += Voce(flusso.nome, 2, Libero, inizio, uint32_t(dati.size()));
    out += Voce("", 0, Libero, 0, 0);
    out += Voce("", 0, Libero, 0, 0);
    return out + dati;
}

}  // namespace guests::composto
