// The split of persons by age beside the booking screen's room lines: the
// window opened from "Pers", the lines given another key on the card, and
// the stored split put back when a card is left unsaved (a cancellation
// included, within its own change).
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/persone_eta.h"
#include "core/globals.h"
#include "guests/ARBG.h"
#include "platform/text/text.h"

namespace booking_screen {

using core::G;

void RIVizivNDT::SpostaPersoneEta(const std::string& tipo, const std::string& camera, const std::string& tipoNuovo,
                                  const std::string& cameraNuova) {
    guests::RegistraSpostamento(PersoneEtaSpostate, {text::Trim(tipo), text::Trim(camera), text::Trim(tipoNuovo),
                                                     text::Trim(cameraNuova)});
}

bool RIVizivNDT::ApriPersonePerEta() {
    // The window writes a stored booking's split at once: what the booking
    // held before the card changed it is kept, once per card.
    const auto& g = G();
    if (g.NumeroPrenotazione > 0 && !PersoneEtaPrima)
        PersoneEtaPrima = PersoneEtaCaricate{g.NumeroHotel, g.NumeroPrenotazione,
                                             guests::LeggiPersoneEta(g.NumeroHotel, g.NumeroPrenotazione)};
    if (!camere::PassaPersonePerEta(List1(2), Text1(20).Text(), Text1(19).Text(), Text1(18).Text())) return false;
    forms::App().Get<guests::ARBG>().Show(forms::vbModal);
    return true;
}

void RIVizivNDT::RimettiPersoneEtaScheda() {
    if (!PersoneEtaPrima) return;
    // Kept until it is back: a failure leaves it for the next try.
    guests::RimettiPersoneEta(PersoneEtaPrima->hotel, PersoneEtaPrima->numero, PersoneEtaPrima->righe);
    PersoneEtaPrima.reset();
}

const guests::RighePersoneEta* RIVizivNDT::PersoneEtaDaRimettere(int16_t hotel, int32_t n) const {
    if (!PersoneEtaPrima || PersoneEtaPrima->hotel != hotel || PersoneEtaPrima->numero != n) return nullptr;
    return &PersoneEtaPrima->righe;
}

void RIVizivNDT::DimenticaPersoneEta() {
    PersoneEtaSpostate.clear();
    PersoneEtaPrima.reset();
}

}  // namespace booking_screen
