// Loading a stored booking onto the booking screen, and a new booking filled
// from a quote, as the user meets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/globals.h"
#include "core/modalita.h"
#include "core/preventivo.h"
#include "core/testo.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"
#include "testsupport/server_tests.h"

// The load, and the save after it, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("Caricamento.*:RegistraDopoCaricamento.*");

using booking_screen::RIVizivNDT;
using core::G;
using text::Mid;
using text::Space;

namespace {

// Collects a list's lines in shown order, so that one comparison checks count, order and text
// together.
std::vector<std::string> Voci(const forms::Control& c) {
    std::vector<std::string> v;
    for (int i = 0; i < c.ListCount(); ++i) v.push_back(c.List(i));
    return v;
}

// The data folder, the simulated screen and the process-wide globals that every load test shares.
// A test writes its rows first, then calls Start, then loads, because the screen and the load read
// whatever the folder holds at that moment.
class Caricamento : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals live for the whole process and steer the load: a hotel or booking number
        // left by the previous test would change which header is found.
        core::ResetGlobals();
        // The provisional number -2 expected after a missing booking belongs to this workstation.
        files::SetWorkstation({2, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 8, 2, 9, 30, 0});
    }
    void TearDown() override {
        // The fixed clock is process-wide too: left set, it would also hold for tests outside this
        // fixture.
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }

    // Stores one booking header. The default customer name carries the hotel, e.g. "CLIENTE 3", so
    // a test can tell which hotel's header was loaded when several share a number.
    void Testata(int hotel, int numero, const char* tipo, std::initializer_list<std::pair<std::string, db::Value>> altri = {}) {
        std::vector<std::pair<std::string, db::Value>> campi{
            {"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}, {"TipoPrenotazione", tipo},
            {"DataRegistrazione", "20240105"}, {"DataModifica", "20240210"}, {"NomeCliente", "CLIENTE " + std::to_string(hotel)}};
        // The extras go after the defaults and the fields are written in this order, so a name
        // given twice keeps the later value: booking 42 ends up as "ROSSI MARIO", not "CLIENTE 1".
        campi.insert(campi.end(), altri.begin(), altri.end());
        db::Recordset rs = db::OpenDatabase("Scheda_Prenotazione.mdb").OpenRecordset("Scheda_Prenotazione");
        rs.AddNew();
        for (auto& [k, v] : campi) rs[k] = v;
        rs.Update();
    }
    // Stores one row of rooms. An empty-looking camera (" ") stands for a row with a type but no
    // room number assigned, and qta may be above one.
    void Camera(int hotel, int numero, const char* camera, const char* tipo, int qta, const char* dal, const char* al,
                std::initializer_list<std::pair<std::string, db::Value>> altri = {}) {
        db::Recordset rs = db::OpenDatabase("Camere_Prenotazione.mdb").OpenRecordset("Camere_Prenotazione");
        rs.AddNew();
        rs["NumeroHotel"] = hotel;
        rs["NumeroPrenotazione"] = numero;
        rs["NumeroCamera"] = camera;
        rs["TipoCamera"] = tipo;
        rs["QuantitàCamere"] = qta;
        rs["DataArrivo"] = dal;
        rs["DataPartenza"] = al;
        rs["NumeroPersone"] = 1;
        rs["Prezzo"] = 0;
        rs["GiorniTariffa"] = 0;
        rs["Note"] = " ";
        rs["OffertaS"] = " ";
        rs["Trattamento"] = " ";
        // Written last so that a test can replace a default, such as one person or price 0, by
        // naming the field again.
        for (auto& [k, v] : altri) rs[k] = v;
        rs.Update();
    }
    // Booking 42 of hotel 1 with everything the screen shows.
    void Prenotazione42() {
        // TipoDoc1 and Telefono2 are filled so that the load takes the branches that read stored
        // extra data instead of its blanks for old rows. Referente is left out to show that it
        // comes back as a single space. Amounts such as "10,5" are text, to check that their
        // decimals survive, and the mixed-case e-mail must come back in lower case.
        Testata(1, 42, "C",
                {{"Operatore", " "}, {"NomeCliente", "ROSSI MARIO"}, {"CodiceCliente", 7}, {"Ditta", "ACME SRL"},
                 {"CodiceDitta", 3}, {"Agenzia", "VIAGGI SOLE"}, {"CodiceAgenzia", 5}, {"Agente", "TOUR DUE"},
                 {"CodiceAgente", 9}, {"Indirizzo", "VIA ROMA 1"}, {"CAP", "00100"}, {"Località", "ROMA"},
                 {"Provincia", "RM"}, {"Telefono", "06123"}, {"Telefono2", "333"}, {"CartaCredito", "4111"},
                 {"EMail", "Mario@Example.IT"}, {"ContoExtra", 2}, {"TipoDoc1", "CI"}, {"NumeDoc1", "12345"},
                 {"DataDoc1", "20200101"}, {"ImpoDoc1", "10,5"}, {"TipoDoc2", "PA"}, {"NumeDoc2", "7"},
                 {"DataDoc2", "20210202"}, {"ImpoDoc2", "12,75"}, {"TipoDoc3", " "}, {"NumeDoc3", "0"},
                 {"DataDoc3", " "}, {"ImpoDoc3", 0}, {"Calendario", "CAL1"}, {"Listino", "LIS1"},
                 {"Trattamento", "HB"}, {"NumeroPersone", 4}, {"OraArrivo", 18}, {"TimeLimit", 3},
                 {"CodiceAllotment", 0}, {"Commento", "ARRIVO TARDI"}, {"NVoucher", "V1"}, {"Preventivo", 0},
                 {"Stato", "CONFERMATA"}, {"Nazione", "IT"}, {"OffertaS", "OFF1"}, {"TipoCliente", "BUS"},
                 {"Pagamento", "BONIFICO"}, {"CodScaCap", "C30"}, {"DataScadenza", "20240301"},
                 {"Prezzo", "1234,5"}});
        // Stored out of date order; a room of another hotel under the same number.
        Camera(1, 42, "12", "DBL", 1, "20240310", "20240315",
               {{"NumeroPersone", 3}, {"Trattamento", "HB"}, {"Prezzo", "95,5"}, {"Note", "VISTA MARE"},
                {"Preferenze", "PIANO ALTO"}, {"OffertaS", "PROMO"}});
        // Arrives before room 12 although stored after it, so the list order can only come from
        // the arrival date. Its quantity of 2 makes the room total 3 with two lines.
        Camera(1, 42, " ", "SGL", 2, "20240305", "20240308", {{"NumeroPersone", 2}, {"Prezzo", 80}});
        // The rooms query selects by booking number alone, and the hotel is applied while walking
        // the rows. Were that dropped, this row would be listed first, having the earliest
        // arrival, and the total would be 4.
        Camera(2, 42, "99", "SUI", 1, "20240101", "20240102");
        // The text must match a line of the list that Start writes, apart from its case.
        core::ScriviModalitaPreno(1, 42, "Email");
        // The second row has the same code but belongs to hotel 2, so it must not reach the
        // deposit box.
        for (auto [hotel, tipo, n, giorno, totale] :
             {std::tuple{1, "FATTURA", 12, "20240105", "1234,5"}, std::tuple{2, "ALTRO", 1, "20240101", "1"},
              std::tuple{1, "RICEVUTA", 3, "20240110", "50"}})
            data.add("Registro_Acconti.mdb", "Registro_Acconti",
                     {{"NumeroHotel", hotel}, {"Codice", "100042"}, {"TipoDocumento", tipo}, {"NDocumento", n},
                      {"DataEmissione", giorno}, {"Totale", totale}});
        // Stored out of order. The expected list puts the undated note first, then sorts by day
        // and, within a day, by room number as text: "101" comes before "12". The note of booking
        // 43 must stay out.
        for (auto [n, giorno, camera, testo] :
             {std::tuple{42, "20240805", "12", "B"}, std::tuple{42, "20240803", "12", "C"},
              std::tuple{42, " ", " ", "TUTTO"}, std::tuple{42, "20240803", "101", "A"},
              std::tuple{43, " ", " ", "ALTRA"}})
            data.add("Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"DataRif", giorno}, {"NumeroCamera", camera},
                      {"Testo", testo}});
    }
    // Opens the screen with the lists its boxes offer. The load can pick a stored payment, deposit
    // rule or booking mode just from lines a box already holds, so these rows must exist before
    // the start.
    RIVizivNDT& Start() {
        // "Email" comes second on purpose: the load first puts the box on its first line, so
        // reading "Email" afterwards shows that the stored mode was really found.
        data.writeText("ModPrenoLista.txt", {"Telefono", "Email"});
        for (auto [sigla, descrizione] : {std::pair{"01", "BONIFICO"}, std::pair{"02", "CONTANTI"}})
            data.add("ModoPagamento.mdb", "ModoPagamento",
                     {{"NumeroHotel", 1}, {"Sigla", sigla}, {"Descrizione", descrizione}});
        // The load falls back on the box's first line when the stored code is not listed; C30 is
        // stored after A10, so that a successful search can be told from the fallback.
        for (const char* sigla : {"A10", "C30"})
            data.add("ScadCaparre.mdb", "ScadCaparre", {{"NumeroHotel", 1}, {"Sigla", sigla}, {"Base", "N"}});
        return ui.start<RIVizivNDT>();
    }
    // Loads without going through a picked line. The number travels in the globals, and since no
    // hotel is named the load looks in the current hotel first, then in the others.
    RIVizivNDT& Carica(RIVizivNDT& s, int numero) {
        G().NumeroPrenotazione = numero;
        s.RecuperaPrenotazione();
        return s;
    }

    // Members are built in this order and destroyed in reverse, so the data folder exists before
    // the driver and outlasts it.
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

TEST_F(Caricamento, PickingTheBookingsLineShowsHeaderListsRoomsDocumentsAndNotes) {
    Prenotazione42();
    // Rows under number 0 have no booking. The load's closing phase deletes those of the current
    // hotel, so of these three rows hotel 2's orphan and booking 42's own row must remain.
    for (auto [hotel, n] : {std::pair{1, 0}, std::pair{2, 0}, std::pair{1, 42}})
        data.add("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", {{"NumeroHotel", hotel}, {"NumeroPrenotazione", n}});
    RIVizivNDT& s = Start();
    // Fills the room-entry boxes beforehand: finding them empty later proves that the load cleared
    // them, not that nobody ever wrote there.
    for (int i : {17, 18, 19, 20, 21, 22, 23, 28, 35}) s.Text1(i).SetText("X");
    // The line says status P while the stored header says C. The screen must show "Confermata",
    // because the status is taken from the header and not from the line picked.
    s.List1(1).AddItem("    12 05/03/2024 10/03/2024 P 000042");
    s.List1(1).select(0);

    EXPECT_EQ(s.PrenotazioneCaricata, 1);
    EXPECT_EQ(G().NumeroPrenotazione, 42);
    EXPECT_EQ(s.SSFrame1(0).Caption(), "Scheda Prenotazione (42)   Ins:05/01/2024   Mod:10/02/2024");
    // Boxes 15 and 16 are written twice. The room lines leave the dates of the last room by
    // arrival, 10/03 to 15/03, and then the pick puts in its own, 05/03 to 10/03. Box 37 holds a
    // space because no Referente is stored.
    const std::vector<std::pair<int, std::string>> campi{
        {0, "ROSSI MARIO"}, {1, "ACME SRL"}, {2, "VIAGGI SOLE"}, {3, "06123"}, {4, "4"}, {5, "HB"}, {6, "LIS1"},
        {7, "1234,5"}, {8, "18"}, {9, "3"}, {10, "01/03/2024"}, {11, "VIA ROMA 1"}, {12, "00100"}, {13, "ROMA"},
        {14, "RM"}, {24, "TOUR DUE"}, {25, "ARRIVO TARDI"}, {26, "V1"}, {27, "CAL1"}, {29, "0"}, {30, "CONFERMATA"},
        {32, "IT"}, {34, "BUS"}, {36, "4111"}, {37, " "}, {42, "mario@example.it"},
        // The pick's own room and dates come last and start a new room line; the other
        // room-entry fields are emptied.
        {15, "05/03/2024"}, {16, "10/03/2024"}, {17, ""}, {18, "12"}, {19, ""}, {20, ""}, {21, ""}, {22, ""},
        {23, ""}, {28, ""}, {35, ""}};
    for (const auto& [i, atteso] : campi) EXPECT_EQ(s.Text1(i).Text(), atteso) << "Text1(" << i << ")";
    // The mark appears for a customer code of 1 or more; here it is 7.
    EXPECT_EQ(s.Label2->Caption(), "(A)");
    // The status letter's position in "COTDWIAP" selects the line of Combo1: C is at 0, the first
    // line, O at 1 and W at 4. The box's lines must therefore stay in that order.
    EXPECT_EQ(s.Combo1->Text(), "Confermata");
    EXPECT_EQ(s.Combo3->Text(), "Email") << "the mode stored upper-cased is found again";
    EXPECT_EQ(s.Combo5->Text(), "BONIFICO");
    EXPECT_EQ(s.Combo6->Text(), "C30");
    EXPECT_EQ(s.List1(1).ListCount(), 0) << "a picked line is used once";
    EXPECT_EQ(s.ActiveControl(), &s.Text1(15));

    EXPECT_EQ(G().NumeroHotel, 1);
    EXPECT_EQ(G().NomeClienteCaricato, "ROSSI MARIO");
    EXPECT_EQ(s.CodiceClientePreno, 7);
    EXPECT_EQ(G().CodiceDittaPreno, 3);
    EXPECT_EQ(s.CodiceAgenziaPreno, 5);
    EXPECT_EQ(s.CodiceAgenzia2Preno, 9);
    // The stored blank is kept as it is: a holder is worked out just for status D, so this booking
    // also has holder code 0.
    EXPECT_EQ(s.TipoTitolareAllotment, " ");
    EXPECT_EQ(s.TipoPrenotazioneCorrente, "C");
    EXPECT_EQ(G().CodiceTitolareAllotment, 0);
    EXPECT_EQ(G().ContoExtra, 2);
    // The header sets the offers to OFF1 first; then each room line overwrites the room's offer,
    // in arrival order. Room 12 arrives last, which leaves PROMO there while the booking keeps
    // OFF1.
    EXPECT_EQ(G().OffertaPrenotazione, "OFF1");
    EXPECT_EQ(G().OffertaCamera, "PROMO") << "the last room's offer";
    const auto& a = G().AltriDatiPreno;
    EXPECT_EQ(a.Telefono2, "333");
    EXPECT_EQ(a.Referente, " ");
    EXPECT_EQ(a.EMail, "mario@example.it");
    // The number goes through Val into an integer and the date from 20200101 to 01/01/2020, while
    // the amount stays the stored text with its decimal comma.
    EXPECT_EQ(std::tuple(a.TipoDoc1, a.NumeDoc1, a.DataDoc1, a.ImpoDoc1), std::tuple("CI", 12345, "01/01/2020", "10,5"));
    EXPECT_EQ(std::tuple(a.TipoDoc2, a.NumeDoc2, a.DataDoc2, a.ImpoDoc2), std::tuple("PA", 7, "02/02/2021", "12,75"))
        << "document 2 keeps its decimals";
    EXPECT_EQ(std::tuple(a.NumeDoc3, a.ImpoDoc3), std::tuple(0, "0"));

    // Rooms by arrival, the other hotel's room left out.
    ASSERT_EQ(s.List1(2).ListCount(), 2);
    const std::string sgl = s.List1(2).List(0), dbl = s.List1(2).List(1);
    // A room line is one fixed-width text that other code cuts by position, counted from 1 by Mid.
    // Notes take 41 to 141, persons 142 to 145, price 153 to 161, allotment type 173 to 179 and
    // preferences start at 180. A shift of one character would break every field after it.
    EXPECT_EQ(sgl.size(), 294u);
    EXPECT_EQ(Mid(sgl, 1, 4), "  2 ");
    EXPECT_EQ(Mid(sgl, 5, 14), "SGL           ");
    EXPECT_EQ(Mid(sgl, 142, 4), "002 ");
    EXPECT_EQ(Mid(sgl, 153, 9), "      80 ");
    EXPECT_EQ(Mid(sgl, 166, 7), Space(7));
    EXPECT_EQ(Mid(dbl, 5, 36), "DBL    12     10/03/2024 15/03/2024 ");
    EXPECT_EQ(Mid(dbl, 41, 101), text::PadRight("VISTA MARE", 101));
    EXPECT_EQ(Mid(dbl, 142, 20), "003 HB         95,5 ");
    EXPECT_EQ(Mid(dbl, 162, 18), "  0  PROMO " + Space(7));
    EXPECT_EQ(Mid(dbl, 180, 115), text::PadRight("PIANO ALTO", 101) + Space(14));
    // Adds up quantities, not lines: 2 SGL plus 1 DBL gives 3, padded to three characters.
    EXPECT_EQ(s.Label1(35).Caption(), "  3");
    // A blank room number and missing preferences are both expected as empty text, and the dates
    // stay in stored form, not in the form shown on screen.
    EXPECT_EQ(G().SnapshotCamere, (core::SnapshotCanale{1, 42, {{"", "20240305", "20240308", ""},
                                                                {"12", "20240310", "20240315", "PIANO ALTO"}}}))
        << "the snapshot names the booking it was taken from";

    // The document type is cut to its first letter and the total gets thousands separator and two
    // decimals: "1234,5" becomes "1.234,50".
    EXPECT_EQ(Voci(*s.Combo4), (std::vector<std::string>{"F 12 del 05/01/2024 € 1.234,50", "R 3 del 10/01/2024 € 50,00"}));
    EXPECT_EQ(s.Combo4->Text(), "F 12 del 05/01/2024 € 1.234,50");
    EXPECT_EQ(Voci(s.List1(3)), (std::vector<std::string>{Space(18) + "TUTTO", "03/08/2024 101    A",
                                                          "03/08/2024 12     C", "05/08/2024 12     B"}));
    EXPECT_EQ(data.count("ARGB_Prenotazione.mdb", "ARGB_Prenotazione"), 2) << "only hotel 1's orphans go";
    EXPECT_EQ(data.count("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = 0"), 0);
}

// Booking numbers repeat across hotels. The load tries the current hotel first, then any hotel
// above 0 and below the backup number. For 77 that skips the scratch copy, although it is stored
// first, and finds hotel 3.
TEST_F(Caricamento, TheBookingsHotelBecomesCurrentAndTheCurrentHotelsBookingComesFirst) {
    Testata(core::NumeroHotelBackup, 77, "C");  // a save's scratch copy, stored first
    Testata(3, 77, "O");
    Camera(3, 77, "5", "DBL", 1, "20240601", "20240603");
    Testata(2, 78, "C");
    Testata(4, 78, "W");
    RIVizivNDT& s = Start();

    Carica(s, 77);
    // Loading a booking of another hotel switches the workstation to it, so later reads by current
    // hotel, such as deposits and notes, concern the right one.
    EXPECT_EQ(G().NumeroHotel, 3);
    EXPECT_EQ(s.Text1(0).Text(), "CLIENTE 3");
    EXPECT_EQ(s.Combo1->Text(), "Opzionata");
    EXPECT_EQ(s.List1(2).ListCount(), 1);

    // Hotel 2's booking 78 is stored before hotel 4's, so without the search in the current hotel
    // it would be the one found. The two statuses, C and W, tell them apart in Combo1.
    G().NumeroHotel = 4;
    Carica(s, 78);
    EXPECT_EQ(G().NumeroHotel, 4) << "numbers are drawn per hotel: the current hotel's booking is meant";
    EXPECT_EQ(s.Combo1->Text(), "Waiting List");
}

// The option works on two levels. The header's board, price list and price are blanked for
// statuses A and P alike, but room lines are masked for A alone, so both statuses are loaded with
// the same data.
TEST_F(Caricamento, OptionAmpersandHidesTheRoomsAndPricesOfACancelledBookingOnly) {
    for (auto [n, stato] : {std::pair{50, "A"}, std::pair{51, "P"}}) {
        Testata(1, n, stato, {{"Trattamento", "HB"}, {"Listino", "LIS"}, {"Prezzo", 300}, {"Preventivo", 8}});
        Camera(1, n, "12", "DBL", 1, "20240310", "20240315", {{"Trattamento", "HB"}, {"Prezzo", 95}});
    }
    RIVizivNDT& s = Start();
    G().CodiceAssistenza = "&";

    Carica(s, 50);
    EXPECT_EQ(std::tuple(s.Text1(5).Text(), s.Text1(6).Text(), s.Text1(7).Text()), std::tuple(" ", " ", " "));
    EXPECT_EQ(s.Text1(29).Text(), "8") << "the quote field keeps the booking's quote";
    const std::string riga = s.List1(2).List(0);
    // Type and room number take 7 characters each; both are blank, while the line itself is still
    // listed.
    EXPECT_EQ(Mid(riga, 5, 14), Space(14));
    // The board's 7 blanks are followed by the price field, which shows 0 right-aligned instead of
    // 95.
    EXPECT_EQ(Mid(riga, 146, 16), Space(7) + "       0 ");
    // Masked rooms are not put into the snapshot, but it still names booking 50, so that it is not
    // mistaken for that of the booking loaded earlier.
    EXPECT_EQ(G().SnapshotCamere, (core::SnapshotCanale{1, 50, {}}));

    Carica(s, 51);
    EXPECT_EQ(std::tuple(s.Text1(5).Text(), s.Text1(7).Text()), std::tuple(" ", " "));
    EXPECT_EQ(Mid(s.List1(2).List(0), 5, 14), "DBL    12     ") << "status P hides no room line";
    EXPECT_EQ(G().SnapshotCamere.NumeroPrenotazione, 51);
    EXPECT_EQ(G().SnapshotCamere.Camere.size(), 1u);
}

// The room snapshot is the screen's own: a room snapshot file an older
// program left in the folder, even one that is no file at all, plays no
// part in the load.
TEST_F(Caricamento, ARoomSnapshotFileLeftInTheFolderPlaysNoPartInTheLoad) {
    Prenotazione42();
    // A directory cannot be read as a text file, so a load that still opened this name would not
    // pass unnoticed.
    std::filesystem::create_directory(data.path() / "TebaideStore.txt");
    RIVizivNDT& s = Start();
    Carica(s, 42);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(s.Text1(0).Text(), "ROSSI MARIO");
    EXPECT_EQ(s.List1(2).ListCount(), 2);
    EXPECT_EQ(G().SnapshotCamere.NumeroPrenotazione, 42);
    EXPECT_EQ(G().SnapshotCamere.Camere.size(), 2u);
}

// A number picked on the chart that is no booking (deleted meanwhile) is
// told, and the screen starts a new booking: the booking shown before is
// never saved under that number.

TEST_F(Caricamento, AMissingBookingIsToldAndTheScreenStartsANewBooking) {
    Prenotazione42();
    // A note without a booking. The list of notes is refreshed after the screen has moved to its
    // provisional number, so this one must not show up.
    data.add("Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 999}, {"DataRif", " "}, {"NumeroCamera", " "}, {"Testo", "N"}});
    data.writeText("opg2.txt", {"Mario"});
    RIVizivNDT& s = Start();
    Carica(s, 42);
    ASSERT_EQ(s.Text1(0).Text(), "ROSSI MARIO");
    // A value typed for the old card; the pick's room 14 must replace it.
    s.Text1(18).SetText("12");

    s.List1(1).AddItem("    14 05/03/2024 10/03/2024 C 000999");
    // The box opens while the line is being picked, so it has to be announced before select.
    ui.expectMsgBox("La prenotazione n. 999 non è stata trovata.", "Carica prenotazione", forms::vbOK, forms::vbExclamation);
    s.List1(1).select(0);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(G().NumeroPrenotazione, -2) << "the workstation's working number";
    EXPECT_EQ(s.PrenotazioneCaricata, 0);
    EXPECT_EQ(s.SSFrame1(0).Caption(), "Scheda Prenotazione (-2)");
    for (int i : {0, 1, 2, 3, 4, 36, 42}) EXPECT_EQ(text::Trim(s.Text1(i).Text()), "") << "Text1(" << i << ")";
    // Booking 42 had left 18 in this box, so 20 shows that the standard hour was really put back.
    EXPECT_EQ(s.Text1(8).Text(), "20") << "the new card's arrival hour";
    EXPECT_EQ(s.List1(2).ListCount(), 0);
    EXPECT_EQ(s.Combo4->ListCount(), 0);
    EXPECT_EQ(s.List1(3).ListCount(), 0);
    EXPECT_EQ(G().CodiceDittaPreno, 0);
    // The chart's room and dates start the new booking's room line.
    EXPECT_EQ(std::tuple(s.Text1(18).Text(), s.Text1(15).Text(), s.Text1(16).Text()),
              std::tuple("14", "05/03/2024", "10/03/2024"));

    ui.expectMsgBox("Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!", "Scheda Incompleta",
                    forms::vbOK, forms::vbExclamation);
    // Saving the incomplete new card must be refused. The two counts below check that nothing was
    // stored under 999 and that booking 42 was neither copied nor renumbered.
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 999"), 0);
    EXPECT_EQ(data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NomeCliente = 'ROSSI MARIO'"), 1);
}

TEST_F(Caricamento, ABookingDrawnFromAnAllotmentShowsItsTypesAndLeavesTheBlockAsItIs) {
    // Block 500 of company 3, and booking 60 drawn from it.
    Testata(1, 500, "R", {{"CodiceDitta", 3}});
    for (auto [camera, tipo] : {std::pair{"1", "DBL"}, std::pair{"2", "SGL"}, std::pair{"3", "DBL"}})
        Camera(1, 500, camera, tipo, 1, "20240301", "20240331", {{"TipoPrenotazione", "R"}});
    // Status D with a blank Operatore names no kind of holder, so the load derives it: a company
    // code above 0 wins over the agency. With company 3 and agency 5 both present the holder is
    // "D", code 3.
    Testata(1, 60, "D", {{"Operatore", " "}, {"Ditta", "ACME SRL"}, {"CodiceDitta", 3}, {"CodiceAgenzia", 5}});
    Camera(1, 60, "12", "DBL", 1, "20240305", "20240310", {{"CodiceAllotment", 500}});
    Camera(1, 60, "14", "DBL", 1, "20240305", "20240310", {{"CodiceAllotment", 500}});
    Camera(1, 60, " ", "SGL", 1, "20240306", "20240308", {{"CodiceAllotment", 500}});
    // Periods as they stand after a save has already cut them for booking 60. Cutting them again
    // on load would take the same nights from the block twice.
    for (auto [camera, dal, al] : {std::tuple{"12", "20240301", "20240320"}, std::tuple{"14", "20240305", "20240310"},
                                   std::tuple{"SGL", "20240301", "20240320"}})
        data.add("Generico1.mdb", "Camere_Riserva",
                 {{"CodiceAllotments", 500}, {"NumeroCamera", camera}, {"DataInizio", dal}, {"DataFine", al}});
    RIVizivNDT& s = Start();

    Carica(s, 60);
    EXPECT_EQ(s.TipoTitolareAllotment, "D");
    EXPECT_EQ(G().CodiceTitolareAllotment, 3);
    // One entry for each room of the block, repeats included; the first becomes the text of the
    // box.
    EXPECT_EQ(Voci(*s.Combo2), (std::vector<std::string>{"DBL", "SGL", "DBL"}));
    EXPECT_EQ(s.Combo2->Text(), "DBL");
    EXPECT_EQ(s.List1(2).ListCount(), 3);
    // Reads the table afresh at each call, so the same expectation can be checked after each load.
    auto riserve = [&] {
        std::vector<std::string> v;
        for (auto& r : data.rows("Generico1.mdb", "Camere_Riserva"))
            v.push_back(r["NumeroCamera"].AsString() + " " + r["DataInizio"].AsString() + "-" + r["DataFine"].AsString());
        return v;
    };
    // The save cut the block; loading the booking leaves it as it is.
    const std::vector<std::string> attese{"12 20240301-20240320", "14 20240305-20240310", "SGL 20240301-20240320"};
    EXPECT_EQ(riserve(), attese);

    // A header of status R skips the header boxes and goes straight to the room lines.
    Carica(s, 500);  // the block itself: its rooms listed, nothing cut
    EXPECT_EQ(s.List1(2).ListCount(), 3);
    EXPECT_EQ(riserve(), attese);
}

// The saves that follow a load, through "&Registra": what the load brought
// back is stored again as it was.
class RegistraDopoCaricamento : public Caricamento {
protected:
    // Adds to Start what the saving tests need in the folder. It must be called after the test's
    // own bookings are stored, since it opens the screen.
    RIVizivNDT& Avvia() {
        data.writeText("opg2.txt", {"Mario"});
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
        // The counter stands below the bookings the tests store. A new booking saved next to
        // number 77 must therefore get 78, not 42.
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 41}});
        return Start();
    }
    // Loads the way a user does. The list is emptied first so that the added line is surely at
    // index 0, whatever earlier picks or saves left there.
    void DalTabellone(RIVizivNDT& s, const std::string& riga) {
        s.List1(1).Clear();
        s.List1(1).AddItem(riga);
        s.List1(1).select(0);
    }
    // Joins the lines of all the channel files, so a test sees everything that was sent, however
    // many files it was spread over.
    std::vector<std::string> RigheCanale() {
        std::vector<std::string> out;
        for (const auto& n : files::List("WBValuesRooms*.txt")) {
            const auto righe = files::ReadLines(n);
            out.insert(out.end(), righe->begin(), righe->end());
        }
        return out;
    }
};

// The channel's room snapshot a load leaves belongs to the booking loaded:
// a new booking saved next sends its own rooms only, and the snapshot stays
// for the loaded booking's save.
TEST_F(RegistraDopoCaricamento, ANewBookingSavedAfterALoadSendsNoCancellationOfTheLoadedRooms) {
    // Without this parameter the save would not be expected to write any channel file, and the
    // check on the lines sent would have nothing to compare.
    data.writeParametri({{core::ParametroCanaleTebaide, "S"}});
    Testata(1, 77, "C", {{"NumeroPersone", 2}});
    Camera(1, 77, "12", "DBL", 1, "20240910", "20240915", {{"Preferenze", "R77"}});
    RIVizivNDT& s = Avvia();
    DalTabellone(s, "    12 10/09/2024 15/09/2024 C 000077");
    ASSERT_EQ(s.Text1(0).Text(), "CLIENTE 1");

    // Away from booking 77 without saving it: a number deleted meanwhile.
    ui.expectMsgBox("La prenotazione n. 998 non è stata trovata.", "Carica prenotazione", forms::vbOK, forms::vbExclamation);
    // Leads to a fresh card, yet the snapshot of booking 77 is kept on purpose: it names its
    // booking, so the next save can see that it is not its own.
    DalTabellone(s, "    14 01/09/2024 03/09/2024 C 000998");
    ui.verifyAllExpectationsMet();
    s.Text1(0).type("bianchi");
    s.Text1(4).type("2");
    // Builds the room line with the screen's own builder and puts it straight into the list, which
    // skips the room-entry boxes but keeps the exact column widths.
    booking_screen::RigaCameraPreno r;
    r.Quantita = "1";
    r.TipoCamera = "DBL";
    r.NumeroCamera = "101";
    r.Arrivo = "01/09/2024";
    r.Partenza = "03/09/2024";
    r.Persone = 2;
    r.Prezzo = "100";
    r.GiorniPacchetto = "0";
    r.Preferenze = "R1";
    s.List1(2).Clear();
    s.List1(2).AddItem(r.Build());
    // Numbers go on above the highest stored.
    ui.expectMsgBox("Numero assegnato : 78", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();

    // One added room, 101 under 78. If the save had compared its rooms with the snapshot of 77,
    // room 12 would also appear here as dropped.
    EXPECT_EQ(RigheCanale(), std::vector<std::string>{"01/09/2024,03/09/2024,101,78,P,Add,R1,"});
    EXPECT_EQ(G().SnapshotCamere, (core::SnapshotCanale{1, 77, {{"12", "20240910", "20240915", "R77"}}}));
}

// A room counted under another type of its allotment keeps that type through
// the load and the next save.
TEST_F(RegistraDopoCaricamento, TheAllotmentTypeOfARoomComesBackAndIsStoredAgain) {
    Testata(1, 60, "C", {{"NumeroPersone", 4}, {"Ditta", "ACME SRL"}, {"CodiceDitta", 3}});
    Camera(1, 60, "12", "DBL", 1, "20240910", "20240915", {{"NumeroPersone", 2}});
    Camera(1, 60, "14", "DBL", 1, "20240910", "20240915", {{"NumeroPersone", 2}});
    // The load matches this reference by room number and by the room's own type, so it touches
    // room 12 and leaves room 14 alone.
    data.add("RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 60}, {"NumeroCamera", "12"}, {"TipoCameraPre", "DBL"},
              {"TipoCameraAll", "SGL"}});
    RIVizivNDT& s = Avvia();
    DalTabellone(s, "    12 10/09/2024 15/09/2024 C 000060");
    ASSERT_EQ(s.List1(2).ListCount(), 2);
    // The line itself carries the allotment type from load to save: nothing else keeps it in
    // between, so a blank here would lose the reference at the next save.
    EXPECT_EQ(Mid(s.List1(2).List(0), 173, 7), "   SGL ");
    EXPECT_EQ(Mid(s.List1(2).List(1), 173, 7), Space(7)) << "room 14 is counted under its own type";

    ui.expectMsgBox("Numero assegnato : 60", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
    auto rif = data.rows("RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione");
    // The save must replace the stored reference, not add a second one.
    ASSERT_EQ(rif.size(), 1u);
    EXPECT_EQ(text::Trim(rif[0]["NumeroCamera"].AsString()), "12");
    EXPECT_EQ(rif[0]["TipoCameraAll"].AsString(), "SGL");
}

// A document without a date stays without one however many times the
// booking is loaded and saved again.
TEST_F(RegistraDopoCaricamento, ABlankDocumentDateStaysBlankThroughLoadsAndSaves) {
    // Document 2 has a date of one space and document 3 an empty one: both stored forms of "no
    // date" have to behave alike.
    Testata(1, 61, "C",
            {{"NumeroPersone", 2}, {"TipoDoc1", "CI"}, {"NumeDoc1", "5"}, {"DataDoc1", "20200101"}, {"ImpoDoc1", 0},
             {"TipoDoc2", "PA"}, {"NumeDoc2", "0"}, {"DataDoc2", " "}, {"ImpoDoc2", 0}, {"TipoDoc3", " "},
             {"NumeDoc3", "0"}, {"DataDoc3", ""}, {"ImpoDoc3", 0}});
    Camera(1, 61, "12", "DBL", 1, "20240910", "20240915", {{"NumeroPersone", 2}});
    RIVizivNDT& s = Avvia();
    // Each round loads what the previous save wrote, so a character added to a blank date would
    // show from the second load on.
    for (int giro = 1; giro <= 3; ++giro) {
        DalTabellone(s, "    12 10/09/2024 15/09/2024 C 000061");
        ASSERT_EQ(s.Text1(0).Text(), "CLIENTE 1") << "load " << giro;
        EXPECT_EQ(G().AltriDatiPreno.DataDoc1, "01/01/2020") << "load " << giro;
        EXPECT_EQ(G().AltriDatiPreno.DataDoc2, " ") << "load " << giro;
        EXPECT_EQ(G().AltriDatiPreno.DataDoc3, " ") << "load " << giro;
        ui.expectMsgBox("Numero assegnato : 61", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = 61");
        ASSERT_EQ(testata.size(), 1u);
        EXPECT_EQ(testata[0]["DataDoc1"].AsString(), "20200101") << "save " << giro;
        // Trimmed because either blank form is acceptable in the file; what matters is that no
        // separator has crept in.
        EXPECT_EQ(text::Trim(testata[0]["DataDoc2"].AsString()), "") << "save " << giro;
        EXPECT_EQ(text::Trim(testata[0]["DataDoc3"].AsString()), "") << "save " << giro;
    }
}

// A booking without an option date shows "Data Scad. Opzione" empty, as a new
// card does, however it was stored and however many times it is loaded and saved.
TEST_F(RegistraDopoCaricamento, ABookingWithoutAnOptionDateShowsItsBoxEmptyThroughLoadsAndSaves) {
    // Two bookings because a missing date can be stored as a space or as empty text.
    Testata(1, 62, "C", {{"NumeroPersone", 2}, {"DataScadenza", " "}});
    Testata(1, 63, "C", {{"NumeroPersone", 2}, {"DataScadenza", ""}});
    Camera(1, 62, "12", "DBL", 1, "20240910", "20240915", {{"NumeroPersone", 2}});
    Camera(1, 63, "14", "DBL", 1, "20240910", "20240915", {{"NumeroPersone", 2}});
    RIVizivNDT& s = Avvia();
    for (auto [n, camera] : {std::pair{62, "12"}, std::pair{63, "14"}}) {
        for (int giro = 1; giro <= 2; ++giro) {
            SCOPED_TRACE("booking " + std::to_string(n) + ", load " + std::to_string(giro));
            // The line carries the number in six digits, so 62 is written as 000062.
            DalTabellone(s, std::string("    ") + camera + " 10/09/2024 15/09/2024 C 0000" + std::to_string(n));
            // Makes sure the booking was really loaded: a fresh card also has box 10 empty, and
            // the check after it would pass for the wrong reason.
            ASSERT_EQ(G().NumeroPrenotazione, n);
            EXPECT_EQ(s.Text1(10).Text(), "");
            ui.expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
            s.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            auto testata = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = ?", {n});
            ASSERT_EQ(testata.size(), 1u);
            EXPECT_EQ(text::Trim(testata[0]["DataScadenza"].AsString()), "");
        }
    }
}

TEST_F(Caricamento, AHandedQuoteFillsTheNewBookingsCardAndRoomEntry) {
    // The screen reads this file when it starts: hotel, quote, name and booking number, the
    // numbers padded with blanks. A booking number of 0 means that there is no stored booking to
    // load over the quote.
    data.writeText("RIViziv2.txt", {" 1 ", " 17 ", "GRUPPO ROSSI", " 0 "});
    data.add("Preventivi.mdb", "NomiPreventivi", {{"NumeroHotel", 1}, {"Progressivo", 17}, {"Descrizione", "GRUPPO ROSSI"}});
    // Stored out of day order: the card takes the earliest day's line.
    for (auto [giorno, persone, camera] : {std::tuple{"20241231", "2", "12"}, std::tuple{"20241229", "3", "14"},
                                           std::tuple{"20241230", "2", "12"}})
        data.add("Preventivi.mdb", "Preventivi",
                 {{"NumeroHotel", 1}, {"Progressivo", 17}, {"DataRiferimento", giorno}, {"NumeroPersone", persone},
                  {"Arrangiamento", "HB"}, {"Tariffario", "LIS"}, {"Calendario", "CAL"}, {"Importo", "100,00"},
                  {"TipoCamera", "DBL"}, {"NumeroCamera", camera}});
    // Same quote number in another hotel, with an earlier day: if the hotel were ignored, this
    // line would win as the earliest.
    data.add("Preventivi.mdb", "Preventivi", {{"NumeroHotel", 2}, {"Progressivo", 17}, {"DataRiferimento", "20240101"}});
    RIVizivNDT& s = Start();

    // The booking's price is the quote's total; an arrangement the hotel has
    // no components for leaves the room the quote's price.
    const std::vector<std::pair<int, std::string>> campi{
        {0, "GRUPPO ROSSI"}, {4, "3"}, {20, "3"}, {5, "HB"}, {21, "HB"}, {6, "LIS"}, {27, "CAL"}, {7, "300,00"},
        {22, "100,00"}, {19, "DBL"}, {18, "14"}, {15, "29/12/2024"}, {16, "01/01/2025"}, {31, "3"}, {29, "17"},
        {17, "1"}, {11, ""}, {3, ""}};
    // Three days at 100,00 give a booking price of 300,00, while the room keeps 100,00. The
    // earliest day, 29/12, supplies 3 persons and room 14; the departure is the day after the last
    // one, 31/12, hence 01/01/2025 and 3 nights.
    for (const auto& [i, atteso] : campi) EXPECT_EQ(s.Text1(i).Text(), atteso) << "Text1(" << i << ")";
    EXPECT_EQ(s.List1(2).ListCount(), 0) << "the room waits for the user's confirmation";
    // Filling the card must not tie the quote to a booking number yet, since nothing has been
    // saved.
    EXPECT_EQ(data.count("Preventivi.mdb", "NomiPreventivi", "NumeroPrenotazione > 0"), 0);
}

TEST_F(Caricamento, AQuotesCustomerNamesTheBookingAndAHandedBookingIsLoadedOverTheQuote) {
    Prenotazione42();
    // The last line names booking 42, so the quote's boxes are filled first and the stored booking
    // is then loaded over them.
    data.writeText("RIViziv2.txt", {" 1 ", " 17 ", "GRUPPO ROSSI", " 42 "});
    data.add("Preventivi.mdb", "NomiPreventivi", {{"NumeroHotel", 1}, {"Progressivo", 17}, {"Descrizione", "GRUPPO ROSSI"}});
    data.add("AnagraficaPreventivi.mdb", "AnagraficaPreventivi",
             {{"NumeroHotel", 1}, {"Preventivo", 17}, {"NomeCliente", "BIANCHI ANNA"}, {"Indirizzo", "VIA PO 2"},
              {"CAP", "10100"}, {"Città", "TORINO"}, {"Provincia", "TO"}, {"Note", "CELIACA"}, {"Telefono", "011"}});
    // The customer's name takes the place of the quote's description. With no day lines the map
    // has no keys for the period, rather than keys with empty text.
    EXPECT_EQ(core::LeggiPreventivo(1, 17),
              (std::map<int, std::string>{{0, "BIANCHI ANNA"}, {11, "VIA PO 2"}, {12, "10100"}, {13, "TORINO"},
                                          {14, "TO"}, {25, "CELIACA"}, {3, "011"}}))
        << "no line: no period";

    RIVizivNDT& s = Start();
    EXPECT_EQ(s.Text1(0).Text(), "ROSSI MARIO") << "the stored booking is shown over the quote";
    EXPECT_EQ(s.List1(2).ListCount(), 2);
}

// The departure is the day after the last quoted day, and the nights run from the first day to it,
// gaps included: 1, 2 and 5 March 2023 give a departure on 6 March and 5 nights, not 3.
TEST(PeriodoPreventivo, DeparturesRollOverMonthsYearsAndLeapDays) {
    TestDataFolder data;
    core::ResetGlobals();
    struct Caso {
        std::vector<const char*> giorni;
        const char *arrivo, *partenza, *notti;
    };
    const Caso casi[] = {{{"20250510"}, "10/05/2025", "11/05/2025", "1"},
                         {{"20241230", "20241231"}, "30/12/2024", "01/01/2025", "2"},
                         {{"20240228"}, "28/02/2024", "29/02/2024", "1"},
                         {{"20230301", "20230302", "20230305"}, "01/03/2023", "06/03/2023", "5"}};
    int numero = 0;
    for (const Caso& c : casi) {
        // All cases share one folder, so each gets its own quote number; otherwise the days of one
        // case would stretch the period of the next.
        ++numero;
        for (const char* g : c.giorni)
            data.add("Preventivi.mdb", "Preventivi", {{"NumeroHotel", 1}, {"Progressivo", numero}, {"DataRiferimento", g}});
        // Not const, because a missing key is read through operator[] as empty text: a lost field
        // then fails the comparison instead of stopping the test.
        auto campi = core::LeggiPreventivo(1, numero);
        EXPECT_EQ(std::tuple(campi[15], campi[16], campi[31]), std::tuple(c.arrivo, c.partenza, c.notti)) << c.giorni[0];
    }
}

}  // namespace
