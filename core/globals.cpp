#include "core/globals.h"
#include "core/stagione.h"

#include <memory>

#include "core/copia_programma.h"
#include "core/esito_scrittura.h"
#include "platform/db/collegamento.h"
#include "platform/db/custodia.h"
#include "platform/db/db.h"
#include "platform/db/pg_attesa.h"
#include "platform/db/value.h"
#include "platform/files/files.h"
#include "platform/forms/avvisi.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace core {

namespace {
Globals& Instance() {
    static Globals g;
    return g;
}

// Whether a data file failed in a way the user is to be told rather than a
// fault of the window: a full disk, a folder or file that cannot be written,
// a damaged file, one that cannot be opened. The data layer's words name the
// file; nothing the user did was lost, and the window stays as it was.
bool ErroreDiFile(const std::exception& e) {
    const auto* d = dynamic_cast<const db::Error*>(&e);
    if (!d) return false;
    switch (d->Number()) {
    case 3024:
    case 3035:
    case 3049:
    case 3051:
    case 3343:
        return true;
    default:
        return false;
    }
}

// A lost connection to the data server, or a data file that failed, is said
// in a box of the window the user works in, whatever window it is; the next
// action reads again. Installed with the run's shared values, which every
// window reaches.
[[maybe_unused]] const bool kAvvisoErrori = [] {
    forms::SetAvvisoErrori([](const std::exception& e) {
        // Said once already within this action: the action ends, and nothing more is said.
        if (db::PerditaRipetuta(e)) return true;
        // This copy's slot taken by another run: whatever window or road of
        // the card met it, it is said as the save says it, nothing written
        // under the working number.
        if (const auto* persa = dynamic_cast<const PostazionePersa*>(&e)) {
            const forms::Form* f = forms::App().ActiveForm();
            const std::string titolo = f ? text::Trim(f->Caption()) : std::string();
            forms::MsgBox(persa->Description(), forms::vbCritical, titolo.empty() ? "Prenotazioni" : titolo);
            return true;
        }
        // A write whose outcome the server could not tell: the user must know
        // it may be stored, whatever window wrote it.
        const auto* scrittura = dynamic_cast<const db::Error*>(&e);
        const bool ignoto = scrittura && scrittura->Number() == db::kEsitoIgnoto;
        if (!db::CollegamentoPerso(e) && !ErroreDiFile(e) && !ignoto) return false;
        const forms::Form* f = forms::App().ActiveForm();
        const std::string titolo = f ? text::Trim(f->Caption()) : std::string();
        const auto* d = dynamic_cast<const db::Error*>(&e);
        // Met after the action's change was stored: that change is there,
        // and the clerk is not to make it again.
        const std::string testo = d && (ModificaRegistrata() || ErroreDiFile(e)) ? TestoErrore(*d) : std::string(e.what());
        forms::MsgBox(testo, forms::vbExclamation, titolo.empty() ? "Prenotazioni" : titolo);
        return true;
    });
    // Every action of the user on the windows is one on the data server too:
    // a server that stops answering is waited for once in it. It is one on
    // the data folder as well: a folder is listed once in it.
    struct Ambito {
        files::Azione cartella;
        db::pg::Azione server;
    };
    forms::SetAmbitoAzione([] { return std::make_shared<Ambito>(); });
    return true;
}();
}  // namespace

Globals& G() { return Instance(); }

void ResetGlobals() {
    // The working number guarded went with the slot.
    db::NonCustodire();
    Instance() = Globals{};
}

bool StagioneCorrente() { return G().PrefissoStagione.empty(); }

}  // namespace core
