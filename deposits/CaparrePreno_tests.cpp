#include "deposits/CaparrePreno.h"

#include "deposits/caparre_test_fixture.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/globals.h"
#include "core/versione.h"
#include "occupancy/occupancy.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "testsupport/postazione.h"
#include "testsupport/processes.h"
#include "testsupport/rifiuta.h"
#include "testsupport/server_tests.h"

// The schedule written from two workstations at once, and its rows picked by their keys, with the
// data folders on the test server too.
RIVIZIV_SERVER_TESTS("CaparrePrenoTest.AListShownBeforeAnotherWorkstation*:CaparrePrenoTest.AReceiptTypedWithNoRowPicked*:CaparrePrenoTest.OfTwoInstalmentsAlike*:CaparrePrenoTest.AnInstalmentChanged*:CaparrePrenoTest.Amounts*:CaparrePrenoTest.ADeletionUndone*");

namespace {

using deposits::CaparrePreno;
using text::Currency;

class CaparrePrenoTest : public CaparreFixture {
protected:
    void SetUp() override {
        CaparreFixture::SetUp();
        for (const char* s : {"BO", "CAP", "CC", "COM", "NAC"})
            data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", 1}, {"Tipo", 4}, {"Sigla", s}});
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                  {"DataArrivo", "20250301"}, {"DataPartenza", "20250305"}});
    }
    void Rata(const std::string& scadenza, int importo, int ricevuto = 0, const db::Value& camera = " ") {
        data.add("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"CodiceCliente", 0}, {"NumeroConto", 1},
                  {"DataScadenza", scadenza}, {"Importo", importo}, {"DataRicevimento", " "},
                  {"ImportoRicevuto", ricevuto}, {"TipoPagamento", " "}, {"NoteCaparra", " "},
                  {"NumeroCamera", camera}});
    }
    // A case of its own: the schedule back to the one instalment of 300 due
    // on 01/03/2025, and the window shown again over it.
    void UnaRata(CaparrePreno& w) {
        db::OpenDatabase("Caparre_Prenotazione.mdb").Execute("DELETE FROM Caparre_Prenotazione");
        Rata("20250301", 300);
        w.Form_Activate();
    }
};

TEST_F(CaparrePrenoTest, OpensWithBoxesAndList) {
    Rata("20250301", 300);
    auto& w = ui.start<CaparrePreno>();
    EXPECT_EQ(w.Caption(), "Caparre su prenotazione n. 7");
    EXPECT_EQ(Voci(*w.Combo1), (std::vector<std::string>{" ", "BO", "CC"}));
    EXPECT_EQ(Voci(*w.Combo2), (std::vector<std::string>{"101", " "}));
    EXPECT_EQ(w.Combo2->Text(), " ");
    ASSERT_EQ(w.List1->ListCount(), 1);
    const std::string riga = w.List1->List(0);
    EXPECT_EQ(riga.substr(0, 10), "01/03/2025");
    EXPECT_EQ(text::Trim(riga.substr(12, 10)), "300,00");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(0));
}

TEST_F(CaparrePrenoTest, EnterInTheFields) {
    auto& w = ui.start<CaparrePreno>();
    w.Text1(1).SetText("");
    w.Text1(1).focus();
    w.Text1(1).type("010325");
    w.Text1(1).pressEnter();
    EXPECT_EQ(w.Text1(1).Text(), "01/03/2025");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(4));

    w.Text1(1).focus();
    w.Text1(1).SetText("31/02/2025");
    ui.expectMsgBox("La data deve essere inserita\r\nnel formata gg/mm/aaaa", "Data errata", forms::vbOK, forms::SenzaIcona);
    w.Text1(1).pressEnter();
    EXPECT_EQ(w.Text1(1).Text(), "");

    // The receipt date fills an empty due date; the received amount an empty amount.
    w.Text1(2).focus();
    w.Text1(2).SetText("050325");
    w.Text1(2).pressEnter();
    EXPECT_EQ(w.Text1(1).Text(), "05/03/2025");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(3));
    w.Text1(3).SetText("300");
    w.Text1(3).pressEnter();
    EXPECT_EQ(w.Text1(3).Text(), "300,00");
    EXPECT_EQ(w.Text1(0).Text(), "300,00");
    EXPECT_EQ(w.ActiveControl(), &w.Tasto(0));

    w.Text1(0).focus();
    w.Text1(0).SetText("0,50");
    w.Text1(0).pressEnter();
    EXPECT_EQ(w.ActiveControl(), &w.Text1(1)) << "0,50 is above 0";
    ui.verifyAllExpectationsMet();
}

TEST_F(CaparrePrenoTest, SaveRefusals) {
    auto& w = ui.start<CaparrePreno>();
    ui.expectMsgBox("I campi Importo e data scadenza devono essere compilati!", "Caparre", forms::vbOK, forms::vbExclamation);
    w.Tasto(0).click();
    w.Text1(0).SetText("300,00");
    w.Text1(1).SetText("01/03/2025");
    w.Text1(3).SetText("100");
    w.Combo1->SetListIndex(0);
    ui.expectMsgBox("Deve essere assegnata la tipologia di incasso!", "Tipo Cassa", forms::vbOK, forms::vbExclamation);
    w.Tasto(0).click();
    EXPECT_EQ(w.ActiveControl(), &w.Combo1(0));
    w.Combo1->SetListIndex(1);
    w.Text1(2).SetText("");
    ui.expectMsgBox("La data di ricevimento è obbligatoria!", "Data Manacante", forms::vbOK, forms::vbExclamation);
    w.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(Righe().empty());
}

// A due or receipt date typed without Enter that is no day of the calendar
// is said to be so, the focus on its box, and nothing is written: it was
// taken for a missing date, or stored as typed when nothing was received.
// The same card with real dates is saved.
TEST_F(CaparrePrenoTest, AnImpossibleDateTypedWithoutEnterIsSaidAndNothingWritten) {
    auto& w = ui.start<CaparrePreno>();
    const struct {
        const char *scadenza, *ricevuto, *ricevimento, *messaggio;
        int box;
    } casi[] = {
        {"31/04/2027", "", "", "La data di scadenza 31/04/2027 non esiste!", 1},
        {"31/04/2027", "100", "05/02/2027", "La data di scadenza 31/04/2027 non esiste!", 1},
        {"01/03/2027", "100", "29/02/2027", "La data di ricevimento 29/02/2027 non esiste!", 2},
        {"01/03/2027", "", "29/02/2027", "La data di ricevimento 29/02/2027 non esiste!", 2},
        {"01/03/2027", "100", "32/01/2027", "La data di ricevimento 32/01/2027 non esiste!", 2},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.messaggio);
        w.Text1(0).SetText("300,00");
        w.Text1(1).SetText(c.scadenza);
        w.Text1(3).SetText(c.ricevuto);
        w.Text1(2).SetText(c.ricevimento);
        w.Combo1->SetListIndex(1);
        ui.expectMsgBox(std::string(c.messaggio) + "\r\nInserirla nel formato gg/mm/aaaa.", "Data errata", forms::vbOK,
                        forms::vbExclamation);
        w.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(w.ActiveControl(), &w.Text1(c.box));
        EXPECT_TRUE(Righe().empty());
    }
    w.Text1(2).SetText("28/02/2027");
    SenzaScheda();
    w.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    const auto r = Righe();
    ASSERT_EQ(r.size(), 2u);  // the instalment received in part, and its rest
    EXPECT_EQ(r[0].at("DataScadenza").AsString(), "20270301");
    EXPECT_EQ(r[0].at("DataRicevimento").AsString(), "20270228");
}

TEST_F(CaparrePrenoTest, PartialReceiptOfALoadedInstalmentSplitsTheRest) {
    Rata("20250301", 300);
    auto& w = ui.start<CaparrePreno>();
    w.List1->SetListIndex(0);
    EXPECT_EQ(w.Text1(0).Text(), "300");
    EXPECT_EQ(w.Text1(1).Text(), "01/03/2025");
    EXPECT_EQ(w.Text1(2).Text(), "");
    w.Text1(2).SetText("05/02/2025");
    w.Text1(3).SetText("100,00");
    w.Combo1->SetListIndex(1);  // BO
    SenzaScheda();
    w.Tasto(0).click();
    auto r = Righe();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["Importo"].AsCurrency(), Currency(300));
    EXPECT_EQ(r[0]["ImportoRicevuto"].AsCurrency(), Currency(100));
    EXPECT_EQ(r[0]["TipoPagamento"], db::Value("BO"));
    EXPECT_EQ(r[0]["DataRicevimento"], db::Value("20250205"));
    EXPECT_EQ(r[1]["Importo"].AsCurrency(), Currency(200));
    EXPECT_EQ(r[1]["ImportoRicevuto"].AsCurrency(), Currency(0));
    EXPECT_EQ(r[1]["DataScadenza"], db::Value("20250301"));
    EXPECT_EQ(r[1]["CodiceCliente"], db::Value(0));
    EXPECT_EQ(r[1]["TipoPagamento"], db::Value(" "));
    EXPECT_EQ(w.List1->ListCount(), 2);
    EXPECT_EQ(w.Text1(0).Text(), "");
    EXPECT_EQ(w.Combo1->Text(), " ");
}

TEST_F(CaparrePrenoTest, ClickOnAWholeBookingRowWithANullRoomFillsTheCard) {
    Rata("20250301", 150, 0, nullptr);
    auto& w = ui.start<CaparrePreno>();
    w.List1->SetListIndex(0);
    EXPECT_EQ(w.Text1(0).Text(), "150");
    EXPECT_EQ(w.Combo2->Text(), " ");
}

// A room's instalment is keyed by its type and room: loaded and received in
// part it is changed, not doubled, and its rest stays with the room.
TEST_F(CaparrePrenoTest, ARoomsInstalmentReceivedInPartKeepsItsRoom) {
    data.add("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"CodiceCliente", 0}, {"NumeroConto", 1},
              {"DataScadenza", "20250301"}, {"Importo", 300}, {"DataRicevimento", " "}, {"ImportoRicevuto", 0},
              {"TipoPagamento", "CC"}, {"NoteCaparra", "NOTA"}, {"NumeroCamera", "101"}});
    auto& w = ui.start<CaparrePreno>();
    EXPECT_EQ(w.Combo1->Text(), " ");
    w.List1->SetListIndex(0);
    EXPECT_EQ(w.Combo1->Text(), "CC");
    EXPECT_EQ(w.Combo2->Text(), "101");
    EXPECT_EQ(w.Text1(4).Text(), "NOTA");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(0));
    w.Text1(2).focus();
    w.Text1(2).SetText("050225");
    w.Text1(2).pressEnter();
    w.Text1(3).SetText("100");
    w.Text1(3).pressEnter();
    EXPECT_EQ(w.ActiveControl(), &w.Tasto(0));
    SenzaScheda();
    w.Tasto(0).click();
    auto r = Righe();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["ImportoRicevuto"].AsCurrency(), Currency(100));
    EXPECT_EQ(r[0]["DataRicevimento"], db::Value("20250205"));
    EXPECT_EQ(r[0]["NumeroCamera"], db::Value("101"));
    EXPECT_EQ(r[0]["NoteCaparra"], db::Value("NOTA"));
    EXPECT_EQ(r[1]["Importo"].AsCurrency(), Currency(200));
    EXPECT_EQ(r[1]["NumeroCamera"], db::Value("101"));
    EXPECT_EQ(r[1]["TipoPagamento"], db::Value(" "));
    EXPECT_EQ(r[1]["NoteCaparra"], db::Value(" "));
    EXPECT_EQ(r[1]["CodiceCliente"], db::Value(0));
    // The card and both boxes start again.
    EXPECT_EQ(w.Text1(4).Text(), "");
    EXPECT_EQ(w.Combo1->Text(), " ");
    EXPECT_EQ(w.Combo2->Text(), " ");
    EXPECT_EQ(w.ActiveControl(), &w.Text1(0));
}

TEST_F(CaparrePrenoTest, ReceiptCardAndNewInstalment) {
    data.writeText("SchCapPreno.st2", {"x"});
    auto& w = ui.start<CaparrePreno>();
    w.Text1(0).SetText("1.500,00");
    w.Text1(1).SetText("01/03/2025");
    ui.expectMsgBox("Stampo la scheda caparra?", "Caparre", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    w.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].name, "Diduro2.exe");
    const auto righe = files::ReadLines("Stampa2.pss");
    ASSERT_TRUE(righe);
    EXPECT_EQ(*righe, (std::vector<std::string>{"SchCapPreno.st2", "1", "7", files::TodayYYYYMMDD()}));
    auto r = Righe();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["Importo"].AsCurrency(), Currency(1500));
    EXPECT_EQ(r[0]["NumeroCamera"], db::Value(" "));
}

// Without the suite the receipt card is not printed, and the save says which of
// its parts is missing: the card template, the report runner, or both.
TEST_F(CaparrePrenoTest, TheReceiptCardNamesWhatOfTheSuiteIsMissing) {
    files::MakeFolder("qx");
    files::SetWorkstation({1, 0, "qx"});
    const std::string modello = "La scheda caparra non si stampa: manca il modello \"SchCapPreno.st2\" nella cartella "
                                "dei dati";
    struct Caso {
        bool conModello, conRunner;
        std::string detto, scadenza;
    } casi[] = {
        {false, false, modello + " e il programma \"Diduro2.exe\" della suite.", "01/03/2025"},
        {false, true, modello + ".", "02/03/2025"},
        {true, false, process::ProgramNotFoundMessage("Diduro2.exe", files::CurrentWorkstation().DirQX), "03/03/2025"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.detto);
        files::Delete("SchCapPreno.st2");
        files::Delete("qx/Diduro2.exe");
        if (c.conModello) data.writeText("SchCapPreno.st2", {"x"});
        if (c.conRunner) data.writeText("qx/Diduro2.exe", {"x"});
        ui.launcher().missingPrograms.clear();
        if (!c.conRunner) ui.launcher().missingPrograms.insert("Diduro2.exe");
        auto& w = ui.start<CaparrePreno>();
        w.Text1(0).SetText("100,00");
        w.Text1(1).SetText(c.scadenza);
        if (c.conModello) {
            ui.expectMsgBox("Stampo la scheda caparra?", "Caparre", forms::vbYes,
                            forms::vbQuestion | forms::vbDefaultButton2);
            ui.expectMsgBox(c.detto, "Caparre", forms::vbOK, forms::vbExclamation);
        } else {
            ui.expectMsgBox(c.detto, "Caparre", forms::vbOK, forms::vbInformation);
        }
        w.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        w.Unload();
    }
    EXPECT_EQ(Righe().size(), 3u) << "each instalment is saved all the same";
    files::SetWorkstation({1, 0, ""});
}

TEST_F(CaparrePrenoTest, DeleteAsksLogsAndRemovesTheRowOnTheCard) {
    Rata("20250301", 300);
    auto& w = ui.start<CaparrePreno>();
    SeiSicuro(forms::vbNo);
    w.Tasto(1).click();
    SeiSicuro(forms::vbYes);
    w.Tasto(1).click();  // empty card: nothing found, nothing logged
    EXPECT_EQ(Righe().size(), 1u);
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
    w.List1->SetListIndex(0);
    SeiSicuro(forms::vbYes);
    w.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(Righe().empty());
    auto log = data.rows("Storico.mdb", "Storico");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["Operazione"], db::Value("Cancellata Caparra della Prenotazione n. 7"));
    EXPECT_EQ(log[0]["Operatore"], db::Value("ROSSI"));
    EXPECT_EQ(w.List1->ListCount(), 0);
}

// A save or a delete on a stored booking's schedule is a change of the
// booking: a copy loaded elsewhere before it is stale at its save, while the
// copy this workstation's screen holds follows. A working number has no stamp.
TEST_F(CaparrePrenoTest, EveryWriteToAStoredBookingsScheduleRenewsItsStamp) {
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}});
    core::RinnovaVersione(1, 7);
    core::RicordaCaricamento(1, 7, core::VersionePrenotazione(1, 7));
    auto& w = ui.start<CaparrePreno>();
    for (const char* caso : {"save", "delete"}) {
        SCOPED_TRACE(caso);
        const std::string altrove = core::VersionePrenotazione(1, 7);
        const auto prima = Righe().size();
        if (std::string_view(caso) == "save") {
            w.Text1(0).SetText("100,00");
            w.Text1(1).SetText("01/03/2025");
            SenzaScheda();
            w.Tasto(0).click();
        } else {
            w.List1->SetListIndex(0);
            SeiSicuro(forms::vbYes);
            w.Tasto(1).click();
        }
        ui.verifyAllExpectationsMet();
        EXPECT_NE(Righe().size(), prima);
        EXPECT_NE(core::VersionePrenotazione(1, 7), altrove) << "a copy loaded before is stale";
        EXPECT_TRUE(core::CaricamentoAttuale(1, 7)) << "this workstation's copy follows";
    }
    w.Unload();

    core::G().NumeroPrenotazione = 0;
    const auto provvisorio = occupancy::NumeroProvvisorio();
    auto& nuova = ui.start<CaparrePreno>();
    nuova.Text1(0).SetText("100,00");
    nuova.Text1(1).SetText("02/03/2025");
    SenzaScheda();
    nuova.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                         "NumeroPrenotazione = " + std::to_string(provvisorio)),
              1);
    EXPECT_EQ(core::VersionePrenotazione(1, provvisorio), "");
}

// The card works from the instalment it showed: when another workstation
// changed or removed that row since (a booking save rebuilding the schedule,
// a receipt), neither button writes, the user is told, and the list and the
// card start again from what is stored.
TEST_F(CaparrePrenoTest, AnInstalmentChangedSinceTheCardShowedItIsNeitherSavedNorDeleted) {
    struct Caso {
        const char* nome;
        const char* sql;  // what the other workstation did
        int tasto;
    } casi[] = {
        {"rebuilt at another amount, then received", "UPDATE Caparre_Prenotazione SET Importo = 154", 0},
        {"received elsewhere, then received", "UPDATE Caparre_Prenotazione SET ImportoRicevuto = 300, TipoPagamento = 'CC'", 0},
        {"removed, then received", "DELETE FROM Caparre_Prenotazione", 0},
        {"rebuilt at another amount, then deleted", "UPDATE Caparre_Prenotazione SET Importo = 154", 1},
        {"received elsewhere, then deleted", "UPDATE Caparre_Prenotazione SET ImportoRicevuto = 300, TipoPagamento = 'CC'", 1},
    };
    auto& w = ui.start<CaparrePreno>();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        UnaRata(w);
        w.List1->SetListIndex(0);
        ASSERT_EQ(w.Text1(0).Text(), "300");
        db::OpenDatabase("Caparre_Prenotazione.mdb").Execute(c.sql);
        const auto prima = Righe();
        if (c.tasto == 0) {
            w.Text1(2).SetText("05/02/2025");
            w.Text1(3).SetText("100,00");
            w.Combo1->SetListIndex(1);  // BO
        } else {
            SeiSicuro(forms::vbYes);
        }
        Cambiata();
        w.Tasto(c.tasto).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Righe(), prima) << "nothing written";
        EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
        EXPECT_EQ(w.List1->ListCount(), static_cast<int>(prima.size())) << "the list read again";
        for (int i = 0; i <= 4; ++i) EXPECT_EQ(w.Text1(i).Text(), "") << "Text1(" << i << ")";
        EXPECT_EQ(w.Combo1->Text(), " ");
        EXPECT_EQ(w.Combo2->Text(), " ");
    }
    // The card loaded again from the list works as usual.
    w.List1->SetListIndex(0);
    SeiSicuro(forms::vbYes);
    w.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_TRUE(Righe().empty());
}

// One instalment to be received per due date: a card that would add a second
// one beside it is refused, and says which date; a receipt against it, and a
// new date, are saved.
TEST_F(CaparrePrenoTest, ADueDateNeverHoldsTwoInstalmentsToBeReceived) {
    const char* const Doppia = "Esiste già una rata da incassare con scadenza 01/03/2025: nulla è stato registrato.";
    struct Caso {
        const char* nome;
        bool dallElenco;
        const char *importo, *scadenza, *ricevuto;
        const char* rifiuto;  // nullptr: saved
        int righe;             // afterwards
    } casi[] = {
        {"a new instalment on the date", false, "100,00", "01/03/2025", "", Doppia, 1},
        {"the loaded instalment at another amount", true, "250,00", "01/03/2025", "", Doppia, 1},
        {"part of another amount received on the date", false, "100,00", "01/03/2025", "40,00", Doppia, 1},
        {"the whole of another amount received on the date", false, "100,00", "01/03/2025", "100,00", nullptr, 2},
        {"part of the loaded instalment received", true, "300,00", "01/03/2025", "100,00", nullptr, 2},
        {"a new instalment on another date", false, "100,00", "02/03/2025", "", nullptr, 2},
    };
    auto& w = ui.start<CaparrePreno>();
    bool schedaDetta = false;  // the missing receipt card, said once per opening
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        UnaRata(w);
        if (c.dallElenco) w.List1->SetListIndex(0);
        w.Text1(0).SetText(c.importo);
        w.Text1(1).SetText(c.scadenza);
        w.Text1(2).SetText(*c.ricevuto ? "05/02/2025" : "");
        w.Text1(3).SetText(c.ricevuto);
        w.Combo1->SetListIndex(*c.ricevuto ? 1 : 0);
        if (c.rifiuto) ui.expectMsgBox(c.rifiuto, "Caparre", forms::vbOK, forms::vbExclamation);
        if (!c.rifiuto && !schedaDetta) {
            SenzaScheda();
            schedaDetta = true;
        }
        w.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Righe().size(), static_cast<size_t>(c.righe));
        EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                             "DataScadenza = '20250301' and ImportoRicevuto = 0"),
                  1);
        if (c.rifiuto) {
            EXPECT_EQ(w.Text1(0).Text(), c.importo) << "the card stays for a correction";
        }
    }
}

// A received and an outstanding instalment of one due date and amount: a
// click on the outstanding one loads that one, and its receipt is a second
// receipt, not the first one written over. Rows stored before the rows had
// keys get theirs as the window lists them.
TEST_F(CaparrePrenoTest, OfTwoInstalmentsAlikeTheClickedOneIsLoadedAndReceived) {
    for (const bool senzaChiave : {false, true}) {
        SCOPED_TRACE(senzaChiave ? "stored without keys" : "keyed");
        db::OpenDatabase("Caparre_Prenotazione.mdb").Execute("DELETE FROM Caparre_Prenotazione");
        for (const auto& [ricevimento, ricevuto] : {std::pair{"20250205", 103}, std::pair{" ", 0}})
            data.add("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"CodiceCliente", 0}, {"NumeroConto", 1},
                      {"DataScadenza", "20250301"}, {"Importo", 103}, {"DataRicevimento", ricevimento},
                      {"ImportoRicevuto", ricevuto}, {"TipoPagamento", ricevuto ? "BO" : " "}, {"NoteCaparra", " "},
                      {"NumeroCamera", " "}, {"IdCaparra", senzaChiave ? db::Value() : db::Value(ricevuto ? 41 : 42)}});
        auto& w = ui.start<CaparrePreno>();
        ASSERT_EQ(w.List1->ListCount(), 2);
        w.List1->SetListIndex(1);
        EXPECT_EQ(w.Text1(3).Text(), "0") << "the outstanding one";
        w.Text1(2).SetText("10/02/2025");
        w.Text1(3).SetText("103,00");
        w.Combo1->SetListIndex(1);  // BO
        SenzaScheda();
        w.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                             "DataRicevimento = '20250205' and ImportoRicevuto = 103"),
                  1)
            << "the first receipt kept";
        EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                             "DataRicevimento = '20250210' and ImportoRicevuto = 103"),
                  1);
        EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "IsNull(IdCaparra)"), 0);
        w.Unload();
    }
}

// A receipt typed on the card with no row picked is one more receipt, even
// beside a row that looks just like it: an earlier receipt of the same
// amount, due date and payment type, or an instalment of that amount and
// due date still to be received. The row beside it stays as it was stored.
TEST_F(CaparrePrenoTest, AReceiptTypedWithNoRowPickedIsANewRowBesideARowAlike) {
    const struct {
        const char* caso;
        const char *ricevimento, *tipo;
        int ricevuto;
    } casi[] = {
        {"an earlier receipt alike", "20240520", "BO", 50},
        {"an instalment alike still to be received", " ", " ", 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        db::OpenDatabase("Caparre_Prenotazione.mdb").Execute("DELETE FROM Caparre_Prenotazione");
        data.add("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"CodiceCliente", 0}, {"NumeroConto", 1},
                  {"DataScadenza", "20240525"}, {"Importo", 50}, {"DataRicevimento", c.ricevimento},
                  {"ImportoRicevuto", c.ricevuto}, {"TipoPagamento", c.tipo}, {"NoteCaparra", " "},
                  {"NumeroCamera", " "}});
        const auto prima = Righe();
        auto& w = ui.start<CaparrePreno>();
        ASSERT_EQ(w.List1->ListCount(), 1);
        ASSERT_EQ(w.List1->ListIndex(), -1);
        w.Text1(0).SetText("50,00");
        w.Text1(1).SetText("25/05/2024");
        w.Text1(2).SetText("21/05/2024");
        w.Text1(3).SetText("50,00");
        w.Combo1->SetListIndex(1);  // BO
        SenzaScheda();
        w.Tasto(0).click();
        ui.verifyAllExpectationsMet();

        const auto r = Righe();
        ASSERT_EQ(r.size(), 2u);
        for (const auto& [campo, valore] : prima[0]) {
            if (campo != "IdCaparra") {
                EXPECT_EQ(r[0].at(campo), valore) << campo << " of the row alike";
            }
        }
        EXPECT_EQ(r[1].at("DataScadenza"), db::Value("20240525"));
        EXPECT_EQ(r[1].at("Importo").AsCurrency(), Currency(50));
        EXPECT_EQ(r[1].at("DataRicevimento"), db::Value("20240521"));
        EXPECT_EQ(r[1].at("ImportoRicevuto").AsCurrency(), Currency(50));
        EXPECT_EQ(r[1].at("TipoPagamento"), db::Value("BO"));
        EXPECT_EQ(w.List1->ListCount(), 2);
        w.Unload();
    }
}

// The amounts are taken at "&Registra" as Enter takes them: a negative one,
// or one with fractions of a cent, is refused with its box named, and nothing
// is written; a receipt that takes the booking's received above its price is
// asked about, No the default, and No writes nothing.
TEST_F(CaparrePrenoTest, AmountsAreCheckedAtTheSaveAndAReceiptAboveThePriceIsAskedAbout) {
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"Prezzo", 344}});
    Rata("20250301", 103);
    Rata("20250315", 241);
    auto& w = ui.start<CaparrePreno>();
    const auto prima = Righe();
    // The box is named with the bounds it takes: no sign, whole cents.
    const char* const segno = "";
    const char* const nessuno = "";
    const char* const punto = " (il punto separa solo le migliaia, i decimali vanno dopo la virgola)";
    struct Caso {
        const char *importo, *ricevuto, *campo, *motivo;
    } casi[] = {
        {"-50,00", "", "Importo", segno},       {"50,00", "-50,00", "Per €", segno},   {"12,345", "", "Importo", segno},
        {"0,001", "", "Importo", segno},        {"103,00", "0,001", "Per €", segno},
        // Read as typed, before anything cleans them: nothing beside the
        // number, a point only between thousands.
        {"50,00", "-50 euro", "Per €", nessuno}, {"103,00", "10,005 €", "Per €", nessuno},
        {"0.125", "", "Importo", punto},         {"1e9", "", "Importo", nessuno},
        {"103,00", "1.03", "Per €", punto},      {"103,00", "1O3", "Per €", nessuno},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.importo) + " / " + c.ricevuto);
        w.Text1(0).SetText(c.importo);
        w.Text1(1).SetText("01/04/2025");
        w.Text1(2).SetText(*c.ricevuto ? "10/02/2025" : "");
        w.Text1(3).SetText(c.ricevuto);
        w.Combo1->SetListIndex(*c.ricevuto ? 1 : 0);
        ui.expectMsgBox(std::string(c.campo) + ": il valore deve essere un numero fra 0,00 e 922.337.203.685.477,58" + c.motivo + "!",
                        "Caparre", forms::vbOK, forms::vbExclamation);
        w.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(Righe(), prima);
        EXPECT_EQ(w.ActiveControl(), &w.Text1(std::string(c.campo) == "Importo" ? 0 : 3));
    }

    // 1.030,00 received on the 103,00 instalment: asked, and No keeps the 241,00 still due.
    const char* const Oltre =
        "Con questo incasso il ricevuto (1.030,00) supera il prezzo della prenotazione (344,00).\r\n"
        "Registrare comunque?";
    w.List1->SetListIndex(0);
    w.Text1(2).SetText("10/02/2025");
    w.Text1(3).SetText("1.030,00");
    w.Combo1->SetListIndex(1);
    ui.expectMsgBox(Oltre, "Caparre", forms::vbNo, forms::vbQuestion | forms::vbDefaultButton2);
    w.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Righe(), prima);
    EXPECT_EQ(w.Text1(3).Text(), "1.030,00") << "the card stays for a correction";

    // The right amount is not asked about; Yes writes what was asked about.
    w.Text1(3).SetText("103,00");
    SenzaScheda();
    w.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "ImportoRicevuto = 103"), 1);
    w.List1->SetListIndex(1);
    ASSERT_EQ(w.Text1(0).Text(), "241");
    w.Text1(2).SetText("11/02/2025");
    w.Text1(3).SetText("300,00");
    w.Combo1->SetListIndex(1);
    ui.expectMsgBox("Con questo incasso il ricevuto (403,00) supera il prezzo della prenotazione (344,00).\r\n"
                    "Registrare comunque?",
                    "Caparre", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
    w.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "ImportoRicevuto = 300"), 1);
}

// Two workstations have one booking's schedule open; the second receives
// 100,00 of the 300,00 due. The first, whose card still shows the 300,00
// outstanding it picked before, types a receipt for it: refused, nothing
// written over the other's receipt, and the list read again. The second then deletes the rest
// of 200,00: the first's click on that line, read before, says so and reads
// the list again instead of loading another row.
TEST_F(CaparrePrenoTest, AListShownBeforeAnotherWorkstationsReceiptNeverWritesOverIt) {
    Rata("20250301", 300);
    Pipe aperta, ricevuta, rifiutata, cancellata;
    const pid_t prima = PostazioneDiProva(1, [&] {
        auto& w = ui.start<CaparrePreno>();
        ASSERT_EQ(w.List1->ListCount(), 1);
        w.List1->SetListIndex(0);
        aperta.Send();
        ASSERT_TRUE(ricevuta.Wait(60000));
        w.Text1(0).SetText("300,00");
        w.Text1(1).SetText("01/03/2025");
        w.Text1(2).SetText("12/02/2025");
        w.Text1(3).SetText("300,00");
        w.Combo1->SetListIndex(1);  // BO
        Cambiata();
        w.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(w.List1->ListCount(), 2) << "the list read again";
        rifiutata.Send();
        ASSERT_TRUE(cancellata.Wait(60000));
        ui.expectMsgBox("La rata è cambiata dopo la lettura dell'elenco.\r\nL'elenco viene riletto.", "Caparre",
                        forms::vbOK, forms::vbExclamation);
        w.List1->SetListIndex(1);
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(w.List1->ListCount(), 1);
        EXPECT_EQ(w.Text1(0).Text(), "");
    });
    const pid_t seconda = PostazioneDiProva(2, [&] {
        ASSERT_TRUE(aperta.Wait(60000));
        auto& w = ui.start<CaparrePreno>();
        w.List1->SetListIndex(0);
        w.Text1(2).SetText("05/02/2025");
        w.Text1(3).SetText("100,00");
        w.Combo1->SetListIndex(1);  // BO
        SenzaScheda();
        w.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        ricevuta.Send();
        ASSERT_TRUE(rifiutata.Wait(60000));
        ASSERT_EQ(w.List1->ListCount(), 2);
        w.List1->SetListIndex(1);  // the rest
        ASSERT_EQ(w.Text1(0).Text(), "200");
        SeiSicuro(forms::vbYes);
        w.Tasto(1).click();
        ui.verifyAllExpectationsMet();
        cancellata.Send();
    });
    EXPECT_TRUE(PostazioneFinita(seconda));
    EXPECT_TRUE(PostazioneFinita(prima));
    const auto r = Righe();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("Importo").AsCurrency(), Currency(300));
    EXPECT_EQ(r[0].at("ImportoRicevuto").AsCurrency(), Currency(100));
    EXPECT_EQ(r[0].at("DataRicevimento"), db::Value("20250205"));
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 1);
}

// The log row follows the deletion: an instalment that cannot be deleted
// stays and no row claims it went.
TEST_F(CaparrePrenoTest, AFailedDeleteLogsNothing) {
    Rata("20250301", 300);
    RifiutaCancellazioni("Caparre_Prenotazione.mdb", "Caparre_Prenotazione");
    auto& w = ui.start<CaparrePreno>();
    w.List1->SetListIndex(0);
    SeiSicuro(forms::vbYes);
    EXPECT_THROW(w.Tasto(1).click(), db::Error);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Righe().size(), 1u);
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
}

// The log row is part of the deletion's change: a deletion undone at its
// last step (the booking's stamp cannot be renewed) puts the instalment back
// and leaves no row claiming it went.
TEST_F(CaparrePrenoTest, ADeletionUndoneAtItsLastStepLogsNothing) {
    Rata("20250301", 300);
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}});
    core::RinnovaVersione(1, 7);
    RifiutaOperazione("Scheda_Prenotazione.mdb", "Versioni_Prenotazione", "UPDATE");
    auto& w = ui.start<CaparrePreno>();
    w.List1->SetListIndex(0);
    SeiSicuro(forms::vbYes);
    EXPECT_THROW(w.Tasto(1).click(), db::Error);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Righe().size(), 1u);
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
}

}  // namespace
