#include "catalogue/modORV.h"

#include "DrawCheck.h"
#include "Fixture.h"

#include "runtime/RandomSource.h"

#include <QSet>
#include <QTest>

#include <functional>

namespace {

using TextGetter = QString (Lotto::*)() const;

// The named tier members, tier 1 first.
const TextGetter kMatch[] = {&Lotto::Match1, &Lotto::Match2,  &Lotto::Match3,  &Lotto::Match4,
                             &Lotto::Match5, &Lotto::Match6,  &Lotto::Match7,  &Lotto::Match8,
                             &Lotto::Match9, &Lotto::Match10, &Lotto::Match11, &Lotto::Match12};
const TextGetter kOdds[] = {&Lotto::Odds1, &Lotto::Odds2,  &Lotto::Odds3,  &Lotto::Odds4,
                            &Lotto::Odds5, &Lotto::Odds6,  &Lotto::Odds7,  &Lotto::Odds8,
                            &Lotto::Odds9, &Lotto::Odds10, &Lotto::Odds11, &Lotto::Odds12};

QStringList Keys(const QList<modORV::LottoRef>& records) {
    QStringList keys;
    for (const modORV::LottoRef& record : records)
        keys << record->Key();
    return keys;
}

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT

    QList<QHash<QString, QString>> m_lotteries;
    QList<QHash<QString, QString>> m_tiers;

private slots:
    void initTestCase() {
        m_lotteries = ReadFixture(QStringLiteral("lotteries.tsv"));
        m_tiers = ReadFixture(QStringLiteral("tiers.tsv"));
        QCOMPARE(m_lotteries.size(), 31);
        QCOMPARE(m_tiers.size(), 175);
        QVERIFY(modORV::colLotteries().isEmpty());
        QVERIFY(!modORV::Lottery(u"uklotto"));
        modORV::LoadLotteries();
    }

    void walkOrder() {
        const QList<modORV::LottoRef>& records = modORV::colLotteries();
        QCOMPARE(records.size(), 31);
        QCOMPARE(records.first()->Key(), QStringLiteral("uklotto"));
        QCOMPARE(records.last()->Key(), QStringLiteral("wisconsin"));
        QStringList expected;
        for (const auto& row : m_lotteries)
            expected << row.value(QStringLiteral("Key"));
        QCOMPARE(Keys(records), expected);
        // The collection and the module's references share the same records.
        for (const modORV::LottoRef& record : records)
            QCOMPARE(modORV::Lottery(record->Key()), record);
        QVERIFY(!modORV::Lottery(u"UKLOTTO"));
        QVERIFY(!modORV::Lottery(u""));
    }

    void fields_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < m_lotteries.size(); ++i)
            QTest::addRow("%s", qPrintable(m_lotteries[i].value(QStringLiteral("Key")))) << i;
    }

    void fields() {
        QFETCH(int, index);
        const auto& expected = m_lotteries[index];
        const auto text = [&](const char* column) {
            return expected.value(QString::fromLatin1(column));
        };
        const auto number = [&](const char* column) { return text(column).toShort(); };
        const auto flag = [&](const char* column) {
            return text(column) == QStringLiteral("true");
        };
        const modORV::LottoRef record = modORV::colLotteries().value(index);
        QVERIFY(record);
        QCOMPARE(record->Key(), text("Key"));
        QCOMPARE(record->Country(), text("Country"));
        QCOMPARE(record->Name(), text("Name"));
        QCOMPARE(record->Title(), text("Title"));
        QCOMPARE(record->Logo(), text("Logo"));
        QCOMPARE(record->Picture(), text("Picture"));
        QCOMPARE(record->MainBalls(), number("MainBalls"));
        QCOMPARE(record->MainLower(), number("MainLower"));
        QCOMPARE(record->MainUpper(), number("MainUpper"));
        QCOMPARE(record->ExtraBalls(), number("ExtraBalls"));
        QCOMPARE(record->ExtraLower(), number("ExtraLower"));
        QCOMPARE(record->ExtraUpper(), number("ExtraUpper"));
        QCOMPARE(record->MainDuplicate(), flag("MainDuplicate"));
        QCOMPARE(record->SortBalls(), flag("SortBalls"));
        QCOMPARE(record->OddsOverall(), text("OddsOverall"));
        QCOMPARE(record->Description(), text("Description"));
        QCOMPARE(record->Rules(), text("Rules"));
        // Nothing has drawn yet.
        QCOMPARE(record->MainBall_1(), qint16(0));
        QCOMPARE(record->ExtraBall_2(), qint16(0));
    }

    void tiers_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("tier");
        QTest::addColumn<QString>("match");
        QTest::addColumn<QString>("odds");
        for (const auto& row : m_tiers) {
            const QString key = row.value(QStringLiteral("Key"));
            const QString tier = row.value(QStringLiteral("Tier"));
            QTest::addRow("%s tier %s", qPrintable(key), qPrintable(tier))
                << key << tier.toInt() << row.value(QStringLiteral("Match"))
                << row.value(QStringLiteral("Odds"));
        }
    }

    void tiers() {
        QFETCH(QString, key);
        QFETCH(int, tier);
        QFETCH(QString, match);
        QFETCH(QString, odds);
        const modORV::LottoRef record = modORV::Lottery(key);
        QVERIFY(record);
        QVERIFY(tier >= 1 && tier <= 12);
        const QString namedMatch = std::invoke(kMatch[tier - 1], *record);
        const QString namedOdds = std::invoke(kOdds[tier - 1], *record);
        QCOMPARE(namedMatch, match);
        QCOMPARE(namedOdds, odds);
        QCOMPARE(record->Match(tier), match);
        QCOMPARE(record->Odds(tier), odds);
    }

    // Every record uses tiers 1 to k without gaps, exactly as many as the fixture lists,
    // and every tier above k is empty.
    void tiersAboveTheLastAreEmpty() {
        QHash<QString, int> used;
        for (const auto& row : m_tiers)
            ++used[row.value(QStringLiteral("Key"))];
        int total = 0;
        for (const modORV::LottoRef& record : modORV::colLotteries()) {
            const int k = used.value(record->Key());
            QVERIFY2(k >= 4 && k <= 12, qPrintable(record->Key()));
            for (int tier = 1; tier <= 12; ++tier) {
                const bool inUse = tier <= k;
                const QString where = record->Key() + QStringLiteral(" tier %1").arg(tier);
                QVERIFY2(((*record).*kMatch[tier - 1])().isEmpty() != inUse, qPrintable(where));
                QVERIFY2(((*record).*kOdds[tier - 1])().isEmpty() != inUse, qPrintable(where));
            }
            total += k;
        }
        QCOMPARE(total, 175);
        QCOMPARE(modORV::Lottery(u"euromillions")->Match12(),
                 QStringLiteral("2 Main Balls + 1 Lucky Star"));
        QCOMPARE(modORV::Lottery(u"euromillions")->Odds12(), QStringLiteral("1 in 38"));
    }

    void titlesAreFormedAndUnique() {
        QSet<QString> titles;
        for (const modORV::LottoRef& record : modORV::colLotteries()) {
            QCOMPARE(record->Title(), record->Country() + QStringLiteral(": ") + record->Name());
            titles.insert(record->Title());
        }
        QCOMPARE(titles.size(), 31);
        QCOMPARE(modORV::Lottery(u"bc49")->Title(), QStringLiteral("Canada: BC/49"));
        QCOMPARE(modORV::Lottery(u"indiana")->Description(),
                 QStringLiteral("Indiana Hoosier Lotto."));
        QVERIFY(modORV::Lottery(u"uklotto")
                    ->Description()
                    .contains(QStringLiteral("in the world.  The draws")));
    }

    void play4IsTheOddOneOut() {
        for (const modORV::LottoRef& record : modORV::colLotteries()) {
            const bool play4 = record->Key() == QStringLiteral("play4");
            QCOMPARE(record->MainDuplicate(), play4);
            QCOMPARE(record->SortBalls(), !play4);
            QCOMPARE(record->OddsOverall() == QStringLiteral("(varies)"), play4);
            QCOMPARE(record->MainBalls() == 7, record->Key() == QStringLiteral("dailyplay"));
        }
        const modORV::LottoRef play4 = modORV::Lottery(u"play4");
        QCOMPARE(play4->MainBalls(), qint16(4));
        QCOMPARE(play4->MainLower(), qint16(0));
        QCOMPARE(play4->MainUpper(), qint16(9));
        QCOMPARE(play4->ExtraBalls(), qint16(0));
    }

    void sevenRecordsHaveAnExtraPool() {
        const QHash<QString, QList<qint16>> extraPools = {
            {QStringLiteral("euromillions"), {2, 1, 9}},
            {QStringLiteral("thunderball"), {1, 1, 14}},
            {QStringLiteral("megamoney"), {1, 1, 22}},
            {QStringLiteral("megamillions"), {1, 1, 46}},
            {QStringLiteral("superlotto"), {1, 1, 27}},
            {QStringLiteral("hotlotto"), {1, 1, 19}},
            {QStringLiteral("powerball"), {1, 1, 42}},
        };
        for (const modORV::LottoRef& record : modORV::colLotteries()) {
            const QList<qint16> pool = {record->ExtraBalls(), record->ExtraLower(),
                                        record->ExtraUpper()};
            QCOMPARE(pool, extraPools.value(record->Key(), {0, 0, 0}));
        }
    }

    void everyRecordDrawsByItsRules_data() {
        QTest::addColumn<QString>("key");
        for (const auto& row : m_lotteries) {
            const QString key = row.value(QStringLiteral("Key"));
            QTest::addRow("%s", qPrintable(key)) << key;
        }
    }

    void everyRecordDrawsByItsRules() {
        QFETCH(QString, key);
        RandomSource::SetSeed(31);
        RandomSource::FreezeClock(2);
        const modORV::LottoRef record = modORV::Lottery(key);
        QVERIFY(record);
        const QString fault = DrawsFault(*record, 3000);
        RandomSource::FreezeClock(std::nullopt);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Drawing never changes the stored fields.
        QCOMPARE(record->Title(), m_lotteries.value(modORV::colLotteries().indexOf(record))
                                      .value(QStringLiteral("Title")));
    }

    // Runs last: a second load replaces every record instead of adding to them.
    void loadingAgainReplacesTheRecords() {
        const std::weak_ptr<Lotto> earlier = modORV::Lottery(u"uklotto");
        const QStringList keysBefore = Keys(modORV::colLotteries());
        modORV::LoadLotteries();
        QCOMPARE(modORV::colLotteries().size(), 31);
        QCOMPARE(Keys(modORV::colLotteries()), keysBefore);
        QVERIFY(earlier.expired());
        for (const modORV::LottoRef& record : modORV::colLotteries()) {
            QCOMPARE(modORV::Lottery(record->Key()), record);
            QCOMPARE(record.use_count(), 2); // the collection and the module's reference
        }
        QCOMPARE(modORV::Lottery(u"bc49")->Odds1(), QStringLiteral("1 in 13,983,816"));
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
