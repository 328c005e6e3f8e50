#pragma once
// Every table that holds rows of one booking, found by its hotel and
// number: what a booking carries when it moves to another hotel, what it
// loses when it is deleted for good, and what a card never saved leaves
// behind under its workstation's working number. A row left behind in any
// of them would belong to no booking (or, under a working number, to the
// next new card).
//
// Beside it, the tables whose rows hang off one line of the booking, with
// the key by which each hangs off it: the roads that renumber, move or drop
// a line read that declaration.
#include <iterator>
#include <string_view>

namespace core {

struct TabellaRighePrenotazione {
    const char* tabella;
    const char* file;
    const char* campoNumero;  // the field holding the booking's number (the charge lines: `CodiceCliente`)
    bool stagione;            // the file takes PrefissoStagione, as its writers open it
    bool laterale;            // written only by the window that fills it: a file never written holds no row
    // Cleared of a number stored without its header any more (a booking
    // whose header went while its side rows stayed).
    bool senzaTestata = false;
    // Of the rows under the number, those that are the card's own (nullptr:
    // all of them): a deposit of another payer, a customer's segments and a
    // quote's own composition stay where they are when a card is dropped.
    const char* proprie = nullptr;
    // The rows carry the booking's mark (core/righe_stagione.h) though the
    // file is the season's: the table once lived in the file every season
    // shares, and today's file may still hold an archived booking's rows
    // under a number today's booking has too.
    bool marcata = false;
    // How a row stored before the mark is told to be one season's booking's
    // when several seasons hold the number (core/righe_stagione.h): its date
    // inside that booking's stay, or a field that holds what that booking's
    // header holds in the field of the same name. Neither: it cannot be told.
    const char* dataNelSoggiorno = nullptr;
    const char* campoTestata = nullptr;
};

// The header first, then the rooms; each in the order the hotel move carries them.
inline constexpr TabellaRighePrenotazione TabelleRighePrenotazione[] = {
    {"Scheda_Prenotazione", "Scheda_Prenotazione.mdb", "NumeroPrenotazione", true, false},
    {"Camere_Prenotazione", "Camere_Prenotazione.mdb", "NumeroPrenotazione", true, false, true},
    {"Caparre_Prenotazione", "Caparre_Prenotazione.mdb", "NumeroPrenotazione", true, false, true, "CodiceCliente = 0"},
    {"ListaClienti_Prenotazione", "ListaClienti_Prenotazione.mdb", "NumeroPrenotazione", true, false, true},
    {"Files_Prenotazione", "Files_Prenotazione.mdb", "NumeroPrenotazione", true, false, true},
    {"Note_Prenotazione", "Note_Prenotazione.mdb", "NumeroPrenotazione", true, false, true},
    {"Arrangiamento", "Arrangiamento.mdb", "CodiceCliente", true, false},
    {"ARGB_Prenotazione", "ARGB_Prenotazione.mdb", "NumeroPrenotazione", true, true, true},
    {"Cambio_Prenotazione", "Cambio_Prenotazione.mdb", "NumeroPrenotazione", false, true, false, nullptr, false,
     "DataCambio"},
    {"Sottoconto_Prenotazione", "Sottoconto_Prenotazione.mdb", "NumeroPrenotazione", true, true, false, nullptr, true,
     "DataArrivo"},
    {"Voucher_Prenotazione", "Voucher_Prenotazione.mdb", "NumeroPrenotazione", false, true, false, nullptr, false, nullptr,
     "NVoucher"},
    {"Note_Prenotazione_dett", "Note_Prenotazione_dett.mdb", "NumeroPrenotazione", false, true, false, nullptr, false,
     "DataRif"},
    {"TipiClienti", "TipiAssegnati.mdb", "NumeroPrenotazione", true, true, true, "CodiceCliente = 0"},
    {"PPasti", "PPasti.mdb", "NumeroPrenotazione", false, true, false, nullptr, false, "DataRif"},
    {"ArrangiamentoPersonale", "ArrangiamentoPersonale.mdb", "NumeroPrenotazione", false, true, false,
     "(Preventivo Is Null Or Preventivo = 0)", false, nullptr, "Preventivo"},
    {"Modalita_Prenotazione", "Note_Prenotazione.mdb", "NumeroPrenotazione", true, true},
    {"RifAllot_Prenotazione", "RifAllot_Prenotazione.mdb", "NumeroPrenotazione", true, true, true},
};

// Whether a table of the booking's rows lives in the season's files (its
// file takes PrefissoStagione): what every road that opens it by another
// declaration reads.
constexpr bool TabellaDellaStagione(std::string_view tabella) {
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione)
        if (tabella == t.tabella) return t.stagione;
    return false;
}

// How a table's rows hang off a line of the booking.
enum class ChiaveRiga {
    // "*" + the line's key (charges::ChiaveCamera): its room, or for a line
    // by type its type's key with the line's mark; each row on its own nights.
    CodiceCamera,
    // The room number; a row of no room belongs to no single line.
    Camera,
    // The room type and the room (blank for a line by type): one row per
    // key, holding what every line on that key has, summed.
    TipoECamera,
    // The booking's days, whatever line they are of: the row follows the stay.
    Soggiorno,
};

// The tables whose rows hang off a line of a booking, with the key by which
// each does. What the room-change channel was told of the rooms is a file
// of its own (core/canali.h), kept beside the save.
struct TabellaRigheRiga {
    const char* tabella;
    const char* file;
    const char* campoNumero;  // the field holding the booking's number
    ChiaveRiga chiave;
    const char* campoData;  // the row's day inside its line's stay, nullptr when it has none
    const char* campoCamera = "NumeroCamera";  // a ChiaveRiga::Camera row's room
};

inline constexpr TabellaRigheRiga TabelleRigheRiga[] = {
    {"Arrangiamento", "Arrangiamento.mdb", "CodiceCliente", ChiaveRiga::CodiceCamera, "DataInizio"},
    {"ListaClienti_Prenotazione", "ListaClienti_Prenotazione.mdb", "NumeroPrenotazione", ChiaveRiga::Camera, nullptr},
    {"Sottoconto_Prenotazione", "Sottoconto_Prenotazione.mdb", "NumeroPrenotazione", ChiaveRiga::Camera, "DataArrivo"},
    {"ARGB_Prenotazione", "ARGB_Prenotazione.mdb", "NumeroPrenotazione", ChiaveRiga::TipoECamera, nullptr},
    {"PPasti", "PPasti.mdb", "NumeroPrenotazione", ChiaveRiga::Soggiorno, "DataRif"},
    // A room change hangs off the line whose room it leaves, on its date.
    {"Cambio_Prenotazione", "Cambio_Prenotazione.mdb", "NumeroPrenotazione", ChiaveRiga::Camera, "DataCambio",
     "NumeroCameraP"},
};

}  // namespace core
