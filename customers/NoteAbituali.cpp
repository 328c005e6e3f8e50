// The notes dialog: the owner's list and special notes at load, the owner
// checked and the number box rebuilt at every activation, the number choice,
// the five commands and the mail hand-over. Every step opens the notes file
// for its own work; values reach the criteria bound.
#include "customers/NoteAbituali.h"

#include <algorithm>
#include <string>

#include "core/campi.h"
#include "core/colonne.h"
#include "core/esito_scrittura.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/righe_lette.h"
#include "core/valori_digitati.h"
#include "customers/aperture.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "printing/aperture.h"

namespace customers {

namespace {

constexpr const char* Titolo = "Gestione annotazioni";
constexpr int32_t NotaPreferenze = 9998, NotaEmail = 9999;
// Numbers offered at the end of the box, never counted for the next number.
constexpr int32_t NotaFissa1 = 888, NotaFissa2 = 889;
// Width of the number column: four digits and the blank before them.
constexpr int LarghezzaNumero = 5;

constexpr const char* NotaDelProprietario = "NumeroHotel = 1 and Tipo = ? and CodiceCliente = ? and NumeroNota = ?";

// The owner's notes in number order: the list, and so the next number,
// follow the key whatever order the rows were written in.
db::Recordset Note(int16_t tipo, int32_t codice) {
    return db::OpenDatabase("Note_Abituali.mdb")
        .OpenRecordset("SELECT * FROM Note_Abituali WHERE NumeroHotel = 1 AND Tipo = ? AND CodiceCliente = ? "
                       "ORDER BY NumeroNota",
                       {tipo, codice});
}

struct Registro {
    const char* file;
    const char* tabella;
    const char* nome;
};

Registro RegistroDi(int16_t tipo) {
    switch (tipo) {
    case 2: return {"DitteAbituali.mdb", "DitteAbituali", "RagioneSociale"};
    case 3: return {"AgenzieAbituali.mdb", "AgenzieAbituali", "RagioneSociale"};
    case 4: return {"ClientiIndesiderati.mdb", "ClientiAbituali", "CognomeNome"};
    default: return {"ClientiAbituali.mdb", "ClientiAbituali", "CognomeNome"};
    }
}

// A save or a deletion over notes another workstation changed since they were read.
std::string Superate(int32_t codice) {
    return "Le note della scheda n. " + std::to_string(codice) +
           " sono state modificate da un'altra postazione dopo la lettura: nulla è stato registrato.\r\n"
           "Le note vengono rilette.";
}

void Avviso(const db::Error& e) {
    forms::MsgBox("Errore nell'archivio delle note:\r\n" + e.Description(), forms::vbExclamation, Titolo);
}

bool Vuoto(const std::string& s) { return text::Trim(s).empty(); }

// Adds the note or changes it in place.
void ScriviNota(db::Recordset& rs, int16_t tipo, int32_t codice, int32_t numero, int urgente, const std::string& nota) {
    if (rs.FindFirst(NotaDelProprietario, {tipo, codice, numero})) {
        rs.Edit();
    } else {
        rs.AddNew();
    }
    rs["NumeroHotel"] = 1;
    rs["Tipo"] = tipo;
    rs["CodiceCliente"] = codice;
    rs["NumeroNota"] = numero;
    rs["Urgente"] = urgente;
    rs["Nota"] = nota;
    rs.Update();
}

}  // namespace

void ApriNoteAbituali(int16_t tipo, int32_t codice) {
    NoteAbituali& f = forms::App().Get<NoteAbituali>();
    f.TipoCodice = tipo;
    f.CodiceAnagrafica = codice;
    f.Show(forms::vbModal);
}

NoteAbituali::NoteAbituali() : Form("NoteAbituali") {
    Disegna();
    Combo1.Click = [this](int) { Combo1_Click(); };
    List1.Click = [this](int) { List1_Click(); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
    Combo1.KeyPress = [this](int, int& k) {
        if (k != forms::vbKeyReturn) return;
        k = 0;
        core::CasellaDichiarataAccettata(*Combo1, Titolo);
    };
    Text1.KeyPress = [this](int, int& k) { Testo_KeyPress(1, k); };
    Text2.KeyPress = [this](int, int& k) { Testo_KeyPress(2, k); };
    Text3.KeyPress = [this](int, int& k) { Testo_KeyPress(3, k); };
    for (forms::ControlArray* a : {&Text1, &Text2, &Text3})
        a->GotFocus = [a](int) { core::SelezionaTesto(**a); };
}

void NoteAbituali::Form_Load() {
    CentreOnScreen();
    core::AzzeraColonne(colonne_);
    colonne_(1) = {"N.", "NumeroNota", LarghezzaNumero, "S", "R"};
    colonne_(2) = {"!!!", "Urgente", 3, "S", "L"};
    colonne_(3) = {"Nota", "Nota", 80, "S", "L"};
    try {
        Leggi();
    } catch (const db::Error& e) {
        Avviso(e);
    }
}

// The owner's notes, the e-mail and the preferences as stored now; the
// reading a save writes from is taken first.
void NoteAbituali::Leggi() {
    lette_ = core::LeggiRighe("Note_Abituali.mdb", "Note_Abituali", "NumeroHotel = 1 and Tipo = ? and CodiceCliente = ?",
                              {TipoCodice, CodiceAnagrafica});
    CaricaLista();
    db::Recordset rs = Note(TipoCodice, CodiceAnagrafica);
    Text3->SetText(rs.FindFirst("NumeroNota = ?", {NotaPreferenze}) ? rs["Nota"].AsString() : "");
    Text2->SetText(rs.FindFirst("NumeroNota = ?", {NotaEmail}) ? rs["Nota"].AsString() : "");
}

// After a write refused for a change made elsewhere: the notes as stored
// now, nothing of what was typed over them.
void NoteAbituali::Rileggi() {
    try {
        Leggi();
    } catch (const db::Error& e) {
        Avviso(e);
        return;
    }
    Text1->SetText("");
    Chk->SetValue(false);
    CaricaNumeri();
    Combo1->SetListIndex(0);
    Combo1->SetFocus();
}

void NoteAbituali::Form_Activate() {
    const Registro r = RegistroDi(TipoCodice);
    std::string nome;
    try {
        db::Recordset rs = db::OpenDatabase(r.file).OpenRecordset(r.tabella);
        if (!rs.FindFirst("NumeroHotel = 1 and Codice = ?", {CodiceAnagrafica})) {
            Unload();
            return;
        }
        nome = rs[r.nome].AsString();
    } catch (const db::Error& e) {
        Avviso(e);
        Unload();
        return;
    }
    SetCaption("Gestione annotazioni per " + nome);
    CaricaNumeri();
    Combo1->SetListIndex(0);
}

void NoteAbituali::CaricaLista() {
    db::Recordset rs = Note(TipoCodice, CodiceAnagrafica);
    core::CaricaListaColonne(rs, "NumeroNota < ?", {NotaPreferenze}, *List1, Label1(3), colonne_, 9999);
}

void NoteAbituali::CaricaNumeri() {
    Combo1->Clear();
    Combo1->AddItem("1");
    for (int i = 0; i < List1->ListCount(); ++i) {
        const auto n = static_cast<int32_t>(text::Val(text::Left(List1->List(i), LarghezzaNumero)));
        if (n != 1 && n != NotaFissa1 && n != NotaFissa2) Combo1->AddItem(std::to_string(n));
    }
    Combo1->AddItem("nuova");
    Combo1->AddItem(std::to_string(NotaFissa1));
    Combo1->AddItem(std::to_string(NotaFissa2));
    primaNuova_ = Combo1->ListCount();
}

// The number as the box's check read it; 0, which no note has, for a text it refuses.
int32_t NoteAbituali::NumeroScelto() const {
    return static_cast<int32_t>(core::InteroLetto(*Combo1).value_or(0));
}

void NoteAbituali::Combo1_Click() {
    const int i = Combo1->ListIndex();
    if (i < 0) return;
    if (Combo1->List(i) == "nuova") {
        NuovaNota();
    } else {
        MostraNota(static_cast<int32_t>(text::Val(Combo1->List(i))));
    }
}

void NoteAbituali::NuovaNota() {
    const int ultimo = Combo1->ListCount() - 1;
    int32_t prossimo = 2;
    if (List1->ListCount() > 0) {
        if (ultimo >= primaNuova_) {
            prossimo = static_cast<int32_t>(text::Val(Combo1->List(ultimo))) + 1;
        } else {
            // The entry before "nuova" is the highest number listed.
            const int nuova = primaNuova_ - 3;
            prossimo = static_cast<int32_t>(text::Val(Combo1->List(nuova - 1))) + 1;
        }
    }
    Combo1->AddItem(std::to_string(prossimo));
    Combo1->SetListIndex(Combo1->ListCount() - 1);
    Text1->SetText("");
    Text1->SetFocus();
}

void NoteAbituali::MostraNota(int32_t numero) {
    try {
        db::Recordset rs = Note(TipoCodice, CodiceAnagrafica);
        if (!rs.FindFirst("NumeroNota = ?", {numero})) return;
        Text1->SetText(rs["Nota"].IsNull() ? "" : rs["Nota"].AsString());
        Chk->SetValue(rs["Urgente"].AsLong() == 1);
    } catch (const db::Error& e) {
        Avviso(e);
    }
}

void NoteAbituali::List1_Click() {
    const int i = List1->ListIndex();
    if (i < 0 || !(List1->List(i) > " ")) return;
    const std::string numero = std::to_string(static_cast<int32_t>(text::Val(text::Left(List1->List(i), LarghezzaNumero))));
    for (int k = 0; k < Combo1->ListCount(); ++k) {
        if (Combo1->List(k) != numero) continue;
        // A number already chosen shows its note again all the same.
        if (Combo1->ListIndex() == k) Combo1_Click();
        else Combo1->SetListIndex(k);
        return;
    }
}

void NoteAbituali::Testo_KeyPress(int campo, int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    KeyAscii = 0;
    if (campo == 2) Text3->SetFocus();
    else Tasto(0).SetFocus();
}

void NoteAbituali::Tasto_Click(int Index) {
    switch (Index) {
    case 0: Registra(); break;
    case 1:
        core::G().NomeStampa = "Note_Abituali";
        printing::ApriStampa();
        break;
    case 2: Cancella(); break;
    case 3: Unload(); break;
    case 4: InviaEMail(); break;
    case 5: ApriStoricoNoteP(CodiceAnagrafica); break;
    default: break;
    }
}

void NoteAbituali::Registra() {
    const int32_t n = NumeroScelto();
    const bool nota = !Vuoto(Text1->Text());
    // The special notes have their own boxes; a number typed out of range
    // would overwrite them.
    if (nota && (n < 1 || n >= NotaPreferenze)) {
        forms::MsgBox("Numero nota non valido!", forms::vbExclamation, Titolo);
        Combo1->SetFocus();
        return;
    }
    try {
        // The note, the e-mail and the preferences of one card: all stored or
        // none, and only over the notes as this window read them.
        const bool scritte = core::ScriviSeComeLette(lette_, Titolo, Superate(CodiceAnagrafica), [&] {
            db::Database d = db::OpenDatabase("Note_Abituali.mdb");
            db::Transaction t(d);
            db::Recordset rs = d.OpenRecordset("Note_Abituali");
            if (nota) ScriviNota(rs, TipoCodice, CodiceAnagrafica, n, Chk->Value() == 1 ? 1 : 0, Text1->Text());
            if (Vuoto(Text2->Text())) {
                if (rs.FindFirst(NotaDelProprietario, {TipoCodice, CodiceAnagrafica, NotaEmail})) rs.Delete();
            } else {
                ScriviNota(rs, TipoCodice, CodiceAnagrafica, NotaEmail, 0, Text2->Text());
            }
            if (!Vuoto(Text3->Text())) ScriviNota(rs, TipoCodice, CodiceAnagrafica, NotaPreferenze, 0, Text3->Text());
            rs.Close();
            core::FallisciSe("note-scritte");
            t.Commit();
        });
        if (!scritte) {
            Rileggi();
            return;
        }
        CaricaLista();
    } catch (const db::Error& e) {
        if (core::NonFallitaLaScrittura(e)) throw;  // stored, or perhaps: said where every window says it
        Avviso(e);
        return;
    }
    CaricaNumeri();
    Combo1->SetListIndex(primaNuova_ - 3);
}

// Runs `cambia` on the register of notes (opened only when `apri`), then
// shows the list again; false when it failed, the user told.
bool NoteAbituali::CambiaNote(const std::function<void(db::Recordset&)>& cambia, bool apri) {
    try {
        if (apri && !core::ScriviSeComeLette(lette_, Titolo, Superate(CodiceAnagrafica), [&] {
                db::Recordset rs = db::OpenDatabase("Note_Abituali.mdb").OpenRecordset("Note_Abituali");
                cambia(rs);
            })) {
            Rileggi();
            return false;
        }
        CaricaLista();
    } catch (const db::Error& e) {
        if (core::NonFallitaLaScrittura(e)) throw;  // stored, or perhaps: said where every window says it
        Avviso(e);
        return false;
    }
    return true;
}

void NoteAbituali::Cancella() {
    if (!core::CasellaDichiarataAccettata(*Combo1, Titolo)) return;
    const int32_t n = NumeroScelto();
    // The special notes are not deleted from here: the register is not even opened for them.
    const bool cancellata = CambiaNote(
        [&](db::Recordset& rs) {
            if (rs.FindFirst(NotaDelProprietario, {TipoCodice, CodiceAnagrafica, n})) rs.Delete();
        },
        n >= 1 && n < NotaPreferenze);
    if (!cancellata) return;
    CaricaNumeri();
    Combo1->SetListIndex(0);
    Combo1->SetFocus();
}

void NoteAbituali::InviaEMail() {
    const std::string file = "e-mail" + std::to_string(files::PCLocal()) + ".txt";
    if (!files::WriteLines(file, {"<oggetto>", Text2->Text(), "<testo del messaggio>"})) {
        forms::MsgBox("Impossibile scrivere il file " + file + "!", forms::vbExclamation, Titolo);
        return;
    }
    std::string errore;
    if (!process::CurrentLauncher().StartProgram("Veride.exe", {}, errore))
        forms::MsgBox(errore, forms::vbExclamation, Titolo);
}

}  // namespace customers
