/*
 * Keeps the privacy password's hash in a text file; the password is normalised before hashing.
 */
#include "customers/privacy.h"

#include "core/password.h"
#include "core/testo.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace customers {

std::optional<std::string> LeggiHashPrivacy() {
    if (!files::Exists(FilePasswordPrivacy)) return std::string();
    const auto righe = files::ReadLines(FilePasswordPrivacy);
    if (!righe) return std::nullopt;
    // A file with no lines counts as no password, and lines after the first are ignored.
    return righe->empty() ? std::string() : text::Trim(righe->front());
}

bool ImpostaPasswordPrivacy(std::string_view password) {
    return files::WriteLines(FilePasswordPrivacy,
                             {core::CalcolaCodicePassword(core::FormattaCampo(password, 0))});
}

}  // namespace customers
