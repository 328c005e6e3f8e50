#include "core/dates.h"

#include <algorithm>
#include <cstdint>

#include "core/globals.h"
#include "platform/text/text.h"

namespace core {

namespace {

// Days before each month in a common year.
constexpr int GiorniPrimaMese[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int LunghezzaMese[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int64_t DivFloor(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t ModFloor(int64_t a, int64_t b) { return a - b * DivFloor(a, b); }

bool Bisestile(int64_t anno) { return ModFloor(anno, 4) == 0; }

void ScriviFebbraio(int64_t anno) { G().GiorniMese[2] = Bisestile(anno) ? 29 : 28; }

int Lunghezza(int mese, int64_t anno) { return mese == 2 && Bisestile(anno) ? 29 : LunghezzaMese[mese]; }

// A part of the date read as a decimal number (0 when it holds none), kept in
// a range where the day arithmetic cannot overflow.
int64_t Parte(std::string_view data, long inizio, long lunghezza) {
    double v = text::Val(text::Mid(data, inizio, lunghezza));
    return static_cast<int64_t>(std::clamp(v, -1e6, 1e6));
}

struct Data {
    int64_t giorno, mese, anno;
};

Data Leggi(std::string_view data) { return {Parte(data, 1, 2), Parte(data, 4, 2), Parte(data, 7, 4)}; }

// Day count from 1 January of year 0 under the divisible-by-4 rule; the
// month must be 1-12, the day may be any number.
int64_t Seriale(int64_t giorno, int mese, int64_t anno) {
    int64_t prima = 365 * anno + DivFloor(anno + 3, 4);
    return prima + GiorniPrimaMese[mese] + (mese > 2 && Bisestile(anno)) + giorno - 1;
}

Data DaSeriale(int64_t s) {
    int64_t cicli = DivFloor(s, 1461);  // four years, the first a leap year
    int64_t r = s - cicli * 1461;
    int64_t anno = cicli * 4;
    if (r >= 366) {
        r -= 366;
        anno += 1 + r / 365;
        r %= 365;
    }
    int mese = 1;
    while (mese < 12 && r >= Lunghezza(mese, anno)) r -= Lunghezza(mese++, anno);
    return {r + 1, mese, anno};
}

std::string DueCifre(int64_t n) {
    std::string s = n < 10 ? "0" : "";
    return s += std::to_string(n);
}

std::string Scrivi(const Data& d) {
    return DueCifre(d.giorno) + "/" + DueCifre(d.mese) + "/" + std::to_string(d.anno);
}

bool Cifra(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string CompletaData(std::string& data) {
    data = CompletaData(std::string_view(data));
    return data;
}

std::string CompletaData(std::string_view data) {
    using text::Mid;
    if (data.size() == 6) {
        std::string secolo = text::Val(Mid(data, 5, 2)) >= 35 ? "/19" : "/20";
        return Mid(data, 1, 2) + "/" + Mid(data, 3, 2) + secolo + Mid(data, 5, 2);
    }
    if (data.size() == 8) return Mid(data, 1, 2) + "/" + Mid(data, 3, 2) + "/" + Mid(data, 5, 4);
    return std::string(data);
}

bool CtrlData(std::string& data) {
    std::string t = text::Trim(data);
    if (t.size() != 10) return false;
    data = t;
    // A validated date is cut at fixed positions into YYYYMMDD by its callers,
    // so every position must hold a digit ("1//1//2024" is refused).
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!Cifra(t[i])) return false;
    Data d = Leggi(t);
    if (d.mese < 1 || d.mese > 12 || d.anno < 1900) return false;
    ScriviFebbraio(d.anno);
    return d.giorno >= 1 && d.giorno <= G().GiorniMese[d.mese];
}

bool CtrlData(std::string_view data) {
    std::string copia(data);
    return CtrlData(copia);
}

bool ConfrontaDate(std::string& prima, std::string& seconda) {
    prima = text::Left(prima, 10);
    seconda = text::Left(seconda, 10);
    Data a = Leggi(prima), b = Leggi(seconda);
    if (a.anno != b.anno) return a.anno < b.anno;
    if (a.mese != b.mese) return a.mese < b.mese;
    return a.giorno <= b.giorno;
}

bool ConfrontaDate(std::string_view prima, std::string_view seconda) {
    std::string a(prima), b(seconda);
    return ConfrontaDate(a, b);
}

// Computed directly rather than day by day; the February entry ends as the
// day-by-day walk leaves it: written for the year of the walk's last step,
// which starts from the day before the result.
std::string SommaGiorni(std::string_view testo, int giorni) {
    Data d = Leggi(testo);
    if (giorni <= 0 || d.mese < 1 || d.mese > 12) return Scrivi(d);
    int64_t n = giorni;
    int mese = static_cast<int>(d.mese);
    if (d.giorno < 1) {  // the walk only counts the day up to 1
        int64_t passi = std::min<int64_t>(n, 1 - d.giorno);
        d.giorno += passi;
        n -= passi;
        ScriviFebbraio(d.anno);
        if (n == 0) return Scrivi(d);
    } else if (d.giorno > Lunghezza(mese, d.anno)) {  // the walk's first step opens the next month
        ScriviFebbraio(d.anno);
        d = mese == 12 ? Data{1, 1, d.anno + 1} : Data{1, mese + 1, d.anno};
        mese = static_cast<int>(d.mese);
        if (--n == 0) return Scrivi(d);
    }
    int64_t s = Seriale(d.giorno, mese, d.anno) + n;
    ScriviFebbraio(DaSeriale(s - 1).anno);
    return Scrivi(DaSeriale(s));
}

// Computed directly rather than month by month from 01/01/1996; the February
// entry ends as the walk leaves it: written for the month before the target
// (none when the target is January 1996).
int GiornoSettimana(std::string_view testo) {
    Data d = Leggi(testo);
    if (d.mese < 1 || d.mese > 12) return 0;
    int mese = static_cast<int>(d.mese);
    if (!(mese == 1 && d.anno == 1996)) ScriviFebbraio(mese == 1 ? d.anno - 1 : d.anno);
    int64_t conta = Seriale(1, mese, d.anno) - Seriale(1, 1, 1996) + d.giorno - 1;
    return static_cast<int>(ModFloor(conta, 7));
}

bool CtrlBisestile(int anno) { return Bisestile(anno); }

std::string DataArchivio(std::string_view d) {
    return text::Mid(d, 7, 4) + text::Mid(d, 4, 2) + text::Mid(d, 1, 2);
}

std::string DataInesistente(std::string_view quale, std::string_view data) {
    return "La data " + std::string(quale) + " " + text::Trim(data) + " non esiste!\r\nInserirla nel formato gg/mm/aaaa.";
}

std::string DataVideo(std::string_view d) {
    return text::Mid(d, 7, 2) + "/" + text::Mid(d, 5, 2) + "/" + text::Mid(d, 1, 4);
}

}  // namespace core
