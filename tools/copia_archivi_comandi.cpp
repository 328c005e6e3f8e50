// The copies between a data folder and the server (see
// copia_archivi_comandi.h); their row-by-row work is in copia_archivi_righe.cpp.
#include "tools/copia_archivi_comandi.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/db/copia_cartella.h"
#include "platform/db/db.h"
#include "platform/db/pg_blocchi.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/pg_errori.h"
#include "platform/db/pg_libreria.h"
#include "platform/db/pg_sessione.h"
#include "platform/db/ricostruzione.h"
#include "platform/db/server.h"
#include "platform/db/sqlite_backend.h"
#include "platform/text/text.h"
#include "tools/copia_archivi_interno.h"

namespace copia_archivi {
namespace {

// The booking lock's name, in the folder (SQLite) and on the server.
constexpr const char* kBloccoPrenotazioni = "RIViziv.lck";
// How long a booking change under way is waited for.
constexpr int kAttesaBloccoMs = 10000;
// How long after its start the server is given for the open workstations to take their presence again.
constexpr int kRicollegamentoS = 10;

using db::pg::Risultato;

std::function<void(std::string_view)>& OsservatorePassi() {
    static std::function<void(std::string_view)> f;
    return f;
}

// ---- the command line --------------------------------------------------------------------

struct Opzioni {
    std::string comando;
    std::filesystem::path cartella;
    std::optional<std::string> server, prefisso;
    bool sostituisci = false;
};

const char* const kUso =
    "uso: copia-archivi verso-server CARTELLA [--server \"connessione\"] [--prefisso p] [--sostituisci]\n"
    "     copia-archivi da-server CARTELLA [--server \"connessione\"] [--prefisso p] [--sostituisci]\n"
    "     copia-archivi confronta CARTELLA [--server \"connessione\"] [--prefisso p]\n"
    "Il server è quello indicato dal file ServerDati.txt della cartella, oppure da --server.\n"
    "Esito: 0 fatto, 1 differenze trovate, 2 rifiutato o non riuscito.\n";

std::optional<Opzioni> Leggi(const std::vector<std::string>& a) {
    if (a.size() < 2) return std::nullopt;
    Opzioni o;
    o.comando = a[0];
    if (o.comando != "verso-server" && o.comando != "da-server" && o.comando != "confronta") return std::nullopt;
    std::error_code ec;
    o.cartella = std::filesystem::absolute(a[1], ec);
    for (size_t i = 2; i < a.size(); ++i) {
        if (a[i] == "--sostituisci" && o.comando != "confronta") o.sostituisci = true;
        else if (a[i] == "--server" && i + 1 < a.size()) o.server = a[++i];
        else if (a[i] == "--prefisso" && i + 1 < a.size()) o.prefisso = a[++i];
        else return std::nullopt;
    }
    return o;
}


struct Server {
    db::ImpostazioneServer impostazione;
    std::string origine;  // where the setting comes from, for messages
};

Server ImpostazioneDi(const Opzioni& o) {
    Server s;
    if (o.server) {
        s.impostazione.connessione = *o.server;
        s.origine = "indicato con --server";
    } else {
        std::optional<db::ImpostazioneServer> letta;
        {
            CartellaCorrente qui(o.cartella);
            letta = db::LeggiImpostazioneServer();
        }
        if (!letta)
            throw std::runtime_error("Nella cartella " + text::FromUtf8(o.cartella.string()) + " manca il file " +
                                     db::kFileServer + " con la connessione al server: indicarla lì, oppure con --server.");
        s.impostazione = *letta;
        s.origine = std::string("indicato nel file ") + db::kFileServer;
    }
    if (o.prefisso) {
        const auto prefisso = db::PrefissoServer(*o.prefisso);
        if (!prefisso) throw std::runtime_error("Il prefisso può contenere solo lettere, cifre e '_'.");
        if (db::PrefissoRiservato(*prefisso))
            throw std::runtime_error("Il prefisso non può cominciare con \"pg_\", che il server riserva ai propri schemi.");
        s.impostazione.prefisso = *prefisso;
    }
    return s;
}

class Connessione {
public:
    explicit Connessione(const Server& s) {
        std::string msg;
        c_ = db::pg::Collega(s.impostazione.connessione, "copia-archivi", msg);
        const std::string ignorato = c_ ? std::string() : db::FilePasswordIgnorato(s.impostazione.connessione);
        if (!c_)
            throw std::runtime_error("Impossibile collegarsi al server dei dati " + s.origine + " (" +
                                     text::FromUtf8(db::ConnessioneMostrata(s.impostazione.connessione)) + "): " +
                                     text::FromUtf8(db::SenzaPassword(msg, s.impostazione.connessione)) +
                                     (ignorato.empty() ? std::string() : " (" + ignorato + ")") +
                                     ". Nessun archivio è stato copiato.");
    }
    ~Connessione() { PQfinish(c_); }
    Connessione(const Connessione&) = delete;
    Connessione& operator=(const Connessione&) = delete;
    PGconn* get() const { return c_; }
    void Esegui(const char* sql) { db::pg::Esegui(c_, sql); }

private:
    PGconn* c_ = nullptr;
};

// The server's booking lock for this prefix, held until the connection
// closes: no workstation saves a booking there meanwhile.
void BloccaServer(PGconn* c, const std::string& prefisso) {
    const std::string classe = std::to_string(db::pg::kClasseBlocchi);
    const std::string chiave = std::to_string(db::pg::ChiaveBlocco(prefisso, kBloccoPrenotazioni));
    const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAttesaBloccoMs);
    for (;;) {
        const Risultato r = db::pg::Esegui(c, "SELECT pg_try_advisory_lock($1::int4, $2::int4)", {classe, chiave});
        if (std::string_view(PQgetvalue(r.get(), 0, 0)) == "t") return;
        if (std::chrono::steady_clock::now() >= fine)
            throw std::runtime_error("Sul server un'altra postazione sta registrando una prenotazione: chiudere il programma "
                                     "su tutte le postazioni e ripetere la copia.");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

// The folder's booking lock of the SQLite files (a lock file that the
// program locks while it changes a booking): held while the folder is read,
// so that no change is half written in it.
class BloccoCartella {
public:
    ~BloccoCartella() {
        if (fd_ >= 0) ::close(fd_);
    }
    void Prendi(const std::filesystem::path& cartella) {
        std::error_code ec;
        std::filesystem::path file;
        for (const auto& voce : std::filesystem::directory_iterator(cartella, ec))
            if (text::EqualsNoCase(text::FromUtf8(voce.path().filename().string()), kBloccoPrenotazioni)) file = voce.path();
        if (file.empty()) file = cartella / kBloccoPrenotazioni;
        // Read-only is enough to lock it, and a lock file that is missing is
        // made: whoever comes next waits for this lock.
        fd_ = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            const std::string perche = std::generic_category().message(errno);
            throw std::runtime_error("Impossibile aprire il file di blocco " + text::FromUtf8(file.string()) + " (" + perche +
                                     "): senza di esso una postazione potrebbe registrare una prenotazione durante la copia. "
                                     "Nessun archivio è stato copiato.");
        }
        const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAttesaBloccoMs);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (std::chrono::steady_clock::now() >= fine)
                throw std::runtime_error("Nella cartella un'altra postazione sta registrando una prenotazione: chiudere il "
                                         "programma su tutte le postazioni e ripetere la copia.");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }

private:
    int fd_ = -1;
};

// What the program left unfinished on a side is finished there by its next
// start: a booking change (its recovery record), a file's rebuild from the
// bookings (its mark). Copied from there, the other side would take it as
// whole; copied over, the next start would finish it on what the copy
// brought. Either side holding one refuses every copy, each way.
void RifiutaSeNonConcluso(Archivi& a) {
    // On the server the record can only come from an older copy tool or a
    // hand: the program's start there puts it back, from a folder whose
    // setting names the server and the prefix.
    const bool server = dynamic_cast<ServerArchivi*>(&a) != nullptr;
    if (ModificaInSospeso(a))
        throw std::runtime_error("C'è una modifica di prenotazione non conclusa " + a.Dove() + " (file " + kFileRipristino +
                                 (server ? "): aprire una volta il programma su una cartella che usa questi archivi del "
                                           "server (file " + std::string(db::kFileServer) +
                                           " con la stessa connessione e lo stesso prefisso), che la annulla, "
                                           "poi ripetere la copia."
                                         : "): aprire una volta il programma su questi archivi, che la completa o la "
                                           "annulla, poi ripetere la copia."));
    const std::vector<std::string> rifare = a.RicostruzioniInterrotte();
    if (rifare.empty()) return;
    std::vector<std::string> segni;
    for (const std::string& f : rifare) segni.push_back(db::RebuildMark(f));
    throw std::runtime_error(std::string(rifare.size() == 1 ? "La ricostruzione del file " : "La ricostruzione dei file ") +
                             Elenco(rifare) + " dalle prenotazioni registrate non è conclusa " + a.Dove() + " (file " +
                             Elenco(segni) + "): aprire una volta il programma su questi archivi, che la completa, "
                             "poi ripetere la copia.");
}

void AvvisaSaltati(CartellaSqlite& c, std::ostream& err) {
    for (const std::string& s : c.Saltati()) Riga1252(err, "Non copiato: " + s + ".");
}

std::string Riepilogo(const Conteggio& n) {
    return std::to_string(n.file) + " archivi, " + std::to_string(n.tabelle) + " tabelle, " + std::to_string(n.righe) + " righe";
}

// Replacing a file drops its schema under the workstations that use it: none
// of the program's sessions may be on this prefix's files. Each holds the
// presence lock of its folder's prefix (pg_blocchi.h) while it lives; the
// folders of other prefixes in the same database are no concern of the copy.
// A restart of the server ends those sessions; each workstation takes its
// presence again within a second or two of the server taking connections
// (pg_presenza.h), so a server started moments ago is given that long first.
void RifiutaSeProgrammaAperto(PGconn* c, const std::string& prefisso) {
    const Risultato avvio = db::pg::Esegui(
        c, "SELECT greatest(0, $1::float8 - extract(epoch FROM clock_timestamp() - pg_postmaster_start_time())::float8)",
        {std::to_string(kRicollegamentoS)});
    const double attesa = std::strtod(PQgetvalue(avvio.get(), 0, 0), nullptr);
    if (attesa > 0) std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long long>(attesa * 1000) + 1));
    const Risultato r = db::pg::Esegui(
        c,
        "SELECT count(DISTINCT pid) FROM pg_locks WHERE locktype = 'advisory' AND granted "
        "AND database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
        "AND classid = $1::int8::oid AND objid = $2::int8::oid AND objsubid = 2 AND pid <> pg_backend_pid()",
        {std::to_string(static_cast<std::uint32_t>(db::pg::kClassePresenza)),
         std::to_string(static_cast<std::uint32_t>(db::pg::ChiavePresenza(prefisso)))});
    const std::string n = PQgetvalue(r.get(), 0, 0);
    if (n != "0")
        throw std::runtime_error("Il programma è aperto su altre postazioni (" + n + " collegamenti agli archivi " +
                                 (prefisso.empty() ? std::string("senza prefisso") : "con il prefisso " + prefisso) +
                                 "): chiudere il programma su ogni postazione e ripetere la copia. Nessun archivio è "
                                 "stato sostituito.");
}

// The folder's files numbered `numero`, one by one; those that could not be
// are named, and the mark stays for the next run while any is left.
void Numera(const std::filesystem::path& cartellaPercorso, const SegnoNumerazione& segno, std::ostream& err) {
    std::vector<std::string> senzaNumero;
    {
        const CartellaSqlite cartella(cartellaPercorso);
        for (const std::string& f : segno.file) {
            try {
                if (const std::filesystem::path p = cartella.Percorso(f); !p.empty()) NumeraCopia(p, segno.numero);
            } catch (const std::exception&) {
                senzaNumero.push_back(f);
            }
            Passo("numerato");
        }
    }
    if (senzaNumero.empty()) {
        TogliSegnoNumerazione(cartellaPercorso);
        return;
    }
    Riga1252(err, "Non è stato possibile annotare la copia nei file " + Elenco(senzaNumero) +
                      ": la prossima esecuzione di copia-archivi su questa cartella ritenta (file " + kNumerazioneInterrotta +
                      "); fino ad allora una sostituzione degli archivi del server con questi file sarà rifiutata.");
}

// A numbering a stop cut half-way: finished when the server kept the copy,
// dropped when this server never did (the stop came before its commit);
// one left for another server or prefix is that one's to settle.
void FinisciNumerazione(PGconn* c, const Server& s, const std::filesystem::path& cartella, std::ostream& out,
                        std::ostream& err) {
    const std::optional<SegnoNumerazione> segno = LeggiSegnoNumerazione(cartella);
    if (!segno) return;
    const bool annotate =
        std::string_view(PQgetvalue(db::pg::Esegui(c, "SELECT to_regclass('jet.impronte_copie') IS NOT NULL").get(), 0, 0)) == "t";
    bool tenuta = false;
    for (const std::string& f : segno->file) {
        if (!annotate || tenuta) break;
        tenuta = PQntuples(db::pg::Esegui(c, "SELECT 1 FROM jet.impronte_copie WHERE schema = $1 AND copia = $2::integer",
                                          {db::pg::NomeSchema(segno->prefisso, f), std::to_string(segno->numero)})
                               .get()) > 0;
    }
    if (tenuta) {
        Numera(cartella, *segno, err);
        if (!LeggiSegnoNumerazione(cartella))
            Riga1252(out, "L'annotazione della copia precedente nei file della cartella, interrotta, è stata completata.");
        return;
    }
    if (segno->prefisso == s.impostazione.prefisso &&
        segno->server == db::ConnessioneMostrata(s.impostazione.connessione)) {
        TogliSegnoNumerazione(cartella);  // the server never kept that copy: the files' numbers are still right
        return;
    }
    throw std::runtime_error("L'annotazione nei file della cartella della copia verso il server " + segno->server +
                             (segno->prefisso.empty() ? std::string(" (senza prefisso)") : " (prefisso " + segno->prefisso + ")") +
                             " si è interrotta: ripetere il comando con --server e --prefisso di quel server, che la "
                             "completa; se quel server non si usa più, eliminare il file " + kNumerazioneInterrotta +
                             ". Nessun archivio è stato copiato.");
}

// ---- the two copies ---------------------------------------------------------------------

int VersoServer(const Opzioni& o, std::ostream& out, std::ostream& err) {
    const Server s = ImpostazioneDi(o);
    Connessione c(s);  // before the folder is opened: a server out of reach leaves it as it was
    CartellaSqlite cartella(o.cartella);
    BloccoCartella blocco;
    blocco.Prendi(o.cartella);
    if (const std::string interrotta = CopiaInterrotta(o.cartella); !interrotta.empty()) throw std::runtime_error(interrotta);
    FinisciNumerazione(c.get(), s, o.cartella, out, err);
    const bool propria = !o.server && !o.prefisso;
    if (const auto segno = LeggiSegnoAccantonamento(o.cartella)) {
        const bool sulServer = db::pg::CopiaAnnotata(c.get(), s.impostazione.prefisso, segno->copia);
        if (!propria) throw std::runtime_error(AccantonamentoInterrotto(*segno, sulServer));
        // Whatever the options: the server has the data, the files left
        // here are what it was copied from, and never replace it.
        if (sulServer) return FinisciAccantonamento(o.cartella, cartella, *segno, out);
        // Stopped before the server kept the copy: nothing was moved yet.
        std::error_code ec;
        std::filesystem::remove(PercorsoSegnoAccantonamento(o.cartella), ec);
    }
    TogliCartelleNascoste(o.cartella);
    AvvisaSaltati(cartella, err);
    const std::vector<std::string> file = cartella.File();
    if (file.empty())
        throw std::runtime_error("Nella cartella " + text::FromUtf8(o.cartella.string()) + " non c'è nessun archivio (*.mdb) da copiare.");
    RifiutaSeNonConcluso(cartella);

    db::pg::InstallaLibreria(c.get());
    db::pg::PreparaCatalogo(c.get());
    BloccaServer(c.get(), s.impostazione.prefisso);
    ServerArchivi server(c.get(), s.impostazione.prefisso);
    std::vector<std::string> presenti;
    for (const std::string& f : file)
        if (server.Esiste(f)) presenti.push_back(f);
    if (!presenti.empty() && !o.sostituisci)
        throw std::runtime_error("Sul server esistono già: " + Elenco(presenti) +
                                 ". Nessun archivio è stato copiato; per sostituirli ripetere con --sostituisci.");
    if (!presenti.empty()) {
        RifiutaSeProgrammaAperto(c.get(), s.impostazione.prefisso);
        RifiutaSeCambiati(c.get(), s.impostazione.prefisso, cartella, presenti);
    }

    // One transaction: the server keeps the copy only when it matches the folder.
    c.Esegui("BEGIN");
    RifiutaSeNonConcluso(server);
    for (const std::string& f : presenti) db::pg::CancellaFile(c.get(), s.impostazione.prefisso, f);
    const Conteggio n = Copia(cartella, server, file, out);
    const long differenze = Confronta(cartella, server, err, &file);
    if (differenze > 0) {
        c.Esegui("ROLLBACK");
        Riga1252(err, "La copia sul server non corrisponde alla cartella (" + std::to_string(differenze) +
                          " differenze): il server non è stato modificato.");
        return kEsitoDifferenze;
    }
    for (const std::string& f : file) db::pg::Analizza(c.get(), db::pg::NomeSchema(s.impostazione.prefisso, f));
    // The folder's files carry the copy's number, the server what it held
    // then: a later replacement from these files is measured against it.
    const std::int32_t numero = NuovoNumeroCopia();
    AnnotaImpronte(c.get(), ImpronteDi(c.get(), s.impostazione.prefisso, file), numero);

    // A folder whose own setting names this server works on it from now on:
    // its database files go aside, so that no workstation ever works on them
    // again as if they were the data (were the setting lost, it would start
    // on an empty folder, and say so by what it shows). None may be open.
    // The move is marked before the server keeps the copy, so that a stop at
    // any step is finished by the next run, never taken for a folder to copy
    // again over what the workstations then saved on the server.
    // The server records the copy: the program works on a prefix only once
    // a copy reached it, and the mark below names this one.
    const std::string copia =
        std::to_string(getpid()) + "-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    db::pg::AnnotaCopia(c.get(), s.impostazione.prefisso, copia);
    std::vector<std::unique_ptr<FileTenuto>> tenuti;
    std::filesystem::path accanto;
    if (propria) {
        cartella.Chiudi();  // its connections would take the holds' locks with them as they close
        tenuti = TieniFile(cartella, file);
        for (auto& t : tenuti) {
            t->Stacca();
            t->Numera(numero);
        }
        accanto = CartellaAccantonati(o.cartella);
        // The mark keeps what each file holds now: the next run moves only
        // files nobody changed since.
        SegnaAccantonamento(o.cartella, copia, accanto, tenuti);
        Passo("segnato");
    } else {
        // The files are numbered once the server keeps the copy; should that
        // stop half-way, the mark has the next run finish it.
        SegnaNumerazione(o.cartella, {numero, s.impostazione.prefisso, db::ConnessioneMostrata(s.impostazione.connessione), file});
        Passo("segnato");
    }
    // A commit whose answer is lost may have been made all the same: the mark
    // stays, and the next run asks the server whether it holds this copy and
    // finishes the move, or drops the mark and copies again.
    try {
        c.Esegui("COMMIT");
    } catch (const db::Error& e) {
        if (e.Number() != db::pg::kErroreServer) throw;
        throw std::runtime_error(
            "Il collegamento al server si è interrotto mentre concludeva la copia: il server può averla già tenuta. " +
            (propria ? std::string("La prossima esecuzione di copia-archivi verso-server CARTELLA lo accerta: se il server "
                                   "ha la copia finisce lo spostamento dei file, altrimenti copia di nuovo; fino ad allora il "
                                   "programma non si avvia sulla cartella.")
                     : std::string("copia-archivi confronta CARTELLA, con le stesse opzioni, dice se il server ha la copia.")));
    }
    Passo("copiato");
    Riga1252(out, "Copiati sul server " + Riepilogo(n) + "; confronto senza differenze.");
    if (!propria) {
        cartella.Chiudi();
        Numera(o.cartella, {numero, s.impostazione.prefisso, db::ConnessioneMostrata(s.impostazione.connessione), file}, err);
        return 0;
    }
    Accantona(o.cartella, accanto, tenuti);
    Riga1252(out, "I file della cartella sono stati spostati in " + text::FromUtf8(accanto.filename().string()) +
                      ": d'ora in poi la cartella usa il server del file " + db::kFileServer + ".");
    return 0;
}

int DaServer(const Opzioni& o, std::ostream& out, std::ostream& err) {
    const Server s = ImpostazioneDi(o);
    Connessione c(s);
    const std::int32_t numero = NuovoNumeroCopia();
    // One snapshot of the server for the copy and its comparison.
    c.Esegui("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    ServerArchivi server(c.get(), s.impostazione.prefisso);
    const std::vector<std::string> file = server.File();
    if (file.empty())
        throw std::runtime_error("Sul server non c'è nessun archivio" +
                                 (s.impostazione.prefisso.empty() ? std::string() : " con il prefisso " + s.impostazione.prefisso) +
                                 " da copiare.");
    RifiutaSeNonConcluso(server);

    CartellaSqlite cartella(o.cartella);
    BloccoCartella blocco;
    blocco.Prendi(o.cartella);
    if (const auto segno = LeggiSegnoAccantonamento(o.cartella))
        throw std::runtime_error(
            AccantonamentoInterrotto(*segno, db::pg::CopiaAnnotata(c.get(), s.impostazione.prefisso, segno->copia)));
    FinisciNumerazione(c.get(), s, o.cartella, out, err);
    // A copy left half-way is done again whole, when asked to replace.
    if (const std::string interrotta = CopiaInterrotta(o.cartella); !interrotta.empty() && !o.sostituisci)
        throw std::runtime_error(interrotta);
    TogliCartelleNascoste(o.cartella);
    RifiutaSeNonConcluso(cartella);
    cartella.Chiudi();  // what the check read is held from now on, by the copy alone
    std::vector<std::string> presenti;
    for (const std::string& f : file)
        if (!cartella.Percorso(f).empty()) presenti.push_back(f);
    if (!presenti.empty() && !o.sostituisci)
        throw std::runtime_error("Nella cartella esistono già: " + Elenco(presenti) +
                                 ". Nessun archivio è stato copiato; per sostituirli ripetere con --sostituisci.");
    if (!presenti.empty()) RifiutaSeProgrammaAperto(c.get(), s.impostazione.prefisso);

    // Every file to replace is held from now on, or none is touched.
    std::vector<std::unique_ptr<FileTenuto>> tenuti = TieniFile(cartella, presenti);

    // The files are made in a folder of their own, and take the place of the
    // folder's only when they match the server.
    const std::string nomeNuova = kCartellaNuova + std::to_string(getpid());
    const std::filesystem::path nuova = o.cartella / nomeNuova;
    std::error_code ec;
    if (!std::filesystem::create_directory(nuova, ec))
        throw std::runtime_error("Impossibile creare la cartella " + text::FromUtf8(nuova.string()) + ": " + ec.message());
    struct Pulizia {
        std::filesystem::path p;
        ~Pulizia() {
            std::error_code e;
            if (!p.empty()) std::filesystem::remove_all(p, e);
        }
    } pulizia{nuova};

    Conteggio n;
    {
        CartellaSqlite copia(nuova);
        n = Copia(server, copia, file, out);
    }
    for (const std::string& f : file) NumeraCopia(nuova / text::ToUtf8(f), numero);
    long differenze = 0;
    {
        CartellaSqlite copia(nuova);
        differenze = Confronta(copia, server, err, &file);
    }
    if (differenze > 0) {
        Riga1252(err, "La copia dal server non corrisponde al server (" + std::to_string(differenze) +
                          " differenze): la cartella non è stata modificata.");
        return kEsitoDifferenze;
    }
    const Impronte impronte = ImpronteDi(c.get(), s.impostazione.prefisso, file);  // what the copy holds
    Passo("copiato");
    c.Esegui("COMMIT");
    // Recorded before any file takes its place: a stop after the last one
    // leaves a folder the server knows it copied, so a later replacement of
    // the server from it is let through as after a copy run to its end. A
    // stop before leaves a record no file carries, which nothing reads.
    // Without the record a later replacement of these files is refused: the
    // safe side, for a user who may only read the server.
    try {
        AnnotaImpronte(c.get(), impronte, numero);
    } catch (const db::Error& e) {
        Riga1252(err, "Il server non ha annotato il contenuto copiato (" + e.Description() +
                          "): una sostituzione dei suoi archivi dalla cartella sarà rifiutata.");
    }

    // The new files take the old ones' places one by one, each by a rename:
    // a stop half-way leaves the mark, which the program's start and the next
    // copy name. The old files are held to the end, emptied of their logs
    // first, so that nothing of them is found beside a new file.
    for (auto& t : tenuti) t->Stacca();
    std::string segno = nomeNuova + "\n";
    for (const std::string& f : file) segno += text::ToUtf8(f) + "\n";
    const std::filesystem::path percorsoSegno = o.cartella / db::kCopiaInterrotta;
    ScriviIntero(percorsoSegno, segno);
    pulizia.p.clear();  // from now on the new files are named by the mark
    Passo("segnato");
    for (const std::string& f : file) {
        const std::filesystem::path vecchio = cartella.Percorso(f);
        const std::filesystem::path dove = vecchio.empty() ? o.cartella / text::ToUtf8(f) : vecchio;
        for (const char* compagno : {"-wal", "-shm", "-journal"}) std::filesystem::remove(dove.string() + compagno, ec);
        std::filesystem::rename(nuova / text::ToUtf8(f), dove, ec);
        if (ec)
            throw std::runtime_error("Impossibile mettere il file " + f + " nella cartella: " + ec.message() + ". " +
                                     CopiaInterrotta(o.cartella));
        Passo("spostato");
    }
    tenuti.clear();
    std::filesystem::remove(percorsoSegno, ec);
    std::filesystem::remove_all(nuova, ec);
    Passo("concluso");
    Riga1252(out, "Copiati dal server " + Riepilogo(n) + "; confronto senza differenze.");
    // The folder's other database files were not the copy's: said now, so
    // that a comparison naming them later is no surprise.
    std::vector<std::string> lasciati;
    {
        CartellaSqlite dopo(o.cartella);
        for (const std::string& f : dopo.File())
            if (std::none_of(file.begin(), file.end(), [&](const std::string& x) { return text::EqualsNoCase(x, f); }))
                lasciati.push_back(f);
        if (!lasciati.empty())
            Riga1252(out, lasciati.size() == 1
                              ? "Lasciato nella cartella com'era, perché non è un archivio del server: " + lasciati[0] +
                                    " (confronta lo indica come differenza)."
                              : "Lasciati nella cartella come erano, perché non sono archivi del server: " + Elenco(lasciati) +
                                    " (confronta li indica come differenze).");
        for (const std::string& saltato : dopo.Saltati()) Riga1252(out, "Lasciato nella cartella com'era: " + saltato);
    }
    return 0;
}

int ConfrontaCartella(const Opzioni& o, std::ostream& out, std::ostream& err) {
    const Server s = ImpostazioneDi(o);
    Connessione c(s);
    if (const std::string interrotta = CopiaInterrotta(o.cartella); !interrotta.empty()) throw std::runtime_error(interrotta);
    if (const auto segno = LeggiSegnoAccantonamento(o.cartella))
        throw std::runtime_error(
            AccantonamentoInterrotto(*segno, db::pg::CopiaAnnotata(c.get(), s.impostazione.prefisso, segno->copia)));
    FinisciNumerazione(c.get(), s, o.cartella, out, err);
    CartellaSqlite cartella(o.cartella);
    AvvisaSaltati(cartella, err);
    c.Esegui("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    ServerArchivi server(c.get(), s.impostazione.prefisso);
    const long differenze = Confronta(cartella, server, out);
    c.Esegui("COMMIT");
    if (differenze > 0) {
        Riga1252(out, std::to_string(differenze) + " differenze tra la cartella e il server.");
        return kEsitoDifferenze;
    }
    Riga1252(out, "Nessuna differenza tra la cartella e il server.");
    return 0;
}

}  // namespace

void Riga1252(std::ostream& o, const std::string& testo1252) { o << text::ToUtf8(testo1252) << '\n'; }

void Passo(std::string_view passo) {
    if (OsservatorePassi()) OsservatorePassi()(passo);
}

std::string Elenco(const std::vector<std::string>& nomi) {
    std::string out;
    for (const std::string& n : nomi) out += (out.empty() ? "" : ", ") + n;
    return out;
}

void OsservaPassi(std::function<void(std::string_view)> f) { OsservatorePassi() = std::move(f); }

bool ModificaInSospeso(Archivi& a) {
    if (!a.Esiste(kFileRipristino)) return false;
    for (const Tabella& t : a.Tabelle(kFileRipristino)) {
        if (!text::EqualsNoCase(t.nome, kTabellaRipristino)) continue;
        Riga r;
        return a.Leggi(kFileRipristino, t)->Prossima(r);
    }
    return false;
}

int Esegui(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err) {
    const std::optional<Opzioni> o = Leggi(argomenti);
    if (!o) {
        err << text::ToUtf8(kUso);
        return kEsitoErrore;
    }
    try {
        std::error_code ec;
        if (!std::filesystem::is_directory(o->cartella, ec))
            throw std::runtime_error("La cartella " + text::FromUtf8(o->cartella.string()) + " non esiste.");
        if (o->comando == "verso-server") return VersoServer(*o, out, err);
        if (o->comando == "da-server") return DaServer(*o, out, err);
        return ConfrontaCartella(*o, out, err);
    } catch (const db::Error& e) {
        Riga1252(err, e.Description());
    } catch (const std::exception& e) {
        Riga1252(err, e.what());
    }
    return kEsitoErrore;
}

}  // namespace copia_archivi
