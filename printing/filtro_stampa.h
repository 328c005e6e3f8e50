#pragma once
// The criteria of the listing dialog: eight rows of field, operator and
// value, the selection condition they make for the listing engine, and the
// listing's saved filter ("<listing>.fil" in the data folder) with its
// placeholders Param1..Param8.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "printing/listato.h"

namespace printing {

inline constexpr int RigheCriterio = 8;
// In the order of the operator boxes; the first is the default.
inline constexpr std::array<const char*, 8> OperatoriTesto{
    " uguale a ", " inferiore a ", " superiore a ", " fino a ", " da ", " diverso da ", " include ", " non include "};
// As written in the saved filter, trailing blank included.
inline constexpr std::array<const char*, 8> OperatoriCodice{"= ", "< ", "> ", "<= ", ">= ", "<> ", "In ", "Non "};
inline constexpr int OperatoreInclude = 6, OperatoreNonInclude = 7;

struct RigaCriterio {
    std::string Campo;
    int Operatore = 0;  // index into OperatoriTesto; -1 none
    std::string Valore;
};
using RigheCriteri = std::array<RigaCriterio, RigheCriterio>;

// What the listing table says of a field: nullopt when it has no such
// field, else whether it is a text field.
using TipoCampo = std::function<std::optional<bool>(const std::string&)>;

// The selection of the rows that have a value, in row order, joined by
// " and "; every value is a bound parameter. Rewrites the values as the
// dialog shows them afterwards (dates completed, upper case, a bad date
// emptied). A row on a field the table lacks is left out.
CriteriStampa CostruisciCriteri(RigheCriteri& righe, const TipoCampo& tipo);

struct FiltroStampa {
    bool Compresso = true;
    std::string Ordine;
    std::vector<RigaCriterio> Righe;  // at most eight, Operatore -1 for an unknown code
};

// "<listing>.fil"; false when it cannot be written.
bool ScriviFiltro(std::string_view nomeStampa, const FiltroStampa& filtro);
// nullopt when the listing has no saved filter. Placeholders are not
// replaced here (SostituisciParametro does it).
std::optional<FiltroStampa> LeggiFiltro(std::string_view nomeStampa);
// The shared value for "Param1".."Param8" (exact case), else the text itself.
std::string SostituisciParametro(const std::string& valore);
// Whether a saved value is one of those placeholders.
bool Segnaposto(const std::string& valore);

}  // namespace printing
