// Documents issued to companies: re-heading, merge, documents folder and the
// QR-code reader's answer, on a small fixture of invoices and open items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companies/aperture.h"
#include "companies/documenti_ditte.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/archivio.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"

// The pattern is suite name, dot, test name, and here it matches only
// MergeRefusedOrDeclinedMovesNothing. Renaming the fixture or that test without changing the
// pattern leaves it matching nothing.
RIVIZIV_SERVER_TESTS("Documenti.MergeRefusedOrDeclined*");

using namespace companies;

namespace {

constexpr const char* Fatture = "Fatture.mdb";
constexpr const char* Sosp = "Sospesi.mdb";
// Makes the second button the default, which on a Yes/No box is No, so a stray Enter declines. The
// simulated answer, vbYes or vbNo, is given separately in each expectation.
const int Domanda = forms::vbQuestion | forms::vbDefaultButton2;

// Every test starts from the same rows: eight documents numbered 1 to 8 and five open items,
// spread over companies 10, 20 and 30 and hotels 1 and 2. The counts and code lists expected
// further down are worked out from these rows, so adding one here changes them.
class Documenti : public ::testing::Test {
protected:
    TestDataFolder data;
    forms::HeadlessDriver ui;

    Documenti() {
        core::ResetGlobals();
        // Pins the clock so that no result depends on the day the tests run; the destructor lets
        // it go again.
        files::SetFixedNow(files::DateTime{2026, 3, 15, 10, 0, 0});
        data.add("DitteAbituali.mdb", "DitteAbituali",
                 {{"NumeroHotel", 1}, {"Codice", 10}, {"RagioneSociale", "ROSSI SRL"}, {"Indirizzo", "VIA NUOVA 1"},
                  {"CAP", "00100"}, {"Localita", "ROMA"}, {"Provincia", "RM"}, {"Nazione", "I"},
                  {"PartitaIva", "01234567890"}, {"CodiceFiscale", "01234567890"}});
        // Company 20 has only a name: a merge needs nothing but its code, since the heading comes
        // from the receiving company. Company 30 has no register row at all.
        data.add("DitteAbituali.mdb", "DitteAbituali",
                 {{"NumeroHotel", 1}, {"Codice", 20}, {"RagioneSociale", "ROSSI S.R.L."}});
        // Company 10's own documents, one on each side of 01/03/2026.
        Documento(1, 1, "20260228", 10);
        // Dated exactly on the reference date used below, so it shows that the limit itself is
        // included.
        Documento(1, 2, "20260301", 10);
        Documento(1, 3, "20260310", 10);
        // Same company and date as document 3, so only the hotel tells them apart when a
        // re-heading is limited to hotel 1.
        Documento(2, 4, "20260310", 10);  // another hotel
        // Company 20's, to be merged into 10.
        Documento(1, 5, "20260101", 20);
        Documento(1, 6, "20260305", 20);
        // The one document of company 20 in hotel 2: it would stay behind if the merge were
        // limited to one hotel.
        Documento(2, 7, "20260305", 20);
        // Belongs to a company that takes part in no merge and must come through each test
        // unchanged.
        Documento(1, 8, "20260305", 30);
        // Each pair is hotel and company: three open items of company 20 (two in hotel 1, one in
        // hotel 2), one of company 10 and one of company 30.
        for (auto [hotel, ditta] : std::vector<std::pair<int, int>>{{1, 20}, {1, 20}, {2, 20}, {1, 10}, {1, 30}})
            data.add(Sosp, "Sospesi",
                     {{"NumeroHotel", hotel}, {"CodiceDitta", ditta}, {"DataEmissione", "20260305"},
                      {"Importo", db::Value(text::Currency::FromDouble(50))}});
    }
    // Disarms the failure point first, because a test that stops early on an ASSERT skips its own
    // disarming and the next test would then fail at that step.
    ~Documenti() override {
        core::FallisciAlPasso("");
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }

    // Each heading column gets an old value that differs from company 10's register row, so a
    // column left uncopied shows up. The total is 100 plus the number (document 3 has 103), so a
    // changed or swapped amount shows too.
    void Documento(int hotel, int numero, const char* data_, int ditta) {
        data.add(Fatture, "DatiFattura",
                 {{"NumeroHotel", hotel}, {"TipoDocumento", "FT"}, {"NumeroDocumento", numero},
                  {"DataEmissione", data_}, {"CodiceDitta", ditta}, {"NomeDitta", "VECCHIO NOME"},
                  {"Indirizzo", "VIA VECCHIA"}, {"CAP", "00000"}, {"Località", "X"}, {"Provincia", "XX"},
                  {"Stato", "XX"}, {"PIva", "0"}, {"CFiscale", "0"},
                  {"Totale", db::Value(text::Currency::FromDouble(100 + numero))}});
    }
    // The number alone finds the row because the fixture never repeats a number, not even across
    // hotels.
    db::Value Campo(int numero, const char* campo) {
        return data.rows(Fatture, "DatiFattura", "NumeroDocumento = ?", {numero}).at(0).at(campo);
    }
    // `ordine` is the column whose values are collected. Nothing is sorted here: the list follows
    // the order in which data.rows returns the rows.
    std::vector<long long> Ditte(const char* file, const char* tabella, const char* ordine) {
        std::vector<long long> v;
        for (auto& r : data.rows(file, tabella, "")) v.push_back(r.at(ordine).AsLong());
        return v;
    }
    // A line of the company list: the code stands in characters 22 to 28.
    static std::string Riga(int codice) {
        std::string s = "ROSSI S.R.L.         ";
        s.resize(21, ' ');
        std::string c = std::to_string(codice);
        // Right-aligns the code in seven characters: 20 becomes five blanks and "20", ending at
        // character 28. The code may have at most seven characters, or the unsigned subtraction
        // wraps round and the string constructor throws.
        return s + std::string(7 - c.size(), ' ') + c + " ROMA";
    }
};

// ---- Re-heading ----

TEST_F(Documenti, ReHeadingCopiesTheStoredRowFromTheDateOnInTheCurrentHotel) {
    // Documents 2 and 3 make the two. Document 1 is one day too early and document 4 belongs to
    // hotel 2.
    const int n = RiintestaDocumenti(1, 10, "20260301");
    EXPECT_EQ(n, 2);
    // On the reference date and after: every heading field from the register.
    for (int numero : {2, 3}) {
        SCOPED_TRACE(numero);
        EXPECT_EQ(Campo(numero, "NomeDitta"), db::Value("ROSSI SRL"));
        // The two tables name some columns differently: Localita goes to Località, Nazione to
        // Stato, PartitaIva to PIva and CodiceFiscale to CFiscale.
        EXPECT_EQ(Campo(numero, "Indirizzo"), db::Value("VIA NUOVA 1"));
        EXPECT_EQ(Campo(numero, "CAP"), db::Value("00100"));
        EXPECT_EQ(Campo(numero, "Località"), db::Value("ROMA"));
        EXPECT_EQ(Campo(numero, "Provincia"), db::Value("RM"));
        EXPECT_EQ(Campo(numero, "Stato"), db::Value("I"));
        EXPECT_EQ(Campo(numero, "PIva"), db::Value("01234567890"));
        EXPECT_EQ(Campo(numero, "CFiscale"), db::Value("01234567890"));
        // Only the heading may change; the amount must still be the one the fixture gave this
        // document.
        EXPECT_EQ(Campo(numero, "Totale").AsCurrency(), text::Currency::FromDouble(100 + numero));
    }
    // The day before, another hotel, another company: untouched.
    for (int numero : {1, 4, 5, 6, 8}) EXPECT_EQ(Campo(numero, "NomeDitta"), db::Value("VECCHIO NOME")) << numero;
    EXPECT_EQ(data.count(Fatture, "DatiFattura"), 8);
    // One log row stands for the whole re-heading, although two documents were rewritten.
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 1);
}

TEST_F(Documenti, ReHeadingOfACompanyNotInTheRegisterChangesNothing) {
    const auto prima = StatoArchivio();
    // The date is earlier than every document's, so the zero comes from the missing register row
    // and not from the date filter.
    EXPECT_EQ(RiintestaDocumenti(1, 99, "20000101"), 0);
    EXPECT_EQ(RiintestaDocumenti(1, -1, "20000101"), 0);
    EXPECT_EQ(DifferenzeArchivio(prima, StatoArchivio()), std::vector<std::string>{});
}

TEST_F(Documenti, ReHeadingAsksTheDateUntilValidAndCloses) {
    // 31 February does not exist, so the answer is rejected and the same question comes again; the
    // second answer is the one used.
    ui.expectInputBox("Da quale data devono essere aggiornati i documenti?", "Data riferimento", "310226");
    ui.expectInputBox("Da quale data devono essere aggiornati i documenti?", "Data riferimento", "01/03/2026");
    ui.expectMsgBox("Aggiornamento terminato!", "Aggiorna documenti", forms::vbOK, forms::SenzaIcona);
    CambiaDoc(10);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Campo(2, "NomeDitta"), db::Value("ROSSI SRL"));
    EXPECT_EQ(Campo(1, "NomeDitta"), db::Value("VECCHIO NOME"));
}

TEST_F(Documenti, ReHeadingTakesTheShortDateAndClosesAlsoWithoutDocuments) {
    // Six digits are read as day, month and two-digit year: 280226 is 28/02/2026, the very date of
    // document 1, which is therefore rewritten.
    ui.expectInputBox("Da quale data devono essere aggiornati i documenti?", "Data riferimento", "280226");
    ui.expectMsgBox("Aggiornamento terminato!", "Aggiorna documenti", forms::vbOK, forms::SenzaIcona);
    CambiaDoc(10);
    EXPECT_EQ(Campo(1, "NomeDitta"), db::Value("ROSSI SRL"));
    ui.expectInputBox("Da quale data devono essere aggiornati i documenti?", "Data riferimento", "01/01/2030");
    ui.expectMsgBox("Aggiornamento terminato!", "Aggiorna documenti", forms::vbOK, forms::SenzaIcona);
    // Code 0 has no register row and the date is later than every document, so nothing is
    // rewritten, yet the closing box still appears.
    CambiaDoc(0);
    ui.verifyAllExpectationsMet();
}

TEST_F(Documenti, ReHeadingCancelledChangesNothing) {
    const auto prima = StatoArchivio();
    // The cancel comes at the repeated question, after a rejected date. No closing box is
    // expected, because a cancelled update does not report that it has finished.
    ui.expectInputBox("Da quale data devono essere aggiornati i documenti?", "Data riferimento", "32/13/2026");
    ui.expectInputBoxCancel("Da quale data devono essere aggiornati i documenti?", "Data riferimento");
    CambiaDoc(10);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(DifferenzeArchivio(prima, StatoArchivio()), std::vector<std::string>{});
}

TEST_F(Documenti, ReHeadingFailingHalfWayLeavesEveryDocumentAsItWas) {
    const auto prima = StatoArchivio();
    // Arms a named failure point inside the change. The date given next covers all three documents
    // of company 10 in hotel 1, so there is work to undo.
    core::FallisciAlPasso("riintesta-documenti");
    ui.expectInputBox("Da quale data devono essere aggiornati i documenti?", "Data riferimento", "01/01/2026");
    // Only the start of the message is compared, which leaves room for error details after it.
    ui.expectMsgBox(forms::StartsWith("Aggiornamento non riuscito, nessun documento è stato modificato."),
                    "Aggiorna documenti", forms::vbOK, forms::vbCritical);
    CambiaDoc(10);
    ui.verifyAllExpectationsMet();
    core::FallisciAlPasso("");
    EXPECT_EQ(DifferenzeArchivio(prima, StatoArchivio()), std::vector<std::string>{});
    // After the rollback no row may remain in the Modifiche table, and the booking lock must be
    // free for the next operation.
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
    EXPECT_FALSE(core::BloccoPrenotazioniPreso());
}

// ---- Merge ----

TEST_F(Documenti, MergeMovesTheSourceRowsOfEveryHotelAndReHeadsThem) {
    ui.expectMsgBox("Confermi l'acquisizione dei documenti dalla ditta selezionata?", "Acquisizione documenti",
                    forms::vbYes, Domanda);
    ui.expectMsgBox("L'operazione non potrà essere annullata, confermi?", "Acquisizione documenti", forms::vbYes,
                    Domanda);
    ui.expectMsgBox("Sicuro?", "Acquisizione documenti", forms::vbYes, Domanda);
    // The date question follows the three confirmations because the merge goes on to re-head the
    // receiving company's documents. The date is earlier than every document's, so all of them are
    // covered.
    ui.expectInputBox("Da quale data devono essere aggiornati i documenti?", "Data riferimento", "01/01/2000");
    ui.expectMsgBox("Aggiornamento terminato!", "Aggiorna documenti", forms::vbOK, forms::SenzaIcona);
    ui.expectMsgBox("Operazione completata!", "Acquisizione documenti", forms::vbOK, forms::SenzaIcona);
    // The first argument is the card's code, which receives the documents; the second is the list
    // line of the company that gives them up. The leading blank in " 10" is accepted.
    EXPECT_TRUE(AcquisisciDocumenti(" 10", Riga(20)));
    ui.verifyAllExpectationsMet();

    // Nothing added or removed; every hotel's rows of the source move, other
    // companies stay.
    EXPECT_EQ(Ditte(Fatture, "DatiFattura", "CodiceDitta"), (std::vector<long long>{10, 10, 10, 10, 10, 10, 10, 30}));
    // Company 20's three open items join the one company 10 already had; company 30 keeps its own.
    EXPECT_EQ(Ditte(Sosp, "Sospesi", "CodiceDitta"), (std::vector<long long>{10, 10, 10, 10, 30}));
    // Every hotel's documents of the receiving company from the date carry
    // its heading, hotel 2's as the current hotel's; another company's keep
    // theirs.
    for (int numero : {5, 6, 7, 4}) {
        SCOPED_TRACE(numero);
        EXPECT_EQ(Campo(numero, "NomeDitta"), db::Value("ROSSI SRL"));
        EXPECT_EQ(Campo(numero, "CAP"), db::Value("00100"));
    }
    EXPECT_EQ(Campo(8, "NomeDitta"), db::Value("VECCHIO NOME"));
    // What moved is in the operations log.
    const auto log = data.rows("Storico.mdb", "Storico");
    // One row for the move and one for the re-heading, in that order. ASSERT stops the test here,
    // before the rows are indexed, if one is absent.
    ASSERT_EQ(log.size(), 2u);
    // The three documents are 5, 6 and 7; the three open items are company 20's two in hotel 1 and
    // one in hotel 2.
    EXPECT_EQ(log[0].at("Operazione"),
              db::Value("Ditta Abituale : acquisiti 3 documenti e 3 sospesi dalla ditta 20 alla ditta 10"));
    EXPECT_EQ(log[0].at("TipoOp"), db::Value("AB"));
    // Seven is company 10's own four plus the three acquired, so the move has to come before the
    // re-heading: in the opposite order only four would carry code 10.
    EXPECT_EQ(log[1].at("Operazione"),
              db::Value("Ditta Abituale : aggiornati 7 documenti della ditta 10 dal 20000101 in ogni hotel"));
}

TEST_F(Documenti, MergeRefusedOrDeclinedMovesNothing) {
    struct Caso {
        const char* nome;
        std::string scheda, riga;
        const char* avviso;  // exclamation shown, or the number of Yes before a No
        int si;
    };
    // A case with a warning expects that box and no question. The file name is only 20 characters
    // long, so it ends before character 22, where a company line has its code, and names no
    // company.
    const std::vector<Caso> casi = {
        {"nuova scheda", "-1", Riga(20), "Deve essere prima selezionata una ditta di riferimento!", 0},
        {"scheda vuota", "", Riga(20), "Deve essere prima selezionata una ditta di riferimento!", 0},
        // A code that is no whole number as it stands names no company, not the one it begins with.
        {"codice con lettera", "1O", Riga(20), "Deve essere prima selezionata una ditta di riferimento!", 0},
        {"codice con decimali", "10,5", Riga(20), "Deve essere prima selezionata una ditta di riferimento!", 0},
        {"codice con esponente", "1e1", Riga(20), "Deve essere prima selezionata una ditta di riferimento!", 0},
        {"nome di file", "10", "D00020 contratto.pdf",
         "Selezionare nell'elenco la ditta da cui acquisire i documenti!", 0},
        {"stessa ditta", "10", Riga(10), "La ditta selezionata è la stessa della scheda!", 0},
        {"no alla prima", "10", Riga(20), nullptr, 0},
        {"no alla seconda", "10", Riga(20), nullptr, 1},
        {"no alla terza", "10", Riga(20), nullptr, 2},
    };
    const char* domande[] = {"Confermi l'acquisizione dei documenti dalla ditta selezionata?",
                             "L'operazione non potrà essere annullata, confermi?", "Sicuro?"};
    // Taken once before the loop: no case may change anything, so each one is compared with the
    // same starting state.
    const auto prima = StatoArchivio();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.avviso) {
            ui.expectMsgBox(c.avviso, "Acquisizione documenti", forms::vbOK, forms::vbExclamation);
        } else {
            // `si` counts the Yes answers before the No. With 1, the first question gets Yes, the
            // second No, and the third must not appear.
            for (int i = 0; i <= c.si; ++i)
                ui.expectMsgBox(domande[i], "Acquisizione documenti", i < c.si ? forms::vbYes : forms::vbNo, Domanda);
        }
        EXPECT_FALSE(AcquisisciDocumenti(c.scheda, c.riga));
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(DifferenzeArchivio(prima, StatoArchivio()), std::vector<std::string>{});
    }
}

TEST_F(Documenti, MergeFailingHalfWayLeavesEveryTableAsItWas) {
    // Runs the merge once for each failure point. Documents and open items are in separate
    // databases, and a failure at either step must leave both as they were.
    for (const char* passo : {"sposta-documenti", "sposta-sospesi"}) {
        SCOPED_TRACE(passo);
        const auto prima = StatoArchivio();
        core::FallisciAlPasso(passo);
        // All three questions get Yes but no date question is expected: the re-heading is reached
        // only after the move has succeeded.
        for (const char* d : {"Confermi l'acquisizione dei documenti dalla ditta selezionata?",
                              "L'operazione non potrà essere annullata, confermi?", "Sicuro?"})
            ui.expectMsgBox(d, "Acquisizione documenti", forms::vbYes, Domanda);
        ui.expectMsgBox(forms::StartsWith("Acquisizione non riuscita, nessun documento è stato spostato."),
                        "Acquisizione documenti", forms::vbOK, forms::vbCritical);
        EXPECT_FALSE(AcquisisciDocumenti("10", Riga(20)));
        ui.verifyAllExpectationsMet();
        core::FallisciAlPasso("");
        EXPECT_EQ(DifferenzeArchivio(prima, StatoArchivio()), std::vector<std::string>{});
        EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
        EXPECT_FALSE(core::BloccoPrenotazioniPreso());
    }
}

TEST_F(Documenti, NothingMovesWhileAnotherWorkstationHoldsTheBookingLock) {
    const auto prima = StatoArchivio();
    core::BloccoPrenotazioni altro;  // a lock of its own, as another workstation's
    ASSERT_TRUE(altro.Prendi(1000));
    // A wait of 0 ms makes the call give up at once instead of waiting out the default 30 seconds.
    // The engine shows no box, so the error number is read from the exception.
    EXPECT_EQ(ErrorNumber([] { SpostaDocumenti(20, 10, 0); }), 3260);
    EXPECT_EQ(ErrorNumber([] { RiintestaDocumenti(1, 10, "20000101", 0); }), 3260);
    altro.Rilascia();
    EXPECT_EQ(DifferenzeArchivio(prima, StatoArchivio()), std::vector<std::string>{});
}

// ---- Documents folder ----

TEST_F(Documenti, DocumentsFolderIsMadeWithItsSentinelAndListsTheCompanyFiles) {
    // The first call makes the folder and its sentinel, yet returns an empty list: the sentinel's
    // name does not begin with the company's prefix.
    EXPECT_EQ(MostraDocumentiDitta("12"), std::vector<std::string>{});
    EXPECT_EQ(files::ReadAll("Documenti\\DocQX.txt"), std::optional<std::string>("Questo file non deve essere cancellato!\r\n"));
    for (const char* nome : {"D00012.pdf", "D00012 contratto.doc", "D00120.pdf", "D123456.pdf", "D12345.txt",
                             "D00000 vuota.txt", "C00012.pdf"})
        ASSERT_TRUE(files::WriteAll(std::string("Documenti\\") + nome, "x"));
    // A folder whose name begins with the right prefix must not be listed: only files count.
    ASSERT_TRUE(files::MakeFolder("Documenti\\D00012 cartella"));
    struct Caso {
        const char* codice;
        std::vector<std::string> attesi;
    };
    // Names are matched by prefix alone: code 12345 gives "D12345", which "D123456.pdf" also
    // begins with. An empty code counts as 0 and gives "D00000". Code -1 has an empty prefix,
    // which must list nothing although every name begins with it. The lists are sorted by
    // character, so a blank comes before a dot and a dot before a digit.
    for (const Caso& c : std::vector<Caso>{{"12", {"D00012 contratto.doc", "D00012.pdf"}},
                                            {"12345", {"D12345.txt", "D123456.pdf"}},
                                            {"-1", {}},
                                            {"", {"D00000 vuota.txt"}}}) {
        SCOPED_TRACE(c.codice);
        EXPECT_EQ(MostraDocumentiDitta(c.codice), c.attesi);
    }
}

TEST_F(Documenti, AnEmptiedFolderGetsItsSentinelAgain) {
    // The folder is there but empty: the sentinel depends on the folder holding no file, not on
    // the folder having just been made.
    ASSERT_TRUE(files::MakeFolder("Documenti"));
    EXPECT_EQ(MostraDocumentiDitta("1"), std::vector<std::string>{});
    EXPECT_TRUE(files::Exists("Documenti\\DocQX.txt"));
    ASSERT_TRUE(files::Delete("Documenti\\DocQX.txt"));
    MostraDocumentiDitta("1");
    EXPECT_TRUE(files::Exists("Documenti\\DocQX.txt"));
}

TEST_F(Documenti, OnlyBareNamesOfTheDocumentsFolderAreOpened) {
    ASSERT_TRUE(files::MakeFolder("Documenti"));
    ASSERT_TRUE(files::WriteAll("Documenti\\D00012.pdf", "x"));
    // A file that really exists above the folder, so if the two relative paths below were followed
    // they would open something and the count would be wrong.
    ASSERT_TRUE(files::WriteAll("segreto.txt", "x"));
    ApriDocumentoDitta("D00012.pdf");
    ApriDocumentoDitta("..\\segreto.txt");
    ApriDocumentoDitta("../segreto.txt");
    ApriDocumentoDitta("D00099.pdf");  // gone meanwhile: silent
    ASSERT_EQ(ui.documents().size(), 1u);
    // Looks for the name inside the recorded text, which may also carry the folder's path.
    EXPECT_NE(ui.documents()[0].find("D00012.pdf"), std::string::npos);
}

// ---- QR-code reader ----

const std::string RispostaBuona =
    "{\"denom\":\"Verdi Srl\",\"ind\":\"Via Po 3\",\"cap\":\"10100\",\"com\":\"Torino\",\"prov\":\"TO\","
    "\"piva\":\"09876543210\",\"cf\":\"09876543210\",\"cod\":\"ABC1234\",\"pec\":\"verdi@pec.it\"}";

TEST_F(Documenti, QrAnswerIsParsedByKey) {
    RispostaQR r;
    ASSERT_EQ(LeggiRispostaQR(RispostaBuona, r), EsitoQR::Valida);
    EXPECT_EQ(r.denom, "Verdi Srl");
    EXPECT_EQ(r.ind, "Via Po 3");
    EXPECT_EQ(r.cap, "10100");
    EXPECT_EQ(r.com, "Torino");
    EXPECT_EQ(r.prov, "TO");
    EXPECT_EQ(r.piva, "09876543210");
    EXPECT_EQ(r.cf, "09876543210");
    EXPECT_EQ(r.cod, "ABC1234");
    EXPECT_EQ(r.pec, "verdi@pec.it");

    // Empty address fields stay empty; an over-long value is cut to its field.
    std::string vuoti = RispostaBuona;
    // The key stays with an empty text, which is valid; only a missing key makes the answer
    // invalid.
    vuoti.replace(vuoti.find("Via Po 3"), 8, "");
    vuoti.replace(vuoti.find("Verdi Srl"), 9, std::string(300, 'A'));
    ASSERT_EQ(LeggiRispostaQR(vuoti, r), EsitoQR::Valida);
    // `r` still held "Via Po 3" from the first parse, so this also shows that an empty value
    // overwrites an older one.
    EXPECT_EQ(r.ind, "");
    EXPECT_EQ(r.denom, std::string(255, 'A'));
}

TEST_F(Documenti, MalformedOrPartialQrAnswerFillsNothing) {
    std::string senzaPec = RispostaBuona;
    // Takes out the pec member together with the comma before it, so the object is still
    // well-formed and only the missing key can make it invalid.
    senzaPec.replace(senzaPec.find(",\"pec\""), std::string(",\"pec\":\"verdi@pec.it\"").size(), "");
    // The other lines are no object at all, a number where text is required, a key without a
    // value, an escape JSON does not have, and an extra brace after the object has closed.
    for (const std::string& riga : {senzaPec, std::string("denom=Verdi"), std::string("{\"denom\":1}"),
                                    std::string("{\"denom\":\"Verdi\",\"ind\":}"),
                                    std::string(R"({"denom":"a\qb"})"), RispostaBuona + "}"}) {
        SCOPED_TRACE(riga);
        RispostaQR r;
        // A value set beforehand shows that a rejected answer leaves the caller's structure as it
        // was, even where denom itself could be read.
        r.denom = "prima";
        EXPECT_EQ(LeggiRispostaQR(riga, r), EsitoQR::NonValida);
        EXPECT_EQ(r.denom, "prima");
    }
    // Cut anywhere before its object closes, the answer is still being written.
    for (const size_t taglio : {size_t(1), RispostaBuona.find("\"cod\"") + 9, RispostaBuona.size() - 1}) {
        // The three cuts leave only the opening brace, a text broken off after "AB" in the cod
        // value, and everything but the closing brace.
        const std::string riga = RispostaBuona.substr(0, taglio);
        SCOPED_TRACE(riga);
        RispostaQR r;
        EXPECT_EQ(LeggiRispostaQR(riga, r), EsitoQR::InCorso);
    }
    // These break off inside an escape: after the backslash, after two of the four hex digits, and
    // at the start of the second half of a surrogate pair. More characters could still complete
    // them, so they are unfinished and not invalid.
    for (const char* riga : {R"({"denom":"a\)", R"({"denom":"a\u00)", R"({"denom":"a\ud83d\)"}) {
        SCOPED_TRACE(riga);
        RispostaQR r;
        EXPECT_EQ(LeggiRispostaQR(riga, r), EsitoQR::InCorso);
    }
    RispostaQR r;
    // A line of blanks alone counts as empty.
    EXPECT_EQ(LeggiRispostaQR("  ", r), EsitoQR::Nessuna);
}

TEST_F(Documenti, QrAnswerSkipsNestedMembersWhereverTheyStand) {
    // Members the answer adds (objects, arrays, numbers) are passed over, and
    // an inner object's keys never stand for the outer ones.
    const std::string extra = ",\"altro\":{\"denom\":\"Falso\",\"v\":[1, {\"a\":[]}, \"x\", true]},\"n\":[ ],\"k\":-1.5e3";
    std::string conExtra = RispostaBuona;
    // Inserts before the last character, the closing brace, so the additions become members of the
    // outer object.
    conExtra.insert(conExtra.size() - 1, extra);
    RispostaQR r;
    ASSERT_EQ(LeggiRispostaQR(conExtra, r), EsitoQR::Valida);
    EXPECT_EQ(r.denom, "Verdi Srl");
    EXPECT_EQ(r.pec, "verdi@pec.it");

    std::string rotto = RispostaBuona;
    // The array lacks a comma between its values: members that are passed over must still be
    // correct JSON.
    rotto.insert(rotto.size() - 1, ",\"v\":[1 2]");
    EXPECT_EQ(LeggiRispostaQR(rotto, r), EsitoQR::NonValida);
    std::string tagliato = RispostaBuona;
    tagliato.insert(tagliato.size() - 1, ",\"v\":[1, {\"a\":[");
    // Dropping the final brace leaves the inner array and object open. All nine keys have been
    // read by then, but the answer is finished only when the outer object closes.
    EXPECT_EQ(LeggiRispostaQR(tagliato.substr(0, tagliato.size() - 1), r), EsitoQR::InCorso);
}

TEST_F(Documenti, QrAnswerEscapesAreDecodedIntoTheCodePage) {
    const struct {
        const char *scritto, *letto;
    } casi[] = {
        {R"(Bar \"Da Mario\")", "Bar \"Da Mario\""},
        {R"(C:\\Doc\/x)", "C:\\Doc/x"},
        {R"(\u00c0 \u00E8 \u20ac)", "\xC0 \xE8 \x80"},  // 1252 holds them, the euro at 0x80
        {R"(\u4e2d\ud83d\ude00 x)", "?? x"},            // 1252 has no such characters
        {R"(a\tb\nc)", "a b c"},                        // no control character reaches a field
        {"Caff\xE8", "Caff\xE8"},                       // the file's own bytes stay
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.scritto);
        std::string riga = RispostaBuona;
        riga.replace(riga.find("Verdi Srl"), 9, c.scritto);
        RispostaQR r;
        ASSERT_EQ(LeggiRispostaQR(riga, r), EsitoQR::Valida);
        EXPECT_EQ(r.denom, c.letto);
        // The next member must still be read correctly: an escaped quote taken for the end of
        // denom would upset everything after it.
        EXPECT_EQ(r.ind, "Via Po 3");
    }
}

TEST_F(Documenti, QrAnswerIsTakenOnlyByANewCard) {
    data.writeText("QRCodeResponse.txt", {RispostaBuona});
    EXPECT_FALSE(PrendiRispostaQR("10").has_value());
    EXPECT_FALSE(PrendiRispostaQR("").has_value());
    // A card with a code, or with an empty one, leaves the answer in place for the new card, whose
    // code is -1.
    EXPECT_TRUE(files::Exists("QRCodeResponse.txt"));
    const auto r = PrendiRispostaQR("-1");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->denom, "Verdi Srl");
    // Taking the answer deletes the file, so the next call finds nothing and the same company
    // cannot fill a second card.
    EXPECT_FALSE(files::Exists("QRCodeResponse.txt"));
    EXPECT_FALSE(PrendiRispostaQR("-1").has_value());
}

TEST_F(Documenti, QrAnswerStillEmptyWaitsAndAnIncompleteOneIsReportedOnce) {
    // The file exists but has no line yet, so it is kept for a later call and no box is shown.
    data.writeText("QRCodeResponse.txt", {});
    EXPECT_FALSE(PrendiRispostaQR("-1").has_value());
    EXPECT_TRUE(files::Exists("QRCodeResponse.txt"));
    // This object is closed but has one of the nine keys, so waiting would not complete it: it is
    // reported and its file deleted. That is why the last call below shows no second box.
    data.writeText("QRCodeResponse.txt", {"{\"denom\":\"Verdi Srl\"}"});
    ui.expectMsgBox("La risposta del lettore QR code non è completa: la scheda non è stata compilata.", "QR code",
                    forms::vbOK, forms::vbExclamation);
    EXPECT_FALSE(PrendiRispostaQR("-1").has_value());
    ui.verifyAllExpectationsMet();
    EXPECT_FALSE(files::Exists("QRCodeResponse.txt"));
    EXPECT_FALSE(PrendiRispostaQR("-1").has_value());
}

TEST_F(Documenti, QrReaderIsStartedFromTheSuiteAndSilentWhenMissing) {
    AvviaLettoreQR();
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].name, "QRCodeReader.exe");
    EXPECT_TRUE(ui.started()[0].args.empty());
    // The program is marked missing by its name without the extension, while the launch above is
    // recorded with ".exe".
    ui.launcher().missingPrograms.insert("QRCodeReader");
    AvviaLettoreQR();  // no box
    ui.verifyAllExpectationsMet();
}

}  // namespace
