#pragma once
// A booking's account as the stored rows hold it, and whether "&Trova" still
// finds each booking: what every change of a booking must leave true. A
// test drives a change through the windows, then asks for the rules the
// folder now breaks; each break is one line naming the booking, the room and
// the amounts or dates, so that a failure says what went wrong by itself.
//
// The rules, for each stored booking of the hotel:
// - a room line's stored charge lines (the lines of its key inside its stay:
//   room lines that share a key and a night share that night's lines), when
//   they cover every night of its stay, times its quantity of rooms when it
//   is a line by type, sum to its stay total; the stay totals of its room
//   lines sum to the booking's price. A night without lines is priced as a
//   room without lines, and a line that runs out of the stay into another
//   room line's cannot be parted by night: there the count from the tables
//   (ImportiSbagliati) judges the amount;
// - the deposits received plus those still to be received are the price,
//   where the booking's deposit terms ask for it whole (terms that ask for
//   a fixed sum or for shares below the whole leave the rest to be paid at
//   the hotel, and are not held to it); once more than the price has been
//   received, nothing is still to be received;
// - every charge line of a booked room (room key "*...") belongs to one of
//   the booking's room lines and lies inside its stay, and none starts
//   after it ends.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "charges/arrangiamento.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"
#include "tools/conto_tabelle.h"
#include "tools/demo_interno.h"

namespace conto_prenotazioni {

using text::Currency;

inline std::string Euro(Currency v) { return v.ToString(); }

// A stored date "YYYYMMDD" as a day number (0 for anything else), and back.
inline long NumeroGiorno(const std::string& d) {
    using namespace std::chrono;
    const std::string t = text::Trim(d);
    if (t.size() != 8) return 0;
    const year_month_day g{year{static_cast<int>(text::Val(t.substr(0, 4)))},
                           month{static_cast<unsigned>(text::Val(t.substr(4, 2)))},
                           day{static_cast<unsigned>(text::Val(t.substr(6, 2)))}};
    return g.ok() ? static_cast<long>(sys_days{g}.time_since_epoch().count()) : 0;
}

// Whether deposit terms ask for the whole price: shares of the price that
// sum to at least all of it. Terms of fixed sums ("Base" not "S") do not.
inline bool TerminiSulTotale(TestDataFolder& data, int hotel, const std::string& sigla) {
    if (text::Trim(sigla).empty()) return false;
    for (auto& t :
         data.rows("ScadCaparre.mdb", "ScadCaparre", "NumeroHotel = ? and Sigla = ?", {hotel, text::Trim(sigla)})) {
        if (text::Trim(t["Base"].AsString()) != "S") return false;
        double quote = 0;
        std::string valori = t["Valore"].AsString();
        size_t da = 0;
        while (da < valori.size()) {
            size_t a = valori.find(',', da);
            if (a == std::string::npos) a = valori.size();
            const std::string v = text::Trim(valori.substr(da, a - da));
            if (!v.empty() && v.back() == '%') quote += text::Val(v.substr(0, v.size() - 1));
            da = a + 1;
        }
        return quote >= 100;
    }
    return false;
}

// A rule broken: the booking and what its rows say.
struct Rottura {
    int32_t prenotazione = 0;
    std::string testo;
    std::string Descrivi() const { return "booking " + std::to_string(prenotazione) + ": " + testo; }
};

// Every rule of the account the stored bookings of `hotel` break.
inline std::vector<Rottura> Rotture(TestDataFolder& data, int hotel) {
    std::vector<Rottura> rotte;
    for (auto& testa : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ?", {hotel})) {
        const auto n = static_cast<int32_t>(testa["NumeroPrenotazione"].AsLong());
        const auto rotta = [&](std::string testo) { rotte.push_back({n, std::move(testo)}); };
        const Currency prezzo = testa["Prezzo"].AsCurrency();

        struct Camera {
            std::string chiave, arrivo, partenza;
            Currency totale, righe;
            long volte = 1;  // the rooms a line by type books
            int quante = 0;
            bool parziale = false;    // a line of the key runs over one of its ends
            std::vector<long> notti;  // its nights that lines cover
        };
        std::vector<Camera> camere;  // the room lines, with their lines' room key
        Currency soggiorni{};
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n})) {
            Camera& k = camere.emplace_back();
            k.chiave = charges::CameraRighe(c["NumeroCamera"].AsString(), c["TipoCamera"].AsString(),
                                            c["RigheCamera"].AsString());
            k.arrivo = c["DataArrivo"].AsString();
            k.partenza = c["DataPartenza"].AsString();
            k.totale = c["Totale"].AsCurrency();
            if (text::Trim(c["NumeroCamera"].AsString()).empty()) k.volte = static_cast<long>(c["QuantitàCamere"].AsLong());
            soggiorni += c["Totale"].AsCurrency();
        }
        if (soggiorni != prezzo)
            rotta("the rooms' stay totals sum to " + Euro(soggiorni) + ", the price is " + Euro(prezzo));

        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ?",
                                 {hotel, n})) {
            const std::string chiave = text::Trim(r["NumeroCamera"].AsString());
            if (chiave.rfind('*', 0) != 0) continue;  // a guest's account in house, not a booked room's line
            const std::string dal = r["DataInizio"].AsString(), al = r["DataFine"].AsString();
            const std::string riga = "line " + std::to_string(r["VoceAddebito"].AsLong()) + " " + dal + "-" + al + " " +
                                     Euro(r["ImportoTotale"].AsCurrency());
            // The room lines whose stay the line lies in each count it; one
            // it only runs into cannot count its nights apart.
            Camera* vicina = nullptr;
            bool dentro = false;
            for (Camera& k : camere) {
                if (k.chiave != chiave) continue;
                if (dal >= k.arrivo && al <= k.partenza) {
                    dentro = true;
                    k.righe += r["ImportoTotale"].AsCurrency();
                    ++k.quante;
                    for (long g = NumeroGiorno(dal), fine = NumeroGiorno(al); g > 0 && g < fine; ++g)
                        k.notti.push_back(g);
                } else if (dal < k.partenza && al > k.arrivo) {
                    k.parziale = true;
                    if (!vicina) vicina = &k;
                } else if (!vicina) {
                    vicina = &k;
                }
            }
            if (dal > al) rotta(riga + " of room " + chiave.substr(1) + " starts after it ends");
            if (dentro) continue;
            if (!vicina) {
                rotta(riga + " belongs to no room of the booking (" + chiave + ")");
                continue;
            }
            rotta(riga + " lies outside the stay of room " + chiave.substr(1) + " (" + vicina->arrivo + "-" +
                  vicina->partenza + ")");
        }
        for (Camera& c : camere) {
            if (c.quante == 0 || c.parziale) continue;
            std::sort(c.notti.begin(), c.notti.end());
            c.notti.erase(std::unique(c.notti.begin(), c.notti.end()), c.notti.end());
            if (static_cast<long>(c.notti.size()) < NumeroGiorno(c.partenza) - NumeroGiorno(c.arrivo)) continue;
            if (c.righe * c.volte != c.totale)
                rotta("room " + c.chiave.substr(1) + " (" + c.arrivo + "-" + c.partenza + ")'s charge lines sum to " +
                      Euro(c.righe) + (c.volte != 1 ? " for each of " + std::to_string(c.volte) + " rooms" : "") +
                      ", its stay total is " + Euro(c.totale));
        }

        if (TerminiSulTotale(data, hotel, testa["CodScaCap"].AsString())) {
            Currency ricevuto{}, daRicevere{};
            for (auto& d : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                                     "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n})) {
                if (d["ImportoRicevuto"].AsCurrency() > Currency{})
                    ricevuto += d["ImportoRicevuto"].AsCurrency();
                else
                    daRicevere += d["Importo"].AsCurrency();
            }
            // What was received beyond a price that fell since is not asked
            // again, nor given back as a negative instalment.
            if (daRicevere != std::max(Currency{}, prezzo - ricevuto))
                rotta("deposits received " + Euro(ricevuto) + " plus to be received " + Euro(daRicevere) + " are " +
                      Euro(ricevuto + daRicevere) + ", the price is " + Euro(prezzo));
        }
    }
    return rotte;
}

// The room lines whose stay total is not what the tables say the stay
// costs (tools/conto_tabelle.h): rows that agree on a wrong amount. The
// lines among `quote` count the shares they were stored with.
inline std::vector<Rottura> ImportiSbagliati(TestDataFolder& data, int hotel, const conto_tabelle::Quote& quote = {}) {
    std::vector<Rottura> rotte;
    for (const conto_tabelle::Camera& c : conto_tabelle::Sbagliate(data, hotel, quote))
        rotte.push_back({c.prenotazione, conto_tabelle::Descrivi(c)});
    return rotte;
}

// The line of the booking screen's result list where "&Trova", searching
// for `numero` in every status, lists that booking; -1 when it is not
// listed. No line is loaded.
inline int RigaPerNumero(forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s, int32_t numero) {
    return demo::RigaTrovata(ui, s, numero);
}

inline bool TrovataPerNumero(forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s, int32_t numero) {
    return RigaPerNumero(ui, s, numero) >= 0;
}

// The stored bookings of `hotel` that "&Trova" does not find by their number.
inline std::vector<Rottura> NonTrovate(TestDataFolder& data, forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s,
                                       int hotel) {
    std::vector<Rottura> perse;
    for (auto& testa : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ?", {hotel})) {
        const auto n = static_cast<int32_t>(testa["NumeroPrenotazione"].AsLong());
        if (!TrovataPerNumero(ui, s, n))
            perse.push_back({n, "stored, but \"&Trova\" does not find it by its number"});
    }
    return perse;
}

}  // namespace conto_prenotazioni
