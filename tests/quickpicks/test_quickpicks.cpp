#include "games/BuiltInGames.h"
#include "quickpicks/LotteryList.h"
#include "quickpicks/MyPools.h"
#include "quickpicks/QuickFormat.h"
#include "quickpicks/QuickOdds.h"
#include "quickpicks/QuickPicker.h"

#include "runtime/RandomSource.h"
#include "tests/picker/FakePoolForm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

using Line = QList<qint16>;

Line LineAt(const QuickLines& lines, qsizetype at) {
    Line line;
    for (const qint16 n : lines.Main(at))
        line << n;
    for (const qint16 n : lines.Extra(at))
        line << n;
    return line;
}

QSet<Line> DistinctOf(const QuickLines& lines) {
    QSet<Line> seen;
    for (qsizetype i = 0; i < lines.Count(); ++i)
        seen.insert(LineAt(lines, i));
    return seen;
}

// What is wrong with a line by its pool's rules; empty when nothing is.
QString LineFault(const Game& game, std::span<const qint16> main, std::span<const qint16> extra) {
    const QuickPicker::LineRules pool = *QuickPicker::LineRules::Of(game);
    if (int(main.size()) != pool.main.drawn || int(extra.size()) != pool.second.drawn)
        return QStringLiteral("wrong number count");
    for (std::size_t i = 0; i < main.size(); ++i) {
        if (main[i] < pool.main.lowest || main[i] > pool.main.Highest())
            return QStringLiteral("main number outside its pool");
        for (std::size_t j = 0; j < i && !pool.main.repeats; ++j) {
            if (main[i] == main[j])
                return QStringLiteral("main number repeated");
        }
    }
    if (pool.sorted && !std::is_sorted(main.begin(), main.end()))
        return QStringLiteral("main numbers out of order");
    for (std::size_t i = 0; i < extra.size(); ++i) {
        if (extra[i] < pool.second.lowest || extra[i] > pool.second.Highest())
            return QStringLiteral("extra number outside its pool");
        if (i > 0 && extra[i - 1] >= extra[i])
            return QStringLiteral("extra numbers not different and ascending");
    }
    return {};
}

Game Entries(int k, int n, int kExtra = 0, int nExtra = 0) {
    const std::optional<Game> game = MyPools::FromEntries(k, n, kExtra, nExtra);
    Q_ASSERT(game);
    return *game;
}

Game Catalogue(const char* key) {
    const modORV::LottoRef record = modORV::Lottery(QString::fromLatin1(key));
    Q_ASSERT(record);
    const std::optional<Game> game = BuiltInGames::FromRecord(*record);
    Q_ASSERT(game);
    return *game;
}

QuickPicker::LineRules RulesOf(const Game& game) {
    const std::optional<QuickPicker::LineRules> rules = QuickPicker::LineRules::Of(game);
    Q_ASSERT(rules);
    return *rules;
}

// The numbers of every line as each format writes them, read back by that format's rules.
QList<Line> FromText(const QByteArray& text) {
    QList<Line> lines;
    for (const QByteArray& row : text.split('\n')) {
        if (row.isEmpty())
            continue;
        Line line;
        for (QByteArray part : QByteArray(row).replace(" + ", ", ").split(','))
            line << qint16(part.trimmed().toShort());
        lines << line;
    }
    return lines;
}

QList<Line> FromCsv(const QByteArray& csv, QByteArray* header) {
    QList<QByteArray> rows = csv.split('\n');
    *header = rows.takeFirst();
    QList<Line> lines;
    for (const QByteArray& row : std::as_const(rows)) {
        if (row.isEmpty())
            continue;
        QList<QByteArray> cells = row.split(',');
        if (cells.takeFirst().toInt() != lines.size() + 1)
            return {}; // line numbers out of step
        Line line;
        for (const QByteArray& cell : std::as_const(cells))
            line << qint16(cell.toShort());
        lines << line;
    }
    return lines;
}

QList<Line> FromJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return {};
    QList<Line> lines;
    for (const QJsonValue entry : document.object().value(u"lines").toArray()) {
        Line line;
        for (const char* part : {"main", "extra"}) {
            for (const QJsonValue number : entry.toObject().value(QLatin1String(part)).toArray())
                line << qint16(number.toInt());
        }
        lines << line;
    }
    return lines;
}

} // namespace

class TestQuickPicks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { modORV::LoadLotteries(); }

    void init() {
        RandomSource::SetSeed(20261213);
        RandomSource::FreezeClock(1234);
    }

    void cleanupTestCase() { RandomSource::FreezeClock(std::nullopt); }

    void everyLotteryDrawsByItsOwnRules_data() {
        QTest::addColumn<QString>("key");
        for (const modORV::LottoRef& record : modORV::colLotteries())
            QTest::addRow("%s", qPrintable(record->Key())) << record->Key();
    }

    void everyLotteryDrawsByItsOwnRules() {
        QFETCH(QString, key);
        const modORV::LottoRef record = modORV::Lottery(key);
        const std::optional<Game> game = BuiltInGames::FromRecord(*record);
        QVERIFY(game);
        // Drawn by the record itself, under the record's own title.
        const std::optional<QuickPicker::LineRules> rules = QuickPicker::LineRules::Of(*game);
        QVERIFY(rules);
        QVERIFY(rules->record);
        QCOMPARE(rules->record->Key(), key);
        QCOMPARE(rules->title, record->Title());

        const QuickLines lines = QuickPicker::DrawLines(*game, 300);
        QCOMPARE(lines.Count(), 300);
        QVERIFY(!lines.AllDistinctLines());
        for (qsizetype i = 0; i < lines.Count(); ++i)
            QCOMPARE(LineFault(*game, lines.Main(i), lines.Extra(i)), QString());
        QCOMPARE(DistinctOf(lines).size(), 300);
    }

    // "play4" draws digits that may repeat and keeps them in draw order; a picker that
    // sorted or de-duplicated its lines would lose both.
    void play4KeepsRepeatsAndDrawOrder() {
        const QuickLines lines = QuickPicker::DrawLines(Catalogue("play4"), 500);
        bool repeat = false;
        bool unsorted = false;
        for (qsizetype i = 0; i < lines.Count(); ++i) {
            const std::span<const qint16> main = lines.Main(i);
            unsorted = unsorted || !std::is_sorted(main.begin(), main.end());
            QSet<qint16> digits(main.begin(), main.end());
            repeat = repeat || digits.size() < int(main.size());
        }
        QVERIFY(repeat);
        QVERIFY(unsorted);
    }

    void myPoolsDrawByThePicker() {
        const Game pool = Entries(5, 69, 1, 26);
        QCOMPARE(pool.id, QStringLiteral("mypools"));
        QVERIFY(!RulesOf(pool).record);
        const QuickLines lines = QuickPicker::DrawLines(pool, 1000);
        QCOMPARE(lines.Count(), 1000);
        for (qsizetype i = 0; i < lines.Count(); ++i)
            QCOMPARE(LineFault(pool, lines.Main(i), lines.Extra(i)), QString());
        QCOMPARE(DistinctOf(lines).size(), 1000);
    }

    // Pools with few lines are listed whole: every line once, never a wait for the last one.
    void smallPoolsGiveEachLineOnce_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("kExtra");
        QTest::addColumn<int>("nExtra");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("shortfall");
        QTest::addRow("1 from 2, 3 asked")
            << 1 << 2 << 0 << 0 << 3 << 2
            << "Only 2 different lines exist for this pool; all 2 are given.";
        QTest::addRow("1 from 1, 5 asked")
            << 1 << 1 << 0 << 0 << 5 << 1 << "Only 1 line exists for this pool; it is given.";
        QTest::addRow("2 from 3, exactly all") << 2 << 3 << 0 << 0 << 3 << 3 << "";
        QTest::addRow("3 from 4 + 1 from 2, 10 asked")
            << 3 << 4 << 1 << 2 << 10 << 8
            << "Only 8 different lines exist for this pool; all 8 are given.";
        QTest::addRow("2 from 5, most of them") << 2 << 5 << 0 << 0 << 7 << 7 << "";
    }

    void smallPoolsGiveEachLineOnce() {
        QFETCH(int, k);
        QFETCH(int, n);
        QFETCH(int, kExtra);
        QFETCH(int, nExtra);
        QFETCH(int, asked);
        QFETCH(int, expected);
        QFETCH(QString, shortfall);
        const Game pool = Entries(k, n, kExtra, nExtra);
        const QuickLines lines = QuickPicker::DrawLines(pool, asked);
        QCOMPARE(lines.Count(), expected);
        QCOMPARE(DistinctOf(lines).size(), expected);
        for (qsizetype i = 0; i < lines.Count(); ++i)
            QCOMPARE(LineFault(pool, lines.Main(i), lines.Extra(i)), QString());
        QCOMPARE(QuickPicker::ShortfallText(lines, asked), shortfall);
    }

    // Just under half the pool: drawn, not listed, so repeats come up and must be redrawn.
    void crowdedPoolsStayDistinct() {
        for (const Game& pool : {Entries(2, 10), Catalogue("play4")}) {
            const qsizetype asked = qsizetype(*RulesOf(pool).DistinctLines() * 2 / 5);
            const QuickLines lines = QuickPicker::DrawLines(pool, asked);
            QCOMPARE(lines.Count(), asked);
            QCOMPARE(DistinctOf(lines).size(), asked);
            QVERIFY(QuickPicker::ShortfallText(lines, asked).isEmpty());
        }
    }

    // The record of the lines given takes the least room the pool allows: a bit per line, a
    // table of line keys, or for a draw outside its pool the lines themselves. Each keeps
    // every line apart from the others.
    void everyRecordOfGivenLinesKeepsThemApart_data() {
        QTest::addColumn<QString>("key"); // a lottery's; empty for a pool of one's own
        QTest::addColumn<QList<int>>("entries");
        QTest::addColumn<int>("asked");
        QTest::addRow("a bit per line") << QString() << QList<int>{6, 49, 0, 0} << 200000;
        QTest::addRow("a table of keys") << QString() << QList<int>{5, 69, 1, 26} << 30000;
        QTest::addRow("the largest pools") << QString() << QList<int>{9, 99, 2, 99} << 20000;
        QTest::addRow("repeats in draw order") << "play4" << QList<int>() << 4000;
    }

    void everyRecordOfGivenLinesKeepsThemApart() {
        QFETCH(QString, key);
        QFETCH(QList<int>, entries);
        QFETCH(int, asked);
        const Game pool = key.isEmpty() ? Entries(entries[0], entries[1], entries[2], entries[3])
                                        : Catalogue(qPrintable(key));
        const QuickLines lines = QuickPicker::DrawLines(pool, asked);
        QCOMPARE(lines.Count(), asked);
        QCOMPARE(DistinctOf(lines).size(), asked);
        for (qsizetype i = 0; i < lines.Count(); i += 97)
            QCOMPARE(LineFault(pool, lines.Main(i), lines.Extra(i)), QString());
    }

    // Streamed lines are handed over one by one, and a refusal stops the drawing there.
    void streamingStopsWhenRefused() {
        int given = 0;
        const QuickPicker::DrawReport report =
            QuickPicker::StreamLines(Entries(6, 49), 1000, [&given](std::span<const qint16> line) {
                return line.size() == 6 && ++given < 5;
            });
        QVERIFY(report.stopped);
        QCOMPARE(given, 5);
        QCOMPARE(report.drawn, 4);
    }

    void csvFields_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addRow("plain") << "6 from 1-49"
                               << "6 from 1-49";
        QTest::addRow("comma") << "1 in 13,983,816"
                               << "\"1 in 13,983,816\"";
        QTest::addRow("quote") << "Lucky \"Star\""
                               << "\"Lucky \"\"Star\"\"\"";
        QTest::addRow("line break") << "Main\npool"
                                    << "\"Main\npool\"";
        QTest::addRow("carriage return") << "Main\rpool"
                                         << "\"Main\rpool\"";
    }

    void csvFields() {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(QuickFormat::CsvField(text), field);
    }

    void play4HasTenThousandLines() {
        const QuickLines lines = QuickPicker::DrawLines(Catalogue("play4"), 20000);
        QCOMPARE(lines.Count(), 10000);
        QVERIFY(lines.AllDistinctLines());
        QCOMPARE(DistinctOf(lines).size(), 10000);
    }

    // A draw that keeps giving the same line must end, and say how far it got.
    void aStuckDrawEnds() {
        const QuickLines lines =
            QuickPicker::DrawLines(RulesOf(Entries(6, 49)), 3, [](std::span<qint16> line) {
                std::fill(line.begin(), line.end(), 7);
            });
        QCOMPARE(lines.Count(), 1);
        QCOMPARE(QuickPicker::ShortfallText(lines, 3),
                 QStringLiteral("Only 1 line could be drawn."));
    }

    void distinctLinesFollowTheOrderRules_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<quint64>("distinct");
        QTest::addColumn<QString>("pools");
        QTest::addRow("uklotto") << "uklotto" << quint64(13983816) << "6 from 1-49";
        QTest::addRow("euromillions")
            << "euromillions" << quint64(2118760 * 36) << "5 from 1-50 + 2 from 1-9";
        QTest::addRow("thunderball")
            << "thunderball" << quint64(278256 * 14) << "5 from 1-34 + 1 from 1-14";
        QTest::addRow("play4") << "play4" << quint64(10000) << "4 from 0-9, repeats, in draw order";
    }

    void distinctLinesFollowTheOrderRules() {
        QFETCH(QString, key);
        QFETCH(quint64, distinct);
        QFETCH(QString, pools);
        const QuickPicker::LineRules pool = RulesOf(Catalogue(qPrintable(key)));
        QCOMPARE(pool.DistinctLines(), std::optional<quint64>(distinct));
        QCOMPARE(pool.PoolsText(), pools);
    }

    void poolsOutsideTheirLimitsAreRefused() {
        QVERIFY(!MyPools::FromEntries(0, 49));
        QVERIFY(!MyPools::FromEntries(10, 99));
        QVERIFY(!MyPools::FromEntries(7, 6));
        QVERIFY(!MyPools::FromEntries(6, 100));
        QVERIFY(!MyPools::FromEntries(6, 49, 3, 26));
        QVERIFY(!MyPools::FromEntries(6, 49, 2, 1));
        QVERIFY(MyPools::FromEntries(9, 99, 2, 99));

        // The record's own draw refuses a pool of fewer than seven without repeats.
        Lotto small = *modORV::Lottery(u"uklotto");
        small.SetMainUpper(6);
        QVERIFY(!QuickPicker::LineRules::OfRecord(small));
        small.SetMainDuplicate(true);
        QVERIFY(QuickPicker::LineRules::OfRecord(small));
    }

    // "My pools" as the main window's entries state them. The entries it refuses, and what it
    // says then: tests/cli/test_poolrefusals.cpp.
    void myPoolsFromTheEntries_data() {
        QTest::addColumn<QStringList>("entries"); // K, N, extra K, extra N
        QTest::addColumn<int>("powerball");
        QTest::addColumn<QString>("pools");
        QTest::addRow("main only") << QStringList{"6", "49", "x", "x"} << 0 << "6 from 1-49";
        QTest::addRow("greyed box ignores the extra pool")
            << QStringList{"6", "49", "x", "x"} << 2 << "6 from 1-49";
        QTest::addRow("both pools")
            << QStringList{"5", "69", "1", "26"} << 1 << "5 from 1-69 + 1 from 1-26";
    }

    void myPoolsFromTheEntries() {
        QFETCH(QStringList, entries);
        QFETCH(int, powerball);
        QFETCH(QString, pools);
        FakePoolForm form;
        form.SetEntries(entries);
        form.powerball = powerball;
        const std::optional<Game> pool = MyPools::FromForm(form);
        QVERIFY(pool);
        QCOMPARE(QuickPicker::PoolsText(*pool), pools);
        QVERIFY(form.events.isEmpty());
        // The result lines of the main window are none of its business.
        QCOMPARE(form.results, QStringLiteral("Lottery Orvanta..."));
    }

    void oddsTexts_data() {
        QTest::addColumn<quint64>("outcomes");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("text");
        QTest::addRow("one line") << quint64(13983816) << 1 << "1 in 13,983,816";
        QTest::addRow("several lines") << quint64(13983816) << 9 << "1 in 1,553,757";
        QTest::addRow("no lines count as one") << quint64(13983816) << 0 << "1 in 13,983,816";
        QTest::addRow("few outcomes") << quint64(101) << 20 << "1 in 5.05";
        QTest::addRow("certain") << quint64(8) << 8 << "1 in 1";
        QTest::addRow("more lines than outcomes") << quint64(8) << 20 << "1 in 1";
    }

    void oddsTexts() {
        QFETCH(quint64, outcomes);
        QFETCH(int, lines);
        QFETCH(QString, text);
        QCOMPARE(QuickOdds::OneInText(outcomes, lines), text);
    }

    void oddsSummary() {
        QCOMPARE(QuickOdds::Summary(Entries(6, 49), 5),
                 QStringLiteral("1 in 13,983,816 per line; 5 lines: 1 in 2,796,763"));
        QCOMPARE(QuickOdds::Summary(Catalogue("euromillions"), 1),
                 QStringLiteral("1 in 76,275,360 per line"));
        QCOMPARE(QuickOdds::Summary(Catalogue("play4"), 3),
                 QStringLiteral("1 in 10,000 per line; 3 lines: 1 in 3,333"));
    }

    void formatsAgree_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("header");
        QTest::addRow("no extra pool")
            << "uklotto" << 3000 << QByteArray("line,main1,main2,main3,main4,main5,main6");
        QTest::addRow("two extra numbers")
            << "euromillions" << 3000
            << QByteArray("line,main1,main2,main3,main4,main5,extra1,extra2");
        QTest::addRow("one line") << "thunderball" << 1
                                  << QByteArray("line,main1,main2,main3,main4,main5,extra1");
    }

    void formatsAgree() {
        QFETCH(QString, key);
        QFETCH(int, count);
        QFETCH(QByteArray, header);
        const QuickLines lines = QuickPicker::DrawLines(Catalogue(qPrintable(key)), count);
        QList<Line> drawn;
        for (qsizetype i = 0; i < lines.Count(); ++i)
            drawn << LineAt(lines, i);

        QCOMPARE(FromText(QuickFormat::FormatLines(lines, QuickFormat::Format::Text)), drawn);
        QByteArray csvHeader;
        QCOMPARE(FromCsv(QuickFormat::FormatLines(lines, QuickFormat::Format::Csv), &csvHeader),
                 drawn);
        QCOMPARE(csvHeader, header);
        QCOMPARE(FromJson(QuickFormat::FormatLines(lines, QuickFormat::Format::Json)), drawn);
        const QByteArray text = QuickFormat::FormatLines(lines, QuickFormat::Format::Text);
        QCOMPARE(QuickFormat::TextLine(lines.Main(0), lines.Extra(0)),
                 QString::fromLatin1(text.left(text.indexOf('\n'))));
    }

    void textLineShowsBothPools() {
        const qint16 main[] = {3, 11, 19, 27, 38};
        const qint16 extra[] = {2, 9};
        QCOMPARE(QuickFormat::TextLine(main, extra), QStringLiteral("3, 11, 19, 27, 38 + 2, 9"));
        QCOMPARE(QuickFormat::TextLine(main, {}), QStringLiteral("3, 11, 19, 27, 38"));
    }

    // A refused piece (a reader gone away) stops the writing at once.
    void writingStopsWhenTheSinkRefuses() {
        const QuickLines lines = QuickPicker::DrawLines(Entries(6, 49), 20000);
        int pieces = 0;
        const bool written =
            QuickFormat::WriteLines(lines, QuickFormat::Format::Text, [&](QByteArrayView) {
                ++pieces;
                return false;
            });
        QVERIFY(!written);
        QCOMPARE(pieces, 1);
    }

    void lotteryFoundByKey() {
        QCOMPARE(LotteryList::FindByKey(u"EuroMillions"), modORV::Lottery(u"euromillions"));
        QVERIFY(!LotteryList::FindByKey(u"nosuchlottery"));
    }
};

QTEST_GUILESS_MAIN(TestQuickPicks)
#include "test_quickpicks.moc"
