/*
 * Edits the single note of the current booking. Activation and every refused write go through
 * Leggi, which reads the booking's state again and refills the text box; saving and deleting hand
 * that state to the change record, so Leggi must have run before either. A successful save closes
 * the window, while a deletion leaves it open with an empty box.
 */
#include "booking_records/NotePreno.h"

#include "core/accesso.h"
#include "core/globals.h"
#include "core/storico.h"
#include "core/testo.h"
#include "core/versione.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace booking_records {

namespace {

constexpr const char* Criterio = "NumeroHotel = ? and NumeroPrenotazione = ?";

db::Database Apri() { return db::OpenDatabase(core::G().PrefissoStagione + "Note_Prenotazione.mdb"); }

}  // namespace

void NotePreno::Form_Load() { CentreOnScreen(); }

void NotePreno::Form_Activate() {
    SetCaption("Note su prenotazione n. " + std::to_string(core::G().NumeroPrenotazione));
    // Drops the reading of an earlier activation, which may belong to another booking; Leggi after
    // a refused write passes the existing one on instead.
    letta_ = {};
    Leggi();
}

void NotePreno::Leggi() {
    const auto& g = core::G();
    core::RileggiPrenotazione(letta_, g.NumeroHotel, g.NumeroPrenotazione);
    db::Database d = Apri();
    db::Recordset rs = d.OpenRecordset("Note_Prenotazione");
    // A stored note wins, even an empty one. Only without a row are the customer's urgent notes
    // offered, and they become the booking's note only if saved.
    if (rs.FindFirst(Criterio, {g.NumeroHotel, g.NumeroPrenotazione}))
        Text1->SetText(rs["Notes"].AsString());
    else
        // Notes of blanks only, each ended by its line break, are no notes.
        Text1->SetText(g.NoteUrgentiCliente.find_first_not_of(" \r\n") == std::string::npos ? std::string()
                                                                                           : g.NoteUrgentiCliente);
    Text1->SetFocus();
}

void NotePreno::Tasto_Click(int Index) {
    const auto& g = core::G();
    if (Index == 0) {
        const bool scritta = core::ScritturaFinestra("Note", [&] {
            core::CambioDaFinestra cambio(g.NumeroHotel, g.NumeroPrenotazione, "Note", &letta_);
            db::Database d = Apri();
            db::Recordset rs = d.OpenRecordset("Note_Prenotazione");
            // Keeps one note per booking: the first save adds the row, later ones edit it.
            if (rs.FindFirst(Criterio, {g.NumeroHotel, g.NumeroPrenotazione}))
                rs.Edit();
            else
                rs.AddNew();
            rs["NumeroHotel"] = g.NumeroHotel;
            rs["NumeroPrenotazione"] = g.NumeroPrenotazione;
            rs["Notes"] = core::FormattaCampo(std::string_view(Text1->Text()), 0);
            rs.Update();
            rs.Close();
            cambio.Conferma();
        });
        // When the write did not go through, the window stays open and Leggi replaces the typed
        // text with what is stored now.
        if (scritta)
            Unload();
        else
            Leggi();
    } else if (Index == 1) {
        if (core::ConfermaCancellazione("Cancella Note")) {
            const bool scritta = core::ScritturaFinestra("Cancella Note", [&] {
                // Built once, so that the change record and the log row carry the same text.
                const std::string voce =
                    "Cancellata Nota della Prenotazione n. " + std::to_string(g.NumeroPrenotazione);
                core::CambioDaFinestra cambio(g.NumeroHotel, g.NumeroPrenotazione, "Cancella Note", &letta_, voce);
                db::Database d = Apri();
                db::Recordset rs = d.OpenRecordset("Note_Prenotazione");
                // No note: nothing written, the stamp included.
                if (!rs.FindFirst(Criterio, {g.NumeroHotel, g.NumeroPrenotazione})) return;
                // Deleted first: a deletion that fails leaves no log row claiming it.
                rs.Delete();
                core::ScriviStorico("PR", core::FormattaCampo(std::string_view(g.OperatoreCorrente), 0), voce);
                rs.Close();
                cambio.Conferma();
            });
            // Emptied here rather than through Leggi, which would find no row and offer the
            // customer's urgent notes in place of the note just deleted.
            if (scritta) Text1->SetText("");
            else Leggi();
        }
        Text1->SetFocus();
    } else {
        // Any other button closes the window and drops text not yet saved.
        Unload();
    }
}

}  // namespace booking_records
