#include "guests/formati_numero.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "guests/numeri.h"
#include "platform/text/text.h"

namespace guests {

namespace {

// What a number format shows a number as: a day, an hour, or neither.
enum class Tempo { Nessuno, Data, Ora };

// The program's own rule, the same for both workbook formats: a format
// shows a day when it holds d or y, an hour when it holds h or s (an
// elapsed time, "[h]", too) and no d or y, and a month alone when it holds
// m and neither. Letters inside quotes, escaped ones, those shown as a
// blank's width or repeated to fill, and the brackets of a colour, a
// condition or a language are no letters of time: `"Num. doc. "000000`,
// `0" ms"` and `[Red]0;[Magenta]-0` show numbers.
Tempo TempoDelFormato(std::string_view f) {
    bool data = false, ora = false, mese = false;
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = char(f[i] >= 'A' && f[i] <= 'Z' ? f[i] - 'A' + 'a' : f[i]);
        if (c == '"') {
            i = std::min(f.find('"', i + 1), f.size());
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            const size_t fine = std::min(f.find(']', i + 1), f.size());
            const std::string_view dentro = f.substr(i + 1, fine - i - 1);
            if (!dentro.empty() && dentro.find_first_not_of("hHmMsS") == std::string_view::npos) ora = true;
            i = fine;
        } else if (c == 'd' || c == 'y') {
            data = true;
        } else if (c == 'h' || c == 's') {
            ora = true;
        } else if (c == 'm') {
            mese = true;
        }
    }
    return data ? Tempo::Data : ora ? Tempo::Ora : mese ? Tempo::Data : Tempo::Nessuno;
}

// The built-in formats (14-22 and 45-47 the days and hours every
// spreadsheet knows) by their text; a workbook's own by its own.
std::string_view TestoFormato(int id, const std::map<int, std::string>& propri) {
    static const std::map<int, std::string_view> incorporati{
        {1, "0"},           {14, "dd/mm/yyyy"}, {15, "d-mmm-yy"},    {16, "d-mmm"},       {17, "mmm-yy"},
        {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"}, {20, "h:mm"},     {21, "h:mm:ss"},     {22, "dd/mm/yyyy h:mm"},
        {45, "mm:ss"},      {46, "[h]:mm:ss"},  {47, "mm:ss.0"}};
    if (auto it = propri.find(id); it != propri.end()) return it->second;
    if (auto it = incorporati.find(id); it != incorporati.end()) return it->second;
    return {};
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
// The last day a sheet shows, 31/12/9999, in the 1900 system.
constexpr double UltimoGiorno = 2958465;

// A day number as the sheet shows it under a date format, DD/MM/YYYY (the
// day alone, without the hour it may hold): of the 1900 system, or of the
// 1904 one the workbook says it counts in. The 1900 system's day 0 shows as
// 00/01/1900 and its day 60 as 29/02/1900, a day that never was: both read
// as shown. The caller has kept the number within the calendar.
std::string Giorno(double seriale, bool sistema1904) {
    long n = static_cast<long>(std::floor(seriale));
    if (sistema1904) n += Giorni1904;
    if (n == 0) return "00/01/1900";
    if (n == 60) return "29/02/1900";
    if (n > 60) --n;
    // Days since 31/12/1899 to a civil date.
    const long z = n + 693900;  // days from 01/03/0000
    const long era = z / 146097, doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9, y = yoe + era * 400 + (m <= 2);
    return text::ZeroFill(d, 2) + "/" + text::ZeroFill(m, 2) + "/" + text::ZeroFill(y, 4);
}

// A day number's time as its format writes it:
// hours, minutes and seconds with the digits their letters ask ("h:mm"
// 9:05, "hh:mm" 09:05), tenths and the like after the seconds, an elapsed
// time in brackets ("[h]:mm" counts the days' hours too), a 12-hour clock
// with AM/PM; quoted and escaped text as it is; the first section alone.
std::string Ora(double x, std::string_view f) {
    const auto minuscola = [](char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    const auto da = [&](size_t i, std::string_view t) {
        if (f.size() - i < t.size()) return false;
        for (size_t k = 0; k < t.size(); ++k)
            if (minuscola(f[i + k]) != t[k]) return false;
        return true;
    };
    // Decimals of the seconds the format shows: the zeros after "s.".
    int decimali = 0;
    bool dodici = false;
    for (size_t i = 0; i < f.size() && f[i] != ';'; ++i) {
        if (f[i] == '"') i = std::min(f.find('"', i + 1), f.size());
        else if (f[i] == '\\') ++i;
        else if (da(i, "am/pm") || da(i, "a/p")) dodici = true;
        else if (minuscola(f[i]) == 's' && i + 1 < f.size() && f[i + 1] == '.')
            for (size_t k = i + 2; k < f.size() && f[k] == '0' && decimali < 3; ++k) ++decimali;
    }
    const double scala = std::pow(10.0, decimali);
    const long long unita = std::llround(x * 86400 * scala);
    const long long totale = unita / static_cast<long long>(scala);
    const long long frazione = unita - totale * static_cast<long long>(scala);
    const long long secondi = totale % 60, minuti = totale / 60 % 60, ore = totale / 3600 % 24;
    std::string out;
    for (size_t i = 0; i < f.size() && f[i] != ';'; ++i) {
        const char c = minuscola(f[i]);
        size_t n = 1;
        while (i + n < f.size() && minuscola(f[i + n]) == c && (c == 'h' || c == 'm' || c == 's')) ++n;
        const auto cifre = [&](long long v) { return n >= 2 ? text::ZeroFill(v, 2) : std::to_string(v); };
        if (f[i] == '"') {
            const size_t fine = std::min(f.find('"', i + 1), f.size());
            out += f.substr(i + 1, fine - i - 1), i = fine;
        } else if (f[i] == '\\' || f[i] == '_' || f[i] == '*') {
            if (f[i] != '*' && i + 1 < f.size()) out += f[i] == '_' ? ' ' : f[i + 1];
            ++i;
        } else if (f[i] == '[') {
            const size_t fine = std::min(f.find(']', i + 1), f.size());
            const std::string_view dentro = f.substr(i + 1, fine - i - 1);
            const char tipo = dentro.empty() ? 0 : minuscola(dentro[0]);
            if (tipo == 'h') out += std::to_string(totale / 3600);
            else if (tipo == 'm') out += std::to_string(totale / 60);
            else if (tipo == 's') out += std::to_string(totale);
            i = fine;
        } else if (da(i, "am/pm") || da(i, "a/p")) {
            const bool pm = ore >= 12;
            out += da(i, "am/pm") ? (pm ? "PM" : "AM") : (pm ? "P" : "A");
            i += da(i, "am/pm") ? 4 : 2;
        } else if (c == 'h') {
            out += cifre(dodici ? (ore % 12 == 0 ? 12 : ore % 12) : ore), i += n - 1;
        } else if (c == 'm') {
            out += cifre(minuti), i += n - 1;
        } else if (c == 's') {
            out += cifre(secondi), i += n - 1;
            if (decimali && i + 1 < f.size() && f[i + 1] == '.') {
                out += ',' + text::ZeroFill(frazione, decimali);
                while (i + 1 < f.size() && (f[i + 1] == '.' || f[i + 1] == '0')) ++i;
            }
        } else {
            out += f[i];
        }
    }
    return out;
}

}  // namespace

std::string NumeroMostrato(double x, int formato, const std::map<int, std::string>& propri, bool sistema1904,
                           const std::string& rif, std::string& testo) {
    testo.clear();
    if (!std::isfinite(x)) return "La cella " + rif + " non ha un numero leggibile (\"" + TestoNumero(x) + "\")";
    const std::string_view f = TestoFormato(formato, propri);
    const Tempo tempo = TempoDelFormato(f);
    if (tempo != Tempo::Nessuno) {
        // Before the calendar's first day, or past its last, a sheet shows
        // no date but a row of "#": there is nothing to read.
        const double primo = 0, ultimo = sistema1904 ? UltimoGiorno - Giorni1904 : UltimoGiorno;
        if (x < primo || x >= ultimo + 1)
            return "La cella " + rif + " ha il giorno " + TestoNumero(x) +
                   ", fuori dal calendario che il foglio sa mostrare";
        testo = tempo == Tempo::Data ? Giorno(x, sistema1904) : Ora(x, f);
        return {};
    }
    if (const std::optional<int> cifre = CifreIntere(x, formato, propri)) testo = Intero(x, *cifre);
    else testo = TestoNumero(x);
    return {};
}

std::string ValoreLogico(const std::string& rif, const std::string& scritto, std::string& testo) {
    testo.clear();
    if (scritto != "0" && scritto != "1") return "La cella " + rif + " non ha un valore logico leggibile (\"" + scritto + "\")";
    testo = scritto == "1" ? "VERO" : "FALSO";
    return {};
}

std::string TestoErrore(int codice) {
    switch (codice) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    default: return {};
    }
}

std::string Riferimento(uint32_t riga, int colonna) {
    std::string lettere;
    for (int c = colonna + 1; c > 0; c = (c - 1) / 26) lettere.insert(lettere.begin(), char('A' + (c - 1) % 26));
    return lettere + std::to_string(riga);
}

std::string CondivisaMancante(const std::string& rif, const std::string& scritto, size_t condivise) {
    return "La cella " + rif + " rimanda al testo condiviso \"" + scritto + "\", che il file non contiene (ne ha " +
           std::to_string(condivise) + ")";
}

std::string DueVolte(const std::string& rif) { return "La cella " + rif + " compare due volte nel foglio"; }

std::string FormulaSenzaRisultato(const std::string& rif) {
    return "La cella " + rif + " ha una formula il cui risultato il file non contiene";
}

std::string StileMancante(const std::string& rif, const std::string& stile, size_t stili) {
    return "La cella " + rif + " ha lo stile \"" + stile + "\", che il file non contiene (ne ha " +
           std::to_string(stili) + ")";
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
