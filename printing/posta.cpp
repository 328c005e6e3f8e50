/*
 * Composes the text of a mail in one of three layouts, writes it to this workstation's file and
 * starts the program that sends it. The layout functions only build strings; AvviaPosta does the
 * writing and starting in that order, and InviaPosta adds the message box.
 */
#include "printing/posta.h"

#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "platform/process/process.h"

namespace printing {

namespace {
constexpr const char* FineRiga = "\r\n";
}

std::string NomeFilePosta() { return "e-mail" + std::to_string(files::PCLocal()) + ".txt"; }

std::string PostaDaLista(const std::vector<std::string>& righe) {
    // An empty list leaves the two markers alone, and an empty item still gives a blank line.
    std::string s = std::string("<oggetto>") + FineRiga + "<destinatario>" + FineRiga;
    for (const auto& r : righe) s += r + FineRiga;
    return s;
}

// A text that already ends in CR LF therefore closes with a blank line.
std::string PostaDaTesto(const std::string& testo) { return std::string("OGGETTO") + FineRiga + testo + FineRiga; }

std::string PostaDaIndirizzo(const std::string& indirizzo) {
    return std::string("<oggetto>") + FineRiga + indirizzo + FineRiga + "<testo del messaggio>" + FineRiga;
}

bool AvviaPosta(const std::string& contenuto, std::string& errore) {
    const std::string nome = NomeFilePosta();
    if (!files::WriteAll(nome, contenuto)) {
        errore = "Impossibile scrivere il file " + nome + " per l'invio della e-mail.";
        return false;
    }
    return process::CurrentLauncher().StartProgram(ProgrammaPosta, {}, errore);
}

bool InviaPosta(const std::string& contenuto) {
    std::string errore;
    if (AvviaPosta(contenuto, errore)) return true;
    forms::MsgBox(errore, forms::vbOKOnly + forms::vbExclamation, "E-mail");
    return false;
}

}  // namespace printing
