/*
 * Runs the list preview from loading to printing. Loading reads the print file into file_, and the
 * first activation turns it into list entries and fills the printer combo. From then on the list
 * is the working copy: a click copies a line into Text1, Enter writes it back, and both printing
 * and mailing collect their lines from the list. Edits therefore last only while the form is open.
 */
#include "printing/Anteprima1.h"

#include "platform/files/files.h"
#include "printing/conversione.h"
#include "printing/file_stampa.h"
#include "printing/posta.h"
#include "printing/stampanti.h"
#include "printing/uscita_stampa.h"

namespace printing {

namespace {
constexpr const char* TitoloErrori = "Riporto Clienti";
}

void ApriAnteprima1() { forms::App().Get<Anteprima1>().Show(forms::vbModal); }

void Anteprima1::Form_Load() {
    CentreOnScreen();
    riempita_ = false;
    file_ = files::Exists(NomeFileStampa()) ? LeggiFileStampa() : std::nullopt;
    Chk->SetValue(1);
}

void Anteprima1::Form_Unload(int&) { file_.reset(); }

void Anteprima1::Form_Activate() {
    // A later activation would refill the list from file_ and drop the user's corrections.
    if (riempita_) return;
    riempita_ = true;
    Combo1->Clear();
    CodiceAssistenza = LeggiOpzioniStampa();
    for (const auto& d : ElencoStampanti(Lettore::Menu)) Combo1->AddItem(d);
    if (Combo1->ListCount() == 0 || !file_) {
        Unload();
        return;
    }
    Combo1->SetListIndex(0);
    List1->Clear();
    // Always converted: the list shows what a line printer would print.
    for (std::string riga : *file_) List1->AddItem(ConvertiAccenti(riga));
}

void Anteprima1::List1_Click() {
    if (List1->ListIndex() < 0) return;
    Text1->SetText(List1->List(List1->ListIndex()));
    Text1->SetFocus();
}

void Anteprima1::Text1_KeyPress(int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    // Zeroing the key swallows the Enter, so the text box does not handle it as well.
    KeyAscii = 0;
    const int i = List1->ListIndex();
    if (i < 0) return;  // nothing chosen to replace
    List1->SetList(i, Text1->Text());
    // The line after the edited one must exist before it is selected. With two lines and i = 1,
    // the blank entry makes three and the selection moves to 2.
    if (i == List1->ListCount() - 1) List1->AddItem(" ");
    List1->SetListIndex(i + 1);
}

void Anteprima1::Tasto_Click(int Index) {
    switch (Index) {
    case 0:
        Unload();
        break;
    case 1:
        if (List1->Font().Size > 1) List1->SetFontSize(List1->Font().Size - 1);
        // Put the height back after each font change, so that the list does not run over the
        // controls below it.
        FissaAltezza();
        break;
    case 2:
        List1->SetFontSize(List1->Font().Size + 1);
        FissaAltezza();
        break;
    case 3:
        List1->AddItem(" ");
        break;
    case 5:
        try {
            Stampa();
        } catch (const std::exception& e) {
            forms::MsgBox(e.what(), forms::vbOKOnly + forms::vbExclamation, TitoloErrori);
        }
        break;
    default:
        break;
    }
}

void Anteprima1::InviaEMail(const forms::Control& Lista) {
    std::vector<std::string> righe;
    for (int i = 0; i < Lista.ListCount(); ++i) righe.push_back(Lista.List(i));
    InviaPosta(PostaDaLista(righe));
}

void Anteprima1::Stampa() {
    if (Chk1->Value() == 1) {
        InviaEMail(*List1);
        return;
    }
    const bool compresso = Chk->Value() == 1;
    const auto scelta = LeggiStampaScelta(Combo1->Text(), compresso);
    if (!scelta) return;
    std::vector<std::string> righe;
    for (int i = 0; i < List1->ListCount(); ++i) righe.push_back(List1->List(i));

    ModoStampa modo;
    modo.Compresso = compresso;
    modo.Orizzontale = Chk2->Value() == 1;
    modo.PaginaMenu = false;
    modo.Enfasi = false;
    // Both settings hang on letters in CodiceAssistenza, read at the first activation: "U" turns
    // RigheVuote on, while "K" turns Converti off. With "K" alone both are false.
    modo.RigheVuote = CodiceAssistenza.find('U') != std::string::npos;
    modo.Converti = CodiceAssistenza.find('K') == std::string::npos;

    std::string errore;
    if (scelta->Numeri.StampanteWindows()) {
        // An empty list returns before a print document is opened.
        if (righe.empty()) return;
        auto documento = ApriDocumentoStampa(scelta->Stampante, scelta->Bersaglio, errore);
        if (documento) {
            StampaSuDocumento(*documento, *scelta, righe, modo);
            errore = documento->Errore();
        }
    } else {
        StampaSuPorta(*scelta, righe, modo, errore);
    }
    if (!errore.empty()) forms::MsgBox(errore, forms::vbOKOnly + forms::vbExclamation, TitoloErrori);
}

}  // namespace printing
