#pragma once
// The scratch copy of a stored booking, kept while the booking is saved so
// that a save failing half-way can be undone. The copy lies in the booking's
// own tables, under hotel NumeroHotelBackup and the booking's own number;
// there is one copy per data folder.
//
// Locking: the caller holds the data folder's booking lock
// (files::DataFolderLock with its default file) for the whole save; these
// routines never take it, so they cannot deadlock under it. Without the lock
// another workstation's save can drop or replace the copy.
//
// Each table lies in its own database file; the work on one file is one
// transaction, so a failure leaves every table either done or untouched.
// Failures are db::Error and pass to the caller; nothing is shown.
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
    {"Caparre_Prenotazione", "Caparre_Prenotazione.mdb", false, false},
    {"Files_Prenotazione", "Files_Prenotazione.mdb", false, false},
    {"ListaClienti_Prenotazione", "ListaClienti_Prenotazione.mdb", false, false},
    {"Note_Prenotazione", "Note_Prenotazione.mdb", true, true},
    {"RifAllot_Prenotazione", "RifAllot_Prenotazione.mdb", false, true},
    {"Sottoconto_Prenotazione", "Sottoconto_Prenotazione.mdb", false, false},
    {"Voucher_Prenotazione", "Voucher_Prenotazione.mdb", false, false},
}};

// The database file of a table for the season open now: the files the save
// writes under the archived season's prefix take it here too, so a restore
// undoes what the save changed.
std::string FileTabellaPrenotazione(const TabellaPrenotazione& t);

// Removes every copy row (any booking number: leftovers of an interrupted
// save included), then copies the rows of booking n of the current hotel into
// copy rows, every field carried over by name. Call it before the save changes
// anything. The copy counts as complete only once this returns.
void BackupPrenotazione(int32_t n);

// Puts the copy back: per table, the rows of booking n of the current hotel
// are replaced by the copy rows of n (under the current hotel), and those
// copy rows go. Copy rows of other numbers stay. When this run took no
// complete copy of n (the copy failed, or was dropped or restored already)
// the booking's rows are left alone, since the save had changed nothing yet,
// and the copy rows are dropped instead: a partial copy never replaces rows.
void RestorePrenotazione(int32_t n);

// Removes every copy row of the eleven tables, whatever its number; n is not
// used.
void CancBackupPrenotazione(int32_t n);

}  // namespace core
