#pragma once
// The storage check of a logical database file, beside the file operations of
// db.h.
#include <string_view>

namespace db {

// Checks that the whole of the file can be read, every page of it, opening it
// as OpenDatabase does: a file damaged past its first pages throws Error 3049
// naming it, and is left as it is. Reads the whole file: for the few files a
// start cannot do without. A server's storage is its own to check: nothing is
// done there.
void CheckIntegrity(std::string_view fileName);

// Checks the file whole against its declaration in the schema registry, as a
// start does before anything relies on it: every page (CheckIntegrity), each
// declared table and each of its declared fields, and, unless the file is
// another program's that this one only reads (ReadOnlyFile), that this
// process can write it. Throws Error naming the file and what is wrong:
// 3049 a damaged page, 3078 a table missing, 3061 a field missing, 3051 a
// file that cannot be written. The file is left as it is. On a server its
// storage is the server's own to check; whether this user may write each
// table is asked of the server.
// `everyPage` false leaves the pages out, for a file whose pages are read
// later anyway.
void CheckAgainstDeclaration(std::string_view fileName, bool everyPage = true);

}  // namespace db
