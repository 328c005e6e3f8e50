#include "guests/xls.h"

#include <freexl.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "guests/numeri.h"
#include "guests/trascrizione.h"
#include "platform/text/text.h"

namespace guests {

namespace {

// "YYYY-MM-DD" as the Italian spreadsheet shows it. A time after it is left
// out: a date cell is read as its day, as the ".xlsx" reader reads it, and a
// birth date typed with its hour is still that date.
std::string DataItaliana(std::string_view iso) {
    if (iso.size() < 10 || iso[4] != '-' || iso[7] != '-') return std::string(iso);
    return std::string(iso.substr(8, 2)) + "/" + std::string(iso.substr(5, 2)) + "/" + std::string(iso.substr(0, 4));
}

// The library lays out every cell a worksheet declares (its DIMENSIONS
// record: last row times last column) as soon as the file is opened, with no
// bound of its own: a few kilobytes declaring 65.536 rows by 256 columns on
// each of many sheets would take gigabytes and minutes. The declarations are
// therefore read first, from the workbook stream of the compound file, and
// weighed against the file's size on disk. What a sheet may declare grows
// with the file: a floor for small workbooks whose few cells lie far apart,
// and a few cells for each byte beyond it (a stored cell takes more than a
// byte; blank ones in between are not stored at all).
constexpr uint64_t CelleMinime = 1 << 17;
constexpr uint64_t CellePerByte = 8;

uint32_t U32(const std::string& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    if (at + 2 > b.size()) return 0;
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// Just enough of the compound file to take a stream out of it. Every chain is
// followed at most as many steps as the file has sectors, so a loop or a
// pointer past the end costs no more than the file itself.
class Composto {
public:
    explicit Composto(std::string byte) : b_(std::move(byte)) {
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
        const std::string elenco = Catena(U32(b_, 0x30), fat_, settore_, [&](uint32_t n) { return Settore(n); });
        for (size_t e = 0; e + 128 <= elenco.size(); e += 128) {
            const uint8_t tipo = uint8_t(elenco[e + 66]);
            if (tipo != 2 && tipo != 5) continue;
            std::string nome;
            const size_t lunghezza = std::min<size_t>(U16(elenco, e + 64), 64);
            for (size_t i = 0; i + 1 < lunghezza; i += 2)
                if (const uint16_t c = U16(elenco, e + i); c) nome += c < 128 ? char(c) : '?';
            voci_.push_back({text::UCaseAZ(nome), tipo, U32(elenco, e + 116), U32(elenco, e + 120)});
        }
    }

    // The streams of this name, whatever the letter case (a file may hold
    // more than one).
    std::vector<std::string> Flussi(std::string_view nome) {
        std::vector<std::string> flussi;
        for (const Voce& v : voci_)
            if (v.tipo == 2 && v.nome == text::UCaseAZ(nome)) flussi.push_back(Flusso(v));
        return flussi;
    }

private:
    struct Voce {
        std::string nome;
        uint8_t tipo;
        uint32_t inizio, dimensione;
    };

    bool Valido(uint32_t s) const { return s < settori_ && Posizione(s) + settore_ <= b_.size(); }
    size_t Posizione(uint32_t s) const { return (size_t(s) + 1) * settore_; }
    std::string Settore(uint32_t s) const { return Valido(s) ? b_.substr(Posizione(s), settore_) : std::string(); }

    template <class Leggi>
    std::string Catena(uint32_t s, const std::vector<uint32_t>& tabella, size_t misura, Leggi leggi,
                       uint64_t massimo = UINT64_MAX) const {
        std::string out;
        for (size_t passi = 0; s < tabella.size() && passi < tabella.size() && out.size() < massimo; ++passi) {
            const std::string pezzo = leggi(s);
            if (pezzo.size() != misura) break;
            out += pezzo;
            s = tabella[s];
        }
        if (out.size() > massimo) out.resize(massimo);
        return out;
    }

    std::string Flusso(const Voce& v) {
        if (v.dimensione >= taglio_)
            return Catena(v.inizio, fat_, settore_, [&](uint32_t n) { return Settore(n); }, v.dimensione);
        // A small stream lives in the mini stream, the root entry's own.
        if (!miniLetto_) {
            miniLetto_ = true;
            for (const Voce& r : voci_)
                if (r.tipo == 5) {
                    mini_ = Catena(r.inizio, fat_, settore_, [&](uint32_t n) { return Settore(n); }, r.dimensione);
                    break;
                }
            const std::string t =
                Catena(U32(b_, 0x3C), fat_, settore_, [&](uint32_t n) { return Settore(n); });
            for (size_t i = 0; i + 4 <= t.size(); i += 4) miniFat_.push_back(U32(t, i));
        }
        return Catena(v.inizio, miniFat_, miniSettore_,
                      [&](uint32_t n) {
                          const size_t at = size_t(n) * miniSettore_;
                          return at + miniSettore_ <= mini_.size() ? mini_.substr(at, miniSettore_) : std::string();
                      },
                      v.dimensione);
    }

    std::string b_;
    size_t settore_ = 0, miniSettore_ = 0, settori_ = 0;
    uint32_t taglio_ = 4096;
    std::vector<uint32_t> fat_, miniFat_;
    std::vector<Voce> voci_;
    bool miniLetto_ = false;
    std::string mini_;
};

// The cells the worksheets of a workbook stream declare, all together. A
// DIMENSIONS record gives the last row and column; how the library reads it
// depends on the version the file claims, so the larger reading counts.
uint64_t CelleDichiarate(const std::string& flusso) {
    uint64_t celle = 0;
    for (size_t at = 0; at + 4 <= flusso.size();) {
        const uint16_t tipo = U16(flusso, at), lunghezza = U16(flusso, at + 2);
        const size_t dati = at + 4;
        if (tipo == 0x0200 && dati + lunghezza <= flusso.size()) {
            uint64_t c = 0;
            if (lunghezza >= 14) c = uint64_t(U32(flusso, dati + 4)) * U16(flusso, dati + 10);
            if (lunghezza >= 10) c = std::max<uint64_t>(c, uint64_t(U16(flusso, dati + 2)) * U16(flusso, dati + 6));
            celle += c;
        }
        at = dati + lunghezza;
    }
    return celle;
}

// Why the workbook cannot be read in proportion to its size, in a sentence
// for the user; "" when it can.
std::string Dismisura(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string byte((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint64_t dimensione = byte.size();
    Composto composto(std::move(byte));
    uint64_t celle = 0;
    for (const char* nome : {"Workbook", "Book"})
        for (const std::string& flusso : composto.Flussi(nome)) celle += CelleDichiarate(flusso);
    if (celle <= CelleMinime + CellePerByte * dimensione) return {};
    return "I fogli del file dichiarano " + text::Format(double(celle), "#,##0") +
           " celle, più di quante un file di " + text::Format(double(dimensione), "#,##0") +
           " byte ne possa contenere.";
}

class Xls : public LibroExcel {
public:
    explicit Xls(const void* h) : h_(h) {
        unsigned int n = 0;
        if (freexl_get_info(h_, FREEXL_BIFF_SHEET_COUNT, &n) != FREEXL_OK) n = 0;
        for (unsigned int i = 0; i < n && i < 65535; ++i) {
            const char* nome = nullptr;
            fogli_.push_back(freexl_get_worksheet_name(h_, static_cast<unsigned short>(i), &nome) == FREEXL_OK && nome
                                 ? NomeFoglio(nome)
                                 : std::string());
        }
    }
    ~Xls() override { freexl_close(h_); }
    Xls(const Xls&) = delete;
    Xls& operator=(const Xls&) = delete;

    bool Apri() { return !fogli_.empty() && ScegliFoglio(1); }

    std::vector<std::string> Fogli() override { return fogli_; }

    bool ScegliFoglio(int posizione) override {
        if (posizione < 1 || posizione > static_cast<int>(fogli_.size())) return false;
        if (freexl_select_active_worksheet(h_, static_cast<unsigned short>(posizione - 1)) != FREEXL_OK) return false;
        unsigned int righe = 0;
        unsigned short colonne = 0;
        if (freexl_worksheet_dimensions(h_, &righe, &colonne) != FREEXL_OK) righe = colonne = 0;
        righe_ = righe, colonne_ = colonne;
        return true;
    }

    std::string Cella(std::string_view colonna, int riga) override {
        const int c = IndiceColonna(colonna);
        if (c < 0 || riga < 1 || static_cast<unsigned>(riga) > righe_ || static_cast<unsigned>(c) >= colonne_) return {};
        FreeXL_CellValue v;
        if (freexl_get_cell_value(h_, static_cast<unsigned>(riga - 1), static_cast<unsigned short>(c), &v) != FREEXL_OK)
            return {};
        switch (v.type) {
        case FREEXL_CELL_INT: return std::to_string(v.value.int_value);
        case FREEXL_CELL_DOUBLE: return TestoNumero(v.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT: {
            if (!v.value.text_value) return {};
            bool perso = false;
            std::string testo = Trascrivi1252(v.value.text_value, perso);
            if (perso) NonConservata(colonna, riga);
            return testo;
        }
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME: return v.value.text_value ? DataItaliana(v.value.text_value) : std::string();
        case FREEXL_CELL_TIME: return v.value.text_value ? std::string(v.value.text_value) : std::string();
        default: return {};
        }
    }

private:
    const void* h_;
    std::vector<std::string> fogli_;
    // The worksheet's extent as the library gives it: rows and columns are
    // counted from 0, and a cell past them is empty.
    unsigned int righe_ = 0;
    unsigned short colonne_ = 0;
};

}  // namespace

std::unique_ptr<LibroExcel> ApriXls(const std::filesystem::path& file, std::string* motivo) {
    if (motivo) motivo->clear();
    if (std::string dismisura = Dismisura(file); !dismisura.empty()) {
        if (motivo) *motivo = std::move(dismisura);
        return nullptr;
    }
    const void* h = nullptr;
    if (freexl_open(file.c_str(), &h) != FREEXL_OK) {
        if (h) freexl_close(h);
        return nullptr;
    }
    unsigned int protetto = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &protetto) == FREEXL_OK && protetto == FREEXL_BIFF_OBFUSCATED) {
        freexl_close(h);
        return nullptr;
    }
    auto libro = std::make_unique<Xls>(h);
    if (!libro->Apri()) return nullptr;
    return libro;
}

}  // namespace guests
