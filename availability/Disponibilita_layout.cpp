// The designer part of the availability chart: the grid in its frame, the
// period and hotel boxes and the buttons below it. Sizes in twips; the
// activation places the buttons, frame and grid again from the window's size.
#include "availability/Disponibilita.h"

namespace availability {

namespace {

// One metric-compatible face everywhere: the serif and system faces of the
// original buttons and labels are not found on the desktops we run on.
const forms::Font kPulsanti{"Arial", 8.25};
const forms::Font kEtichette{"Arial", 8.25};
const forms::Font kCampi{"Arial", 8.25};

constexpr int kLarghezzaTasto = 1500, kAltezzaTasto = 400;

struct Pulsante {
    int index;
    const char* caption;
};
constexpr Pulsante kTasti[] = {{0, "&Dettagliato"}, {1, "&Ridotto"},     {2, "&Esci"},
                               {3, "&Prenotazione"}, {4, "Pre&ventivo"}, {5, "&Stampa"},
                               {6, "&Macro categorie"}};

}  // namespace

void Disponibilita::CreaControlli() {
    SetCaption("Disponibilità Camere ");
    SetFont(kCampi);
    // Wide enough for the fifteen days of the reduced and detailed views.
    Move(0, 0, 18600, 9000);

    Add(SSFrame1, 0).SetCaption("Situazione Attuale Camere ").SetFont(kEtichette).Move(60, 60, 0, 0);
    Add(Grid1, 0, &SSFrame1(0)).SetFont(kCampi).Move(120, 300, 0, 0);
    Grid1->SetCols(17).SetRows(200);

    Add(Label1, 0).SetCaption("Inizio Periodo .....:").SetFont(kEtichette).Move(240, 0, 1800, 315);
    Add(Text1, 0).SetFont(kCampi).SetMaxLength(10).Move(2100, 0, 1150, 315);
    Add(SpinButton1, 0).Move(3260, 0, 255, 315);
    Add(Label1, 1).SetCaption("Cambia Hotel ......:").SetFont(kEtichette).Move(240, 0, 1800, 315);
    Add(Combo1, 0).SetFont(kCampi).SetStyle(2).Move(2100, 0, 4200, 315);

    for (const Pulsante& p : kTasti)
        Add(Tasto, p.index).SetCaption(p.caption).SetFont(kPulsanti).Move(0, 0, kLarghezzaTasto, kAltezzaTasto);
    Disponi();
}

}  // namespace availability
