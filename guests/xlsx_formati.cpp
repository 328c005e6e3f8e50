#include "guests/xlsx_formati.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "guests/numeri.h"
#include "platform/text/text.h"

namespace guests {

namespace {

// Built-in number formats that show a date (Excel's 14-22, 45-47).
bool FormatoData(int id, const std::map<int, std::string>& propri) {
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
    auto it = propri.find(id);
    if (it == propri.end()) return false;
    // A custom format is a date when it holds d or y outside quotes,
    // brackets and the characters it shows as they are.
    const std::string& f = it->second;
    bool dentro = false;
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '"' || c == '[' || c == ']') dentro = c != ']' && (c == '[' || !dentro);
        else if (!dentro && (c == '\\' || c == '_' || c == '*')) ++i;
        else if (!dentro && (c == 'd' || c == 'y' || c == 'D' || c == 'Y')) return true;
    }
    return false;
}

// One section of a number format, as far as a whole number goes.
struct Sezione {
    // Made of digit placeholders and literal text alone, at least one
    // placeholder among them: it shows the number as a whole number.
    bool intera = true;
    bool cifre = false;  // it has a digit placeholder
    int zeri = 0;        // the digits its zeros require
    // Its condition ("[>=100]": "<", "<=", ">", ">=", "=", "<>"), when it has one.
    std::string operatore;
    double soglia = 0;
};

// A bracket's content as a section's condition.
bool Condizione(std::string_view d, Sezione& s) {
    size_t n = 0;
    while (n < d.size() && n < 2 && (d[n] == '<' || d[n] == '>' || d[n] == '=')) ++n;
    const std::string_view op = d.substr(0, n);
    if (op != "<" && op != "<=" && op != ">" && op != ">=" && op != "=" && op != "<>") return false;
    double soglia = 0;
    const auto [fine, ec] = std::from_chars(d.data() + n, d.data() + d.size(), soglia);
    if (ec != std::errc() || fine != d.data() + d.size()) return false;
    s.operatore = std::string(op), s.soglia = soglia;
    return true;
}

// A bracket's content as a colour ("Red", "Color12"), which shows nothing.
bool Colore(std::string_view d) {
    std::string minuscolo;
    for (char c : d) minuscolo += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    for (std::string_view nome : {"black", "blue", "cyan", "green", "magenta", "red", "white", "yellow"})
        if (minuscolo == nome) return true;
    if (minuscolo.rfind("color", 0) != 0 || minuscolo.size() == 5 || minuscolo.size() > 7) return false;
    return minuscolo.find_first_not_of("0123456789", 5) == std::string::npos;
}

// The sections of a format, split at its ";" outside quotes, brackets and
// escaped characters.
std::vector<Sezione> Sezioni(std::string_view f) {
    // What a format shows as it is, with no quotes round it.
    constexpr std::string_view letterali = " $-+():!^&'~{}<>=";
    std::vector<Sezione> sezioni(1);
    for (size_t i = 0; i < f.size(); ++i) {
        Sezione& s = sezioni.back();
        const char c = f[i];
        if (c == ';') {
            sezioni.emplace_back();
        } else if (c == '"') {
            i = std::min(f.find('"', i + 1), f.size());
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // a character shown as it is, a blank as wide as one, one repeated to fill the cell
        } else if (c == '[') {
            const size_t fine = f.find(']', i + 1);
            if (fine == std::string_view::npos) {
                s.intera = false;
                break;
            }
            const std::string_view dentro = f.substr(i + 1, fine - i - 1);
            i = fine;
            // A currency or a language shows literal text; an elapsed time,
            // a system of numerals or anything else is no whole number.
            if (!(dentro.size() > 0 && dentro[0] == '$') && !Condizione(dentro, s) && !Colore(dentro)) s.intera = false;
        } else if (c == '0' || c == '#' || c == '?') {
            s.cifre = true;
            if (c == '0') ++s.zeri;
        } else if (static_cast<unsigned char>(c) < 0x80 && letterali.find(c) == std::string_view::npos) {
            s.intera = false;  // a decimal point, a thousands separator, a percent, an exponent, a date, text
        }
    }
    return sezioni;
}

// The section a number shows with: by the sign (positive, negative, zero),
// or by the conditions of the first two; nullopt when none takes it.
std::optional<Sezione> SezioneDi(const std::vector<Sezione>& sezioni, double x) {
    const auto vale = [x](const Sezione& s) {
        const std::string& o = s.operatore;
        return o == "<" ? x < s.soglia : o == "<=" ? x <= s.soglia : o == ">" ? x > s.soglia
             : o == ">=" ? x >= s.soglia : o == "=" ? x == s.soglia : x != s.soglia;
    };
    const size_t n = sezioni.size();
    if (sezioni[0].operatore.empty() && (n < 2 || sezioni[1].operatore.empty())) {
        if (n == 1 || x > 0 || (x == 0 && n == 2)) return sezioni[0];
        return x < 0 ? sezioni[1] : sezioni[2];
    }
    if (sezioni[0].operatore.empty()) return std::nullopt;
    if (vale(sezioni[0])) return sezioni[0];
    if (n < 2) return std::nullopt;
    if (sezioni[1].operatore.empty() || vale(sezioni[1])) return sezioni[1];
    if (n < 3) return std::nullopt;
    return sezioni[2];
}

// The digits a number shows with under a format of whole numbers ("0" is
// Excel's own format 1); nullopt when the section it shows with is not one.
std::optional<int> CifreIntere(double x, int id, const std::map<int, std::string>& propri) {
    auto it = propri.find(id);
    if (it == propri.end() && id != 1) return std::nullopt;
    const std::optional<Sezione> s = SezioneDi(Sezioni(it == propri.end() ? "0" : it->second), x);
    if (!s || !s->intera || !s->cifre) return std::nullopt;
    return s->zeri;
}

// A number as a format of whole numbers shows it: rounded half away from
// zero, padded with zeros to `cifre` digits. Past what a whole number holds,
// as any number.
std::string Intero(double x, int cifre) {
    if (!(std::fabs(x) < 1e15)) return TestoNumero(x);
    const long long n = std::llround(x);
    std::string t = std::to_string(n < 0 ? -n : n);
    if (int(t.size()) < cifre) t.insert(0, size_t(cifre - int(t.size())), '0');
    return n < 0 ? "-" + t : t;
}

// Days between the two date systems' day 0: 1462 in the 1900 system is
// 01/01/1904, the 1904 system's day 0.
constexpr long Giorni1904 = 1462;

// A day number as DD/MM/YYYY: of the 1900 system, or of the 1904 one the
// workbook says it counts in.
std::string Giorno(double seriale, bool sistema1904) {
    long n = static_cast<long>(std::floor(seriale));
    if (sistema1904) {
        if (n < 0) return TestoNumero(seriale);
        n += Giorni1904;
    }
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

}  // namespace

std::string NumeroMostrato(double x, int formato, const std::map<int, std::string>& propri, bool sistema1904) {
    if (FormatoData(formato, propri)) return Giorno(x, sistema1904);
    if (const std::optional<int> cifre = CifreIntere(x, formato, propri)) return Intero(x, *cifre);
    return TestoNumero(x);
}

std::string DataIso(const std::string& v) {
    auto cifre = [&](size_t da, size_t n) {
        for (size_t i = da; i < da + n; ++i)
            if (i >= v.size() || v[i] < '0' || v[i] > '9') return false;
        return true;
    };
    if (!cifre(0, 4) || v.size() < 10 || v[4] != '-' || !cifre(5, 2) || v[7] != '-' || !cifre(8, 2) ||
        (v.size() > 10 && v[10] != 'T'))
        return v;
    return v.substr(8, 2) + "/" + v.substr(5, 2) + "/" + v.substr(0, 4);
}

}  // namespace guests
