// The statements a run compiled, remembered for the next run on this computer.
// Compiling a statement costs more than running it; a fresh process compiles
// some two hundred of them on its first save. The next run compiles them while
// the clerk is still looking at the empty screen, so that the first save and
// the first search are as quick as the later ones. The list is only ever
// compiled, never run: a text that no longer compiles (a table gone, a file
// not attached) is passed over.
#include <fstream>
#include <unistd.h>
#include <unordered_set>

#include "platform/db/db.h"
#include "platform/db/detail.h"
#include "platform/text/text.h"

namespace db {

namespace detail {

namespace {

constexpr const char* kIntestazione = "riviziv-istruzioni 1";
constexpr size_t kMassimo = 1500;  // a long day adds texts built from data: keep the first ones

struct Memoria {
    bool attiva = false;
    std::filesystem::path file;
    // Kind ('S' statement, 'T' table description, 'R' recordset text, 'C'
    // criterion on the recordset text `sorgente`, 'W' a file written to),
    // logical file name, text.
    struct Voce {
        char tipo;
        std::string file, testo, sorgente;
    };
    std::vector<Voce> voci;
    std::unordered_set<std::string> note;
    size_t fatte = 0;  // voci[0, fatte) compiled in this run, or passed over
    size_t caricate = 0;
    size_t toccate = 0;  // tables whose pages were read, in the same way
    bool cambiata = false;
    bool inCorso = false;  // compiling the list: nothing new to note
};

Memoria& M() {
    static Memoria m;
    return m;
}

std::string Chiave(char tipo, std::string_view file, std::string_view testo, std::string_view sorgente) {
    std::string k(1, tipo);
    k += Fold(file);
    k += '\t';
    k += sorgente;
    k += '\t';
    k += testo;
    return k;
}

bool Annotabile(std::string_view s) { return s.find_first_of("\t\r\n") == std::string_view::npos; }

void Aggiungi(char tipo, std::string file, std::string testo, std::string sorgente = {}) {
    Memoria& m = M();
    if (m.voci.size() >= kMassimo || !Annotabile(file) || !Annotabile(testo) || !Annotabile(sorgente)) return;
    if (!m.note.insert(Chiave(tipo, file, testo, sorgente)).second) return;
    m.voci.push_back({tipo, std::move(file), std::move(testo), std::move(sorgente)});
}

void Annota(char tipo, const Connection& c, std::string testo, std::string sorgente = {}) {
    Memoria& m = M();
    if (!m.attiva || m.inCorso) return;
    const size_t prima = m.voci.size();
    Aggiungi(tipo, c.name, std::move(testo), std::move(sorgente));
    m.cambiata |= m.voci.size() != prima;
}

}  // namespace

bool PreparazioneAnticipata() { return M().inCorso; }

void AnnotaIstruzione(const Connection& c, const std::string& sql) { Annota('S', c, sql); }

void AnnotaTabella(const Connection& c, const std::string& schema, const std::string& table) {
    if (schema == "main") Annota('T', c, table);
}

void AnnotaSorgente(const Connection& c, const std::string& text) { Annota('R', c, text); }

void AnnotaScrittura(const Connection& c) { Annota('W', c, std::string()); }

void AnnotaCriterio(const Connection& c, const std::string& source, std::string_view text) {
    Annota('C', c, std::string(text), source);
}

}  // namespace detail

void RicordaIstruzioni(const std::filesystem::path& file) {
    detail::Memoria& m = detail::M();
    m = detail::Memoria{};
    m.attiva = !file.empty();
    m.file = file;
    if (!m.attiva) return;
    std::ifstream in(file, std::ios::binary);
    std::string riga;
    if (!std::getline(in, riga) || riga != detail::kIntestazione) return;
    while (std::getline(in, riga)) {
        const size_t a = riga.find('\t'), b = a == std::string::npos ? a : riga.find('\t', a + 1);
        if (b == std::string::npos || a != 1) continue;
        const char tipo = riga[0];
        std::string file = riga.substr(a + 1, b - a - 1), testo = riga.substr(b + 1), sorgente;
        if (tipo == 'C') {
            const size_t c = testo.find('\t');
            if (c == std::string::npos) continue;
            sorgente = testo.substr(0, c);
            testo.erase(0, c + 1);
        } else if (tipo != 'S' && tipo != 'T' && tipo != 'R' && tipo != 'W') {
            continue;
        }
        detail::Aggiungi(tipo, std::move(file), std::move(testo), std::move(sorgente));
    }
    m.caricate = m.voci.size();
}

size_t PreparaIstruzioniRicordate(size_t quante) {
    detail::Memoria& m = detail::M();
    if (!m.attiva) return 0;
    m.inCorso = true;
    const size_t fine = std::min(m.caricate, m.fatte + quante);
    quante -= fine - std::min(fine, m.fatte);
    for (; m.fatte < fine; ++m.fatte) {
        const auto& v = m.voci[m.fatte];
        try {
            // Only files that are there: warming up must not create one.
            if (!FileExists(v.file)) continue;
            Database d = OpenDatabase(v.file);
            detail::Connection& c = *d.c_;
            switch (v.tipo) {
            case 'T': c.FindTable("main", v.testo); break;
            case 'R': detail::PreparaSorgente(c, v.testo); break;
            case 'C': detail::PreparaCriterio(c, v.sorgente, v.testo); break;
            case 'S': c.Prepare(v.testo); break;
            default: break;  // written files come after the pages
            }
        } catch (const std::exception&) {
            // Compiled again when the program needs it, with its own message if it fails.
        }
    }
    // Then the tables the last run used, and the files it wrote to, are made
    // ready for the first search and the first save, as the engine allows.
    for (; m.fatte >= m.caricate && quante > 0 && m.toccate < m.caricate; ++m.toccate) {
        const auto& v = m.voci[m.toccate];
        if (v.tipo != 'T' && v.tipo != 'W') continue;
        --quante;
        try {
            if (!FileExists(v.file)) continue;
            Database d = OpenDatabase(v.file);
            detail::Connection& c = *d.c_;
            if (v.tipo == 'W') {
                c.WarmUpWrites();
                continue;
            }
            if (const detail::TableInfo* t = c.FindTable("main", v.testo)) c.WarmUpTable(*t);
        } catch (const std::exception&) {
        }
    }
    m.inCorso = false;
    size_t tabelle = 0;
    for (size_t i = m.toccate; i < m.caricate; ++i) tabelle += m.voci[i].tipo == 'T' || m.voci[i].tipo == 'W';
    return m.caricate - m.fatte + tabelle;
}

void SalvaIstruzioniRicordate() {
    detail::Memoria& m = detail::M();
    if (!m.attiva || !m.cambiata || m.file.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(m.file.parent_path(), ec);
    const std::filesystem::path temp = m.file.string() + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << detail::kIntestazione << '\n';
        for (const auto& v : m.voci)
            out << v.tipo << '\t' << v.file << '\t' << (v.tipo == 'C' ? v.sorgente + '\t' : std::string()) << v.testo
                << '\n';
        if (!out.flush()) {
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, m.file, ec);
    if (ec) std::filesystem::remove(temp, ec);
    m.cambiata = false;
}

}  // namespace db
