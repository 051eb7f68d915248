#include "store/HistoryStats.h"

#include <QTest>

#include <algorithm>

namespace {

// One number from 1..4, and one from 1..3 beside it: small enough to count by hand.
Game SmallGame() {
    Game game;
    game.id = QStringLiteral("small");
    game.main = GamePool{1, 4, 1, false, {}};
    game.second = GamePool{1, 3, 1, false, QStringLiteral("Star")};
    return game;
}

// A history whose main numbers came up the given number of times each, in turn, each with
// the second-pool number that cycles through its pool.
QList<StoredDraw> History(const QList<int>& mainCounts) {
    QList<StoredDraw> draws;
    QDate date(2024, 1, 1);
    int turn = 0;
    for (qsizetype i = 0; i < mainCounts.size(); ++i) {
        for (int n = 0; n < mainCounts[i]; ++n) {
            StoredDraw draw;
            draw.game = QStringLiteral("small");
            draw.date = date;
            draw.main = {int(i) + 1};
            draw.extra = {turn % 3 + 1};
            draws << draw;
            date = date.addDays(1);
            ++turn;
        }
    }
    return draws;
}

} // namespace

class TestHistoryStats : public QObject {
    Q_OBJECT
private slots:
    // Counts are exact per pool, and a draw that does not fit the game is left out of them.
    void countsEachNumber() {
        QList<StoredDraw> draws = History({2, 0, 1, 3});
        StoredDraw stray = draws.first();
        stray.main = {5};
        draws << stray;
        const HistoryStats stats = CountHistory(SmallGame(), draws);
        QCOMPARE(stats.draws, 6);
        QCOMPARE(stats.skipped, 1);
        QCOMPARE(stats.main.counts, (QList<qint64>{2, 0, 1, 3}));
        QVERIFY(stats.extra.has_value());
        QCOMPARE(stats.extra->counts, (QList<qint64>{2, 2, 2}));
        QCOMPARE(stats.extra->title, QStringLiteral("Star"));
    }

    void verdictFollowsTheCounts_data() {
        QTest::addColumn<QList<int>>("mainCounts");
        QTest::addColumn<QString>("verdict");
        QTest::addRow("even") << QList<int>{9, 11, 10, 10}
                              << QStringLiteral("consistent with a fair draw");
        QTest::addRow("skewed") << QList<int>{40, 0, 0, 0} << QStringLiteral("suspicious: p = ");
    }
    void verdictFollowsTheCounts() {
        QFETCH(QList<int>, mainCounts);
        QFETCH(QString, verdict);
        const HistoryStats stats = CountHistory(SmallGame(), History(mainCounts));
        QVERIFY2(stats.main.Verdict().startsWith(verdict), qPrintable(stats.main.Verdict()));
        QCOMPARE(stats.main.test.degreesOfFreedom, 3);
    }

    // The last draw each number came up in is the latest by date, whatever order the draws
    // come in, and a draw left out of the counts is left out of it too.
    void lastDrawnByDate() {
        QList<StoredDraw> draws = History({2, 0, 1, 3});
        StoredDraw stray = draws.last();
        stray.date = stray.date.addDays(10);
        stray.main = {5};
        draws << stray;
        std::reverse(draws.begin(), draws.end());
        const HistoryStats stats = CountHistory(SmallGame(), draws);
        QCOMPARE(stats.main.lastDrawn,
                 (QList<QDate>{{2024, 1, 2}, {}, {2024, 1, 3}, {2024, 1, 6}}));
        QCOMPARE(stats.main.drawsSince, (QList<int>{4, 6, 3, 0}));
        QCOMPARE(stats.extra->lastDrawn, (QList<QDate>{{2024, 1, 4}, {2024, 1, 5}, {2024, 1, 6}}));
        QCOMPARE(stats.extra->drawsSince, (QList<int>{2, 1, 0}));
    }

    // The expected count and the band about it, worked by hand: one of four numbers a draw
    // is 25 of 100, give or take 1.96 * sqrt(100 * 1/4 * 3/4) = 8.487; one of three is 33.3,
    // give or take 9.240. Fewer draws than the band reaches below keeps it at nought.
    void bandAboutTheExpectedCount_data() {
        QTest::addColumn<QList<int>>("mainCounts");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("extraLow");
        QTest::addRow("100 draws")
            << QList<int>{25, 25, 25, 25} << 25.0 << 16.513 << 33.487 << 24.093;
        QTest::addRow("4 draws") << QList<int>{1, 1, 1, 1} << 1.0 << 0.0 << 2.697 << 0.0;
        QTest::addRow("no draws") << QList<int>{} << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void bandAboutTheExpectedCount() {
        QFETCH(QList<int>, mainCounts);
        QFETCH(double, expected);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, extraLow);
        const HistoryStats stats = CountHistory(SmallGame(), History(mainCounts));
        QVERIFY(qAbs(stats.main.expected - expected) < 1e-3);
        QVERIFY2(qAbs(stats.main.bandLow - low) < 1e-3,
                 qPrintable(QString::number(stats.main.bandLow)));
        QVERIFY2(qAbs(stats.main.bandHigh - high) < 1e-3,
                 qPrintable(QString::number(stats.main.bandHigh)));
        QVERIFY2(qAbs(stats.extra->bandLow - extraLow) < 1e-3,
                 qPrintable(QString::number(stats.extra->bandLow)));
    }

    // No draws stored: nothing to test, and nothing divides by zero.
    void emptyHistoryIsNotTestable() {
        const HistoryStats stats = CountHistory(SmallGame(), {});
        QCOMPARE(stats.draws, 0);
        QVERIFY(!stats.main.test.Testable());
    }
};

QTEST_GUILESS_MAIN(TestHistoryStats)
#include "test_historystats.moc"
