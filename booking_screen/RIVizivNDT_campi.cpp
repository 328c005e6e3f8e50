// Field entry on the booking screen: the "+" keys, the normalising of a field
// on Enter, the Enter steps of the fields that have no entry of their own, the
// voucher check, leaving a field; the status, allotment and preparation boxes
// and the two spin buttons.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/camere_comuni.h"
#include "booking_screen/persone_eta.h"
#include "booking_records/InsSegmenti.h"
#include "guests/ARBG.h"
#include "core/copia_programma.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/campi.h"
#include "core/passaggi.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"

namespace booking_screen {

using core::G;
using text::Trim;

namespace {

constexpr int KeyEnter = 13, KeyPiu = 43;

// The normalising mode of each field on Enter; -1 leaves the field as typed.
int ModoCampo(int indice) {
    switch (indice) {
    case 4: case 7: case 8: case 9: case 17: case 20: case 28: case 31:
        return 1;
    case 22:
        return 2;
    case 29: case 33: case 38:
        return -1;
    default:
        return 0;
    }
}

// A declared field as the number its one check read ("2,5"); a text it
// refuses is nullopt.
std::optional<double> ValoreCampo(const forms::Control& campo) {
    const auto v = core::ImportoLetto(campo);
    if (!v) return std::nullopt;
    return v->ToDouble();
}

// The first "+" of a box, typed to open its detail window, taken out.
void TogliPiu(forms::Control& campo) {
    if (const auto p = campo.Text().find('+'); p != std::string::npos) {
        std::string t = campo.Text();
        t.erase(p, 1);
        campo.SetText(t);
    }
}

// Empty, or the single blank the normaliser leaves for an empty text.
bool Vuoto(const std::string& s) { return s.empty() || s == " "; }

// "DD/MM/YYYY" as "YYYYMMDD", comparable as text.
std::string ChiaveData(const std::string& data) {
    return core::DataArchivio(data);
}

bool TrovaCodice(const char* file, const char* tabella, const char* criterio, const db::Params& parametri) {
    db::Database d = db::OpenDatabase(file);
    db::Recordset rs = d.OpenRecordset(tabella);
    return rs.FindFirst(criterio, parametri);
}

}  // namespace

void RIVizivNDT::TastoPiuCampo(int Index, int KeyAscii) {
    const bool segmenti = Index == 34 && (KeyAscii == KeyPiu ||
                                          (KeyAscii == KeyEnter && core::LeggiParametro(core::ParametroTipologiaCliente) == "S"));
    if (segmenti) {
        // The booking's own segments (0), not a customer's defaults.
        // A file left from an earlier hand-over would open another booking's
        // segments: without a new one the window is not opened.
        if (!core::ScriviFilePassaggio(core::NomeFileSegmenti(),
                                       {text::PrintNumber(G().NumeroPrenotazione), text::PrintNumber(0)},
                                       "Assegnazione Tipologia Cliente"))
            return;
        forms::App().Get<booking_records::InsSegmenti>().Show(forms::vbModal);
        Text1(42).SetFocus();
    }
    if (Index == 20 && KeyAscii == KeyPiu) {
        // The persons typed so far: the "+" has not yet joined the text.
        if (!ApriPersonePerEta()) return;
        Text1(21).SetFocus();
    }
}

bool RIVizivNDT::CasellaNumericaAccettata(int Index) {
    forms::Control& campo = Text1(Index);
    // The "+" that opened the persons by age is the key's, not the count's:
    // it goes as on leaving the box.
    if (Index == 20) TogliPiu(campo);
    if (const auto rifiuto = core::RifiutoDichiarato(campo)) {
        // The hours keep the title they have always been refused under.
        forms::MsgBox(*rifiuto, forms::vbExclamation, Index == 8 || Index == 9 ? "Ora errata" : "Prenotazioni");
    } else {
        return true;
    }
    if (campo.Enabled() && campo.Visible()) campo.SetFocus();
    core::SelezionaTesto(campo);
    return false;
}

std::optional<std::int32_t> RIVizivNDT::PreventivoDigitato() const {
    const auto v = core::InteroLetto(Text1(29));
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

void RIVizivNDT::NormalizzaCampo(int Index) {
    const int modo = ModoCampo(Index);
    if (modo < 0) return;
    Text1(Index).SetText(core::FormattaCampo(Text1(Index).Text(), modo));
}

void RIVizivNDT::InvioCampo(int Index) {
    auto& g = G();
    forms::Control& campo = Text1(Index);
    auto fuoco = [this](int i) { Text1(i).SetFocus(); };
    // A code that is not found leaves the field empty, the focus in it.
    auto rifiuta = [&campo] { campo.SetText(""); };

    switch (Index) {
    case 3: fuoco(4); break;
    case 4: {
        // Halves to the even number, as the booking's persons always were counted.
        const double persone = std::nearbyint(ValoreCampo(campo).value_or(0));
        g.PersoneDaSistemare = static_cast<int16_t>(std::clamp(persone, -32768.0, 32767.0));
        fuoco(5);
        break;
    }
    case 5:
        if (Vuoto(campo.Text())) {
            fuoco(6);
        } else if (TrovaCodice("Arrangiamenti.mdb", "Arrangiamenti", "NumeroHotel = ? and Sigla = ?",
                               {g.NumeroHotel, campo.Text()})) {
            fuoco(6);
        } else {
            rifiuta();
        }
        break;
    case 6: {
        if (Vuoto(campo.Text())) {
            fuoco(7);
            break;
        }
        if (!TrovaCodice("Tariffari.mdb", "NomiTariffari", "NumeroHotel = ? and Sigla = ?",
                         {g.NumeroHotel, campo.Text()})) {
            rifiuta();
            break;
        }
        // The special offer linked to the price list, or none at all.
        db::Database d = db::OpenDatabase("RifOfferteS.mdb");
        db::Recordset rs = d.OpenRecordset("RifOfferteS");
        std::string offerta;
        if (rs.FindFirst("NumeroHotel = ? and Tipo = 2 and SiglaListino = ?", {g.NumeroHotel, Trim(campo.Text())}))
            offerta = rs["Sigla"].AsString();
        g.OffertaPrenotazione = offerta;
        g.OffertaCamera = offerta;
        fuoco(7);
        break;
    }
    case 7: fuoco(8); break;
    case 8:
    case 9:
        fuoco(Index == 8 ? 9 : 27);
        break;
    case 10: {
        const int prossimo = Text1(36).Visible() ? 36 : 11;
        std::string data = campo.Text();
        if (Trim(data).empty()) {
            fuoco(prossimo);
            break;
        }
        core::CompletaData(data);
        campo.SetText(data);
        if (!core::CtrlData(data)) {
            forms::MsgBox("La data deve essere inserita\r\nnel formato gg/mm/aaaa!", forms::vbExclamation,
                          "Data errata");
            rifiuta();
            break;
        }
        if (ChiaveData(data) >= g.DataOggi) {
            fuoco(prossimo);
        } else {
            forms::MsgBox("La data deve essere superiore a quella odierna!", forms::vbExclamation, "Data errata");
            rifiuta();
        }
        break;
    }
    case 11: fuoco(30); break;
    case 21: {
        if (core::LeggiParametro(core::ParametroApriArrangiamento) == "S") {
            int f1 = 112;
            Text1_KeyDown(21, f1, 0);
        }
        fuoco(28);
        break;
    }
    case 22: fuoco(23); break;
    case 23: fuoco(35); break;
    case 25: fuoco(34); break;
    case 26:
        if (Trim(campo.Text()).empty())
            fuoco(3);
        else
            CtrlVoucher();
        break;
    case 27: Combo1->SetFocus(); break;
    case 28:
        // A price the check cannot read is no empty price: the clerk is led to it.
        if (ValoreCampo(Text1(22)) != 0.0) {
            fuoco(22);
        } else {
            Calc_Pacchetto();
        }
        break;
    case 30:
        if (Trim(Text1(32).Text()).empty()) Text1(32).SetText(campo.Text());
        fuoco(Text1(37).Visible() ? 37 : 12);
        break;
    case 31: {
        const std::string arrivo = Text1(15).Text();
        // A departure is only computed from a real arrival date; the arrival's
        // own Enter step tells the user when it is not one.
        if (core::CtrlData(std::string_view(arrivo))) {
            const double notti = std::nearbyint(ValoreCampo(campo).value_or(0));
            Text1(16).SetText(core::SommaGiorni(arrivo, static_cast<int>(std::clamp(notti, -99999.0, 99999.0))));
        }
        fuoco(16);
        break;
    }
    case 32: fuoco(25); break;
    case 34: {
        const bool obbligatoria = g.CodiceAssistenza.find('=') != std::string::npos;
        if (Trim(campo.Text()).empty() && obbligatoria) {
            forms::MsgBox("La Tipologia Cliente è obbligatoria!", forms::vbExclamation, "Codice Mancante");
            break;
        }
        if (List1(2).ListCount() > 0 || core::LeggiParametro(core::ParametroTipologiaCliente) == "N" || !obbligatoria)
            fuoco(42);
        break;
    }
    case 35: Tasto(10).SetFocus(); break;
    case 36:
        g.AltriDatiPreno.CartaCredito = campo.Text();
        fuoco(30);
        break;
    case 37:
        g.AltriDatiPreno.Referente = campo.Text();
        fuoco(14);
        break;
    case 39: {
        std::string data = campo.Text();
        if (Trim(data).empty()) {
            fuoco(40);
            break;
        }
        core::CompletaData(data);
        campo.SetText(data);
        if (core::CtrlData(data))
            fuoco(40);
        else
            rifiuta();
        break;
    }
    case 40:
        if (Trim(campo.Text()).empty()) {
            fuoco(41);
        } else if (TrovaCodice("NumeriCamere.mdb", "NumeriCamere", "NumeroHotel = ? and NumeroCamera = ?",
                               {g.NumeroHotel, Trim(campo.Text())})) {
            fuoco(41);
        } else {
            rifiuta();
        }
        break;
    case 41:
        campo.SetText(core::FormattaCampo(campo.Text(), 0));
        Tasto(16).SetFocus();
        break;
    case 42:
        g.AltriDatiPreno.EMail = campo.Text();
        fuoco(15);
        break;
    case 43:
        // A type is accepted when some room of the hotel has it; the focus stays.
        if (Vuoto(campo.Text()) || !TrovaCodice("NumeriCamere.mdb", "NumeriCamere",
                                                 "NumeroHotel = ? and TipoCamera = ?", {g.NumeroHotel, campo.Text()}))
            rifiuta();
        break;
    default:  // 29, 33, 38: Enter moves nothing
        break;
    }
}

void RIVizivNDT::CtrlVoucher() {
    auto& g = G();
    int32_t trovata = 0;
    {
        db::Database d = db::OpenDatabase(g.PrefissoStagione + "scheda_prenotazione.mdb");
        db::Recordset rs = d.OpenRecordset("Scheda_Prenotazione");
        if (rs.FindFirst("NumeroHotel = ? and Ditta = ? and Agenzia = ? and NVoucher = ?",
                         {g.NumeroHotel, Trim(Text1(1).Text()), Trim(Text1(2).Text()), Trim(Text1(26).Text())}))
            trovata = static_cast<int32_t>(rs["NumeroPrenotazione"].AsLong());
    }
    // Only the first row found counts: when it is this very booking, no warning.
    if (trovata == 0 || trovata == g.NumeroPrenotazione) {
        Text1(3).SetFocus();
        return;
    }
    const int risposta = forms::MsgBox(
        "Una prenotazione con questo N.Voucher è già stata inserita!\r\nContinuo?",
        forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, "Controllo numero voucher");
    if (risposta == forms::vbYes) {
        Text1(3).SetFocus();
        return;
    }
    // No: the booking that carries the voucher replaces the one being typed.
    g.NumeroPrenotazione = trovata;
    PrenotazioneCaricata = 1;
    RecuperaPrenotazione();
}

void RIVizivNDT::UscitaCampo(int Index) {
    forms::Control& campo = Text1(Index);
    switch (Index) {
    case 0:
        campo.SetText(core::FormattaCampo(campo.Text(), 0));
        break;
    case 20:
    case 34:
        TogliPiu(campo);
        break;
    case 31:
        // Nights are never left at nothing: one night, and the departure
        // follows. A text that is no count is left for its check to name.
        if (core::ImportoLetto(campo) == text::Currency{}) {
            campo.SetText("1");
            int invio = KeyEnter;
            Text1_KeyPress(31, invio);
        }
        break;
    default:
        break;
    }
}

// ---- Combos and spin buttons ---------------------------------------------------

void RIVizivNDT::InvioStato() {
    const std::string& stato = Combo1->Text();
    if (stato == "Da Allotment" || stato == "Opzionata")
        Text1(10).SetFocus();
    else
        Text1(Text1(36).Visible() ? 36 : 11).SetFocus();
}

void RIVizivNDT::MostraPreparazione() {
    const auto hotel = G().NumeroHotel;
    db::Database d = db::OpenDatabase("PrepaCam.mdb");
    db::Recordset rs =
        d.OpenRecordset("SELECT * FROM PrepaCam WHERE NumeroHotel = ? Order by Descrizione;", {hotel});
    if (rs.FindFirst("NumeroHotel = ? and Sigla = ?", {hotel, Combo7(0).Text()}))
        Text1(38).SetText(rs["Descrizione"].AsString());
    else
        Text1(38).SetText(" ");
}

void RIVizivNDT::ContaCampo(int Campo, int Passo) {
    forms::Control& campo = Text1(Campo);
    // The arrows step the count the box holds, read as Enter reads it: a
    // text the check refuses is named and left as typed.
    if (!CasellaNumericaAccettata(Campo)) return;
    const double valore = ValoreCampo(campo).value_or(0);
    if (Passo < 0 && valore <= 0) return;
    // Whole numbers as digits alone; a fraction with the decimal comma.
    const std::string nuovo =
        text::Replace(text::Currency::FromDouble(valore + Passo).ToString(), ".", ",");
    campo.SetText(nuovo);
}

}  // namespace booking_screen
