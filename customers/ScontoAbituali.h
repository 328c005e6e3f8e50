#pragma once
// The department discounts of one regular customer for the current hotel:
// one line per department of `Reparti`, the discount typed into the selected
// line, every line written to `ScoRepAbi` by "&Registra". Opened through
// customers::ApriScontoAbituali(codice).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/db.h"
#include "platform/forms/forms.h"

namespace customers {

class ScontoAbituali : public forms::Form {
public:
    ScontoAbituali();

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Text1 = Single("Text1", forms::Kind::TextBox);
    forms::ControlArray& T = Single("T", forms::Kind::CommandButton);

    int32_t CodiceCliente = 0;  // the customer whose discounts are shown

    void Form_Activate() override;
    void List1_Click();
    void Text1_GotFocus();
    void Text1_KeyPress(int& KeyAscii);
    void T_Click();

    // A department line: code in 6 columns, a blank, the name in 20, a blank,
    // then the discount right-aligned in 3 columns when there is one (a
    // longer one runs on, whole).
    static std::string Riga(const std::string& sigla, const std::string& descrizione, const std::string& sconto);
    // The discount of a line as it shows it (column 29 to the end; "" when none).
    static std::string ScontoDellaRiga(const std::string& riga);

private:
    void Disegna();  // designer part
    void Carica();
    bool caricato_ = false;
    // Each listed department's discount as read (nullopt: no row): the save
    // writes only over the discounts this window saw.
    std::vector<std::pair<std::string, std::optional<double>>> letti_;
    // Whether every listed department's stored row is still as read.
    bool ScontiComeLetti(db::Recordset& rs) const;
};

}  // namespace customers
