/*
 * Fills the lists of hotels and kinds of change, follows the selection, and turns the button
 * pressed into the values the caller reads afterwards. Each selection in the hotel list is copied
 * into HotelScelto and NomeScelto, and "&Registra" works from those two, not from the list itself.
 */
#include "booking_records/CambiaHotel.h"

#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace booking_records {

namespace {

// Both the list entry and the text compared in the handlers, so the two cannot drift apart.
constexpr const char* Messaggio = "Messaggio";

}  // namespace

CambiaHotel::CambiaHotel() : Form("CambiaHotel") {
    Dialogo("Cambia Hotel", 5400, 2760);
    const struct {
        int indice, top;
        const char* testo;
    } etichette[] = {{0, 180, "Attuale ........:"}, {1, 600, "Cambia con :"}, {2, 1020, "Note cambio:"}};
    for (const auto& e : etichette) Add(Label1, e.indice).Move(120, e.top, 1320, 285).SetCaption(e.testo);
    Add(Text1, 0).Move(1500, 150, 3660, 315);
    Text1->SetLocked(true);
    Add(Combo1, 0).Move(1500, 570, 3660, 315);
    Combo1->SetStyle(2);
    Add(Combo2, 0).Move(1500, 990, 1800, 315);
    Combo2->SetStyle(2);
    Add(Text2, 0).Move(3360, 990, 1800, 315);
    Text2->SetMaxLength(50);
    Add(Tasto, 0).Move(1500, 1620, 1500, 420).SetCaption("&Registra");
    Add(Tasto, 1).Move(3660, 1620, 1500, 420).SetCaption("&Esci");
    // Cancelling counts as "&Esci" and so sets the shared hotel number to 0.
    Tasto(1).SetCancel(true);
    Combo1.Click = [this](int) { Combo1_Click(); };
    Combo2.Click = [this](int) { Combo2_Click(); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

void CambiaHotel::Form_Load() {
    CentreOnScreen();
    db::Recordset rs = db::OpenDatabase("AnagraficaHotels.mdb").OpenRecordset("AnagraficaHotels");
    Text1->SetText(rs.FindFirst("Numero = ?", {core::G().NumeroHotel}) ? rs["RagioneSociale"].AsString()
                                                                       : std::string("???"));
    // Each hotel keeps its number beside its name, so that two hotels of
    // one name, or a name with an apostrophe, are told apart.
    for (bool trovato = rs.FindFirst("Numero > 0"); trovato; trovato = rs.FindNext("Numero > 0")) {
        Combo1->AddItem(rs["RagioneSociale"].AsString());
        // NewIndex refers to the item just added, so this must directly follow its AddItem.
        Combo1->SetItemData(Combo1->NewIndex(), static_cast<int>(rs["Numero"].AsLong()));
    }
    // No kind is preselected: a user who picks none hands back a blank kind and note.
    for (const char* tipo : {"Definitivo", "Cliente avvisato", "Cancellazione", Messaggio}) Combo2->AddItem(tipo);
    // The hotel shown is the hotel chosen: "&Registra" at once takes it.
    if (Combo1->ListCount() > 0) Combo1->SetListIndex(0);
}

// Also runs when Form_Load selects the first item, which gives HotelScelto its value before the
// user touches the list.
void CambiaHotel::Combo1_Click() {
    const int i = Combo1->ListIndex();
    if (i < 0) return;
    HotelScelto = Combo1->ItemData(i);
    NomeScelto = Combo1->List(i);
}

void CambiaHotel::Combo2_Click() {
    if (Combo2->Text() == Messaggio) Text2->SetFocus();
}

void CambiaHotel::Tasto_Click(int Index) {
    auto& g = core::G();
    if (Index == 0) {
        // With an empty hotel list HotelScelto is still 0, so the caller sees the same number as
        // after "&Esci".
        g.NumeroHotel = static_cast<int16_t>(HotelScelto);
        Text1->SetText(NomeScelto);
        const std::string tipo = text::Trim(Combo2->Text());
        if (tipo.empty()) {
            MessaggioCambioHotel = NotaCambioHotel = " ";
        } else {
            MessaggioCambioHotel = Combo2->Text();
            // A note typed under another kind is dropped: "ciao" with "Definitivo" hands back " ".
            NotaCambioHotel = tipo == Messaggio ? core::FormattaCampo(std::string_view(Text2->Text()), 0) : " ";
        }
    } else {
        // Only the hotel number is changed here; the kind and the note keep the values they had.
        g.NumeroHotel = 0;
    }
    Unload();
}

}  // namespace booking_records
