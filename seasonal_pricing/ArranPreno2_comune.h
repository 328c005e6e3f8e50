#pragma once
// Small readings and writings of the seasonal arrangement sheet's fields and
// lines, shared by its files; those it has in common with the other
// arrangement sheet come from the sheet core.
#include <string>

#include "charges/foglio_arrangiamento.h"
#include "core/testo.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"

namespace seasonal_pricing::foglio {

using namespace charges::foglio;

// Day number of a valid DD/MM/YYYY; a text that is not a date ends the command.
long NumeroGiorno(const std::string& d);

}  // namespace seasonal_pricing::foglio

// The names every file of the sheet reads by their short form.
namespace seasonal_pricing {
using charges::CambioRighe;
using core::FormattaCampo;
using core::G;
using text::Currency;
using text::Trim;
using namespace foglio;
}  // namespace seasonal_pricing
