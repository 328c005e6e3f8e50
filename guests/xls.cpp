#include "guests/xls.h"

#include <freexl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <unordered_map>
#include <string>
#include <vector>

#include "guests/composto.h"
#include "guests/formati_numero.h"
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
// bound of its own but 16.777.216 cells a record: a few kilobytes declaring
// 65.536 rows by 256 columns on each of many sheets would take gigabytes and
// minutes. The library is therefore handed a compound file written here
// round the workbook stream taken out of the user's file, and that stream is
// weighed first against the file's size on disk: whatever layout the file
// had, what the library reads is what was weighed. What a sheet may declare
// grows with the file: a floor for small workbooks whose few cells lie far
// apart, and a few cells for each byte beyond it (a stored cell takes more
// than a byte; blank ones in between are not stored at all).
constexpr uint64_t CelleMinime = 1 << 17;
constexpr uint64_t CellePerByte = 8;

uint32_t U32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// The cells the library lays out for a workbook stream, into `celle`; or why
// the stream cannot be weighed. A DIMENSIONS record is laid out by the
// version the stream's first record claims: BIFF5 keeps a sheet's rows in
// two bytes each and the record in 10, BIFF8 in four and 14 (any other
// version is weighed as BIFF8, the larger). The library reads the extent out
// of a buffer the records before have filled, so a record shorter than its
// layout would be read with bytes not its own: it refuses the workbook,
// naming its sheet by its place in the workbook's list.
std::string CelleDichiarate(const std::string& flusso, uint64_t& celle) {
    celle = 0;
    const bool biff5 = flusso.size() >= 6 && U16(flusso, 0) == 0x0809 && U16(flusso, 2) >= 2 &&
                       U16(flusso, 4) == 0x0500;
    const size_t necessari = biff5 ? 10 : 14;
    std::vector<uint32_t> corpi;  // where each listed sheet's body begins
    bool elenco = true;           // still in the workbook's own records
    size_t inizio = 0;            // where the present sheet's body begins
    int livello = 0;
    for (size_t at = 0; at + 4 <= flusso.size();) {
        const uint16_t tipo = U16(flusso, at);
        const size_t dati = at + 4, lunghezza = std::min<size_t>(U16(flusso, at + 2), flusso.size() - dati);
        if (tipo == 0x0809 && livello++ == 0) inizio = at;
        if (tipo == 0x000A) elenco = false, livello = std::max(livello - 1, 0);
        if (tipo == 0x0085 && elenco && lunghezza >= 4) corpi.push_back(U32(flusso, dati));
        if (tipo == 0x0200) {
            if (lunghezza < necessari) {
                const auto foglio = std::find(corpi.begin(), corpi.end(), uint32_t(inizio));
                return "Il record delle dimensioni " +
                       (foglio == corpi.end() ? std::string("di un foglio")
                                              : "del foglio " + std::to_string(foglio - corpi.begin() + 1)) +
                       " è troncato: il file è danneggiato.";
            }
            celle += biff5 ? uint64_t(U16(flusso, dati + 2)) * U16(flusso, dati + 6)
                           : uint64_t(U32(flusso, dati + 4)) * U16(flusso, dati + 10);
        }
        at = dati + U16(flusso, at + 2);
    }
    return {};
}

// Why a workbook stream cannot be read in proportion to the size of the file
// it came from, or weighed at all, in a sentence for the user; "" when it can.
std::string Dismisura(const std::string& flusso, uint64_t dimensione) {
    uint64_t celle = 0;
    if (std::string perche = CelleDichiarate(flusso, celle); !perche.empty()) return perche;
    if (celle <= CelleMinime + CellePerByte * dimensione) return {};
    return "I fogli del file dichiarano " + text::Format(double(celle), "#,##0") +
           " celle, più di quante un file di " + text::Format(double(dimensione), "#,##0") +
           " byte ne possa contenere.";
}

// Why the library gave no workbook for a stream it did not refuse with a
// code of its own: it answers so alike for a workbook protected by a
// password and for a string table it cannot lay out, so the stream itself
// is read for which it was. Only the records before the first worksheet
// (the workbook's own) hold either.
std::string MotivoSenzaLibro(const std::string& flusso) {
    const std::string illeggibile =
        "La cartella di lavoro nel file non si può leggere: la libreria di lettura dei file .xls non l'ha aperta.";
    size_t at = 0;
    auto prossimo = [&](uint16_t& tipo, size_t& dati, size_t& lunghezza) {
        if (at + 4 > flusso.size()) return false;
        tipo = U16(flusso, at), dati = at + 4, lunghezza = std::min<size_t>(U16(flusso, at + 2), flusso.size() - dati);
        at = dati + lunghezza;
        return true;
    };
    uint16_t tipo = 0;
    size_t dati = 0, lunghezza = 0;
    bool primo = true;
    while (prossimo(tipo, dati, lunghezza)) {
        if (tipo == 0x000A) break;               // the end of the workbook's records
        if (tipo == 0x0809 && !primo) break;     // a worksheet begins: no end record met
        primo = false;
        if (tipo == 0x002F) return "Il file è protetto da una password.";
        if (tipo != 0x00FC || lunghezza < 8) continue;
        // The shared strings: each takes at least its length and a flags
        // byte. Only the strings of this record are walked; one that runs on
        // into a continuing record ends the walk.
        const uint32_t dichiarate = U32(flusso, dati + 4);
        if (dichiarate > flusso.size() / 3)
            return "Le stringhe condivise della cartella di lavoro dichiarano " +
                   text::Format(double(dichiarate), "#,##0") + " testi, più di quanti il file ne possa contenere: "
                   "il file è danneggiato.";
        size_t p = dati + 8, fine = dati + lunghezza;
        for (uint32_t i = 0; i < dichiarate && p + 3 <= fine; ++i) {
            const uint16_t caratteri = U16(flusso, p);
            if (caratteri == 0)
                return "La cartella di lavoro contiene un testo vuoto tra le stringhe condivise, che la libreria di "
                       "lettura dei file .xls non sa leggere: salvarla come cartella di lavoro .xlsx dal programma "
                       "di fogli di calcolo e leggere quella.";
            const uint8_t opzioni = uint8_t(flusso[p + 2]);
            size_t salta = 3;
            uint16_t sequenze = 0;
            uint32_t esteso = 0;
            if (opzioni & 0x08) {
                if (p + salta + 2 > fine) break;
                sequenze = U16(flusso, p + salta), salta += 2;
            }
            if (opzioni & 0x04) {
                if (p + salta + 4 > fine) break;
                esteso = U32(flusso, p + salta), salta += 4;
            }
            const uint64_t dopo = uint64_t(p) + salta + uint64_t(caratteri) * ((opzioni & 0x01) ? 2 : 1) +
                                  4ull * sequenze + esteso;
            if (dopo > fine) break;
            p = size_t(dopo);
        }
    }
    return illeggibile;
}

// Why the library refused a file, in a sentence for the user. A library that
// ran out of memory has met the cap of the reading process: that is said by
// whoever set the cap, so it goes up as std::bad_alloc.
std::string MotivoLibreria(int codice) {
    switch (codice) {
    case FREEXL_INSUFFICIENT_MEMORY: throw std::bad_alloc();
    case FREEXL_BIFF_INVALID_BOF:
        return "La cartella di lavoro nel file è danneggiata: un foglio non comincia come deve.";
    case FREEXL_BIFF_INVALID_SST: return "Le stringhe condivise della cartella di lavoro sono danneggiate.";
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET: return "La cartella di lavoro usa una codifica dei caratteri che non si può leggere.";
    default:
        return "Il file non è una cartella di lavoro .xls leggibile (errore " + std::to_string(codice) +
               " della libreria di lettura).";
    }
}

// ---- the cells' number formats ----------------------------------------------

// The library reads a cell's style only to tell a date, and hands any other
// number as its bare value: 184 under "00000" would read "184" where the
// spreadsheet shows 00184. The workbook stream is read here for each cell's
// style and format, so that a number reads by the same rule as in an .xlsx
// workbook. Only BIFF5 and BIFF8 streams, as their first record says, are
// read so; a cell is taken as the library takes it, from the body its
// sheet's entry points at.
struct StiliLibro {
    bool letti = false;  // a BIFF5 or BIFF8 stream, whose styles were read
    bool biff8 = false;  // its texts are laid out as BIFF8's, else BIFF5's
    bool sistema1904 = false;
    std::map<int, std::string> formati;  // the workbook's own formats by id
    std::set<int> formatiTroncati;       // ids whose text a record cut short lacks
    // Each cell style (XF) in the order the workbook gives them: the format
    // it shows numbers with; nullopt when its record is cut short of it.
    std::vector<std::optional<int>> stili;
    std::vector<uint32_t> fogli;  // where each listed sheet's body begins in the stream
};

// A format's text, into UTF-8: in BIFF8 a length, a flags byte and
// characters of one or two bytes, in BIFF5 a length byte and bytes of the
// workbook's code page (whose letters beyond ASCII a format only shows).
std::optional<std::string> TestoFormato(const std::string& b, size_t at, size_t fine, bool biff8) {
    if (!biff8) {
        if (at + 1 > fine || at + 1 + uint8_t(b[at]) > fine) return std::nullopt;
        return b.substr(at + 1, uint8_t(b[at]));
    }
    if (at + 3 > fine) return std::nullopt;
    const size_t caratteri = U16(b, at), larghezza = (b[at + 2] & 0x01) ? 2 : 1;
    if (at + 3 + caratteri * larghezza > fine) return std::nullopt;
    std::string t;
    for (size_t i = 0, p = at + 3; i < caratteri; ++i, p += larghezza) {
        const uint32_t c = larghezza == 2 ? U16(b, p) : uint8_t(b[p]);
        if (c < 0x80) t += char(c);
        else if (c < 0x800) t += char(0xC0 | c >> 6), t += char(0x80 | (c & 0x3F));
        else t += char(0xE0 | c >> 12), t += char(0x80 | (c >> 6 & 0x3F)), t += char(0x80 | (c & 0x3F));
    }
    return t;
}

// The styles, formats, date system and sheet bodies of a workbook stream's
// own records (those before its first EOF).
StiliLibro LeggiStili(const std::string& b) {
    StiliLibro s;
    if (b.size() < 6 || U16(b, 0) != 0x0809 || U16(b, 2) < 2) return s;
    const uint16_t versione = U16(b, 4);
    if (versione != 0x0600 && versione != 0x0500) return s;
    s.letti = true, s.biff8 = versione == 0x0600;
    for (size_t at = 0; at + 4 <= b.size();) {
        const uint16_t tipo = U16(b, at);
        const size_t dati = at + 4, fine = std::min(b.size(), dati + U16(b, at + 2)), lunghezza = fine - dati;
        at = dati + U16(b, at + 2);
        if (tipo == 0x000A) break;
        if (tipo == 0x0022 && lunghezza >= 2) {
            s.sistema1904 = U16(b, dati) == 1;
        } else if (tipo == 0x041E && lunghezza >= 2) {
            const int id = U16(b, dati);
            if (std::optional<std::string> t = TestoFormato(b, dati + 2, fine, s.biff8)) s.formati[id] = std::move(*t);
            else s.formatiTroncati.insert(id);
        } else if (tipo == 0x00E0) {
            s.stili.push_back(lunghezza >= 4 ? std::optional<int>(U16(b, dati + 2)) : std::nullopt);
        } else if (tipo == 0x0085) {
            s.fogli.push_back(lunghezza >= 4 ? U32(b, dati) : uint32_t(-1));
        }
    }
    return s;
}

// A cell as the worksheet stores it: 1-based row, 0-based column, style.
struct CellaScritta {
    uint32_t riga;
    int colonna;
    uint16_t stile;
    bool numero;
};

// The cells one record of a worksheet stores, into `celle`; or why it
// cannot be read, when it is cut short of a byte the library reads from it
// (a cell's value, or the cells a row of them declares). A record that
// stores no cell gives none.
std::string CelleDelRecord(const std::string& b, uint16_t tipo, size_t dati, size_t lunghezza,
                           std::vector<CellaScritta>& celle) {
    celle.clear();
    // The bytes each record of one cell takes up to its value, and whether
    // that value is a number.
    struct Singola {
        uint16_t tipo;
        size_t byte;
        bool numero;
    };
    static constexpr Singola singole[] = {
        {0x0203, 14, true},   // a number
        {0x027E, 10, true},   // a number packed in four bytes
        {0x0006, 20, true},   // a formula, with the result it was saved with
        {0x0204, 8, false},   // a text of its own
        {0x00D6, 8, false},   // a text of its own, with its runs
        {0x00FD, 10, false},  // a shared string
        {0x0205, 8, false},   // a truth value or an error
        {0x0201, 6, false},   // a blank cell with its style
    };
    // A run of numbers, or of blank cells, along a row: each cell's style
    // (and number), then the last column.
    const bool fila = tipo == 0x00BD || tipo == 0x00BE;
    const Singola* singola =
        std::find_if(std::begin(singole), std::end(singole), [&](const Singola& r) { return r.tipo == tipo; });
    if (!fila && singola == std::end(singole)) return {};
    if (lunghezza < 4) return "Un record di cella del foglio è troncato";
    CellaScritta cella{uint32_t(U16(b, dati)) + 1, U16(b, dati + 2), 0, fila ? tipo == 0x00BD : singola->numero};
    const auto troncato = [&] {
        return "Il record della cella " + Riferimento(cella.riga, cella.colonna) + " è troncato";
    };
    if (!fila) {
        if (lunghezza < singola->byte) return troncato();
        cella.stile = U16(b, dati + 4);
        celle.push_back(cella);
        return {};
    }
    const size_t passo = tipo == 0x00BD ? 6 : 2;
    if (lunghezza < 6 + passo || (lunghezza - 6) % passo != 0) return troncato();
    const size_t n = (lunghezza - 6) / passo;
    if (U16(b, dati + lunghezza - 2) != size_t(cella.colonna) + n - 1) return troncato();
    for (size_t i = 0; i < n; ++i) {
        CellaScritta c = cella;
        c.colonna = cella.colonna + int(i), c.stile = U16(b, dati + 4 + i * passo);
        celle.push_back(c);
    }
    return {};
}

// The format of each number cell of the sheet listed at `foglio`, as
// (row << 16 | column) << 16 | format id, sorted by cell; or why the sheet
// cannot be read, naming the first cell whose record is cut short or whose
// style or format the workbook lacks or holds cut short. Records of a chart
// held in the sheet are the chart's.
std::string FormatiDelFoglio(const std::string& b, const StiliLibro& s, size_t foglio, std::vector<uint64_t>& formati) {
    formati.clear();
    if (!s.letti || foglio >= s.fogli.size()) return {};
    const std::string danno = ": il file è danneggiato.";
    std::vector<CellaScritta> celle;
    int livello = 0;
    for (size_t at = s.fogli[foglio]; at + 4 <= b.size();) {
        const uint16_t tipo = U16(b, at);
        const size_t dati = at + 4, lunghezza = std::min<size_t>(U16(b, at + 2), b.size() - dati);
        at = dati + U16(b, at + 2);
        if (tipo == 0x0809) ++livello;
        else if (tipo == 0x000A && --livello <= 0) break;
        if (livello != 1) {
            if (livello <= 0) break;  // no sheet begins where its entry points
            continue;
        }
        if (std::string perche = CelleDelRecord(b, tipo, dati, lunghezza, celle); !perche.empty())
            return perche + danno;
        for (const CellaScritta& c : celle) {
            const auto rif = [&] { return Riferimento(c.riga, c.colonna); };
            if (c.stile >= s.stili.size()) return StileMancante(rif(), std::to_string(c.stile), s.stili.size()) + danno;
            if (!s.stili[c.stile])
                return "La cella " + rif() + " ha lo stile \"" + std::to_string(c.stile) +
                       "\", il cui record è troncato" + danno;
            const int id = *s.stili[c.stile];
            if (!c.numero) continue;
            if (s.formatiTroncati.count(id))
                return "La cella " + rif() + " ha il formato numerico " + std::to_string(id) +
                       ", il cui record è troncato" + danno;
            formati.push_back((uint64_t(c.riga) << 16 | uint64_t(c.colonna)) << 16 | uint64_t(id));
        }
    }
    // A cell given twice shows the number of its later record, as the
    // library keeps it: its format goes with it.
    std::stable_sort(formati.begin(), formati.end(), [](uint64_t x, uint64_t y) { return x >> 16 < y >> 16; });
    size_t n = 0;
    for (size_t i = 0; i < formati.size(); ++i)
        if (i + 1 == formati.size() || formati[i + 1] >> 16 != formati[i] >> 16) formati[n++] = formati[i];
    formati.resize(n);
    return {};
}

// The library opens a file by its name: the compound file written here is
// handed to it as a file in memory. nullptr, with `motivo` set, when the
// library refuses it.
const void* ApriNellaLibreria(const std::string& flusso, const std::string& byte, std::string& motivo) {
    const int fd = memfd_create("libro.xls", MFD_CLOEXEC);
    if (fd < 0) {
        motivo = "Impossibile preparare la lettura del file.";
        return nullptr;
    }
    bool scritto = true;
    for (size_t at = 0; scritto && at < byte.size();) {
        const ssize_t n = ::write(fd, byte.data() + at, byte.size() - at);
        scritto = n > 0;
        at += scritto ? size_t(n) : 0;
    }
    const void* h = nullptr;
    const std::string nome = "/proc/self/fd/" + std::to_string(fd);
    const int esito = scritto ? freexl_open(nome.c_str(), &h) : FREEXL_CFBF_READ_ERROR;
    ::close(fd);
    if (esito != FREEXL_OK) {
        if (h) freexl_close(h);
        motivo = MotivoLibreria(esito);
        return nullptr;
    }
    // No workbook without a code: said by what the stream holds.
    if (!h) motivo = MotivoSenzaLibro(flusso);
    return h;
}

class Xls : public LibroExcel {
public:
    Xls(const void* h, std::string flusso) : h_(h), flusso_(std::move(flusso)), stili_(LeggiStili(flusso_)) {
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
        // Both are read before either is taken: a refused choice keeps the sheet.
        std::vector<uint64_t> formati;
        if (std::string perche = FormatiDelFoglio(flusso_, stili_, size_t(posizione - 1), formati); !perche.empty()) {
            NotaMotivoFoglio(std::move(perche));
            return false;
        }
        if (freexl_select_active_worksheet(h_, static_cast<unsigned short>(posizione - 1)) != FREEXL_OK) {
            NotaMotivoFoglio("Il foglio è danneggiato.");
            return false;
        }
        formati_ = std::move(formati);
        unsigned int righe = 0;
        unsigned short colonne = 0;
        if (freexl_worksheet_dimensions(h_, &righe, &colonne) != FREEXL_OK) righe = colonne = 0;
        righe_ = righe, colonne_ = colonne;
        return true;
    }

    int UltimaRiga() override { return int(std::min<unsigned>(righe_, INT32_MAX)); }

    std::string Cella(std::string_view colonna, int riga) override {
        const int c = IndiceColonna(colonna);
        if (c < 0 || riga < 1 || static_cast<unsigned>(riga) > righe_ || static_cast<unsigned>(c) >= colonne_) return {};
        bool perso = false;
        std::string testo = Testo(static_cast<unsigned>(riga - 1), static_cast<unsigned short>(c), perso, nullptr);
        if (perso) NonConservata(colonna, riga);
        return testo;
    }

    // Every cell of the extent is asked for: the library keeps them all laid
    // out anyway. A shared string is transcribed once and keyed by where the
    // library keeps it.
    void OgniCella(const VisitaCella& visita) override {
        std::unordered_map<const char*, std::pair<std::string, bool>> condivise;
        for (unsigned r = 0; r < righe_; ++r)
            for (unsigned c = 0; c < colonne_; ++c) {
                const char* chiave = nullptr;
                bool perso = false;
                std::string testo = Testo(r, static_cast<unsigned short>(c), perso, &chiave);
                if (chiave) {
                    auto [it, nuova] = condivise.try_emplace(chiave);
                    if (nuova) {
                        bool persa = false;
                        std::string t = Trascrivi1252(chiave, persa);
                        it->second = {std::move(t), persa};
                    }
                    visita(int(r + 1), int(c), it->second.first, chiave, it->second.second);
                } else if (!testo.empty()) {
                    visita(int(r + 1), int(c), testo, nullptr, perso);
                }
            }
    }

private:
    // A cell's text; a shared string, when `condivisa` is given, is left to
    // the caller and its text in the library named there.
    std::string Testo(unsigned riga, unsigned short colonna, bool& perso, const char** condivisa) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(h_, riga, colonna, &v) != FREEXL_OK) return {};
        switch (v.type) {
        case FREEXL_CELL_INT: return Numero(riga, colonna, v.value.int_value);
        case FREEXL_CELL_DOUBLE: return Numero(riga, colonna, v.value.double_value);
        case FREEXL_CELL_SST_TEXT:
            if (condivisa && v.value.text_value && *v.value.text_value) {
                *condivisa = v.value.text_value;
                return {};
            }
            [[fallthrough]];
        case FREEXL_CELL_TEXT: return v.value.text_value ? Trascrivi1252(v.value.text_value, perso) : std::string();
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME: return v.value.text_value ? DataItaliana(v.value.text_value) : std::string();
        case FREEXL_CELL_TIME: return v.value.text_value ? std::string(v.value.text_value) : std::string();
        default: return {};
        }
    }

    // A number cell (0-based) as its format shows it.
    std::string Numero(unsigned riga, unsigned short colonna, double x) const {
        const uint64_t chiave = uint64_t(riga + 1) << 16 | colonna;
        const auto it = std::lower_bound(formati_.begin(), formati_.end(), chiave << 16);
        const int formato = it != formati_.end() && *it >> 16 == chiave ? int(*it & 0xFFFF) : 0;
        return NumeroMostrato(x, formato, stili_.formati, stili_.sistema1904);
    }

    const void* h_;
    const std::string flusso_;  // the workbook stream the library was given
    const StiliLibro stili_;
    std::vector<uint64_t> formati_;  // the current worksheet's, as FormatiDelFoglio gives them
    std::vector<std::string> fogli_;
    // The worksheet's extent as the library gives it: rows and columns are
    // counted from 0, and a cell past them is empty.
    unsigned int righe_ = 0;
    unsigned short colonne_ = 0;
};

}  // namespace

std::unique_ptr<LibroExcel> ApriXls(const std::filesystem::path& file, std::string* motivo) {
    if (motivo) motivo->clear();
    std::ifstream in(file, std::ios::binary);
    const std::string byte((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto rifiuta = [&](std::string perche) {
        if (motivo) *motivo = std::move(perche);
        return nullptr;
    };
    if (!in) return rifiuta("Il file non si può aprire.");
    std::optional<composto::Flusso> flusso = composto::FlussoLibro(byte);
    if (!flusso) return rifiuta("Il file non contiene una cartella di lavoro leggibile, o è danneggiato.");
    if (std::string dismisura = Dismisura(flusso->byte, byte.size()); !dismisura.empty())
        return rifiuta(std::move(dismisura));
    std::string perche;
    const void* h = ApriNellaLibreria(flusso->byte, composto::ConUnFlusso(*flusso), perche);
    if (!h) return rifiuta(std::move(perche));
    unsigned int protetto = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &protetto) == FREEXL_OK && protetto == FREEXL_BIFF_OBFUSCATED) {
        freexl_close(h);
        return rifiuta("Il file è protetto da una password.");
    }
    auto libro = std::make_unique<Xls>(h, std::move(flusso->byte));
    if (!libro->Apri()) {
        const std::string& perche = libro->MotivoFoglio();
        return rifiuta(perche.empty() ? "Il file non contiene fogli di lavoro leggibili." : perche);
    }
    return libro;
}

}  // namespace guests
