#pragma once
// A quote's own composition of its arrangement (`ArrangiamentoPersonale`,
// booking and customer 0): kept under the quote's number once the quote is
// stored, and under this copy's working number (core/copia_programma.h)
// while the quote on screen is not yet saved. Every copy, on this
// workstation or another, draws up its unsaved quote under a number of its
// own: none clears, reads or claims another's composition.
#include <cstdint>

namespace core {

// The number the composition of quote `preventivo` is kept under: the
// quote's own when it is stored (above 0), this copy's working number
// while it is not.
int32_t NumeroComposizione(int32_t preventivo);

// Clears the composition of this copy's unsaved quote, in whichever hotel
// it was drawn up (a copy draws up one quote at a time). Refused
// (PostazionePersa, nothing cleared) once another copy took this copy's
// slot: the rows under the number are that copy's then.
void CancellaComposizioneProvvisoria();

// The composition of this copy's unsaved quote goes to quote `numero` of the
// hotel, as one change: a row whose item the quote holds already stays where
// it is (the quote keeps one row per item). Refused as the clearing is.
void AssegnaComposizioneProvvisoria(int16_t hotel, int32_t numero);

// The compositions every unsaved quote once shared under number 0, in every
// hotel: no quote can claim them any more (each was its own run's, and went
// with it), and read as another quote's they would price it wrong.
void CancellaComposizioniCondivise();

}  // namespace core
