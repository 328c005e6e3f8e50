#pragma once
// Small text helpers shared by the guest windows.
#include <string>

namespace guests {

// A number in its shortest text form, no leading blank, "." for decimals:
// 7 -> "7", 1.5 -> "1.5", -2 -> "-2".
std::string TestoNumero(double v);

}  // namespace guests
