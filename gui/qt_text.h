#pragma once
// The one place where the program's Windows-1252 texts meet Qt's UTF-16 strings.
#include <QString>

#include <string>
#include <string_view>

namespace gui {

QString ToQ(std::string_view cp1252);
// A character 1252 cannot hold becomes "?".
std::string FromQ(const QString& s);

}  // namespace gui
