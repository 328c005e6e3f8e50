// The save and the free-room check a step beside their usual road: another
// workstation saves, cancels, deletes or moves the booking between this
// screen's load and its save; a chain of room changes saved again and its
// rooms then offered to other bookings; a change written in other letters;
// the automatic room choice among rooms that other bookings' changes take or
// leave; a change of a booking drawn from an allotment block; the meal plan
// of a booking with a change whose stay is moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "booking_screen/cambi_camere_test_fixture.h"
#include "booking_screen/postazioni_finestre_fixture.h"
#include "core/registrazione.h"
#include "testsupport/archivio.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("*/RegistraDopoAltraPostazione.*:CambiAccanto.*:*/SceltaAccanto.*:*/CambiLettere.*:AllotmentAccanto.*:*/PianoAccanto.*");

namespace {

using namespace postazioni_prova;

// What workstation 2 does to booking 42 while workstation 1 shows it.
enum class Altrove { Salvata, Annullata, Eliminata, Spostata };

const char* Nome(Altrove a) {
    switch (a) {
        case Altrove::Salvata: return "Saved";
        case Altrove::Annullata: return "Cancelled";
        case Altrove::Eliminata: return "DeletedForGood";
        default: return "MovedToAnotherHotel";
    }
}

// "&Cancella" kept as a cancelled booking (not for good).
void Annulla(forms::HeadlessDriver& ui, RIVizivNDT& s) {
    const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
    ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, domanda);
    ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "RINUNCIA DEL CLIENTE");
    ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo, domanda);
    s.Tasto(1).click();
    ui.verifyAllExpectationsMet();
}

class RegistraDopoAltraPostazione : public PostazioniFinestre,
                                    public ::testing::WithParamInterface<std::tuple<Altrove, bool>> {};

// Workstation 1 loads booking 42 (stamped, or stored before stamps were, so
// without one) and changes its telephone, its persons and its room line;
// workstation 2 then saves, cancels, deletes or moves it. Workstation 1's
// "&Registra" is refused with the box that says so, and writes nothing
// anywhere in the folder; the card stays as typed.
TEST_P(RegistraDopoAltraPostazione, TheSaveIsRefusedWithTheBoxAndWritesNothing) {
    const auto [altrove, senzaVersione] = GetParam();
    if (senzaVersione)
        db::OpenDatabase("Scheda_Prenotazione.mdb")
            .Execute("DELETE FROM Versioni_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {1, 42});
    Pipe pronta, via, rifiutata, esci;
    const pid_t prima = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        s.Text1(3).type("0699999");
        s.List1(2).select(0);
        s.Text1(15).pressEnter();
        s.Text1(20).SetText("3");
        s.Tasto(10).click();
        s.Text1(4).SetText("3");
        ui.verifyAllExpectationsMet();
        pronta.Send();
        ASSERT_TRUE(via.Wait(60000));
        RegistraSuperata(ui, s);
        EXPECT_EQ(s.Text1(3).Text(), "0699999");
        EXPECT_EQ(Persone(s), 3);
        rifiutata.Send();
        ASSERT_TRUE(esci.Wait(60000));
        s.Tasto(4).click();
    });
    ASSERT_TRUE(Attendi(pronta, prima));
    switch (altrove) {
        case Altrove::Salvata: EXPECT_TRUE(Finita(Postazione(2, CambiaTelefono))); break;
        case Altrove::Annullata:
            EXPECT_TRUE(Finita(Postazione(2, [](forms::HeadlessDriver& ui, RIVizivNDT& s) {
                Trova(ui, s);
                Annulla(ui, s);
                s.Tasto(4).click();
            })));
            break;
        case Altrove::Eliminata: EXPECT_TRUE(CancellataDallaSeconda()); break;
        case Altrove::Spostata: EXPECT_TRUE(SpostataDallaSeconda()); break;
    }
    const std::vector<std::string> statoPrima = StatoArchivio();
    via.Send();
    ASSERT_TRUE(Attendi(rifiutata, prima));
    EXPECT_EQ(DifferenzeArchivio(statoPrima, StatoArchivio()), std::vector<std::string>{});
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
    esci.Send();
    EXPECT_TRUE(Finita(prima));
    EXPECT_EQ(Righe("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 1, 42),
              altrove == Altrove::Salvata || altrove == Altrove::Annullata ? 1 : 0);
    EXPECT_EQ(Righe("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 2, 41), altrove == Altrove::Spostata ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Altrove, RegistraDopoAltraPostazione,
                         ::testing::Combine(::testing::Values(Altrove::Salvata, Altrove::Annullata,
                                                              Altrove::Eliminata, Altrove::Spostata),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Altrove, bool>>& i) {
                             return std::string(Nome(std::get<0>(i.param))) +
                                    (std::get<1>(i.param) ? "_Unstamped" : "_Stamped");
                         });

}  // namespace

namespace booking_screen::test {
namespace {

// Rooms 101 to 108 (DBL) for the changes of several bookings.
class CambiAccanto : public CambiBase {
protected:
    CambiAccanto() {
        for (const char* n : {"101", "103", "105", "106", "107", "108"})
            data.add("NumeriCamere.mdb", "NumeriCamere",
                     {{"NumeroHotel", 1}, {"NumeroCamera", n}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
    }
    // The stored booking loaded on the screen, as the clerk finds it.
    void Trova(int32_t n) {
        core::G().NumeroPrenotazione = n;
        screen.RecuperaPrenotazione();
        screen.PrenotazioneCaricata = 1;
        ui.verifyAllExpectationsMet();
    }
    // The rooms of the lines on the screen, in text order.
    std::vector<std::string> CamereInLista() {
        std::vector<std::string> v;
        for (int i = 0; i < screen.List1(2).ListCount(); ++i)
            v.push_back(text::Trim(RigaCameraPreno::Parse(screen.List1(2).List(i)).NumeroCamera));
        std::sort(v.begin(), v.end());
        return v;
    }
};

// Booking 7 on room 106 for 1-7 June, its guests moved on to 107 on 3 June
// and on to 108 on 5 June. Loaded, its stay lengthened by a night and
// saved: the chain stays as it was, its last link now to the 8th. Then a
// new card is offered each room on nights of the chain: the line is refused,
// with who holds the room, where the chain holds it; confirmed and saved
// where its guests have left it or are not yet in it.
TEST_F(CambiAccanto, AChainSavedAgainHoldsItsRoomsAgainstEveryNextBooking) {
    Memorizzata(7, "106", "20240601", "20240607");
    Cambio(7, "20240603", "106", "107");
    Cambio(7, "20240605", "107", "108");
    Trova(7);
    screen.List1(2).select(0);
    screen.Text1(16).SetText("08/06/2024");
    screen.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    Registra("7");
    ASSERT_EQ(Stanze(7), std::vector<std::string>{"106 20240601-20240608"});
    ASSERT_EQ(Cambi(7), (std::vector<std::string>{"20240603 106 107", "20240605 107 108"}));

    const std::string prenotazione = "Trovata Prenotazione n. 7", cambio = "Trovato Cambio Camera della Prenotazione n. 7";
    struct Offerta {
        const char* camera;
        const char *dal, *al;
        std::string presa;  // who holds it ("" free)
    };
    const Offerta offerte[] = {
        {"106", "01/06/2024", "03/06/2024", prenotazione}, {"106", "02/06/2024", "04/06/2024", prenotazione},
        {"107", "03/06/2024", "05/06/2024", cambio},       {"107", "04/06/2024", "06/06/2024", cambio},
        {"108", "07/06/2024", "08/06/2024", cambio},       {"108", "05/06/2024", "06/06/2024", cambio},
        {"106", "03/06/2024", "08/06/2024", ""},           {"107", "01/06/2024", "03/06/2024", ""},
        {"107", "05/06/2024", "08/06/2024", ""},           {"108", "01/06/2024", "05/06/2024", ""},
        {"108", "08/06/2024", "10/06/2024", ""},
    };
    int numero = 42;
    for (const Offerta& o : offerte) {
        SCOPED_TRACE(std::string(o.camera) + " " + o.dal + "-" + o.al);
        screen.Text1(0).SetText("VERDI");
        screen.Text1(4).SetText("2");
        screen.Text1(15).SetText(o.dal);
        screen.Text1(16).SetText(o.al);
        screen.Text1(17).SetText("1");
        screen.Text1(18).SetText(o.camera);
        screen.Text1(19).SetText("DBL");
        screen.Text1(20).SetText("2");
        screen.Text1(21).SetText("bb");
        screen.Text1(22).SetText("90");
        if (!o.presa.empty())
            ui.expectMsgBox("La camera non è disponibile!\r\n" + o.presa, "Disponibilità", vbOK, forms::vbExclamation);
        screen.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (!o.presa.empty()) {
            EXPECT_EQ(screen.List1(2).ListCount(), 0);
            continue;
        }
        ASSERT_EQ(screen.List1(2).ListCount(), 1);
        // The save asks the room again, with the booking's rows and changes read together.
        Registra(std::to_string(numero));
        EXPECT_EQ(Stanze(numero), std::vector<std::string>{std::string(o.camera) + " " + core::DataDaVideo(o.dal) + "-" +
                                                            core::DataDaVideo(o.al)});
        ++numero;
    }
    EXPECT_EQ(Stanze(7), std::vector<std::string>{"106 20240601-20240608"});
    EXPECT_EQ(Cambi(7), (std::vector<std::string>{"20240603 106 107", "20240605 107 108"}));
}

// Rooms named with letters, and a change stored as another program wrote
// it: other letters, a trailing blank. Booking 7 on "A2" for 1-5 June moves
// to "A1" on 3 June, its change stored as `lasciata` to `presa`; the new
// automatic choice takes the room the guests left, and the new card is
// offered each room on the nights either holds them; the save of a card on
// nights the change frees goes through.
struct Lettere {
    const char *nome, *lasciata, *presa;
};

void PrintTo(const Lettere& l, std::ostream* os) { *os << l.nome; }

class CambiLettere : public CambiAccanto, public ::testing::WithParamInterface<Lettere> {};

TEST_P(CambiLettere, AChangeWrittenInOtherLettersHoldsAndFreesItsRoomsAsTyped) {
    data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "STE"}, {"Tipologia", "C"}, {"Quantita", 2}});
    for (const char* n : {"A1", "A2"})
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 1}, {"NumeroCamera", n}, {"TipoCamera", "STE"}, {"PostiLetto", 2}, {"Agibile", "S"}});
    Memorizzata(7, "A2");
    Cambio(7, "20240603", GetParam().lasciata, GetParam().presa);
    // The automatic choice between the two on the nights the change moves
    // the guests to A1: A2, which they left.
    screen.Text1(0).SetText("NERI");
    screen.Text1(4).SetText("2");
    screen.Text1(15).SetText("03/06/2024");
    screen.Text1(16).SetText("05/06/2024");
    screen.Text1(17).SetText("1");
    screen.Text1(18).SetText("");
    screen.Text1(19).SetText("STE");
    screen.Text1(20).SetText("2");
    screen.Text1(21).SetText("bb");
    screen.Text1(22).SetText("90");
    screen.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", vbYes,
                    forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", vbNo, forms::vbQuestion);
    screen.List1(2).select(0);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(CamereInLista(), std::vector<std::string>{"A2"});
    screen.List1(2).Clear();
    struct Offerta {
        const char* camera;
        const char *dal, *al;
        const char* presa;  // who holds it (nullptr free)
    };
    const Offerta offerte[] = {
        {"A1", "03/06/2024", "05/06/2024", "Trovato Cambio Camera della Prenotazione n. 7"},
        {"A1", "04/06/2024", "06/06/2024", "Trovato Cambio Camera della Prenotazione n. 7"},
        {"A2", "02/06/2024", "04/06/2024", "Trovata Prenotazione n. 7"},
        {"A2", "03/06/2024", "05/06/2024", nullptr},
        {"A1", "01/06/2024", "03/06/2024", nullptr},
    };
    int numero = 42;
    for (const Offerta& o : offerte) {
        SCOPED_TRACE(std::string(o.camera) + " " + o.dal + "-" + o.al);
        screen.Text1(0).SetText("VERDI");
        screen.Text1(4).SetText("2");
        screen.Text1(15).SetText(o.dal);
        screen.Text1(16).SetText(o.al);
        screen.Text1(17).SetText("1");
        screen.Text1(18).SetText(o.camera);
        screen.Text1(19).SetText("STE");
        screen.Text1(20).SetText("2");
        screen.Text1(21).SetText("bb");
        screen.Text1(22).SetText("90");
        if (o.presa)
            ui.expectMsgBox("La camera non è disponibile!\r\n" + std::string(o.presa), "Disponibilità", vbOK,
                            forms::vbExclamation);
        screen.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (o.presa) {
            EXPECT_EQ(screen.List1(2).ListCount(), 0);
            continue;
        }
        ASSERT_EQ(screen.List1(2).ListCount(), 1);
        Registra(std::to_string(numero));
        EXPECT_EQ(Stanze(numero), std::vector<std::string>{std::string(o.camera) + " " + core::DataDaVideo(o.dal) + "-" +
                                                            core::DataDaVideo(o.al)});
        ++numero;
    }
}

INSTANTIATE_TEST_SUITE_P(Lettere, CambiLettere,
                         ::testing::Values(Lettere{"AsTyped", "A2", "A1"}, Lettere{"LowerCase", "a2", "a1"},
                                           Lettere{"TrailingBlank", "A2 ", "a1 "}),
                         [](const ::testing::TestParamInfo<Lettere>& i) { return std::string(i.param.nome); });

// Booking 42 on room 104 for 1-5 June with a meal plan on each day of its
// stay (k breakfasts on the k-th day) and its guests moved to 102 on 3 June.
// Its stay moved, shortened or lengthened on its room line and saved: the
// plan follows the stay as stored before the save, read with its changes,
// and the change its stay leaves on no night is dropped and named.
struct Spostamento {
    const char *nome, *dal, *al;
    std::vector<std::string> piano;  // "YYYYMMDD breakfasts" in day order
    std::vector<std::string> cambi;
    std::string avviso;  // the plan's box ("" none)
};

void PrintTo(const Spostamento& s, std::ostream* os) { *os << s.nome; }

class PianoAccanto : public CambiAccanto, public ::testing::WithParamInterface<Spostamento> {};

TEST_P(PianoAccanto, TheMealPlanFollowsTheStayItsChangesAreReadWith) {
    const Spostamento& caso = GetParam();
    Compila("ROSSI", "2", {Camera("104", "01/06/2024", "05/06/2024")});
    Registra("42");
    Cambio(42, "20240603", "104", "102");
    for (int g = 1; g <= 5; ++g)
        data.add("PPasti.mdb", "PPasti",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"Registrazione", " "}, {"Tipo", "P"},
                  {"DataRif", "2024060" + std::to_string(g)}, {"Colazione", g}, {"Cena", 2}});
    Trova(42);
    screen.List1(2).select(0);
    screen.Text1(15).SetText(caso.dal);
    screen.Text1(16).SetText(caso.al);
    screen.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    if (caso.cambi.empty())
        ui.expectMsgBox("I cambi camera che non spostano più nessuno sono stati tolti:\r\nil cambio del 03/06/2024 "
                        "verso la camera 102 (la sua data non è più una notte del soggiorno)",
                        "Cambio Camera", vbOK, forms::vbExclamation);
    if (!caso.avviso.empty()) ui.expectMsgBox(forms::StartsWith(caso.avviso), "Piano Pasti", vbOK, forms::vbExclamation);
    Registra("42");
    std::vector<std::string> piano;
    for (auto& r : data.rows("PPasti.mdb", "PPasti", "NumeroHotel = 1 and Tipo = 'P' and NumeroPrenotazione = 42"))
        piano.push_back(text::Trim(r["DataRif"].AsString()) + " " +
                        std::to_string(static_cast<long>(r["Colazione"].AsDouble())));
    std::sort(piano.begin(), piano.end());
    EXPECT_EQ(piano, caso.piano);
    EXPECT_EQ(Cambi(42), caso.cambi);
}

INSTANTIATE_TEST_SUITE_P(
    Soggiorni, PianoAccanto,
    ::testing::Values(
        Spostamento{"MovedPastTheChange",
                    "11/06/2024",
                    "15/06/2024",
                    {"20240611 1", "20240612 2", "20240613 3", "20240614 4", "20240615 5"},
                    {},
                    ""},
        Spostamento{"MovedADayLater",
                    "02/06/2024",
                    "06/06/2024",
                    {"20240602 1", "20240603 2", "20240604 3", "20240605 4", "20240606 5"},
                    {"20240603 104 102"},
                    ""},
        Spostamento{"ShortenedBeforeTheChange",
                    "01/06/2024",
                    "03/06/2024",
                    {"20240601 1", "20240602 2", "20240603 3"},
                    {},
                    "Il piano pasti non ha più i giorni tolti dal soggiorno: "}),
    [](const ::testing::TestParamInfo<Spostamento>& i) { return std::string(i.param.nome); });

// A booking drawn from a company's allotment block (the block's own room
// 101), its guests moved to 102 on 2 June, loaded, its telephone changed and
// saved: the change stays, the block's use is neither given back nor counted
// twice, and the change still holds 102 against a new card on its night.
class AllotmentAccanto : public RegistrazioneAllotment {
protected:
    AllotmentAccanto() {
        core::G().DataOggi = "20240520";
        for (const char* n : {"101", "102"})
            data.add("NumeriCamere.mdb", "NumeriCamere",
                     {{"NumeroHotel", 1}, {"NumeroCamera", n}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
    }
};

TEST_F(AllotmentAccanto, AChangeOfABookingDrawnFromABlockStaysThroughItsSave) {
    DallAllotment();
    Compila("BIANCHI", "2", {Camera("101", "01/06/2024", "03/06/2024")});
    Registra("42");
    ASSERT_EQ(Stato(42), "DD");
    const std::vector<long> uso{1, 1, 0, 0, 0};
    ASSERT_EQ(Usate("DBL"), uso);
    data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
             {{"NumeroHotel", 1}, {"CodiceCliente", 0}, {"NumeroPrenotazione", 42}, {"DataCambio", "20240602"},
              {"NumeroCameraP", "101"}, {"NumeroCameraD", "102"}, {"Registrazione", " "}});

    Ricarica(42);
    screen.PrenotazioneCaricata = 1;
    screen.Text1(3).SetText("0612345");
    Registra("42");
    EXPECT_EQ(Stato(42), "DD");
    EXPECT_EQ(Usate("DBL"), uso);
    EXPECT_EQ(Blocco(), std::vector<std::string>{"101 20240603-20240610"});
    const auto cambi = data.rows("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", "NumeroPrenotazione = 42", {});
    ASSERT_EQ(cambi.size(), 1u);
    EXPECT_EQ(text::Trim(cambi[0].at("NumeroCameraD").AsString()), "102");

    for (const auto& [dal, al, libera] : {std::tuple("02/06/2024", "03/06/2024", false),
                                          std::tuple("03/06/2024", "05/06/2024", true)}) {
        SCOPED_TRACE(std::string(dal) + "-" + al);
        screen.Text1(0).SetText("VERDI");
        screen.Text1(4).SetText("2");
        screen.List1(2).Clear();
        screen.Text1(15).SetText(dal);
        screen.Text1(16).SetText(al);
        screen.Text1(17).SetText("1");
        screen.Text1(18).SetText("102");
        screen.Text1(19).SetText("DBL");
        screen.Text1(20).SetText("2");
        screen.Text1(21).SetText("bb");
        screen.Text1(22).SetText("90");
        if (!libera)
            ui.expectMsgBox("La camera non è disponibile!\r\nTrovato Cambio Camera della Prenotazione n. 42",
                            "Disponibilità", forms::vbOK, forms::vbExclamation);
        screen.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(screen.List1(2).ListCount(), libera ? 1 : 0);
    }
}

// The automatic room choice asks the first rooms one by one and reads what
// holds the others at once: on either road a room another booking's change
// takes its guests into is not chosen, and a room a change took them out of
// is chosen from that night on. Booking 7 moves from 101 to 102 on 3 June,
// booking 8 from 103 to 105.
struct Scelta {
    const char *nome, *dal, *al;
    int quante;
    std::vector<std::string> camere;
};

void PrintTo(const Scelta& s, std::ostream* os) { *os << s.nome; }

class SceltaAccanto : public CambiAccanto, public ::testing::WithParamInterface<Scelta> {};

TEST_P(SceltaAccanto, TheAutomaticChoiceSkipsRoomsOtherBookingsChangesHold) {
    const Scelta& caso = GetParam();
    Memorizzata(7, "101");
    Cambio(7, "20240603", "101", "102");
    Memorizzata(8, "103");
    Cambio(8, "20240603", "103", "105");
    screen.Text1(0).type("verdi");
    screen.Text1(4).type(std::to_string(2 * caso.quante));
    screen.Text1(10).type("010624");
    screen.Text1(15).SetText(caso.dal);
    screen.Text1(16).SetText(caso.al);
    screen.Text1(17).SetText(std::to_string(caso.quante));
    screen.Text1(18).SetText("");
    screen.Text1(19).SetText("DBL");
    screen.Text1(20).SetText(std::to_string(2 * caso.quante));
    screen.Text1(21).SetText("bb");
    screen.Text1(22).SetText("90");
    screen.Tasto(10).click();
    ui.verifyAllExpectationsMet();
    ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", vbYes,
                    forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", vbNo, forms::vbQuestion);
    screen.List1(2).select(0);
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(CamereInLista(), caso.camere);
    // The save's own check of each room finds them free too.
    Registra("42");
    std::vector<std::string> stanze;
    for (const std::string& c : caso.camere)
        stanze.push_back(c + " " + core::DataDaVideo(caso.dal) + "-" + core::DataDaVideo(caso.al));
    EXPECT_EQ(Stanze(42), stanze);
}

INSTANTIATE_TEST_SUITE_P(
    Notti, SceltaAccanto,
    ::testing::Values(Scelta{"AfterTheChanges", "03/06/2024", "05/06/2024", 4, {"101", "103", "104", "106"}},
                      Scelta{"BeforeTheChanges", "01/06/2024", "03/06/2024", 3, {"102", "104", "105"}},
                      Scelta{"AcrossTheChanges", "02/06/2024", "04/06/2024", 2, {"104", "106"}}),
    [](const ::testing::TestParamInfo<Scelta>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace booking_screen::test
