#include "promo/LinkLabel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestLinkLabel : public QObject {
    Q_OBJECT
private slots:
    void lookOfALinkLabel_data() {
        QTest::addColumn<bool>("withTooltip");
        QTest::addColumn<QString>("tooltip");
        QTest::addRow("with tooltip") << true << QStringLiteral("Internet connection required...");
        QTest::addRow("without tooltip") << false << QString();
    }
    void lookOfALinkLabel() {
        QFETCH(bool, withTooltip);
        QFETCH(QString, tooltip);
        QLabel label(QStringLiteral("www.orvanta.example"));
        QFont bold = label.font();
        bold.setBold(true);
        label.setFont(bold);
        MakeLinkLabel(&label, withTooltip);

        QCOMPARE(label.palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(label.palette().color(QPalette::Inactive, QPalette::WindowText),
                 QColor(0, 0, 255));
        QCOMPARE(label.foregroundRole(), QPalette::WindowText);
        QVERIFY(label.font().underline());
        QVERIFY(!label.font().bold());
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(label.toolTip(), tooltip);
    }

    void clickableLabelKeepsItsColour() {
        QLabel label;
        QPalette white = label.palette();
        white.setColor(QPalette::WindowText, Qt::white);
        label.setPalette(white);
        MakeClickableLabel(&label, true);
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(!label.font().underline());
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(label.toolTip(), QStringLiteral("Internet connection required..."));
    }

    // Both ways of hearing a click count the same gestures.
    void clicks_data() {
        QTest::addColumn<bool>("subclass");
        QTest::addRow("plain label with handler") << false;
        QTest::addRow("clickable label signal") << true;
    }
    void clicks() {
        QFETCH(bool, subclass);
        QWidget window;
        window.resize(200, 100);
        int clicks = 0;
        QLabel* label = nullptr;
        if (subclass) {
            auto* clickable = new ClickableLabel(&window);
            connect(clickable, &ClickableLabel::clicked, this, [&clicks] { ++clicks; });
            label = clickable;
        } else {
            label = new QLabel(&window);
            OnLabelClicked(label, [&clicks] { ++clicks; });
        }
        label->setGeometry(10, 10, 100, 20);
        label->setText(QStringLiteral("More info..."));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(clicks, 1);

        QTest::mouseClick(label, Qt::RightButton);
        QCOMPARE(clicks, 1);

        // Pressed on the label, released beside it: no click.
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(150, 5));
        QCOMPARE(clicks, 1);

        // A release without a press on the label first is no click either.
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicks, 1);

        // A double click arrives as press, release, double-click, release: two clicks.
        QTest::mouseClick(label, Qt::LeftButton);
        QTest::mouseDClick(label, Qt::LeftButton);
        QTest::mouseRelease(label, Qt::LeftButton);
        QCOMPARE(clicks, 3);
    }

    // Pure blue has a contrast of under 2:1 on a dark background; there the palette's link
    // colour, which the desktop picks for its background, is used instead.
    void linkColourFollowsTheBackground_data() {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("expected");
        const QColor link(0x4d, 0xa3, 0xff);
        QTest::addRow("light") << QColor(240, 240, 240) << QColor(0, 0, 255);
        QTest::addRow("mid grey stays light") << QColor(160, 160, 160) << QColor(0, 0, 255);
        QTest::addRow("dark") << QColor(0x2a, 0x2a, 0x2a) << link;
        QTest::addRow("dark blue") << QColor(0, 0, 128) << link;
    }
    void linkColourFollowsTheBackground() {
        QFETCH(QColor, background);
        QFETCH(QColor, expected);
        QLabel label;
        QPalette palette = label.palette();
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::Link, QColor(0x4d, 0xa3, 0xff));
        label.setPalette(palette);
        MakeLinkLabel(&label, false);
        QCOMPARE(label.palette().color(QPalette::Active, QPalette::WindowText), expected);
        QCOMPARE(label.palette().color(QPalette::Inactive, QPalette::WindowText), expected);
    }

    // Tab reaches the links after every control the window already had, in the order they
    // were made links, whatever order the form created them in.
    void keyboardReachesAndOpensLinks() {
        QWidget window;
        window.resize(300, 200);
        auto* button = new QPushButton(QStringLiteral("OK"), &window);
        auto* visit = new QLabel(QStringLiteral("www.orvanta.example"), &window);
        auto* field = new QLineEdit(&window);
        auto* more = new QLabel(QStringLiteral("More info..."), &window);
        auto* plain = new QLabel(QStringLiteral("Not a link"), &window);
        visit->setGeometry(10, 40, 200, 20);
        field->setGeometry(10, 70, 100, 20);
        more->setGeometry(10, 100, 200, 20);
        plain->setGeometry(10, 130, 200, 20);
        QStringList opened;
        OnLabelClicked(visit, [&opened] { opened << "visit"; });
        OnLabelClicked(more, [&opened] { opened << "more"; });
        window.show();
        window.activateWindow(); // no window manager under a bare X server
        QVERIFY(QTest::qWaitForWindowActive(&window));

        button->setFocus();
        QList<QWidget*> order;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget();
        }
        QCOMPARE(order, (QList<QWidget*>{field, visit, more, button}));

        visit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(visit, Qt::Key_Return);
        QTest::keyClick(visit, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(visit, Qt::Key_Space);
        QTest::keyClick(visit, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(visit, Qt::Key_A);
        // A held key repeats; the link opens once.
        QTest::keyPress(visit, Qt::Key_Space);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                         true);
        QApplication::sendEvent(visit, &repeat);
        QTest::keyRelease(visit, Qt::Key_Space);
        QCOMPARE(opened, QStringList({"visit", "visit", "visit", "visit"}));
    }

    // The focused link is framed with a dotted line in its own colour; the frame goes when
    // the focus moves on.
    void focusedLinkShowsAFrame() {
        QWidget window;
        window.resize(300, 100);
        auto* button = new QPushButton(QStringLiteral("OK"), &window);
        auto* link = new QLabel(QStringLiteral("www.orvanta.example"), &window);
        link->setGeometry(10, 40, 200, 24);
        MakeLinkLabel(link, false);
        OnLabelClicked(link, [] {});
        window.show();
        window.activateWindow(); // no window manager under a bare X server
        QVERIFY(QTest::qWaitForWindowActive(&window));

        button->setFocus();
        const QImage unfocused = link->grab().toImage();
        link->setFocus(Qt::TabFocusReason);
        const QImage focused = link->grab().toImage();
        QCOMPARE(focused.size(), unfocused.size());
        int changed = 0;
        for (int y = 0; y < focused.height(); ++y) {
            for (int x = 0; x < focused.width(); ++x) {
                if (focused.pixel(x, y) == unfocused.pixel(x, y))
                    continue;
                ++changed;
                QCOMPARE(QColor(focused.pixel(x, y)), QColor(0, 0, 255));
            }
        }
        QVERIFY2(changed > 40, qPrintable(QString::number(changed)));
        button->setFocus();
        QCOMPARE(link->grab().toImage(), unfocused);
    }
};

QTEST_MAIN(TestLinkLabel)
#include "test_linklabel.moc"
