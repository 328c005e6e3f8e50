// What the files of the form window share. Private to the window.
#pragma once

#include "gui/form_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "gui/qt_driver.h"
#include "gui/qt_helpers.h"
#include "gui/qt_text.h"
#include "platform/forms/layout.h"
#include "platform/text/text.h"

namespace gui {

using forms::Control;
using forms::Kind;
using forms::Prop;

inline bool isCombo(Kind k) { return k == Kind::ComboBox || k == Kind::DriveList; }

// A multi-line field holds "\r\n" line ends; Qt shows "\n". Positions differ by the CRs.
inline QString toPlain(const std::string& s) {
    QString q = ToQ(s);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return q;
}
// Counts the CRs of "\r\n" pairs before pos; a lone CR is a character like the others. In
// "ab\r\ncd", model position 4 (the c) gives 4 - 1 = 3.
inline int plainPos(const std::string& s, int pos) {
    int crs = 0;
    for (int i = 0; i < pos && i < int(s.size()); ++i)
        if (s[i] == '\r' && i + 1 < int(s.size()) && s[i + 1] == '\n') ++crs;
    return pos - crs;
}
// The way back: each step over a pair moves two characters. In the same text plain 3 goes 1, 2, 4,
// and a position past the end stops at the size.
inline int modelPos(const std::string& s, int plain) {
    int i = 0;
    for (int q = 0; q < plain && i < int(s.size()); ++q)
        i += s[i] == '\r' && i + 1 < int(s.size()) && s[i + 1] == '\n' ? 2 : 1;
    return i;
}

// Gives nullptr for a multi-line field and for a combo box that is not editable; callers then try
// another widget type or do nothing.
inline QLineEdit* lineEditOf(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->lineEdit();
    return nullptr;
}

}  // namespace gui
