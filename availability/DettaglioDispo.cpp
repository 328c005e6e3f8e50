/*
 * Lists, for one hotel and one day, the rooms behind a cell of the availability chart: bookings,
 * lodged guests and out-of-service rooms, closed by a totals line. Form_Load takes the room type,
 * row label and day from the shared search criteria, and Form_Activate fills the list from
 * RigheGiorno, which turns database rows into RigaDettaglio records and formats them as
 * fixed-width text. List1_Click later cuts the chosen line by position to hand its stay on, so the
 * column widths and those offsets must change together. Dates are compared as yyyymmdd strings and
 * shown as dd/mm/yyyy.
 */
#include "availability/DettaglioDispo.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "availability/Disponibilita.h"
#include "availability/aperture.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/lettura_fallita.h"
#include "core/passaggi.h"
#include "occupancy/occupancy.h"
#include "occupancy/spostamenti.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "printing/aperture.h"
#include "printing/file_stampa.h"

namespace availability {

namespace {

constexpr const char* Titolo = "Situazione dettagliata delle camere";

// One query per source, restricted to the hotel and the day; every value bound.
// The stays of `tabella` (bookings or guest cards, `numero` their number)
// that hold a day: a subquery on the hotel and the day twice.
std::string SoggiorniGiorno(const std::string& tabella, const std::string& numero) {
    // The placeholders take the hotel, the day and the day again, in that order. The arrival day
    // counts and the departure day does not: a stay from 20240510 to 20240512 holds the 10th and
    // the 11th. Table and field names are joined into the text because a placeholder can only
    // stand for a value.
    return "(Select " + numero + " From " + tabella + " In '" + tabella + ".mdb' "
           "Where NumeroHotel = ? and DataArrivo <= ? and DataPartenza > ?)";
}

constexpr const char* CamereGiorno =
    "Select * From Camere_Prenotazione Where NumeroHotel = ? and DataArrivo <= ? and DataPartenza > ? "
    "and NumeroPrenotazione > 0";
// Takes four values: the hotel for the outer table, then hotel, day and day for the subquery.
const std::string SchedeGiorno =
    "Select NumeroPrenotazione, NomeCliente, Ditta, Agenzia, TipoPrenotazione, DataScadenza From Scheda_Prenotazione "
    "Where NumeroHotel = ? and NumeroPrenotazione In " +
    SoggiorniGiorno("Camere_Prenotazione", "NumeroPrenotazione");
// The condition on NumeroPersone matches the lines that RigheGiorno goes on to list, so a listed
// line can be found again among these.
constexpr const char* RigheDellaPrenotazione =
    "Select NumeroCamera, DataArrivo, DataPartenza From Camere_Prenotazione Where NumeroHotel = ? and "
    "NumeroPrenotazione = ? and NumeroPersone > 0";
constexpr const char* RiservaGiorno = "Select * From Riserva Where NumeroHotel = ? and DataAllotments = ?";
constexpr const char* RiservaCamera =
    "NumeroHotel = ? and NumeroPrenotazione = ? and DataAllotments = ? and TipoCamere = ? and NumeroCamera = ?";
constexpr const char* RiservaTipo = "NumeroHotel = ? and NumeroPrenotazione = ? and DataAllotments = ? and TipoCamere = ?";
constexpr const char* CodiciArrangiamento = "Select Sigla, Tipo From NomiArrangiamenti Where NumeroHotel = ?";
constexpr const char* SchedeClienteGiorno =
    "Select * From Scheda_Cliente Where NumeroHotel = ? and DataArrivo <= ? and DataPartenza > ?";
const std::string DitteSchede =
    "Select CodiceCliente, RagioneSociale From Ditta_Intestataria Where NumeroHotel = ? and CodiceCliente In " +
    SoggiorniGiorno("Scheda_Cliente", "NumeroProgressivo");
constexpr const char* CamereHotel = "Select NumeroCamera, TipoCamera From NumeriCamere Where NumeroHotel = ?";
// The end date is inclusive here, unlike the departure of a stay: a period from 20240510 to
// 20240512 also covers the 12th.
constexpr const char* InagibiliGiorno =
    "Select * From Camere_Inagibili Where NumeroHotel = ? and DataInizio <= ? and DataFine >= ?";
// The hotel is not part of this condition; PaxCam applies it afterwards while stepping through the
// rows.
constexpr const char* SchedeCamera =
    "Select NumeroHotel From Scheda_Cliente Where DataArrivo <= ? and DataPartenza > ? and NumeroCamera = ?";

// Texts as the data layer compares them: letter case and trailing blanks
// do not count.
std::string Chiave(std::string_view s) { return text::UCase(text::RTrim(s)); }

// Trims before cutting, so leading blanks do not use up the column. The limits passed in equal the
// column widths in ComponiRigaDettaglio, which keeps the later columns at the positions
// List1_Click reads.
std::string Taglia(std::string_view s, int n) { return text::Left(text::Trim(s), n); }

// Turns yyyymmdd into dd/mm/yyyy; text::Mid counts from 1, so "20240509" gives "09", "05" and
// "2024", joined as "09/05/2024". An empty date would still produce the two slashes, which is why
// the caller tests the expiry date first.
std::string DataVideo(std::string_view d) {
    return text::Mid(d, 7, 2) + "/" + text::Mid(d, 5, 2) + "/" + text::Left(d, 4);
}

std::string StatoPrenotazione(const std::string& t) {
    static const std::map<std::string, std::string> testi{
        {"O", "Opzionata"}, {"T", "Attesa caparra"}, {"C", "Confermata"}, {"R", "Riserva"}, {"D", "Da Allotment"}};
    auto it = testi.find(t);
    return it == testi.end() ? "" : it->second;
}

// A booking shows under the chart's row of the counter its status posts into.
bool EtichettaAmmette(const std::string& etichetta, const std::string& stato) {
    using occupancy::ContatoreStato;
    // A status that StatoDi does not know, or one that holds no rooms, is refused under every
    // label, the empty one included. The label "Occ" does not reach this function, because
    // RigheGiorno skips the bookings for it.
    const occupancy::StatoPrenotazione* s = occupancy::StatoDi(stato);
    if (!s || !s->tieneCamere) return false;
    if (etichetta.empty() || etichetta == "Lib") return true;
    if (etichetta == "Con") return s->contatore == ContatoreStato::Confermate || s->contatore == ContatoreStato::DaAllotment;
    if (etichetta == "Opz") return s->contatore == ContatoreStato::Opzionate;
    if (etichetta == "All") return s->contatore == ContatoreStato::Allotment;
    return false;
}

std::string Importo(text::Currency v) { return text::Format(v, "0.00"); }

// The booking-level fields that the room lines are joined to. RigheGiorno loads one per booking
// number for the whole day up front, instead of querying once per room line.
struct Testata {
    std::string cliente, ditta, agenzia, stato, scadenza;
};

// The charge lines valid on the day, by owner and room, in stored order.
using Addebiti = std::map<std::pair<long long, std::string>, std::vector<std::pair<std::string, text::Currency>>>;

// The lines of the stays of `tabella` (bookings or guest cards, `numero`
// their number) that hold the day.
Addebiti LeggiAddebiti(db::Database& arr, const std::string& tabella, const std::string& numero, int16_t hotel,
                       const std::string& giorno) {
    // The six values are the outer hotel, then hotel, day and day for the subquery, then the day
    // twice for the charge's own period. That period is half open too, so a charge ending on the
    // day is left out and the one starting on it is taken.
    const std::string sql =
        "Select CodiceCliente, NumeroCamera, Arrangiamento, ImportoTotale From Arrangiamento Where NumeroHotel = ? "
        "and CodiceCliente In " + SoggiorniGiorno(tabella, numero) + " and DataInizio <= ? and DataFine > ?";
    Addebiti a;
    db::Recordset rs = arr.OpenRecordset(sql, {hotel, hotel, giorno, giorno, giorno, giorno});
    // The room goes through Chiave, and Somma must build its key the same way, or "12a " and "12A"
    // would be two different rooms.
    for (; !rs.Eof(); rs.MoveNext())
        a[{rs["CodiceCliente"].AsLong(), Chiave(rs["NumeroCamera"].AsString())}].emplace_back(
            rs["Arrangiamento"].AsString(), rs["ImportoTotale"].AsCurrency());
    return a;
}

// The code of the last match and the sum of the amounts.
std::pair<std::string, text::Currency> Somma(const Addebiti& a, long long codice, const std::string& camera) {
    // Two lines "HB" 50.00 and "FB" 20.00 give "FB" and 70.00. With no line for the owner and room
    // the result is an empty code and a zero amount, which the booking loop takes as its cue to
    // use the values stored on the room line.
    std::pair<std::string, text::Currency> r;
    auto it = a.find({codice, Chiave(camera)});
    if (it == a.end()) return r;
    for (const auto& [arr, importo] : it->second) {
        r.first = arr;
        r.second += importo;
    }
    return r;
}

}  // namespace

// Gives the index of the board column, 0 to 4, that the guests are printed and totalled under. Two
// negative values have different effects: -2, for a type not handled here, ends the printed line
// before the board columns, while -1, set in RigheGiorno for an unknown code, prints those five
// columns blank. Neither adds to the totals per board.
int CampoTrattamento(const std::string& tipo) {
    if (tipo == "S") return 0;
    if (tipo == "C") return 1;
    if (tipo == "M" || tipo == "1") return 2;
    if (tipo == "P") return 3;
    if (tipo == "A") return 4;
    return -2;
}

// Each field is padded to a fixed width and followed by a bar. Counting from 1, the room starts at
// 94, arrival at 101, departure at 112, the kind at 123 and the number at 128, the offsets
// List1_Click uses. The fields up to the arrangement take 180 characters and the five board
// columns 4 each, so a full line has 200.
std::string ComponiRigaDettaglio(const RigaDettaglio& r) {
    std::string riga;
    riga.reserve(200);
    auto campo = [&riga](const std::string& s) {
        riga += s;
        riga += '|';
    };
    campo(text::PadRight(r.cliente, 30));
    campo(text::PadRight(r.ditta, 25));
    campo(text::PadRight(r.agenzia, 25));
    campo(text::PadLeft(r.quantita, 3));
    campo(text::PadRight(r.tipo, 5));
    campo(text::PadRight(r.camera, 6));
    campo(text::PadRight(DataVideo(r.arrivo), 10));
    campo(text::PadRight(DataVideo(r.partenza), 10));
    campo(text::PadRight(r.genere, 4));
    campo(text::PadLeft(r.numero, 6));
    campo(text::PadRight(r.stato, 14));
    campo(text::PadRight(r.scadenza.empty() ? "" : DataVideo(r.scadenza), 10));
    campo(" €" + text::PadLeft(Importo(r.importo), 8));
    campo(" " + text::PadRight(r.arrangiamento, 7));
    if (r.trattamento == -2) return riga;
    // With trattamento 2 and two guests the end of the line reads "   |   |  2|   |   |". A value
    // of -1 matches no index and leaves all five blank.
    for (int i = 0; i < 5; ++i) campo(i == r.trattamento ? text::PadLeft(std::to_string(r.persone), 3) : "   ");
    return riga;
}

// The blanks place each total under its column: 83 of them put the room count at 84 to 86, and 74
// more bring the amount to 161, where the detail lines have it. A change of widths in
// ComponiRigaDettaglio has to be carried over here.
std::string RigaTotaliDettaglio(const TotaliDettaglio& t) {
    std::string riga = text::Space(83) + text::PadLeft(std::to_string(t.camere), 3) + text::Space(74) + " €" +
                       text::PadLeft(Importo(t.importo), 8) + "|        |";
    for (int p : t.persone) riga += text::PadLeft(std::to_string(p), 3) + "|";
    return riga;
}

// The detail explains a cell of the chart's grid: it opens over the grid, no
// wider than the chart, so that the chart's period, hotel and buttons below
// the grid stay in sight; always whole on the screen. Without the chart it
// opens in the middle of the screen.
void DettaglioDispo::Colloca() {
    constexpr int AltezzaMinima = 4500;  // the list keeps a dozen lines above the buttons
    const forms::Size schermo = forms::App().ScreenSize();
    int larghezza = std::min(Width(), schermo.width), altezza = std::min(Height(), schermo.height);
    int sinistra = (schermo.width - larghezza) / 2, alto = (schermo.height - altezza) / 2;
    if (const Disponibilita* grafico = forms::App().IfLoaded<Disponibilita>(); grafico && grafico->IsVisible()) {
        larghezza = std::min(larghezza, grafico->Width());
        const int griglia = grafico->SSFrame1->Top() + grafico->SSFrame1->Height();
        // The height follows the bottom of the grid but not below the minimum: a grid ending at
        // 3800 still gives 4500, unless the form or the screen is already lower than that.
        altezza = std::min(altezza, std::max(griglia, AltezzaMinima));
        sinistra = grafico->Left() + (grafico->Width() - larghezza) / 2;
        alto = grafico->Top();
    }
    // The inner maximum keeps the upper limit from falling below zero, since std::clamp requires
    // its lower bound not to exceed the upper one.
    sinistra = std::clamp(sinistra, 0, std::max(0, schermo.width - larghezza));
    alto = std::clamp(alto, 0, std::max(0, schermo.height - altezza));
    Move(sinistra, alto, larghezza, altezza);
}

// The search criteria in core::G() must hold the row's type, label and day before this call,
// because the form has no other source for them.
void ApriDettaglioDispo() {
    forms::App().Get<DettaglioDispo>().Show(forms::vbModal);
}

void DettaglioDispo::Form_Load() {
    Colloca();
    // The criteria fields are borrowed here and their names do not match their contents: CercaData
    // carries the room type of the row, CercaCliente its label, and CercaDitta the day as
    // dd/mm/yyyy.
    const auto& criteri = core::G().CriteriRicerca;
    TipoCameraRiga = criteri.CercaData;
    EtichettaRiga = criteri.CercaCliente;
    GiornoDettaglio = criteri.CercaDitta;
}

// Buttons 1, 2 and 3 keep their widths and sit side by side, and button 0 takes what remains, up
// to 125 units from the right edge. The order matters: the frame is resized first, the label takes
// its width from the frame, and the list takes its width from the label and its height from the
// frame.
void DettaglioDispo::Disponi() {
    const int W = Width(), H = Height();
    forms::Control &t0 = Tasto(0), &t1 = Tasto(1), &t2 = Tasto(2), &t3 = Tasto(3);
    const int W1 = t1.Width(), W2 = t2.Width(), W3 = t3.Width();
    const int top = H - 500 - t1.Height();
    t1.Move(75, top, W1, t1.Height());
    t2.Move(75 + W1 + 50, top, W2, t2.Height());
    t3.Move(75 + W1 + 50 + W2 + 50, top, W3, t3.Height());
    t0.Move(75 + W1 + 50 + W2 + 50 + W3 + 50, top, W - 350 - W1 - W2 - W3, t0.Height());
    SSFrame1->Move(75, SSFrame1->Top(), W - 245, H - 600 - t0.Height());
    Label1->SetWidth(SSFrame1->Width() - 250);
    List1->Move(List1->Left(), List1->Top(), Label1->Width(), SSFrame1->Height() - Label1->Height() - 500);
    // Kept so that CambiaCarattere can give the list the same height after a change of font size.
    AltezzaLista = List1->Height();
}

void DettaglioDispo::Form_Activate() {
    Disponi();
    static const std::map<std::string, std::string> suffissi{{"", " (Tutte)"},
                                                             {"Lib", " (Tutte)"},
                                                             {"Occ", " (Occupate)"},
                                                             {"Con", " (Prenotazioni Confermate)"},
                                                             {"Opz", " (Prenotazioni Opzionate e in attesa Caparra)"},
                                                             {"All", " (Allotments)"}};
    if (auto it = suffissi.find(EtichettaRiga); it != suffissi.end())
        SetCaption("Situazione dettagliata delle camere del " + GiornoDettaglio + it->second);

    SetMousePointer(forms::vbHourglass);
    // Emptied first, so that a further activation replaces the lines instead of adding to them.
    List1->Clear();
    std::vector<std::string> righe;
    // The error is held until the pointer is back to normal, and only then shown. RigheGiorno
    // returns its lines all at once, so after a failed read the list stays empty rather than
    // showing part of a day without totals.
    std::optional<db::Error> errore;
    try {
        righe = RigheGiorno();
    } catch (const db::Error& e) {
        errore = e;
    }
    for (const std::string& r : righe) List1->AddItem(r);
    SetMousePointer(forms::vbDefault);
    if (errore)
        core::AvvisoLettura("Impossibile leggere la situazione del giorno " + GiornoDettaglio + ":\r\n", *errore,
                            Titolo, forms::vbExclamation);
}

// Builds the whole list in one pass per source: bookings unless the label is "Occ", then guest
// cards and out-of-service rooms for the labels "Occ", "Lib" and empty. Each source fills a
// RigaDettaglio and passes it to aggiungi, so the totals cover exactly the lines listed. A
// database error leaves through the caller.
std::vector<std::string> DettaglioDispo::RigheGiorno() const {
    const int16_t hotel = core::G().NumeroHotel;
    // "09/05/2024" becomes "20240509", the form stored in the tables, in which text order is also
    // date order.
    const std::string giorno =
        text::Mid(GiornoDettaglio, 7, 4) + text::Mid(GiornoDettaglio, 4, 2) + text::Mid(GiornoDettaglio, 1, 2);
    const std::string tipoRiga = text::Trim(TipoCameraRiga);
    // An empty row type or "Totali" admits every room, even one whose type is unknown; otherwise
    // the trimmed texts must be identical, letter case included.
    auto tipoAmmesso = [&tipoRiga](const std::string& tipo) {
        return tipoRiga.empty() || tipoRiga == "Totali" || text::Trim(tipo) == tipoRiga;
    };

    std::vector<std::string> righe;
    TotaliDettaglio totali;

    db::Database arrangiamenti = db::OpenDatabase("Arrangiamento.mdb");
    std::map<std::string, std::string> codici;  // arrangement code -> board type, first row wins
    {
        db::Database nomi = db::OpenDatabase("Arrangiamenti.mdb");
        db::Recordset rs = nomi.OpenRecordset(CodiciArrangiamento, {hotel});
        for (; !rs.Eof(); rs.MoveNext()) codici.emplace(Chiave(rs["Sigla"].AsString()), rs["Tipo"].AsString());
    }
    // Board field of a code: -1 when the code is unknown.
    auto trattamento = [&codici](const std::string& codice) {
        auto it = codici.find(Chiave(codice));
        return it == codici.end() ? -1 : CampoTrattamento(it->second);
    };
    // The room count comes in as a number of its own, because r.quantita is already text for the
    // column. Rows filtered out must be skipped before this call, or they would enter the totals.
    auto aggiungi = [&](RigaDettaglio& r, int camere) {
        totali.camere += camere;
        totali.importo += r.importo;
        if (r.trattamento >= 0) totali.persone[r.trattamento] += r.persone;
        righe.push_back(ComponiRigaDettaglio(r));
    };

    if (EtichettaRiga != "Occ") {
        db::Database camere = db::OpenDatabase("Camere_Prenotazione.mdb");
        db::Database schede = db::OpenDatabase("Scheda_Prenotazione.mdb");
        db::Database allotments = db::OpenDatabase("Allotments.mdb");
        std::map<long long, Testata> testate;
        {
            db::Recordset rs = schede.OpenRecordset(SchedeGiorno, {hotel, hotel, giorno, giorno});
            for (; !rs.Eof(); rs.MoveNext())
                testate.emplace(rs["NumeroPrenotazione"].AsLong(),
                                Testata{rs["NomeCliente"].AsString(), rs["Ditta"].AsString(), rs["Agenzia"].AsString(),
                                        rs["TipoPrenotazione"].AsString(), rs["DataScadenza"].AsString()});
        }
        const Addebiti addebiti =
            LeggiAddebiti(arrangiamenti, "Camere_Prenotazione", "NumeroPrenotazione", hotel, giorno);
        std::optional<db::Recordset> riserva;  // opened for the first allotment block of the day

        // The guests of a booking whose stored room changes move them are
        // listed in the room they sleep in on the day, as the free-room
        // check holds it: a line's room up to the change out of it, then the
        // room each change takes.
        const std::set<int32_t> spostate = occupancy::PrenotazioniConCambi(
            hotel, giorno, core::DataArchivio(core::SommaGiorni(GiornoDettaglio, 1)));
        // Keeps the lines and pieces of each moved booking, so that a booking with several room
        // lines is read and split only once.
        std::map<long long, std::pair<std::vector<occupancy::RigaSpostabile>, std::vector<occupancy::Tratto>>> tratti;
        occupancy::TipiDelleCamere tipiCamere(hotel);
        // The rooms and types the line of booking `numero` over `arrivo`-`partenza` holds on the day.
        auto doveDorme = [&](long long numero, const std::string& camera, const std::string& tipo,
                             const std::string& arrivo, const std::string& partenza) {
            std::vector<std::pair<std::string, std::string>> dove;
            // Bookings without a change around this day keep their stored room and cost no further
            // query.
            if (!spostate.contains(static_cast<int32_t>(numero))) {
                dove.emplace_back(camera, tipo);
                return dove;
            }
            auto t = tratti.find(numero);
            if (t == tratti.end()) {
                // Inside this lambda the name stands for the booking's own room lines and hides
                // the list of printed lines outside. Their order matters, since each piece refers
                // to its line by index.
                std::vector<occupancy::RigaSpostabile> righe;
                db::Recordset rs = camere.OpenRecordset(RigheDellaPrenotazione, {hotel, numero});
                for (; !rs.Eof(); rs.MoveNext())
                    righe.push_back({text::Trim(rs["NumeroCamera"].AsString()), rs["DataArrivo"].AsString(),
                                     rs["DataPartenza"].AsString()});
                const int32_t n = static_cast<int32_t>(numero);
                std::vector<occupancy::Tratto> pezzi =
                    occupancy::TrattiDelleRighe(n, righe, occupancy::NottiDeiCambi(hotel, n, "Camere_Prenotazione.mdb"));
                t = tratti.emplace(numero, std::pair(std::move(righe), std::move(pezzi))).first;
            }
            const auto& [righe, pezzi] = t->second;
            // The line is recognised by room, arrival and departure together, because one booking
            // may hold the same room over two periods.
            const auto riga = std::find_if(righe.begin(), righe.end(), [&](const occupancy::RigaSpostabile& r) {
                return text::EqualsNoCase(r.camera, text::Trim(camera)) && r.arrivo == arrivo && r.partenza == partenza;
            });
            if (riga == righe.end()) {
                dove.emplace_back(camera, tipo);
                return dove;
            }
            // Pieces are half open. If a line has room 101 from 20240510 to 20240512 and then room
            // 205 until 20240515, the 12th fails the first test and passes the second, so the
            // guests appear in 205. A changed room brings its own type, an unchanged one keeps the
            // line's. If no piece covers the day, the result is empty and the line is not listed.
            for (const occupancy::Tratto& p : pezzi)
                if (p.riga == size_t(riga - righe.begin()) && p.dal <= giorno && giorno < p.al)
                    dove.emplace_back(p.daCambio ? p.camera : camera, p.daCambio ? tipiCamere.Di(p.camera) : tipo);
            return dove;
        };

        db::Recordset rs = camere.OpenRecordset(CamereGiorno, {hotel, giorno, giorno});
        for (; !rs.Eof(); rs.MoveNext()) {
            if (rs["NumeroPersone"].AsLong() <= 0) continue;
            const long long numero = rs["NumeroPrenotazione"].AsLong();
            auto t = testate.find(numero);
            // The headers were read for the same hotel and day, so a room line without one has no
            // name or status to show and is passed over.
            if (t == testate.end()) continue;
            const Testata& testata = t->second;
            if (!EtichettaAmmette(EtichettaRiga, testata.stato)) continue;

            const std::string cameraRiga = rs["NumeroCamera"].AsString();
            // This hides the outer tipoRiga, the type of the chart's row. The lambda tipoAmmesso
            // captured the outer one, so the filter below still compares with the chart.
            const std::string tipoRiga = rs["TipoCamera"].AsString();
            for (const auto& [camera, tipo] : doveDorme(numero, cameraRiga, tipoRiga, rs["DataArrivo"].AsString(),
                                                        rs["DataPartenza"].AsString())) {
                // The type tested is that of the room slept in, so a moved guest shows under the
                // new room's type.
                if (!tipoAmmesso(tipo)) continue;
                RigaDettaglio r;
                r.cliente = Taglia(testata.cliente, 30);
                r.ditta = Taglia(testata.ditta, 25);
                r.agenzia = Taglia(testata.agenzia, 25);
                long long quantita = 0;
                // For status "R" the count is the unused rooms of the allotment block. The row for
                // the exact room is tried first, then one for the type alone; both use the line's
                // stored room and type, not the room of a change. If neither is found the line is
                // still listed, with a count of 0.
                if (testata.stato == "R") {
                    if (!riserva) riserva = allotments.OpenRecordset(RiservaGiorno, {hotel, giorno});
                    if (riserva->FindFirst(RiservaCamera, {hotel, numero, giorno, tipoRiga, cameraRiga}) ||
                        riserva->FindFirst(RiservaTipo, {hotel, numero, giorno, tipoRiga}))
                        quantita = (*riserva)["CamereNonUtilizzate"].AsLong();
                } else {
                    quantita = rs["QuantitàCamere"].AsLong();
                }
                r.quantita = Taglia(std::to_string(quantita), 3);
                r.tipo = Taglia(tipo, 5);
                r.camera = Taglia(camera, 6);
                r.arrivo = rs["DataArrivo"].AsString();
                r.partenza = rs["DataPartenza"].AsString();
                r.genere = "Pren";
                r.numero = std::to_string(numero);
                r.stato = StatoPrenotazione(testata.stato);
                // Only an option carries an expiry date, and only a full eight-character one is
                // kept; otherwise the column stays blank.
                if (testata.stato == "O" && text::Trim(testata.scadenza).size() == 8)
                    r.scadenza = text::Trim(testata.scadenza);
                // The line's charges and price are its own, wherever its guests sleep.
                auto [codice, importo] = Somma(addebiti, numero, "*" + cameraRiga);
                // A booking's charges are looked up with an asterisk before the room, "*101" for
                // room 101, while guest cards use the bare number. Amount and code fall back
                // separately: a zero sum takes the line's price, and a blank code takes the line's
                // arrangement, so one may come from the charges and the other from the line.
                if (importo == text::Currency(0)) importo = rs["Prezzo"].AsCurrency();
                if (text::Trim(codice).empty()) codice = rs["Trattamento"].AsString();
                r.importo = importo;
                r.arrangiamento = codice;
                r.trattamento = trattamento(text::Trim(codice));
                r.persone = static_cast<int>(rs["NumeroPersone"].AsLong());
                aggiungi(r, static_cast<int>(quantita));
            }
        }
    }

    if (EtichettaRiga == "Occ" || EtichettaRiga == "Lib" || EtichettaRiga.empty()) {
        std::map<std::string, std::string> tipiCamera;  // room -> its type, first row wins
        {
            db::Database numeri = db::OpenDatabase("NumeriCamere.mdb");
            db::Recordset rs = numeri.OpenRecordset(CamereHotel, {hotel});
            for (; !rs.Eof(); rs.MoveNext())
                tipiCamera.emplace(Chiave(rs["NumeroCamera"].AsString()), rs["TipoCamera"].AsString());
        }
        // A room missing from the table gets an empty type, which passes the filter only when the
        // chart's row covers all types.
        auto tipoDi = [&tipiCamera](const std::string& camera) {
            auto it = tipiCamera.find(Chiave(text::Trim(camera)));
            return it == tipiCamera.end() ? std::string() : Taglia(it->second, 5);
        };

        // The guest cards and the out-of-service periods are the front
        // desk's files: a hotel without it has neither, and they are not made.
        if (db::FileExists("Scheda_Cliente.mdb")) {
            // Lodged guests: the day's cards of the hotel, counted per room as
            // PaxCam counts them, and listed from each party's first card.
            struct Scheda {
                // The records are filled by position below, so the order of these members must
                // follow the order of the values there. Five of them are strings, and swapping two
                // would still compile.
                long long numero, componente, agenzia;
                std::string partito, nome, camera, arrivo, partenza;
            };
            std::vector<Scheda> schede;
            std::map<std::string, int> personeCamera;
            {
                db::Database sc = db::OpenDatabase("Scheda_Cliente.mdb");
                db::Recordset rs = sc.OpenRecordset(SchedeClienteGiorno, {hotel, giorno, giorno});
                for (; !rs.Eof(); rs.MoveNext()) {
                    Scheda s{rs["NumeroProgressivo"].AsLong(), rs["NumeroComponente"].AsLong(), rs["CodiceAgenzia"].AsLong(),
                             rs["Partito"].AsString(),         rs["NomeCliente"].AsString(),      rs["NumeroCamera"].AsString(),
                             rs["DataArrivo"].AsString(),      rs["DataPartenza"].AsString()};
                    // Counted before the test on the number, so a card with number zero or less
                    // adds a person to its room without being listed. It also has to come before
                    // the move, which may empty s.camera.
                    ++personeCamera[Chiave(s.camera)];
                    if (s.numero > 0) schede.push_back(std::move(s));
                }
            }
            std::map<long long, std::string> ditte;
            {
                db::Database di = db::OpenDatabase("Ditta_Intestataria.mdb");
                // The company's CodiceCliente is matched with the guest card's number, which is
                // why the names are later looked up by s.numero.
                db::Recordset rs = di.OpenRecordset(DitteSchede, {hotel, hotel, giorno, giorno});
                for (; !rs.Eof(); rs.MoveNext()) ditte.emplace(rs["CodiceCliente"].AsLong(), rs["RagioneSociale"].AsString());
            }
            std::map<long long, std::string> agenzie;
            {
                // A set gives each agency code once and in a fixed order. Only the first card of
                // each party contributes, as only those are listed.
                std::set<long long> codiciAgenzia;
                for (const Scheda& s : schede)
                    if (s.componente == 1) codiciAgenzia.insert(s.agenzia);
                std::vector<db::Params> valori;
                for (long long c : codiciAgenzia) valori.push_back({c});
                if (!valori.empty()) {
                    db::Database ag = db::OpenDatabase("AgenzieAbituali.mdb");
                    auto trovate = db::LookUp(ag, "AgenzieAbituali", "RagioneSociale", "NumeroHotel = 1 and Codice = ?", valori);
                    auto c = codiciAgenzia.begin();
                    // The results stand in the same order as the codes, so the iterator moves on
                    // even when an agency was not found; otherwise each later name would be tied
                    // to the wrong code.
                    for (const auto& v : trovate) {
                        if (v) agenzie.emplace(*c, v->AsString());
                        ++c;
                    }
                }
            }
            const Addebiti addebiti =
                LeggiAddebiti(arrangiamenti, "Scheda_Cliente", "NumeroProgressivo", hotel, giorno);

            for (const Scheda& s : schede) {
                // One line stands for the whole party, and its other members appear only in the
                // count of persons. Cards marked "S" are not listed.
                if (s.componente != 1 || s.partito == "S") continue;
                RigaDettaglio r;
                r.cliente = Taglia(s.nome, 30);
                if (auto d = ditte.find(s.numero); d != ditte.end()) r.ditta = Taglia(d->second, 25);
                if (auto a = agenzie.find(s.agenzia); a != agenzie.end()) r.agenzia = Taglia(a->second, 25);
                r.quantita = "1";
                r.tipo = tipoDi(s.camera);
                if (!tipoAmmesso(r.tipo)) continue;
                r.camera = Taglia(s.camera, 6);
                r.arrivo = s.arrivo;
                r.partenza = s.partenza;
                r.genere = "All.";
                r.numero = std::to_string(s.numero);
                r.stato = "Alloggiato";
                auto [codice, importo] = Somma(addebiti, s.numero, s.camera);
                r.importo = importo;
                r.arrangiamento = codice;
                r.trattamento = trattamento(codice);
                // The entry is there already, since each card kept in the list was counted under
                // the same key when it was read.
                r.persone = personeCamera[Chiave(s.camera)];
                aggiungi(r, 1);
            }
        }

        if (db::FileExists("Generico.mdb")) {
            db::Database generico = db::OpenDatabase("Generico.mdb");
            db::Recordset rs = generico.OpenRecordset(InagibiliGiorno, {hotel, giorno, giorno});
            for (; !rs.Eof(); rs.MoveNext()) {
                RigaDettaglio r;
                r.cliente = "Inagibile";
                r.ditta = Taglia(rs["Note"].AsString(), 25);
                r.quantita = "1";
                r.tipo = tipoDi(rs["NumeroCamera"].AsString());
                if (!tipoAmmesso(r.tipo)) continue;
                r.camera = Taglia(rs["NumeroCamera"].AsString(), 6);
                r.arrivo = rs["DataInizio"].AsString();
                r.partenza = rs["DataFine"].AsString();
                // These rows get no number; List1_Click recognises them by this mark and does not
                // try to read one.
                r.genere = "Ina.";
                r.stato = "Camera inag.";
                aggiungi(r, 1);
            }
        }
    }

    // As wide as a full detail line, 180 characters plus five board columns of 4. These three
    // closing lines are added even when the day has no rooms.
    const std::string trattini(200, '-');
    righe.push_back(trattini);
    righe.push_back(RigaTotaliDettaglio(totali));
    righe.push_back(trattini);
    return righe;
}

// Counts the guest cards that hold a room of the current hotel on the day DataR, which must be
// yyyymmdd like the stored dates. Without the guest card file the answer is 0.
int16_t DettaglioDispo::PaxCam(const std::string& NCam, const std::string& DataR) {
    if (!db::FileExists("Scheda_Cliente.mdb")) return 0;
    db::Database sc = db::OpenDatabase("Scheda_Cliente.mdb");
    db::Recordset rs = sc.OpenRecordset(SchedeCamera, {DataR, DataR, NCam});
    int16_t n = 0;
    const db::Params hotel{core::G().NumeroHotel};
    for (bool ok = rs.FindFirst("NumeroHotel = ?", hotel); ok; ok = rs.FindNext("NumeroHotel = ?", hotel)) ++n;
    return n;
}

void DettaglioDispo::List1_Click() {
    if (List1->ListIndex() < 0) return;
    const std::string riga = List1->List(List1->ListIndex());
    if (text::Trim(riga).empty()) return;
    // The printed line is the only record of the row, so its kind is read back from columns 123 to
    // 126.
    const std::string genere = text::Mid(riga, 123, 4);
    // The dash lines and the totals line hold no room: handing them over
    // would put a room made of dashes into the next booking.
    if (genere != "Pren" && genere != "All." && genere != "Ina.") return;
    std::vector<std::string> righe;
    if (genere != "Ina.") {
        // The number is padded on the left within six columns; 42 is read from "    42" and handed
        // over as "00042". The dates go on as dd/mm/yyyy, just as they are displayed.
        const long numero = static_cast<long>(text::Val(text::Mid(riga, 128, 6)));
        righe.push_back(core::RigaBook(text::ZeroFill(numero, 5), genere == "Pren" ? "P" : "O",
                                       text::Trim(text::Mid(riga, 94, 6)), text::Mid(riga, 101, 10),
                                       text::Mid(riga, 112, 10)));
    }
    // An out-of-service row reaches this call with no line at all. If the write fails, the method
    // stops before a new copy can be started; after a successful one only a booking starts it, a
    // lodged guest just leaves the file.
    if (!core::ScriviFilePassaggio(core::NomeFileBook(), righe, Titolo)) return;
    if (genere == "Pren") core::AvviaNuovaCopia();
}

void DettaglioDispo::Tasto_Click(int Index) {
    switch (Index) {
        case 0:
            Unload();
            break;
        case 1: {
            // The printout is the column heading between two dashed rules, followed by the list
            // exactly as it stands on the screen, totals included.
            std::vector<std::string> righe{std::string(131, '-'), Label1->Caption(), std::string(131, '-')};
            for (int i = 0; i < List1->ListCount(); ++i) righe.push_back(List1->List(i));
            // The print menu is opened only once the file has been written, so after a failure the
            // user gets the message and stays on the list.
            if (!printing::ScriviFileStampa(righe)) {
                forms::MsgBox("Impossibile scrivere il file di stampa " + printing::NomeFileStampa() + ".",
                              forms::vbExclamation, Titolo);
                return;
            }
            printing::ApriMenuStampa();
            break;
        }
        case 2:
            CambiaCarattere(1);
            break;
        case 3:
            CambiaCarattere(-1);
            break;
    }
}

// Heading and list change by the same step so that their columns stay aligned. At the limits a
// click has no effect: 20 plus 1 is brought back to 20, and 4 minus 1 to 4.
void DettaglioDispo::CambiaCarattere(double passo) {
    // Below 4 points the lines cannot be read, above 20 a line no longer
    // fits a screen.
    auto dimensione = [passo](double attuale) { return std::clamp(attuale + passo, 4.0, 20.0); };
    Label1->SetFontSize(dimensione(Label1->Font().Size));
    List1->SetFontSize(dimensione(List1->Font().Size));
    List1->SetHeight(AltezzaLista);
}

}  // namespace availability
