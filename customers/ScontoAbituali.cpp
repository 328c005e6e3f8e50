// The department discounts of a customer: load, the pick of a line, the
// entry of its discount and the save of every line.
#include "customers/ScontoAbituali.h"

#include <algorithm>

#include "core/campi.h"
#include "core/esito_scrittura.h"
#include "core/globals.h"
#include "core/lettura_fallita.h"
#include "core/modifica.h"
#include "customers/aperture.h"
#include "core/valori_digitati.h"
#include "customers/scheda_archivio.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace customers {

using core::G;
using forms::MsgBox;

namespace {

const char* const Titolo = "Sconti per reparto";
const char* const RepartiDelHotel = "NumeroHotel = ?";
const char* const ScontoDelReparto = "NumeroHotel = ? and Reparto = ? and CodiceCliente = ?";

constexpr size_t Colonne = 28;  // code, blank, name, blank: the discount follows

std::string Campo(const db::Value& v) { return v.IsNull() ? std::string() : v.AsString(); }


}  // namespace

ScontoAbituali::ScontoAbituali() : Form("ScontoAbituali") {
    Disegna();
    List1.Click = [this](int) { List1_Click(); };
    Text1.GotFocus = [this](int) { Text1_GotFocus(); };
    Text1.KeyPress = [this](int, int& k) { Text1_KeyPress(k); };
    T.Click = [this](int) { T_Click(); };
}

std::string ScontoAbituali::Riga(const std::string& sigla, const std::string& descrizione, const std::string& sconto) {
    auto colonna = [](const std::string& s, size_t n) {
        std::string c = s.substr(0, n);
        c.resize(n, ' ');
        return c;
    };
    std::string riga = colonna(sigla, 6) + " " + colonna(descrizione, 20) + " ";
    // Right-aligned in three columns; a discount that needs more (12,5, as
    // the suite's other programs store it) runs on, whole: the line is read
    // back from column 29 to its end.
    if (!sconto.empty()) riga += std::string(sconto.size() < 3 ? 3 - sconto.size() : 0, ' ') + sconto;
    return riga;
}

std::string ScontoAbituali::ScontoDellaRiga(const std::string& riga) {
    return riga.size() > Colonne ? text::Trim(riga.substr(Colonne)) : std::string();
}

// Once per opening: a message box closing gives no new activation to load.
void ScontoAbituali::Form_Activate() {
    if (caricato_) return;
    caricato_ = true;
    try {
        Carica();
    } catch (const db::Error& e) {
        core::AvvisoLettura("Impossibile leggere gli sconti per reparto: ", e, Titolo,
                            forms::vbExclamation);
        Unload();
    }
}

void ScontoAbituali::Carica() {
    List1->Clear();
    letti_.clear();
    SSFrame1->SetCaption("Reparti (" + std::to_string(CodiceCliente) + ") ");
    db::Recordset reparti = db::OpenDatabase("Reparti.mdb").OpenRecordset("Select * From Reparti Order by Sigla;");
    db::Recordset sconti = db::OpenDatabase("ScoRep_Abituali.mdb").OpenRecordset("ScoRepAbi");
    const int hotel = G().NumeroHotel;
    for (bool c = reparti.FindFirst(RepartiDelHotel, {hotel}); c; c = reparti.FindNext(RepartiDelHotel, {hotel})) {
        const std::string sigla = text::Trim(Campo(reparti["Sigla"].Get()));
        std::string sconto;
        std::optional<double> letto;
        if (sconti.FindFirst(ScontoDelReparto, {hotel, sigla, CodiceCliente})) {
            letto = sconti["Sconto"].AsDouble();
            sconto = core::CifreEsatte(*letto);
        }
        letti_.emplace_back(sigla, letto);
        List1->AddItem(Riga(sigla, Campo(reparti["Descrizione"].Get()), sconto));
    }
    List1->SetFocus();
}

void ScontoAbituali::List1_Click() {
    const int i = List1->ListIndex();
    if (i < 0 || text::Trim(List1->List(i)).empty()) return;
    const std::string sconto = ScontoDellaRiga(List1->List(i));
    Text1->SetText(sconto.empty() ? std::string("0") : sconto);
    Text1->SetFocus();
}

void ScontoAbituali::Text1_GotFocus() {
    core::SelezionaTesto(*Text1);
}

void ScontoAbituali::Text1_KeyPress(int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    KeyAscii = 0;
    // Checked as every numeric box of the cards is: the line shows, and the
    // save stores, the very number typed.
    if (!core::CasellaDichiarataAccettata(*Text1, Titolo)) return;
    const int i = List1->ListIndex();
    if (i < 0) return;
    const std::string sconto = core::CifreEsatte(core::NumeroLetto(*Text1).value_or(0.0));  // blank: 0
    const std::string riga = List1->List(i);
    List1->SetList(i, Riga(riga.substr(0, 6), riga.size() > 7 ? riga.substr(7, 20) : std::string(), sconto));
    Text1->SetText("0");
}

bool ScontoAbituali::ScontiComeLetti(db::Recordset& rs) const {
    const int hotel = G().NumeroHotel;
    for (const auto& [reparto, letto] : letti_) {
        const bool trovato = rs.FindFirst(ScontoDelReparto, {hotel, reparto, CodiceCliente});
        if (trovato != letto.has_value() || (trovato && rs["Sconto"].AsDouble() != *letto)) return false;
    }
    return true;
}

void ScontoAbituali::T_Click() {
    try {
        // As a card's save: under the booking lock, and only over the
        // discounts as this window read them; another workstation's change
        // since is never written over from this older copy.
        core::BloccoPrenotazioni blocco;
        if (!blocco.Prendi(30000))
            throw db::Error(3260, "Archivio bloccato da un'altra postazione: gli sconti non sono stati registrati. "
                                  "Riprovare fra qualche istante.");
        db::Database d = db::OpenDatabase("ScoRep_Abituali.mdb");
        // All the lines or none: a failure halfway leaves the stored discounts as they were.
        db::Transaction tr(d);
        db::Recordset rs = d.OpenRecordset("ScoRepAbi");
        if (!ScontiComeLetti(rs)) {
            rs.Close();
            tr.Rollback();
            blocco.Rilascia();
            MsgBox("Gli sconti per reparto del Cliente n. " + std::to_string(CodiceCliente) +
                       " sono stati modificati da un'altra postazione dopo la lettura: nulla è stato registrato.\r\n"
                       "Gli sconti vengono riletti.",
                   forms::vbExclamation, Titolo);
            Carica();
            return;
        }
        const int hotel = G().NumeroHotel;
        for (int i = 0; i < List1->ListCount(); ++i) {
            const std::string riga = List1->List(i);
            std::string reparto = riga.substr(0, 6);
            reparto.erase(std::remove(reparto.begin(), reparto.end(), ' '), reparto.end());
            const std::string sconto = ScontoDellaRiga(riga);
            if (rs.FindFirst(ScontoDelReparto, {hotel, reparto, CodiceCliente})) {
                rs.Edit();
            } else {
                rs.AddNew();
                rs["NumeroHotel"] = hotel;
                rs["CodiceCliente"] = CodiceCliente;
                rs["Reparto"] = reparto;
            }
            // Through the cards' one routine: the number the line shows, whole.
            customers::scheda::ScriviCampo(rs["Sconto"], sconto);
            rs.Update();
        }
        tr.Commit();
    } catch (const db::Error& e) {
        if (core::NonFallitaLaScrittura(e)) throw;  // stored, or perhaps: said where every window says it
        MsgBox("Impossibile registrare gli sconti per reparto: " + e.Description(), forms::vbExclamation, Titolo);
    }
    Unload();
}

void ApriScontoAbituali(int32_t codice) {
    auto& f = forms::App().Get<ScontoAbituali>();
    f.CodiceCliente = codice;
    f.Show(forms::vbModal);
}

}  // namespace customers
