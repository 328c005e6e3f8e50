// The files the start makes again from the stored bookings, and what it
// says of them until the clerk has read it (see avvio_ricostruzioni.h).
#include "core/avvio_ricostruzioni.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/avvio.h"
#include "core/modifica.h"
#include "platform/db/db.h"
#include "platform/db/ricostruzione.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace core {

std::string DoveCopiaSicurezza() {
    const std::optional<db::ImpostazioneServer> server = db::LeggiImpostazioneServer();
    return "dall'ultima copia di sicurezza degli archivi " +
           (server ? std::string("sul server dei dati")
                   : "nella cartella dei dati " + text::FromUtf8(files::DataFolder().string()));
}

namespace {

constexpr const char* vbCrLf = "\r\n";

// What the start made again from the bookings, kept in the folder until the
// clerk has read it: a kill before the box, or on the box, leaves it to be
// said by the next start, the files then whole. One line per file, with
// " interrotta" when its rebuild had been cut before.
constexpr const char* kRicostruzioniDaDire = "Ricostruzioni-da-dire.txt";

struct Rifatto {
    std::string file;
    bool interrotto = false;
};

std::vector<Rifatto> DaDire() {
    std::vector<Rifatto> out;
    const auto righe = files::ReadLines(kRicostruzioniDaDire);
    if (!righe) return out;
    constexpr std::string_view interrotta = " interrotta";
    for (std::string riga : *righe) {
        riga = text::Trim(riga);
        if (riga.empty()) continue;
        const bool interrotto = riga.size() > interrotta.size() && riga.ends_with(interrotta);
        if (interrotto) riga.resize(riga.size() - interrotta.size());
        out.push_back({riga, interrotto});
    }
    return out;
}

void ScriviDaDire(const std::vector<Rifatto>& rifatti) {
    if (rifatti.empty()) {
        files::Delete(kRicostruzioniDaDire);
        return;
    }
    std::vector<std::string> righe;
    for (const Rifatto& r : rifatti) righe.push_back(r.file + (r.interrotto ? " interrotta" : ""));
    if (!files::WriteLines(kRicostruzioniDaDire, righe))
        throw db::Error(3051, "Impossibile scrivere il file " + std::string(kRicostruzioniDaDire) +
                                  " nella cartella dei dati: il file " + rifatti.front().file +
                                  " non è stato creato di nuovo.");
}

// The box's line of a file made again.
std::string RigaRifatto(const Rifatto& r) {
    return "Il file " + r.file +
           (r.interrotto ? " era rimasto a metà della sua ricostruzione, interrotta: è stato creato di nuovo, e "
                         : " non c'era tra gli archivi dei dati: è stato creato di nuovo, e ") +
           db::HowRebuilt(r.file) + ".";
}

// The box of the files made again: how each was made, what none could count again.
std::string TestoRifatti(const std::vector<Rifatto>& rifatti) {
    std::string detto, persi;
    for (const Rifatto& r : rifatti) {
        detto += std::string(detto.empty() ? "" : vbCrLf) + RigaRifatto(r);
        if (const std::string perso = db::NotRecountedIn(r.file); !perso.empty())
            persi += std::string(vbCrLf) + "- " + r.file + ": " + perso + ";";
    }
    if (!persi.empty())
        detto += std::string(vbCrLf) + "Dalle prenotazioni non si può contare di nuovo:" +
                 persi.substr(0, persi.size() - 1) + "." + vbCrLf + "Riprenderlo " + DoveCopiaSicurezza() + ".";
    return detto;
}

}  // namespace

void RifaiDalleRegistrate(const std::vector<std::string>& file) {
    if (file.empty()) return;
    BloccoPrenotazioni blocco;
    if (!BloccoPrenotazioniPreso() && !blocco.Prendi(30000))
        throw db::Error(3260, "Il file " + file.front() +
                                  " non c'è tra gli archivi dei dati, e un'altra postazione sta registrando: "
                                  "avviare di nuovo il programma tra poco.");
    std::vector<Rifatto> daDire = DaDire();
    std::vector<db::RebuildStep> rifare;
    for (const std::string& f : file) {
        // Another workstation starting at the same time made it whole
        // while this one waited for the lock (and said so in the list).
        const bool interrotto = db::RebuildUnfinished(f);
        if (db::FileExists(f) && !interrotto) continue;
        const db::Rebuild rifai = db::RebuildOf(f);
        rifare.emplace_back(f, [rifai] {
            if (rifai) rifai();
            FallisciSe("ricostruito");
        });
        std::erase_if(daDire, [&](const Rifatto& r) { return text::EqualsNoCase(r.file, f); });
        daDire.push_back({f, interrotto});
    }
    if (rifare.empty()) return;
    ScriviDaDire(daDire);
    // As one: a kill before the last has ended leaves every one to be
    // made again by the next start.
    db::RebuildWhole(rifare);
}

std::string RicostruzioniDaDire() { return TestoRifatti(DaDire()); }

void RicostruzioniLette(const std::string& detto) {
    // Under the lock the list is written under: a start making a file again
    // meanwhile keeps its own line.
    BloccoPrenotazioni blocco;
    if (!BloccoPrenotazioniPreso() && !blocco.Prendi(5000)) return;  // said again at the next start
    std::vector<Rifatto> daDire = DaDire();
    const size_t prima = daDire.size();
    std::erase_if(daDire, [&](const Rifatto& r) { return detto.find(RigaRifatto(r)) != std::string::npos; });
    if (daDire.size() != prima) ScriviDaDire(daDire);
}

}  // namespace core
