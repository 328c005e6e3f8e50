#pragma once
// Bookings written straight into a benchmark's data folder: confirmed headers
// of hotel 1 and their room rows, each file in one transaction; and the
// column list the benchmarks show room rows in.
#include <cstdint>
#include <optional>
#include <string>

#include "core/colonne.h"
#include "platform/db/db.h"
#include "platform/text/currency.h"

class PrenotazioniBench {
public:
    PrenotazioniBench()
        : schede_(db::OpenDatabase("Scheda_Prenotazione.mdb")), camere_(db::OpenDatabase("Camere_Prenotazione.mdb")),
          t1_(schede_), t2_(camere_), s_(schede_.OpenRecordset("Scheda_Prenotazione")),
          r_(camere_.OpenRecordset("Camere_Prenotazione")) {}

    // The header of booking n, customer "CLIENTE n".
    void Testata(std::int32_t n) {
        s_.AddNew();
        s_["NumeroHotel"] = 1;
        s_["NumeroPrenotazione"] = n;
        s_["NomeCliente"] = "CLIENTE " + std::to_string(n);
        s_["TipoPrenotazione"] = "C";
        s_.Update();
    }
    // A row of a double room for two; the price is written only when given.
    void Riga(std::int32_t n, const std::string& camera, const std::string& arrivo, const std::string& partenza,
              int quantita = 1, std::optional<text::Currency> prezzo = std::nullopt) {
        r_.AddNew();
        r_["NumeroHotel"] = 1;
        r_["NumeroPrenotazione"] = n;
        r_["NumeroCamera"] = camera;
        r_["TipoCamera"] = "DBL";
        r_["QuantitàCamere"] = quantita;
        r_["DataArrivo"] = arrivo;
        r_["DataPartenza"] = partenza;
        r_["TipoPrenotazione"] = "C";
        r_["NumeroPersone"] = 2;
        if (prezzo) r_["Prezzo"] = *prezzo;
        r_.Update();
    }
    void Conferma() {
        t1_.Commit();
        t2_.Commit();
    }

private:
    db::Database schede_, camere_;
    db::Transaction t1_, t2_;
    db::Recordset s_, r_;
};

// Booking, type, room, dates, guests and price of each room row.
inline void ColonneRigheCamere(core::LayoutColonne& l) {
    l(1) = {"N.", "NumeroPrenotazione", 7, "S", "R"};
    l(2) = {"Tipo", "TipoCamera", 7, "S", "L"};
    l(3) = {"Camera", "NumeroCamera", 7, "S", "L"};
    l(4) = {"Arrivo", "DataArrivo", 11, "S", "L"};
    l(5) = {"Partenza", "DataPartenza", 11, "S", "L"};
    l(6) = {"Pers", "NumeroPersone", 5, "N", "R"};
    l(7) = {"Prezzo", "Prezzo", 14, "N", "R"};
}
