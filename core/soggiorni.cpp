/*
 * Widens a range of days by the longest stay a hotel has stored, giving date limits for rows whose
 * stay could touch that range. The table to measure is found through the declared schema, as one
 * with an index on the expression kNottiLarghe, and that same expression is then queried for its
 * largest value. Dates travel as YYYYMMDD text and become calendar days just for the arithmetic.
 * An empty optional means no limit could be drawn, which differs from a margin of zero.
 */
#include "core/soggiorni.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/text/text.h"

namespace core {

namespace {

// A stay longer than this is a row whose dates are not dates (an empty
// arrival counts from the year 0): no bound is drawn from it.
constexpr double kPiuLunga = 36600;

std::optional<std::chrono::sys_days> Giorno(const std::string& d) {
    if (d.size() != 8 || d.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    // The digit check above keeps stoi from throwing here.
    const std::chrono::year_month_day g{std::chrono::year{std::stoi(d.substr(0, 4))},
                                        std::chrono::month{static_cast<unsigned>(std::stoi(d.substr(4, 2)))},
                                        std::chrono::day{static_cast<unsigned>(std::stoi(d.substr(6, 2)))}};
    // Eight digits may still name no day: 20230230 is refused here.
    if (!g.ok()) return std::nullopt;
    return std::chrono::sys_days{g};
}

std::string Testo(std::chrono::sys_days g) {
    const std::chrono::year_month_day d{g};
    char s[16];
    std::snprintf(s, sizeof s, "%04d%02u%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return s;
}

// The first match in declaration order wins; null when the file declares no such table.
const db::Table* DiSoggiorni(const std::string& file) {
    for (const db::Table* t : db::DeclaredTables(file))
        for (const db::Index& i : t->indexes)
            if (i.espressione == kNottiLarghe) return t;
    return nullptr;
}

}  // namespace

// A table with several matching indexes is listed once.
std::vector<TabellaSoggiorni> TabelleSoggiorni() {
    std::vector<TabellaSoggiorni> tabelle;
    for (const std::string& file : db::DeclaredFiles())
        for (const db::Table* t : db::DeclaredTables(file))
            for (const db::Index& i : t->indexes)
                if (i.espressione == kNottiLarghe &&
                    std::none_of(tabelle.begin(), tabelle.end(), [&](const TabellaSoggiorni& x) {
                        return x.file == t->file && text::EqualsNoCase(x.tabella, t->name);
                    }))
                    tabelle.push_back({t->file, t->name});
    return tabelle;
}

std::string TabellaSoggiorniDi(const std::string& file) {
    const db::Table* t = DiSoggiorni(file);
    return t ? t->name : std::string();
}

std::optional<LimitiSoggiorno> LimitiSoggiorni(int16_t hotel, const std::string& file, const std::string& dal,
                                               const std::string& al) {
    const auto primo = Giorno(dal), ultimo = Giorno(al);
    // The first day is required, while an unreadable last day just leaves the second limit empty.
    if (!primo) return std::nullopt;
    const std::string tabella = TabellaSoggiorniDi(file);
    if (tabella.empty()) return std::nullopt;
    const std::string notti = kNottiLarghe;
    db::Database d = db::OpenDatabase(file);
    db::Recordset rs = d.OpenRecordset("SELECT TOP 1 " + notti + " AS Notti FROM [" + tabella + "] WHERE NumeroHotel = ? "
                                       "ORDER BY " + notti + " DESC",
                                       {hotel});
    // No row of the hotel: nothing to meet, any bound holds.
    double massima = 0;
    // A null or negative length counts as zero, leaving the given days unwidened.
    if (!rs.Eof() && !rs["Notti"].IsNull()) massima = std::max(0.0, rs["Notti"].AsDouble());
    if (!(massima <= kPiuLunga)) return std::nullopt;
    // Part of a night rounds up, so the margin never falls short. With a longest stay of 14,
    // 20240310 to 20240312 becomes 20240225 to 20240326.
    const std::chrono::days margine{static_cast<int>(std::ceil(massima))};
    return LimitiSoggiorno{Testo(*primo - margine), ultimo ? Testo(*ultimo + margine) : std::string()};
}

}  // namespace core
