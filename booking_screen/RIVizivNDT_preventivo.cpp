// A booking made from a quote: its room priced as the quote priced it, and
// the booking's total set against the quote's before its first save.
#include <algorithm>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/camere_comuni.h"
#include "booking_screen/camere_stessa_chiave.h"
#include "booking_screen/riga_camera_preno.h"
#include "charges/arrangiamento.h"
#include "charges/tariffe.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/preventivo.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace booking_screen {

using core::FormattaCampo;
using core::G;
using text::Trim;

namespace {

text::Currency Importo(std::string_view testo) {
    return text::ParseItalianAmount(FormattaCampo(testo, 2)).value_or(text::Currency{});
}

}  // namespace

void RIVizivNDT::PrezzaDaPreventivo(const std::string& offerta) {
    core::Globals& g = G();
    // The quote's offer stands for the booking's and the room's, and prices
    // them over a price list's linked offer: a quote saved without one leaves
    // the standard offer in force.
    g.OffertePreventivo.clear();
    if (!offerta.empty()) {
        g.OffertePreventivo.push_back(offerta);
        g.OffertaPrenotazione = g.OffertaCamera = g.OffertaArrangiamento = offerta;
    }
    if (const auto totale = core::TotalePreventivo(g.NumeroHotel, g.NumeroPreventivo))
        Text1(7).SetText(FormattaCampo(*totale, 2));
    // The room's price is one night of it, as the save will price each night
    // of the stay: a price taken from one line of the quote would be one item.
    // An arrangement the booking cannot price leaves the quote's price.
    const std::string dal = Text1(15).Text(), al = Text1(16).Text();
    if (!core::CtrlData(std::string_view(dal)) || !core::CtrlData(std::string_view(al))) return;
    db::Recordset arrangiamenti = db::OpenDatabase("Arrangiamenti.mdb").OpenRecordset("Arrangiamenti");
    if (!arrangiamenti.FindFirst("NumeroHotel = ? and Sigla = ?", {g.NumeroHotel, Trim(Text1(21).Text())})) return;
    const std::string chiave = Trim(Text1(18).Text()).empty() ? Trim(Text1(19).Text()) : Trim(Text1(18).Text());
    int16_t giorniTariffa = 0;
    text::Currency prezzoVoce{};
    const text::Currency notte = charges::CalcolaImportoGiorno(Text1(27).Text(), Text1(6).Text(), Text1(21).Text(),
                                                               g.OffertaCamera, g.NumeroPrenotazione, dal, dal, al,
                                                               giorniTariffa, chiave, prezzoVoce);
    Text1(22).SetText(FormattaCampo(notte, 2));
}

// The quote's rooms, each a room line of its own priced with its own codes.
// The first stands ready in the room boxes, as a quote of one room does, and
// the booking takes its calendar and price list; the others go into the
// booked rooms. A room priced under another calendar or list gets its own
// charge lines with them, which the booking's pricing and the automatic room
// assignment follow.
void RIVizivNDT::CamereDaPreventivo() {
    core::Globals& g = G();
    const std::vector<core::CameraPreventivo> camere = g.CamerePreventivo;
    // A stored booking named by the hand-over is loaded over the quote: its
    // rows are never written from here.
    if (camere.empty() || g.NumeroPrenotazione > 0) return;
    for (const core::CameraPreventivo& c : camere)
        if (!c.offerta.empty() &&
            std::find(g.OffertePreventivo.begin(), g.OffertePreventivo.end(), c.offerta) == g.OffertePreventivo.end())
            g.OffertePreventivo.push_back(c.offerta);
    const core::CameraPreventivo& prima = camere.front();
    const std::string calendario = Trim(Text1(27).Text()), listino = Trim(Text1(6).Text());
    int persone = 0;
    for (const core::CameraPreventivo& c : camere) persone += c.persone * c.quantita;
    Text1(4).SetText(std::to_string(persone));
    Text1(15).SetText(prima.arrivo);
    Text1(16).SetText(prima.partenza);
    Text1(31).SetText(camere::Notti(prima.arrivo, prima.partenza));
    Text1(17).SetText(std::to_string(prima.quantita));
    Text1(20).SetText(std::to_string(prima.persone * prima.quantita));
    if (camere.size() == 1) return;

    RigaCameraPreno base = RigaCameraPreno::FromScreen(*this, g.OffertaCamera);
    base.TipoAllotment.clear();
    base.Note.clear();
    base.Preferenze.clear();
    base.TipoOriginale.clear();
    base.GiorniPacchetto = "1";
    int contatore = ContatoreCamere();
    for (std::size_t i = 1; i < camere.size(); ++i) {
        const core::CameraPreventivo& c = camere[i];
        // Marked as its confirmation would mark it, before its lines are built under its key.
        const std::string righe =
            Trim(c.numeroCamera).empty() ? MarcaLinea(c.tipoCamera, c.quantita, c.arrivo, c.partenza) : std::string();
        RigaCameraPreno r = base;
        r.Quantita = std::to_string(c.quantita);
        r.TipoCamera = c.tipoCamera;
        r.NumeroCamera = c.numeroCamera;
        r.Arrivo = c.arrivo;
        r.Partenza = c.partenza;
        r.Persone = c.persone * c.quantita;
        r.Arrangiamento = c.arrangiamento;
        r.Offerta = c.offerta;
        r.Righe = righe;
        // A room of the key of a room listed before it shares that room's
        // lines: it is priced on them and joins it, or is left out, said;
        // it never builds lines over the listed room's.
        const bool altroListino = c.calendario != calendario || c.tariffario != listino;
        if (altroListino) {
            const std::vector<RigaCameraPreno> elencate = camere::RigheDellaLista(List1(2));
            const auto l = std::find_if(elencate.begin(), elencate.end(),
                                        [&](const RigaCameraPreno& e) { return camere::StessaChiave(e, r); });
            if (l != elencate.end()) {
                camere::AvvisoStessaChiave({*l, r});
                continue;
            }
        }
        if (altroListino) {
            charges::DatiArrangiamento dati;
            dati.calendario = c.calendario;
            dati.tariffario = c.tariffario;
            dati.arrangiamento = c.arrangiamento;
            dati.dal = c.arrivo;
            dati.al = c.partenza;
            dati.offerta = c.offerta;
            dati.camera = c.numeroCamera;
            dati.tipoCamera = c.tipoCamera;
            dati.righe = righe;
            charges::RicostruisciArrangiamento(dati);
        }
        int16_t giorniTariffa = 0;
        text::Currency prezzoVoce{};
        const text::Currency notte = charges::CalcolaImportoGiorno(
            c.calendario, c.tariffario, c.arrangiamento, c.offerta, g.NumeroPrenotazione, c.arrivo, c.arrivo,
            c.partenza, giorniTariffa, charges::ChiaveCamera(c.numeroCamera, c.tipoCamera, righe), prezzoVoce);
        r.Prezzo = camere::PrezzoInColonna(FormattaCampo(notte, 2)).value_or("0,00");
        std::vector<RigaCameraPreno> conLaStanza = camere::RigheDellaLista(List1(2));
        conLaStanza.push_back(r);
        if (const auto scontro = camere::UnisciStessaChiave(conLaStanza)) {
            camere::AvvisoStessaChiave(*scontro);
            continue;
        }
        camere::ScriviLista(List1(2), conLaStanza);
        contatore += c.quantita;
    }
    MostraContatoreCamere(contatore);
}

text::Currency RIVizivNDT::TotaleSoggiornoCamere() const {
    const core::Globals& g = G();
    text::Currency totale{};
    for (int i = 0; i < List1(2).ListCount(); ++i) {
        const std::string linea = List1(2).List(i);
        const RigaCameraPreno riga = RigaCameraPreno::Parse(linea);
        const std::string tipo = text::Mid(linea, 5, 6), camera = text::Mid(linea, 12, 6);
        const long giorni = static_cast<long>(text::Val(riga.GiorniPacchetto));
        int16_t giorniTariffa = static_cast<int16_t>(giorni == 0 ? 1 : giorni);
        text::Currency prezzoVoce = Importo(riga.Prezzo);
        text::Currency soggiorno = charges::CalcolaTotaleSoggiorno(
            Trim(Text1(27).Text()), Trim(Text1(6).Text()), Trim(riga.Arrangiamento), riga.Offerta,
            g.NumeroPrenotazione, riga.Arrivo, riga.Partenza, giorniTariffa, charges::ChiaveCamera(camera, tipo, riga.Righe),
            prezzoVoce);
        if (Trim(camera).empty()) soggiorno = soggiorno * static_cast<long>(text::Val(riga.Quantita));
        totale += soggiorno;
    }
    return totale;
}

void RIVizivNDT::ConfrontaTotalePreventivo() {
    const core::Globals& g = G();
    if (g.NumeroPrenotazione > 0 || List1(2).ListCount() == 0) return;
    // A number the save refuses is compared with no quote: the save names the box.
    const long long numero = PreventivoDigitato().value_or(0);
    if (numero <= 0) return;
    const auto preventivo = core::TotalePreventivo(g.NumeroHotel, static_cast<int32_t>(numero));
    if (!preventivo) return;
    text::Currency prenotazione{};
    try {
        prenotazione = TotaleSoggiornoCamere();
    } catch (const db::Error&) {
        return;  // the save reads the same files and reports what fails
    }
    if (prenotazione == *preventivo) return;
    forms::MsgBox("Il totale della prenotazione è diverso da quello del preventivo." + std::string("\r\n") +
                      "Totale del preventivo n. " + std::to_string(numero) + ": " + FormattaCampo(*preventivo, 2) +
                      "\r\nTotale della prenotazione: " + FormattaCampo(prenotazione, 2),
                  forms::vbInformation, "Registra prenotazione");
}

}  // namespace booking_screen
