#include "settings/listini_usi.h"

#include <algorithm>

#include "core/righe_prenotazione.h"
#include "core/righe_stagione.h"
#include "core/stagione.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace settings {

namespace {

// Who names a price list: a calendar day picks it, a card proposes it to the
// bookings of its customer, company or agency, a stored booking and its
// charge lines were priced on it, a stored quote's lines were priced on it
// and price the booking the quote becomes. A list deleted under any of them would
// price every later night of theirs at the items' full rate without a word.
// `perHotel`: the criterion takes the hotel before the code (the cards are
// shared by every hotel and name a list by its code alone).
struct UsoListino {
    const char* file;
    const char* tabella;
    const char* sql;
    const char* campo;  // what names the user
    const char* voce;   // how the refusal names it
    bool perHotel;
};
const UsoListino UsiListino[] = {
    {"Calendari.mdb", "Calendari", "SELECT Sigla FROM Calendari WHERE NumeroHotel = ? and SiglaTariffario = ?",
     "Sigla", "calendario ", true},
    {"DitteAbituali.mdb", "DitteAbituali", "SELECT RagioneSociale FROM DitteAbituali WHERE Tariffario = ?",
     "RagioneSociale", "ditta ", false},
    {"AgenzieAbituali.mdb", "AgenzieAbituali", "SELECT RagioneSociale FROM AgenzieAbituali WHERE Tariffario = ?",
     "RagioneSociale", "agenzia ", false},
    {"ClientiAbituali.mdb", "ClientiAbituali", "SELECT CognomeNome FROM ClientiAbituali WHERE Tariffario = ?",
     "CognomeNome", "cliente ", false},
    {"Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
     "SELECT NumeroPrenotazione FROM Scheda_Prenotazione WHERE NumeroHotel = ? and Listino = ?", "NumeroPrenotazione",
     "prenotazione n. ", true},
    // A working number (below 0) is a booking not stored yet.
    {"Arrangiamento.mdb", "Arrangiamento",
     "SELECT CodiceCliente FROM Arrangiamento WHERE NumeroHotel = ? and Tariffario = ? and CodiceCliente > 0",
     "CodiceCliente", "prenotazione n. ", true},
    {"Preventivi.mdb", "Preventivi", "SELECT Progressivo FROM Preventivi WHERE NumeroHotel = ? and Tariffario = ?",
     "Progressivo", "preventivo n. ", true},
};

}  // namespace

// Each user of the list, once, in the order of the table above. A booking
// of any season the folder holds uses it: the clerk can open every season
// and price its later nights on the list. An archived season's booking is
// named with its season, as its number may be today's booking's too.
std::vector<std::string> UsiDelListino(int hotel, const std::string& sigla) {
    std::vector<std::string> stagioni = core::StagioniArchiviate();
    stagioni.insert(stagioni.begin(), std::string());
    std::vector<std::string> usi;
    for (const UsoListino& u : UsiListino) {
        for (const std::string& stagione : stagioni) {
            if (!stagione.empty() && !core::TabellaDellaStagione(u.tabella)) break;
            const std::string file = stagione + u.file;
            // A file another program keeps and has not made yet names nothing.
            if (!db::FileExists(file)) continue;
            db::Recordset rs = db::OpenDatabase(file).OpenRecordset(
                u.sql, u.perHotel ? db::Params{hotel, sigla} : db::Params{sigla});
            for (; !rs.Eof(); rs.MoveNext()) {
                std::string uso = u.voce + text::Trim(rs[u.campo].AsString());
                if (!stagione.empty()) uso += " (stagione " + core::NomeStagione(stagione) + ")";
                if (std::find(usi.begin(), usi.end(), uso) == usi.end()) usi.push_back(uso);
            }
        }
    }
    return usi;
}

std::string ListinoInUso(const std::string& sigla, const std::vector<std::string>& usi) {
    constexpr size_t Mostrati = 10;
    std::string testo = "Il listino " + sigla + " è in uso e non può essere cancellato:";
    for (size_t i = 0; i < usi.size() && i < Mostrati; ++i) testo += "\r\n- " + usi[i];
    if (usi.size() > Mostrati) testo += "\r\n... e altri " + std::to_string(usi.size() - Mostrati);
    return testo;
}

}  // namespace settings
