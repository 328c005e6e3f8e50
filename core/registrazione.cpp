#include "core/dates.h"
#include "core/registrazione.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "core/copia_programma.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/righe_prenotazione.h"
#include "core/righe_stagione.h"
#include "core/stagione.h"
#include "core/testo.h"
#include "platform/db/contatore_stagione.h"
#include "platform/db/db.h"
#include "platform/db/pg_attesa.h"
#include "platform/db/schema.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace core {

namespace {

// A table that is not there (its file missing, or a file of another
// installation without it) holds no row to change.
bool Presente(std::string_view file, std::string_view tabella) {
    return db::FileExists(file) && db::IsKnownTable(file, tabella);
}

// The booking number columns of the headers and room rows of the season
// open now: a booking may be left with one and not the other.
std::vector<db::ColumnOf> NumeriRegistrati() {
    std::vector<db::ColumnOf> colonne;
    for (const char* tabella : {"Scheda_Prenotazione", "Camere_Prenotazione"})
        colonne.push_back({G().PrefissoStagione + tabella + ".mdb", tabella, "NumeroPrenotazione"});
    return colonne;
}

// The highest booking number stored for the hotel above `oltre` (`oltre`
// when none), headers and room rows alike. Only numbers above the counter
// are looked for, through the index on hotel and number, so the usual answer
// (none) costs one probe per file however many bookings there are; the two
// files are asked together.
long long NumeroPiuAlto(int16_t hotel, long long oltre) {
    long long massimo = oltre;
    for (const auto& estremi : db::ColumnRanges(NumeriRegistrati(), "NumeroHotel = ?", {hotel}, oltre + 1))
        if (estremi && !estremi->second.IsNull()) massimo = std::max(massimo, estremi->second.AsLong());
    return massimo;
}

// The counters file made again beside stored bookings (db::RebuiltFile): one
// counter numbers a hotel's bookings in every season, so each hotel's stands
// again at the highest number stored in any season the folder holds, the
// current one and every archived one (StagioniArchiviate), in the tables it
// numbers. A draw looks only at the season it writes into: left at 0, the
// current season's next booking would take a number an archived season
// holds. The row is the one the first draw would make: the hotel and its
// counter. The scratch copy's hotel is no hotel.
void RifaiContatori() {
    std::map<int16_t, long long> piuAlti;
    std::vector<std::string> stagioni{""};
    for (std::string& s : StagioniArchiviate()) stagioni.push_back(std::move(s));
    for (const std::string& stagione : stagioni)
        for (const db::NumberedTable& t : db::NumberedTables("Contatori", "PrenotazioniHotel")) {
            const std::string file = stagione + t.file;
            if (!db::FileExists(file)) continue;
            db::Recordset rs = db::OpenDatabase(file).OpenRecordset(
                "SELECT NumeroHotel, Max(" + t.column + ") AS Alto FROM " + t.table + " WHERE NumeroHotel > ? AND " +
                    "NumeroHotel < ? AND " + t.column + " > ? GROUP BY NumeroHotel",
                {0, NumeroHotelBackup, 0});
            for (; !rs.Eof(); rs.MoveNext()) {
                long long& alto = piuAlti[static_cast<int16_t>(rs["NumeroHotel"].AsLong())];
                alto = std::max(alto, rs["Alto"].AsLong());
            }
        }
    db::Recordset c = db::OpenDatabase("Contatori.mdb").OpenRecordset("Contatori");
    for (const auto& [hotel, alto] : piuAlti) {
        c.AddNew();
        c["NumeroHotel"] = hotel;
        c["PrenotazioniHotel"] = alto;
        c.Update();
    }
}
const bool contatoriRifatti = (db::SetRebuild("Contatori.mdb", &RifaiContatori), true);

}  // namespace

ContatoreEsaurito::ContatoreEsaurito(int16_t hotel, long long numero)
    : db::Error(6, "Il contatore delle prenotazioni dell'albergo n. " + std::to_string(hotel) +
                       " (PrenotazioniHotel in Contatori.mdb) darebbe il numero " + std::to_string(numero) +
                       ", oltre " + std::to_string(NumeroPrenotazioneMassimo) +
                       ", il numero più alto che il planning può mostrare.") {}

int32_t NuovoNumeroPrenotazione(int16_t hotel) {
    // A number for a booking still to be written: no change of the save's.
    const db::pg::ScritturaAccessoria accessoria;
    db::Database d = db::OpenDatabase("Contatori.mdb");
    // Where the counter stands as it should (a number from 0 up, the next
    // one within the board's), the draw is one statement; every other case,
    // and every refusal, takes the road below.
    if (const std::optional<long long> n = db::DrawCounterAtOnce(d, "Contatori", "PrenotazioniHotel", "NumeroHotel = ?",
                                                                 {hotel}, G().PrefissoStagione, NumeroPrenotazioneMassimo))
        return static_cast<int32_t>(*n);
    // The transaction holds the counters file: no other workstation draws
    // between the counter being brought up to the stored bookings and the draw.
    db::Transaction tr(d);
    long long memorizzato = 0;
    bool numerico = false;  // a row whose counter is a number from 0 up
    {
        db::Recordset c = d.OpenRecordset("SELECT PrenotazioniHotel FROM Contatori WHERE NumeroHotel = ?", {hotel});
        if (!c.Eof() && !c["PrenotazioniHotel"].IsNull()) {
            memorizzato = c["PrenotazioniHotel"].AsLong();
            numerico = memorizzato >= 0;
        }
    }
    // A counter from 0 up is brought over the stored numbers by the draw
    // itself, and a number past the board's is refused after it naming the
    // same number, nothing kept (the transaction is undone): no look at the
    // stored numbers before. A missing counter, a Null one or one below 0
    // stands behind every stored number: it is brought up to the highest of
    // them (0 when there is none) first.
    long long registrato = memorizzato;
    if (!numerico) {
        registrato = NumeroPiuAlto(hotel, std::max(0LL, memorizzato));
        // Said before any draw, whatever the counter's field could still hold.
        if (registrato >= NumeroPrenotazioneMassimo) throw ContatoreEsaurito(hotel, registrato + 1);
        if (registrato > memorizzato)
            d.Execute("UPDATE Contatori SET PrenotazioniHotel = ? WHERE NumeroHotel = ? AND "
                      "(PrenotazioniHotel < ? OR PrenotazioniHotel Is Null)",
                      {registrato, hotel, registrato});
    } else if (registrato >= NumeroPrenotazioneMassimo) {
        throw ContatoreEsaurito(hotel, registrato + 1);
    }
    long long numero = 0;
    try {
        numero = db::DrawCounter(d, "Contatori", "PrenotazioniHotel", "NumeroHotel = ?", {hotel}, G().PrefissoStagione);
    } catch (const db::Error& e) {
        if (e.Number() != 3021) throw;
        // The row gone since it was read: the stored numbers not yet looked at.
        if (numerico) registrato = NumeroPiuAlto(hotel, memorizzato);
        numero = registrato + 1;
        if (numero > NumeroPrenotazioneMassimo) throw ContatoreEsaurito(hotel, numero);
        db::Recordset rs = d.OpenRecordset("Contatori");
        rs.AddNew();
        rs["NumeroHotel"] = hotel;
        rs["PrenotazioniHotel"] = numero;
        rs.Update();
    }
    if (numero > NumeroPrenotazioneMassimo) throw ContatoreEsaurito(hotel, numero);
    if (numero < 1) throw db::Error(6, "Overflow");
    tr.Commit();
    // The one-statement draw read the stored numbers under the counter's
    // lock; this road read them in steps, and is checked once more.
    if (PrenotazioneRegistrata(hotel, static_cast<int32_t>(numero)))
        throw db::Error(3022, "Il numero " + std::to_string(numero) +
                                  " dato dal contatore è già di una prenotazione registrata: nessuna modifica è stata fatta.");
    return static_cast<int32_t>(numero);
}

bool PrenotazioneRegistrata(int16_t hotel, int32_t numero) {
    if (hotel == NumeroHotelBackup) return false;
    for (const auto& estremi :
         db::ColumnRanges(NumeriRegistrati(), "NumeroHotel = ? AND NumeroPrenotazione = ?", {hotel, numero}, numero))
        if (estremi && !estremi->second.IsNull()) return true;
    return false;
}

std::string StatoRegistrato(int16_t hotel, int32_t numero) {
    db::Recordset rs = db::OpenDatabase(G().PrefissoStagione + "Scheda_Prenotazione.mdb")
                           .OpenRecordset("SELECT TipoPrenotazione FROM Scheda_Prenotazione WHERE NumeroHotel = ? "
                                          "AND NumeroPrenotazione = ?",
                                          {hotel, numero});
    return rs.Eof() ? "" : text::Trim(rs["TipoPrenotazione"].AsString());
}

void CollegaPreventivo(int16_t hotel, int32_t preventivo, int32_t provvisorio, int32_t numero) {
    if (Presente("Preventivi.mdb", "NomiPreventivi"))
        db::OpenDatabase("Preventivi.mdb")
            .Execute("UPDATE NomiPreventivi SET NumeroPrenotazione = ? WHERE NumeroHotel = ? AND Progressivo = ?",
                     {numero, hotel, preventivo});
    if (Presente("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale"))
        db::OpenDatabase("ArrangiamentoPersonale.mdb")
            .Execute("UPDATE ArrangiamentoPersonale SET NumeroPrenotazione = ?, Registrazione = ? WHERE NumeroHotel = ? "
                     "AND Preventivo = ? AND NumeroPrenotazione = ? AND CodiceCliente = 0",
                     {numero, MarcaDi(hotel, numero).Valore(), hotel, preventivo, provvisorio});
}

namespace {

// The side tables of a booking keyed by its number.
struct TabellaLaterale {
    const char *file, *tabella;
};
// The file each is written in for the season open now, as the declaration
// of a booking's rows names it.
std::string FileLaterale(const TabellaLaterale& t) {
    return (TabellaDellaStagione(t.tabella) ? G().PrefissoStagione : std::string()) + t.file;
}
constexpr TabellaLaterale LateraliPerNumero[] = {
    {"ARGB_Prenotazione.mdb", "ARGB_Prenotazione"},
    {"Cambio_Prenotazione.mdb", "Cambio_Prenotazione"},
    {"Note_Prenotazione.mdb", "Note_Prenotazione"},
    {"Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett"},
    {"TipiAssegnati.mdb", "TipiClienti"},
};

}  // namespace

void SpostaRigheProvvisorie(int16_t hotel, int32_t provvisorio, int32_t numero, const ModificaPrenotazione* modifica) {
    ControllaNumeroDiLavoro(provvisorio);
    // In the files every season shares the rows take the booking's mark as
    // they take its number.
    const std::string marca = MarcaDi(hotel, numero).Valore();
    // Sent together where the folder's files live on one server.
    std::vector<db::DaEseguire> sposta;
    // Each statement on a file of its own is a write of that file on
    // SQLite, rows moved or not.
    const auto vuota = [&](const std::string& file, const std::string& tabella, const char* campo) {
        return modifica && modifica->SenzaRighe(file, tabella, campo, hotel, provvisorio);
    };
    const auto accoda = [&](const std::string& file, const std::string& tabella) {
        if (vuota(file, tabella, "NumeroPrenotazione") || !Presente(file, tabella)) return;
        if (TabellaConMarca(tabella))
            sposta.push_back({db::OpenDatabase(file),
                              "UPDATE " + tabella + " SET NumeroPrenotazione = ?, " + CampoMarca +
                                  " = ? WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                              {numero, marca, hotel, provvisorio}});
        else
            sposta.push_back({db::OpenDatabase(file),
                              "UPDATE " + tabella + " SET NumeroPrenotazione = ? WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                              {numero, hotel, provvisorio}});
    };
    for (const TabellaLaterale& t : LateraliPerNumero) accoda(FileLaterale(t), t.tabella);
    // Charge lines keep the booking in CodiceCliente; only the booking's own
    // lines ("*" + room) move.
    if (!vuota(FileArrangiamento(), "Arrangiamento", "CodiceCliente") && Presente(FileArrangiamento(), "Arrangiamento"))
        sposta.push_back({db::OpenDatabase(FileArrangiamento()),
                          "UPDATE Arrangiamento SET CodiceCliente = ? WHERE NumeroHotel = ? AND CodiceCliente = ? AND "
                          "Left(NumeroCamera,1) = ?",
                          {numero, hotel, provvisorio, "*"}});
    accoda("PPasti.mdb", "PPasti");
    db::ExecuteTogether(sposta);
}

void RegistraVoucher(int16_t hotel, int32_t numero, std::string_view nVoucher, int32_t codiceDitta,
                     int32_t codiceAgenzia, text::Currency totale) {
    const std::string voucher = FormattaCampo(nVoucher, 0);
    if (voucher == " ") return;
    // Without a company or an agency there is nobody to bill: the row is not
    // stored, and a stored one keeps its values.
    const bool ditta = codiceDitta > 0, agenzia = !ditta && codiceAgenzia > 0;
    if (!ditta && !agenzia) return;
    // The row of this booking alone: the number may be another season's too.
    const MarcaPrenotazione marca = MarcaDi(hotel, numero);
    db::Params chiave;
    const std::string criterio = marca.Criterio("Voucher_Prenotazione", "NumeroPrenotazione", chiave);
    db::Recordset rs = db::OpenDatabase("Voucher_Prenotazione.mdb")
                           .OpenRecordset("SELECT * FROM Voucher_Prenotazione WHERE " + criterio, chiave);
    if (!rs.Eof()) {
        rs.Edit();
    } else {
        rs.AddNew();
    }
    rs["NumeroHotel"] = hotel;
    rs["NumeroPrenotazione"] = numero;
    rs[CampoMarca] = marca.Valore();
    rs["CodiceCliente"] = 0;
    rs["CodiceDitta"] = ditta ? codiceDitta : codiceAgenzia;
    rs["TipoDitta"] = ditta ? "D" : "A";
    rs["NVoucher"] = voucher;
    rs["Totale"] = totale;
    rs["Pagato"] = text::Currency(0);
    rs["DaPagare"] = totale;
    rs["TipoDocumento"] = " ";
    rs["NDocumento"] = 0;
    rs["Contatore"] = 0;
    rs["DataEmissione"] = " ";
    rs["DataPagamento"] = " ";
    rs.Update();
}

void ScriviParametriStampa(int16_t hotel, int32_t numero) {
    if (!files::WriteLines("Stampa2.pss", {"StpPreno.st2", text::PrintNumber(hotel), text::PrintNumber(numero)}))
        throw db::Error(75, "Impossibile scrivere il file Stampa2.pss.");
}

std::string DataDaVideo(std::string_view ggmmaaaa) {
    const std::string f = FormattaCampo(ggmmaaaa, 0);
    if (f == " ") return " ";
    return DataArchivio(f);
}

}  // namespace core
