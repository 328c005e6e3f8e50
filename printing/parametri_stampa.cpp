/*
 * Turns a print job into a list of lines, saves them as a parameter file and launches the external
 * program that will read it. The Stampa functions compose a Righe list and, apart from the st3
 * branch of StampaVoceElenco, pass it to StampaParametri, where the write comes before the start
 * and a failed write ends the chain. The booking card and the deposit receipt have a layout here
 * but no Stampa function, so a caller pairs them with ScriviParametri. The runner is started
 * without arguments, which leaves the file to carry the whole job.
 */
#include "printing/parametri_stampa.h"

#include "core/globals.h"
#include "core/passaggi.h"
#include "core/testo.h"
#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "platform/process/process.h"
#include "platform/text/text.h"

namespace printing {

namespace {

// A positive number gets a blank on each side, so 125 goes out as " 125 ". Testo gives the bare
// digits; swapping the two changes the bytes of a layout.
std::string Numero(long n) { return text::PrintNumber(n); }
std::string Testo(long n) { return std::to_string(n); }
// The name d'amico comes out as D´AMICO, with an acute accent in place of the apostrophe.
std::string Normalizzato(std::string_view s) { return core::FormattaCampo(s, 0); }

// The letters have always started the runner under this spelling; the
// launcher matches names without regard to case, so it is the same program.
constexpr const char* RunnerLettere = "diduro2.exe";

// Only the tail is lower-cased, so `fine` must be passed in lower case: "Auguri.ST2" matches
// "st2". The length test has to come first, because the unsigned subtraction would wrap on a
// shorter text and substr would throw.
bool FiniscePer(std::string_view s, std::string_view fine) {
    return s.size() >= fine.size() && text::LCase(s.substr(s.size() - fine.size())) == fine;
}

}  // namespace

std::string NomeFileParametri3() { return "Stampa3" + std::to_string(files::PCLocal()) + ".pss"; }

Righe RigheSchedaPrenotazione(int16_t hotel, int32_t numero) { return {"StpPreno.st2", Numero(hotel), Numero(numero)}; }

Righe RigheStoricoSoggiorni(std::string_view nomeCliente) { return {"DevavarEdazida.st2", Normalizzato(nomeCliente)}; }

Righe RigheConferma(std::string_view modello, int16_t hotel, int32_t numero) {
    return {std::string(modello), Numero(hotel), Numero(numero)};
}

Righe RigheRicevutaCaparra(int16_t hotel, int32_t numero, std::string_view ricevimentoAAAAMMGG) {
    // The blank keeps a fourth line in the file when there is no date: booking 7 of hotel 2 gives
    // "SchCapPreno.st2", "2", "7", " ".
    return {"SchCapPreno.st2", Testo(hotel), Testo(numero),
            ricevimentoAAAAMMGG.empty() ? std::string(" ") : std::string(ricevimentoAAAAMMGG)};
}

Righe RigheRoomingList(int32_t numero) { return {"RoomList.st2", Numero(numero)}; }

Righe RighePreventivo(int16_t hotel, int32_t numeroPreventivo) {
    return {"Preventivo.st2", Numero(hotel), Numero(numeroPreventivo)};
}

Righe RigheFatturatoClienti(int16_t hotel, std::string_view nomeCliente) {
    return {"FattureCli.st2", Testo(hotel), Normalizzato(nomeCliente)};
}

Righe RigheFatturatoAgenzie(int16_t hotel, std::string_view codiceAgenzia) {
    return {"FattureAge.st2", Testo(hotel), Normalizzato(codiceAgenzia)};
}

Righe RigheFatturatoDitte(int16_t hotel, std::string_view codiceDitta) {
    return {"FattureDit.st2", Testo(hotel), Normalizzato(codiceDitta)};
}

Righe RigheLettera(std::string_view prefissoLingua, std::string_view lettera, std::string_view param7,
                   std::string_view param8) {
    // The parts are joined with no separator: "ING" and "Benvenuto" give "INGBenvenuto.st2". An
    // empty parameter still takes up its line, so the second never moves into the place of the
    // first.
    return {std::string(prefissoLingua) + std::string(lettera) + ".st2", std::string(param7), std::string(param8)};
}

Righe RigheVoceElenco(std::string_view obiettivo) { return {std::string(obiettivo)}; }

std::optional<std::string> ModelloConferma(std::string_view stato) {
    // The status names a template of the data folder, never a path.
    std::string s = text::Trim(stato);
    // A status with a separator, colon or dot is replaced whole, so nothing in it can lead the
    // file name to another folder, drive or extension.
    if (s.find_first_of("/\\:.") != std::string::npos) s = "?";
    // "O " is trimmed and gives "ConfermaO.st2"; a blank status gives "Conferma.st2", looked up
    // like the others.
    const std::string proprio = "Conferma" + s + ".st2";
    if (files::Exists(proprio)) return proprio;
    if (files::Exists("ConfermaI.st2")) return std::string("ConfermaI.st2");
    return std::nullopt;
}

std::string ProgrammaStorico() {
    const std::string& cartella = files::CurrentWorkstation().DirQX;
    // With an empty folder name the path would begin with "/" and point to the root, hence the
    // first test. The path serves only for the lookup; the result is the bare name that
    // AvviaRunner expects.
    if (!cartella.empty() && files::Exists(cartella + "/" + RunnerStorico)) return RunnerStorico;
    return Runner;
}

bool ScriviParametri(const std::string& nome, const Righe& righe, const std::string& titolo) {
    return core::ScriviFilePassaggio(nome, righe, titolo);
}

bool AvviaRunner(const std::string& programma, const std::string& titolo) {
    std::string errore;
    // True means that the program was started, not that it printed anything. On failure the
    // launcher's own text in `errore` is what the user sees.
    if (process::CurrentLauncher().StartProgram(programma, {}, errore)) return true;
    forms::MsgBox(errore, forms::vbExclamation, titolo);
    return false;
}

bool StampaParametri(const Righe& righe, const std::string& programma, const std::string& titolo) {
    // False covers both a failed write and a failed start, and the user has already been told of
    // either, so callers need no message of their own.
    return ScriviParametri(FileParametri, righe, titolo) && AvviaRunner(programma, titolo);
}

bool StampaStoricoSoggiorni(std::string_view nomeCliente, const std::string& titolo) {
    // The runner is chosen before writing: either reads the same file.
    const std::string programma = ProgrammaStorico();
    return StampaParametri(RigheStoricoSoggiorni(nomeCliente), programma, titolo);
}

bool StampaRoomingList(int32_t numero, const std::string& titolo) {
    return StampaParametri(RigheRoomingList(numero), Runner, titolo);
}

bool StampaFatturatoClienti(int16_t hotel, std::string_view nomeCliente, const std::string& titolo) {
    return StampaParametri(RigheFatturatoClienti(hotel, nomeCliente), Runner, titolo);
}

bool StampaFatturatoAgenzie(int16_t hotel, std::string_view codiceAgenzia, const std::string& titolo) {
    return StampaParametri(RigheFatturatoAgenzie(hotel, codiceAgenzia), Runner, titolo);
}

bool StampaFatturatoDitte(int16_t hotel, std::string_view codiceDitta, const std::string& titolo) {
    return StampaParametri(RigheFatturatoDitte(hotel, codiceDitta), Runner, titolo);
}

bool StampaLettera(std::string_view prefissoLingua, std::string_view lettera, const std::string& titolo) {
    // Param7 and Param8 are read at the moment of the call, so they must be filled before it.
    const auto& g = core::G();
    return StampaParametri(RigheLettera(prefissoLingua, lettera, g.Param7, g.Param8), RunnerLettere, titolo);
}

bool StampaVoceElenco(std::string_view obiettivo, const std::string& titolo) {
    // The dot is not part of the test; the last three characters alone decide.
    if (FiniscePer(obiettivo, "st2")) return StampaParametri(RigheVoceElenco(obiettivo), Runner, titolo);
    if (FiniscePer(obiettivo, "st3"))
        return ScriviParametri(NomeFileParametri3(), RigheVoceElenco(obiettivo), titolo) &&
               AvviaRunner(RunnerStampe3, titolo);
    // This false comes without a message, unlike the failures above, so a caller that wants to
    // tell the user must do it itself.
    return false;
}

bool StampaConferma(std::string_view stato, int16_t hotel, int32_t numero) {
    // The template is settled before anything is written, so a missing one leaves the previous
    // "Stampa2.pss" as it was.
    const auto modello = ModelloConferma(stato);
    if (!modello) {
        forms::MsgBox("Attenzione! La lettera di conferma non esiste!", forms::vbExclamation, "Testo mancante");
        return false;
    }
    return StampaParametri(RigheConferma(*modello, hotel, numero), RunnerLettere, "Conferma");
}

bool StampaPreventivo(int16_t hotel, int32_t numeroPreventivo) {
    const std::string titolo = "Stampa Preventivo";
    // The second button is the default, so pressing Enter without choosing answers No and prints
    // nothing.
    if (forms::MsgBox("Stampo la Scheda Preventivo?", forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                      titolo) != forms::vbYes)
        return false;
    return StampaParametri(RighePreventivo(hotel, numeroPreventivo), Runner, titolo);
}

}  // namespace printing
