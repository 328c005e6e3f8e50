// The dated notes of the booking on the screen: stored, replaced, picked
// from the list and deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;
using core::G;

namespace {

// Starts with no notes stored. The tests work through the form's fields and buttons, then compare
// the stored rows with the list shown on the screen.
class NotePrenotazione : public ::testing::Test {
protected:
    void SetUp() override {
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 8, 2, 9, 30, 0});
    }
    void TearDown() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    RIVizivNDT& Avvia(int numero) {
        auto& s = ui.start<RIVizivNDT>();
        // Set after the start, because starting the form leaves a negative working number here, as
        // the last test checks.
        G().NumeroPrenotazione = numero;
        return s;
    }
    // Fills day, room and text, then presses the store button. All three are set each time because
    // a stored note empties the fields.
    void Nota(RIVizivNDT& s, const char* data, const char* camera, const char* testo) {
        s.Text1(39).SetText(data);
        s.Text1(40).SetText(camera);
        s.Text1(41).SetText(testo);
        s.Tasto(16).click();
    }
    // Reads the whole table, whatever the hotel or booking, so a row written or deleted under the
    // wrong key shows up in the count.
    std::vector<std::map<std::string, db::Value>> Righe() {
        return data.rows("Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett");
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(NotePrenotazione, NoteStoredNormalisedAndListed) {
    auto& s = Avvia(42);
    // Changed with the form already running: the note takes the hotel number current when it is
    // stored.
    G().NumeroHotel = 3;
    Nota(s, "15/08/2024", "101", "arrivo tardi");
    Nota(s, "", "", "l'ospite");
    const auto righe = Righe();
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].at("NumeroHotel"), db::Value(3));
    EXPECT_EQ(righe[0].at("NumeroPrenotazione"), db::Value(42));
    EXPECT_EQ(righe[0].at("NumeroCamera"), db::Value("101"));
    EXPECT_EQ(righe[0].at("DataRif"), db::Value("20240815"));
    EXPECT_EQ(righe[0].at("Testo"), db::Value("ARRIVO TARDI"));
    // An empty room or day is stored as a single blank, not as an empty text, and it is the blank
    // that the search by key has to match.
    EXPECT_EQ(righe[1].at("NumeroCamera"), db::Value(" "));
    EXPECT_EQ(righe[1].at("DataRif"), db::Value(" "));
    EXPECT_EQ(righe[1].at("Testo"), db::Value("L´OSPITE"));
    ASSERT_EQ(s.List1(3).ListCount(), 2);
    // The undated note is listed first although stored second. 10 + 1 + 6 + 1 = 18 columns come
    // before the text, hence the cut at 19 when a line is picked.
    EXPECT_EQ(s.List1(3).List(0), text::Space(10) + " " + text::Space(6) + " L´OSPITE");
    EXPECT_EQ(s.List1(3).List(1), "15/08/2024 101    ARRIVO TARDI");
    EXPECT_EQ(s.Text1(39).Text(), "");
    EXPECT_EQ(s.Text1(40).Text(), "");
    // Back to the idle text, which RegistraNota ignores, so a second press would store nothing.
    EXPECT_EQ(s.Text1(41).Text(), "<nota>");
}

TEST_F(NotePrenotazione, SameDayAndRoomReplacesTheText) {
    auto& s = Avvia(42);
    Nota(s, "15/08/2024", "101", "prima");
    Nota(s, "15/08/2024", "101", "seconda");
    // The room is part of the key: the second call rewrote the first note, while this one adds a
    // row.
    Nota(s, "15/08/2024", "102", "altra camera");
    const auto righe = Righe();
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].at("Testo"), db::Value("SECONDA"));
    // A line picked from the list (room padded to six) finds its note again.
    s.List1(3).select(0);
    // Cut from columns 12 to 17 of the line, so the three blanks of padding come along and go into
    // the next search.
    EXPECT_EQ(s.Text1(40).Text(), "101   ");
    EXPECT_EQ(s.ActiveControl(), &s.Text1(39));
    s.Text1(41).SetText("terza");
    s.Tasto(16).click();
    // Still two rows: "101   " found the note stored as "101", and its text was replaced.
    EXPECT_EQ(Righe().size(), 2u);
    EXPECT_EQ(Righe()[0].at("Testo"), db::Value("TERZA"));
}

TEST_F(NotePrenotazione, IdleOrEmptyTextStoresNothing) {
    auto& s = Avvia(42);
    // The first is caught by comparing with the idle text in upper case, the second by trimming.
    // Both return before the fields are reset, so the day typed stays.
    for (const char* testo : {"<Nota>", "   "}) {
        Nota(s, "15/08/2024", "101", testo);
        EXPECT_EQ(s.Text1(39).Text(), "15/08/2024");
        EXPECT_EQ(s.Text1(41).Text(), testo);
    }
    EXPECT_TRUE(Righe().empty());
}

TEST_F(NotePrenotazione, PickedNoteDeletedFieldsKept) {
    auto& s = Avvia(42);
    Nota(s, "", "", "tutto il periodo");
    Nota(s, "16/08/2024", "7", "colazione presto");
    G().NumeroPrenotazione = 43;  // another booking's note of the same day and room stays
    Nota(s, "16/08/2024", "7", "altra prenotazione");
    G().NumeroPrenotazione = 42;
    // The list still shows booking 43 after its note was stored; changing the number alone does
    // not refresh it.
    s.AggiornaLista();
    ASSERT_EQ(s.List1(3).ListCount(), 2);
    for (const char* atteso : {"TUTTO IL PERIODO", "COLAZIONE PRESTO"}) {
        // Row 0 both times: once the undated note is deleted, the dated one moves up into its
        // place.
        s.List1(3).select(0);
        ASSERT_EQ(text::Mid(s.List1(3).List(0), 19), atteso);
        s.Tasto(17).click();
        EXPECT_EQ(s.Text1(41).Text(), atteso);  // the fields keep their text
    }
    EXPECT_EQ(s.List1(3).ListCount(), 0);
    const auto righe = Righe();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].at("NumeroPrenotazione"), db::Value(43));
    // Nothing matching: nothing deleted, nothing said.
    s.Tasto(17).click();
    // The fields still hold the day and room of the note just deleted. Booking 43 has a note with
    // the same two, and it survives because the search includes the booking number.
    EXPECT_EQ(Righe().size(), 1u);
    ui.verifyAllExpectationsMet();
}

// Booking numbers are drawn per hotel: booking 42 of hotel 1 neither shows,
// replaces nor deletes the notes of booking 42 of hotel 2.
TEST_F(NotePrenotazione, AnotherHotelsBookingOfTheSameNumberKeepsItsNotes) {
    // Added straight to the table, so the text keeps its plain apostrophe; a rewrite through the
    // form would change it and be noticed below.
    data.add("Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett",
             {{"NumeroHotel", 2}, {"NumeroPrenotazione", 42}, {"DataRif", "20240815"}, {"NumeroCamera", "101"},
              {"Testo", "DELL'ALTRO HOTEL"}});
    auto& s = Avvia(42);
    G().NumeroHotel = 1;
    s.AggiornaLista();
    EXPECT_EQ(s.List1(3).ListCount(), 0);
    s.Text1(39).SetText("15/08/2024");
    s.Text1(40).SetText("101");
    // Same booking number, day and room as the stored note; only the hotel differs, and that is
    // enough to find nothing.
    s.Tasto(17).click();
    EXPECT_EQ(Righe().size(), 1u);
    // Must add a row for hotel 1 instead of editing hotel 2's.
    Nota(s, "15/08/2024", "101", "mia");
    const auto righe = data.rows("Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett", "NumeroHotel = ?", {2});
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].at("Testo"), db::Value("DELL'ALTRO HOTEL"));
    ASSERT_EQ(s.List1(3).ListCount(), 1);
    EXPECT_EQ(s.List1(3).List(0), "15/08/2024 101    MIA");
    s.List1(3).select(0);
    s.Tasto(17).click();
    EXPECT_EQ(s.List1(3).ListCount(), 0);
    EXPECT_EQ(Righe().size(), 1u);
    // The count alone would not tell which note went; the hotel shows that the deletion took hotel
    // 1's.
    EXPECT_EQ(Righe()[0].at("NumeroHotel"), db::Value(2));
    ui.verifyAllExpectationsMet();
}

TEST_F(NotePrenotazione, NewBookingNoteUnderTheWorkingNumber) {
    auto& s = ui.start<RIVizivNDT>();
    const auto provvisorio = G().NumeroPrenotazione;
    // A number below zero marks a booking not yet saved; without it the check below would say
    // nothing about working numbers.
    ASSERT_LT(provvisorio, 0);
    Nota(s, "", "101", "culla");
    ASSERT_EQ(Righe().size(), 1u);
    // The note is written at once under the working number, although no booking has been stored.
    EXPECT_EQ(Righe()[0].at("NumeroPrenotazione"), db::Value(provvisorio));
}

}  // namespace
