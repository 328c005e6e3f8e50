// The crash harness's reading of what the program said: each box for what
// it says, and a journal's last word on an operation as the state the check
// accepts; its count of the rooms given twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/db.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"
#include "tools/crash_harness.h"

RIVIZIV_SERVER_TESTS("CrashHarnessCamereDoppie.*");

namespace {

using crash::Detto;

TEST(CrashHarnessRiquadri, EachBoxIsReadForWhatItSaysItsMostParticularWordsFirst) {
    struct Caso {
        const char* testo;
        const char* titolo;
        Detto detto;
    };
    const Caso casi[] = {
        // A move refused because a room is taken in the target hotel changes nothing.
        {"Trasferimento non riuscito (errore 3197 - la camera n. 101 non è disponibile nell'hotel n. 2 in quei "
         "giorni).\r\nLa prenotazione è rimasta nell'hotel n. 1.",
         "", Detto::Resta},
        {"Trasferimento non riuscito (errore 3151 - Il collegamento al server dei dati indicato nel file "
         "ServerDati.txt si è interrotto).\r\nLa prenotazione è rimasta nell'hotel n. 1.",
         "", Detto::Resta},
        {"Trasferimento interrotto (errore 3999 - esito ignoto).\r\nRicaricare la prenotazione per vedere in quale "
         "hotel si trova.",
         "", Detto::Incerta},
        // A save refused for a room another booking took is a refusal, not the room's warning.
        {"La camera n. 101 non è disponibile!\r\nLa prenotazione non è stata registrata.", "", Detto::Resta},
        {"La camera n. 101    non è disponibile!", "Registra Prenotazione", Detto::Nulla},
        {"La prenotazione non è stata registrata e rimane nell'hotel n. 1.", "", Detto::Resta},
        {"La prenotazione non è stata registrata e non può tornare nell'hotel n. 1: nel frattempo vi sono state "
         "occupate\r\nla camera n. 101 (OSPITE P1N3).\r\nLa prenotazione resta registrata come n. 41 dell'hotel n. 2.",
         "", Detto::Altrove},
        {"L'errore (3151 - collegamento interrotto)\r\nha interrotto la registrazione: nulla è stato registrato, riprovo.",
         "", Detto::Nulla},
        {"L'errore (3151 - collegamento interrotto)\r\nha interrotto la registrazione: la prenotazione è rimasta come "
         "era prima.",
         "", Detto::Resta},
        {"L'errore (3999 - esito ignoto)\r\nha interrotto la registrazione: cercare la prenotazione prima di "
         "registrarla di nuovo.",
         "", Detto::Incerta},
        {"L'errore (75 - Stampa2.pss)\r\nsi è verificato dopo la cancellazione della prenotazione.", "", Detto::Nulla},
        {"La cancellazione non è riuscita:\r\nerrore 3260 - bloccato\r\nLa prenotazione è rimasta come era prima.", "",
         Detto::Resta},
        {"Attenzione! manca il tipo", "Operazione non completa", Detto::Nulla},
        {"Attenzione! manca il tipo", "Altro", Detto::Ignota},
        {"Il collegamento al server dei dati indicato nel file ServerDati.txt si è interrotto.", "", Detto::Incerta},
        {"Numero assegnato : 42", "Prenotazioni", Detto::Fatta},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(crash::CosaDice(c.testo, c.titolo).detto, c.detto);
    }
    // Where a box says a moved booking now is: the last number and hotel it names.
    EXPECT_EQ(crash::DoveDetta(casi[6].testo), (std::pair{2, 41L}));
    EXPECT_EQ(crash::DoveDetta("Impossibile riportare la prenotazione nell'hotel n. 1 (errore 3260 - x).\r\nLa "
                               "prenotazione è registrata come n. 7 dell'hotel n. 2."),
              (std::pair{2, 7L}));
    EXPECT_FALSE(crash::DoveDetta("Impossibile riportare la prenotazione nell'hotel n. 1."));
}

TEST(CrashHarnessDiario, TheLastBoxOfAnOperationIsWhatTheCheckAccepts) {
    const std::string prima = "2025:1/3/C/101@20270120@20270123";
    const std::string dopo = "2025:2/0/C/101@20270120@20270123";
    struct Caso {
        std::vector<std::string> righe;  // after the booking stored and the move begun
        std::vector<std::string> ammessi;
        bool utilizzabile;
    };
    const Caso casi[] = {
        {{"RESTA 2 P1N1 riquadro Trasferimento non riuscito"}, {prima}, true},
        {{"FALLITA 2 P1N1 riquadro Trasferimento interrotto"}, {prima, dopo}, false},
        {{"FALLITA 2 P1N1 riquadro La registrazione", "RESTA 2 P1N1 riquadro La prenotazione non è stata registrata"},
         {prima},
         true},
        {{"RESTA 2 P1N1 server Un'altra postazione", "FALLITA 2 P1N1 server Il collegamento"}, {prima, dopo}, false},
        {{"AVVISO 2 P1N1 riquadro Confermi?"}, {prima, dopo}, false},  // no word on the outcome: open
        {{"FATTO 2 P1N1 2025:2/9/C/101@20270120@20270123"}, {"2025:2/9/C/101@20270120@20270123"}, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.righe.back());
        crash::Registro r;
        r.Applica("INIZIO 1 NUOVA P1N1 2025:1/0/C/101@20270120@20270123");
        r.Applica("FATTO 1 P1N1 " + prima);
        r.Applica("INIZIO 2 SPOSTA P1N1 " + dopo);
        for (const std::string& riga : c.righe) r.Applica(riga);
        r.Chiudi();
        std::vector<std::string> ammessi;
        for (const crash::Stato& s : r.prenotazioni.at("P1N1").ammessi) ammessi.push_back(crash::Scrivi(s));
        EXPECT_EQ(ammessi, c.ammessi);
        EXPECT_EQ(r.Utilizzabile("P1N1"), c.utilizzabile);
    }
}

TEST(CrashHarnessDiario, AStateKeepsItsSeason) {
    for (const char* testo : {"2025:1/3/C/101@20270120@20270123+105@20270121@20270122", "2/7/A/0", "-"}) {
        SCOPED_TRACE(testo);
        const auto s = crash::LeggiStato(testo);
        ASSERT_TRUE(s);
        EXPECT_EQ(crash::Scrivi(*s), testo);
    }
    EXPECT_EQ(crash::LeggiStato("2025:1/3/C/0")->stagione, "2025");
    EXPECT_FALSE(crash::LeggiStato(":1/3/C/0"));
}

// Two bookings of one hotel: A holds 101 from the 1st to the 3rd (a change
// may move it), B the line of each case. Who holds a room on a night is
// read as the free-room check reads it.
TEST(CrashHarnessCamereDoppie, ARoomIsGivenTwiceOnlyWhereTwoPartiesHoldItOnOneNight) {
    using occupancy::CambioRegistrato;
    using occupancy::SoggiornoCambio;
    struct Caso {
        const char* nome;
        std::vector<SoggiornoCambio> a;
        std::vector<CambioRegistrato> cambiA;
        std::vector<SoggiornoCambio> b;
        std::vector<std::string> doppie;  // "room night"
    };
    const SoggiornoCambio a101{"20270601", "20270603", "C", true, "101"};
    const CambioRegistrato a101a102{1, "20270602", "101", "102"};
    const Caso casi[] = {
        {"B arrives as A leaves", {a101}, {}, {{"20270603", "20270605", "C", true, "101"}}, {}},
        {"B arrives the night before A leaves", {a101}, {}, {{"20270602", "20270605", "O", true, "101"}},
         {"101 20270602"}},
        {"room compared as the tables compare it", {{"20270601", "20270603", "C", true, "a1"}}, {},
         {{"20270602", "20270605", "C", true, "A1"}}, {"A1 20270602"}},
        {"B on the waiting list holds no room", {a101}, {}, {{"20270601", "20270605", "W", true, "101"}}, {}},
        {"B cancelled holds no room", {a101}, {}, {{"20270601", "20270605", "A", true, "101"}}, {}},
        {"B lodging nobody holds no room", {a101}, {}, {{"20270601", "20270605", "C", false, "101"}}, {}},
        {"B by type, no room", {a101}, {}, {{"20270601", "20270605", "C", true, ""}}, {}},
        {"A's change left 101 before B came", {a101}, {a101a102}, {{"20270602", "20270605", "C", true, "101"}}, {}},
        {"A's change took 102 where B is", {a101}, {a101a102}, {{"20270602", "20270605", "C", true, "102"}},
         {"102 20270602"}},
        {"A's change took 102 after B left", {a101}, {a101a102}, {{"20270601", "20270602", "C", true, "102"}}, {}},
        {"A's change on no night of its stay moves nobody",
         {a101}, {{1, "20270610", "101", "102"}}, {{"20270601", "20270605", "C", true, "102"}}, {}},
        {"A's change in a stay that holds no room holds none",
         {{"20270601", "20270603", "W", true, "101"}}, {a101a102}, {{"20270601", "20270605", "C", true, "102"}}, {}},
        // Two parties of one booking in one room, as the check asks them.
        {"A's change into the room of A's other line",
         {a101, {"20270601", "20270603", "C", true, "102"}}, {a101a102}, {}, {"102 20270602"}},
        {"A's two lines of one room over the same nights",
         {a101, a101}, {}, {}, {"101 20270601"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<crash::Tenuta> tenute = crash::TenuteDellaPrenotazione("A", 1, c.a, c.cambiA);
        const std::vector<crash::Tenuta> b = crash::TenuteDellaPrenotazione("B", 2, c.b, {});
        tenute.insert(tenute.end(), b.begin(), b.end());
        std::vector<std::string> doppie;
        for (const crash::CameraDoppia& d : crash::CamereDoppie(tenute)) doppie.push_back(d.camera + " " + d.notte);
        EXPECT_EQ(doppie, c.doppie);
    }
}

// The folder read as the check reads it: each season apart, each hotel
// apart, and the changes' file (one for every season) read for the booking
// whose mark each change carries.
TEST(CrashHarnessCamereDoppie, EverySeasonOfTheFolderIsCounted) {
    TestDataFolder data;
    db::CopyFile("Scheda_Prenotazione.mdb", "2025Scheda_Prenotazione.mdb");
    db::CopyFile("Camere_Prenotazione.mdb", "2025Camere_Prenotazione.mdb");
    const auto prenotazione = [&](const std::string& stagione, int hotel, int n, const char* registrata,
                                  std::vector<std::pair<const char*, const char*>> righe) {
        data.add(stagione + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", n}, {"NomeCliente", "OSPITE"},
                  {"DataRegistrazione", std::string(registrata).substr(0, 8)},
                  {"OraRegistrazione", std::string(registrata).substr(8)}, {"TipoPrenotazione", "C"}});
        for (const auto& [camera, dal] : righe)
            data.add(stagione + "Camere_Prenotazione.mdb", "Camere_Prenotazione",
                     {{"NumeroHotel", hotel}, {"NumeroPrenotazione", n}, {"NumeroCamera", camera},
                      {"DataArrivo", dal}, {"DataPartenza", "20270605"}, {"TipoPrenotazione", "C"},
                      {"NumeroPersone", 2}, {"QuantitàCamere", 1}, {"TipoCamera", "DBL"}});
    };
    // Today's 1/1 moves from 101 to 102 on the 3rd, where 1/2 is: given twice.
    // Hotel 2 holds the same rooms on the same nights: no other hotel's.
    prenotazione("", 1, 1, "202601011000", {{"101", "20270601"}});
    prenotazione("", 1, 2, "202601011001", {{"102", "20270603"}});
    prenotazione("", 2, 1, "202601011002", {{"101", "20270601"}, {"102", "20270601"}});
    data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 1}, {"DataCambio", "20270603"}, {"NumeroCameraP", "101"},
              {"NumeroCameraD", "102"}, {"Registrazione", "202601011000"}});
    // The archived season's 1/1, under today's number: the change is not its
    // own, so it keeps 101 where its 1/2 comes on the 3rd.
    prenotazione("2025", 1, 1, "202501010900", {{"101", "20270601"}});
    prenotazione("2025", 1, 2, "202501010901", {{"101", "20270603"}});
    std::vector<std::string> doppie;
    for (const crash::CameraDoppia& d : crash::CamereDateDueVolte({"", "2025"}))
        doppie.push_back(d.camera + " " + d.notte + " " + d.primo + " / " + d.secondo);
    EXPECT_EQ(doppie, (std::vector<std::string>{
                          "1/102 20270603 1/1 (cambio del 20270603 da 101 a 102) / 1/2 (102 dal 20270603)",
                          "2025:1/101 20270603 2025:1/1 (101 dal 20270601) / 2025:1/2 (101 dal 20270603)"}));
}

}  // namespace
