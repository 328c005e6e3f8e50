// The recount of the planning board, the per-type counters and the
// allotment usage from the stored bookings.
//
// Every booking that overlaps the days is posted again, by the posting's own
// code, into month records kept in memory: the counters start from a new
// record (the type's rooms free, nothing else) and add up as the posting
// adds them; each booking's board nights are kept apart, as claims on the
// cells. Then the stored records are compared with that, day by day within
// the range, and rewritten where they differ.
//
// The board is last-writer-wins: where bookings overlap (an overbooking, a
// block's room with its reservation), the order they were saved in decides,
// and that order is not stored. So a cell that shows one of the bookings
// (or reservations) holding the night is right as it is; a cell that shows
// none of them gets the one the saves would have written last: the
// highest-numbered booking, a block's reserved room over the block's own
// row. A block's room the period cut posted again (RegistraMonitor) shows
// the name and colour that writer gives, which is right too.
//
// Allotment usage counts what the stored "D" bookings draw, the way the
// save counts it (with option '*' the posting, else the save itself). A
// contract day's unused rooms move with its used ones, as the usage update
// moves them, except on expired days. A block's counters are posted with
// its contract as it stood before any booking drew on it, which is how a
// block saved before the bookings drawn from it was posted.
#include "occupancy/riconta.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "occupancy/occupancy.h"
#include "occupancy/posting_interno.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace occupancy {

namespace {

using namespace interno;
using text::Trim;

constexpr int Slot = 31;

// A key as the tables' text columns compare it: case and trailing blanks ignored.
std::string Piega(std::string_view s) {
    std::string out = text::RTrim(s);
    for (char& c : out) c = static_cast<char>(text::FoldCase(static_cast<unsigned char>(c)));
    return out;
}

std::string DueCifre(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }
std::string Aaaammgg(int anno, int mese, int giorno) {
    return std::to_string(anno) + DueCifre(mese) + DueCifre(giorno);
}
std::string Aaaamm(int anno, int mese) { return std::to_string(anno) + DueCifre(mese); }

bool Cifre(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// ---- Board cells ----------------------------------------------------------------

struct Cella {
    std::string uso, codice, cliente, rosso, verde, blu;
    bool operator==(const Cella&) const = default;
};

const Cella CellaVuota{" ", "     ", "   ", "   ", "   ", "   "};

// Blank as a new record has it, or as taking a booking out leaves it.
bool Vuota(const Cella& c) {
    return c.uso == " " && (c.codice == "     " || c.codice == "00000") && c.cliente == "   " && c.rosso == "   " &&
           c.verde == "   " && c.blu == "   ";
}

bool DiRiserva(const Cella& c) { return c.uso == "Y" && c.codice == "99999"; }

std::string Descrivi(const Cella& c) {
    return "[" + c.uso + "|" + c.codice + "|" + c.cliente + "|" + c.rosso + c.verde + c.blu + "]";
}

// The six texts of a board month.
struct Celle : TestiMonitor {
    static Celle Vuote() { return {MonitorVuoto()}; }
    Cella Giorno(int d) const {
        return {LeggiGiorno(Uso, 1, d), LeggiGiorno(Codice, 5, d), LeggiGiorno(Cliente, 3, d),
                LeggiGiorno(Red, 3, d), LeggiGiorno(Green, 3, d),  LeggiGiorno(Blue, 3, d)};
    }
    void Scrivi(int d, const Cella& c) {
        Uso = ScriviGiorno(Uso, 1, d, c.uso);
        Codice = ScriviGiorno(Codice, 5, d, c.codice);
        Cliente = ScriviGiorno(Cliente, 3, d, c.cliente);
        Red = ScriviGiorno(Red, 3, d, c.rosso);
        Green = ScriviGiorno(Green, 3, d, c.verde);
        Blue = ScriviGiorno(Blue, 3, d, c.blu);
    }
};

// A night held on the board once every booking is posted.
struct Pretesa {
    int32_t n = 0;        // 0: an allotment reservation
    bool blocco = false;  // a row of an allotment block
    Cella cella;
    std::optional<Cella> alternativa;  // the block's room as the period cut writes it
};

struct MesePretese {
    int anno = 0, mese = 0;
    std::string camera;
    std::array<std::vector<Pretesa>, Slot + 1> giorni;
};

// ---- Counters -------------------------------------------------------------------

struct Conti : TestiTipi {
    int anno = 0, mese = 0;
    std::string tipo;
};

struct CampoConti {
    const char* nome;
    std::string Conti::*campo;
};
// Occupate is not the posting's: it is left as it is.
const CampoConti CampiPostati[] = {{"Libere", &Conti::Libere},
                                   {"Confermate", &Conti::Confermate},
                                   {"Opzionate", &Conti::Opzionate},
                                   {"Allotment", &Conti::Allotment}};

// ---- The posting's month records in memory ----------------------------------

// A board month of the scratch records one posting writes into.
struct MeseTavola {
    int anno = 0, mese = 0;
    std::string camera;
    Celle celle = Celle::Vuote();
};
using Tavola = std::map<std::string, MeseTavola>;

using CelleMemoria = CopiaMese<MeseCelle, TestiMonitor, Celle&>;
using ContiMemoria = CopiaMese<MeseConti, TestiTipi, Conti&>;

class Memoria : public Tabelle {
public:
    explicit Memoria(int16_t hotel) : hotel_(hotel) {}

    // The board records the next writes go to.
    void SuTavola(Tavola* t) { tavola_ = t; }

    std::unique_ptr<MeseCelle> Monitor(int anno, int mese, const std::string& camera, bool crea) override {
        const std::string chiave = Piega(ChiaveMese(anno, mese, camera));
        auto it = tavola_->find(chiave);
        if (it == tavola_->end()) {
            if (!crea) return nullptr;
            it = tavola_->emplace(chiave, MeseTavola{anno, mese, Trim(camera)}).first;
        }
        return std::make_unique<CelleMemoria>(it->second.celle);
    }

    std::unique_ptr<MeseConti> Tipi(int anno, int mese, const std::string& tipo) override {
        const std::string chiave = Piega(ChiaveMese(anno, mese, tipo));
        auto it = conti_.find(chiave);
        if (!giornale_.contains(chiave))
            giornale_.emplace(chiave, it == conti_.end() ? std::nullopt : std::optional<Conti>(it->second));
        if (it == conti_.end()) it = conti_.emplace(chiave, Nuovo(anno, mese, tipo)).first;
        return std::make_unique<ContiMemoria>(it->second);
    }

    // As stored, but with the unused rooms the days had before any booking
    // drew on them.
    Contratto GiorniContratto(long blocco, const std::string& dal, const std::string& al) override {
        Contratto c = LeggiContratto(hotel_, blocco, dal, al);
        for (auto& [giorno, g] : c)
            if (g.scaduto != "S") g.nonUtilizzate += g.utilizzate;
        return c;
    }

    // A counters record as ApriMeseTipi makes it.
    Conti Nuovo(int anno, int mese, const std::string& tipo) {
        Conti c;
        c.anno = anno;
        c.mese = mese;
        c.tipo = Trim(tipo);
        const std::string zero = FormatoContatore(0), libere = FormatoContatore(Quantita(tipo));
        for (int g = 0; g < Slot; ++g) {
            c.Libere += libere;
            c.Occupate += zero;
        }
        c.Confermate = c.Opzionate = c.Allotment = c.Occupate;
        return c;
    }

    // One booking's counters are kept or dropped whole.
    void Inizia() { giornale_.clear(); }
    void Annulla() {
        for (auto& [chiave, prima] : giornale_) {
            if (prima)
                conti_[chiave] = *prima;
            else
                conti_.erase(chiave);
        }
        giornale_.clear();
    }

    const std::map<std::string, Conti>& ContiPostati() const { return conti_; }

private:
    long Quantita(const std::string& tipo) {
        const std::string chiave = Piega(Trim(tipo));
        if (const auto it = quantita_.find(chiave); it != quantita_.end()) return it->second;
        long camere = 0;
        if (db::FileExists("TipiCamere.mdb")) {
            db::Recordset t =
                db::OpenDatabase("TipiCamere.mdb")
                    .OpenRecordset("SELECT Quantita FROM TipiCamere WHERE NumeroHotel = ? AND Trim(Sigla) = ?",
                                   {hotel_, Trim(tipo)});
            if (!t.Eof()) camere = t["Quantita"].AsLong();
        }
        quantita_.emplace(chiave, camere);
        return camere;
    }

    int16_t hotel_;
    Tavola* tavola_ = nullptr;
    std::map<std::string, Conti> conti_;
    std::map<std::string, std::optional<Conti>> giornale_;
    std::map<std::string, long> quantita_;
};

// ---- The recount ------------------------------------------------------------------

// A `Riserva` row as the usage update selects it.
std::string ChiaveRiserva(db::Recordset& rs) {
    std::string k;
    for (const char* f :
         {"NumeroPrenotazione", "TipoDitta", "CodiceDitta", "TipoCamere", "DataAllotments", "NumeroCamera"})
        k += rs[f].AsString() + '\x1f';
    return k;
}

class Riconteggio {
public:
    Riconteggio(int16_t hotel, std::string_view dal, std::string_view al)
        : hotel_(hotel), dal_(Trim(dal)), al_(Trim(al)), memoria_(hotel) {
        // A day past the month's end (a period taken from rows as stored)
        // only stops at the month's end.
        for (const std::string* d : {&dal_, &al_})
            if (d->size() != 8 || !Cifre(*d) || DaTestoArchivio(*d).mese < 1 || DaTestoArchivio(*d).mese > 12)
                throw db::Error(3001, "Periodo da ricontare non valido: " + std::string(dal) + " - " + std::string(al));
        gDal_ = DaTestoArchivio(dal_);
        gAl_ = DaTestoArchivio(al_);
    }

    std::vector<std::string> Esegui(bool scrivi) {
        std::vector<std::string> differenze;
        if (dal_ > al_) return differenze;
        Prenotazioni();
        Riserve();
        ContaUso();
        // Without the file, checking (or a recount with nothing to post) makes none.
        std::optional<db::Database> disp;
        if (db::FileExists("Disponibilita.mdb") || (scrivi && (!pretese_.empty() || !memoria_.ContiPostati().empty())))
            disp = db::OpenDatabase("Disponibilita.mdb");
        std::optional<db::Transaction> tr;
        if (scrivi && disp) tr.emplace(*disp);
        Tabellone(disp ? &*disp : nullptr, scrivi, differenze);
        Contatori(disp ? &*disp : nullptr, scrivi, differenze);
        if (tr) tr->Commit();
        Allotment(scrivi, differenze);
        return differenze;
    }

private:
    // The days of the month within the range; false when none.
    bool GiorniNelPeriodo(int anno, int mese, int& primo, int& ultimo) const {
        const int m = anno * 100 + mese;
        if (mese < 1 || mese > 12 || m < gDal_.anno * 100 + gDal_.mese || m > gAl_.anno * 100 + gAl_.mese) return false;
        primo = m == gDal_.anno * 100 + gDal_.mese ? std::max(gDal_.giorno, 1) : 1;
        ultimo = std::min(GiorniDelMese(anno, mese), m == gAl_.anno * 100 + gAl_.mese ? gAl_.giorno : Slot);
        return primo <= ultimo;
    }

    std::string MeseDopoAl() const {
        return gAl_.mese == 12 ? Aaaamm(gAl_.anno + 1, 1) : Aaaamm(gAl_.anno, gAl_.mese + 1);
    }

    // Runs fn(rs, chiave, anno, mese, codice) on every month record the
    // query `sql` finds in the range whose key (field `campo`, at least
    // `minimo` characters) begins with a month; gives the folded keys met.
    template <class Fn>
    std::set<std::string> PerOgniMese(db::Database* disp, const char* sql, const char* campo, size_t minimo,
                                      const Fn& fn) {
        std::set<std::string> visti;
        if (!disp) return visti;
        db::Recordset rs = disp->OpenRecordset(sql, {hotel_, Aaaamm(gDal_.anno, gDal_.mese), MeseDopoAl()});
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string k = Trim(rs[campo].AsString());
            if (k.size() < minimo || !Cifre(k.substr(0, 6))) continue;
            const std::string chiave = Piega(k);
            visti.insert(chiave);
            fn(rs, chiave, std::stoi(k.substr(0, 4)), std::stoi(k.substr(4, 2)), k.substr(6));
        }
        return visti;
    }

    // The nights written into `t` within the range, as claims of booking n.
    void Raccogli(const Tavola& t, int32_t n, bool blocco, const Tavola* alternativa) {
        for (const auto& [chiave, m] : t) {
            int primo = 0, ultimo = 0;
            if (!GiorniNelPeriodo(m.anno, m.mese, primo, ultimo)) continue;
            const MeseTavola* alt = nullptr;
            if (alternativa)
                if (const auto it = alternativa->find(chiave); it != alternativa->end()) alt = &it->second;
            for (int d = primo; d <= ultimo; ++d) {
                Cella c = m.celle.Giorno(d);
                if (c.uso == " ") continue;
                MesePretese& mp = pretese_[chiave];
                if (mp.camera.empty()) mp = {m.anno, m.mese, m.camera, {}};
                Pretesa p{n, blocco, std::move(c), std::nullopt};
                if (alt && alt->celle.Giorno(d).uso != " ") p.alternativa = alt->celle.Giorno(d);
                mp.giorni[size_t(d)].push_back(std::move(p));
            }
        }
    }

    void Prenotazioni() {
        if (!db::FileExists("Camere_Prenotazione.mdb") || !db::FileExists("Scheda_Prenotazione.mdb")) return;
        std::set<int32_t> numeri;
        {
            db::Recordset rs = db::OpenDatabase("Camere_Prenotazione.mdb")
                                   .OpenRecordset(
                                       "SELECT NumeroPrenotazione FROM Camere_Prenotazione WHERE NumeroHotel = ? "
                                       "AND DataArrivo <= ? AND DataPartenza > ?",
                                       {hotel_, al_, dal_});
            for (; !rs.Eof(); rs.MoveNext()) numeri.insert(static_cast<int32_t>(rs["NumeroPrenotazione"].AsLong()));
        }
        const bool usoNelPosting = core::G().CodiceAssistenza.find('*') != std::string::npos;
        // Saved in numbering order, each from a clean state of its own nights.
        for (const int32_t n : numeri) {
            if (n <= 0) continue;  // rows kept under a workstation's working number
            const std::optional<PostingLetto> p = LeggiPosting(hotel_, n);
            if (!p) continue;
            const std::string& stato = p->t.stato;
            if (!TieneCamere(stato)) continue;  // posts nothing
            if (!usoNelPosting && stato == "D") UsoDelSalvataggio(*p);
            if (p->errore) continue;

            Tavola tavola;
            memoria_.SuTavola(&tavola);
            memoria_.Inizia();
            try {
                ScriviPosting(*p, memoria_, 1);
            } catch (const FuoriScala&) {
                memoria_.Annulla();  // the posting stops whole
                continue;
            }
            std::optional<Tavola> alternativa;
            if (stato == "R" && p->tabellone) alternativa = ComeTaglioPeriodo(*p);
            Raccogli(tavola, n, stato == "R", alternativa ? &*alternativa : nullptr);
            if (usoNelPosting)
                for (UsoAllotment& u : UsoDelPosting(*p, 1)) usi_.push_back(std::move(u));
        }
    }

    // A block's rooms as RegistraMonitor writes them, room by room.
    Tavola ComeTaglioPeriodo(const PostingLetto& p) {
        std::map<std::string, std::vector<Riga>> perCamera;
        for (const Riga& r : p.righe)
            if (!Trim(r.camera).empty()) perCamera[Piega(r.camera)].push_back(r);
        Tavola tutte;
        for (const auto& [camera, righe] : perCamera) {
            Tavola t;
            memoria_.SuTavola(&t);
            ScriviMonitorCamera(p, righe, memoria_, 1);
            for (auto& [chiave, m] : t) tutte[chiave] = std::move(m);
        }
        return tutte;
    }

    // What the save counts without option '*': every room row of a "D"
    // booking, under the allotment's type, for the holder the header names.
    void UsoDelSalvataggio(const PostingLetto& p) {
        const std::string& titolare = p.t.operatore;
        if (titolare != "A" && titolare != "D") return;
        const int32_t codice = static_cast<int32_t>(titolare == "A" ? p.t.codiceAgenzia : p.t.codiceDitta);
        std::map<std::string, std::string> tipiAllotment;
        if (db::FileExists("RifAllot_Prenotazione.mdb")) {
            db::Recordset rif = db::OpenDatabase("RifAllot_Prenotazione.mdb")
                                    .OpenRecordset(
                                        "SELECT NumeroCamera, TipoCameraPre, TipoCameraAll FROM RifAllot_Prenotazione WHERE "
                                        "NumeroHotel = ? AND NumeroPrenotazione = ?",
                                        {hotel_, p.n});
            for (; !rif.Eof(); rif.MoveNext())
                tipiAllotment.emplace(Piega(rif["NumeroCamera"].AsString()) + "\n" + Piega(rif["TipoCameraPre"].AsString()),
                                      Trim(rif["TipoCameraAll"].AsString()));
        }
        db::Recordset rs = db::OpenDatabase("Camere_Prenotazione.mdb")
                               .OpenRecordset(
                                   "SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND "
                                   "NumeroPrenotazione = ?",
                                   {hotel_, p.n});
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string camera = rs["NumeroCamera"].AsString();
            std::string tipo = Trim(rs["TipoCamera"].AsString());
            if (const auto it = tipiAllotment.find(Piega(camera) + "\n" + Piega(tipo)); it != tipiAllotment.end() && !it->second.empty())
                tipo = it->second;
            usi_.push_back({codice, titolare, rs["DataArrivo"].AsString(), rs["DataPartenza"].AsString(), tipo, camera,
                            static_cast<long>(rs["QuantitàCamere"].AsLong())});
        }
    }

    // The allotment reservations of the hotel's blocks.
    void Riserve() {
        if (!db::FileExists("Generico1.mdb")) return;
        struct Blocco {
            std::string nome;
            Colore colore;
        };
        std::map<long, std::optional<Blocco>> blocchi;
        db::Recordset rs =
            db::OpenDatabase("Generico1.mdb")
                .OpenRecordset("SELECT * FROM Camere_Riserva WHERE DataInizio <= ? AND DataFine >= ?", {al_, dal_});
        for (; !rs.Eof(); rs.MoveNext()) {
            const long codice = static_cast<long>(rs["CodiceAllotments"].AsLong());
            const std::string camera = rs["NumeroCamera"].AsString();
            const std::string primo = rs["DataInizio"].AsString(), ultimo = rs["DataFine"].AsString();
            if (Trim(camera).empty() || !core::CtrlData(std::string_view(DataVideo(primo))) ||
                !core::CtrlData(std::string_view(DataVideo(ultimo))))
                continue;
            auto it = blocchi.find(codice);
            if (it == blocchi.end()) {
                std::optional<Blocco> b;
                if (db::FileExists("Scheda_Prenotazione.mdb")) {
                    db::Recordset t = db::OpenDatabase("Scheda_Prenotazione.mdb")
                                          .OpenRecordset(
                                              "SELECT * FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND "
                                              "NumeroPrenotazione = ?",
                                              {hotel_, codice});
                    if (!t.Eof() && Trim(t["TipoPrenotazione"].AsString()) == "R") {
                        const bool agenzia = Trim(t["Operatore"].AsString()) == "A";
                        const long titolare = static_cast<long>(t[agenzia ? "CodiceAgenzia" : "CodiceDitta"].AsLong());
                        b = Blocco{core::FormattaCampo(std::string_view(t["Ditta"].AsString()), 0),
                                   ColoreCella("ALLOT", "D", titolare, hotel_)};
                    }
                }
                it = blocchi.emplace(codice, std::move(b)).first;
            }
            if (!it->second) continue;  // another hotel's block, or no block any more
            Tavola t;
            memoria_.SuTavola(&t);
            ScriviRiserva(memoria_, camera, primo, ultimo, it->second->nome, 1, it->second->colore);
            Raccogli(t, 0, false, nullptr);
        }
    }

    void ContaUso() {
        if (usi_.empty() || !db::FileExists("Allotments.mdb")) return;
        db::Database d = db::OpenDatabase("Allotments.mdb");
        for (const UsoAllotment& u : usi_) {
            if (Trim(u.inizio) > al_ || Trim(u.fine) <= dal_) continue;
            PercorriUso(d, hotel_, u, [&](db::Recordset& rs) {
                const std::string giorno = Trim(rs["DataAllotments"].AsString());
                if (giorno >= dal_ && giorno <= al_) uso_[ChiaveRiserva(rs)] += u.camere;
            });
        }
    }

    // What a cell should show, given what it shows. `comeTaglio` tells for a
    // block whether its room shows the period cut's cells.
    template <class ComeTaglio>
    static Cella Attesa(const Cella& ora, const std::vector<Pretesa>& pretese, const ComeTaglio& comeTaglio) {
        if (pretese.empty()) return Vuota(ora) ? ora : CellaVuota;
        for (const Pretesa& p : pretese)
            if (ora == p.cella || (p.alternativa && ora == *p.alternativa) || (p.n == 0 && DiRiserva(ora))) return ora;
        const Pretesa* scelta = nullptr;
        for (const Pretesa& p : pretese)
            if (p.n > 0 && !p.blocco) scelta = &p;
        if (!scelta)
            for (const Pretesa& p : pretese)
                if (p.n == 0) scelta = &p;
        if (!scelta) scelta = &pretese.back();
        return scelta->alternativa && comeTaglio(scelta->n) ? *scelta->alternativa : scelta->cella;
    }

    // Compares the range's days of a board month; true when something changed.
    bool ConfrontaMese(const std::string& chiave, int anno, int mese, const std::string& camera, Celle& celle,
                       std::vector<std::string>& differenze) {
        int primo = 0, ultimo = 0;
        if (!GiorniNelPeriodo(anno, mese, primo, ultimo)) return false;
        static const std::vector<Pretesa> nessuna;
        const auto it = pretese_.find(chiave);
        const auto pretese = [&](int d) -> const std::vector<Pretesa>& {
            return it == pretese_.end() ? nessuna : it->second.giorni[size_t(d)];
        };
        // A block's room rewritten by the period cut shows its cells: a
        // damaged night of it is written the same way.
        std::map<int32_t, int> taglio;
        for (int d = primo; d <= ultimo; ++d) {
            const Cella ora = celle.Giorno(d);
            for (const Pretesa& p : pretese(d))
                if (p.alternativa && !(*p.alternativa == p.cella))
                    taglio[p.n] += ora == *p.alternativa ? 1 : ora == p.cella ? -1 : 0;
        }
        const auto comeTaglio = [&](int32_t n) { return taglio[n] > 0; };
        bool cambiato = false;
        for (int d = primo; d <= ultimo; ++d) {
            const Cella ora = celle.Giorno(d);
            const Cella attesa = Attesa(ora, pretese(d), comeTaglio);
            if (attesa == ora) continue;
            differenze.push_back("Monitor " + camera + " " + Aaaammgg(anno, mese, d) + ": " + Descrivi(ora) +
                                 " invece di " + Descrivi(attesa));
            celle.Scrivi(d, attesa);
            cambiato = true;
        }
        return cambiato;
    }

    void Tabellone(db::Database* disp, bool scrivi, std::vector<std::string>& differenze) {
        const std::set<std::string> visti =
            PerOgniMese(disp, "SELECT * FROM Monitor WHERE NumeroHotel = ? AND AMC >= ? AND AMC < ?", "AMC", 7,
                        [&](db::Recordset& rs, const std::string& chiave, int anno, int mese, const std::string& camera) {
                            Celle celle;
                            LeggiTesti(rs, celle);
                            if (ConfrontaMese(chiave, anno, mese, camera, celle, differenze) && scrivi)
                                ScriviTesti(rs, celle);
                        });
        // Months of a room with no record yet.
        for (const auto& [chiave, mp] : pretese_) {
            if (visti.contains(chiave)) continue;
            Celle celle = Celle::Vuote();
            if (!ConfrontaMese(chiave, mp.anno, mp.mese, mp.camera, celle, differenze) || !scrivi) continue;
            std::optional<MeseMonitor> m = ApriMeseMonitor(*disp, hotel_, mp.anno, mp.mese, mp.camera);
            m->TestiMonitor::operator=(celle);
            m->Registra();
        }
    }

    // Compares the range's days of a counters month with the posted one;
    // true when something changed.
    bool ConfrontaConti(int anno, int mese, const std::string& tipo, Conti& ora, const Conti& attesi,
                        std::vector<std::string>& differenze, const char* nota) {
        int primo = 0, ultimo = 0;
        if (!GiorniNelPeriodo(anno, mese, primo, ultimo)) return false;
        bool cambiato = false;
        for (const CampoConti& f : CampiPostati) {
            std::string& campo = ora.*f.campo;
            for (int d = primo; d <= ultimo; ++d) {
                const long v = LeggiContatore(LeggiGiorno(campo, 5, d));
                const long atteso = LeggiContatore(LeggiGiorno(attesi.*f.campo, 5, d));
                if (v == atteso) continue;
                differenze.push_back("DisponibilitàTipi " + tipo + " " + Aaaammgg(anno, mese, d) + " " + f.nome + ": " +
                                     std::to_string(v) + " invece di " + std::to_string(atteso) + nota);
                campo = ScriviGiorno(campo, 5, d, FormatoContatore(atteso));
                cambiato = true;
            }
        }
        return cambiato;
    }

    void Contatori(db::Database* disp, bool scrivi, std::vector<std::string>& differenze) {
        const std::map<std::string, Conti>& postati = memoria_.ContiPostati();
        const std::set<std::string> visti = PerOgniMese(
            disp, "SELECT * FROM DisponibilitàTipi WHERE NumeroHotel = ? AND AMT >= ? AND AMT < ?", "AMT", 6,
            [&](db::Recordset& rs, const std::string& chiave, int anno, int mese, const std::string& tipo) {
                const auto it = postati.find(chiave);
                const Conti attesi = it != postati.end() ? it->second : memoria_.Nuovo(anno, mese, tipo);
                Conti ora{{}, anno, mese, tipo};
                LeggiTesti(rs, ora);
                if (!ConfrontaConti(anno, mese, tipo, ora, attesi, differenze, "") || !scrivi) return;
                rs.Edit();
                for (const CampoConti& f : CampiPostati) rs[f.nome] = ora.*f.campo;
                rs.Update();
            });
        // Months of a type with no record yet: one is made when the bookings
        // change what a new record would hold.
        for (const auto& [chiave, attesi] : postati) {
            if (visti.contains(chiave)) continue;
            Conti ora = memoria_.Nuovo(attesi.anno, attesi.mese, attesi.tipo);
            if (!ConfrontaConti(attesi.anno, attesi.mese, attesi.tipo, ora, attesi, differenze,
                                " (mese senza record)") ||
                !scrivi)
                continue;
            MeseTipi m = ApriMeseTipi(*disp, hotel_, attesi.anno, attesi.mese, attesi.tipo);
            m.Libere = ora.Libere;
            m.Confermate = ora.Confermate;
            m.Opzionate = ora.Opzionate;
            m.Allotment = ora.Allotment;
            m.Registra();
        }
    }

    void Allotment(bool scrivi, std::vector<std::string>& differenze) {
        if (!db::FileExists("Allotments.mdb")) return;
        db::Database d = db::OpenDatabase("Allotments.mdb");
        std::optional<db::Transaction> tr;
        if (scrivi) tr.emplace(d);
        db::Recordset rs = d.OpenRecordset(
            "SELECT * FROM Riserva WHERE NumeroHotel = ? AND DataAllotments >= ? AND DataAllotments <= ?",
            {hotel_, dal_, al_});
        for (; !rs.Eof(); rs.MoveNext()) {
            const auto it = uso_.find(ChiaveRiserva(rs));
            const bool toccata = it != uso_.end();
            const long usate = static_cast<long>(rs["CamereUtilizzate"].AsLong());
            const long nonUsate = static_cast<long>(rs["CamereNonUtilizzate"].AsLong());
            const std::string scaduto = Trim(rs["Scaduto"].AsString());
            const bool scadutoS = scaduto == "S";
            const long attese = toccata ? it->second : 0;
            const long nonAttese = scadutoS ? nonUsate : nonUsate - (attese - usate);
            const bool segna = toccata && !scadutoS && scaduto != "*";
            if (attese == usate && !segna) continue;
            std::string riga = "Riserva " + rs["NumeroPrenotazione"].AsString() + " " +
                               Trim(rs["TipoCamere"].AsString()) + " " + Trim(rs["DataAllotments"].AsString());
            if (!Trim(rs["NumeroCamera"].AsString()).empty()) riga += " camera " + Trim(rs["NumeroCamera"].AsString());
            riga += ": utilizzate " + std::to_string(usate) + " invece di " + std::to_string(attese) +
                    ", non utilizzate " + std::to_string(nonUsate) + " invece di " + std::to_string(nonAttese);
            if (segna) riga += ", Scaduto \"" + scaduto + "\" invece di \"*\"";
            differenze.push_back(std::move(riga));
            if (!scrivi) continue;
            rs.Edit();
            rs["CamereUtilizzate"] = attese;
            rs["CamereNonUtilizzate"] = nonAttese;
            if (segna) rs["Scaduto"] = "*";
            rs.Update();
        }
        if (tr) tr->Commit();
    }

    int16_t hotel_;
    std::string dal_, al_;
    Giorno gDal_, gAl_;
    Memoria memoria_;
    std::map<std::string, MesePretese> pretese_;
    std::vector<UsoAllotment> usi_;
    std::map<std::string, long> uso_;  // used rooms by `Riserva` row
};

}  // namespace

void RicontaOccupazione(int16_t hotel, std::string_view dal, std::string_view al) {
    Riconteggio(hotel, dal, al).Esegui(true);
}

std::vector<std::string> DifferenzeOccupazione(int16_t hotel, std::string_view dal, std::string_view al) {
    return Riconteggio(hotel, dal, al).Esegui(false);
}

}  // namespace occupancy
