/*
 * Shows a numbered text list of listings and programs in a grid and runs the entry picked,
 * choosing the way by the last three letters of its target. A pick is looked up again in the list
 * file by its title, checked to be a bare file name, and then needs an existing file and an
 * identified operator before it is logged and started. The AccettaScelta flag keeps a second pick
 * out while the first is being prepared. Beside the list, a language box fills a box of letters to
 * print, and a button starts a program by typed name.
 */
#include "printing/UtilitaStampe1.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/accesso.h"
#include "core/globals.h"
#include "core/storico.h"
#include "platform/files/files.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "printing/aperture.h"
#include "printing/parametri_stampa.h"

namespace printing {

namespace {

constexpr const char* TitoloEsterno = "Programma Esterno";
constexpr const char* TitoloLibera = "Chiamata Libera";

// A list is edited by hand: a target may name only a file of the data folder
// (or, for a program, of the suite folder), never a path elsewhere.
bool NomeNudo(std::string_view nome) {
    // Separators and the colon rule out folders and drives, so "..\x.exe" and "C:x.exe" both fail.
    // A leading dash is refused too, since a program could read such a name as an option.
    return !nome.empty() && nome.find_first_of("/\\:") == std::string_view::npos && nome != "." &&
           nome != ".." && nome.front() != '-';
}

std::string TestoStorico(const std::string& tipo, const std::string& programma) {
    if (tipo == "stp") return "Richiesta Stampa utilità (" + programma + ")";
    if (tipo == "exe") return "Chiamata programma esterno (" + programma + ")";
    if (tipo == "st2" || tipo == "st3") return "Richiesta Stampa Utilità (" + programma + ")";
    return "Chiamata files esterno (" + programma + ")";
}

// The log row must not stop what the operator asked for.
void Registra(const std::string& operazione) {
    try {
        core::ScriviStorico("ST", core::G().OperatoreCorrente, operazione);
    } catch (const std::exception&) {
    }
}

bool Avvia(const std::string& programma, const std::vector<std::string>& argomenti, const std::string& titolo) {
    std::string errore;
    if (process::CurrentLauncher().StartProgram(programma, argomenti, errore)) return true;
    forms::MsgBox(errore, forms::vbExclamation, titolo);
    return false;
}

// The suite's programs start from its own folder; a name typed or listed is
// looked for there.
bool ProgrammaPresente(const std::string& nome) {
    // With no suite folder set, the name is looked up just as it stands.
    const std::string cartella = files::CurrentWorkstation().DirQX;
    if (cartella.empty()) return files::Exists(nome);
    return files::Exists(cartella + "/" + nome);
}

}  // namespace

// Splits at the first comma: "Arrivi, Ospiti.stp" gives the title "Arrivi" and the target
// "Ospiti.stp". A line without a comma is no entry. Only the target is trimmed here, so whoever
// compares titles must trim them.
std::optional<VoceElencoStampe> LeggiVoce(const std::string& riga) {
    const size_t virgola = riga.find(',');
    if (virgola == std::string::npos) return std::nullopt;
    return VoceElencoStampe{riga.substr(0, virgola), text::Trim(riga.substr(virgola + 1))};
}

// Case is ignored, so "Ospiti.STP" gives "stp". An empty result means any other file, which Esegui
// opens as a document.
std::string TipoVoce(const std::string& programma) {
    const std::string tipo = text::LCase(text::Right(programma, 3));
    return tipo == "stp" || tipo == "exe" || tipo == "st2" || tipo == "st3" ? tipo : "";
}

void ApriUtilitaStampe() { forms::App().Get<UtilitaStampe1>().Show(forms::vbModal); }

std::string UtilitaStampe1::NomeElenco() const {
    return "QXUtils" + std::to_string(core::G().NumeroElencoStampe) + ".txt";
}

// When the list file is missing the user is told, and the dialog still gets its caption and
// languages.
void UtilitaStampe1::Form_Load() {
    CentreOnScreen();
    AccettaScelta = true;
    auto& g = *Grid1;
    g.Clear();
    g.SetRows(1);
    const auto righe = files::ReadLines(NomeElenco());
    if (!righe) {
        forms::MsgBox("File '" + NomeElenco() + "' non trovato!", forms::vbExclamation, "Errore");
    } else {
        g.SetTextMatrix(0, 0, "Nome Programma / Stampa");
        for (const auto& riga : *righe)
            if (const auto voce = LeggiVoce(riga)) {
                // Row 0 is the heading. Lines that are no entry get no row, so a grid row number
                // can't be used as a line number of the file.
                g.SetRows(g.Rows() + 1);
                g.SetTextMatrix(g.Rows() - 1, 0, voce->TitoloVoce);
            }
    }
    SetCaption("Elenco Stampe Disponibili n. " + std::to_string(core::G().NumeroElencoStampe));
    Combo1->Clear();
    for (const auto& lingua : files::List("*.lng")) Combo1->AddItem(lingua);
}

void UtilitaStampe1::Form_Activate() { AccettaScelta = true; }

// Finds the entry by its title, not its row. The file is read again at each pick, so its present
// contents decide what runs; if two entries share a title, the first one wins.
void UtilitaStampe1::Grid1_EseguiVoce() {
    if (!AccettaScelta) return;
    const auto& g = *Grid1;
    if (g.Row() < g.FixedRows()) return;
    const std::string titolo = text::Trim(g.TextMatrix(g.Row(), 0));
    if (titolo.empty()) return;
    // From here each way out must set the flag again, or the grid would ignore later picks until
    // the form is activated.
    AccettaScelta = false;

    const auto righe = files::ReadLines(NomeElenco());
    if (!righe) {
        AccettaScelta = true;
        return;
    }
    for (size_t n = 0; n < righe->size(); ++n) {
        const auto voce = LeggiVoce((*righe)[n]);
        if (!voce || text::Trim(voce->TitoloVoce) != titolo) continue;
        if (voce->ProgrammaVoce.empty()) break;
        if (!NomeNudo(voce->ProgrammaVoce)) {
            forms::MsgBox("La voce alla riga " + std::to_string(n + 1) + " del file '" + NomeElenco() +
                              "' non indica un file della cartella dei dati: " + voce->ProgrammaVoce,
                          forms::vbExclamation, TitoloEsterno);
            break;
        }
        // Esegui sets the flag again itself, hence the return past the reset below.
        Esegui(voce->ProgrammaVoce);
        return;
    }
    AccettaScelta = true;
}

// Programs are looked for in the suite folder, other targets by their plain name. Nothing is
// logged or started unless the file exists and the operator is identified.
void UtilitaStampe1::Esegui(const std::string& programma) {
    const std::string tipo = TipoVoce(programma);
    const bool presente = tipo == "exe" ? ProgrammaPresente(programma) : files::Exists(programma);
    if (!presente) {
        forms::MsgBox("Programma Non Trovato\r\n" + programma, forms::vbExclamation, TitoloEsterno);
        AccettaScelta = true;
        return;
    }
    const bool identificato = core::IdentificaOperatore();
    // The operator step is where a second pick could have come in; from here
    // on a pick is a new request.
    AccettaScelta = true;
    if (!identificato) return;
    Registra(TestoStorico(tipo, programma));
    if (tipo == "stp") {
        // Drops the dot and extension, "Ospiti.stp" becoming "Ospiti". The name must be set before
        // ApriStampa, which takes the listing from this global.
        core::G().NomeStampa = text::Left(programma, long(programma.size()) - 4);
        ApriStampa();
    } else if (tipo == "exe") {
        Avvia(programma, {}, TitoloEsterno);
    } else if (tipo == "st2" || tipo == "st3") {
        StampaVoceElenco(programma, TitoloEsterno);
    } else {
        std::string errore;
        if (!process::CurrentLauncher().OpenDocument(programma, errore))
            forms::MsgBox(errore, forms::vbExclamation, TitoloEsterno);
    }
}

// The language file's name without its extension: "ted.lng" gives "ted". An empty result tells
// both callers there is nothing to do.
std::string UtilitaStampe1::Prefisso() const {
    const std::string lingua = Combo1->List(Combo1->ListIndex());
    return lingua.size() < 4 ? std::string() : text::Left(lingua, long(lingua.size()) - 4);
}

void UtilitaStampe1::Combo1_Click() {
    Combo2->Clear();
    const std::string prefisso = Prefisso();
    if (prefisso.empty()) return;
    for (const auto& nome : files::List(prefisso + "*.st2")) {
        // Prefix and extension are cut off: with "ted", the file "tedConferma.st2" is offered as
        // "Conferma". Combo2_Click passes the two parts on separately.
        const std::string resto = nome.substr(prefisso.size());
        Combo2->AddItem(resto.substr(0, resto.find('.')));
    }
}

void UtilitaStampe1::Combo2_Click() {
    const std::string prefisso = Prefisso(), lettera = Combo2->List(Combo2->ListIndex());
    if (prefisso.empty() || lettera.empty()) return;
    StampaLettera(prefisso, lettera, "Testi in lingua");
}

void UtilitaStampe1::Tasto_Click(int Index) {
    if (Index == 0) Altro();
    else if (Index == 1) Unload();
}

void UtilitaStampe1::Altro() {
    if (core::CtrlCodiceAccesso("UtilitaStampe1", "&Altro") != 1) return;
    const std::optional<std::string> risposta = forms::InputBoxOrCancel("Nome Programma", "Chiamata libera", "");
    if (!risposta || risposta->empty()) return;
    std::string nome = *risposta;
    const std::string coda = text::Right(nome, 4);
    // The extension is added before the checks, so they see the name that will be started: "calc"
    // is checked as "calc.exe".
    if (coda != ".exe" && coda != ".EXE") nome += ".exe";
    if (!NomeNudo(nome) || !ProgrammaPresente(nome)) {
        forms::MsgBox("Programma Non Trovato", forms::vbExclamation, TitoloLibera);
        return;
    }
    if (!core::IdentificaOperatore()) return;
    Registra("Chiamata programma esterno (" + nome + ")");
    std::string errore;
    process::CurrentLauncher().StartProgram(nome, {}, errore);
}

// F1 on the first button opens the list file in Notepad. The grid shows an edit only after the
// next Form_Load, though a pick already reads the changed file.
void UtilitaStampe1::Tasto_KeyDown(int Index, int& KeyCode, int) {
    if (Index != 0 || KeyCode != forms::vbKeyF1) return;
    Avvia("notepad", {NomeElenco()}, TitoloEsterno);
}

}  // namespace printing
