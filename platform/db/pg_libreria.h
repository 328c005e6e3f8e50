#pragma once
// The SQL functions, types and catalog the server backend keeps in the schema
// "jet" of its database: the Jet text order as a key, the functions the
// translated texts call, and the list of logical files.
#include <string>

namespace db::pg {

// Raised whenever the text below changes, so that a server that holds an older
// library replaces it at the first connection.
int VersioneLibreria();

// The script that creates or replaces the library; safe to run again, and run
// inside one transaction under an advisory lock by whoever finds the server's
// version older.
const std::string& TestoLibreria();

}  // namespace db::pg
