#include "core/dates.h"
#include "printing/listato.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/globals.h"
#include "core/soggiorni.h"
#include "core/testo.h"
#include "platform/db/collegamento.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/text/text.h"
#include "printing/definizione_stampa.h"

namespace printing {
namespace {

struct Stile {
    char verticale;
    char primo[3], riempi[3], giunto[3], ultimo[3];  // top, middle, bottom border
};
// Box-drawing characters are PC code page bytes, as the text printers expect.
constexpr Stile Semplice{'|', {'|', '|', '|'}, {'=', '=', '='}, {'|', '|', '|'}, {'|', '|', '|'}};
constexpr Stile Riquadri{char(179), {char(218), char(195), char(192)}, {char(196), char(196), char(196)},
                         {char(194), char(197), char(193)}, {char(191), char(180), char(217)}};

// Names from the definition go into SQL only as known, bare identifiers:
// the database must be a file of the data folder and the names in its schema.
bool NomeFileSemplice(std::string_view nome) {
    return !nome.empty() && nome.find_first_of("/\\:") == std::string_view::npos;
}
// A missing file (another program's, say) holds no row to list or look up,
// and a listing never makes it.
bool TabellaNota(std::string_view file, std::string_view tabella) {
    return NomeFileSemplice(file) && db::FileExists(file) && db::IsKnownTable(file, tabella);
}
bool CampoNoto(std::string_view file, std::string_view tabella, std::string_view campo) {
    return db::IsKnownField(file, tabella, campo);
}

// The operators' rows of the code table hold their personal access codes:
// no listing prints them, whatever its criteria, nor looks a value up in them.
constexpr int TipoOperatori = 7;
bool TabellaCodici(std::string_view file, std::string_view tabella) {
    return text::EqualsNoCase(file, "CodiciVari.mdb") && text::EqualsNoCase(tabella, "CodiciVari");
}
bool RigaOperatore(db::Recordset& rs) {
    try {
        const db::Value v = rs["Tipo"].Get();
        return !v.IsNull() && v.AsLong() == TipoOperatori;
    } catch (const std::exception& e) {
        if (db::CollegamentoPerso(e)) throw;
        return true;  // a row whose kind cannot be read is not printed
    }
}

std::string DataOra(const files::DateTime& t, bool ora) {
    char buf[16];
    if (ora) std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour % 100, t.minute % 100);
    else std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", t.day % 100, t.month % 100, t.year % 10000);
    return buf;
}

text::Currency Importo(std::string valore) {
    return text::ParseItalianAmount(core::FormattaCampo(valore, 2)).value_or(text::Currency{});
}

// The number a looked-up value begins with, decimals kept: a stored number
// reads back as "12,5", a text may hold "12.5"; rounding it would show and
// total 13.
text::Currency NumeroInizialeEsatto(std::string_view testo) {
    return text::Currency::FromDouble(std::strtod(CifreIniziali(testo, true).c_str(), nullptr));
}

std::string RegolaData(const ColonnaStampa& c, std::string valore) {
    if (text::Left(c.Campo, 4) != "Data") return valore;
    std::string v = text::Trim(valore);
    if (v > "19000000") return core::DataVideo(v);
    return text::Space(10);
}

// The fields a listed row needs, read while the listing walks its rows; the
// look-up columns are filled afterwards, all the rows' keys at once.
struct RigaLetta {
    std::vector<std::optional<db::Value>> campi;  // by the engine's slot; none: a field the table lacks
    std::vector<std::optional<db::Value>> ricerche;  // by column: the value looked up, none when no row has the key
};

class Motore {
public:
    Motore(const DefinizioneStampa& d, text::Currency fattore, int16_t hotel)
        : d_(d), fattore_(fattore), hotel_(hotel), precedenti_(d.Colonne.size()), totali_(d.Colonne.size()) {}

    // Which fields of the listed table each column reads, letter case ignored
    // as the recordset does.
    void Prepara(const std::vector<std::string>& campiTabella) {
        auto slot = [&](std::string_view nome) {
            for (size_t k = 0; k < campiTabella.size(); ++k) {
                if (!text::EqualsNoCase(campiTabella[k], nome)) continue;
                auto it = std::find(indici_.begin(), indici_.end(), static_cast<int>(k));
                if (it != indici_.end()) return static_cast<int>(it - indici_.begin());
                indici_.push_back(static_cast<int>(k));
                return static_cast<int>(indici_.size() - 1);
            }
            return -1;
        };
        hotelRiga_ = slot("NumeroHotel");
        for (const ColonnaStampa& c : d_.Colonne) {
            if (c.ChiaveRicerca > " ") slotColonna_.push_back(slot(c.ChiaveRiga));
            else if (text::Left(c.Campo, 4) == "EURO") slotColonna_.push_back(slot(text::Mid(c.Campo, 5)));
            else slotColonna_.push_back(slot(c.Campo));
        }
    }

    RigaLetta Leggi(db::Recordset& rs) const {
        RigaLetta r;
        r.campi.reserve(indici_.size());
        for (int k : indici_) {
            try {
                r.campi.emplace_back(rs.Field(k).Get());
            } catch (const std::exception& e) {
                if (db::CollegamentoPerso(e)) throw;
                r.campi.emplace_back(std::nullopt);
            }
        }
        r.ricerche.resize(d_.Colonne.size());
        return r;
    }

    // Each look-up column's values for all the rows: one look-up per distinct
    // key, in one read of its file, kept for this listing only.
    void Ricerca(std::vector<RigaLetta>& righe) {
        ricercaValida_.assign(d_.Colonne.size(), false);
        if (righe.empty()) return;
        for (size_t i = 0; i < d_.Colonne.size(); ++i) {
            const ColonnaStampa& c = d_.Colonne[i];
            if (!(c.ChiaveRicerca > " ") || !TabellaNota(c.DatabaseRicerca, c.TabellaRicerca) ||
                !CampoNoto(c.DatabaseRicerca, c.TabellaRicerca, c.ChiaveRicerca) ||
                !CampoNoto(c.DatabaseRicerca, c.TabellaRicerca, c.Campo) ||
                !CampoNoto(c.DatabaseRicerca, c.TabellaRicerca, "NumeroHotel") || hotelRiga_ < 0 || slotColonna_[i] < 0)
                continue;
            const bool codici = TabellaCodici(c.DatabaseRicerca, c.TabellaRicerca);
            std::unordered_map<std::string, size_t> posto;  // the key's place in `valori`
            std::vector<db::Params> valori;
            std::vector<size_t> diRiga;
            diRiga.reserve(righe.size());
            for (const RigaLetta& r : righe) {
                const auto& h = r.campi[static_cast<size_t>(hotelRiga_)];
                const auto& k = r.campi[static_cast<size_t>(slotColonna_[i])];
                if (!h || !k) {
                    diRiga.push_back(SIZE_MAX);
                    continue;
                }
                const std::string hotel = Chiave(*h);
                auto [it, nuovo] = posto.emplace(std::to_string(hotel.size()) + ':' + hotel + Chiave(*k), valori.size());
                if (nuovo) valori.push_back(codici ? db::Params{*h, *k, TipoOperatori} : db::Params{*h, *k});
                diRiga.push_back(it->second);
            }
            std::vector<std::optional<db::Value>> trovati;
            try {
                // The key goes in bound whatever its type, so a stored apostrophe
                // cannot change the query.
                db::Database dbr = db::OpenDatabase(c.DatabaseRicerca);
                trovati = db::LookUp(dbr, c.TabellaRicerca, c.Campo,
                                     "NumeroHotel = ? and [" + c.ChiaveRicerca + "] = ?" +
                                         std::string(codici ? " and Tipo <> ?" : ""),
                                     valori);
            } catch (const std::exception& e) {
                if (db::CollegamentoPerso(e)) throw;
                continue;
            }
            ricercaValida_[i] = true;
            for (size_t n = 0; n < righe.size(); ++n)
                if (diRiga[n] != SIZE_MAX) righe[n].ricerche[i] = trovati[diRiga[n]];
        }
    }

    std::string Riga(const RigaLetta& r) {
        std::string riga(1, stile_->verticale);
        for (size_t i = 0; i < d_.Colonne.size(); ++i) riga += Cella(r, i) + stile_->verticale;
        return riga;
    }

    std::string Totali() const {
        std::string riga(1, stile_->verticale);
        for (size_t i = 0; i < d_.Colonne.size(); ++i) {
            int w = static_cast<int>(d_.Colonne[i].Larghezza);
            text::Currency t = totali_[i];
            if (t == text::Currency{}) riga += text::Space(w);
            else riga += text::PadLeft(text::Format(t, t.Raw() % text::Currency::Scale ? "#,###,##0.00" : "#,###,##0"), w);
            riga += stile_->verticale;
        }
        return riga;
    }

    const Stile* stile_ = &Semplice;

private:
    // Exact: two keys share a look-up only when they are the same value of the same type.
    static std::string Chiave(const db::Value& v) {
        char buf[40];
        switch (v.GetType()) {
        case db::Value::Type::Null: return "N";
        case db::Value::Type::Long: return "L" + std::to_string(v.AsLong());
        case db::Value::Type::Double: std::snprintf(buf, sizeof buf, "D%.17g", v.AsDouble()); return buf;
        case db::Value::Type::Currency: return "C" + std::to_string(v.AsCurrency().Raw());
        case db::Value::Type::Text: return "T" + v.AsString();
        }
        return "";
    }

    const std::optional<db::Value>& Campo(const RigaLetta& r, size_t i) const {
        static const std::optional<db::Value> manca;
        const int k = slotColonna_[i];
        return k < 0 ? manca : r.campi[static_cast<size_t>(k)];
    }

    std::string Cella(const RigaLetta& r, size_t i) {
        const ColonnaStampa& c = d_.Colonne[i];
        int w = static_cast<int>(c.Larghezza);
        if (c.ChiaveRicerca > " ") return CellaRicerca(r, i);
        std::string valore;
        std::optional<std::string> campo;
        const std::optional<db::Value>& v = Campo(r, i);
        if (!v) return text::Space(w);  // a field the table lacks
        if (text::Left(c.Campo, 4) == "EURO") {
            try {
                valore = text::Format(v->AsCurrency() * fattore_, "#,##0");
            } catch (const std::exception&) {
                return text::Space(w);
            }
        } else {
            campo = v->AsString();
            if (c.Ripeti == "N" && *campo == precedenti_[i]) valore = " ";
            else if (v->GetType() == db::Value::Type::Currency) valore = core::FormattaCampo(*campo, 2);
            else valore = *campo;
        }
        valore = RegolaData(c, valore);
        std::string cella;
        if (text::Len(valore) > w) {
            cella = text::Left(valore, w);
        } else {
            if (valore.empty()) valore = text::Space(w);
            valore = text::Trim(valore);
            text::Currency importo = Importo(valore);
            if (importo != text::Currency{} || valore == "0") {
                cella = text::PadLeft(valore, w);
                if (c.Totale == "S") totali_[i] += importo;
            } else {
                cella = text::PadRight(valore, w);
            }
        }
        if (campo) precedenti_[i] = *campo;
        return cella;
    }

    std::string CellaRicerca(const RigaLetta& r, size_t i) {
        const ColonnaStampa& c = d_.Colonne[i];
        int w = static_cast<int>(c.Larghezza);
        if (!ricercaValida_[i] || !r.ricerche[i]) return text::Space(w);
        try {
            const db::Value& v = *r.ricerche[i];
            std::string testo = v.AsString();
            std::string valore;
            if (c.Ripeti == "N" && testo == precedenti_[i]) valore = " ";
            else if (v.IsNull()) valore = text::Space(w);
            else valore = testo;
            valore = RegolaData(c, valore);
            std::string cella;
            if (text::Len(valore) > w) {
                cella = text::Left(valore, w);
            } else {
                const text::Currency numero = NumeroInizialeEsatto(valore);
                if (numero != text::Currency{} || valore == "0") {
                    cella = text::PadLeft(valore, w);
                    if (c.Totale == "S") totali_[i] += numero;
                } else {
                    cella = text::PadRight(valore, w);
                }
            }
            precedenti_[i] = testo;
            return cella;
        } catch (const std::exception&) {
            return text::Space(w);
        }
    }

    const DefinizioneStampa& d_;
    text::Currency fattore_;
    int16_t hotel_;
    std::vector<std::string> precedenti_;
    std::vector<text::Currency> totali_;
    std::vector<int> indici_;        // slot -> field index in the listed table
    std::vector<int> slotColonna_;   // column -> slot of the field it shows, or of its look-up key; -1 none
    int hotelRiga_ = -1;             // slot of the row's NumeroHotel
    std::vector<bool> ricercaValida_;  // the column's look-up ran
};

std::string RigaHotel(int16_t hotel) {
    try {
        db::Recordset rs = db::OpenDatabase("AnagraficaHotels.mdb")
                               .OpenRecordset("SELECT * FROM AnagraficaHotels WHERE Numero = ?", {hotel});
        if (rs.FindFirst("Numero = ?", {hotel})) return "Hotel : " + rs["RagioneSociale"].AsString();
    } catch (const std::exception& e) {
        if (db::CollegamentoPerso(e)) throw;
    }
    return "";
}

}  // namespace

namespace {

// The criteria of a listing of room rows that asks the stays meeting some
// nights (a departure after a day, an arrival up to a day) with the hotel
// and the bounds the longest stay stored draws added, so that the read walks
// the stays near those nights, not the hotel's whole past. Only a criterion
// made of terms all joined by "and" is bounded: there each term must hold.
CriteriStampa ConLimitiSoggiorni(const CriteriStampa& criteri, const std::string& file, const std::string& tabella,
                                 int16_t hotel) {
    const std::string soggiorni = core::TabellaSoggiorniDi(file);
    if (soggiorni.empty() || !text::EqualsNoCase(tabella, soggiorni)) return criteri;
    const std::string piegato = text::LCase(criteri.Testo);
    if (piegato.find(" or ") != std::string::npos || piegato.find("not ") != std::string::npos) return criteri;
    std::optional<std::string> dal, al;
    size_t parametro = 0, inizio = 0;
    while (inizio <= piegato.size()) {
        size_t fine = piegato.find(" and ", inizio);
        if (fine == std::string::npos) fine = piegato.size();
        std::string termine;
        for (char ch : piegato.substr(inizio, fine - inizio))
            if (ch != '[' && ch != ']' && ch != ' ') termine += ch;
        const size_t segnaposti = static_cast<size_t>(std::count(termine.begin(), termine.end(), '?'));
        if (segnaposti == 1 && parametro < criteri.Valori.size() && criteri.Valori[parametro].IsText()) {
            const std::string valore = criteri.Valori[parametro].AsString();
            if (termine == "datapartenza>?" || termine == "datapartenza>=?") dal = valore;
            if (termine == "dataarrivo<?" || termine == "dataarrivo<=?") al = valore;
        }
        parametro += segnaposti;
        inizio = fine + 5;
    }
    if (!dal) return criteri;
    const auto limiti = core::LimitiSoggiorni(hotel, file, *dal, al.value_or(*dal));
    if (!limiti) return criteri;
    CriteriStampa out{"(" + criteri.Testo + ") and [NumeroHotel] = ? and [DataArrivo] >= ?", criteri.Valori};
    out.Valori.emplace_back(hotel);
    out.Valori.emplace_back(limiti->arrivoDal);
    if (al && !limiti->partenzaAl.empty()) {
        out.Testo += " and [DataPartenza] <= ?";
        out.Valori.emplace_back(limiti->partenzaAl);
    }
    return out;
}

}  // namespace

Listato PreparaListato(std::string_view fileStp, const CriteriStampa& criteri, std::string_view campoOrdine,
                       text::Currency fattoreEuro) {
    Listato l;
    auto definizione = LeggiDefinizione(fileStp);
    if (!definizione) return l;
    const DefinizioneStampa& d = *definizione;
    int16_t hotel = core::G().NumeroHotel;
    Motore m(d, fattoreEuro, hotel);
    if (text::InStr(core::G().CodiceAssistenza, "K") > 0) m.stile_ = &Riquadri;
    const Stile& s = *m.stile_;

    files::DateTime ora = files::Now();
    long n = (d.Larghezza - 15 - text::Len(d.Testata.Titolo));
    n = n < 0 ? -1 : n / 2;
    std::string titolo = DataOra(ora, false);
    if (n >= 0) titolo += text::Space(n) + d.Testata.Titolo + text::Space(n) + DataOra(ora, true);

    std::string intestazione(1, s.verticale);
    std::string bordi[3];
    for (int b = 0; b < 3; ++b) bordi[b] = std::string(1, s.primo[b]);
    for (const ColonnaStampa& c : d.Colonne) {
        int w = static_cast<int>(c.Larghezza);
        intestazione += text::PadRight(text::Left(c.Intestazione, w), w) + s.verticale;
        for (int b = 0; b < 3; ++b) bordi[b] += text::String(w, s.riempi[b]) + s.giunto[b];
    }
    for (int b = 0; b < 3; ++b) bordi[b].back() = s.ultimo[b];
    l.Testata = {RigaHotel(hotel), titolo, bordi[0], intestazione, bordi[1]};

    const std::string& file = d.Testata.Database;
    const std::string& tabella = d.Testata.Tabella;
    std::vector<RigaLetta> righe;
    if (TabellaNota(file, tabella) && CampoNoto(file, tabella, "NumeroHotel") && CampoNoto(file, tabella, campoOrdine)) {
        try {
            // Only the fields the columns show or look up by: reading every
            // field of every row was most of a long listing's time.
            const bool codici = TabellaCodici(file, tabella);
            std::vector<std::string> campi{"NumeroHotel"};
            if (codici) campi.push_back("Tipo");
            for (const ColonnaStampa& c : d.Colonne) {
                const std::string nome = c.ChiaveRicerca > " "             ? c.ChiaveRiga
                                         : text::Left(c.Campo, 4) == "EURO" ? text::Mid(c.Campo, 5)
                                                                            : c.Campo;
                if (CampoNoto(file, tabella, nome) &&
                    std::none_of(campi.begin(), campi.end(), [&](const std::string& n) { return text::EqualsNoCase(n, nome); }))
                    campi.push_back(nome);
            }
            std::string sql = "SELECT ";
            for (size_t k = 0; k < campi.size(); ++k) sql += (k ? ", [" : "[") + campi[k] + "]";
            sql += " FROM [" + tabella + "]";
            const CriteriStampa letti = ConLimitiSoggiorni(criteri, file, tabella, hotel);
            if (!text::Trim(letti.Testo).empty()) sql += " WHERE " + letti.Testo;
            sql += " ORDER BY [" + std::string(campoOrdine) + "]";
            db::Database dbl = db::OpenDatabase(file);
            db::Recordset rs = dbl.OpenRecordset(sql, letti.Valori);
            m.Prepara(rs.Fields());
            for (bool trovato = rs.FindFirst("NumeroHotel = ?", {hotel}); trovato;
                 trovato = rs.FindNext("NumeroHotel = ?", {hotel}))
                if (!codici || !RigaOperatore(rs)) righe.push_back(m.Leggi(rs));
        } catch (const std::exception& e) {
            if (db::CollegamentoPerso(e)) throw;
            // The listing ends with the rows read so far.
        }
    }
    m.Ricerca(righe);
    l.Righe.reserve(righe.size());
    for (const RigaLetta& r : righe) l.Righe.push_back(m.Riga(r));
    l.Chiusura = {bordi[1], m.Totali(), bordi[2]};
    return l;
}

}  // namespace printing
