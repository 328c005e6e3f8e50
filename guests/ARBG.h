#pragma once
// "Tipo Presenze": the persons of one room line of the booking split into
// adults, teenagers, children and persons free of charge. The booking screen
// writes the room line into "paxpre" + workstation + ".pss" before it opens
// the dialog; "&Registra" stores the split in ARGB_Prenotazione at once. The
// table keeps one row per room (per type for lines by type), so the persons
// handed over are those of every line of the booking on that row.
#include <cstdint>
#include <string>

#include "platform/db/value.h"
#include "core/versione.h"
#include "platform/forms/forms.h"

namespace guests {

class ARBG : public forms::Form {
public:
    ARBG();

    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);  // 0 adults, 1 teenagers, 2 children, 3 free
    forms::ControlArray& T = Array("T", forms::Kind::CommandButton);    // 0 "&Registra", 1 "&Esci"

    void Form_Load() override;
    void Form_Activate() override;
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void T_Click(int Index);

private:
    // The room line as handed over: its persons are those of every line of
    // the booking on its row's key (the room, or the type for lines by type).
    int16_t Persone = 0;
    int32_t Prenotazione = 0;
    std::string TipoCamera, NumeroCamera;
    // Whether box `Index` holds a count of persons; otherwise it is named,
    // and keeps the cursor with its text selected.
    bool CasellaValida(int Index);
    // The persons the boxes before `Index` leave to place.
    double Restano(int Index) const;

    // The room line's row: hotel, booking, room type and room (" " for none).
    std::string Criterio() const;
    db::Params Parametri() const;
    // The booking as the window read it: nothing is written once another
    // workstation changed, moved or deleted it since.
    core::LetturaPrenotazione letta_;
};

}  // namespace guests
