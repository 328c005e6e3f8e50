#pragma once
// What the company card's files share: the card's titles and criteria, the
// column each box shows, and the option letters.
#include <string>

#include "core/globals.h"

namespace companies::scheda_ditta {

inline constexpr const char* TitoloDitte = "Ditte Abituali";
inline constexpr const char* SelezionePerCodice =
    "SELECT * FROM DitteAbituali WHERE NumeroHotel = ? and Codice = ? ORDER BY RagioneSociale";
inline constexpr const char* Offerta = "NumeroHotel = ? and Tipo = ? and CodiceDitta = ?";
inline constexpr const char* Nessuna = "<nessuna>";

// The column of the register each card text shows, by Text1 index.
inline constexpr const char* CampiScheda[37] = {
    "Codice",        "RagioneSociale", "Indirizzo",        "Localita",        "CAP",
    "Provincia",     "Nazione",        "PartitaIva",       "Telefono1",       "Telefono2",
    "Telefono3",     "Fax",            "Etichetta",        "Tariffario",      "Arrangiamento",
    "Sconto",        "Lingua",         "TipoDitta",        "Interlocutore",   "DataUltimoArrivo",
    "DataInserimento", "CodiceFiscale", "Commento",        "TipoFatturazione", "TipoPagamento",
    "TipoSaldo",     "Commissione",    "Imp_Lordo",        "PercIva",         "CodiceCOGE",
    "Calendario",    "Email",          "CodicePA",         "CommissioneR",    "Cognome",
    "Nome",          "EmailPEC"};

// The boxes normalised as number texts.
inline bool CampoNumero(int i) { return i == 15 || i == 26 || i == 28; }

inline bool Opzione(const char* lettera) { return core::G().CodiceAssistenza.find(lettera) != std::string::npos; }

}  // namespace companies::scheda_ditta
