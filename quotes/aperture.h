#pragma once
// The quote windows, as other windows open them: each is shown modally on its
// single instance and works on the quote named by the shared values.
namespace quotes {

// Quote window `Preventivi` on core::G().NumeroPreventivo (0: a new quote),
// NomePreventivo and NumeroPrenotazionePreventivo.
void ApriPreventivi();

// Customer of the quote `AnagrPreventivi`, for the current hotel and
// core::G().NumeroPreventivo.
void ApriAnagrPreventivi();

}  // namespace quotes
