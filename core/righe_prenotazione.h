#pragma once
// Every table that holds rows of one booking, found by its hotel and
// number: what a booking carries when it moves to another hotel, and what
// it loses when it is deleted for good. A row left behind in any of them
// would belong to no booking (or, under a workstation's working number, to
// the next new card).
#include <iterator>

namespace core {

struct TabellaRighePrenotazione {
    const char* tabella;
    const char* file;
    const char* campoNumero;  // the field holding the booking's number (the charge lines: `CodiceCliente`)
    bool stagione;            // the file takes PrefissoStagione, as its writers open it
    bool laterale;            // written only by the window that fills it: a file never written holds no row
};

// The header first, then the rooms; each in the order the hotel move carries them.
inline constexpr TabellaRighePrenotazione TabelleRighePrenotazione[] = {
    {"Scheda_Prenotazione", "Scheda_Prenotazione.mdb", "NumeroPrenotazione", true, false},
    {"Camere_Prenotazione", "Camere_Prenotazione.mdb", "NumeroPrenotazione", true, false},
    {"Caparre_Prenotazione", "Caparre_Prenotazione.mdb", "NumeroPrenotazione", true, false},
    {"ListaClienti_Prenotazione", "ListaClienti_Prenotazione.mdb", "NumeroPrenotazione", true, false},
    {"Files_Prenotazione", "Files_Prenotazione.mdb", "NumeroPrenotazione", true, false},
    {"Note_Prenotazione", "Note_Prenotazione.mdb", "NumeroPrenotazione", true, false},
    {"Arrangiamento", "Arrangiamento.mdb", "CodiceCliente", true, false},
    {"ARGB_Prenotazione", "ARGB_Prenotazione.mdb", "NumeroPrenotazione", false, true},
    {"Cambio_Prenotazione", "Cambio_Prenotazione.mdb", "NumeroPrenotazione", false, true},
    {"Sottoconto_Prenotazione", "Sottoconto_Prenotazione.mdb", "NumeroPrenotazione", false, true},
    {"Voucher_Prenotazione", "Voucher_Prenotazione.mdb", "NumeroPrenotazione", false, true},
    {"Note_Prenotazione_dett", "Note_Prenotazione_dett.mdb", "NumeroPrenotazione", false, true},
    {"TipiClienti", "TipiAssegnati.mdb", "NumeroPrenotazione", true, true},
    {"PPasti", "PPasti.mdb", "NumeroPrenotazione", false, true},
    {"ArrangiamentoPersonale", "ArrangiamentoPersonale.mdb", "NumeroPrenotazione", false, true},
    {"Modalita_Prenotazione", "Note_Prenotazione.mdb", "NumeroPrenotazione", true, true},
    {"RifAllot_Prenotazione", "RifAllot_Prenotazione.mdb", "NumeroPrenotazione", true, true},
};

}  // namespace core
