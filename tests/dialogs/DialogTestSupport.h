#pragma once

#include "runtime/Fonts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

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

// Takes the addresses the program hands to the desktop instead of opening them.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    void Install() {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    void Uninstall() {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

inline QStringList FixtureLines(const QString& name) {
    QFile file(QStringLiteral(ORV_TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Shows the dialog modally and runs `action` once it is up. Returns whether exec() came back
// by itself; a dialog the action did not close is closed after a few seconds, so that a
// fault fails the test instead of hanging it.
inline bool RunModal(QDialog& dialog, const std::function<void(QDialog&)>& action) {
    bool closedByAction = true;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&dialog, &closedByAction] {
        if (dialog.isVisible()) {
            closedByAction = false;
            dialog.done(QDialog::Rejected);
        }
    });
    guard.start(5000);
    QTimer::singleShot(0, &dialog, [&dialog, &action] { action(dialog); });
    dialog.exec();
    return closedByAction;
}

// A label shows all of its text: one line fits its width, wrapped text fits its height.
inline bool ShowsWholeText(const QLabel* label) {
    if (label->wordWrap())
        return label->heightForWidth(label->width()) <= label->height();
    const QSize needed = label->sizeHint();
    return needed.width() <= label->width() && needed.height() <= label->height();
}

} // namespace DialogTest
