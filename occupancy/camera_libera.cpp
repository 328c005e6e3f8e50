// The free-room check: out-of-service periods, guests in house, other
// bookings. Each call reads the files afresh, so it sees what other
// workstations stored up to that moment; CamereOccupate reads them once for
// many rooms of one stay, and both judge the rows found by the same rules.
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "core/copia_programma.h"
#include "core/globals.h"
#include "core/righe_stagione.h"
#include "core/soggiorni.h"
#include "occupancy/cambi.h"
#include "occupancy/occupancy.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace occupancy {

namespace {

using Righe = CamereOccupate::Righe;

// Guests in house are looked at except for an option without a booking of
// its own; the booking's own guests are no conflict.
bool GuardaOspiti(const std::string& tipo, int32_t n) { return !(tipo == "O" && n <= 0); }

// Whose booking rows are no conflict. n > 0: booking n's; the working number:
// the allotment block drawn from; 0 (the save, whose own rows are already
// taken out): none. Any other n does not look at bookings (nullopt).
std::optional<std::optional<int32_t>> Escluso(int32_t n, const core::Globals& g) {
    if (n > 0) return std::optional<int32_t>(n);
    if (n == NumeroProvvisorio()) return std::optional<int32_t>(g.CodiceAllotment);
    if (n != 0) return std::nullopt;
    return std::optional<std::optional<int32_t>>(std::in_place);
}

// Whether the check is asked by a stored booking for one of its own rooms,
// so that its own stored changes are read as holders: not by the allotment
// block a new card draws from, nor by the save (n 0), whose lines are being
// written again and which asks its changes once every line is stored.
bool ChiedePerSe(int32_t n, const core::Globals& g) { return n > 0 && n != g.CodiceAllotment; }

// The texts of booking n's own stored changes (`cambi`) that take room
// `camera` on the nights `dal`-`al` (YYYYMMDD) from the party asking: a line
// of the room on those nights, up to its first change out of it, whose own
// chain never counts, nor the changes of `propri`.
std::vector<std::string> CambiPropri(int16_t hotel, int32_t n, const std::string& camera, const std::string& dal,
                                     const std::string& al, const std::vector<CambioRegistrato>& cambi,
                                     const std::vector<CambioRegistrato>& propri) {
    if (std::none_of(cambi.begin(), cambi.end(),
                     [&](const CambioRegistrato& c) { return text::EqualsNoCase(c.presa, text::Trim(camera)); }))
        return {};
    std::vector<CambioRegistrato> suoi = CatenaDellaRiga(camera, dal, al, cambi);
    suoi.insert(suoi.end(), propri.begin(), propri.end());
    const std::string via = LasciataDal(camera, dal, al, n, cambi);
    const std::string fine = !via.empty() && via > dal ? via : al;
    return CambiPropriNellaCamera(camera, dal, fine,
                                  RigheDellaPrenotazione(hotel, n, core::G().PrefissoStagione + "Camere_Prenotazione.mdb"),
                                  cambi, suoi);
}

// The verdict on the rows found for one room; the last finding leaves its
// reason in TestoAppoggio, an allotment block its number in PrenotazioneTrovata.
// `esatta` tells whether the rows' order could change that reason.
bool Giudica(const Righe& r, bool ospiti, bool prenotazioni, int32_t n, core::Globals& g, bool* esatta = nullptr,
             int32_t ospitiDi = 0, std::set<std::string>* chi = nullptr) {
    const auto trovato = [&](std::string voce) {
        if (chi) chi->insert(std::move(voce));
    };
    bool libera = true, certa = true;
    g.PrenotazioneTrovata = 0;
    if (r.inagibile) {
        libera = false;
        g.TestoAppoggio = "Trovata Camera Inagibile";
        trovato(g.TestoAppoggio);
    }
    if (ospiti && !r.ospiti.empty()) {
        bool propri = false;
        long long ultima = 0;
        for (const auto& [progressivo, prenotazione] : r.ospiti) {
            ultima = progressivo;
            if ((n > 0 && prenotazione == n) || ultima == n || (ospitiDi > 0 && prenotazione == ospitiDi)) propri = true;
        }
        if (!propri) {
            libera = false;
            g.TestoAppoggio = "Trovato Cliente n. " + std::to_string(ultima);
            certa = std::all_of(r.ospiti.begin(), r.ospiti.end(), [&](const auto& o) { return o.first == ultima; });
            for (const auto& o : r.ospiti) trovato("Trovato Cliente n. " + std::to_string(o.first));
        }
    }
    if (prenotazioni) {
        // The asking booking's own changes that put another party of it in
        // the room, found before the other bookings, whose reason then stands.
        for (const std::string& propria : r.proprie) {
            libera = false;
            g.PrenotazioneTrovata = 0;
            g.TestoAppoggio = propria;
            trovato(propria);
        }
        // The rows of a status that holds its rooms take the room (tested
        // here: a list of texts in the criterion costs more than the few
        // rows it would spare). The last row found decides the reason; rows
        // of one booking give the same.
        std::optional<std::pair<bool, long long>> prima;
        for (const auto& [trovata, stato] : r.prenotazioni) {
            const StatoPrenotazione* s = StatoDi(stato);
            if (!s || !s->tieneCamere) continue;
            libera = false;
            if (trovata < 0) {
                // Another booking's stored room change into the room (the
                // status of the stay it falls in), found before the lines.
                if (!prima) {
                    prima.emplace(false, trovata);
                    certa = true;
                } else if (*prima != std::pair(false, trovata)) {
                    certa = false;
                }
                g.PrenotazioneTrovata = 0;
                g.TestoAppoggio = "Trovato Cambio Camera della Prenotazione n. " + std::to_string(-trovata);
                trovato(g.TestoAppoggio);
                continue;
            }
            const bool allotment = s->contatore == ContatoreStato::Allotment;
            if (!prima) {
                prima.emplace(allotment, trovata);
                certa = true;
            } else if (*prima != std::pair(allotment, trovata)) {
                certa = false;
            }
            if (allotment) {
                g.PrenotazioneTrovata = static_cast<int32_t>(trovata);
                g.TestoAppoggio = "Trovata Prenotazione (Allotment) n. " + std::to_string(trovata);
            } else {
                g.PrenotazioneTrovata = 0;
                g.TestoAppoggio = "Trovata Prenotazione n. " + std::to_string(trovata);
            }
            trovato(g.TestoAppoggio);
        }
    }
    if (esatta) *esatta = certa;
    return libera;
}

// A room number as the data layer compares it: trailing blanks and letter
// case ignored, leading blanks kept.
std::string Piega(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    std::string out(s);
    for (char& c : out) c = static_cast<char>(text::FoldCase(static_cast<unsigned char>(c)));
    return out;
}

constexpr const char* kInagibili = "SELECT NumeroCamera FROM Camere_Inagibili WHERE NumeroHotel = ?{camera} "
                                   "AND DataInizio < ? AND DataFine >= ?";
constexpr const char* kOspiti =
    "SELECT NumeroCamera, NumeroProgressivo, NumeroPrenotazione FROM Scheda_Cliente WHERE NumeroHotel = ?{camera} "
    "AND Partito <> ? AND DataArrivo < ? AND DataPartenza > ? AND NumeroProgressivo > 0";
constexpr const char* kPrenotazioni =
    "SELECT NumeroCamera, NumeroPrenotazione, TipoPrenotazione, DataArrivo, DataPartenza FROM Camere_Prenotazione "
    "WHERE NumeroHotel = ?{camera} AND DataArrivo < ? AND DataPartenza > ? AND NumeroPersone > 0 AND "
    "NumeroPrenotazione > 0";
// Stored bookings' room changes that may put guests in a room, or take them
// out of one, on the nights asked: those dated before the nights end (and,
// for every room, from the first arrival of the lines met, since a change
// falls in a stay of its booking); for one room, those into it or out of it.
constexpr const char* kCambi =
    "SELECT NumeroPrenotazione, DataCambio, NumeroCameraP, NumeroCameraD, Registrazione FROM Cambio_Prenotazione WHERE "
    "NumeroHotel = ? AND NumeroPrenotazione > 0 AND DataCambio < ?{camera} ORDER BY DataCambio, NumeroPrenotazione";
constexpr const char* kCambiCamera = " AND (NumeroCameraP = ? OR NumeroCameraD = ?)";
constexpr const char* kCambiDal = " AND DataCambio >= ?";

// The text for one room (its number bound after the hotel) or for every room.
std::string Testo(const char* sql, bool unaCamera) {
    return text::Replace(sql, "{camera}", unaCamera ? " AND NumeroCamera = ?" : "");
}
// The same with `altro` added and, for every room, `ordine`: the order of an
// index that starts with the departures, which SQLite then walks from the
// stay's first day on, where in the order the rows were stored it would read
// the whole past of the hotel. (Out-of-service periods are few: read as stored.)
std::string Testo(const char* sql, bool unaCamera, std::string_view altro, std::string_view ordine) {
    std::string t = Testo(sql, unaCamera);
    t += altro;
    if (!unaCamera) t += ordine;
    return t;
}

// The rows of the stay for one room (`camera`) or for every room of the
// hotel (nullopt), each handed to `fn` with its room. The bookings are the
// season's open: an archived season's booking is checked against that
// season's rooms and changes, as every other road of it reads them.
std::string FileRighe() { return core::G().PrefissoStagione + "Camere_Prenotazione.mdb"; }
struct Lettura {
    int16_t hotel;
    std::string dal, al;  // YYYYMMDD
    std::optional<std::string> camera;

    db::Params Valori(std::initializer_list<db::Value> altri) const {
        db::Params p{hotel};
        // Values are built in place here: GCC 12 takes the move of a
        // temporary db::Value for a read of an uninitialised member.
        if (camera) p.emplace_back(*camera);
        for (const db::Value& v : altri) p.push_back(v);
        return p;
    }
    // The out-of-service periods and the guest cards are the front desk's
    // files: a hotel without it has neither, and neither is made here.
    template <class Fn>
    void Inagibili(Fn fn) const {
        if (!db::FileExists("Generico.mdb")) return;
        db::Database d = db::OpenDatabase("Generico.mdb");
        db::Recordset rs = d.OpenRecordset(Testo(kInagibili, camera.has_value()), Valori({al, dal}), db::Reading::Whole);
        for (; !rs.Eof(); rs.MoveNext()) fn(rs["NumeroCamera"]);
    }
    template <class Fn>
    void Ospiti(Fn fn) const {
        if (!db::FileExists("Scheda_Cliente.mdb")) return;
        db::Database d = db::OpenDatabase("Scheda_Cliente.mdb");
        db::Recordset rs =
            d.OpenRecordset(Testo(kOspiti, camera.has_value(), "", " ORDER BY DataPartenza"), Valori({"S", al, dal}),
                            db::Reading::Whole);
        for (; !rs.Eof(); rs.MoveNext())
            fn(rs["NumeroCamera"], rs["NumeroProgressivo"].AsLong(), rs["NumeroPrenotazione"].AsLong());
    }
    // The booking rows over the stay, but for the nights a room change
    // of the booking took its guests out of the row's room before the
    // stay asked begins; then the changes of other bookings that put their
    // guests in a room on those nights (`cambio` for those); the changes
    // of booking `propri` (the one asking, 0 none) are no other's.
    template <class Fn, class FnCambio>
    void Prenotazioni(const std::optional<int32_t>& escluso, Fn fn, FnCambio cambio, int32_t propri = 0) const {
        struct Riga {
            db::Value camera;
            int32_t prenotazione;
            std::string stato, arrivo, partenza;
        };
        std::vector<Riga> righe;
        // One room's changes do not hang on its rows: read with them.
        std::vector<db::DaAprire> letture;
        {
            db::Params p = Valori({al, dal});
            if (escluso) p.emplace_back(*escluso);
            std::string altro = escluso ? " AND NumeroPrenotazione <> ?" : "";
            // Every room's rows: walked from the stay's first day up to
            // where the longest stay stored could still reach it, and from
            // as far back as it could start.
            if (!camera)
                if (const auto limiti = core::LimitiSoggiorni(hotel, FileRighe(), dal, al)) {
                    altro += " AND DataArrivo >= ?";
                    p.emplace_back(limiti->arrivoDal);
                    if (!limiti->partenzaAl.empty()) {
                        altro += " AND DataPartenza <= ?";
                        p.emplace_back(limiti->partenzaAl);
                    }
                }
            letture.push_back({db::OpenDatabase(FileRighe()),
                               Testo(kPrenotazioni, camera.has_value(), altro,
                                     " ORDER BY DataPartenza, DataArrivo, NumeroPersone, NumeroPrenotazione"),
                               std::move(p)});
        }
        const bool cambiInsieme = camera && CiSonoCambi();
        if (cambiInsieme)
            letture.push_back({db::OpenDatabase("Cambio_Prenotazione.mdb"),
                               text::Replace(kCambi, "{camera}", kCambiCamera),
                               {hotel, al, *camera, *camera}});
        std::vector<db::Recordset> letti = db::OpenTogether(letture);
        {
            // Each field found by its name once, not at every row of the walk.
            db::Recordset& rs = letti[0];
            const db::Field camera = rs["NumeroCamera"], numero = rs["NumeroPrenotazione"],
                            stato = rs["TipoPrenotazione"], arrivo = rs["DataArrivo"], partenza = rs["DataPartenza"];
            for (; !rs.Eof(); rs.MoveNext())
                righe.push_back({camera.Get(), static_cast<int32_t>(numero.AsLong()), text::Trim(stato.AsString()),
                                 arrivo.AsString(), partenza.AsString()});
        }
        std::vector<CambioRegistrato> cambi, incerti;
        if (cambiInsieme || (!camera && CiSonoCambi() && !righe.empty())) {
            if (!cambiInsieme) {
                std::string primo = righe.front().arrivo;
                for (const Riga& r : righe) primo = std::min(primo, r.arrivo);
                letti.push_back(db::OpenDatabase("Cambio_Prenotazione.mdb")
                                    .OpenRecordset(text::Replace(kCambi, "{camera}", kCambiDal), {hotel, al, primo}));
            }
            db::Recordset& rs = letti[1];
            // The file is every season's: a change of another season's
            // booking of the number moves nobody here. One stored before the
            // mark that no season's booking can take moves nobody out of a
            // room, but the room it takes stays held (`incerti`).
            std::map<int32_t, core::MarcaPrenotazione> marche;
            for (; !rs.Eof(); rs.MoveNext()) {
                const int32_t b = static_cast<int32_t>(rs["NumeroPrenotazione"].AsLong());
                if ((escluso && b == *escluso) || (propri != 0 && b == propri)) continue;
                auto m = marche.find(b);
                if (m == marche.end()) m = marche.emplace(b, core::LeggiMarca(hotel, b, core::G().PrefissoStagione)).first;
                const auto di = m->second.DiChi("Cambio_Prenotazione", rs["Registrazione"].Get(), rs["DataCambio"].Get());
                if (di == core::MarcaPrenotazione::Di::Altrui) continue;
                (di == core::MarcaPrenotazione::Di::Sua ? cambi : incerti)
                    .push_back({b, rs["DataCambio"].AsString(), text::Trim(rs["NumeroCameraP"].AsString()),
                                text::Trim(rs["NumeroCameraD"].AsString())});
            }
        }
        for (const Riga& r : righe) {
            if (!cambi.empty() && !r.camera.IsNull()) {
                const std::string lasciata =
                    LasciataDal(r.camera.AsString(), r.arrivo, r.partenza, r.prenotazione, cambi);
                if (!lasciata.empty() && lasciata <= dal) continue;
            }
            fn(r.camera, r.prenotazione, r.stato);
        }
        // The stays of each booking's room left, read once.
        std::map<std::pair<int32_t, std::string>, std::vector<SoggiornoCambio>> soggiorni;
        for (const std::vector<CambioRegistrato>* elenco : {&cambi, &incerti})
            for (const CambioRegistrato& c : *elenco) {
                if (camera && !text::EqualsNoCase(c.presa, text::Trim(*camera))) continue;
                auto k = soggiorni.find({c.prenotazione, text::UCase(c.lasciata)});
                if (k == soggiorni.end())
                    k = soggiorni.emplace(std::pair(c.prenotazione, text::UCase(c.lasciata)),
                                          SoggiorniDelCambio(hotel, c.prenotazione, c.lasciata, FileRighe())).first;
                const std::optional<NottiCambio> notti = NottiDelCambio(c, k->second, cambi);
                if (!notti || !notti->persone || !TieneCamere(notti->stato)) continue;
                if (notti->dal < al && notti->al > dal) cambio(c.presa, c.prenotazione, notti->stato);
            }
    }
};

}  // namespace

int32_t NumeroProvvisorio() { return core::NumeroDiLavoro(); }

namespace {

// The free-room check; `altrePrenotazioni` false passes over other
// bookings' nights, and only a room out of service or a guest in house counts.
bool Controlla(const std::string& camera, const std::string& arrivo, const std::string& partenza,
               const std::string& tipo, int32_t n, int32_t ospitiDi, bool altrePrenotazioni,
               std::set<std::string>* chi = nullptr, const std::vector<CambioRegistrato>& propri = {},
               const std::vector<CambioRegistrato>* giaLetti = nullptr) {
    core::Globals& g = core::G();
    const Lettura l{g.NumeroHotel, DataArchivio(arrivo), DataArchivio(partenza), camera};
    Righe r;
    // Out of service: the last day is included.
    l.Inagibili([&](const db::Field&) { r.inagibile = true; });
    const bool ospiti = GuardaOspiti(tipo, n);
    if (ospiti) l.Ospiti([&](const db::Field&, long long progressivo, long long prenotazione) {
        r.ospiti.emplace_back(progressivo, prenotazione);
    });
    const auto escluso = altrePrenotazioni ? Escluso(n, g) : std::nullopt;
    if (escluso) {
        // A booking's stored room change is told apart by its number made
        // negative, and read before the lines, whose reason then stands.
        std::vector<std::pair<long long, std::string>> cambi;
        Lettura propria = l;
        // The nights the booking's own change took its guests out of the room
        // are not asked of the room: another booking may hold them.
        const int32_t io = n > 0 ? n : ospitiDi > 0 ? ospitiDi : n == NumeroProvvisorio() ? n : 0;
        if (io != 0) {
            const std::vector<CambioRegistrato> suoi =
                giaLetti && io == (n > 0 ? n : ospitiDi) ? *giaLetti : CambiDellaPrenotazione(g.NumeroHotel, io);
            if (ChiedePerSe(n, g)) r.proprie = CambiPropri(g.NumeroHotel, n, camera, l.dal, l.al, suoi, propri);
            const std::string via = LasciataDal(camera, propria.dal, propria.al, io, suoi);
            if (!via.empty() && via > propria.dal) propria.al = via;
        }
        propria.Prenotazioni(
            *escluso,
            [&](const db::Value&, long long prenotazione, std::string stato) {
                r.prenotazioni.emplace_back(prenotazione, std::move(stato));
            },
            [&](const std::string&, int32_t prenotazione, const std::string& stato) {
                cambi.emplace_back(-static_cast<long long>(prenotazione), stato);
            },
            io);
        r.prenotazioni.insert(r.prenotazioni.begin(), cambi.begin(), cambi.end());
    }
    return Giudica(r, ospiti, escluso.has_value(), n, g, nullptr, ospitiDi, chi);
}

}  // namespace

bool CtrlCameraOccupata(const std::string& camera, const std::string& arrivo, const std::string& partenza,
                        const std::string& tipo, int32_t n, int32_t ospitiDi,
                        const std::vector<CambioRegistrato>& propri, const std::vector<CambioRegistrato>* suoi) {
    return Controlla(camera, arrivo, partenza, tipo, n, ospitiDi, true, nullptr, propri, suoi);
}

std::set<std::string> OccupantiCamera(const std::string& camera, const std::string& arrivo,
                                      const std::string& partenza, const std::string& tipo, int32_t n,
                                      bool altrePrenotazioni, const std::vector<CambioRegistrato>& propri) {
    // The check leaves its reason in the shared values: put back as they were.
    core::Globals& g = core::G();
    const std::string testo = g.TestoAppoggio;
    const int32_t trovata = g.PrenotazioneTrovata;
    std::set<std::string> chi;
    Controlla(camera, arrivo, partenza, tipo, n, 0, altrePrenotazioni, &chi, propri);
    g.TestoAppoggio = testo;
    g.PrenotazioneTrovata = trovata;
    return chi;
}

bool CtrlCameraSenzaPrenotazioni(const std::string& camera, const std::string& arrivo, const std::string& partenza,
                                 const std::string& tipo, int32_t n) {
    return Controlla(camera, arrivo, partenza, tipo, n, 0, false);
}

bool CtrlCameraDelloStato(std::string_view stato, const std::string& camera, const std::string& arrivo,
                          const std::string& partenza, const std::string& tipo, int32_t n,
                          const std::vector<CambioRegistrato>& propri) {
    return TieneCamere(stato) ? CtrlCameraOccupata(camera, arrivo, partenza, tipo, n, 0, propri)
                              : CtrlCameraSenzaPrenotazioni(camera, arrivo, partenza, tipo, n);
}

CamereOccupate::CamereOccupate(const std::string& arrivo, const std::string& partenza, const std::string& tipo,
                               int32_t n)
    : arrivo_(arrivo), partenza_(partenza), tipo_(tipo), n_(n) {
    core::Globals& g = core::G();
    const Lettura l{g.NumeroHotel, DataArchivio(arrivo), DataArchivio(partenza), std::nullopt};
    // A row without a room number is no room's: `NumeroCamera = ?` never meets it.
    const auto righeDi = [&](const db::Value& v) -> Righe* { return v.IsNull() ? nullptr : &camere_[Piega(v.AsString())]; };
    const auto righe = [&](const db::Field& camera) -> Righe* { return righeDi(camera.Get()); };
    l.Inagibili([&](const db::Field& camera) {
        if (Righe* r = righe(camera)) r->inagibile = true;
    });
    if (GuardaOspiti(tipo, n)) l.Ospiti([&](const db::Field& camera, long long progressivo, long long prenotazione) {
        if (Righe* r = righe(camera)) r->ospiti.emplace_back(progressivo, prenotazione);
    });
    const auto escluso = Escluso(n, g);
    prenotazioni_ = escluso.has_value();
    if (escluso)
        l.Prenotazioni(
            *escluso,
            [&](const db::Value& camera, long long prenotazione, std::string stato) {
                if (Righe* r = righeDi(camera)) r->prenotazioni.emplace_back(prenotazione, std::move(stato));
            },
            [&](const std::string& camera, int32_t prenotazione, const std::string& stato) {
                auto& v = camere_[Piega(camera)].prenotazioni;
                v.insert(v.begin(), {-static_cast<long long>(prenotazione), stato});
            });
    if (escluso && ChiedePerSe(n, g)) {
        const std::vector<CambioRegistrato> suoi = CambiDellaPrenotazione(g.NumeroHotel, n);
        std::set<std::string> prese;
        for (const CambioRegistrato& c : suoi)
            if (prese.insert(Piega(c.presa)).second)
                if (std::vector<std::string> v = CambiPropri(g.NumeroHotel, n, c.presa, l.dal, l.al, suoi, {}); !v.empty())
                    camere_[Piega(c.presa)].proprie = std::move(v);
    }
}

bool CamereOccupate::Libera(const std::string& camera) {
    static const Righe nessuna;
    const auto it = camere_.find(Piega(camera));
    bool esatta = true;
    const Righe& righe = it == camere_.end() ? nessuna : it->second;
    const bool libera = Giudica(righe, GuardaOspiti(tipo_, n_), prenotazioni_, n_, core::G(), &esatta);
    if (!libera) {
        dubbia_.reset();
        if (!esatta) dubbia_ = camera;
    }
    liberaDopo_ = libera;
    return libera;
}

void CamereOccupate::Ragione() {
    if (!dubbia_) return;
    CtrlCameraOccupata(*dubbia_, arrivo_, partenza_, tipo_, n_);
    if (liberaDopo_) core::G().PrenotazioneTrovata = 0;
    dubbia_.reset();
}

}  // namespace occupancy
