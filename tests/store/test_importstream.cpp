// Imports read from a file a piece at a time: the pieces' edges may fall anywhere without
// changing what is read, a cancel or a broken file keeps nothing, and the problem lists of a
// file stay short however many rows are bad.
#include "store/ResultColumns.h"
#include "store/ResultImport.h"
#include "tests/support/Files.h"
#include "tests/support/SqlFile.h"

#include <QLocale>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::RunSql;
using TestSupport::WriteBytes;

namespace {

QList<DrawEra> LottoEras() {
    DrawEra era;
    era.game = QStringLiteral("uk-lotto-2015");
    era.family = QStringLiteral("uk-lotto");
    era.from = QDate(2015, 10, 10);
    era.mainCount = 6;
    era.mainHigh = 59;
    era.bonus = true;
    return {era};
}

const QByteArray kHeader = "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,"
                           "Ball Set,Machine,Raffles,DrawNumber";

QByteArray Date(const QDate& date) {
    return QLocale::c().toString(date, QStringLiteral("dd-MMM-yyyy")).toLatin1();
}

// A draw a day from 2016 on, numbers that differ with `shift`.
QByteArray Row(int day, int shift = 0, const QByteArray& machine = "Arthur",
               const QByteArray& raffles = "\"ABC,DEF\"") {
    QByteArray row = Date(QDate(2016, 1, 1).addDays(day));
    for (int ball = 0; ball < 7; ++ball)
        row += ',' + QByteArray::number((day + shift + ball * 7) % 59 + 1);
    return row + ",1," + machine + ',' + raffles + ',' + QByteArray::number(day);
}

// Rows meant to meet a piece's edge in every way: characters of two, three and four bytes,
// quoted fields holding line breaks of each kind, every kind of line break, and refused rows
// after them, whose line numbers show that no line break was counted twice or missed.
QString EdgeText() {
    QString text = QString::fromLatin1(kHeader + "\r\n");
    const QStringList machines{QStringLiteral("Mérlin"), QStringLiteral("Lancelot €"),
                               QStringLiteral("Arthur"), QStringLiteral("Gu🎱inevere")};
    const QStringList raffles{QStringLiteral("\"ABC,\r\nDEF\""), QStringLiteral("\"A\nB\rC\""),
                              QStringLiteral("XYZ"), QStringLiteral("\"say \"\"é\"\"\"")};
    const QStringList ends{QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};
    for (int day = 0; day < 24; ++day) {
        QString row = QString::fromLatin1(Row(day));
        const qsizetype machine = row.indexOf(u"Arthur");
        row.replace(machine, 6, machines[day % machines.size()]);
        row.replace(QStringLiteral("\"ABC,DEF\""), raffles[day % raffles.size()]);
        if (day % 7 == 3)
            row.replace(row.indexOf(u','), 1, QStringLiteral(",x")); // "x12" is no number
        if (day % 7 == 5)
            row = QStringLiteral("31-Feb-2016,1,2,3,4,5,6,7,1,Arthur,XYZ,0");
        text += row + ends[day % ends.size()];
    }
    return text; // the last row ends with its line break, as most files do
}

QByteArray Encoded(const QString& text, const QString& encoding) {
    if (encoding == u"UTF-8")
        return text.toUtf8();
    if (encoding == u"UTF-8 with BOM")
        return "\xEF\xBB\xBF" + text.toUtf8();
    if (encoding == u"windows-1252") {
        QStringEncoder windows("windows-1252");
        return windows(text);
    }
    const bool little = encoding.startsWith(u"UTF-16LE");
    QStringEncoder utf16(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    const QByteArray mark = little ? "\xFF\xFE" : "\xFE\xFF";
    return (encoding.endsWith(u"BOM") ? mark : QByteArray()) + QByteArray(utf16(text));
}

// What an import gives, and what it left in the store, as one text to compare.
QString Outcome(const ImportReport& report, TicketStore& store) {
    QStringList lines;
    lines << QStringLiteral("layout %1, error \"%2\", cancelled %3")
                 .arg(int(report.layout))
                 .arg(report.error)
                 .arg(report.cancelled);
    lines << QStringLiteral("added %1, already %2, conflicts %3+%4, refused %5+%6")
                 .arg(report.added)
                 .arg(report.alreadyStored)
                 .arg(report.conflicts.size())
                 .arg(report.moreConflicts)
                 .arg(report.refused.size())
                 .arg(report.moreRefused);
    for (const RowProblem& problem : report.refused)
        lines << QStringLiteral("refused %1: %2").arg(problem.line).arg(problem.reason);
    for (const RowProblem& problem : report.conflicts)
        lines << QStringLiteral("conflict %1: %2").arg(problem.line).arg(problem.reason);
    for (const StoredDraw& draw : store.Draws(QStringLiteral("uk-lotto-2015")))
        lines << QStringLiteral("%1 %2 %3 %4 #%5")
                     .arg(draw.date.toString(Qt::ISODate), NumbersText(draw.main))
                     .arg(draw.bonus.value_or(-1))
                     .arg(draw.sequence)
                     .arg(draw.drawNumber.value_or(-1));
    return lines.join(u'\n');
}

struct Imported {
    ImportReport report;
    QString outcome;
};

Imported ImportInPieces(const QByteArray& bytes, qsizetype pieceSize,
                        const ImportProgress& progress = {}) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.csv"));
    WriteBytes(path, bytes);
    TicketStore store;
    if (!store.Open(dir.filePath(QStringLiteral("orvanta.db"))))
        return {};
    Imported imported;
    imported.report = ImportResultFile(store, path, LottoEras(), {}, progress, pieceSize);
    imported.outcome = Outcome(imported.report, store);
    return imported;
}

// A file of no known layout, read through the columns date=1, main=2-7, bonus=8.
const QByteArray kColumnsHeader = "datum;g1;g2;g3;g4;g5;g6;plus";

QByteArray ColumnsRow(int day) {
    QByteArray row = QDate(2016, 1, 1).addDays(day).toString(Qt::ISODate).toLatin1();
    for (int ball = 0; ball < 7; ++ball)
        row += ';' + QByteArray::number((day + ball * 7) % 59 + 1);
    return row;
}

QByteArray ColumnsFile(int rows) {
    QByteArray bytes = kColumnsHeader + "\r\n";
    for (int day = 0; day < rows; ++day)
        bytes += ColumnsRow(day) + "\r\n";
    return bytes;
}

ColumnChoice LottoColumns(const QString& columns = QStringLiteral("date=1,main=2-7,bonus=8")) {
    QString error;
    return ParseColumnChoice(columns, QStringLiteral("iso"), {}, true, &error).value();
}

} // namespace

class TestImportStream : public QObject {
    Q_OBJECT
private slots:
    // However small the pieces, and wherever their edges fall (inside a character, a UTF-16
    // unit, a quoted field's line break or a CRLF), the file reads as it does whole.
    void pieceEdgesChangeNothing_data() {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<int>("pieceSize");
        for (const char* encoding : {"UTF-8", "UTF-8 with BOM", "UTF-16LE with BOM",
                                     "UTF-16BE with BOM", "UTF-16LE", "UTF-16BE", "windows-1252"})
            for (int pieceSize : {1, 2, 3, 5, 7, 64})
                QTest::addRow("%s in pieces of %d", encoding, pieceSize)
                    << QString::fromLatin1(encoding) << pieceSize;
    }
    void pieceEdgesChangeNothing() {
        QFETCH(QString, encoding);
        QFETCH(int, pieceSize);
        const QByteArray bytes = Encoded(EdgeText(), encoding);
        const Imported whole = ImportInPieces(bytes, bytes.size());
        // The whole file is right to begin with: every row but the refused ones stored, and
        // those refused at the lines they start on.
        QVERIFY2(!whole.report.Failed(), qPrintable(whole.report.error));
        QCOMPARE(whole.report.added, 24 - 6);
        QList<int> refusedLines;
        for (const RowProblem& problem : whole.report.refused)
            refusedLines << problem.line;
        QCOMPARE(refusedLines, (QList<int>{8, 11, 19, 21, 29, 33}));
        QCOMPARE(ImportInPieces(bytes, pieceSize).outcome, whole.outcome);
    }

    // The encoding is chosen from the whole file, not its first piece: a single byte that is
    // not UTF-8 near the end makes all of it the Windows code page, as it does read whole.
    void encodingIsTheWholeFiles() {
        QByteArray bytes = kHeader + "\r\n" + Row(0, 0, "M\xC3\xA9rlin") + "\r\n";
        for (int day = 1; day < 200; ++day)
            bytes += Row(day) + "\r\n";
        bytes += "D\xE9" + Row(200) + "\r\n";
        const Imported whole = ImportInPieces(bytes, bytes.size());
        QVERIFY2(!whole.report.Failed(), qPrintable(whole.report.error));
        QCOMPARE(whole.report.added, 200);
        QCOMPARE(whole.report.refused.size(), 1);
        QVERIFY2(whole.report.refused.front().reason.startsWith(u"the date \"D\u00e9"),
                 qPrintable(whole.report.refused.front().reason));
        QCOMPARE(ImportInPieces(bytes, 100).outcome, whole.outcome);
    }

    // progress() hears of each piece; false from it stops the import, and nothing of the file
    // is kept, whatever was stored of it before. The store is free for the next import.
    void cancelKeepsNothing() {
        QByteArray bytes = kHeader + "\r\n";
        for (int day = 0; day < 100; ++day)
            bytes += Row(day) + "\r\n";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.csv"));
        WriteBytes(path, bytes);
        TicketStore store;
        QVERIFY(store.Open(dir.filePath(QStringLiteral("orvanta.db"))));
        StoredDraw typed;
        typed.game = QStringLiteral("uk-lotto-2015");
        typed.date = QDate(2015, 12, 1);
        typed.main = {1, 2, 3, 4, 5, 6};
        typed.bonus = 7;
        QCOMPARE(store.AddDraw(typed), TicketStore::AddResult::Added);

        const qsizetype pieceSize = 1024;
        QList<qint64> told;
        const ImportReport cancelled = ImportResultFile(
            store, path, LottoEras(), {},
            [&told, &bytes](qint64 done, qint64 total) {
                told << done;
                return total == bytes.size() && told.size() < 2;
            },
            pieceSize);
        QCOMPARE(told, (QList<qint64>{pieceSize, 2 * pieceSize}));
        QVERIFY(cancelled.cancelled);
        QVERIFY(!cancelled.Failed());
        QCOMPARE(cancelled.added, 0);
        QVERIFY(cancelled.refused.isEmpty());
        QCOMPARE(store.Draws(QStringLiteral("uk-lotto-2015")).size(), 1);
        QVERIFY(store.Imports().isEmpty());

        qint64 last = 0;
        const ImportReport again =
            ImportResultFile(store, path, LottoEras(), {}, [&last](qint64 done, qint64) {
                last = done;
                return true;
            });
        QCOMPARE(again.added, 100);
        QCOMPARE(last, bytes.size());
        QCOMPARE(store.Draws(QStringLiteral("uk-lotto-2015")).size(), 101);
    }

    // A file found broken after many rows were stored keeps none of them: they were all in
    // the file's one change. A quote left open is told by the line it opened on, and found
    // before the rest of the file is held as one field.
    void brokenFileKeepsNothing_data() {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QString>("error");
        QTest::addRow("a quote open at the end")
            << QByteArray(Row(3000) + ",\"open\r\n")
            << "line 3002: a quoted field is not closed properly";
        QTest::addRow("a quote open before 2 MB")
            << QByteArray("01-Jan-2030,\"" + QByteArray(2 * 1024 * 1024, 'x'))
            << "line 3002: a quoted field is not closed properly";
        QTest::addRow("a field of 2 MB")
            << QByteArray("01-Jan-2030," + QByteArray(2 * 1024 * 1024, 'x'))
            << "line 3002: a field is longer than 1 MB";
    }
    void brokenFileKeepsNothing() {
        QFETCH(QByteArray, tail);
        QFETCH(QString, error);
        QByteArray bytes = kHeader + "\r\n";
        for (int day = 0; day < 3000; ++day)
            bytes += Row(day) + "\r\n";
        bytes += tail;
        const Imported imported = ImportInPieces(bytes, 4096);
        QCOMPARE(imported.report.error, error);
        QCOMPARE(imported.report.added, 0);
        QVERIFY(!imported.outcome.contains(u"2016-01-01"));
    }

    // A store that fails in the middle of a file (here a trigger refuses one draw, far
    // into it) keeps none of the draws stored before, nor a record of the import.
    void storeFailureKeepsNothing() {
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("orvanta.db"));
        {
            TicketStore made;
            QVERIFY(made.Open(database));
        }
        RunSql(database, "CREATE TRIGGER refuse BEFORE INSERT ON draws WHEN NEW.draw_number = "
                         "2500 BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
        QByteArray bytes = kHeader + "\r\n";
        for (int day = 0; day < 3000; ++day)
            bytes += Row(day) + "\r\n";
        const QString path = dir.filePath(QStringLiteral("results.csv"));
        WriteBytes(path, bytes);
        TicketStore store;
        QVERIFY(store.Open(database));
        const ImportReport report = ImportResultFile(store, path, LottoEras(), {}, {}, 4096);
        QVERIFY2(report.error.contains(u"refused by the test"), qPrintable(report.error));
        QCOMPARE(report.added, 0);
        QVERIFY(store.Draws(QStringLiteral("uk-lotto-2015")).isEmpty());
        QVERIFY(store.Imports().isEmpty());
    }

    // A file of many bad rows lists the first of each kind, in the order of the file, and
    // counts the rest; its good rows are stored all the same.
    void problemListsAreBounded() {
        QTemporaryDir dir;
        TicketStore store;
        QVERIFY(store.Open(dir.filePath(QStringLiteral("orvanta.db"))));
        const int conflicting = 1500;
        const int refused = 2500;
        QByteArray first = kHeader + "\r\n";
        QByteArray second = kHeader + "\r\n";
        for (int day = 0; day < conflicting; ++day) {
            first += Row(day) + "\r\n";
            second += Row(day, 1) + "\r\n";
        }
        for (int day = 0; day < refused; ++day)
            second += Row(conflicting + day).replace(0, 2, "99") + "\r\n";
        second += Row(conflicting + refused) + "\r\n";
        const QString firstPath = dir.filePath(QStringLiteral("first.csv"));
        const QString secondPath = dir.filePath(QStringLiteral("second.csv"));
        WriteBytes(firstPath, first);
        WriteBytes(secondPath, second);
        QCOMPARE(ImportResultFile(store, firstPath, LottoEras()).added, conflicting);

        const ImportReport report = ImportResultFile(store, secondPath, LottoEras());
        QVERIFY2(!report.Failed(), qPrintable(report.error));
        QCOMPARE(report.added, 1);
        const qsizetype kept = ImportReport::kKeptProblems;
        QCOMPARE(report.conflicts.size(), kept);
        QCOMPARE(report.conflicting.size(), kept);
        QCOMPARE(report.ConflictCount(), qint64(conflicting));
        QCOMPARE(report.refused.size(), kept);
        QCOMPARE(report.RefusedCount(), qint64(refused));
        QCOMPARE(report.conflicts.front().line, 2);
        QCOMPARE(report.conflicts.back().line, 1 + int(kept));
        QCOMPARE(report.conflicting.back().date, QDate(2016, 1, 1).addDays(kept - 1));
        QCOMPARE(report.refused.front().line, 2 + conflicting);
        QCOMPARE(report.refused.back().line, 1 + conflicting + int(kept));
        QVERIFY2(report.refused.front().reason.contains(u"cannot be read"),
                 qPrintable(report.refused.front().reason));
    }

    // A file read through a choice of columns that does not fit it, or that is broken, fails
    // with the reason it fails with when read whole, and nothing of it is kept: the file's
    // own faults come before the choice's, and those before the game's.
    void columnsFileFailsAsWhole_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("error");
        const QString fits = QStringLiteral("date=1,main=2-7,bonus=8");
        const QByteArray open = ColumnsFile(3000) + "2030-01-01;\"open\r\n";
        QTest::addRow("empty") << QByteArray() << fits << "uk-lotto"
                               << "the file is empty";
        QTest::addRow("blank lines only") << QByteArray("\r\n\r\n") << fits << "uk-lotto"
                                          << "the file is empty";
        QTest::addRow("a column past the last") << ColumnsFile(10) << "date=1,main=2-7,bonus=9"
                                                << "uk-lotto"
                                                << "there is no column 9: the file has 8";
        QTest::addRow("a name the header lacks")
            << ColumnsFile(10) << "date=datum,main=g1-g6,bonus=bonus"
            << "uk-lotto"
            << "the header has no column \"bonus\"";
        QTest::addRow("a quote open after many rows")
            << open << fits << "uk-lotto"
            << "line 3002: a quoted field is not closed properly";
        QTest::addRow("a quote open, and a column past the last")
            << open << "date=1,main=2-7,bonus=9"
            << "uk-lotto"
            << "line 3002: a quoted field is not closed properly";
        QTest::addRow("no game named") << ColumnsFile(10) << fits << ""
                                       << "a plain result file needs the game named (--lottery)";
        QTest::addRow("a game not known") << ColumnsFile(10) << fits << "nowhere-lotto"
                                          << "no game \"nowhere-lotto\" is known";
    }
    void columnsFileFailsAsWhole() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, columns);
        QFETCH(QString, game);
        QFETCH(QString, error);
        const ColumnChoice choice = LottoColumns(columns);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.csv"));
        WriteBytes(path, bytes);
        TicketStore whole;
        QVERIFY(whole.Open(dir.filePath(QStringLiteral("whole.db"))));
        QCOMPARE(
            ImportContents(whole, ReadWithColumns(bytes, choice), path, LottoEras(), game).error,
            error);
        TicketStore store;
        QVERIFY(store.Open(dir.filePath(QStringLiteral("orvanta.db"))));
        const ImportReport report =
            ImportFileWithColumns(store, path, choice, LottoEras(), game, {}, 4096);
        QCOMPARE(report.error, error);
        QCOMPARE(report.added, 0);
        QVERIFY(report.refused.isEmpty());
        QVERIFY(store.Draws(QStringLiteral("uk-lotto-2015")).isEmpty());
        QVERIFY(store.Imports().isEmpty());
    }

    // A cancel of a file read through a choice of columns keeps nothing of it either, and
    // leaves the store free to take the file again.
    void columnsCancelKeepsNothing() {
        const QByteArray bytes = ColumnsFile(200);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.csv"));
        WriteBytes(path, bytes);
        TicketStore store;
        QVERIFY(store.Open(dir.filePath(QStringLiteral("orvanta.db"))));
        const qsizetype pieceSize = 1024;
        QList<qint64> told;
        const ImportReport cancelled = ImportFileWithColumns(
            store, path, LottoColumns(), LottoEras(), QStringLiteral("uk-lotto"),
            [&told, &bytes](qint64 done, qint64 total) {
                told << done;
                return total == bytes.size() && told.size() < 3;
            },
            pieceSize);
        QCOMPARE(told, (QList<qint64>{pieceSize, 2 * pieceSize, 3 * pieceSize}));
        QVERIFY(cancelled.cancelled);
        QVERIFY(!cancelled.Failed());
        QCOMPARE(cancelled.added, 0);
        QVERIFY(store.Draws(QStringLiteral("uk-lotto-2015")).isEmpty());
        QVERIFY(store.Imports().isEmpty());

        const ImportReport again = ImportFileWithColumns(store, path, LottoColumns(), LottoEras(),
                                                         QStringLiteral("uk-lotto"));
        QVERIFY2(!again.Failed(), qPrintable(again.error));
        QCOMPARE(again.added, 200);
        QCOMPARE(store.Draws(QStringLiteral("uk-lotto-2015")).size(), 200);
    }

    // Rows the columns cannot read and rows no draw of the game are listed as far as the
    // bound and counted past it, as for the known layouts.
    void columnsProblemListsAreBounded() {
        QByteArray bytes = ColumnsFile(1);
        const int unread = 700;
        const int refused = 800;
        for (int row = 0; row < unread; ++row)
            bytes += "2016-02-30" + ColumnsRow(row).mid(10) + "\r\n";
        for (int row = 0; row < refused; ++row)
            bytes += ColumnsRow(row).replace(0, 2, "99") + "\r\n";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.csv"));
        WriteBytes(path, bytes);
        TicketStore store;
        QVERIFY(store.Open(dir.filePath(QStringLiteral("orvanta.db"))));
        const ImportReport report = ImportFileWithColumns(store, path, LottoColumns(), LottoEras(),
                                                          QStringLiteral("uk-lotto"), {}, 4096);
        QVERIFY2(!report.Failed(), qPrintable(report.error));
        QCOMPARE(report.added, 1);
        QCOMPARE(report.refused.size(), ImportReport::kKeptProblems);
        QCOMPARE(report.RefusedCount(), qint64(unread + refused));
        QCOMPARE(report.refused.front().line, 3);
        QCOMPARE(report.refused.back().line, 2 + int(ImportReport::kKeptProblems));
        QVERIFY2(report.refused.front().reason.startsWith(u"the date \"2016-02-30\""),
                 qPrintable(report.refused.front().reason));
        QVERIFY2(report.refused.back().reason.contains(u"in the future"),
                 qPrintable(report.refused.back().reason));
    }
};

QTEST_GUILESS_MAIN(TestImportStream)
#include "test_importstream.moc"
