/*
 * Builds the chart's printed reports as lists of 132-character text lines, writes each list out in
 * one go, and lets the functions that face the user open the print menu afterwards. The period
 * start becomes 20 dates, which head the columns and select the counters. Each report copies an
 * empty box line, overwrites its cells with one type's or category's figures and adds them to the
 * day totals. Counters are read through one ContatoriTipi per report, bound to the hotel current
 * at that moment. The scans move the position of the recordsets passed in.
 */
#include "availability/stampe.h"

#include "availability/Disponibilita.h"
#include "availability/Disponibilita_griglie.h"
#include "availability/aperture.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/dates.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"
#include "printing/aperture.h"
#include "printing/file_stampa.h"

namespace availability {

namespace {

// The two constants are tied by the box layout: a left border, 5 + 1 for the type, 4 + 1 for the
// use and 20 times 5 + 1 for the days give 1 + 6 + 5 + 120 = 132. Changing the number of days or a
// cell width means changing the other constant, the offsets below and the title line.
constexpr int kGiorni = 20;
constexpr int kLarghezza = 132;

// Box bytes of the IBM PC character set.
constexpr char kOriz = char(196), kVert = char(179);

// A box line: `sinistro`, then the cells (5, 4 and twenty of 5) filled with
// `dentro` and parted by `incrocio`, then `destro`.
std::string LineaBox(char sinistro, char dentro, char incrocio, char destro) {
    // Offsets here are 0-based. The type cell is 1-5, the use cell 7-10 and day 1 is 12-16, closed
    // by the border at 6 * 1 + 11 = 17. The loop stops before day 20, whose right border is the
    // line's last character, 131.
    std::string r(kLarghezza, dentro);
    r[0] = sinistro;
    r[6] = incrocio;
    r[11] = incrocio;
    for (int d = 1; d < kGiorni; ++d) r[6 * d + 11] = incrocio;
    r[kLarghezza - 1] = destro;
    return r;
}

// Text cut to the width and filled with blanks on the right; 1-based column.
void Cella(std::string& riga, int colonna, int larghezza, std::string_view testo) {
    // The text is brought to exactly the cell's width before it replaces the same number of
    // characters, so a line never changes length and the borders beside the cell survive.
    std::string t(testo.substr(0, std::min<size_t>(testo.size(), larghezza)));
    t.resize(larghezza, ' ');
    riga.replace(colonna - 1, larghezza, t);
}
void CellaTipo(std::string& riga, std::string_view t) { Cella(riga, 2, 5, t); }
void CellaUso(std::string& riga, std::string_view t) { Cella(riga, 8, 4, t); }
void CellaGiorno(std::string& riga, int d, std::string_view t) { Cella(riga, 6 * d + 7, 5, t); }

// A figure right-aligned in five characters; one that does not fit shows as
// asterisks instead of pushing the box out of line.
void CellaValore(std::string& riga, int d, long v) {
    // The minus sign takes one of the five places: -9999 still fits, while -10000 prints as
    // asterisks.
    std::string n = std::to_string(v);
    CellaGiorno(riga, d, n.size() > 5 ? std::string(5, '*') : std::string(5 - n.size(), ' ') + n);
}

std::string DueCifre(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The pieces add up to the box width: 10 for today, 11 blanks, 22 of heading, 40 of hotel name, 5
// + 10 + 4 + 10 for the period, 15 blanks and 5 for the time make 132. This relies on dates in the
// form "DD/MM/YYYY".
std::string RigaTitolo(const std::string& nomeHotel, const std::vector<std::string>& date) {
    files::DateTime ora = files::Now();
    std::string oggi = DueCifre(ora.day) + "/" + DueCifre(ora.month) + "/" + std::to_string(ora.year);
    // A longer name is cut so that the line keeps its 132 characters.
    std::string nome = text::Trim(nomeHotel).substr(0, 40);
    nome.resize(40, ' ');
    return oggi + std::string(11, ' ') + "STAMPA DISPONIBILITA' " + nome + " Dal " + date.front() + " al " +
           date.back() + std::string(15, ' ') + DueCifre(ora.hour) + ":" + DueCifre(ora.minute);
}

// Title, top border, dates, separator, weekdays, separator.
std::vector<std::string> Intestazione(const std::string& nomeHotel, const std::vector<std::string>& date,
                                      bool conUso) {
    // Both text rows start from the same empty box line, so the use cell of the weekday row stays
    // blank when the report has no use column.
    const std::string corpo = LineaBox(kVert, ' ', kVert, kVert);
    std::string dataRiga = corpo, settimana = corpo;
    CellaUso(dataRiga, "DATA");
    CellaTipo(settimana, "TIPO ");
    if (conUso) CellaUso(settimana, "USO ");
    for (int d = 1; d <= kGiorni; ++d) {
        const std::string& g = date[d - 1];
        CellaGiorno(dataRiga, d, g.substr(0, 5));
        CellaGiorno(settimana, d, core::G().NomiGiorni[core::GiornoSettimana(g)].substr(0, 5));
    }
    const std::string separatore = LineaBox(char(195), kOriz, char(197), char(180));
    return {RigaTitolo(nomeHotel, date), LineaBox(char(218), kOriz, char(194), char(191)), dataRiga, separatore,
            settimana, separatore};
}

// Counting starts at 1, so the start day itself is not printed: a period of 01/08/2024 gives
// 02/08/2024 to 21/08/2024. The result has kGiorni entries, and day d of a line is entry d - 1.
std::vector<std::string> DatePeriodo(const std::string& periodo) {
    std::vector<std::string> date;
    for (int d = 1; d <= kGiorni; ++d) date.push_back(core::SommaGiorni(periodo, d));
    return date;
}

// The counts of one type on one day; `trovato` false when the month has no
// counters row for the type.
struct Conteggi {
    bool trovato = false;
    long occupate = 0, confermate = 0, opzionate = 0, allotment = 0;
    // Rooms counted as taken. Occupied and confirmed ones count in every case; a 'Y' in
    // CodiceAssistenza leaves out the optioned and an 'A' the allotment. With 3 occupied, 2
    // confirmed, 1 optioned and 4 allotment the result is 10, with 'Y' 9, with 'A' 6 and with both
    // 5.
    long Prese() const {
        const std::string& opzioni = core::G().CodiceAssistenza;
        long r = occupate + confermate;
        if (opzioni.find('Y') == std::string::npos) r += opzionate;
        if (opzioni.find('A') == std::string::npos) r += allotment;
        return r;
    }
};

// Read as the chart reads them: with what the stored room changes move.
Conteggi LeggiConteggi(ContatoriTipi& contatori, const std::string& data, const std::string& sigla) {
    Conteggi c;
    const occupancy::TestiTipi* mese = contatori.Mese(data, text::Trim(sigla));
    if (!mese) return c;
    c.trovato = true;
    // The qualified name is needed: unqualified, the call would find this function in the unnamed
    // namespace instead of the chart's reader. The day within the month comes from the first two
    // characters of the date.
    const ConteggiGiorno g = availability::LeggiConteggi(*mese, std::stoi(data.substr(0, 2)));
    c.occupate = g.occupate;
    c.confermate = g.confermate;
    c.opzionate = g.opzionate;
    c.allotment = g.allotment;
    return c;
}

// Visits the room types of the current hotel in the recordset's order.
template <class Fn>
void PerTipo(db::Recordset& tipi, Fn fn) {
    const char* criterio = "NumeroHotel = ? and Tipologia = 'C'";
    const db::Params p{core::G().NumeroHotel};
    // The search position lives in the recordset itself, so the callback must not move `tipi`. The
    // code is handed over as stored, and callers trim it where they need to. When nothing matches,
    // the callback is not run and the report keeps only its heading and zero totals.
    for (bool ok = tipi.FindFirst(criterio, p); ok; ok = tipi.FindNext(criterio, p))
        fn(tipi["Sigla"].AsString(), static_cast<long>(tipi["Quantita"].AsLong()));
}

// The chart shows the busy pointer while a print builds its report, and the
// normal one again once the report is written, or has failed, before
// anything else is shown.
class PuntatoreOccupato {
public:
    // A report can also be built while the chart is not loaded; the pointer is then null and both
    // ends of the guard do nothing.
    PuntatoreOccupato() : grafico_(forms::App().IfLoaded<Disponibilita>()) {
        if (grafico_) grafico_->SetMousePointer(forms::vbHourglass);
    }
    // Running in the destructor, this also restores the pointer when an exception leaves the
    // report halfway. It sets the default pointer, not the one that was there before.
    ~PuntatoreOccupato() {
        if (grafico_) grafico_->SetMousePointer(forms::vbDefault);
    }
    // A copy would put the normal pointer back as soon as it was destroyed, while the report was
    // still being built.
    PuntatoreOccupato(const PuntatoreOccupato&) = delete;
    PuntatoreOccupato& operator=(const PuntatoreOccupato&) = delete;

private:
    Disponibilita* grafico_;
};

// The exception keeps the callers from going on to open the print menu for a report that was not
// written.
void Scrivi(const std::vector<std::string>& righe) {
    if (!printing::ScriviFileStampa(righe))
        throw std::runtime_error("Impossibile scrivere il file di stampa " + printing::NomeFileStampa());
}

}  // namespace

void StampaDisponibilita(const std::string& periodo, db::Recordset& tipi, db::Recordset& contatori,
                         const std::string& nomeHotel) {
    ContatoriTipi conti(contatori, core::G().NumeroHotel);
    // Held in an optional so that it can be ended by hand before the menu opens; if something
    // throws first, the optional's own destruction ends it.
    std::optional<PuntatoreOccupato> occupato(std::in_place);
    const std::vector<std::string> date = DatePeriodo(periodo);
    std::vector<std::string> righe = Intestazione(nomeHotel, date, true);
    const std::string separatore = LineaBox(char(195), kOriz, char(197), char(180));
    // Template for the lines of the next type. Its type cell stays blank because only the "Occ."
    // copy receives the code, so the code shows once per group of five lines.
    std::string corpo = LineaBox(kVert, ' ', kVert, kVert);
    std::vector<long> totali(kGiorni, 0);

    PerTipo(tipi, [&](const std::string& sigla, long quantita) {
        std::string occ = corpo, con = corpo, opz = corpo, all = corpo, lib = corpo;
        CellaTipo(occ, text::Trim(sigla));
        CellaUso(occ, "Occ.");
        CellaUso(con, "Con.");
        CellaUso(opz, "Opz.");
        CellaUso(all, "All.");
        CellaUso(lib, "Lib.");
        for (int d = 1; d <= kGiorni; ++d) {
            Conteggi c = LeggiConteggi(conti, date[d - 1], sigla);
            // A type without a counters row for the month counts as wholly free. The result may be
            // negative: 10 rooms with 12 taken give -2, which also lowers the day's total, so with
            // another type at 5 free the total is 3.
            long libere = quantita - (c.trovato ? c.Prese() : 0);
            totali[d - 1] += libere;
            CellaValore(occ, d, c.occupate);
            CellaValore(con, d, c.confermate);
            CellaValore(opz, d, c.opzionate);
            CellaValore(all, d, c.allotment);
            CellaValore(lib, d, libere);
        }
        righe.insert(righe.end(), {occ, con, opz, all, separatore, lib, separatore});
        // The next type overwrites the use and day cells of its copies, so nothing else carries
        // over from this line.
        corpo = lib;  // the totals line keeps the last "Lib." label
    });

    CellaTipo(corpo, "TOTAL");
    for (int d = 1; d <= kGiorni; ++d) CellaValore(corpo, d, totali[d - 1]);
    righe.push_back(corpo);
    righe.push_back(LineaBox(char(192), kOriz, char(193), char(217)));
    Scrivi(righe);
    // The pointer must be back to normal before the menu is shown, and the file is already written
    // at this point.
    occupato.reset();
    printing::ApriMenuStampa();
}

void ScriviCamereLibere(const std::string& periodo, db::Recordset& tipi, db::Recordset& contatori,
                        const std::string& nomeHotel, bool libere) {
    // The busy pointer is left to the caller, so this can run without the chart or a question.
    ContatoriTipi conti(contatori, core::G().NumeroHotel);
    const std::vector<std::string> date = DatePeriodo(periodo);
    std::vector<std::string> righe = Intestazione(nomeHotel, date, false);
    const std::string separatore = LineaBox(char(195), kOriz, char(197), char(180));
    const std::string corpo = LineaBox(kVert, ' ', kVert, kVert);
    std::vector<long> totali(kGiorni, 0);

    PerTipo(tipi, [&](const std::string& sigla, long quantita) {
        std::string riga = corpo;
        CellaTipo(riga, sigla);  // as stored, leading blanks included
        for (int d = 1; d <= kGiorni; ++d) {
            Conteggi c = LeggiConteggi(conti, date[d - 1], sigla);
            long prese = c.trovato ? c.Prese() : 0;
            // The total adds up whichever figure is printed: with 10 rooms and 4 taken, Yes adds 6
            // and No adds 4.
            long v = libere ? quantita - prese : prese;
            totali[d - 1] += v;
            CellaValore(riga, d, v);
        }
        righe.push_back(riga);
    });

    std::string totale = corpo;
    CellaTipo(totale, "TOTAL");
    for (int d = 1; d <= kGiorni; ++d) CellaValore(totale, d, totali[d - 1]);
    righe.insert(righe.end(), {separatore, totale, LineaBox(char(192), kOriz, char(193), char(217))});
    Scrivi(righe);
}

void StampaCamereLibere(const std::string& periodo, db::Recordset& tipi, db::Recordset& contatori,
                        const std::string& nomeHotel) {
    // Asked before the busy pointer is set. An answer other than Yes selects the rooms taken.
    const bool libere = forms::MsgBox("Stampa Camere Libere?", forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton1,
                                      "Stampa Disponibilità") == forms::vbYes;
    {
        // The inner block ends the guard before the menu opens; a failed write leaves the function
        // from here and skips the menu.
        const PuntatoreOccupato occupato;
        ScriviCamereLibere(periodo, tipi, contatori, nomeHotel, libere);
    }
    printing::ApriMenuStampa();
}

void ScriviTotaliDispo(const std::string& periodo, db::Recordset& categorie, db::Recordset& membri,
                       db::Recordset& contatori, const std::string& nomeHotel, bool libere) {
    ContatoriTipi conti(contatori, core::G().NumeroHotel);
    const int16_t hotel = core::G().NumeroHotel;
    const std::vector<std::string> date = DatePeriodo(periodo);
    std::vector<std::string> righe = Intestazione(nomeHotel, date, false);
    const std::string separatore = LineaBox(char(195), kOriz, char(197), char(180));
    std::string corpo = LineaBox(kVert, ' ', kVert, kVert);

    // Rooms of each type of the hotel, by code as the data layer compares it.
    std::map<std::string, long> quantita;
    {
        db::Recordset rs =
            db::OpenDatabase("TipiCamere.mdb").OpenRecordset("SELECT * FROM TipiCamere WHERE NumeroHotel = ?", {hotel});
        // Keys lose trailing blanks and case, so "dbl " and "DBL" are one type. emplace keeps the
        // first row when two rows share a key. Unlike PerTipo, this does not filter on Tipologia,
        // so a member type other than "C" brings its rooms too.
        for (; !rs.Eof(); rs.MoveNext())
            quantita.emplace(text::UCase(text::RTrim(rs["Sigla"].AsString())), static_cast<long>(rs["Quantita"].AsLong()));
    }

    struct Totali {
        long cifra = 0, occupate = 0, confermate = 0, opzionate = 0, allotment = 0;
    };
    std::vector<Totali> totali(kGiorni);
    const char* criterioCategorie = "NumeroHotel = ?";
    // Members are found by category code alone, without the hotel. A member type missing from the
    // hotel's own list adds no rooms to the category.
    const char* criterioMembri = "Sigla = ?";
    for (bool ok = categorie.FindFirst(criterioCategorie, {hotel}); ok;
         ok = categorie.FindNext(criterioCategorie, {hotel})) {
        const std::string sigla = categorie["Sigla"].AsString();
        // Collected once per category, so that the members are not searched again for each of the
        // 20 days. A type belonging to two categories counts in both lines and twice in the
        // totals.
        std::vector<std::string> tipi;
        for (bool m = membri.FindFirst(criterioMembri, {sigla}); m; m = membri.FindNext(criterioMembri, {sigla}))
            tipi.push_back(membri["TipoCamera"].AsString());
        long camere = 0;
        for (const std::string& t : tipi)
            if (auto q = quantita.find(text::UCase(text::RTrim(t))); q != quantita.end()) camere += q->second;

        std::string riga = corpo;
        CellaTipo(riga, sigla.substr(0, 5));  // as stored, leading blanks included
        for (int d = 1; d <= kGiorni; ++d) {
            // Counts are summed over the members first and Prese is applied to the sum, which
            // gives the same as adding up each member's Prese. Its `trovato` stays false and is
            // not read.
            Conteggi somma;
            for (const std::string& t : tipi) {
                Conteggi c = LeggiConteggi(conti, date[d - 1], text::Trim(t));
                if (!c.trovato) continue;
                somma.occupate += c.occupate;
                somma.confermate += c.confermate;
                somma.opzionate += c.opzionate;
                somma.allotment += c.allotment;
            }
            // With members of 10 and 5 rooms and 3 + 1 taken, the line shows 15 - 4 = 11 for Yes
            // and 4 for No.
            const long cifra = libere ? camere - somma.Prese() : somma.Prese();
            Totali& t = totali[d - 1];
            t.cifra += cifra;
            // The four counts are added whatever the answer and whatever CodiceAssistenza
            // excludes, so their lines may add up to more than the rooms taken.
            t.occupate += somma.occupate;
            t.confermate += somma.confermate;
            t.opzionate += somma.opzionate;
            t.allotment += somma.allotment;
            CellaValore(riga, d, cifra);
        }
        righe.push_back(riga);
        corpo = riga;
    }
    righe.push_back(separatore);

    // The labels take the type cell and the border after it.
    auto rigaTotali = [&corpo](const char* etichetta, auto valore) {
        std::string r = corpo;
        // Each label must be exactly six characters, hence the blanks in "Conf. ": a shorter or
        // longer one would shift the day cells. The day figures left from the last category are
        // then overwritten, one by one.
        r.replace(1, 6, etichetta);
        for (int d = 1; d <= kGiorni; ++d) CellaValore(r, d, valore(d - 1));
        return r;
    };
    righe.push_back(rigaTotali("TOTALI", [&](int i) { return totali[i].cifra; }));
    righe.push_back(LineaBox(char(192), kOriz, char(193), char(217)));
    // The four count lines come after the bottom border, outside the box, but keep its columns so
    // that they line up with the days above.
    righe.push_back(rigaTotali("Occup.", [&](int i) { return totali[i].occupate; }));
    righe.push_back(rigaTotali("Conf. ", [&](int i) { return totali[i].confermate; }));
    righe.push_back(rigaTotali("Opzio.", [&](int i) { return totali[i].opzionate; }));
    righe.push_back(rigaTotali("Allot.", [&](int i) { return totali[i].allotment; }));
    righe.push_back("");
    righe.push_back(rigaTotali("Canc. ", [](int) { return 0L; }));
    Scrivi(righe);
}

void StampaTotaliDispo(const std::string& periodo, db::Recordset& categorie, db::Recordset& membri,
                       db::Recordset& contatori, const std::string& nomeHotel) {
    const bool libere = forms::MsgBox("Stampa Camere Libere?", forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton1,
                                      "Stampa Disponibilità") == forms::vbYes;
    {
        // Same order as in StampaCamereLibere: question, busy pointer, report, normal pointer,
        // menu.
        const PuntatoreOccupato occupato;
        ScriviTotaliDispo(periodo, categorie, membri, contatori, nomeHotel, libere);
    }
    printing::ApriMenuStampa();
}

}  // namespace availability
