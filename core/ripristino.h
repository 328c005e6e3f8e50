#pragma once
// The recovery record of a booking change (core/modifica.h), kept in
// "Ripristino.mdb": what the change may touch, the copy of those rows as
// they were, and the putting back of an unfinished change. Shared by the
// change itself and by recovery; no window reads this.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

namespace db {
class Recordset;
}

namespace core::ripristino {

inline constexpr const char* FileRipristino = "Ripristino.mdb";

// Appends "<bytes>:<text>" to out.
void Pezzo(std::string& out, std::string_view s);

// One scope of a change: a table of a file, a criterion of its fields and
// the criterion's values, with the encoded copies of its rows.
struct AmbitoCopia {
    std::string file, tabella, criterio;
    db::Params valori;
    std::vector<std::string> righe;  // encoded copies
};

std::string CodificaAmbiti(const std::vector<AmbitoCopia>& ambiti);

// Adds a scope, joined to one of the same table if there is one.
void Aggiungi(std::vector<AmbitoCopia>& ambiti, std::string_view file, std::string_view tabella, std::string_view criterio,
              const db::Params& valori);

// The per-booking tables: every declared table with the hotel and the booking
// number, and the charge lines, which keep the booking in CodiceCliente. Each
// lies in `file` as the booking's season names it (core::FileNellaStagione):
// a booking of an archived season has its own there, beside today's booking
// of the same number.
struct TabellaPerNumero {
    std::string file, tabella, campo;
};
const std::vector<TabellaPerNumero>& TabellePerNumero();

// Earliest and latest day of room rows, per hotel.
struct PeriodoRiconto {
    int16_t hotel;
    std::string dal, al;
};
void AggiungiPeriodo(std::vector<PeriodoRiconto>& periodi, int16_t hotel, const std::string& dal, const std::string& al);

// The rows of a scope as the record keeps them, field by field, in stored order.
std::vector<std::string> RigheCopiate(db::Recordset& rs);

// The number goes back only when nobody drew after it.
void RestituisciNumero(int16_t hotel, long long numero);

// Puts back the rows of record `id`, gives back its number, recounts what it
// touched and drops the record.
void Ripristina(long long id);

}  // namespace core::ripristino
