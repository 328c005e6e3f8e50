// The colour dialog: the owner is resolved once at opening (falling back to
// the base colours when it is no longer in its register), each category shows
// its proposed colour and then the stored one, "&Registra" stores one row per
// hotel, category and owner.
#include "settings/Colori.h"
#include "settings/aperture.h"

#include <optional>

#include "core/campi.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace settings {

using core::G;

namespace {

// tipo is the key stored in the Tipo column, declared as Text(5), so a new category needs a code
// of at most five characters.
struct Categoria {
    const char* titolo;
    const char* tipo;
    std::optional<forms::Color> proposto;  // none: the bars stay where they are
};

// The position in this table is the ListIndex of Combo1: Form_Load adds the titles in this order,
// and Combo1_Click and Tasto_Click index back into it. Utente() relies on "Tipi Camere" being
// entry 6, so that number must follow if the entry moves.
const Categoria Categorie[] = {
    {"Camere Occupate", "OCCUP", forms::RGB(255, 0, 0)},
    {"Camere Prenotate Confermate", "CONFE", forms::RGB(217, 0, 255)},
    {"Camere Prenotate Opzionate", "OPZIO", forms::RGB(0, 205, 0)},
    {"Camere Prenotate in attesa Caparra", "ATCAP", forms::RGB(0, 205, 0)},
    {"Camere in Allotment", "ALLOT", forms::RGB(255, 198, 255)},
    {"Camere Inagibili", "INAGI", forms::RGB(141, 195, 255)},
    {"Tipi Camere", "TIPOC", forms::RGB(0, 0, 0)},
    {"Camere Partite", "PARTE", std::nullopt},
};

// Shared by reading and saving, so the row shown is the row overwritten. The values must be passed
// in this order.
const char* const RigaColore = "NumeroHotel = ? and Tipo = ? and Utente = ? and Codice = ?";

// The name of the owner in its register, nullopt when it is not there.
std::optional<std::string> Nome(const char* file, const char* tabella, const char* criterio,
                                const db::Params& valori, const char* campo) {
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(tabella);
    if (!rs.FindFirst(criterio, valori)) return std::nullopt;
    return rs[campo].AsString();
}

}  // namespace

Colori::Colori() : Form("Colori") {
    Disegna();
    Combo1.Click = [this](int) { Combo1_Click(); };
    HScroll1.SpinUp = [this](int i) { ImpostaBarra(i, HScroll1(i).Value() + 1); };
    HScroll1.SpinDown = [this](int i) { ImpostaBarra(i, HScroll1(i).Value() - 1); };
    Tasto.Click = [this](int i) { Tasto_Click(i); };
}

void Colori::Form_Load() {
    CentreOnScreen();
    for (const Categoria& c : Categorie) Combo1->AddItem(c.titolo);

    core::Globals& g = G();
    const char tipo = g.TipoUtenteColori.empty() ? ' ' : g.TipoUtenteColori[0];
    std::optional<std::string> nome;
    if (tipo == ' ') {
        nome = "Base";
    } else if (tipo == 'D') {
        nome = Nome("DitteAbituali.mdb", "DitteAbituali", "NumeroHotel = 1 and Codice = ?", {g.CodiceUtenteColori},
                    "RagioneSociale");
        utente_ = "D";
    } else if (tipo == 'A') {
        nome = Nome("AgenzieAbituali.mdb", "AgenzieAbituali", "NumeroHotel = 1 and Codice = ?",
                    {g.CodiceUtenteColori}, "RagioneSociale");
        // Reached only when the first letter is not blank, D or A, so a customer type must come
        // with some other letter in front. "XAG" with 6 becomes "AG", in the global as well as in
        // utente_, and is looked up as Sigla "AG", Tipo 6.
        utente_ = "A";
    } else if (g.CodiceUtenteColori == 6) {
        g.TipoUtenteColori = g.TipoUtenteColori.substr(1);
        utente_ = g.TipoUtenteColori;
        nome = Nome("CodiciVari.mdb", "CodiciVari", "NumeroHotel = ? and Sigla = ? and Tipo = ?",
                    {g.NumeroHotel, g.TipoUtenteColori, g.CodiceUtenteColori}, "Descrizione");
    }
    // Besides an owner not found, this catches a type that matched no branch, and it settles the
    // base itself: empty text becomes " " and a leftover code becomes 0, the values base rows are
    // searched by.
    if (!nome || tipo == ' ') {
        g.TipoUtenteColori = " ";
        g.CodiceUtenteColori = 0;
        utente_ = " ";
        nome = "Base";
    }
    SetCaption("Colori - " + *nome);
    // Comes last because it runs Combo1_Click, which searches by utente_ and CodiceUtenteColori;
    // both must be settled by then.
    Combo1->SetListIndex(0);
}

// For room types "AG" gives "G", while "D", "A" and " " give empty text.
std::string Colori::Utente() const {
    const bool tipiCamere = Combo1->ListIndex() == 6;
    return tipiCamere ? utente_.substr(1) : utente_;
}

// A spin up at 255 asks for 256, is brought back to 255, equals the current value and returns
// before HScroll1_Change runs.
void Colori::ImpostaBarra(int Index, int valore) {
    valore = valore < 0 ? 0 : valore > 255 ? 255 : valore;
    if (HScroll1(Index).Value() == valore) return;
    HScroll1(Index).SetValue(valore);
    HScroll1_Change(Index);
}

void Colori::HScroll1_Change(int Index) {
    Shape1->SetBackColor(forms::RGB(HScroll1(0).Value(), HScroll1(1).Value(), HScroll1(2).Value()));
    const char* nomi[] = {"Rosso (", "Verde (", "Blu ("};
    Label1(Index).SetCaption(nomi[Index] + std::to_string(HScroll1(Index).Value()) + ")");
}

void Colori::Combo1_Click() {
    const int i = Combo1->ListIndex();
    if (i < 0) return;
    const Categoria& c = Categorie[i];
    std::optional<forms::Color> colore = c.proposto;
    db::Recordset rs = db::OpenDatabase("Colori.mdb").OpenRecordset("Colori");
    if (rs.FindFirst(RigaColore, {G().NumeroHotel, c.tipo, Utente(), G().CodiceUtenteColori}))
        colore = forms::RGB(int(rs["Rosso"].AsLong()), int(rs["Verde"].AsLong()), int(rs["Blu"].AsLong()));
    if (!colore) return;
    ImpostaBarra(0, forms::RedOf(*colore));
    ImpostaBarra(1, forms::GreenOf(*colore));
    ImpostaBarra(2, forms::BlueOf(*colore));
}

void Colori::Tasto_Click(int Index) {
    switch (Index) {
    case 0: {
        const int i = Combo1->ListIndex();
        if (i < 0) return;
        const char* tipo = Categorie[i].tipo;
        db::Recordset rs = db::OpenDatabase("Colori.mdb").OpenRecordset("Colori");
        // Searched by the same four values that are written below, so a second save finds the row
        // of the first and changes its colour instead of adding another.
        core::ModificaOAggiungi(rs, RigaColore, {G().NumeroHotel, tipo, Utente(), G().CodiceUtenteColori});
        rs["NumeroHotel"] = G().NumeroHotel;
        rs["Tipo"] = tipo;
        rs["Utente"] = Utente();
        rs["Codice"] = G().CodiceUtenteColori;
        rs["Rosso"] = HScroll1(0).Value();
        rs["Verde"] = HScroll1(1).Value();
        rs["Blu"] = HScroll1(2).Value();
        rs.Update();
        break;
    }
    case 1: Unload(); break;
    case 2: {
        const forms::Color attuale = forms::RGB(HScroll1(0).Value(), HScroll1(1).Value(), HScroll1(2).Value());
        // A cancelled dialog gives no value, so attuale comes back and the bars stay put. A chosen
        // colour only moves the bars; storing it takes Tasto 0.
        const forms::Color scelto = forms::ColorDialog(attuale).value_or(attuale);
        ImpostaBarra(0, forms::RedOf(scelto));
        ImpostaBarra(1, forms::GreenOf(scelto));
        ImpostaBarra(2, forms::BlueOf(scelto));
        break;
    }
    }
}

// The globals are set before Show because Form_Load reads them to find the owner. It may also
// rewrite them, so afterwards they can hold " " and 0 rather than what was passed.
void ApriColori(const std::string& tipo, std::int32_t codice) {
    core::G().TipoUtenteColori = tipo;
    core::G().CodiceUtenteColori = codice;
    forms::App().Get<Colori>().Show(forms::vbModal);
}

}  // namespace settings
