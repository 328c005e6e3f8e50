// The availability chart, worked as a clerk works it: opened from the
// booking screen, read against posted bookings, moved across month and year
// ends, switched between hotels and views, and handing a booking on.
#include "availability/Disponibilita.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "availability/Disponibilita_griglie.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using availability::Disponibilita;
using core::G;

namespace {

struct Conta {
    int occ = 0, con = 0, opz = 0, all = 0, lib = 0;
};

// The headless driver, also noting each change of the chart's mouse pointer
// and each modal window as it opens.
class Registratore : public forms::HeadlessDriver {
public:
    std::vector<std::string> eventi;
    void FormChanged(forms::Form& f, forms::Prop p) override {
        if (p == forms::Prop::MousePointer && f.Name() == "Disponibilita")
            eventi.push_back(f.MousePointer() == forms::vbHourglass ? "clessidra" : "normale");
    }
    void ModalStarting(forms::Form& f) override {
        eventi.push_back(f.Name());
        HeadlessDriver::ModalStarting(f);
    }
};

// Hotel 1 "HOTEL MARE" with doubles (10) and singles (5) and a meeting room
// that is not a bedroom type; hotel 2 "HOTEL MONTI" with 4 suites. Today is
// 02/08/2024, so the chart opens on 01/08/2024.
class Grafico : public ::testing::Test {
protected:
    Grafico() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 8, 2, 9, 30, 0});
        G().DataOggi = "20240802";
        Hotel(1, "HOTEL MARE");
        Hotel(2, "HOTEL MONTI");
        Tipo(1, "DBL", 10);
        Tipo(1, "SALA", 1, "S");
        Tipo(1, "SGL", 5);
        Tipo(2, "STE", 4);
    }
    ~Grafico() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }

    void Hotel(int n, const char* nome) {
        data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", n}, {"RagioneSociale", nome}});
    }
    void Tipo(int hotel, const char* sigla, int quantita, const char* tipologia = "C") {
        data.add("TipiCamere.mdb", "TipiCamere",
                 {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"Tipologia", tipologia}, {"Quantita", quantita}});
    }
    // A counters month of a type with the given days set (the others empty).
    void Contatori(int hotel, const std::string& amt, const std::map<int, Conta>& giorni) {
        std::string testi[5];
        for (auto& t : testi) t = std::string(155, ' ');
        for (const auto& [d, c] : giorni) {
            const int v[5] = {c.lib, c.occ, c.con, c.opz, c.all};
            for (int i = 0; i < 5; ++i) testi[i] = occupancy::ScriviGiorno(testi[i], 5, d, occupancy::FormatoContatore(v[i]));
        }
        data.add("Disponibilita.mdb", "DisponibilitàTipi",
                 {{"NumeroHotel", hotel}, {"AMT", amt}, {"Libere", testi[0]}, {"Occupate", testi[1]},
                  {"Confermate", testi[2]}, {"Opzionate", testi[3]}, {"Allotment", testi[4]}});
    }
    // A stored booking of hotel 1 posted on the board and counters as the save posts it.
    void Prenotazione(int32_t n, const std::string& stato, const std::string& tipo, const std::string& camera,
                      const std::string& arrivo, const std::string& partenza) {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"TipoPrenotazione", stato}, {"NomeCliente", "ROSSI"},
                  {"Ditta", " "}, {"CodiceDitta", 0}, {"Agenzia", " "}, {"CodiceAgenzia", 0}, {"Operatore", " "},
                  {"DataScadenza", " "}, {"CodiceAllotment", 0}});
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"NumeroCamera", camera}, {"TipoCamera", tipo},
                  {"QuantitàCamere", 1}, {"DataArrivo", arrivo}, {"DataPartenza", partenza},
                  {"TipoPrenotazione", stato}, {"NumeroPersone", 2}});
        const int16_t prima = G().NumeroHotel;
        G().NumeroHotel = 1;
        occupancy::AggiornaDisponibilita("P", n, 1);
        G().NumeroHotel = prima;
    }
    void Categoria(int hotel, const char* sigla, std::vector<const char*> membri) {
        data.add("TipiCamere_Macro.mdb", "TipiCamere_MacroN", {{"NumeroHotel", hotel}, {"Sigla", sigla}});
        for (const char* t : membri) data.add("TipiCamere_Macro.mdb", "TipiCamere_Macro", {{"Sigla", sigla}, {"TipoCamera", t}});
    }

    Disponibilita& Apri() { return ui.start<Disponibilita>(); }
    static std::string Cella(Disponibilita& f, int r, int c) { return f.Grid1->TextMatrix(r, c); }
    // Columns first..last of a row.
    static std::vector<std::string> Riga(Disponibilita& f, int r, int prima, int ultima) {
        std::vector<std::string> v;
        for (int c = prima; c <= ultima; ++c) v.push_back(Cella(f, r, c));
        return v;
    }
    static std::vector<std::string> Colonna0(Disponibilita& f, int prima, int ultima) {
        std::vector<std::string> v;
        for (int r = prima; r <= ultima; ++r) v.push_back(Cella(f, r, 0) + "|" + Cella(f, r, 1));
        return v;
    }
    static void Data(Disponibilita& f, const std::string& testo) {
        f.Text1->SetText("");
        f.Text1->type(testo + "\r");
    }

    TestDataFolder data;
    Registratore ui;
};

using Lista = std::vector<std::string>;

// ---- Opening and closing ------------------------------------------------------------

TEST_F(Grafico, OpensFromTheBookingScreenOnYesterdayInTheReducedView) {
    auto& schermo = ui.start<booking_screen::RIVizivNDT>();
    bool visto = false;
    ui.expectDialog("Disponibilita", [&](forms::Form& form) {
        auto& f = static_cast<Disponibilita&>(form);
        visto = true;
        EXPECT_EQ(f.Caption(), "Disponibilità Camere ");
        EXPECT_EQ(f.Text1->Text(), "01/08/2024");
        EXPECT_EQ(Cella(f, 2, 2), "02/08/2024");  // the reduced view starts the day after
        EXPECT_EQ(Cella(f, 1, 2), "Venerdì");
        EXPECT_EQ(f.ActiveControl(), &f.Tasto(2));
        EXPECT_EQ(f.Combo1->List(f.Combo1->ListIndex()), "  1 - HOTEL MARE");
        EXPECT_EQ(f.NomeHotel, "HOTEL MARE");
        EXPECT_EQ(f.Tasto(6).Caption(), "&Macro categorie");
        f.Tasto(2).click();
    });
    schermo.Tasto(13).click();
    EXPECT_TRUE(visto);
    EXPECT_EQ(G().NumeroHotel, 1);
    ui.verifyAllExpectationsMet();
}

TEST_F(Grafico, OnNewYearsDayThePeriodStartsOnTheLastDayOfTheYearBefore) {
    files::SetFixedNow(files::DateTime{2025, 1, 1, 8, 0, 0});
    G().DataOggi = "20250101";
    auto& f = Apri();
    EXPECT_EQ(f.InizioPeriodo, "31/12/2024");
    EXPECT_EQ(Cella(f, 2, 2), "01/01/2025");
}

// ---- Reading the cells ------------------------------------------------------------

TEST_F(Grafico, ReducedViewCountsTheFreeRoomsLeftByBookingsOfEachStatus) {
    Prenotazione(42, "C", "DBL", "101", "20240802", "20240805");  // nights 2, 3, 4
    Prenotazione(46, "C", "DBL", "102", "20240802", "20240805");
    Prenotazione(43, "O", "DBL", "103", "20240803", "20240804");  // night 3
    Prenotazione(44, "C", "SGL", "201", "20240815", "20240818");  // nights 15, 16, 17
    data.add("Manifestazioni.mdb", "Manifestazioni", {{"NumeroHotel", 1}, {"AMC", "2024 8 3"}, {"DescrEstesa", "sagra d'estate"}});
    data.add("Manifestazioni.mdb", "Manifestazioni", {{"NumeroHotel", 1}, {"AMC", "20240804"}, {"DescrEstesa", "zeri"}});
    data.add("Manifestazioni.mdb", "Manifestazioni", {{"NumeroHotel", 2}, {"AMC", "2024 8 5"}, {"DescrEstesa", "altro hotel"}});
    auto& f = Apri();

    EXPECT_EQ(f.Grid1->Cols(), 17);
    EXPECT_EQ(f.Grid1->Rows(), 200);
    EXPECT_EQ(f.Grid1->FixedRows(), 3);
    EXPECT_EQ(f.Grid1->FixedCols(), 2);
    EXPECT_EQ(Cella(f, 2, 0), "Tipo");
    EXPECT_EQ(Cella(f, 1, 1), "Data");
    EXPECT_EQ(Riga(f, 2, 2, 4), (Lista{"02/08/2024", "03/08/2024", "04/08/2024"}));
    EXPECT_EQ(Cella(f, 2, 16), "16/08/2024");
    EXPECT_EQ(Riga(f, 0, 2, 5), (Lista{"", "SAGRA D´ESTATE", "", ""}));
    // Bedroom types only, one empty row, then the totals.
    EXPECT_EQ(Colonna0(f, 3, 6), (Lista{"DBL|", "SGL|", "|", "|"}));
    EXPECT_EQ(Riga(f, 3, 2, 5), (Lista{"8", "7", "8", "10"}));
    EXPECT_EQ(Riga(f, 4, 13, 16), (Lista{"5", "5", "4", "4"}));
    EXPECT_EQ(Riga(f, 6, 2, 5), (Lista{"13", "12", "13", "15"}));
    EXPECT_EQ(Cella(f, 7, 2), "");
    EXPECT_EQ(f.Grid1->ColWidth(2), 1050);
    EXPECT_EQ(f.Grid1->ColAlignment(16), 1);
}

TEST_F(Grafico, OptionLettersDecideWhichRoomsAreTaken) {
    Contatori(1, "202408DBL", {{2, {2, 3, 1, 4, 0}}});
    struct Caso {
        const char* lettere;
        const char* libere;
    };
    for (const Caso& c : {Caso{"", "0"}, Caso{"Y", "1"}, Caso{"A", "4"}, Caso{"xAzY", "5"}, Caso{"ya", "0"}}) {
        SCOPED_TRACE(c.lettere);
        G().CodiceAssistenza = c.lettere;
        auto& f = Apri();
        EXPECT_EQ(Cella(f, 3, 2), c.libere);  // reduced: 02/08 in column 2
        f.Tasto(0).click();                   // detailed: 02/08 in column 3
        EXPECT_EQ(Colonna0(f, 3, 7), (Lista{"DBL|Occ", "|Con", "|Opz", "|All", "|Lib"}));
        Lista attese{"2", "3", "1", "4", c.libere};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Cella(f, 3 + i, 3), attese[i]);
        f.Tasto(2).click();
    }
}

TEST_F(Grafico, DetailedViewStartsOnThePeriodStartWithAGroupPerType) {
    Contatori(1, "202408SGL", {{1, {1, 0, 0, 0, 0}}});
    auto& f = Apri();
    f.Tasto(0).click();
    EXPECT_EQ(f.VistaDettagliata, 1);
    EXPECT_EQ(Cella(f, 2, 1), "Uso");
    EXPECT_EQ(Cella(f, 2, 2), "01/08/2024");
    EXPECT_EQ(Cella(f, 2, 16), "15/08/2024");
    EXPECT_EQ(Colonna0(f, 8, 16), (Lista{"|", "SGL|Occ", "|Con", "|Opz", "|All", "|Lib", "|", "|", "|"}));
    // No counters for the doubles: zero counts, every room free.
    EXPECT_EQ(Riga(f, 3, 2, 3), (Lista{"0", "0"}));
    EXPECT_EQ(Cella(f, 7, 2), "10");
    EXPECT_EQ(Riga(f, 9, 2, 3), (Lista{"1", "0"}));
    EXPECT_EQ(Riga(f, 13, 2, 3), (Lista{"4", "5"}));
    EXPECT_EQ(Riga(f, 16, 2, 3), (Lista{"14", "15"}));
    EXPECT_EQ(f.ActiveControl(), &f.Tasto(2));
}

TEST_F(Grafico, OverbookingShowsANegativeFreeCount) {
    Contatori(1, "202408SGL", {{2, {0, 6, 1, 0, 0}}});
    auto& f = Apri();
    EXPECT_EQ(Cella(f, 4, 2), "-2");
    EXPECT_EQ(Cella(f, 6, 2), "8");
}

// ---- Moving the period ------------------------------------------------------------

TEST_F(Grafico, ThePeriodMovesAcrossTheYearEndReadingEachMonthsCounters) {
    Contatori(1, "202501DBL", {{2, {0, 3, 0, 0, 0}}});
    auto& f = Apri();
    Data(f, "241224");
    EXPECT_EQ(f.Text1->Text(), "24/12/2024");
    EXPECT_EQ(f.InizioPeriodo, "24/12/2024");
    EXPECT_EQ(Cella(f, 2, 2), "25/12/2024");
    EXPECT_EQ(Cella(f, 2, 10), "02/01/2025");
    EXPECT_EQ(Cella(f, 3, 8), "10");  // 31/12: no December counters, every room free
    EXPECT_EQ(Cella(f, 3, 10), "7");
    f.Tasto(0).click();
    EXPECT_EQ(Cella(f, 4, 11), "3");  // detailed: 02/01 one column further on, confirmed
    Data(f, "01052024");
    EXPECT_EQ(f.InizioPeriodo, "01/05/2024");
    EXPECT_EQ(f.VistaDettagliata, 1);  // the view is kept
}

TEST_F(Grafico, SpinButtonsMoveTheBoxDateFifteenDays) {
    Categoria(1, "CAMERE", {"DBL"});
    auto& f = Apri();
    struct Caso {
        const char* da;
        bool su;
        const char* a;
    };
    for (const Caso& c : {Caso{"20/02/2024", true, "06/03/2024"}, Caso{"10/01/2024", false, "26/12/2023"},
                          Caso{"200224", true, "06/03/2024"}, Caso{"20/12/2024", true, "04/01/2025"}}) {
        SCOPED_TRACE(c.da);
        f.Text1->SetText(c.da);  // typed, not confirmed: the spin moves it all the same
        c.su ? f.SpinButton1->spinUp() : f.SpinButton1->spinDown();
        EXPECT_EQ(f.Text1->Text(), c.a);
        EXPECT_EQ(f.InizioPeriodo, c.a);
    }
    f.Tasto(6).click();
    f.SpinButton1->spinUp();
    EXPECT_EQ(Cella(f, 2, 2), "19/01/2025");  // the macro view drawn again from the new start
    EXPECT_EQ(Cella(f, 2, 0), "TIPO");
}

TEST_F(Grafico, ARefusedDateKeepsThePeriod) {
    auto& f = Apri();
    for (const char* d : {"31/04/2024", "01/13/2024", "01/05/1899", "1/5/24"}) {
        SCOPED_TRACE(d);
        ui.expectMsgBox("La data deve essere inserita\r\nnel formato gg/mm/aaaa!", "Data sbagliata!", forms::vbOK,
                        forms::vbCritical);
        Data(f, d);
        EXPECT_EQ(f.InizioPeriodo, "01/08/2024");
        EXPECT_EQ(Cella(f, 2, 2), "02/08/2024");
    }
    // A spin on a date that cannot be moved says so and moves nothing.
    ui.expectMsgBox("La data deve essere inserita\r\nnel formato gg/mm/aaaa!", "Data sbagliata!", forms::vbOK,
                    forms::vbCritical);
    f.SpinButton1->spinUp();
    EXPECT_EQ(f.InizioPeriodo, "01/08/2024");
    ui.verifyAllExpectationsMet();
}

// ---- Hotels -----------------------------------------------------------------------

TEST_F(Grafico, PickingAnotherHotelKeepsTheViewAndClosingPutsTheFirstBack) {
    Contatori(2, "202408STE", {{1, {1, 0, 0, 0, 0}}});
    auto& f = Apri();
    f.Tasto(0).click();
    f.Combo1->select(1);
    EXPECT_EQ(G().NumeroHotel, 2);
    EXPECT_EQ(f.NomeHotel, "HOTEL MONTI");
    EXPECT_EQ(f.VistaDettagliata, 1);
    EXPECT_EQ(Colonna0(f, 3, 7), (Lista{"STE|Occ", "|Con", "|Opz", "|All", "|Lib"}));
    EXPECT_EQ(Cella(f, 3, 2), "1");
    EXPECT_EQ(Cella(f, 7, 2), "3");
    f.Tasto(6).click();
    f.Combo1->select(0);
    EXPECT_EQ(Cella(f, 2, 0), "TIPO");  // still the macro view
    f.Combo1->select(1);
    f.Tasto(2).click();
    EXPECT_EQ(G().NumeroHotel, 1);
    ASSERT_TRUE(G().RsDisponibilitaTipi);
    EXPECT_FALSE(G().RsDisponibilitaTipi->FindFirst("AMT = ?", {"202408STE"}));
}

TEST_F(Grafico, AHotelMissingFromTheRegisterShowsTheFirstHotel) {
    G().NumeroHotel = 7;
    auto& f = Apri();
    EXPECT_EQ(f.Combo1->ListIndex(), 0);
    EXPECT_EQ(G().NumeroHotel, 1);
    EXPECT_EQ(Cella(f, 3, 0), "DBL");
    f.Tasto(2).click();
    EXPECT_EQ(G().NumeroHotel, 7);
}

// ---- Macro categories -------------------------------------------------------------

TEST_F(Grafico, MacroViewSumsTheMembersOfEachCategory) {
    Tipo(1, "TRP", 3);
    Categoria(1, "CAMERE", {"DBL", "SGL"});
    Categoria(1, "VUOTA", {});
    Categoria(1, "ALTRE", {"TRP"});
    Categoria(2, "SUITE", {"STE"});
    Contatori(1, "202408DBL", {{1, {4, 0, 0, 0, 0}}, {31, {1, 2, 3, 4, 0}}});
    Contatori(1, "202409TRP", {{1, {0, 0, 0, 5, 0}}});
    data.add("Manifestazioni.mdb", "Manifestazioni", {{"NumeroHotel", 1}, {"AMC", "2024 8 2"}, {"DescrEstesa", "palio"}});
    auto& f = Apri();
    f.Tasto(6).click();
    EXPECT_EQ(Riga(f, 0, 2, 4), (Lista{"", "PALIO", ""}));  // the events as the other views key them
    EXPECT_EQ(f.Tasto(6).Caption(), "&Camere base");
    EXPECT_EQ(f.Grid1->Cols(), 32);
    EXPECT_EQ(Cella(f, 2, 0), "TIPO");
    EXPECT_EQ(Cella(f, 1, 1), "DATA");
    EXPECT_EQ(Riga(f, 2, 2, 3), (Lista{"01/08/2024", "02/08/2024"}));
    EXPECT_EQ(Cella(f, 2, 31), "30/08/2024");
    EXPECT_EQ(f.Grid1->ColWidth(0), 900);
    EXPECT_EQ(Colonna0(f, 3, 12), (Lista{"CAMERE|", "VUOTA|", "ALTRE|", "|", "Totali|Lib", "|Occ", "|Con", "|Opz", "|All", "|"}));
    EXPECT_EQ(Cella(f, 3, 2), "11");  // 10 + 5 rooms, 4 doubles taken
    EXPECT_EQ(Cella(f, 4, 2), "0");
    EXPECT_EQ(Cella(f, 5, 2), "3");
    EXPECT_EQ(Riga(f, 7, 2, 2), Lista{"14"});
    EXPECT_EQ(Cella(f, 8, 2), "4");
    Data(f, "31/08/2024");
    EXPECT_EQ(Cella(f, 3, 2), "5");  // 15 less 1 + 2 + 3 + 4
    EXPECT_EQ(Cella(f, 5, 3), "-2");  // September's counters for 01/09
    EXPECT_EQ(Riga(f, 7, 2, 3), (Lista{"8", "13"}));
    EXPECT_EQ(Riga(f, 10, 2, 3), (Lista{"3", "0"}));
    EXPECT_EQ(Riga(f, 11, 2, 3), (Lista{"4", "5"}));
    G().CodiceAssistenza = "YA";
    f.Tasto(1).click();
    EXPECT_EQ(Cella(f, 3, 2), "12");
    EXPECT_EQ(f.Tasto(6).Caption(), "&Camere base");
}

TEST_F(Grafico, AMacroCategoryOpensAndClosesInPlace) {
    Tipo(1, "TRP", 3);
    Categoria(1, "CAMERE", {"DBL", "SGL", "NOTYPE"});
    Categoria(1, "ALTRE", {"TRP"});
    Contatori(1, "202408DBL", {{1, {0, 0, 0, 0, 10}}, {2, {0, 0, 0, 0, 7}}, {3, {0, 0, 0, 0, 10}}});
    auto& f = Apri();
    f.Tasto(6).click();
    f.Grid1->clickCell(3, 3);
    // Members below the category, in the reverse of their order, with the stored free rooms.
    EXPECT_EQ(Colonna0(f, 3, 7), (Lista{"CAMERE|", "|NOTYPE", "|SGL", "|DBL", "ALTRE|"}));
    EXPECT_EQ(Riga(f, 6, 2, 4), (Lista{"10", "7", "10"}));
    EXPECT_EQ(Riga(f, 4, 2, 3), (Lista{"0", "0"}));
    EXPECT_EQ(f.Grid1->Rows(), 203);
    f.Grid1->clickCell(5, 2);  // a member row: nothing
    EXPECT_EQ(f.Grid1->Rows(), 203);
    f.Grid1->clickCell(7, 2);  // the last category, followed by the empty row
    EXPECT_EQ(Colonna0(f, 7, 9), (Lista{"ALTRE|", "|TRP", "|"}));
    f.Grid1->clickCell(3, 0);
    EXPECT_EQ(Colonna0(f, 3, 6), (Lista{"CAMERE|", "ALTRE|", "|TRP", "|"}));
    f.Grid1->clickCell(7, 2);  // "Totali" loses its label rows, and does not open
    EXPECT_EQ(Colonna0(f, 7, 8), (Lista{"Totali|Lib", "|"}));
    f.Grid1->clickCell(7, 2);
    EXPECT_EQ(Colonna0(f, 7, 8), (Lista{"Totali|Lib", "|"}));
    f.Tasto(1).click();  // drawn again: everything closed
    EXPECT_EQ(Colonna0(f, 3, 10), (Lista{"CAMERE|", "ALTRE|", "|", "Totali|Lib", "|Occ", "|Con", "|Opz", "|All"}));
}

// The macro view of a hotel without categories keeps its labels and the
// events of its days, but writes no dates or weekdays: those go in with the
// first category.
TEST_F(Grafico, AHotelWithoutCategoriesShowsOnlyTheTotals) {
    Categoria(2, "SUITE", {"STE"});  // another hotel's
    data.add("Manifestazioni.mdb", "Manifestazioni", {{"NumeroHotel", 1}, {"AMC", "2024 8 3"}, {"DescrEstesa", "palio"}});
    auto& f = Apri();
    f.Tasto(6).click();
    EXPECT_EQ(Cella(f, 2, 0), "TIPO");
    EXPECT_EQ(Cella(f, 1, 1), "DATA");
    EXPECT_EQ(Riga(f, 0, 2, 4), (Lista{"", "", "PALIO"}));
    EXPECT_EQ(Riga(f, 1, 2, 31), Lista(30, ""));
    EXPECT_EQ(Riga(f, 2, 2, 31), Lista(30, ""));
    EXPECT_EQ(Colonna0(f, 3, 9), (Lista{"|", "Totali|Lib", "|Occ", "|Con", "|Opz", "|All", "|"}));
    for (int r = 4; r <= 8; ++r) EXPECT_EQ(Riga(f, r, 2, 31), Lista(30, "0")) << r;
    EXPECT_EQ(f.Grid1->FixedRows(), 3);
    EXPECT_EQ(f.Grid1->FixedCols(), 2);
}

// ---- Views ------------------------------------------------------------------------

// One confirmed start, three views: the reduced view begins the day after
// it, the detailed and macro views on it; the events follow the days.
TEST_F(Grafico, ForTheSameStartTheReducedViewBeginsADayLater) {
    Categoria(1, "CAMERE", {"DBL"});
    Contatori(1, "202409DBL", {{10, {3, 0, 0, 0, 0}}});
    data.add("Manifestazioni.mdb", "Manifestazioni", {{"NumeroHotel", 1}, {"AMC", "2024 910"}, {"DescrEstesa", "fiera"}});
    auto& f = Apri();
    Data(f, "10/09/2024");
    EXPECT_EQ(Riga(f, 2, 2, 3), (Lista{"11/09/2024", "12/09/2024"}));
    EXPECT_EQ(Cella(f, 2, 16), "25/09/2024");
    EXPECT_EQ(Cella(f, 0, 2), "");
    f.Tasto(0).click();
    EXPECT_EQ(Riga(f, 2, 2, 3), (Lista{"10/09/2024", "11/09/2024"}));
    EXPECT_EQ(Cella(f, 2, 16), "24/09/2024");
    EXPECT_EQ(Cella(f, 1, 2), "Martedì");
    EXPECT_EQ(Cella(f, 0, 2), "FIERA");
    EXPECT_EQ(Riga(f, 3, 2, 3), (Lista{"3", "0"}));  // the 10th's counters stand under the 10th
    f.Tasto(6).click();
    EXPECT_EQ(Riga(f, 2, 2, 3), (Lista{"10/09/2024", "11/09/2024"}));
    EXPECT_EQ(Cella(f, 0, 2), "FIERA");
    EXPECT_EQ(Cella(f, 3, 2), "7");
    f.Tasto(0).click();  // leaving the macro view gives the reduced one
    EXPECT_EQ(Cella(f, 2, 2), "11/09/2024");
    EXPECT_EQ(Cella(f, 3, 2), "10");
}

TEST_F(Grafico, ButtonsSwitchTheViewAsTheTableSays) {
    enum V { R, D, M };
    auto vista = [](Disponibilita& f) {
        if (f.Tasto(6).Caption() == "&Camere base") return M;
        return f.VistaDettagliata == 1 ? D : R;
    };
    auto disegnata = [&](Disponibilita& f) {
        if (Cella(f, 2, 0) == "TIPO") return M;
        return Cella(f, 2, 1) == "Uso" ? D : R;
    };
    struct Caso {
        V da;
        int tasto;
        V a;
    };
    const Caso casi[] = {{R, 0, D}, {R, 1, R}, {R, 6, M}, {D, 0, D}, {D, 1, R},
                         {D, 6, M}, {M, 0, R}, {M, 1, M}, {M, 6, R}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.da) + " " + std::to_string(c.tasto));
        auto& f = Apri();
        if (c.da == D) f.Tasto(0).click();
        if (c.da == M) f.Tasto(6).click();
        ASSERT_EQ(vista(f), c.da);
        f.Tasto(c.tasto).click();
        EXPECT_EQ(vista(f), c.a);
        EXPECT_EQ(disegnata(f), c.a);
        f.Tasto(2).click();
    }
}

TEST_F(Grafico, ReducedAndDetailedButtonsPutTheConfirmedStartBackInTheBox) {
    Categoria(1, "CAMERE", {"DBL"});
    auto& f = Apri();
    f.Text1->SetText("15/08/2024");
    f.Tasto(6).click();  // the typed date stays, the grid is drawn from the confirmed start
    EXPECT_EQ(f.Text1->Text(), "15/08/2024");
    EXPECT_EQ(Cella(f, 2, 2), "01/08/2024");
    f.Tasto(0).click();
    EXPECT_EQ(f.Text1->Text(), "01/08/2024");
}

// ---- Grid -------------------------------------------------------------------------

TEST_F(Grafico, DigitsTypedOnTheGridChangeOnlyTheScreen) {
    auto& f = Apri();
    f.Grid1->SetRow(4);
    f.Grid1->SetCol(3);
    f.Grid1->type("a1");
    EXPECT_EQ(Cella(f, 4, 3), "51");
    f.Grid1->pressKey(forms::vbKeyBack);
    f.Grid1->pressKey(forms::vbKeyBack);
    f.Grid1->pressKey(forms::vbKeyBack);
    EXPECT_EQ(Cella(f, 4, 3), "");
    ui.expectMsgBox("Non ci sono informazioni da visualizzare!", "Disponibilità", forms::vbOK, forms::vbExclamation);
    f.Grid1->clickCell(4, 3);
    f.Tasto(1).click();
    EXPECT_EQ(Cella(f, 4, 3), "5");
    ui.verifyAllExpectationsMet();
}

TEST_F(Grafico, ACellClickHandsTheDayToTheDayDetail) {
    Hotel(3, "HOTEL LAGO");
    Tipo(3, "DBL", 2);
    auto& f = Apri();
    f.Combo1->select(2);
    f.Tasto(0).click();
    struct Caso {
        int riga, colonna;
        const char* tipo;
        const char* etichetta;
        const char* giorno;
    };
    for (const Caso& c : {Caso{4, 3, "DBL", "Con", "02/08/2024"}, Caso{3, 2, "DBL", "Occ", "01/08/2024"},
                          Caso{3, 16, "DBL", "", "16/08/2024"}}) {
        if (c.colonna == 16) f.Tasto(1).click();
        ui.expectDialog("DettaglioDispo", [&](forms::Form& d) {
            EXPECT_FALSE(f.Grid1->Enabled());
            const auto& cr = G().CriteriRicerca;
            EXPECT_EQ(cr.CercaData, c.tipo);
            EXPECT_EQ(cr.CercaCliente, c.etichetta);
            EXPECT_EQ(cr.CercaDitta, c.giorno);
            EXPECT_EQ(G().NumeroHotel, 3);
            d.Unload();
        });
        f.Grid1->clickCell(c.riga, c.colonna);
        EXPECT_TRUE(f.Grid1->Enabled());
        EXPECT_EQ(f.ActiveControl(), &f.Tasto(2));
        EXPECT_EQ(f.Combo1->List(f.Combo1->ListIndex()), "  3 - HOTEL LAGO");
        EXPECT_EQ(G().NumeroHotel, 3);
    }
    f.Tasto(2).click();
    EXPECT_EQ(G().NumeroHotel, 1);
    ui.verifyAllExpectationsMet();
}

TEST_F(Grafico, AResizedWindowIsLaidOutAgainWhenItComesBackFromADialog) {
    auto& f = Apri();
    const int prima = f.Tasto(2).Left();
    f.userMoved(f.Left(), f.Top(), 20000, 10000);
    EXPECT_EQ(f.Tasto(2).Left(), prima);
    ui.expectDialog("DettaglioDispo", [](forms::Form& d) { d.Unload(); });
    f.Grid1->clickCell(3, 2);
    EXPECT_EQ(f.Tasto(2).Left(), 20000 - 168 - 1500);
    EXPECT_EQ(f.Tasto(2).Top(), 10000 - 504 - 400);
    EXPECT_EQ(f.Tasto(6).Left(), 20000 - 420 - 4 * 1500);
    EXPECT_EQ(f.Tasto(1).Top(), 10000 - 588 - 800);
    EXPECT_EQ(f.SSFrame1->Width(), 20000 - 252);
    EXPECT_EQ(f.SSFrame1->Height(), f.Tasto(1).Top() - 168);
    EXPECT_EQ(f.Grid1->Height(), f.SSFrame1->Height() - 420);
}

// The day detail opens over the chart's grid and within the screen: the chart's period,
// hotel and buttons stay in sight below it, wherever the clerk left the chart and on a
// screen narrower than the detail's 200-character lines.
TEST_F(Grafico, TheDayDetailOpensOverTheGridLeavingTheChartsControlsInSight) {
    struct Caso {
        const char* nome;
        forms::Size schermo;
        bool spostato;  // the chart moved to the screen's bottom right corner
    };
    for (const Caso& c : {Caso{"as it opens", {20490, 11520}, false}, Caso{"moved to a corner", {20490, 11520}, true},
                          Caso{"on a small screen", {15360, 11520}, false}}) {
        SCOPED_TRACE(c.nome);
        ui.setScreenSize(c.schermo);
        auto& f = Apri();
        if (c.spostato)
            f.userMoved(c.schermo.width - f.Width(), c.schermo.height - f.Height(), f.Width(), f.Height());
        int l = 0, t = 0, w = 0, h = 0;
        ui.expectDialog("DettaglioDispo", [&](forms::Form& d) {
            l = d.Left(), t = d.Top(), w = d.Width(), h = d.Height();
            for (int i = 0; i <= 3; ++i)  // its own buttons inside it
                EXPECT_LE(d["Tasto"](i).Left() + d["Tasto"](i).Width(), w) << i;
            d.Unload();
        });
        f.Grid1->clickCell(3, 2);
        ui.verifyAllExpectationsMet();
        EXPECT_GE(l, 0);
        EXPECT_GE(t, 0);
        EXPECT_LE(l + w, c.schermo.width);
        EXPECT_LE(t + h, c.schermo.height);
        EXPECT_LE(w, f.Width()) << "no wider than the chart";
        EXPECT_GE(h, 4500);
        // Each of the chart's controls below the grid, where it stands on the screen (the
        // title bar only moves it lower), is clear of the detail.
        std::vector<forms::Control*> comandi{&f.Text1(0), &f.Label1(0), &f.Label1(1), &f.Combo1(0), &f.SpinButton1(0)};
        for (int i = 0; i <= 6; ++i) comandi.push_back(&f.Tasto(i));
        for (forms::Control* k : comandi) {
            const int sinistra = f.Left() + k->Left(), alto = f.Top() + k->Top();
            const bool sotto = alto >= t + h, accanto = sinistra >= l + w || sinistra + k->Width() <= l;
            EXPECT_TRUE(sotto || accanto) << k->describe() << " is under the detail";
        }
        f.Unload();
    }
}

// ---- Commands ---------------------------------------------------------------------

TEST_F(Grafico, NewBookingEmptiesTheHandOverFileAndStartsASecondCopy) {
    data.writeText("book1.pss", {"00042,P,101,01/08/2024,03/08/2024,"});
    auto& f = Apri();
    f.Tasto(3).click();
    EXPECT_EQ(files::ReadLines("book1.pss").value_or(Lista{"missing"}), Lista{});
    ASSERT_EQ(ui.started().size(), 1u);
    EXPECT_EQ(ui.started()[0].kind, process::RecordingLauncher::Kind::Self);
    EXPECT_TRUE(f.IsLoaded());  // the chart stays open
}

TEST_F(Grafico, QuotesAreLoggedOnlyForAnIdentifiedOperator) {
    auto& f = Apri();
    G().CodiceAssistenza = "P";  // the operator is asked for, and gives no code
    ui.expectDialog("Operatore", [](forms::Form& d) { d.Unload(); });
    f.Tasto(4).click();
    EXPECT_EQ(data.count("Storico.mdb", "Storico"), 0);
    G().CodiceAssistenza = "";
    data.writeText("opg1.txt", {"rossi"});
    f.Tasto(0).click();
    ui.expectDialog("Preventivi", [](forms::Form& p) { p["Tasto"](3).click(); });
    f.Tasto(4).click();
    const auto righe = data.rows("Storico.mdb", "Storico");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].at("TipoOp").AsString(), "UT");
    EXPECT_EQ(righe[0].at("Operatore").AsString(), "ROSSI");
    EXPECT_EQ(righe[0].at("Operazione").AsString(), "Accesso alla gestione preventivi");
    EXPECT_EQ(righe[0].at("DataOp").AsString(), "20240802");
    EXPECT_EQ(f.VistaDettagliata, 1);  // drawn again in the same view
}

TEST_F(Grafico, PrintFollowsTheViewAndLeavesTheGridAsItIs) {
    auto& f = Apri();
    f.Grid1->SetRow(3);
    f.Grid1->SetCol(4);
    f.Grid1->type("9");
    ui.expectMsgBox("Stampa Camere Libere?", "Stampa Disponibilità", forms::vbYes, forms::vbQuestion);
    ui.expectDialog("MenuStampa");
    f.Tasto(5).click();
    EXPECT_EQ(Cella(f, 3, 4), "109");
    const auto ridotta = files::ReadLines("fd1").value_or(Lista{});
    ASSERT_FALSE(ridotta.empty());
    EXPECT_NE(ridotta[0].find("HOTEL MARE"), std::string::npos);
    f.Tasto(0).click();
    ui.expectDialog("MenuStampa");
    f.Tasto(5).click();
    const auto dettagliata = files::ReadLines("fd1").value_or(Lista{});
    EXPECT_NE(dettagliata, ridotta);
    f.Tasto(6).click();
    ui.expectMsgBox("Stampa Camere Libere?", "Stampa Disponibilità", forms::vbNo, forms::vbQuestion);
    ui.expectDialog("MenuStampa");
    f.Tasto(5).click();
    const auto macro = files::ReadLines("fd1").value_or(Lista{});
    EXPECT_NE(macro, dettagliata);
    EXPECT_NE(macro, ridotta);
    ui.verifyAllExpectationsMet();
}

// Each print shows the busy pointer on the chart while it builds its report,
// and the normal one again before the print menu opens; a report that cannot
// be written leaves the normal pointer under its message.
TEST_F(Grafico, PrintsShowTheBusyPointerWhileTheReportIsBuilt) {
    Categoria(1, "CAMERE", {"DBL"});
    auto& f = Apri();
    struct Caso {
        const char* vista;
        int tasto;  // the button that gives the view
        bool domanda;
    };
    for (const Caso& c : {Caso{"dettagliata", 0, false}, Caso{"ridotta", 1, true}, Caso{"macro", 6, true}}) {
        SCOPED_TRACE(c.vista);
        f.Tasto(c.tasto).click();
        ui.eventi.clear();
        if (c.domanda) ui.expectMsgBox("Stampa Camere Libere?", "Stampa Disponibilità", forms::vbYes, forms::vbQuestion);
        ui.expectDialog("MenuStampa");
        f.Tasto(5).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(ui.eventi, (Lista{"clessidra", "normale", "MenuStampa"}));
        EXPECT_EQ(f.MousePointer(), forms::vbDefault);
        if (c.tasto == 6) f.Tasto(6).click();
    }

    std::filesystem::remove(data.path() / "fd1");
    std::filesystem::create_directory(data.path() / "fd1");  // the print file cannot be written
    for (const Caso& c : {Caso{"dettagliata", 0, false}, Caso{"ridotta", 1, true}, Caso{"macro", 6, true}}) {
        SCOPED_TRACE(c.vista);
        f.Tasto(c.tasto).click();
        ui.eventi.clear();
        if (c.domanda) ui.expectMsgBox("Stampa Camere Libere?", "Stampa Disponibilità", forms::vbNo, forms::vbQuestion);
        ui.expectMsgBox(forms::StartsWith("Impossibile stampare la disponibilità:"), "Disponibilità", forms::vbOK,
                        forms::vbExclamation, [&] { EXPECT_EQ(f.MousePointer(), forms::vbDefault); });
        f.Tasto(5).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(ui.eventi, (Lista{"clessidra", "normale"}));
        if (c.tasto == 6) f.Tasto(6).click();
    }
}

// ---- Engine pieces ----------------------------------------------------------------

TEST(GrigliaDisponibilita, EventKeysPadMonthAndDayWithBlanks) {
    EXPECT_EQ(availability::ChiaveManifestazione("05/03/2024"), "2024 3 5");
    EXPECT_EQ(availability::ChiaveManifestazione("15/11/2024"), "20241115");
    EXPECT_EQ(availability::GiornoPrecedente("01/03/2024"), "29/02/2024");
    EXPECT_EQ(availability::GiornoPrecedente("01/03/2025"), "28/02/2025");
    EXPECT_EQ(availability::GiornoPrecedente("01/01/2040"), "31/12/2039");
}

}  // namespace
