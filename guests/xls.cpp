#include "guests/xls.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "guests/composto.h"
#include "guests/formati_numero.h"
#include "guests/libro_in_memoria.h"
#include "guests/trascrizione.h"
#include "platform/text/text.h"

namespace guests {

namespace {

// The records this reader reads (BIFF5 and BIFF8, as documented openly).
enum Tipo : uint16_t {
    Bof = 0x0809,
    Eof = 0x000A,
    FilePass = 0x002F,
    CodePage = 0x0042,
    DateMode = 0x0022,
    Format = 0x041E,
    Xf = 0x00E0,
    BoundSheet = 0x0085,
    Sst = 0x00FC,
    Continue = 0x003C,
    Dimensions = 0x0200,
    Formula = 0x0006,
    String = 0x0207,
    RString = 0x00D6,
    LabelSst = 0x00FD,
    Number = 0x0203,
    Rk = 0x027E,
    MulRk = 0x00BD,
    BoolErr = 0x0205,
    Label = 0x0204,
    ShrFmla = 0x04BC,
    Array = 0x0221,
    Table = 0x0236,
};

// What the worksheets of a workbook stream declare (each DIMENSIONS
// record: last row times last column) is weighed against the file's size
// on disk before anything else is read: a few kilobytes declaring 65.536
// rows by 256 columns on each of many sheets is no workbook a spreadsheet
// wrote, and whoever loops over what a sheet declares would spend minutes
// on it. What a sheet may declare grows with the file: a floor for small
// workbooks whose few cells lie far apart, and a few cells for each byte
// beyond it (a stored cell takes more than a byte; blank ones in between
// are not stored at all).
constexpr uint64_t CelleMinime = 1 << 17;
constexpr uint64_t CellePerByte = 8;

uint32_t U32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// The cells the worksheets of a workbook stream declare, into `celle`; or
// why the stream cannot be weighed. A DIMENSIONS record is laid out by the
// version the stream's first record claims: BIFF5 keeps a sheet's rows in
// two bytes each and the record in 10, BIFF8 in four and 14 (any other
// version is weighed as BIFF8, the larger). A record shorter than its layout
// refuses the workbook, naming its sheet by its place in the workbook's
// list.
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


// One record of a stream: its kind, where its data begins and how much of
// it the stream holds (never past the stream's end, whatever the record
// declares).
struct Record {
    uint16_t tipo = 0;
    size_t dati = 0, lunghezza = 0;
};

// The record at `at`, moving `at` past it; false at the stream's end.
bool Prossimo(const std::string& b, size_t& at, Record& r) {
    if (at > b.size() || b.size() - at < 4) return false;
    r.tipo = U16(b, at);
    const size_t dichiarata = U16(b, at + 2);
    r.dati = at + 4, r.lunghezza = std::min(dichiarata, b.size() - r.dati);
    at = r.dati + dichiarata;
    return true;
}

void Utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6), out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12), out += char(0x80 | (c >> 6 & 0x3F)), out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18), out += char(0x80 | (c >> 12 & 0x3F)), out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The texts of a BIFF5 workbook are bytes of its code page (its CODEPAGE
// record; 1252 when it has none), read into UTF-8.
class Codifica {
public:
    Codifica() = default;
    ~Codifica() {
        if (cd_ != iconv_t(-1)) iconv_close(cd_);
    }
    Codifica(const Codifica&) = delete;
    Codifica& operator=(const Codifica&) = delete;

    // False when the code page cannot be read.
    bool Imposta(uint16_t pagina) {
        // 367 is ASCII, 1200 UTF-16 (which a BIFF5 text cannot be: its bytes
        // are then the Western ones), 0x8001 the old name of 1252.
        if (pagina == 1252 || pagina == 367 || pagina == 1200 || pagina == 0x8001) return true;
        const std::string nome = pagina == 0x8000 ? "MACINTOSH" : "CP" + std::to_string(pagina);
        cd_ = iconv_open("UTF-8", nome.c_str());
        return cd_ != iconv_t(-1);
    }

    std::string Utf8(std::string_view byte) const {
        if (cd_ == iconv_t(-1)) return text::ToUtf8(std::string(byte));
        std::string out(byte.size() * 4 + 4, '\0');
        char* in = const_cast<char*>(byte.data());
        size_t resta = byte.size(), libero = out.size();
        char* dove = out.data();
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (resta > 0) {
            if (iconv(cd_, &in, &resta, &dove, &libero) != size_t(-1)) break;
            if (errno != EILSEQ && errno != EINVAL) break;
            // A byte the code page has no character for: "?" stands for it.
            *dove++ = '?', --libero, ++in, --resta;
        }
        out.resize(out.size() - libero);
        return out;
    }

private:
    iconv_t cd_ = iconv_t(-1);
};

// The bytes of a record and of the CONTINUE records that carry it on, read
// in order; every read checked against what they hold.
class Pezzi {
public:
    Pezzi(const std::string& b, size_t dati, size_t lunghezza) : b_(b), pos_(dati) {
        parti_.push_back({dati, dati + lunghezza});
    }
    // The CONTINUE records right after the one whose end is `at`, moving
    // `at` past them.
    void Continua(size_t& at) {
        Record r;
        for (size_t prossimo = at; Prossimo(b_, prossimo, r) && r.tipo == Continue; at = prossimo)
            parti_.push_back({r.dati, r.dati + r.lunghezza});
    }

    bool Byte(uint8_t& v) {
        if (!Avanti()) return false;
        v = uint8_t(b_[pos_++]);
        return true;
    }
    bool U16(uint16_t& v) {
        uint8_t a = 0, c = 0;
        if (!Byte(a) || !Byte(c)) return false;
        v = uint16_t(a | c << 8);
        return true;
    }
    bool U32(uint32_t& v) {
        uint16_t a = 0, c = 0;
        if (!U16(a) || !U16(c)) return false;
        v = uint32_t(a) | uint32_t(c) << 16;
        return true;
    }
    bool Salta(uint64_t n) {
        while (n > 0) {
            if (!Avanti()) return false;
            const size_t k = size_t(std::min<uint64_t>(n, parti_[parte_].second - pos_));
            pos_ += k, n -= k;
        }
        return true;
    }
    // `n` characters of a BIFF8 text into UTF-8: of two bytes each when
    // `larghi`, else of one (the first 256 of Unicode). A text that runs
    // on into a continuing record says there again how wide they are.
    bool Caratteri(size_t n, bool larghi, std::string& out) {
        uint32_t alto = 0;  // the first half of a pair of UTF-16 units
        for (size_t i = 0; i < n; ++i) {
            if (pos_ == parti_[parte_].second) {
                uint8_t opzioni = 0;
                if (!Byte(opzioni)) return false;
                larghi = opzioni & 0x01;
            }
            uint16_t c = 0;
            if (larghi) {
                if (!U16(c)) return false;
            } else {
                uint8_t u = 0;
                if (!Byte(u)) return false;
                c = u;
            }
            if (c >= 0xD800 && c < 0xDC00) {
                if (alto) Utf8(out, 0xFFFD);
                alto = c;
                continue;
            }
            if (c >= 0xDC00 && c < 0xE000 && alto) {
                Utf8(out, 0x10000 + ((alto - 0xD800) << 10) + (c - 0xDC00));
            } else {
                if (alto) Utf8(out, 0xFFFD);
                Utf8(out, c >= 0xD800 && c < 0xE000 ? 0xFFFD : c);
            }
            alto = 0;
        }
        if (alto) Utf8(out, 0xFFFD);
        return true;
    }

private:
    // Whether a byte is left, moving to the next piece at a piece's end.
    bool Avanti() {
        while (pos_ >= parti_[parte_].second) {
            if (parte_ + 1 >= parti_.size()) return false;
            pos_ = parti_[++parte_].first;
        }
        return true;
    }

    const std::string& b_;
    size_t pos_;
    std::vector<std::pair<size_t, size_t>> parti_;  // [from, to) of each piece
    size_t parte_ = 0;
};

// A BIFF8 text whose length takes `byteLunghezza` bytes: its characters,
// then the runs of its fonts and its phonetic reading, which are no part
// of it. False when the bytes end first.
bool TestoBiff8(Pezzi& p, int byteLunghezza, std::string& out) {
    uint16_t caratteri = 0;
    uint8_t corto = 0, opzioni = 0;
    if (byteLunghezza == 1 ? !p.Byte(corto) : !p.U16(caratteri)) return false;
    if (byteLunghezza == 1) caratteri = corto;
    if (!p.Byte(opzioni)) return false;
    uint16_t sequenze = 0;
    uint32_t esteso = 0;
    if ((opzioni & 0x08) && !p.U16(sequenze)) return false;
    if ((opzioni & 0x04) && !p.U32(esteso)) return false;
    return p.Caratteri(caratteri, opzioni & 0x01, out) && p.Salta(4ull * sequenze) && p.Salta(esteso);
}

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

// What the workbook's own records (those before its first EOF) say for
// every sheet: its texts' layout and code page, its date system, its number
// formats and cell styles, its shared strings and its worksheets.
struct Libro {
    bool biff8 = false;  // its texts are laid out as BIFF8's, else BIFF5's
    bool sistema1904 = false;
    Codifica codifica;
    std::map<int, std::string> formati;  // the workbook's own formats by id
    std::set<int> formatiTroncati;       // ids whose text a record cut short lacks
    // Each cell style (XF) in the order the workbook gives them: the format
    // it shows numbers with; nullopt when its record is cut short of it.
    std::vector<std::optional<int>> stili;
    struct Foglio {
        std::string nome;
        uint32_t corpo;  // where its body begins in the stream
    };
    std::vector<Foglio> fogli;  // the worksheets, in tab order; chart sheets and macros are none
    std::vector<std::string> condivise;  // the shared strings, in UTF-8
};

// The shared strings of an SST record and the CONTINUE records after it.
std::string LeggiCondivise(const std::string& b, const Record& r, size_t& at, Libro& l) {
    Pezzi p(b, r.dati, r.lunghezza);
    p.Continua(at);
    uint32_t totali = 0, dichiarate = 0;
    const std::string troncate = "Le stringhe condivise della cartella di lavoro sono troncate: il file è danneggiato.";
    if (!p.U32(totali) || !p.U32(dichiarate)) return troncate;
    // Each takes at least its length and a flags byte.
    if (dichiarate > b.size() / 3)
        return "Le stringhe condivise della cartella di lavoro dichiarano " + text::Format(double(dichiarate), "#,##0") +
               " testi, più di quanti il file ne possa contenere: il file è danneggiato.";
    l.condivise.reserve(dichiarate);
    for (uint32_t i = 0; i < dichiarate; ++i) {
        std::string t;
        if (!TestoBiff8(p, 2, t)) return troncate;
        l.condivise.push_back(std::move(t));
    }
    return {};
}

// The workbook's own records into `l`; or why the workbook cannot be read.
std::string LeggiLibro(const std::string& b, Libro& l) {
    const std::string illeggibile = "Il file non contiene una cartella di lavoro leggibile, o è danneggiato.";
    size_t at = 0;
    Record r;
    if (!Prossimo(b, at, r) || r.tipo != Bof || r.lunghezza < 4) return illeggibile;
    const uint16_t versione = U16(b, r.dati);
    if (versione != 0x0600 && versione != 0x0500)
        return "La cartella di lavoro nel file è di una versione che il programma non legge: salvarla come cartella "
               "di lavoro .xlsx dal programma di fogli di calcolo e leggere quella.";
    l.biff8 = versione == 0x0600;
    while (Prossimo(b, at, r)) {
        const size_t dati = r.dati, fine = r.dati + r.lunghezza, lunghezza = r.lunghezza;
        if (r.tipo == Eof) break;
        if (r.tipo == FilePass) return "Il file è protetto da una password.";
        if (r.tipo == CodePage && lunghezza >= 2 && !l.biff8) {
            if (!l.codifica.Imposta(U16(b, dati)))
                return "La cartella di lavoro usa una codifica dei caratteri che non si può leggere.";
        } else if (r.tipo == DateMode && lunghezza >= 2) {
            l.sistema1904 = U16(b, dati) == 1;
        } else if (r.tipo == Format && lunghezza >= 2) {
            const int id = U16(b, dati);
            if (std::optional<std::string> t = TestoFormato(b, dati + 2, fine, l.biff8)) l.formati[id] = std::move(*t);
            else l.formatiTroncati.insert(id);
        } else if (r.tipo == Xf) {
            l.stili.push_back(lunghezza >= 4 ? std::optional<int>(U16(b, dati + 2)) : std::nullopt);
        } else if (r.tipo == BoundSheet) {
            const std::string troncato = "La voce del foglio " + std::to_string(l.fogli.size() + 1) +
                                         " nell'elenco dei fogli è troncata: il file è danneggiato.";
            if (lunghezza < 7) return troncato;
            // Only worksheets: a chart sheet or a macro sheet holds no cells to import.
            if (uint8_t(b[dati + 5]) != 0) continue;
            std::string nome;
            if (l.biff8) {
                Pezzi p(b, dati + 6, lunghezza - 6);
                if (!TestoBiff8(p, 1, nome)) return troncato;
            } else {
                const size_t n = uint8_t(b[dati + 6]);
                if (7 + n > lunghezza) return troncato;
                nome = l.codifica.Utf8(std::string_view(b).substr(dati + 7, n));
            }
            l.fogli.push_back({NomeFoglio(nome), U32(b, dati)});
        } else if (r.tipo == Sst && l.biff8) {
            if (std::string perche = LeggiCondivise(b, r, at, l); !perche.empty()) return perche;
        }
    }
    return {};
}

// A cell as the worksheet stores it: 1-based row, 0-based column, style.
struct CellaScritta {
    uint32_t riga;
    int colonna;
    uint16_t stile;
    bool numero;
};

// The cells one record of a worksheet stores, into `celle`; or why it
// cannot be read, when it is cut short of the fixed part of what it carries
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

// A number packed in four bytes: the high bits of a double, or a whole
// number; either a hundredth of itself when its lowest bit says so.
double NumeroRk(uint32_t v) {
    double x = 0;
    if (v & 0x02) {
        x = double(int32_t(v) >> 2);
    } else {
        const uint64_t bit = uint64_t(v & 0xFFFFFFFCu) << 32;
        std::memcpy(&x, &bit, sizeof x);
    }
    return (v & 0x01) ? x / 100 : x;
}

double Doppio(const std::string& b, size_t at) {
    const uint64_t bit = uint64_t(U32(b, at)) | uint64_t(U32(b, at + 4)) << 32;
    double x = 0;
    std::memcpy(&x, &bit, sizeof x);
    return x;
}

// A worksheet read whole: its cells by row << 16 | column.
class LetturaFoglio {
public:
    LetturaFoglio(const std::string& b, const Libro& l) : b_(b), l_(l) {}
    CelleFoglio celle;

    // The sheet whose body begins at `at`, into `celle`; or why it cannot be
    // read, naming the first cell that cannot. Every cell of it passes the
    // rules a cell of a new workbook passes (formati_numero.h).
    std::string Leggi(size_t at) {
        const std::string danno = ": il file è danneggiato.";
        Record r;
        {
            size_t primo = at;
            if (!Prossimo(b_, primo, r) || r.tipo != Bof) return "Il foglio non comincia come deve" + danno;
        }
        std::vector<CellaScritta> scritte;
        int livello = 0;
        while (Prossimo(b_, at, r)) {
            if (r.tipo == Bof) ++livello;
            else if (r.tipo == Eof && --livello <= 0) break;
            // The records of a chart the sheet holds are the chart's.
            if (livello != 1) continue;
            if (formula_) {
                // Between a formula and the text it gave only the records
                // of formulas shared by several cells may come.
                if (r.tipo == ShrFmla || r.tipo == Array || r.tipo == Table) continue;
                if (r.tipo != String) return FormulaSenzaRisultato(Rif(*formula_)) + danno;
                if (std::string perche = Stringa(r, at); !perche.empty()) return perche + danno;
                continue;
            }
            if (r.tipo == String) continue;  // a text no formula asked for
            if (r.tipo == Dimensions) {
                Estensione(r);
                continue;
            }
            if (std::string perche = CelleDelRecord(b_, r.tipo, r.dati, r.lunghezza, scritte); !perche.empty())
                return perche + danno;
            for (size_t i = 0; i < scritte.size(); ++i)
                if (std::string perche = Cella(r, scritte[i], i); !perche.empty()) return perche + danno;
        }
        if (formula_) return FormulaSenzaRisultato(Rif(*formula_)) + danno;
        return FuoriEstensione(danno);
    }

private:
    static std::string Rif(const CellaScritta& c) { return Riferimento(c.riga, c.colonna); }

    // The extent the sheet declares: rows and columns from the first to
    // one past the last.
    void Estensione(const Record& r) {
        if (l_.biff8 && r.lunghezza >= 14)
            estensione_ = {U32(b_, r.dati), U32(b_, r.dati + 4), U16(b_, r.dati + 8), U16(b_, r.dati + 10)};
        else if (!l_.biff8 && r.lunghezza >= 10)
            estensione_ = {U16(b_, r.dati), U16(b_, r.dati + 2), U16(b_, r.dati + 4), U16(b_, r.dati + 6)};
    }

    // A cell past the extent the sheet declares would be left out by a
    // reader that trusts it: the sheet is refused naming the first.
    std::string FuoriEstensione(const std::string& danno) const {
        if (!estensione_) return {};
        const auto [r0, r1, c0, c1] = *estensione_;
        for (const auto& [chiave, v] : celle) {
            const uint32_t riga = uint32_t(chiave >> 16) - 1;
            const uint32_t colonna = uint32_t(chiave & 0xFFFF);
            if (riga >= r0 && riga < r1 && colonna >= c0 && colonna < c1) continue;
            const std::string dichiarate = r1 > r0 && c1 > c0
                                               ? "(" + Riferimento(r0 + 1, int(c0)) + ":" + Riferimento(r1, int(c1) - 1) + ")"
                                               : "(nessuna)";
            return "La cella " + Riferimento(riga + 1, int(colonna)) +
                   " è fuori dalle righe e dalle colonne che il foglio dichiara " + dichiarate + danno;
        }
        return {};
    }

    // The `i`-th cell of a record: its style checked, its value read.
    std::string Cella(const Record& r, const CellaScritta& c, size_t i) {
        const std::string rif = Rif(c);
        if (c.stile >= l_.stili.size()) return StileMancante(rif, std::to_string(c.stile), l_.stili.size());
        if (!l_.stili[c.stile]) return "La cella " + rif + " ha lo stile \"" + std::to_string(c.stile) + "\", il cui record è troncato";
        const int formato = *l_.stili[c.stile];
        if (c.numero && l_.formatiTroncati.count(formato))
            return "La cella " + rif + " ha il formato numerico " + std::to_string(formato) + ", il cui record è troncato";
        const size_t d = r.dati;
        ValoreCella v;
        std::string testo, perche;
        switch (r.tipo) {
        case Number: perche = NumeroMostrato(Doppio(b_, d + 6), formato, l_.formati, l_.sistema1904, rif, testo); break;
        case Rk: perche = NumeroMostrato(NumeroRk(U32(b_, d + 6)), formato, l_.formati, l_.sistema1904, rif, testo); break;
        case MulRk:
            perche = NumeroMostrato(NumeroRk(U32(b_, d + 4 + i * 6 + 2)), formato, l_.formati, l_.sistema1904, rif, testo);
            break;
        case LabelSst: {
            const uint32_t n = U32(b_, d + 6);
            if (n >= l_.condivise.size()) return CondivisaMancante(rif, std::to_string(n), l_.condivise.size());
            v.condivisa = int32_t(n);
            return Metti(c, std::move(v));
        }
        case Label:
        case RString:
            if (!TestoProprio(d + 6, r.lunghezza - 6, testo)) return "Il record della cella " + rif + " è troncato";
            break;
        case BoolErr: perche = LogicoOErrore(rif, uint8_t(b_[d + 6]), uint8_t(b_[d + 7]), testo); break;
        case Formula: {
            // The result the formula was saved with: a number, or (its last
            // two bytes all ones) a kind in its first byte: a text in the
            // STRING record that follows, a truth value, an error, an empty text.
            if (U16(b_, d + 12) != 0xFFFF) {
                perche = NumeroMostrato(Doppio(b_, d + 6), formato, l_.formati, l_.sistema1904, rif, testo);
                break;
            }
            switch (uint8_t(b_[d + 6])) {
            case 0: formula_ = c; return {};
            case 1: perche = LogicoOErrore(rif, uint8_t(b_[d + 8]), 0, testo); break;
            case 2: perche = LogicoOErrore(rif, uint8_t(b_[d + 8]), 1, testo); break;
            case 3: break;
            default: return FormulaSenzaRisultato(rif);
            }
            break;
        }
        default: return {};  // a blank cell with its style: nothing to read
        }
        if (!perche.empty()) return perche;
        v.testo = Trascrivi1252(testo, v.perso);
        return Metti(c, std::move(v));
    }

    // The text of a formula's result, in the STRING record `r` and those
    // continuing it.
    std::string Stringa(const Record& r, size_t& at) {
        const CellaScritta c = *formula_;
        formula_.reset();
        std::string testo;
        bool letto = false;
        if (l_.biff8) {
            Pezzi p(b_, r.dati, r.lunghezza);
            p.Continua(at);
            letto = TestoBiff8(p, 2, testo);
        } else {
            letto = TestoProprio(r.dati, r.lunghezza, testo);
        }
        if (!letto) return "Il testo della formula della cella " + Rif(c) + " è troncato";
        ValoreCella v;
        v.testo = Trascrivi1252(testo, v.perso);
        return Metti(c, std::move(v));
    }

    // A cell's own text at `at`, `n` bytes of record: BIFF8's length,
    // flags and characters, or BIFF5's length and bytes. False when the
    // record ends before the text does.
    bool TestoProprio(size_t at, size_t n, std::string& testo) const {
        if (l_.biff8) {
            Pezzi p(b_, at, n);
            return TestoBiff8(p, 2, testo);
        }
        if (n < 2 || U16(b_, at) > n - 2) return false;
        testo = l_.codifica.Utf8(std::string_view(b_).substr(at + 2, U16(b_, at)));
        return true;
    }

    // A truth value or, when `errore`, an error by its code.
    static std::string LogicoOErrore(const std::string& rif, uint8_t valore, uint8_t errore, std::string& testo) {
        if (errore == 0) return ValoreLogico(rif, std::to_string(valore), testo);
        testo = TestoErrore(valore);
        if (testo.empty() || errore != 1)
            return "La cella " + rif + " non ha un valore di errore leggibile (" + std::to_string(valore) + ")";
        return {};
    }

    // A cell given twice would keep one of two values in silence.
    std::string Metti(const CellaScritta& c, ValoreCella v) {
        const auto [posto, nuova] = celle.try_emplace(uint64_t(c.riga) << 16 | uint64_t(c.colonna), std::move(v));
        return nuova ? std::string() : DueVolte(Rif(c));
    }

    struct Estensione4 {
        uint32_t r0, r1, c0, c1;
    };
    const std::string& b_;
    const Libro& l_;
    std::optional<CellaScritta> formula_;  // a formula whose text is still to come
    std::optional<Estensione4> estensione_;
};

class Xls : public LibroInMemoria {
public:
    Xls(std::string flusso, std::unique_ptr<Libro> libro) : flusso_(std::move(flusso)), l_(std::move(libro)) {
        ContaCondivise(l_->condivise.size());
    }

    bool Apri() { return !l_->fogli.empty() && ApriFogli(); }

    std::vector<std::string> Fogli() override {
        std::vector<std::string> nomi;
        for (const Libro::Foglio& f : l_->fogli) nomi.push_back(f.nome);
        return nomi;
    }

    bool ScegliFoglio(int posizione) override {
        if (posizione < 1 || posizione > static_cast<int>(l_->fogli.size())) return false;
        // A refused choice keeps the sheet.
        LetturaFoglio foglio(flusso_, *l_);
        if (std::string perche = foglio.Leggi(l_->fogli[size_t(posizione - 1)].corpo); !perche.empty()) {
            NotaMotivoFoglio(std::move(perche));
            return false;
        }
        Corrente(std::move(foglio.celle));
        return true;
    }

protected:
    const std::string& Condivisa(size_t posizione) const override { return l_->condivise[posizione]; }

private:
    const std::string flusso_;
    const std::unique_ptr<Libro> l_;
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
    auto l = std::make_unique<Libro>();
    if (std::string perche = LeggiLibro(flusso->byte, *l); !perche.empty()) return rifiuta(std::move(perche));
    auto libro = std::make_unique<Xls>(std::move(flusso->byte), std::move(l));
    if (!libro->Apri()) {
        const std::string& perche = libro->MotivoFoglio();
        return rifiuta(perche.empty() ? "Il file non contiene fogli di lavoro leggibili." : perche);
    }
    return libro;
}

}  // namespace guests
