// The notes panel: short notes of the booking on the screen, each for one day
// of the stay (or all of it) and one room (or all of them). Booking numbers
// are drawn per hotel, so a note belongs to its hotel and booking number; it
// is found again by those, room and day; the data layer compares texts without
// regard to case and trailing blanks, so a line picked from the list (room
// padded to six, an undated note's ten blanks) finds its stored row.
#include "core/dates.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "core/righe_stagione.h"
#include "core/testo.h"
#include "core/versione.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace booking_screen {

namespace {

using core::G;
using text::Mid;
using text::Trim;

constexpr std::string_view kNotaVuota = "<nota>";
constexpr std::string_view kCriterioNota =
    "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ? and DataRif = ?";

// DD/MM/YYYY as the stored YYYYMMDD, cut by position.
std::string ChiaveData(const std::string& data) { return core::DataArchivio(data); }

// The booking's own notes: the file is every season's, and the number may
// be another season's booking's too (core/righe_stagione.h).
db::Recordset NoteDellaPrenotazione(const core::MarcaPrenotazione& marca) {
    db::Params p;
    const std::string criterio = marca.Criterio("Note_Prenotazione_dett", "NumeroPrenotazione", p);
    return db::OpenDatabase("Note_Prenotazione_dett.mdb")
        .OpenRecordset("Select * From Note_Prenotazione_dett Where " + criterio, p);
}

}  // namespace

void RIVizivNDT::RegistraNota() {
    const std::string testo = Text1(41).Text();
    if (text::UCase(testo) == text::UCase(kNotaVuota) || Trim(testo).empty()) return;
    const std::string data = Text1(39).Text();
    const std::string chiave = Trim(data).empty() ? " " : ChiaveData(data);
    const std::int16_t hotel = G().NumeroHotel;
    const std::int32_t numero = G().NumeroPrenotazione;
    // The notes are the loaded booking's: written only while the screen's
    // copy is still the stored one.
    auto letta = core::LeggiPrenotazione(hotel, numero);
    const bool scritta = core::ScritturaFinestra("Note", [&] {
        core::CambioDaFinestra cambio(hotel, numero, "Nota", &letta);
        const core::MarcaPrenotazione marca = core::MarcaDi(hotel, numero);
        db::Recordset rs = NoteDellaPrenotazione(marca);
        if (rs.FindFirst(kCriterioNota, {hotel, numero, Text1(40).Text(), chiave})) {
            rs.Edit();
        } else {
            rs.AddNew();
            rs[core::CampoMarca] = marca.Valore();
            rs["NumeroHotel"] = hotel;
            rs["DataRif"] = chiave;
            rs["NumeroPrenotazione"] = numero;
            rs["NumeroCamera"] = core::FormattaCampo(Text1(40).Text(), 0);
        }
        rs["Testo"] = core::FormattaCampo(testo, 0);
        rs.Update();
        rs.Close();
        cambio.Conferma();
    });
    if (!scritta) {
        AggiornaLista();
        return;
    }
    Text1(39).SetText("");
    Text1(40).SetText("");
    Text1(41).SetText(kNotaVuota);
    AggiornaLista();
}

void RIVizivNDT::CancellaNota() {
    const std::int16_t hotel = G().NumeroHotel;
    const std::int32_t numero = G().NumeroPrenotazione;
    db::Recordset rs = NoteDellaPrenotazione(core::LeggiMarca(hotel, numero, G().PrefissoStagione));
    const std::string data = Text1(39).Text();
    const std::string chiave = Trim(data).empty() ? data : ChiaveData(data);
    if (rs.FindFirst(kCriterioNota, {hotel, numero, Text1(40).Text(), chiave})) {
        auto letta = core::LeggiPrenotazione(hotel, numero);
        core::ScritturaFinestra("Note", [&] {
            core::CambioDaFinestra cambio(hotel, numero, "Cancella Nota", &letta);
            core::MarcaDi(hotel, numero);  // two bookings that cannot be told apart: refused
            rs.Delete();
            cambio.Conferma();
        });
    }
    AggiornaLista();
}

void RIVizivNDT::SceltaNota() {
    const int i = List1(3).ListIndex();
    if (i < 0) return;
    const std::string riga = List1(3).List(i);
    Text1(39).SetText(Mid(riga, 1, 10));
    Text1(40).SetText(Mid(riga, 12, 6));
    Text1(41).SetText(Mid(riga, 19));
    Text1(39).SetFocus();
}

}  // namespace booking_screen
