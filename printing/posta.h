#pragma once
// The mail hand-over file: the program sends no mail itself, it writes
// "e-mail" + workstation number + ".txt" in the data folder and starts the
// suite's mail sender "Veride", which reads it. The file is written whole
// before the sender starts; the program never reads or deletes it.
#include <string>
#include <vector>

namespace printing {

inline constexpr const char* ProgrammaPosta = "Veride.exe";

// "e-mail3.txt" on workstation 3.
std::string NomeFilePosta();

// The three layouts, as the file's bytes (each line ended by CR LF).
// The list preview: the subject and recipient markers, then one line per item.
std::string PostaDaLista(const std::vector<std::string>& righe);
// The text preview: "OGGETTO", then the text as it stands, then one line end.
std::string PostaDaTesto(const std::string& testo);
// The customer notes: the subject marker, the address as typed, the text marker.
std::string PostaDaIndirizzo(const std::string& indirizzo);

// Writes the hand-over file, then starts the mail sender without waiting for
// it. False with an Italian explanation in `errore` when the file cannot be
// written (the sender is then not started) or the sender cannot be started
// (the file stays written).
bool AvviaPosta(const std::string& contenuto, std::string& errore);

// AvviaPosta, with a failure told to the user in a message box.
bool InviaPosta(const std::string& contenuto);

}  // namespace printing
