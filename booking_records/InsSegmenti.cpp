/*
 * Shows and stores the five segment codes of a booking or a customer. Activation fills the code
 * lists, takes the booking and customer numbers from a hand-off file and loads the codes already
 * assigned; picking from a list copies the code into the text box beside it, and the first button
 * writes the boxes back under the same key. Both numbers stay in members between reading and
 * writing, so a save depends on an activation that set Letto.
 */
#include "booking_records/InsSegmenti.h"

#include <charconv>

#include "core/copia_programma.h"
#include "core/globals.h"
#include "core/segmenti_clienti.h"
#include "core/testo.h"
#include "core/versione.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace booking_records {

namespace {

constexpr int32_t PrenotazioneCliente = 999999;  // a customer's defaults

// Accepts a line only if all of it, once trimmed, is a number: " 12 " gives 12, while "", "12a"
// and a value beyond 32 bits are refused. For "12a" valore already holds 12, so callers must go by
// the result.
bool Intero(const std::string& riga, int32_t& valore) {
    const std::string t = text::Trim(riga);
    const char* fine = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), fine, valore);
    return !t.empty() && ec == std::errc() && p == fine;
}

constexpr const char* Criterio = "NumeroHotel = ? and NumeroPrenotazione = ? and CodiceCliente = ? and NSegmento = ?";

}  // namespace

void InsSegmenti::Form_Load() { CentreOnScreen(); }

// The file depends on Cliente, so this is called only after the hand-off file has been read.
std::string InsSegmenti::FileAssegnati() const {
    return core::FileTipiAssegnati(core::G().PrefissoStagione, Cliente);
}

void InsSegmenti::Form_Activate() {
    const auto& g = core::G();
    {
        db::Recordset codici = db::OpenDatabase("TipiClienti.mdb").OpenRecordset("TipiClienti");
        for (int n = 1; n <= 5; ++n) {
            forms::Control& lista = Combo1(n - 1);
            // Each activation fills the lists again; without this the codes would appear twice.
            lista.Clear();
            const db::Params p{g.NumeroHotel, n};
            for (bool ok = codici.FindFirst("NumeroHotel = ? and NSegmento = ?", p); ok;
                 ok = codici.FindNext("NumeroHotel = ? and NSegmento = ?", p))
                lista.AddItem(text::PadRight(codici["Sigla"].AsString(), 7) + codici["Descrizione"].AsString());
        }
    }
    const std::string nome = core::NomeFileSegmenti();
    const auto righe = files::ReadLines(nome);
    Letto = righe && righe->size() >= 2;
    if (Letto) {
        double b = text::Val((*righe)[0]);
        // Converting a double outside the int32_t range is undefined, so such a number becomes 0:
        // "3000000000" gives 0.
        Prenotazione = b > INT32_MAX || b < INT32_MIN ? 0 : static_cast<int32_t>(b);
        Letto = Intero((*righe)[1], Cliente);
    }
    if (!Letto) {
        // Nothing to show: without a valid hand-off no row may be written.
        forms::MsgBox("File " + nome + " mancante o non valido!", forms::vbExclamation, "Tipologia Cliente");
        Unload();
        return;
    }
    // Kept until T_Click, which hands it to the change record to be compared with the booking as
    // it is then.
    letta_ = core::LeggiPrenotazione(g.NumeroHotel, Prenotazione);
    db::Recordset rs = db::OpenDatabase(FileAssegnati()).OpenRecordset("TipiClienti");
    for (int n = 1; n <= 5; ++n)
        Text1(n - 1).SetText(rs.FindFirst(Criterio, {g.NumeroHotel, Prenotazione, Cliente, n}) ? rs["Sigla"].AsString()
                                                                                              : std::string());
}

void InsSegmenti::Combo1_Click(int Index) {
    const int i = Combo1(Index).ListIndex();
    // Undoes the row layout made in Form_Activate, where the code is padded to 7 columns before
    // its description: "AB     Descr" gives "AB".
    if (i >= 0) Text1(Index).SetText(text::Trim(text::Left(Combo1(Index).List(i), 6)));
}

void InsSegmenti::T_Click(int Index) {
    const auto& g = core::G();
    // Refused or written, the window closes: reopened, it shows what is stored.
    if (Index == 0 && Letto) {
        core::ScritturaFinestra("Tipologia Cliente", [&] {
            core::CambioDaFinestra cambio(g.NumeroHotel, Prenotazione, "Segmenti", &letta_);
            db::Database d = db::OpenDatabase(FileAssegnati());
            db::Recordset rs = d.OpenRecordset("TipiClienti");
            for (int n = 1; n <= 5; ++n) {
                const std::string sigla = text::Trim(Text1(n - 1).Text());
                if (sigla.empty()) continue;
                // One row per hotel, booking, customer and kind: a second save edits the row of
                // the first. The customer code is set only on a new row, as a found one already
                // matches it.
                if (rs.FindFirst(Criterio, {g.NumeroHotel, Prenotazione, Cliente, n})) {
                    rs.Edit();
                } else {
                    rs.AddNew();
                    rs["CodiceCliente"] = Cliente;
                }
                rs["NumeroHotel"] = g.NumeroHotel;
                rs["NumeroPrenotazione"] = Prenotazione;
                rs["NSegmento"] = n;
                rs["Sigla"] = core::FormattaCampo(std::string_view(sigla), 0);
                rs.Update();
            }
            rs.Close();
            // Confirmed only after all five kinds have been gone through and the recordset is
            // closed.
            cambio.Conferma();
        });
    }
    Unload();
}

}  // namespace booking_records
