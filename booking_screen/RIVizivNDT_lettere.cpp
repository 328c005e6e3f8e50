// "Offerta" and "Conferma": the letter templates of a hand-made list file in
// the letters list List1(4); a click on one hands the booking and the
// template to the suite's letter program "RozivAzaz.exe".
#include <filesystem>
#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "printing/parametri_stampa.h"

namespace booking_screen {

namespace {

constexpr const char* Titolo = "Prenotazioni";

// A template is a file of the folder "Modelli" itself: the name comes from a
// file anyone can edit, so a path that would lead elsewhere ("..\", a drive,
// a subfolder) names no template.
bool NomeModelloValido(const std::string& f) {
    return !f.empty() && f != "." && f != ".." && f.find_first_of("\\/:") == std::string::npos;
}

bool ModelloPresente(const std::string& f) {
    if (!NomeModelloValido(f)) return false;
    const auto percorso = files::Resolve("Modelli\\" + f);
    std::error_code ec;
    return percorso && std::filesystem::is_regular_file(*percorso, ec);
}

}  // namespace

void RIVizivNDT::MostraModelliLettera(int Index) {
    if (core::G().NumeroPrenotazione < 1) {
        forms::MsgBox("Nessuna prenotazione attiva!", forms::vbExclamation, Titolo);
        return;
    }
    ModelliLettera.fill("");
    const auto righe = files::ReadLines(Index == 18 ? "OfferteQX.txt" : "ConfermeQX.txt");
    if (!righe) return;
    forms::Control& lista = List1(4);
    lista.Clear();
    // Caption, first comma, file name. A line without a comma names no
    // template and is left out; the list holds at most 50 templates.
    for (const std::string& riga : *righe) {
        const size_t virgola = riga.find(',');
        if (virgola == std::string::npos) continue;
        if (lista.ListCount() >= static_cast<int>(ModelliLettera.size())) break;
        ModelliLettera[lista.ListCount()] = riga.substr(virgola + 1);
        lista.AddItem(riga.substr(0, virgola));
    }
    lista.SetVisible(true);
}

void RIVizivNDT::SceltaLettera() {
    const int i = List1(4).ListIndex();
    if (i < 0 || i >= static_cast<int>(ModelliLettera.size())) return;
    const std::string f = ModelliLettera[i];
    if (!ModelloPresente(f)) {
        forms::MsgBox("File non trovato! (" + f + ")", forms::vbExclamation, Titolo);
        return;
    }
    const std::string parametri = "RozivAzaz" + std::to_string(files::PCLocal()) + ".txt";
    if (!files::WriteLines(parametri, {text::PrintNumber(core::G().NumeroPrenotazione), f})) {
        forms::MsgBox("Impossibile scrivere il file " + parametri + "!", forms::vbExclamation, Titolo);
        return;
    }
    printing::AvviaRunner("RozivAzaz.exe", Titolo);
}

}  // namespace booking_screen
