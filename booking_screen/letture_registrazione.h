#pragma once
// What the steps of one booking save read of the booking itself: its stored
// room changes and its room lines, read once inside the save's change and
// handed to each step that asks. The save holds the booking lock, so no
// other workstation writes them meanwhile; a step of the save that writes
// them says so here, and the next step reads what it left.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/righe_camere.h"
#include "occupancy/cambi.h"

namespace booking_screen {

class LettureRegistrazione {
public:
    LettureRegistrazione(int16_t hotel, int32_t n, std::string fileRighe);

    // The booking's stored room changes, all of them.
    const std::vector<occupancy::CambioRegistrato>& Cambi();
    // What it does not hold yet of the changes (and, with `righe`, of the
    // lines) read with the caller's own reads, in one round trip on the
    // server; returns the caller's, opened, in order.
    std::vector<db::Recordset> LeggiInsieme(std::vector<db::DaAprire> altre, bool righe);
    // Changes the save deleted: the held list loses them.
    void CambiTolti(const std::vector<occupancy::CambioRegistrato>& tolti);
    // The save deleted changes it did not list: read again at the next ask.
    void CambiCambiati() { cambi_.reset(); }

    // The booking's room lines as stored now.
    const std::vector<core::RigaCamere>& Righe();
    // The same as the free-room check reads them.
    const std::vector<occupancy::SoggiornoCambio>& Soggiorni();
    // The save wrote the lines again: read again at the next ask.
    void RigheScritte() {
        righe_.reset();
        soggiorni_.reset();
    }

    // Each change with the nights it holds by the lines as stored now.
    std::vector<std::pair<occupancy::CambioRegistrato, std::optional<occupancy::NottiCambio>>> NottiDeiCambi();

    const std::string& FileRighe() const { return file_; }

private:
    int16_t hotel_;
    int32_t n_;
    std::string file_;
    std::optional<std::vector<occupancy::CambioRegistrato>> cambi_;
    std::optional<std::vector<core::RigaCamere>> righe_;
    std::optional<std::vector<occupancy::SoggiornoCambio>> soggiorni_;
};

using CambiConNotti = std::vector<std::pair<occupancy::CambioRegistrato, std::optional<occupancy::NottiCambio>>>;

// The booking's changes as the save leaves its lines (`letture`) against
// those it had before (`prima`, on its lines as stored then, `righePrima`):
// throws CamereNonDisponibili naming each change whose room is not free.
// `forzati`: the changes the clerk forced on a card saved the first time.
void ControllaCambi(int32_t n, const CambiConNotti& prima, LettureRegistrazione& letture,
                    const std::vector<occupancy::CambioForzato>& forzati,
                    const std::vector<occupancy::SoggiornoCambio>& righePrima);

}  // namespace booking_screen
