/*
 * Turns the dialog's criteria rows into condition text with bound values, and keeps such rows in a
 * small text file. CostruisciCriteri takes a row through the date step, the blank test, general
 * formatting and the field check, rewriting the row as it goes. ScriviFiltro and LeggiFiltro share
 * one line layout, so a change in one needs the same change in the other. Placeholders pass
 * through LeggiFiltro untouched and get their values from the shared globals only in
 * SostituisciParametro.
 */
#include "printing/filtro_stampa.h"

#include <charconv>

#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace printing {

namespace {

// Letter case is ignored here but not in CampoData: this test decides whether the typed value is
// handled as a date, the other whether it is bound as YYYYMMDD.
bool RigaData(const std::string& campo) { return text::UCaseAZ(text::Left(campo, 4)) == "DATA"; }
bool CampoData(const std::string& campo) { return text::Left(campo, 4) == "Data"; }

// A value for a field that is not text: a plain number goes in as a number,
// anything else as the text typed (the database then compares it as it can).
db::Value ValoreNumerico(const std::string& testo) {
    const std::string t = text::Trim(testo);
    long long n = 0;
    auto [fine, errore] = std::from_chars(t.data(), t.data() + t.size(), n);
    // The whole text must be used up: "12" is an integer and "12.5" falls through to the double,
    // but "12,5" stops at the comma both times and stays text.
    if (errore == std::errc() && fine == t.data() + t.size() && !t.empty()) return db::Value(n);
    double d = 0;
    auto [fineD, erroreD] = std::from_chars(t.data(), t.data() + t.size(), d);
    if (erroreD == std::errc() && fineD == t.data() + t.size() && !t.empty()) return db::Value(d);
    return db::Value(t);
}

std::string FileFiltro(std::string_view nomeStampa) { return std::string(nomeStampa) + ".fil"; }

}  // namespace

CriteriStampa CostruisciCriteri(RigheCriteri& righe, const TipoCampo& tipo) {
    CriteriStampa c;
    for (RigaCriterio& r : righe) {
        const bool include = r.Operatore == OperatoreInclude || r.Operatore == OperatoreNonInclude;
        std::string ricercaData;
        if (RigaData(r.Campo)) {
            if (!include) {
                r.Valore = core::CompletaData(core::FormattaCampo(std::string_view(r.Valore), 0));
                // Clearing has to come before the blank test below, which then drops the row:
                // "31/02/2026" leaves an empty box and no condition.
                if (!core::CtrlData(std::string_view(r.Valore))) r.Valore.clear();
            } else {
                // Day and month change places to match the stored order: "2512" becomes "1225", as
                // found in "20261225". The box keeps what was typed.
                ricercaData = text::Mid(r.Valore, 3, 2) + text::Mid(r.Valore, 1, 2);
            }
        }
        if (!(r.Valore > " ")) continue;
        r.Valore = core::FormattaCampo(std::string_view(r.Valore), 0);
        // Drops the -1 that LeggiFiltro gives an unknown code, before the operator is used as an
        // index.
        if (r.Operatore < 0 || r.Operatore >= int(OperatoriTesto.size())) continue;
        // The field goes into the text as a name the table has; brackets
        // cannot be closed from inside it.
        const std::optional<bool> testo = tipo(r.Campo);
        if (!testo || r.Campo.find_first_of("[]") != std::string::npos) continue;
        const std::string campo = "[" + r.Campo + "]";
        std::string riga;
        if (include) {
            riga = "Instr(" + campo + ", ?) " + (r.Operatore == OperatoreInclude ? "> 0" : "= 0");
            c.Valori.emplace_back(RigaData(r.Campo) ? ricercaData : r.Valore);
        } else {
            riga = campo + " " + text::Trim(OperatoriCodice[r.Operatore]) + " ?";
            if (*testo) {
                std::string v = r.Valore;
                // "01/02/2026" becomes "20260201", whose text order is date order, so the
                // comparison operators work on it.
                if (CampoData(r.Campo)) v = text::Mid(v, 7, 4) + text::Mid(v, 4, 2) + text::Mid(v, 1, 2);
                c.Valori.emplace_back(v);
            } else {
                c.Valori.push_back(ValoreNumerico(r.Valore));
            }
        }
        // The rows left out are skipped before a value is added, so the question marks and
        // c.Valori stay in step.
        c.Testo += (c.Testo.empty() ? "" : " and ") + riga;
    }
    return c;
}

bool ScriviFiltro(std::string_view nomeStampa, const FiltroStampa& filtro) {
    // LeggiFiltro reads by position: the S or N must stay the 13th character and the order field
    // must start at the 14th.
    std::vector<std::string> righe{filtro.Compresso ? "Compresso = S" : "Compresso = N", "In Ordine di " + filtro.Ordine};
    for (const RigaCriterio& r : filtro.Righe) {
        if (text::Trim(r.Valore).empty()) continue;
        // An operator outside the table, such as -1, is written with the first code, "= ".
        const int op = r.Operatore >= 0 && r.Operatore < int(OperatoriCodice.size()) ? r.Operatore : 0;
        righe.push_back(r.Campo + " " + OperatoriCodice[op] + r.Valore);
    }
    return files::WriteLines(FileFiltro(nomeStampa), righe);
}

std::optional<FiltroStampa> LeggiFiltro(std::string_view nomeStampa) {
    auto righe = files::ReadLines(FileFiltro(nomeStampa));
    if (!righe) return std::nullopt;
    FiltroStampa f;
    f.Compresso = righe->size() >= 1 && text::Mid((*righe)[0], 13, 1) == "S";
    if (righe->size() >= 2) f.Ordine = text::Trim(text::Mid((*righe)[1], 14));
    // Only the eight rows the dialog has; lines beyond them are ignored.
    for (size_t n = 2; n < righe->size() && f.Righe.size() < RigheCriterio; ++n) {
        const std::string& l = (*righe)[n];
        RigaCriterio r;
        // Only the first two blanks divide the line, so a value may hold blanks: "Cognome In DE
        // ROSSI" gives the value "DE ROSSI". With no second blank the rest is the code and the
        // value stays empty.
        const long p1 = text::InStr(l, " ");
        std::string codice;
        if (p1 == 0) {
            r.Campo = l;
        } else {
            r.Campo = text::Left(l, p1 - 1);
            const long p2 = text::InStr(p1 + 1, l, " ");
            if (p2 == 0) {
                codice = text::Mid(l, p1 + 1);
            } else {
                codice = text::Mid(l, p1 + 1, p2 - p1 - 1);
                r.Valore = text::Trim(text::Mid(l, p2 + 1));
            }
        }
        // Stays -1 unless a code matches exactly, letter case included.
        r.Operatore = -1;
        for (int k = 0; k < int(OperatoriCodice.size()); ++k)
            if (text::Trim(OperatoriCodice[k]) == codice) r.Operatore = k;
        f.Righe.push_back(std::move(r));
    }
    return f;
}

namespace {

// 0 to 7 for "Param1".."Param8", else -1.
int IndiceSegnaposto(const std::string& valore) {
    for (int k = 0; k < 8; ++k)
        if (valore == "Param" + std::to_string(k + 1)) return k;
    return -1;
}

}  // namespace

std::string SostituisciParametro(const std::string& valore) {
    core::Globals& g = core::G();
    // Must stay in number order, since IndiceSegnaposto's result picks the entry.
    std::string* parametri[] = {&g.Param1, &g.Param2, &g.Param3, &g.Param4, &g.Param5, &g.Param6, &g.Param7, &g.Param8};
    const int k = IndiceSegnaposto(valore);
    return k >= 0 ? *parametri[k] : valore;
}

bool Segnaposto(const std::string& valore) { return IndiceSegnaposto(valore) >= 0; }

}  // namespace printing
