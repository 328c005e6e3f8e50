// The arrangement sheet: set-up at each activation, the two lists, field
// entry box by box, and the four commands.
#include "charges/ArranPreno.h"

#include <cmath>

#include "charges/arrangiamento.h"
#include "charges/scheda_arrangiamento.h"
#include "charges/tariffe.h"
#include "core/righe_stagione.h"
#include "core/colonne.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace charges {

using core::DataArchivio;
using core::FormattaCampo;
using core::G;
using text::Currency;
using namespace foglio;

namespace {

// Its values are passed in one order throughout: hotel, booking number, RigheCamera(). Longer
// criteria append their conditions after it, so their values must follow these three.
constexpr const char* kCriterioCamera = CriterioRigheCamera;
constexpr const char* kCriterioVoce = "NumeroHotel = ? and Codice = ?";

// A percentage of the board (kinds "A" and "S") is an amount for the whole
// stay, charged once.
bool VocePercentuale(long long voce) {
    db::Recordset v = db::OpenDatabase("VociFattura.mdb").OpenRecordset("VociFattura");
    // An item that is not on file counts as an ordinary one, and its line keeps the period typed.
    if (!v.FindFirst(kCriterioVoce, {G().NumeroHotel, voce})) return false;
    const std::string tipo = text::Trim(v["TipoVoce"].AsString());
    return tipo == "A" || tipo == "S";
}

}  // namespace

ArranPreno::ArranPreno() : FoglioArrangiamento("ArranPreno") { CreaControlli(); }

// Called after the lines change, because the rows are more than display: List1_Click fills the
// boxes from a row and Cancella rebuilds a line's key from it.
void ArranPreno::CaricaRighe() {
    auto& g = G();
    g.TestoAppoggio = kCriterioCamera;
    db::Recordset rs = db::OpenDatabase(core::FileArrangiamento()).OpenRecordset("Arrangiamento");
    Label1(10).SetCaption(core::CaricaListaColonne(rs, kCriterioCamera, {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera()},
                                                   List1(0), Label1(8), g.ColonneLista6, 9999));
}

// ---- Set-up ---------------------------------------------------------------------------

void ArranPreno::Form_Activate() {
    // An activation arriving while this flag is set would otherwise reset the room and overwrite
    // the boxes.
    if (inControlloAccesso_) return;
    auto& g = G();
    LeggiVersione();
    // The sheet works on its own copy of the booking's current room. The Righe mark is kept only
    // for a line without a room number: with room "101" it becomes empty, with a blank room it is
    // the trimmed RighePreno.
    g.CameraArrangiamento = g.CameraPreno;
    g.TipoCameraArrangiamento = g.TipoCameraPreno;
    g.RigheArrangiamento = text::Trim(g.CameraPreno).empty() ? text::Trim(g.RighePreno) : std::string();

    ImpostaColonne();
    {
        db::Recordset rs = db::OpenDatabase(core::FileRighePrenotazione("Camere_Prenotazione"))
                               .OpenRecordset("Select * From Camere_Prenotazione Where NumeroPrenotazione = ?",
                                              {g.NumeroPrenotazione});
        CaricaCamera(rs);
    }
    CaricaOfferte();

    // The arrangement box is filled in steps that must stay in this order. The value looked up
    // here is put first; if CaricaCodici then returns false, a filled ArrangiamentoPreno replaces
    // it.
    const std::string arrTipo = CercaArrangiamentoCamera(g.CameraArrangiamento);
    Text1(2).SetText(arrTipo);
    {
        db::Recordset rs = db::OpenDatabase(core::FileArrangiamento()).OpenRecordset("Arrangiamento");
        // The room line's own arrangement comes before its type's default.
        if (!CaricaCodici(rs) && Riempito(g.ArrangiamentoPreno)) Text1(2).SetText(g.ArrangiamentoPreno);
    }

    if (Riempito(Text1(2).Text()) && List1(0).ListCount() == 0) CaricaRighe();
    Text1(0).SetFocus();
}

// ---- Lists ----------------------------------------------------------------------------

void ArranPreno::List1_Click(int Index) {
    forms::Control& lista = List1(Index);
    const std::string riga = lista.List(lista.ListIndex());
    // An empty row or a single blank is no pick. The comparison is by text, so a longer row that
    // merely starts with a blank still passes.
    if (!(riga > " ")) return;

    if (Index == 0) {
        // The boxes must be filled before TrovaRigaNeiCampi, which looks the record up from them.
        RigaNeiCampi(riga);
        RigaScelta = static_cast<int16_t>(lista.ListIndex());
        db::Recordset rs = db::OpenDatabase(core::FileArrangiamento()).OpenRecordset("Arrangiamento");
        // Cleared before the search, so that a row whose record is not found does not leave the
        // previous pick in force. Registra relies on the key kept here to recognise a line whose
        // account alone was changed.
        rigaPresa_.reset();
        if (!TrovaRigaNeiCampi(rs, CodiceLetto().value_or(0))) return;
        rigaPresa_ = RigaPresa{rs["Calendario"].AsString(), rs["Tariffario"].AsString(), rs["Arrangiamento"].AsString(),
                               rs["DataInizio"].AsString(), rs["VoceAddebito"].AsLong(), rs["NumeroConto"].AsLong()};
        MostraRiga(rs);
        Label1(3).SetCaption(rs["Descrizione"].AsString());
        Text1(3).SetFocus();
        return;
    }

    // The other lists serve whichever box was entered last; CampoAttivo still names it after the
    // focus has gone to the list.
    ScegliDaLista(CampoAttivo, riga);
}

// ---- Field entry ----------------------------------------------------------------------

void ArranPreno::Text1_GotFocus(int Index) {
    CampoAttivo = static_cast<int16_t>(Index);
    // The two starting prices outlive this event: EsceCampo gets them when the box is left, and
    // BloccoPrezzo when Return is pressed in a price box.
    EntraCampo(Index, true, UnitarioIniziale, TotaleIniziale);
}

void ArranPreno::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii == forms::vbKeyEscape) {
        if (Index == 3) Tasto_Click(2);
        return;
    }
    if (KeyAscii != forms::vbKeyReturn) return;
    // Zeroing the code consumes the Return key, so the box does not handle it as typed input as
    // well.
    KeyAscii = 0;
    Sorvegliato([&] { Invio(Index); });
}

void ArranPreno::Text1_LostFocus(int Index) { EsceCampo(Index, UnitarioIniziale, TotaleIniziale); }

void ArranPreno::Invio(int Index) {
    auto& g = G();
    // Keys handled in common end here; the cases below are only those particular to this sheet.
    if (InvioComune(Index)) return;
    switch (Index) {
    case 0: {
        const std::string cal = Normalizza(0, 0);
        if (!Riempito(cal)) return VaiA(1);
        // The calendar gives the price list for the day in box 12. With no entry for that day the
        // focus stays where it is and box 1 is not touched.
        db::Recordset rs = db::OpenDatabase("Calendari.mdb").OpenRecordset("Calendari");
        if (!rs.FindFirst("NumeroHotel = ? and Sigla = ? and Data = ?",
                          {g.NumeroHotel, cal, DataArchivio(Text1(12).Text())}))
            return;
        Text1(1).SetText(rs["SiglaTariffario"].AsString());
        return VaiA(1);
    }
    case 1: {
        const std::string tar = Normalizza(1, 0);
        if (!Riempito(tar)) return VaiA(2);
        // A price list that InvioListino turns down keeps the focus on its box.
        if (InvioListino(tar)) VaiA(2);
        return;
    }
    case 2: return InvioArrangiamento();
    case 3: return InvioVoce();
    case 5: return InvioUnitario();
    case 6:
        if (!ValoreAccettato(6) || BloccoPrezzo(6, TotaleIniziale)) return;
        Normalizza(6, 2);
        return VaiA(7);
    case 12:
    case 13: return InvioData(Index, 3);
    default: return;
    }
}

// The period boxes may hold one line's dates: a build covers the stay.
EsitoArrangiamento ArranPreno::CostruisciRighe() {
    // Both callers run this inside Restata and under an open CambioRighe; a new caller needs the
    // same frame, since it rewrites the room's lines.
    auto& g = G();
    return RicostruisciArrangiamento(DatiArrangiamento{Text1(0).Text(), Text1(1).Text(), Text1(2).Text(),
                                                       Text1(8).Text(), ArrivoCamera(), PartenzaCamera(),
                                                       Combo1->Text(), g.CameraArrangiamento,
                                                       g.TipoCameraArrangiamento, arrivoCamera_, passoCamera_, partenzaCamera_,
                                                       g.RigheArrangiamento});
}

void ArranPreno::InvioArrangiamento() {
    // Normalised before the build, which reads the code straight from this box.
    Text1(2).SetText(FormattaCampo(std::string_view(Text1(2).Text()), 0));
    EsitoArrangiamento esito;
    {
        CambioRighe cambio("Arrangiamento", &lettura_);
        // The total is an argument, so it is read before the rebuild starts and reflects the lines
        // as they were.
        Restata(TotaleDaRestare(), [&] { esito = CostruisciRighe(); });
        cambio.Conferma();
    }
    if (esito == EsitoArrangiamento::Ricostruite) Text1(3).SetFocus();
    CaricaRighe();
    // The first line is brought into the boxes after a build. If row 0 is already the current one,
    // the index does not change, so the click handler is called directly.
    if (List1(0).ListCount() > 0 && !List1(0).List(0).empty()) {
        if (List1(0).ListIndex() != 0)
            List1(0).SetListIndex(0);
        else
            List1_Click(0);
        RigaScelta = 0;
    }
}

void ArranPreno::InvioVoce() {
    if (!ValoreAccettato(3)) return;
    // Text that gives no code counts as 0: the box is still reformatted, but no item is filled in.
    const long long codice = CodiceLetto().value_or(0);
    Text1(3).SetText(FormattaCampo(std::string_view(Text1(3).Text()), 1));
    if (codice <= 0) return;
    CompilaVoce(codice, text::Trim(Text1(1).Text()), TipoVoceCorrente);
}

void ArranPreno::InvioUnitario() {
    if (!ValoreAccettato(5) || BloccoPrezzo(5, UnitarioIniziale)) return;
    // Uses the kind that CompilaVoce received when the item was entered, so the item has to be
    // settled before its unit price.
    TotaleDellaRiga(UnitarioDelTipo(TipoVoceCorrente));
}

// ---- Commands -------------------------------------------------------------------------

void ArranPreno::Registra() {
    // Saves the room's data first and then, if item, account and arrangement are all given, writes
    // one line and recounts it. Both parts share one CambioRighe, confirmed at each normal exit
    // after it opens. Refusals come before it opens, so a refused value or period leaves the
    // tables untouched.
    auto& g = G();
    if (!ValoriAccettati()) return;
    const std::string offerta = OffertaRiga(Combo1->Text());
    // A code beyond an item number's range names no item.
    const long long voce = CodiceLetto().value_or(0);
    const long long conto = core::InteroLetto(Text1(7)).value_or(0);
    const bool registrabile = voce > 0 && conto > 0 && Text1(2).Text() > " ";
    if (registrabile && !PeriodoNelSoggiorno(false)) return;
    CambioRighe cambio("Arrangiamento", &lettura_);
    // Read before the room's row takes what the sheet registers.
    const std::optional<Currency> restare = TotaleDaRestare();
    // Also taken before RegistraCamera, and held until the recount at the end; it stays empty when
    // no line is going to be written.
    const std::optional<RigaRestata> restata = registrabile ? RigaNeiCampiRestata() : std::nullopt;
    {
        db::Recordset rs = db::OpenDatabase(core::FileRighePrenotazione("Camere_Prenotazione"))
                               .OpenRecordset("Select * From Camere_Prenotazione Where NumeroPrenotazione = ?",
                                              {g.NumeroPrenotazione});
        RegistraCamera(rs, offerta);
    }
    g.ContoExtra = Intero16(static_cast<double>(core::InteroLetto(Text1(9)).value_or(0)));

    // Without an item only the room's data and the extra account are saved. This is also the state
    // after the last row is registered, when box 3 has been put back to "0".
    if (voce <= 0) {
        cambio.Conferma();
        return Text1(3).SetFocus();
    }

    {
        // A room without lines is priced by its arrangement: the first line
        // typed by hand joins the arrangement's lines instead of standing
        // in for them.
        if (registrabile && !CameraConRighe()) Restata(restare, [&] { CostruisciRighe(); });
        // Opened after the possible build, so the search below meets the lines just built and can
        // edit one of them instead of adding a second.
        db::Recordset rs = db::OpenDatabase(core::FileArrangiamento()).OpenRecordset("Arrangiamento");
        const std::string calendario = CodiceRiga(Text1(0).Text()), tariffario = CodiceRiga(Text1(1).Text()),
                          arrangiamento = CodiceRiga(Text1(2).Text()), dal = DataArchivio(Text1(12).Text());
        // With the room's three values these six make up the line's key. Cancella searches by the
        // same fields, so a change to the key has to be made in both places.
        const std::string criterio = std::string(kCriterioCamera) +
                                     " and Calendario = ? and Tariffario = ? and Arrangiamento = ? and "
                                     "VoceAddebito = ? and DataInizio = ? and NumeroConto = ?";
        // The account typed is tried first. If a picked line on account 1 is given account 2 and a
        // line with the same key already stands on 2, that one is edited and the picked line
        // stays; only otherwise is the line on 1 found and moved.
        bool trovata = rs.FindFirst(criterio, {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera(), calendario,
                                               tariffario, arrangiamento, voce, dal, conto});
        // The picked line given another account moves to it.
        if (!trovata && rigaPresa_ && rigaPresa_->conto != conto && rigaPresa_->voce == voce &&
            rigaPresa_->dal == dal && rigaPresa_->calendario == calendario && rigaPresa_->tariffario == tariffario &&
            rigaPresa_->arrangiamento == arrangiamento)
            trovata = rs.FindFirst(criterio, {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera(), calendario,
                                              tariffario, arrangiamento, voce, dal, rigaPresa_->conto});
        if (registrabile) {
            // A percentage line lies on its first night only.
            std::string al = DataArchivio(Text1(13).Text());
            const bool percentuale = VocePercentuale(voce);
            if (core::CtrlData(std::string_view(Text1(12).Text())) && percentuale) {
                // From 10/05/2024 to 13/05/2024 the end becomes 11/05/2024, the morning after the
                // first night; an earlier end is kept. The text comparison relies on the archive
                // form sorting in date order.
                const std::string notte = DataArchivio(core::SommaGiorni(Text1(12).Text(), 1));
                if (al > notte) al = notte;
            }
            if (trovata)
                rs.Edit();
            else
                rs.AddNew();
            rs["NumeroHotel"] = g.NumeroHotel;
            // CodiceCliente holds the booking number in this table, not a customer's code.
            rs["CodiceCliente"] = g.NumeroPrenotazione;
            rs["Calendario"] = calendario;
            rs["NumeroCamera"] = RigheCamera();
            rs["Tariffario"] = tariffario;
            rs["Arrangiamento"] = arrangiamento;
            rs["VoceAddebito"] = voce;
            rs["Descrizione"] = Label1(3).Caption();
            // Read as its check read it: what else was typed beside the number is set aside.
            rs["Quantità"] = ImportoLetto(4).ToDouble();
            Currency unitario = Importo(FormattaCampo(std::string_view(Text1(5).Text()), 2));
            // Where the price list prices the item, the line is counted at the
            // list's price: that is the unit price it keeps.
            if (const auto listino = PrezzoDiListino(calendario, tariffario, static_cast<long>(voce), dal)) {
                // The list sets the amount and the typed price only the sign: -50,00 typed against
                // a list price of 80,00 gives -80,00, and 50,00 gives 80,00. The box is rewritten
                // to show what is stored.
                unitario = unitario < Currency{} && *listino > Currency{} ? -*listino : *listino;
                ScriviPrezzo(5, unitario);
            }
            rs["ImportoUnitario"] = unitario;
            // Counted below as the stay total counts it; a period without a
            // night keeps the amount typed.
            rs["ImportoTotale"] = Importo(FormattaCampo(std::string_view(Text1(6).Text()), 2));
            rs["NumeroConto"] = conto;
            rs["Pacchetto"] = core::InteroLetto(Text1(8)).value_or(0);
            rs["DataInizio"] = dal;
            rs["DataFine"] = al;
            rs["OffertaS"] = offerta;
            // A percentage line keeps its percentage: the recount below and
            // every later one make it that share of the room's board.
            rs["TipoArran"] = percentuale && percentualeNeiCampi_ ? TipoPercentuale(*percentualeNeiCampi_) : " ";
            // The record has to be stored before RicontaRighe, whose condition picks it out by the
            // values just written, including the shortened end date.
            rs.Update();
            // A pick left standing could draw the next line typed onto this record. The percentage
            // is dropped only now because TipoArran needed it above.
            rigaPresa_.reset();
            percentualeNeiCampi_.reset();
            // The line written is priced; the room's others keep their amounts.
            const std::string alScritta = al;
            RicontaRighe([&](db::Recordset& r) {
                return r["Calendario"].AsString() == calendario && r["Tariffario"].AsString() == tariffario &&
                       r["Arrangiamento"].AsString() == arrangiamento && r["VoceAddebito"].AsLong() == voce &&
                       r["DataInizio"].AsString() == dal && r["DataFine"].AsString() == alScritta &&
                       r["NumeroConto"].AsLong() == conto;
            }, restata);
            // The boxes return to an empty line with quantity 1, while the codes and the period
            // stay for the next entry.
            Text1(3).SetText("0");
            Label1(3).SetCaption("");
            Text1(4).SetText("1");
            Text1(5).SetText("0");
            Text1(6).SetText("0");
        }
    }
    cambio.Conferma();
    CaricaRighe();
    // Registering walks down the list: after row 2 is saved, row 3 is loaded into the boxes. Past
    // the last row nothing is picked and the boxes stay as they are.
    const int prossima = RigaScelta + 1;
    if (prossima < List1(0).ListCount() && !List1(0).List(prossima).empty()) {
        if (List1(0).ListIndex() != prossima)
            List1(0).SetListIndex(prossima);
        else
            List1_Click(0);
    }
    Text1(3).SetFocus();
}

void ArranPreno::Cancella() {
    auto& g = G();
    if (!ConfermaCancella()) return;
    {
        CambioRighe cambio("Cancella Arrangiamento", &lettura_);
        db::Recordset rs = db::OpenDatabase(core::FileArrangiamento()).OpenRecordset("Arrangiamento");
        // Rows are deleted from the table only; the list is reloaded after the loop, so positions
        // and selections stay valid while it runs.
        const int righe = List1(0).ListCount();
        for (int i = 0; i < righe; ++i) {
            if (!List1(0).Selected(i)) continue;
            // The selected row names its own line: every part of the line's key is on it.
            const std::string riga = List1(0).List(i);
            // A row whose record is no longer there is skipped, and no deletion is registered for
            // it.
            if (!rs.FindFirst(std::string(kCriterioCamera) +
                                  " and Calendario = ? and Tariffario = ? and Arrangiamento = ? and "
                                  "VoceAddebito = ? and DataInizio = ? and NumeroConto = ?",
                              {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera(), CodiceRiga(Calendario(riga)),
                               CodiceRiga(Tariffario(riga)), CodiceRiga(Arrangiamento(riga)), CodiceVoce(riga),
                               DataArchivio(DataInizio(riga)), NumeroConto(riga)}))
                continue;
            rs.Delete();
            // Registered once per deleted line, before the change is confirmed, so that the
            // deletion and its trace belong to the same change.
            RegistraCancellazione(FormattaCampo(std::string_view(g.OperatoreCorrente), 0));
        }
        rs.Close();
        cambio.Conferma();
    }
    CaricaRighe();
}

void ArranPreno::Preventivo() { scheda::ConsegnaPreventivo(); }

}  // namespace charges
