// Enter in the company the booking is charged to: the company register, the
// company's allotment, its special offer and, on request, its data.
#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/RIVizivNDT_abituali.h"
#include "booking_screen/caselle.h"
#include "booking_records/Vendite.h"
#include "core/caricamento.h"
#include "core/globals.h"
#include "core/note_urgenti.h"
#include "occupancy/allotment_titolare.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace booking_screen {

using core::G;
using forms::MsgBox;

namespace {
constexpr const char* CRLF = "\r\n";
}

// Reads the holder from TipoTitolareAllotment and CodiceTitolareAllotment, so CercaAllotments must
// have set both first. Types are listed as the lookup returns them, repeats included; the first
// becomes the text, and an empty result leaves the box enabled with no entries.
void RiempiTipiAllotment(RIVizivNDT& s) {
    const core::Globals& g = G();
    s.Combo2->SetEnabled(true);
    s.Combo2->Clear();
    for (const std::string& t : core::TipiCameraAllotment(g.NumeroHotel, s.TipoTitolareAllotment,
                                                          g.CodiceTitolareAllotment))
        s.Combo2->AddItem(t);
    if (s.Combo2->ListCount() > 0) s.Combo2->SetText(s.Combo2->List(0));
}

// The holder is cleared before the search, so CodiceTitolareAllotment is above 0 afterwards only
// if a block was found and the second question was answered Yes; InvioDitta relies on that.
// CodiceAllotment and Combo1 are not cleared: on the other paths they keep what they held.
void RIVizivNDT::CercaAllotments(std::int32_t Codice, const std::string& Tipo) {
    core::Globals& g = G();
    TipoTitolareAllotment.clear();
    g.CodiceTitolareAllotment = 0;
    const int32_t blocco = occupancy::PrimoBloccoAllotment(g.NumeroHotel, Codice, Tipo);
    if (blocco == 0) return;

    const std::string chi = Tipo == "A" ? " Agenzia" : " Ditta";
    if (MsgBox("Esiste un Allotment per questa" + chi + CRLF + "Controllare la situazione delle Vendite?",
               forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton1, "Ricerca Allotments") == forms::vbYes) {
        // The sales of the block, shown while NumeroPrenotazione holds the
        // block's number.
        const int32_t numero = g.NumeroPrenotazione;
        // Vendite takes its block from the shared number, and the modal Show returns only once the
        // sheet is closed, so the booking's own number can be put back right after it.
        g.NumeroPrenotazione = blocco;
        forms::App().Get<booking_records::Vendite>().Show(forms::vbModal);
        g.NumeroPrenotazione = numero;
    }
    // Asked whether or not the sales were looked at; No is the default button, so the booking is
    // tied to the block only by a deliberate Yes.
    if (MsgBox("Fare riferimento all'Allotment?", forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
               "Ricerca Allotments") == forms::vbYes) {
        g.CodiceAllotment = blocco;
        Combo1->SetText("Da Allotment");
        TipoTitolareAllotment = Tipo;
        g.CodiceTitolareAllotment = Codice;
    }
}

// Combo2 is disabled first and only RiempiTipiAllotment enables it again, so a blank name, no hit,
// a cancel or an allotment not referred to leave it disabled with its old entries.
void RIVizivNDT::InvioDitta() {
    core::Globals& g = G();
    Combo2->SetEnabled(false);
    // An empty box or a single space fails this comparison: nothing is looked up and the linked
    // company stays.
    if (Text1(1).Text() > " ") {
        db::Database d = db::OpenDatabase("DitteAbituali.mdb");
        db::Recordset rs = CercaPerNome(d, "DitteAbituali", "RagioneSociale", Text1(1).Text());
        const EsitoScelta esito = ScegliAbituale(rs, 1, forms::vbQuestion, "Ditte Abituali", [](db::Recordset& r) {
            return r["RagioneSociale"].AsString() + CRLF + "località : " + r["Localita"].AsString() + CRLF +
                   "Provincia : " + r["Provincia"].AsString() + CRLF + "Note : " + r["Commento"].AsString() + CRLF +
                   "E' la Ditta cercata?";
        });
        // Cancel unlinks the company. No to every hit is neither of the two outcomes handled here,
        // so code and typed text both stay.
        if (esito == EsitoScelta::Annullata) {
            g.CodiceDittaPreno = 0;
        } else if (esito == EsitoScelta::Presa) {
            const auto codice = static_cast<int32_t>(rs["Codice"].AsLong());
            CercaAllotments(codice, "D");
            if (g.CodiceTitolareAllotment >= 1) RiempiTipiAllotment(*this);

            // The answer governs only the block under "if (sostituire)" below; code, urgent notes,
            // name and offer are taken either way.
            const bool sostituire = SostituireDati();
            // The save reads the shared value; the screen keeps its own copy in step.
            g.CodiceDittaPreno = codice;
            core::MostraNoteUrgenti(core::NotaDitta, codice);
            Text1(1).SetText(rs["RagioneSociale"].AsString());

            // The company's offer replaces the booking's, also by none.
            {
                db::Recordset offerta = db::OpenDatabase("RifOfferteS.mdb").OpenRecordset("RifOfferteS");
                const bool trovata =
                    offerta.FindFirst("NumeroHotel = ? and Tipo = 1 and CodiceDitta = ?", {g.NumeroHotel, codice});
                g.OffertaPrenotazione = g.OffertaCamera = trovata ? offerta["Sigla"].AsString() : "";
            }

            if (sostituire) {
                // A null code, or one that matches no entry exactly, leaves the selection alone.
                // With " ", "SC30", "SC60" in the list, "SC60" selects index 2.
                if (!rs["CodScaCap"].IsNull()) {
                    const std::string scadenza = rs["CodScaCap"].AsString();
                    for (int i = 0; i < Combo6->ListCount(); ++i) {
                        if (Combo6->List(i) != scadenza) continue;
                        Combo6->SetListIndex(i);
                        break;
                    }
                }
                Text1(3).SetText(rs["Telefono1"].AsString());
                // A null is written as one space, so the previous card's value does not stay in
                // the box.
                Text1(27).SetText(rs["Calendario"].IsNull() ? " " : rs["Calendario"].AsString());
                CaselleDaCampi(Text1, rs, {{6, "Tariffario"}, {5, "Arrangiamento"}, {25, "Commento"}, {34, "TipoDitta"}});
                if (MsgBox("Sostituire anche l'indirizzo?", forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton1,
                           "Abituali") == forms::vbYes) {
                    CaselleDaCampi(Text1, rs,
                                   {{11, "Indirizzo"}, {12, "CAP"}, {13, "Localita"}, {14, "Provincia"}, {30, "Stato"},
                                    {32, "Nazione"}});
                }
            }
        }
    }
    // Outside all the branches: the focus moves on whatever the outcome.
    Text1(2).SetFocus();
}

}  // namespace booking_screen
