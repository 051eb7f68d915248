#include "dialogs/HistoryPanel.h"
#include "dialogs/ChartLook.h"

#include "runtime/Fonts.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QTableWidget>
#include <QValueAxis>

#include <algorithm>

namespace {

constexpr int kLeastChartHeight = 165;

QString Thousands(qint64 value) {
    return QLocale(QLocale::English).toString(value);
}

// Every number is labelled in a small pool; in larger ones the first and every fifth or
// tenth, so the labels never crowd into each other on a chart that shares the tab with the
// table.
int LabelStep(qsizetype size) {
    if (size <= 12)
        return 1;
    return size <= 50 ? 5 : 10;
}

QFont BoldFont() {
    QFont font = DesignFont(8.25);
    font.setBold(true);
    return font;
}

// A cell that sorts by the number it stands for, not by its text: "1,024" after "999", a
// number never drawn after every date.
class SortedCell : public QTableWidgetItem {
public:
    SortedCell(const QString& text, qint64 sortKey) : QTableWidgetItem(text), key(sortKey) {
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    bool operator<(const QTableWidgetItem& other) const override {
        if (const auto* sorted = dynamic_cast<const SortedCell*>(&other))
            return key < sorted->key;
        return QTableWidgetItem::operator<(other);
    }

private:
    qint64 key;
};

QChartView* PoolChart(const PoolHistory& pool, int draws) {
    const auto size = pool.counts.size();
    auto* counts = new QBarSet(HistoryPanel::tr("Times drawn"));
    double highest = pool.bandHigh;
    for (const qint64 count : pool.counts) {
        *counts << double(count);
        highest = std::max(highest, double(count));
    }
    auto* bars = new QBarSeries;
    bars->append(counts);
    bars->setBarWidth(0.8);

    // The band across the whole chart, drawn under the bars so that each bar is seen inside
    // it or out of it.
    auto* low = new QLineSeries;
    auto* high = new QLineSeries;
    for (const double x : {-0.5, double(size) - 0.5}) {
        low->append(x, pool.bandLow);
        high->append(x, pool.bandHigh);
    }
    auto* band = new QAreaSeries(high, low);
    // The area series draws its edges but does not own them.
    low->setParent(band);
    high->setParent(band);
    band->setName(HistoryPanel::tr("Fair range"));
    band->setColor(QColor(255, 200, 60, 110));
    band->setBorderColor(QColor(220, 150, 20));

    auto* expected = new QLineSeries;
    expected->setName(HistoryPanel::tr("Expected (%1)")
                          .arg(QLocale(QLocale::English).toString(pool.expected, 'f', 1)));
    expected->append(-0.5, pool.expected);
    expected->append(double(size) - 0.5, pool.expected);
    QPen pen(QColor(200, 40, 20));
    pen.setWidthF(2.0);
    expected->setPen(pen);

    auto* chart = new QChart;
    UseChartLook(chart);
    chart->addSeries(band);
    chart->addSeries(bars);
    chart->addSeries(expected);

    // Bars stand at 0, 1, 2...; the axis labels them with the numbers they count.
    auto* numbers = new QCategoryAxis;
    numbers->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    numbers->setRange(-0.5, double(size) - 0.5);
    numbers->setStartValue(-0.5);
    numbers->setLabelsFont(DesignFont(8.25));
    numbers->setGridLineVisible(false);
    // The pool and the draws name the axis rather than a title above, which would take
    // height from the bars on a tab the table shares.
    numbers->setTitleText(
        HistoryPanel::tr("%1, in %2")
            .arg(pool.title, draws == 1 ? HistoryPanel::tr("1 draw")
                                        : HistoryPanel::tr("%1 draws").arg(Thousands(draws))));
    numbers->setTitleFont(BoldFont());
    const int step = LabelStep(size);
    for (qsizetype i = 0; i < size; ++i) {
        const auto number = pool.lowest + int(i);
        if (i == 0 || number % step == 0)
            numbers->append(QString::number(number), double(i));
    }
    auto* times = new QValueAxis;
    times->setRange(0.0, std::max(1.0, highest * 1.08));
    times->applyNiceNumbers();
    times->setLabelFormat(QStringLiteral("%.0f"));
    times->setLabelsFont(DesignFont(8.25));
    times->setTitleText(HistoryPanel::tr("Times drawn"));
    times->setTitleFont(BoldFont());
    chart->addAxis(numbers, Qt::AlignBottom);
    chart->addAxis(times, Qt::AlignLeft);
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{band, bars, expected}) {
        series->attachAxis(numbers);
        series->attachAxis(times);
    }

    auto* view = new QChartView(chart);
    view->setMinimumHeight(kLeastChartHeight);
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(HistoryPanel::tr("Counts of the %1").arg(pool.title.toLower()));
    return view;
}

} // namespace

HistoryPanel::HistoryPanel(const QString& databasePath, GameList games_, const QString& key,
                           QWidget* parent)
    : QWidget(parent), games(std::move(games_)), gameKey(key), store(&ownStore) {
    BuildControls();
    ownStore.Open(databasePath);
    Refresh();
}

HistoryPanel::HistoryPanel(TicketStore& shared, GameList games_, const QString& key,
                           QWidget* parent)
    : QWidget(parent), games(std::move(games_)), gameKey(key), store(&shared) {
    BuildControls();
    Refresh();
}

void HistoryPanel::BuildControls() {
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    auto* sides = new QHBoxLayout;
    charts = new QVBoxLayout;
    charts->setSpacing(6);
    sides->addLayout(charts, 3);
    grid = new QTableWidget(0, kColumns, this);
    grid->setObjectName(QStringLiteral("grdHistory"));
    grid->setAccessibleName(tr("Times each number was drawn"));
    grid->setHorizontalHeaderLabels(
        {tr("Pool"), tr("Number"), tr("Times drawn"), tr("Last drawn"), tr("Draws since")});
    grid->horizontalHeaderItem(colDrawsSince)
        ->setToolTip(tr("Counted draws after the one the number last came up in"));
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);
    // As wide as its columns, so the chart beside it takes the rest and no column is cut.
    grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sides->addWidget(grid, 0);
    whole->addLayout(sides, 1);
    verdict = new QLabel(this);
    verdict->setObjectName(QStringLiteral("lblVerdict"));
    verdict->setAccessibleName(tr("Verdict of the history"));
    verdict->setWordWrap(true);
    verdict->setTextFormat(Qt::PlainText);
    verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    whole->addWidget(verdict);
}

HistoryPanel::~HistoryPanel() = default;

void HistoryPanel::SetGame(const QString& key) {
    gameKey = key;
    Refresh();
}

void HistoryPanel::ClearCharts() {
    while (QLayoutItem* item = charts->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void HistoryPanel::ShowNothing(const QString& why) {
    ClearCharts();
    grid->setRowCount(0);
    auto* nothing = new QLabel(why, this);
    nothing->setObjectName(QStringLiteral("lblNoHistory"));
    nothing->setAlignment(Qt::AlignCenter);
    nothing->setWordWrap(true);
    charts->addWidget(nothing);
    verdict->setText(why);
}

void HistoryPanel::Refresh() {
    if (!store->CanRead()) {
        ShowNothing(store->Message());
        return;
    }
    const GameList::Entry* entry = games.Find(gameKey);
    if (entry == nullptr || !entry->game) {
        ShowNothing(tr("Choose a game to see how often each of its numbers was drawn."));
        return;
    }
    bool read = false;
    const QList<StoredDraw> draws = store->Draws(entry->game->id, {}, {}, &read);
    if (!read) {
        ShowNothing(tr("The draws could not be read: %1").arg(store->LastError()));
        return;
    }
    const HistoryStats stats = CountHistory(*entry->game, draws);
    if (stats.draws == 0) {
        ShowNothing(tr("No draws of %1 are stored yet.").arg(entry->title));
        return;
    }
    ShowStats(stats);
}

void HistoryPanel::ShowStats(const HistoryStats& stats) {
    ClearCharts();
    QList<const PoolHistory*> pools{&stats.main};
    if (stats.extra)
        pools << &*stats.extra;
    for (const PoolHistory* pool : pools)
        // The second pool is a few numbers; its chart needs less height than the main one.
        charts->addWidget(PoolChart(*pool, stats.draws), pool == &stats.main ? 3 : 2);

    grid->setSortingEnabled(false);
    grid->setRowCount(0);
    for (const PoolHistory* pool : pools) {
        for (qsizetype i = 0; i < pool->counts.size(); ++i) {
            const int row = grid->rowCount();
            grid->insertRow(row);
            auto* title = new SortedCell(pool->title, pool == &stats.main ? 0 : 1);
            title->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            grid->setItem(row, colPool, title);
            const int number = pool->lowest + int(i);
            grid->setItem(row, colNumber, new SortedCell(QString::number(number), number));
            grid->setItem(row, colTimes,
                          new SortedCell(Thousands(pool->counts[i]), pool->counts[i]));
            const QDate last = pool->lastDrawn[i];
            grid->setItem(row, colLastDrawn,
                          new SortedCell(last.isValid() ? last.toString(Qt::ISODate) : tr("never"),
                                         last.isValid() ? last.toJulianDay() : -1));
            grid->setItem(row, colDrawsSince,
                          new SortedCell(Thousands(pool->drawsSince[i]), pool->drawsSince[i]));
        }
    }
    // Sortable by any column once shown, but first in the pools' own order.
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid->setSortingEnabled(true);

    QStringList words{stats.draws == 1 ? tr("1 draw counted.")
                                       : tr("%1 draws counted.").arg(Thousands(stats.draws))};
    if (stats.skipped > 0)
        words << (stats.skipped == 1 ? tr("1 stored draw does not fit the game and is left out.")
                                     : tr("%1 stored draws do not fit the game and are left out.")
                                           .arg(Thousands(stats.skipped)));
    for (const PoolHistory* pool : pools)
        words << tr("%1: %2.").arg(pool->title, pool->Verdict());
    // Without this a reader takes every bar outside the band for a sign of a fault.
    words << tr("The fair range holds 95 in 100 of a fair draw's counts: about 1 number in 20 "
                "falls outside it by chance alone.");
    verdict->setText(words.join(u' '));
}
