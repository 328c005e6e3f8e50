// Demo booking 2 of one season moved to HOTEL BELVEDERE ("C&ambia Htl"),
// saved there or brought back, with HOTEL BELVEDERE holding bookings of its
// own in both seasons: in the season the clerk opened, its booking 1 (the
// number its counter, standing at 0, would give next); in the other season,
// its booking 2 (the season's next number there); each with a dated note and
// a voucher in the files every season shares. The number the moved booking
// takes is free in its own season's files of that hotel, and every row of
// every other booking (the other season's booking 2 of both hotels, the
// season's own booking 1 of HOTEL BELVEDERE) stays as it was.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "booking_records/CambiaHotel.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "core/righe_prenotazione.h"
#include "core/righe_stagione.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "tools/demo_stagioni_fixture.h"

RIVIZIV_SERVER_TESTS("Numeri/DemoStagioniNumeri.*");

namespace {

using namespace demo_prova;
using namespace demo_stagioni;

constexpr int16_t Belvedere = 2;

// A row of a table of a booking's rows, with what tells whose it is.
struct Riga {
    std::string file, tabella;
    long long hotel = 0, numero = 0;
    std::string marca;  // "" in a table without the mark
    std::string testo;  // every field, as stored
    bool operator<(const Riga& r) const {
        return std::tie(file, tabella, hotel, numero, marca, testo) <
               std::tie(r.file, r.tabella, r.hotel, r.numero, r.marca, r.testo);
    }
    bool operator==(const Riga& r) const { return !(*this < r) && !(r < *this); }
};

std::ostream& operator<<(std::ostream& o, const Riga& r) {
    return o << r.file << " " << r.tabella << " " << r.hotel << "/" << r.numero << " [" << r.marca << "] " << r.testo;
}

class DemoStagioniNumeri : public DemoStagioniFinestre {
protected:
    static std::string Testo(const db::Value& v) { return v.IsNull() ? std::string("<Null>") : text::Trim(v.AsString()); }

    // Every row of every table of a booking's rows, in today's files and in
    // season 2025's.
    std::multiset<Riga> Tutte() {
        std::multiset<Riga> v;
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione) {
            std::vector<std::string> file{t.file};
            if (t.stagione) file.push_back("2025" + std::string(t.file));
            for (const std::string& f : file) {
                if (!db::FileExists(f) || !db::IsKnownTable(f, t.tabella)) continue;
                for (auto& r : data.rows(f, t.tabella)) {
                    Riga riga{f, t.tabella, r["NumeroHotel"].AsLong(), r[t.campoNumero].AsLong(), "", ""};
                    if (core::TabellaConMarca(t.tabella)) riga.marca = Testo(r[core::CampoMarca]);
                    for (const auto& [nome, valore] : r) riga.testo += nome + "=" + Testo(valore) + ";";
                    v.insert(riga);
                }
            }
        }
        return v;
    }

    // Booking `da` of hotel 1 in season `prefisso`, its rows in the season's
    // files, written again as booking `a` of HOTEL BELVEDERE.
    void InBelvedere(const std::string& prefisso, int32_t da, int32_t a) {
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione) {
            if (!t.stagione) continue;
            const std::string file = prefisso + t.file;
            if (!db::FileExists(file) || !db::IsKnownTable(file, t.tabella)) continue;
            const auto righe = data.rows(file, t.tabella, std::string("NumeroHotel = ? and ") + t.campoNumero + " = ?",
                                         {demo::Hotel, da});
            db::Recordset rs = db::OpenDatabase(file).OpenRecordset(t.tabella);
            for (const auto& r : righe) {
                rs.AddNew();
                for (const auto& [nome, valore] : r) rs[nome] = valore;
                rs["NumeroHotel"] = Belvedere;
                rs[t.campoNumero] = a;
                rs.Update();
            }
        }
    }

    // A dated note and a voucher of season `prefisso`'s booking `numero` of
    // HOTEL BELVEDERE, in the files every season shares.
    void RigheCondivise(const std::string& prefisso, int32_t numero) {
        std::string marca;
        for (auto& h : data.rows(prefisso + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {Belvedere, numero}))
            marca = text::Trim(h["DataRegistrazione"].AsString()) + text::Trim(h["OraRegistrazione"].AsString());
        ASSERT_EQ(marca.size(), std::size_t(core::LarghezzaMarca));
        data.add("Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett",
                 {{"NumeroHotel", Belvedere},
                  {"NumeroPrenotazione", numero},
                  {"NumeroCamera", " "},
                  {"DataRif", " "},
                  {"Testo", "NOTA DI " + (prefisso.empty() ? std::string("OGGI") : prefisso)},
                  {core::CampoMarca, marca}});
        data.add("Voucher_Prenotazione.mdb", "Voucher_Prenotazione",
                 {{"NumeroHotel", Belvedere},
                  {"NumeroPrenotazione", numero},
                  {"CodiceCliente", 0},
                  {"CodiceDitta", 1},
                  {"TipoDitta", "D"},
                  {"NVoucher", "V-" + (prefisso.empty() ? std::string("OGGI") : prefisso)},
                  {"Totale", text::Currency(100)},
                  {core::CampoMarca, marca}});
    }

    // A booking of hotel 1 in season `prefisso` other than 2 with no room
    // change: what HOTEL BELVEDERE's bookings are copied from.
    int32_t AltraPrenotazione(const std::string& prefisso) {
        std::set<long long> cambiate;
        for (auto& c : data.rows("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", "NumeroHotel = ?", {demo::Hotel}))
            cambiate.insert(c["NumeroPrenotazione"].AsLong());
        for (auto& h : data.rows(prefisso + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ?",
                                 {demo::Hotel})) {
            const long long n = h["NumeroPrenotazione"].AsLong();
            if (n != 2 && !cambiate.count(n)) return static_cast<int32_t>(n);
        }
        return 0;
    }

    std::set<long long> NumeriBelvedere(const std::string& prefisso) {
        std::set<long long> v;
        for (const char* tabella : {"Scheda_Prenotazione", "Camere_Prenotazione"})
            for (auto& r : data.rows(prefisso + tabella + ".mdb", tabella, "NumeroHotel = ?", {Belvedere}))
                v.insert(r["NumeroPrenotazione"].AsLong());
        return v;
    }
};

TEST_P(DemoStagioniNumeri, TheMovedBookingTakesANumberFreeInItsSeasonAndLeavesEveryOtherBookingsRows) {
    const bool registrata = std::get<0>(GetParam()) == 0, archiviata = std::get<1>(GetParam());
    const std::string stagione = archiviata ? "2025" : "", altraStagione = archiviata ? "" : "2025";
    RIVizivNDT& s = Apri(archiviata);
    // HOTEL BELVEDERE's bookings; its counter stands behind them.
    db::OpenDatabase("Contatori.mdb").Execute("UPDATE Contatori SET PrenotazioniHotel = 0 WHERE NumeroHotel = ?", {Belvedere});
    const int32_t qui = AltraPrenotazione(stagione), la = AltraPrenotazione(altraStagione);
    ASSERT_GT(qui, 0);
    ASSERT_GT(la, 0);
    InBelvedere(stagione, qui, 1);
    InBelvedere(altraStagione, la, 2);
    RigheCondivise(altraStagione, 2);
    RigheCondivise(stagione, 1);
    const std::set<long long> occupati = NumeriBelvedere(stagione);
    ASSERT_EQ(occupati, std::set<long long>{1});
    ASSERT_EQ(NumeriBelvedere(altraStagione), std::set<long long>{2});
    const std::string propria = Marca(stagione);
    ASSERT_NE(propria, Marca(altraStagione));
    const std::multiset<Riga> prima = Tutte();

    Trova(s, 2);
    if (!registrata) s.Text1(0).SetText("");
    ui.expectDialog("CambiaHotel", [](forms::Form& f) {
        auto& d = static_cast<booking_records::CambiaHotel&>(f);
        for (int i = 0; i < d.Combo1->ListCount(); ++i)
            if (text::Trim(d.Combo1->List(i)) == "HOTEL BELVEDERE") d.Combo1->select(i);
        d.Tasto(0).click();
    });
    if (registrata) {
        Operatore();
        // The season's next number there: above its booking 1.
        ui.expectMsgBox("Numero assegnato : 2", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    } else {
        ui.expectMsgBox("Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!", "Scheda Incompleta",
                        forms::vbOK, forms::vbExclamation);
        ui.expectMsgBox("La prenotazione non è stata registrata e rimane nell'hotel n. 1.", "Cambia Hotel", forms::vbOK,
                        forms::vbExclamation);
    }
    s.Tasto(12).click();
    ui.verifyAllExpectationsMet();
    const std::multiset<Riga> dopo = Tutte();

    if (!registrata) {
        // Brought back: every row of both seasons as it was.
        EXPECT_EQ(NumeriBelvedere(stagione), occupati);
        EXPECT_EQ(dopo, prima);
        core::G().PrefissoStagione.clear();
        return;
    }
    const std::set<long long> ora = NumeriBelvedere(stagione);
    ASSERT_EQ(ora.size(), 2u);
    const long long nuovo = *ora.rbegin();
    EXPECT_EQ(nuovo, 2);
    EXPECT_FALSE(occupati.count(nuovo)) << "a number the season's HOTEL BELVEDERE held";
    // The booking's own rows: this season's, under hotel 1 and number 2
    // before, under HOTEL BELVEDERE and the new number after; every other
    // row is left as it was.
    const auto sua = [&](const Riga& r, long long hotel, long long numero) {
        if (r.hotel != hotel || r.numero != numero) return false;
        if (!core::TabellaDellaStagione(r.tabella)) return r.marca == propria;
        const bool archiviato = r.file.rfind("2025", 0) == 0;
        return archiviato == archiviata;
    };
    std::multiset<Riga> altrePrima, altreDopo;
    std::map<std::string, int> proprie, spostate;
    for (const Riga& r : prima)
        if (sua(r, demo::Hotel, 2))
            ++proprie[r.tabella];
        else
            altrePrima.insert(r);
    for (const Riga& r : dopo)
        if (sua(r, Belvedere, nuovo))
            ++spostate[r.tabella];
        else
            altreDopo.insert(r);
    EXPECT_EQ(altreDopo, altrePrima) << "every other booking's rows";
    // A booking without a note gets one saying where it came from.
    proprie["Note_Prenotazione"] = 1;
    EXPECT_EQ(spostate, proprie);
    core::G().PrefissoStagione.clear();
}

// 0: saved in HOTEL BELVEDERE; 1: the closing save refused, the booking brought back.
INSTANTIATE_TEST_SUITE_P(Numeri, DemoStagioniNumeri,
                         ::testing::Combine(::testing::Values<std::size_t>(0, 1), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& i) {
                             return std::string(std::get<0>(i.param) == 0 ? "Registrata" : "Riportata") +
                                    (std::get<1>(i.param) ? "Archiviata" : "Corrente");
                         });

}  // namespace
