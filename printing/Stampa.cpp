/*
 * Runs the modal dialog that turns a .stp print definition and rows of criteria into a listing,
 * for a printer or the preview. Activation takes the definition's name from the globals, checks
 * its table, fills the combos and lays the saved filter over them. Esegui builds the criteria,
 * shows the normalised values and hands the work to EseguiStampa. The segnaposto_ pairs tie a
 * filter's placeholders to the values shown for them, so that saving can put the placeholders
 * back. When MCCnf.txt exists, activation prints at once and closes.
 */
#include "printing/Stampa.h"

#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/schema.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "printing/Anteprima.h"
#include "printing/aperture.h"
#include "printing/definizione_stampa.h"
#include "printing/file_stampa.h"
#include "printing/stampanti.h"
#include "printing/uscita_listato.h"

namespace printing {

namespace {

constexpr forms::Color Giallo = 0x80FFFF;
constexpr const char* FileImmediato = "MCCnf.txt";
constexpr const char* TitoloDefinizione = "Definizione di stampa";

// The declared table a definition names: only a bare file name of the data
// folder, the table found by name with letter case aside.
const db::Table* TabellaDichiarata(const std::string& file, const std::string& tabella) {
    if (file.empty() || file.find_first_of("/\\:") != std::string::npos) return nullptr;
    for (const db::Table* t : db::DeclaredTables(file))
        if (text::EqualsNoCase(t->name, tabella)) return t;
    return nullptr;
}

// Line 1 split at every comma, at most ten fields; later commas stay in the tenth.
std::vector<std::string> CampiTestata(const std::string& riga) {
    std::vector<std::string> campi;
    size_t inizio = 0;
    // Nine splits at most, then the rest is added whole: twelve fields a to l end with "j,k,l" as
    // the tenth. An empty line gives one empty field, so the result is never empty.
    while (campi.size() < 9) {
        const size_t virgola = riga.find(',', inizio);
        if (virgola == std::string::npos) break;
        campi.push_back(riga.substr(inizio, virgola - inizio));
        inizio = virgola + 1;
    }
    campi.push_back(riga.substr(inizio));
    return campi;
}

// Letter case counts here, and the first of equal entries wins. Callers take -1 as "leave the
// selection alone".
int IndiceVoce(const forms::Control& c, const std::string& voce) {
    for (int k = 0; k < c.ListCount(); ++k)
        if (c.List(k) == voce) return k;
    return -1;
}

}  // namespace

void ApriStampa() { forms::App().Get<Stampa>().Show(forms::vbModal); }

std::string EseguiStampa(std::string_view fileStp, std::string_view stampante, const CriteriStampa& criteri,
                         std::string_view campoOrdine, bool compresso) {
    Listato l = PreparaListato(fileStp, criteri, campoOrdine, FattoreEuro());
    if (l.Testata.empty()) return {};  // the definition could not be read: nothing is put out
    return StampaListato(l, stampante, compresso);
}

void Stampa::Form_Load() {
    CentreOnScreen();
    for (int i = 0; i < RigheCriterio; ++i) {
        Combo2(i).Clear();
        // The position in this list is the operator's number: Righe stores it, saved filters bring
        // it back and Text1_KeyPress compares it. Reordering OperatoriTesto would change the
        // meaning of existing filters.
        for (const char* op : OperatoriTesto) Combo2(i).AddItem(op);
        Combo2(i).SetListIndex(0);
        Text1(i).SetText("");
    }
    // Makes the next activation fill the field combos, which a fresh load needs.
    campiCaricati_ = false;
}

void Stampa::Form_Activate() {
    core::Globals& g = core::G();
    fileStp_ = g.NomeStampa + ".stp";
    if (!files::Exists(fileStp_)) {
        forms::MsgBox(fileStp_ + " - Inesistente!", forms::vbCritical + forms::vbOKOnly, "File Mancante");
        Unload();
        return;
    }
    const auto righe = files::ReadLines(fileStp_);
    // An unreadable or empty definition gives an empty header, which leaves database_ and tabella_
    // empty for the check below.
    const std::string testata = righe && !righe->empty() ? righe->front() : std::string();
    SetCaption("Stampa - " + g.NomeStampa);

    // Combo1 has three roles: the criteria rows use the first indices, 8 is the sort field and 9
    // the destination. That is why the loops over field names stop at 8.
    Combo1(9).Clear();
    for (const std::string& s : ElencoStampanti(Lettore::Listato)) Combo1(9).AddItem(s);
    if (Combo1(9).ListCount() > 0) Combo1(9).SetListIndex(0);

    const auto campi = CampiTestata(testata);
    // The third and fourth header fields name the database file and the table:
    // "a,b,Dati.mdb,Clienti" gives Dati.mdb and Clienti.
    database_ = campi.size() >= 3 ? campi[2] : "";
    tabella_ = campi.size() >= 4 ? campi[3] : "";
    // Without its table the dialog has no field to offer: the file is to be mended first.
    if (const auto errore = TestataSconosciuta(fileStp_, database_, tabella_)) {
        forms::MsgBox(*errore, forms::vbCritical + forms::vbOKOnly, TitoloDefinizione);
        Unload();
        return;
    }
    // Filled once per load. The form is activated again when the preview closes, and refilling
    // would put every row back on the first field.
    if (!campiCaricati_) {
        campiCaricati_ = true;
        for (int i = 0; i <= 8; ++i) Combo1(i).Clear();
        if (const db::Table* t = TabellaDichiarata(database_, tabella_)) {
            for (const db::FieldDecl& f : t->fields)
                for (int i = 0; i <= 8; ++i) Combo1(i).AddItem(f.name);
            for (int i = 0; i <= 8; ++i) Combo1(i).SetListIndex(0);
        }
    }

    ApplicaFiltro();
    // Has to follow ApplicaFiltro, since the saved filter supplies the criteria for a print that
    // nobody fills in by hand.
    if (files::Exists(FileImmediato)) {
        Tasto_Click(0);
        Unload();
    }
}

void Stampa::ApplicaFiltro() {
    const auto filtro = LeggiFiltro(core::G().NomeStampa);
    if (!filtro) return;
    Opt(filtro->Compresso ? 0 : 1).SetValue(1);
    // A saved field that the table does not have is not found, and the current sort field stays
    // selected.
    if (const int k = IndiceVoce(Combo1(8), filtro->Ordine); k >= 0) Combo1(8).SetListIndex(k);
    for (size_t i = 0; i < filtro->Righe.size(); ++i) {
        const RigaCriterio& r = filtro->Righe[i];
        const int riga = int(i);
        if (const int k = IndiceVoce(Combo1(riga), r.Campo); k >= 0) {
            Combo1(riga).SetListIndex(k);
            Combo1(riga).SetBackColor(Giallo);
        }
        if (r.Operatore >= 0) {
            Combo2(riga).SetListIndex(r.Operatore);
            Combo2(riga).SetBackColor(Giallo);
        }
        Text1(riga).SetText(SostituisciParametro(r.Valore));
        // Keeps the placeholder together with the text shown for it. A row without one gets an
        // empty pair, which clears what an earlier activation left there.
        segnaposto_[size_t(riga)] =
            Segnaposto(r.Valore) ? RigaSegnaposto{r.Valore, Text1(riga).Text()} : RigaSegnaposto{};
        Text1(riga).SetBackColor(Giallo);
    }
}

void Stampa::Text1_GotFocus(int Index) {
    Text1(Index).SetSelStart(0);
    Text1(Index).SetSelLength(text::Len(Text1(Index).Text()));
}

void Stampa::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    // Zeroing the code consumes the Return key before the focus moves on.
    KeyAscii = 0;
    const int op = Combo2(Index).ListIndex();
    // A date field is recognised by a name that starts with "Data". With the two include operators
    // the text stays as typed, without being completed to a date.
    if (text::Left(Combo1(Index).Text(), 4) == "Data" && op != OperatoreInclude && op != OperatoreNonInclude)
        Text1(Index).SetText(core::CompletaData(core::FormattaCampo(std::string_view(Text1(Index).Text()), 0)));
    if (Index < RigheCriterio - 1)
        Text1(Index + 1).SetFocus();
    else
        Tasto(0).SetFocus();
}

RigheCriteri Stampa::Righe() const {
    RigheCriteri r;
    for (int i = 0; i < RigheCriterio; ++i) r[i] = {Combo1(i).Text(), Combo2(i).ListIndex(), Text1(i).Text()};
    return r;
}

void Stampa::Esegui(bool anteprima) {
    RigheCriteri righe = Righe();
    const db::Table* t = TabellaDichiarata(database_, tabella_);
    // Tells CostruisciCriteri whether a field holds text: true or false for a declared field, no
    // value for an unknown one or when the table was not found.
    const CriteriStampa criteri = CostruisciCriteri(righe, [t](const std::string& campo) -> std::optional<bool> {
        if (t)
            for (const db::FieldDecl& f : t->fields)
                if (text::EqualsNoCase(f.name, campo)) return f.type.kind == db::Kind::Text;
        return std::nullopt;
    });
    for (int i = 0; i < RigheCriterio; ++i) {
        // The print writes each value back as it read it: a placeholder's
        // value, normalised, is still that placeholder's.
        RigaSegnaposto& p = segnaposto_[size_t(i)];
        // Compared before the box is rewritten on the next line. If a placeholder was shown as
        // 1/3/24 and comes back as 01/03/2024, the pair takes the new form; otherwise Salva Filtro
        // would see a difference and store the fixed date.
        if (!p.nome.empty() && Text1(i).Text() == p.valore) p.valore = righe[i].Valore;
        Text1(i).SetText(righe[i].Valore);
    }
    // A string comparison: an empty text and a single space both fail it, so a print with no
    // criterion stops here.
    if (!(criteri.Testo > " ")) {
        forms::MsgBox("E' necessario definire un criterio di stampa!", forms::vbOKOnly, "Mancano dati!");
        return;
    }
    // A name the data folder does not know would print as a blank column.
    if (const auto errore = NomeSconosciuto(fileStp_)) {
        forms::MsgBox(*errore, forms::vbExclamation + forms::vbOKOnly, TitoloDefinizione);
        return;
    }
    SetMousePointer(forms::vbHourglass);
    // The destination "---" stands for the preview, which is opened further down once the listing
    // has been produced without an error.
    const std::string errore =
        EseguiStampa(fileStp_, anteprima ? "---" : Combo1(9).Text(), criteri, Combo1(8).Text(), Opt(0).Value() == 1);
    // Restored before any message box, so the hourglass does not stay up while the user reads it.
    SetMousePointer(forms::vbDefault);
    if (!errore.empty()) {
        forms::MsgBox(errore, forms::vbOKOnly + forms::vbExclamation, "Stampa");
        return;
    }
    if (anteprima) ApriAnteprima();
}

void Stampa::Tasto_Click(int Index) {
    switch (Index) {
    case 0: Esegui(false); break;
    case 1: Unload(); break;
    case 2: Esegui(true); break;
    case 3:
        // No is the default button, so pressing Return by habit does not overwrite the saved
        // filter.
        if (forms::MsgBox("Sicuro?", forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, "Salva Filtro") ==
            forms::vbYes) {
            FiltroStampa f{Opt(0).Value() == 1, Combo1(8).Text(), {}};
            const RigheCriteri righe = Righe();
            for (size_t i = 0; i < righe.size(); ++i) {
                RigaCriterio r = righe[i];
                const RigaSegnaposto& p = segnaposto_[i];
                // A value left untouched is saved as its placeholder, an edited one as typed: if
                // the placeholder was shown as 5, leaving 5 stores the placeholder and typing 6
                // stores 6.
                if (!p.nome.empty() && r.Valore == p.valore) r.Valore = p.nome;
                f.Righe.push_back(std::move(r));
            }
            if (!ScriviFiltro(core::G().NomeStampa, f))
                forms::MsgBox("Impossibile scrivere il file " + core::G().NomeStampa + ".fil!", forms::vbExclamation,
                              "Salva Filtro");
        }
        break;
    default: break;
    }
}

}  // namespace printing
