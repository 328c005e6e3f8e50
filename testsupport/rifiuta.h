#pragma once
// Makes one table of the test's data folder refuse every deletion, as a file
// that went read-only or a lock held elsewhere would: the data layer's delete
// then fails with a db::Error. The table must exist already.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <string_view>

#include "platform/files/files.h"

inline void RifiutaCancellazioni(std::string_view file, std::string_view tabella) {
    const auto percorso = files::Resolve(std::string(file));
    ASSERT_TRUE(percorso) << file;
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(percorso->c_str(), &c), SQLITE_OK);
    const std::string nome(tabella);
    const std::string sql = "CREATE TRIGGER [rifiuta_" + nome + "] BEFORE DELETE ON [" + nome +
                            "] BEGIN SELECT RAISE(ABORT, 'cancellazione rifiutata'); END";
    const int rc = sqlite3_exec(c, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(c);
    ASSERT_EQ(rc, SQLITE_OK) << sql;
}
