#include "platform/db/server.h"

#include <cctype>

#include "platform/db/value.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace db {

namespace {

bool Blank(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

std::string Trimmed(std::string s) {
    while (!s.empty() && Blank(s.back())) s.pop_back();
    size_t i = 0;
    while (i < s.size() && Blank(s[i])) ++i;
    return s.substr(i);
}

std::string Lower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// A password in either spelling of the connection string: "password=" as a
// keyword, or "user:secret@" in an address.
bool HasPassword(const std::string& conn) {
    const std::string l = Lower(conn);
    size_t p = 0;
    while ((p = l.find("password", p)) != std::string::npos) {
        size_t q = p + 8;
        while (q < l.size() && Blank(l[q])) ++q;
        if (q < l.size() && l[q] == '=' && (p == 0 || Blank(l[p - 1]) || l[p - 1] == '?' || l[p - 1] == '&'))
            return true;
        p = q;
    }
    const size_t scheme = l.find("://");
    if (scheme != std::string::npos) {
        const size_t start = scheme + 3;
        const size_t end = l.find_first_of("/?", start);
        const std::string authority = l.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t at = authority.rfind('@');
        if (at != std::string::npos && authority.substr(0, at).find(':') != std::string::npos) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> PrefissoServer(std::string_view testo) {
    std::string p(testo);
    for (char& ch : p) {
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return std::nullopt;
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return p;
}

// Read as every other setting of the folder is: whatever the case of its
// name, with or without a BOM. A workstation that missed it would work on
// SQLite files of its own while the others share the server.
std::optional<ImpostazioneServer> LeggiImpostazioneServer() {
    const auto righe = files::ReadLines(kFileServer);
    if (!righe || righe->empty()) return std::nullopt;
    ImpostazioneServer s{text::ToUtf8(Trimmed((*righe)[0])), ""};
    if (s.connessione.empty()) return std::nullopt;
    if (HasPassword(s.connessione))
        throw Error(3051, std::string(kFileServer) +
                              ": la password del server non va scritta in questo file; "
                              "va nel file .pgpass dell'utente.");
    const auto prefisso = PrefissoServer(righe->size() > 1 ? Trimmed((*righe)[1]) : std::string());
    if (!prefisso)
        throw Error(3051, std::string(kFileServer) +
                              ": il prefisso (seconda riga) può contenere solo lettere, cifre e '_'.");
    s.prefisso = *prefisso;
    return s;
}

}  // namespace db
