/*
 * Drives Enter in postcode (12), town (13) and province (14) of the booking screen and checks the
 * three texts and the focus afterwards. The fixture stores a handful of places, and each test
 * types values, queues the boxes and dialogs it expects, then presses Enter. Found places, an
 * unknown town, and an unknown postcode or province that leads through operator identification to
 * the code archive are covered in turn. Expectations have to be queued before Enter, because the
 * boxes and the modal archive run inside that key press.
 */
#include <gtest/gtest.h>

#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/schermo_test_fixture.h"
#include "core/Operatore.h"
#include "core/globals.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "settings/ArchCodici.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;

namespace {

class Indirizzo : public booking_screen::test::SchermoPrenotazione {
protected:
    Indirizzo() {
        // Places of any hotel and type are searched together.
        Luogo(3, 3, "", "ROMA", "00100", "RM");
        // Insertion order matters for the next two rows: both carry 00043, and the search takes
        // the first match, so CIAMPINO has to be added before MARINO.
        Luogo(1, 3, "", "FIUMICINO", "00054", "RM");
        Luogo(2, 3, "", "CIAMPINO", "00043", "RM");
        Luogo(1, 3, "", "MARINO", "00043", "RM");
        // Type 2 rows are provinces: their code is in Sigla and their own Provincia is empty.
        // Found by name in the town box, such a row therefore leaves an empty province empty.
        Luogo(1, 2, "RM", "ROMA PROVINCIA", "00199", "");
        Luogo(1, 2, "LT", "LATINA", "04100", "");
        Luogo(1, 1, "LAZ", "LAZIO", "", "");  // a region is not a town
    }
    void Luogo(int hotel, int tipo, const std::string& sigla, const std::string& nome, const std::string& cap,
               const std::string& provincia) {
        data.add("Comuni.mdb", "CodiciVari",
                 {{"NumeroHotel", hotel}, {"Tipo", tipo}, {"Sigla", sigla}, {"Descrizione", nome}, {"CAP", cap},
                  {"Provincia", provincia}});
    }
    void Campi(const std::string& cap, const std::string& localita, const std::string& provincia) {
        screen.Text1(12).SetText(cap);
        screen.Text1(13).SetText(localita);
        screen.Text1(14).SetText(provincia);
    }
    // Also fails when a queued box or dialog did not appear during the key press.
    void Invio(int campo) {
        screen.Text1(campo).pressEnter();
        ui.verifyAllExpectationsMet();
    }
    // The focus is compared by control address, so `fuoco` is the index of the box that must be
    // active after the lookup.
    void Atteso(const std::string& cap, const std::string& localita, const std::string& provincia, int fuoco) {
        EXPECT_EQ(screen.Text1(12).Text(), cap);
        EXPECT_EQ(screen.Text1(13).Text(), localita);
        EXPECT_EQ(screen.Text1(14).Text(), provincia);
        EXPECT_EQ(screen.ActiveControl(), &screen.Text1(fuoco));
    }
};

// A blank box skips the lookup and raises no box, yet the focus still moves. The single space
// expected in the blank rows is in the box that received Enter; the other two stay empty.
TEST_F(Indirizzo, FoundValuesFillOnlyTheEmptyFields) {
    struct Caso {
        int campo;
        std::string cap, localita, provincia;              // typed
        std::string capDopo, localitaDopo, provinciaDopo;  // afterwards
        int fuoco;
    } casi[] = {
        {12, "00100", "", "", "00100", "ROMA", "RM", 13},
        {12, "00100", "ALTRO", "XX", "00100", "ALTRO", "XX", 13},
        {12, "00043", "", "", "00043", "CIAMPINO", "RM", 13},  // the first of several towns
        {12, "", "", "", " ", "", "", 13},
        {13, "", "fiumicino", "", "00054", "FIUMICINO", "RM", 14},
        {13, "99999", "roma provincia", "", "99999", "ROMA PROVINCIA", "", 14},  // a province by its name
        {13, "", "", "", "", " ", "", 14},
        {14, "", "", "lt", "04100", "LATINA", "LT", 32},
        {14, "1", "X", "rm", "1", "X", "RM", 32},
        {14, "", "", "", "", "", " ", 32},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.campo);
        SCOPED_TRACE(c.cap + "|" + c.localita + "|" + c.provincia);
        Campi(c.cap, c.localita, c.provincia);
        Invio(c.campo);
        Atteso(c.capDopo, c.localitaDopo, c.provinciaDopo, c.fuoco);
    }
}

// "lazio" matches a stored name, but its row has type 1 and the town search takes types 2 and 3.
// The text still ends in capitals, so the capitals do not come from the archive row.
TEST_F(Indirizzo, UnknownTownIsOnlyReported) {
    Campi("", "lazio", "");
    ui.expectMsgBox("Residenza non in archivio!", "Codice Mancante", vbOK, forms::vbExclamation);
    Invio(13);
    Atteso("", "LAZIO", "", 14);
}

TEST_F(Indirizzo, UnknownPostcodeOrProvinceOffersTheArchiveToAnIdentifiedOperator) {
    // The log rows are matched below on date 20240520 and time 0930, which needs a fixed clock.
    files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
    struct Caso {
        int campo;
        std::string valore, domanda, archivio;
        int tipoCodice, fuoco;
    } casi[] = {
        {12, "00999", "Vuoi inserire ora il nuovo C.A.P. in archivio?", "Comuni", 3, 13},
        {14, "ZZ", "Vuoi inserire ora la nuova provincia in archivio?", "Province", 2, 32},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.archivio);
        Campi("", "", "");
        screen.Text1(c.campo).SetText(c.valore);
        // Answering No ends the offer before the code type is set or an operator is asked for; the
        // focus moves on all the same.
        ui.expectMsgBox(c.domanda, "Codice Mancante", vbNo, forms::vbQuestion | forms::vbDefaultButton2);
        Invio(c.campo);
        EXPECT_EQ(screen.ActiveControl(), &screen.Text1(c.fuoco));

        // The operator prompt left with Escape: no log, no archive.
        core::G().CodiceAssistenza = "P";
        ui.expectMsgBox(c.domanda, "Codice Mancante", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectDialog("Operatore", [](forms::Form& f) {
            static_cast<core::Operatore&>(f).Text1->pressKey(forms::vbKeyEscape);
        });
        Invio(c.campo);
        core::G().CodiceAssistenza = "";
        // The code type is stored before the operator is identified, so it is set even though the
        // prompt was cancelled.
        EXPECT_EQ(core::G().TipoCodice, c.tipoCodice);
        EXPECT_EQ(data.count("Storico.mdb", "Storico", "TipoOp = 'AB'"), 0);

        // With this file written and CodiceAssistenza emptied, the operator is taken as Mario and
        // no prompt is queued. The file is still there on the second pass, where "P" has to bring
        // the prompt up again.
        data.writeText("opg1.txt", {"Mario"});
        ui.expectMsgBox(c.domanda, "Codice Mancante", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectDialog("ArchCodici", [&](forms::Form& f) {
            // The caption shows that the archive opened on the code type passed: 3 for Comuni, 2
            // for Province.
            EXPECT_EQ(static_cast<settings::ArchCodici&>(f).SSFrame1->Caption(),
                      c.tipoCodice == 3 ? "Scheda Codici Comuni " : "Scheda Codici Province ");
            static_cast<settings::ArchCodici&>(f).Tasto(3).click();
        });
        Invio(c.campo);
        EXPECT_EQ(data.count("Storico.mdb", "Storico",
                             "NumeroHotel = 1 and TipoOp = 'AB' and Operatore = 'Mario' and DataOp = '20240520' and "
                             "OraOp = '0930' and Operazione = ?",
                             {"Accesso all'archivio " + c.archivio}),
                  1);
        EXPECT_EQ(screen.Text1(c.campo).Text(), c.valore);
        EXPECT_EQ(screen.ActiveControl(), &screen.Text1(c.fuoco));
        // The second pass again expects no 'AB' row after the cancelled prompt, so the row logged
        // here has to go.
        db::OpenDatabase("Storico.mdb").Execute("DELETE FROM Storico WHERE TipoOp = 'AB'");
    }
}

TEST_F(Indirizzo, NewPostcodeEnteredInTheCodeArchiveIsFoundAfterwards) {
    // A nation, type 0, gives the archive's nation list the entry picked below.
    Luogo(1, 0, "I", "ITALIA", "", "");
    data.writeText("opg1.txt", {"Mario"});
    Campi("", "", "");
    screen.Text1(12).SetText("00999");
    ui.expectMsgBox("Vuoi inserire ora il nuovo C.A.P. in archivio?", "Codice Mancante", vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectDialog("ArchCodici", [](forms::Form& f) {
        auto& arch = static_cast<settings::ArchCodici&>(f);
        arch.Text1(0).type("z999\r");
        arch.Text1(1).type("borgo nuovo\r");
        arch.Text1(2).type("00999\r");
        arch.Text1(3).type("rm\r");
        arch.Text1(4).SetText("LAZ");
        arch.Combo1(2).select(0);  // ITALIA: its code goes into the nation field
        EXPECT_EQ(arch.Text1(5).Text(), "I");
        arch.Tasto(0).click();
        // The name search left the list empty; the town just stored is listed.
        ASSERT_EQ(arch.List1->ListCount(), 1);
        // The code is padded to eight columns, so 8 plus the 11 letters of the name make the 19
        // characters compared.
        EXPECT_EQ(arch.List1->List(0).substr(0, 19), "Z999    BORGO NUOVO");
        arch.Tasto(3).click();
    });
    Invio(12);
    EXPECT_EQ(data.count("Comuni.mdb", "CodiciVari",
                         "NumeroHotel = 1 and Tipo = 3 and Sigla = 'Z999' and Descrizione = 'BORGO NUOVO' and "
                         "CAP = '00999' and Provincia = 'RM' and Regione = 'LAZ' and Nazione = 'I'"),
              1);
    // The lookup is not repeated when the archive closes: town and province stay empty until Enter
    // is pressed again on the postcode.
    Atteso("00999", "", "", 13);

    Campi("00999", "", "");
    Invio(12);
    Atteso("00999", "BORGO NUOVO", "RM", 13);
}

}  // namespace
