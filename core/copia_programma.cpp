/*
 * Gives each copy of the program running on a workstation a negative working number and file names
 * of its own, both worked out from the workstation number and the slot. A text file per slot names
 * the run that holds it by pid and start; SegnaPosto and LasciaPosto write it, PostoDiUnAltraCorsa
 * and ControllaNumeroDiLavoro read it through LeggiPosto. A good check is remembered in
 * AzioneVerificata for the current user action. G().CopiaPostazione has to hold the slot before
 * CustodisciNumeroDiLavoro is called, because the number is read from it there.
 */
#include "core/copia_programma.h"

#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/righe_prenotazione.h"
#include "platform/db/custodia.h"
#include "platform/files/files.h"
#include "platform/files/lock.h"
#include "platform/process/process.h"

namespace core {

namespace {

constexpr const char* kLasciato = "lasciato";

// What the slot's file says: the run that took the slot last, and whether
// it let the slot go. No run named: a file missing or not of this layout.
struct Posto {
    process::Task corsa;
    bool lasciato = false;
};

Posto LeggiPosto(int pc, int copia) {
    Posto p;
    const auto righe = files::ReadLines(NomeFileCopia(pc, copia));
    if (!righe || righe->empty()) return p;
    // "pid start", as process::Task has them.
    std::istringstream riga((*righe)[0]);
    long pid = 0;
    unsigned long long inizio = 0;
    std::string resto;
    // The read into resto has to fail: "812 5531 x" is refused just as "812" is, and the caller
    // then gets a Posto that names no run.
    if (!(riga >> pid >> inizio) || (riga >> resto) || pid <= 0 || inizio == 0) return p;
    p.corsa = {pid, inizio};
    p.lasciato = righe->size() > 1 && (*righe)[1] == kLasciato;
    return p;
}

bool ScriviPosto(int pc, int copia, const process::Task& corsa, bool lasciato) {
    std::vector<std::string> righe{std::to_string(corsa.pid) + " " + std::to_string(corsa.start)};
    if (lasciato) righe.emplace_back(kLasciato);
    return files::WriteLines(NomeFileCopia(pc, copia), righe);
}

}  // namespace

int CopieDellaPostazione(int pc) {
    // INT32_MIN is left out: a working number is negated as often as not.
    const int64_t fondo = std::numeric_limits<int32_t>::max();
    // Workstation 3 gives 2147483644 / 1000000000 + 1 = 3, so slots 0 to 2; a fourth would need
    // -3000000003, past the 32-bit range.
    return static_cast<int>((fondo - pc) / kPassoCopie + 1);
}

// The sum is made in 64 bits through kPassoCopie; the cast keeps its value only while copia stays
// below CopieDellaPostazione(pc).
int32_t NumeroDiLavoro(int pc, int copia) { return static_cast<int32_t>(-(pc + copia * kPassoCopie)); }

int32_t NumeroDiLavoro() { return NumeroDiLavoro(files::PCLocal(), G().CopiaPostazione); }

namespace {
// The action of the user in which the slot was last found held (0 none).
long long& AzioneVerificata() {
    static long long azione = 0;
    return azione;
}
}  // namespace

void ControllaNumeroDiLavoro(int32_t n) {
    const Globals& g = G();
    if (!g.BloccoPostazione || n != NumeroDiLavoro()) return;
    const long long azione = files::AzioneCorrente();
    // Action 0 is never answered from memory, so such a call asks the lock each time.
    if (azione != 0 && azione == AzioneVerificata()) return;
    // Cleared before asking, so a Verify that throws or says no leaves no earlier yes stored.
    AzioneVerificata() = 0;
    // The lock got back after another run held it in between is no longer
    // this copy's slot: that run may have cleared and written under the number.
    const auto nominata = [&] {
        const Posto p = LeggiPosto(files::PCLocal(), g.CopiaPostazione);
        // A file that names no run does not count against this copy; another run named there does.
        return p.corsa.empty() || p.corsa == process::ThisProcess();
    };
    if (g.BloccoPostazione->Verify() && nominata()) {
        AzioneVerificata() = azione;
        return;
    }
    const int pc = files::PCLocal();
    throw PostazionePersa(3260, "La copia n. " + std::to_string(g.CopiaPostazione + 1) + " del programma della postazione n. " +
                              std::to_string(pc) +
                              " ha perso il suo posto: il collegamento al server dei dati si è interrotto, e nel "
                              "frattempo un'altra copia avviata sulla postazione lo ha preso con il suo numero di "
                              "lavoro (" + std::to_string(n) + ").\r\nI dati non registrati di questa copia non sono "
                              "più distinti da quelli dell'altra: con questa copia non si registra né si elimina più "
                              "nulla sotto quel numero.\r\nChiudere questa copia del programma e avviarla di nuovo.");
}

std::string NomeDellaCopia(std::string_view radice, int pc, int copia, std::string_view coda) {
    return std::string(radice) + std::to_string(pc) + (copia == 0 ? std::string() : "-" + std::to_string(copia + 1)) +
           std::string(coda);
}

void CustodisciNumeroDiLavoro() {
    std::vector<db::ColonnaCustodita> colonne;
    const auto aggiungi = [&](const char* tabella, const char* campo) {
        for (const db::ColonnaCustodita& c : colonne)
            if (c.tabella == tabella) return;
        colonne.push_back({tabella, campo});
    };
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione) aggiungi(t.tabella, t.campoNumero);
    for (const TabellaRigheRiga& t : TabelleRigheRiga) aggiungi(t.tabella, t.campoNumero);
    AzioneVerificata() = 0;
    // The number to guard is fixed here, while the callback works it out again from G() at each
    // call.
    db::Custodisci(std::move(colonne), NumeroDiLavoro(), [] { ControllaNumeroDiLavoro(NumeroDiLavoro()); });
}

void LasciaNumeroDiLavoro() {
    AzioneVerificata() = 0;
    db::NonCustodire();
}

std::string NomeDellaCopia(std::string_view radice, std::string_view coda) {
    return NomeDellaCopia(radice, files::PCLocal(), G().CopiaPostazione, coda);
}

// Searches FileDelleCopie, so a new FileCopia value needs its entry there too, or the first
// request for its name throws.
std::string NomeFileDellaCopia(FileCopia file, int pc, int copia) {
    for (const FileDellaCopia& f : FileDelleCopie)
        if (f.file == file) return NomeDellaCopia(f.radice, pc, copia, f.coda);
    throw std::logic_error("a copy's file not declared");
}
std::string NomeFileDellaCopia(FileCopia file) { return NomeFileDellaCopia(file, files::PCLocal(), G().CopiaPostazione); }
std::string NomeFilePersoneEta() { return NomeFileDellaCopia(FileCopia::PersoneEta); }
std::string NomeFileSegmenti() { return NomeFileDellaCopia(FileCopia::Segmenti); }

std::string NomeBloccoCopia(int pc, int copia) { return NomeDellaCopia("Postazione", pc, copia, ".lck"); }

std::string NomeFileCopia(int pc, int copia) { return NomeDellaCopia("Postazione", pc, copia, ".txt"); }

// A run that ended without LasciaPosto leaves its name unmarked, and process::Running is what
// tells it from one still at work.
bool PostoDiUnAltraCorsa(int pc, int copia) {
    const Posto p = LeggiPosto(pc, copia);
    return !p.lasciato && !p.corsa.empty() && !(p.corsa == process::ThisProcess()) && process::Running(p.corsa);
}

// Does not look at who is named already, so PostoDiUnAltraCorsa has to be asked first.
bool SegnaPosto(int pc, int copia) { return ScriviPosto(pc, copia, process::ThisProcess(), false); }

void LasciaPosto(int pc, int copia) {
    const Posto p = LeggiPosto(pc, copia);
    // A run whose slot was taken meanwhile finds another name here and writes nothing, so it
    // cannot mark the new holder's slot as let go.
    if (p.corsa.empty() || !(p.corsa == process::ThisProcess()) || p.lasciato) return;
    ScriviPosto(pc, copia, p.corsa, true);
}

}  // namespace core
