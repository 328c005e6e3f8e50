/*
 * Runs the availability chart, a modal window that shows free rooms by type and day in a reduced,
 * a detailed or a macro-category view. User actions change the start date, the hotel or the view
 * and then redraw the grid through one method, which reads the type counters. Those counters and
 * the planning board are recordsets held in the program's globals and tied to one hotel, so
 * picking another hotel reopens them and closing the window puts the opening hotel back. Clicking
 * a cell hands its type, label and day to the day detail through the global search criteria.
 * Printing follows the view on screen.
 */
#include "availability/Disponibilita.h"

#include <exception>
#include <optional>

#include "availability/Disponibilita_griglie.h"
#include "availability/aperture.h"
#include "availability/stampe.h"
#include "core/accesso.h"
#include "core/campi.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/lettura_fallita.h"
#include "core/passaggi.h"
#include "core/storico.h"
#include "occupancy/occupancy.h"
#include "platform/db/collegamento.h"
#include "platform/files/clock.h"
#include "platform/text/text.h"
#include "quotes/aperture.h"

namespace availability {

using core::G;
using text::Trim;

namespace {

constexpr const char* kTitolo = "Disponibilità";
// These two captions are also the state of the macro view: VistaCorrente compares the button's
// text with kMacroAccesa. Set them through these constants, or the view in force is no longer
// recognised.
constexpr const char* kMacroSpenta = "&Macro categorie";
constexpr const char* kMacroAccesa = "&Camere base";
constexpr const char* kCriterioHotel = "Numero = ?";
constexpr const char* kCriterioHotels = "Numero > ?";
constexpr const char* kCriterioMembri = "Sigla = ?";
constexpr const char* kCriterioTipo = "NumeroHotel = ? and Sigla = ?";
constexpr int kMargineCornice = 84;

void Avvisa(const std::string& testo) { forms::MsgBox(testo, forms::vbExclamation, kTitolo); }
// A read that failed, said once per action when it is the lost connection.
void Avvisa(const std::string& testo, const std::exception& e) {
    core::AvvisoLettura(testo, e, kTitolo, forms::vbExclamation);
}

// The planning board and the type counters kept open for the run, on the
// rows of `hotel`. The new handles are opened before the old ones are let go:
// the booking screen goes on posting through them after the chart closes.
void RiapriDisponibilita(int16_t hotel) {
    // All three opens come before the first change to the globals, so an error in any of them
    // leaves the earlier handles in place and only a message is shown.
    auto& g = G();
    try {
        db::Database d = db::OpenDatabase("Disponibilita.mdb");
        db::Recordset monitor = d.OpenRecordset("SELECT * FROM Monitor WHERE NumeroHotel = ?", {hotel});
        db::Recordset tipi = d.OpenRecordset("SELECT * FROM DisponibilitàTipi WHERE NumeroHotel = ?", {hotel});
        // The old recordsets are released before the database they were opened from is replaced.
        g.RsMonitor.reset();
        g.RsDisponibilitaTipi.reset();
        g.DbDisponibilita = std::move(d);
        g.RsMonitor = std::move(monitor);
        g.RsDisponibilitaTipi = std::move(tipi);
    } catch (const db::Error& e) {
        Avvisa("Impossibile aprire l'archivio della disponibilità:\r\n", e);
    }
}

// Gives the open counters, opening them on first use. The second test is needed because a failed
// opening is reported but not thrown; the db::Error raised here stops the caller's drawing or
// printing. The reference points into the globals and is valid only until the next reopening, so
// each action asks for it again.
db::Recordset& Contatori() {
    if (!G().RsDisponibilitaTipi) RiapriDisponibilita(G().NumeroHotel);
    if (!G().RsDisponibilitaTipi) throw db::Error(3024, "Disponibilita.mdb");
    return *G().RsDisponibilitaTipi;
}

// The program's own date has precedence and the clock is used when none is set. Both are in stored
// form, so Form_Activate converts the result for display.
std::string Oggi() { return G().DataOggi.empty() ? files::TodayYYYYMMDD() : G().DataOggi; }

}  // namespace

void ApriDisponibilita() { forms::App().Get<Disponibilita>().Show(forms::vbModal); }

Disponibilita::Disponibilita() : Form("Disponibilita") {
    CreaControlli();
    Combo1.Click = [this](int) { Combo1_Click(); };
    Grid1.Click = [this](int) { Grid1_ApriCella(); };
    Grid1.KeyPress = [this](int, int& k) { Grid1_KeyPress(k); };
    Text1.Click = [this](int) { Text1_Click(); };
    Text1.GotFocus = [this](int) { Text1_GotFocus(); };
    Text1.KeyPress = [this](int, int& k) { Text1_KeyPress(k); };
    SpinButton1.SpinDown = [this](int) { SpinButton1_SpinDown(); };
    SpinButton1.SpinUp = [this](int) { SpinButton1_SpinUp(); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

// ---- Window events ----------------------------------------------------------------

void Disponibilita::Form_Load() {
    CentreOnScreen();
    // An empty start date marks the window as freshly loaded: Form_Activate takes it as the sign
    // to do the first set-up.
    InizioPeriodo.clear();
}

// Activation comes again whenever a dialog opened from here closes. The start date is filled on
// the first pass, so later passes skip the set-up and only lay out the window.
void Disponibilita::Form_Activate() {
    if (Trim(InizioPeriodo).empty()) {
        // Kept before any hotel can be picked, since Form_Unload returns the program to this one.
        HotelApertura = G().NumeroHotel;
        // The chart opens one day back: on 02/03/2025 the first column is 01/03/2025.
        InizioPeriodo = GiornoPrecedente(core::DataVideo(Oggi()));
        Text1->SetText(InizioPeriodo);
        RidisegnaDisponibilita(Vista::Ridotta);
        RiempiHotel();
        SetMousePointer(forms::vbDefault);
        Tasto(2).SetFocus();
    }
    Disponi();
}

// A hotel picked in the chart holds only while the chart is open. The number goes back first and
// the shared handles are then reopened on it, so that later postings through them reach the rows
// of that hotel.
void Disponibilita::Form_Unload(int&) {
    G().NumeroHotel = HotelApertura;
    RiapriDisponibilita(HotelApertura);
}

void Disponibilita::Disponi() {
    const int W = Width(), H = Height();
    const int w = Tasto(0).Width(), h = Tasto(0).Height();
    // The window's frame takes a little more height than the one these margins
    // were measured on: both rows of buttons stand one gap higher.
    const int riga1 = H - 504 - kMargineCornice - 2 * h, riga2 = H - 420 - kMargineCornice - h;
    // Positions are counted from the right edge with a gap of 84 between buttons: button 2 ends at
    // W - 168, and button 3 ends at W - 252 - w, which is 84 before button 2 begins. The two rows
    // are likewise h + 84 apart.
    Tasto(6).SetTop(riga2).SetLeft(W - 420 - 4 * w);
    Tasto(1).SetTop(riga1).SetLeft(W - 336 - 3 * w);
    Tasto(4).SetTop(riga1).SetLeft(W - 252 - 2 * w);
    Tasto(5).SetTop(riga1).SetLeft(W - 168 - w);
    Tasto(0).SetTop(riga2).SetLeft(W - 336 - 3 * w);
    Tasto(3).SetTop(riga2).SetLeft(W - 252 - 2 * w);
    Tasto(2).SetTop(riga2).SetLeft(W - 168 - w);
    // Label, box and spin share a line; each keeps its height centred on it.
    Label1(0).SetTop(riga1 + (h - Label1(0).Height()) / 2);
    Text1->SetTop(riga1 + (h - Text1->Height()) / 2);
    SpinButton1->SetTop(riga1 + (h - SpinButton1->Height()) / 2);
    Label1(1).SetTop(riga2 + (h - Label1(1).Height()) / 2);
    Combo1->SetTop(riga2 + (h - Combo1->Height()) / 2);
    SSFrame1->SetWidth(W - 252).SetHeight(riga1 - 168);
    Grid1->SetWidth(SSFrame1->Width() - 252).SetHeight(SSFrame1->Height() - 420);
    // Undoes the disabling done in Grid1_ApriCella: closing the day detail activates this window,
    // and activation comes through here.
    Grid1->SetEnabled(true);
}

// ---- Hotel ------------------------------------------------------------------------

void Disponibilita::RiempiHotel() {
    Combo1->Clear();
    // The first entry is the choice when the current hotel is not in the list.
    int scelto = 0;
    try {
        db::Recordset rs = db::OpenDatabase("AnagraficaHotels.mdb").OpenRecordset("AnagraficaHotels");
        // Searching for numbers above 0 walks through all hotels numbered from 1 up.
        const db::Params p{0};
        for (bool ok = rs.FindFirst(kCriterioHotels, p); ok; ok = rs.FindNext(kCriterioHotels, p)) {
            const long numero = long(rs["Numero"].AsLong());
            const db::Value nome = rs["RagioneSociale"].Get();
            // The text is read back by Combo1_Click, which takes what stands before " - " as the
            // hotel number. Keep the two in step.
            Combo1->AddItem(text::PadLeft(std::to_string(numero), 3) + " - " + (nome.IsNull() ? "" : nome.AsString()));
            if (numero == G().NumeroHotel) scelto = Combo1->ListCount() - 1;
        }
    } catch (const db::Error& e) {
        Avvisa("Impossibile leggere l'elenco degli hotel:\r\n", e);
    }
    // After a failed read the entries already added stay usable; with none there is nothing to
    // select.
    if (Combo1->ListCount() > 0) Combo1->SetListIndex(scelto);
}

void Disponibilita::Combo1_Click() {
    const int i = Combo1->ListIndex();
    if (i < 0) return;
    // The number stands before " - "; read whole, it may have more than three digits.
    const std::string voce = Combo1->List(i);
    const size_t fine = voce.find(" - ");
    const auto hotel = int16_t(text::Val(Trim(voce.substr(0, fine == std::string::npos ? 3 : fine))));
    // The name is read before the hotel changes: a lost connection leaves
    // the chart on the hotel it shows, to be picked again.
    std::string nome = " ";
    try {
        db::Recordset rs = db::OpenDatabase("AnagraficaHotels.mdb").OpenRecordset("AnagraficaHotels");
        if (rs.FindFirst(kCriterioHotel, {hotel})) {
            const db::Value v = rs["RagioneSociale"].Get();
            nome = v.IsNull() ? "" : v.AsString();
        }
    } catch (const db::Error& e) {
        // Thrown on before the hotel number is assigned. Other read errors cost only the name, and
        // the change of hotel goes ahead.
        if (db::CollegamentoPerso(e)) throw;
        // The chart is drawn for the number all the same.
    }
    // The order matters: the handles are reopened for the number just set, and the drawing then
    // reads through those handles.
    G().NumeroHotel = hotel;
    NomeHotel = nome;
    RiapriDisponibilita(G().NumeroHotel);
    RidisegnaDisponibilita(VistaCorrente());
}

// ---- Drawing ----------------------------------------------------------------------

Disponibilita::Vista Disponibilita::VistaCorrente() const {
    // The macro button's caption is looked at first, so VistaDettagliata counts only outside the
    // macro view.
    if (Tasto(6).Caption() == kMacroAccesa) return Vista::Macro;
    return VistaDettagliata == 1 ? Vista::Dettagliata : Vista::Ridotta;
}

// Draws the given view from the start date and remembers it in VistaDettagliata, but only once
// loading has succeeded, so a failed read leaves the flag as it was. The macro button's caption is
// not touched here: callers entering or leaving the macro view set it beforehand.
void Disponibilita::RidisegnaDisponibilita(Vista vista) {
    SetMousePointer(forms::vbHourglass);
    try {
        db::Recordset& contatori = Contatori();
        if (vista == Vista::Macro) {
            db::Database d = db::OpenDatabase("TipiCamere_Macro.mdb");
            db::Recordset categorie = d.OpenRecordset("TipiCamere_MacroN");
            db::Recordset membri = d.OpenRecordset("TipiCamere_Macro");
            CaricaDispoMacro(InizioPeriodo, *Grid1, categorie, membri, contatori);
            // Cleared here too, so leaving the macro view leads to the reduced one, even if the
            // detailed view was on before.
            VistaDettagliata = 0;
        } else {
            db::Recordset tipi = db::OpenDatabase("TipiCamere.mdb").OpenRecordset("TipiCamere");
            if (vista == Vista::Dettagliata) {
                CaricaDispoDettagliata(InizioPeriodo, *Grid1, tipi, contatori);
                VistaDettagliata = 1;
            } else {
                CaricaDispoRidotta(InizioPeriodo, *Grid1, tipi, contatori);
                VistaDettagliata = 0;
            }
        }
    } catch (const db::Error& e) {
        // The pointer is restored ahead of the message, or the box would be answered under an
        // hourglass.
        SetMousePointer(forms::vbDefault);
        Avvisa("Impossibile leggere la disponibilità:\r\n", e);
        return;
    }
    SetMousePointer(forms::vbDefault);
}

// ---- Grid -------------------------------------------------------------------------

void Disponibilita::Grid1_ApriCella() {
    forms::Control& g = *Grid1;
    const int r = g.Row(), c = g.Col();
    if (VistaCorrente() == Vista::Macro) {
        // In the macro view a click on any column of a category row opens or closes it, and no day
        // detail is shown.
        if (r >= g.FixedRows()) ApriCategoria(r);
        return;
    }
    // The headings hand nothing over.
    if (r < g.FixedRows() || c < g.FixedCols()) return;
    if (Trim(g.TextMatrix(r, c)).empty()) {
        Avvisa("Non ci sono informazioni da visualizzare!");
        return;
    }
    auto& cr = G().CriteriRicerca;
    // The criteria fields carry values their names don't suggest: the label from column 1, the
    // room type from column 0 and the day from heading row 2. The day detail reads them in exactly
    // these roles.
    cr.CercaCliente = Trim(g.TextMatrix(r, 1));
    cr.CercaData = Trim(g.TextMatrix(r, 0));
    cr.CercaDitta = Trim(g.TextMatrix(2, c));
    // The type stands only on the first row of its group. For a lower row the search goes upward
    // to the nearest filled one: with "DBL" two rows above a row labelled "Opz", the type handed
    // over is DBL.
    if (cr.CercaData.empty() && !cr.CercaCliente.empty()) {
        for (int i = r; i >= 1; --i) {
            const std::string t = Trim(g.TextMatrix(i, 0));
            if (!t.empty()) {
                cr.CercaData = t;
                break;
            }
        }
    }
    g.SetEnabled(false);
    ApriDettaglioDispo();
    // The chart itself may have been closed while the detail was open, and then its controls must
    // not be touched.
    if (!IsLoaded()) return;
    // A date typed but not confirmed is dropped, so that the box agrees with the chart about to be
    // redrawn.
    Text1->SetText(InizioPeriodo);
    RidisegnaDisponibilita(VistaDettagliata == 1 ? Vista::Dettagliata : Vista::Ridotta);
    RiempiHotel();
    Tasto(2).SetFocus();
}

// A macro category opened in place shows its member types below it (each
// inserted right below the category, so in the reverse of their order),
// with the free rooms stored for each day; a second click closes it.
void Disponibilita::ApriCategoria(int r) {
    forms::Control& g = *Grid1;
    const std::string K = Trim(g.TextMatrix(r, 0));
    // Column 1 tells the rows apart: member rows have their type there and nothing in column 0,
    // categories the reverse. A filled column 1 just below therefore means the category is open.
    const bool aperta = r + 1 < g.Rows() && !Trim(g.TextMatrix(r + 1, 1)).empty();
    if (!K.empty() && aperta) {
        while (r + 1 < g.Rows() && !Trim(g.TextMatrix(r + 1, 1)).empty()) g.RemoveItem(r + 1);
        return;
    }
    // A click on a member row ends here, as its column 0 is blank.
    if (K.empty()) return;
    try {
        db::Recordset membri = db::OpenDatabase("TipiCamere_Macro.mdb").OpenRecordset("TipiCamere_Macro");
        db::Recordset tipi = db::OpenDatabase("TipiCamere.mdb").OpenRecordset("TipiCamere");
        ContatoriTipi contatori(Contatori(), G().NumeroHotel);
        const db::Params p{K};
        for (bool ok = membri.FindFirst(kCriterioMembri, p); ok; ok = membri.FindNext(kCriterioMembri, p)) {
            const std::string T = membri["TipoCamera"].AsString();
            // The number of rooms of the type serves as the free count for days whose month has no
            // stored counters. It is 0 when the type is not registered for this hotel or has no
            // quantity.
            long q = 0;
            if (tipi.FindFirst(kCriterioTipo, {G().NumeroHotel, T}) && !tipi["Quantita"].IsNull())
                q = long(tipi["Quantita"].AsLong());
            std::string riga = "\t" + T;
            for (int c = 2; c < g.Cols(); ++c) {
                // Two columns precede the days, so column 2 is the start date itself and column 5
                // is three days later.
                const std::string giorno = core::SommaGiorni(InizioPeriodo, c - 2);
                long valore = q;
                // A null month keeps the fallback. Otherwise the day of the month, the first two
                // digits of the date, picks the counter: "02/03/2025" reads day 2.
                if (const occupancy::TestiTipi* mese = contatori.Mese(giorno, Trim(T)))
                    valore = occupancy::LeggiContatore(
                        occupancy::LeggiGiorno(mese->Libere, 5, int(text::Val(giorno.substr(0, 2)))));
                riga += "\t" + std::to_string(valore);
            }
            g.AddItem(riga, r + 1);
        }
    } catch (const db::Error& e) {
        Avvisa("Impossibile leggere le macro categorie:\r\n", e);
    }
}

// Edits the text of the current cell: a digit is appended, so "12" becomes "125", and Backspace
// takes the last character off. Other keys do nothing. No counter is written here, so the next
// redraw replaces what was typed.
void Disponibilita::Grid1_KeyPress(int& KeyAscii) {
    forms::Control& g = *Grid1;
    std::string t = g.Text();
    if (KeyAscii == forms::vbKeyBack) {
        if (t.empty()) return;
        t.pop_back();
    } else if (KeyAscii >= '0' && KeyAscii <= '9') {
        t += char(KeyAscii);
    } else {
        return;
    }
    g.SetText(t);
}

// ---- Period -----------------------------------------------------------------------

void Disponibilita::Text1_Click() { core::SelezionaTesto(*Text1); }
void Disponibilita::Text1_GotFocus() { Text1_Click(); }

void Disponibilita::Text1_KeyPress(int& KeyAscii) {
    if (KeyAscii == forms::vbKeyReturn) Invio();
}

// Confirms the date in the box. It is completed in place and shown before being checked, so a
// refused date is seen in its completed form. The start date changes only when the check passes,
// which keeps the chart on its previous period otherwise.
void Disponibilita::Invio() {
    std::string data = Text1->Text();
    core::CompletaData(data);
    Text1->SetText(data);
    if (core::CtrlData(data)) {
        InizioPeriodo = data;
        RidisegnaDisponibilita(VistaCorrente());
    } else {
        forms::MsgBox("La data deve essere inserita\r\nnel formato gg/mm/aaaa!", forms::vbCritical, "Data sbagliata!");
    }
}

// The spin moves the date in the box, confirmed or not, then confirms it.
void Disponibilita::Sposta(int giorni) {
    // The text in the box is the starting point, not the chart's start date, so a typed date is
    // shifted even if Enter was not pressed.
    std::string data = Text1->Text();
    core::CompletaData(data);
    if (!core::CtrlData(data)) {
        Invio();  // refused as a typed date is, and nothing moves
        return;
    }
    if (giorni > 0) {
        data = core::SommaGiorni(data, giorni);
    } else {
        // Going back repeats the one-day step: -15 runs it fifteen times, taking 20/03/2025 to
        // 05/03/2025.
        for (int i = 0; i < -giorni; ++i) data = GiornoPrecedente(data);
    }
    Text1->SetText(data);
    Invio();
}

void Disponibilita::SpinButton1_SpinDown() { Sposta(-15); }
void Disponibilita::SpinButton1_SpinUp() { Sposta(15); }

// ---- Commands ---------------------------------------------------------------------

void Disponibilita::Tasto_Click(int Index) {
    switch (Index) {
        case 0:  // "&Dettagliato"; from the macro view it gives the reduced view
            Text1->SetText(InizioPeriodo);
            if (VistaCorrente() == Vista::Macro) {
                // The caption goes back before the redraw, because later calls of VistaCorrente
                // would otherwise still report the macro view.
                Tasto(6).SetCaption(kMacroSpenta);
                RidisegnaDisponibilita(Vista::Ridotta);
            } else {
                RidisegnaDisponibilita(Vista::Dettagliata);
            }
            Tasto(2).SetFocus();
            break;
        case 1:  // "&Ridotto"; in the macro view the macro view drawn again
            if (VistaCorrente() == Vista::Macro) {
                RidisegnaDisponibilita(Vista::Macro);
            } else {
                Text1->SetText(InizioPeriodo);
                RidisegnaDisponibilita(Vista::Ridotta);
            }
            Tasto(2).SetFocus();
            break;
        case 2:
            Unload();
            break;
        case 3:
            Prenotazione();
            break;
        case 4:
            Preventivo();
            break;
        case 5:
            Stampa();
            break;
        case 6:
            // The caption seen by the user names the view the button leads to, so finding
            // kMacroSpenta means the macro view is off and is now to be turned on.
            if (Tasto(6).Caption() == kMacroSpenta) {
                Tasto(6).SetCaption(kMacroAccesa);
                RidisegnaDisponibilita(Vista::Macro);
            } else {
                Tasto(6).SetCaption(kMacroSpenta);
                RidisegnaDisponibilita(Vista::Ridotta);
            }
            break;
        default:
            break;
    }
}

// A new booking in a second copy of the program, with no rooms preset: the
// hand-over file is emptied first, or rooms of an earlier pick would return.
void Disponibilita::Prenotazione() {
    // If the file cannot be emptied, no copy is started.
    if (!core::ScriviFilePassaggio(core::NomeFileBook(), {}, kTitolo)) return;
    core::AvviaNuovaCopia();
}

void Disponibilita::Preventivo() {
    // Identification comes first because the history entry records the current operator. The
    // quotes open only after that entry is written.
    if (!core::IdentificaOperatore()) return;
    try {
        core::ScriviStorico("UT", G().OperatoreCorrente, "Accesso alla gestione preventivi");
    } catch (const db::Error& e) {
        Avvisa(std::string("Impossibile registrare l'operazione:\r\n") + e.what());
        return;
    }
    quotes::ApriPreventivi();
    // The chart may have been closed while the quotes were open, so it is redrawn only if still
    // loaded.
    if (IsLoaded()) RidisegnaDisponibilita(VistaCorrente());
}

void Disponibilita::Stampa() {
    try {
        db::Recordset& contatori = Contatori();
        // Printing uses the view and start date on screen but reads the tables again, so member
        // rows opened by hand in the grid have no part in it.
        switch (VistaCorrente()) {
            case Vista::Macro: {
                db::Database d = db::OpenDatabase("TipiCamere_Macro.mdb");
                db::Recordset categorie = d.OpenRecordset("TipiCamere_MacroN");
                db::Recordset membri = d.OpenRecordset("TipiCamere_Macro");
                StampaTotaliDispo(InizioPeriodo, categorie, membri, contatori, NomeHotel);
                break;
            }
            case Vista::Dettagliata: {
                db::Recordset tipi = db::OpenDatabase("TipiCamere.mdb").OpenRecordset("TipiCamere");
                StampaDisponibilita(InizioPeriodo, tipi, contatori, NomeHotel);
                break;
            }
            case Vista::Ridotta: {
                db::Recordset tipi = db::OpenDatabase("TipiCamere.mdb").OpenRecordset("TipiCamere");
                StampaCamereLibere(InizioPeriodo, tipi, contatori, NomeHotel);
                break;
            }
        }
    } catch (const forms::UnexpectedUi&) {
        // Caught ahead of the general handler so that it passes through unchanged instead of
        // becoming a printing message.
        throw;
    } catch (const std::exception& e) {
        Avvisa("Impossibile stampare la disponibilità:\r\n", e);
    }
}

}  // namespace availability
