#include "booking_records/FilesPreno.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "core/accesso.h"
#include "core/globals.h"
#include "core/storico.h"
#include "core/testo.h"
#include "core/versione.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "printing/aperture.h"

namespace booking_records {

namespace {

constexpr char Sep = '/';
constexpr const char* CriterioPreno = "NumeroHotel = ? and NumeroPrenotazione = ?";

db::Recordset Tabella() {
    return db::OpenDatabase(core::G().PrefissoStagione + "Files_Prenotazione.mdb").OpenRecordset("Files_Prenotazione");
}

std::string Percorso(const std::string& cartella, const std::string& file) {
    return !cartella.empty() && cartella.back() == Sep ? cartella + file : cartella + Sep + file;
}

// A stored link is opened only as a plain file name inside its own folder: a
// row written by hand or by another program could otherwise name any file
// of the workstation ("/etc/x" or "../../x" as the name, ".." in the folder).
bool ComponenteRisalita(std::string_view percorso) {
    size_t inizio = 0;
    while (inizio <= percorso.size()) {
        size_t fine = percorso.find_first_of("/\\", inizio);
        if (fine == std::string_view::npos) fine = percorso.size();
        if (percorso.substr(inizio, fine - inizio) == "..") return true;
        inizio = fine + 1;
    }
    return false;
}

bool CollegamentoValido(const std::string& cartella, const std::string& file) {
    return !file.empty() && file != "." && file != ".." && file.find_first_of("/\\:") == std::string::npos &&
           !ComponenteRisalita(cartella);
}

// The program's own databases, and SQLite's files beside them, are no
// documents of a booking: opened by another program they may lose the locks
// that keep them whole, and a link would offer them to every workstation.
constexpr const char* Archivi = "*.mdb;*-wal;*-shm;*-journal";

bool CartellaDati(const std::string& cartella) {
    std::error_code ec;
    const auto qui = std::filesystem::weakly_canonical(std::filesystem::path(text::ToUtf8(cartella)), ec);
    return !ec && qui == files::DataFolder();
}

bool ArchivioDelProgramma(const std::string& cartella, const std::string& nome) {
    if (!CartellaDati(cartella)) return false;
    const std::string n = text::LCase(nome);
    for (std::string_view coda : {".mdb", "-wal", "-shm", "-journal"})
        if (n.size() > coda.size() && n.ends_with(coda)) return true;
    return false;
}

// The file list of a folder leaves the program's databases out in the data folder.
void EscludiArchivi(forms::Control& file, const std::string& cartella) {
    file.SetExclude(CartellaDati(cartella) ? Archivi : "");
}

void AvvisaArchivio(const std::string& nome) {
    forms::MsgBox("Il file " + nome + " è un archivio del programma: non può essere allegato né aperto da qui.",
                  forms::vbOKOnly + forms::vbExclamation, "Files esterni - Allegati");
}

// A folder that is gone or cannot be read leaves the lists where they are.
bool ImpostaCartella(forms::Control& dir, const std::string& cartella) {
    try {
        dir.SetPath(cartella);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace

std::string& FilesPreno::NomeFileScelto() {
    static std::string nome;
    return nome;
}

void FilesPreno::Form_Load() {
    CentreOnScreen();
    EscludiArchivi(*File1, File1->Path());
}

void FilesPreno::Form_Activate() {
    const auto linee = files::ReadLines(std::to_string(files::PCLocal()) + "FilesPreno.txt");
    if (linee && !linee->empty() && !text::Trim((*linee)[0]).empty()) ImpostaCartella(*Dir1, (*linee)[0]);
    letta_ = {};
    Ricarica();
}

void FilesPreno::Ricarica() {
    const auto& g = core::G();
    core::RileggiPrenotazione(letta_, g.NumeroHotel, g.NumeroPrenotazione);
    db::Recordset rs = Tabella();
    List1->Clear();
    collegamenti_.clear();
    for (bool ok = rs.FindFirst(CriterioPreno, {g.NumeroHotel, g.NumeroPrenotazione}); ok;
         ok = rs.FindNext(CriterioPreno, {g.NumeroHotel, g.NumeroPrenotazione})) {
        collegamenti_.push_back({rs["Directory"].AsString(), rs["Files"].AsString()});
        List1->AddItem(Percorso(collegamenti_.back().cartella, collegamenti_.back().file));
    }
}

void FilesPreno::Drive1_Change() { ImpostaCartella(*Dir1, Drive1->Drive()); }

void FilesPreno::Dir1_Change() {
    EscludiArchivi(*File1, Dir1->Path());
    File1->SetPath(Dir1->Path());
    File1->SetPattern("*.*");
}

void FilesPreno::Apri(const std::string& percorso) {
    std::string errore;  // a document that cannot be opened says nothing
    process::CurrentLauncher().OpenDocument(percorso, errore);
}

void FilesPreno::File1_Click() {
    const std::string nome = File1->FileName();
    if (nome.empty()) return;
    if (ArchivioDelProgramma(Dir1->Path(), nome)) return AvvisaArchivio(nome);
    NomeFileScelto() = nome;
    Apri(Percorso(Dir1->Path(), nome));
}

bool FilesPreno::Naviga(bool avvisa) {
    const std::string riga = List1->Text();
    if (text::Trim(riga).empty()) return false;
    const int i = List1->ListIndex();
    if (i >= 0 && static_cast<size_t>(i) < collegamenti_.size() &&
        !CollegamentoValido(collegamenti_[i].cartella, collegamenti_[i].file)) {
        if (avvisa)
            forms::MsgBox("L'allegato " + riga + " non è un file della sua cartella: non viene aperto.",
                          forms::vbOKOnly + forms::vbExclamation, "Files esterni - Allegati");
        return false;
    }
    const auto p = riga.rfind(Sep);
    if (p == std::string::npos) return false;
    const std::string cartella = p == 0 ? std::string(1, Sep) : riga.substr(0, p);
    if (!ImpostaCartella(*Dir1, cartella)) return false;
    File1->SetPath(Dir1->Path());
    File1->SetPattern(riga.substr(p + 1));
    return true;
}

// A click only browses to the link: the refusal of a bad one is said once,
// on the double click that would open it.
void FilesPreno::List1_Click() { Naviga(false); }

void FilesPreno::List1_DblClick() {
    if (!Naviga(true)) return;
    if (ArchivioDelProgramma(Dir1->Path(), File1->Pattern())) return AvvisaArchivio(File1->Pattern());
    Apri(Percorso(Dir1->Path(), File1->Pattern()));
}

void FilesPreno::Tasto_Click(int Index) {
    auto& g = core::G();
    const std::string cartella = Dir1->Path();
    const std::string& nome = NomeFileScelto();
    switch (Index) {
    case 0: {
        // No file clicked yet: nothing to link.
        if (nome.empty()) break;
        if (ArchivioDelProgramma(cartella, nome)) {
            AvvisaArchivio(nome);
            break;
        }
        const std::string drive = core::FormattaCampo(std::string_view(text::Left(cartella, 2)), 0);
        db::Recordset rs = Tabella();
        if (!rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ? and Drive = ? and Directory = ? and Files = ?",
                          {g.NumeroHotel, g.NumeroPrenotazione, drive, cartella, nome})) {
            core::ScritturaFinestra("Allegati", [&] {
                core::CambioDaFinestra cambio(g.NumeroHotel, g.NumeroPrenotazione, "Allegati", &letta_);
                rs.AddNew();
                rs["NumeroHotel"] = g.NumeroHotel;
                rs["NumeroPrenotazione"] = g.NumeroPrenotazione;
                rs["Drive"] = drive;
                rs["Directory"] = cartella;
                rs["Files"] = nome;
                rs.Update();
                cambio.Conferma();
            });
            Ricarica();
        }
        break;
    }
    case 1:
        g.Param1 = std::to_string(g.NumeroHotel);
        g.Param2 = std::to_string(g.NumeroPrenotazione);
        g.NomeStampa = "Files_Prenotazione";
        printing::ApriStampa();  // its return runs Form_Activate again
        break;
    case 2:
        if (core::ConfermaCancellazione("Cancella Allegati")) {
            db::Recordset rs = Tabella();
            if (rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ? and Directory = ? and Files = ?",
                             {g.NumeroHotel, g.NumeroPrenotazione, cartella, nome})) {
                const std::string testo = text::Left("Cancellato Allegato della Prenotazione n. " +
                                                         std::to_string(g.NumeroPrenotazione) + " (" +
                                                         Percorso(rs["Directory"].AsString(), rs["Files"].AsString()),
                                                     100);
                core::ScritturaFinestra("Cancella Allegati", [&] {
                    core::CambioDaFinestra cambio(
                        g.NumeroHotel, g.NumeroPrenotazione, "Cancella Allegati", &letta_,
                        "Cancellato Allegato della Prenotazione n. " + std::to_string(g.NumeroPrenotazione));
                    // Deleted first: a deletion that fails leaves no log row claiming it.
                    rs.Delete();
                    core::ScriviStorico("PR", core::FormattaCampo(std::string_view(g.OperatoreCorrente), 0), testo);
                    cambio.Conferma();
                });
            }
            Ricarica();
        }
        break;
    default: Unload(); break;
    }
}

}  // namespace booking_records
