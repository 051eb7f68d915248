#include "app/frmOrvanta.h"
#include "dialogs/frmLeagueTable.h"
#include "dialogs/frmOdds.h"
#include "promo/frmAbout.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QColor TextColour(const QWidget& window, const char* label) {
    const auto* found = window.findChild<QLabel*>(QLatin1String(label));
    return found ? found->palette().color(QPalette::WindowText) : QColor();
}

} // namespace

// The windows' fixed colours are chosen for a light desktop; on a dark one the links take
// the desktop's link colour, and the greyed texts follow the palette in either.
class TestThemeColours : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    QPalette original;

private slots:
    void initTestCase() { original = QApplication::palette(); }
    void cleanup() { QApplication::setPalette(original); }

    void coloursFollowTheDesktop_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QColor>("link");
        QPalette light(QColor(239, 239, 239), QColor(239, 239, 239));
        light.setColor(QPalette::Link, QColor(41, 128, 185));
        QPalette dark(QColor(53, 53, 53), QColor(45, 45, 45));
        dark.setColor(QPalette::Link, QColor(77, 163, 255));
        QTest::addRow("light") << light << QColor(0, 0, 255);
        QTest::addRow("dark") << dark << QColor(77, 163, 255);
    }
    void coloursFollowTheDesktop() {
        QFETCH(QPalette, palette);
        QFETCH(QColor, link);
        QApplication::setPalette(palette);
        const QColor shadow = palette.color(QPalette::Dark);

        frmOrvanta main([this] { return folder.filePath("orv.ini"); });
        QCOMPARE(TextColour(main, "lblVisit"), link);
        QCOMPARE(TextColour(main, "lblK_extra"), shadow); // Powerball off
        QCOMPARE(TextColour(main, "lblN_extra"), shadow);

        frmOdds odds;
        QCOMPARE(TextColour(odds, "lblCompany"), link);
        for (const char* leader : {"lblLine_0", "lblLine_11", "lblLineOverall"})
            QCOMPARE(TextColour(odds, leader), shadow);

        QCOMPARE(TextColour(frmLeagueTable(), "lblCompany"), link);
        QCOMPARE(TextColour(frmAbout(), "lblCompany"), link);
    }
};

QTEST_MAIN(TestThemeColours)
#include "test_themecolours.moc"
