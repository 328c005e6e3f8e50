// The seasonal arrangement sheet: the opening at each activation, the two
// lists, the focus and F1 handling and the price lock.
#include "seasonal_pricing/ArranPreno2.h"

#include <chrono>

#include "charges/arrangiamento.h"
#include "charges/scheda_arrangiamento.h"
#include "charges/tariffe.h"
#include "core/righe_stagione.h"
#include "core/colonne.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "seasonal_pricing/ArranPreno2_comune.h"
#include "seasonal_pricing/aperture.h"

namespace seasonal_pricing {

namespace {

constexpr const char* kRigheOrdinate =
    "Select * From Arrangiamento Where NumeroHotel = ? and CodiceCliente = ? Order by DataInizio,VoceAddebito;";

}  // namespace

long foglio::NumeroGiorno(const std::string& d) {
    if (!core::CtrlData(std::string_view(d))) throw db::Error(13, "Data non valida: \"" + d + "\"");
    using namespace std::chrono;
    const year_month_day ymd{year{static_cast<int>(text::Val(text::Mid(d, 7, 4)))},
                             month{static_cast<unsigned>(text::Val(text::Mid(d, 4, 2)))},
                             day{static_cast<unsigned>(text::Val(text::Mid(d, 1, 2)))}};
    return static_cast<long>(sys_days{ymd}.time_since_epoch().count());
}

void ApriArranPreno2() { forms::App().Get<ArranPreno2>().Show(forms::vbModal); }

ArranPreno2::ArranPreno2() : FoglioArrangiamento("ArranPreno2") { CreaControlli(); }

// The room's lines only, and only the columns the list shows: the replay
// fills the list again after every line it saves.
void ArranPreno2::CaricaRighe() {
    auto& g = G();
    db::Recordset rs = db::OpenDatabase(core::FileArrangiamento())
                           .OpenRecordset("Select NumeroHotel, VoceAddebito, Descrizione, Quantità, ImportoUnitario, "
                                          "ImportoTotale, NumeroConto, DataInizio, DataFine, Calendario, Tariffario, "
                                          "Arrangiamento From Arrangiamento Where NumeroHotel = ? and CodiceCliente = ? "
                                          "and NumeroCamera = ? Order by DataInizio,VoceAddebito;",
                                          {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera()});
    ++riempimenti_;
    righeDaRicaricare_ = false;
    Label1(10).SetCaption(core::CaricaListaColonne(rs, "NumeroHotel = ?", {g.NumeroHotel}, List1(0), Label1(8),
                                                   g.ColonneLista6, 9999));
}

void ArranPreno2::SelezionaRiga(int i) {
    forms::Control& lista = List1(0);
    if (i < 0 || i >= lista.ListCount()) return;
    if (!lista.Selected(i))
        lista.SetSelected(i, true);  // marks it and runs the click
    else if (lista.ListIndex() != i)
        lista.SetListIndex(i);
    else
        List1_Click(0);
}

// A price the sheet itself writes is the price the field holds from now on:
// the lock on leaving the field guards only what is typed by hand.
void ArranPreno2::ImpostaPrezzo(int Index, Currency v) {
    Text1(Index).SetText(Semplice(v));
    if (Index == 5) UnitarioIniziale = v;
    if (Index == 6) TotaleIniziale = v;
}

// ---- Opening ----------------------------------------------------------------------------

void ArranPreno2::Form_Activate() {
    if (inControlloAccesso_) return;
    auto& g = G();
    LeggiVersione();
    g.CameraArrangiamento = Trim(g.CameraPreno);
    g.TipoCameraArrangiamento = Trim(g.TipoCameraPreno);
    g.RigheArrangiamento = Trim(g.CameraPreno).empty() ? Trim(g.RighePreno) : std::string();

    ImpostaColonne();
    {
        db::Recordset rs = db::OpenDatabase(core::FileRighePrenotazione("Camere_Prenotazione")).OpenRecordset("Camere_Prenotazione");
        CaricaCamera(rs);
    }
    CaricaOfferte();

    const std::string arrTipo = charges::CercaArrangiamentoCamera(g.CameraArrangiamento);
    Text1(2).SetText(arrTipo);
    {
        db::Recordset rs = db::OpenDatabase(core::FileArrangiamento())
                               .OpenRecordset(kRigheOrdinate, {g.NumeroHotel, g.NumeroPrenotazione});
        // The room line's own arrangement comes before its type's default.
        if (!CaricaCodici(rs) && Riempito(g.ArrangiamentoPreno)) Text1(2).SetText(g.ArrangiamentoPreno);
    }

    if (Riempito(Text1(2).Text()) && List1(0).ListCount() == 0) CaricaRighe();
    Text1(0).SetFocus();
}

// ---- Lists ------------------------------------------------------------------------------

void ArranPreno2::List1_Click(int Index) {
    if (clickSilenzioso_) return;
    forms::Control& lista = List1(Index);
    const std::string riga = lista.List(lista.ListIndex());
    if (!(riga > " ")) return;

    if (Index == 0) {
        RigaSelezionata = static_cast<int16_t>(lista.ListIndex());
        RigaNeiCampi(riga);
        db::Recordset rs = db::OpenDatabase(core::FileArrangiamento())
                               .OpenRecordset("Select * From Arrangiamento Order by DataInizio,VoceAddebito;");
        if (!TrovaRigaNeiCampi(rs, CodiceVoce(riga))) return;
        MostraRiga(rs);
        Label1(3).SetCaption(FormattaCampo(rs["Descrizione"].AsString(), 0));
        caricata_ = {riempimenti_, lista.ListIndex()};
        Text1(3).SetFocus();
        return;
    }

    ScegliDaLista(CampoCorrente, riga);
}

// ---- Focus, F1 and the price lock ------------------------------------------------------------

void ArranPreno2::Text1_GotFocus(int Index) {
    CampoCorrente = static_cast<int16_t>(Index);
    // The replay moves through the item code once per line: the list of
    // items, the same every time, is filled once it ends.
    const bool rinviaVoci = Index == 3 && inRipetizione_;
    if (rinviaVoci) voci_da_caricare_ = true;
    EntraCampo(Index, !rinviaVoci, UnitarioIniziale, TotaleIniziale);
}

void ArranPreno2::Text1_LostFocus(int Index) { EsceCampo(Index, UnitarioIniziale, TotaleIniziale); }

}  // namespace seasonal_pricing
