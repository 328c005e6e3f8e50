// The month records of "Disponibilita.mdb" as the board's writers edit them:
// read once, edited in memory by each writer in turn, stored together at the
// end; for one writer in its own transaction, or for a whole booking change
// (TabelloneDellaModifica), whose take-out and posting edit the same records.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "occupancy/occupancy.h"
#include "occupancy/posting_interno.h"
#include "platform/db/db.h"

namespace occupancy {

namespace interno {

namespace {

// A month record as the writers hold it.
template <class Testi>
struct MeseRaccolto : Testi {
    std::string chiave;  // as stored, or as made
    bool nuovo = false, modificato = false;
    void Registra() { modificato = true; }
};

template <class Testi>
using Raccolta = std::map<std::string, std::optional<MeseRaccolto<Testi>>>;  // nullopt: no record

constexpr const char* SelMonitor = "SELECT * FROM Monitor WHERE NumeroHotel = ? AND AMC = ?";
constexpr const char* SelTipi = "SELECT * FROM DisponibilitàTipi WHERE NumeroHotel = ? AND AMT = ?";

}  // namespace

class Archivio : public Tabelle {
public:
    Archivio(db::Database d, int16_t hotel) : d_(std::move(d)), hotel_(hotel) {}

    // The records held, to put back when a writer fails half-way.
    struct Stato {
        Raccolta<TestiMonitor> monitor;
        Raccolta<TestiTipi> tipi;
    };
    Stato Ricorda() const { return {monitor_, tipi_}; }
    void Torna(Stato s) {
        monitor_ = std::move(s.monitor);
        tipi_ = std::move(s.tipi);
    }

    std::vector<db::Recordset> Anticipa(const std::vector<MeseDaLeggere>& monitor, const std::vector<MeseDaLeggere>& tipi,
                                        const std::vector<db::DaAprire>& insieme) override {
        std::vector<db::DaAprire> letture = insieme;
        std::vector<std::string> chiavi;
        std::vector<bool> diTipi;
        const auto aggiungi = [&](const std::vector<MeseDaLeggere>& mesi, const auto& raccolta, const char* sql,
                                  bool tipo) {
            for (const MeseDaLeggere& m : mesi) {
                const std::string chiave = ChiaveMese(m.anno, m.mese, m.codice);
                const std::string piegata = PiegaMese(chiave);
                if (raccolta.count(piegata) ||
                    std::find(chiavi.begin(), chiavi.end(), piegata) != chiavi.end())
                    continue;
                letture.push_back({d_, sql, {hotel_, chiave}});
                chiavi.push_back(piegata);
                diTipi.push_back(tipo);
            }
        };
        aggiungi(monitor, monitor_, SelMonitor, false);
        aggiungi(tipi, tipi_, SelTipi, true);
        // One record alone costs its own read as well, when it is asked for.
        if (insieme.empty() && chiavi.size() < 2) return {};
        std::vector<db::Recordset> letti = db::OpenTogether(letture);
        for (size_t i = 0; i < chiavi.size(); ++i) {
            // A record that is missing stays so (a counters one is made when
            // its writer asks for it, from its type's rooms).
            db::Recordset& rs = letti[insieme.size() + i];
            if (diTipi[i]) {
                std::optional<MeseRaccolto<TestiTipi>>& m = tipi_[chiavi[i]];
                if (!rs.Eof()) Tieni(m, rs, "AMT");
            } else {
                std::optional<MeseRaccolto<TestiMonitor>>& m = monitor_[chiavi[i]];
                if (!rs.Eof()) Tieni(m, rs, "AMC");
            }
        }
        letti.erase(letti.begin() + static_cast<std::ptrdiff_t>(insieme.size()), letti.end());
        return letti;
    }

    std::unique_ptr<MeseCelle> Monitor(int anno, int mese, const std::string& camera, bool crea) override {
        const std::string chiave = ChiaveMese(anno, mese, camera);
        auto [it, daLeggere] = monitor_.try_emplace(PiegaMese(chiave));
        if (daLeggere) {
            db::Recordset rs = d_.OpenRecordset(SelMonitor, {hotel_, chiave});
            if (!rs.Eof()) Tieni(it->second, rs, "AMC");
        }
        std::optional<MeseRaccolto<TestiMonitor>>& m = it->second;
        if (!m) {
            if (!crea) return nullptr;
            m.emplace();
            static_cast<TestiMonitor&>(*m) = MonitorVuoto();
            m->chiave = chiave;
            m->nuovo = true;
        }
        return std::make_unique<CopiaMese<MeseCelle, TestiMonitor, MeseRaccolto<TestiMonitor>&>>(*m);
    }
    std::unique_ptr<MeseConti> Tipi(int anno, int mese, const std::string& tipo) override {
        const std::string chiave = ChiaveMese(anno, mese, tipo);
        auto [it, daLeggere] = tipi_.try_emplace(PiegaMese(chiave));
        std::optional<MeseRaccolto<TestiTipi>>& m = it->second;
        if (daLeggere) {
            db::Recordset rs = d_.OpenRecordset(SelTipi, {hotel_, chiave});
            if (!rs.Eof()) Tieni(m, rs, "AMT");
        }
        if (!m) {
            m.emplace();
            static_cast<TestiTipi&>(*m) = TipiNuovi(hotel_, tipo);
            m->chiave = chiave;
            m->nuovo = true;
        }
        return std::make_unique<CopiaMese<MeseConti, TestiTipi, MeseRaccolto<TestiTipi>&>>(*m);
    }
    const Colore* ColoreTenuto(const std::string& chiave) const override {
        const auto it = colori_.find(chiave);
        return it == colori_.end() ? nullptr : &it->second;
    }
    void TieniColore(const std::string& chiave, const Colore& colore) override { colori_[chiave] = colore; }
    Contratto GiorniContratto(long blocco, const std::string& dal, const std::string& al) override {
        return LeggiContratto(hotel_, blocco, dal, al);
    }
    void Scrivi() override {
        std::vector<db::DaEseguire> aggiornati;
        const auto raccogli = [&](auto& raccolta) {
            for (auto& [k, m] : raccolta)
                if (m && !m->nuovo && m->modificato) aggiornati.push_back(AggiornaMese(d_, hotel_, m->chiave, *m));
        };
        raccogli(monitor_);
        raccogli(tipi_);
        const std::vector<long long> cambiati = db::ExecuteTogether(aggiornati);
        // A record read for the writers is there until they are done, as
        // the booking lock keeps every other writer of the board away.
        for (size_t i = 0; i < cambiati.size(); ++i)
            if (cambiati[i] == 0)
                throw db::Error(3167, "Il record " + aggiornati[i].params.back().AsString() +
                                          " è stato cancellato da un'altra postazione (file " + d_.Name() + ").");
        // A record made new is stored whatever its writer did with it, as
        // opening it makes it.
        const auto inserisci = [&](auto& raccolta) {
            for (auto& [k, m] : raccolta)
                if (m && m->nuovo) InserisciMese(d_, hotel_, m->chiave, *m);
        };
        inserisci(monitor_);
        inserisci(tipi_);
        monitor_.clear();
        tipi_.clear();
    }

private:
    template <class Testi>
    static void Tieni(std::optional<MeseRaccolto<Testi>>& m, db::Recordset& rs, const char* chiave) {
        m.emplace();
        LeggiTesti(rs, *m);
        m->chiave = rs[chiave].AsString();
    }

    db::Database d_;
    int16_t hotel_;
    Raccolta<TestiMonitor> monitor_;
    Raccolta<TestiTipi> tipi_;
    std::map<std::string, Colore> colori_;
};

}  // namespace interno

// The records of the change, one archive per hotel it posts in.
struct TabelloneDellaModifica::Impl {
    std::map<int16_t, std::unique_ptr<interno::Archivio>> archivi;
    interno::Archivio& Di(int16_t hotel) {
        std::unique_ptr<interno::Archivio>& a = archivi[hotel];
        if (!a) a = std::make_unique<interno::Archivio>(db::OpenDatabase("Disponibilita.mdb"), hotel);
        return *a;
    }
};

namespace {
// The change under way in this process, while its board is open.
TabelloneDellaModifica::Impl* inCorso = nullptr;
}  // namespace

TabelloneDellaModifica::TabelloneDellaModifica() : p_(std::make_unique<Impl>()), prima_(inCorso) { inCorso = p_.get(); }

TabelloneDellaModifica::~TabelloneDellaModifica() { inCorso = prima_; }

void TabelloneDellaModifica::Scrivi() {
    if (p_->archivi.empty()) return;
    db::Database disp = db::OpenDatabase("Disponibilita.mdb");
    db::Transaction tr(disp);
    for (auto& [hotel, a] : p_->archivi) a->Scrivi();
    tr.Commit();
    p_->archivi.clear();
}

namespace interno {

void SulTabellone(int16_t hotel, const std::function<void(Tabelle&)>& scrivi) {
    if (inCorso) {
        Archivio& a = inCorso->Di(hotel);
        Archivio::Stato prima = a.Ricorda();
        try {
            scrivi(a);
        } catch (...) {
            a.Torna(std::move(prima));
            throw;
        }
        return;
    }
    db::Database disp = db::OpenDatabase("Disponibilita.mdb");
    db::Transaction tr(disp);
    Archivio a(disp, hotel);
    scrivi(a);
    a.Scrivi();
    tr.Commit();
}

}  // namespace interno

}  // namespace occupancy
