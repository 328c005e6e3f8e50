#include "printing/conversione.h"

namespace printing {
namespace {

using Byte = unsigned char;

// Box characters with an arm to the left or to the right, leaving out the
// six that are also letters, so that a capital beside another capital never
// counts as a frame.
bool BraccioSinistro(Byte c) {
    switch (c) {
        case 183: case 187: case 188: case 191: case 193: case 194: case 196:
        case 197: case 202: case 203: case 205: case 206:
            return true;
        default:
            return false;
    }
}
bool BraccioDestro(Byte c) {
    switch (c) {
        case 193: case 194: case 195: case 196: case 197: case 202: case 203:
        case 205: case 206: case 218:
            return true;
        default:
            return false;
    }
}

// `prima` and `dopo` are the neighbours in the text as it was given (0 at its ends).
char Converti(Byte c, Byte prima, Byte dopo) {
    switch (c) {
        case 179: case 183: case 186: case 195:
            return '|';
        case 187: case 188: case 191: case 193: case 194: case 196: case 197:
        case 202: case 203: case 206: case 218:
            return '-';
        // ┤ and ┘ have an arm to the left.
        case 180: return BraccioDestro(prima) ? '|' : '\'';
        case 217: return BraccioDestro(prima) ? '-' : char(c);  // Ù
        // └ ╚ ╔ ╠ have an arm to the right. Read as letters, the capitals stay
        // capitals: names and towns are stored in upper case.
        case 192: return BraccioSinistro(dopo) ? '-' : char(c);  // À
        case 200: return BraccioSinistro(dopo) ? '-' : char(c);  // È
        case 201: return BraccioSinistro(dopo) ? '-' : char(c);  // É
        case 204: return BraccioSinistro(dopo) ? '|' : char(c);  // Ì
        default: return static_cast<char>(c);
    }
}

std::string ConvertiTesto(std::string& testo) {
    const std::string originale = testo;
    for (size_t i = 0; i < originale.size(); ++i) {
        const Byte prima = i > 0 ? Byte(originale[i - 1]) : 0;
        const Byte dopo = i + 1 < originale.size() ? Byte(originale[i + 1]) : 0;
        testo[i] = Converti(Byte(originale[i]), prima, dopo);
    }
    return testo;
}

constexpr char Marcatore = char(231);  // ç
constexpr double PassoEnfasi = 0.4;

}  // namespace

bool LetteraNonCornice(std::string_view testo, std::size_t i) {
    if (i >= testo.size()) return false;
    const Byte c = Byte(testo[i]);
    const Byte prima = i > 0 ? Byte(testo[i - 1]) : 0;
    const Byte dopo = i + 1 < testo.size() ? Byte(testo[i + 1]) : 0;
    switch (c) {
        case 180: case 217: return !BraccioDestro(prima);
        case 192: case 200: case 201: case 204: return !BraccioSinistro(dopo);
        default: return false;
    }
}

std::string ConvertiAccenti(std::string& testo) { return ConvertiTesto(testo); }
std::string Converti2(std::string& Frase) { return ConvertiTesto(Frase); }

void StampaLaser(PaginaStampante& pagina, std::string_view Testo) {
    std::string sospeso;
    bool enfasi = false;
    for (const char c : Testo) {
        if (c != Marcatore) {
            sospeso += c;
            continue;
        }
        pagina.Stampa(sospeso, false);
        sospeso.clear();
        enfasi = !enfasi;
        pagina.Enfasi(enfasi);
        pagina.ImpostaDimensioneFont(pagina.DimensioneFont() + (enfasi ? -PassoEnfasi : PassoEnfasi));
    }
    pagina.Stampa(sospeso, true);
}

}  // namespace printing
