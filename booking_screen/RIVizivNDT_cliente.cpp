// Enter in the customer name: the unwanted customers, the historical archive,
// the regular customers and the guests in house, always all four and in this
// order; a taken regular customer links the booking to its card.
#include <optional>
#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/RIVizivNDT_abituali.h"
#include "booking_screen/caselle.h"
#include "core/caricamento.h"
#include "core/globals.h"
#include "core/indesiderati.h"
#include "core/note_urgenti.h"
#include "core/segmenti_clienti.h"
#include "core/versione.h"
#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace booking_screen {

using core::G;
using forms::MsgBox;

namespace {

constexpr const char* CRLF = "\r\n";

// The historical archive, when the installation keeps one: a fixed name in
// the data folder, beside the register it continues.
constexpr const char* ArchivioStorico = "ClientiArchivio.mdb";

// The hit box of a customer card: name, town, birth date, comment, for the
// regular customers also the usual room.
std::string TestoCliente(db::Recordset& rs, bool cameraAbituale) {
    std::string t = rs["CognomeNome"].AsString() + CRLF + "residente in " + rs["Localita"].AsString() + CRLF +
                    "nato/a il " + core::DataDaArchivio(rs["DataNascita"].AsString()) + CRLF + "Note : " +
                    rs["Commento"].AsString() + CRLF;
    if (cameraAbituale) t += "Camera abituale : " + rs["Camera"].AsString() + CRLF;
    return t + "E' il Cliente cercato?";
}

// The customer's default market segments become the booking's own, segment
// by segment; a segment without a default keeps the booking's row.
void ScriviSegmenti(int32_t cliente) {
    const core::Globals& g = G();
    db::Database d = db::OpenDatabase(core::FileTipiAssegnati(g.PrefissoStagione, 0));
    db::Database difetti = db::OpenDatabase(core::FileTipiAssegnati(g.PrefissoStagione, cliente));
    // Written only while the screen's copy of the booking is the stored one.
    auto letta = core::LeggiPrenotazione(g.NumeroHotel, g.NumeroPrenotazione);
    std::optional<core::CambioDaFinestra> cambio;
    for (int n = 1; n <= 5; ++n) {
        db::Recordset def = difetti.OpenRecordset(
            "Select * From TipiClienti Where NumeroHotel = ? and NumeroPrenotazione = 999999 and CodiceCliente = ? "
            "and NSegmento = ?",
            {g.NumeroHotel, cliente, n});
        if (def.Eof()) continue;
        const db::Value sigla = def["Sigla"].Get();
        // A stored booking's rows change here, as in the segments window:
        // copies of it loaded elsewhere must not write their old rows back.
        if (!cambio) cambio.emplace(g.NumeroHotel, g.NumeroPrenotazione, "Segmenti", &letta);
        db::Recordset rs = d.OpenRecordset("TipiClienti");
        if (rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ? and CodiceCliente = 0 and NSegmento = ?",
                         {g.NumeroHotel, g.NumeroPrenotazione, n})) {
            rs.Edit();
        } else {
            rs.AddNew();
            rs["CodiceCliente"] = 0;
        }
        rs["NumeroHotel"] = g.NumeroHotel;
        rs["NumeroPrenotazione"] = g.NumeroPrenotazione;
        rs["NSegmento"] = n;
        rs["Sigla"] = sigla;
        rs.Update();
    }
    if (cambio) cambio->Conferma();
}

void CopiaSegmenti(int32_t cliente) {
    core::ScritturaFinestra("Segmenti", [cliente] { ScriviSegmenti(cliente); });
}

// The RagioneSociale of a register's card under hotel 1, nullopt when none.
std::optional<std::string> RagioneSociale(const char* file, const char* tabella, int32_t codice) {
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(tabella);
    if (!rs.FindFirst("NumeroHotel = 1 and Codice = ?", {codice})) return std::nullopt;
    return rs["RagioneSociale"].AsString();
}

// A regular customer taken (from the register or the historical archive):
// linked whatever the answer, its data onto the card on Yes. A customer of
// the historical archive brings its preferences into the room line's note
// and its e-mail from its e-mail note, whatever its archived card holds.
void PrendiCliente(RIVizivNDT& s, db::Recordset& card, bool storico) {
    const bool sostituire = SostituireDati();
    core::Globals& g = G();

    s.CodiceClientePreno = static_cast<int32_t>(card["Codice"].AsLong());
    s.Label2->SetCaption("(A)");
    core::MostraNoteUrgenti(core::NotaCliente, s.CodiceClientePreno);
    s.Text1(0).SetText(card["CognomeNome"].AsString());
    if (!sostituire) return;

    // The card's phones replace the booking's: a card whose one number is
    // its second shows it as the phone and has no second phone to give, so
    // the booking keeps none (not the one of a customer taken before).
    if (!text::Trim(card["Telefono1"].AsString()).empty()) {
        s.Text1(3).SetText(card["Telefono1"].AsString());
        g.AltriDatiPreno.Telefono2 = card["Telefono2"].AsString();
    } else {
        s.Text1(3).SetText(card["Telefono2"].AsString());
        g.AltriDatiPreno.Telefono2 = " ";
    }
    CaselleDaCampi(s.Text1, card,
                   {{6, "Tariffario"}, {5, "Arrangiamento"}, {7, "Prezzo"}, {11, "Indirizzo"}, {12, "CAP"},
                    {13, "Localita"}, {14, "Provincia"}, {30, "Stato"}, {32, "Nazione"}, {25, "Commento"},
                    {34, "TipoCliente"}});

    // The notes register keeps every owner's notes under hotel 1, whatever
    // hotel the booking is for.
    {
        db::Recordset note = db::OpenDatabase("Note_Abituali.mdb").OpenRecordset("Note_Abituali");
        const auto nota = [&](int numero) -> std::string {
            return note.FindFirst("NumeroHotel = 1 and Tipo = 1 and CodiceCliente = ? and NumeroNota = ?",
                                  {s.CodiceClientePreno, numero})
                       ? note["Nota"].AsString()
                       : " ";
        };
        s.Text1(storico ? 23 : 35).SetText(nota(9998));
        if (storico)
            g.AltriDatiPreno.EMail = nota(core::NotaEmail);
        else
            g.AltriDatiPreno.EMail = card["Email"].IsNull() ? " " : text::LCase(card["Email"].AsString());
    }

    CopiaSegmenti(s.CodiceClientePreno);

    const auto ditta = static_cast<int32_t>(card["DittaAbituale"].AsLong());
    const auto agenzia = static_cast<int32_t>(card["AgenziaAbituale"].AsLong());
    const auto nomeDitta = RagioneSociale("DitteAbituali.mdb", "DitteAbituali", ditta);
    if (nomeDitta) s.Text1(1).SetText(*nomeDitta);
    // The save reads the shared value; the screen keeps its own copy in step.
    g.CodiceDittaPreno = nomeDitta ? ditta : 0;
    const auto nomeAgenzia = RagioneSociale("AgenzieAbituali.mdb", "AgenzieAbituali", agenzia);
    if (nomeAgenzia) s.Text1(2).SetText(*nomeAgenzia);
    s.CodiceAgenziaPreno = nomeAgenzia ? agenzia : 0;
}

// Offers the regular-customer cards of `d` by the name in Text1(0) and
// takes the one chosen.
void CercaAbituali(RIVizivNDT& s, db::Database d) {
    db::Recordset rs = CercaPerNome(d, "ClientiAbituali", "CognomeNome", s.Text1(0).Text());
    if (ScegliAbituale(rs, 1, forms::vbQuestion, "Clienti Abituali",
                       [](db::Recordset& r) { return TestoCliente(r, true); }) == EsitoScelta::Presa)
        PrendiCliente(s, rs, false);
}

}  // namespace

void RIVizivNDT::InvioCliente() {
    core::Globals& g = G();
    if (!(Text1(0).Text() > " ")) return;

    // A name stored before every letter was upper-cased ("NICOLò") is the
    // same name when the typed one comes back upper-cased.
    if (!g.NomeClienteCaricato.empty() && text::UCase(g.NomeClienteCaricato) != text::UCase(Text1(0).Text())) {
        const int r = MsgBox(std::string("Attenzione! Si sta modificando il nominativo del Cliente!") + CRLF + "Continuo?",
                             forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, "Modifica Dati");
        if (r == forms::vbNo)
            Text1(0).SetText(g.NomeClienteCaricato);
        else
            g.NomeClienteCaricato = Text1(0).Text();
    }

    // Unwanted customers: only their urgent notes. The list is shared by
    // every hotel, kept under hotel 1 like the register it is copied from.
    core::CercaIndesiderati([&] {
        db::Database d = db::OpenDatabase(core::FileIndesiderati);
        db::Recordset rs = CercaPerNome(d, "ClientiAbituali", "CognomeNome", Text1(0).Text());
        if (ScegliAbituale(rs, 1, forms::vbExclamation, "Clienti Indesiderati",
                           [](db::Recordset& r) { return TestoCliente(r, false); }) == EsitoScelta::Presa)
            core::MostraNoteUrgenti(core::NotaIndesiderato, static_cast<int32_t>(rs["Codice"].AsLong()));
    });

    if (db::FileExists(ArchivioStorico)) RicercaArchivio();

    CercaAbituali(*this, db::OpenDatabase("ClientiAbituali.mdb"));

    // Guests in house with this very name: one warning is enough. They are
    // looked for in the hotel the booking is for. The guest cards are the
    // front desk's: a hotel without it has none, and the file is not made.
    if (db::FileExists("Scheda_Cliente.mdb")) {
        db::Recordset rs = db::OpenDatabase("Scheda_Cliente.mdb")
                               .OpenRecordset(
                                   "SELECT * FROM Scheda_Cliente WHERE NomeCliente = ? and (Partito <> 'S' or "
                                   "Partito Is Null) ORDER BY NomeCliente",
                                   {Text1(0).Text()});
        if (rs.FindFirst("NumeroHotel = ?", {g.NumeroHotel}))
            MsgBox(rs["NomeCliente"].AsString() + CRLF + "è alloggiato nella camera " + rs["NumeroCamera"].AsString() +
                       CRLF + "dal " + core::DataDaArchivio(rs["DataArrivo"].AsString()),
                   forms::vbOKOnly + forms::vbExclamation, "Clienti Alloggiato");
    }

    Text1(1).SetFocus();
}

void RIVizivNDT::RicercaArchivio() {
    if (!db::FileExists(ArchivioStorico)) return;
    const bool presa = [&] {
        db::Database d = db::OpenDatabase(ArchivioStorico);
        db::Recordset rs = CercaPerNome(d, "ClientiAbituali", "CognomeNome", Text1(0).Text());
        if (ScegliAbituale(rs, 1, forms::vbQuestion, "Clienti Abituali",
                           [](db::Recordset& r) { return TestoCliente(r, true); }) != EsitoScelta::Presa)
            return false;
        PrendiCliente(*this, rs, true);
        return true;
    }();
    if (presa) Text1(1).SetFocus();
}

// ---- The register search shared by customers, companies and agencies ------------

db::Recordset CercaPerNome(db::Database& d, std::string_view tabella, std::string_view campoNome,
                           const std::string& testo) {
    const std::string campo(campoNome);
    return d.OpenRecordset("SELECT * FROM " + std::string(tabella) + " WHERE " + campo + " >= ? and " + campo +
                               " <= ? ORDER BY " + campo,
                           {testo, testo + '\xFF'});
}

EsitoScelta ScegliAbituale(db::Recordset& rs, std::int16_t hotel, int icona, const std::string& titolo,
                           const std::function<std::string(db::Recordset&)>& testoScheda) {
    for (bool c = rs.FindFirst("NumeroHotel = ?", {hotel}); c; c = rs.FindNext("NumeroHotel = ?", {hotel})) {
        const int r = MsgBox(testoScheda(rs), forms::vbYesNoCancel + icona + forms::vbDefaultButton1, titolo);
        if (r == forms::vbYes) return EsitoScelta::Presa;
        if (r == forms::vbCancel) return EsitoScelta::Annullata;
    }
    return EsitoScelta::Nessuna;
}

bool SostituireDati() {
    return MsgBox("Sostituire i dati nella scheda?", forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                  "Abituali") == forms::vbYes;
}

}  // namespace booking_screen
