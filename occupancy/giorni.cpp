// Day slots, month records, the walk of a stay across months, and the name
// and colour of a board cell.
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <type_traits>

#include "occupancy/occupancy.h"
#include "occupancy/posting_interno.h"
#include "platform/text/text.h"

namespace occupancy {

namespace {

// Every month has 31 slots whatever its real length, so a day's place is simply (day - 1) times
// the slot width. A text five characters a day is 155 long even for February.
constexpr int Giorni = 31;

// Gives exactly n characters: a longer text is cut, a shorter one is filled with blanks on the
// right. The slot arithmetic depends on this exact length.
std::string Riempi(std::string_view s, size_t n) {
    std::string out(s.substr(0, std::min(s.size(), n)));
    out.resize(n, ' ');
    return out;
}

// The field's text as 31 slots of width w.
std::string Campo(db::Recordset& rs, const char* nome, int w) { return Riempi(rs[nome].AsString(), size_t(Giorni * w)); }

// A key as the data layer compares it: trailing blanks and letter case ignored.
std::string PiegaChiave(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    std::string out(s);
    // Going through unsigned char keeps a byte above 127 from reaching the folding as a negative
    // number where char is signed.
    for (char& c : out) c = static_cast<char>(text::FoldCase(static_cast<unsigned char>(c)));
    return out;
}

// The leading zero keeps month keys the same length and in calendar order when compared as text:
// "202405" sorts before "202412".
std::string DueCifre(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

// The texts of a month record, each with the width of one day's slot.
template <class Testi>
struct TestoMese {
    const char* nome;
    // A pointer to member lets one table of columns drive reading, writing, UPDATE and insert for
    // a record type.
    std::string Testi::*testo;
    int larghezza;
};
// Names and widths must agree with two places that do not use this table: the column list in
// LeggiMeseMonitor's SELECT and the widths written out in LeggiCella.
constexpr TestoMese<TestiMonitor> TestiDelMonitor[] = {{"Uso", &TestiMonitor::Uso, 1},
                                                       {"Codice", &TestiMonitor::Codice, 5},
                                                       {"Cliente", &TestiMonitor::Cliente, 3},
                                                       {"Red", &TestiMonitor::Red, 3},
                                                       {"Green", &TestiMonitor::Green, 3},
                                                       {"Blue", &TestiMonitor::Blue, 3}};
// The width of five is the one FormatoContatore produces.
constexpr TestoMese<TestiTipi> TestiDeiTipi[] = {{"Libere", &TestiTipi::Libere, 5},
                                                 {"Occupate", &TestiTipi::Occupate, 5},
                                                 {"Confermate", &TestiTipi::Confermate, 5},
                                                 {"Opzionate", &TestiTipi::Opzionate, 5},
                                                 {"Allotment", &TestiTipi::Allotment, 5}};

// Each text comes out at its full 31 slots even if the stored one is shorter, so later code can
// index any day.
template <class Testi, size_t N>
void LeggiCampi(db::Recordset& rs, Testi& t, const TestoMese<Testi> (&testi)[N]) {
    for (const auto& c : testi) t.*c.testo = Campo(rs, c.nome, c.larghezza);
}

template <class Testi, size_t N>
void ScriviCampi(db::Recordset& rs, const Testi& t, const TestoMese<Testi> (&testi)[N]) {
    // Rewrites the recordset's current record, so it must already stand on the right month. All
    // listed columns are written, Occupate included, unlike the UPDATE that Aggiornamento builds.
    rs.Edit();
    for (const auto& c : testi) rs[c.nome] = t.*c.testo;
    rs.Update();
}

}  // namespace

namespace interno {

void LeggiTesti(db::Recordset& rs, TestiMonitor& t) { LeggiCampi(rs, t, TestiDelMonitor); }
void LeggiTesti(db::Recordset& rs, TestiTipi& t) { LeggiCampi(rs, t, TestiDeiTipi); }
void ScriviTesti(db::Recordset& rs, const TestiMonitor& t) { ScriviCampi(rs, t, TestiDelMonitor); }

long CamereDelTipo(int16_t hotel, std::string_view tipo) {
    db::Database tipi = db::OpenDatabase("TipiCamere.mdb");
    db::Recordset t = tipi.OpenRecordset("SELECT Quantita FROM TipiCamere WHERE NumeroHotel = ? AND Trim(Sigla) = ?",
                                         {hotel, text::Trim(tipo)});
    // A type without a row counts as zero rooms and is not an error.
    return t.Eof() ? 0 : long(t["Quantita"].AsLong());
}

// Only prepares the UPDATE and hands it back with its database and parameters; nothing is run
// here. The parameters must be added in the order of the question marks: the texts, then hotel,
// then key.
template <class Testi, size_t N>
static db::DaEseguire Aggiornamento(db::Database& d, const char* tabella, const char* chiave, int16_t hotel,
                                    const std::string& valore, const Testi& t, const TestoMese<Testi> (&testi)[N]) {
    std::string sql = std::string("UPDATE ") + tabella + " SET ";
    db::Params p;
    for (size_t i = 0; i < N; ++i) {
        // The rooms in use are the front desk's: it may mark one while a
        // change holds the record read, and the board's writers never move them.
        if constexpr (std::is_same_v<Testi, TestiTipi>)
            if (testi[i].testo == &TestiTipi::Occupate) continue;
        // The comma depends on whether a parameter is already there, not on i, so a skipped column
        // cannot leave a stray one.
        sql += std::string(p.empty() ? "" : ", ") + testi[i].nome + " = ?";
        p.emplace_back(t.*testi[i].testo);
    }
    sql += std::string(" WHERE NumeroHotel = ? AND ") + chiave + " = ?";
    p.emplace_back(hotel);
    p.emplace_back(valore);
    return {d, std::move(sql), std::move(p)};
}

// Unlike the UPDATE, a new record gets every column, Occupate too, since there is no stored value
// to preserve.
template <class Testi, size_t N>
static void Inserisci(db::Database& d, const char* tabella, const char* chiave, int16_t hotel,
                      const std::string& valore, const Testi& t, const TestoMese<Testi> (&testi)[N]) {
    db::Recordset rs = d.OpenRecordset(tabella);
    rs.AddNew();
    rs["NumeroHotel"] = hotel;
    rs[chiave] = valore;
    for (const auto& c : testi) rs[c.nome] = t.*c.testo;
    rs.Update();
}

db::DaEseguire AggiornaMese(db::Database& d, int16_t hotel, const std::string& amc, const TestiMonitor& t) {
    return Aggiornamento(d, "Monitor", "AMC", hotel, amc, t, TestiDelMonitor);
}
db::DaEseguire AggiornaMese(db::Database& d, int16_t hotel, const std::string& amt, const TestiTipi& t) {
    return Aggiornamento(d, "DisponibilitàTipi", "AMT", hotel, amt, t, TestiDeiTipi);
}
void InserisciMese(db::Database& d, int16_t hotel, const std::string& amc, const TestiMonitor& t) {
    Inserisci(d, "Monitor", "AMC", hotel, amc, t, TestiDelMonitor);
}
void InserisciMese(db::Database& d, int16_t hotel, const std::string& amt, const TestiTipi& t) {
    Inserisci(d, "DisponibilitàTipi", "AMT", hotel, amt, t, TestiDeiTipi);
}

std::string PiegaMese(std::string_view chiave) { return PiegaChiave(chiave); }

// A month nobody has booked yet: with 12 rooms, Libere is "   12" repeated 31 times and the other
// four texts are "    0" repeated. It has to match what ApriMeseTipi stores for a missing month.
TestiTipi TipiNuovi(int16_t hotel, std::string_view tipo) {
    const long camere = CamereDelTipo(hotel, tipo);
    TestiTipi t;
    for (int g = 0; g < Giorni; ++g) {
        t.Libere += FormatoContatore(camere);
        t.Occupate += FormatoContatore(0);
    }
    t.Confermate = t.Opzionate = t.Allotment = t.Occupate;
    return t;
}

// The same full-width blanks that ApriMeseMonitor stores in a new record, but built in memory
// only.
TestiMonitor MonitorVuoto() {
    TestiMonitor t;
    for (const auto& c : TestiDelMonitor) t.*c.testo = std::string(size_t(Giorni * c.larghezza), ' ');
    return t;
}

}  // namespace interno

std::string LeggiGiorno(std::string_view testo, int larghezza, int giorno) {
    const size_t w = size_t(larghezza), inizio = size_t(giorno - 1) * w;
    // For a day below 1 the offset above has wrapped round, so the day is tested before the offset
    // is used. A slot the text covers only in part is filled out with blanks.
    if (giorno < 1 || inizio >= testo.size()) return std::string(w, ' ');
    return Riempi(testo.substr(inizio), w);
}

// Returns a new text and leaves the one passed in alone. The value is fitted to the slot, so
// neighbouring days never shift; a day outside 1 to 31 changes nothing beyond filling the text to
// full width.
std::string ScriviGiorno(std::string_view testo, int larghezza, int giorno, std::string_view valore) {
    const size_t w = size_t(larghezza);
    std::string out = Riempi(testo, Giorni * w);
    if (giorno >= 1 && giorno <= Giorni) out.replace(size_t(giorno - 1) * w, w, Riempi(valore, w));
    return out;
}

std::string FormatoContatore(long valore) {
    // Five characters hold -9999 to 99999. Throwing matters because ScriviGiorno would silently
    // cut a longer number: 100000 would be stored as 10000.
    if (valore < -9999 || valore > 99999)
        throw FuoriScala("Il contatore " + std::to_string(valore) + " non sta in cinque caratteri.");
    return text::PadLeft(std::to_string(valore), 5);
}

// A blank slot counts as 0, so a day never written needs no special case.
long LeggiContatore(std::string_view slot) { return std::lround(text::Val(slot)); }

// Year, two-digit month and trimmed code: 2024, 5 and " 101  " give "202405101". An empty code
// gives the bare month prefix, which LeggiMeseMonitor uses as a range limit.
std::string ChiaveMese(int anno, int mese, std::string_view codice) {
    return std::to_string(anno) + DueCifre(mese) + text::Trim(codice);
}

int GiorniDelMese(int anno, int mese) {
    static constexpr int lunghezza[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Index 0 of the table is only a filler so that months can index it directly; a month outside
    // 1 to 12 gives 0 days.
    if (mese < 1 || mese > 12) return 0;
    return mese == 2 && anno % 4 == 0 ? 29 : lunghezza[mese];
}

// ---- Month records ------------------------------------------------------------

void MeseMonitor::Registra() {
    interno::ScriviTesti(rs, *this);
    // Cleared only after the write, so if that throws the month still counts as changed.
    modificato = false;
}

// With crea false a missing month gives nullopt and nothing is written. Otherwise a blank record
// is added, and the result keeps its recordset on that record so that Registra can write it back.
std::optional<MeseMonitor> ApriMeseMonitor(db::Database& d, int16_t hotel, int anno, int mese, std::string_view camera,
                                           bool crea) {
    const std::string chiave = ChiaveMese(anno, mese, camera);
    db::Recordset rs = d.OpenRecordset("SELECT * FROM Monitor WHERE NumeroHotel = ? AND AMC = ?", {hotel, chiave});
    if (rs.Eof()) {
        if (!crea) return std::nullopt;
        rs.AddNew();
        rs["NumeroHotel"] = hotel;
        rs["AMC"] = chiave;
        for (const auto& c : TestiDelMonitor) rs[c.nome] = std::string(size_t(Giorni * c.larghezza), ' ');
        rs.Update();
        // The read below and a later Registra work on the current record, so the recordset has to
        // be brought onto the one just added.
        rs.MoveToLastModified();
    }
    // The recordset moves into the result first, which is why the texts are then read through m.rs
    // and not rs.
    MeseMonitor m{{}, std::move(rs)};
    interno::LeggiTesti(m.rs, m);
    return m;
}

std::string MeseTabellone::Chiave(std::string_view camera) const {
    // Must fold exactly as LeggiMeseMonitor does when it fills the map, or rooms such as "A7" and
    // "a7" would miss each other.
    return PiegaChiave(ChiaveMese(anno_, mese_, camera));
}

// A room without a record gives the shared blank month, so callers can read its cells without a
// check. The reference points into this object and must not outlive it.
const TestiMonitor& MeseTabellone::Camera(std::string_view camera) const {
    const auto it = camere_.find(Chiave(camera));
    return it == camere_.end() ? vuoto_ : it->second;
}

MeseTabellone LeggiMeseMonitor(db::Database& d, int16_t hotel, int anno, int mese) {
    MeseTabellone m;
    m.anno_ = anno;
    m.mese_ = mese;
    m.vuoto_ = interno::MonitorVuoto();
    // Every key of the month starts with its six digits, the room follows.
    // In the order of the keys SQLite reads just the month off the primary key.
    const std::string primo = ChiaveMese(anno, mese, "");
    // First key past the month, making a half-open range. May 2024 gives "202406"; December 2024
    // gives 12 % 12 + 1 = 1 in the next year, "202501".
    const std::string dopo = ChiaveMese(mese == 12 ? anno + 1 : anno, mese % 12 + 1, "");
    db::Recordset rs = d.OpenRecordset(
        "SELECT AMC, Uso, Codice, Cliente, Red, Green, Blue FROM Monitor "
        "WHERE NumeroHotel = ? AND AMC >= ? AND AMC < ? ORDER BY AMC",
        {hotel, primo, dopo}, db::Reading::Whole);
    for (; !rs.Eof(); rs.MoveNext()) {
        // The first of two keys equal but for letter case is the one a look-up by key finds.
        auto [it, nuovo] = m.camere_.try_emplace(PiegaChiave(rs["AMC"].AsString()));
        if (!nuovo) continue;
        interno::LeggiTesti(rs, it->second);
    }
    return m;
}

// The cell holds views, not copies: they point into t's texts, which must stay alive and unchanged
// while the cell is in use.
CellaMonitor LeggiCella(const TestiMonitor& t, int giorno) {
    const auto slot = [giorno](std::string_view testo, size_t w) {
        // As wide as the widest slot, Codice. Being static, it remains valid after the call for
        // cells without text.
        static constexpr std::string_view bianchi = "     ";
        const size_t inizio = size_t(giorno - 1) * w;
        // A slot that does not fit whole reads as blanks, where LeggiGiorno would keep its first
        // characters. Texts loaded by LeggiTesti have full width, so for days 1 to 31 the two
        // agree.
        if (giorno < 1 || inizio + w > testo.size()) return bianchi.substr(0, w);
        return testo.substr(inizio, w);
    };
    return {slot(t.Uso, 1), slot(t.Codice, 5), slot(t.Cliente, 3), slot(t.Red, 3), slot(t.Green, 3), slot(t.Blue, 3)};
}

void MeseTipi::Registra() {
    // The template argument is spelled out because *this would be deduced as MeseTipi, which
    // conflicts with the TestiTipi of the column table.
    ScriviCampi<TestiTipi>(rs, *this, TestiDeiTipi);
    modificato = false;
}

// Always leaves a record behind: a missing month is created with every room of the type free and
// the other counters at zero. An unlisted type starts with 0 free.
MeseTipi ApriMeseTipi(db::Database& d, int16_t hotel, int anno, int mese, std::string_view tipo) {
    const std::string chiave = ChiaveMese(anno, mese, tipo);
    db::Recordset rs =
        d.OpenRecordset("SELECT * FROM DisponibilitàTipi WHERE NumeroHotel = ? AND AMT = ?", {hotel, chiave});
    if (rs.Eof()) {
        const long camere = interno::CamereDelTipo(hotel, tipo);
        std::string libere, zeri;
        for (int g = 0; g < Giorni; ++g) {
            libere += FormatoContatore(camere);
            zeri += FormatoContatore(0);
        }
        rs.AddNew();
        rs["NumeroHotel"] = hotel;
        rs["AMT"] = chiave;
        rs["Libere"] = libere;
        for (const char* f : {"Occupate", "Confermate", "Opzionate", "Allotment"}) rs[f] = zeri;
        rs.Update();
        rs.MoveToLastModified();
    }
    MeseTipi m{{}, std::move(rs)};
    interno::LeggiTesti(m.rs, m);
    return m;
}

// ---- Walking a stay -----------------------------------------------------------

Giorno DaTestoArchivio(std::string_view s) {
    // Positions count from 1: "20240810" splits into 2024, 8 and 10.
    const auto parte = [&](long inizio, long n) { return static_cast<int>(text::Val(text::Mid(s, inizio, n))); };
    return {parte(1, 4), parte(5, 2), parte(7, 2)};
}


// Calls fn once per month with year, month, first and last day, both ends of the period included.
// From 30/12/2023 to 01/01/2024 it gives (2023, 12, 30, 31) and (2024, 1, 1, 1). For a stay, al
// must therefore be the day before departure; if al precedes dal, fn is not called.
void PercorriMesi(Giorno dal, Giorno al, const std::function<void(int, int, int, int)>& fn) {
    const auto prima = [](const Giorno& a, const Giorno& b) {
        return std::tie(a.anno, a.mese, a.giorno) <= std::tie(b.anno, b.mese, b.giorno);
    };
    Giorno g = dal;
    while (prima(g, al)) {
        if (g.mese < 1 || g.mese > 12) return;
        int ultimo = GiorniDelMese(g.anno, g.mese);
        if (g.anno == al.anno && g.mese == al.mese) ultimo = std::min(ultimo, al.giorno);
        // A start day beyond the month's end, such as 31 April, gives no call for that month, and
        // a day below 1 counts as the first.
        if (g.giorno <= ultimo) fn(g.anno, g.mese, std::max(g.giorno, 1), ultimo);
        // Later months start on their first day. This also ends the loop, since the first of the
        // month after al compares greater than al.
        g.giorno = 1;
        if (++g.mese > 12) {
            g.mese = 1;
            ++g.anno;
        }
    }
}

// Turns a departure into the last night: 01/03/2024 gives 29/02/2024 and 01/01/2024 gives
// 31/12/2023.
Giorno GiornoPrima(Giorno g) {
    if (g.giorno > 1) return {g.anno, g.mese, g.giorno - 1};
    if (g.mese <= 1) return {g.anno - 1, 12, 31};
    return {g.anno, g.mese - 1, GiorniDelMese(g.anno, g.mese - 1)};
}

// ---- Name and colour ----------------------------------------------------------

std::string NomeTabellone::Pezzo() const {
    // The position may lie past the end, where substr would throw, so that case gives three
    // blanks. A short last piece is filled out too: the "I" of "  ROSSI" becomes "I  ".
    return Riempi(p_ < testo_.size() ? std::string_view(testo_).substr(p_) : std::string_view(), 3);
}

bool NomeTabellone::Avanza() {
    p_ += 3;
    // True means the name is used up, and the caller is expected to pass the next text to
    // Ricomincia before asking for another piece.
    return p_ >= testo_.size();
}

void NomeTabellone::Ricomincia(std::string testo) {
    testo_ = std::move(testo);
    p_ = 0;
}

// Only the first two asterisks count: "*A*B*" gives "A". With fewer than two, or nothing between
// them, the result is empty.
std::string EstraiTraAsterischi(std::string_view testo) {
    const size_t primo = testo.find('*');
    if (primo == std::string_view::npos) return "";
    const size_t secondo = testo.find('*', primo + 1);
    if (secondo == std::string_view::npos) return "";
    return text::Trim(testo.substr(primo + 1, secondo - primo - 1));
}

namespace interno {

// The owner's own row, else the category's default (blank owner, code 0):
// both asked in one read, the first of each in stored order, the owner's
// first; the owner compared as the tables compare texts.
db::DaAprire LetturaColore(std::string_view categoria, std::string_view utente, long codice, int16_t hotel) {
    // The read is returned unopened. ColoreLetto needs all five columns, Utente and Codice
    // included, to tell the owner's row from the default.
    return {db::OpenDatabase("Colori.mdb"),
            "SELECT Rosso, Verde, Blu, Utente, Codice FROM Colori WHERE NumeroHotel = ? "
            "AND Tipo = ? AND ((Utente = ? AND Codice = ?) OR (Utente = ? AND Codice = ?))",
            {hotel, std::string(categoria), std::string(utente), codice, " ", 0}};
}

Colore ColoreLetto(db::Recordset& rs, std::string_view utente, long codice) {
    const auto propria = [&] {
        return rs["Codice"].AsLong() == codice && !rs["Utente"].IsNull() &&
               text::EqualsNoCase(text::RTrim(rs["Utente"].AsString()), text::RTrim(utente));
    };
    // Clamped, then filled to three digits to fit the colour slots: 7 becomes "007" and 300
    // becomes "255".
    const auto componente = [&](const char* f) { return text::ZeroFill(std::clamp(rs[f].AsLong(), 0LL, 255LL), 3); };
    std::optional<Colore> predefinito;
    for (; !rs.Eof(); rs.MoveNext()) {
        const bool sua = propria();
        // Later defaults are passed over, but the walk goes on because the owner's row may still
        // follow.
        if (!sua && predefinito) continue;
        const Colore letto{componente("Rosso"), componente("Verde"), componente("Blu")};
        if (sua) return letto;
        predefinito = letto;
    }
    return predefinito.value_or(Colore{});
}

}  // namespace interno

Colore ColoreCella(std::string_view categoria, std::string_view utente, long codice, int16_t hotel) {
    const db::DaAprire lettura = interno::LetturaColore(categoria, utente, codice, hotel);
    db::Recordset rs = db::Database(lettura.db).OpenRecordset(lettura.select, lettura.params);
    return interno::ColoreLetto(rs, utente, codice);
}

}  // namespace occupancy
