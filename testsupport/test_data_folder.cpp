#include "testsupport/test_data_folder.h"

#include <stdlib.h>

#include <stdexcept>

#include "platform/files/files.h"

TestDataFolder::TestDataFolder() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "riviziv-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
    path_ = pattern;
    db::CloseAll();
    std::filesystem::current_path(path_);
}

TestDataFolder::~TestDataFolder() {
    db::CloseAll();
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

void TestDataFolder::add(std::string_view file, std::string_view table,
                         std::initializer_list<std::pair<std::string, db::Value>> fields) {
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(table);
    rs.AddNew();
    for (const auto& [name, value] : fields) rs[name] = value;
    rs.Update();
}

void TestDataFolder::writeText(std::string_view name, const std::vector<std::string>& lines) {
    if (!files::WriteLines(name, lines)) throw std::runtime_error("cannot write " + std::string(name));
}

void TestDataFolder::writeParametri(const std::vector<std::pair<int, std::string>>& lines) {
    std::vector<std::string> all(90, "N");
    for (const auto& [n, value] : lines) {
        if (n > static_cast<int>(all.size())) all.resize(n, "N");
        all[n - 1] = value;
    }
    writeText("Parametri.txt", all);
}

std::vector<std::map<std::string, db::Value>> TestDataFolder::rows(std::string_view file, std::string_view table,
                                                                   std::string_view criterion,
                                                                   const db::Params& params) {
    std::vector<std::map<std::string, db::Value>> out;
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(table);
    const auto take = [&]() {
        std::map<std::string, db::Value>& row = out.emplace_back();
        for (const std::string& f : rs.Fields()) row[f] = rs[f].Get();
    };
    if (criterion.empty()) {
        for (; !rs.Eof(); rs.MoveNext()) take();
    } else {
        for (rs.FindFirst(criterion, params); !rs.NoMatch(); rs.FindNext(criterion, params)) take();
    }
    return out;
}

long TestDataFolder::count(std::string_view file, std::string_view table, std::string_view criterion,
                           const db::Params& params) {
    if (criterion.empty()) return static_cast<long>(db::OpenDatabase(file).OpenRecordset(table).RecordCount());
    long n = 0;
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(table);
    for (rs.FindFirst(criterion, params); !rs.NoMatch(); rs.FindNext(criterion, params)) ++n;
    return n;
}
