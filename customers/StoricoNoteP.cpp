// The booking-note history: every room line of the customer's bookings, in
// order of arrival, with its booking's note. Bookings are matched on hotel
// and number, so a booking of another hotel that happens to carry the same
// number never shows here; the scratch copy of a booking being saved is left
// out; headers, room lines and notes are read from the same season.
#include "customers/StoricoNoteP.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "core/caricamento.h"
#include "core/globals.h"
#include "core/lettura_fallita.h"
#include "customers/aperture.h"
#include "platform/db/db.h"

namespace customers {

namespace {

// Counted in chars of the std::string, so a character stored in several bytes uses up several of
// the 60.
constexpr int LunghezzaRiga = 60;

struct RigaCamera {
    std::string arrivo;  // YYYYMMDD
    int16_t hotel;
    int32_t numero;
};

}  // namespace

// Form_Activate queries by CodiceAnagrafica, so the code has to be in place before Show.
void ApriStoricoNoteP(int32_t codice) {
    StoricoNoteP& f = forms::App().Get<StoricoNoteP>();
    f.CodiceAnagrafica = codice;
    f.Show(forms::vbModal);
}

// The length test runs only when one more character arrives, so exactly 60 characters make one
// line. A carriage return is tested first, so a full line followed by a break gives no extra empty
// line between them.
std::vector<std::string> RigheNota(const std::string& nota) {
    std::vector<std::string> righe;
    std::string riga;
    for (size_t i = 0; i < nota.size(); ++i) {
        if (nota[i] == '\r') {
            righe.push_back(riga);
            riga.clear();
            ++i;  // the line feed after it
        } else if (riga.size() == LunghezzaRiga) {
            righe.push_back(riga);
            riga.assign(1, nota[i]);
        } else {
            riga += nota[i];
        }
    }
    // Added unconditionally: an empty note gives one empty line, and "A\r\n" gives "A" and "".
    righe.push_back(riga);
    return righe;
}

StoricoNoteP::StoricoNoteP() : Form("StoricoNoteP") {
    Disegna();
    T.Click = [this](int) { T_Click(); };
}

void StoricoNoteP::Form_Load() { CentreOnScreen(); }

void StoricoNoteP::T_Click() { Unload(); }

// Room rows of every booking are collected first and sorted together, because one booking's rooms
// can arrive on different days with other bookings in between. Notes are looked up afterwards, in
// display order.
void StoricoNoteP::Form_Activate() {
    List1->Clear();
    const std::string& stagione = core::G().PrefissoStagione;
    try {
        std::vector<RigaCamera> camere;
        {
            // Not limited to the current hotel: the customer's bookings in every real hotel are
            // listed. The strict upper bound is what drops the scratch copies kept under
            // NumeroHotelBackup.
            db::Recordset testate = db::OpenDatabase(stagione + "Scheda_Prenotazione.mdb")
                                        .OpenRecordset(
                                            "SELECT NumeroHotel, NumeroPrenotazione FROM Scheda_Prenotazione "
                                            "WHERE CodiceCliente = ? AND NumeroHotel > 0 AND NumeroHotel < ?",
                                            {CodiceAnagrafica, core::NumeroHotelBackup});
            db::Database file = db::OpenDatabase(stagione + "Camere_Prenotazione.mdb");
            for (; !testate.Eof(); testate.MoveNext()) {
                const auto hotel = static_cast<int16_t>(testate["NumeroHotel"].AsLong());
                const auto numero = static_cast<int32_t>(testate["NumeroPrenotazione"].AsLong());
                // A booking without room rows adds nothing here, so its note is not listed.
                db::Recordset rs = file.OpenRecordset(
                    "SELECT DataArrivo FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                    {hotel, numero});
                for (; !rs.Eof(); rs.MoveNext()) camere.push_back({rs["DataArrivo"].AsString(), hotel, numero});
            }
        }
        // YYYYMMDD text sorts as dates do. Stability keeps rooms with equal arrivals in the order
        // read, booking by booking.
        std::stable_sort(camere.begin(), camere.end(),
                         [](const RigaCamera& a, const RigaCamera& b) { return a.arrivo < b.arrivo; });

        db::Database fileNote = db::OpenDatabase(stagione + "Note_Prenotazione.mdb");
        // Keyed by hotel and number; nullopt means the booking has no note row, an empty string a
        // row whose text is null or empty.
        std::map<std::pair<int16_t, int32_t>, std::optional<std::string>> note;
        for (const RigaCamera& c : camere) {
            // Only a booking's first room inserts the key and runs the query; its later rooms
            // reuse the result, including a missing note.
            auto [it, nuova] = note.try_emplace({c.hotel, c.numero});
            if (nuova) {
                db::Recordset rs = fileNote.OpenRecordset(
                    "SELECT Notes FROM Note_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                    {c.hotel, c.numero});
                if (!rs.Eof()) it->second = rs["Notes"].IsNull() ? std::string() : rs["Notes"].AsString();
            }
            // Only a missing row is skipped; an empty note still gets its heading and one blank
            // line.
            if (!it->second) continue;
            List1->AddItem("Prenotazione n. " + std::to_string(c.numero) + " arrivo il " +
                           core::DataDaArchivio(c.arrivo));
            for (const std::string& riga : RigheNota(*it->second)) List1->AddItem(riga);
        }
    } catch (const db::Error& e) {
        core::AvvisoLettura("Impossibile leggere le note delle prenotazioni:\r\n", e,
                            "Archivio note storico da prenotazione", forms::vbExclamation);
    }
}

}  // namespace customers
