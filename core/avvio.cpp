#include "core/avvio.h"
#include "core/avvio_ricostruzioni.h"
#include "core/stagione.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <vector>

#include "core/archivi_registrazione.h"
#include "core/colonne.h"
#include "core/composizione_preventivo.h"
#include "core/copia_programma.h"
#include "core/disponi_colonne.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/passaggi.h"
#include "core/registrazione.h"
#include "core/rimozione.h"
#include "core/righe_prenotazione.h"
#include "core/righe_stagione.h"
#include "platform/db/copia_cartella.h"
#include "platform/db/db.h"
#include "platform/db/integrita.h"
#include "platform/db/pg_blocchi.h"
#include "platform/db/ricostruzione.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/files/lock.h"
#include "platform/text/text.h"

namespace core {

namespace {

constexpr const char* vbCrLf = "\r\n";

// The leading number of a settings line, rounded as CInt rounds; 0 when it
// does not fit.
int16_t NumeroIniziale(std::string_view riga) {
    const double v = std::nearbyint(text::Val(riga));
    return v >= -32768 && v <= 32767 ? static_cast<int16_t>(v) : 0;
}

std::string PrimaRiga(std::string_view file, std::string_view predefinita) {
    const auto righe = files::ReadLines(file);
    if (!righe || righe->empty() || text::Trim(righe->front()).empty()) return std::string(predefinita);
    return righe->front();
}

// A season prefix becomes part of database file names: letters and digits
// only, the prefixes the data layer knows as seasons of its declared files.
bool PrefissoValido(std::string_view p) {
    for (unsigned char c : p)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

}  // namespace

bool Opzione(char lettera) { return G().CodiceAssistenza.find(lettera) != std::string::npos; }

std::vector<std::string> StagioniArchiviate() {
    constexpr std::string_view scheda = "Scheda_Prenotazione.mdb";
    std::vector<std::string> prefissi;
    for (const std::string& nome : db::ListFiles("*SCHEDA_PRENOTAZIONE.MDB")) {
        const std::string prefisso = nome.substr(0, nome.size() - scheda.size());
        if (!prefisso.empty() && PrefissoValido(prefisso)) prefissi.push_back(prefisso);
    }
    return prefissi;
}

void LeggiSetupPre() {
    // The start's first look at the data folder: a folder the copy tool left
    // half-way holds old files beside new ones, and when its tables live on
    // a server that cannot be reached, the run ends here, before anything in
    // the folder is read or written.
    if (files::Exists(db::kCopiaInterrotta))
        throw ErroreAvvio("La copia degli archivi dal server in questa cartella è stata interrotta mentre metteva i file "
                          "nuovi al posto dei vecchi (file " + std::string(db::kCopiaInterrotta) +
                          "): la cartella mescola archivi vecchi e nuovi.\r\nRipetere la copia con copia-archivi "
                          "da-server --sostituisci prima di avviare il programma.");
    // A copy to the server that stopped after it wrote this mark may already
    // be on the server, and whatever the workstations saved here from then
    // on would be on neither side of it: the tool settles it first.
    if (files::Exists(db::kAccantonamentoInterrotto)) {
        const std::string cartella = text::FromUtf8(files::DataFolder().string());
        throw ErroreAvvio("La copia degli archivi di questa cartella (" + cartella +
                          ") sul server si è fermata prima di finire di spostarne i file (file " +
                          std::string(db::kAccantonamentoInterrotto) +
                          "): il server può avere già la copia, e nulla va registrato nella cartella finché la copia "
                          "non è conclusa.\r\nCon il file " + std::string(db::kFileServer) +
                          " al suo posto, concluderla con copia-archivi verso-server " + cartella +
                          " prima di avviare il programma.");
    }
    db::pg::VerificaServer();
    // The data reached before anything else: what makes it unusable (no
    // tables copied to the server, a user without the rights the layer
    // needs) stops the start here, not in whatever step touches it first.
    db::PreparaArchivi();
    G().PosizioneCerca = 0;
    G().PosizioneCaparre = 0;
    const auto righe = files::ReadLines("SetupPre.txt");
    if (!righe) return;
    if (righe->size() > 0) G().PosizioneCerca = NumeroIniziale((*righe)[0]);
    if (righe->size() > 1) G().PosizioneCaparre = NumeroIniziale((*righe)[1]);
}

std::string LeggiOraArrivoStandard() {
    const std::string ora = text::Trim(PrimaRiga("OraArrivoStd.txt", "20"));
    // The hour goes into every new booking and from there into a numeric
    // field: a line that is no hour would make every save fail, so it is
    // left out and the field stays empty.
    const bool cifre = !ora.empty() && ora.size() <= 2 && ora.find_first_not_of("0123456789") == std::string::npos;
    if (!cifre || std::stoi(ora) > 23) return "";
    return ora;
}

std::string LeggiOperatorePredefinito() {
    return PrimaRiga("opg" + std::to_string(files::PCLocal()) + ".txt", "Password disabilitata");
}

std::string LeggiPassaggioAvvio(bool& letto) {
    std::string avviso;
    // The mark this run was started with names one reading of the file: a
    // later start of the screen in this run reads it as any other start does.
    struct MarcaLetta {
        ~MarcaLetta() { G().ContrassegnoAvvio.clear(); }
    } marcaLetta;
    const auto dati = LeggiFileAvvio(avviso);
    letto = dati.has_value();
    Globals& g = G();
    g.NumeroHotel = dati ? dati->NumeroHotel : int16_t{1};
    g.NumeroPreventivo = dati ? dati->NumeroPreventivo : 0;
    g.NomePreventivo = dati ? dati->NomePreventivo : std::string();
    g.NumeroPrenotazionePreventivo = dati ? dati->NumeroPrenotazione : 0;
    g.CamerePreventivo = dati ? dati->Camere : std::vector<CameraPreventivo>{};
    // A hotel the register does not know has no rooms, types or codes: a
    // booking saved there would have none. The file is not taken at all (its
    // quote and booking are that hotel's): the start is the one without it.
    // Hotel 1 is the start without the file, registered or not.
    if (dati && g.NumeroHotel != 1 && !HotelRegistrato(g.NumeroHotel)) {
        avviso = "Il file di passaggio " + NomeFileAvvio() + " indica l'albergo n. " + std::to_string(g.NumeroHotel) +
                 ", che non è registrato." + vbCrLf + "Si apre una nuova prenotazione dell'albergo n. 1.";
        g.NumeroHotel = 1;
        g.NumeroPreventivo = 0;
        g.NomePreventivo.clear();
        g.CamerePreventivo.clear();
        g.NumeroPrenotazionePreventivo = NumeroDiLavoro();
        return avviso;
    }
    // A number the hotel has no booking under would be saved as it is, past
    // the counter, and the counter would later hand it out again; a negative
    // one is another copy's unsaved booking.
    const int32_t numero = g.NumeroPrenotazionePreventivo;
    if (numero != 0 && (numero < 0 || !PrenotazioneRegistrata(g.NumeroHotel, numero))) {
        avviso = "Il file di passaggio " + NomeFileAvvio() + " indica la prenotazione n. " + std::to_string(numero) +
                 ", che non è registrata per l'albergo n. " + std::to_string(g.NumeroHotel) + "." + vbCrLf +
                 "Si apre una nuova prenotazione: il numero le sarà assegnato alla registrazione.";
        g.NumeroPrenotazionePreventivo = 0;
    }
    if (g.NumeroPrenotazionePreventivo == 0) g.NumeroPrenotazionePreventivo = NumeroDiLavoro();
    return avviso;
}

bool HotelRegistrato(int numeroHotel) {
    return !db::OpenDatabase("AnagraficaHotels.mdb")
                .OpenRecordset("SELECT Numero FROM AnagraficaHotels WHERE Numero = ?", {numeroHotel})
                .Eof();
}

void ControllaCartellaDati() {
    const std::filesystem::path cartella = files::DataFolder();
    if (::access(cartella.c_str(), W_OK) == 0 || (errno != EACCES && errno != EROFS && errno != EPERM)) return;
    throw ErroreAvvio("La cartella dei dati " + text::FromUtf8(cartella.string()) +
                      " non può essere scritta: nessuna prenotazione potrebbe essere registrata." + vbCrLf +
                      "Il programma non è stato avviato: avviarlo di nuovo quando la cartella è scrivibile.");
}

namespace {

bool TraI(const std::vector<std::string>& elenco, std::string_view nome) {
    return std::any_of(elenco.begin(), elenco.end(), [&](const std::string& e) { return text::EqualsNoCase(e, nome); });
}

// The present file of a booking's own rows that holds a stored booking's row
// (a working number's rows are no stored booking's), "" when none does. With
// an archived season's prefix, among that season's own files.
std::string FileConPrenotazioni(const std::vector<std::string>& presenti, const std::string& stagione = {}) {
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione) {
        if (!stagione.empty() && !t.stagione) continue;
        const std::string file = (t.stagione ? stagione : std::string()) + t.file;
        if (!TraI(presenti, file)) continue;
        // A file that lost its table is said as damaged, not as a failed read.
        db::CheckAgainstDeclaration(file, false);
        const std::string sql =
            std::string("SELECT TOP 1 ") + t.campoNumero + " FROM " + t.tabella + " WHERE " + t.campoNumero + " > ?";
        if (!db::OpenDatabase(file).OpenRecordset(sql, {0}).Eof()) return file;
    }
    return {};
}

// The file of a booking's own rows, of the current season or of any archived
// one, that holds a stored booking's row ("" when none does): the clerk can
// open and save into every season, so each one's bookings are stored
// bookings. A season's file without a byte holds none.
std::string FileConPrenotazioniInOgniStagione(const std::vector<std::string>& pieni) {
    if (std::string file = FileConPrenotazioni(pieni); !file.empty()) return file;
    for (const std::string& stagione : StagioniArchiviate()) {
        std::vector<std::string> suoi;
        for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione) {
            const std::string file = stagione + t.file;
            if (t.stagione && TraI(pieni, file) && !TraI(suoi, file) && !db::FileIsEmpty(file)) suoi.push_back(file);
        }
        if (std::string file = FileConPrenotazioni(suoi, stagione); !file.empty()) return file;
    }
    return {};
}

// The start's refusal: the missing files a stored booking needs, the file
// that shows bookings stored, and where to take them from.
std::string TestoMancanti(const std::vector<std::string>& mancanti, const std::string& conPrenotazioni) {
    std::string testo = "Il file " + mancanti.front() + " non c'è tra gli archivi dei dati, mentre il file " +
                        conPrenotazioni +
                        " ha righe di prenotazioni registrate, che ne hanno bisogno: creato di nuovo vuoto, "
                        "nasconderebbe quello che vi era registrato.";
    if (mancanti.size() > 1) {
        testo += std::string(vbCrLf) + "Mancano anche:";
        for (size_t i = 1; i < mancanti.size(); ++i) testo += (i == 1 ? " " : ", ") + mancanti[i];
        testo += ".";
    }
    const std::string quali = mancanti.size() > 1 ? "questi file" : "il file " + mancanti.front();
    testo += std::string(vbCrLf) + "Nessun file è stato creato: copiare " + quali + " " + DoveCopiaSicurezza() +
             " prima di avviare il programma.";
    return testo;
}

// Whether a stored record holds a number the file's counters drew
// (db::NumberedBy): the file was there before, and what it held beside
// those numbers is lost with it. A first run's folder holds none.
bool NumeriRegistrati(const std::string& file, const std::vector<std::string>& pieni) {
    for (const db::Table* t : db::DeclaredTables(file))
        for (const db::FieldDecl& campo : t->fields)
            for (const db::NumberedTable& n : db::NumberedTables(t->name, campo.name)) {
                if (!TraI(pieni, n.file)) continue;
                db::CheckAgainstDeclaration(n.file, false);
                const std::string sql = "SELECT TOP 1 " + n.column + " FROM " + n.table + " WHERE " + n.column + " > ?";
                if (!db::OpenDatabase(n.file).OpenRecordset(sql, {0}).Eof()) return true;
            }
    return false;
}

}  // namespace

std::string ControllaArchiviPresenti() {
    // A file of this program's that is not there is made empty, as the first
    // run makes them: a new hotel's folder holds only the registers of the
    // suite's other programs, and a first run cut short (or two workstations
    // starting at once) leaves some files made and others not, and may leave
    // the one it was making without a byte (created, its first page not yet
    // written). Only where the folder shows stored bookings, of any season,
    // would an empty file hide something: their header, rooms or lines, their
    // log, the registers and codes they name. Then a missing file is made
    // only when no booking needs it (db::LackableFile), or when it is made
    // again whole from the bookings (db::RebuiltFile: the board by the
    // recount, the counters over every season's numbers and by the draws);
    // any other stops the start naming it, before anything is made. A file
    // without a byte is then refused as damaged, and left as it is. A
    // rebuild a kill cut is missing still: it is made again. Without stored
    // bookings a file of those is made again, and said, where it had been
    // before: its rebuild cut, or a stored record numbered by it.
    const std::vector<std::string> presenti = db::ListFiles("*.mdb");
    std::vector<std::string> mancanti, vuoti, pieni;
    for (const std::string& f : db::OwnFiles()) {
        if (!TraI(presenti, f) || (db::IsRebuiltFile(f) && db::RebuildUnfinished(f))) mancanti.push_back(f);
        else if (db::FileIsEmpty(f)) vuoti.push_back(f);
    }
    if (mancanti.empty() && vuoti.empty()) return RicostruzioniDaDire();
    for (const std::string& f : presenti)
        if (!TraI(vuoti, f) && !TraI(mancanti, f)) pieni.push_back(f);
    const bool tuttiFacoltativi = vuoti.empty() && std::all_of(mancanti.begin(), mancanti.end(), [](const std::string& f) {
                                      return db::IsLackableFile(f);
                                  });
    const std::string conPrenotazioni = tuttiFacoltativi ? std::string() : FileConPrenotazioniInOgniStagione(pieni);
    std::vector<std::string> ricostruiti;
    if (conPrenotazioni.empty()) {
        for (const std::string& f : vuoti) db::OpenEmptyAsNew(f);
        for (const std::string& f : mancanti) {
            if (db::IsRebuiltFile(f) && (db::RebuildUnfinished(f) || NumeriRegistrati(f, pieni))) ricostruiti.push_back(f);
            else db::OpenDatabase(f);
        }
        RifaiDalleRegistrate(ricostruiti);
        return RicostruzioniDaDire();
    }
    std::vector<std::string> necessari;
    for (const std::string& f : mancanti) {
        if (db::IsLackableFile(f)) continue;
        (db::IsRebuiltFile(f) ? ricostruiti : necessari).push_back(f);
    }
    if (!necessari.empty()) throw db::Error(3024, TestoMancanti(necessari, conPrenotazioni));
    // One without a byte is refused by its open, naming it, whether or not
    // the start would read it.
    for (const std::string& f : vuoti) db::OpenDatabase(f);
    for (const std::string& f : mancanti)
        if (!db::IsRebuiltFile(f)) db::OpenDatabase(f);
    RifaiDalleRegistrate(ricostruiti);
    return RicostruzioniDaDire();
}

void PrendiPostazione() {
    // A screen loaded again in the same run is the same copy, its slot held
    // for the run even while a server's session that held it is being taken
    // back (or lost for good: ControllaNumeroDiLavoro says so).
    if (G().BloccoPostazione) return;
    // The first free slot: a slot a copy still holds is that copy's, with
    // the rows under its working number.
    const int pc = files::PCLocal();
    const int copie = CopieDellaPostazione(pc);
    for (int copia = 0; copia < copie; ++copia) {
        // A copy whose server session has ended holds its slot all the same,
        // until its watcher takes the lock back: its lock is never touched.
        if (PostoDiUnAltraCorsa(pc, copia)) continue;
        // However the lock goes, the slot's file says so first, so that the
        // next start takes the slot at once.
        // A slot given back is free at once, its lock held or not at that
        // moment (a server's session that ended lets it go a little later):
        // the file says so whenever it still names this run.
        std::shared_ptr<files::DataFolderLock> blocco(
            new files::DataFolderLock(NomeBloccoCopia(pc, copia), files::LockHold::ForTheRun),
            [pc, copia](files::DataFolderLock* b) {
                try {
                    LasciaPosto(pc, copia);
                } catch (...) {
                }
                delete b;
            });
        if (!blocco->TryLock(0)) continue;
        // Read again under the lock: a copy may have taken it in between.
        if (PostoDiUnAltraCorsa(pc, copia)) continue;
        // Named before anything is cleared under its number.
        if (!SegnaPosto(pc, copia))
            throw ErroreAvvio("Impossibile scrivere il file " + NomeFileCopia(pc, copia) +
                              " nella cartella dei dati: la copia del programma non può tenere il suo posto sulla "
                              "postazione." + vbCrLf + "Controllare i permessi della cartella e avviare di nuovo il programma.");
        // A run holds one slot: any other its file still names is this
        // run's, given back (the screen loaded again), and free.
        for (int altra = 0; altra < copie; ++altra)
            if (altra != copia) LasciaPosto(pc, altra);
        G().CopiaPostazione = copia;
        G().BloccoPostazione = std::move(blocco);
        CustodisciNumeroDiLavoro();
        return;
    }
    throw ErroreAvvio("Sulla postazione n. " + std::to_string(pc) + " sono già aperte " + std::to_string(copie) +
                      " copie del programma, quante la postazione ne può tenere." + vbCrLf +
                      "Chiuderne una prima di aprirne un'altra.");
}

void LasciaPostazione() {
    LasciaNumeroDiLavoro();
    G().BloccoPostazione.reset();
}

void CancellaResiduiPostazione() {
    CancellaResiduoPreno(NumeroDiLavoro(), false);
    // So is the quote it drew up and never saved, and what an older folder
    // kept of every unsaved quote under one number.
    CancellaComposizioneProvvisoria();
    CancellaComposizioniCondivise();
}

void RiempiPreparazioni(forms::Control& combo) {
    combo.Clear();
    combo.AddItem(" ");
    db::Recordset rs = db::OpenDatabase("PrepaCam.mdb")
                           .OpenRecordset("SELECT * FROM PrepaCam WHERE NumeroHotel = ? ORDER BY Descrizione",
                                          {G().NumeroHotel});
    for (bool ok = rs.FindFirst("NumeroHotel = ?", {G().NumeroHotel}); ok;
         ok = rs.FindNext("NumeroHotel = ?", {G().NumeroHotel}))
        combo.AddItem(rs["Sigla"].AsString());
    combo.SetListIndex(0);
}

int RiempiTerminiCaparra(forms::Control& combo) {
    combo.Clear();
    combo.AddItem(" ");
    int base = 0;
    db::Recordset rs = db::OpenDatabase("ScadCaparre.mdb").OpenRecordset("SELECT * FROM ScadCaparre ORDER BY Sigla");
    int n = 0;
    for (bool ok = rs.FindFirst("NumeroHotel = 1 and Sigla > ''"); ok; ok = rs.FindNext("NumeroHotel = 1 and Sigla > ''")) {
        combo.AddItem(rs["Sigla"].AsString());
        ++n;
        if (rs["Base"].AsString() == "S") base = n;
    }
    combo.SetListIndex(base);
    return base;
}

void ApriArchiviDellaSessione() {
    Globals& g = G();
    const db::Params hotel{g.NumeroHotel};
    g.DbDisponibilita = db::OpenDatabase("Disponibilita.mdb");
    g.RsMonitor = g.DbDisponibilita->OpenRecordset("SELECT * FROM Monitor WHERE NumeroHotel = ?", hotel);
    g.RsDisponibilitaTipi =
        g.DbDisponibilita->OpenRecordset("SELECT * FROM DisponibilitàTipi WHERE NumeroHotel = ?", hotel);
    g.DbDisponibilita2 = db::OpenDatabase("Disponibilita.mdb");
    g.RsDisponibilitaTipi2 =
        g.DbDisponibilita2->OpenRecordset("SELECT * FROM DisponibilitàTipi WHERE NumeroHotel = ?", hotel);
    g.DbStorico = db::OpenDatabase("Storico.mdb");
    g.RsStorico = g.DbStorico->OpenRecordset("SELECT * FROM Storico WHERE DataOp = ?", {files::TodayYYYYMMDD()});
}

void ApriDisponibilitaDellaSessione(int16_t hotel) {
    Globals& g = G();
    g.RsMonitor.reset();
    g.RsDisponibilitaTipi.reset();
    g.DbDisponibilita.reset();
    g.DbDisponibilita = db::OpenDatabase("Disponibilita.mdb");
    g.RsMonitor = g.DbDisponibilita->OpenRecordset("SELECT * FROM Monitor WHERE NumeroHotel = ?", {hotel});
    g.RsDisponibilitaTipi =
        g.DbDisponibilita->OpenRecordset("SELECT * FROM DisponibilitàTipi WHERE NumeroHotel = ?", {hotel});
}

void ChiudiArchiviDellaSessione() {
    Globals& g = G();
    g.RsMonitor.reset();
    g.RsDisponibilitaTipi.reset();
    g.RsDisponibilitaTipi2.reset();
    g.RsStorico.reset();
    g.DbDisponibilita.reset();
    g.DbDisponibilita2.reset();
    g.DbStorico.reset();
}

void LeggiOpzioni() {
    db::Recordset rs = db::OpenDatabase("AnagraficaHotels.mdb").OpenRecordset("AnagraficaHotels");
    G().CodiceAssistenza = rs.FindFirst("Numero = 1") ? rs["CodiceAssistenza"].AsString() : std::string();
}

std::optional<std::string> RagioneSocialeHotel(int numeroHotel) {
    db::Recordset rs = db::OpenDatabase("AnagraficaHotels.mdb").OpenRecordset("AnagraficaHotels");
    if (!rs.FindFirst("Numero = ?", {numeroHotel}) || rs["RagioneSociale"].IsNull()) return std::nullopt;
    return rs["RagioneSociale"].AsString();
}

namespace {

// The files ControllaArchiviPrenotazioni reads whole, of a season.
std::vector<std::string> ArchiviPrenotazioni(const std::string& stagione) {
    return {stagione + "Scheda_Prenotazione.mdb", stagione + "Camere_Prenotazione.mdb", "NumeriCamere.mdb",
            "Disponibilita.mdb", "Contatori.mdb", "Arrangiamento.mdb", "Storico.mdb"};
}

}  // namespace

void ControllaArchiviRegistrazione() {
    // Each one is held to its declaration, the same the save opens it by: a
    // table or a field taken from it, or a file this workstation cannot
    // write, would otherwise fail every save, or a save half-way. The pages
    // of those the bookings check reads later, once the season is chosen,
    // are not read twice. Every file this program keeps is there
    // (ControllaArchiviPresenti): one that is not is a file a folder may lack
    // (another program's, a feature's), which its roads look for first.
    const std::vector<std::string> poi = ArchiviPrenotazioni(G().PrefissoStagione);
    for (const std::string& f : ArchiviDellaRegistrazione()) {
        const bool dopo =
            std::any_of(poi.begin(), poi.end(), [&](const std::string& p) { return text::EqualsNoCase(p, f); });
        if (db::FileExists(f)) db::CheckAgainstDeclaration(f, !dopo);
    }
}

void ControllaArchiviPrenotazioni() {
    const std::string& stagione = G().PrefissoStagione;
    // A file damaged past its first pages reads like a healthy one until a
    // search meets the damage: every page is read now, of the bookings files
    // and of the others a booking cannot be taken without (the room
    // register, the planning board, the counters, the charge lines, the
    // log), and each is held to its declaration before it is searched.
    const std::vector<std::string> intere = ArchiviPrenotazioni(stagione);
    for (const std::string& file : intere) db::CheckAgainstDeclaration(file);
    // An archived season's own files were no part of the start's check of
    // the files a save opens, which named the current season's: held to it
    // now that the season is chosen (their declaration, and on a server
    // every right its work needs on them), so that one that fails is said
    // here naming it, not by the first save, or the first card cleared.
    if (!stagione.empty())
        for (const std::string& file : ArchiviDellaStagione(stagione))
            if (!TraI(intere, file) && db::FileExists(file)) db::CheckAgainstDeclaration(file);
    db::OpenDatabase(stagione + "Scheda_Prenotazione.mdb")
        .OpenRecordset("SELECT NumeroPrenotazione FROM Scheda_Prenotazione WHERE NumeroPrenotazione = ?", {0});
    db::OpenDatabase(stagione + "Camere_Prenotazione.mdb")
        .OpenRecordset("SELECT NumeroPrenotazione FROM Camere_Prenotazione WHERE NumeroPrenotazione = ?", {0});
}

namespace {

// The start's rule on an archived season, before any of its files is opened
// (which would make a missing one): a file of its bookings' own rows that is
// not there, beside another of the season's holding a stored booking's
// rows, fails naming it, as the current season's does at the start.
void ControllaStagione(const std::string& stagione) {
    // A season archived beside an earlier version, which kept a table of its
    // rows in the file every season shares, first takes its own file of it.
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione) PortaNellaStagione(t, stagione);
    const std::vector<std::string> presenti = db::ListFiles("*.mdb");
    std::vector<std::string> mancanti, pieni;
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione) {
        if (!t.stagione) continue;
        const std::string file = stagione + t.file;
        if (!TraI(presenti, file)) {
            if (!TraI(mancanti, file)) mancanti.push_back(file);
        } else if (!db::FileIsEmpty(file)) {
            pieni.push_back(file);
        }
    }
    if (mancanti.empty()) return;
    const std::string conPrenotazioni = FileConPrenotazioni(pieni, stagione);
    if (!conPrenotazioni.empty()) throw db::Error(3024, TestoMancanti(mancanti, conPrenotazioni));
}

}  // namespace

void ScegliStagione() {
    G().PrefissoStagione.clear();
    if (!Opzione(')')) return;
    constexpr std::string_view scheda = "Scheda_Prenotazione.mdb";
    std::string elenco;
    std::vector<std::string> prefissi;
    for (const std::string& nome : db::ListFiles("*SCHEDA_PRENOTAZIONE.MDB")) {
        const std::string prefisso = nome.substr(0, nome.size() - scheda.size());
        if (!PrefissoValido(prefisso)) continue;  // not offered: it could not be chosen
        elenco += prefisso + vbCrLf;
        prefissi.push_back(prefisso);
    }
    const std::string domanda = std::string("Elenco Stagioni Archiviate") + vbCrLf + vbCrLf + elenco + vbCrLf + vbCrLf +
                                "Inserire la stagione da consultare," + vbCrLf +
                                "(Premere 'Annulla' per la stagione corrente)";
    // Only a listed prefix is taken: the answer becomes part of database file
    // names. Cancel or an empty answer is the current season, whose file the
    // data layer creates when it is missing.
    std::string risposta;
    for (;;) {
        risposta = text::Trim(forms::InputBox(domanda, "Stampa Prenotazioni", risposta));
        if (risposta.empty()) return;
        for (const std::string& p : prefissi) {
            if (text::EqualsNoCase(p, risposta)) {
                ControllaStagione(p);
                G().PrefissoStagione = p;
                return;
            }
        }
    }
}

void RiempiStati(forms::Control& combo) {
    combo.Clear();
    for (const char* stato : {"Confermata", "Opzionata", "T-attesa Caparra", "Da Allotment", "Waiting List",
                              "Informazioni", "Annullata", "Penale/Annullata"})
        combo.AddItem(stato);
    combo.SetListIndex(0);
    if (const auto righe = files::ReadLines("TipoPrenoLista.txt"))
        for (const std::string& riga : *righe) combo.SetText(riga);
}

void RiempiModalita(forms::Control& combo) {
    combo.Clear();
    combo.AddItem(" ");
    if (const auto righe = files::ReadLines("ModPrenoLista.txt"))
        for (const std::string& riga : *righe) combo.AddItem(riga);
}

void RiempiPagamenti(forms::Control& combo) {
    combo.Clear();
    combo.AddItem("<sel.pag.>");
    db::Recordset rs =
        db::OpenDatabase("ModoPagamento.mdb").OpenRecordset("SELECT * FROM ModoPagamento ORDER BY Sigla");
    std::string ultima;
    for (bool ok = rs.FindFirst("NumeroHotel = ?", {G().NumeroHotel}); ok;
         ok = rs.FindNext("NumeroHotel = ?", {G().NumeroHotel})) {
        if (rs["Descrizione"].IsNull()) continue;
        const std::string descrizione = rs["Descrizione"].AsString();
        if (descrizione == ultima) continue;
        combo.AddItem(descrizione);
        ultima = descrizione;
    }
    combo.SetListIndex(0);
}

void PrendiOffertaStandard() {
    Globals& g = G();
    g.OffertaStandard.clear();
    g.OffertaStandardCamera.clear();
    db::Recordset rs = db::OpenDatabase("OfferteSpeciali.mdb")
                           .OpenRecordset("SELECT * FROM OfferteSpeciali WHERE NumeroHotel = ? AND DataInizioA <= ? "
                                          "AND DataFineA >= ?",
                                          {g.NumeroHotel, g.DataOggi, g.DataOggi});
    for (bool ok = rs.FindFirst("NumeroHotel = ?", {g.NumeroHotel}); ok;
         ok = rs.FindNext("NumeroHotel = ?", {g.NumeroHotel})) {
        if (!rs["Standard"].IsNull() && rs["Standard"].AsLong() == 1) {
            g.OffertaStandard = rs["Sigla"].AsString();
            g.OffertaStandardCamera = g.OffertaStandard;
        }
    }
    g.OffertaPrenotazione = g.OffertaStandard;
    g.OffertaCamera = g.OffertaStandardCamera;
}

void AzzeraDatiNuovaPrenotazione() {
    Globals& g = G();
    g.AltriDatiPreno = {};
    g.ContoExtra = 1;
    g.CodiceAllotment = 0;
    g.NomeClienteCaricato.clear();
    g.NoteUrgentiCliente.clear();
}

void ImpostaColonneLista() {
    Globals& g = G();
    AzzeraColonne(g.ColonneLista1);
    DisponiColonne(g.ColonneLista2, {{"Nome Cliente", "CognomeNome", 20},
                                     {"Codice", "Codice", 6, "S", "R"},
                                     {"Data Nasc.", "DataNascita", 11},
                                     {"Località", "Localita", 20},
                                     {"Prv", "Provincia", 3}});
    DisponiColonne(g.ColonneLista3, {{"Nome Ditta", "RagioneSociale", 20},
                                     {"Codice", "Codice", 6, "S", "R"},
                                     {"Località", "Localita", 20},
                                     {"Prv", "Provincia", 3}});
    DisponiColonne(g.ColonneLista4, {{"Nome Agenzia", "RagioneSociale", 20},
                                     {"Codice", "Codice", 6, "S", "R"},
                                     {"Località", "Localita", 20},
                                     {"Prv", "Provincia", 3}});
    DisponiColonne(g.ColonneLista5, {{"Sigla", "Sigla", 7}, {"Descrizione", "Descrizione", 30}});
}

void ScriviSegnaliAggiornamento() {
    const auto righe = files::ReadLines("AggBook.txt");
    if (!righe || righe->empty() || righe->front() != "S") return;
    const int terminali = files::CurrentWorkstation().NTerm;
    for (int i = 0; i <= terminali; ++i) files::WriteLines("T" + std::to_string(i), {" "});
}

}  // namespace core
