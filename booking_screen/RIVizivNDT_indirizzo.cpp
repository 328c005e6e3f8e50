// Enter in the postcode, town and province: each is looked up among the
// places of "Comuni.mdb" (every hotel, every type) and completes the other
// two when they are empty; a postcode or province that is missing may be
// added in the code archive. The focus always moves on.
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

// What Enter in one of the three boxes looks up, which of the other two it
// completes when they are empty, and where the focus goes next. The town
// also takes the spelling the archive has. A place not found is offered to
// the code archive (question, code type, archive), or only reported.
struct RicercaLuogo {
    int casella;
    const char* criterio;
    const char* proprio;  // field the box itself takes, nullptr none
    struct {
        int casella;
        const char* campo;
    } completa[2];
    const char* domanda;
    int16_t tipoCodice;
    const char* archivio;
    int successivo;
};
constexpr RicercaLuogo Ricerche[] = {
    {12, "CAP = ?", nullptr, {{13, "Descrizione"}, {14, "Provincia"}},
     "Vuoi inserire ora il nuovo C.A.P. in archivio?", 3, "Comuni", 13},
    {13, "Tipo >= 2 and Tipo <= 3 and Descrizione = ?", "Descrizione", {{12, "CAP"}, {14, "Provincia"}}, nullptr, 0,
     nullptr, 14},
    {14, "Tipo = 2 and Sigla = ?", nullptr, {{12, "CAP"}, {13, "Descrizione"}},
     "Vuoi inserire ora la nuova provincia in archivio?", 2, "Province", 32},
};

}  // namespace

void RIVizivNDT::InvioIndirizzo(int Index) {
    for (const RicercaLuogo& r : Ricerche) {
        if (r.casella != Index) continue;
        forms::Control& campo = Text1(r.casella);
        if (!Vuoto(campo)) {
            if (auto rs = Luogo(r.criterio, {text::Trim(campo.Text())})) {
                if (r.proprio) campo.SetText((*rs)[r.proprio].AsString());
                for (const auto& c : r.completa) SeVuoto(Text1(c.casella), (*rs)[c.campo].AsString());
            } else if (r.domanda) {
                OffriArchivio(r.domanda, r.tipoCodice, r.archivio);
            } else {
                MsgBox("Residenza non in archivio!", forms::vbOKOnly + forms::vbExclamation, "Codice Mancante");
            }
        }
        Text1(r.successivo).SetFocus();
    }
}

}  // namespace booking_screen
