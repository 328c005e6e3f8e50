/*
 * Builds small data folders and reads them back to check their content. One test compares full
 * readings of separate builds, to show that the seed alone decides what is written. The other
 * follows the bookings of a single folder through the board, the customer cards, the room rows and
 * the counter.
 */
#include "tools/dati_prova.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "occupancy/riconta.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/text/text.h"
#include "testsupport/archivio.h"
#include "testsupport/test_data_folder.h"

namespace {

// Every row of every database and the bytes of every other file of the
// current folder.
struct Contenuto {
    std::vector<std::string> righe;
    std::map<std::string, std::string> altriFile;
};
Contenuto Leggi() {
    Contenuto c{StatoArchivio(), {}};
    for (const auto& f : std::filesystem::directory_iterator(".")) {
        const std::string nome = f.path().filename().string();
        const std::string minuscolo = text::LCase(nome);
        // Databases are already compared by rows through StatoArchivio. They and their "-wal" and
        // "-shm" side files are skipped here, since their bytes can differ where the rows are
        // equal.
        if (minuscolo.ends_with(".mdb") || minuscolo.ends_with("-wal") || minuscolo.ends_with("-shm")) continue;
        std::ifstream in(f.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        c.altriFile[nome] = bytes.str();
    }
    return c;
}

struct Cartella {
    dati_prova::Riepilogo riepilogo;
    Contenuto contenuto;
};
Cartella Crea(int prenotazioni, uint32_t seme) {
    // Declared first so that it is still alive when Leggi reads the current folder; the result
    // holds copies and can be compared after it is destroyed.
    TestDataFolder data;
    Cartella c;
    c.riepilogo = dati_prova::CreaDatiProva(prenotazioni, seme);
    c.contenuto = Leggi();
    return c;
}

TEST(DatiProva, TheSameSeedGivesTheSameFolderAndAnotherSeedAnother) {
    const Cartella a = Crea(30, 7), b = Crea(30, 7), c = Crea(30, 8);
    EXPECT_EQ(DifferenzeArchivio(a.contenuto.righe, b.contenuto.righe), std::vector<std::string>{});
    EXPECT_EQ(a.contenuto.altriFile, b.contenuto.altriFile);
    // Compares rows only: the description file records the seed, so the other files would differ
    // even if the bookings did not.
    EXPECT_NE(a.contenuto.righe, c.contenuto.righe);
}

// Every booking is stored whole, posted on the board and in the counters,
// and linked to a customer card of its own name.
TEST(DatiProva, EveryBookingIsSavedPostedAndHasItsCustomerCard) {
    TestDataFolder data;
    const dati_prova::Riepilogo r = dati_prova::CreaDatiProva(30, 3);
    EXPECT_EQ(r.prenotazioni, 30);
    EXPECT_EQ(dati_prova::LeggiRiepilogo().ultimo, r.ultimo);
    EXPECT_EQ(r.primo.substr(0, 6), "202701");

    core::ResetGlobals();
    core::G().NumeroHotel = 1;
    EXPECT_EQ(occupancy::DifferenzeOccupazione(1, r.primo, r.ultimo), std::vector<std::string>{});
    // Two empty sides would also show no differences, so the board must hold rows.
    EXPECT_GT(data.count("Disponibilita.mdb", "Monitor"), 0);

    std::map<long, std::string> clienti;
    for (auto& c : data.rows("ClientiAbituali.mdb", "ClientiAbituali"))
        clienti[c["Codice"].AsLong()] = c["CognomeNome"].AsString();
    const auto testate = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = 1");
    ASSERT_EQ(testate.size(), 30u);
    for (auto t : testate) {
        SCOPED_TRACE(t["NumeroPrenotazione"].AsLong());
        // Cards and bookings are numbered in step: booking 12 must link to card 12.
        EXPECT_EQ(t["CodiceCliente"].AsLong(), t["NumeroPrenotazione"].AsLong());
        // A code without a card yields an empty name here, which fails against the booking's name.
        EXPECT_EQ(clienti[t["CodiceCliente"].AsLong()], t["NomeCliente"].AsString());
        EXPECT_EQ(data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione = ? and Prezzo > 0",
                             {t["NumeroPrenotazione"]}),
                  1);
    }
    EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0]["PrenotazioniHotel"].AsLong(), 30);
}

}  // namespace
