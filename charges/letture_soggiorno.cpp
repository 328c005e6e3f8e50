/*
 * Looks up items, prices, calendars, offers and charge lines for pricing a stay's nights, and
 * remembers the answers in maps. A lookup tries its map first and queries the database on a miss;
 * "nothing found" is stored too, so an absent row is not searched for again. The lookups that
 * depend on the night load the rows of the whole stay at once and pick from them in memory, while
 * a night outside the stay gets a query of its own that leaves the maps untouched. The pricing
 * functions in tariffe.cpp build one object per calculation and pass its nights through it.
 * Entries are not refreshed, so a row changed after its first read goes unnoticed.
 */
#include "charges/letture_soggiorno.h"

#include <utility>

#include "charges/tariffe.h"
#include "core/righe_stagione.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace charges {
namespace {

using text::Currency;

// Two texts as the files compare them.
int Confronta(const std::string& a, const std::string& b) {
    // The sign matters as well as equality: on YYYYMMDD texts a negative result means the earlier
    // date, which the period tests below rely on.
    return text::CompareNoCase(text::RTrim(a), text::RTrim(b));
}

// Keeps Null apart from an empty text, so that a row with a Null date can be left out instead of
// being compared as a blank one.
std::optional<std::string> Testo(db::Recordset& rs, const char* campo) {
    if (rs[campo].IsNull()) return std::nullopt;
    return rs[campo].AsString();
}

}  // namespace

// Both ends are nights, not the departure day: CalcolaTotaleSoggiorno passes the departure minus
// one, so a stay from 10/07/2024 to 14/07/2024 gives 20240710 and 20240713. To price a single
// night, pass it twice.
LettureSoggiorno::LettureSoggiorno(int16_t hotel, std::string primaNotte, std::string ultimaNotte)
    : hotel_(hotel), prima_(std::move(primaNotte)), ultima_(std::move(ultimaNotte)) {}

// Plain text order is date order here only because the dates are fixed-width YYYYMMDD; a date as
// DD/MM/YYYY would compare wrongly.
bool LettureSoggiorno::DentroStanza(const std::string& notte) const { return prima_ <= notte && notte <= ultima_; }

// The pointer leads into the map entry. Entries are neither erased nor moved by later insertions,
// so it holds as long as this object does.
const LettureSoggiorno::Voce* LettureSoggiorno::VoceFattura(long codice) {
    auto v = voci_.find(codice);
    if (v == voci_.end()) {
        db::Recordset rs = db::OpenDatabase("VociFattura.mdb")
                               .OpenRecordset("SELECT * FROM VociFattura WHERE NumeroHotel = ? AND Codice = ?",
                                              {hotel_, codice});
        // Stays empty when the hotel has no such item, and is stored that way.
        std::optional<Voce> letta;
        if (!rs.Eof()) letta = Voce{rs["Importo"].AsCurrency(), rs["Reparto"].AsString(), rs["TipoVoce"].AsString()};
        v = voci_.emplace(codice, std::move(letta)).first;
    }
    return v->second ? &*v->second : nullptr;
}

// A listed price of 0 is an answer, distinct from nullopt: callers fall back to the item's or the
// line's own price only on nullopt.
std::optional<Currency> LettureSoggiorno::Prezzo(const std::string& listino, long voce) {
    const auto chiave = std::make_pair(listino, voce);
    auto p = prezzi_.find(chiave);
    if (p == prezzi_.end()) {
        db::Recordset rs = db::OpenDatabase("Tariffari.mdb")
                               .OpenRecordset("SELECT * FROM Tariffari WHERE NumeroHotel = ? AND Sigla = ? AND CodiceVoce = ?",
                                              {hotel_, listino, voce});
        p = prezzi_.emplace(chiave, rs.Eof() ? std::nullopt : std::optional<Currency>(rs["Importo"].AsCurrency())).first;
    }
    return p->second;
}

// The flag `nullo` is written only when the day is found, so the caller must initialise it. A day
// with a Null list still returns a value, unlike a missing day.
std::optional<std::string> LettureSoggiorno::ListinoCalendario(const std::string& calendario, const std::string& notte,
                                                               bool* nullo) {
    const bool dentro = DentroStanza(notte);
    const auto leggi = [&](const std::string& da, const std::string& a) {
        std::vector<Giorno> giorni;
        for (db::Recordset rs = db::OpenDatabase("Calendari.mdb")
                                    .OpenRecordset("SELECT * FROM Calendari WHERE NumeroHotel = ? AND Sigla = ? AND "
                                                   "Data >= ? AND Data <= ?",
                                                   {hotel_, calendario, da, a}, db::Reading::Whole);
             !rs.Eof(); rs.MoveNext())
            if (const auto data = Testo(rs, "Data"))
                giorni.push_back({*data, rs["SiglaTariffario"].AsString(), rs["SiglaTariffario"].IsNull()});
        return giorni;
    };
    std::vector<Giorno> soli;
    const std::vector<Giorno>* giorni = &soli;
    if (dentro) {
        auto c = calendari_.find(calendario);
        if (c == calendari_.end()) c = calendari_.emplace(calendario, leggi(prima_, ultima_)).first;
        giorni = &c->second;
    } else {
        // With both bounds on the same night the query returns just that day's rows.
        soli = leggi(notte, notte);
    }
    // If the calendar holds the day twice, the first row read wins.
    for (const Giorno& g : *giorni)
        if (Confronta(g.data, notte) == 0) {
            if (nullo) *nullo = g.nullo;
            return g.listino;
        }
    return std::nullopt;
}

std::optional<std::string> LettureSoggiorno::OffertaCollegata(const std::string& listino) {
    auto c = collegate_.find(listino);
    if (c == collegate_.end()) {
        db::Recordset rs =
            db::OpenDatabase("RifOfferteS.mdb")
                .OpenRecordset("SELECT * FROM RifOfferteS WHERE NumeroHotel = ? AND Tipo = 2 AND SiglaListino = ?",
                               {hotel_, listino});
        c = collegate_.emplace(listino, rs.Eof() ? std::nullopt : std::optional<std::string>(rs["Sigla"].AsString()))
                .first;
    }
    return c->second;
}

// The map key is the code exactly as passed, while OffertaNormale trims it: untrimmed spellings
// would only cost an extra query.
bool LettureSoggiorno::Normale(const std::string& offerta) {
    auto n = normali_.find(offerta);
    if (n == normali_.end()) n = normali_.emplace(offerta, OffertaNormale(hotel_, offerta)).first;
    return n->second;
}

const LettureSoggiorno::OffertaSpeciale* LettureSoggiorno::Offerta(const std::string& sigla, const std::string& notte) {
    // Selects every offer that overlaps da..a, hence the crossed parameters: start not after the
    // last night, end not before the first. For nights 20240710 to 20240713, an offer running
    // 20240712 to 20240731 is loaded, though it is not yet in force on the 11th.
    const auto leggi = [&](const std::string& da, const std::string& a) {
        Periodi<OffertaSpeciale> periodi;
        db::Recordset rs =
            sigla.empty()
                ? db::OpenDatabase("OfferteSpeciali.mdb")
                      .OpenRecordset("SELECT * FROM OfferteSpeciali WHERE NumeroHotel = ? AND Standard = 1 AND "
                                     "DataInizio <= ? AND DataFine >= ?",
                                     {hotel_, a, da}, db::Reading::Whole)
                : db::OpenDatabase("OfferteSpeciali.mdb")
                      .OpenRecordset("SELECT * FROM OfferteSpeciali WHERE NumeroHotel = ? AND Sigla = ? AND "
                                     "DataInizio <= ? AND DataFine >= ?",
                                     {hotel_, sigla, a, da}, db::Reading::Whole);
        for (; !rs.Eof(); rs.MoveNext()) {
            OffertaSpeciale o;
            o.sigla = rs["Sigla"].AsString();
            o.ggSettimana = rs["GGSettimana"].AsString();
            o.applTarif = rs["ApplTarif"].AsString();
            o.attivaGGSettimana = rs["AttivaGGSettimana"].AsLong();
            o.soggiornoMinimo = rs["SoggiornoMinimo"].AsLong();
            o.soggiornoMinimo2 = rs["SoggiornoMinimo2"].AsLong();
            o.dopoTotGiorni = rs["DopoTotGiorni"].AsLong();
            o.perNumeroGiorni = rs["PerNumeroGiorni"].AsLong();
            o.ripetere = rs["Ripetere"].AsLong();
            o.scontoApplicato = rs["ScontoApplicato"].AsDouble();
            periodi.righe.emplace_back(Datata{Testo(rs, "DataInizio"), Testo(rs, "DataFine")}, std::move(o));
        }
        return periodi;
    };
    Periodi<OffertaSpeciale> sole;
    const Periodi<OffertaSpeciale>* periodi = &sole;
    if (DentroStanza(notte)) {
        auto o = offerte_.find(sigla);
        if (o == offerte_.end()) o = offerte_.emplace(sigla, leggi(prima_, ultima_)).first;
        periodi = &o->second;
    } else {
        sole = leggi(notte, notte);
    }
    // Overlapping the stay is not enough, so each night is tested again. Both ends are inclusive,
    // and an offer with a Null bound is passed over.
    for (const auto& [quando, offerta] : periodi->righe)
        if (quando.dal && quando.al && Confronta(*quando.dal, notte) <= 0 && Confronta(*quando.al, notte) >= 0)
            return &offerta;
    return nullptr;
}

std::vector<const LettureSoggiorno::RigaChiave*> LettureSoggiorno::RigheDellaChiave(int32_t prenotazione,
                                                                                    const std::string& camera,
                                                                                    const std::string& notte) {
    // Here DataFine is the day after the last night covered, so its test is strict where the
    // offers' is not.
    const auto leggi = [&](const std::string& da, const std::string& a) {
        Periodi<RigaChiave> periodi;
        for (db::Recordset rs = db::OpenDatabase(core::FileArrangiamento())
                                    .OpenRecordset("SELECT * FROM Arrangiamento WHERE NumeroHotel = ? AND CodiceCliente = ? "
                                                   "AND DataInizio <= ? AND DataFine > ? AND NumeroCamera = ?",
                                                   {hotel_, prenotazione, a, da, camera}, db::Reading::Whole);
             !rs.Eof(); rs.MoveNext()) {
            RigaChiave r;
            r.voce = rs["VoceAddebito"].AsLong();
            r.pacchetto = rs["Pacchetto"].AsLong();
            r.dataInizio = rs["DataInizio"].AsString();
            r.dataFine = rs["DataFine"].AsString();
            r.tipoArran = rs["TipoArran"].AsString();
            r.calendario = rs["Calendario"].AsString();
            r.tariffario = rs["Tariffario"].AsString();
            r.offerta = rs["OffertaS"].AsString();
            r.unitario = rs["ImportoUnitario"].AsCurrency();
            r.quantita = rs["Quantità"].AsDouble();
            periodi.righe.emplace_back(Datata{Testo(rs, "DataInizio"), Testo(rs, "DataFine")}, std::move(r));
        }
        return periodi;
    };
    Periodi<RigaChiave> sole;
    const Periodi<RigaChiave>* periodi = &sole;
    if (DentroStanza(notte)) {
        const auto chiave = std::make_pair(prenotazione, camera);
        auto r = righe_.find(chiave);
        if (r == righe_.end()) r = righe_.emplace(chiave, leggi(prima_, ultima_)).first;
        periodi = &r->second;
    } else {
        sole = leggi(notte, notte);
    }
    std::vector<const RigaChiave*> coprono;
    // A line from 20240710 to 20240712 covers the nights of the 10th and 11th, not the 12th.
    // Several lines may cover one night, one per item for instance, and all are returned; an empty
    // result makes ImportoGiorno price the night from the arrangement.
    for (const auto& [quando, riga] : periodi->righe)
        if (quando.dal && quando.al && Confronta(*quando.dal, notte) <= 0 && Confronta(*quando.al, notte) > 0)
            coprono.push_back(&riga);
    return coprono;
}

// An unknown code gives an empty list, which ImportoGiorno takes as no board known and so charges
// no supplements either.
const std::vector<LettureSoggiorno::Componente>& LettureSoggiorno::Componenti(const std::string& sigla) {
    auto c = componenti_.find(sigla);
    if (c == componenti_.end()) {
        std::vector<Componente> componenti;
        for (db::Recordset rs = db::OpenDatabase("Arrangiamenti.mdb")
                                    .OpenRecordset("SELECT * FROM Arrangiamenti WHERE NumeroHotel = ? AND Sigla = ?",
                                                   {hotel_, sigla}, db::Reading::Whole);
             !rs.Eof(); rs.MoveNext())
            componenti.push_back({rs["CodiceVoce"].AsLong(), rs["Quantita"].AsDouble()});
        c = componenti_.emplace(sigla, std::move(componenti)).first;
    }
    return c->second;
}

// Tells a room number from the key of a line by type; for the latter ImportoGiorno asks for
// supplements with an empty number.
bool LettureSoggiorno::Stanza(const std::string& numero) {
    auto s = stanze_.find(numero);
    if (s == stanze_.end())
        s = stanze_
                .emplace(numero, !db::OpenDatabase("NumeriCamere.mdb")
                                      .OpenRecordset("SELECT * FROM NumeriCamere WHERE NumeroHotel = ? AND NumeroCamera = ?",
                                                     {hotel_, numero})
                                      .Eof())
                .first;
    return s->second;
}

// SupplementiRegistrati also reads the booking's company code from the globals. The map is keyed
// by room number alone, so that code must not change while this object is in use.
const std::vector<long>& LettureSoggiorno::Supplementi(const std::string& numero) {
    auto s = supplementi_.find(numero);
    if (s == supplementi_.end()) s = supplementi_.emplace(numero, SupplementiRegistrati(numero)).first;
    return s->second;
}

}  // namespace charges
