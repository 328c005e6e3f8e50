/*
 * Reads the numbers typed in boxes, and either gives their exact value or says in Italian why they
 * are refused. Texts are trimmed, then Leggi checks the points and brings the digits to one form,
 * which is tested against bounds or a column's type. A declared box carries its rules in its Tag:
 * the Dichiara functions write them, and Dichiarazione parses them again at each check, so a box
 * must be declared before it is checked or read. NumeroLetto, InteroLetto and ImportoLetto go
 * through RifiutoDichiarato first and then read the same prepared text, so they give no value for
 * a refused box.
 */
#include "core/valori_digitati.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "core/testo.h"
#include "platform/db/cifre.h"
#include "platform/db/value.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace core {

namespace {

// The number a box holds, read by the one reading every numeric box passes
// (below): a blank box is 0; a text that is no number as typed, with a
// point anywhere but between thousands or more decimals than an amount
// keeps, is none. Nothing is cleaned first: "1e9" is no 19, "0.125" no 125.
std::optional<text::Currency> Numero(std::string_view testo);

// Whether a box's text is refused for a point that separates no thousands.
bool PuntoFuoriPosto(std::string_view testo);

// Rounded half away from zero to `decimali` places (0 to 4).
text::Currency Arrotonda(text::Currency v, int decimali) {
    // Raw units in one unit of the last place kept: 10000 for no decimals, 100 for two, 1 for
    // four.
    int64_t passo = 1;
    for (int i = decimali; i < 4; ++i) passo *= 10;
    const int64_t raw = v.Raw();
    int64_t quoziente = raw / passo;
    const int64_t resto = raw % passo;
    // The division drops the rest towards zero, so a rest of half a step or more moves one step
    // away from it. At two decimals raw 12350 (1.235) gives 123 rest 50, then 124, so 1.24; raw
    // -12350 gives -1.24.
    if (2 * (resto < 0 ? -resto : resto) >= passo) quoziente += raw < 0 ? -1 : 1;
    return text::Currency::FromRaw(quoziente * passo);
}

}  // namespace

std::optional<long long> InteroDigitato(std::string_view testo, long long minimo, long long massimo) {
    // A blank box gives 0 here and must still pass the bounds, so it is refused when minimo is
    // above 0.
    const auto v = Numero(testo);
    // Compared as amounts first: the whole number then fits its type.
    if (!v || Arrotonda(*v, 0) != *v || *v < text::Currency(minimo) || *v > text::Currency(massimo))
        return std::nullopt;
    // Exact, because the rounding test above has already turned away an amount with decimals.
    return v->Raw() / text::Currency::Scale;
}

bool OraValida(std::string_view testo) {
    // "7,0" passes as 7, since zeros after the decimals are dropped in reading; "23,5" does not
    // equal its own rounding and fails.
    const auto v = Numero(testo);
    return v && Arrotonda(*v, 0) == *v && *v >= 0 && *v <= 23;
}

std::optional<text::Currency> ValoreDigitato(std::string_view testo) { return Numero(testo); }

bool ValoreNeiLimiti(text::Currency valore, const LimitiValore& limiti) {
    // An amount has too many decimals when rounding changes it: with two places 1.234 becomes 1.23
    // and is refused, while 1.5 stays as it is.
    return valore >= limiti.minimo && valore <= limiti.massimo && Arrotonda(valore, limiti.decimali) == valore;
}

namespace {

// Why a text is refused for a box of those bounds, in the words
// ValoreAccettato says; nullopt when it is taken.
std::optional<std::string> FuoriDaiValori(std::string_view testo, const LimitiValore& limiti) {
    // A text that is no number and a number outside the bounds get the same sentence, which states
    // the range.
    const auto v = Numero(testo);
    if (v && ValoreNeiLimiti(*v, limiti)) return std::nullopt;
    const char* formato = limiti.decimali > 0 ? "##,###,###,##0.00" : "##,###,###,##0";
    // A point that is no thousands separator is the one slip the bounds do not explain.
    const std::string punto =
        PuntoFuoriPosto(testo) ? " (il punto separa solo le migliaia, i decimali vanno dopo la virgola)" : "";
    return std::string(limiti.nome) + ": il valore deve essere un numero fra " + text::Format(limiti.minimo, formato) +
           " e " + text::Format(limiti.massimo, formato) + punto + "!";
}

}  // namespace

std::optional<text::Currency> ValoreAccettato(std::string_view testo, const LimitiValore& limiti,
                                              std::string_view titolo) {
    // The user has answered the message by the time nullopt comes back, so a caller need not show
    // another.
    if (const auto motivo = FuoriDaiValori(testo, limiti)) {
        forms::MsgBox(*motivo, forms::vbExclamation, std::string(titolo));
        return std::nullopt;
    }
    // Holds a value here: no reason was given only because this same reading succeeded and lay
    // within the limits.
    return Numero(testo);
}

namespace {

// A number's digits as the data layer reads them ("-0012.50") brought to one
// form: no leading zero before the units, no trailing zero after the
// decimals, no point without decimals, no sign on zero ("-12.5").
std::string Canonico(std::string cifre) {
    // The sign is set aside so that the leading zeros can be stripped, and is put back at the end
    // only for a number other than zero.
    const bool negativo = !cifre.empty() && cifre[0] == '-';
    if (negativo) cifre.erase(0, 1);
    std::string intera = cifre, decimali;
    if (const size_t punto = cifre.find('.'); punto != std::string::npos) {
        intera = cifre.substr(0, punto);
        decimali = cifre.substr(punto + 1);
    }
    // For digits that are all zeros the search gives npos, which the minimum cuts to the length,
    // so the whole part is emptied and becomes "0" below.
    intera.erase(0, std::min(intera.find_first_not_of('0'), intera.size()));
    if (intera.empty()) intera = "0";
    while (!decimali.empty() && decimali.back() == '0') decimali.pop_back();
    std::string r = intera;
    if (!decimali.empty()) r += "." + decimali;
    // "-0012.50" ends as "-12.5" and "-0.00" as "0". NumeroRifiutato compares such strings, so
    // equal numbers must have equal text.
    return negativo && r != "0" ? "-" + r : r;
}

template <typename T>
std::string Cifre(T v) {
    // Room for full notation: the largest double has 309 digits before the point.
    char buf[512];
    // Without a precision, to_chars gives the fewest digits that read back as the same value of
    // type T. A float made from 0.1 therefore prints "0.1", which it would not if widened to
    // double first.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc()) return "";
    return std::string(buf, r.ptr);
}

// Whether every point of a typed number stands between groups of three
// digits, as thousands are written ("12.345", "-1.234.567,50"): the first
// group one to three digits, not led by a zero, every later one three. A
// point anywhere else ("0.125", "1.2.3", "1.5,0", "12.5") says nothing sure
// about the number meant.
bool PuntiTraLeMigliaia(std::string_view t) {
    // The sign must go first, or it would count as a character of the first group and fail the
    // digit test.
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
    const std::string_view intera = t.substr(0, t.find(','));
    if (t.find('.', intera.size()) != std::string_view::npos) return false;  // a point among the decimals
    // Without points everything passes, letters included: this judges only the points and leaves
    // the digits to db::ItalianNumberDigits.
    if (intera.find('.') == std::string_view::npos) return true;
    size_t inizio = 0;
    for (bool primo = true;; primo = false) {
        const size_t punto = intera.find('.', inizio);
        const std::string_view gruppo = intera.substr(inizio, punto == std::string_view::npos ? punto : punto - inizio);
        // "12.345" splits into 12 and 345 and passes; "1234.567" fails for its long first group,
        // "12.5" for its short second one and "0.125" for its leading zero.
        if (gruppo.empty() || gruppo.size() > 3 || (!primo && gruppo.size() != 3) || (primo && gruppo[0] == '0'))
            return false;
        for (char c : gruppo)
            if (c < '0' || c > '9') return false;
        if (punto == std::string_view::npos) return true;
        // After a point at the very end, the next group is empty and is refused.
        inizio = punto + 1;
    }
}

}  // namespace

db::FieldType TipoColonna(std::string_view file, std::string_view tabella, std::string_view colonna) {
    // A table of that name without the column does not end the search; an empty type comes back
    // only once the declared tables have run out.
    for (const db::Table* t : db::DeclaredTables(file)) {
        if (t->name != tabella) continue;
        for (const db::FieldDecl& f : t->fields)
            if (f.name == colonna) return f.type;
    }
    return {};
}

std::string CifreEsatte(double v) {
    if (v == 0) return "0";  // also -0
    // Taken from the shortest digits and not from a fixed number of decimals, so a stored 7.5
    // shows "7,5" and no digit of the value is rounded away.
    std::string s = Cifre(v);
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

namespace {

// Serves as a marker too: PuntoFuoriPosto recognises a misplaced point by comparing the reason
// with this text, so other refusals need different words.
constexpr const char* MotivoPunto =
    "non contiene un numero valido: il punto separa solo le migliaia, i decimali vanno dopo la virgola";

// A typed number's digits in one form ("-12.5"), or why the box holds none.
struct Letto {
    // One of the two is filled: an empty motivo means the text was read, and numero then has at
    // least the digit "0".
    std::string numero, motivo;
};
// Expects trimmed text that is not blank; callers settle the blank box beforehand, each in its own
// way.
Letto Leggi(const std::string& t) {
    // The points are judged before the digits are read, so a misplaced one gets its own reason
    // instead of the general one.
    if (!PuntiTraLeMigliaia(t))
        return {"", MotivoPunto};
    const std::optional<std::string> cifre = db::ItalianNumberDigits(t);
    if (!cifre) return {"", "non contiene un numero valido"};
    return {Canonico(*cifre), ""};
}

std::optional<text::Currency> Numero(std::string_view testo) {
    const std::string t = text::Trim(testo);
    if (t.empty()) return text::Currency{};
    const Letto l = Leggi(t);
    if (!l.motivo.empty()) return std::nullopt;
    const size_t punto = l.numero.find('.');
    // Counted after the closing zeros are gone: "1,50000" has one decimal and passes, while
    // "0,12345" has five and is refused rather than rounded to what a Currency keeps.
    if (punto != std::string::npos && l.numero.size() - punto - 1 > 4) return std::nullopt;
    return text::Currency::Parse(l.numero);
}

bool PuntoFuoriPosto(std::string_view testo) {
    const std::string t = text::Trim(testo);
    return !t.empty() && Leggi(t).motivo == MotivoPunto;
}

// Takes a number already in the form Canonico gives, so it has at least one digit and no idle
// zeros to distort the count.
std::optional<std::string> FuoriDaiLimiti(const std::string& numero, long long minimo, long long massimo) {
    const std::string motivo =
        "accetta solo numeri interi da " + std::to_string(minimo) + " a " + std::to_string(massimo);
    const size_t cifre = numero.size() - (numero[0] == '-' ? 1 : 0);
    // Any number of 18 digits fits a long long, so with longer ones turned away here std::stoll
    // cannot throw for overflow.
    if (numero.find('.') != std::string::npos || cifre > 18) return motivo;
    const long long n = std::stoll(numero);
    if (n < minimo || n > massimo) return motivo;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> InteroRifiutato(std::string_view testo, long long minimo, long long massimo) {
    const std::string t = text::Trim(testo);
    // A blank box is taken before the bounds are looked at, even when minimo is above 0;
    // InteroDigitato, in contrast, tests its 0 against them.
    if (t.empty()) return std::nullopt;
    const Letto l = Leggi(t);
    if (!l.motivo.empty()) return l.motivo;
    return FuoriDaiLimiti(l.numero, minimo, massimo);
}

std::optional<std::string> NumeroRifiutato(std::string_view testo, db::FieldType tipo) {
    const std::string t = text::Trim(testo);
    if (t.empty()) return std::nullopt;
    const Letto l = Leggi(t);
    if (!l.motivo.empty()) return l.motivo;
    const std::string& numero = l.numero;
    const bool negativo = numero[0] == '-';
    const size_t punto = numero.find('.');
    // For "-12.5" this gives "12", and the count below gives one decimal.
    const std::string intera = numero.substr(negativo ? 1 : 0, punto == std::string::npos ? std::string::npos
                                                                                           : punto - (negativo ? 1 : 0));
    const size_t decimali = punto == std::string::npos ? 0 : numero.size() - punto - 1;
    // Whole-number columns are settled here by the range of their type, so the switch deals only
    // with the other kinds.
    if (const auto intervallo = db::WholeNumbers(tipo)) return FuoriDaiLimiti(numero, intervallo->lowest, intervallo->highest);
    switch (tipo.kind) {
    case db::Kind::Currency:
        if (decimali > 4) return std::string("accetta al massimo quattro decimali");
        if (intera.size() > 15 || (intera.size() == 15 && intera > "922337203685477"))
            return std::string("non può contenere un numero così grande");
        return std::nullopt;
    case db::Kind::Single:
    case db::Kind::Double: {
        // Stored as a binary number: the box must show again what it stores.
        const std::string assoluto = negativo ? numero.substr(1) : numero;
        std::string memorizzato;
        if (tipo.kind == db::Kind::Single) {
            float f = 0;
            // Read straight into a float, so the value compared below is rounded once, to the
            // precision the column has.
            const auto r = std::from_chars(assoluto.data(), assoluto.data() + assoluto.size(), f);
            if (r.ec != std::errc()) return std::string("non può contenere un numero così grande");
            memorizzato = Cifre(f);
        } else {
            double d = 0;
            const auto r = std::from_chars(assoluto.data(), assoluto.data() + assoluto.size(), d);
            if (r.ec != std::errc()) return std::string("non può contenere un numero così grande");
            memorizzato = Cifre(d);
        }
        // Both sides must be in the same form, or a mere difference in writing would pass for a
        // loss of value.
        memorizzato = Canonico((negativo ? "-" : "") + memorizzato);
        // A Single keeps 24 binary digits: "16777217" becomes 16777216, the texts differ and the
        // box is refused with the number it would have stored. "0,1" prints back as "0.1" and is
        // taken, though its binary value is not exact.
        if (memorizzato != numero) {
            std::string mostrato = memorizzato;
            for (char& c : mostrato)
                if (c == '.') c = ',';
            return "non può conservare " + t + " esattamente: registrerebbe " + mostrato;
        }
        return std::nullopt;
    }
    default: return std::nullopt;  // a text column keeps the number as typed
    }
}

// The reason is worded to follow the box's name, so it starts in lower case and has no closing
// mark; both are supplied here.
bool CasellaAccettata(forms::Control& casella, std::string_view nome, const std::optional<std::string>& motivo,
             std::string_view titolo) {
    if (!motivo) return true;
    forms::MsgBox("Il Campo '" + std::string(nome) + "' " + *motivo + "!", forms::vbExclamation, std::string(titolo));
    casella.SetFocus();
    return false;
}

// Reads the text of the box as it stands and ignores any declaration: no unit is set aside and no
// decimal point is allowed for a quantity.
bool CasellaNumerica(forms::Control& casella, std::string_view nome, db::FieldType tipo, std::string_view titolo) {
    return CasellaAccettata(casella, nome, NumeroRifiutato(casella.Text(), tipo), titolo);
}

bool CasellaIntera(forms::Control& casella, std::string_view nome, long long minimo, long long massimo,
                   std::string_view titolo) {
    return CasellaAccettata(casella, nome, InteroRifiutato(casella.Text(), minimo, massimo), titolo);
}

}  // namespace core

namespace core {

namespace {

// A declaration rides in the box's Tag, which nothing else of the program
// uses: fields apart by the unit separator, which no name holds.
constexpr char Separatore = '\x1F';
// First field of every declaration; a Tag that does not start with it counts as undeclared.
constexpr std::string_view Marca = "numero";

// Empty fields are kept, since Dichiarazione finds each value by its position; an empty Tag gives
// one empty field.
std::vector<std::string> Campi(std::string_view tag) {
    std::vector<std::string> campi;
    size_t inizio = 0;
    for (;;) {
        const size_t fine = tag.find(Separatore, inizio);
        campi.emplace_back(tag.substr(inizio, fine == std::string_view::npos ? fine : fine - inizio));
        if (fine == std::string_view::npos) return campi;
        inizio = fine + 1;
    }
}

std::string Unisci(std::initializer_list<std::string_view> campi) {
    std::string r;
    for (std::string_view c : campi) {
        // The separator depends on there being text already, so the first field must not be empty.
        // Marca comes first in each declaration, and an empty name after it still keeps its place.
        if (!r.empty()) r += Separatore;
        r += c;
    }
    return r;
}

}  // namespace

void DichiaraIntero(forms::Control& casella, std::string_view nome, long long minimo, long long massimo,
                    std::string_view messaggio) {
    const std::string da = std::to_string(minimo), a = std::to_string(massimo);
    // The message is left out when empty because the number of fields tells the two forms apart:
    // five without it, six with it.
    casella.SetTag(messaggio.empty() ? Unisci({Marca, nome, "I", da, a}) : Unisci({Marca, nome, "I", da, a, messaggio}));
}

void DichiaraColonna(forms::Control& casella, std::string_view nome, std::string_view file, std::string_view tabella,
                     std::string_view colonna, std::string_view unita) {
    // A unit makes seven fields instead of six, which is how Dichiarazione knows there is one.
    casella.SetTag(unita.empty() ? Unisci({Marca, nome, "C", file, tabella, colonna})
                                 : Unisci({Marca, nome, "C", file, tabella, colonna, unita}));
}

void DichiaraImporto(forms::Control& casella, std::string_view nome) {
    casella.SetTag(Unisci({Marca, nome, "M"}));
}

void DichiaraValore(forms::Control& casella, const LimitiValore& limiti) {
    // The bounds travel as raw ten-thousandths, so they come back through FromRaw exactly, with no
    // decimal sign to write or parse.
    casella.SetTag(Unisci({Marca, limiti.nome, "V", std::to_string(limiti.minimo.Raw()),
                           std::to_string(limiti.massimo.Raw()), std::to_string(limiti.decimali)}));
}

void DichiaraQuantita(forms::Control& casella, std::string_view nome, std::string_view file, std::string_view tabella,
                      std::string_view colonna) {
    // Laid out like a column declaration without a unit; only the letter tells the reader to allow
    // a decimal point.
    casella.SetTag(Unisci({Marca, nome, "Q", file, tabella, colonna}));
}

std::optional<CasellaDichiarata> Dichiarazione(const forms::Control& casella) {
    const std::vector<std::string> c = Campi(casella.Tag());
    if (c.size() < 3 || c[0] != Marca) return std::nullopt;
    CasellaDichiarata d;
    d.nome = c[1];
    // An amount needs no more than its name: with neither limits nor a column set,
    // RifiutoDichiarato checks it as a Currency.
    if (c[2] == "M") return d;
    if (c[2] == "V" && c.size() == 6) {
        // The name in the limits stays empty because it is only a view: pointed at d.nome, it
        // could dangle once the declaration is copied or moved. RifiutoDichiarato fills it in when
        // needed.
        d.limiti = LimitiValore{"", text::Currency::FromRaw(std::stoll(c[3])), text::Currency::FromRaw(std::stoll(c[4])),
                                std::stoi(c[5])};
        return d;
    }
    if (c[2] == "I" && (c.size() == 5 || c.size() == 6)) {
        d.intero = true;
        d.minimo = std::stoll(c[3]);
        d.massimo = std::stoll(c[4]);
        if (c.size() == 6) d.messaggio = c[5];
    } else if ((c[2] == "C" && (c.size() == 6 || c.size() == 7)) || (c[2] == "Q" && c.size() == 6)) {
        d.quantita = c[2] == "Q";
        d.file = c[3];
        d.tabella = c[4];
        d.colonna = c[5];
        if (c.size() == 7) d.unita = c[6];
    } else {
        // A letter with the wrong number of fields makes the box undeclared, so its text is then
        // neither checked nor read. A new form of declaration has to be added here as well as
        // where it is written.
        return std::nullopt;
    }
    return d;
}

std::vector<forms::Control*> CaselleDichiarate(const forms::Form& finestra) {
    std::vector<forms::Control*> r;
    for (forms::Control* c : finestra.Controls())
        if (Dichiarazione(*c)) r.push_back(c);
    return r;
}

namespace {

// The text of a declared box as its check reads it: its unit set aside, and
// a quantity's decimal point written as the comma every other box takes.
std::string TestoLetto(const forms::Control& casella, const CasellaDichiarata& d) {
    std::string t = text::Trim(casella.Text());
    // The unit is optional and is taken off once, at the end only: with "%" declared, "12,5 %" and
    // "12,5" read alike, and a lone "%" becomes a blank box.
    if (!d.unita.empty() && t.size() >= d.unita.size() && t.compare(t.size() - d.unita.size(), d.unita.size(), d.unita) == 0)
        t = text::Trim(t.substr(0, t.size() - d.unita.size()));
    // "1.5" must become "1,5" before the common reading, which would refuse its point as one that
    // separates no thousands.
    if (d.quantita && db::PointIsDecimal(t)) t[t.find('.')] = ',';
    return t;
}

}  // namespace

std::optional<std::string> RifiutoDichiarato(const forms::Control& casella) {
    const auto d = Dichiarazione(casella);
    // An undeclared box is not refused, yet the readers below give nullopt for it: no refusal does
    // not by itself mean there is a number.
    if (!d) return std::nullopt;
    const std::string testo = TestoLetto(casella, *d);
    if (d->limiti) {
        LimitiValore limiti = *d->limiti;
        // The view points into d, which lives until this function returns, and the message built
        // from it is a string of its own.
        limiti.nome = d->nome;
        return FuoriDaiValori(testo, limiti);
    }
    // A whole number is held to the box's own bounds, anything else to the type of its column, or
    // to a Currency when no column was declared.
    const std::optional<std::string> motivo =
        d->intero ? InteroRifiutato(testo, d->minimo, d->massimo)
        : NumeroRifiutato(testo, d->colonna.empty() ? db::FieldType{db::Kind::Currency}
                                                    : TipoColonna(d->file, d->tabella, d->colonna));
    if (!motivo) return std::nullopt;
    // The window's words replace the entire sentence, box name included, whatever the reason was.
    if (!d->messaggio.empty()) return d->messaggio;
    return "Il Campo '" + d->nome + "' " + *motivo + "!";
}

std::optional<double> NumeroLetto(const forms::Control& casella) {
    const auto d = Dichiarazione(casella);
    // The check comes first, so a number that can be read but breaks the box's bounds or its
    // column's type is not returned either.
    if (!d || RifiutoDichiarato(casella)) return std::nullopt;
    const std::string t = TestoLetto(casella, *d);
    if (t.empty()) return 0.0;
    const Letto l = Leggi(t);
    if (!l.motivo.empty()) return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(l.numero.data(), l.numero.data() + l.numero.size(), v);
    if (r.ec != std::errc()) return std::nullopt;
    return v;
}

std::optional<long long> InteroLetto(const forms::Control& casella) {
    const auto d = Dichiarazione(casella);
    // A count declared by DichiaraValore does not have intero set, so it must be caught before the
    // test below. Its limits allow no decimals, which makes the division exact: raw 70000 gives 7.
    if (d && d->limiti && d->limiti->decimali == 0) {
        const auto v = ImportoLetto(casella);
        if (!v) return std::nullopt;
        return v->Raw() / text::Currency::Scale;
    }
    if (!d || !d->intero || RifiutoDichiarato(casella)) return std::nullopt;
    const std::string t = TestoLetto(casella, *d);
    // Answered before InteroDigitato, which would refuse 0 when minimo is above it, though the
    // check has already taken the blank box.
    if (t.empty()) return 0;
    return InteroDigitato(t, d->minimo, d->massimo);
}

std::optional<text::Currency> ImportoLetto(const forms::Control& casella) {
    const auto d = Dichiarazione(casella);
    if (!d || RifiutoDichiarato(casella)) return std::nullopt;
    // A box its check accepts can still give nullopt: a Double column may take "0,12345", which
    // has more decimals than a Currency keeps.
    return Numero(TestoLetto(casella, *d));
}

bool CasellaDichiarataAccettata(forms::Control& casella, std::string_view titolo) {
    const std::optional<std::string> rifiuto = RifiutoDichiarato(casella);
    if (!rifiuto) return true;
    forms::MsgBox(*rifiuto, forms::vbExclamation, std::string(titolo));
    // A box that is disabled or hidden is not given the cursor; the message and the refusal come
    // all the same.
    if (casella.Enabled() && casella.Visible()) casella.SetFocus();
    return false;
}

}  // namespace core
