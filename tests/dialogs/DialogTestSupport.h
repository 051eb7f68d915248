#pragma once

#include "runtime/Fonts.h"
#include "tests/support/Files.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/UrlRecorder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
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

// The rows of a `closing` test: OK, Cancel, Enter (named by `enterRow`), Esc, the close box.
inline void ClosingRows(const char* enterRow) {
    QTest::addColumn<int>("how");
    QTest::addRow("OK") << 0;
    QTest::addRow("Cancel") << 1;
    QTest::addRow("%s", enterRow) << 2;
    QTest::addRow("Esc") << 3;
    QTest::addRow("close box") << 4;
}

// One way a test closes a window: a button by its name, Enter on a control by its name, Esc,
// or the close box.
struct CloseWay {
    enum Kind { Button, Enter, Esc, CloseBox } kind = CloseBox;
    const char* name = nullptr;
};

inline void CloseBy(QDialog& dialog, const CloseWay& way) {
    switch (way.kind) {
    case CloseWay::Button:
        QTest::mouseClick(Button(dialog, way.name), Qt::LeftButton);
        break;
    case CloseWay::Enter:
        QTest::keyClick(dialog.findChild<QWidget*>(QLatin1String(way.name)), Qt::Key_Return);
        break;
    case CloseWay::Esc:
        QTest::keyClick(&dialog, Qt::Key_Escape);
        break;
    case CloseWay::CloseBox:
        dialog.close();
    }
}

// Help (or F1 where the focus is) opens the window's own page from the working folder; a
// missing page is told in a message, not passed over. `make` builds the window once the
// working folder is the one holding (or lacking) the page.
inline void CheckHelpOpensPage(const std::function<std::unique_ptr<QDialog>()>& make,
                               const QString& page, bool byF1, bool pagePresent) {
    QTemporaryDir folder;
    const TestSupport::UrlRecorder recorder;
    const QString startFolder = QDir::currentPath();
    const QString pagePath = QDir(folder.path()).filePath(page);
    if (pagePresent)
        TestSupport::WriteBytes(pagePath, QByteArray());
    QVERIFY(QDir::setCurrent(folder.path()));
    const auto restore = qScopeGuard([&startFolder] { QDir::setCurrent(startFolder); });
    const std::unique_ptr<QDialog> dialog = make();
    dialog->show();
    dialog->activateWindow(); // no window manager under a bare X server
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    TestSupport::MessageBoxWatcher watcher;
    if (byF1)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    else
        QTest::mouseClick(Button(*dialog, "cmdHelp"), Qt::LeftButton);
    if (pagePresent) {
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(pagePath)});
        QVERIFY(watcher.seen.isEmpty());
    } else {
        QTRY_COMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].text,
                 QStringLiteral("The help page %1 could not be found.").arg(page));
        QVERIFY(recorder.opened.isEmpty());
    }
}

// The rows of a help test: Help, F1, and Help with the page missing.
inline void HelpRows() {
    QTest::addColumn<bool>("byF1");
    QTest::addColumn<bool>("pagePresent");
    QTest::addRow("Help") << false << true;
    QTest::addRow("F1") << true << true;
    QTest::addRow("Help, page missing") << false << false;
}

// Opens a fresh dialog modally, runs `prepare` on it, closes it the way `how` (a row of
// ClosingRows) says, Enter going to the control named `enterTarget`, and checks that it
// closed and handed nothing to the desktop.
template <typename Dialog>
void CheckClosing(int how, const char* enterTarget, const TestSupport::UrlRecorder& recorder,
                  const std::function<void(QDialog&)>& prepare = {}) {
    Dialog shown;
    QVERIFY(TestSupport::RunModal(shown, [how, enterTarget, &prepare](QDialog& dialog) {
        if (prepare)
            prepare(dialog);
        const CloseWay ways[] = {{CloseWay::Button, "cmdOK"},
                                 {CloseWay::Button, "cmdCancel"},
                                 {CloseWay::Enter, enterTarget},
                                 {CloseWay::Esc},
                                 {CloseWay::CloseBox}};
        CloseBy(dialog, ways[how]);
    }));
    QVERIFY(shown.isHidden());
    QVERIFY(recorder.opened.isEmpty());
}

// Help, and F1 wherever the focus is, open the dialog's own page from the working directory;
// the company label shows the maker's address but leads to the partner. The window stays
// open; `alsoCheck` then looks at what else must not have changed.
template <typename Dialog>
void CheckHelpAndCompanyLinks(const QString& page, const TestSupport::UrlRecorder& recorder,
                              const std::function<void(Dialog&)>& alsoCheck) {
    QTemporaryDir folder;
    const QString startFolder = QDir::currentPath();
    const QString pagePath = QDir(folder.path()).filePath(page);
    TestSupport::WriteBytes(pagePath, QByteArray());
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QDir::setCurrent(folder.path()));
    // Back to the starting folder however the check ends, so later tests do not run in
    // a deleted folder.
    const auto restore = qScopeGuard([&startFolder] { QDir::setCurrent(startFolder); });

    Dialog shown;
    QDialog& dialog = shown;
    dialog.show();
    dialog.activateWindow(); // no window manager under a bare X server
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::mouseClick(Button(dialog, "cmdHelp"), Qt::LeftButton);
    QList<QWidget*> focusable;
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        if (child->isVisible() && (child->focusPolicy() & Qt::TabFocus))
            focusable << child;
    }
    QVERIFY(focusable.size() >= 4);
    for (QWidget* focused : std::as_const(focusable)) {
        focused->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focused, Qt::Key_F1);
    }
    QTest::mouseClick(dialog.findChild<QLabel*>(QStringLiteral("lblCompany")), Qt::LeftButton);

    QCOMPARE(recorder.opened.size(), focusable.size() + 2);
    for (qsizetype i = 0; i <= focusable.size(); ++i)
        QCOMPARE(recorder.opened.at(i), QUrl::fromLocalFile(pagePath));
    QCOMPARE(recorder.opened.last().toString(),
             QStringLiteral("http://www.syndora.example/g.asp?m=Kavrenhold"));
    QVERIFY(dialog.isVisible());
    alsoCheck(shown);
}

// Focus starts on OK, and Tab goes to Help, the dialog's main control (named `middle`),
// Cancel, the company link and back to OK. Enter on the link opens it rather than pressing
// the default button.
template <typename Dialog> void CheckFocusOrder(const char* middle) {
    Dialog shown;
    QVERIFY(TestSupport::RunModal(shown, [middle](QDialog& dialog) {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), Button(dialog, "cmdOK"));
        auto* link = dialog.findChild<QLabel*>(QStringLiteral("lblCompany"));
        const QList<QWidget*> order = {Button(dialog, "cmdHelp"),
                                       dialog.findChild<QWidget*>(QLatin1String(middle)),
                                       Button(dialog, "cmdCancel"), link, Button(dialog, "cmdOK")};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        TestSupport::UrlRecorder recorder;
        link->setFocus(Qt::TabFocusReason);
        QTest::keyClick(link, Qt::Key_Return);
        QCOMPARE(recorder.opened.size(), 1);
        QVERIFY(dialog.isVisible());
        dialog.close();
    }));
}

} // namespace DialogTest
