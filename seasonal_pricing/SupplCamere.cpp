// The supplements register: the owner's rows, the pick lists that follow the
// field in use, Enter on the owner and code fields, and the four commands.
// Every step opens the files it needs.
#include "seasonal_pricing/SupplCamere.h"

#include "core/accesso.h"
#include "core/campi.h"
#include "core/colonne.h"
#include "core/disponi_colonne.h"
#include "core/globals.h"
#include "core/storico.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "printing/aperture.h"
#include "seasonal_pricing/aperture.h"

namespace seasonal_pricing {

using core::FormattaCampo;
using core::G;

namespace {

const char* const kFile = "SupplCamere.mdb";
const char* const kTabella = "SupplCamere";
// Company codes and room numbers share the NumeroCamera column, so company 123 and room 123 select
// the same rows.
const char* const kDelTitolare = "NumeroHotel = ? and NumeroCamera = ?";
const char* const kRiga = "NumeroHotel = ? and NumeroCamera = ? and Codice = ?";
const char* const kVoce = "NumeroHotel = ? and Codice = ?";
const char* const kCamera = "NumeroHotel = ? and NumeroCamera = ?";
const char* const kVociPerCodice = "SELECT * FROM VociFattura ORDER BY Codice";
// The items offered: those whose description marks a supplement or a reduction.
const char* const kSupplementiRiduzioni =
    "NumeroHotel = ? and (Instr(Descrizione, 'SUPPL') > 0 or Instr(Descrizione, 'RIDUZ') > 0)";

// A whole number as plain digits; what does not read as one is 0.
long long Intero(std::string_view s) { return text::ParseItalianLong(s).value_or(0); }

// An empty owner goes into the row as a single space; other text passes unchanged.
std::string NonVuoto(const std::string& s) { return s.empty() ? std::string(" ") : s; }

}  // namespace

// The code has to be set before Show, because loading the form reads it to choose between company
// and room mode.
void ApriSupplCamere(int32_t codiceAnagrafica) {
    SupplCamere& f = forms::App().Get<SupplCamere>();
    f.CodiceAnagrafica = codiceAnagrafica;
    f.Show(forms::vbModal);
}

SupplCamere::SupplCamere() : Form("SupplCamere") {
    Disegna();
    List1.Click = [this](int i) { List1_Click(i); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
    Tasto.KeyPress = [this](int i, int& k) { Tasto_KeyPress(i, k); };
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
}

void SupplCamere::Form_Load() {
    CentreOnScreen();
    // List1_Click cuts codes and room numbers out of the list text by character position, so a
    // change to these widths or to the column order has to be matched there.
    core::DisponiColonne(camere_, {{"Camera", "NumeroCamera", 7},
                                   {"Tipo", "TipoCamera", 7},
                                   {"Caratt.", "Attributi", 20},
                                   {"Letti", "PostiLetto", 5}});
    core::DisponiColonne(righe_, {{"Camera", "NumeroCamera", 7}, {"Cod.", "Codice", 5}, {"Descrizione", "Descrizione", 30}});
    core::DisponiColonne(voci_, {{"Cod.", "Codice", 5}, {"Descrizione", "Descrizione", 30}});

    // A company is known from the start, so its box is locked and its rows load at once. In room
    // mode the rows wait until Enter on the owner field.
    if (ModoDitta()) {
        Label1(0).SetCaption("Cod.Ditta");
        Text1(0).SetText(std::to_string(CodiceAnagrafica));
        Text1(0).SetEnabled(false);
        CaricaRighe();
    } else {
        Label1(0).SetCaption("N.Camera ");
        Text1(0).SetText("");
        Text1(0).SetEnabled(true);
    }
}

// Reading, storing and deleting take the owner through this one form, so they agree on the key: a
// typed z'9 becomes Z´9 in each of them.
std::string SupplCamere::Titolare() const {
    return text::Trim(FormattaCampo(std::string_view(Text1(0).Text()), 0));
}

std::string SupplCamere::CodiceCampo() const {
    return FormattaCampo(std::string_view(text::Trim(Text1(1).Text())), 1);
}

// Checked before anything reads or cleans it: "12,5" or "1e3" is no code,
// not the item the digits left over would name.
bool SupplCamere::CodiceDigitato() {
    // An empty box passes this check, and the callers then read it as item 0.
    return core::CasellaDichiarataAccettata(Text1(1), Caption());
}

// Reads the owner box at the moment of the call, so a changed owner must be in the box first.
void SupplCamere::CaricaRighe() {
    db::Recordset rs = db::OpenDatabase(kFile).OpenRecordset(kTabella);
    core::CaricaListaColonne(rs, kDelTitolare, {G().NumeroHotel, Titolare()}, List1(0), Label1(2), righe_, 9999);
}

// Fills the same list and heading as CaricaCamere, each with its own layout; ricordato_ is what
// tells List1_Click which of the two is on show.
void SupplCamere::CaricaVoci() {
    db::Recordset rs = db::OpenDatabase("VociFattura.mdb").OpenRecordset(kVociPerCodice);
    core::CaricaListaColonne(rs, kSupplementiRiduzioni, {G().NumeroHotel}, List1(1), Label1(3), voci_, 9999);
}

void SupplCamere::CaricaCamere() {
    db::Recordset rs =
        db::OpenDatabase("NumeriCamere.mdb").OpenRecordset("Select * From NumeriCamere Order by NumeroCamera;");
    core::CaricaListaColonne(rs, "NumeroHotel = ?", {G().NumeroHotel}, List1(1), Label1(3), camere_, 9999);
}

void SupplCamere::Text1_GotFocus(int Index) {
    core::SelezionaTesto(Text1(Index));
    // A click on a list takes the focus away from the box, so the box is remembered here. The
    // description box is recorded too, and List1_Click has no branch for it.
    ricordato_ = Index;
    if (Index == 1) CaricaVoci();
    if (Index == 0 && !ModoDitta()) CaricaCamere();
}

void SupplCamere::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii == forms::vbKeyEscape) {
        KeyAscii = 0;
        if (Index == 0) Unload();
        // In company mode the owner box is disabled and cannot take the focus, so Escape leaves
        // the cursor on the code.
        if (Index == 1 && Text1(0).Enabled()) Text1(0).SetFocus();
        return;
    }
    if (!core::PresoInvio(KeyAscii)) return;
    if (Index == 0) InvioTitolare();
    if (Index == 1) InvioCodice();
}

void SupplCamere::Tasto_KeyPress(int, int& KeyAscii) {
    if (KeyAscii != forms::vbKeyEscape) return;
    KeyAscii = 0;
    Text1(1).SetFocus();
}

// Any charge item of the hotel is accepted, not only those offered.
void SupplCamere::InvioCodice() {
    if (!CodiceDigitato()) return;
    Text1(1).SetText(FormattaCampo(std::string_view(Text1(1).Text()), 1));
    db::Recordset v = db::OpenDatabase("VociFattura.mdb").OpenRecordset("VociFattura");
    // The hotel is part of the search: item 7 of hotel 2 is not found while hotel 1 is in use. An
    // empty box is looked up as item 0.
    if (v.FindFirst(kVoce, {G().NumeroHotel, Intero(Text1(1).Text())})) {
        Text1(1).SetText(v["Codice"].AsString());
        Text1(2).SetText(v["Descrizione"].AsString());
        Tasto(0).SetFocus();
        return;
    }
    Text1(1).SetText(" ");
}

// A room missing from the rooms archive is taken as typed.
void SupplCamere::InvioTitolare() {
    Text1(0).SetText(FormattaCampo(std::string_view(Text1(0).Text()), 0));
    db::Recordset c = db::OpenDatabase("NumeriCamere.mdb").OpenRecordset("NumeriCamere");
    // A match replaces the typed text with the archive's own spelling, so a1 becomes A1.
    if (c.FindFirst(kCamera, {G().NumeroHotel, text::Trim(Text1(0).Text())}))
        Text1(0).SetText(c["NumeroCamera"].AsString());
    Text1(1).SetText(" ");
    // Moving the focus runs Text1_GotFocus, which replaces the room list with the charge items and
    // makes later clicks fill the code.
    Text1(1).SetFocus();
    CaricaRighe();
}

void SupplCamere::List1_Click(int Index) {
    const int i = List1(Index).ListIndex();
    // No selection gives a negative index, and a blank line carries no code; neither may overwrite
    // a field.
    if (i < 0) return;
    const std::string riga = List1(Index).List(i);
    if (text::Trim(riga).empty()) return;
    // The right-hand list holds charge items or rooms according to the last field used, so the
    // same six leading characters are read as a number here and as text for a room.
    if (Index == 1 && ricordato_ == 1) {
        Text1(1).SetText(std::to_string(static_cast<long long>(text::Val(text::Left(riga, 6)))));
        Text1(1).SetFocus();
    } else if (Index == 1 && ricordato_ == 0) {
        Text1(0).SetText(text::Trim(text::Left(riga, 6)));
        Text1(0).SetFocus();
    } else if (Index == 0 && ricordato_ == 1) {
        // The code sits behind the seven-wide room column of righe_; a row reading 123, then 1234,
        // puts 1234 in the code box.
        Text1(1).SetText(std::to_string(static_cast<long long>(text::Val(text::Mid(riga, 8, 5)))));
        Text1(1).SetFocus();
    }
}

void SupplCamere::Tasto_Click(int Index) {
    // The indexes follow the order in which Disegna creates the buttons: Registra, Stampa,
    // Cancella, Esci.
    switch (Index) {
    case 0: Registra(); break;
    case 1: Stampa(); break;
    case 2: Cancella(); break;
    case 3: Unload(); break;
    default: break;
    }
}

void SupplCamere::Registra() {
    if (!CodiceDigitato()) return;
    auto& g = G();
    const std::string titolare = Titolare();
    const long long codice = Intero(CodiceCampo());
    db::Recordset rs = db::OpenDatabase(kFile).OpenRecordset(kTabella);
    // Hotel, owner and code form the key: storing 30 twice for company 123 edits the one row. The
    // fields set below are saved only by Update.
    core::ModificaOAggiungi(rs, kRiga, {g.NumeroHotel, titolare, codice});
    rs["NumeroHotel"] = g.NumeroHotel;
    rs["NumeroCamera"] = NonVuoto(titolare);
    rs["Codice"] = codice;
    db::Recordset v = db::OpenDatabase("VociFattura.mdb").OpenRecordset("VociFattura");
    rs["Descrizione"] = v.FindFirst(kVoce, {g.NumeroHotel, codice}) ? v["Descrizione"].AsString() : std::string("???");
    rs.Update();
    CaricaRighe();
    Text1(1).SetText("");
    Text1(1).SetFocus();
}

void SupplCamere::Stampa() {
    auto& g = G();
    // Only the hotel and the listing name are handed over, set before the dialog opens; the owner
    // and code on screen do not narrow the listing.
    g.Param1 = std::to_string(g.NumeroHotel);
    g.NomeStampa = "Supplementi";
    printing::ApriStampa();
}

void SupplCamere::Cancella() {
    if (!CodiceDigitato()) return;
    auto& g = G();
    // The row shown as the clerk confirms, whatever the operator's prompt
    // brings about.
    const std::string titolare = Titolare();
    const std::string codice = CodiceCampo();
    // The log row names who deletes, identified for it.
    g.Risposta = core::ConfermaCancellazione("Cancella Supplementi") ? forms::vbYes : forms::vbNo;
    if (g.Risposta != forms::vbYes) return;
    db::Recordset rs = db::OpenDatabase(kFile).OpenRecordset(kTabella);
    // The same values find the row and identify it for the logged change, so both speak of one
    // key.
    const db::Params riga{g.NumeroHotel, titolare, Intero(codice)};
    // A pair that is not on file skips both the deletion and its log row; the list is reloaded
    // either way.
    if (rs.FindFirst(kRiga, riga)) {
        // The row and its log row: both or neither.
        core::ScritturaConStorico("Cancella supplemento", {{kFile, kTabella, kRiga, riga}}, "AB",
                                  FormattaCampo(std::string_view(g.OperatoreCorrente), 0),
                                  {"Cancellato Supplemento Camera : " + codice + " in " + titolare},
                                  [&] { rs.Delete(); });
    }
    CaricaRighe();
}

}  // namespace seasonal_pricing
