// The company window keys its rows more loosely than the booking window: the
// list, the click and the delete know only the pseudo number, the due date and
// the amount; the save adds the hotel of reference. No payment type and no
// room take part in any key.
#include "deposits/CaparreDitta.h"
#include "deposits/aperture.h"

#include <limits>
#include <string>

#include "core/colonne.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/storico.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace deposits {

namespace {

using core::FormattaCampo;
using core::G;
using text::Currency;
using text::Mid;

constexpr const char* FileCaparre = "Caparre_Prenotazione.mdb";
constexpr std::int32_t BaseDitta = 9000000;

Currency Importo(std::string_view testo) {
    return text::ParseItalianAmount(text::Trim(testo)).value_or(Currency(0));
}

// "DD/MM/YYYY" as "YYYYMMDD"; a blank field gives " ".
std::string DataDaScheda(const std::string& data) {
    if (text::Trim(data).empty()) return " ";
    return core::DataArchivio(data);
}

std::string DataAScheda(const std::string& aaaammgg) {
    return core::DataVideo(aaaammgg);
}

bool DataValida(const forms::Control& c) { return core::CtrlData(std::string_view(c.Text())); }

void Normalizza(forms::Control& c, int modo) {
    std::string v = c.Text();
    c.SetText(FormattaCampo(v, modo));
}

// The hotel of reference is the number the hotel box's item begins with.
int HotelDellaVoce(std::string_view voce) {
    const auto trattino = voce.find(" - ");
    return static_cast<int>(text::Val(voce.substr(0, trattino == std::string_view::npos ? 3 : trattino)));
}

db::Database Caparre() { return db::OpenDatabase(G().PrefissoStagione + FileCaparre); }

}  // namespace

std::optional<std::int32_t> NumeroPrenotazioneDitta(std::int32_t codiceDitta) {
    if (codiceDitta < 1 || codiceDitta > std::numeric_limits<std::int32_t>::max() - BaseDitta) return std::nullopt;
    return BaseDitta + codiceDitta;
}

CaparreDitta::CaparreDitta() : Form("CaparreDitta") {
    CreaControlli();
    List1.Click = [this](int) { List1_Click(); };
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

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
    Combo1->Clear();
    Combo1->AddItem(" ");
    {
        db::Recordset rs = db::OpenDatabase("CodiciVari.mdb")
                               .OpenRecordset("SELECT Sigla FROM CodiciVari WHERE Tipo = 4 ORDER BY Sigla");
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string sigla = rs["Sigla"].AsString();
            if (sigla != "CAP" && sigla != "NAC" && sigla != "COM") Combo1->AddItem(sigla);
        }
    }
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

void CaparreDitta::RiempiLista() {
    core::LayoutColonne& c = G().ColonneLista1;
    core::AzzeraColonne(c);
    const struct {
        const char *titolo, *campo;
        int16_t larghezza;
        const char* allineamento;
    } colonne[] = {{"Scadenza", "DataScadenza", 11, "L"},
                   {"Importo", "Importo", 10, "R"},
                   {"Ricevuta il", "DataRicevimento", 11, "L"},
                   {"Per €", "ImportoRicevuto", 10, "R"}};
    int i = 1;
    for (const auto& k : colonne) {
        c(i).TitoloColonna = k.titolo;
        c(i).CampoColonna = k.campo;
        c(i).LarghezzaColonna = k.larghezza;
        c(i++).AllineamentoColonna = k.allineamento;
    }
    db::Recordset rs = Caparre().OpenRecordset("Caparre_Prenotazione");
    core::CaricaListaColonne(rs, "NumeroPrenotazione = ?", {numero_}, *List1, Label1(4), c, 9999);
}

void CaparreDitta::List1_Click() {
    const int i = List1->ListIndex();
    if (i < 0 || numero_ == 0) return;
    const std::string riga = List1->List(i);
    if (riga <= " ") return;
    db::Recordset rs = Caparre().OpenRecordset("Caparre_Prenotazione");
    if (!rs.FindFirst("NumeroPrenotazione = ? and DataScadenza = ? and Importo = ?",
                      {numero_, DataDaScheda(Mid(riga, 1, 10)), Importo(Mid(riga, 13, 10))}))
        return;
    // Each step on its own: a field that cannot be shown leaves the others.
    auto passo = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    // The item of the row's own hotel (not the item at that position, which
    // is another hotel when the numbers have gaps); none leaves the box empty.
    passo([&] {
        const auto hotel = rs["NumeroHotel"].AsLong();
        Combo2->SetListIndex(-1);
        Combo2->SetText("");
        for (int k = 0; k < Combo2->ListCount(); ++k)
            if (HotelDellaVoce(Combo2->List(k)) == hotel) {
                Combo2->SetListIndex(k);
                break;
            }
    });
    passo([&] { Text1(0).SetText(rs["Importo"].AsString()); });
    passo([&] { Text1(1).SetText(DataAScheda(rs["DataScadenza"].AsString())); });
    passo([&] {
        std::string d = DataAScheda(rs["DataRicevimento"].AsString());
        core::CompletaData(d);
        Text1(2).SetText(core::CtrlData(d) ? d : "");
    });
    passo([&] { Text1(3).SetText(rs["ImportoRicevuto"].AsString()); });
    passo([&] { Text1(4).SetText(rs["NoteCaparra"].IsNull() ? "" : rs["NoteCaparra"].AsString()); });
    passo([&] {
        const std::string tipo = rs["TipoPagamento"].AsString();
        for (int k = 0; k < Combo1->ListCount(); ++k)
            if (Combo1->List(k) == tipo) {
                Combo1->SetListIndex(k);
                break;
            }
    });
    Text1(0).SetFocus();
}

void CaparreDitta::Text1_GotFocus(int Index) {
    Text1(Index).SetSelStart(0);
    Text1(Index).SetSelLength(static_cast<int>(Text1(Index).Text().size()));
}

void CaparreDitta::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    // Completes and checks a date field; false (after the message) when refused.
    auto data = [](forms::Control& c) {
        std::string d = c.Text();
        core::CompletaData(d);
        if (core::CtrlData(d)) {
            c.SetText(d);
            return true;
        }
        forms::MsgBox("La data deve essere inserita\r\nnel formata gg/mm/aaaa", forms::vbOKOnly, "Data errata");
        c.SetText("");
        return false;
    };
    switch (Index) {
    case 0:
        Normalizza(Text1(0), 2);
        if (Importo(Text1(0).Text()) > 0) Text1(1).SetFocus();
        break;
    case 1:
        Normalizza(Text1(1), 0);
        if (data(Text1(1))) Text1(4).SetFocus();
        break;
    case 2:
        Normalizza(Text1(2), 0);
        if (Text1(2).Text() == " ")
            Tasto(0).SetFocus();
        else if (data(Text1(2)))
            Text1(3).SetFocus();
        break;
    case 3:
        if (Text1(2).Text() <= " ") {
            Tasto(0).SetFocus();
            break;
        }
        Normalizza(Text1(3), 2);
        if (Importo(Text1(3).Text()) > 0)
            Tasto(0).SetFocus();
        else
            Text1(3).SetText("");
        break;
    case 4:
        Normalizza(Text1(4), 0);
        Text1(2).SetFocus();
        break;
    default:
        break;
    }
}

void CaparreDitta::Tasto_Click(int Index) {
    switch (Index) {
    case 0: Registra(); break;
    case 1: Cancella(); break;
    case 2: Unload(); break;
    default: break;
    }
}

void CaparreDitta::Registra() {
    if (numero_ == 0) return;
    if (text::Trim(Combo2->Text()).empty()) {
        forms::MsgBox("Deve essere assegnato l'hotel di riferimento!", forms::vbExclamation,
                      "Hotel per scadenza caparra");
        Combo2->SetFocus();
        return;
    }
    if (text::Trim(Combo1->Text()).empty() && Importo(Text1(3).Text()) > 0) {
        forms::MsgBox("Deve essere assegnata la tipologia di incasso!", forms::vbExclamation, "Tipo Cassa");
        Combo1->SetFocus();
        return;
    }
    for (int i : {0, 3}) Normalizza(Text1(i), 1);
    for (int i : {1, 2, 4}) Normalizza(Text1(i), 0);
    const int hotel = HotelDellaVoce(Combo2->Text());
    const Currency importo = Importo(Text1(0).Text()), ricevuto = Importo(Text1(3).Text());
    const std::string scadenza = DataDaScheda(Text1(1).Text()), ricevimento = DataDaScheda(Text1(2).Text());
    // Checked before the row is touched: a refused save writes nothing.
    if (importo > 0 && !DataValida(Text1(1))) {
        forms::MsgBox("La data di scadenza è obbligatoria!", forms::vbExclamation, "Data Manacante");
        return;
    }
    if (ricevuto > 0 && !DataValida(Text1(2))) {
        forms::MsgBox("La data di ricevimento è obbligatoria!", forms::vbExclamation, "Data Manacante");
        return;
    }

    const std::string chiave = "NumeroHotel = ? and NumeroPrenotazione = ? and DataScadenza = ? and Val(Importo) = ?";
    {
        db::Recordset rs = Caparre().OpenRecordset("Caparre_Prenotazione");
        if (rs.FindFirst(chiave, {hotel, numero_, scadenza, importo})) {
            rs.Edit();
        } else {
            rs.AddNew();
            rs["CodiceCliente"] = 0;
        }
        rs["NumeroHotel"] = hotel;
        rs["NumeroPrenotazione"] = numero_;
        rs["NumeroConto"] = 1;
        rs["Importo"] = importo;
        rs["TipoPagamento"] = FormattaCampo(std::string_view(Combo1->Text()), 0);
        rs["DataScadenza"] = scadenza;
        rs["DataRicevimento"] = ricevimento;
        rs["ImportoRicevuto"] = ricevuto;
        rs["NoteCaparra"] = Text1(4).Text();
        rs.Update();

        if (ricevuto > 0 && ricevuto < importo) {
            const Currency resto = importo - ricevuto;
            if (!rs.FindFirst(chiave, {hotel, numero_, scadenza, resto})) {
                rs.AddNew();
                rs["NumeroHotel"] = hotel;
                rs["NumeroPrenotazione"] = numero_;
                rs["NumeroConto"] = 1;
                rs["Importo"] = resto;
                rs["TipoPagamento"] = " ";
                rs["DataScadenza"] = scadenza;
                rs["DataRicevimento"] = " ";
                rs["ImportoRicevuto"] = Currency(0);
                rs["NoteCaparra"] = " ";
                rs.Update();
            }
        }
    }
    RiempiLista();
    for (int i = 0; i <= 4; ++i) Text1(i).SetText("");
    Text1(0).SetFocus();
}

void CaparreDitta::Cancella() {
    if (forms::MsgBox("Sei sicuro?", forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                      "Cancella Caparre") != forms::vbYes) {
        Text1(0).SetFocus();
        return;
    }
    if (numero_ == 0) return;
    for (int i : {0, 3}) Normalizza(Text1(i), 1);
    for (int i : {1, 2}) Normalizza(Text1(i), 0);
    {
        db::Recordset rs = Caparre().OpenRecordset("Caparre_Prenotazione");
        if (rs.FindFirst("NumeroPrenotazione = ? and DataScadenza = ? and Val(Importo) = ?",
                         {numero_, DataDaScheda(Text1(1).Text()), Importo(Text1(0).Text())})) {
            // Deleted first: a deletion that fails leaves no log row claiming it.
            rs.Delete();
            core::ScriviStorico("PR", FormattaCampo(std::string_view(G().OperatoreCorrente), 0),
                                "Cancellata Caparra della Ditta " + G().DittaCaparre);
        }
    }
    RiempiLista();
    for (int i = 0; i <= 3; ++i) Text1(i).SetText("");
    Text1(0).SetFocus();
}

void ApriCaparreDitta(std::int32_t codiceDitta, const std::string& ditta) {
    core::G().CodiceDittaCaparre = codiceDitta;
    core::G().DittaCaparre = ditta;
    forms::App().Get<CaparreDitta>().Show(forms::vbModal);
}

}  // namespace deposits
