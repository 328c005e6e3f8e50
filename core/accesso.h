#pragma once
// Who is working and whether a locked button may be used: the operator
// identification every logged action goes through, and the per-button
// access codes of "CodIns.mdb". Codes typed here are never logged.
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Whether the option letters ask for the operator's code: "P" without "^".
bool RichiestaOperatore();

// The operator whose personal code (`Sigla` of the operators' rows of
// "CodiciVari.mdb", current hotel) equals the code as typed, letter case
// ignored; the code is a bound value. nullopt when no row holds it. A failure
// of the data layer is a db::Error for the caller.
struct OperatoreTrovato {
    std::string Nome;    // Descrizione
    std::string Codice;  // Sigla
};
std::optional<OperatoreTrovato> CercaOperatore(std::string_view codice);

// Clears OperatoreCorrente, then identifies the operator: the code prompt
// (window Operatore) or the workstation's default operator, as the option
// letters say. True when an operator was identified (OperatoreCorrente not
// empty); otherwise the caller does not carry out its action.
bool IdentificaOperatore();

// What every deletion that writes a log row asks first: "Sei sicuro?" under
// `titolo` (No by default), then, on Yes, the operator, identified for the
// log row (IdentificaOperatore). True only when both went through; otherwise
// nothing is deleted, and no log row names whoever was identified before.
bool ConfermaCancellazione(const std::string& titolo);

// 1 when the button `titoloFrm` of window `nomeFrm` may do its work, 0 when
// refused. No row for the button, or a blank code in its first row: 1 with no
// prompt. Otherwise the prompt (window CodIns) is shown once and the typed
// code must equal, letter case ignored, the code of one of the button's rows.
// A failure while reading the codes refuses, with a message.
int CtrlCodiceAccesso(std::string_view nomeFrm, std::string_view titoloFrm);

// Whether CtrlCodiceAccesso would show its prompt for the button. A failure
// while reading the codes counts as a prompt (it would show a message).
bool CodiceAccessoRichiesto(std::string_view nomeFrm, std::string_view titoloFrm);

}  // namespace core
