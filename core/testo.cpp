#include "core/testo.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/files/files.h"
#include "platform/text/text.h"

namespace core {

namespace {

constexpr char Acuto = '\xB4';  // "´" in Windows-1252

bool Cifra(char c) { return c >= '0' && c <= '9'; }

// Reads a cleaned amount text the Italian way (points group thousands, one
// comma before the decimals, a leading minus) and writes it as
// "##,###,##0.00". Works on the digits themselves, so any length is exact.
// nullopt when the text is not a number.
std::optional<std::string> FormatoImporto(std::string_view s) {
    bool negativo = !s.empty() && s[0] == '-';
    if (negativo) s.remove_prefix(1);
    std::string intera, decimali;
    bool virgola = false;
    for (char c : s) {
        if (Cifra(c)) (virgola ? decimali : intera) += c;
        else if (c == '.' && !virgola) continue;
        else if (c == ',' && !virgola) virgola = true;
        else return std::nullopt;
    }
    if (intera.empty() && decimali.empty()) return std::nullopt;

    // Round half away from zero to two decimals.
    std::string cifre = intera + (decimali + "000").substr(0, 2);
    if (decimali.size() > 2 && decimali[2] >= '5') {
        size_t i = cifre.size();
        while (i > 0 && cifre[i - 1] == '9') cifre[--i] = '0';
        if (i == 0) cifre.insert(cifre.begin(), '1');
        else ++cifre[i - 1];
    }
    std::string cent = cifre.substr(cifre.size() - 2);
    std::string unita = cifre.substr(0, cifre.size() - 2);
    unita.erase(0, std::min(unita.find_first_not_of('0'), unita.size()));
    if (unita.empty()) unita.push_back('0');

    std::string gruppi;
    for (size_t i = 0; i < unita.size(); ++i) {
        if (i > 0 && (unita.size() - i) % 3 == 0) gruppi += '.';
        gruppi += unita[i];
    }
    std::string r = negativo && !(unita == "0" && cent == "00") ? "-" : "";
    return r += gruppi + "," + cent;
}

std::string Normalizza(const std::string& lavoro, int modo) {
    std::string r;
    const size_t n = lavoro.size();
    for (size_t i = 0; i < n; ++i) {
        // Every letter of the code page, accented ones too: an Italian
        // keyboard types "ì" and "ò" only in lower case.
        const char c = static_cast<char>(text::ToUpper(static_cast<unsigned char>(lavoro[i])));
        const bool numero = Cifra(c) || c == '-';
        switch (modo) {
        case 0: r += c == '\'' ? Acuto : c; break;
        case 1:
        case 3:
            if (numero || c == ',' || c == '.') r += c;
            break;
        case 2:
            if (numero || c == ',') r += c;
            else if (c == '.') r += i + 3 == n ? ',' : '.';
            break;
        case 4:
            if (numero) r += c;
            else if (c == ',') r += '.';
            break;
        default: break;
        }
    }
    if (r.empty()) r.push_back(modo == 0 ? ' ' : '0');
    if (modo == 2 || modo == 3) {
        if (auto f = FormatoImporto(r)) r = *f;
    }
    return r;
}

}  // namespace

std::string FormattaCampo(std::string& valore, int modo) {
    valore = text::Trim(valore);
    return Normalizza(valore, modo);
}

std::string FormattaCampo(std::string_view valore, int modo) {
    return Normalizza(text::Trim(valore), modo);
}

std::string FormattaCampo(std::optional<std::string>& valore, int modo) {
    if (!valore) {
        valore = " ";
        return Normalizza(" ", modo);
    }
    return FormattaCampo(*valore, modo);
}

std::string FormattaCampo(text::Currency valore, int modo) {
    std::string s = valore.ToString();
    for (char& c : s)
        if (c == '.') c = ',';
    return Normalizza(s, modo);
}

namespace {

// The settings file as last read, and what identifies that version of it. A
// save asks for a dozen lines, and an oversized file read at every call made
// it crawl; a file replaced whole (a new inode) or edited (a new time or size)
// is read again at the next call.
struct FileParametri {
    std::string percorso;
    dev_t dispositivo = 0;
    ino_t inode = 0;
    off_t dimensione = 0;
    long long modificaSec = 0, modificaNsec = 0;
    std::vector<std::string> righe;
    bool letto = false;
    // Within one action of the user the file is read once: the action it
    // was last looked at for, and the writes of it that action had made then.
    bool presente = false;
    long long azione = 0;
    int scritture = 0;

    bool Uguale(const std::string& p, const struct stat& st) const {
        return letto && percorso == p && dispositivo == st.st_dev && inode == st.st_ino &&
               dimensione == st.st_size && modificaSec == st.st_mtim.tv_sec && modificaNsec == st.st_mtim.tv_nsec;
    }
};

// File times advance by the system's tick, not by the nanosecond: two writes
// within one tick may leave the same time. A file that changed in the last
// seconds is read at every call until its time is safely past.
bool Recente(const struct stat& st) {
    const auto adesso = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(adesso).count() - st.st_mtim.tv_sec < 3;
}

std::mutex mutexParametri;
FileParametri parametri;

// Line n of a file's lines by the settings rule: the last line when the
// file is shorter, "" for n <= 0 or no line.
std::string Riga(const std::vector<std::string>& righe, int riga) {
    if (riga <= 0 || righe.empty()) return "";
    size_t i = std::min(static_cast<size_t>(riga), righe.size()) - 1;
    return text::Trim(righe[i]);
}

// Brings `parametri` to the file as it is now; false when there is none.
bool Aggiorna() {
    const auto trovato = files::Resolve("Parametri.txt");
    if (!trovato) {
        parametri = {};
        return false;
    }
    struct stat st {};
    std::error_code ec;
    const std::string percorso = std::filesystem::absolute(*trovato, ec).string();
    if (ec || ::stat(percorso.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // A name that resolves but cannot be examined is read as it is, and
        // again at the next look.
        parametri = {};
        auto righe = files::ReadLines("Parametri.txt");
        if (!righe) return false;
        parametri.righe = std::move(*righe);
        return true;
    }
    if (!parametri.Uguale(percorso, st) || Recente(st)) {
        // Examined before reading: a change made during the read shows as a
        // newer version at the next look and is read then.
        auto righe = files::ReadLines("Parametri.txt");
        if (!righe) {
            parametri = {};
            return false;
        }
        parametri = {percorso, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec,
                     std::move(*righe), true};
    }
    return true;
}

}  // namespace

std::string LeggiParametro(int riga) {
    std::lock_guard lock(mutexParametri);
    const long long azione = files::AzioneCorrente();
    const int scritture = files::ScrittureNellAzione("Parametri.txt");
    if (azione == 0 || parametri.azione != azione || parametri.scritture != scritture) {
        const bool presente = Aggiorna();
        parametri.presente = presente;
        parametri.azione = azione;
        parametri.scritture = scritture;
    }
    // A short file gives its last line for every later line: stored files
    // rely on it.
    return parametri.presente ? Riga(parametri.righe, riga) : "N";
}

std::string EstraiCampo(std::string_view testo, int n) {
    std::string campo;
    long p = 1;
    const long lunghezza = text::Len(testo);
    for (int k = 0; k < n; ++k) {
        long virgola = text::InStr(p + 1, testo, ",");
        if (virgola == 0) {  // no comma left: the rest of the text, then nothing
            campo = text::Mid(testo, p + 1);
            p = lunghezza;
            continue;
        }
        campo = text::Mid(testo, p + 1, virgola - p - 1);
        p = virgola;
    }
    return campo;
}

std::string EstraiValoreJson(std::string_view testo, std::string_view chiave) {
    std::string cercata = "\"";
    cercata += chiave;
    cercata += '"';
    long a = text::InStr(testo, cercata);
    if (a == 0) return "";
    long b = text::InStr(a + text::Len(chiave) + 3, testo, "\"");
    if (b == 0) return "";
    std::string valore;
    // The text's last character is never part of a value.
    for (long i = b + 1; i < text::Len(testo) && testo[i - 1] != '"'; ++i) valore += testo[i - 1];
    return valore;
}

}  // namespace core
