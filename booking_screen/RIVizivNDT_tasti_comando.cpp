// The short command buttons of the booking screen: "&Registra" with what
// comes before and after the save, the refresh flags for the other
// workstations, "&Stampe", "&Trova", "&Esci", "&Altro...", the stay-history
// and booking-card prints.
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_records/AltreInfoPreno.h"
#include "booking_records/CosaCercare.h"
#include "core/copia_programma.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/rimozione.h"
#include "core/testo.h"
#include "core/versione.h"
#include "customers/registra_abituali.h"
#include "platform/db/collegamento.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "printing/aperture.h"
#include "printing/parametri_stampa.h"

namespace booking_screen {

using core::G;

namespace {

bool Scrivi(const std::string& nome, const std::vector<std::string>& righe, const std::string& titolo) {
    if (files::WriteLines(nome, righe)) return true;
    forms::MsgBox("Impossibile scrivere il file " + nome, forms::vbExclamation, titolo);
    return false;
}

// Rows left under the working number would pass to the next new booking of
// this workstation: when they cannot be dropped the user is told, under the
// command's title, and the screen stays where it is. A lost connection to
// the data server is no failure to drop them (the look for the booking's
// header meets it first, on a stored booking too): it goes on to be said
// alone, as every action of the screen says it.
// `esci`: the program is left after it. A copy whose working number another
// copy took leaves all the same, the rows under the number left to that copy.
bool ResiduoEliminato(RIVizivNDT& s, const char* titolo, bool esci = false) {
    try {
        s.EliminaResiduoSenzaTestata();
    } catch (const core::PostazionePersa& e) {
        forms::MsgBox(e.Description(), forms::vbCritical, titolo);
        return esci;
    } catch (const db::Error& e) {
        if (db::CollegamentoPerso(e)) throw;
        forms::MsgBox("Impossibile eliminare i dati della prenotazione non registrata:\r\n" + e.Description(),
                      forms::vbExclamation, titolo);
        return false;
    }
    return true;
}

// Whether the booking on the screen is still stored where the screen loaded
// it; otherwise says so.
bool PrenotazioneAncoraQui() {
    const auto& g = G();
    if (g.NumeroPrenotazione <= 0) return true;
    // The hub's windows write the loaded booking's rows: a booking another
    // workstation moved or deleted since the load is no longer under this
    // number, and rows written here would be in no booking. Read under the
    // booking lock, as a window's write is checked: a change half-way is
    // never taken for a move. A stamp moved on is left to each window's
    // write, which refuses it as the save does.
    core::LetturaPrenotazione letta = core::LeggiPrenotazione(g.NumeroHotel, g.NumeroPrenotazione);
    bool andata;
    {
        core::BloccoPrenotazioni blocco;
        if (!core::BloccoPrenotazioniPreso()) blocco.Prendi(30000);
        andata = core::PrenotazioneAndata(letta);
    }
    if (!andata) return true;
    forms::MsgBox(core::MessaggioPrenotazioneAndata(letta.n), forms::vbExclamation, "Altre Informazioni");
    return false;
}

}  // namespace

void RIVizivNDT::ComandoRegistra() {
    auto& g = G();
    // A picked line without a room number waits too, though CameraScelta
    // is blank for it.
    // The box names the line and what its rooms cost; going on saves the
    // booking with the line as it was picked: a save never loses a line's
    // rooms because a change of it was left unconfirmed.
    if (RigaSceltaInSospeso || !text::Trim(CameraScelta).empty()) {
        const std::string testo =
            LineaScelta.empty()
                ? std::string("Attenzione! L'ultima camera selezionata non è stata riconfermata, Continuo?")
                : "Attenzione! L'ultima camera selezionata non è stata riconfermata:\r\n" + DescriviRigaScelta() +
                      ".\r\nSì: la prenotazione è registrata con la camera com'era prima della modifica.\r\nContinuo?";
        g.Risposta = forms::MsgBox(testo,
                                   forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                                   "Registra prenotazione");
        if (g.Risposta == forms::vbNo) return;
        RimettiRigaScelta();
    }
    // Whatever the save does, the pick is over: it was abandoned or there was none.
    DimenticaSceltaCamera();
    // The regular customer decided now is written by this save or not at all.
    struct Dimentica {
        std::optional<customers::RegistrazioneAbituale>& a;
        ~Dimentica() { a.reset(); }
    } dimentica{AbitualeDaRegistrare};
    AbitualeDaRegistrare.reset();
    if (core::LeggiParametro(core::ParametroRegistraAbituali) == "S") {
        // The save of a copy another workstation changed since the load is
        // refused before the question is asked: its answer would be lost.
        if (g.NumeroPrenotazione > 0 && (core::CaricataAltra(g.NumeroHotel, g.NumeroPrenotazione) ||
                                         !core::CaricamentoAttuale(g.NumeroHotel, g.NumeroPrenotazione))) {
            forms::MsgBox(core::MessaggioCaricamentoSuperato(g.NumeroPrenotazione), forms::vbExclamation,
                          "Registra Prenotazione");
            return;
        }
        RegistraAbituali();
    }
    if (core::LeggiParametro(core::ParametroPagamentoObbligatorio) == "S" && Combo5->Text() == "<sel.pag.>") {
        forms::MsgBox("La modalità di pagamento è obbligatoria!", forms::vbExclamation, "Prenotazioni");
        Combo5->SetFocus();
        return;
    }
    ConfrontaTotalePreventivo();
    RegistraPreno();
    Label2->SetCaption(" ");
    AvvisaTerminali();
}

void RIVizivNDT::RegistraAbituali() {
    const auto campo = [this](int i) { return Text1(i).Text(); };
    customers::DatiOspite o;
    o.nome = campo(0);
    o.telefono = campo(3);
    o.arrangiamento = campo(5);
    o.listino = campo(6);
    o.indirizzo = campo(11);
    o.cap = campo(12);
    o.localita = campo(13);
    o.provincia = campo(14);
    o.note = campo(25);
    o.stato = campo(30);
    o.nazione = campo(32);
    o.tipoCliente = campo(34);
    o.ditta = G().CodiceDittaPreno;
    o.agenzia = CodiceAgenziaPreno;
    AbitualeDaRegistrare = customers::ChiediAbituale(CodiceClientePreno, o);
}

void RIVizivNDT::AvvisaTerminali() {
    // Best effort: a flag that cannot be written only delays another
    // workstation's refresh.
    const int ultimo = files::CurrentWorkstation().NTerm;
    for (int t = 0; t <= ultimo; ++t) files::WriteLines("T" + std::to_string(t), {" "});
}

void RIVizivNDT::ComandoStampe() {
    auto& g = G();
    g.Param7 = std::to_string(g.NumeroHotel);
    g.Param8 = std::to_string(g.NumeroPrenotazione);
    g.NumeroElencoStampe = 3;
    printing::ApriUtilitaStampe();
}

void RIVizivNDT::ComandoTrova() {
    auto& g = G();
    // The search window starts from no outcome: nothing else may pass for
    // one (the shared text also carries messages).
    g.TestoAppoggio.clear();
    // It leaves "Ok"/"Ok1" in TestoAppoggio, or nothing for "&Esci".
    forms::App().Get<booking_records::CosaCercare>().Show(forms::vbModal);
    EsitoRicerca = g.TestoAppoggio;
    if (EsitoRicerca > " ") {
        CreaListaPrenotazioni();
        ModoListaCodici = 30;
    }
}

void RIVizivNDT::EliminaResiduoSenzaTestata() {
    auto& g = G();
    bool trovata;
    {
        db::Database d = db::OpenDatabase(g.PrefissoStagione + "scheda_prenotazione.mdb");
        trovata = !d.OpenRecordset("SELECT NumeroPrenotazione FROM Scheda_Prenotazione WHERE NumeroPrenotazione = ?",
                                   {g.NumeroPrenotazione})
                       .Eof();
    }
    if (!trovata) core::CancellaResiduoPreno(g.NumeroPrenotazione);
}

void RIVizivNDT::ComandoEsci() {
    // On failure the program stays open to try again.
    try {
        RimettiFogliScheda();
    } catch (const db::Error& e) {
        if (db::CollegamentoPerso(e)) throw;
        forms::MsgBox("Impossibile rimettere gli addebiti registrati della prenotazione:\r\n" + e.Description(),
                      forms::vbExclamation, "Esci");
        return;
    }
    try {
        RimettiPersoneEtaScheda();
    } catch (const db::Error& e) {
        if (db::CollegamentoPerso(e)) throw;
        forms::MsgBox("Impossibile rimettere le persone per età registrate della prenotazione:\r\n" + e.Description(),
                      forms::vbExclamation, "Esci");
        return;
    }
    try {
        RimettiPianoPastiScheda();
    } catch (const db::Error& e) {
        if (db::CollegamentoPerso(e)) throw;
        forms::MsgBox("Impossibile rimettere il piano pasti registrato della prenotazione:\r\n" + e.Description(),
                      forms::vbExclamation, "Esci");
        return;
    }
    if (!ResiduoEliminato(*this, "Esci", true)) return;
    Unload();
}

void RIVizivNDT::ComandoAltro() {
    auto& g = G();
    if (g.NumeroPrenotazione < 1) {
        // Only a booking this save stored may be opened: an earlier one
        // saved on this screen is not the booking the user is typing.
        const int32_t prima = UltimaPrenotazioneRegistrata;
        ComandoRegistra();
        if (UltimaPrenotazioneRegistrata == prima || UltimaPrenotazioneRegistrata < 1) return;
        g.NumeroPrenotazione = UltimaPrenotazioneRegistrata;
        RecuperaPrenotazione();
    }
    if (!PrenotazioneAncoraQui()) return;
    if (!ResiduoEliminato(*this, "Altre Informazioni")) return;
    if (!CasellaNumericaAccettata(29)) return;  // the window names the quote in "Prev."
    const int32_t numero = g.NumeroPrenotazione;
    auto& altro = forms::App().Get<booking_records::AltreInfoPreno>();
    altro.PreventivoSchermo = Text1(29).Text();
    altro.Show(forms::vbModal);
    Text1(36).SetText(g.AltriDatiPreno.CartaCredito);
    Text1(37).SetText(g.AltriDatiPreno.Referente);
    g.NumeroPrenotazione = numero;
}

void RIVizivNDT::ComandoStoricoSoggiorni() {
    auto& g = G();
    g.Param1 = std::to_string(g.NumeroHotel);
    g.Param2 = core::FormattaCampo(Text1(0).Text(), 0);
    printing::StampaStoricoSoggiorni(Text1(0).Text(), "Storico Soggiorni");
}

void RIVizivNDT::ComandoScheda() {
    auto& g = G();
    const std::string nome = "StampaSV" + std::to_string(files::PCLocal()) + ".pss";
    if (!Scrivi(nome, {text::PrintNumber(g.NumeroHotel), text::PrintNumber(g.NumeroPrenotazione)}, "Scheda"))
        return;
    // The launcher names the program when it is missing from the suite's folder.
    std::string errore;
    if (process::CurrentLauncher().StartProgram("StampaPrenotazioni2.exe", {}, errore))
        return;  // the printer reads the file when it starts: it stays until the next print overwrites it
    forms::MsgBox(errore, forms::vbExclamation, "Scheda");
    files::Delete(nome);
}

}  // namespace booking_screen
