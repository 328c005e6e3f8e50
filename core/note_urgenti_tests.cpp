/*
 * Runs MostraNoteUrgenti and CopiaMailDaNote against database rows written into a test data
 * folder, with a headless driver answering the message boxes. A test fills the notes register,
 * announces the boxes it expects, makes the call, then reads back the booking note or the register
 * rows. The gathered list lives in the shared globals, so consecutive calls in one test build on
 * each other as they would for one booking, until the test clears the list.
 */
#include "core/note_urgenti.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

namespace {

using core::G;

class NoteUrgenti : public ::testing::Test {
protected:
    NoteUrgenti() {
        core::ResetGlobals();
        // Differs from hotel 1, which holds the notes register, so a mix-up of the two hotel
        // numbers shows in the results.
        G().NumeroHotel = 2;
        G().NumeroPrenotazione = 9001;  // the working number of a booking not yet saved
    }
    void Nota(int16_t tipo, int32_t codice, int32_t numero, std::string testo, int16_t urgente) {
        data.add("Note_Abituali.mdb", "Note_Abituali",
                 {{"NumeroHotel", 1}, {"Tipo", tipo}, {"CodiceCliente", codice}, {"NumeroNota", numero},
                  {"Nota", testo}, {"Urgente", urgente}});
    }
    // "<nessuna>" stands for no row at all, which keeps a booking never written apart from one
    // with an empty note.
    std::string NotaPrenotazione(const std::string& file = "Note_Prenotazione.mdb") {
        auto r = data.rows(file, "Note_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                           {G().NumeroHotel, G().NumeroPrenotazione});
        return r.empty() ? "<nessuna>" : r[0]["Notes"].AsString();
    }
    // Has to be called before the code that opens the box, in the order the boxes appear.
    void Box(const std::string& testo) { ui.expectMsgBox(testo, "Informazioni urgenti", forms::vbOK, forms::vbInformation); }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// The count is checked right after a note is added, without looking ahead. Exactly 29 notes
// therefore still end in "...(segue)" with no box after it, and 58 give two full boxes and no
// third.
TEST_F(NoteUrgenti, UrgentNotesAreShownTwentyNineABox) {
    const struct {
        int urgenti;
        std::vector<std::pair<int, bool>> box;  // notes in each box, "...(segue)" at the end
    } casi[] = {
        {1, {{1, false}}},
        {29, {{29, true}}},
        {30, {{29, true}, {1, false}}},
        {58, {{29, true}, {29, true}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.urgenti);
        TestDataFolder proprio;
        // The list outlives a call: left uncleared, the case of 29 would start with the N1 of the
        // case before and hold 30 lines.
        G().NoteUrgentiCliente.clear();
        for (int i = 1; i <= c.urgenti; ++i) {
            Nota(1, 50, i * 2, "N" + std::to_string(i), 1);
            // Ordinary notes lie between the urgent ones, to show that they don't count towards
            // the 29.
            Nota(1, 50, i * 2 + 1, "non urgente", 0);
        }
        // Each of these two notes shares only the code or only the kind with owner 1/50, so both
        // conditions of the search are needed to keep them out.
        Nota(2, 50, 1, "della ditta 50", 1);
        Nota(1, 51, 1, "del cliente 51", 1);
        int n = 0;
        std::string tutte;
        for (auto [quante, segue] : c.box) {
            std::string testo;
            for (int i = 0; i < quante; ++i) testo += "N" + std::to_string(++n) + "\r\n";
            tutte += testo;
            Box(segue ? testo + "...(segue)\r\n" : testo);
        }
        core::MostraNoteUrgenti(1, 50);
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(G().NoteUrgentiCliente, tutte);
        EXPECT_EQ(NotaPrenotazione(), tutte);
    }
}

TEST_F(NoteUrgenti, NotesOfCustomerCompanyAndAgencyGatherInTheBookingNote) {
    Nota(1, 10, 1, "A", 1);
    Nota(1, 10, 2, "B", 1);
    Nota(2, 20, 1, "C", 1);
    Nota(3, 30, 1, "solo informativa", 0);
    Box("A\r\nB\r\n");
    core::MostraNoteUrgenti(1, 10);
    Box("C\r\n");
    core::MostraNoteUrgenti(2, 20);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(NotaPrenotazione(), "A\r\nB\r\nC\r\n");

    // An agency without urgent notes shows nothing; the gathered notes are written again.
    core::MostraNoteUrgenti(3, 30);
    // The whole list is already in the note and is replaced by itself.
    EXPECT_EQ(NotaPrenotazione(), "A\r\nB\r\nC\r\n");
    EXPECT_EQ(data.count("Note_Prenotazione.mdb", "Note_Prenotazione"), 1);
}

TEST_F(NoteUrgenti, NothingUrgentLeavesTheBookingNoteAlone) {
    Nota(1, 10, 1, "solo informativa", 0);
    core::MostraNoteUrgenti(1, 10);
    core::MostraNoteUrgenti(4, 99);  // an unwanted guest without notes
    EXPECT_EQ(NotaPrenotazione(), "<nessuna>");
}

TEST_F(NoteUrgenti, TheBookingsOwnNoteStaysBesideTheUrgentNotes) {
    data.add("Note_Prenotazione.mdb", "Note_Prenotazione",
             {{"NumeroHotel", 2}, {"NumeroPrenotazione", 9001}, {"Notes", "arrivo in tarda serata"}});
    Nota(1, 10, 1, "A", 1);
    Nota(2, 20, 1, "C", 1);
    Box("A\r\n");
    core::MostraNoteUrgenti(1, 10);
    // The own text has no line end, so a CR LF is put in before the list.
    EXPECT_EQ(NotaPrenotazione(), "arrivo in tarda serata\r\nA\r\n");
    Box("C\r\n");
    core::MostraNoteUrgenti(2, 20);
    // The list is now A, C. That is not in the note yet, but its prefix "A\r\n" is, at the start
    // of a line, and gives way to the whole list.
    EXPECT_EQ(NotaPrenotazione(), "arrivo in tarda serata\r\nA\r\nC\r\n");

    // A loaded booking whose note already holds the urgent notes does not get them twice.
    G().NoteUrgentiCliente.clear();
    Box("A\r\n");
    core::MostraNoteUrgenti(1, 10);
    // The list holds only A again; it replaces the A found in the note, and the C after it stays
    // as part of the remaining text.
    EXPECT_EQ(NotaPrenotazione(), "arrivo in tarda serata\r\nA\r\nC\r\n");
}

TEST_F(NoteUrgenti, AnArchivedSeasonWritesItsOwnNoteFile) {
    G().PrefissoStagione = "2023";
    Nota(4, 7, 1, "non accettare", 1);
    Box("non accettare\r\n");
    core::MostraNoteUrgenti(4, 7);
    EXPECT_EQ(NotaPrenotazione("2023Note_Prenotazione.mdb"), "non accettare\r\n");
    // The prefix goes into the file name, so the unprefixed note file gets no row.
    EXPECT_EQ(NotaPrenotazione(), "<nessuna>");
}

TEST_F(NoteUrgenti, EmailNotesReachTheRegistersInLowerCase) {
    const struct {
        int16_t tipo;
        const char* file;
    } casi[] = {{1, "ClientiAbituali.mdb"}, {2, "DitteAbituali.mdb"}, {3, "AgenzieAbituali.mdb"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file);
        TestDataFolder proprio;
        // Dropping the four characters of ".mdb" gives the table name, which equals the file name.
        const std::string tabella = std::string(c.file).substr(0, std::string(c.file).size() - 4);
        data.add(c.file, tabella, {{"NumeroHotel", 1}, {"Codice", 1}, {"Email", "vecchia@x.it"}});
        data.add(c.file, tabella, {{"NumeroHotel", 1}, {"Codice", 2}, {"Email", "resta@x.it"}});
        data.add(c.file, tabella, {{"NumeroHotel", 2}, {"Codice", 1}, {"Email", "altro@hotel.it"}});
        Nota(c.tipo, 1, core::NotaEmail, "MARIO.ROSSI@ESEMPIO.IT", 0);
        Nota(c.tipo, 2, 1, "NOTA@NON.EMAIL", 0);
        Nota(c.tipo, 3, core::NotaEmail, "SENZA@SCHEDA.IT", 0);  // no register entry: passed over
        Nota(c.tipo % 3 + 1, 2, core::NotaEmail, "ALTRO@TIPO.IT", 0);
        ui.expectMsgBox("Trasferimento terminato!", "Copia mail", forms::vbOK, forms::SenzaIcona);
        core::CopiaMailDaNote(c.tipo);
        ui.verifyAllExpectationsMet();
        auto r = data.rows(c.file, tabella);
        ASSERT_EQ(r.size(), 3u);
        EXPECT_EQ(r[0]["Email"].AsString(), "mario.rossi@esempio.it");
        EXPECT_EQ(r[1]["Email"].AsString(), "resta@x.it");
        EXPECT_EQ(r[2]["Email"].AsString(), "altro@hotel.it");  // the register lives under hotel 1 only
    }
}

TEST_F(NoteUrgenti, TheClosingMessageComesAlsoWhenNothingWasCopied) {
    ui.expectMsgBox("Trasferimento terminato!", "Copia mail", forms::vbOK, forms::SenzaIcona);
    // With no notes the copy loop never runs, and the message follows it; only a kind outside 1 to
    // 3 returns without the message.
    core::CopiaMailDaNote(1);
}

}  // namespace
