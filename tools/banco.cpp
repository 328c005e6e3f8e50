// The front desk's operations on the booking screen (banco.h).
#include "tools/banco.h"

#include <algorithm>

#include "booking_records/CosaCercare.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/forms/avvisi.h"
#include "platform/text/text.h"
#include "tools/dati_prova.h"

namespace banco {

// `stanza` must be a valid index of dati_prova::Stanze(). The departure is counted from the
// arrival, so arrivo 3 with notti 2 gives the dates of days 3 and 5.
booking_screen::RigaCameraPreno RigaCamera(int stanza, int arrivo, int notti, int persone) {
    const dati_prova::Stanza& s = dati_prova::Stanze()[stanza];
    booking_screen::RigaCameraPreno r;
    r.Quantita = "1";
    r.TipoCamera = s.tipo;
    r.NumeroCamera = s.numero;
    r.Arrivo = dati_prova::Giorno(arrivo, true);
    r.Partenza = dati_prova::Giorno(arrivo + notti, true);
    r.Persone = persone;
    r.Arrangiamento = "BB";
    r.Prezzo = "110,00";
    r.GiorniPacchetto = "0";
    r.Preferenze = "VISTA MARE";
    return r;
}

void CompilaNuova(booking_screen::RIVizivNDT& s, int stanza, int arrivo) {
    // Two persons, cut down to the room's beds; the same number goes into Text1(4) and into the
    // room line, so the two agree.
    const int persone = std::min(2, dati_prova::Stanze()[stanza].posti);
    s.Text1(0).type("Neri Paolo");
    s.Text1(4).type(std::to_string(persone));
    s.List1(2).Clear();
    s.List1(2).AddItem(RigaCamera(stanza, arrivo, 2, persone).Build());
}

// The expected box is set up before the click, because the save shows it while click() is still
// running. With numero 12 the text must be exactly "Numero assegnato : 12"; zero or less accepts
// any text with that beginning.
void Registra(forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s, std::int32_t numero) {
    if (numero > 0)
        ui.expectMsgBox("Numero assegnato : " + std::to_string(numero), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    else
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
}

void Carica(booking_screen::RIVizivNDT& s, std::int32_t numero) {
    const forms::EventoUtente azione;  // as the click that hands the booking over
    // The number goes through the global, as RecuperaPrenotazione takes no argument, so it must be
    // set before the call.
    core::G().NumeroPrenotazione = numero;
    s.RecuperaPrenotazione();
}

void TrovaRossi(forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s) {
    ui.expectDialog("CosaCercare", [](forms::Form& f) {
        auto& d = static_cast<booking_records::CosaCercare&>(f);
        d.Text1(1).type("rossi");
        d.Combo1->select(8);  // "Tutte"
        d.Tasto(0).click();
    });
    s.Tasto(3).click();
}

void Cancella(forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s) {
    constexpr int domanda = forms::vbQuestion | forms::vbDefaultButton2;
    ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, domanda);
    ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "rinuncia");
    // The answer No here is what keeps the booking from being deleted for good; the expectations
    // stand in the order the screen asks.
    ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo, domanda);
    s.Tasto(1).click();
}

int AssegnaCamera(booking_screen::RIVizivNDT& s, const std::string& dal, const std::string& al) {
    const forms::EventoUtente azione;  // as the answer to the question
    // Works on the booking whose number was last put in core::G(), for example by Carica.
    return s.AssegnaCamere(1, "DBL", dal, al, "C", 2, s.List1(2), core::G().NumeroPrenotazione, 0, "BB",
                           text::Currency(110), "", false);
}

// The month is read once before the loop and the rooms are then looked up in it. `camere` and
// `giorni` grow together, so one index names the same room in both.
Tabellone LeggiTabellone(std::int16_t hotel, int anno, int mese) {
    const forms::EventoUtente azione;  // as the click that shows the month
    Tabellone t;
    db::Database disponibilita = db::OpenDatabase("Disponibilita.mdb");
    db::Recordset camere = db::OpenDatabase("NumeriCamere.mdb")
                               .OpenRecordset("SELECT NumeroCamera FROM NumeriCamere WHERE NumeroHotel = ? "
                                              "ORDER BY NumeroCamera",
                                              {hotel}, db::Reading::Whole);
    const occupancy::MeseTabellone tabellone = occupancy::LeggiMeseMonitor(disponibilita, hotel, anno, mese);
    for (; !camere.Eof(); camere.MoveNext()) {
        const std::string camera = camere["NumeroCamera"].AsString();
        t.camere.push_back(camera);
        auto& riga = t.giorni.emplace_back();
        const occupancy::TestiMonitor& m = tabellone.Camera(camera);
        // All 31 cells are filled whatever the month's length; day 1 goes to index 0 and day 31 to
        // index 30.
        for (int d = 1; d <= 31; ++d) {
            const occupancy::CellaMonitor c = occupancy::LeggiCella(m, d);
            riga[d - 1] = {std::string(c.Uso), std::string(c.Codice), std::string(c.Cliente)};
        }
    }
    return t;
}

}  // namespace banco
