#pragma once
// For tests of what another workstation does in the instant between a
// recordset telling it holds a row (Eof, asked before any row was read) and
// its first read: `dopo` runs, on the calling thread, each time such a probe
// finds a row, with the table's name. An empty function ends it.
#include <functional>
#include <string>

namespace db {

void DopoLaSonda(std::function<void(const std::string& tabella)> dopo);

}  // namespace db
