#include "deposits/SchedaCaparre.h"

#include <cstdint>
#include <string>

#include "core/accesso.h"
#include "core/campi.h"
#include "core/colonne.h"
#include "core/disponi_colonne.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/storico.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "deposits/caparre.h"
#include "platform/files/clock.h"
#include "platform/text/text.h"

namespace deposits {

namespace {

using core::FormattaCampo;
using core::G;
using text::Currency;

constexpr const char* NomeFileCaparre = "Caparre_Prenotazione.mdb";

bool DataValida(const forms::Control& c) { return core::CtrlData(std::string_view(c.Text())); }

void Normalizza(forms::Control& c, int modo) {
    std::string v = c.Text();
    c.SetText(FormattaCampo(v, modo));
}

bool Vuoto(const forms::Control& c) { return text::Trim(c.Text()).empty(); }

// A row the window was about to write has changed since the list showed it.
struct RataCambiata {};

// The rows of `criterio` without a key (stored before rows had one, or
// added since by a booking save or a move) get one, in their stored order.
// Only under the booking lock, so the highest key stays the highest until
// the keys are written.
// `blocco` takes the lock when a row needs a key; false: none given.
void AssegnaChiavi(const std::string& criterio, const db::Params& p,
                   const std::function<bool()>& blocco = [] { return true; }) {
    db::Database f = FileCaparre();
    db::Recordset senza =
        f.OpenRecordset("SELECT * FROM Caparre_Prenotazione WHERE IsNull(IdCaparra) and " + criterio, p);
    if (senza.Eof() || !blocco()) return;
    db::Transaction t(f);
    db::Recordset ultima = f.OpenRecordset("SELECT Max(IdCaparra) AS Ultima FROM Caparre_Prenotazione");
    long long id = ultima.Eof() || ultima["Ultima"].IsNull() ? 0 : ultima["Ultima"].AsLong();
    for (; !senza.Eof(); senza.MoveNext()) {
        senza.Edit();
        senza["IdCaparra"] = ++id;
        senza.Update();
    }
    t.Commit();
}

long long Chiave(db::Recordset& rs) {
    const db::Value v = rs["IdCaparra"].Get();
    return v.IsNull() ? 0 : v.AsLong();
}

}  // namespace

db::Recordset TabellaCaparre() { return FileCaparre().OpenRecordset("Caparre_Prenotazione"); }

db::Database FileCaparre() { return db::OpenDatabase(G().PrefissoStagione + NomeFileCaparre); }

Currency Importo(std::string_view testo) {
    return text::ParseItalianAmount(text::Trim(testo)).value_or(Currency(0));
}

std::string DataDaScheda(const std::string& data) {
    if (text::Trim(data).empty()) return " ";
    return core::DataArchivio(data);
}

void Passo(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

SchedaCaparre::SchedaCaparre(forms::Form* finestra) : finestra_(*finestra) {
    List1.Click = [this](int) { List1_Click(); };
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

void SchedaCaparre::Text1_GotFocus(int Index) {
    core::SelezionaTesto(Text1(Index));
}

void SchedaCaparre::Text1_KeyPress(int Index, int& KeyAscii) {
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
        if (!ImportoAmmesso(0)) break;
        Normalizza(Text1(0), 2);
        if (ImportoCasella(0) > 0) Text1(1).SetFocus();
        break;
    case 1:
        Normalizza(Text1(1), 0);
        if (data(Text1(1))) Text1(4).SetFocus();
        break;
    case 2:
        Normalizza(Text1(2), 0);
        if (Text1(2).Text() == " ") {
            Tasto(0).SetFocus();
        } else if (data(Text1(2))) {
            RicevimentoAccettato();
            Text1(3).SetFocus();
        }
        break;
    case 3:
        // Checked as the save checks it, a receipt date or not.
        if (!ImportoAmmesso(3)) break;
        if (Text1(2).Text() <= " ") {
            Tasto(0).SetFocus();
            break;
        }
        Normalizza(Text1(3), 2);
        if (ImportoCasella(3) > 0) {
            RicevutoAccettato();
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

void SchedaCaparre::Tasto_Click(int Index) {
    switch (Index) {
    case 0: Registra(); break;
    case 1: Cancella(); break;
    case 2: finestra_.Unload(); break;
    default: break;
    }
}

void SchedaCaparre::RiempiTipiPagamento(std::string_view sql, const db::Params& p) {
    Combo1->Clear();
    Combo1->AddItem(" ");
    db::Recordset rs = db::OpenDatabase("CodiciVari.mdb").OpenRecordset(sql, p);
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string sigla = rs["Sigla"].AsString();
        if (sigla != "CAP" && sigla != "NAC" && sigla != "COM") Combo1->AddItem(sigla);
    }
}

void SchedaCaparre::CaricaRate(int colonne, const std::string& criterio, const db::Params& p) {
    core::LayoutColonne& c = G().ColonneLista1;
    static const core::ColonnaLista tutte[] = {
        {"Scadenza", "DataScadenza", 11},       {"Importo", "Importo", 10, "S", "R"},
        {"Ricevuta il", "DataRicevimento", 11}, {"Per €", "ImportoRicevuto", 10, "S", "R"},
        {"Tipo Pag.", "TipoPagamento", 9},      {"Camera", "NumeroCamera", 7}};
    core::DisponiColonne(c, std::span(tutte).first(static_cast<size_t>(colonne)));
    colonne_ = &c;
    criterioLista_ = criterio;
    parametriLista_ = p;
    {
        // A window opened while another workstation keeps the lock lists its
        // rows all the same: a line without a key is found by what it shows.
        core::BloccoPrenotazioni blocco;
        AssegnaChiavi(criterio, p, [&] { return core::BloccoPrenotazioniPreso() || blocco.Prendi(2000); });
    }
    db::Recordset rs = TabellaCaparre();
    core::CaricaListaColonne(rs, criterio, p, *List1, Label1(4), c, 9999);
    // Each line's row: the rows in the list's order, a line being the first
    // row not yet given a line that shows as it (a row that shows as a line
    // listed before it has none).
    std::vector<std::pair<long long, std::string>> righe;
    db::Recordset lette = TabellaCaparre();
    for (bool t = lette.FindFirst(criterio, p); t; t = lette.FindNext(criterio, p))
        righe.emplace_back(Chiave(lette), core::RigaColonne(lette, c));
    righeMostrate_.clear();
    size_t dopo = 0;
    for (int k = 0; k < List1->ListCount(); ++k) {
        const std::string linea = List1->List(k);
        long long id = 0;
        for (size_t j = dopo; j < righe.size(); ++j)
            if (righe[j].second == linea) {
                id = righe[j].first;
                dopo = j + 1;
                break;
            }
        righeMostrate_.emplace_back(id, linea);
    }
}

SchedaCaparre::Scelta SchedaCaparre::RataScelta(db::Recordset& rs) {
    const int i = List1->ListIndex();
    if (i < 0 || static_cast<size_t>(i) >= righeMostrate_.size() || righeMostrate_[size_t(i)].first == 0)
        return Scelta::SenzaChiave;
    db::Params p = parametriLista_;
    p.emplace_back(righeMostrate_[size_t(i)].first);
    if (rs.FindFirst(criterioLista_ + " and IdCaparra = ?", p) && colonne_ &&
        core::RigaColonne(rs, *colonne_) == righeMostrate_[size_t(i)].second)
        return Scelta::Trovata;
    forms::MsgBox("La rata è cambiata dopo la lettura dell'elenco.\r\nL'elenco viene riletto.",
                  forms::vbExclamation, "Caparre");
    return Scelta::Cambiata;
}

bool SchedaCaparre::ListataComeSalvata(db::Recordset& rs) const {
    if (!colonne_) return false;
    const long long id = Chiave(rs);
    const std::string linea = core::RigaColonne(rs, *colonne_);
    for (const auto& [chiave, mostrata] : righeMostrate_)
        if ((chiave == id || chiave == 0) && mostrata == linea) return true;
    return false;
}

std::optional<long long> SchedaCaparre::ChiaveMostrata() const {
    for (const auto& [nome, v] : mostrata_)
        if (nome == "IdCaparra") return v.IsNull() ? std::nullopt : std::optional<long long>(v.AsLong());
    return std::nullopt;
}

bool SchedaCaparre::TrovaRata(db::Recordset& rs, const std::string& criterio, const db::Params& p,
                              bool daIncassarePrima) {
    if (const auto id = ChiaveMostrata()) {
        db::Params conChiave = p;
        conChiave.emplace_back(*id);
        // Stored as the card showed it: ScriviSottoBlocco checked it.
        if (rs.FindFirst(criterio + " and IdCaparra = ?", conChiave)) return true;
    }
    const bool trovata =
        (daIncassarePrima && rs.FindFirst(criterio + " and (ImportoRicevuto = 0 or IsNull(ImportoRicevuto))", p)) ||
        rs.FindFirst(criterio, p);
    if (!trovata) return false;
    if (!ListataComeSalvata(rs)) throw RataCambiata{};
    return true;
}

bool SchedaCaparre::RataDaScrivere(db::Recordset& rs, const std::string& criterio, const db::Params& p,
                                   bool daIncassarePrima) {
    // A receipt typed with no row picked is one more receipt: a row that
    // only looks like it (the same due date, amount and payment type) is
    // another one the clerk was told was recorded.
    if (mostrata_.empty()) return false;
    if (const auto id = ChiaveMostrata()) {
        db::Params conChiave = p;
        conChiave.emplace_back(*id);
        return rs.FindFirst(criterio + " and IdCaparra = ?", conChiave);
    }
    return TrovaRata(rs, criterio, p, daIncassarePrima);
}

std::string SchedaCaparre::RigaScelta() const {
    const int i = List1->ListIndex();
    if (i < 0) return {};
    std::string riga = List1->List(i);
    if (riga <= " ") return {};
    return riga;
}

void SchedaCaparre::MostraRata(db::Recordset& rs) {
    mostrata_.clear();
    for (const std::string& campo : rs.Fields()) mostrata_.emplace_back(campo, rs[campo].Get());
    Passo([&] { Text1(0).SetText(rs["Importo"].AsString()); });
    Passo([&] { Text1(1).SetText(core::DataVideo(rs["DataScadenza"].AsString())); });
    Passo([&] {
        std::string d = core::DataVideo(rs["DataRicevimento"].AsString());
        core::CompletaData(d);
        Text1(2).SetText(core::CtrlData(d) ? d : "");
    });
    Passo([&] { Text1(3).SetText(rs["ImportoRicevuto"].AsString()); });
    Passo([&] { Text1(4).SetText(rs["NoteCaparra"].AsString()); });  // a null note shows empty
    // A type that is no longer among the items is still this row's own: the
    // box shows it as text, never the type of the row shown before, which a
    // save would then store on this one.
    Passo([&] {
        const std::string tipo = rs["TipoPagamento"].AsString();
        for (int k = 0; k < Combo1->ListCount(); ++k)
            if (Combo1->List(k) == tipo) {
                Combo1->SetListIndex(k);
                return;
            }
        Combo1->SetListIndex(-1);
        Combo1->SetText(text::Trim(tipo));
    });
    Text1(0).SetFocus();
}

bool SchedaCaparre::ImportoAmmesso(int Index) {
    // Read as typed, before anything cleans it: a text that is no number
    // is refused, never written as the digits it holds.
    return core::CasellaDichiarataAccettata(Text1(Index), "Caparre");
}

Currency SchedaCaparre::ImportoCasella(int Index) const {
    return core::ImportoLetto(Text1(Index)).value_or(Currency(0));
}

bool SchedaCaparre::ImportiAmmessi() {
    for (int i : {0, 3})
        if (!ImportoAmmesso(i)) return false;
    return true;
}

Currency SchedaCaparre::RicevutoMostrato() const {
    for (const auto& [nome, v] : mostrata_)
        if (nome == "ImportoRicevuto") return v.IsNull() ? Currency(0) : v.AsCurrency();
    return Currency(0);
}

bool SchedaCaparre::NormalizzaScheda(bool conNota) {
    if (!ImportiAmmessi()) return false;
    for (int i : {0, 3}) Normalizza(Text1(i), 1);
    for (int i : {1, 2}) Normalizza(Text1(i), 0);
    if (conNota) Normalizza(Text1(4), 0);
    return true;
}

Rata SchedaCaparre::RataDallaScheda(std::int32_t hotel, std::int32_t numero) const {
    Rata r;
    r.hotel = hotel;
    r.numero = numero;
    r.scadenza = DataDaScheda(Text1(1).Text());
    r.importo = ImportoCasella(0);
    r.tipo = FormattaCampo(std::string_view(Combo1->Text()), 0);
    r.ricevimento = DataDaScheda(Text1(2).Text());
    r.ricevuto = ImportoCasella(3);
    r.nota = Text1(4).Text();
    return r;
}

bool SchedaCaparre::TipoIncassoMancante() {
    if (ImportoCasella(3) <= 0 || !Vuoto(Combo1(0))) return false;
    forms::MsgBox("Deve essere assegnata la tipologia di incasso!", forms::vbExclamation, "Tipo Cassa");
    Combo1->SetFocus();
    return true;
}

bool SchedaCaparre::DataInesistente() {
    for (const auto& [i, quale] : {std::pair{1, "di scadenza"}, std::pair{2, "di ricevimento"}}) {
        if (Vuoto(Text1(i)) || DataValida(Text1(i))) continue;
        forms::MsgBox(core::DataInesistente(quale, Text1(i).Text()), forms::vbExclamation, "Data errata");
        Text1(i).SetFocus();
        return true;
    }
    return false;
}

bool SchedaCaparre::RicevimentoMancante(const Rata& r) {
    if (r.ricevuto <= 0 || DataValida(Text1(2))) return false;
    forms::MsgBox("La data di ricevimento è obbligatoria!", forms::vbExclamation, "Data Manacante");
    return true;
}

namespace {

void ScriviRata(db::Recordset& rs, const Rata& r) {
    rs["NumeroHotel"] = r.hotel;
    rs["NumeroPrenotazione"] = r.numero;
    rs["NumeroConto"] = 1;
    rs["Importo"] = r.importo;
    rs["TipoPagamento"] = r.tipo;
    rs["DataScadenza"] = r.scadenza;
    rs["DataRicevimento"] = r.ricevimento;
    rs["ImportoRicevuto"] = r.ricevuto;
    rs["NoteCaparra"] = r.nota;
    if (r.camera) rs["NumeroCamera"] = *r.camera;
}

}  // namespace

void SchedaCaparre::SalvaRata(db::Recordset& rs, bool modifica, const Rata& r) {
    if (modifica) {
        rs.Edit();
    } else {
        rs.AddNew();
        rs["CodiceCliente"] = 0;
    }
    ScriviRata(rs, r);
    rs.Update();
}

void SchedaCaparre::AggiungiResto(db::Recordset& rs, const std::string& chiave, const Rata& r,
                                  const std::function<void(db::Recordset&)>& completa) {
    if (r.ricevuto <= 0 || r.ricevuto >= r.importo) return;
    Rata resto = r;
    resto.importo = r.importo - r.ricevuto;
    resto.tipo = " ";
    resto.ricevimento = " ";
    resto.ricevuto = Currency(0);
    resto.nota = " ";
    if (rs.FindFirst(chiave, resto.Chiave())) return;
    rs.AddNew();
    if (completa) completa(rs);
    ScriviRata(rs, resto);
    rs.Update();
}

bool SchedaCaparre::ConfermaCancellazione() {
    if (core::ConfermaCancellazione("Cancella Caparre"))
        return true;
    Text1(0).SetFocus();
    return false;
}

bool SchedaCaparre::CancellaRata(const std::string& criterio, const db::Params& p, const std::string& operazione) {
    db::Recordset rs = TabellaCaparre();
    if (!TrovaRata(rs, criterio, p, false)) return false;
    // Deleted first: a deletion that fails leaves no log row claiming it.
    rs.Delete();
    core::ScriviStorico("PR", FormattaCampo(std::string_view(G().OperatoreCorrente), 0), operazione);
    return true;
}

void SchedaCaparre::SvuotaScheda(int ultimo) {
    mostrata_.clear();
    for (int i = 0; i <= ultimo; ++i) Text1(i).SetText("");
    Text1(0).SetFocus();
}

bool SchedaCaparre::MostrataComeSalvata() const {
    const auto valore = [&](std::string_view campo) -> db::Value {
        for (const auto& [nome, v] : mostrata_)
            if (nome == campo) return v;
        return {};
    };
    db::Recordset rs = FileCaparre().OpenRecordset(
        "SELECT * FROM Caparre_Prenotazione WHERE NumeroPrenotazione = ?", {valore("NumeroPrenotazione")});
    for (; !rs.Eof(); rs.MoveNext()) {
        bool uguale = true;
        for (const auto& [nome, v] : mostrata_) uguale = uguale && rs[nome].Get() == v;
        if (uguale) return true;
    }
    return false;
}

SchedaCaparre::Esito SchedaCaparre::ScriviSottoBlocco(const Schedario& schedario,
                                                      const std::function<std::string()>& scrivi,
                                                      std::string_view registro) {
    std::string rifiuto, superata;
    bool cambiata = false;
    {
        core::BloccoPrenotazioni blocco;
        if (!blocco.Prendi(30000)) {
            rifiuto = "Un'altra postazione sta registrando una prenotazione.\r\nRiprovare fra qualche istante.";
        } else if (!mostrata_.empty() && !MostrataComeSalvata()) {
            cambiata = true;
        } else if (schedario.prenotazione &&
                   !(superata = core::MotivoLetturaSuperata(prenotazioneLetta_)).empty()) {
            // Deleted, moved or changed since the list was read: a receipt
            // stored now would be in no booking's account, or in one it no
            // longer agrees with.
        } else {
            core::ModificaPrenotazione modifica("Caparre");
            modifica.Ambito(G().PrefissoStagione + NomeFileCaparre, "Caparre_Prenotazione", "NumeroPrenotazione = ?",
                            {schedario.numero});
            // A deletion undone leaves no log row claiming it; nobody else
            // logs this booking's deposits meanwhile, under the lock.
            if (!registro.empty())
                modifica.Ambito("Storico.mdb", "Storico", "DataOp = ? and Operazione Like ?",
                                {files::TodayYYYYMMDD(), std::string(registro) + "*"});
            if (schedario.prenotazione) {
                modifica.Rinnova(schedario.hotel, schedario.numero);
                modifica.Segui(prenotazioneLetta_);
            }
            modifica.Inizia();
            try {
                AssegnaChiavi("NumeroPrenotazione = ?", {schedario.numero});
                rifiuto = scrivi();
                if (rifiuto.empty()) {
                    if (schedario.prenotazione) RegistraCaparra(schedario.hotel, schedario.numero);
                    // The rows just added have their keys in the same change.
                    AssegnaChiavi("NumeroPrenotazione = ?", {schedario.numero});
                    modifica.Conferma();
                }
            } catch (const RataCambiata&) {
                cambiata = true;  // not confirmed: the change is undone
            }
        }
    }
    if (!superata.empty()) {
        forms::MsgBox(superata, forms::vbExclamation, "Caparre");
        return Esito::Cambiata;
    }
    if (cambiata) {
        forms::MsgBox("Lo scadenziario delle caparre è cambiato dopo la lettura: nulla è stato registrato.\r\n"
                      "L'elenco viene riletto.",
                      forms::vbExclamation, "Caparre");
        return Esito::Cambiata;
    }
    if (rifiuto.empty()) return Esito::Scritta;
    forms::MsgBox(rifiuto, forms::vbExclamation, "Caparre");
    return Esito::Rifiutata;
}

}  // namespace deposits
