/*
 * Lets the clerk list, enter, change, delete and print the sub-accounts of one booking, each found
 * by its room and arrival date. Activation lays out the columns, then Ricarica fills the list and
 * takes the reading letta_. A click on a row loads it into the boxes, and Enter checks one box and
 * moves the focus on. Tasto_Click cleans the boxes, looks the row up again and writes it under
 * core::ScritturaFinestra with letta_, then reloads the list. Hotel, booking number and season
 * come from core::G() and must be set before activation.
 */
#include "booking_records/Sottoconti.h"

#include <string>

#include "core/accesso.h"
#include "core/campi.h"
#include "core/colonne.h"
#include "core/disponi_colonne.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/righe_stagione.h"
#include "core/storico.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "core/versione.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "printing/aperture.h"

namespace booking_records {

namespace {

constexpr const char* Tab = "Sottoconto_Prenotazione";

// The booking's own sub-accounts (the number may be another season's too,
// core/righe_stagione.h): the criterion and its values; `scrive` for a write,
// which refuses two bookings that cannot be told apart.
core::MarcaPrenotazione Marca(bool scrive = false) {
    const auto& g = core::G();
    return scrive ? core::MarcaDi(g.NumeroHotel, g.NumeroPrenotazione)
                  : core::LeggiMarca(g.NumeroHotel, g.NumeroPrenotazione, g.PrefissoStagione);
}
std::string CriterioPreno(const core::MarcaPrenotazione& m, db::Params& p) {
    return m.Criterio(Tab, "NumeroPrenotazione", p);
}
std::string CriterioChiave(const core::MarcaPrenotazione& m, db::Params& p, const std::string& camera,
                           const std::string& arrivo) {
    // CriterioPreno has already put its own values into `p`, so room and arrival must follow in
    // the order of their question marks. The arrival is compared in its stored form, "20240201"
    // for 01/02/2024.
    std::string c = CriterioPreno(m, p) + " and NumeroCamera = ? and DataArrivo = ?";
    p.emplace_back(camera);
    p.emplace_back(arrivo);
    return c;
}

// The season chooses the file while the table name stays the same: with the prefix "2023" the rows
// are in 2023Sottoconto_Prenotazione.mdb.
db::Recordset Tabella() {
    return db::OpenDatabase(core::FileRighePrenotazione(Tab)).OpenRecordset(Tab);
}

// DD/MM/YYYY into YYYYMMDD by position; " " stays " ".
std::string AData(const std::string& d) {
    if (d == " ") return d;
    return core::DataArchivio(d);
}

// A stored YYYYMMDD shown as DD/MM/YYYY; a blank (no departure) shows empty.
std::string DaData(const std::string& d) {
    if (text::Trim(d).empty()) return "";
    return core::DataVideo(d);
}

// Finds the booking's sub-account of the room and arrival in `rs`.
bool Trova(db::Recordset& rs, const core::MarcaPrenotazione& m, const std::string& camera, const std::string& arrivo) {
    db::Params p;
    // Built in a statement of its own because the call also fills `p`; inside the FindFirst call
    // the order of evaluating the arguments would not be fixed.
    const std::string c = CriterioChiave(m, p, camera, arrivo);
    return rs.FindFirst(c, p);
}

}  // namespace

void Sottoconti::Form_Activate() {
    auto& g = core::G();
    SetCaption("Gestione Sottoconti su Prenotazione n. " + std::to_string(g.NumeroPrenotazione));
    // The order and widths here decide where List1_Click cuts the room and the arrival out of a
    // list line; change them together.
    const core::ColonnaLista colonne[] = {
        {"Nome", "NomeCliente", 21},      {"Arrivo", "DataArrivo", 11}, {"Partenza", "DataPartenza", 11},
        {"Camera", "NumeroCamera", 7},    {"Arran.", "Arrangiamento", 7}, {"Note", "Note", 100}};
    core::DisponiColonne(g.ColonneLista1, colonne);
    // Drops the reading of an earlier activation before Ricarica takes the one that goes with the
    // list now shown.
    letta_ = {};
    Ricarica();
    Text1(0).SetFocus();
}

// Takes the booking's reading and its rows together, so that letta_ belongs to the list on screen
// when a write is checked against it. It needs the column layout set by Form_Activate.
void Sottoconti::Ricarica() {
    const auto& g = core::G();
    core::RileggiPrenotazione(letta_, g.NumeroHotel, g.NumeroPrenotazione);
    db::Recordset rs = Tabella();
    List1->Clear();
    db::Params p;
    const std::string criterio = CriterioPreno(Marca(), p);
    core::CaricaListaColonne(rs, criterio, p, *List1, Label1(4), g.ColonneLista1, 9999);
}

void Sottoconti::Svuota() {
    for (int i = 0; i < 8; ++i) Text1(i).SetText("");
}

// Brings the boxes to the form in which they are stored and searched: "vip" becomes "VIP", an
// empty text " ", an empty hour or number of persons "0", and a date typed as 010224 becomes
// 01/02/2024. It must run before Trova, which compares the room and arrival with stored values.
void Sottoconti::Normalizza() {
    for (int i = 0; i < 8; ++i) {
        std::string v = core::FormattaCampo(std::string_view(Text1(i).Text()), i == 4 || i == 5 ? 1 : 0);
        if (i == 1 || i == 2) v = core::CompletaData(std::string_view(v));
        Text1(i).SetText(v);
    }
}

// The hour and the persons hold a whole number or nothing; a number out of
// range that the box holds ("24") is brought into range by the Enter step.
bool Sottoconti::OraScritta() {
    // The range is wider than the 0 to 23 declared for the box: "24" passes here without a message
    // and the Enter step replaces it, while "2x" goes on to the declared check, which names the
    // box and refuses.
    if (core::InteroDigitato(Text1(4).Text(), 0, 99)) return true;
    return core::CasellaDichiarataAccettata(Text1(4), "Sottoconti");
}
bool Sottoconti::PaxScritte() {
    if (core::InteroDigitato(Text1(5).Text(), 0, 99)) return true;
    return core::CasellaDichiarataAccettata(Text1(5), "Sottoconti");
}

void Sottoconti::Text1_GotFocus(int Index) {
    core::SelezionaTesto(Text1(Index));
}

void Sottoconti::List1_Click() {
    const std::string riga = List1->Text();
    if (riga.empty() || riga == " ") return;
    // Each column is followed by one blank: the name takes 21 + 1 characters, so the arrival
    // starts at 23; two dates of 11 + 1 put the room at 47.
    const std::string arrivo = AData(text::Mid(riga, 23, 10));
    const std::string camera = text::Trim(text::Mid(riga, 47, 6));
    db::Recordset rs = Tabella();
    // A row no longer stored leaves the boxes as they are. Rows with the same room and arrival
    // cannot be told apart here: the first one found is shown.
    if (!Trova(rs, Marca(), camera, arrivo)) return;
    // The fields stand in the order of the Text1 indexes, which is not the order of the list
    // columns.
    const char* campi[] = {"NomeCliente", "DataArrivo", "DataPartenza", "Arrangiamento",
                           "OraArrivo",   "NumeroPersone", "NumeroCamera", "Note"};
    for (int i = 0; i < 8; ++i) {
        std::string v = rs[campi[i]].AsString();
        Text1(i).SetText(i == 1 || i == 2 ? DaData(v) : v);
    }
    Text1(0).SetFocus();
}

void Sottoconti::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    const auto& g = core::G();
    auto& box = Text1(Index);
    // Emptying the box without moving the focus lets the date be typed again at once.
    auto messaggioData = [&] {
        forms::MsgBox("La data deve essere inserita\r\nnel formata gg/mm/aaaa", forms::vbOKOnly, "Data errata");
        box.SetText("");
    };
    switch (Index) {
    case 0:
        box.SetText(core::FormattaCampo(std::string_view(box.Text()), 0));
        if (!text::Trim(box.Text()).empty()) Text1(1).SetFocus();
        break;
    case 1:
        box.SetText(core::CompletaData(core::FormattaCampo(std::string_view(box.Text()), 0)));
        if (core::CtrlData(std::string_view(box.Text())))
            Text1(2).SetFocus();
        else
            messaggioData();
        break;
    case 2:
        box.SetText(core::FormattaCampo(std::string_view(box.Text()), 0));
        // A blank departure is allowed and goes straight to "&Registra", passing over the
        // remaining boxes.
        if (box.Text() == " ") {
            Tasto(0).SetFocus();
            break;
        }
        box.SetText(core::CompletaData(std::string_view(box.Text())));
        if (!core::CtrlData(std::string_view(box.Text())))
            messaggioData();
        else if (!core::ConfrontaDate(std::string_view(Text1(1).Text()), std::string_view(box.Text())))
            Text1(1).SetFocus();
        else
            Text1(3).SetFocus();
        break;
    // Arrangement and room share one check against the codes of the current hotel, so a code of
    // another hotel is refused. The focus goes to the next box, 3 to 4 or 6 to 7.
    case 3: case 6: {
        const bool arr = Index == 3;
        db::Recordset rs = db::OpenDatabase(arr ? "Arrangiamenti.mdb" : "NumeriCamere.mdb")
                               .OpenRecordset(arr ? "NomiArrangiamenti" : "NumeriCamere");
        if (rs.FindFirst(arr ? "NumeroHotel = ? and Sigla = ?" : "NumeroHotel = ? and NumeroCamera = ?",
                         {g.NumeroHotel, box.Text()})) {
            Text1(Index + 1).SetFocus();
        } else {
            forms::MsgBox(arr ? "Arrangiamento NON CODIFICATO!" : "Numero Camera NON CODIFICATO!",
                          forms::vbExclamation, "Dati errati");
            box.SetText("");
        }
        break;
    }
    case 4: {
        if (!OraScritta()) break;
        const long n = static_cast<long>(core::InteroDigitato(box.Text(), 0, 99).value_or(0));
        // An hour above 23 becomes "20" and the focus stays, so a second Enter is needed to go on.
        // A blank counts as 0 and passes.
        if (n > 23)
            box.SetText("20");
        else
            Text1(5).SetFocus();
        break;
    }
    case 5: {
        if (!PaxScritte()) break;
        const long n = static_cast<long>(core::InteroDigitato(box.Text(), 0, 99).value_or(0));
        // Here a blank, read as 0, is replaced by "1", as is "0" or "10"; the focus moves only for
        // 1 to 9.
        if (n < 1 || n > 9)
            box.SetText("1");
        else
            Text1(6).SetFocus();
        break;
    }
    default: Tasto(0).SetFocus(); break;
    }
}

void Sottoconti::Tasto_Click(int Index) {
    auto& g = core::G();
    switch (Index) {
    case 0: {
        // A count typed with anything beside its digits, or an hour or a
        // number of persons no Enter step would keep, is refused as typed,
        // before the save cleans the boxes.
        if (!core::CasellaDichiarataAccettata(Text1(4), "Sottoconti") ||
            !core::CasellaDichiarataAccettata(Text1(5), "Sottoconti"))
            break;
        Normalizza();
        // The result tells whether the write went through, which decides below if the boxes may be
        // emptied.
        const bool scritta = core::ScritturaFinestra("Sottoconti", [&] {
            core::CambioDaFinestra cambio(g.NumeroHotel, g.NumeroPrenotazione, "Sottoconti", &letta_);
            const core::MarcaPrenotazione marca = Marca(true);
            db::Recordset rs = Tabella();
            // Room and arrival are the key: a recalled row saved with another room or arrival does
            // not change the old row but adds a new one, unless that pair is already stored.
            if (Trova(rs, marca, Text1(6).Text(), AData(Text1(1).Text()))) {
                rs.Edit();
            } else {
                rs.AddNew();
                // Set on a new row only; a changed row keeps the Stato it had.
                rs["Stato"] = std::string("A");
                rs[core::CampoMarca] = marca.Valore();
            }
            rs["NumeroHotel"] = g.NumeroHotel;
            rs["NumeroPrenotazione"] = g.NumeroPrenotazione;
            rs["NomeCliente"] = Text1(0).Text();
            rs["DataArrivo"] = AData(Text1(1).Text());
            rs["DataPartenza"] = AData(Text1(2).Text());
            rs["Arrangiamento"] = Text1(3).Text();
            rs["OraArrivo"] = Text1(4).Text();
            rs["NumeroPersone"] = Text1(5).Text();
            rs["NumeroCamera"] = Text1(6).Text();
            rs["Note"] = Text1(7).Text();
            rs.Update();
            rs.Close();
            // Comes last, after the row is written and closed; an exception in an earlier step
            // leaves the block before it.
            cambio.Conferma();
        });
        Ricarica();
        // Refused: the boxes keep what was typed, over the list as stored now.
        if (scritta) Svuota();
        Text1(0).SetFocus();
        break;
    }
    case 1:
        if (core::ConfermaCancellazione("Cancella Sottoconti")) {
            // The key boxes may have been typed by hand without Enter, so 010224 has to become
            // 01/02/2024 before the lookup.
            Normalizza();
            db::Recordset rs = Tabella();
            if (Trova(rs, Marca(), Text1(6).Text(), AData(Text1(1).Text()))) {
                core::ScritturaFinestra("Cancella Sottoconti", [&] {
                    Marca(true);  // two bookings that cannot be told apart: refused
                    const std::string voce =
                        "Cancellato Sottoconto della Prenotazione n. " + std::to_string(g.NumeroPrenotazione);
                    core::CambioDaFinestra cambio(g.NumeroHotel, g.NumeroPrenotazione, "Cancella Sottoconti", &letta_,
                                                  voce);
                    // Deleted first: a deletion that fails leaves no log row claiming it.
                    rs.Delete();
                    core::ScriviStorico("PR", core::FormattaCampo(std::string_view(g.OperatoreCorrente), 0), voce);
                    cambio.Conferma();
                });
            }
            // Runs after any confirmed deletion, even when no row matched; answering no leaves
            // list and boxes alone.
            Ricarica();
            Svuota();
        }
        Text1(0).SetFocus();
        break;
    case 2: Unload(); break;
    case 3:
        // ApriStampa is called without arguments, so hotel, booking and print name must be in the
        // globals first.
        g.Param1 = std::to_string(g.NumeroHotel);
        g.Param2 = std::to_string(g.NumeroPrenotazione);
        g.NomeStampa = "Sottoconti";
        printing::ApriStampa();
        break;
    default: break;
    }
}

}  // namespace booking_records
