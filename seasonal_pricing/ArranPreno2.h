#pragma once
// The seasonal arrangement sheet: the charge lines of one room line of the
// booking on the booking screen, built day by day under the price list a
// calendar gives each date. Inputs come from the shared values the booking
// screen sets before it opens the sheet; Registra leaves in shared values
// (and in the stored room row) what the booking screen takes back.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "charges/foglio_arrangiamento.h"
#include "platform/db/db.h"
#include "platform/text/currency.h"
#include "seasonal_pricing/costruzione.h"

namespace seasonal_pricing {

class ArranPreno2 : public charges::FoglioArrangiamento {
public:
    ArranPreno2();

    void Form_Activate() override;
    void List1_Click(int Index) override;
    void Text1_GotFocus(int Index) override;
    void Text1_KeyPress(int Index, int& KeyAscii) override;
    void Text1_LostFocus(int Index) override;

    // The room's lines rebuilt from the arrangement code: without a price
    // list one line per item over the stay, with one a line per night and
    // item; AutoCarica then prices every listed line again, night by night.
    void CaricaArrangiamento();
    void CalcolaArrangiamento();
    void AutoCarica();

    // State for as long as the window exists.
    int16_t CampoCorrente = 0;
    int16_t RigaSelezionata = 0;
    text::Currency UnitarioIniziale{}, TotaleIniziale{};
    std::string TipoVoceCorrente;

private:
    void CreaControlli();  // the designer part (ArranPreno2_layout.cpp)

    void CaricaRighe();               // the line list and its totals line
    void SelezionaRiga(int i);        // as a click on line i of the line list
    void ImpostaPrezzo(int Index, text::Currency v);
    void ScriviPrezzo(int Index, text::Currency v) override { ImpostaPrezzo(Index, v); }
    void Invio(int Index);
    void InvioVoce();
    void InvioUnitario();
    void Registra() override;
    // `restata`: the stored line the boxes restate (read before anything
    // was written), which keeps its amounts.
    bool RegistraRighe(const std::optional<RigaRestata>& restata);
    void Cancella() override;
    void Preventivo() override;
    // The lines of a build, all or none.
    template <class Scrivi>
    bool Costruisci(Scrivi&& scrivi);
    // The same, within the change the caller holds; a failure is thrown.
    template <class Scrivi>
    void ScriviCostruzione(Scrivi&& scrivi);
    // What the two builds write over the room's stay: one line per item
    // (no price list), or one per night and item under the price lists.
    // The sheet's boxes, stay and room, as a build reads them.
    DatiCostruzione DatiDellaCostruzione() const;
    void ScriviArrangiamento(db::Database& arr, db::Database& voci);
    void ScriviArrangiamentoNotti(db::Database& arr, db::Database& voci);
    // `restare`: TotaleDaRestare as read before the command wrote anything.
    void CostruisciPrimaDellaRiga(const std::optional<text::Currency>& restare);
    // A restated build's lines over the stay that its one-night lines repeat.
    void TogliDoppie();

    // True while AutoCarica replays the entry: a failing step is passed over
    // in silence.
    bool inRipetizione_ = false;
    // The last build restated a stored room (its lines keep the amounts it
    // is stored for): no replay prices them again.
    bool restata_ = false;
    // The item pick list a replayed focus left to fill once the replay ends.
    bool voci_da_caricare_ = false;
    // Fillings of the line list, and the filling and line whose stored
    // values the fields hold from the last selection: selecting that line
    // again before anything changes loads nothing new.
    long riempimenti_ = 0;
    std::pair<long, int> caricata_{-1, -1};
    // The replay left the line list to fill again once it ends (its lines
    // stand where they stood; only the values of saved lines changed).
    bool righeDaRicaricare_ = false;
    bool clickSilenzioso_ = false;
};

}  // namespace seasonal_pricing
