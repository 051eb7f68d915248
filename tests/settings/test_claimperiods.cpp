#include "settings/ClaimPeriodSettings.h"
#include "tests/support/Files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

class TestClaimPeriods : public QObject {
    Q_OBJECT
private slots:
    // What a hand-edited file may hold: only a whole number of days from 1 to ten years is
    // the player's own period; anything else leaves the game files' period in force.
    void periodsAreReadAsTheFileHoldsThem_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("days"); // 0: none set
        QTest::addRow("a period") << QByteArray("180") << 180;
        QTest::addRow("blanks around it") << QByteArray("  90 ") << 90;
        QTest::addRow("one day") << QByteArray("1") << 1;
        QTest::addRow("ten years") << QByteArray("3650") << 3650;
        QTest::addRow("longer") << QByteArray("3651") << 0;
        QTest::addRow("zero") << QByteArray("0") << 0;
        QTest::addRow("negative") << QByteArray("-30") << 0;
        QTest::addRow("a word") << QByteArray("half a year") << 0;
        QTest::addRow("a fraction") << QByteArray("180.5") << 0;
        QTest::addRow("empty") << QByteArray() << 0;
    }
    void periodsAreReadAsTheFileHoldsThem() {
        QFETCH(QByteArray, value);
        QFETCH(int, days);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("orv.ini"));
        WriteBytes(file, "[mainpool]\r\nmballs=49\r\n[ClaimPeriods]\r\nUK-Lotto=" + value +
                             "\r\npowerball=365\r\n");
        const std::optional<int> own = ClaimPeriodSettings::OwnDays("uk-lotto", file);
        QCOMPARE(own.value_or(0), days);
        const QMap<QString, int> periods =
            ClaimPeriodSettings::Own({"uk-lotto", "powerball", "euromillions"}, file);
        QCOMPARE(periods.value("powerball"), 365);
        QCOMPARE(periods.contains("uk-lotto"), days != 0);
        QVERIFY(!periods.contains("euromillions"));
    }

    // Set, changed and taken back, with the pool entries beside them kept as they were; a
    // period out of range is refused with nothing written.
    void periodsAreSetAndTakenBack() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("orv.ini"));
        WriteBytes(file, "[mainpool]\r\nmballs=49\r\n");
        QVERIFY(ClaimPeriodSettings::SetOwnDays("uk-lotto", 90, file));
        QCOMPARE(ClaimPeriodSettings::OwnDays("uk-lotto", file), std::optional<int>(90));
        QVERIFY(ClaimPeriodSettings::SetOwnDays("uk-lotto", 120, file));
        QCOMPARE(ClaimPeriodSettings::OwnDays("uk-lotto", file), std::optional<int>(120));
        QVERIFY(ReadBytes(file).startsWith("[mainpool]\r\nmballs=49\r\n"));

        const QByteArray before = ReadBytes(file);
        QString message;
        QVERIFY(!ClaimPeriodSettings::SetOwnDays("uk-lotto", 0, file, &message));
        QVERIFY2(message.contains("from 1 to 3650 days, not 0"), qPrintable(message));
        QVERIFY(message.contains(file));
        QCOMPARE(ReadBytes(file), before);

        QVERIFY(ClaimPeriodSettings::SetOwnDays("uk-lotto", std::nullopt, file));
        QVERIFY(!ClaimPeriodSettings::OwnDays("uk-lotto", file));
    }

    // A first setting makes the folder the file goes in.
    void aMissingFolderIsMade() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("new/orvanta/orv.ini"));
        QVERIFY(ClaimPeriodSettings::SetOwnDays("powerball", 180, file));
        QCOMPARE(ClaimPeriodSettings::OwnDays("powerball", file), std::optional<int>(180));
    }
};

QTEST_GUILESS_MAIN(TestClaimPeriods)
#include "test_claimperiods.moc"
