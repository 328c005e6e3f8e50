#include "core/passaggi.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>

#include "core/avvio.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/liste.h"
#include "core/modifica.h"
#include "platform/files/files.h"
#include "platform/files/lock.h"
#include "platform/process/process.h"
#include "platform/text/text.h"

namespace core {

namespace {

// A whole number with blanks around it, as the quote window prints it.
std::optional<int32_t> NumeroIntero(std::string_view riga) {
    const std::string t = text::Trim(riga);
    std::string_view s = t;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
    if (s.empty() || s.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int32_t v = 0;
    const char* first = t.data() + (t[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

[[noreturn]] void FileNonValido(const std::string& nome, int riga, std::string_view attesa, std::string_view valore) {
    throw ErroreAvvio("Il file di passaggio " + nome + " non è valido: la riga " + std::to_string(riga) +
                      " deve contenere " + std::string(attesa) + " (contiene \"" + std::string(valore) +
                      "\").\r\nIl file è stato eliminato: avviare di nuovo il programma dalla finestra "
                      "che lo ha scritto.");
}

constexpr const char* OpzioneContrassegno = "--passaggio";

// The start file is one per workstation, written by one copy and taken by
// another while other copies start there: its writing, and a reading with
// the removal that consumes it, hold this lock, so that a copy never removes
// a file written for another copy after it read its own. Held for the few
// instants of a file's work; one that cannot be had within the bound (or
// asked for) leaves the work to go on as without it.
class BloccoFileAvvio {
public:
    BloccoFileAvvio() : blocco_("RIViziv" + std::to_string(files::PCLocal()) + "-avvio.lck") {
        try {
            blocco_.TryLock(10000);
        } catch (const std::exception&) {
        }
    }

private:
    files::DataFolderLock blocco_;
};
constexpr char SegnoContrassegno = '#';

// The start file's lines, without the one naming the copy it was written
// for, when the file is this copy's to read: that line names this copy's
// mark, or there is none. The line comes after the four lines of the file's
// own and holds no comma, which every room line ends with (even one whose
// room type starts with the sign). nullopt otherwise, with what a
// copy started to read a file is told in `avviso`: it was started to open a
// quote, and it does not.
std::optional<std::vector<std::string>> RigheFileAvvio(std::string& avviso) {
    avviso.clear();
    const std::string& mio = G().ContrassegnoAvvio;
    auto righe = files::ReadLines(NomeFileAvvio());
    std::string perche = " scritto per questa copia del programma non c'è più";
    if (righe && righe->size() > 4 && !righe->back().empty() && righe->back()[0] == SegnoContrassegno &&
        righe->back().find(',') == std::string::npos) {
        const bool mia = !mio.empty() && std::string_view(righe->back()).substr(1) == mio;
        righe->pop_back();
        if (mia) return righe;
        righe.reset();
        perche = " è stato scritto per un'altra copia del programma";
    }
    if (!righe && !mio.empty())
        avviso = "Il file di passaggio " + NomeFileAvvio() + perche +
                 ": il preventivo non è stato aperto.\r\nSi apre una nuova prenotazione dell'albergo n. 1: per "
                 "aprire il preventivo, ripetere \"Prenot.\" dalla sua finestra.";
    return righe;
}

}  // namespace

std::string NomeFileBook() { return "book" + std::to_string(files::PCLocal()) + ".pss"; }
std::string NomeFileAvvio() { return "RIViziv" + std::to_string(files::PCLocal()) + ".txt"; }

std::optional<std::string> RigaCameraScelta(std::string_view riga) {
    std::string campi[5];
    std::size_t inizio = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t virgola = riga.find(',', inizio);
        if (virgola == std::string_view::npos) return std::nullopt;
        campi[i] = riga.substr(inizio, virgola - inizio);
        inizio = virgola + 1;
    }
    const std::size_t quinta = riga.find(',', inizio);
    campi[4] = riga.substr(inizio, quinta == std::string_view::npos ? std::string_view::npos : quinta - inizio);
    if (campi[4].empty() && quinta == std::string_view::npos) return std::nullopt;
    const std::string camera = text::Trim(campi[2]);
    if (camera.size() > 6) return std::nullopt;
    return text::PadLeft(camera, 6) + " " + campi[3] + " " + campi[4] + " " + campi[1] + " " + campi[0];
}

void CaricaCamereBook(forms::Control& lista, forms::Control& etichetta) {
    lista.Clear();
    etichetta.SetCaption(IntestazioneCamereBook);
    const auto righe = files::ReadLines(NomeFileBook());
    if (!righe) return;
    for (const std::string& riga : *righe) {
        if (auto scelta = RigaCameraScelta(riga)) AggiungiSeNuovo(lista, *scelta);
    }
}

std::string RigaBook(std::string_view prenotazione, std::string_view tipo, std::string_view camera,
                     std::string_view arrivo, std::string_view partenza) {
    std::string r;
    for (std::string_view campo : {prenotazione, tipo, camera, arrivo, partenza}) {
        r += campo;
        r += ',';
    }
    return r;
}

bool ScriviFilePassaggio(const std::string& nome, const std::vector<std::string>& righe, const std::string& titolo) {
    if (files::WriteLines(nome, righe)) return true;
    forms::MsgBox("Impossibile scrivere il file " + nome + ".", forms::vbExclamation, titolo);
    return false;
}

bool ScriviFileBook(const std::vector<std::string>& righe) { return files::WriteLines(NomeFileBook(), righe); }

std::string RigaCameraPreventivo(const CameraPreventivo& c) {
    std::string r;
    for (const std::string& campo : {c.tipoCamera, c.numeroCamera, std::to_string(c.persone), std::to_string(c.quantita),
                                     c.arrangiamento, c.calendario, c.tariffario, c.offerta, c.arrivo, c.partenza}) {
        r += text::Trim(campo);
        r += ',';
    }
    return r;
}

std::optional<CameraPreventivo> LeggiRigaCameraPreventivo(std::string_view riga) {
    std::vector<std::string> campi;
    for (std::size_t inizio = 0, virgola; (virgola = riga.find(',', inizio)) != std::string_view::npos;
         inizio = virgola + 1)
        campi.emplace_back(riga.substr(inizio, virgola - inizio));
    if (campi.size() != 10 || text::Trim(riga.substr(riga.rfind(',') + 1)) != "") return std::nullopt;
    const auto persone = NumeroIntero(campi[2]), quantita = NumeroIntero(campi[3]);
    if (!persone || !quantita || *persone < 0 || *quantita < 1) return std::nullopt;
    if (!CtrlData(std::string_view(campi[8])) || !CtrlData(std::string_view(campi[9]))) return std::nullopt;
    CameraPreventivo c;
    c.tipoCamera = text::Trim(campi[0]);
    c.numeroCamera = text::Trim(campi[1]);
    c.persone = *persone;
    c.quantita = *quantita;
    c.arrangiamento = text::Trim(campi[4]);
    c.calendario = text::Trim(campi[5]);
    c.tariffario = text::Trim(campi[6]);
    c.offerta = text::Trim(campi[7]);
    c.arrivo = campi[8];
    c.partenza = campi[9];
    return c;
}

std::string NuovoContrassegnoAvvio() {
    std::random_device caso;
    std::string contrassegno;
    for (int i = 0; i < 4; ++i) {
        char cifre[9];
        std::snprintf(cifre, sizeof cifre, "%08x", static_cast<unsigned>(caso()));
        contrassegno += cifre;
    }
    return contrassegno;
}

std::vector<std::string> ArgomentiNuovaCopia(const std::string& contrassegno) {
    if (contrassegno.empty()) return {};
    return {OpzioneContrassegno, contrassegno};
}

void LeggiArgomentiAvvio(const std::vector<std::string>& argomenti) {
    for (std::size_t i = 0; i + 1 < argomenti.size(); ++i)
        if (argomenti[i] == OpzioneContrassegno) G().ContrassegnoAvvio = argomenti[i + 1];
}

bool ScriviFileAvvio(const DatiAvvio& d, const std::string& titolo, const std::string& contrassegno) {
    std::vector<std::string> righe{text::PrintNumber(d.NumeroHotel), text::PrintNumber(d.NumeroPreventivo),
                                   d.NomePreventivo, text::PrintNumber(d.NumeroPrenotazione)};
    for (const CameraPreventivo& c : d.Camere) righe.push_back(RigaCameraPreventivo(c));
    if (!contrassegno.empty()) righe.push_back(SegnoContrassegno + contrassegno);
    const BloccoFileAvvio blocco;
    return ScriviFilePassaggio(NomeFileAvvio(), righe, titolo);
}

bool FileAvvioDiQuestaCopia() {
    std::string avviso;
    return RigheFileAvvio(avviso).has_value();
}

std::optional<DatiAvvio> LeggiFileAvvio(std::string& avviso) {
    const std::string nome = NomeFileAvvio();
    std::optional<std::vector<std::string>> righe;
    {
        // The lines read are those removed.
        const BloccoFileAvvio blocco;
        righe = RigheFileAvvio(avviso);
        if (!righe) return std::nullopt;
        FallisciSe("passaggio-letto");
        files::Delete(nome);
    }
    if (righe->size() < 4)
        throw ErroreAvvio("Il file di passaggio " + nome + " non è valido: deve avere quattro righe (ne ha " +
                          std::to_string(righe->size()) +
                          ").\r\nIl file è stato eliminato: avviare di nuovo il programma dalla finestra che lo ha "
                          "scritto.");
    DatiAvvio d;
    // The hotel is the leading number of line 1, rounded as CInt rounds; it
    // must name a hotel (the scratch-copy hotel is none).
    const double hotel = std::nearbyint(text::Val((*righe)[0]));
    if (!(hotel >= 1 && hotel < NumeroHotelBackup)) FileNonValido(nome, 1, "il numero di un albergo", (*righe)[0]);
    d.NumeroHotel = static_cast<int16_t>(hotel);
    const auto preventivo = NumeroIntero((*righe)[1]);
    if (!preventivo) FileNonValido(nome, 2, "il numero del preventivo", (*righe)[1]);
    d.NumeroPreventivo = *preventivo;
    d.NomePreventivo = (*righe)[2];
    const auto prenotazione = NumeroIntero((*righe)[3]);
    if (!prenotazione) FileNonValido(nome, 4, "il numero della prenotazione", (*righe)[3]);
    d.NumeroPrenotazione = *prenotazione;
    for (std::size_t i = 4; i < righe->size(); ++i) {
        const auto camera = LeggiRigaCameraPreventivo((*righe)[i]);
        if (!camera) FileNonValido(nome, static_cast<int>(i + 1), "una camera del preventivo", (*righe)[i]);
        d.Camere.push_back(*camera);
    }
    return d;
}

bool AvviaNuovaCopia(const std::string& contrassegno) {
    // The new copy takes a slot of its own on the workstation, and with it a
    // working number of its own: what this copy typed stays this copy's.
    std::string errore;
    if (process::CurrentLauncher().StartSelf(ArgomentiNuovaCopia(contrassegno), errore)) return true;
    forms::MsgBox(errore, forms::vbExclamation, "Avvio programma");
    return false;
}

}  // namespace core
