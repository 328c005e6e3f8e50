// The stored room changes read as records that put guests in a room: one
// reading, shared by the free-room check and the room-change window. The
// file is every season's: a booking's changes are those its mark picks
// (core/righe_stagione.h).
#include <algorithm>
#include <tuple>
#include <type_traits>

#include "core/caricamento.h"
#include "core/globals.h"
#include "core/righe_stagione.h"
#include "occupancy/cambi.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace occupancy {

namespace {

constexpr const char* FileCambi = "Cambio_Prenotazione.mdb";  // one file for every season
// The room condition, when wanted, is added between this text and the order, so the parameters go
// hotel, booking, room.
constexpr const char* Righe =
    "SELECT NumeroCamera, DataArrivo, DataPartenza, TipoPrenotazione, NumeroPersone FROM Camere_Prenotazione "
    "WHERE NumeroHotel = ? and NumeroPrenotazione = ?";
constexpr const char* DellaCamera = " and NumeroCamera = ?";
constexpr const char* Ordine = " ORDER BY DataArrivo, DataPartenza";
constexpr const char* Tabella = "Cambio_Prenotazione";

// A null `camera` reads all the lines of the booking, otherwise only those of that room. The order
// by arrival and departure matters to callers, since the searches over the result take the first
// stay that fits.
std::vector<SoggiornoCambio> Leggi(const std::string& file, int16_t hotel, int32_t n, const std::string* camera) {
    std::vector<SoggiornoCambio> v;
    db::Params p{hotel, n};
    if (camera) p.emplace_back(*camera);
    db::Recordset rs =
        db::OpenDatabase(file).OpenRecordset(std::string(Righe) + (camera ? DellaCamera : "") + Ordine, p);
    for (; !rs.Eof(); rs.MoveNext()) {
        SoggiornoCambio s{rs["DataArrivo"].AsString(), rs["DataPartenza"].AsString(),
                          text::Trim(rs["TipoPrenotazione"].AsString()), rs["NumeroPersone"].AsLong() > 0,
                          text::Trim(rs["NumeroCamera"].AsString())};
        // Dates are compared as text, which is date order for year, month, day. A line from the
        // 10th to the 10th, or with its dates reversed, holds no night and is dropped, so every
        // stay returned has at least one.
        if (!s.arrivo.empty() && s.arrivo < s.partenza) v.push_back(std::move(s));
    }
    return v;
}

// The season whose room lines `file` is: the prefix before the lines' file
// name (none: today's season).
std::string StagioneDelleRighe(const std::string& file) {
    // "2023Camere_Prenotazione.mdb" gives "2023" and the bare name gives an empty prefix, which is
    // not the same as the open season. Only a file name with another ending falls back to the
    // season in the globals. The length is tested first because the subtraction would wrap on a
    // shorter name.
    constexpr std::string_view Nome = "Camere_Prenotazione.mdb";
    if (file.size() >= Nome.size() && text::EqualsNoCase(std::string_view(file).substr(file.size() - Nome.size()), Nome))
        return file.substr(0, file.size() - Nome.size());
    return core::G().PrefissoStagione;
}

}  // namespace

// Asked before the file is opened, so that where it does not exist a booking simply has no
// changes.
bool CiSonoCambi() { return db::FileExists(FileCambi); }

// When no usable line names the room left, all the lines of the booking are returned instead, so a
// change whose line now has another room can still find its stay. Empty only when the booking has
// no usable line at all.
std::vector<SoggiornoCambio> SoggiorniDelCambio(int16_t hotel, int32_t n, const std::string& lasciata,
                                                const std::string& file) {
    std::vector<SoggiornoCambio> v = Leggi(file, hotel, n, &lasciata);
    if (v.empty()) v = Leggi(file, hotel, n, nullptr);
    return v;
}

// The arrival night is included and the departure day is not: a stay from the 10th to the 12th
// holds the 10th and 11th. The pointer goes into the list passed in and is valid only as long as
// that list; null when no stay holds the night.
const SoggiornoCambio* SoggiornoDellaNotte(const std::vector<SoggiornoCambio>& soggiorni, const std::string& data) {
    for (const SoggiornoCambio& s : soggiorni)
        if (s.arrivo <= data && data < s.partenza) return &s;
    return nullptr;
}

namespace {

// Room numbers are compared trimmed and without regard to case, as stored values may carry
// padding.
bool StessaCamera(const std::string& a, const std::string& b) { return text::EqualsNoCase(text::Trim(a), text::Trim(b)); }

}  // namespace

// Gives the nights the change puts the guests in the room taken, from its date to the departure of
// the stay that holds it. For a stay from the 10th to the 20th, a change to 102 on the 12th and
// one out of 102 on the 15th, the first gives 12 to 15. No value when no stay holds the date.
std::optional<NottiCambio> NottiDelCambio(const CambioRegistrato& c, const std::vector<SoggiornoCambio>& soggiorni,
                                          const std::vector<CambioRegistrato>& cambi) {
    const SoggiornoCambio* s = SoggiornoDellaNotte(soggiorni, c.data);
    if (!s) return std::nullopt;
    // The end only moves earlier during the loop, so the nearest later change wins whatever the
    // order of the list. A change on the same day does not cut, as that would leave no night.
    NottiCambio notti{c.data, s->partenza, s->stato, s->persone};
    // Up to the same booking's next change out of the room taken.
    for (const CambioRegistrato& d : cambi)
        if (d.prenotazione == c.prenotazione && d.data > c.data && d.data < notti.al && StessaCamera(d.lasciata, c.presa))
            notti.al = d.data;
    return notti;
}

// The earliest day within the stay on which a change takes the booking out of the room, the
// arrival day included and the departure day excluded; empty when it is never left. The list may
// be in any order.
std::string LasciataDal(const std::string& camera, const std::string& arrivo, const std::string& partenza,
                        int32_t prenotazione, const std::vector<CambioRegistrato>& cambi) {
    std::string dal;
    for (const CambioRegistrato& d : cambi)
        if (d.prenotazione == prenotazione && arrivo <= d.data && d.data < partenza && StessaCamera(d.lasciata, camera) &&
            (dal.empty() || d.data < dal))
            dal = d.data;
    return dal;
}

// Uses the season open in the globals; a caller working on another season's lines must pass its
// prefix to the overload below.
std::vector<CambioRegistrato> CambiDellaPrenotazione(int16_t hotel, int32_t n) {
    return CambiDellaPrenotazione(hotel, n, core::G().PrefissoStagione);
}

std::vector<CambioRegistrato> CambiDellaPrenotazione(int16_t hotel, int32_t n, const std::string& prefisso) {
    std::optional<db::DaAprire> l = LetturaCambi(hotel, n, prefisso);
    if (!l) return {};
    db::Recordset rs = l->db.OpenRecordset(l->select, l->params);
    return CambiDa(n, rs);
}

// Prepares the reading without running it: the database, the statement and its parameters go back
// together, and CambiDa turns the opened rows into changes. No value when there is no file of
// changes.
std::optional<db::DaAprire> LetturaCambi(int16_t hotel, int32_t n, const std::string& prefisso) {
    if (!CiSonoCambi()) return std::nullopt;
    // The booking's own changes: the file is every season's.
    db::Params p;
    // The condition's parameters are put into `p` here, so this must come before `p` is moved into
    // the result.
    const std::string criterio = core::LeggiMarca(hotel, n, prefisso).Criterio(Tabella, "NumeroPrenotazione", p);
    return db::DaAprire{db::OpenDatabase(FileCambi),
                        "SELECT DataCambio, NumeroCameraP, NumeroCameraD FROM Cambio_Prenotazione WHERE " + criterio +
                            " ORDER BY DataCambio, NumeroCameraP",
                        std::move(p)};
}

// The booking number is stamped from `n` and not read from the rows, so the recordset must hold
// that booking's changes only. It needs the three columns selected by LetturaCambi.
std::vector<CambioRegistrato> CambiDa(int32_t n, db::Recordset& rs) {
    std::vector<CambioRegistrato> v;
    for (; !rs.Eof(); rs.MoveNext())
        v.push_back({n, rs["DataCambio"].AsString(), text::Trim(rs["NumeroCameraP"].AsString()),
                     text::Trim(rs["NumeroCameraD"].AsString())});
    return v;
}

// Each change is kept even when it has no nights, so the result has one entry per change in the
// same order. The lines are read again for every change; the overload below works on lists already
// read.
std::vector<std::pair<CambioRegistrato, std::optional<NottiCambio>>> NottiDeiCambi(int16_t hotel, int32_t n,
                                                                                  const std::string& file) {
    std::vector<std::pair<CambioRegistrato, std::optional<NottiCambio>>> v;
    // The changes of the booking whose lines the file holds: the board's
    // (today's season) for the chart and the day detail, whatever season the
    // clerk has open.
    const std::vector<CambioRegistrato> cambi = CambiDellaPrenotazione(hotel, n, StagioneDelleRighe(file));
    for (const CambioRegistrato& c : cambi)
        v.emplace_back(c, NottiDelCambio(c, SoggiorniDelCambio(hotel, n, c.lasciata, file), cambi));
    return v;
}

// The same pairing with nothing read from the store. `righe` should come in the order of the
// reading, because the first stay that holds the night is used.
std::vector<std::pair<CambioRegistrato, std::optional<NottiCambio>>> NottiDeiCambi(
    const std::vector<CambioRegistrato>& cambi, const std::vector<SoggiornoCambio>& righe) {
    std::vector<std::pair<CambioRegistrato, std::optional<NottiCambio>>> v;
    for (const CambioRegistrato& c : cambi)
        v.emplace_back(c, NottiDelCambio(c, SoggiorniDellaCamera(righe, c.lasciata), cambi));
    return v;
}

// Follows the guests of one line from room to room. For a line in 101 from the 10th to the 20th, a
// change 101 to 102 on the 12th and one 102 to 103 on the 15th both belong to the chain; one dated
// the 20th does not, being the departure day.
std::vector<CambioRegistrato> CatenaDellaRiga(const std::string& camera, const std::string& arrivo,
                                              const std::string& partenza, const std::vector<CambioRegistrato>& cambi) {
    std::vector<CambioRegistrato> catena;
    std::string dove = text::Trim(camera);
    if (dove.empty() || arrivo.empty()) return catena;
    // Each step goes strictly after the one before, so a walk ends; two lines
    // whose guests swap rooms on one day each keep their own change.
    for (std::string dal = arrivo, dopo;;) {
        // `dopo` is still empty in the first round, so a change on the arrival day itself is
        // accepted. Later rounds need a date after the last step.
        const CambioRegistrato* prossimo = nullptr;
        for (const CambioRegistrato& c : cambi)
            if (StessaCamera(c.lasciata, dove) && c.data >= dal && c.data > dopo && c.data < partenza &&
                (!prossimo || c.data < prossimo->data))
                prossimo = &c;
        // A change from a room to itself leads nowhere, so the chain ends before it and does not
        // include it.
        if (!prossimo || StessaCamera(prossimo->presa, prossimo->lasciata)) break;
        catena.push_back(*prossimo);
        dove = prossimo->presa;
        dopo = prossimo->data;
    }
    return catena;
}

namespace {

// Date and room left identify a change within a booking. The room taken is not compared, in line
// with the condition TogliCambi deletes by.
bool StessoCambio(const CambioRegistrato& a, const CambioRegistrato& b) {
    return a.data == b.data && StessaCamera(a.lasciata, b.lasciata);
}

constexpr const char* Stanze =
    "SELECT NumeroCamera, DataArrivo, DataPartenza FROM Camere_Prenotazione WHERE NumeroHotel = ? and "
    "NumeroPrenotazione = ?";

}  // namespace

// Gives the chains of the lines in the listed rooms, leaving out lines that no change touches. It
// has to be called while those lines are still stored, as TogliCatene later compares the result
// with what is left. The changes are those of the open season, whichever file the lines come from.
std::vector<CatenaRiga> CateneDelleCamere(int16_t hotel, int32_t n, const std::vector<std::string>& camere,
                                         const std::string& file) {
    std::vector<CatenaRiga> v;
    if (camere.empty() || !CiSonoCambi()) return v;
    const std::vector<CambioRegistrato> cambi = CambiDellaPrenotazione(hotel, n);
    if (cambi.empty()) return v;
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(Stanze, {hotel, n});
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string camera = text::Trim(rs["NumeroCamera"].AsString());
        if (std::none_of(camere.begin(), camere.end(), [&](const std::string& c) { return StessaCamera(c, camera); }))
            continue;
        CatenaRiga c{camera, CatenaDellaRiga(camera, rs["DataArrivo"].AsString(), rs["DataPartenza"].AsString(), cambi)};
        if (!c.cambi.empty()) v.push_back(std::move(c));
    }
    return v;
}

void TogliCambi(int16_t hotel, int32_t n, const std::vector<CambioRegistrato>& cambi) {
    if (cambi.empty() || !CiSonoCambi()) return;
    db::Database d = db::OpenDatabase(FileCambi);
    const core::MarcaPrenotazione marca = core::MarcaDi(hotel, n);
    for (const CambioRegistrato& c : cambi) {
        // Rebuilt for each change: the mark's parameters come first and the room and date after
        // them, in the order of the statement.
        db::Params p;
        const std::string criterio = marca.Criterio(Tabella, "NumeroPrenotazione", p);
        p.emplace_back(c.lasciata);
        p.emplace_back(c.data);
        d.Execute("DELETE FROM Cambio_Prenotazione WHERE " + criterio + " and NumeroCameraP = ? and DataCambio = ?", p);
    }
}

// Called after lines were removed, it deletes the changes that only those lines led to. Say the
// line of 101 is gone and its chain was 101 to 103 on the 12th: if a stored line of 102 moves to
// 101 on the 11th, its own chain now passes through that change, which is kept.
void TogliCatene(int16_t hotel, int32_t n, const std::vector<CatenaRiga>& catene, const std::string& file) {
    if (catene.empty()) return;
    const std::vector<CambioRegistrato> cambi = CambiDellaPrenotazione(hotel, n);
    std::vector<CambioRegistrato> tenuti;  // reached by a line still stored
    std::vector<std::string> camere;
    {
        db::Recordset rs = db::OpenDatabase(file).OpenRecordset(Stanze, {hotel, n});
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string camera = text::Trim(rs["NumeroCamera"].AsString());
            camere.push_back(camera);
            for (const CambioRegistrato& c :
                 CatenaDellaRiga(camera, rs["DataArrivo"].AsString(), rs["DataPartenza"].AsString(), cambi))
                tenuti.push_back(c);
        }
    }
    std::vector<CambioRegistrato> via;
    for (const CatenaRiga& catena : catene) {
        // As long as any line of the booking still has the room, the whole chain stays.
        if (std::any_of(camere.begin(), camere.end(), [&](const std::string& c) { return StessaCamera(c, catena.camera); }))
            continue;
        for (const CambioRegistrato& c : catena.cambi)
            if (std::none_of(tenuti.begin(), tenuti.end(), [&](const CambioRegistrato& t) { return StessoCambio(t, c); }))
                via.push_back(c);
    }
    TogliCambi(hotel, n, via);
}

// Whether the clerk already forced this change under the same conditions: same date, same rooms,
// same nights, and nobody in the room who was not there then. Different nights do not match, so a
// stay that was lengthened is asked about again.
bool GiaForzato(const std::vector<CambioForzato>& forzati, const CambioRegistrato& c, const NottiCambio& notti,
                int32_t n) {
    for (const CambioForzato& f : forzati) {
        if (f.cambio.data != c.data || !StessaCamera(f.cambio.lasciata, c.lasciata) ||
            !StessaCamera(f.cambio.presa, c.presa) || f.dal != notti.dal || f.al != notti.al)
            continue;
        // Occupants are read afresh, with the change itself passed along.
        const std::set<std::string> ora = OccupantiCamera(c.presa, core::DataDaArchivio(notti.dal),
                                                          core::DataDaArchivio(notti.al), "P", n, true, {c});
        // True when everyone found now was already recorded: with A and B recorded, A alone
        // passes, while A and C does not. Both ranges must be sorted for this test. The first
        // matching entry decides.
        return std::includes(f.occupanti.begin(), f.occupanti.end(), ora.begin(), ora.end());
    }
    return false;
}

std::vector<SoggiornoCambio> RigheDellaPrenotazione(int16_t hotel, int32_t n, const std::string& file) {
    return Leggi(file, hotel, n, nullptr);
}

// Applies to lines held in memory the same filter, trimming and order that Leggi applies to stored
// ones, so the functions that take stays give the same answer for both.
std::vector<SoggiornoCambio> SoggiorniDelleRighe(const std::vector<core::RigaCamere>& righe) {
    std::vector<SoggiornoCambio> v;
    for (const core::RigaCamere& r : righe)
        if (!r.arrivo.empty() && r.arrivo < r.partenza)
            v.push_back({r.arrivo, r.partenza, text::Trim(r.stato), r.persone > 0, text::Trim(r.numeroCamera)});
    // As the reading orders them.
    std::stable_sort(v.begin(), v.end(), [](const SoggiornoCambio& a, const SoggiornoCambio& b) {
        return std::tie(a.arrivo, a.partenza) < std::tie(b.arrivo, b.partenza);
    });
    return v;
}

// Falls back to all the lines when none has the room, as SoggiorniDelCambio does on the stored
// ones. An empty result therefore means `righe` was empty.
std::vector<SoggiornoCambio> SoggiorniDellaCamera(const std::vector<SoggiornoCambio>& righe, const std::string& lasciata) {
    std::vector<SoggiornoCambio> v;
    for (const SoggiornoCambio& s : righe)
        if (StessaCamera(s.camera, lasciata)) v.push_back(s);
    return v.empty() ? righe : v;
}

namespace {

// Whether the booking's guests are in room `camera` on the night `data`,
// before that day's changes: by a line of the room over the night that no
// change of `vivi` took them out of before it; by a change of `vivi` into the
// room before the night, whose stay holds the night, that no later one took
// them out of again. A line without a room number puts nobody in any room:
// its guests have none to be moved out of.
bool OspitiNellaCamera(const std::string& camera, const std::string& data, const std::vector<SoggiornoCambio>& righe,
                       const std::vector<CambioRegistrato>& vivi) {
    // Taken out of the room on a day from `dal` (`incluso`: that day too) to the night asked.
    const auto usciti = [&](const std::string& dal, bool incluso) {
        // Changes dated on the night asked are left out, because the question is where the guests
        // are before that day's changes.
        return std::any_of(vivi.begin(), vivi.end(), [&](const CambioRegistrato& d) {
            return StessaCamera(d.lasciata, camera) && (incluso ? d.data >= dal : d.data > dal) && d.data < data;
        });
    };
    for (const SoggiornoCambio& r : righe) {
        if (!(r.arrivo <= data && data < r.partenza)) continue;
        // The arrival day counts here: a change on that day already takes the guests out before
        // their first night in the line's room.
        if (!text::Trim(r.camera).empty() && StessaCamera(r.camera, camera) && !usciti(r.arrivo, true)) return true;
    }
    for (const CambioRegistrato& e : vivi) {
        if (!StessaCamera(e.presa, camera) || e.data >= data) continue;
        const SoggiornoCambio* s = SoggiornoDellaNotte(SoggiorniDellaCamera(righe, e.lasciata), e.data);
        if (s && data < s->partenza && !usciti(e.data, false)) return true;
    }
    return false;
}

}  // namespace

// Splits off the changes that have become pointless, each with the reason shown to the clerk. The
// effect cascades: with a single line in 101, a change 103 to 104 moves nobody, and so a later 104
// to 105 moves nobody either, because the first never entered `vivi`.
std::vector<CambioCheNonSposta> CambiCheNonSpostano(const std::vector<SoggiornoCambio>& righe,
                                                    const std::vector<CambioRegistrato>& cambi) {
    // A sorted copy, since each verdict rests on the earlier changes already judged. Changes of
    // the same day keep the order they came in.
    std::vector<CambioRegistrato> ordinati = cambi;
    std::stable_sort(ordinati.begin(), ordinati.end(),
                     [](const CambioRegistrato& a, const CambioRegistrato& b) { return a.data < b.data; });
    // Those that move somebody, each read after the ones before it: a change
    // that moves nobody puts nobody in the room it takes.
    std::vector<CambioRegistrato> vivi;
    std::vector<CambioCheNonSposta> via;
    for (const CambioRegistrato& c : ordinati) {
        if (StessaCamera(c.lasciata, c.presa))
            via.push_back({c, "la sua camera è ora quella della riga"});
        else if (!NottiDelCambio(c, SoggiorniDellaCamera(righe, c.lasciata), cambi))
            via.push_back({c, "la sua data non è più una notte del soggiorno"});
        else if (!OspitiNellaCamera(c.lasciata, c.data, righe, vivi))
            via.push_back({c, "gli ospiti non sono nella camera " + text::Trim(c.lasciata) + " in quella data"});
        else
            vivi.push_back(c);
    }
    return via;
}

std::string DescriviCambioTolto(const CambioCheNonSposta& c) {
    return "il cambio del " + core::DataDaArchivio(c.cambio.data) + " verso la camera " + text::Trim(c.cambio.presa) +
           " (" + c.perche + ")";
}

// Reads lines and changes from the store and passes them to the overload below; the list of
// removed changes is not handed on, only their descriptions.
std::vector<std::string> TogliCambiCheNonSpostano(int16_t hotel, int32_t n, const std::string& file) {
    if (!CiSonoCambi()) return {};
    const std::vector<CambioRegistrato> cambi = CambiDellaPrenotazione(hotel, n);
    if (cambi.empty()) return {};
    std::vector<CambioRegistrato> via;
    return TogliCambiCheNonSpostano(hotel, n, RigheDellaPrenotazione(hotel, n, file), cambi, via);
}

// Deletes the changes that move nobody and returns a description of each. The removed ones are
// also added to `toltiCambi`, which is not cleared first.
std::vector<std::string> TogliCambiCheNonSpostano(int16_t hotel, int32_t n, const std::vector<SoggiornoCambio>& righe,
                                                  const std::vector<CambioRegistrato>& cambi,
                                                  std::vector<CambioRegistrato>& toltiCambi) {
    std::vector<std::string> tolti;
    if (cambi.empty()) return tolti;
    const std::vector<CambioCheNonSposta> via = CambiCheNonSpostano(righe, cambi);
    if (via.empty()) return tolti;
    db::Database d = db::OpenDatabase(FileCambi);
    db::Params p;
    const std::string criterio = core::MarcaDi(hotel, n).Criterio(Tabella, "NumeroPrenotazione", p);
    // The rows are read again rather than deleted by statement, so only changes actually found in
    // the file are reported as removed.
    db::Recordset rs = d.OpenRecordset("SELECT * FROM Cambio_Prenotazione WHERE " + criterio + " ORDER BY DataCambio", p);
    for (; !rs.Eof(); rs.MoveNext()) {
        const CambioRegistrato riga{n, rs["DataCambio"].AsString(), text::Trim(rs["NumeroCameraP"].AsString()),
                                    text::Trim(rs["NumeroCameraD"].AsString())};
        // Several rows with the same date and room left all match the same entry, so all of them
        // are deleted and each is reported.
        const auto t = std::find_if(via.begin(), via.end(),
                                    [&](const CambioCheNonSposta& x) { return StessoCambio(x.cambio, riga); });
        if (t == via.end()) continue;
        tolti.push_back(DescriviCambioTolto(*t));
        toltiCambi.push_back(riga);
        rs.Delete();
    }
    return tolti;
}

// Lists the booking's own changes that bring guests into the room during the nights from `dal` up
// to, not including, `al`. Changes in `propri` are passed over as belonging to the guests being
// moved.
std::vector<std::string> CambiPropriNellaCamera(const std::string& camera, const std::string& dal,
                                                const std::string& al, const std::vector<SoggiornoCambio>& righe,
                                                const std::vector<CambioRegistrato>& cambi,
                                                const std::vector<CambioRegistrato>& propri) {
    std::vector<std::string> v;
    // A change that moves nobody puts nobody in the room it takes.
    const std::vector<CambioCheNonSposta> via = CambiCheNonSpostano(righe, cambi);
    // One test for both lists, whose elements differ: the changes that move nobody carry the
    // change inside an entry with its reason.
    const auto tra = [&](const auto& elenco, const CambioRegistrato& c) {
        return std::any_of(elenco.begin(), elenco.end(), [&](const auto& e) {
            if constexpr (std::is_same_v<std::decay_t<decltype(e)>, CambioCheNonSposta>)
                return StessoCambio(e.cambio, c);
            else
                return StessoCambio(e, c);
        });
    };
    for (const CambioRegistrato& c : cambi) {
        if (!StessaCamera(c.presa, camera) || tra(propri, c) || tra(via, c)) continue;
        const std::optional<NottiCambio> notti = NottiDelCambio(c, SoggiorniDellaCamera(righe, c.lasciata), cambi);
        // Two periods meet only if each starts before the other ends, so nights 12 to 15 leave the
        // room free for 15 to 18. Stays without people, or with a status that holds no room, do
        // not count.
        if (notti && notti->persone && TieneCamere(notti->stato) && notti->dal < al && dal < notti->al)
            v.push_back("Trovata la stessa prenotazione (cambio del " + core::DataDaArchivio(c.data) + " dalla camera " +
                        text::Trim(c.lasciata) + ")");
    }
    return v;
}

// Finds the line whose guests pass through the change, by walking the chain of every line. If two
// chains share it the first line wins; null when none does. The pointer goes into `righe`, which
// must outlive it.
const SoggiornoCambio* RigaDellaCatena(const std::vector<SoggiornoCambio>& righe,
                                       const std::vector<CambioRegistrato>& cambi, const CambioRegistrato& c) {
    for (const SoggiornoCambio& r : righe) {
        const std::vector<CambioRegistrato> catena = CatenaDellaRiga(r.camera, r.arrivo, r.partenza, cambi);
        if (std::any_of(catena.begin(), catena.end(), [&](const CambioRegistrato& d) { return StessoCambio(d, c); }))
            return &r;
    }
    return nullptr;
}

// Says what else of the same booking would hold the room in the given nights once `escluso` is
// undone, one text for each line or change found; empty means nothing does. `daRiga` is the line
// the guests go back to, or null, and its own hold is not a conflict.
std::vector<std::string> TenutaDallaPrenotazione(const std::string& camera, const std::string& dal,
                                                 const std::string& al, const std::vector<SoggiornoCambio>& righe,
                                                 const std::vector<CambioRegistrato>& cambi,
                                                 const CambioRegistrato& escluso, const SoggiornoCambio* daRiga) {
    // Holds and conflicts are worked out as if the change were already gone. The guests' own chain
    // below is still walked on the full list: without `escluso` it would break off there, and
    // their later moves would look like somebody else's.
    std::vector<CambioRegistrato> altri;
    for (const CambioRegistrato& c : cambi)
        if (!StessoCambio(c, escluso)) altri.push_back(c);
    const auto stessaRiga = [&](const SoggiornoCambio& r) {
        return daRiga && StessaCamera(r.camera, daRiga->camera) && r.arrivo == daRiga->arrivo &&
               r.partenza == daRiga->partenza;
    };
    std::vector<std::string> v;
    for (const SoggiornoCambio& r : righe) {
        if (!r.persone || !StessaCamera(r.camera, camera) || stessaRiga(r)) continue;
        // Up to the booking's first change out of the room in the line's stay.
        const std::string via = LasciataDal(camera, r.arrivo, r.partenza, escluso.prenotazione, altri);
        // A line in 101 from the 10th to the 20th whose guests leave on the 14th holds the room
        // only up to the 14th, so a request for 14 to 16 finds it free.
        const std::string fine = via.empty() ? r.partenza : via;
        if (r.arrivo < al && dal < fine)
            v.push_back("Trovata la stessa prenotazione (riga dal " + core::DataDaArchivio(r.arrivo) + " al " +
                        core::DataDaArchivio(r.partenza) + ")");
    }
    // The changes the guests of the line they go back to pass through are theirs.
    const std::vector<CambioRegistrato> propri =
        daRiga ? CatenaDellaRiga(daRiga->camera, daRiga->arrivo, daRiga->partenza, cambi) : std::vector<CambioRegistrato>{};
    for (std::string& t : CambiPropriNellaCamera(camera, dal, al, righe, altri, propri)) v.push_back(std::move(t));
    return v;
}

}  // namespace occupancy
