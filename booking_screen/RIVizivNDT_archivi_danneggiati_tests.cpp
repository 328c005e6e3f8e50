// A bookings file damaged past its first pages, met where a clerk meets it:
// at the start, and in the booking list of "&Trova" when the damage came
// after the start. Its first page and its schema still read, so only a read
// of the damaged pages fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using booking_screen::RIVizivNDT;

namespace {

const char* const FileDanneggiati[] = {"Scheda_Prenotazione.mdb", "Camere_Prenotazione.mdb"};

class ArchiviDanneggiati : public ::testing::Test {
protected:
    void SetUp() override {
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 8, 2, 9, 30, 0});
    }
    void TearDown() override {
        forms::App().DestroyForms();
        db::CloseAll();
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }

    // Enough bookings for each file to run well past ten pages.
    void Prenotazioni() {
        for (const char* file : FileDanneggiati) {
            db::Database d = db::OpenDatabase(file);
            db::Transaction tr(d);
            const std::string tabella(file, std::string_view(file).size() - 4);  // named as its file
            db::Recordset rs = d.OpenRecordset(tabella);
            for (int n = 1; n <= 400; ++n) {
                rs.AddNew();
                rs["NumeroHotel"] = 1;
                rs["NumeroPrenotazione"] = n;
                if (tabella == "Scheda_Prenotazione") {
                    rs["TipoPrenotazione"] = "C";
                    rs["NomeCliente"] = "ROSSI MARIO " + std::to_string(n);
                    rs["Indirizzo"] = "VIA DEI MILLE " + std::to_string(n);
                    rs["DataRegistrazione"] = "20240105";
                } else {
                    rs["TipoCamera"] = "DBL";
                    rs["QuantitàCamere"] = 1;
                    rs["NumeroCamera"] = std::to_string(100 + n % 40);
                    rs["DataArrivo"] = "20240810";
                    rs["DataPartenza"] = "20240815";
                    rs["NumeroPersone"] = 2;
                }
                rs.Update();
            }
            tr.Commit();
        }
        db::CloseAll();  // the log written back into the files
    }

    // Pages 3 to 10 overwritten, as a disk or a copy cut short leaves them;
    // the file's bytes after the damage.
    std::string Danneggia(const std::string& file) {
        db::CloseAll();
        const auto percorso = data.path() / file;
        std::string byte;
        {
            std::ifstream in(percorso, std::ios::binary);
            byte.assign(std::istreambuf_iterator<char>(in), {});
        }
        const size_t pagina = (static_cast<unsigned char>(byte.at(16)) << 8) | static_cast<unsigned char>(byte.at(17));
        EXPECT_GT(byte.size(), 12 * pagina) << file << " is too short for the case";
        for (size_t i = 2 * pagina; i < 10 * pagina && i < byte.size(); ++i) byte[i] = '\x5A';
        std::ofstream(percorso, std::ios::binary | std::ios::trunc) << byte;
        return byte;
    }
    std::string Contenuto(const std::string& file) {
        db::CloseAll();
        std::ifstream in(data.path() / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // "&Trova" by name in every hotel: a search that reads every booking.
    // `file`: the damaged file the list is expected to name.
    void Trova(RIVizivNDT& s, const std::string& file = "") {
        ui.expectDialog("CosaCercare", [](forms::Form& f) {
            auto& d = static_cast<booking_records::CosaCercare&>(f);
            d.Text1(1).type("rossi");
            d.Combo1->select(8);  // "Tutte"
            d.Tasto(0).click();
        });
        if (!file.empty())
            ui.expectMsgBox(forms::StartsWith("Impossibile leggere l'elenco delle prenotazioni:\r\nIl file " + file),
                            "Elenco prenotazioni", forms::vbOK, forms::vbExclamation);
        s.Tasto(3).click();
        ui.verifyAllExpectationsMet();
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// The start reads the whole of both bookings files: a damage past the first
// pages stops it naming the file, which is left as it is.
TEST_F(ArchiviDanneggiati, TheStartNamesABookingsFileDamagedPastItsFirstPages) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the databases are no files of the folder on the server";
    Prenotazioni();
    for (const std::string file : FileDanneggiati) {
        SCOPED_TRACE(file);
        const std::string danneggiato = Danneggia(file);
        ui.expectMsgBox(forms::StartsWith("Impossibile avviare il programma:\r\nIl file " + file + " è danneggiato"),
                        "Avvio", forms::vbOK, forms::vbCritical);
        RIVizivNDT& s = ui.start<RIVizivNDT>();
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(s.WasUnloaded());
        forms::App().DestroyForms();
        EXPECT_EQ(Contenuto(file), danneggiato);
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
        // The next case starts from whole files.
        std::filesystem::remove(data.path() / file);
        if (file == FileDanneggiati[0]) {
            std::filesystem::remove(data.path() / FileDanneggiati[1]);
            Prenotazioni();
        }
    }
}

// The room register is needed by every room line: damaged past its first
// pages, it stops the start naming it, as the bookings files do, and is left
// as it is (it used to pass the start and fail at every room line).
TEST_F(ArchiviDanneggiati, TheStartNamesARoomRegisterDamagedPastItsFirstPages) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the databases are no files of the folder on the server";
    {
        db::Database d = db::OpenDatabase("NumeriCamere.mdb");
        db::Transaction tr(d);
        db::Recordset rs = d.OpenRecordset("NumeriCamere");
        for (int n = 1; n <= 1500; ++n) {
            rs.AddNew();
            rs["NumeroHotel"] = 1;
            rs["NumeroCamera"] = std::to_string(1000 + n);
            rs["TipoCamera"] = "DBL";
            rs["PostiLetto"] = 2;
            rs["Attributi"] = "VISTA MARE, BALCONE " + std::to_string(n);
            rs.Update();
        }
        tr.Commit();
    }
    db::CloseAll();
    const std::string danneggiato = Danneggia("NumeriCamere.mdb");
    ui.expectMsgBox(forms::StartsWith("Impossibile avviare il programma:\r\nIl file NumeriCamere.mdb è danneggiato"),
                    "Avvio", forms::vbOK, forms::vbCritical);
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(s.WasUnloaded());
    forms::App().DestroyForms();
    EXPECT_EQ(Contenuto("NumeriCamere.mdb"), danneggiato);
}

// The other files every save reads or writes: the recovery record, the
// chart's colours, the booking's side files. Damaged at their head, or past
// their first pages, each stops the start naming it and is left as it is;
// they used to pass the start (the recovery record with a box that its
// recovery would be tried again) and fail every save. With each whole again
// the start goes through.
TEST_F(ArchiviDanneggiati, TheStartNamesADamagedFileEverySaveNeeds) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the databases are no files of the folder on the server";
    const auto riempi = [](const std::string& file, int righe) {
        db::Database d = db::OpenDatabase(file);
        if (file == "Caparre_Prenotazione.mdb") {
            db::Transaction tr(d);
            db::Recordset rs = d.OpenRecordset("Caparre_Prenotazione");
            for (int n = 1; n <= righe; ++n) {
                rs.AddNew();
                rs["NumeroHotel"] = 1;
                rs["NumeroPrenotazione"] = n;
                rs["DataScadenza"] = "20240801";
                rs["Importo"] = 100;
                rs["NoteCaparra"] = "CAPARRA DELLA PRENOTAZIONE " + std::to_string(n);
                rs.Update();
            }
            tr.Commit();
        }
        db::CloseAll();
    };
    const struct {
        const char* file;
        bool testa;  // damaged at its head, else past its first pages
    } casi[] = {{"Ripristino.mdb", true}, {"Colori.mdb", true}, {"Note_Prenotazione.mdb", true},
                {"Caparre_Prenotazione.mdb", true}, {"Caparre_Prenotazione.mdb", false}};
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.file) + (c.testa ? " head" : " pages"));
        riempi(c.file, c.testa ? 0 : 1500);
        std::string danneggiato;
        if (c.testa) {
            danneggiato = Contenuto(c.file);
            for (size_t i = 0; i < 100 && i < danneggiato.size(); ++i) danneggiato[i] = '\x5A';
            std::ofstream(data.path() / c.file, std::ios::binary | std::ios::trunc) << danneggiato;
        } else {
            danneggiato = Danneggia(c.file);
        }
        ui.expectMsgBox(forms::StartsWith("Impossibile avviare il programma:\r\nIl file " + std::string(c.file) + " "),
                        "Avvio", forms::vbOK, forms::vbCritical);
        RIVizivNDT& s = ui.start<RIVizivNDT>();
        ui.verifyAllExpectationsMet();
        EXPECT_TRUE(s.WasUnloaded());
        forms::App().DestroyForms();
        EXPECT_EQ(Contenuto(c.file), danneggiato);
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
        std::filesystem::remove(data.path() / c.file);
        riempi(c.file, 0);  // whole again, empty: the start asks for every file
    }
    for (const auto& c : casi) riempi(c.file, 10);
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(s.WasUnloaded());
}

// A file damaged while the program runs: the booking list names it rather
// than show an empty list, and the next search says it again.
TEST_F(ArchiviDanneggiati, TheBookingListNamesAFileDamagedAfterTheStart) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the databases are no files of the folder on the server";
    for (const std::string file : FileDanneggiati) {
        SCOPED_TRACE(file);
        db::CloseAll();
        for (const char* f : FileDanneggiati) std::filesystem::remove(data.path() / f);
        Prenotazioni();
        RIVizivNDT& s = ui.start<RIVizivNDT>();
        ui.verifyAllExpectationsMet();
        ASSERT_FALSE(s.WasUnloaded());
        Trova(s);
        EXPECT_EQ(s.List1(0).ListCount(), 400) << "the whole archive listed before the damage";

        Danneggia(file);
        for (int volta = 0; volta < 2; ++volta) {
            Trova(s, file);
            EXPECT_EQ(s.List1(0).ListCount(), 0) << "no line of the list before stays";
        }
        forms::App().DestroyForms();
        core::ResetGlobals();
        files::SetWorkstation({2, 0, ""});
    }
}

}  // namespace
