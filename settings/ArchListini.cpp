// The price list archive: loading, the Enter chain of the card, leaving a
// field, list clicks, the calculator key, the five commands, dependent item
// pricing and the raises of a whole list. Every action opens the files it
// needs and closes them at its end; values reach the criteria bound.
#include "settings/ArchListini.h"
#include "settings/aperture.h"
#include "settings/listini_conti.h"
#include "settings/listini_usi.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <tuple>
#include <optional>
#include <string>
#include <vector>

#include "core/accesso.h"
#include "core/campi.h"
#include "core/colonne.h"
#include "core/disponi_colonne.h"
#include "core/esito_scrittura.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/righe_prenotazione.h"
#include "core/righe_stagione.h"
#include "core/stagione.h"
#include "core/storico.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "printing/aperture.h"

namespace settings {

using core::FormattaCampo;
using core::G;
using text::Currency;

namespace {

using namespace conti_listino;

const char* const DelHotel = "NumeroHotel = ?";
const char* const DelListino = "NumeroHotel = ? and Sigla = ?";
const char* const UnaVoce = "NumeroHotel = ? and Sigla = ? and CodiceVoce = ?";
const char* const Dipendenti = "NumeroHotel = ? and Sigla = ? and VocePrincipale = ?";
const char* const OffertaListino = "NumeroHotel = ? and Tipo = 2 and SiglaListino = ?";
// The same rows as OffertaListino, its type bound too (a recovery scope holds equalities only).
const char* const OffertaDelListino = "NumeroHotel = ? and Tipo = ? and SiglaListino = ?";
const char* const Nessuna = "<nessuna>";

db::Database Tariffari() { return db::OpenDatabase("Tariffari.mdb"); }

bool Blank(const std::string& s) { return s <= " "; }

std::string Norm(const std::string& s, int modo) { return FormattaCampo(std::string_view(s), modo); }

Currency Importo(const std::string& s) { return text::ParseItalianAmount(s).value_or(Currency{}); }

// An item's price: no sign (a reduction is signed by the line that charges
// it), and no more than the ten characters of its box hold.
constexpr core::LimitiValore LimitiImporto{"Importo", Currency{}, Currency::FromRaw(99'999'999'900), 2};

// The code a box holds as its one check read it; -1 (never stored) when it
// refuses the text.
long long Codice(const forms::Control& casella) { return core::InteroLetto(casella).value_or(-1); }

// Table values go into the fields as plain numbers, the decimal comma only.
std::string Numero(const db::Field& f) {
    return text::Replace(f.AsCurrency().ToString(), ".", ",");
}

// The percentage the box holds, once checked a whole number (Rifiuto).
int Percentuale(const std::string& s) {
    const double v = std::round(Importo(s).ToDouble());
    return static_cast<int16_t>(std::fmax(-32768, std::fmin(32767, v)));
}

// The refusal of a box the layout declared as taking a code or a number;
// nullopt when it is accepted (or takes no number). An item's amounts keep
// the two decimals the list shows, whatever their column holds: more are
// refused naming the box, never rounded into another number.
std::optional<std::string> Rifiuto(const forms::Control& casella) {
    if (auto rifiuto = core::RifiutoDichiarato(casella)) return rifiuto;
    const auto d = core::Dichiarazione(casella);
    if (!d || d->colonna.empty() || core::TipoColonna(d->file, d->tabella, d->colonna).kind != db::Kind::Currency)
        return std::nullopt;
    const auto v = core::ValoreDigitato(casella.Text());
    if (v && Arrotonda(*v, 2) != *v) return "Il Campo '" + d->nome + "' accetta al massimo due decimali!";
    return std::nullopt;
}

// The main item an item of a list depends on: none (0), or an item of the
// same list whose own chain of main items never leads back to the item. A
// dependence on itself would add its variation again at every save.
std::optional<std::string> PrincipaleRifiutata(int hotel, const std::string& sigla, long long voce,
                                               long long principale) {
    if (principale <= 0) return std::nullopt;
    const std::string campo = "Il Campo 'Voce Princ.' ";
    const std::string circolare = campo + "non può indicare la voce stessa, né una voce che dipende da essa!";
    if (principale == voce) return circolare;
    std::map<long long, long long> principali;
    db::Recordset rs = Tariffari().OpenRecordset("Tariffari");
    for (rs.FindFirst(DelListino, {hotel, sigla}); !rs.NoMatch(); rs.FindNext(DelListino, {hotel, sigla}))
        principali[rs["CodiceVoce"].AsLong()] = rs["VocePrincipale"].IsNull() ? 0 : rs["VocePrincipale"].AsLong();
    if (!principali.count(principale)) return campo + "indica una voce che non è nel listino!";
    long long passo = principale;
    for (size_t n = 0; n <= principali.size(); ++n) {
        const auto it = principali.find(passo);
        if (it == principali.end() || it->second <= 0) return std::nullopt;
        passo = it->second;
        if (passo == voce) return circolare;
    }
    return circolare;  // a chain that goes round without the item: stored so elsewhere, never added to
}

// An item's new price that its own box would refuse, said as the change
// refusing it (`nonEseguita`: "Aumento non eseguito"); nullopt when taken.
std::optional<std::string> PrezzoRifiutato(const char* nonEseguita, long long voce, Conteggio prezzo) {
    if (InUnImporto(prezzo) && core::ValoreNeiLimiti(Currency::FromRaw(static_cast<int64_t>(prezzo)), LimitiImporto))
        return std::nullopt;
    return std::string(nonEseguita) + ": la voce " + std::to_string(voce) + " avrebbe un importo di " + Cifre(prezzo) +
           ", mentre l'importo deve essere un numero fra 0,00 e 9.999.999,99 con due decimali.";
}

// A price the check above took, as its column holds it.
Currency Preso(Conteggio prezzo) { return Currency::FromRaw(static_cast<int64_t>(prezzo)); }

// What a change of a price list says when it cannot be made.
struct AvvisiListino {
    std::string titolo;
    const char* nonRiuscita;  // "Cancellazione non riuscita"
    const char* nonFatto;     // "il listino non è stato cancellato"
};

// Every change of one price list's rows (its heading, its items, its offer
// link) is one change, all or nothing, under the booking lock: a write
// refused halfway puts every row back, and the box says what happened.
// `scrivi` runs inside the change and returns whether what it wrote stands
// (false: nothing to write, or a check refused it; nothing is kept). True
// when the change was stored.
bool CambiaListino(int hotel, const std::string& sigla, const char* operazione, const AvvisiListino& avvisi,
                   const std::function<bool()>& scrivi) {
    try {
        core::BloccoPrenotazioni blocco;
        if (blocco.Prendi(30000)) {
            core::ModificaPrenotazione modifica(operazione);
            modifica.Ambito("Tariffari.mdb", "NomiTariffari", DelListino, {hotel, sigla});
            modifica.Ambito("Tariffari.mdb", "Tariffari", DelListino, {hotel, sigla});
            modifica.Ambito("RifOfferteS.mdb", "RifOfferteS", OffertaDelListino, {hotel, 2, sigla});
            modifica.Inizia();
            if (!scrivi()) return false;
            modifica.Conferma();
            return true;
        }
    } catch (const db::Error& e) {
        if (core::NonFallitaLaScrittura(e)) throw;  // stored, or perhaps: said where every window says it
        forms::MsgBox(std::string(avvisi.nonRiuscita) + ", il listino non è stato modificato.\r\n" + e.Description(),
                      forms::vbCritical, avvisi.titolo);
        return false;
    }
    forms::MsgBox(std::string("Archivio bloccato da un'altra postazione: ") + avvisi.nonFatto +
                      ". Riprovare fra qualche istante.",
                  forms::vbExclamation, avvisi.titolo);
    return false;
}

// The price list's heading row, changed or added.
void ScriviTestata(db::Recordset& testate, int hotel, const std::string& sigla, const std::string& nome) {
    core::ModificaOAggiungi(testate, DelListino, {hotel, sigla});
    testate["NumeroHotel"] = hotel;
    testate["Sigla"] = sigla;
    testate["Descrizione"] = nome;
    testate.Update();
}

}  // namespace

ArchListini::ArchListini() : Form("ArchListini") {
    Disegna();
    Text1.GotFocus = [this](int i) { Text1_GotFocus(i); };
    Text1.LostFocus = [this](int i) { Text1_LostFocus(i); };
    Text1.KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    Text1.KeyDown = [this](int i, int& k, int s) { Text1_KeyDown(i, k, s); };
    List1.Click = [this](int) { List1_Click(); };
    List2.Click = [this](int) { List2_Click(); };
    List3.Click = [this](int) { List3_Click(); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

std::string ArchListini::Sigla() const { return Text1(0).Text(); }

void ArchListini::Form_Activate() {
    if (!G().SiglaListinoIniziale.empty()) {
        Text1(0).SetText(G().SiglaListinoIniziale);
        Invio(0);
    }
    Text1(0).SetFocus();
}

void ArchListini::Form_Load() {
    CentreOnScreen();
    ImpostaColonne();
    {
        db::Database d = Tariffari();
        CaricaVoci(d);
    }
    {
        db::Recordset rs = db::OpenDatabase("VociFattura.mdb").OpenRecordset("VociFattura");
        core::CaricaListaColonne(rs, DelHotel, {G().NumeroHotel}, *List3, *Label3, G().ColonneLista2, 9999);
    }
    {
        db::Database d = Tariffari();
        CaricaListini(d);
        CaricaCombo1(d);
    }
    Combo2->Clear();
    Combo2->AddItem(Nessuna);
    db::Recordset rs = db::OpenDatabase("OfferteSpeciali.mdb").OpenRecordset("OfferteSpeciali");
    for (rs.FindFirst(DelHotel, {G().NumeroHotel}); !rs.NoMatch(); rs.FindNext(DelHotel, {G().NumeroHotel}))
        Combo2->AddItem(text::PadRight(text::Trim(rs["Sigla"].AsString()), 6) + " " + rs["Descrizione"].AsString());
    Combo2->SetListIndex(0);
}

void ArchListini::ImpostaColonne() {
    core::DisponiColonne(G().ColonneLista1, {{"Codice", "CodiceVoce", 6, "S", "R"},
                                             {"Descrizione", "Descrizione", 30},
                                             {"Importo", "Importo", 10, "N", "R"}});
    core::DisponiColonne(G().ColonneLista2, {{"Codice", "Codice", 6, "N", "R"},
                                             {"Descrizione", "Descrizione", 40},
                                             {"Prezzo", "Importo", 10, "N", "R"}});
    core::DisponiColonne(G().ColonneLista3, {{"Sigla", "Sigla", 7}, {"Descrizione", "Descrizione", 40}});
}

void ArchListini::CaricaVoci(db::Database& d) {
    db::Recordset rs = d.OpenRecordset("Tariffari");
    core::CaricaListaColonne(rs, DelListino, {G().NumeroHotel, Sigla()}, *List1, *Label2, G().ColonneLista1, 9999);
}

void ArchListini::CaricaListini(db::Database& d) {
    db::Recordset rs = d.OpenRecordset("NomiTariffari");
    core::CaricaListaColonne(rs, DelHotel, {G().NumeroHotel}, *List2, *Label4, G().ColonneLista3, 9999);
}

void ArchListini::CaricaCombo1(db::Database& d) {
    Combo1->Clear();
    db::Recordset rs = d.OpenRecordset("NomiTariffari");
    for (rs.FindFirst(DelHotel, {G().NumeroHotel}); !rs.NoMatch(); rs.FindNext(DelHotel, {G().NumeroHotel}))
        Combo1->AddItem(text::PadRight(rs["Sigla"].AsString(), 6) + " - " + rs["Descrizione"].AsString());
    if (Combo1->ListCount() > 0 && !Combo1->List(0).empty()) Combo1->SetListIndex(0);
}

void ArchListini::CaricaListino() {
    db::Database d = Tariffari();
    db::Recordset rs = d.OpenRecordset("NomiTariffari");
    Text1(1).SetText(rs.FindFirst(DelListino, {G().NumeroHotel, Sigla()}) ? rs["Descrizione"].AsString() : "");
    for (int i = 2; i <= 6; ++i) Text1(i).SetText("");
    CaricaVoci(d);
}

void ArchListini::CaricaOfferta() {
    db::Recordset rs = db::OpenDatabase("RifOfferteS.mdb").OpenRecordset("RifOfferteS");
    if (!rs.FindFirst(OffertaListino, {G().NumeroHotel, Sigla()})) {
        Combo2->SetListIndex(0);
        return;
    }
    const std::string offerta = rs["Sigla"].AsString();
    for (int i = 1; i < Combo2->ListCount(); ++i) {
        if (text::Trim(text::Left(Combo2->List(i), 6)) == offerta) {
            Combo2->SetListIndex(i);
            return;
        }
    }
    Combo2->SetListIndex(-1);
}

void ArchListini::CaricaVoce() {
    if (Blank(Sigla())) {
        Text1(2).SetText("");
        return;
    }
    const long long codice = Codice(Text1(2));
    letta_ = core::LeggiRighe("Tariffari.mdb", "Tariffari", DelListino, {G().NumeroHotel, Sigla()});
    {
        db::Recordset rs = db::OpenDatabase("VociFattura.mdb").OpenRecordset("VociFattura");
        if (rs.FindFirst("NumeroHotel = ? and Codice = ?", {G().NumeroHotel, codice})) {
            Label1(7).SetCaption(rs["Descrizione"].AsString());
            Text1(3).SetText(Numero(rs["Importo"]));
        } else {
            Label1(7).SetCaption("");
        }
    }
    db::Recordset rs = Tariffari().OpenRecordset("Tariffari");
    if (rs.FindFirst(UnaVoce, {G().NumeroHotel, Sigla(), codice})) {
        Text1(3).SetText(Numero(rs["Importo"]));
        Text1(4).SetText(rs["VocePrincipale"].AsString());
        Text1(5).SetText(rs["VariazionePercentuale"].AsString());
        Text1(6).SetText(Numero(rs["VariazioneImporto"]));
    } else {
        for (int i = 4; i <= 6; ++i) Text1(i).SetText("0");
    }
}

// The main item of the card: refused naming its box, the cursor to it.
bool ArchListini::VocePrincipaleAccettata() {
    const auto rifiuto = PrincipaleRifiutata(G().NumeroHotel, Sigla(), Codice(Text1(2)), Codice(Text1(4)));
    if (!rifiuto) return true;
    forms::MsgBox(*rifiuto, forms::vbExclamation, Caption());
    Text1(4).SetFocus();
    return false;
}

void ArchListini::Text1_GotFocus(int Index) { core::SelezionaTesto(Text1(Index)); }

void ArchListini::Text1_KeyPress(int Index, int& KeyAscii) {
    if (core::PresoInvio(KeyAscii)) Invio(Index);
}

// A numeric box that holds what it cannot store says so and keeps the
// focus with its text as typed; true when the box is accepted.
bool ArchListini::CasellaAccettata(int Index) {
    const std::optional<std::string> rifiuto = Rifiuto(Text1(Index));
    if (!rifiuto) return true;
    forms::MsgBox(*rifiuto, forms::vbExclamation, Caption());
    Text1(Index).SetFocus();
    return false;
}

void ArchListini::Invio(int Index) {
    if (!CasellaAccettata(Index)) return;
    Text1(Index).SetText(Norm(Text1(Index).Text(), Index <= 1 ? 0 : 1));
    switch (Index) {
    case 0:
        CaricaListino();
        CaricaOfferta();
        Text1(1).SetFocus();
        break;
    case 1: Text1(2).SetFocus(); break;
    case 2:
        CaricaVoce();
        Text1(3).SetFocus();
        break;
    case 4:
        if (!VocePrincipaleAccettata()) return;
        Text1(5).SetFocus();
        break;
    case 3:
    case 5: Text1(Index + 1).SetFocus(); break;
    case 6: Registra(); break;
    case 7: Aumenta(true); break;
    case 8: Aumenta(false); break;
    }
}

void ArchListini::Text1_LostFocus(int Index) {
    if (Index >= 7) return;
    // Left as typed: the save then refuses it, naming the box.
    if (Rifiuto(Text1(Index))) return;
    Text1(Index).SetText(Norm(Text1(Index).Text(), Index <= 1 ? 0 : 1));
    if (Index == 0) CaricaListino();
    if (Index == 2) CaricaVoce();
}

void ArchListini::Text1_KeyDown(int /*Index*/, int& KeyCode, int /*Shift*/) {
    if (KeyCode != forms::vbKeyF9) return;
    // One calculator for the whole run: a press while it runs brings it to
    // the front (where the desktop does not let it, nothing happens).
    process::Launcher& l = process::CurrentLauncher();
    if (!core::G().TaskEuroC.empty() && l.TaskRunning(core::G().TaskEuroC)) {
        l.ActivateTask(core::G().TaskEuroC);
        return;
    }
    std::string errore;
    if (!l.StartTask("EuroC.exe", {}, core::G().TaskEuroC, errore)) forms::MsgBox(errore, forms::vbExclamation, Caption());
}

void ArchListini::VoceDaLista(const std::string& riga) {
    Text1(2).SetText(std::to_string(static_cast<long long>(text::Val(text::Left(riga, 6)))));
    Text1(2).SetFocus();
    Invio(2);
}

void ArchListini::List1_Click() {
    const int i = List1->ListIndex();
    VoceDaLista(i >= 0 ? List1->List(i) : "");
}

void ArchListini::List2_Click() {
    const int i = List2->ListIndex();
    if (i < 0 || List2->List(i).empty()) return;
    Text1(0).SetText(text::Left(List2->List(i), 6));
    Invio(0);
}

void ArchListini::List3_Click() {
    const int i = List3->ListIndex();
    if (Blank(Sigla()) || i < 0) return;
    VoceDaLista(List3->List(i));
}

void ArchListini::Tasto_Click(int Index) {
    switch (Index) {
    case 0: Registra(); break;
    case 1: Cancella(); break;
    case 2: Stampa(); break;
    case 3: Unload(); break;
    case 4: Copia(); break;
    }
}

void ArchListini::Registra() {
    // Checked before the card is normalised, which keeps only digits and
    // rounds amounts to the cent.
    // The item's boxes; the raises of a whole list are read at their own Enter.
    for (int i = 2; i <= 6; ++i)
        if (!CasellaAccettata(i)) return;
    const int modi[] = {0, 0, 1, 2, 1, 1, 2};
    for (int i = 0; i <= 6; ++i) Text1(i).SetText(Norm(Text1(i).Text(), modi[i]));
    const std::string sigla = Sigla(), nome = Text1(1).Text();
    const long long codice = Codice(Text1(2));
    if (Blank(sigla) || Blank(nome) || codice <= 0) return;
    const int hotel = G().NumeroHotel;
    if (!VocePrincipaleAccettata()) return;

    // A dependent item's price is counted from its main item's before it is
    // checked: the price checked is the one written, and a refused one
    // leaves the heading and the offer link as they were too.
    const long long principale = Codice(Text1(4));
    const bool dipendente = principale > 0;
    if (dipendente) {
        db::Recordset voci = Tariffari().OpenRecordset("Tariffari");
        CalcolaPrezzo(1, voci);
    }
    if (!core::ValoreAccettato(Text1(3).Text(), LimitiImporto, Caption())) {
        Text1(3).SetFocus();
        return;
    }

    // An offer box showing nothing (a link to an offer no longer listed)
    // keeps the stored link, as "<nessuna>" does, instead of blanking it.
    const std::string offerta = Combo2->Text();
    std::optional<std::string> rifiuto;
    // The card read its item with the list as it then stood; a list another
    // workstation changed since is not written over from that reading.
    const bool letto = letta_ && letta_->valori == db::Params{hotel, sigla};
    bool superata = false;
    const bool fatto = CambiaListino(
        hotel, sigla, "Registra Tariffario", {Caption(), "Registrazione non riuscita", "il listino non è stato modificato"},
        [&] {
            if (letto && !core::ComeLette(*letta_)) {
                superata = true;
                return false;
            }
            db::Database d = Tariffari();
            db::Recordset voci = d.OpenRecordset("Tariffari");
            // The main item takes its dependants with it at prices their
            // own box takes, or nothing of the card is written.
            if (!dipendente)
                PerOgniDipendente(voci, [&](Conteggio nuovo) {
                    if (!rifiuto) rifiuto = PrezzoRifiutato("Registrazione non eseguita", voci["CodiceVoce"].AsLong(), nuovo);
                });
            if (rifiuto) return false;

            db::Recordset testate = d.OpenRecordset("NomiTariffari");
            ScriviTestata(testate, hotel, sigla, nome);
            core::FallisciSe("registra-listino-offerta");
            if (offerta != Nessuna && !offerta.empty()) {
                db::Recordset rs = db::OpenDatabase("RifOfferteS.mdb").OpenRecordset("RifOfferteS");
                core::ModificaOAggiungi(rs, OffertaListino, {hotel, sigla});
                rs["NumeroHotel"] = hotel;
                rs["Sigla"] = text::Trim(text::Left(offerta, 6));
                rs["Descrizione"] = text::Trim(text::Mid(offerta, 8));
                rs["Tipo"] = 2;
                rs["CodiceDitta"] = 0;
                rs["SiglaListino"] = sigla;
                rs.Update();
            }
            core::FallisciSe("registra-listino-dipendenti");
            if (!dipendente) CalcolaPrezzo(2, voci);
            core::FallisciSe("registra-listino-voce");

            core::ModificaOAggiungi(voci, UnaVoce, {hotel, sigla, codice});
            voci["NumeroHotel"] = hotel;
            voci["Sigla"] = sigla;
            voci["Descrizione"] = Label1(7).Caption();
            voci["CodiceVoce"] = codice;
            voci["Importo"] = Importo(Text1(3).Text());
            voci["VocePrincipale"] = principale;
            voci["VariazionePercentuale"] = Percentuale(Text1(5).Text());
            voci["VariazioneImporto"] = Importo(Text1(6).Text());
            voci.Update();
            core::FallisciSe("registra-listino-fine");
            return true;
        });
    if (rifiuto) {
        forms::MsgBox(*rifiuto, forms::vbExclamation, Caption());
        Text1(3).SetFocus();
        return;
    }
    if (superata) {
        forms::MsgBox("Il listino " + text::Trim(sigla) +
                          " è stato modificato da un'altra postazione dopo la lettura: nulla è stato registrato.\r\n"
                          "La voce viene riletta.",
                      forms::vbExclamation, Caption());
        CaricaVoce();
        Text1(3).SetFocus();
        return;
    }
    // Not stored: the card stays as typed, for the clerk to try again.
    if (!fatto) return;

    db::Database d = Tariffari();
    CaricaListini(d);
    CaricaVoci(d);
    for (int i = 2; i <= 6; ++i) Text1(i).SetText("");
    Label1(7).SetCaption("");
    CaricaCombo1(d);
    Text1(2).SetFocus();
}

void ArchListini::CalcolaPrezzo(int Modo, db::Recordset& voci) {
    if (Modo == 1) {
        if (!voci.FindFirst(UnaVoce, {G().NumeroHotel, Sigla(), Codice(Text1(4))})) return;
        const auto nuovo =
            Prezzo(voci["Importo"].AsCurrency(), Percentuale(Text1(5).Text()), Importo(Text1(6).Text()));
        // Beyond what an amount holds, the box shows the price in full, for its check to refuse.
        if (nuovo) Text1(3).SetText(InUnImporto(*nuovo) ? text::Format(Preso(*nuovo), "0.00") : Cifre(*nuovo));
        return;
    }
    PerOgniDipendente(voci, [&](Conteggio nuovo) {
        voci.Edit();
        voci["Importo"] = Preso(nuovo);
        voci.Update();
    });
}

void ArchListini::PerOgniDipendente(db::Recordset& voci, const std::function<void(Conteggio)>& azione) {
    const Currency base = Importo(Text1(3).Text());
    const db::Params criterio{G().NumeroHotel, Sigla(), Codice(Text1(2))};
    for (voci.FindFirst(Dipendenti, criterio); !voci.NoMatch(); voci.FindNext(Dipendenti, criterio)) {
        const auto nuovo = Prezzo(base, static_cast<int>(voci["VariazionePercentuale"].AsLong()),
                                  voci["VariazioneImporto"].AsCurrency());
        if (nuovo) azione(*nuovo);
    }
}

void ArchListini::Aumenta(bool percentuale) {
    const int campo = percentuale ? 7 : 8;
    // Read as its check read it; a blank box raises nothing.
    const std::optional<Currency> valore =
        text::Trim(Text1(campo).Text()).empty() ? std::nullopt : core::ValoreDigitato(Text1(campo).Text());
    if (valore) {
        const int hotel = G().NumeroHotel;
        const std::string sigla = text::Trim(Sigla());
        const db::Params criterio{hotel, sigla};
        const auto nuovo = [&](db::Recordset& voci) {
            const Currency importo = voci["Importo"].AsCurrency();
            return percentuale ? Aumentato(importo, *valore) : Conteggio(importo.Raw()) + valore->Raw();
        };
        std::optional<std::string> rifiuto;
        const bool fatto = CambiaListino(
            hotel, sigla, "Aumenta Tariffario", {Caption(), "Aumento non riuscito", "il listino non è stato modificato"},
            [&] {
                db::Recordset voci = Tariffari().OpenRecordset("Tariffari");
                // Every price the raise would give is one the item's own box
                // takes, or nothing is raised: a list is never left with a
                // price no item could be saved with.
                for (voci.FindFirst(DelListino, criterio); !voci.NoMatch() && !rifiuto;
                     voci.FindNext(DelListino, criterio))
                    rifiuto = PrezzoRifiutato("Aumento non eseguito", voci["CodiceVoce"].AsLong(), nuovo(voci));
                if (rifiuto) return false;
                for (voci.FindFirst(DelListino, criterio); !voci.NoMatch(); voci.FindNext(DelListino, criterio)) {
                    const Currency prezzo = Preso(nuovo(voci));
                    voci.Edit();
                    voci["Importo"] = prezzo;
                    voci.Update();
                    core::FallisciSe("aumenta-listino-voce");
                }
                return true;
            });
        if (!fatto) {
            // Nothing raised: the box keeps the figure, for the clerk to try again.
            if (rifiuto) forms::MsgBox(*rifiuto, forms::vbExclamation, Caption());
            Text1(campo).SetFocus();
            return;
        }
    }
    db::Database d = Tariffari();
    CaricaVoci(d);
    Text1(campo).SetText("");
}

void ArchListini::Cancella() {
    // An item code that is no number names no item: refused before the
    // question, never read as another item's.
    if (!CasellaAccettata(2)) return;
    // What the card shows as the clerk confirms decides: the operator's
    // prompt activates the window again, and an opening on a given list
    // then shows that list afresh, its item box emptied.
    const std::string voce = Text1(2).Text();
    const long long codice = Codice(Text1(2));
    const std::string listino = Sigla();
    if (!core::ConfermaCancellazione("Cancella Tariffari")) return;
    const int hotel = G().NumeroHotel;
    const std::string operatore = Norm(G().OperatoreCorrente, 0);
    if (!text::Trim(voce).empty()) {
        {
            db::Recordset voci = Tariffari().OpenRecordset("Tariffari");
            if (!voci.FindFirst(UnaVoce, {hotel, listino, codice})) return;
            // Deleted first: a deletion that fails leaves no log row claiming it.
            voci.Delete();
            core::ScriviStorico("AB", operatore,
                                text::Trim("Cancellato Voce di Tariffario : " + Norm(voce, 1) + " in " +
                                           Norm(listino, 0)));
        }
        Invio(0);
        return;
    }
    if (text::Trim(listino).empty()) return;
    const std::string sigla = text::Trim(listino);
    if (const std::vector<std::string> usi = UsiDelListino(hotel, sigla); !usi.empty()) {
        forms::MsgBox(ListinoInUso(sigla, usi), forms::vbExclamation, "Cancella Tariffari");
        return;
    }
    if (!CancellaListino(hotel, sigla)) return;
    core::ScriviStorico("AB", operatore, "Cancellato Tariffario : " + Norm(listino, 0));
    db::Database d = Tariffari();
    for (int i = 0; i <= 6; ++i) Text1(i).SetText("");
    Combo2->SetListIndex(0);
    CaricaListini(d);
    CaricaVoci(d);
    CaricaCombo1(d);
}

// The heading, its items and its offer link go as one change. False when
// nothing was deleted (no heading; a failure, said there).
bool ArchListini::CancellaListino(int hotel, const std::string& sigla) {
    return CambiaListino(
        hotel, sigla, "Cancella Tariffario",
        {"Cancella Tariffari", "Cancellazione non riuscita", "il listino non è stato cancellato"}, [&] {
            db::Database d = Tariffari();
            if (!d.OpenRecordset("NomiTariffari").FindFirst(DelListino, {hotel, sigla})) return false;
            d.Execute(std::string("DELETE FROM NomiTariffari WHERE ") + DelListino, {hotel, sigla});
            core::FallisciSe("cancella-listino-voci");
            d.Execute(std::string("DELETE FROM Tariffari WHERE ") + DelListino, {hotel, sigla});
            core::FallisciSe("cancella-listino-offerta");
            // The offer goes with its list: left behind, it would be the offer of
            // a new list typed later under the same code, which nobody gave it.
            db::OpenDatabase("RifOfferteS.mdb")
                .Execute(std::string("DELETE FROM RifOfferteS WHERE ") + OffertaDelListino, {hotel, 2, sigla});
            core::FallisciSe("cancella-listino-fine");
            return true;
        });
}

void ArchListini::Copia() {
    const int hotel = G().NumeroHotel;
    const std::string sigla = Sigla(), nome = Text1(1).Text();
    if (Blank(sigla) || Blank(nome)) return;
    const std::string origine = text::RTrim(text::Left(Combo1->Text(), 6));
    const bool fatto = CambiaListino(
        hotel, sigla, "Copia Tariffario", {Caption(), "Copia non riuscita", "il listino non è stato modificato"}, [&] {
            db::Database d = Tariffari();
            db::Recordset testate = d.OpenRecordset("NomiTariffari");
            ScriviTestata(testate, hotel, sigla, nome);
            db::Recordset sorgente = d.OpenRecordset("Tariffari");
            db::Recordset scrittura = Tariffari().OpenRecordset("Tariffari");
            const db::Params criterio{hotel, origine};
            for (sorgente.FindFirst(DelListino, criterio); !sorgente.NoMatch();
                 sorgente.FindNext(DelListino, criterio)) {
                const long long codice = sorgente["CodiceVoce"].AsLong();
                core::ModificaOAggiungi(scrittura, UnaVoce, {hotel, sigla, codice});
                scrittura["NumeroHotel"] = sorgente["NumeroHotel"];
                scrittura["Sigla"] = sigla;
                for (const char* f : {"Descrizione", "CodiceVoce", "Importo", "VocePrincipale",
                                      "VariazionePercentuale", "VariazioneImporto"})
                    scrittura[f] = sorgente[f];
                scrittura.Update();
                core::FallisciSe("copia-listino-voce");
            }
            return true;
        });
    if (!fatto) return;
    db::Database d = Tariffari();
    CaricaListini(d);
    CaricaVoci(d);
}

void ArchListini::Stampa() {
    G().NomeStampa = "Tariffari";
    printing::ApriStampa();
}

void ApriArchListini(const std::string& siglaIniziale) {
    core::G().SiglaListinoIniziale = siglaIniziale;
    forms::App().Get<ArchListini>().Show(forms::vbModal);
}

}  // namespace settings
