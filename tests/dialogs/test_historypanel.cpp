#include "DialogTestSupport.h"

#include "dialogs/HistoryPanel.h"
#include "games/GameFolders.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QHeaderView>
#include <QLineSeries>
#include <QTableWidget>
#include <QTest>

namespace {

const QString kThunderball = QStringLiteral("uk-thunderball-2010");
const QDate kFirstDraw(2010, 6, 1);
constexpr int kDraws = 1200;

GameList TestGames() {
    return GameList({}, GameFolders::Load({QStringLiteral(ORV_SHIPPED_GAMES_DIR)}).games,
                    QDate(2025, 1, 1));
}

// Draw i, a day apart: 1 every time, 2 to 6 in turn, 10 to 16, 20 to 28 and 30 to 38 in turn,
// the Thunderball 1 to 14 in turn; 7, 8, 9, 17 to 19, 29 and 39 never.
QList<StoredDraw> Draws() {
    QList<StoredDraw> draws;
    for (int i = 0; i < kDraws; ++i) {
        StoredDraw draw;
        draw.game = kThunderball;
        draw.date = kFirstDraw.addDays(i);
        draw.main = {1, 2 + i % 5, 10 + i % 7, 20 + i % 9, 30 + i % 9};
        draw.extra = {1 + i % 14};
        draw.source = QStringLiteral("typed");
        draws << draw;
    }
    return draws;
}

// The grid's row for a number of a pool, its cells " | " between them.
QString RowOf(const QTableWidget* grid, const QString& pool, int number) {
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->item(row, HistoryPanel::colPool)->text() != pool ||
            grid->item(row, HistoryPanel::colNumber)->text() != QString::number(number))
            continue;
        QStringList cells;
        for (int column = 0; column < grid->columnCount(); ++column)
            cells << grid->item(row, column)->text();
        return cells.join(QStringLiteral(" | "));
    }
    return {};
}

QString Date(int draw) {
    return kFirstDraw.addDays(draw).toString(Qt::ISODate);
}

} // namespace

class TestHistoryPanel : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    QString database;

private slots:
    void initTestCase() {
        DialogTest::UseDesignFonts();
        database = folder.filePath(QStringLiteral("orvanta.db"));
        TicketStore store;
        QVERIFY(store.Open(database));
        QVERIFY(store.AddDraws(Draws()));
    }

    // Each number's count (grouped in thousands), the day it last came up and the draws since.
    void tableOfEachNumber_data() {
        QTest::addColumn<QString>("pool");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("row");
        const QString main = QStringLiteral("Main numbers");
        QTest::addRow("every draw")
            << main << 1 << "Main numbers | 1 | 1,200 | " + Date(1199) + " | 0";
        QTest::addRow("one in five")
            << main << 2 << "Main numbers | 2 | 240 | " + Date(1195) + " | 4";
        QTest::addRow("never") << main << 7 << "Main numbers | 7 | 0 | never | 1,200";
        QTest::addRow("the last of the pool")
            << main << 39 << "Main numbers | 39 | 0 | never | 1,200";
        QTest::addRow("second pool")
            << "Thunderball" << 14 << "Thunderball | 14 | 85 | " + Date(1189) + " | 10";
    }
    void tableOfEachNumber() {
        QFETCH(QString, pool);
        QFETCH(int, number);
        QFETCH(QString, row);
        HistoryPanel panel(database, TestGames(), kThunderball);
        const auto* grid = panel.findChild<QTableWidget*>(QStringLiteral("grdHistory"));
        QCOMPARE(grid->rowCount(), 39 + 14);
        QCOMPARE(RowOf(grid, pool, number), row);
    }

    // The chart of each pool: a bar per number at its count, inside or outside the band the
    // history figures give, with the expected count across.
    void chartsShowCountsAndBand() {
        HistoryPanel panel(database, TestGames(), kThunderball);
        const QList<QChartView*> views = panel.findChildren<QChartView*>();
        QCOMPARE(views.size(), 2);
        const GameList games = TestGames();
        const HistoryStats stats = CountHistory(*games.Find(kThunderball)->game, Draws());
        for (const PoolHistory* pool : {&stats.main, &*stats.extra}) {
            const QChartView* view = views[pool == &stats.main ? 0 : 1];
            QAreaSeries* band = nullptr;
            QBarSeries* bars = nullptr;
            for (QAbstractSeries* series : view->chart()->series()) {
                if (auto* area = qobject_cast<QAreaSeries*>(series))
                    band = area;
                if (auto* bar = qobject_cast<QBarSeries*>(series))
                    bars = bar;
            }
            QVERIFY(band != nullptr && bars != nullptr);
            QCOMPARE(band->upperSeries()->points().first().y(), pool->bandHigh);
            QCOMPARE(band->lowerSeries()->points().first().y(), pool->bandLow);
            QCOMPARE(bars->barSets().first()->count(), pool->counts.size());
            for (qsizetype i = 0; i < pool->counts.size(); ++i)
                QCOMPARE(bars->barSets().first()->at(int(i)), double(pool->counts[i]));
        }
        const QString verdict = panel.findChild<QLabel*>(QStringLiteral("lblVerdict"))->text();
        QVERIFY2(verdict.startsWith(QStringLiteral("1,200 draws counted. Main numbers: "
                                                   "suspicious")),
                 qPrintable(verdict));
    }

    // Through a store the caller keeps open, draws it adds are shown on Refresh.
    void sharedStoreShowsNewDraws() {
        QTemporaryDir own;
        TicketStore store;
        QVERIFY(store.Open(own.filePath(QStringLiteral("orvanta.db"))));
        HistoryPanel panel(store, TestGames(), kThunderball);
        QVERIFY(panel.findChildren<QChartView*>().isEmpty());
        QVERIFY(store.AddDraws(Draws().first(3)));
        panel.Refresh();
        const auto* grid = panel.findChild<QTableWidget*>(QStringLiteral("grdHistory"));
        QCOMPARE(RowOf(grid, QStringLiteral("Main numbers"), 1),
                 "Main numbers | 1 | 3 | " + Date(2) + " | 0");
    }

    // Counts sort as numbers, not as their grouped texts ("1,200" after "240").
    void sortsByCount() {
        HistoryPanel panel(database, TestGames(), kThunderball);
        auto* grid = panel.findChild<QTableWidget*>(QStringLiteral("grdHistory"));
        grid->sortByColumn(HistoryPanel::colTimes, Qt::DescendingOrder);
        QCOMPARE(grid->item(0, HistoryPanel::colTimes)->text(), QStringLiteral("1,200"));
        QCOMPARE(grid->item(1, HistoryPanel::colTimes)->text(), QStringLiteral("240"));
        grid->sortByColumn(HistoryPanel::colLastDrawn, Qt::AscendingOrder);
        QCOMPARE(grid->item(0, HistoryPanel::colLastDrawn)->text(), QStringLiteral("never"));
    }

    // Where there is nothing to count, the panel says why in the chart's place and charts
    // nothing; choosing a game with draws then shows them.
    void nothingToCountSaysWhy_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("why");
        QTest::addRow("no draws stored")
            << "uk-lotto-2015" << true << "No draws of UK: Lotto are stored yet.";
        QTest::addRow("My pools")
            << GameList::MyPoolsKey() << true
            << "Choose a game to see how often each of its numbers was drawn.";
        QTest::addRow("not a store") << kThunderball << false << "is damaged or is not a database";
    }
    void nothingToCountSaysWhy() {
        QFETCH(QString, key);
        QFETCH(bool, readable);
        QFETCH(QString, why);
        QTemporaryDir own;
        const QString garbage = own.filePath(QStringLiteral("garbage.db"));
        if (!readable) {
            QFile file(garbage);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("these are not the draws you kept\n").repeated(200));
        }
        HistoryPanel panel(readable ? database : garbage, TestGames(), key);
        QVERIFY(panel.findChildren<QChartView*>().isEmpty());
        QCOMPARE(panel.findChild<QTableWidget*>(QStringLiteral("grdHistory"))->rowCount(), 0);
        const auto* nothing = panel.findChild<QLabel*>(QStringLiteral("lblNoHistory"));
        QVERIFY(nothing != nullptr);
        QVERIFY2(nothing->text().contains(why), qPrintable(nothing->text()));
        if (!readable)
            return;
        panel.SetGame(kThunderball);
        QCOMPARE(panel.findChildren<QChartView*>().size(), 2);
        QVERIFY(panel.findChild<QLabel*>(QStringLiteral("lblNoHistory")) == nullptr);
    }

    // Shown at the size of the History tab and larger, no column of the table is cut.
    void nothingClipped_data() {
        QTest::addColumn<QSize>("size");
        QTest::addRow("the tab") << QSize(765, 337);
        QTest::addRow("larger") << QSize(1000, 560);
    }
    void nothingClipped() {
        QFETCH(QSize, size);
        HistoryPanel panel(database, TestGames(), kThunderball);
        panel.resize(size);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const auto* grid = panel.findChild<QTableWidget*>(QStringLiteral("grdHistory"));
        int columns = 0;
        for (int column = 0; column < grid->columnCount(); ++column)
            columns += grid->columnWidth(column);
        QVERIFY2(columns <= grid->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(columns).arg(grid->viewport()->width())));
        QVERIFY(DialogTest::ShowsWholeText(panel.findChild<QLabel*>(QStringLiteral("lblVerdict"))));
        if (const QString shots = qEnvironmentVariable("ORV_SCREENSHOT_DIR"); !shots.isEmpty())
            panel.grab().save(QDir(shots).filePath(
                QStringLiteral("history-%1x%2.png").arg(size.width()).arg(size.height())));
    }
};

QTEST_MAIN(TestHistoryPanel)
#include "test_historypanel.moc"
