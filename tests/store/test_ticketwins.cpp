/*
 * Checks how stored tickets and draws become wins, and how those wins are dated, told and picked
 * out as new or due. The tests on checking fill a real store, run CheckStoredTickets with the
 * shipped games, and pass the result on to RecordCheck and WinsSinceLastCheck, which share the
 * time of the last check through the store. The tests on texts and lists build their wins by hand
 * and need no store. Days that stand for today are passed in as fixed dates, so the expected texts
 * do not change with the calendar.
 */
#include "catalogue/modORV.h"
#include "games/BuiltInGames.h"
#include "games/GameFolders.h"
#include "store/TicketWins.h"
#include "tests/support/SqlFile.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString LottoId = QStringLiteral("uk-lotto-2015");

// Joins the built-in games with those read from the shipped folder, whose path the build supplies
// as a macro. A fixed date is passed in place of today's.
GameList ShippedGames() {
    return GameList(BuiltInGames::All(),
                    GameFolders::Load({QStringLiteral(ORV_SHIPPED_GAMES_DIR)}).games,
                    QDate(2027, 1, 4));
}

StoredDraw LottoDraw(const QDate& date, QList<int> main, int bonus) {
    StoredDraw draw;
    draw.game = LottoId;
    draw.date = date;
    draw.main = std::move(main);
    draw.bonus = bonus;
    draw.source = QStringLiteral("typed");
    return draw;
}

// No first or last date is set. The check below still counts such a ticket in a draw of 2023 and
// in one of 2024.
StoredTicket LottoTicket(QList<int> main) {
    StoredTicket ticket;
    ticket.game = LottoId;
    ticket.main = std::move(main);
    return ticket;
}

// A win as the check makes it, for the texts and lists that take wins.
TicketWin Win(qint64 ticket, const QDate& date, const QString& tier, std::optional<int> pounds,
              const QDate& claimBy, bool claimed = false, int sequence = 0) {
    TicketWin win;
    win.ticket = ticket;
    win.game = LottoId;
    win.date = date;
    win.sequence = sequence;
    win.tier.text = tier;
    // Skips the six characters of "Match ", so "Match 3" gives 3. A tier text without a number in
    // that place would give 0.
    win.tierIndex = tier.mid(6).toInt();
    // Whole pounds become pence, so 30 is kept as 3000 and told as 30.00 GBP. Without an amount
    // the prize is marked as shared, and its text then says that the amount is not known.
    if (pounds)
        win.tier.amount = Money{qint64{*pounds} * 100, QStringLiteral("GBP")};
    else
        win.tier.shared = true;
    win.claimBy = claimBy;
    win.claimed = claimed;
    return win;
}

} // namespace

// Lets a list of wins be a column of a test table. It has to stand outside any namespace and
// before the tests that use the type.
Q_DECLARE_METATYPE(QList<TicketWin>)

class TestTicketWins : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test, so the lotteries are loaded before any game
    // list is made.
    void initTestCase() { modORV::LoadLotteries(); }

    // The check reads the claim marks with the wins, and dates the claims by the player's
    // own period for the family where one is given (180 days by the game file).
    void winsCarryClaimMarksAndOwnPeriods() {
        QTemporaryDir dir;
        TicketStore store;
        QVERIFY(store.Open(dir.filePath(QStringLiteral("orvanta.db"))));
        // The ticket has 1, 2 and 3 in common with each draw, and bonus 7 is not on it, so both
        // draws give a win with three matches. Only the first is marked as claimed.
        QVERIFY(store.AddDraws({LottoDraw(QDate(2023, 9, 2), {1, 2, 3, 4, 5, 6}, 7),
                                LottoDraw(QDate(2024, 1, 31), {1, 2, 3, 40, 41, 42}, 7)}));
        QVERIFY(store.AddTickets({LottoTicket({1, 2, 3, 10, 11, 12})}));
        QVERIFY(store.SetClaimed(1, QDate(2023, 9, 2), 0, true));
        const GameList games = ShippedGames();
        QString error;

        std::optional<TicketWins> checked = CheckStoredTickets(store, games, {}, &error);
        QVERIFY2(checked, qPrintable(error));
        QCOMPARE(checked->wins.size(), 2);
        QVERIFY(checked->wins[0].claimed);
        QVERIFY(!checked->wins[1].claimed);
        // 180 days from 2 September 2023 is 29 February 2024, and from 31 January 2024 it is 29
        // July.
        QCOMPARE(checked->wins[0].claimBy, QDate(2024, 2, 29));
        QCOMPARE(checked->wins[0].claimRule, QStringLiteral("UK National Lottery"));
        QVERIFY(!checked->wins[0].ownPeriod);
        QCOMPARE(ClaimText(checked->wins[0]), QStringLiteral("claimed"));
        QCOMPARE(ClaimText(checked->wins[1]), QStringLiteral("claim by 2024-07-29"));

        // A month from the last day of January; a period for another family changes nothing.
        checked = CheckStoredTickets(store, games, {}, &error, {{"uk-lotto", 29}, {"lotto", 3}});
        QVERIFY2(checked, qPrintable(error));
        QCOMPARE(checked->wins[0].claimBy, QDate(2023, 10, 1));
        QCOMPARE(checked->wins[1].claimBy, QDate(2024, 2, 29));
        QVERIFY(checked->wins[1].ownPeriod);
        // The rule named by the game file no longer sets the date, so its name is left out.
        QVERIFY(checked->wins[1].claimRule.isEmpty());
        // The player's periods are given with each call and not remembered, so the 180 days are
        // back here.
        checked = CheckStoredTickets(store, games, {}, &error, {{"powerball", 29}});
        QCOMPARE(checked->wins[1].claimBy, QDate(2024, 7, 29));
    }

    // Only wins in draws stored after the last recorded check are new, game by game; draws
    // stored before the store kept the time never are.
    void newWinsFollowTheLastCheck() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("orvanta.db"));
        TicketStore store;
        QVERIFY(store.Open(path));
        QVERIFY(store.AddDraws({LottoDraw(QDate(2023, 9, 2), {1, 2, 3, 4, 5, 6}, 7)}));
        QVERIFY(store.AddTickets({LottoTicket({1, 2, 3, 10, 11, 12})}));
        const GameList games = ShippedGames();
        QString error;
        // Reads the store afresh on each call, so draws and checks recorded in between are taken
        // in. It dereferences the result without testing it, so it suits only a store that can be
        // read.
        const auto check = [&] { return *CheckStoredTickets(store, games, {}, &error); };

        TicketWins checked = check();
        // With no check recorded yet, a win in a draw that has a stored time counts as new.
        QCOMPARE(WinsSinceLastCheck(store, checked).size(), 1);
        QVERIFY(RecordCheck(store, checked));
        QVERIFY(WinsSinceLastCheck(store, check()).isEmpty());

        QVERIFY(store.AddDraws({LottoDraw(QDate(2024, 1, 31), {1, 2, 3, 40, 41, 42}, 7)}));
        // A check that has not seen the new draw records nothing past what it saw.
        QVERIFY(RecordCheck(store, checked));
        checked = check();
        QList<TicketWin> fresh = WinsSinceLastCheck(store, checked);
        // One and not two: the first draw was stored at the recorded time and not after it, and
        // the older result recorded again above did not hide the second draw.
        QCOMPARE(fresh.size(), 1);
        QCOMPARE(fresh[0].date, QDate(2024, 1, 31));
        QVERIFY(RecordCheck(store, checked));
        QVERIFY(WinsSinceLastCheck(store, check()).isEmpty());

        // A draw from before the stored times: there before any check.
        store.Close();
        // The ticket still wins in both draws, but neither has a stored time any more, so neither
        // win may be reported.
        TestSupport::RunSql(path, "UPDATE draws SET stored_at = NULL; DELETE FROM notes");
        QVERIFY(store.Open(path));
        QVERIFY(WinsSinceLastCheck(store, check()).isEmpty());
    }

    // What an import brought: the wins after it that were not there before, by ticket and
    // draw (a tier read differently is the same win).
    void winsNotInBefore() {
        const QDate day(2024, 6, 12);
        TicketWins before;
        before.wins = {Win(1, day, "Match 3", 30, {}), Win(2, day, "Match 4", 140, {})};
        TicketWins after = before;
        after.wins[1].tier.text = QStringLiteral("Match 4 (read again)");
        // Each added win differs from the known win of ticket 1 in a single part: the extra draw,
        // the ticket, or the date. Five wins less the two known ones leaves three, in the order
        // they were added.
        after.wins << Win(1, day, "Match 3", 30, {}, false, 1) << Win(3, day, "Match 3", 30, {})
                   << Win(1, day.addDays(3), "Match 3", 30, {});
        const QList<TicketWin> fresh = WinsNotIn(before, after);
        QCOMPARE(fresh.size(), 3);
        QCOMPARE(fresh[0].sequence, 1);
        QCOMPARE(fresh[1].ticket, qint64{3});
        QCOMPARE(fresh[2].date, day.addDays(3));
        QVERIFY(WinsNotIn(after, after).isEmpty());
    }

    void summaryTellsTheNewWins_data() {
        QTest::addColumn<QList<TicketWin>>("wins");
        QTest::addColumn<QString>("summary");
        const QDate saturday(2027, 1, 9);
        const QDate claimBy(2027, 7, 8);
        QTest::addRow("none") << QList<TicketWin>{} << QString();
        QTest::addRow("one") << QList<TicketWin>{Win(4, saturday, "Match 3", 30, claimBy)}
                             << "1 ticket won: Match 3, 30.00 GBP, draw of Sat 9 Jan; claim by "
                                "8 Jul";
        // Wins of the same tier in the same draw are told once, while the tickets are counted
        // separately.
        QTest::addRow("two tickets, one tier of one draw")
            << QList<TicketWin>{Win(4, saturday, "Match 3", 30, claimBy),
                                Win(7, saturday, "Match 3", 30, claimBy)}
            << "2 tickets won: Match 3, 30.00 GBP, draw of Sat 9 Jan; claim by 8 Jul";
        // The count is of tickets and not of wins, so two wins of ticket 4 still make 1. A win
        // with no claim day gets no "claim by" at all.
        QTest::addRow("one ticket in two draws, a shared prize, no claim period")
            << QList<TicketWin>{Win(4, saturday, "Match 3", 30, claimBy),
                                Win(4, saturday.addDays(4), "Match 6", {}, {})}
            << "1 ticket won: Match 3, 30.00 GBP, draw of Sat 9 Jan; claim by 8 Jul. Match 6, "
               "prize shared, amount not known, draw of Wed 13 Jan";
        // The draw's year is told because it is not the 2027 of the day passed in. The claim day
        // has its year because it falls in another year than the draw; in the rows above both are
        // in 2027 and neither is told.
        QTest::addRow("a year not today's, and a claim into the next")
            << QList<TicketWin>{Win(2, QDate(2026, 12, 30), "Match 4", 140, QDate(2027, 6, 28))}
            << "1 ticket won: Match 4, 140.00 GBP, draw of Wed 30 Dec 2026; claim by 28 Jun 2027";
        QTest::addRow("an extra draw")
            << QList<TicketWin>{Win(4, saturday, "Match 3", 30, claimBy, false, 1)}
            << "1 ticket won: Match 3, 30.00 GBP, draw of Sat 9 Jan (extra draw 1); claim by 8 "
               "Jul";
    }
    void summaryTellsTheNewWins() {
        QFETCH(QList<TicketWin>, wins);
        QFETCH(QString, summary);
        QCOMPARE(NewWinsSummary(wins, ShippedGames(), QDate(2027, 1, 10)), summary);
    }

    // Wins of two games are told with their games' names.
    void summaryNamesTheGamesWhereThereAreSeveral() {
        TicketWin lotto = Win(1, QDate(2027, 1, 9), "Match 3", 30, {});
        TicketWin other = lotto;
        other.ticket = 2;
        // No game has this id, so there is no title to show and the id itself stands in the text.
        other.game = QStringLiteral("no-such-game");
        const GameList games = ShippedGames();
        const QString summary = NewWinsSummary({lotto, other}, games, QDate(2027, 1, 10));
        QVERIFY2(summary.startsWith("2 tickets won: " + games.Find(LottoId)->title + ": Match 3"),
                 qPrintable(summary));
        QVERIFY2(summary.contains(". no-such-game: Match 3"), qPrintable(summary));
    }

    // Unclaimed wins whose claim-by day is from today to 30 days on, soonest first.
    void remindersAreForUnclaimedWinsDueSoon() {
        const QDate today(2027, 1, 4);
        const QDate drawn(2026, 7, 1);
        TicketWins checked;
        checked.wins = {
            Win(1, drawn, "Match 3", 30, today.addDays(30)),      // the last day in
            Win(2, drawn, "Match 3", 30, today.addDays(31)),      // a day too far
            Win(3, drawn, "Match 3", 30, today),                  // due today
            Win(4, drawn, "Match 3", 30, today.addDays(-1)),      // gone
            Win(5, drawn, "Match 3", 30, today.addDays(2), true), // claimed
            Win(6, drawn, "Match 3", 30, {}),                     // not known
            Win(7, drawn, "Match 3", 30, today.addDays(10)),
        };
        QList<qint64> tickets;
        for (const TicketWin& win : WinsToClaimSoon(checked, today))
            tickets << win.ticket;
        // Days left are 0 for ticket 3, 10 for ticket 7 and 30 for ticket 1, so both ends of the
        // span count.
        QCOMPARE(tickets, (QList<qint64>{3, 7, 1}));
        // With 9 days the win due in 10 drops out and ticket 3 is left. Ticket 5 is due in 2 days
        // but is already claimed.
        QCOMPARE(WinsToClaimSoon(checked, today, 9).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTicketWins)
#include "test_ticketwins.moc"
