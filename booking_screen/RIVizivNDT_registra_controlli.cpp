// The booking save's checks of the card, before anything is written (see
// RIVizivNDT_registra.cpp): what the card must hold, the warnings the clerk
// may pass, and the allotment's holder of a booking "Da Allotment".
#include "booking_screen/RIVizivNDT_registra.h"
#include "booking_screen/camere_stessa_chiave.h"
#include "core/valori_digitati.h"

namespace booking_screen {

RIVizivNDT::EsitoControllo RIVizivNDT::CtrlPreno() {
    const auto ferma = [&](forms::Control& campo, const char* testo, const char* titolo) {
        forms::MsgBox(testo, forms::vbExclamation, titolo);
        campo.SetFocus();
        return EsitoControllo::Rifiutata;
    };
    // 1: name, persons and rooms.
    if (Text1(4).Text() == "0" || Vuoto(Text1(4).Text()) || Vuoto(Text1(0).Text()) || List1(2).ListCount() == 0) {
        forms::MsgBox("Nome Cliente, N.Persone e Camere da prenotare\r\nsono obbligatorie!", forms::vbExclamation,
                      "Scheda Incompleta");
        forms::Control& campo = Vuoto(Text1(0).Text()) ? Text1(0)
                                : (Vuoto(Text1(4).Text()) || Text1(4).Text() == "0") ? Text1(4)
                                                                                     : Text1(15);
        campo.SetFocus();
        if (&campo != &Text1(0)) campo.SetSelStart(0).SetSelLength(text::Len(campo.Text()));
        return EsitoControllo::RifiutataChiudi;
    }
    // Every room line must have real dates: a blank or broken one, typed or
    // read back from the tables, would be priced day by day from year 0.
    for (int i = 0; i < List1(2).ListCount(); ++i) {
        const RigaCameraPreno riga = RigaCameraPreno::Parse(List1(2).List(i));
        if (core::CtrlData(std::string_view(riga.Arrivo)) && core::CtrlData(std::string_view(riga.Partenza))) continue;
        const std::string camera = riga.NumeroCamera.empty() ? riga.TipoCamera : riga.NumeroCamera;
        forms::MsgBox("Le date della camera " + camera +
                          " non sono valide!\r\nCorreggere arrivo e partenza prima di registrare.",
                      forms::vbExclamation, "Scheda Incompleta");
        Text1(15).SetFocus();
        return EsitoControllo::Rifiutata;
    }
    // Two lines the room table cannot keep apart are stored as one line of
    // both quantities, or not at all.
    {
        std::vector<RigaCameraPreno> righe = camere::RigheDellaLista(List1(2));
        if (const auto scontro = camere::UnisciStessaChiave(righe)) {
            camere::AvvisoStessaChiave(*scontro);
            Text1(15).SetFocus();
            return EsitoControllo::Rifiutata;
        }
        camere::ScriviLista(List1(2), righe);
    }
    if (core::LeggiParametro(core::ParametroMailObbligatoria) == "S" &&
        text::UCase(Text1(42).Text()) != "NO MAIL" && text::InStr(Text1(42).Text(), "@") == 0)
        return ferma(Text1(42), "L'indirizzo mail è obbligatorio! Scrivere 'no mail' se non conosciuto!", "Prenotazione");
    if (core::LeggiParametro(core::ParametroDittaObbligatoria) == "S" &&
        (VuotoTrim(Text1(1).Text()) || G().CodiceDittaPreno == 0))
        return ferma(Text1(1), "La Ditta intestataria è obbligatoria!", "Codice Mancante");
    const std::string& opzioni = G().CodiceAssistenza;
    if (opzioni.find('=') != std::string::npos) {
        if (CodiceAgenziaPreno == 0) return ferma(Text1(2), "L'Agenzia è obbligatoria!", "Codice Mancante");
        if (VuotoTrim(Text1(34).Text()))
            return ferma(Text1(34), "La Tipologia Cliente è obbligatoria!", "Codice Mancante");
    }
    // Typed without Enter, the persons, the price, the quote's number and the
    // hours are checked as Enter checks them.
    for (int casella : {4, 7, 29, 8, 9})
        if (!CasellaNumericaAccettata(casella)) return EsitoControllo::Rifiutata;
    if (opzioni.find('_') != std::string::npos) {
        if (core::InteroLetto(Text1(8)).value_or(0) == 0) return ferma(Text1(8), "L'ora di arrivo è obbligatoria!", "Dati Mancanti");
        if (VuotoTrim(Text1(5).Text())) return ferma(Text1(5), "L'arrangiamento è obbligatorio!", "Dati Mancanti");
    }
    if (opzioni.find("__") != std::string::npos) {
        // The price as its check read it above: "0,50" is a price.
        if (core::ImportoLetto(Text1(7)).value_or(text::Currency{}) == text::Currency{})
            return ferma(Text1(7), "Il prezzo è obbligatorio!", "Dati Mancanti");
        if (VuotoTrim(Text1(24).Text())) return ferma(Text1(24), "Prenotato da (2) è obbligatorio!", "Dati Mancanti");
        if (VuotoTrim(Combo3->Text())) return ferma(*Combo3, "La modalità è obbligatoria!", "Dati Mancanti");
    }
    // 7 and 8: warnings the user may pass.
    long persone = 0;
    const int righe = List1(2).ListCount();
    for (int i = 0; i < righe; ++i) persone += static_cast<long>(text::Val(Mid(List1(2).List(i), 142, 3)));
    // Persons beyond a Long match no rooms' count: the warning says so.
    if (persone != core::InteroLetto(Text1(4)).value_or(-1)) {
        G().Risposta = forms::MsgBox(
            "ATTENZIONE, numero persone totale non corrisponde\r\na quello delle camere assegnate!\r\nContinuo?",
            forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2, "Errore");
        if (G().Risposta == forms::vbNo) return EsitoControllo::Rifiutata;
    }
    const std::string primaRiga = List1(2).List(0);
    for (int i = 1; i < righe; ++i) {
        const std::string riga = List1(2).List(i);
        if (Mid(riga, 19, 10) != Mid(primaRiga, 19, 10) || Mid(riga, 30, 10) != Mid(primaRiga, 30, 10)) {
            G().Risposta = forms::MsgBox("ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?",
                                         forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2, "Avviso");
            if (G().Risposta == forms::vbNo) return EsitoControllo::Rifiutata;
            break;
        }
    }
    return EsitoControllo::Valida;
}

bool RIVizivNDT::TitolareDaStato() {
    auto& g = G();
    if (text::Left(Combo1->Text(), 1) != "D" || g.CodiceTitolareAllotment >= 1) return true;
    // As the load finds it: the kind stored with the booking, else the
    // company when there is one, else the agency.
    std::string tipo = TipoTitolareAllotment;
    if (tipo != "A" && tipo != "D") tipo = g.CodiceDittaPreno > 0 ? "D" : "A";
    const int32_t codice = tipo == "A" ? CodiceAgenziaPreno : g.CodiceDittaPreno;
    if (codice < 1) {
        forms::MsgBox("Una prenotazione Da Allotment deve avere la Ditta o l'Agenzia titolare dell'allotment!",
                      forms::vbExclamation, "Codice Mancante");
        // The company field, unless the booking was stored under an agency's allotment.
        Text1(TipoTitolareAllotment == "A" ? 2 : 1).SetFocus();
        return false;
    }
    TipoTitolareAllotment = tipo;
    g.CodiceTitolareAllotment = codice;
    return true;
}

}  // namespace booking_screen
