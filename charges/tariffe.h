#pragma once
// Pricing a booked room from its charge lines (or, while it has none, from an
// arrangement code), rebuilding its lines from an arrangement, and the small
// sums the arrangement sheets and the booking save need. Hotel, booking
// company and option letters come from core::G().
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/db.h"
#include "platform/text/currency.h"

namespace charges {

// The amount a room is charged on DataRif (DD/MM/YYYY). The room's lines
// covering the date are priced; a date no line of the key covers is priced
// from the components of
// CodiceArrangiamento with the calendar, price list, offer, stay and step of
// the call; so is every date when ChiaveCamera is blank (a room line with no
// lines of its own). On that path a GiorniTariffa of 0 becomes 1 and PrezzoVoce ends
// as the list price of the last component. A board item takes the offer
// picked for it (the line's, or CodiceOfferta for the components); one at
// the standard rate (blank, "<STAND", an offer flagged standard) takes the
// offer linked to the night's price list instead, where there is one, which
// the call then leaves in G().OffertaArrangiamento.
text::Currency CalcolaImportoGiorno(const std::string& CodiceCalendario, const std::string& CodiceTariffario,
                                    const std::string& CodiceArrangiamento, const std::string& CodiceOfferta,
                                    int32_t NumeroPrenotazione, const std::string& DataRif,
                                    const std::string& DataArrivo, const std::string& DataPartenza,
                                    int16_t& GiorniTariffa, const std::string& ChiaveCamera,
                                    text::Currency& PrezzoVoce);

// An offer at the standard rate: none, the standard entry ("<STAND"), or an
// offer hotel `hotel` flags as its standard one. A board item under any of
// them is priced alike (by the offer linked to the night's price list).
bool OffertaNormale(int16_t hotel, const std::string& offerta);
// Whether two offers price a line alike: the same offer, or both at the
// standard rate.
bool StessaOfferta(int16_t hotel, const std::string& una, const std::string& altra);

// The stay from DataArrivo up to the day before DataPartenza (DD/MM/YYYY),
// priced on days 0, n, 2n... with n = GiorniTariffa as each day's call leaves
// it (below 1 steps one day). ChiaveCamera: the room key (charges::ChiaveCamera).
// A date that is not a valid DD/MM/YYYY gives 0 with nothing read.
text::Currency CalcolaTotaleSoggiorno(const std::string& CodiceCalendario, const std::string& CodiceTariffario,
                                      const std::string& CodiceArrangiamento, const std::string& CodiceOfferta,
                                      int32_t NumeroPrenotazione, const std::string& DataArrivo,
                                      const std::string& DataPartenza, int16_t& GiorniTariffa,
                                      const std::string& ChiaveCamera, text::Currency& PrezzoVoce);

// One stored charge line counted as CalcolaTotaleSoggiorno counts it: each
// night from dataInizio up to the day before dataFine (YYYYMMDD) on which the
// line falls due by its day interval and which the room's stay total prices
// (NottePrezzata), at the price list's price of that night (else the unit
// price), less the offer of a board item's night, times the quantity; an
// item of kind "D" lowers the total. Bad dates give 0. A board night takes
// the line's own offer, counted over the room's stay; a line at the
// standard rate takes the offer linked to the night's price list where there
// is one, as a room without lines does.
struct RigaDaPrezzare {
    std::string calendario, tariffario;
    long voce = 0;
    std::string tipoVoce;  // VociFattura.TipoVoce
    text::Currency unitario{};
    double quantita = 1;
    long pacchetto = 1;
    std::string dataInizio, dataFine;
    std::string offerta;  // the line's OffertaS
    // The room's arrival (YYYYMMDD) and package days, as its stay total
    // steps, and its departure: a board night's offer counts the room's
    // stay (blank: the line's period).
    std::string arrivo;
    long passo = 1;
    std::string partenza{};
};
text::Currency TotaleRiga(const RigaDaPrezzare& riga);
// The price a line under `calendario` and `tariffario` is counted with on
// night `notte` (YYYYMMDD) for item `voce`, when that night's price list
// prices it; nullopt when the line's own unit price counts.
std::optional<text::Currency> PrezzoDiListino(const std::string& calendario, const std::string& tariffario, long voce,
                                              const std::string& notte);
// The same line night by night: one amount for each night of its period, 0
// for a night it is not charged.
std::vector<text::Currency> ImportiNotti(const RigaDaPrezzare& riga);
// The stored (or being written) charge line `rs` stands on, as TotaleRiga
// counts it, with its item's kind and the room's arrival and package days.
RigaDaPrezzare RigaArchiviata(db::Recordset& rs, const std::string& tipoVoce, const std::string& arrivo,
                              const std::string& partenza, long passo);

// The step the stay total of a room takes for its package days: below 1 it
// prices every night.
long PassoSoggiorno(long giorniTariffa);
// Whether the stay total of a room arriving on `arrivo` with package days
// `passo` prices the night `notte` (both YYYYMMDD): the nights 0, n, 2n...
// from the arrival. Every night when the step is 1 or the arrival unknown.
bool NottePrezzata(std::string_view arrivo, long passo, std::string_view notte);

// Percentuale percent of the room's board total (lines of department "ARR"
// on account 1), rounded to two decimals.
text::Currency SommaImportiArrangiamento(int32_t NumeroPrenotazione, text::Currency Percentuale,
                                         std::string_view NumeroCamera, std::string_view TipoCamera,
                                         std::string_view Righe = {});

// The supplements and reductions registered for a booked room (item codes
// of `SupplCamere`): those of the booking's billed company
// (G().CodiceDittaPreno written as digits, "0" without one), then those of
// the room `numero` (trimmed; a line by type has none), an item registered
// for both once. Every build writes them as lines besides the board, and a
// night of a room that no line covers is charged them besides its board's
// items: one rule, whichever road prices the room.
std::vector<long> SupplementiRegistrati(std::string_view numero);

// Which of a room's charge lines are its board's: those a build wrote, and
// those of a build's items typed over on the sheet (the plain sheet marks
// them typed), which are the build's all the same. A line of another item
// typed on the sheet (a garage) and a percentage line are not: they are
// what the room is charged besides its board. The items a build of room
// `numero` writes under a board code are the code's own, the room's
// supplements and the billed company's (SupplementiRegistrati).
class VociDellaCostruzione {
public:
    explicit VociDellaCostruzione(std::string_view numero);
    // Whether `voce` is among the items a build writes under `codice`.
    bool Contiene(const std::string& codice, long voce);
    // Whether the line `rs` stands on (a row of `Arrangiamento`) is the board's.
    bool DellaPensione(db::Recordset& rs);

private:
    std::vector<long> supplementi_;
    std::vector<std::pair<std::string, std::vector<long>>> pensioni_;
};

// The price list that prices night `notte` (YYYYMMDD) under `calendario`
// and `listino`: the calendar's list of the night, else `listino`; trimmed
// and upper-cased as codes are stored.
std::string ListinoDellaNotte(const std::string& calendario, const std::string& listino, const std::string& notte);

// The default arrangement code of the room's type, or " ".
std::string CercaArrangiamentoCamera(std::string_view NumeroCamera);

// What the arrangement sheet holds when Enter is pressed in its arrangement box.
struct DatiArrangiamento {
    std::string calendario;     // Text1(0)
    std::string tariffario;     // Text1(1)
    std::string arrangiamento;  // Text1(2), as typed
    std::string pacchetto;      // Text1(8): charge every n days ("" = 0)
    std::string dal, al;        // Text1(12), Text1(13): DD/MM/YYYY
    std::string offerta;        // Combo1's text: its first six characters are the code
    std::string camera;         // CameraArrangiamento
    std::string tipoCamera;     // TipoCameraArrangiamento
    std::string arrivo;         // the room's arrival, YYYYMMDD
    long passo = 1;             // the room's package days as its stay total steps
    std::string partenza{};     // the room's departure, YYYYMMDD
    std::string righe{};        // the line by type's mark (ChiaveCamera)
};

enum class EsitoArrangiamento {
    Cancellate,         // the code was empty: every line of the room was deleted
    CodiceSconosciuto,  // no such arrangement: nothing written
    Ricostruite,        // lines added or refreshed: the sheet moves on to Text1(3)
};

// Turns the sheet's arrangement code into the room's charge lines (company
// supplements and room supplements on every build, then the arrangement's
// items, or the booking's personal composition under option "M"), adding the lines the
// room lacks and refreshing those it has; an empty code deletes all the
// room's lines. The sheet puts FormattaCampo(code, 0) back into Text1(2) and
// reloads its list afterwards.
EsitoArrangiamento RicostruisciArrangiamento(const DatiArrangiamento& dati);

}  // namespace charges
