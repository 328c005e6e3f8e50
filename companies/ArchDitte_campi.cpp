// Field entry of the company card: entering a field, the nation and place
// pick lists, Enter (normalising, look-ups, the duplicate VAT number) and the
// function keys.
#include <string>

#include <utility>
#include <vector>

#include "companies/ArchDitte.h"
#include "companies/aperture.h"
#include "core/campi.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/lettura_fallita.h"
#include "core/note_urgenti.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "settings/aperture.h"

namespace companies {

using core::FormattaCampo;
using core::G;

namespace {

// The codes of that kind whose description starts with `inizio`, the
// description padded to `larghezza`, followed by the code's abbreviation when
// the pick hands it over.
void ListaCodici(forms::Control& lista, int tipo, const std::string& inizio, int larghezza, bool conSigla) {
    lista.Clear();
    db::Recordset rs = db::OpenDatabase("Comuni.mdb").OpenRecordset(
        "SELECT * FROM CodiciVari WHERE NumeroHotel = ? and Tipo = ? and Descrizione >= ? and Descrizione <= ? "
        "ORDER BY Descrizione",
        {1, tipo, inizio, inizio + "ZZ"});
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string riga = text::Left(rs["Descrizione"].AsString(), larghezza);
        riga.resize(size_t(larghezza), ' ');
        if (conSigla) riga += " " + rs["Sigla"].AsString();
        lista.AddItem(riga);
    }
}

// The field Enter moves to, by index; -1: the "&Registra" button.
int Successivo(int i) {
    static const int prossimo[37] = {1,  2,  3,  4,  5,  6,  7,  21, 9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 22,
                                     20, 23, 8,  19, 24, 25, 26, 33, 28, 31, -1, 19, 32, -1, 27, 35, -1, -1};
    return prossimo[i];
}

// Mode 1 fields; the e-mail fields are lower case; 0 and 32 stay as typed.
int Modo(int i) { return (i == 15 || i == 26 || i == 28 || i == 33) ? 1 : 0; }

// A data-layer failure while typing is told, and the card stays as it is.
template <class F>
void Protetto(F&& lavoro) {
    try {
        lavoro();
    } catch (const db::Error& e) {
        core::AvvisoLettura("", e, "Archivio Ditte", forms::vbExclamation);
    }
}

}  // namespace

void ArchDitte::Text1_GotFocus(int Index) {
    LasciaAcquisizione();
    forms::Control& c = Text1(Index);
    if (c.Text() <= " ") c.SetText("");
    core::SelezionaTesto(c);
    List2->SetVisible(Index == 6);
    List3->SetVisible(Index == 3);
}

void ArchDitte::Text1_Change(int Index) {
    Protetto([&] {
        if (Index == 6) ListaNazioni(Text1(6).Text());
        if (Index == 3) ListaLuoghi(FormattaCampo(std::string_view(Text1(3).Text()), 0));
    });
}

void ArchDitte::ListaNazioni(const std::string& t) { ListaCodici(List2(0), 0, t, 30, true); }

void ArchDitte::ListaLuoghi(const std::string& p) { ListaCodici(List3(0), 3, p, 100, false); }

void ArchDitte::List2_Click() {
    if (List2->ListIndex() < 0) return;
    Text1(6).SetText(text::Mid(List2->List(List2->ListIndex()), 32, 6));
    Text1(7).SetFocus();
}

void ArchDitte::List3_Click() {
    if (List3->ListIndex() < 0) return;
    Text1(3).SetText(List3->List(List3->ListIndex()));
    int invio = 13;
    Text1_KeyPress(3, invio);
}

void ArchDitte::Text1_KeyDown(int Index, int& KeyCode, int /*Shift*/) {
    if (Index == 6) Protetto([&] { ListaNazioni(Text1(6).Text()); });
    if (KeyCode == 116) Protetto([] { core::CopiaMailDaNote(core::NotaDitta); });
    if (KeyCode == 112 && Index == 13) settings::ApriArchListini(Text1(13).Text());
    if (KeyCode == 119 && Index == 1) Protetto([this] { CopiaTutteInAgenzie(); });
}

void ArchDitte::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != 13) return;
    if (Text1(0).Text().empty()) return;
    Protetto([&] { Invio(Index); });
}

void ArchDitte::Invio(int Index) {
    forms::Control& c = Text1(Index);
    if (!NumeriValidi(Index)) return;  // the box stays as typed, to be mended
    if (Index == 19 || Index == 20) {
        std::string d = FormattaCampo(std::string_view(c.Text()), 0);
        core::CompletaData(d);
        c.SetText(d);
        if (d > " " && !core::CtrlData(d)) {
            c.SetText("");
            return;
        }
    } else if (Index == 31 || Index == 36) {
        c.SetText(text::LCase(FormattaCampo(std::string_view(c.Text()), 0)));
    } else if (Index != 0 && Index != 32) {
        c.SetText(FormattaCampo(std::string_view(c.Text()), Modo(Index)));
    }

    if (Index >= 3 && Index <= 5) CercaLuogo(Index);
    if (Index == 6) ControllaNazione();
    if (Index == 7) {
        DoppiaPartitaIva();
        return;  // the check moves the focus itself
    }
    if (Index == 25 && c.Text() > " ") {
        db::Recordset rs = db::OpenDatabase("Scadenze.mdb").OpenRecordset("FormePagamento");
        if (!rs.FindFirst("NumeroHotel = ? and Sigla = ?", {G().NumeroHotel, text::Trim(c.Text())})) c.SetText("");
    }
    const int prossimo = Successivo(Index);
    if (prossimo < 0)
        Tasto(0).SetFocus();
    else
        Text1(prossimo).SetFocus();
}

// Completes the empty ones of place, postal code, province and nation from
// the first place or province row that has the typed value.
void ArchDitte::CercaLuogo(int Index) {
    if (!(Text1(Index).Text() > " ")) return;
    static const char* const criteri[] = {"Tipo >= 2 and Tipo <= 3 and Descrizione = ?",
                                          "Tipo >= 2 and Tipo <= 3 and CAP = ?",
                                          "Tipo >= 2 and Tipo <= 3 and Provincia = ?"};
    db::Recordset rs = db::OpenDatabase("Comuni.mdb").OpenRecordset("CodiciVari");
    if (!rs.FindFirst(criteri[Index - 3], {text::Trim(Text1(Index).Text())})) return;
    const std::pair<int, const char*> campi[] = {{3, "Descrizione"}, {4, "CAP"}, {5, "Provincia"}, {6, "Nazione"}};
    for (const auto& [i, campo] : campi)
        if (i != Index && text::Trim(Text1(i).Text()).empty()) Text1(i).SetText(rs[campo].AsString());
}

void ArchDitte::ControllaNazione() {
    if (Text1(6).Text() > " ") {
        db::Recordset rs = db::OpenDatabase("Comuni.mdb").OpenRecordset("CodiciVari");
        if (!rs.FindFirst("Tipo = ? and Sigla = ?", {0, text::Trim(Text1(6).Text())})) Text1(6).SetText("");
    }
    if (core::LeggiParametro(core::ParametroCodiceDestinatario) != "S") return;
    if (Text1(6).Text() == "I") {
        if (text::Trim(Text1(32).Text()).empty()) Text1(32).SetText("0000000");
    } else {
        Text1(32).SetText("XXXXXXX");
    }
}

// For a new card with a VAT number, another company with the same number is
// offered; on No the card becomes a new one named after it, listed. False
// then, so that the save stops.
bool ArchDitte::DoppiaPartitaIva() {
    Text1(7).SetText(FormattaCampo(std::string_view(Text1(7).Text()), 0));
    const std::string v = text::Trim(Text1(7).Text());
    if (CodiceScheda() <= 0 && !v.empty()) {
        std::string altra;
        bool trovata = false;
        {
            db::Recordset rs = db::OpenDatabase(FileDitte).OpenRecordset(
                "SELECT * FROM DitteAbituali WHERE NumeroHotel = ? and PartitaIva = ?", {1, v});
            if (!rs.Eof()) {
                trovata = true;
                altra = rs["RagioneSociale"].AsString();
            }
        }
        if (trovata &&
            forms::MsgBox("Un'altra anagrafica (" + altra + ") \r\ncon la stessa partita iva è in già archivio!\r\nContinuo?",
                          forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, "Ditte Abituali") != forms::vbYes) {
            Tasto_Click(7);
            Text1(1).SetText(altra);
            Tasto_Click(8);
            return false;
        }
    }
    Text1(21).SetFocus();
    return true;
}

// Every company into its own agency copy, each looked up by its own stored
// name; the name field shows the company in hand.
void ArchDitte::CopiaTutteInAgenzie() {
    std::vector<std::pair<int32_t, std::string>> ditte;
    {
        db::Recordset rs = db::OpenDatabase(FileDitte).OpenRecordset(
            "SELECT * FROM DitteAbituali WHERE NumeroHotel > ? ORDER BY RagioneSociale", {0});
        for (; !rs.Eof(); rs.MoveNext())
            ditte.emplace_back(static_cast<int32_t>(rs["Codice"].AsLong()), rs["RagioneSociale"].AsString());
    }
    for (const auto& [codice, nome] : ditte) {
        Text1(1).SetText(nome);
        AggiornaAgenzie(codice, "");
    }
}

void ArchDitte::Text1_LostFocus(int Index) {
    if (Index != 6) return;
    Protetto([this] { ControllaUscitaNazione(); });
}

void ArchDitte::ControllaUscitaNazione() {
    db::Recordset rs = db::OpenDatabase("Comuni.mdb").OpenRecordset("CodiciVari");
    if (!rs.FindFirst("NumeroHotel = ? and Tipo = ? and Sigla = ?", {1, 0, Text1(6).Text()})) {
        Text1(6).SetText("");
        Text1(6).SetFocus();
    }
}

}  // namespace companies
