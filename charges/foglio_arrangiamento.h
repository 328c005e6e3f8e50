#pragma once
// The core of the two arrangement sheets (`ArranPreno` here and the seasonal
// `ArranPreno2`): the controls they both have, the columns of their lists,
// the room row and the offers on opening, the pick lists, the price lock, the
// entry steps they take alike and the common parts of their commands. Each
// sheet keeps in its own files what it does its own way.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "charges/conto_camera.h"
#include "core/valori_digitati.h"
#include "core/testo.h"
#include "core/versione.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"

namespace forms {
class RowLayout;
}

namespace charges {

namespace foglio {

// A field read in the workstation's format (decimal comma); no number is 0.
inline text::Currency Importo(std::string_view s) { return text::ParseItalianAmount(s).value_or(text::Currency{}); }
// A field read as an amount: through the display-amount normaliser first.
inline text::Currency ImportoCampo(std::string_view s) { return Importo(core::FormattaCampo(s, 2)); }
// An amount written plainly: decimal comma only when there are decimals ("12,5").
inline std::string Semplice(text::Currency v) { return text::Replace(v.ToString(), ".", ","); }

// The widest amount the price boxes take as typed: ten characters.
inline constexpr text::Currency kMassimoImporto = text::Currency::FromRaw(99'999'999'900);

// What a line's unit price takes: signed for a reduction's item.
inline core::LimitiValore LimitiUnitario(bool segnato) {
    return {"Unitario", segnato ? -kMassimoImporto : text::Currency{}, kMassimoImporto, 2};
}

inline bool Riempito(std::string_view s) { return !text::Trim(s).empty(); }

inline int16_t Intero16(double v) { return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)); }

// The line list's fixed columns, 1-based, as the list filler writes them.
// Only the two amounts can be wider than their column (10.000,00 and more
// take nine characters); they push every later column right by as much, so
// the columns after them are read that much further on.
inline constexpr int kLunghezzaRiga = 107;
inline std::string Colonna(const std::string& riga, int inizio, int lunghezza) {
    const int spinta = inizio > 46 ? std::max(0, static_cast<int>(riga.size()) - kLunghezzaRiga) : 0;
    return text::Mid(riga, inizio + spinta, lunghezza);
}
inline long long CodiceVoce(const std::string& riga) { return static_cast<long long>(text::Val(text::Mid(riga, 1, 5))); }
inline std::string DataInizio(const std::string& riga) { return Colonna(riga, 62, 10); }
inline std::string DataFine(const std::string& riga) { return Colonna(riga, 73, 10); }
inline std::string Calendario(const std::string& riga) { return Colonna(riga, 84, 6); }
inline std::string Tariffario(const std::string& riga) { return Colonna(riga, 92, 6); }
inline std::string Arrangiamento(const std::string& riga) { return Colonna(riga, 100, 6); }
inline long long NumeroConto(const std::string& riga) { return static_cast<long long>(text::Val(Colonna(riga, 56, 5))); }

// The room line of the sheet's room in Camere_Prenotazione, on a recordset
// of the booking's room lines: a numbered line by its number, an unnumbered
// one by its type among the booking's unnumbered lines (a type of six
// characters is told by its first five).
bool TrovaCameraPreno(db::Recordset& rs);

}  // namespace foglio

// What a sheet writes to the rows of a stored booking (its charge lines,
// its room rows) is one change of that booking: made under the booking lock,
// all or nothing, and it renews the booking's change stamp, so that a copy
// of the booking another workstation loaded before is refused at its save
// instead of writing back what the sheet changed. A booking not saved yet
// (working number) has no stamp: its rows are written as they are. No box
// may be shown while one is open (the lock waits for nobody). While one is
// open, the changes opened within it are part of it.
//
// A sheet writes from what it read when it opened, the reading every window
// beside the booking screen takes (core::LeggiPrenotazione): a booking moved
// or deleted since, or whose stamp has moved on, is left untouched, and the
// change throws core::PrenotazioneSuperata with the message that says which.
class CambioRighe {
public:
    // Takes the lock (db::Error when another workstation keeps it) and
    // copies the booking's charge lines and room rows for undo. With
    // `letta`, the booking must still be stored as read there
    // (core::PrenotazioneSuperata otherwise, nothing written); the confirmed
    // change moves the reading on to the new stamp.
    explicit CambioRighe(const char* operazione, core::LetturaPrenotazione* letta = nullptr);
    ~CambioRighe();
    CambioRighe(const CambioRighe&) = delete;
    CambioRighe& operator=(const CambioRighe&) = delete;
    // The rows are written: the change counts, the stamp is renewed and the
    // lock released. Not confirmed, the rows are put back.
    void Conferma();

private:
    struct Impl;
    std::unique_ptr<Impl> p_;
};

class FoglioArrangiamento : public forms::Form {
public:
    explicit FoglioArrangiamento(std::string nome);

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& List1 = Array("List1", forms::Kind::ListBox);
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    void Text1_KeyDown(int Index, int& KeyCode, int Shift);
    virtual void List1_Click(int Index) = 0;
    virtual void Text1_GotFocus(int Index) = 0;
    virtual void Text1_KeyPress(int Index, int& KeyAscii) = 0;
    virtual void Text1_LostFocus(int Index) = 0;
    // 0 saves the line, 1 deletes it, 2 closes the sheet, 3 hands the quote over.
    void Tasto_Click(int Index);

protected:
    // ---- The buttons' commands, each sheet's own
    virtual void Registra() = 0;
    virtual void Cancella() = 0;
    virtual void Preventivo() = 0;

    // ---- Opening
    // The columns of the three lists and the frame's title.
    void ImpostaColonne();
    // Boxes 8 to 13 and the booking's offer from the room row `camere` finds,
    // or the defaults of a room not saved yet.
    void CaricaCamera(db::Recordset& camere);
    // The offer items valid today, the booking's offer chosen.
    void CaricaOfferte();
    // The codes and period of the room's first line among `righe`; without
    // one the booking's calendar and price list (false).
    bool CaricaCodici(db::Recordset& righe);
    // Walks the offer items for the code; an offer not among them shows the blank item.
    void SelezionaOfferta(const std::string& offerta);
    std::string RigheCamera() const;  // "*" + the room key

    // ---- Lists
    // The item code, codes and period of a row of the line list into the boxes.
    void RigaNeiCampi(const std::string& riga);
    // The stored line of item `voce` under the codes and start date the boxes hold.
    bool TrovaRigaNeiCampi(db::Recordset& righe, long long voce);
    // A stored line's offer, quantity, prices, account and package into the boxes.
    void MostraRiga(db::Recordset& riga);
    // A pick-list row into the box `campo`, confirmed as by Enter; boxes
    // past the quantity take none.
    void ScegliDaLista(int campo, const std::string& riga);

    // ---- Field entry
    void CaricaListaCampo(int campo);
    // On entering a box: its pick list (the items only when `caricaVoci`),
    // the prices it holds as the lock's starting point, its text selected.
    void EntraCampo(int Index, bool caricaVoci, text::Currency& unitario, text::Currency& totale);
    void EsceCampo(int Index, text::Currency unitario, text::Currency totale);
    std::string Normalizza(int i, int modo);
    // The every-n-days box, fixed by a package item, is passed over.
    void VaiA(int i);
    // Enter in the boxes both sheets confirm alike (quantity, account,
    // package days, extra account, food and beverage); false for the others.
    bool InvioComune(int Index);
    // Enter in the price list: the offer tied to it is chosen; false when
    // the price list does not exist.
    bool InvioListino(const std::string& listino);
    // Enter in a date box: a date completed and checked; an invalid one is
    // cleared. From the end date to `dopo` when the period holds, else back.
    void InvioData(int Index, int dopo);
    // Enter in the item code `codice`: description, quantity, prices and
    // account from the arrangement's component (looked up under
    // `siglaComponente`) or from the charge item.
    void CompilaVoce(long long codice, const std::string& siglaComponente, std::string& tipoVoce);
    // Enter in the unit price: signed or summed by the item's kind.
    text::Currency UnitarioDelTipo(const std::string& tipoVoce);
    // The line's total from the unit price, then on to the total.
    void TotaleDellaRiga(text::Currency unitario);
    // Under a price list a price that was not 0 cannot be changed by hand.
    bool BloccoPrezzo(int Index, text::Currency iniziale);
    // What a clerk types for a count, a code or money, checked when it is
    // taken and before anything cleans it: the item's code (3), quantity
    // (4), unit price (5), total (6), account (7), every-n-days (8), extra
    // account (9) and the room's food and beverage (10, 11) within what
    // their fields hold, no sign but on the prices of an item the sheet
    // itself signs. False, after the message naming the box, for a box
    // that holds what it cannot take; nothing is written then.
    bool ValoreAccettato(int Index);
    // The item code as the code box's check read it; nullopt when it refuses it.
    std::optional<long long> CodiceLetto() const;
    // The price a declared box's check read; 0 for a text it refuses.
    text::Currency ImportoLetto(int Index) const;
    // Every one of those boxes, before a command writes the line.
    bool ValoriAccettati();
    // The period of the line in the boxes 12 and 13 kept to the room's
    // stay: a date past either end is taken back to it, in the box. False,
    // after the message unless `senzaMessaggio`, for a period with no night
    // in the stay; nothing is written then. A room whose stay is not known,
    // or boxes that hold no period, are left as they are.
    bool PeriodoNelSoggiorno(bool senzaMessaggio);
    // A price the sheet itself writes into box 5 or 6.
    virtual void ScriviPrezzo(int Index, text::Currency v);

    // ---- Commands
    // The booking as the sheet reads the room (at each activation): what its
    // writes are checked against. From the screen's loaded copy, as that copy
    // was loaded; read again after a refusal, as stored now, unless it has
    // gone from its hotel and number meanwhile.
    void LeggiVersione();
    // A command or an Enter that may write: a booking changed elsewhere since
    // the sheet read it is said with the booking screen's own message, and
    // the sheet reads the room again; an unsaved card's number whose slot
    // this copy lost is said as the save says it. Commands run within one (a
    // replay's saves) leave it to the outermost.
    void Sorvegliato(const std::function<void()>& comando);
    // The access check of a button, the sheet kept from reloading meanwhile.
    bool Autorizzato(int Index);
    // The package days, food, beverage and offer into the room row `camere`
    // finds (and onto the booking screen), or into the shared values. New
    // package days count the amounts of the room's lines again.
    void RegistraCamera(db::Recordset& camere, const std::string& offerta);
    // The amounts of the room's lines counted again for its arrival and
    // package days, each line with its own offer, in the change that wrote
    // them.
    void RicontaCamera();
    // A stored line a write of the boxes restates: found under the codes,
    // item, start date and account they hold, with every other field the
    // write takes from them (end date, quantity, unit price and total as
    // the boxes show the line, package days, offer) equal, and the room
    // keeping its package days. Its nights (YYYYMMDD), the room's lines over
    // them as they were stored, and what those lines add up to.
    struct RigaRestata {
        std::string dal, al;
        FotoRighe prima;
        text::Currency totale;
    };
    // Read before the command writes anything; none when the boxes change
    // the line or name none stored.
    std::optional<RigaRestata> RigaNeiCampiRestata() const;
    // The amounts of the lines `solo` accepts (those the command just
    // wrote), each with its own offer; the room's other lines keep theirs.
    // A write that restates a stored line (`restata`) changes no amount:
    // the line, found again as it was stored, keeps the amounts it had (a
    // build's share of the stored total among them), whatever the lists
    // price it at now; written night by night, its nights share them
    // (charges::RiportaAlTotale).
    void RicontaRighe(const std::function<bool(db::Recordset&)>& solo,
                      const std::optional<RigaRestata>& restata);
    // A build on a stored room restates what the room stands for: the
    // stay total of one room of the sheet's room line as stored, when what
    // prices it is what the room was stored with (its stay, board, package
    // days and offer, and the price list each night is priced under by the
    // sheet's calendar and list, against its lines' codes, or the booking's
    // as stored for a room without lines). None for a booking not saved, or
    // when the clerk changed any of them on the sheet or the card: then the
    // build prices the room from the lists as they are.
    std::optional<text::Currency> TotaleDaRestare() const;
    // A build (`costruisci`: Enter in the arrangement box, or the lines
    // built before the first line typed on a room without them), within the
    // caller's change; with `totale` (TotaleDaRestare, read before anything
    // the command writes) the lines are brought to it
    // (charges::RiportaAlTotale), unless the build wrote over a line the
    // clerk had set otherwise. Whether they were.
    bool Restata(const std::optional<text::Currency>& totale, const std::function<void()>& costruisci);
    bool ConfermaCancella();
    void RegistraCancellazione(const std::string& operatore);
    void Esci();

    // ---- Layout
    // The window, `altezza` twips tall, and the one frame that holds every
    // control; the rows are laid out in it.
    forms::RowLayout Cornice(int altezza);
    void RigheVoce(forms::RowLayout& rows, int larghezzaEtichetta, int xUnitario);
    void RigheElenco(forms::RowLayout& rows);
    void Rifinisci();

    // The room's stay (YYYYMMDD) and the step its stay total takes for the
    // room's package days, as the sheet last loaded or registered them: what
    // every line's amount is counted by, and what a build covers whatever
    // period the boxes hold.
    std::string arrivoCamera_, partenzaCamera_;
    long passoCamera_ = 1;
    // The room's package days as loaded or registered, and what the sheet
    // itself last put into the every-n-days box (the room's, a picked
    // line's or an item's interval); none once the clerk confirmed the box
    // with Enter. Only a box the clerk changed gives the room new ones.
    std::string giorniCamera_;
    std::optional<std::string> giorniMostrati_;
    // The room's stay as DD/MM/YYYY, from arrival to departure.
    std::string ArrivoCamera() const;
    std::string PartenzaCamera() const;
    // Whether the room has charge lines stored inside its stay: a room
    // without any is priced by its arrangement's items.
    bool CameraConRighe() const;
    // The item whose prices the price boxes hold (a picked line's or the
    // last item code confirmed); 0 for none. Another item's code takes its
    // own prices.
    long long voceNeiCampi_ = 0;
    // The percentage the unit price box was turned from into an amount (an
    // item of kind "A" or "S"), or the picked percentage line's: what the
    // line is written to be a share of the board by. None for a line of a
    // fixed amount.
    std::optional<text::Currency> percentualeNeiCampi_;
    // The room's dates were changed on the booking screen and not saved
    // yet: the sheet works on the screen's period, not the stored one.
    bool periodoDelloSchermo_ = false;

    // True while a button's access check runs: the prompt it may show makes
    // the sheet active again when it closes, and the opening must not reload
    // the boxes the command is about to read.
    bool inControlloAccesso_ = false;

    // What the sheet's rows were read under; none for a booking not saved yet.
    core::LetturaPrenotazione lettura_;

private:
    int comandiAperti_ = 0;
    // The room is being read again after a refused write: the stamp is the stored one.
    bool rilettura_ = false;
};

}  // namespace charges
