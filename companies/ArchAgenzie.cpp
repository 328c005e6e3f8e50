// The agency register: opening, the agency list, the card loaded from a line,
// the save with its change log, and the commands of the button column. Every
// event opens the files it needs and closes them; every value reaches the
// criteria bound.
#include "companies/ArchAgenzie.h"

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "companies/agenzie.h"
#include "companies/aperture.h"
#include "core/accesso.h"
#include "core/campi.h"
#include "core/codici_registro.h"
#include "core/colonne.h"
#include "core/disponi_colonne.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/note_urgenti.h"
#include "core/storico.h"
#include "core/testo.h"
#include "customers/aperture.h"
#include "customers/scheda_archivio.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "printing/aperture.h"
#include "printing/parametri_stampa.h"
#include "settings/aperture.h"

namespace companies {

using core::FormattaCampo;
using core::G;
using forms::MsgBox;

namespace {

const char* const TitoloArchivio = "Archivio Agenzie";
const char* const Seleziona = "SELECT * FROM AgenzieAbituali WHERE ";
const char* const PerCodice = "NumeroHotel = ? and Codice = ?";
const char* const Tutte = "NumeroHotel = ?";

// The captions of the buttons, by index: the access codes are keyed by them.
const std::array<const char*, 10> Titoli{"&Registra", "&Cancella", "&Stampa",  "&Note",     "&Fatturato",
                                         "S&oggiorni", "&Esci",     "&Inserisci", "&Trova", "Colori"};

// The field of the register each card box shows, by Text1 index.
const std::array<const char*, 25> CampiScheda{
    "Codice",        "RagioneSociale", "Indirizzo",     "Localita",        "CAP",
    "Provincia",     "Nazione",        "Lingua",        "PartitaIva",      "CodiceFiscale",
    "Telefono1",     "Telefono2",      "Telefono3",     "Fax",             "DataContratto",
    "Commissione",   "TipoAgenzia",    "Interlocutore", "DataUltimoArrivo", "DataInserimento",
    "TipoFatturazione", "TipoPagamento", "TipoSaldo",   "Tariffario",      "Email"};

// The order the save writes the fields in, by Text1 index.
const std::array<int, 24> OrdineScrittura{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                          13, 14, 15, 16, 17, 20, 21, 22, 23, 18, 19, 24};

bool CampoData(int i) { return i == 14 || i == 18 || i == 19; }

// Where Enter goes from each box; 0 is the button "&Registra".
int Successivo(int i) {
    switch (i) {
    case 19: return 23;
    case 23: return 20;
    case 22: return 24;
    case 24: return 0;
    default: return i + 1;
    }
}

using customers::scheda::DataRegistro;
using customers::scheda::DataScheda;
using customers::scheda::Numero;
using customers::scheda::Oggi;

// Runs an event's work; a data-layer failure is told and the screen keeps
// what it showed.
void Protetto(const std::function<void()>& lavoro) { customers::scheda::Protetto(TitoloArchivio, lavoro); }

}  // namespace

ArchAgenzie::ArchAgenzie() : FinestraScheda("ArchAgenzie") {
    Disegna();
}

void ArchAgenzie::Form_Load() {
    CentreOnScreen();
    AgenziaCaricata = 0;
    Text1(0).SetEnabled(false);
    // The code column holds seven digits: a click reads the code back from it.
    core::DisponiColonne(ColonneAgenzie, {{"Nome", "RagioneSociale", 20},
                                          {"Codice", "Codice", 8, "S", "R"},
                                          {"Indirizzo", "Indirizzo", 20},
                                          {"Località", "Localita", 20},
                                          {"C.A.P.", "CAP", 10},
                                          {"Pv", "Provincia", 3},
                                          {"Naz", "Nazione", 3}});
    Protetto([this] { CaricaLista(Tutte, {1}); });
    // The register opens on a new card, so that what is typed is stored under the next code.
    Inserisci();
}

void ArchAgenzie::CaricaLista(const std::string& criterio, const db::Params& valori) {
    customers::scheda::CaricaLista(FileAgenzie, "AgenzieAbituali", "RagioneSociale", {criterio, valori}, *List1,
                                   *Label2, ColonneAgenzie, RigheListaAgenzie);
}

int32_t ArchAgenzie::CodiceScheda() const { return static_cast<int32_t>(Numero(text::Trim(Text1(0).Text()))); }

void ArchAgenzie::List1_Click() {
    if (List1->ListIndex() < 0) return;
    const std::string riga = List1->List(List1->ListIndex());
    const auto codice = static_cast<int32_t>(Numero(text::Trim(text::Mid(riga, 21, 9))));
    Protetto([&] { CaricaScheda(codice); });
}

void ArchAgenzie::CaricaScheda(int32_t codice) {
    db::Database d = db::OpenDatabase(FileAgenzie);
    // Read before the card: a save made meanwhile is then seen as a change.
    std::string versione = customers::scheda::VersioneScheda(FileAgenzie, codice);
    db::Recordset rs = d.OpenRecordset(std::string(Seleziona) + PerCodice, {1, codice});
    if (rs.Eof()) return;
    ApriSchedaRegistrata();
    AgenziaCaricata = 1;
    codiceCaricato_ = codice;
    versioneLetta_ = std::move(versione);
    for (int i = 0; i <= 23; ++i) {
        const std::string v = customers::scheda::TestoCampo(rs[CampiScheda[size_t(i)]].Get());
        Text1(i).SetText(CampoData(i) ? DataScheda(v) : v);
    }
    const db::Value email = rs["Email"].Get();
    if (!email.IsNull()) {
        Text1(24).SetText(text::LCase(email.AsString()));
        return;
    }
    // An agency copied from a company keeps its address among the notes.
    Text1(24).SetText(customers::scheda::EmailDaNote(core::NotaAgenzia, CodiceScheda()).value_or(std::string()));
}

// ---- Commands ---------------------------------------------------------------------

void ArchAgenzie::Tasto_Click(int Index) {
    if (Index < 0 || Index >= static_cast<int>(Titoli.size())) return;
    if (core::CtrlCodiceAccesso("ArchAgenzie", Titoli[size_t(Index)]) == 0) return;
    switch (Index) {
    case 0: Protetto([this] { Registra(); }); break;
    case 1: Protetto([this] { Cancella(); }); break;
    case 2: StampaElenco(); break;
    case 3: Note(); break;
    case 4: Fatturato(); break;
    case 5: Soggiorni(); break;
    case 6: Unload(); break;
    case 7: Inserisci(); break;
    case 8: Protetto([this] { Trova(); }); break;
    case 9: Colori(); break;
    }
}

void ArchAgenzie::Registra() {
    if (!customers::scheda::SchedaRegistrabile(Text1, 23, core::CodiceSchedaNuova(), "Nome", TitoloArchivio)) return;
    const bool registrabile = CodiceScheda() != 0 && !text::Trim(Text1(1).Text()).empty();
    // Checked before the clean-up, which keeps only digits ("abc" would be stored as 0).
    if (registrabile && !NumeriValidi()) return;
    if (text::Trim(Text1(19).Text()).empty()) Text1(19).SetText(Oggi());
    for (int i = 1; i <= 23; ++i) Text1(i).SetText(FormattaCampo(std::string_view(Text1(i).Text()), i == 15 ? 1 : 0));

    if (registrabile && !Memorizza()) return;  // refused: the card stays as typed, or is read again
    Tasto_Click(7);
}

// Draws or asks the code, writes the log and the row, shows the saved agency
// and raises the counter. False when the clerk gives the save up with
// "Annulla" in the code box, when the typed code belongs to another agency,
// or when another workstation saved or deleted the agency since the card read
// it: nothing is written.
bool ArchAgenzie::Memorizza() {
    const std::string codicePrima = Text1(0).Text();
    if (G().CodiceAssistenza.find('D') != std::string::npos) {
        const std::optional<std::string> risposta =
            forms::InputBoxOrCancel("Inserire il codice da assegnare alla Ditta", "Assegnazione Codice", Text1(0).Text());
        if (!risposta) return false;
        const std::optional<int32_t> assegnato = customers::scheda::CodiceAssegnato(*risposta, CodiceScheda());
        if (!assegnato) return false;  // the card stays, to be mended
        Text1(0).SetText(std::to_string(*assegnato));
    }
    const bool nuova = CodiceScheda() == core::CodiceSchedaNuova();
    db::Database d = db::OpenDatabase(FileAgenzie);
    if (!nuova) {
        // A code typed by hand never overwrites another agency's card.
        db::Recordset altra = d.OpenRecordset(std::string(Seleziona) + PerCodice, {1, CodiceScheda()});
        const bool propria = AgenziaCaricata == 1 && codiceCaricato_ == CodiceScheda();
        if (!altra.Eof() && !propria) {
            MsgBox("Codice già assegnato ad un'altra Agenzia!", forms::vbExclamation, TitoloArchivio);
            Text1(0).SetText(codicePrima);
            return false;
        }
    }
    if (nuova) Text1(0).SetText(std::to_string(NuovoCodiceAgenzia()));
    const int32_t codice = CodiceScheda();

    db::Recordset rs = d.OpenRecordset(std::string(Seleziona) + PerCodice, {1, codice});
    std::optional<db::Recordset> prima;
    if (rs.Eof()) {
        rs.AddNew();
    } else {
        rs.Edit();
        prima = d.OpenRecordset(std::string(Seleziona) + PerCodice, {1, codice});
    }
    ScriviRiga(rs, codice);

    // One log row per changed column of a picked card, in the table's column
    // order, or one row for a card entered anew; written once the row is
    // stored, so that a failed save leaves no row claiming it, as the other
    // registers do.
    if (AgenziaCaricata != 1) prima.reset();
    const std::vector<std::string> righe =
        customers::scheda::RigheLog("Agenzia Abituale", prima, rs, "RagioneSociale", " dell'Agenzia ");
    prima.reset();
    const bool letta = AgenziaCaricata == 1 && codiceCaricato_ == codice;
    std::string stampata;
    const customers::scheda::StatoScheda stato = customers::scheda::ScriviScheda(
        FileAgenzie, "AgenzieAbituali", codice, letta ? std::optional<std::string>(versioneLetta_) : std::nullopt,
        righe, {},
        [&] {
            // Raised first, and left raised by an undone save: the counter is
            // shared with draws made without the lock (a gap, never a code twice).
            AlzaContatoreAgenzie(codice);
            rs.Update();
        },
        &stampata);
    // The card shown is the stored one from now on, whatever the reads that
    // follow meet: saved again, its code is its own, not another agency's.
    if (stato == customers::scheda::StatoScheda::Attuale) {
        AgenziaCaricata = 1;
        codiceCaricato_ = codice;
        versioneLetta_ = std::move(stampata);
    }

    CaricaLista(PerCodice, {1, codice});
    if (stato != customers::scheda::StatoScheda::Attuale) {
        // Another workstation saved or deleted the agency since it was read:
        // the card is read again as it is stored now.
        MsgBox(customers::scheda::MessaggioSchedaSuperata(stato, "La scheda dell'Agenzia n. " + std::to_string(codice)),
               forms::vbExclamation, TitoloArchivio);
        if (stato == customers::scheda::StatoScheda::Cancellata)
            Inserisci();
        else
            CaricaScheda(codice);
        return false;
    }
    return true;
}

void ArchAgenzie::ScriviRiga(db::Recordset& rs, int32_t codice) {
    rs["NumeroHotel"] = 1;
    rs["Codice"] = codice;
    for (int i : OrdineScrittura) {
        const char* campo = CampiScheda[size_t(i)];
        const std::string& t = Text1(i).Text();
        if (CampoData(i))
            rs[campo] = DataRegistro(t);
        else if (i == 15)
            customers::scheda::ScriviNumero(rs[campo], Text1(i));
        else if (i == 24)
            rs[campo] = text::LCase(FormattaCampo(std::string_view(t), 0));
        else
            customers::scheda::ScriviCampo(rs[campo], t);
    }
}

void ArchAgenzie::Inserisci() {
    SvuotaScheda();
    Text1(0).SetText(std::to_string(core::CodiceSchedaNuova()));
    AgenziaCaricata = 0;
    Text1(1).SetFocus();
}

bool ArchAgenzie::AccessoPrivacy() { return customers::scheda::AccessoPrivacy(); }

void ArchAgenzie::Cancella() {
    if (!AccessoPrivacy()) return;
    // The card shown as the clerk confirms, whatever the operator's prompt
    // brings about.
    const int32_t codice = CodiceScheda();
    // The log row names who deletes, identified for it.
    if (core::ConfermaCancellazione("Cancella Agenzia")) {
        db::Database d = db::OpenDatabase(FileAgenzie);
        db::Recordset rs = d.OpenRecordset(std::string(Seleziona) + PerCodice, {1, codice});
        if (!rs.Eof())
            customers::scheda::CancellaConLog(rs, FileAgenzie, "AgenzieAbituali", codice, "RagioneSociale",
                                              "Cancellata Agenzia : ", G().OperatoreCorrente);
        CaricaLista(PerCodice, {1, codice});
        AgenziaCaricata = 0;
    }
    Text1(1).SetFocus();
}

void ArchAgenzie::StampaElenco() {
    if (!AccessoPrivacy()) return;
    G().NomeStampa = "Agenzie_Abituali";
    printing::ApriStampa();
}

void ArchAgenzie::Note() {
    const int32_t codice = CodiceScheda();
    if (codice > 0) customers::ApriNoteAbituali(core::NotaAgenzia, codice);
}

void ArchAgenzie::Fatturato() {
    if (!AccessoPrivacy()) return;
    G().Param1 = std::to_string(G().NumeroHotel);
    G().Param2 = FormattaCampo(std::string_view(Text1(0).Text()), 0);
    if (files::Exists("Fatturato_Agenzie.stp")) {
        G().NomeStampa = "Fatturato_Agenzie";
        printing::ApriStampa();
        return;
    }
    printing::StampaFatturatoAgenzie(G().NumeroHotel, G().Param2, "Fatturato");
}

void ArchAgenzie::Soggiorni() {
    if (!AccessoPrivacy()) return;
    G().Param1 = std::to_string(G().NumeroHotel);
    G().Param2 = std::to_string(Numero(FormattaCampo(std::string_view(Text1(0).Text()), 1)));
    G().NomeStampa = "Soggiorni_Agenzie";
    printing::ApriStampa();
}

void ArchAgenzie::Trova() {
    if (text::Trim(Text1(1).Text()).empty()) return;
    const std::string nome = text::Trim(FormattaCampo(std::string_view(Text1(1).Text()), 0));
    const customers::Criterio c = customers::scheda::CriterioNome("RagioneSociale", nome);
    CaricaLista(c.testo, c.valori);
}

void ArchAgenzie::Colori() {
    const int32_t codice = CodiceScheda();
    if (codice <= 0 || text::Trim(Text1(1).Text()).empty()) return;
    settings::ApriColori("A", codice);
}

// ---- Field entry ------------------------------------------------------------------

void ArchAgenzie::Text1_GotFocus(int Index) {
    forms::Control& c = Text1(Index);
    if (c.Text().empty() || c.Text() == " ") c.SetText("");
    core::SelezionaTesto(c);
}

void ArchAgenzie::Text1_KeyDown(int Index, int& KeyCode, int /*Shift*/) {
    if (KeyCode == forms::vbKeyF1 && Index == 23) {
        // No price list is handed over: the archive opens on whatever it was left with.
        const std::string sigla = G().SiglaListinoIniziale;
        settings::ApriArchListini(sigla);
    }
    if (KeyCode == forms::vbKeyF5) Protetto([] { core::CopiaMailDaNote(core::NotaAgenzia); });
}

void ArchAgenzie::Text1_KeyPress(int Index, int& KeyAscii) {
    if (InvioSuScheda(KeyAscii)) Invio(Index);
}

bool ArchAgenzie::NumeriValidi(int solo) {
    return customers::scheda::NumeriValidi(Text1, TitoloArchivio, solo);
}

void ArchAgenzie::Invio(int Index) {
    forms::Control& c = Text1(Index);
    if (!NumeriValidi(Index)) return;  // the box stays as typed, to be mended
    if (Index == 18 || Index == 19) {
        std::string d = core::CompletaData(FormattaCampo(std::string_view(c.Text()), 0));
        if (!text::Trim(d).empty() && !core::CtrlData(d)) d = "*";
        c.SetText(d);
    } else if (Index == 15) {
        c.SetText(FormattaCampo(std::string_view(c.Text()), 1));
    } else if (Index != 14 && Index != 24) {
        c.SetText(FormattaCampo(std::string_view(c.Text()), 0));
    }
    if (c.Text() == "*") {
        c.SetText("");
        c.SetFocus();
        return;
    }
    const int dopo = Successivo(Index);
    if (dopo == 0)
        Tasto(0).SetFocus();
    else
        Text1(dopo).SetFocus();
}

void ApriArchAgenzie() { forms::App().Get<ArchAgenzie>().Show(forms::vbModal); }

}  // namespace companies
