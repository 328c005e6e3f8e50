#include "guests/ARBG.h"

#include <cmath>
#include <vector>

#include "core/campi.h"
#include "core/globals.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "core/versione.h"
#include "guests/numeri.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace guests {

using core::G;

namespace {

constexpr const char* FileARGB = "ARGB_Prenotazione.mdb";

}  // namespace

void ARBG::Form_Load() { CentreOnScreen(); }

void ARBG::Form_Activate() {
    const auto righe =
        files::ReadLines("paxpre" + std::to_string(files::PCLocal()) + ".pss").value_or(std::vector<std::string>{});
    auto riga = [&](size_t i) { return i < righe.size() ? righe[i] : std::string(); };
    Persone = static_cast<int16_t>(std::lround(text::Val(riga(0))));
    Prenotazione = static_cast<int32_t>(text::Val(riga(1)));
    TipoCamera = text::Trim(riga(2));
    NumeroCamera = text::Trim(riga(3));
    DaSistemare = Persone;

    letta_ = core::LeggiPrenotazione(G().NumeroHotel, Prenotazione);
    db::Database d = db::OpenDatabase(G().PrefissoStagione + FileARGB);
    db::Recordset rs = d.OpenRecordset("Select * From ARGB_Prenotazione Where " + Criterio(), Parametri());
    if (!rs.FindFirst("NumeroPrenotazione = ?", {Prenotazione})) {
        // A new split starts with every person an adult.
        Text1(0).SetText(std::to_string(Persone));
        for (int i = 1; i <= 3; ++i) Text1(i).SetText("0");
    } else {
        const char* campi[] = {"Adulti", "Ragazzi", "Bambini", "Gratis"};
        for (int i = 0; i <= 3; ++i) Text1(i).SetText(TestoNumero(rs[campi[i]].AsDouble()));
    }
    Text1(0).SetFocus();
}

// The stored room number is normalised, so the row is looked for by the
// normalised number too: a room with an apostrophe finds its row again.
std::string ARBG::Criterio() const {
    return "NumeroHotel = ? and NumeroPrenotazione = ? and TipoCamera = ? and NumeroCamera = ?";
}

db::Params ARBG::Parametri() const {
    return {G().NumeroHotel, Prenotazione, TipoCamera, core::FormattaCampo(std::string_view(NumeroCamera), 0)};
}

void ARBG::Text1_GotFocus(int Index) {
    core::SelezionaTesto(Text1(Index));
}

void ARBG::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    Text1(Index).SetText(core::FormattaCampo(std::string_view(Text1(Index).Text()), 1));
    if (Index <= 2) {
        // A count beyond what the box holds is not taken: the box keeps the cursor.
        const auto persone = core::InteroDigitato(Text1(Index).Text(), -999, 999);
        if (!persone) {
            core::SelezionaTesto(Text1(Index));
            return;
        }
        // A running count since activation, not recomputed from the boxes.
        DaSistemare = static_cast<int16_t>(DaSistemare - *persone);
        Text1(Index + 1).SetText(std::to_string(DaSistemare));
        Text1(Index + 1).SetFocus();
    } else {
        T(0).SetFocus();
    }
}

void ARBG::T_Click(int Index) {
    // Refused or written, the window closes: reopened, it shows what is stored.
    if (Index == 0) {
        core::ScritturaFinestra("Persone per Eta", [&] {
            core::CambioDaFinestra cambio(G().NumeroHotel, Prenotazione, "Persone per Eta", &letta_);
            db::Database d = db::OpenDatabase(G().PrefissoStagione + FileARGB);
            db::Recordset rs = d.OpenRecordset("Select * From ARGB_Prenotazione Where " + Criterio(), Parametri());
            if (!rs.FindFirst("NumeroPrenotazione = ?", {Prenotazione})) {
                rs.AddNew();
                rs["CodiceCliente"] = 0;
            } else {
                rs.Edit();
            }
            rs["NumeroHotel"] = G().NumeroHotel;
            rs["NumeroPrenotazione"] = Prenotazione;
            rs["TipoCamera"] = TipoCamera;
            rs["NumeroCamera"] = core::FormattaCampo(std::string_view(NumeroCamera), 0);
            const char* campi[] = {"Adulti", "Ragazzi", "Bambini", "Gratis"};
            for (int i = 0; i <= 3; ++i) rs[campi[i]] = text::Val(Text1(i).Text());
            rs.Update();
            rs.Close();
            cambio.Conferma();
        });
    }
    Unload();
}

}  // namespace guests
