#include "booking_screen/letture_registrazione.h"

#include <algorithm>

#include "booking_screen/RIVizivNDT_registra.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/text/text.h"

namespace booking_screen {

LettureRegistrazione::LettureRegistrazione(int16_t hotel, int32_t n, std::string fileRighe)
    : hotel_(hotel), n_(n), file_(std::move(fileRighe)) {}

const std::vector<occupancy::CambioRegistrato>& LettureRegistrazione::Cambi() {
    if (!cambi_) cambi_ = occupancy::CambiDellaPrenotazione(hotel_, n_);
    return *cambi_;
}

std::vector<db::Recordset> LettureRegistrazione::LeggiInsieme(std::vector<db::DaAprire> altre, bool righe) {
    const size_t proprie = altre.size();
    std::optional<db::DaAprire> cambi;
    if (!cambi_) {
        cambi = occupancy::LetturaCambi(hotel_, n_, core::G().PrefissoStagione);
        if (!cambi) cambi_.emplace();
    }
    if (cambi) altre.push_back(std::move(*cambi));
    const bool leggeRighe = righe && !righe_;
    if (leggeRighe) altre.push_back(core::LetturaRigheCamere(hotel_, n_, file_));
    std::vector<db::Recordset> letti = db::OpenTogether(altre);
    size_t i = proprie;
    if (cambi) cambi_ = occupancy::CambiDa(n_, letti[i++]);
    if (leggeRighe) righe_ = core::RigheCamereDa(letti[i++]);
    letti.erase(letti.begin() + static_cast<std::ptrdiff_t>(proprie), letti.end());
    return letti;
}

void LettureRegistrazione::CambiTolti(const std::vector<occupancy::CambioRegistrato>& tolti) {
    if (!cambi_ || tolti.empty()) return;
    // A change is told by its date and the room it leaves, as its row is.
    std::erase_if(*cambi_, [&](const occupancy::CambioRegistrato& c) {
        return std::any_of(tolti.begin(), tolti.end(), [&](const occupancy::CambioRegistrato& t) {
            return t.data == c.data && text::EqualsNoCase(text::Trim(t.lasciata), text::Trim(c.lasciata));
        });
    });
}

const std::vector<core::RigaCamere>& LettureRegistrazione::Righe() {
    if (!righe_) righe_ = core::LeggiRigheCamere(hotel_, n_, file_);
    return *righe_;
}

const std::vector<occupancy::SoggiornoCambio>& LettureRegistrazione::Soggiorni() {
    if (!soggiorni_) soggiorni_ = occupancy::SoggiorniDelleRighe(Righe());
    return *soggiorni_;
}

std::vector<std::pair<occupancy::CambioRegistrato, std::optional<occupancy::NottiCambio>>>
LettureRegistrazione::NottiDeiCambi() {
    if (Cambi().empty()) return {};
    return occupancy::NottiDeiCambi(Cambi(), Soggiorni());
}


// The room changes of a booking as the save leaves its lines: a change that
// holds nights it did not hold before the save (every change of a card
// saved for the first time, which moves them from its working number) must
// find its room free on them, as a line does, or nothing is stored. A change
// the clerk forced on the card (`forzati`) passes as a stored booking's
// forced change does, while its nights and the room's holders are as forced.
// The booking's own other lines and changes hold their rooms
// against it as another booking's do. The save writes its lines again
// before it reads its changes, so a change that keeps its nights is asked
// here of the booking's own holders its room did not have before the save
// (its lines as stored then, `righePrima`), and the lines and changes as
// the save leaves them are `letture`'s: a line come onto the room on
// those nights is asked as the line's own check asks another booking's change.
void ControllaCambi(int32_t n, const CambiConNotti& prima, LettureRegistrazione& letture,
                    const std::vector<occupancy::CambioForzato>& forzati,
                    const std::vector<occupancy::SoggiornoCambio>& righePrima) {
    const CambiConNotti dopo = letture.NottiDeiCambi();
    CamereNonDisponibili occupate;
    std::vector<occupancy::CambioRegistrato> cambi, cambiPrima;
    for (const auto& p : prima) cambiPrima.push_back(p.first);
    for (const auto& d : dopo) cambi.push_back(d.first);
    const auto tenutaOra = [&](const occupancy::CambioRegistrato& c, const occupancy::NottiCambio& notti) {
        return occupancy::TenutaDallaPrenotazione(c.presa, notti.dal, notti.al, letture.Soggiorni(), cambi, c);
    };
    for (const auto& [c, notti] : dopo) {
        if (!notti || !notti->persone || !occupancy::TieneCamere(notti->stato)) continue;
        const bool tenute = std::any_of(prima.begin(), prima.end(), [&](const auto& p) {
            return p.first.data == c.data && p.first.lasciata == c.lasciata && p.first.presa == c.presa && p.second &&
                   p.second->persone && occupancy::TieneCamere(p.second->stato) && p.second->dal == notti->dal &&
                   p.second->al == notti->al;
        });
        bool libera = true;
        if (tenute) {
            const std::vector<std::string> allora =
                occupancy::TenutaDallaPrenotazione(c.presa, notti->dal, notti->al, righePrima, cambiPrima, c);
            for (const std::string& chi : tenutaOra(c, *notti))
                if (std::find(allora.begin(), allora.end(), chi) == allora.end()) libera = false;
        } else if (!occupancy::GiaForzato(forzati, c, *notti, n)) {
            libera = occupancy::CtrlCameraOccupata(c.presa, core::DataDaArchivio(notti->dal),
                                                   core::DataDaArchivio(notti->al), "P", n, 0, {c}, &letture.Cambi()) &&
                     tenutaOra(c, *notti).empty();
        }
        if (!libera) occupate.camere.push_back(c.presa + " (cambio camera del " + core::DataDaArchivio(c.data) + ")");
    }
    if (!occupate.camere.empty()) throw occupate;
}

}  // namespace booking_screen
