/*
 * Draws the availability grid in three layouts from room types, monthly counters and events. A
 * drawing lists its days, empties the grid, writes events and headings, fills the day cells and
 * fixes the heading cells last. The two per-type layouts share one routine steered by a flag,
 * while the category layout adds up the types of each category. Counters go through a cache that
 * lives for one drawing, so neighbouring days of a month share a single lookup. The readers here
 * catch a database error and carry on without that part, but throw a lost connection on to the
 * caller.
 */
#include "availability/Disponibilita_griglie.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/collegamento.h"
#include "platform/text/text.h"

namespace availability {

using core::G;

namespace {

// A minimum, not a limit: a drawing that needs more rows gets them.
constexpr int kRighe = 200;
constexpr int kLarghezzaGiorno = 1050;
constexpr int kLarghezzaCategoria = 900;
constexpr const char* kCriterioContatori = "NumeroHotel = ? and AMT = ?";
constexpr const char* kCriterioTipi = "NumeroHotel = ? and Tipologia = ?";
constexpr const char* kCriterioEvento = "NumeroHotel = ? and AMC = ?";
constexpr const char* kCriterioCategorie = "NumeroHotel = ?";
constexpr const char* kCriterioMembri = "Sigla = ?";

std::string DueCifre(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
// Positions assume "DD/MM/YYYY": day at 0, month at 3, year at 6. A text shorter than `da` makes
// substr throw std::out_of_range.
int Numero(const std::string& s, size_t da, size_t n) { return int(text::Val(s.substr(da, n))); }

// Codes compare as the tables compare them: letter case and trailing blanks ignored.
std::string Chiave(std::string_view codice) { return text::UCase(text::Trim(codice)); }

// The grid emptied and shaped for a drawing: no fixed cells, so that every
// cell can be written, until the drawing ends.
void Prepara(forms::Control& g, int colonne, int righe) {
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    g.SetCols(colonne);
    g.SetRows(std::max(kRighe, righe));
    g.Clear();
}

// Rows 0 to 2 hold event, weekday and date, columns 0 and 1 the code and the use label. Call it
// after the last cell is written.
void Fissa(forms::Control& g) {
    g.SetFixedRows(3);
    g.SetFixedCols(2);
}

// The days of the columns from 2 on: the first `primo` days after `inizio`
// (0 = `inizio` itself).
std::vector<std::string> GiorniColonne(const std::string& inizio, int primo, int n) {
    // With `inizio` 01/08/2024, `primo` 1 and `n` 15 the list runs from 02/08/2024 to 16/08/2024.
    std::vector<std::string> v;
    v.reserve(n);
    for (int i = 0; i < n; ++i) v.push_back(core::SommaGiorni(inizio, primo + i));
    return v;
}

// Row 0: the event of each day, the first one found.
void Manifestazioni(forms::Control& g, const std::vector<std::string>& giorni) {
    try {
        db::Database d = db::OpenDatabase("Manifestazioni.mdb");
        std::vector<db::Params> chiavi;
        // One key per day, in column order, so that answer i belongs to column i + 2.
        for (const auto& giorno : giorni) chiavi.push_back({G().NumeroHotel, ChiaveManifestazione(giorno)});
        const auto eventi = db::LookUp(d, "Manifestazioni", "DescrEstesa", kCriterioEvento, chiavi);
        for (size_t i = 0; i < eventi.size(); ++i) {
            // No event for the day leaves the cell empty. An event with a null description still
            // goes through FormattaCampo, as an empty optional.
            if (!eventi[i]) continue;
            std::optional<std::string> testo;
            if (!eventi[i]->IsNull()) testo = eventi[i]->AsString();
            g.SetTextMatrix(0, int(i) + 2, core::FormattaCampo(testo, 0));
        }
    } catch (const db::Error& e) {
        // A dropped connection must reach the caller, or the chart would look like one that simply
        // has no events.
        if (db::CollegamentoPerso(e)) throw;
        // Without the events the rest of the chart still stands.
    }
}

// Widths, alignment, dates and weekdays of the day columns.
void Intestazioni(forms::Control& g, const std::vector<std::string>& giorni) {
    for (size_t i = 0; i < giorni.size(); ++i) {
        const int c = int(i) + 2;
        g.SetColWidth(c, kLarghezzaGiorno);
        g.SetColAlignment(c, 1);
        g.SetTextMatrix(2, c, giorni[i]);
        g.SetTextMatrix(1, c, G().NomiGiorni[core::GiornoSettimana(giorni[i])]);
    }
}

struct TipoCamera {
    std::string sigla;
    long quantita = 0;
};

// The bedroom types of the current hotel, in the recordset's order.
std::vector<TipoCamera> TipiDaCamera(db::Recordset& tipi) {
    std::vector<TipoCamera> v;
    const db::Params p{G().NumeroHotel, "C"};
    try {
        // FindNext takes the same criterion and parameters as FindFirst, so the walk stays on this
        // hotel's "C" types.
        for (bool ok = tipi.FindFirst(kCriterioTipi, p); ok; ok = tipi.FindNext(kCriterioTipi, p)) {
            TipoCamera t;
            t.sigla = tipi["Sigla"].AsString();
            // A null quantity counts as no rooms, so bookings of that type push its free count
            // below zero.
            t.quantita = tipi["Quantita"].IsNull() ? 0 : long(tipi["Quantita"].AsLong());
            v.push_back(std::move(t));
        }
    } catch (const db::Error& e) {
        if (db::CollegamentoPerso(e)) throw;
        // The types read so far are drawn.
    }
    return v;
}

struct Giornata {
    ConteggiGiorno conteggi;
    long libere = 0;
};

// Starts from the full quantity and subtracts only when the month has counters. Without them the
// counts stay zero and every room is free.
Giornata Calcola(ContatoriTipi& contatori, const TipoCamera& t, const std::string& giorno) {
    Giornata r;
    r.libere = t.quantita;
    if (const occupancy::TestiTipi* mese = contatori.Mese(giorno, t.sigla)) {
        r.conteggi = LeggiConteggi(*mese, Numero(giorno, 0, 2));
        r.libere = t.quantita - r.conteggi.Prese(G().CodiceAssistenza);
    }
    return r;
}

void CaricaPerTipo(const std::string& inizio, forms::Control& g, db::Recordset& tipi, db::Recordset& rsContatori,
                   bool dettagliata) {
    constexpr int kGiorni = 15;
    const std::vector<TipoCamera> elenco = TipiDaCamera(tipi);
    // A detailed group takes five rows of figures and one empty row, a reduced one a single row.
    const int passo = dettagliata ? 6 : 1;
    const int n = int(elenco.size());
    // One empty row separates the reduced list from its totals. With two types the totals stand on
    // row 6 in the reduced view and on row 16 in the detailed one.
    const int rigaTotali = n == 0 ? 4 : (dettagliata ? 6 * n + 4 : n + 4);
    // The reduced view starts the day after the period start, the detailed one on it.
    const std::vector<std::string> giorni = GiorniColonne(inizio, dettagliata ? 0 : 1, kGiorni);

    Prepara(g, 2 + kGiorni, rigaTotali + 1);
    Manifestazioni(g, giorni);
    g.SetTextMatrix(2, 0, "Tipo");
    g.SetTextMatrix(1, 1, "Data");
    if (dettagliata) g.SetTextMatrix(2, 1, "Uso");
    // Without types the dates and weekdays stay blank, though events and zero totals are still
    // written.
    if (n > 0) Intestazioni(g, giorni);

    ContatoriTipi contatori(rsContatori, G().NumeroHotel);
    std::vector<long> totali(kGiorni, 0);
    static const char* const kUsi[] = {"Occ", "Con", "Opz", "All", "Lib"};
    for (int k = 0; k < n; ++k) {
        const int r = 3 + passo * k;
        g.SetTextMatrix(r, 0, elenco[k].sigla);
        if (dettagliata)
            for (int u = 0; u < 5; ++u) g.SetTextMatrix(r + u, 1, kUsi[u]);
        for (int i = 0; i < kGiorni; ++i) {
            const int c = i + 2;
            const Giornata gi = Calcola(contatori, elenco[k], giorni[i]);
            // Negative counts go into the total as they are: 10 free doubles and -2 singles give
            // 8.
            totali[i] += gi.libere;
            if (dettagliata) {
                g.SetTextMatrix(r, c, std::to_string(gi.conteggi.occupate));
                g.SetTextMatrix(r + 1, c, std::to_string(gi.conteggi.confermate));
                g.SetTextMatrix(r + 2, c, std::to_string(gi.conteggi.opzionate));
                g.SetTextMatrix(r + 3, c, std::to_string(gi.conteggi.allotment));
                g.SetTextMatrix(r + 4, c, std::to_string(gi.libere));
            } else {
                g.SetTextMatrix(r, c, std::to_string(gi.libere));
            }
        }
    }
    for (int i = 0; i < kGiorni; ++i) g.SetTextMatrix(rigaTotali, i + 2, std::to_string(totali[i]));
    Fissa(g);
}

}  // namespace

// ---- Counters ---------------------------------------------------------------------

const occupancy::TestiTipi* ContatoriTipi::Mese(const std::string& data, std::string_view tipo) {
    // The key joins year, month and type, so a period that crosses a month end uses one entry per
    // month.
    const std::string amt = occupancy::ChiaveMese(Numero(data, 6, 4), Numero(data, 3, 2), tipo);
    auto it = mesi_.find(amt);
    if (it == mesi_.end()) {
        std::optional<occupancy::TestiTipi> t;
        try {
            if (rs_.FindFirst(kCriterioContatori, {hotel_, amt})) {
                auto campo = [&](const char* nome) {
                    // A null field becomes an empty text, since AsString is called only on values
                    // that are present.
                    db::Value v = rs_[nome].Get();
                    return v.IsNull() ? std::string() : v.AsString();
                };
                t = occupancy::TestiTipi{campo("Libere"), campo("Occupate"), campo("Confermate"),
                                         campo("Opzionate"), campo("Allotment")};
            }
        } catch (const db::Error& e) {
            if (db::CollegamentoPerso(e)) throw;
            // A record that cannot be read counts as none.
        }
        // Asked even when no record was found, because a stored room change can give a type counts
        // in a month that has no record of its own.
        t = cambi_.Mese(Numero(data, 6, 4), Numero(data, 3, 2), tipo, t ? &*t : nullptr);
        // An absent month is stored too, so it is not searched again for each of its days.
        it = mesi_.emplace(amt, std::move(t)).first;
    }
    // The pointer leads into a std::map node. Later insertions do not move it and nothing is
    // erased, so it stays valid as long as this object.
    return it->second ? &*it->second : nullptr;
}

ConteggiGiorno LeggiConteggi(const occupancy::TestiTipi& mese, int giorno) {
    auto slot = [&](const std::string& testo) {
        return occupancy::LeggiContatore(occupancy::LeggiGiorno(testo, 5, giorno));
    };
    // The order must match the fields of ConteggiGiorno. The stored "Libere" text is not used
    // here: free rooms are worked out from the type's quantity.
    return {slot(mese.Occupate), slot(mese.Confermate), slot(mese.Opzionate), slot(mese.Allotment)};
}

// Occupied and confirmed rooms always count. A capital 'Y' leaves out the optioned ones and a
// capital 'A' the allotment; lower case letters change nothing. For counts 2, 3, 1 and 4 the
// result is 10 with no letters, 9 with "Y", 6 with "A" and 5 with both.
long ConteggiGiorno::Prese(const std::string& opzioni) const {
    long r = occupate + confermate;
    if (opzioni.find('Y') == std::string::npos) r += opzionate;
    if (opzioni.find('A') == std::string::npos) r += allotment;
    return r;
}

std::string ChiaveManifestazione(const std::string& data) {
    // Going through a number drops the leading zero, which PadLeft then replaces with a blank. A
    // key stored as "20240804" is therefore not matched by 04/08/2024.
    return data.substr(6, 4) + text::PadLeft(std::to_string(Numero(data, 3, 2)), 2) +
           text::PadLeft(std::to_string(Numero(data, 0, 2)), 2);
}

std::string GiornoPrecedente(const std::string& data) {
    // Giorno is filled as year, month, day, the reverse of the written date.
    const occupancy::Giorno g = occupancy::GiornoPrima({Numero(data, 6, 4), Numero(data, 3, 2), Numero(data, 0, 2)});
    return DueCifre(g.giorno) + "/" + DueCifre(g.mese) + "/" + std::to_string(g.anno);
}

// ---- The three views --------------------------------------------------------------

void CaricaDispoRidotta(const std::string& inizio, forms::Control& griglia, db::Recordset& tipi,
                        db::Recordset& contatori) {
    CaricaPerTipo(inizio, griglia, tipi, contatori, false);
}

void CaricaDispoDettagliata(const std::string& inizio, forms::Control& griglia, db::Recordset& tipi,
                            db::Recordset& contatori) {
    CaricaPerTipo(inizio, griglia, tipi, contatori, true);
}

void CaricaDispoMacro(const std::string& inizio, forms::Control& g, db::Recordset& categorie, db::Recordset& membri,
                      db::Recordset& rsContatori) {
    constexpr int kGiorni = 30;
    const int16_t hotel = G().NumeroHotel;
    const std::vector<std::string> giorni = GiorniColonne(inizio, 0, kGiorni);

    // Rooms of each type of the hotel, by code.
    std::unordered_map<std::string, long> quantita;
    try {
        db::Recordset rs = db::OpenDatabase("TipiCamere.mdb")
                               .OpenRecordset("SELECT * FROM TipiCamere WHERE NumeroHotel = ?", {hotel});
        // emplace keeps the first quantity when two codes differ only in case or trailing blanks.
        for (; !rs.Eof(); rs.MoveNext())
            quantita.emplace(Chiave(rs["Sigla"].AsString()), rs["Quantita"].IsNull() ? 0 : long(rs["Quantita"].AsLong()));
    } catch (const db::Error& e) {
        if (db::CollegamentoPerso(e)) throw;
        // Every category then counts no rooms.
    }

    struct Categoria {
        std::string sigla;
        std::vector<std::string> membri;
    };
    std::vector<Categoria> elenco;
    try {
        const db::Params p{hotel};
        // All categories are collected before any member is looked up. One without members keeps
        // its row and shows zero.
        for (bool ok = categorie.FindFirst(kCriterioCategorie, p); ok; ok = categorie.FindNext(kCriterioCategorie, p))
            elenco.push_back({categorie["Sigla"].AsString(), {}});
        for (Categoria& cat : elenco) {
            const db::Params m{text::Trim(cat.sigla)};
            for (bool ok = membri.FindFirst(kCriterioMembri, m); ok; ok = membri.FindNext(kCriterioMembri, m))
                cat.membri.push_back(membri["TipoCamera"].AsString());
        }
    } catch (const db::Error& e) {
        if (db::CollegamentoPerso(e)) throw;
        // The categories read so far are drawn.
    }

    const int n = int(elenco.size());
    // Three heading rows, n categories, an empty row and five rows of totals make n + 9.
    Prepara(g, 2 + kGiorni, n + 9);
    Manifestazioni(g, giorni);
    g.SetTextMatrix(2, 0, "TIPO");
    g.SetTextMatrix(1, 1, "DATA");
    if (n > 0) {
        g.SetColWidth(0, kLarghezzaCategoria);
        Intestazioni(g, giorni);
    }

    ContatoriTipi contatori(rsContatori, hotel);
    std::vector<long> libere(kGiorni, 0);
    std::vector<ConteggiGiorno> totali(kGiorni);
    for (int k = 0; k < n; ++k) {
        const int r = 3 + k;
        g.SetTextMatrix(r, 0, elenco[k].sigla);
        long camere = 0;
        // A member with no matching type adds no rooms, but its counters are still subtracted
        // below.
        for (const std::string& t : elenco[k].membri)
            if (auto it = quantita.find(Chiave(t)); it != quantita.end()) camere += it->second;
        for (int i = 0; i < kGiorni; ++i) {
            ConteggiGiorno cella;
            for (const std::string& t : elenco[k].membri) {
                const occupancy::TestiTipi* mese = contatori.Mese(giorni[i], text::Trim(t));
                // Nothing is taken for this member, yet its rooms are already in `camere` and so
                // count as free.
                if (!mese) continue;
                const ConteggiGiorno c = LeggiConteggi(*mese, Numero(giorni[i], 0, 2));
                cella.occupate += c.occupate;
                cella.confermate += c.confermate;
                cella.opzionate += c.opzionate;
                cella.allotment += c.allotment;
            }
            // The option letters apply to the category's sums. With 15 rooms and counts 1, 2, 3
            // and 4 this gives 5, or 12 when both letters are set.
            const long liberi = camere - cella.Prese(G().CodiceAssistenza);
            // A type that belongs to two categories is counted in both, here and in the totals
            // below.
            libere[i] += liberi;
            totali[i].occupate += cella.occupate;
            totali[i].confermate += cella.confermate;
            totali[i].opzionate += cella.opzionate;
            totali[i].allotment += cella.allotment;
            g.SetTextMatrix(r, i + 2, std::to_string(liberi));
        }
    }

    // Row n + 3 stays empty. With three categories the block fills rows 7 to 11.
    const int t = n + 4;
    g.SetTextMatrix(t, 0, "Totali");
    static const char* const kEtichette[] = {"Lib", "Occ", "Con", "Opz", "All"};
    for (int u = 0; u < 5; ++u) g.SetTextMatrix(t + u, 1, kEtichette[u]);
    for (int i = 0; i < kGiorni; ++i) {
        const int c = i + 2;
        // The five rows follow the order of kEtichette; change both together.
        g.SetTextMatrix(t, c, std::to_string(libere[i]));
        g.SetTextMatrix(t + 1, c, std::to_string(totali[i].occupate));
        g.SetTextMatrix(t + 2, c, std::to_string(totali[i].confermate));
        g.SetTextMatrix(t + 3, c, std::to_string(totali[i].opzionate));
        g.SetTextMatrix(t + 4, c, std::to_string(totali[i].allotment));
    }
    Fissa(g);
}

}  // namespace availability
