#pragma once
// The privacy prompt guarding deletions and prints of personal data: one
// masked entry in a frame. It refuses unless Enter was pressed on the
// installation's privacy password; the option letters may let it grant
// access without asking. Opened through customers::ApriPasswdPrivacy().
#include <optional>
#include <string>

#include "platform/forms/forms.h"

namespace customers {

class PasswdPrivacy : public forms::Form {
public:
    PasswdPrivacy();

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& Text1 = Single("Text1", forms::Kind::TextBox);

    // "S" granted, "N" refused; "N" from the moment the prompt loads, so a
    // prompt closed any way but Enter refuses.
    std::string AccessoPrivacy = "N";

    void Form_Load() override;
    void Form_Activate() override;
    void Text1_KeyPress(int& KeyAscii);

    // Whether the option letters and the stored password let access through
    // without asking; nullopt when the prompt must ask.
    static std::optional<bool> DecisioneSenzaChiedere(const std::string& hash);

private:
    void Disegna();  // designer part
};

}  // namespace customers
