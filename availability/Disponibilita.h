#pragma once
// The availability chart: for one hotel, the free rooms of each bedroom type
// day by day (reduced view), the occupied, confirmed, optioned, allotment and
// free rooms (detailed view), or the free rooms per macro category. While it
// is open it may switch the current hotel; closing it puts back the hotel of
// its opening and the availability recordsets kept open for the run.
#include <cstdint>
#include <string>

#include "platform/forms/forms.h"

namespace availability {

class Disponibilita : public forms::Form {
public:
    Disponibilita();

    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Text1 = Single("Text1", forms::Kind::TextBox);
    forms::ControlArray& SpinButton1 = Single("SpinButton1", forms::Kind::SpinButton);
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);
    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& Grid1 = Single("Grid1", forms::Kind::Grid);

    enum class Vista { Ridotta, Dettagliata, Macro };

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void Combo1_Click();
    void Grid1_ApriCella();
    void Grid1_KeyPress(int& KeyAscii);
    void Text1_Click();
    void Text1_GotFocus();
    void Text1_KeyPress(int& KeyAscii);
    void SpinButton1_SpinDown();
    void SpinButton1_SpinUp();
    void Tasto_Click(int Index);

    // Draws the grid in the view for the current hotel from InizioPeriodo.
    void RidisegnaDisponibilita(Vista vista);
    Vista VistaCorrente() const;

    std::string InizioPeriodo;       // "DD/MM/YYYY"; empty until the first activation
    int16_t VistaDettagliata = 0;    // 1 while the detailed view is on the grid
    int16_t HotelApertura = 0;       // the hotel current when the chart opened
    std::string NomeHotel;           // name of the hotel last picked, " " when unknown

private:
    void CreaControlli();  // the designer part (Disponibilita_layout.cpp)
    void Disponi();        // places buttons, frame and grid from the window's size
    void RiempiHotel();    // the hotel box, with the current hotel picked
    void Invio();          // Enter in the start-date box
    void Sposta(int giorni);
    void ApriCategoria(int riga);
    void Prenotazione();
    void Preventivo();
    void Stampa();
};

}  // namespace availability
