// The booking screen's load, activations and unload: the start and the end
// of the program.
#include "booking_screen/RIVizivNDT.h"

#include "core/avvio.h"
#include "core/modifica.h"
#include "core/globals.h"
#include "core/passaggi.h"
#include "core/testo.h"
#include "platform/db/collegamento.h"
#include "platform/db/db.h"
#include "platform/db/pg_errori.h"
#include "platform/db/value.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"

namespace booking_screen {

using core::G;

namespace {

// A connection to the server lost during the start says what happened; what
// comes next is no operation to repeat but the program to start again.
std::string PerAvvio(const db::Error& e) {
    if (e.Number() != db::pg::kErroreServer) return e.Description();
    const std::string& d = e.Description();
    return d.substr(0, d.find("\r\n")) +
           "\r\nIl programma non è stato avviato: avviarlo di nuovo quando il server dei dati risponde.";
}

}  // namespace

void RIVizivNDT::Form_Load() {
    try {
        CentreOnScreen();
        core::ControllaCartellaDati();
        core::LeggiSetupPre();
        // Before anything opens a file, which would make a missing one anew.
        if (const std::string rifatti = core::ControllaArchiviPresenti(); !rifatti.empty()) {
            forms::MsgBox(rifatti, forms::vbInformation, "Avvio");
            core::RicostruzioniLette(rifatti);
        }
        OraArrivoStandard = core::LeggiOraArrivoStandard();
        G().OperatorePredefinito = core::LeggiOperatorePredefinito();
        G().NomiGiorni = core::Globals{}.NomiGiorni;
        G().GiorniMese = core::Globals{}.GiorniMese;
        // The copy's slot, before anything takes its working number.
        core::PrendiPostazione();
        if (const std::string avviso = core::LeggiPassaggioAvvio(avviataDaPreventivo_); !avviso.empty())
            forms::MsgBox(avviso, forms::vbExclamation, "Avvio");
        // A second copy on this workstation (a line of the day detail, a
        // quote's booking, the chart's new booking) would open exactly over
        // the screen it came from: it is set off and named, so that the
        // clerk tells the two apart.
        secondaScheda_ = G().CopiaPostazione > 0;
        if (secondaScheda_)
            Move(Left() + kScostamentoSecondaScheda, Top() + kScostamentoSecondaScheda, Width(), Height());
        // A damaged file a save needs is said now, naming it: the start
        // would pass it, and every save fail.
        core::ControllaArchiviRegistrazione();
        // A change this workstation (or another) left half-done when it died
        // is put back before anything is read.
        try {
            core::RecuperaAllAvvio(30000);
        } catch (const db::Error& e) {
            // On a server only a start takes such a record up again.
            forms::MsgBox("Il ripristino di una modifica interrotta non è riuscito:\r\n" + e.Description() +
                              (db::AtomicAcrossFiles() ? "\r\nSarà ritentato al prossimo avvio del programma."
                                                       : "\r\nSarà ritentato alla prossima registrazione."),
                          forms::vbExclamation, "Avvio");
        }
        core::RiempiPreparazioni(Combo7(0));
        IndiceCaparraBase = static_cast<std::int16_t>(core::RiempiTerminiCaparra(*Combo6));
        core::ApriArchiviDellaSessione();
        core::LeggiOpzioni();
        HotelDellaScheda(G().NumeroHotel);
        core::ScegliStagione();
        // A damaged bookings file is said now, naming it: the lists would
        // show an empty archive and only the first save would fail.
        core::ControllaArchiviPrenotazioni();
        // A card the copy that held this slot before left unsaved is no
        // part of the next one: cleared once the files it touches are known
        // sound, so that a damaged one is named as damage.
        try {
            core::CancellaResiduiPostazione();
        } catch (const db::Error& e) {
            // A damaged file met here is the start's to name, as anywhere
            // else it is read: going on would fail at every save.
            const int n = e.Number();
            if (db::CollegamentoPerso(e) || n == 3049 || n == 3343 || n == 3078 || n == 3061) throw;
            forms::MsgBox("Impossibile eliminare i dati della prenotazione non registrata:\r\n" + e.Description() +
                              "\r\nSarà ritentato alla prossima scheda nuova.",
                          forms::vbExclamation, "Avvio");
        }
        core::RiempiStati(*Combo1);
        core::RiempiModalita(*Combo3);
        core::RiempiPagamenti(*Combo5);
        if (core::LeggiParametro(38) == "S") PassaIndirizzoAlleCarte();
        G().DataOggi = files::TodayYYYYMMDD();
        core::PrendiOffertaStandard();

        Label2->SetCaption(" ");
        PrimaAttivazione = 1;
        ModoListaCodici = 0;
        G().CodiceTitolareAllotment = 0;
        G().NumeroPrenotazione = G().NumeroPrenotazionePreventivo;
        G().NumeroHotelIniziale = G().NumeroHotel;
        Text1(8).SetText(OraArrivoStandard);
        avviato_ = true;
    } catch (const core::ErroreAvvio& e) {
        forms::MsgBox(e.what(), forms::vbCritical, "Avvio");
        Unload();
    } catch (const db::Error& e) {
        forms::MsgBox("Impossibile avviare il programma:\r\n" + PerAvvio(e), forms::vbCritical, "Avvio");
        Unload();
    }
}

void RIVizivNDT::HotelDellaScheda(int16_t hotel) {
    if (hotel != G().NumeroHotel) {
        G().NumeroHotel = hotel;
        core::ApriDisponibilitaDellaSessione(hotel);
    }
    std::string titolo = TitoloScheda;
    if (const auto nome = core::RagioneSocialeHotel(hotel)) titolo += " (" + *nome + ")";
    if (secondaScheda_) titolo += TitoloSecondaScheda;
    SetCaption(titolo);
}

void RIVizivNDT::NuovaSchedaNellHotelIniziale() {
    // Lists, prints, the chart and the next booking all follow the card's
    // hotel: a booking of another hotel found with "&Trova" must not carry
    // the workstation there once it leaves the card.
    if (G().NumeroHotel != G().NumeroHotelIniziale) HotelDellaScheda(G().NumeroHotelIniziale);
}

void RIVizivNDT::PassaIndirizzoAlleCarte() {
    for (forms::Control* c : {&Text1(11), &Text1(12), &Text1(13), &Label1(12), &Label1(13), &Label1(14)})
        c->SetVisible(false);
    Label1(41).SetTop(Label1(12).Top()).SetLeft(Label1(12).Left());
    Text1(36).SetTop(Text1(11).Top()).SetLeft(Text1(11).Left());
    Label1(42).SetTop(Label1(13).Top()).SetLeft(Label1(12).Left());
    Text1(37).SetTop(Label1(13).Top()).SetLeft(Text1(11).Left());
    for (forms::Control* c : {&Label1(41), &Label1(42), &Text1(36), &Text1(37)}) c->SetVisible(true);
}

void RIVizivNDT::Form_Activate() {
    if (PrimaAttivazione == 1) {
        PrimaAttivazione = 0;
        // A pick on the chart is taken once, by the first start after it: left
        // in place, it would come back at every later start on this
        // workstation and load a booking picked hours before over the card.
        // A start for a quote shows the quote's booking and nothing else.
        if (files::Exists(core::NomeFileBook())) {
            if (!avviataDaPreventivo_) core::CaricaCamereBook(List1(1), Label1(17));
            files::Delete(core::NomeFileBook());
        }
        core::AzzeraDatiNuovaPrenotazione();
        PrenotazioneCaricata = 0;
        DimenticaSceltaCamera();
        SSFrame1(0).SetCaption("Scheda Prenotazione (" + std::to_string(G().NumeroPrenotazione) + ")");
        Text1(29).SetText(std::to_string(G().NumeroPreventivo));
        Text1(38).SetText("");
        // A handed booking (the start-up took only a stored one) is always
        // shown: a screen left empty under its number would be saved over it.
        // The single chart line is selected only on a start without a quote.
        if (G().NumeroPreventivo > 0) {
            DatiPreventivo();
        } else if (G().NumeroPrenotazione > 0) {
            RecuperaPrenotazione();
        }
        if (G().NumeroPrenotazione > 0) PrenotazioneCaricata = 1;
        if (List1(1).ListCount() == 1) List1(1).SetListIndex(0);
        Text1(0).SetFocus();
    }
    // The dialogs opened from the screen fill the shared layouts for their own
    // lists: every return here sets the screen's again.
    core::ImpostaColonneLista();
    ColoraCampi();
}

void RIVizivNDT::ColoraCampi() {
    const forms::Color colore = core::LeggiParametro(23) == "S" ? forms::RGB(255, 255, 192) : forms::vbWhite;
    for (int i : {0, 3, 4, 8, 28, 31, 15, 16, 17, 18, 19, 20, 21, 22, 23}) Text1(i).SetBackColor(colore);
    Combo1->SetBackColor(colore);
}

void RIVizivNDT::Form_Unload(int& Cancel) {
    if (avviato_) {
        core::ScriviSegnaliAggiornamento();
        G().NumeroHotel = G().NumeroHotelIniziale;
    }
    core::ChiudiArchiviDellaSessione();
    core::LasciaPostazione();
}

}  // namespace booking_screen
