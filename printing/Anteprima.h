#pragma once
// The text preview of the workstation print file: one page at a time in an
// editable box, larger or smaller type, saved back into the print file,
// handed to the mail sender, or exported to CSV for the spreadsheet program.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace printing {

class Anteprima : public forms::Form {
public:
    Anteprima();

    forms::ControlArray& Text1 = Single("Text1", forms::Kind::TextBox);
    // 0 "&Esci", 1 "&Riduci", 2 "E&spandi", 3 "&Avanti", 4 "&Inizio", 5 "E-&mail", 6 "Sa&lva", 7 "E&xcel"
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    // The page shown: the characters read for it and whether the file goes on.
    std::string RigaLetta;
    int32_t CaratteriLetti = 0;
    int16_t AltrePagine = 0;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void Tasto_Click(int Index);

    // Writes the print file named by Testo as "<Testo>.csv"; false (after
    // telling the user) when the file cannot be read or the CSV not written.
    bool ConvertiXLS(const std::string& Testo);
    void InviaEMail(const std::string& Testo);

private:
    void Apri();    // reads the print file again from its beginning
    void Chiudi();
    void RiempiPagina(int32_t limite);
    void Disponi();  // the box fills the window, the buttons along its bottom
    void Salva();

    // The print file as read when it was (re)opened, and where the reading
    // stands; the page shown holds the lines [inizioPagina_, finePagina_) of
    // the file (after a save, of the file saved).
    bool aperto_ = false;
    std::vector<std::string> righe_;
    size_t posizione_ = 0, inizioPagina_ = 0, finePagina_ = 0;
};

// Shows the preview of the workstation print file modally; it closes at once,
// without a word, when there is no print file.
void ApriAnteprima();

// The CSV line of one print line, with the export's settings.
struct SeparatoriXLS {
    std::string SeparatoreCampi = ",";
    std::string SeparatoreDecimali = ".";
    std::string SimboloValuta = "€";
};
SeparatoriXLS LeggiSeparatoriXLS();  // "SeparatoreXLS.txt", defaults for missing lines
std::string RigaXLS(const std::string& riga, const SeparatoriXLS& s);

}  // namespace printing
