// Makes a demo data folder: the hotels, codes and settings a front desk needs to
// see something real on every screen. Each subsystem adds its rows in Fill().
#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

void Fill() {
  // The data layer creates every declared table on first use, so an empty
  // folder is already a working data folder.
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "uso: make-demo-data CARTELLA\n";
    return 2;
  }
  std::filesystem::path folder(argv[1]);
  std::error_code ec;
  if (std::filesystem::exists(folder, ec)) {
    std::cerr << "la cartella " << folder << " esiste: non la sovrascrivo\n";
    return 1;
  }
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::cerr << "impossibile creare " << folder << ": " << ec.message() << "\n";
    return 1;
  }
  std::filesystem::current_path(folder);
  Fill();
  return 0;
}
