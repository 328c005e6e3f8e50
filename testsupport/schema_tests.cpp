// Store and reload, for every table the subsystems declare: rows with every
// field at the edge of its type go in, all connections close, and the rows
// that come back must be the same, field by field. New declarations are
// covered as soon as they are linked in.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/db/db.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"

namespace {

using text::Currency;

struct Declared {
    std::string file;
    std::string table;
};

void PrintTo(const Declared& d, std::ostream* os) { *os << text::ToUtf8(d.file) << " " << text::ToUtf8(d.table); }

std::vector<Declared> AllTables() {
    std::vector<Declared> out;
    for (const std::string& file : db::DeclaredFiles())
        for (const db::Table* t : db::DeclaredTables(file)) out.push_back({file, t->name});
    return out;
}

const db::Table& TableOf(const Declared& d) {
    for (const db::Table* t : db::DeclaredTables(d.file))
        if (t->name == d.table) return *t;
    throw std::logic_error("table not declared: " + d.table);
}

// No two of these are the same letter in another case, so texts that start
// at different places differ under the case-blind key comparison too.
constexpr std::string_view kLetters = "àèìòù€çñßæøåáéíóúâêîôûäëïöüãõ";

// A text of exactly `width` characters, none of them blank, different for each row.
std::string FullText(int width, int row) {
    std::string s;
    for (int i = 0; i < width; ++i) s += kLetters[static_cast<size_t>(row + i) % kLetters.size()];
    return s;
}

std::string LongMemo(int row) {
    std::string s;
    while (s.size() < 70000) s += "Riga " + std::to_string(row) + " con àèìòù € ç, \"virgolette\" e 'apici'\r\n";
    return s + "fine";
}

// Rows 0 and 1 fill every field at the limits of its type; row 2 fills only
// its key, so the blanks come back as Null.
db::Value Sample(db::FieldType type, int row) {
    using db::Kind;
    switch (type.kind) {
    case Kind::Text: return FullText(type.size, row);
    case Kind::Memo: return LongMemo(row);
    case Kind::Byte: return std::vector<int>{255, 0, 1}[row];
    case Kind::Integer: return std::vector<int>{32767, -32768, 1}[row];
    case Kind::Long:
        return std::vector<long long>{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 1}[row];
    case Kind::Single: return std::vector<double>{0.1, -123456.7, 2.5}[row];  // as a float keeps them
    case Kind::Double: return std::vector<double>{0.1 + 0.2, -std::numeric_limits<double>::max(), 2.5}[row];
    case Kind::Currency:
        return std::vector<Currency>{Currency::FromRaw(std::numeric_limits<int64_t>::max()),
                                     Currency::FromRaw(-12345678901234567), Currency::FromRaw(1)}[row];
    case Kind::YesNo: return row == 0;
    case Kind::Date: return std::vector<std::string>{"29/02/2024 23:59:59", "01/01/1900", "31/12/9999"}[row];
    case Kind::Counter:
    case Kind::Unknown: break;
    }
    return {};
}

bool IsKey(const db::Table& t, const std::string& field) {
    return std::any_of(t.key.fields.begin(), t.key.fields.end(),
                       [&](const std::string& k) { return text::EqualsNoCase(k, field); });
}

// Same type and same value, amounts to the ten-thousandth, texts byte by byte.
testing::AssertionResult Identical(const db::Value& got, const db::Value& want) {
    const bool same = got.GetType() == want.GetType() &&
                      (got.GetType() == db::Value::Type::Currency ? got.AsCurrency() == want.AsCurrency() : got == want);
    if (same) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "read " << testing::PrintToString(got) << ", wrote "
                                       << testing::PrintToString(want);
}

class SchemaStoreReload : public testing::TestWithParam<Declared> {};

TEST_P(SchemaStoreReload, RowsComeBackExactly) {
    const Declared& d = GetParam();
    const db::Table& table = TableOf(d);
    TestDataFolder data;
    ASSERT_EQ(db::DeclarationConflicts(d.file), "");

    std::vector<std::map<std::string, db::Value>> written(3);
    {
        db::Recordset rs;
        ASSERT_NO_THROW(rs = db::OpenDatabase(d.file).OpenRecordset(d.table));
        for (int row = 0; row < 3; ++row) {
            rs.AddNew();
            for (const db::FieldDecl& f : table.fields) {
                if (row == 2 && !IsKey(table, f.name)) continue;
                const db::Value v = Sample(f.type, row);
                if (v.IsNull()) continue;
                ASSERT_NO_THROW(rs[f.name] = v) << f.name;
                written[row][f.name] = v;
            }
            ASSERT_NO_THROW(rs.Update()) << "row " << row;
            rs.MoveToLastModified();
            for (const db::FieldDecl& f : table.fields)
                if (f.type.kind == db::Kind::Counter) {
                    EXPECT_FALSE(rs[f.name].IsNull()) << f.name << " was not drawn";
                    written[row][f.name] = rs[f.name].Get();
                }
        }
    }
    db::CloseAll();

    db::Recordset rs = db::OpenDatabase(d.file).OpenRecordset(d.table);
    ASSERT_EQ(rs.RecordCount(), 3);
    rs.MoveFirst();
    for (int row = 0; row < 3; ++row, rs.MoveNext()) {
        ASSERT_FALSE(rs.Eof());
        for (const db::FieldDecl& f : table.fields) {
            const auto w = written[row].find(f.name);
            EXPECT_TRUE(Identical(rs[f.name].Get(), w == written[row].end() ? db::Value() : w->second))
                << "row " << row << ", field " << f.name;
        }
    }
}

std::string TestName(const testing::TestParamInfo<Declared>& info) {
    std::string name = info.param.file + "_" + info.param.table;
    for (char& c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) c = '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Declared, SchemaStoreReload, testing::ValuesIn(AllTables()), TestName);

}  // namespace
