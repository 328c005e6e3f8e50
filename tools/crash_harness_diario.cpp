// Journals, booking states and the settings of the harness's data folder.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "platform/db/collegamento.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "tools/crash_harness.h"

namespace crash {

using namespace std::chrono;

// Turns YYYYMMDD into a day and throws on anything else. The length test alone would let 20250230
// through; ok() refuses it because February has no such day.
Giorno DaArchivio(std::string_view s) {
    if (s.size() != 8) throw std::runtime_error("data non valida: " + std::string(s));
    const int a = std::stoi(std::string(s.substr(0, 4)));
    const unsigned m = static_cast<unsigned>(std::stoi(std::string(s.substr(4, 2))));
    const unsigned g = static_cast<unsigned>(std::stoi(std::string(s.substr(6, 2))));
    const year_month_day ymd{year(a), month(m), day(g)};
    if (!ymd.ok()) throw std::runtime_error("data non valida: " + std::string(s));
    return sys_days(ymd);
}

namespace {
std::string DueCifre(unsigned n) { return (n < 10 ? "0" : "") + std::to_string(n); }
}  // namespace

// The inverse of DaArchivio: 5 March 2025 gives "20250305". The zeros matter, since with
// four-digit years they make text order the same as date order.
std::string Archivio(Giorno g) {
    const year_month_day ymd(g);
    return std::to_string(int(ymd.year())) + DueCifre(unsigned(ymd.month())) + DueCifre(unsigned(ymd.day()));
}

// Day first, so 5 March 2025 gives "05032025"; unlike the archive form, this one cannot be
// compared as text to order dates.
std::string Digitato(Giorno g) {
    const year_month_day ymd(g);
    return DueCifre(unsigned(ymd.day())) + DueCifre(unsigned(ymd.month())) + std::to_string(int(ymd.year()));
}

Giorno Oggi() { return DaArchivio(files::TodayYYYYMMDD()); }

// Compares text, not numbers: "104" gives "2" and "105" gives "1". The result follows the room's
// number as long as numbers have three digits.
std::string PersoneCamera(const std::string& camera) { return camera >= "105" ? "1" : "2"; }

// The order of the lines is fixed: first arrival, days, rooms, then hotels and archived seasons.
// The last two may be absent and keep their defaults; a missing file, fewer than three lines or a
// bad number throws.
Impostazioni LeggiImpostazioni() {
    const auto righe = files::ReadLines(FileImpostazioni);
    if (!righe || righe->size() < 3) throw std::runtime_error(std::string("manca ") + FileImpostazioni);
    Impostazioni i;
    i.primoArrivo = DaArchivio(text::Trim((*righe)[0]));
    i.giorni = std::stoi(text::Trim((*righe)[1]));
    i.camere = Parole((*righe)[2]);
    if (righe->size() > 3) i.hotel = std::stoi(text::Trim((*righe)[3]));
    if (righe->size() > 4) i.archiviate = Parole((*righe)[4]);
    return i;
}

// ---- States ----------------------------------------------------------------------

std::string Scrivi(const Stato& s) {
    // One room in hotel 3 gives "3/120/C/101@20250610@20250612"; further rooms follow a "+", and
    // "0" stands for none. Whether the state was merely asked for is not written, so a reader must
    // set that again.
    if (!s.presente) return "-";
    std::string camere;
    for (const Camera& c : s.camere) camere += (camere.empty() ? "" : "+") + c.numero + "@" + c.dal + "@" + c.al;
    return (s.stagione.empty() ? "" : s.stagione + ":") + std::to_string(s.hotel) + "/" + std::to_string(s.numero) + "/" + (s.tipo.empty() ? "?" : s.tipo) + "/" +
           (camere.empty() ? "0" : camere);
}

namespace {
// Keeps empty parts, unlike Parole: "3/120//0" gives four parts with the third empty, so counting
// the parts tells whether the text is complete.
std::vector<std::string> Dividi(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t inizio = 0;
    for (;;) {
        const size_t p = s.find(sep, inizio);
        out.emplace_back(s.substr(inizio, p == std::string_view::npos ? std::string_view::npos : p - inizio));
        if (p == std::string_view::npos) return out;
        inizio = p + 1;
    }
}
}  // namespace

// Reads back what Scrivi writes and returns nullopt for anything malformed, which is how a state
// cut off in the middle is recognised.
std::optional<Stato> LeggiStato(std::string_view testo) {
    Stato s;
    if (testo == "-") return s;
    if (const size_t due = testo.find(':'); due != std::string_view::npos) {
        s.stagione = testo.substr(0, due);
        // A colon announces a season, so one with nothing before it is malformed and not today's
        // season.
        if (s.stagione.empty()) return std::nullopt;
        testo.remove_prefix(due + 1);
    }
    const auto parti = Dividi(testo, '/');
    if (parti.size() != 4) return std::nullopt;
    try {
        s.presente = true;
        s.hotel = std::stoi(parti[0]);
        s.numero = std::stol(parti[1]);
        s.tipo = parti[2];
        if (parti[3] != "0")
            for (const std::string& c : Dividi(parti[3], '+')) {
                const auto campi = Dividi(c, '@');
                // The length test catches a cut in the last date: "101@20250610@202506" still has
                // three fields but is refused.
                if (campi.size() != 3 || campi[1].size() != 8 || campi[2].size() != 8) return std::nullopt;
                s.camere.push_back({campi[0], campi[1], campi[2]});
            }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::sort(s.camere.begin(), s.camere.end());
    return s;
}

// ---- Journals ----------------------------------------------------------------------

Diario::Diario(std::string percorso) : percorso_(std::move(percorso)) {
    // Appending puts each write at the current end of the file, even if another process has added
    // lines. Reading is needed too, for the look at the last byte below.
    fd_ = ::open(percorso_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) throw std::runtime_error("impossibile aprire " + percorso_ + ": " + std::strerror(errno));
    // A line the kill cut short is ended, so that the next one starts clean.
    const off_t fine = ::lseek(fd_, 0, SEEK_END);
    // Starting from a newline means that an empty file, or a failed read, adds nothing. Otherwise
    // Scrivi("") writes just the missing line end.
    char ultimo = '\n';
    if (fine > 0 && ::pread(fd_, &ultimo, 1, fine - 1) == 1 && ultimo != '\n') Scrivi("");
}

Diario::~Diario() {
    if (fd_ >= 0) ::close(fd_);
}

void Diario::Scrivi(const std::string& riga) {
    // Lines are 1252 inside the program, UTF-8 in the file. One write per
    // line, so that a reader never sees two lines mixed; the sync makes the
    // line outlive the process before the program goes on.
    std::string testo = text::ToUtf8(riga);
    // A line break inside the text would split one event into two lines, so it is replaced before
    // the real line end is added.
    for (char& c : testo)
        if (c == '\n' || c == '\r') c = '|';
    testo += '\n';
    const char* p = testo.data();
    size_t resto = testo.size();
    // A write may take only part of the line; the loop goes on with the rest, and an interrupted
    // call is repeated.
    while (resto > 0) {
        const ssize_t n = ::write(fd_, p, resto);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("scrittura del diario " + percorso_ + ": " + std::strerror(errno));
        }
        p += n;
        resto -= static_cast<size_t>(n);
    }
    if (::fsync(fd_) != 0) throw std::runtime_error("fsync del diario " + percorso_ + ": " + std::strerror(errno));
}

// Text after the last newline is left out, so a line still being written or cut short is not an
// event. A missing file gives no lines, and the text stays in UTF-8 as stored.
std::vector<std::string> LeggiDiario(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::string tutto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::string> righe;
    size_t inizio = 0;
    for (size_t p; (p = tutto.find('\n', inizio)) != std::string::npos; inizio = p + 1)
        righe.push_back(tutto.substr(inizio, p - inizio));
    return righe;
}

// Splits on blanks and drops the empty pieces. With a limit, the last word takes the rest of the
// line, blanks included: "a b c d" with 3 gives "a", "b" and "c d".
std::vector<std::string> Parole(std::string_view riga, int quante) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < riga.size()) {
        while (i < riga.size() && riga[i] == ' ') ++i;
        if (i >= riga.size()) break;
        if (quante > 0 && static_cast<int>(out.size()) == quante - 1) {
            out.emplace_back(riga.substr(i));
            break;
        }
        const size_t fine = riga.find(' ', i);
        out.emplace_back(riga.substr(i, fine == std::string_view::npos ? std::string_view::npos : fine - i));
        i = fine == std::string_view::npos ? riga.size() : fine;
    }
    return out;
}

// ---- What a journal says -----------------------------------------------------------

std::vector<Stato> Registro::Attuali(const std::string& id) const {
    const auto it = prenotazioni.find(id);
    if (it == prenotazioni.end()) return {Stato{}};  // never stored
    return it->second.ammessi;
}

// Replays one journal line. INIZIO opens an operation under its sequence number, FATTO and ESITO
// settle it, RESTA and FALLITA record what a box said, and the other kinds merely count. Lines
// must arrive in journal order.
void Registro::Applica(const std::string& riga) {
    const auto p = Parole(riga, 5);
    if (p.empty()) return;
    const std::string& tipo = p[0];
    const auto seq = [&] { return p.size() > 1 ? std::stol(p[1]) : 0L; };
    try {
        if (tipo == "INIZIO" && p.size() >= 5) {
            auto dopo = LeggiStato(p[4]);
            if (!dopo) return;
            // The state asked for may lose rooms to other bookings, which Corrisponde allows when
            // this is set.
            dopo->obiettivo = true;
            // The states accepted until now are copied at the start, because Detta and Chiudi must
            // return to them if the operation did not go through.
            aperte_[seq()] = Aperta{p[3], Attuali(p[3]), *dopo};
            ultimaSeq = std::max(ultimaSeq, seq());
        } else if ((tipo == "FATTO" || tipo == "ESITO") && p.size() >= 4) {
            // A line cut by the kill is no event: the operation stays open.
            const std::string stato = Parole(riga, 4)[3];
            const auto s = LeggiStato(stato);
            if (stato != "?" && !s) return;
            Prenotazione& b = prenotazioni[p[2]];
            // A result that follows a box cancels the box's count, so an operation first told as
            // failed and then done ends as fatte=1, fallite=0. An ESITO comes from the check and
            // leaves the count alone.
            if (const auto a = aperte_.find(seq()); tipo == "FATTO" && a != aperte_.end()) {
                if (a->second.detto == 'R') --restate;
                if (a->second.detto == 'F') --fallite;
            }
            aperte_.erase(seq());
            if (b.aperta == seq()) b.aperta = 0;
            b.incerta = false;
            b.ignota = !s;
            // A settled booking has one accepted state, or none when the outcome was "?", which
            // sets ignota.
            b.ammessi.clear();
            if (s) b.ammessi.push_back(*s);
            if (tipo == "FATTO") ++fatte;
            ultimaSeq = std::max(ultimaSeq, seq());
        } else if ((tipo == "RESTA" || tipo == "FALLITA" || tipo == "AVVISO") && p.size() >= 3) {
            if (p.size() > 3 && p[3] == "server") ++avvisiServer;
            if (tipo != "AVVISO") Detta(seq(), tipo == "RESTA" ? 'R' : 'F');
        } else if (tipo == "INATTESO") {
            ++inattesi;
        } else if (tipo == "SERVER") {
            ++avvisiServer;
        } else if (tipo == "ANOMALIA") {
            ++anomalie;
        }
    } catch (const std::exception&) {
        // A line this code does not read is no event.
    }
}

// A box said what became of an open operation: the booking as it was, or
// as it was or asked. The operation stays open to the boxes that follow,
// the last of which is what the program said of it.
void Registro::Detta(long seq, char come) {
    const auto it = aperte_.find(seq);
    // The operation is already settled, or its start was never read, so there is nothing to attach
    // the box to.
    if (it == aperte_.end()) return;
    Aperta& a = it->second;
    Prenotazione& b = prenotazioni[a.id];
    // The earlier box's count is taken back, so an operation told several times counts once, under
    // the last box.
    if (a.detto == 'R') --restate;
    if (a.detto == 'F') --fallite;
    a.detto = come;
    b.ammessi = a.prima;
    b.incerta = come == 'F';
    // Only a failure stays open: its outcome is uncertain, and this number lets the check write an
    // ESITO for a workstation that is dead.
    b.aperta = come == 'F' ? seq : 0;
    if (come == 'F') {
        b.ammessi.push_back(a.dopo);
        ++fallite;
    } else {
        ++restate;
    }
}

// Called after the last line. An operation with neither box nor result may or may not have been
// carried out, so the state before and the one asked for are both accepted. Those with a box were
// dealt with by Detta.
void Registro::Chiudi() {
    for (auto& [s, a] : aperte_) {
        if (a.detto) continue;
        Prenotazione& b = prenotazioni[a.id];
        b.ammessi = a.prima;
        b.ammessi.push_back(a.dopo);
        b.aperta = s;
    }
    aperte_.clear();
}

// True for a booking whose state is certain: one exact state, confirmed, with a number and at
// least one room. An operation merely begun does not show here until Chiudi has run.
bool Registro::Utilizzabile(const std::string& id) const {
    const auto it = prenotazioni.find(id);
    if (it == prenotazioni.end()) return false;
    const Prenotazione& b = it->second;
    return !b.ignota && !b.incerta && b.aperta == 0 && b.ammessi.size() == 1 && b.ammessi[0].presente &&
           !b.ammessi[0].obiettivo && b.ammessi[0].tipo == "C" && b.ammessi[0].numero > 0 &&
           !b.ammessi[0].camere.empty();
}

bool ServerAssente(const std::exception& e) {
    if (db::CollegamentoPerso(e)) return true;
    // The booking lock's own connection, refused while the server restarts.
    const auto* d = dynamic_cast<const db::Error*>(&e);
    // The number alone does not decide; the description must also contain these words, so
    // rewording that message would turn a restart into an ordinary error.
    return d && d->Number() == 3260 && d->Description().find("server dei dati") != std::string::npos;
}

void AttendiServer() { std::this_thread::sleep_for(std::chrono::seconds(1)); }

}  // namespace crash
