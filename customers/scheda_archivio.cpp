/*
 * Provides what the card windows share: a base form that draws, wires and clears a card, and
 * functions that list cards, check what was typed, and save or delete a card with its log. A save
 * goes through ScriviScheda, which takes the booking lock, compares the card's stamp with the one
 * read by the window, and writes the card, its log lines and a new stamp as one change. The stamp
 * is a count kept for the card in Versioni_Schede, and an empty one means the card was never
 * stamped. The small conversion functions turn typed text into column values and stored values
 * back into text.
 */
#include "customers/scheda_archivio.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "core/codici_registro.h"
#include "core/colonne.h"
#include "core/dates.h"
#include "core/esito_scrittura.h"
#include "core/globals.h"
#include "core/lettura_fallita.h"
#include "core/modifica.h"
#include "core/note_urgenti.h"
#include "core/storico.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "customers/aperture.h"
#include "platform/files/clock.h"
#include "platform/forms/dialogo.h"
#include "platform/text/text.h"

namespace customers {

FinestraScheda::FinestraScheda(std::string nome) : Form(std::move(nome)) {
    // The handlers hold `this`, so they are good only while the window stays at the address where
    // it was built.
    List1.Click = [this](int) { List1_Click(); };
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.KeyDown = [this](int i, int& k, int s) { Text1_KeyDown(i, k, s); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

// The frame must exist before the layout, which places its rows inside SSFrame1(0). Being inside
// that frame is also what makes SvuotaScheda treat a control as part of the card.
forms::RowLayout FinestraScheda::DisegnaScheda(const char* titolo, int larghezza, int altezza, const char* titoloScheda,
                                               int larghezzaScheda, int altezzaScheda) {
    Dialogo(titolo, larghezza, altezza);
    forms::Cornice(*this, SSFrame1, titoloScheda, larghezzaScheda, altezzaScheda);
    return forms::RowLayout(SSFrame1(0), 120, 270, 315, 30);
}

// True means Enter was pressed on a card that has a code in Text1(0). The key is zeroed before
// that test, so Enter is swallowed on an empty card too, while other keys pass through untouched.
bool FinestraScheda::InvioSuScheda(int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return false;
    KeyAscii = 0;
    return !Text1(0).Text().empty();
}

namespace {
// The item data that marks a code shown for one card only (MostraCodice).
constexpr int VoceEstranea = -0x7FFF;
}  // namespace

void FinestraScheda::SvuotaScheda() {
    const forms::Control* cornice = &SSFrame1(0);
    for (forms::Control* c : Controls()) {
        bool nellaScheda = false;
        // Climbs the whole chain of containers, so a control in a frame nested inside the card is
        // cleared as well, and one outside the card is left alone.
        for (const forms::Control* k = c->Container(); k && !nellaScheda; k = k->Container()) nellaScheda = k == cornice;
        if (!nellaScheda) continue;
        switch (c->kind()) {
        case forms::Kind::TextBox: c->SetText(""); break;
        case forms::Kind::CheckBox:
        case forms::Kind::OptionButton: c->SetValue(0); break;
        case forms::Kind::ComboBox:
            // Goes from the last item to the first, because removing an item shifts those after it
            // and a forward walk would skip one. The foreign codes go before the first item is
            // selected, so they cannot be left selected for the next card.
            for (int i = c->ListCount() - 1; i >= 0; --i)
                if (c->ItemData(i) == VoceEstranea) c->RemoveItem(i);
            // A list to pick from starts on its first item ("<nessuna>", "N");
            // a combo that takes typing starts empty.
            if (c->Style() == 2 && c->ListCount() > 0)
                c->SetListIndex(0);
            else
                c->SetText("");
            break;
        default: break;
        }
    }
}

// Looks for the code among items `primo` to `ultimo`, stopping earlier if the list is shorter, and
// compares the first six characters of the item without their blanks: "bb " selects an item
// beginning with "BB    ". The first match wins.
void FinestraScheda::MostraCodice(forms::Control& combo, const std::string& sigla, const std::string& estranea,
                                  int primo, int ultimo) {
    const std::string codice = text::Trim(sigla);
    for (int i = primo; i <= ultimo && i < combo.ListCount(); ++i) {
        // Letter case aside, as the register's files compare codes.
        if (text::EqualsNoCase(text::Trim(text::Left(combo.List(i), 6)), codice)) {
            combo.SetListIndex(i);
            return;
        }
    }
    // A code not in the list is still shown, as an extra item, so that the card does not appear to
    // have another one. The mark in its item data lets SvuotaScheda remove it; until then it stays
    // in the list.
    combo.AddItem(estranea);
    combo.SetItemData(combo.ListCount() - 1, VoceEstranea);
    combo.SetListIndex(combo.ListCount() - 1);
}

namespace scheda {

// The table, the order and the text of the criterion are joined into the statement as they are, so
// they must be fixed texts of the program; what the user typed belongs in `valori`, one value for
// each "?" in the same order.
void CaricaLista(const std::string& file, const char* tabella, const char* ordine, const Criterio& criterio,
                 forms::Control& lista, forms::Control& intestazione, const core::LayoutColonne& colonne, int righe) {
    db::Database d = db::OpenDatabase(file);
    db::Recordset rs = d.OpenRecordset(std::string("SELECT * FROM ") + tabella + " WHERE " + criterio.testo +
                                           " ORDER BY " + ordine,
                                       criterio.valori);
    // The recordset holds only the matching rows: walking it needs no second test of the criterion.
    core::CaricaListaColonne(rs, "NumeroHotel = ?", {1}, lista, intestazione, colonne, righe);
}

// With the setting on "S" the text is found anywhere in the name; otherwise the name must begin
// with it, by a range that ends at the text followed by the highest byte. For "ROSSI" the range
// takes "ROSSI MARIO" and "ROSSINI" but not "DE ROSSI", which the first form finds.
Criterio CriterioNome(const char* campo, const std::string& nome) {
    const std::string c = campo;
    if (core::LeggiParametro(core::ParametroRicercaParziale) == "S")
        return {"NumeroHotel = ? and Instr(" + c + ", ?) > 0", {1, nome}};
    return {"NumeroHotel = ? and " + c + " >= ? and " + c + " <= ?", {1, nome, nome + "\xFF"}};
}

std::optional<std::string> EmailDaNote(int tipo, int32_t codice) {
    db::Recordset note = db::OpenDatabase("Note_Abituali.mdb").OpenRecordset("Note_Abituali");
    // No e-mail note gives nullopt, so the caller can tell it from a note that is there with an
    // empty text.
    if (!note.FindFirst("NumeroHotel = ? and Tipo = ? and CodiceCliente = ? and NumeroNota = ?",
                        {1, tipo, codice, core::NotaEmail}))
        return std::nullopt;
    return note["Nota"].AsString();
}

// With `prima`, the row as it was before the save, the lines are the differences found between it
// and `rs`. Without it the card is new and gets a single line with its code and name, so `rs` must
// already hold both.
std::vector<std::string> RigheLog(const std::string& voce, std::optional<db::Recordset>& prima,
                                  db::Recordset& rs, const char* campoNome, const char* del) {
    if (prima) return core::RigheModifiche(voce, *prima, rs);
    return {voce + " : inserita scheda n. " + rs["Codice"].AsString() + del + rs[campoNome].AsString()};
}

// Leaves the row open for writing: nothing is stored until the caller's Update, and on a new row
// the caller has the key columns to fill too.
void ApriRiga(db::Recordset& rs) {
    if (rs.Eof())
        rs.AddNew();
    else
        rs.Edit();
}

// A card never stamped gives an empty text. A window that read it so still finds it equal at the
// save, unless another save has meanwhile stored the first stamp, "1".
std::string VersioneScheda(const std::string& file, int32_t codice) {
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(
        "SELECT Versione FROM Versioni_Schede WHERE NumeroHotel = ? and Codice = ?", {1, codice});
    return rs.Eof() ? std::string() : rs["Versione"].AsString();
}

// The card row is looked up before the stamp because CancellaConLog deletes the card and leaves
// its stamp: the stamp alone would still match for a card that is gone.
StatoScheda StatoLettura(const std::string& file, const char* tabella, int32_t codice, const std::string& letta) {
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(
        std::string("SELECT Codice FROM ") + tabella + " WHERE NumeroHotel = ? and Codice = ?", {1, codice});
    if (rs.Eof()) return StatoScheda::Cancellata;
    return VersioneScheda(file, codice) == letta ? StatoScheda::Attuale : StatoScheda::Modificata;
}

// Stamp "7" becomes "8"; a missing stamp, or one that does not begin with a number, counts as 0
// and becomes "1". Call it inside the save's change, so that an undone save takes the new stamp
// back too.
std::string RinnovaVersioneScheda(const std::string& file, int32_t codice) {
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(
        "SELECT * FROM Versioni_Schede WHERE NumeroHotel = ? and Codice = ?", {1, codice});
    // Counted, as the bookings' stamps: every save is made under the booking
    // lock, so no two give the same count.
    const long long vecchia = rs.Eof() ? 0 : std::strtoll(rs["Versione"].AsString().c_str(), nullptr, 10);
    if (rs.Eof()) {
        rs.AddNew();
        rs["NumeroHotel"] = 1;
        rs["Codice"] = codice;
    } else {
        rs.Edit();
    }
    std::string nuova = std::to_string(vecchia + 1);
    rs["Versione"] = nuova;
    rs.Update();
    return nuova;
}

// The text for a changed card says that it is being read again; that reading is left to the
// caller.
std::string MessaggioSchedaSuperata(StatoScheda stato, const std::string& voce) {
    if (stato == StatoScheda::Cancellata)
        return voce + " è stata cancellata da un'altra postazione dopo la lettura: nulla è stato registrato.";
    return voce + " è stata modificata da un'altra postazione dopo la lettura: nulla è stato registrato.\r\n"
                  "La scheda viene riletta.";
}

// Any result but Attuale means that nothing was written. Without `letta` the state of the card is
// not compared, as for a card that has no earlier reading. Rows that `scrivi` touches besides the
// card must be listed in `altre`, or they are not part of the change and would not be put back
// with it. `scrivi` must not swallow its own errors: the exception is what keeps Conferma from
// being reached.
StatoScheda ScriviScheda(const std::string& file, const char* tabella, int32_t codice,
                         const std::optional<std::string>& letta, const std::vector<std::string>& righe,
                         const std::vector<AltreRighe>& altre, const std::function<void()>& scrivi,
                         std::string* stampata) {
    // Declared before `modifica`, so it is destroyed after it: the lock is still held while an
    // unconfirmed change comes to its end.
    core::BloccoPrenotazioni blocco;
    if (!blocco.Prendi(30000))
        throw db::Error(3260, "Archivio bloccato da un'altra postazione: la scheda non è stata registrata. "
                              "Riprovare fra qualche istante.");
    // Compared under the lock, because a comparison made earlier would leave room for another
    // workstation's save between the check and the write.
    if (letta) {
        const StatoScheda stato = StatoLettura(file, tabella, codice, *letta);
        if (stato != StatoScheda::Attuale) return stato;
    }
    // The card, its stamp and its log lie in different files: one change
    // with its recovery record, as a booking's, so that no card is left
    // stored without its log or its stamp, nor a log claiming a card that
    // is not.
    core::ModificaPrenotazione modifica(std::string("Scheda ") + tabella);
    // The rows of the card, the stamp, the log and the others are all declared before Inizia,
    // while they still hold their old contents.
    modifica.Ambito(file, tabella, "NumeroHotel = ? and Codice = ?", {1, codice});
    modifica.Ambito(file, "Versioni_Schede", "NumeroHotel = ? and Codice = ?", {1, codice});
    core::AmbitoStorico(modifica, "AB", righe);
    for (const AltreRighe& a : altre) modifica.Ambito(a.file, a.tabella, a.criterio, a.valori);
    modifica.Inizia();
    scrivi();
    ScriviRigheLog(righe);
    std::string nuova = RinnovaVersioneScheda(file, codice);
    modifica.Conferma();
    // Handed over after Conferma, so after a failed save the caller still has the stamp it had
    // read.
    if (stampata) *stampata = std::move(nuova);
    return StatoScheda::Attuale;
}

void ScriviRigheLog(const std::vector<std::string>& righe) {
    // A line longer than 100 characters loses its end, so what identifies the card should stand at
    // its beginning.
    for (const std::string& r : righe) core::ScriviStorico("AB", core::G().OperatoreCorrente, text::Left(r, 100));
}

// `rs` must stand on the card `codice`, since the delete acts on its current row. The name is read
// first, because after the delete the row can no longer give it to the log line.
void CancellaConLog(db::Recordset& rs, const std::string& file, const char* tabella, int32_t codice,
                    const char* campoNome, const std::string& voce, std::string_view operatore) {
    const std::string nome = rs[campoNome].AsString();
    core::ScritturaConStorico(std::string("Cancella ") + tabella,
                              {{file, tabella, "NumeroHotel = ? and Codice = ?", {1, codice}}}, "AB", operatore,
                              {text::Left(voce + nome, 100)}, [&] { rs.Delete(); });
}

// The counter only goes up: at 20, code 35 makes it 35 and code 12 leaves it alone. If the hotel
// has no counter row, nothing is written.
void AlzaContatore(const char* campo, int32_t codice) {
    db::Database c = db::OpenDatabase("Contatori.mdb");
    db::Recordset contatori = c.OpenRecordset("Contatori");
    if (contatori.FindFirst("NumeroHotel = ?", {1}) && codice > contatori[campo].AsLong()) {
        contatori.Edit();
        contatori[campo] = codice;
        contatori.Update();
    }
}

bool AccessoPrivacy() {
    // Cleared before asking, so that no operator from an earlier access remains to be named in the
    // log lines of this one.
    core::G().OperatoreCorrente.clear();
    return ApriPasswdPrivacy();
}

// Handles database errors and nothing else; other exceptions go on to the caller. After a failed
// reading it returns normally, so code placed after the call runs even though `lavoro` stopped
// halfway.
void Protetto(const char* titolo, const std::function<void()>& lavoro) {
    try {
        lavoro();
    } catch (const db::Error& e) {
        if (core::NonFallitaLaScrittura(e)) throw;  // stored, or perhaps: said where every window says it
        core::AvvisoLettura("", e, titolo, forms::vbExclamation);
    }
}

std::string DataRegistro(const std::string& testo) {
    // The check is given a copy, so the caller's text stays as it was typed. A date that is
    // refused is stored as a single blank, which DataScheda shows again as an empty text.
    std::string d = testo;
    return core::CtrlData(d) ? core::DataArchivio(d) : std::string(" ");
}

// Expects year, month and day as eight digits: "20240520" becomes "20/05/2024". The pieces are cut
// by position, without checking that they form a date.
std::string DataScheda(const std::string& d) {
    if (text::Trim(d).empty()) return "";
    return text::Right(d, 2) + "/" + text::Mid(d, 5, 2) + "/" + text::Left(d, 4);
}

std::string Oggi() {
    const files::DateTime t = files::Now();
    char s[16];
    std::snprintf(s, sizeof s, "%02d/%02d/%04d", t.day, t.month, t.year);
    return s;
}

// Text that is no whole number, or does not fit 32 bits, gives 0: "12" gives 12, "3000000000"
// gives 0. The caller cannot tell that from a typed 0.
long long Numero(std::string_view s) {
    return core::InteroDigitato(text::Trim(s), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())
        .value_or(0);
}

std::string TestoCampo(const db::Value& v) {
    if (v.GetType() != db::Value::Type::Double) return v.AsString();
    return core::CifreEsatte(v.AsDouble());
}

// An empty box counts as 0, while text that cannot be read gives nullopt, so that the two are not
// confused.
std::optional<double> NumeroCasella(std::string_view testo) {
    const std::string t = text::Trim(testo);
    if (t.empty()) return 0.0;
    return db::ParseItalianDouble(t);
}

// The column's type decides how the box is read: amounts for Currency, numbers for the other
// numeric kinds. An unreadable value leaves the switch and reaches the last line as plain text.
void ScriviNumero(db::Field campo, const forms::Control& casella) {
    switch (campo.Type().kind) {
    case db::Kind::Currency:
        if (const auto v = core::ImportoLetto(casella)) {
            campo = *v;
            return;
        }
        break;
    case db::Kind::Byte:
    case db::Kind::Integer:
    case db::Kind::Long:
    case db::Kind::Single:
    case db::Kind::Double:
        if (const auto v = core::NumeroLetto(casella)) {
            campo = *v;
            return;
        }
        break;
    default: break;
    }
    campo = casella.Text();  // a text column; or refused by the column, naming it
}

// Does for a plain text what ScriviNumero does for a box. In a numeric column an empty text is
// stored as 0; for Currency the number `n` serves only to show that the text can be read, and the
// text itself is stored.
void ScriviCampo(db::Field campo, const std::string& testo) {
    switch (campo.Type().kind) {
    case db::Kind::Byte:
    case db::Kind::Integer:
    case db::Kind::Long:
    case db::Kind::Single:
    case db::Kind::Double:
    case db::Kind::Currency:
        if (const std::optional<double> n = NumeroCasella(testo)) {
            // A Currency column takes the text itself, read exactly to the
            // ten-thousandth rather than through a binary double.
            if (campo.Type().kind == db::Kind::Currency)
                campo = text::Trim(testo).empty() ? std::string("0") : text::Trim(testo);
            else
                campo = *n;
            return;
        }
        campo = testo;  // refused by the column, naming it
        return;
    default: campo = testo; return;
    }
}

// Stops at the first box refused, so the user gets one message at a time. `solo` limits the check
// to the box with that index, a negative value takes them all, and boxes without a declaration are
// passed over.
bool NumeriValidi(forms::ControlArray& campi, const char* titolo, int solo) {
    for (forms::Control* c : campi.Controls()) {
        if (solo >= 0 && c->Index() != solo) continue;
        if (core::Dichiarazione(*c) && !core::CasellaDichiarataAccettata(*c, titolo)) return false;
    }
    return true;
}

// An empty answer keeps the card's own code, and a valid one gives the code typed. Anything else
// shows the message and gives nullopt, on which the caller must not save, since the message says
// that nothing was.
std::optional<int32_t> CodiceAssegnato(const std::string& risposta, int32_t proprio) {
    const std::string t = text::Trim(risposta);
    if (t.empty()) return proprio;
    const int32_t nuovo = core::CodiceSchedaNuova();
    const size_t segno = t[0] == '-' ? 1 : 0;
    // At most ten digits, so std::stoll cannot overflow: "9999999999" is read and then refused by
    // the range below. A lone "-" fails the first test, and a negative number passes only if it
    // equals `nuovo`.
    if (t.size() > segno && t.size() - segno <= 10 && t.find_first_not_of("0123456789", segno) == std::string::npos) {
        const long long n = std::stoll(t);
        // Another workstation's working code names no card of this one.
        if (n == nuovo || (n >= 1 && n <= 2147483647LL)) return static_cast<int32_t>(n);
    }
    forms::MsgBox("Il codice da assegnare deve essere un numero intero da 1 a 2147483647, oppure " +
                      std::to_string(nuovo) + " per il prossimo codice libero: nulla è stato registrato.",
                  forms::vbExclamation, "Assegnazione Codice");
    return std::nullopt;
}

// True means that the window may go on, not that there is something to save: a card whose fields 1
// to `ultimo` are blank gives true as well, whatever its code.
bool SchedaRegistrabile(forms::ControlArray& campi, int ultimo, int32_t nuovo, const char* campoNome,
                        const char* titolo) {
    bool vuota = true;
    for (int i = 1; i <= ultimo && vuota; ++i) vuota = text::Trim(campi(i).Text()).empty();
    // An empty card has nothing to lose.
    if (vuota) return true;
    const std::string codice = text::Trim(campi(0).Text());
    // The same rule as in CodiceAssegnato: an optional minus sign, then one to ten digits, and a
    // value that is either `nuovo` or from 1 up. An empty code box fails here, before std::stoll,
    // which would throw on it.
    const size_t cifre = codice.rfind('-', 0) == 0 ? 1 : 0;
    bool valido = codice.size() > cifre && codice.size() - cifre <= 10 &&
                  codice.find_first_not_of("0123456789", cifre) == std::string::npos;
    if (valido) {
        const long long n = std::stoll(codice);
        valido = n == nuovo || (n >= 1 && n <= 2147483647LL);
    }
    if (!valido) {
        // The code box takes no typing: the card was shown with no code of
        // its own, and "&Inserisci" gives it one.
        forms::MsgBox("La scheda non ha un codice valido: nulla è stato registrato.\r\n"
                      "Per registrarla come nuova scheda premere \"&Inserisci\" e scriverla di nuovo.",
                      forms::vbExclamation, titolo);
        campi(1).SetFocus();
        return false;
    }
    if (text::Trim(campi(1).Text()).empty()) {
        forms::MsgBox(std::string("Il Campo '") + campoNome + "' è obbligatorio!", forms::vbExclamation, titolo);
        campi(1).SetFocus();
        return false;
    }
    return true;
}

// Goes on with the current row, placing label and field pairs from left to right; Riga is the one
// that starts a new row first. The label and the field of a pair share the same index.
forms::RowLayout& Campi(forms::RowLayout& r, forms::ControlArray& etichette, forms::ControlArray& campi,
                        std::initializer_list<Campo> riga) {
    for (const Campo& c : riga)
        r.label(etichette, c.indice, c.etichetta, c.larghezzaEtichetta).field(campi, c.indice, c.larghezzaCampo);
    return r;
}

forms::RowLayout& Riga(forms::RowLayout& r, forms::ControlArray& etichette, forms::ControlArray& campi,
                       std::initializer_list<Campo> riga) {
    r.next();
    return Campi(r, etichette, campi, riga);
}

// Moves to the next row before each button, and returns the layout so that the caller can go on
// below the last one.
forms::RowLayout ColonnaComandi(forms::Form& f, forms::ControlArray& tasti, int left, int rowHeight, int gap,
                                int width, Comandi comandi) {
    forms::RowLayout c(f, left, 120, rowHeight, gap);
    for (const auto& [i, titolo] : comandi) c.next().button(tasti, i, titolo, width);
    return c;
}

// The heading takes 240 and the list starts right under it, so the whole occupies `height` + 240
// from `top`. Both need the same fixed-width font for the columns of the heading to stand over
// those of the list.
void ListaSottoScheda(forms::Form& f, forms::ControlArray& intestazione, forms::ControlArray& lista, int top,
                      int width, int height, forms::Color colore) {
    const forms::Font mono{"Courier New", 8.25};
    f.Add(intestazione, 0).Move(120, top, width, 240);
    intestazione->SetFont(mono);
    intestazione->SetBackColor(0xFFFFC0);
    f.Add(lista, 0).Move(120, top + 240, width, height);
    lista->SetFont(mono);
    lista->SetBackColor(colore);
}

// Numbers the fields in the order given and then the buttons, and returns the next free number:
// three fields and two buttons take 0 to 4, and 5 is returned for whatever control follows.
int OrdineTab(forms::ControlArray& campi, std::initializer_list<int> ordine, forms::ControlArray& tasti,
              Comandi comandi) {
    int tab = 0;
    for (int i : ordine) campi(i).SetTabIndex(tab++);
    for (const auto& [i, titolo] : comandi) tasti(i).SetTabIndex(tab++);
    return tab;
}

}  // namespace scheda
}  // namespace customers
