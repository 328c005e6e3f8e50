#include "guests/xls.h"

#include <freexl.h>

#include <string>
#include <vector>

#include "guests/numeri.h"
#include "guests/trascrizione.h"

namespace guests {

namespace {

// "YYYY-MM-DD" as the Italian spreadsheet shows it. A time after it is left
// out: a date cell is read as its day, as the ".xlsx" reader reads it, and a
// birth date typed with its hour is still that date.
std::string DataItaliana(std::string_view iso) {
    if (iso.size() < 10 || iso[4] != '-' || iso[7] != '-') return std::string(iso);
    return std::string(iso.substr(8, 2)) + "/" + std::string(iso.substr(5, 2)) + "/" + std::string(iso.substr(0, 4));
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

std::unique_ptr<LibroExcel> ApriXls(const std::filesystem::path& file) {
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
