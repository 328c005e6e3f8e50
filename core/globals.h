#pragma once
// The shared values of one run of the program, reachable from every window.
// This struct is the only mutable global state; tests start from ResetGlobals().
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/camera_preventivo.h"
#include "core/snapshot_canale.h"

#include "core/colonna_lista.h"
#include "platform/db/db.h"
#include "platform/process/process.h"

namespace files {
class DataFolderLock;
}

namespace core {

// Hotel number of the one scratch copy of a booking being saved; lists over
// all hotels take numbers above 0 and below it.
inline constexpr int16_t NumeroHotelBackup = 9999;

struct Globals {
    int16_t NumeroHotel = 1;           // current hotel
    int32_t NumeroPrenotazione = 0;    // booking on the screen
    std::string PrefissoStagione;      // archived season before per-booking file names
    std::string CodiceAssistenza;      // installation option letters (case-sensitive)
    std::string OperatoreCorrente;     // name of the operator identified last
    int Risposta = 0;                  // answer of the last question (6 Yes, 7 No)
    std::string TestoAppoggio;         // shared text: criteria in, messages out
    int16_t TipoCodice = 0;            // code type the code archive ArchCodici shows

    // Month lengths, January at index 1 (index 0 unused). The date routines
    // rewrite the February entry for the year they work on, and other
    // windows read it right after them.
    std::array<int16_t, 13> GiorniMese{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Weekday names indexed by GiornoSettimana (Monday 0).
    std::array<std::string, 7> NomiGiorni{"Lunedì", "Martedì", "Mercoledì", "Giovedì",
                                          "Venerdì", "Sabato", "Domenica"};

    LayoutColonne ColonneLista1, ColonneLista2, ColonneLista3,
                  ColonneLista4, ColonneLista5, ColonneLista6;

    // Added by the occupancy engine (free-room check); the booking load and
    // the allotment link set CodiceAllotment, the booking screen reads
    // PrenotazioneTrovata after a room was found taken.
    int32_t CodiceAllotment = 0;       // allotment block the booking on the screen draws from, 0 none
    int32_t PrenotazioneTrovata = 0;   // block found in conflict by CtrlCameraOccupata, 0 otherwise

    // ---- start-up: set when the booking screen loads --------------------------------
    int32_t NumeroPreventivo = 0;              // quote handed over, 0 none
    std::string NomePreventivo;                // its name, as handed over
    int32_t NumeroPrenotazionePreventivo = 0;  // booking handed over; the working number when none
    // The start file this copy was started to read (the argument the copy
    // that wrote the file started it with, core/passaggi.h); "" for a start
    // of its own.
    std::string ContrassegnoAvvio;
    int16_t NumeroHotelIniziale = 1;           // hotel put back when the program ends
    int16_t PosizioneCerca = 0;                // item the booking search preselects
    int16_t PosizioneCaparre = 0;              // item the deposits dialog preselects
    std::string DataOggi;                      // the start day, YYYYMMDD, for the whole run
    std::string OperatorePredefinito;          // the workstation's default operator
    std::string CodiceOperatoreCorrente;       // personal code of the operator identified last by the prompt
    std::string OffertaStandard, OffertaStandardCamera;  // today's standard special offer
    std::string OffertaPrenotazione, OffertaCamera;      // offer of the booking and of its new room lines
    // The offers of the quote the new booking on the screen was filled from:
    // the quote was priced with them, so they price the booking's rooms in
    // place of the offer a price list is linked to. Empty for none.
    std::vector<std::string> OffertePreventivo;
    // The quote's room lines the hand-over file passed, for that fill.
    std::vector<CameraPreventivo> CamerePreventivo;
    int32_t CodiceTitolareAllotment = 0;       // allotment holder of the booking on the screen, 0 none
    // ---- the booking save: read from the screen's booking, left for the next steps ----
    // The registration of the booking whose first save is writing it
    // (DataRegistrazione + OraRegistrazione): its header is stored last, and
    // its rows in the files every season shares are told by it meanwhile
    // (core/righe_stagione.h). A load of a stored booking sets its header's
    // registration here while it reads the booking's rows. Empty outside.
    struct {
        int16_t hotel = 0;
        int32_t numero = 0;
        std::string marca;
    } RegistrazioneInCorso;
    int32_t CodiceDittaPreno = 0;              // company billed, 0 none
    std::string OffertaArrangiamento;          // special offer chosen on the arrangement sheet
    int16_t Food = 0, Beverage = 0;            // accounts of food and beverage charges (the save makes 0 into 1)
    std::string TipoPrenotazioneCorrente;      // status letter stored by the last save
    int16_t ContoExtra = 1;                    // account that takes the extras
    std::string NomeClienteCaricato;           // customer of the booking loaded
    // The stored booking the screen loaded last and its change stamp then
    // ("" for one stored before stamps existed): a save of it checks that
    // nobody changed it since (core/versione.h). Numero 0: none.
    struct Caricamento {
        int16_t NumeroHotel = 0;
        int32_t NumeroPrenotazione = 0;
        std::string Versione;
    } UltimoCaricamento;
    // The rooms of the booking the screen loaded last, as that load found
    // them, for the channel's room-change file of its next save
    // (core/canali.h). This copy's own, as its card is: no load on another
    // workstation or copy replaces it.
    SnapshotCanale SnapshotCamere;
    std::string NoteUrgentiCliente;            // urgent notes gathered for the booking's note
    // Further data of the booking ("Altre Informazioni"); amounts as typed.
    struct DatiAggiuntivi {
        std::string Telefono2, CartaCredito, Referente, EMail;
        std::string TipoDoc1, TipoDoc2, TipoDoc3;
        int32_t NumeDoc1 = 0, NumeDoc2 = 0, NumeDoc3 = 0;
        std::string DataDoc1, DataDoc2, DataDoc3;  // DD/MM/YYYY
        std::string ImpoDoc1 = "0", ImpoDoc2 = "0", ImpoDoc3 = "0";
    } AltriDatiPreno;
    // The slot this copy of the program holds on its workstation, and the
    // lock that holds it for the run (core/copia_programma.h): its working
    // number and code are its own.
    int CopiaPostazione = 0;
    std::shared_ptr<files::DataFolderLock> BloccoPostazione;
    // ---- booking screen buttons: hand-overs to archives, searches and listings ----
    int32_t CodiceDaAprire = 0;                // customer code the customer archive opens on
    std::string Param1, Param2, Param3, Param4, Param5, Param6, Param7, Param8;  // listing parameters
    int16_t NumeroElencoStampe = 0;            // print-utility list to show
    // The booking search record, filled by the search dialog, read by the booking list.
    struct Ricerca {
        int32_t CercaNumero = 0;               // 0 any
        std::string CercaData = " ", CercaCliente = " ", CercaDitta = " ";  // " " any
        std::string CercaTipo;                 // status letter
        std::string CercaHotel;                // "Tutti", or the hotel item (number in 3 characters first)
        std::string CercaVoucher = " ";        // text the voucher must contain, " " any
    } CriteriRicerca;
    int16_t GiorniTariffa = 0;                 // package days the arrangement sheet last left
    // ---- booking screen fields: what the arrangement sheet and the meal plan read ----
    int16_t PersoneDaSistemare = 0;            // persons of the booking not yet in a booked room
    std::string CalendarioPreno, ListinoPreno, ArrangiamentoPreno;  // of the room line, trimmed
    std::string DataDalArrangiamento, DataAlArrangiamento;           // DD/MM/YYYY, as typed
    std::string CameraPreno, TipoCameraPreno;                        // as typed
    std::string RighePreno;                    // the line by type's mark (charges::ChiaveCamera)
    int32_t NumeroPianoPasti = 0;              // booking whose meal plan opens
    std::string TipoPianoPasti;                // "P" a booking's meal plan
    // Kept open for the whole run: the planning board and the per-type
    // counters (re-opened with other criteria by the occupancy posting, the
    // hotel move and the availability chart), and the operations log.
    std::optional<db::Database> DbDisponibilita, DbDisponibilita2, DbStorico;
    std::optional<db::Recordset> RsMonitor, RsDisponibilitaTipi, RsDisponibilitaTipi2, RsStorico;
    // ---- settings archives: inputs of the listing dialog, the colour dialog and the price lists ----
    std::string NomeStampa;                    // listing the listing dialog prints
    std::string TipoUtenteColori = " ";        // colour owner: " " base, "D" company, "A" agency, "X"+customer type
    int32_t CodiceUtenteColori = 0;            // its code: company or agency code, 6 for a customer type
    std::string SiglaListinoIniziale;          // price list the price list archive opens on
    process::Task TaskEuroC;                   // the calculator F9 started, for the whole run
    // ---- charge lines: the room line whose arrangement sheet is open (set at each activation) ----
    std::string CameraArrangiamento, TipoCameraArrangiamento, RigheArrangiamento;
    // ---- guest list ----
    std::string FileExcelGruppo;               // group workbook handed to and from the workbook picker
    // ---- deposits: the company whose own deposit schedule opens ----
    int32_t CodiceDittaCaparre = 0;            // company code, above 0
    std::string DittaCaparre;                  // company name, normalised as text
};

Globals& G();
void ResetGlobals();

}  // namespace core
