#include "companies/agenzie.h"

#include <limits>
#include <string>

#include "companies/ArchAgenzie.h"
#include "companies/aperture.h"
#include "core/accesso.h"
#include "core/note_urgenti.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace companies {

namespace {

const char* const PerCodice = "SELECT * FROM AgenzieAbituali WHERE NumeroHotel = ? and Codice = ?";

void CreaRigaContatori(db::Database& d) {
    db::Recordset rs = d.OpenRecordset("Contatori");
    if (rs.FindFirst("NumeroHotel = ?", {1})) {
        if (rs["Agenzie"].IsNull()) {  // an empty counter counts as 0
            rs.Edit();
            rs["Agenzie"] = 0;
            rs.Update();
        }
        return;
    }
    rs.AddNew();
    rs["NumeroHotel"] = 1;
    for (const char* campo : {"Clienti", "Ditte", "Agenzie", "SchedeNotifica", "IstatC60", "RegistroArrivi",
                              "ClientiCasa", "PrenotazioniHotel", "PrenotazioniSale", "PrenotazioniRisto",
                              "LungPagNoComp", "LungPagComp", "ClientiExt", "ClientiIndesiderati", "Preventivi"})
        rs[campo] = 0;
    rs["VarBook"] = 1;
    try {
        rs.Update();
    } catch (const db::Error& e) {
        if (e.Number() != 3022) throw;  // another workstation made it meanwhile
    }
}

}  // namespace

int32_t NuovoCodiceAgenzia() {
    db::Database d = db::OpenDatabase("Contatori.mdb");
    CreaRigaContatori(d);
    db::Database agenzie = db::OpenDatabase(FileAgenzie);
    for (;;) {
        const long long codice = db::DrawCounter(d, "Contatori", "Agenzie", "NumeroHotel = ?", {1});
        if (codice < 1 || codice > std::numeric_limits<int32_t>::max()) throw db::Error(6, "Overflow");
        if (agenzie.OpenRecordset(PerCodice, {1, codice}).Eof()) return static_cast<int32_t>(codice);
        // Taken: the counter goes up to the highest stored code at once.
        db::Recordset alto = agenzie.OpenRecordset(
            "SELECT Codice FROM AgenzieAbituali WHERE NumeroHotel = ? ORDER BY Codice DESC", {1});
        const long long massimo = alto["Codice"].AsLong();
        d.Execute("UPDATE Contatori SET Agenzie = ? WHERE NumeroHotel = ? AND Agenzie < ?", {massimo, 1, massimo});
    }
}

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
    if (agenzia.FindFirst("NumeroHotel = ? and RagioneSociale = ? and Provincia = ?",
                          {1, nome, ditta["Provincia"].Get()})) {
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
    agenzia["DataContratto"] = " ";
    agenzia["Commissione"] = 0;
    agenzia["TipoAgenzia"] = ditta["TipoDitta"].Get();
    for (const char* campo : {"Interlocutore", "TipoFatturazione", "TipoPagamento", "TipoSaldo", "Tariffario",
                              "DataUltimoArrivo", "DataInserimento"})
        agenzia[campo] = ditta[campo].Get();
    agenzia.Update();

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
