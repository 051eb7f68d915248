#include "store/TicketStore.h"
#include "tests/support/Files.h"
#include "tests/support/SqlFile.h"

#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using TestSupport::ReadBytes;
using TestSupport::RunSql;
using TestSupport::WriteBytes;

namespace {

StoredDraw LottoDraw(const QDate& date, QList<int> main, int bonus) {
    StoredDraw draw;
    draw.game = QStringLiteral("uk-lotto-2015");
    draw.date = date;
    draw.main = std::move(main);
    draw.bonus = bonus;
    draw.source = QStringLiteral("typed");
    return draw;
}

// Every name in the folder with its bytes (a folder's as empty), to show that nothing was
// made, changed or left behind in it.
QMap<QString, QByteArray> FolderContents(const QString& folder) {
    QMap<QString, QByteArray> contents;
    const QDir dir(folder);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        contents.insert(entry.fileName(), entry.isFile() ? ReadBytes(entry.filePath()) : "");
    return contents;
}

qint64 UserVersion(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
    const qint64 version =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return version;
}

} // namespace

class TestTicketStore : public QObject {
    Q_OBJECT
private slots:
    void newFileHasTheCurrentSchema() {
        QTemporaryDir dir;
        const QString path = dir.filePath("orvanta.db");
        TicketStore store;
        QVERIFY(store.Open(path));
        QCOMPARE(store.CurrentState(), TicketStore::State::Ready);
        QVERIFY(store.Message().isEmpty());
        store.Close();
        QCOMPARE(UserVersion(path), qint64{TicketStore::SchemaVersion()});
        // Write-ahead logging is a property of the file, so a second opening sees it.
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
        QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))),
                 QByteArray("wal"));
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    void drawsAreAddedOnceAndConflictsKeepTheStoredOne() {
        QTemporaryDir dir;
        TicketStore store;
        QVERIFY(store.Open(dir.filePath("orvanta.db")));
        const StoredDraw draw = LottoDraw(QDate(2024, 6, 12), {59, 40, 13, 42, 41, 51}, 5);
        QCOMPARE(store.AddDraw(draw), TicketStore::AddResult::Added);
        QCOMPARE(store.AddDraw(draw), TicketStore::AddResult::AlreadyStored);
        StoredDraw other = draw;
        other.main[0] = 58;
        QCOMPARE(store.AddDraw(other), TicketStore::AddResult::Conflict);

        const std::optional<StoredDraw> stored = store.Draw(draw.game, draw.date);
        QVERIFY(stored);
        QVERIFY(stored->SameResult(draw));
        QCOMPARE(stored->main, (QList<int>{59, 40, 13, 42, 41, 51})); // draw order kept
        QCOMPARE(store.Draws(draw.game).size(), 1);
        QCOMPARE(store.Draws(draw.game, QDate(2024, 6, 13)).size(), 0);
    }

    // An import is undone as a whole, taking only what it added; a mistyped draw is mended
    // or taken away in one change.
    void importsAreUndoneAndDrawsMended() {
        QTemporaryDir dir;
        TicketStore store;
        QVERIFY(store.Open(dir.filePath("orvanta.db")));
        const StoredDraw typed = LottoDraw(QDate(2024, 6, 8), {1, 2, 3, 4, 5, 6}, 7);
        QCOMPARE(store.AddDraw(typed), TicketStore::AddResult::Added);
        const StoredDraw first = LottoDraw(QDate(2024, 6, 12), {59, 40, 13, 42, 41, 51}, 5);
        const StoredDraw second = LottoDraw(QDate(2024, 6, 15), {8, 9, 10, 11, 12, 13}, 14);
        QVERIFY(store.AddDraws({typed, first, second}, QStringLiteral("lotto.csv")));
        QVERIFY(store.AddDraws({first}, QStringLiteral("again.csv")));
        const QList<TicketStore::ImportRecord> imports = store.Imports();
        QCOMPARE(imports.size(), 2);
        QCOMPARE(imports[0].file, "lotto.csv");
        QCOMPARE(imports[0].added, 2); // the typed draw was there before it
        QCOMPARE(imports[1].added, 0);

        QCOMPARE(store.UndoImport(imports[0].id), 2);
        QCOMPARE(store.Draws(typed.game).size(), 1); // the typed draw stays
        QCOMPARE(store.Imports().size(), 1);
        QVERIFY(!store.UndoImport(imports[0].id));
        QCOMPARE(store.LastError(), QStringLiteral("there is no import %1").arg(imports[0].id));

        StoredDraw mended = typed;
        mended.main = {1, 2, 3, 4, 5, 9};
        QVERIFY(store.ReplaceDraw(typed, mended));
        QCOMPARE(store.Draw(typed.game, typed.date)->main, mended.main);
        QVERIFY(store.ReplaceDraw(mended));
        QVERIFY(store.Draws(typed.game).isEmpty());
        QVERIFY(!store.ReplaceDraw(mended));
    }

    void ticketsAreAddedListedAndRemoved() {
        QTemporaryDir dir;
        TicketStore store;
        QVERIFY(store.Open(dir.filePath("orvanta.db")));
        StoredTicket ticket;
        ticket.game = QStringLiteral("powerball-2015");
        ticket.main = {3, 11, 19, 27, 38};
        ticket.extra = {7};
        ticket.firstDate = QDate(2026, 12, 16);
        ticket.lastDate = QDate(2026, 12, 19);
        ticket.origin = TicketOrigin::QuickPicks;
        const std::optional<qint64> id = store.AddTicket(ticket);
        QVERIFY(id);
        const QList<StoredTicket> tickets = store.Tickets(ticket.game);
        QCOMPARE(tickets.size(), 1);
        QCOMPARE(tickets[0].main, ticket.main);
        QCOMPARE(tickets[0].extra, ticket.extra);
        QCOMPARE(tickets[0].lastDate, ticket.lastDate);
        QCOMPARE(tickets[0].origin, TicketOrigin::QuickPicks);
        QVERIFY(tickets[0].added.isValid());
        QCOMPARE(store.Tickets(QStringLiteral("other")).size(), 0);
        QVERIFY(store.RemoveTicket(*id));
        QVERIFY(!store.RemoveTicket(*id));
        QVERIFY(store.Tickets().isEmpty());
    }

    // Lines saved together are kept together: one the file refuses leaves none of them.
    void ticketsAddedTogetherAreAllOrNone() {
        QTemporaryDir dir;
        const QString path = dir.filePath("orvanta.db");
        TicketStore store;
        QVERIFY(store.Open(path));
        QList<StoredTicket> tickets(3);
        for (qsizetype i = 0; i < tickets.size(); ++i) {
            tickets[i].game = QStringLiteral("uk-lotto-2015");
            tickets[i].main = {int(i) + 1, 10, 20, 30, 40, 50};
            tickets[i].origin = TicketOrigin::Wheel;
        }
        QVERIFY(store.AddTickets(tickets));
        QCOMPARE(store.Tickets().size(), 3);

        RunSql(path, "CREATE TRIGGER refuse BEFORE INSERT ON tickets WHEN NEW.main LIKE '3,%' "
                     "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
        QVERIFY(!store.AddTickets(tickets));
        QVERIFY2(store.LastError().contains(QStringLiteral("refused by the test")),
                 qPrintable(store.LastError()));
        QCOMPARE(store.Tickets().size(), 3);
    }

    // A file from before the tickets existed gains them and keeps its draws.
    void olderFileIsBroughtForward() {
        QTemporaryDir dir;
        const QString path = dir.filePath("orvanta.db");
        RunSql(path, "CREATE TABLE games(id TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID;"
                     "CREATE TABLE draws(id INTEGER PRIMARY KEY, game TEXT NOT NULL REFERENCES "
                     "games(id), draw_date TEXT NOT NULL, draw_number INTEGER, main TEXT NOT "
                     "NULL, extra TEXT NOT NULL DEFAULT '', bonus INTEGER, source TEXT NOT NULL, "
                     "UNIQUE(game, draw_date));"
                     "INSERT INTO games VALUES('uk-lotto-2015');"
                     "INSERT INTO draws(game, draw_date, main, bonus, source) VALUES("
                     "'uk-lotto-2015', '2024-06-12', '59,40,13,42,41,51', 5, 'typed');"
                     "PRAGMA user_version = 1;");
        TicketStore store;
        QVERIFY(store.Open(path));
        QCOMPARE(store.CurrentState(), TicketStore::State::Ready);
        QCOMPARE(store.Draws(QStringLiteral("uk-lotto-2015")).size(), 1);
        StoredTicket ticket;
        ticket.game = QStringLiteral("uk-lotto-2015");
        ticket.main = {1, 2, 3, 4, 5, 6};
        QVERIFY(store.AddTicket(ticket));
        store.Close();
        QCOMPARE(UserVersion(path), qint64{TicketStore::SchemaVersion()});
    }

    void newerFileIsOnlyRead() {
        QTemporaryDir dir;
        const QString path = dir.filePath("orvanta.db");
        {
            TicketStore store;
            QVERIFY(store.Open(path));
            QCOMPARE(store.AddDraw(LottoDraw(QDate(2024, 6, 12), {1, 2, 3, 4, 5, 6}, 7)),
                     TicketStore::AddResult::Added);
        }
        RunSql(path, "PRAGMA user_version = 99");
        const QByteArray before = ReadBytes(path);

        TicketStore store;
        QVERIFY(store.Open(path));
        QCOMPARE(store.CurrentState(), TicketStore::State::ReadOnly);
        QVERIFY(store.Message().contains(path));
        QVERIFY(store.Message().contains(QStringLiteral("newer")));
        QCOMPARE(store.Draws(QStringLiteral("uk-lotto-2015")).size(), 1);
        QCOMPARE(store.AddDraw(LottoDraw(QDate(2024, 6, 15), {1, 2, 3, 4, 5, 7}, 8)),
                 TicketStore::AddResult::Failed);
        store.Close();
        QCOMPARE(UserVersion(path), qint64{99});
        QCOMPARE(ReadBytes(path), before);
    }

    // Whatever is wrong with the file, the store says so once, names the file, and leaves
    // every byte of it as it was.
    void unusableFilesAreReportedAndLeftAlone_data() {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("says");
        QTest::addRow("not a database") << QByteArray("text") << QStringLiteral("not a database");
        QTest::addRow("damaged") << QByteArray("damaged") << QStringLiteral("damaged");
        QTest::addRow("locked") << QByteArray("locked") << QStringLiteral("in use");
    }
    void unusableFilesAreReportedAndLeftAlone() {
        QFETCH(QByteArray, kind);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath("orvanta.db");
        sqlite3* holder = nullptr;
        if (kind == "text") {
            WriteBytes(path, QByteArray("DrawDate,Ball 1\r\n13-Sep-2017,4\r\n").repeated(200));
        } else {
            {
                TicketStore store;
                QVERIFY(store.Open(path));
                QList<StoredDraw> draws;
                for (int day = 0; day < 400; ++day)
                    draws << LottoDraw(QDate(2016, 1, 1).addDays(day), {1, 2, 3, 4, 5, 6}, 7);
                QVERIFY(store.AddDraws(draws));
            }
            RunSql(path, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE");
            if (kind == "damaged") {
                // Garbage over the middle of the file: the pages of the draws' table.
                QByteArray bytes = ReadBytes(path);
                QVERIFY(bytes.size() > 8192);
                bytes.replace(4096, 2048, QByteArray(2048, '\x5a'));
                WriteBytes(path, bytes);
            } else {
                QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &holder), SQLITE_OK);
                QCOMPARE(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE",
                                      nullptr, nullptr, nullptr),
                         SQLITE_OK);
            }
        }
        const QByteArray before = ReadBytes(path);

        TicketStore store;
        QVERIFY(!store.Open(path, 50));
        QCOMPARE(store.CurrentState(), TicketStore::State::Unavailable);
        QVERIFY2(store.Message().contains(says), qPrintable(store.Message()));
        QVERIFY(store.Message().contains(path));
        QVERIFY(!store.CanRead());
        QCOMPARE(store.AddDraw(LottoDraw(QDate(2024, 6, 12), {1, 2, 3, 4, 5, 6}, 7)),
                 TicketStore::AddResult::Failed);
        QVERIFY(store.Tickets().isEmpty());
        if (holder) {
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
        }
        QCOMPARE(ReadBytes(path), before);
    }

    // Names that are no plain file, files that are no store, and stores whose header is
    // damaged (one flipped byte of the schema version): each refused with its own reason,
    // with nothing made, changed or left beside it.
    void oddPlacesAreRefusedAndLeftAlone_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("says");
        const QString db = QStringLiteral("orvanta.db");
        QTest::addRow("negative version") << db << QByteArray("version") << "damaged";
        QTest::addRow("top bit of the version flipped") << db << QByteArray("flip 60") << "damaged";
        QTest::addRow("third byte of the version flipped")
            << db << QByteArray("flip 62") << "damaged";
        QTest::addRow("empty file") << db << QByteArray("empty") << "empty (0 bytes)";
        QTest::addRow("one byte") << db << QByteArray("byte") << "holds only 1 of the 512 bytes";
        QTest::addRow("in memory") << ":memory:" << QByteArray() << "not a plain file name";
        QTest::addRow("a resource") << ":/orvanta.db" << QByteArray() << "not a plain file name";
        QTest::addRow("a URI") << "file:orvanta.db?mode=memory" << QByteArray()
                               << "not a plain file name";
        QTest::addRow("a folder") << "folder" << QByteArray("folder") << "is a folder";
        QTest::addRow("a device") << "/dev/null" << QByteArray() << "not a regular file";
        QTest::addRow("a missing folder")
            << "missing/orvanta.db" << QByteArray() << "missing does not exist";
        QTest::addRow("a link to nothing")
            << "link.db" << QByteArray("dangling") << "a link to a file that does not exist";
    }
    void oddPlacesAreRefusedAndLeftAlone() {
        QFETCH(QString, name);
        QFETCH(QByteArray, kind);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("orvanta.db"));
        if (kind == "version" || kind.startsWith("flip")) {
            {
                TicketStore store;
                QVERIFY(store.Open(path));
                QVERIFY(store.AddTicket(StoredTicket{}));
            }
            if (kind == "version") {
                RunSql(path, "PRAGMA user_version = -5");
            } else {
                // The version is the four bytes from offset 60, most significant first.
                QByteArray bytes = ReadBytes(path);
                const qsizetype at = kind.mid(5).toInt();
                bytes[at] = char(bytes[at] ^ 0x80);
                WriteBytes(path, bytes);
            }
        } else if (kind == "empty" || kind == "byte") {
            WriteBytes(path, kind == "byte" ? QByteArray("\n") : QByteArray());
        } else if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        } else if (kind == "dangling") {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.db")),
                                dir.filePath(QStringLiteral("link.db"))));
        }
        const QMap<QString, QByteArray> before = FolderContents(dir.path());

        // Relative names are the folder's, as on a command line started there.
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        TicketStore store;
        const bool opened = store.Open(name, 50);
        QVERIFY(QDir::setCurrent(current));
        QVERIFY(!opened);
        QCOMPARE(store.CurrentState(), TicketStore::State::Unavailable);
        QVERIFY2(store.Message().contains(says), qPrintable(store.Message()));
        QVERIFY2(!store.Message().contains(QStringLiteral("Move it aside")) || says == "damaged",
                 qPrintable(store.Message()));
        QVERIFY(!store.AddTicket(StoredTicket{}));
        QCOMPARE(FolderContents(dir.path()), before);
    }

    // A flipped byte in an index page passes the quick check every opening runs, but would
    // let a second draw in for one game and date; the first change of an opening finds it,
    // writes nothing, and the file stays readable.
    void damageInAnIndexIsFoundBeforeWriting() {
        QTemporaryDir dir;
        const QString path = dir.filePath("orvanta.db");
        QList<StoredDraw> draws;
        // Few enough for the index of games and dates to fit in one page.
        for (int day = 0; day < 50; ++day)
            draws << LottoDraw(QDate(2016, 1, 1).addDays(day), {1, 2, 3, 4, 5, 6}, 7);
        {
            TicketStore store;
            QVERIFY(store.Open(path));
            QVERIFY(store.AddDraws(draws));
        }
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT rootpage FROM sqlite_master WHERE name = "
                           "'sqlite_autoindex_draws_1'",
                           -1, &statement, nullptr);
        QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
        const qint64 page = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        // The last date in the index made later still, so the index stays in order.
        QByteArray bytes = ReadBytes(path);
        const qsizetype begin = (page - 1) * 4096;
        const qsizetype at = bytes.mid(begin, 4096).lastIndexOf("2016-02-19");
        QVERIFY(at >= 0);
        bytes[begin + at + 8] = '2';
        WriteBytes(path, bytes);
        const QByteArray before = ReadBytes(path);

        TicketStore store;
        QVERIFY(store.Open(path));
        QCOMPARE(store.CurrentState(), TicketStore::State::Ready);
        QCOMPARE(store.AddDraw(draws.last()), TicketStore::AddResult::Failed);
        QCOMPARE(store.CurrentState(), TicketStore::State::ReadOnly);
        QVERIFY2(store.Message().contains(QStringLiteral("is damaged")),
                 qPrintable(store.Message()));
        QVERIFY2(store.LastError().contains(QStringLiteral("is damaged")),
                 qPrintable(store.LastError()));
        QVERIFY(!store.AddTicket(StoredTicket{}));
        QVERIFY(store.CanRead());
        QCOMPARE(store.Draws(QStringLiteral("uk-lotto-2015")).size(), draws.size());
        store.Close();
        QCOMPARE(ReadBytes(path), before);
    }

    // A file from before claims and stored times: its draws keep no time (they are never
    // new), and a draw stored after the step has one.
    void fileWithoutClaimsIsBroughtForward() {
        QTemporaryDir dir;
        const QString path = dir.filePath("orvanta.db");
        {
            TicketStore store;
            QVERIFY(store.Open(path));
        }
        RunSql(path, "DROP TABLE draw_prizes; DROP TABLE claims; DROP INDEX draws_by_stored;"
                     "ALTER TABLE draws DROP COLUMN stored_at;"
                     "INSERT INTO games VALUES('uk-lotto-2015');"
                     "INSERT INTO draws(game, draw_date, main, bonus, source) VALUES("
                     "'uk-lotto-2015', '2024-06-12', '59,40,13,42,41,51', 5, 'typed');"
                     "INSERT INTO tickets(game, main, added, origin) VALUES("
                     "'uk-lotto-2015', '1,2,3,4,5,6', '2024-06-01T10:00:00', 'typed');"
                     "PRAGMA user_version = 4;");
        TicketStore store;
        QVERIFY(store.Open(path));
        QCOMPARE(store.CurrentState(), TicketStore::State::Ready);
        const std::optional<StoredDraw> old = store.Draw("uk-lotto-2015", QDate(2024, 6, 12));
        QVERIFY(old);
        QVERIFY(old->stored.isNull());
        QVERIFY(store.SetClaimed(1, QDate(2024, 6, 12), 0, true));
        QCOMPARE(store.Claims().size(), 1);
        QCOMPARE(store.AddDraw(LottoDraw(QDate(2024, 6, 15), {1, 2, 3, 4, 5, 6}, 7)),
                 TicketStore::AddResult::Added);
        QVERIFY(store.Draw("uk-lotto-2015", QDate(2024, 6, 15))->stored.isValid());
        store.Close();
        QCOMPARE(UserVersion(path), qint64{TicketStore::SchemaVersion()});
    }

    // Each change stores its draws at one time, later than any before it: also when the
    // clock has gone back behind the newest stored time, and for the draw a mending stores.
    void everyChangeStoresItsDrawsLater() {
        QTemporaryDir dir;
        const QString path = dir.filePath("orvanta.db");
        TicketStore store;
        QVERIFY(store.Open(path));
        QVERIFY(store.AddDraws({LottoDraw(QDate(2024, 6, 12), {1, 2, 3, 4, 5, 6}, 7),
                                LottoDraw(QDate(2024, 6, 15), {1, 2, 3, 4, 5, 8}, 7)}));
        QList<StoredDraw> draws = store.Draws("uk-lotto-2015");
        QCOMPARE(draws.size(), 2);
        QVERIFY(draws[0].stored.isValid());
        QCOMPARE(draws[1].stored, draws[0].stored);
        const QDateTime first = draws[0].stored;

        QCOMPARE(store.AddDraw(LottoDraw(QDate(2024, 6, 19), {1, 2, 3, 4, 5, 9}, 7)),
                 TicketStore::AddResult::Added);
        QVERIFY(store.Draw("uk-lotto-2015", QDate(2024, 6, 19))->stored > first);

        // A time a clock set far ahead once wrote.
        store.Close();
        RunSql(path, "UPDATE draws SET stored_at = '2999-01-01T00:00:00.000Z'");
        QVERIFY(store.Open(path));
        const QDateTime ahead(QDate(2999, 1, 1), QTime(0, 0), Qt::UTC);
        QVERIFY(store.ReplaceDraw(*store.Draw("uk-lotto-2015", QDate(2024, 6, 12)),
                                  LottoDraw(QDate(2024, 6, 12), {1, 2, 3, 4, 5, 10}, 7)));
        QCOMPARE(store.Draw("uk-lotto-2015", QDate(2024, 6, 12))->stored, ahead.addMSecs(1));
        QCOMPARE(store.AddDraw(LottoDraw(QDate(2024, 6, 22), {1, 2, 3, 4, 5, 11}, 7)),
                 TicketStore::AddResult::Added);
        QCOMPARE(store.Draw("uk-lotto-2015", QDate(2024, 6, 22))->stored, ahead.addMSecs(2));
    }

    // A claim mark needs its ticket and a draw of the ticket's game on that date; it goes
    // with its ticket, and unmarking is no failure when nothing was marked.
    void claimsAreMarkedOnWinsThatExist_data() {
        QTest::addColumn<qint64>("ticket");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<QString>("error");
        QTest::addRow("stored") << qint64{1} << QDate(2024, 6, 12) << 0 << QString();
        QTest::addRow("no such ticket") << qint64{7} << QDate(2024, 6, 12) << 0 << "no ticket 7";
        QTest::addRow("no draw that day") << qint64{1} << QDate(2024, 6, 13) << 0
                                          << "no draw of ticket 1's game on 2024-06-13 is stored";
        QTest::addRow("no such extra draw")
            << qint64{1} << QDate(2024, 6, 12) << 1 << "on 2024-06-12, extra draw 1 is stored";
        QTest::addRow("a draw of another game")
            << qint64{2} << QDate(2024, 6, 12) << 0
            << "no draw of ticket 2's game on 2024-06-12 is stored";
    }
    void claimsAreMarkedOnWinsThatExist() {
        QFETCH(qint64, ticket);
        QFETCH(QDate, date);
        QFETCH(int, sequence);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("orvanta.db");
        TicketStore store;
        QVERIFY(store.Open(path));
        QCOMPARE(store.AddDraw(LottoDraw(QDate(2024, 6, 12), {1, 2, 3, 4, 5, 6}, 7)),
                 TicketStore::AddResult::Added);
        StoredTicket lotto;
        lotto.game = QStringLiteral("uk-lotto-2015");
        lotto.main = {1, 2, 3, 10, 11, 12};
        StoredTicket other = lotto;
        other.game = QStringLiteral("euromillions-2016");
        QVERIFY(store.AddTickets({lotto, other}));

        const bool marked = store.SetClaimed(ticket, date, sequence, true);
        QCOMPARE(marked, error.isEmpty());
        if (!marked) {
            QVERIFY2(store.LastError().contains(error), qPrintable(store.LastError()));
            QVERIFY(store.Claims().isEmpty());
            return;
        }
        // Twice is still one mark, and it outlives the opening.
        QVERIFY(store.SetClaimed(ticket, date, sequence, true));
        store.Close();
        QVERIFY(store.Open(path));
        bool ok = false;
        const QList<TicketStore::ClaimMark> marks = store.Claims(&ok);
        QVERIFY(ok);
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks[0].ticket, ticket);
        QCOMPARE(marks[0].date, date);
        QCOMPARE(marks[0].sequence, sequence);
        QVERIFY(marks[0].claimedAt.isValid());

        QVERIFY(store.SetClaimed(ticket, date, sequence, false));
        QVERIFY(store.Claims().isEmpty());
        QVERIFY(store.SetClaimed(ticket, date, sequence, false));
        QVERIFY(store.SetClaimed(ticket, date, sequence, true));
        QVERIFY(store.RemoveTicket(ticket));
        QVERIFY(store.Claims().isEmpty());
    }

    // The last check of each game is kept apart from every other game's.
    void lastChecksAreKeptByGame() {
        QTemporaryDir dir;
        const QString path = dir.filePath("orvanta.db");
        TicketStore store;
        QVERIFY(store.Open(path));
        QVERIFY(store.LastChecked("uk-lotto-2015").isNull());
        const QDateTime seen(QDate(2027, 1, 3), QTime(20, 15, 1, 250), Qt::UTC);
        QVERIFY(store.SetLastChecked({{"uk-lotto-2015", seen}, {"powerball-2015", {}}}));
        store.Close();
        QVERIFY(store.Open(path));
        QCOMPARE(store.LastChecked("uk-lotto-2015"), seen);
        QVERIFY(store.LastChecked("powerball-2015").isNull());
    }

    void readOnlyFileIsOnlyRead() {
        if (geteuid() == 0)
            QSKIP("root may write to any file, so a read-only file cannot be made here");
        QTemporaryDir dir;
        const QString path = dir.filePath("orvanta.db");
        {
            TicketStore store;
            QVERIFY(store.Open(path));
            QCOMPARE(store.AddDraw(LottoDraw(QDate(2024, 6, 12), {1, 2, 3, 4, 5, 6}, 7)),
                     TicketStore::AddResult::Added);
        }
        RunSql(path, "PRAGMA journal_mode = DELETE");
        QFile::setPermissions(path, QFile::ReadOwner);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        TicketStore store;
        QVERIFY(store.Open(path));
        QCOMPARE(store.CurrentState(), TicketStore::State::ReadOnly);
        QVERIFY(store.Message().contains(QStringLiteral("read-only")));
        QCOMPARE(store.Draws(QStringLiteral("uk-lotto-2015")).size(), 1);
        QVERIFY(!store.AddTicket(StoredTicket{}));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QTEST_GUILESS_MAIN(TestTicketStore)
#include "test_ticketstore.moc"
