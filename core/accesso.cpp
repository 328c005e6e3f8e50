/*
 * Decides who is working and whether a button's code lets the user through. Both prompts are modal
 * windows that answer through the globals: the operator's name in OperatoreCorrente, the access
 * code in TestoAppoggio. A failed read of the access codes counts as locked.
 */
#include "core/accesso.h"

#include "core/CodIns.h"
#include "core/Operatore.h"
#include "core/avvio.h"
#include "core/lettura_fallita.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace core {

bool RichiestaOperatore() { return Opzione('P') && !Opzione('^'); }

std::optional<OperatoreTrovato> CercaOperatore(std::string_view codice) {
    db::Recordset rs = db::OpenDatabase("CodiciVari.mdb").OpenRecordset("CodiciVari");
    // The hotel is part of the search, so equal codes in two hotels name different operators. The
    // Sigla returned is the stored one: typing "rossi" yields "ROSSI".
    if (!rs.FindFirst("NumeroHotel = ? and Tipo = 7 and Sigla = ?", {G().NumeroHotel, codice})) return std::nullopt;
    return OperatoreTrovato{rs["Descrizione"].AsString(), rs["Sigla"].AsString()};
}

bool IdentificaOperatore() {
    // Cleared first, so a prompt closed without a code leaves it empty and the result is false.
    G().OperatoreCorrente.clear();
    if (RichiestaOperatore()) {
        forms::App().Get<Operatore>().Show(forms::vbModal);
    } else {
        // What the prompt does when it closes itself unseen, without showing it.
        G().OperatorePredefinito = LeggiOperatorePredefinito();
        G().OperatoreCorrente = G().OperatorePredefinito;
    }
    return !G().OperatoreCorrente.empty();
}

bool ConfermaCancellazione(const std::string& titolo) {
    // The operator is asked for only after Yes; on No, OperatoreCorrente keeps its value.
    return forms::MsgBox("Sei sicuro?", forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, titolo) ==
               forms::vbYes &&
           IdentificaOperatore();
}

int CtrlCodiceAccesso(std::string_view nomeFrm, std::string_view titoloFrm) {
    try {
        // Installations without the file never lock a button; looking must not create it.
        if (!db::FileExists("CodIns.mdb")) return 1;
        db::Recordset rs = db::OpenDatabase("CodIns.mdb").OpenRecordset("CodIns");
        constexpr std::string_view criterio = "NomeFrm = ? and TitoloFrm = ?";
        const db::Params tasto{nomeFrm, titoloFrm};
        if (!rs.FindFirst(criterio, tasto)) return 1;
        // Only the first row decides whether to prompt: with " " first and "ALTRO" second, the
        // button stays open.
        if (text::Trim(rs["Codice"].AsString()).empty()) return 1;

        G().TestoAppoggio.clear();
        CodIns& richiesta = forms::App().Get<CodIns>();
        richiesta.Show(forms::vbModal);
        // Tells a closed prompt from an entered code; without it, the empty text would match a
        // later row whose code is empty.
        const bool confermato = richiesta.Confermato;
        const std::string digitato = text::UCase(G().TestoAppoggio);
        G().TestoAppoggio.clear();  // the code does not stay in the shared text
        if (!confermato) return 0;
        // The recordset already stands on the first match, so its code is compared before moving
        // on. Null codes are skipped.
        do {
            if (!rs["Codice"].IsNull() && text::UCase(rs["Codice"].AsString()) == digitato) return 1;
        } while (rs.FindNext(criterio, tasto));
        return 0;
    } catch (const db::Error& e) {
        AvvisoLettura("Impossibile leggere i codici di accesso:\r\n", e, "Codice Operatore", forms::vbExclamation,
                      "\r\nAccesso negato.");
        return 0;
    }
}

bool CodiceAccessoRichiesto(std::string_view nomeFrm, std::string_view titoloFrm) {
    try {
        if (!db::FileExists("CodIns.mdb")) return false;
        db::Recordset rs = db::OpenDatabase("CodIns.mdb").OpenRecordset("CodIns");
        return rs.FindFirst("NomeFrm = ? and TitoloFrm = ?", {nomeFrm, titoloFrm}) &&
               !text::Trim(rs["Codice"].AsString()).empty();
    } catch (const db::Error&) {
        // Errs towards true, since CtrlCodiceAccesso would not let the button through silently
        // either.
        return true;
    }
}

}  // namespace core
