#pragma once
// The eleven per-booking tables of a booking, and the files that hold them:
// the booking's own rows, which a change of the booking (core/modifica.h)
// copies before it writes and puts back when it fails.
#include <array>
#include <cstdint>
#include <string>

#include "core/righe_prenotazione.h"

namespace core {

struct TabellaPrenotazione {
    const char* Tabella;    // table name
    const char* File;       // its database file
    bool UnaRiga;           // one row per booking: only the first row found is copied
    bool Stagione;          // the file takes PrefissoStagione: as the declaration of the booking's rows says
};

// The eleven per-booking tables the copy covers, in the order every routine
// handles them.
inline constexpr std::array<TabellaPrenotazione, 11> TabellePrenotazione{{
    {"Scheda_Prenotazione", "Scheda_Prenotazione.mdb", true, TabellaDellaStagione("Scheda_Prenotazione")},
    {"Camere_Prenotazione", "Camere_Prenotazione.mdb", false, TabellaDellaStagione("Camere_Prenotazione")},
    {"ARGB_Prenotazione", "ARGB_Prenotazione.mdb", false, TabellaDellaStagione("ARGB_Prenotazione")},
    {"Cambio_Prenotazione", "Cambio_Prenotazione.mdb", false, TabellaDellaStagione("Cambio_Prenotazione")},
    {"Caparre_Prenotazione", "Caparre_Prenotazione.mdb", false, TabellaDellaStagione("Caparre_Prenotazione")},
    {"Files_Prenotazione", "Files_Prenotazione.mdb", false, TabellaDellaStagione("Files_Prenotazione")},
    {"ListaClienti_Prenotazione", "ListaClienti_Prenotazione.mdb", false,
     TabellaDellaStagione("ListaClienti_Prenotazione")},
    {"Note_Prenotazione", "Note_Prenotazione.mdb", true, TabellaDellaStagione("Note_Prenotazione")},
    {"RifAllot_Prenotazione", "RifAllot_Prenotazione.mdb", false, TabellaDellaStagione("RifAllot_Prenotazione")},
    {"Sottoconto_Prenotazione", "Sottoconto_Prenotazione.mdb", false, TabellaDellaStagione("Sottoconto_Prenotazione")},
    {"Voucher_Prenotazione", "Voucher_Prenotazione.mdb", false, TabellaDellaStagione("Voucher_Prenotazione")},
}};

// The database file of a table for the season open now: the files the save
// writes under the archived season's prefix take it here too.
std::string FileTabellaPrenotazione(const TabellaPrenotazione& t);

}  // namespace core
