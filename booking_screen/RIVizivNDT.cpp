#include "booking_screen/RIVizivNDT.h"
#include "availability/aperture.h"
#include "booking_records/CambioCamera.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/registrazione.h"
#include "occupancy/cambi.h"
#include "companies/aperture.h"
#include "core/esito_scrittura.h"
#include "core/globals.h"
#include "core/testo.h"
#include "customers/aperture.h"
#include "platform/db/pg_errori.h"
#include "platform/text/text.h"

namespace booking_screen {

RIVizivNDT::RIVizivNDT() : Form("RIVizivNDT") {
    CreaControlli();
    CollegaEventi();
}

void RIVizivNDT::CollegaEventi() {
    Text1.KeyPress = [this](int i, int& k) { Evento([&] { Text1_KeyPress(i, k); }); };
    Text1.KeyDown = [this](int i, int& k, int s) { Evento([&] { Text1_KeyDown(i, k, s); }); };
    Text1.GotFocus = [this](int i) { Evento([&] { Text1_GotFocus(i); }); };
    Text1.LostFocus = [this](int i) { Evento([&] { Text1_LostFocus(i); }); };
    Text1.DblClick = [this](int i) { Evento([&] { Text1_DblClick(i); }); };
    Tasto.Click = [this](int i) { Evento([&] { Tasto_Click(i); }); };
    Tasto.KeyPress = [this](int i, int& k) { Evento([&] { Tasto_KeyPress(i, k); }); };
    Tasto.MouseMove = [this](int i, int b, int s, float x, float y) { Tasto_MouseMove(i, b, s, x, y); };
    List1.Click = [this](int i) { Evento([&] { List1_Click(i); }); };
    List1.DblClick = [this](int i) { Evento([&] { List1_DblClick(i); }); };
    Combo1.Click = [this](int) { Combo1_Click(); };
    Combo1.KeyPress = [this](int, int& k) { Evento([&] { Combo1_KeyPress(k); }); };
    Combo2.KeyPress = [this](int, int& k) { Evento([&] { Combo2_KeyPress(k); }); };
    Combo7.Click = [this](int i) { Evento([&] { Combo7_Click(i); }); };
    Sp1.SpinUp = [this](int i) { Evento([&] { Sp1_SpinUp(i); }); };
    Sp1.SpinDown = [this](int i) { Evento([&] { Sp1_SpinDown(i); }); };
}

void RIVizivNDT::Evento(const std::function<void()>& gestore) {
    // An event raised from within another (a focus moved by code, a pick
    // acting as Enter) hands its failure on to the event that raised it.
    if (eventiInCorso_ > 0) return gestore();
    struct Fine {
        int& n;
        ~Fine() { --n; }
    } fine{++eventiInCorso_};
    try {
        gestore();
    } catch (const db::Error& e) {
        if (e.Number() != db::pg::kErroreServer) throw;
        forms::MsgBox(core::TestoErrore(e), forms::vbExclamation, "Prenotazioni");
    }
}

// The handlers below are filled in as the screen's behaviour is built.

// Every key typed in a field, and Enter sent by the screen itself (a room
// picked from the code list, the nights on leaving them). The key is never
// changed: a "+" reaches the field like any other character.
void RIVizivNDT::Text1_KeyPress(int Index, int& KeyAscii) {
    TastoPiuCampo(Index, KeyAscii);  // market segments, persons by age class
    if (KeyAscii != 13) return;
    if (!CasellaNumericaAccettata(Index)) return;
    NormalizzaCampo(Index);
    switch (Index) {
    case 0:
        InvioCliente();
        break;
    case 1:
        InvioDitta();
        break;
    case 2:
    case 24:
        InvioAgenzia(Index);
        break;
    case 12:
    case 13:
    case 14:
        InvioIndirizzo(Index);
        break;
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
        InvioRigaCamera(Index);  // the room line (RIVizivNDT_camere.cpp)
        break;
    default:
        InvioCampo(Index);  // the simple fields (RIVizivNDT_campi.cpp)
        break;
    }
}

// F1 acts as the double click, whatever Shift, Ctrl and Alt say.
void RIVizivNDT::Text1_KeyDown(int Index, int& KeyCode, int Shift) {
    if (KeyCode == 112) ApriDaCampo(Index);
}
void RIVizivNDT::Text1_GotFocus(int Index) { ListaCodiciSuFuoco(Index); }
void RIVizivNDT::Text1_LostFocus(int Index) { UscitaCampo(Index); }
void RIVizivNDT::Text1_DblClick(int Index) { ApriDaCampo(Index); }

void RIVizivNDT::Tasto_Click(int Index) {
    // Whatever the button, the letters list goes away; "Offerta" and
    // "Conferma" show it again when they fill it.
    List1(4).SetVisible(false);
    switch (Index) {
    case 0: ComandoRegistra(); break;           // "&Registra"
    case 1: CancellaPrenotazione(); break;      // "&Cancella"
    case 2: ComandoStampe(); break;             // "&Stampe"
    case 3: ComandoTrova(); break;              // "&Trova"
    case 4: ComandoEsci(); break;               // "&Esci"
    case 5:                                     // "Sc." company
        companies::ApriArchDitte();
        break;
    case 6:                                     // "Sc." agency (1)
    case 7:                                     // "Sc." agency (2)
        companies::ApriArchAgenzie();
        break;
    case 8: ComandoAltro(); break;              // "&Altro..."
    case 9:                                     // "Sc." customer
        core::G().CodiceDaAprire = CodiceClientePreno;
        customers::ApriArchClienti();
        break;
    case 10:                                    // "Co&nferma camere"
        ConfermaCamere();
        break;
    case 11: ComandoStoricoSoggiorni(); break;  // "Storico Soggiorni"
    case 12: CambiaHotelPreno(); break;         // "C&ambia Htl"
    case 13:                                    // "&Dispon."
        availability::ApriDisponibilita();
        break;
    case 14: {                                  // "Cam&bio"
        auto& cambio = forms::App().Get<booking_records::CambioCamera>();
        cambio.DataSchermo = Text1(15).Text();
        // The guests leave the room of the booked line taken from the list;
        // the room field may hold a room being typed, or nothing after a load.
        cambio.CameraSchermo = RigaSceltaInSospeso ? text::Trim(CameraScelta) : std::string();
        // A card not yet saved has no stored stay: its change is held to the
        // lines on the screen.
        cambio.SoggiorniSchermo.clear();
        if (core::G().NumeroPrenotazione <= 0)
            for (int i = 0; i < List1(2).ListCount(); ++i) {
                const RigaCameraPreno riga = RigaCameraPreno::Parse(List1(2).List(i));
                occupancy::SoggiornoCambio s{core::DataDaVideo(riga.Arrivo), core::DataDaVideo(riga.Partenza),
                                             text::Trim(text::Left(Combo1->Text(), 1)), riga.Persone > 0,
                                             text::Trim(riga.NumeroCamera)};
                if (s.arrivo.size() == 8 && s.arrivo < s.partenza) cambio.SoggiorniSchermo.push_back(std::move(s));
            }
        cambio.Forzati.clear();
        cambio.Show(forms::vbModal);
        if (core::G().NumeroPrenotazione <= 0)
            CambiForzati.insert(CambiForzati.end(), cambio.Forzati.begin(), cambio.Forzati.end());
        break;
    }
    case 15: ComandoScheda(); break;            // "Scheda"
    case 16: RegistraNota(); break;             // notes panel "Registra"
    case 17: CancellaNota(); break;             // notes panel "Cancella"
    case 18:                                    // "Offerta"
    case 19:                                    // "Conferma"
        MostraModelliLettera(Index);
        break;
    case 20: CheckInDiretto(); break;           // "Check-in"
    default: break;
    }
}

// Only "C&ambia Htl" listens to keys and to the mouse: its consistency lists.
void RIVizivNDT::Tasto_KeyPress(int Index, int& KeyAscii) {
    if (Index == 12) ListeCoerenza(KeyAscii);
}
void RIVizivNDT::Tasto_MouseMove(int Index, int Button, int Shift, float X, float Y) { FuocoCambiaHotel(Index); }
void RIVizivNDT::List1_Click(int Index) {
    // Every list but the letters list hides the letters list.
    if (Index != 4) List1(4).SetVisible(false);
    switch (Index) {
    case 0:
        SceltaListaCodici();
        return;
    case 1:
        SceltaCameraSelezionata();
        return;
    case 2:
        SceltaCameraPrenotata();
        return;
    case 3:
        SceltaNota();
        return;
    case 4:
        SceltaLettera();
        return;
    default:
        break;
    }
}
void RIVizivNDT::List1_DblClick(int Index) {}
void RIVizivNDT::Combo1_Click() {}
void RIVizivNDT::Combo1_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) InvioStato();
}
void RIVizivNDT::Combo2_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) Text1(20).SetFocus();
}
void RIVizivNDT::Combo7_Click(int Index) {
    if (Index == 0) MostraPreparazione();
}
void RIVizivNDT::Sp1_SpinUp(int Index) {
    if (Index == 0 || Index == 1) ContaCampo(Index == 0 ? 17 : 20, +1);
}
void RIVizivNDT::Sp1_SpinDown(int Index) {
    if (Index == 0 || Index == 1) ContaCampo(Index == 0 ? 17 : 20, -1);
}

}  // namespace booking_screen
