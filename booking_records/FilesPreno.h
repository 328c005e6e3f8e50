#pragma once
// Documents linked to the booking NumeroPrenotazione of the current hotel:
// references (folder and file name) to files anywhere on the workstation,
// never copies. Paths use "/" and the drive field holds the first two
// characters of the folder path.
#include <string>
#include <vector>

#include "core/versione.h"
#include "platform/forms/forms.h"

namespace booking_records {

class FilesPreno : public forms::Form {
public:
    FilesPreno();

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& Drive1 = Single("Drive1", forms::Kind::DriveList);
    forms::ControlArray& Dir1 = Single("Dir1", forms::Kind::DirList);
    forms::ControlArray& File1 = Single("File1", forms::Kind::FileList);
    forms::ControlArray& Label1 = Single("Label1", forms::Kind::Label);
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    // 0 "&Registra", 1 "&Stampa", 2 "&Cancella", 3 "&Esci"
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    void Form_Load() override;
    void Form_Activate() override;
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void List1_Click();
    void List1_DblClick();
    void Tasto_Click(int Index);

    // The file last clicked in File1 during the run; kept across openings.
    static std::string& NomeFileScelto();

private:
    void Ricarica();
    bool Naviga(bool avvisa);
    void Apri(const std::string& percorso);

    struct Collegamento {
        std::string cartella, file;
    };
    std::vector<Collegamento> collegamenti_;  // the rows behind List1, line by line
    // The booking as the list was read: a link written from a list read
    // before another workstation's change of the booking is refused.
    core::LetturaPrenotazione letta_;
};

}  // namespace booking_records
