#include "companies/agenzie.h"

#include <functional>
#include <string>

#include "companies/ArchAgenzie.h"
#include "companies/aperture.h"
#include "core/codici_registro.h"
#include "core/accesso.h"
#include "core/modifica.h"
#include "core/note_urgenti.h"
#include "core/testo.h"
#include "customers/scheda_archivio.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace companies {

namespace {

const char* const PerCodice = "SELECT * FROM AgenzieAbituali WHERE NumeroHotel = ? and Codice = ?";


}  // namespace

int32_t NuovoCodiceAgenzia() { return core::NuovoCodiceRegistro("Agenzie", 1); }

void AlzaContatoreAgenzie(int32_t codice) {
    db::OpenDatabase("Contatori.mdb")
        .Execute("UPDATE Contatori SET Agenzie = ? WHERE NumeroHotel = ? AND (Agenzie < ? OR Agenzie IS NULL)",
                 {codice, 1, codice});
}

namespace {

// The copy itself. `ambito` is handed the agency the copy writes (hotel,
// code) and begins the change, before the first write.
void CopiaInAgenzia(int32_t codiceDitta, std::string_view ragioneSocialeCaricata,
                    const std::function<void(const db::Params& agenzia)>& ambito) {
    db::Database ditte = db::OpenDatabase("DitteAbituali.mdb");
    db::Recordset ditta = ditte.OpenRecordset(
        "SELECT * FROM DitteAbituali WHERE NumeroHotel = ? and Codice = ? ORDER BY RagioneSociale", {1, codiceDitta});
    if (ditta.Eof()) return;

    const std::string caricata = text::Trim(ragioneSocialeCaricata);
    const std::string nome = caricata.empty() ? ditta["RagioneSociale"].AsString() : caricata;
    db::Database agenzie = db::OpenDatabase(FileAgenzie);
    db::Recordset agenzia = agenzie.OpenRecordset("AgenzieAbituali");
    int32_t codice = 0;
    // A company without a province (Null, as an import may leave it) finds the
    // agency its copy made, which holds the same Null: blank and Null alike.
    const db::Value provincia = ditta["Provincia"].Get();
    const bool senzaProvincia = provincia.IsNull() || text::Trim(provincia.AsString()).empty();
    const bool trovata =
        senzaProvincia
            ? agenzia.FindFirst("NumeroHotel = ? and RagioneSociale = ? and (Provincia = ? or Provincia Is Null)",
                                {1, nome, " "})
            : agenzia.FindFirst("NumeroHotel = ? and RagioneSociale = ? and Provincia = ?", {1, nome, provincia});
    // A new agency's code is drawn before the change begins: the counter
    // stays drawn whatever follows (other workstations draw from it without
    // the lock), so an undone copy leaves a gap in the codes, never a card.
    codice = trovata ? static_cast<int32_t>(agenzia["Codice"].AsLong()) : NuovoCodiceAgenzia();
    ambito({1, codice});
    if (trovata)
        agenzia.Edit();
    else
        agenzia.AddNew();
    agenzia["NumeroHotel"] = 1;
    agenzia["Codice"] = codice;
    for (const char* campo : {"RagioneSociale", "Indirizzo", "Localita", "CAP", "Provincia", "Nazione", "Lingua",
                              "PartitaIva", "CodiceFiscale", "Telefono1", "Telefono2", "Telefono3", "Fax"})
        agenzia[campo] = ditta[campo].Get();
    // The contract and the commission are the agency's own: the company has
    // none to give, so a found agency keeps what its card holds.
    if (!trovata) {
        agenzia["DataContratto"] = " ";
        agenzia["Commissione"] = 0;
    }
    agenzia["TipoAgenzia"] = ditta["TipoDitta"].Get();
    for (const char* campo : {"Interlocutore", "TipoFatturazione", "TipoPagamento", "TipoSaldo", "Tariffario",
                              "DataUltimoArrivo", "DataInserimento"})
        agenzia[campo] = ditta[campo].Get();
    agenzia.Update();
    // An agency card read before the copy must not be written back over it.
    customers::scheda::RinnovaVersioneScheda(FileAgenzie, codice);

    // The company's notes follow, each once: a note whose text the agency
    // already has (as stored or normalised), or whose number it already
    // uses, stays as it is.
    db::Database note = db::OpenDatabase("Note_Abituali.mdb");
    db::Recordset daCopiare = note.OpenRecordset(
        "SELECT * FROM Note_Abituali WHERE NumeroHotel = ? and Tipo = ? and CodiceCliente = ?",
        {1, core::NotaDitta, codiceDitta});
    db::Recordset copiate = note.OpenRecordset("Note_Abituali");
    const char* const Presente = "NumeroHotel = ? and Tipo = ? and CodiceCliente = ? and Nota = ?";
    for (; !daCopiare.Eof(); daCopiare.MoveNext()) {
        const db::Value testo = daCopiare["Nota"].Get();
        const std::string t = core::FormattaCampo(std::string_view(testo.AsString()), 0);
        if (copiate.FindFirst(Presente, {1, core::NotaAgenzia, codice, t}) ||
            (!testo.IsNull() && copiate.FindFirst(Presente, {1, core::NotaAgenzia, codice, testo})))
            continue;
        // A note of that number the agency has already stays as it is:
        // looked up first, since a key refused inside the change would undo it.
        if (copiate.FindFirst("NumeroHotel = ? and Tipo = ? and CodiceCliente = ? and NumeroNota = ?",
                              {1, core::NotaAgenzia, codice, daCopiare["NumeroNota"].Get()}))
            continue;
        copiate.AddNew();
        copiate["NumeroHotel"] = 1;
        copiate["Tipo"] = core::NotaAgenzia;
        copiate["CodiceCliente"] = codice;
        copiate["NumeroNota"] = daCopiare["NumeroNota"].Get();
        copiate["Urgente"] = daCopiare["Urgente"].Get();
        copiate["Nota"] = testo;
        copiate.Update();
    }
}

}  // namespace

void AggiornaAgenzie(int32_t codiceDitta, std::string_view ragioneSocialeCaricata) {
    // The agency's card, its stamp and its notes are one change: a write refused halfway puts every row
    // back, so the agency is never left with part of the company's notes.
    core::BloccoPrenotazioni blocco;
    if (!blocco.Prendi(30000))
        throw db::Error(3260, "Archivio bloccato da un'altra postazione: l'agenzia non è stata aggiornata. "
                              "Riprovare fra qualche istante.");
    core::ModificaPrenotazione modifica("Copia ditta in agenzia");
    CopiaInAgenzia(codiceDitta, ragioneSocialeCaricata, [&](const db::Params& codici) {
        const char* const Codice = "NumeroHotel = ? and Codice = ?";
        modifica.Ambito(FileAgenzie, "AgenzieAbituali", Codice, codici);
        modifica.Ambito(FileAgenzie, "Versioni_Schede", Codice, codici);
        modifica.Ambito("Note_Abituali.mdb", "Note_Abituali", "NumeroHotel = ? and Tipo = ? and CodiceCliente = ?",
                        {codici[0], core::NotaAgenzia, codici[1]});
        modifica.Inizia();
    });
    modifica.Conferma();
}

bool CopiaDittaInAgenzie(int32_t codiceDitta, std::string_view ragioneSocialeCaricata) {
    if (core::CtrlCodiceAccesso("ArchDitte", "AggAge") == 0) return false;
    AggiornaAgenzie(codiceDitta, ragioneSocialeCaricata);
    return true;
}

}  // namespace companies
