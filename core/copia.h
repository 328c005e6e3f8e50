#pragma once
// The eleven per-booking tables of a booking, and the files that hold them:
// the booking's own rows, which a change of the booking (core/modifica.h)
// copies before it writes and puts back when it fails.
#include <array>
#include <cstdint>
#include <string>

namespace core {

struct TabellaPrenotazione {
    const char* Tabella;    // table name
    const char* File;       // its database file
    bool UnaRiga;           // one row per booking: only the first row found is copied
    bool Stagione;          // the file takes PrefissoStagione, as the save writes it
};

// The eleven per-booking tables the copy covers, in the order every routine
// handles them.
inline constexpr std::array<TabellaPrenotazione, 11> TabellePrenotazione{{
    {"Scheda_Prenotazione", "Scheda_Prenotazione.mdb", true, true},
    {"Camere_Prenotazione", "Camere_Prenotazione.mdb", false, true},
    {"ARGB_Prenotazione", "ARGB_Prenotazione.mdb", false, false},
    {"Cambio_Prenotazione", "Cambio_Prenotazione.mdb", false, false},
    {"Caparre_Prenotazione", "Caparre_Prenotazione.mdb", false, true},
    {"Files_Prenotazione", "Files_Prenotazione.mdb", false, false},
    {"ListaClienti_Prenotazione", "ListaClienti_Prenotazione.mdb", false, false},
    {"Note_Prenotazione", "Note_Prenotazione.mdb", true, true},
    {"RifAllot_Prenotazione", "RifAllot_Prenotazione.mdb", false, true},
    {"Sottoconto_Prenotazione", "Sottoconto_Prenotazione.mdb", false, false},
    {"Voucher_Prenotazione", "Voucher_Prenotazione.mdb", false, false},
}};

// The database file of a table for the season open now: the files the save
// writes under the archived season's prefix take it here too.
std::string FileTabellaPrenotazione(const TabellaPrenotazione& t);

}  // namespace core
