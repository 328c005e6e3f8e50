// The guest list: records, entry with look-ups, commands and group import.
#include "core/esito_scrittura.h"
#include "core/versione.h"
#include "guests/ListaClientiPreno.h"
#include "guests/SelGrpExcel.h"

#include <optional>
#include <utility>
#include <vector>

#include "core/accesso.h"
#include "core/campi.h"
#include "core/colonne.h"
#include "core/dates.h"
#include "core/disponi_colonne.h"
#include "core/globals.h"
#include "core/passaggi.h"
#include "core/storico.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "guests/libro_excel.h"
#include "platform/db/collegamento.h"
#include "platform/db/db.h"
#include "platform/forms/avvisi.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "printing/parametri_stampa.h"

namespace guests {

using core::G;
using text::Mid;
using text::Trim;

namespace {

const std::string CRLF = "\r\n";
constexpr const char* Titolo = "Rooming list";

std::string FileLista() { return G().PrefissoStagione + "ListaClienti_Prenotazione.mdb"; }
std::string FileCamere() { return G().PrefissoStagione + "Camere_Prenotazione.mdb"; }

std::string Testo(const db::Value& v) { return v.IsNull() ? std::string(" ") : v.AsString(); }
bool Vuoto(const std::string& s) { return Trim(s).empty(); }
std::string Normale(const std::string& s) { return core::FormattaCampo(std::string_view(s), 0); }

// YYYYMMDD as DD/MM/YYYY, " " for a blank.
std::string DaMemoria(const std::string& s) {
    return Vuoto(s) ? std::string(" ") : core::DataVideo(s);
}
// A typed date as YYYYMMDD, " " when it is not a valid date.
std::string InMemoria(const std::string& testo) {
    std::string d = Normale(Trim(testo));
    return core::CtrlData(d) ? core::DataArchivio(d) : std::string(" ");
}

constexpr const char* CriterioPrenotazione = "NumeroHotel = ? and NumeroPrenotazione = ?";

// One guest of the booking's list as it is stored, typed in the window or
// read from a worksheet row of a group workbook (which has no document).
struct RigaOspite {
    long numero = 0;
    std::string camera, tipoCamera, nome, residenza, provincia, stato, nazione, sesso, luogo, nascita;
    std::string tipoDocumento = " ", numeroDocumento = " ", autoritaDocumento = " ", dataDocumento = " ";
};

// The text fields of a guest row and their members.
const std::pair<const char*, std::string RigaOspite::*> CampiOspite[] = {
    {"NomeCliente", &RigaOspite::nome},           {"TipoCamera", &RigaOspite::tipoCamera},
    {"NumeroCamera", &RigaOspite::camera},        {"Provincia", &RigaOspite::provincia},
    {"Stato", &RigaOspite::stato},                {"Residenza", &RigaOspite::residenza},
    {"Nazione", &RigaOspite::nazione},            {"DataNascita", &RigaOspite::nascita},
    {"LuogoNascita", &RigaOspite::luogo},         {"Sesso", &RigaOspite::sesso},
    {"TipoDocumento", &RigaOspite::tipoDocumento}, {"NumeroDocumento", &RigaOspite::numeroDocumento},
    {"AutoritaRilascioDocumento", &RigaOspite::autoritaDocumento},
    {"DataRilascioDocumento", &RigaOspite::dataDocumento},
};

// The guest into the row being added or edited, under the current booking.
void ScriviOspite(db::Recordset& rs, const RigaOspite& o) {
    rs["NumeroHotel"] = G().NumeroHotel;
    rs["NumeroPrenotazione"] = G().NumeroPrenotazione;
    rs["NumeroCliente"] = o.numero;
    rs["InsiemeA"] = 0;
    for (const auto& [campo, valore] : CampiOspite) rs[campo] = o.*valore;
}

// Reads the rows from row 2 up to the first empty name into `ospiti`. A cell
// the guest table cannot take stops it: the text names its row and column
// ("" when every row is good).
std::string LeggiOspiti(LibroExcel& libro, std::vector<RigaOspite>& ospiti) {
    db::Database d = db::OpenDatabase(FileLista());
    db::Recordset tabella = d.OpenRecordset("ListaClienti_Prenotazione");
    for (int r = 2;; ++r) {
        auto cella = [&](const char* c) { return Trim(libro.Cella(c, r)); };
        const std::string nome = cella("C");
        if (nome.empty()) return {};
        auto errore = [&](const char* colonna, const std::string& cosa) {
            return "Riga " + std::to_string(r) + ", colonna " + colonna + ": " + cosa;
        };
        RigaOspite o;
        o.numero = r - 1;
        const struct {
            const char *colonna, *campo;
            std::string RigaOspite::*valore;
        } testi[] = {{"B", "NumeroCamera", &RigaOspite::camera}, {"C", "NomeCliente", &RigaOspite::nome},
                     {"D", "Residenza", &RigaOspite::residenza}, {"E", "Provincia", &RigaOspite::provincia},
                     {"F", "Stato", &RigaOspite::stato},         {"G", "Nazione", &RigaOspite::nazione},
                     {"H", "Sesso", &RigaOspite::sesso}};
        for (const auto& t : testi) {
            std::string v = Normale(cella(t.colonna));
            const int larghezza = tabella.Field(t.campo).Type().size;
            if (larghezza > 0 && static_cast<int>(v.size()) > larghezza)
                return errore(t.colonna, "il testo supera i " + std::to_string(larghezza) + " caratteri.");
            o.*t.valore = std::move(v);
        }
        o.luogo = Normale(cella("I"));
        // A date cell comes as DD/MM/YYYY; a bare number or any other text
        // is no birth date.
        std::string nascita = cella("J");
        if (!nascita.empty()) {
            // Nor is a day past today.
            if (!core::CtrlData(nascita) || core::DataArchivio(nascita) > files::TodayYYYYMMDD())
                return errore("J", "\"" + nascita + "\" non è una data di nascita (gg/mm/aaaa).");
            nascita = core::DataArchivio(nascita);
        }
        o.nascita = nascita;
        ospiti.push_back(std::move(o));
    }
}

}  // namespace

void ListaClientiPreno::Form_Load() { CentreOnScreen(); }

void ListaClientiPreno::Form_Activate() {
    const int32_t n = G().NumeroPrenotazione;
    SetCaption("Lista Clienti su prenotazione n. " + std::to_string(n));
    const core::ColonnaLista colonne[] = {
        {"Progr.", "NumeroCliente", 6, "S", "R"}, {"Cognome Nome", "NomeCliente", 50},
        {"T.Cam.", "TipoCamera", 7},    {"N.Cam.", "NumeroCamera", 7},
        {"Pv", "Provincia", 3},         {"Stato", "Stato", 7},
        {"Data", "DataNascita", 11},    {"Luogo", "LuogoNascita", 100},
        {"Sesso", "Sesso", 1}};
    core::DisponiColonne(G().ColonneLista1, colonne);
    mostrato_.reset();
    letta_ = {};
    listaLetta_ = false;
    // A connection to the data server lost meanwhile (the server restarted
    // while the hub was open) is said once, and the list read again on the
    // connection made anew: an empty list would pass for a booking without
    // guests, and the clerk would type them again. Any other failing step
    // is skipped: the window opens with what could be loaded, and writes
    // nothing until its list is read.
    for (bool detta = false;;) {
        try {
            letta_ = core::LeggiPrenotazione(G().NumeroHotel, n);
            AggiornaLista();
            if (List1->ListCount() == 0) {
                CaricaNomi(n);
                AggiornaLista();
            } else {
                const std::string ultima = List1->List(List1->ListCount() - 1);
                Text1(0).SetText(std::to_string(static_cast<long>(text::Val(text::Left(ultima, 6))) + 1));
            }
            break;
        } catch (const db::Error& e) {
            listaLetta_ = false;
            if (!db::CollegamentoPerso(e) || detta) break;
            detta = true;
            forms::AvvisaErrore(e);
        }
    }
    Text1(0).SetFocus();
}

bool ListaClientiPreno::ListaLetta() {
    if (listaLetta_) return true;
    forms::MsgBox("La lista clienti della prenotazione n. " + std::to_string(G().NumeroPrenotazione) +
                      " non è stata letta: nulla è stato registrato.\r\nLa lista viene letta di nuovo: controllarla "
                      "e ripetere l'operazione.",
                  forms::vbExclamation, Titolo);
    try {
        core::RileggiPrenotazione(letta_, G().NumeroHotel, G().NumeroPrenotazione);
        AggiornaLista();
    } catch (const db::Error& e) {
        if (db::CollegamentoPerso(e)) throw;
    }
    return false;
}

void ListaClientiPreno::AggiornaLista() {
    listaLetta_ = false;
    db::Database d = db::OpenDatabase(FileLista());
    db::Recordset rs = d.OpenRecordset("Select * From ListaClienti_Prenotazione Order by NumeroPrenotazione,NumeroCliente;");
    core::CaricaListaColonne(rs, CriterioPrenotazione, {G().NumeroHotel, G().NumeroPrenotazione}, List1(0),
                             Label1(5), G().ColonneLista1, 9999);
    listaLetta_ = true;
}

void ListaClientiPreno::CaricaNomi(int32_t np) {
    std::optional<core::CambioDaFinestra> cambio;
    try {
        cambio.emplace(G().NumeroHotel, np, "Lista Clienti", &letta_);
        db::Database d = db::OpenDatabase(FileLista());
        db::Recordset t = d.OpenRecordset("ListaClienti_Prenotazione");
        db::Database dc = db::OpenDatabase(FileCamere());
        db::Recordset camere = dc.OpenRecordset(
            "Select * From Camere_Prenotazione Where NumeroHotel = ? and NumeroPrenotazione = ? Order by NumeroCamera;",
            {G().NumeroHotel, np});
        int k = 0;
        for (; !camere.Eof(); camere.MoveNext()) {
            const int persone = static_cast<int16_t>(camere["NumeroPersone"].AsLong());
            for (int i = 1; i <= persone; ++i) {
                ++k;
                t.AddNew();
                t["NumeroHotel"] = G().NumeroHotel;
                t["NumeroPrenotazione"] = np;
                t["NumeroCliente"] = k;
                t["NomeCliente"] = "CompoGrp(" + std::to_string(k) + ")";
                t["TipoCamera"] = camere["TipoCamera"].Get();
                t["NumeroCamera"] = camere["NumeroCamera"].Get();
                t["InsiemeA"] = 0;
                for (const char* f : {"DataNascita", "LuogoNascita", "Provincia", "Stato", "Sesso", "Residenza", "Nazione"})
                    t[f] = " ";
                t.Update();
            }
        }
    } catch (const db::Error& e) {
        // The rows added so far stay; a lost connection takes them back
        // with the change, and is said.
        if (db::CollegamentoPerso(e)) throw;
    } catch (const core::PrenotazioneSuperata&) {
        // Changed since the list was read: no names are made up for it.
    }
    if (cambio) cambio->Conferma();
}

int16_t ListaClientiPreno::CtrlCamPax(int32_t np, std::string& messaggio) {
    int16_t esito = 1;
    messaggio = "Lista assegnazione camere con discordanze:" + CRLF + CRLF;
    db::Database dc = db::OpenDatabase(FileCamere());
    db::Recordset camere = dc.OpenRecordset(
        "Select * From Camere_Prenotazione Where NumeroHotel = ? and NumeroPrenotazione = ? Order by NumeroCamera;",
        {G().NumeroHotel, np});
    db::Database d = db::OpenDatabase(FileLista());
    db::Recordset ospiti = d.OpenRecordset(
        "Select * From ListaClienti_Prenotazione Where NumeroHotel = ? and NumeroPrenotazione = ? Order by NumeroCamera;",
        {G().NumeroHotel, np});
    for (bool c = camere.RecordCount() > 0 && (camere.MoveFirst(), true); c && !camere.Eof(); camere.MoveNext()) {
        const std::string camera = camere["NumeroCamera"].AsString();
        if (!ospiti.FindFirst("NumeroCamera = ?", {camera})) {
            messaggio += "Camera " + camera + " non ha nomi assegnati!" + CRLF;
            esito = 0;
        }
    }
    messaggio += CRLF + CRLF + "Nomi assegnati a camere non presenti nella prenotazione:" + CRLF + CRLF;
    for (bool c = ospiti.RecordCount() > 0 && (ospiti.MoveFirst(), true); c && !ospiti.Eof(); ospiti.MoveNext()) {
        const std::string camera = ospiti["NumeroCamera"].AsString();
        if (!camere.FindFirst("NumeroCamera = ?", {camera})) {
            messaggio += "Camera " + camera + " utilizzata nella rooming list non risulta assegnata alla prenotazione!" + CRLF;
            esito = 0;
        }
    }
    messaggio += CRLF + "continuo?";
    return esito;
}

void ListaClientiPreno::List1_Click() {
    const int i = List1->ListIndex();
    if (i < 0 || Vuoto(List1->List(i))) return;
    Text1(0).SetText(std::to_string(static_cast<long>(text::Val(text::Left(List1->List(i), 6)))));
    InvioCampo(0);
}

void ListaClientiPreno::List2_Click() {
    const int i = List2->ListIndex();
    if (i < 0) return;
    Text1(CampoCorrente).SetText(List2->List(i));
    InvioCampo(CampoCorrente);
}

void ListaClientiPreno::Text1_GotFocus(int Index) {
    forms::Control& t = Text1(Index);
    core::SelezionaTesto(t);
    if (Index == 7 || Index == 8 || Index == 11 || Index == 14) {
        List2->Clear();
        List2->Move(t.Left(), t.Top() + t.Height(), t.Width(), List2->Height());
        List2->SetVisible(true);
    } else {
        List2->SetVisible(false);
    }
    CampoCorrente = static_cast<int16_t>(Index);
}

void ListaClientiPreno::Tasto_GotFocus(int) { List2->SetVisible(false); }

void ListaClientiPreno::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii == 13) {
        KeyAscii = 0;
        InvioCampo(Index);
    } else if (Index == 7 || Index == 8 || Index == 11 || Index == 14) {
        if (KeyAscii >= 32 && KeyAscii < 256) ListaScelta(Index, static_cast<char>(KeyAscii));
    }
}

void ListaClientiPreno::ListaScelta(int k, char tasto) {
    const std::string testo = Text1(k).Text();
    if (Vuoto(testo + tasto)) return;
    const std::string prefisso = Trim(testo) + tasto;
    List2->Clear();
    // The typed text is a bound value, so an apostrophe is only a character.
    const bool documento = k == 11;
    db::Database d = db::OpenDatabase(documento ? "CodiciVari.mdb" : "Comuni.mdb");
    db::Recordset rs = d.OpenRecordset(
        documento ? "Select * From CodiciVari Where Tipo = 5 and Descrizione >= ? and Descrizione <= ? Order by Descrizione;"
                  : "Select * From CodiciVari Where (Tipo = 0 or Tipo = 3) and Descrizione >= ? and Descrizione <= ? "
                    "Order by Descrizione;",
        {prefisso, prefisso + "ZZ"});
    for (bool t = rs.FindFirst("NumeroHotel = 1"); t; t = rs.FindNext("NumeroHotel = 1"))
        List2->AddItem(Testo(rs[documento ? "Sigla" : "Descrizione"]));
}

void ListaClientiPreno::InvioCampo(int k) {
    forms::Control& t = Text1(k);
    auto trova = [](const char* file, const char* sql, std::string_view criterio, const db::Params& p) {
        db::Database d = db::OpenDatabase(file);
        db::Recordset rs = d.OpenRecordset(sql);
        return rs.FindFirst(criterio, p);
    };
    switch (k) {
    case 0: {
        if (!NumeroAccettato()) return;
        t.SetText(core::FormattaCampo(std::string_view(t.Text()), 1));
        db::Database d = db::OpenDatabase(FileLista());
        db::Recordset rs = d.OpenRecordset("ListaClienti_Prenotazione");
        // The number is a bound value: a stray comma or minus cannot break it.
        // A number beyond a Long names no guest.
        const auto numero = core::InteroLetto(t);
        if (!numero || !rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCliente = ?",
                                     {G().NumeroHotel, G().NumeroPrenotazione, *numero})) {
            mostrato_.reset();
            for (int i = 1; i <= 14; ++i) Text1(i).SetText("");
            Text1(3).SetFocus();
            return;
        }
        const char* campi[] = {nullptr, "NomeCliente", "TipoCamera", "NumeroCamera", "Provincia", "Stato",
                               "DataNascita", "LuogoNascita", "Residenza", "Sesso", "Nazione", "TipoDocumento",
                               "NumeroDocumento", "DataRilascioDocumento", "AutoritaRilascioDocumento"};
        for (int i = 1; i <= 14; ++i) {
            const std::string v = Testo(rs[campi[i]].Get());
            Text1(i).SetText(i == 6 || i == 13 ? DaMemoria(v) : v);
        }
        mostrato_ = static_cast<long>(rs["NumeroCliente"].AsLong());
        Text1(1).SetFocus();
        return;
    }
    case 1: t.SetText(Normale(t.Text())); Text1(8).SetFocus(); return;
    case 12: t.SetText(Normale(t.Text())); Text1(13).SetFocus(); return;
    case 14: t.SetText(Normale(t.Text())); Tasto(0).SetFocus(); return;
    case 2:
        t.SetText(Normale(t.Text()));
        if (trova("TipiCamere.mdb", "TipiCamere", "Sigla = ?", {t.Text()})) {
            Text1(1).SetFocus();
        } else {
            t.SetText("");
            t.SetFocus();
        }
        return;
    case 3: {
        t.SetText(Normale(t.Text()));
        db::Database d = db::OpenDatabase("NumeriCamere.mdb");
        db::Recordset rs = d.OpenRecordset("NumeriCamere");
        if (rs.FindFirst("NumeroCamera = ?", {t.Text()})) {
            Text1(2).SetText(Testo(rs["TipoCamera"].Get()));
            Text1(2).SetFocus();
        } else {
            t.SetText("");
            t.SetFocus();
        }
        return;
    }
    case 4: case 5: case 10: {
        t.SetText(Normale(t.Text()));
        const int prossimo = k == 4 ? 5 : k == 5 ? 6 : 9;
        if (!Vuoto(t.Text())) {
            if (!trova("Comuni.mdb", "CodiciVari", "Tipo = ? and Sigla = ?", {k == 4 ? 2 : 0, t.Text()})) {
                t.SetText("");
                t.SetFocus();
                return;
            }
            if (k == 4) {
                Text1(5).SetText("I");
                Text1(10).SetText("I");
            }
        }
        Text1(prossimo).SetFocus();
        return;
    }
    case 6: case 13: {
        std::string d = Normale(t.Text());
        d = core::CompletaData(d);
        t.SetText(d);
        if (!Vuoto(d) && !core::CtrlData(d)) {
            t.SetText("");
            t.SetFocus();
            return;
        }
        t.SetText(d);
        Text1(k == 6 ? 10 : 14).SetFocus();
        return;
    }
    case 7: case 8: {
        t.SetText(Normale(t.Text()));
        if (!Vuoto(t.Text())) {
            db::Database d = db::OpenDatabase("Comuni.mdb");
            db::Recordset rs = d.OpenRecordset("Select * From CodiciVari Where (Tipo = 0 or Tipo = 3)");
            if (!rs.FindFirst("Descrizione = ?", {t.Text()})) {
                forms::MsgBox(k == 7 ? "Luogo di nascita non in archivio!" : "Residenza non in archivio!",
                              forms::vbExclamation, Titolo);
                if (k == 7) t.SetText(" ");
            } else {
                const bool nazione = rs["Tipo"].AsLong() == 0;
                const std::string descr = Testo(rs["Descrizione"].Get()), sigla = Testo(rs["Sigla"].Get()),
                                  prov = Testo(rs["Provincia"].Get());
                if (k == 7) {
                    t.SetText(nazione ? descr + " " + sigla + " " + sigla : descr + " " + prov + " I");
                } else if (nazione) {
                    Text1(4).SetText("");
                    Text1(5).SetText(sigla);
                    Text1(10).SetText(sigla);
                } else {
                    Text1(4).SetText(prov);
                    Text1(5).SetText("I");
                    Text1(10).SetText("I");
                }
            }
        }
        Text1(k == 7 ? 11 : 4).SetFocus();
        return;
    }
    case 9: {
        t.SetText(Normale(t.Text()));
        const std::string s = Trim(t.Text());
        if (s == "F" || s == "M") {
            Text1(7).SetFocus();
        } else {
            t.SetText("");
            t.SetFocus();
        }
        return;
    }
    case 11:
        t.SetText(Normale(t.Text()));
        if (!Vuoto(t.Text()) &&
            !trova("CodiciVari.mdb", "Select * From CodiciVari Where Tipo = 5", "Sigla = ?", {t.Text()})) {
            forms::MsgBox("Tipo di documento non in archivio!", forms::vbExclamation, Titolo);
            t.SetText(" ");
        }
        Text1(12).SetFocus();
        return;
    default: return;
    }
}

void ListaClientiPreno::Tasto_Click(int Index) {
    switch (Index) {
    case 0: Registra(); break;
    case 1: Cancella(false); break;
    case 3: Cancella(true); break;
    case 2: {
        std::string messaggio;
        if (CtrlCamPax(G().NumeroPrenotazione, messaggio) == 1 ||
            forms::MsgBox(messaggio, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                          "Camere assegnate discordanti") == forms::vbYes)
            Unload();
        break;
    }
    case 4: {
        // Without its parameters the report runner would print the previous ones.
        printing::StampaRoomingList(G().NumeroPrenotazione, Titolo);
        break;
    }
    case 5: Importa(); break;
    default: break;
    }
}

// The guest's number is read as typed, before anything cleans it: "2O" or
// "2,5" names no guest 2, to be shown or written over.
bool ListaClientiPreno::NumeroAccettato() {
    return core::CasellaDichiarataAccettata(Text1(0), Titolo);
}

void ListaClientiPreno::Registra() {
    if (!ListaLetta() || !NumeroAccettato()) return;
    const long proposto = static_cast<long>(core::InteroLetto(Text1(0)).value_or(0));
    long numero = proposto;
    const bool scritta = core::ScritturaFinestra(Titolo, [&] {
        core::CambioDaFinestra cambio(G().NumeroHotel, G().NumeroPrenotazione, "Lista Clienti", &letta_);
        db::Database d = db::OpenDatabase(FileLista());
        db::Recordset rs = d.OpenRecordset("ListaClienti_Prenotazione");
        const bool modifica = mostrato_ && *mostrato_ == proposto;
        // A new guest never lands on a stored one: the number shown when it
        // is still free, else the next after the highest, drawn here under
        // the lock.
        if (!modifica && rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCliente = ?",
                                      {G().NumeroHotel, G().NumeroPrenotazione, proposto})) {
            db::Recordset ultimo = d.OpenRecordset(
                "SELECT Max(NumeroCliente) AS Ultimo FROM ListaClienti_Prenotazione WHERE NumeroHotel = ? and "
                "NumeroPrenotazione = ?",
                {G().NumeroHotel, G().NumeroPrenotazione});
            numero = (ultimo.Eof() || ultimo["Ultimo"].IsNull() ? 0 : static_cast<long>(ultimo["Ultimo"].AsLong())) + 1;
        }
        if (modifica && rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCliente = ?",
                                     {G().NumeroHotel, G().NumeroPrenotazione, numero}))
            rs.Edit();
        else
            rs.AddNew();
        RigaOspite o;
        o.numero = numero;
        const std::pair<int, std::string RigaOspite::*> caselle[] = {
            {1, &RigaOspite::nome},      {2, &RigaOspite::tipoCamera},      {3, &RigaOspite::camera},
            {4, &RigaOspite::provincia}, {5, &RigaOspite::stato},           {8, &RigaOspite::residenza},
            {10, &RigaOspite::nazione},  {7, &RigaOspite::luogo},           {9, &RigaOspite::sesso},
            {11, &RigaOspite::tipoDocumento}, {12, &RigaOspite::numeroDocumento},
            {14, &RigaOspite::autoritaDocumento}};
        for (const auto& [casella, valore] : caselle) o.*valore = Normale(Trim(Text1(casella).Text()));
        o.nascita = InMemoria(Text1(6).Text());
        o.dataDocumento = InMemoria(Text1(13).Text());
        ScriviOspite(rs, o);
        rs.Update();
        rs.Close();
        cambio.Conferma();
    });
    if (!scritta) {
        // The list as stored now; the boxes keep what was typed, to be
        // registered again as a new guest.
        core::RileggiPrenotazione(letta_, G().NumeroHotel, G().NumeroPrenotazione);
        AggiornaLista();
        mostrato_.reset();
        Text1(0).SetFocus();
        return;
    }
    AggiornaLista();
    Text1(0).SetText(std::to_string(numero + 1));
    InvioCampo(0);
}

void ListaClientiPreno::Cancella(bool tutti) {
    if (!ListaLetta() || (!tutti && !NumeroAccettato())) return;
    if (core::ConfermaCancellazione("Cancella Lista Clienti")) {
        const bool scritta = core::ScritturaFinestra(Titolo, [&] {
            const std::string voce = "Cancellato Lista Clienti della Prenotazione n. " + std::to_string(G().NumeroPrenotazione);
            core::CambioDaFinestra cambio(G().NumeroHotel, G().NumeroPrenotazione, "Cancella Lista Clienti", &letta_,
                                          voce);
            db::Database d = db::OpenDatabase(FileLista());
            db::Recordset rs = d.OpenRecordset("ListaClienti_Prenotazione");
            const std::string criterio =
                tutti ? std::string(CriterioPrenotazione) : std::string(CriterioPrenotazione) + " and NumeroCliente = ?";
            db::Params p;
            p.emplace_back(G().NumeroHotel);
            p.emplace_back(G().NumeroPrenotazione);
            // A number beyond a Long names no guest: nothing is deleted.
            if (!tutti) p.emplace_back(core::InteroLetto(Text1(0)).value_or(-1));
            bool cancellato = false;
            while (rs.FindFirst(criterio, p)) {
                const std::string nome = Testo(rs["NomeCliente"].Get());
                // Deleted first: a deletion that fails leaves no log row claiming it.
                rs.Delete();
                core::ScriviStorico("PR", G().OperatoreCorrente, voce + " (" + nome + ")");
                cancellato = true;
                if (!tutti) break;
            }
            rs.Close();
            // Nothing deleted: nothing written, the stamp included.
            if (cancellato) cambio.Conferma();
        });
        if (!scritta) core::RileggiPrenotazione(letta_, G().NumeroHotel, G().NumeroPrenotazione);
        mostrato_.reset();
        AggiornaLista();
    }
    Text1(0).SetFocus();
}

void ListaClientiPreno::Importa() {
    if (!ListaLetta()) return;
    auto& g = G();
    g.FileExcelGruppo = "ListaGruppo.xls";
    ApriSelGrpExcel();
    const std::string nome = g.FileExcelGruppo;
    if (Vuoto(nome)) return;
    // Only a file of the group folder: a name never climbs out of it.
    if (nome.find_first_of("/\\") != std::string::npos || nome == "." || nome == "..") return;
    // The folder and the name are 1252 text like every name the program
    // holds: resolved as one name, so an accented letter reaches the file system as it is.
    const std::filesystem::path percorso = files::PathFor(CartellaGruppi() + "\\" + nome);

    // The workbook is opened before the guests are deleted: a workbook that
    // cannot be read leaves the list as it was.
    std::string motivo;
    std::unique_ptr<LibroExcel> libro = ApriLibro(percorso, &motivo);
    // The group's list is the workbook's first sheet: what keeps it from
    // being read is said as the workbook's.
    if (libro && !libro->ScegliFoglio(1)) {
        motivo = libro->MotivoFoglio();
        libro.reset();
    }
    if (!libro) {
        forms::MsgBox("Impossibile leggere il file " + percorso.string() + "!" + (motivo.empty() ? "" : CRLF + motivo),
                      forms::vbExclamation, Titolo);
        return;
    }

    // Every row is read and checked before the list is touched: the list is
    // replaced whole or not at all, never left half imported.
    const std::string intatta = "La lista clienti non è stata modificata.";
    bool fatto = false;
    try {
        std::vector<RigaOspite> ospiti;
        const std::string errore = LeggiOspiti(*libro, ospiti);
        if (!errore.empty()) {
            forms::MsgBox(errore + CRLF + intatta, forms::vbExclamation, Titolo);
            return;
        }
        // A workbook with no guest would only empty the list.
        if (ospiti.empty()) {
            forms::MsgBox("Il file " + nome + " non ha ospiti da importare: nessun nome nella colonna C dalla riga 2." +
                              CRLF + intatta,
                          forms::vbExclamation, Titolo);
            return;
        }
        // The look-ups may ask the user to acknowledge an unknown place: done
        // before the change, which then holds the file only while it writes.
        db::Database dn = db::OpenDatabase("NumeriCamere.mdb");
        db::Recordset camere = dn.OpenRecordset("NumeriCamere");
        for (RigaOspite& o : ospiti) {
            o.tipoCamera = camere.FindFirst("NumeroHotel = ? and NumeroCamera = ?", {g.NumeroHotel, o.camera})
                               ? Testo(camere["TipoCamera"].Get())
                               : std::string("?");
            Text1(7).SetText(o.luogo);
            InvioCampo(7);
            o.luogo = Normale(Text1(7).Text());
        }
        core::CambioDaFinestra cambio(g.NumeroHotel, g.NumeroPrenotazione, "Lista Clienti", &letta_);
        db::Database d = db::OpenDatabase(FileLista());
        db::Transaction t(d);
        d.Execute("Delete From ListaClienti_Prenotazione Where " + std::string(CriterioPrenotazione),
                  {g.NumeroHotel, g.NumeroPrenotazione});
        db::Recordset rs = d.OpenRecordset("ListaClienti_Prenotazione");
        for (const RigaOspite& o : ospiti) {
            rs.AddNew();
            ScriviOspite(rs, o);
            rs.Update();
        }
        t.Commit();
        rs.Close();
        cambio.Conferma();
        fatto = true;
    } catch (const db::Error& e) {
        if (core::NonFallitaLaScrittura(e)) throw;  // stored, or perhaps: said where every window says it
        forms::MsgBox("Importazione non riuscita: " + e.Description() + CRLF + intatta, forms::vbExclamation, Titolo);
    } catch (const core::PrenotazioneSuperata& e) {
        forms::MsgBox(std::string(e.what()) + CRLF + intatta, forms::vbExclamation, Titolo);
        core::RileggiPrenotazione(letta_, g.NumeroHotel, g.NumeroPrenotazione);
    }
    Text1(7).SetText("");
    AggiornaLista();
    if (const std::string avviso = AvvisoCelleNonConservate(*libro); fatto && !avviso.empty())
        forms::MsgBox(avviso, forms::vbExclamation, Titolo);
}

}  // namespace guests
