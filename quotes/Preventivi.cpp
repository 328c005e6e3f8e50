// The quote window: load and activation, the saved quotes and the special
// offers, the stored lines rebuilt into list lines, the pick of a saved quote
// and of a line, the total and the two spin buttons.
#include "quotes/Preventivi.h"

#include <algorithm>
#include <string>

#include "core/colonne.h"
#include "core/dates.h"
#include "core/disponi_colonne.h"
#include "core/globals.h"
#include "core/passaggi.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "quotes/aperture.h"
#include "quotes/registro_preventivi.h"
#include "quotes/righe_preventivo.h"

namespace quotes {

using core::FormattaCampo;
using core::G;

namespace {

// Shows one quote as text lines of fixed columns in List1(1) and reads those lines back by
// position. Stored rows become lines in RicostruisciRighe, used both on activation and when a
// saved quote is picked; the total, the line pick and the save then work from the text, so a
// column moved in one place must move in all. The number, name and booking of the quote on screen
// live in the globals, which the commands change too; loading remembers them and unloading puts
// them back.
constexpr const char* TestataDi = "NumeroHotel = ? and Progressivo = ?";

std::string Destra(std::string_view s, int larghezza) { return text::PadLeft(text::Trim(s), larghezza); }

// Positions count from 1: "20250510" becomes "10/05/2025", ten characters that fill columns 1 to
// 10 of a line.
std::string DaAAAAMMGG(const std::string& d) {
    return text::Mid(d, 7, 2) + "/" + text::Mid(d, 5, 2) + "/" + text::Left(d, 4);
}

}  // namespace

// Modal, so the caller goes on only after the window has closed and Form_Unload has put the
// globals back.
void ApriPreventivi() { forms::App().Get<Preventivi>().Show(forms::vbModal); }

Preventivi::Preventivi() : Form("Preventivi") {
    Disegna();
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    List1.Click = [this](int i) { List1_Click(i); };
    SB.SpinDown = [this](int i) { SB_SpinDown(i); };
    SB.SpinUp = [this](int i) { SB_SpinUp(i); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

// The column sets are kept in the globals rather than in the window, so they are set at every load
// and again by Registra after a save.
void Preventivi::ImpostaColonne() {
    core::Globals& g = G();
    core::DisponiColonne(g.ColonneLista1, {{"Sigla", "Sigla", 7}, {"Descrizione", "Descrizione", 30}});
    core::DisponiColonne(g.ColonneLista2, {{"Sigla", "SiglaTariffario", 7}, {"Data", "Data", 11}});
    core::DisponiColonne(g.ColonneLista3, {{"N.Cam.", "NumeroCamera", 7},
                                           {"Tipo", "TipoCamera", 7},
                                           {"NL", "PostiLetto", 3, "S", "R"},
                                           {"Caratt.", "Attributi", 21}});
    core::DisponiColonne(g.ColonneLista4, {{"Numero", "Progressivo", 7}, {"Descrizione", "Descrizione", 30}});
}

void Preventivi::Form_Load() {
    intestazioneCaricata_ = false;
    // Taken before any pick, save or new quote can change the three globals.
    apertura_ = {G().NumeroPreventivo, G().NomePreventivo, G().NumeroPrenotazionePreventivo};
    CentreOnScreen();
    ImpostaColonne();
    // Button 4 hands the quote over to a booking; it is disabled when the window is opened with a
    // booking number above 0.
    if (G().NumeroPrenotazione > 0) Tasto(4).SetEnabled(false);
    RigaSelezionata = -1;
    ElencoPreventivi(" ");
    CaricaOfferte();
}

// Opened with number 0 and saved as 7, the window still leaves 0 behind.
void Preventivi::Form_Unload(int& /*Cancel*/) {
    G().NumeroPreventivo = apertura_.numero;
    G().NomePreventivo = apertura_.nome;
    G().NumeroPrenotazionePreventivo = apertura_.prenotazione;
}

void Preventivi::CaricaOfferte() {
    Combo1->Clear();
    // The blank entry at index 0 means no offer, and IntestazioneDaRiga falls back on it.
    Combo1->AddItem(" ");
    db::Recordset rs = db::OpenDatabase("OfferteSpeciali.mdb").OpenRecordset("OfferteSpeciali");
    const db::Params hotel{G().NumeroHotel};
    // Both searches need the same condition and hotel; a hotel without offers keeps just the blank
    // entry. The code is padded to 7 characters so that its first 6 can be cut out again when an
    // offer is matched or saved.
    for (rs.FindFirst("NumeroHotel = ?", hotel); !rs.NoMatch(); rs.FindNext("NumeroHotel = ?", hotel))
        Combo1->AddItem(text::PadRight(text::Trim(rs["Sigla"].AsString()), 7) + rs["Descrizione"].AsString());
}

void Preventivi::ElencoPreventivi(const std::string& ricerca) {
    CaricaElencoPreventivi(ricerca, List1(2), Label1(14));
}

void Preventivi::Didascalia() {
    SSFrame1->SetCaption("Scheda Preventivo n. " + std::to_string(G().NumeroPreventivo) + " (" + G().NomePreventivo +
                         ")");
}

void Preventivi::Form_Activate() {
    core::CaricaCamereBook(List1(0), Label1(3));
    Didascalia();
    // A numbered quote has its lines read again from the database at every activation; with number
    // 0 the list stays as it is.
    if (G().NumeroPreventivo > 0) {
        const std::vector<RigaSalvata> salvate = RicostruisciRighe();
        // Opened on a saved quote: its header comes with it once, so that a
        // save or hand-over without changes keeps calendar, list and offer.
        // Later activations leave what the clerk typed since.
        if (!intestazioneCaricata_ && !salvate.empty()) IntestazioneDaRiga(salvate.front());
        // Set even when the quote had no stored lines, so a later activation never fills the
        // header over what was typed.
        intestazioneCaricata_ = true;
        MostraTotale("###,###,###");
        Text1(10).SetFocus();
    }
}

// The format changes only the text shown: activation asks for whole amounts, a pick for two
// decimals.
void Preventivi::MostraTotale(const std::string& formato) {
    Text1(13).SetText(text::Format(TotalePreventivo(), formato));
}

// Every line comes back with the codes it was priced with, so that a save
// of the list (after any activation) stores them again as they were.
std::vector<RigaSalvata> Preventivi::RicostruisciRighe() {
    List1(1).Clear();
    // Read before the rows that fill the list. A change by another workstation between the two
    // reads leaves this copy older than the database, so the next save refuses instead of writing
    // over it.
    lette_ = core::LeggiRighe("Preventivi.mdb", "Preventivi", "NumeroHotel = ? and Progressivo = ?",
                              {G().NumeroHotel, G().NumeroPreventivo});
    std::vector<RigaSalvata> righe = LeggiRighePreventivo(G().NumeroPreventivo);
    // Year-first dates sort correctly as text, "20241231" before "20250101". The sort is stable,
    // so lines of the same day keep their stored order, and ScegliPreventivo can take the first
    // and last lines as the limits of the stay.
    std::stable_sort(righe.begin(), righe.end(), [](const RigaSalvata& a, const RigaSalvata& b) {
        return a.dataRiferimento < b.dataRiferimento;
    });
    for (const RigaSalvata& r : righe) {
        // Columns, from 1: date 1-10, description 12-30, quantity 32-33, amount 35-42, a fixed 0
        // ending at 51, persons 52-54, room type 55-60, room number 61-66, arrangiamento 67-72.
        // ScegliRiga cuts the line at these positions, and RegistraRiga replaces 32-42 and keeps
        // the rest.
        std::string riga = DaAAAAMMGG(r.dataRiferimento) + " " +
                           text::PadRight(text::Trim(text::Left(r.descrizione, 19)), 19) + " " +
                           Destra(r.quantita, 2) + " " + Destra(r.importo, 8) + " " + "       0" +
                           Destra(r.numeroPersone, 3) + Destra(r.tipoCamera, 6) + Destra(r.numeroCamera, 6) +
                           Destra(r.arrangiamento, 6);
        // Calendar at 73-78, tariffario at 79-84 and offer at 85-90 follow, carried along in the
        // line for the next save.
        riga += Destra(r.calendario, 6) + Destra(r.tariffario, 6) + Destra(r.offerta, 6);
        List1(1).AddItem(riga);
    }
    return righe;
}

// The header boxes the stored stay was priced from, so that saving a picked
// quote again stores what was there and pricing it again gives its lines.
void Preventivi::IntestazioneDaRiga(const RigaSalvata& r) {
    Text1(3).SetText(text::Trim(r.numeroPersone));
    Text1(4).SetText(text::Trim(r.tipoCamera));
    Text1(5).SetText(text::Trim(r.numeroCamera));
    Text1(6).SetText(text::Trim(r.calendario));
    Text1(7).SetText(text::Trim(r.tariffario));
    Text1(8).SetText(text::Trim(r.arrangiamento));
    // An offer deleted since the save prices nothing any more: no offer.
    const std::string offerta = text::Trim(r.offerta);
    // Entry 0 is the blank one, so a code not found in the list, or an empty one, ends there.
    int scelta = 0;
    for (int i = 0; i < Combo1->ListCount(); ++i)
        if (text::Trim(text::Left(Combo1->List(i), 6)) == offerta) scelta = i;
    Combo1->SetListIndex(scelta);
}

// Summed from the list text, not from the database, so a line edited or removed counts at once,
// before any save. An empty list gives zero.
text::Currency Preventivi::TotalePreventivo() const {
    text::Currency totale{};
    for (int i = 0; i < List1(1).ListCount(); ++i) totale += ImportoRiga(List1(1).List(i));
    return totale;
}

void Preventivi::List1_Click(int Index) {
    if (Index == 0) {
        SceltaLookup();
    } else if (Index == 1) {
        ScegliRiga();
    } else if (Index == 2) {
        ScegliPreventivo();
    }
}

void Preventivi::ScegliPreventivo() {
    const int i = List1(2).ListIndex();
    // No line is selected when the index is negative.
    if (i < 0) return;
    const std::string riga = List1(2).List(i);
    if (text::Trim(riga).empty()) return;
    // The quote's number stands in the first six characters of the list line: "    12" gives 12.
    const int32_t numero = static_cast<int32_t>(text::Val(text::Trim(text::Left(riga, 6))));
    {
        db::Recordset rs = db::OpenDatabase("Preventivi.mdb").OpenRecordset("NomiPreventivi");
        // The name and booking are read from the stored header, not from the list text. If the
        // header is no longer there, the globals keep the quote they had.
        if (rs.FindFirst(TestataDi, {G().NumeroHotel, numero})) {
            G().NumeroPreventivo = rs["Progressivo"].AsLong();
            G().NomePreventivo = rs["Descrizione"].AsString();
            G().NumeroPrenotazionePreventivo = rs["NumeroPrenotazione"].AsLong();
        }
    }
    Didascalia();
    const std::vector<RigaSalvata> salvate = RicostruisciRighe();
    if (!salvate.empty()) IntestazioneDaRiga(salvate.front());
    const int n = List1(1).ListCount();
    Text1(0).SetText(n > 0 ? text::Left(List1(1).List(0), 10) : "");
    Text1(1).SetText(n > 0 ? text::Left(List1(1).List(n - 1), 10) : "");
    if (core::CtrlData(Text1(0).Text()) && core::CtrlData(Text1(1).Text())) {
        // The departure is the day after the last line: lines from 10/05/2025 to 12/05/2025 give
        // 13/05/2025.
        const std::string dopo = core::SommaGiorni(Text1(1).Text(), 1);
        // Drops the separators, "13/05/2025" to "13052025", before CompletaData writes the date
        // into the box.
        Text1(1).SetText(core::CompletaData(dopo.substr(0, 2) + dopo.substr(3, 2) + dopo.substr(6, 4)));
        // The key handler takes its key by reference, so it needs a variable. Calling it does for
        // the new departure what Enter in that box would do.
        int invio = forms::vbKeyReturn;
        Text1_KeyPress(1, invio);
    }
    MostraTotale("##,###,##0.00");
    Text1(10).SetFocus();
}

void Preventivi::ScegliRiga() {
    const int i = List1(1).ListIndex();
    if (i < 0) return;
    const std::string riga = List1(1).List(i);
    if (text::Trim(riga).empty()) return;
    // Remembered for the two line buttons, which do nothing while it is -1 and set it back to -1
    // when done.
    RigaSelezionata = i;
    // Both ends are included and count from 1: columns 32 to 33 are two characters starting at 32.
    auto colonne = [&riga](int da, int a) { return text::Trim(text::Mid(riga, da, a - da + 1)); };
    Text1(14).SetText(colonne(1, 10));
    Text1(10).SetText(colonne(32, 33));
    Text1(11).SetText(colonne(35, 42));
    Text1(3).SetText(colonne(52, 54));
    Text1(4).SetText(colonne(55, 60));
    Text1(5).SetText(colonne(61, 66));
    // Calendar and tariffario stand after the arrangiamento in the line although their boxes come
    // before it, hence the positions out of order.
    Text1(6).SetText(colonne(73, 78));
    Text1(7).SetText(colonne(79, 84));
    Text1(8).SetText(colonne(67, 72));
    Text1(10).SetFocus();
}

void Preventivi::Spin(int Index, int passo) {
    // The arrows step the count the box holds, read as Enter reads it: a
    // text the check refuses is named and left as typed.
    const int casella = Index == 0 ? 2 : 3;
    if (!CasellaNumericaAccettata(casella)) return;
    // A box that yields no number counts as 0, so the up arrow then writes 1.
    const long long valore = core::InteroLetto(Text1(casella)).value_or(0);
    // The first arrows change box 2 and run its Enter handling, so whatever depends on that box
    // follows. The others change the persons in box 3 and only move the focus on to box 4.
    if (Index == 0) {
        Text1(2).SetText(std::to_string(valore + passo));
        int invio = forms::vbKeyReturn;
        Text1_KeyPress(2, invio);
    } else {
        Text1(3).SetText(std::to_string(valore + passo));
        Text1(4).SetFocus();
    }
}

void Preventivi::SB_SpinDown(int Index) { Spin(Index, -1); }
void Preventivi::SB_SpinUp(int Index) { Spin(Index, 1); }

}  // namespace quotes
