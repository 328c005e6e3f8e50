#include "core/dates.h"
#include "printing/listato.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/globals.h"
#include "core/testo.h"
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
bool TabellaNota(std::string_view file, std::string_view tabella) {
    return NomeFileSemplice(file) && db::IsKnownTable(file, tabella);
}
bool CampoNoto(std::string_view file, std::string_view tabella, std::string_view campo) {
    return db::IsKnownField(file, tabella, campo);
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
    size_t i = 0;
    while (i < testo.size() && testo[i] == ' ') ++i;
    std::string numero;
    if (i < testo.size() && (testo[i] == '-' || testo[i] == '+')) numero += testo[i++];
    bool separatore = false;
    for (; i < testo.size(); ++i) {
        const char c = testo[i];
        if (c >= '0' && c <= '9') numero += c;
        else if ((c == '.' || c == ',') && !separatore) {
            separatore = true;
            numero += '.';
        } else break;
    }
    return text::Currency::FromDouble(std::strtod(numero.c_str(), nullptr));
}

std::string RegolaData(const ColonnaStampa& c, std::string valore) {
    if (text::Left(c.Campo, 4) != "Data") return valore;
    std::string v = text::Trim(valore);
    if (v > "19000000") return core::DataVideo(v);
    return text::Space(10);
}

class Motore {
public:
    Motore(const DefinizioneStampa& d, text::Currency fattore, int16_t hotel)
        : d_(d), fattore_(fattore), hotel_(hotel), precedenti_(d.Colonne.size()), totali_(d.Colonne.size()) {}

    std::string Riga(db::Recordset& rs) {
        std::string riga(1, stile_->verticale);
        for (size_t i = 0; i < d_.Colonne.size(); ++i) riga += Cella(rs, i) + stile_->verticale;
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
    std::string Cella(db::Recordset& rs, size_t i) {
        const ColonnaStampa& c = d_.Colonne[i];
        int w = static_cast<int>(c.Larghezza);
        if (c.ChiaveRicerca > " ") return CellaRicerca(rs, i);
        std::string valore;
        std::optional<std::string> campo;
        if (text::Left(c.Campo, 4) == "EURO") {
            try {
                valore = text::Format(rs[text::Mid(c.Campo, 5)].AsCurrency() * fattore_, "#,##0");
            } catch (const std::exception&) {
                return text::Space(w);
            }
        } else {
            db::Value v;
            try {
                v = rs[c.Campo].Get();
            } catch (const std::exception&) {
                return text::Space(w);  // a field the table lacks
            }
            campo = v.AsString();
            if (c.Ripeti == "N" && *campo == precedenti_[i]) valore = " ";
            else if (v.GetType() == db::Value::Type::Currency) valore = core::FormattaCampo(*campo, 2);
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

    std::string CellaRicerca(db::Recordset& rs, size_t i) {
        const ColonnaStampa& c = d_.Colonne[i];
        int w = static_cast<int>(c.Larghezza);
        if (!TabellaNota(c.DatabaseRicerca, c.TabellaRicerca) ||
            !CampoNoto(c.DatabaseRicerca, c.TabellaRicerca, c.ChiaveRicerca) ||
            !CampoNoto(c.DatabaseRicerca, c.TabellaRicerca, c.Campo) ||
            !CampoNoto(c.DatabaseRicerca, c.TabellaRicerca, "NumeroHotel"))
            return text::Space(w);
        try {
            // The key goes in bound whatever its type, so a stored apostrophe
            // cannot change the query.
            db::Params valori{rs["NumeroHotel"].Get(), rs[c.ChiaveRiga].Get()};
            std::string criterio = "NumeroHotel = ? and [" + c.ChiaveRicerca + "] = ?";
            db::Database dbr = db::OpenDatabase(c.DatabaseRicerca);
            db::Recordset r = dbr.OpenRecordset("SELECT * FROM [" + c.TabellaRicerca + "] WHERE " + criterio, valori);
            bool trovato = r.FindFirst(criterio, valori);
            db::Value v = trovato ? r[c.Campo].Get() : db::Value{};
            r.Close();
            dbr.Close();
            if (!trovato) return text::Space(w);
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
};

std::string RigaHotel(int16_t hotel) {
    try {
        db::Recordset rs = db::OpenDatabase("AnagraficaHotels.mdb")
                               .OpenRecordset("SELECT * FROM AnagraficaHotels WHERE Numero = ?", {hotel});
        if (rs.FindFirst("Numero = ?", {hotel})) return "Hotel : " + rs["RagioneSociale"].AsString();
    } catch (const std::exception&) {
    }
    return "";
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
    if (TabellaNota(file, tabella) && CampoNoto(file, tabella, "NumeroHotel") && CampoNoto(file, tabella, campoOrdine)) {
        try {
            std::string sql = "SELECT * FROM [" + tabella + "]";
            if (!text::Trim(criteri.Testo).empty()) sql += " WHERE " + criteri.Testo;
            sql += " ORDER BY [" + std::string(campoOrdine) + "]";
            db::Database dbl = db::OpenDatabase(file);
            db::Recordset rs = dbl.OpenRecordset(sql, criteri.Valori);
            for (bool trovato = rs.FindFirst("NumeroHotel = ?", {hotel}); trovato;
                 trovato = rs.FindNext("NumeroHotel = ?", {hotel}))
                l.Righe.push_back(m.Riga(rs));
        } catch (const std::exception&) {
            // The listing ends with the rows written so far.
        }
    }
    l.Chiusura = {bordi[1], m.Totali(), bordi[2]};
    return l;
}

}  // namespace printing
