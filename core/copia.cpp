#include "core/copia.h"

#include "core/globals.h"
#include "platform/db/db.h"

namespace core {

namespace {

std::string Seleziona(const TabellaPrenotazione& t) {
    return std::string("SELECT * FROM ") + t.Tabella + " WHERE NumeroHotel = ? AND NumeroPrenotazione = ?";
}

// Adds to `dest` the rows of `src` (all of them, or the first for a
// one-row table), every field by name, under hotel `hotel`.
void CopiaRighe(const TabellaPrenotazione& t, db::Recordset& src, db::Recordset& dest, int16_t hotel) {
    if (src.Eof()) return;
    for (src.MoveFirst(); !src.Eof(); src.MoveNext()) {
        dest.AddNew();
        for (const auto& nome : src.Fields()) dest[nome] = src[nome].Get();
        dest["NumeroHotel"] = hotel;
        dest.Update();
        if (t.UnaRiga) break;
    }
}

void RimuoviCopie(const TabellaPrenotazione& t) {
    db::Database d = db::OpenDatabase(FileTabellaPrenotazione(t));
    d.Execute(std::string("DELETE FROM ") + t.Tabella + " WHERE NumeroHotel = ?", {NumeroHotelBackup});
}

}  // namespace

std::string FileTabellaPrenotazione(const TabellaPrenotazione& t) {
    return t.Stagione ? G().PrefissoStagione + t.File : std::string(t.File);
}

void BackupPrenotazione(int32_t n) {
    G().PrenotazioneCopiata = 0;
    for (const auto& t : TabellePrenotazione) RimuoviCopie(t);
    const int16_t h = G().NumeroHotel;
    for (const auto& t : TabellePrenotazione) {
        db::Database d = db::OpenDatabase(FileTabellaPrenotazione(t));
        db::Transaction tr(d);
        db::Recordset src = d.OpenRecordset(Seleziona(t), {h, n});
        db::Recordset copia = d.OpenRecordset(Seleziona(t), {NumeroHotelBackup, n});
        CopiaRighe(t, src, copia, NumeroHotelBackup);
        tr.Commit();
    }
    G().PrenotazioneCopiata = n;
}

void RestorePrenotazione(int32_t n) {
    // Only the complete copy this run took of n may replace the booking's
    // rows; otherwise the save failed before changing anything (the copy is
    // its first step), so the rows are already as they were.
    if (n == 0 || G().PrenotazioneCopiata != n) {
        CancBackupPrenotazione(n);
        return;
    }
    const int16_t h = G().NumeroHotel;
    // First every table gets the copy's rows back, each file in one
    // transaction; the copy stays until all are done, so a restore that fails
    // half-way can simply be run again.
    for (const auto& t : TabellePrenotazione) {
        db::Database d = db::OpenDatabase(FileTabellaPrenotazione(t));
        db::Transaction tr(d);
        d.Execute(std::string("DELETE FROM ") + t.Tabella + " WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {h, n});
        db::Recordset copia = d.OpenRecordset(Seleziona(t), {NumeroHotelBackup, n});
        db::Recordset righe = d.OpenRecordset(Seleziona(t), {h, n});
        CopiaRighe(t, copia, righe, h);
        tr.Commit();
    }
    G().PrenotazioneCopiata = 0;
    for (const auto& t : TabellePrenotazione) {
        db::Database d = db::OpenDatabase(FileTabellaPrenotazione(t));
        d.Execute(std::string("DELETE FROM ") + t.Tabella + " WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                  {NumeroHotelBackup, n});
    }
}

void CancBackupPrenotazione(int32_t) {
    G().PrenotazioneCopiata = 0;
    for (const auto& t : TabellePrenotazione) RimuoviCopie(t);
}

}  // namespace core
