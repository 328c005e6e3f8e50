#pragma once
// Who uses a price list, in every season the folder holds: a list is
// deleted only when nothing names it.
#include <string>
#include <vector>

namespace settings {

// Each user of the hotel's list `sigla`, once, as the refusal names it.
std::vector<std::string> UsiDelListino(int hotel, const std::string& sigla);

// The refusal's text: the first users by name, then how many more.
std::string ListinoInUso(const std::string& sigla, const std::vector<std::string>& usi);

}  // namespace settings
