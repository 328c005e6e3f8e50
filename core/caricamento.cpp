/*
 * Reads what belongs to a booking or to an allotment holder from the database files and returns it
 * as lists of text ready to show. The season open, G().PrefissoStagione, decides which files are
 * used: it goes before the names of the season's own files, while deposits and detail notes are
 * read from one fixed file. Stored dates pass through DataDaArchivio on their way into the lines.
 * Apart from the deletion of rows with booking number 0, the routines only read.
 */
#include "core/dates.h"
#include "core/caricamento.h"

#include "core/globals.h"
#include "core/righe_prenotazione.h"
#include "core/righe_stagione.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace core {

using text::Left;
using text::Mid;
using text::Right;

std::string DataDaArchivio(std::string_view d) { return DataVideo(d); }

// Cuts the text by position, with the day taken from its end: "20240805" gives "05/08/2024".
// Nothing is checked, so the caller must pass a full eight-character date.
std::string DataDaArchivioCoda(std::string_view d) { return Right(d, 2) + "/" + Mid(d, 5, 2) + "/" + Left(d, 4); }

// Returns one entry for each room row of the holder's 'R' bookings, so a type booked in three rows
// comes three times, in no set order. "D" selects the company's code; any other value means the
// agency's.
std::vector<std::string> TipiCameraAllotment(int16_t hotel, std::string_view tipoTitolare, int32_t titolare) {
    // PrefissoStagione is one of the season files offered at start (letters
    // and digits only), so it may stand in the text as a file name.
    const std::string campo = tipoTitolare == "D" ? "CodiceDitta" : "CodiceAgenzia";
    // The rooms are in this database and the bookings in another file, which the inner query
    // reaches through its In clause. A column name can't be a parameter, so `campo` is joined into
    // the text and takes just the two fixed names above.
    db::Database camere = db::OpenDatabase(G().PrefissoStagione + "Camere_Prenotazione.mdb");
    db::Recordset rs = camere.OpenRecordset(
        "Select TipoCamera From Camere_Prenotazione Where NumeroHotel = ? and NumeroPrenotazione In "
        "(Select NumeroPrenotazione From Scheda_Prenotazione In '" +
            G().PrefissoStagione + "Scheda_Prenotazione.mdb' Where NumeroHotel = ? and " + campo +
            " = ?) and TipoPrenotazione = 'R'",
        {hotel, hotel, titolare});
    std::vector<std::string> tipi;
    // Rows with an empty type are passed over here, not in the query.
    for (bool c = rs.FindFirst("TipoCamera > ''"); c; c = rs.FindNext("TipoCamera > ''"))
        tipi.push_back(rs["TipoCamera"].AsString());
    return tipi;
}

void CancellaPersoneSenzaPrenotazione(int16_t hotel) {
    // The prefix is added only when this table is kept per season; otherwise the rows are deleted
    // from the common file.
    const std::string file =
        (TabellaDellaStagione("ARGB_Prenotazione") ? G().PrefissoStagione : std::string()) + "ARGB_Prenotazione.mdb";
    db::OpenDatabase(file)
        .Execute("DELETE FROM ARGB_Prenotazione WHERE NumeroHotel = ? and NumeroPrenotazione = 0", {hotel});
}

// The key that ties a booking to its deposits: 123 gives "100123".
std::string CodiceAcconti(int32_t prenotazione) { return "1" + text::ZeroFill(prenotazione, 5); }

std::vector<std::string> DocumentiAcconto(int16_t hotel, int32_t prenotazione) {
    // The accounting program's file: a missing one holds no document, and
    // stays missing.
    if (!db::FileExists("Registro_Acconti.mdb")) return {};
    const std::string codice = CodiceAcconti(prenotazione);
    db::Recordset rs = db::OpenDatabase("Registro_Acconti.mdb")
                           .OpenRecordset("SELECT * FROM Registro_Acconti WHERE Codice = ?", {codice});
    std::vector<std::string> voci;
    constexpr std::string_view criterio = "NumeroHotel = ? and Codice = ?";
    // The query selects by code alone, and the code holds no hotel, so the same booking number in
    // another hotel has the same one. The hotel is tested here, and FindNext must be given the
    // same criterion and values as FindFirst.
    for (bool c = rs.FindFirst(criterio, {hotel, codice}); c; c = rs.FindNext(criterio, {hotel, codice}))
        voci.push_back(Left(rs["TipoDocumento"].AsString(), 1) + " " + rs["NDocumento"].AsString() + " del " +
                       DataDaArchivio(rs["DataEmissione"].AsString()) + " € " +
                       text::Format(rs["Totale"].AsCurrency(), "#,##0.00"));
    return voci;
}

std::vector<std::string> RigheNoteDettaglio(int16_t hotel, int32_t prenotazione) {
    // The booking's own notes: the file is every season's.
    db::Params p;
    // `p` must go to the query together with this text, since the text's placeholders are matched
    // by the values in it.
    const std::string criterio = LeggiMarca(hotel, prenotazione, G().PrefissoStagione)
                                     .Criterio("Note_Prenotazione_dett", "NumeroPrenotazione", p);
    db::Recordset rs = db::OpenDatabase("Note_Prenotazione_dett.mdb")
                           .OpenRecordset("Select * From Note_Prenotazione_dett Where " + criterio +
                                              " Order by DataRif,NumeroCamera",
                                          p);
    std::vector<std::string> righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string data = rs["DataRif"].AsString();
        // A note without a date gets ten blanks, the width of dd/mm/yyyy, and the room is padded
        // to six, so the text starts in the same column on every line with a room number of up to
        // six characters.
        righe.push_back((text::Trim(data).empty() ? text::Space(10) : DataDaArchivio(data)) + " " +
                        text::PadRight(rs["NumeroCamera"].AsString(), 6) + " " + rs["Testo"].AsString());
    }
    return righe;
}

}  // namespace core
