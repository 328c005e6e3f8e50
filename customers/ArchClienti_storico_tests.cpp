// The historical customer archive kept in the data folder itself (the suite
// folder is the data folder): its cards are saved as the register's are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/archclienti_test_fixture.h"
#include "testsupport/rifiuta.h"

using customers::ArchClienti;
using Lines = std::vector<std::string>;

namespace {

class SchedaELogStorico : public RegistroClienti {
protected:
    void SetUp() override {
        data.writeParametri({{14, "S"}});
        Cliente(3, "ATTUALE");
        Cliente(12, "ANTICO", {{"Telefono1", "06111"}}, customers::FileArchivioStorico);
    }
    // The register opened, F1 on the name: the historical archive, its card picked.
    ArchClienti& ApriStorico() {
        ArchClienti& f = Apri(3);
        f.Text1(1).pressKey(forms::vbKeyF1);
        EXPECT_EQ(Nomi(f), Lines{"ANTICO"});
        f.List1->select(0);
        EXPECT_EQ(f.Text1(1).Text(), "ANTICO");
        return f;
    }
};

// A card and its log row are one change: a log that cannot be written (as a
// save stopped between the two) leaves the card as it was, whichever way the
// suite folder names the data folder.
TEST_F(SchedaELogStorico, ALogThatCannotBeWrittenLeavesTheHistoricalCardAsItWas) {
    db::OpenDatabase("Storico.mdb").OpenRecordset("Storico");  // the log there, refusing every row
    RifiutaOperazione("Storico.mdb", "Storico", "INSERT");
    for (const std::string& cartella : {data.path().string(), std::string(".")}) {
        SCOPED_TRACE(cartella);
        files::SetWorkstation({1, 0, cartella});
        ArchClienti& f = ApriStorico();
        f.Text1(14).SetText("06222");
        ui.expectMsgBox(forms::MatchesRegex("[\\s\\S]*rifiutata[\\s\\S]*"), "Archivio Clienti", forms::vbOK,
                        forms::vbExclamation);
        f.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(data.count(customers::FileArchivioStorico, "ClientiAbituali", "Codice = 12 and Telefono1 = '06111'"), 1);
        EXPECT_EQ(Log(), Lines{});
        forms::App().DestroyForms();
    }
}

TEST_F(SchedaELogStorico, ASavedHistoricalCardCarriesItsLogRow) {
    files::SetWorkstation({1, 0, data.path().string()});
    ArchClienti& f = ApriStorico();
    f.Text1(14).SetText("06222");
    NoNote();
    f.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count(customers::FileArchivioStorico, "ClientiAbituali", "Codice = 12 and Telefono1 = '06222'"), 1);
    EXPECT_EQ(Log(), Lines{"Cliente Abituale : modificato 'Telefono1' da 06111 a 06222"});
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
}

}  // namespace
