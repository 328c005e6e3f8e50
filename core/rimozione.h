#pragma once
// Removal of the rows a booking number left without a header: the side rows
// of a new booking never saved (under the working number, -PCLocal) or of a
// booking whose header has gone.
#include <array>
#include <cstdint>

namespace core {

struct TabellaResiduo {
    const char* Tabella;
    const char* File;  // after PrefissoStagione
};

// The tables cleared, in order. Deposits and market segments keep the rows
// with a CodiceCliente other than 0; the header, room changes, sub-accounts, voucher, dated notes,
// meal plan and charge lines are never touched.
inline constexpr std::array<TabellaResiduo, 8> TabelleResiduo{{
    {"Note_Prenotazione", "note_prenotazione.mdb"},
    {"Camere_Prenotazione", "camere_prenotazione.mdb"},
    {"Caparre_Prenotazione", "caparre_prenotazione.mdb"},
    {"ListaClienti_Prenotazione", "listaclienti_prenotazione.mdb"},
    {"Files_Prenotazione", "files_prenotazione.mdb"},
    {"RifAllot_Prenotazione", "rifallot_prenotazione.mdb"},
    {"ARGB_Prenotazione", "argb_prenotazione.mdb"},
    {"TipiClienti", "TipiAssegnati.mdb"},
}};

// Deletes the rows of booking n of the current hotel from the eight tables,
// in the files of the season open now (PrefissoStagione + name). All eight
// files are opened before anything is deleted, so a missing season file
// deletes nothing; each table is cleared in one transaction.
//
// Called by the booking screen directly ("&Esci", "&Altro..." after its save
// has ended), so it takes the data folder's booking lock itself (waiting up to
// 30 s; Error 3260 when another workstation keeps it). Never call it while
// this process holds that lock: two holders in one process block each other.
// A second copy of the program on this workstation (which shares the working
// number) leaves a working number's rows alone: they belong to the first copy.
// Failures are db::Error and pass to the caller.
void CancellaResiduoPreno(int32_t n);

}  // namespace core
