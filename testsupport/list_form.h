#pragma once
// A bare window with one list and its heading, for tests and benchmarks of the
// routines that fill a list box.
#include <string>
#include <vector>

#include "platform/forms/forms.h"

class ElencoDiProva : public forms::Form {
public:
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    forms::ControlArray& Label1 = Single("Label1", forms::Kind::Label);
    ElencoDiProva() : Form("Elenco") {
        Add(List1, 0);
        Add(Label1, 0).SetCaption("Elenco");
    }
    std::vector<std::string> Righe() const {
        std::vector<std::string> r;
        for (int i = 0; i < List1->ListCount(); ++i) r.push_back(List1->List(i));
        return r;
    }
};
