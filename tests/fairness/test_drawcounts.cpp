#include "fairness/DrawCounts.h"
#include "fairness/FairnessCheck.h"
#include "fairness/Statistics.h"
#include "games/BuiltInGames.h"
#include "picker/NumberPicker.h"
#include "picker/RandomNumber.h"
#include "quickpicks/LotteryList.h"
#include "quickpicks/MyPools.h"
#include "runtime/RandomSource.h"

#include <QTest>

using namespace Fairness;

namespace {

// A sorted line of count numbers from 1..size.
QuickPicker::LineRules MainPool(int count, int size) {
    QuickPicker::LineRules rules;
    rules.main = GamePool{count, size, 1, false, {}};
    return rules;
}

// The picker's own draw of a sorted line, as the main window makes it.
LineDraw PickerDraw(qint16 count, qint16 size) {
    return [count, size, numbers = NumberSet()](std::span<qint16> line) mutable {
        DrawNumbers(numbers, count, size);
        SortNumbers(numbers);
        std::copy(numbers.cbegin(), numbers.cend(), line.begin());
    };
}

Game Lottery(const char* key) {
    modORV::LoadLotteries();
    return *BuiltInGames::FromRecord(*LotteryList::FindByKey(QString::fromLatin1(key)));
}

} // namespace

class TestDrawCounts : public QObject {
    Q_OBJECT
private slots:
    void init() {
        RandomSource::SetSeed(20261213);
        RandomSource::FreezeClock(5000);
    }
    void cleanup() { RandomSource::FreezeClock(std::nullopt); }

    void fixedSeedGivesExactCounts() {
        const DrawCounts counts = CheckGame(*MyPools::FromEntries(3, 7), 50);
        QCOMPARE(counts.draws, 50);
        QVERIFY(!counts.cancelled);
        QCOMPARE(counts.pools[0].counts, (QList<qint64>{27, 15, 25, 20, 18, 22, 23}));
        QCOMPARE(counts.pools[0].lowestCounts, (QList<qint64>{27, 5, 14, 3, 1, 0, 0}));
        QCOMPARE(counts.pools[0].strays, 0);
        qint64 pairs = 0;
        for (const auto& row : counts.pairs)
            for (const qint64 pair : row)
                pairs += pair;
        QCOMPARE(pairs, 49);
    }

    // The program's own draws, user pools and catalogue records alike, pass every test.
    void fairDrawsAreJudgedFair_data() {
        QTest::addColumn<QString>("lottery"); // empty: the user's pools below
        QTest::addColumn<QList<int>>("entries");
        QTest::addColumn<int>("tests");
        QTest::addRow("6 from 49") << QString() << QList<int>{6, 49, 0, 0} << 3;
        QTest::addRow("8 from 9") << QString() << QList<int>{8, 9, 0, 0} << 3;
        QTest::addRow("1 from 99 + 2 from 3") << QString() << QList<int>{1, 99, 2, 3} << 4;
        QTest::addRow("euromillions") << "euromillions" << QList<int>() << 5;
        QTest::addRow("play4: repeats, unsorted") << "play4" << QList<int>() << 2;
    }
    void fairDrawsAreJudgedFair() {
        QFETCH(QString, lottery);
        QFETCH(QList<int>, entries);
        QFETCH(int, tests);
        const Game game = lottery.isEmpty() ? *MyPools::FromEntries(entries[0], entries[1],
                                                                    entries[2], entries[3])
                                            : Lottery(qPrintable(lottery));
        const DrawCounts counts = CheckGame(game, 200000);
        const QList<JudgedTest> judged = JudgeCounts(counts);
        QCOMPARE(judged.size(), tests);
        for (const JudgedTest& test : judged)
            QVERIFY2(!test.test.Suspicious() && test.test.Testable(), qPrintable(ResultLine(test)));
        for (const PoolCounts& poolCounts : counts.pools)
            QCOMPARE(poolCounts.strays, 0);
    }

    // Faulty sources, each the kind of fault the check exists to show.
    void faultyDrawsAreJudgedSuspicious_data() {
        QTest::addColumn<LineDraw>("draw");
        QTest::addColumn<bool>("countsSuspicious");
        QTest::addColumn<bool>("serialSuspicious");
        const LineDraw fair = PickerDraw(6, 49);
        // One line in 50 without a 1 gets a 1 in place of its first number.
        QTest::addRow("favours one number") << LineDraw([fair](std::span<qint16> line) {
            fair(line);
            if (std::find(line.begin(), line.end(), 1) == line.end() && RandomNumber(1, 50) == 1)
                line[0] = 1;
        }) << true << false;
        // Every line comes twice.
        QTest::addRow("repeats each line")
            << LineDraw([fair, odd = false](std::span<qint16> line) mutable {
                   odd = !odd;
                   if (odd)
                       fair(line);
               })
            << true << true;
        // Every second line mirrors the one before it (x -> 50 - x): each number still
        // comes up as often as it should, only the order of the lines gives it away.
        QTest::addRow("mirrors the line before")
            << LineDraw([fair, odd = false](std::span<qint16> line) mutable {
                   odd = !odd;
                   if (odd) {
                       fair(line);
                       return;
                   }
                   for (qint16& number : line)
                       number = qint16(50 - number);
                   std::sort(line.begin(), line.end());
               })
            << false << true;
    }
    void faultyDrawsAreJudgedSuspicious() {
        QFETCH(LineDraw, draw);
        QFETCH(bool, countsSuspicious);
        QFETCH(bool, serialSuspicious);
        const DrawCounts counts = CountDraws(MainPool(6, 49), 200000, draw);
        QCOMPARE(UniformTest(counts.pools[0], counts.draws).Suspicious(), countsSuspicious);
        QCOMPARE(SerialTest(counts).Suspicious(), serialSuspicious);
        if (countsSuspicious || serialSuspicious) {
            const QString verdict = Verdict(
                countsSuspicious ? UniformTest(counts.pools[0], counts.draws) : SerialTest(counts));
            QVERIFY2(verdict.startsWith(QStringLiteral("suspicious: p = ")), qPrintable(verdict));
        }
    }

    void cancelStopsTheRunAtTheNextStep() {
        std::atomic<bool> cancel = false;
        qint64 reported = 0;
        RunControl control;
        control.cancel = &cancel;
        control.progress = [&](qint64 done) {
            reported = done;
            cancel = true;
        };
        const DrawCounts counts = CheckGame(*MyPools::FromEntries(6, 49), kMostDraws, control);
        QVERIFY(counts.cancelled);
        QCOMPARE(counts.draws, reported);
        QVERIFY(counts.draws > 0 && counts.draws <= 4096);
        qint64 numbers = 0;
        for (const qint64 count : counts.pools[0].counts)
            numbers += count;
        QCOMPARE(numbers, 6 * counts.draws);
    }

    void countsAreSavedAsCsv() {
        DrawCounts counts;
        counts.draws = 3;
        PoolCounts main{
            QStringLiteral("Main"), GamePool{2, 3, 1, false, {}}, true, {2, 3, 1}, {2, 1, 0}, 0};
        PoolCounts extra{
            QStringLiteral("Lucky, \"Star\""), GamePool{1, 2, 1, false, {}}, false, {1, 2}, {}, 0};
        counts.pools = {main, extra};
        const QString expected = QStringLiteral("pool,number,count,expected,lowest\n"
                                                "Main,1,2,2.00,2\n"
                                                "Main,2,3,2.00,1\n"
                                                "Main,3,1,2.00,0\n"
                                                "\"Lucky, \"\"Star\"\"\",1,1,1.50,\n"
                                                "\"Lucky, \"\"Star\"\"\",2,2,1.50,\n");
        QCOMPARE(CountsCsv(counts), expected);
    }
};

QTEST_GUILESS_MAIN(TestDrawCounts)
#include "test_drawcounts.moc"
