/*
 * Converts between 1252 text and QString, passing through UTF-8 both ways.
 */
#include "gui/qt_text.h"

#include "platform/text/text.h"

namespace gui {

QString ToQ(std::string_view cp1252) {
    const std::string utf8 = text::ToUtf8(cp1252);
    // The explicit length keeps text after an embedded NUL.
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string FromQ(const QString& s) { return text::FromUtf8(s.toStdString()); }

}  // namespace gui
