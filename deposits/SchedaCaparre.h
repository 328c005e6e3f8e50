#pragma once
// What the two deposit schedule windows (a booking's and a company's) have in
// common: the same controls, a card of five fields with the same Enter keys,
// a list of instalments of the deposit table and the steps their buttons
// share. Each window keeps its own keys, boxes and extra steps.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/colonna_lista.h"
#include "core/versione.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "platform/text/currency.h"

namespace deposits {

// One instalment as the card gives it, ready to be written.
struct Rata {
    std::int32_t hotel = 0;
    std::int32_t numero = 0;  // booking number, or a company's pseudo number
    std::string scadenza;     // YYYYMMDD, or " "
    text::Currency importo;
    std::string tipo;
    std::string ricevimento;  // YYYYMMDD, or " "
    text::Currency ricevuto;
    std::string nota;
    std::optional<std::string> camera;  // none: the row's room is not written

    // Values for a key "NumeroHotel, NumeroPrenotazione, DataScadenza, amount".
    db::Params Chiave() const { return {hotel, numero, scadenza, importo}; }
};

// Not a form itself: each window derives from forms::Form under its own name
// as well, and hands itself over so that the controls are created on it.
class SchedaCaparre {
    forms::Form& finestra_;

public:
    forms::ControlArray& Frame1 = finestra_.Single("Frame1", forms::Kind::Frame);
    forms::ControlArray& Label1 = finestra_.Array("Label1", forms::Kind::Label);
    forms::ControlArray& Text1 = finestra_.Array("Text1", forms::Kind::TextBox);
    forms::ControlArray& Combo1 = finestra_.Single("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& Combo2 = finestra_.Single("Combo2", forms::Kind::ComboBox);
    forms::ControlArray& List1 = finestra_.Single("List1", forms::Kind::ListBox);
    forms::ControlArray& Tasto = finestra_.Array("Tasto", forms::Kind::CommandButton);

    SchedaCaparre(const SchedaCaparre&) = delete;
    SchedaCaparre& operator=(const SchedaCaparre&) = delete;
    virtual ~SchedaCaparre() = default;

    virtual void List1_Click() = 0;
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Tasto_Click(int Index);

protected:
    explicit SchedaCaparre(forms::Form* finestra);  // the window itself

    // The measures in which the two windows' designs differ.
    struct Disegno {
        const char* titolo;
        int larghezza;        // of the window; the card, heading and list are 240 narrower
        int larghezzaNota;    // Text1(4)
        const char* etichettaCombo2;
        int larghezzaCombo2;
        int lunghezzaNota;    // MaxLength of Text1(4)
    };
    void DisponiControlli(const Disegno& d);  // SchedaCaparre_layout.cpp

    virtual void Registra() = 0;
    virtual void Cancella() = 0;
    // Enter has just accepted the receipt date / the amount received.
    virtual void RicevimentoAccettato() {}
    virtual void RicevutoAccettato() {}

    // The payment-type box: a blank first, then the `Sigla` column of `sql`
    // without the codes kept for the system's own entries.
    void RiempiTipiPagamento(std::string_view sql, const db::Params& p = {});
    // The list with the first `colonne` columns (4, or 6 with type and room)
    // of the rows `criterio` finds.
    void CaricaRate(int colonne, const std::string& criterio, const db::Params& p);
    // The clicked list line; empty when none or blank.
    std::string RigaScelta() const;
    // The row of the clicked line, by its key, into `rs`. Trovata: `rs` is on
    // it, stored as the line shows it. SenzaChiave: the line's row has no key
    // (the window finds it by what the line shows). Cambiata: the row changed
    // or went since the list showed it; the user has been told, and the
    // window reads its list again.
    enum class Scelta { Trovata, SenzaChiave, Cambiata };
    Scelta RataScelta(db::Recordset& rs);
    // Shows the found row on the card and the payment-type box, then the focus
    // goes to the amount.
    void MostraRata(db::Recordset& rs);

    // The amounts of the card as a write takes them, as Enter takes them:
    // a number as typed, none below zero, none with more than two decimals.
    // False (after the message naming the box, the focus on it) when one is
    // refused.
    bool ImportiAmmessi();
    // The same for the one box `Index` (0 or 3).
    bool ImportoAmmesso(int Index);
    // The amount of box 0 or 3 as its check read it; 0 when it refuses the text.
    text::Currency ImportoCasella(int Index) const;
    // What the row loaded on the card had received; 0 for a typed card.
    text::Currency RicevutoMostrato() const;

    // The card's fields, normalised and read. The amounts are checked as
    // typed first, since normalising keeps only their digits: false (after
    // the message naming the box, nothing cleaned) when one is refused.
    [[nodiscard]] bool NormalizzaScheda(bool conNota);
    Rata RataDallaScheda(std::int32_t hotel, std::int32_t numero) const;
    // The checks of a save that both windows make, each with its message;
    // true when the save must stop.
    bool TipoIncassoMancante();
    // A due or receipt date typed and not confirmed by Enter that is no day
    // of the calendar: said (the focus on its box) rather than taken for a
    // missing date, or stored as it stands.
    bool DataInesistente();
    bool RicevimentoMancante(const Rata& r);
    // Puts `rs` on the row a write of the card goes to: the row the card was
    // loaded from while the card still names it by `criterio`; else the first
    // row `criterio` finds, one with nothing received first when
    // `daIncassarePrima`. A row found so must be stored as the list showed
    // it: one changed since is never written over (RataCambiata, which
    // ScriviSottoBlocco turns into Cambiata). False: no row, a new one.
    bool TrovaRata(db::Recordset& rs, const std::string& criterio, const db::Params& p, bool daIncassarePrima);
    // Puts `rs` on the row a save of the card writes over: only the row the
    // card was loaded from, while the card still names it by `criterio`
    // (found by its key, or as TrovaRata finds a row listed without one).
    // False: a new row, as for every card typed with no row picked.
    bool RataDaScrivere(db::Recordset& rs, const std::string& criterio, const db::Params& p, bool daIncassarePrima);
    // Writes `r` into the current row of `rs` (`modifica`) or a new one.
    void SalvaRata(db::Recordset& rs, bool modifica, const Rata& r);
    // After a partial receipt, the rest as an outstanding instalment of its
    // own, unless `chiave` (with `Rata::Chiave` values) already finds one;
    // `completa` sets what the window adds on that row.
    void AggiungiResto(db::Recordset& rs, const std::string& chiave, const Rata& r,
                       const std::function<void(db::Recordset&)>& completa = {});

    // "Sei sicuro?"; No puts the focus back on the amount.
    bool ConfermaCancellazione();
    // Deletes the row TrovaRata finds by `criterio` and logs it as
    // `operazione`; false when none is found.
    bool CancellaRata(const std::string& criterio, const db::Params& p, const std::string& operazione);
    // Empties Text1(0) to Text1(ultimo) and puts the focus on the amount.
    void SvuotaScheda(int ultimo);

    // How a change from the card ended.
    enum class Esito { Scritta, Rifiutata, Cambiata };
    // Whose schedule a change from the card writes: the instalments filed
    // under `numero` (in every hotel, for a company's pseudo number). For a
    // booking saved already (`prenotazione`) the change also renews its stamp
    // and lays its outstanding instalments out again from its stored price
    // less what is received, as the booking save does: a receipt corrected on
    // the card never leaves the schedule summing to something else.
    struct Schedario {
        std::int16_t hotel = 0;
        std::int32_t numero = 0;
        bool prenotazione = false;
    };
    // Runs `scrivi` under the booking lock, so that no booking save or other
    // deposit window changes the schedule between the check and the write,
    // once the row the card was loaded from is found stored as it was shown;
    // its rows and what goes with them are one change, all or nothing.
    // `scrivi` gives back a message when it refuses to write; boxes are shown
    // once the lock is free. Cambiata: the row changed or went since the card
    // or the list showed it, nothing was written, and the user has been told.
    // Of a booking saved already (`prenotazione`), the booking must still be
    // stored as prenotazioneLetta_ found it: otherwise nothing is written,
    // the user is told why, and the result is Cambiata. `registro`: the
    // start of the log row `scrivi` writes, which is then part of the change.
    Esito ScriviSottoBlocco(const Schedario& schedario, const std::function<std::string()>& scrivi,
                            std::string_view registro = {});
    // The booking as the window's list was read (CaparrePreno).
    core::LetturaPrenotazione prenotazioneLetta_;

private:
    // The row shown on the card, every field as stored when the list click
    // loaded it; empty when the card was typed or has been cleared.
    std::vector<std::pair<std::string, db::Value>> mostrata_;
    bool MostrataComeSalvata() const;
    // The list as shown: each line's row key (0: none) and text.
    std::vector<std::pair<long long, std::string>> righeMostrate_;
    const core::LayoutColonne* colonne_ = nullptr;
    std::string criterioLista_;  // the rows the list shows
    db::Params parametriLista_;
    // Whether the row `rs` is on is listed as it is stored now.
    bool ListataComeSalvata(db::Recordset& rs) const;
    std::optional<long long> ChiaveMostrata() const;
};

// The deposit table, with the season prefix, and its file.
db::Recordset TabellaCaparre();
db::Database FileCaparre();
// A card field read as an Italian amount; 0 when it is none.
text::Currency Importo(std::string_view testo);
// "DD/MM/YYYY" as "YYYYMMDD"; a blank field gives " ".
std::string DataDaScheda(const std::string& data);
// One step of filling a card: a field that cannot be shown leaves the others.
void Passo(const std::function<void()>& f);

}  // namespace deposits
