// The customer register on a server that restarted while it was open: the
// first search after it meets the dropped connection, which is said, never
// shown as a register without the customer (the clerk would type the card
// again); the next search finds the card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/archclienti_test_fixture.h"
#include "testsupport/riavvio.h"
#include "testsupport/server_tests.h"

// The register on a server that restarts under it: a server's alone, so they run with the data
// folders on the test server (and are skipped on SQLite).
RIVIZIV_SERVER_TESTS("RiavvioServer*");

using customers::ArchClienti;

namespace {

class RiavvioServerRegistro : public RegistroClienti {
protected:
    void SetUp() override {
        if (TestServerBackend().empty()) GTEST_SKIP() << "a restart is a server's";
    }
};

TEST_F(RiavvioServerRegistro, TrovaAfterARestartSaysItAndTheNextTrovaFindsTheCard) {
    Cliente(1, "ROSSI MARIO");
    Cliente(2, "BIANCHI LUCA");
    ArchClienti& f = Apri(0);
    RiavviaServerDiProva();

    f.Text1(1).SetText("ross");
    ui.expectMsgBox(forms::MatchesRegex("Il collegamento al server dei dati indicato nel file ServerDati\\.txt si è "
                                        "interrotto[^\r\n]*\r\nIl server risponde di nuovo e il collegamento viene "
                                        "ripreso: l'operazione può essere ripetuta\\."),
                    "Archivio Clienti", forms::vbOK, forms::vbExclamation);
    f.Tasto(8).click();  // "&Trova"
    ui.verifyAllExpectationsMet();

    f.Tasto(8).click();
    EXPECT_EQ(Nomi(f), std::vector<std::string>{"ROSSI MARIO"});
}

}  // namespace
