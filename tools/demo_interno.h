#pragma once
// What the demo's files share.
#include <chrono>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/db/value.h"

namespace demo {

using Campi = std::initializer_list<std::pair<const char*, db::Value>>;

// One row added to a table.
void Aggiungi(const char* file, const char* tabella, Campi campi);

std::chrono::sys_days Oggi();
std::string Aaaammgg(std::chrono::sys_days g);
std::string Ggmmaaaa(std::chrono::sys_days g);

// The code of DittaAllotment in the company register.
inline constexpr int CodiceDittaAllotment = 1;

}  // namespace demo
