#include "games/GameFile.h"
#include "games/GameFolders.h"
#include "games/GameList.h"
#include "games/GameOdds.h"
#include "runtime/Chances.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kShipped = QStringLiteral(ORV_SHIPPED_GAMES_DIR);

// A sound game file to break one field at a time.
const char* const kSound = R"({
  "format_version": 1,
  "id": "test-6-49",
  "name": "Test Lotto",
  "country": "Testland",
  "valid_from": "2020-01-01",
  "pools": {
    "main": { "pick": 6, "of": 49 },
    "bonus": { "name": "Bonus" }
  },
  "tiers": [
    { "text": "6", "main": 6, "odds": "1 in 13,983,816" },
    { "text": "5 + Bonus", "main": 5, "bonus": "matched", "odds": "1 in 2,330,636" },
    { "text": "5", "main": 5, "odds": "1 in 55,492" },
    { "text": "3", "main": 3 }
  ]
}
)";

QByteArray Sound() {
    return QByteArray(kSound);
}

QByteArray Replaced(const char* from, const char* to) {
    QByteArray json = Sound();
    json.replace(from, to);
    return json;
}

// The sound file in version 2, its tier "3" given `pays` ("\"shared\": true").
QByteArray TierPaying(const char* pays) {
    QByteArray json = Sound();
    json.replace("\"format_version\": 1", "\"format_version\": 2, \"family\": \"test\"");
    json.replace("{ \"text\": \"3\", \"main\": 3 }",
                 QByteArray("{ \"text\": \"3\", \"main\": 3, ") + pays + " }");
    return json;
}

void WriteFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QStringList Texts(const QList<GameFile::Problem>& problems) {
    QStringList texts;
    for (const GameFile::Problem& problem : problems)
        texts.append(problem.Text());
    return texts;
}

} // namespace

class TestGameFiles : public QObject {
    Q_OBJECT
private slots:
    void everyShippedFileIsSound();
    void shippedPowerballDrawsItsPowerballFrom1To26();
    void aSoundFileReads();
    void brokenFilesAreRefused_data();
    void brokenFilesAreRefused();
    void aUsersGameReplacesTheShippedOne();
    void aBrokenUserFileLeavesEveryOtherGame();
    void twoFilesOfOneFolderWithOneId();
    void foldersOfAnInstalledAndAPortableProgram();
    void checkFilesReportsAndExits();
};

void TestGameFiles::everyShippedFileIsSound() {
    const QStringList files = QDir(kShipped).entryList({QStringLiteral("*.json")}, QDir::Files);
    QVERIFY(files.size() >= 28); // every era of the eight families
    for (const QString& name : files) {
        const GameFile::Result result = GameFile::Read(kShipped + QLatin1Char('/') + name);
        QVERIFY2(result.problems.isEmpty(), qPrintable(Texts(result.problems).join('\n')));
        QVERIFY(result.game);
        QCOMPARE(result.game->id + QStringLiteral(".json"), name); // a file is named by its id
        // Older eras cite the pages of their day, some of which were never served over TLS.
        QVERIFY(result.game->source.startsWith(QLatin1String("https://")) ||
                result.game->source.startsWith(QLatin1String("http://")));
        for (const GameTier& tier : result.game->tiers) {
            QVERIFY(!tier.rule.asPublished);
            // A win is added up in the money the play was bought with.
            if (tier.amount) {
                QVERIFY2(tier.amount->hundredths >= 0, qPrintable(name + ": " + tier.text));
                QVERIFY2(result.game->price &&
                             tier.amount->currency == result.game->price->currency,
                         qPrintable(name + ": " + tier.text));
            }
        }
        // What the money and the claim deadlines are worked out from.
        QVERIFY2(!result.game->family.isEmpty(), qPrintable(name));
        QVERIFY2(result.game->price && result.game->price->hundredths > 0, qPrintable(name));
        QVERIFY2(!result.game->drawDays.isEmpty(), qPrintable(name));
        QVERIFY2(result.game->IsDrawDay(result.game->validFrom), qPrintable(name));
    }
    const GameFolders::Loaded loaded = GameFolders::Load({kShipped});
    QCOMPARE(loaded.games.size(), files.size());
    QVERIFY(loaded.problems.isEmpty());
    // The eras of each family follow one another with no gap and no overlap.
    const GameList list({}, loaded.games);
    QVERIFY2(list.Problems().isEmpty(), qPrintable(Texts(list.Problems()).join('\n')));
}

void TestGameFiles::shippedPowerballDrawsItsPowerballFrom1To26() {
    const GameFile::Result result =
        GameFile::Read(kShipped + QStringLiteral("/powerball-2015.json"));
    QVERIFY(result.game);
    QCOMPARE(result.game->second.lowest, 1);
    QCOMPARE(result.game->second.Highest(), 26);
    QCOMPARE(result.game->main.Highest(), 69);
    QCOMPARE(Chances::OneInText(GameOdds::TierOdds(*result.game, 0)->outcomes,
                                GameOdds::TierOdds(*result.game, 0)->winners),
             "1 in 292,201,338");
    QCOMPARE(Chances::OneInText(GameOdds::TierOdds(*result.game, 8)->outcomes,
                                GameOdds::TierOdds(*result.game, 8)->winners),
             "1 in 38.32");
}

void TestGameFiles::aSoundFileReads() {
    const GameFile::Result result = GameFile::Parse(Sound(), QStringLiteral("t.json"));
    QVERIFY2(result.problems.isEmpty(), qPrintable(Texts(result.problems).join('\n')));
    QCOMPARE(result.game->Title(), "Testland: Test Lotto");
    QCOMPARE(result.game->validFrom, QDate(2020, 1, 1));
    QVERIFY(result.game->bonusBall);
    QCOMPARE(result.game->tiers.size(), 4);
    QCOMPARE(result.game->tiers[1].rule.bonus, BonusRule::Matched);
    QCOMPARE(result.game->tiers[3].odds.has_value(), false);
    QCOMPARE(result.game->family, QString()); // an id of no shipped family's form

    // Version 2: the family, its schedule, the price of a play and the claim period.
    QByteArray version2 = Sound();
    version2.replace("\"format_version\": 1",
                     "\"format_version\": 2, \"family\": \"test\", \"draw_days\": [\"Saturday\", "
                     "\"Wednesday\"], \"price\": {\"amount\": 2.5, \"currency\": \"EUR\"}, "
                     "\"claim_days\": 180, \"valid_to\": \"2021-12-31\"");
    const GameFile::Result two = GameFile::Parse(version2, QStringLiteral("t.json"));
    QVERIFY2(two.problems.isEmpty(), qPrintable(Texts(two.problems).join('\n')));
    QCOMPARE(two.game->family, "test");
    QCOMPARE(two.game->drawDays, (QList<Qt::DayOfWeek>{Qt::Wednesday, Qt::Saturday}));
    QCOMPARE(two.game->price, (Money{250, QStringLiteral("EUR")}));
    QCOMPARE(two.game->claimDays, 180);
    QVERIFY(!two.game->cashShare && !two.game->largestJackpot);
    QByteArray jackpots = version2;
    jackpots.replace("\"claim_days\": 180", "\"claim_days\": 180, \"cash_share\": 0.5, "
                                            "\"largest_jackpot\": {\"amount\": 90000000, "
                                            "\"currency\": \"EUR\"}");
    const GameFile::Result withJackpots = GameFile::Parse(jackpots, QStringLiteral("t.json"));
    QVERIFY2(withJackpots.problems.isEmpty(), qPrintable(Texts(withJackpots.problems).join('\n')));
    QCOMPARE(withJackpots.game->cashShare, 0.5);
    QCOMPARE(withJackpots.game->largestJackpot, (Money{9'000'000'000, QStringLiteral("EUR")}));
    QCOMPARE(two.game->NextDrawOnOrAfter(QDate(2021, 6, 3)), QDate(2021, 6, 5)); // Thu -> Sat
    QCOMPARE(two.game->DatesText(), "from 2020-01-01 to 2021-12-31");

    // What a tier pays: a fixed amount, a share of a pool or a free play.
    const GameFile::Result fixed = GameFile::Parse(
        TierPaying(R"("amount": {"amount": 30, "currency": "GBP"}, "prize": "£30")"),
        QStringLiteral("t.json"));
    QVERIFY2(fixed.problems.isEmpty(), qPrintable(Texts(fixed.problems).join('\n')));
    QCOMPARE(fixed.game->tiers[3].amount, (Money{3000, QStringLiteral("GBP")}));
    QCOMPARE(fixed.game->tiers[3].prize, "£30");
    QVERIFY(!fixed.game->tiers[3].shared && !fixed.game->tiers[3].freeTicket);
    QVERIFY(!fixed.game->tiers[0].amount && !fixed.game->tiers[0].shared);
    const GameFile::Result shared =
        GameFile::Parse(TierPaying(R"("shared": true)"), QStringLiteral("t.json"));
    QVERIFY(shared.game && shared.game->tiers[3].shared && !shared.game->tiers[3].amount);
    const GameFile::Result free =
        GameFile::Parse(TierPaying(R"("free_ticket": true)"), QStringLiteral("t.json"));
    QVERIFY(free.game && free.game->tiers[3].freeTicket && !free.game->tiers[3].shared);

    // A version 1 file named as the shipped ones were joins their family.
    QByteArray shipped = Sound();
    shipped.replace("test-6-49", "uk-lotto-1994");
    QCOMPARE(GameFile::Parse(shipped, QStringLiteral("t.json")).game->family, "uk-lotto");
}

void TestGameFiles::brokenFilesAreRefused_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON") << Replaced("\"name\": \"Test Lotto\",", "\"name\": \"Test Lotto\"")
                              << "t.json:5:4: not valid JSON: unterminated object";
    QTest::newRow("not an object")
        << QByteArray("[1, 2]") << "t.json: a game file holds one object in braces";
    QTest::newRow("newer version")
        << Replaced("\"format_version\": 1", "\"format_version\": 3")
        << "t.json: format_version: version 3 is not one this program reads (it reads versions 1 "
           "to 2)";
    QTest::newRow("a version 2 field in version 1")
        << Replaced("\"id\": \"test-6-49\",", "\"id\": \"test-6-49\", \"claim_days\": 180,")
        << "t.json: claim_days: is not a field of a game file (misspelt?)";
    QTest::newRow("version 2 without a family")
        << Replaced("\"format_version\": 1", "\"format_version\": 2") << "t.json: family: missing";
    const auto version2 = [](const char* from, const char* to) {
        return Replaced("\"format_version\": 1", "\"format_version\": 2, \"family\": \"test\"")
            .replace(from, to);
    };
    QTest::newRow("a draw day that is no weekday")
        << version2("\"id\"", "\"draw_days\": [\"Wednesday\", \"Caturday\"], \"id\"")
        << "t.json: draw_days[1]: must be a weekday written in full (\"Wednesday\"), not "
           "\"Caturday\"";
    QTest::newRow("a claim period of no days") << version2("\"id\"", "\"claim_days\": 0, \"id\"")
                                               << "t.json: claim_days: must be at least 1 day";
    QTest::newRow("a cash share of nothing")
        << version2("\"id\"", "\"cash_share\": 0, \"id\"")
        << "t.json: cash_share: must be a number above 0 and at most 1, the cash as a share of "
           "the advertised jackpot";
    QTest::newRow("a cash share above the jackpot")
        << version2("\"id\"", "\"cash_share\": 1.5, \"id\"")
        << "t.json: cash_share: must be a number above 0 and at most 1, the cash as a share of "
           "the advertised jackpot";
    QTest::newRow("a largest jackpot in another currency")
        << version2("\"id\"", "\"price\": {\"amount\": 2, \"currency\": \"GBP\"}, "
                              "\"largest_jackpot\": {\"amount\": 5e7, \"currency\": "
                              "\"EUR\"}, \"id\"")
        << "t.json: largest_jackpot.currency: is EUR, and the price is in GBP: give the jackpot "
           "in the price's currency";
    QTest::newRow("a negative price")
        << version2("\"id\"", "\"price\": {\"amount\": -2, \"currency\": \"GBP\"}, \"id\"")
        << "t.json: price.amount: must be a number of at least 0 with at most two decimals";
    QTest::newRow("a price in no currency")
        << version2("\"id\"", "\"price\": {\"amount\": 2, \"currency\": \"pounds\"}, \"id\"")
        << "t.json: price.currency: must be a three-letter currency code such as \"GBP\", not "
           "\"pounds\"";
    QTest::newRow("a gap with no end")
        << version2("\"id\"", "\"gap_after\": true, \"id\"")
        << "t.json: gap_after: needs valid_to, the last draw before the gap";
    const auto results = [&version2](const char* entry) {
        return version2("\"id\"", (QByteArray("\"results\": [") + entry + "], \"id\"").constData());
    };
    QTest::newRow("results over plain http")
        << results(R"({"url": "http://example.org/r.csv", "layout": "uk-lotto", "source": "s"})")
        << "t.json: results[0].url: must be a whole https:// address, not "
           "\"http://example.org/r.csv\"";
    QTest::newRow("results in no known layout")
        << results(R"({"url": "https://example.org/r.csv", "layout": "fr-loto", "source": "s"})")
        << "t.json: results[0].layout: must be one of uk-lotto, uk-euromillions, uk-thunderball, "
           "ny-powerball, ny-mega-millions, ny-lotto, bclc-649, not \"fr-loto\"";
    QTest::newRow("results packed in no known way")
        << results(R"({"url": "https://example.org/r.gz", "layout": "uk-lotto", "source": "s",
                       "compressed": "gzip"})")
        << "t.json: results[0].compressed: must be \"zip\", not \"gzip\"";
    QTest::newRow("results without a source")
        << results(R"({"url": "https://example.org/r.csv", "layout": "uk-lotto"})")
        << "t.json: results[0].source: missing";
    QTest::newRow("results address twice")
        << results(R"({"url": "https://example.org/r.csv", "layout": "uk-lotto", "source": "s"},
                      {"url": "https://example.org/r.csv", "layout": "uk-lotto", "source": "s"})")
        << "t.json: results[1]: names the same address as an earlier entry";
    QTest::newRow("results in version 1")
        << Replaced("\"id\"", "\"results\": [], \"id\"")
        << "t.json: results: is not a field of a game file (misspelt?)";
    QTest::newRow("no id") << Replaced("\"id\": \"test-6-49\",", "") << "t.json: id: missing";
    QTest::newRow("bad id") << Replaced("test-6-49", "Test 6/49")
                            << "t.json: id: must be lower-case letters, digits, '.', '-' or '_', "
                               "starting with a letter or digit, not \"Test 6/49\"";
    QTest::newRow("bad date") << Replaced("2020-01-01", "1 Jan 2020")
                              << "t.json: valid_from: must be a date written YYYY-MM-DD, not \"1 "
                                 "Jan 2020\"";
    QTest::newRow("misspelt field") << Replaced("\"country\"", "\"contry\"")
                                    << "t.json: contry: is not a field of a game file (misspelt?)";
    QTest::newRow("pick as text") << Replaced("\"pick\": 6", "\"pick\": \"6\"")
                                  << "t.json: pools.main.pick: must be a whole number";
    QTest::newRow("pool cannot be drawn")
        << Replaced("\"of\": 49", "\"of\": 5")
        << "t.json: pools.main: cannot be drawn: it picks 6 different numbers from only 5";
    QTest::newRow("pool too large") << Replaced("\"of\": 49", "\"of\": 200")
                                    << "t.json: pools.main: cannot be drawn: it holds 200 numbers, "
                                       "more than the 128 a pool may hold";
    QTest::newRow("no bonus left") << Replaced("\"of\": 49", "\"of\": 6")
                                   << "t.json: pools.bonus: cannot be drawn: no number is left in "
                                      "the main pool after its draw";
    QTest::newRow("tier beyond the ticket")
        << Replaced("\"main\": 3 }", "\"main\": 7 }")
        << "t.json: tiers[3]: can never be won: it asks for 7 main numbers of the 6 a ticket holds";
    QTest::newRow("no second pool")
        << Replaced("\"main\": 3 }", "\"main\": 3, \"second\": 1 }")
        << "t.json: tiers[3]: can never be won: it asks for 1 second-pool numbers, and the game "
           "has no second pool";
    QTest::newRow("bonus with all six")
        << Replaced("{ \"text\": \"3\", \"main\": 3 }",
                    "{ \"text\": \"6 + Bonus\", \"main\": 6, \"bonus\": \"matched\" }")
        << "t.json: tiers[3]: can never be won: the bonus ball cannot match when every main "
           "number has";
    QTest::newRow("shadowed tier")
        << Replaced("{ \"text\": \"3\", \"main\": 3 }",
                    "{ \"text\": \"5 no bonus\", \"main\": 5, \"bonus\": \"not matched\" }")
        << "t.json: tiers[3]: can never be won: every draw that satisfies it wins a tier above it "
           "first";
    QTest::newRow("same rule twice")
        << Replaced("{ \"text\": \"3\", \"main\": 3 }", "{ \"text\": \"Six again\", \"main\": 6 }")
        << "t.json: tiers[3]: has the same rule as tier 1 (\"6\")";
    QTest::newRow("odds disagree") << Replaced("1 in 55,492", "1 in 54,201")
                                   << "t.json: tiers[2].odds: the published odds 1 in 54,201 "
                                      "disagree with the exact odds of the rule, 1 in 55,491";
    QTest::newRow("odds unreadable")
        << Replaced("1 in 55,492", "about 55 thousand")
        << "t.json: tiers[2].odds: must read like \"1 in 2,330,636\" or \"1 in 38.32\", not "
           "\"about 55 thousand\"";
    QTest::newRow("bad bonus word") << Replaced("\"bonus\": \"matched\"", "\"bonus\": \"yes\"")
                                    << "t.json: tiers[1].bonus: must be \"matched\", \"not "
                                       "matched\" or \"any\"";
    QTest::newRow("no tiers") << Replaced("\"tiers\": [", "\"tiers\": [ ], \"x\": [")
                              << "t.json: x: is not a field of a game file (misspelt?)";
    QTest::newRow("empty tiers")
        << QByteArray(R"({"format_version": 1, "id": "a", "name": "A", "valid_from": "2020-01-01",
                         "pools": {"main": {"pick": 1, "of": 2}}, "tiers": []})")
        << "t.json: tiers: a game needs at least one tier";
    QTest::newRow("play type with a count")
        << Replaced("{ \"text\": \"3\", \"main\": 3 }",
                    "{ \"text\": \"Box\", \"as_published\": true, \"main\": 3 }")
        << "t.json: tiers[3].main: does not go with \"as_published\": a play type is not a count "
           "of matches";
    QTest::newRow("tier paid two ways")
        << TierPaying(R"("amount": {"amount": 30, "currency": "GBP"}, "shared": true)")
        << "t.json: tiers[3].shared: goes with only one of \"amount\", \"shared\" and "
           "\"free_ticket\"; this tier names amount, shared";
    QTest::newRow("tier shared and free")
        << TierPaying(R"("shared": true, "free_ticket": true)")
        << "t.json: tiers[3].free_ticket: goes with only one of \"amount\", \"shared\" and "
           "\"free_ticket\"; this tier names shared, free_ticket";
    QTest::newRow("negative tier amount")
        << TierPaying(R"("amount": {"amount": -5, "currency": "GBP"})")
        << "t.json: tiers[3].amount.amount: must be a number of at least 0 with at most two "
           "decimals";
    QTest::newRow("tier amount as text") << TierPaying(R"("amount": "£30")")
                                         << "t.json: tiers[3].amount: must be an object in braces";
    QTest::newRow("tier amount without currency")
        << TierPaying(R"("amount": {"amount": 30})") << "t.json: tiers[3].amount.currency: missing";
    QTest::newRow("shared not a flag")
        << TierPaying(R"("shared": "yes")") << "t.json: tiers[3].shared: must be true or false";
    QTest::newRow("tier amount in version 1")
        << Replaced("{ \"text\": \"3\", \"main\": 3 }",
                    "{ \"text\": \"3\", \"main\": 3, \"shared\": true }")
        << "t.json: tiers[3].shared: is not a field of a game file (misspelt?)";
    QTest::newRow("valid_to before valid_from")
        << Replaced("\"valid_from\": \"2020-01-01\",",
                    "\"valid_from\": \"2020-01-01\", \"valid_to\": \"2019-12-31\",")
        << "t.json: valid_to: is before valid_from";
}

void TestGameFiles::brokenFilesAreRefused() {
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const GameFile::Result result = GameFile::Parse(json, QStringLiteral("t.json"));
    QVERIFY(!result.game);
    QCOMPARE(Texts(result.problems), QStringList{message});
}

void TestGameFiles::aUsersGameReplacesTheShippedOne() {
    QTemporaryDir user;
    QByteArray mine = Sound();
    mine.replace("test-6-49", "powerball-2015").replace("Test Lotto", "My Powerball");
    WriteFile(user.filePath(QStringLiteral("mine.json")), mine);
    const GameFolders::Loaded loaded = GameFolders::Load({kShipped, user.path()});
    QVERIFY(loaded.problems.isEmpty());
    QCOMPARE(loaded.games.size(), GameFolders::Load({kShipped}).games.size());
    const auto powerball =
        std::find_if(loaded.games.begin(), loaded.games.end(),
                     [](const Game& g) { return g.id == QLatin1String("powerball-2015"); });
    QCOMPARE(powerball->name, "My Powerball");
}

void TestGameFiles::aBrokenUserFileLeavesEveryOtherGame() {
    QTemporaryDir user;
    WriteFile(user.filePath(QStringLiteral("broken.json")), QByteArray("{ \"id\": "));
    WriteFile(user.filePath(QStringLiteral("good.json")), Sound());
    WriteFile(user.filePath(QStringLiteral("notes.txt")), QByteArray("not a game"));
    WriteFile(user.filePath(QStringLiteral("huge.json")), QByteArray(1024 * 1024 + 1, ' '));
    const GameFolders::Loaded loaded =
        GameFolders::Load({kShipped, user.path(), user.filePath(QStringLiteral("missing"))});
    QCOMPARE(loaded.games.size(), GameFolders::Load({kShipped}).games.size() + 1);
    QCOMPARE(loaded.problems.size(), 2);
    QCOMPARE(loaded.problems[0].file, user.filePath(QStringLiteral("broken.json")));
    QCOMPARE(loaded.problems[0].line, 1);
    QCOMPARE(loaded.problems[1].Text(),
             QDir::toNativeSeparators(user.filePath(QStringLiteral("huge.json"))) +
                 QStringLiteral(": is larger than 1 MB, far more than a game file holds"));
}

void TestGameFiles::twoFilesOfOneFolderWithOneId() {
    QTemporaryDir user;
    WriteFile(user.filePath(QStringLiteral("a.json")), Sound());
    WriteFile(user.filePath(QStringLiteral("b.json")), Replaced("Test Lotto", "Other"));
    const GameFolders::Loaded loaded = GameFolders::Load({user.path()});
    QCOMPARE(loaded.games.size(), 1);
    QCOMPARE(loaded.games.first().name, "Test Lotto");
    QCOMPARE(Texts(loaded.problems),
             QStringList{QDir::toNativeSeparators(user.filePath(QStringLiteral("b.json"))) +
                         QStringLiteral(": id: \"test-6-49\" is also the id of ") +
                         QDir::toNativeSeparators(user.filePath(QStringLiteral("a.json"))) +
                         QStringLiteral(", so this file is left out")});
}

void TestGameFiles::foldersOfAnInstalledAndAPortableProgram() {
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("portable"));
    QDir(root.path()).mkpath(QStringLiteral("usr/bin"));
    QDir(root.path()).mkpath(QStringLiteral("usr/share/orvanta"));
    QCOMPARE(GameFolders::Folders(root.filePath(QStringLiteral("portable")), QStringLiteral("/u")),
             (QStringList{root.filePath(QStringLiteral("portable/games")), QStringLiteral("/u")}));
    QCOMPARE(GameFolders::Folders(root.filePath(QStringLiteral("usr/bin")), QStringLiteral("/u")),
             (QStringList{root.filePath(QStringLiteral("usr/share/orvanta/games")),
                          QStringLiteral("/u")}));
}

void TestGameFiles::checkFilesReportsAndExits() {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.json"));
    const QString bad = dir.filePath(QStringLiteral("bad.json"));
    WriteFile(good, Sound());
    WriteFile(bad, Replaced("1 in 55,492", "1 in 54,201"));
    const GameFolders::CheckReport clean = GameFolders::CheckFiles({good});
    QCOMPARE(clean.exitCode, 0);
    QCOMPARE(clean.text, QDir::toNativeSeparators(good) + QStringLiteral(": ok\n"));
    const GameFolders::CheckReport mixed =
        GameFolders::CheckFiles({good, bad, dir.filePath(QStringLiteral("none.json"))});
    QCOMPARE(mixed.exitCode, 1);
    const QStringList lines = mixed.text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[1].contains(QLatin1String("tiers[2].odds: the published odds 1 in 54,201")));
    QVERIFY(lines[2].contains(QLatin1String("none.json: cannot be read: ")));
}

QTEST_GUILESS_MAIN(TestGameFiles)
#include "test_gamefiles.moc"
