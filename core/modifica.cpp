#include "core/modifica.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>

#include "core/copia.h"
#include "core/globals.h"
#include "core/versione.h"
#include "platform/db/collegamento.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace core {

namespace {

constexpr const char* FileRipristino = "Ripristino.mdb";

// ---- encoding of values and rows ------------------------------------------------
// Each piece is "<bytes>:<text>", so any byte may appear in a text; a value is
// a kind letter and its piece.

void Pezzo(std::string& out, std::string_view s) {
    out += std::to_string(s.size());
    out += ':';
    out += s;
}

void Codifica(std::string& out, const db::Value& v) {
    char buf[64];
    switch (v.GetType()) {
    case db::Value::Type::Null: out += 'N'; Pezzo(out, ""); break;
    case db::Value::Type::Long: out += 'L'; Pezzo(out, std::to_string(v.AsLong())); break;
    case db::Value::Type::Double:
        std::snprintf(buf, sizeof buf, "%a", v.AsDouble());  // exact
        out += 'D';
        Pezzo(out, buf);
        break;
    case db::Value::Type::Currency: out += 'C'; Pezzo(out, std::to_string(v.AsCurrency().Raw())); break;
    case db::Value::Type::Text: out += 'T'; Pezzo(out, v.AsString()); break;
    }
}

// Reads pieces of a text the caller keeps alive.
class Lettore {
public:
    explicit Lettore(std::string_view s) : s_(s) {}
    bool Fine() const { return i_ >= s_.size(); }
    std::string_view Pezzo() {
        const size_t colon = s_.find(':', i_);
        if (colon == std::string_view::npos) Guasto();
        const size_t n = std::strtoull(std::string(s_.substr(i_, colon - i_)).c_str(), nullptr, 10);
        if (colon + 1 + n > s_.size()) Guasto();
        std::string_view p = s_.substr(colon + 1, n);
        i_ = colon + 1 + n;
        return p;
    }
    db::Value Valore() {
        if (Fine()) Guasto();
        const char k = s_[i_++];
        const std::string p(Pezzo());
        switch (k) {
        case 'N': return db::Value();
        case 'L': return db::Value(std::strtoll(p.c_str(), nullptr, 10));
        case 'D': return db::Value(std::strtod(p.c_str(), nullptr));
        case 'C': return db::Value(text::Currency::FromRaw(std::strtoll(p.c_str(), nullptr, 10)));
        case 'T': return db::Value(p);
        default: Guasto();
        }
    }

private:
    [[noreturn]] static void Guasto() {
        throw db::Error(3049, "Il file " + std::string(FileRipristino) + " contiene un record di ripristino illeggibile.");
    }
    std::string_view s_;
    size_t i_ = 0;
};

std::string CodificaValori(const db::Params& valori) {
    std::string out;
    for (const db::Value& v : valori) Codifica(out, v);
    return out;
}

db::Params DecodificaValori(std::string_view s) {
    db::Params out;
    for (Lettore l(s); !l.Fine();) out.push_back(l.Valore());
    return out;
}

// ---- what a change touches ------------------------------------------------------

struct AmbitoCopia {
    std::string file, tabella, criterio;
    db::Params valori;
    std::vector<std::string> righe;  // encoded copies
};

std::string CodificaAmbiti(const std::vector<AmbitoCopia>& ambiti) {
    std::string out;
    for (const AmbitoCopia& a : ambiti) {
        Pezzo(out, a.file);
        Pezzo(out, a.tabella);
        Pezzo(out, a.criterio);
        Pezzo(out, CodificaValori(a.valori));
        Pezzo(out, std::to_string(a.righe.size()));
        for (const std::string& r : a.righe) Pezzo(out, r);
    }
    return out;
}

std::vector<AmbitoCopia> DecodificaAmbiti(std::string_view s) {
    std::vector<AmbitoCopia> out;
    for (Lettore l(s); !l.Fine();) {
        AmbitoCopia a;
        a.file = l.Pezzo();
        a.tabella = l.Pezzo();
        a.criterio = l.Pezzo();
        a.valori = DecodificaValori(l.Pezzo());
        const size_t n = std::strtoull(std::string(l.Pezzo()).c_str(), nullptr, 10);
        for (size_t i = 0; i < n; ++i) a.righe.emplace_back(l.Pezzo());
        out.push_back(std::move(a));
    }
    return out;
}

// The per-booking tables: every declared table with the hotel and the booking
// number, and the charge lines, which keep the booking in CodiceCliente.
struct TabellaPerNumero {
    std::string file, tabella, campo;
    bool stagione;
};

const std::vector<TabellaPerNumero>& TabellePerNumero() {
    static const std::vector<TabellaPerNumero> tabelle = [] {
        std::vector<TabellaPerNumero> out;
        const auto haCampo = [](const db::Table& t, std::string_view nome) {
            return std::any_of(t.fields.begin(), t.fields.end(),
                               [&](const db::FieldDecl& f) { return text::EqualsNoCase(f.name, nome); });
        };
        for (const std::string& file : db::DeclaredFiles()) {
            if (text::EqualsNoCase(file, FileRipristino)) continue;
            const bool stagione = std::any_of(TabellePrenotazione.begin(), TabellePrenotazione.end(), [&](const auto& t) {
                return t.Stagione && text::EqualsNoCase(t.File, file);
            });
            for (const db::Table* t : db::DeclaredTables(file)) {
                if (!haCampo(*t, "NumeroHotel")) continue;
                if (haCampo(*t, "NumeroPrenotazione"))
                    out.push_back({file, t->name, "NumeroPrenotazione", stagione});
                else if (text::EqualsNoCase(t->name, "Arrangiamento") && haCampo(*t, "CodiceCliente"))
                    out.push_back({file, t->name, "CodiceCliente", stagione});
            }
        }
        return out;
    }();
    return tabelle;
}

}  // namespace

std::vector<std::string> FileDellaModifica() {
    std::vector<std::string> file{FileRipristino};
    for (const TabellaPerNumero& t : TabellePerNumero()) {
        const std::string nome = t.stagione ? G().PrefissoStagione + t.file : t.file;
        if (std::none_of(file.begin(), file.end(), [&](const std::string& f) { return text::EqualsNoCase(f, nome); }))
            file.push_back(nome);
    }
    return file;
}

namespace {

// Scopes of one table are joined into one criterion, so a row two of them
// share is copied, and put back, once.
void Aggiungi(std::vector<AmbitoCopia>& ambiti, std::string_view file, std::string_view tabella, std::string_view criterio,
              const db::Params& valori) {
    auto it = std::find_if(ambiti.begin(), ambiti.end(), [&](const AmbitoCopia& a) {
        return text::EqualsNoCase(a.file, file) && text::EqualsNoCase(a.tabella, tabella);
    });
    if (it == ambiti.end()) {
        ambiti.push_back({std::string(file), std::string(tabella), "(" + std::string(criterio) + ")", valori, {}});
        return;
    }
    it->criterio += " or (" + std::string(criterio) + ")";
    it->valori.insert(it->valori.end(), valori.begin(), valori.end());
}

std::string Adesso() {
    const files::DateTime t = files::Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

std::string& PassoFallito() {
    static std::string passo;
    return passo;
}

Riconteggio& Riconta() {
    static Riconteggio r = nullptr;
    return r;
}

// The recovery file lies in the shared data folder: what it names goes into
// SQL text only when it is what this program writes there, a declared file
// and table and a criterion of the table's fields, "and", "or", "=", "like"
// and "?" (every value bound).
void ControllaAmbito(const AmbitoCopia& a) {
    const auto rifiuta = [&] {
        throw db::Error(3049, "Il file " + std::string(FileRipristino) + " contiene un record di ripristino non valido (" +
                                  a.file + ", " + a.tabella + ").");
    };
    // Held to the declarations, not to the file: a file that lost the
    // table, or cannot be opened, must not make a sound record unreadable.
    const auto dichiarate = db::DeclaredTables(a.file);
    const auto tabella = std::find_if(dichiarate.begin(), dichiarate.end(),
                                      [&](const db::Table* t) { return text::EqualsNoCase(t->name, a.tabella); });
    if (a.file.find_first_of("/\\:") != std::string::npos || tabella == dichiarate.end()) rifiuta();
    const auto campoDichiarato = [&](const std::string& nome) {
        return std::any_of((*tabella)->fields.begin(), (*tabella)->fields.end(),
                           [&](const db::FieldDecl& f) { return text::EqualsNoCase(f.name, nome); });
    };
    size_t segnaposti = 0;
    std::string parola;
    const auto chiudi = [&] {
        if (parola.empty()) return;
        if (parola == "?") ++segnaposti;
        else if (parola != "=" && !text::EqualsNoCase(parola, "and") && !text::EqualsNoCase(parola, "or") &&
                 !text::EqualsNoCase(parola, "like") && !campoDichiarato(parola))
            rifiuta();
        parola.clear();
    };
    for (char c : a.criterio) {
        if (c == ' ' || c == '(' || c == ')') chiudi();
        else parola += c;
    }
    chiudi();
    if (segnaposti != a.valori.size()) rifiuta();
}

// Earliest and latest day of room rows, per hotel.
struct PeriodoRiconto {
    int16_t hotel;
    std::string dal, al;
};

void AggiungiPeriodo(std::vector<PeriodoRiconto>& periodi, int16_t hotel, const std::string& dal, const std::string& al) {
    if (text::Trim(dal).size() != 8 || text::Trim(al).size() != 8) return;
    for (PeriodoRiconto& p : periodi)
        if (p.hotel == hotel) {
            p.dal = std::min(p.dal, dal);
            p.al = std::max(p.al, al);
            return;
        }
    periodi.push_back({hotel, dal, al});
}

void PeriodiDiRighe(std::vector<PeriodoRiconto>& periodi, db::Recordset& rs) {
    const auto& campi = rs.Fields();
    const auto ha = [&](const char* n) {
        return std::any_of(campi.begin(), campi.end(), [&](const std::string& c) { return text::EqualsNoCase(c, n); });
    };
    if (!ha("NumeroHotel") || !ha("DataArrivo") || !ha("DataPartenza")) return;
    for (; !rs.Eof(); rs.MoveNext()) {
        const int16_t hotel = static_cast<int16_t>(rs["NumeroHotel"].AsLong());
        if (hotel == NumeroHotelBackup) continue;
        AggiungiPeriodo(periodi, hotel, text::Trim(rs["DataArrivo"].AsString()), text::Trim(rs["DataPartenza"].AsString()));
    }
}

// The rows of a scope as the record keeps them, field by field, in stored order.
std::vector<std::string> RigheCopiate(db::Recordset& rs) {
    std::vector<std::string> righe;
    const std::vector<std::string> campi = rs.Fields();
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string riga;
        for (const std::string& c : campi) {
            Pezzo(riga, c);
            Codifica(riga, rs[c].Get());
        }
        righe.push_back(std::move(riga));
    }
    return righe;
}

// The number goes back only when nobody drew after it.
void RestituisciNumero(int16_t hotel, long long numero) {
    if (numero > 0 && db::FileExists("Contatori.mdb"))
        db::OpenDatabase("Contatori.mdb")
            .Execute("UPDATE Contatori SET PrenotazioniHotel = ? WHERE NumeroHotel = ? AND PrenotazioniHotel = ?",
                     {numero - 1, hotel, numero});
}

// Puts back the rows of record `id`, gives back its number, recounts what it
// touched and drops the record. Each file is one transaction and every step
// can run again, so a recovery that is itself interrupted is simply run again.
void Ripristina(long long id) {
    db::Database rip = db::OpenDatabase(FileRipristino);
    db::Recordset mod = rip.OpenRecordset("SELECT * FROM Modifiche WHERE Id = ?", {id});
    if (mod.Eof()) return;
    const int16_t hotelNuovo = static_cast<int16_t>(mod["NumeroHotel"].AsLong());
    const long long numeroNuovo = mod["NumeroNuovo"].AsLong();

    std::vector<PeriodoRiconto> periodi;
    const std::string testoPeriodi = mod["Periodi"].AsString();
    for (Lettore l(testoPeriodi); !l.Fine();) {
        const auto hotel = static_cast<int16_t>(std::strtol(std::string(l.Pezzo()).c_str(), nullptr, 10));
        const std::string dal(l.Pezzo());
        AggiungiPeriodo(periodi, hotel, dal, std::string(l.Pezzo()));
    }
    const std::string copia = mod["Copia"].AsString();
    const std::vector<AmbitoCopia> ambiti = DecodificaAmbiti(copia);
    for (const AmbitoCopia& a : ambiti) ControllaAmbito(a);

    // Files in the order first named; each one's tables in one transaction.
    std::vector<std::string> fileOrdine;
    for (const AmbitoCopia& a : ambiti)
        if (std::none_of(fileOrdine.begin(), fileOrdine.end(), [&](const std::string& f) { return text::EqualsNoCase(f, a.file); }))
            fileOrdine.push_back(a.file);
    for (const std::string& file : fileOrdine) {
        const bool copie = std::any_of(ambiti.begin(), ambiti.end(), [&](const AmbitoCopia& a) {
            return text::EqualsNoCase(a.file, file) && !a.righe.empty();
        });
        // A file that is still missing holds nothing of the change.
        if (!copie && !db::FileExists(file)) continue;
        db::Database d = db::OpenDatabase(file);
        // Only the scopes whose rows are no longer as copied are written: a
        // file the change never came to write (one this workstation cannot
        // write, one that lost a table) holds the recovery up for nobody.
        std::vector<const AmbitoCopia*> daRimettere;
        for (const AmbitoCopia& a : ambiti) {
            if (!text::EqualsNoCase(a.file, file)) continue;
            if (!db::IsKnownTable(file, a.tabella)) {
                if (!a.righe.empty())
                    throw db::Error(3078, "Il file " + file + " è danneggiato: manca la tabella " + a.tabella +
                                              ", le cui righe la modifica interrotta deve rimettere.");
                continue;
            }
            const std::string righe = "SELECT * FROM [" + a.tabella + "] WHERE " + a.criterio;
            {
                db::Recordset ora = d.OpenRecordset(righe, a.valori);
                PeriodiDiRighe(periodi, ora);
            }
            db::Recordset ora = d.OpenRecordset(righe, a.valori);
            if (RigheCopiate(ora) != a.righe) daRimettere.push_back(&a);
        }
        if (daRimettere.empty()) continue;
        db::Transaction tr(d);
        for (const AmbitoCopia* ambito : daRimettere) {
            const AmbitoCopia& a = *ambito;
            d.Execute("DELETE FROM [" + a.tabella + "] WHERE " + a.criterio, a.valori);
            if (a.righe.empty()) continue;
            db::Recordset rs = d.OpenRecordset(a.tabella);
            for (const std::string& riga : a.righe) {
                rs.AddNew();
                Lettore l(riga);
                while (!l.Fine()) {
                    const std::string nome(l.Pezzo());
                    rs[nome] = l.Valore();
                }
                rs.Update();
            }
            db::Recordset copia = d.OpenRecordset("SELECT * FROM [" + a.tabella + "] WHERE " + a.criterio, a.valori);
            PeriodiDiRighe(periodi, copia);
        }
        tr.Commit();
    }

    RestituisciNumero(hotelNuovo, numeroNuovo);

    if (Riconta())
        for (const PeriodoRiconto& p : periodi) Riconta()(p.hotel, p.dal, p.al);

    rip.Execute("DELETE FROM Modifiche WHERE Id = ?", {id});
}

}  // namespace

void ImpostaRiconteggio(Riconteggio r) { Riconta() = r; }

int RecuperaModifiche() {
    // Most takes of the lock find nothing: a missing file means no record.
    if (!db::FileExists(FileRipristino)) return 0;
    std::vector<long long> ids;
    {
        db::Recordset rs = db::OpenDatabase(FileRipristino).OpenRecordset("SELECT Id FROM Modifiche ORDER BY Id DESC");
        for (; !rs.Eof(); rs.MoveNext()) ids.push_back(rs["Id"].AsLong());
    }
    // Latest first: an older record's copy holds the state before the newer one.
    for (long long id : ids) Ripristina(id);
    return static_cast<int>(ids.size());
}

namespace {
int& Detentori() {
    static int n = 0;
    return n;
}
}  // namespace

bool BloccoPrenotazioniPreso() { return Detentori() > 0; }

namespace {
// The booking locks this process holds, to ask them whether they still hold:
// a lock on the server is lost with its session, which may have ended during
// a network outage without a word reaching us, so the server is asked.
std::vector<const BloccoPrenotazioni*>& Blocchi() {
    static std::vector<const BloccoPrenotazioni*> b;
    return b;
}
bool BloccoAncoraPreso() {
    return std::any_of(Blocchi().begin(), Blocchi().end(), [](const BloccoPrenotazioni* b) { return b->Confermato(); });
}
}  // namespace

namespace {
struct Avviso {
    std::string testo, titolo;
    int pulsanti;
};
std::vector<Avviso>& Avvisi() {
    static std::vector<Avviso> a;
    return a;
}
}  // namespace

void AvvisoDopoBlocco(const std::string& testo, int pulsanti, const std::string& titolo) {
    if (!BloccoPrenotazioniPreso()) {
        forms::MsgBox(testo, pulsanti, titolo);
        return;
    }
    Avvisi().push_back({testo, titolo, pulsanti});
}

bool RecuperaSeServe(int timeoutMs) {
    // On a server every change is one server transaction, which a cut
    // drops whole: none is ever left half-done there, and the copy tool
    // brings none from the files.
    if (db::AtomicAcrossFiles()) return true;
    if (!db::FileExists(FileRipristino)) return true;
    if (db::OpenDatabase(FileRipristino).OpenRecordset("SELECT Id FROM Modifiche").Eof()) return true;
    // This process's own change under way is not left unfinished.
    if (BloccoPrenotazioniPreso()) return true;
    BloccoPrenotazioni blocco;
    return blocco.Prendi(timeoutMs);
}

bool BloccoPrenotazioni::Prendi(int timeoutMs) {
    if (preso_ && lock_.Locked()) return true;
    // Held once but lost since (the server's lock session went away): counted
    // as released before it is taken again.
    if (preso_) Rilascia();
    if (!lock_.TryLock(timeoutMs)) return false;
    preso_ = true;
    ++Detentori();
    Blocchi().push_back(this);
    try {
        RecuperaModifiche();
    } catch (...) {
        Rilascia();
        throw;
    }
    return true;
}

void BloccoPrenotazioni::Rilascia() {
    if (!preso_) return;
    preso_ = false;
    Blocchi().erase(std::remove(Blocchi().begin(), Blocchi().end(), this), Blocchi().end());
    lock_.Unlock();
    --Detentori();
    // Not while an error unwinds: they wait for the next release.
    if (Detentori() > 0 || std::uncaught_exceptions() > 0) return;
    std::vector<Avviso> avvisi;
    avvisi.swap(Avvisi());
    for (const Avviso& a : avvisi) forms::MsgBox(a.testo, a.pulsanti, a.titolo);
}

// ---- ModificaPrenotazione -------------------------------------------------------

struct ModificaPrenotazione::Impl {
    std::string operazione;
    std::vector<AmbitoCopia> ambiti;
    std::vector<PeriodoRiconto> periodi;
    int16_t hotelNuovo = 0;
    int32_t numeroNuovo = 0;
    std::vector<std::pair<int16_t, int32_t>> rinnovate;  // bookings whose stamp the change renews
    std::vector<LetturaPrenotazione*> seguite;            // readings moved to the new stamps when confirmed
    long long id = 0;
    bool iniziata = false, confermata = false, chiusa = false;
    // On a database server the change is one server transaction instead of a
    // record: the whole folder's, or a savepoint of it for a change begun
    // inside another one.
    bool server = false;
    std::unique_ptr<db::FolderTransaction> tx;
    std::unique_ptr<db::Database> dbPunto;
    std::unique_ptr<db::Transaction> punto;
};

namespace {
int& ModificheServerAperte() {
    static int n = 0;
    return n;
}

}  // namespace

ModificaPrenotazione::ModificaPrenotazione(std::string_view operazione) : p_(std::make_unique<Impl>()) {
    p_->operazione = std::string(operazione);
}

ModificaPrenotazione::~ModificaPrenotazione() {
    try {
        Annulla();
    } catch (...) {
        // The record stays: whoever next takes the booking lock puts it back.
    }
}

void ModificaPrenotazione::Prenotazione(int16_t hotel, int32_t n) {
    for (const TabellaPerNumero& t : TabellePerNumero()) {
        const std::string file = t.stagione ? G().PrefissoStagione + t.file : t.file;
        Aggiungi(p_->ambiti, file, t.tabella, "NumeroHotel = ? and " + t.campo + " = ?", {hotel, n});
    }
    // The stamp's table is one of those just named.
    const std::pair<int16_t, int32_t> chiave{hotel, n};
    if (n > 0 && std::find(p_->rinnovate.begin(), p_->rinnovate.end(), chiave) == p_->rinnovate.end())
        p_->rinnovate.push_back(chiave);
}

void ModificaPrenotazione::Rinnova(int16_t hotel, int32_t n) {
    if (n <= 0) return;  // a working number is no stored booking
    const std::pair<int16_t, int32_t> chiave{hotel, n};
    if (std::find(p_->rinnovate.begin(), p_->rinnovate.end(), chiave) != p_->rinnovate.end()) return;
    p_->rinnovate.push_back(chiave);
    // Put back with the rest on undo: an undone change leaves the stamp as it was.
    Aggiungi(p_->ambiti, G().PrefissoStagione + "Scheda_Prenotazione.mdb", "Versioni_Prenotazione",
             "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n});
}

void ModificaPrenotazione::Ambito(std::string_view file, std::string_view tabella, std::string_view criterio,
                                  const db::Params& valori) {
    Aggiungi(p_->ambiti, file, tabella, criterio, valori);
}

void ModificaPrenotazione::Periodo(int16_t hotel, std::string_view dal, std::string_view al) {
    AggiungiPeriodo(p_->periodi, hotel, std::string(dal), std::string(al));
}

void ModificaPrenotazione::NumeroNuovo(int16_t hotel, int32_t n) {
    p_->hotelNuovo = hotel;
    p_->numeroNuovo = n;
    Prenotazione(hotel, n);
}

void ModificaPrenotazione::Inizia() {
    if (p_->iniziata) return;
    // Without the lock another workstation's recovery could take this change
    // for a dead one and undo it under our feet.
    if (!BloccoPrenotazioniPreso())
        throw db::Error(3260, "Modifica della prenotazione senza il blocco dell'archivio prenotazioni.");
    if (db::AtomicAcrossFiles()) {
        if (ModificheServerAperte() == 0) {
            p_->tx = std::make_unique<db::FolderTransaction>();
        } else {
            p_->dbPunto = std::make_unique<db::Database>(db::OpenDatabase(FileRipristino));
            p_->punto = std::make_unique<db::Transaction>(*p_->dbPunto);
        }
        ++ModificheServerAperte();
        p_->server = p_->iniziata = true;
        return;
    }
    // The copy is read first, outside the record's transaction: under the
    // booking lock nobody changes these rows meanwhile.
    // One look at the folder for every file named (most per-booking files
    // of an installation never exist).
    const std::vector<std::string> presenti = db::ListFiles("*.mdb");
    const auto presente = [&](const std::string& file) {
        return std::any_of(presenti.begin(), presenti.end(), [&](const std::string& f) { return text::EqualsNoCase(f, file); });
    };
    const auto copia = [&] {
        for (AmbitoCopia& a : p_->ambiti) {
            a.righe.clear();
            if (!presente(a.file)) continue;
            // The open makes what an older file lacks: a table still missing was
            // taken from the file, and the change would stop half-way at it.
            // Refused now, before anything is written.
            if (!db::IsKnownTable(a.file, a.tabella))
                throw db::Error(3078, "Il file " + a.file + " è danneggiato: manca la tabella " + a.tabella +
                                          ". Il file non è stato modificato.");
            db::Recordset rs = db::OpenDatabase(a.file).OpenRecordset("SELECT * FROM [" + a.tabella + "] WHERE " + a.criterio,
                                                                      a.valori);
            a.righe = RigheCopiate(rs);
        }
    };
    try {
        copia();
    } catch (const db::Error&) {
        // Nothing was written: the number drawn for the change goes back
        // (when it cannot, a gap in the numbering is all that is left).
        try {
            RestituisciNumero(p_->hotelNuovo, p_->numeroNuovo);
        } catch (const db::Error&) {
        }
        throw;
    }
    std::string periodi;
    for (const PeriodoRiconto& p : p_->periodi) {
        Pezzo(periodi, std::to_string(p.hotel));
        Pezzo(periodi, p.dal);
        Pezzo(periodi, p.al);
    }
    db::Recordset mod = db::OpenDatabase(FileRipristino).OpenRecordset("Modifiche");
    mod.AddNew();
    mod["Operazione"] = text::Left(p_->operazione, 50);
    mod["Postazione"] = files::PCLocal();
    mod["Processo"] = static_cast<long long>(getpid());
    mod["Inizio"] = Adesso();
    mod["NumeroHotel"] = p_->hotelNuovo;
    mod["NumeroNuovo"] = p_->numeroNuovo;
    mod["Copia"] = CodificaAmbiti(p_->ambiti);
    mod["Periodi"] = periodi;
    mod.Update();  // one statement: the record is there whole, or not at all
    mod.MoveToLastModified();
    p_->id = mod["Id"].AsLong();
    p_->iniziata = true;
}

void ModificaPrenotazione::Conferma() {
    if (!p_->iniziata || p_->chiusa) return;
    // Part of the change: they count only with it.
    const auto caricamento = G().UltimoCaricamento;
    std::vector<std::string> nuove;
    for (const auto& [hotel, n] : p_->rinnovate) nuove.push_back(RinnovaVersione(hotel, n));
    // The readings take the new stamps with the change, and only with it.
    const auto segui = [&] {
        for (LetturaPrenotazione* l : p_->seguite)
            for (size_t i = 0; i < p_->rinnovate.size(); ++i)
                if (l->registrata && l->hotel == p_->rinnovate[i].first && l->n == p_->rinnovate[i].second)
                    l->versione = nuove[i];
    };
    if (p_->server) {
        // Another workstation may hold the lock now and be changing the same
        // bookings: nothing of this change may count.
        bool preso = false;
        try {
            preso = BloccoAncoraPreso();
        } catch (...) {
            G().UltimoCaricamento = caricamento;  // the lock's connection lost: nothing counts
            throw;
        }
        if (!preso) {
            G().UltimoCaricamento = caricamento;
            throw db::Error(3260, "Il blocco dell'archivio prenotazioni è andato perso: la modifica non è stata registrata.");
        }
        try {
            if (p_->tx) p_->tx->Commit();
            else p_->punto->Commit();
        } catch (const db::Error& e) {
            // Not done, or not known to be: the screen's copy keeps the stamp it had.
            G().UltimoCaricamento = caricamento;
            if (e.Number() == db::kEsitoIgnoto) {
                // Perhaps stored: nothing is given back (the number drawn included).
                --ModificheServerAperte();
                p_->chiusa = true;
            }
            throw;
        }
        --ModificheServerAperte();
        p_->confermata = p_->chiusa = true;
        segui();
        return;
    }
    db::OpenDatabase(FileRipristino).Execute("DELETE FROM Modifiche WHERE Id = ?", {p_->id});
    p_->confermata = p_->chiusa = true;
    segui();
}

void ModificaPrenotazione::Segui(LetturaPrenotazione& letta) {
    if (std::find(p_->seguite.begin(), p_->seguite.end(), &letta) == p_->seguite.end()) p_->seguite.push_back(&letta);
}

void ModificaPrenotazione::Annulla() {
    if (!p_->iniziata || p_->chiusa) return;
    if (p_->server) {
        p_->chiusa = true;
        --ModificheServerAperte();
        if (p_->tx) p_->tx->Rollback();
        else p_->punto->Rollback();
        // Nothing of the change is left on the server, whatever happens now:
        // a number that cannot be given back with the connection lost is a
        // gap in the numbering, not a change to put back later.
        try {
            RestituisciNumero(p_->hotelNuovo, p_->numeroNuovo);
        } catch (const db::Error& e) {
            if (!db::CollegamentoPerso(e)) throw;
        }
        return;
    }
    Ripristina(p_->id);
    p_->chiusa = true;
}

bool ModificaPrenotazione::Iniziata() const { return p_->iniziata; }
bool ModificaPrenotazione::Confermata() const { return p_->confermata; }

namespace {
std::function<void()>& AzionePasso() {
    static std::function<void()> a;
    return a;
}
}  // namespace

void FallisciAlPasso(std::string_view passo) {
    PassoFallito() = std::string(passo);
    AzionePasso() = nullptr;
}

void AzioneAlPasso(std::string_view passo, std::function<void()> azione) {
    PassoFallito() = std::string(passo);
    AzionePasso() = std::move(azione);
}

void FallisciSe(std::string_view passo) {
    if (PassoFallito().empty() || PassoFallito() != passo) return;
    if (AzionePasso()) return AzionePasso()();
    throw db::Error(3035, "Errore provocato al passo " + std::string(passo) + ".");
}

}  // namespace core
