/*
 * Keeps an unsaved quote's composition rows under this copy's working number, then renumbers them
 * to the stored quote or deletes them. NumeroComposizione gives the number to use in either state.
 * The two routines that change rows under the working number check first that it is still this
 * copy's, and the routines that write do nothing when the file does not exist.
 */
#include "core/composizione_preventivo.h"

#include <string>

#include "core/copia_programma.h"
#include "platform/db/db.h"

namespace core {

namespace {

constexpr const char* kFile = "ArrangiamentoPersonale.mdb";
// The rows of a quote's own composition: no booking's, no customer's.
constexpr const char* kDelPreventivo =
    "NumeroHotel = ? AND Preventivo = ? AND NumeroPrenotazione = 0 AND CodiceCliente = 0";

}  // namespace

int32_t NumeroComposizione(int32_t preventivo) { return preventivo > 0 ? preventivo : NumeroDiLavoro(); }

void CancellaComposizioneProvvisoria() {
    const int32_t lavoro = NumeroDiLavoro();
    ControllaNumeroDiLavoro(lavoro);
    // Written only by the composition window: a file never written holds no row.
    if (!db::FileExists(kFile)) return;
    db::OpenDatabase(kFile).Execute(
        "DELETE FROM ArrangiamentoPersonale WHERE Preventivo = ? AND NumeroPrenotazione = 0 AND CodiceCliente = 0",
        {lavoro});
}

void AssegnaComposizioneProvvisoria(int16_t hotel, int32_t numero) {
    const int32_t lavoro = NumeroDiLavoro();
    ControllaNumeroDiLavoro(lavoro);
    if (!db::FileExists(kFile)) return;
    db::Database d = db::OpenDatabase(kFile);
    db::Transaction tr(d);
    db::Recordset rs = d.OpenRecordset("ArrangiamentoPersonale");
    db::Recordset gia = d.OpenRecordset("ArrangiamentoPersonale");
    const db::Params provvisorie{hotel, lavoro};
    for (bool ok = rs.FindFirst(kDelPreventivo, provvisorie); ok; ok = rs.FindNext(kDelPreventivo, provvisorie)) {
        // A second recordset does this lookup so that the walk in rs keeps its place. If quote 120
        // already holds item 7, the provisional row for item 7 stays under the working number
        // until CancellaComposizioneProvvisoria deletes it.
        if (gia.FindFirst("NumeroHotel = ? and Preventivo = ? and CodiceVoce = ?", {hotel, numero, rs["CodiceVoce"].Get()}))
            continue;
        rs.Edit();
        rs["Preventivo"] = numero;
        rs.Update();
    }
    tr.Commit();
}

void CancellaComposizioniCondivise() {
    if (!db::FileExists(kFile)) return;
    db::OpenDatabase(kFile).Execute(
        "DELETE FROM ArrangiamentoPersonale WHERE Preventivo = 0 AND NumeroPrenotazione = 0 AND CodiceCliente = 0");
}

}  // namespace core
