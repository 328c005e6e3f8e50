/*
 * Acts on the booking whose hotel and number stand in the shared globals, opening a window or
 * starting a print or mail job for it. The click handler unloads the form before it dispatches, so
 * what follows works from the globals and from the quote text the caller left in a plain member.
 * The quote branch fills the quote globals before the quote windows open. The confirmation and
 * mail branches first look the booking up in its table and pass on what they find.
 */
#include "booking_records/AltreInfoPreno.h"

#include "booking_records/AltriDati.h"
#include "booking_records/FilesPreno.h"
#include "booking_records/NotePreno.h"
#include "booking_records/Sottoconti.h"
#include "core/globals.h"
#include "core/passaggi.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "deposits/CaparrePreno.h"
#include "guests/ListaClientiPreno.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "printing/parametri_stampa.h"
#include "quotes/aperture.h"

namespace booking_records {

namespace {

// The values are bound by position: the hotel first, then the booking number. The same text serves
// the booking table and the room table.
constexpr const char* CriterioPreno = "NumeroHotel = ? and NumeroPrenotazione = ?";

}  // namespace

void AltreInfoPreno::Form_Load() { CentreOnScreen(); }

void AltreInfoPreno::Tasto_Click(int Index) {
    // The hub leaves first: the user comes back to the booking screen.
    Unload();
    // Index 3, "&Esci", has no case of its own: the unload above is all it needs.
    switch (Index) {
    case 0: forms::App().Get<guests::ListaClientiPreno>().Show(forms::vbModal); break;
    case 1: forms::App().Get<NotePreno>().Show(forms::vbModal); break;
    case 2: forms::App().Get<deposits::CaparrePreno>().Show(forms::vbModal); break;
    case 4: forms::App().Get<FilesPreno>().Show(forms::vbModal); break;
    case 5: Preventivo(); break;
    case 6: Conferma(); break;
    case 7: forms::App().Get<AltriDati>().Show(forms::vbModal); break;
    case 8: forms::App().Get<Sottoconti>().Show(forms::vbModal); break;
    case 9: ArchivioMail(); break;
    default: break;
    }
}

void AltreInfoPreno::Preventivo() {
    auto& g = core::G();
    // Read as the booking's box reads it: a text that is no quote's number as
    // typed names none, never the quote its digits would clean into.
    g.NumeroPreventivo = static_cast<int32_t>(core::InteroDigitato(PreventivoSchermo, 1, 2147483646).value_or(0));
    // Set before the quote is looked up, and taken back to 0 below when the search finds none.
    g.NumeroPrenotazionePreventivo = g.NumeroPrenotazione;
    db::Recordset rs = db::OpenDatabase("Preventivi.mdb").OpenRecordset("NomiPreventivi");
    // A number of 0 means no quote and skips the search.
    if (g.NumeroPreventivo != 0 && rs.FindFirst("NumeroHotel = ? and Progressivo = ?", {g.NumeroHotel, g.NumeroPreventivo})) {
        g.NomePreventivo = rs["Descrizione"].AsString();
    } else {
        // The three quote globals are cleared together, so no name or booking link of an earlier
        // quote stays behind. The quote windows open in either case.
        g.NomePreventivo.clear();
        g.NumeroPreventivo = 0;
        g.NumeroPrenotazionePreventivo = 0;
    }
    quotes::ApriPreventivi();
}

void AltreInfoPreno::Conferma() {
    const auto& g = core::G();
    // A booking number of 0 or less has no stored row to print from, so the click ends here
    // silently.
    if (g.NumeroPrenotazione <= 0) return;
    db::Recordset rs = db::OpenDatabase("Scheda_Prenotazione.mdb").OpenRecordset("Scheda_Prenotazione");
    if (!rs.FindFirst(CriterioPreno, {g.NumeroHotel, g.NumeroPrenotazione})) return;
    printing::StampaConferma(rs["Stato"].AsString(), g.NumeroHotel, g.NumeroPrenotazione);
}

void AltreInfoPreno::ArchivioMail() {
    const auto& g = core::G();
    // The name carries the workstation's number, for example RegMail3.pss on workstation 3, so
    // that stations do not overwrite each other's file.
    const std::string nome = "RegMail" + std::to_string(files::PCLocal()) + ".pss";
    // Removed first because the program below is started even when no new file is written: it
    // would otherwise find the data of an earlier booking.
    files::Delete(nome);
    if (g.NumeroPrenotazione > 0) {
        db::Recordset testa = db::OpenDatabase("Scheda_Prenotazione.mdb").OpenRecordset("Scheda_Prenotazione");
        if (testa.FindFirst(CriterioPreno, {g.NumeroHotel, g.NumeroPrenotazione})) {
            db::Recordset camere = db::OpenDatabase("Camere_Prenotazione.mdb").OpenRecordset("Camere_Prenotazione");
            // A booking without rooms hands blank dates.
            const bool camera = camere.FindFirst(CriterioPreno, {g.NumeroHotel, g.NumeroPrenotazione});
            if (!core::ScriviFilePassaggio(nome,
                                           {testa["Ditta"].AsString(), text::PrintNumber(g.NumeroPrenotazione),
                                            testa["NomeCliente"].AsString(),
                                            camera ? camere["DataArrivo"].AsString() : std::string(" "),
                                            camera ? camere["DataPartenza"].AsString() : std::string(" ")},
                                           "Arch.Mail"))
                return;
        }
    }
    // Reached with a file written, and also with no booking or one not found; only a failed write
    // returns before this.
    printing::AvviaRunner("RegMail.exe", "Arch.Mail");
}

}  // namespace booking_records
