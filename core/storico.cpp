/*
 * Appends rows to the operations log and the booking history, and ties a command's log rows to the
 * data it writes. Both kinds of row go through the same clock reading and operator normalisation.
 * A command with several writes runs as one change under the booking lock: the rows it may touch
 * are named first, then written, logged and confirmed.
 */
#include "core/storico.h"

#include <cstdio>
#include <optional>
#include <string>

#include "core/globals.h"
#include "core/modifica.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/text/text.h"

namespace core {

namespace {

struct Momento {
    std::string data;  // YYYYMMDD
    std::string ora;   // HHMM
};

// Zero-padded, so that text order is time order: 5 March 2024 at 9:05:59 gives "20240305" and
// "0905", the seconds dropped.
Momento Adesso() {
    const files::DateTime t = files::Now();
    char data[16], ora[8];
    std::snprintf(data, sizeof data, "%04d%02d%02d", t.year, t.month, t.day);
    std::snprintf(ora, sizeof ora, "%02d%02d", t.hour, t.minute);
    return {data, ora};
}

// The day's rows, as the log is opened: appending needs no other row.
db::Recordset RigheDelGiorno(std::string_view file, const std::string& data) {
    return db::OpenDatabase(file).OpenRecordset("SELECT * FROM Storico WHERE DataOp = ?", {data});
}

}  // namespace

void ScriviStorico(std::string_view tipoOp, std::string_view operatore, std::string_view operazione) {
    const Momento m = Adesso();
    // Through the log recordset the start-up keeps open, else a fresh one.
    std::optional<db::Recordset> proprio;
    if (!G().RsStorico) proprio = RigheDelGiorno("Storico.mdb", m.data);
    // A fresh recordset lives in `proprio`, outside the if, so this reference stays valid until
    // Update.
    db::Recordset& rs = proprio ? *proprio : *G().RsStorico;
    rs.AddNew();
    rs["NumeroHotel"] = G().NumeroHotel;
    // The date is the call's, not the one the recordset was opened for: a run that passes midnight
    // logs under the new day.
    rs["DataOp"] = m.data;
    rs["OraOp"] = m.ora;
    rs["TipoOp"] = tipoOp;
    // Normalised here, whoever calls: the log is searched by operator.
    rs["Operatore"] = FormattaCampo(operatore, 0);
    rs["Operazione"] = text::Left(operazione, 100);
    rs.Update();
}

void AmbitoStorico(ModificaPrenotazione& m, std::string_view tipoOp, const std::vector<std::string>& operazioni) {
    const std::string oggi = Adesso().data;
    // One criterion per description, cut to 100 characters just as ScriviStorico stores it: uncut,
    // a longer one would match no row.
    for (const std::string& o : operazioni)
        m.Ambito("Storico.mdb", "Storico", "NumeroHotel = ? and DataOp = ? and TipoOp = ? and Operazione = ?",
                 {G().NumeroHotel, oggi, std::string(tipoOp), text::Left(o, 100)});
}

void ScritturaConStorico(std::string_view operazione, const std::vector<RigheScritte>& righe, std::string_view tipoOp,
                         std::string_view operatore, const std::vector<std::string>& log,
                         const std::function<void()>& scrivi) {
    // Declared before the change, so destroyed after it: when `scrivi` or a log write throws,
    // Conferma is skipped and the change ends while the lock object still exists.
    BloccoPrenotazioni blocco;
    blocco.PrendiPerScrivere();
    ModificaPrenotazione modifica(operazione);
    for (const RigheScritte& r : righe) modifica.Ambito(r.file, r.tabella, r.criterio, r.valori);
    AmbitoStorico(modifica, tipoOp, log);
    modifica.Inizia();
    scrivi();
    for (const std::string& l : log) ScriviStorico(tipoOp, operatore, l);
    modifica.Conferma();
}

void RegStoPreno(int numeroHotel, int32_t numeroPrenotazione, std::string_view operazione,
                 std::string_view operatore, std::string_view nota) {
    const Momento m = Adesso();
    // Opened at each call: G().RsStorico, which ScriviStorico writes through, belongs to the other
    // file.
    db::Recordset rs = RigheDelGiorno("Storico1.mdb", m.data);
    rs.AddNew();
    rs["NumeroHotel"] = numeroHotel;
    rs["NumeroPrenotazione"] = numeroPrenotazione;
    rs["DataOp"] = m.data;
    rs["OraOp"] = m.ora;
    rs["Operazione"] = operazione;
    rs["Operatore"] = FormattaCampo(operatore, 0);
    rs["Note"] = nota;
    rs.Update();
}

std::vector<std::string> RigheModifiche(std::string_view scheda, db::Recordset& prima, db::Recordset& dopo) {
    std::vector<std::string> righe;
    for (const std::string& campo : prima.Fields()) {
        const db::Value vecchio = prima[campo].Get(), nuovo = dopo[campo].Get();
        // Compared as text; a null on either side gives no line. On card "Cliente", a CAP going
        // from 00100 to 00184 gives "Cliente : modificato 'CAP' da 00100 a 00184".
        if (vecchio.IsNull() || nuovo.IsNull() || vecchio.AsString() == nuovo.AsString()) continue;
        righe.push_back(std::string(scheda) + " : modificato '" + campo + "' da " + vecchio.AsString() + " a " +
                        nuovo.AsString());
    }
    return righe;
}

}  // namespace core
