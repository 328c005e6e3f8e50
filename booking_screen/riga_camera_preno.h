#pragma once
// One line of the booked-rooms list: a room line of the booking in fixed
// columns, each column followed by one blank (294 characters in all). The save,
// the pick of a line and the overlap check read it back by column, so the
// columns must hold their places whatever the values.
#include <string>
#include <string_view>

namespace booking_screen {

class RIVizivNDT;

struct RigaCameraPreno {
    static constexpr std::size_t Lunghezza = 294;

    std::string Quantita;         //   1/3   right-aligned
    std::string TipoCamera;       //   5/6
    std::string NumeroCamera;     //  12/6   blank: a line by room type
    std::string Arrivo;           //  19/10  DD/MM/YYYY as typed
    std::string Partenza;         //  30/10
    std::string Note;             //  41/100
    int Persone = 0;              // 142/3   zero-filled
    std::string Arrangiamento;    // 146/6
    std::string Prezzo;           // 153/8   right-aligned
    std::string GiorniPacchetto;  // 162/3   right-aligned
    std::string Offerta;          // 166/6   right-aligned
    std::string TipoAllotment;    // 173/6   right-aligned; blank without an allotment
    std::string Preferenze;       // 180/100
    std::string Allestimento;     // 281/6   room preparation code
    std::string TipoOriginale;    // 288/6   room type first booked
    // 295/3, past the columns shown and written only when there is one: the
    // mark that keeps a line by type's charge lines apart from another line
    // of its type (charges::ChiaveCamera).
    std::string Righe;

    // Values are trimmed, padded to their column and followed by one blank.
    // A value as long as its column or longer is put whole, so later columns
    // shift only when a value outgrows its column.
    std::string Build() const;
    // Reads by the fixed columns, trimming each value; a short line gives
    // empty values for the columns it lacks.
    static RigaCameraPreno Parse(std::string_view line);

    // The room fields of the screen: Text1(17), (19), (18), (15), (16), (23),
    // (20), (21), (22), (28), the special offer given, the text of Combo2,
    // Text1(35), the text of Combo7(0) and Text1(43).
    static RigaCameraPreno FromScreen(const RIVizivNDT& screen, std::string_view offertaCamera);

    friend bool operator==(const RigaCameraPreno&, const RigaCameraPreno&) = default;
};

}  // namespace booking_screen
