// The designer part of the booking screen: every control in its place, with
// its caption, width, font and colour. Sizes in twips. The frames stand where
// the design puts them; inside them the rows are laid out by the row helper so
// that labels stand beside their fields and columns line up across rows.
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/camere_comuni.h"

#include "core/valori_digitati.h"
#include "platform/forms/layout.h"

namespace booking_screen {

namespace {


using forms::RGB;

const forms::Font kFieldFont{"Arial", 7.5, true};  // entry fields and drop-down boxes
const forms::Font kListFont{"Courier New", 8.25};  // fixed pitch: list columns stay aligned
const forms::Font kListFontSmall{"Courier New", 7.5};  // List1(2), List1(3)
const forms::Font kLabelFont{};  // the form's own font
constexpr forms::Color kListColor = RGB(255, 255, 192);
constexpr forms::Color kLettersColor = RGB(255, 192, 192);
constexpr forms::Color kComboColor = RGB(255, 224, 192);
constexpr forms::Color kHeadingColor = RGB(192, 255, 255);

constexpr int kRow = 285, kGap = 30, kHeadingRow = 240;

// Most characters each entry field takes as typed (no field 33).
struct Lunghezza {
    int index, max;
};
constexpr Lunghezza kMaxLength[] = {
    {0, 100}, {1, 100}, {2, 100}, {3, 20},  {4, 3},   {5, 6},   {6, 6},   {7, 8},   {8, 2},
    {9, 2},   {10, 10}, {11, 100}, {12, 8}, {13, 100}, {14, 2}, {15, 10}, {16, 10}, {17, 3},
    {18, 6},  {19, 6},  {20, 3},  {21, 6},  {22, 8},  {23, 100}, {24, 100}, {25, 100},
    {26, 50}, {27, 6},  {28, 3},  {29, 4},  {30, 6},  {31, 3},  {32, 6},  {34, 100},
    {35, 100}, {36, 50}, {37, 50}, {38, 100}, {39, 10}, {40, 6}, {41, 100}, {42, 100}, {43, 6},
};

}  // namespace

void RIVizivNDT::CreaControlli() {
    SetCaption(TitoloScheda);
    SetFont(forms::Font{"Arial", 8.25});
    // Client area 13620 x 7770 plus the window's border and title bar.
    Move(0, 0, 13740, 8220);
    CentreOnScreen();

    // ---- Frames ------------------------------------------------------------------------
    Add(SSFrame1, 0).Move(120, 0, 6900, 6915).SetCaption("Scheda Prenotazione");
    Add(SSFrame1, 1).Move(7200, 0, 6300, 1365).SetCaption("Camere Selezionate");
    Add(SSFrame1, 2).Move(7200, 1350, 6300, 5565).SetCaption("Camere Prenotate");

    // ---- Booking card ------------------------------------------------------------------
    {
        // Columns of the card: first label and its field, then the second and third
        // label/field pairs; every row ends at R.
        constexpr int L = 1450, F1 = 1600, C2 = 3250, L2 = 870, C3 = 5200, L3 = 800,
                      F3 = C3 + L3 + 60, R = 6810, Code = 750;
        forms::RowLayout rows(SSFrame1(0), 90, 240, kRow, kGap);
        rows.labelFont(kLabelFont).fieldFont(kFieldFont);

        rows.next().label(Label2, 0, "(A)", 400).at(R - 1500).button(Tasto, 11, "Storico Soggiorni", 1500);
        rows.next().label(Label1, 0, "Nome Cliente ...:", L).field(Text1, 0, R - 480 - F1).button(Tasto, 9, "Sc.", 420);
        rows.next().label(Label1, 1, "A conto Ditta ..:", L).field(Text1, 1, R - 480 - F1).button(Tasto, 5, "Sc.", 420);
        rows.next().label(Label1, 2, "Prenotato da (1)", L).field(Text1, 2, R - 480 - F1).button(Tasto, 6, "Sc.", 420);
        rows.next().label(Label1, 27, "Prenotato da (2)", L).field(Text1, 24, R - 480 - F1).button(Tasto, 7, "Sc.", 420);
        rows.next().label(Label1, 29, "N. Voucher .....:", L).field(Text1, 26, C2 - 60 - F1)
            .at(C2).label(Label1, 3, "N.Telef:", L2).field(Text1, 3, C3 - 60 - (C2 + L2 + 60))
            .at(C3).label(Label1, 4, "N.Prs:", L3).field(Text1, 4, 400);
        rows.next().label(Label1, 5, "Arrangiamento :", L).field(Text1, 5, Code)
            .at(C2).label(Label1, 6, "Tariff. .:", L2).field(Text1, 6, Code)
            .at(C3).label(Label1, 7, "Prezzo :", L3).field(Text1, 7, R - F3);
        rows.next().label(Label1, 8, "Ora Arrivo .......:", L).field(Text1, 8, 360)
            .at(C2).label(Label1, 9, "Time Limit :", L2).field(Text1, 9, 360)
            .at(C3).label(Label1, 30, "Calend.:", L3).field(Text1, 27, Code);
        rows.next().label(Label1, 11, "Tipo Prenotazione :", L).field(Combo1, 0, 1700)
            .label(Label1, 10, "Data Scad. Opzione :", 1600).field(Text1, 10, 900);
        rows.next().label(Label1, 12, "Indirizzo ..........:", L).field(Text1, 11, C3 - 60 - F1)
            .at(C3).label(Label1, 33, "Stato .......:", L3).field(Text1, 30, Code);
        rows.next().label(Label1, 13, "C.A.P. :", L).field(Text1, 12, 800)
            .label(Label1, 14, "Località :", 700).field(Text1, 13, C3 - 60 - 3220)
            .at(C3).label(Label1, 15, "Provincia :", L3).field(Text1, 14, 360);
        rows.next().label(Label1, 45, "Modalità :", L).field(Combo3, 0, 1250).field(Combo5, 0, 1220)
            .label(Label1, 32, "Prev.:", 440).field(Text1, 29, C3 - 60 - 4690)
            .at(C3).label(Label1, 34, "Nazione ..:", L3).field(Text1, 32, Code);
        rows.next().label(Label1, 28, "Note ..:", L).field(Text1, 25, C3 - 60 - F1)
            .at(C3).label(Label1, 46, "S.Cap", 500).field(Combo6, 0, R - (C3 + 560));
        rows.next().label(Label1, 47, "Rif.Acc.", L).field(Combo4, 0, 2400)
            .label(Label1, 36, "Tipo Cl.", 620).field(Text1, 34, R - 4740);
        rows.next().label(Label1, 43, "Mail ..:", L).field(Text1, 42, R - F1);

        rows.labelFont(kListFont);
        rows.next(kHeadingRow).label(Label1, 16, camere::IntestazioneElencoPrenotazioni, 6735, kHeadingRow);
        rows.next(1530).place(List1, 0, 6735, 1530);

        // Credit card and contact person: hidden until the settings put them in the
        // places of the address (row 10) and of postcode and town (row 11).
        auto& frame = SSFrame1(0);
        Add(Label1, 41, &frame).SetCaption("Carta di Credito");
        Label1(41).Move(Label1(12).Left(), Label1(12).Top(), Label1(12).Width(), Label1(12).Height());
        Add(Text1, 36, &frame).SetFont(kFieldFont);
        Text1(36).Move(Text1(11).Left(), Text1(11).Top(), Text1(11).Width(), Text1(11).Height());
        Add(Label1, 42, &frame).SetCaption("Referente .....:");
        Label1(42).Move(Label1(13).Left(), Label1(13).Top(), Label1(13).Width(), Label1(13).Height());
        Add(Text1, 37, &frame).SetFont(kFieldFont);
        Text1(37).Move(Text1(12).Left(), Text1(12).Top(),
                       Text1(13).Left() + Text1(13).Width() - Text1(12).Left(), Text1(12).Height());
        for (forms::Control* hidden : {&Label1(41), &Text1(36), &Label1(42), &Text1(37)})
            hidden->SetVisible(false);
    }

    // ---- Selected rooms ----------------------------------------------------------------
    {
        forms::RowLayout rows(SSFrame1(1), 90, 240, kRow, kGap);
        rows.labelFont(kListFont);
        rows.next(kHeadingRow).label(Label1, 17, "Elenco", 6120, kHeadingRow);
        rows.next(780).place(List1, 1, 6120, 780);
    }

    // ---- Booked rooms: the room line (left) and the notes panel (right) ----------------
    {
        constexpr int L = 500, C2 = 1660, L2 = 700, R = 3190, Code = 750;
        forms::RowLayout rows(SSFrame1(2), 90, 240, kRow, kGap);
        rows.labelFont(kLabelFont).fieldFont(kFieldFont);

        rows.next().label(Label1, 18, "Dal ..:", L).field(Text1, 15, 870).field(Text1, 31, 400)
            .label(Label1, 19, "al ", 220).field(Text1, 16, R - 2320);
        rows.next().label(Label1, 20, "Qnt  ..:", L).field(Text1, 17, 400).place(Sp1, 0, 240)
            .at(C2).label(Label1, 21, "N.Cam. :", L2).field(Text1, 18, Code);
        rows.next().label(c, 0, "Rif.All.", L).field(Combo2, 0, 950)
            .at(C2).label(Label1, 22, "Tipo .....:", L2).field(Text1, 19, Code);
        rows.next().button(Tasto, 20, "Check-in", 1060)
            .at(C2).label(Label1, 48, "Origin. ..:", L2).field(Text1, 43, Code);
        rows.next().label(c, 23, "Pers :", L).field(Text1, 20, 400).place(Sp1, 1, 240)
            .at(C2).label(Label1, 23, "Arrang. .:", L2).field(Text1, 21, Code);
        rows.next().label(Label1, 31, "Pacc:", L).field(Text1, 28, 400)
            .at(C2).label(Label1, 24, "Prezzo ..:", L2).field(Text1, 22, R - C2 - L2 - 60);
        rows.next().label(Label1, 25, "Note :", L).field(Text1, 23, R - 650);
        rows.next().label(Label1, 37, "Pref.:", L).field(Text1, 35, R - 650);
        rows.next().label(Label1, 38, "Prep.:", L).field(Combo7, 0, 950).field(Text1, 38, R - 1660);
        rows.next().button(Tasto, 10, "Co&nferma camere", 1500).button(Tasto, 14, "Cam&bio", 1000);

        rows.labelFont(kListFontSmall);
        rows.next(kHeadingRow).label(Label1, 26, "Elenco", 6015, kHeadingRow);
        rows.next(1320).place(List1, 2, 6015, 1320);
        // The count of booked rooms, a strip of the list's colour right under it.
        rows.next(kHeadingRow).label(Label1, 35, "", 6015, kHeadingRow);
        Label1(35).SetTop(List1(2).Top() + List1(2).Height());

        constexpr int N = 3250, W = 2960;
        forms::RowLayout notes(SSFrame1(2), N, 240, kRow, kGap);
        notes.labelFont(kLabelFont).fieldFont(kFieldFont);
        notes.next().label(Label1, 39, "Data (vuoto se per tutto il periodo)", W);
        notes.next().field(Text1, 39, 900);
        notes.next().label(Label1, 40, "Camera (vuoto se per tutte le camere)", W);
        notes.next().field(Text1, 40, 750);
        notes.next().field(Text1, 41, W);
        notes.next().button(Tasto, 17, "Cancella", 1000).button(Tasto, 16, "Registra", 1000);
        notes.labelFont(kListFontSmall);
        notes.next(kHeadingRow).label(Label1, 44, "Note", W, kHeadingRow);
        // Down to the heading of the room list.
        notes.next(960).place(List1, 3, W, 960);
    }

    // ---- Button row ---------------------------------------------------------------------
    {
        constexpr int Top = 7080, H = 540, W = 1230, Step = 1350;
        forms::RowLayout rows(*this, 120, Top, H, 0, Step - W);
        rows.next();
        const struct { int index; const char* caption; } row[] = {
            {0, "&Registra"}, {1, "&Cancella"}, {2, "&Stampe"}, {3, "&Trova"},
            {8, "&Altro..."}, {13, "&Dispon."}, {12, "C&ambia Htl"}, {15, "Scheda"},
        };
        for (const auto& b : row) rows.button(Tasto, b.index, b.caption, W, H);
        constexpr int x = 120 + 8 * Step;  // the column of the two smaller buttons
        Add(Tasto, 18).Move(x, Top, W, H / 2);
        Tasto(18).SetCaption("Offerta");
        Add(Tasto, 19).Move(x, Top + H / 2, W, H / 2);
        Tasto(19).SetCaption("Conferma");
        rows.at(x + Step).button(Tasto, 4, "&Esci", W, H);
        Tasto(4).SetFontBold(true);

        // The letter templates, right above "Offerta" and "Conferma", over the lower
        // right corner of the booked-rooms frame; shown when one of them fills it,
        // wide enough for a caption of forty letters.
        constexpr int letters = 4500;
        Add(List1, 4).Move(13500 - letters, Top - 1500, letters, 1500);
        List1(4).SetVisible(false);

        Add(Line1, 0).SetLine(120, 6990, 13500, 6990);
    }

    // ---- Properties ---------------------------------------------------------------------
    for (const Lunghezza& f : kMaxLength) {
        Text1(f.index).SetMaxLength(f.max).SetFont(kFieldFont).SetBackColor(forms::vbWhite);
    }
    Text1(8).SetText("20");
    Text1(41).SetText("<nota>");
    Text1(21).SetToolTipText("Doppio click per aprire la scheda arrangiamento");
    Text1(27).SetToolTipText("Doppio click per avere la lista dei calendari");

    for (int i : List1.Indexes()) List1(i).SetFont(kListFont).SetBackColor(kListColor);
    List1(2).SetFontSize(7.5);
    List1(3).SetFontSize(7.5);
    List1(4).SetBackColor(kLettersColor);

    for (int i : {16, 17, 26, 44}) Label1(i).SetBackColor(kHeadingColor);
    Label1(35).SetFont(kListFontSmall).SetBackColor(kListColor).SetAlignment(1);

    // Combo1, Combo3 and Combo7(0) take texts set by code that need not be among their
    // items (a status from "TipoPrenoLista.txt", a stored booking mode, " "); the
    // others only offer their items.
    for (forms::Control* box : {&*Combo1, &*Combo2, &*Combo3, &*Combo4, &*Combo5, &*Combo6, &Combo7(0)})
        box->SetFont(kFieldFont).SetBackColor(kComboColor).SetStyle(2);
    Combo1->SetStyle(0);
    Combo3->SetStyle(0);
    Combo7(0).SetStyle(0);
    Combo2->SetEnabled(false);

    // The counts and amounts, each within what its box holds as typed. The
    // booking's price is written in the same eight characters as a room's;
    // the quote's number is a code the clerk types to link a quote, whole as
    // its column keeps it.
    constexpr core::LimitiValore persone{"N.Prs", 0, 999, 0}, quantita{"Qnt", 0, 999, 0},
        personeCamera{"Pers", 0, 999, 0}, preventivo{"Prev.", 0, 2147483647, 0};
    core::DichiaraValore(Text1(4), persone);
    core::DichiaraValore(Text1(7), camere::LimitiPrezzo);
    core::DichiaraValore(Text1(17), quantita);
    core::DichiaraValore(Text1(20), personeCamera);
    core::DichiaraValore(Text1(22), camere::LimitiPrezzo);
    core::DichiaraValore(Text1(28), camere::LimitiPacchetto);
    core::DichiaraValore(Text1(29), preventivo);
    core::DichiaraValore(Text1(31), camere::LimitiNotti);
    // Hours of the day, refused in the window's own words.
    core::DichiaraIntero(Text1(8), "Ora Arrivo", 0, 23, core::MessaggioOra);
    core::DichiaraIntero(Text1(9), "Time Limit", 0, 23, core::MessaggioOra);
}

}  // namespace booking_screen
