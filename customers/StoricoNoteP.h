#pragma once
// The notes written on the bookings of one customer, booking by booking in
// order of arrival, read-only. Opened through customers::ApriStoricoNoteP.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace customers {

// A booking note broken into list lines: at each line break, and every 60
// characters; the text's last line always ends the block, empty or not.
std::vector<std::string> RigheNota(const std::string& nota);

class StoricoNoteP : public forms::Form {
public:
    StoricoNoteP();

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    forms::ControlArray& T = Single("T", forms::Kind::CommandButton);

    int32_t CodiceAnagrafica = 0;  // the customer; set before the window is shown

    void Form_Load() override;
    void Form_Activate() override;
    void T_Click();

private:
    void Disegna();  // designer part
};

}  // namespace customers
