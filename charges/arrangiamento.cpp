#include "charges/arrangiamento.h"

#include "core/testo.h"
#include "platform/text/text.h"

namespace charges {

std::string ChiaveCamera(std::string_view camera, std::string_view tipoCamera) {
    std::string numero = text::Trim(camera);
    if (!numero.empty()) return numero;
    return text::Trim(text::Left(tipoCamera, 5));
}

std::string CameraRighe(std::string_view camera, std::string_view tipoCamera) {
    return "*" + ChiaveCamera(camera, tipoCamera);
}

std::string CodiceRiga(std::string_view codice) { return core::FormattaCampo(codice, 0); }

std::string OffertaRiga(std::string_view offerta) { return core::FormattaCampo(text::Left(offerta, 6), 0); }

}  // namespace charges
