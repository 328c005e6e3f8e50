// The code archive: layout by code type, pick lists, list, Enter in the card
// fields, the pick and list handlers, and the five commands. Every event
// opens the type's file for its own work; values reach the criteria bound.
#include "settings/ArchCodici.h"

#include <array>
#include <optional>
#include <set>
#include <string>

#include "core/accesso.h"
#include "core/campi.h"
#include "core/colonne.h"
#include "core/disponi_colonne.h"
#include "core/globals.h"
#include "core/valori_digitati.h"
#include "core/storico.h"
#include "core/testo.h"
#include "platform/text/text.h"
#include "printing/aperture.h"
#include "settings/Colori.h"

namespace settings {

using core::FormattaCampo;
using core::G;

namespace {

// The entries of the pick list for type 4, in the order shown. A pick stores the first five
// characters of its entry, such as "CARTA" or "TRAVE", and Invio finds the entry again by those
// five, so a new form of payment must differ from the others within them.
const std::array<const char*, 6> FormePagamento{"CARTA DI CREDITO", "CONTANTI",    "EXTRA CASSA",
                                                "BUONO PASTO",      "COMMISSIONI", "TRAVEL CARD"};

// The placeholders are bound in this order: hotel, type, value. A municipality is saved and
// deleted by NomeUno, its name being its key there; the other types are saved and deleted by
// CodiceUno.
const char* const CodiceUno = "NumeroHotel = ? and Tipo = ? and Sigla = ?";
const char* const NomeUno = "NumeroHotel = ? and Tipo = ? and Descrizione = ?";
const char* const DelTipo = "NumeroHotel = ? and Tipo = ?";

// campi holds the indexes of Text1 and Label2 to show, liste those of Combo1, and lunghezza the
// longest code Text1(0) accepts.
struct Aspetto {
    const char* titolo;
    std::set<int> campi, liste;
    int lunghezza;
};

// A type without a case of its own gets code and description, no pick list, six characters and an
// empty title. No length here may exceed six, since List1_Click takes a code from the first six
// characters of a list row.
Aspetto AspettoDi(int tipo) {
    switch (tipo) {
    case 0: return {"Scheda Codici Nazioni ", {0, 1}, {}, 5};
    case 1: return {"Scheda Codici Regioni ", {0, 1, 5}, {2}, 3};
    case 2: return {"Scheda Codici Province ", {0, 1, 2, 4, 5}, {1, 2}, 3};
    case 3: return {"Scheda Codici Comuni ", {0, 1, 2, 3, 4, 5}, {0, 1, 2}, 6};
    case 4: return {"Scheda Codici Forme di Pagamento ", {0, 1, 2, 5}, {2}, 6};
    case 5: return {"Scheda Codici Documenti ", {0, 1}, {}, 6};
    case 6: return {"Scheda Codici Tipo Clienti ", {0, 1}, {}, 6};
    case 7: return {"Scheda Codici Operatori ", {0, 1}, {}, 6};
    case 15: return {"Scheda Codici Etichette/Titoli ", {0, 1}, {}, 6};
    default: return {"", {0, 1}, {}, 6};
    }
}

// The recordset is not narrowed to a type or a hotel: whoever searches it must name both in the
// criterion, or rows of other hotels and types would match.
db::Recordset Tabella(int tipo) { return db::OpenDatabase(FileCodici(tipo)).OpenRecordset("CodiciVari"); }

// The row of the code type with this code (or municipality name), nullopt when none.
std::optional<db::Recordset> Trova(int tipo, const char* criterio, const std::string& valore) {
    db::Recordset rs = Tabella(tipo);
    if (!rs.FindFirst(criterio, {G().NumeroHotel, tipo, valore})) return std::nullopt;
    return rs;
}

std::string Campo(db::Recordset& rs, const char* nome) { return rs[nome].AsString(); }

}  // namespace

const char* FileCodici(int tipo) { return tipo >= 0 && tipo <= 3 ? "Comuni.mdb" : "CodiciVari.mdb"; }

ArchCodici::ArchCodici() : Form("ArchCodici") {
    Disegna();
    DichiaraCommissione();
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    Combo1.Click = [this](int i) { Combo1_Click(i); };
    List1.Click = [this](int) { List1_Click(); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

// Read from the globals at each call, so a handler follows a changed type at once, while fields,
// pick lists and columns follow it at the next activation.
int ArchCodici::Tipo() const { return G().TipoCodice; }

// "C.A.P." holds a payment form's commission for type 4, a per-cent sign
// after it as its unit; for every other type it is a postal code, a text.
void ArchCodici::DichiaraCommissione() {
    // Runs in the constructor and again at each activation, since the type may differ by then. The
    // other branch empties the tag, so that a box once declared as a commission does not keep that
    // declaration when it holds a postal code.
    if (Tipo() == 4)
        core::DichiaraColonna(Text1(2), "% Comm.", FileCodici(4), "CodiciVari", "CAP", "%");
    else
        Text1(2).SetTag("");
}

void ArchCodici::Form_Load() { CentreOnScreen(); }

// Adapts the one form to the current type, then refills the pick lists and the list. It runs again
// when the form comes back to the front, for instance after the colours dialog: the list returns
// to the type's rows, but no text box is written, so what was typed on the card survives.
void ArchCodici::Form_Activate() {
    const int tipo = Tipo();
    const Aspetto a = AspettoDi(tipo);
    DichiaraCommissione();
    // An operator's code is a personal access code. It is masked while typed, and the list, which
    // has the code as its first column, is hidden for the same type.
    Text1(0).SetMaxLength(a.lunghezza).SetPasswordChar(tipo == 7 ? "*" : "");
    List1->SetVisible(tipo != 7);
    SSFrame1->SetCaption(a.titolo);
    for (int i = 0; i <= 5; ++i) {
        Text1(i).SetVisible(a.campi.count(i) != 0);
        Label2(i).SetVisible(a.campi.count(i) != 0);
    }
    for (int i = 0; i <= 2; ++i) Combo1(i).SetVisible(a.liste.count(i) != 0);
    Label2(2).SetCaption(tipo == 4 ? "% Comm. : " : "C.A.P. .......:");
    Label2(5).SetCaption(tipo == 4 ? "Tipo Pag. : " : "Nazione ....:");
    Tasto(4).SetVisible(tipo == 6);

    // CaricaFormeP selects its first entry. Were the pick handler to run on that, it would write
    // "CARTA" into Text1(5) without the user having picked anything.
    posizionando_ = true;
    try {
        if (tipo >= 1 && tipo <= 3) CaricaNazioni();
        if (tipo == 2 || tipo == 3) CaricaRegioni();
        if (tipo == 3) CaricaProvince();
        if (tipo == 4) CaricaFormeP();
    } catch (...) {
        // The flag must be released on a failure too: left set, it would make Combo1_Click ignore
        // the user's picks from then on.
        posizionando_ = false;
        throw;
    }
    posizionando_ = false;

    // The columns come first, because CaricaLista lays out its rows by the ColonneLista1 that this
    // call sets.
    ImpostaColonne();
    CaricaLista(DelTipo, {G().NumeroHotel, tipo}, 100);
    Text1(0).SetFocus();
}

void ArchCodici::CaricaFormeP() {
    Combo1(2).Clear();
    for (const char* forma : FormePagamento) Combo1(2).AddItem(forma);
    Combo1(2).SetListIndex(0);
}

// Pick list and code type add up to 2 in each of these three pairs. Combo1_Click relies on it when
// it turns a list's index back into a type.
void ArchCodici::CaricaNazioni() { CaricaLuoghi(2, 0); }
void ArchCodici::CaricaProvince() { CaricaLuoghi(0, 2); }
void ArchCodici::CaricaRegioni() { CaricaLuoghi(1, 1); }

// The query narrows the rows to the type and the criterion narrows them to the hotel, so places of
// another hotel are not offered. The list is cleared first because each activation fills it again.
void ArchCodici::CaricaLuoghi(int combo, int tipo) {
    Combo1(combo).Clear();
    db::Recordset rs =
        db::OpenDatabase("Comuni.mdb").OpenRecordset("SELECT * FROM CodiciVari WHERE Tipo = ?", {tipo});
    const db::Params valori{G().NumeroHotel, tipo};
    for (rs.FindFirst(DelTipo, valori); !rs.NoMatch(); rs.FindNext(DelTipo, valori))
        Combo1(combo).AddItem(Campo(rs, "Descrizione"));
}

void ArchCodici::ImpostaColonne() {
    core::LayoutColonne& c = G().ColonneLista1;
    switch (Tipo()) {
    case 1:
        core::DisponiColonne(c, {{"Sigla", "Sigla", 7}, {"Descrizione", "Descrizione", 40}, {"Nazione", "Nazione", 5}});
        break;
    case 2:
    case 3:
        // List1_Click cuts the name out of a row by position. Sigla takes 7 characters and one
        // blank, so Descrizione starts at character 9 and is 30 long; a change to either width
        // must be made there too.
        core::DisponiColonne(c, {{"Sigla", "Sigla", 7},
                                 {"Descrizione", "Descrizione", 30},
                                 {"C.A.P.", "CAP", 8},
                                 {"Prov.", "Provincia", 5},
                                 {"Reg.", "Regione", 3},
                                 {"Naz.", "Nazione", 5}});
        break;
    case 4:
        // A payment form has no columns of its own in the table: its kind is kept in Nazione and
        // its commission in CAP.
        core::DisponiColonne(c, {{"Sigla", "Sigla", 7},
                                 {"Descrizione", "Descrizione", 40},
                                 {"Tipo", "Nazione", 5},
                                 {"Comm.", "CAP", 5}});
        break;
    default:
        core::DisponiColonne(c, {{"Sigla", "Sigla", 7}, {"Descrizione", "Descrizione", 40}});
        break;
    }
}

void ArchCodici::CaricaLista(const std::string& criterio, const db::Params& valori, int limite) {
    const int tipo = Tipo();
    db::Database d = db::OpenDatabase(FileCodici(tipo));
    db::Recordset rs = tipo >= 0 && tipo <= 3
                           ? d.OpenRecordset("SELECT * FROM CodiciVari WHERE Tipo = ?", {tipo})
                           : d.OpenRecordset("CodiciVari");
    core::CaricaListaColonne(rs, criterio, valori, *List1, *Label1, G().ColonneLista1, limite);
}

// The pick list selects the place's name (the last equal entry); nothing
// changes when the code has no row or no entry bears its name.
void ArchCodici::PosizionaLuogo(int combo, int tipo, const std::string& sigla) {
    auto rs = Trova(tipo, CodiceUno, sigla);
    if (!rs) return;
    const std::string nome = Campo(*rs, "Descrizione");
    forms::Control& lista = Combo1(combo);
    for (int i = lista.ListCount() - 1; i >= 0; --i) {
        if (lista.List(i) != nome) continue;
        // Without the flag the selection would run Combo1_Click, which looks the name up again,
        // writes the code it finds into the field and moves the focus on through Invio.
        posizionando_ = true;
        lista.SetListIndex(i);
        posizionando_ = false;
        return;
    }
}

void ArchCodici::Text1_GotFocus(int Index) { core::SelezionaTesto(Text1(Index)); }

void ArchCodici::Text1_KeyPress(int Index, int& KeyAscii) {
    if (core::PresoInvio(KeyAscii)) Invio(Index);
}

// A payment form's commission is a number, checked before anything cleans
// it: "abc" is no 0, nor "1e9" 19. A per-cent sign after it is its unit.
bool ArchCodici::CommissioneValida() {
    // Other types pass unchecked, since their field 2 is a postal code or not shown at all. For
    // type 4 the check depends on the declaration made by DichiaraCommissione.
    if (Tipo() != 4) return true;
    return core::CasellaDichiarataAccettata(Text1(2), Caption());
}

// Keeps the rows together with the criterion and the values that found them. Registra compares
// both with its own key to tell whether this reading belongs to the code being saved.
void ArchCodici::Leggi(const char* criterio, const db::Params& valori) {
    letta_ = core::LeggiRighe(FileCodici(Tipo()), "CodiciVari", criterio, valori);
}

// Does the work of Enter in a card field: cleans the text, looks up what the field names and moves
// the focus on. Picks, list clicks and a refused save call it too, so the card is filled the same
// way from each of them.
void ArchCodici::Invio(int Index) {
    const int tipo = Tipo();
    if (Index == 2 && !CommissioneValida()) return;
    Text1(Index).SetText(FormattaCampo(std::string_view(Text1(Index).Text()), 0));
    // Looks one field ahead and no further: when that field is hidden the focus goes to
    // "&Registra". For type 6, Enter in the description asks for field 2, which is not shown, and
    // lands on the button.
    auto avanti = [this](int campo) {
        if (Mostrato(campo))
            Text1(campo).SetFocus();
        else
            Tasto(0).SetFocus();
    };
    switch (Index) {
    case 0: {
        // The reading kept for the save is taken before the one shown. A change made by another
        // workstation between the two then makes the save refuse, instead of being overwritten
        // unnoticed.
        Leggi(CodiceUno, {G().NumeroHotel, tipo, Text1(0).Text()});
        auto trovato = Trova(tipo, CodiceUno, Text1(0).Text());
        std::set<int> altri;
        if (tipo == 1) altri = {5};
        if (tipo == 2) altri = {2, 4, 5};
        if (tipo == 3) altri = {2, 3, 4, 5};
        if (tipo == 4) altri = {2, 5};
        // An unknown code is taken as a new one: the fields are emptied for typing, while the pick
        // lists keep their last selection.
        if (!trovato) {
            Text1(1).SetText("");
            for (int i : altri) Text1(i).SetText("");
        } else {
            db::Recordset& rs = *trovato;
            // The order is that of the Text1 indexes, which lets nomi[i] name the column of field
            // i.
            const char* nomi[] = {"Sigla", "Descrizione", "CAP", "Provincia", "Regione", "Nazione"};
            Text1(0).SetText(Campo(rs, "Sigla"));
            Text1(1).SetText(Campo(rs, "Descrizione"));
            for (int i : altri) Text1(i).SetText(Campo(rs, nomi[i]));
            if (tipo == 3) PosizionaLuogo(0, 2, Text1(3).Text());
            if (tipo == 2 || tipo == 3) PosizionaLuogo(1, 1, Text1(4).Text());
            if (tipo >= 1 && tipo <= 3) PosizionaLuogo(2, 0, Text1(5).Text());
            if (tipo == 4) {
                // Only five characters of the kind are stored, so the entries are compared by
                // their first five: "TRAVE" selects "TRAVEL CARD". A kind that matches no entry
                // leaves the selection as it was.
                const std::string genere = text::Left(Text1(5).Text(), 5);
                for (int i = 0; i < Combo1(2).ListCount(); ++i) {
                    if (text::Left(Combo1(2).List(i), 5) != genere) continue;
                    posizionando_ = true;
                    Combo1(2).SetListIndex(i);
                    posizionando_ = false;
                    break;
                }
            }
        }
        Text1(1).SetFocus();
        break;
    }
    case 1: {
        const std::string nome = Text1(1).Text();
        const std::string criterio = "NumeroHotel = ? and Tipo = ? and Descrizione >= ? and Descrizione <= ?";
        // The upper bound turns the comparison into a search by beginning: "A" to "A\xFF" takes in
        // AGENZIA and AZIENDE and leaves out PRIVATI. The list alone changes; the card keeps what
        // was typed.
        const db::Params valori{G().NumeroHotel, tipo, nome, nome + "\xFF"};
        db::Recordset rs =
            db::OpenDatabase(FileCodici(tipo)).OpenRecordset("SELECT * FROM CodiciVari WHERE " + criterio, valori);
        core::CaricaListaColonne(rs, criterio, valori, *List1, *Label1, G().ColonneLista1, 100);
        avanti(2);
        break;
    }
    case 2: avanti(3); break;
    case 3:
        PosizionaLuogo(0, 2, Text1(3).Text());
        avanti(4);
        break;
    case 4:
        PosizionaLuogo(1, 1, Text1(4).Text());
        avanti(5);
        break;
    case 5:
        // For type 4 the same field holds the kind of payment and the same pick list the payment
        // forms, so no nation may be looked up.
        if (tipo >= 1 && tipo <= 3) PosizionaLuogo(2, 0, Text1(5).Text());
        Tasto(0).SetFocus();
        break;
    }
}

void ArchCodici::Combo1_Click(int Index) {
    if (posizionando_) return;
    const int tipo = Tipo();
    forms::Control& lista = Combo1(Index);
    if (lista.ListIndex() < 0) return;
    const std::string scelta = lista.List(lista.ListIndex());
    if (tipo == 4) {
        if (Index == 2) Text1(5).SetText(text::Left(scelta, 5));
        return;
    }
    if (tipo < 1 || tipo > 3) return;
    // For the region list, Index 1, this gives code type 2 - 1 = 1 and field 3 + 1 = 4.
    const int tipoLista = 2 - Index;  // provinces, regions, nations
    const int campo = 3 + Index;
    auto rs = Trova(tipoLista, NomeUno, scelta);
    if (!rs) return;
    Text1(campo).SetText(Campo(*rs, "Sigla"));
    Invio(campo);
}

void ArchCodici::List1_Click() {
    if (List1->ListIndex() < 0) return;
    const std::string riga = List1->List(List1->ListIndex());
    const int tipo = Tipo();
    if (tipo == 3) {
        // In "H501    ROMA" the code and its padding fill characters 1 to 7, character 8 is the
        // blank between columns, and the name begins at 9.
        const std::string nome = text::Trim(text::Mid(riga, 9, 30));
        Leggi(NomeUno, {G().NumeroHotel, 3, nome});
        if (auto trovato = Trova(3, NomeUno, nome)) {
            db::Recordset& rs = *trovato;
            const char* nomi[] = {"Sigla", "Descrizione", "CAP", "Provincia", "Regione", "Nazione"};
            for (int i = 0; i <= 5; ++i) Text1(i).SetText(Campo(rs, nomi[i]));
        }
    } else if (auto trovato = Trova(tipo, CodiceUno, text::RTrim(text::Left(riga, 6)))) {
        // The code fits in six characters although its column has seven; the padding is cut off
        // before the search, and Invio then loads the card as if the code had been typed.
        Text1(0).SetText(Campo(*trovato, "Sigla"));
        Invio(0);
    }
    Text1(1).SetFocus();
}

void ArchCodici::Tasto_Click(int Index) {
    switch (Index) {
    case 0: Registra(); break;
    case 1: Cancella(); break;
    case 2: Stampa(); break;
    case 3: Unload(); break;
    case 4: ApriColori(); break;
    }
}

// Saves the card under its key: the name for a municipality, the code for the rest. The fields are
// first brought to their stored form, then written only if the row is still as read, and last the
// list is reloaded from the saved entry.
void ArchCodici::Registra() {
    if (!CommissioneValida()) return;
    const int tipo = Tipo();
    auto testo = [this](int i) { return FormattaCampo(std::string_view(Text1(i).Text()), 0); };
    const std::string sigla = testo(0), nome = testo(1);
    // Columns that the type does not use are stored as one blank, not as empty text.
    std::string cap = " ", provincia = " ", regione = " ", nazione = " ", descrizione = nome;
    if (tipo == 15) descrizione = text::Left(nome, 20);
    if (tipo >= 1 && tipo <= 3) nazione = text::Left(testo(5), 5);
    if (tipo == 2 || tipo == 3) {
        cap = testo(2);
        regione = text::Left(testo(4), 3);
        // A province has no province field on its card: its own code is stored as its Provincia,
        // so LT gets LT.
        provincia = tipo == 2 ? sigla : text::Left(testo(3), 3);
    }
    if (tipo == 4) {
        // The number the check read, in one form: "1.000" is stored as the
        // thousand it was taken for, never left for a later reading to guess.
        cap = core::CifreEsatte(core::NumeroLetto(Text1(2)).value_or(0.0));
        nazione = text::Left(testo(5), 5);
    }

    // A code the card did not read (typed and saved without Enter) is
    // written as typed: the card holds nothing read of it to be stale.
    const char* const chiave = tipo == 3 ? NomeUno : CodiceUno;
    const db::Params valori{G().NumeroHotel, tipo, tipo == 3 ? nome : sigla};
    // The values are compared as well as the criterion: a card read for CC and then retyped as CI
    // is read afresh for CI, not checked against the row of CC.
    if (!letta_ || letta_->criterio != chiave || letta_->valori != valori) Leggi(chiave, valori);
    const bool scritto = core::ScriviSeComeLette(
        *letta_, Caption(),
        "Il codice " + (tipo == 3 ? nome : sigla) +
            " è stato modificato da un'altra postazione dopo la lettura: nulla è stato registrato.\r\n"
            "Il codice viene riletto.",
        [&] {
            db::Recordset rs = Tabella(tipo);
            // The key columns are written below as well, because the row may be a new one. For a
            // municipality Sigla is not part of the key, so a save under the same name replaces
            // its code.
            core::ModificaOAggiungi(rs, chiave, valori);
            rs["NumeroHotel"] = G().NumeroHotel;
            rs["Tipo"] = tipo;
            rs["Sigla"] = sigla;
            rs["Descrizione"] = descrizione;
            rs["CAP"] = cap;
            rs["Provincia"] = provincia;
            rs["Regione"] = regione;
            rs["Nazione"] = nazione;
            rs.Update();
        });
    if (!scritto) {
        // The card shows the code as stored now, nothing of what was typed over it.
        if (tipo != 3) {
            // Invio reads the row again, which also renews letta_, so a second save is checked
            // against what the card now shows.
            Text1(0).SetText(sigla);
            Invio(0);
        } else {
            Leggi(NomeUno, valori);
            if (auto trovato = Trova(3, NomeUno, nome)) {
                const char* nomi[] = {"Sigla", "Descrizione", "CAP", "Provincia", "Regione", "Nazione"};
                for (int i = 0; i <= 5; ++i) Text1(i).SetText(Campo(*trovato, nomi[i]));
            }
        }
        return;
    }

    if (tipo != 3) {
        CaricaLista("NumeroHotel = ? and Tipo = ? and Sigla >= ?", {G().NumeroHotel, tipo, sigla}, 9999);
    } else {
        // A municipality is keyed by its name: the list shows the names that
        // begin with it, as the name search does, so the town just stored is
        // there to see (the list left by that search could not hold it yet).
        CaricaLista("NumeroHotel = ? and Tipo = ? and Descrizione >= ? and Descrizione <= ?",
                    {G().NumeroHotel, tipo, nome, nome + "\xFF"}, 100);
    }
    Text1(0).SetFocus();
}

void ArchCodici::Cancella() {
    // The log row names who deletes, identified for it.
    if (core::ConfermaCancellazione("Cancella Codici")) {
        const int tipo = Tipo();
        db::Recordset rs = Tabella(tipo);
        const char* const criterio = tipo == 3 ? NomeUno : CodiceUno;
        const db::Params valori{G().NumeroHotel, tipo,
                                FormattaCampo(std::string_view(Text1(tipo == 3 ? 1 : 0).Text()), 0)};
        if (rs.FindFirst(criterio, valori)) {
            // An operator's code is a personal access code: the log names the
            // operator only.
            const std::string codice = tipo == 7 ? std::string() : Campo(rs, "Sigla") + " - ";
            // The text is put together before the deletion, while the row's fields can still be
            // read.
            const std::string voce = "Cancellato Codice : " + codice + Campo(rs, "Descrizione");
            // The row and its log row: both or neither.
            core::ScritturaConStorico("Cancella codice", {{FileCodici(tipo), "CodiciVari", criterio, valori}}, "AB",
                                      FormattaCampo(std::string_view(G().OperatoreCorrente), 0), {voce},
                                      [&] { rs.Delete(); });
        }
        if (tipo != 3) CaricaLista(DelTipo, {G().NumeroHotel, tipo}, 9999);
    }
    Text1(0).SetFocus();
}

void ArchCodici::Stampa() {
    const int tipo = Tipo();
    // The name picks the listing's definition, Comuni.stp or Codici_Vari.stp.
    G().NomeStampa = tipo >= 0 && tipo <= 3 ? "Comuni" : "Codici_Vari";
    printing::ApriStampa();
}

// The dialog takes its subject from the globals, which are therefore set before it is shown: code
// "ag" is passed as "XAG". A blank code opens nothing.
void ArchCodici::ApriColori() {
    const std::string codice = text::Trim(Text1(0).Text());
    if (codice.empty()) return;
    G().TipoUtenteColori = "X" + FormattaCampo(std::string_view(codice), 0);
    G().CodiceUtenteColori = 6;
    forms::App().Get<Colori>().Show(forms::vbModal);
}

}  // namespace settings
