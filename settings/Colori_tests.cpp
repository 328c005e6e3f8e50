/*
 * Drives the colour dialog without a screen: rows go into the test data folder, the owner into the
 * globals, then the form is started and its bars, captions and stored rows are checked. Register
 * and colour rows have to be added before the form opens, because loading it resolves the owner
 * and reads the first category's colour.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/globals.h"
#include "platform/forms/headless.h"
#include "settings/Colori.h"
#include "testsupport/test_data_folder.h"

using settings::Colori;

namespace {

class Colori_ : public ::testing::Test {
protected:
    ~Colori_() override { core::ResetGlobals(); }
    // Resets first, since loading the form may rewrite the owner's two globals and an earlier
    // opening would leak into this one. They are set before start because Form_Load reads them.
    Colori& Apri(const std::string& tipo, int codice, int hotel = 1) {
        core::ResetGlobals();
        core::G().NumeroHotel = static_cast<int16_t>(hotel);
        core::G().TipoUtenteColori = tipo;
        core::G().CodiceUtenteColori = codice;
        return ui.start<Colori>();
    }
    void Colore(int hotel, const std::string& tipo, const std::string& utente, int codice, int r, int g, int b) {
        data.add("Colori.mdb", "Colori",
                 {{"NumeroHotel", hotel}, {"Tipo", tipo}, {"Utente", utente}, {"Codice", codice}, {"Rosso", r},
                  {"Verde", g}, {"Blu", b}});
    }
    static std::string Barre(Colori& f) {
        return std::to_string(f.HScroll1(0).Value()) + "," + std::to_string(f.HScroll1(1).Value()) + "," +
               std::to_string(f.HScroll1(2).Value());
    }
    // Declared before ui, so it is built first and destroyed last: the folder object outlives the
    // driver.
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(Colori_, OwnerIsResolvedOrFallsBackToTheBase) {
    data.add("DitteAbituali.mdb", "DitteAbituali", {{"NumeroHotel", 1}, {"Codice", 7}, {"RagioneSociale", "ACME"}});
    data.add("AgenzieAbituali.mdb", "AgenzieAbituali",
             {{"NumeroHotel", 1}, {"Codice", 3}, {"RagioneSociale", "VIAGGI"}});
    data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", 2}, {"Tipo", 6}, {"Sigla", "AG"}, {"Descrizione", "AGENZIE"}});
    // tipoDopo and codiceDopo are what the globals hold once the form is open: "D" with 8 matches
    // no company and ends as " " and 0.
    struct Caso {
        std::string tipo;
        int codice, hotel;
        std::string titolo, tipoDopo;
        int codiceDopo;
    } casi[] = {
        {" ", 0, 1, "Colori - Base", " ", 0},
        {"D", 7, 2, "Colori - ACME", "D", 7},  // companies are kept under hotel 1
        {"D", 8, 1, "Colori - Base", " ", 0},
        {"A", 3, 1, "Colori - VIAGGI", "A", 3},
        {"XAG", 6, 2, "Colori - AGENZIE", "AG", 6},
        {"XAG", 6, 1, "Colori - Base", " ", 0},  // customer types are per hotel
    };
    // No colour row is stored in this test, so each owner gets the first category's proposal,
    // 255,0,0.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo + std::to_string(c.codice));
        Colori& f = Apri(c.tipo, c.codice, c.hotel);
        EXPECT_EQ(f.Caption(), c.titolo);
        EXPECT_EQ(core::G().TipoUtenteColori, c.tipoDopo);
        EXPECT_EQ(core::G().CodiceUtenteColori, c.codiceDopo);
        EXPECT_EQ(f.Combo1->Text(), "Camere Occupate");
        EXPECT_EQ(Barre(f), "255,0,0");
        EXPECT_EQ(f.Label1(0).Caption(), "Rosso (255)");
        EXPECT_EQ(f.Shape1->BackColor(), forms::RGB(255, 0, 0));
        f.Unload();
    }
}

TEST_F(Colori_, StoredColourOverridesTheProposalAndSavingKeepsOneRow) {
    data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", 1}, {"Tipo", 6}, {"Sigla", "AG"}, {"Descrizione", "AG"}});
    Colore(1, "OCCUP", "AG", 6, 1, 2, 3);
    Colore(2, "CONFE", "AG", 6, 9, 9, 9);  // another hotel: not seen
    Colori& f = Apri("XAG", 6);
    EXPECT_EQ(Barre(f), "1,2,3");
    f.Combo1->select(1);
    EXPECT_EQ(Barre(f), "217,0,255");

    // Starting from 217,0,255, the first save adds a row with 218,0,255 and the second must change
    // that same row to 218,1,255, hence a count of 1 both with and without the colour in the
    // criterion.
    f.HScroll1(0).spinUp();  // 218
    f.Tasto(0).click();
    f.HScroll1(2).spinUp();  // already at 255: stays
    f.HScroll1(1).spinUp();
    f.Tasto(0).click();
    EXPECT_EQ(data.count("Colori.mdb", "Colori", "NumeroHotel = 1 and Tipo = 'CONFE'"), 1);
    EXPECT_EQ(data.count("Colori.mdb", "Colori",
                         "NumeroHotel = 1 and Tipo = 'CONFE' and Utente = 'AG' and Codice = 6 and Rosso = 218 and "
                         "Verde = 1 and Blu = 255"),
              1);
    // This row shares category, owner and code with the one saved, so it stays 9,9,9 only if
    // saving searches by hotel too.
    EXPECT_EQ(data.count("Colori.mdb", "Colori", "NumeroHotel = 2 and Rosso = 9"), 1);

    // "Camere Partite" without a row leaves the bars where they are.
    f.Combo1->select(7);
    EXPECT_EQ(Barre(f), "218,1,255");

    // Room types store the owner less its first letter.
    f.Combo1->select(6);
    f.Tasto(0).click();
    EXPECT_EQ(data.count("Colori.mdb", "Colori", "Tipo = 'TIPOC' and Utente = 'G' and Codice = 6"), 1);
}

TEST_F(Colori_, ColourDialogSplitsTheValueAndCompanyRoomTypesHaveNoOwnerText) {
    data.add("DitteAbituali.mdb", "DitteAbituali", {{"NumeroHotel", 1}, {"Codice", 7}, {"RagioneSociale", "ACME"}});
    Colori& f = Apri("D", 7);
    ui.expectColorDialog(forms::RGB(10, 20, 30));
    f.Tasto(2).click();
    EXPECT_EQ(Barre(f), "10,20,30");
    ui.expectColorDialog(std::nullopt);  // cancelled: the colour held before
    f.Tasto(2).click();
    EXPECT_EQ(Barre(f), "10,20,30");

    // Picking room types moves the bars to their proposal, 0,0,0, so the 1,1,1 chosen next
    // replaces it before the save.
    f.Combo1->select(6);
    ui.expectColorDialog(forms::RGB(1, 1, 1));
    f.Tasto(2).click();
    f.Tasto(0).click();
    auto righe = data.rows("Colori.mdb", "Colori");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0]["Tipo"].AsString(), "TIPOC");
    // "D" less its first letter is empty text; null and empty are both accepted as its stored
    // form.
    EXPECT_TRUE(righe[0]["Utente"].IsNull() || righe[0]["Utente"].AsString().empty());
    EXPECT_EQ(righe[0]["Codice"].AsLong(), 7);
    ui.verifyAllExpectationsMet();
}

}  // namespace
