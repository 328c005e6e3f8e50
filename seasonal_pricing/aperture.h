#pragma once
// The windows of seasonal arrangement pricing, as other windows open them:
// each is shown modally and reads what its opener set in the shared values
// (core::G()).
#include <cstdint>

namespace seasonal_pricing {

// Seasonal arrangement sheet `ArranPreno2` on the room line handed over in
// CalendarioPreno, ListinoPreno, ArrangiamentoPreno, DataDalArrangiamento,
// DataAlArrangiamento, CameraPreno and TipoCameraPreno.
void ApriArranPreno2();

// Personal composition of an arrangement for the quote in NumeroPreventivo
// (0 while unsaved), seeded from the arrangement code in TestoAppoggio.
void ApriArranPersonale();
// Supplements and reductions register of a company (code above 0), or of
// rooms (0 or less).
void ApriSupplCamere(int32_t codiceAnagrafica);

}  // namespace seasonal_pricing
