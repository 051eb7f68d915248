/*
 * Checks the ledger window against sums worked out by hand. One store file is filled once, before
 * the tests, and most tests open a new window on it and read the result back from the child
 * widgets by object name, so renaming a widget breaks them. Data rows choose a lottery and a date
 * range, then compare the grid's cells and the sentence below it as exact text. Other tests
 * compare the chart with the same totals, open an empty or unreadable store, and measure whether
 * text fits.
 */
#include "DialogTestSupport.h"

#include "../store/LedgerRecord.h"

#include "dialogs/frmLedger.h"
#include "games/GameFolders.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineSeries>
#include <QTableWidget>
#include <QTest>

using namespace LedgerRecord;

namespace {

const QString kThunderball = QStringLiteral("uk-thunderball-2010");

// Returns a copy, because the loaded list lives no longer than the loop. An unknown id ends the
// whole run in qFatal, which does not return, so no value is needed after it.
Game ShippedGame(const QString& id) {
    for (const Game& game : GameFolders::Load({QStringLiteral(ORV_SHIPPED_GAMES_DIR)}).games)
        if (game.id == id)
            return game;
    qFatal("no shipped game %s", qPrintable(id));
}

// The order matters: the lottery box lists these two after "All lotteries", so index 1 is Lotto
// and index 2 is Thunderball.
GameList TestGames() {
    return GameList({}, {ShippedLotto(), ShippedGame(kThunderball)}, QDate(2025, 1, 1));
}

// The hand-worked record, and one Thunderball line that won Match 3 + Thunderball (£20) at
// £1 in its one draw.
void FillTwoGames(TicketStore& store) {
    FillRecord(store);
    StoredDraw draw;
    draw.game = kThunderball;
    draw.date = QDate(2024, 7, 5);
    draw.main = {1, 2, 3, 4, 5};
    draw.extra = {6};
    draw.source = QStringLiteral("typed");
    // A failing QVERIFY returns from this helper alone, but the failure is still recorded against
    // initTestCase, and Qt Test then runs none of the tests.
    QVERIFY(store.AddDraws({draw}));
    StoredTicket ticket;
    ticket.game = kThunderball;
    // Three of the five main numbers (1, 2, 3) and the extra number 6 match the draw above. No
    // dates are set on the ticket.
    ticket.main = {1, 2, 3, 30, 31};
    ticket.extra = {6};
    QVERIFY(store.AddTickets({ticket}));
}

// Each row of the grid as its cells, " | " between them.
QStringList GridRows(const frmLedger& window) {
    const auto* grid = window.findChild<QTableWidget*>(QStringLiteral("grdLedger"));
    QStringList rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid->columnCount(); ++column)
            cells << grid->item(row, column)->text();
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

QString Summary(const frmLedger& window) {
    return window.findChild<QLabel*>(QStringLiteral("lblSummary"))->text();
}

// A bound left as a null QDate means that side is open; the test then leaves its check box alone.
struct Range {
    QDate from;
    QDate to;
};

} // namespace

// Lets Range travel through addColumn and QFETCH. The macro has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Range)

class TestLedgerWindow : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    QString database;

private slots:
    void initTestCase() {
        DialogTest::UseDesignFonts();
        database = folder.filePath(QStringLiteral("orvanta.db"));
        TicketStore store;
        QVERIFY(store.Open(database));
        FillTwoGames(store);
    }

    // The grid per lottery and year, the sentence under it, for every lottery and the dates
    // the player narrows to.
    void showsTheLedger_data() {
        QTest::addColumn<int>("lottery"); // index in the list; 0 is "All lotteries"
        QTest::addColumn<Range>("range");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("summary");
        const QString lotto = ShippedLotto().Title();
        // The cells after the title are year, tickets, plays, spent, won, prizes of unknown
        // amount, net, winning plays and the wins chance would give. Here 2 plays at 2.00 cost
        // 4.00, and 2 / 9.23 is about 0.22, shown as 0.2.
        const QString lotto2023 = lotto + " | 2023 | 2 | 2 | 4.00 GBP | 1,000,030.00 GBP | 0 | "
                                          "1,000,026.00 GBP | 2 | 0.2 (1 in 9.23 a play)";
        const QString thunderball = ShippedGame(kThunderball).Title() +
                                    " | 2024 | 1 | 1 | 1.00 GBP | 20.00 GBP | 0 | 19.00 GBP | 1 | "
                                    "0.1 (1 in 12.38 a play)";
        // The sentence adds up the three rows: 4 + 10 + 1 = 15.00 spent and 2 + 4 + 1 = 7 winning
        // plays. Chance is summed before rounding: 0.217 + 0.542 + 0.081 is 0.84, shown as 0.8.
        // With two lotteries there is no single "1 in" figure, so the sentence gives none.
        QTest::addRow("everything")
            << 0 << Range{}
            << QStringList{lotto2023,
                           lotto + " | 2024 | 3 | 5 | 10.00 GBP | 34.00 GBP | 1 "
                                   "| 24.00 GBP | 4 | 0.5 (1 in 9.23 a play)",
                           thunderball}
            << "Spent 15.00 GBP, won 1,000,084.00 GBP, net 1,000,069.00 GBP, and 1 prize of "
               "unknown amount. 7 plays won a prize; chance says about 0.8 of 8.";
        QTest::addRow("one lottery")
            << 2 << Range{} << QStringList{thunderball}
            << "Spent 1.00 GBP, won 20.00 GBP, net 19.00 GBP. 1 play won a prize; chance says 1 "
               "in 12.38 a play, about 0.1 of 1.";
        QTest::addRow("to the end of 2023")
            << 1 << Range{{}, {2023, 12, 31}} << QStringList{lotto2023}
            << "Spent 4.00 GBP, won 1,000,030.00 GBP, net 1,000,026.00 GBP. 2 plays won a prize; "
               "chance says 1 in 9.23 a play, about 0.2 of 2.";
        // Leaving out the June draw takes 3 plays, 2.00 won and the prize of unknown amount from
        // Lotto's 2024 row: 10.00 spent becomes 4.00, and 34.00 won becomes 32.00.
        QTest::addRow("from the day after the June draw")
            << 0 << Range{{2024, 6, 13}, {}}
            << QStringList{lotto + " | 2024 | 2 | 2 | 4.00 GBP | 32.00 GBP | 0 | 28.00 GBP | 2 | "
                                   "0.2 (1 in 9.23 a play)",
                           thunderball}
            << "Spent 5.00 GBP, won 52.00 GBP, net 47.00 GBP. 3 plays won a prize; chance says "
               "about 0.3 of 3.";
        QTest::addRow("a range with no draws")
            << 0 << Range{{2025, 1, 1}, {2025, 12, 31}} << QStringList{}
            << "No plays of stored tickets in stored draws.";
    }
    void showsTheLedger() {
        QFETCH(int, lottery);
        QFETCH(Range, range);
        QFETCH(QStringList, rows);
        QFETCH(QString, summary);
        frmLedger window(database, TestGames());
        auto* lotteries = window.findChild<QComboBox*>(QStringLiteral("cboLottery"));
        QCOMPARE(lotteries->count(), 3);
        lotteries->setCurrentIndex(lottery);
        // The two bounds are set in opposite orders on purpose: this one gets its date before its
        // tick, the other its tick before its date, so both ways of narrowing are covered.
        if (range.from.isValid()) {
            window.findChild<QDateEdit*>(QStringLiteral("dtpFrom"))->setDate(range.from);
            window.findChild<QCheckBox*>(QStringLiteral("chkFrom"))->setChecked(true);
        }
        if (range.to.isValid()) {
            window.findChild<QCheckBox*>(QStringLiteral("chkTo"))->setChecked(true);
            window.findChild<QDateEdit*>(QStringLiteral("dtpTo"))->setDate(range.to);
        }
        // A date typed after its bound was ticked is followed once it stands still.
        QTRY_COMPARE(GridRows(window), rows);
        // Read once, with no retry, so the sentence has to change together with the grid.
        QCOMPARE(Summary(window), summary);
    }

    // The chart adds up spent and won month by month: it ends where the grid's totals do.
    void chartEndsAtTheTotals() {
        frmLedger window(database, TestGames());
        window.findChild<QComboBox*>(QStringLiteral("cboLottery"))->setCurrentIndex(1);
        const auto* view = window.findChild<QChartView*>();
        QVERIFY(view != nullptr);
        const QList<QAbstractSeries*> series = view->chart()->series();
        QCOMPARE(series.size(), 2);
        const auto* spent = qobject_cast<QLineSeries*>(series[0]);
        const auto* won = qobject_cast<QLineSeries*>(series[1]);
        // Lotto's two rows together: 4.00 + 10.00 spent, and 1,000,030.00 + 34.00 won.
        QCOMPARE(spent->points().last().y(), 14.0);
        QCOMPARE(won->points().last().y(), 1000064.0);
        // From nought at the start of the first month played to the end of the last.
        QCOMPARE(spent->points().first().y(), 0.0);
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(spent->points().first().x())).date(),
                 QDate(2023, 9, 1));
        // The last point stands at the start of the month after the last one played, so 1
        // September closes August.
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(spent->points().last().x())).date(),
                 QDate(2024, 9, 1));
        // Months without plays add no point, though the line spans a whole year.
        QCOMPARE(spent->points().size(), 4); // the start, and three months with plays
    }

    // A store with nothing in it, or one that cannot be read, says so where the ledger would
    // be, and charts nothing.
    void emptyOrUnreadableStoreSaysSo_data() {
        QTest::addColumn<QByteArray>("contents"); // empty: a new store
        QTest::addColumn<QString>("summary");
        QTest::addRow("empty") << QByteArray() << "No plays of stored tickets in stored draws.";
        QTest::addRow("not a store") << QByteArray("these are not the tickets you kept\n")
                                     << "is damaged or is not a database";
    }
    void emptyOrUnreadableStoreSaysSo() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, summary);
        QTemporaryDir own;
        const QString path = own.filePath(QStringLiteral("orvanta.db"));
        // With no contents the file is not created at all, so the window meets a path where
        // nothing exists yet. The block also closes the file, which flushes it before the window
        // opens it.
        if (!contents.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents.repeated(200));
        }
        frmLedger window(path, TestGames());
        QVERIFY(GridRows(window).isEmpty());
        // Looks for a part of the text, since the message for an unreadable store may say more
        // than this phrase.
        QVERIFY2(Summary(window).contains(summary), qPrintable(Summary(window)));
        QVERIFY(window.findChild<QChartView*>() == nullptr);
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("lblNoChart")) != nullptr);
    }

    // Shown at its size and made smaller, the window cuts no text: the grid scrolls, the
    // sentence wraps.
    void nothingClipped() {
        frmLedger window(database, TestGames());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto* summary = window.findChild<QLabel*>(QStringLiteral("lblSummary"));
        QVERIFY(DialogTest::ShowsWholeText(summary));
        const auto* grid = window.findChild<QTableWidget*>(QStringLiteral("grdLedger"));
        // Cells and headings are measured separately, as the header can have a font of its own.
        const QFontMetrics metrics(grid->font());
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QString heading = grid->horizontalHeaderItem(column)->text();
            QVERIFY2(grid->columnWidth(column) >=
                         QFontMetrics(grid->horizontalHeader()->font()).horizontalAdvance(heading),
                     qPrintable(heading));
            for (int row = 0; row < grid->rowCount(); ++row)
                QVERIFY2(grid->columnWidth(column) >=
                             metrics.horizontalAdvance(grid->item(row, column)->text()),
                         qPrintable(grid->item(row, column)->text()));
        }
        // The picture is taken before the window shrinks, and only where the variable names a
        // folder.
        if (const QString shots = qEnvironmentVariable("ORV_SCREENSHOT_DIR"); !shots.isEmpty())
            window.grab().save(QDir(shots).filePath(QStringLiteral("ledger.png")));
        window.resize(window.minimumSizeHint());
        // Gives the event loop time to lay the window out again; without it the label could still
        // be measured at its old size.
        QTest::qWait(50);
        QVERIFY(DialogTest::ShowsWholeText(summary));
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in a source file, not a
// header.
QTEST_MAIN(TestLedgerWindow)
#include "test_ledger_window.moc"
