// Enter in the two agency fields: the agency register, the agency's
// allotment and, on request, its data. The first agency (Text1(2)) may be
// required by the option letter "="; the second (Text1(24)) never is.
#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/RIVizivNDT_abituali.h"
#include "booking_screen/caselle.h"
#include "core/globals.h"
#include "core/note_urgenti.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace booking_screen {

using core::G;
using forms::MsgBox;

namespace {

constexpr const char* CRLF = "\r\n";

// Offers the agencies named like the field and takes the one chosen into
// the field `indice` and its code.
EsitoScelta CercaAgenzia(RIVizivNDT& s, int indice, std::int32_t& codiceAgenzia) {
    db::Database d = db::OpenDatabase("AgenzieAbituali.mdb");
    db::Recordset rs = CercaPerNome(d, "AgenzieAbituali", "RagioneSociale", s.Text1(indice).Text());
    const EsitoScelta esito = ScegliAbituale(rs, 1, forms::vbQuestion, "Agenzie Abituali", [](db::Recordset& r) {
        return r["RagioneSociale"].AsString() + CRLF + "località : " + r["Localita"].AsString() + CRLF +
               "Provincia : " + r["Provincia"].AsString() + CRLF + CRLF + "E' l'Agenzia cercata?";
    });
    if (esito != EsitoScelta::Presa) return esito;

    const auto codice = static_cast<int32_t>(rs["Codice"].AsLong());
    s.CercaAllotments(codice, "A");
    // A booking referred to the agency's allotment counts its rooms against
    // the agency's room types, not against whatever the box held before.
    if (G().CodiceTitolareAllotment >= 1) RiempiTipiAllotment(s);

    const bool sostituire = SostituireDati();
    codiceAgenzia = codice;
    core::MostraNoteUrgenti(core::NotaAgenzia, codice);
    s.Text1(indice).SetText(rs["RagioneSociale"].AsString());
    if (!sostituire) return esito;

    CaselleDaCampi(s.Text1, rs, {{3, "Telefono1"}, {11, "Indirizzo"}, {12, "CAP"}, {13, "Localita"}, {14, "Provincia"}});
    // The agency's Tariffario holds a price list or a calendar code; only the
    // first agency tells them apart.
    const std::string tariffario = rs["Tariffario"].AsString();
    bool calendario = false;
    if (indice == 2) {
        db::Recordset cal = db::OpenDatabase("Calendari.mdb")
                                .OpenRecordset("Select * From Calendari Where Sigla = ?", {tariffario});
        calendario = cal.FindFirst("Sigla = ?", {tariffario});
    }
    s.Text1(calendario ? 27 : 6).SetText(tariffario);
    return esito;
}

}  // namespace

void RIVizivNDT::InvioAgenzia(int Index) {
    const bool vuoto = !(Text1(Index).Text() > " ");
    if (Index == 2) {
        CodiceAgenziaPreno = 0;
        const bool annullata = !vuoto && CercaAgenzia(*this, 2, CodiceAgenziaPreno) == EsitoScelta::Annullata;
        if (G().CodiceAssistenza.find('=') != std::string::npos && (vuoto || annullata)) {
            CodiceAgenziaPreno = 0;
            MsgBox("L'Agenzia è obbligatoria!", forms::vbOKOnly + forms::vbExclamation, "Codice Mancante");
            Text1(2).SetFocus();
            return;
        }
        Text1(24).SetFocus();
        return;
    }
    // An emptied second agency drops its link, as the first one does, so
    // that no booking is saved with the code of an agency it no longer names.
    if (vuoto)
        CodiceAgenzia2Preno = 0;
    else
        CercaAgenzia(*this, 24, CodiceAgenzia2Preno);
    Text1(26).SetFocus();
}

}  // namespace booking_screen
