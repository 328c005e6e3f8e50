// Workstations and the installation's two hotels: a hotel move from a copy
// that is no longer the stored booking, and the booking list of every hotel,
// whose lines may carry the same number for two hotels.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "booking_records/CambiaHotel.h"
#include "booking_screen/postazioni_test_fixture.h"
#include "testsupport/server_tests.h"

// Workstations of two hotels at once, with the data folders on the test server too.
RIVIZIV_SERVER_TESTS("PostazioniHotel.*");

using namespace postazioni_prova;

namespace {

constexpr int CambiaHtl = 12;

// Booking 42 of HOTEL MIRAMARE (hotel 1); HOTEL BELVEDERE (hotel 2) has the
// same room and its counter at 40, so a booking moved there becomes n. 41.
class PostazioniHotel : public Postazioni {
protected:
    PostazioniHotel() {
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 2}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 2}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 2}, {"PrenotazioniHotel", 40}});
        for (auto [n, nome] : {std::pair{1, "HOTEL MIRAMARE"}, std::pair{2, "HOTEL BELVEDERE"}})
            data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", n}, {"RagioneSociale", nome}});
    }
    // "C&ambia Htl" to HOTEL BELVEDERE, "Definitivo".
    static void VersoBelvedere(forms::HeadlessDriver& ui) {
        ui.expectDialog("CambiaHotel", [](forms::Form& f) {
            auto& d = static_cast<booking_records::CambiaHotel&>(f);
            d.Combo1->select(1);
            d.Combo2->select(0);
            d.Tasto(0).click();
        });
    }
    long Righe(const char* file, const char* tabella, int hotel, int numero) {
        return data.count(file, tabella, "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, numero});
    }
    long Contatore(int hotel) {
        return data.rows("Contatori.mdb", "Contatori", "NumeroHotel = ?", {hotel})[0]["PrenotazioniHotel"].AsLong();
    }
};

// Both workstations load booking 42; workstation 2 changes the telephone
// number and saves; workstation 1, still on the old copy, moves the booking
// to hotel 2. The move is refused as the save would be: nothing moves, the
// number of hotel 2 is not drawn, the telephone number stays.
TEST_F(PostazioniHotel, AMoveFromACopyAnotherWorkstationChangedSinceIsRefused) {
    Pipe caricata, sposta, rifiutata;
    const pid_t prima = Postazione(1, [&](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        caricata.Send();
        sposta.Wait();
        VersoBelvedere(ui);
        ui.expectMsgBox(Superata, "Cambia Hotel", forms::vbOK, forms::vbExclamation);
        s.Tasto(CambiaHtl).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(core::G().NumeroHotel, 1);
        EXPECT_EQ(core::G().NumeroPrenotazione, 42);
        rifiutata.Send();
        s.Tasto(4).click();
    });
    ASSERT_TRUE(Attendi(caricata, prima));
    EXPECT_TRUE(Finita(Postazione(2, CambiaTelefono)));
    sposta.Send();
    ASSERT_TRUE(Attendi(rifiutata, prima));
    EXPECT_TRUE(Finita(prima));

    EXPECT_EQ(Testata(data, "Telefono"), "0612345");
    for (auto [file, tabella] : {std::pair{"Scheda_Prenotazione.mdb", "Scheda_Prenotazione"},
                                 std::pair{"Camere_Prenotazione.mdb", "Camere_Prenotazione"}}) {
        EXPECT_EQ(Righe(file, tabella, 1, 42), 1) << tabella;
        EXPECT_EQ(Righe(file, tabella, 2, 41), 0) << tabella;
    }
    EXPECT_EQ(Contatore(2), 40);
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
}

// Booking 42 moved to HOTEL BELVEDERE becomes n. 41 there, the number of
// another booking of HOTEL MIRAMARE. "&Trova" by name in every hotel lists
// the moved booking; a click on its line loads it, not hotel 1's booking 41.
TEST_F(PostazioniHotel, ALineOfTheListOfEveryHotelLoadsThatHotelsBooking) {
    data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 41}, {"NomeCliente", "BLOCCO ALLOTMENT"}, {"TipoPrenotazione", "C"}});
    data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 41}, {"NumeroCamera", " "}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
              {"DataArrivo", "20240701"}, {"DataPartenza", "20240703"}, {"Prezzo", 0}});
    EXPECT_TRUE(Finita(Postazione(1, [](forms::HeadlessDriver& ui, RIVizivNDT& s) {
        Trova(ui, s);
        VersoBelvedere(ui);
        ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(CambiaHtl).click();
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(core::G().NumeroHotel, 1);

        ui.expectDialog("CosaCercare", [](forms::Form& f) {
            auto& d = static_cast<booking_records::CosaCercare&>(f);
            d.Text1(1).type("rossi");
            d.Combo1->select(8);  // "Tutte"; the hotel stays "Tutti"
            d.Tasto(0).click();
        });
        s.Tasto(3).click();
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(s.List1(0).ListCount(), 1);
        EXPECT_EQ(text::Mid(s.List1(0).List(0), 22, 6), "    41");
        s.List1(0).select(0);
        EXPECT_EQ(s.Text1(0).Text(), "ROSSI");
        EXPECT_EQ(core::G().NumeroHotel, 2);
        EXPECT_EQ(core::G().NumeroPrenotazione, 41);
        s.Tasto(4).click();
    })));
    const auto blocco = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = 41");
    ASSERT_EQ(blocco.size(), 1u);
    EXPECT_EQ(text::Trim(blocco[0].at("NomeCliente").AsString()), "BLOCCO ALLOTMENT");
}


// What a round's action came to, as the boxes said it.
enum class Esito { Fatto, Rifiutato, Altro };
Esito EsitoDa(const std::vector<std::string>& mostrati) {
    for (const std::string& m : mostrati)
        if (m.rfind("Numero assegnato : ", 0) == 0) return Esito::Fatto;
    for (const std::string& m : mostrati)
        if (m.find("è stata modificata da un'altra postazione dopo il caricamento") != std::string::npos ||
            m.rfind("Un'altra postazione sta registrando", 0) == 0)
            return Esito::Rifiutato;
    return Esito::Altro;
}

std::string FileEsito(int postazione, int giro) {
    return "esito" + std::to_string(postazione) + "_" + std::to_string(giro) + ".txt";
}

// Two workstations load the booking, round after round, and act on it at
// the same moment: workstation 1 changes the telephone number and saves;
// workstation 2 changes the comment and saves, or moves the booking to the
// other hotel. Whatever the order the two fall in, every action reported as
// done is in the stored booking at the end of its round and after, and one
// reported refused left nothing. Every fourth round workstation 1 only
// looks. RIVIZIV_GIRI sets the rounds (default 12).
TEST_F(PostazioniHotel, TwoWorkstationsChangingAndMovingOneBookingLoseNoChange) {
    const char* g = std::getenv("RIVIZIV_GIRI");
    const int giri = g && std::atoi(g) > 0 ? std::atoi(g) : 12;
    Pipe via[2], caricata[2], agisci[2], finito[2];
    std::vector<pid_t> postazioni;
    for (int p = 0; p < 2; ++p) {
        db::CloseAll();
        const pid_t pid = fork();
        if (pid == 0) {
            int rc = 1;
            try {
                Utente utente;
                forms::Driver* prima = SchermoDellaPostazione(p + 1, utente);
                auto& s = forms::App().Get<RIVizivNDT>();
                std::mt19937 caso(static_cast<unsigned>(p + 1));
                utente.dialoghi["CosaCercare"] = [](forms::Form& f) {
                    auto& d = static_cast<booking_records::CosaCercare&>(f);
                    d.Text1(1).type("rossi");
                    d.Combo1->select(8);
                    d.Tasto(0).click();
                };
                utente.dialoghi["CambiaHotel"] = [](forms::Form& f) {
                    auto& d = static_cast<booking_records::CambiaHotel&>(f);
                    d.Combo1->select(core::G().NumeroHotel == 1 ? 1 : 0);
                    d.Tasto(0).click();
                };
                for (int giro = 0; giro < giri; ++giro) {
                    if (!via[p].Wait(60000)) break;
                    utente.mostrati.clear();
                    s.Tasto(3).click();
                    if (s.List1(0).ListCount() == 1) s.List1(0).select(0);
                    const bool caricato = s.Text1(0).Text() == "ROSSI";
                    caricata[p].Send();
                    if (!agisci[p].Wait(60000)) break;
                    ::usleep(std::uniform_int_distribution<int>(0, 20000)(caso));
                    utente.mostrati.clear();
                    const bool sposta = p == 1 && giro % 2 == 1;
                    // Now and then workstation 1 only looks: the move then meets no save.
                    const bool guarda = p == 0 && giro % 4 == 3;
                    if (guarda) {
                    } else if (!caricato) {
                        utente.mostrati.push_back("non caricata");
                    } else if (p == 0) {
                        s.Text1(3).SetText("06" + std::to_string(giro));
                        s.Tasto(0).click();
                    } else if (sposta) {
                        s.Tasto(CambiaHtl).click();
                    } else {
                        s.Text1(25).SetText("GIRO " + std::to_string(giro));
                        s.Tasto(0).click();
                    }
                    const Esito e = EsitoDa(utente.mostrati);
                    {
                        std::ofstream f(FileEsito(p + 1, giro));
                        f << (guarda ? "N" : e == Esito::Fatto ? "F" : e == Esito::Rifiutato ? "R" : "A") << (sposta ? "S" : "M")
                          << "\n";
                        for (const std::string& m : utente.mostrati) f << m << "\n";
                    }
                    finito[p].Send();
                }
                s.Tasto(4).click();
                forms::App().SetDriver(prima);
                db::CloseAll();
                rc = 0;
            } catch (...) {
            }
            _exit(rc);
        }
        postazioni.push_back(pid);
    }

    // What the stored booking must hold: the last value of each field an
    // action reported as done, and its hotel.
    std::string telefono, commento;
    int hotel = 1;
    int fatti = 0, rifiutati = 0, altri = 0, perse = 0, spostamenti = 0;
    for (int giro = 0; giro < giri; ++giro) {
        for (int p = 0; p < 2; ++p) via[p].Send();
        bool pronte = true;
        for (int p = 0; p < 2; ++p) pronte = caricata[p].Wait(120000) && pronte;
        ASSERT_TRUE(pronte) << "round " << giro;
        for (int p = 0; p < 2; ++p) agisci[p].Send();
        for (int p = 0; p < 2; ++p) ASSERT_TRUE(finito[p].Wait(120000)) << "round " << giro;
        for (int p = 0; p < 2; ++p) {
            std::ifstream f(FileEsito(p + 1, giro));
            std::string esito, riga, boxes;
            std::getline(f, esito);
            while (std::getline(f, riga)) boxes += " | " + riga;
            if (esito.size() < 2) esito = "A?";
            if (esito[0] == 'F') {
                ++fatti;
                if (p == 0) telefono = "06" + std::to_string(giro);
                else if (esito[1] == 'S') hotel = 3 - hotel, ++spostamenti;
                else commento = "GIRO " + std::to_string(giro);
            } else if (esito[0] == 'R') {
                ++rifiutati;
            } else if (esito[0] != 'N') {
                ++altri;
                ADD_FAILURE() << "round " << giro << ", workstation " << p + 1 << ":" << boxes;
            }
        }
        const auto teste = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NomeCliente = 'ROSSI' and NumeroHotel < 9999");
        ASSERT_EQ(teste.size(), 1u) << "round " << giro;
        const auto& t = teste[0];
        const bool intatta = text::Trim(t.at("Telefono").AsString()) == telefono &&
                             text::Trim(t.at("Commento").AsString()) == commento && t.at("NumeroHotel").AsLong() == hotel;
        if (!intatta) {
            ++perse;
            ADD_FAILURE() << "round " << giro << ": stored " << t.at("NumeroHotel").AsLong() << "/"
                          << t.at("Telefono").AsString() << "/" << t.at("Commento").AsString() << ", expected " << hotel
                          << "/" << telefono << "/" << commento;
            telefono = text::Trim(t.at("Telefono").AsString());
            commento = text::Trim(t.at("Commento").AsString());
            hotel = static_cast<int>(t.at("NumeroHotel").AsLong());
        }
    }
    for (pid_t pid : postazioni) EXPECT_TRUE(Finita(pid));
    std::printf("[ giri     ] %d rounds (%s): %d actions done (%d hotel moves), %d refused, %d other, %d lost changes\n",
                giri, TestServerBackend().empty() ? "SQLite" : "server", fatti, spostamenti, rifiutati, altri, perse);
    EXPECT_EQ(perse, 0);
    EXPECT_GT(spostamenti, 0) << "no hotel move took place: the rounds did not try the road";
}

}  // namespace
