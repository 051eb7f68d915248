#include "games/GameFolders.h"
#include "games/GameOdds.h"
#include "games/SetChances.h"
#include "runtime/Chances.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

using SetChances::Status;

GameTier Tier(const char* text, int main, int second = 0, BonusRule bonus = BonusRule::Any) {
    return {QString::fromLatin1(text), {false, main, second, bonus}, {}, {}};
}

// 6 from 20 with a bonus ball, the bonus deciding at 5 matches and, for a prize of its own,
// at 2, where most draws of a few lines end.
Game SixFromTwenty() {
    Game game;
    game.id = QStringLiteral("six-from-twenty");
    game.main = {6, 20, 1, false, {}};
    game.bonusBall = true;
    game.tiers = {Tier("6", 6), Tier("5 + Bonus", 5, 0, BonusRule::Matched),
                  Tier("5", 5), Tier("4", 4),
                  Tier("3", 3), Tier("2 + Bonus", 2, 0, BonusRule::Matched)};
    return game;
}

// 5 from 25 and 1 from 6, with tiers out of the order of main matches (3 + 1 above 4) and a
// prize for the second pool alone.
Game FiveFromTwentyFive() {
    Game game;
    game.id = QStringLiteral("five-from-twenty-five");
    game.main = {5, 25, 1, false, {}};
    game.second = {1, 6, 1, false, QStringLiteral("Star")};
    game.tiers = {Tier("5 + 1", 5, 1), Tier("5", 5),        Tier("4 + 1", 4, 1),
                  Tier("3 + 1", 3, 1), Tier("4", 4),        Tier("2 + 1", 2, 1),
                  Tier("3", 3),        Tier("1 + 1", 1, 1), Tier("0 + 1", 0, 1)};
    return game;
}

// Both a second pool and a bonus ball, and the main numbers past the mask's first word.
Game SecondPoolAndBonus() {
    Game game;
    game.id = QStringLiteral("second-and-bonus");
    game.main = {2, 66, 1, false, {}};
    game.second = {1, 3, 1, false, QStringLiteral("Star")};
    game.bonusBall = true;
    game.tiers = {Tier("2 + 1", 2, 1), Tier("1 + Bonus + 1", 1, 1, BonusRule::Matched),
                  Tier("2", 2),        Tier("1 + Bonus", 1, 0, BonusRule::Matched),
                  Tier("1 + 1", 1, 1), Tier("0 + 1", 0, 1)};
    return game;
}

// More matches winning less: a prize for matching none, which no count may take for granted.
Game PrizeForNone() {
    Game game;
    game.id = QStringLiteral("prize-for-none");
    game.main = {4, 14, 1, false, {}};
    game.bonusBall = true;
    game.tiers = {Tier("4", 4), Tier("3 + Bonus", 3, 0, BonusRule::Matched), Tier("None", 0),
                  Tier("3", 3)};
    return game;
}

Ticket RandomLine(QRandomGenerator& random, const Game& game) {
    Ticket line;
    while (line.main.Count() < game.main.drawn)
        line.main.Add(int(random.bounded(game.main.size)));
    while (line.second.Count() < qMax(game.second.drawn, 0))
        line.second.Add(int(random.bounded(game.second.size)));
    return line;
}

std::vector<Ticket> RandomLines(const Game& game, int count, quint32 seed) {
    QRandomGenerator random(seed);
    std::vector<Ticket> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(RandomLine(random, game));
    return lines;
}

// Lines crowded on a few numbers, as a wheel is, with one line twice.
std::vector<Ticket> CrowdedLines(const Game& game, int count) {
    QRandomGenerator random(99);
    std::vector<Ticket> lines;
    for (int i = 0; i < count; ++i) {
        Ticket line = RandomLine(random, game);
        line.main = {};
        while (line.main.Count() < game.main.drawn)
            line.main.Add(int(random.bounded(qMin(game.main.size, game.main.drawn + 3))));
        lines.push_back(line);
    }
    lines.push_back(lines.front());
    return lines;
}

Game Shipped(const QString& id) {
    for (const Game& game : GameFolders::Load({QStringLiteral(ORV_SHIPPED_GAMES_DIR)}).games) {
        if (game.id == id)
            return game;
    }
    return {};
}

using Maker = Game (*)();

long double Chance(quint64 winners, quint64 draws) {
    return static_cast<long double>(winners) / static_cast<long double>(draws);
}

} // namespace

Q_DECLARE_METATYPE(Game)
Q_DECLARE_METATYPE(Maker)
Q_DECLARE_METATYPE(std::vector<Ticket>)

class TestSetChances : public QObject {
    Q_OBJECT
private slots:
    void sameAsEveryDrawCounted_data();
    void sameAsEveryDrawCounted();
    void oneLineHasTheGamesOdds_data();
    void oneLineHasTheGamesOdds();
    void randomLinesAreTheMeanOfEverySet_data();
    void randomLinesAreTheMeanOfEverySet();
    void refusals_data();
    void refusals();
    void stopsWhenAsked();
    void texts();
    void expectedReturnOfASet_data();
    void expectedReturnOfASet();
};

void TestSetChances::sameAsEveryDrawCounted_data() {
    QTest::addColumn<Maker>("maker");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("crowded");
    const std::pair<const char*, Maker> games[] = {{"6 of 20 + bonus", SixFromTwenty},
                                                   {"5 of 25 + 1 of 6", FiveFromTwentyFive},
                                                   {"2 of 66 + bonus + 1 of 3", SecondPoolAndBonus},
                                                   {"prize for none", PrizeForNone}};
    for (const auto& [name, maker] : games) {
        for (const int lines : {1, 2, 10})
            QTest::addRow("%s, %d random", name, lines) << maker << lines << false;
        QTest::addRow("%s, 10 crowded and one twice", name) << maker << 10 << true;
    }
}

void TestSetChances::sameAsEveryDrawCounted() {
    QFETCH(Maker, maker);
    QFETCH(int, lines);
    QFETCH(bool, crowded);
    const Game game = maker();
    const std::vector<Ticket> set =
        crowded ? CrowdedLines(game, lines) : RandomLines(game, lines, quint32(lines));
    const SetChances::Result counted = SetChances::Count(game, set);
    const SetChances::Result plain = SetChances::CountPlainly(game, set);
    QCOMPARE(plain.status, Status::Done);
    QCOMPARE(counted.status, Status::Done);
    QCOMPARE(counted.counts.best, plain.counts.best);
    QVERIFY(counted.counts == plain.counts);
    QCOMPARE(counted.counts.draws, *GameOdds::Outcomes(game));
    QVERIFY(counted.counts.Any() > 0);
}

void TestSetChances::oneLineHasTheGamesOdds_data() {
    QTest::addColumn<Game>("game");
    QTest::addRow("6 of 20 + bonus") << SixFromTwenty();
    QTest::addRow("5 of 25 + 1 of 6") << FiveFromTwentyFive();
    for (const char* id : {"euromillions-2016", "uk-lotto-2015", "powerball-2015",
                           "canada-lotto649-2022", "uk-thunderball-2010"}) {
        const Game game = Shipped(QString::fromLatin1(id));
        QVERIFY2(!game.id.isEmpty(), id);
        QTest::addRow("%s", id) << game;
    }
}

void TestSetChances::oneLineHasTheGamesOdds() {
    QFETCH(Game, game);
    Game onePlay = game;
    onePlay.playsPerTicket = 1;
    const std::vector<Ticket> line = RandomLines(game, 1, 7);
    const SetChances::Result result = SetChances::Count(game, line);
    QCOMPARE(result.status, Status::Done);
    for (qsizetype tier = 0; tier < game.tiers.size(); ++tier) {
        const std::optional<GameOdds::Odds> odds = GameOdds::TierOdds(onePlay, tier);
        QVERIFY(odds);
        QCOMPARE(result.counts.best[tier], odds->winners);
        QCOMPARE(quint64(result.counts.lineWins[tier]), odds->winners);
        QCOMPARE(result.counts.draws, odds->outcomes);
    }
    // The odds of any prize for one play: its tiers' winning draws together.
    quint64 anyWinners = 0;
    for (qsizetype tier = 0; tier < onePlay.tiers.size(); ++tier)
        anyWinners += GameOdds::TierOdds(onePlay, tier)->winners;
    const QString any = Chances::OneInText(*GameOdds::Outcomes(onePlay), anyWinners);
    QCOMPARE(SetChances::ChanceText(result.counts.Any(), result.counts.draws), any);
    // One line picked at random has the odds of any one line.
    QCOMPARE(SetChances::ChanceText(*SetChances::RandomAny(game, 1)), any);
}

void TestSetChances::randomLinesAreTheMeanOfEverySet_data() {
    QTest::addColumn<Game>("game");
    QTest::addColumn<int>("size");
    Game bonus;
    bonus.id = QStringLiteral("three-from-eight");
    bonus.main = {3, 8, 1, false, {}};
    bonus.bonusBall = true;
    bonus.tiers = {Tier("3", 3), Tier("2 + Bonus", 2, 0, BonusRule::Matched), Tier("2", 2)};
    Game second;
    second.id = QStringLiteral("three-from-seven-and-one");
    second.main = {3, 7, 1, false, {}};
    second.second = {1, 3, 1, false, QStringLiteral("Star")};
    second.tiers = {Tier("3 + 1", 3, 1), Tier("3", 3), Tier("2 + 1", 2, 1), Tier("0 + 1", 0, 1)};
    QTest::addRow("3 of 8 + bonus, pairs") << bonus << 2;
    QTest::addRow("3 of 8 + bonus, threes") << bonus << 3;
    QTest::addRow("3 of 7 + 1 of 3, pairs") << second << 2;
}

// Every set of that many different lines, counted exactly: the mean of their chances is the
// chance given for lines picked at random.
void TestSetChances::randomLinesAreTheMeanOfEverySet() {
    QFETCH(Game, game);
    QFETCH(int, size);
    std::vector<Ticket> every;
    const int seconds = game.second.IsUsed() ? game.second.size : 1;
    for (quint64 bits = 0; bits < (quint64(1) << game.main.size); ++bits) {
        if (std::popcount(bits) != game.main.drawn)
            continue;
        for (int s = 0; s < seconds; ++s) {
            Ticket line;
            line.main.low = bits;
            if (game.second.IsUsed())
                line.second.Add(s);
            every.push_back(line);
        }
    }
    std::vector<size_t> at(static_cast<size_t>(size));
    for (size_t i = 0; i < at.size(); ++i)
        at[i] = i;
    QList<quint64> sums(game.tiers.size(), 0);
    quint64 sets = 0;
    quint64 draws = 0;
    while (true) {
        std::vector<Ticket> set;
        for (const size_t i : at)
            set.push_back(every[i]);
        const SetChances::Result result = SetChances::Count(game, set);
        QCOMPARE(result.status, Status::Done);
        draws = result.counts.draws;
        for (qsizetype tier = 0; tier < game.tiers.size(); ++tier)
            sums[tier] += result.counts.OrBetter(tier);
        ++sets;
        qsizetype i = qsizetype(at.size()) - 1;
        while (i >= 0 && at[size_t(i)] == every.size() - at.size() + size_t(i))
            --i;
        if (i < 0)
            break;
        ++at[size_t(i)];
        for (size_t j = size_t(i) + 1; j < at.size(); ++j)
            at[j] = at[j - 1] + 1;
    }
    for (qsizetype tier = 0; tier < game.tiers.size(); ++tier) {
        const long double mean = Chance(sums[tier], sets * draws);
        const std::optional<long double> random = SetChances::RandomOrBetter(game, size, tier);
        QVERIFY(random);
        QVERIFY2(std::fabs(double(*random - mean)) < 1e-12,
                 qPrintable(QStringLiteral("tier %1: %2 at random, %3 over every set")
                                .arg(tier)
                                .arg(double(*random), 0, 'g', 17)
                                .arg(double(mean), 0, 'g', 17)));
    }
}

void TestSetChances::refusals_data() {
    QTest::addColumn<Game>("game");
    QTest::addColumn<std::vector<Ticket>>("lines");
    QTest::addColumn<QString>("why");
    const Game six = SixFromTwenty();
    std::vector<Ticket> fiveNumbers = RandomLines(six, 2, 3);
    fiveNumbers[1].main.low &= fiveNumbers[1].main.low - 1;
    std::vector<Ticket> outside = RandomLines(six, 1, 3);
    outside[0].main.low = (outside[0].main.low & (outside[0].main.low - 1)) | (quint64(1) << 25);
    std::vector<Ticket> noStar = RandomLines(FiveFromTwentyFive(), 1, 3);
    noStar[0].second = {};
    Game digits = six;
    digits.main.repeats = true;
    Game playType = six;
    playType.tiers[1].rule.asPublished = true;
    QTest::addRow("a line one short") << six << fiveNumbers << "line 2 does not hold";
    QTest::addRow("a number outside the pool") << six << outside << "line 1 does not hold";
    QTest::addRow("no second-pool number")
        << FiveFromTwentyFive() << noStar << "line 1 does not hold";
    QTest::addRow("repeating numbers") << digits << RandomLines(six, 1, 3) << "can repeat";
    QTest::addRow("a play type") << playType << RandomLines(six, 1, 3) << "no count of matched";
}

void TestSetChances::refusals() {
    QFETCH(Game, game);
    QFETCH(std::vector<Ticket>, lines);
    QFETCH(QString, why);
    for (const auto count : {SetChances::Count, SetChances::CountPlainly}) {
        const SetChances::Result result = count(game, lines, {});
        QCOMPARE(result.status, Status::NotCountable);
        QVERIFY2(result.why.contains(why), qPrintable(result.why));
    }
}

void TestSetChances::stopsWhenAsked() {
    const Game game = SixFromTwenty();
    const std::vector<Ticket> lines = RandomLines(game, 10, 5);
    std::atomic<bool> stop = false;
    QList<quint64> told;
    const SetChances::Control going{&stop, [&](quint64 done, quint64 total) {
                                        QCOMPARE(total, quint64(38760));
                                        told << done;
                                    }};
    QCOMPARE(SetChances::Count(game, lines, going).status, Status::Done);
    QVERIFY(told.size() > 10);
    QVERIFY(std::is_sorted(told.begin(), told.end()));
    QCOMPARE(told.last(), quint64(38760));

    const SetChances::Control stopping{&stop, [&](quint64 done, quint64) {
                                           if (done > 1000)
                                               stop = true;
                                       }};
    QCOMPARE(SetChances::Count(game, lines, stopping).status, Status::Stopped);
    stop = false;
    QCOMPARE(SetChances::CountPlainly(game, lines, stopping).status, Status::Stopped);
}

void TestSetChances::texts() {
    QCOMPARE(SetChances::ChanceText(1, 45'057'474), QStringLiteral("1 in 45,057,474"));
    QCOMPARE(SetChances::ChanceText(0, 45'057'474), QString());
    QCOMPARE(SetChances::ChanceText(1.0L / 3), QStringLiteral("1 in 3.00"));
    QCOMPARE(SetChances::ChanceText(1.0L / 139'838'160), QStringLiteral("1 in 139,838,160"));
    QCOMPARE(SetChances::CountText(SetChances::Wide(1) << 64),
             QStringLiteral("18,446,744,073,709,551,616"));
    QCOMPARE(SetChances::ExpectedText(3, 2), QStringLiteral("1.5"));
}

QTEST_GUILESS_MAIN(TestSetChances)
#include "test_setchances.moc"

void TestSetChances::expectedReturnOfASet_data() {
    QTest::addColumn<Game>("game");
    QTest::addColumn<std::vector<Ticket>>("lines");
    QTest::addColumn<double>("amount"); // -1: not known
    QTest::addColumn<QString>("text");

    // One line of 6 from 59 wins Match 5 + Bonus on 6 of 45,057,474 draws, Match 5 on 312,
    // Match 4 on 20,670, Match 3 on 468,520 and Match 2 on 4,392,375: at £1 million, £1,750,
    // £140, £30 and a £2 free play that is 32,280,150 / 45,057,474 a line, the shared jackpot
    // aside. Eleven lines return eleven times that, crowded on nine numbers as a wheel is or
    // spread at random.
    const Game lotto = Shipped(QStringLiteral("uk-lotto-2015"));
    const double lottoLine = 32280150.0 / 45057474.0;
    const QString lottoText = QStringLiteral("Expected return 7.88 GBP at a cost of 22.00 GBP, the "
                                             "same for any 11 lines: a wheel cannot raise it; "
                                             "prizes of shared tiers not counted");
    QTest::addRow("lotto, crowded")
        << lotto << CrowdedLines(lotto, 10) << 11 * lottoLine << lottoText;
    QTest::addRow("lotto, at random")
        << lotto << RandomLines(lotto, 11, 5) << 11 * lottoLine << lottoText;
    // Powerball's fixed tiers: 93,466,048 / 292,201,338 a play.
    const Game powerball = Shipped(QStringLiteral("powerball-2015"));
    QTest::addRow("one powerball line")
        << powerball << RandomLines(powerball, 1, 3) << 93466048.0 / 292201338.0
        << "Expected return 0.32 USD at a cost of 2.00 USD, the same for any line; prizes of "
           "shared tiers not counted";
    // Every prize fixed: nothing to leave out.
    Game fixed = SixFromTwenty();
    fixed.price = Money{100, QStringLiteral("XTS")};
    for (GameTier& tier : fixed.tiers)
        tier.amount = Money{1000, QStringLiteral("XTS")};
    const std::optional<GameOdds::Odds> none = GameOdds::TierOdds(fixed, 0);
    const double anyPrize =
        1 - double(SetChances::Count(fixed, RandomLines(fixed, 1, 1)).counts.Nothing()) /
                double(none->outcomes);
    QTest::addRow("every prize fixed")
        << fixed << RandomLines(fixed, 1, 1) << 10 * anyPrize
        << QStringLiteral("Expected return %1 XTS at a cost of 1.00 XTS, the same for any line")
               .arg(10 * anyPrize, 0, 'f', 2);
    Game unknown = fixed;
    unknown.tiers[3].amount.reset(); // neither fixed, shared nor free: not known
    QTest::addRow("a prize not known") << unknown << RandomLines(fixed, 2, 1) << -1.0 << QString();
    Game unpriced = fixed;
    unpriced.price.reset();
    QTest::addRow("no price") << unpriced << RandomLines(fixed, 2, 1) << -1.0 << QString();
    QTest::addRow("every tier shared")
        << Shipped(QStringLiteral("euromillions-2016"))
        << RandomLines(Shipped(QStringLiteral("euromillions-2016")), 2, 1) << -1.0 << QString();
}

void TestSetChances::expectedReturnOfASet() {
    QFETCH(Game, game);
    QFETCH(std::vector<Ticket>, lines);
    QFETCH(double, amount);
    QFETCH(QString, text);
    const SetChances::Result result = SetChances::Count(game, lines);
    QCOMPARE(result.status, Status::Done);
    const SetChances::SetReturn expected = SetChances::ExpectedReturn(game, result.counts);
    QCOMPARE(expected.known, amount >= 0);
    if (expected.known) {
        QVERIFY2(std::abs(double(expected.amount) - amount) < 1e-9,
                 qPrintable(QString::number(double(expected.amount), 'g', 15)));
        QCOMPARE(double(expected.cost),
                 double(lines.size()) * double(game.price->hundredths) / 100);
    }
    QCOMPARE(SetChances::ReturnText(expected, qsizetype(lines.size())), text);
}
