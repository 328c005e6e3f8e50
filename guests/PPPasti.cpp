#include "guests/PPPasti.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/righe_stagione.h"
#include "core/campi.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "core/versione.h"
#include "guests/numeri.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace guests {

using core::G;
using text::Mid;

namespace {

constexpr const char* Campi[] = {"Colazione", "Pranzo", "Cena", "PacketLunch", "Adulti", "Ragazzi", "Bambini", "Gratis"};

constexpr const char* Titolo = "Piano Pasti";

// A counter as its shortest text, without the zero before the point, so that
// .25 and -.5 fit their three characters as 1.5 does.
std::string TestoContatore(double v) {
    std::string s = TestoNumero(v);
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    return s;
}

bool Sta(double v) { return TestoContatore(v).size() <= 3; }

// A counter longer than its three characters is put whole (never cut to a
// wrong number); the line's later columns then move right, and LeggiRiga
// refuses the line, so such a line is never stored or edited.
std::string Riga(const std::string& giorno, const double (&c)[8], bool bloccoFinale) {
    std::string s = giorno + " ";
    for (int i = 0; i < 8; ++i) {
        s += text::PadLeft(TestoContatore(c[i]), 3);
        if (i < 7 || bloccoFinale) s += " ";
    }
    return s;
}

// A whole number text: [-]digits[.digits] or [-].digits.
bool Numero(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    size_t cifre = 0;
    bool punto = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') ++cifre;
        else if (t[i] == '.' && !punto) punto = true;
        else return false;
    }
    return cifre > 0;
}

// The eight counters of a plan line, read by position; false when the line
// does not keep the layout (a counter that did not fit its column).
bool LeggiRiga(const std::string& riga, double (&c)[8]) {
    if (riga.size() != 42 && !(riga.size() == 43 && riga[42] == ' ')) return false;
    for (int k = 0; k < 8; ++k) {
        const size_t inizio = 11 + 4 * k;
        if (riga[inizio - 1] != ' ') return false;
        const std::string campo = text::Trim(riga.substr(inizio, 3));
        if (!Numero(campo)) return false;
        c[k] = text::Val(campo);
    }
    return true;
}

void AvvisoRiga(const std::string& riga) {
    forms::MsgBox("Le quantità del " + text::Left(riga, 10) +
                      " non stanno nelle colonne (al massimo 3 caratteri): cancellare la riga e reinserirla.",
                  forms::vbOKOnly + forms::vbExclamation, Titolo);
}

// A booking's plan is told apart from another season's booking of the
// number by its mark (core/righe_stagione.h); a quote's plan carries none.
core::MarcaPrenotazione Marca(bool scrive) {
    if (G().TipoPianoPasti != "P") return {};
    return scrive ? core::MarcaDi(G().NumeroHotel, G().NumeroPianoPasti)
                  : core::LeggiMarca(G().NumeroHotel, G().NumeroPianoPasti, G().PrefissoStagione);
}
struct Piano {
    core::MarcaPrenotazione marca;
    db::Params valori{G().NumeroHotel, G().TipoPianoPasti, G().NumeroPianoPasti};
    std::string criterio;
    explicit Piano(bool scrive)
        : marca(Marca(scrive)),
          criterio("NumeroHotel = ? and Tipo = ? and NumeroPrenotazione = ?" + marca.Filtro("PPasti", valori)) {}
};

}  // namespace

std::string RigaPianoPasti(const std::string& giorno, const double (&contatori)[8]) {
    return Riga(giorno, contatori, true);
}

void PPPasti::Form_Load() {
    CentreOnScreen();
    SetCaption("Gestione Piano Pasti su Prenotazione n. " + std::to_string(G().NumeroPianoPasti));
    letta_ = {};
    registrato_ = false;
    segui_ = std::exchange(prossima_, {});
    tolti_.clear();
    Leggi();
}

void PPPasti::Leggi() {
    RigaInModifica = -1;
    List1->Clear();
    letti_.clear();
    // A quote's plan is no booking's: its number is the quote's.
    if (G().TipoPianoPasti == "P") core::RileggiPrenotazione(letta_, G().NumeroHotel, G().NumeroPianoPasti);
    db::Database d = db::OpenDatabase("PPasti.mdb");
    const Piano piano(G().NumeroPianoPasti == 0);
    if (G().NumeroPianoPasti != 0) {
        db::Recordset rs = d.OpenRecordset("Select * From PPasti Where " + piano.criterio + " Order by DataRif;", piano.valori);
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string data = rs["DataRif"].AsString();
            double c[8];
            for (int i = 0; i < 8; ++i) c[i] = rs[Campi[i]].AsDouble();
            std::copy(std::begin(c), std::end(c), letti_[text::Trim(data)].begin());
            List1->AddItem(RigaPianoPasti(core::DataVideo(data), c));
        }
    } else {
        d.Execute("Delete From PPasti Where " + piano.criterio, piano.valori);
    }
}

// No window opens from here, so this runs once, right after the load.
void PPPasti::Form_Activate() { Text1(0).SetFocus(); }

void PPPasti::Text1_GotFocus(int Index) {
    core::SelezionaTesto(Text1(Index));
}

void PPPasti::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    forms::Control& t = Text1(Index);
    if (Index <= 2) {
        std::string data = core::FormattaCampo(std::string_view(t.Text()), 0);
        data = core::CompletaData(data);
        const bool valida = core::CtrlData(data);
        t.SetText(valida ? data : std::string());
        switch (Index) {
        case 0: (valida ? Text1(1) : Text1(2)).SetFocus(); break;
        case 1:
            if (!valida) break;
            // The filling needs a valid first day: without one, back to "Dal".
            if (!core::CtrlData(std::string_view(Text1(0).Text())) ||
                !core::ConfrontaDate(std::string_view(Text1(0).Text()), std::string_view(data))) {
                Text1(0).SetFocus();
                break;
            }
            RiempiGiorni();
            break;
        default:
            if (valida) Text1(3).SetFocus();
            break;
        }
        return;
    }
    if (!ContatoreAccettato(Index - 3)) return;
    t.SetText(core::FormattaCampo(std::string_view(t.Text()), 1));
    if (Index < 10)
        Text1(Index + 1).SetFocus();
    else
        T(3).SetFocus();
}

void PPPasti::RiempiGiorni() {
    const std::string al = Text1(1).Text();
    for (std::string giorno = Text1(0).Text(); core::ConfrontaDate(std::string_view(giorno), std::string_view(al));
         giorno = core::SommaGiorni(giorno, 1)) {
        bool presente = false;
        for (int i = 0; i < List1->ListCount() && !presente; ++i) presente = text::Left(List1->List(i), 10) == giorno;
        if (!presente) {
            std::string riga = giorno + " ";
            for (int i = 0; i < 8; ++i) riga += "  0 ";
            List1->AddItem(riga);
        }
    }
    if (List1->ListCount() > 0) {
        List1->SetListIndex(-1);
        List1->SetListIndex(0);
    }
}

void PPPasti::List1_Click() {
    const int i = List1->ListIndex();
    if (i < 0) return;
    const std::string riga = List1->List(i);
    if (text::Trim(riga).empty()) return;
    double c[8];
    if (!LeggiRiga(riga, c)) {
        // Its boxes would take cut counters and store them.
        AvvisoRiga(riga);
        return;
    }
    Text1(2).SetText(text::Left(riga, 10));
    for (int k = 0; k < 8; ++k) Text1(3 + k).SetText(Mid(riga, 12 + 4 * k, 3));
    RigaInModifica = i;
    Text1(3).SetFocus();
}

void PPPasti::AzzeraCaselle() {
    Text1(2).SetText("");
    for (int k = 3; k <= 10; ++k) Text1(k).SetText("0");
}

bool PPPasti::ContatoreAccettato(int k) { return core::CasellaDichiarataAccettata(Text1(3 + k), Titolo); }

std::optional<std::string> PPPasti::RigaDaCaselle() {
    double c[8];
    for (int k = 0; k < 8; ++k) {
        if (!ContatoreAccettato(k)) return std::nullopt;
        c[k] = *core::NumeroLetto(Text1(3 + k));  // taken by its check just above
        if (!Sta(c[k])) {
            forms::MsgBox("Il valore " + TestoContatore(c[k]) +
                              " non sta nella colonna: al massimo 3 caratteri (da -99 a 999, o come 1.5 e .25).",
                          forms::vbOKOnly + forms::vbExclamation, Titolo);
            Text1(3 + k).SetFocus();
            return std::nullopt;
        }
    }
    return Riga(Text1(2).Text(), c, false);
}

void PPPasti::T_Click(int Index) {
    switch (Index) {
    case 0: {  // "&Registra": the list replaces the stored plan
        std::vector<std::array<double, 8>> contatori(List1->ListCount());
        for (int i = 0; i < List1->ListCount(); ++i) {
            double c[8];
            if (!LeggiRiga(List1->List(i), c)) {
                AvvisoRiga(List1->List(i));
                return;
            }
            std::copy(std::begin(c), std::end(c), contatori[i].begin());
        }
        std::vector<std::string> giorni(List1->ListCount());
        for (int i = 0; i < List1->ListCount(); ++i) giorni[i] = core::DataArchivio(List1->List(i));
        // Stored on a card whose stay moved since the plan was: the days the
        // clerk set on the new stay are put right, the rest follows the stay.
        std::vector<EsitoPiano::GiornoTolto> tolti;
        std::vector<std::optional<std::string>> nuovi(giorni.begin(), giorni.end());
        const bool segue = segui_.first && segui_.second && !(*segui_.first == *segui_.second);
        if (segue) {
            std::vector<GiornoPiano> righe;
            std::set<std::string> fermi;
            for (size_t i = 0; i < giorni.size(); ++i) {
                righe.push_back({giorni[i], contatori[i]});
                const auto letto = letti_.find(giorni[i]);
                if (letto == letti_.end() || letto->second != contatori[i]) fermi.insert(giorni[i]);
            }
            nuovi = SeguiGiorni(righe, *segui_.first, *segui_.second, fermi, tolti);
        }
        const bool scritta = core::ScritturaFinestra(Titolo, [&] {
            // A quote's plan is no booking's: its number is the quote's.
            std::optional<core::CambioDaFinestra> cambio;
            if (G().TipoPianoPasti == "P") cambio.emplace(G().NumeroHotel, G().NumeroPianoPasti, "Piano Pasti", &letta_);
            const Piano piano(true);
            db::Database d = db::OpenDatabase("PPasti.mdb");
            db::Transaction tr(d);
            d.Execute("Delete From PPasti Where " + piano.criterio, piano.valori);
            db::Recordset rs = d.OpenRecordset("PPasti");
            for (int i = 0; i < List1->ListCount(); ++i) {
                if (!nuovi[i]) continue;
                rs.AddNew();
                rs[core::CampoMarca] = piano.marca.Valore();
                rs["NumeroHotel"] = G().NumeroHotel;
                rs["Tipo"] = G().TipoPianoPasti;
                rs["NumeroPrenotazione"] = G().NumeroPianoPasti;
                rs["CodiceCliente"] = 0;
                rs["DataRif"] = *nuovi[i];
                for (int k = 0; k < 8; ++k) rs[Campi[k]] = contatori[i][k];
                rs.Update();
            }
            rs.Close();
            tr.Commit();
            if (cambio) cambio->Conferma();
        });
        if (scritta && segue) {
            // The plan now stands on the card's stay, as the list shows it.
            tolti_.insert(tolti_.end(), tolti.begin(), tolti.end());
            segui_.first = segui_.second;
            Leggi();
        } else if (scritta) {
            letti_.clear();
            for (size_t i = 0; i < giorni.size(); ++i) letti_[giorni[i]] = contatori[i];
        }
        // Refused: the plan as it is stored now.
        if (!scritta) Leggi();
        registrato_ = registrato_ || scritta;
        RigaInModifica = -1;
        Text1(2).SetFocus();
        break;
    }
    case 1:  // "&Cancella": only the list
        if (forms::MsgBox("Sei sicuro?", forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                          "Cancella Piano Pasti") == forms::vbYes &&
            List1->ListIndex() >= 0)
            List1->RemoveItem(List1->ListIndex());
        RigaInModifica = -1;
        AzzeraCaselle();
        Text1(2).SetFocus();
        break;
    case 2: Unload(); break;
    case 3:  // "C&onferma"
        if (RigaInModifica < 0) {
            if (core::CtrlData(std::string_view(Text1(2).Text()))) {
                const auto riga = RigaDaCaselle();
                if (!riga) break;
                List1->AddItem(*riga);
            }
            AzzeraCaselle();
            Text1(2).SetFocus();
        } else {
            const int i = RigaInModifica;
            const auto riga = RigaDaCaselle();
            if (!riga) break;
            List1->SetList(i, *riga);
            AzzeraCaselle();
            List1->SetListIndex(-1);
            RigaInModifica = -1;
            if (i + 1 < List1->ListCount())
                List1->SetListIndex(i + 1);
            else
                Text1(2).SetFocus();
        }
        break;
    default: break;
    }
}

}  // namespace guests
