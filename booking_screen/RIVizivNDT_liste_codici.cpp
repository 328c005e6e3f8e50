// The code list under the booking card (List1(0)): the codes a field can
// take, filled when the field gets the focus, and the pick that brings a code
// (or a booking of the booking list) back into the screen.
#include "booking_records/lista_prenotazioni.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/campi.h"
#include "core/colonne.h"
#include "core/globals.h"
#include "core/lettura_fallita.h"
#include "core/modifica.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "platform/db/collegamento.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace booking_screen {

namespace {

using core::G;
using text::Trim;
using text::Val;

constexpr int kMassimoRighe = 9999;

}  // namespace

void RIVizivNDT::ListaCodiciSuFuoco(int Index) {
    List1(4).SetVisible(false);
    const auto hotel = G().NumeroHotel;
    // The codes of a table of this hotel into the list, the layout's headings
    // over it.
    auto riempi = [&](db::Recordset rs, std::string_view criterio, const db::Params& valori) {
        core::CaricaListaColonne(rs, criterio, valori, List1(0), Label1(16), G().ColonneLista5, kMassimoRighe);
        ModoListaCodici = static_cast<std::int16_t>(Index);
    };
    // Arrangements: with line 58 on and the filter field filled, only those
    // with an item of the booking's price list.
    auto arrangiamenti = [&](const std::string& filtro) {
        db::Database d = db::OpenDatabase("Arrangiamenti.mdb");
        if (core::LeggiParametro(core::ParametroArrangiamentiListino) == "S" && !Trim(filtro).empty())
            riempi(d.OpenRecordset("Select * From NomiArrangiamenti Where Sigla In (Select Sigla From Arrangiamenti "
                                   "Where CodiceVoce In (Select CodiceVoce From Tariffari in 'Tariffari.mdb' "
                                   "Where Sigla = ?)) Order by Sigla;",
                                   {Trim(Text1(6).Text())}),
                   "NumeroHotel = ?", {hotel});
        else
            riempi(d.OpenRecordset("NomiArrangiamenti"), "NumeroHotel = ?", {hotel});
    };

    switch (Index) {
    case 5:
        arrangiamenti(Text1(6).Text());
        break;
    case 6:
        riempi(db::OpenDatabase("Tariffari.mdb").OpenRecordset("NomiTariffari"), "NumeroHotel = ?", {hotel});
        break;
    case 18:
    case 27:
        // The free rooms and the calendars come with F1 or a double click.
        ModoListaCodici = static_cast<std::int16_t>(Index);
        break;
    case 20:
        if (Trim(Text1(20).Text()).empty()) {
            // The booking's persons not yet in a booked room.
            long persone = static_cast<long>(core::InteroLetto(Text1(4)).value_or(0));
            for (int i = 0; i < List1(2).ListCount(); ++i)
                persone -= static_cast<long>(Val(text::Mid(List1(2).List(i), 142, 3)));
            Text1(20).SetText(std::to_string(persone));
        }
        break;
    case 21:
        arrangiamenti(Text1(1).Text());
        if (Text1(21).Text().empty()) Text1(21).SetText(Text1(5).Text());
        break;
    case 22:
        if (Text1(22).Text().empty()) Text1(22).SetText(Text1(7).Text());
        break;
    case 28:
        // A box with no package days takes the default; a text its check
        // refused stays for the clerk to mend.
        if (core::ImportoLetto(Text1(28)) == text::Currency{}) {
            db::Recordset rs = db::OpenDatabase("ArrangiamentoPersonale.mdb").OpenRecordset("ArrangiamentoPersonale");
            if (rs.FindFirst("NumeroHotel = ? and Preventivo = ?", {hotel, PreventivoDigitato().value_or(0)}))
                Text1(28).SetText(rs["Pacchetto"].AsString());
            else
                Text1(28).SetText(G().GiorniTariffa >= 1 ? std::to_string(G().GiorniTariffa) : "1");
        }
        break;
    case 34:
        riempi(db::OpenDatabase("CodiciVari.mdb").OpenRecordset("CodiciVari"), "NumeroHotel = ? and Tipo = 6",
               {hotel});
        break;
    default:
        break;
    }
    core::SelezionaTesto(Text1(Index));
}

void RIVizivNDT::SceltaListaCodici() {
    const int i = List1(0).ListIndex();
    if (i < 0) return;
    const std::string riga = List1(0).List(i);
    // The code stands in the first six characters; its field's own Enter
    // trims and checks it.
    const std::string codice = text::Left(riga, 6);
    switch (ModoListaCodici) {
    case 5:
        Text1(5).SetText(codice);
        Text1(6).SetFocus();
        break;
    case 6:
        Text1(6).SetText(codice);
        Text1(7).SetFocus();
        break;
    case 18: {
        Text1(18).SetText(codice);
        int invio = 13;
        Text1_KeyPress(18, invio);
        break;
    }
    case 21:
        Text1(21).SetText(codice);
        if (core::LeggiParametro(core::ParametroApriArrangiamento) == "S") {
            int f1 = 112;
            Text1_KeyDown(21, f1, 0);
        }
        Text1(28).SetFocus();
        break;
    case 27:
        Text1(27).SetText(codice);
        Combo1->SetFocus();
        break;
    case 30:
        Label2->SetCaption(" ");
        G().NumeroPrenotazione = static_cast<std::int32_t>(Val(text::Mid(riga, 22, 6)));
        // Numbers are drawn per hotel: in a list of every hotel the number
        // alone may be another hotel's booking.
        RecuperaPrenotazione(static_cast<std::int16_t>(List1(0).ItemData(List1(0).ListIndex())));
        PrenotazioneCaricata = 1;
        break;
    case 34:
        // Customer types add up, one blank between codes.
        Text1(34).SetText(Trim(Text1(34).Text()) + " " + codice);
        Text1(34).SetFocus();
        break;
    default:
        break;
    }
}

void RIVizivNDT::CreaListaPrenotazioni() {
    std::vector<booking_records::VoceListaPrenotazioni> righe;
    List1(0).Clear();
    Label1(16).SetCaption(booking_records::IntestazioneListaPrenotazioni);
    try {
        core::FallisciSe("elenco");
        righe = booking_records::VociListaPrenotazioni(G().CriteriRicerca, EsitoRicerca);
    } catch (const db::Error& e) {
        if (db::CollegamentoPerso(e)) CollegamentoPersoDetto = true;
        // Said already by what met it first within the same action (a save
        // that ended at the bound): the list stays empty, unsaid again.
        if (db::PerditaRipetuta(e)) return;
        // An empty or short list would pass for what the archive holds.
        core::AvvisoLettura("Impossibile leggere l'elenco delle prenotazioni:\r\n", e,
                            "Elenco prenotazioni", forms::vbExclamation);
        return;
    }
    for (const booking_records::VoceListaPrenotazioni& voce : righe) {
        List1(0).AddItem(voce.riga);
        List1(0).SetItemData(List1(0).NewIndex(), voce.hotel);
    }
    ModoListaCodici = 30;
}

}  // namespace booking_screen
