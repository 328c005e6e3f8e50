// The selected rooms List1(1) (rooms and bookings picked on the availability
// chart) and the booked rooms List1(2): a click takes a line into the room
// fields; a picked line without a room number may be spread over free rooms.
#include <algorithm>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/camere_comuni.h"
#include "booking_screen/camere_stessa_chiave.h"
#include "booking_screen/riga_camera_preno.h"
#include "charges/arrangiamento.h"
#include "charges/conto_camera.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/liste.h"
#include "core/registrazione.h"
#include "core/testo.h"
#include "occupancy/cambi.h"
#include "occupancy/camere_preno.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace booking_screen {

using core::G;
using text::Trim;

using camere::Notti;

void RIVizivNDT::SceltaCameraSelezionata() {
    core::Globals& g = G();
    const int i = List1(1).ListIndex();
    if (i < 0) return;
    const std::string riga = List1(1).List(i);
    if (riga.empty()) return;
    // The booking loaded before stays posted as it was: loading never takes
    // it out of the planning, so it is not posted a second time here.
    const std::string tipo = text::Mid(riga, 30, 1);
    if (tipo == "C" || tipo == "P" || tipo == "T") {
        const std::string numero = core::FormattaCampo(text::Mid(riga, 32, 6), 1);
        g.NumeroPrenotazione = static_cast<std::int32_t>(text::ParseItalianLong(numero).value_or(0));
        const std::int32_t cercata = g.NumeroPrenotazione;
        RecuperaPrenotazione();
        // A number not found leaves a new booking under its working number.
        PrenotazioneCaricata = g.NumeroPrenotazione == cercata ? 1 : 0;
    }
    Text1(15).SetText(text::Mid(riga, 8, 10));
    Text1(16).SetText(text::Mid(riga, 19, 10));
    Text1(31).SetText(Notti(Text1(15).Text(), Text1(16).Text()));
    Text1(18).SetText(Trim(text::Mid(riga, 1, 6)));
    // The load may have rebuilt the list: the line is removed where it stands.
    for (int k = 0; k < List1(1).ListCount(); ++k)
        if (List1(1).List(k) == riga) {
            List1(1).RemoveItem(k);
            break;
        }
    Text1(15).SetFocus();
}

void RIVizivNDT::SceltaCameraPrenotata() {
    core::Globals& g = G();
    const int i = List1(2).ListIndex();
    if (i < 0) return;  // no line: nothing changes
    const std::string linea = List1(2).List(i);
    if (RigaSceltaInSospeso || !Trim(CameraScelta).empty()) {
        if (forms::MsgBox("Attenzione! La camera selezionata precedentemente non è stata riconfermata, Continuo?",
                          forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, "Selezione camere") != forms::vbYes)
            return;
        std::string abbandonata = CameraScelta;
        EliminaRiferimenti(abbandonata, g.NumeroPrenotazione);
    }

    const RigaCameraPreno r = RigaCameraPreno::Parse(linea);
    // The line's one read comes before anything moves: cut by a lost
    // connection, it leaves the line in the list and the fields as they were.
    const std::string tipoAllotment = occupancy::CaricaRifAllot(g.NumeroPrenotazione, text::PadRight(r.TipoCamera, 6));
    Text1(15).SetText(r.Arrivo);
    ArrivoPrecedente = ArrivoCameraScelta = Text1(15).Text();
    Text1(16).SetText(r.Partenza);
    PartenzaPrecedente = PartenzaCameraScelta = Text1(16).Text();
    Text1(17).SetText(r.Quantita);
    Text1(18).SetText(text::PadRight(r.NumeroCamera, 6));
    Text1(19).SetText(text::PadRight(r.TipoCamera, 6));
    CameraScelta = Text1(18).Text();
    TipoCameraScelta = Text1(19).Text();
    RigheScelta = r.Righe;
    TipoRigheScelta = r.TipoCamera;
    ScegliTipoAllotment(tipoAllotment);
    Text1(20).SetText(std::to_string(r.Persone));
    Text1(21).SetText(r.Arrangiamento);
    Text1(22).SetText(core::FormattaCampo(r.Prezzo, 2));
    Text1(23).SetText(r.Note);
    Text1(28).SetText(r.GiorniPacchetto);
    Text1(31).SetText(Notti(Text1(15).Text(), Text1(16).Text()));
    g.OffertaCamera = r.Offerta;
    Text1(35).SetText(r.Preferenze);
    Combo7(0).SetText(core::FormattaCampo(r.Allestimento, 0));
    Text1(43).SetText(r.TipoOriginale);
    RigaSceltaInSospeso = true;
    PensioneRigaScelta = {r.Arrangiamento, r.TipoCamera, r.Persone};
    LineaScelta = linea;
    IndiceScelta = i;

    List1(2).RemoveItem(i);
    MostraContatoreCamere(ContatoreCamere() - camere::Numero(Text1(17).Text()));

    if (!Trim(Text1(18).Text()).empty()) {
        Text1(15).SetFocus();
        return;
    }
    if (forms::MsgBox("Assegnazione camere automatico?", forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                      "Assegnazione Numeri Camere") != forms::vbYes) {
        Text1(15).SetFocus();
        return;
    }
    g.Risposta = forms::MsgBox("Mantenere arrangiamento assegnato?", forms::vbYesNo + forms::vbQuestion,
                               "Assegnazione Numeri Camere");
    // The list before the pick, for a refusal of the rooms left to put back.
    const std::vector<std::string> elenco = [&] {
        std::vector<std::string> v;
        for (int k = 0; k < List1(2).ListCount(); ++k) v.push_back(List1(2).List(k));
        return v;
    }();
    const int contatore = ContatoreCamere();
    const auto prezzo = text::ParseItalianAmount(core::FormattaCampo(Text1(22).Text(), 1));
    const int restanti = AssegnaCamere(
        camere::Numero(Text1(17).Text()), Trim(Text1(19).Text()), Text1(15).Text(), Text1(16).Text(),
        text::Left(Combo1->Text(), 1), camere::Numero(Text1(20).Text()), List1(2), g.NumeroPrenotazione,
        camere::Numero(Text1(28).Text()), core::FormattaCampo(Trim(Text1(21).Text()), 0), prezzo.value_or(0),
        core::FormattaCampo(Trim(Text1(23).Text()), 0), g.Risposta == forms::vbYes);
    if (ConfermaRifiutata) {
        // Refused before anything was given: the line goes back unassigned.
        RimettiRigaScelta();
        Text1(15).SetFocus();
        return;
    }
    Text1(17).SetText(std::to_string(restanti));
    if (restanti > 0) {
        Tasto_Click(10);  // the rooms left go back as one line without a number
        if (ConfermaRifiutata) {
            // Refused all the same: the rooms given go, the line goes back unassigned.
            List1(2).Clear();
            for (const std::string& l : elenco) List1(2).AddItem(l);
            List1(2).AddItem(linea, i <= List1(2).ListCount() ? i : -1);
            MostraContatoreCamere(contatore + camere::Numero(RigaCameraPreno::Parse(linea).Quantita));
        }
    } else {
        // Every room was assigned: nothing waits for a reconfirmation.
        DimenticaSceltaCamera();
    }
}

void RIVizivNDT::RimettiRigaScelta() {
    core::Globals& g = G();
    if (!RigaSceltaInSospeso || LineaScelta.empty()) return DimenticaSceltaCamera();
    const RigaCameraPreno r = RigaCameraPreno::Parse(LineaScelta);
    // The rows of a booking not saved yet that followed the line onto the
    // nights its sheet was opened on go back with it.
    if (g.NumeroPrenotazione <= 0 && core::CtrlData(std::string_view(Trim(ArrivoCameraScelta))) &&
        core::CtrlData(std::string_view(Trim(PartenzaCameraScelta))) &&
        (Trim(ArrivoCameraScelta) != Trim(r.Arrivo) || Trim(PartenzaCameraScelta) != Trim(r.Partenza))) {
        std::string camera = CameraScelta;
        SeguiPeriodo(camera, Trim(ArrivoCameraScelta), Trim(PartenzaCameraScelta), g.NumeroPrenotazione, Trim(r.Arrivo),
                     Trim(r.Partenza));
    }
    List1(2).AddItem(LineaScelta, IndiceScelta >= 0 && IndiceScelta <= List1(2).ListCount() ? IndiceScelta : -1);
    MostraContatoreCamere(ContatoreCamere() + camere::Numero(r.Quantita));
    Text1(15).SetText(r.Arrivo);
    Text1(16).SetText(r.Partenza);
    Text1(31).SetText(Notti(Text1(15).Text(), Text1(16).Text()));
    for (int k : {17, 18, 19, 20, 21, 22, 23, 28, 35, 43}) Text1(k).SetText("");
    Combo7(0).SetText(" ");
    g.OffertaCamera.clear();
    DimenticaSceltaCamera();
}

std::string RIVizivNDT::DescriviRigaScelta() {
    core::Globals& g = G();
    const RigaCameraPreno r = RigaCameraPreno::Parse(LineaScelta);
    const std::string stanze = Trim(r.NumeroCamera).empty() ? Trim(r.Quantita) + " " + Trim(r.TipoCamera)
                                                            : "la camera " + Trim(r.NumeroCamera);
    std::string testo = stanze + " dal " + Trim(r.Arrivo) + " al " + Trim(r.Partenza);
    // What the rooms cost: as stored, for a stored booking; as the save would
    // price them, for one not saved yet.
    std::optional<text::Currency> costo;
    if (g.NumeroPrenotazione > 0) {
        db::Recordset rs =
            db::OpenDatabase(g.PrefissoStagione + "camere_prenotazione.mdb")
                .OpenRecordset("SELECT Totale FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? "
                               "AND TipoCamera = ? AND QuantitàCamere = ? AND NumeroCamera = ? AND DataArrivo = ?",
                               {g.NumeroHotel, g.NumeroPrenotazione, r.TipoCamera, static_cast<long>(camere::Numero(r.Quantita)),
                                r.NumeroCamera, core::DataDaVideo(Trim(r.Arrivo))});
        if (!rs.Eof()) costo = rs["Totale"].AsCurrency();
    }
    if (!costo) {
        const std::string offerta = g.OffertaArrangiamento;
        int16_t giorni = static_cast<int16_t>(std::max(1, camere::Numero(r.GiorniPacchetto)));
        text::Currency voce = text::ParseItalianAmount(core::FormattaCampo(r.Prezzo, 1)).value_or(text::Currency(0));
        costo = charges::TotaleCameraPreno(Trim(Text1(27).Text()), Trim(Text1(6).Text()), Trim(r.Arrangiamento), r.Offerta,
                                           g.NumeroPrenotazione, Trim(r.Arrivo), Trim(r.Partenza), giorni, r.NumeroCamera,
                                           r.TipoCamera, camere::Numero(r.Quantita), voce, r.Righe);
        g.OffertaArrangiamento = offerta;
    }
    return testo + " (" + text::Format(*costo, "##,###,##0.00") + ")";
}

void RIVizivNDT::EliminaRiferimenti(std::string& Camera, std::int32_t Prenotazione) {
    // A stored booking's rows are shared with every workstation: those of a
    // room it no longer has go with its save, under its lock and in its
    // change, so that a card left unsaved keeps them as stored. A booking not
    // saved yet has them alone.
    if (Prenotazione > 0) {
        Camera = Trim(Camera);
        if (Camera.empty()) return;
        CamereTolte.push_back(Camera);
        // A room renumbered before it was dropped leaves its rows under its first number.
        for (const Rinumerata& r : CamereRinumerate)
            if (text::EqualsNoCase(r.nuova, Camera) && !r.vecchia.empty()) CamereTolte.push_back(r.vecchia);
        return;
    }
    // The room, or the type, again on other lines of the list: the dropped
    // stay takes its nights' lines, but for the nights those lines cover,
    // and the room keeps its guests and sub-accounts.
    const std::string chiave = charges::CameraRighe(Camera, TipoCameraScelta, RigheScelta);
    std::vector<charges::SoggiornoCamera> restano;
    for (int i = 0; i < List1(2).ListCount(); ++i) {
        const std::string linea = List1(2).List(i);
        const RigaCameraPreno r = RigaCameraPreno::Parse(linea);
        if (!text::EqualsNoCase(charges::CameraRighe(r.NumeroCamera, r.TipoCamera, r.Righe), chiave)) continue;
        restano.push_back({core::DataDaVideo(r.Arrivo), core::DataDaVideo(r.Partenza)});
    }
    if (!restano.empty()) {
        charges::TogliPeriodoRighe(
            chiave, Prenotazione,
            {core::DataDaVideo(Trim(ArrivoCameraScelta)), core::DataDaVideo(Trim(PartenzaCameraScelta))}, restano);
        return;
    }
    // The changes the line's guests pass through go with it, whole.
    const int16_t hotel = G().NumeroHotel;
    occupancy::TogliCambi(hotel, Prenotazione,
                          occupancy::CatenaDellaRiga(Camera, core::DataDaVideo(Trim(ArrivoCameraScelta)),
                                                     core::DataDaVideo(Trim(PartenzaCameraScelta)),
                                                     occupancy::CambiDellaPrenotazione(hotel, Prenotazione)));
    occupancy::EliminaRiferimenti(Camera, Prenotazione);
}

void RIVizivNDT::ScegliTipoAllotment(const std::string& tipo) {
    if (tipo.empty()) return;
    for (int k = 0; k < Combo2->ListCount(); ++k)
        if (Combo2->List(k) == tipo) {
            Combo2->SetListIndex(k);
            return;
        }
}

int RIVizivNDT::AssegnaCamere(int Quantita, const std::string& TipoCamera, const std::string& Arrivo,
                              const std::string& Partenza, const std::string& Stato, int Persone,
                              forms::Control& Lista, std::int32_t Prenotazione, int GiorniPacchetto,
                              const std::string& Arrangiamento, text::Currency Prezzo, const std::string& Note,
                              bool MantieniArrangiamento) {
    core::Globals& g = G();
    int contatore = ContatoreCamere();
    // Each assigned room is a line of one room, with the other values of the
    // line being split (offer, preferences, preparation, first type).
    RigaCameraPreno base = RigaCameraPreno::FromScreen(*this, g.OffertaCamera);
    if (g.CodiceTitolareAllotment < 1) base.TipoAllotment.clear();
    base.Quantita.assign(1, '1');  // one room a line
    base.TipoCamera = TipoCamera;
    base.Arrivo = Arrivo;
    base.Partenza = Partenza;
    base.Note = Note;
    base.Arrangiamento = Arrangiamento;
    const std::string importo = text::Format(Prezzo, "##,###,##0.00");
    base.Prezzo = camere::PrezzoInColonna(importo).value_or(text::Replace(importo, ".", ""));
    base.GiorniPacchetto = std::to_string(GiorniPacchetto);

    // The rooms take the lines of the line being assigned: under its mark
    // when it has one.
    const std::string righe =
        text::EqualsNoCase(Trim(TipoRigheScelta), Trim(TipoCamera)) ? Trim(RigheScelta) : std::string();
    // The free rooms are found first, nothing written: the rooms left
    // unassigned go back as one line, and a line the list cannot hold beside
    // the others (one key, another price) is refused before any room is
    // given and any charge line copied, so that the refusal leaves
    // everything as it was.
    occupancy::RichiestaAssegnazione q{Quantita, TipoCamera, Arrivo, Partenza, Persone, Prenotazione, false, righe};
    std::vector<std::string> trovate;
    std::vector<std::pair<std::string, std::string>> linee;  // room, line
    const int restanti = occupancy::AssegnaCamere(
        q, [&](const std::string& camera) { return CtrlPreno(camera, Arrivo, Partenza, Lista) == 1; },
        [&](const std::string& camera, int persone) {
            RigaCameraPreno r = base;
            r.NumeroCamera = camera;
            r.Persone = persone;
            std::string testo = r.Build();
            for (int k = 0; k < Lista.ListCount(); ++k)
                if (Lista.List(k) == testo) return false;
            for (const auto& l : linee)
                if (l.second == testo) return false;
            linee.emplace_back(camera, testo);
            return true;
        });
    ConfermaRifiutata = false;
    if (restanti > 0) {
        std::string offerta = g.OffertaCamera;
        if (Trim(offerta).empty() && !Trim(g.OffertaArrangiamento).empty()) offerta = g.OffertaArrangiamento;
        const std::string quantita = Text1(17).Text();
        Text1(17).SetText(std::to_string(restanti));
        RigaCameraPreno resto = RigaCameraPreno::FromScreen(*this, offerta);
        if (g.CodiceTitolareAllotment < 1) resto.TipoAllotment.clear();
        resto.Righe = MarcaRiga();
        if (const auto prezzo = camere::PrezzoInColonna(core::FormattaCampo(Text1(22).Text(), 2))) resto.Prezzo = *prezzo;
        Text1(17).SetText(quantita);
        std::vector<RigaCameraPreno> conIlResto = camere::RigheDellaLista(Lista);
        conIlResto.push_back(resto);
        if (const auto scontro = camere::UnisciStessaChiave(conIlResto)) {
            camere::AvvisoStessaChiave(*scontro);
            ConfermaRifiutata = true;
            return Quantita;
        }
    }
    for (const auto& [camera, testo] : linee) {
        if (MantieniArrangiamento) occupancy::CopiaArrangiamentoTipo(Prenotazione, TipoCamera, camera, righe);
        SpostaPersoneEta(TipoCamera, "", TipoCamera, camera);
        Lista.AddItem(testo);
        MostraContatoreCamere(++contatore);
    }
    return restanti;
}

}  // namespace booking_screen
