#pragma once
// Workbooks written by the tests themselves: an old binary ".xls" (BIFF8 in
// an OLE2 compound file) and an ".xlsx" (a zip of XML parts, stored), each
// with text and number cells on one or more worksheets. Just enough of each
// format for the program's readers; texts are 1252 as in the program.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/text/text.h"

namespace testsupport {

// One cell: empty, a text, a number, or a day number shown as a date (with
// its hour when the number has a fraction). Texts are 1252, or UTF-8 when
// made by Utf8 (for letters 1252 lacks).
struct CellaProva {
    std::variant<std::monostate, std::string, double> v;
    bool data = false;
    bool utf8 = false;
    bool condivisa = false;  // .xlsx only: shows the workbook's shared string
    // A number format of the workbook's own ("00000"), which the cell shows
    // its number with; "" a style of Stile().
    std::string formato;
    // A formula whose saved result is the value: a text (in BIFF, the STRING
    // record after the FORMULA), a number, a truth value or an error.
    bool formula = false;
    // A text in two fonts (its first half in one, the rest in another): in
    // BIFF an RSTRING record, or a rich entry of the shared strings.
    bool ricca = false;
    // The number is a truth value (0, 1, or what the file is made to say)
    // or an error by its BIFF code (0x2A #N/A).
    enum class Speciale { Nessuno, Logico, Errore } speciale = Speciale::Nessuno;
    // .xls only: the style the cell's record names, whatever the workbook
    // holds; -1 the style its format or Stile() gives.
    int stile = -1;
    CellaProva() = default;
    CellaProva(const char* s) : v(std::string(s)) {}
    CellaProva(std::string s) : v(std::move(s)) {}
    CellaProva(double d) : v(d) {}
    CellaProva(int n) : v(double(n)) {}
    static CellaProva Data(double seriale) {
        CellaProva c(seriale);
        c.data = true;
        return c;
    }
    static CellaProva Utf8(std::string s) {
        CellaProva c(std::move(s));
        c.utf8 = true;
        return c;
    }
    static CellaProva Utf8(const char8_t* s) { return Utf8(std::string(reinterpret_cast<const char*>(s))); }
    static CellaProva ConFormato(double x, std::string formato) {
        CellaProva c(x);
        c.formato = std::move(formato);
        return c;
    }
    static CellaProva ConStile(double x, int stile) {
        CellaProva c(x);
        c.stile = stile;
        return c;
    }
    static CellaProva Formula(CellaProva risultato) {
        risultato.formula = true;
        return risultato;
    }
    static CellaProva Ricca(std::string s) {
        CellaProva c(std::move(s));
        c.ricca = true;
        return c;
    }
    static CellaProva Logico(int valore) {
        CellaProva c(valore);
        c.speciale = Speciale::Logico;
        return c;
    }
    static CellaProva Errore(int codice) {
        CellaProva c(codice);
        c.speciale = Speciale::Errore;
        return c;
    }
    // The shared string ScriviXlsx is given, which any number of cells show
    // while the file holds it once.
    static CellaProva Condivisa() {
        CellaProva c;
        c.condivisa = true;
        return c;
    }
    // Cell style: 0 general, 1 a date, 2 a date with its hour.
    int Stile() const {
        const double* d = std::get_if<double>(&v);
        return !data || !d ? 0 : *d != static_cast<double>(static_cast<long long>(*d)) ? 2 : 1;
    }
};

struct FoglioProva {
    std::string nome;
    std::vector<std::vector<CellaProva>> righe;  // righe[0] is row 1, righe[r][0] column A
    // The extent the .xls worksheet declares; 0 for the extent of its cells.
    uint32_t righeDichiarate = 0;
    uint16_t colonneDichiarate = 0;
};

namespace libri_detail {

inline void U16(std::string& b, uint32_t v) { b += char(v & 0xFF), b += char(v >> 8 & 0xFF); }
inline void U32(std::string& b, uint32_t v) { U16(b, v & 0xFFFF), U16(b, v >> 16); }
inline void Put32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i) & 0xFF);
}

// 1252 (or UTF-8) text as UTF-16 code units.
inline std::vector<uint16_t> Utf16(const std::string& s, bool utf8 = false) {
    const std::string u = utf8 ? s : text::ToUtf8(s);
    std::vector<uint16_t> out;
    for (size_t i = 0; i < u.size();) {
        const unsigned char c = u[i];
        uint32_t cp = c;
        int n = 1;
        if (c >= 0xF0) cp = c & 0x07, n = 4;
        else if (c >= 0xE0) cp = c & 0x0F, n = 3;
        else if (c >= 0xC0) cp = c & 0x1F, n = 2;
        for (int k = 1; k < n && i + k < u.size(); ++k) cp = cp << 6 | (uint8_t(u[i + k]) & 0x3F);
        i += n;
        if (cp > 0xFFFF) {
            cp -= 0x10000;
            out.push_back(uint16_t(0xD800 + (cp >> 10)));
            out.push_back(uint16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(uint16_t(cp));
        }
    }
    return out;
}

inline void Record(std::string& b, uint16_t tipo, const std::string& dati) {
    U16(b, tipo), U16(b, dati.size());
    b += dati;
}

inline std::string Bof(uint16_t tipo, bool biff5 = false) {
    std::string d;
    U16(d, biff5 ? 0x0500 : 0x0600), U16(d, tipo), U16(d, 0x0DBB), U16(d, 0x07CC);
    if (!biff5) U32(d, 0), U32(d, 6);
    return d;
}

// A text as the stream lays it out after its length: BIFF8's flags byte and
// UTF-16 characters, or BIFF5's 1252 bytes.
inline std::string Caratteri(const std::string& s, bool utf8, bool biff5) {
    if (biff5) return utf8 ? text::FromUtf8(s) : s;
    std::string d = "\x01";
    for (uint16_t x : Utf16(s, utf8)) U16(d, x);
    return d;
}
inline size_t Lunghezza(const std::string& s, bool utf8, bool biff5) {
    return biff5 ? (utf8 ? text::FromUtf8(s) : s).size() : Utf16(s, utf8).size();
}

// The workbook's own number formats, numbered from 164 as the spreadsheet
// numbers them, in the order the cells show them.
inline std::vector<std::string> FormatiPropri(const std::vector<FoglioProva>& fogli) {
    std::vector<std::string> propri;
    for (const auto& f : fogli)
        for (const auto& r : f.righe)
            for (const CellaProva& c : r)
                if (!c.formato.empty() && std::find(propri.begin(), propri.end(), c.formato) == propri.end())
                    propri.push_back(c.formato);
    return propri;
}

// A cell's style: 0 general, 1 a date, 2 a date and hour, then one for each
// of the workbook's own formats (both writers lay them out so).
inline int StileDi(const CellaProva& c, const std::vector<std::string>& propri) {
    if (c.stile >= 0) return c.stile;
    if (c.formato.empty()) return c.Stile();
    return int(3 + (std::find(propri.begin(), propri.end(), c.formato) - propri.begin()));
}

// The SST record of these texts (and the CONTINUE records it runs on into
// past 8.224 bytes, a text cut there saying again how wide its characters
// are), each of two-byte characters; a rich text with its two runs.
inline void Stringhe(std::string& b, const std::vector<const CellaProva*>& testi) {
    constexpr size_t Massimo = 8224;
    std::vector<std::string> record(1);
    U32(record[0], uint32_t(testi.size())), U32(record[0], uint32_t(testi.size()));
    const auto spazio = [&](size_t n) {
        if (record.back().size() + n > Massimo) record.emplace_back();
    };
    for (const CellaProva* c : testi) {
        const std::vector<uint16_t> u = Utf16(std::get<std::string>(c->v), c->utf8);
        spazio(c->ricca ? 5 : 3);
        U16(record.back(), uint32_t(u.size())), record.back() += char(c->ricca ? 0x09 : 0x01);
        if (c->ricca) U16(record.back(), 2);
        for (uint16_t x : u) {
            if (record.back().size() + 2 > Massimo) record.emplace_back(1, '\x01');
            U16(record.back(), x);
        }
        if (c->ricca) {
            std::string runs;
            U16(runs, 0), U16(runs, 0), U16(runs, uint32_t(u.size() / 2)), U16(runs, 1);
            for (char x : runs) {
                spazio(1);
                record.back() += x;
            }
        }
    }
    for (size_t i = 0; i < record.size(); ++i) Record(b, i ? 0x003C : 0x00FC, record[i]);
}

// The BIFF8 workbook stream, or the older BIFF5 one (texts in the 1252 code
// page, lengths of a byte where BIFF8 has two); its day numbers count from
// 1900, or from 1904.
inline std::string Biff(const std::vector<FoglioProva>& fogli, bool sistema1904 = false, bool biff5 = false,
                        bool condivise = false) {
    std::string b;
    Record(b, 0x0809, Bof(0x0005, biff5));
    std::string d;
    U16(d, biff5 ? 1252 : 1200);  // texts are 1252, or UTF-16
    Record(b, 0x0042, d);
    d.clear(), U16(d, sistema1904 ? 1 : 0);
    Record(b, 0x0022, d);  // the date system
    const std::vector<std::string> propri = FormatiPropri(fogli);
    for (size_t i = 0; i < propri.size(); ++i) {
        d.clear();
        U16(d, uint32_t(164 + i));
        if (biff5) d += char(Lunghezza(propri[i], false, true));
        else U16(d, Lunghezza(propri[i], false, false));
        d += Caratteri(propri[i], false, biff5);
        Record(b, 0x041E, d);
    }
    std::vector<uint32_t> formati{0, 14, 22};  // cell style 0 general, 1 a date, 2 a date and hour
    for (size_t i = 0; i < propri.size(); ++i) formati.push_back(uint32_t(164 + i));  // then one per own format
    for (uint32_t formato : formati) {
        d.clear();
        U16(d, 0), U16(d, formato), U16(d, 0x0001);
        d.append(biff5 ? 10 : 14, '\0');
        Record(b, 0x00E0, d);
    }
    const auto stile = [&](const CellaProva& c) { return StileDi(c, propri); };
    // The shared strings: every text, each once, when the texts are kept so.
    std::vector<const CellaProva*> testi;
    if (condivise && !biff5) {
        for (const auto& f : fogli)
            for (const auto& r : f.righe)
                for (const CellaProva& c : r)
                    if (const auto* t = std::get_if<std::string>(&c.v); t && !t->empty() && !c.formula) testi.push_back(&c);
        Stringhe(b, testi);
    }
    std::vector<size_t> posizioni;
    for (const auto& f : fogli) {
        d.clear();
        U32(d, 0), d += '\0', d += '\0';
        d += char(Lunghezza(f.nome, false, biff5)), d += Caratteri(f.nome, false, biff5);
        posizioni.push_back(b.size() + 4);
        Record(b, 0x0085, d);
    }
    Record(b, 0x000A, {});
    for (size_t i = 0; i < fogli.size(); ++i) {
        Put32(b, posizioni[i], uint32_t(b.size()));
        Record(b, 0x0809, Bof(0x0010, biff5));
        size_t colonne = 0;
        for (const auto& r : fogli[i].righe) colonne = std::max(colonne, r.size());
        d.clear();
        const uint32_t righe = fogli[i].righeDichiarate ? fogli[i].righeDichiarate : uint32_t(fogli[i].righe.size());
        if (fogli[i].colonneDichiarate) colonne = fogli[i].colonneDichiarate;
        if (biff5) U16(d, 0), U16(d, righe), U16(d, 0), U16(d, colonne), U16(d, 0);  // rows in two bytes
        else U32(d, 0), U32(d, righe), U16(d, 0), U16(d, colonne), U16(d, 0);
        Record(b, 0x0200, d);
        for (size_t r = 0; r < fogli[i].righe.size(); ++r)
            for (size_t c = 0; c < fogli[i].righe[r].size(); ++c) {
                const CellaProva& cella = fogli[i].righe[r][c];
                d.clear();
                U16(d, r), U16(d, c), U16(d, stile(cella));
                const auto* t = std::get_if<std::string>(&cella.v);
                const auto* x = std::get_if<double>(&cella.v);
                using S = CellaProva::Speciale;
                if (cella.formula) {
                    // The saved result, then the formula's flags, its chain and
                    // its tokens (the whole number 1: no reader works it out).
                    std::string risultato(8, '\0');
                    if (t || cella.speciale != S::Nessuno) {
                        risultato[6] = risultato[7] = '\xFF';
                        risultato[0] = char(t ? (t->empty() ? 3 : 0) : cella.speciale == S::Logico ? 1 : 2);
                        if (x) risultato[2] = char(int(*x));
                    } else if (x) {
                        std::memcpy(risultato.data(), x, 8);
                    }
                    d += risultato;
                    U16(d, 0), U32(d, 0), U16(d, 3), d += '\x1E', U16(d, 1);
                    Record(b, 0x0006, d);
                    if (t && !t->empty()) {
                        std::string s;
                        U16(s, Lunghezza(*t, cella.utf8, biff5)), s += Caratteri(*t, cella.utf8, biff5);
                        Record(b, 0x0207, s);
                    }
                } else if (t && !t->empty() && !testi.empty()) {
                    U32(d, uint32_t(std::find(testi.begin(), testi.end(), &cella) - testi.begin()));
                    Record(b, 0x00FD, d);
                } else if (t && !t->empty()) {
                    // An empty text is a blank cell, as the spreadsheet stores it.
                    U16(d, Lunghezza(*t, cella.utf8, biff5)), d += Caratteri(*t, cella.utf8, biff5);
                    if (cella.ricca) {
                        // Two runs: font 0 from the first character, font 1 from the middle.
                        const uint32_t meta = uint32_t(Lunghezza(*t, cella.utf8, biff5) / 2);
                        if (biff5) d += char(2), d += char(0), d += char(0), d += char(meta), d += char(1);
                        else U16(d, 2), U16(d, 0), U16(d, 0), U16(d, meta), U16(d, 1);
                    }
                    Record(b, cella.ricca ? 0x00D6 : 0x0204, d);
                } else if (x && cella.speciale != S::Nessuno) {
                    d += char(int(*x)), d += char(cella.speciale == S::Errore ? 1 : 0);
                    Record(b, 0x0205, d);
                } else if (x) {
                    char raw[8];
                    std::memcpy(raw, x, 8);
                    d.append(raw, 8);
                    Record(b, 0x0203, d);
                }
            }
        Record(b, 0x000A, {});
    }
    return b;
}

// The records of a workbook stream, as its writer laid them out.
struct RecordBiff {
    uint16_t tipo;
    std::string dati;
};

inline std::vector<RecordBiff> Records(const std::string& b) {
    std::vector<RecordBiff> r;
    const auto u16 = [&](size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); };
    for (size_t at = 0; at + 4 <= b.size(); at += 4 + u16(at + 2)) r.push_back({u16(at), b.substr(at + 4, u16(at + 2))});
    return r;
}

// The stream of these records, each sheet entry pointing again at its
// worksheet's body, in order.
inline std::string Flusso(const std::vector<RecordBiff>& records) {
    std::string b;
    std::vector<size_t> voci, corpi;
    int livello = 0;
    for (const RecordBiff& r : records) {
        if (r.tipo == 0x0809 && livello++ == 0 && !b.empty()) corpi.push_back(b.size());
        if (r.tipo == 0x000A) --livello;
        if (r.tipo == 0x0085) voci.push_back(b.size() + 4);
        Record(b, r.tipo, r.dati);
    }
    for (size_t i = 0; i < voci.size() && i < corpi.size(); ++i) Put32(b, voci[i], uint32_t(corpi[i]));
    return b;
}

// The stream with its whole numbers packed as the spreadsheet packs them:
// each in four bytes, and those side by side along a row in one record.
inline std::string Impacchettato(const std::string& b) {
    std::vector<RecordBiff> fuori;
    const auto intero = [](const RecordBiff& r) {
        if (r.tipo != 0x0203) return false;
        double x = 0;
        std::memcpy(&x, r.dati.data() + 6, 8);
        return x == double(int32_t(x)) && std::abs(x) < (1 << 29);
    };
    const auto campo = [](const std::string& d, size_t at) { return uint16_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8); };
    const auto rk = [&](const RecordBiff& r) {
        double x = 0;
        std::memcpy(&x, r.dati.data() + 6, 8);
        std::string d;
        U16(d, campo(r.dati, 4)), U32(d, uint32_t(int32_t(x)) << 2 | 2u);
        return d;
    };
    const std::vector<RecordBiff> dentro = Records(b);
    for (size_t i = 0; i < dentro.size();) {
        if (!intero(dentro[i])) {
            fuori.push_back(dentro[i++]);
            continue;
        }
        size_t j = i + 1;
        while (j < dentro.size() && intero(dentro[j]) && campo(dentro[j].dati, 0) == campo(dentro[i].dati, 0) &&
               campo(dentro[j].dati, 2) == campo(dentro[i].dati, 2) + (j - i))
            ++j;
        std::string d = dentro[i].dati.substr(0, 4);
        if (j == i + 1) {
            fuori.push_back({0x027E, d + rk(dentro[i])});
        } else {
            for (size_t k = i; k < j; ++k) d += rk(dentro[k]);
            U16(d, campo(dentro[j - 1].dati, 2));
            fuori.push_back({0x00BD, d});
        }
        i = j;
    }
    return Flusso(fuori);
}

// A cell far out in a worksheet that has no DIMENSIONS record, in each kind
// of record that stores one: a reader then sizes the sheet from the cell.
enum class CellaLontana { Number, Rk, LabelSst, MulRk, BoolErr };

// The BIFF8 stream of a workbook with `voci` worksheet entries and no
// DIMENSIONS record, each worksheet holding one such cell in the last column
// a sheet has (IV) and, unless told, its last row (65.536): every entry
// pointing at one worksheet body, or each at a body of its own.
inline std::string BiffSenzaDimensioni(CellaLontana tipo, int voci, bool unCorpo, uint16_t riga = 0xFFFF) {
    std::string b;
    Record(b, 0x0809, Bof(0x0005));
    std::string d;
    U16(d, 1200);
    Record(b, 0x0042, d);
    d.clear(), U16(d, 0);
    Record(b, 0x0022, d);
    d.clear(), U16(d, 0), U16(d, 0), U16(d, 0x0001), d.append(14, '\0');
    Record(b, 0x00E0, d);
    if (tipo == CellaLontana::LabelSst) {
        d.clear(), U32(d, 1), U32(d, 1), U16(d, 5), d += '\0', d += "ROSSI";
        Record(b, 0x00FC, d);
    }
    std::vector<size_t> posizioni;
    for (int i = 0; i < voci; ++i) {
        d.clear();
        U32(d, 0), d += '\0', d += '\0';
        const std::string nome = "F" + std::to_string(i + 1);
        d += char(nome.size()), d += '\0', d += nome;
        posizioni.push_back(b.size() + 4);
        Record(b, 0x0085, d);
    }
    Record(b, 0x000A, {});
    const uint16_t colonna = 0xFF;
    const uint32_t rk = 7u << 2 | 2u;  // the whole number 7
    for (int i = 0; i < (unCorpo ? 1 : voci); ++i) {
        const size_t corpo = b.size();
        if (unCorpo)
            for (size_t p : posizioni) Put32(b, p, uint32_t(corpo));
        else
            Put32(b, posizioni[size_t(i)], uint32_t(corpo));
        Record(b, 0x0809, Bof(0x0010));
        d.clear();
        switch (tipo) {
        case CellaLontana::Number: {
            U16(d, riga), U16(d, colonna), U16(d, 0);
            const double sette = 7;
            char raw[8];
            std::memcpy(raw, &sette, 8);
            d.append(raw, 8);
            Record(b, 0x0203, d);
            break;
        }
        case CellaLontana::Rk: U16(d, riga), U16(d, colonna), U16(d, 0), U32(d, rk), Record(b, 0x027E, d); break;
        case CellaLontana::LabelSst: U16(d, riga), U16(d, colonna), U16(d, 0), U32(d, 0), Record(b, 0x00FD, d); break;
        case CellaLontana::MulRk:
            U16(d, riga), U16(d, colonna - 1);
            for (int k = 0; k < 2; ++k) U16(d, 0), U32(d, rk);
            U16(d, colonna);
            Record(b, 0x00BD, d);
            break;
        case CellaLontana::BoolErr:
            U16(d, riga), U16(d, colonna), U16(d, 0), d += '\x01', d += '\0';
            Record(b, 0x0205, d);
            break;
        }
        Record(b, 0x000A, {});
    }
    return b;
}

// One 128-byte directory entry of an OLE2 file: its name, kind, child,
// first sector and size; no siblings.
inline std::string VoceOle2(const char* nome, uint8_t tipo, uint32_t figlio, uint32_t inizio, uint32_t dim) {
    const uint32_t libero = 0xFFFFFFFF;
    std::string e;
    size_t n = 0;
    for (; nome[n]; ++n) U16(e, uint8_t(nome[n]));
    U16(e, 0);
    e.resize(64, '\0');
    U16(e, nome[0] ? (n + 1) * 2 : 0), e += char(tipo), e += char(nome[0] ? 1 : 0);
    U32(e, libero), U32(e, libero), U32(e, figlio);
    e.append(16 + 4 + 16, '\0');
    U32(e, inizio), U32(e, dim), U32(e, 0);
    return e;
}

// One stream named "Workbook" in a compound file of 512-byte sectors: the
// allocation sectors first, then the directory, then the stream.
inline std::string Ole2(std::string stream) {
    const uint32_t libero = 0xFFFFFFFF, fine = 0xFFFFFFFE, fat = 0xFFFFFFFD;
    // Streams under 4096 bytes would live in the mini stream: pad instead.
    stream.resize(std::max<size_t>(4096, (stream.size() + 511) / 512 * 512), '\0');
    const uint32_t s = stream.size() / 512;
    uint32_t f = 1;
    while (128 * f < f + 1 + s) ++f;
    std::string out;
    out += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(16, '\0');
    U16(out, 0x3E), U16(out, 3), U16(out, 0xFFFE), U16(out, 9), U16(out, 6);
    out.append(6, '\0');
    U32(out, 0), U32(out, f), U32(out, f), U32(out, 0), U32(out, 4096), U32(out, fine), U32(out, 0), U32(out, fine), U32(out, 0);
    for (uint32_t i = 0; i < 109; ++i) U32(out, i < f ? i : libero);
    std::string tab;
    for (uint32_t i = 0; i < f; ++i) U32(tab, fat);
    U32(tab, fine);
    for (uint32_t i = 0; i < s; ++i) U32(tab, i + 1 < s ? f + 2 + i : fine);
    while (tab.size() < f * 512) U32(tab, libero);
    out += tab;
    const auto voce = VoceOle2;
    out += voce("Root Entry", 5, 1, fine, 0);
    out += voce("Workbook", 2, libero, f + 1, stream.size());
    out += voce("", 0, libero, 0, 0);
    out += voce("", 0, libero, 0, 0);
    return out + stream;
}

// The same file with its stream below 4096 bytes, as a small workbook is
// stored: in 64-byte pieces of the mini stream, which the root entry holds.
// Sectors: the allocation table, the directory, the mini table, then the
// mini stream.
inline std::string Ole2Piccolo(std::string stream) {
    const uint32_t libero = 0xFFFFFFFF, fine = 0xFFFFFFFE, fat = 0xFFFFFFFD;
    const uint32_t lunghezza = stream.size();
    stream.resize((stream.size() + 63) / 64 * 64, '\0');
    const uint32_t pezzi = stream.size() / 64;
    std::string mini = stream;
    mini.resize((mini.size() + 511) / 512 * 512, '\0');
    const uint32_t settori = mini.size() / 512;
    std::string out;
    out += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(16, '\0');
    U16(out, 0x3E), U16(out, 3), U16(out, 0xFFFE), U16(out, 9), U16(out, 6);
    out.append(6, '\0');
    U32(out, 0), U32(out, 1), U32(out, 1), U32(out, 0), U32(out, 4096), U32(out, 2), U32(out, 1), U32(out, fine), U32(out, 0);
    for (uint32_t i = 0; i < 109; ++i) U32(out, i == 0 ? 0 : libero);
    std::string tab;
    U32(tab, fat), U32(tab, fine), U32(tab, fine);
    for (uint32_t i = 0; i < settori; ++i) U32(tab, i + 1 < settori ? 4 + i : fine);
    while (tab.size() < 512) U32(tab, libero);
    out += tab;
    const auto voce = VoceOle2;
    out += voce("Root Entry", 5, 1, 3, stream.size());
    out += voce("Workbook", 2, libero, 0, lunghezza);
    out += voce("", 0, libero, 0, 0);
    out += voce("", 0, libero, 0, 0);
    std::string minitab;
    for (uint32_t i = 0; i < pezzi; ++i) U32(minitab, i + 1 < pezzi ? i + 1 : fine);
    while (minitab.size() < 512) U32(minitab, libero);
    return out + minitab + mini;
}

// A compound file laid out as a file from outside may be, for the tests of
// what the reader accepts: each entry of any kind and name, its content in
// normal sectors as it is (whatever its size) or in the mini stream. Sector 0
// holds the allocation table, sector 1 the directory (the root entry, then
// these: entry i at byte 1024 + 128 * i), sector 2 the mini table when a
// content lives in the mini stream; then the mini stream, then the normal
// contents. At most three entries and 128 sectors.
struct VoceComposto {
    const char* nome;
    uint8_t tipo;  // 1 a storage, 2 a stream
    std::string dati;
    bool mini;
};

inline std::string Ole2Libero(const std::vector<VoceComposto>& voci) {
    const uint32_t libero = 0xFFFFFFFF, fine = 0xFFFFFFFE, fat = 0xFFFFFFFD;
    std::vector<uint32_t> inizi(voci.size(), fine);
    std::string mini, minitab;
    for (size_t i = 0; i < voci.size(); ++i) {
        if (!voci[i].mini || voci[i].dati.empty()) continue;
        const uint32_t primo = mini.size() / 64, pezzi = (voci[i].dati.size() + 63) / 64;
        for (uint32_t k = 0; k < pezzi; ++k) U32(minitab, k + 1 < pezzi ? primo + k + 1 : fine);
        inizi[i] = primo;
        mini += voci[i].dati;
        mini.resize(size_t(primo + pezzi) * 64, '\0');
    }
    const uint32_t miniSettori = (mini.size() + 511) / 512;
    std::vector<uint32_t> tabella{fat, fine, fine};
    for (uint32_t k = 0; k < miniSettori; ++k) tabella.push_back(k + 1 < miniSettori ? 3 + k + 1 : fine);
    mini.resize(size_t(miniSettori) * 512, '\0');
    std::string normali;
    for (size_t i = 0; i < voci.size(); ++i) {
        if (voci[i].mini || voci[i].dati.empty()) continue;
        const uint32_t settori = (voci[i].dati.size() + 511) / 512;
        inizi[i] = tabella.size();
        for (uint32_t k = 0; k < settori; ++k) tabella.push_back(k + 1 < settori ? inizi[i] + k + 1 : fine);
        normali += voci[i].dati;
        normali.resize((normali.size() + 511) / 512 * 512, '\0');
    }
    std::string out;
    out += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(16, '\0');
    U16(out, 0x3E), U16(out, 3), U16(out, 0xFFFE), U16(out, 9), U16(out, 6);
    out.append(6, '\0');
    U32(out, 0), U32(out, 1), U32(out, 1), U32(out, 0), U32(out, 4096);
    U32(out, mini.empty() ? fine : 2), U32(out, mini.empty() ? 0 : 1), U32(out, fine), U32(out, 0);
    for (uint32_t i = 0; i < 109; ++i) U32(out, i == 0 ? 0 : libero);
    std::string tab;
    for (uint32_t t : tabella) U32(tab, t);
    tab.resize(512, '\xFF');
    std::string elenco = VoceOle2("Root Entry", 5, 1, mini.empty() ? fine : 3, mini.size());
    for (size_t i = 0; i < voci.size(); ++i)
        elenco += VoceOle2(voci[i].nome, voci[i].tipo, libero, inizi[i], voci[i].dati.size());
    elenco.resize(512, '\0');
    minitab.resize(512, '\xFF');
    return out + tab + elenco + minitab + mini + normali;
}

inline uint32_t Crc32(const std::string& s) {
    uint32_t c = 0xFFFFFFFF;
    for (unsigned char x : s) {
        c ^= x;
        for (int k = 0; k < 8; ++k) c = c >> 1 ^ (0xEDB88320 & (0 - (c & 1)));
    }
    return ~c;
}

inline std::string Zip(const std::vector<std::pair<std::string, std::string>>& membri) {
    std::string out, dir;
    for (const auto& [nome, dati] : membri) {
        const uint32_t crc = Crc32(dati), offset = out.size();
        U32(out, 0x04034b50), U16(out, 20), U16(out, 0), U16(out, 0), U32(out, 0);
        U32(out, crc), U32(out, dati.size()), U32(out, dati.size()), U16(out, nome.size()), U16(out, 0);
        out += nome + dati;
        U32(dir, 0x02014b50), U16(dir, 20), U16(dir, 20), U16(dir, 0), U16(dir, 0), U32(dir, 0), U32(dir, crc);
        U32(dir, dati.size()), U32(dir, dati.size()), U16(dir, nome.size());
        U16(dir, 0), U16(dir, 0), U16(dir, 0), U16(dir, 0), U32(dir, 0), U32(dir, offset);
        dir += nome;
    }
    const uint32_t inizio = out.size();
    out += dir;
    U32(out, 0x06054b50), U16(out, 0), U16(out, 0), U16(out, membri.size()), U16(out, membri.size());
    U32(out, dir.size()), U32(out, inizio), U16(out, 0);
    return out;
}

inline std::string Xml(const std::string& s, bool utf8 = false) {
    std::string out;
    for (char c : utf8 ? s : text::ToUtf8(s)) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// An error as the sheet shows it, by its BIFF code.
inline std::string TestoErrore(int codice) {
    switch (codice) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    default: return "#" + std::to_string(codice);
    }
}

inline std::string Colonna(size_t c) {
    std::string s;
    for (++c; c > 0; c = (c - 1) / 26) s.insert(s.begin(), char('A' + (c - 1) % 26));
    return s;
}

}  // namespace libri_detail

inline void ScriviXls(const std::filesystem::path& file, const std::vector<FoglioProva>& fogli) {
    std::ofstream(file, std::ios::binary) << libri_detail::Ole2(libri_detail::Biff(fogli));
}

// The same with its whole numbers packed as the spreadsheet packs them.
inline void ScriviXlsImpacchettato(const std::filesystem::path& file, const std::vector<FoglioProva>& fogli) {
    std::ofstream(file, std::ios::binary) << libri_detail::Ole2(libri_detail::Impacchettato(libri_detail::Biff(fogli)));
}

// The same in the 1904 date system: the day numbers of its date cells count
// from 01/01/1904.
inline void ScriviXls1904(const std::filesystem::path& file, const std::vector<FoglioProva>& fogli) {
    std::ofstream(file, std::ios::binary) << libri_detail::Ole2(libri_detail::Biff(fogli, true));
}

// A workbook small enough to be kept in the compound file's mini stream.
inline void ScriviXlsPiccolo(const std::filesystem::path& file, const std::vector<FoglioProva>& fogli) {
    std::ofstream(file, std::ios::binary) << libri_detail::Ole2Piccolo(libri_detail::Biff(fogli));
}

// `condivisa` the text of the cells made by CellaProva::Condivisa(), held
// once in the file's shared strings.
// Its day numbers count from 01/01/1904 when `sistema1904`.
inline void ScriviXlsxCondivisa(const std::filesystem::path& file, const std::vector<FoglioProva>& fogli,
                                const std::string& condivisa, bool sistema1904 = false) {
    using namespace libri_detail;
    std::string wb = std::string(R"(<?xml version="1.0"?><workbook xmlns:r="r">)") +
                     (sistema1904 ? R"(<workbookPr date1904="1"/>)" : "") + "<sheets>",
                rels = "<Relationships>";
    std::vector<std::pair<std::string, std::string>> membri;
    // The styles as Biff lays them out: 0 general, 1 a date, 2 a date and
    // hour, then one for each of the workbook's own formats.
    const std::vector<std::string> propri = FormatiPropri(fogli);
    std::string formati, xf = R"(<xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="22"/>)";
    for (size_t i = 0; i < propri.size(); ++i) {
        formati += "<numFmt numFmtId=\"" + std::to_string(164 + i) + "\" formatCode=\"" + Xml(propri[i]) + "\"/>";
        xf += "<xf numFmtId=\"" + std::to_string(164 + i) + "\"/>";
    }
    const std::string stili = "<styleSheet><numFmts>" + formati + "</numFmts><cellXfs>" + xf + "</cellXfs></styleSheet>";
    for (size_t i = 0; i < fogli.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        wb += "<sheet name=\"" + Xml(fogli[i].nome) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        std::string x = "<worksheet><sheetData>";
        for (size_t r = 0; r < fogli[i].righe.size(); ++r) {
            x += "<row r=\"" + std::to_string(r + 1) + "\">";
            for (size_t c = 0; c < fogli[i].righe[r].size(); ++c) {
                const CellaProva& cella = fogli[i].righe[r][c];
                const std::string rif = Colonna(c) + std::to_string(r + 1);
                const auto* t = std::get_if<std::string>(&cella.v);
                const auto* d = std::get_if<double>(&cella.v);
                const int s = StileDi(cella, propri);
                const std::string inizio = "<c r=\"" + rif + "\"" + (s ? " s=\"" + std::to_string(s) + "\"" : "");
                const std::string f = cella.formula ? "<f>1</f>" : "";
                using S = CellaProva::Speciale;
                if (cella.condivisa) {
                    x += inizio + " t=\"s\"><v>0</v></c>";
                } else if (t && cella.formula) {
                    x += inizio + " t=\"str\">" + f + "<v>" + Xml(*t, cella.utf8) + "</v></c>";
                } else if (t && cella.ricca && !t->empty()) {
                    const std::string u = cella.utf8 ? *t : text::ToUtf8(*t);
                    const size_t meta = Utf16(*t, cella.utf8).size() / 2;  // ASCII halves in the tests
                    x += inizio + " t=\"inlineStr\"><is><r><t>" + Xml(u.substr(0, meta), true) +
                         "</t></r><r><rPr/><t>" + Xml(u.substr(meta), true) + "</t></r></is></c>";
                } else if (t && !t->empty()) {
                    x += inizio + " t=\"inlineStr\"><is><t>" + Xml(*t, cella.utf8) + "</t></is></c>";
                } else if (d && cella.speciale == S::Logico) {
                    x += inizio + " t=\"b\">" + f + "<v>" + std::to_string(int(*d)) + "</v></c>";
                } else if (d && cella.speciale == S::Errore) {
                    x += inizio + " t=\"e\">" + f + "<v>" + Xml(TestoErrore(int(*d))) + "</v></c>";
                } else if (d) {
                    char v[32];
                    std::snprintf(v, sizeof v, "%.17g", *d);
                    x += inizio + ">" + f + "<v>" + v + "</v></c>";
                }
            }
            x += "</row>";
        }
        membri.push_back({"xl/worksheets/sheet" + n + ".xml", x + "</sheetData></worksheet>"});
    }
    membri.push_back({"xl/workbook.xml", wb + "</sheets></workbook>"});
    rels += R"(<Relationship Id="rIdStili" Type="http://x/relationships/styles" Target="styles.xml"/>)";
    if (!condivisa.empty())
        rels += R"(<Relationship Id="rIdTesti" Type="http://x/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
    membri.push_back({"xl/_rels/workbook.xml.rels", rels + "</Relationships>"});
    membri.push_back({"xl/styles.xml", stili});
    if (!condivisa.empty())
        membri.push_back({"xl/sharedStrings.xml", "<sst count=\"1\" uniqueCount=\"1\"><si><t>" + Xml(condivisa) + "</t></si></sst>"});
    std::ofstream(file, std::ios::binary) << Zip(membri);
}

inline void ScriviXlsx(const std::filesystem::path& file, const std::vector<FoglioProva>& fogli) {
    ScriviXlsxCondivisa(file, fogli, {});
}

inline void ScriviXlsx1904(const std::filesystem::path& file, const std::vector<FoglioProva>& fogli) {
    ScriviXlsxCondivisa(file, fogli, {}, true);
}

// The same cells as an old workbook keeps its texts today: each in the
// workbook's shared strings.
inline void ScriviXlsCondiviso(const std::filesystem::path& file, const std::vector<FoglioProva>& fogli) {
    std::ofstream(file, std::ios::binary) << libri_detail::Ole2(libri_detail::Biff(fogli, false, false, true));
}

// The same cells in the older layout (BIFF5: texts of the 1252 code page).
inline void ScriviXls5(const std::filesystem::path& file, const std::vector<FoglioProva>& fogli) {
    std::ofstream(file, std::ios::binary) << libri_detail::Ole2(libri_detail::Biff(fogli, false, true));
}

// Every layout the writers here give the same cells in, both workbook
// formats: a table of cases runs over all of them.
struct ScrittoreLibro {
    const char* nome;
    const char* file;
    void (*scrivi)(const std::filesystem::path&, const std::vector<FoglioProva>&);
};
inline const std::vector<ScrittoreLibro>& Scrittori() {
    static const std::vector<ScrittoreLibro> tutti{
        {".xlsx", "libro.xlsx", ScriviXlsx},
        {"BIFF8", "libro.xls", ScriviXls},
        {"BIFF8, numeri impacchettati", "libro.xls", ScriviXlsImpacchettato},
        {"BIFF8, testi condivisi", "libro.xls", ScriviXlsCondiviso},
        {"BIFF5", "libro.xls", ScriviXls5},
    };
    return tutti;
}

// A workbook of one worksheet `nome` whose part's <sheetData> holds `righe`
// as written here (rows and cells with or without their references, cells
// of any type), the workbook's properties `proprieta` (as `date1904="1"`),
// and the styles ScriviXlsx writes (s="1" a date, s="2" a date and hour),
// with s="3" a postcode's whole number of five digits ("00000").
inline void ScriviXlsxFoglio(const std::filesystem::path& file, const std::string& nome, const std::string& righe,
                             const std::string& proprieta = "") {
    using namespace libri_detail;
    const std::string wb = R"(<?xml version="1.0"?><workbook xmlns:r="r">)" +
                           (proprieta.empty() ? std::string() : "<workbookPr " + proprieta + "/>") +
                           "<sheets><sheet name=\"" + Xml(nome) + R"(" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    std::ofstream(file, std::ios::binary) << Zip(
        {{"xl/workbook.xml", wb},
         {"xl/_rels/workbook.xml.rels",
          R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/>)"
          R"(<Relationship Id="rId2" Type="http://x/relationships/styles" Target="styles.xml"/></Relationships>)"},
         {"xl/styles.xml",
          R"(<styleSheet><numFmts count="1"><numFmt numFmtId="164" formatCode="00000"/></numFmts>)"
          R"(<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="22"/><xf numFmtId="164"/></cellXfs>)"
          R"(</styleSheet>)"},
         {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + righe + "</sheetData></worksheet>"}});
}

// The reason, as a pattern, of a workbook reading that met the memory cap of
// its reading process.
inline std::string LetturaOltreLaMemoria() {
    return "La lettura del file richiede più memoria dei [0-9]+ MB ammessi per un file di [0-9.]+ byte\\.";
}

}  // namespace testsupport
