#include "customers/PasswdPrivacy.h"

#include <optional>

#include "core/avvio.h"
#include "core/password.h"
#include "core/testo.h"
#include "customers/aperture.h"
#include "customers/privacy.h"
#include "platform/text/text.h"

namespace customers {

namespace {
constexpr const char* Titolo = "Privacy";

// The stored hash; a file that cannot be read refuses access, saying why.
std::optional<std::string> HashOppureAvviso() {
    std::optional<std::string> hash = LeggiHashPrivacy();
    if (!hash)
        forms::MsgBox(std::string("Impossibile leggere il file ") + FilePasswordPrivacy + "!\r\nAccesso negato.",
                      forms::vbExclamation, Titolo);
    return hash;
}

// A password set when the normaliser upper-cased only a to z keeps its
// accented letters in lower case in the stored hash: it is still accepted.
std::string FormaPrecedente(std::string_view digitato) {
    std::string t = text::Replace(text::Trim(digitato), "'", "\xB4");
    return t.empty() ? std::string(" ") : text::UCaseAZ(t);
}
}  // namespace

bool ApriPasswdPrivacy() {
    if (!core::Opzione('^') && !core::Opzione('P')) return true;  // no guard: the password is not even read
    const std::optional<std::string> hash = HashOppureAvviso();
    if (!hash) return false;
    if (const auto subito = PasswdPrivacy::DecisioneSenzaChiedere(*hash)) return *subito;
    PasswdPrivacy& prompt = forms::App().Get<PasswdPrivacy>();
    prompt.Show(forms::vbModal);
    return prompt.AccessoPrivacy == "S";
}

PasswdPrivacy::PasswdPrivacy() : Form("PasswdPrivacy") {
    Disegna();
    Text1.KeyPress = [this](int, int& k) { Text1_KeyPress(k); };
}

std::optional<bool> PasswdPrivacy::DecisioneSenzaChiedere(const std::string& hash) {
    if (!core::Opzione('^') && !core::Opzione('P')) return true;
    if (core::Opzione('^') && hash.empty()) return true;
    return std::nullopt;
}

void PasswdPrivacy::Form_Load() {
    AccessoPrivacy = "N";
    CentreOnScreen();
}

void PasswdPrivacy::Form_Activate() {
    if (!core::Opzione('^') && !core::Opzione('P')) {
        AccessoPrivacy = "S";
        Unload();
        return;
    }
    const std::optional<std::string> hash = HashOppureAvviso();
    if (!hash) {
        Unload();
        return;
    }
    if (DecisioneSenzaChiedere(*hash)) {
        AccessoPrivacy = "S";
        Unload();
        return;
    }
    Text1->SetFocus();
}

void PasswdPrivacy::Text1_KeyPress(int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    KeyAscii = 0;
    const std::string precedente = FormaPrecedente(Text1->Text());
    const std::string digitato = core::FormattaCampo(std::string_view(Text1->Text()), 0);
    Text1->SetText(digitato);
    AccessoPrivacy = "N";
    // An installation without a password refuses every entry: a blank entry
    // becomes " " and never matches nothing.
    if (const std::optional<std::string> hash = HashOppureAvviso(); hash && !hash->empty()) {
        try {
            if (core::VerificaCodicePassword(digitato, *hash) ||
                (precedente != digitato && core::VerificaCodicePassword(precedente, *hash)))
                AccessoPrivacy = "S";
        } catch (const std::exception&) {
            forms::MsgBox("Impossibile verificare la password.\r\nAccesso negato.", forms::vbExclamation, Titolo);
        }
    }
    Unload();
}

}  // namespace customers
