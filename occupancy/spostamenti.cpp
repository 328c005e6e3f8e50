// Where the stored room changes put the guests, for what is shown and told.
#include "occupancy/spostamenti.h"

#include <algorithm>
#include <memory>

#include "core/globals.h"
#include "core/stagione.h"
#include "occupancy/posting_interno.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace occupancy {

namespace {

using text::Trim;

// Works out where stored room changes put the guests and how that shifts the type counters,
// without writing to the board. TrattiDelleRighe cuts each line's stay into pieces;
// ContatoriConCambi runs those pieces and the lines as stored through the ordinary posting code,
// on counters in memory, so that only the difference is left, as signed counts by month and type.
// Mese adds that difference to a stored record, and LiberePerCanale offers the free rooms of the
// result to the channels. Months and bookings are read on demand and remembered, so a
// ContatoriConCambi does not see changes stored after it read them.
constexpr const char* FileRighe = "Camere_Prenotazione.mdb";  // the board's season

// The bookings with a line with persons over the nights and a change dated
// before they end: a change falls in a stay of its booking, so one dated
// earlier still moves guests on them while that stay lasts.
constexpr const char* ConCambi =
    "SELECT NumeroPrenotazione FROM Cambio_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione > 0 AND "
    "DataCambio < ? AND NumeroPrenotazione In (Select NumeroPrenotazione From Camere_Prenotazione In "
    "'Camere_Prenotazione.mdb' Where NumeroHotel = ? and DataArrivo < ? and DataPartenza > ? and NumeroPersone > 0)";
constexpr const char* CamereHotel = "SELECT NumeroCamera, TipoCamera FROM NumeriCamere WHERE NumeroHotel = ?";

// A key as the tables' text columns compare it: letter case and trailing blanks ignored.
std::string Piega(std::string_view s) {
    std::string out = text::RTrim(s);
    for (char& c : out) c = static_cast<char>(text::FoldCase(static_cast<unsigned char>(c)));
    return out;
}

// Changes are matched by date and both rooms, so two with the same three values count as one and
// the same.
bool StessoCambio(const CambioRegistrato& a, const CambioRegistrato& b) {
    return a.data == b.data && text::EqualsNoCase(Trim(a.lasciata), Trim(b.lasciata)) &&
           text::EqualsNoCase(Trim(a.presa), Trim(b.presa));
}

// Whether the change puts guests in the room it takes, as the free-room check counts it.
bool Tiene(const std::optional<NottiCambio>& notti) {
    // The optional is tested first because the rest reads through it. Dates are YYYYMMDD texts, so
    // comparing them as text follows the calendar, and an empty span holds nothing.
    return notti && notti->persone && TieneCamere(notti->stato) && notti->dal < notti->al;
}

std::string DueCifre(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The five counters, each a text of 31 slots.
constexpr std::string TestiTipi::*Campi[] = {&TestiTipi::Libere, &TestiTipi::Occupate, &TestiTipi::Confermate,
                                             &TestiTipi::Opzionate, &TestiTipi::Allotment};
constexpr int Slot = 31;

TestiTipi Zeri() {
    TestiTipi t;
    std::string zeri;
    for (int g = 0; g < Slot; ++g) zeri += FormatoContatore(0);
    for (auto campo : Campi) t.*campo = zeri;
    return t;
}

// An entry can exist and still move nothing: a guest moved between two rooms of one type is added
// and taken out on the same nights, which leaves zeros.
bool Muove(const TestiTipi& t) {
    for (auto campo : Campi)
        for (int g = 1; g <= Slot; ++g)
            if (LeggiContatore(LeggiGiorno(t.*campo, 5, g)) != 0) return true;
    return false;
}

// The counters a posting writes, kept in memory from zero: what it adds and
// takes out, day by day. The board is not written.
class Mosse : public interno::Tabelle {
public:
    Mosse(int16_t hotel, std::map<std::string, TestiTipi>& mesi) : hotel_(hotel), mesi_(mesi) {}
    std::unique_ptr<interno::MeseCelle> Monitor(int, int, const std::string&, bool) override { return nullptr; }
    std::unique_ptr<interno::MeseConti> Tipi(int anno, int mese, const std::string& tipo) override {
        // The zeros go in only at the first posting on that month and type; later ones add to the
        // same entry. Map entries stay put when others are inserted, so the reference handed out
        // remains good.
        auto it = mesi_.try_emplace(Piega(ChiaveMese(anno, mese, tipo)), Zeri()).first;
        return std::make_unique<interno::CopiaMese<interno::MeseConti, TestiTipi, TestiTipi&>>(it->second);
    }
    interno::Contratto GiorniContratto(long blocco, const std::string& dal, const std::string& al) override {
        return interno::LeggiContratto(hotel_, blocco, dal, al);
    }

private:
    int16_t hotel_;
    // Owned by the caller, so that the two postings of a booking, and those of every other
    // booking, add up in one place.
    std::map<std::string, TestiTipi>& mesi_;
};

// The types of the rooms the changes leave and take and the nights they
// move the guests over, for a channel; nullopt when none moves anybody.
std::optional<core::DisponibilitaCanale> TipiDeiCambi(
    int16_t hotel, const std::vector<std::pair<CambioRegistrato, std::optional<NottiCambio>>>& cambi) {
    core::DisponibilitaCanale d;
    d.hotel = hotel;
    TipiDelleCamere tipi(hotel);
    for (const auto& [c, notti] : cambi) {
        if (!Tiene(notti)) continue;
        for (const std::string& camera : {c.lasciata, c.presa}) {
            const std::string tipo = tipi.Di(camera);
            if (!tipo.empty() && std::find(d.tipi.begin(), d.tipi.end(), tipo) == d.tipi.end()) d.tipi.push_back(tipo);
        }
        // An empty primo means no change seen yet; it sorts before any date, so std::min alone
        // would keep it empty. There is one span for all the types: 20240503-20240505 and
        // 20240504-20240508 give 20240503-20240508.
        d.primo = d.primo.empty() ? notti->dal : std::min(d.primo, notti->dal);
        d.ultimo = std::max(d.ultimo, notti->al);
    }
    if (d.tipi.empty()) return std::nullopt;
    return d;
}

}  // namespace

std::vector<Tratto> TrattiDelleRighe(int32_t n, const std::vector<RigaSpostabile>& righe,
                                     const std::vector<std::pair<CambioRegistrato, std::optional<NottiCambio>>>& cambi) {
    std::vector<CambioRegistrato> tutti;
    // All the changes go in, even those that hold no room, since they too count when following a
    // line from room to room.
    for (const auto& c : cambi) tutti.push_back(c.first);
    std::vector<Tratto> tratti;
    std::vector<std::vector<CambioRegistrato>> catene(righe.size());
    for (size_t i = 0; i < righe.size(); ++i) {
        const RigaSpostabile& r = righe[i];
        std::string fino = r.partenza;
        // A line by type has no room to be taken out of: it keeps its whole stay and an empty
        // chain, and can get a change only by date, below.
        if (!Trim(r.camera).empty()) {
            const std::string via = LasciataDal(r.camera, r.arrivo, r.partenza, n, tutti);
            if (!via.empty()) fino = via;
            catene[i] = CatenaDellaRiga(r.camera, r.arrivo, r.partenza, tutti);
        }
        // A line in room 12 over 20240503-20240508, left on 20240505, keeps 20240503-20240505.
        // Left on its arrival day, it has no piece of its own.
        if (r.arrivo < fino) tratti.push_back({i, Trim(r.camera), r.arrivo, fino, false});
    }
    for (const auto& [c, notti] : cambi) {
        if (!Tiene(notti)) continue;
        std::optional<size_t> riga;
        for (size_t i = 0; i < righe.size() && !riga; ++i)
            if (std::any_of(catene[i].begin(), catene[i].end(), [&](const CambioRegistrato& x) { return StessoCambio(x, c); }))
                riga = i;
        // Only for a change found in no chain. In both searches the first line wins, so a change
        // makes at most one piece and its guests are not counted twice.
        for (size_t i = 0; i < righe.size() && !riga; ++i)
            if (righe[i].arrivo <= c.data && c.data < righe[i].partenza) riga = i;
        if (riga) tratti.push_back({*riga, Trim(c.presa), notti->dal, notti->al, true});
    }
    return tratti;
}

std::set<int32_t> PrenotazioniConCambi(int16_t hotel, const std::string& dal, const std::string& al) {
    std::set<int32_t> v;
    if (!CiSonoCambi()) return v;
    // The values follow the question marks: change dated before `al`, then arrival before `al` and
    // departure after `dal`, which is how a stay overlaps a span whose end is excluded.
    db::Recordset rs = db::OpenDatabase("Cambio_Prenotazione.mdb").OpenRecordset(ConCambi, {hotel, al, hotel, al, dal});
    for (; !rs.Eof(); rs.MoveNext()) v.insert(static_cast<int32_t>(rs["NumeroPrenotazione"].AsLong()));
    return v;
}

std::string TipiDelleCamere::Di(std::string_view camera) {
    if (!tipi_) {
        // Filled before the file is looked for, so a missing file leaves an empty map: each room
        // then has type "" and the file is not tried again.
        tipi_.emplace();
        if (db::FileExists("NumeriCamere.mdb")) {
            db::Recordset rs = db::OpenDatabase("NumeriCamere.mdb").OpenRecordset(CamereHotel, {hotel_});
            for (; !rs.Eof(); rs.MoveNext())
                tipi_->emplace(Piega(rs["NumeroCamera"].AsString()), Trim(rs["TipoCamera"].AsString()));
        }
    }
    const auto it = tipi_->find(Piega(camera));
    return it == tipi_->end() ? std::string() : it->second;
}

// ---- The counters with the changes' moves --------------------------------------

void ContatoriConCambi::Leggi(int anno, int mese) {
    if (!mesiLetti_.insert({anno, mese}).second) return;
    const std::string dal = std::to_string(anno) + DueCifre(mese) + "01";
    // The first day of the next month, excluded: December 2024 runs from 20241201 to 20250101.
    const std::string al = mese == 12 ? std::to_string(anno + 1) + "0101" : std::to_string(anno) + DueCifre(mese + 1) + "01";
    for (int32_t n : PrenotazioniConCambi(hotel_, dal, al))
        if (prenotazioni_.insert(n).second) Aggiungi(n);
}

void ContatoriConCambi::Aggiungi(int32_t n) {
    using interno::PianoContatori;
    using interno::PostingLetto;
    using interno::Riga;
    std::optional<PostingLetto> p = interno::LeggiPosting(hotel_, n);
    if (!p || p->errore || p->piani.empty()) return;
    const auto cambi = NottiDeiCambi(hotel_, n, FileRighe);
    if (cambi.empty()) return;
    std::vector<RigaSpostabile> righe;
    // Same order as p->righe, so that Tratto::riga and PianoContatori::riga are indexes into the
    // same lines.
    for (const Riga& r : p->righe) righe.push_back({Trim(r.camera), r.arrivo, r.partenza});
    const std::vector<Tratto> tratti = TrattiDelleRighe(n, righe, cambi);

    // The booking as the posting would read it with its lines cut into the
    // pieces the changes make of them.
    PostingLetto spostata = *p;
    // Only the counters are wanted here, not the cells of the rooms.
    spostata.tabellone = false;
    spostata.righe.clear();
    spostata.piani.clear();
    bool mossa = false;
    for (const PianoContatori& piano : p->piani) {
        const Riga& r = p->righe[piano.riga];
        bool intera = false;
        for (const Tratto& t : tratti) {
            if (t.riga != piano.riga) continue;
            // Whole only if the line's own piece still covers the full stay; otherwise the booking
            // has moved even when no change piece gets counted.
            if (!t.daCambio && t.dal == r.arrivo && t.al == r.partenza) intera = true;
            const std::string tipo = t.daCambio ? tipi_.Di(t.camera) : piano.tipo;
            // Nights before the plan's first one were not counted, so they are not moved either.
            // With primaNotte 20240505, a piece 20240503-20240508 counts from 20240505 and a piece
            // 20240503-20240505 is skipped.
            const std::string prima = std::max(piano.primaNotte, t.dal);
            if (tipo.empty() || prima >= t.al) continue;
            Riga pezzo = r;
            pezzo.camera = t.camera;
            pezzo.tipoCamera = tipo;
            pezzo.arrivo = t.dal;
            pezzo.partenza = t.al;
            // The line goes in before its plan, which points to it as size() - 1.
            spostata.righe.push_back(std::move(pezzo));
            // A room drawn from a block stays drawn from the block's type.
            spostata.piani.push_back({spostata.righe.size() - 1, tipo, piano.tipoAllotment, prima});
            mossa = mossa || t.daCambio;
        }
        mossa = mossa || !intera;
    }
    if (!mossa) return;
    PostingLetto registrata = *p;
    registrata.tabellone = false;
    Mosse mosse(hotel_, mosse_);
    // The pieces are added, then the stored lines taken out. For a confirmed DBL room over
    // 20240503-20240508 moved to an SGL one on 20240505, the first two nights cancel out; on the
    // other three Libere is +1 for DBL and -1 for SGL, and Confermate the reverse.
    interno::ScriviPosting(spostata, mosse, 1);
    interno::ScriviPosting(registrata, mosse, 0);
}

std::optional<TestiTipi> ContatoriConCambi::Mese(int anno, int mese, std::string_view tipo,
                                                 const TestiTipi* registrato) {
    // Must come before the lookup: a booking read for another month may have left only part of
    // this month's moves in mosse_.
    Leggi(anno, mese);
    const auto it = mosse_.find(Piega(ChiaveMese(anno, mese, tipo)));
    if (it == mosse_.end() || !Muove(it->second)) {
        if (!registrato) return std::nullopt;
        return *registrato;
    }
    TestiTipi t;
    if (registrato) {
        t = *registrato;
    } else {
        // With no stored record, each day starts with all the type's rooms free and the other
        // counters at zero.
        const std::string libere = FormatoContatore(interno::CamereDelTipo(hotel_, tipo));
        t = Zeri();
        t.Libere.clear();
        for (int g = 0; g < Slot; ++g) t.Libere += libere;
    }
    for (auto campo : Campi)
        for (int g = 1; g <= Slot; ++g) {
            const long mossa = LeggiContatore(LeggiGiorno(it->second.*campo, 5, g));
            // Only slots with a move are rewritten: 9 stored and +1 moved gives 10.
            if (mossa != 0)
                t.*campo = ScriviGiorno(t.*campo, 5, g, FormatoContatore(LeggiContatore(LeggiGiorno(t.*campo, 5, g)) + mossa));
        }
    return t;
}

// ---- The channels ----------------------------------------------------------------

std::optional<core::DisponibilitaCanale> CambiPerCanale(int16_t hotel, int32_t n) {
    if (!CiSonoCambi()) return std::nullopt;
    return TipiDeiCambi(hotel, NottiDeiCambi(hotel, n, FileRighe));
}

core::CambiCanale::Libere LiberePerCanale(int16_t hotel) {
    // Shared, so that copies of the returned function use the same readings and keep them alive.
    auto conti = std::make_shared<ContatoriConCambi>(hotel);
    return [conti](const std::string& tipo, const std::string& giorno,
                   std::optional<long> registrate) -> std::optional<long> {
        // The day must be YYYYMMDD: "20240507" gives 2024, 5 and 7.
        const int anno = int(text::Val(giorno.substr(0, 4))), mese = int(text::Val(giorno.substr(4, 2)));
        const int g = int(text::Val(giorno.substr(6, 2)));
        // Only the free rooms are told: a record stands in for the stored one
        // with that slot, its other counters moved or not.
        std::optional<TestiTipi> registrato;
        if (registrate) {
            registrato = Zeri();
            registrato->Libere = ScriviGiorno(registrato->Libere, 5, g, FormatoContatore(*registrate));
        }
        const std::optional<TestiTipi> t = conti->Mese(anno, mese, tipo, registrato ? &*registrato : nullptr);
        if (!t) return std::nullopt;
        return LeggiContatore(LeggiGiorno(t->Libere, 5, g));
    };
}

std::optional<core::DisponibilitaCanale> DisponibilitaDeiCambi(int32_t n, const std::vector<CambioRegistrato>& cambi) {
    const int16_t hotel = core::G().NumeroHotel;
    if (cambi.empty() || !core::StagioneCorrente()) return std::nullopt;
    // The nights of each change depend on the booking's other stored changes too, not just on
    // those passed in.
    const std::vector<CambioRegistrato> registrati = CambiDellaPrenotazione(hotel, n);
    std::vector<std::pair<CambioRegistrato, std::optional<NottiCambio>>> notti;
    for (const CambioRegistrato& c : cambi)
        notti.emplace_back(c, NottiDelCambio(c, SoggiorniDelCambio(hotel, n, c.lasciata, FileRighe), registrati));
    const std::optional<core::DisponibilitaCanale> d = TipiDeiCambi(hotel, notti);
    if (!d) return std::nullopt;
    return core::DisponibilitaDeiTipi(d->tipi, d->primo, d->ultimo);
}

}  // namespace occupancy
