/*
 * Checks the booking screen as it stands right after start-up: which controls exist, their
 * captions, lengths, fonts, colours and places, and that nothing overlaps or runs out of its
 * frame. The fixture opens the window once per test over a fresh data folder, and most tests only
 * read the control arrays. Positions count from the containing frame, so comparisons are made
 * between controls of one container. The last two tests go beyond layout: one closes the window,
 * the other turns the room fields into a list line and reads it back.
 */
#include "booking_screen/RIVizivNDT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "booking_screen/riga_camera_preno.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;
using booking_screen::RigaCameraPreno;
using forms::Control;
using forms::RGB;

namespace {

// The members depend on their order. The folder must exist before the window opens, and ui must be
// built before screen, whose initialiser calls Start() and uses it.
class BookingScreenLayout : public ::testing::Test {
protected:
    void TearDown() override { core::ResetGlobals(); }
    RIVizivNDT& Start() {
        // Reset here as well as in TearDown, so the window opens on clean globals even if a test
        // outside this fixture left some behind.
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        return ui.start<RIVizivNDT>();
    }
    TestDataFolder data;  // the start-up reads its settings and opens its databases here
    forms::HeadlessDriver ui;
    RIVizivNDT& screen = Start();
};

// Both ends are included and the exceptions dropped: Range(0, 43, {33}) gives 43 numbers, 0 to 32
// and 34 to 43. The result is in rising order, which the comparison with Indexes() needs.
std::vector<int> Range(int from, int to, std::vector<int> without = {}) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        if (std::find(without.begin(), without.end(), i) == without.end()) v.push_back(i);
    return v;
}

// Right and Bottom give edges in the container's own measure; edges of controls in different
// frames must not be compared.
int Right(const Control& c) { return c.Left() + c.Width(); }
int Bottom(const Control& c) { return c.Top() + c.Height(); }

}  // namespace

TEST_F(BookingScreenLayout, HasEveryControlArrayWithItsIndexes) {
    EXPECT_EQ(screen.Caption(), "Inserimento / Modifica Prenotazione");
    EXPECT_EQ(screen.Text1.Indexes(), Range(0, 43, {33}));
    EXPECT_FALSE(screen.Text1.Exists(33));
    EXPECT_EQ(screen.List1.Indexes(), Range(0, 4));
    EXPECT_EQ(screen.Tasto.Indexes(), Range(0, 20));
    EXPECT_EQ(screen.Label1.Indexes(), Range(0, 48));
    EXPECT_EQ(screen.Sp1.Indexes(), Range(0, 1));
    EXPECT_EQ(screen.SSFrame1.Indexes(), Range(0, 2));
    // Only two indexes exist in this array, 0 and 23: the captions "Rif.All." and "Pers :" used in
    // the tests below.
    EXPECT_EQ(screen.c.Indexes(), (std::vector<int>{0, 23}));
    // Combo7 is an array although it has a single element, so it is kept out of the loop over the
    // plain controls.
    EXPECT_EQ(screen.Combo7.Indexes(), std::vector<int>{0});
    for (auto* single : {&screen.Combo1, &screen.Combo2, &screen.Combo3, &screen.Combo4,
                         &screen.Combo5, &screen.Combo6, &screen.Label2, &screen.Line1}) {
        EXPECT_FALSE(single->IsArray()) << single->Name();
        EXPECT_EQ(single->Count(), 1) << single->Name();
    }
}

TEST_F(BookingScreenLayout, EntryFieldsHaveTheirCaptionBesideThemAndTheirLength) {
    struct Field {
        int index;
        // A pointer to the array is needed because the caption of field 20 lives in screen.c,
        // while the others live in Label1.
        forms::ControlArray* captionArray;  // nullptr: the field has no caption
        int captionIndex;
        const char* caption;
        int maxLength;
    };
    // Field and caption numbers drift apart after 10: Label1(11) belongs to Combo1, so Text1(11)
    // has Label1(12). Never work out one index from the other; look it up in the table.
    auto& L = screen.Label1;
    const Field fields[] = {
        {0, &L, 0, "Nome Cliente ...:", 100},     {1, &L, 1, "A conto Ditta ..:", 100},
        {2, &L, 2, "Prenotato da (1)", 100},      {3, &L, 3, "N.Telef:", 20},
        {4, &L, 4, "N.Prs:", 3},                  {5, &L, 5, "Arrangiamento :", 6},
        {6, &L, 6, "Tariff. .:", 6},              {7, &L, 7, "Prezzo :", 8},
        {8, &L, 8, "Ora Arrivo .......:", 2},     {9, &L, 9, "Time Limit :", 2},
        {10, &L, 10, "Data Scad. Opzione :", 10}, {11, &L, 12, "Indirizzo ..........:", 100},
        {12, &L, 13, "C.A.P. :", 8},              {13, &L, 14, "Località :", 100},
        {14, &L, 15, "Provincia :", 2},           {15, &L, 18, "Dal ..:", 10},
        {16, &L, 19, "al ", 10},                  {17, &L, 20, "Qnt  ..:", 3},
        {18, &L, 21, "N.Cam. :", 6},              {19, &L, 22, "Tipo .....:", 6},
        {20, &screen.c, 23, "Pers :", 3},         {21, &L, 23, "Arrang. .:", 6},
        {22, &L, 24, "Prezzo ..:", 8},            {23, &L, 25, "Note :", 100},
        {24, &L, 27, "Prenotato da (2)", 100},    {25, &L, 28, "Note ..:", 100},
        {26, &L, 29, "N. Voucher .....:", 50},    {27, &L, 30, "Calend.:", 6},
        {28, &L, 31, "Pacc:", 3},                 {29, &L, 32, "Prev.:", 4},
        {30, &L, 33, "Stato .......:", 6},        {31, nullptr, 0, "", 3},
        {32, &L, 34, "Nazione ..:", 6},           {34, &L, 36, "Tipo Cl.", 100},
        {35, &L, 37, "Pref.:", 100},              {36, &L, 41, "Carta di Credito", 50},
        {37, &L, 42, "Referente .....:", 50},     {38, nullptr, 0, "", 100},
        {41, nullptr, 0, "", 100},                {42, &L, 43, "Mail ..:", 100},
        {43, &L, 48, "Origin. ..:", 6},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE("Text1(" + std::to_string(f.index) + ")");
        const Control& field = screen.Text1(f.index);
        EXPECT_EQ(field.MaxLength(), f.maxLength);
        // Fields 31, 38 and 41 have no caption, so only their length is checked.
        if (!f.captionArray) continue;
        const Control& label = (*f.captionArray)(f.captionIndex);
        EXPECT_EQ(label.Caption(), f.caption);
        EXPECT_EQ(label.Container(), field.Container());
        // Beside: left of the field, on the same row.
        EXPECT_LE(Right(label), field.Left());
        // With the check before it, this keeps the gap between caption and field from 0 to 200
        // twips: no overlap, yet clearly a pair.
        EXPECT_LE(field.Left() - Right(label), 200);
        // The middles are compared, not the tops, because a caption and its field may differ in
        // height.
        EXPECT_NEAR(label.Top() + label.Height() / 2, field.Top() + field.Height() / 2, 30);
    }
    // The notes panel's captions stand above their fields.
    for (auto [field, label, caption] : {std::tuple{39, 39, "Data (vuoto se per tutto il periodo)"},
                                         std::tuple{40, 40, "Camera (vuoto se per tutte le camere)"}}) {
        EXPECT_EQ(screen.Label1(label).Caption(), caption);
        // Gives 10 for field 39, room for a date such as 01/06/2024, and 6 for field 40, the same
        // length as the room number in field 18.
        EXPECT_EQ(screen.Text1(field).MaxLength(), 10 - 4 * (field - 39));
        EXPECT_LE(Bottom(screen.Label1(label)), screen.Text1(field).Top());
    }
}

TEST_F(BookingScreenLayout, DropDownBoxesHaveTheirCaptionsColourAndStyle) {
    const std::map<std::string, std::pair<const Control*, const char*>> boxes = {
        {"Combo2", {&screen.c(0), "Rif.All."}},
        {"Combo3", {&screen.Label1(45), "Modalità :"}},
        {"Combo4", {&screen.Label1(47), "Rif.Acc."}},
        {"Combo6", {&screen.Label1(46), "S.Cap"}},
        {"Combo7", {&screen.Label1(38), "Prep.:"}},
    };
    for (const auto& [name, label] : boxes) {
        SCOPED_TRACE(name);
        // The box is found by its name as text. Index 0 serves the plain boxes and the one-element
        // array Combo7 alike.
        const Control& box = screen[name](0);
        EXPECT_EQ(label.first->Caption(), label.second);
        EXPECT_LE(Right(*label.first), box.Left());
        EXPECT_EQ(box.BackColor(), RGB(255, 224, 192));
    }
    // Combo5 stands outside the table because only its colour is checked, not a caption.
    EXPECT_EQ(screen.Combo5->BackColor(), RGB(255, 224, 192));
    EXPECT_LE(Right(screen.Label1(11)), screen.Combo1->Left());
    EXPECT_EQ(screen.Label1(11).Caption(), "Tipo Prenotazione :");
    EXPECT_EQ(screen.Combo1->BackColor(), forms::vbWhite);  // an entry field: white unless the settings say yellow
    EXPECT_EQ(screen.Combo1->Style(), 0);  // takes a status text set from code
    // This text was not added to the list beforehand; the box must accept it all the same.
    screen.Combo1->SetText("Stato libero");
    EXPECT_EQ(screen.Combo1->Text(), "Stato libero");
    EXPECT_FALSE(screen.Combo2->Enabled());
}

TEST_F(BookingScreenLayout, ButtonsHaveTheirCaptionsAndOnlyEsciIsBold) {
    const std::map<int, std::string> captions = {
        {0, "&Registra"}, {1, "&Cancella"}, {2, "&Stampe"}, {3, "&Trova"}, {4, "&Esci"},
        {5, "Sc."}, {6, "Sc."}, {7, "Sc."}, {8, "&Altro..."}, {9, "Sc."},
        {10, "Co&nferma camere"}, {11, "Storico Soggiorni"}, {12, "C&ambia Htl"},
        {13, "&Dispon."}, {14, "Cam&bio"}, {15, "Scheda"}, {16, "Registra"},
        {17, "Cancella"}, {18, "Offerta"}, {19, "Conferma"}, {20, "Check-in"},
    };
    for (const auto& [index, caption] : captions) {
        EXPECT_EQ(screen.Tasto(index).Caption(), caption) << index;
        // The comparison works both ways: button 4 must be bold and the other twenty must not be.
        EXPECT_EQ(screen.Tasto(index).Font().Bold, index == 4) << index;
    }
    // The button row, left to right, with "Offerta" above "Conferma" and "&Esci" last.
    int previous = -1;
    // These are button indexes in the order they stand on the screen, which is not the order of
    // their numbers: 13 comes before 12, and 4 closes the row.
    for (int i : {0, 1, 2, 3, 8, 13, 12, 15, 18, 4}) {
        const Control& b = screen.Tasto(i);
        // No container means the button sits on the window itself, so the Left values of the row
        // can be compared with each other.
        EXPECT_EQ(b.Container(), nullptr) << i;
        EXPECT_GT(b.Left(), previous) << i;
        EXPECT_EQ(b.Top(), 7080) << i;
        previous = b.Left();
    }
    EXPECT_EQ(screen.Tasto(19).Left(), screen.Tasto(18).Left());
    // "Conferma" starts where "Offerta" ends, and its lower edge meets that of "&Registra": the
    // two share the 540 twips of one full button, from 7080 to 7620.
    EXPECT_EQ(screen.Tasto(19).Top(), Bottom(screen.Tasto(18)));
    EXPECT_EQ(screen.Tasto(0).Height(), 540);
    EXPECT_EQ(Bottom(screen.Tasto(19)), Bottom(screen.Tasto(0)));
    // "Sc." buttons end the rows of customer, company and agencies.
    for (auto [button, field] : {std::pair{9, 0}, {5, 1}, {6, 2}, {7, 24}})
        EXPECT_GE(screen.Tasto(button).Left(), Right(screen.Text1(field))) << button;
}

TEST_F(BookingScreenLayout, ListsHeadingsAndFieldsHaveTheirFontsAndColours) {
    // Goes through the indexes that exist instead of counting, because 33 is a gap in the array.
    for (int i : screen.Text1.Indexes()) {
        EXPECT_EQ(screen.Text1(i).Font(), (forms::Font{"Arial", 7.5, true})) << i;
        EXPECT_EQ(screen.Text1(i).BackColor(), forms::vbWhite) << i;
    }
    const forms::Color yellow = RGB(255, 255, 192);
    // Lists 0 and 1 use the larger type and 2 and 3 the smaller. The letters list differs in
    // colour, since it lies over other controls when shown.
    const struct { int index; double size; forms::Color back; } lists[] = {
        {0, 8.25, yellow}, {1, 8.25, yellow}, {2, 7.5, yellow}, {3, 7.5, yellow},
        {4, 8.25, RGB(255, 192, 192)},
    };
    for (const auto& l : lists) {
        EXPECT_EQ(screen.List1(l.index).Font().Name, "Courier New") << l.index;
        EXPECT_EQ(screen.List1(l.index).Font().Size, l.size) << l.index;
        EXPECT_EQ(screen.List1(l.index).BackColor(), l.back) << l.index;
    }
    // Each heading stands right above its list, in the list's font.
    const struct { int label; const char* caption; int list; } headings[] = {
        {16, "Elenco Prenotazioni", 0}, {17, "Elenco", 1}, {26, "Elenco", 2}, {44, "Note", 3},
    };
    for (const auto& h : headings) {
        const Control& label = screen.Label1(h.label);
        const Control& list = screen.List1(h.list);
        EXPECT_EQ(label.Caption(), h.caption) << h.label;
        EXPECT_EQ(label.BackColor(), RGB(192, 255, 255)) << h.label;
        // With the same fixed-width font and the same left edge, the columns named in a heading
        // stand over the columns of the list.
        EXPECT_EQ(label.Font(), list.Font()) << h.label;
        EXPECT_EQ(label.Container(), list.Container()) << h.label;
        EXPECT_EQ(label.Left(), list.Left()) << h.label;
        EXPECT_LE(Bottom(label), list.Top()) << h.label;
        // Together with the check before it, this allows a gap of 0 to 60 twips between heading
        // and list.
        EXPECT_LE(list.Top() - Bottom(label), 60) << h.label;
    }
    EXPECT_EQ(screen.Label1(35).BackColor(), yellow);
    EXPECT_EQ(screen.Label1(35).Font().Name, "Courier New");
    EXPECT_EQ(screen.Label1(35).Alignment(), 1);
}

TEST_F(BookingScreenLayout, FramesAndHiddenControlsAreAsDesigned) {
    struct Frame { int index, left, top, width, height; const char* caption; };
    // The card's caption carries the booking number from the first activation on.
    for (const Frame& f : {Frame{0, 120, 0, 6900, 6915, "Scheda Prenotazione (-1)"},
                           Frame{1, 7200, 0, 6300, 1365, "Camere Selezionate"},
                           Frame{2, 7200, 1350, 6300, 5565, "Camere Prenotate"}}) {
        // The right-hand frames end level with the card: 1350 + 5565 = 6915, the card's own height
        // from 0. All three stay clear of the button row at 7080.
        const Control& frame = screen.SSFrame1(f.index);
        EXPECT_EQ(frame.Left(), f.left);
        EXPECT_EQ(frame.Top(), f.top);
        EXPECT_EQ(frame.Width(), f.width);
        EXPECT_EQ(frame.Height(), f.height);
        EXPECT_EQ(frame.Caption(), f.caption);
    }
    EXPECT_EQ(screen.List1(0).Width(), 6735);
    EXPECT_EQ(screen.List1(0).Height(), 1530);
    EXPECT_EQ(screen.List1(2).Width(), 6015);
    EXPECT_EQ(screen.List1(2).Height(), 1320);
    EXPECT_EQ(screen.List1(0).Container(), &screen.SSFrame1(0));
    EXPECT_EQ(screen.List1(1).Container(), &screen.SSFrame1(1));
    EXPECT_EQ(screen.List1(2).Container(), &screen.SSFrame1(2));
    EXPECT_EQ(screen.List1(3).Container(), &screen.SSFrame1(2));
    // The yellow label continues the list of booked rooms without a gap, so changing the list's
    // height means moving this label too.
    EXPECT_EQ(screen.Label1(35).Top(), Bottom(screen.List1(2)));

    // These controls share their place with others that are visible at the start, so they must
    // begin hidden.
    for (const Control* hidden : {&screen.Text1(36), &screen.Text1(37), &screen.Label1(41),
                                  &screen.Label1(42), &screen.List1(4)})
        EXPECT_FALSE(hidden->Visible()) << hidden->describe();
    for (const Control* shown : {&screen.Text1(11), &screen.Text1(12), &screen.Text1(13),
                                 &screen.Text1(14), &screen.Label1(12), &screen.Label1(13),
                                 &screen.Label1(14), &screen.Label1(15)})
        EXPECT_TRUE(shown->IsEffectivelyVisible()) << shown->describe();
    // Credit card and contact person stand where address and postcode/town stand.
    EXPECT_EQ(screen.Text1(36).Top(), screen.Text1(11).Top());
    EXPECT_EQ(screen.Text1(36).Left(), screen.Text1(11).Left());
    EXPECT_EQ(screen.Text1(37).Top(), screen.Text1(12).Top());
    // The contact field starts level with the postcode and ends where the town ends, so it covers
    // both of them when shown.
    EXPECT_EQ(Right(screen.Text1(37)), Right(screen.Text1(13)));
    EXPECT_LT(Right(screen.Text1(37)), screen.Label1(15).Left());  // the province stays
    // The letters list lies right above "Offerta" and "Conferma", reaching left over
    // the booked rooms so that a letter's caption shows whole.
    EXPECT_EQ(Bottom(screen.List1(4)), screen.Tasto(18).Top());
    EXPECT_LT(screen.List1(4).Left(), screen.Tasto(18).Left());
    EXPECT_GE(Right(screen.List1(4)), Right(screen.Tasto(18)));

    EXPECT_EQ(screen.Text1(8).Text(), "20");
    EXPECT_EQ(screen.Text1(41).Text(), "<nota>");
    EXPECT_EQ(screen.Text1(21).ToolTipText(), "Doppio click per aprire la scheda arrangiamento");
    EXPECT_EQ(screen.Text1(27).ToolTipText(), "Doppio click per avere la lista dei calendari");
}

TEST_F(BookingScreenLayout, VisibleControlsOfAContainerDoNotOverlap) {
    // Frames may share their one-pixel border (the booked-rooms frame starts 15 twips
    // above the end of the selected-rooms frame).
    constexpr int kTolerance = 15;
    // Grouped by container because positions in different frames have no common origin; controls
    // placed directly on the window share the null key. Hidden controls are left out, since some
    // lie over visible ones on purpose.
    std::map<const Control*, std::vector<const Control*>> byContainer;
    for (const Control* ctl : screen.Controls())
        if (ctl->Visible() && ctl->kind() != forms::Kind::Line) byContainer[ctl->Container()].push_back(ctl);
    for (const auto& [container, controls] : byContainer) {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            // Starting after i compares each pair once and never a control with itself.
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const Control& a = *controls[i];
                const Control& b = *controls[j];
                // The length the two controls have in common across; zero or less means they stand
                // apart. For the two right-hand frames dx is 6300, while dy is 1365 - 1350 = 15.
                const int dx = std::min(Right(a), Right(b)) - std::max(a.Left(), b.Left());
                const int dy = std::min(Bottom(a), Bottom(b)) - std::max(a.Top(), b.Top());
                // Both lengths must exceed the tolerance to count as an overlap. The frames pass
                // because their dy of 15 is not greater than 15.
                EXPECT_FALSE(dx > kTolerance && dy > kTolerance)
                    << a.describe() << " overlaps " << b.describe();
            }
        }
    }
}

TEST_F(BookingScreenLayout, ControlsLieInsideTheirFrameAndTheWindowFitsTheScreen) {
    // Room for the window's border and title bar.
    const int clientWidth = screen.Width() - 120, clientHeight = screen.Height() - 450;
    for (const Control* ctl : screen.Controls()) {
        // Line controls are left out of this check, as they are out of the one for overlaps.
        if (ctl->kind() == forms::Kind::Line) continue;
        const Control* frame = ctl->Container();
        // Hidden controls are measured too, because they must fit their frame once they are shown.
        // Without a frame, the window's inner size is the limit.
        const int w = frame ? frame->Width() : clientWidth;
        const int h = frame ? frame->Height() : clientHeight;
        EXPECT_GE(ctl->Left(), 0) << ctl->describe();
        EXPECT_GE(ctl->Top(), 0) << ctl->describe();
        EXPECT_LE(Right(*ctl), w) << ctl->describe();
        EXPECT_LE(Bottom(*ctl), h) << ctl->describe();
    }
    // At 15 twips to the pixel these limits are a screen of 1366 by 768: 1366 x 15 = 20490 and 768
    // x 15 = 11520.
    EXPECT_LE(screen.Width(), 20490);
    EXPECT_LE(screen.Height(), 11520);
    EXPECT_GE(screen.Left(), 0);
    EXPECT_GE(screen.Top(), 0);
    // The size alone is not enough: a window that would fit can still be placed partly off the
    // screen, so position and size are checked together.
    EXPECT_LE(screen.Left() + screen.Width(), 20490);
    EXPECT_LE(screen.Top() + screen.Height(), 11520);
}

TEST_F(BookingScreenLayout, EsciUnloadsTheWindow) {
    screen.Tasto(4).click();
    EXPECT_TRUE(screen.WasUnloaded());
}

TEST_F(BookingScreenLayout, RoomLineIsBuiltFromTheRoomFields) {
    const std::map<int, const char*> fields = {
        {17, "2"}, {19, "DBL"}, {18, "101"}, {15, "10/05/2024"}, {16, "12/05/2024"},
        {23, "LETTO AGGIUNTO"}, {20, "3"}, {21, "BB"}, {22, "90,00"}, {28, "7"},
        {35, "PIANO ALTO"}, {43, "SGL"},
    };
    // The values differ from field to field, so two fields swapped in the line would show up in
    // the comparison.
    for (const auto& [index, value] : fields) screen.Text1(index).SetText(value);
    screen.Combo2->AddItem("DUS");
    screen.Combo2->SetText("DUS");
    screen.Combo7(0).SetText("CULLA");

    // The offer is handed in as an argument, while the other values come from the controls filled
    // above.
    const RigaCameraPreno r = RigaCameraPreno::FromScreen(screen, "PROMO");
    const std::string line = r.Build();
    // Every value takes its field's full length plus a blank: the 14 letters of the note with 87
    // blanks make 101, and the 10 of "PIANO ALTO" with 91 do too. Quantity and price are set to
    // the right, and the persons are filled with zeros, so 3 becomes "003".
    EXPECT_EQ(line, std::string("  2 DBL    101    10/05/2024 12/05/2024 LETTO AGGIUNTO") +
                        std::string(87, ' ') + "003 BB        90,00   7  PROMO    DUS PIANO ALTO" +
                        std::string(91, ' ') + "CULLA  SGL    ");
    // Reading the line back must give an equal record, padding removed. A width changed in Build()
    // therefore has to change in Parse() as well, or the fields after it shift.
    EXPECT_EQ(RigaCameraPreno::Parse(line), r);
}
