#include "customers/codici.h"

#include <limits>
#include <string>

#include "platform/db/db.h"

namespace customers {

namespace {

void CreaRigaContatori(db::Database& d) {
    db::Recordset rs = d.OpenRecordset("Contatori");
    if (rs.FindFirst("NumeroHotel = ?", {1})) return;
    rs.AddNew();
    rs["NumeroHotel"] = 1;
    for (const char* campo : {"Clienti", "Ditte", "Agenzie", "SchedeNotifica", "IstatC60", "RegistroArrivi",
                              "ClientiCasa", "PrenotazioniHotel", "PrenotazioniSale", "PrenotazioniRisto",
                              "LungPagComp", "LungPagNoComp", "VarBook", "ClientiExt", "ClientiIndesiderati",
                              "Preventivi"})
        rs[campo] = 0;
    try {
        rs.Update();
    } catch (const db::Error& e) {
        if (e.Number() != 3022) throw;  // another workstation made it meanwhile
    }
}

}  // namespace

int32_t NuovoCodice(const char* campo, const char* fileRegistro) {
    db::Database d = db::OpenDatabase("Contatori.mdb");
    CreaRigaContatori(d);
    db::Database registro = db::OpenDatabase(fileRegistro);
    for (;;) {
        const long long codice = db::DrawCounter(d, "Contatori", campo, "NumeroHotel = ?", {1});
        if (codice < 1 || codice > std::numeric_limits<int32_t>::max()) throw db::Error(6, "Overflow");
        if (registro.OpenRecordset("SELECT Codice FROM ClientiAbituali WHERE NumeroHotel = ? and Codice = ?",
                                   {1, codice})
                .Eof())
            return static_cast<int32_t>(codice);
        // Taken: the counter goes up to the highest stored code at once.
        db::Recordset alto = registro.OpenRecordset(
            "SELECT Codice FROM ClientiAbituali WHERE NumeroHotel = ? ORDER BY Codice DESC", {1});
        const long long massimo = alto["Codice"].AsLong();
        d.Execute(std::string("UPDATE Contatori SET ") + campo + " = ? WHERE NumeroHotel = ? AND " + campo + " < ?",
                  {massimo, 1, massimo});
    }
}

}  // namespace customers
