#pragma once
// The meal plan of a booking: per day the breakfasts, lunches, dinners and
// packed lunches, and the persons by age class. The list is the working
// copy; "&Registra" replaces the stored plan in PPasti by it.
// Inputs: G().NumeroPianoPasti (the booking, the working number when not
// saved) and G().TipoPianoPasti ("P").
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/versione.h"
#include "guests/piano_pasti_soggiorno.h"
#include "platform/forms/forms.h"

namespace guests {

// One plan line: "DD/MM/YYYY" and eight counters right-aligned in three
// characters at 12, 16, ..., 40, each followed by a blank.
std::string RigaPianoPasti(const std::string& giorno, const double (&contatori)[8]);

class PPPasti : public forms::Form {
public:
    PPPasti();

    forms::ControlArray& Frame1 = Single("Frame1", forms::Kind::Frame);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);  // 0 Dal, 1 Al, 2 Data, 3-10 counters
    forms::ControlArray& T = Array("T", forms::Kind::CommandButton);  // 0 Registra, 1 Cancella, 2 Esci, 3 Conferma

    void Form_Load() override;
    void Form_Activate() override;
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void List1_Click();
    void T_Click(int Index);

    // Whether "&Registra" stored the list since the window opened.
    bool Registrato() const { return registrato_; }

    // For the next opening: the plan stands on `prima`, the booking's card
    // shows `scheda`. When they differ, "&Registra" counts only the days the
    // clerk set on `scheda` (typed anew or changed) as put right, and the
    // rest of the plan follows the stay there (SeguiGiorni).
    void SeguiScheda(std::optional<SoggiornoPiano> prima, std::optional<SoggiornoPiano> scheda) {
        prossima_ = {std::move(prima), std::move(scheda)};
    }
    // The days "&Registra" dropped following the stay since the window opened.
    const std::vector<EsitoPiano::GiornoTolto>& Tolti() const { return tolti_; }

private:
    bool registrato_ = false;
    using Soggiorni = std::pair<std::optional<SoggiornoPiano>, std::optional<SoggiornoPiano>>;
    Soggiorni prossima_, segui_;
    std::vector<EsitoPiano::GiornoTolto> tolti_;
    // The stored plan as read ("YYYYMMDD" and counts): what the clerk set is
    // what differs from it.
    std::map<std::string, std::array<double, 8>> letti_;
    int RigaInModifica = -1;  // the line being edited, -1 a new one
    // The booking as the plan was read: a plan read before another
    // workstation's change of the booking is not written over it.
    core::LetturaPrenotazione letta_;
    // The stored plan into the list.
    void Leggi();

    void RiempiGiorni();
    void AzzeraCaselle();
    // The line of the boxes; nullopt (said, focus on the box) when a counter
    // does not fit its three characters.
    std::optional<std::string> RigaDaCaselle();
    // Counter box k (0-7) read whole; otherwise refused naming the box.
    bool ContatoreAccettato(int k);
};

}  // namespace guests
