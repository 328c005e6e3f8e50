#pragma once
// The posting split in its reading and its writing, so that the recount can
// replay it: what a booking posts is read once (LeggiPosting) and written
// into month records that a Tabelle hands out, either the records of
// "Disponibilita.mdb" inside the posting's transaction or records the
// recount keeps in memory. Only the occupancy engine uses this header.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "occupancy/occupancy.h"
#include "platform/db/db.h"

namespace occupancy::interno {

// A board month as a writer edits it (31 slots per text); Registra stores it.
struct MeseCelle : TestiMonitor {
    virtual ~MeseCelle() = default;
    bool modificato = false;
    virtual void Registra() = 0;
};

// A counters month as a writer edits it.
struct MeseConti : TestiTipi {
    virtual ~MeseConti() = default;
    bool modificato = false;
    virtual void Registra() = 0;
};

// The texts of a month record read from `rs`, 31 slots each; ScriviTesti
// stores them all (Edit to Update). MonitorVuoto: a board month all blanks.
void LeggiTesti(db::Recordset& rs, TestiMonitor& t);
void LeggiTesti(db::Recordset& rs, TestiTipi& t);
void ScriviTesti(db::Recordset& rs, const TestiMonitor& t);
TestiMonitor MonitorVuoto();
// A month record's texts stored over the record of its key (AMC, AMT as
// stored), as one statement to send with others; a new record stored.
db::DaEseguire AggiornaMese(db::Database& disponibilita, int16_t hotel, const std::string& amc, const TestiMonitor& t);
db::DaEseguire AggiornaMese(db::Database& disponibilita, int16_t hotel, const std::string& amt, const TestiTipi& t);
void InserisciMese(db::Database& disponibilita, int16_t hotel, const std::string& amc, const TestiMonitor& t);
void InserisciMese(db::Database& disponibilita, int16_t hotel, const std::string& amt, const TestiTipi& t);
// A month's key, or another key text, as the tables compare it (letter case
// and trailing blanks ignored).
std::string PiegaMese(std::string_view chiave);
// The texts of a new counters record of the type, as ApriMeseTipi makes it.
TestiTipi TipiNuovi(int16_t hotel, std::string_view tipo);
// The rooms of the type (`TipiCamere.Quantita`, 0 without a row): what a new
// counters record has free on every day.
long CamereDelTipo(int16_t hotel, std::string_view tipo);

// A month a writer edits as a copy of the texts of `Fonte`, the record of
// the archive (held) or a month the recount keeps (referred to, `Fonte&`).
// Registra hands the texts back and, for a record, stores it.
template <class Mese, class Testi, class Fonte>
class CopiaMese : public Mese {
public:
    explicit CopiaMese(Fonte fonte) : fonte_(static_cast<Fonte&&>(fonte)) {
        static_cast<Testi&>(*this) = static_cast<const Testi&>(fonte_);
    }
    void Registra() override {
        static_cast<Testi&>(fonte_) = static_cast<const Testi&>(*this);
        if constexpr (requires { fonte_.Registra(); }) fonte_.Registra();
        this->modificato = false;
    }

private:
    Fonte fonte_;
};

// A contract day of an allotment block, by "YYYYMMDD".
struct GiornoContratto {
    std::string tipo, scaduto;
    long totale = 0, nonUtilizzate = 0;
    long utilizzate = 0;  // not read by the posting
};
using Contratto = std::multimap<std::string, GiornoContratto>;

// A month record a writer is going to edit: of a room (board) or a room type (counters).
struct MeseDaLeggere {
    int anno = 0, mese = 0;
    std::string codice;
};

// Where a posting reads and writes its month records.
class Tabelle {
public:
    virtual ~Tabelle() = default;
    // The records the writers are about to ask for, read now where they are
    // read apart, with the other reads `insieme` asks (their recordsets
    // returned, in order): on a server all of them not read yet go together
    // in one round trip.
    virtual std::vector<db::Recordset> Anticipa(const std::vector<MeseDaLeggere>& /*monitor*/,
                                                const std::vector<MeseDaLeggere>& /*tipi*/,
                                                const std::vector<db::DaAprire>& insieme) {
        return db::OpenTogether(insieme);
    }
    // The board month of the room; when missing, a new blank one, or
    // nullptr with `crea` false.
    virtual std::unique_ptr<MeseCelle> Monitor(int anno, int mese, const std::string& camera, bool crea) = 0;
    // The counters month of the type, made when missing as ApriMeseTipi makes it.
    virtual std::unique_ptr<MeseConti> Tipi(int anno, int mese, const std::string& tipo) = 0;
    // Contract days of block `blocco` from `dal` up to the day before `al`.
    virtual Contratto GiorniContratto(long blocco, const std::string& dal, const std::string& al) = 0;
    // Stores the months the writers registered, where they are kept apart
    // from where they are read (the archive's records).
    virtual void Scrivi() {}
    // A cells' colour read by a writer, kept with the records it wrote
    // (`chiave`: the category, the owner and its code), for the next writer
    // of the same owner; none where nothing is kept.
    virtual const Colore* ColoreTenuto(const std::string& /*chiave*/) const { return nullptr; }
    virtual void TieniColore(const std::string& /*chiave*/, const Colore& /*colore*/) {}
};

// Runs a writer on the month records of "Disponibilita.mdb" of the hotel.
// Each record is read once, however many writers edit it, and the records
// edited are stored together: one round trip on a server for those stored
// over, one for each made new. While a booking change has its board open
// (TabelloneDellaModifica) the writer edits the change's records, stored
// when the change stores its board; a writer that throws leaves them as they
// were before it. Otherwise the records are the writer's own, stored in one
// transaction when it ends well. Contract days are read as stored.
void SulTabellone(int16_t hotel, const std::function<void(Tabelle&)>& scrivi);

// Contract days as stored in `Riserva` ("Allotments.mdb"; none without the file).
Contratto LeggiContratto(int16_t hotel, long blocco, const std::string& dal, const std::string& al);

// ---- A booking as the posting reads it ----------------------------------------

struct Testata {
    std::string stato, nome, ditta, agenzia, commento, operatore, scadenza;
    long codiceDitta = 0, codiceAgenzia = 0, codiceAllotment = 0;
};

// A room row with persons.
struct Riga {
    int32_t prenotazione = 0;
    std::string camera, tipoCamera, arrivo, partenza, stato;
    long quantita = 0;
};

// What one room row does to the counters.
struct PianoContatori {
    size_t riga = 0;  // in PostingLetto::righe
    std::string tipo, tipoAllotment, primaNotte;
};

struct ValoriCella {
    std::string lettera, numero;
    Colore colore;
};

// The colour of a category for an owner, as ColoreCella gives it, split in
// its read (to send with others) and what is made of the rows read.
db::DaAprire LetturaColore(std::string_view categoria, std::string_view utente, long codice, int16_t hotel);
Colore ColoreLetto(db::Recordset& rs, std::string_view utente, long codice);

struct PostingLetto {
    int16_t hotel = 0;
    int32_t n = 0;
    Testata t;
    std::vector<Riga> righe;
    // A row with a bad date: the posting stops whole, with a message.
    bool errore = false;
    std::vector<PianoContatori> piani;
    bool tabellone = false;  // the board is written
    // The cells' values; their colour, which only writing them needs, is
    // read by the posting, with its month records, for the owner below.
    ValoriCella valori;
    std::string categoria, utente;
    long codice = 0;
    bool nomeOspite = false;
    std::vector<std::string> nomiOspite;  // by row
};

// Booking n of the hotel, read as AggiornaDisponibilita reads it; nullopt
// without a header.
std::optional<PostingLetto> LeggiPosting(int16_t hotel, int32_t n);

// The board and the counters of a booking read without error (segno not 0
// posts, 0 takes out), in the order the posting writes them. A counter that
// does not fit throws FuoriScala half-way.
void ScriviPosting(const PostingLetto& p, Tabelle& tabelle, int16_t segno);

// A call of AggiornaUsoAllotment.
struct UsoAllotment {
    int32_t codiceTitolare = 0;
    std::string tipoTitolare, inizio, fine, tipoCamera, camera;
    long camere = 0;
};

// The usage the posting of a booking read without error counts with option
// '*' (segno not 0 adds, 0 gives back), in its order.
std::vector<UsoAllotment> UsoDelPosting(const PostingLetto& p, int16_t segno);

// The nights RegistraMonitor writes for the rows of one room (`righe`, with
// persons, of booking `p.n`): false, with nothing written, when the status
// has no board, the number does not fit or a row has a bad date.
bool ScriviMonitorCamera(const PostingLetto& p, const std::vector<Riga>& righe, Tabelle& tabelle, int16_t segno);

// The nights RegistraMonitorAllot writes for a reservation, the dates
// checked already.
void ScriviRiserva(Tabelle& tabelle, const std::string& camera, const std::string& primo, const std::string& ultimo,
                   const std::string& nome, int16_t segno, const Colore& colore);

// Calls fn on each `Riserva` row (hotel given) that AggiornaUsoAllotment
// changes for `uso`, the recordset standing on it; `allotments` is
// "Allotments.mdb".
void PercorriUso(db::Database& allotments, int16_t hotel, const UsoAllotment& uso,
                 const std::function<void(db::Recordset&)>& fn);

}  // namespace occupancy::interno
