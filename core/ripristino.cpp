// The recovery record of a booking change (ripristino.h).
#include "core/ripristino.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>

#include "core/avvio.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/righe_stagione.h"
#include "platform/db/collegamento.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace core {

namespace ripristino {

// ---- encoding of values and rows ------------------------------------------------
// Each piece is "<bytes>:<text>", so any byte may appear in a text; a value is
// a kind letter and its piece.

void Pezzo(std::string& out, std::string_view s) {
    out += std::to_string(s.size());
    out += ':';
    out += s;
}

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

const std::vector<TabellaPerNumero>& TabellePerNumero() {
    static const std::vector<TabellaPerNumero> tabelle = [] {
        std::vector<TabellaPerNumero> out;
        const auto haCampo = [](const db::Table& t, std::string_view nome) {
            return std::any_of(t.fields.begin(), t.fields.end(),
                               [&](const db::FieldDecl& f) { return text::EqualsNoCase(f.name, nome); });
        };
        for (const std::string& file : db::DeclaredFiles()) {
            if (text::EqualsNoCase(file, FileRipristino)) continue;
            for (const db::Table* t : db::DeclaredTables(file)) {
                if (!haCampo(*t, "NumeroHotel")) continue;
                if (haCampo(*t, "NumeroPrenotazione"))
                    out.push_back({file, t->name, "NumeroPrenotazione"});
                else if (text::EqualsNoCase(t->name, "Arrangiamento") && haCampo(*t, "CodiceCliente"))
                    out.push_back({file, t->name, "CodiceCliente"});
            }
        }
        return out;
    }();
    return tabelle;
}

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

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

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

void RestituisciNumero(int16_t hotel, long long numero) {
    if (numero > 0 && db::FileExists("Contatori.mdb"))
        db::OpenDatabase("Contatori.mdb")
            .Execute("UPDATE Contatori SET PrenotazioniHotel = ? WHERE NumeroHotel = ? AND PrenotazioniHotel = ?",
                     {numero - 1, hotel, numero});
}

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

}  // namespace ripristino

using namespace ripristino;

std::vector<std::string> FileDellaModifica() {
    std::vector<std::string> file{FileRipristino};
    for (const TabellaPerNumero& t : TabellePerNumero()) {
        const std::string nome = FileNellaStagione(t.file, G().PrefissoStagione);
        if (std::none_of(file.begin(), file.end(), [&](const std::string& f) { return text::EqualsNoCase(f, nome); }))
            file.push_back(nome);
    }
    return file;
}

void ImpostaRiconteggio(Riconteggio r) { Riconta() = r; }

namespace {

int RipristinaTutte() {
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

}  // namespace

int RecuperaModifiche() {
    // On a server every change is one server transaction, which a cut
    // drops whole: no change of this program leaves a record there, and each
    // take of the lock would ask for nothing. What an older copy tool or a
    // hand left is the start's (RecuperaAllAvvio).
    if (db::AtomicAcrossFiles()) return 0;
    return RipristinaTutte();
}

bool RecuperaAllAvvio(int timeoutMs) {
    if (!db::AtomicAcrossFiles()) return RecuperaSeServe(timeoutMs);
    if (!db::FileExists(FileRipristino)) return true;
    if (db::OpenDatabase(FileRipristino).OpenRecordset("SELECT Id FROM Modifiche").Eof()) return true;
    BloccoPrenotazioni blocco;
    if (!blocco.Prendi(timeoutMs)) return false;
    // Put back as the files' recovery puts it back, every record in one
    // server transaction: all of it, or the records stay for the next start.
    db::FolderTransaction tx;
    RipristinaTutte();
    tx.Commit();
    return true;
}

}  // namespace core
