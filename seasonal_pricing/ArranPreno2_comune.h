#pragma once
// Small readings and writings of the seasonal arrangement sheet's fields and
// lines, shared by its files.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"

namespace seasonal_pricing::foglio {

// A field read in the workstation's format (decimal comma); no number is 0.
inline text::Currency Importo(std::string_view s) { return text::ParseItalianAmount(s).value_or(text::Currency{}); }
// A field read as an amount: through the display-amount normaliser first.
inline text::Currency ImportoCampo(std::string_view s) { return Importo(core::FormattaCampo(s, 2)); }
// An amount written plainly: decimal comma only when there are decimals ("12,5").
inline std::string Semplice(text::Currency v) { return text::Replace(v.ToString(), ".", ","); }

inline bool Riempito(std::string_view s) { return !text::Trim(s).empty(); }

inline int16_t Intero16(double v) { return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)); }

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

// The room line of the sheet's room in Camere_Prenotazione, on a recordset
// of the booking's room lines.
bool TrovaCameraPreno(db::Recordset& rs);

}  // namespace seasonal_pricing::foglio
