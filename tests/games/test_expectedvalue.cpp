#include "games/ExpectedValue.h"
#include "games/GameFile.h"

#include <QTest>

#include <cmath>

using ExpectedValue::Assumptions;
using ExpectedValue::BreakEven;
using ExpectedValue::Paid;

namespace {

GameTier Tier(const char* text, int main) {
    GameTier tier;
    tier.text = QString::fromLatin1(text);
    tier.rule.main = main;
    return tier;
}

// 3 from 10 at 2.00 a play: C(10, 3) = 120 draws, of which 1 matches all three, 3 x 7 = 21
// match two and 3 x 21 = 63 match one. The jackpot is shared, two pays 5.00, one a free play.
Game ThreeFromTen() {
    Game game;
    game.id = QStringLiteral("three-from-ten");
    game.name = QStringLiteral("Three from Ten");
    game.main = {3, 10, 1, false, {}};
    game.price = Money{200, QStringLiteral("XTS")};
    game.tiers = {Tier("3", 3), Tier("2", 2), Tier("1", 1)};
    game.tiers[0].shared = true;
    game.tiers[1].amount = Money{500, QStringLiteral("XTS")};
    game.tiers[2].freeTicket = true;
    return game;
}

Game Shipped(const char* file) {
    const GameFile::Result read =
        GameFile::Read(QStringLiteral(ORV_SHIPPED_GAMES_DIR "/") + QLatin1String(file));
    if (!read.game)
        qFatal("%s does not read", file);
    return *read.game;
}

bool Near(double actual, double expected, double relative = 1e-9) {
    return std::abs(actual - expected) <= relative * std::max(1.0, std::abs(expected));
}

} // namespace

class TestExpectedValue : public QObject {
    Q_OBJECT

private slots:
    void handWorkedToyGame_data();
    void handWorkedToyGame();
    void sharingVanishesAsOtherPlaysDo();
    void powerballByHand_data();
    void powerballByHand();
    void whatCannotBeValued_data();
    void whatCannotBeValued();
    void amountsAsTyped_data();
    void amountsAsTyped();
};

void TestExpectedValue::handWorkedToyGame_data() {
    QTest::addColumn<Game>("game");
    QTest::addColumn<double>("jackpot");
    QTest::addColumn<double>("cashShare");
    QTest::addColumn<double>("tax");
    QTest::addColumn<double>("sold");
    QTest::addColumn<double>("perPlay");
    QTest::addColumn<int>("breakEven");
    QTest::addColumn<double>("breakEvenJackpot");

    const Game toy = ThreeFromTen();
    const double e = std::exp(-1.0);
    // 1200 / 120 + 5 x 21 / 120 + 2 x 63 / 120; the other tiers give 1.925, so a jackpot of
    // (2 - 1.925) x 120 = 9 breaks even.
    QTest::addRow("unshared, untaxed")
        << toy << 1200.0 << 1.0 << 0.0 << 1.0 << 11.925 << int(BreakEven::At) << 9.0;
    // The tax takes a quarter of the cash prizes and nothing of the free play:
    // 900 / 120 + 3.75 x 21 / 120 + 1.05; break-even (2 - 1.70625) x 120 / 0.75 = 47.
    QTest::addRow("taxed") << toy << 1200.0 << 1.0 << 0.25 << 1.0 << 9.20625 << int(BreakEven::At)
                           << 47.0;
    // Half the advertised jackpot as cash: 600 / 120 + 1.925, break-even 18.
    QTest::addRow("cash share") << toy << 1200.0 << 0.5 << 0.0 << 1.0 << 6.925 << int(BreakEven::At)
                                << 18.0;
    // 120 other plays: lambda = 1, a winner keeps 1 - e^-1 of the jackpot.
    QTest::addRow("shared") << toy << 1200.0 << 1.0 << 0.0 << 121.0 << 10 * (1 - e) + 1.925
                            << int(BreakEven::At) << 9.0 / (1 - e);
    Game generous = toy;
    generous.tiers[1].amount = Money{2000, QStringLiteral("XTS")}; // 20 x 21 / 120 = 3.5
    QTest::addRow("the other tiers pay the price")
        << generous << 0.0 << 1.0 << 0.0 << 1.0 << 3.5 + 1.05 << int(BreakEven::Always) << 0.0;
    QTest::addRow("all taxed away")
        << toy << 1200.0 << 1.0 << 1.0 << 1.0 << 1.05 << int(BreakEven::Never) << 0.0;
    Game shared = toy;
    shared.tiers[1].amount.reset();
    shared.tiers[1].shared = true; // a pool of unknown size: left out
    QTest::addRow("a shared lower tier")
        << shared << 1200.0 << 1.0 << 0.0 << 1.0 << 11.05 << int(BreakEven::At) << 114.0;
    Game fixedTop = toy;
    fixedTop.tiers[0].shared = false;
    fixedTop.tiers[0].amount = Money{12000, QStringLiteral("XTS")}; // 120 / 120, whoever else wins
    QTest::addRow("a fixed top prize") << fixedTop << 999999.0 << 1.0 << 0.0 << 1000.0 << 2.925
                                       << int(BreakEven::NoJackpot) << 0.0;
}

void TestExpectedValue::handWorkedToyGame() {
    QFETCH(Game, game);
    QFETCH(double, jackpot);
    QFETCH(double, cashShare);
    QFETCH(double, tax);
    QFETCH(double, sold);
    QFETCH(double, perPlay);
    QFETCH(int, breakEven);
    QFETCH(double, breakEvenJackpot);
    const ExpectedValue::Value value =
        ExpectedValue::Evaluate(game, Assumptions{jackpot, cashShare, tax, sold});
    QVERIFY2(value.why.isEmpty(), qPrintable(value.why));
    QVERIFY2(Near(value.perPlay, perPlay), qPrintable(QString::number(value.perPlay, 'g', 12)));
    QCOMPARE(int(value.breakEven), breakEven);
    QVERIFY2(Near(value.breakEvenJackpot, breakEvenJackpot),
             qPrintable(QString::number(value.breakEvenJackpot, 'g', 12)));
    QCOMPARE(value.price, 2.0);
    double sum = 0;
    for (const ExpectedValue::TierValue& tier : value.tiers)
        sum += tier.contribution;
    QVERIFY(Near(sum, value.perPlay));
    // At the break-even jackpot the same play returns its price exactly.
    if (value.breakEven == BreakEven::At) {
        const ExpectedValue::Value even = ExpectedValue::Evaluate(
            game, Assumptions{value.breakEvenJackpot, cashShare, tax, sold});
        QVERIFY(Near(even.perPlay, 2.0));
    }
}

void TestExpectedValue::sharingVanishesAsOtherPlaysDo() {
    // The mean kept share tends to 1 with no other plays and to 1 / lambda with many.
    QCOMPARE(ExpectedValue::ShareKept(0), 1.0);
    QVERIFY(Near(ExpectedValue::ShareKept(1e-12), 1.0, 1e-11));
    QVERIFY(Near(ExpectedValue::ShareKept(1e-6), 1 - 0.5e-6, 1e-12));
    QVERIFY(Near(ExpectedValue::ShareKept(1000), 1.0 / 1000));

    // One play sold beyond this one barely shares: the jackpot's part is all but whole.
    const Game toy = ThreeFromTen();
    const ExpectedValue::Value alone = ExpectedValue::Evaluate(toy, {1200, 1, 0, 1});
    const ExpectedValue::Value nearly = ExpectedValue::Evaluate(toy, {1200, 1, 0, 1 + 1e-9});
    QCOMPARE(alone.shareKept, 1.0);
    QCOMPARE(alone.tiers[0].paid, Paid::Jackpot);
    QCOMPARE(alone.tiers[0].prize, 1200.0);
    QVERIFY(Near(nearly.tiers[0].prize, 1200.0, 1e-9));
    QVERIFY(nearly.tiers[0].prize <= 1200.0);
}

void TestExpectedValue::powerballByHand_data() {
    QTest::addColumn<double>("jackpot");
    QTest::addColumn<double>("sold");
    QTest::addColumn<double>("perPlay");
    QTest::addColumn<double>("breakEvenJackpot");
    QTest::addColumn<bool>("belowEveryJackpotPaid");
    // 292,201,338 draws. The fixed tiers win on 25, 320, 8,000, 20,160, 504,000, 416,640,
    // 3,176,880 and 7,624,512 draws for $1 million, $50,000, $100, $100, $7, $7, $4 and $4:
    // 93,466,048 / 292,201,338 = 0.319869 before a tax of 0.37, 0.201517 after. The jackpot
    // as cash after tax is jackpot x 0.489 x 0.63; 30 million plays sold give lambda =
    // 29,999,999 / 292,201,338 = 0.102669 and a kept share of 0.950378.
    QTest::addRow("100 million") << 1e8 << 3e7 << 0.301716313617 << 1794909747.01 << false;
    QTest::addRow("1 billion") << 1e9 << 3e7 << 1.203507881244 << 1794909747.01 << false;
    // Ten times the plays: lambda = 1.02669, a kept share of 0.625125, and the break-even
    // above the $2.04 billion record.
    QTest::addRow("1 billion, 300 million sold")
        << 1e9 << 3e8 << 0.860591071239 << 2728803197.75 << true;
}

void TestExpectedValue::powerballByHand() {
    QFETCH(double, jackpot);
    QFETCH(double, sold);
    QFETCH(double, perPlay);
    QFETCH(double, breakEvenJackpot);
    QFETCH(bool, belowEveryJackpotPaid);
    const Game game = Shipped("powerball-2015.json");
    QCOMPARE(game.cashShare, 0.489);
    const Assumptions assumptions{jackpot, *game.cashShare, 0.37, sold};
    const ExpectedValue::Value value = ExpectedValue::Evaluate(game, assumptions);
    QVERIFY2(value.why.isEmpty(), qPrintable(value.why));
    QCOMPARE(value.currency, "USD");
    QVERIFY2(Near(value.perPlay, perPlay, 1e-8),
             qPrintable(QString::number(value.perPlay, 'g', 12)));
    QCOMPARE(value.breakEven, BreakEven::At);
    QVERIFY2(Near(value.breakEvenJackpot, breakEvenJackpot, 1e-8),
             qPrintable(QString::number(value.breakEvenJackpot, 'g', 12)));
    QCOMPARE(value.tiers.size(), 9);
    QCOMPARE(value.tiers[0].chance, "1 in 292,201,338");
    QCOMPARE(value.tiers[8].chance, "1 in 38.32");
    QVERIFY(value.leftOut.isEmpty());
    const QStringList notes = ExpectedValue::Notes(game, assumptions, value);
    QCOMPARE(notes.contains(QStringLiteral("The expected return is below the price for every "
                                           "jackpot the lottery has paid.")),
             belowEveryJackpotPaid);
    QVERIFY(notes.join(u' ').contains(QStringLiteral("(1 - e^-λ) / λ")));
}

void TestExpectedValue::whatCannotBeValued_data() {
    QTest::addColumn<Game>("game");
    QTest::addColumn<double>("tax");
    QTest::addColumn<double>("sold");
    QTest::addColumn<QString>("why");
    Game unpriced = ThreeFromTen();
    unpriced.price.reset();
    QTest::addRow("no price") << unpriced << 0.0 << 1.0
                              << "Three from Ten records no price of a play";
    const QString bad = QStringLiteral("the jackpot must be at least 0, the cash share above 0 and "
                                       "at most 1, the tax from 0 to 1, and the plays sold at "
                                       "least 1");
    QTest::addRow("tax above 1") << ThreeFromTen() << 1.5 << 1.0 << bad;
    QTest::addRow("no plays sold") << ThreeFromTen() << 0.0 << 0.0 << bad;
    QTest::addRow("sold not a number") << ThreeFromTen() << 0.0 << std::nan("") << bad;
}

void TestExpectedValue::whatCannotBeValued() {
    QFETCH(Game, game);
    QFETCH(double, tax);
    QFETCH(double, sold);
    QFETCH(QString, why);
    QCOMPARE(ExpectedValue::Evaluate(game, {100, 1, tax, sold}).why, why);
}

void TestExpectedValue::amountsAsTyped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("amount"); // -1: refused
    QTest::addRow("plain") << "100000000" << 1e8;
    QTest::addRow("grouped") << "1,000,000,000" << 1e9;
    QTest::addRow("cents") << " 2.50 " << 2.5;
    QTest::addRow("grouped badly") << "1,0000" << -1.0;
    QTest::addRow("negative") << "-5" << -1.0;
    QTest::addRow("exponent") << "1e9" << -1.0;
    QTest::addRow("empty") << "" << -1.0;
}

void TestExpectedValue::amountsAsTyped() {
    QFETCH(QString, text);
    QFETCH(double, amount);
    const std::optional<double> parsed = ExpectedValue::ParseAmount(text);
    QCOMPARE(parsed.value_or(-1), amount);
}

QTEST_APPLESS_MAIN(TestExpectedValue)
#include "test_expectedvalue.moc"
