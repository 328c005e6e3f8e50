#include "booking_screen/riga_camera_preno.h"

#include "booking_screen/RIVizivNDT.h"
#include "platform/text/text.h"

namespace booking_screen {

namespace {

using text::PadLeft;
using text::PadRight;
using text::Trim;
using text::ZeroFill;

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

// The columns in line order: 1-based start, width, alignment, and the
// Text1 box of the screen the value comes from (-1: from elsewhere). The
// persons column has no text member: it is the one number of the line.
struct Colonna {
    std::string RigaCameraPreno::*campo;
    long start;
    int width;
    bool destra;
    int casella;
};
using R = RigaCameraPreno;
constexpr Colonna kColonne[] = {
    {&R::Quantita, 1, 3, true, 17},         {&R::TipoCamera, 5, 6, false, 19},
    {&R::NumeroCamera, 12, 6, false, 18},   {&R::Arrivo, 19, 10, false, 15},
    {&R::Partenza, 30, 10, false, 16},      {&R::Note, 41, 100, false, 23},
    {nullptr, 142, 3, false, 20},           {&R::Arrangiamento, 146, 6, false, 21},
    {&R::Prezzo, 153, 8, true, 22},         {&R::GiorniPacchetto, 162, 3, true, 28},
    {&R::Offerta, 166, 6, true, -1},        {&R::TipoAllotment, 173, 6, true, -1},
    {&R::Preferenze, 180, 100, false, 35},  {&R::Allestimento, 281, 6, false, -1},
    {&R::TipoOriginale, 288, 6, false, 43},
};

constexpr Colonna kRighe{&R::Righe, 295, 3, false, -1};

std::string Colonna_(std::string_view line, const Colonna& c) {
    const auto start = static_cast<std::size_t>(c.start - 1);
    if (start >= line.size()) return {};
    return Trim(line.substr(start, c.width));
}

// Puts a value read from a line or a box into its member.
void Assegna(RigaCameraPreno& r, const Colonna& c, std::string_view value) {
    if (c.campo)
        r.*c.campo = Trim(value);
    else
        r.Persone = Numero(value);
}

}  // namespace

std::string RigaCameraPreno::Build() const {
    std::string line;
    line.reserve(Lunghezza);
    for (const Colonna& c : kColonne) {
        const std::string value = Trim(c.campo ? this->*c.campo : ZeroFill(Persone, 3));
        line += c.destra ? PadLeft(value, c.width) : PadRight(value, c.width);
        line += ' ';
    }
    if (!Trim(Righe).empty()) line += PadRight(Trim(Righe), kRighe.width) + ' ';
    return line;
}

RigaCameraPreno RigaCameraPreno::Parse(std::string_view line) {
    RigaCameraPreno r;
    for (const Colonna& c : kColonne) Assegna(r, c, Colonna_(line, c));
    Assegna(r, kRighe, Colonna_(line, kRighe));
    return r;
}

RigaCameraPreno RigaCameraPreno::FromScreen(const RIVizivNDT& s, std::string_view offertaCamera) {
    RigaCameraPreno r;
    for (const Colonna& c : kColonne)
        if (c.casella >= 0) Assegna(r, c, s.Text1(c.casella).Text());
    r.Offerta = Trim(offertaCamera);
    r.TipoAllotment = Trim(s.Combo2->Text());
    r.Allestimento = Trim(s.Combo7(0).Text());
    return r;
}

}  // namespace booking_screen
