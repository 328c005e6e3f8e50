// A stored booking onto the booking screen: the header, the room lines, the
// side data; the dated-notes list; a new booking filled from a quote; the
// fresh card.
#include <optional>
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "booking_screen/camere_comuni.h"
#include "booking_screen/caselle.h"
#include "core/righe_stagione.h"
#include "core/avvio.h"
#include "core/canali.h"
#include "core/dates.h"
#include "core/caricamento.h"
#include "core/copia_programma.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/modalita.h"
#include "core/versione.h"
#include "core/preventivo.h"
#include "core/rimozione.h"
#include "platform/db/collegamento.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace booking_screen {

using core::G;
using text::Trim;

namespace {

bool Vuoto(const db::Field& f) { return Trim(f.AsString()).empty(); }

// The first item equal to `voce` becomes the box's text; false when none is.
bool ScegliVoce(forms::Control& combo, const std::string& voce, bool ignoraMaiuscole = false) {
    for (int i = 0; i < combo.ListCount(); ++i) {
        const bool uguale = ignoraMaiuscole ? text::CompareNoCase(Trim(combo.List(i)), Trim(voce)) == 0
                                            : combo.List(i) == voce;
        if (uguale) {
            combo.SetText(combo.List(i));
            return true;
        }
    }
    return false;
}

// Puts back what the card left unsaved wrote; when it cannot now, the
// clerk hears what stays and the load goes on. A lost connection is said
// once, by the load.
template <typename Rimetti>
void RimettiOAvvisa(Rimetti rimetti, const char* cosa, const char* coda, const char* titolo) {
    try {
        rimetti();
    } catch (const db::Error& e) {
        if (db::CollegamentoPerso(e)) throw;
        forms::MsgBox(std::string("Impossibile rimettere ") + cosa + " della prenotazione lasciata:\r\n" +
                          e.Description() + coda,
                      forms::vbExclamation, titolo);
    }
}

}  // namespace

void RIVizivNDT::DimenticaSceltaCamera() {
    CameraScelta.clear();
    TipoCameraScelta.clear();
    ArrivoCameraScelta.clear();
    PartenzaCameraScelta.clear();
    RigheScelta.clear();
    TipoRigheScelta.clear();
    ArrivoPrecedente.clear();
    PartenzaPrecedente.clear();
    RigaSceltaInSospeso = false;
    PensioneRigaScelta = {};
    LineaScelta.clear();
    IndiceScelta = -1;
}

void RIVizivNDT::RecuperaPrenotazione(int16_t hotelScelto) {
    try {
        LeggiPrenotazione(hotelScelto);
    } catch (const db::Error& e) {
        if (!db::CollegamentoPerso(e)) throw;
        // A card read in part would pass for the booking, and a save would
        // store it over the booking under its number: the screen becomes a
        // new card, and the lost connection goes on to be said once.
        try {
            NuovaScheda();
        } catch (const db::Error& ancora) {
            if (!db::CollegamentoPerso(ancora)) throw;
            // Its hotel's files could not be opened again either: the card
            // is emptied all the same, in the hotel the workstation now has.
            NuovaScheda();
        }
        throw;
    }
}

void RIVizivNDT::DimenticaCambiScheda() {
    DimenticaSceltaCamera();
    CamereTolte.clear();
    CambiForzati.clear();
    CamereRinumerate.clear();
    PensioniCambiate.clear();
    PianoPastiScritto.reset();
}

void RIVizivNDT::LeggiPrenotazione(int16_t hotelScelto) {
    const int32_t numero = G().NumeroPrenotazione;
    // A line picked from the booking that was on the screen is no line of
    // this one: reconfirming or dropping it would change this booking.
    DimenticaCambiScheda();
    // What its sheets wrote on its stored rooms goes back as stored. When it
    // cannot now, the card that could try again is going: the clerk hears
    // that the sheets' amounts stay.
    RimettiOAvvisa([this] { RimettiFogliScheda(); }, "gli addebiti registrati",
                   "\r\nRestano quelli scritti dai fogli.", "Arrangiamento");
    FogliPrima.reset();
    // So does a meal plan stored from it.
    RimettiOAvvisa([this] { RimettiPianoPastiScheda(); }, "il piano pasti registrato", "", "Piano Pasti");
    PianoPastiPrima.reset();
    // A split of persons by age typed on the card left unsaved goes back to
    // what the booking held.
    RimettiOAvvisa([this] { RimettiPersoneEtaScheda(); }, "le persone per età registrate", "", "Tipo Presenze");
    DimenticaPersoneEta();
    // A change left half-done by a workstation that died is put back before
    // the booking is read; if that cannot be done now, the booking is read as
    // it stands and the next save puts it back.
    try {
        core::RecuperaSeServe(30000);
    } catch (const db::Error&) {
    }
    // The stamps before the rows: a change saved while the rows are read
    // leaves the screen with a stamp older than the stored one, so its save
    // is refused rather than let through.
    core::DimenticaCaricamento();
    const auto versioni = core::VersioniPrenotazione(numero);
    db::Database schede = db::OpenDatabase(G().PrefissoStagione + "scheda_prenotazione.mdb");
    db::Recordset rs = schede.OpenRecordset("SELECT * FROM Scheda_Prenotazione WHERE NumeroPrenotazione = ?", {numero});
    // Numbers are drawn per hotel, so the current hotel's booking comes first;
    // the scratch copy of a save under way (hotel 9999) is never a booking.
    // A line of the booking list names its hotel: that booking, or none.
    const bool trovata =
        hotelScelto > 0
            ? rs.FindFirst("NumeroPrenotazione = ? and NumeroHotel = ?", {numero, hotelScelto})
            : rs.FindFirst("NumeroPrenotazione = ? and NumeroHotel = ?", {numero, G().NumeroHotel}) ||
                  rs.FindFirst("NumeroPrenotazione = ? and NumeroHotel > 0 and NumeroHotel < ?",
                               {numero, core::NumeroHotelBackup});

    // The registration the header holds tells the booking's rows apart in
    // the files every season shares: taken from it once for the whole load.
    std::optional<core::CaricamentoPrenotazione> caricamento;
    if (trovata) {
        const auto hotel = static_cast<int16_t>(rs["NumeroHotel"].AsLong());
        const std::string tipo = rs["TipoPrenotazione"].AsString();
        const auto campo = [&](const char* nome) { return rs[nome].IsNull() ? std::string() : rs[nome].AsString(); };
        caricamento.emplace(hotel, numero, campo("DataRegistrazione"), campo("OraRegistrazione"));
        const auto versione = versioni.find(hotel);
        core::RicordaCaricamento(hotel, numero, versione == versioni.end() ? std::string() : versione->second);
        if (tipo != "R") {
            SSFrame1(0).SetCaption("Scheda Prenotazione (" + std::to_string(numero) + ")   Ins:" +
                                   core::DataDaArchivio(rs["DataRegistrazione"].AsString()) + "   Mod:" +
                                   core::DataDaArchivio(rs["DataModifica"].AsString()));
            Text1(0).SetText(rs["NomeCliente"].AsString());
            G().NomeClienteCaricato = Text1(0).Text();
            TipoTitolareAllotment = rs["Operatore"].AsString();

            // The holder of the allotment a booking of status "D" draws from.
            const int32_t ditta = static_cast<int32_t>(rs["CodiceDitta"].AsLong());
            const int32_t agenzia = static_cast<int32_t>(rs["CodiceAgenzia"].AsLong());
            int32_t& titolare = G().CodiceTitolareAllotment;
            titolare = 0;
            if (tipo == "D") {
                if (TipoTitolareAllotment == "A") {
                    titolare = agenzia;
                } else if (TipoTitolareAllotment == "D") {
                    titolare = ditta;
                } else {
                    TipoTitolareAllotment = ditta > 0 ? "D" : "A";
                    titolare = ditta > 0 ? ditta : agenzia;
                }
            }
            if (titolare >= 1) {
                Combo2->SetEnabled(true);
                Combo2->Clear();
                for (const std::string& t : core::TipiCameraAllotment(hotel, TipoTitolareAllotment, titolare))
                    Combo2->AddItem(t);
                if (Combo2->ListCount() > 0 && !Combo2->List(0).empty()) Combo2->SetText(Combo2->List(0));
            }
            if (hotel != G().NumeroHotel) HotelDellaScheda(hotel);

            CodiceClientePreno = static_cast<int32_t>(rs["CodiceCliente"].AsLong());
            if (CodiceClientePreno >= 1) Label2->SetCaption("(A)");
            Text1(1).SetText(rs["Ditta"].AsString());
            G().CodiceDittaPreno = ditta;
            Text1(2).SetText(rs["Agenzia"].AsString());
            CodiceAgenziaPreno = agenzia;
            Text1(24).SetText(rs["Agente"].AsString());
            CodiceAgenzia2Preno = static_cast<int32_t>(rs["CodiceAgente"].AsLong());
            Text1(3).SetText(rs["Telefono"].AsString());

            // The extra data: a row stored before these fields existed holds
            // Null in each group. Every amount is kept as its text, so none
            // loses its decimals on the way back to the header.
            auto& altri = G().AltriDatiPreno;
            if (rs["TipoDoc1"].IsNull()) {
                altri.TipoDoc1 = altri.TipoDoc2 = altri.TipoDoc3 = " ";
                altri.NumeDoc1 = altri.NumeDoc2 = altri.NumeDoc3 = 0;
                altri.DataDoc1 = altri.DataDoc2 = altri.DataDoc3 = " ";
                altri.ImpoDoc1 = altri.ImpoDoc2 = altri.ImpoDoc3 = "0";
            } else {
                auto documento = [&](int n, std::string& tipoDoc, int32_t& num, std::string& data, std::string& importo) {
                    const std::string k = std::to_string(n);
                    tipoDoc = rs["TipoDoc" + k].AsString();
                    num = static_cast<int32_t>(text::Val(rs["NumeDoc" + k].AsString()));
                    // A document without a date is stored blank and must come
                    // back blank, or every save would add a "/" to it.
                    const std::string giorno = rs["DataDoc" + k].AsString();
                    data = text::Trim(giorno).empty() ? " " : core::DataDaArchivio(giorno);
                    importo = rs["ImpoDoc" + k].AsString();
                };
                documento(1, altri.TipoDoc1, altri.NumeDoc1, altri.DataDoc1, altri.ImpoDoc1);
                documento(2, altri.TipoDoc2, altri.NumeDoc2, altri.DataDoc2, altri.ImpoDoc2);
                documento(3, altri.TipoDoc3, altri.NumeDoc3, altri.DataDoc3, altri.ImpoDoc3);
            }
            if (rs["Telefono2"].IsNull()) {
                altri.Telefono2 = altri.CartaCredito = altri.Referente = altri.EMail = " ";
            } else {
                altri.Telefono2 = rs["Telefono2"].AsString();
                altri.CartaCredito = rs["CartaCredito"].AsString();
                altri.Referente = Vuoto(rs["Referente"]) ? " " : rs["Referente"].AsString();
                altri.EMail = text::LCase(rs["EMail"].AsString());
            }
            Text1(36).SetText(altri.CartaCredito);
            Text1(37).SetText(altri.Referente);
            Text1(42).SetText(altri.EMail);

            G().ContoExtra = rs["ContoExtra"].IsNull() ? 1 : static_cast<int16_t>(rs["ContoExtra"].AsLong());
            Text1(4).SetText(rs["NumeroPersone"].AsString());
            if (core::Opzione('&') && (tipo == "A" || tipo == "P")) {
                for (int i : {5, 6, 7}) Text1(i).SetText(" ");
            } else {
                Text1(5).SetText(rs["Trattamento"].AsString());
                Text1(6).SetText(rs["Listino"].AsString());
                Text1(7).SetText(rs["Prezzo"].AsString());
            }
            CaselleDaCampi(Text1, rs, {{8, "OraArrivo"}, {9, "TimeLimit"}});
            // A booking without an option date shows the box empty, as a new card does.
            const std::string scadenza = text::Trim(rs["DataScadenza"].AsString());
            Text1(10).SetText(scadenza.empty() ? std::string() : core::DataDaArchivioCoda(scadenza));
            CaselleDaCampi(Text1, rs,
                           {{11, "Indirizzo"}, {12, "CAP"}, {13, "Località"}, {14, "Provincia"}, {25, "Commento"},
                            {26, "NVoucher"}, {27, "Calendario"}, {29, "Preventivo"}, {30, "Stato"},
                            {32, "Nazione"}, {34, "TipoCliente"}});

            if (!Vuoto(rs["Pagamento"])) ScegliVoce(*Combo5, rs["Pagamento"].AsString());
            if (Vuoto(rs["CodScaCap"]) || !ScegliVoce(*Combo6, rs["CodScaCap"].AsString()))
                Combo6->SetText(Combo6->List(0));
            // The save stores the mode normalised (upper case): it is found
            // again whatever the case of the list's line.
            Combo3->SetText(Combo3->List(0));
            const std::string modalita = core::LeggiModalitaPreno(hotel, numero);
            if (!modalita.empty()) ScegliVoce(*Combo3, modalita, true);

            // The offer the save writes back: the booking's own until its own
            // pricing or sheet chooses another, never the one another booking
            // was priced with on this workstation.
            G().OffertaPrenotazione = G().OffertaCamera = G().OffertaArrangiamento = rs["OffertaS"].AsString();
            // A booking made from a quote stays priced with the quote's offers.
            G().OffertePreventivo = core::OffertePreventivo(
                hotel, rs["Preventivo"].IsNull() ? 0 : static_cast<int32_t>(rs["Preventivo"].AsLong()));
            G().CodiceAllotment = static_cast<int32_t>(rs["CodiceAllotment"].AsLong());
            TipoPrenotazioneCorrente = tipo;
            const auto stato = std::string_view("COTDWIAP").find(text::Left(tipo, 1));
            if (!tipo.empty() && stato != std::string_view::npos) Combo1->SetText(Combo1->List(int(stato)));
            Text1(0).SetFocus();
        }
        core::FallisciSe("carica-camere");
        CaricaCamere(hotel, tipo);
        // Rows of the files every season shares that cannot be told to be
        // this booking's or another season's are left out of it: said once.
        if (const std::string avviso = core::AvvisoRigheIndistinte(hotel, numero); !avviso.empty())
            forms::MsgBox(avviso, forms::vbExclamation, "Carica prenotazione");
    } else {
        // The screen must not go on under a number it did not load: a save
        // would store what it shows under that number. A new booking starts.
        rs.Close();
        forms::MsgBox("La prenotazione n. " + std::to_string(numero) + " non è stata trovata.",
                      forms::vbExclamation, "Carica prenotazione");
        AzzeraDopoCancellazione();
    }

    // Closing phase, also for a number without a header.
    SvuotaCampiCamera();
    core::CancellaPersoneSenzaPrenotazione(G().NumeroHotel);
    Combo4->Clear();
    for (const std::string& voce : core::DocumentiAcconto(G().NumeroHotel, G().NumeroPrenotazione))
        Combo4->AddItem(voce);
    Combo4->SetText(Combo4->ListCount() > 0 ? Combo4->List(0) : "");
    AggiornaLista();
}

void RIVizivNDT::SvuotaCampiCamera() {
    // "Co&nferma camere" builds its line from these boxes: none may still
    // hold a value of the card shown before.
    for (int i : {17, 18, 19, 20, 21, 22, 23, 28, 35, 38, 43}) Text1(i).SetText("");
    Combo7(0).SetText(" ");
    // The nights are those of the period shown beside them, if any.
    const bool periodo = core::CtrlData(std::string_view(Text1(15).Text())) && core::CtrlData(std::string_view(Text1(16).Text()));
    Text1(31).SetText(periodo ? camere::Notti(Text1(15).Text(), Text1(16).Text()) : "");
    // The allotment's room types are those of the booking's holder; without
    // one the box is empty and closed.
    if (G().CodiceTitolareAllotment < 1) {
        Combo2->Clear();
        Combo2->SetText("");
        Combo2->SetEnabled(false);
    }
}

void RIVizivNDT::CaricaCamere(int16_t hotel, const std::string& tipo) {
    const int32_t numero = G().NumeroPrenotazione;
    List1(2).Clear();
    // Under option "&" a cancelled booking shows no room, board or price.
    const bool nascoste = core::Opzione('&') && tipo == "A";
    std::vector<core::CameraSnapshot> foto;
    long camere = 0;
    std::string arrivo, partenza;

    db::Recordset rs = db::OpenDatabase(G().PrefissoStagione + "camere_prenotazione.mdb")
                           .OpenRecordset("SELECT * FROM Camere_Prenotazione WHERE NumeroPrenotazione = ? "
                                          "ORDER BY DataArrivo,NumeroCamera",
                                          {numero});
    // Rows are only read: the allotment block a booking draws from was cut
    // by its save, and a load writes nothing there.
    constexpr std::string_view criterio = "NumeroHotel = ? and NumeroPrenotazione = ?";
    // A room counted under another allotment type than its own keeps that
    // type in its line: the next save stores the reference again from it.
    db::Recordset rif = db::OpenDatabase(G().PrefissoStagione + "RifAllot_Prenotazione.mdb")
                            .OpenRecordset("SELECT * FROM RifAllot_Prenotazione WHERE NumeroHotel = ? AND "
                                           "NumeroPrenotazione = ?",
                                           {hotel, numero});
    for (bool c = rs.FindFirst(criterio, {hotel, numero}); c; c = rs.FindNext(criterio, {hotel, numero})) {
        const std::string camera = rs["NumeroCamera"].AsString();
        const std::string dal = rs["DataArrivo"].AsString(), al = rs["DataPartenza"].AsString();
        RigaCameraPreno r;
        r.Quantita = rs["QuantitàCamere"].AsString();
        r.TipoCamera = nascoste ? " " : rs["TipoCamera"].AsString();
        r.NumeroCamera = nascoste ? " " : camera;
        r.Arrivo = arrivo = core::DataDaArchivioCoda(dal);
        r.Partenza = partenza = core::DataDaArchivioCoda(al);
        r.Note = rs["Note"].AsString();
        r.Persone = static_cast<int>(rs["NumeroPersone"].AsLong());
        r.Arrangiamento = nascoste ? " " : rs["Trattamento"].AsString();
        r.Prezzo = nascoste ? "0" : rs["Prezzo"].AsString();
        r.GiorniPacchetto = rs["GiorniTariffa"].AsString();
        r.Offerta = rs["OffertaS"].AsString();
        r.Preferenze = rs["Preferenze"].AsString();
        r.Allestimento = rs["Allestimento"].AsString();
        r.TipoOriginale = rs["TipoCameraOrig"].AsString();
        r.Righe = rs["RigheCamera"].AsString();
        if (!nascoste && rif.FindFirst("NumeroCamera = ? and TipoCameraPre = ?", {camera, rs["TipoCamera"].Get()}))
            r.TipoAllotment = Trim(rif["TipoCameraAll"].AsString());
        if (!nascoste) foto.push_back({camera, dal, al, rs["Preferenze"].AsString()});
        G().OffertaCamera = r.Offerta;
        camere += rs["QuantitàCamere"].AsLong();
        List1(2).AddItem(r.Build());
    }
    // The snapshot names its booking, so that the save of another booking
    // does not take its rooms for rooms that booking dropped.
    core::ScriviSnapshotCanale(hotel, numero, foto);
    Label1(35).SetCaption(text::PadLeft(std::to_string(camere), 3));
    if (!arrivo.empty()) {
        Text1(15).SetText(arrivo);
        Text1(16).SetText(partenza);
    }
}

void RIVizivNDT::AggiornaLista() {
    List1(3).Clear();
    for (const std::string& riga : core::RigheNoteDettaglio(G().NumeroHotel, G().NumeroPrenotazione))
        List1(3).AddItem(riga);
}

void RIVizivNDT::DatiPreventivo() {
    core::Globals& g = G();
    const core::QuotaPreventivo quota = core::LeggiQuotaPreventivo(g.NumeroHotel, g.NumeroPreventivo);
    for (const auto& [campo, valore] : quota.campi) Text1(campo).SetText(valore);
    if (quota.campi.count(17)) {
        PrezzaDaPreventivo(quota.offerta);
        CamereDaPreventivo();
    }
    if (g.NumeroPrenotazione > 0) RecuperaPrenotazione();
}

// The fresh card every new booking starts from, one for every road to it:
// after a save, after a cancellation, when a number asked for is not found.
void RIVizivNDT::NuovaScheda() {
    auto& g = G();
    NuovaSchedaNellHotelIniziale();
    g.NumeroPrenotazione = occupancy::NumeroProvvisorio();
    SSFrame1(0).SetCaption("Scheda Prenotazione (" + std::to_string(g.NumeroPrenotazione) + ")");
    for (int i = 0; i <= 40; ++i)
        if (Text1.Exists(i)) Text1(i).SetText("");
    if (Combo5->ListCount() > 0) Combo5->SetListIndex(0);
    Label1(35).SetCaption(" ");
    Text1(8).SetText(OraArrivoStandard);
    Text1(41).SetText("<nota>");
    Text1(42).SetText(" ");
    Text1(43).SetText(" ");
    List1(3).Clear();
    if (Combo1->ListCount() > 0) Combo1->SetListIndex(0);
    if (Combo6->ListCount() > 0) Combo6->SetListIndex(IndiceCaparraBase > 0 ? IndiceCaparraBase : 0);
    List1(2).Clear();
    // As the first card: no quote, and no code list left from the last booking.
    Text1(29).SetText("0");
    List1(0).Clear();
    Label1(16).SetCaption(camere::IntestazioneElencoPrenotazioni);
    ModoListaCodici = 0;

    CodiceClientePreno = 0;
    CodiceAgenziaPreno = 0;
    CodiceAgenzia2Preno = 0;  // the second agency must not pass to the next booking
    PrenotazioneCaricata = 0;
    g.CodiceDittaPreno = 0;
    g.CodiceAllotment = 0;
    g.NumeroPreventivo = 0;
    g.NumeroPrenotazionePreventivo = 0;
    g.NomePreventivo.clear();
    g.NomeClienteCaricato.clear();
    g.NoteUrgentiCliente.clear();
    g.OffertaPrenotazione = g.OffertaStandard;
    g.OffertaCamera = g.OffertaStandardCamera;
    g.OffertaArrangiamento.clear();  // the next booking's own pricing sets it
    g.OffertePreventivo.clear();
    g.CamerePreventivo.clear();
    const int16_t conto = g.ContoExtra;
    g.AltriDatiPreno = {};
    g.ContoExtra = conto;
    DimenticaCambiScheda();
    PianoPastiPrima.reset();
    FogliPrima.reset();
    DimenticaPersoneEta();
    // The allotment holder goes with the booking it belongs to: a save that
    // did not take place keeps it, or the next one would count the rooms
    // under no holder.
    TipoTitolareAllotment.clear();
    g.CodiceTitolareAllotment = 0;
    SvuotaCampiCamera();
}

void RIVizivNDT::AzzeraPrenotazione(bool residuoTolto) {
    RimettiFogliScheda();
    RimettiPersoneEtaScheda();
    RimettiPianoPastiScheda();
    NuovaScheda();
    if (!residuoTolto) LasciaSchedaNonRegistrata("Prenotazioni");
    Text1(0).SetFocus();
}

void RIVizivNDT::LasciaSchedaNonRegistrata(const char* titolo) {
    try {
        core::CancellaResiduoPreno(occupancy::NumeroProvvisorio());
    } catch (const core::PostazionePersa& e) {
        // The rows under the number are another run's now: not this card's
        // to drop. Said as the save says it, whatever the card just did.
        forms::MsgBox(e.Description(), forms::vbCritical, titolo);
    } catch (const db::Error& e) {
        if (db::CollegamentoPerso(e)) throw;
        forms::MsgBox("Impossibile eliminare i dati della prenotazione non registrata:\r\n" + e.Description(),
                      forms::vbExclamation, titolo);
    }
}

}  // namespace booking_screen
