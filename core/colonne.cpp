#include "core/dates.h"
#include "core/colonne.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/collegamento.h"
#include "platform/text/text.h"

namespace core {

namespace {

struct Colonna {
    const ColonnaLista* definizione;
    int larghezza;
    std::optional<int> campo;  // index in the recordset, none when it lacks the field
    bool importo = false;      // a Currency field
    bool data = false;         // a field named "Data..."
    bool numerica = false;     // totalled
    bool sinistra = true;
};

// Appends the value filled to the column's width, and the separating blank.
void Accoda(std::string& riga, const std::string& s, int larghezza, bool sinistra) {
    const size_t w = static_cast<size_t>(std::max(larghezza, 0));
    const size_t riempimento = s.size() < w ? w - s.size() : 0;
    if (!sinistra) riga.append(riempimento, ' ');
    riga += s;
    if (sinistra) riga.append(riempimento, ' ');
    riga += ' ';
}

// The columns in use: up to the first without a heading. Fields are looked
// up once by name, letter case ignored as the recordset does.
std::vector<Colonna> ColonneInUso(db::Recordset& rs, const LayoutColonne& layout) {
    std::vector<Colonna> uso;
    const std::vector<std::string>& campi = rs.Fields();
    for (int i = 1; i <= LayoutColonne::NumeroColonne && !layout(i).TitoloColonna.empty(); ++i) {
        const ColonnaLista& c = layout(i);
        Colonna col{&c, c.LarghezzaColonna, std::nullopt};
        col.numerica = c.TipoColonna == "N";
        col.sinistra = c.AllineamentoColonna == "L";
        for (size_t k = 0; k < campi.size(); ++k) {
            if (!text::EqualsNoCase(campi[k], c.CampoColonna)) continue;
            col.campo = static_cast<int>(k);
            col.importo = rs.Field(col.campo.value()).Type().kind == db::Kind::Currency;
            col.data = campi[k].starts_with("Data");
            break;
        }
        uso.push_back(col);
    }
    return uso;
}

std::string TestoColonna(db::Recordset& rs, const Colonna& c, std::array<text::Currency, 50>& totali, size_t i) {
    if (!c.campo) return "";
    std::string s;
    try {
        const db::Value v = rs.Field(*c.campo).Get();
        // Amounts and dates are converted whole: cut first, a narrow column
        // would show another amount (12345,56 as 1.234,00 in width 5) or date.
        s = v.AsString();
        if (!c.importo && !c.data && static_cast<long>(s.size()) > c.larghezza - 1)
            s.resize(static_cast<size_t>(std::max(c.larghezza - 1, 0)));
        if (c.importo) s = FormattaCampo(std::string_view(s), 2);
        // A blank date shows as a blank column rather than "// ".
        if (c.data) s = text::Trim(s).empty() ? "" : DataVideo(s);
        if (c.numerica && !v.IsNull()) totali[i] += v.AsCurrency();
    } catch (const db::Error& e) {
        if (db::CollegamentoPerso(e)) throw;
        // A value that cannot be read or totalled is skipped; the row goes on.
    }
    return s;
}

std::string RigaTotali(const std::vector<Colonna>& uso, const std::array<text::Currency, 50>& totali) {
    std::string riga;
    for (size_t i = 0; i < uso.size(); ++i) {
        std::string t = totali[i] != 0 ? FormattaCampo(totali[i], 2) : " ";
        riga += text::PadLeft(t, uso[i].larghezza) + " ";
    }
    return riga;
}

}  // namespace

void AzzeraColonne(LayoutColonne& colonne) {
    for (int i = 1; i <= LayoutColonne::NumeroColonne; ++i) colonne(i) = ColonnaLista{};
}

std::string CaricaListaColonne(db::Recordset& rs, std::string_view criterio, const db::Params& parametri,
                               forms::Control& lista, forms::Control& etichetta, const LayoutColonne& colonne,
                               int limite) {
    const std::vector<Colonna> uso = ColonneInUso(rs, colonne);

    std::string intestazione;
    for (const Colonna& c : uso)
        intestazione += text::PadRight(text::Left(c.definizione->TitoloColonna, c.larghezza), c.larghezza) + " ";
    etichetta.SetCaption(intestazione);
    forms::DoEvents();  // the user sees the columns while a long list fills

    lista.Clear();
    std::array<text::Currency, 50> totali{};
    const bool doppie = G().CodiceAssistenza.find('L') != std::string::npos;
    std::unordered_set<std::string> mostrate;
    int aggiunte = 0;
    bool letta = false;

    try {
        for (rs.FindFirst(criterio, parametri); !rs.NoMatch() && aggiunte < limite; rs.FindNext(criterio, parametri)) {
            letta = true;
            std::string riga;
            riga.reserve(intestazione.size());
            for (size_t i = 0; i < uso.size(); ++i)
                Accoda(riga, TestoColonna(rs, uso[i], totali, i), uso[i].larghezza, uso[i].sinistra);
            if (doppie || mostrate.insert(riga).second) {
                lista.AddItem(riga);
                ++aggiunte;
            }
        }
    } catch (const db::Error& e) {
        if (db::CollegamentoPerso(e)) throw;
        // A criterion the recordset cannot evaluate ends the filling.
    }
    return letta ? RigaTotali(uso, totali) : "";
}

std::string RigaColonne(db::Recordset& rs, const LayoutColonne& colonne) {
    const std::vector<Colonna> uso = ColonneInUso(rs, colonne);
    std::array<text::Currency, 50> totali{};
    std::string riga;
    for (size_t i = 0; i < uso.size(); ++i)
        Accoda(riga, TestoColonna(rs, uso[i], totali, i), uso[i].larghezza, uso[i].sinistra);
    return riga;
}

}  // namespace core
