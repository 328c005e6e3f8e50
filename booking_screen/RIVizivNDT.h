#pragma once
// The booking screen: the program's main window, where one booking is typed
// and changed. The controls live in indexed arrays, one handler per event and
// array switching on the index; the designer part (RIVizivNDT_layout.cpp)
// creates every control in its place.
#include <array>
#include <cstdint>
#include <string>

#include "platform/db/value.h"
#include "platform/forms/forms.h"

namespace booking_screen {

class RIVizivNDT : public forms::Form {
public:
    RIVizivNDT();

    // ---- Controls -------------------------------------------------------------
    forms::ControlArray& SSFrame1 = Array("SSFrame1", forms::Kind::Frame);  // 0 card, 1 selected, 2 booked rooms
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);      // 0..43, no 33
    forms::ControlArray& List1 = Array("List1", forms::Kind::ListBox);      // 0..4
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);      // 0..48
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);  // 0..20
    forms::ControlArray& Sp1 = Array("Sp1", forms::Kind::SpinButton);       // 0, 1
    forms::ControlArray& c = Array("c", forms::Kind::Label);                // 0, 23
    forms::ControlArray& Combo7 = Array("Combo7", forms::Kind::ComboBox);   // 0
    forms::ControlArray& Combo1 = Single("Combo1", forms::Kind::ComboBox);
    forms::ControlArray& Combo2 = Single("Combo2", forms::Kind::ComboBox);
    forms::ControlArray& Combo3 = Single("Combo3", forms::Kind::ComboBox);
    forms::ControlArray& Combo4 = Single("Combo4", forms::Kind::ComboBox);
    forms::ControlArray& Combo5 = Single("Combo5", forms::Kind::ComboBox);
    forms::ControlArray& Combo6 = Single("Combo6", forms::Kind::ComboBox);
    forms::ControlArray& Label2 = Single("Label2", forms::Kind::Label);
    forms::ControlArray& Line1 = Single("Line1", forms::Kind::Line);

    // ---- Values the screen keeps between events -------------------------------
    // What List1(0) shows: the index of the field whose code list it holds
    // (5, 6, 18, 21, 27, 34), 30 the booking list, 0 nothing.
    std::int16_t ModoListaCodici = 0;
    std::int32_t CodiceClientePreno = 0;   // ClientiAbituali.Codice, 0 none
    std::int32_t CodiceAgenziaPreno = 0;   // first booking agency, 0 none
    std::int32_t CodiceAgenzia2Preno = 0;  // second booking agency, 0 none
    std::int32_t CodiceDittaPreno = 0;     // billed company, 0 none
    std::string TipoPrenotazioneCorrente;  // status letter of the booking loaded
    std::int16_t PrenotazioneCaricata = 0; // 1 once a stored booking was loaded
    std::string EsitoRicerca;              // outcome of the booking search
    std::int32_t UltimaPrenotazioneRegistrata = 0;
    // Kind of the holder of the allotment the booking draws from: "D"
    // company, "A" agency; stored in the header's `Operatore`.
    std::string TipoTitolareAllotment;
    // The picked room line waiting for reconfirmation.
    std::string CameraScelta, TipoCameraScelta, ArrivoCameraScelta, PartenzaCameraScelta,
        ArrivoPrecedente, PartenzaPrecedente;
    std::array<std::string, 50> ModelliLettera;  // template files of the lines of List1(4)

    // Set by the start-up: 1 until the first activation has run; the arrival
    // hour and the deposit-terms item a new booking starts with.
    std::int16_t PrimaAttivazione = 0;
    std::string OraArrivoStandard = "20";
    std::int16_t IndiceCaparraBase = 0;

    // ---- Start and end of the program ------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

    // ---- A stored booking onto the screen (RIVizivNDT_caricamento.cpp) ----------
    // Loads the booking in NumeroPrenotazione; the current hotel follows it.
    void RecuperaPrenotazione();
    // The dated notes of the booking on the screen into List1(3).
    void AggiornaLista();
    // A new booking filled from the handed quote (first activation only).
    void DatiPreventivo();

    // ---- Event handlers -------------------------------------------------------
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_KeyDown(int Index, int& KeyCode, int Shift);
    void Text1_GotFocus(int Index);
    void Text1_LostFocus(int Index);
    void Text1_DblClick(int Index);
    void Tasto_Click(int Index);
    void Tasto_KeyPress(int Index, int& KeyAscii);
    void Tasto_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void List1_Click(int Index);
    void List1_DblClick(int Index);
    void Combo1_Click();
    void Combo1_KeyPress(int& KeyAscii);
    void Combo2_KeyPress(int& KeyAscii);
    void Combo7_Click(int Index);
    void Sp1_SpinUp(int Index);
    void Sp1_SpinDown(int Index);

    // ---- The booking save (RIVizivNDT_registra.cpp) ------------------------------
    // "&Registra": checks, operator, then the booking stored under its real
    // number and the screen reset to a new booking; a failure offers to put
    // the stored booking back as it was.
    void RegistraPreno();
    // The checks before anything is written; see the enum.
    enum class EsitoControllo { Valida, Rifiutata, RifiutataChiudi };
    EsitoControllo CtrlPreno();

private:
    struct Registrazione;  // one run of the save
    void EseguiRegistrazione(Registrazione& r);
    void RegistraCamere(Registrazione& r);
    void RecuperaRegistrazione(Registrazione& r, const db::Error& e);
    void AzzeraPrenotazione();
    void ChiudiRegistrazione(Registrazione& r);

    void CreaControlli();   // the designer part
    void CollegaEventi();
    void PassaIndirizzoAlleCarte();  // card and contact in place of the address
    void ColoraCampi();
    bool avviato_ = false;  // the load ran to its end
    void CaricaCamere(std::int16_t hotel, const std::string& tipoPrenotazione);
};

}  // namespace booking_screen
