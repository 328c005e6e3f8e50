/*
 * Decides which of the rows stored under a hotel and number belong to one booking when several
 * seasons hold that number. The registration date and time of the header serve as the booking's
 * mark. LeggiMarca reads it together with what the other seasons hold, and the result gives either
 * SQL conditions or a verdict on a single row. SegnaRighe then writes the mark on the rows that
 * can be placed. During a save or a load the mark comes from the shared RegistrazioneInCorso, and
 * the answers of the other seasons are kept for as long as the count of saves does not move.
 */
#include "core/righe_stagione.h"

#include <algorithm>
#include <optional>

#include "core/caricamento.h"
#include "core/globals.h"
#include "core/segmenti_clienti.h"
#include "core/stagione.h"
#include "platform/db/schema.h"
#include "platform/files/clock.h"
#include "platform/text/text.h"

namespace core {

namespace {

constexpr std::string_view FileTestate = "Scheda_Prenotazione.mdb";

// The fields a declared table places its rows stored before the mark by,
// as the headers hold them.
std::vector<std::string> CampiTestata() {
    std::vector<std::string> v;
    // Tables may name the same header field, and it must enter the select once. The present
    // declarations give NVoucher and Preventivo.
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione)
        if (t.campoTestata && std::find(v.begin(), v.end(), t.campoTestata) == v.end()) v.emplace_back(t.campoTestata);
    return v;
}

// The header of the booking in the file: its registration ("" none) and
// what places rows in it; nullopt when the file has no such header.
struct Testata {
    // Date and time joined, each trimmed: "20240802" and "0930" make "202408020930".
    std::string marca;
    PostoPrenotazione posto;
};
std::optional<Testata> LeggiTestata(const std::string& file, int16_t hotel, int32_t numero) {
    if (!db::FileExists(file)) return std::nullopt;
    // Built once, since the declarations it comes from are constants.
    static const std::vector<std::string> campi = CampiTestata();
    std::string sql = "SELECT DataRegistrazione, OraRegistrazione";
    for (const std::string& c : campi) sql += ", " + c;
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(
        sql + " FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {hotel, numero});
    if (rs.Eof()) return std::nullopt;
    const auto campo = [&](const std::string& nome) {
        return rs[nome].IsNull() ? std::string() : text::Trim(rs[nome].AsString());
    };
    Testata t;
    const std::string data = campo("DataRegistrazione");
    // Without a date there is no mark, even if a time is stored.
    t.marca = data.empty() ? std::string() : data + campo("OraRegistrazione");
    for (const std::string& c : campi) t.posto.testata.emplace_back(c, campo(c));
    return t;
}

// The stay of the season's booking of the number: its first arrival and
// last departure.
void LeggiSoggiorno(PostoPrenotazione& p, const std::string& prefisso, int16_t hotel, int32_t numero) {
    const std::string file = prefisso + "Camere_Prenotazione.mdb";
    if (!db::FileExists(file)) return;
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(
        "SELECT DataArrivo, DataPartenza FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
        {hotel, numero});
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string dal = rs["DataArrivo"].IsNull() ? "" : text::Trim(rs["DataArrivo"].AsString());
        const std::string al = rs["DataPartenza"].IsNull() ? "" : text::Trim(rs["DataPartenza"].AsString());
        // A line with a date that is not eight characters, or with the departure before the
        // arrival, is left out so that it cannot distort the stay. Eight-digit dates compare as
        // text in calendar order.
        if (dal.size() != 8 || al.size() != 8 || al < dal) continue;
        // Rooms from 20240802 to 20240805 and from 20240804 to 20240810 give a stay from 20240802
        // to 20240810.
        if (p.dal.empty() || dal < p.dal) p.dal = dal;
        if (p.al.empty() || al > p.al) p.al = al;
    }
}

// A header's value that places nothing: blank, or no quote.
bool Nulla(const std::string& v) { return v.empty() || v == "0"; }

// The declaration of the table, or nullptr when it has none. It points into the constant array, so
// it stays valid for the whole run.
const TabellaRighePrenotazione* Dichiarata(std::string_view tabella) {
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione)
        if (tabella == t.tabella) return &t;
    return nullptr;
}

bool Vuota(const db::Value& v) { return v.IsNull() || text::Trim(v.AsString()).empty(); }

// The saves and loads under way of this process, counted as they begin and
// end: what the other seasons say of the booking a save writes, or a load
// reads, is read once for it.
long long salvataggi = 0;
// What LeggiMarca found in the other seasons, good only while salvataggio equals the running
// count. Hotel and number are not kept here: the classes below move the count whenever they change
// the booking in progress, and that is what keeps one booking's answers from serving another. The
// initial -1 never matches, as the count starts at 0 and only grows.
struct AltreStagioni {
    long long salvataggio = -1;
    bool senzaMarca = true;
    std::string altraStagione, gemella;
    PostoPrenotazione propria;
    std::vector<PostoPrenotazione> altre;
};
AltreStagioni altreDelSalvataggio;

}  // namespace

// The file comes from the declaration because it may not carry the table's name: TipiClienti lies
// in TipiAssegnati.mdb. A table with no declaration is taken to have a file of its own name,
// without the season's prefix.
std::string FileRighePrenotazione(std::string_view tabella) {
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione)
        if (tabella == t.tabella) return (t.stagione ? G().PrefissoStagione : std::string()) + t.file;
    return std::string(tabella) + ".mdb";
}

// Expects the bare file name: one that already has a prefix matches nothing here. Case does not
// matter.
bool FileDellaStagione(std::string_view file) {
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione)
        if (t.stagione && text::EqualsNoCase(t.file, file)) return true;
    for (const char* nome : NomiFileTipiAssegnati)
        if (text::EqualsNoCase(nome, file)) return true;
    return false;
}

// A file that is not the season's comes back unchanged, so callers can pass either kind.
std::string FileNellaStagione(std::string_view file, std::string_view prefisso) {
    return (FileDellaStagione(file) ? std::string(prefisso) : std::string()) + std::string(file);
}

std::string FileArrangiamento() { return FileRighePrenotazione("Arrangiamento"); }

// The name is not empty even for the current season, whose prefix is. LeggiMarca relies on this,
// since it takes an empty altraStagione or gemella to mean that none was found.
std::string NomeStagione(std::string_view prefisso) {
    return prefisso.empty() ? std::string("corrente") : std::string(prefisso);
}

// A field that was not gathered reads as empty, which Nulla takes as placing nothing.
std::string PostoPrenotazione::Testata(std::string_view campo) const {
    for (const auto& [c, v] : testata)
        if (c == campo) return v;
    return {};
}

// The date within the stay comes before the header's field; nullptr when the table has neither or
// is not declared. SenzaMarcaSua and DiChi choose in the same order, and the three must agree.
const char* CampoPosto(std::string_view tabella) {
    const TabellaRighePrenotazione* t = Dichiarata(tabella);
    return !t ? nullptr : t->dataNelSoggiorno ? t->dataNelSoggiorno : t->campoTestata;
}

// The condition that an unmarked row is this booking's. It does not check that the mark is blank,
// which is left to the caller. Its values are added to the end of valori in the order of its
// placeholders, so it must follow in the SQL whatever values are already there. SegnaRighe
// compares the result with the text "0 = 1" to skip tables where nothing can be placed, so that
// text must not change.
std::string MarcaPrenotazione::SenzaMarcaSua(std::string_view tabella, db::Params& valori) const {
    if (senzaMarca) return "1 = 1";
    const TabellaRighePrenotazione* t = Dichiarata(tabella);
    if (!t) return "0 = 1";
    if (t->dataNelSoggiorno) {
        if (propria.dal.empty()) return "0 = 1";
        const std::string d = t->dataNelSoggiorno;
        // The day must lie in this booking's stay and outside the stay of each other season. With
        // a stay from the 2nd to the 8th here and one from the 6th to the 12th of the same month
        // there, only the 2nd to the 5th are taken.
        std::string c = "(" + d + " >= ? AND " + d + " <= ?";
        valori.emplace_back(propria.dal);
        valori.emplace_back(propria.al);
        for (const PostoPrenotazione& o : altre) {
            // A season with no stay claims no day, so it excludes nothing.
            if (o.dal.empty()) continue;
            c += " AND (" + d + " < ? OR " + d + " > ?)";
            valori.emplace_back(o.dal);
            valori.emplace_back(o.al);
        }
        return c + ")";
    }
    if (t->campoTestata) {
        const std::string v = propria.Testata(t->campoTestata);
        // A blank value, or one that another season's header holds too, does not tell the bookings
        // apart: no row is taken rather than one that may be another's.
        if (Nulla(v) || std::any_of(altre.begin(), altre.end(),
                                    [&](const PostoPrenotazione& o) { return o.Testata(t->campoTestata) == v; }))
            return "0 = 1";
        // Bound as the header holds it: a number for a numeric field.
        const db::Table* d = nullptr;
        for (const db::Table* x : db::DeclaredTables(t->file))
            if (x->name == t->tabella) d = x;
        // Stays false when the table or the field is not found among the declarations, and the
        // value is then bound as text.
        bool numero = false;
        if (d)
            for (const db::FieldDecl& f : d->fields)
                if (f.name == t->campoTestata) numero = f.type.kind != db::Kind::Text && f.type.kind != db::Kind::Memo;
        if (numero)
            valori.emplace_back(static_cast<long long>(std::stoll(v)));
        else
            valori.emplace_back(v);
        return std::string(t->campoTestata) + " = ?";
    }
    return "0 = 1";
}

// The verdict on one row already read, by the same rules that Filtro puts in SQL; a change to one
// must be made in the other. Unlike the filter, it also tells a row of another season's booking
// from one that cannot be placed.
MarcaPrenotazione::Di MarcaPrenotazione::DiChi(std::string_view tabella, const db::Value& marcaRiga,
                                               const db::Value& posto) const {
    // Numbers from 0 down are working numbers, whose rows belong to their card without looking at
    // marks.
    if (numero <= 0) return Di::Sua;
    // A mark on the row settles it, with no look at dates or fields. A booking that has no mark
    // owns no marked row.
    if (!Vuota(marcaRiga)) return !marca.empty() && text::Trim(marcaRiga.AsString()) == marca ? Di::Sua : Di::Altrui;
    if (senzaMarca) return Di::Sua;
    const TabellaRighePrenotazione* t = Dichiarata(tabella);
    if (!t || (!t->dataNelSoggiorno && !t->campoTestata)) return Di::Nessuno;
    const std::string v = posto.IsNull() ? std::string() : text::Trim(posto.AsString());
    // Whether the row's value points to the given booking: a day inside its stay, both ends
    // included, or a field equal to its header's and not blank or 0.
    const auto prende = [&](const PostoPrenotazione& p) {
        if (t->dataNelSoggiorno) return !p.dal.empty() && v.size() == 8 && p.dal <= v && v <= p.al;
        return !Nulla(v) && p.Testata(t->campoTestata) == v;
    };
    const bool mia = prende(propria);
    // Only a single claim counts. This booking alone makes the row its own and exactly one other
    // season makes it another's; a claim shared by two, or made by none, leaves the row to nobody.
    const auto altri = std::count_if(altre.begin(), altre.end(), prende);
    if (mia && altri == 0) return Di::Sua;
    if (!mia && altri == 1) return Di::Altrui;
    return Di::Nessuno;
}

// Gives a piece of SQL that starts with AND, to be added to an existing condition, or an empty one
// when the table has no mark to look at.
std::string MarcaPrenotazione::Filtro(std::string_view tabella, db::Params& valori) const {
    // A working number's rows are its workstation's card's, whatever season.
    if (!TabellaConMarca(tabella) || numero <= 0) return {};
    const std::string campo = CampoMarca;
    const std::string senza = "(" + campo + " Is Null OR " + campo + " = ?)";
    // The values go in as the placeholders appear in the text returned: the mark first, then the
    // blank one, then those SenzaMarcaSua adds.
    if (!marca.empty()) valori.emplace_back(marca);
    valori.emplace_back(std::string());
    std::string sue = "1 = 1";
    if (!senzaMarca) sue = SenzaMarcaSua(tabella, valori);
    const std::string senzaSue = "(" + senza + " AND " + sue + ")";
    if (marca.empty()) return " AND " + senzaSue;
    return " AND (" + campo + " = ? OR " + senzaSue + ")";
}

// Hotel and number go into valori before Filtro adds its own, matching their place in the text.
// Conditions put before this one must have their values in valori already.
std::string MarcaPrenotazione::Criterio(std::string_view tabella, std::string_view campo, db::Params& valori) const {
    valori.emplace_back(hotel);
    valori.emplace_back(numero);
    return "NumeroHotel = ? AND " + std::string(campo) + " = ?" + Filtro(tabella, valori);
}

// The same booking seen under another hotel or number, with its mark and its own stay and header
// values. What was read of the other seasons concerned the old number, so it is dropped. With
// senzaMarca off, the unmarked rows already under the new number are not taken wholesale, but only
// where those own values place them.
MarcaPrenotazione MarcaPrenotazione::Altrove(int16_t altroHotel, int32_t altroNumero) const {
    MarcaPrenotazione m = *this;
    m.hotel = altroHotel;
    m.numero = altroNumero;
    m.senzaMarca = false;
    m.altraStagione.clear();
    m.gemella.clear();
    m.altre.clear();
    return m;
}

// Works in three steps: the booking's mark, the other seasons that hold the same number, and, only
// if one holds a different booking, the values that place unmarked rows. A working number stops at
// once, as no season is compared for it.
MarcaPrenotazione LeggiMarca(int16_t hotel, int32_t numero, std::string_view prefisso) {
    MarcaPrenotazione m;
    m.hotel = hotel;
    m.numero = numero;
    if (numero <= 0) return m;
    const auto& inCorso = G().RegistrazioneInCorso;
    // A save or load in progress supplies the mark without a read of the header, but only for its
    // own booking and in the season in use. A reading for another prefix goes to that season's
    // file.
    const bool salvata = inCorso.hotel == hotel && inCorso.numero == numero && !inCorso.marca.empty() &&
                         prefisso == G().PrefissoStagione;
    std::optional<Testata> propria;
    if (salvata) {
        m.marca = inCorso.marca;
    } else {
        propria = LeggiTestata(std::string(prefisso) + std::string(FileTestate), hotel, numero);
        if (propria) m.marca = propria->marca;
    }
    // During a save or load the header counts as present without being looked up.
    m.testata = salvata || propria.has_value();
    // No save writes another season's headers: during a save of this
    // booking their answer stands once read.
    if (salvata && altreDelSalvataggio.salvataggio == salvataggi) {
        m.senzaMarca = altreDelSalvataggio.senzaMarca;
        m.altraStagione = altreDelSalvataggio.altraStagione;
        m.gemella = altreDelSalvataggio.gemella;
        m.propria = altreDelSalvataggio.propria;
        m.altre = altreDelSalvataggio.altre;
        return m;
    }
    std::vector<std::string> stagioni = StagioniArchiviate();
    // The empty prefix stands for the current season, which is not among the archived ones. Put
    // first, it is also the first to be named when it holds the number.
    stagioni.insert(stagioni.begin(), std::string());
    std::vector<std::string> altre;
    for (const std::string& s : stagioni) {
        if (text::EqualsNoCase(s, prefisso)) continue;
        std::optional<Testata> altra = LeggiTestata(s + std::string(FileTestate), hotel, numero);
        if (!altra) continue;
        // A copy of this same booking: its rows are the same rows.
        if (!m.marca.empty() && altra->marca == m.marca) {
            // A twin leaves senzaMarca as it is, so it does not put the unmarked rows in doubt.
            if (m.gemella.empty()) m.gemella = NomeStagione(s);
            continue;
        }
        // From here on the number belongs to two different bookings, and an unmarked row can no
        // longer be taken as this one's without something to place it.
        m.senzaMarca = false;
        // Only the first season found is named, for the message to the user; altre holds them all.
        if (m.altraStagione.empty()) m.altraStagione = NomeStagione(s);
        altra->posto.stagione = NomeStagione(s);
        LeggiSoggiorno(altra->posto, s, hotel, numero);
        m.altre.push_back(std::move(altra->posto));
    }
    if (!m.senzaMarca) {
        // What places the rows stored before the mark in this season's booking.
        if (salvata) propria = LeggiTestata(std::string(prefisso) + std::string(FileTestate), hotel, numero);
        if (propria) m.propria = std::move(propria->posto);
        m.propria.stagione = NomeStagione(prefisso);
        LeggiSoggiorno(m.propria, std::string(prefisso), hotel, numero);
    }
    // Kept only while a save or load is in progress. Outside one, other seasons may change between
    // two calls, and each call reads them again.
    if (salvata) altreDelSalvataggio = {salvataggi, m.senzaMarca, m.altraStagione, m.gemella, m.propria, m.altre};
    return m;
}

// True in just the case where MarcaDi would write a registration: the header is there without one
// and another season has a different booking under the number. This function only reads.
bool RegistrazioneDaDare(int16_t hotel, int32_t numero) {
    const MarcaPrenotazione m = LeggiMarca(hotel, numero, G().PrefissoStagione);
    return m.testata && m.marca.empty() && !m.senzaMarca;
}

// Like LeggiMarca, but it may write: a header without a registration gets today's date and the
// present time when another season shares the number. Without that the booking would have no mark
// to tell its rows by.
MarcaPrenotazione MarcaDi(int16_t hotel, int32_t numero) {
    MarcaPrenotazione m = LeggiMarca(hotel, numero, G().PrefissoStagione);
    if (m.testata && m.marca.empty() && !m.senzaMarca) {
        // Only where the header still has none: another workstation may have
        // given it one meanwhile, which is then the one read back.
        db::OpenDatabase(G().PrefissoStagione + std::string(FileTestate))
            .Execute("UPDATE Scheda_Prenotazione SET DataRegistrazione = ?, OraRegistrazione = ? WHERE NumeroHotel = ? "
                     "AND NumeroPrenotazione = ? AND (DataRegistrazione Is Null OR DataRegistrazione = ?)",
                     {files::TodayYYYYMMDD(), files::NowHHMM(), hotel, numero, std::string()});
        // Read again rather than assumed, because the update changes nothing if a registration
        // arrived first.
        m = LeggiMarca(hotel, numero, G().PrefissoStagione);
    }
    return m;
}

// For as long as the object lives, LeggiMarca answers for this booking with the date and time
// given here. One save at a time: the place it fills is shared by the whole process.
RegistrazioneNuova::RegistrazioneNuova(int16_t hotel, int32_t numero, std::string_view data, std::string_view ora) {
    ++salvataggi;
    auto& r = G().RegistrazioneInCorso;
    r.hotel = hotel;
    r.numero = numero;
    r.marca = text::Trim(data) + text::Trim(ora);
    try {
        // The result is not needed. With a registration given, the call reads the other seasons
        // now and keeps their answers for the rest of the save.
        MarcaDi(hotel, numero);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the count and the
        // shared registration are put right here.
        ++salvataggi;
        r = {};
        throw;
    }
}

// Empties the registration instead of putting back an earlier one, as CaricamentoPrenotazione
// does. Moving the count makes the answers kept for this save stale.
RegistrazioneNuova::~RegistrazioneNuova() {
    ++salvataggi;
    G().RegistrazioneInCorso = {};
}

CaricamentoPrenotazione::CaricamentoPrenotazione(int16_t hotel, int32_t numero, std::string_view data,
                                                 std::string_view ora) {
    auto& r = G().RegistrazioneInCorso;
    // The previous registration is remembered before any change, so that a load inside a save
    // gives the save its own back.
    hotel_ = r.hotel;
    numero_ = r.numero;
    marca_ = r.marca;
    const std::string marca = text::Trim(data).empty() ? std::string() : text::Trim(data) + text::Trim(ora);
    // With no date there is no mark to offer: the registration in progress and the count stay as
    // they were, and LeggiMarca goes to the header.
    if (marca.empty()) return;
    ++salvataggi;
    r.hotel = hotel;
    r.numero = numero;
    r.marca = marca;
}

CaricamentoPrenotazione::~CaricamentoPrenotazione() {
    auto& r = G().RegistrazioneInCorso;
    // With nothing to put back the count stays still, so a save around this load goes on using the
    // answers it has read.
    if (r.hotel == hotel_ && r.numero == numero_ && r.marca == marca_) return;
    ++salvataggi;
    r.hotel = hotel_;
    r.numero = numero_;
    r.marca = marca_;
}

namespace {

// Whether the key of `tabella` holds the mark: one row per booking, so a
// row stored before the mark and one the booking wrote since cannot both
// keep its mark.
bool ChiaveConMarca(const TabellaRighePrenotazione& t) {
    for (const db::Table* d : db::DeclaredTables(t.file))
        if (d->name == t.tabella)
            return std::find(d->key.fields.begin(), d->key.fields.end(), CampoMarca) != d->key.fields.end();
    return false;
}

}  // namespace

// Writes the booking's mark on its unmarked rows, so that from then on the mark alone tells whose
// they are. Rows that cannot be placed stay unmarked, and AvvisoRigheIndistinte reports them. The
// files opened are those of the season in use, so m must have been read for that season.
void SegnaRighe(const MarcaPrenotazione& m) {
    if (m.numero <= 0 || m.marca.empty()) return;
    const std::string campo = CampoMarca;
    const std::string senza = "(" + campo + " Is Null OR " + campo + " = ?)";
    // Sent together where the folder's files live on one server.
    std::vector<db::DaEseguire> segna;
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione) {
        const std::string file = FileRighePrenotazione(t.tabella);
        if (!TabellaConMarca(t.tabella) || !db::FileExists(file)) continue;
        db::Params sue;
        const std::string condizione = m.SenzaMarcaSua(t.tabella, sue);
        // Nothing in this table can be placed, so no statement is sent for it.
        if (condizione == "0 = 1") continue;
        const std::string dove = std::string(" WHERE NumeroHotel = ? AND ") + t.campoNumero + " = ? AND " + senza +
                                 " AND " + condizione;
        // In the order of the placeholders in dove: hotel, number, the blank mark, then the values
        // of the placing condition.
        db::Params chiave{m.hotel, m.numero, std::string()};
        chiave.insert(chiave.end(), sue.begin(), sue.end());
        if (ChiaveConMarca(t)) {
            // The row stored before the mark is the booking's own: one a save
            // wrote beside it since, when it could not tell, gives way to it.
            // Asked in the statement itself, so that a save with nothing to
            // mark costs no round trip of its own.
            db::Params via{m.hotel, m.numero, m.marca};
            // The delete has its own hotel, number and mark first, and the inner select repeats
            // the whole of dove with its values after them.
            via.insert(via.end(), chiave.begin(), chiave.end());
            // Queued before the update of the same table: with the mark in the key, the old row
            // could not take it while a row already marked stands there.
            segna.push_back({db::OpenDatabase(file),
                             std::string("DELETE FROM ") + t.tabella + " WHERE NumeroHotel = ? AND " + t.campoNumero +
                                 " = ? AND " + campo + " = ? AND EXISTS (SELECT NumeroHotel FROM " + t.tabella + dove + ")",
                             via});
        }
        // The new mark comes first because SET stands before WHERE in the statement.
        db::Params p{m.marca};
        p.insert(p.end(), chiave.begin(), chiave.end());
        segna.push_back({db::OpenDatabase(file), std::string("UPDATE ") + t.tabella + " SET " + campo + " = ?" + dove, p});
    }
    db::ExecuteTogether(segna);
}

// The warning for the user about unmarked rows that cannot be given to either booking, or an empty
// text when there are none. It only reads, and counts the rows that DiChi leaves to nobody.
std::string AvvisoRigheIndistinte(int16_t hotel, int32_t numero) {
    const MarcaPrenotazione m = LeggiMarca(hotel, numero, G().PrefissoStagione);
    if (m.senzaMarca || numero <= 0) return {};
    std::string righe;
    const std::string campo = CampoMarca;
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione) {
        const std::string file = FileRighePrenotazione(t.tabella);
        if (!TabellaConMarca(t.tabella) || !db::FileExists(file)) continue;
        const char* posto = CampoPosto(t.tabella);
        // The placing field is read under one alias whatever its name. A table that has none reads
        // NumeroHotel only to have a row to count.
        db::Recordset rs = db::OpenDatabase(file).OpenRecordset(
            std::string("SELECT ") + (posto ? posto : "NumeroHotel") + " AS Posto FROM " + t.tabella +
                " WHERE NumeroHotel = ? AND " + t.campoNumero + " = ? AND (" + campo + " Is Null OR " + campo + " = ?)",
            {hotel, numero, std::string()});
        int quante = 0;
        std::string dove;
        for (; !rs.Eof(); rs.MoveNext()) {
            const db::Value v = posto ? rs["Posto"].Get() : db::Value();
            // The query returns unmarked rows only, so a blank mark is passed and the placing
            // value decides.
            if (m.DiChi(t.tabella, db::Value(), v) != MarcaPrenotazione::Di::Nessuno) continue;
            ++quante;
            const std::string testo = v.IsNull() ? std::string() : text::Trim(v.AsString());
            if (!posto || Nulla(testo)) continue;
            // Eight-character dates go through DataDaArchivio for display; other values, such as a
            // voucher's, are shown as stored.
            const std::string voce = t.dataNelSoggiorno && testo.size() == 8 ? DataDaArchivio(testo) : testo;
            if (dove.find(voce) == std::string::npos) dove += std::string(dove.empty() ? "" : ", ") + voce;
        }
        if (quante == 0) continue;
        righe += std::string(righe.empty() ? "" : "; ") + t.tabella + ": " + std::to_string(quante) +
                 (quante == 1 ? " riga" : " righe") + (dove.empty() ? "" : " (" + dove + ")");
    }
    if (righe.empty()) return {};
    return "Sotto il numero " + std::to_string(numero) + ", che anche la stagione " + m.altraStagione +
           " ha, ci sono righe registrate senza la data di registrazione della prenotazione che non si sa di quale "
           "delle due prenotazioni siano (" + righe +
           "). Restano come sono: non sono di nessuna delle due, ma una camera che un cambio prende resta occupata. "
           "Se sono di questa prenotazione, inserirle di nuovo dalla sua scheda e far togliere quelle vecchie "
           "dall'assistenza.";
}

}  // namespace core
