#pragma once
// The mark the copy tool (copia-archivi da-server) leaves in a data folder
// while it puts the server's files in place of the folder's. Until the last
// file is in, the folder holds old files beside new ones: the program does
// not start on it, and the tool names it, until a copy is done again.
//   line 1: the hidden folder the new files come from
//   then:   every file being put in place
namespace db {

inline constexpr const char* kCopiaInterrotta = "CopiaArchivi-interrotta.txt";

// The mark the copy tool (copia-archivi verso-server) leaves from just
// before the server may take the copy until the folder's database files are
// moved aside; the next run of the tool settles it, and the program does not
// start on the folder while it stands.
//   line 1: the copy, as the server records it
//   line 2: the subfolder the files go to
//   then:   every file to move, a tab, what it held when the copy took it
inline constexpr const char* kAccantonamentoInterrotto = "CopiaArchivi-spostamento.txt";

}  // namespace db
