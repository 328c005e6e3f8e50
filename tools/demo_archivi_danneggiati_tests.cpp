// Every database file of the demo folder, damaged from its second page on,
// as a disk or a copy cut short leaves it: its first page and its schema
// still read, so nothing shows until a read meets the damage. Either the
// start refuses naming the file, or the clerk's roads that read it work or
// say that they could not read it: the first booking typed on the card, the
// change of a stored one, and the name's look-up in the unwanted guests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"

namespace {

using namespace demo_prova;
namespace fs = std::filesystem;

class DemoArchiviDanneggiati : public DemoStrade {
protected:
    DemoArchiviDanneggiati() {
        db::CloseAll();  // the logs written back into the files
        integra = data.path().parent_path() / (data.path().filename().string() + "-integra");
        fs::copy(data.path(), integra, fs::copy_options::recursive);
    }
    ~DemoArchiviDanneggiati() override { fs::remove_all(integra); }

    // The database files of the folder as delivered.
    std::vector<std::string> FileDemo() const {
        std::vector<std::string> file;
        for (const auto& voce : fs::directory_iterator(integra))
            if (text::EqualsNoCase(voce.path().extension().string(), ".mdb")) file.push_back(voce.path().filename().string());
        std::sort(file.begin(), file.end());
        return file;
    }

    // The folder as delivered again, once no connection of this process is
    // left on any of its files.
    void Ripristina() {
        forms::App().DestroyForms();
        core::ResetGlobals();
        db::CloseAll();
        for (const auto& voce : fs::directory_iterator(data.path())) fs::remove_all(voce.path());
        fs::copy(integra, data.path(), fs::copy_options::recursive);
        files::SetWorkstation({1, 0, ""});
        core::G().NumeroHotel = demo::Hotel;
    }
    // The folder as delivered, with `file` damaged from its second page on.
    void Danneggiata(const std::string& file) {
        Ripristina();
        const fs::path percorso = data.path() / file;
        std::string byte;
        {
            std::ifstream in(percorso, std::ios::binary);
            byte.assign(std::istreambuf_iterator<char>(in), {});
        }
        const size_t pagina = (static_cast<unsigned char>(byte.at(16)) << 8) | static_cast<unsigned char>(byte.at(17));
        ASSERT_GT(byte.size(), pagina) << file << " has no second page";
        for (size_t i = pagina; i < byte.size(); ++i) byte[i] = '\x5A';
        std::ofstream(percorso, std::ios::binary | std::ios::trunc) << byte;
    }

    // A new booking typed on the card: a name, two persons, the calendar, a double on
    // bed and breakfast for three low-season nights, saved. `indesiderati`:
    // the box the name's look-up in the unwanted guests shows.
    void NuovaPrenotazione(RIVizivNDT& s, const std::string& indesiderati) {
        s.Text1(0).focus();
        s.Text1(0).type("ZANETTI LUCIA");
        if (!indesiderati.empty())
            ui.expectMsgBox(forms::StartsWith(indesiderati), "Clienti Indesiderati", forms::vbOK, forms::vbExclamation);
        s.Text1(0).pressEnter();
        ui.verifyAllExpectationsMet();
        s.Text1(4).SetText("2");
        s.Text1(27).focus();
        s.Text1(27).SetText("");
        s.Text1(27).type(std::string(demo::Calendario) + "\r");
        EXPECT_NE(RigaCamera(s, Bassa(45, 3), 3, "DBL", "BB"), "") << "the night's price from the calendar's list";
        ASSERT_EQ(s.List1(2).ListCount(), 1);
        ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", forms::vbYes,
                        forms::vbQuestion);
        s.List1(2).select(0);
        ui.verifyAllExpectationsMet();
        Salva(s, riepilogo.prenotazioni + 2);
        EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = ?",
                             {riepilogo.prenotazioni + 2}),
                  1);
    }

    // Booking 2 found, its phone changed, saved again.
    void Modifica(RIVizivNDT& s) {
        Trova(s, 2);
        s.Text1(3).SetText("0541 123456");
        Salva(s, 2);
        auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = 2",
                                 {demo::Hotel});
        ASSERT_EQ(testata.size(), 1u);
        EXPECT_EQ(text::Trim(testata[0]["Telefono"].AsString()), "0541 123456");
    }

    fs::path integra;
};

// Files that a save never opens pass the start, and their reader on the
// card says it could not read them; every other is refused by the start,
// which names it and leaves it as it is.
TEST_F(DemoArchiviDanneggiati, EachFileStopsTheStartNamingItOrIsSaidWhereItIsRead) {
    if (!TestServerBackend().empty()) GTEST_SKIP() << "the databases are no files of the folder on the server";
    const std::map<std::string, std::string> lettiFuori{
        {"ClientiIndesiderati.mdb",
         "Impossibile leggere l'elenco dei clienti indesiderati:\r\nIl file ClientiIndesiderati.mdb è danneggiato"}};
    const std::vector<std::string> file = FileDemo();
    ASSERT_GT(file.size(), 30u);
    for (const std::string& f : file) {
        SCOPED_TRACE(f);
        Danneggiata(f);
        if (HasFatalFailure()) return;
        const auto fuori = lettiFuori.find(f);
        if (fuori == lettiFuori.end()) {
            ui.expectMsgBox(forms::StartsWith("Impossibile avviare il programma:\r\nIl file " + f + " è danneggiato"),
                            "Avvio", forms::vbOK, forms::vbCritical);
            RIVizivNDT& s = ui.start<RIVizivNDT>();
            ui.verifyAllExpectationsMet();
            EXPECT_TRUE(s.WasUnloaded());
            continue;
        }
        RIVizivNDT& s = ui.start<RIVizivNDT>();
        ui.verifyAllExpectationsMet();
        ASSERT_FALSE(s.WasUnloaded());
        NuovaPrenotazione(s, fuori->second);
        Modifica(s);
    }
    // The folder as delivered: the same roads, without a box.
    Ripristina();
    RIVizivNDT& s = ui.start<RIVizivNDT>();
    ui.verifyAllExpectationsMet();
    ASSERT_FALSE(s.WasUnloaded());
    NuovaPrenotazione(s, "");
    Modifica(s);
}

}  // namespace
