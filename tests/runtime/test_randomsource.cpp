#include "runtime/RandomSource.h"

#include <QTest>

#include <set>

class TestRandomSource : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { RandomSource::FreezeClock(std::nullopt); }

    void valuesAreInUnitRangeWith24Bits() {
        RandomSource::SetSeed(1);
        for (int i = 0; i < 100000; ++i) {
            const float r = RandomSource::Rnd();
            QVERIFY(r >= 0.0f && r < 1.0f);
            const float scaled = r * 16777216.0f;
            QCOMPARE(scaled, float(qint64(scaled)));
        }
    }

    void fixedSeedAndFrozenClockRepeat() {
        const auto run = [] {
            RandomSource::SetSeed(42);
            RandomSource::FreezeClock(1000);
            QList<float> values;
            for (int i = 0; i < 20; ++i) {
                RandomSource::Randomize();
                values << RandomSource::Rnd();
            }
            return values;
        };
        QCOMPARE(run(), run());
    }

    void reseedInOneClockTickStillMovesOn() {
        RandomSource::SetSeed(7);
        RandomSource::FreezeClock(123456789);
        std::set<float> seen;
        for (int i = 0; i < 1000; ++i) {
            RandomSource::Randomize();
            seen.insert(RandomSource::Rnd());
        }
        QVERIFY(seen.size() > 990);
    }
};

QTEST_GUILESS_MAIN(TestRandomSource)
#include "test_randomsource.moc"
