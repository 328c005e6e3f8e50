// The crash harness's reading of what the program said: each box for what
// it says, and a journal's last word on an operation as the state the check
// accepts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/crash_harness.h"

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

}  // namespace
