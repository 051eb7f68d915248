#pragma once

#include "runtime/Fonts.h"
#include "tests/support/Files.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/UrlRecorder.h"

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace DialogTest {

// The fonts the program itself installs before it shows any window.
inline void UseDesignFonts() {
    InstallFontSubstitutes();
    QApplication::setFont(DesignFont(8.25));
}

// True when the stand-in for the design font is the one the layouts were checked with.
inline bool DesignFontStandInPresent() {
    return QFontInfo(DesignFont(8.25)).family() == QLatin1String("Liberation Sans");
}

inline QStringList FixtureLines(const QString& name) {
    QFile file(TestSupport::FixturePath(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

inline QPushButton* Button(const QDialog& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

// A label shows all of its text: one line fits its width, wrapped text fits its height.
inline bool ShowsWholeText(const QLabel* label) {
    if (label->wordWrap())
        return label->heightForWidth(label->width()) <= label->height();
    const QSize needed = label->sizeHint();
    return needed.width() <= label->width() && needed.height() <= label->height();
}

} // namespace DialogTest
