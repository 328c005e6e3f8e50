// Enter in the postcode, town and province: each is looked up among the
// places of "Comuni.mdb" (every hotel, every type) and completes the other
// two when they are empty; a postcode or province that is missing may be
// added in the code archive. The focus always moves on.
#include <functional>
#include <optional>
#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "core/accesso.h"
#include "core/globals.h"
#include "core/storico.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"
#include "settings/ArchCodici.h"

namespace booking_screen {

using core::G;
using forms::MsgBox;

namespace {

bool Vuoto(const forms::Control& campo) { return text::Trim(campo.Text()).empty(); }

void SeVuoto(forms::Control& campo, const std::string& valore) {
    if (Vuoto(campo)) campo.SetText(valore);
}

// The first place meeting the criterion, nullopt when none.
std::optional<db::Recordset> Luogo(std::string_view criterio, const db::Params& valori) {
    db::Recordset rs = db::OpenDatabase("Comuni.mdb").OpenRecordset("CodiciVari");
    if (!rs.FindFirst(criterio, valori)) return std::nullopt;
    return rs;
}

// "Vuoi inserire ora ... in archivio?": on Yes the operator is identified,
// the access logged and the code archive opened on the code type.
void OffriArchivio(const std::string& domanda, int16_t tipoCodice, const std::string& archivio) {
    core::Globals& g = G();
    g.Risposta = MsgBox(domanda, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, "Codice Mancante");
    if (g.Risposta != forms::vbYes) return;
    g.TipoCodice = tipoCodice;
    if (!core::IdentificaOperatore()) return;
    core::ScriviStorico("AB", g.OperatoreCorrente, "Accesso all'archivio " + archivio);
    forms::App().Get<settings::ArchCodici>().Show(forms::vbModal);
}

// A box left empty looks nothing up; otherwise the first place meeting the
// criterion with the box's text goes to `trovato`, or `mancante` runs.
void CercaLuogo(const forms::Control& campo, std::string_view criterio,
                const std::function<void(db::Recordset&)>& trovato, const std::function<void()>& mancante) {
    if (Vuoto(campo)) return;
    if (auto rs = Luogo(criterio, {text::Trim(campo.Text())}))
        trovato(*rs);
    else
        mancante();
}

}  // namespace

void RIVizivNDT::InvioIndirizzo(int Index) {
    forms::Control& cap = Text1(12);
    forms::Control& localita = Text1(13);
    forms::Control& provincia = Text1(14);
    switch (Index) {
    case 12:
        CercaLuogo(
            cap, "CAP = ?",
            [&](db::Recordset& rs) {
                SeVuoto(localita, rs["Descrizione"].AsString());
                SeVuoto(provincia, rs["Provincia"].AsString());
            },
            [] { OffriArchivio("Vuoi inserire ora il nuovo C.A.P. in archivio?", 3, "Comuni"); });
        localita.SetFocus();
        break;
    case 13:
        CercaLuogo(
            localita, "Tipo >= 2 and Tipo <= 3 and Descrizione = ?",
            [&](db::Recordset& rs) {
                localita.SetText(rs["Descrizione"].AsString());
                SeVuoto(cap, rs["CAP"].AsString());
                SeVuoto(provincia, rs["Provincia"].AsString());
            },
            [] { MsgBox("Residenza non in archivio!", forms::vbOKOnly + forms::vbExclamation, "Codice Mancante"); });
        provincia.SetFocus();
        break;
    case 14:
        CercaLuogo(
            provincia, "Tipo = 2 and Sigla = ?",
            [&](db::Recordset& rs) {
                SeVuoto(cap, rs["CAP"].AsString());
                SeVuoto(localita, rs["Descrizione"].AsString());
            },
            [] { OffriArchivio("Vuoi inserire ora la nuova provincia in archivio?", 2, "Province"); });
        Text1(32).SetFocus();
        break;
    default:
        break;
    }
}

}  // namespace booking_screen
