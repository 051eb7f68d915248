#include "../support/SqlFile.h"

#include "games/GameFolders.h"
#include "store/Ledger.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kLotto = QStringLiteral("uk-lotto-2015");

Game ShippedLotto() {
    for (const Game& game : GameFolders::Load({QStringLiteral(ORV_SHIPPED_GAMES_DIR)}).games)
        if (game.id == kLotto)
            return game;
    qFatal("the shipped UK Lotto game is missing");
}

StoredDraw LottoDraw(QDate date, QList<int> main, int bonus, int sequence = 0) {
    StoredDraw draw;
    draw.game = kLotto;
    draw.date = date;
    draw.sequence = sequence;
    draw.main = std::move(main);
    draw.bonus = bonus;
    draw.source = QStringLiteral("typed");
    return draw;
}

StoredTicket LottoTicket(QList<int> main, QDate first = {}, QDate last = {}) {
    StoredTicket ticket;
    ticket.game = kLotto;
    ticket.main = std::move(main);
    ticket.firstDate = first;
    ticket.lastDate = last;
    return ticket;
}

// A hand-worked record of UK Lotto at £2 a play (Match 2 a free play, Match 3 £30, Match 5 +
// Bonus £1,000,000, Match 6 shared):
//   2023-09-02  1 2 3 4 5 6, bonus 7
//   2024-06-12  59 40 13 42 41 51, bonus 5
//   2024-08-31  10 20 30 40 50 59, bonus 1 (and an extra draw that day, which tickets of
//               the main draw do not play)
// A  1 2 3 10 20 30, every draw: Match 3, nothing, Match 3
// B  1 2 3 4 5 7, 2023-09-02 alone: Match 5 + Bonus
// C  13 40 41 42 51 59, June 2024: Match 6, of unknown amount
// D  7 8 9 11 40 59, from 2024-06-12: Match 2 twice, a free play each
// and one line that does not fit the game (60 is outside its pool), which is not valued.
void FillRecord(TicketStore& store) {
    QVERIFY(store.AddDraws({LottoDraw({2023, 9, 2}, {1, 2, 3, 4, 5, 6}, 7),
                            LottoDraw({2024, 6, 12}, {59, 40, 13, 42, 41, 51}, 5),
                            LottoDraw({2024, 8, 31}, {10, 20, 30, 40, 50, 59}, 1),
                            LottoDraw({2024, 8, 31}, {1, 2, 3, 10, 20, 30}, 4, 1)}));
    QVERIFY(store.AddTickets({LottoTicket({1, 2, 3, 10, 20, 30}),
                              LottoTicket({1, 2, 3, 4, 5, 7}, {2023, 9, 2}, {2023, 9, 2}),
                              LottoTicket({13, 40, 41, 42, 51, 59}, {2024, 6, 1}, {2024, 6, 30}),
                              LottoTicket({7, 8, 9, 11, 40, 59}, {2024, 6, 12}),
                              LottoTicket({1, 2, 3, 4, 5, 60})}));
}

// "2024-06: 3 tickets, 3 plays, spent 600, won 200, 1 unknown, 2 won, 0.33 expected"
QString RowText(const LedgerRow& row) {
    const QString period =
        row.month == 0
            ? QString::number(row.year)
            : QStringLiteral("%1-%2").arg(row.year).arg(row.month, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 %2: %3 tickets, %4 plays, spent %5, won %6, %7 unknown, %8 won, "
                          "%9 expected")
        .arg(row.game, period)
        .arg(row.tickets)
        .arg(row.plays)
        .arg(row.spent)
        .arg(row.won)
        .arg(row.unknownPrizes)
        .arg(row.playsWon)
        .arg(row.ExpectedWins(), 0, 'f', 2);
}

} // namespace

Q_DECLARE_METATYPE(LedgerPeriod)

class TestLedger : public QObject {
    Q_OBJECT
private slots:
    void addsUpTheRecord_data() {
        QTest::addColumn<LedgerPeriod>("period");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("rows");
        const QString y2023 = "uk-lotto-2015 2023: 2 tickets, 2 plays, spent 400, won 100003000, "
                              "0 unknown, 2 won, 0.22 expected";
        const QString june = "uk-lotto-2015 2024-06: 3 tickets, 3 plays, spent 600, won 200, "
                             "1 unknown, 2 won, 0.33 expected";
        const QString august = "uk-lotto-2015 2024-08: 2 tickets, 2 plays, spent 400, won 3200, "
                               "0 unknown, 2 won, 0.22 expected";
        QTest::addRow("by year")
            << LedgerPeriod::Year << QDate() << QDate()
            << QStringList{y2023, "uk-lotto-2015 2024: 3 tickets, 5 plays, spent 1000, won 3400, "
                                  "1 unknown, 4 won, 0.54 expected"};
        QTest::addRow("by month")
            << LedgerPeriod::Month << QDate() << QDate()
            << QStringList{"uk-lotto-2015 2023-09: 2 tickets, 2 plays, spent 400, won "
                           "100003000, 0 unknown, 2 won, 0.22 expected",
                           june, august};
        // A range cuts the year, and a ticket's own dates within it.
        QTest::addRow("by year, to the end of June")
            << LedgerPeriod::Year << QDate() << QDate(2024, 6, 30)
            << QStringList{y2023, "uk-lotto-2015 2024: 3 tickets, 3 plays, spent 600, won 200, "
                                  "1 unknown, 2 won, 0.33 expected"};
        QTest::addRow("by month, from the day after the June draw")
            << LedgerPeriod::Month << QDate(2024, 6, 13) << QDate() << QStringList{august};
        QTest::addRow("a range with no draws")
            << LedgerPeriod::Month << QDate(2025, 1, 1) << QDate(2025, 12, 31) << QStringList{};
    }
    void addsUpTheRecord() {
        QFETCH(LedgerPeriod, period);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, rows);
        QTemporaryDir folder;
        TicketStore store;
        QVERIFY(store.Open(folder.filePath(QStringLiteral("orvanta.db"))));
        FillRecord(store);
        if (QTest::currentTestFailed())
            return;
        const GameList games({}, {ShippedLotto()}, QDate(2025, 1, 1));
        const std::optional<QList<LedgerRow>> ledger = BuildLedger(store, games, from, to, period);
        QVERIFY(ledger.has_value());
        QStringList texts;
        for (const LedgerRow& row : *ledger) {
            texts << RowText(row);
            QCOMPARE(row.currency, QStringLiteral("GBP"));
            QCOMPARE(row.title, games.Find(kLotto)->title);
        }
        QCOMPARE(texts, rows);
    }

    // Tickets of a game the list no longer knows are left out rather than valued at nothing.
    void unknownGameIsLeftOut() {
        QTemporaryDir folder;
        TicketStore store;
        QVERIFY(store.Open(folder.filePath(QStringLiteral("orvanta.db"))));
        FillRecord(store);
        const GameList none({}, {}, QDate(2025, 1, 1));
        const std::optional<QList<LedgerRow>> ledger = BuildLedger(store, none);
        QVERIFY(ledger.has_value());
        QVERIFY(ledger->isEmpty());
    }

    // A store that cannot be read is no ledger at all, never an empty one.
    void unreadableStoreIsNoLedger_data() {
        QTest::addColumn<QByteArray>("sql");
        QTest::addRow("tickets") << QByteArray("ALTER TABLE tickets RENAME TO kept");
        QTest::addRow("draws") << QByteArray("ALTER TABLE draws RENAME TO kept");
    }
    void unreadableStoreIsNoLedger() {
        QFETCH(QByteArray, sql);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("orvanta.db"));
        {
            TicketStore store;
            QVERIFY(store.Open(path));
            FillRecord(store);
        }
        TestSupport::RunSql(path, sql.constData());
        TicketStore store;
        QVERIFY(store.Open(path));
        const GameList games({}, {ShippedLotto()}, QDate(2025, 1, 1));
        QVERIFY(!BuildLedger(store, games).has_value());
        QVERIFY2(store.LastError().contains(QStringLiteral("no such table")),
                 qPrintable(store.LastError()));
    }
};

QTEST_GUILESS_MAIN(TestLedger)
#include "test_ledger.moc"
