#include "catalogue/modORV.h"
#include "games/BuiltInGames.h"
#include "games/GameFolders.h"
#include "store/DrawPrizes.h"
#include "store/Ledger.h"
#include "store/ResultColumns.h"
#include "store/ResultFamilies.h"
#include "store/ResultImport.h"
#include "store/TicketWins.h"
#include "tests/support/Files.h"

#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::FixturePath;
using TestSupport::ReadBytes;

namespace {

void RunSql(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", sql, error);
    sqlite3_close(db);
}

qint64 QueryInt(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    const qint64 value =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// The operators' downloads as a player would choose their columns: the French file names
// each rank's amount (winner counts stand between them); the Hungarian one pairs a count and
// an amount for each tier, from its fifth column.
QString FrenchColumns() {
    QStringList prizes;
    for (int rank = 1; rank <= 13; ++rank)
        prizes << QStringLiteral("rapport_du_rang%1_Euro_Millions").arg(rank);
    return QStringLiteral("date=date_de_tirage,main=boule_1-boule_5,second=etoile_1-etoile_2,"
                          "currency=EUR,prizes=") +
           prizes.join(u',');
}

QString HungarianColumns() {
    QStringList prizes;
    for (int column = 6; column <= 28; column += 2)
        prizes << QString::number(column);
    return QStringLiteral("date=4,main=29-33,second=34-35,prizes=") + prizes.join(u',');
}

TierPrize Known(int tier, qint64 hundredths, const char* currency = "EUR") {
    return TierPrize{tier, Money{hundredths, QLatin1String(currency)}, {}};
}

TierPrize NotKnown(int tier, const char* reason) {
    return TierPrize{tier, std::nullopt, QLatin1String(reason)};
}

StoredDraw EuroDraw(const QList<TierPrize>& prizes) {
    StoredDraw draw;
    draw.game = QStringLiteral("euromillions-2016");
    draw.date = QDate(2025, 6, 6);
    draw.main = {30, 29, 21, 20, 35};
    draw.extra = {2, 12};
    draw.source = QStringLiteral("typed");
    draw.prizes = prizes;
    return draw;
}

} // namespace

Q_DECLARE_METATYPE(TierPrize)

// What each tier of a draw paid, as the operators' files give it: read, stored with the
// draw, and paid by the wins in it.
class TestDrawPrizes : public QObject {
    Q_OBJECT

    GameList Games() const {
        return GameList(BuiltInGames::All(),
                        GameFolders::Load({QStringLiteral(ORV_SHIPPED_GAMES_DIR)}).games);
    }

    ImportReport ImportReal(TicketStore& store, const char* file, const QString& columns,
                            const QString& dateFormat, bool header, const QString& family) {
        const QByteArray bytes = ReadBytes(FixturePath(QStringLiteral("real/") + file));
        QString error;
        const std::optional<ColumnChoice> choice =
            ParseColumnChoice(columns, dateFormat, QStringLiteral(";"), header, &error);
        if (!choice)
            qFatal("%s", qPrintable(error));
        return ImportContents(store, ReadWithColumns(bytes, *choice), QLatin1String(file),
                              DrawErasOf(Games()), family);
    }

private slots:
    void initTestCase() { modORV::LoadLotteries(); }

    void amountsAreReadAsFilesWriteThem_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<TierPrize>("expected");
        QTest::addRow("decimal comma") << "2737810,60"
                                       << "EUR" << Known(0, 273781060);
        QTest::addRow("spaces grouping") << "1 305,60"
                                         << "EUR" << Known(0, 130560);
        QTest::addRow("points grouping") << "1.305,60"
                                         << "EUR" << Known(0, 130560);
        QTest::addRow("decimal point, one digit") << "12.5"
                                                  << "GBP" << Known(0, 1250, "GBP");
        QTest::addRow("commas grouping") << "1,305"
                                         << "GBP" << Known(0, 130500, "GBP");
        QTest::addRow("its own currency") << "610 637 EUR"
                                          << "" << Known(0, 61063700);
        // Forints are kept as forints, whatever the file's other amounts are in.
        QTest::addRow("forints") << "40 004 420 Ft"
                                 << "EUR" << Known(0, 4000442000, "HUF");
        QTest::addRow("symbol before") << "€3,90"
                                       << "" << Known(0, 390);
        QTest::addRow("no-break spaces")
            << QString::fromUtf8("1\u00a0855\u202f865 Ft") << "" << Known(0, 185586500, "HUF");
        QTest::addRow("zero: nobody won")
            << "0"
            << "EUR" << NotKnown(0, "the file gives 0: nobody won the tier in this draw");
        QTest::addRow("zero with a currency")
            << "0 EUR"
            << "" << NotKnown(0, "the file gives 0: nobody won the tier in this draw");
        QTest::addRow("empty") << " "
                               << "EUR" << NotKnown(0, "the file gives no amount");
        QTest::addRow("not a number") << "12,3,4"
                                      << "EUR" << NotKnown(0, "\"12,3,4\" is not an amount");
        QTest::addRow("letters") << "n/a"
                                 << "EUR" << NotKnown(0, "\"n/a\" is not an amount");
        QTest::addRow("uneven groups") << "1 30 560"
                                       << "EUR" << NotKnown(0, "\"1 30 560\" is not an amount");
        QTest::addRow("no currency")
            << "1305,60"
            << "" << NotKnown(0, "\"1305,60\" names no currency, and none was given for the file");
        QTest::addRow("a currency of several countries")
            << "100 kr"
            << "EUR" << NotKnown(0, "the currency \"kr\" of \"100 kr\" is not known");
    }
    void amountsAreReadAsFilesWriteThem() {
        QFETCH(QString, text);
        QFETCH(QString, currency);
        QFETCH(TierPrize, expected);
        const TierPrize prize = PrizeFromText(0, text, currency);
        QCOMPARE(prize.reason, expected.reason);
        QCOMPARE(prize.amount.has_value(), expected.amount.has_value());
        if (expected.amount) {
            QCOMPARE(prize.amount->hundredths, expected.amount->hundredths);
            QCOMPARE(prize.amount->currency, expected.amount->currency);
        }
    }

    // The amounts of real rows, against what the files' own pages record (SOURCES.md): each
    // tier's column in the era's order, the draws all stored, a second import adding nothing.
    void realRowsGiveThePublishedAmounts_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("era");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QList<TierPrize>>("expected"); // the tiers to look at
        QTest::addRow("FDJ, a rank 2 winner")
            << "fr-euromillions.csv"
            << "euromillions"
            << "euromillions-2016" << QDate(2025, 6, 6)
            << QList<TierPrize>{NotKnown(0, "the file gives 0: nobody won the tier in this draw"),
                                Known(1, 273781060),
                                Known(3, 130560),
                                Known(7, 1650),
                                Known(8, 1190),
                                Known(12, 390)};
        QTest::addRow("FDJ, the jackpot of 28 March 2025")
            << "fr-euromillions.csv"
            << "euromillions"
            << "euromillions-2016" << QDate(2025, 3, 28)
            << QList<TierPrize>{Known(0, 25000000000), Known(1, 33864580)};
        QTest::addRow("Szerencsejáték, the jackpot of 9 December 2022")
            << "hu-eurojackpot.csv"
            << "eurojackpot"
            << "eurojackpot-2022" << QDate(2022, 12, 9)
            << QList<TierPrize>{Known(0, 7587160100), Known(1, 74596900),
                                Known(2, 7866940500, "HUF"), Known(11, 314000, "HUF")};
        QTest::addRow("Szerencsejáték, no jackpot winner")
            << "hu-eurojackpot.csv"
            << "eurojackpot"
            << "eurojackpot-2022" << QDate(2023, 7, 7)
            << QList<TierPrize>{NotKnown(0, "the file gives 0: nobody won the tier in this draw"),
                                Known(1, 61063700), Known(2, 4000442000, "HUF")};
    }
    void realRowsGiveThePublishedAmounts() {
        QFETCH(QString, file);
        QFETCH(QString, family);
        QFETCH(QString, era);
        QFETCH(QDate, date);
        QFETCH(QList<TierPrize>, expected);
        const bool french = file.startsWith(QStringLiteral("fr-"));
        const QString columns = french ? FrenchColumns() : HungarianColumns();
        const QString format =
            french ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("yyyy.MM.dd.");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("orvanta.db"));
        TicketStore store;
        QVERIFY(store.Open(path));
        const ImportReport first =
            ImportReal(store, file.toUtf8().constData(), columns, format, french, family);
        QVERIFY2(!first.Failed(), qPrintable(first.error));
        QVERIFY(first.refused.isEmpty());
        QVERIFY(first.conflicts.isEmpty());
        const qint64 rows = QueryInt(path, "SELECT count(*) FROM draw_prizes");
        QCOMPARE(rows, qint64{first.added} * (french ? 13 : 12));

        bool read = false;
        const QMap<DrawKey, QList<TierPrize>> prizes = store.Prizes(era, &read);
        QVERIFY(read);
        const QList<TierPrize> stored = prizes.value({date, 0});
        for (const TierPrize& tier : expected) {
            const TierPrize* there = PrizeOfTier(stored, tier.tier);
            QVERIFY2(there != nullptr, qPrintable(QString::number(tier.tier)));
            QCOMPARE(*there, tier);
        }

        const ImportReport again =
            ImportReal(store, file.toUtf8().constData(), columns, format, french, family);
        QCOMPARE(again.added, 0);
        QCOMPARE(again.alreadyStored, first.added);
        QVERIFY(again.conflicts.isEmpty());
        QCOMPARE(QueryInt(path, "SELECT count(*) FROM draw_prizes"), rows);
    }

    // A ticket in a real draw is paid what its tier paid there: the French ranks stand in the
    // order of the game's tiers (rank 8 is 2 + 2 stars, rank 9 is 3 + 1).
    void winsPayTheirDrawsAmount_data() {
        QTest::addColumn<QList<int>>("main");
        QTest::addColumn<QList<int>>("stars");
        QTest::addColumn<QString>("tier");
        QTest::addColumn<QString>("pays");
        QTest::addRow("rank 2") << QList<int>{20, 21, 29, 30, 35} << QList<int>{2, 5}
                                << "5 + 1 Lucky Star"
                                << "2,737,810.60 EUR";
        QTest::addRow("rank 8") << QList<int>{20, 21, 1, 3, 4} << QList<int>{2, 12}
                                << "2 + 2 Lucky Stars"
                                << "16.50 EUR";
        QTest::addRow("rank 9") << QList<int>{20, 21, 29, 1, 3} << QList<int>{2, 5}
                                << "3 + 1 Lucky Star"
                                << "11.90 EUR";
        QTest::addRow("rank 1, nobody won")
            << QList<int>{20, 21, 29, 30, 35} << QList<int>{2, 12} << "5 + 2 Lucky Stars"
            << "prize shared, amount not known (the file gives 0: nobody won the tier in this "
               "draw)";
    }
    void winsPayTheirDrawsAmount() {
        QFETCH(QList<int>, main);
        QFETCH(QList<int>, stars);
        QFETCH(QString, tier);
        QFETCH(QString, pays);
        QTemporaryDir dir;
        TicketStore store;
        QVERIFY(store.Open(dir.filePath(QStringLiteral("orvanta.db"))));
        QVERIFY(!ImportReal(store, "fr-euromillions.csv", FrenchColumns(), "dd/MM/yyyy", true,
                            QStringLiteral("euromillions"))
                     .Failed());
        StoredTicket ticket;
        ticket.game = QStringLiteral("euromillions-2016");
        ticket.main = main;
        ticket.extra = stars;
        ticket.firstDate = ticket.lastDate = QDate(2025, 6, 6);
        QVERIFY(store.AddTicket(ticket));
        QString error;
        const std::optional<TicketWins> wins = CheckStoredTickets(store, Games(), {}, &error);
        QVERIFY2(wins, qPrintable(error));
        QCOMPARE(wins->wins.size(), 1);
        QCOMPARE(wins->wins[0].tier.text, tier);
        QCOMPARE(WinPaysText(wins->wins[0]), pays);
    }

    // The ledger adds a shared prize at its draw's amount in the price's currency; one in
    // forints stays a prize of unknown amount beside euros spent.
    void ledgerCountsAmountsInThePricesCurrency() {
        QTemporaryDir dir;
        TicketStore store;
        QVERIFY(store.Open(dir.filePath(QStringLiteral("orvanta.db"))));
        QVERIFY(!ImportReal(store, "hu-eurojackpot.csv", HungarianColumns(), "yyyy.MM.dd.", false,
                            QStringLiteral("eurojackpot"))
                     .Failed());
        const QDate date(2023, 7, 7); // 9 18 20 40 41, Euro numbers 3 9
        for (const QList<int>& euro : {QList<int>{3, 1}, QList<int>{1, 2}}) {
            StoredTicket ticket;
            ticket.game = QStringLiteral("eurojackpot-2022");
            ticket.main = {9, 18, 20, 40, 41};
            ticket.extra = euro;
            ticket.firstDate = ticket.lastDate = date;
            QVERIFY(store.AddTicket(ticket));
        }
        const std::optional<QList<LedgerRow>> rows = BuildLedger(store, Games(), date, date);
        QVERIFY(rows);
        QCOMPARE(rows->size(), 1);
        QCOMPARE(rows->front().playsWon, qint64{2});
        QCOMPARE(rows->front().won, qint64{61063700});
        QCOMPARE(rows->front().unknownPrizes, 1);
        QCOMPARE(rows->front().spent, qint64{400});
    }

    // The same draw again adds the amounts it lacks; another amount for a tier is a conflict
    // that leaves the stored draw as it was; a removed draw takes its amounts with it.
    void storedAmountsAreAddedToNeverReplaced() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("orvanta.db"));
        TicketStore store;
        QVERIFY(store.Open(path));
        const auto storedPrizes = [&store] {
            return store.Prizes(QStringLiteral("euromillions-2016")).value({QDate(2025, 6, 6), 0});
        };
        QCOMPARE(store.AddDraw(EuroDraw({NotKnown(0, "the file gives 0"), Known(1, 10000)})),
                 TicketStore::AddResult::Added);
        QCOMPARE(store.AddDraw(EuroDraw({Known(0, 50000), Known(2, 700), NotKnown(1, "unread")})),
                 TicketStore::AddResult::AlreadyStored);
        const QList<TierPrize> merged{Known(0, 50000), Known(1, 10000), Known(2, 700)};
        QCOMPARE(storedPrizes(), merged);
        struct Case {
            const char* name;
            QList<TierPrize> prizes;
        };
        for (const Case& conflict : {Case{"another amount", {Known(3, 100), Known(1, 10100)}},
                                     Case{"another currency", {Known(1, 10000, "HUF")}}}) {
            QCOMPARE(store.AddDraw(EuroDraw(conflict.prizes)), TicketStore::AddResult::Conflict);
            QVERIFY2(storedPrizes() == merged, conflict.name);
        }
        // Typed amounts go through the same rule.
        QString error;
        const GameList games = Games();
        const Game& game = *games.Find(QStringLiteral("euromillions-2016"))->game;
        const std::optional<TierPrize> typed = TypedPrize(game, QStringLiteral("4 + 2 lucky stars"),
                                                          QStringLiteral("1 305,60"), error);
        QVERIFY2(typed, qPrintable(error));
        QCOMPARE(*typed, Known(3, 130560));
        QCOMPARE(store.AddDraw(EuroDraw({*typed})), TicketStore::AddResult::AlreadyStored);
        QCOMPARE(storedPrizes().size(), 4);

        QVERIFY(store.ReplaceDraw(EuroDraw({})));
        QVERIFY(storedPrizes().isEmpty());
        QCOMPARE(QueryInt(path, "SELECT count(*) FROM draw_prizes"), qint64{0});
    }

    void typedAmountsAreChecked_data() {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("tier");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("error");
        QTest::addRow("by place") << "euromillions-2016"
                                  << "2"
                                  << "2737810,60"
                                  << "";
        QTest::addRow("no such place")
            << "euromillions-2016"
            << "14"
            << "10"
            << "Europe: EuroMillions has no tier 14: its tiers are 1 to 13";
        QTest::addRow("no such tier") << "euromillions-2016"
                                      << "6 + 2"
                                      << "10"
                                      << "Europe: EuroMillions has no tier \"6 + 2\"";
        QTest::addRow("unreadable") << "euromillions-2016"
                                    << "2"
                                    << "lots"
                                    << "the amount for 5 + 1 Lucky Star: \"lots\" is not an amount";
        QTest::addRow("a fixed tier")
            << "uk-lotto-2015"
            << "Match 3"
            << "25"
            << "the tier Match 3 of UK: Lotto pays 30.00 GBP in every draw";
    }
    void typedAmountsAreChecked() {
        QFETCH(QString, game);
        QFETCH(QString, tier);
        QFETCH(QString, amount);
        QFETCH(QString, error);
        const GameList games = Games();
        const GameList::Entry* entry = games.Find(game);
        QVERIFY(entry && entry->game);
        QString message;
        const std::optional<TierPrize> prize = TypedPrize(*entry->game, tier, amount, message);
        QCOMPARE(message, error);
        QCOMPARE(prize.has_value(), error.isEmpty());
    }

    // Several amounts in the one text a window's field holds.
    void typedListsAreRead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<TierPrize>>("expected");
        QTest::addColumn<QString>("error");
        QTest::addRow("two tiers") << " 2=2737810,60; 4 + 2 Lucky Stars = 1 305,60 ;"
                                   << QList<TierPrize>{Known(1, 273781060), Known(3, 130560)} << "";
        QTest::addRow("none") << "  " << QList<TierPrize>{} << "";
        QTest::addRow("no tier") << "1305,60" << QList<TierPrize>{}
                                 << "\"1305,60\" gives no tier: type it as TIER=AMOUNT, such as "
                                    "2=1305,60";
        QTest::addRow("a tier twice") << "2=10; 5 + 1 Lucky Star=11" << QList<TierPrize>{}
                                      << "the tier 5 + 1 Lucky Star is given twice";
    }
    void typedListsAreRead() {
        QFETCH(QString, text);
        QFETCH(QList<TierPrize>, expected);
        QFETCH(QString, error);
        const GameList games = Games();
        QString message;
        const std::optional<QList<TierPrize>> prizes =
            TypedPrizes(*games.Find(QStringLiteral("euromillions-2016"))->game, text, message);
        QCOMPARE(message, error);
        QCOMPARE(prizes.value_or(QList<TierPrize>{}), expected);
    }

    // A file from before the amounts were kept keeps its draws, tickets and claims, and
    // takes amounts from then on.
    void fileFromBeforeAmountsIsBroughtForward() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("orvanta.db"));
        {
            TicketStore store;
            QVERIFY(store.Open(path));
        }
        RunSql(path, "DROP TABLE draw_prizes;"
                     "INSERT INTO games VALUES('euromillions-2016');"
                     "INSERT INTO draws(game, draw_date, main, extra, source, stored_at) VALUES("
                     "'euromillions-2016', '2025-06-06', '30,29,21,20,35', '2,12', 'typed', "
                     "'2025-06-07T10:00:00.000Z');"
                     "INSERT INTO tickets(game, main, extra, added, origin) VALUES("
                     "'euromillions-2016', '20,21,29,30,35', '2,5', '2025-06-01T10:00:00', "
                     "'typed');"
                     "INSERT INTO claims VALUES(1, '2025-06-06', 0, '2025-06-08T10:00:00');"
                     "PRAGMA user_version = 5;");
        TicketStore store;
        QVERIFY(store.Open(path));
        QCOMPARE(store.CurrentState(), TicketStore::State::Ready);
        QCOMPARE(QueryInt(path, "PRAGMA user_version"), qint64{TicketStore::SchemaVersion()});
        QCOMPARE(store.Draws(QStringLiteral("euromillions-2016")).size(), 1);
        QCOMPARE(store.Tickets().size(), 1);
        QCOMPARE(store.Claims().size(), 1);
        QVERIFY(store.Prizes(QStringLiteral("euromillions-2016")).isEmpty());
        QCOMPARE(store.AddDraw(EuroDraw({Known(1, 273781060)})),
                 TicketStore::AddResult::AlreadyStored);
        QString error;
        const std::optional<TicketWins> wins = CheckStoredTickets(store, Games(), {}, &error);
        QVERIFY2(wins, qPrintable(error));
        QCOMPARE(wins->wins.size(), 1);
        QVERIFY(wins->wins[0].claimed);
        QCOMPARE(WinPaysText(wins->wins[0]), "2,737,810.60 EUR");
    }
};

QTEST_GUILESS_MAIN(TestDrawPrizes)
#include "test_drawprizes.moc"
