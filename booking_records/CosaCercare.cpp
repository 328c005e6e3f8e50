/*
 * Runs the booking search dialog from opening to the criteria it hands back through the shared
 * globals. Form_Load empties part of the old criteria and fills the two lists; Enter then tidies
 * the current box and moves the focus on, with a company look-up after the company box.
 * Tasto_Click checks the boxes again itself, because a user can reach the button without pressing
 * Enter. The criteria and the outcome are written after the last check has passed, so a refused
 * search leaves the dialog open and the criteria as they were.
 */
#include "booking_records/CosaCercare.h"

#include <cstdint>
#include <limits>

#include "core/campi.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace booking_records {

namespace {

constexpr int Invio = 13;
// The order matters because PosizioneCerca is an index into it. The first characters must stay
// distinct, since the search keeps nothing else of the chosen type.
const char* const Tipi[] = {"Confermata",  "Opzionata/Attesa caparra", "*Conf+Opzionate",
                            "Da Allotment", "Waiting List",             "Annullata",
                            "Informazioni", "Riserva",                  "Tutte"};


// DD/MM/YYYY as YYYYMMDD.
std::string DataArchivio(const std::string& d) { return core::DataArchivio(d); }

}  // namespace

void CosaCercare::Form_Load() {
    auto& g = core::G();
    CentreOnScreen();
    auto& c = g.CriteriRicerca;
    c.CercaData.clear();
    c.CercaCliente.clear();
    c.CercaDitta.clear();
    c.CercaTipo.clear();
    g.TestoAppoggio.clear();
    for (const char* t : Tipi) Combo1->AddItem(t);
    const int posizione = g.PosizioneCerca;
    // A remembered position outside the list falls back to 0. The items must be added first, as
    // the test is against ListCount: 3 selects "Da Allotment", 9 gives 0.
    Combo1->SetListIndex(posizione >= 0 && posizione < Combo1->ListCount() ? posizione : 0);
    Combo2->AddItem("Tutti");
    // Every hotel in the order stored, read in one go.
    db::Recordset rs = db::OpenDatabase("AnagraficaHotels.mdb")
                           .OpenRecordset("SELECT Numero, RagioneSociale FROM AnagraficaHotels WHERE Numero > 0", {},
                                          db::Reading::Whole);
    for (; !rs.Eof(); rs.MoveNext())
        Combo2->AddItem(text::PadLeft(std::to_string(rs["Numero"].AsLong()), 3) + " - " +
                        rs["RagioneSociale"].AsString());
    Combo2->SetListIndex(0);
    for (int i : {0, 1, 2}) Text1(i).SetText("");
    Text1.GotFocus = [this](int i) { core::SelezionaTesto(Text1(i)); };
    Text1(3).SetFocus();
}

// A booking number is a Long: what lies beyond it names no booking and is
// refused naming the box, never cast or cleaned into the criterion (0, or a
// blank box, still means any number).
bool CosaCercare::NumeroAccettato() {
    // The range and the name shown for the box come from the DichiaraIntero call in the
    // constructor; the text passed here is the title of the message.
    return core::CasellaDichiarataAccettata(Text1(3), "Ricerca Prenotazioni");
}

// The completed text goes back into the box even when it is no valid date, so each caller empties
// the box on false.
bool CosaCercare::CompletaBoxData(int Index) {
    std::string data = Text1(Index).Text();
    core::CompletaData(data);
    Text1(Index).SetText(data);
    return core::CtrlData(std::string_view(data));
}

void CosaCercare::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != Invio) return;
    // KeyAscii is a reference: zeroing it consumes the Enter before any early return.
    KeyAscii = 0;
    // The number is checked as typed, before anything cleans it.
    if (Index == 3 && !NumeroAccettato()) return;
    Text1(Index).SetText(core::FormattaCampo(std::string_view(Text1(Index).Text()), 0));
    const std::string t = Text1(Index).Text();
    switch (Index) {
    case 3:
        if (core::InteroLetto(Text1(3)).value_or(0) > 0)
            Tasto(0).SetFocus();
        else
            Text1(0).SetFocus();
        break;
    case 0:
    case 4:
        // A text comparison: an empty box or a single blank is not greater than " ", so it skips
        // the date check and the focus moves on.
        if (t > " " && !CompletaBoxData(Index)) {
            forms::MsgBox("La Data deve essere inserita\r\nnel formato gg/mm/aaaa!", forms::vbOKOnly, "Data Errata");
            Text1(Index).SetText("");
        } else {
            Text1(Index == 0 ? 4 : 1).SetFocus();
        }
        break;
    case 1: Text1(2).SetFocus(); break;
    case 2:
        if (!text::Trim(t).empty()) CercaDitta();
        Combo1->SetFocus();
        break;
    case 5:
        if (text::Trim(t).empty())
            Text1(3).SetFocus();
        else
            Tasto(0).SetFocus();
        break;
    default: break;
    }
}

void CosaCercare::Combo1_KeyPress(int& KeyAscii) {
    if (KeyAscii != Invio) return;
    KeyAscii = 0;
    Tasto(0).SetFocus();
}

void CosaCercare::CercaDitta() {
    const std::string t = Text1(2).Text();
    // Every company whose name begins with the typed text, in name order.
    db::Recordset rs = db::OpenDatabase("DitteAbituali.mdb")
                           .OpenRecordset("SELECT * FROM DitteAbituali WHERE RagioneSociale >= ? and "
                                          "RagioneSociale <= ? ORDER BY RagioneSociale;",
                                          {t, t + '\xFF'});
    // The query selects by name alone; the hotel is filtered here, so companies of other hotels
    // are passed over without a question.
    for (bool ok = rs.FindFirst("NumeroHotel = 1"); ok; ok = rs.FindNext("NumeroHotel = 1")) {
        const std::string nome = rs["RagioneSociale"].AsString();
        const int r = forms::MsgBox(nome + "\r\nlocalità : " + rs["Localita"].AsString() + "\r\nE' la Ditta cercata?",
                                    forms::vbYesNoCancel + forms::vbQuestion, "Ditte Abituali");
        if (r == forms::vbYes) {
            Text1(2).SetText(nome);
            return;
        }
        // No offers the next match; Cancel stops the look-up and keeps the text as typed.
        if (r != forms::vbNo) return;
    }
}

void CosaCercare::Tasto_Click(int Index) {
    auto& g = core::G();
    if (Index != 0) {
        g.TestoAppoggio.clear();
        Unload();
        return;
    }
    bool vuoto = true;
    // The two lists don't count as criteria: a type or hotel chosen with six blank boxes is still
    // refused.
    for (int i = 0; i <= 5; ++i) vuoto = vuoto && text::Trim(Text1(i).Text()).empty();
    if (vuoto) {
        forms::MsgBox("E' necessario inserire il criterio di ricerca!", forms::vbExclamation, "Ricerca Prenotazioni");
        return;
    }
    for (int i : {0, 4}) Text1(i).SetText(core::FormattaCampo(std::string_view(Text1(i).Text()), 0));
    // An arrival date wins over a departure date typed as well.
    int box = -1;
    std::string esito = "Ok";
    if (Text1(0).Text() > " ") {
        box = 0;
    } else if (Text1(4).Text() > " ") {
        box = 4;
        esito = "Ok1";
    }
    // Just the date that will be used is checked; a departure typed beside an arrival is ignored,
    // valid or not.
    if (box >= 0 && !CompletaBoxData(box)) {
        Text1(box).SetText("");
        Text1(box).SetFocus();
        return;
    }
    // A booking number is a Long: what lies beyond it names no booking and
    // is refused, never cast into the criterion (0 still means any number).
    if (!NumeroAccettato()) return;
    auto& c = g.CriteriRicerca;
    // NumeroAccettato has just limited the value to 0 to 2147483647, so the cast to 32 bits loses
    // nothing.
    c.CercaNumero = static_cast<int32_t>(*core::InteroLetto(Text1(3)));
    // 25/12/2024 is stored as 20241225. With no date, the tidied arrival box is stored as it
    // stands.
    c.CercaData = box >= 0 ? DataArchivio(Text1(box).Text()) : Text1(0).Text();
    c.CercaCliente = core::FormattaCampo(std::string_view(Text1(1).Text()), 0);
    c.CercaDitta = core::FormattaCampo(std::string_view(Text1(2).Text()), 0);
    c.CercaVoucher = core::FormattaCampo(std::string_view(Text1(5).Text()), 0);
    c.CercaTipo = text::Left(Combo1->Text(), 1);
    c.CercaHotel = Combo2->Text();
    g.TestoAppoggio = esito;
    Unload();
}

}  // namespace booking_records
