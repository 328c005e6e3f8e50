#include "core/globals.h"

#include "platform/db/collegamento.h"
#include "platform/forms/avvisi.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace core {

namespace {
Globals& Instance() {
    static Globals g;
    return g;
}

// A lost connection to the data server is said in a box of the window the
// user works in, in the words the booking screen uses, whatever window it
// is; the next action reads again. Installed with the run's shared values,
// which every window reaches.
[[maybe_unused]] const bool kAvvisoCollegamento = [] {
    forms::SetAvvisoErrori([](const std::exception& e) {
        if (!db::CollegamentoPerso(e)) return false;
        const forms::Form* f = forms::App().ActiveForm();
        const std::string titolo = f ? text::Trim(f->Caption()) : std::string();
        forms::MsgBox(e.what(), forms::vbExclamation, titolo.empty() ? "Prenotazioni" : titolo);
        return true;
    });
    return true;
}();
}  // namespace

Globals& G() { return Instance(); }

void ResetGlobals() { Instance() = Globals{}; }

}  // namespace core
