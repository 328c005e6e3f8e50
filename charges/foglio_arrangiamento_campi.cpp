// The field entry the two arrangement sheets take alike: see foglio_arrangiamento.h.
#include <algorithm>
#include <string>

#include "charges/foglio_arrangiamento.h"
#include "charges/scheda_arrangiamento.h"
#include "charges/tariffe.h"
#include "core/campi.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/valori_digitati.h"

namespace charges {

using core::FormattaCampo;
using core::G;
using text::Currency;
using text::Trim;
using namespace foglio;

// ---- Field entry ------------------------------------------------------------------------

void FoglioArrangiamento::CaricaListaCampo(int campo) {
    scheda::CaricaListaCampo(campo, Text1(1).Text(), List1(1), Label1(9));
}

// The prices read here go back to the caller through `unitario` and `totale`; EsceCampo takes them
// again on leaving the box, and BloccoPrezzo compares against them. The other boxes leave both
// untouched.
void FoglioArrangiamento::EntraCampo(int Index, bool caricaVoci, Currency& unitario, Currency& totale) {
    switch (Index) {
    case 1:
    case 2: CaricaListaCampo(Index); break;
    case 3:
        if (caricaVoci) CaricaListaCampo(3);
        break;
    case 5: unitario = ImportoLetto(5); break;
    case 6: totale = ImportoLetto(6); break;
    default: break;
    }
    core::SelezionaTesto(Text1(Index));
}

void FoglioArrangiamento::Text1_KeyDown(int Index, int& KeyCode, int) {
    if (Index == 0 && KeyCode == forms::vbKeyF1) CaricaListaCampo(0);
}

void FoglioArrangiamento::EsceCampo(int Index, Currency unitario, Currency totale) {
    if (Index == 5) BloccoPrezzo(5, unitario);
    if (Index == 6) BloccoPrezzo(6, totale);
}

// Without a price list in box 1 there is no lock. With one, a price that was 50 and now reads 60
// is put back to 50, while one that started at 0 may become 60. A text the check refuses reads as
// 0, so it too is replaced by the starting price.
bool FoglioArrangiamento::BloccoPrezzo(int Index, Currency iniziale) {
    if (!Riempito(Text1(1).Text())) return false;
    const Currency ora = ImportoLetto(Index);
    if (ora == iniziale || iniziale == Currency{}) return false;
    forms::MsgBox("Importo non modificabile quando è impostato un Tariffario!", forms::vbExclamation, "Arrangiamento");
    Text1(Index).SetText(Semplice(iniziale));
    return true;
}

// CompilaVoce and TotaleDellaRiga write their prices through here, so a sheet's override sees
// them. BloccoPrezzo and UnitarioDelTipo set the box directly and bypass an override.
void FoglioArrangiamento::ScriviPrezzo(int Index, Currency v) { Text1(Index).SetText(Semplice(v)); }

std::string FoglioArrangiamento::Normalizza(int i, int modo) {
    Text1(i).SetText(FormattaCampo(std::string_view(Text1(i).Text()), modo));
    return Text1(i).Text();
}

void FoglioArrangiamento::VaiA(int i) {
    if (i == 8 && !Text1(8).Enabled()) i = 9;
    Text1(i).SetFocus();
}

// True means the key was dealt with, not that the value was accepted: a refused value also returns
// true, with the focus not moved on. The check runs before Normalizza because it must see the text
// as typed.
bool FoglioArrangiamento::InvioComune(int Index) {
    switch (Index) {
    case 4:
        if (!ValoreAccettato(4)) return true;
        Normalizza(4, 1);
        VaiA(5);
        return true;
    case 7:
        if (!ValoreAccettato(7)) return true;
        // Account 0 is replaced by account 1.
        if (Normalizza(7, 1) == "0") Text1(7).SetText("1");
        VaiA(8);
        return true;
    case 8:
        if (!ValoreAccettato(8)) return true;
        Normalizza(8, 1);
        G().GiorniTariffa = Intero16(static_cast<double>(core::InteroLetto(Text1(8)).value_or(0)));
        giorniMostrati_.reset();
        VaiA(9);
        return true;
    case 9:
    case 10:
    case 11:
        if (!ValoreAccettato(Index)) return true;
        Normalizza(Index, 1);
        // The boxes run 10, 11, 8, 9 and then the save button; from 11, VaiA goes straight to 9
        // when a package item has disabled box 8.
        if (Index == 9) Tasto(0).SetFocus();
        else VaiA(Index == 10 ? 11 : 8);
        return true;
    default: return false;
    }
}

bool FoglioArrangiamento::InvioListino(const std::string& listino) {
    auto& g = G();
    db::Recordset nomi = db::OpenDatabase("Tariffari.mdb").OpenRecordset("NomiTariffari");
    if (!nomi.FindFirst("NumeroHotel = ? and Sigla = ?", {g.NumeroHotel, listino})) return false;
    db::Recordset rif = db::OpenDatabase("RifOfferteS.mdb").OpenRecordset("RifOfferteS");
    // A price list with no offer tied to it, or one whose code is blank, leaves the chosen offer
    // as it is and still counts as found.
    if (rif.FindFirst("NumeroHotel = ? and Tipo = 2 and SiglaListino = ?", {g.NumeroHotel, nomi["Sigla"].AsString()}) &&
        Riempito(rif["Sigla"].AsString()))
        SelezionaOfferta(rif["Sigla"].AsString());
    return true;
}

void FoglioArrangiamento::InvioData(int Index, int dopo) {
    const std::string d = FormattaCampo(core::CompletaData(std::string_view(Text1(Index).Text())), 0);
    if (!core::CtrlData(std::string_view(d))) {
        Text1(Index).SetText("");
        return;
    }
    Text1(Index).SetText(d);
    // The start date is not compared with the end yet; the period is judged once the end date is
    // confirmed.
    if (Index == 12) return VaiA(13);
    const std::string dal = Text1(12).Text();
    if (core::CtrlData(std::string_view(dal)) && core::ConfrontaDate(std::string_view(dal), std::string_view(d)))
        return VaiA(dopo);
    VaiA(12);
}

void FoglioArrangiamento::CompilaVoce(long long codice, const std::string& siglaComponente, std::string& tipoVoce) {
    auto& g = G();
    const std::string listino = Trim(Text1(1).Text());
    // The boxes may hold another item's prices (the line picked or
    // registered last): a new line starts from its own item's.
    auto nuovaVoce = [&] {
        // Confirming the same item again keeps the prices in the boxes. The comparison must come
        // before `voceNeiCampi_` takes the new code, or no item would ever look new.
        if (codice != voceNeiCampi_) {
            ScriviPrezzo(5, Currency{});
            ScriviPrezzo(6, Currency{});
            percentualeNeiCampi_.reset();
        }
        voceNeiCampi_ = codice;
    };

    auto quantita = [&] {
        // An empty, zero or negative quantity becomes 1, so the total worked out from it is not 0
        // for want of a quantity.
        if (Importo(Text1(4).Text()) <= Currency{}) Text1(4).SetText("1");
        return Importo(Text1(4).Text());
    };
    // Quantity 2 at 12,50 gives 25,00, or -25,00 for kind "D". `tipoVoce` is captured by
    // reference, so the kind read from the charge item further down must be set before a price is
    // filled.
    auto totale = [&](Currency q, Currency u) {
        const Currency t = q * u;
        return tipoVoce == "D" ? -t : t;
    };
    // The price list's price replaces what the boxes hold; false when it does not price the item.
    auto prezzoListino = [&](Currency q) {
        db::Recordset rs = db::OpenDatabase("Tariffari.mdb").OpenRecordset("Tariffari");
        if (!rs.FindFirst("NumeroHotel = ? and Sigla = ? and CodiceVoce = ?", {g.NumeroHotel, listino, codice}))
            return false;
        const Currency u = rs["Importo"].AsCurrency();
        ScriviPrezzo(5, u);
        ScriviPrezzo(6, totale(q, u));
        return true;
    };
    auto senzaListino = [&](Currency q, Currency prezzo) {
        // Each box is filled on its own, and only when it holds nothing above 0. The total uses
        // the unit price box as it then stands: with 10 already there and quantity 3 it becomes
        // 30, whatever `prezzo` is.
        if (Importo(Text1(5).Text()) <= Currency{}) ScriviPrezzo(5, prezzo);
        if (Importo(Text1(6).Text()) <= Currency{}) ScriviPrezzo(6, totale(q, Importo(Text1(5).Text())));
    };

    db::Recordset comp = db::OpenDatabase("Arrangiamenti.mdb").OpenRecordset("Arrangiamenti");
    // The arrangement's component comes first: when it is found, the function returns before the
    // charge item is read. A code found in neither table changes no box.
    if (comp.FindFirst("NumeroHotel = ? and Sigla = ? and CodiceVoce = ?", {g.NumeroHotel, siglaComponente, codice})) {
        nuovaVoce();
        Label1(3).SetCaption(comp["Descrizione"].AsString());
        const Currency q = quantita();
        if (listino.empty())
            senzaListino(q, comp["Importo"].AsCurrency());
        else
            prezzoListino(q);
        // A component names no account of its own: the line keeps the one it has, else 1.
        if (Importo(Text1(7).Text()) <= Currency{}) Text1(7).SetText("1");
        return Text1(4).SetFocus();
    }

    db::Recordset voce = db::OpenDatabase("VociFattura.mdb").OpenRecordset("VociFattura");
    if (!voce.FindFirst("NumeroHotel = ? and Codice = ?", {g.NumeroHotel, codice})) return;
    nuovaVoce();
    Label1(3).SetCaption(voce["Descrizione"].AsString());
    tipoVoce = Trim(voce["TipoVoce"].AsString());
    const Currency q = quantita();
    // An earlier package item may have left the box disabled, so it is enabled before this item's
    // own interval is looked at. With a null or zero interval, the box keeps its text and stays
    // open to the clerk.
    Text1(8).SetEnabled(true);
    if (!voce["Pacchetto"].IsNull() && voce["Pacchetto"].AsLong() > 0) {
        Text1(8).SetText(std::to_string(voce["Pacchetto"].AsLong()));
        giorniMostrati_ = Trim(Text1(8).Text());
        Text1(8).SetEnabled(false);
    }
    const Currency prezzoVoce = voce["Importo"].AsCurrency();
    // When the price list does not price the item, its own amount goes into an empty unit price
    // box, and the total box is left as it is.
    if (listino.empty())
        senzaListino(q, prezzoVoce);
    else if (!prezzoListino(q) && Importo(Text1(5).Text()) <= Currency{})
        ScriviPrezzo(5, prezzoVoce);
    const long long conto = voce["NConto"].IsNull() ? 0 : voce["NConto"].AsLong();
    Text1(7).SetText(conto > 0 ? std::to_string(conto) : "1");
    Text1(4).SetFocus();
}

Currency FoglioArrangiamento::UnitarioDelTipo(const std::string& tipoVoce) {
    auto& g = G();
    Text1(5).SetText(FormattaCampo(std::string_view(Text1(5).Text()), 2));
    Currency u = Importo(Text1(5).Text());
    if (tipoVoce == "D") {
        u = -u;
        Text1(5).SetText(Semplice(u));
    } else if (tipoVoce == "A" || tipoVoce == "S") {
        // The percentage must be kept before `u` is overwritten with the amount worked out from
        // it. It is stored as entered even for kind "S", where only the resulting amount changes
        // sign.
        percentualeNeiCampi_ = u;
        u = SommaImportiArrangiamento(g.NumeroPrenotazione, u, g.CameraArrangiamento, g.TipoCameraArrangiamento,
                                      g.RigheArrangiamento);
        if (tipoVoce == "S") u = -u;
        Text1(5).SetText(Semplice(u));
    }
    return u;
}

bool FoglioArrangiamento::PeriodoNelSoggiorno(bool senzaMessaggio) {
    const std::string dal = Trim(Text1(12).Text()), al = Trim(Text1(13).Text());
    const bool soggiorno = !arrivoCamera_.empty() && arrivoCamera_ < partenzaCamera_;
    if (!soggiorno || !core::CtrlData(std::string_view(dal)) || !core::CtrlData(std::string_view(al)) ||
        !(core::DataArchivio(dal) < core::DataArchivio(al)))
        return true;
    // A line is the room's for the nights of its stay alone: past its
    // departure lie the nights of another stay of the room, or of none.
    const std::string inizio = std::max(core::DataArchivio(dal), arrivoCamera_);
    const std::string fine = std::min(core::DataArchivio(al), partenzaCamera_);
    if (!(inizio < fine)) {
        if (!senzaMessaggio)
            forms::MsgBox("Il periodo della riga è fuori dal soggiorno della camera (dal " + ArrivoCamera() + " al " +
                              PartenzaCamera() + ")!",
                          forms::vbExclamation, "Arrangiamento");
        return false;
    }
    if (inizio != core::DataArchivio(dal)) Text1(12).SetText(core::DataVideo(inizio));
    if (fine != core::DataArchivio(al)) Text1(13).SetText(core::DataVideo(fine));
    return true;
}

void FoglioArrangiamento::TotaleDellaRiga(Currency u) {
    const Currency q = Importo(Text1(4).Text());
    // With quantity 0 the total is the unit price itself, not 0. The unit price is expected
    // already signed, as UnitarioDelTipo returns it: -5 by 3 gives -15, with no further change of
    // sign here.
    ScriviPrezzo(6, q == Currency{} ? u : q * u);
    Text1(6).SetFocus();
}

}  // namespace charges
