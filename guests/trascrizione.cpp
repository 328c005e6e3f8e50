#include "guests/trascrizione.h"

#include "platform/text/utf8.h"

namespace guests {

namespace {

// The nearest 1252 letters of the Latin letters 1252 lacks, by code point:
// the base letter, or the accented letter 1252 has when the mark nearest to
// it is one 1252 knows ("ǖ" is "ü", "ế" is "ê"); "" where there is none.
// Letters that 1252 holds are never looked up here.
const char* const LatinoEsteso[] = {  // U+0100-U+024F
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",  // 0100
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",  // 0110
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",  // 0120
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",  // 0130
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",  // 0140
    "O", "o", "", "", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",  // 0150
    "", "", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",  // 0160
    "U", "u", "U", "u", "W", "w", "Y", "y", "", "Z", "z", "Z", "z", "", "", "s",  // 0170
    "b", "", "", "", "", "", "", "", "", "D", "", "", "", "", "", "",  // 0180
    "", "", "", "", "", "", "", "I", "", "", "", "", "", "", "", "",  // 0190
    "O", "o", "", "", "", "", "", "", "", "", "", "", "", "", "", "U",  // 01A0
    "u", "", "", "", "", "Z", "z", "", "", "", "", "", "", "", "", "",  // 01B0
    "", "", "", "", "", "", "", "LJ", "Lj", "lj", "NJ", "Nj", "nj", "A", "a", "I",  // 01C0
    "i", "O", "o", "U", "u", "\334", "\374", "\334", "\374", "\334", "\374", "\334", "\374", "", "\304", "\344",  // 01D0
    "A", "a", "", "", "G", "g", "G", "g", "K", "k", "O", "o", "O", "o", "", "",  // 01E0
    "j", "DZ", "Dz", "dz", "G", "g", "", "", "N", "n", "\305", "\345", "", "", "", "",  // 01F0
    "A", "a", "A", "a", "E", "e", "E", "e", "I", "i", "I", "i", "O", "o", "O", "o",  // 0200
    "R", "r", "R", "r", "U", "u", "U", "u", "S", "s", "T", "t", "", "", "H", "h",  // 0210
    "", "", "", "", "", "", "A", "a", "E", "e", "\326", "\366", "\325", "\365", "O", "o",  // 0220
    "O", "o", "Y", "y", "", "", "", "", "", "", "A", "C", "c", "", "T", "",  // 0230
    "", "", "", "", "", "", "E", "e", "J", "j", "", "", "R", "r", "Y", "y",  // 0240
};
const char* const LatinoAggiuntivo[] = {  // U+1E00-U+1EFF
    "A", "a", "B", "b", "B", "b", "B", "b", "\307", "\347", "D", "d", "D", "d", "D", "d",  // 1E00
    "D", "d", "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "F", "f",  // 1E10
    "G", "g", "H", "h", "H", "h", "H", "h", "H", "h", "H", "h", "I", "i", "\317", "\357",  // 1E20
    "K", "k", "K", "k", "K", "k", "L", "l", "L", "l", "L", "l", "L", "l", "M", "m",  // 1E30
    "M", "m", "M", "m", "N", "n", "N", "n", "N", "n", "N", "n", "\325", "\365", "\325", "\365",  // 1E40
    "O", "o", "O", "o", "P", "p", "P", "p", "R", "r", "R", "r", "R", "r", "R", "r",  // 1E50
    "S", "s", "S", "s", "S", "s", "\212", "\232", "S", "s", "T", "t", "T", "t", "T", "t",  // 1E60
    "T", "t", "U", "u", "U", "u", "U", "u", "U", "u", "U", "u", "V", "v", "V", "v",  // 1E70
    "W", "w", "W", "w", "W", "w", "W", "w", "W", "w", "X", "x", "X", "x", "Y", "y",  // 1E80
    "Z", "z", "Z", "z", "Z", "z", "h", "t", "w", "y", "", "s", "", "", "\337", "",  // 1E90
    "A", "a", "A", "a", "\302", "\342", "\302", "\342", "\302", "\342", "\302", "\342", "A", "a", "A", "a",  // 1EA0
    "A", "a", "A", "a", "A", "a", "A", "a", "E", "e", "E", "e", "E", "e", "\312", "\352",  // 1EB0
    "\312", "\352", "\312", "\352", "\312", "\352", "E", "e", "I", "i", "I", "i", "O", "o", "O", "o",  // 1EC0
    "\324", "\364", "\324", "\364", "\324", "\364", "\324", "\364", "O", "o", "O", "o", "O", "o", "O", "o",  // 1ED0
    "O", "o", "O", "o", "U", "u", "U", "u", "U", "u", "U", "u", "U", "u", "U", "u",  // 1EE0
    "U", "u", "Y", "y", "Y", "y", "Y", "y", "Y", "y", "", "", "", "", "", "",  // 1EF0
};

// A letter followed by a combining mark, as some programs store accented
// letters: the 1252 letter that the pair makes.
struct Composto {
    char base;
    char32_t segno;
    char lettera;
};
const Composto Composti[] = {
    {'A', 0x0300, '\300'}, {'A', 0x0301, '\301'}, {'A', 0x0302, '\302'}, {'A', 0x0303, '\303'}, {'A', 0x0308, '\304'},
    {'A', 0x030A, '\305'}, {'A', 0x0340, '\300'}, {'A', 0x0341, '\301'}, {'C', 0x0327, '\307'}, {'E', 0x0300, '\310'},
    {'E', 0x0301, '\311'}, {'E', 0x0302, '\312'}, {'E', 0x0308, '\313'}, {'E', 0x0340, '\310'}, {'E', 0x0341, '\311'},
    {'I', 0x0300, '\314'}, {'I', 0x0301, '\315'}, {'I', 0x0302, '\316'}, {'I', 0x0308, '\317'}, {'I', 0x0340, '\314'},
    {'I', 0x0341, '\315'}, {'N', 0x0303, '\321'}, {'O', 0x0300, '\322'}, {'O', 0x0301, '\323'}, {'O', 0x0302, '\324'},
    {'O', 0x0303, '\325'}, {'O', 0x0308, '\326'}, {'O', 0x0340, '\322'}, {'O', 0x0341, '\323'}, {'S', 0x030C, '\212'},
    {'U', 0x0300, '\331'}, {'U', 0x0301, '\332'}, {'U', 0x0302, '\333'}, {'U', 0x0308, '\334'}, {'U', 0x0340, '\331'},
    {'U', 0x0341, '\332'}, {'Y', 0x0301, '\335'}, {'Y', 0x0308, '\237'}, {'Y', 0x0341, '\335'}, {'Z', 0x030C, '\216'},
    {'a', 0x0300, '\340'}, {'a', 0x0301, '\341'}, {'a', 0x0302, '\342'}, {'a', 0x0303, '\343'}, {'a', 0x0308, '\344'},
    {'a', 0x030A, '\345'}, {'a', 0x0340, '\340'}, {'a', 0x0341, '\341'}, {'c', 0x0327, '\347'}, {'e', 0x0300, '\350'},
    {'e', 0x0301, '\351'}, {'e', 0x0302, '\352'}, {'e', 0x0308, '\353'}, {'e', 0x0340, '\350'}, {'e', 0x0341, '\351'},
    {'i', 0x0300, '\354'}, {'i', 0x0301, '\355'}, {'i', 0x0302, '\356'}, {'i', 0x0308, '\357'}, {'i', 0x0340, '\354'},
    {'i', 0x0341, '\355'}, {'n', 0x0303, '\361'}, {'o', 0x0300, '\362'}, {'o', 0x0301, '\363'}, {'o', 0x0302, '\364'},
    {'o', 0x0303, '\365'}, {'o', 0x0308, '\366'}, {'o', 0x0340, '\362'}, {'o', 0x0341, '\363'}, {'s', 0x030C, '\232'},
    {'u', 0x0300, '\371'}, {'u', 0x0301, '\372'}, {'u', 0x0302, '\373'}, {'u', 0x0308, '\374'}, {'u', 0x0340, '\371'},
    {'u', 0x0341, '\372'}, {'y', 0x0301, '\375'}, {'y', 0x0308, '\377'}, {'y', 0x0341, '\375'}, {'z', 0x030C, '\236'},
};

// What stands for a character 1252 lacks: its nearest letters, a plain dash
// or blank for the typographic ones; nullptr when nothing near exists.
const char* Vicino(char32_t u) {
    if (u >= 0x100 && u < 0x250) return *LatinoEsteso[u - 0x100] ? LatinoEsteso[u - 0x100] : nullptr;
    if (u >= 0x1E00 && u < 0x1F00) return *LatinoAggiuntivo[u - 0x1E00] ? LatinoAggiuntivo[u - 0x1E00] : nullptr;
    if (u == 0x2010 || u == 0x2011 || u == 0x2012 || u == 0x2212) return "-";
    if ((u >= 0x2000 && u <= 0x200A) || u == 0x202F || u == 0x205F || u == 0x3000) return " ";
    // Invisible marks of layout: nothing is lost without them.
    if ((u >= 0x200B && u <= 0x200D) || u == 0x2060 || u == 0xFEFF) return "";
    return nullptr;
}

bool Combinante(char32_t u) { return u >= 0x300 && u < 0x370; }

}  // namespace

std::string Trascrivi1252(std::string_view utf8, bool& perso) {
    return text::FromUtf8(utf8, [&](std::string& out, char32_t u) {
        if (Combinante(u)) {
            // The mark joins the letter before it when 1252 has the pair;
            // otherwise that letter alone is the nearest one.
            if (!out.empty())
                for (const Composto& c : Composti)
                    if (c.base == out.back() && c.segno == u) {
                        out.back() = c.lettera;
                        break;
                    }
        } else if (const char* v = Vicino(u)) {
            out += v;
        } else {
            out += '?';
            perso = true;
        }
    });
}

std::string NomeFoglio(std::string_view utf8) {
    bool perso = false;
    return Trascrivi1252(utf8, perso);
}

}  // namespace guests
