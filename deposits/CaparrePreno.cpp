// The buttons work from what the card shows: an instalment is identified by
// hotel, booking, due date, amount, payment type and room, so changing one of
// these on a loaded card saves a new instalment.
#include "deposits/CaparrePreno.h"

#include <string>

#include "core/colonne.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/storico.h"
#include "core/testo.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "printing/parametri_stampa.h"

namespace deposits {

namespace {

using core::FormattaCampo;
using core::G;
using text::Currency;
using text::Mid;

constexpr const char* FileCaparre = "Caparre_Prenotazione.mdb";
constexpr int Domanda = forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2;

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

void MostraVoce(forms::Control& combo, std::string_view voce, bool spuntate = false) {
    for (int i = 0; i < combo.ListCount(); ++i)
        if (spuntate ? text::Trim(combo.List(i)) == text::Trim(voce) : combo.List(i) == voce) {
            combo.SetListIndex(i);
            return;
        }
}

}  // namespace

CaparrePreno::CaparrePreno() : Form("CaparrePreno") {
    CreaControlli();
    List1.Click = [this](int) { List1_Click(); };
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

// The window opens from the booking's hub, and "&Altro..." saves a new
// booking before the hub opens, so the number is the booking's own. The
// working number is only a fallback: the booking save does not renumber
// instalments stored under it.
std::int32_t CaparrePreno::Prenotazione() const {
    const auto n = G().NumeroPrenotazione;
    return n < 1 ? occupancy::NumeroProvvisorio() : n;
}

void CaparrePreno::Form_Load() { CentreOnScreen(); }

void CaparrePreno::Form_Activate() {
    auto& g = G();
    const auto hotel = g.NumeroHotel;
    const auto n = Prenotazione();
    Text1(2).SetText(DataAScheda(files::TodayYYYYMMDD()));
    SetCaption("Caparre su prenotazione n. " + std::to_string(n));

    Combo1->Clear();
    Combo1->AddItem(" ");
    {
        db::Recordset rs = db::OpenDatabase("CodiciVari.mdb")
                               .OpenRecordset("SELECT Sigla FROM CodiciVari WHERE NumeroHotel = ? AND Tipo = 4 "
                                              "ORDER BY Sigla",
                                              {hotel});
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string sigla = rs["Sigla"].AsString();
            if (sigla != "CAP" && sigla != "NAC" && sigla != "COM") Combo1->AddItem(sigla);
        }
    }
    if (g.PosizioneCaparre >= 0 && g.PosizioneCaparre < Combo1->ListCount()) Combo1->SetListIndex(g.PosizioneCaparre);

    Combo2->Clear();
    {
        db::Recordset rs = db::OpenDatabase("Camere_Prenotazione.mdb")
                               .OpenRecordset("SELECT NumeroCamera FROM Camere_Prenotazione WHERE NumeroHotel = ? "
                                              "AND NumeroPrenotazione = ? ORDER BY NumeroCamera",
                                              {hotel, n});
        for (; !rs.Eof(); rs.MoveNext()) Combo2->AddItem(rs["NumeroCamera"].AsString());
    }
    Combo2->AddItem(" ");
    Combo2->SetListIndex(Combo2->ListCount() - 1);

    RiempiLista();
    Text1(0).SetFocus();
}

void CaparrePreno::RiempiLista() {
    core::LayoutColonne& c = G().ColonneLista1;
    core::AzzeraColonne(c);
    const struct {
        const char *titolo, *campo;
        int16_t larghezza;
        const char* allineamento;
    } colonne[] = {{"Scadenza", "DataScadenza", 11, "L"},     {"Importo", "Importo", 10, "R"},
                   {"Ricevuta il", "DataRicevimento", 11, "L"}, {"Per €", "ImportoRicevuto", 10, "R"},
                   {"Tipo Pag.", "TipoPagamento", 9, "L"},      {"Camera", "NumeroCamera", 7, "L"}};
    int i = 1;
    for (const auto& k : colonne) {
        c(i).TitoloColonna = k.titolo;
        c(i).CampoColonna = k.campo;
        c(i).LarghezzaColonna = k.larghezza;
        c(i++).AllineamentoColonna = k.allineamento;
    }
    db::Recordset rs = db::OpenDatabase(G().PrefissoStagione + FileCaparre).OpenRecordset("Caparre_Prenotazione");
    core::CaricaListaColonne(rs, "NumeroHotel = ? and NumeroPrenotazione = ?", {G().NumeroHotel, Prenotazione()},
                             *List1, Label1(4), c, 9999);
}

void CaparrePreno::List1_Click() {
    const int i = List1->ListIndex();
    if (i < 0) return;
    const std::string riga = List1->List(i);
    if (riga <= " ") return;
    const std::string tipo = FormattaCampo(std::string_view(Mid(riga, 47, 6)), 0);
    const std::string camera = FormattaCampo(std::string_view(Mid(riga, 57, 6)), 0);
    std::string criterio = "NumeroHotel = ? and NumeroPrenotazione = ? and DataScadenza = ? and Importo = ?";
    db::Params p{G().NumeroHotel, Prenotazione(), DataDaScheda(Mid(riga, 1, 10)), Importo(Mid(riga, 13, 10))};
    if (tipo != " ") {
        criterio += " and TipoPagamento = ?";
        p.emplace_back(tipo);
    }
    if (camera == " ") {
        criterio += " and (IsNull(NumeroCamera) or NumeroCamera = '' or NumeroCamera = ' ')";
    } else {
        criterio += " and NumeroCamera = ?";
        p.emplace_back(camera);
    }
    db::Recordset rs = db::OpenDatabase(G().PrefissoStagione + FileCaparre).OpenRecordset("Caparre_Prenotazione");
    if (!rs.FindFirst(criterio, p)) return;
    // Each step on its own: a field that cannot be shown leaves the others.
    auto passo = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    passo([&] { Text1(0).SetText(rs["Importo"].AsString()); });
    passo([&] { Text1(1).SetText(DataAScheda(rs["DataScadenza"].AsString())); });
    passo([&] {
        std::string d = DataAScheda(rs["DataRicevimento"].AsString());
        core::CompletaData(d);
        Text1(2).SetText(core::CtrlData(d) ? d : "");
    });
    passo([&] { Text1(3).SetText(rs["ImportoRicevuto"].AsString()); });
    passo([&] { Text1(4).SetText(rs["NoteCaparra"].AsString()); });
    passo([&] { MostraVoce(*Combo1, rs["TipoPagamento"].AsString()); });
    passo([&] {
        if (Combo2->ListCount() > 0) Combo2->SetListIndex(0);
        MostraVoce(*Combo2, rs["NumeroCamera"].AsString(), true);
    });
    Text1(0).SetFocus();
}

void CaparrePreno::Text1_GotFocus(int Index) {
    Text1(Index).SetSelStart(0);
    Text1(Index).SetSelLength(static_cast<int>(Text1(Index).Text().size()));
}

void CaparrePreno::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    auto dataErrata = [] {
        forms::MsgBox("La data deve essere inserita\r\nnel formata gg/mm/aaaa", forms::vbOKOnly, "Data errata");
    };
    auto vuoto = [](const forms::Control& c) { return text::Trim(c.Text()).empty(); };
    switch (Index) {
    case 0:
        Normalizza(Text1(0), 2);
        if (Importo(Text1(0).Text()) > 0) Text1(1).SetFocus();
        break;
    case 1: {
        std::string d = FormattaCampo(std::string_view(Text1(1).Text()), 0);
        core::CompletaData(d);
        if (core::CtrlData(d)) {
            Text1(1).SetText(d);
            Text1(4).SetFocus();
        } else {
            dataErrata();
            Text1(1).SetText("");
        }
        break;
    }
    case 2: {
        std::string d = FormattaCampo(std::string_view(Text1(2).Text()), 0);
        if (d == " ") {
            Text1(2).SetText(d);
            Tasto(0).SetFocus();
            break;
        }
        core::CompletaData(d);
        if (!core::CtrlData(d)) {
            dataErrata();
            Text1(2).SetText("");
            break;
        }
        Text1(2).SetText(d);
        if (vuoto(Text1(1))) Text1(1).SetText(d);
        Text1(3).SetFocus();
        break;
    }
    case 3:
        if (Text1(2).Text() <= " ") {
            Tasto(0).SetFocus();
            break;
        }
        Normalizza(Text1(3), 2);
        if (Importo(Text1(3).Text()) > 0) {
            if (vuoto(Text1(0))) Text1(0).SetText(Text1(3).Text());
            Tasto(0).SetFocus();
        } else {
            Text1(3).SetText("");
        }
        break;
    case 4:
        Normalizza(Text1(4), 0);
        Text1(2).SetFocus();
        break;
    default:
        break;
    }
}

void CaparrePreno::Tasto_Click(int Index) {
    switch (Index) {
    case 0: Registra(); break;
    case 1: Cancella(); break;
    case 2: Unload(); break;
    default: break;
    }
}

void CaparrePreno::Registra() {
    const auto hotel = G().NumeroHotel;
    const auto n = Prenotazione();
    if (Importo(Text1(0).Text()) == 0 || !DataValida(Text1(1))) {
        forms::MsgBox("I campi Importo e data scadenza devono essere compilati!", forms::vbExclamation, "Caparre");
        return;
    }
    if (Importo(Text1(3).Text()) > 0 && text::Trim(Combo1->Text()).empty()) {
        forms::MsgBox("Deve essere assegnata la tipologia di incasso!", forms::vbExclamation, "Tipo Cassa");
        Combo1->SetFocus();
        return;
    }
    for (int i : {0, 3}) Normalizza(Text1(i), 1);
    for (int i : {1, 2, 4}) Normalizza(Text1(i), 0);
    const Currency importo = Importo(Text1(0).Text()), ricevuto = Importo(Text1(3).Text());
    const std::string scadenza = DataDaScheda(Text1(1).Text()), ricevimento = DataDaScheda(Text1(2).Text());
    const std::string tipo = FormattaCampo(std::string_view(Combo1->Text()), 0);
    const std::string camera = FormattaCampo(std::string_view(Combo2->Text()), 0);
    if (ricevuto > 0 && !DataValida(Text1(2))) {
        forms::MsgBox("La data di ricevimento è obbligatoria!", forms::vbExclamation, "Data Manacante");
        return;
    }

    db::Database caparre = db::OpenDatabase(G().PrefissoStagione + FileCaparre);
    db::Recordset rs = caparre.OpenRecordset("Caparre_Prenotazione");
    const std::string base = "NumeroHotel = ? and NumeroPrenotazione = ? and DataScadenza = ? and Importo = ?";
    if (rs.FindFirst(base + " and (TipoPagamento = ? or TipoPagamento = ' ') and NumeroCamera = ?",
                     {hotel, n, scadenza, importo, tipo, camera})) {
        rs.Edit();
    } else {
        rs.AddNew();
        rs["CodiceCliente"] = 0;
    }
    rs["NumeroHotel"] = hotel;
    rs["NumeroPrenotazione"] = n;
    rs["NumeroConto"] = 1;
    rs["Importo"] = importo;
    rs["TipoPagamento"] = tipo;
    rs["DataScadenza"] = scadenza;
    rs["DataRicevimento"] = ricevimento;
    rs["ImportoRicevuto"] = ricevuto;
    rs["NoteCaparra"] = Text1(4).Text();
    rs["NumeroCamera"] = camera;
    rs.Update();

    StampaScheda(ricevimento);

    if (ricevuto > 0 && ricevuto < importo) {
        const Currency resto = importo - ricevuto;
        if (!rs.FindFirst(base, {hotel, n, scadenza, resto})) {
            rs.AddNew();
            rs["NumeroHotel"] = hotel;
            rs["NumeroPrenotazione"] = n;
            rs["CodiceCliente"] = 0;  // among the booking's rows whatever the column's default
            rs["NumeroConto"] = 1;
            rs["Importo"] = resto;
            rs["TipoPagamento"] = " ";
            rs["DataScadenza"] = scadenza;
            rs["DataRicevimento"] = " ";
            rs["ImportoRicevuto"] = Currency(0);
            rs["NoteCaparra"] = " ";
            rs["NumeroCamera"] = camera;
            rs.Update();
        }
    }
    rs.Close();

    RiempiLista();
    if (Combo1->ListCount() > 0) Combo1->SetListIndex(0);
    for (int i = 0; i <= 4; ++i) Text1(i).SetText("");
    Combo2->SetListIndex(Combo2->ListCount() - 1);
    Text1(0).SetFocus();
}

void CaparrePreno::StampaScheda(const std::string& ricevimento) {
    if (!files::Exists("SchCapPreno.st2")) return;
    auto& g = G();
    if (!printing::ScriviParametri(printing::FileParametri,
                                   printing::RigheRicevutaCaparra(g.NumeroHotel, Prenotazione(), ricevimento), "Caparre"))
        return;
    if (forms::MsgBox("Stampo la scheda caparra?", Domanda, "Caparre") != forms::vbYes) return;
    printing::AvviaRunner(printing::Runner, "Caparre");
}

void CaparrePreno::Cancella() {
    if (forms::MsgBox("Sei sicuro?", Domanda, "Cancella Caparre") != forms::vbYes) {
        Text1(0).SetFocus();
        return;
    }
    for (int i : {0, 3}) Normalizza(Text1(i), 1);
    for (int i : {1, 2}) Normalizza(Text1(i), 0);
    const auto n = Prenotazione();
    const std::string tipo = FormattaCampo(std::string_view(Combo1->Text()), 0);
    const std::string camera = FormattaCampo(std::string_view(Combo2->Text()), 0);
    std::string criterio = "NumeroHotel = ? and NumeroPrenotazione = ? and DataScadenza = ? and Importo = ?";
    db::Params p{G().NumeroHotel, n, DataDaScheda(Text1(1).Text()), Importo(Text1(0).Text())};
    if (tipo != " ") {
        criterio += " and TipoPagamento = ?";
        p.emplace_back(tipo);
    }
    criterio += " and NumeroCamera = ?";
    p.emplace_back(camera);
    {
        db::Recordset rs =
            db::OpenDatabase(G().PrefissoStagione + FileCaparre).OpenRecordset("Caparre_Prenotazione");
        if (rs.FindFirst(criterio, p)) {
            // Deleted first: a deletion that fails leaves no log row claiming it.
            rs.Delete();
            core::ScriviStorico("PR", FormattaCampo(std::string_view(G().OperatoreCorrente), 0),
                                "Cancellata Caparra della Prenotazione n. " + std::to_string(n));
        }
    }
    RiempiLista();
    if (Combo1->ListCount() > 0) Combo1->SetListIndex(0);
    for (int i = 0; i <= 3; ++i) Text1(i).SetText("");
    Text1(0).SetFocus();
}

}  // namespace deposits
