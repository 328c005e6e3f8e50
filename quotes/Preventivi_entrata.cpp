// Header entry of the quote window: the look-up list of the box taking the
// focus, Enter in each box with its check, the pricing run on Enter in the
// arrangement box, and the pick from the look-up list.
#include <cstdint>
#include <limits>
#include <string>

#include "core/campi.h"
#include "core/colonne.h"
#include "core/composizione_preventivo.h"
#include "core/copia_programma.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/lettura_fallita.h"
#include "core/passaggi.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "core/versione.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "quotes/Preventivi.h"
#include "quotes/righe_preventivo.h"
#include "seasonal_pricing/aperture.h"

namespace quotes {

using core::FormattaCampo;
using core::G;

namespace {

constexpr int Limite = 9999;
constexpr const char* DelHotel = "NumeroHotel = ?";
constexpr const char* CodiceDi = "NumeroHotel = ? and Sigla = ?";

// Days since 01/03/0000 of a screen date known to be valid.
long GiornoAssoluto(const std::string& d) {
    // The year is counted from 1 March, so January and February become months 13 and 14 of the
    // year before and a leap day falls at the year's end. The substr positions need the full
    // dd/mm/yyyy form.
    long g = static_cast<long>(text::Val(d.substr(0, 2)));
    long m = static_cast<long>(text::Val(d.substr(3, 2)));
    long a = static_cast<long>(text::Val(d.substr(6, 4)));
    if (m <= 2) {
        a -= 1;
        m += 12;
    }
    // The program's calendar makes every fourth year a leap year.
    return 365 * a + a / 4 + (153 * (m - 3) + 2) / 5 + g - 1;
}

// Inverse of GiornoAssoluto, on the same March-based year and leap rule; the two must change
// together. For 739704, a is 2025, resto 73, m 2 and g 13, and the shift by three months gives
// 13/05/2025.
std::string DaGiornoAssoluto(long n) {
    long a = (4 * n + 3) / 1461;
    long resto = n - (365 * a + a / 4);
    long m = (5 * resto + 2) / 153;
    const long g = resto - (153 * m + 2) / 5 + 1;
    m += 3;
    if (m > 12) {
        m -= 12;
        a += 1;
    }
    // Pads on the left only: a value longer than n comes back whole, so a five-digit year makes
    // the date longer than ten characters.
    auto zeri = [](long v, size_t n) {
        std::string s = std::to_string(v);
        return std::string(s.size() < n ? n - s.size() : 0, '0') + s;
    };
    return zeri(g, 2) + "/" + zeri(m, 2) + "/" + zeri(a, 4);
}

// The values fill the question marks in order, so a call with CodiceDi must pass the hotel first
// and the code second.
bool Esiste(const char* file, const char* tabella, const char* criterio, const db::Params& valori) {
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(tabella);
    return rs.FindFirst(criterio, valori);
}

// 10/05/2025 becomes 20250510, a form in which text order is date order; the range test on Data in
// RiempiLookup depends on it.
std::string Aaaammgg(const std::string& ggmmaaaa) {
    return text::Mid(ggmmaaaa, 7, 4) + text::Mid(ggmmaaaa, 4, 2) + text::Mid(ggmmaaaa, 1, 2);
}

}  // namespace

void Preventivi::Text1_GotFocus(int Index) {
    core::SelezionaTesto(Text1(Index));
    // SceltaLookup reads this index to know which box a picked row belongs to, so it has to change
    // together with the list filled below.
    G().TipoCodice = static_cast<int16_t>(Index);
    RiempiLookup(Index);
}

void Preventivi::RiempiLookup(int Index) {
    const core::Globals& g = G();
    auto carica = [this](const char* file, const char* tabella, const char* criterio, const db::Params& valori,
                         const core::LayoutColonne& colonne) {
        db::Recordset rs = db::OpenDatabase(file).OpenRecordset(tabella);
        core::CaricaListaColonne(rs, criterio, valori, List1(0), Label1(3), colonne, Limite);
    };
    switch (Index) {
    case 0: core::CaricaCamereBook(List1(0), Label1(3)); break;
    case 1:
        // An empty departure starts as the arrival date, selected so that typing replaces it. The
        // look-up list is left as it was.
        if (text::Trim(Text1(1).Text()).empty()) {
            Text1(1).SetText(Text1(0).Text());
            core::SelezionaTesto(Text1(1));
        }
        break;
    case 4: carica("TipiCamere.mdb", "TipiCamere", DelHotel, {g.NumeroHotel}, g.ColonneLista1); break;
    case 5: {
        // More persons than a Long holds find no room, as many as no room sleeps.
        const long persone = static_cast<long>(core::InteroLetto(Text1(3))
                                                   .value_or(std::numeric_limits<int32_t>::max()));
        const std::string tipo = text::Trim(Text1(4).Text());
        // The room list is narrowed to the typed room type; without one, rooms of any type with
        // enough beds are listed.
        if (tipo.empty()) {
            carica("NumeriCamere.mdb", "NumeriCamere", "NumeroHotel = ? and PostiLetto >= ?", {g.NumeroHotel, persone},
                   g.ColonneLista3);
        } else {
            carica("NumeriCamere.mdb", "NumeriCamere", "NumeroHotel = ? and PostiLetto >= ? and TipoCamera = ?",
                   {g.NumeroHotel, persone, tipo}, g.ColonneLista3);
        }
        break;
    }
    case 6: carica("Calendari.mdb", "Calendari", DelHotel, {g.NumeroHotel}, g.ColonneLista1); break;
    case 7: {
        const std::string calendario = text::Trim(Text1(6).Text());
        if (calendario.empty()) {
            carica("Tariffari.mdb", "NomiTariffari", DelHotel, {g.NumeroHotel}, g.ColonneLista1);
        } else {
            // With a calendar chosen, its days within the stay are listed instead of the price
            // lists. The departure day is left out because it is not a night: 10/05 to 13/05 takes
            // the 10th, 11th and 12th.
            carica("Calendari.mdb", "Calendari", "NumeroHotel = ? and Sigla = ? and Data >= ? and Data < ?",
                   {g.NumeroHotel, calendario, Aaaammgg(Text1(0).Text()), Aaaammgg(Text1(1).Text())},
                   g.ColonneLista2);
        }
        break;
    }
    case 8: carica("Arrangiamenti.mdb", "Arrangiamenti", DelHotel, {g.NumeroHotel}, g.ColonneLista1); break;
    // Emptied so that rows loaded for another box cannot be picked while this one has the focus.
    default: List1(0).Clear(); break;
    }
}

// On refusal the message is shown and the focus goes back to the box with its text selected for
// retyping. A false result means the caller must stop there.
bool Preventivi::CasellaNumericaAccettata(int Index) {
    const auto rifiuto = core::RifiutoDichiarato(Text1(Index));
    if (!rifiuto) return true;
    forms::MsgBox(*rifiuto, forms::vbExclamation, "Preventivo");
    Text1(Index).SetFocus();
    core::SelezionaTesto(Text1(Index));
    return false;
}

void Preventivi::Text1_KeyPress(int Index, int& KeyAscii) {
    if (!core::PresoInvio(KeyAscii)) return;
    // The check comes before FormattaCampo rewrites the box, so it judges what was typed, and a
    // refused entry stays on screen unchanged.
    if (!CasellaNumericaAccettata(Index)) return;
    const bool testo = Index == 0 || Index == 1 || (Index >= 4 && Index <= 8);
    Text1(Index).SetText(FormattaCampo(Text1(Index).Text(), testo ? 0 : Index == 11 ? 2 : 1));
    Invio(Index);
}

// Takes the box after Text1_KeyPress has checked and formatted it, then fills the boxes that
// depend on it and moves the focus. The boxes are re-read through Text1 where a step may have
// changed them, while codice keeps the text found on entry.
void Preventivi::Invio(int Index) {
    const int16_t hotel = G().NumeroHotel;
    auto svuota = [this](int i) {
        Text1(i).SetText("");
        Text1(i).SetFocus();
    };
    // The completed date is written back before the check, so later reads of the box see the full
    // form: 100525 typed stands as 10/05/2025.
    auto data = [this](int i) {
        Text1(i).SetText(core::CompletaData(FormattaCampo(Text1(i).Text(), 0)));
        return core::CtrlData(Text1(i).Text());
    };
    const std::string codice = text::Trim(Text1(Index).Text());
    // A code box left empty, or holding a code of its table, hands the focus
    // on; an unknown code is cleared.
    auto codiceNoto = [&](const char* file, const char* tabella, int prossimo) {
        if (codice.empty() || Esiste(file, tabella, CodiceDi, {hotel, codice}))
            Text1(prossimo).SetFocus();
        else
            svuota(Index);
    };
    switch (Index) {
    case 0:
        if (data(0)) {
            Text1(1).SetFocus();
        } else {
            svuota(0);
        }
        break;
    case 1: {
        if (!data(1)) {
            svuota(1);
            break;
        }
        // GiornoAssoluto needs valid dates, and box 0 may never have passed its own Enter. If the
        // arrival is invalid or the two dates fail the comparison, the focus returns to the
        // arrival and the nights stay as they were.
        if (!core::CtrlData(Text1(0).Text()) || !core::ConfrontaDate(Text1(0).Text(), Text1(1).Text())) {
            Text1(0).SetFocus();
            break;
        }
        // From 10/05/2025 to 13/05/2025 this is 739704 - 739701 = 3 nights.
        const long notti = GiornoAssoluto(Text1(1).Text()) - GiornoAssoluto(Text1(0).Text());
        Text1(2).SetText(std::to_string(notti));
        Text1(2).SetFocus();
        break;
    }
    case 2: {
        if (!core::CtrlData(Text1(0).Text())) {
            svuota(0);
            break;
        }
        // Past the calendar's years the departure would not be a date the
        // other boxes and tables could take: the nights are refused.
        const auto notti = core::InteroLetto(Text1(2));
        // The reverse of the departure step: 739701 plus 3 nights is 739704, so the departure
        // becomes 13/05/2025. The 0 standing in for an unreadable count only lets the sum run; the
        // test below still refuses the entry.
        const long giorno = GiornoAssoluto(Text1(0).Text()) + static_cast<long>(notti.value_or(0));
        const std::string partenza = DaGiornoAssoluto(giorno);
        if (!notti || giorno < 0 || !core::CtrlData(partenza)) {
            svuota(2);
            break;
        }
        Text1(1).SetText(partenza);
        Text1(3).SetFocus();
        break;
    }
    case 3:
        // Without a readable count above zero the focus stays here, and no message is shown.
        if (core::ImportoLetto(Text1(3)).value_or(text::Currency{}) > text::Currency{}) Text1(4).SetFocus();
        break;
    case 4: codiceNoto("TipiCamere.mdb", "TipiCamere", 5); break;
    case 5: {
        if (codice.empty()) {
            Text1(6).SetFocus();
            break;
        }
        db::Recordset rs = db::OpenDatabase("NumeriCamere.mdb").OpenRecordset("NumeriCamere");
        if (rs.FindFirst("NumeroHotel = ? and NumeroCamera = ?", {hotel, codice})) {
            // The room's own type replaces whatever box 4 held, so type and room agree when the
            // quote is priced.
            Text1(4).SetText(rs["TipoCamera"].AsString());
            Text1(6).SetFocus();
        } else {
            svuota(5);
        }
        break;
    }
    case 6: codiceNoto("Calendari.mdb", "Calendari", 7); break;
    case 7: codiceNoto("Tariffari.mdb", "NomiTariffari", 8); break;
    case 8:
        if (!codice.empty()) InvioArrangiamento();
        break;
    case 10:
        if (core::ImportoLetto(Text1(10)).value_or(text::Currency{}) > text::Currency{}) Text1(11).SetFocus();
        break;
    case 11: Tasto(5).SetFocus(); break;
    default: break;
    }
}

void Preventivi::InvioArrangiamento() {
    // The stay is priced for the nights and persons as typed.
    for (int casella : {2, 3})
        if (!CasellaNumericaAccettata(casella)) return;
    std::string codice = text::Trim(Text1(8).Text());
    if (G().CodiceAssistenza.find('M') != std::string::npos) {
        // The composition and the pricing read what this copy keeps under its
        // working number: said once, before either, when that is another's.
        if (!core::ScritturaFinestra("Preventivo", [] {
                core::ControllaNumeroDiLavoro(core::NumeroComposizione(G().NumeroPreventivo));
            }))
            return;
        codice = text::Trim(FormattaCampo(codice, 0));
        Text1(8).SetText(codice);
        G().TestoAppoggio = codice;
        // No is the default button, and it keeps the lines already in List1(1): the new ones are
        // added below them, which is how one quote comes to hold several rooms.
        if (forms::MsgBox("Vuoi inserire un nuovo preventivo?",
                          forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, "Preventivo") == forms::vbYes)
            List1(1).Clear();
        seasonal_pricing::ApriArranPersonale();
    }
    // The result only decides where the focus goes at the end. Box 8 must keep its code until
    // CaricaTabellaPreventivo has read it, so an unknown code is cleared after the pricing and not
    // here.
    const bool trovato = Esiste("Arrangiamenti.mdb", "Arrangiamenti", CodiceDi, {G().NumeroHotel, codice});
    CaricaTabellaPreventivo();
    // Comes after the new lines are in the list, so that the total takes them in.
    MostraTotale("###,##0.00");
    if (trovato) {
        Text1(10).SetFocus();
    } else {
        Text1(8).SetText("");
        Text1(8).SetFocus();
    }
}

void Preventivi::CaricaTabellaPreventivo() {
    TestataPreventivo t;
    t.dal = Text1(0).Text();
    t.al = Text1(1).Text();
    t.notti = Text1(2).Text();
    t.persone = Text1(3).Text();
    t.tipoCamera = Text1(4).Text();
    t.camera = Text1(5).Text();
    t.calendario = Text1(6).Text();
    t.tariffario = Text1(7).Text();
    t.arrangiamento = Text1(8).Text();
    t.offerta = Combo1->Text();
    // Declared outside the try so that lines already put in it before an error still reach the
    // list.
    std::vector<std::string> righe;
    try {
        // The qualification is needed: inside the class the bare name finds the member function,
        // which hides the free one. Both errors caught below end here, so InvioArrangiamento still
        // shows the total and sets the focus.
        quotes::CaricaTabellaPreventivo(t, righe);
    } catch (const core::PostazionePersa& e) {
        forms::MsgBox(e.Description(), forms::vbCritical, "Preventivo");
    } catch (const db::Error& e) {
        core::AvvisoLettura("Errore nel calcolo del preventivo:\r\n", e, "Preventivo",
                            forms::vbExclamation);
    }
    for (const std::string& r : righe) List1(1).AddItem(r);
    // No line counts as selected once the list has changed.
    RigaSelezionata = -1;
}

void Preventivi::SceltaLookup() {
    const int i = List1(0).ListIndex();
    if (i < 0) return;
    const std::string riga = List1(0).List(i);
    if (text::Trim(riga).empty()) return;
    const int tipo = G().TipoCodice;
    // A variable and not a constant, because Text1_KeyPress takes the key by reference.
    int invio = forms::vbKeyReturn;
    if (tipo >= 4 && tipo <= 8) {
        // The code sits in the first six characters of the row. Sending it through Text1_KeyPress
        // gives a pick the same check, pricing and focus move as a typed code.
        Text1(tipo).SetText(text::Trim(text::Left(riga, 6)));
        Text1_KeyPress(tipo, invio);
    } else if (tipo == 0) {
        // A row of the room list holds the room in characters 1 to 6, the arrival in 8 to 17 and
        // the departure in 19 to 28.
        Text1(0).SetText(text::Trim(text::Mid(riga, 8, 10)));
        Text1(1).SetText(text::Trim(text::Mid(riga, 19, 10)));
        Text1(5).SetText(text::Trim(text::Left(riga, 6)));
        Text1_KeyPress(5, invio);
        // Comes last because Enter on the room has just moved the focus. The nights are not
        // computed here: Enter on the arrival and then on the departure does that.
        Text1(0).SetFocus();
    }
}

}  // namespace quotes
