#include "printing/definizione_stampa.h"

#include <cmath>
#include <cstdlib>

#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace printing {

std::array<std::optional<std::string>, 10> DividiRiga(std::string_view riga) {
    std::array<std::optional<std::string>, 10> campi;
    std::string corrente;
    int virgole = 0;
    for (char c : riga) {
        if (c == ',') {
            ++virgole;
            if (virgole <= 9) campi[virgole - 1] = corrente;
            corrente.clear();
        } else {
            corrente += c;
        }
    }
    campi[9] = corrente;
    return campi;
}

std::string CifreIniziali(std::string_view testo, bool virgola) {
    size_t i = 0;
    while (i < testo.size() && testo[i] == ' ') ++i;
    std::string numero;
    if (i < testo.size() && (testo[i] == '-' || testo[i] == '+')) numero += testo[i++];
    bool separatore = false;
    for (; i < testo.size(); ++i) {
        const char c = testo[i];
        if (c >= '0' && c <= '9') numero += c;
        else if ((c == '.' || (virgola && c == ',')) && !separatore) {
            separatore = true;
            numero += '.';
        } else break;
    }
    return numero;
}

long NumeroIniziale(std::string_view testo) {
    return std::lround(std::strtod(CifreIniziali(testo, false).c_str(), nullptr));
}

namespace {

std::string Testo(const std::optional<std::string>& campo, std::string_view predefinito = "") {
    return campo ? *campo : std::string(predefinito);
}
long Numero(const std::optional<std::string>& campo) { return campo ? NumeroIniziale(*campo) : 0; }

}  // namespace

std::optional<DefinizioneStampa> LeggiDefinizione(std::string_view nomeFile) {
    auto righe = files::ReadLines(nomeFile);
    if (!righe) return std::nullopt;
    DefinizioneStampa d;
    bool fineColonne = false;
    for (size_t n = 0; n < righe->size(); ++n) {
        auto campi = DividiRiga((*righe)[n]);
        if (n == 0) {
            d.Testata = {Numero(campi[0]), Testo(campi[1]), Testo(campi[2]), Testo(campi[3])};
            continue;
        }
        // Every line after the first counts in the width, even past the columns.
        if (campi[5]) d.Larghezza += Numero(campi[5]) + 1;
        if (fineColonne || n > 50) continue;
        ColonnaStampa c{Numero(campi[0]), Testo(campi[1]), Testo(campi[2]), Testo(campi[3]),
                        Testo(campi[4]),  Numero(campi[5]), Testo(campi[6], "N"), Testo(campi[7], "N"),
                        Testo(campi[8]),  Testo(campi[9])};
        // A heading of blanks only ends the list too: otherwise the heading
        // line and the row lines would count a different number of columns.
        if (text::Trim(c.Intestazione).empty()) {
            fineColonne = true;
            continue;
        }
        d.Colonne.push_back(std::move(c));
    }
    return d;
}

namespace {

std::string TraVirgolette(std::string_view nome) { return "\"" + std::string(nome) + "\""; }

std::string Messaggio(std::string_view nomeFile, size_t riga, const std::string& cosa) {
    return std::string(nomeFile) + " - riga " + std::to_string(riga) + ": " + cosa + ".";
}

// What is wrong with the table a line names; "" when the data folder knows it.
// Only a bare file name of the data folder is taken as a database.
std::string TabellaIgnota(const std::string& database, const std::string& tabella) {
    try {
        if (database.empty() || database.find_first_of("/\\:") != std::string::npos ||
            (!db::FileExists(database) && !db::IsDeclaredFile(database)))
            return "archivio " + TraVirgolette(database) + " sconosciuto";
        if (db::IsKnownTable(database, tabella)) return "";
    } catch (const std::exception& e) {
        return e.what();  // a file the data layer refuses, which it names
    }
    return "tabella " + TraVirgolette(tabella) + " sconosciuta in " + database;
}

// Asked only of a table TabellaIgnota knows.
std::string CampoIgnoto(const std::string& database, const std::string& tabella, const std::string& campo) {
    try {
        if (db::IsKnownField(database, tabella, campo)) return "";
    } catch (const std::exception& e) {
        return e.what();
    }
    return "campo " + TraVirgolette(campo) + " sconosciuto nella tabella " + tabella;
}

}  // namespace

std::optional<std::string> TestataSconosciuta(std::string_view nomeFile, const std::string& database,
                                              const std::string& tabella) {
    const std::string errore = TabellaIgnota(database, tabella);
    if (errore.empty()) return std::nullopt;
    return Messaggio(nomeFile, 1, errore);
}

std::optional<std::string> NomeSconosciuto(std::string_view nomeFile) {
    const std::optional<DefinizioneStampa> d = LeggiDefinizione(nomeFile);
    if (!d) return std::nullopt;
    const TestataStampa& t = d->Testata;
    std::string errore = TabellaIgnota(t.Database, t.Tabella);
    if (errore.empty()) errore = CampoIgnoto(t.Database, t.Tabella, "NumeroHotel");
    if (!errore.empty()) return Messaggio(nomeFile, 1, errore);
    // Column k stands on line k + 1: the list ends at the first blank heading.
    for (size_t k = 0; k < d->Colonne.size(); ++k) {
        const ColonnaStampa& c = d->Colonne[k];
        if (c.ChiaveRicerca > " ") {
            errore = TabellaIgnota(c.DatabaseRicerca, c.TabellaRicerca);
            for (const std::string* campo : {&c.Campo, &c.ChiaveRicerca})
                if (errore.empty()) errore = CampoIgnoto(c.DatabaseRicerca, c.TabellaRicerca, *campo);
            if (errore.empty()) errore = CampoIgnoto(c.DatabaseRicerca, c.TabellaRicerca, "NumeroHotel");
            if (errore.empty()) errore = CampoIgnoto(t.Database, t.Tabella, c.ChiaveRiga);
        } else if (!text::Trim(c.Campo).empty()) {
            // A column without a field prints empty on purpose.
            const std::string campo = text::Left(c.Campo, 4) == "EURO" ? text::Mid(c.Campo, 5) : c.Campo;
            errore = CampoIgnoto(t.Database, t.Tabella, campo);
        }
        if (!errore.empty()) return Messaggio(nomeFile, k + 2, errore);
    }
    return std::nullopt;
}

}  // namespace printing
