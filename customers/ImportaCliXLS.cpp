// The customer import: the field list and the saved settings at activation,
// the pairs of fields and columns, the settings file, and the import itself.
// Workbooks are read through the guests' workbook reader: no spreadsheet
// program runs and no macro is ever evaluated.
#include "customers/ImportaCliXLS.h"

#include <charconv>
#include <climits>
#include <filesystem>
#include <optional>
#include <utility>

#include "core/campi.h"
#include "core/codici_registro.h"
#include "core/dates.h"
#include "core/esito_scrittura.h"
#include "core/globals.h"
#include "core/testo.h"
#include "customers/aperture.h"
#include "guests/libro_excel.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace customers {

using core::FormattaCampo;
using forms::MsgBox;

namespace {

const char* const Titolo = "Importa Clienti da Excel";
const char* const TitoloImportazione = "Importazione Clienti";
const char* const DatiMancanti = "Dati mancanti";
const char* const FileImpostazioni = "ImportaCliXLS.txt";
const char* const StessoCliente = "NumeroHotel = ? and CognomeNome = ? and Email = ?";
// An empty e-mail cell matches a card with no address, however it was stored.
const char* const StessoClienteSenzaMail = "NumeroHotel = ? and CognomeNome = ? and (Email = ? or Email Is Null)";
const char* const StessoCodice = "SELECT Codice FROM ClientiAbituali WHERE NumeroHotel = ? and Codice = ?";
// Cards are committed in groups: a long import neither holds the register
// for its whole length nor pays a commit per card.
constexpr int SchedePerGruppo = 500;

std::filesystem::path Percorso(const std::string& testo) { return std::filesystem::path(text::ToUtf8(testo)); }

struct Abbinamento {
    std::string campo;
    std::optional<std::string> colonna;  // none: a line without a comma
};

// A pair line: the field before the first comma, the column after it.
Abbinamento Dividi(const std::string& riga) {
    const size_t virgola = riga.find(',');
    if (virgola == std::string::npos) return {riga, std::nullopt};
    return {riga.substr(0, virgola), riga.substr(virgola + 1)};
}

bool Uguali(const std::string& a, const char* b) { return text::CompareNoCase(text::Trim(a), b) == 0; }

// A number as a cell shows it: digits with an optional sign and one decimal
// separator (point or comma); nullopt for anything else.
std::optional<double> Numero(const std::string& s) {
    std::string t = s;
    for (char& c : t)
        if (c == ',') c = '.';
    size_t i = t[0] == '-' ? 1 : 0, cifre = 0, punti = 0;
    for (size_t k = i; k < t.size(); ++k) {
        if (t[k] == '.') ++punti;
        else if (t[k] >= '0' && t[k] <= '9') ++cifre;
        else return std::nullopt;
    }
    if (cifre == 0 || punti > 1) return std::nullopt;
    double v = 0;
    if (std::from_chars(t.data(), t.data() + t.size(), v).ec != std::errc()) return std::nullopt;
    return v;
}

// The value of a normalised cell text for the field, or nullopt when the
// field cannot take it.
std::optional<db::Value> ValorePerCampo(const std::string& campo, const db::FieldType& tipo, const std::string& testo) {
    const bool vuoto = text::Trim(testo).empty();
    switch (tipo.kind) {
    case db::Kind::Text:
    case db::Kind::Memo: {
        std::string v = testo;
        if (Uguali(campo, "Email")) v = text::LCase(v);  // the register keeps addresses in lower case
        if (campo.rfind("Data", 0) == 0 && !vuoto) {     // dates are kept as YYYYMMDD
            std::string d = v;
            core::CompletaData(d);
            if (!core::CtrlData(d)) return std::nullopt;
            v = core::DataArchivio(d);
            // A birth is never in the future: a year of two digits is of the
            // century before, and one written whole past today is no birth date.
            if (Uguali(campo, "DataNascita") && v > files::TodayYYYYMMDD()) {
                if (text::Trim(testo).size() != 6) return std::nullopt;
                v = std::to_string(std::stoi(v.substr(0, 4)) - 100) + v.substr(4);
                if (!core::CtrlData(v.substr(6, 2) + "/" + v.substr(4, 2) + "/" + v.substr(0, 4))) return std::nullopt;
            }
        }
        if (tipo.kind == db::Kind::Text && tipo.size > 0 && static_cast<int>(v.size()) > tipo.size) return std::nullopt;
        return db::Value(v);
    }
    case db::Kind::Byte:
    case db::Kind::Integer:
    case db::Kind::Long: {
        if (vuoto) return db::Value(0);
        const auto n = Numero(testo);
        const long long minimo = tipo.kind == db::Kind::Byte ? 0 : tipo.kind == db::Kind::Integer ? -32768 : INT32_MIN;
        const long long massimo = tipo.kind == db::Kind::Byte ? 255 : tipo.kind == db::Kind::Integer ? 32767 : INT32_MAX;
        if (!n || *n != static_cast<double>(static_cast<long long>(*n)) || *n < minimo || *n > massimo) return std::nullopt;
        return db::Value(static_cast<long long>(*n));
    }
    case db::Kind::Single:
    case db::Kind::Double:
    case db::Kind::Currency: {
        if (vuoto) return db::Value(0);
        const auto n = Numero(testo);
        if (!n) return std::nullopt;
        return db::Value(*n);
    }
    default: return std::nullopt;
    }
}

// The hotel-1 counters row, made when missing as the card's save makes it.
void RigaContatori(db::Database& d) {
    db::Recordset rs = d.OpenRecordset("Contatori");
    if (rs.FindFirst("NumeroHotel = ?", {1})) return;
    rs.AddNew();
    rs["NumeroHotel"] = 1;
    for (const char* campo : {"Clienti", "Ditte", "Agenzie", "SchedeNotifica", "IstatC60", "RegistroArrivi", "ClientiCasa",
                              "PrenotazioniHotel", "PrenotazioniSale", "PrenotazioniRisto", "LungPagNoComp", "LungPagComp",
                              "ClientiExt", "ClientiIndesiderati", "Preventivi"})
        rs[campo] = 0;
    rs["VarBook"] = 1;
    try {
        rs.Update();
    } catch (const db::Error& e) {
        if (e.Number() != 3022) throw;  // another workstation made it meanwhile
    }
}

}  // namespace

ImportaCliXLS::ImportaCliXLS() : Form("ImportaCliXLS") {
    Disegna();
    List1.Click = [this](int i) { List1_Click(i); };
    Text2.GotFocus = [this](int) { Text2_GotFocus(); };
    Text2.KeyPress = [this](int, int& k) { Text2_KeyPress(k); };
    T.Click = [this](int i) { T_Click(i); };
}

// Once per opening: message boxes and the file dialog give no new activation to handle.
void ImportaCliXLS::Form_Activate() {
    if (attivato_) return;
    attivato_ = true;
    List1(0).Clear();
    try {
        db::Recordset rs = db::OpenDatabase("ClientiAbituali.mdb").OpenRecordset("ClientiAbituali");
        for (const std::string& campo : rs.Fields()) List1(0).AddItem(campo);
    } catch (const db::Error& e) {
        MsgBox("Impossibile aprire l'archivio clienti: " + e.Description(), forms::vbExclamation, Titolo);
        return;
    }
    const auto righe = files::ReadLines(FileImpostazioni);
    if (!righe) return;
    const std::string percorso = righe->empty() ? std::string() : (*righe)[0];
    Text1(0).SetText(percorso);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(Percorso(percorso), ec)) {
        MsgBox("File della configurazione precedente non trovato!", forms::vbExclamation, Titolo);
        return;
    }
    // A workbook that cannot be read is named in a message; its pairs are kept.
    if (CaricaFogli(percorso) && righe->size() > 1) Combo1->SetText((*righe)[1]);
    for (size_t i = 2; i < righe->size(); ++i) List1(1).AddItem((*righe)[i]);
}

bool ImportaCliXLS::CaricaFogli(const std::string& percorso) {
    Combo1->Clear();
    std::string motivo;
    std::unique_ptr<guests::LibroExcel> libro = guests::ApriLibro(Percorso(percorso), &motivo);
    if (!libro) {
        MsgBox("Impossibile leggere il file " + percorso + "!" + (motivo.empty() ? "" : "\r\n" + motivo),
               forms::vbExclamation, Titolo);
        return false;
    }
    for (const std::string& foglio : libro->Fogli()) Combo1->AddItem(foglio);
    return true;
}

void ImportaCliXLS::List1_Click(int Index) {
    if (Index == 0) {
        Text2->SetFocus();
        return;
    }
    const int i = List1(1).ListIndex();
    if (i < 0) return;
    const Abbinamento a = Dividi(List1(1).List(i));
    Text2->SetText(a.colonna.value_or(""));
    int trovato = -1;
    for (int k = 0; k < List1(0).ListCount() && trovato < 0; ++k)
        if (List1(0).List(k) == a.campo) trovato = k;
    List1(0).SetListIndex(trovato);
}

void ImportaCliXLS::Text2_GotFocus() {
    core::SelezionaTesto(*Text2);
}

void ImportaCliXLS::Text2_KeyPress(int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    KeyAscii = 0;
    Text2->SetText(FormattaCampo(Text2->Text(), 0));
    T(3).SetFocus();
}

void ImportaCliXLS::T_Click(int Index) {
    switch (Index) {
    case 0: Sfoglia(); break;
    case 1: Importa(); break;
    case 2: Unload(); break;
    case 3: Abbina(); break;
    case 4: CancellaAbbinamento(); break;
    case 5: SalvaImpostazioni(); break;
    default: break;
    }
}

void ImportaCliXLS::Sfoglia() {
    forms::FileDialogRequest r;
    r.title = "Apri";
    r.filter = "Microsoft Excel|*.xls;*.xlsx";
    const auto scelto = forms::FileDialog(r);
    if (!scelto) return;
    Text1(0).SetText(*scelto);
    CaricaFogli(*scelto);
}

void ImportaCliXLS::Abbina() {
    if (text::Trim(Text2->Text()).empty()) {
        MsgBox("Deve essere indicata la lettera della colonna da abbinare!", forms::vbExclamation, DatiMancanti);
        return;
    }
    const int scelto = List1(0).ListIndex();
    const std::string campo = scelto >= 0 ? List1(0).List(scelto) : std::string();
    const std::string riga = campo + "," + Text2->Text();
    for (int i = 0; i < List1(1).ListCount(); ++i)
        if (Dividi(List1(1).List(i)).campo == campo) {
            List1(1).SetList(i, riga);
            return;
        }
    List1(1).AddItem(riga);
}

void ImportaCliXLS::CancellaAbbinamento() {
    if (text::Trim(Text2->Text()).empty()) {
        MsgBox("Deve essere selezionata la riga da cancellare!", forms::vbExclamation, DatiMancanti);
        return;
    }
    const int scelto = List1(0).ListIndex();
    const std::string riga = (scelto >= 0 ? List1(0).List(scelto) : std::string()) + "," + Text2->Text();
    for (int i = List1(1).ListCount() - 1; i >= 0; --i)
        if (List1(1).List(i) == riga) List1(1).RemoveItem(i);
}

void ImportaCliXLS::SalvaImpostazioni() {
    std::vector<std::string> righe{Text1(0).Text(), Combo1->ListIndex() >= 0 ? Combo1->Text() : std::string()};
    for (int i = 0; i < List1(1).ListCount(); ++i) righe.push_back(List1(1).List(i));
    if (!files::WriteLines(FileImpostazioni, righe)) {
        MsgBox("Impossibile scrivere il file " + std::string(FileImpostazioni) + "!", forms::vbExclamation, Titolo);
        return;
    }
    MsgBox("Impostazioni salvate!", forms::vbOKOnly, Titolo);
}

void ImportaCliXLS::Importa() {
    // The pairs: the last line of a field counts for the name and e-mail
    // columns; the cards take the pairs up to the first without a field.
    if (List1(1).ListCount() > MassimoAbbinamenti) {
        MsgBox("Sono ammessi al massimo " + std::to_string(MassimoAbbinamenti) + " abbinamenti!", forms::vbExclamation,
               DatiMancanti);
        return;
    }
    std::vector<Abbinamento> mappa;
    std::string colonnaNome, colonnaMail;
    bool finita = false;
    for (int i = 0; i < List1(1).ListCount(); ++i) {
        Abbinamento a = Dividi(List1(1).List(i));
        a.campo = text::Trim(a.campo);
        if (a.colonna) a.colonna = text::Trim(*a.colonna);
        if (a.campo == "CognomeNome" && a.colonna) colonnaNome = *a.colonna;
        if (a.campo == "Email" && a.colonna) colonnaMail = *a.colonna;
        if (a.campo.empty()) finita = true;
        if (!finita) mappa.push_back(a);
    }
    if (colonnaNome.empty() || colonnaMail.empty()) {
        MsgBox("Devono essere abbinate le colonne di CognomeNome e di Email!", forms::vbExclamation, DatiMancanti);
        return;
    }
    const std::string percorso = text::Trim(Text1(0).Text());
    if (percorso.empty() || Combo1->ListIndex() < 0) {
        MsgBox("Devono essere indicati il file e il foglio da importare!", forms::vbExclamation, DatiMancanti);
        return;
    }
    // Field names and columns come from the settings file: checked before any
    // is used.
    for (const Abbinamento& a : mappa) {
        if (!db::IsKnownField("ClientiAbituali.mdb", "ClientiAbituali", a.campo)) {
            MsgBox("Il campo " + a.campo + " non esiste nell'archivio clienti!", forms::vbExclamation, TitoloImportazione);
            return;
        }
        if (!a.colonna || guests::IndiceColonna(*a.colonna) < 0) {
            MsgBox("La colonna \"" + a.colonna.value_or("") + "\" abbinata a " + a.campo + " non è valida!",
                   forms::vbExclamation, TitoloImportazione);
            return;
        }
    }
    for (const std::string* c : {&colonnaNome, &colonnaMail})
        if (guests::IndiceColonna(*c) < 0) {
            MsgBox("La colonna \"" + *c + "\" non è valida!", forms::vbExclamation, TitoloImportazione);
            return;
        }

    std::string motivo;
    std::unique_ptr<guests::LibroExcel> libro = guests::ApriLibro(Percorso(percorso), &motivo);
    if (!libro) {
        MsgBox("Impossibile leggere il file " + percorso + "!" + (motivo.empty() ? "" : " " + motivo) +
                   " Nessuna scheda importata.",
               forms::vbExclamation, TitoloImportazione);
        return;
    }
    // The list shows the reader's worksheets, so a position is the same sheet in both.
    if (!libro->ScegliFoglio(Combo1->ListIndex() + 1)) {
        if (!libro->MotivoFoglio().empty())
            MsgBox("Impossibile leggere il foglio " + Combo1->Text() + " del file " + percorso + "! " +
                       libro->MotivoFoglio() + " Nessuna scheda importata.",
                   forms::vbExclamation, TitoloImportazione);
        else
            MsgBox("Il foglio " + Combo1->Text() + " non è nel file " + percorso + "! Nessuna scheda importata.",
                   forms::vbExclamation, TitoloImportazione);
        return;
    }

    // Every row of the worksheet is read, however many: the first filled
    // name cell is looked for down to the sheet's last row. A sheet with no
    // name in its column is said, and nothing is written.
    const int ultima = libro->UltimaRiga();
    auto nome = [&](int r) { return text::Trim(libro->Cella(colonnaNome, r)); };
    int riga = 1;
    while (riga <= ultima && nome(riga).empty()) ++riga;
    if (riga > ultima) {
        MsgBox("Il foglio " + Combo1->Text() + " del file " + percorso + " non ha nomi nella colonna " + colonnaNome +
                   "! Nessuna scheda importata.",
               forms::vbExclamation, TitoloImportazione);
        return;
    }

    SetMousePointer(forms::vbHourglass);
    // Cards count as acquired once their group is stored: a group whose
    // commit fails, or whose outcome the server cannot tell, is not counted.
    int importate = 0, nelGruppo = 0;
    std::string errore;
    db::Database clienti;
    std::optional<db::Transaction> gruppo;
    // A commit that fails ends the group all the same.
    const auto conferma = [&] {
        const int n = std::exchange(nelGruppo, 0);
        try {
            gruppo->Commit();
        } catch (...) {
            gruppo.reset();
            throw;
        }
        gruppo.reset();
        importate += n;
    };
    try {
        clienti = db::OpenDatabase("ClientiAbituali.mdb");
        db::Database contatori = db::OpenDatabase("Contatori.mdb");
        RigaContatori(contatori);
        db::Recordset rs = clienti.OpenRecordset("ClientiAbituali");
        std::vector<std::pair<std::string, db::FieldType>> campi;
        for (const std::string& c : rs.Fields()) campi.emplace_back(c, rs.Field(c).Type());
        auto tipoDi = [&](const std::string& campo) {
            for (const auto& [nome, tipo] : campi)
                if (text::CompareNoCase(nome, campo) == 0) return tipo;
            return db::FieldType{};
        };

        for (; errore.empty(); ++riga) {
            const std::string cognomeNome = nome(riga);
            if (cognomeNome.empty()) break;
            const std::string mail = text::Trim(libro->Cella(colonnaMail, riga));
            if (rs.FindFirst(mail.empty() ? StessoClienteSenzaMail : StessoCliente,
                             {1, FormattaCampo(cognomeNome, 0), FormattaCampo(mail, 0)}))
                continue;

            // The whole card is made before a code is drawn: a value the field
            // cannot take stops the import without wasting a code.
            std::vector<std::pair<std::string, db::Value>> valori;
            for (const auto& [campo, tipo] : campi)
                valori.emplace_back(campo, tipo.kind == db::Kind::Text || tipo.kind == db::Kind::Memo ? db::Value(" ")
                                                                                                     : db::Value(0));
            for (const Abbinamento& a : mappa) {
                // The card's hotel and code are set after the pairs: pairs for them change nothing.
                if (Uguali(a.campo, "NumeroHotel") || Uguali(a.campo, "Codice")) continue;
                const std::string cella = FormattaCampo(text::Trim(libro->Cella(*a.colonna, riga)), 0);
                const auto valore = ValorePerCampo(a.campo, tipoDi(a.campo), cella);
                if (!valore) {
                    errore = "Riga " + std::to_string(riga) + ": il valore \"" + cella + "\" non è valido per il campo " +
                             a.campo + ". Importazione interrotta.";
                    break;
                }
                for (auto& [campo, v] : valori)
                    if (text::CompareNoCase(campo, a.campo) == 0) v = *valore;
            }
            if (!errore.empty()) break;

            if (!gruppo) gruppo.emplace(clienti);
            const int32_t codice = core::NuovoCodiceRegistro("Clienti", 1);
            rs.AddNew();
            for (const auto& [campo, v] : valori) rs[campo] = v;
            rs["NumeroHotel"] = 1;
            rs["Codice"] = codice;
            rs.Update();
            if (++nelGruppo == SchedePerGruppo) conferma();
        }
        if (gruppo) conferma();
    } catch (const db::Error& e) {
        // The cards of the group under way stay stored when it can still be
        // committed; its failure is no new one to tell.
        if (gruppo) try {
                conferma();
            } catch (const db::Error&) {
            }
        gruppo.reset();
        // After a group was stored the words are those of a stored change,
        // which the clerk is not to make again; a commit whose outcome the
        // server could not tell says so.
        if (core::ModificaRegistrata() || e.Number() == db::kEsitoIgnoto)
            errore = core::TestoErrore(e) + "\r\nImportazione interrotta alla riga " + std::to_string(riga) + ".";
        else
            errore = "Errore alla riga " + std::to_string(riga) + ": " + e.Description() + ". Importazione interrotta.";
    }
    SetMousePointer(forms::vbDefault);
    if (!errore.empty()) MsgBox(errore, forms::vbExclamation, TitoloImportazione);
    if (const std::string avviso = guests::AvvisoCelleNonConservate(*libro); !avviso.empty())
        MsgBox(avviso, forms::vbExclamation, TitoloImportazione);
    MsgBox("Importazione terminata! Schede acquisite n. " + std::to_string(importate), forms::vbOKOnly, TitoloImportazione);
}

void ApriImportaCliXLS() { forms::App().Get<ImportaCliXLS>().Show(forms::vbModal); }

}  // namespace customers
