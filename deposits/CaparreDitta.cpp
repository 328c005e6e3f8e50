// The company window keys its rows more loosely than the booking window: the
// list, the click and the delete know only the pseudo number, the due date and
// the amount; the save adds the hotel of reference. No payment type and no
// room take part in any key. Enter copies nothing between the card's fields.
#include "deposits/CaparreDitta.h"
#include "deposits/aperture.h"

#include <limits>
#include <string>

#include "core/dates.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace deposits {

namespace {

using core::G;
using text::Mid;

constexpr std::int32_t BaseDitta = 9000000;

// The hotel of reference is the number the hotel box's item begins with.
int HotelDellaVoce(std::string_view voce) {
    const auto trattino = voce.find(" - ");
    return static_cast<int>(text::Val(voce.substr(0, trattino == std::string_view::npos ? 3 : trattino)));
}

}  // namespace

std::optional<std::int32_t> NumeroPrenotazioneDitta(std::int32_t codiceDitta) {
    if (codiceDitta < 1 || codiceDitta > std::numeric_limits<std::int32_t>::max() - BaseDitta) return std::nullopt;
    return BaseDitta + codiceDitta;
}

CaparreDitta::CaparreDitta() : Form("CaparreDitta"), SchedaCaparre(this) { CreaControlli(); }

void CaparreDitta::Form_Load() { CentreOnScreen(); }

void CaparreDitta::Form_Activate() {
    auto& g = G();
    SetCaption("Scadenziario Caparre " + g.DittaCaparre);

    // Hotel numbers are `Numero`: the register has no NumeroHotel to order by.
    Combo2->Clear();
    {
        db::Recordset rs = db::OpenDatabase("AnagraficaHotels.mdb")
                               .OpenRecordset("SELECT Numero, RagioneSociale FROM AnagraficaHotels "
                                              "WHERE Numero > 0 ORDER BY Numero");
        for (; !rs.Eof(); rs.MoveNext())
            Combo2->AddItem(text::PadLeft(text::Trim(rs["Numero"].AsString()), 3) + " - " +
                            rs["RagioneSociale"].AsString());
    }

    // The payment forms of every hotel: a code kept by several hotels shows once per hotel.
    RiempiTipiPagamento("SELECT Sigla FROM CodiciVari WHERE Tipo = 4 ORDER BY Sigla");
    Combo1->SetListIndex(0);

    // A code too large for a pseudo booking number has no schedule: nothing
    // may be listed or written under a number that does not belong to it.
    const auto n = NumeroPrenotazioneDitta(g.CodiceDittaCaparre);
    numero_ = n.value_or(0);
    Tasto(0).SetEnabled(n.has_value());
    Tasto(1).SetEnabled(n.has_value());
    if (!n) {
        List1->Clear();
        forms::MsgBox("Il codice della ditta non consente uno scadenziario caparre.", forms::vbExclamation,
                      "Scadenziario Caparre");
        return;
    }
    RiempiLista();
    Text1(0).SetFocus();
}

void CaparreDitta::RiempiLista() { CaricaRate(4, "NumeroPrenotazione = ?", {numero_}); }

void CaparreDitta::List1_Click() {
    const std::string riga = RigaScelta();
    if (riga.empty() || numero_ == 0) return;
    db::Recordset rs = TabellaCaparre();
    switch (RataScelta(rs)) {
    case Scelta::Trovata: break;
    case Scelta::Cambiata: RiempiLista(); return;
    case Scelta::SenzaChiave:
        if (!rs.FindFirst("NumeroPrenotazione = ? and DataScadenza = ? and Importo = ?",
                          {numero_, DataDaScheda(Mid(riga, 1, 10)), Importo(Mid(riga, 13, 10))}))
            return;
        break;
    }
    // The item of the row's own hotel (not the item at that position, which
    // is another hotel when the numbers have gaps); none leaves the box empty.
    Passo([&] {
        const auto hotel = rs["NumeroHotel"].AsLong();
        Combo2->SetListIndex(-1);
        Combo2->SetText("");
        for (int k = 0; k < Combo2->ListCount(); ++k)
            if (HotelDellaVoce(Combo2->List(k)) == hotel) {
                Combo2->SetListIndex(k);
                break;
            }
    });
    MostraRata(rs);
}

void CaparreDitta::Registra() {
    if (numero_ == 0) return;
    if (text::Trim(Combo2->Text()).empty()) {
        forms::MsgBox("Deve essere assegnato l'hotel di riferimento!", forms::vbExclamation,
                      "Hotel per scadenza caparra");
        Combo2->SetFocus();
        return;
    }
    // The amounts as typed, before the type of receipt is asked of what they hold.
    if (DataInesistente() || !ImportiAmmessi() || TipoIncassoMancante() || !NormalizzaScheda(true)) return;
    const Rata rata = RataDallaScheda(HotelDellaVoce(Combo2->Text()), numero_);
    // Checked before the row is touched: a refused save writes nothing.
    if (rata.importo > 0 && !core::CtrlData(std::string_view(Text1(1).Text()))) {
        forms::MsgBox("La data di scadenza è obbligatoria!", forms::vbExclamation, "Data Manacante");
        return;
    }
    if (RicevimentoMancante(rata)) return;

    const std::string chiave = "NumeroHotel = ? and NumeroPrenotazione = ? and DataScadenza = ? and Val(Importo) = ?";
    // A company's schedule is no booking's: it has no price to lay it out from.
    const Esito esito = ScriviSottoBlocco({0, numero_, false}, [&]() -> std::string {
        db::Recordset rs = TabellaCaparre();
        SalvaRata(rs, RataDaScrivere(rs, chiave, rata.Chiave(), true), rata);
        AggiungiResto(rs, chiave, rata);
        return {};
    });
    if (esito == Esito::Rifiutata) return;
    RiempiLista();
    SvuotaScheda(4);
}

void CaparreDitta::Cancella() {
    if (!ConfermaCancellazione() || numero_ == 0 || !NormalizzaScheda(false)) return;
    const std::string voce = "Cancellata Caparra della Ditta " + G().DittaCaparre;
    const Esito esito = ScriviSottoBlocco(
        {0, numero_, false},
        [&]() -> std::string {
            CancellaRata("NumeroPrenotazione = ? and DataScadenza = ? and Val(Importo) = ?",
                         {numero_, DataDaScheda(Text1(1).Text()), ImportoCasella(0)}, voce);
            return {};
        },
        voce);
    if (esito == Esito::Rifiutata) return;
    RiempiLista();
    SvuotaScheda(esito == Esito::Cambiata ? 4 : 3);
}

void ApriCaparreDitta(std::int32_t codiceDitta, const std::string& ditta) {
    core::G().CodiceDittaCaparre = codiceDitta;
    core::G().DittaCaparre = ditta;
    forms::App().Get<CaparreDitta>().Show(forms::vbModal);
}

}  // namespace deposits
