// Demo booking 2 of today's season and of the archived season 2025 (the same
// stay, a year's registration apart), each with rows of its own in every
// window that writes them; one season's booking then saved, cancelled,
// deleted for good or moved to another hotel (and brought back): the other
// season's booking keeps every row it had, and the outside system hears only
// of what today's rooms do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "booking_records/CambiaHotel.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/Operatore.h"
#include "core/dates.h"
#include "core/modifica.h"
#include "core/globals.h"
#include "core/righe_stagione.h"
#include "core/testo.h"
#include "occupancy/occupancy.h"
#include "platform/files/files.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "tools/demo_stagioni_fixture.h"

RIVIZIV_SERVER_TESTS("Strade/DemoStagioniStrade.*:Camere/DemoStagioniCamere.*:Strade/DemoStagioniCanali.*:Strade/DemoStagioniFogli.*:Strade/DemoStagioniPostazioni.*");

namespace {

using namespace demo_prova;
using namespace demo_stagioni;

// The last two fail on their way (a step of the change refused): the change
// is undone whole.
enum class Strada { Salva, Cancella, Elimina, Sposta, SpostaAnnullato, EliminaFallita, SpostaFallito };
const std::pair<Strada, const char*> Strade[] = {
    {Strada::Salva, "Salva"},
    {Strada::Cancella, "Cancella"},
    {Strada::Elimina, "Elimina"},
    {Strada::Sposta, "Sposta"},
    {Strada::SpostaAnnullato, "SpostaAnnullato"},
    {Strada::EliminaFallita, "EliminaFallita"},
    {Strada::SpostaFallito, "SpostaFallito"},
};

class DemoStagioniStrade : public DemoStagioniFinestre {
protected:
    // The copy of the program started again on season `archiviata`.
    RIVizivNDT& Passa(bool archiviata) {
        ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", archiviata ? "2025" : "");
        RIVizivNDT& s = CopiaAvviata();
        ui.verifyAllExpectationsMet();
        return s;
    }
    // The plan written covers a part of the stay: every save says so.
    void PianoParziale() {
        ui.expectMsgBox(forms::StartsWith("Il piano pasti non ha i nuovi giorni del soggiorno: "), "Piano Pasti",
                        forms::vbOK, forms::vbExclamation);
    }
    // Every window's rows of booking 2, under hotel `hotel` and number `n`,
    // counted by mark, in the file season `prefisso` reads them from.
    std::map<std::string, std::map<std::string, int>> Tutte(const std::string& prefisso, int hotel = demo::Hotel,
                                                             int n = 2) {
        std::map<std::string, std::map<std::string, int>> v;
        for (const Finestra& f : Finestre) {
            const std::string file = (core::TabellaDellaStagione(f.tabella) ? prefisso : std::string()) + f.file;
            if (!db::FileExists(file)) continue;
            for (auto& r : data.rows(file, f.tabella, "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n}))
                ++v[f.tabella][r[core::CampoMarca].IsNull() ? std::string() : text::Trim(r[core::CampoMarca].AsString())];
        }
        return v;
    }
};

TEST_P(DemoStagioniStrade, ARoadOnOneSeasonsBookingLeavesTheOtherSeasonsRowsWhole) {
    const Strada strada = Strade[std::get<0>(GetParam())].first;
    const bool archiviata = std::get<1>(GetParam());
    const auto [arrivo, partenza] = Soggiorno214();
    ASSERT_FALSE(arrivo.empty());
    // Both seasons' booking 2 get a row of every window: the other season's first.
    RIVizivNDT* s = &Apri(!archiviata);
    for (bool questa : {false, true}) {
        if (questa) s = &Passa(archiviata);
        Trova(*s, 2);
        for (const Finestra& f : Finestre) Scrivi(*s, f.nome, arrivo, partenza);
    }
    const std::string stagione = archiviata ? "2025" : "", altraStagione = archiviata ? "" : "2025";
    const std::string propria = Marca(stagione), altra = Marca(altraStagione);
    ASSERT_NE(propria, altra);
    const auto sole = [&](const std::map<std::string, std::map<std::string, int>>& tutte, const std::string& marca) {
        std::map<std::string, int> v;
        for (const auto& [tabella, perMarca] : tutte)
            if (perMarca.count(marca)) v[tabella] = perMarca.at(marca);
        return v;
    };
    const auto primaQui = Tutte(stagione), primaLa = Tutte(altraStagione);
    const std::map<std::string, int> proprie = sole(primaQui, propria), altre = sole(primaLa, altra);
    ASSERT_EQ(proprie.size(), std::size(Finestre));
    ASSERT_EQ(altre.size(), std::size(Finestre));
    // Today's season's room check, whichever season the copy has open.
    const auto occupataOggiOra = [&] {
        const std::string aperta = core::G().PrefissoStagione;
        core::G().PrefissoStagione.clear();
        const bool occupata = !occupancy::CtrlCameraOccupata("214", Video(arrivo), Video(partenza), "P", 0);
        core::G().PrefissoStagione = aperta;
        return occupata;
    };
    const bool occupataOggi = occupataOggiOra();

    // Today's booking 2 reloaded on the card before the road.
    s = &Passa(archiviata);
    Trova(*s, 2);
    int32_t nuovo = 0;
    switch (strada) {
    case Strada::Salva:
        Operatore();
        // The archived season's booking is checked against its own season's
        // rooms: today's booking 2 on the same room and nights is no conflict.
        PianoParziale();
        ui.expectMsgBox("Numero assegnato : 2", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s->Tasto(0).click();
        ui.verifyAllExpectationsMet();
        break;
    case Strada::Cancella:
        Cancella(*s, false);
        break;
    case Strada::Elimina:
        Cancella(*s, true);
        break;
    case Strada::EliminaFallita:
        core::FallisciAlPasso("cancella-laterali");
        ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "RINUNCIA DEL CLIENTE");
        ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2);
        Operatore();
        ui.expectMsgBox(forms::StartsWith("La cancellazione non è riuscita:"), "Cancella Prenotazione", forms::vbOK,
                        forms::vbCritical);
        s->Tasto(1).click();
        ui.verifyAllExpectationsMet();
        core::FallisciAlPasso("");
        break;
    case Strada::SpostaFallito:
        core::FallisciAlPasso("sposta-righe");
        ui.expectDialog("CambiaHotel", [](forms::Form& f) {
            auto& d = static_cast<booking_records::CambiaHotel&>(f);
            for (int i = 0; i < d.Combo1->ListCount(); ++i)
                if (text::Trim(d.Combo1->List(i)) == "HOTEL BELVEDERE") d.Combo1->select(i);
            d.Tasto(0).click();
        });
        ui.expectMsgBox(forms::StartsWith("Trasferimento non riuscito (errore 3035"), "Cambia Hotel", forms::vbOK,
                        forms::vbExclamation);
        s->Tasto(12).click();
        ui.verifyAllExpectationsMet();
        core::FallisciAlPasso("");
        break;
    case Strada::Sposta:
    case Strada::SpostaAnnullato: {
        const bool annullato = strada == Strada::SpostaAnnullato;
        if (annullato) s->Text1(0).SetText("");
        ui.expectDialog("CambiaHotel", [](forms::Form& f) {
            auto& d = static_cast<booking_records::CambiaHotel&>(f);
            for (int i = 0; i < d.Combo1->ListCount(); ++i)
                if (text::Trim(d.Combo1->List(i)) == "HOTEL BELVEDERE") d.Combo1->select(i);
            d.Tasto(0).click();
        });
        if (annullato) {
            ui.expectMsgBox("Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!", "Scheda Incompleta",
                            forms::vbOK, forms::vbExclamation);
            ui.expectMsgBox("La prenotazione non è stata registrata e rimane nell'hotel n. 1.", "Cambia Hotel",
                            forms::vbOK, forms::vbExclamation);
        } else {
            Operatore();
            PianoParziale();
            ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        }
        s->Tasto(12).click();
        ui.verifyAllExpectationsMet();
        if (!annullato)
            for (auto& h : data.rows(stagione + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 2"))
                nuovo = static_cast<int32_t>(h["NumeroPrenotazione"].AsLong());
        break;
    }
    }
    EXPECT_EQ(sole(Tutte(altraStagione), altra), altre) << "the other season's booking 2";
    const std::map<std::string, int> nessuna;
    const bool andate = strada == Strada::Elimina || strada == Strada::Sposta;
    EXPECT_EQ(sole(Tutte(stagione), propria), andate ? nessuna : proprie) << "this season's booking 2";
    if (strada == Strada::Sposta) {
        ASSERT_GT(nuovo, 0);
        EXPECT_EQ(sole(Tutte(stagione, 2, nuovo), propria), proprie) << "moved with the booking";
    }
    EXPECT_EQ(occupataOggiOra(),
              archiviata ? occupataOggi
                         : (strada == Strada::Salva || strada == Strada::SpostaAnnullato ||
                            strada == Strada::EliminaFallita || strada == Strada::SpostaFallito))
        << "today's board";
    core::G().PrefissoStagione.clear();
}

INSTANTIATE_TEST_SUITE_P(Strade, DemoStagioniStrade,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(Strade)), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& i) {
                             return std::string(Strade[std::get<0>(i.param)].second) +
                                    (std::get<1>(i.param) ? "Archiviata" : "Corrente");
                         });

// Another booking of the season open holds room 214 on booking 2's nights,
// in the hotel booking 2 moves to, or, taken while it is away, in the hotel
// it would come back to: the move, or its way back, is refused naming the
// room, in the archived season as in today's, and no hotel of the season
// gives the room twice. The move itself asks: a workstation killed between
// the move and its closing save leaves the rows where the move put them.
enum class Presa { NellaDestinazione, AlRitorno };
const std::pair<Presa, const char*> Prese[] = {
    {Presa::NellaDestinazione, "NellaDestinazione"},
    {Presa::AlRitorno, "AlRitorno"},
};

class DemoStagioniCamere : public DemoStagioniStrade {
protected:
    static constexpr int32_t Altra = 900;  // the other booking, the same number in both seasons
    // Booking `Altra` of season `prefisso`, in hotel `hotel`'s room 214 over the stay.
    void Occupa(const std::string& prefisso, int hotel, const Soggiorno& v) {
        data.add(prefisso + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", Altra}, {"TipoPrenotazione", "C"},
                  {"NomeCliente", "VERDI"}, {"DataRegistrazione", "20240101"}, {"OraRegistrazione", "0900"}});
        data.add(prefisso + "Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", Altra}, {"NumeroCamera", "214"}, {"TipoCamera", "DBL"},
                  {"QuantitàCamere", 1}, {"DataArrivo", v.arrivo}, {"DataPartenza", v.partenza},
                  {"TipoPrenotazione", "C"}, {"NumeroPersone", 2}});
    }
    // Hotel `hotel`'s bookings of season `prefisso` whose lines hold room 214
    // on some night of the stay.
    std::set<long long> Su214(const std::string& prefisso, int hotel, const Soggiorno& v) {
        std::set<long long> chi;
        for (auto& r : data.rows(prefisso + "Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroCamera = ? and DataArrivo < ? and DataPartenza > ? and "
                                 "NumeroPersone > 0",
                                 {hotel, "214", v.partenza, v.arrivo}))
            if (occupancy::TieneCamere(text::Trim(r["TipoPrenotazione"].AsString())))
                chi.insert(r["NumeroPrenotazione"].AsLong());
        return chi;
    }
    void VersoBelvedere() {
        ui.expectDialog("CambiaHotel", [](forms::Form& f) {
            auto& d = static_cast<booking_records::CambiaHotel&>(f);
            for (int i = 0; i < d.Combo1->ListCount(); ++i)
                if (text::Trim(d.Combo1->List(i)) == "HOTEL BELVEDERE") d.Combo1->select(i);
            d.Tasto(0).click();
        });
    }
};

TEST_P(DemoStagioniCamere, TheMoveAndItsWayBackNeverGiveARoomTheSeasonHolds) {
    const Presa presa = Prese[std::get<0>(GetParam())].first;
    const bool archiviata = std::get<1>(GetParam());
    const std::string stagione = archiviata ? "2025" : "";
    const Soggiorno v = Soggiorno214();
    ASSERT_FALSE(v.arrivo.empty());
    RIVizivNDT& s = Apri(archiviata);
    ASSERT_EQ(core::G().PrefissoStagione, stagione);
    // Both seasons hold booking 2 in room 214 over the stay: each season's
    // rooms are its own.
    ASSERT_EQ(Su214(stagione, demo::Hotel, v), std::set<long long>{2});
    const size_t righe = data.rows(stagione + "Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                   "NumeroHotel = ? and NumeroPrenotazione = 2", {demo::Hotel}).size();
    Trova(s, 2);
    VersoBelvedere();
    if (presa == Presa::NellaDestinazione) {
        Occupa(stagione, 2, v);
        ui.expectMsgBox("Trasferimento non riuscito (errore 3197 - la camera n. 214 non è disponibile nell'hotel n. 2 "
                        "in quei giorni).\r\nLa prenotazione è rimasta nell'hotel n. 1.",
                        "Cambia Hotel", forms::vbOK, forms::vbExclamation);
    } else {
        // The closing save left at the operator's code, once another
        // workstation has taken room 214 in hotel 1 meanwhile.
        ui.expectDialog("Operatore", [&](forms::Form& f) {
            Occupa(stagione, demo::Hotel, v);
            static_cast<core::Operatore&>(f).Text1->pressKey(forms::vbKeyEscape);
        });
        ui.expectMsgBox(forms::StartsWith("La prenotazione non è stata registrata e non può tornare nell'hotel n. 1: "
                                          "nel frattempo vi sono state occupate\r\nla camera n. 214 (Trovata "
                                          "Prenotazione n. 900).\r\nLa prenotazione resta registrata come n. "),
                        "Cambia Hotel", forms::vbOK, forms::vbExclamation);
    }
    s.Tasto(12).click();
    ui.verifyAllExpectationsMet();
    const bool tornata = presa == Presa::NellaDestinazione;
    // Where booking 2's rows are, whole, and who holds room 214 in each hotel.
    int32_t nuovo = 0;
    for (auto& h : data.rows(stagione + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                             "NumeroHotel = 2 and NumeroPrenotazione <> ?", {Altra}))
        nuovo = static_cast<int32_t>(h["NumeroPrenotazione"].AsLong());
    EXPECT_EQ(nuovo == 0, tornata);
    EXPECT_EQ(data.rows(stagione + "Camere_Prenotazione.mdb", "Camere_Prenotazione",
                        "NumeroHotel = ? and NumeroPrenotazione = ?", {tornata ? demo::Hotel : 2, tornata ? 2 : nuovo})
                  .size(),
              righe);
    EXPECT_EQ(Su214(stagione, demo::Hotel, v), tornata ? std::set<long long>{2} : std::set<long long>{Altra});
    EXPECT_EQ(Su214(stagione, 2, v), tornata ? std::set<long long>{Altra} : std::set<long long>{nuovo});
    core::G().PrefissoStagione.clear();
}

INSTANTIATE_TEST_SUITE_P(Camere, DemoStagioniCamere,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(Prese)), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& i) {
                             return std::string(Prese[std::get<0>(i.param)].second) +
                                    (std::get<1>(i.param) ? "Archiviata" : "Corrente");
                         });

// The web export and the outside system's lines switched on: a road on
// the archived season's booking 2 changes nothing of today's rooms, and
// neither hears of it; the same road on today's booking 2 is heard.
class DemoStagioniCanali : public DemoStagioniStrade {};

TEST_P(DemoStagioniCanali, TheOutsideSystemHearsOnlyOfTodaysRooms) {
    const Strada strada = Strade[std::get<0>(GetParam())].first;
    const bool archiviata = std::get<1>(GetParam());
    data.writeParametri({{core::ParametroEsportaWeb, "S"}});
    files::MakeFolder("altea");
    files::MakeFolder("web");
    data.writeText("AlteaComm.txt", {"altea/", "import.txt"});
    data.writeText("webqx.ini", {"a", "b", "web/", "[INFO1]", "x", " 7 "});
    RIVizivNDT& s = Apri(archiviata);
    Trova(s, 2);
    switch (strada) {
    case Strada::Cancella:
    case Strada::Elimina:
        Cancella(s, strada == Strada::Elimina);
        break;
    default: {
        ui.expectDialog("CambiaHotel", [](forms::Form& f) {
            auto& d = static_cast<booking_records::CambiaHotel&>(f);
            for (int i = 0; i < d.Combo1->ListCount(); ++i)
                if (text::Trim(d.Combo1->List(i)) == "HOTEL BELVEDERE") d.Combo1->select(i);
            d.Tasto(0).click();
        });
        if (strada == Strada::Sposta) {
            Operatore();
            ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        } else {
            // The closing save left at the operator's code: the move is undone.
            ui.expectDialog("Operatore", [](forms::Form& f) {
                static_cast<core::Operatore&>(f).Text1->pressKey(forms::vbKeyEscape);
            });
            ui.expectMsgBox("La prenotazione non è stata registrata e rimane nell'hotel n. 1.", "Cambia Hotel",
                            forms::vbOK, forms::vbExclamation);
        }
        s.Tasto(12).click();
        ui.verifyAllExpectationsMet();
    }
    }
    const std::string righe = files::ReadAll("altea/import.txt").value_or("");
    const std::vector<std::string> web = files::List("web/1*");
    if (archiviata) {
        EXPECT_EQ(righe, "");
        EXPECT_EQ(web, std::vector<std::string>{});
    } else {
        // A cancelled booking's rooms stay in the tables: the outside system
        // hears of rooms taken out of them alone.
        EXPECT_EQ(righe.empty(), strada == Strada::Cancella) << righe;
        EXPECT_NE(web, std::vector<std::string>{});
    }
    core::G().PrefissoStagione.clear();
}

INSTANTIATE_TEST_SUITE_P(Strade, DemoStagioniCanali,
                         ::testing::Combine(::testing::Values<std::size_t>(1, 2, 3, 4), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& i) {
                             return std::string(Strade[std::get<0>(i.param)].second) +
                                    (std::get<1>(i.param) ? "Archiviata" : "Corrente");
                         });

// Season 2025's booking 2 on either sheet: a garage night typed on room
// 214's sheet, 50,00 received on its first instalment, the card left
// unsaved (another booking found): season 2025's booking 2 is back at its
// stored price and lines with the receipt kept, 50,00 less due; today's
// booking 2 has what it had.
class DemoStagioniFogli : public DemoStagioniStrade {
protected:
    struct Conto {
        text::Currency prezzo, righe, ricevuto, daRicevere;
        // As the clerk reads the amounts: "price lines received due".
        std::string Testo() const {
            return prezzo.ToString() + " " + righe.ToString() + " " + ricevuto.ToString() + " " + daRicevere.ToString();
        }
    };
    Conto In(const std::string& prefisso) {
        text::Currency prezzo, righe, ricevuto, daRicevere;
        for (auto& r : data.rows(prefisso + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = 1 and NumeroPrenotazione = 2"))
            prezzo = r["Prezzo"].AsCurrency();
        for (auto& r : data.rows(prefisso + "Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = 1 and CodiceCliente = 2"))
            righe += r["ImportoTotale"].AsCurrency();
        for (auto& r : data.rows(prefisso + "Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                                 "NumeroHotel = 1 and NumeroPrenotazione = 2")) {
            if (r["ImportoRicevuto"].AsCurrency() > text::Currency{})
                ricevuto += r["ImportoRicevuto"].AsCurrency();
            else
                daRicevere += r["Importo"].AsCurrency();
        }
        return {prezzo, righe, ricevuto, daRicevere};
    }
};

TEST_P(DemoStagioniFogli, AReceiptOnAnArchivedBookingsLeftCardStaysAndTheSheetIsTakenBackInItsSeason) {
    const bool stagionale = std::get<1>(GetParam());
    if (stagionale) data.writeParametri({{12, "S"}});
    RIVizivNDT& s = Apri(true);
    const std::string oggi = In("").Testo();
    const Conto prima = In("2025");
    std::string arrivo;
    for (auto& c : data.rows("2025Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?", {demo::Hotel, 2, "214"}))
        arrivo = text::Trim(c["DataArrivo"].AsString());
    ASSERT_FALSE(arrivo.empty());
    Trova(s, 2);
    ScegliPeriodo(s, "214", arrivo);
    FoglioConGarage(s, stagionale, Video(arrivo), core::SommaGiorni(Video(arrivo), 1));
    ASSERT_NE(In("2025").prezzo, prima.prezzo) << "the sheet writes the stored room at once";
    Ricevi(s, "50,00");
    Trova(s, 1);
    const text::Currency cinquanta(50);
    EXPECT_EQ(In("2025").Testo(),
              (Conto{prima.prezzo, prima.righe, prima.ricevuto + cinquanta, prima.daRicevere - cinquanta}).Testo());
    EXPECT_EQ(In("").Testo(), oggi) << "today's booking 2";
    core::G().PrefissoStagione.clear();
}

INSTANTIATE_TEST_SUITE_P(Strade, DemoStagioniFogli,
                         ::testing::Combine(::testing::Values<std::size_t>(0), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& i) {
                             return std::string(std::get<1>(i.param) ? "ArranPreno2" : "ArranPreno");
                         });

// Two workstations on the folder, one with today's season open and one with
// season 2025: each has booking 2 on its card; the other workstation
// writes its season's booking 2 (a room change and a dated note)
// meanwhile; this one's windows then write its own booking 2 unrefused,
// since the other season's booking is not the copy it loaded.
class DemoStagioniPostazioni : public DemoStagioniStrade {};

TEST_P(DemoStagioniPostazioni, AnotherSeasonsBookingOfTheNumberChangedMeanwhileLeavesTheCardCurrent) {
    const bool archiviata = std::get<1>(GetParam());
    const auto [arrivo, partenza] = Soggiorno214();
    ASSERT_FALSE(arrivo.empty());
    RIVizivNDT& s = Apri(archiviata);
    Trova(s, 2);
    const std::string stagione = archiviata ? "2025" : "", altraStagione = archiviata ? "" : "2025";
    const std::string propria = Marca(stagione), altra = Marca(altraStagione);

    db::CloseAll();  // connections are never carried across fork
    const pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 1;
        try {
            forms::App().DestroyForms();  // this copy's windows are the parent's
            files::SetWorkstation({2, 0, ""});
            core::ResetGlobals();
            core::G().NumeroHotel = demo::Hotel;
            ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni",
                              archiviata ? "" : "2025");
            RIVizivNDT& altro = ui.start<RIVizivNDT>();
            ui.verifyAllExpectationsMet();
            Trova(altro, 2);
            Scrivi(altro, "CambioCamera", arrivo, partenza);
            Scrivi(altro, "NotaDatata", arrivo, partenza);
            forms::App().DestroyForms();
            db::CloseAll();
            rc = ::testing::Test::HasFailure() ? 1 : 0;
        } catch (...) {
        }
        ::_exit(rc);
    }
    ASSERT_TRUE(Finita(pid)) << "the other workstation";
    ASSERT_EQ(PerMarca(Finestre[3])[altra], 1) << "the other season's change";

    Scrivi(s, "CambioCamera", arrivo, partenza);
    Scrivi(s, "NotaDatata", arrivo, partenza);
    EXPECT_EQ(PerMarca(Finestre[3])[propria], 1) << "this season's change";
    EXPECT_EQ(PerMarca(Finestre[1])[propria], 1) << "this season's dated note";
    EXPECT_EQ(PerMarca(Finestre[1])[altra], 1) << "the other season's dated note";
    core::G().PrefissoStagione.clear();
}

INSTANTIATE_TEST_SUITE_P(Strade, DemoStagioniPostazioni,
                         ::testing::Combine(::testing::Values<std::size_t>(0), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& i) {
                             return std::string(std::get<1>(i.param) ? "Archiviata" : "Corrente");
                         });

}  // namespace
