// Larger desktop text makes the fixed windows grow with it, and no window opens larger than
// its screen.
#include "runtime/Fonts.h"
#include "runtime/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

class DesktopScaleTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        qApp->setStyleSheet({});
        QApplication::setFont(QFont());
        SetDesktopTextScale(1);
    }

    void scaleFollowsTheDesktopFont_data() {
        QTest::addColumn<QString>("styleSheet");
        QTest::addColumn<qreal>("desktopPoints");
        QTest::addColumn<qreal>("expected");
        QTest::addRow("normal desktop") << QString() << qreal(9) << qreal(1);
        QTest::addRow("small desktop font keeps the design") << QString() << qreal(7) << qreal(1);
        QTest::addRow("desktop at 13.5 points") << QString() << qreal(13.5) << qreal(1.5);
        // A style sheet's font overrides the design sizes themselves, so the layouts grow
        // from the design's 8.25 points.
        QTest::addRow("style sheet at 14 points")
            << QStringLiteral("* { font-size: 14pt; }") << qreal(9) << qreal(14 / 8.25);
        QTest::addRow("beyond any screen") << QString() << qreal(40) << qreal(2.5);
    }

    void scaleFollowsTheDesktopFont() {
        QFETCH(QString, styleSheet);
        QFETCH(qreal, desktopPoints);
        QFETCH(qreal, expected);
        QFont desktop = QApplication::font();
        desktop.setPointSizeF(desktopPoints);
        QApplication::setFont(desktop);
        qApp->setStyleSheet(styleSheet);
        QCOMPARE(MeasureDesktopTextScale(), expected);
    }

    void fixedWindowGrowsWithTheText() {
        SetDesktopTextScale(1.5);
        QWidget window;
        window.setFixedSize(200, 100);
        auto* label = new QLabel(QStringLiteral("Number of balls drawn:"), &window);
        label->setGeometry(10, 20, 120, 16);
        label->setFont(DesignFont(8.25));
        KeepDesignFonts(&window);
        QCOMPARE(window.minimumSize(), QSize(300, 150));
        QCOMPARE(window.maximumSize(), QSize(300, 150));
        QCOMPARE(label->geometry(), QRect(15, 30, 180, 24));
        QCOMPARE(label->font().pointSizeF(), 8.25 * 1.5);
    }

    void normalScaleLeavesTheDesignAlone() {
        QWidget window;
        window.setFixedSize(200, 100);
        auto* label = new QLabel(QStringLiteral("From a total of:"), &window);
        label->setGeometry(10, 20, 120, 16);
        KeepDesignFonts(&window);
        QCOMPARE(window.size(), QSize(200, 100));
        QCOMPARE(label->geometry(), QRect(10, 20, 120, 16));
    }

    // A dialog whose layout needs more than the screen fits it and scrolls: its parts keep the
    // room they need instead of being squeezed over each other.
    void windowLargerThanTheScreenIsFitted() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QDialog window;
        auto* layout = new QVBoxLayout(&window);
        auto* tall = new QLabel(QStringLiteral("chart"));
        tall->setMinimumSize(area.width() + 400, area.height() + 400);
        layout->addWidget(tall);
        window.resize(area.width() + 400, area.height() + 400);
        window.move(area.topLeft() + QPoint(50, 50));
        FitOnScreen(&window);
        QVERIFY(window.width() <= area.width());
        QVERIFY(window.height() <= area.height());
        QVERIFY(area.contains(window.geometry().topLeft()));
        auto* scroll = window.findChild<QScrollArea*>();
        QVERIFY(scroll != nullptr);
        QVERIFY(scroll->widget()->isAncestorOf(tall));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(tall->width() >= area.width() + 400);
        // Once is enough: a second fitting does not wrap it again.
        FitOnScreen(&window);
        QCOMPARE(window.findChildren<QScrollArea*>().size(), 1);
    }

    void windowPastAnEdgeIsMovedInside() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        window.resize(300, 200);
        window.move(area.right() - 100, area.bottom() - 50);
        FitOnScreen(&window);
        QCOMPARE(window.size(), QSize(300, 200));
        QVERIFY(window.x() + 300 <= area.right() + 1);
        QVERIFY(window.y() + 200 <= area.bottom() + 1);
    }
};

QTEST_MAIN(DesktopScaleTest)
#include "test_desktopscale.moc"
