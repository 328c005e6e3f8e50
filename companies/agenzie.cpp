#include "companies/agenzie.h"

#include <limits>
#include <string>

#include "companies/ArchAgenzie.h"
#include "companies/aperture.h"
#include "core/codici_registro.h"
#include "core/accesso.h"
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

void AggiornaAgenzie(int32_t codiceDitta, std::string_view ragioneSocialeCaricata) {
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
    if (trovata) {
        codice = static_cast<int32_t>(agenzia["Codice"].AsLong());
        agenzia.Edit();
    } else {
        codice = NuovoCodiceAgenzia();
        agenzia.AddNew();
    }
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
        copiate.AddNew();
        copiate["NumeroHotel"] = 1;
        copiate["Tipo"] = core::NotaAgenzia;
        copiate["CodiceCliente"] = codice;
        copiate["NumeroNota"] = daCopiare["NumeroNota"].Get();
        copiate["Urgente"] = daCopiare["Urgente"].Get();
        copiate["Nota"] = testo;
        try {
            copiate.Update();
        } catch (const db::Error& e) {
            if (e.Number() != 3022) throw;
            copiate.CancelUpdate();  // the agency has a note of that number: it keeps it
        }
    }
}

bool CopiaDittaInAgenzie(int32_t codiceDitta, std::string_view ragioneSocialeCaricata) {
    if (core::CtrlCodiceAccesso("ArchDitte", "AggAge") == 0) return false;
    AggiornaAgenzie(codiceDitta, ragioneSocialeCaricata);
    return true;
}

}  // namespace companies
