#pragma once
// The day detail of the availability chart: for the current hotel and one
// day, what occupies the rooms, line by line (room lines of bookings, rooms
// with lodged guests, rooms out of service), narrowed to the room type and
// the label of the chart row that was opened, with a totals line. A chosen
// line is handed to a second copy of the program; the list can be printed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/text/currency.h"

namespace availability {

// One line of the list: 200 characters in 19 fixed fields, each followed by
// "|". The field positions are the ones the selection reads back.
struct RigaDettaglio {
    std::string cliente, ditta, agenzia;  // cut to 30, 25, 25 by the caller
    std::string quantita;                 // shown value, cut to 3, right-aligned
    std::string tipo, camera;             // cut to 5 and 6
    std::string arrivo, partenza;         // YYYYMMDD as stored
    std::string genere;                   // "Pren", "All." or "Ina."
    std::string numero;                   // right-aligned in 6; blank for out-of-order rooms
    std::string stato;                    // padded to 14
    std::string scadenza;                 // YYYYMMDD or blank
    text::Currency importo;
    std::string arrangiamento;            // as found, left-aligned in 7
    // The board field the persons go into: 0 RO .. 4 AI; -1 none of the
    // five (five blank fields); -2 a board type outside the table (the
    // line stops after the arrangement field).
    int trattamento = -1;
    int persone = 0;
};
std::string ComponiRigaDettaglio(const RigaDettaglio& r);

// Board field of an arrangement's `Tipo`: 0 RO "S", 1 BB "C", 2 HB "M"/"1",
// 3 FB "P", 4 AI "A"; -2 for any other type.
int CampoTrattamento(const std::string& tipo);

// The day's running totals.
struct TotaliDettaglio {
    int camere = 0;
    text::Currency importo;
    int persone[5] = {0, 0, 0, 0, 0};
};
std::string RigaTotaliDettaglio(const TotaliDettaglio& t);

class DettaglioDispo : public forms::Form {
public:
    DettaglioDispo();

    forms::ControlArray& SSFrame1 = Single("SSFrame1", forms::Kind::Frame);
    forms::ControlArray& Label1 = Single("Label1", forms::Kind::Label);
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    // 0 "&Esci", 1 "&Stampa", 2 "+", 3 "-"
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);

    // Inputs copied from the booking-search record when the dialog loads.
    std::string TipoCameraRiga, EtichettaRiga, GiornoDettaglio;
    int32_t AltezzaLista = 0;

    void Form_Load() override;
    void Form_Activate() override;
    void List1_Click();
    void Tasto_Click(int Index);

    // Persons lodged in room `NCam` on day `DataR` (YYYYMMDD) in the current
    // hotel, departed ones and every member of the party counted. Throws
    // db::Error when the guest cards cannot be read.
    int16_t PaxCam(const std::string& NCam, const std::string& DataR);

    // The lines of the day as the activation fills them (also for the
    // benchmark): booking, lodged-guest and out-of-order lines, the dash
    // lines and the totals line. Throws db::Error on a failing read.
    std::vector<std::string> RigheGiorno() const;

private:
    void Disponi();
    void Colloca();  // where the detail opens, and its size
    void CambiaCarattere(double passo);
};

}  // namespace availability
