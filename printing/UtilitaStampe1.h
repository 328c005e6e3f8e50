#pragma once
// The print-utility launcher: a hand-made list of the installation's prints
// and outside programs ("QXUtils" + N + ".txt" in the data folder, one
// "title,target" entry a line), run one at a time after the operator step,
// each run logged. Also letters by language and, behind an access code, any
// program of the suite folder typed by name.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace printing {

// One entry of a list: the title as written before the first comma, the
// target after it with the blanks around it removed.
struct VoceElencoStampe {
    std::string TitoloVoce;
    std::string ProgrammaVoce;
};
// The entry of a list line; nullopt for a line without a comma.
std::optional<VoceElencoStampe> LeggiVoce(const std::string& riga);
// "stp", "exe", "st2", "st3" (the last three characters, lower case) or ""
// for a document.
std::string TipoVoce(const std::string& programma);

class UtilitaStampe1 : public forms::Form {
public:
    UtilitaStampe1();

    forms::ControlArray& Grid1 = Single("Grid1", forms::Kind::Grid);
    forms::ControlArray& Label1 = Single("Label1", forms::Kind::Label);
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);  // language files
    forms::ControlArray& Combo2 = Single("Combo2", forms::Kind::ComboBox);  // letters of the language
    // 0 "&Altro", 1 "&Esci"
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    void Form_Load() override;
    void Form_Activate() override;
    void Grid1_EseguiVoce();
    void Combo1_Click();
    void Combo2_Click();
    void Tasto_Click(int Index);
    void Tasto_KeyDown(int Index, int& KeyCode, int Shift);

    // Whether a pick of a row is taken: off from a run's start to the end of
    // its operator step (or until the window is active again), so one pick
    // never starts an entry twice.
    bool AccettaScelta = true;

private:
    std::string NomeElenco() const;
    std::string Prefisso() const;  // of the language chosen in Combo1
    void Esegui(const std::string& programma);
    void Altro();
};

}  // namespace printing
