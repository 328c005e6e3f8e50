#include "core/righe_lette.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/modifica.h"
#include "platform/forms/forms.h"

namespace core {

namespace {

std::string Contenuto(const RigheLette& l) {
    db::Recordset rs = db::OpenDatabase(l.file).OpenRecordset(
        "SELECT * FROM " + l.tabella + (l.criterio.empty() ? std::string() : " WHERE " + l.criterio), l.valori);
    // Stored order is not the rows' content: two reads of the same rows agree
    // whatever order a backend gives them in.
    std::vector<std::string> righe;
    const std::vector<std::string> campi = rs.Fields();
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string r;
        for (const std::string& c : campi) {
            const db::Value v = rs[c].Get();
            r += v.IsNull() ? std::string("\x01") : v.AsString();
            r += '\x02';
        }
        righe.push_back(std::move(r));
    }
    std::sort(righe.begin(), righe.end());
    std::string tutto;
    for (const std::string& r : righe) tutto += r + '\x03';
    return tutto;
}

}  // namespace

RigheLette LeggiRighe(std::string file, std::string tabella, std::string criterio, db::Params valori) {
    RigheLette l{std::move(file), std::move(tabella), std::move(criterio), std::move(valori), {}};
    l.contenuto = Contenuto(l);
    return l;
}

bool ComeLette(const RigheLette& letta) { return letta.daRileggere || Contenuto(letta) == letta.contenuto; }

bool ScriviSeComeLette(RigheLette& letta, const std::string& titolo, const std::string& superata,
                       const std::function<void()>& scrivi) {
    {
        BloccoPrenotazioni blocco;
        blocco.PrendiPerScrivere();
        if (letta.daRileggere) {
            letta.contenuto = Contenuto(letta);
            letta.daRileggere = false;
        }
        if (!ComeLette(letta)) {
            blocco.Rilascia();
            forms::MsgBox(superata, forms::vbExclamation, titolo);
            return false;
        }
        scrivi();
        // Should this read fail (the connection lost right after the commit),
        // the flag stays: the write counts as stored, and the next one reads
        // the rows afresh.
        letta.daRileggere = true;
        letta.contenuto = Contenuto(letta);
        letta.daRileggere = false;
    }
    return true;
}

}  // namespace core
