#include "booking_screen/riga_camera_preno.h"

#include <cstdlib>

#include "booking_screen/RIVizivNDT.h"

namespace booking_screen {

namespace {

std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// Blank-padded to the width; a longer value is put whole.
std::string PadRight(std::string v, std::size_t width) {
    if (v.size() < width) v.append(width - v.size(), ' ');
    return v;
}
std::string PadLeft(std::string v, std::size_t width) {
    if (v.size() < width) v.insert(0, width - v.size(), ' ');
    return v;
}

// The number a persons text holds: leading blanks and a sign, then digits;
// anything else ends it ("" and "+" give 0).
int Numero(std::string_view s) {
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    const bool negative = s[i] == '-';
    if (s[i] == '-' || s[i] == '+') ++i;
    long n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 1000000; ++i) n = n * 10 + (s[i] - '0');
    return static_cast<int>(negative ? -n : n);
}

// 1-based start and width of each column.
struct Colonna {
    long start;
    int width;
};
constexpr Colonna kQuantita{1, 3}, kTipo{5, 6}, kCamera{12, 6}, kArrivo{19, 10},
    kPartenza{30, 10}, kNote{41, 100}, kPersone{142, 3}, kArrangiamento{146, 6},
    kPrezzo{153, 8}, kPacchetto{162, 3}, kOfferta{166, 6}, kAllotment{173, 6},
    kPreferenze{180, 100}, kAllestimento{281, 6}, kOriginale{288, 6};

void Sinistra(std::string& line, std::string_view value, Colonna c) {
    line += PadRight(Trim(value), c.width);
    line += ' ';
}

void Destra(std::string& line, std::string_view value, Colonna c) {
    line += PadLeft(Trim(value), c.width);
    line += ' ';
}

std::string Colonna_(std::string_view line, Colonna c) {
    const auto start = static_cast<std::size_t>(c.start - 1);
    if (start >= line.size()) return {};
    return Trim(line.substr(start, c.width));
}

std::string TreCifre(int n) {
    std::string digits = std::to_string(std::abs(static_cast<long>(n)));
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

}  // namespace

std::string RigaCameraPreno::Build() const {
    std::string line;
    line.reserve(Lunghezza);
    Destra(line, Quantita, kQuantita);
    Sinistra(line, TipoCamera, kTipo);
    Sinistra(line, NumeroCamera, kCamera);
    Sinistra(line, Arrivo, kArrivo);
    Sinistra(line, Partenza, kPartenza);
    Sinistra(line, Note, kNote);
    Sinistra(line, TreCifre(Persone), kPersone);
    Sinistra(line, Arrangiamento, kArrangiamento);
    Destra(line, Prezzo, kPrezzo);
    Destra(line, GiorniPacchetto, kPacchetto);
    Destra(line, Offerta, kOfferta);
    Destra(line, TipoAllotment, kAllotment);
    Sinistra(line, Preferenze, kPreferenze);
    Sinistra(line, Allestimento, kAllestimento);
    Sinistra(line, TipoOriginale, kOriginale);
    return line;
}

RigaCameraPreno RigaCameraPreno::Parse(std::string_view line) {
    RigaCameraPreno r;
    r.Quantita = Colonna_(line, kQuantita);
    r.TipoCamera = Colonna_(line, kTipo);
    r.NumeroCamera = Colonna_(line, kCamera);
    r.Arrivo = Colonna_(line, kArrivo);
    r.Partenza = Colonna_(line, kPartenza);
    r.Note = Colonna_(line, kNote);
    r.Persone = Numero(Colonna_(line, kPersone));
    r.Arrangiamento = Colonna_(line, kArrangiamento);
    r.Prezzo = Colonna_(line, kPrezzo);
    r.GiorniPacchetto = Colonna_(line, kPacchetto);
    r.Offerta = Colonna_(line, kOfferta);
    r.TipoAllotment = Colonna_(line, kAllotment);
    r.Preferenze = Colonna_(line, kPreferenze);
    r.Allestimento = Colonna_(line, kAllestimento);
    r.TipoOriginale = Colonna_(line, kOriginale);
    return r;
}

RigaCameraPreno RigaCameraPreno::FromScreen(const RIVizivNDT& s, std::string_view offertaCamera) {
    RigaCameraPreno r;
    r.Quantita = Trim(s.Text1(17).Text());
    r.TipoCamera = Trim(s.Text1(19).Text());
    r.NumeroCamera = Trim(s.Text1(18).Text());
    r.Arrivo = Trim(s.Text1(15).Text());
    r.Partenza = Trim(s.Text1(16).Text());
    r.Note = Trim(s.Text1(23).Text());
    r.Persone = Numero(s.Text1(20).Text());
    r.Arrangiamento = Trim(s.Text1(21).Text());
    r.Prezzo = Trim(s.Text1(22).Text());
    r.GiorniPacchetto = Trim(s.Text1(28).Text());
    r.Offerta = Trim(offertaCamera);
    r.TipoAllotment = Trim(s.Combo2->Text());
    r.Preferenze = Trim(s.Text1(35).Text());
    r.Allestimento = Trim(s.Combo7(0).Text());
    r.TipoOriginale = Trim(s.Text1(43).Text());
    return r;
}

}  // namespace booking_screen
