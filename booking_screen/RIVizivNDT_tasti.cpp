// Double click and F1 in the fields of the booking screen: the calendars and
// the free rooms into the code list, the arrangement sheet and the meal plan.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/conto_prenotazione.h"
#include "booking_screen/riga_camera_preno.h"
#include "guests/PPPasti.h"
#include "charges/ArranPreno.h"
#include "charges/conto_camera.h"
#include "core/avvio.h"
#include "core/colonne.h"
#include "core/dates.h"
#include "core/globals.h"
#include "deposits/caparre.h"
#include "core/modifica.h"
#include "core/registrazione.h"
#include "core/testo.h"
#include "core/versione.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "seasonal_pricing/aperture.h"

namespace booking_screen {

using core::G;
using text::Trim;

void RIVizivNDT::ApriDaCampo(int Index) {
    switch (Index) {
    case 27: ListaCalendari(); break;
    case 8: ApriPianoPasti(); break;
    case 21: ApriSchedaArrangiamento(); break;
    case 18: ListaCamereDisponibili(); break;
    default: break;
    }
}

void RIVizivNDT::ListaCalendari() {
    db::Database d = db::OpenDatabase("Calendari.mdb");
    db::Recordset rs = d.OpenRecordset("Calendari");
    // A calendar stored over many days shows once (unless option "L").
    core::CaricaListaColonne(rs, "NumeroHotel = ?", {G().NumeroHotel}, List1(0), Label1(16), G().ColonneLista5, 9999);
}

void RIVizivNDT::ApriPianoPasti() {
    auto& g = G();
    // An unsaved booking keeps its plan under the working number.
    g.NumeroPianoPasti = g.NumeroPrenotazione != 0 ? g.NumeroPrenotazione : occupancy::NumeroProvvisorio();
    g.TipoPianoPasti = "P";
    const auto scheda = SoggiornoScheda();
    const auto registrato = g.NumeroPrenotazione > 0
                                ? guests::SoggiornoPrenotazione(g.NumeroHotel, g.NumeroPrenotazione)
                                : std::nullopt;
    // A plan stored for a stay the card shows and the booking does not hold
    // is the card's change: the plan as it stood is kept, once per card.
    if (g.NumeroPrenotazione > 0 && !PianoPastiPrima && scheda != registrato)
        PianoPastiPrima = PianoPastiCaricato{g.NumeroHotel, g.NumeroPrenotazione,
                                             guests::LeggiPianoPasti(g.NumeroHotel, g.NumeroPrenotazione)};
    // The plan stands where this card last stored it, or on the stay stored.
    auto& piano = forms::App().Get<guests::PPPasti>();
    piano.SeguiScheda(PianoPastiScritto ? PianoPastiScritto->soggiorno : registrato, scheda);
    piano.Show(forms::vbModal);
    if (!piano.Registrato()) return;
    std::vector<guests::EsitoPiano::GiornoTolto> tolti = PianoPastiScritto ? PianoPastiScritto->tolti
                                                                           : std::vector<guests::EsitoPiano::GiornoTolto>{};
    tolti.insert(tolti.end(), piano.Tolti().begin(), piano.Tolti().end());
    PianoPastiScritto = PianoDallaScheda{scheda, std::move(tolti)};
}

void RIVizivNDT::RimettiPianoPastiScheda() {
    if (!PianoPastiPrima) return;
    // Kept until it is back: a failure leaves it for the next try.
    guests::RimettiPianoPasti(PianoPastiPrima->hotel, PianoPastiPrima->numero, PianoPastiPrima->righe);
    PianoPastiPrima.reset();
}

void RIVizivNDT::RimettiFogliScheda() {
    if (!FogliPrima) return;
    // Kept until it is back or said to stay: an error leaves it for the
    // caller, to try again or to say what stays.
    const int16_t hotel = FogliPrima->hotel;
    const int32_t n = FogliPrima->numero;
    const EsitoRimessa esito = RimettiContoFogli(hotel, n, FogliPrima->prima, FogliPrima->scritto);
    FogliPrima.reset();
    DiciRimessa(hotel, n, esito);
}

const RIVizivNDT::FogliScritti* RIVizivNDT::FogliDaRimettere(int16_t hotel, int32_t n) const {
    if (!FogliPrima || FogliPrima->hotel != hotel || FogliPrima->numero != n) return nullptr;
    return &*FogliPrima;
}

const std::vector<guests::GiornoPiano>* RIVizivNDT::PianoPastiDaRimettere(int16_t hotel, int32_t n) const {
    if (!PianoPastiPrima || PianoPastiPrima->hotel != hotel || PianoPastiPrima->numero != n) return nullptr;
    return &PianoPastiPrima->righe;
}

std::optional<guests::SoggiornoPiano> RIVizivNDT::SoggiornoScheda() const {
    std::vector<std::string> righe;
    for (int i = 0; i < List1(2).ListCount(); ++i) righe.push_back(List1(2).List(i));
    // A save that goes on without its reconfirmation puts it back as picked.
    if (RigaSceltaInSospeso && !LineaScelta.empty()) righe.push_back(LineaScelta);
    std::optional<guests::SoggiornoPiano> s;
    for (const std::string& l : righe) {
        const RigaCameraPreno riga = RigaCameraPreno::Parse(l);
        if (!core::CtrlData(std::string_view(riga.Arrivo)) || !core::CtrlData(std::string_view(riga.Partenza))) continue;
        const std::string a = core::DataArchivio(riga.Arrivo), p = core::DataArchivio(riga.Partenza);
        if (!s) s = guests::SoggiornoPiano{a, p};
        s->arrivo = std::min(s->arrivo, a);
        s->partenza = std::max(s->partenza, p);
    }
    return s;
}

void RIVizivNDT::ApriSchedaArrangiamento() {
    auto& g = G();
    // The sheet writes the room line the screen shows: from a copy another
    // workstation has changed since, it would write that copy's values back.
    // On a stored booking the sheet writes the stored room at once: the
    // room line must be one the booking has stored, on the stored dates.
    // Otherwise its lines would be written for nights or a room the booking
    // does not hold, before (or without) the save that would make them so.
    // Both are read under the booking lock: another workstation's save
    // rewrites the room lines, and read halfway the room would look unsaved.
    // A booking moved or deleted since the load is said so, as every window
    // beside the screen says it; a copy changed since, as the save says it.
    std::string superata;
    bool registrata = true;
    // The sheet of a line by type keeps its lines under the line's own mark
    // from now on, confirmed or not yet. A picked line keeps the mark its
    // rows are stored under until its confirmation moves them.
    if (Trim(Text1(18).Text()).empty() && !RigaSceltaInSospeso) {
        RigheScelta = MarcaRiga();
        TipoRigheScelta = Trim(Text1(19).Text());
    }
    if (g.NumeroPrenotazione > 0) {
        const core::LetturaPrenotazione letta = core::LeggiPrenotazione(g.NumeroHotel, g.NumeroPrenotazione);
        core::BloccoPrenotazioni blocco;
        if (!core::BloccoPrenotazioniPreso()) blocco.Prendi(30000);
        superata = core::MotivoLetturaSuperata(letta);
        registrata = !superata.empty() || RigaCameraRegistrata();
    }
    if (!superata.empty()) {
        forms::MsgBox(superata, forms::vbExclamation, "Arrangiamento");
        return;
    }
    if (!registrata) {
        forms::MsgBox("Prima registrare la prenotazione!\r\nLa camera o il periodo non sono ancora registrati.",
                      forms::vbExclamation, "Arrangiamento");
        return;
    }
    // A picked line of a booking not saved yet, moved and not confirmed:
    // its rows follow it onto the nights the sheet opens on now, as its
    // confirmation would move them, so that the sheet works on the line's
    // own rows there and the confirmation moves nothing again.
    if (RigaSceltaInSospeso && g.NumeroPrenotazione <= 0) {
        const std::string dal = Trim(Text1(15).Text()), al = Trim(Text1(16).Text());
        if ((dal != Trim(ArrivoCameraScelta) || al != Trim(PartenzaCameraScelta)) &&
            core::CtrlData(std::string_view(dal)) && core::CtrlData(std::string_view(al)) &&
            core::CtrlData(std::string_view(Trim(ArrivoCameraScelta))) &&
            core::CtrlData(std::string_view(Trim(PartenzaCameraScelta))) &&
            core::ConfrontaDate(std::string_view(dal), std::string_view(al)) && dal != al) {
            std::string camera = CameraScelta;
            CambiaArrangiamento(camera, ArrivoCameraScelta, PartenzaCameraScelta, g.NumeroPrenotazione);
            ArrivoCameraScelta = dal;
            PartenzaCameraScelta = al;
        }
    }
    g.CalendarioPreno = Trim(Text1(27).Text());
    g.ListinoPreno = Trim(Text1(6).Text());
    g.ArrangiamentoPreno = Trim(Text1(21).Text());
    // A room line without an offer of its own takes the booking's.
    if (Trim(g.OffertaCamera).empty() && !Trim(g.OffertaPrenotazione).empty()) g.OffertaCamera = g.OffertaPrenotazione;
    g.DataDalArrangiamento = Text1(15).Text();
    g.DataAlArrangiamento = Text1(16).Text();
    g.CameraPreno = Text1(18).Text();
    g.TipoCameraPreno = Text1(19).Text();
    g.RighePreno = Trim(Text1(18).Text()).empty() ? MarcaRiga() : std::string();
    // A stored booking's price follows what the sheet writes, in the sheet's
    // own change; the price box shows it when the sheet closes.
    charges::ImpostaContoPrenotazione(&RicontaContoMemorizzato);
    const auto prezzo = [&g]() -> std::optional<text::Currency> {
        if (g.NumeroPrenotazione <= 0 || !core::Opzione('M')) return std::nullopt;
        db::Recordset t = db::OpenDatabase(g.PrefissoStagione + "Scheda_Prenotazione.mdb")
                              .OpenRecordset("SELECT Prezzo FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND "
                                             "NumeroPrenotazione = ?",
                                             {g.NumeroHotel, g.NumeroPrenotazione});
        if (t.Eof()) return std::nullopt;
        return t["Prezzo"].AsCurrency();
    };
    const auto prima = prezzo();
    if (g.NumeroPrenotazione > 0 &&
        (!FogliPrima || FogliPrima->hotel != g.NumeroHotel || FogliPrima->numero != g.NumeroPrenotazione)) {
        const ContoFogli registrato = LeggiContoFogli(g.NumeroHotel, g.NumeroPrenotazione);
        FogliPrima = FogliScritti{g.NumeroHotel, g.NumeroPrenotazione, registrato, registrato};
    }
    if (core::LeggiParametro(core::ParametroArrangiamentoStagionale) == "S") {
        seasonal_pricing::ApriArranPreno2();
    } else {
        forms::App().Get<charges::ArranPreno>().Show(forms::vbModal);
    }
    if (FogliPrima) FogliPrima->scritto = LeggiContoFogli(FogliPrima->hotel, FogliPrima->numero);
    const auto dopo = prezzo();
    if (prima && dopo && *dopo != *prima) {
        Text1(7).SetText(core::FormattaCampo(*dopo, 2));
        deposits::AvvisaRicevutoOltre(g.NumeroHotel, g.NumeroPrenotazione, prima);
    }
}

bool RIVizivNDT::RigaCameraRegistrata() {
    auto& g = G();
    const std::string camera = Trim(Text1(18).Text()), tipo = Trim(Text1(19).Text());
    const std::string arrivo = core::DataDaVideo(Trim(Text1(15).Text()));
    const std::string partenza = core::DataDaVideo(Trim(Text1(16).Text()));
    db::Database d = db::OpenDatabase(g.PrefissoStagione + "Camere_Prenotazione.mdb");
    const std::string righe = camera.empty() ? MarcaRiga() : std::string();
    for (db::Recordset c = d.OpenRecordset("SELECT NumeroCamera, TipoCamera, DataArrivo, DataPartenza, RigheCamera FROM "
                                           "Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                                           {g.NumeroHotel, g.NumeroPrenotazione});
         !c.Eof(); c.MoveNext()) {
        const std::string numero = Trim(c["NumeroCamera"].AsString());
        const bool stessa = camera.empty() ? numero.empty() && text::EqualsNoCase(Trim(c["TipoCamera"].AsString()), tipo) &&
                                                 text::EqualsNoCase(Trim(c["RigheCamera"].AsString()), righe)
                                           : text::EqualsNoCase(numero, camera);
        if (stessa && Trim(c["DataArrivo"].AsString()) == arrivo && Trim(c["DataPartenza"].AsString()) == partenza)
            return true;
    }
    return false;
}

void RIVizivNDT::ListaCamereDisponibili() {
    auto& g = G();
    Label1(16).SetCaption("Lista camere disponibili");
    db::Database d = db::OpenDatabase("NumeriCamere.mdb");
    db::Recordset rs = d.OpenRecordset(
        "Select * From NumeriCamere Where TipoCamera in (Select Sigla From TipiCamere In 'TipiCamere.mdb' "
        "Where Tipologia = 'C') Order by NumeroCamera;");
    List1(0).Clear();
    // A new booking drawing from an allotment passes over the block's own rooms.
    const int32_t escluso = g.CodiceAllotment > 0 && g.NumeroPrenotazione == 0 ? g.CodiceAllotment
                                                                                : g.NumeroPrenotazione;
    const std::string arrivo = Text1(15).Text(), partenza = Text1(16).Text();
    for (bool trovato = rs.FindFirst("NumeroHotel = ?", {g.NumeroHotel}); trovato;
         trovato = rs.FindNext("NumeroHotel = ?", {g.NumeroHotel})) {
        const std::string camera = rs["NumeroCamera"].AsString();
        const bool libera = occupancy::CtrlCameraOccupata(camera, arrivo, partenza, "P", escluso);
        // A room held only by an allotment block may be drawn from.
        if (!libera && g.PrenotazioneTrovata <= 0) continue;
        List1(0).AddItem(text::PadLeft(Trim(camera), 6) + " " + text::PadRight(Trim(rs["TipoCamera"].AsString()), 6) +
                         " " + text::PadLeft(std::to_string(rs["PostiLetto"].AsLong()), 2) + " " +
                         rs["Attributi"].AsString());
    }
}

}  // namespace booking_screen
