/*
 * Checks the day detail dialog from stored rows to list text. Most tests add rows to a data folder
 * through the fixture, then open the dialog through the chart's entry point with a headless driver
 * standing in for the user. What comes back is text, so the checks cut the 200-character lines by
 * column position and compare whole lines where the layout itself matters. The opening helper
 * copies the list and caption into the fixture before a test's own steps run, and the later checks
 * read those copies. The last test skips the dialog and composes lines directly, to see what
 * happens when values outgrow their fields.
 */
#include "availability/DettaglioDispo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "availability/aperture.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"

namespace {

using availability::DettaglioDispo;

// The dialog receives the day in display form, while the rows below store YYYYMMDD. The default
// dates of the helpers, 1 to 4 March for rooms and 28 February to 5 March for guests, both enclose
// this day, so a row added with defaults is listed.
constexpr const char* kGiorno = "02/03/2025";  // 20250302
const std::string kTrattini(200, '-');

// A field of a list line, by its 1-based start and width.
std::string Campo(const std::string& riga, int inizio, int larghezza) { return text::Mid(riga, inizio, larghezza); }
// Column 128 follows from the widths, each field being followed by "|": 31 + 26 + 26 for the
// names, 4 for the quantity, 6 for the type, 7 for the room, 11 + 11 for the dates and 5 for the
// kind make 127 characters before it.
std::string Numero(const std::string& r) { return text::Trim(Campo(r, 128, 6)); }
std::string Genere(const std::string& r) { return Campo(r, 123, 4); }
// The five board fields, parted by "|".
std::string Pasti(const std::string& r) { return r.size() < 200 ? "" : r.substr(180, 20); }

// Shared setting for the dialog tests: data folder, headless driver and what the last opening
// showed. Workstation and globals belong to the whole process, so they are set on construction and
// put back on destruction; otherwise one test's hotel or criteria would reach the next.
class DettaglioGiorno : public ::testing::Test {
protected:
    // The previous workstation is taken in the initializer, before the body replaces it with
    // number 3; the print and hand-over files read below are fd3 and book3.pss. One arrangement
    // code is stored for each of the five board types, plus XX, whose type Z belongs to none of
    // them.
    DettaglioGiorno() : prima_(files::CurrentWorkstation()) {
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        Codice("HB", "M");
        Codice("BB", "C");
        Codice("FB", "P");
        Codice("RO", "S");
        Codice("AI", "A");
        Codice("XX", "Z");
    }
    // The body runs before the members are destroyed, so the data folder and the driver still
    // exist while the global state is put back.
    ~DettaglioGiorno() override {
        files::SetWorkstation(prima_);
        core::ResetGlobals();
    }

    // Links an arrangement code to the type letter that picks the board field: HB with type M puts
    // the persons in the third field.
    void Codice(const std::string& sigla, const std::string& tipo, int hotel = 1) {
        data.add("Arrangiamenti.mdb", "NomiArrangiamenti",
                 {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"Descrizione", " "}, {"Tipo", tipo}});
    }
    // Stores the booking header, which carries names, status and deadline but no room. The company
    // is stored with blanks around it, so the expected lines also show that it is trimmed before
    // being laid out.
    void Prenotazione(int numero, const std::string& stato, const std::string& cliente = "ROSSI MARIO",
                      const std::string& scadenza = " ", int hotel = 1) {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}, {"NomeCliente", cliente},
                  {"Ditta", " ACME SPA "}, {"Agenzia", "VIAGGI SOLE"}, {"TipoPrenotazione", stato},
                  {"DataScadenza", scadenza}});
    }
    // Stores one room line of a booking, tied to its header by hotel and booking number. A line
    // whose header is absent is not listed, as booking 14 shows further down. Prices are given as
    // text with a decimal comma.
    void Camera(int numero, const std::string& tipo, const std::string& camera, const std::string& arrivo = "20250301",
                const std::string& partenza = "20250304", int persone = 2, int quantita = 1, const char* prezzo = "80",
                const std::string& trattamento = "BB", int hotel = 1) {
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", numero}, {"TipoCamera", tipo},
                  {"QuantitàCamere", quantita}, {"NumeroCamera", camera}, {"DataArrivo", arrivo},
                  {"DataPartenza", partenza}, {"NumeroPersone", persone}, {"Prezzo", prezzo},
                  {"Trattamento", trattamento}});
    }
    // Stores one charge line. `codice` is a booking number or a guest card number, and the room
    // text tells them apart: "*12" belongs to the booking, plain "12" to the guest card.
    void Addebito(int codice, const std::string& camera, const std::string& dal, const std::string& al,
                  const std::string& arr, const char* importo) {
        data.add("Arrangiamento.mdb", "Arrangiamento",
                 {{"NumeroHotel", 1}, {"CodiceCliente", codice}, {"NumeroCamera", camera}, {"DataInizio", dal},
                  {"DataFine", al}, {"Arrangiamento", arr}, {"ImportoTotale", importo}});
    }
    // Registers a room with its type. Guest cards and out-of-service periods hold only a room
    // number, so this row is where their lines get the type shown and the type they are narrowed
    // by.
    void Stanza(const std::string& camera, const std::string& tipo, int hotel = 1) {
        data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", hotel}, {"NumeroCamera", camera}, {"TipoCamera", tipo}});
    }
    // Stores the card of one person. Component 1 is the first of a party and gives the party its
    // line; the other members are only counted. `partito` is "S" for someone who has left.
    void SchedaCliente(int numero, int componente, const std::string& camera, const std::string& nome,
                       const std::string& partito = "N", const std::string& arrivo = "20250228",
                       const std::string& partenza = "20250305", int agenzia = 0, int hotel = 1) {
        data.add("Scheda_Cliente.mdb", "Scheda_Cliente",
                 {{"NumeroHotel", hotel}, {"NumeroProgressivo", numero}, {"NumeroComponente", componente},
                  {"NumeroCamera", camera}, {"NomeCliente", nome}, {"DataArrivo", arrivo}, {"DataPartenza", partenza},
                  {"Partito", partito}, {"CodiceAgenzia", agenzia}});
    }
    // Stores an out-of-service period whose last day still counts as occupied, unlike the
    // departure day of a booking.
    void Inagibile(const std::string& camera, const std::string& dal, const std::string& al, const std::string& note) {
        data.add("Generico.mdb", "Camere_Inagibili",
                 {{"NumeroHotel", 1}, {"NumeroCamera", camera}, {"DataInizio", dal}, {"DataFine", al}, {"Note", note}});
    }

    // Opens the day detail as the chart does and runs `guida` on it; "&Esci" closes it afterwards.
    void Apri(const std::string& tipo, const std::string& etichetta,
              const std::function<void(DettaglioDispo&)>& guida = {}) {
        // The three criteria carry the chart's selection under unrelated names: CercaData holds
        // the room type, CercaCliente the row label and CercaDitta the day. They must be set
        // before opening, because the dialog copies them when it loads.
        auto& c = core::G().CriteriRicerca;
        c.CercaData = tipo;
        c.CercaCliente = etichetta;
        c.CercaDitta = kGiorno;
        // The expectation is registered before the opening, since this callback runs while the
        // dialog is up. Lines and caption are copied first: the steps in `guida` may rebuild the
        // list or close the window.
        ui.expectDialog("DettaglioDispo", [&](forms::Form& f) {
            auto& d = static_cast<DettaglioDispo&>(f);
            righe.clear();
            for (int i = 0; i < d.List1->ListCount(); ++i) righe.push_back(d.List1->List(i));
            didascalia = d.Caption();
            if (guida) guida(d);
            // `guida` may already have closed the dialog, so the button is pressed only while it
            // is still loaded.
            if (d.IsLoaded()) d.Tasto(0).click();
        });
        availability::ApriDettaglioDispo();
        ui.verifyAllExpectationsMet();
        // The form must be gone after closing. A second opening in the same test then loads it
        // afresh and picks up the new criteria.
        EXPECT_EQ(forms::App().IfLoaded<DettaglioDispo>(), nullptr);
    }
    // The lines before the closing dash, totals and dash lines.
    std::vector<std::string> Corpo() const {
        // Three lines close the list even on an empty day, so an empty day gives an empty body.
        // With fewer than three, `end() - 3` would lie before the beginning.
        return righe.size() < 3 ? std::vector<std::string>{} : std::vector<std::string>(righe.begin(), righe.end() - 3);
    }
    std::string Totali() const { return righe.size() < 2 ? "" : righe[righe.size() - 2]; }
    // Joins kind and number, giving "Pren7" or "All.500". An out-of-service room has a blank
    // number and comes out as plain "Ina.".
    std::vector<std::string> Numeri() const {
        std::vector<std::string> v;
        for (const auto& r : Corpo()) v.push_back(Genere(r) + Numero(r));
        return v;
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
    std::vector<std::string> righe;
    std::string didascalia;

private:
    files::Workstation prima_;
};

// The totals line keeps the columns of the lines above it: 83 blanks, rooms in 84 to 86, 74
// blanks, the amount in 161 to 170, an empty arrangement and five board counts. 83 + 3 + 74 + 10 +
// 10 + 20 gives 200.
const std::string kTotaliVuoti = std::string(83, ' ') + "  0" + std::string(74, ' ') + " €" + "    0,00" + "|        |" +
                                 "  0|  0|  0|  0|  0|";

TEST_F(DettaglioGiorno, AnEmptyDayPrintsTheDashesAndZeroTotalsAndRebuildsAfterThePrintMenu) {
    Apri("Totali", "", [&](DettaglioDispo& d) {
        EXPECT_EQ(righe, (std::vector<std::string>{kTrattini, kTotaliVuoti, kTrattini}));
        EXPECT_EQ(kTotaliVuoti.size(), 200u);
        ui.expectDialog("MenuStampa");  // no printer row: it closes at once, the dialog activates again
        d.Tasto(1).click();
        // Closing the print menu activates the dialog again, and activation fills the list. Six
        // lines here would mean that the old ones had not been cleared first.
        EXPECT_EQ(d.List1->ListCount(), 3) << "the list is rebuilt, not added to";
        EXPECT_EQ(d.List1->List(1), kTotaliVuoti);
    });
    EXPECT_EQ(didascalia, "Situazione dettagliata delle camere del 02/03/2025 (Tutte)");
    const auto stampa = files::ReadAll("fd3");
    ASSERT_TRUE(stampa);
    const std::string intestazione =
        "Cliente                        Ditta                     Agenzia                   Qnt Tipo  Camera Arrivo     "
        "Partenza   Tipo Numero Stato          Data scad. Importo    Arran.   RO  BB  HB  FB  AI";
    // Two characters shorter than a list line: the last heading "AI" starts at column 197, where
    // the fifth board field begins, and that field ends with its "|" at 200.
    EXPECT_EQ(intestazione.size(), 198u);
    // The printout puts the heading between two rules of 131 dashes and then repeats the list
    // lines, including their own 200-character rules.
    EXPECT_EQ(files::SplitLines(*stampa),
              (std::vector<std::string>{std::string(131, '-'), intestazione, std::string(131, '-'), kTrattini,
                                        kTotaliVuoti, kTrattini}));
}

// Which bookings each row label lists, and the caption it gives.
TEST_F(DettaglioGiorno, TheRowLabelChoosesTheStatusesListed) {
    // Booking n gets the n-th status, so the expected numbers read as statuses: 1 is C, 2 is O, 3
    // is T, 4 is D and 5 is R. The last four, 6 to 9, appear under none of the labels tried.
    const char* stati[] = {"C", "O", "T", "D", "R", "W", "I", "A", "P"};
    int n = 1;
    for (const char* s : stati) {
        Prenotazione(n, s);
        Camera(n, "DBL", std::to_string(100 + n));
        ++n;
    }
    struct Caso {
        std::string etichetta, suffisso;
        std::vector<std::string> numeri;
    };
    const std::vector<std::string> cinque{"Pren1", "Pren2", "Pren3", "Pren4", "Pren5"};
    // "Con" joins C with D, and "Opz" joins O with T. "Occ" is a known label that lists no
    // bookings, so it still gets its caption, whereas the unknown "Xyz" leaves the caption without
    // day or suffix.
    const Caso casi[] = {
        {"", " (Tutte)", cinque},
        {"Lib", " (Tutte)", cinque},
        {"Con", " (Prenotazioni Confermate)", {"Pren1", "Pren4"}},
        {"Opz", " (Prenotazioni Opzionate e in attesa Caparra)", {"Pren2", "Pren3"}},
        {"All", " (Allotments)", {"Pren5"}},
        {"Occ", " (Occupate)", {}},
        {"Xyz", "", {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.etichetta);
        Apri("DBL", c.etichetta);
        EXPECT_EQ(Numeri(), c.numeri);
        EXPECT_EQ(didascalia, c.suffisso.empty() ? "Situazione dettagliata delle camere"
                                                 : "Situazione dettagliata delle camere del 02/03/2025" + c.suffisso);
        // The three closing lines are there even when no booking matches.
        EXPECT_EQ(righe.size(), c.numeri.size() + 3);
    }
}

TEST_F(DettaglioGiorno, BookingLinesShowTheDayTheirChargesAndTheBoard) {
    // 7: two charge lines on the day (the last code wins), one outside it.
    Prenotazione(7, "O", "UN NOME DI CLIENTE CHE SUPERA I TRENTA CARATTERI", "20250301");
    // The price 80 and board BB of this room line must not show, because the booking has charge
    // lines on the day and those take their place.
    Camera(7, "DBL", "12", "20250301", "20250304", 2, 1, "80", "BB");
    Addebito(7, "*12", "20250302", "20250303", "BB", "50");
    // Both this line and the previous one cover 2 March, so the amount is 50 + 25,50 = 75,50. HB
    // comes last and replaces BB, which puts the two persons in the third board field.
    Addebito(7, "*12", "20250301", "20250304", "HB", "25,5");
    // Starts on 3 March, one day too late. The amount 999 would stand out in the total if the line
    // were counted.
    Addebito(7, "*12", "20250303", "20250304", "FB", "999");
    Addebito(7, "12", "20250302", "20250303", "FB", "999");  // a guest card's line, not the booking's
    // 8: awaiting deposit, no charges on the day: price and board of the room line.
    Prenotazione(8, "T", "BIANCHI", "20250310");
    // Arrives on the day itself, which counts as occupied. With no charges, amount and board come
    // from here: 1234,50 and RO.
    Camera(8, "SGL", "14", "20250302", "20250303", 1, 1, "1234,5", "RO");
    // 9: a code outside NomiArrangiamenti, and one of an unknown board type.
    Prenotazione(9, "C", "VERDI");
    // Two rooms at price 10, which tells quantity and amount apart in the totals: the rooms add 2,
    // the amount adds 10 once.
    Camera(9, "DBL", "15", "20250301", "20250303", 3, 2, "10", "ZZ");
    Prenotazione(10, "C", "NERI");
    Camera(10, "DBL", "16", "20250301", "20250303", 2, 1, "10", "XX");
    // Not listed: departs on the day, no persons, another hotel, waiting list.
    Prenotazione(11, "C");
    // A departure on 2 March frees the room for that day, so the booking is left out.
    Camera(11, "DBL", "17", "20250227", "20250302");
    Prenotazione(12, "C");
    Camera(12, "DBL", "18", "20250301", "20250303", 0);
    Prenotazione(13, "C", "ALTRO", " ", 2);
    Camera(13, "DBL", "19", "20250301", "20250303", 2, 1, "80", "BB", 2);
    Camera(14, "DBL", "20");  // no booking header

    Apri("Totali", "");
    ASSERT_EQ(Numeri(), (std::vector<std::string>{"Pren7", "Pren8", "Pren9", "Pren10"}));
    const auto corpo = Corpo();
    // The name is cut at 30 characters, which here falls on the blank after SUPERA. The deadline
    // of 1 March has already passed on the day shown, and the booking is listed all the same.
    EXPECT_EQ(corpo[0],
              "UN NOME DI CLIENTE CHE SUPERA |ACME SPA                 |VIAGGI SOLE              |  1|DBL  |12    |"
              "01/03/2025|04/03/2025|Pren|     7|Opzionata     |01/03/2025| €   75,50| HB     |   |   |  2|   |   |");
    // Columns 135 to 170 are status, deadline and amount. The stored deadline of 10 March stays
    // blank for a booking awaiting its deposit, while the option above shows its own.
    EXPECT_EQ(Campo(corpo[1], 135, 36), "Attesa caparra|          | € 1234,50");
    EXPECT_EQ(Campo(corpo[1], 172, 8), " RO     ");
    EXPECT_EQ(Pasti(corpo[1]), "  1|   |   |   |   |");
    EXPECT_EQ(Campo(corpo[2], 84, 3), "  2");
    EXPECT_EQ(Pasti(corpo[2]), "   |   |   |   |   |") << "a code without a row leaves the five fields blank";
    // 180 is 200 less the five board fields of four characters each.
    EXPECT_EQ(corpo[3].size(), 180u) << "a board type outside the table ends the line after the arrangement";
    EXPECT_EQ(corpo[3].back(), '|');
    for (int i = 0; i < 3; ++i) EXPECT_EQ(corpo[i].size(), 200u);
    // Rooms: 1 + 1 + 2 + 1 = 5. Amount: 75,50 + 1234,50 + 10 + 10 = 1330,00. Only bookings 7 and 8
    // have a board field, so the persons are 1 under RO and 2 under HB; those of 9 and 10 enter no
    // count.
    EXPECT_EQ(Totali(), std::string(83, ' ') + "  5" + std::string(74, ' ') + " € 1330,00|        |  1|  0|  2|  0|  0|");
}

TEST_F(DettaglioGiorno, TheRoomTypeOfTheRowNarrowsEveryKindOfLine) {
    Prenotazione(1, "C");
    Camera(1, "DBL", "101");
    Prenotazione(2, "C");
    Camera(2, "SGL", "102");
    Stanza("201", "DBL");
    Stanza("202", "SGL");
    SchedaCliente(500, 1, "201", "OSPITE DBL");
    SchedaCliente(501, 1, "202", "OSPITE SGL");
    // Room 299 is not in the register, so it has no type: it drops out when the row names one and
    // stays in when the whole hotel is shown.
    SchedaCliente(502, 1, "299", "FUORI REGISTRO");
    Inagibile("202", "20250301", "20250302", "Tubo rotto");
    struct Caso {
        std::string tipo;
        std::vector<std::string> numeri;
    } casi[] = {
        {"DBL", {"Pren1", "All.500"}},
        {" SGL ", {"Pren2", "All.501", "Ina."}},
        {"Totali", {"Pren1", "Pren2", "All.500", "All.501", "All.502", "Ina."}},
        {"", {"Pren1", "Pren2", "All.500", "All.501", "All.502", "Ina."}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        // "Lib" is used because it lists all three kinds of line, so one opening shows the
        // narrowing of each.
        Apri(c.tipo, "Lib");
        EXPECT_EQ(Numeri(), c.numeri);
        // Each line here stands for one room, so the room total must equal the number of lines.
        EXPECT_EQ(Campo(Totali(), 84, 3), text::PadLeft(std::to_string(c.numeri.size()), 3));
    }
}

TEST_F(DettaglioGiorno, AllotmentBlocksShowTheRoomsNotYetTaken) {
    // What matters for a block is the count of rooms not yet used on the day, not the 10 of the
    // room lines below. DBL is matched by type and room number and shows 4.
    data.add("Allotments.mdb", "Riserva",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 30}, {"DataAllotments", "20250302"}, {"TipoCamere", "DBL"},
              {"NumeroCamera", "A1"}, {"CamereNonUtilizzate", 4}});
    data.add("Allotments.mdb", "Riserva",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 30}, {"DataAllotments", "20250302"}, {"TipoCamere", "SGL"},
              {"NumeroCamera", " "}, {"CamereNonUtilizzate", 3}});
    // This row is for 3 March, so on 2 March the TRP line has nothing to show and prints 0, not 9
    // or 10. The total is 4 + 3 + 0 = 7.
    data.add("Allotments.mdb", "Riserva",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 30}, {"DataAllotments", "20250303"}, {"TipoCamere", "TRP"},
              {"NumeroCamera", " "}, {"CamereNonUtilizzate", 9}});
    Prenotazione(30, "R", "BLOCCO TOUR");
    Camera(30, "DBL", "A1", "20250301", "20250305", 2, 10);
    Camera(30, "SGL", "B7", "20250301", "20250305", 1, 10);  // found by type alone
    Camera(30, "TRP", "C1", "20250301", "20250305", 3, 10);  // no row for the day
    Apri("Totali", "All");
    const auto corpo = Corpo();
    ASSERT_EQ(corpo.size(), 3u);
    EXPECT_EQ(Campo(corpo[0], 84, 3), "  4");
    EXPECT_EQ(Campo(corpo[1], 84, 3), "  3");
    EXPECT_EQ(Campo(corpo[2], 84, 3), "  0");
    EXPECT_EQ(Campo(corpo[0], 135, 14), "Riserva       ");
    EXPECT_EQ(Campo(Totali(), 84, 3), "  7");
}

TEST_F(DettaglioGiorno, LodgedGuestsAreListedOncePerPartyWithEveryPersonCounted) {
    Stanza("101", "DBL");
    Stanza("305", "DBL");
    Stanza("410", "DBL");
    data.add("AgenzieAbituali.mdb", "AgenzieAbituali", {{"NumeroHotel", 1}, {"Codice", 77}, {"RagioneSociale", "AGENZIA BLU"}});
    // The company to bill is found by hotel and by the guest card's own number, here 4512.
    data.add("Ditta_Intestataria.mdb", "Ditta_Intestataria",
             {{"NumeroHotel", 1}, {"CodiceCliente", 4512}, {"RagioneSociale", "FATTURE SRL"}});
    data.add("Ditta_Intestataria.mdb", "Ditta_Intestataria",
             {{"NumeroHotel", 2}, {"CodiceCliente", 4600}, {"RagioneSociale", "ALTRO HOTEL"}});
    // A party of three in 101 with half board on the day.
    SchedaCliente(4512, 1, "101", "GIALLI ANNA", "N", "20250228", "20250305", 77);
    SchedaCliente(4513, 2, "101", "GIALLI LUCA");
    SchedaCliente(4514, 3, "101", "GIALLI EVA", "S");  // departed, still counted
    Addebito(4512, "101", "20250301", "20250303", "HB", "120");
    // The star makes this a booking's charge, so neither its 999 nor its FB may reach the guest
    // line.
    Addebito(4512, "*101", "20250301", "20250303", "FB", "999");  // a booking's line, not the card's
    // 305: the first card has departed, so no line; a second card of the same room is not a first one.
    SchedaCliente(4600, 1, "305", "PARTITO", "S");
    // The line of a party depends on its first card. That card has departed, so the remaining
    // member does not take its place and room 305 is not listed.
    SchedaCliente(4601, 2, "305", "RIMASTO");
    // 410: no charge line; agency not in the register.
    SchedaCliente(4700, 1, "410", "SENZA ADDEBITI", "N", "20250228", "20250305", 99);
    // Departs on the day; another hotel's guest in the same room number.
    SchedaCliente(4800, 1, "101", "PARTENTE", "N", "20250228", "20250302");
    SchedaCliente(4900, 1, "101", "ALTRO HOTEL", "N", "20250228", "20250305", 0, 2);

    Apri("Totali", "Occ");
    ASSERT_EQ(Numeri(), (std::vector<std::string>{"All.4512", "All.4700"}));
    const auto corpo = Corpo();
    // The 3 under HB are the three cards of the party in room 101, the departed one included. The
    // guest leaving on the day and the guest of hotel 2 share the room number but are not counted.
    EXPECT_EQ(corpo[0],
              "GIALLI ANNA                   |FATTURE SRL              |AGENZIA BLU              |  1|DBL  |101   |"
              "28/02/2025|05/03/2025|All.|  4512|Alloggiato    |          | €  120,00| HB     |   |   |  3|   |   |");
    // Columns 32 to 82 are company and agency with the "|" between them. Agency 99 is not
    // registered and leaves a blank field, not its code.
    EXPECT_EQ(Campo(corpo[1], 32, 51), std::string(25, ' ') + "|" + std::string(25, ' '));
    EXPECT_EQ(Campo(corpo[1], 161, 40), " €    0,00|        |   |   |   |   |   |");
    // Room 410 adds a room but no persons: without a charge line there is no arrangement, hence no
    // board field to count its guest in.
    EXPECT_EQ(Totali(), std::string(83, ' ') + "  2" + std::string(74, ' ') + " €  120,00|        |  0|  0|  3|  0|  0|");

    Apri("Totali", "Con");
    EXPECT_EQ(Numeri(), std::vector<std::string>{}) << "booking labels list no lodged guests";
}

TEST_F(DettaglioGiorno, PaxCamCountsEveryCardOfTheRoomInTheCurrentHotel) {
    SchedaCliente(1, 1, "101", "A");
    SchedaCliente(2, 2, "101", "B", "S");
    SchedaCliente(3, 1, "101", "C", "N", "20250228", "20250302");  // departs on the day
    SchedaCliente(4, 1, "101", "D", "N", "20250228", "20250305", 0, 2);
    SchedaCliente(5, 1, "102", "E");
    Apri("Totali", "", [](DettaglioDispo& d) {
        // On 2 March cards A and B count, and C is leaving. One day earlier C is still there,
        // which makes three.
        EXPECT_EQ(d.PaxCam("101", "20250302"), 2);
        EXPECT_EQ(d.PaxCam("101", "20250301"), 3);
        EXPECT_EQ(d.PaxCam("103", "20250302"), 0);
        // The hotel is read at the time of the call, not kept from the load: the same open dialog
        // now finds only the card of hotel 2. It is set back before the dialog closes.
        core::G().NumeroHotel = 2;
        EXPECT_EQ(d.PaxCam("101", "20250302"), 1);
        core::G().NumeroHotel = 1;
    });
}

TEST_F(DettaglioGiorno, OutOfOrderRoomsIncludeTheirLastDay) {
    Stanza("12", "DBL");
    // The period ends on the day shown and still counts, whereas a booking ending then would not.
    Inagibile("12", "20250225", "20250302", "UNA NOTA DI MANUTENZIONE MOLTO LUNGA");
    Inagibile("13", "20250303", "20250310", "DOMANI");
    Apri("Totali", "Occ");
    ASSERT_EQ(Corpo().size(), 1u);
    // The note goes into the company field and is cut to 25 characters. The number stays blank and
    // the amount is zero, yet the room counts as one in the totals.
    EXPECT_EQ(Corpo()[0],
              "Inagibile                     |UNA NOTA DI MANUTENZIONE |                         |  1|DBL  |12    |"
              "25/02/2025|02/03/2025|Ina.|      |Camera inag.  |          | €    0,00|        |   |   |   |   |   |");
    EXPECT_EQ(Campo(Totali(), 84, 3), "  1");
}

// A hotel without the suite's front desk has no guest cards and no
// out-of-service periods: the day lists its bookings, every room and person
// of the cards counts as none, and neither file is made.
TEST_F(DettaglioGiorno, WithoutTheFrontDesksFilesTheDayListsItsBookingsAndMakesNoFile) {
    Stanza("101", "DBL");
    Prenotazione(1, "C");
    Camera(1, "DBL", "101");
    // "Occ" looks only for guests and out-of-service rooms, "Lib" and the empty label for all
    // kinds, so the absent files are met both with and without bookings beside them.
    for (const char* etichetta : {"", "Occ", "Lib"}) {
        SCOPED_TRACE(etichetta);
        Apri("Totali", etichetta, [](DettaglioDispo& d) { EXPECT_EQ(d.PaxCam("101", "20250302"), 0); });
        EXPECT_EQ(Numeri(), std::string(etichetta) == "Occ" ? std::vector<std::string>{}
                                                            : std::vector<std::string>{"Pren1"});
        // Looking for cards must not create an empty database as a side effect.
        EXPECT_FALSE(db::FileExists("Scheda_Cliente.mdb"));
        EXPECT_FALSE(db::FileExists("Generico.mdb"));
    }
}

TEST_F(DettaglioGiorno, ChoosingALineHandsItToASecondCopy) {
    Prenotazione(7, "C");
    Camera(7, "DBL", "12", "20250301", "20250304");
    Prenotazione(123456, "C");
    Camera(123456, "DBL", "14", "20250301", "20250304");
    Stanza("305", "DBL");
    SchedaCliente(4512, 1, "305", "OSPITE");
    Inagibile("13", "20250301", "20250302", "GUASTO");
    auto book = [] { return files::ReadAll("book3.pss"); };

    Apri("Totali", "", [&](DettaglioDispo& d) {
        // Four lines of rooms and the three closing ones, in the order bookings, guests,
        // out-of-service rooms. The indexes selected below rely on this order.
        ASSERT_EQ(d.List1->ListCount(), 7);
        d.List1->select(0);
        // The record holds the number padded with zeros to five digits, P for a booking, the room
        // and both dates in display form.
        EXPECT_EQ(book(), "00007,P,12,01/03/2025,04/03/2025,\r\n");
        ASSERT_EQ(ui.started().size(), 1u);
        EXPECT_EQ(ui.started()[0].kind, process::RecordingLauncher::Kind::Self);

        d.List1->select(1);
        // Five is a minimum width: a six-digit number is written whole.
        EXPECT_EQ(book(), "123456,P,14,01/03/2025,04/03/2025,\r\n");
        EXPECT_EQ(ui.started().size(), 2u);

        d.List1->select(2);
        // A lodged guest is marked O instead of P. The file is written, but the count of started
        // copies stays at two, as the last check confirms.
        EXPECT_EQ(book(), "04512,O,305,28/02/2025,05/03/2025,\r\n");
        d.List1->select(3);
        EXPECT_EQ(book(), "") << "an out-of-order room empties the file";
        // The file is filled again on purpose. Had it stayed empty, the next check could not tell
        // lines that leave it alone from lines that empty it.
        d.List1->select(2);
        EXPECT_EQ(book(), "04512,O,305,28/02/2025,05/03/2025,\r\n");
        for (int i : {4, 5, 6}) d.List1->select(i);  // dash and totals lines hand nothing over
        EXPECT_EQ(book(), "04512,O,305,28/02/2025,05/03/2025,\r\n");
        EXPECT_EQ(ui.started().size(), 2u) << "only booking lines start a copy";
    });
}

TEST_F(DettaglioGiorno, TheFontButtonsKeepTheListHeight) {
    Apri("Totali", "", [](DettaglioDispo& d) {
        const int altezza = d.AltezzaLista;
        EXPECT_EQ(altezza, d.List1->Height());
        // Twelve steps down are enough to reach the smallest size. The height must hold at each
        // step, not only at the end.
        for (int i = 0; i < 12; ++i) {
            d.Tasto(3).click();
            EXPECT_EQ(d.List1->Height(), altezza);
        }
        EXPECT_GE(d.List1->Font().Size, 4.0);
        // Heading and list must share one size, or the column titles would no longer stand over
        // their columns.
        EXPECT_EQ(d.List1->Font().Size, d.Label1->Font().Size);
        d.Tasto(2).click();
        EXPECT_EQ(d.List1->Height(), altezza);
        EXPECT_EQ(d.List1->Font().Size, 5.0);
    });
}

TEST_F(DettaglioGiorno, AFailingReadIsToldAndLeavesTheListEmpty) {
    // A data file that is not a database.
    data.writeText("Scheda_Prenotazione.mdb", {"Standard Jet DB"});
    // Only the day is set; type and label keep what the reset of the globals left.
    core::G().CriteriRicerca.CercaDitta = kGiorno;
    ui.expectDialog("DettaglioDispo", [](forms::Form& f) {
        auto& d = static_cast<DettaglioDispo&>(f);
        // Zero lines, not three: after a failed read even the dashes and the zero totals are
        // missing, so the list cannot be taken for an empty day.
        EXPECT_EQ(d.List1->ListCount(), 0);
        d.Tasto(0).click();
    });
    ui.expectMsgBox(forms::TextMatch::StartsWith("Impossibile leggere la situazione del giorno 02/03/2025"),
                    "Situazione dettagliata delle camere", forms::vbOK, forms::vbExclamation);
    availability::ApriDettaglioDispo();
    ui.verifyAllExpectationsMet();
}

// A value wider than its field is written whole and pushes the rest of the line along.
TEST(RigaDettaglio, WideValuesAreWrittenWhole) {
    availability::RigaDettaglio r;
    r.cliente = "A";
    r.quantita = "1";
    r.tipo = "DBL";
    r.camera = "12";
    r.arrivo = "20250301";
    r.partenza = "20250304";
    r.genere = "Pren";
    r.numero = "1234567";
    r.stato = "Confermata";
    // A raw unit is a ten-thousandth, so 7800 adds 0,78 and the amount is 123456,78.
    r.importo = text::Currency(123456) + text::Currency::FromRaw(7800);
    r.arrangiamento = "MEZZAPEN";
    r.trattamento = 2;
    r.persone = 2;
    const std::string riga = availability::ComponiRigaDettaglio(r);
    // Three values each exceed their field by one: a seven-digit number in 6, an amount of 11
    // characters in 10 and an arrangement of 9, with its leading blank, in 8.
    EXPECT_EQ(riga.size(), 200u + 1 + 1 + 1);
    EXPECT_EQ(riga.substr(127, 8), "1234567|");
    EXPECT_NE(riga.find("| €123456,78| MEZZAPEN|   |   |  2|   |   |"), std::string::npos);

    availability::TotaliDettaglio t;
    t.camere = 1234;
    t.importo = text::Currency(5);
    t.persone[4] = 1000;
    const std::string totali = availability::RigaTotaliDettaglio(t);
    EXPECT_EQ(totali.substr(83, 4), "1234");
    EXPECT_EQ(totali.substr(totali.size() - 5), "1000|");
    // The rooms and the last person count each need four characters where three are reserved, so
    // the line grows from 200 to 202.
    EXPECT_EQ(totali.size(), 202u);
}

}  // namespace
