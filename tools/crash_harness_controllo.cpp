// The check after a kill: under the booking lock (which first completes or
// undoes what a dead workstation left), the data folder against what every
// workstation was told, and against itself.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/copia.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/files/lock.h"
#include "platform/text/text.h"
#include "tools/crash_harness.h"

#include "core/modifica.h"
#include "occupancy/riconta.h"

namespace crash {

namespace {

using text::Trim;

constexpr int AttesaBlocco = 120000;  // ms: a save of the workstation still running ends well before
// Tabelle cuts this prefix off with a literal 7, its length with the trailing blank, so the two
// must change together.
constexpr const char* PrefissoNome = "OSPITE ";
constexpr int TentativiServer = 60;  // one a second: a restart of the server takes a few

// A booking's key: its number is its hotel's within its season only.
struct Chiave {
    std::string stagione;  // "" today's
    int hotel = 0;
    long numero = 0;
    // Orders by season, then hotel, then number, which lets the key serve in the maps and sets
    // below and be compared whole.
    friend auto operator<=>(const Chiave&, const Chiave&) = default;
};
// Hotel 3, number 120 gives "3/120", or "X:3/120" in season X. The text goes into the finding keys
// kept between runs, so a change of format makes known findings count as new.
std::string Scrivi(const Chiave& k) {
    return (k.stagione.empty() ? "" : k.stagione + ":") + std::to_string(k.hotel) + "/" + std::to_string(k.numero);
}

struct Testata {
    Chiave chiave;
    std::string nome, tipo;
};
// The row carries its own copy of the booking type beside the header's; StatoDi compares the two.
struct RigaCamera {
    Chiave chiave;
    Camera camera;
    std::string tipo;
};

// The bookings as the data folder holds them now, today's season's and each
// archived one's.
struct Dati {
    std::vector<Testata> testate;
    std::vector<RigaCamera> camere;
    // Points into camere, so it holds only while that vector is neither changed nor moved.
    std::map<Chiave, std::vector<const RigaCamera*>> camerePer;

    // Appends to the vectors without clearing them, so it is meant to run once per object. The
    // season is the prefix of the file names, and the empty one opens the files without prefix.
    void Leggi(const std::vector<std::string>& stagioni) {
        for (const std::string& stagione : stagioni) {
            db::Recordset t = db::OpenDatabase(stagione + "Scheda_Prenotazione.mdb")
                                  .OpenRecordset("SELECT NumeroHotel, NumeroPrenotazione, NomeCliente, TipoPrenotazione "
                                                 "FROM Scheda_Prenotazione");
            for (; !t.Eof(); t.MoveNext())
                testate.push_back({{stagione, static_cast<int>(t["NumeroHotel"].AsLong()),
                                    static_cast<long>(t["NumeroPrenotazione"].AsLong())},
                                   Trim(t["NomeCliente"].AsString()),
                                   Trim(t["TipoPrenotazione"].AsString())});
            db::Recordset c = db::OpenDatabase(stagione + "Camere_Prenotazione.mdb")
                                  .OpenRecordset("SELECT NumeroHotel, NumeroPrenotazione, NumeroCamera, DataArrivo, "
                                                 "DataPartenza, TipoPrenotazione FROM Camere_Prenotazione");
            for (; !c.Eof(); c.MoveNext())
                camere.push_back({{stagione, static_cast<int>(c["NumeroHotel"].AsLong()),
                                   static_cast<long>(c["NumeroPrenotazione"].AsLong())},
                                  {Trim(c["NumeroCamera"].AsString()), Trim(c["DataArrivo"].AsString()),
                                   Trim(c["DataPartenza"].AsString())},
                                  Trim(c["TipoPrenotazione"].AsString())});
        }
        // The index is built after the last season is loaded: a push_back into camere could move
        // the rows and leave these pointers dangling.
        for (const RigaCamera& r : camere) camerePer[r.chiave].push_back(&r);
    }

    std::vector<const Testata*> DelCliente(const std::string& nome) const {
        std::vector<const Testata*> out;
        // Rows under the backup hotel number are scratch copies. Counting them would make a
        // customer with one booking look like one with two.
        for (const Testata& t : testate)
            if (t.nome == nome && t.chiave.hotel != core::NumeroHotelBackup) out.push_back(&t);
        return out;
    }

    // The state the data show for a customer; nullopt when several bookings carry the name.
    std::optional<Stato> StatoDi(const std::string& nome) const {
        const auto trovate = DelCliente(nome);
        Stato s;
        if (trovate.empty()) return s;
        if (trovate.size() > 1) return std::nullopt;
        const Testata& t = *trovate[0];
        s.presente = true;
        s.stagione = t.chiave.stagione;
        s.hotel = t.chiave.hotel;
        s.numero = t.chiave.numero;
        s.tipo = t.tipo;
        // A room row whose type differs from the header's spoils the type on purpose: header "C"
        // with a row "O" reads as "C!", which does not match an expected "C".
        bool discordi = false;
        if (const auto it = camerePer.find(t.chiave); it != camerePer.end())
            for (const RigaCamera* r : it->second) {
                s.camere.push_back(r->camera);
                discordi = discordi || r->tipo != t.tipo;
            }
        if (discordi) s.tipo += "!";
        // Corrisponde compares room lists for equality and with set algorithms, so both sides must
        // be sorted alike; LeggiStato sorts the expected ones.
        std::sort(s.camere.begin(), s.camere.end());
        return s;
    }

    // Another booking holds the room over part of the period: a room a save
    // may rightly leave out. Confirmed, optioned, awaiting the deposit, drawn
    // from an allotment and allotment blocks hold their rooms; the others
    // (waiting list, enquiry, cancelled, with a penalty) none.
    bool Occupata(const Chiave& salvo, const Camera& c) const {
        // Dates are YYYYMMDD text, so comparing strings compares days. The departure day is free:
        // a row from 20250610 to 20250612 does not clash with a room wanted from 20250612, as its
        // end is not greater than that start.
        const auto tiene = [](const std::string& t) { return t == "C" || t == "O" || t == "T" || t == "D" || t == "R"; };
        for (const RigaCamera& r : camere)
            if (r.chiave.stagione == salvo.stagione && r.chiave.hotel == salvo.hotel && r.chiave != salvo &&
                r.camera.numero == c.numero && tiene(r.tipo) &&
                r.camera.dal < c.al && r.camera.al > c.dal)
                return true;
        return false;
    }
};

// Tells whether the data agree with one accepted state. An absent booking matches on absence
// alone; a present one needs season, hotel and type equal, then the number and the rooms by the
// looser rules below.
bool Corrisponde(const Stato& atteso, const Stato& reale, const Dati& dati) {
    if (atteso.presente != reale.presente) return false;
    if (!atteso.presente) return true;
    if (atteso.stagione != reale.stagione || atteso.hotel != reale.hotel || atteso.tipo != reale.tipo) return false;
    // An expected number of 0 accepts whatever number the booking was given.
    if (atteso.numero != 0 && atteso.numero != reale.numero) return false;
    // A state reported as a result must match room for room; one that was merely asked for may
    // have lost rooms to other bookings.
    if (!atteso.obiettivo) return atteso.camere == reale.camere;
    // Every room stored was asked for; every room asked for and missing is
    // held by another booking.
    std::vector<Camera> mancanti;
    // Asked for 101, 102 and 103 with 101 and 103 stored, this leaves 102. A room counts as the
    // same only with the same dates, since whole Camera values are compared.
    std::set_difference(atteso.camere.begin(), atteso.camere.end(), reale.camere.begin(), reale.camere.end(),
                        std::back_inserter(mancanti));
    // A stored room that nobody asked for refuses the match, whatever is missing.
    if (!std::includes(atteso.camere.begin(), atteso.camere.end(), reale.camere.begin(), reale.camere.end()))
        return false;
    // With nothing missing this is true at once. Otherwise a single missing room that no other
    // booking holds is enough to refuse the state.
    return std::all_of(mancanti.begin(), mancanti.end(),
                       [&](const Camera& c) { return dati.Occupata({reale.stagione, reale.hotel, reale.numero}, c); });
}

// The key identifies the finding from one run to the next, while the text is for the reader and
// may vary. The flag marks a booking that vanished.
struct Rilievo {
    std::string chiave, testo;
    bool persa = false;
};

// Collects the findings of one attempt. Prenotazioni must run before Tabelle, because it fills the
// sets of known ids and of bookings allowed to have no rooms that Tabelle consults.
class Controllo {
public:
    // Repeated keys are accepted here; Rapporto keeps the first of each.
    void Aggiungi(std::string chiave, std::string testo, bool persa = false) {
        rilievi_.push_back({std::move(chiave), std::move(testo), persa});
    }

    // Compares each booking named in the journals with the data, then looks for numbers given out
    // twice or taken over by another customer. It also appends to the journals of dead
    // workstations.
    void Prenotazioni(const std::map<std::string, Registro>& registri, const std::map<std::string, bool>& fermo) {
        for (const auto& [percorso, registro] : registri) {
            // Opened at the first outcome to write, because opening a journal can already alter
            // it: the constructor creates a missing file and ends a cut line.
            std::optional<Diario> diario;
            for (const auto& [id, p] : registro.prenotazioni) {
                // Noted even when the state is unknown, so that Tabelle does not report the
                // booking as one no workstation recorded.
                nostri_.insert(id);
                const std::string nome = PrefissoNome + id;
                const std::optional<Stato> reale = dati.StatoDi(nome);
                if (!p.ignota) {
                    // One matching state is enough: an operation cut short leaves both the state
                    // before it and the one asked for. Several bookings under one name give no
                    // state at all, and so fail.
                    const bool ok = reale && std::any_of(p.ammessi.begin(), p.ammessi.end(), [&](const Stato& a) {
                                        return Corrisponde(a, *reale, dati);
                                    });
                    if (!ok) Differenza(id, p, reale);
                    // A booking whose every room was refused, as its accepted state says.
                    if (ok && reale->presente && reale->camere.empty())
                        senzaCamere_.insert({reale->stagione, reale->hotel, reale->numero});
                    // A number counts as assigned only when one exact, present state is left. A
                    // state merely asked for, or one of two alternatives, does not prove that the
                    // workstation was told that number.
                    if (p.ammessi.size() == 1 && p.ammessi[0].presente && !p.ammessi[0].obiettivo) {
                        const Stato& a = p.ammessi[0];
                        assegnati_[{a.stagione, a.hotel, a.numero}].push_back(id);
                    }
                }
                // A dead workstation's open operation is settled now, as the data show it.
                if (p.aperta != 0 && fermo.at(percorso)) {
                    if (!diario) diario.emplace(percorso);
                    // Written whether or not the data matched, as in "ESITO 12 A7 3/120/C/0".
                    // Applica then takes it as the booking's sole accepted state, so the next run
                    // starts from what was found now; "?" makes the state unknown.
                    diario->Scrivi("ESITO " + std::to_string(p.aperta) + " " + id + " " + (reale ? Scrivi(*reale) : "?"));
                }
            }
        }
        for (const auto& [chiave, ids] : assegnati_) {
            if (ids.size() > 1) {
                std::string elenco;
                for (const std::string& id : ids) elenco += " " + id;
                Aggiungi("assegnato2:" + Scrivi(chiave), "il numero " + Scrivi(chiave) + " fu dato a più prenotazioni:" + elenco);
            }
            // Looks for a header that sits on an assigned number under a different customer's
            // name. A number with no header gives nothing here, since the comparison above already
            // covers a missing booking.
            for (const Testata& t : dati.testate)
                if (t.chiave == chiave && t.nome != PrefissoNome + ids[0])
                    Aggiungi("sopra:" + Scrivi(chiave) + ":" + ids[0],
                             "sul numero " + Scrivi(chiave) + " di " + ids[0] + " sta la prenotazione " +
                                 t.nome);
        }
    }

    void Tabelle(const std::vector<std::string>& stagioni) {
        std::map<Chiave, int> testate;
        for (const Testata& t : dati.testate) {
            const Chiave& k = t.chiave;
            if (k.hotel == core::NumeroHotelBackup) continue;
            // Testing for exactly 2 reports a repeated number once: a third header takes the count
            // to 3 and adds nothing.
            if (++testate[k] == 2) Aggiungi("doppio:" + Scrivi(k), "la prenotazione " + Scrivi(k) + " compare più volte");
            if (k.numero <= 0) Aggiungi("numero:" + Scrivi(k), "testata con numero non valido " + Scrivi(k));
            // Bookings whose accepted state has no rooms are exempt; Prenotazioni has put them in
            // the set.
            if (!dati.camerePer.contains(k) && !senzaCamere_.contains(k))
                Aggiungi("senzacamere:" + Scrivi(k), "la prenotazione " + Scrivi(k) + " (" + t.nome +
                                                       ") non ha righe camera");
            // The prefix test comes first and guards the substr, which would throw on a name
            // shorter than seven characters.
            const bool nostra = t.nome.rfind(PrefissoNome, 0) == 0 && nostri_.contains(t.nome.substr(7));
            if (!nostra)
                Aggiungi("nessuno:" + Scrivi(k), "la prenotazione " + Scrivi(k) + " (" + t.nome +
                                                   ") non fu registrata da nessuna postazione");
        }
        // The opposite case, room rows with no header. It needs the header map complete, hence a
        // second pass after the loop.
        for (const auto& [k, righe] : dati.camerePer)
            if (k.hotel != core::NumeroHotelBackup && k.numero > 0 && !testate.contains(k))
                Aggiungi("senzatestata:" + Scrivi(k), std::to_string(righe.size()) + " righe camera della prenotazione " +
                                                       Scrivi(k) + " senza testata");
        // The next number drawn must not land on a stored booking of
        // today's season: the counters are its.
        std::map<int, long> massimo;
        // The map starts a hotel at 0, so numbers of zero or below never raise its maximum.
        for (const Testata& t : dati.testate)
            if (t.chiave.stagione.empty() && t.chiave.hotel != core::NumeroHotelBackup)
                massimo[t.chiave.hotel] = std::max(massimo[t.chiave.hotel], t.chiave.numero);
        db::Recordset c = db::OpenDatabase("Contatori.mdb").OpenRecordset("SELECT NumeroHotel, PrenotazioniHotel FROM Contatori");
        std::map<int, long> contatori;
        for (; !c.Eof(); c.MoveNext())
            contatori[static_cast<int>(c["NumeroHotel"].AsLong())] = static_cast<long>(c["PrenotazioniHotel"].AsLong());
        // A hotel without a counter row reads as 0 and is reported as soon as it has a booking.
        // Equality passes: counter 120 with booking 120 is in order, counter 119 is not.
        for (const auto& [hotel, n] : massimo)
            if (contatori[hotel] < n)
                Aggiungi("contatore:" + std::to_string(hotel), "il contatore dell'hotel " + std::to_string(hotel) + " è a " +
                                                                  std::to_string(contatori[hotel]) +
                                                                  " ma la prenotazione " + std::to_string(n) + " esiste");
        // No scratch copy outlives the change that took it, in any season.
        for (const std::string& stagione : stagioni) {
            for (const core::TabellaPrenotazione& t : core::TabellePrenotazione) {
                if (!stagione.empty() && !t.Stagione) continue;  // a file every season shares: read once
                // Shared tables are opened without a prefix, on the pass for the empty season, so
                // the list must contain that entry or they would go unread.
                db::Recordset rs = db::OpenDatabase(t.Stagione ? stagione + t.File : std::string(t.File))
                                       .OpenRecordset(std::string("SELECT NumeroPrenotazione FROM ") + t.Tabella +
                                                          " WHERE NumeroHotel = ?",
                                                      {core::NumeroHotelBackup});
                // Groups the rows by booking number, so that a copy of twelve rows in one table
                // makes one finding and not twelve.
                std::map<long, int> perNumero;
                for (; !rs.Eof(); rs.MoveNext()) ++perNumero[static_cast<long>(rs["NumeroPrenotazione"].AsLong())];
                for (const auto& [n, righe] : perNumero)
                    Aggiungi("copia:" + stagione + t.Tabella + ":" + std::to_string(n),
                             std::to_string(righe) + " righe di copia (hotel 9999) della prenotazione " +
                                 std::to_string(n) + " rimaste in " + stagione + t.Tabella);
            }
        }
        // A missing file means nothing to check. Records still there once the lock has been taken
        // are changes the recovery did not clear.
        if (db::FileExists("Ripristino.mdb")) {
            const long long n = db::OpenDatabase("Ripristino.mdb").OpenRecordset("Modifiche").RecordCount();
            if (n > 0) Aggiungi("ripristino", std::to_string(n) + " record di ripristino rimasti dopo il recupero");
        }
    }

    // No room held twice on a night, in any season: what the free-room
    // check exists to prevent, seen directly and not through the board.
    void CamereDoppie(const std::vector<std::string>& stagioni) {
        // The night is not part of the key, so the same two bookings sharing a room on several
        // nights collapse into one finding, with the text of the first.
        for (const CameraDoppia& d : CamereDateDueVolte(stagioni))
            Aggiungi("doppia:" + d.camera + ":" + d.primo + ":" + d.secondo,
                     "la camera " + d.camera + " è data due volte dal " + d.notte + ": " + d.primo + " e " + d.secondo);
    }

    void Occupazione(const Impostazioni& imp) {
        using namespace std::chrono;
        const year_month_day primo(imp.primoArrivo);
        // The range is widened to whole months. With a first arrival on 10 June 2025 and 30 days,
        // the end is 38 days later, 18 July, so the comparison runs from 20250601 to 20250731.
        const year_month_day ultimo(imp.primoArrivo + days(imp.giorni + 8));
        const std::string dal = Archivio(sys_days(primo.year() / primo.month() / 1));
        const std::string al = Archivio(sys_days(ultimo.year() / ultimo.month() / last));
        for (int hotel = 1; hotel <= imp.hotel; ++hotel) {
            const auto differenze = occupancy::DifferenzeOccupazione(static_cast<int16_t>(hotel), dal, al);
            std::map<std::string, std::vector<std::string>> perCosa;
            for (const std::string& d : differenze) {
                // One finding per room or type and first day that differs.
                const auto p = Parole(d, 3);
                // The first two words of a difference name what it concerns and form the group. A
                // line with fewer than two words is its own group.
                perCosa[p.size() >= 2 ? p[0] + " " + p[1] : d].push_back(d);
            }
            for (const auto& [cosa, righe] : perCosa) {
                std::string testo = "hotel " + std::to_string(hotel) + ", " + cosa +
                                    ": tabellone o contatori diversi dal ricalcolo (" + std::to_string(righe.size()) +
                                    " giorni), primo: " + righe[0];
                // The key is the first difference up to its colon. Without a colon, find returns
                // npos and the whole line is used; a group has at least one line, so righe[0]
                // exists.
                Aggiungi("tabellone:" + std::to_string(hotel) + ":" + righe[0].substr(0, righe[0].find(':')), testo);
            }
        }
    }

    // Prints the report; returns the findings, new and old.
    int Rapporto(int inattesi, int anomalie, int fatte, int restate, int fallite, int avvisiServer) {
        // Holds the keys reported by earlier runs. They are stored in UTF-8, so this run's keys
        // are converted before they are looked up or written.
        std::set<std::string> visti;
        {
            // On a first run the file does not exist, the loop reads nothing and all findings are
            // new.
            std::ifstream f(FileRilievi);
            for (std::string riga; std::getline(f, riga);) visti.insert(riga);
        }
        std::ofstream nuoviFile(FileRilievi, std::ios::app);
        int nuovi = 0, perse = 0, perseNuove = 0, gia = 0;
        std::set<std::string> questa;
        for (const Rilievo& r : rilievi_) {
            // Of several findings with one key only the first counts, in the totals as well as in
            // the output.
            if (!questa.insert(r.chiave).second) continue;
            if (r.persa) ++perse;
            // A known finding is counted but neither printed nor stored again. The lost ones are
            // counted before this test, so perse includes old ones and perse_nuove does not.
            if (visti.contains(text::ToUtf8(r.chiave))) {
                ++gia;
                continue;
            }
            ++nuovi;
            if (r.persa) ++perseNuove;
            nuoviFile << text::ToUtf8(r.chiave) << "\n";
            std::cout << (r.persa ? "PERSA: " : "INCOERENZA: ") << text::ToUtf8(r.testo) << "\n";
        }
        if (gia > 0) std::cout << gia << text::ToUtf8(" rilievi già segnalati nei controlli precedenti") << "\n";
        // Five findings of which two share a key and one is already known give rilievi=4 nuovi=3.
        // The journal counters are passed through unchanged.
        std::cout << "RIEPILOGO rilievi=" << questa.size() << " nuovi=" << nuovi << " perse=" << perse
                  << " perse_nuove=" << perseNuove << " inattesi=" << inattesi << " anomalie=" << anomalie
                  << " fatte=" << fatte << " restate=" << restate << " fallite=" << fallite
                  << " server=" << avvisiServer << "\n";
        return static_cast<int>(questa.size());
    }

    // Must be filled with Leggi before any of the checks that use it.
    Dati dati;

private:
    // Lists all accepted states in the message, then picks the kind: several bookings with the
    // name, a booking gone although each accepted state has it present, or one that differs.
    void Differenza(const std::string& id, const Prenotazione& p, const std::optional<Stato>& reale) {
        std::string attesi;
        bool tuttePresenti = true;
        for (const Stato& a : p.ammessi) {
            // The "(*)" marks a state that was asked for, whose rooms may be missing when other
            // bookings hold them.
            attesi += (attesi.empty() ? "" : " oppure ") + Scrivi(a) + (a.obiettivo ? "(*)" : "");
            tuttePresenti = tuttePresenti && a.presente;
        }
        if (!reale) {
            Aggiungi("diversa:" + id, id + ": più prenotazioni con lo stesso cliente; attesa " + attesi);
        } else if (!reale->presente && tuttePresenti) {
            Aggiungi("persa:" + id, id + " non c'è più; attesa " + attesi, true);
        } else {
            Aggiungi("diversa:" + id, id + " è " + Scrivi(*reale) + "; attesa " + attesi);
        }
    }

    std::vector<Rilievo> rilievi_;
    std::set<std::string> nostri_;
    // The ids that were told each number, in the order the journals were read; more than one is a
    // number handed out twice.
    std::map<Chiave, std::vector<std::string>> assegnati_;
    std::set<Chiave> senzaCamere_;  // saved with every room refused, as reported
};

}  // namespace

// Returns 0 without findings, 1 with findings, old ones included, and 2 when the folder cannot be
// entered or the lock is not obtained. The first list names journals of dead workstations, the
// second those of running ones.
int Controlla(const std::string& cartella, const std::vector<std::string>& fermi, const std::vector<std::string>& attivi) {
    std::vector<std::string> percorsi;
    std::map<std::string, bool> fermo;
    for (const auto& [elenco, f] : {std::pair{&fermi, true}, std::pair{&attivi, false}})
        for (const std::string& p : *elenco) {
            // Made absolute before the change of folder below; a relative path would afterwards be
            // looked up inside the data folder.
            percorsi.push_back(std::filesystem::absolute(p).string());
            fermo[percorsi.back()] = f;
        }
    std::error_code ec;
    std::filesystem::current_path(cartella, ec);
    if (ec) {
        std::cerr << "cartella " << cartella << ": " << ec.message() << "\n";
        return 2;
    }
    // A restart of the data server under the check is waited out, as the
    // workstations wait it out: what could not be read is no finding. The
    // restart ends the lock's session too, and another workstation may save
    // while the check reads: the check starts again under the lock taken anew.
    for (int prova = 1;; ++prova) {
        // On the last attempt a missing server is no longer waited for and becomes a finding.
        // Sixty attempts therefore mean at most 59 waits of a second.
        const bool ultima = prova >= TentativiServer;
        std::optional<std::string> senzaRecupero;
        // Lock, journals and findings are declared inside the loop, so an attempt that starts
        // again carries nothing over from a reading cut short.
        core::BloccoPrenotazioni blocco;
        std::optional<files::DataFolderLock> semplice;
        try {
            if (!blocco.Prendi(AttesaBlocco)) {
                std::cerr << "il blocco delle prenotazioni non si libera\n";
                return 2;
            }
        } catch (const db::Error& e) {
            if (ServerAssente(e) && !ultima) {
                AttendiServer();
                continue;
            }
            // When the recovery itself fails, the check still goes on under a plain lock, over
            // data that may be half changed. The failure is kept as a finding, so the result
            // cannot be 0.
            senzaRecupero = "il recupero delle modifiche interrotte non riesce: " + e.Description();
            semplice.emplace();
            if (!semplice->TryLock(AttesaBlocco)) return 2;
            std::cout << "controllo senza recupero\n";
        }
        // What each workstation was told, read under the lock: a running one is
        // between two changes now.
        std::map<std::string, Registro> registri;
        int inattesi = 0, anomalie = 0, fatte = 0, restate = 0, fallite = 0, avvisiServer = 0;
        // The archived season's bookings were set up, and no one works on them.
        Registro& archivio = registri[FileArchivio];
        // Prenotazioni looks paths up with at(), which throws on a missing one. The value false
        // also keeps outcome lines from being written into this file.
        fermo[FileArchivio] = false;
        for (const std::string& riga : files::ReadLines(FileArchivio).value_or(std::vector<std::string>{})) {
            const auto p = Parole(riga);
            // A line is an id and a state, which contains no blanks; anything else is passed over.
            if (const auto s = p.size() == 2 ? LeggiStato(p[1]) : std::nullopt)
                archivio.prenotazioni[p[0]].ammessi = {*s};
        }
        for (const std::string& p : percorsi) {
            Registro& r = registri[p];
            for (const std::string& riga : LeggiDiario(p)) r.Applica(riga);
            // Must follow the last line: it turns the operations still open into alternatives, and
            // a later result could no longer find them.
            r.Chiudi();
            inattesi += r.inattesi;
            anomalie += r.anomalie;
            fatte += r.fatte;
            restate += r.restate;
            fallite += r.fallite;
            avvisiServer += r.avvisiServer;
        }
        Controllo controllo;
        if (senzaRecupero) controllo.Aggiungi("recupero", *senzaRecupero);
        try {
            const Impostazioni imp = LeggiImpostazioni();
            // The empty entry is today's season. Tabelle relies on it for the tables that are not
            // kept by season.
            std::vector<std::string> stagioni{""};
            stagioni.insert(stagioni.end(), imp.archiviate.begin(), imp.archiviate.end());
            controllo.dati.Leggi(stagioni);
            controllo.Prenotazioni(registri, fermo);
            controllo.Tabelle(stagioni);
            controllo.CamereDoppie(stagioni);
            controllo.Occupazione(imp);
            // If the lock was lost while reading, the data may have changed between two tables and
            // the findings prove nothing, so they are dropped and the check repeats. The plain
            // lock is not tested, and the last attempt reports what it has.
            if (!senzaRecupero && !blocco.Confermato() && !ultima) {
                AttendiServer();
                continue;
            }
        } catch (const std::exception& e) {
            if (ServerAssente(e) && !ultima) {
                AttendiServer();
                continue;
            }
            // Findings gathered before the failure are kept and reported together with this one.
            controllo.Aggiungi("errore", std::string("il controllo non riesce a leggere i dati: ") + e.what());
        }
        return controllo.Rapporto(inattesi, anomalie, fatte, restate, fallite, avvisiServer) > 0 ? 1 : 0;
    }
}

}  // namespace crash
