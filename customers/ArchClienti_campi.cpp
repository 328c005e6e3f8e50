// The card field by field: what getting the focus shows in the lists, Enter
// (normalising by the field's kind, then the card's own order), the pick
// lists of nations, customer types and label titles, the town and company
// look-ups, the market segments, and the function keys.
#include <filesystem>
#include <string>

#include "booking_records/InsSegmenti.h"
#include "core/copia_programma.h"
#include "core/accesso.h"
#include "core/campi.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/note_urgenti.h"
#include "core/passaggi.h"
#include "core/segmenti_clienti.h"
#include "core/storico.h"
#include "core/testo.h"
#include "customers/ArchClienti.h"
#include "customers/aperture.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "settings/ArchCodici.h"

namespace customers {

using core::FormattaCampo;
using core::G;
using forms::MsgBox;

namespace {

const char* const Tutti = "NumeroHotel = ? and CognomeNome >= ? and CognomeNome <= ?";

// Whether the suite folder is the data folder itself.
bool CartellaDati(const std::string& cartella) {
    if (cartella.empty()) return false;
    const auto percorso = files::Resolve(cartella);
    std::error_code ec;
    return percorso && std::filesystem::equivalent(*percorso, files::DataFolder(), ec);
}

enum class Classe { Testo, Data, Numero, Email };

Classe ClasseCampo(int i) {
    switch (i) {
    case 8: case 13: case 28: case 29: case 35: return Classe::Data;
    case 19: case 20: case 27: case 36: return Classe::Numero;
    case 37: return Classe::Email;
    default: return Classe::Testo;
    }
}

// Where Enter goes from each field once its text is accepted; 0 the save button.
int Successivo(int i) {
    switch (i) {
    case 2: return 34;
    case 34: return 3;
    case 13: return 35;
    case 35: return 14;
    case 27: return 30;
    case 30: return 36;
    case 36: return 28;
    case 29: return 31;
    case 33: return 37;
    case 37: return 0;
    default: return i + 1;
    }
}

// A code and its description as the pick lists show them.
std::string RigaCodice(db::Recordset& rs) {
    return text::PadRight(rs["Sigla"].AsString(), 6) + " " + rs["Descrizione"].AsString();
}

void Segnala(const db::Error& e) { MsgBox(e.Description(), forms::vbExclamation, "Archivio Clienti"); }

}  // namespace

bool ArchClienti::Vuoto(int Index) const { return text::Trim(Text1(Index).Text()).empty(); }

void ArchClienti::Text1_GotFocus(int Index) {
    ChiudiRicercaDitte();
    CampoCorrente = static_cast<int16_t>(Index);
    List3->SetVisible(Index == 6 || Index == 34);
    try {
        if (Index == 23 || Index == 22 || Index == 6 || Index == 34) {
            const bool nazioni = Index == 6 || Index == 34;
            db::Database d = db::OpenDatabase(nazioni ? "Comuni.mdb" : "CodiciVari.mdb");
            const int tipo = nazioni ? 0 : (Index == 22 ? 6 : 15);
            db::Recordset rs = d.OpenRecordset("SELECT * FROM CodiciVari WHERE Tipo = ?", {tipo});
            List1->Clear();
            for (; !rs.Eof(); rs.MoveNext())
                List1->AddItem(Index == 23 ? rs["Descrizione"].AsString() : RigaCodice(rs));
            Label2->SetCaption(nazioni ? "Lista Nazioni" : Index == 22 ? "Lista Tipologie Clienti" : "Lista Etichette/Titoli");
        }
        if (Index == 3 || Index == 7 || Index == 24)
            CaricaLista(text::Trim(CriterioLista.testo).empty() ? Criterio{Tutti, {1, "A", "ZZZ"}} : CriterioLista);
    } catch (const db::Error& e) {
        Segnala(e);
    }
    forms::Control& c = Text1(Index);
    if (text::Trim(c.Text()).empty()) c.SetText("");
    core::SelezionaTesto(c);
}

void ArchClienti::Text1_Change(int Index) {
    if (Index != 6 && Index != 34) return;
    List3->Clear();
    const std::string testo = Text1(CampoCorrente).Text();
    try {
        db::Recordset rs = db::OpenDatabase("Comuni.mdb")
                               .OpenRecordset("SELECT * FROM CodiciVari WHERE Tipo = ? ORDER BY Descrizione", {0});
        const char* criterio = "NumeroHotel = ? and Tipo = ? and Descrizione >= ? and Descrizione <= ?";
        const db::Params valori{1, 0, testo, testo + "\xFF"};
        for (rs.FindFirst(criterio, valori); !rs.NoMatch(); rs.FindNext(criterio, valori))
            List3->AddItem(text::PadRight(text::Left(rs["Descrizione"].AsString(), 30), 30) + " " +
                           rs["Sigla"].AsString());
    } catch (const db::Error& e) {
        Segnala(e);
    }
}

void ArchClienti::ListaCodici(int Index) {
    const std::string riga = List1->List(List1->ListIndex());
    Text1(Index).SetText(text::Left(riga, Index == 23 ? 20 : 6));
    Text1(Index == 23 ? 24 : 23).SetFocus();
}

void ArchClienti::ListaNazioni(int Index) {
    Text1(Index).SetText(text::Left(List1->List(List1->ListIndex()), 6));
    Text1(Index == 6 ? 7 : 3).SetFocus();
}

void ArchClienti::List3_Click() {
    if (List3->ListIndex() < 0) return;
    if (CampoCorrente != 6 && CampoCorrente != 34) return;
    Text1(CampoCorrente).SetText(text::Mid(List3->List(List3->ListIndex()), 32, 6));
    Text1(CampoCorrente).SetFocus();
}

void ArchClienti::Text1_KeyPress(int Index, int& KeyAscii) {
    if (Index == 22 && KeyAscii == '+') SegmentiCliente();
    if (InvioSuScheda(KeyAscii)) Invio(Index);
}

void ArchClienti::Invio(int Index) {
    forms::Control& c = Text1(Index);
    if (!NumeriValidi(Index)) return;  // the box stays as typed, to be mended
    switch (ClasseCampo(Index)) {
    case Classe::Testo: c.SetText(FormattaCampo(std::string_view(c.Text()), 0)); break;
    case Classe::Numero: c.SetText(FormattaCampo(std::string_view(c.Text()), 1)); break;
    case Classe::Email:
        if (text::Trim(c.Text()).empty()) c.SetText(" ");
        break;
    case Classe::Data: {
        std::string d = core::CompletaData(FormattaCampo(std::string_view(c.Text()), 0));
        if (!text::Trim(d).empty() && !core::CtrlData(d)) d = "*";
        c.SetText(d);
        break;
    }
    }
    if (Index == 3) CercaLocalita();
    if (c.Text() == "*") {
        c.SetText("");
        c.SetFocus();
        return;
    }
    if (Index == 22 && G().CodiceAssistenza.find('=') != std::string::npos) SegmentiCliente();
    const int dopo = Successivo(Index);
    if (dopo == 0)
        Tasto(0).SetFocus();
    else
        Text1(dopo).SetFocus();
}

// Enter on the town: the first province or municipality whose name begins
// with the typed text gives postcode, province and nation.
void ArchClienti::CercaLocalita() {
    const std::string localita = text::Trim(Text1(3).Text());
    if (!localita.empty()) {
        try {
            db::Recordset rs = db::OpenDatabase("Comuni.mdb").OpenRecordset("CodiciVari");
            if (rs.FindFirst("Tipo >= ? and Tipo <= ? and Descrizione >= ? and Descrizione <= ?",
                             {2, 3, localita, localita + "\xFF"})) {
                Text1(4).SetText(rs["CAP"].AsString());
                Text1(5).SetText(rs["Provincia"].AsString());
                Text1(6).SetText(rs["Nazione"].AsString());
            } else if (MsgBox("Vuoi inserire ora la nuova residenza in archivio?",
                              forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                              "Codice Mancante") == forms::vbYes) {
                G().TipoCodice = 3;
                if (core::IdentificaOperatore()) {
                    core::ScriviStorico("AB", G().OperatoreCorrente, "Accesso all'archivio Comuni");
                    forms::App().Get<settings::ArchCodici>().Show(forms::vbModal);
                }
            }
        } catch (const db::Error& e) {
            Segnala(e);
        }
    }
    Text1(4).SetFocus();
}

void ArchClienti::Text1_LostFocus(int Index) {
    if (Index != 22) return;
    std::string t = Text1(22).Text();
    const auto piu = t.find('+');
    if (piu == std::string::npos) return;
    t.erase(piu, 1);
    Text1(22).SetText(t);
}

void ArchClienti::SegmentiCliente() {
    const std::string file = core::NomeFileSegmenti();
    if (!core::ScriviFilePassaggio(file, {"999999", std::to_string(CodiceScheda())}, "Assegnazione Tipologia Cliente"))
        return;
    forms::App().Get<booking_records::InsSegmenti>().Show(forms::vbModal);
}

void ArchClienti::Text1_KeyDown(int Index, int& KeyCode, int) {
    try {
        if (KeyCode == forms::vbKeyF5) {
            core::CopiaMailDaNote(core::NotaCliente);
        } else if (KeyCode == forms::vbKeyF1 && Index == 27) {
            ApriRicercaDitte();
        } else if (KeyCode == forms::vbKeyF10 && Index == 1) {
            Rinumera();
        } else if (KeyCode == forms::vbKeyF1 && Index == 1) {
            if (core::LeggiParametro(core::ParametroArchivioStorico) == "S") CambiaArchivio();
        } else if (KeyCode == forms::vbKeyF1 && Index == 20) {
            ApriScontoAbituali(CodiceScheda());
        }
    } catch (const db::Error& e) {
        Segnala(e);
    }
}

// ---- Company look-up -----------------------------------------------------------------

void ArchClienti::ApriRicercaDitte() {
    rsDitte_.reset();
    Text2->SetText("");
    List2->Clear();
    Text2->SetVisible(true);
    List2->SetVisible(true);
    rsDitte_ = db::OpenDatabase("DitteAbituali.mdb").OpenRecordset("SELECT * FROM DitteAbituali ORDER BY RagioneSociale");
    Text2->SetFocus();
}

void ArchClienti::ChiudiRicercaDitte() {
    if (!Text2->Visible() && !List2->Visible()) return;
    Text2->SetVisible(false);
    List2->SetVisible(false);
    rsDitte_.reset();
}

void ArchClienti::Text2_GotFocus() {
    core::SelezionaTesto(*Text2);
}

void ArchClienti::Text2_KeyPress(int& KeyAscii) {
    List2->Clear();
    if (!rsDitte_) return;
    const std::string cerca = Text2->Text() + static_cast<char>(KeyAscii);
    const char* criterio = "NumeroHotel = ? and Instr(RagioneSociale, ?) > 0";
    const db::Params valori{1, cerca};
    try {
        for (rsDitte_->FindFirst(criterio, valori); !rsDitte_->NoMatch(); rsDitte_->FindNext(criterio, valori))
            List2->AddItem(text::PadLeft((*rsDitte_)["Codice"].AsString(), 6) + " " +
                           text::PadRight(text::Left((*rsDitte_)["RagioneSociale"].AsString(), 30), 30) + " " +
                           text::PadRight(text::Left((*rsDitte_)["Localita"].AsString(), 30), 30));
    } catch (const db::Error& e) {
        Segnala(e);
    }
}

// The look-up closes when the focus goes anywhere but its own list (see
// Text1_GotFocus and Tasto_Click), so that a click on the list still lands.
void ArchClienti::Text2_LostFocus() {}

void ArchClienti::List2_Click() {
    if (List2->ListIndex() < 0) return;
    const std::string riga = List2->List(List2->ListIndex());
    rsDitte_.reset();
    Text1(27).SetText(text::Trim(text::Left(riga, 6)));
    Text2->SetVisible(false);
    List2->SetVisible(false);
}

// ---- Register and historical archive ---------------------------------------------------

void ArchClienti::CambiaArchivio() {
    std::string file = FileClienti;
    if (ArchivioStoricoAttivo == 0) {
        const std::string& cartella = files::CurrentWorkstation().DirQX;
        // In the data folder the archive goes by its bare name, as every file
        // there does: a card saved in it and its log row are then one change.
        file = CartellaDati(cartella) ? std::string(FileArchivioStorico) : cartella + "\\" + FileArchivioStorico;
        if (cartella.empty() || !db::FileExists(file)) {
            MsgBox("Archivio storico non disponibile: " + file, forms::vbExclamation, "Archivio Clienti");
            return;
        }
    }
    const std::string primo = FileArchivio;
    FileArchivio = file;
    try {
        CaricaLista({Tutti, {1, "A", "ZZZ"}});
    } catch (const db::Error& e) {
        FileArchivio = primo;
        Segnala(e);
        return;
    }
    ArchivioStoricoAttivo = ArchivioStoricoAttivo == 0 ? 1 : 0;
    // The card came from the other file: saved now, it would land over
    // another customer of the same code.
    LasciaSchedaNuova();
    for (int i = 0; i <= 37; ++i) Text1(i).SetText("");
    SchedaCaricata = 0;
    Image1->SetPicture("");
}

// ---- Renumbering -------------------------------------------------------------------

// Whether anything outside the register finds a customer by its code: notes,
// default segments, discounts, bookings of any season, documents.
bool ArchClienti::CodiciRiferiti() {
    auto righe = [](const std::string& file, const std::string& select, const db::Params& valori) {
        return db::FileExists(file) && !db::OpenDatabase(file).OpenRecordset(select, valori).Eof();
    };
    if (righe("Note_Abituali.mdb", "SELECT * FROM Note_Abituali WHERE NumeroHotel = ? and Tipo = ? and CodiceCliente > ?",
              {1, core::NotaCliente, 0}) ||
        righe("ScoRep_Abituali.mdb", "SELECT * FROM ScoRepAbi WHERE CodiceCliente > ?", {0}))
        return true;
    // Every season keeps its customers' segments in files of its own, the
    // historical archive's customers' apart.
    for (const char* nome : core::NomiFileTipiAssegnati)
        for (const std::string& file : db::ListFiles("*" + std::string(nome)))
            if (righe(file, "SELECT * FROM TipiClienti WHERE NumeroPrenotazione = ? and CodiceCliente > ?", {999999, 0}))
                return true;
    for (const std::string& file : db::ListFiles("*Scheda_Prenotazione.mdb"))
        if (righe(file, "SELECT * FROM Scheda_Prenotazione WHERE CodiceCliente > ?", {0})) return true;
    for (const std::string& nome : files::List("Documenti\\C*.*"))
        if (nome.size() > 1 && nome[1] >= '0' && nome[1] <= '9') return true;
    return false;
}

// The codes of the register become 1 to n in the order of the old codes, and
// the counter n. The notes, segments, discounts, bookings and documents of a
// customer hold its code: while any exists the renumbering would hand them to
// another customer, so it is refused.
void ArchClienti::Rinumera() {
    const char* titolo = "Rinumerazione Clienti";
    if (CodiciRiferiti()) {
        MsgBox("Rinumerazione impossibile: note, segmenti, sconti, prenotazioni o documenti usano i codici dei "
               "Clienti.",
               forms::vbExclamation, titolo);
        return;
    }
    if (MsgBox("Rinumerare tutti i codici dei Clienti?", forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
               titolo) != forms::vbYes)
        return;
    if (!core::IdentificaOperatore()) return;

    // In the order of the old codes each new code is at most the old one and
    // below every code still to come, so no two cards ever share one.
    db::Database d = db::OpenDatabase(FileClienti);
    int32_t n = 0;
    {
        db::Transaction t(d);
        db::Recordset rs = d.OpenRecordset("SELECT * FROM ClientiAbituali WHERE NumeroHotel = ? ORDER BY Codice", {1});
        for (rs.FindFirst("Codice > ?", {0}); !rs.NoMatch(); rs.FindNext("Codice > ?", {0})) {
            ++n;
            Text1(1).SetText(rs["CognomeNome"].AsString());
            forms::DoEvents();
            rs.Edit();
            rs["Codice"] = n;
            rs.Update();
        }
        // A card read before under one of these codes is another customer's now.
        for (int32_t k = 1; k <= n; ++k) scheda::RinnovaVersioneScheda(FileClienti, k);
        t.Commit();
    }
    db::Recordset contatori = db::OpenDatabase("Contatori.mdb").OpenRecordset("Contatori");
    if (contatori.FindFirst("NumeroHotel = ?", {1})) {
        contatori.Edit();
        contatori["Clienti"] = n;
        contatori.Update();
    }
    core::ScriviStorico("AB", G().OperatoreCorrente, "Rinumerati i codici dei Clienti : " + std::to_string(n));

    // The card on screen bears an old code, now another customer's.
    LasciaSchedaNuova();
    for (int i = 0; i <= 37; ++i) Text1(i).SetText("");
    SchedaCaricata = 0;
    Image1->SetPicture("");
    CaricaLista({Tutti, {1, "A", "ZZZ"}});
    MsgBox("Aggiornamento terminato!", forms::vbOKOnly, titolo);
}

}  // namespace customers
