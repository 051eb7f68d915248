#include "catalogue/OddsCalculator.h"
#include "catalogue/modORV.h"

#include "Fixture.h"

#include <QTest>

#include <optional>

using OddsCalculator::PoolShape;
using Count = std::optional<quint64>;

Q_DECLARE_METATYPE(PoolShape)
Q_DECLARE_METATYPE(Count)

namespace {

// Records whose published top-tier figure is not the odds of one play of the stated pool.
struct Exception {
    const char* key;
    quint64 plays;
    const char* why;
};

const Exception kExceptions[] = {
    {"illinois", 2, "publishes half the single-play figure (a ticket carries two plays)"},
    {"missouri", 2, "publishes half the single-play figure (a ticket carries two plays)"},
    {"oregon", 2, "publishes half the single-play figure (a ticket carries two plays)"},
};

quint64 PlaysPerPublishedFigure(const QString& key) {
    for (const Exception& exception : kExceptions) {
        if (key == QLatin1String(exception.key))
            return exception.plays;
    }
    return 1;
}

} // namespace

class TestOddsCalculator : public QObject {
    Q_OBJECT
private slots:
    void combinations_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("k");
        QTest::addColumn<Count>("expected");
        QTest::addRow("6 from 49") << 49 << 6 << Count(13983816);
        QTest::addRow("7 from 27") << 27 << 7 << Count(888030);
        QTest::addRow("none from 5") << 5 << 0 << Count(1);
        QTest::addRow("all of 5") << 5 << 5 << Count(1);
        QTest::addRow("none from none") << 0 << 0 << Count(1);
        QTest::addRow("more than the pool") << 5 << 6 << Count();
        QTest::addRow("negative count") << 5 << -1 << Count();
        QTest::addRow("negative pool") << -5 << 2 << Count();
        // The largest of these fits in 64 bits although n * C(n-1, k-1) does not.
        QTest::addRow("33 from 67, fits") << 67 << 33 << Count(14226520737620288370ULL);
        QTest::addRow("34 from 68, too large") << 68 << 34 << Count();
    }

    void combinations() {
        QFETCH(int, n);
        QFETCH(int, k);
        QFETCH(Count, expected);
        QCOMPARE(OddsCalculator::Combinations(n, k), expected);
    }

    void topPrizeOutcomes_data() {
        QTest::addColumn<PoolShape>("shape");
        QTest::addColumn<Count>("expected");
        QTest::addRow("6 from 49") << PoolShape{6, 49, false, 0, 0} << Count(13983816);
        QTest::addRow("4 digits in order") << PoolShape{4, 10, true, 0, 0} << Count(10000);
        QTest::addRow("5 from 50 + 2 from 9") << PoolShape{5, 50, false, 2, 9} << Count(76275360);
        QTest::addRow("5 from 55 + 1 from 42")
            << PoolShape{5, 55, false, 1, 42} << Count(146107962);
        QTest::addRow("main pool too small") << PoolShape{7, 6, false, 0, 0} << Count();
        QTest::addRow("extra pool too small") << PoolShape{5, 50, false, 2, 1} << Count();
        QTest::addRow("digits from an empty pool") << PoolShape{4, 0, true, 0, 0} << Count();
        QTest::addRow("too many outcomes") << PoolShape{20, 100, true, 0, 0} << Count();
        QTest::addRow("product too large")
            << PoolShape{30, 70, false, 30, 70} << Count(); // each part fits, the product not
    }

    void topPrizeOutcomes() {
        QFETCH(PoolShape, shape);
        QFETCH(Count, expected);
        QCOMPARE(OddsCalculator::TopPrizeOutcomes(shape), expected);
    }

    void oddsText_data() {
        QTest::addColumn<quint64>("oneIn");
        QTest::addColumn<QString>("expected");
        QTest::addRow("one digit") << quint64(8) << QStringLiteral("1 in 8");
        QTest::addRow("three digits") << quint64(999) << QStringLiteral("1 in 999");
        QTest::addRow("four digits") << quint64(1000) << QStringLiteral("1 in 1,000");
        QTest::addRow("six digits") << quint64(376992) << QStringLiteral("1 in 376,992");
        QTest::addRow("nine digits") << quint64(175711536) << QStringLiteral("1 in 175,711,536");
        QTest::addRow("largest") << quint64(18446744073709551615ULL)
                                 << QStringLiteral("1 in 18,446,744,073,709,551,615");
    }

    void oddsText() {
        QFETCH(quint64, oneIn);
        QFETCH(QString, expected);
        QCOMPARE(OddsCalculator::OddsText(oneIn), expected);
    }

    // The hand-kept top-tier odds of every record agree with the pool it states.
    void everyRecordsTopTier_data() {
        modORV::LoadLotteries();
        QTest::addColumn<QString>("key");
        QTest::addColumn<quint64>("plays");
        for (const modORV::LottoRef& record : modORV::colLotteries()) {
            QTest::addRow("%s", qPrintable(record->Key()))
                << record->Key() << PlaysPerPublishedFigure(record->Key());
        }
        QCOMPARE(modORV::colLotteries().size(), 31);
    }

    void everyRecordsTopTier() {
        QFETCH(QString, key);
        QFETCH(quint64, plays);
        const modORV::LottoRef record = modORV::Lottery(key);
        QVERIFY(record);
        const Count outcomes = OddsCalculator::TopPrizeOutcomes(OddsCalculator::ShapeOf(*record));
        QVERIFY(outcomes);
        QCOMPARE(*outcomes % plays, quint64(0));
        QCOMPARE(record->Odds1(), OddsCalculator::OddsText(*outcomes / plays));
        // An exception must still be one: a record that publishes the single-play figure
        // no longer belongs in the table above.
        if (plays != 1)
            QVERIFY(record->Odds1() != OddsCalculator::OddsText(*outcomes));
    }
};

QTEST_GUILESS_MAIN(TestOddsCalculator)
#include "test_oddscalculator.moc"
