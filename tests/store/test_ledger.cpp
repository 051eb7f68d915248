/*
 * Checks how BuildLedger adds up the plays of stored tickets by year or month, and how
 * LedgerSentence puts such rows into words. The store tests fill a fresh database in a temporary
 * folder with FillRecord, build a ledger from it and a GameList, and compare each row as one line
 * of text. The sentence tests need no store: they start from Row and change copies of it through
 * Priced and WithChance.
 */
#include "LedgerRecord.h"

#include "../support/SqlFile.h"

#include "store/Ledger.h"

#include <QTemporaryDir>
#include <QTest>

using namespace LedgerRecord;

namespace {

// "2024-06: 3 tickets, 3 plays, spent 600, won 200, 1 unknown, 2 won, 0.33 expected"
QString RowText(const LedgerRow& row) {
    // A month of 0 marks a row for a whole year, giving "2024"; otherwise 6 is padded to give
    // "2024-06".
    const QString period =
        row.month == 0
            ? QString::number(row.year)
            : QStringLiteral("%1-%2").arg(row.year).arg(row.month, 2, 10, QLatin1Char('0'));
    // Game and period go in through one arg call, so a marker inside either text is not filled by
    // mistake. Each later arg fills the lowest marker left, so the calls must keep the order of %3
    // to %9.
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

// A row of hand-made figures: a game at £2 a play with 1 in 10 a play winning, unless a
// test says otherwise.
LedgerRow Row(const char* title, qint64 plays, qint64 playsWon, qint64 won, int unknown = 0) {
    // Money is in hundredths: one play gives 200, told as 2.00 GBP. The key is the title in lower
    // case, so rows with the same title belong to one game.
    LedgerRow row;
    row.game = QString::fromLatin1(title).toLower();
    row.title = QString::fromLatin1(title);
    row.year = 2024;
    row.plays = plays;
    row.playsWon = playsWon;
    row.currency = QStringLiteral("GBP");
    row.spent = plays * 200;
    row.won = won;
    row.unknownPrizes = unknown;
    row.outcomes = 10;
    row.winners = 1;
    return row;
}

// Takes spent afresh from the plays, which must be set already: 50 plays at 250 give 12500, told
// as 125.00 EUR.
LedgerRow Priced(LedgerRow row, const char* currency, qint64 price) {
    row.currency = QString::fromLatin1(currency);
    row.spent = row.plays * price;
    return row;
}

// The figures mean winners in outcomes: 13 and 1 are 1 in 13. With 100 plays at 1 in 10 beside 50
// of these, 10 + 3.85 gives the 13.8 told for two games.
LedgerRow WithChance(LedgerRow row, quint64 outcomes, quint64 winners) {
    row.outcomes = outcomes;
    row.winners = winners;
    return row;
}

} // namespace

// QTest::addColumn and QFETCH pass values through Qt's metatype system, so both types are declared
// to it before the class uses them.
Q_DECLARE_METATYPE(LedgerPeriod)
Q_DECLARE_METATYPE(QList<LedgerRow>)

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
        // Plays (3 + 2), spent (600 + 400) and won (200 + 3200) are the sums of the months, but 3
        // and 2 tickets make 3, since a ticket with plays in both months counts once. Expected
        // wins are rounded only after adding, so 0.33 and 0.22 come to 0.54.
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
        // Both August tickets have June plays too, as the year counts no more than June's 3
        // tickets; only their August plays may remain.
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
        // A check that fails inside a helper returns from that helper alone, so the test has to
        // ask and stop itself.
        if (QTest::currentTestFailed())
            return;
        const GameList games({}, {ShippedLotto()}, QDate(2025, 1, 1));
        const std::optional<QList<LedgerRow>> ledger = BuildLedger(store, games, from, to, period);
        QVERIFY(ledger.has_value());
        QStringList texts;
        for (const LedgerRow& row : *ledger) {
            texts << RowText(row);
            // RowText leaves out currency and title, so they are compared here.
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

    void sentenceTellsChance_data() {
        QTest::addColumn<QList<LedgerRow>>("rows");
        QTest::addColumn<QString>("sentence");
        QTest::addRow("nothing played")
            << QList<LedgerRow>{} << "No plays of stored tickets in stored draws.";
        // Both rows have one chance, so their plays are pooled: 600 + 1200 at 1 in 10 gives 180.0,
        // beside 50 + 130 plays that won.
        QTest::addRow("one game over two years")
            << QList<LedgerRow>{Row("Lotto", 600, 50, 150000), Row("Lotto", 1200, 130, 390000, 1)}
            << "Spent 3,600.00 GBP, won 5,400.00 GBP, net 1,800.00 GBP, and 1 prize of unknown "
               "amount. 180 plays won a prize; chance says 1 in 10 a play, about 180.0 of 1,800.";
        QTest::addRow("one play")
            << QList<LedgerRow>{Row("Lotto", 1, 0, 0)}
            << "Spent 2.00 GBP, won 0.00 GBP, net -2.00 GBP. 0 plays won a prize; chance says 1 "
               "in 10 a play, about 0.1 of 1.";
        // Two chances: only the number predicted is shared, each currency kept apart.
        QTest::addRow("two games, two currencies")
            << QList<LedgerRow>{Row("Lotto", 100, 10, 3000),
                                WithChance(Priced(Row("Euro", 50, 3, 1000), "EUR", 250), 13, 1)}
            << "Spent 125.00 EUR, won 10.00 EUR, net -115.00 EUR; spent 200.00 GBP, won 30.00 GBP, "
               "net -170.00 GBP. 13 plays won a prize; chance says about 13.8 of 150.";
        QTest::addRow("no price, no chance")
            << QList<LedgerRow>{WithChance(Priced(Row("Pools", 40, 2, 0, 2), "", 0), 0, 0)}
            << "2 prizes of unknown amount. The price of a play is not known for Pools. 2 plays "
               "won a prize.";
        // The 40 Pools plays have no known chance: they count in the money and in the 14 wins, but
        // not in the 100 plays behind the 10.0.
        QTest::addRow("chance known for some")
            << QList<LedgerRow>{Row("Lotto", 100, 12, 0), WithChance(Row("Pools", 40, 2, 0), 0, 0)}
            << "Spent 280.00 GBP, won 0.00 GBP, net -280.00 GBP. 14 plays won a prize; chance "
               "says about 10.0 of the 100 whose chance is known.";
    }
    void sentenceTellsChance() {
        QFETCH(QList<LedgerRow>, rows);
        QFETCH(QString, sentence);
        QCOMPARE(LedgerSentence(rows), sentence);
    }

    // A store that cannot be read is no ledger at all, never an empty one.
    void unreadableStoreIsNoLedger_data() {
        QTest::addColumn<QByteArray>("sql");
        // A renamed table leaves a valid database, so Open still works and it is the reading that
        // fails.
        QTest::addRow("tickets") << QByteArray("ALTER TABLE tickets RENAME TO kept");
        QTest::addRow("draws") << QByteArray("ALTER TABLE draws RENAME TO kept");
    }
    void unreadableStoreIsNoLedger() {
        QFETCH(QByteArray, sql);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("orvanta.db"));
        {
            // The inner block ends this store before RunSql changes the file.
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

// Runs the slots under QCoreApplication, with no display needed. The moc file is included after
// the class because it needs the full declaration.
QTEST_GUILESS_MAIN(TestLedger)
#include "test_ledger.moc"
