/*
 * Builds the stored text of charge lines and the amount of a percentage line. CameraRighe puts "*"
 * before ChiaveCamera's key, so both follow one rule. PercentualeRiga reads back the mark
 * TipoPercentuale writes, and QuotaPercentuale applies that percentage.
 */
#include "charges/arrangiamento.h"

#include "core/testo.h"
#include "platform/text/text.h"

namespace charges {

std::string ChiaveCamera(std::string_view camera, std::string_view tipoCamera, std::string_view righe) {
    std::string numero = text::Trim(camera);
    // A numbered room ignores both its type and its mark.
    if (!numero.empty()) return numero;
    const std::string segno = text::Trim(righe);
    return text::Trim(text::Left(tipoCamera, 5)) + (segno.empty() ? "" : "#" + segno);
}

std::string CameraRighe(std::string_view camera, std::string_view tipoCamera, std::string_view righe) {
    return "*" + ChiaveCamera(camera, tipoCamera, righe);
}

std::string CodiceRiga(std::string_view codice) { return core::FormattaCampo(codice, 0); }

std::string OffertaRiga(std::string_view offerta) { return core::FormattaCampo(text::Left(offerta, 6), 0); }

std::string TipoPercentuale(text::Currency percentuale) { return "%" + percentuale.ToString(); }

std::optional<text::Currency> PercentualeRiga(std::string_view tipoArran) {
    const std::string t = text::Trim(tipoArran);
    // A lone "%" carries no number, so it is no percentage.
    if (t.size() < 2 || t[0] != '%') return std::nullopt;
    return text::Currency::Parse(std::string_view(t).substr(1));
}

text::Currency QuotaPercentuale(text::Currency pensione, text::Currency percentuale) {
    const text::Currency quota = pensione / 100 * percentuale;
    // A cent is 100 raw units and integer division truncates toward zero, so the half takes the
    // amount's sign: 12350 gives 12400, -12350 gives -12400.
    const int64_t r = quota.Raw(), mezzo = r < 0 ? -50 : 50;
    return text::Currency::FromRaw((r + mezzo) / 100 * 100);
}

}  // namespace charges
