// The package price of a room line: the arrangement code checked and, under
// option "M", the room priced for its arrival day.
#include "occupancy/pacchetto.h"

#include "occupancy/test_helpers.h"

namespace occupancy::test {
namespace {

class Pacchetto : public Occupazione {
protected:
    Pacchetto() {
        core::G().NumeroHotel = 1;
        core::G().NumeroPrenotazione = 7;
        for (auto [codice, reparto, importo] : {std::tuple{10L, "ARR", 40L}, std::tuple{11L, "BAR", 5L}})
            data.add("VociFattura.mdb", "VociFattura",
                     {{"NumeroHotel", 1}, {"Codice", codice}, {"Reparto", reparto}, {"Importo", text::Currency(importo)},
                      {"Descrizione", "VOCE"}, {"Pacchetto", 0}});
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", 1}, {"Sigla", "HB"}, {"CodiceVoce", 10}, {"Quantita", 2.0}});
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", 1}, {"Sigla", "HB"}, {"CodiceVoce", 11}, {"Quantita", 1.0}});
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", 2}, {"Sigla", "FB"}, {"CodiceVoce", 10}, {"Quantita", 1.0}});
    }
    void Addebito(const char* chiave, const char* dal, const char* al) {
        data.add("Arrangiamento.mdb", "Arrangiamento",
                 {{"NumeroHotel", 1}, {"CodiceCliente", 7}, {"NumeroCamera", chiave}, {"VoceAddebito", 10},
                  {"Quantità", 1.0}, {"ImportoUnitario", text::Currency(70)}, {"NumeroConto", 1},
                  {"Pacchetto", 0}, {"DataInizio", dal}, {"DataFine", al}, {"Arrangiamento", "HB"}});
    }
    static RigaPacchetto Riga(const char* arrangiamento, const char* camera, const char* tipo,
                              const char* prezzo = "0", const char* giorni = "0") {
        return {" ", " ", arrangiamento, "10/08/2024", "14/08/2024", giorni, camera, tipo, prezzo};
    }
};

TEST_F(Pacchetto, ArrangementCodeIsCheckedAndThePriceNormalised) {
    RigaPacchetto r = Riga(" ", "105", "DBL", "12");
    EXPECT_FALSE(PrezzoPacchetto(r));  // a blank code: nothing changes
    EXPECT_EQ(r.arrangiamento, " ");
    EXPECT_EQ(r.prezzo, "12");

    r = Riga("FB", "105", "DBL", "12");  // components only in another hotel
    EXPECT_TRUE(PrezzoPacchetto(r));
    EXPECT_EQ(r.arrangiamento, "");
    EXPECT_EQ(r.prezzo, "12,00");

    r = Riga("HB", "105", "DBL");  // without option "M" the price is not computed
    EXPECT_TRUE(PrezzoPacchetto(r));
    EXPECT_EQ(r.arrangiamento, "HB");
    EXPECT_EQ(r.prezzo, "0,00");
}

TEST_F(Pacchetto, UnderOptionMTheArrivalDayIsPriced) {
    core::G().CodiceAssistenza = "AM";
    Addebito("*106", "20240810", "20240814");    // 106 has lines covering its arrival
    Addebito("*107", "20240811", "20240814");    // 107's lines start later
    Addebito("*DOPPI", "20240810", "20240814");  // lines under the type's key
    struct Caso {
        const char *camera, *tipo, *atteso;
    } casi[] = {
        {"105", "DBL", "85,00"},       // no lines: the components, 2 x 40 + 5
        {"106", "DBL", "70,00"},       // the room's own line
        {"107", "DBL", "85,00"},       // lines, none on the arrival day: priced as without lines
        {" ", "DOPPIA", "85,00"},      // the whole type is the key: the "DOPPI" lines are not found
    };
    for (const Caso& c : casi) {
        RigaPacchetto r = Riga("HB", c.camera, c.tipo);
        EXPECT_TRUE(PrezzoPacchetto(r));
        EXPECT_EQ(r.prezzo, c.atteso) << c.camera << c.tipo;
        EXPECT_EQ(r.giorni, "0");  // the engine's 0 -> 1 stays its own
    }
}

}  // namespace
}  // namespace occupancy::test
