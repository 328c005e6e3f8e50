// copia-archivi: a data folder's SQLite files copied to the data server and
// back, and compared (see tools/copia_archivi_comandi.h).
#include <iostream>
#include <string>
#include <vector>

#include "tools/copia_archivi_comandi.h"

int main(int argc, char** argv) {
    const std::vector<std::string> argomenti(argv + 1, argv + argc);
    return copia_archivi::Esegui(argomenti, std::cout, std::cerr);
}
