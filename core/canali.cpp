#include "core/dates.h"
#include "core/canali.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "core/globals.h"
#include "core/stagione.h"
#include "core/testo.h"
#include "core/modifica.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/files/lock.h"
#include "platform/files/noted.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace core {

namespace {

// ---- dates as day numbers (no shared state touched) -----------------------------

long GiornoAssoluto(int a, int m, int g) {  // days since 1970-01-01, proleptic Gregorian
    a -= m <= 2;
    const long era = (a >= 0 ? a : a - 399) / 400;
    const long yoe = a - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + g - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void DaGiornoAssoluto(long z, int& a, int& m, int& g) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    g = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    a = int(yoe + era * 400 + (m <= 2));
}

int Cifre(std::string_view s, size_t da, size_t n) {
    int v = 0;
    for (size_t i = da; i < da + n && i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// A date as YYYYMMDD or DD/MM/YYYY; a malformed one is a type mismatch.
long GiornoDa(std::string_view data) {
    const std::string d = text::Trim(data);
    int a = -1, m = -1, g = -1;
    if (d.size() == 8) {
        a = Cifre(d, 0, 4), m = Cifre(d, 4, 2), g = Cifre(d, 6, 2);
    } else if (d.size() == 10 && d[2] == '/' && d[5] == '/') {
        g = Cifre(d, 0, 2), m = Cifre(d, 3, 2), a = Cifre(d, 6, 4);
    }
    if (a < 0 || m < 1 || m > 12 || g < 1 || g > 31) throw ErroreFile(13, "Data non valida: " + d);
    return GiornoAssoluto(a, m, g);
}

std::string YYYYMMDD(long giorno) {
    int a, m, g;
    DaGiornoAssoluto(giorno, a, m, g);
    return text::ZeroFill(a, 4) + text::ZeroFill(m, 2) + text::ZeroFill(g, 2);
}

// YYYYMMDD -> DD/MM/YYYY by position, as the exchange files want it.
std::string GGMMAAAA(std::string_view yyyymmdd) {
    return DataVideo(yyyymmdd);
}

// A comma inside a value would shift every later field of a channel line.
std::string SenzaVirgole(std::string_view s) { return text::Replace(s, ",", " "); }

bool Separatore(char c) { return c == '/' || c == '\\'; }

// A folder named by a settings file, joined to a name of ours. The folder
// must exist (no ".." step out of it is taken); a missing end separator is
// supplied so the file lands inside it, not beside it.
std::string PercorsoInCartella(std::string cartella, std::string_view nome, std::string_view fileImpostazioni) {
    std::string componente;
    for (size_t i = 0; i <= cartella.size(); ++i) {
        if (i == cartella.size() || Separatore(cartella[i])) {
            if (componente == "..")
                throw ErroreFile(75, "La cartella indicata in " + std::string(fileImpostazioni) +
                                         " non è ammessa: " + cartella);
            componente.clear();
        } else {
            componente += cartella[i];
        }
    }
    std::error_code ec;
    const auto percorso = files::Resolve(cartella.empty() ? "." : cartella);
    if (!percorso || !std::filesystem::is_directory(*percorso, ec))
        throw ErroreFile(76, "Cartella non trovata: " + cartella + " (" + std::string(fileImpostazioni) + ")");
    if (!cartella.empty() && !Separatore(cartella.back())) cartella += '/';
    return cartella + std::string(nome);
}

std::vector<std::string> LeggiImpostazioni(std::string_view nome) {
    auto righe = files::ReadLines(nome);
    if (!righe) throw ErroreFile(53, "File non trovato: " + std::string(nome));
    return *righe;
}

const std::string& Riga(const std::vector<std::string>& righe, size_t n, std::string_view nome) {
    if (n > righe.size()) throw ErroreFile(62, "Il file " + std::string(nome) + " è incompleto");
    return righe[n - 1];
}

std::string SezioneWeb(int16_t sezione) { return "[INFO" + std::to_string(sezione) + "]"; }

// The clock as a second count, for the next free channel file name.
long long Secondi(const files::DateTime& t) {
    return (GiornoAssoluto(t.year, t.month, t.day) * 24LL + t.hour) * 3600 + t.minute * 60 + t.second;
}

std::string Timbro(long long s) {
    const long giorno = long(s / 86400);
    const long resto = long(s % 86400);
    return YYYYMMDD(giorno) + text::ZeroFill(resto / 3600, 2) + text::ZeroFill(resto / 60 % 60, 2) +
           text::ZeroFill(resto % 60, 2);
}

// Two channel files of one second (the availability file and the room-change
// file of one save, or two workstations) would share a name; this lock makes
// picking a free name and writing the file one step across workstations.
class BloccoCanale {
public:
    explicit BloccoCanale(std::string_view seguito = {}) : lock_("WBValuesRooms.lck") {
        if (!lock_.TryLock(10000))
            throw ErroreFile(75, "File dei canali occupato da un'altra postazione" + std::string(seguito));
    }

private:
    files::DataFolderLock lock_;
};

// A file of the data folder given another name, as the folder's listing
// of the action then sees it.
void Rinomina(const std::string& da, const std::string& a, std::error_code& ec) {
    std::filesystem::rename(files::PathFor(da), files::PathFor(a), ec);
    if (ec) return;
    files::Noted(files::PathFor(da), false);
    files::Noted(files::PathFor(a), true);
}

// Room-change lines not yet in a channel file wait in files of their own,
// named so that they sort in the order written (time stamp first) and never
// taken for a channel file; each names the workstation and copy that wrote
// it, so that two writers never pick one name.
constexpr std::string_view kPrefissoSospesi = "CanaleDaDire";

std::string NomeSospeso() {
    const std::string radice = std::string(kPrefissoSospesi) + Timbro(Secondi(files::Now())) + "-" +
                               std::to_string(files::PCLocal()) + "-" + std::to_string(G().CopiaPostazione + 1) + "-";
    for (int n = 1;; ++n) {
        std::string nome = radice + std::to_string(n) + ".txt";
        if (!files::Exists(nome)) return nome;
    }
}

// Under the channel lock: every waiting set of lines becomes a channel file,
// oldest first, each by a rename, so it is told once and whole, and before
// whatever the writer holding the lock writes next.
std::vector<std::string> RisolviInCorso();

void DiciSospesi() {
    // In the order written: a change's kept lines before a set of the same
    // second, which comes after that change.
    std::vector<std::pair<std::string, std::string>> ordine;
    for (std::string& tenuto : RisolviInCorso())
        ordine.emplace_back(tenuto.substr(tenuto.find('_') + 1, 14) + "0", std::move(tenuto));
    for (std::string& sospeso : files::List(std::string(kPrefissoSospesi) + "*.txt"))
        ordine.emplace_back(sospeso.substr(kPrefissoSospesi.size(), 14) + "1", std::move(sospeso));
    std::stable_sort(ordine.begin(), ordine.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [chiave, sospeso] : ordine) {
        const std::string nome = NomeFileCanale();
        std::error_code ec;
        Rinomina(sospeso, nome, ec);
        if (ec) throw ErroreFile(75, "Impossibile scrivere il file " + nome + " con le righe di " + sospeso);
    }
}

// The room rows of one booking of the hotel.
db::Recordset CamereDellaPrenotazione(int16_t hotel, int32_t numeroPrenotazione) {
    return db::OpenDatabase("Camere_Prenotazione.mdb")
        .OpenRecordset("Select * From Camere_Prenotazione Where NumeroHotel = ? and NumeroPrenotazione = ?",
                       {hotel, numeroPrenotazione});
}

}  // namespace

namespace {

void ScriviFileCanale(const std::vector<std::string>& righe) {
    BloccoCanale blocco;
    DiciSospesi();
    const std::string nome = NomeFileCanale();
    if (!files::WriteLines(nome, righe)) throw ErroreFile(75, "Impossibile scrivere il file " + nome);
}

// A room the booking lost is told by no later save (its rows are gone, and
// the snapshot is spent): its lines are kept in a file before anything can
// stop them reaching the channel (the lock held elsewhere past the wait, a
// kill while waiting), and become a channel file with the first write that
// gets the lock, this one or the next on any workstation. `scritte` runs
// once they are kept.
void ScriviVariazioniCanale(const std::vector<std::string>& righe, const std::function<void()>& scritte) {
    const std::string sospeso = NomeSospeso();
    if (!files::WriteLines(sospeso, righe)) throw ErroreFile(75, "Impossibile scrivere il file " + sospeso);
    scritte();
    BloccoCanale blocco(": le variazioni delle camere saranno scritte nel prossimo file dei canali");
    DiciSospesi();
}

CambiCanale& Cambi() {
    static CambiCanale c;
    return c;
}

// The lines of `d`'s file: every line's values start on the period's first
// day, so that day heads every line; the free rooms as the counters hold
// them now, with what the stored room changes move.
std::vector<std::string> RigheDisponibilita(const DisponibilitaCanale& d) {
    const long da = GiornoDa(d.primo), a = GiornoDa(d.ultimo);
    db::Recordset contatori = db::OpenDatabase("Disponibilita.mdb").OpenRecordset("DisponibilitàTipi");
    const CambiCanale::Libere libere = Cambi().libere ? Cambi().libere(d.hotel) : CambiCanale::Libere();
    std::vector<std::string> righe;
    for (const std::string& tipo : d.tipi) {
        std::string riga = GGMMAAAA(d.primo) + "," + tipo + ",Avail,";
        for (long giorno = da; giorno <= a; ++giorno) {
            const std::string data = YYYYMMDD(giorno);
            std::optional<long> valore;
            if (contatori.FindFirst("NumeroHotel = ? and AMT = ?", {d.hotel, data.substr(0, 6) + tipo})) {
                const int g = Cifre(data, 6, 2);
                const std::string slot = text::Mid(contatori["Libere"].AsString(), (g - 1) * 5 + 1, 5);
                valore = long(text::Val(slot));
            }
            if (libere)
                valore = libere(tipo, data, valore, std::find(d.mossi.begin(), d.mossi.end(), tipo) != d.mossi.end());
            if (valore) riga += std::to_string(*valore);
            riga += ",";
        }
        righe.push_back(std::move(riga));
    }
    return righe;
}

// The mapping database of the channel set up in the data folder and the
// criterion a type is found by; nullptr when there is none.
struct Mappa {
    const char* file;
    const char* criterio;
};
const Mappa* MappaCanale() {
    static constexpr Mappa mappe[] = {
        {"Wubook.mdb", "Sigla = ?"},
        {"VBooking.mdb", "Sigla = ?"},
        {"HotelBB.mdb", "QXRooms = ?"},
        {"Madeep.mdb", "Sigla = ?"},
        {"ParityRate.mdb", "QXRooms = ?"},
        {"LeoRevoo.mdb", "QXRooms = ?"},
        {"SimpleBooking.mdb", "QXRooms = ?"},
        {"QX_IB_Base.mdb", "RoomCodeQX = ? and RoomLevel = 1"},
    };
    const auto mappa = std::find_if(std::begin(mappe), std::end(mappe),
                                    [](const Mappa& m) { return db::FileExists(m.file); });
    return mappa == std::end(mappe) ? nullptr : mappa;
}

// Adds `codice` to d's types when the channel knows it and it is not there yet.
void AggiungiTipo(DisponibilitaCanale& d, db::Recordset& rooms, const Mappa& mappa, const std::string& codice) {
    if (codice.empty() || std::find(d.tipi.begin(), d.tipi.end(), codice) != d.tipi.end()) return;
    if (rooms.FindFirst(mappa.criterio, {codice})) d.tipi.push_back(codice);
}

}  // namespace

// ---- Channel availability ----------------------------------------------------------

std::string NomeFileCanale() {
    for (long long s = Secondi(files::Now());; ++s) {
        std::string nome = "WBValuesRooms" + Timbro(s) + ".txt";
        if (!files::Exists(nome)) return nome;
    }
}

void AggiornaWuBook(int32_t numeroPrenotazione) {
    if (const std::optional<DisponibilitaCanale> d = DisponibilitaDaDire(numeroPrenotazione))
        ScriviDisponibilitaCanale(*d);
}

std::optional<DisponibilitaCanale> DisponibilitaDaDire(int32_t numeroPrenotazione) {
    // The room rows and counters read are the current season's.
    if (!StagioneCorrente()) return std::nullopt;
    const Mappa* mappa = MappaCanale();
    if (!mappa) return std::nullopt;  // no channel set up in this data folder

    DisponibilitaCanale d;
    d.hotel = G().NumeroHotel;
    {
        db::Recordset rooms = db::OpenDatabase(mappa->file).OpenRecordset("Rooms");
        db::Recordset camere = CamereDellaPrenotazione(d.hotel, numeroPrenotazione);
        for (camere.FindFirst("NumeroPrenotazione = ?", {numeroPrenotazione}); !camere.NoMatch();
             camere.FindNext("NumeroPrenotazione = ?", {numeroPrenotazione})) {
            const std::string codice = text::Trim(camere["TipoCamera"].AsString());
            if (!rooms.FindFirst(mappa->criterio, {codice})) continue;
            const std::string arrivo = text::Trim(camere["DataArrivo"].AsString());
            const std::string partenza = text::Trim(camere["DataPartenza"].AsString());
            if (std::find(d.tipi.begin(), d.tipi.end(), codice) == d.tipi.end()) d.tipi.push_back(codice);
            d.primo = d.primo.empty() ? arrivo : std::min(d.primo, arrivo);
            d.ultimo = d.ultimo.empty() ? partenza : std::max(d.ultimo, partenza);
        }
    }
    std::optional<DisponibilitaCanale> risultato;
    if (!d.tipi.empty()) risultato = std::move(d);
    // The types of the rooms the booking's changes move its guests between,
    // over the nights they move them.
    if (Cambi().tipi)
        if (const std::optional<DisponibilitaCanale> c = Cambi().tipi(G().NumeroHotel, numeroPrenotazione))
            UnisciDisponibilita(risultato, DisponibilitaDeiTipiMossi(c->tipi, c->primo, c->ultimo));
    if (!risultato) return std::nullopt;
    // A malformed date fails the change that reads it, not the file after it.
    GiornoDa(risultato->primo), GiornoDa(risultato->ultimo);
    return risultato;
}

std::optional<DisponibilitaCanale> DisponibilitaDeiTipiMossi(const std::vector<std::string>& tipi, const std::string& primo,
                                                        const std::string& ultimo) {
    if (!StagioneCorrente()) return std::nullopt;
    const Mappa* mappa = MappaCanale();
    if (!mappa) return std::nullopt;
    DisponibilitaCanale d{G().NumeroHotel, {}, primo, ultimo, {}};
    {
        db::Recordset rooms = db::OpenDatabase(mappa->file).OpenRecordset("Rooms");
        for (const std::string& tipo : tipi) AggiungiTipo(d, rooms, *mappa, text::Trim(tipo));
    }
    if (d.tipi.empty()) return std::nullopt;
    d.mossi = d.tipi;
    GiornoDa(d.primo), GiornoDa(d.ultimo);
    return d;
}

void UnisciDisponibilita(std::optional<DisponibilitaCanale>& a, const std::optional<DisponibilitaCanale>& b) {
    if (!b) return;
    if (!a) {
        a = b;
        return;
    }
    for (const std::string& tipo : b->tipi)
        if (std::find(a->tipi.begin(), a->tipi.end(), tipo) == a->tipi.end()) a->tipi.push_back(tipo);
    for (const std::string& tipo : b->mossi)
        if (std::find(a->mossi.begin(), a->mossi.end(), tipo) == a->mossi.end()) a->mossi.push_back(tipo);
    a->primo = std::min(a->primo, b->primo);
    a->ultimo = std::max(a->ultimo, b->ultimo);
}

void ImpostaCambiCanale(const CambiCanale& c) { Cambi() = c; }

void ScriviDisponibilitaCanale(const DisponibilitaCanale& d) {
    // Another workstation's change moves the counters while holding the
    // booking lock: read and written under it, the file carries the board as
    // it stands, and a later file of theirs reads what this one read or more.
    BloccoPrenotazioni blocco;
    if (!BloccoPrenotazioniPreso() && !blocco.Prendi(10000))
        throw ErroreFile(75, "Archivio delle prenotazioni occupato da un'altra postazione: il file della disponibilità "
                             "del canale non è stato scritto");
    ScriviFileCanale(RigheDisponibilita(d));
}

// ---- Channel room changes ------------------------------------------------------------

void ScriviSnapshotCanale(int16_t numeroHotel, int32_t numeroPrenotazione, const std::vector<CameraSnapshot>& camere) {
    SnapshotCanale foto{numeroHotel, numeroPrenotazione, {}};
    for (const CameraSnapshot& c : camere)
        foto.Camere.push_back({text::Trim(c.NumeroCamera), text::Trim(c.DataArrivo), text::Trim(c.DataPartenza),
                               text::Trim(c.Preferenze)});
    G().SnapshotCamere = std::move(foto);
}

namespace {

struct VoceCanale {
    std::string camera, arrivo, partenza, azione, riferimento;
};

// A room as the channel's lines name it: a numeric room as its number (0101
// is 101); a room with letters as it is named, since its number alone would
// be another room.
std::string CameraDelCanale(std::string camera) {
    if (!camera.empty() && std::all_of(camera.begin(), camera.end(), [](char c) { return c >= '0' && c <= '9'; }))
        camera = std::to_string(std::stoll(camera));
    return SenzaVirgole(camera);
}

std::string RigaCanale(const VoceCanale& v, int32_t numeroPrenotazione, std::string_view tipoRecord) {
    return GGMMAAAA(v.arrivo) + "," + GGMMAAAA(v.partenza) + "," + CameraDelCanale(v.camera) + "," +
           std::to_string(numeroPrenotazione) + "," + std::string(tipoRecord) + "," + v.azione + "," +
           SenzaVirgole(v.riferimento) + ",";
}

// The rooms the booking had and has no more: those of `tolte` (going from
// the tables with the change, whether or not they are gone yet), then those
// of the load's snapshot that are not among them and the booking's rows no
// longer hold. The snapshot is this booking's only when this copy's load
// took it from this booking; another booking's stays for that booking's save.
std::vector<VoceCanale> CamereTolte(db::Recordset& camere, int32_t numeroPrenotazione,
                                    const std::vector<CameraSnapshot>& tolte, bool propria) {
    std::vector<CameraSnapshot> prima = tolte;
    if (propria)
        for (const CameraSnapshot& c : G().SnapshotCamere.Camere)
            if (std::none_of(tolte.begin(), tolte.end(), [&](const CameraSnapshot& t) {
                    return text::EqualsNoCase(text::Trim(t.NumeroCamera), text::Trim(c.NumeroCamera));
                }))
                prima.push_back(c);
    std::vector<VoceCanale> voci;
    for (size_t i = 0; i < prima.size(); ++i) {
        const CameraSnapshot& c = prima[i];
        const std::string camera = text::Trim(c.NumeroCamera);
        if (camera.empty()) continue;
        if (i >= tolte.size() &&
            camere.FindFirst("NumeroPrenotazione = ? and NumeroCamera = ?", {numeroPrenotazione, camera}))
            continue;
        voci.push_back({camera, text::Trim(c.DataArrivo), text::Trim(c.DataPartenza), "Canc", text::Trim(c.Preferenze)});
    }
    return voci;
}

bool SnapshotProprio(int16_t hotel, int32_t numeroPrenotazione) {
    const SnapshotCanale& snapshot = G().SnapshotCamere;
    return snapshot.NumeroPrenotazione != 0 && snapshot.NumeroHotel == hotel &&
           snapshot.NumeroPrenotazione == numeroPrenotazione;
}

// The "Canc" lines a change keeps before it is done wait in files of their
// own until the change's end says whether they are true:
// "CanaleInCorso_<time>_<hotel>_<booking>_<lines>_<workstation>_<copy>_<n>.txt",
// the kept "Canc" lines last in it, <lines> of them. Those this process keeps
// for a change of its own are its alone while it runs.
constexpr std::string_view kPrefissoInCorso = "CanaleInCorso_";

std::set<std::string>& InCorsoPropri() {
    static std::set<std::string> nomi;
    return nomi;
}

std::string NomeInCorso(int16_t hotel, int32_t numeroPrenotazione, size_t righe) {
    const std::string radice = std::string(kPrefissoInCorso) + Timbro(Secondi(files::Now())) + "_" +
                               std::to_string(hotel) + "_" +
                               std::to_string(numeroPrenotazione) + "_" + std::to_string(righe) + "_" +
                               std::to_string(files::PCLocal()) + "_" +
                               std::to_string(G().CopiaPostazione + 1) + "_";
    for (int k = 1;; ++k) {
        std::string nome = radice + std::to_string(k) + ".txt";
        if (!files::Exists(nome) && !InCorsoPropri().count(nome)) return nome;
    }
}

// The lines of `nome` are to be told (true) when the booking they are of
// holds none of the rooms of its kept "Canc" lines (its change was done),
// and go when it holds one (its change was undone). The caller holds the
// booking lock, so no change is half made; a name this program never writes
// is left alone.
bool RisolviInCorso(const std::string& nome) {
    std::vector<std::string> campi;
    {
        std::string resto = nome.substr(kPrefissoInCorso.size());
        for (size_t p; (p = resto.find('_')) != std::string::npos; resto.erase(0, p + 1))
            campi.push_back(resto.substr(0, p));
    }
    if (campi.size() < 6 || campi[0].size() != 14) return false;
    int16_t hotel = 0;
    int32_t numero = 0;
    size_t tenute = 0;
    try {
        hotel = static_cast<int16_t>(std::stoi(campi[1]));
        numero = static_cast<int32_t>(std::stol(campi[2]));
        tenute = std::stoul(campi[3]);
    } catch (const std::exception&) {
        return false;
    }
    const std::optional<std::vector<std::string>> righe = files::ReadLines(nome);
    if (!righe || tenute == 0 || tenute > righe->size()) return false;
    std::set<std::string> stanze;
    for (auto r = righe->end() - static_cast<std::ptrdiff_t>(tenute); r != righe->end(); ++r) {
        const std::string& riga = *r;
        const size_t a = riga.find(','), b = a == std::string::npos ? a : riga.find(',', a + 1);
        const size_t c = b == std::string::npos ? b : riga.find(',', b + 1);
        if (c != std::string::npos) stanze.insert(riga.substr(b + 1, c - b - 1));
    }
    bool tenuta = false;
    {
        db::Recordset camere = CamereDellaPrenotazione(hotel, numero);
        for (; !camere.Eof() && !tenuta; camere.MoveNext())
            tenuta = stanze.count(CameraDelCanale(text::Trim(camere["NumeroCamera"].AsString()))) > 0;
    }
    if (tenuta) files::Delete(nome);
    return !tenuta;
}

// What one change keeps: its file, and the lines it holds.
struct InCorso {
    std::string nome;
    std::vector<std::string> righe;
    bool detta = false;  // its lines are among the waiting sets, or told

    ~InCorso() {
        InCorsoPropri().erase(nome);
        if (detta) return;
        // The change's end came without its channel step (undone, or cut
        // after it was done): decided now when the booking lock is free,
        // else by the next channel file written.
        try {
            if (BloccoPrenotazioniPreso()) return;
            BloccoPrenotazioni blocco;
            std::error_code ec;
            if (blocco.Prendi(0) && RisolviInCorso(nome)) Rinomina(nome, NomeSospeso(), ec);
        } catch (...) {
        }
    }
};

void ScriviCamere(int32_t numeroPrenotazione, std::string_view tipoRecord, std::string_view azione,
                  const std::vector<CameraSnapshot>& tolte, InCorso* tenute) {
    if (!StagioneCorrente()) return;
    const int16_t hotel = G().NumeroHotel;
    std::vector<VoceCanale> voci;

    db::Recordset camere = CamereDellaPrenotazione(hotel, numeroPrenotazione);
    for (camere.FindFirst("NumeroPrenotazione = ?", {numeroPrenotazione}); !camere.NoMatch();
         camere.FindNext("NumeroPrenotazione = ?", {numeroPrenotazione})) {
        std::string camera = text::Trim(camere["NumeroCamera"].AsString());
        if (camera.empty()) continue;  // a line by room type: nothing the channel can follow
        voci.push_back({camera, text::Trim(camere["DataArrivo"].AsString()),
                        text::Trim(camere["DataPartenza"].AsString()), std::string(azione),
                        text::Trim(camere["Preferenze"].AsString())});
    }

    // The snapshot is spent once a file holds what it tells.
    SnapshotCanale& snapshot = G().SnapshotCamere;
    const bool propria = SnapshotProprio(hotel, numeroPrenotazione);
    for (VoceCanale& v : CamereTolte(camere, numeroPrenotazione, tolte, propria)) voci.push_back(std::move(v));
    const auto spesa = [&snapshot, propria] {
        if (propria) snapshot = {};
    };
    camere.Close();

    std::vector<std::string> righe;
    for (const VoceCanale& v : voci) {
        if (v.riferimento.empty() && v.azione == "Canc" && tipoRecord == "P") {
            forms::MsgBox("La cancellazione della prenotazione n. " + std::to_string(numeroPrenotazione) +
                              " non sarà automatica!",
                          forms::vbExclamation + forms::vbOKOnly, "Cancella da TebaideMedia");
            continue;
        }
        righe.push_back(RigaCanale(v, numeroPrenotazione, tipoRecord));
    }
    if (tenute && !tenute->detta) {
        // The file the change kept before its end takes every line, whole,
        // and becomes the channel file under the channel lock, which every
        // reader of kept files holds: one file, told once. Cut before, or
        // with the lock held elsewhere past the wait, it is told by the next
        // writer, who finds the booking without its rooms.
        // The kept lines last, as its name says (the rooms read again are
        // those the change read).
        for (const std::string& tenuta : tenute->righe)
            if (const auto i = std::find(righe.begin(), righe.end(), tenuta); i != righe.end()) righe.erase(i);
        righe.insert(righe.end(), tenute->righe.begin(), tenute->righe.end());
        if (!files::WriteLines(tenute->nome, righe))
            throw ErroreFile(75, "Impossibile scrivere il file " + tenute->nome);
        spesa();
        FallisciSe("canale-detto");
        std::optional<BloccoCanale> blocco;
        try {
            blocco.emplace(": le variazioni delle camere saranno scritte nel prossimo file dei canali");
        } catch (const ErroreFile&) {
            tenute->detta = true;
            InCorsoPropri().erase(tenute->nome);
            throw;
        }
        DiciSospesi();
        tenute->detta = true;
        if (files::Exists(tenute->nome)) {
            const std::string nome = NomeFileCanale();
            std::error_code ec;
            Rinomina(tenute->nome, nome, ec);
            if (ec) throw ErroreFile(75, "Impossibile scrivere il file " + nome + " con le righe di " + tenute->nome);
        }
        return;
    }
    if (voci.empty()) {
        spesa();
        return;
    }
    ScriviVariazioniCanale(righe, spesa);
}

// Under the channel lock: the kept lines of changes no longer running are
// decided, under the booking lock (held here, or had without waiting: one
// held elsewhere means a change may be running, and they wait).
// The kept files to tell.
std::vector<std::string> RisolviInCorso() {
    std::vector<std::string> nomi, dire;
    for (std::string& nome : files::List(std::string(kPrefissoInCorso) + "*.txt"))
        if (!InCorsoPropri().count(nome)) nomi.push_back(std::move(nome));
    if (nomi.empty()) return dire;
    std::optional<BloccoPrenotazioni> blocco;
    if (!BloccoPrenotazioniPreso()) {
        blocco.emplace();
        if (!blocco->Prendi(0)) return dire;
    }
    for (std::string& nome : nomi)
        if (RisolviInCorso(nome)) dire.push_back(std::move(nome));
    return dire;
}

}  // namespace

void ScriviCamereCanale(int32_t numeroPrenotazione, std::string_view tipoRecord, std::string_view azione,
                        const std::vector<CameraSnapshot>& tolte) {
    ScriviCamere(numeroPrenotazione, tipoRecord, azione, tolte, nullptr);
}

std::function<void()> CamereCanaleDopo(int32_t numeroPrenotazione, std::string_view tipoRecord,
                                       std::string_view azione, std::vector<CameraSnapshot> tolte) {
    std::shared_ptr<InCorso> tenute;
    if (StagioneCorrente()) {
        const int16_t hotel = G().NumeroHotel;
        std::vector<std::string> righe;
        {
            db::Recordset camere = CamereDellaPrenotazione(hotel, numeroPrenotazione);
            for (const VoceCanale& v :
                 CamereTolte(camere, numeroPrenotazione, tolte, SnapshotProprio(hotel, numeroPrenotazione)))
                // One without the channel's reference is a box after the change, not a line.
                if (!v.riferimento.empty() || tipoRecord != "P") righe.push_back(RigaCanale(v, numeroPrenotazione, tipoRecord));
        }
        if (!righe.empty()) {
            tenute = std::make_shared<InCorso>();
            tenute->nome = NomeInCorso(hotel, numeroPrenotazione, righe.size());
            tenute->righe = righe;
            InCorsoPropri().insert(tenute->nome);
            if (!files::WriteLines(tenute->nome, righe))
                throw ErroreFile(75, "Impossibile scrivere il file " + tenute->nome);
            FallisciSe("canale-tenuto");
        }
    }
    return [numeroPrenotazione, tipo = std::string(tipoRecord), azione = std::string(azione), tolte = std::move(tolte),
            tenute] { ScriviCamere(numeroPrenotazione, tipo, azione, tolte, tenute.get()); };
}

// ---- Altea ----------------------------------------------------------------------------

std::string PercorsoAltea() {
    const auto impostazioni = LeggiImpostazioni("AlteaComm.txt");
    const std::string cartella = text::Trim(Riga(impostazioni, 1, "AlteaComm.txt"));
    const std::string nome = text::Trim(Riga(impostazioni, 2, "AlteaComm.txt"));
    // The name is a file of the configured folder, never a path of its own.
    if (nome.empty() || nome == "." || nome == ".." ||
        std::any_of(nome.begin(), nome.end(), [](char c) { return Separatore(c) || c == ':'; }))
        throw ErroreFile(75, "Nome del file Altea non ammesso in AlteaComm.txt: " + nome);
    return PercorsoInCartella(cartella, nome, "AlteaComm.txt");
}

bool EsportaWebAccesa() { return StagioneCorrente() && LeggiParametro(ParametroEsportaWeb) == "S"; }

void ScriviAlteaComm(std::string_view dataArrivo, std::string_view dataPartenza, std::string_view tipoCamera,
                     int16_t numeroCamere) {
    const std::string percorso = PercorsoAltea();
    const std::string riga = GGMMAAAA(dataArrivo) + "|" + GGMMAAAA(dataPartenza) + "|" + std::string(tipoCamera) +
                             "|" + std::to_string(numeroCamere);
    if (!files::AppendLine(percorso, riga)) throw ErroreFile(75, "Impossibile scrivere il file " + percorso);
}

// ---- Web export -------------------------------------------------------------------------

int32_t LeggiContatoreWeb(int16_t sezione) {
    const auto righe = LeggiImpostazioni("webqx.ini");
    const auto s = std::find(righe.begin(), righe.end(), SezioneWeb(sezione));
    if (s == righe.end()) throw ErroreFile(62, "Sezione " + SezioneWeb(sezione) + " non trovata in webqx.ini");
    const size_t n = size_t(s - righe.begin()) + 3;  // 1-based line of the counter
    const std::string valore = text::Trim(Riga(righe, n, "webqx.ini"));
    const size_t cifre = valore.size() - (!valore.empty() && valore[0] == '-');
    if (cifre == 0 || cifre > 9 || Cifre(valore, valore.size() - cifre, cifre) < 0)
        throw ErroreFile(13, "Contatore non valido in webqx.ini: " + valore);
    return int32_t(std::stol(valore));
}

std::string LeggiCartellaWeb() { return Riga(LeggiImpostazioni("webqx.ini"), 3, "webqx.ini"); }

void IncrementaContatoreWeb(int16_t sezione, int32_t contatore) {
    auto righe = LeggiImpostazioni("webqx.ini");
    for (size_t i = 0; i < righe.size(); ++i) {
        if (righe[i] != SezioneWeb(sezione)) continue;
        Riga(righe, i + 3, "webqx.ini");
        righe[i + 2] = text::PrintNumber(long(contatore) + 1);
        i += 2;
    }
    // Written whole in one step (temporary file and rename): a reader on
    // another workstation never sees a half-written settings file.
    if (!files::WriteLines("webqx.ini", righe)) throw ErroreFile(75, "Impossibile scrivere il file webqx.ini");
}

int32_t SettimaneSoggiorno(std::string_view arrivo, std::string_view partenza) {
    // Sundays d with arrivo < d <= partenza; day 3 since 1970-01-01 was a Sunday.
    auto domeniche = [](long g) { return long((g - 3 + 7 * 100000) / 7); };  // Sundays up to g, shifted
    const long a = GiornoDa(arrivo), p = GiornoDa(partenza);
    return p <= a ? 0 : int32_t(domeniche(p) - domeniche(a));
}

void ScriviFileWeb(std::string_view tipoCamera, int16_t numeroHotel, std::string_view dataArrivo,
                   std::string_view dataPartenza, int16_t operazione) {
    // Reading the counter, writing the file and raising the counter are one
    // step across workstations, so no two files take the same number.
    files::DataFolderLock blocco("webqx.lck");
    if (!blocco.TryLock(10000)) throw ErroreFile(75, "File webqx.ini occupato da un'altra postazione");
    int32_t contatore = LeggiContatoreWeb(1);
    if (contatore >= 1000 || contatore < 0) contatore = 0;
    const std::string nome = PercorsoInCartella(LeggiCartellaWeb(), "1" + text::ZeroFill(contatore, 3), "webqx.ini");
    // One form of the arrival for saves and deletions alike.
    const std::string arrivo = text::Trim(dataArrivo).size() == 8 ? GGMMAAAA(text::Trim(dataArrivo))
                                                                  : text::Trim(dataArrivo);
    const std::vector<std::string> righe{text::Left(text::PadRight(tipoCamera, 6), 6),
                                         text::PrintNumber(numeroHotel),
                                         arrivo,
                                         text::PrintNumber(SettimaneSoggiorno(dataArrivo, dataPartenza)),
                                         text::PrintNumber(operazione),
                                         text::PrintNumber(1)};
    if (!files::WriteLines(nome, righe)) throw ErroreFile(75, "Impossibile scrivere il file " + nome);
    IncrementaContatoreWeb(1, contatore);
}

}  // namespace core
