#pragma once
// The field normaliser, the settings-line reader and the small text routines
// shared by every window.
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/currency.h"

namespace core {

// Field normaliser. Modes: 0 text (every letter upper-cased as text::UCase
// does, "'" turned into "´", empty gives " "); 1 number text (digits , - .
// kept); 2 amount for display (a point with exactly two characters after it
// is the decimal comma); 3 amount as typed (points are thousands); 4 amount
// for computing (comma to point, points dropped). Modes 2 and 3 give
// "##,###,##0.00". An empty result is "0" in every mode but 0; an unknown
// mode gives "0".
// The variable passed is left holding its trimmed text (" " for a null).
std::string FormattaCampo(std::string& valore, int modo);
std::string FormattaCampo(std::string_view valore, int modo);
std::string FormattaCampo(std::optional<std::string>& valore, int modo);
// A number as the regional conventions write it ("1234,5").
std::string FormattaCampo(text::Currency valore, int modo);

// The lines of "Parametri.txt" in use; "S" switches a feature on.
inline constexpr int ParametroCanaleTebaide = 3;           // channel room-change file
inline constexpr int ParametroEsportaWeb = 6;              // web export and outside-system lines
inline constexpr int ParametroAnnoInCorso = 8;             // arrivals in a later year asked about
inline constexpr int ParametroArrangiamentoStagionale = 12;
inline constexpr int ParametroArchivioStorico = 14;
inline constexpr int ParametroEvidenziaCampi = 23;         // pale yellow fields to fill
inline constexpr int ParametroAggiornaAbituali = 24;
inline constexpr int ParametroApriArrangiamento = 25;
inline constexpr int ParametroRegistraAbituali = 26;
inline constexpr int ParametroDisponibilitaCanale = 33;    // channel availability file
inline constexpr int ParametroPagamentoObbligatorio = 36;
inline constexpr int ParametroCartaReferente = 38;         // card and contact instead of the address
inline constexpr int ParametroDittaObbligatoria = 39;
inline constexpr int ParametroTipologiaCliente = 41;
inline constexpr int ParametroRicercaParziale = 44;
inline constexpr int ParametroCtrlFatturaElettronica = 47;
inline constexpr int ParametroNomeTitolare = 52;           // "N": the planning board shows the first guest
inline constexpr int ParametroCopiaInAgenzie = 54;
inline constexpr int ParametroSaldoObbligatorio = 56;
inline constexpr int ParametroArrangiamentiListino = 58;
inline constexpr int ParametroMailObbligatoria = 73;
inline constexpr int ParametroCodiceDestinatario = 86;

// Line n of "Parametri.txt", trimmed; the last line when the file is shorter,
// "" for n <= 0 or an empty file, "N" when there is no file. The file is read
// again only when it has changed (another file, time or size), so a changed
// file takes effect at the next call; within one action of the user
// (files::Azione) it is looked at once, unless the action writes it.
std::string LeggiParametro(int riga);

// The n-th comma-ended field; the first character is never part of a field.
// Past the last comma it gives what follows it, then "".
std::string EstraiCampo(std::string_view testo, int n);

// The quoted value that follows the quoted key ("" when the key is absent).
std::string EstraiValoreJson(std::string_view testo, std::string_view chiave);

}  // namespace core
