#include "guests/ARBG.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "core/copia_programma.h"
#include "core/campi.h"
#include "core/globals.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "core/versione.h"
#include "guests/numeri.h"
#include "guests/persone_eta_righe.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace guests {

using core::G;

void ARBG::Form_Load() { CentreOnScreen(); }

void ARBG::Form_Activate() {
    const auto righe =
        files::ReadLines(core::NomeFilePersoneEta()).value_or(std::vector<std::string>{});
    auto riga = [&](size_t i) { return i < righe.size() ? righe[i] : std::string(); };
    Persone = static_cast<int16_t>(std::lround(text::Val(riga(0))));
    Prenotazione = static_cast<int32_t>(text::Val(riga(1)));
    TipoCamera = text::Trim(riga(2));
    NumeroCamera = text::Trim(riga(3));

    letta_ = core::LeggiPrenotazione(G().NumeroHotel, Prenotazione);
    db::Database d = db::OpenDatabase(FilePersoneEta());
    db::Recordset rs = d.OpenRecordset("Select * From ARGB_Prenotazione Where " + Criterio(), Parametri());
    double conti[4] = {static_cast<double>(Persone), 0, 0, 0};  // a new split: every person an adult
    if (rs.FindFirst("NumeroPrenotazione = ?", {Prenotazione})) {
        // The row is the split of every line of its room (or of its type, for
        // lines by type): persons the lines gained since are shown as adults,
        // so the split of the lines already there is kept. A row that no
        // longer fits its persons is shown as stored, for the clerk to mend.
        const char* campi[] = {"Adulti", "Ragazzi", "Bambini", "Gratis"};
        double stored[4], somma = 0;
        bool valida = true;
        for (int i = 0; i <= 3; ++i) {
            stored[i] = rs[campi[i]].AsDouble();
            somma += stored[i];
            valida = valida && stored[i] >= 0;
        }
        std::copy(std::begin(stored), std::end(stored), std::begin(conti));
        if (valida && somma < Persone) conti[0] += Persone - somma;
    }
    for (int i = 0; i <= 3; ++i) Text1(i).SetText(TestoNumero(conti[i]));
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

namespace {

// The persons a box holds, once its check has taken it (blank: none).
long long PersoneDellaCasella(const forms::Control& casella) {
    return core::InteroLetto(casella).value_or(0);
}

}  // namespace

// Persons are whole: a box is checked before anything cleans it, refused
// naming it, never read as the digits left over.
bool ARBG::CasellaValida(int Index) {
    if (core::CasellaDichiarataAccettata(Text1(Index), "Tipo Presenze")) return true;
    core::SelezionaTesto(Text1(Index));
    return false;
}

void ARBG::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    for (int i = 0; i <= Index; ++i)
        if (!CasellaValida(i)) return;
    Text1(Index).SetText(core::FormattaCampo(std::string_view(Text1(Index).Text()), 1));
    if (Index <= 2) {
        // No box takes more persons than the boxes before it left: the next
        // box shows who is still to place.
        const double restano = Restano(Index);
        const long long persone = PersoneDellaCasella(Text1(Index));
        if (persone > restano) {
            forms::MsgBox("Restano da sistemare " + TestoNumero(std::max(restano, 0.0)) + " persone su " +
                              std::to_string(Persone) + "!",
                          forms::vbExclamation, "Tipo Presenze");
            core::SelezionaTesto(Text1(Index));
            return;
        }
        Text1(Index + 1).SetText(TestoNumero(restano - static_cast<double>(persone)));
        Text1(Index + 1).SetFocus();
    } else {
        T(0).SetFocus();
    }
}

double ARBG::Restano(int Index) const {
    double restano = Persone;
    for (int i = 0; i < Index; ++i) restano -= static_cast<double>(PersoneDellaCasella(Text1(i)));
    return restano;
}

void ARBG::T_Click(int Index) {
    if (Index == 0) {
        // A count below zero, or a split that is not the persons of its
        // rooms, is never stored: the window stays for the clerk to mend it.
        for (int i = 0; i <= 3; ++i)
            if (!CasellaValida(i)) return;
        long long somma = 0;
        for (int i = 0; i <= 3; ++i) somma += PersoneDellaCasella(Text1(i));
        if (somma != Persone) {
            forms::MsgBox("Adulti, ragazzi, bambini e gratuità non possono essere meno di 0 e devono essere in tutto " +
                              std::to_string(Persone) + "!",
                          forms::vbExclamation, "Tipo Presenze");
            Text1(0).SetFocus();
            return;
        }
        // Written or refused by the booking's check, the window closes:
        // reopened, it shows what is stored.
        core::ScritturaFinestra("Persone per Eta", [&] {
            core::CambioDaFinestra cambio(G().NumeroHotel, Prenotazione, "Persone per Eta", &letta_);
            db::Database d = db::OpenDatabase(FilePersoneEta());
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
            for (int i = 0; i <= 3; ++i) rs[campi[i]] = static_cast<double>(PersoneDellaCasella(Text1(i)));
            rs.Update();
            rs.Close();
            cambio.Conferma();
        });
    }
    Unload();
}

}  // namespace guests
