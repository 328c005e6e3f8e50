// The row-by-row copy of files between two sides and their comparison
// (see copia_archivi_comandi.h).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/pg_catalogo.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "tools/copia_archivi_comandi.h"
#include "tools/copia_archivi_interno.h"

namespace copia_archivi {
namespace {

bool Numerico(const Valore& v) { return v.tipo == Valore::Tipo::Intero || v.tipo == Valore::Tipo::Reale; }

double ComeReale(const Valore& v) { return v.tipo == Valore::Tipo::Intero ? static_cast<double>(v.intero) : v.reale; }

bool StessoReale(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool Identici(const Valore& a, const Valore& b) {
    if (a.tipo != b.tipo) return false;
    switch (a.tipo) {
    case Valore::Tipo::Null: return true;
    case Valore::Tipo::Intero: return a.intero == b.intero;
    case Valore::Tipo::Reale: return StessoReale(a.reale, b.reale);
    default: return a.testo == b.testo;
    }
}

// Two stored values of a field of this type: the same for the program?
// Numbers by value (an integer stored as a real is the same number); texts,
// byte for byte.
bool Uguali(const Valore& a, const Valore& b, db::FieldType tipo) {
    if (db::pg::Testuale(tipo) || tipo.kind == db::Kind::Unknown || !Numerico(a) || !Numerico(b)) return Identici(a, b);
    if (a.tipo == Valore::Tipo::Intero && b.tipo == Valore::Tipo::Intero) return a.intero == b.intero;
    return StessoReale(ComeReale(a), ComeReale(b));
}

std::string Mostra(const Valore& v, db::FieldType tipo) {
    switch (v.tipo) {
    case Valore::Tipo::Null: return "Null";
    case Valore::Tipo::Intero:
        if (tipo.kind == db::Kind::Currency) return text::Currency::FromRaw(v.intero).ToString();
        return std::to_string(v.intero);
    case Valore::Tipo::Reale: {
        char buf[64];
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, v.reale).ptr);
    }
    case Valore::Tipo::Testo: return "\"" + text::FromUtf8(v.testo) + "\"";
    case Valore::Tipo::Binario: return "<dati binari, " + std::to_string(v.testo.size()) + " byte>";
    }
    return {};
}

bool Contiene(const std::vector<std::string>& nomi, const std::string& nome) {
    return std::any_of(nomi.begin(), nomi.end(), [&](const std::string& n) { return text::EqualsNoCase(n, nome); });
}

// What a row stored without a field of the other side's key holds in it:
// the blank the program's own widening of a key gives (a file of an earlier
// version, whose key did not have the field yet). Null for any other field.
Valore Assente(const Tabella& conIlCampo, const Colonna& campo) {
    Valore v;
    if (!Contiene(conIlCampo.chiave, campo.nome) || text::EqualsNoCase(campo.nome, conIlCampo.riga)) return v;
    if (db::pg::Testuale(campo.tipo)) v.tipo = Valore::Tipo::Testo;
    else v.tipo = Valore::Tipo::Intero;
    return v;
}

// The differences found, the first ones written out.
class Differenze {
public:
    Differenze(std::ostream& out, long massimo) : out_(out), massimo_(massimo) {}
    void Nota(const std::string& riga1252) {
        if (++n_ <= massimo_) Riga1252(out_, riga1252);
    }
    long Numero() const { return n_; }
    void Chiudi() {
        if (n_ > massimo_) Riga1252(out_, "... e altre " + std::to_string(n_ - massimo_) + " differenze.");
    }

private:
    std::ostream& out_;
    long massimo_;
    long n_ = 0;
};

long long ContaRighe(Archivi& a, const std::string& file, const Tabella& t) {
    auto l = a.Leggi(file, t);
    Riga r;
    long long n = 0;
    while (l->Prossima(r)) ++n;
    return n;
}

void ConfrontaTabella(Archivi& a, Archivi& b, const std::string& file, const Tabella& ta, const Tabella& tb, Differenze& d) {
    struct Campo {
        std::string nome;
        int ia, ib;
        db::FieldType tipo;
        Valore assente;  // what the side without the field holds in it
        Valore vuotoA, vuotoB;  // what a Null on that side reads as
    };
    std::vector<Campo> campi;
    for (size_t i = 0; i < ta.colonne.size(); ++i) {
        const int ib = tb.Trova(ta.colonne[i].nome);
        // The type of a field the other side lacks, or stores as no Jet type, is this side's.
        db::FieldType tipo = ta.colonne[i].tipo;
        if (tipo.kind == db::Kind::Unknown && ib >= 0) tipo = tb.colonne[static_cast<size_t>(ib)].tipo;
        Campo c{ta.colonne[i].nome, static_cast<int>(i), ib, tipo, Assente(ta, ta.colonne[i]), {}, {}};
        if (ib >= 0) {
            c.vuotoA = Assente(tb, tb.colonne[static_cast<size_t>(ib)]);
            c.vuotoB = Assente(ta, ta.colonne[i]);
        }
        campi.push_back(std::move(c));
    }
    for (size_t i = 0; i < tb.colonne.size(); ++i)
        if (ta.Trova(tb.colonne[i].nome) < 0)
            campi.push_back(Campo{tb.colonne[i].nome, -1, static_cast<int>(i), tb.colonne[i].tipo, Assente(tb, tb.colonne[i]), {}, {}});

    const std::string dove = file + ", " + ta.nome + ", riga ";
    auto la = a.Leggi(file, ta);
    auto lb = b.Leggi(file, tb);
    Riga ra, rb;
    bool ha = la->Prossima(ra), hb = lb->Prossima(rb);
    while (ha || hb) {
        if (ha && (!hb || ra.id < rb.id)) {
            d.Nota(dove + std::to_string(ra.id) + ": solo " + a.Dove());
            ha = la->Prossima(ra);
            continue;
        }
        if (hb && (!ha || rb.id < ra.id)) {
            d.Nota(dove + std::to_string(rb.id) + ": solo " + b.Dove());
            hb = lb->Prossima(rb);
            continue;
        }
        for (const Campo& c : campi) {
            // A Null stored outside the key where the other side's key
            // holds the field reads as the blank the copy gives it.
            const auto letto = [](const Riga& r, int i, const Valore& assente, const Valore& vuoto) -> const Valore& {
                if (i < 0) return assente;
                const Valore& v = r.valori[static_cast<size_t>(i)];
                return v.tipo == Valore::Tipo::Null ? vuoto : v;
            };
            const Valore& va = letto(ra, c.ia, c.assente, c.vuotoA);
            const Valore& vb = letto(rb, c.ib, c.assente, c.vuotoB);
            if (!Uguali(va, vb, c.tipo))
                d.Nota(dove + std::to_string(ra.id) + ", " + c.nome + ": " + a.Dove() + " " + Mostra(va, c.tipo) + ", " + b.Dove() +
                       " " + Mostra(vb, c.tipo));
        }
        ha = la->Prossima(ra);
        hb = lb->Prossima(rb);
    }
}

}  // namespace

Conteggio Copia(Archivi& da, Archivi& a, const std::vector<std::string>& file, std::ostream& out) {
    Conteggio n;
    for (const std::string& f : file) {
        const std::vector<Tabella> modello = da.Tabelle(f);
        const std::vector<Tabella> destinazione = a.Prepara(f, modello);
        long long righe = 0;
        for (const Tabella& t : modello) {
            try {
                const Tabella* d = TrovaTabella(destinazione, t.nome);
                if (!d) throw std::runtime_error("tabella non creata");
                std::vector<std::string> colonne;
                for (const Colonna& k : t.colonne) {
                    const int i = d->Trova(k.nome);
                    if (i < 0) throw std::runtime_error("campo " + k.nome + " non creato");
                    colonne.push_back(d->colonne[static_cast<size_t>(i)].nome);
                }
                // A key field the copied table lacks (its file stored before
                // the key was widened) takes its blank in every row.
                std::vector<Valore> aggiunti;
                for (const Colonna& k : d->colonne) {
                    if (t.Trova(k.nome) >= 0) continue;
                    Valore v = Assente(*d, k);
                    if (v.tipo == Valore::Tipo::Null) continue;
                    colonne.push_back(k.nome);
                    aggiunti.push_back(std::move(v));
                }
                // A field the copied table stores outside its key and the
                // other side's key holds (stored after the field came and
                // before the key took it): a Null there takes that blank too.
                std::vector<std::pair<size_t, Valore>> vuoti;
                for (size_t i = 0; i < t.colonne.size(); ++i) {
                    if (Contiene(t.chiave, t.colonne[i].nome)) continue;
                    Valore v = Assente(*d, d->colonne[static_cast<size_t>(d->Trova(t.colonne[i].nome))]);
                    if (v.tipo != Valore::Tipo::Null) vuoti.emplace_back(i, std::move(v));
                }
                auto scrittore = a.Scrivi(f, *d, colonne);
                auto lettore = da.Leggi(f, t);
                Riga r;
                while (lettore->Prossima(r)) {
                    for (const auto& [i, v] : vuoti)
                        if (r.valori[i].tipo == Valore::Tipo::Null) r.valori[i] = v;
                    r.valori.insert(r.valori.end(), aggiunti.begin(), aggiunti.end());
                    scrittore->Aggiungi(r);
                    ++righe;
                }
                scrittore->Fine();
            } catch (const std::exception& e) {
                throw std::runtime_error(f + ", tabella " + t.nome + ": " + e.what());
            }
        }
        ++n.file;
        n.tabelle += static_cast<int>(modello.size());
        n.righe += righe;
        Riga1252(out, f + ": " + std::to_string(modello.size()) + " tabelle, " + std::to_string(righe) + " righe");
    }
    return n;
}

long Confronta(Archivi& a, Archivi& b, std::ostream& out, const std::vector<std::string>* solo, long massimo) {
    std::vector<std::string> file;
    if (solo) {
        file = *solo;
    } else {
        file = a.File();
        for (const std::string& f : b.File())
            if (!Contiene(file, f)) file.push_back(f);
    }
    Differenze d(out, massimo);
    for (const std::string& f : file) {
        const bool inA = a.Esiste(f), inB = b.Esiste(f);
        if (!inA || !inB) {
            if (inA || inB) d.Nota(f + ": solo " + (inA ? a.Dove() : b.Dove()));
            continue;
        }
        const std::vector<Tabella> ta = a.Tabelle(f), tb = b.Tabelle(f);
        for (const Tabella& t : ta) {
            if (const Tabella* u = TrovaTabella(tb, t.nome)) {
                ConfrontaTabella(a, b, f, t, *u, d);
            } else if (const long long n = ContaRighe(a, f, t); n > 0) {
                d.Nota(f + ", " + t.nome + ": tabella solo " + a.Dove() + " (" + std::to_string(n) + " righe)");
            }
        }
        for (const Tabella& u : tb) {
            if (TrovaTabella(ta, u.nome)) continue;
            if (const long long n = ContaRighe(b, f, u); n > 0)
                d.Nota(f + ", " + u.nome + ": tabella solo " + b.Dove() + " (" + std::to_string(n) + " righe)");
        }
    }
    d.Chiudi();
    return d.Numero();
}

}  // namespace copia_archivi
