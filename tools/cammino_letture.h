#pragma once
// What the walk reads from the folder's tables, apart from the program:
// a booking's charge lines and stored rows, the nights an item is charged
// on, a room's stays, the receipts, and whether a booking may move to the
// other hotel.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/cammino_passi.h"

namespace cammino_prova {

class CamminoLetture : public CamminoPassi {
protected:
    // The booking's charge lines as "key item from-to", sorted; those of key
    // `da` with a night from `dal` up to `al` (YYYYMMDD) told under key `a`.
    std::vector<std::string> Voci(int32_t n, const std::string& da = "", const std::string& dal = "",
                                  const std::string& al = "", const std::string& a = "") {
        std::vector<std::string> r;
        for (const auto& riga : data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ?",
                                          {demo::Hotel, n})) {
            std::string chiave = text::UCase(text::Trim(riga.at("NumeroCamera").AsString()));
            const std::string inizio = riga.at("DataInizio").AsString(), fine = riga.at("DataFine").AsString();
            if (!da.empty() && chiave == text::UCase(da) && inizio < al && fine > dal) chiave = text::UCase(a);
            r.push_back(chiave + " " + riga.at("VoceAddebito").AsString() + " " + inizio + "-" + fine);
        }
        std::sort(r.begin(), r.end());
        return r;
    }
    // Every stored row of booking `n`: what a refused save must leave as it was.
    std::vector<std::string> Memorizzata(int32_t n) {
        std::vector<std::string> r;
        for (const auto& [file, tabella, campo] :
             {std::tuple{"Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione"},
              {"Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione"},
              {"Arrangiamento.mdb", "Arrangiamento", "CodiceCliente"},
              {"Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "NumeroPrenotazione"}})
            for (const auto& riga : data.rows(file, tabella, std::string("NumeroHotel = ? and ") + campo + " = ?",
                                              {demo::Hotel, n})) {
                std::string testo = tabella;
                for (const auto& [nome, valore] : riga) testo += " " + nome + "=" + valore.AsString();
                r.push_back(testo);
            }
        return r;
    }
    // The nights (YYYYMMDD) item `voce` of booking `n` is charged on in the
    // lines of room key `camera`.
    std::set<std::string> NottiVoce(int32_t n, const std::string& camera, const std::string& voce) {
        std::set<std::string> notti;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ? and VoceAddebito = ?",
                                 {demo::Hotel, n, "*" + camera, std::stoll(voce)}))
            for (sys_days d = Giorno(r["DataInizio"].AsString()); d < Giorno(r["DataFine"].AsString()); d += days{1})
                notti.insert(demo::Aaaammgg(d));
        return notti;
    }
    // The stays (YYYYMMDD) of booking `n`'s room lines of room `camera`.
    std::vector<std::pair<std::string, std::string>> Soggiorni(int32_t n, const std::string& camera) {
        std::vector<std::pair<std::string, std::string>> st;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?",
                                 {demo::Hotel, n, camera}))
            st.emplace_back(c["DataArrivo"].AsString(), c["DataPartenza"].AsString());
        return st;
    }
    static std::set<std::string> Notti(const std::string& dal, const std::string& al) {
        std::set<std::string> notti;
        for (sys_days d = Giorno(dal); d < Giorno(al); d += days{1}) notti.insert(demo::Aaaammgg(d));
        return notti;
    }
    static std::string Elenca(const std::set<std::string>& notti) {
        std::string e;
        for (const std::string& d : notti) e += (e.empty() ? "" : " ") + d;
        return "{" + e + "}";
    }
    // The booking's receipts: how many, and their sum.
    std::pair<int, Currency> Ricevute(int32_t n) {
        std::pair<int, Currency> r{0, Currency{}};
        for (auto& d : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and ImportoRicevuto > 0", {demo::Hotel, n})) {
            ++r.first;
            r.second += d["ImportoRicevuto"].AsCurrency();
        }
        return r;
    }
    // Whether booking `n` of `da` may move to hotel `a`: not an allotment
    // nor a booking drawn from one, each of its rooms free there on its nights:
    // held by no booking, no guest in house and no period out of service. A
    // booking's own guests in house stay in the hotel it leaves, under the
    // number it had there, so they too keep its room from its way back.
    bool Trasferibile(int16_t da, int32_t n, int16_t a) {
        for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {da, n})) {
            const std::string stato = text::Trim(t["TipoPrenotazione"].AsString());
            const std::string titolare = text::Trim(t["Operatore"].AsString());
            if (stato == "D" || stato == "R" || titolare == "A" || titolare == "D" || t["CodiceAllotment"].AsLong() > 0)
                return false;
        }
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {da, n})) {
            if (c["CodiceAllotment"].AsLong() != 0) return false;
            const std::string numero = text::Trim(c["NumeroCamera"].AsString());
            if (!numero.empty() &&
                data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                           "NumeroHotel = ? and NumeroCamera = ? and DataArrivo < ? and DataPartenza > ?",
                           {a, numero, c["DataPartenza"].AsString(), c["DataArrivo"].AsString()}) > 0)
                return false;
            if (!numero.empty() &&
                (data.count("Scheda_Cliente.mdb", "Scheda_Cliente",
                            "NumeroHotel = ? and NumeroCamera = ? and Partito <> ? and DataArrivo < ? and "
                            "DataPartenza > ? and NumeroProgressivo > 0",
                            {a, numero, "S", c["DataPartenza"].AsString(), c["DataArrivo"].AsString()}) > 0 ||
                 data.count("Generico.mdb", "Camere_Inagibili",
                            "NumeroHotel = ? and NumeroCamera = ? and DataInizio < ? and DataFine >= ?",
                            {a, numero, c["DataPartenza"].AsString(), c["DataArrivo"].AsString()}) > 0))
                return false;
        }
        return true;
    }
    // Every row booking `n` of `hotel` has in the tables a booking's
    // windows write: the card, its rooms, charge lines, deposits, guest
    // list, note and sub-accounts.
    std::vector<std::string> Tracce(int16_t hotel, int32_t n) {
        std::vector<std::string> r;
        for (const auto& [file, tabella, campo] :
             {std::tuple{"Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione"},
              {"Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione"},
              {"Arrangiamento.mdb", "Arrangiamento", "CodiceCliente"},
              {"Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "NumeroPrenotazione"},
              {"ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", "NumeroPrenotazione"},
              {"Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroPrenotazione"},
              {"Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione", "NumeroPrenotazione"}}) {
            for (const auto& riga :
                 data.rows(file, tabella, std::string("NumeroHotel = ? and ") + campo + " = ?", {hotel, n})) {
                std::string testo = tabella;
                for (const auto& [nome, valore] : riga) testo += " " + nome + "=" + valore.AsString();
                r.push_back(testo);
            }
        }
        std::sort(r.begin(), r.end());
        return r;
    }
    // Whether the booking screen is right to say that a room type is not in
    // the allotment for a line of type `tipo` from `dal` to `al` (YYYYMMDD)
    // on booking `n`: the booking draws from an allotment (status "D"), and
    // no block of its holder (status "R", under the holder's company or
    // agency) holds a room of that type over the whole period.
    bool FuoriAllotment(int32_t n, const std::string& tipo, const std::string& dal, const std::string& al) {
        for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n})) {
            if (text::Trim(t["TipoPrenotazione"].AsString()) != "D") return false;
            const long ditta = t["CodiceDitta"].AsLong(), agenzia = t["CodiceAgenzia"].AsLong();
            std::string chi = text::Trim(t["Operatore"].AsString());
            if (chi != "A" && chi != "D") chi = ditta > 0 ? "D" : "A";
            const long titolare = chi == "A" ? agenzia : ditta;
            if (titolare < 1) return false;
            for (auto& b : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                     std::string("NumeroHotel = ? and TipoPrenotazione = 'R' and ") +
                                         (chi == "A" ? "CodiceAgenzia" : "CodiceDitta") + " = ?",
                                     {demo::Hotel, titolare}))
                if (data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                               "NumeroHotel = ? and NumeroPrenotazione = ? and TipoPrenotazione = 'R' and "
                               "TipoCamera = ? and DataArrivo <= ? and DataPartenza >= ?",
                               {demo::Hotel, b["NumeroPrenotazione"].AsLong(), tipo, dal, al}) > 0)
                    return false;
            return true;
        }
        return false;
    }
    // A room line of booking `n` as stored.
    struct RigaTipo {
        std::string arrivo, partenza;  // YYYYMMDD
        long quante = 0, pacchetto = 0;
        Currency totale;
    };
    // Its lines by type of type `tipo`.
    std::vector<RigaTipo> RighePerTipo(int32_t n, const std::string& tipo) {
        std::vector<RigaTipo> r;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and TipoCamera = ?", {demo::Hotel, n, tipo}))
            if (text::Trim(c["NumeroCamera"].AsString()).empty())
                r.push_back({c["DataArrivo"].AsString(), c["DataPartenza"].AsString(),
                             static_cast<long>(c["QuantitàCamere"].AsLong()),
                             static_cast<long>(c["GiorniTariffa"].AsLong()), c["Totale"].AsCurrency()});
        return r;
    }
    // The nights (YYYYMMDD) the charge lines of room key `camera` of
    // booking `n` cover.
    std::set<std::string> NottiChiave(int32_t n, const std::string& camera) {
        std::set<std::string> notti;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?",
                                 {demo::Hotel, n, "*" + camera}))
            for (sys_days d = Giorno(r["DataInizio"].AsString()); d < Giorno(r["DataFine"].AsString()); d += days{1})
                notti.insert(demo::Aaaammgg(d));
        return notti;
    }
};

}  // namespace cammino_prova
