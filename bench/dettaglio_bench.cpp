// The day detail of the availability chart as the clerk waits on it: the
// room-by-room lines of one day of a full 300-room hotel, and the whole
// dialog opened on that day. Each figure names its size and goal.
//
//   cmake -DRIVIZIV_BENCH=ON -DCMAKE_BUILD_TYPE=Release ... && ninja bench_dettaglio
//   ./bench/bench_dettaglio
//
// The folder holds a season of the hotel: every room booked back to back in
// stays of 7 nights over 20 weeks (6,000 room lines, each with two charge
// lines per night: 84,000 charge lines), statuses in their shares, a second
// hotel of the same size, 150 in-house parties of two guests with their
// charge lines, a few allotment days and out-of-order rooms. The rows are
// written straight into the tables, in one transaction per file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "availability/DettaglioDispo.h"
#include "availability/aperture.h"
#include "bench/tabelle_prova.h"
#include "core/dates.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using availability::DettaglioDispo;

namespace {

constexpr int Camere = 300;
constexpr int Settimane = 20;
constexpr const char* Inizio = "01/04/2027";
// Day 72 from Inizio: 72 / 7 gives s = 10, the stay from 10/06 to 17/06. The fixed June dates
// written in Popola for guests and out-of-order rooms are chosen around this day, so moving it or
// Inizio means moving them too.
constexpr const char* Giorno = "12/06/2027";  // the eleventh week

// Turns a dd/mm/yyyy date into the stored yyyymmdd form, "12/06/2027" into "20270612", which sorts
// as text in date order. It cuts at fixed positions, so day and month must have two digits.
std::string Memorizza(const std::string& ggmmaaaa) {
    return ggmmaaaa.substr(6, 4) + ggmmaaaa.substr(3, 2) + ggmmaaaa.substr(0, 2);
}

// Writes the bookings with their charges and allotment days first, then rooms, guests and
// out-of-order periods, last the board codes. All values derive from the loop counters, with no
// random draw, so every run measures the same rows.
void Popola() {
    using tabelle_prova::Scrittura;
    // Indexed by numero % 10: six bookings in ten are C, and O, T, D and R get one in ten each.
    const char* stati = "CCCCCCOTDR";
    const char* trattamenti[] = {"BB", "HB", "FB", "RO"};
    // Never reset between hotels: hotel 1 gets 1 to 6000, hotel 2 gets 6001 to 12000.
    int numero = 0;
    {
        // One writer, and so one transaction, per file. The block ends their life before
        // Arrangiamento.mdb is opened again below for the in-house charges.
        Scrittura cp("Camere_Prenotazione.mdb", "Camere_Prenotazione"),
            sp("Scheda_Prenotazione.mdb", "Scheda_Prenotazione"), ar("Arrangiamento.mdb", "Arrangiamento"),
            al("Allotments.mdb", "Riserva");
        db::Recordset &camere = cp.rs, &schede = sp.rs, &addebiti = ar.rs, &riserva = al.rs;
        for (int hotel : {1, 2}) {
            for (int c = 0; c < Camere; ++c) {
                // Rooms run from 100 to 399 and types from T0 to T11, 25 rooms each: c = 13 is
                // room 113 of type T1.
                const std::string camera = std::to_string(100 + c), tipo = "T" + std::to_string(c % 12);
                for (int s = 0; s < Settimane; ++s) {
                    ++numero;
                    const std::string stato(1, stati[numero % 10]);
                    const std::string trattamento = trattamenti[numero % 4];
                    // The departure day of one stay is the arrival day of the next, so a room has
                    // no free night from Inizio until the last departure on 19/08/2027.
                    const std::string dal = core::SommaGiorni(Inizio, 7 * s), al7 = core::SommaGiorni(Inizio, 7 * s + 7);
                    schede.AddNew();
                    schede["NumeroHotel"] = hotel;
                    schede["NumeroPrenotazione"] = numero;
                    schede["NomeCliente"] = "CLIENTE " + std::to_string(numero);
                    // One booking in three has a company and one in five an agency; the others
                    // store a single blank. Booking 15 gets both, DITTA 15 and AGENZIA 15.
                    schede["Ditta"] = numero % 3 ? " " : "DITTA " + std::to_string(numero % 50);
                    schede["Agenzia"] = numero % 5 ? " " : "AGENZIA " + std::to_string(numero % 20);
                    schede["TipoPrenotazione"] = stato;
                    // Only optioned bookings carry an expiry, set to their departure day so that
                    // it falls after the last night of the stay.
                    schede["DataScadenza"] = stato == "O" ? Memorizza(al7) : " ";
                    schede.Update();
                    camere.AddNew();
                    camere["NumeroHotel"] = hotel;
                    camere["NumeroPrenotazione"] = numero;
                    camere["TipoCamera"] = tipo;
                    camere["QuantitàCamere"] = 1;
                    camere["NumeroCamera"] = camera;
                    camere["DataArrivo"] = Memorizza(dal);
                    camere["DataPartenza"] = Memorizza(al7);
                    camere["NumeroPersone"] = 2;
                    camere["Prezzo"] = "95";
                    camere["Trattamento"] = trattamento;
                    camere.Update();
                    for (int n = 0; n < 7; ++n) {
                        // Each charge line covers one night, from g to the following day d, so a
                        // stay has seven consecutive pairs of dates.
                        const std::string g = Memorizza(core::SommaGiorni(dal, n)),
                                          d = Memorizza(core::SommaGiorni(dal, n + 1));
                        for (int voce = 0; voce < 2; ++voce) {
                            addebiti.AddNew();
                            addebiti["NumeroHotel"] = hotel;
                            addebiti["CodiceCliente"] = numero;
                            // The asterisk marks a charge that belongs to a booking. Booking
                            // numbers and guest card numbers overlap in CodiceCliente, and the
                            // in-house charges below store the bare room number.
                            addebiti["NumeroCamera"] = "*" + camera;
                            addebiti["DataInizio"] = g;
                            addebiti["DataFine"] = d;
                            addebiti["Arrangiamento"] = trattamento;
                            // The two lines of a night, 75 and 20, add up to the 95 stored as
                            // Prezzo on the room line.
                            addebiti["ImportoTotale"] = voce ? "20" : "75";
                            addebiti.Update();
                        }
                        // An allotment booking also gets one row per night, seven for the stay,
                        // each counting its one room as not used.
                        if (stato == "R") {
                            riserva.AddNew();
                            riserva["NumeroHotel"] = hotel;
                            riserva["NumeroPrenotazione"] = numero;
                            riserva["DataAllotments"] = g;
                            riserva["TipoCamere"] = tipo;
                            riserva["NumeroCamera"] = camera;
                            riserva["CamereNonUtilizzate"] = 1;
                            riserva.Update();
                        }
                    }
                }
            }
        }
        // Each writer holds its own transaction, so each file needs its own commit.
        for (Scrittura* s : {&cp, &sp, &ar, &al}) s->Commit();
    }
    Scrittura nc("NumeriCamere.mdb", "NumeriCamere"), sc("Scheda_Cliente.mdb", "Scheda_Cliente"),
        ge("Generico.mdb", "Camere_Inagibili"), ar("Arrangiamento.mdb", "Arrangiamento");
    db::Recordset &numeri = nc.rs, &ospiti = sc.rs, &inagibili = ge.rs, &addebiti = ar.rs;
    // Card numbers also run on across the hotels: 1 to 300 in hotel 1, 301 to 600 in hotel 2.
    int scheda = 0;
    for (int hotel : {1, 2})
        for (int c = 0; c < Camere; ++c) {
            const std::string camera = std::to_string(100 + c);
            numeri.AddNew();
            numeri["NumeroHotel"] = hotel;
            numeri["NumeroCamera"] = camera;
            numeri["TipoCamera"] = "T" + std::to_string(c % 12);
            numeri.Update();
            if (c % 2 == 0) {  // a party of two in every other room, in house on the day
                for (int componente = 1; componente <= 2; ++componente) {
                    ospiti.AddNew();
                    ospiti["NumeroHotel"] = hotel;
                    ospiti["NumeroProgressivo"] = ++scheda;
                    ospiti["NumeroComponente"] = componente;
                    ospiti["NumeroCamera"] = camera;
                    ospiti["NomeCliente"] = "OSPITE " + std::to_string(scheda);
                    ospiti["DataArrivo"] = "20270610";
                    ospiti["DataPartenza"] = "20270615";
                    ospiti["Partito"] = "N";
                    ospiti["CodiceAgenzia"] = 0;
                    ospiti.Update();
                }
                addebiti.AddNew();
                addebiti["NumeroHotel"] = hotel;
                // After the inner loop scheda is the second guest's card, so the party's single
                // charge goes to the first: cards 1 and 2 share the charge on card 1.
                addebiti["CodiceCliente"] = scheda - 1;
                addebiti["NumeroCamera"] = camera;
                addebiti["DataInizio"] = "20270610";
                addebiti["DataFine"] = "20270615";
                addebiti["Arrangiamento"] = "HB";
                addebiti["ImportoTotale"] = "400";
                addebiti.Update();
            }
            // Six rooms per hotel: 107, 157, 207, 257, 307 and 357. Here c is always odd, so none
            // of them houses a party.
            if (c % 50 == 7) {
                inagibili.AddNew();
                inagibili["NumeroHotel"] = hotel;
                inagibili["NumeroCamera"] = camera;
                inagibili["DataInizio"] = "20270601";
                inagibili["DataFine"] = "20270620";
                inagibili["Note"] = "LAVORI";
                inagibili.Update();
            }
        }
    for (Scrittura* s : {&nc, &sc, &ge, &ar}) s->Commit();
    db::Database na = db::OpenDatabase("Arrangiamenti.mdb");
    db::Recordset codici = na.OpenRecordset("NomiArrangiamenti");
    // The same four codes as trattamenti above, so each code used in the bookings and charges has
    // its row in both hotels.
    const char* tipi[][2] = {{"BB", "C"}, {"HB", "M"}, {"FB", "P"}, {"RO", "S"}};
    for (int hotel : {1, 2})
        for (auto& t : tipi) {
            codici.AddNew();
            codici["NumeroHotel"] = hotel;
            codici["Sigla"] = t[0];
            codici["Tipo"] = t[1];
            codici.Update();
        }
}

// The dati member is built before the constructor body runs, although it is declared below it, so
// Popola already writes into the fresh folder.
struct Cartella {
    Cartella() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        Popola();
        db::CloseAll();  // the figures start from closed files, as a clerk's first look does
    }
    TestDataFolder dati;
};

// Filled on the first call and shared by both figures, since the library may call a figure several
// times. It is never deleted, so its destructor does not run at exit.
Cartella& Dati() {
    static auto* c = new Cartella;
    return *c;
}

// The lines of the day, as every activation of the dialog builds them.
void BM_RigheGiorno(benchmark::State& state) {
    Dati();
    core::G().NumeroHotel = 1;
    // The form's inputs are set directly and no dialog is opened, so the figure covers the
    // building of the lines alone.
    auto& d = forms::App().Get<DettaglioDispo>();
    d.TipoCameraRiga = "Totali";
    d.EtichettaRiga = "";
    d.GiornoDettaglio = Giorno;
    size_t righe = 0;
    for (auto _ : state) righe = d.RigheGiorno().size();
    // The lines of the last pass, not a sum over the passes.
    state.counters["righe"] = double(righe);
    // Drops the form so that its state is not carried into the next call or the other figure.
    forms::App().DestroyForms();
}
// The goal is only part of the reported name; nothing here fails when a run exceeds it.
BENCHMARK(BM_RigheGiorno)->Name("DettaglioDispo_righe/300camere/goal<20ms")->Unit(benchmark::kMillisecond);

// The dialog opened from the chart, filled, and closed.
void BM_ApriDettaglio(benchmark::State& state) {
    Dati();
    core::G().NumeroHotel = 1;
    // The same three values the figure above sets on the form, passed through the search criteria
    // instead: the row in CercaData, its label in CercaCliente, the day in CercaDitta.
    auto& c = core::G().CriteriRicerca;
    c.CercaData = "Totali";
    c.CercaCliente = "";
    c.CercaDitta = Giorno;
    forms::HeadlessDriver ui;
    int righe = 0;
    for (auto _ : state) {
        // Registered before the opening and again on each pass: the handler plays the clerk,
        // reading the filled list and pressing the button that closes the dialog. Its own cost is
        // part of the time measured.
        ui.expectDialog("DettaglioDispo", [&righe](forms::Form& f) {
            auto& d = static_cast<DettaglioDispo&>(f);
            righe = d.List1->ListCount();
            d.Tasto(0).click();
        });
        availability::ApriDettaglioDispo();
    }
    state.counters["righe"] = righe;
}
BENCHMARK(BM_ApriDettaglio)->Name("DettaglioDispo_apertura/300camere/goal<20ms")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
