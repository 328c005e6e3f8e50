// The seasonal arrangement sheet: the opening at each activation, the two
// lists, the focus and F1 handling and the price lock.
#include "seasonal_pricing/ArranPreno2.h"

#include "charges/arrangiamento.h"
#include "charges/scheda_arrangiamento.h"
#include "charges/tariffe.h"
#include "core/colonne.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "seasonal_pricing/ArranPreno2_comune.h"
#include "seasonal_pricing/aperture.h"

namespace seasonal_pricing {

using core::FormattaCampo;
using core::G;
using text::Currency;
using text::Trim;
using namespace foglio;

namespace {

constexpr const char* kCriterioCamera = charges::CriterioRigheCamera;
constexpr const char* kRigheOrdinate =
    "Select * From Arrangiamento Where NumeroHotel = ? and CodiceCliente = ? Order by DataInizio,VoceAddebito;";

void Colonna(core::LayoutColonne& l, int i, const char* titolo, const char* campo, int larghezza,
             const char* tipo = "S", const char* allineamento = "L") {
    l(i) = {titolo, campo, static_cast<int16_t>(larghezza), tipo, allineamento};
}

}  // namespace

// The room line of Camere_Prenotazione: a numbered line by its number, an
// unnumbered one by its type among the booking's unnumbered lines (a type of
// six characters is told by its first five).
bool foglio::TrovaCameraPreno(db::Recordset& rs) {
    auto& g = G();
    const std::string camera = Trim(g.CameraArrangiamento);
    if (!camera.empty())
        return rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?",
                            {g.NumeroHotel, g.NumeroPrenotazione, camera});
    return rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = '' and "
                        "Trim(Left(TipoCamera, 5)) = ?",
                        {g.NumeroHotel, g.NumeroPrenotazione, Trim(text::Left(g.TipoCameraArrangiamento, 5))});
}

void ApriArranPreno2() { forms::App().Get<ArranPreno2>().Show(forms::vbModal); }

ArranPreno2::ArranPreno2() : Form("ArranPreno2") {
    CreaControlli();
    List1.Click = [this](int i) { List1_Click(i); };
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.KeyDown = [this](int i, int& k, int s) { Text1_KeyDown(i, k, s); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    Text1.LostFocus = [this](int i) { Text1_LostFocus(i); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

std::string ArranPreno2::RigheCamera() const {
    return charges::CameraRighe(G().CameraArrangiamento, G().TipoCameraArrangiamento);
}

// The room's lines only, and only the columns the list shows: the replay
// fills the list again after every line it saves.
void ArranPreno2::CaricaRighe() {
    auto& g = G();
    db::Recordset rs = db::OpenDatabase("Arrangiamento.mdb")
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

// Walks the offer items for the code; an offer not among them shows the blank item.
void ArranPreno2::SelezionaOfferta(const std::string& offerta) {
    const std::string codice = Trim(offerta);
    int i = 0;
    while (i < Combo1->ListCount() && Trim(text::Left(Combo1->List(i), 6)) != codice) ++i;
    Combo1->SetListIndex(i < Combo1->ListCount() ? i : 0);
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
    g.CameraArrangiamento = Trim(g.CameraPreno);
    g.TipoCameraArrangiamento = Trim(g.TipoCameraPreno);

    core::AzzeraColonne(g.ColonneLista4);
    Colonna(g.ColonneLista4, 1, "Sigla", "Sigla", 7);
    Colonna(g.ColonneLista4, 2, "Descrizione", "Descrizione", 30);
    core::AzzeraColonne(g.ColonneLista5);
    Colonna(g.ColonneLista5, 1, "Codice", "Codice", 6);
    Colonna(g.ColonneLista5, 2, "Descrizione", "Descrizione", 30);
    Colonna(g.ColonneLista5, 3, "Importo", "Importo", 8, "S", "R");
    auto& l6 = g.ColonneLista6;
    core::AzzeraColonne(l6);
    Colonna(l6, 1, " Cod.", "VoceAddebito", 5, "S", "R");
    Colonna(l6, 2, "Descrizione", "Descrizione", 25);
    Colonna(l6, 3, " Qnt", "Quantità", 4, "S", "R");
    Colonna(l6, 4, "Unitario", "ImportoUnitario", 8, "S", "R");
    Colonna(l6, 5, "Totale", "ImportoTotale", 8, "N", "R");
    Colonna(l6, 6, "Conto", "NumeroConto", 5, "S", "R");
    Colonna(l6, 7, "Data Inizio", "DataInizio", 10);
    Colonna(l6, 8, "Data Fine", "DataFine", 10);
    Colonna(l6, 9, "Calendario", "Calendario", 7);
    Colonna(l6, 10, "Tariffario", "Tariffario", 7);
    Colonna(l6, 11, "Arrangiamento", "Arrangiamento", 7);

    SSFrame1->SetCaption("Scheda Arrangiamento Prenotazione n. " + std::to_string(g.NumeroPrenotazione));

    {
        db::Recordset rs = db::OpenDatabase("Camere_Prenotazione.mdb").OpenRecordset("Camere_Prenotazione");
        if (!TrovaCameraPreno(rs)) {
            Text1(8).SetText("1");
            const bool due = (charges::scheda::DittaSulloSchermo() && text::InStr(g.CodiceAssistenza, "@") > 0) ||
                             text::InStr(g.CodiceAssistenza, "@@") > 0;
            Text1(9).SetText(due ? "2" : "1");
            Text1(10).SetText("1");
            Text1(11).SetText("1");
            Text1(12).SetText(g.DataDalArrangiamento);
            Text1(13).SetText(g.DataAlArrangiamento);
        } else {
            Text1(8).SetText(rs["GiorniTariffa"].AsString());
            Text1(9).SetText(std::to_string(g.ContoExtra));
            Text1(10).SetText(rs["Food"].IsNull() ? "1" : rs["Food"].AsString());
            Text1(11).SetText(rs["Beverage"].IsNull() ? "1" : rs["Beverage"].AsString());
            Text1(12).SetText(core::DataVideo(rs["DataArrivo"].AsString()));
            Text1(13).SetText(core::DataVideo(rs["DataPartenza"].AsString()));
            g.OffertaPrenotazione = rs["OffertaS"].AsString();
        }
    }

    {
        db::Recordset rs = db::OpenDatabase("OfferteSpeciali.mdb")
                               .OpenRecordset("Select * From OfferteSpeciali Where NumeroHotel = ? and "
                                              "DataInizioA <= ? and DataFineA >= ?",
                                              {g.NumeroHotel, g.DataOggi, g.DataOggi});
        Combo1->Clear();
        Combo1->AddItem(" ");
        Combo1->AddItem("<STANDARD>");
        for (; !rs.Eof(); rs.MoveNext())
            Combo1->AddItem(text::PadRight(Trim(rs["Sigla"].AsString()), 7) + rs["Descrizione"].AsString());
        if (Riempito(g.OffertaPrenotazione)) SelezionaOfferta(g.OffertaPrenotazione);
    }

    const std::string arrTipo = charges::CercaArrangiamentoCamera(g.CameraArrangiamento);
    Text1(2).SetText(arrTipo);
    {
        db::Recordset rs = db::OpenDatabase("Arrangiamento.mdb")
                               .OpenRecordset(kRigheOrdinate, {g.NumeroHotel, g.NumeroPrenotazione});
        if (!rs.FindFirst(kCriterioCamera, {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera()})) {
            Text1(0).SetText(g.CalendarioPreno);
            Text1(1).SetText(g.ListinoPreno);
            // The room line's own arrangement comes before its type's default.
            if (Riempito(g.ArrangiamentoPreno)) Text1(2).SetText(g.ArrangiamentoPreno);
        } else {
            Text1(0).SetText(rs["Calendario"].AsString());
            Text1(1).SetText(rs["Tariffario"].AsString());
            Text1(2).SetText(rs["Arrangiamento"].AsString());
            Text1(12).SetText(core::DataVideo(rs["DataInizio"].AsString()));
            Text1(13).SetText(core::DataVideo(rs["DataFine"].AsString()));
        }
    }

    if (Riempito(Text1(2).Text()) && List1(0).ListCount() == 0) CaricaRighe();
    Text1(0).SetFocus();
}

// ---- Lists ------------------------------------------------------------------------------

void ArranPreno2::List1_Click(int Index) {
    auto& g = G();
    if (clickSilenzioso_) return;
    forms::Control& lista = List1(Index);
    const std::string riga = lista.List(lista.ListIndex());
    if (!(riga > " ")) return;

    if (Index == 0) {
        RigaSelezionata = static_cast<int16_t>(lista.ListIndex());
        Text1(3).SetText(std::to_string(CodiceVoce(riga)));
        Text1(0).SetText(Calendario(riga));
        Text1(1).SetText(Tariffario(riga));
        Text1(2).SetText(Arrangiamento(riga));
        Text1(12).SetText(DataInizio(riga));
        Text1(13).SetText(DataFine(riga));
        db::Recordset rs = db::OpenDatabase("Arrangiamento.mdb")
                               .OpenRecordset("Select * From Arrangiamento Order by DataInizio,VoceAddebito;");
        if (!rs.FindFirst(std::string(kCriterioCamera) +
                              " and Calendario = ? and Tariffario = ? and Arrangiamento = ? and VoceAddebito = ? and "
                              "DataInizio = ?",
                          {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera(), charges::CodiceRiga(Text1(0).Text()),
                           charges::CodiceRiga(Text1(1).Text()), charges::CodiceRiga(Text1(2).Text()),
                           CodiceVoce(riga), core::DataArchivio(Text1(12).Text())}))
            return;
        const std::string offerta = rs["OffertaS"].AsString();
        if (Trim(offerta).empty())
            Combo1->SetListIndex(0);
        else
            SelezionaOfferta(offerta);
        Label1(3).SetCaption(FormattaCampo(rs["Descrizione"].AsString(), 0));
        Text1(4).SetText(text::Replace(rs["Quantità"].AsString(), ".", ","));
        ImpostaPrezzo(5, rs["ImportoUnitario"].AsCurrency());
        ImpostaPrezzo(6, rs["ImportoTotale"].AsCurrency());
        Text1(7).SetText(rs["NumeroConto"].AsString());
        Text1(8).SetText(rs["Pacchetto"].IsNull() ? "1" : std::to_string(rs["Pacchetto"].AsLong()));
        caricata_ = {riempimenti_, lista.ListIndex()};
        Text1(3).SetFocus();
        return;
    }

    const int campo = CampoCorrente;
    if (campo >= 0 && campo <= 3)
        Text1(campo).SetText(text::Left(riga, 6));
    else if (campo == 4)
        Text1(4).SetText(std::to_string(static_cast<long long>(text::Val(Trim(text::Left(riga, 6))))));
    else
        return;
    int invio = forms::vbKeyReturn;
    Text1_KeyPress(campo, invio);
}

// ---- Focus, F1 and the price lock ------------------------------------------------------------

void ArranPreno2::Text1_GotFocus(int Index) {
    CampoCorrente = static_cast<int16_t>(Index);
    switch (Index) {
    case 1:
    case 2:
        charges::scheda::CaricaListaCampo(Index, Text1(1).Text(), List1(1), Label1(9));
        break;
    case 3:
        // The replay moves through this field once per line: the list of
        // items, the same every time, is filled once it ends.
        if (inRipetizione_) {
            voci_da_caricare_ = true;
            break;
        }
        charges::scheda::CaricaListaCampo(3, Text1(1).Text(), List1(1), Label1(9));
        break;
    case 5: UnitarioIniziale = ImportoCampo(Text1(5).Text()); break;
    case 6: TotaleIniziale = ImportoCampo(Text1(6).Text()); break;
    default: break;
    }
    Text1(Index).SetSelStart(0);
    Text1(Index).SetSelLength(static_cast<int>(Text1(Index).Text().size()));
}

void ArranPreno2::Text1_KeyDown(int Index, int& KeyCode, int) {
    if (Index == 0 && KeyCode == forms::vbKeyF1) charges::scheda::CaricaListaCampo(0, Text1(1).Text(), List1(1), Label1(9));
}

void ArranPreno2::Text1_LostFocus(int Index) {
    if (Index == 5) BloccoPrezzo(5, UnitarioIniziale);
    if (Index == 6) BloccoPrezzo(6, TotaleIniziale);
}

// Under a price list a price that was not 0 cannot be changed by hand.
bool ArranPreno2::BloccoPrezzo(int Index, Currency iniziale) {
    if (!Riempito(Text1(1).Text())) return false;
    const Currency ora = ImportoCampo(Text1(Index).Text());
    if (ora == iniziale || iniziale == Currency{}) return false;
    forms::MsgBox("Importo non modificabile quando è impostato un Tariffario!", forms::vbExclamation, "Arrangiamento");
    Text1(Index).SetText(Semplice(iniziale));
    return true;
}

}  // namespace seasonal_pricing
