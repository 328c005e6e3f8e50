// The customer register: opening, the customer list, the card loaded from a
// line, and the commands of the button column (save, new card, delete,
// searches, prints, notes, document, import). Every event opens the files it
// needs and closes them; every value reaches the criteria bound.
#include "customers/ArchClienti.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/accesso.h"
#include "core/codici_registro.h"
#include "core/colonne.h"
#include "core/disponi_colonne.h"
#include "core/valori_digitati.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/note_urgenti.h"
#include "core/storico.h"
#include "core/testo.h"
#include "customers/aperture.h"
#include "customers/indesiderati.h"
#include "platform/db/schema.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "printing/aperture.h"
#include "printing/parametri_stampa.h"

namespace customers {

using core::FormattaCampo;
using core::G;
using forms::MsgBox;

namespace {

const char* const TitoloAbituali = "Clienti Abituali";
const char* const PerCodice = "NumeroHotel = ? and Codice = ?";
const char* const Tutti = "NumeroHotel = ? and CognomeNome >= ? and CognomeNome <= ?";
const char* const IniziaPerA = "NumeroHotel = ? and CognomeNome like ?";

// The field of the register each card field shows, by Text1 index.
const std::array<const char*, 38> CampiScheda{
    "Codice",         "CognomeNome",   "Indirizzo",       "Localita",
    "CAP",            "Provincia",     "Nazione",         "LuogoNascita",
    "DataNascita",    "Sesso",         "TipoDocumento",   "NumeroDocumento",
    "AutoritaRilascioDocumento",       "DataRilascioDocumento", "Telefono1",
    "Telefono2",      "Fax",           "Tariffario",      "Arrangiamento",
    "Prezzo",         "Sconto",        "Camera",          "TipoCliente",
    "Etichetta",      "Lingua",        "CapoFamiglia",    "Accompagnatore",
    "DittaAbituale",  "DataUltimoArrivo", "DataInserimento", "Commento",
    "TipoFatturazione", "TipoPagamento", "TipoSaldo",     "Stato",
    "DataMailing",    "AgenziaAbituale", "Email"};
const std::array<const char*, 3> CampiConsenso{"ConsensoPrivacy", "ConsensoPrivacyMail", "ConsensoPrivacyStor"};

bool CampoData(int i) { return i == 8 || i == 13 || i == 28 || i == 29 || i == 35; }
bool CampoNumero(int i) { return i == 19 || i == 20 || i == 27; }

// Stored YYYYMMDD as the card shows it; a blank or missing date shows empty.
std::string DataScheda(const db::Value& v) {
    const std::string s = v.AsString();
    return text::Trim(s).empty() ? std::string() : core::DataVideo(s);
}

using scheda::DataRegistro;
using scheda::Numero;
using scheda::Oggi;

// Runs an event's work; a data-layer failure is told, naming the file, and
// the screen keeps what it showed.
void Protetto(const std::function<void()>& lavoro) { scheda::Protetto("Archivio Clienti", lavoro); }

// A log row under hotel 1, whatever hotel is current: the register is one
// for all hotels.
void ScriviStoricoRegistro(const std::string& operazione) {
    const int16_t corrente = G().NumeroHotel;
    G().NumeroHotel = 1;
    try {
        core::ScriviStorico("AB", G().OperatoreCorrente, operazione);
    } catch (...) {
        G().NumeroHotel = corrente;
        throw;
    }
    G().NumeroHotel = corrente;
}

// A card and its log rows are one change: a failure or a stop between the two
// writes leaves neither. The log lies in another file, so the change runs
// under the booking lock with its recovery record, as a booking change does
// (on a database server it is one transaction). `scrivi` writes the card, then
// the rows `righe` under hotel `hotelLog`; the card's new stamp is put in
// `stampata` once the change is committed.
constexpr int AttesaBlocco = 30000;

//
// A card read from the register (`letta`, the stamp read with it) is written
// only while it is stored as read; the save gives it a new stamp.
// With `provvisorio`, the card is new: the rows typed for it under that
// working code move to its code in the same change.
scheda::StatoScheda SchedaConLog(const std::string& fileScheda, int32_t codice, int16_t hotelLog,
                                 const std::optional<std::string>& letta, const std::vector<std::string>& righe,
                                 const std::function<void()>& scrivi, std::string* stampata = nullptr,
                                 std::optional<int32_t> provvisorio = std::nullopt) {
    core::BloccoPrenotazioni blocco;
    if (!blocco.Prendi(AttesaBlocco))
        throw db::Error(3260, "Archivio bloccato da un'altra postazione: la scheda non è stata registrata. "
                              "Riprovare fra qualche istante.");
    if (letta) {
        const scheda::StatoScheda stato = scheda::StatoLettura(fileScheda, "ClientiAbituali", codice, *letta);
        if (stato != scheda::StatoScheda::Attuale) return stato;
    }
    core::ModificaPrenotazione modifica("Scheda cliente");
    // The historical archive may lie outside the data folder, where no
    // recovery record reaches: its card is not put back, only the log rows.
    if (fileScheda.find_first_of("/\\:") == std::string::npos) {
        modifica.Ambito(fileScheda, "ClientiAbituali", "NumeroHotel = ? and Codice = ?", {1, codice});
        modifica.Ambito(fileScheda, "Versioni_Schede", "NumeroHotel = ? and Codice = ?", {1, codice});
    }
    // The log rows are found by their own text: other rows of the day stay
    // out of the change.
    const std::string oggi = files::TodayYYYYMMDD();
    for (const std::string& r : righe)
        modifica.Ambito("Storico.mdb", "Storico", "NumeroHotel = ? and DataOp = ? and TipoOp = ? and Operazione = ?",
                        {hotelLog, oggi, "AB", text::Left(r, 100)});
    const std::vector<db::WorkingCodeTable> provvisorie =
        provvisorio ? db::WorkingCodeTables("Clienti") : std::vector<db::WorkingCodeTable>{};
    for (const db::WorkingCodeTable& t : provvisorie)
        for (int32_t c : {*provvisorio, codice})
            modifica.Ambito(core::FileRigheProvvisorie(t, c), t.table, "NumeroHotel = ? and " + t.column + " = ?",
                            {G().NumeroHotel, c});
    modifica.Inizia();
    scrivi();
    if (provvisorio) core::SpostaRigheProvvisorie("Clienti", *provvisorio, codice);
    std::string nuova = scheda::RinnovaVersioneScheda(fileScheda, codice);
    modifica.Conferma();
    if (stampata) *stampata = std::move(nuova);
    return scheda::StatoScheda::Attuale;
}

// Documents open with the desktop's program only when they are documents:
// a file dropped into the shared folder must never run.
bool DaAprire(const std::string& nome) {
    static const char* const ammessi[] = {".jpg", ".jpeg", ".png", ".gif", ".bmp", ".tif", ".tiff", ".pdf",
                                          ".doc", ".docx", ".odt", ".rtf", ".txt", ".xls", ".xlsx", ".ods"};
    const std::string basso = text::LCase(nome);
    return std::any_of(std::begin(ammessi), std::end(ammessi), [&](const char* e) {
        const std::string_view est(e);
        return basso.size() > est.size() && basso.compare(basso.size() - est.size(), est.size(), est) == 0;
    });
}

}  // namespace

ArchClienti::ArchClienti() : FinestraScheda("ArchClienti") {
    Disegna();
    List2.Click = [this](int) { List2_Click(); };
    List3.Click = [this](int) { List3_Click(); };
    Text1.Change = [this](int i) { Text1_Change(i); };
    Text1.LostFocus = [this](int i) { Text1_LostFocus(i); };
    Text2.GotFocus = [this](int) { Text2_GotFocus(); };
    Text2.KeyPress = [this](int, int& k) { Text2_KeyPress(k); };
    Text2.LostFocus = [this](int) { Text2_LostFocus(); };
    Tasto.KeyPress = [this](int i, int& k) { Tasto_KeyPress(i, k); };
    Tasto.MouseMove = [this](int i, int, int, float, float) { Tasto_MouseMove(i); };
}

void ArchClienti::Form_Load() {
    CentreOnScreen();
    CriterioLista = {};
    ArchivioStoricoAttivo = 0;
    FileArchivio = FileClienti;
    CampoCorrente = 0;
    SchedaCaricata = 0;
    Text1(0).SetEnabled(false);

    core::DisponiColonne(ColonneClienti, {{"Nome", "CognomeNome", 20},
                                          {"Codice", "Codice", 7, "S", "R"},
                                          {"Indirizzo", "Indirizzo", 20},
                                          {"Località", "Localita", 20},
                                          {"C.A.P.", "CAP", 10},
                                          {"Pv", "Provincia", 3},
                                          {"Naz", "Nazione", 3}});

    const bool nascoste = G().CodiceAssistenza.find('&') != std::string::npos;
    Text1(28).SetPasswordChar(nascoste ? " " : "");
    Text1(29).SetPasswordChar(nascoste ? " " : "");

    Protetto([this] {
        const int32_t codice = G().CodiceDaAprire;
        if (codice < 1) {
            CaricaLista({Tutti, {1, "A", "ZZZ"}});
            // No card asked for: a new one, so that what is typed is stored under the next code.
            Inserisci();
            return;
        }
        CaricaLista({PerCodice, {1, codice}});
        if (List1->ListCount() > 0) List1->SetListIndex(0);
    });
}

// The rows typed for a new card left unsaved go with the window.
void ArchClienti::Form_Unload(int& /*Cancel*/) { LasciaSchedaNuova(); }

void ArchClienti::CaricaLista(const Criterio& criterio) {
    scheda::CaricaLista(FileArchivio, "ClientiAbituali", "CognomeNome", criterio, *List1, *Label2, ColonneClienti,
                        RigheListaClienti);
}

int32_t ArchClienti::CodiceScheda() const { return static_cast<int32_t>(Numero(Text1(0).Text())); }

void ArchClienti::List1_Click() {
    if (List1->ListIndex() < 0) return;
    if (CampoCorrente == 6 || CampoCorrente == 34) {
        ListaNazioni(CampoCorrente);
        return;
    }
    if (CampoCorrente == 22 || CampoCorrente == 23) {
        ListaCodici(CampoCorrente);
        return;
    }
    const std::string riga = List1->List(List1->ListIndex());
    const auto codice = static_cast<int32_t>(Numero(text::Trim(text::Mid(riga, 22, 7))));
    const std::string nome = text::Trim(text::Left(riga, 20));
    Protetto([&] { CaricaScheda(codice, nome); });
}

void ArchClienti::CaricaScheda(int32_t codice, const std::string& nome) {
    db::Database d = db::OpenDatabase(FileArchivio);
    // Read before the card: a save made meanwhile is then seen as a change.
    std::string versione = scheda::VersioneScheda(FileArchivio, codice);
    // No name: the card of that code, whatever its name is now.
    db::Recordset rs =
        nome.empty() ? d.OpenRecordset("SELECT * FROM ClientiAbituali WHERE NumeroHotel = ? and Codice = ?", {1, codice})
                     : d.OpenRecordset("SELECT * FROM ClientiAbituali WHERE NumeroHotel = ? and Codice = ? and "
                                       "Instr(CognomeNome, ?) > 0 ORDER BY CognomeNome",
                                       {1, codice, nome});
    if (rs.Eof()) return;
    LasciaSchedaNuova();
    ApriSchedaRegistrata();
    SchedaCaricata = 1;
    versioneLetta_ = std::move(versione);
    MostraFoto(static_cast<int32_t>(rs["Codice"].AsLong()));

    for (int i = 0; i <= 36; ++i) {
        const db::Value v = rs[CampiScheda[size_t(i)]].Get();
        if (i == 35)
            Text1(i).SetText(v.IsNull() ? std::string(" ") : DataScheda(v));
        else if (CampoData(i))
            Text1(i).SetText(DataScheda(v));
        else
            Text1(i).SetText(scheda::TestoCampo(v));
    }
    for (int i = 0; i <= 2; ++i) Chk2(i).SetValue(rs[CampiConsenso[size_t(i)]].AsString() == "S" ? 1 : 0);

    const db::Value email = rs["Email"].Get();
    if (!email.IsNull()) {
        Text1(37).SetText(text::LCase(email.AsString()));
        return;
    }
    // Cards registered from a booking keep the address among the notes.
    Text1(37).SetText(scheda::EmailDaNote(core::NotaCliente, codice).value_or(std::string()));
}

void ArchClienti::MostraFoto(int32_t codice) {
    const auto trovati = files::List("Documenti\\C" + std::to_string(codice) + ".jpg");
    Image1->SetPicture(trovati.empty() ? std::string() : "Documenti\\" + trovati.front());
}

// ---- Commands ---------------------------------------------------------------------

void ArchClienti::Tasto_Click(int Index) {
    ChiudiRicercaDitte();
    switch (Index) {
    case 0: Protetto([this] { Registra(); }); break;
    case 1: Protetto([this] { Cancella(); }); break;
    case 2: StampeUtilita(); break;
    case 3: Note(); break;
    case 4: Protetto([this] { StampaCliente(true); }); break;
    case 5: Protetto([this] { StampaCliente(false); }); break;
    case 6: Unload(); break;
    case 7: Inserisci(); break;
    case 8: Protetto([this] { Trova(); }); break;
    case 9: Protetto([this] { TrovaNomeAccompagnatore(); }); break;
    case 10: Documento(); break;
    case 11: Importa(); break;
    }
}

// "+" on "&Esci" puts the card on the unwanted-guest list (after its own
// question), taken from the file the card was loaded from.
void ArchClienti::Tasto_KeyPress(int Index, int& KeyAscii) {
    if (Index == 6 && KeyAscii == '+' && !text::Trim(Text1(1).Text()).empty())
        InserisciIndesiderati(FileArchivio, Text1(0).Text(), Text1(1).Text());
}

void ArchClienti::Tasto_MouseMove(int Index) {
    if (Index == 6) Tasto(6).SetFocus();
}

void ArchClienti::Registra() {
    if (!scheda::SchedaRegistrabile(Text1, 37, core::CodiceSchedaNuova(), "Nome", TitoloAbituali)) return;
    const std::string& opzioni = G().CodiceAssistenza;
    const bool telefono = opzioni.find("Ç") != std::string::npos;
    if (telefono && text::Trim(Text1(14).Text()).empty()) {
        MsgBox("Il Campo 'Telefono' è obbligatorio!", forms::vbExclamation, TitoloAbituali);
        Text1(14).SetFocus();
        return;
    }
    if (telefono && !scheda::EmailDaNote(core::NotaCliente, CodiceScheda()))
        MsgBox("Non è stato inserito l'indirizzo e-mail!", forms::vbExclamation, TitoloAbituali);
    if (opzioni.find('=') != std::string::npos && text::Trim(Text1(2).Text()).empty()) {
        MsgBox("Il Campo 'Indirizzo' è obbligatorio!", forms::vbExclamation, TitoloAbituali);
        Text1(2).SetFocus();
        return;
    }
    const bool registrabile = CodiceScheda() != 0 && !text::Trim(Text1(1).Text()).empty();
    // Checked before anything is cleaned and before a code is drawn: the
    // clean-up keeps only digits ("abc" would be stored as 0), a number the
    // register refuses would fail the write after the counter had moved on,
    // and "15,5" in the company would link company 16.
    if (registrabile && !NumeriValidi()) return;
    if (text::Trim(Text1(29).Text()).empty()) Text1(29).SetText(Oggi());
    for (int i = 1; i <= 34; ++i) Text1(i).SetText(FormattaCampo(std::string_view(Text1(i).Text()), CampoNumero(i) ? 1 : 0));

    if (registrabile) {
        db::Database d = db::OpenDatabase(FileArchivio);
        const bool nuova = CodiceScheda() == core::CodiceSchedaNuova();
        if (nuova) Text1(0).SetText(std::to_string(NuovoCodice(d)));
        const int32_t codice = CodiceScheda();
        db::Recordset rs = d.OpenRecordset("SELECT * FROM ClientiAbituali WHERE NumeroHotel = ? and Codice = ?", {1, codice});
        scheda::ApriRiga(rs);
        ScriviRiga(rs);
        const scheda::StatoScheda stato = RegistraLog(rs, codice, nuova);
        if (stato != scheda::StatoScheda::Attuale) {
            // Another workstation saved or deleted the card since it was read:
            // the card is read again as it is stored now.
            MsgBox(scheda::MessaggioSchedaSuperata(stato, "La scheda del Cliente n. " + std::to_string(codice)),
                   forms::vbExclamation, TitoloAbituali);
            CaricaLista(text::Trim(CriterioLista.testo).empty() ? Criterio{IniziaPerA, {1, "A*"}} : CriterioLista);
            if (stato == scheda::StatoScheda::Cancellata)
                Inserisci();
            else
                CaricaScheda(codice, "");
            return;
        }

        CaricaLista(text::Trim(CriterioLista.testo).empty() ? Criterio{IniziaPerA, {1, "A*"}} : CriterioLista);
    }

    if (MsgBox("Vuoi inserire le note?", forms::vbYesNo + forms::vbQuestion, "Note Abituali") == forms::vbYes) Note();
    Inserisci();
}

bool ArchClienti::NumeriValidi(int solo) {
    return scheda::NumeriValidi(Text1, TitoloAbituali, solo);
}

// The code of a new card: the hotel-1 counter drawn in one statement, so that
// two workstations never get the same code, and drawn again past a code that
// a stored card already holds (a counter left behind the register).
int32_t ArchClienti::NuovoCodice(db::Database&) {
    return core::NuovoCodiceRegistro("Clienti", 1);
}

void ArchClienti::ScriviRiga(db::Recordset& rs) {
    auto testo = [this](int i) { return Text1(i).Text(); };
    rs["NumeroHotel"] = 1;
    rs["Codice"] = CodiceScheda();
    const std::pair<const char*, int> testi[] = {
        {"CognomeNome", 1},      {"Indirizzo", 2},  {"Localita", 3},        {"CAP", 4},
        {"Provincia", 5},        {"Nazione", 6},    {"Stato", 34},          {"LuogoNascita", 7}};
    for (const auto& [campo, i] : testi) scheda::ScriviCampo(rs[campo], testo(i));
    rs["DataNascita"] = DataRegistro(testo(8));
    const std::pair<const char*, int> documento[] = {
        {"Sesso", 9}, {"TipoDocumento", 10}, {"NumeroDocumento", 11}, {"AutoritaRilascioDocumento", 12}};
    for (const auto& [campo, i] : documento) scheda::ScriviCampo(rs[campo], testo(i));
    rs["DataRilascioDocumento"] = DataRegistro(testo(13));
    rs["Telefono1"] = testo(14);
    rs["Telefono2"] = testo(15);
    rs["Fax"] = testo(16);
    rs["Tariffario"] = text::Left(testo(17), 6);
    rs["Arrangiamento"] = testo(18);
    scheda::ScriviNumero(rs["Prezzo"], Text1(19));
    scheda::ScriviNumero(rs["Sconto"], Text1(20));
    const std::pair<const char*, int> altri[] = {{"Camera", 21},       {"TipoCliente", 22}, {"Etichetta", 23},
                                                 {"Lingua", 24},       {"CapoFamiglia", 25}, {"Accompagnatore", 26}};
    for (const auto& [campo, i] : altri) scheda::ScriviCampo(rs[campo], testo(i));
    rs["DataUltimoArrivo"] = DataRegistro(testo(28));
    rs["DataInserimento"] = DataRegistro(testo(29));
    rs["DataMailing"] = DataRegistro(testo(35));
    // The codes as their check read them ("1.000" is company 1000).
    rs["DittaAbituale"] = static_cast<int32_t>(core::InteroLetto(Text1(27)).value_or(0));
    rs["AgenziaAbituale"] = static_cast<int32_t>(core::InteroLetto(Text1(36)).value_or(0));
    rs["Commento"] = testo(30);
    rs["TipoFatturazione"] = testo(31);
    rs["TipoPagamento"] = testo(32);
    rs["TipoSaldo"] = testo(33);
    for (int i = 0; i <= 2; ++i) rs[CampiConsenso[size_t(i)]] = Chk2(i).Value() == 1 ? "S" : "N";
    rs["Email"] = text::LCase(FormattaCampo(std::string_view(testo(37)), 0));
}

// Writes the row and its log as one change: one log row per changed field of
// a card loaded from the register, one insertion row otherwise.
// The rows typed for a new card under its working code (discounts, default
// segments) follow it to its code.
scheda::StatoScheda ArchClienti::RegistraLog(db::Recordset& rs, int32_t codice, bool nuova) {
    std::optional<db::Recordset> prima;
    if (SchedaCaricata == 1) {
        prima = db::OpenDatabase(FileArchivio)
                    .OpenRecordset("SELECT * FROM ClientiAbituali WHERE NumeroHotel = ? and Codice = ?", {1, codice});
        if (prima->Eof()) prima.reset();
    }
    // A loaded card whose row is gone meanwhile is written again as a new one.
    const std::vector<std::string> righe = scheda::RigheLog("Cliente Abituale", prima, rs, "CognomeNome", " del Cliente ");
    prima.reset();
    const std::optional<std::string> letta =
        SchedaCaricata == 1 ? std::optional<std::string>(versioneLetta_) : std::nullopt;
    std::string stampata;
    const scheda::StatoScheda stato = SchedaConLog(
        FileArchivio, codice, G().NumeroHotel, letta, righe,
        [&] {
            // The counter is shared with draws made without the lock: raised
            // first, it stays raised when the change is undone (a gap in the
            // codes, never a code given twice).
            scheda::AlzaContatore("Clienti", codice);
            rs.Update();
            scheda::ScriviRigheLog(righe);
        },
        &stampata, nuova ? std::optional<int32_t>(core::CodiceSchedaNuova()) : std::nullopt);
    // The card shown is the stored one from now on, whatever the reads that
    // follow meet: saved again, it is not taken for a new card.
    if (stato == scheda::StatoScheda::Attuale) {
        SchedaCaricata = 1;
        versioneLetta_ = std::move(stampata);
    }
    return stato;
}

void ArchClienti::Inserisci() {
    LasciaSchedaNuova();
    SvuotaScheda();
    Text1(0).SetText(std::to_string(core::CodiceSchedaNuova()));
    SchedaCaricata = 0;
    Text1(1).SetFocus();
}

// The rows typed under this copy's working code (discounts, default
// segments) belong to the new card on screen alone: whatever puts that card
// away unsaved takes them away with it, so the next new card saved here
// never gets them.
void ArchClienti::LasciaSchedaNuova() {
    Protetto([] { core::CancellaRigheProvvisorie("Clienti", core::CodiceSchedaNuova()); });
}

bool ArchClienti::AccessoPrivacy() { return scheda::AccessoPrivacy(); }

void ArchClienti::Cancella() {
    if (!AccessoPrivacy()) return;
    // The card shown as the clerk confirms, whatever the operator's prompt
    // brings about.
    const bool conCodice = !text::Trim(Text1(0).Text()).empty();
    const int32_t codice = CodiceScheda();
    // The log row names who deletes, identified for it.
    if (core::ConfermaCancellazione("Cancella Cliente") && conCodice) {
        db::Database d = db::OpenDatabase(FileArchivio);
        db::Recordset rs = d.OpenRecordset("SELECT * FROM ClientiAbituali WHERE NumeroHotel = ? and Codice = ?",
                                           {1, codice});
        if (!rs.Eof()) {
            const std::string voce = "Cancellato Cliente : " + rs["CognomeNome"].AsString();
            SchedaConLog(FileArchivio, codice, 1, std::nullopt, {voce}, [&] {
                rs.Delete();
                ScriviStoricoRegistro(voce);
            });
        }
        CaricaLista({IniziaPerA, {1, "A*"}});
        SchedaCaricata = 0;
    }
    Text1(1).SetFocus();
}

void ArchClienti::Trova() {
    if (!text::Trim(Text1(22).Text()).empty() &&
        MsgBox("Confermi la ricerca per questa tipologia di Cliente?",
               forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, "Ricerca Clienti") != forms::vbYes)
        Text1(22).SetText("");
    const std::string tipo = text::Trim(Text1(22).Text());
    if (text::Trim(Text1(1).Text()).empty() && tipo.empty()) return;
    const std::string nome = text::Trim(FormattaCampo(std::string_view(Text1(1).Text()), 0));

    Criterio c = scheda::CriterioNome("CognomeNome", nome);
    if (!tipo.empty()) {
        c.testo += " and Instr(TipoCliente, ?) > 0";
        c.valori.emplace_back(tipo);
    }
    CriterioLista = c;
    CaricaLista(c);
}

void ArchClienti::TrovaNomeAccompagnatore() {
    const std::string accompagnatore = text::Trim(Text1(26).Text());
    if (text::Trim(Text1(1).Text()).empty() && accompagnatore.empty()) return;
    const std::string n =
        text::Trim(FormattaCampo(std::string_view(accompagnatore.empty() ? Text1(1).Text() : accompagnatore), 0));
    CriterioLista = {"NumeroHotel = ? and (Instr(CognomeNome, ?) > 0 or Instr(Accompagnatore, ?) > 0)", {1, n, n}};
    CaricaLista(CriterioLista);
}

void ArchClienti::StampeUtilita() {
    if (!AccessoPrivacy()) return;
    G().Param1 = Text1(1).Text();
    G().Param7 = "1";
    G().Param8 = Text1(0).Text();
    G().NumeroElencoStampe = 1;
    printing::ApriUtilitaStampe();
}

void ArchClienti::StampaCliente(bool fatturato) {
    if (!AccessoPrivacy()) return;
    const std::string nome = FormattaCampo(std::string_view(Text1(1).Text()), 0);
    G().Param1 = std::to_string(G().NumeroHotel);
    G().Param2 = nome;
    const std::string elenco = fatturato ? "Fatturato_Clienti" : "Soggiorni_Clienti";
    if (files::Exists(elenco + ".stp")) {
        G().NomeStampa = elenco;
        printing::ApriStampa();
        return;
    }
    const std::string titolo = fatturato ? "Fatturato" : "Soggiorni";
    if (fatturato)
        printing::StampaFatturatoClienti(G().NumeroHotel, nome, titolo);
    else
        printing::StampaStoricoSoggiorni(nome, titolo);
}

void ArchClienti::Note() {
    const int32_t codice = CodiceScheda();
    if (codice > 0) ApriNoteAbituali(core::NotaCliente, codice);
}

void ArchClienti::Documento() {
    const std::string codice = std::to_string(CodiceScheda());
    std::string trovato;
    for (const std::string& nome : files::List("Documenti\\C" + codice + ".*")) {
        if (DaAprire(nome)) {
            trovato = nome;
            break;
        }
    }
    if (trovato.empty()) {
        MsgBox("Documento non presente!", forms::vbExclamation, "Documento");
        return;
    }
    std::string errore;
    if (!process::CurrentLauncher().OpenDocument(files::PathFor("Documenti\\" + trovato).string(), errore))
        MsgBox(errore, forms::vbExclamation, "Documento");
}

void ArchClienti::Importa() { ApriImportaCliXLS(); }

void ApriArchClienti() { forms::App().Get<ArchClienti>().Show(forms::vbModal); }

}  // namespace customers
