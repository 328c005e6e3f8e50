/*
 * Copies one customer card into the unwanted-guest list after a confirmation. The card is read
 * from the file the caller names, the user is asked, a code is drawn, and the list is searched for
 * an entry with the same name and birth date. A match is edited in place, otherwise a new entry
 * takes the drawn code; both ways then share the same field copying. One try block spans all these
 * steps, so a database error in any of them ends in the same handler.
 */
#include "customers/indesiderati.h"

#include "customers/codici.h"
#include "core/esito_scrittura.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace customers {

namespace {

constexpr const char* Titolo = "Clienti Indesiderati";
constexpr const char* Lista = "ClientiIndesiderati.mdb";

// Carried over from the card as they are; the entry's own Stato, Email,
// AgenziaAbituale and DataMailing are never touched.
constexpr const char* CampiCopiati[] = {
    "NumeroHotel",     "CognomeNome",      "Indirizzo",       "Localita",          "CAP",
    "Provincia",       "Nazione",          "DataNascita",     "LuogoNascita",      "TipoDocumento",
    "NumeroDocumento", "DataRilascioDocumento", "AutoritaRilascioDocumento", "Lingua", "TipoCliente",
    "Sesso",           "Telefono1",        "Telefono2",       "Fax",               "Etichetta",
    "Sconto",          "Camera",           "DataUltimoArrivo"};
// Written after DataInserimento, which takes today's date and not the card's value.
constexpr const char* CampiCopiatiDopo[] = {"Accompagnatore", "Commento",     "TipoFatturazione", "TipoPagamento",
                                            "TipoSaldo",      "CapoFamiglia", "DittaAbituale",    "Tariffario",
                                            "Arrangiamento",  "Prezzo",       "ConsensoPrivacy",  "ConsensoPrivacyMail",
                                            "ConsensoPrivacyStor"};

}  // namespace

bool InserisciIndesiderati(const std::string& fileScheda, const std::string& codiceMostrato,
                           const std::string& nomeMostrato) {
    try {
        // The card shown, from the file shown: the same code in the other
        // file is another person.
        db::Recordset scheda = db::OpenDatabase(fileScheda).OpenRecordset(
            "SELECT * FROM ClientiAbituali WHERE Codice = ?", {static_cast<long long>(text::Val(codiceMostrato))});
        const std::string chi = scheda.Eof() ? text::Trim(nomeMostrato) : scheda["CognomeNome"].AsString();
        // The second button is the default, so a plain Enter means No; any answer but Yes leaves
        // before a code is drawn.
        if (forms::MsgBox(chi + "\r\n\r\nSei sicuro di voler inserire il Cliente nella lista Indesiderati?",
                          forms::vbYesNo + forms::vbDefaultButton2, Titolo) != forms::vbYes)
            return false;
        // Drawn before the list is searched, so a refresh uses up a code too: with entry 1 already
        // there, a second copy draws 2 and the entry stays 1.
        const int32_t codice = NuovoCodice("ClientiIndesiderati");
        if (scheda.Eof()) return false;
        const db::Value nome = scheda["CognomeNome"].Get(), nascita = scheda["DataNascita"].Get();

        db::Recordset voce = db::OpenDatabase(Lista).OpenRecordset(
            "SELECT * FROM ClientiAbituali WHERE CognomeNome = ? and DataNascita = ? ORDER BY CognomeNome",
            {nome, nascita});
        if (voce.FindFirst("CognomeNome = ? and DataNascita = ?", {nome, nascita})) {
            voce.Edit();
        } else {
            voce.AddNew();
            // Codice is in neither field list, so the loops below can't replace it with the card's
            // register code.
            voce["Codice"] = codice;
        }
        // On a refresh the card's values replace those of the entry, blanks included, so edits
        // made to these fields in the list are lost.
        for (const char* campo : CampiCopiati) voce[campo] = scheda[campo].Get();
        voce["DataInserimento"] = files::TodayYYYYMMDD();
        for (const char* campo : CampiCopiatiDopo) voce[campo] = scheda[campo].Get();
        voce.Update();
        return true;
    } catch (const db::Error& e) {
        if (core::NonFallitaLaScrittura(e)) throw;  // stored, or perhaps: said where every window says it
        forms::MsgBox("Impossibile aggiornare la lista dei Clienti Indesiderati:\r\n" + e.Description(),
                      forms::vbExclamation, Titolo);
        return false;
    }
}

}  // namespace customers
