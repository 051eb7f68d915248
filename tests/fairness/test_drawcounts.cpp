#include "fairness/DrawCounts.h"
#include "fairness/Statistics.h"
#include "picker/NumberPicker.h"
#include "picker/RandomNumber.h"
#include "runtime/RandomSource.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Fairness;

namespace {

Pool MainPool(qint16 count, qint16 size) {
    return Pool{QStringLiteral("Main"), 1, size, count, false, true};
}

// The picker's own draw of a sorted line, as the main window makes it.
LineDraw PickerDraw(qint16 count, qint16 size) {
    return [count, size](QList<QList<qint16>>& line) {
        DrawNumbers(line[0], count, size);
        SortNumbers(line[0]);
    };
}

// Four digits 0..9 with repeats, kept in drawn order.
void DigitsDraw(QList<QList<qint16>>& line) {
    line[0].resize(4);
    for (qint16& digit : line[0])
        digit = RandomNumber(0, 9);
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
        const DrawCounts counts = CountDraws({MainPool(3, 7)}, 50, PickerDraw(3, 7));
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

    void fairDrawsAreJudgedFair_data() {
        QTest::addColumn<Pool>("pool");
        QTest::addColumn<LineDraw>("draw");
        QTest::addRow("6 from 49") << MainPool(6, 49) << PickerDraw(6, 49);
        QTest::addRow("8 from 9") << MainPool(8, 9) << PickerDraw(8, 9);
        QTest::addRow("1 from 99") << MainPool(1, 99) << PickerDraw(1, 99);
        QTest::addRow("digits with repeats")
            << Pool{QStringLiteral("Digits"), 0, 9, 4, true, false} << LineDraw(DigitsDraw);
    }
    void fairDrawsAreJudgedFair() {
        QFETCH(Pool, pool);
        QFETCH(LineDraw, draw);
        const DrawCounts counts = CountDraws({pool}, 200000, draw);
        const QString fair = QStringLiteral("consistent with a fair draw");
        QCOMPARE(Verdict(UniformTest(counts.pools[0], counts.draws)), fair);
        if (pool.sorted)
            QCOMPARE(Verdict(LowestTest(counts.pools[0], counts.draws)), fair);
        QCOMPARE(Verdict(SerialTest(counts)), fair);
    }

    // Faulty sources, each the kind of fault the check exists to show.
    void faultyDrawsAreJudgedSuspicious_data() {
        QTest::addColumn<LineDraw>("draw");
        QTest::addColumn<bool>("countsSuspicious");
        QTest::addColumn<bool>("serialSuspicious");
        const LineDraw fair = PickerDraw(6, 49);
        // One line in 50 without a 1 gets a 1 in place of its first number.
        QTest::addRow("favours one number") << LineDraw([fair](QList<QList<qint16>>& line) {
            fair(line);
            if (!line[0].contains(1) && RandomNumber(1, 50) == 1)
                line[0][0] = 1;
        }) << true << false;
        // Every line comes twice.
        QTest::addRow("repeats each line") << LineDraw([fair, odd = false](QList<QList<qint16>>& line) mutable {
            odd = !odd;
            if (odd)
                fair(line);
        }) << true << true;
        // Every second line mirrors the one before it (x -> 50 - x): each number still
        // comes up as often as it should, only the order of the lines gives it away.
        QTest::addRow("mirrors the line before") << LineDraw([fair, odd = false](QList<QList<qint16>>& line) mutable {
            odd = !odd;
            if (odd) {
                fair(line);
                return;
            }
            for (qint16& number : line[0])
                number = qint16(50 - number);
            SortNumbers(line[0]);
        }) << false << true;
    }
    void faultyDrawsAreJudgedSuspicious() {
        QFETCH(LineDraw, draw);
        QFETCH(bool, countsSuspicious);
        QFETCH(bool, serialSuspicious);
        const DrawCounts counts = CountDraws({MainPool(6, 49)}, 200000, draw);
        QCOMPARE(UniformTest(counts.pools[0], counts.draws).Suspicious(), countsSuspicious);
        QCOMPARE(SerialTest(counts).Suspicious(), serialSuspicious);
        if (countsSuspicious || serialSuspicious) {
            const QString verdict = Verdict(countsSuspicious ? UniformTest(counts.pools[0], counts.draws)
                                                             : SerialTest(counts));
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
        const DrawCounts counts = CountDraws({MainPool(6, 49)}, 10000000, PickerDraw(6, 49), control);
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
        PoolCounts main{MainPool(2, 3), {2, 3, 1}, {2, 1, 0}, 0};
        PoolCounts extra{Pool{QStringLiteral("Lucky, \"Star\""), 1, 2, 1, false, false}, {1, 2}, {}, 0};
        counts.pools = {main, extra};
        const QString expected = QStringLiteral("pool,number,count,expected,lowest\n"
                                                "Main,1,2,2.00,2\n"
                                                "Main,2,3,2.00,1\n"
                                                "Main,3,1,2.00,0\n"
                                                "\"Lucky, \"\"Star\"\"\",1,1,1.50,\n"
                                                "\"Lucky, \"\"Star\"\"\",2,2,1.50,\n");
        QCOMPARE(CountsCsv(counts), expected);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("counts.csv"));
        QVERIFY(SaveCountsCsv(path, counts));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), expected);

        QString error;
        QVERIFY(!SaveCountsCsv(dir.filePath(QStringLiteral("missing/counts.csv")), counts, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDrawCounts)
#include "test_drawcounts.moc"
