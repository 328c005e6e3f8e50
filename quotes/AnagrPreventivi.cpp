// The customer of a quote: the row read at every activation, Enter and Escape
// in the boxes, the name search in the unwanted and regular registers, and
// the three commands. Every step opens its file for its own work; values
// reach the criteria bound.
#include "quotes/AnagrPreventivi.h"

#include <array>
#include <string>

#include "core/campi.h"
#include "core/globals.h"
#include "core/indesiderati.h"
#include "core/note_urgenti.h"
#include "core/testo.h"
#include "platform/text/text.h"
#include "quotes/aperture.h"

namespace quotes {

using core::FormattaCampo;
using core::G;

namespace {

constexpr int NumeroCaselle = 12;
// The last box, index 11: Enter there goes on to the buttons instead of a next box.
constexpr int CasellaNota = 11;

// Campi[i] is the column shown in Text1(i). Loading and saving both go by this index, so the order
// here must follow the order of the boxes on the form.
const std::array<const char*, NumeroCaselle> Campi{"NomeCliente", "Indirizzo",  "CAP",        "Città",
                                                   "Provincia",   "Nazione",    "Telefono",   "Fax",
                                                   "E-Mail",      "PartitaIVA", "CodiceFiscale", "Note"};

constexpr const char* DelPreventivo = "NumeroHotel = ? and Preventivo = ?";
// Both ends of the range are included; CercaNome builds them so that they enclose the names
// starting with the typed text.
constexpr const char* NomiDa =
    "SELECT * FROM ClientiAbituali WHERE CognomeNome >= ? and CognomeNome <= ? ORDER BY CognomeNome";
constexpr const char* DelHotel = "NumeroHotel = ?";

// The regular-customer register keeps its cards under hotel 1, as the
// booking screen's own name search reads it.
constexpr int16_t HotelRegistro = 1;

db::Recordset Anagrafica() {
    return db::OpenDatabase("AnagraficaPreventivi.mdb").OpenRecordset("AnagraficaPreventivi");
}

std::string Messaggio(db::Recordset& rs, bool abituale) {
    // The birth date is cut by position as year, month, day: "19800523" is shown as 23/05/1980.
    const std::string nascita = rs["DataNascita"].AsString();
    std::string m = rs["CognomeNome"].AsString() + "\r\n";
    m += "residente in " + rs["Localita"].AsString() + "\r\n";
    m += "nato/a il " + text::Mid(nascita, 7, 2) + "/" + text::Mid(nascita, 5, 2) + "/" + text::Left(nascita, 4) +
         "\r\n";
    m += "Note : " + rs["Commento"].AsString() + "\r\n";
    // The usual room is read only for the regular customers' register.
    if (abituale) m += "Camera abituale : " + rs["Camera"].AsString() + "\r\n";
    return m + "E' il Cliente cercato?";
}

// The customer's urgent notes, shown only: the quote has no booking whose
// note could take them, and the booking on the booking screen is not the
// quote's.
void MostraNote(int16_t tipo, int32_t codice) {
    std::string box;
    db::Recordset note = db::OpenDatabase("Note_Abituali.mdb").OpenRecordset("Note_Abituali");
    const char* criterio = "NumeroHotel = 1 and Tipo = ? and CodiceCliente = ?";
    // Goes through all notes of this kind and customer, kept under hotel 1, and gathers the urgent
    // ones into a single message. With none, box stays empty and nothing is shown.
    for (note.FindFirst(criterio, {tipo, codice}); !note.NoMatch(); note.FindNext(criterio, {tipo, codice}))
        if (note["Urgente"].AsLong() == 1) box += note["Nota"].AsString() + "\r\n";
    if (box > " ") forms::MsgBox(box, forms::vbInformation + forms::vbOKOnly, "Informazioni urgenti");
}

}  // namespace

void ApriAnagrPreventivi() { forms::App().Get<AnagrPreventivi>().Show(forms::vbModal); }

AnagrPreventivi::AnagrPreventivi() : Form("AnagrPreventivi") {
    Disegna();
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

void AnagrPreventivi::Form_Load() { CentreOnScreen(); }

void AnagrPreventivi::Form_Activate() {
    {
        // The inner block ends the recordset before the focus moves.
        db::Recordset rs = Anagrafica();
        if (rs.FindFirst(DelPreventivo, {G().NumeroHotel, G().NumeroPreventivo})) {
            for (int i = 0; i < NumeroCaselle; ++i) Text1(i).SetText(rs[Campi[i]].AsString());
        } else {
            // Starts at 1: when the quote has no row yet, the name already in box 0 is left as it
            // is while the other boxes are emptied.
            for (int i = 1; i < NumeroCaselle; ++i) Text1(i).SetText("");
        }
    }
    Text1(0).SetFocus();
}

void AnagrPreventivi::Text1_GotFocus(int Index) { core::SelezionaTesto(Text1(Index)); }

void AnagrPreventivi::Normalizza(int Index) { Text1(Index).SetText(FormattaCampo(Text1(Index).Text(), 0)); }

// Enter goes forward and Escape back, and both tidy the box being left. Index + 1 stays within the
// boxes because the last one is handled apart.
void AnagrPreventivi::Text1_KeyPress(int Index, int& KeyAscii) {
    if (core::PresoInvio(KeyAscii)) {
        Normalizza(Index);
        if (Index == 0) {
            // Enter on a blank name does nothing more: no search is made and the focus stays.
            if (text::Trim(Text1(0).Text()).empty()) return;
            CercaNome();
        } else if (Index == CasellaNota) {
            Tasto(0).SetFocus();
        } else {
            Text1(Index + 1).SetFocus();
        }
    } else if (KeyAscii == forms::vbKeyEscape) {
        KeyAscii = 0;
        Normalizza(Index);
        if (Index == 0) {
            // Escape in the first box acts as the third button and closes the form without saving.
            Tasto_Click(2);
        } else {
            Text1(Index - 1).SetFocus();
        }
    }
}

bool AnagrPreventivi::Proponi(db::Recordset& rs, int16_t hotel, const std::string& titolo, int icona,
                              bool abituale) {
    // Offers the hotel's rows one at a time: No goes to the next, Cancel gives up, Yes returns
    // true. After Yes, rs still stands on the accepted row, and the callers read its fields from
    // there. The third button, Cancel, is the default, so an Enter pressed by habit accepts
    // nobody.
    for (rs.FindFirst(DelHotel, {hotel}); !rs.NoMatch(); rs.FindNext(DelHotel, {hotel})) {
        const int r = forms::MsgBox(Messaggio(rs, abituale),
                                    forms::vbYesNoCancel + icona + forms::vbDefaultButton3, titolo);
        if (r == forms::vbYes) return true;
        if (r == forms::vbCancel) return false;
    }
    return false;
}

void AnagrPreventivi::CercaNome() {
    const std::string nome = text::Trim(Text1(0).Text());
    // A search by beginning: for "ROSSI" the range runs from "ROSSI" to "ROSSI\xFF" and takes in
    // "ROSSI MARIO".
    const db::Params intervallo{nome, nome + "\xFF"};
    core::CercaIndesiderati([&] {
        db::Recordset rs = db::OpenDatabase(core::FileIndesiderati).OpenRecordset(NomiDa, intervallo);
        // A Yes among the unwanted customers of the current hotel only shows their notes. No box
        // is filled, and the search in the regular register follows all the same.
        if (Proponi(rs, G().NumeroHotel, "Clienti Indesiderati", forms::vbExclamation, false))
            MostraNote(core::NotaIndesiderato, rs["Codice"].AsLong());
    });
    db::Recordset rs = db::OpenDatabase("ClientiAbituali.mdb").OpenRecordset(NomiDa, intervallo);
    if (Proponi(rs, HotelRegistro, "Clienti Abituali", forms::vbQuestion, true)) {
        MostraNote(core::NotaCliente, rs["Codice"].AsLong());
        // These columns pair by position with the first eight boxes, whose own names differ:
        // Localita fills "Città" and Telefono1 fills "Telefono".
        const char* dalRegistro[] = {"CognomeNome", "Indirizzo", "CAP",     "Localita",
                                     "Provincia",   "Nazione",   "Telefono1", "Fax"};
        for (int i = 0; i < 8; ++i) Text1(i).SetText(rs[dalRegistro[i]].AsString());
        // The last four boxes, from e-mail to notes, are not taken from the register. They are
        // overwritten with a space, so what was typed there for another customer does not remain.
        for (int i = 8; i < NumeroCaselle; ++i) Text1(i).SetText(" ");
    }
    // Reached whether or not a customer was accepted, so a new name can simply be completed by
    // hand.
    Text1(1).SetFocus();
}

void AnagrPreventivi::Tasto_Click(int Index) {
    switch (Index) {
    case 0: Registra(); break;
    case 1: Cancella(); break;
    case 2: Unload(); break;
    default: break;
    }
}

void AnagrPreventivi::Registra() {
    for (int i = 0; i < NumeroCaselle; ++i) Normalizza(i);
    // With a blank name nothing is saved, but the form still closes.
    if (!text::Trim(Text1(0).Text()).empty()) {
        db::Recordset rs = Anagrafica();
        core::ModificaOAggiungi(rs, DelPreventivo, {G().NumeroHotel, G().NumeroPreventivo});
        // The two keys are written as well as the boxes, since a newly added row has to carry them
        // to be found again by DelPreventivo.
        rs["NumeroHotel"] = G().NumeroHotel;
        rs["Preventivo"] = G().NumeroPreventivo;
        for (int i = 0; i < NumeroCaselle; ++i) rs[Campi[i]] = Text1(i).Text();
        rs.Update();
    }
    Unload();
}

void AnagrPreventivi::Cancella() {
    // Works on the stored row only: the form stays open and the boxes keep their text, so saving
    // afterwards would store the customer again. A blank name or a missing row leaves the file
    // untouched.
    if (text::Trim(Text1(0).Text()).empty()) return;
    db::Recordset rs = Anagrafica();
    if (rs.FindFirst(DelPreventivo, {G().NumeroHotel, G().NumeroPreventivo})) rs.Delete();
}

}  // namespace quotes
