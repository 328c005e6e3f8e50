#pragma once
// The report runners' parameter files. The suite's runners print documents
// with a layout of their own from a template and our databases; we hand each
// job over through a small file of the data folder and start the runner,
// never waiting for it:
//   "Stampa2.pss"            read by "Diduro2.exe" (templates ".st2") and by
//                            the stay-history program "DevavarEdazida.exe";
//                            one file for the whole data folder;
//   "Stampa3" + PCLocal + ".pss"  read by "Stampe3.exe" (reports "...st3"),
//                            one per workstation.
// Line 1 names the template, then its parameters one per line, in the order
// the template takes them; no count, no end marker. A number goes either as
// text ("1") or in print form (" 1 "), fixed per layout below: the runners
// read both, but the templates were written against these exact lines.
//
// The Righe* functions give a layout's lines; the Stampa* functions write the
// file whole and then start the runner, telling the user when either fails.
// A file that cannot be written starts nothing: the runner would print the
// previous job's parameters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace printing {

using Righe = std::vector<std::string>;

inline constexpr const char* FileParametri = "Stampa2.pss";
inline constexpr const char* Runner = "Diduro2.exe";
inline constexpr const char* RunnerStorico = "DevavarEdazida.exe";
inline constexpr const char* RunnerStampe3 = "Stampe3.exe";

// "Stampa34.pss" on workstation 4.
std::string NomeFileParametri3();

// ---- Layouts -----------------------------------------------------------------
// Booking card, written at every save: hotel and booking in print form.
Righe RigheSchedaPrenotazione(int16_t hotel, int32_t numero);
// Stay history of a customer (booking screen, customer register): the name
// normalised as the archive stores it (upper case, apostrophe replaced).
Righe RigheStoricoSoggiorni(std::string_view nomeCliente);
// Confirmation letter: the template chosen by ModelloConferma.
Righe RigheConferma(std::string_view modello, int16_t hotel, int32_t numero);
// Deposit receipt card. It keeps the deposit window's own layout: hotel and
// booking as text, line 4 the receipt date as YYYYMMDD or one blank. The
// receipt templates in use read these lines.
Righe RigheRicevutaCaparra(int16_t hotel, int32_t numero, std::string_view ricevimentoAAAAMMGG);
// Rooming list: the booking only, no hotel.
Righe RigheRoomingList(int32_t numero);
// Quote card: hotel and quote in print form.
Righe RighePreventivo(int16_t hotel, int32_t numeroPreventivo);
// Turnover of the registers: hotel as text, then the customer's name or the
// agency's or company's code, normalised as text.
Righe RigheFatturatoClienti(int16_t hotel, std::string_view nomeCliente);
Righe RigheFatturatoAgenzie(int16_t hotel, std::string_view codiceAgenzia);
Righe RigheFatturatoDitte(int16_t hotel, std::string_view codiceDitta);
// Letter of the print-utility launcher: language prefix + letter + ".st2",
// then the two texts the opening window left in Param7 and Param8.
Righe RigheLettera(std::string_view prefissoLingua, std::string_view lettera, std::string_view param7,
                   std::string_view param8);
// A list entry of the launcher: its target exactly as the list gives it (it
// may hold a folder). Serves both files.
Righe RigheVoceElenco(std::string_view obiettivo);

// "Conferma" + status + ".st2" when that template exists, else
// "ConfermaI.st2"; nullopt when neither does.
std::optional<std::string> ModelloConferma(std::string_view stato);
// The stay-history runner when it is installed in the suite folder, else the
// general one.
std::string ProgrammaStorico();

// ---- Writing and starting -------------------------------------------------------
// Replaces `nome` with these lines (1252, CR LF), written whole. When it
// cannot be written the user is told ("Impossibile scrivere il file <nome>.",
// under `titolo`) and the result is false.
bool ScriviParametri(const std::string& nome, const Righe& righe, const std::string& titolo);
// Starts a runner by bare name from the suite folder, not awaited; a runner
// that cannot start is told under `titolo`. True when started.
bool AvviaRunner(const std::string& programma, const std::string& titolo);
// Writes "Stampa2.pss" and, only when written, starts `programma`.
bool StampaParametri(const Righe& righe, const std::string& programma, const std::string& titolo);

// The writers that start their runner at once.
bool StampaStoricoSoggiorni(std::string_view nomeCliente, const std::string& titolo);
bool StampaRoomingList(int32_t numero, const std::string& titolo);
bool StampaFatturatoClienti(int16_t hotel, std::string_view nomeCliente, const std::string& titolo);
bool StampaFatturatoAgenzie(int16_t hotel, std::string_view codiceAgenzia, const std::string& titolo);
bool StampaFatturatoDitte(int16_t hotel, std::string_view codiceDitta, const std::string& titolo);
// Param7 and Param8 are taken from the run's shared values.
bool StampaLettera(std::string_view prefissoLingua, std::string_view lettera, const std::string& titolo);
// A launcher entry: a target ending in "st2" goes to "Stampa2.pss" and
// "Diduro2.exe", one ending in "st3" to "Stampa3"+PCLocal+".pss" and
// "Stampe3.exe" (letter case ignored). False for any other target, with
// nothing written.
bool StampaVoceElenco(std::string_view obiettivo, const std::string& titolo);
// Confirmation letter: a missing template is told ("Attenzione! La lettera di
// conferma non esiste!", title "Testo mancante") and nothing is written.
bool StampaConferma(std::string_view stato, int16_t hotel, int32_t numero);
// Quote card, after the quote is saved: asks "Stampo la Scheda Preventivo?"
// first; only Yes writes the file and starts the runner.
bool StampaPreventivo(int16_t hotel, int32_t numeroPreventivo);

}  // namespace printing
