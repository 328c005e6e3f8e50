// The buttons work from what the card shows: an instalment is named by
// hotel, booking, due date, amount, payment type and room, so changing one of
// these on a loaded card saves a new instalment, and so does a card typed
// with no row picked. A row itself is picked and written by its own key: two
// rows may show alike.
#include "deposits/CaparrePreno.h"

#include <string>

#include "core/dates.h"
#include "core/globals.h"
#include "core/modifica.h"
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
using text::Mid;

constexpr const char* ModelloScheda = "SchCapPreno.st2";

// The receipt card is the suite's: its template in the data folder, printed by
// the suite's report runner. Without them the clerk is told what is missing.
std::string SchedaMancante() {
    const std::string& programmi = files::CurrentWorkstation().DirQX;
    const bool runner = !programmi.empty() && files::Exists(programmi + "/" + printing::Runner);
    return std::string("La scheda caparra non si stampa: manca il modello \"") + ModelloScheda +
           "\" nella cartella dei dati" +
           (runner ? std::string() : std::string(" e il programma \"") + printing::Runner + "\" della suite") + ".";
}

}  // namespace

CaparrePreno::CaparrePreno() : Form("CaparrePreno"), SchedaCaparre(this) { CreaControlli(); }

void CaparrePreno::Form_Load() {
    CentreOnScreen();
    schedaMancanteDetta_ = false;
}

// The window opens from the booking's hub, and "&Altro..." saves a new
// booking before the hub opens, so the number is the booking's own. The
// working number is only a fallback: the booking save does not renumber
// instalments stored under it.
std::int32_t CaparrePreno::Prenotazione() const {
    const auto n = G().NumeroPrenotazione;
    return n < 1 ? occupancy::NumeroProvvisorio() : n;
}

void CaparrePreno::Form_Activate() {
    auto& g = G();
    const auto hotel = g.NumeroHotel;
    const auto n = Prenotazione();
    Text1(2).SetText(core::DataVideo(files::TodayYYYYMMDD()));
    SetCaption("Caparre su prenotazione n. " + std::to_string(n));

    RiempiTipiPagamento("SELECT Sigla FROM CodiciVari WHERE NumeroHotel = ? AND Tipo = 4 ORDER BY Sigla", {hotel});
    if (g.PosizioneCaparre >= 0 && g.PosizioneCaparre < Combo1->ListCount()) Combo1->SetListIndex(g.PosizioneCaparre);

    const bool letta = SenzaAltriCambi([&] {
        Combo2->Clear();
        {
            db::Recordset rs = db::OpenDatabase("Camere_Prenotazione.mdb")
                                   .OpenRecordset("SELECT NumeroCamera FROM Camere_Prenotazione WHERE NumeroHotel = ? "
                                                  "AND NumeroPrenotazione = ? ORDER BY NumeroCamera",
                                                  {hotel, n});
            for (; !rs.Eof(); rs.MoveNext()) {
                core::FallisciSe("caparre-camere");
                Combo2->AddItem(rs["NumeroCamera"].AsString());
            }
        }
        Combo2->AddItem(" ");
        Combo2->SetListIndex(Combo2->ListCount() - 1);

        prenotazioneLetta_ = {};
        RiempiLista();
    });
    if (!letta) {
        // Opened on rows that are being rewritten, it would show a booking
        // that is neither the old one nor the new.
        Unload();
        return;
    }
    Text1(0).SetFocus();
}

// A stored booking's rooms and instalments are rewritten by every change of
// the booking (another workstation's save, move or cancellation), each made
// under the booking lock: read under it, they are the booking as stored, and
// never a row that went while the list was read. A change takes a moment;
// one that keeps the lock longer is said, and nothing is read.
bool CaparrePreno::SenzaAltriCambi(const std::function<void()>& leggi) {
    core::BloccoPrenotazioni blocco;
    if (G().NumeroPrenotazione > 0 && !core::BloccoPrenotazioniPreso() && !blocco.Prendi(kAttesaCambi)) {
        forms::MsgBox("Un'altra postazione sta registrando una prenotazione: riprovare fra qualche istante.",
                      forms::vbExclamation, "Caparre");
        return false;
    }
    leggi();
    return true;
}

// A booking saved already: the card's instalments are part of its account.
SchedaCaparre::Schedario CaparrePreno::Schedario() const {
    return {G().NumeroHotel, Prenotazione(), G().NumeroPrenotazione > 0};
}

void CaparrePreno::RiempiLista() {
    SenzaAltriCambi([&] {
        // The stamp before the rows: a change landing in between is seen as one.
        if (G().NumeroPrenotazione > 0)
            core::RileggiPrenotazione(prenotazioneLetta_, G().NumeroHotel, G().NumeroPrenotazione);
        CaricaRate(6, "NumeroHotel = ? and NumeroPrenotazione = ?", {G().NumeroHotel, Prenotazione()});
    });
}

void CaparrePreno::List1_Click() {
    const std::string riga = RigaScelta();
    if (riga.empty()) return;
    db::Recordset rs = TabellaCaparre();
    switch (RataScelta(rs)) {
    case Scelta::Trovata: break;
    case Scelta::Cambiata: RiempiLista(); return;
    case Scelta::SenzaChiave:
        if (!TrovaPerRiga(rs, riga)) return;
        break;
    }
    // The room's item, compared trimmed; a room no longer among the items
    // shows the first one.
    Passo([&] {
        if (Combo2->ListCount() > 0) Combo2->SetListIndex(0);
        const std::string voce = text::Trim(rs["NumeroCamera"].AsString());
        for (int k = 0; k < Combo2->ListCount(); ++k)
            if (text::Trim(Combo2->List(k)) == voce) {
                Combo2->SetListIndex(k);
                break;
            }
    });
    MostraRata(rs);
}

// A line whose row has no key: the first row that shows as the line does.
bool CaparrePreno::TrovaPerRiga(db::Recordset& rs, const std::string& riga) {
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
    return rs.FindFirst(criterio, p);
}

// The receipt date fills an empty due date, the amount received an empty amount.
void CaparrePreno::RicevimentoAccettato() {
    if (text::Trim(Text1(1).Text()).empty()) Text1(1).SetText(Text1(2).Text());
}

void CaparrePreno::RicevutoAccettato() {
    if (text::Trim(Text1(0).Text()).empty()) Text1(0).SetText(Text1(3).Text());
}

// A payment typed (an amount received, on a date) with the amount or the due
// date left empty: they take the payment's at the save, as Enter in the
// payment's boxes gives them, however the clerk reached the boxes. The amount
// received is checked first, so that a refusal names the box it was typed in.
// False (after the message) when it is refused.
bool CaparrePreno::CompletaDalPagamento() {
    const bool senzaImporto = text::Trim(Text1(0).Text()).empty();
    const bool senzaScadenza = text::Trim(Text1(1).Text()).empty();
    if (!senzaImporto && !senzaScadenza) return true;
    if (ImportoCasella(3) <= 0 || !core::CtrlData(std::string_view(Text1(2).Text()))) return true;
    if (!ImportiAmmessi()) return false;
    if (senzaScadenza) Text1(1).SetText(text::Trim(Text1(2).Text()));
    if (senzaImporto) Text1(0).SetText(text::Trim(Text1(3).Text()));
    return true;
}

void CaparrePreno::Registra() {
    // The amounts as typed, before anything below reads them.
    if (DataInesistente() || !ImportiAmmessi() || !CompletaDalPagamento()) return;
    if (ImportoCasella(0) == 0 || !core::CtrlData(std::string_view(Text1(1).Text()))) {
        forms::MsgBox("I campi Importo e data scadenza devono essere compilati!", forms::vbExclamation, "Caparre");
        return;
    }
    if (TipoIncassoMancante() || !NormalizzaScheda(true)) return;
    Rata rata = RataDallaScheda(G().NumeroHotel, Prenotazione());
    rata.camera = FormattaCampo(std::string_view(Combo2->Text()), 0);
    if (RicevimentoMancante(rata) || !RicevutoOltreIlPrezzoConfermato(rata)) return;

    const std::string base = "NumeroHotel = ? and NumeroPrenotazione = ? and DataScadenza = ? and Importo = ?";
    const Esito esito = ScriviSottoBlocco(Schedario(), [&]() -> std::string {
        db::Recordset rs = TabellaCaparre();
        db::Params chiave = rata.Chiave();
        chiave.emplace_back(rata.tipo);
        chiave.emplace_back(*rata.camera);
        const std::string criterio = base + " and (TipoPagamento = ? or TipoPagamento = ' ') and NumeroCamera = ?";
        // A receipt typed for a picked instalment goes to it, never over
        // another receipt of the same date and amount.
        const bool modifica = RataDaScrivere(rs, criterio, chiave, true);
        const bool bersaglioDaIncassare =
            modifica && (rs["ImportoRicevuto"].IsNull() || rs["ImportoRicevuto"].AsCurrency() == 0);
        const db::Value id = modifica ? rs["IdCaparra"].Get() : db::Value();
        if (DueDaIncassare(rs, bersaglioDaIncassare, rata))
            return "Esiste già una rata da incassare con scadenza " + core::DataVideo(rata.scadenza) +
                   ": nulla è stato registrato.";
        if (modifica) rs.FindFirst("IdCaparra = ?", {id});
        SalvaRata(rs, modifica, rata);
        // Among the booking's rows whatever the column's default.
        AggiungiResto(rs, base, rata, [](db::Recordset& r) { r["CodiceCliente"] = 0; });
        return {};
    });
    if (esito == Esito::Rifiutata) return;
    // The receipt card is offered once the instalment and its rest are stored.
    if (esito == Esito::Scritta) StampaScheda(rata.ricevimento);

    RiempiLista();
    if (Combo1->ListCount() > 0) Combo1->SetListIndex(0);
    Combo2->SetListIndex(Combo2->ListCount() - 1);
    SvuotaScheda(4);
}

// A receipt that takes what the booking has received above its stored price
// is asked about first, No the default: what is still due would go.
bool CaparrePreno::RicevutoOltreIlPrezzoConfermato(const Rata& r) {
    if (r.ricevuto <= 0 || G().NumeroPrenotazione < 1) return true;
    db::Recordset t = db::OpenDatabase(G().PrefissoStagione + "Scheda_Prenotazione.mdb")
                          .OpenRecordset("SELECT Prezzo FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND "
                                         "NumeroPrenotazione = ?",
                                         {r.hotel, r.numero});
    if (t.Eof()) return true;
    const text::Currency prezzo = t["Prezzo"].IsNull() ? text::Currency(0) : t["Prezzo"].AsCurrency();
    text::Currency ricevuto = r.ricevuto - RicevutoMostrato();
    db::Recordset rs = FileCaparre().OpenRecordset(
        "SELECT ImportoRicevuto FROM Caparre_Prenotazione WHERE NumeroHotel = ? and NumeroPrenotazione = ?",
        {r.hotel, r.numero});
    for (; !rs.Eof(); rs.MoveNext())
        if (!rs["ImportoRicevuto"].IsNull()) ricevuto += rs["ImportoRicevuto"].AsCurrency();
    if (ricevuto <= prezzo) return true;
    return forms::MsgBox("Con questo incasso il ricevuto (" + FormattaCampo(ricevuto, 2) +
                             ") supera il prezzo della prenotazione (" + FormattaCampo(prezzo, 2) +
                             ").\r\nRegistrare comunque?",
                         forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2, "Caparre") == forms::vbYes;
}

// Whether saving `r` into the row found for it (or a new one) would leave
// its due date with two instalments to be received: the generation of the
// instalments counts on one per date.
bool CaparrePreno::DueDaIncassare(db::Recordset& rs, bool bersaglioDaIncassare, const Rata& r) {
    const std::string daIncassare =
        "NumeroHotel = ? and NumeroPrenotazione = ? and DataScadenza = ? and (ImportoRicevuto = 0 or "
        "IsNull(ImportoRicevuto))";
    const db::Params data{r.hotel, r.numero, r.scadenza};
    int prima = 0;
    for (bool c = rs.FindFirst(daIncassare, data); c; c = rs.FindNext(daIncassare, data)) ++prima;
    int dopo = prima;
    if (bersaglioDaIncassare) --dopo;
    if (r.ricevuto == 0) ++dopo;
    if (r.ricevuto > 0 && r.ricevuto < r.importo) {
        Rata resto = r;
        resto.importo = r.importo - r.ricevuto;
        if (!rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ? and DataScadenza = ? and Importo = ?",
                          resto.Chiave()))
            ++dopo;
    }
    return dopo > 1 && dopo > prima;
}

void CaparrePreno::StampaScheda(const std::string& ricevimento) {
    if (!files::Exists(ModelloScheda)) {
        if (!schedaMancanteDetta_) forms::MsgBox(SchedaMancante(), forms::vbInformation, "Caparre");
        schedaMancanteDetta_ = true;
        return;
    }
    auto& g = G();
    if (!printing::ScriviParametri(printing::FileParametri,
                                   printing::RigheRicevutaCaparra(g.NumeroHotel, Prenotazione(), ricevimento), "Caparre"))
        return;
    if (forms::MsgBox("Stampo la scheda caparra?", forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                      "Caparre") != forms::vbYes)
        return;
    printing::AvviaRunner(printing::Runner, "Caparre");
}

void CaparrePreno::Cancella() {
    if (!ConfermaCancellazione() || !NormalizzaScheda(false)) return;
    const auto n = Prenotazione();
    const std::string tipo = FormattaCampo(std::string_view(Combo1->Text()), 0);
    const std::string camera = FormattaCampo(std::string_view(Combo2->Text()), 0);
    std::string criterio = "NumeroHotel = ? and NumeroPrenotazione = ? and DataScadenza = ? and Importo = ?";
    db::Params p{G().NumeroHotel, n, DataDaScheda(Text1(1).Text()), ImportoCasella(0)};
    if (tipo != " ") {
        criterio += " and TipoPagamento = ?";
        p.emplace_back(tipo);
    }
    criterio += " and NumeroCamera = ?";
    p.emplace_back(camera);
    const std::string voce = "Cancellata Caparra della Prenotazione n. " + std::to_string(n);
    const Esito esito = ScriviSottoBlocco(
        Schedario(),
        [&]() -> std::string {
            CancellaRata(criterio, p, voce);
            return {};
        },
        voce);
    if (esito == Esito::Rifiutata) return;
    RiempiLista();
    if (Combo1->ListCount() > 0) Combo1->SetListIndex(0);
    if (esito == Esito::Cambiata) Combo2->SetListIndex(Combo2->ListCount() - 1);
    SvuotaScheda(esito == Esito::Cambiata ? 4 : 3);
}

}  // namespace deposits
