// The roads of the front desk on the demo as delivered, taken through the
// windows as a new clerk takes them: a deposit received with its payment
// type, the listings of the windows' "Stampa" from their definitions, a
// listing printed into the PDF printer row and read back, the chart's macro
// view, a junior suite dearer than a double, and a booking moved to the
// second hotel priced with that hotel's lists.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "availability/DettaglioDispo.h"
#include "availability/Disponibilita.h"
#include "availability/aperture.h"
#include "booking_records/AltreInfoPreno.h"
#include "booking_records/CambiaHotel.h"
#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/Operatore.h"
#include "core/caricamento.h"
#include "core/globals.h"
#include "deposits/CaparrePreno.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/pagine/pagine.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "printing/Anteprima.h"
#include "printing/Stampa.h"
#include "printing/UtilitaStampe1.h"
#include "printing/aperture.h"
#include "printing/stampanti.h"
#include "settings/ArchCodici.h"
#include "testsupport/test_data_folder.h"
#include "tools/demo_dati.h"
#include "tools/demo_interno.h"
#include "tools/demo_fixture.h"

namespace {

using namespace demo_prova;

TEST_F(DemoStrade, ADepositIsReceivedWithAPaymentTypeOfTheCodeTable) {
    // The first confirmed booking and its first instalment.
    auto teste = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1 and TipoPrenotazione = 'C'");
    ASSERT_FALSE(teste.empty());
    const auto numero = static_cast<int32_t>(teste[0]["NumeroPrenotazione"].AsLong());
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, numero);

    std::vector<std::string> tipi;
    ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](2).click(); });
    ui.expectDialog("CaparrePreno", [&](forms::Form& f) {
        auto& c = static_cast<deposits::CaparrePreno&>(f);
        for (int i = 0; i < c.Combo1->ListCount(); ++i) tipi.push_back(text::Trim(c.Combo1->List(i)));
        ASSERT_GT(c.List1->ListCount(), 0);
        c.List1->SetListIndex(0);
        c.Text1(2).SetText(demo::Ggmmaaaa(demo::Oggi()));
        c.Text1(3).SetText(c.Text1(0).Text());
        for (int i = 0; i < c.Combo1->ListCount(); ++i)
            if (text::Trim(c.Combo1->List(i)) == "CC") c.Combo1->SetListIndex(i);
        // The demo has no suite: the receipt card is not printed, and the save says why.
        ui.expectMsgBox(forms::StartsWith("La scheda caparra non si stampa: manca il modello"), "Caparre", forms::vbOK,
                        forms::vbInformation);
        c.Tasto(0).click();
        c.Tasto(2).click();
    });
    s.Tasto(8).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(tipi, (std::vector<std::string>{"", "ASS", "BAN", "BON", "CC", "CON"}));
    auto ricevute = data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                              "NumeroHotel = 1 and NumeroPrenotazione = ? and ImportoRicevuto > 0", {numero});
    ASSERT_EQ(ricevute.size(), 1u);
    EXPECT_EQ(text::Trim(ricevute[0]["TipoPagamento"].AsString()), "CC");
    EXPECT_EQ(ricevute[0]["DataRicevimento"].AsString(), demo::Aaaammgg(demo::Oggi()));
}

// Every listing a window hands to the listing dialog, with the values its
// opener sets: the dialog finds the definition and the saved filter, offers
// the PDF printer first, and the preview lists the demo's rows.
TEST_F(DemoStrade, EveryWindowsListingOpensOnItsDefinitionAndPreviewsTheDemosRows) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, std::string>> parametri;
        std::vector<std::string> attesi;  // in the preview
    };
    const std::string bassi = "BASSI ENRICO";
    const std::vector<Caso> casi{
        {"Comuni", {}, {"Archivio Luoghi", "RIMINI", "47921"}},
        {"Codici_Vari", {}, {"Codici Vari", "CARTA DI CREDITO", "FAMIGLIA"}},
        {"Tariffari", {}, {"Listini Prezzi", "PERNOTTAMENTO JUNIOR SUITE", "110,00", "160,00"}},
        {"Clienti_Abituali", {}, {"BRAMBILLA GIORGIO", "MONZA"}},
        {"Ditte_Abituali", {}, {"TECNOSISTEMI SPA", "MILANO"}},
        {"Agenzie_Abituali", {}, {"AGENZIA SOLE E MARE", "RAVENNA"}},
        {"Soggiorni_Clienti", {{1, "1"}, {2, bassi}}, {"Soggiorni del Cliente", bassi}},
        {"Soggiorni_Ditte", {{1, "1"}, {2, "2"}}, {"Soggiorni della Ditta", bassi, "TECNOSISTEMI SPA"}},
        {"Soggiorni_Agenzie", {{1, "1"}, {2, "1"}}, {"ORLANDO FAMIGLIA", "AGENZIA SOLE E MARE"}},
        {"Note_Abituali", {}, {"Note di Clienti Ditte e Agenzie", "Nota"}},
        {"Files_Prenotazione", {{1, "1"}, {2, "1"}}, {"File collegati alla Prenotazione", "Cartella"}},
        {"Sottoconti", {{1, "1"}, {2, "1"}}, {"Sottoconti della Prenotazione", "Partenza"}},
        {"Supplementi", {{1, "1"}}, {"Supplementi e Riduzioni", "Camera/Ditta"}},
        {"Lista_Ospiti", {{7, "1"}, {8, "1"}}, {"Lista Ospiti della Prenotazione", "Luogo di nascita"}},
        {demo::ListatoPrenotazioni, {}, {"Prenotazioni Confermate", "Partenza", "HBS"}},
        {"Righe_Preventivo", {{1, "1"}, {2, "1"}}, {"Righe del Preventivo", "Importo"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        auto& g = core::G();
        for (std::string* p : {&g.Param1, &g.Param2, &g.Param3, &g.Param4, &g.Param5, &g.Param6, &g.Param7, &g.Param8})
            p->clear();
        for (const auto& [k, valore] : c.parametri) {
            std::string* p[] = {&g.Param1, &g.Param2, &g.Param3, &g.Param4, &g.Param5, &g.Param6, &g.Param7, &g.Param8};
            *p[k - 1] = valore;
        }
        g.NomeStampa = c.nome;
        std::string anteprima;
        std::vector<std::string> stampanti;
        ui.expectDialog("Stampa", [&](forms::Form& f) {
            auto& s = static_cast<printing::Stampa&>(f);
            EXPECT_EQ(s.Caption(), std::string("Stampa - ") + c.nome);
            for (int i = 0; i < s.Combo1(9).ListCount(); ++i) stampanti.push_back(s.Combo1(9).List(i));
            EXPECT_FALSE(text::Trim(s.Text1(0).Text()).empty()) << "the saved filter sets a criterion";
            ui.expectDialog("Anteprima", [&](forms::Form& a) {
                anteprima = static_cast<printing::Anteprima&>(a).Text1->Text();
                a["Tasto"](0).click();
            });
            s.Tasto(2).click();
            s.Tasto(1).click();
        });
        printing::ApriStampa();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(stampanti, std::vector<std::string>{demo::StampantePdf});
        EXPECT_TRUE(Contiene(anteprima, "HOTEL MIRAMARE")) << anteprima;
        for (const std::string& atteso : c.attesi) EXPECT_TRUE(Contiene(anteprima, atteso)) << atteso << "\n" << anteprima;
    }
}

// A listing opened for one person, card or booking and its filter saved
// opens for the next one as it did before the save: the saved filter keeps
// the placeholders its opener fills, never the first owner's values.
TEST_F(DemoStrade, ASavedFilterOpensEachListingForItsNextOwner) {
    using Parametri = std::vector<std::pair<int, std::string>>;
    struct Caso {
        const char* nome;
        Parametri primo, secondo;
    };
    const std::vector<Caso> casi{
        {"Soggiorni_Clienti", {{1, "1"}, {2, "BASSI ENRICO"}}, {{1, "1"}, {2, "BRAMBILLA GIORGIO"}}},
        {"Soggiorni_Ditte", {{1, "1"}, {2, "2"}}, {{1, "1"}, {2, "1"}}},
        {"Soggiorni_Agenzie", {{1, "1"}, {2, "1"}}, {{1, "1"}, {2, "2"}}},
        {"Files_Prenotazione", {{1, "1"}, {2, "1"}}, {{1, "1"}, {2, "2"}}},
        {"Sottoconti", {{1, "1"}, {2, "1"}}, {{1, "1"}, {2, "2"}}},
        {"Supplementi", {{1, "1"}}, {{1, "2"}}},
        {"Lista_Ospiti", {{7, "1"}, {8, "1"}}, {{7, "1"}, {8, "2"}}},
        {"Righe_Preventivo", {{1, "1"}, {2, "1"}}, {{1, "1"}, {2, "2"}}},
    };
    // The criteria the dialog shows when opened with those values; `salva`
    // answers "Salva Filtro" with Yes before closing, after a blank typed and
    // deleted at the end of every row that shows a value when `tocca`.
    auto apri = [this](const char* nome, const Parametri& parametri, bool salva, bool tocca = false) {
        auto& g = core::G();
        std::string* p[] = {&g.Param1, &g.Param2, &g.Param3, &g.Param4, &g.Param5, &g.Param6, &g.Param7, &g.Param8};
        for (std::string* v : p) v->clear();
        for (const auto& [k, valore] : parametri) *p[k - 1] = valore;
        g.NomeStampa = nome;
        std::vector<std::string> criteri;
        ui.expectDialog("Stampa", [&](forms::Form& f) {
            auto& s = static_cast<printing::Stampa&>(f);
            for (int i = 0; i < printing::RigheCriterio; ++i)
                criteri.push_back(s.Combo1(i).Text() + s.Combo2(i).Text() + s.Text1(i).Text());
            if (salva) {
                for (int i = 0; tocca && i < printing::RigheCriterio; ++i) {
                    forms::Control& riga = s.Text1(i);
                    if (riga.Text().empty()) continue;
                    riga.SetFocus();
                    riga.SetSelStart(int(riga.Text().size()));
                    riga.type(" \b");
                }
                ui.expectMsgBox("Sicuro?", "Salva Filtro", forms::vbYes, forms::vbQuestion | forms::vbDefaultButton2);
                s.Tasto(3).click();
            }
            s.Tasto(1).click();
        });
        printing::ApriStampa();
        ui.verifyAllExpectationsMet();
        return criteri;
    };
    for (const Caso& c : casi) {
        for (const bool tocca : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (tocca ? ", a blank typed and deleted in every row" : ""));
            const std::vector<std::string> perIlSecondo = apri(c.nome, c.secondo, false);
            EXPECT_NE(apri(c.nome, c.primo, true, tocca), perIlSecondo) << "the two owners' listings differ";
            EXPECT_EQ(apri(c.nome, c.secondo, false), perIlSecondo);
        }
    }
}

// "Stampa" of the town card, in the listing dialog as it opens: the towns,
// in compressed print, on the first printer, the PDF file of the folder.
TEST_F(DemoStrade, TheTownListingPrintsIntoThePdfRowWithItsHeadingOnEveryPage) {
    if (!pagine::Disponibile()) GTEST_SKIP() << "this build has no page output";
    ASSERT_FALSE(Comando("command -v pdftotext").empty()) << "scripts/install-deps.sh installs poppler-utils";
    core::G().TipoCodice = 3;
    auto& archivio = ui.start<settings::ArchCodici>();
    ui.expectDialog("Stampa", [](forms::Form& f) {
        auto& s = static_cast<printing::Stampa&>(f);
        EXPECT_EQ(s.Combo1(9).Text(), demo::StampantePdf);
        EXPECT_EQ(s.Combo1(0).Text(), "Tipo");
        EXPECT_EQ(s.Text1(0).Text(), "3");
        EXPECT_EQ(s.Combo1(8).Text(), "Descrizione");
        s.Tasto(0).click();
        s.Tasto(1).click();
    });
    archivio.Tasto(2).click();
    ui.verifyAllExpectationsMet();
    archivio.Unload();

    const auto comuni = data.count("Comuni.mdb", "CodiciVari", "NumeroHotel = 1 and Tipo = 3");
    ASSERT_GT(comuni, 2 * (demo::RighePaginaCompressa - 5)) << "more towns than two pages hold";
    const std::vector<std::string> pagine = PagineTesto(Pdf());
    ASSERT_GE(pagine.size(), 3u);
    std::string tutto;
    for (size_t i = 0; i < pagine.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        for (const char* intestazione : {"Hotel : HOTEL MIRAMARE", "Archivio Luoghi", "Descrizione", "C.A.P."})
            EXPECT_TRUE(Contiene(pagine[i], intestazione)) << intestazione << "\n" << pagine[i];
        tutto += pagine[i];
    }
    for (const char* luogo : {"FORLÌ", "CANTÙ", "SANT´AGATA FELTRIA", "REGGIO NELL´EMILIA"})
        EXPECT_TRUE(Contiene(tutto, text::ToUtf8(luogo))) << luogo;
    // Every town once, in the order of their names.
    EXPECT_LT(tutto.find("BOLOGNA"), tutto.find("RIMINI"));
    EXPECT_EQ(tutto.find("RIMINI 47921"), std::string::npos);
}

// "&Stampe" of the booking screen: the confirmed rooms' listing of its
// print-utility list, printed into the PDF row, closes with the totals of
// the persons and the amounts.
TEST_F(DemoStrade, TheBookingScreensListingOfConfirmedRoomsPrintsItsTotals) {
    if (!pagine::Disponibile()) GTEST_SKIP() << "this build has no page output";
    ASSERT_FALSE(Comando("command -v pdftotext").empty()) << "scripts/install-deps.sh installs poppler-utils";
    long persone = 0;
    text::Currency totale = 0;
    for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = 1 and TipoPrenotazione = 'C'")) {
        persone += c["NumeroPersone"].AsLong();
        totale += c["Totale"].AsCurrency();
    }
    ASSERT_GT(persone, 0);

    auto& s = ui.start<RIVizivNDT>();
    ui.expectDialog("UtilitaStampe1", [&](forms::Form& f) {
        auto& u = static_cast<printing::UtilitaStampe1&>(f);
        EXPECT_EQ(u.Caption(), "Elenco Stampe Disponibili n. 3");
        bool trovata = false;
        for (int r = 1; r < u.Grid1->Rows() && !trovata; ++r)
            if (text::Trim(u.Grid1->TextMatrix(r, 0)) == "Prenotazioni confermate") {
                trovata = true;
                u.Grid1->clickCell(r, 0);
            }
        EXPECT_TRUE(trovata);
        u.Tasto(1).click();
    });
    Operatore();
    ui.expectDialog("Stampa", [](forms::Form& f) {
        auto& s = static_cast<printing::Stampa&>(f);
        EXPECT_EQ(s.Text1(0).Text(), "C");
        s.Tasto(0).click();
        s.Tasto(1).click();
    });
    s.Tasto(2).click();
    ui.verifyAllExpectationsMet();

    const std::vector<std::string> pagine = PagineTesto(Pdf());
    ASSERT_FALSE(pagine.empty());
    const std::string& ultima = pagine.back();
    EXPECT_TRUE(Contiene(ultima, text::Format(totale, "#,##0.00"))) << text::Format(totale, "#,##0.00") << "\n" << ultima;
    EXPECT_TRUE(Contiene(ultima, " " + std::to_string(persone) + "|")) << persone << "\n" << ultima;
}

// "&Dispon." of the booking screen, then "&Macro categorie": each category
// counts the free rooms of its member types.
TEST_F(DemoStrade, TheChartsMacroViewCountsTheFreeRoomsOfEachCategory) {
    auto& s = ui.start<RIVizivNDT>();
    std::vector<std::string> righe;
    long libere = 0, piene = 0;
    ui.expectDialog("Disponibilita", [&](forms::Form& f) {
        auto& d = static_cast<availability::Disponibilita&>(f);
        d.Tasto(6).click();
        EXPECT_EQ(d.Tasto(6).Caption(), "&Camere base");
        for (int r = 3; r <= 4; ++r) {
            righe.push_back(d.Grid1->TextMatrix(r, 0));
            for (int c = 2; c < d.Grid1->Cols(); ++c) {
                const long n = std::stol("0" + text::Trim(d.Grid1->TextMatrix(r, c)));
                libere += n;
                piene += n < (r == 3 ? 26 : 10);
            }
        }
        d.Tasto(2).click();
    });
    s.Tasto(13).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(righe, (std::vector<std::string>{"STD", "FAM"}));
    EXPECT_GT(libere, 0);
    EXPECT_GT(piene, 0) << "the bookings take rooms of the categories";
}

// "Conferma" and "Offerta" on a loaded booking list the letters of their
// lists, each a text of "Modelli" that the letter program can take.
TEST_F(DemoStrade, OfferAndConfirmationListTheirLettersOnALoadedBooking) {
    auto teste = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1 and TipoPrenotazione = 'C'");
    ASSERT_FALSE(teste.empty());
    auto& s = ui.start<RIVizivNDT>();
    Trova(s, static_cast<int32_t>(teste[0]["NumeroPrenotazione"].AsLong()));
    struct Caso {
        int tasto;
        const char* elenco;
        std::vector<std::string> didascalie;
    };
    for (const Caso& c : {Caso{19, "ConfermeQX.txt", {"Conferma di prenotazione", "Conferma con richiesta caparra"}},
                          Caso{18, "OfferteQX.txt", {"Offerta di soggiorno", "Offerta famiglie"}}}) {
        SCOPED_TRACE(c.elenco);
        s.Tasto(c.tasto).click();
        ASSERT_TRUE(s.List1(4).Visible());
        std::vector<std::string> viste;
        for (int i = 0; i < s.List1(4).ListCount(); ++i) viste.push_back(s.List1(4).List(i));
        EXPECT_EQ(viste, c.didascalie);
        for (const std::string& riga : files::ReadLines(c.elenco).value_or(std::vector<std::string>{})) {
            const std::string modello = riga.substr(riga.find(',') + 1);
            EXPECT_TRUE(files::Exists("Modelli\\" + modello)) << modello;
        }
    }
    ui.verifyAllExpectationsMet();
}

// The day detail of today, all types: the guest in house with the half
// board of the card, and the room out of order with its note.
TEST_F(DemoStrade, TodaysDetailShowsTheGuestInHouseAndTheRoomOutOfOrder) {
    const std::vector<std::string> righe = Dettaglio(ui, "Totali", "", demo::Ggmmaaaa(demo::Oggi()));
    int ospite = 0, prenotazione = 0, inagibile = 0;
    for (const std::string& r : righe) {
        if (Contiene(r, demo::OspiteInCasa) && Contiene(r, "All.")) {
            ++ospite;
            EXPECT_TRUE(Contiene(r, "HB")) << r;
            EXPECT_TRUE(Contiene(r, "158,00")) << "a night of half board for two\n" << r;
        }
        if (Contiene(r, demo::OspiteInCasa) && Contiene(r, "Pren")) {
            ++prenotazione;  // the stay he was booked for
            EXPECT_TRUE(Contiene(r, "Confermata")) << r;
            EXPECT_TRUE(Contiene(r, "DBL")) << r;
        }
        if (Contiene(r, "Inagibile")) {
            ++inagibile;
            EXPECT_TRUE(Contiene(r, demo::NotaInagibile)) << r;
            EXPECT_TRUE(Contiene(r, "SGL")) << r;
        }
    }
    EXPECT_EQ(ospite, 1) << "one line for the room, from its first card";
    EXPECT_EQ(prenotazione, 1);
    EXPECT_EQ(inagibile, 1);
}

// A junior suite and a double for the same nights: the suite's arrangement
// prices the suite's night. Saved, then moved to HOTEL BELVEDERE with
// "C&ambia Htl", the booking is priced with that hotel's list.
TEST_F(DemoStrade, ASuiteCostsMoreThanADoubleAndABookingMovedToTheSecondHotelIsPriced) {
    const sys_days arrivo = Bassa(60, 3);
    auto& s = ui.start<RIVizivNDT>();
    s.Text1(0).type("ferri marta\r");
    s.Text1(4).SetText("4");
    s.Text1(27).SetText(demo::Calendario);
    const std::string doppia = RigaCamera(s, arrivo, 3, "DBL", "BB");
    ASSERT_EQ(s.List1(2).ListCount(), 1);
    EXPECT_EQ(doppia, std::to_string(demo::PrezzoNotte("BASSA", "BB")) + ",00");
    const std::string suite = RigaCamera(s, arrivo, 3, "SUI", "BBS");
    EXPECT_EQ(suite, std::to_string(demo::PrezzoNotte("BASSA", "BBS")) + ",00");
    EXPECT_GT(demo::PrezzoNotte("BASSA", "BBS"), demo::PrezzoNotte("BASSA", "BB"));
    ASSERT_EQ(s.List1(2).ListCount(), 2);

    const int32_t numero = riepilogo.prenotazioni + 2;
    Operatore();
    ui.expectMsgBox("Numero assegnato : " + std::to_string(numero), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    Trova(s, numero);

    ui.expectDialog("CambiaHotel", [](forms::Form& f) {
        auto& d = static_cast<booking_records::CambiaHotel&>(f);
        for (int i = 0; i < d.Combo1->ListCount(); ++i)
            if (text::Trim(d.Combo1->List(i)) == "HOTEL BELVEDERE") d.Combo1->select(i);
        d.Tasto(0).click();
    });
    Operatore();  // the save in the other hotel, under its first number
    ui.expectMsgBox("Numero assegnato : 1", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(12).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = ?", {numero}), 0);
    std::map<std::string, text::Currency> spostate;
    for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = 2"))
        spostate[text::Trim(c["TipoCamera"].AsString())] = c["Totale"].AsCurrency();
    EXPECT_EQ(spostate, (std::map<std::string, text::Currency>{
                            {"DBL", text::Currency(3 * demo::PrezzoNotte("BASSA", "BB", 2))},
                            {"SUI", text::Currency(3 * demo::PrezzoNotte("BASSA", "BBS", 2))}}));
}

// A two-room booking found with "&Trova" and moved to HOTEL BELVEDERE with
// "C&ambia Htl": the booking list under the card then shows the bookings as
// stored after the move, every line a stored room of a stored booking, the
// moved one under its new number and price, nothing under the number it left.
TEST_F(DemoStrade, AfterAMoveTheListUnderTheCardShowsTheStoredBooking) {
    const sys_days arrivo = Bassa(60, 3);
    auto& s = ui.start<RIVizivNDT>();
    const int32_t numero = riepilogo.prenotazioni + 2;
    // The list's lines, each checked against the stored rooms of its hotel and number.
    const auto elenco = [&](const char* dove) {
        SCOPED_TRACE(dove);
        std::map<std::pair<int, long>, int> righe;
        for (int i = 0; i < s.List1(0).ListCount(); ++i) {
            const std::string r = s.List1(0).List(i);
            const int hotel = s.List1(0).ItemData(i);
            const long n = static_cast<long>(text::Val(text::Mid(r, 22, 6)));
            ++righe[{hotel, n}];
            bool trovata = false;
            for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                     "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n}))
                trovata = trovata || (core::DataDaArchivio(c["DataArrivo"].AsString()) == text::Mid(r, 29, 10) &&
                                      core::DataDaArchivio(c["DataPartenza"].AsString()) == text::Mid(r, 40, 10) &&
                                      text::Trim(text::Mid(r, 53, 8)) == text::Format(c["Prezzo"].AsCurrency(), "0.00"));
            EXPECT_TRUE(trovata) << "hotel " << hotel << ": " << r;
        }
        return righe;
    };
    struct Caso {
        const char* nome;
        std::function<void(booking_records::CosaCercare&, int32_t)> cerca;
    };
    const Caso casi[] = {
        {"by name", [](booking_records::CosaCercare& d, int32_t) { d.Text1(1).type("FERRI MARTA"); }},
        {"by number", [](booking_records::CosaCercare& d, int32_t n) { d.Text1(3).type(std::to_string(n)); }},
        {"by name, in its hotel",
         [](booking_records::CosaCercare& d, int32_t) {
             d.Text1(1).type("FERRI MARTA");
             d.Combo2->select(1);
         }},
    };
    int32_t n = numero, nuovo = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        s.Text1(0).type("ferri marta\r");
        s.Text1(4).SetText("4");
        s.Text1(27).SetText(demo::Calendario);
        RigaCamera(s, arrivo, 3, "DBL", "BB");
        RigaCamera(s, arrivo, 3, "SUI", "BBS");
        ASSERT_EQ(s.List1(2).ListCount(), 2);
        Operatore();
        ui.expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();

        ui.expectDialog("CosaCercare", [&](forms::Form& f) {
            auto& d = static_cast<booking_records::CosaCercare&>(f);
            c.cerca(d, n);
            d.Combo1->select(8);  // every status
            d.Tasto(0).click();
        });
        s.Tasto(3).click();
        ui.verifyAllExpectationsMet();
        const auto prima = elenco("found");
        ASSERT_EQ((prima.count({demo::Hotel, n})), 1u);
        int riga = -1;
        for (int i = 0; i < s.List1(0).ListCount(); ++i)
            if (s.List1(0).ItemData(i) == demo::Hotel && text::Val(text::Mid(s.List1(0).List(i), 22, 6)) == n) riga = i;
        ASSERT_GE(riga, 0);
        s.List1(0).select(riga);
        ASSERT_EQ(core::G().NumeroPrenotazione, n);

        ++nuovo;
        ui.expectDialog("CambiaHotel", [](forms::Form& f) {
            auto& d = static_cast<booking_records::CambiaHotel&>(f);
            for (int i = 0; i < d.Combo1->ListCount(); ++i)
                if (text::Trim(d.Combo1->List(i)) == "HOTEL BELVEDERE") d.Combo1->select(i);
            d.Tasto(0).click();
        });
        Operatore();
        ui.expectMsgBox("Numero assegnato : " + std::to_string(nuovo), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(12).click();
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = 2 and NumeroPrenotazione = ?", {nuovo}),
                  2);
        const auto dopo = elenco("after the move");
        EXPECT_EQ(dopo.count({demo::Hotel, n}), 0u) << "a line of the number the booking left";
        if (std::string(c.nome) == "by name") {
            const auto spostata = dopo.find({2, nuovo});
            EXPECT_TRUE(spostata != dopo.end() && spostata->second == 2) << "a line for each room of the moved booking";
        }
        ++n;
    }
}

// The machine's default print queue gets a row of its own beside the PDF file.
TEST(DemoStampanti, TheDefaultPrintQueueHasARowAfterThePdfFile) {
    TestDataFolder data;
    pagine::FissaStampanti(std::vector<std::string>{"Ufficio"}, data.path());
    demo::Stampe();
    pagine::FissaStampanti(std::nullopt);
    if (pagine::Disponibile())
        EXPECT_EQ(printing::ElencoStampanti(printing::Lettore::Listato), (std::vector<std::string>{demo::StampantePdf, "Ufficio"}));
    else
        EXPECT_EQ(printing::ElencoStampanti(printing::Lettore::Listato), (std::vector<std::string>{demo::StampantePdf}));
    EXPECT_TRUE(files::Exists("Modelli\\Conferma.txt"));
    EXPECT_TRUE(files::Exists("QXUtils1.txt"));
}

}  // namespace
