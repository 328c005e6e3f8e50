// "&Cancella" of every register card decides on the stored card, whatever
// the name box shows after a key typed in it: the card it deletes and logs
// is the one stored under the card's code, and the company's document guard
// looks for that company's documents in every hotel, as the merge moves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "companies/ArchAgenzie.h"
#include "companies/ArchDitte.h"
#include "companies/aperture.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "customers/ArchClienti.h"
#include "platform/db/db.h"
#include "platform/db/scritture_contate.h"
#include "platform/forms/headless.h"
#include "testsupport/registro_fixture.h"
#include "testsupport/server_tests.h"

// Presses the delete button of the register cards through headless windows and then reads the
// tables, to settle when a deletion goes through and what it leaves behind. A small record per
// register holds its file, table, texts and opener, so that one test body can serve customers,
// companies and agencies alike. One test refuses the writes of a deletion one at a time and
// compares the tables before and after; the others vary the documents and open items stored under
// a company's code. The passes of a loop share the same data files, so each loop clears the rows
// of one pass before the next relies on them.
RIVIZIV_SERVER_TESTS("CancellaScheda.*");

namespace {

// What differs from one register to the next. The windows are handled through their common base,
// so picking a card, clicking and unloading are written once.
struct Registro {
    const char* nome;
    const char* file;
    const char* tabella;
    const char* campoNome;
    const char* titolo;  // of the deletion's boxes
    // Only the start of the text: the stored name is appended, so "Cancellata Ditta : " and "ROSSI
    // SPA" give the whole row.
    const char* voce;    // of its log row
    // Returns a started window by reference; whoever calls it unloads it when done, before the
    // next pass opens one.
    std::function<customers::FinestraScheda&(forms::HeadlessDriver&)> apri;
};

const Registro Clienti{"clienti", customers::FileClienti, "ClientiAbituali", "CognomeNome", "Cancella Cliente",
                       "Cancellato Cliente : ", [](forms::HeadlessDriver& ui) -> customers::FinestraScheda& {
                           // Reset for the customer window so that a code left in the global has
                           // no part in what it opens on; the tests pick the card from the list.
                           core::G().CodiceDaAprire = 0;
                           return ui.start<customers::ArchClienti>();
                       }};
const Registro Ditte{"ditte", companies::FileDitte, "DitteAbituali", "RagioneSociale", "Cancella Ditta", "Cancellata Ditta : ",
                     [](forms::HeadlessDriver& ui) -> customers::FinestraScheda& {
                         return ui.start<companies::ArchDitte>();
                     }};
const Registro Agenzie{"agenzie", companies::FileAgenzie, "AgenzieAbituali", "RagioneSociale", "Cancella Agenzia",
                       "Cancellata Agenzia : ", [](forms::HeadlessDriver& ui) -> customers::FinestraScheda& {
                           return ui.start<companies::ArchAgenzie>();
                       }};

// A document the invoicing program issued: its hotel, company code and name.
struct Documento {
    int hotel;
    // The field the deletion guard compares; the hotel and the name vary in the cases to show that
    // they do not count.
    int32_t codice;
    const char* nome;
};

// Adds nothing to the base, but gives these tests a suite name of their own, the one the server
// filter above selects.
class CancellaScheda : public RegistroSchede {};

// The deletion of a card of every register is one change with its log row:
// whichever write is refused, the card, its stamp, the log and the recovery
// record are as they were and the failure is said once; "&Cancella" again
// deletes the card and logs it once.
TEST_F(CancellaScheda, ADeletionAndItsLogRowAreOneChange) {
    for (const Registro* registro : {&Clienti, &Ditte, &Agenzie}) {
        const Registro& r = *registro;
        SCOPED_TRACE(r.nome);
        // Everything a deletion may touch: the card, its version stamp, the log and the undo
        // copies. The same list serves the emptying and the snapshot, so a table added here is
        // covered by both.
        const std::pair<std::string, const char*> tabelle[] = {{r.file, r.tabella},
                                                               {r.file, "Versioni_Schede"},
                                                               {"Storico.mdb", "Storico"},
                                                               {"Ripristino.mdb", "Modifiche"}};
        // A snapshot of the four tables that can be compared with ==. Each row becomes one text,
        // such as the table's name followed by "|Codice=7" and its other fields, and the texts are
        // sorted so that row order does not matter. OraOp is left out, so a difference in that
        // field alone is not taken for a change.
        const auto tutto = [&] {
            std::vector<std::string> righe;
            for (const auto& [file, tabella] : tabelle)
                for (const auto& riga : data.rows(file, tabella)) {
                    std::string testo = tabella;
                    for (const auto& [campo, valore] : riga)
                        if (campo != "OraOp") testo += "|" + campo + "=" + valore.AsString();
                    righe.push_back(testo);
                }
            std::sort(righe.begin(), righe.end());
            return righe;
        };
        // Card 8 is never picked: it is there to show that the deletion of card 7 leaves its
        // neighbours alone.
        const auto prepara = [&] {
            for (const auto& [file, tabella] : tabelle)
                db::OpenDatabase(file).Execute(std::string("DELETE FROM ") + tabella);
            Scheda(r.file, r.tabella, r.campoNome, 7, "ROSSI SPA", {});
            Scheda(r.file, r.tabella, r.campoNome, 8, "VERDI SRL", {});
        };
        // `k`: the write refused (0 none); returns how many the deletion made.
        const auto cancella = [&](int k) {
            customers::FinestraScheda& f = r.apri(ui);
            ScegliNome(*f.List1, "ROSSI SPA");
            EXPECT_EQ(f.Text1(0).Text(), "7");
            ui.expectMsgBox("Sei sicuro?", r.titolo, forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
            // The failure box is queued after the confirmation because the writes start only once
            // the clerk has said yes. The pattern uses [\s\S] since a dot does not match the line
            // breaks a message may hold.
            if (k > 0)
                ui.expectMsgBox(forms::MatchesRegex("[\\s\\S]*Scrittura " + std::to_string(k) + " rifiutata[\\s\\S]*"),
                                forms::MatchesRegex("Archivio .*"), forms::vbOK, forms::vbExclamation);
            // Armed after the window has opened and the card is picked, so write 1 is the first
            // one made by the click and not one made while loading.
            db::FallisciAllaScrittura(k);
            f.Tasto(1).click();
            // Read before the counter is set again below, so that the number belongs to this click
            // alone.
            const int fatte = db::ScrittureContate();
            // Disarmed before the window unloads and the next data are stored, or a later write
            // could be the one refused.
            db::FallisciAllaScrittura(0);
            ui.verifyAllExpectationsMet();
            f.Unload();
            return fatte;
        };
        // The state after a deletion that succeeded: card 7 gone, card 8 kept, one log row and no
        // undo copy left waiting.
        const auto cancellata = [&] {
            EXPECT_EQ(data.count(r.file, r.tabella, "Codice = 7"), 0);
            EXPECT_EQ(data.count(r.file, r.tabella, "Codice = 8"), 1);
            EXPECT_EQ(Log(), std::vector<std::string>{r.voce + std::string("ROSSI SPA")});
            EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
        };
        prepara();
        // The first run refuses nothing and measures how many writes a deletion makes; that number
        // bounds the loop below.
        const int scritture = cancella(0);
        cancellata();
        // With fewer than two writes the loop would hardly test anything, so a count that misses
        // writes stops the test here.
        ASSERT_GE(scritture, 2) << "the card and its log row at least";
        // If the deletion makes 5 writes, k goes from 1 to 5 and every one of them is the refused
        // one once, each time on fresh data.
        for (int k = 1; k <= scritture; ++k) {
            SCOPED_TRACE("write " + std::to_string(k) + " of " + std::to_string(scritture));
            prepara();
            // Taken before the window opens, so the comparison also covers whatever opening it and
            // picking the card might write.
            const auto prima = tutto();
            cancella(k);
            EXPECT_EQ(tutto(), prima);
            // The failed attempt must have given the booking lock back, or the next change would
            // find it taken.
            EXPECT_FALSE(core::BloccoPrenotazioniPreso());
            // Data are not prepared again here: the second attempt works on what the refused one
            // left, and the single log row shows that the first logged nothing.
            cancella(0);
            cancellata();
        }
    }
}

TEST_F(CancellaScheda, TheStoredCardDecidesWhateverTheNameBoxShows) {
    struct Caso {
        const char* caso;
        const Registro& registro;
        const char* nome;                 // of the stored card, code 7
        std::vector<Documento> documenti;  // in "Fatture.mdb"
        // Typed after the card is picked, so the name box no longer matches the stored name while
        // the code box still shows 7.
        const char* digitato;             // typed in the name box before "&Cancella"; "" none
        bool cancellata;
    };
    // The case without a document file has to stay first: the file comes into being with the first
    // case that stores a document, and later passes only empty its table. The later cases without
    // documents therefore test an empty table, not a missing file.
    const std::vector<Caso> casi{
        {"no document file", Ditte, "NERI SRL", {}, "", true},
        {"a document of hotel 1, the name untouched", Ditte, "ROSSI SPA", {{1, 7, "ROSSI SPA"}}, "", false},
        {"a document of hotel 1, a key typed in the name", Ditte, "ROSSI SPA", {{1, 7, "ROSSI SPA"}}, "X", false},
        {"a document of hotel 1, the name typed in lower case", Ditte, "ROSSI SPA", {{1, 7, "ROSSI SPA"}},
         "rossi spa", false},
        {"the only document is hotel 2's", Ditte, "BIANCHI SRL", {{2, 7, "BIANCHI SRL"}}, "", false},
        {"hotel 2's document, the name box touched", Ditte, "BIANCHI SRL", {{2, 7, "BIANCHI SRL"}}, "X", false},
        // The company's code decides, whatever heading its documents bear.
        {"a document under another name", Ditte, "VERDI SRL", {{1, 7, "VERDI VECCHIA"}}, "", false},
        {"a document of another code under the name", Ditte, "VERDI SRL", {{2, 8, "VERDI SRL"}}, "", true},
        {"no document, the name box touched", Ditte, "NERI SRL", {}, "X", true},
        {"a customer, the name box touched", Clienti, "ROSSI MARIO", {}, "X", true},
        {"an agency, the name box touched", Agenzie, "VIAGGI SRL", {}, "X", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.registro.nome) + ": " + c.caso);
        const Registro& r = c.registro;
        db::OpenDatabase(r.file).Execute(std::string("DELETE FROM ") + r.tabella);
        db::OpenDatabase("Storico.mdb").Execute("DELETE FROM Storico");
        // Opening a missing file would create it, and the first case would lose the condition it
        // is about.
        if (db::FileExists("Fatture.mdb")) db::OpenDatabase("Fatture.mdb").Execute("DELETE FROM DatiFattura");
        Scheda(r.file, r.tabella, r.campoNome, 7, c.nome, {});
        for (const Documento& d : c.documenti)
            data.add("Fatture.mdb", "DatiFattura",
                     {{"NumeroHotel", d.hotel}, {"CodiceDitta", d.codice}, {"NomeDitta", d.nome}});

        customers::FinestraScheda& f = r.apri(ui);
        ScegliNome(*f.List1, c.nome);
        ASSERT_EQ(f.Text1(0).Text(), "7");
        if (*c.digitato) f.Text1(1).type(c.digitato);
        // The confirmation comes before the guard looks for documents, so a company that is kept
        // shows both boxes, in this order.
        ui.expectMsgBox("Sei sicuro?", r.titolo, forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
        if (!c.cancellata)
            ui.expectMsgBox("Esistono dei documenti legati a questa anagrafica, cancellazione non eseguita!", r.titolo,
                            forms::vbOK, forms::vbExclamation);
        f.Tasto(1).click();
        ui.verifyAllExpectationsMet();
        f.Unload();

        // The count is by code, so a card that was kept but renamed by the typed text would still
        // be found here; the log check below covers the name.
        EXPECT_EQ(data.count(r.file, r.tabella, "Codice = 7"), c.cancellata ? 0 : 1);
        // The log names the card deleted as it was stored, never as typed.
        EXPECT_EQ(Log(), c.cancellata ? std::vector<std::string>{r.voce + std::string(c.nome)}
                                      : std::vector<std::string>{});
    }
}

// A company merged into another leaves no document behind in any hotel: the
// guard that kept it then lets it go.
TEST_F(CancellaScheda, AMergedCompanyIsDeletedOnceEveryHotelsDocumentsMoved) {
    const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
    // Company 7 is the one that receives and 8 the one merged into it and then deleted.
    Scheda(companies::FileDitte, "DitteAbituali", "RagioneSociale", 7, "ROSSI SPA", {});
    Scheda(companies::FileDitte, "DitteAbituali", "RagioneSociale", 8, "BIANCHI SRL", {});
    for (int hotel : {1, 2}) {
        data.add("Fatture.mdb", "DatiFattura",
                 {{"NumeroHotel", hotel}, {"NumeroDocumento", hotel}, {"DataEmissione", "20240301"},
                  {"CodiceDitta", 8}, {"NomeDitta", "BIANCHI SRL"}});
        data.add("Sospesi.mdb", "Sospesi",
                 {{"NumeroHotel", hotel}, {"CodiceDitta", 8}, {"DataEmissione", "20240301"}});
    }
    // Company 9 is the control: its document shares a hotel and a date with one of company 8's,
    // and must stay under 9.
    data.add("Fatture.mdb", "DatiFattura",
             {{"NumeroHotel", 2}, {"NumeroDocumento", 3}, {"DataEmissione", "20240301"}, {"CodiceDitta", 9},
              {"NomeDitta", "VERDI SRL"}});
    auto& f = ui.start<companies::ArchDitte>();
    // Returns nothing because ASSERT_EQ needs a void function; when it fails it leaves only this
    // lambda, not the test.
    auto cancella = [&](bool cancellata) {
        ScegliNome(*f.List1, "BIANCHI SRL");
        ASSERT_EQ(f.Text1(0).Text(), "8");
        ui.expectMsgBox("Sei sicuro?", "Cancella Ditta", forms::vbYes, domanda);
        if (!cancellata)
            ui.expectMsgBox("Esistono dei documenti legati a questa anagrafica, cancellazione non eseguita!",
                            "Cancella Ditta", forms::vbOK, forms::vbExclamation);
        f.Tasto(1).click();
        ui.verifyAllExpectationsMet();
    };
    // Tried before the merge to show that the guard really holds company 8 back; otherwise the
    // deletion at the end would prove little.
    cancella(false);

    ScegliNome(*f.List1, "ROSSI SPA");
    ASSERT_EQ(f.Text1(0).Text(), "7");
    // The receiving company is on screen when the button is pressed; the company to take from is
    // the next one picked in the list. All the boxes are therefore queued between this click and
    // that pick.
    f.Tasto(12).click();
    for (const char* d : {"Confermi l'acquisizione dei documenti dalla ditta selezionata?",
                          "L'operazione non potrà essere annullata, confermi?", "Sicuro?"})
        ui.expectMsgBox(d, "Acquisizione documenti", forms::vbYes, domanda);
    // The date limits which documents get the new heading, not which ones move. The documents are
    // of 1 March 2024, after this date, so both are re-headed.
    ui.expectInputBox("Da quale data devono essere aggiornati i documenti?", "Data riferimento", "01/01/2000");
    ui.expectMsgBox("Aggiornamento terminato!", "Aggiorna documenti", forms::vbOK, forms::SenzaIcona);
    ui.expectMsgBox("Operazione completata!", "Acquisizione documenti", forms::vbOK, forms::SenzaIcona);
    ScegliNome(*f.List1, "BIANCHI SRL");
    ui.verifyAllExpectationsMet();

    std::vector<long long> documenti, sospesi;
    for (auto& r : data.rows("Fatture.mdb", "DatiFattura")) documenti.push_back(r.at("CodiceDitta").AsLong());
    for (auto& r : data.rows("Sospesi.mdb", "Sospesi")) sospesi.push_back(r.at("CodiceDitta").AsLong());
    // Two documents moved from 8 to 7 and the one of company 9 untouched; no 8 is left in either
    // table, which is what the guard asks for.
    EXPECT_EQ(documenti, (std::vector<long long>{7, 7, 9}));
    EXPECT_EQ(sospesi, (std::vector<long long>{7, 7}));
    // Re-headed in every hotel, not only in the current one.
    EXPECT_EQ(data.count("Fatture.mdb", "DatiFattura", "CodiceDitta = 7 and NomeDitta = 'ROSSI SPA'"), 2);

    // The same window and the same steps as the refused attempt: only the documents have changed,
    // so they alone explain the different outcome.
    cancella(true);
    EXPECT_EQ(data.count(companies::FileDitte, "DitteAbituali", "Codice = 8"), 0);
    EXPECT_EQ(data.count(companies::FileDitte, "DitteAbituali", "Codice = 7"), 1);
}

// The deletion guard counts every document and open item issued to the
// company's code in any hotel, whatever heading it bears: a company that any
// of them names is kept.
TEST_F(CancellaScheda, EveryDocumentOrOpenItemOfAnyHotelKeepsItsCompany) {
    const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
    // Each table is tried with the current hotel and with another one for company 7, then once
    // with company 9, whose row must not hold company 7 back.
    const struct {
        const char* nome;
        const char* file;
        const char* tabella;
        int hotel;
        int ditta;
        bool tenuta;
    } casi[] = {
        {"documento di un altro hotel sotto un'altra intestazione", "Fatture.mdb", "DatiFattura", 2, 7, true},
        {"documento dell'hotel sotto un'altra intestazione", "Fatture.mdb", "DatiFattura", 1, 7, true},
        {"sospeso dell'hotel", "Sospesi.mdb", "Sospesi", 1, 7, true},
        {"sospeso di un altro hotel", "Sospesi.mdb", "Sospesi", 2, 7, true},
        {"documento di un'altra ditta", "Fatture.mdb", "DatiFattura", 1, 9, false},
        {"sospeso di un'altra ditta", "Sospesi.mdb", "Sospesi", 2, 9, false},
    };
    // Both of the invoicing program's files present, each empty but for the case's row.
    data.add("Fatture.mdb", "DatiFattura", {{"NumeroHotel", 3}, {"NumeroDocumento", 99}, {"CodiceDitta", 99}});
    // Code 99 is neither 7 nor 9, so these two rows never count for the company and survive the
    // cleaning after each pass, which goes by code.
    data.add("Sospesi.mdb", "Sospesi", {{"NumeroHotel", 3}, {"CodiceDitta", 99}});
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Scheda(companies::FileDitte, "DitteAbituali", "RagioneSociale", 7, "ROSSI SPA", {});
        // The heading differs from the card's "ROSSI SPA", so a guard that looked for the name
        // would find nothing; the open item is stored with no heading at all.
        if (std::string(c.tabella) == "DatiFattura")
            data.add(c.file, c.tabella,
                     {{"NumeroHotel", c.hotel}, {"NumeroDocumento", 1}, {"DataEmissione", "20240301"},
                      {"CodiceDitta", c.ditta}, {"NomeDitta", "BIANCHI SRL"}});
        else
            data.add(c.file, c.tabella, {{"NumeroHotel", c.hotel}, {"CodiceDitta", c.ditta}, {"DataEmissione", "20240301"}});
        auto& f = ui.start<companies::ArchDitte>();
        ScegliNome(*f.List1, "ROSSI SPA");
        ASSERT_EQ(f.Text1(0).Text(), "7");
        ui.expectMsgBox("Sei sicuro?", "Cancella Ditta", forms::vbYes, domanda);
        if (c.tenuta)
            ui.expectMsgBox("Esistono dei documenti legati a questa anagrafica, cancellazione non eseguita!",
                            "Cancella Ditta", forms::vbOK, forms::vbExclamation);
        f.Tasto(1).click();
        ui.verifyAllExpectationsMet();
        f.Unload();
        EXPECT_EQ(data.count(companies::FileDitte, "DitteAbituali", "Codice = 7"), c.tenuta ? 1 : 0);
        // A company that was kept is still stored here and would be there twice after the next
        // pass adds it; for a deleted one this removes nothing.
        db::OpenDatabase(companies::FileDitte).Execute("DELETE FROM DitteAbituali WHERE Codice = ?", {7});
        // Removes the case's own row: a document left under code 7 would keep the company in the
        // last two cases, which expect it to be deleted.
        db::OpenDatabase(c.file).Execute(std::string("DELETE FROM ") + c.tabella + " WHERE CodiceDitta = ?", {c.ditta});
    }
}

}  // namespace
