// What the two arrangement sheets do alike towards the booking screen and the quote window.
#include "charges/scheda_arrangiamento.h"

#include "charges/arrangiamento.h"

#include "core/colonne.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace charges::scheda {

void CaricaListaCampo(int campo, const std::string& listino, forms::Control& lista, forms::Control& titolo) {
    auto& g = core::G();
    const db::Params hotel{g.NumeroHotel};
    switch (campo) {
    case 0: {
        db::Recordset rs = db::OpenDatabase("Calendari.mdb").OpenRecordset("Calendari");
        core::CaricaListaColonne(rs, "NumeroHotel = ? and Sigla > ''", hotel, lista, titolo, g.ColonneLista4, 9999);
        break;
    }
    case 1: {
        db::Recordset rs = db::OpenDatabase("Tariffari.mdb").OpenRecordset("NomiTariffari");
        core::CaricaListaColonne(rs, "NumeroHotel = ? and Sigla > ''", hotel, lista, titolo, g.ColonneLista4, 9999);
        break;
    }
    case 2: {
        db::Database d = db::OpenDatabase("Arrangiamenti.mdb");
        db::Recordset rs;
        if (core::LeggiParametro(core::ParametroArrangiamentiListino) == "S" && !text::Trim(listino).empty())
            rs = d.OpenRecordset("Select * From NomiArrangiamenti Where Sigla In (Select Sigla From Arrangiamenti "
                                 "Where CodiceVoce In (Select CodiceVoce From Tariffari in 'Tariffari.mdb' "
                                 "Where Sigla = ?)) Order by Sigla;",
                                 {text::Trim(listino)});
        else
            rs = d.OpenRecordset("NomiArrangiamenti");
        core::CaricaListaColonne(rs, "NumeroHotel = ? and Sigla > ''", hotel, lista, titolo, g.ColonneLista4, 9999);
        break;
    }
    case 3: {
        db::Recordset rs =
            db::OpenDatabase("VociFattura.mdb").OpenRecordset("Select * From VociFattura Order by Codice;");
        core::CaricaListaColonne(rs, "NumeroHotel = ? and Codice > 0", hotel, lista, titolo, g.ColonneLista5, 9999);
        break;
    }
    default: break;
    }
}

void (*ApriFinestraPreventivi)() = nullptr;

// "&Preventivo": the quote made for the booking on the screen is handed to
// the quote window (number, name and booking; 0, "" and 0 when the booking
// has none).
void ConsegnaPreventivo() {
    auto& g = core::G();
    db::Recordset rs = db::OpenDatabase("Preventivi.mdb")
                           .OpenRecordset("select * from NomiPreventivi where NumeroPrenotazione = ?",
                                          {g.NumeroPrenotazione});
    if (!rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ?", {g.NumeroHotel, g.NumeroPrenotazione})) {
        g.NomePreventivo.clear();
        g.NumeroPreventivo = 0;
        g.NumeroPrenotazionePreventivo = 0;
    } else {
        g.NumeroPreventivo = static_cast<int32_t>(rs["Progressivo"].AsLong());
        g.NomePreventivo = rs["Descrizione"].IsNull() ? "" : rs["Descrizione"].AsString();
        g.NumeroPrenotazionePreventivo = g.NumeroPrenotazione;
    }
    if (ApriFinestraPreventivi) ApriFinestraPreventivi();
}

namespace {

// The key of a room as the sheet and the screen's lines name it.
std::string Chiave(const std::string& camera, const std::string& tipo, const std::string& righe = "") {
    return ChiaveCamera(camera, text::Trim(tipo), righe);
}
std::string StanzaDelFoglio() {
    const auto& g = core::G();
    return Chiave(g.CameraArrangiamento, g.TipoCameraArrangiamento, g.RigheArrangiamento);
}

forms::Form* Schermo() {
    for (forms::Form* f : forms::App().LoadedForms())
        if (f->Name() == "RIVizivNDT") return f;
    return nullptr;
}

// The screen's entry boxes, when they hold the sheet's room: the room line
// picked into them (the one the sheet was opened from) is out of the list
// until it is confirmed again.
forms::ControlArray* CaselleDellaStanza(forms::Form& schermo, const std::string& stanza) {
    using text::Trim;
    const auto& g = core::G();
    forms::ControlArray* caselle = schermo.Find("Text1");
    if (!caselle || !caselle->Exists(18) || !caselle->Exists(19) || !caselle->Exists(28)) return nullptr;
    const std::string camera = (*caselle)(18).Text();
    if (Trim(camera).empty() != Trim(g.CameraArrangiamento).empty() ||
        !text::EqualsNoCase(Chiave(camera, (*caselle)(19).Text(), g.RigheArrangiamento), stanza))
        return nullptr;
    return caselle;
}

// Whether a line of the screen's room list is the sheet's room. A line by
// type belongs to it only when the sheet was opened on a line by type;
// another line of the type keeps its own lines, and its own package days.
bool RigaDellaStanza(const std::string& riga, const std::string& stanza) {
    using text::Trim;
    if (text::Len(riga) < 172) return false;
    const std::string camera = text::Mid(riga, 12, 6);
    if (Trim(camera).empty() != Trim(core::G().CameraArrangiamento).empty()) return false;
    return text::EqualsNoCase(Chiave(camera, text::Mid(riga, 5, 6), text::Mid(riga, 295, 3)), stanza);
}

}  // namespace

// The booking screen's room lines of the sheet's room take the package days
// and offer just stored in its row, or the booking's next save would write
// back what the lines showed before. The lines keep their fixed columns:
// package days right-aligned at 162 (3), offer at 166 (6).
void AggiornaRigheSchermo(const std::string& giorni, const std::string& offerta, const std::string& arrivo) {
    using text::Trim;
    auto& g = core::G();
    const std::string stanza = StanzaDelFoglio();
    const std::string g3 = Trim(giorni), o6 = Trim(offerta);
    if (stanza.empty() || text::Len(g3) > 3 || text::Len(o6) > 6) return;
    forms::Form* f = Schermo();
    if (!f) return;
    // The boxes take them too, or the confirmation would put back the old.
    if (forms::ControlArray* caselle = CaselleDellaStanza(*f, stanza)) {
        (*caselle)(28).SetText(g3);
        g.OffertaCamera = o6;
    }
    const bool nelleCaselle = CaselleDellaStanza(*f, stanza) != nullptr;
    forms::ControlArray* liste = f->Find("List1");
    if (!liste || !liste->Exists(2)) return;
    forms::Control& lista = (*liste)(2);
    // The room booked again on other dates is another row, stored with its
    // own package days: only the line of the sheet's stay takes them. A line
    // whose dates were changed on the screen is still the sheet's when no
    // line of the room keeps the stay's arrival and the boxes hold none.
    const auto arrivoDi = [](const std::string& riga) { return core::DataArchivio(Trim(text::Mid(riga, 19, 10))); };
    bool conArrivo = false;
    for (int i = 0; i < lista.ListCount(); ++i)
        conArrivo = conArrivo || (RigaDellaStanza(lista.List(i), stanza) && arrivoDi(lista.List(i)) == Trim(arrivo));
    const bool perArrivo = !Trim(arrivo).empty() && (conArrivo || nelleCaselle);
    for (int i = 0; i < lista.ListCount(); ++i) {
        const std::string riga = lista.List(i);
        if (!RigaDellaStanza(riga, stanza)) continue;
        if (perArrivo && arrivoDi(riga) != Trim(arrivo)) continue;
        lista.SetList(i, text::Left(riga, 161) + text::PadLeft(g3, 3) + " " + text::PadLeft(o6, 6) +
                             text::Mid(riga, 172));
    }
}

std::string GiorniRigheSchermo() {
    using text::Trim;
    const std::string stanza = StanzaDelFoglio();
    forms::Form* f = Schermo();
    if (stanza.empty() || !f) return {};
    if (forms::ControlArray* caselle = CaselleDellaStanza(*f, stanza)) return Trim((*caselle)(28).Text());
    forms::ControlArray* liste = f->Find("List1");
    if (!liste || !liste->Exists(2)) return {};
    forms::Control& lista = (*liste)(2);
    for (int i = 0; i < lista.ListCount(); ++i)
        if (RigaDellaStanza(lista.List(i), stanza)) return Trim(text::Mid(lista.List(i), 162, 3));
    return {};
}

// The booking screen's billed-company box: only whether it is filled matters.
bool DittaSulloSchermo() {
    for (forms::Form* f : forms::App().LoadedForms()) {
        if (f->Name() != "RIVizivNDT") continue;
        if (auto* t = f->Find("Text1"); t && t->Exists(1)) return !text::Trim((*t)(1).Text()).empty();
    }
    return false;
}

}  // namespace charges::scheda
