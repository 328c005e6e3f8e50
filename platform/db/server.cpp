#include "platform/db/server.h"

#include <cctype>
#include <fstream>

#include "platform/db/value.h"

namespace db {

namespace {

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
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
        while (q < l.size() && l[q] == ' ') ++q;
        if (q < l.size() && l[q] == '=' && (p == 0 || l[p - 1] == ' ' || l[p - 1] == '?' || l[p - 1] == '&'))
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

std::optional<ImpostazioneServer> LeggiImpostazioneServer() {
    std::ifstream in(kFileServer, std::ios::binary);
    if (!in) return std::nullopt;
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    ImpostazioneServer s{Trimmed(first), Lower(Trimmed(second))};
    if (s.connessione.empty()) return std::nullopt;
    if (HasPassword(s.connessione))
        throw Error(3051, std::string(kFileServer) +
                              ": la password del server non va scritta in questo file; "
                              "va nel file .pgpass dell'utente.");
    for (char ch : s.prefisso)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_')
            throw Error(3051, std::string(kFileServer) +
                                  ": il prefisso (seconda riga) può contenere solo lettere, cifre e '_'.");
    return s;
}

}  // namespace db
