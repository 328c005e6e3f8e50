#pragma once
// UTF-8 taken into 1252 with a say over the characters 1252 cannot hold.
#include <functional>
#include <string>
#include <string_view>

namespace text {

// As FromUtf8(utf8), but a character 1252 cannot hold goes to `altro`, which
// appends what stands for it to `out` (it may also change what is there).
std::string FromUtf8(std::string_view utf8, const std::function<void(std::string& out, char32_t u)>& altro);

}  // namespace text
