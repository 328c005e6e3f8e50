#include "guests/xlsx.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "guests/numeri.h"
#include "guests/trascrizione.h"
#include "platform/text/text.h"

namespace guests {

namespace {

// ---- zip ---------------------------------------------------------------------

uint32_t U16(const std::string& b, size_t at) {
    return at + 2 <= b.size() ? uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 : 0;
}
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// The members of a zip archive held in memory, by name.
class Zip {
public:
    explicit Zip(std::string bytes) : b_(std::move(bytes)) {
        if (b_.size() < 22) return;
        // The end-of-directory record lies in the last 64 KB + 22 bytes.
        size_t fine = std::string::npos;
        for (size_t i = b_.size() - 22 + 1; i-- > 0 && b_.size() - i <= 65557;)
            if (U32(b_, i) == 0x06054b50) {
                fine = i;
                break;
            }
        if (fine == std::string::npos) return;
        const uint32_t voci = U16(b_, fine + 10);
        size_t p = U32(b_, fine + 16);
        for (uint32_t i = 0; i < voci && p + 46 <= b_.size() && U32(b_, p) == 0x02014b50; ++i) {
            const uint32_t n = U16(b_, p + 28), extra = U16(b_, p + 30), commento = U16(b_, p + 32);
            if (p + 46 + n > b_.size()) break;
            membri_[b_.substr(p + 46, n)] = {U16(b_, p + 10), U32(b_, p + 20), U32(b_, p + 24), U32(b_, p + 42)};
            p += 46 + n + extra + commento;
        }
    }
    bool Valido() const { return !membri_.empty(); }
    // The size a member declares once expanded (0 when there is none): what
    // Leggi may take at most, since it expands no further.
    uint64_t Dimensione(const std::string& nome) const {
        auto it = membri_.find(nome);
        return it == membri_.end() ? 0 : it->second.intero;
    }
    std::optional<std::string> Leggi(const std::string& nome) const {
        auto it = membri_.find(nome);
        if (it == membri_.end()) return std::nullopt;
        const Membro& m = it->second;
        const size_t h = m.offset;
        if (h + 30 > b_.size() || U32(b_, h) != 0x04034b50) return std::nullopt;
        const size_t dati = h + 30 + U16(b_, h + 26) + U16(b_, h + 28);
        if (dati + m.compresso > b_.size() || m.intero > (256u << 20)) return std::nullopt;
        if (m.metodo == 0) return b_.substr(dati, m.compresso);
        if (m.metodo != 8) return std::nullopt;
        std::string out(m.intero, '\0');
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b_.data() + dati));
        z.avail_in = m.compresso;
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = m.intero;
        const int r = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        if (r != Z_STREAM_END || z.total_out != m.intero) return std::nullopt;
        return out;
    }

private:
    struct Membro {
        uint32_t metodo, compresso, intero, offset;
    };
    std::string b_;
    std::map<std::string, Membro> membri_;
};

// ---- XML: just enough for the parts of a workbook ----------------------------

std::string Entita(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const size_t fine = s.find(';', i);
        if (fine == std::string::npos) {
            out += s.substr(i);
            break;
        }
        const std::string_view e = s.substr(i + 1, fine - i - 1);
        if (e == "lt") out += '<';
        else if (e == "gt") out += '>';
        else if (e == "amp") out += '&';
        else if (e == "quot") out += '"';
        else if (e == "apos") out += '\'';
        else if (!e.empty() && e[0] == '#') {
            const unsigned long cp = e.size() > 1 && (e[1] == 'x' || e[1] == 'X')
                                         ? std::strtoul(std::string(e.substr(2)).c_str(), nullptr, 16)
                                         : std::strtoul(std::string(e.substr(1)).c_str(), nullptr, 10);
            // Back to UTF-8, as the rest of the part.
            // A reference to no character stands as U+FFFD, which 1252 lacks.
            const unsigned long u = cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? 0xFFFD : cp;
            if (u < 0x80) out += char(u);
            else if (u < 0x800) out += {char(0xC0 | u >> 6), char(0x80 | (u & 0x3F))};
            else if (u < 0x10000) out += {char(0xE0 | u >> 12), char(0x80 | (u >> 6 & 0x3F)), char(0x80 | (u & 0x3F))};
            else
                out += {char(0xF0 | u >> 18), char(0x80 | (u >> 12 & 0x3F)), char(0x80 | (u >> 6 & 0x3F)),
                        char(0x80 | (u & 0x3F))};
        }
        i = fine;
    }
    return out;
}

// One element found by Scorri: its name (prefix dropped), attributes and inner text.
struct Elemento {
    std::string nome;
    std::string_view attributi, interno;
    std::string Attr(std::string_view a) const {
        for (size_t p = 0; (p = attributi.find(a, p)) != std::string_view::npos; p += a.size()) {
            const bool inizio = p == 0 || attributi[p - 1] == ' ' || attributi[p - 1] == ':' || attributi[p - 1] == '\t' ||
                                attributi[p - 1] == '\n' || attributi[p - 1] == '\r';
            size_t q = p + a.size();
            if (!inizio || q >= attributi.size() || attributi[q] != '=') continue;
            const char apice = attributi[q + 1];
            const size_t fine = attributi.find(apice, q + 2);
            if (fine == std::string_view::npos) return {};
            return Entita(attributi.substr(q + 2, fine - q - 2));
        }
        return {};
    }
};

std::string NomeLocale(std::string_view n) {
    const size_t c = n.find(':');
    return std::string(c == std::string_view::npos ? n : n.substr(c + 1));
}

// Calls f for every element named `nome` in `xml`, in document order.
template <class F>
void Scorri(std::string_view xml, std::string_view nome, F f) {
    for (size_t p = 0; (p = xml.find('<', p)) != std::string_view::npos; ++p) {
        size_t fineNome = xml.find_first_of(" \t\r\n/>", p + 1);
        if (fineNome == std::string_view::npos) return;
        if (NomeLocale(xml.substr(p + 1, fineNome - p - 1)) != nome) continue;
        const size_t chiude = xml.find('>', fineNome);
        if (chiude == std::string_view::npos) return;
        Elemento e{std::string(nome), xml.substr(fineNome, chiude - fineNome), {}};
        if (xml[chiude - 1] != '/') {
            const std::string tag(xml.substr(p + 1, fineNome - p - 1));
            const size_t fine = xml.find("</" + tag + ">", chiude);
            if (fine == std::string_view::npos) return;
            e.interno = xml.substr(chiude + 1, fine - chiude - 1);
        } else {
            e.attributi.remove_suffix(1);
        }
        f(e);
    }
}

// The text of a rich or plain string: every <t> inside, joined.
std::string Testi(std::string_view xml) {
    std::string s;
    Scorri(xml, "t", [&](const Elemento& e) { s += Entita(e.interno); });
    return s;
}

// Built-in number formats that show a date (Excel's 14-22, 45-47).
bool FormatoData(int id, const std::map<int, std::string>& propri) {
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
    auto it = propri.find(id);
    if (it == propri.end()) return false;
    // A custom format is a date when it holds d, m or y outside quotes and brackets.
    bool dentro = false;
    for (char c : it->second) {
        if (c == '"' || c == '[' || c == ']') dentro = c != ']' && (c == '[' || !dentro);
        else if (!dentro && (c == 'd' || c == 'y' || c == 'D' || c == 'Y')) return true;
    }
    return false;
}

// A day number of the 1900 system as DD/MM/YYYY.
std::string Giorno(double seriale) {
    long n = static_cast<long>(std::floor(seriale));
    if (n < 1) return TestoNumero(seriale);
    if (n >= 60) --n;  // the 1900 system counts a 29/02/1900 that never was
    // Days since 31/12/1899 to a civil date.
    const long z = n + 693900;  // days from 01/03/0000
    const long era = z / 146097, doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9, y = yoe + era * 400 + (m <= 2);
    return text::ZeroFill(d, 2) + "/" + text::ZeroFill(m, 2) + "/" + text::ZeroFill(y, 4);
}

// A group's or a customer register's workbook expands to a few MB (tens of
// thousands of rows stay within the limit); at the limit a sheet of one-digit
// cells already makes the reader hold some 170 MB.
size_t& Limite() {
    static size_t limite = size_t(32) << 20;
    return limite;
}

// A workbook whose worksheets are read when chosen; shared strings and
// styles once for all.
class Xlsx : public LibroExcel {
public:
    explicit Xlsx(Zip zip) : zip_(std::move(zip)) {}

    // False when the workbook lists no worksheet, when what would be read
    // of it expands beyond the limit (TroppoGrande) or when its first
    // worksheet cannot be read.
    bool Apri() {
        // The sizes the parts declare bound what Leggi expands: they are
        // added up before anything is.
        uint64_t totale = 0;
        for (const char* parte : {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/styles.xml"})
            totale += zip_.Dimensione(parte);
        if (totale > Limite()) return troppoGrande_ = true, false;
        const auto workbook = zip_.Leggi("xl/workbook.xml");
        const auto rels = zip_.Leggi("xl/_rels/workbook.xml.rels");
        if (!workbook || !rels) return false;
        // Chart sheets have a relationship of another type: they are not listed.
        std::map<std::string, std::string> parti;
        Scorri(*rels, "Relationship", [&](const Elemento& e) {
            const std::string tipo = e.Attr("Type");
            if (!tipo.empty() && (tipo.size() < 10 || tipo.compare(tipo.size() - 10, 10, "/worksheet") != 0)) return;
            const std::string d = e.Attr("Target");
            if (!d.empty()) parti[e.Attr("Id")] = d[0] == '/' ? d.substr(1) : "xl/" + d;
        });
        Scorri(*workbook, "sheet", [&](const Elemento& e) {
            auto it = parti.find(e.Attr("id"));
            if (it != parti.end()) fogli_.push_back({NomeFoglio(e.Attr("name")), it->second});
        });
        for (const Foglio& f : fogli_) totale += zip_.Dimensione(f.parte);
        if (totale > Limite()) return troppoGrande_ = true, false;
        if (auto ss = zip_.Leggi("xl/sharedStrings.xml"))
            Scorri(*ss, "si", [&](const Elemento& e) { condivise_.push_back(Testi(e.interno)); });
        if (auto st = zip_.Leggi("xl/styles.xml")) {
            Scorri(*st, "numFmt",
                   [&](const Elemento& e) { formati_[std::atoi(e.Attr("numFmtId").c_str())] = e.Attr("formatCode"); });
            Scorri(*st, "cellXfs", [&](const Elemento& xfs) {
                Scorri(xfs.interno, "xf", [&](const Elemento& e) { stili_.push_back(std::atoi(e.Attr("numFmtId").c_str())); });
            });
        }
        return ScegliFoglio(1);
    }
    bool TroppoGrande() const { return troppoGrande_; }

    std::vector<std::string> Fogli() override {
        std::vector<std::string> nomi;
        for (const auto& f : fogli_) nomi.push_back(f.nome);
        return nomi;
    }

    bool ScegliFoglio(int posizione) override {
        if (posizione < 1 || posizione > static_cast<int>(fogli_.size())) return false;
        const auto foglio = zip_.Leggi(fogli_[posizione - 1].parte);
        if (!foglio) return false;
        celle_.clear();
        Scorri(*foglio, "c", [&](const Elemento& e) {
            const std::string rif = e.Attr("r");
            if (rif.empty()) return;
            Valore& v = celle_[rif];
            v.perso = false;
            v.testo = Trascrivi1252(Testo(e), v.perso);
        });
        return true;
    }

    std::string Cella(std::string_view colonna, int riga) override {
        auto it = celle_.find(text::UCaseAZ(colonna) + std::to_string(riga));
        if (it == celle_.end()) return {};
        if (it->second.perso) NonConservata(colonna, riga);
        return it->second.testo;
    }

private:
    // The cell's text in UTF-8, as the spreadsheet shows it.
    std::string Testo(const Elemento& e) const {
        const std::string tipo = e.Attr("t");
        std::string v;
        Scorri(e.interno, "v", [&](const Elemento& x) { v = Entita(x.interno); });
        if (tipo == "s") {
            const size_t i = static_cast<size_t>(std::atol(v.c_str()));
            return i < condivise_.size() && !v.empty() ? condivise_[i] : std::string();
        }
        if (tipo == "inlineStr") return Testi(e.interno);
        if (tipo == "str" || tipo == "e") return v;
        if (tipo == "b") return v == "1" ? "VERO" : "FALSO";
        if (v.empty()) return {};
        // Never the host locale's decimal comma: the part always writes ".".
        double x = 0;
        std::from_chars(v.data(), v.data() + v.size(), x);
        const size_t s = static_cast<size_t>(std::atol(e.Attr("s").c_str()));
        return s < stili_.size() && FormatoData(stili_[s], formati_) ? Giorno(x) : TestoNumero(x);
    }

    struct Foglio {
        std::string nome, parte;
    };
    Zip zip_;
    std::vector<Foglio> fogli_;
    std::vector<std::string> condivise_;
    std::map<int, std::string> formati_;
    std::vector<int> stili_;                    // cell style index -> number format id
    struct Valore {
        std::string testo;  // 1252
        bool perso = false;  // a character became "?"
    };
    std::map<std::string, Valore> celle_;  // by "B2"
    bool troppoGrande_ = false;
};

}  // namespace

size_t ImpostaLimiteXlsx(size_t byte) { return std::exchange(Limite(), byte); }

std::unique_ptr<LibroExcel> ApriXlsx(const std::filesystem::path& file, std::string* motivo) {
    if (motivo) motivo->clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    Zip zip{std::string(std::istreambuf_iterator<char>(in), {})};
    if (!zip.Valido()) return nullptr;
    auto libro = std::make_unique<Xlsx>(std::move(zip));
    if (!libro->Apri()) {
        if (libro->TroppoGrande() && motivo) {
            const size_t mb = std::max<size_t>(1, (Limite() + (size_t(1) << 19)) >> 20);
            *motivo = "Il contenuto del file, una volta espanso, supera " + std::to_string(mb) + " MB.";
        }
        return nullptr;
    }
    return libro;
}

}  // namespace guests
