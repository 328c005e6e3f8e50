// Persons by age from the booking screen ("+" in "Pers"): no count below
// zero is stored, a split is the persons of its row, and lines that share
// the row (lines by type of one type, a room on two stays) keep each line's
// split, summed on the row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

// The split stored from the screen, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("PersonePerEta.*");

using booking_screen::RigaCameraPreno;
using booking_screen::RIVizivNDT;

namespace {

class PersonePerEta : public ::testing::Test {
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
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// One line's split: the line in the room fields, "+" in "Pers", the counts
// typed with Enter from "Adulti" on, "&Registra".
struct Passo {
    const char* camera;  // blank: a line by type
    int persone;
    const char* mostrati;            // "Adulti" as the window opens
    std::vector<const char*> conti;  // typed from "Adulti" on, each with Enter
    const char* rifiutato = nullptr;  // typed in "Adulti" first and refused with a box
    bool registra = true;             // false: the split does not add up, refused; "&Esci"
};

struct Riga {
    std::string camera;
    double adulti, ragazzi, bambini, gratis;
};

TEST_F(PersonePerEta, NoCountBelowZeroAndEachLineOfASharedRowKeepsItsSplit) {
    struct Caso {
        const char* caso;
        std::vector<Passo> passi;  // each line joins the booked rooms after its split
        std::vector<Riga> righe;
    };
    const std::string troppi = "Restano da sistemare 2 persone su 2!";
    const std::vector<Caso> casi{
        {"room 108 of 2, 3 adults typed first", {{"108", 2, "2", {"2"}, "3"}}, {{"108", 2, 0, 0, 0}}},
        {"a count below zero is not taken", {{"108", 2, "2", {"-1", "1"}}}, {{"108", 1, 1, 0, 0}}},
        {"two doubles by type: 2 adults, then 1 adult and 1 child",
         {{"", 2, "2", {"2"}}, {"", 2, "4", {"3", "0", "1"}}},
         {{" ", 3, 0, 1, 0}}},
        {"room 108 on two stays", {{"108", 2, "2", {"1", "1"}}, {"108", 3, "4", {"3", "2"}}}, {{"108", 3, 2, 0, 0}}},
        {"rooms 108 and 109 apart", {{"108", 2, "2", {"2"}}, {"109", 2, "2", {"1", "0", "1"}}},
         {{"108", 2, 0, 0, 0}, {"109", 1, 0, 1, 0}}},
        {"a split short of the persons is refused", {{"108", 3, "3", {"1", "1", "0"}, nullptr, false}}, {}},
    };
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        db::OpenDatabase("ARGB_Prenotazione.mdb").Execute("DELETE FROM ARGB_Prenotazione");
        s.List1(2).Clear();
        for (const Passo& p : c.passi) {
            s.Text1(18).SetText(p.camera);
            s.Text1(19).SetText("DBL");
            s.Text1(20).focus();
            s.Text1(20).SetText(std::to_string(p.persone));
            s.Text1(20).SetSelStart(static_cast<int>(s.Text1(20).Text().size()));
            ui.expectDialog("ARBG", [&](forms::Form& f) {
                EXPECT_EQ(f["Text1"](0).Text(), p.mostrati);
                if (p.rifiutato) {
                    ui.expectMsgBox(troppi, "Tipo Presenze", forms::vbOK, forms::vbExclamation);
                    f["Text1"](0).SetText("");
                    f["Text1"](0).type(std::string(p.rifiutato) + "\r");
                    EXPECT_EQ(f.ActiveControl(), &f["Text1"](0));
                }
                for (size_t i = 0; i < p.conti.size(); ++i) {
                    forms::Control& box = f["Text1"](static_cast<int>(i));
                    box.focus();
                    box.SetText("");
                    const bool negativo = std::string(p.conti[i]) == "-1";
                    if (negativo)
                        ui.expectMsgBox("Il Campo '" + std::string(i == 0 ? "Adulti" : "Ragazzi") +
                                            "' accetta solo numeri interi da 0 a 999!",
                                        "Tipo Presenze", forms::vbOK, forms::vbExclamation);
                    box.type(std::string(p.conti[i]) + "\r");
                    if (negativo) {
                        // Not taken, and said: the box keeps the cursor and the next box is untouched.
                        EXPECT_EQ(f.ActiveControl(), &box);
                        EXPECT_EQ(f["Text1"](1).Text(), "0");
                        f["Text1"](0).SetText("");
                        f["Text1"](0).type("1\r");
                    }
                }
                for (int i = 0; i <= 3; ++i) EXPECT_GE(text::Val(f["Text1"](i).Text()), 0) << i;
                if (!p.registra) {
                    f["Text1"](3).SetText("0");  // the clerk takes one away: the split no longer adds up
                    ui.expectMsgBox(
                        "Adulti, ragazzi, bambini e gratuità non possono essere meno di 0 e devono essere in tutto " +
                            std::to_string(p.persone) + "!",
                        "Tipo Presenze", forms::vbOK, forms::vbExclamation);
                    f["T"](0).click();
                    EXPECT_FALSE(f.WasUnloaded());
                    f["T"](1).click();
                    return;
                }
                f["T"](0).click();
            });
            s.Text1(20).type("+");
            ui.verifyAllExpectationsMet();
            RigaCameraPreno r;
            r.Quantita = "1";
            r.TipoCamera = "DBL";
            r.NumeroCamera = p.camera;
            r.Arrivo = "01/09/2024";
            r.Partenza = "03/09/2024";
            r.Persone = p.persone;
            s.List1(2).AddItem(r.Build());
        }
        auto righe = data.rows("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "");
        ASSERT_EQ(righe.size(), c.righe.size());
        for (size_t i = 0; i < righe.size(); ++i) {
            const Riga& a = c.righe[i];
            EXPECT_EQ(righe[i]["NumeroCamera"].AsString(), a.camera);
            EXPECT_EQ(righe[i]["TipoCamera"].AsString(), "DBL");
            EXPECT_DOUBLE_EQ(righe[i]["Adulti"].AsDouble(), a.adulti);
            EXPECT_DOUBLE_EQ(righe[i]["Ragazzi"].AsDouble(), a.ragazzi);
            EXPECT_DOUBLE_EQ(righe[i]["Bambini"].AsDouble(), a.bambini);
            EXPECT_DOUBLE_EQ(righe[i]["Gratis"].AsDouble(), a.gratis);
        }
    }
}

}  // namespace
