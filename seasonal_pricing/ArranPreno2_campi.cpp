// Field entry of the seasonal arrangement sheet: Enter confirms a field
// (normalise, look up, fill what depends on it, move on), Escape in the item
// code leaves the sheet.
#include "charges/tariffe.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "seasonal_pricing/ArranPreno2.h"
#include "seasonal_pricing/ArranPreno2_comune.h"

namespace seasonal_pricing {

using core::FormattaCampo;
using core::G;
using text::Currency;
using text::Trim;
using namespace foglio;

void ArranPreno2::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii == forms::vbKeyEscape) {
        if (Index == 3) Tasto_Click(2);
        return;
    }
    if (KeyAscii != forms::vbKeyReturn) return;
    Invio(Index);
}

void ArranPreno2::Invio(int Index) {
    auto& g = G();
    auto normalizza = [&](int i, int modo) {
        Text1(i).SetText(FormattaCampo(std::string_view(Text1(i).Text()), modo));
        return Text1(i).Text();
    };
    // The every-n-days field, fixed by a package item, is passed over.
    auto vaiA = [&](int i) {
        if (i == 8 && !Text1(8).Enabled()) i = 9;
        Text1(i).SetFocus();
    };
    // After the price list: the item code once the room has lines of an arrangement.
    auto dopoListino = [&] { vaiA(Riempito(Text1(2).Text()) && List1(0).ListCount() > 0 ? 3 : 2); };
    switch (Index) {
    case 0: {
        const std::string cal = normalizza(0, 0);
        if (!Riempito(cal)) return vaiA(12);
        db::Recordset rs = db::OpenDatabase("Calendari.mdb")
                               .OpenRecordset("Select * From Calendari Where NumeroHotel = ? and Sigla = ? and Data = ?",
                                              {g.NumeroHotel, cal, core::DataArchivio(Text1(12).Text())});
        if (rs.Eof()) return;
        Text1(1).SetText(rs["SiglaTariffario"].AsString());
        return vaiA(12);
    }
    case 1: {
        const std::string tar = normalizza(1, 0);
        if (!Riempito(tar)) return dopoListino();
        db::Recordset nomi = db::OpenDatabase("Tariffari.mdb").OpenRecordset("NomiTariffari");
        if (!nomi.FindFirst("NumeroHotel = ? and Sigla = ?", {g.NumeroHotel, tar})) return;
        db::Recordset rif = db::OpenDatabase("RifOfferteS.mdb").OpenRecordset("RifOfferteS");
        if (rif.FindFirst("NumeroHotel = ? and Tipo = 2 and SiglaListino = ?", {g.NumeroHotel, nomi["Sigla"].AsString()}) &&
            Riempito(rif["Sigla"].AsString()))
            SelezionaOfferta(rif["Sigla"].AsString());
        return dopoListino();
    }
    case 2:
        if (Riempito(Text1(1).Text()))
            CalcolaArrangiamento();
        else
            CaricaArrangiamento();
        return;
    case 3: return InvioVoce();
    case 4:
        if (Importo(normalizza(4, 1)) >= Currency{}) vaiA(5);
        return;
    case 5: return InvioUnitario();
    case 6:
        if (BloccoPrezzo(6, TotaleIniziale)) return;
        TotaleIniziale = Importo(normalizza(6, 2));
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
        const std::string d = FormattaCampo(core::CompletaData(std::string_view(Text1(Index).Text())), 0);
        if (!core::CtrlData(std::string_view(d))) {
            Text1(Index).SetText("");
            return;
        }
        Text1(Index).SetText(d);
        if (Index == 12) return vaiA(13);
        const std::string dal = Text1(12).Text();
        if (!core::CtrlData(std::string_view(dal)) || !core::ConfrontaDate(std::string_view(dal), std::string_view(d)))
            return vaiA(12);
        return vaiA(1);
    }
    default: return;
    }
}

void ArranPreno2::InvioVoce() {
    auto& g = G();
    Text1(3).SetText(FormattaCampo(std::string_view(Text1(3).Text()), 1));
    const long long codice = static_cast<long long>(text::Val(Text1(3).Text()));
    if (codice <= 0) return;
    const std::string listino = Trim(Text1(1).Text());

    auto quantita = [&] {
        if (Importo(Text1(4).Text()) <= Currency{}) Text1(4).SetText("1");
        return Importo(Text1(4).Text());
    };
    auto totale = [&](Currency q, Currency u) {
        const Currency t = q * u;
        return TipoVoceCorrente == "D" ? -t : t;
    };
    // The price list's price replaces what the fields hold; false when it does not price the item.
    auto prezzoListino = [&](Currency q) {
        db::Recordset rs = db::OpenDatabase("Tariffari.mdb").OpenRecordset("Tariffari");
        if (!rs.FindFirst("NumeroHotel = ? and Sigla = ? and CodiceVoce = ?", {g.NumeroHotel, listino, codice}))
            return false;
        const Currency u = rs["Importo"].AsCurrency();
        ImpostaPrezzo(5, u);
        ImpostaPrezzo(6, totale(q, u));
        return true;
    };
    auto senzaListino = [&](Currency q, Currency prezzo) {
        if (Importo(Text1(5).Text()) <= Currency{}) ImpostaPrezzo(5, prezzo);
        if (Importo(Text1(6).Text()) <= Currency{}) ImpostaPrezzo(6, totale(q, Importo(Text1(5).Text())));
    };

    // A component is looked up under the price list's code, as the sheet always has.
    db::Recordset comp = db::OpenDatabase("Arrangiamenti.mdb").OpenRecordset("Arrangiamenti");
    if (comp.FindFirst("NumeroHotel = ? and Sigla = ? and CodiceVoce = ?", {g.NumeroHotel, Text1(1).Text(), codice})) {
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
    Label1(3).SetCaption(voce["Descrizione"].AsString());
    TipoVoceCorrente = Trim(voce["TipoVoce"].AsString());
    const Currency q = quantita();
    Text1(8).SetEnabled(true);
    if (!voce["Pacchetto"].IsNull() && voce["Pacchetto"].AsLong() > 0) {
        Text1(8).SetText(std::to_string(voce["Pacchetto"].AsLong()));
        Text1(8).SetEnabled(false);
    }
    const Currency prezzoVoce = voce["Importo"].AsCurrency();
    if (listino.empty())
        senzaListino(q, prezzoVoce);
    else if (!prezzoListino(q) && Importo(Text1(5).Text()) <= Currency{})
        ImpostaPrezzo(5, prezzoVoce);
    const long long conto = voce["NConto"].IsNull() ? 0 : voce["NConto"].AsLong();
    Text1(7).SetText(conto > 0 ? std::to_string(conto) : "1");
    Text1(4).SetFocus();
}

void ArranPreno2::InvioUnitario() {
    auto& g = G();
    if (BloccoPrezzo(5, UnitarioIniziale)) return;
    Text1(5).SetText(FormattaCampo(std::string_view(Text1(5).Text()), 2));
    Currency u = Importo(Text1(5).Text());
    if (TipoVoceCorrente == "D") {
        u = -u;
        Text1(5).SetText(Semplice(u));
    } else if (TipoVoceCorrente == "A" || TipoVoceCorrente == "S") {
        u = charges::SommaImportiArrangiamento(g.NumeroPrenotazione, u, g.CameraArrangiamento,
                                               g.TipoCameraArrangiamento);
        if (TipoVoceCorrente == "S") u = -u;
        Text1(5).SetText(Semplice(u));
    }
    // What the kind rule wrote is the field's price now, not a change by hand.
    UnitarioIniziale = u;
    const Currency q = Importo(Text1(4).Text());
    ImpostaPrezzo(6, q == Currency{} ? u : q * u);
    Text1(6).SetFocus();
}

}  // namespace seasonal_pricing
