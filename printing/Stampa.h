#pragma once
// The listing dialog: up to eight criteria on the table a listing definition
// names, the order, compressed or normal print and the printer; prints or
// previews the listing and keeps the criteria as the listing's saved filter.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/forms.h"
#include "printing/filtro_stampa.h"
#include "printing/listato.h"

namespace printing {

class Stampa : public forms::Form {
public:
    Stampa();

    // 0-7 field of criteria rows 0-7, 8 order field, 9 printer
    forms::ControlArray& Combo1 = Array("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& Combo2 = Array("Combo2", forms::Kind::ComboBox);  // operator of rows 0-7
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);     // value of rows 0-7
    forms::ControlArray& Opt = Array("Opt", forms::Kind::OptionButton);    // 0 "Compresso", 1 "Non Compresso"
    // 0 "&Stampa", 1 "&Esci", 2 "&Anteprima", 3 "Salva &Filtro"
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);
    // 0 "Selezione Dati ", 1 "In Ordine di ... ", 2 "Stampante ", 3 "Tipo Stampa "
    forms::ControlArray& Frame1 = Array("Frame1", forms::Kind::Frame);

    void Form_Load() override;
    void Form_Activate() override;
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Tasto_Click(int Index);

private:
    void Disegna();
    void Esegui(bool anteprima);  // "&Stampa" and "&Anteprima"
    void ApplicaFiltro();
    RigheCriteri Righe() const;

    std::string fileStp_;
    std::string database_, tabella_;  // from line 1 of the definition
    bool campiCaricati_ = false;      // the field boxes are filled once per opening
    // The placeholder ("Param1".."Param8") each row's value came from, and
    // the value it gave: a row whose text is that value when the filter is
    // saved keeps the placeholder, whatever keys were pressed in it meanwhile,
    // so that the listing opens for the next person, card or booking with
    // that one's value, never with the value of the one it was saved for.
    struct RigaSegnaposto {
        std::string nome, valore;
    };
    std::array<RigaSegnaposto, RigheCriterio> segnaposto_;
};

// Runs the listing engine and puts the listing out on the printer chosen
// ("---" for the preview: the workstation print file). "" when done, else
// why the listing could not be printed.
std::string EseguiStampa(std::string_view fileStp, std::string_view stampante, const CriteriStampa& criteri,
                         std::string_view campoOrdine, bool compresso);

}  // namespace printing
