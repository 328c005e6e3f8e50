// A quote handed over to a new booking in a second copy of the program: the
// hand-over file, the booking screen filled from it, the rooms confirmed and
// given free rooms, and what the booking save stores.
#include <sys/wait.h>
#include <unistd.h>

#include "core/copia_programma.h"
#include "core/modifica.h"
#include "quotes/preventivi_test_fixture.h"
#include "testsupport/server_tests.h"

using namespace preventivi_test;

namespace {

// The copy the quote's booking starts works under a working number of its
// own: rows under this copy's number (persons by age, a note, a room change,
// a charge line) never hold the hand-over, and stay with this copy's card.
TEST_F(FinestraPreventivi, SideRowsOfTheUnsavedBookingNeverHoldTheHandOver) {
    struct Caso {
        const char* righe;
        std::function<void()> aggiungi;
    } casi[] = {
        {"none", [] {}},
        {"persons by age", [this] { data.add("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", -3}}); }},
        {"note", [this] { data.add("Note_Prenotazione.mdb", "Note_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", -3}}); }},
        {"room change", [this] { data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", -3}, {"NumeroCameraP", "12"}, {"DataCambio", "20250511"}, {"Registrazione", " "}}); }},
        {"charge line", [this] { data.add("Arrangiamento.mdb", "Arrangiamento", {{"NumeroHotel", 1}, {"CodiceCliente", -3}, {"NumeroCamera", "*12"}}); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.righe);
        for (const char* t : {"ARGB_Prenotazione", "Note_Prenotazione", "Cambio_Prenotazione", "Arrangiamento"})
            db::OpenDatabase(std::string(t) + ".mdb").Execute(std::string("DELETE FROM ") + t);
        files::Delete("RIViziv3.txt");
        c.aggiungi();
        const long righe = data.count("ARGB_Prenotazione.mdb", "ARGB_Prenotazione") +
                           data.count("Note_Prenotazione.mdb", "Note_Prenotazione") +
                           data.count("Cambio_Prenotazione.mdb", "Cambio_Prenotazione") +
                           data.count("Arrangiamento.mdb", "Arrangiamento");
        G().NumeroPreventivo = 0;
        G().NumeroPrenotazione = -3;
        const size_t avviate = ui.started().size();
        Apri([&](Preventivi& f) {
            Intestazione(f);
            Salva("neri");
            f.Tasto(4).click();
        });
        EXPECT_TRUE(files::Exists("RIViziv3.txt"));
        EXPECT_EQ(ui.started().size(), avviate + 1);
        EXPECT_EQ(data.count("ARGB_Prenotazione.mdb", "ARGB_Prenotazione") +
                      data.count("Note_Prenotazione.mdb", "Note_Prenotazione") +
                      data.count("Cambio_Prenotazione.mdb", "Cambio_Prenotazione") +
                      data.count("Arrangiamento.mdb", "Arrangiamento"),
                  righe);
    }
    ui.verifyAllExpectationsMet();
}

// The first copy goes on after the hand-over and may add rows under its
// working number: the second copy's start leaves them to it. When the first
// copy was itself started by a copy that has ended since, the new copy takes
// the slot that copy left, and clears what it left under its number.
TEST_F(FinestraPreventivi, TheSecondCopysStartLeavesTheFirstCopysRowsAlone) {
    for (const bool avviataDaUnaCopiaFinita : {false, true}) {
        SCOPED_TRACE(avviataDaUnaCopiaFinita);
        for (const char* t : {"ARGB_Prenotazione", "Note_Prenotazione"})
            db::OpenDatabase(std::string(t) + ".mdb").Execute(std::string("DELETE FROM ") + t);
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        // The copy that opens the quote, in the slot it holds.
        const int slotPrima = avviataDaUnaCopiaFinita ? 1 : 0;
        auto primaCopia = std::make_shared<files::DataFolderLock>(core::NomeBloccoCopia(3, slotPrima));
        ASSERT_TRUE(primaCopia->TryLock(0));
        G().CopiaPostazione = slotPrima;
        G().BloccoPostazione = primaCopia;
        const int32_t numeroPrima = core::NumeroDiLavoro(3, slotPrima);
        G().NumeroHotel = 1;
        G().NumeroPrenotazione = numeroPrima;
        G().NumeroPreventivo = 0;
        // What the copy that ended left under its number.
        if (avviataDaUnaCopiaFinita)
            data.add("Note_Prenotazione.mdb", "Note_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", -3}});
        const size_t avviate = ui.started().size();
        Apri([this](Preventivi& f) {
            Intestazione(f);
            Salva("neri");
            f.Tasto(4).click();
        });
        ASSERT_EQ(ui.started().size(), avviate + 1);
        // The first copy runs on.
        data.add("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", numeroPrima}});
        data.add("Note_Prenotazione.mdb", "Note_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", numeroPrima}});

        auto& schermo = SecondaCopia();
        EXPECT_NE(schermo.Text1(29).Text(), "0");
        EXPECT_EQ(G().CopiaPostazione, avviataDaUnaCopiaFinita ? 0 : 1);
        EXPECT_NE(core::NumeroDiLavoro(), numeroPrima);
        EXPECT_EQ(data.count("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "NumeroPrenotazione = ?", {numeroPrima}), 1);
        EXPECT_EQ(data.count("Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroPrenotazione = ?", {numeroPrima}), 1);
        EXPECT_EQ(data.count("Note_Prenotazione.mdb", "Note_Prenotazione"), 1) << "the ended copy's note is cleared";
        schermo.Unload();
        primaCopia.reset();
    }
    ui.verifyAllExpectationsMet();
}


// The screen a quote's booking opens in a second copy comes up over the
// first copy's: it is set off from it and named in its caption; the only
// copy of the workstation is the first.
TEST_F(PreventivoInPrenotazione, TheSecondScreenIsSetOffAndNamed) {
    Albergo(1, "M");
    PreventivoPassato();
    std::optional<files::DataFolderLock> primaCopia;  // the first copy runs on
    primaCopia.emplace("Postazione3.lck");
    ASSERT_TRUE(primaCopia->TryLock(0));
    auto& seconda = SecondaCopia();
    const std::string titolo = seconda.Caption();
    const int sinistra = seconda.Left(), alto = seconda.Top();
    EXPECT_EQ(titolo.rfind("Inserimento / Modifica Prenotazione", 0), 0u) << titolo;
    EXPECT_EQ(titolo.substr(titolo.size() - 17), " - Seconda scheda") << titolo;
    seconda.Unload();
    primaCopia.reset();

    auto& prima = CopiaPropria();  // alone on the workstation
    EXPECT_EQ(prima.Caption().find("Seconda"), std::string::npos) << prima.Caption();
    EXPECT_EQ(sinistra, prima.Left() + 600);
    EXPECT_EQ(alto, prima.Top() + 600);
    prima.Unload();
}

TEST_F(PreventivoInPrenotazione, TheBookingChargesWhatTheQuoteSaid) {
    Albergo(1, "M");  // rooms priced per booking, from their arrangement
    PreventivoPassato();

    auto& s = SecondaCopia();
    const std::pair<int, const char*> campi[] = {{15, "10/05/2025"}, {16, "13/05/2025"}, {17, "1"}, {18, "105"},
                                                 {19, "DBL"},        {20, "2"},          {21, "BB"}, {27, "STD"},
                                                 {22, "66,30"},      {7, "198,90"}};
    for (auto [i, atteso] : campi) EXPECT_EQ(s.Text1(i).Text(), atteso) << "Text1(" << i << ")";
    s.Tasto(10).click();  // "Co&nferma camere"
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    ui.expectMsgBox("Numero assegnato : 1", "Prenotazioni", vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    const auto camera = Camera();
    ASSERT_FALSE(camera.empty());
    EXPECT_EQ(camera.at("Prezzo").AsCurrency(), Currency::FromDouble(66.30));
    EXPECT_EQ(camera.at("Totale").AsCurrency(), Currency::FromDouble(198.90));
    EXPECT_EQ(text::Trim(camera.at("OffertaS").AsString()), "EARLY");
    const auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 1");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0].at("Prezzo").AsCurrency(), Currency::FromDouble(198.90));
    EXPECT_EQ(data.rows("Preventivi.mdb", "NomiPreventivi")[0]["NumeroPrenotazione"].AsLong(), 1);
}

// A price list linked to an offer does not take the quote's offer away: the
// booking, its rooms and its deposits are priced as the quote was.
TEST_F(PreventivoInPrenotazione, TheQuotesOfferWinsOverTheListsLinkedOffer) {
    Albergo(1, "M");
    ListinoConOfferta();
    TerminiCaparra();
    PreventivoPassato();

    auto& s = SecondaCopia();
    EXPECT_EQ(s.Text1(22).Text(), "66,30");
    s.Tasto(10).click();
    ui.expectMsgBox("Numero assegnato : 1", "Prenotazioni", vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    const auto camera = Camera();
    ASSERT_FALSE(camera.empty());
    EXPECT_EQ(camera.at("Totale").AsCurrency(), Currency::FromDouble(198.90));
    EXPECT_EQ(text::Trim(camera.at("OffertaS").AsString()), "EARLY");
    const auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 1");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0].at("Prezzo").AsCurrency(), Currency::FromDouble(198.90));
    EXPECT_EQ(text::Trim(testata[0].at("OffertaS").AsString()), "EARLY");
    EXPECT_EQ(Caparre(1), Currency::FromDouble(198.90));

    // The next booking on the screen is no quote's: the linked offer is back.
    EXPECT_TRUE(G().OffertePreventivo.empty());

    // Loaded again and saved unchanged, the booking keeps the quote's prices.
    G().NumeroPrenotazione = 1;
    s.RecuperaPrenotazione();
    ui.expectMsgBox("Numero assegnato : 1", "Prenotazioni", vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Camera().at("Totale").AsCurrency(), Currency::FromDouble(198.90));
    const auto dopo = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 1");
    ASSERT_EQ(dopo.size(), 1u);
    EXPECT_EQ(dopo[0].at("Prezzo").AsCurrency(), Currency::FromDouble(198.90));
    EXPECT_EQ(Caparre(1), Currency::FromDouble(198.90));
}

// Two rooms quoted under different codes: a double by type on the calendar
// with the early-booking offer, a single on the high-season list without
// one. Each stored line keeps its codes, the hand-over passes both rooms,
// and the booking charges each room as the quote did.
TEST_F(PreventivoInPrenotazione, EveryRoomOfTheQuoteIsBookedWithItsOwnCodes) {
    Albergo(1, "M");
    ListinoConOfferta();
    TerminiCaparra();
    data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "SGL"}, {"Descrizione", "SINGOLA"}});
    data.add("NumeriCamere.mdb", "NumeriCamere",
             {{"NumeroHotel", 1}, {"NumeroCamera", "106"}, {"TipoCamera", "SGL"}, {"PostiLetto", 1}, {"Agibile", "S"}});
    data.add("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", 1}, {"Sigla", "ALTA"}, {"Descrizione", "ALTA"}});
    for (auto [voce, descrizione, importo] :
         {std::tuple{1, "PERNOTTAMENTO", 100}, std::tuple{2, "PRIMA COLAZIONE", 10}})
        data.add("Tariffari.mdb", "Tariffari",
                 {{"NumeroHotel", 1}, {"Sigla", "ALTA"}, {"CodiceVoce", voce}, {"Descrizione", descrizione},
                  {"Importo", Currency(importo)}});

    Apri([this](Preventivi& f) {
        f.Combo1->SetListIndex(1);  // EARLY
        f.Text1(0).type("100525\r130525\r\r2\rDBL\r\rSTD\r\rBB\r");
        ASSERT_EQ(f.List1(1).ListCount(), 6);
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8}) f.Text1(i).SetText("");
        f.Combo1->SetListIndex(0);
        f.Text1(0).type("100525\r130525\r\r1\rSGL\r\r\rALTA\rBB\r");
        ASSERT_EQ(f.List1(1).ListCount(), 12);
        EXPECT_EQ(f.Text1(13).Text(), "528,90");  // 198,90 + 3 x 110
        Salva("bianchi");
        ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", vbNo, Domanda);
        f.Tasto(0).click();
        f.Tasto(3).click();
    });
    // The quote opened again and handed over from there: its lines come
    // back with their codes and are saved again with them.
    G().NumeroPreventivo = 1;
    G().NomePreventivo = "BIANCHI";
    Apri([this](Preventivi& f) {
        ASSERT_EQ(f.List1(1).ListCount(), 12);
        Salva("BIANCHI");
        f.Tasto(4).click();
    });
    struct Codici {
        const char* tipo;
        const char* calendario;
        const char* listino;
        const char* offerta;
    };
    for (const Codici& c : {Codici{"DBL", "STD", " ", "EARLY"}, Codici{"SGL", " ", "ALTA", " "}}) {
        SCOPED_TRACE(c.tipo);
        const auto righe = data.rows("Preventivi.mdb", "Preventivi", "TipoCamera = ?", {c.tipo});
        ASSERT_EQ(righe.size(), 6u);
        for (const auto& r : righe) {
            EXPECT_EQ(r.at("Calendario").AsString(), c.calendario);
            EXPECT_EQ(r.at("Tariffario").AsString(), c.listino);
            EXPECT_EQ(r.at("OffertaS").AsString(), c.offerta);
        }
    }
    EXPECT_EQ(Passaggio(), (Lines{" 1 ", " 1 ", "BIANCHI", " 0 ", "DBL,,2,1,BB,STD,,EARLY,10/05/2025,13/05/2025,",
                                  "SGL,,1,1,BB,,ALTA,,10/05/2025,13/05/2025,"}));
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].kind, process::RecordingLauncher::Kind::Self);

    auto& s = SecondaCopia();
    const std::pair<int, const char*> campi[] = {{4, "3"},   {17, "1"},   {18, ""},       {19, "DBL"},
                                                 {20, "2"},  {21, "BB"},  {22, "66,30"},  {27, "STD"},
                                                 {6, ""},    {7, "528,90"}};
    for (auto [i, atteso] : campi) EXPECT_EQ(text::Trim(s.Text1(i).Text()), atteso) << "Text1(" << i << ")";
    ASSERT_EQ(s.List1(2).ListCount(), 1);  // the single, ready beside the double
    EXPECT_EQ(text::Trim(text::Mid(s.List1(2).List(0), 5, 6)), "SGL");
    EXPECT_EQ(text::Trim(text::Mid(s.List1(2).List(0), 153, 8)), "110,00");

    // The double confirmed, then each line given a free room.
    s.Tasto(10).click();
    ASSERT_EQ(s.List1(2).ListCount(), 2);
    for (int riga : {1, 0}) {
        ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", vbYes, forms::vbQuestion);
        s.List1(2).select(riga);
    }
    ui.expectMsgBox("Numero assegnato : 1", "Prenotazioni", vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    struct Attesa {
        const char* camera;
        double totale;
        const char* offerta;
    };
    for (const Attesa& a : {Attesa{"105", 198.90, "EARLY"}, Attesa{"106", 330.00, ""}}) {
        SCOPED_TRACE(a.camera);
        const auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                      "NumeroPrenotazione = 1 and NumeroCamera = ?", {a.camera});
        ASSERT_EQ(camere.size(), 1u);
        EXPECT_EQ(camere[0].at("Totale").AsCurrency(), Currency::FromDouble(a.totale));
        EXPECT_EQ(text::Trim(camere[0].at("OffertaS").AsString()), a.offerta);
    }
    const auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 1");
    ASSERT_EQ(testata.size(), 1u);
    EXPECT_EQ(testata[0].at("Prezzo").AsCurrency(), Currency::FromDouble(528.90));
    EXPECT_EQ(text::Trim(testata[0].at("OffertaS").AsString()), "EARLY");
    EXPECT_EQ(Caparre(1), Currency::FromDouble(528.90));
}

// A line picked on the chart earlier, and left in the workstation's chart
// file, is no part of the booking a quote opens: the screen shows the
// quote's booking and nothing else, and the old pick is gone with that start.
TEST_F(PreventivoInPrenotazione, TheScreenStartedForAQuoteShowsTheQuoteAlone) {
    Albergo(1, "M");
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 41}, {"TipoPrenotazione", "C"}, {"NomeCliente", "WEBER KLAUS"},
              {"NumeroPersone", 2}});
    data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 41}, {"NumeroCamera", "12"}, {"TipoCamera", "DBL"},
              {"QuantitàCamere", 1}, {"DataArrivo", "20250520"}, {"DataPartenza", "20250524"},
              {"TipoPrenotazione", "C"}, {"NumeroPersone", 2}});
    PreventivoPassato();
    const auto passaggio = files::ReadLines("RIViziv3.txt").value_or(Lines{});
    struct Caso {
        const char* nome;
        const char* riga;
    };
    const Caso casi[] = {
        {"a booking's line of the day detail", "00041,P,12,20/05/2025,24/05/2025,"},
        {"the check-in's line", "41,C,12,20/05/2025,24/05/2025,"},
        {"another line of the day detail", "00000,O,12,20/05/2025,24/05/2025,"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        data.writeText("RIViziv3.txt", passaggio);
        data.writeText("book3.pss", {c.riga});
        auto& s = SecondaCopia();
        EXPECT_EQ(G().NumeroPrenotazione, -3);
        EXPECT_EQ(s.Text1(0).Text(), "ROSSI");
        EXPECT_EQ(s.List1(1).ListCount(), 0);
        const std::pair<int, const char*> campi[] = {{15, "10/05/2025"}, {16, "13/05/2025"}, {18, "105"}, {7, "198,90"}};
        for (auto [i, atteso] : campi) EXPECT_EQ(s.Text1(i).Text(), atteso) << "Text1(" << i << ")";
        EXPECT_FALSE(files::Exists("book3.pss"));
        s.Unload();
    }

    // Saved, the quote's booking is a new one; booking 41 keeps what it was.
    data.writeText("RIViziv3.txt", passaggio);
    data.writeText("book3.pss", {"00041,P,12,20/05/2025,24/05/2025,"});
    auto& s = SecondaCopia();
    s.Tasto(10).click();  // "Co&nferma camere"
    ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    const auto weber = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 41");
    ASSERT_EQ(weber.size(), 1u);
    EXPECT_EQ(text::Trim(weber[0].at("NomeCliente").AsString()), "WEBER KLAUS");
    const auto stanze = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = 41");
    ASSERT_EQ(stanze.size(), 1u);
    EXPECT_EQ(text::Trim(stanze[0].at("NumeroCamera").AsString()), "12");
    EXPECT_EQ(stanze[0].at("DataArrivo").AsString(), "20250520");
    const auto rossi = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NomeCliente = ?", {"ROSSI"});
    ASSERT_EQ(rossi.size(), 1u);
    EXPECT_NE(rossi[0].at("NumeroPrenotazione").AsLong(), 41);
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ?",
                         {rossi[0].at("NumeroPrenotazione").AsLong()}),
              1);
}

// The quote's booking opens in the copy the quote window started for it, and
// in that copy alone, while the clerk starts other copies on the
// workstation: a copy of the clerk's own opens a new booking and leaves the
// file to it. A second hand-over before that copy read the file takes the
// file over: the first copy tells the clerk it did not open the quote, the
// second opens it.
class PassaggioAllaCopia : public PreventivoInPrenotazione {};
RIVIZIV_SERVER_TESTS("PassaggioAllaCopia.*");

TEST_F(PassaggioAllaCopia, TheQuoteOpensInTheCopyStartedForItAlone) {
    Albergo(1, "M");
    PreventivoPassato();
    const auto primiArgomenti = ArgomentiCopia();
    const Lines primoFile = files::ReadLines("RIViziv3.txt").value_or(Lines{});

    auto& propria = CopiaPropria();
    EXPECT_EQ(propria.Text1(29).Text(), "0");
    EXPECT_EQ(propria.Text1(0).Text(), "");
    EXPECT_EQ(files::ReadLines("RIViziv3.txt"), primoFile);
    propria.Unload();

    Apri([this](Preventivi& f) {
        ui.expectInputBox("Inserire il nominativo da cercare", "Trova Preventivo", "");
        f.Tasto(8).click();
        f.List1(2).select(0);
        Salva("ROSSI");
        f.Tasto(4).click();
    });
    ASSERT_EQ(ui.started().size(), 2u);
    EXPECT_EQ(Passaggio(), (Lines{" 1 ", " 1 ", "ROSSI", " 0 ", "DBL,105,2,1,BB,STD,,EARLY,10/05/2025,13/05/2025,"}));
    EXPECT_NE(ArgomentiCopia(), primiArgomenti);
    const Lines secondoFile = files::ReadLines("RIViziv3.txt").value_or(Lines{});

    ui.expectMsgBox("Il file di passaggio RIViziv3.txt è stato scritto per un'altra copia del programma: il preventivo "
                    "non è stato aperto.\r\nSi apre una nuova prenotazione dell'albergo n. 1: per aprire il "
                    "preventivo, ripetere \"Prenot.\" dalla sua finestra.",
                    "Avvio", vbOK, forms::vbExclamation);
    auto& prima = Copia(primiArgomenti);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(prima.Text1(29).Text(), "0");
    EXPECT_EQ(prima.Text1(0).Text(), "");
    EXPECT_EQ(files::ReadLines("RIViziv3.txt"), secondoFile);
    prima.Unload();

    auto& seconda = SecondaCopia();
    EXPECT_EQ(seconda.Text1(29).Text(), "1");
    EXPECT_EQ(seconda.Text1(0).Text(), "ROSSI");
    const std::pair<int, const char*> campi[] = {{15, "10/05/2025"}, {16, "13/05/2025"}, {18, "105"}, {7, "198,90"}};
    for (auto [i, atteso] : campi) EXPECT_EQ(seconda.Text1(i).Text(), atteso) << "Text1(" << i << ")";
    EXPECT_FALSE(files::Exists("RIViziv3.txt"));
    ui.verifyAllExpectationsMet();
}

// Two quotes handed over at once on one workstation: the first copy takes
// its file while the second quote window (another copy of the program, its
// own process) writes the file for its own copy. The first copy opens its
// quote and removes only what it read; the second copy then finds its own
// file and opens its quote too, and no box is said.
TEST_F(PassaggioAllaCopia, AHandOverWrittenWhileAnotherCopyTakesItsOwnIsLeftForItsCopy) {
    Albergo(1, "M");
    PreventivoPassato();
    const auto primiArgomenti = ArgomentiCopia();
    const Lines primoFile = files::ReadLines("RIViziv3.txt").value_or(Lines{});
    ASSERT_GT(primoFile.size(), 5u);
    core::DatiAvvio seconda{1, 1, "ROSSI", 0, {}};
    for (std::size_t i = 4; i + 1 < primoFile.size(); ++i) {
        const auto camera = core::LeggiRigaCameraPreventivo(primoFile[i]);
        ASSERT_TRUE(camera) << primoFile[i];
        seconda.Camere.push_back(*camera);
    }
    const std::string secondoSegno = core::NuovoContrassegnoAvvio();

    // The other quote window writes its file once the first copy has read
    // its own; the first copy goes on once that write is done, or after a
    // while if the write waits for it.
    pid_t scrittore = 0;
    core::AzioneAlPasso("passaggio-letto", [&] {
        scrittore = ::fork();
        if (scrittore == 0) ::_exit(core::ScriviFileAvvio(seconda, "Preventivo", secondoSegno) ? 0 : 1);
        for (int volta = 0; volta < 200; ++volta) {
            int stato = 0;
            if (::waitpid(scrittore, &stato, WNOHANG) == scrittore) {
                scrittore = 0;
                break;
            }
            ::usleep(10000);
        }
    });
    auto& prima = Copia(primiArgomenti);
    core::AzioneAlPasso("", nullptr);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(prima.Text1(29).Text(), "1");
    EXPECT_EQ(prima.Text1(0).Text(), "ROSSI");
    prima.Unload();
    if (scrittore > 0) {
        int stato = 0;
        ASSERT_EQ(::waitpid(scrittore, &stato, 0), scrittore);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    }

    auto& dopo = Copia(core::ArgomentiNuovaCopia(secondoSegno));
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(dopo.Text1(29).Text(), "1");
    EXPECT_EQ(dopo.Text1(0).Text(), "ROSSI");
    const std::pair<int, const char*> campi[] = {{15, "10/05/2025"}, {16, "13/05/2025"}, {18, "105"}, {7, "198,90"}};
    for (auto [i, atteso] : campi) EXPECT_EQ(dopo.Text1(i).Text(), atteso) << "Text1(" << i << ")";
    EXPECT_FALSE(files::Exists("RIViziv3.txt"));
}

// A hand-over file of four lines, as a copy without room lines writes it,
// still opens the booking on the quote's first room.
TEST_F(PreventivoInPrenotazione, AnOlderHandOverFileStillFillsTheBooking) {
    Albergo(1, "M");
    PreventivoPassato();
    data.writeText("RIViziv3.txt", {" 1 ", " 1 ", "ROSSI", " 0 "});
    auto& s = SecondaCopia();
    const std::pair<int, const char*> campi[] = {{4, "2"}, {17, "1"}, {18, "105"}, {22, "66,30"}, {7, "198,90"}};
    for (auto [i, atteso] : campi) EXPECT_EQ(s.Text1(i).Text(), atteso) << "Text1(" << i << ")";
    EXPECT_EQ(s.List1(2).ListCount(), 0);
    ui.verifyAllExpectationsMet();
}

// The quote counts each item of the arrangement once, the booking as the
// arrangement composes it: two breakfasts make the totals differ, and the
// clerk sees both before the booking is saved.
TEST_F(PreventivoInPrenotazione, TotalsThatStillDifferAreShownBeforeTheSave) {
    Albergo(2, "");
    PreventivoPassato();

    auto& s = SecondaCopia();
    EXPECT_EQ(s.Text1(22).Text(), "73,10");
    EXPECT_EQ(s.Text1(7).Text(), "198,90");
    s.Tasto(10).click();
    ui.expectMsgBox(
        "Il totale della prenotazione è diverso da quello del preventivo.\r\nTotale del preventivo n. 1: "
        "198,90\r\nTotale della prenotazione: 219,30",
        "Registra prenotazione", vbOK, forms::vbInformation);
    ui.expectMsgBox("Numero assegnato : 1", "Prenotazioni", vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Camera().at("Totale").AsCurrency(), Currency::FromDouble(219.30));
}

}  // namespace
