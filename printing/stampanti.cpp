/*
 * Reads printers, print settings, page length, font and euro factor from databases and small text
 * files, afresh at each call. Lettore separates two kinds of reader, Listato and Menu, which
 * differ in the rows they take, in rounding and in fallback values. A name from ElencoStampanti
 * can be looked up with CercaStampante, whose result gives Bersaglio its input and
 * LeggiImpostazioni its print type. Database errors derived from std::exception stop here and
 * become an empty result or a default.
 */
#include "printing/stampanti.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace printing {
namespace {

constexpr std::string_view FileStampanti = "Stampanti.mdb";
constexpr std::string_view ElencoListato = "SELECT * FROM Stampanti WHERE Numero > ?";
constexpr std::string_view ElencoMenu = "SELECT * FROM Stampanti WHERE NumeroHotel = ?";
constexpr std::string_view PerDestinazione = "Destinazione = ?";
constexpr std::string_view PerTipo = "TipoStampa = ?";
constexpr std::string_view PerHotel = "NumeroHotel = ?";

constexpr double PaginaFisicaMenu = 66;
constexpr long RighePaginaMenu = 60;

// The settings belong to another program of the suite: a missing file stays
// missing rather than being created empty by the first reader.
std::optional<db::Database> ApriStampanti() {
    if (!db::FileExists(FileStampanti)) return std::nullopt;
    return db::OpenDatabase(FileStampanti);
}

// In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4. A plain
// cast would cut the fraction instead.
long NumeroIntero(double v) { return static_cast<long>(std::nearbyint(v)); }

// The leading whole number of a value stored as a number or as digits in a text.
long TipoDi(const db::Value& v) {
    // A null type counts as 0.
    if (v.IsNull()) return 0;
    if (v.IsNumber()) return static_cast<long>(v.AsLong());
    return NumeroIntero(text::Val(v.AsString()));
}

// A variable that is set but empty gives an empty string, not nullopt. A name with a NUL is
// refused as well, because c_str would end it there and look up a shorter name.
std::optional<std::string> Ambiente(std::string_view nome) {
    // A name holding "=" would match another variable's value.
    if (nome.empty() || nome.find_first_of(std::string_view("=\0", 2)) != std::string_view::npos) return std::nullopt;
    const char* v = std::getenv(text::ToUtf8(nome).c_str());
    if (!v) return std::nullopt;
    return text::FromUtf8(v);
}

}  // namespace

std::vector<std::string> ElencoStampanti(Lettore lettore) {
    std::vector<std::string> nomi;
    try {
        auto d = ApriStampanti();
        if (!d) return nomi;
        // Listato takes the rows with Numero above 0, whatever their hotel; Menu takes those whose
        // NumeroHotel is 1.
        db::Recordset rs = lettore == Lettore::Listato ? d->OpenRecordset(ElencoListato, {0})
                                                       : d->OpenRecordset(ElencoMenu, {1});
        // Names are added as the rows come, duplicates included; if a later row fails, those
        // already read are still returned.
        for (; !rs.Eof(); rs.MoveNext()) nomi.push_back(rs["Destinazione"].AsString());
    } catch (const std::exception&) {
        // An unreadable table offers no printer, as a missing one.
    }
    return nomi;
}

std::optional<Stampante> CercaStampante(std::string_view destinazione) {
    try {
        auto d = ApriStampanti();
        if (!d) return std::nullopt;
        db::Recordset rs = d->OpenRecordset("Stampanti");
        // An unknown destination, a missing file and a read error all give nullopt; a partly
        // filled Stampante is never returned.
        if (!rs.FindFirst(PerDestinazione, {std::string(destinazione)})) return std::nullopt;
        Stampante s;
        s.Numero = static_cast<long>(rs["Numero"].AsLong());
        s.NumeroHotel = static_cast<long>(rs["NumeroHotel"].AsLong());
        s.Destinazione = rs["Destinazione"].AsString();
        s.Linea = rs["Linea"].AsString();
        s.TipoStampa = TipoDi(rs["TipoStampa"].Get());
        return s;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string Bersaglio(const Stampante& stampante) {
    // The destination doubles as the name of an environment variable, whose value wins over Linea
    // unless it is unset or empty.
    if (auto v = Ambiente(stampante.Destinazione); v && !v->empty()) return *v;
    return stampante.Linea;
}

NumeriStampa LeggiNumeri(std::string_view lista, bool interi) {
    NumeriStampa n{};
    for (long k = 1; k <= 12; ++k) {
        // The list holds twelve fields of three characters, and Mid counts from 1: k = 2 reads
        // characters 4 to 6 into n[1], k = 12 starts at 34.
        const double v = text::Val(text::Mid(lista, 3 * k - 2, 3));
        n[static_cast<size_t>(k - 1)] = interi ? static_cast<double>(NumeroIntero(v)) : v;
    }
    return n;
}

ImpostazioniStampa LeggiImpostazioni(long tipoStampa, Lettore lettore) {
    ImpostazioniStampa s;
    try {
        if (auto d = ApriStampanti()) {
            db::Recordset rs = d->OpenRecordset("SetStampa");
            if (rs.FindFirst(PerTipo, {tipoStampa})) {
                // Menu keeps the fractions of Compresso while Listato rounds them; Grassetto is
                // rounded for both.
                s.Compresso = LeggiNumeri(rs["Compresso"].AsString(), lettore == Lettore::Listato);
                s.Grassetto = LeggiNumeri(rs["Grassetto"].AsString(), true);
                s.Trovate = true;
                return s;
            }
        }
    } catch (const std::exception&) {
        // The error may come after Compresso was filled, so the half-read settings are dropped
        // before the defaults apply.
        s = ImpostazioniStampa{};
    }
    // Reached only without a usable row, since a found one has already returned. Indexes 6 and 7
    // are the seventh and eighth numbers.
    if (lettore == Lettore::Menu) s.Grassetto[6] = s.Grassetto[7] = PaginaFisicaMenu;
    return s;
}

long LunghezzaPagina(bool compresso, Lettore lettore) {
    try {
        db::Database d = db::OpenDatabase("Contatori.mdb");
        db::Recordset rs = d.OpenRecordset("Contatori");
        // The row is that of the current hotel, and its value is returned as stored, even when it
        // is 0. Without a row Listato gets 0 and Menu 60.
        if (rs.FindFirst(PerHotel, {core::G().NumeroHotel}))
            return static_cast<long>(rs[compresso ? "LungPagComp" : "LungPagNoComp"].AsLong());
    } catch (const std::exception&) {
        // Read as a missing row.
    }
    return lettore == Lettore::Listato ? 0 : RighePaginaMenu;
}

std::string FontStampa() {
    if (auto righe = files::ReadLines("FontStp.txt"); righe && !righe->empty()) {
        // Only the first line counts; if it is blank the default font is used, as when the file is
        // missing.
        std::string nome = text::Trim((*righe)[0]);
        if (!nome.empty()) return nome;
    }
    return "Courier New";
}

text::Currency FattoreEuro() {
    if (auto righe = files::ReadLines("euro.txt"); righe && !righe->empty())
        if (auto f = text::ParseItalianAmount((*righe)[0])) return *f;
    // A factor of 1 leaves amounts unchanged when the file is missing, empty or not readable as an
    // amount.
    return text::Currency{1};
}

}  // namespace printing
