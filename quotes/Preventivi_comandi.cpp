// The quote window's commands: save, print, delete, exit, hand-over to a new
// booking, the two line buttons, new quote, find and the quote's customer.
#include <optional>
#include <string>
#include <vector>

#include "core/accesso.h"
#include "core/copia_programma.h"
#include "core/esito_scrittura.h"
#include "core/globals.h"
#include "core/lettura_fallita.h"
#include "core/passaggi.h"
#include "core/preventivo.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "printing/aperture.h"
#include "printing/parametri_stampa.h"
#include "quotes/Preventivi.h"
#include "quotes/aperture.h"
#include "quotes/registro_preventivi.h"
#include "quotes/righe_preventivo.h"

namespace quotes {

using core::FormattaCampo;
using core::G;

namespace {

constexpr int Domanda = forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2;

// The booking the stored quote was turned into, 0 for none: the booking save
// of another copy may have linked it after this window loaded the quote.
int32_t PrenotazioneDelPreventivo(int32_t numero) {
    db::Recordset rs = db::OpenDatabase("Preventivi.mdb").OpenRecordset("NomiPreventivi");
    if (!rs.FindFirst("NumeroHotel = ? and Progressivo = ?", {G().NumeroHotel, numero})) return 0;
    return rs["NumeroPrenotazione"].AsLong();
}

}  // namespace

void Preventivi::Tasto_Click(int Index) {
    try {
        switch (Index) {
        case 0: Registra(); break;
        case 1: Stampa(); break;
        case 2: Cancella(); break;
        case 3: Unload(); break;
        case 4: Prenota(); break;
        case 5: RegistraRiga(); break;
        case 6: CancellaRiga(); break;
        case 7: Nuovo(); break;
        case 8: Trova(); break;
        case 9: Anagrafica(); break;
        default: break;
        }
    } catch (const db::Error& e) {
        if (core::NonFallitaLaScrittura(e)) throw;  // stored, or perhaps: said where every window says it
        core::AvvisoLettura("Errore nell'archivio dei preventivi:\r\n", e, "Preventivi",
                            forms::vbExclamation);
    }
}

std::vector<std::string> Preventivi::Righe() const {
    std::vector<std::string> righe;
    for (int i = 0; i < List1(1).ListCount(); ++i) righe.push_back(List1(1).List(i));
    return righe;
}

bool Preventivi::Salva(int modoImporto) {
    core::Globals& g = G();
    const auto persa = [](const core::PostazionePersa& e) {
        forms::MsgBox(e.Description() + "\r\nIl preventivo non è stato registrato.", forms::vbCritical,
                      "Registra Preventivo");
        return false;
    };
    // The composition typed under this copy's working number goes with the
    // save: none once another copy holds the number, asked before any question.
    try {
        core::ControllaNumeroDiLavoro(core::NumeroDiLavoro());
    } catch (const core::PostazionePersa& e) {
        return persa(e);
    }
    // The name first: "Annulla" gives the save up before a number is drawn,
    // and the quote keeps the name it had.
    const std::optional<std::string> nome =
        forms::InputBoxOrCancel("Inserire il nome da assegnare al preventivo", "Registra Preventivo", g.NomePreventivo);
    if (!nome) return false;
    if (g.NumeroPreventivo <= 0) {
        const int32_t numero = NuovoNumeroPreventivo();
        if (numero <= 0) {
            forms::MsgBox("Manca il contatore dei preventivi dell'albergo n. " + std::to_string(g.NumeroHotel) +
                              ": il preventivo non è stato registrato.",
                          forms::vbExclamation, "Registra Preventivo");
            return false;
        }
        g.NumeroPreventivo = numero;
    }
    g.NomePreventivo = text::Left(FormattaCampo(*nome, 0), 30);
    try {
        const auto registra = [&] {
            return RegistraPreventivo(g.NumeroPreventivo, g.NomePreventivo, g.NumeroPrenotazionePreventivo, Righe(),
                                      Text1(6).Text(), Text1(7).Text(), modoImporto,
                                      text::Trim(text::Left(Combo1->Text(), 6))) > 0;
        };
        // A stored quote's lines are written over only as the list read them:
        // another workstation's change made since is never replaced from it.
        if (lette_.valori != db::Params{g.NumeroHotel, g.NumeroPreventivo}) return registra();
        bool registrato = false;
        if (core::ScriviSeComeLette(lette_, "Registra Preventivo",
                                    "Il preventivo n. " + std::to_string(g.NumeroPreventivo) +
                                        " è stato modificato da un'altra postazione dopo la lettura: nulla è stato "
                                        "registrato.\r\nIl preventivo viene riletto.",
                                    [&] { registrato = registra(); }))
            return registrato;
        RicostruisciRighe();
        MostraTotale("##,###,##0.00");
        return false;
    } catch (const core::PostazionePersa& e) {
        return persa(e);
    }
}

void Preventivi::Registra() {
    if (!Salva(ModoRegistra)) return;
    if (forms::MsgBox("Stampo la Scheda Preventivo?", Domanda, "Stampa Preventivo") == forms::vbYes) {
        // A print that could not start keeps the quote on screen.
        if (!printing::StampaParametri(printing::RighePreventivo(G().NumeroHotel, G().NumeroPreventivo),
                                       "Diduro2.exe", "Stampa Preventivo"))
            return;
    }
    ImpostaColonne();
    ElencoPreventivi(" ");
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14}) Text1(i).SetText("");
    List1(1).Clear();
    NuovoPreventivo();
}

void Preventivi::Stampa() {
    G().Param1 = std::to_string(G().NumeroHotel);
    G().Param2 = std::to_string(G().NumeroPreventivo);
    G().NumeroElencoStampe = 6;
    printing::ApriUtilitaStampe();
}

void Preventivi::Cancella() {
    // The log row names who deletes, identified for it.
    if (!core::ConfermaCancellazione("Cancella Preventivi")) return;
    if (G().NumeroPreventivo != 0) {
        CancellaPreventivo(G().NumeroPreventivo);
    } else {
        List1(1).Clear();
        Text1(8).SetFocus();
    }
    ElencoPreventivi(" ");
    Didascalia();
}

void Preventivi::Prenota() {
    core::Globals& g = G();
    if (List1(1).ListCount() > 0) {
        if (!Salva(ModoGrezzo)) return;
        ElencoPreventivi(" ");
    }
    // Line 4 names the booking already made from the quote, or 0 for a new
    // one: a working number would be taken for a stored booking's.
    int32_t prenotazione = g.NumeroPreventivo > 0 ? PrenotazioneDelPreventivo(g.NumeroPreventivo) : 0;
    if (prenotazione <= 0) prenotazione = std::max<int32_t>(g.NumeroPrenotazionePreventivo, 0);
    if (prenotazione > 0) {
        const int r = forms::MsgBox("Dal preventivo è già stata creata la prenotazione n. " +
                                        std::to_string(prenotazione) + ".\r\nVuoi creare un'altra prenotazione?",
                                    forms::vbYesNoCancel + forms::vbQuestion + forms::vbDefaultButton3, "Preventivo");
        if (r == forms::vbCancel) return;
        // No opens the booking already made, which is loaded and never
        // overwritten; Yes opens a new one filled from the quote.
        if (r == forms::vbYes) prenotazione = 0;
    }
    core::DatiAvvio dati;
    dati.NumeroHotel = g.NumeroHotel;
    dati.NumeroPreventivo = g.NumeroPreventivo > 0 ? g.NumeroPreventivo : 0;
    dati.NomePreventivo = g.NomePreventivo;
    dati.NumeroPrenotazione = prenotazione;
    // A new booking gets every room line of the quote, each with its codes.
    if (prenotazione == 0 && dati.NumeroPreventivo > 0)
        dati.Camere = core::CamerePreventivo(g.NumeroHotel, dati.NumeroPreventivo);
    // The file is for the copy started here alone: another copy started on
    // this workstation meanwhile would open this quote, and this one hotel 1.
    const std::string copia = core::NuovoContrassegnoAvvio();
    if (!core::ScriviFileAvvio(dati, "Preventivo", copia)) return;
    Unload();
    core::AvviaNuovaCopia(copia);
}

void Preventivi::RegistraRiga() {
    if (RigaSelezionata < 0 || RigaSelezionata >= List1(1).ListCount()) return;
    for (int casella : {10, 11})
        if (!CasellaNumericaAccettata(casella)) return;
    const std::string riga = List1(1).List(RigaSelezionata);
    const std::string q = text::Left(text::Trim(Text1(10).Text()), 2);
    const std::string a = text::Trim(text::Left(Text1(11).Text(), 8));
    const std::string nuova =
        text::PadRight(text::Left(riga, 31), 31) + text::PadLeft(q, 2) + " " + text::PadLeft(a, 8) + " " + text::Mid(riga, 44);
    List1(1).SetList(RigaSelezionata, nuova);
    Text1(13).SetText(FormattaCampo(TotalePreventivo(), 2));
    RigaSelezionata = -1;
}

void Preventivi::CancellaRiga() {
    if (RigaSelezionata < 0 || RigaSelezionata >= List1(1).ListCount()) return;
    List1(1).RemoveItem(RigaSelezionata);
    Text1(13).SetText(FormattaCampo(TotalePreventivo(), 2));
    RigaSelezionata = -1;
}

// The booking link goes with the number and the name: a new quote has
// no booking made from it yet.
void Preventivi::NuovoPreventivo() {
    G().NumeroPreventivo = 0;
    G().NomePreventivo.clear();
    G().NumeroPrenotazionePreventivo = 0;
    Didascalia();
}

// Every box empties, the offer included: nothing of the quote shown before
// stays to be taken for the new one's.
void Preventivi::Nuovo() {
    NuovoPreventivo();
    List1(1).Clear();
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14}) Text1(i).SetText("");
    Combo1->SetListIndex(-1);
    RigaSelezionata = -1;
    Text1(0).SetFocus();
}

void Preventivi::Trova() {
    // "Annulla" is no search: the list and the quote's name stay. An empty
    // answer lists every quote.
    const std::optional<std::string> cercato =
        forms::InputBoxOrCancel("Inserire il nominativo da cercare", "Trova Preventivo", "");
    if (!cercato) return;
    const std::string testo = FormattaCampo(*cercato, 0);
    // The text searched for names a quote not yet stored, so that the next
    // save proposes it; a stored quote on screen keeps its own name, or its
    // next save would rename it after whatever was searched.
    if (G().NumeroPreventivo <= 0) G().NomePreventivo = testo;
    RigaSelezionata = -1;
    ElencoPreventivi(testo);
}

void Preventivi::Anagrafica() {
    if (List1(1).ListCount() > 0) {
        if (!Salva(ModoGrezzo)) return;
        ElencoPreventivi(" ");
    }
    ApriAnagrPreventivi();
}

}  // namespace quotes
