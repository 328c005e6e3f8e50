#include "core/rimozione.h"

#include <string>
#include <vector>

#include "core/copia_programma.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "platform/db/db.h"

namespace core {

bool TabellaDelResiduo(const TabellaRighePrenotazione& t, int32_t n) {
    // The header of a stored number is what says whether the rest is a
    // booking's: never the removal's to take.
    if (n > 0) return t.senzaTestata;
    return true;
}

namespace {

void Cancella(int32_t n, const ModificaPrenotazione* modifica = nullptr) {
    const int16_t h = G().NumeroHotel;
    struct Da {
        const TabellaRighePrenotazione* t;
        db::Database d;
    };
    std::vector<Da> basi;
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione) {
        if (!TabellaDelResiduo(t, n)) continue;
        const std::string file = (t.stagione ? G().PrefissoStagione : std::string()) + t.file;
        // On SQLite each statement is a write of its file, rows deleted or not.
        if (modifica && modifica->SenzaRighe(file, t.tabella, t.campoNumero, h, n)) continue;
        if (t.laterale && !db::FileExists(file)) continue;
        basi.push_back({&t, db::OpenDatabase(file)});
    }
    // Sent together where the folder's files live on one server (all or
    // nothing there); each file's alone all or nothing on SQLite.
    std::vector<db::DaEseguire> cancella;
    for (Da& b : basi) {
        std::string sql = std::string("DELETE FROM ") + b.t->tabella + " WHERE NumeroHotel = ? AND " + b.t->campoNumero + " = ?";
        if (b.t->proprie) sql += std::string(" AND ") + b.t->proprie;
        cancella.push_back({b.d, std::move(sql), {h, n}});
    }
    db::ExecuteTogether(cancella);
}

}  // namespace

void CancellaResiduoPreno(int32_t n, bool attendi) {
    ControllaNumeroDiLavoro(n);
    // The booking lock, which first undoes what a dead process left
    // unfinished: rows put back by that could otherwise outlive this removal.
    // Rows under the working number are this workstation's alone: the start
    // does not wait for another workstation's change to drop them.
    BloccoPrenotazioni blocco;
    if (!blocco.Prendi(attendi || n > 0 ? 30000 : 0) && (attendi || n > 0))
        throw db::Error(3260, "Archivio prenotazioni bloccato da un'altra postazione: riprovare più tardi.");

    Cancella(n);
}

bool CancellaResiduoNelBlocco(int32_t n, const ModificaPrenotazione* modifica) {
    try {
        ControllaNumeroDiLavoro(n);
    } catch (const PostazionePersa&) {
        return false;
    }
    Cancella(n, modifica);
    return true;
}

}  // namespace core
