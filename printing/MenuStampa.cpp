/*
 * Runs the modal print menu. Loading makes a dated copy of the print file and lists the installed
 * printers; activation rereads the option letters and the destinations; the buttons print, preview
 * or open the copy. Printing combines the chosen destination with the check boxes and sends the
 * lines to a Windows printer document or to a port. Loading has to come first because it sets
 * FileWord, and activation has to precede a print because it fills Combo1 and CodiceAssistenza.
 */
#include "printing/MenuStampa.h"

#include <cstdio>
#include <optional>

#include "core/globals.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/process/process.h"
#include "printing/Anteprima.h"
#include "printing/Anteprima1.h"
#include "printing/aperture.h"
#include "printing/file_stampa.h"
#include "printing/stampanti.h"
#include "printing/uscita_stampa.h"

namespace printing {

namespace {

constexpr const char* TitoloStampa = "Stampa";

// The stamp stops at the minute: 5 March 2024 at 09:07 gives 202403050907, so two loads within one
// minute share a name.
std::string NomeCopiaWord() {
    const files::DateTime t = files::Now();
    char data[16];
    std::snprintf(data, sizeof data, "%04d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute);
    return "doc\\" + NomeFileStampa() + data + ".doc";
}

bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

void ApriMenuStampa() { forms::App().Get<MenuStampa>().Show(forms::vbModal); }

void MenuStampa::Form_Load() {
    CentreOnScreen();
    if (core::G().NumeroHotel == 0) core::G().NumeroHotel = 1;
    // The copy is a convenience: without it the menu still prints.
    FileWord = NomeCopiaWord();
    if (files::MakeFolder("doc")) files::Copy(NomeFileStampa(), FileWord);
    Combo2->Clear();
    const auto stampanti = StampantiInstallate();
    for (const auto& s : stampanti) Combo2->AddItem(s);
    if (stampanti.empty()) Combo2->AddItem(NessunaStampante);
    Chk->SetValue(1);
}

// Runs again when a preview closes, so the list is rebuilt and the selection returns to the first
// destination.
void MenuStampa::Form_Activate() {
    Combo1->Clear();
    CodiceAssistenza = LeggiOpzioniStampa();
    for (const auto& d : ElencoStampanti(Lettore::Menu)) Combo1->AddItem(d);
    if (Combo1->ListCount() == 0) {
        Unload();
        return;
    }
    Combo1->SetListIndex(0);
}

void MenuStampa::Tasto_Click(int Index) {
    switch (Index) {
    case 0:
        Stampa();
        break;
    case 1:
        ApriAnteprima();
        break;
    case 2:
        Unload();
        break;
    case 3:
        ApriAnteprima1();
        break;
    case 4: {
        std::string errore;  // as the system opens it: a missing copy is the viewer's to tell
        process::CurrentLauncher().OpenDocument(FileWord, errore);
        break;
    }
    default:
        break;
    }
}

void MenuStampa::Stampa() {
    const bool compresso = Chk->Value() == 1;
    std::optional<StampaScelta> scelta;
    try {
        scelta = LeggiStampaScelta(Combo1->Text(), compresso);
    } catch (const std::exception& e) {
        forms::MsgBox(e.what(), forms::vbOKOnly + forms::vbExclamation, TitoloStampa);
        return;
    }
    if (!scelta) return;
    // The placeholder of "no printer installed" names no target.
    const std::string& scelto = Combo2->Text();
    // A blank or placeholder choice leaves the target that LeggiStampaScelta returned.
    if (!Blank(scelto) && scelto != NessunaStampante) scelta->Bersaglio = scelto;

    ModoStampa modo;
    modo.Compresso = compresso;
    modo.Orizzontale = Chk2->Value() == 1;
    modo.FronteRetro = Chk3->Value() == 1;
    // U switches RigheVuote on and K switches Converti off: "UK" gives true and false, no letters
    // give false and true.
    modo.RigheVuote = CodiceAssistenza.find('U') != std::string::npos;
    modo.Converti = CodiceAssistenza.find('K') == std::string::npos;
    const auto righe = LeggiFileStampa();

    std::string errore;
    if (scelta->Numeri.StampanteWindows()) {
        // Without a print file a Windows printer gets no document, while the port branch still
        // receives the empty optional and sends its control sequence.
        if (!righe) return;
        auto documento = ApriDocumentoStampa(scelta->Stampante, scelta->Bersaglio, errore);
        if (documento) {
            StampaSuDocumento(*documento, *scelta, *righe, modo);
            // An opening failure has already filled errore; a document that did open reports its
            // own error here, after the lines have gone out.
            errore = documento->Errore();
        }
    } else {
        StampaSuPorta(*scelta, righe, modo, errore);
    }
    if (!errore.empty()) forms::MsgBox(errore, forms::vbOKOnly + forms::vbExclamation, TitoloStampa);
}

}  // namespace printing
