// The core the two arrangement sheets share: see foglio_arrangiamento.h.
#include "charges/foglio_arrangiamento.h"

#include <algorithm>
#include <optional>

#include "charges/arrangiamento.h"
#include "charges/conto_camera.h"
#include "charges/scheda_arrangiamento.h"
#include "charges/tariffe.h"
#include "core/righe_stagione.h"
#include "core/accesso.h"
#include "core/campi.h"
#include "core/colonne.h"
#include "core/dates.h"
#include "core/disponi_colonne.h"
#include "core/copia_programma.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/registrazione.h"
#include "core/storico.h"
#include "core/valori_digitati.h"
#include "core/versione.h"
#include "platform/forms/layout.h"

namespace charges {

using core::FormattaCampo;
using core::G;
using text::Currency;
using text::Trim;
using namespace foglio;

namespace {

using forms::RGB;

const forms::Font kListFont{"Courier New", 8.25};  // fixed pitch: list columns stay under their headings
constexpr forms::Color kListColor = RGB(255, 255, 192);
constexpr forms::Color kHeadingColor = RGB(192, 255, 255);
constexpr forms::Color kComboColor = RGB(255, 224, 192);
constexpr int kCodice = 800, kLarghezza = 10800;

struct Lunghezza {
    int index, max;
};
constexpr Lunghezza kMaxLength[] = {{0, 6}, {1, 6}, {2, 6}, {3, 4},  {4, 4},  {5, 10}, {6, 10},
                                    {7, 2}, {8, 3}, {9, 2}, {10, 1}, {11, 1}, {12, 10}, {13, 10}};

}  // namespace

bool foglio::TrovaCameraPreno(db::Recordset& rs) {
    auto& g = G();
    const std::string camera = Trim(g.CameraArrangiamento);
    // The room booked again on other dates (or another line of the type):
    // the stored line of the screen's arrival, else the first.
    const std::string arrivo =
        core::CtrlData(std::string_view(g.DataDalArrangiamento)) ? core::DataArchivio(g.DataDalArrangiamento) : "";
    if (!camera.empty())
        return (!arrivo.empty() && rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ? and "
                                                "DataArrivo = ?",
                                                {g.NumeroHotel, g.NumeroPrenotazione, camera, arrivo})) ||
               rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?",
                            {g.NumeroHotel, g.NumeroPrenotazione, camera});
    const std::string tipo = Trim(text::Left(g.TipoCameraArrangiamento, 5));
    // A line of the type with a mark of its own is that line alone.
    const std::string righe = Trim(g.RigheArrangiamento);
    const std::string criterio = "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = '' and "
                                 "Trim(Left(TipoCamera, 5)) = ? and Trim(RigheCamera & '') = ?";
    return (!arrivo.empty() && rs.FindFirst(criterio + " and DataArrivo = ?",
                                            {g.NumeroHotel, g.NumeroPrenotazione, tipo, righe, arrivo})) ||
           rs.FindFirst(criterio, {g.NumeroHotel, g.NumeroPrenotazione, tipo, righe});
}

// ---- A change of a stored booking's rows ----------------------------------------------

struct CambioRighe::Impl {
    // Released after the change is confirmed or undone.
    core::BloccoPrenotazioni blocco;
    std::optional<core::ModificaPrenotazione> modifica;
    // The rooms' lines as the change found them: a room whose lines it
    // leaves alone keeps its stay total.
    RigheStanze prima;
};

namespace {
const CambioRighe* cambioAperto = nullptr;
}  // namespace

CambioRighe::CambioRighe(const char* operazione, core::LetturaPrenotazione* letta) {
    auto& g = G();
    if (cambioAperto) return;
    // An unsaved card's lines are this copy's while its slot is.
    if (g.NumeroPrenotazione <= 0) {
        core::ControllaNumeroDiLavoro(g.NumeroPrenotazione);
        return;
    }
    p_ = std::make_unique<Impl>();
    core::PrendiBloccoDaLettura(p_->blocco, letta);
    auto& m = p_->modifica.emplace(operazione);
    m.Ambito(core::FileArrangiamento(), "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ?",
             {g.NumeroHotel, g.NumeroPrenotazione});
    m.Ambito(core::FileRighePrenotazione("Camere_Prenotazione"), "Camere_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
             {g.NumeroHotel, g.NumeroPrenotazione});
    // The price and the deposits laid on it follow the lines in this change.
    m.Ambito(g.PrefissoStagione + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             "NumeroHotel = ? and NumeroPrenotazione = ?", {g.NumeroHotel, g.NumeroPrenotazione});
    m.Ambito(g.PrefissoStagione + "Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
             "NumeroHotel = ? and NumeroPrenotazione = ?", {g.NumeroHotel, g.NumeroPrenotazione});
    m.Rinnova(g.NumeroHotel, g.NumeroPrenotazione);
    if (letta) m.Segui(*letta);
    m.Inizia();
    p_->prima = LeggiRigheStanze(g.NumeroHotel, g.NumeroPrenotazione);
    cambioAperto = this;
}

CambioRighe::~CambioRighe() {
    if (cambioAperto == this) cambioAperto = nullptr;
}

void CambioRighe::Conferma() {
    if (!p_) return;
    RicontaContoPrenotazione(G().NumeroHotel, G().NumeroPrenotazione, p_->prima);
    // The reading moves on with the commit itself (ModificaPrenotazione::Segui).
    p_->modifica->Conferma();
    if (cambioAperto == this) cambioAperto = nullptr;
    p_.reset();
}

FoglioArrangiamento::FoglioArrangiamento(std::string nome) : Form(std::move(nome)) {
    List1.Click = [this](int i) { List1_Click(i); };
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.KeyDown = [this](int i, int& k, int s) { Text1_KeyDown(i, k, s); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    Text1.LostFocus = [this](int i) { Text1_LostFocus(i); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

std::string FoglioArrangiamento::RigheCamera() const {
    return CameraRighe(G().CameraArrangiamento, G().TipoCameraArrangiamento, G().RigheArrangiamento);
}

// ---- Opening ----------------------------------------------------------------------------

void FoglioArrangiamento::ImpostaColonne() {
    auto& g = G();
    core::DisponiColonne(g.ColonneLista4, {{"Sigla", "Sigla", 7}, {"Descrizione", "Descrizione", 30}});
    core::DisponiColonne(g.ColonneLista5, {{"Codice", "Codice", 6},
                                           {"Descrizione", "Descrizione", 30},
                                           {"Importo", "Importo", 8, "S", "R"}});
    core::DisponiColonne(g.ColonneLista6, {{" Cod.", "VoceAddebito", 5, "S", "R"},
                                           {"Descrizione", "Descrizione", 25},
                                           {" Qnt", "Quantità", 4, "S", "R"},
                                           {"Unitario", "ImportoUnitario", 8, "S", "R"},
                                           {"Totale", "ImportoTotale", 8, "N", "R"},
                                           {"Conto", "NumeroConto", 5, "S", "R"},
                                           {"Data Inizio", "DataInizio", 10},
                                           {"Data Fine", "DataFine", 10},
                                           {"Calendario", "Calendario", 7},
                                           {"Tariffario", "Tariffario", 7},
                                           {"Arrangiamento", "Arrangiamento", 7}});

    SSFrame1->SetCaption("Scheda Arrangiamento Prenotazione n. " + std::to_string(g.NumeroPrenotazione));
}

void FoglioArrangiamento::CaricaCamera(db::Recordset& rs) {
    auto& g = G();
    periodoDelloSchermo_ = false;
    if (!TrovaCameraPreno(rs)) {
        // A room line not stored yet is counted by the package days typed on
        // it: a build writes them back to the line as it found them.
        const long giorni = static_cast<long>(text::Val(scheda::GiorniRigheSchermo()));
        Text1(8).SetText(giorni >= 1 && giorni <= 999 ? std::to_string(giorni) : "1");
        const bool due = (scheda::DittaSulloSchermo() && text::InStr(g.CodiceAssistenza, "@") > 0) ||
                         text::InStr(g.CodiceAssistenza, "@@") > 0;
        Text1(9).SetText(due ? "2" : "1");
        Text1(10).SetText("1");
        Text1(11).SetText("1");
        Text1(12).SetText(g.DataDalArrangiamento);
        Text1(13).SetText(g.DataAlArrangiamento);
        arrivoCamera_ = core::DataArchivio(g.DataDalArrangiamento);
        partenzaCamera_ = core::DataArchivio(g.DataAlArrangiamento);
    } else {
        Text1(8).SetText(rs["GiorniTariffa"].AsString());
        Text1(9).SetText(std::to_string(g.ContoExtra));
        Text1(10).SetText(rs["Food"].IsNull() ? "1" : rs["Food"].AsString());
        Text1(11).SetText(rs["Beverage"].IsNull() ? "1" : rs["Beverage"].AsString());
        Text1(12).SetText(core::DataVideo(rs["DataArrivo"].AsString()));
        Text1(13).SetText(core::DataVideo(rs["DataPartenza"].AsString()));
        g.OffertaPrenotazione = rs["OffertaS"].AsString();
        arrivoCamera_ = rs["DataArrivo"].AsString();
        partenzaCamera_ = rs["DataPartenza"].AsString();
        // Dates changed on the screen and not saved yet: the room's stay is
        // the screen's, and the next save cuts the lines to it.
        const std::string dal = g.DataDalArrangiamento, al = g.DataAlArrangiamento;
        periodoDelloSchermo_ = core::CtrlData(std::string_view(dal)) && core::CtrlData(std::string_view(al)) &&
                               core::DataArchivio(dal) < core::DataArchivio(al) &&
                               (core::DataArchivio(dal) != rs["DataArrivo"].AsString() ||
                                core::DataArchivio(al) != rs["DataPartenza"].AsString());
        if (periodoDelloSchermo_) {
            Text1(12).SetText(dal);
            Text1(13).SetText(al);
            arrivoCamera_ = core::DataArchivio(dal);
            partenzaCamera_ = core::DataArchivio(al);
        }
    }
    passoCamera_ = PassoSoggiorno(static_cast<long>(core::InteroLetto(Text1(8)).value_or(0)));
    giorniCamera_ = Trim(Text1(8).Text());
    giorniMostrati_ = giorniCamera_;
}

std::string FoglioArrangiamento::ArrivoCamera() const { return core::DataVideo(arrivoCamera_); }
std::string FoglioArrangiamento::PartenzaCamera() const { return core::DataVideo(partenzaCamera_); }

bool FoglioArrangiamento::CameraConRighe() const {
    auto& g = G();
    db::Database arr = db::OpenDatabase(core::FileArrangiamento());
    const std::string righe = std::string("Select * From Arrangiamento Where ") + CriterioRigheCamera;
    // The key's lines of another stay of the same room (a second period on
    // the booking) are that stay's, not this one's.
    if (arrivoCamera_.empty() || partenzaCamera_.empty())
        return !arr.OpenRecordset(righe, {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera()}).Eof();
    return !arr.OpenRecordset(righe + " and DataInizio < ? and DataFine > ?",
                              {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera(), partenzaCamera_, arrivoCamera_})
                .Eof();
}

void FoglioArrangiamento::CaricaOfferte() {
    auto& g = G();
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

bool FoglioArrangiamento::CaricaCodici(db::Recordset& rs) {
    auto& g = G();
    // The room's own lines: those of its key with a night in its stay (the
    // key's others are the room's on other dates, or another line of the type).
    const bool soggiorno = !arrivoCamera_.empty() && arrivoCamera_ < partenzaCamera_;
    const bool trovata =
        soggiorno ? rs.FindFirst(std::string(CriterioRigheCamera) + " and DataInizio < ? and DataFine > ?",
                                 {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera(), partenzaCamera_, arrivoCamera_})
                  : rs.FindFirst(CriterioRigheCamera, {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera()});
    if (!trovata) {
        Text1(0).SetText(g.CalendarioPreno);
        Text1(1).SetText(g.ListinoPreno);
        return false;
    }
    Text1(0).SetText(rs["Calendario"].AsString());
    Text1(1).SetText(rs["Tariffario"].AsString());
    Text1(2).SetText(rs["Arrangiamento"].AsString());
    if (!periodoDelloSchermo_) {
        Text1(12).SetText(core::DataVideo(rs["DataInizio"].AsString()));
        Text1(13).SetText(core::DataVideo(rs["DataFine"].AsString()));
    }
    return true;
}

void FoglioArrangiamento::SelezionaOfferta(const std::string& offerta) {
    const std::string codice = Trim(offerta);
    int i = 0;
    while (i < Combo1->ListCount() && Trim(text::Left(Combo1->List(i), 6)) != codice) ++i;
    Combo1->SetListIndex(i < Combo1->ListCount() ? i : 0);
}

// ---- Lists ------------------------------------------------------------------------------

void FoglioArrangiamento::RigaNeiCampi(const std::string& riga) {
    Text1(3).SetText(std::to_string(CodiceVoce(riga)));
    Text1(0).SetText(Calendario(riga));
    Text1(1).SetText(Tariffario(riga));
    Text1(2).SetText(Arrangiamento(riga));
    Text1(12).SetText(DataInizio(riga));
    Text1(13).SetText(DataFine(riga));
}

bool FoglioArrangiamento::TrovaRigaNeiCampi(db::Recordset& rs, long long voce) {
    auto& g = G();
    return rs.FindFirst(std::string(CriterioRigheCamera) +
                            " and Calendario = ? and Tariffario = ? and Arrangiamento = ? and VoceAddebito = ? and "
                            "DataInizio = ?",
                        {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera(), CodiceRiga(Text1(0).Text()),
                         CodiceRiga(Text1(1).Text()), CodiceRiga(Text1(2).Text()), voce,
                         core::DataArchivio(Text1(12).Text())});
}

void FoglioArrangiamento::MostraRiga(db::Recordset& rs) {
    const std::string offerta = rs["OffertaS"].AsString();
    if (Trim(offerta).empty())
        Combo1->SetListIndex(0);
    else
        SelezionaOfferta(offerta);
    Text1(4).SetText(text::Replace(rs["Quantità"].AsString(), ".", ","));
    voceNeiCampi_ = rs["VoceAddebito"].AsLong();
    // A percentage line shows its percentage in the unit price, as it was
    // typed: Enter there turns it into the share of the board as it is now.
    percentualeNeiCampi_ = PercentualeRiga(rs["TipoArran"].AsString());
    ScriviPrezzo(5, percentualeNeiCampi_ ? *percentualeNeiCampi_ : rs["ImportoUnitario"].AsCurrency());
    ScriviPrezzo(6, rs["ImportoTotale"].AsCurrency());
    Text1(7).SetText(rs["NumeroConto"].AsString());
    Text1(8).SetText(rs["Pacchetto"].IsNull() ? "1" : std::to_string(rs["Pacchetto"].AsLong()));
    giorniMostrati_ = Trim(Text1(8).Text());
}

void FoglioArrangiamento::ScegliDaLista(int campo, const std::string& riga) {
    if (campo >= 0 && campo <= 3)
        Text1(campo).SetText(text::Left(riga, 6));
    else if (campo == 4)
        Text1(4).SetText(std::to_string(static_cast<long long>(text::Val(Trim(text::Left(riga, 6))))));
    else
        return;
    int invio = forms::vbKeyReturn;
    Text1_KeyPress(campo, invio);
}

// ---- Commands ---------------------------------------------------------------------------

void FoglioArrangiamento::LeggiVersione() {
    auto& g = G();
    // Opened from the booking the screen loaded, the sheet writes what that
    // copy shows (its dates, codes, room): the reading is the copy's, even
    // if another change landed while the sheet was opening. A booking gone
    // since the sheet read it is not read afresh, or it would pass for one
    // not stored yet and the sheet would write under a number no booking has.
    const bool stessa = lettura_.hotel == g.NumeroHotel && lettura_.n == g.NumeroPrenotazione;
    if (rilettura_ || (stessa && core::PrenotazioneAndata(lettura_)))
        core::RileggiPrenotazione(lettura_, g.NumeroHotel, g.NumeroPrenotazione);
    else
        lettura_ = core::LeggiPrenotazione(g.NumeroHotel, g.NumeroPrenotazione);
}

void FoglioArrangiamento::Sorvegliato(const std::function<void()>& comando) {
    ++comandiAperti_;
    try {
        comando();
    } catch (const core::PrenotazioneSuperata& e) {
        if (--comandiAperti_ > 0) throw;
        forms::MsgBox(e.what(), forms::vbExclamation, "Arrangiamento");
        // The room as it is stored now, every line of it.
        List1(0).Clear();
        rilettura_ = true;
        try {
            Form_Activate();
        } catch (...) {
            rilettura_ = false;
            throw;
        }
        rilettura_ = false;
        return;
    } catch (const core::PostazionePersa& e) {
        if (--comandiAperti_ > 0) throw;
        forms::MsgBox(e.Description(), forms::vbCritical, "Arrangiamento");
        return;
    } catch (...) {
        --comandiAperti_;
        throw;
    }
    --comandiAperti_;
}

bool FoglioArrangiamento::Autorizzato(int Index) {
    inControlloAccesso_ = true;
    int esito = 0;
    try {
        esito = core::CtrlCodiceAccesso(Name(), Tasto(Index).Caption());
    } catch (...) {
        inControlloAccesso_ = false;
        throw;
    }
    inControlloAccesso_ = false;
    return esito == 1;
}

void FoglioArrangiamento::RegistraCamera(db::Recordset& rs, const std::string& offerta) {
    auto& g = G();
    auto cifre = [&](int i) { return FormattaCampo(std::string_view(Text1(i).Text()), 1); };
    // The box shows a picked line's or an item's own interval as the sheet
    // put it there: the room keeps its package days unless the clerk typed
    // new ones over it.
    const bool digitati = !giorniMostrati_ || Trim(Text1(8).Text()) != *giorniMostrati_;
    const std::string giorni = digitati ? cifre(8) : FormattaCampo(std::string_view(giorniCamera_), 1);
    if (!TrovaCameraPreno(rs)) {
        g.GiorniTariffa = Intero16(text::Val(giorni));
        g.Food = Intero16(text::Val(cifre(10)));
        g.Beverage = Intero16(text::Val(cifre(11)));
        // A room not saved yet is stored from its line on the screen: the
        // line takes the package days its lines are counted by.
        scheda::AggiornaRigheSchermo(giorni, offerta, arrivoCamera_);
    } else {
        rs.Edit();
        rs["GiorniTariffa"] = giorni;
        rs["Food"] = cifre(10);
        rs["Beverage"] = cifre(11);
        rs["OffertaS"] = offerta;
        rs.Update();
        scheda::AggiornaRigheSchermo(giorni, offerta, arrivoCamera_);
    }
    giorniCamera_ = Trim(giorni);
    giorniMostrati_ = Trim(Text1(8).Text());
    g.OffertaPrenotazione = offerta;
    g.OffertaArrangiamento = offerta;
    // The stay total now steps by these package days for every line of the
    // room; each line keeps the offer it was given.
    const long passo = PassoSoggiorno(Intero16(text::Val(giorni)));
    if (passo != passoCamera_) {
        passoCamera_ = passo;
        RicontaCamera();
    }
}

void FoglioArrangiamento::RicontaCamera() {
    RicontaRigheCamera(RigheCamera(), SoggiornoCamera{arrivoCamera_, partenzaCamera_, passoCamera_, true});
}

std::optional<FoglioArrangiamento::RigaRestata> FoglioArrangiamento::RigaNeiCampiRestata() const {
    auto& g = G();
    const auto voce = CodiceLetto();
    const auto conto = core::InteroLetto(Text1(7));
    const auto quantita = core::ImportoLetto(Text1(4));
    if (!voce || *voce <= 0 || !conto || !quantita) return std::nullopt;
    // New package days for the room count every line of it again: that is
    // no restatement, whatever the line holds.
    const bool digitati = !giorniMostrati_ || Trim(Text1(8).Text()) != *giorniMostrati_;
    if (digitati && PassoSoggiorno(static_cast<long>(core::InteroLetto(Text1(8)).value_or(0))) != passoCamera_) return std::nullopt;
    db::Recordset rs =
        db::OpenDatabase(core::FileArrangiamento())
            .OpenRecordset(std::string("Select * From Arrangiamento Where ") + CriterioRigheCamera +
                               " and Calendario = ? and Tariffario = ? and Arrangiamento = ? and VoceAddebito = ? and "
                               "DataInizio = ? and NumeroConto = ?",
                           {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera(), CodiceRiga(Text1(0).Text()),
                            CodiceRiga(Text1(1).Text()), CodiceRiga(Text1(2).Text()), *voce,
                            core::DataArchivio(Text1(12).Text()), *conto});
    if (rs.Eof()) return std::nullopt;
    // The line as the sheet shows it when picked: a percentage line by its
    // percentage, package days by 1 where none were stored.
    const std::optional<Currency> percentuale = PercentualeRiga(rs["TipoArran"].AsString());
    const Currency unitario = rs["ImportoUnitario"].AsCurrency(), totale = rs["ImportoTotale"].AsCurrency();
    const long long pacchetto = rs["Pacchetto"].IsNull() ? 1 : rs["Pacchetto"].AsLong();
    if (rs["DataFine"].AsString() != core::DataArchivio(Text1(13).Text()) ||
        rs["Quantità"].AsCurrency() != *quantita || ImportoLetto(5) != percentuale.value_or(unitario) ||
        ImportoLetto(6) != totale ||
        core::InteroLetto(Text1(8)).value_or(0) != pacchetto ||
        !charges::StessaOfferta(g.NumeroHotel, OffertaRiga(Combo1->Text()), rs["OffertaS"].AsString()))
        return std::nullopt;
    // What the room's lines over the line's nights hold now, the line among them.
    RigaRestata r{rs["DataInizio"].AsString(), rs["DataFine"].AsString(),
                  FotografaRighe(RigheCamera(), g.NumeroPrenotazione, rs["DataInizio"].AsString(),
                                 rs["DataFine"].AsString()),
                  {}};
    for (const auto& [chi, importi] : r.prima)
        for (const auto& importo : importi) r.totale += importo.second;
    return r;
}

void FoglioArrangiamento::RicontaRighe(const std::function<bool(db::Recordset&)>& solo,
                                       const std::optional<RigaRestata>& restata) {
    RicontaRigheCamera(RigheCamera(), SoggiornoCamera{arrivoCamera_, partenzaCamera_, passoCamera_, true}, nullptr, {},
                       solo);
    // The line keeps what it was stored for; the seasonal sheet's write of a
    // line over several nights splits it into its nights, which share it.
    if (restata)
        RiportaAlTotale(RigheCamera(), G().NumeroPrenotazione, restata->dal, restata->al, restata->prima,
                        restata->totale);
}

std::optional<Currency> FoglioArrangiamento::TotaleDaRestare() const {
    auto& g = G();
    // Dates changed on the screen are priced again by the save.
    if (g.NumeroPrenotazione <= 0 || periodoDelloSchermo_ || !(arrivoCamera_ < partenzaCamera_) ||
        !core::CtrlData(std::string_view(ArrivoCamera())) || !core::CtrlData(std::string_view(PartenzaCamera())))
        return std::nullopt;
    db::Recordset rs = db::OpenDatabase(core::FileRighePrenotazione("Camere_Prenotazione"))
                           .OpenRecordset("Select * From Camere_Prenotazione Where NumeroPrenotazione = ?",
                                          {g.NumeroPrenotazione});
    // A row never priced stands for no amount.
    if (!TrovaCameraPreno(rs) || rs["Totale"].IsNull()) return std::nullopt;
    if (rs["DataArrivo"].AsString() != arrivoCamera_ || rs["DataPartenza"].AsString() != partenzaCamera_ ||
        CodiceRiga(Text1(2).Text()) != CodiceRiga(rs["Trattamento"].AsString()))
        return std::nullopt;
    // The offer picked: the room's, or none where the room's is no longer
    // among the offers the sheet lists (the clerk could not pick it).
    const std::string offerta = text::UCase(Trim(OffertaRiga(Combo1->Text())));
    const std::string suaOfferta = text::UCase(Trim(rs["OffertaS"].AsString()));
    if (!charges::StessaOfferta(g.NumeroHotel, offerta, suaOfferta)) {
        bool elencata = false;
        for (int i = 0; i < Combo1->ListCount() && !elencata; ++i)
            elencata = text::UCase(Trim(OffertaRiga(Combo1->List(i)))) == suaOfferta;
        if (!offerta.empty() || elencata) return std::nullopt;
    }
    // The package days the room is counted by, and those a build writes:
    // the box counts only where the clerk typed over what the sheet showed.
    const long passo = PassoSoggiorno(static_cast<long>(rs["GiorniTariffa"].AsLong()));
    const bool digitati = !giorniMostrati_ || Trim(Text1(8).Text()) != *giorniMostrati_;
    if (passoCamera_ != passo || (digitati && PassoSoggiorno(static_cast<long>(core::InteroLetto(Text1(8)).value_or(0))) != passo))
        return std::nullopt;
    // The codes the room stands on: its lines', else the booking's as stored.
    std::string calendario, listino;
    db::Recordset righe = db::OpenDatabase(core::FileArrangiamento())
                              .OpenRecordset(std::string("Select * From Arrangiamento Where ") + CriterioRigheCamera +
                                                 " and DataInizio < ? and DataFine > ?",
                                             {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera(), partenzaCamera_,
                                              arrivoCamera_});
    if (!righe.Eof()) {
        calendario = righe["Calendario"].AsString();
        listino = righe["Tariffario"].AsString();
    } else {
        db::Recordset t = db::OpenDatabase(g.PrefissoStagione + "Scheda_Prenotazione.mdb")
                              .OpenRecordset("Select * From Scheda_Prenotazione Where NumeroHotel = ? and "
                                             "NumeroPrenotazione = ?",
                                             {g.NumeroHotel, g.NumeroPrenotazione});
        if (t.Eof()) return std::nullopt;
        calendario = t["Calendario"].AsString();
        listino = t["Listino"].AsString();
    }
    for (std::string notte = ArrivoCamera(); core::DataArchivio(notte) < partenzaCamera_;
         notte = core::SommaGiorni(notte, 1)) {
        const std::string n = core::DataArchivio(notte);
        if (ListinoDellaNotte(Text1(0).Text(), Text1(1).Text(), n) != ListinoDellaNotte(calendario, listino, n))
            return std::nullopt;
    }
    const long volte = Trim(rs["NumeroCamera"].AsString()).empty() ? static_cast<long>(rs["QuantitàCamere"].AsLong()) : 1;
    if (volte <= 0) return std::nullopt;
    return rs["Totale"].AsCurrency() / volte;
}

bool FoglioArrangiamento::Restata(const std::optional<Currency>& totale, const std::function<void()>& costruisci) {
    auto& g = G();
    const FotoRighe prima =
        totale ? FotografaRighe(RigheCamera(), g.NumeroPrenotazione, arrivoCamera_, partenzaCamera_) : FotoRighe{};
    costruisci();
    if (!totale) return false;
    // A build that wrote over a line the clerk had set otherwise (its
    // quantity, nights, package days or offer) changed what the room stands
    // for: the lines it wrote are priced, those it left keep their amounts.
    const FotoRighe dopo = FotografaRighe(RigheCamera(), g.NumeroPrenotazione, arrivoCamera_, partenzaCamera_);
    const bool ritrovate = std::all_of(prima.begin(), prima.end(), [&](const auto& riga) {
        const auto d = dopo.find(riga.first);
        return d != dopo.end() && d->second.size() >= riga.second.size();
    });
    RiportaAlTotale(RigheCamera(), g.NumeroPrenotazione, arrivoCamera_, partenzaCamera_, prima, *totale, ritrovate);
    return true;
}

bool FoglioArrangiamento::ConfermaCancella() {
    return core::ConfermaCancellazione("Cancella Arrangiamento");
}

// Logged once the line is gone, as every window does.
void FoglioArrangiamento::RegistraCancellazione(const std::string& operatore) {
    auto& g = G();
    core::ScriviStorico("PR", operatore,
                        "Cancellato Arrangiamento su Prenot. n. " + std::to_string(g.NumeroPrenotazione) +
                            " della Camera n. " + Trim(g.CameraArrangiamento));
}

void FoglioArrangiamento::Tasto_Click(int Index) {
    if (Index < 0 || Index > 3 || !Autorizzato(Index)) return;
    Sorvegliato([&] {
        switch (Index) {
        case 0: Registra(); break;
        case 1: Cancella(); break;
        case 2: Esci(); break;
        case 3: Preventivo(); break;
        }
    });
}

void FoglioArrangiamento::Esci() {
    auto& g = G();
    if (!Riempito(Text1(2).Text()) &&
        forms::MsgBox("Uscire senza aver compilato la casella Arrangiamento comporta la cancellazione di quanto "
                      "eventualmente inserito! Continuo?",
                      forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                      "Uscita senza arrangiamento") == forms::vbYes) {
        CambioRighe cambio("Cancella Arrangiamento", &lettura_);
        db::OpenDatabase(core::FileArrangiamento())
            .Execute(std::string("DELETE FROM Arrangiamento WHERE ") + CriterioRigheCamera,
                     {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera()});
        cambio.Conferma();
    }
    Unload();
}

// ---- Layout -----------------------------------------------------------------------------

forms::RowLayout FoglioArrangiamento::Cornice(int altezza) {
    Dialogo("Inserimento / Modifica  Arrangiamento su Prenotazioni", 11400, altezza);
    SetFont(forms::Font{"Arial", 8.25});
    Add(SSFrame1, 0).Move(120, 60, 11040, altezza - 600);
    return forms::RowLayout(SSFrame1(0), 120, 270, 300, 45);
}

void FoglioArrangiamento::RigheVoce(forms::RowLayout& rows, int L, int xUnitario) {
    rows.next().label(Label1, 4, "Codice .......:", L).field(Text1, 3, kCodice);
    // The item's code, read once by its one check, is what the sheet looks up and stores.
    core::DichiaraIntero(Text1(3), "Codice", 0, 9999);
    // The description is framed: it takes a text box's height, or the frame cuts its letters.
    rows.label(Label1, 3, "", 4200, Text1(3).Height())
        .label(Label1, 11, "  Food", 600).field(Text1, 10, 300).label(Label1, 12, "Bev.", 400).field(Text1, 11, 300);
    rows.next().label(Label1, 5, "Quantità ....:", L).field(Text1, 4, kCodice)
        .at(xUnitario).label(Label1, 6, "Unitario :", 900).field(Text1, 5, 1200)
        .label(Label1, 7, "Totale :", 700).field(Text1, 6, 1200)
        .label(Label1, 13, "N.Conto ..:", 900).field(Text1, 7, 400);
    rows.next().label(Label1, 14, "Offerta Sp...:", L).field(Combo1, 0, 3400)
        .label(Label1, 15, "Add. ogni :", 900).field(Text1, 8, 450).label(Label1, 16, "gg.", 300)
        .label(Label1, 17, "Extra su C.:", 1000).field(Text1, 9, 400);
    // The counts and prices, each read once by its one check: the whole
    // numbers as many digits as their boxes hold; the unit price as an
    // item's that is no reduction until an item says otherwise, the total
    // signed (a total counted from a quantity with decimals may carry more than two).
    core::DichiaraValore(Text1(4), {"Quantità", 0, 9999, 2});
    core::DichiaraValore(Text1(5), LimitiUnitario(false));
    core::DichiaraValore(Text1(6), {"Totale", -kMassimoImporto, kMassimoImporto, 4});
    core::DichiaraValore(Text1(7), {"N.Conto", 0, 99, 0});
    // 0, what a room saved without package days carries, charges every day as 1 does.
    core::DichiaraValore(Text1(8), {"Add. ogni", 0, 999, 0});
    core::DichiaraValore(Text1(9), {"Extra su C.", 0, 99, 0});
    core::DichiaraValore(Text1(10), {"Food", 0, 9, 0});
    core::DichiaraValore(Text1(11), {"Bev.", 0, 9, 0});
}

void FoglioArrangiamento::RigheElenco(forms::RowLayout& rows) {
    const int W = kLarghezza;
    rows.next().label(Label1, 8, "", W);
    rows.next(2400).place(List1, 0, W);
    rows.next().label(Label1, 10, "", W);
    rows.next().label(Label1, 9, "", W);
    rows.next(1500).place(List1, 1, W);
    rows.next(360).button(Tasto, 0, "&Registra", 1300).button(Tasto, 1, "&Cancella", 1300)
        .button(Tasto, 3, "&Preventivo", 1300).button(Tasto, 2, "&Esci", 1300);
}

void FoglioArrangiamento::Rifinisci() {
    for (const auto& l : kMaxLength) Text1(l.index).SetMaxLength(l.max).SetBackColor(forms::vbWhite);
    Text1(10).SetText("1");
    Text1(11).SetText("1");
    Label1(3).SetBorderStyle(1);
    List1(0).SetMultiSelect(1);
    for (int i : {0, 1}) List1(i).SetFont(kListFont).SetBackColor(kListColor);
    for (int i : {8, 9}) Label1(i).SetFont(kListFont).SetBackColor(kHeadingColor);
    Label1(10).SetFont(kListFont).SetBackColor(kListColor);
    Combo1->SetStyle(2).SetBackColor(kComboColor);
}

}  // namespace charges
