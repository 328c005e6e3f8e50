#include "core/codici_registro.h"

#include <limits>

#include "core/copia_programma.h"
#include "core/globals.h"
#include "core/righe_prenotazione.h"
#include "core/segmenti_clienti.h"
#include "platform/db/contatore_esaurito.h"
#include "platform/db/db.h"
#include "platform/db/pg_attesa.h"
#include "platform/db/schema.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace core {

namespace {

void CreaRigaContatori(db::Database& d, int varBook) {
    db::Recordset rs = d.OpenRecordset("Contatori");
    if (rs.FindFirst("NumeroHotel = ?", {1})) return;
    rs.AddNew();
    rs["NumeroHotel"] = 1;
    for (const char* campo : {"Clienti", "Ditte", "Agenzie", "SchedeNotifica", "IstatC60", "RegistroArrivi",
                              "ClientiCasa", "PrenotazioniHotel", "PrenotazioniSale", "PrenotazioniRisto",
                              "LungPagComp", "LungPagNoComp", "ClientiExt", "ClientiIndesiderati", "Preventivi"})
        rs[campo] = 0;
    rs["VarBook"] = varBook;
    try {
        rs.Update();
    } catch (const db::Error& e) {
        if (e.Number() != 3022) throw;  // another workstation made it meanwhile
    }
}

}  // namespace

int32_t NuovoCodiceRegistro(const std::string& campo, int varBook) {
    // A code for a card still to be written: no change of the save's.
    const db::pg::ScritturaAccessoria accessoria;
    db::Database d = db::OpenDatabase("Contatori.mdb");
    CreaRigaContatori(d, varBook);
    // An empty counter counts as 0: the draw gives 1, past every stored code.
    long long codice = 0;
    try {
        codice = db::DrawCounter(d, "Contatori", campo, "NumeroHotel = ?", {1});
    } catch (const db::CounterExhausted& e) {
        // Every code drawn here is for a card still to be written.
        throw db::CounterExhausted(e.Number(), e.Description() + "\r\nLa scheda non è stata registrata.");
    }
    if (codice < 1 || codice > std::numeric_limits<int32_t>::max()) throw db::Error(6, "Overflow");
    return static_cast<int32_t>(codice);
}

int32_t CodiceSchedaNuova() { return NumeroDiLavoro(); }

std::string FileRigheProvvisorie(const db::WorkingCodeTable& t, int32_t codice) {
    if (text::EqualsNoCase(t.file, FileTipiAssegnati("", 0))) return FileTipiAssegnati(G().PrefissoStagione, codice);
    return TabellaDellaStagione(t.table) ? G().PrefissoStagione + t.file : t.file;
}

void SpostaRigheProvvisorie(const std::string& campo, int32_t provvisorio, int32_t codice) {
    ControllaNumeroDiLavoro(provvisorio);
    const int16_t hotel = G().NumeroHotel;
    // Names from the declarations alone: no outside text reaches the statement.
    for (const db::WorkingCodeTable& t : db::WorkingCodeTables(campo)) {
        const std::string filtro = t.filter.empty() ? std::string() : " and " + t.filter;
        const std::string da = FileRigheProvvisorie(t, provvisorio);
        const std::string a = FileRigheProvvisorie(t, codice);
        db::Database origine = db::OpenDatabase(da);
        if (text::EqualsNoCase(da, a)) {
            origine.Execute("UPDATE " + t.table + " SET " + t.column + " = ? WHERE NumeroHotel = ? and " + t.column +
                                " = ?" + filtro,
                            {codice, hotel, provvisorio});
            continue;
        }
        // The code's rows live in another file (the historical archive's):
        // they are written there and leave the working code's.
        const std::string dove = " WHERE NumeroHotel = ? and " + t.column + " = ?" + filtro;
        db::Recordset righe = origine.OpenRecordset("SELECT * FROM " + t.table + dove, {hotel, provvisorio});
        db::Database destinazione = db::OpenDatabase(a);
        db::Recordset nuove = destinazione.OpenRecordset(t.table);
        for (; !righe.Eof(); righe.MoveNext()) {
            nuove.AddNew();
            for (const std::string& campoRiga : righe.Fields())
                if (text::EqualsNoCase(campoRiga, t.column))
                    nuove[campoRiga] = codice;
                else
                    nuove[campoRiga] = righe[campoRiga].Get();
            nuove.Update();
        }
        origine.Execute("DELETE FROM " + t.table + dove, {hotel, provvisorio});
    }
}

void CancellaRigheProvvisorie(const std::string& campo, int32_t provvisorio) {
    ControllaNumeroDiLavoro(provvisorio);
    // Names from the declarations alone: no outside text reaches the statement.
    for (const db::WorkingCodeTable& t : db::WorkingCodeTables(campo)) {
        std::string sql = "DELETE FROM " + t.table + " WHERE NumeroHotel = ? and " + t.column + " = ?";
        if (!t.filter.empty()) sql += " and " + t.filter;
        db::OpenDatabase(FileRigheProvvisorie(t, provvisorio)).Execute(sql, {G().NumeroHotel, provvisorio});
    }
}

}  // namespace core
