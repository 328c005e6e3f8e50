// The arrangement sheet: set-up at each activation, the two lists, field
// entry box by box, and the four commands.
#include "charges/ArranPreno.h"

#include <algorithm>
#include <cmath>

#include "charges/arrangiamento.h"
#include "charges/scheda_arrangiamento.h"
#include "charges/tariffe.h"
#include "core/accesso.h"
#include "core/colonne.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/storico.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace charges {

using core::FormattaCampo;
using core::G;
using text::Currency;

using text::Mid;
using text::Trim;

namespace {

using core::DataArchivio;
using core::DataVideo;

// A box read in the workstation's format (decimal comma); no number is 0.
Currency Importo(std::string_view s) { return text::ParseItalianAmount(s).value_or(Currency{}); }
// An amount written plainly, as the regional conventions write it ("1234,5").
std::string Semplice(Currency v) { return text::Replace(v.ToString(), ".", ","); }

bool Riempito(std::string_view s) { return !Trim(s).empty(); }

int16_t Intero16(double v) { return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)); }

constexpr const char* kCriterioCamera = "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?";

// The room line of Camere_Prenotazione: a numbered line by its number, an
// unnumbered one by its type among the booking's unnumbered lines.
bool TrovaCameraPreno(db::Recordset& rs) {
    auto& g = G();
    const std::string camera = Trim(g.CameraArrangiamento);
    if (!camera.empty())
        return rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?",
                            {g.NumeroHotel, g.NumeroPrenotazione, camera});
    return rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = '' and "
                        "Trim(Left(TipoCamera, 5)) = ?",
                        {g.NumeroHotel, g.NumeroPrenotazione, Trim(text::Left(g.TipoCameraArrangiamento, 5))});
}

void Colonna(core::LayoutColonne& l, int i, const char* titolo, const char* campo, int larghezza,
             const char* tipo = "S", const char* allineamento = "L") {
    l(i) = {titolo, campo, static_cast<int16_t>(larghezza), tipo, allineamento};
}

}  // namespace

ArranPreno::ArranPreno() : Form("ArranPreno") {
    CreaControlli();
    List1.Click = [this](int i) { List1_Click(i); };
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.KeyDown = [this](int i, int& k, int s) { Text1_KeyDown(i, k, s); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    Text1.LostFocus = [this](int i) { Text1_LostFocus(i); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

std::string ArranPreno::RigheCamera() const {
    return CameraRighe(G().CameraArrangiamento, G().TipoCameraArrangiamento);
}

void ArranPreno::CaricaRighe() {
    auto& g = G();
    g.TestoAppoggio = kCriterioCamera;
    db::Recordset rs = db::OpenDatabase("Arrangiamento.mdb").OpenRecordset("Arrangiamento");
    Label1(10).SetCaption(core::CaricaListaColonne(rs, kCriterioCamera, {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera()},
                                                   List1(0), Label1(8), g.ColonneLista6, 9999));
}

// Walks the offer items for the code; an offer not among them shows the blank item.
void ArranPreno::SelezionaOfferta(const std::string& offerta) {
    const std::string codice = Trim(offerta);
    int i = 0;
    while (i < Combo1->ListCount() && Trim(text::Left(Combo1->List(i), 6)) != codice) ++i;
    Combo1->SetListIndex(i < Combo1->ListCount() ? i : 0);
}


// ---- Set-up ---------------------------------------------------------------------------

void ArranPreno::Form_Activate() {
    if (inControlloAccesso_) return;
    auto& g = G();
    g.CameraArrangiamento = g.CameraPreno;
    g.TipoCameraArrangiamento = g.TipoCameraPreno;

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
        db::Recordset rs = db::OpenDatabase("Camere_Prenotazione.mdb")
                               .OpenRecordset("Select * From Camere_Prenotazione Where NumeroPrenotazione = ?",
                                              {g.NumeroPrenotazione});
        if (!TrovaCameraPreno(rs)) {
            Text1(8).SetText("1");
            const bool due = (scheda::DittaSulloSchermo() && text::InStr(g.CodiceAssistenza, "@") > 0) ||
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
            Text1(12).SetText(DataVideo(rs["DataArrivo"].AsString()));
            Text1(13).SetText(DataVideo(rs["DataPartenza"].AsString()));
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
        for (bool t = rs.FindFirst("NumeroHotel = ?", {g.NumeroHotel}); t;
             t = rs.FindNext("NumeroHotel = ?", {g.NumeroHotel}))
            Combo1->AddItem(text::PadRight(Trim(rs["Sigla"].AsString()), 7) + rs["Descrizione"].AsString());
        if (Riempito(g.OffertaPrenotazione)) SelezionaOfferta(g.OffertaPrenotazione);
    }

    const std::string arrTipo = CercaArrangiamentoCamera(g.CameraArrangiamento);
    Text1(2).SetText(arrTipo);
    {
        db::Recordset rs = db::OpenDatabase("Arrangiamento.mdb").OpenRecordset("Arrangiamento");
        if (!rs.FindFirst(kCriterioCamera, {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera()})) {
            Text1(0).SetText(g.CalendarioPreno);
            Text1(1).SetText(g.ListinoPreno);
            if (arrTipo == " ") Text1(2).SetText(g.ArrangiamentoPreno);
        } else {
            Text1(0).SetText(rs["Calendario"].AsString());
            Text1(1).SetText(rs["Tariffario"].AsString());
            Text1(2).SetText(rs["Arrangiamento"].AsString());
            Text1(12).SetText(DataVideo(rs["DataInizio"].AsString()));
            Text1(13).SetText(DataVideo(rs["DataFine"].AsString()));
        }
    }

    if (Riempito(Text1(2).Text()) && List1(0).ListCount() == 0) CaricaRighe();
    Text1(0).SetFocus();
}

// ---- Lists ----------------------------------------------------------------------------

void ArranPreno::List1_Click(int Index) {
    auto& g = G();
    forms::Control& lista = List1(Index);
    const std::string riga = lista.List(lista.ListIndex());
    if (!(riga > " ")) return;

    if (Index == 0) {
        Text1(3).SetText(std::to_string(static_cast<long long>(text::Val(Mid(riga, 1, 5)))));
        Text1(0).SetText(Mid(riga, 84, 6));
        Text1(1).SetText(Mid(riga, 92, 6));
        Text1(2).SetText(Mid(riga, 100, 6));
        Text1(12).SetText(Mid(riga, 62, 10));
        Text1(13).SetText(Mid(riga, 73, 10));
        RigaScelta = static_cast<int16_t>(lista.ListIndex());
        db::Recordset rs = db::OpenDatabase("Arrangiamento.mdb").OpenRecordset("Arrangiamento");
        const bool trovata = rs.FindFirst(
            std::string(kCriterioCamera) +
                " and Calendario = ? and Tariffario = ? and Arrangiamento = ? and VoceAddebito = ? and DataInizio = ?",
            {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera(), CodiceRiga(Text1(0).Text()),
             CodiceRiga(Text1(1).Text()), CodiceRiga(Text1(2).Text()),
             static_cast<long long>(text::Val(Text1(3).Text())), DataArchivio(Text1(12).Text())});
        if (!trovata) return;
        const std::string offerta = rs["OffertaS"].AsString();
        if (Trim(offerta).empty())
            Combo1->SetListIndex(0);
        else
            SelezionaOfferta(offerta);
        Label1(3).SetCaption(rs["Descrizione"].AsString());
        Text1(4).SetText(text::Replace(rs["Quantità"].AsString(), ".", ","));
        Text1(5).SetText(Semplice(rs["ImportoUnitario"].AsCurrency()));
        Text1(6).SetText(Semplice(rs["ImportoTotale"].AsCurrency()));
        Text1(7).SetText(rs["NumeroConto"].AsString());
        Text1(8).SetText(rs["Pacchetto"].IsNull() ? "1" : std::to_string(rs["Pacchetto"].AsLong()));
        Text1(3).SetFocus();
        return;
    }

    const int campo = CampoAttivo;
    if (campo >= 0 && campo <= 3)
        Text1(campo).SetText(text::Left(riga, 6));
    else if (campo == 4)
        Text1(4).SetText(std::to_string(static_cast<long long>(text::Val(Trim(text::Left(riga, 6))))));
    else
        return;
    int invio = forms::vbKeyReturn;
    Text1_KeyPress(campo, invio);
}

// ---- Field entry ----------------------------------------------------------------------

void ArranPreno::Text1_GotFocus(int Index) {
    CampoAttivo = static_cast<int16_t>(Index);
    switch (Index) {
    case 1:
    case 2:
        charges::scheda::CaricaListaCampo(Index, Text1(1).Text(), List1(1), Label1(9));
        break;
    case 3:
        charges::scheda::CaricaListaCampo(3, Text1(1).Text(), List1(1), Label1(9));
        break;
    case 5: UnitarioIniziale = Importo(FormattaCampo(std::string_view(Text1(5).Text()), 2)); break;
    case 6: TotaleIniziale = Importo(FormattaCampo(std::string_view(Text1(6).Text()), 2)); break;
    default: break;
    }
    Text1(Index).SetSelStart(0);
    Text1(Index).SetSelLength(static_cast<int>(Text1(Index).Text().size()));
}

void ArranPreno::Text1_KeyDown(int Index, int& KeyCode, int) {
    if (Index == 0 && KeyCode == forms::vbKeyF1) charges::scheda::CaricaListaCampo(0, Text1(1).Text(), List1(1), Label1(9));
}

void ArranPreno::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii == forms::vbKeyEscape) {
        if (Index == 3) Tasto_Click(2);
        return;
    }
    if (KeyAscii != forms::vbKeyReturn) return;
    KeyAscii = 0;
    Invio(Index);
}

void ArranPreno::Text1_LostFocus(int Index) {
    if (Index == 5) BloccoPrezzo(5, UnitarioIniziale);
    if (Index == 6) BloccoPrezzo(6, TotaleIniziale);
}

// Under a price list a price that was not 0 cannot be changed by hand.
bool ArranPreno::BloccoPrezzo(int Index, Currency iniziale) {
    if (!Riempito(Text1(1).Text())) return false;
    const Currency ora = Importo(FormattaCampo(std::string_view(Text1(Index).Text()), 2));
    if (ora == iniziale || iniziale == Currency{}) return false;
    forms::MsgBox("Importo non modificabile quando è impostato un Tariffario!", forms::vbExclamation, "Arrangiamento");
    Text1(Index).SetText(Semplice(iniziale));
    return true;
}

void ArranPreno::Invio(int Index) {
    auto& g = G();
    auto normalizza = [&](int i, int modo) {
        Text1(i).SetText(FormattaCampo(std::string_view(Text1(i).Text()), modo));
        return Text1(i).Text();
    };
    // A box that cannot take the focus (periodicity fixed by the item) is passed over.
    auto vaiA = [&](int i) {
        if (i == 8 && !Text1(8).Enabled()) i = 9;
        Text1(i).SetFocus();
    };
    switch (Index) {
    case 0: {
        const std::string cal = normalizza(0, 0);
        if (!Riempito(cal)) return vaiA(1);
        db::Recordset rs = db::OpenDatabase("Calendari.mdb").OpenRecordset("Calendari");
        if (!rs.FindFirst("NumeroHotel = ? and Sigla = ? and Data = ?",
                          {g.NumeroHotel, cal, DataArchivio(Text1(12).Text())}))
            return;
        Text1(1).SetText(rs["SiglaTariffario"].AsString());
        return vaiA(1);
    }
    case 1: {
        const std::string tar = normalizza(1, 0);
        if (!Riempito(tar)) return vaiA(2);
        db::Recordset nomi = db::OpenDatabase("Tariffari.mdb").OpenRecordset("NomiTariffari");
        if (!nomi.FindFirst("NumeroHotel = ? and Sigla = ?", {g.NumeroHotel, tar})) return;
        db::Recordset rif = db::OpenDatabase("RifOfferteS.mdb").OpenRecordset("RifOfferteS");
        if (rif.FindFirst("NumeroHotel = ? and Tipo = 2 and SiglaListino = ?", {g.NumeroHotel, nomi["Sigla"].AsString()}) &&
            Riempito(rif["Sigla"].AsString()))
            SelezionaOfferta(rif["Sigla"].AsString());
        return vaiA(2);
    }
    case 2: return InvioArrangiamento();
    case 3: return InvioVoce();
    case 4:
        if (Importo(normalizza(4, 1)) >= Currency{}) vaiA(5);
        return;
    case 5: return InvioUnitario();
    case 6:
        if (BloccoPrezzo(6, TotaleIniziale)) return;
        normalizza(6, 2);
        return vaiA(7);
    case 7:
        if (normalizza(7, 1) == "0") Text1(7).SetText("1");
        return vaiA(8);
    case 8:
        g.GiorniTariffa = Intero16(Importo(normalizza(8, 1)).ToDouble());
        return vaiA(9);
    case 9: normalizza(9, 1); Tasto(0).SetFocus(); return;
    case 10: normalizza(10, 1); return vaiA(11);
    case 11: normalizza(11, 1); return vaiA(8);
    case 12:
    case 13: {
        std::string d = Text1(Index).Text();
        d = FormattaCampo(core::CompletaData(d), 0);
        if (!core::CtrlData(d)) {
            Text1(Index).SetText("");
            return;
        }
        Text1(Index).SetText(d);
        if (Index == 12) return vaiA(13);
        std::string dal = Text1(12).Text();
        if (core::CtrlData(dal) && core::ConfrontaDate(std::string_view(dal), std::string_view(d)))
            return vaiA(3);
        return vaiA(12);
    }
    default: return;
    }
}

void ArranPreno::InvioArrangiamento() {
    auto& g = G();
    Text1(2).SetText(FormattaCampo(std::string_view(Text1(2).Text()), 0));
    const DatiArrangiamento dati{Text1(0).Text(),  Text1(1).Text(),  Text1(2).Text(), Text1(8).Text(),
                                 Text1(12).Text(), Text1(13).Text(), Combo1->Text(),  g.CameraArrangiamento,
                                 g.TipoCameraArrangiamento};
    if (RicostruisciArrangiamento(dati) == EsitoArrangiamento::Ricostruite) Text1(3).SetFocus();
    CaricaRighe();
    if (List1(0).ListCount() > 0 && !List1(0).List(0).empty()) {
        if (List1(0).ListIndex() != 0)
            List1(0).SetListIndex(0);
        else
            List1_Click(0);
        RigaScelta = 0;
    }
}

void ArranPreno::InvioVoce() {
    auto& g = G();
    Text1(3).SetText(FormattaCampo(std::string_view(Text1(3).Text()), 1));
    const Currency codiceImporto = Importo(Text1(3).Text());
    if (codiceImporto <= Currency{}) return;
    const long long codice = static_cast<long long>(codiceImporto.ToDouble());
    const std::string listino = Trim(Text1(1).Text());

    auto quantita = [&] {
        if (Importo(Text1(4).Text()) <= Currency{}) Text1(4).SetText("1");
        return Importo(Text1(4).Text());
    };
    auto totale = [&](Currency q, Currency u) {
        Currency t = q * u;
        return TipoVoceCorrente == "D" ? -t : t;
    };
    // The price list's price replaces what the boxes hold; true when it prices the item.
    auto prezzoListino = [&](Currency q) {
        db::Recordset rs = db::OpenDatabase("Tariffari.mdb").OpenRecordset("Tariffari");
        if (!rs.FindFirst("NumeroHotel = ? and Sigla = ? and CodiceVoce = ?", {g.NumeroHotel, listino, codice}))
            return false;
        const Currency u = rs["Importo"].AsCurrency();
        Text1(5).SetText(Semplice(u));
        Text1(6).SetText(Semplice(totale(q, u)));
        return true;
    };

    db::Recordset comp = db::OpenDatabase("Arrangiamenti.mdb").OpenRecordset("Arrangiamenti");
    if (comp.FindFirst("NumeroHotel = ? and Sigla = ? and CodiceVoce = ?", {g.NumeroHotel, listino, codice})) {
        Label1(3).SetCaption(comp["Descrizione"].AsString());
        const Currency q = quantita();
        if (listino.empty()) {
            if (Importo(Text1(5).Text()) <= Currency{}) Text1(5).SetText(Semplice(comp["Importo"].AsCurrency()));
            if (Importo(Text1(6).Text()) <= Currency{}) Text1(6).SetText(Semplice(totale(q, Importo(Text1(5).Text()))));
        } else {
            prezzoListino(q);
        }
        // A component names no account of its own: the line keeps the one it has, else 1.
        if (Importo(Text1(7).Text()) <= Currency{}) Text1(7).SetText("1");
        return Text1(4).SetFocus();
    }

    db::Recordset voce = db::OpenDatabase("VociFattura.mdb").OpenRecordset("VociFattura");
    if (!voce.FindFirst("NumeroHotel = ? and Codice = ?", {g.NumeroHotel, codice})) return;
    Label1(3).SetCaption(voce["Descrizione"].AsString());
    TipoVoceCorrente = Trim(voce["TipoVoce"].AsString());
    const Currency q = quantita();
    Text1(8).SetEnabled(true);
    if (!voce["Pacchetto"].IsNull() && voce["Pacchetto"].AsLong() > 0) {
        Text1(8).SetText(std::to_string(voce["Pacchetto"].AsLong()));
        Text1(8).SetEnabled(false);
    }
    const Currency prezzoVoce = voce["Importo"].AsCurrency();
    if (listino.empty()) {
        if (Importo(Text1(5).Text()) <= Currency{}) Text1(5).SetText(Semplice(prezzoVoce));
        if (Importo(Text1(6).Text()) <= Currency{}) Text1(6).SetText(Semplice(totale(q, Importo(Text1(5).Text()))));
    } else if (!prezzoListino(q) && Importo(Text1(5).Text()) <= Currency{}) {
        Text1(5).SetText(Semplice(prezzoVoce));
    }
    const long long conto = voce["NConto"].IsNull() ? 0 : voce["NConto"].AsLong();
    Text1(7).SetText(conto > 0 ? std::to_string(conto) : "1");
    Text1(4).SetFocus();
}

void ArranPreno::InvioUnitario() {
    auto& g = G();
    if (BloccoPrezzo(5, UnitarioIniziale)) return;
    Text1(5).SetText(FormattaCampo(std::string_view(Text1(5).Text()), 2));
    Currency u = Importo(Text1(5).Text());
    if (TipoVoceCorrente == "D") {
        u = -u;
        Text1(5).SetText(Semplice(u));
    } else if (TipoVoceCorrente == "A" || TipoVoceCorrente == "S") {
        u = SommaImportiArrangiamento(g.NumeroPrenotazione, u, g.CameraArrangiamento, g.TipoCameraArrangiamento);
        if (TipoVoceCorrente == "S") u = -u;
        Text1(5).SetText(Semplice(u));
    }
    const Currency q = Importo(Text1(4).Text());
    Text1(6).SetText(Semplice(q == Currency{} ? u : q * u));
    Text1(6).SetFocus();
}

// ---- Commands -------------------------------------------------------------------------

void ArranPreno::Tasto_Click(int Index) {
    if (Index < 0 || Index > 3) return;
    inControlloAccesso_ = true;
    int esito = 0;
    try {
        esito = core::CtrlCodiceAccesso("ArranPreno", Tasto(Index).Caption());
    } catch (...) {
        inControlloAccesso_ = false;
        throw;
    }
    inControlloAccesso_ = false;
    if (esito != 1) return;
    switch (Index) {
    case 0: Registra(); break;
    case 1: Cancella(); break;
    case 2: Esci(); break;
    case 3: Preventivo(); break;
    }
}

void ArranPreno::Registra() {
    auto& g = G();
    const std::string offerta = OffertaRiga(Combo1->Text());
    {
        db::Recordset rs = db::OpenDatabase("Camere_Prenotazione.mdb")
                               .OpenRecordset("Select * From Camere_Prenotazione Where NumeroPrenotazione = ?",
                                              {g.NumeroPrenotazione});
        auto cifre = [&](int i) { return FormattaCampo(std::string_view(Text1(i).Text()), 1); };
        if (!TrovaCameraPreno(rs)) {
            g.GiorniTariffa = Intero16(text::Val(cifre(8)));
            g.Food = Intero16(text::Val(cifre(10)));
            g.Beverage = Intero16(text::Val(cifre(11)));
        } else {
            rs.Edit();
            rs["GiorniTariffa"] = cifre(8);
            rs["Food"] = cifre(10);
            rs["Beverage"] = cifre(11);
            rs["OffertaS"] = offerta;
            rs.Update();
            scheda::AggiornaRigheSchermo(cifre(8), offerta);
        }
        g.OffertaPrenotazione = offerta;
        g.OffertaArrangiamento = offerta;
    }
    g.ContoExtra = Intero16(std::nearbyint(text::Val(Text1(9).Text())));

    const long long voce = static_cast<long long>(text::Val(Text1(3).Text()));
    if (voce <= 0) return Text1(3).SetFocus();

    {
        db::Recordset rs = db::OpenDatabase("Arrangiamento.mdb").OpenRecordset("Arrangiamento");
        const long long conto = static_cast<long long>(text::Val(Text1(7).Text()));
        const std::string calendario = CodiceRiga(Text1(0).Text()), tariffario = CodiceRiga(Text1(1).Text()),
                          arrangiamento = CodiceRiga(Text1(2).Text()), dal = DataArchivio(Text1(12).Text());
        const bool trovata = rs.FindFirst(std::string(kCriterioCamera) +
                                              " and Calendario = ? and Tariffario = ? and Arrangiamento = ? and "
                                              "VoceAddebito = ? and DataInizio = ? and NumeroConto = ?",
                                          {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera(), calendario, tariffario,
                                           arrangiamento, voce, dal, conto});
        if (conto > 0 && Text1(2).Text() > " ") {
            if (trovata)
                rs.Edit();
            else
                rs.AddNew();
            rs["NumeroHotel"] = g.NumeroHotel;
            rs["CodiceCliente"] = g.NumeroPrenotazione;
            rs["Calendario"] = calendario;
            rs["NumeroCamera"] = RigheCamera();
            rs["Tariffario"] = tariffario;
            rs["Arrangiamento"] = arrangiamento;
            rs["VoceAddebito"] = voce;
            rs["Descrizione"] = Label1(3).Caption();
            rs["Quantità"] = Importo(Text1(4).Text()).ToDouble();
            rs["ImportoUnitario"] = Importo(FormattaCampo(std::string_view(Text1(5).Text()), 2));
            rs["ImportoTotale"] = Importo(FormattaCampo(std::string_view(Text1(6).Text()), 2));
            rs["NumeroConto"] = conto;
            rs["Pacchetto"] = static_cast<long long>(text::Val(Text1(8).Text()));
            rs["DataInizio"] = dal;
            rs["DataFine"] = DataArchivio(Text1(13).Text());
            rs["OffertaS"] = offerta;
            rs["TipoArran"] = " ";
            rs.Update();
            Text1(3).SetText("0");
            Label1(3).SetCaption("");
            Text1(4).SetText("1");
            Text1(5).SetText("0");
            Text1(6).SetText("0");
        }
    }
    CaricaRighe();
    const int prossima = RigaScelta + 1;
    if (prossima < List1(0).ListCount() && !List1(0).List(prossima).empty()) {
        if (List1(0).ListIndex() != prossima)
            List1(0).SetListIndex(prossima);
        else
            List1_Click(0);
    }
    Text1(3).SetFocus();
}

void ArranPreno::Cancella() {
    auto& g = G();
    if (forms::MsgBox("Sei sicuro?", forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                      "Cancella Arrangiamento") != forms::vbYes)
        return;
    {
        db::Recordset rs = db::OpenDatabase("Arrangiamento.mdb").OpenRecordset("Arrangiamento");
        const int righe = List1(0).ListCount();
        for (int i = 0; i < righe; ++i) {
            if (!List1(0).Selected(i)) continue;
            // The selected row names its own line: every part of the line's key is on it.
            const std::string riga = List1(0).List(i);
            if (!rs.FindFirst(std::string(kCriterioCamera) +
                                  " and Calendario = ? and Tariffario = ? and Arrangiamento = ? and "
                                  "VoceAddebito = ? and DataInizio = ? and NumeroConto = ?",
                              {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera(), CodiceRiga(Mid(riga, 84, 6)),
                               CodiceRiga(Mid(riga, 92, 6)), CodiceRiga(Mid(riga, 100, 6)),
                               static_cast<long long>(text::Val(Mid(riga, 1, 5))), DataArchivio(Mid(riga, 62, 10)),
                               static_cast<long long>(text::Val(Mid(riga, 56, 5)))}))
                continue;
            // Logged once it is gone, as every window does.
            rs.Delete();
            core::ScriviStorico("PR", FormattaCampo(std::string_view(g.OperatoreCorrente), 0),
                                "Cancellato Arrangiamento su Prenot. n. " + std::to_string(g.NumeroPrenotazione) +
                                    " della Camera n. " + Trim(g.CameraArrangiamento));
        }
    }
    CaricaRighe();
}

void ArranPreno::Esci() {
    auto& g = G();
    if (!Riempito(Text1(2).Text()) &&
        forms::MsgBox("Uscire senza aver compilato la casella Arrangiamento comporta la cancellazione di quanto "
                      "eventualmente inserito! Continuo?",
                      forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                      "Uscita senza arrangiamento") == forms::vbYes) {
        db::OpenDatabase("Arrangiamento.mdb")
            .Execute("DELETE FROM Arrangiamento WHERE " + std::string(kCriterioCamera),
                     {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera()});
    }
    Unload();
}

void ArranPreno::Preventivo() { scheda::ConsegnaPreventivo(); }

}  // namespace charges
