#include "app/frmOrvanta.h"
#include "runtime/RandomSource.h"
#include "ui_frmOrvanta.h"

#include "promo/LinkHosts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Closes the next modal message box and hands back its title, text and icon.
struct MessageCatcher {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;

    void arm() {
        QTimer::singleShot(0, [this] { poll(); });
    }
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, [this] { poll(); });
            return;
        }
        seen = true;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->accept();
    }
};

// Records every address handed to the desktop instead of opening it.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QStringList opened;
    UrlRecorder() {
        for (const char* scheme : {"http", "file"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlRecorder() override {
        for (const char* scheme : {"http", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
public slots:
    void open(const QUrl& url) { opened << url.toString(); }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<frmOrvanta> window;
    Ui::frmOrvanta* ui = nullptr;

private slots:
    void init() {
        window = std::make_unique<frmOrvanta>();
        ui = window->controls();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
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

    void refusedEntryIsToldAndSelected() {
        ui->txtK->setText("10");
        MessageCatcher catcher;
        catcher.arm();
        window->cmdGenerate_Click();
        QVERIFY(catcher.seen);
        QCOMPARE(catcher.title, "Invalid Entry");
        QCOMPARE(catcher.icon, QMessageBox::Information);
        QVERIFY(catcher.text.endsWith("from 1 to 9."));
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

    void greyedBoxChangesNoLook() {
        ui->chkPowerball->setTristate(true);
        ui->chkPowerball->setCheckState(Qt::PartiallyChecked);
        QVERIFY(!ui->txtK_extra->isEnabled());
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
            QTimer::singleShot(0, [] {
                if (QWidget* box = QApplication::activeModalWidget())
                    box->close();
            });
            window->cmdGenerate_Click();
            seen.insert(ui->lblDYK->text());
        }
        QVERIFY2(seen.size() > 10, qPrintable(QString::number(seen.size())));
    }

    void tipClicksOpenTheTipOnDisplay() {
        UrlRecorder recorder;
        for (int pick = 0; pick < 5; ++pick) {
            window->ShowTip();
            QTest::mouseClick(ui->lblDYK, Qt::LeftButton);
            QTest::mouseClick(ui->lblMoreInfo, Qt::LeftButton);
        }
        QCOMPARE(recorder.opened.size(), 10);
        // Each pair of clicks opens the same tip's link, on the partner or maker hosts.
        for (qsizetype i = 0; i < recorder.opened.size(); i += 2) {
            QCOMPARE(recorder.opened[i], recorder.opened[i + 1]);
            QVERIFY(recorder.opened[i].contains(".example/"));
        }
    }

    void linksOfTheWindow() {
        UrlRecorder recorder;
        QCOMPARE(ui->lblVisit->text(), LinkHosts::MakerSite);
        QTest::mouseClick(ui->lblVisit, Qt::LeftButton);
        QCOMPARE(recorder.opened, QStringList{"http://www.syndora.example/g.asp?m=Kavrenhold"});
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
    }
    void menusOpenTheirWindowsModally() {
        QFETCH(QString, menu);
        QFETCH(QString, window_);
        auto* action = window->findChild<QAction*>(menu);
        QVERIFY(action);
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        action->trigger();
        QCOMPARE(opened, window_);
    }

    void exitAsksToEndWithoutClosing() {
        QSignalSpy end(window.get(), &frmOrvanta::endRequested);
        ui->mnuExit->trigger();
        QCOMPARE(end.size(), 1);
        QVERIFY(window->isVisible());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
