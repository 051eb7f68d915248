#include "app/frmOrvanta.h"
#include "runtime/RandomSource.h"
#include "store/TicketStore.h"
#include "ui_frmOrvanta.h"

#include "promo/LinkHosts.h"
#include "tests/support/Files.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/UrlRecorder.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<frmOrvanta> window;
    Ui::frmOrvanta* ui = nullptr;
    std::unique_ptr<QTemporaryDir> folder;

    QString IniPath() const { return folder->filePath("orv.ini"); }

    void WriteIni(const QByteArray& bytes) const { TestSupport::WriteBytes(IniPath(), bytes); }

    QByteArray ReadIni() const {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

    // A fresh window over the test's own settings file, as at a start of the program.
    void Start() {
        window.reset(); // one main window at a time, as in the program
        window = std::make_unique<frmOrvanta>([this] { return IniPath(); });
        ui = window->controls();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // The ways of leaving the program, for Leave().
    static void LeavingRows() {
        QTest::addColumn<int>("how");
        QTest::addRow("close box") << 0;
        QTest::addRow("File > Exit") << 1;
        QTest::addRow("Ctrl+Q") << 2;
    }
    void Leave(int how) {
        switch (how) {
        case 0:
            window->close();
            break;
        case 1:
            ui->mnuExit->trigger();
            break;
        default:
            QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        }
    }

private slots:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        Start();
    }
    void cleanup() {
        window.reset();
        RandomSource::FreezeClock(std::nullopt);
    }

    void opensWithTheButtonFocusedAndFixedSize() {
        QCOMPARE(window->windowTitle(), "Lottery Orvanta");
        QCOMPARE(QApplication::focusWidget(), ui->cmdGenerate);
        QCOMPARE(window->centralWidget()->size(), QSize(553, 376));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    }

    void enterInAFieldPressesOrvanta() {
        ui->txtK->setText("6");
        ui->txtN->setText("49");
        ui->txtN->setFocus();
        QTest::keyClick(ui->txtN, Qt::Key_Return);
        QVERIFY(ui->lblResults->text().startsWith(' '));
        QCOMPARE(ui->lblResults->text().split(", ").size(), 6);
    }

    void tabIntoAFieldSelectsItsText() {
        ui->txtN->setText("49");
        ui->txtK->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ui->txtN);
        QCOMPARE(ui->txtN->selectedText(), "49");
        QTest::keyClick(ui->txtN, Qt::Key_5);
        QCOMPARE(ui->txtN->text(), "5");
    }

    // However the field gains the focus, a click included, typing replaces the whole entry;
    // a click into a field that has the focus already still places the caret.
    void clickIntoAFieldSelectsItsText() {
        ui->chkPowerball->click();
        for (QLineEdit* field : {ui->txtK, ui->txtN, ui->txtK_extra, ui->txtN_extra}) {
            field->setText("49");
            const QPoint end(field->width() - 4, field->height() / 2);
            QTest::mouseClick(field, Qt::LeftButton, {}, end);
            QCOMPARE(QApplication::focusWidget(), field);
            QCOMPARE(field->selectedText(), "49");
            QTest::keyClick(field, Qt::Key_5);
            QCOMPARE(field->text(), "5");

            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(2, field->height() / 2));
            QVERIFY(!field->hasSelectedText());
            QCOMPARE(field->cursorPosition(), 0);
        }
    }

    // A pasted line break becomes a blank in the field, so what is shown is what is kept
    // (the settings file refuses a value that holds a break).
    void pastedLineBreaksBecomeBlanks_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addRow("LF") << "12\n[extrapool]"
                            << "12 [extrapool]";
        QTest::addRow("CR LF") << "12\r\ndrawn=3\r\n"
                               << "12 drawn=3 ";
        QTest::addRow("CR") << "1\r2"
                            << "1 2";
        QTest::addRow("no break") << "42"
                                  << "42";
    }
    void pastedLineBreaksBecomeBlanks() {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QApplication::clipboard()->setText(pasted);
        ui->txtK->setFocus();
        ui->txtK->selectAll();
        ui->txtK->paste();
        QCOMPARE(ui->txtK->text(), shown);
        QCOMPARE(ui->txtK->cursorPosition(), shown.size());
        window->close();
        Start();
        QCOMPARE(ui->txtK->text(), shown);
    }

    // The numbers appear away from the focus: each press tells them to screen readers as a
    // notification, wherever the focus is; the button says what it does.
    void drawnNumbersAreToldToScreenReaders() {
        const QAccessibleInterface* button = QAccessible::queryAccessibleInterface(ui->cmdGenerate);
        QVERIFY(button->text(QAccessible::Description).contains("draws", Qt::CaseInsensitive));
        QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(
            const_cast<ScreenReaderNotice*>(window->ResultsNotice()));
        QVERIFY(notice);
        QCOMPARE(notice->role(), QAccessible::Notification);
        QCOMPARE(notice->parent()->object(), window.get());

        ui->txtK->setText("6");
        ui->txtN->setText("49");
        ui->txtK_extra->setText("1");
        ui->txtN_extra->setText("9");
        ui->chkPowerball->click();
        const auto shown = [this] {
            return ui->lblResults->text().trimmed() + ". " + ui->lblPowerball->text().trimmed();
        };
        for (QWidget* focus :
             {static_cast<QWidget*>(ui->cmdGenerate), static_cast<QWidget*>(ui->txtN)}) {
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Return);
            const QString told = notice->text(QAccessible::Name);
            QCOMPARE(told, shown());
            QCOMPARE(told.count(", "), 5);
        }

        // A refusal shows no numbers and tells none.
        const QString last = notice->text(QAccessible::Name);
        ui->txtK->setText("");
        TestSupport::CloseNextModal();
        window->cmdGenerate_Click();
        QCOMPARE(notice->text(QAccessible::Name), last);
    }

    // The strip's sentences lie in two labels, the first aligned on its right, and the link
    // in a third: between the sentences a word's gap, and the second stops short of the link.
    void promotionSentencesKeepAWordGap() {
        const QRect first = ui->Label3->geometry();
        const int gap = ui->Label4->x() - (first.x() + first.width());
        QCOMPARE(gap, ui->Label4->fontMetrics().horizontalAdvance(' '));
        QVERIFY(ui->Label4->geometry().right() < ui->lblVisit->x());
    }

    void refusedEntryIsToldAndSelected() {
        ui->txtK->setText("10");
        TestSupport::MessageBoxWatcher watcher;
        window->cmdGenerate_Click();
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.first().title, "Invalid Entry");
        QCOMPARE(watcher.seen.first().icon, QMessageBox::Information);
        QVERIFY(watcher.seen.first().text.endsWith("from 1 to 9."));
        QCOMPARE(window->focusWidget(), ui->txtK);
        QCOMPARE(ui->txtK->selectedText(), "10");
        QCOMPARE(ui->lblResults->text(), QString());
    }

    void powerballBoxSwitchesTheLookBothWays() {
        ui->txtK_extra->setText("2");
        ui->txtN_extra->setText("abc");
        const QColor offText = ui->lblK_extra->palette().color(QPalette::WindowText);
        QVERIFY(!ui->txtK_extra->isEnabled() && !ui->txtN_extra->isEnabled());

        ui->chkPowerball->click();
        QVERIFY(ui->txtK_extra->isEnabled() && ui->txtN_extra->isEnabled());
        QCOMPARE(ui->lblN_extra->palette().color(QPalette::WindowText),
                 QApplication::palette().color(QPalette::ButtonText));
        QCOMPARE(ui->txtK_extra->palette().color(QPalette::Base),
                 QApplication::palette().color(QPalette::Base));

        ui->chkPowerball->click();
        QVERIFY(!ui->txtK_extra->isEnabled() && !ui->txtN_extra->isEnabled());
        QCOMPARE(ui->lblK_extra->palette().color(QPalette::WindowText), offText);
        QCOMPARE(ui->txtN_extra->palette().color(QPalette::Base),
                 QApplication::palette().color(QPalette::Button));
        QCOMPARE(ui->txtK_extra->text(), "2");
        QCOMPARE(ui->txtN_extra->text(), "abc");
    }

    // The greyed box leaves the second pool's labels and fields as they looked, whichever
    // look they had; compared as drawn on screen.
    void greyedBoxChangesNoLook_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addRow("from unticked") << false;
        QTest::addRow("from ticked") << true;
    }
    void greyedBoxChangesNoLook() {
        QFETCH(bool, ticked);
        ui->txtK_extra->setText("2");
        ui->txtN_extra->setText("42");
        if (ticked)
            ui->chkPowerball->click();
        const auto look = [this] {
            QList<QImage> images;
            const QList<QWidget*> widgets = {ui->lblK_extra, ui->txtK_extra, ui->lblN_extra,
                                             ui->txtN_extra};
            for (QWidget* widget : widgets)
                images << widget->grab().toImage();
            return images;
        };
        const QList<QImage> before = look();
        ui->chkPowerball->setTristate(true);
        ui->chkPowerball->setCheckState(Qt::PartiallyChecked);
        QVERIFY(look() == before);
        QCOMPARE(ui->txtK_extra->isEnabled(), ticked);
    }

    void tipShowsAtStartAndChangesOnEveryPress() {
        QVERIFY(!ui->lblDYK->text().isEmpty());
        QCOMPARE(ui->lblDYKshadow->text(), ui->lblDYK->text());
        QCOMPARE(ui->lblDYKshadow->pos() - ui->lblDYK->pos(), QPoint(1, 2));

        RandomSource::SetSeed(99);
        RandomSource::FreezeClock(1);
        ui->txtK->setText(""); // refused: the tip still changes first
        QSet<QString> seen;
        for (int press = 0; press < 30; ++press) {
            TestSupport::CloseNextModal();
            window->cmdGenerate_Click();
            seen.insert(ui->lblDYK->text());
        }
        QVERIFY2(seen.size() > 10, qPrintable(QString::number(seen.size())));
    }

    void tipClicksOpenTheTipOnDisplay() {
        TestSupport::UrlRecorder recorder;
        for (int pick = 0; pick < 5; ++pick) {
            window->ShowTip();
            QTest::mouseClick(ui->lblDYK, Qt::LeftButton);
            QTest::mouseClick(ui->lblMoreInfo, Qt::LeftButton);
        }
        const QStringList opened = recorder.OpenedTexts();
        QCOMPARE(opened.size(), 10);
        // Each pair of clicks opens the same tip's link, on the partner or maker hosts.
        for (qsizetype i = 0; i < opened.size(); i += 2) {
            QCOMPARE(opened[i], opened[i + 1]);
            QVERIFY(opened[i].contains(".example/"));
        }
    }

    void linksOfTheWindow() {
        TestSupport::UrlRecorder recorder;
        QCOMPARE(ui->lblVisit->text(), LinkHosts::MakerSite);
        QTest::mouseClick(ui->lblVisit, Qt::LeftButton);
        QCOMPARE(recorder.OpenedTexts(),
                 QStringList{"http://www.syndora.example/g.asp?m=Kavrenhold"});
    }

    void menusOpenTheirWindowsModally_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("window_");
        QTest::addRow("odds") << "mnuOdds"
                              << "frmOdds";
        QTest::addRow("league table") << "mnuLeagueTable"
                                      << "frmLeagueTable";
        QTest::addRow("about") << "mnuAbout"
                               << "frmAbout";
        QTest::addRow("quick picks") << "mnuQuickPicks"
                                     << "frmQuickPicks";
        QTest::addRow("wheels") << "mnuWheels"
                                << "frmWheels";
    }
    void menusOpenTheirWindowsModally() {
        QFETCH(QString, menu);
        QFETCH(QString, window_);
        auto* action = window->findChild<QAction*>(menu);
        QVERIFY(action);
        QString opened;
        TestSupport::CloseNextModal([&opened](QWidget* modal) {
            opened = QString::fromLatin1(modal->metaObject()->className());
        });
        action->trigger();
        QCOMPARE(opened, window_);
    }

    void quickPicksFollowTheLeagueTable() {
        const QList<QAction*> items = ui->mnuLottery->actions();
        QCOMPARE(items.indexOf(ui->mnuQuickPicks), items.indexOf(ui->mnuLeagueTable) + 1);
        QCOMPARE(ui->mnuQuickPicks->text(), QStringLiteral("&Quick Picks..."));
    }

    // The drawn numbers as shown, from the result lines' own menu and from Ctrl+C wherever
    // no text is selected.
    void copyTakesTheDrawnNumbers_data() {
        QTest::addColumn<QString>("how");
        QTest::addRow("menu of the result line") << "menu";
        QTest::addRow("Ctrl+C on the button") << "button";
        QTest::addRow("Ctrl+C in a field with nothing selected") << "field";
    }

    void copyTakesTheDrawnNumbers() {
        QFETCH(QString, how);
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText("before");
        ui->mnuCopyResults->trigger();
        QCOMPARE(clipboard->text(), QStringLiteral("before")); // nothing drawn yet

        ui->txtK->setText("6");
        ui->txtN->setText("49");
        ui->chkPowerball->setCheckState(Qt::Checked);
        ui->txtK_extra->setText("1");
        ui->txtN_extra->setText("26");
        window->cmdGenerate_Click();
        const QString shown =
            ui->lblResults->text().trimmed() + "; " + ui->lblPowerball->text().trimmed();
        QVERIFY(shown.contains(QRegularExpression("^\\d+(, \\d+){5}; Powerball\\(s\\): \\d+$")));

        if (how == "menu") {
            QVERIFY(ui->lblResults->actions().contains(ui->mnuCopyResults));
            QCOMPARE(ui->lblResults->contextMenuPolicy(), Qt::ActionsContextMenu);
            ui->mnuCopyResults->trigger();
        } else if (how == "button") {
            ui->cmdGenerate->setFocus();
            QTest::keySequence(ui->cmdGenerate, QKeySequence::Copy);
        } else {
            ui->txtN->setFocus();
            ui->txtN->deselect();
            QTest::keySequence(ui->txtN, QKeySequence::Copy);
        }
        QCOMPARE(clipboard->text(), shown);

        // Selected text in a field is the field's own to copy.
        ui->txtN->setFocus();
        ui->txtN->selectAll();
        QTest::keySequence(ui->txtN, QKeySequence::Copy);
        QCOMPARE(clipboard->text(), QStringLiteral("49"));
    }

    // The last press is kept as a ticket, for a game of the pools pressed or for "My pools";
    // before a press, and after a refused one, there is nothing to keep.
    void saveAsTicketsKeepsTheLastPress() {
        const QString database = folder->filePath("orvanta.db");
        window->SetDatabasePath(database);
        QVERIFY(!ui->mnuSaveTickets->isEnabled());
        ui->txtK->setText("6");
        ui->txtN->setText("49");
        window->cmdGenerate_Click();
        QVERIFY(ui->mnuSaveTickets->isEnabled());

        QStringList offered;
        QTimer::singleShot(0, [&offered] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(modal != nullptr);
            auto* games = modal->findChild<QComboBox*>("cboLottery");
            for (int i = 0; i < games->count(); ++i)
                offered << games->itemData(i).toString();
            games->setCurrentIndex(games->count() - 1);
            modal->findChild<QPushButton*>("cmdOK")->click();
        });
        TestSupport::MessageBoxWatcher watcher;
        ui->mnuSaveTickets->trigger();
        QCOMPARE(watcher.seen.size(), 1);
        QVERIFY2(watcher.seen[0].text.startsWith("Saved 1 ticket to "),
                 qPrintable(watcher.seen[0].text));
        // The built-in lotteries of 6 from 49 come first, the player's own pools last.
        QVERIFY2(offered.size() > 1, qPrintable(offered.join(' ')));
        QCOMPARE(offered.constLast(), QStringLiteral("mypools"));

        TicketStore store;
        QVERIFY(store.Open(database));
        const QList<StoredTicket> tickets = store.Tickets();
        QCOMPARE(tickets.size(), 1);
        QCOMPARE(tickets[0].game, QStringLiteral("mypools"));
        QStringList shown;
        for (int number : tickets[0].main)
            shown << QString::number(number);
        QCOMPARE(shown.join(", "), ui->lblResults->text().trimmed());
        QVERIFY(tickets[0].extra.isEmpty());
        QCOMPARE(tickets[0].origin, TicketOrigin::MainWindow);

        ui->txtK->setText("0");
        window->cmdGenerate_Click();
        QVERIFY(!ui->mnuSaveTickets->isEnabled());
    }

    void firstRunStartsEmptyAndCloseWritesEveryKey() {
        QCOMPARE(ReadIni(), QByteArray("<no file>"));
        for (QLineEdit* field : {ui->txtK, ui->txtN, ui->txtK_extra, ui->txtN_extra})
            QCOMPARE(field->text(), QString());
        QCOMPARE(ui->chkPowerball->checkState(), Qt::Unchecked);
        window->close();
        QCOMPARE(ReadIni(), QByteArray("[extrapool]\r\npowerball=0\r\ndrawn=\r\nballs=\r\n"
                                       "[mainpool]\r\nmdrawn=\r\nmballs=\r\n"));
    }

    void storedSettingsAreShownAtStart_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("fields"); // txtK, txtN, txtK_extra, txtN_extra
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("powerballOn");
        QTest::addRow("ticked") << QByteArray("[extrapool]\r\npowerball=1\r\ndrawn=2\r\nballs=9\r\n"
                                              "[mainpool]\r\nmdrawn=5\r\nmballs=50\r\n")
                                << QStringList{"5", "50", "2", "9"} << 1 << true;
        QTest::addRow("only mainpool") << QByteArray("[mainpool]\nmdrawn=6\nmballs=49\n")
                                       << QStringList{"6", "49", "", ""} << 0 << false;
        QTest::addRow("capitals") << QByteArray("[EXTRAPOOL]\r\nPowerBall=1\r\n[MainPool]\r\n"
                                                "MDRAWN=7\r\n")
                                  << QStringList{"7", "", "", ""} << 1 << true;
        QTest::addRow("greyed") << QByteArray("[extrapool]\r\npowerball=2\r\n")
                                << QStringList{"", "", "", ""} << 2 << false;
        QTest::addRow("out of range box") << QByteArray("[extrapool]\r\npowerball=99999999\r\n")
                                          << QStringList{"", "", "", ""} << 0 << false;
        QTest::addRow("word for box") << QByteArray("[extrapool]\r\npowerball=abc\r\n")
                                      << QStringList{"", "", "", ""} << 0 << false;
    }
    void storedSettingsAreShownAtStart() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, fields);
        QFETCH(int, box);
        QFETCH(bool, powerballOn);
        window.reset();
        WriteIni(file);
        Start();
        QCOMPARE(QStringList({ui->txtK->text(), ui->txtN->text(), ui->txtK_extra->text(),
                              ui->txtN_extra->text()}),
                 fields);
        QCOMPARE(window->PowerballValue(), box);
        QCOMPARE(ui->txtK_extra->isEnabled(), powerballOn);
        QCOMPARE(ui->txtN_extra->isEnabled(), powerballOn);
    }

    void typedTextComesBackAtTheNextStart() {
        const QStringList typed{" 6 ", "\"49\"", "abc", "\u00e9t\u00e9 = 3"};
        ui->txtK->setText(typed[0]);
        ui->txtN->setText(typed[1]);
        ui->txtK_extra->setText(typed[2]);
        ui->txtN_extra->setText(typed[3]);
        ui->chkPowerball->setChecked(true);
        window->close();
        Start();
        QCOMPARE(QStringList({ui->txtK->text(), ui->txtN->text(), ui->txtK_extra->text(),
                              ui->txtN_extra->text()}),
                 typed);
        QVERIFY(ui->chkPowerball->isChecked());
    }

    void otherSectionsSurviveASave() {
        window.reset();
        WriteIni("; kept\r\n[other]\r\nkey = value \r\n\r\n[mainpool]\r\nmdrawn=6\r\n");
        Start();
        ui->txtK->setText("5");
        window->close();
        QCOMPARE(ReadIni(), QByteArray("; kept\r\n[other]\r\nkey = value \r\n\r\n[mainpool]\r\n"
                                       "mdrawn=5\r\nmballs=\r\n[extrapool]\r\npowerball=0\r\n"
                                       "drawn=\r\nballs=\r\n"));
    }

    // File > Exit and Ctrl+Q leave as the close box does: the window closes (and the program
    // ends with it), and the entries are written.
    void leavingKeepsTheEntries_data() { LeavingRows(); }
    void leavingKeepsTheEntries() {
        QFETCH(int, how);
        ui->txtK->setText("9");
        ui->txtN->setText("38");
        Leave(how);
        QVERIFY(!window->isVisible());
        Start();
        QCOMPARE(ui->txtK->text(), "9");
        QCOMPARE(ui->txtN->text(), "38");
    }

    // However the user leaves, a save that fails is told once, and the window closes all
    // the same.
    void failedSaveIsToldAndTheWindowCloses_data() { LeavingRows(); }
    void failedSaveIsToldAndTheWindowCloses() {
        QFETCH(int, how);
        QVERIFY(QDir(folder->path()).mkdir("orv.ini"));
        TestSupport::MessageBoxWatcher watcher;
        Leave(how);
        QVERIFY(!window->isVisible());
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].title, "ORV");
        QCOMPARE(watcher.seen[0].icon, QMessageBox::Warning);
        QCOMPARE(watcher.seen[0].text, "Your entries could not be saved.\n\nFile: " + IniPath() +
                                           "\nReason: It is not a regular file.");
    }

    void desktopKeysRunTheirMenus() {
        QCOMPARE(ui->mnuExit->shortcut(), QKeySequence("Ctrl+Q"));
        QCOMPARE(ui->mnuContents->shortcut(), QKeySequence("F1"));
        QCOMPARE(ui->mnuExit->text(), "E&xit"); // the access key stays

        const QString start = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder->path()));
        TestSupport::WriteBytes(folder->filePath("welcome.html"), "<!DOCTYPE html>");
        TestSupport::UrlRecorder recorder;
        QTest::keyClick(window.get(), Qt::Key_F1);
        QDir::setCurrent(start);
        QCOMPARE(recorder.opened,
                 QList<QUrl>{QUrl::fromLocalFile(folder->filePath("welcome.html"))});
    }

    // After the entry controls, Tab reaches the links top to bottom; Enter on a link opens
    // it instead of pressing "Orvanta".
    void linksFollowTheEntriesInTabOrder() {
        ui->cmdGenerate->setFocus();
        QList<QWidget*> order;
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget();
        }
        QCOMPARE(order, (QList<QWidget*>{ui->txtK, ui->txtN, ui->chkPowerball, ui->lblMoreInfo,
                                         ui->lblDYK, ui->lblVisit, ui->cmdGenerate}));

        TestSupport::UrlRecorder recorder;
        ui->txtK->setText("6");
        ui->txtN->setText("49");
        ui->lblVisit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui->lblVisit, Qt::Key_Return);
        QCOMPARE(recorder.OpenedTexts(),
                 QStringList{"http://www.syndora.example/g.asp?m=Kavrenhold"});
        QCOMPARE(ui->lblResults->text(), "Lottery Orvanta...");
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
