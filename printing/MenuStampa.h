#pragma once
// The print menu of the reports of the availability chart: it sends the
// workstation print file to a destination of the printer table, shows it in
// either preview, or opens its dated copy in the word processor.
#include <string>
#include <string_view>

#include "platform/forms/forms.h"
#include "printing/conversione.h"

namespace printing {

class MenuStampa : public forms::Form {
public:
    MenuStampa();

    forms::ControlArray& Label1 = Single("Label1", forms::Kind::Label);
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);  // destinations of hotel 1
    forms::ControlArray& Combo2 = Single("Combo2", forms::Kind::ComboBox);  // installed Windows printers
    forms::ControlArray& Chk = Single("Chk", forms::Kind::CheckBox);        // compressed
    forms::ControlArray& Chk2 = Single("Chk2", forms::Kind::CheckBox);      // landscape
    forms::ControlArray& Chk3 = Single("Chk3", forms::Kind::CheckBox);      // two-sided
    // 0 "&Stampa", 1 preview, 2 "&Esci", 3 preview with changes, 4 word processor
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    std::string CodiceAssistenza;  // option letters, reread at every activation
    std::string FileWord;          // the dated copy made at loading

    void Form_Load() override;
    void Form_Activate() override;
    void Tasto_Click(int Index);

    std::string Converti2(std::string& Frase) { return printing::Converti2(Frase); }
    void StampaLaser(PaginaStampante& pagina, std::string_view Testo) { printing::StampaLaser(pagina, Testo); }

private:
    void Stampa();
};

}  // namespace printing
