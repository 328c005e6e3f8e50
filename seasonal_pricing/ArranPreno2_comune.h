#pragma once
// Small readings and writings of the seasonal arrangement sheet's fields and
// lines, shared by its files.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "charges/foglio_arrangiamento.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"

namespace seasonal_pricing::foglio {

using namespace charges::foglio;

// The line list's fixed columns, 1-based, as the list filler writes them.
// Only the two amounts can be wider than their column (10.000,00 and more
// take nine characters); they push every later column right by as much, so
// the columns after them are read that much further on.
inline constexpr int kLunghezzaRiga = 107;
inline std::string Colonna(const std::string& riga, int inizio, int lunghezza) {
    const int spinta = inizio > 46 ? std::max(0, static_cast<int>(riga.size()) - kLunghezzaRiga) : 0;
    return text::Mid(riga, inizio + spinta, lunghezza);
}
inline long long CodiceVoce(const std::string& riga) { return static_cast<long long>(text::Val(text::Mid(riga, 1, 5))); }
inline std::string DataInizio(const std::string& riga) { return Colonna(riga, 62, 10); }
inline std::string DataFine(const std::string& riga) { return Colonna(riga, 73, 10); }
inline std::string Calendario(const std::string& riga) { return Colonna(riga, 84, 6); }
inline std::string Tariffario(const std::string& riga) { return Colonna(riga, 92, 6); }
inline std::string Arrangiamento(const std::string& riga) { return Colonna(riga, 100, 6); }

// Day number of a valid DD/MM/YYYY; a text that is not a date ends the command.
long NumeroGiorno(const std::string& d);

}  // namespace seasonal_pricing::foglio

// The names every file of the sheet reads by their short form.
namespace seasonal_pricing {
using core::FormattaCampo;
using core::G;
using text::Currency;
using text::Trim;
using namespace foglio;
}  // namespace seasonal_pricing
