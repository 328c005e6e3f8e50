#pragma once
// The personal composition of an arrangement for the quote being drawn up:
// which charge items, how many of each and every how many days. Opened by
// the quote window (ApriArranPersonale, aperture.h) with the quote in
// core::G().NumeroPreventivo (0 while unsaved) and the arrangement code in
// TestoAppoggio; what it edits lives in ArrangiamentoPersonale only, under
// the number core::NumeroComposizione gives the quote.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/colonna_lista.h"
#include "core/finestra_elenco.h"
#include "core/righe_lette.h"

namespace seasonal_pricing {

class ArranPersonale : public core::FinestraElenco {
public:
    ArranPersonale();

    void Form_Load() override;
    void Form_Activate() override;
    void List1_Click() override;
    void Tasto_Click(int Index) override;
    void Text1_GotFocus(int Index) override;
    void Text1_KeyPress(int Index, int& KeyAscii) override;

private:
    void Disegna();  // designer part (ArranPersonale_layout.cpp)

    void PreparaComposizione(const std::string& sigla);
    void CaricaLista();
    void Invio(int Index);
    void CercaVoce();
    // The card as its checks read it: code and quantity, when both are above 0.
    struct Scheda {
        long long codice;
        double quantita;
        long long pacchetto;
    };
    std::optional<Scheda> LeggiScheda();
    // The box holds what its one check takes; otherwise the message naming
    // it, the focus on it, and false.
    bool CasellaAccettata(int Index);
    void Registra();
    void Cancella();
    // Runs a write of the composition; false when it was refused (said).
    bool ScriviComposizione(const std::function<void()>& scrivi);

    core::LayoutColonne colonne_;
    // The quote's composition as the window read it: written over only while still so.
    core::RigheLette lette_;
    // The number the composition shown is kept under, taken at activation.
    int32_t numero_ = 0;
    // The item code whose description the label shows; none when the label
    // describes nothing.
    std::optional<long long> descritto_;
};

}  // namespace seasonal_pricing
