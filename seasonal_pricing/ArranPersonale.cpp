// The personal composition of an arrangement: seeded from the arrangement's
// standard items at the first opening for a quote, then items stored,
// changed and deleted one at a time. Every step opens the files it needs.
#include "seasonal_pricing/ArranPersonale.h"

#include "core/campi.h"
#include "core/colonne.h"
#include "core/composizione_preventivo.h"
#include "core/copia_programma.h"
#include "core/disponi_colonne.h"
#include "core/globals.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "core/versione.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "seasonal_pricing/aperture.h"

namespace seasonal_pricing {

using core::FormattaCampo;
using core::G;

namespace {

const char* const kFile = "ArrangiamentoPersonale.mdb";
const char* const kTabella = "ArrangiamentoPersonale";
const char* const kDelPreventivo = "NumeroHotel = ? and Preventivo = ?";
const char* const kVoceDelPreventivo = "NumeroHotel = ? and CodiceVoce = ? and Preventivo = ?";
const char* const kTitolo = "Arrangiamento";
const char* const kVoce = "NumeroHotel = ? and Codice = ?";

std::string NonVuoto(std::string s) { return text::Trim(s).empty() ? std::string(" ") : s; }

}  // namespace

void ApriArranPersonale() { forms::App().Get<ArranPersonale>().Show(forms::vbModal); }

ArranPersonale::ArranPersonale() : FinestraElenco("ArranPersonale") { Disegna(); }

void ArranPersonale::Form_Load() {
    CentreOnScreen();
    core::DisponiColonne(colonne_, {{"Codice", "CodiceVoce", 6},
                                    {"Descrizione", "Descrizione", 40},
                                    {"Qnt", "Quantita", 4, "N", "R"},
                                    {"Pcc", "Pacchetto", 4, "S", "R"}});
}

void ArranPersonale::Form_Activate() {
    auto& g = G();
    const std::string sigla = text::Trim(FormattaCampo(std::string_view(g.TestoAppoggio), 0));
    g.TestoAppoggio = sigla;
    numero_ = core::NumeroComposizione(g.NumeroPreventivo);
    // A copy whose slot another copy took clears and shows nothing under a
    // number that is no longer its own.
    if (!core::ScritturaFinestra(kTitolo, [&] { PreparaComposizione(sigla); })) {
        Unload();
        return;
    }
    CaricaLista();
    if (List1->ListCount() > 0) {
        Text1(0).SetFocus();
        return;
    }
    forms::MsgBox("Sigla Arrangiamento non corretta!", forms::vbExclamation, "Errore");
    Unload();
}

// The composition this copy left for a quote it never saved goes, so an
// unsaved quote starts afresh; a quote without a composition gets the
// arrangement's standard items with their quantities, in one transaction, so
// another workstation never sees the composition half made.
void ArranPersonale::PreparaComposizione(const std::string& sigla) {
    auto& g = G();
    core::CancellaComposizioneProvvisoria();
    db::Database d = db::OpenDatabase(kFile);
    db::Transaction tr(d);
    db::Recordset rs = d.OpenRecordset(kTabella);
    if (!rs.FindFirst(kDelPreventivo, {g.NumeroHotel, numero_})) {
        db::Recordset a = db::OpenDatabase("Arrangiamenti.mdb")
                              .OpenRecordset("SELECT * FROM Arrangiamenti WHERE NumeroHotel = ? and Sigla = ?",
                                             {g.NumeroHotel, sigla});
        for (; !a.Eof(); a.MoveNext()) {
            rs.AddNew();
            rs["NumeroHotel"] = g.NumeroHotel;
            rs["Preventivo"] = numero_;
            rs["NumeroPrenotazione"] = 0;
            rs["CodiceCliente"] = 0;
            rs["CodiceVoce"] = a["CodiceVoce"].Get();
            rs["Descrizione"] = a["Descrizione"].Get();
            // The arrangement's own quantity, as the booking made from the
            // quote will charge it (two breakfasts in a double); the clerk
            // changes it here for this quote alone.
            const double quantita = a["Quantita"].IsNull() ? 0 : a["Quantita"].AsDouble();
            rs["Quantita"] = quantita > 0 ? quantita : 1.0;
            rs["Pacchetto"] = 1;
            rs.Update();
        }
    }
    tr.Commit();
}

void ArranPersonale::CaricaLista() {
    auto& g = G();
    lette_ = core::LeggiRighe(kFile, kTabella, kDelPreventivo, {g.NumeroHotel, numero_});
    db::Recordset rs = db::OpenDatabase(kFile).OpenRecordset(kTabella);
    Label1(5).SetCaption(core::CaricaListaColonne(rs, kDelPreventivo, {g.NumeroHotel, numero_}, *List1,
                                                  Label1(4), colonne_, 9999));
}

// A write over the composition as read, refused when another workstation
// changed it since: the list and the card then show it as stored now.
bool ArranPersonale::ScriviComposizione(const std::function<void()>& scrivi) {
    bool superata = false;
    if (!core::ScritturaFinestra(kTitolo, [&] {
            superata = !core::ScriviSeComeLette(
                lette_, kTitolo,
                "La composizione del preventivo n. " + std::to_string(numero_) +
                    " è stata modificata da un'altra postazione dopo la lettura: nulla è stato registrato.\r\n"
                    "La composizione viene riletta.",
                scrivi);
        }))
        return false;
    if (!superata) return true;
    CaricaLista();
    for (int i = 0; i <= 2; ++i) Text1(i).SetText("");
    Label1(3).SetCaption("");
    descritto_.reset();
    Text1(0).SetFocus();
    return false;
}

void ArranPersonale::Text1_GotFocus(int Index) { core::SelezionaTesto(Text1(Index)); }

void ArranPersonale::Text1_KeyPress(int Index, int& KeyAscii) {
    if (core::PresoInvio(KeyAscii)) Invio(Index);
}

bool ArranPersonale::CasellaAccettata(int Index) { return core::CasellaDichiarataAccettata(Text1(Index), kTitolo); }

void ArranPersonale::Invio(int Index) {
    if (!CasellaAccettata(Index)) return;
    Text1(Index).SetText(FormattaCampo(std::string_view(Text1(Index).Text()), 1));
    switch (Index) {
    case 0: CercaVoce(); break;
    case 1: Text1(2).SetFocus(); break;
    case 2: Tasto(0).SetFocus(); break;
    default: break;
    }
}

// The item of the code field: the quote's own row first, then the charge
// items; an unknown code empties the card.
void ArranPersonale::CercaVoce() {
    auto& g = G();
    const long long codice = core::InteroLetto(Text1(0)).value_or(0);
    db::Recordset rs = db::OpenDatabase(kFile).OpenRecordset(kTabella);
    if (rs.FindFirst(kVoceDelPreventivo, {g.NumeroHotel, codice, numero_})) {
        Label1(3).SetCaption(text::Trim(rs["Descrizione"].AsString()));
        Text1(1).SetText(FormattaCampo(std::string_view(rs["Quantita"].AsString()), 1));
        Text1(2).SetText(rs["Pacchetto"].AsString());
        descritto_ = codice;
        Text1(1).SetFocus();
        return;
    }
    db::Recordset v = db::OpenDatabase("VociFattura.mdb").OpenRecordset("VociFattura");
    if (v.FindFirst(kVoce, {g.NumeroHotel, codice})) {
        Label1(3).SetCaption(text::Trim(v["Descrizione"].AsString()));
        Text1(1).SetText("1");
        Text1(2).SetText("1");
        descritto_ = codice;
        Text1(1).SetFocus();
        return;
    }
    Label1(3).SetCaption("");
    for (int i = 0; i <= 2; ++i) Text1(i).SetText("");
    descritto_.reset();
    Text1(0).SetFocus();
}

void ArranPersonale::List1_Click() {
    const int i = List1->ListIndex();
    if (i < 0) return;
    const std::string riga = List1->List(i);
    if (text::Trim(riga).empty()) return;
    Text1(0).SetText(text::Trim(text::Left(riga, 6)));
    Invio(0);
}

void ArranPersonale::Tasto_Click(int Index) {
    switch (Index) {
    case 0: Registra(); break;
    case 1: Cancella(); break;
    case 2: Unload(); break;
    default: break;
    }
}

std::optional<ArranPersonale::Scheda> ArranPersonale::LeggiScheda() {
    for (int i : {0, 1, 2})
        if (!CasellaAccettata(i)) return std::nullopt;
    for (int i = 0; i <= 2; ++i) Text1(i).SetText(FormattaCampo(std::string_view(Text1(i).Text()), 1));
    const auto codice = core::InteroLetto(Text1(0));
    const auto quantita = core::NumeroLetto(Text1(1));
    const auto pacchetto = core::NumeroLetto(Text1(2));
    if (!codice || *codice <= 0 || !quantita || *quantita <= 0 || !pacchetto) return std::nullopt;
    return Scheda{*codice, *quantita, static_cast<long long>(*pacchetto)};
}

void ArranPersonale::Registra() {
    auto& g = G();
    const auto scheda = LeggiScheda();
    if (!scheda) return;
    const long long codice = scheda->codice;

    // A code typed without Enter has not been described yet: the row takes
    // the description of its own item, never the one left on the label.
    std::string descrizione = Label1(3).Caption();
    if (descritto_ != codice) {
        descrizione.clear();
        db::Recordset r = db::OpenDatabase(kFile).OpenRecordset(kTabella);
        db::Recordset v = db::OpenDatabase("VociFattura.mdb").OpenRecordset("VociFattura");
        if (r.FindFirst(kVoceDelPreventivo, {g.NumeroHotel, codice, numero_}))
            descrizione = r["Descrizione"].AsString();
        else if (v.FindFirst(kVoce, {g.NumeroHotel, codice}))
            descrizione = v["Descrizione"].AsString();
    }

    if (!ScriviComposizione([&] {
            core::ControllaNumeroDiLavoro(numero_);
            db::Recordset rs = db::OpenDatabase(kFile).OpenRecordset(kTabella);
            core::ModificaOAggiungi(rs, kVoceDelPreventivo, {g.NumeroHotel, codice, numero_});
            rs["NumeroHotel"] = g.NumeroHotel;
            rs["Preventivo"] = numero_;
            rs["NumeroPrenotazione"] = 0;
            rs["CodiceCliente"] = 0;
            rs["CodiceVoce"] = codice;
            rs["Descrizione"] = NonVuoto(text::Trim(descrizione));
            rs["Quantita"] = scheda->quantita;
            rs["Pacchetto"] = scheda->pacchetto;
            rs.Update();
        }))
        return;

    CaricaLista();
    for (int i = 0; i <= 2; ++i) Text1(i).SetText("");
    Label1(3).SetCaption("");
    descritto_.reset();
    Text1(0).SetFocus();
}

void ArranPersonale::Cancella() {
    auto& g = G();
    const auto scheda = LeggiScheda();
    if (!scheda) return;
    if (!ScriviComposizione([&] {
            core::ControllaNumeroDiLavoro(numero_);
            db::Recordset rs = db::OpenDatabase(kFile).OpenRecordset(kTabella);
            if (rs.FindFirst(kVoceDelPreventivo, {g.NumeroHotel, scheda->codice, numero_})) rs.Delete();
        }))
        return;
    CaricaLista();
    Text1(0).SetFocus();
}

}  // namespace seasonal_pricing
