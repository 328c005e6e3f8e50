/*
 * Derives the files to check from the schema registry instead of a hand-kept list. The change's
 * own files come first, then the declared ones under their season names, minus the exclusions.
 */
#include "core/archivi_registrazione.h"

#include <algorithm>

#include "core/globals.h"
#include "core/indesiderati.h"
#include "core/modifica.h"
#include "core/righe_stagione.h"
#include "platform/db/schema.h"
#include "platform/text/text.h"

namespace core {

namespace {

// Ignores letter case, so two spellings of one file name count as the same file.
bool Tra(const std::vector<std::string>& file, const std::string& nome) {
    return std::any_of(file.begin(), file.end(), [&](const std::string& f) { return text::EqualsNoCase(f, nome); });
}

}  // namespace

const std::vector<std::string>& ArchiviFuoriDallaRegistrazione() {
    // The unwanted guests: looked up when a name is typed, on the booking
    // card and on the quote's, never by the save.
    static const std::vector<std::string> fuori{FileIndesiderati};
    return fuori;
}

std::vector<std::string> ArchiviDellaRegistrazione() {
    std::vector<std::string> file = FileDellaModifica();
    for (const std::string& dichiarato : db::DeclaredFiles()) {
        // Exclusions are compared with the declared name, before the season is applied; duplicates
        // only afterwards, with the final name.
        if (Tra(ArchiviFuoriDallaRegistrazione(), dichiarato)) continue;
        const std::string nome = FileNellaStagione(dichiarato, G().PrefissoStagione);
        if (!Tra(file, nome)) file.push_back(nome);
    }
    return file;
}

// Uses the season passed in, not the one open now, so a season can be checked before it is opened.
std::vector<std::string> ArchiviDellaStagione(std::string_view stagione) {
    std::vector<std::string> file;
    for (const std::string& dichiarato : db::DeclaredFiles())
        if (FileDellaStagione(dichiarato) && !Tra(ArchiviFuoriDallaRegistrazione(), dichiarato))
            file.push_back(std::string(stagione) + dichiarato);
    return file;
}

}  // namespace core
