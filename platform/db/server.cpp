#include "platform/db/server.h"

#include <libpq-fe.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

int Hex(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// "%XX" decoded, as libpq decodes the parts of an address.
std::string Decoded(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
            out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool NomePassword(std::string_view chiave) { return Lower(Decoded(chiave)) == "password"; }

bool Indirizzo(std::string_view conn) {
    const std::string l = Lower(std::string(conn.substr(0, 13)));
    return l.starts_with("postgresql://") || l.starts_with("postgres://");
}

struct Tratto {
    size_t inizio, fine;
};

// Where the line holds a password, read as libpq reads it and a little more
// widely, so that a line libpq cannot read shows no password either: the
// value of a keyword "password" (letter case aside, percent-encoded or not),
// the part after ':' of an address's "user:password@", the value of a
// parameter "password" in an address's query.
std::vector<Tratto> TrattiPassword(std::string_view c) {
    std::vector<Tratto> out;
    const size_t n = c.size();
    if (Indirizzo(c)) {
        const size_t inizio = c.find("://") + 3;
        const size_t domanda = c.find('?', inizio);
        const size_t fineAutorita = domanda == std::string_view::npos ? n : domanda;
        const size_t chiocciola = c.substr(0, fineAutorita).rfind('@');
        if (chiocciola != std::string_view::npos && chiocciola >= inizio) {
            const size_t duepunti = c.find(':', inizio);
            if (duepunti < chiocciola) out.push_back({duepunti + 1, chiocciola});
        }
        for (size_t i = domanda; i != std::string_view::npos && i < n;) {
            const size_t a = i + 1;
            size_t e = c.find('&', a);
            if (e == std::string_view::npos) e = n;
            const size_t uguale = c.find('=', a);
            if (uguale < e && NomePassword(c.substr(a, uguale - a))) out.push_back({uguale + 1, e});
            i = e;
        }
        return out;
    }
    size_t i = 0;
    while (i < n) {
        while (i < n && Blank(c[i])) ++i;
        if (i >= n) break;
        const size_t chiave = i;
        while (i < n && c[i] != '=' && !Blank(c[i])) ++i;
        const bool password = NomePassword(c.substr(chiave, i - chiave));
        while (i < n && Blank(c[i])) ++i;
        if (i >= n || c[i] != '=') {
            // Not a line libpq reads: what follows may be the password itself.
            if (password && i < n) out.push_back({i, n});
            break;
        }
        ++i;
        while (i < n && Blank(c[i])) ++i;
        const size_t valore = i;
        if (i < n && c[i] == '\'') {
            for (++i; i < n && c[i] != '\''; ++i)
                if (c[i] == '\\') ++i;
            if (i < n) ++i;
        } else {
            for (; i < n && !Blank(c[i]); ++i)
                if (c[i] == '\\') ++i;
        }
        if (password) out.push_back({valore, std::min(i, n)});
    }
    return out;
}

// A password in the line as libpq takes it: libpq's own reading, which
// decodes what it decodes ("pass%77ord" in an address's query, the user
// information of an address). A line libpq cannot read never connects, but
// its failure would show the line: the wider reading above decides then.
bool HasPassword(const std::string& conn) {
    char* errore = nullptr;
    PQconninfoOption* opzioni = PQconninfoParse(conn.c_str(), &errore);
    if (errore) PQfreemem(errore);
    if (!opzioni) return !TrattiPassword(conn).empty();
    bool trovata = false;
    for (const PQconninfoOption* o = opzioni; o->keyword; ++o)
        if (std::string_view(o->keyword) == "password" && o->val) trovata = true;
    PQconninfoFree(opzioni);
    return trovata;
}

}  // namespace

std::string ConnessioneMostrata(std::string_view connessione) {
    std::string out(connessione);
    const auto tratti = TrattiPassword(connessione);
    for (auto t = tratti.rbegin(); t != tratti.rend(); ++t) out.replace(t->inizio, t->fine - t->inizio, "***");
    return out;
}

std::string SenzaPassword(std::string_view testo, std::string_view connessione) {
    std::string out(testo);
    std::vector<std::string> segreti;
    for (const Tratto& t : TrattiPassword(connessione)) {
        const std::string grezzo(connessione.substr(t.inizio, t.fine - t.inizio));
        segreti.push_back(grezzo);
        segreti.push_back(Decoded(grezzo));
        if (grezzo.size() >= 2 && grezzo.front() == '\'' && grezzo.back() == '\'')
            segreti.push_back(grezzo.substr(1, grezzo.size() - 2));
    }
    // The longest first, so that a shorter spelling does not leave pieces of a longer one.
    std::sort(segreti.begin(), segreti.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& segreto : segreti) {
        if (segreto.empty()) continue;
        for (size_t p = out.find(segreto); p != std::string::npos; p = out.find(segreto, p + 3))
            out.replace(p, segreto.size(), "***");
    }
    return out;
}

std::string FilePasswordIgnorato(std::string_view connessione) {
    std::string percorso;
    char* errore = nullptr;
    if (PQconninfoOption* opzioni = PQconninfoParse(std::string(connessione).c_str(), &errore)) {
        for (const PQconninfoOption* o = opzioni; o->keyword; ++o)
            if (std::string_view(o->keyword) == "passfile" && o->val && *o->val) percorso = o->val;
        PQconninfoFree(opzioni);
    }
    if (errore) PQfreemem(errore);
    if (percorso.empty()) {
        if (const char* env = std::getenv("PGPASSFILE"); env && *env) percorso = env;
        else if (const char* home = std::getenv("HOME"); home && *home) percorso = std::string(home) + "/.pgpass";
    }
    struct stat st {};
    if (percorso.empty() || ::stat(percorso.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) == 0) return {};
    char modo[8];
    std::snprintf(modo, sizeof modo, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return "il file delle password " + text::FromUtf8(percorso) + " ha i permessi " + modo +
           ", e libpq lo ignora finché altri utenti possono leggerlo: i suoi permessi devono essere 0600 (chmod 600 " +
           text::FromUtf8(percorso) + ")";
}

std::optional<std::string> PrefissoServer(std::string_view testo) {
    std::string p(testo);
    for (char& ch : p) {
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return std::nullopt;
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return p;
}

bool PrefissoRiservato(std::string_view prefisso) { return prefisso.starts_with("pg_"); }

// Read as every other setting of the folder is: whatever the case of its
// name, with or without a BOM. A workstation that missed it would work on
// SQLite files of its own while the others share the server.
// Present, the file decides: a workstation that took an empty or unreadable
// one for "no server" would book on files of its own beside the others.
std::optional<ImpostazioneServer> LeggiImpostazioneServer() {
    const auto righe = files::ReadLines(kFileServer);
    if (!righe) {
        if (!files::Exists(kFileServer)) return std::nullopt;
        throw Error(3051, std::string(kFileServer) +
                              ": il file c'è ma non si può leggere; finché c'è, i dati sono sul server che indica.");
    }
    ImpostazioneServer s{righe->empty() ? std::string() : text::ToUtf8(Trimmed((*righe)[0])), ""};
    if (s.connessione.empty())
        throw Error(3051, std::string(kFileServer) +
                              ": la prima riga deve indicare la connessione al server dei dati, ed è vuota. "
                              "Finché il file c'è, i dati sono sul server che indica.");
    if (HasPassword(s.connessione))
        throw Error(3051, std::string(kFileServer) +
                              ": la password del server non va scritta in questo file; "
                              "va nel file .pgpass dell'utente.");
    const auto prefisso = PrefissoServer(righe->size() > 1 ? Trimmed((*righe)[1]) : std::string());
    if (!prefisso)
        throw Error(3051, std::string(kFileServer) +
                              ": il prefisso (seconda riga) può contenere solo lettere, cifre e '_'.");
    if (PrefissoRiservato(*prefisso))
        throw Error(3051, std::string(kFileServer) +
                              ": il prefisso (seconda riga) non può cominciare con \"pg_\", che il server riserva ai "
                              "propri schemi.");
    s.prefisso = *prefisso;
    return s;
}

}  // namespace db
