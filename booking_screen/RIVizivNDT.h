#pragma once
// The booking screen: the program's main window, where one booking is typed
// and changed. The controls live in indexed arrays, one handler per event and
// array switching on the index; the designer part (RIVizivNDT_layout.cpp)
// creates every control in its place.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "booking_screen/conto_prenotazione.h"
#include "customers/registra_abituali.h"
#include "guests/piano_pasti_soggiorno.h"
#include "guests/persone_eta_righe.h"
#include "occupancy/cambi.h"
#include "platform/db/value.h"
#include "platform/forms/forms.h"

namespace core {
class ModificaPrenotazione;
}

namespace booking_screen {

struct RigaCameraPreno;

// The window's caption, before the name of the card's hotel.
inline constexpr const char* TitoloScheda = "Inserimento / Modifica Prenotazione";
// What the caption of a screen opened over another one adds, and how far it is set off (twips).
inline constexpr const char* TitoloSecondaScheda = " - Seconda scheda";
inline constexpr int kScostamentoSecondaScheda = 600;

class RIVizivNDT : public forms::Form {
public:
    RIVizivNDT();

    // ---- Controls -------------------------------------------------------------
    forms::ControlArray& SSFrame1 = Array("SSFrame1", forms::Kind::Frame);  // 0 card, 1 selected, 2 booked rooms
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);      // 0..43, no 33
    forms::ControlArray& List1 = Array("List1", forms::Kind::ListBox);      // 0..4
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);      // 0..48
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);  // 0..20
    forms::ControlArray& Sp1 = Array("Sp1", forms::Kind::SpinButton);       // 0, 1
    forms::ControlArray& c = Array("c", forms::Kind::Label);                // 0, 23
    forms::ControlArray& Combo7 = Array("Combo7", forms::Kind::ComboBox);   // 0
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& Combo2 = Single("Combo2", forms::Kind::ComboBox);
    forms::ControlArray& Combo3 = Single("Combo3", forms::Kind::ComboBox);
    forms::ControlArray& Combo4 = Single("Combo4", forms::Kind::ComboBox);
    forms::ControlArray& Combo5 = Single("Combo5", forms::Kind::ComboBox);
    forms::ControlArray& Combo6 = Single("Combo6", forms::Kind::ComboBox);
    forms::ControlArray& Label2 = Single("Label2", forms::Kind::Label);
    forms::ControlArray& Line1 = Single("Line1", forms::Kind::Line);

    // ---- Values the screen keeps between events -------------------------------
    // What List1(0) shows: the index of the field whose code list it holds
    // (5, 6, 18, 21, 27, 34), 30 the booking list, 0 nothing.
    std::int16_t ModoListaCodici = 0;
    std::int32_t CodiceClientePreno = 0;   // ClientiAbituali.Codice, 0 none
    std::int32_t CodiceAgenziaPreno = 0;   // first booking agency, 0 none
    std::int32_t CodiceAgenzia2Preno = 0;  // second booking agency, 0 none
    std::string TipoPrenotazioneCorrente;  // status letter of the booking loaded
    std::int16_t PrenotazioneCaricata = 0; // 1 once a stored booking was loaded
    std::string EsitoRicerca;              // outcome of the booking search
    std::int32_t UltimaPrenotazioneRegistrata = 0;
    // Kind of the holder of the allotment the booking draws from: "D"
    // company, "A" agency; stored in the header's `Operatore`.
    std::string TipoTitolareAllotment;
    // The picked room line waiting for reconfirmation.
    std::string CameraScelta, TipoCameraScelta, ArrivoCameraScelta, PartenzaCameraScelta,
        ArrivoPrecedente, PartenzaPrecedente;
    // The mark of the line by type in the room fields (charges::ChiaveCamera)
    // and the type it was given for: the picked line's, or the one its sheet
    // was opened with before its confirmation.
    std::string RigheScelta, TipoRigheScelta;
    std::array<std::string, 50> ModelliLettera;  // template files of the lines of List1(4)

    // Set by the start-up: 1 until the first activation has run; the arrival
    // hour and the deposit-terms item a new booking starts with.
    std::int16_t PrimaAttivazione = 0;
    std::string OraArrivoStandard = "20";
    std::int16_t IndiceCaparraBase = 0;

    // ---- Start and end of the program ------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

    // ---- A stored booking onto the screen (RIVizivNDT_caricamento.cpp) ----------
    // Loads the booking in NumeroPrenotazione; the current hotel follows it.
    // Loads booking NumeroPrenotazione: of `hotel` only when one is named,
    // otherwise the current hotel's, or else another hotel's.
    void RecuperaPrenotazione(std::int16_t hotel = 0);
    // The dated notes of the booking on the screen into List1(3).
    void AggiornaLista();
    // The boxes of a room line as a new card has them; the nights those of
    // the period the card shows, the allotment types only with a holder.
    void SvuotaCampiCamera();
    // A new booking filled from the handed quote (first activation only).
    void DatiPreventivo();
    // The quote's room priced by the booking's own pricing with the quote's
    // calendar, price list, arrangement and `offerta` (the room price is its
    // arrival night); the booking price takes the quote's total
    // (RIVizivNDT_preventivo.cpp).
    void PrezzaDaPreventivo(const std::string& offerta);
    // The room lines the hand-over passed: the first in the room boxes, the
    // others into the list of booked rooms (RIVizivNDT_preventivo.cpp).
    void CamereDaPreventivo();
    // Before the first save of a booking made from a quote: the clerk sees
    // both totals when the rooms' stay total differs from the quote's.
    void ConfrontaTotalePreventivo();
    // The stay total of the booked rooms, priced as the save prices them.
    text::Currency TotaleSoggiornoCamere() const;

    // ---- Event handlers -------------------------------------------------------
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_KeyDown(int Index, int& KeyCode, int Shift);
    void Text1_GotFocus(int Index);
    void Text1_LostFocus(int Index);
    void Text1_DblClick(int Index);
    void Tasto_Click(int Index);
    void Tasto_KeyPress(int Index, int& KeyAscii);
    void Tasto_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void List1_Click(int Index);
    void List1_DblClick(int Index);
    void Combo1_Click();
    void Combo1_KeyPress(int& KeyAscii);
    void Combo2_KeyPress(int& KeyAscii);
    void Combo7_Click(int Index);
    void Sp1_SpinUp(int Index);
    void Sp1_SpinDown(int Index);

    // ---- The booking save (RIVizivNDT_registra.cpp) ------------------------------
    // "&Registra": checks, operator, then the booking stored under its real
    // number and the screen reset to a new booking; a failure leaves the
    // stored booking as it was (a new one is tried once more).
    void RegistraPreno();
    // The checks before anything is written; see the enum.
    enum class EsitoControllo { Valida, Rifiutata, RifiutataChiudi };
    EsitoControllo CtrlPreno();
    // A booking of status "D" without an allotment holder takes the one its
    // load would derive; false, told, when it has none.
    bool TitolareDaStato();

private:
    struct Registrazione;  // one run of the save
    void EseguiRegistrazione(Registrazione& r);
    void RegistraCamere(Registrazione& r);
    // The stored price of a stored booking whose save changes nothing that
    // prices it (calendar, price list, typed price, room lines as priced),
    // given its stored stay totals by the pricing of each row; nullopt when
    // the save prices it again. Sets the save's marks of what it keeps.
    std::optional<text::Currency> PrezzoInvariato(Registrazione& r,
                                                  const std::map<std::string, std::vector<text::Currency>>& totali,
                                                  bool prezzoDaCamere);
    // After a failed change: tells it; true when the save should run again.
    bool RecuperaRegistrazione(Registrazione& r, const db::Error& e, int tentativo);
    void IncludiCollegamenti(core::ModificaPrenotazione& modifica, const Registrazione& r);
    void ConcludiRegistrazione(Registrazione& r);  // once the change is done: files, boxes, reset
    void NuovaScheda();  // the fresh card, focus left where it is
    // `residuoTolto`: the working number's rows are gone already (a save
    // dropped them within its change).
    void AzzeraPrenotazione(bool residuoTolto = false);
    // The rows a card never saved left under the working number go as a new
    // card starts: none passes to it. A failure is said, under `titolo`.
    void LasciaSchedaNonRegistrata(const char* titolo);
    void ChiudiRegistrazione(Registrazione& r);

    void CreaControlli();   // the designer part
    void CollegaEventi();
    // Runs a handler of the screen's controls. A connection to the data
    // server found lost (the server restarted or the network went while
    // the screen was idle) ends the event in a box of its own, told once
    // by the outermost event; the screen stays as it was.
    void Evento(const std::function<void()>& gestore);
    int eventiInCorso_ = 0;
    void PassaIndirizzoAlleCarte();  // card and contact in place of the address
    void ColoraCampi();
    bool avviato_ = false;  // the load ran to its end
    bool secondaScheda_ = false;  // a second copy on this workstation, over the first screen
    bool avviataDaPreventivo_ = false;  // started by the quote window's hand-over, for its booking
    void LeggiPrenotazione(std::int16_t hotel);
    void CaricaCamere(std::int16_t hotel, const std::string& tipoPrenotazione);

public:
    // ---- Command buttons, cancellation, direct check-in (RIVizivNDT_tasti_comando.cpp,
    //      RIVizivNDT_cancella.cpp, RIVizivNDT_checkin.cpp) ---------------------------
    void ComandoRegistra();          // "&Registra": reconfirm, regular customer, payment, save, flags
    void ComandoStampe();            // "&Stampe"
    void ComandoTrova();             // "&Trova"
    void ComandoEsci();              // "&Esci"
    void ComandoAltro();             // "&Altro..."
    void ComandoStoricoSoggiorni();  // "Storico Soggiorni"
    void ComandoScheda();            // "Scheda"
    // Drops the side rows of the booking on the screen when its header is not stored.
    void EliminaResiduoSenzaTestata();
    // The refresh flags "T0".."T"+NTerm for the other workstations.
    void AvvisaTerminali();
    void CancellaPrenotazione();     // "&Cancella"
    // 1 when a deposit instalment of booking n (current hotel) was received.
    std::int16_t ControlloCaparre(std::int32_t Prenotazione);
    // The advance-payment document of booking n, "" when none.
    std::string ControlloAcconti(std::int32_t Prenotazione);
    void AzzeraDopoCancellazione();  // the new empty booking after a cancellation
    // The hotel of the card: a workstation works in the hotel it started in;
    // another hotel's booking makes that hotel the card's only while it is
    // loaded. The caption names the card's hotel.
    void HotelDellaScheda(std::int16_t hotel);
    void NuovaSchedaNellHotelIniziale();
    void CheckInDiretto();           // "Check-in"

public:
    // ---- Code lists, notes panel, consistency lists (RIVizivNDT_liste_codici.cpp,
    //      RIVizivNDT_note.cpp, RIVizivNDT_coerenza.cpp) ----------------------------
    // Focus on Text1(Index): the code list of the field, the defaults of the
    // room line, the field's text selected.
    void ListaCodiciSuFuoco(int Index);
    // A click on List1(0): the pick goes back by ModoListaCodici.
    void SceltaListaCodici();
    // The bookings matching CriteriRicerca into List1(0) (mode 30).
    void CreaListaPrenotazioni();
    void RegistraNota();   // notes panel "Registra" (Tasto(16))
    void CancellaNota();   // notes panel "Cancella" (Tasto(17))
    void SceltaNota();     // a click on List1(3)
    // A character typed on "C&ambia Htl": "0" and "A" show the consistency lists.
    void ListeCoerenza(int KeyAscii);
    // The mouse over Tasto(Index): "C&ambia Htl" takes the focus.
    void FuocoCambiaHotel(int Index);

public:
    // ---- Field entry, function keys, combos and spin buttons (RIVizivNDT_campi.cpp,
    //      RIVizivNDT_tasti.cpp) --------------------------------------------------
    // "+" in the customer type or the room persons: the detail dialog.
    void TastoPiuCampo(int Index, int KeyAscii);
    // The common Enter step: the field's text normalised by its mode.
    void NormalizzaCampo(int Index);
    // A box for a count, an hour or an amount holds what it can take, read as
    // typed: otherwise the message naming it, its text selected, and false.
    // Every road that cleans or stores such a box asks this first.
    bool CasellaNumericaAccettata(int Index);
    // The quote's number in "Prev." as that check reads it; nullopt for a
    // text it refuses, which links no quote (a blank box is 0, none).
    std::optional<std::int32_t> PreventivoDigitato() const;
    // The Enter steps of the simple fields (those without an entry Part of their own).
    void InvioCampo(int Index);
    // The same voucher for the same company and first agency on another booking.
    void CtrlVoucher();
    void UscitaCampo(int Index);   // on leaving a field
    // Double click or F1 in a field: calendars, meal plan, arrangement sheet, free rooms.
    void ApriDaCampo(int Index);
    void ListaCalendari();
    void ApriPianoPasti();
    // The meal plan the clerk stored from this card stands on the stay the
    // card showed then (none when it had no room line): the save moves it
    // from there. Unset, the plan stands on the booking's stored stay.
    struct PianoDallaScheda {
        std::optional<guests::SoggiornoPiano> soggiorno;
        // Days dropped as the plan window followed the card's stay, named
        // at the save.
        std::vector<guests::EsitoPiano::GiornoTolto> tolti;
    };
    std::optional<PianoDallaScheda> PianoPastiScritto;
    // The plan window writes a stored booking's plan at once: opened on a
    // card whose stay is not the stored one, the plan as it stood is kept
    // (once per card), and a card left unsaved puts it back
    // (RimettiPianoPastiScheda); a save forgets it.
    struct PianoPastiCaricato {
        int16_t hotel = 0;
        int32_t numero = 0;
        std::vector<guests::GiornoPiano> righe;
    };
    std::optional<PianoPastiCaricato> PianoPastiPrima;
    void RimettiPianoPastiScheda();
    // The plan kept aside for booking `n` of `hotel`, or none.
    const std::vector<guests::GiornoPiano>* PianoPastiDaRimettere(int16_t hotel, int32_t n) const;
    // From the first arrival to the last departure of the card's room lines,
    // a picked line waiting for its reconfirmation as it was picked.
    std::optional<guests::SoggiornoPiano> SoggiornoScheda() const;
    void ApriSchedaArrangiamento();
    // A room's sheet writes a stored booking's charge lines, stay totals,
    // price and instalments at once, whatever the card holds unsaved (a
    // board changed on it, say): they are kept as stored before the card's
    // first sheet and as the sheets left them after each, and a card left
    // unsaved puts them back, or says what stays where it cannot
    // (RimettiFogliScheda); a save forgets them.
    struct FogliScritti {
        int16_t hotel = 0;
        int32_t numero = 0;
        ContoFogli prima, scritto;
    };
    std::optional<FogliScritti> FogliPrima;
    void RimettiFogliScheda();
    // What the sheets wrote on booking n of the hotel from this card, or none.
    const FogliScritti* FogliDaRimettere(int16_t hotel, int32_t n) const;
    // The room line in the room fields is one the stored booking has, on
    // the dates it was stored with.
    bool RigaCameraRegistrata();
    void ListaCamereDisponibili();
    void InvioStato();              // Enter in the status box Combo1
    void MostraPreparazione();      // the description of the Combo7(0) code into Text1(38)
    void ContaCampo(int Campo, int Passo);  // spin buttons

public:
    // ---- Customer, company, agency and address entry (RIVizivNDT_cliente.cpp,
    //      RIVizivNDT_ditta.cpp, RIVizivNDT_agenzia.cpp, RIVizivNDT_indirizzo.cpp) --
    // Enter in Text1(0): unwanted customers, historical archive, regular
    // customers, guests in house; the focus goes on to the company.
    void InvioCliente();
    // The historical customer archive "ClientiArchivio.mdb" (data folder).
    void RicercaArchivio();
    // Before the save: what the save is to do with the booking's guest in the
    // regular customers (a card updated, or a new one after a question), kept
    // in AbitualeDaRegistrare; the save writes it within its own change.
    void RegistraAbituali();
    std::optional<customers::RegistrazioneAbituale> AbitualeDaRegistrare;
    // Enter in Text1(1): the company register, its allotment, offer and data.
    void InvioDitta();
    // Enter in Text1(2) (first agency) or Text1(24) (second agency).
    void InvioAgenzia(int Index);
    // Enter in Text1(12) postcode, Text1(13) town, Text1(14) province.
    void InvioIndirizzo(int Index);
    // The first allotment block of a company ("D") or agency ("A") in the
    // current hotel: its sales on request, then the booking referred to it.
    void CercaAllotments(std::int32_t Codice, const std::string& Tipo);

public:
    // ---- Room line entry, room confirmation, room lists (RIVizivNDT_camere.cpp,
    //      RIVizivNDT_conferma.cpp, RIVizivNDT_liste_camere.cpp) ---------------------
    // Enter in a field of the room line, Text1(15) to Text1(20), once the
    // field was normalised: dates, quantity, room number, room type, persons.
    void InvioRigaCamera(int Index);
    // "Co&nferma camere" (Tasto(10)): the room line into List1(2).
    void ConfermaCamere();
    // A click on a line of the selected rooms List1(1) / the booked rooms List1(2).
    void SceltaCameraSelezionata();
    void SceltaCameraPrenotata();
    // The count of booked rooms shown in Label1(35) (0 when blank).
    int ContatoreCamere() const;
    void MostraContatoreCamere(int Numero);
    // 1 when a line of the list holds `Camera` over a period that overlaps
    // the given one (dates DD/MM/YYYY).
    int CtrlPreno(const std::string& Camera, const std::string& Arrivo, const std::string& Partenza,
                  const forms::Control& Lista) const;
    // Side rows of a room line moved onto the period now in Text1(15)/(16)
    // (SeguiPeriodo); the room passed is trimmed.
    void CambiaArrangiamento(std::string& Camera, const std::string& ArrivoVecchio,
                             const std::string& PartenzaVecchia, std::int32_t Prenotazione);
    // The charge lines of a room line moved from one period to another
    // (dates DD/MM/YYYY), on a booking not saved yet; a stored booking's
    // lines are left to its save, only its guest list follows the room.
    void SeguiPeriodo(std::string& Camera, const std::string& ArrivoVecchio, const std::string& PartenzaVecchia,
                     std::int32_t Prenotazione, const std::string& Arrivo, const std::string& Partenza);
    // Every side row of an abandoned room dropped, on a booking not saved
    // yet; a stored booking's are left to its save.
    void EliminaRiferimenti(std::string& Camera, std::int32_t Prenotazione);
    // Combo2 shows the allotment room type stored for the booking's type.
    void ScegliTipoAllotment(const std::string& tipo);
    // Free rooms of the type into List1(2), one line each; gives back the
    // rooms left unassigned.
    int AssegnaCamere(int Quantita, const std::string& TipoCamera, const std::string& Arrivo,
                      const std::string& Partenza, const std::string& Stato, int Persone,
                      forms::Control& Lista, std::int32_t Prenotazione, int GiorniPacchetto,
                      const std::string& Arrangiamento, text::Currency Prezzo, const std::string& Note,
                      bool MantieniArrangiamento);
    // Enter on the package days with no price (RIVizivNDT_pacchetto.cpp): the
    // arrangement code Text1(21) checked, the price Text1(22) computed under
    // option "M" and normalised; the focus goes to Text1(22).
    void Calc_Pacchetto();

private:
    // Room confirmation, step by step (RIVizivNDT_conferma.cpp).
    // The room for a line of the room fields: the picked line, when there
    // is one, is the party asking. The second form names the listed line
    // (its room and stay, DD/MM/YYYY) whose room is asked for new dates.
    bool CameraLibera(const std::string& camera, const std::string& dal, const std::string& al) const;
    bool CameraLibera(const std::string& camera, const std::string& dal, const std::string& al,
                      const std::string& daCamera, const std::string& daArrivo, const std::string& daPartenza) const;
    std::int32_t NumeroEsclusione() const;
    void CambioPeriodoTutte();
    // A line picked from List1(2) waits in the room fields for its
    // reconfirmation; also for a line without a room number, whose blank
    // CameraScelta cannot tell.
    bool RigaSceltaInSospeso = false;
    // The picked line as the list held it, and where: a refused change of
    // it, or a save that goes on without its reconfirmation, puts it back.
    std::string LineaScelta;
    int IndiceScelta = -1;
    // Whether the last "Co&nferma camere" was refused.
    bool ConfermaRifiutata = false;
    // No line waits any more: the pick was abandoned or its booking left the screen.
    void DimenticaSceltaCamera();
    // The pick and what the card's lines changed since the booking was
    // loaded (rooms dropped, forced and renumbered changes, boards changed,
    // the meal plan written) forgotten: the booking leaves the screen.
    void DimenticaCambiScheda();
    // The picked line back in the list as it was picked, the room fields
    // emptied and the pick over: what a refused change leaves.
    void RimettiRigaScelta();
    // The picked line as the box at the save names it: its rooms, nights and
    // what they cost.
    std::string DescriviRigaScelta();
public:
    // The mark of the line by type in the room fields: the one it already
    // has (its sheet's, or the picked line's, unless another line of that
    // mark holds its nights now: MarcaTenuta); for a line not picked, the
    // mark of the nights it lies on (MarcaLasciata); else MarcaLinea's.
    std::string MarcaRiga() const;
    // Whether a line of List1(2) but line `salta`, by type of `tipo` with
    // the mark `righe`, holds any of the nights `arrivo`-`partenza`
    // (DD/MM/YYYY).
    bool MarcaTenuta(const std::string& tipo, const std::string& righe, const std::string& arrivo,
                     const std::string& partenza, int salta = -1) const;
    // The mark whose stored lines by type of `tipo` held some of the nights
    // `arrivo`-`partenza` (DD/MM/YYYY) and no line of List1(2) of that mark
    // holds them now: a line that brings no rows of its own, confirmed on
    // nights a marked line gave up, takes that line's mark and with it the
    // rows of those nights, as a line without a mark takes its type's. None
    // for a booking not stored, or no such mark.
    std::string MarcaLasciata(const std::string& tipo, const std::string& arrivo, const std::string& partenza) const;
    // The mark a line by type of `tipo`, `quantita` rooms on `arrivo`-
    // `partenza` (DD/MM/YYYY) takes among the lines of List1(2) but line
    // `salta`: on nights a line of its type without a mark holds (that is
    // not the same row: same quantity and arrival), the smallest number from
    // 2 no line of its type has; else none. Every road that puts a line by
    // type into the list asks it: the confirmation, the period carried to
    // every line, the quote's rooms.
    std::string MarcaLinea(const std::string& tipo, long quantita, const std::string& arrivo,
                           const std::string& partenza, int salta = -1) const;
private:
    // A picked line by type given the mark `dopo` in place of `prima`: its
    // rows (its old key's rows inside the stay `arrivo`-`partenza` it was
    // picked on, but for the nights the lines keeping the old key hold) pass
    // to the new key; a stored booking's with the save, an unsaved one's now,
    // before they follow the line's new dates.
    // `tipoNuovo`, when given, is the line's new type: a line by type
    // retyped takes its rows to the new type's key.
    void CambiaMarca(const std::string& tipo, const std::string& prima, const std::string& dopo,
                     const std::string& arrivo, const std::string& partenza, const std::string& tipoNuovo,
                     long quantita);
    // Since the booking came on the screen: the rooms the clerk dropped from
    // it, and the room lines given another number in "N.Cam." (the old
    // number, blank for a line by type, with its type; the new number; the
    // stay its rows lie on, DD/MM/YYYY), all trimmed. Their side rows follow
    // them with the save.
    struct Rinumerata {
        std::string vecchia, tipo, nuova, arrivo, partenza;
        std::string righe{};  // a line by type's mark (charges::ChiaveCamera)
        // The new mark of a line by type that stays by type (`nuova` blank),
        // and its new type when it was retyped (blank: its type).
        std::string righeNuove{};
        std::string tipoNuovo{};
        // Its rooms: of two stays of one key on the same dates (lines by
        // type), the one the line was.
        long quantita = 0;
    };
    std::vector<std::string> CamereTolte;
    // The room changes the clerk forced on this card while it has no number
    // yet, as the change window found them: its first save lets them pass.
    std::vector<occupancy::CambioForzato> CambiForzati;
    std::vector<Rinumerata> CamereRinumerate;
    // The board, type and persons of the picked line as it was picked; and
    // the keys (charges::CameraRighe) of the lines confirmed with others
    // since the booking came on the screen: their board lines are built
    // again for the board they show when the save has brought their rows
    // onto their key and stay (camere::RifaiPensione).
    struct PensioneScelta {
        std::string arrangiamento, tipo;
        int persone = 0;
    };
    PensioneScelta PensioneRigaScelta;
    std::vector<std::string> PensioniCambiate;
    // At a confirmation of the picked line, once `riga` is its line: a key
    // noted follows the line from the key it was picked with (`chiavePrima`),
    // and a line given another board, type or persons is noted.
    void SeguiPensione(const std::string& chiavePrima, const RigaCameraPreno& riga);
    bool PensioneCambiata(const std::string& chiave) const;
    // `Righe` is the old key's mark (a line by type's), `RigheNuove` the new
    // one, for a line by type given a mark and no number; `TipoNuovo` the
    // new type of a line by type retyped.
    void RinumeraCamera(const std::string& Vecchia, const std::string& Tipo, const std::string& Nuova,
                        const std::string& Arrivo, const std::string& Partenza, const std::string& Righe,
                        const std::string& RigheNuove = "", const std::string& TipoNuovo = "", long Quantita = 0);

    // ---- Persons by age beside the room lines (RIVizivNDT_persone_eta.cpp) ----
    // Lines given another type or room since the card came on the screen:
    // their split of persons by age follows them with the save.
    std::vector<guests::PersoneEtaSpostate> PersoneEtaSpostate;
    void SpostaPersoneEta(const std::string& tipo, const std::string& camera, const std::string& tipoNuovo,
                          const std::string& cameraNuova);
    // "Tipo Presenze" for the line in the fields. Before the first split typed
    // on a stored booking's card, the split as stored is kept aside: a card
    // left unsaved puts it back (RimettiPersoneEtaScheda).
    // False, said, when the window could not be handed its line.
    bool ApriPersonePerEta();
    void RimettiPersoneEtaScheda();
    // The split kept aside for booking n of the hotel, if this card kept one
    // (nullptr otherwise): for a road that leaves the card by a change of
    // its own (a cancellation) to put it back within that change.
    const guests::RighePersoneEta* PersoneEtaDaRimettere(int16_t hotel, int32_t n) const;
    // The card's record of moves and of the stored split forgotten: saved,
    // or no longer the card's.
    void DimenticaPersoneEta();
    struct PersoneEtaCaricate {
        int16_t hotel = 0;
        int32_t numero = 0;
        guests::RighePersoneEta righe;
    };
    std::optional<PersoneEtaCaricate> PersoneEtaPrima;

public:
    // ---- Hotel move and letters (RIVizivNDT_cambia_hotel.cpp, RIVizivNDT_lettere.cpp) --
    // "C&ambia Htl" (Tasto(12)): the booking on the screen to another hotel,
    // under that hotel's next number, saved there; all or nothing.
    void CambiaHotelPreno();
    // True while "&Registra" runs as the move's closing save: the booking
    // has left its hotel already, so a failed save cannot say that it is as
    // it was; the move tells where it is.
    bool ChiusuraSpostamento = false;
    // A move stored while the server stopped answering, its closing save
    // not made: the log row it owes (under the source hotel), written by the
    // save of the moved booking on this screen.
    struct SpostamentoDaChiudere {
        int16_t sorgente = 0, destinazione = 0;
        int32_t nuovo = 0;
        std::string voce;
    };
    std::optional<SpostamentoDaChiudere> SpostamentoInSospeso;
    // Set when a box of the screen has said that the connection to the data
    // server was lost: a move that clears it before its closing save knows
    // whether its last steps, which meet the same loss, must say it again.
    bool CollegamentoPersoDetto = false;
    // "Offerta" (Tasto(18)) or "Conferma" (Tasto(19)): the letter templates
    // of the list file into List1(4).
    void MostraModelliLettera(int Index);
    // A click on List1(4): the template picked goes to the letter program.
    void SceltaLettera();
};

}  // namespace booking_screen
